/*
 * Runs the board's special tiles: a spell tile creates its spell, and a bomb breaks every tile of
 * one type. Both report their use to the quest observer. TileBomb::Go counts its targets, creates
 * a Loot effect and calls its Go, which turns off input and matching and starts the DoOtherBits
 * coroutine. The coroutine flashes the tiles, destroys them, slows time and ends in Release, which
 * gives back what Go took. Go and Release have to stay paired, since the match-prevention count is
 * shared by the whole process.
 */
#include "Game/Run/Board/SpecialTiles.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Matching/Fricter.h"
#include "Game/Run/Matching/MatchHandler.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game {

using Packages::HashTween;
using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(Spell, "", "Spell", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(SpellTile, "", "SpellTile", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(SetParticleEmission);
    TRANSIL_METHOD(DoDie);
    TRANSIL_METHOD(SpellStep);
    TRANSIL_METHOD(DeathAnimComplete);
    TRANSIL_METHOD(TileTappable_OnTap);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(TileBomb, "", "TileBomb", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(SetShake);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(Loot, "", "Loot", "Game", Spell)
{
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(DoOtherBits);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(Update);
}

namespace {

Transil::String* SpecialKey(const char* text) { return Transil::String::New(text); }

void SpecialPlay(const char* clip, float volume, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(SpecialKey(clip), volume, pitch);
}

// Reports carry the name "None" when there is no run, so listeners need not handle a missing name
// from here.
Transil::String* SpecialEngagedName()
{
    InteractionController* run = InteractionController::Get();
    return Alive(run) ? run->GetSafeEngagedName() : SpecialKey("None");
}

void SpecialReport(Transil::String* name, int32_t reg)
{
    QuestObserver* observer = QuestObserver::Get();
    if (!Alive(observer))
        return;
    auto* data = Transil::New<ItemUsedData>();
    data->ItemName = name;
    data->Register = reg;
    data->EngagedCollidableName = SpecialEngagedName();
    observer->NotifyItemUsed(data);
}

void SpecialSetEmission(VexilEngine::ParticleSystem* system, bool on)
{
    if (Alive(system))
        system->set_enableEmission(on);
}

void SpecialRequestShake(Shaker* shaker, Vector3 amount, float time, JuicePriority priority)
{
    if (Alive(shaker))
        shaker->RequestCameraShake(amount, time, priority, false);
}

}  // namespace

void SpellTile::Start()
{
    if (Alive(TheTile))
        TheTile->SetShake(true);
    // Only the spell named "Arrow" goes on from here; its tile takes the bow's sprite once the
    // bow's quest is complete.
    if (!Alive(SpellToInvoke) || SpellToInvoke->SpellName == nullptr ||
        !SpellToInvoke->SpellName->Equals(SpecialKey("Arrow")))
        return;
    Repository* repo = Repository::Get();
    // The key is checked first, so the quest is looked up only when the repository has it.
    if (!Alive(repo) || repo->AllQuests == nullptr || !repo->AllQuests->ContainsKey(repo->WavewoodBowUnlockID))
        return;
    if (repo->GetQuestByIndex(repo->WavewoodBowUnlockID)->IsComplete && Alive(TheTile) && Alive(TheTile->TileSprite))
        TheTile->TileSprite->SetSpriteByName(SpecialKey("Item_WavewoodBow"));
}

void SpellTile::Go()
{
    SpecialPlay("ItemUse", 0.8f, 1.0f);
    const bool varied = VariationType != nullptr && VariationType->Length() > 0;
    Transil::String* name = SpellToInvoke != nullptr ? SpellToInvoke->SpellName : SpecialKey("");
    // Written to the source object before it is instantiated, so that the copy starts with the
    // variation.
    if (varied && SpellToInvoke != nullptr)
        SpellToInvoke->SpellVariation = VariationType;
    if (Alive(SpellToInvoke))
        Object::Instantiate(SpellToInvoke);
    // The variation follows a slash: a spell "Arrow" with the variation "Fire" is reported as
    // "Arrow/Fire".
    if (varied)
        name = Transil::String::Concat(Transil::String::Concat(name, SpecialKey("/")), VariationType);
    SpecialReport(name, 0);
}

void SpellTile::SetParticleEmission(bool on)
{
    if (Alive(TheTile))
        TheTile->SetShake(on);
    if (particleList != nullptr)
        for (VexilEngine::ParticleSystem* system : *particleList)
            SpecialSetEmission(system, on);
}

void SpellTile::DoDie()
{
    VexilEngine::GameObject* self = get_gameObject();
    // Runs a value from 0 to 1 in half a second, passing it to SpellStep, then calls
    // DeathAnimComplete. Both are found by name, so renaming either method means changing these
    // strings and its registration too.
    HashTween::ValueTo(
        self, HashTween::HashOf(SpecialKey("from"), Transil::BoxValue(0.0f), SpecialKey("to"), Transil::BoxValue(1.0f),
                                SpecialKey("time"), Transil::BoxValue(0.5f), SpecialKey("easetype"),
                                SpecialKey("linear"), SpecialKey("onupdate"), SpecialKey("SpellStep"),
                                SpecialKey("onupdatetarget"), self, SpecialKey("oncomplete"),
                                SpecialKey("DeathAnimComplete"), SpecialKey("oncompletetarget"), self));
}

void SpellTile::SpellStep(float t)
{
    // The tile grows from its normal size to double while it fades.
    const float s = Curves::easeOutSine(1.0f, 2.0f, t);
    get_transform()->set_localScale(Vector3{s, s, s});
    // The eased value minus 1 is negative or zero, and fabs turns it into an alpha that falls from
    // 1 to 0. At t = 0.5 the cube is 0.125, so alpha is still 0.875; most of the fading comes
    // late.
    if (Alive(TheTile) && Alive(TheTile->TileSprite))
        TheTile->TileSprite->set_color(VexilEngine::Color{1, 1, 1, std::fabs(Curves::easeInCubic(0, 1, t) - 1.0f)});
}

void SpellTile::DeathAnimComplete() { Object::Destroy(get_gameObject()); }

void TileBomb::Start()
{
    if (Alive(TheTile))
        TheTile->SetShake(true);
}

void TileBomb::SetShake(bool on)
{
    SpecialSetEmission(FlashParticles, on);
    if (Alive(TheTile))
        TheTile->SetShake(on);
}

void TileBomb::Go()
{
    if (ThePlayer* player = ThePlayer::Get(); Alive(player))
        player->SetLibraryEntryDiscovered(SpecialKey("Tile Bomb"));
    // Counted before the effect starts, while the targets are still on the board. The bomb is not
    // included: with seven swords the report says 7, though eight tiles break.
    const int32_t count = TheGrid::Get()->GetAllBlocksOfType(OfType)->Count();
    if (Alive(BombSpell)) {
        // BombSpell has to be a Loot, because the effect is started through Loot's own Go.
        auto* effect = Transil::Cast<Loot>(Object::Instantiate(BombSpell));
        effect->Go(OfType, TheTile);
    }
    // Reported even when there is no BombSpell to create. The name joins the type and "Bomb", as
    // in "SwordBomb".
    SpecialReport(Transil::String::Concat(SpecialKey(TileTypeText(OfType)), SpecialKey("Bomb")), count);
}

// The time grows by 0.02 seconds a tile and stops growing at 20 tiles: 8 give 0.4 + 0.16 = 0.56,
// and 40 give 0.8.
float Loot::TimeBeforeBoom(int32_t n) { return 0.4f + std::min(0.02f * static_cast<float>(n), 0.4f); }

void Loot::Go(TileType type, Tile* bombTile)
{
    shaker = Shaker::Get();
    // Taken here and not in the coroutine, so that neither a match nor a touch can come in during
    // the frame it waits first.
    MatchPreventionSemaphore::RaiseMatchPreventer();
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = true;
    // Marks that this effect owes a release; without it Release does nothing.
    holding = true;
    typeToDestroy = type;
    originalTile = bombTile;
    StartCoroutine(DoOtherBits());
}

Transil::Enumerator Loot::DoOtherBits()
{
    co_yield nullptr;
    TileList* blocks = TheGrid::Get()->GetAllBlocksOfType(typeToDestroy);
    // The bomb goes first, so it flashes first and is destroyed with the others. It also keeps n
    // at 1 or more, so the division below has no zero case.
    blocks->Insert(0, originalTile);
    const int32_t n = blocks->Count();
    const float timeBeforeBoom = TimeBeforeBoom(n);
    // The flashes share the total time: seven swords and the bomb make n = 8, and 0.56 / 8 = 0.07
    // seconds between flashes.
    const float delayBetweenFlash = timeBeforeBoom / static_cast<float>(n);
    VexilEngine::Debug::Log(SpecialKey((std::to_string(n) + "-> " + std::to_string(delayBetweenFlash)).c_str()));
    const Vector3 xy = Alive(shaker) ? shaker->XY : Vector3{1, 1, 0};
    float pitch = 0.95f;
    // The sound's pitch climbs by 0.05 a tile, starting at 1.0. The loop waits after each flash
    // and tiles can be destroyed meanwhile, hence the Alive tests here and in the destroying loop.
    for (Tile* tile : *blocks) {
        pitch += 0.05f;
        SpecialPlay("CratePrehit", 0.6f, pitch);
        if (Alive(tile))
            tile->ForceTileFlashOn();
        co_yield Transil::New<VexilEngine::WaitForSeconds>(delayBetweenFlash);
        SpecialRequestShake(shaker, xy * 0.1f, 0.1f, JuicePriority::Important);
    }
    if (SaveGameManager::GetGameSettings()->ShaderEffects)
        if (VexilEngine::Camera* camera = VexilEngine::Camera::get_main(); Alive(camera))
            if (auto* animation = camera->GetComponent<VexilEngine::Animation>(); Alive(animation))
                animation->Play(SpecialKey("CrateBoomAnimation"));
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    SpecialPlay("BigCrateSmash", 1.0f, 1.0f);
    SpecialRequestShake(shaker, Vector3{0.3f, 0.3f, 0.3f}, 0.5f, JuicePriority::VeryImportant);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    MatchHandler* handler = MatchHandler::Get();
    // Lowers the chance to 70 at most before the tiles break; a smaller value is kept.
    handler->statefulRollChance = std::min(handler->statefulRollChance, 70);
    for (Tile* tile : *blocks)
        if (Alive(tile))
            handler->SingleTileDestroy(tile);
    // Six frames pass between the destruction and the slow-down.
    for (int32_t i = 0; i < 6; ++i)
        co_yield nullptr;
    // The physics step changes along with the slow-down and stays so until Release sets it back.
    VexilEngine::Time::set_fixedDeltaTime(kSlowFixedStep);
    if (Fricter* fricter = Fricter::Get(); Alive(fricter))
        fricter->RequestFriction(fricter->TileBombCurve, JuicePriority::VeryImportant, 0.5f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    // Released before the object is destroyed, so the normal end does not depend on when the
    // destruction takes place.
    Release();
    Object::Destroy(get_gameObject());
}

void Loot::Release()
{
    if (!holding)
        return;
    // Cleared first, so a second call returns early. Returning the count twice could take it to
    // -1, and matches are allowed only at exactly 0.
    holding = false;
    // The input manager may already be gone when a scene unloads; the count and the physics step
    // are restored either way.
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = false;
    MatchPreventionSemaphore::ReturnMatchPreventer();
    // Also set when the effect was cut off before its slow-down, where the step had not been
    // changed by it.
    VexilEngine::Time::set_fixedDeltaTime(kFixedStep);
}

}  // namespace Game
