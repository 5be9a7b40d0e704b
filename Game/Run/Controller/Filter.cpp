/*
 * Turns the state of a run into rule answers. Init collects the names of dungeon modifiers into
 * one set and the tokens from quests, gear and recruited monsters into another, then
 * RecomputeBoardAnswers derives the board's fields from them, the potions and the artifacts. The
 * other queries look the names up when called and start from a neutral value that each name found
 * shifts. Profile, repository and dungeon are reached through guards that answer null, so a query
 * without them falls back to its base value. RegisterEffect recomputes the fields itself, while
 * GrantToken leaves them until the next recompute.
 */
#include "Game/Run/Controller/Filter.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/InteractionController.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include <string>

TRANSIL_DEFINE_ENUM(Game::EnchantType, "", "EnchantType", "Game")
{
    // These names and numbers repeat the enumerators in the header, so both lists have to change
    // together.
    b.Value("Power", 0).Value("Life", 1).Value("Iron", 2).Value("Magic", 3);
}

namespace Game {

TRANSIL_DEFINE_CLASS(Filter, "", "Filter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(RegisterEffect);
    TRANSIL_METHOD(WeHaveEffect);
    TRANSIL_METHOD(HasToken);
    TRANSIL_METHOD(WeHaveToken);
    TRANSIL_METHOD(ExtraDifficulty);
    TRANSIL_METHOD(MaxQuests);
    TRANSIL_METHOD(RollAttackDamage);
}

namespace {

using Transil::String;

}  // namespace

// Not cached: a test's engine (and its filter) may go while a cached pointer would stay.
Filter* Filter::instance = nullptr;

Filter* Filter::Get() { return FindOnce(instance); }

void Filter::Ctor()
{
    // The lookups dereference both sets without a null check, so they must exist before Init has
    // run.
    effects = Transil::New<NameSet>();
    tokens = Transil::New<NameSet>();
    // Neutral answers until Init: the board of a scene without a run (and the board's own tests) plays plain.
    swordTileChance = 1.0f;
    staffTileChance = 1.0f;
    keyTileChance = 1.0f;
    // Both multiplier rules start out allowed, but Init is stricter: afterwards the first needs
    // the token "Multipliers" and the second the artifact "VadadozoMultiplicator".
    allowMultiplierTiles = true;
    allowThreeTimesMulti = true;
    statefulResetAmount = 100;
    foodTastiness = 1.0f;
}

// The profile and the repository are found again when gone (a hub screen asks a filter that never ran Init).
ThePlayer* Filter::Player()
{
    if (!VexilEngine::Object::op_Implicit(player))
        player = ThePlayer::Get();
    // The result counts as a profile only when the object is alive and its data is present, so
    // callers test one pointer and then use the profile's methods freely.
    auto* profile = static_cast<ThePlayer*>(player);
    return VexilEngine::Object::op_Implicit(profile) && profile->data != nullptr ? profile : nullptr;
}

Repository* Filter::Repo()
{
    if (!VexilEngine::Object::op_Implicit(repo))
        repo = Repository::Get();
    return VexilEngine::Object::op_Implicit(repo) ? static_cast<Repository*>(repo) : nullptr;
}

// Unlike Player and Repo, this doesn't look for a replacement: once the dungeon found by Init is
// gone, the answer is null until Init runs again.
Dungeon* Filter::TheDungeon()
{
    return VexilEngine::Object::op_Implicit(theDungeon) ? static_cast<Dungeon*>(theDungeon) : nullptr;
}

// Builds everything anew, so it can run again whenever the profile, quests or dungeon change.
// Effects registered and tokens granted by hand since the last run are dropped with the old sets.
void Filter::Init()
{
    ++m_Inits;
    effects = Transil::New<NameSet>();
    tokens = Transil::New<NameSet>();
    repo = Repository::Get();
    player = ThePlayer::Get();
    theDungeon = Dungeon::GetCurrentDungeon();
    if (Dungeon* dungeon = TheDungeon(); dungeon != nullptr && dungeon->CurrentModifiers != nullptr) {
        for (int32_t i = 0; i < dungeon->CurrentModifiers->get_Count(); ++i) {
            DungeonModifierTemplate* modifier = dungeon->CurrentModifiers->get_Item(i);
            if (modifier == nullptr || modifier->ModifierName == nullptr)
                continue;
            Log("registering" + String::ToUtf8(modifier->ModifierName));
            // Setting the item, rather than adding it, lets the same modifier appear twice in the
            // dungeon's list without harm.
            effects->set_Item(modifier->ModifierName, true);
        }
    }
    // Of the completed quests only those with these two unlock texts grant a token here. Other
    // quests act through QuestComplete, by their index.
    if (Repository* r = Repo(); r != nullptr && r->AllQuests != nullptr) {
        for (Quest* quest : *r->AllQuests->get_Values()) {
            if (quest == nullptr || !quest->IsComplete || quest->UnlockInformation == nullptr)
                continue;
            const std::string unlock = String::ToUtf8(quest->UnlockInformation);
            if (unlock == "Ruby Lens")
                GrantToken(Key("Uberchests"));
            else if (unlock == "Idol")
                GrantToken(Key("Multipliers"));
        }
    }
    if (ThePlayer* p = Player(); p != nullptr) {
        Transil::List<String*>* sources[] = {p->SwordTokens, p->StaffTokens, p->ShieldTokens, p->GetSpellTokens()};
        // A null list is passed over by the loop condition, and GrantToken drops null or empty
        // names, so gear without tokens needs no special case.
        for (Transil::List<String*>* list : sources)
            for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
                GrantToken(list->get_Item(i));
        Repository* r = Repo();
        if (r != nullptr && r->MobTeamTemplates != nullptr) {
            for (MobTeamTemplate* team : *r->GetAllMobTeams()) {
                if (team == nullptr)
                    continue;
                // A place without a monster counts as recruited.
                bool whole = true;
                // Each recruited monster grants its own token even when the team is incomplete,
                // and one missing monster withholds SetToken. With places A, B, C and an empty
                // fourth, recruiting A and B gives two tokens, and adding C gives its token and
                // the set's. A team with four empty places stays whole and grants SetToken.
                for (int32_t place = 0; place < 4; ++place) {
                    String* mob = team->GetMobAt(place);
                    if (String::IsNullOrEmpty(mob))
                        continue;
                    if (p->HasRecruitedMob(mob))
                        GrantToken(team->GetTokenAt(place));
                    else
                        whole = false;
                }
                if (whole)
                    GrantToken(team->SetToken);
            }
        }
    }
    // Has to come last, since the fields are derived from the effects and tokens gathered above.
    RecomputeBoardAnswers();
}

void Filter::RegisterEffect(String* name)
{
    if (name == nullptr)
        return;
    effects->set_Item(name, true);
    // Some board fields depend on effects, such as hasNoItems and statefulResetAmount, so they
    // would go stale without this.
    RecomputeBoardAnswers();
}

// Adds to the set without recomputing, which lets Init grant many tokens and recompute once. A
// query that looks its token up when called sees the grant at once; a field such as foodTastiness
// changes at the next Init or RegisterEffect.
void Filter::GrantToken(String* name)
{
    if (!String::IsNullOrEmpty(name))
        tokens->set_Item(name, true);
}

// Presence of the key is what counts; the bool stored with it is not read. A null name answers
// false.
bool Filter::WeHaveEffect(String* name) { return name != nullptr && effects->ContainsKey(name); }

bool Filter::HasToken(String* name) { return name != nullptr && tokens->ContainsKey(name); }

bool Filter::Effect(const char* name) { return effects->ContainsKey(Key(name)); }

bool Filter::Token(const char* name) { return tokens->ContainsKey(Key(name)); }

// A potion is in force while at least one run is left on it. An entry of 0 counts as inactive, as
// does a missing profile.
bool Filter::PotionActive(const char* name)
{
    ThePlayer* p = Player();
    return p != nullptr && p->GetPotionTimeFor(Key(name)) >= 1;
}

// An index without a quest answers false, the same as a quest that isn't complete yet.
bool Filter::QuestComplete(int32_t index)
{
    Repository* r = Repo();
    Quest* quest = nullptr;
    return r != nullptr && r->AllQuests != nullptr && r->AllQuests->TryGetValue(index, quest) && quest != nullptr &&
           quest->IsComplete;
}

bool Filter::ArtifactBought(const char* name)
{
    ThePlayer* p = Player();
    return p != nullptr && p->HasBoughtArtifact(Key(name));
}

// Assigns every board field from scratch instead of adjusting the old value, so calling it
// repeatedly can't add a bonus twice. It also overwrites a field that a test has set by hand.
void Filter::RecomputeBoardAnswers()
{
    // The two potions add up: with both active the result is -30 + 40 = 10.
    extraDifficulty = 0;
    if (PotionActive("Potion of Sacrifice"))
        extraDifficulty -= 30;
    if (PotionActive("Braving Brew"))
        extraDifficulty += 40;
    const bool duelist = PotionActive("Duelist's Draught");
    const bool magician = PotionActive("Magician's Moxie");
    // Each potion takes from the other's tile what it adds to its own. "Duelist's Draught" alone
    // gives sword 1.1 and staff 0.9; with both potions each chance is 1.1 - 0.1 = 1.0.
    swordTileChance = (duelist ? 1.1f : 1.0f) - (magician ? 0.1f : 0.0f);
    staffTileChance = (magician ? 1.1f : 1.0f) - (duelist ? 0.1f : 0.0f);
    const bool keymaster = PotionActive("Keymaster's Imbir");
    keyTileChance = keymaster ? 1.15f : 1.0f;
    forceAllSpells = PotionActive("Davo's Bounty");
    allowMultiplierTiles = Token("Multipliers");
    allowThreeTimesMulti = ArtifactBought("VadadozoMultiplicator");
    allowInitialMatches = ArtifactBought("VadadozoPrewarmer");
    foodTastiness = 1.0f + (Token("MuckBeetleFood") ? 1.0f : 0.0f) + (Token("GeltowerFood") ? 1.0f : 0.0f);
    hasNoItems = Effect("No Items");
    // Starts at 100 and moves by whole steps: the tokens take off 1 each, "More Items" takes off 3
    // and the potion adds 2. The result lies between 95 (both tokens and "More Items") and 102
    // (the potion alone).
    statefulResetAmount = Token("RatterCrateChance") ? 99 : 100;
    if (Token("MummyCrateChance"))
        statefulResetAmount -= 1;
    if (keymaster)
        statefulResetAmount += 2;
    if (Effect("More Items"))
        statefulResetAmount -= 3;
    Repository* r = Repo();
    // The quest's index is itself read from the repository, so the null test must come before the
    // call even though QuestComplete makes its own.
    lootItemsInCrates = r != nullptr && QuestComplete(r->LuckyCoinQuestID);
    cratesHaveDust = r != nullptr && QuestComplete(r->LuckiestCoinUnlockQuestID);
    // Quest and artifact add up, so the value is 0, 1, 2 or 3.
    bonusPowerAndThought = (r != nullptr && QuestComplete(r->RingOfConcentrationUnlockQuestID) ? 1 : 0) +
                           (ArtifactBought("VadadozoAmuletOfFocus") ? 2 : 0);
}

// ---- chests, loot and currency ----

bool Filter::ChestsAreRich() { return Effect("Rich Chests"); }

// The two effects cancel out: with both in force the answer is 0, as with neither.
int32_t Filter::ChestExtraLocks()
{
    const bool hard = Effect("Hard Chests");
    const bool easy = Effect("Easy Chests");
    if (hard && !easy)
        return 1;
    return easy && !hard ? -1 : 0;
}

int32_t Filter::LockpickChance()
{
    return (Token("RobberLockpick") ? 3 : 0) + (Token("SapperLockpick") ? 3 : 0) + (Token("NinjaLockpick") ? 3 : 0) +
           (Token("OpenersLockpick") ? 8 : 0);
}

// Can be negative: the potion without any of the tokens gives -2, so callers must be ready for a
// count below zero. All three tokens without the potion give 3.
int32_t Filter::LootRerolls()
{
    return (Token("SpheerRarity") ? 1 : 0) + (Token("VampireItemRarity") ? 1 : 0) +
           (Token("AllThatGlittersRarity") ? 1 : 0) - (PotionActive("Keymaster's Imbir") ? 2 : 0);
}

namespace {

// Quality 120 is the neutral point, and each point away from it is worth 0.008: 170 gives +0.4 and
// 70 gives -0.4. Without a living dungeon the term is 0.
float QualityTerm(Dungeon* dungeon)
{
    if (!VexilEngine::Object::op_Implicit(dungeon))
        return 0.0f;
    return float(dungeon->CurrentQuality - 120) * 0.008f;
}

}  // namespace

float Filter::GoldAmountMod()
{
    // Returns before the quality term is added. Zeroing mod instead would still pay gold in a good
    // dungeon, 0.4 at quality 170.
    if (PotionActive("Potion of Sacrifice"))
        return 0.0f;
    float mod = Token("PharoahGold") ? 1.1f : 1.0f;
    if (Token("SkeletonKing"))
        mod += 0.1f;
    // The order matters: the potion multiplies the token bonuses but not the quality term. Both
    // tokens, the potion and quality 170 give 1.2 x 1.5 + 0.4 = 2.2.
    if (PotionActive("Braving Brew"))
        mod *= 1.5f;
    return mod + QualityTerm(TheDungeon());
}

float Filter::PowerAmountMod()
{
    float mod = PotionActive("Braving Brew") ? 1.5f : 1.0f;
    // The potion halves power but leaves the quality term whole, so at quality 170 the result is
    // 0.5 + 0.4 = 0.9.
    if (PotionActive("Potion of Sacrifice"))
        mod *= 0.5f;
    return mod + QualityTerm(TheDungeon());
}

float Filter::ThoughtAmountMod() { return PowerAmountMod(); }

bool Filter::BetterModifiers()
{
    Repository* r = Repo();
    return r != nullptr && QuestComplete(r->LuckierCoinUnlockQuestID);
}

int32_t Filter::MaxQuests()
{
    // The artifact is asked first and outranks the quest, so 3 doesn't depend on quest 1 being
    // complete.
    if (ArtifactBought("VadadozoScope"))
        return 3;
    return QuestComplete(1) ? 2 : 1;
}

// ---- monsters, lane and traps ----

namespace {

// Difficulty 100 is neutral and each point above or below it counts for 0.01, so 150 gives 1.5. A
// missing dungeon or template gives 1.
float DifficultyTerm(Dungeon* dungeon)
{
    if (!VexilEngine::Object::op_Implicit(dungeon) || dungeon->Template == nullptr)
        return 1.0f;
    return 1.0f + float(dungeon->GetMassagedDifficulty() - 100) * 0.01f;
}

}  // namespace

// The effects add fixed amounts to the difficulty term rather than scaling it: at difficulty 150
// "Tough Monsters" gives 1.5 + 0.4 = 1.9. Both effects together cancel out.
float Filter::MobStartHealthMod()
{
    float mod = DifficultyTerm(TheDungeon());
    VexilEngine::Debug::Log(String::Format("massaged output from 1 to {0}", mod));
    if (Effect("Tough Monsters"))
        mod += 0.4f;
    if (Effect("Fragile Monsters"))
        mod -= 0.4f;
    return mod;
}

float Filter::MobHitDamageMod()
{
    float mod = DifficultyTerm(TheDungeon());
    if (Effect("Power Monsters"))
        mod += 0.3f;
    if (Effect("Weak Monsters"))
        mod -= 0.3f;
    if (Effect("Bruisers"))
        mod += 0.7f;
    return mod;
}

// The profile's percentage comes off first, then the effects multiply. A reduction of 10 with
// "Fast Monsters" gives 0.9 x 1.3 = 1.17. "Bruisers" halves the speed here and adds 0.7 to the hit
// damage in MobHitDamageMod.
float Filter::EnemyAttackSpeed()
{
    ThePlayer* p = Player();
    float speed = 1.0f - float(p != nullptr ? p->EnemyAttackReducePercent : 0) / 100.0f;
    if (Effect("Fast Monsters"))
        speed *= 1.3f;
    if (Effect("Bruisers"))
        speed *= 0.5f;
    return speed;
}

bool Filter::IncreasedSpawnRate() { return Effect("More Monsters") || Effect("More Chests"); }

bool Filter::HaveMoreMonsters() { return Effect("More Monsters"); }

bool Filter::HaveMoreChests() { return Effect("More Chests"); }

bool Filter::HaveWanderingMonsters() { return Effect("Wanderers"); }

bool Filter::HasMonstersEnchantedWith(EnchantType enchantType)
{
    switch (enchantType) {
    case EnchantType::Power:
        return Effect("Power Enchanted");
    case EnchantType::Life:
        return Effect("Life Enchanted");
    case EnchantType::Iron:
        return Effect("Iron Enchanted");
    case EnchantType::Magic:
        return Effect("Magic Enchanted");
    }
    // Reached for a value that has no case above, so a new enumerator raises here until it gets
    // its own case.
    Transil::ThrowArgumentOutOfRange("enchantType");
}

// "Short" alone gives 0.5, "Long" alone 1.5, and both together come back to 1.0.
float Filter::DistanceToNextSegmentMod()
{
    float mod = Effect("Long") ? 1.5f : 1.0f;
    if (Effect("Short"))
        mod -= 0.5f;
    return mod;
}

int32_t Filter::ModifierPhase()
{
    // Asks for the current dungeon directly instead of using the one held since Init, so it also
    // answers on a filter that never ran Init.
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    const bool late = VexilEngine::Object::op_Implicit(dungeon) && dungeon->Template != nullptr &&
                      dungeon->Template->DungeonIndex >= 4;
    return late ? 2 : 1;
}

bool Filter::HasMoreTraps() { return Effect("More Traps"); }

// The tokens lengthen the time to at most 1.35. "Fast Traps" then takes off a flat 0.7, which
// leaves 0.3 without tokens and 0.65 with all three.
float Filter::TrapTimeMod()
{
    float mod = Token("SwarmTrapTime") ? 1.1f : 1.0f;
    if (Token("SlimethrowerTrapTime"))
        mod += 0.1f;
    if (Token("ReaperTrapTime"))
        mod += 0.15f;
    if (Effect("Fast Traps"))
        mod -= 0.7f;
    return mod;
}

float Filter::TrapPowerMod()
{
    float mod = Token("ShieldTrapTime") ? 0.7f : 1.0f;
    if (Effect("Powerful Traps"))
        mod += 0.5f;
    return mod;
}

// ---- the party's weapons and shields ----

int32_t Filter::RollAttackDamage(Attack* attack)
{
    Transil::CheckNull(attack);
    ThePlayer* p = Player();
    // Stays 0 for an attack that is neither a sword nor a staff tile, or when there is no profile,
    // and the damage is then 0 whatever the factor.
    int32_t roll = 0;
    float factor = 1.0f;
    if (attack->AttackType == AttackSource::SwordTile) {
        // The upper bound is excluded, so with 10 and 11 the roll is 10.
        if (p != nullptr)
            roll = VexilEngine::Random::Range(p->SwordMinDamage, p->SwordMaxDamage);
        factor = Token("FlamethrowerSwordDamage") ? 1.04f : 1.0f;
        if (Token("CatapultSwordDamage"))
            factor += 0.05f;
        if (Token("DemonSwordDamage"))
            factor += 0.04f;
        if (Effect("Martial"))
            factor += 0.3f;
        if (Effect("Wizardly"))
            factor -= 0.3f;
    } else if (attack->AttackType == AttackSource::StaffTile) {
        if (p != nullptr)
            roll = VexilEngine::Random::Range(p->StaffMinDamage, p->StaffMaxDamage);
        if (Token("OrcStaffDamage"))
            factor += 0.04f;
        if (Token("GoblinCannonCrewStaffDamage"))
            factor += 0.04f;
        if (Token("MageStaffDamage"))
            factor += 0.06f;
        if (Effect("Martial"))
            factor -= 0.3f;
        if (Effect("Wizardly"))
            factor += 0.3f;
    }
    // These two bonuses apply to sword and staff alike and are added to the factor, not multiplied
    // into it.
    if (Token("TreantDamage"))
        factor += 0.05f;
    if (Token("DoomEngineDamage"))
        factor += 0.05f;
    // Match length adds steps to the multiplier instead of scaling it: four tiles add one, five or
    // more add two. Five tiles with a multiplier of 2 make 4 steps.
    int32_t steps = attack->TileMultiplier;
    if (attack->length > 3)
        ++steps;
    if (attack->length > 4)
        ++steps;
    // The fraction is cut once, at the end. A roll of 10 over 4 steps at factor 1.3 gives 52, but
    // 10 over one step at 1.04 gives 10.4 and so 10: a small bonus shows only on larger hits.
    return int32_t(factor * float(roll * steps));
}

// The two tokens here also count for the staff in StaffCriticalChance, so a change to their
// amounts touches both methods.
float Filter::SwordCriticalChance()
{
    ThePlayer* p = Player();
    float chance = p != nullptr ? p->SwordCritChance : 0.0f;
    if (Token("FallenWarriorCritChance"))
        chance += 1.0f;
    if (Token("BonesaurCritical"))
        chance += 1.5f;
    return chance;
}

float Filter::StaffCriticalChance()
{
    ThePlayer* p = Player();
    float chance = p != nullptr ? p->StaffCritChance : 0.0f;
    if (Token("FallenWarriorCritChance"))
        chance += 1.0f;
    if (Token("BonesaurCritical"))
        chance += 1.5f;
    return chance;
}

int32_t Filter::MaxShields()
{
    ThePlayer* p = Player();
    const int32_t most = p != nullptr ? p->ShieldMaxAmount : 0;
    // The extra tenth is truncated: 15 shields become 16, and a maximum below 10 gains nothing.
    return Token("UnstoppableShield") ? int32_t(float(most) * 1.1f) : most;
}

int32_t Filter::ShieldsPerMatch()
{
    ThePlayer* p = Player();
    return p != nullptr ? p->ShieldsPerMatch : 0;
}

VexilEngine::Color Filter::ShieldColor()
{
    // The first token found decides, so the order of the tests ranks the colours: purple, blue,
    // yellow, green, and white without a token.
    if (Token("ShieldPurple"))
        return {0.88f, 0.36f, 1.0f, 1.0f};
    if (Token("ShieldBlue"))
        return {0.1f, 0.92f, 1.0f, 1.0f};
    if (Token("ShieldYellow"))
        return {0.95f, 1.0f, 0.35f, 1.0f};
    if (Token("ShieldGreen"))
        return {0.6f, 1.0f, 0.6f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

// A factor on the damage taken, so lower is better. The reductions are summed, not compounded: all
// four tokens give 0.9, and a profile reduction of 10 percent brings that to 0.8.
float Filter::GetPlayerDamageReductionMod()
{
    float mod = Token("GiantDamageResist") ? 0.98f : 1.0f;
    if (Token("GolemDamageResist"))
        mod -= 0.02f;
    if (Token("JewelGolemDamageResist"))
        mod -= 0.02f;
    if (Token("TheFixersDamageResist"))
        mod -= 0.04f;
    ThePlayer* p = Player();
    return mod - float(p != nullptr ? p->DamageReducePercent : 0) / 100.0f;
}

bool Filter::WeAreVulnerable() { return Effect("Vulnerability"); }

// Tokens lower this number: 100 without any, 95 with one of them and 90 with both.
int32_t Filter::DeflectChance() { return (Token("ShieldDeflection") ? 95 : 100) - (Token("ImmovableDeflect") ? 5 : 0); }

int32_t Filter::LightfootChance()
{
    return (Token("ShieldLightfoot") ? 90 : 100) - (Token("AkanameLightfoot") ? 5 : 0);
}

float Filter::DoruzaroreFillMod() { return Token("ShieldDoruzarore") ? 1.1f : 1.0f; }

float Filter::ComponentProgress() { return Token("SwordMomentum") ? 0.077f : 0.075f; }

bool Filter::WeAreLucky() { return Token("TeamManaLucky"); }

// ---- the board ----

bool Filter::HasBlinkDust() { return ArtifactBought("VadadozoBlinkDust"); }

bool Filter::HasSling()
{
    Repository* r = Repo();
    return r != nullptr && QuestComplete(r->SlingUnlockQuestID);
}

// ---- spells ----

float Filter::FoodEffectBonus() { return Token("WhiteDragonFood") ? 1.4f : 1.0f; }

float Filter::ArrowDamageBonus()
{
    float bonus = Token("AspArrowDamage") ? 1.25f : 1.0f;
    if (Token("BushidoArrowDamage"))
        bonus += 0.25f;
    if (Token("UndeadBuddiesArrowDamage"))
        bonus += 0.5f;
    if (Token("RankAndFileArrowDamage"))
        bonus += 0.5f;
    return bonus;
}

// All bonuses add up, to 3.1 with every one of them. "Power Magic" counts here and again as a
// factor in GlobalMagicMod.
float Filter::SpellDamageBonus()
{
    float bonus = Token("ImpSpellDamage") ? 1.2f : 1.0f;
    if (Token("WitchSpellDamage"))
        bonus += 0.2f;
    if (Token("TrollSpellDamage"))
        bonus += 0.2f;
    if (Token("LittleDudesSpellDamage"))
        bonus += 0.5f;
    if (Token("TeamAncientSpellDamage"))
        bonus += 0.5f;
    if (Effect("Power Magic"))
        bonus += 0.5f;
    return bonus;
}

// The two effects multiply, so both together give 0.5 x 1.5 = 0.75 and don't cancel out.
float Filter::GlobalMagicMod()
{
    float mod = Effect("Antimagic") ? 0.5f : 1.0f;
    if (Effect("Power Magic"))
        mod *= 1.5f;
    return mod;
}

// The three tokens raise the base of 15 to 85. "Frozen" scales that by 1.5 and drops the fraction,
// 127.5 becoming 127. Under "Firestorm" the damage is 0, and "Frozen" can't bring it back.
float Filter::FireballDamage()
{
    float damage = 15.0f;
    if (Token("FireballBurning"))
        damage += 10.0f;
    if (Token("FireballDamage"))
        damage += 40.0f;
    if (Token("FireballPenetrate"))
        damage += 20.0f;
    if (Effect("Firestorm"))
        damage = 0.0f;
    if (Effect("Frozen"))
        damage = float(int32_t(damage * 1.5f));
    return damage;
}

bool Filter::FireballShouldPenetrate() { return Token("FireballPenetrate"); }

bool Filter::FireballShouldBurn() { return Token("FireballBurning"); }

float Filter::ShockTime() { return Token("ShockTime") ? 10.0f : 6.0f; }

bool Filter::ShockWholeScreen() { return Token("ShockAOE"); }

bool Filter::ShockBonusCrit() { return Token("ShockCrit"); }

bool Filter::ShellDoesReflect() { return Token("ShellReflect"); }

bool Filter::ShellDoesBurn() { return Token("ShellBurning"); }

bool Filter::ShellDoesShock() { return Token("ShellReshock"); }

// The tokens count independently for 6 each, so either one alone gives 6, both give 12 and neither
// gives 0.
float Filter::BlizzardTime()
{
    Log("Investigting freeze...");
    float time = 0.0f;
    if (Token("FreezeBlizzard")) {
        Log("We have FreezeBlizzard");
        time = 6.0f;
    }
    if (Token("FreezeBlizzardTime")) {
        Log("We have FreezeBlizzardTime");
        time += 6.0f;
    }
    VexilEngine::Debug::Log(String::Format("returning{0}", time));
    return time;
}

bool Filter::FreezeShouldPermaslow() { return Token("FreezePermaslow"); }

float Filter::FreezeTimeMod()
{
    // Tested before "Frozen", so with both effects in force "Firestorm" wins.
    if (Effect("Firestorm"))
        return 1.5f;
    return Effect("Frozen") ? 0.01f : 1.0f;
}

bool Filter::AllowBurnDOT() { return !Effect("Firestorm"); }

}  // namespace Game
