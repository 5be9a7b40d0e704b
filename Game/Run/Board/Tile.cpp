/*
 * Runs a single board tile: its face, its glide to its cell, its tremble and its death. Until
 * FinishedExplodyFlash is set, Update starts a glide whenever the tile is away from its target and
 * shakes the face by ProximityScore. A glide holds one match preventer, which PositionAcquired
 * returns, or OnDestroy if the tile goes first. Die starts DoDie, which ends in DoSpellDie for a
 * spell tile and DoBreakyReplace for the others, usually called back by the flash. That pooled
 * flash is shared by tremble and death and has to go back to its pool.
 */
#include "Game/Run/Board/Tile.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/TileVisuals.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/ExplodeBreaky.h"
#include "Game/Run/Locator.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/CoreClasses.h"

#include <cmath>

namespace Game {

using Packages::HashTween;
using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(Tile, "", "Tile", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(spell).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(bomb).Flags(Transil::kFieldPublic);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Native<&Tile::m_GlideTransform>();
    b.Native<&Tile::m_FaceRest>();
    TRANSIL_METHOD(get_LogicalPosition);
    TRANSIL_METHOD(set_LogicalPosition);
    TRANSIL_METHOD(InitTo);
    TRANSIL_METHOD(IsWild);
    TRANSIL_METHOD(SetMatchPendingAmount);
    TRANSIL_METHOD(SetShake);
    TRANSIL_METHOD(Die);
    TRANSIL_METHOD(DoDie);
    TRANSIL_METHOD(DoSpellDie);
    TRANSIL_METHOD(DoBreakyReplace);
    TRANSIL_METHOD(ForceTileFlashOn);
    TRANSIL_METHOD(ForceAcquire);
    TRANSIL_METHOD(DoubleCheckAcquire);
    TRANSIL_METHOD(Doom);
    // DoAcquire hands this name and PositionAcquired to the tween as text, so a rename must be
    // made there too.
    TRANSIL_METHOD(StepTowardsTarget);
    TRANSIL_METHOD(PositionAcquired);
    TRANSIL_METHOD(SpawnProximityFlashIfNecessary);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(OnDestroy);
}

// Does not stop tiles from gliding: while it is set, a new glide only starts 0.2 s later.
bool Tile::GlobalAcquireLock = false;

// There is no default case, so compilers that warn about unhandled enumerators can point out a
// newly added kind. A number outside the enum ends at the question mark.
const char* TileTypeText(TileType type)
{
    switch (type) {
    case TileType::None:
        return "None";
    case TileType::Sword:
        return "Sword";
    case TileType::Staff:
        return "Staff";
    case TileType::Key:
        return "Key";
    case TileType::Shield:
        return "Shield";
    case TileType::Crate:
        return "Crate";
    case TileType::Power:
        return "Power";
    case TileType::Thought:
        return "Thought";
    case TileType::Special:
        return "Special";
    case TileType::Wild:
        return "Wild";
    }
    return "?";
}

namespace {

Transil::String* TileKey(const char* text) { return Transil::String::New(text); }

// The multiplier wins over the player's visual level, so a Double or Triple tile looks the same at
// every level. InitTo reads it once, so multi must be set before InitTo is called.
Transil::String* TileVisualSuffix(Tile* tile, TileType type)
{
    if (tile->multi == MultiplierType::Triple)
        return TileKey("Triple");
    if (tile->multi == MultiplierType::Double)
        return TileKey("Double");
    ThePlayer* player = ThePlayer::Get();
    return Alive(player) ? player->GetVisualLevelFor(type) : TileKey("");
}

}  // namespace

void Tile::Ctor()
{
    // A cell outside the board, held until the tile is given a real one.
    debugPos = IntVector2::Of(-1, -1);
    SpecialType = Game::SpecialType::NoSpecial;
    AquirePositionSpeed = 5.0f;
    multi = MultiplierType::None;
    MaxShakeMagnitude = 0.06f;
}

// Keeps the caller's object, not a copy, so changing that object later moves the tile. If the
// coordinates are equal, the object already held stays.
void Tile::set_LogicalPosition(IntVector2* value)
{
    if (debugPos == nullptr || value == nullptr || debugPos->x != value->x || debugPos->y != value->y)
        debugPos = value;
}

void Tile::InitTo(TileTemplate* t)
{
    TileType = Transil::CheckNull(t)->m_TileType;
    // Admits the ten named kinds and stops any other number before a sprite is chosen for it. A
    // new kind has to be added here as well as in TileTypeText.
    if (TileType != TileType::Sword && TileType != TileType::Staff && TileType != TileType::Key &&
        TileType != TileType::Shield && TileType != TileType::Crate && TileType != TileType::Power &&
        TileType != TileType::Thought && TileType != TileType::Special && TileType != TileType::Wild &&
        TileType != TileType::None)
        Transil::ThrowArgumentOutOfRange("TileType");
    Transil::String* name = Transil::String::Concat(t->SpriteName, TileVisualSuffix(this, TileType));
    if (Alive(TileSprite))
        TileSprite->SetSpriteByName(name);
    m_Template = t;
}

void Tile::SetColliderEnabled(bool on)
{
    if (auto* collider = GetComponent<VexilEngine::Collider>(); Alive(collider))
        collider->set_enabled(on);
}

// A score above zero makes the next Update tremble the face and light the flash. Exactly zero,
// with a flash present, ends that: the face returns to its rest and the flash to its pool.
void Tile::SetMatchPendingAmount(float score)
{
    ProximityScore = score;
    // The plain null test also lets through a flash that has since been destroyed, so the face is
    // still put back and the stale pointer cleared.
    if (score == 0.0f && proximityFlash != nullptr) {
        if (Alive(TileSprite))
            TileSprite->get_transform()->set_localPosition(m_FaceRest);
        if (Alive(proximityFlash))
            proximityFlash->ReturnToPool();
        proximityFlash = nullptr;
    }
}

void Tile::SetShake(bool on)
{
    if (on)
        ProximityScore = 1.0f;
    else
        SetMatchPendingAmount(0.0f);
}

void Tile::Die(int32_t frameDelay)
{
    // A tile in a row match and a column match is handed to Die twice: it dies once.
    if (dying)
        return;
    // Set before the coroutine starts, so a second call in the same frame is already turned away.
    dying = true;
    StartCoroutine(DoDie(frameDelay));
}

// Waits frameDelay frames, then passes the same number to the flash together with the method that
// finishes the death. If no flash can be had, that method is called at once, so the tile still
// dies.
Transil::Enumerator Tile::DoDie(int32_t frameDelay)
{
    SetColliderEnabled(false);
    DoNotAcquire = true;
    for (int32_t i = 0; i < frameDelay; ++i)
        co_yield nullptr;
    SpawnProximityFlashIfNecessary();
    if (Alive(spell)) {
        if (Alive(proximityFlash))
            proximityFlash->DoFrameFlash(frameDelay, Transil::NewDelegate<Transil::Action<>, &Tile::DoSpellDie>(this));
        else
            DoSpellDie();
        co_return;
    }
    if (Alive(proximityFlash)) {
        proximityFlash->TimeToRemainFullFlash = 2;
        proximityFlash->DoFrameFlash(frameDelay, Transil::NewDelegate<Transil::Action<>, &Tile::DoBreakyReplace>(this));
    } else {
        DoBreakyReplace();
    }
    co_yield nullptr;
    // Only the renderer is switched off. The sprite object has to stay, because DoBreakyReplace
    // may run later from the flash and reads the sprite's name, and because the flash hangs below
    // it.
    if (Alive(TileSprite))
        if (auto* renderer = TileSprite->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            renderer->set_enabled(false);
}

// The end of an ordinary tile: counts the smash, puts the breaking copy in its place and destroys
// the tile. The flag makes a second call do nothing, so a tile counts once.
void Tile::DoBreakyReplace()
{
    if (FinishedExplodyFlash)
        return;
    if (InteractionController* run = InteractionController::Get(); Alive(run))
        ++run->TilesSmashed;
    FinishedExplodyFlash = true;
    if (Alive(explodePrefab)) {
        Vector3 at = get_transform()->get_position();
        at.z = Layers::TileBreaky;
        auto* breaky = Transil::Cast<ExplodeBreaky>(
            Object::Instantiate(explodePrefab, at, VexilEngine::Quaternion::get_identity()));
        breaky->Splode(Alive(TileSprite) ? TileSprite->get_CurrentSprite()->name : TileKey(""));
        // Matches the board, whose cells also shrink to 0.9 in landscape.
        if (!Locator::Portrait())
            breaky->get_transform()->set_localScale(Vector3{0.9f, 0.9f, 0.9f});
    }
    // The flash is a child of this tile, so it must leave for its pool before the Destroy below,
    // or it would be destroyed too.
    if (Alive(proximityFlash)) {
        proximityFlash->ReturnToPool();
        proximityFlash = nullptr;
    } else {
        VexilEngine::Debug::Log(TileKey("I can tdo aynthign fancypants with the prox flash because its null"));
    }
    Object::Destroy(get_gameObject(), 0.3f);
}

// The end of a spell tile. Setting the flag first stops Update, so the tile no longer glides or
// trembles while SpellTile::DoDie runs. Nothing is destroyed here, unlike in DoBreakyReplace.
void Tile::DoSpellDie()
{
    FinishedExplodyFlash = true;
    Vector3 at = get_transform()->get_position();
    at.z -= 0.1f;
    get_transform()->set_position(at);
    if (Alive(spell))
        spell->DoDie();
    if (Alive(proximityFlash)) {
        proximityFlash->ReturnToPool();
        proximityFlash = nullptr;
    }
}

// Holds the flash at full for a very long time. Its callback is empty, so this flash does not lead
// to the tile's death; a later DoDie on an ordinary tile shortens the hold to 2.
void Tile::ForceTileFlashOn()
{
    SpawnProximityFlashIfNecessary();
    if (!Alive(proximityFlash))
        return;
    proximityFlash->TimeToRemainFullFlash = 99999;
    proximityFlash->DoFrameFlash(0, Transil::NewDelegateFromLambda<Transil::Action<>>([] {}));
}

// Jumps to the cell without a glide, so no preventer is taken and no arrival sound is played. It
// needs a living board.
void Tile::ForceAcquire()
{
    CurrentTargetPosition = TheGrid::Get()->GetPhysicalPositionFor(this);
    get_transform()->set_position(CurrentTargetPosition);
}

void Tile::Doom()
{
    RunPrefabs* prefabs = RunPrefabs::Get();
    if (!Alive(prefabs) || !Alive(prefabs->DoomIndicator))
        return;
    auto* doom = Object::Instantiate<DoomIndicator>(prefabs->DoomIndicator);
    // Parented first, because the local position that follows is relative to the parent. The
    // indicator then travels with the tile.
    doom->get_transform()->set_parent(get_transform());
    doom->get_transform()->set_localPosition(Vector3{0, 0, -1});
    doom->GoWith(this, 10.0f);
}

void Tile::Awake()
{
    // A seed per tile, so that neighbours with the same score do not tremble in step.
    PerlinShakeSeed = VexilEngine::Random::Range(0.0f, 1000.0f);
    m_GlideTransform = get_transform();
}

void Tile::Update()
{
    // Without this stop, a score still above zero would fetch a new flash just after the death had
    // returned the old one.
    if (FinishedExplodyFlash)
        return;
    DoAcquire();
    DoProximityShake();
}

void Tile::DoAcquire()
{
    TheGrid* grid = TheGrid::Get();
    if (!Alive(grid))
        return;
    // Refreshed before the early returns, because a glide in progress reads it at each step and so
    // follows a target that moves under it.
    CurrentTargetPosition = grid->GetPhysicalPositionFor(this);
    if (DoNotAcquire || AcquiringPosition)
        return;
    if (Vector3::Distance(CurrentTargetPosition, get_transform()->get_position()) <= 0.0001f)
        return;
    AcquiringPosition = true;
    SetColliderEnabled(false);
    // The flag records that this tile owes one return. Raise and flag must stay together, since
    // PositionAcquired and OnDestroy go by the flag alone.
    MatchPreventionSemaphore::RaiseMatchPreventer();
    pushedPreventer = true;
    AcquireStartPosition = get_transform()->get_position();
    // The tweened value runs from 0 to 1 whatever the distance, so far and near tiles take equally
    // long: at 3 to 4 a second, about 0.33 to 0.25 s.
    float speed = VexilEngine::Random::Range(3.0f, 4.0f);
    if (TheGrid::GridDebug)
        speed /= 10.0f;
    VexilEngine::GameObject* self = get_gameObject();
    HashTween::ValueTo(
        self, HashTween::HashOf(TileKey("from"), Transil::BoxValue(0.0f), TileKey("to"), Transil::BoxValue(1.0f),
                                TileKey("delay"), Transil::BoxValue(GlobalAcquireLock ? 0.2f : 0.0f), TileKey("speed"),
                                Transil::BoxValue(speed), TileKey("onupdate"), TileKey("StepTowardsTarget"),
                                TileKey("onupdatetarget"), self, TileKey("oncomplete"), TileKey("PositionAcquired"),
                                TileKey("oncompletetarget"), self));
}

// Blends from the fixed start to the current target with a slow beginning: at t = 0.5 the tile has
// covered about 29% of the way, and at t = 1 it is on the target.
void Tile::StepTowardsTarget(float t)
{
    const Vector3 start = AcquireStartPosition;
    const Vector3 target = CurrentTargetPosition;
    VexilEngine::Transform* transform = m_GlideTransform != nullptr ? m_GlideTransform : get_transform();
    transform->set_position(
        Vector3{Curves::easeInSine(start.x, target.x, t), Curves::easeInSine(start.y, target.y, t), Layers::Tiles});
}

void Tile::PositionAcquired()
{
    AcquiringPosition = false;
    SetColliderEnabled(true);
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayTileArrival();
    // Only a tile that took a preventer returns one, and clearing the flag first keeps OnDestroy
    // from returning it again.
    if (pushedPreventer) {
        pushedPreventer = false;
        MatchPreventionSemaphore::ReturnMatchPreventer();
    }
}

// The score sets both pace and size. At score 1 the noise advances 15 units a second and the
// offset reaches about 0.06; at 0.5 both are halved. The remainder keeps the phase below 100000,
// where a float still has room for fractions.
void Tile::DoProximityShake()
{
    if (ProximityScore <= 0.0f)
        return;
    const float phase = std::fmod(ProximityScore * 15.0f * VexilEngine::Time::get_timeSinceLevelLoad(), 100000.0f);
    const float x = VexilEngine::Mathf::PerlinNoise(PerlinShakeSeed + phase, 0.0f) * MaxShakeMagnitude * ProximityScore;
    const float y = VexilEngine::Mathf::PerlinNoise(0.0f, PerlinShakeSeed + phase) * MaxShakeMagnitude * ProximityScore;
    if (!NoProximityGlow) {
        // Only the glow is limited to a score of 1; the shake goes on growing with the score.
        const float clamped = ProximityScore < 0.0f ? 0.0f : (ProximityScore > 1.0f ? 1.0f : ProximityScore);
        SpawnProximityFlashIfNecessary();
        if (Alive(proximityFlash))
            proximityFlash->Preglow(0.5f * clamped);
    }
    // Offset from the stored rest, not from the present position, so the shake cannot carry the
    // face away.
    if (Alive(TileSprite))
        TileSprite->get_transform()->set_localPosition(Vector3{m_FaceRest.x + x, m_FaceRest.y + y, m_FaceRest.z});
}

// Shifts the face so that the middle of its untrimmed bounds lies on the tile's own position. The
// bounds are scaled by hand: a middle at x = 0.2 with scale 0.9 gives a rest of -0.18. A later
// change of scale or sprite bounds needs a new call.
void Tile::CentreFace()
{
    if (!Alive(TileSprite))
        return;
    VexilEngine::Transform* face = TileSprite->get_transform();
    const Vector3 middle = TileSprite->GetUntrimmedBounds().get_center();
    const Vector3 scale = face->get_localScale();
    m_FaceRest = Vector3{-middle.x * scale.x, -middle.y * scale.y, 0.0f};
    face->set_localPosition(m_FaceRest);
}

// Leaves the tile with a living flash if one can be had. SpawnFlash may return null, so callers
// test proximityFlash again afterwards.
void Tile::SpawnProximityFlashIfNecessary()
{
    if (proximityFlash != nullptr && Alive(proximityFlash))
        return;
    Vector3 at = Alive(TileSprite) ? TileSprite->get_transform()->get_position() : get_transform()->get_position();
    at.z = Layers::TileFlash;
    TileFlash* flash = TileFlash::SpawnFlash(at);
    if (flash == nullptr)
        return;
    proximityFlash = flash;
    flash->get_transform()->set_parent(Alive(TileSprite) ? TileSprite->get_transform() : get_transform());
    // In hue, saturation and brightness: from a very dark red to a nearly white one.
    flash->flashStartColor = HSBColor{0.0f, 1.0f, 0.1f, 1.0f};
    flash->flashFinishColor = HSBColor{0.0f, 0.1f, 1.0f, 1.0f};
    if (!Locator::Portrait() && Alive(flash->theSprite))
        flash->theSprite->get_transform()->set_localScale(Vector3{1.8f, 1.8f, 1.8f});
}

// A tile destroyed in mid-glide gets no PositionAcquired, so its preventer is given back here;
// otherwise matching would stay blocked.
void Tile::OnDestroy()
{
    if (!pushedPreventer)
        return;
    VexilEngine::Debug::LogWarning(Transil::String::Concat(
        TileKey("Oh Dear! I've been destroyed before I've had a chance to return my semaphore. this is bad and "
                "shouldnt happen. manually reducing btw my name is "),
        get_name()));
    MatchPreventionSemaphore::ReturnMatchPreventer();
    pushedPreventer = false;
}

}  // namespace Game
