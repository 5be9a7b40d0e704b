/*
 * Runs the four attack spells, from aiming through hit effects to damage. A spell's Start aims or
 * launches it, then coroutines and tweens carry the rest, so most damage lands after Start has
 * returned and targets must be checked again by then. The fireball and the freeze learn of
 * monsters through trigger callbacks, while the arrow and the single shock ask SpellTargetAhead
 * once. Damage and durations come from the run's Filter, with fixed fallbacks when there is none.
 * Camera shake, friction, flashes and sounds are optional: a missing manager or prefab skips the
 * effect and the spell goes on.
 */
#include "Game/Run/Effects/AttackSpells.h"

#include "Game/Framework/Fades.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/Shakes.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/Internal/ControllerParts.h"
#include "Game/Run/Effects/Internal/EffectsCommon.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/CorridorFlash.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/Fricter.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <string>

using Packages::EaseType;
using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

// The flight tween names FlyStep by string, so renaming the method means changing this list and
// that string together.
TRANSIL_DEFINE_CLASS(FireballSpell, "", "FireballSpell", "Game", Spell)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnTriggerEnter);
    TRANSIL_METHOD(DoFlash);
    TRANSIL_METHOD(Expire);
    TRANSIL_METHOD(FlyStep);
}
TRANSIL_DEFINE_CLASS(FlashFreeze, "", "FlashFreeze", "Game", Spell)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoFreeze);
    TRANSIL_METHOD(OnTriggerEnter);
}
TRANSIL_DEFINE_CLASS(Spell_Shock, "", "Spell_Shock", "Game", Spell)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(AcquireAllTargets);
    TRANSIL_METHOD(AcquireSingleTarget);
}
// There is no constructor entry because Spell_Arrow declares no Ctor. DoArrowHit is also named by
// string, in the arrow's tween.
TRANSIL_DEFINE_CLASS(Spell_Arrow, "", "Spell_Arrow", "Game", Spell)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(DoArrowHit);
    TRANSIL_METHOD(HandleArrowHit);
    TRANSIL_METHOD(Frict);
}

namespace {

String* SpellKey(const char* key) { return String::New(key); }

void SpellLog(const std::string& line) { VexilEngine::Debug::Log(String::New(line.c_str())); }

void Shake(Vector3 amount, float seconds, JuicePriority priority, bool punch)
{
    if (Shaker* shaker = Shaker::Get(); Object::op_Implicit(shaker))
        shaker->RequestCameraShake(amount, seconds, priority, punch);
}

// Takes a pointer to a Fricter member, so a caller can name a curve without holding a Fricter; the
// curve is read once the instance is known to exist.
void Friction(VexilEngine::AnimationCurve* Fricter::*curve, JuicePriority priority, float seconds)
{
    if (Fricter* fricter = Fricter::Get(); Object::op_Implicit(fricter))
        fricter->RequestFriction(fricter->*curve, priority, seconds);
}

// A pointer can be non-null and still fail the engine's object check. Such a filter becomes plain
// null here, so callers may test against nullptr alone.
Filter* Modifiers()
{
    Filter* filter = Filter::Get();
    return Object::op_Implicit(filter) ? filter : nullptr;
}

// A lane flash of the spells, at that place on the spells' depth.
CorridorFlash* SpellFlash(CorridorFlash* prefab, Vector3 at, float alpha, float in, float out, float hold)
{
    // Without a prefab there is no flash, so callers test the result before using it.
    if (!Object::op_Implicit(prefab))
        return nullptr;
    auto* flash = Transil::Cast<CorridorFlash>(Object::Instantiate(prefab));
    flash->get_transform()->set_position(ExtensionMethods::OnLayer(at, Layers::SpellEffects));
    flash->targetAlpha = alpha;
    flash->alphaTimeIn = in;
    flash->alphaTimeOut = out;
    flash->timeAlphaHold = hold;
    // The flash is set up but not started: the caller picks the colour, may scale it first, and
    // then calls Go.
    return flash;
}

CorridorFlash* RegistryFlash()
{
    RunPrefabs* prefabs = RunPrefabs::Get();
    return Object::op_Implicit(prefabs) ? prefabs->CorridorFlashPrefab : nullptr;
}

// Filters what a trigger meets: no collider, a collider without a Mob on its own object, and a
// monster already Handled all give null.
Mob* LiveMob(VexilEngine::Component* other)
{
    if (!Object::op_Implicit(other))
        return nullptr;
    Mob* mob = other->GetComponent<Mob>();
    return Object::op_Implicit(mob) && !mob->Handled ? mob : nullptr;
}

void Emit(VexilEngine::ParticleSystem* system, int32_t count)
{
    if (Object::op_Implicit(system))
        system->Emit(count);
}

}  // namespace

