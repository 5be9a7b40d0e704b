/*
 * Runs the board's visual effects, mostly as coroutines that the engine resumes frame by frame. A
 * flash is spawned from a pool or cloned, glows or whitens, and leaves through DespawnFlash, which
 * must undo whichever way it was made. The background flasher has two sides working on one colour:
 * Pulse raises its alpha and the endless FadeAway lowers it. TileInfo turns parallel lists into
 * dictionaries once, on Awake, and SpriteBounds only does arithmetic. A doom marker does nothing
 * until GoWith hands it a tile; its countdown then ends by removing both the marker and the tile.
 */
#include "Game/Run/Board/TileVisuals.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Foes/ExplodeBreaky.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/MatchHandler.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"
#include "Packages/Tween/Pools/SpawnPool.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"

#include <algorithm>
#include <cmath>

namespace Game {

using Packages::HashTween;
using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(TileFlash, "", "TileFlash", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Preglow);
    TRANSIL_METHOD(DoFrameFlash);
    TRANSIL_METHOD(FrameFlash);
    TRANSIL_METHOD(Flash);
    TRANSIL_METHOD(DoFadeIn);
    TRANSIL_METHOD(FlashComplete);
    TRANSIL_METHOD(ReturnToPool);
}

TRANSIL_DEFINE_CLASS(TileBackFlasher, "", "TileBackFlasher", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Pulse);
    TRANSIL_METHOD(FadeAway);
}

TRANSIL_DEFINE_CLASS(UVSet, "", "UVSet", "Game", Transil::Object) {}

