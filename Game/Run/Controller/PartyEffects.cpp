// What acts on the party during a run: hits and the shields that absorb them, ice and the matches that break
// it, shock, the spell shell, the traps flying at the party, and the potions drunk at the start.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/Internal/ControllerParts.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Effects/TrapFlyer.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/CorridorShield.h"
#include "Game/Run/Lane/RoomController.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include <algorithm>
#include <string>

namespace Game {

namespace {

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

// A clip the jukebox lacks is logged and skipped: a missing sound must not stop what the party suffers.
void Sound(const char* clip, float pitch = 1.0f)
{
    Jukebox* jukebox = Jukebox::Get();
    // Without a jukebox the call is silent; the error below is kept for a clip that is truly
    // missing from a working one.
    if (!Alive(jukebox) || jukebox->lookup == nullptr)
        return;
    String* name = Key(clip);
    if (!jukebox->lookup->ContainsKey(name)) {
        VexilEngine::Debug::LogError(String::New((std::string("Jukebox has no clip named ") + clip).c_str()));
        return;
    }
    jukebox->PlayWithPitch(name, 1.0f, pitch);
}

// Colours the sprite behind an animator: blue when the party freezes, white again when it thaws. A
// missing animator or sprite is skipped.
void Tint(SpriteToolkit::sk2dSpriteAnimator* animator, VexilEngine::Color color)
{
    if (!Alive(animator))
        return;
    if (SpriteToolkit::sk2dBaseSprite* sprite = animator->get_Sprite(); Alive(sprite))
        sprite->set_color(color);
}

// A particle prefab's instance parented at a local position; null without the prefab or the parent.
VexilEngine::ParticleSystem* Attach(VexilEngine::ParticleSystem* prefab, VexilEngine::Transform* parent, Vector3 local)
{
    if (!Alive(prefab) || !Alive(parent))
        return nullptr;
    auto* particles = Transil::Cast<VexilEngine::ParticleSystem>(Object::Instantiate(prefab));
    // The parent is set first because the local position is measured from it.
    particles->get_transform()->set_parent(parent);
    particles->get_transform()->set_localPosition(local);
    return particles;
}

// Takes the field itself by reference, so that the caller's pointer is cleared even when the
// particles were already gone.
void EndParticles(VexilEngine::ParticleSystem*& particles)
{
    if (Alive(particles)) {
        particles->set_enableEmission(false);
        Object::Destroy(particles->get_gameObject());
    }
    particles = nullptr;
}

// The potions a run knows, in the order they are drunk, with their sprites.
struct PotionSprite {
    // The name under which the player's remaining potion time is looked up; the sprite below is
    // what GoPotion shows for it.
    const char* potion;
    const char* sprite;
};
constexpr PotionSprite kPotions[] = {
    {"Duelist's Draught", "Potion_Duelists"},   {"Magician's Moxie", "Potion_Magicians"},
    {"Keymaster's Imbir", "Potion_Keymasters"}, {"Potion of Sacrifice", "Potion_Sacrifice"},
    {"Braving Brew", "Potion_Braving"},         {"Davo's Bounty", "Potion_Davo"},
};

}  // namespace

// ---- hits and shields ----

bool InteractionController::NotifyEnemyHasHitPlayer(float damage)
{
    // Takes one hit through shock, shields, progress loss and the party's reactions, in that
    // order. Shields are weighed against the damage before the filter's reduction, which lowers
    // just the progress lost and the figure shown.
    VexilEngine::Debug::Log(String::Format("Hitting player for {0}", damage));
    // Shock counts before the shields do, so a hit of 4 becomes 5.2 and breaks 5 shields that
    // would otherwise have held it.
    if (Shocked)
        damage *= 1.3f;
    Filter* filter = Rules();
    const float reduction = filter != nullptr ? filter->GetPlayerDamageReductionMod() : 1.0f;
    const int32_t most = filter != nullptr ? filter->MaxShields() : 0;
    // The engaged collidable may be null or something other than a mob; then neither the boss nor
    // the witch rule applies and the shell has nobody to answer.
    auto* mob = Transil::As<Mob>(EngagedCollidable);
    MobTemplate* mobTemplate = Alive(mob) ? mob->m_Template : nullptr;
    // This figure goes to the tracker alone and is worked out before the shields, so an absorbed
    // hit is still reported. A hit of 10 without reduction shows 4, or 6 from a boss.
    float shown = damage * reduction * 0.4f;
    if (mobTemplate != nullptr && mobTemplate->IsBoss)
        shown *= 1.5f;
    if (InfoTracker* horn = InfoTracker::Get(); Alive(horn))
        horn->NotifyPlayerWasHit(shown);
    const bool ignoresShields =
        mobTemplate != nullptr && mobTemplate->MobName != nullptr && String::ToUtf8(mobTemplate->MobName) == "Witch";
    // Equality counts as absorbed. The fraction is cut off when shields are paid, so 2.6 against 5
    // leaves 3, and the count cannot drop below zero here.
    if (!ignoresShields && damage <= float(currentShield)) {
        currentShield -= int32_t(damage);
        FlashCorridor({1.0f, 1.0f, 1.0f, 1.0f}, 0.5f, 0.01f, 0.13f, 0.01f);
        damage = 0.0f;
    } else if (!ignoresShields && currentShield >= 1) {
        // A hit that breaks the shields costs no progress.
        currentShield = 0;
        FlashCorridor({1.0f, 0.6f, 0.6f, 1.0f}, 0.5f, 0.01f, 0.13f, 0.01f);
        damage = 0.0f;
    } else {
        // Reached when the attacker ignores shields, or when there are none to stop the damage;
        // the damage stays as it is.
        FlashCorridor({1.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 0.01f, 0.13f, 0.01f);
    }
    Sound("PlayerWasHit");
    if (Alive(TheShield))
        TheShield->SetTo(currentShield, most);
    // An absorbed hit has had its damage set to zero and so loses nothing. Otherwise each point
    // costs 0.012: a hit of 10 without reduction takes 0.12.
    const float loss = damage * reduction * 0.01f * 1.2f;
    Progress -= loss;
    // Applied at once, so that the party's place follows the new progress without waiting for the
    // next update.
    DoProgressMoves();
    // The shell answers even a hit that the shields absorbed, and each of its three reactions is
    // checked on its own, so one hit can set off several.
    if (Shelled && Alive(mob) && filter != nullptr) {
        if (filter->ShellDoesReflect() && mobTemplate != nullptr) {
            auto* reflect = Transil::New<Attack>(AttackSource::ShellReflect);
            // Half the attack damage times the damage per second: 10 damage every 2 seconds
            // reflects 10 x 5 x 0.5 = 25.
            reflect->PresetDamage =
                int32_t(mobTemplate->AttackDamage * (mobTemplate->AttackDamage / mobTemplate->AttackInterval) * 0.5f);
            mob->Hit(reflect);
        }
        if (filter->ShellDoesBurn())
            mob->Burnt(5.0f);
        if (filter->ShellDoesShock())
            mob->Shocked(5.0f);
    }
    // The integer range leaves out its upper end, so 94 to 100 are seven chances in 100. Without
    // the token nothing is rolled.
    if (filter != nullptr && filter->HasToken(Key("AutoCounter")) && VexilEngine::Random::Range(1, 101) >= 94) {
        // The counter joins the same queue as the player's matches, as a plain three-tile sword
        // match.
        queuedActions->Enqueue(Transil::New<MatchAttack>(TileType::Sword, 3, 1));
        ShowSmallText("Counter!");
    }
    return loss != 0.0f;
}

void InteractionController::AddMatchShields(int32_t length, int32_t multipliers)
{
    Filter* filter = Rules();
    if (filter == nullptr || filter->WeAreVulnerable())
        return;
    const int32_t most = filter->MaxShields();
    // A match of 4 with 2 multipliers at one shield per match adds (4 + 2 - 3) x 1 = 3. The clamp
    // keeps the sum between none and the filter's maximum.
    currentShield = std::clamp(currentShield + (length + multipliers - 3) * filter->ShieldsPerMatch(), 0, most);
    if (Alive(TheShield))
        TheShield->SetTo(currentShield, most);
}

void InteractionController::RemoveShield(int32_t amount)
{
    currentShield -= amount;
    FlashCorridor({1.0f, 1.0f, 1.0f, 1.0f}, 0.5f, 0.01f, 0.13f, 0.01f);
    // The subtraction may go below zero, as with 8 taken from 5, so the count is raised to zero
    // before it is displayed.
    currentShield = std::max(currentShield, 0);
    Filter* filter = Rules();
    if (Alive(TheShield))
        TheShield->SetTo(currentShield, filter != nullptr ? filter->MaxShields() : 0);
}

void InteractionController::ForceShieldBoost(int32_t amount)
{
    // Replaces the count rather than adding to it, and does not apply the maximum; the next shield
    // match clamps it again.
    currentShield = amount;
    Filter* filter = Rules();
    if (Alive(TheShield))
        TheShield->SetTo(currentShield, filter != nullptr ? filter->MaxShields() : 0);
}

// ---- ice, shock and the shell ----

void InteractionController::FreezeCharacter(float seconds)
{
    Sound("PlayerFreeze");
    RoomController* rooms = RoomController::Get();
    if (Alive(rooms) && rooms->moving)
        rooms->StopMoving();
    // Freezes add up, and this amount is not run down by the clock: DoFreezeWobble takes it away,
    // and UpdateCharTimers thaws the party once it reaches zero.
    FreezeTime += seconds;
    frozen = true;
    Emit(footstepPaticles, false);
    Tint(characterAnimation, {0.0f, 0.0f, 1.0f, 1.0f});
    if (Alive(characterAnimation))
        characterAnimation->Stop();
}

Transil::Enumerator InteractionController::DoFreezeWobble(int32_t reduction)
{
    // The upper end is left out, so the roll is 1 or 2 and both cracks are equally likely.
    Sound(VexilEngine::Random::Range(1, 3) == 1 ? "IceCrack1" : "IceCrack2");
    if (Alive(characterAnimation))
        Packages::HashTween::ShakeRotation(
            characterAnimation->get_gameObject(),
            Packages::HashTween::HashOf(Key("z"), Transil::BoxValue(20.0f), Key("time"), Transil::BoxValue(0.2f)));
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    // The ice gives way half-way through the shake. The result may be negative, which the thaw in
    // UpdateCharTimers accepts and resets.
    FreezeTime -= float(reduction);
    // Together the waits make 0.21 s, just longer than the 0.2 s shake, so the rotation is
    // straightened after the shake has let go of it.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.11f);
    if (Alive(characterAnimation))
        characterAnimation->get_transform()->set_localRotation(VexilEngine::Quaternion::get_identity());
}

void InteractionController::ShockPlayer(float seconds)
{
    // The time is added before the early return, so a renewed shock lasts longer without attaching
    // a second set of sparks.
    ShockTime += seconds;
    if (Shocked)
        return;
    Shocked = true;
    PrefabManager* prefabs = PrefabManager::Get();
    if (Alive(prefabs) && Alive(characterAnimation))
        CurrentShockParticles =
            Attach(prefabs->ShockParticles, characterAnimation->get_transform(), Vector3{0.0f, 0.4f, -0.1f});
}

void InteractionController::ShellUp()
{
    // The time counts for a shell without reactions too; the flag and the motes are for one that
    // reflects, burns or shocks.
    ShellTime += 10.0f;
    Filter* filter = Rules();
    const bool reacts =
        filter != nullptr && (filter->ShellDoesReflect() || filter->ShellDoesBurn() || filter->ShellDoesShock());
    if (!reacts || Shelled)
        return;
    Shelled = true;
    PrefabManager* prefabs = PrefabManager::Get();
    if (Alive(prefabs) && Alive(ShieldSprite))
        CurrentShellParticles =
            Attach(prefabs->ShellParticles, ShieldSprite->get_transform(), Vector3{0.0f, 0.0f, -0.1f});
}

void InteractionController::UpdateCharTimers()
{
    const float dt = VexilEngine::Time::get_deltaTime();
    if (ShockTime > 0.0f)
        ShockTime -= dt;
    if (ShellTime > 0.0f)
        ShellTime -= dt;
    // There is no countdown for the ice here, just the check whether matches have used it up.
    if (frozen && FreezeTime <= 0.0f) {
        Log("Thawing and setting to white");
        Sound("IceBreak");
        frozen = false;
        // Drops any overshoot. With 1 left, a strike of 3 would leave -2 and cut the next freeze
        // of 4 to 2.
        FreezeTime = 0.0f;
        if (Alive(characterAnimation))
            characterAnimation->Play();
        Tint(characterAnimation, {1.0f, 1.0f, 1.0f, 1.0f});
        RoomController* rooms = RoomController::Get();
        // The lane moves again just for a running party. One that thaws while engaged keeps its
        // place, and the end of that fight decides when it runs.
        if (CurrentCharacterState == CharacterState::Running && Alive(rooms) && !rooms->moving) {
            Emit(footstepPaticles, true);
            if (Alive(characterAnimation))
                characterAnimation->PlayByName(Key("BigCharRun"));
            rooms->ResumeMoving();
        }
    }
    // The flag falls in the same update in which the time runs out, and the leftover below zero is
    // cleared so it does not shorten the next shock.
    if (Shocked && ShockTime <= 0.0f) {
        Shocked = false;
        ShockTime = 0.0f;
        EndParticles(CurrentShockParticles);
    }
    if (Shelled && ShellTime <= 0.0f) {
        Shelled = false;
        ShellTime = 0.0f;
        EndParticles(CurrentShellParticles);
    }
}

// ---- traps ----

void InteractionController::RegisterTrap(VexilEngine::TransilBehaviour* trap)
{
    Log("Regged flyer");
    ActiveTraps->Add(trap);
}

void InteractionController::DisarmTrapsOfType(TileType type)
{
    // Goes backwards because RemoveAt moves the later entries down; those have been visited
    // already, so none is skipped.
    for (int32_t i = ActiveTraps->get_Count() - 1; i >= 0; --i) {
        auto* trap = Transil::As<TrapFlyer>(ActiveTraps->get_Item(i));
        if (!Alive(trap)) {
            ActiveTraps->RemoveAt(i);  // a trap that went on its own
            continue;
        }
        if (trap->TrapType != type)
            continue;
        Log("Removing flyer");
        // An immune trap stays in the list and is met again by the next match of its type.
        if (trap->immune)
            continue;
        trap->Disarm(false);
        ActiveTraps->RemoveAt(i);
    }
}

void InteractionController::ClearTraps()
{
    // Every trap still alive is told, immune ones included, and the list is emptied after the loop
    // so that it does not change while being walked.
    for (VexilEngine::TransilBehaviour* entry : *ActiveTraps)
        if (auto* trap = Transil::As<TrapFlyer>(entry); Alive(trap))
            trap->Disarm(true);
    ActiveTraps->Clear();
}

// ---- potions ----

Transil::Enumerator InteractionController::DoPotionDrinks()
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player) || player->data == nullptr)
        co_return;
    // Yielding the started coroutine makes each drink finish before the next begins. Potions with
    // no time left are passed over.
    for (const PotionSprite& entry : kPotions)
        if (player->GetPotionTimeFor(Key(entry.potion)) > 0)
            co_yield StartCoroutine(GoPotion(Key(entry.sprite)));
}