// The ray starts at the EngagementWatcher and runs along +x. The first collider it meets decides
// alone: a wall at 1.5 in front of a monster at 3 gives null, and so does a lone monster at 6,
// beyond the reach of 5.
Mob* SpellTargetAhead()
{
    auto* watcher = Object::FindObjectOfType<EngagementWatcher>();
    if (!Object::op_Implicit(watcher)) {
        SpellLog("Arrow couldnt find any targets");
        return nullptr;
    }
    VexilEngine::RaycastHit hit{};
    if (!VexilEngine::Physics::Raycast(watcher->get_transform()->get_position(), Vector3{1.0f, 0.0f, 0.0f}, hit, 5.0f,
                                       VexilEngine::kDefaultRaycastLayers)) {
        SpellLog("Arrow couldnt find any targets");
        return nullptr;
    }
    VexilEngine::Collider* collider = hit.get_collider();
    SpellLog("There is somethign ahead for the arrow to hit" + String::ToUtf8(collider->get_name()));
    Mob* mob = collider->GetComponent<Mob>();
    if (!Object::op_Implicit(mob)) {
        SpellLog("Its not a mob, bugging out");
        return nullptr;
    }
    SpellLog("Yus! and its a mob");
    return mob;
}

void FireballSpell::Start()
{
    const Vector3 from = Locator::LevelFailPosition();
    const Vector3 to = Locator::RankUpPosition();
    // The flight starts 3 units before the lane's left end and stops 3 units past its right end.
    // With ends at x = -4 and 4 it runs from -7 to 7, half a unit above the ends' own height.
    m_From = Vector3{from.x - 3.0f, from.y + 0.5f, Layers::SpellEffects};
    m_To = Vector3{to.x + 3.0f, to.y + 0.5f, Layers::SpellEffects};
    get_transform()->set_position(m_From);
    EffectsDiscover("Fireball");
    // A linear flight of 1 s after 0.3 s. The engine raises triggers only for a body that is moved, so the tween
    // drives the body rather than the transform.
    HashTween::ValueTo(
        get_gameObject(),
        HashTween::HashOf(SpellKey("from"), BoxValue(0.0f), SpellKey("to"), BoxValue(1.0f), SpellKey("delay"),
                          BoxValue(0.3f), SpellKey("easetype"), BoxValue(EaseType::linear), SpellKey("onupdate"),
                          SpellKey("FlyStep"), SpellKey("time"), BoxValue(1.0f)));
    // The 0.3 s delay matches the tween's, so the throw is heard as the ball sets off.
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayDelayed(SpellKey("FireballThrow"), 1.0f, 0.3f);
    Filter* filter = Modifiers();
    // Decided once per cast. With no filter the ball stops at its first monster.
    onceOnly = filter == nullptr || !filter->FireballShouldPenetrate();
    // Ends a fireball that hit nothing, and a penetrating one whatever it hit. The flight is over
    // at 0.3 + 1 = 1.3 s, so the tail has about 2 s left to fade.
    StartCoroutine(
        Helpers::CallThisMethodInSeconds(Transil::NewDelegate<Transil::Action<>, &FireballSpell::Expire>(this), 3.5f));
}

