/*
 * Blows the horn, sends one dashing monster per recruit across the lane, and shows a pointer
 * sprite when its conditions hold. The blow is a coroutine that starts the horn's tween, waits in
 * real time, then spawns summons one after another and lifts the party's protection last. After
 * launch a summon runs without the coroutine: its tween carries it, trigger contacts decide its
 * one hit, and the tween's end destroys it. The pointer shares no state with the other two types.
 */
#include "Game/Run/Foes/Doruzarore.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/RollChart.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Internal/FoesCommon.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/Fricter.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"

#include <cmath>
#include <string>

using Packages::HashTween;
using Transil::BoxValue;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

using Foes::TextIs;

TRANSIL_DEFINE_CLASS(DoruzaroreEffect, "", "DoruzaroreEffect", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Blow);
    TRANSIL_METHOD(UpdateHorn);
}

// The tween in IChooseYou names Finish by string, so the method and that string have to be renamed
// together.
TRANSIL_DEFINE_CLASS(DoruzaroreMob, "", "DoruzaroreMob", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(IChooseYou);
    TRANSIL_METHOD(OnTriggerEnter);
    TRANSIL_METHOD(HitMob);
    TRANSIL_METHOD(HitChest);
    TRANSIL_METHOD(Finish);
}

TRANSIL_DEFINE_CLASS(DoruzaroreAttentionDrawer, "", "DoruzaroreAttentionDrawer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
}

// ---- The blow ----

float DoruzaroreEffect::TimeToSummon(int32_t count)
{
    // The cast keeps the fraction: integer division would give 0 for any count below 30. Ten
    // recruits give 1 + 1.5 x 10/30 = 1.5 s.
    return VexilEngine::Mathf::Lerp(1.0f, 2.5f, float(count) / 30.0f);
}

void DoruzaroreEffect::Start() { StartCoroutine(Blow()); }

// Called by the tween in Blow with t running from 0 to 1. The tween is linear because the easing
// is applied here: at t = 0.5 the scale is already about 21.9 of 24. Without an alpha curve the
// horn stays fully opaque.
void DoruzaroreEffect::UpdateHorn(float t)
{
    if (!Alive(HammerSprite))
        return;
    HammerSprite->get_transform()->set_localScale(Vector3::get_one() * Curves::easeOutCirc(8.0f, 24.0f, t));
    const float alpha = DoruzaroreAlpha != nullptr ? DoruzaroreAlpha->Evaluate(t) : 1.0f;
    HammerSprite->set_color(ExtensionMethods::WithA(HammerSprite->get_color(), alpha));
}

