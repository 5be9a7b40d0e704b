/*
 * Runs two helping spells as coroutines begun from Start. The shell rides on the party's
 * character, raises its shell at once and fills its shields after a short wait. The food first
 * looks at what the party is fighting: a Geltower is healed and perhaps captured, and the
 * coroutine ends there; otherwise a tween reveals the picture through DoFade while a loop of bites
 * pushes the party. Party and filter are looked up again after waits, since either may have
 * changed or gone by then.
 */
#include "Game/Run/Effects/SupportSpells.h"

#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Effects/Internal/EffectsCommon.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Locator.h"

#include "Packages/SpriteToolkit/SpriteAnimation.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(Spell_Shell, "", "Spell_Shell", "Game", Spell)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(ShieldBoost);
}
// The tween in DoTheBoost names DoFade by string, so the name registered here and that string must
// change together.
TRANSIL_DEFINE_CLASS(Spell_Food, "", "Spell_Food", "Game", Spell)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTheBoost);
    TRANSIL_METHOD(DoFade);
    TRANSIL_METHOD(DoGeltowerSpecial);
}

namespace {

String* SupportKey(const char* key) { return String::New(key); }

void Chomp(float pitch) { EffectsPlay("chomp02", pitch); }

// The monster the party is fighting, if it is one.
Mob* EngagedMob()
{
    // No party, nothing engaged and an engaged object without a Mob all come back as a plain
    // nullptr, so callers need a single null test.
    InteractionController* party = EffectsParty();
    if (party == nullptr || !Object::op_Implicit(party->EngagedCollidable))
        return nullptr;
    Mob* mob = party->EngagedCollidable->GetComponent<Mob>();
    return Object::op_Implicit(mob) ? mob : nullptr;
}

struct Bite {
    float pitch;
    float amount;
};
constexpr Bite kBites[] = {{1.08f, 0.01f}, {1.16f, 0.02f}, {1.24f, 0.03f},
                           {1.32f, 0.05f}, {1.4f, 0.04f},  {1.48f, 0.04f}};

}  // namespace

void Spell_Shell::Go()
{
    EffectsDiscover("Shell");
    if (Object::op_Implicit(ZoomParticles)) {
        auto* zoom = Transil::Cast<VexilEngine::ParticleSystem>(Object::Instantiate(ZoomParticles));
        zoom->get_transform()->set_parent(get_transform());
    }
    InteractionController* party = EffectsParty();
    if (party != nullptr && Object::op_Implicit(party->characterAnimation)) {
        get_transform()->set_parent(party->characterAnimation->get_transform());
        // Set after the parent, so that the -15 is measured from the character.
        get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -15.0f});
    }
    StartCoroutine(ShieldBoost());
    EffectsPlay("SpellShieldCharge");
    if (party != nullptr)
        party->ShellUp();
    // Must stay longer than ShieldBoost's 0.2 s wait, because the coroutine runs on this object.
    Object::Destroy(get_gameObject(), 2.0f);
}

Transil::Enumerator Spell_Shell::ShieldBoost()
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.2f);
    Filter* filter = Filter::Get();
    // Full whatever the party lost meanwhile.
    if (InteractionController* party = EffectsParty(); party != nullptr && Object::op_Implicit(filter))
        party->ForceShieldBoost(filter->MaxShields());
}

// A null or unknown variation counts as the tomato, so any string gives a count that fits kBites.
int32_t Spell_Food::BitesFor(Transil::String* variation)
{
    if (variation != nullptr && variation->Equals(SupportKey("Fish")))
        return 5;
    if (variation != nullptr && variation->Equals(SupportKey("Chicken")))
        return 6;
    return 4;
}

void Spell_Food::Start() { StartCoroutine(DoTheBoost()); }

// Called by the tween with t going from 0 to 1 over 0.5 s. Sprite and curves are each optional,
// and a missing one just skips its part.
void Spell_Food::DoFade(float t)
{
    if (!Object::op_Implicit(boostSprite))
        return;
    if (fadeCurve != nullptr)
        boostSprite->set_color(ExtensionMethods::WithA(boostSprite->get_color(), fadeCurve->Evaluate(t)));
    if (scaleCurve != nullptr) {
        const float s = scaleCurve->Evaluate(t);
        boostSprite->get_transform()->set_localScale(Vector3{s, s, s});
    }
}