TRANSIL_DEFINE_CLASS(SubmeshList, "", "SubmeshList", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(TileInfo, "", "TileInfo", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(CreateLookup);
}

TRANSIL_DEFINE_CLASS(SpriteBounds, "", "SpriteBounds", "Game", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(GetX);
    TRANSIL_METHOD(GetY);
    TRANSIL_METHOD(GetLeft);
    TRANSIL_METHOD(GetBottom);
    TRANSIL_METHOD(GetTop);
    TRANSIL_METHOD(GetRight);
}

TRANSIL_DEFINE_CLASS(DoomIndicator, "", "DoomIndicator", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(GoWith);
    TRANSIL_METHOD(DoomFlash);
    TRANSIL_METHOD(DoomCountdown);
}

// Filled by the first Get, not by Awake.
TileInfo* TileInfo::instance = nullptr;

namespace {

Transil::String* VisualKey(const char* text) { return Transil::String::New(text); }

// Null when there is no registry, no such pool or a destroyed one; callers then clone and destroy
// for themselves. The pool is looked up on every call, so one that appears or goes later is
// noticed.
Poolcraft::SpawnPool* VisualFlashPool()
{
    Poolcraft::SpawnPoolsDict* pools = Poolcraft::PoolRegistry::get_Pools();
    Poolcraft::SpawnPool* pool = nullptr;
    if (pools != nullptr && pools->ContainsKey(VisualKey("Flashes")))
        pool = pools->get_Item(VisualKey("Flashes"));
    return Alive(pool) ? pool : nullptr;
}

// For example 12.5 gives 13, where a plain cast would give 12.
int32_t VisualRound(float value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

// ReturnToPool sets the first three values again, so a change here belongs there too.
// baseFrameDelay is not set here.
void TileFlash::Ctor()
{
    targetAlpha = 0.6f;
    alphaTime = 0.1f;
    preglowModRange = 0.1f;
    everyOther = 1;
    TimeToRemainFullFlash = 2;
}

// Can return null, when the prefab is missing or the spawn yields nothing, so callers have to
// check.
TileFlash* TileFlash::SpawnFlash(Vector3 position)
{
    RunPrefabs* prefabs = RunPrefabs::Get();
    if (!Alive(prefabs) || !Alive(prefabs->TileFlash))
        return nullptr;
    if (Poolcraft::SpawnPool* pool = VisualFlashPool()) {
        VexilEngine::Transform* made =
            pool->Spawn(prefabs->TileFlash->get_transform(), position, VexilEngine::Quaternion::get_identity());
        return made != nullptr ? made->GetComponent<TileFlash>() : nullptr;
    }
    return Transil::Cast<TileFlash>(
        Object::Instantiate(prefabs->TileFlash, position, VexilEngine::Quaternion::get_identity()));
}

void TileFlash::DespawnFlash(TileFlash* flash)
{
    if (!Alive(flash))
        return;
    // A flash cloned while there was no pool is unknown to a pool made later; IsSpawned sends it
    // to Destroy instead.
    if (Poolcraft::SpawnPool* pool = VisualFlashPool(); pool != nullptr && pool->IsSpawned(flash->get_transform()))
        pool->Despawn(flash->get_transform());
    else
        Object::Destroy(flash->get_gameObject());
}

void TileFlash::SetSpriteColor(Color c)
{
    if (Alive(theSprite))
        theSprite->set_color(c);
}

// A new flicker offset each frame, within the range the last Preglow left.
void TileFlash::Update() { currentPreglowMod = VexilEngine::Random::Range(-preglowModRange, preglowModRange); }

// The amount drives both the blend and its flicker. At 0.5 the range becomes 0.05, and an offset
// drawn from it is scaled by 0.5 again, so the blend then wavers between 0.475 and 0.525.
void TileFlash::Preglow(float amount)
{
    if (suspendPreglow)
        return;
    preglowModRange = amount * 0.1f;
    SetSpriteColor(
        HSBColor::ToColor(HSBColor::Lerp(flashStartColor, flashFinishColor, amount + currentPreglowMod * amount)));
}

// doingFrameFlash is set at once but suspendPreglow only when the white comes, so the glow still
// works during the delay. Both stay set after the callback, until ReturnToPool.
void TileFlash::DoFrameFlash(int32_t frameDelayBonus, Transil::Action<>* callback)
{
    doingFrameFlash = true;
    StartCoroutine(FrameFlash(frameDelayBonus, callback));
}

// Waits are counted in frames, not seconds; a count of zero or less waits for none. With a base of
// 1, a bonus of 3 and a hold of 2, the sprite is white on frame 4 and the callback runs on frame
// 6. The flash is not despawned here, unlike after Flash: that is left to whoever started it.
Transil::Enumerator TileFlash::FrameFlash(int32_t frameDelayBonus, Transil::Action<>* callback)
{
    for (int32_t i = 0; i < baseFrameDelay; ++i)
        co_yield nullptr;
    for (int32_t i = 0; i < frameDelayBonus; ++i)
        co_yield nullptr;
    suspendPreglow = true;
    SetSpriteColor(Color{1, 1, 1, 1});
    for (int32_t i = 0; i < TimeToRemainFullFlash; ++i)
        co_yield nullptr;
    if (callback != nullptr)
        callback->Invoke();
}

// Raises the alpha from 0 to targetAlpha over alphaTime seconds. DoFadeIn and FlashComplete are
// passed as text, so renaming either one means changing the string here as well; the compiler will
// not notice.
void TileFlash::Flash(Transil::Action<>* onComplete)
{
    HashTween::ValueTo(get_gameObject(),
                       HashTween::HashOf(VisualKey("from"), Transil::BoxValue(0.0f), VisualKey("to"),
                                         Transil::BoxValue(targetAlpha), VisualKey("time"),
                                         Transil::BoxValue(alphaTime), VisualKey("easetype"), VisualKey("easeInCirc"),
                                         VisualKey("onupdate"), VisualKey("DoFadeIn"), VisualKey("oncomplete"),
                                         VisualKey("FlashComplete"), VisualKey("oncompleteparams"), onComplete));
}

void TileFlash::DoFadeIn(float alpha)
{
    // Exactly 0 and 1 are drawn at once; other values are thinned out. With everyOther at 1, the
    // steps 0.1, 0.2, 0.3, 0.4 draw only 0.2 and 0.4.
    const bool ends = alpha == 0.0f || alpha == 1.0f;
    if (!ends && current < everyOther) {
        ++current;
        return;
    }
    current = 0;
    SetSpriteColor(Color{1, 1, 1, alpha});
}

// The callback runs before the despawn, so it still finds the flash in place.
void TileFlash::FlashComplete(Transil::Action<>* onComplete)
{
    if (onComplete != nullptr)
        onComplete->Invoke();
    DespawnFlash(this);
}

void TileFlash::ReturnToPool()
{
    targetAlpha = 0.6f;
    alphaTime = 0.1f;
    preglowModRange = 0.1f;
    currentPreglowMod = 0.0f;
    // Detached first, so the flash no longer moves or dies with its old parent.
    get_transform()->set_parent(nullptr);
    get_transform()->set_position(Vector3{1000, 1000, 1000});
    doingFrameFlash = false;
    // Left set, this would make the flash ignore Preglow on its next use.
    suspendPreglow = false;
    DespawnFlash(this);
}

// Starts invisible. From zero, 17 pulses in a row reach full alpha (17 * 0.06 = 1.02, capped), and
// full alpha fades out in one second.
void TileBackFlasher::Ctor()
{
    currentColor = Color{0, 1, 0, 0};
    decrement = 1.0f;
    pulseIncrement = 0.06f;
}

void TileBackFlasher::Start()
{
    if (Alive(theSprite)) {
        theSprite->get_transform()->set_localScale(Locator::BackFlashScale());
        theSprite->get_transform()->set_localPosition(Locator::BackFlashPosition());
    }
    StartCoroutine(FadeAway());
}

void TileBackFlasher::Apply()
{
    if (Alive(theSprite))
        theSprite->set_color(currentColor);
}

// Takes the hue from c but ignores its alpha; the flasher's own alpha piles up instead.
void TileBackFlasher::Pulse(Color c)
{
    currentColor = Color{c.r, c.g, c.b, std::min(1.0f, currentColor.a + pulseIncrement)};
    Apply();
}

// Never ends: at zero it idles, so a later pulse fades without a restart. The step that reaches
// zero still applies it, which is what clears the sprite.
Transil::Enumerator TileBackFlasher::FadeAway()
{
    for (;;) {
        if (currentColor.a > 0.0f) {
            currentColor.a =
                std::min(1.0f, std::max(0.0f, currentColor.a - VexilEngine::Time::get_deltaTime() * decrement));
            Apply();
        }
        co_yield nullptr;
    }
}

// Searches again once the cached object is destroyed; null if the scene has none.
TileInfo* TileInfo::Get()
{
    if (!Alive(instance))
        instance = Object::FindObjectOfType<TileInfo>();
    return instance;
}

// Builds new tables each time, so a second call leaves no old entries. Missing lists count as
// empty, and a repeated key keeps its last value.
void TileInfo::CreateLookup()
{
    TileUVLookup = Transil::New<TileUVLookupMap>();
    vt = Transil::New<TileNameMap>();
    const int32_t names = vtKeys != nullptr && vtValues != nullptr ? std::min(vtKeys->Count(), vtValues->Count()) : 0;
    if (vtKeys != nullptr && (vtValues == nullptr || vtValues->Count() != vtKeys->Count()))
        VexilEngine::Debug::LogWarning(VisualKey("TileInfo: the sprite names and their keys differ in number"));
    for (int32_t i = 0; i < names; ++i)
        vt->set_Item(vtKeys->get_Item(i), vtValues->get_Item(i));
    const int32_t sets =
        lookupKeys != nullptr && lookupValues != nullptr ? std::min(lookupKeys->Count(), lookupValues->Count()) : 0;
    const int32_t kinds = breakyKeys != nullptr ? breakyKeys->Count() : 0;
    for (int32_t j = 0; j < kinds; ++j) {
        auto* table = Transil::New<TileUVTable>();
        for (int32_t k = 0; k < sets; ++k)
            table->set_Item(lookupKeys->get_Item(k), lookupValues->get_Item(k));
        // Keyed by the position j, not by breakyKeys' value. Each kind has its own table, but all
        // of them share the same SubmeshList objects, so editing one list changes it for every
        // kind.
        TileUVLookup->set_Item(j, table);
    }
}

// The order is left, top, right, bottom. All four are floats, so swapped arguments would still
// compile.
void SpriteBounds::Ctor(float left, float top, float right, float bottom)
{
    _left = left;
    _top = top;
    _right = right;
    _bottom = bottom;
}

// Width, and below it height. Sizes are rounded on their own, not taken from rounded edges: with w
// = 10, left 0.25 and right 0.5 the width is 3, while the edges come out as 3 and 5.
int32_t SpriteBounds::GetX(int32_t w) { return VisualRound(static_cast<float>(w) * (_right - _left)); }
int32_t SpriteBounds::GetY(int32_t w) { return VisualRound(static_cast<float>(w) * (_top - _bottom)); }
int32_t SpriteBounds::GetLeft(int32_t w) { return VisualRound(static_cast<float>(w) * _left); }
int32_t SpriteBounds::GetBottom(int32_t w) { return VisualRound(static_cast<float>(w) * _bottom); }
int32_t SpriteBounds::GetTop(int32_t w) { return VisualRound(static_cast<float>(w) * _top); }
int32_t SpriteBounds::GetRight(int32_t w) { return VisualRound(static_cast<float>(w) * _right); }

// Call it once per marker: every call starts another countdown on the same TimeToDoom, which would
// then fall twice as fast. Tile and time are set first because the countdown reads both.
void DoomIndicator::GoWith(Tile* tile, float time)
{
    myTile = tile;
    TimeToDoom = time;
    ShowTimeLeft();
    StartCoroutine(DoomFlash());
    StartCoroutine(DoomCountdown());
}

void DoomIndicator::ShowTimeLeft()
{
    if (Alive(DoomText))
        DoomText->set_text(Transil::String::Format("{0}", static_cast<int32_t>(std::ceil(TimeToDoom))));
}

// Flickers between two faint alphas every 0.04 s and has no exit; it stops when the marker is
// destroyed.
Transil::Enumerator DoomIndicator::DoomFlash()
{
    for (;;) {
        if (Alive(flashSprite))
            flashSprite->set_color(Color{1, 1, 1, 0.1f});
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.04f);
        if (Alive(flashSprite))
            flashSprite->set_color(Color{1, 1, 1, 0.2f});
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.04f);
    }
}

// Goes down in whole seconds, so a fraction costs a full one: 2.5, 1.5, 0.5, -0.5 is three waits.
// The text is refreshed only while time is left, so it never shows 0.
Transil::Enumerator DoomIndicator::DoomCountdown()
{
    while (TimeToDoom > 0.0f) {
        ShowTimeLeft();
        co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
        TimeToDoom -= 1.0f;
    }
    if (Alive(DoomParticles)) {
        // The steady stream is cut so that only the single burst remains.
        DoomParticles->set_enableEmission(false);
        DoomParticles->Emit(100);
    }
    // The renderer is switched off instead of the colour being cleared, since DoomFlash is still
    // running and would set the colour again.
    if (Alive(flashSprite))
        if (auto* renderer = flashSprite->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            renderer->set_enabled(false);
    if (Alive(DoomText))
        if (auto* renderer = DoomText->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            renderer->set_enabled(false);
    // The delay keeps the marker alive for the burst and for the lines below.
    Object::Destroy(get_gameObject(), 0.1f);
    // Comes last because a marker parented to its tile can go down with it. Without a handler the
    // tile stays.
    if (MatchHandler* handler = MatchHandler::Get(); Alive(handler))
        handler->SingleTileDestroy(myTile);
}

}  // namespace Game