// Called by the tween with t running from 0 to 1, the share of the way from m_From to m_To.
// Without a Rigidbody the ball is still drawn along its path by its transform.
void FireballSpell::FlyStep(float t)
{
    const Vector3 at = Vector3::Lerp(m_From, m_To, t);
    if (auto* body = GetComponent<VexilEngine::Rigidbody>(); Object::op_Implicit(body))
        body->MovePosition(at);
    else
        get_transform()->set_position(at);
}

void FireballSpell::Expire()
{
    if (Object::op_Implicit(tailSystem))
        tailSystem->set_enableEmission(false);
    Object::Destroy(get_gameObject());
}

void FireballSpell::OnTriggerEnter(VexilEngine::Collider* other)
{
    SpellLog("hit " + String::ToUtf8(other->get_name()) + "!!!");
    // Past the lane's right end nothing counts.
    if (get_transform()->get_position().x > Locator::RankUpPosition().x + 0.5f)
        return;
    if (Mob* mob = LiveMob(other)) {
        EffectsPlay("FireballHit");
        StartCoroutine(DoFlash(mob));
    }
}

// Plays the hit in steps: a glowing copy of the monster and the flashes at once, the damage 0.02 s
// later, then the ball's own end if it does not penetrate. It runs on the fireball's object, which
// therefore has to outlive the last wait.
Transil::Enumerator FireballSpell::DoFlash(Mob* mob)
{
    SpriteToolkit::sk2dSprite* whiteHot = nullptr;
    if (Object::op_Implicit(mob->mySprite)) {
        whiteHot = Transil::Cast<SpriteToolkit::sk2dSprite>(Object::Instantiate(mob->mySprite));
        whiteHot->get_transform()->set_position(
            ExtensionMethods::FurtherForwardBy(mob->mySprite->get_transform()->get_position(), 1.0f));
        // As a child of the monster's sprite the copy moves with it, and goes with it if the
        // monster is destroyed.
        whiteHot->get_transform()->set_parent(mob->mySprite->get_transform());
        if (Object::op_Implicit(whiteOutMaterial))
            if (auto* renderer = whiteHot->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
                renderer->set_material(whiteOutMaterial);
        whiteHot->set_color(Color{1.0f, 0.6f, 0.2f, 1.0f});
    }
    if (CorridorFlash* flash =
            SpellFlash(_corridorFlashPrefab, Locator::CorridorFlashPosition(), 0.6f, 0.01f, 0.2f, 0.0f)) {
        flash->get_transform()->set_localScale(Vector3{Locator::CorridorFlashXScale(), 65.0f, 1.0f});
        flash->Go(true, Color{1.0f, 0.55f, 0.0f, 1.0f});
    }
    // Contacts count up to half a unit past the right end, but in that last stretch they neither
    // shake the camera nor cause friction.
    if (get_transform()->get_position().x < Locator::RankUpPosition().x) {
        Shake(Vector3{0.5f, 0.0f, 0.0f}, 0.25f, JuicePriority::CriticallyImportant, true);
        Friction(&Fricter::FireballHitCurve, static_cast<JuicePriority>(2), 0.45f);
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.02f);
    // Fetched after the wait, since the filter may have gone while the coroutine slept. Without
    // one the damage is a flat 15 and nothing burns.
    Filter* filter = Modifiers();
    const float damage = filter != nullptr ? filter->FireballDamage() * filter->SpellDamageBonus() : 15.0f;
    // The monster may have been destroyed during the wait, so it is checked again before the blow.
    if (Object::op_Implicit(mob)) {
        auto* attack = Transil::New<Attack>(AttackSource::Fireball);
        // The cast drops the fraction: 15 with a bonus of 1.25 is 18.75 and strikes for 18.
        attack->PresetDamage = static_cast<int32_t>(damage);
        mob->Hit(attack);
        if (filter != nullptr && filter->FireballShouldBurn())
            mob->Burnt(5.0f);
    }
    if (Object::op_Implicit(whiteHot)) {
        // A monster finished by the blow loses its glow at once; one that lives on keeps it for
        // another 0.1 s.
        if (!Object::op_Implicit(mob) || mob->Handled)
            Object::Destroy(whiteHot->get_gameObject());
        else
            Object::Destroy(whiteHot->get_gameObject(), 0.1f);
    }
    if (onceOnly) {
        // With the collider off no further trigger can start another DoFlash, though the tween
        // keeps moving the ball.
        if (auto* collider = GetComponent<VexilEngine::Collider>(); Object::op_Implicit(collider))
            collider->set_enabled(false);
        Emit(destroyEffect, 50);
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
        if (Object::op_Implicit(fireballSprite))
            if (auto* renderer = fireballSprite->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
                renderer->set_enabled(false);
        if (Object::op_Implicit(tailSystem))
            tailSystem->set_enableEmission(false);
        // The sprite is already hidden; the object stays another 1.5 s so the particles already in
        // the air can fade.
        Object::Destroy(get_gameObject(), 1.5f);
    } else {
        // A penetrating ball keeps its collider and its flight, so the next monster it meets
        // starts a DoFlash of its own. Expire removes it in the end.
        Emit(tailSystem, 50);
    }
}

void FlashFreeze::Ctor()
{
    blizzardTime = 5.0f;
    // OnTriggerEnter adds to this list without a null check, so it has to exist before the first
    // trigger.
    collidingMobs = Transil::List<Mob*>::New();
}

void FlashFreeze::Start()
{
    blizzardTime = 0.3f;
    get_transform()->set_position(ExtensionMethods::OnLayer(Locator::MiddleOfCorridor(), Layers::SpellEffects));
    // Started before blizzardTime has its final value. That works because DoFreeze reads it after
    // two frames' waits, when Start has long returned.
    StartCoroutine(DoFreeze());
    EffectsDiscover("Flash Freeze");
    if (CorridorFlash* white = SpellFlash(RegistryFlash(), Locator::CorridorFlashPosition(), 0.8f, 0.02f, 0.02f, 0.1f))
        white->Go(false, Color::get_white());
    Shake(Vector3{0.2f, 0.2f, 0.2f}, 0.4f, JuicePriority::VeryImportant, false);
    if (CorridorFlash* blue =
            SpellFlash(RegistryFlash(), Locator::CorridorFlashPosition(), 0.8f, 0.001f, 0.2f, blizzardTime)) {
        blue->Go(true, Color{0.0f, 0.2f, 0.8f, 1.0f});
        PersistentFlashManager::Register(blue);
    }
    if (auto* body = GetComponent<VexilEngine::Rigidbody>(); Object::op_Implicit(body))
        body->MovePosition(get_transform()->get_position() + Vector3{0.01f, 0.0f, 0.0f});
    Filter* filter = Modifiers();
    // Zero means no blizzard: the particles stay off and the trigger closes soon after the first
    // freeze.
    blizzardTime = filter != nullptr ? filter->BlizzardTime() : 0.0f;
    if (Object::op_Implicit(particles))
        particles->set_enableEmission(blizzardTime != 0.0f);
    EffectsPlay("FreezeStart");
}

// Collects, freezes, then winds down. With a blizzard of 3 s the collider closes 3 s after the
// first freeze, the particles stop at 4 s and the object goes at 5 s.
Transil::Enumerator FlashFreeze::DoFreeze()
{
    // Two nudges a frame apart, so the trigger collects the monsters it overlaps.
    for (int nudge = 0; nudge < 2; ++nudge) {
        if (auto* body = GetComponent<VexilEngine::Rigidbody>(); Object::op_Implicit(body))
            body->MovePosition(get_transform()->get_position() + Vector3{0.01f, 0.0f, 0.0f});
        co_yield nullptr;
    }
    for (Mob* mob : *collidingMobs) {
        // A monster collected in an earlier frame may have been destroyed since.
        if (!Object::op_Implicit(mob))
            continue;
        SpellLog("flashfreezing" + String::ToUtf8(mob->get_name()) + " in dofreeze");
        // A FreezeResist of 0 keeps the monster out of this first freeze, as does a missing
        // template.
        if (mob->m_Template != nullptr && mob->m_Template->FreezeResist != 0.0f)
            mob->FlashFrozen(5.0f);
    }
    // From here on OnTriggerEnter freezes newcomers itself instead of adding them to the list,
    // which is not read again.
    doneInitialFreeze = true;
    co_yield Transil::New<VexilEngine::WaitForSeconds>(blizzardTime);
    // Closing the trigger is what ends the blizzard's effect; the snow falls for another second
    // after it.
    if (auto* collider = GetComponent<VexilEngine::Collider>(); Object::op_Implicit(collider))
        collider->set_enabled(false);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    if (Object::op_Implicit(particles))
        particles->set_enableEmission(false);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    Object::Destroy(get_gameObject());
}

// Has two phases, split by doneInitialFreeze. Before it, a monster is only noted down for
// DoFreeze; after it, the monster is frozen on the spot for 4 s, against 5 s in the first freeze.
void FlashFreeze::OnTriggerEnter(VexilEngine::Collider* other)
{
    SpellLog(String::ToUtf8(other->get_name()) + " entered trigger");
    Mob* mob = LiveMob(other);
    if (mob == nullptr)
        return;
    if (!doneInitialFreeze) {
        collidingMobs->Add(mob);
        SpellLog("collding mob ready for dofreeze " + String::ToUtf8(mob->get_name()));
        return;
    }
    SpellLog("freezeing somone new");
    EffectsPlay("FreezeContinue");
    mob->FlashFrozen(4.0f);
}

void Spell_Shock::Ctor() { TargetMobs = Transil::List<Mob*>::New(); }

void Spell_Shock::AcquireSingleTarget()
{
    if (Mob* mob = SpellTargetAhead())
        TargetMobs->Add(mob);
}

void Spell_Shock::AcquireAllTargets()
{
    // The range reaches 2 units past the right end, both borders included: with ends at x = -4 and
    // 4 it covers -4 to 6.
    const float left = Locator::LevelFailPosition().x;
    const float right = Locator::RankUpPosition().x + 2.0f;
    Transil::Array<Mob*>* mobs = Object::FindObjectsOfType<Mob>();
    const int32_t count = Transil::ArrayBase::LengthOf(mobs);
    for (int32_t i = 0; i < count; ++i) {
        Mob* mob = (*mobs)[i];
        const float x = mob->get_transform()->get_position().x;
        if (mob->Handled || x < left || x > right)
            break;
        TargetMobs->Add(mob);
    }
}

// Picks its targets first, by ray or by range, then plays the shared effects once and treats the
// targets one by one. The list comes from Ctor and is filled once per cast.
void Spell_Shock::Go()
{
    EffectsDiscover("Shock");
    Filter* filter = Modifiers();
    float strength = 0.7f;
    if (filter != nullptr && filter->ShockWholeScreen()) {
        AcquireAllTargets();
        strength = 0.9f;
    } else {
        AcquireSingleTarget();
    }
    // With nothing to strike the spell goes before any flash, sound or shake, though its library
    // entry has been marked by now.
    if (TargetMobs->get_Count() == 0) {
        Object::Destroy(get_gameObject());
        return;
    }
    PrefabManager* prefabs = PrefabManager::Get();
    if (Object::op_Implicit(prefabs) && Object::op_Implicit(prefabs->BigFlash)) {
        auto* flash = Transil::Cast<FullScreenFlash>(Object::Instantiate(prefabs->BigFlash));
        flash->startTime = 0.05f;
        flash->endTime = 0.1f;
        flash->alphaTarget = strength;
        flash->Flash();
    }
    EffectsPlay("Shock");
    Shake(Vector3{0.3f, 0.3f, 0.3f}, 0.2f, JuicePriority::VeryImportant, false);
    // Read once, so all targets of a cast are shocked for the same time; 6 s without a filter.
    const float shockTime = filter != nullptr ? filter->ShockTime() : 6.0f;
    for (Mob* mob : *TargetMobs) {
        if (Object::op_Implicit(hitParticles) && Object::op_Implicit(mob->mySprite)) {
            auto* burst = Transil::Cast<VexilEngine::ParticleSystem>(Object::Instantiate(hitParticles));
            burst->get_transform()->set_parent(mob->mySprite->get_transform());
            burst->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -0.1f});
            // The burst hangs on the monster's sprite and can be destroyed with it within the 0.12
            // s, hence the check inside the lambda.
            StartCoroutine(Helpers::CallThisMethodInSeconds(Transil::NewDelegateFromLambda<Transil::Action<>>([burst] {
                                                                if (Object::op_Implicit(burst))
                                                                    burst->Emit(40);
                                                            }),
                                                            0.12f));
            Object::Destroy(burst->get_gameObject(), 1.0f);
        }
        // An ElectricResist of 0 spares the monster the shock, but it has had its burst all the
        // same.
        if (mob->m_Template != nullptr && mob->m_Template->ElectricResist != 0.0f)
            mob->Shocked(shockTime);
    }
}