Transil::Enumerator InteractionController::GoPotion(Transil::String* spriteName)
{
    PrefabManager* prefabs = PrefabManager::Get();
    if (!Alive(prefabs) || !Alive(prefabs->NoColliderSimpleSprite) || !Alive(characterAnimation) ||
        !Alive(CharacterParent))
        co_return;
    // The potion appears one unit to the side of the party and later flies to it.
    const Vector3 at = characterAnimation->get_transform()->get_position() + Vector3{1.0f, 0.0f, 0.0f};
    auto* sprite = Transil::Cast<SpriteToolkit::sk2dSprite>(
        Object::Instantiate(prefabs->NoColliderSimpleSprite, at, VexilEngine::Quaternion::get_identity()));
    VexilEngine::GameObject* shown = sprite->get_gameObject();
    sprite->SetSpriteByName(spriteName);
    shown->get_transform()->set_localScale(Vector3{4.0f, 4.0f, 4.0f});
    VexilEngine::Color clear = sprite->get_color();
    // Made transparent before the fade starts, so the potion does not flash at full strength when
    // it appears.
    clear.a = 0.0f;
    sprite->set_color(clear);
    auto* fade = shown->AddComponent<FadeSprite>();
    fade->spriteToFade = sprite;
    fade->SetParams(0.0f, 1.0f, 0.1f);
    Packages::HashTween::ScaleTo(shown, Vector3{1.6f, 1.6f, 0.001f}, 0.1f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.31f);
    // Checked again, because the party may have gone during the wait; the potion then shrinks
    // where it is.
    if (Alive(CharacterParent))
        Packages::HashTween::MoveTo(shown, CharacterParent->get_position() + Vector3{0.0f, 0.5f, 0.0f}, 0.2f);
    Packages::HashTween::ScaleTo(shown, Vector3{0.001f, 0.001f, 0.001f}, 0.2f);
    // Longer than the 0.2 s of flight and shrinking, so the gulp is heard after the potion has
    // reached the party.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.35f);
    Sound("Drink", VexilEngine::Random::Range(0.8f, 1.2f));
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.15f);
    // By now about 0.81 s have passed since it appeared, and the sprite may have been removed
    // along with the scene.
    if (Alive(shown))
        Object::Destroy(shown);
}

}  // namespace Game