void Spell_Food::DoGeltowerSpecial()
{
    Mob* mob = EngagedMob();
    if (mob == nullptr)
        return;
    // The healing and the chomp happen each time; what follows happens only until the Geltower has
    // been captured.
    mob->RestoreToFullHealth();
    Chomp(0.8f);
    ThePlayer* player = ThePlayer::Get();
    if (!Object::op_Implicit(player) || player->HasCapturedMob(SupportKey("Geltower")))
        return;
    // Recorded before the prefabs are checked, so a missing collect prefab costs the notice but
    // not the capture.
    player->data->capturedMobs->set_Item(SupportKey("Geltower"), true);
    ProfilePrefabs* prefabs = ProfilePrefabs::Get();
    Repository* repo = Repository::Get();
    if (!Object::op_Implicit(prefabs) || !Object::op_Implicit(prefabs->CollectPrefab) || !Object::op_Implicit(repo))
        return;
    auto* notifier = Transil::Cast<SecretCollectNotifier>(Object::Instantiate(prefabs->CollectPrefab));
    // Runs on the notifier itself, as this static method has no spell to run it on.
    notifier->StartCoroutine(
        notifier->GoWithForReal(repo->GetMobByName(SupportKey("Geltower")),
                                SupportKey("Delicious!|Do you have more?|I'll come with you and see")));
}

Transil::Enumerator Spell_Food::DoTheBoost()
{
    EffectsDiscover("Food");
    Mob* engaged = EngagedMob();
    if (engaged != nullptr && engaged->m_Template != nullptr && engaged->m_Template->MobName != nullptr &&
        engaged->m_Template->MobName->Equals(SupportKey("Geltower"))) {
        DoGeltowerSpecial();
        co_return;
    }
    if (Object::op_Implicit(boostSprite)) {
        boostSprite->get_transform()->set_position(
            ExtensionMethods::OnLayer(Locator::MiddleOfCorridor(), Layers::CorridorNotifications));
        boostSprite->get_transform()->set_localScale(
            Vector3{Locator::CorridorFlashXScale(), Locator::CorridorFlashYScale(), 1.0f});
        // Hides the picture until the tween's first DoFade call, so it doesn't show at full alpha
        // beforehand.
        boostSprite->set_color(ExtensionMethods::WithA(boostSprite->get_color(), 0.0f));
    }
    HashTween::ValueTo(get_gameObject(), HashTween::HashOf(SupportKey("from"), BoxValue(0.0f), SupportKey("to"),
                                                           BoxValue(1.0f), SupportKey("onupdate"), SupportKey("DoFade"),
                                                           SupportKey("time"), BoxValue(0.5f)));
    Filter* filter = Filter::Get();
    // Scales every bite: a bonus of 2 would turn the tomato's 0.11 into 0.22. Without a filter the
    // bites keep their table amounts.
    const float bonus = Object::op_Implicit(filter) ? filter->FoodEffectBonus() : 1.0f;
    const int32_t bites = BitesFor(SpellVariation);
    for (int32_t i = 0; i < bites; ++i) {
        Chomp(kBites[i].pitch);
        if (InteractionController* party = EffectsParty(); party != nullptr)
            party->FlashAndBoost(bonus * kBites[i].amount);
        // Every food waits after its first four bites; only the chicken after its fifth.
        const int32_t bite = i + 1;
        // Bites fall at 0, 0.2, 0.4 and 0.6 s, the fish's fifth at 0.8 and the chicken's sixth at
        // 1.0. The tomato's wait after its last bite moves its removal to 1.3 s, the same as the
        // fish's; the chicken goes at 1.5 s.
        if (bite <= 4 || (bite == 5 && bites == 6))
            co_yield Transil::New<VexilEngine::WaitForSeconds>(0.2f);
    }
    Object::Destroy(get_gameObject(), 0.5f);
}

}  // namespace Game