// Fast fire is tested first, so it wins when both quests are complete.
int32_t Spell_Arrow::BaseDamage(bool wavewood, bool fast) { return fast ? 86 : wavewood ? 45 : 14; }

void Spell_Arrow::Go()
{
    Repository* repo = Repository::Get();
    // Both answers are kept in fields because HandleArrowHit needs them for the damage when the
    // arrow lands.
    isWavewood = Object::op_Implicit(repo) && EffectsQuestComplete(repo->WavewoodBowUnlockID);
    isFast = Object::op_Implicit(repo) && EffectsQuestComplete(repo->FastfireUnlockID);
    if (isWavewood && Object::op_Implicit(ArrowSprite))
        ArrowSprite->SetSpriteByName(SpellKey("WavewoodHitter"));
    EffectsDiscover("Arrow");
    TargetMob = SpellTargetAhead();
    // A cast with no target ends here with the denied sound, before any tween or delayed call is
    // set up.
    if (!Object::op_Implicit(TargetMob)) {
        Object::Destroy(get_gameObject());
        EffectsPlay("Denied");
        return;
    }
    // These times belong together, with the friction falling just before the hit. A normal arrow
    // starts at 1.25 s and lands at 1.25 + 0.2 = 1.45 s, with friction at 1.42 s; a fast one lands
    // at 0.6 + 0.2 = 0.8 s, with friction at 0.71 s. Moving one means moving the others.
    const float telltaleTime = isFast ? 0.6f : 1.3f;
    const float arrowDelay = isFast ? 0.6f : 1.25f;
    const float frictionAt = isFast ? 0.71f : 1.42f;
    m_FrictionTime = isFast ? 0.6f : 0.8f;
    EffectsPlay(isFast ? "FastArrowArrive" : "NewArrowArrive");
    // The spell rides on its target, so the arrow follows a monster that moves. The parent has to
    // be set first, because the local position below is measured from it.
    get_transform()->set_parent(TargetMob->get_transform());
    get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -1.0f});
    // Lifts the arrow 1.4 units; the tween at the end of this method brings it back down to the
    // local origin.
    if (Object::op_Implicit(ArrowSprite))
        ArrowSprite->get_transform()->Translate(0.0f, 1.4f, 0.0f);
    // Both telltales move to the same local point, which is what closes them in on the target.
    for (SpriteToolkit::sk2dSprite* telltale : {LeftTelltale, RightTelltale}) {
        if (!Object::op_Implicit(telltale))
            continue;
        HashTween::PunchScale(telltale->get_gameObject(),
                              HashTween::HashOf(SpellKey("amount"), BoxValue(Vector3{4.0f, 4.0f, 4.0f}),
                                                SpellKey("time"), BoxValue(0.5f)));
        HashTween::MoveTo(telltale->get_gameObject(),
                          HashTween::HashOf(SpellKey("position"), BoxValue(Vector3{0.0f, 0.4f, -2.0f}),
                                            SpellKey("isLocal"), BoxValue(true), SpellKey("easeType"),
                                            BoxValue(EaseType::easeOutSine), SpellKey("time"), BoxValue(telltaleTime)));
    }
    StartCoroutine(Helpers::CallThisMethodInSeconds(Transil::NewDelegate<Transil::Action<>, &Spell_Arrow::Frict>(this),
                                                    frictionAt));
    // The damage hangs on this tween: its end calls DoArrowHit, so an arrow without a sprite never
    // strikes. The tween sits on the sprite's object, and oncompletetarget sends the call back to
    // the spell's.
    if (Object::op_Implicit(ArrowSprite))
        HashTween::MoveTo(
            ArrowSprite->get_gameObject(),
            HashTween::HashOf(SpellKey("delay"), BoxValue(arrowDelay), SpellKey("position"),
                              BoxValue(Vector3{0.0f, 0.0f, 0.0f}), SpellKey("isLocal"), BoxValue(true),
                              SpellKey("easeType"), BoxValue(EaseType::easeInSine), SpellKey("oncomplete"),
                              SpellKey("DoArrowHit"), SpellKey("oncompletetarget"), get_gameObject(), SpellKey("time"),
                              BoxValue(0.2f)));
}