Transil::Enumerator DoruzaroreEffect::Blow()
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithDuck(Key("DoruzaroreBlow"));
    const float timeToWatch = 1.0f;
    // The slow motion (1.5 s) and the shake (1.7 s) both outlast the horn's 1 s, so they still run
    // when the first summons appear at 1.1 s.
    if (Fricter* fricter = Fricter::Get(); Alive(fricter))
        fricter->RequestFriction(fricter->BackupHornPrefire, JuicePriority::MostImportant, timeToWatch + 0.5f);
    Foes::ShakeCamera(JuicePriority::MostImportant, false, Vector3{0.4f, 0.2f, 0.0f}, timeToWatch + 0.7f);
    get_transform()->set_localPosition(Locator::Portrait() ? Vector3{0.0f, 0.0f, -100.0f}
                                                           : Vector3{-2.0f, -3.0f, -100.0f});
    DoruzaroreEffect* self = this;
    // The delegate holds a plain pointer to the effect, so it checks that the effect is still
    // alive before touching it.
    auto* step = Transil::NewDelegateFromLambda<Transil::Action<Transil::Object*>>([self](Transil::Object* value) {
        if (Alive(self))
            self->UpdateHorn(Transil::UnboxValue<float>(value));
    });
    // Ignoring the time scale keeps the horn at one real second despite the slow motion requested
    // above, in step with the real-time wait that follows.
    HashTween::ValueTo(
        get_gameObject(),
        HashTween::HashOf(Key("from"), BoxValue(0.0f), Key("to"), BoxValue(1.0f), Key("time"), BoxValue(timeToWatch),
                          Key("ignoretimescale"), BoxValue(true), Key("easetype"), Key("linear"), Key("onupdate"), step,
                          Key("onupdatetarget"), get_gameObject()));
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(timeToWatch + 0.1f));

    // Null until the horn has finished. Summons that later destroy themselves are not taken out of
    // the list here.
    m_Summoned = Transil::List<DoruzaroreMob*>::New();
    auto* names = Transil::List<Transil::String*>::New();
    ThePlayer* player = ThePlayer::Get();
    if (player != nullptr && player->data != nullptr && player->data->recruitedMobs != nullptr) {
        // The shuffled keys are copied out before the next yield, so a change to the recruits
        // while the summons are being spread cannot disturb the loop.
        Transil::IEnumerator* shuffled = Shuffle<Transil::String*>(player->data->recruitedMobs->get_Keys());
        while (shuffled->MoveNext())
            names->Add(Transil::Cast<Transil::String>(shuffled->get_Current()));
    }
    // Counts names the repository does not know as well; they summon nothing but still take their
    // wait in the loop.
    const int32_t count = names->get_Count();
    InteractionController* party = InteractionController::Get();
    RoomController* rooms = RoomController::Get();
    VexilEngine::GameObject* roomParent = Alive(rooms) ? rooms->RoomParent : nullptr;
    const float timeToSummon = TimeToSummon(count);
    // The check avoids dividing by zero when there are no recruits.
    const float summonDelay = count > 0 ? timeToSummon / float(count) : 0.0f;
    VexilEngine::Debug::Log(Transil::String::New(("Summon a backup of " + std::to_string(count) + "mobs").c_str()));
    if (QuestObserver* quests = QuestObserver::Get(); Alive(quests))
        quests->NotifyDoruzaroreUse(Transil::New<DoruzaroreData>());
    for (Transil::String* name : *names) {
        if (Alive(DoruzarorePrefab)) {
            DoruzaroreMob* summon = Object::Instantiate<DoruzaroreMob>(DoruzarorePrefab);
            if (Alive(roomParent))
                summon->get_transform()->set_parent(roomParent->get_transform());
            // Parented first, because IChooseYou sets a world position and starts the tween from
            // it. A refused summon has already destroyed itself and is not listed.
            if (summon->IChooseYou(name))
                m_Summoned->Add(summon);
        }
        // Each wait is 0.2 to 0.7 of an even share, in scaled time. With ten recruits the share is
        // 0.15 s, so the waits are 0.03 to 0.105 s and the summons come at uneven intervals.
        co_yield Transil::New<VexilEngine::WaitForSeconds>(
            VexilEngine::Random::Range(0.2f * summonDelay, 0.7f * summonDelay));
    }
    // Fetched again because the loop's waits span frames, in which the controller may have been
    // replaced or destroyed.
    party = InteractionController::Get();
    if (Alive(party))
        party->DoruzaroreProtect = false;
}

// ---- A summoned monster ----

bool DoruzaroreMob::IsThief(MobTemplate* mobTemplate)
{
    // A null template counts as a fighter, not a thief.
    return mobTemplate != nullptr && (TextIs(mobTemplate->MobName, "Ninja") || TextIs(mobTemplate->MobName, "Sapper") ||
                                      TextIs(mobTemplate->MobName, "Robber"));
}

int32_t DoruzaroreMob::StrikeDamage(MobTemplate* summon, MobTemplate* target, bool gloves)
{
    const float raw = (summon != nullptr ? float(summon->MobHealth) * 0.4f : 0.0f) +
                      (target != nullptr ? float(target->MobHealth) * 0.05f : 0.0f);
    // Rounding comes before the gloves' factor, so the order matters: healths 5 and 10 give 2 +
    // 0.5 = 2.5, rounded to 3, and with gloves 4.5, cut to 4. A null template adds nothing.
    int32_t damage = int32_t(std::round(raw));  // halves away from zero
    if (gloves)
        damage = int32_t(float(damage) * 1.5f);
    return damage;
}

bool DoruzaroreMob::IChooseYou(Transil::String* mobName)
{
    Repository* repository = Repository::Get();
    // The names come from the saved profile: one the content does not know summons nothing.
    if (repository == nullptr || repository->MobTemplates == nullptr || mobName == nullptr ||
        !repository->MobTemplates->ContainsKey(mobName)) {
        VexilEngine::Debug::LogWarning(Transil::String::New(
            ("No monster named " + (mobName != nullptr ? mobName->ToUtf8() : std::string("(null)")) + " to summon")
                .c_str()));
        Object::Destroy(get_gameObject());
        return false;
    }
    myTemplate = repository->GetMobByName(mobName);
    if (Alive(mySprite)) {
        mySprite->SetSpriteByName(myTemplate->SpriteName);
        mySprite->set_FlipX(true);
    }
    const Vector3 start =
        ExtensionMethods::OnLayer(Locator::LevelFailPosition() + Vector3{-2.0f, 0.0f, 0.0f}, Layers::SpellEffects);
    const Vector3 end =
        ExtensionMethods::OnLayer(Locator::RankUpPosition() + Vector3{2.0f, 0.0f, 0.0f}, Layers::SpellEffects);
    get_transform()->set_position(start);
    // A relative move along x only, so the start position must be set first; the end point's
    // height is not used. The random 0.3 to 0.5 s gives summons different speeds.
    HashTween::MoveBy(get_gameObject(),
                      HashTween::HashOf(Key("x"), BoxValue(end.x - start.x), Key("easetype"), Key("linear"),
                                        Key("time"), BoxValue(VexilEngine::Random::Range(0.3f, 0.5f)),
                                        Key("oncomplete"), Key("Finish"), Key("oncompletetarget"), get_gameObject()));
    return true;
}