void Spell_Arrow::Frict()
{
    SpellLog("Arrow Fricting");
    Friction(&Fricter::ArrowPrehitCurve, static_cast<JuicePriority>(4), m_FrictionTime);
}

// The tween's callback is a plain method, so the waits after the hit are handed to a coroutine.
void Spell_Arrow::DoArrowHit()
{
    StartCoroutine(HandleArrowHit());
    SpellLog("Boom, big shake!");
}

Transil::Enumerator Spell_Arrow::HandleArrowHit()
{
    Shake(Vector3{0.0f, -1.0f, 0.0f}, 0.4f, JuicePriority::CriticallyImportant, true);
    if (CorridorFlash* flash = SpellFlash(RegistryFlash(), Locator::MiddleOfCorridor(), 0.75f, 0.03f, 0.06f, 0.04f))
        flash->Go(true, Color::get_white());
    Emit(hitParticles, 10);
    Filter* filter = Modifiers();
    const float bonus = filter != nullptr ? filter->ArrowDamageBonus() : 1.0f;
    // The monster was chosen when the spell was cast and may have gone during the flight; the
    // shake and flash play regardless.
    if (Object::op_Implicit(TargetMob)) {
        auto* attack = Transil::New<Attack>(AttackSource::ArrowSpell);
        // The bonus is applied before the fraction is dropped: 45 with a bonus of 1.5 is 67.5 and
        // strikes for 67.
        attack->PresetDamage = static_cast<int32_t>(static_cast<float>(BaseDamage(isWavewood, isFast)) * bonus);
        TargetMob->Hit(attack);
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.032f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.05f);
    // The arrow and its telltales stay visible for 0.032 + 0.05 = 0.082 s after the blow. Only
    // their renderers are switched off; the objects remain.
    for (SpriteToolkit::sk2dSprite* sprite : {ArrowSprite, LeftTelltale, RightTelltale})
        if (Object::op_Implicit(sprite))
            if (auto* renderer = sprite->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
                renderer->set_enabled(false);
}

}  // namespace Game