void DoruzaroreMob::OnTriggerEnter(VexilEngine::Collider* other)
{
    // This is the only place that tests Fired; HitMob and HitChest set it but do not check it, so
    // a direct call can hit again.
    if (Fired || !Alive(other))
        return;
    // A collider carrying a Mob is never tried as a chest, even when HitMob declines it.
    if (Mob* mob = other->GetComponent<Mob>(); Alive(mob)) {
        HitMob(mob);
        return;
    }
    if (Chest* chest = other->GetComponent<Chest>(); Alive(chest))
        HitChest(chest);
}

void DoruzaroreMob::HitMob(Mob* mob)
{
    // Returning before Fired is set leaves the strike unspent, so a thief or a summon touching a
    // handled monster can still act on a later contact.
    if (!Alive(mob) || mob->Handled || IsThief(myTemplate))
        return;
    VexilEngine::Debug::Log(Key("and im attacking"));
    auto* attack = Transil::New<Attack>(AttackSource::Doruzarore);
    ThePlayer* player = ThePlayer::Get();
    const bool gloves = player != nullptr && player->HasBoughtArtifact(Key("VadadozoHandlingGloves"));
    // Set before Hit, which receives the attack with its damage already worked out.
    attack->PresetDamage = StrikeDamage(myTemplate, mob->m_Template, gloves);
    mob->Hit(attack);
    Fired = true;
}

void DoruzaroreMob::HitChest(Chest* chest)
{
    if (!Alive(chest) || chest->Handled || !IsThief(myTemplate))
        return;
    // Engaged before the lock comes off. A fresh three-lock chest is left with two; a chest on its
    // last lock opens.
    chest->SetEngaged();
    chest->Unlock(1);
    Fired = true;
}

// Runs at the end of the dash whether or not the summon hit anything.
void DoruzaroreMob::Finish() { Object::Destroy(get_gameObject()); }

// ---- The pointer ----

void DoruzaroreAttentionDrawer::Start()
{
    // All conditions must hold, otherwise the sprite is left exactly as it was set up.
    ThePlayer* player = ThePlayer::Get();
    Repository* repository = Repository::Get();
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    if (player == nullptr || player->data == nullptr || player->data->CurrentBackupAmount != 70 ||
        repository == nullptr || repository->AllQuests == nullptr || dungeon == nullptr ||
        dungeon->Template == nullptr || dungeon->Template->DungeonIndex != 3 || !Alive(theSprite))
        return;
    const int32_t questId = repository->DoruzaroreUnlockQuestID;
    // The key is checked before the quest is looked up, so an unlock id absent from the quests
    // shows no pointer.
    if (!repository->AllQuests->ContainsKey(questId) || !repository->GetQuestByIndex(questId)->IsQuestComplete())
        return;
    if (VexilEngine::Renderer* renderer = theSprite->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
        renderer->set_enabled(true);
    // The renderer is on from now, so zero alpha hides the 80-fold sprite during the 2.4 s delay.
    // The fade and the shrink share that delay and start together, so it appears while bouncing
    // down to normal size.
    theSprite->set_color(VexilEngine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    theSprite->get_transform()->set_localScale(Vector3{80.0f, 80.0f, 80.0f});
    FadeSprite* fade = theSprite->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = theSprite;
    fade->fadeDuration = 0.6f;
    fade->fadeFrom = 0.0f;
    fade->fadeTo = 1.6f;
    fade->fadeDelay = 2.4f;
    fade->easeType = Packages::EaseType::easeOutExpo;
    HashTween::ScaleTo(
        theSprite->get_gameObject(),
        HashTween::HashOf(Key("scale"), BoxValue(Vector3::get_one()), Key("easetype"), Key("easeOutBounce"),
                          Key("time"), BoxValue(1.0f), Key("delay"), BoxValue(2.4f)));
}

}  // namespace Game
