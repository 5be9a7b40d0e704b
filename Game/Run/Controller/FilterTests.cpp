/*
 * Checks the filter's rules against a loaded repository and a real profile in a test engine. The
 * fixture makes the filter but leaves Init to the tests, since Init is what reads the state they
 * prepare: potions, recruits, quests and the dungeon. Effects and tokens added after Init go
 * straight into the filter, and the next Init wipes them, which is how the table tests keep their
 * cases apart.
 */
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FilterTestsFile {

namespace {

using Game::Filter;
using GameDataTest::S;

class FilterTest : public GameDataTest::GameDataEngineTest {
protected:
    void SetUp() override
    {
        GameDataEngineTest::SetUp();
        // A fatal failure in the base set-up ends that function but not this one, so it has to be
        // checked before the engine and its data are used.
        if (HasFatalFailure())
            return;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        m_Filter = Transil::New<VexilEngine::GameObject>(S("Filter"))->AddComponent<Filter>();
    }

    // The current dungeon: quality and the named modifiers in force.
    Game::Dungeon* MakeDungeon(int32_t quality, const std::vector<const char*>& modifiers = {})
    {
        auto* dungeon = Transil::New<VexilEngine::GameObject>(S("Dungeon"))->AddComponent<Game::Dungeon>();
        dungeon->CurrentQuality = quality;
        dungeon->CurrentModifiers = Game::ModifierList::New();
        for (const char* name : modifiers) {
            auto* modifier = Transil::New<Game::DungeonModifierTemplate>();
            modifier->ModifierName = S(name);
            dungeon->CurrentModifiers->Add(modifier);
        }
        // Called once the dungeon is complete and before the test runs Init, which asks for the
        // current dungeon and copies its modifier names.
        Game::Dungeon::ClearCache();
        return dungeon;
    }
    // Writes the runs left straight into the profile. Queries that ask for the potion when called
    // see it at once; the board's fields need another Init.
    void Potion(const char* name, int32_t runs) { m_Player->data->PotionTimes->set_Item(S(name), runs); }
    void Effects(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            m_Filter->RegisterEffect(S(name));
    }
    // GrantToken doesn't recompute the board's fields, so this suits queries that look their token
    // up when called, such as LootRerolls or DeflectChance.
    void Tokens(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            m_Filter->GrantToken(S(name));
    }

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    Filter* m_Filter = nullptr;
};

TEST_F(FilterTest, CurrencyFactorsFollowQualityAndPotions)
{
    struct Case {
        const char* what;
        int32_t quality;
        const char* potion;
        float gold, power;
    };
    // Quality 170 adds (170 - 120) x 0.008 = 0.4. Power under the sacrifice is therefore 0.5 + 0.4
    // = 0.9, while gold stays at 0 because it returns before the quality is added.
    const Case kCases[] = {
        {"plain", 120, nullptr, 1.0f, 1.0f},
        {"quality 170", 170, nullptr, 1.4f, 1.4f},
        {"sacrifice zeroes gold, halves power", 120, "Potion of Sacrifice", 0.0f, 0.5f},
        {"sacrifice at 170", 170, "Potion of Sacrifice", 0.0f, 0.9f},
        {"braving", 120, "Braving Brew", 1.5f, 1.5f},
        {"a potion with no runs left", 120, "Braving Brew", 1.0f, 1.0f},
    };
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.what);
        // The profile outlives each case, so without this the potion of the previous row would
        // still be active.
        m_Player->data->PotionTimes->Clear();
        // The last row is the one that gets 0 runs, picked by its position, so new rows must go in
        // before it.
        if (c.potion != nullptr)
            Potion(c.potion, i == std::size(kCases) - 1 ? 0 : 2);
        MakeDungeon(c.quality);
        m_Filter->Init();
        EXPECT_FLOAT_EQ(m_Filter->GoldAmountMod(), c.gold);
        EXPECT_FLOAT_EQ(m_Filter->PowerAmountMod(), c.power);
        EXPECT_FLOAT_EQ(m_Filter->ThoughtAmountMod(), c.power);
    }
}

TEST_F(FilterTest, ChestLocksAndRerolls)
{
    struct Case {
        std::vector<const char*> effects;
        int32_t locks;
    };
    const Case kCases[] = {{{}, 0}, {{"Hard Chests"}, 1}, {{"Easy Chests"}, -1}, {{"Hard Chests", "Easy Chests"}, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.effects.size());
        MakeDungeon(120);
        // Empties the effects of the previous case; otherwise "Hard Chests" would still be there
        // when "Easy Chests" is tried alone.
        m_Filter->Init();
        Effects(c.effects);
        EXPECT_EQ(m_Filter->ChestExtraLocks(), c.locks);
    }
    Potion("Keymaster's Imbir", 1);
    // Needed for the crate reset below, a stored field that takes the potion into account only
    // when recomputed. It also clears the chest effects left by the loop.
    m_Filter->Init();
    EXPECT_EQ(m_Filter->LootRerolls(), -2);
    Tokens({"SpheerRarity", "VampireItemRarity"});
    // The two tokens give +1 each and make up for the potion's -2.
    EXPECT_EQ(m_Filter->LootRerolls(), 0);
    // The crate reset: +2 for the potion, -3 for "More Items", and the board reads the change at once.
    EXPECT_EQ(m_Filter->StatefulResetAmount(), 102);
    Effects({"More Items", "No Items"});
    EXPECT_EQ(m_Filter->StatefulResetAmount(), 99);
    EXPECT_TRUE(m_Filter->HasNoItems());
}

TEST_F(FilterTest, FirestormZeroesTheFireballWhateverTheTokens)
{
    MakeDungeon(120);
    m_Filter->Init();
    Tokens({"FireballBurning", "FireballDamage", "FireballPenetrate"});
    // The base of 15 plus 10, 40 and 20 for the three tokens.
    EXPECT_FLOAT_EQ(m_Filter->FireballDamage(), 85.0f);
    EXPECT_TRUE(m_Filter->AllowBurnDOT());
    Effects({"Frozen"});
    EXPECT_FLOAT_EQ(m_Filter->FireballDamage(), 127.0f);  // 85 x 1.5, truncated
    EXPECT_FLOAT_EQ(m_Filter->FreezeTimeMod(), 0.01f);
    // "Frozen" is still in force here, so these checks also show that "Firestorm" takes
    // precedence: the freeze time is 1.5, not 0.01.
    Effects({"Firestorm"});
    EXPECT_FLOAT_EQ(m_Filter->FireballDamage(), 0.0f);
    EXPECT_FALSE(m_Filter->AllowBurnDOT());
    EXPECT_FLOAT_EQ(m_Filter->FreezeTimeMod(), 1.5f);
}

TEST_F(FilterTest, InitGrantsModifiersQuestTokensGearAndWholeTeams)
{
    // A team whose fourth place is empty: three recruits complete it.
    auto* team = Transil::New<Game::MobTeamTemplate>();
    team->TeamName = S("Trio");
    team->FirstMob = S("A");
    team->FirstToken = S("TokA");
    team->SecondMob = S("B");
    team->SecondToken = S("TokB");
    team->ThirdMob = S("C");
    team->ThirdToken = S("TokC");
    team->FourthMob = S("");
    // The empty place is given a token on purpose: it counts towards the whole team, yet its own
    // token must not be granted.
    team->FourthToken = S("TokD");
    team->SetToken = S("TrioSet");
    m_Repository->MobTeamTemplates->set_Item(team->TeamName, team);
    // Two of the three monsters are recruited at first, so the first Init grants their tokens and
    // withholds the set's.
    m_Player->data->recruitedMobs->set_Item(S("A"), true);
    m_Player->data->recruitedMobs->set_Item(S("B"), true);
    // A new list keeps the result independent of the gear the profile came with.
    m_Player->SwordTokens = Transil::List<Transil::String*>::New();
    m_Player->SwordTokens->Add(S("SwordMomentum"));
    MakeDungeon(120, {"Tough Monsters", "Vulnerability"});

    m_Filter->Init();
    EXPECT_TRUE(m_Filter->HasToken(S("TokA")));
    EXPECT_FALSE(m_Filter->HasToken(S("TokC")));
    EXPECT_FALSE(m_Filter->HasToken(S("TrioSet")));
    EXPECT_TRUE(m_Filter->WeHaveEffect(S("Tough Monsters")));
    EXPECT_TRUE(m_Filter->WeAreVulnerable());
    EXPECT_FALSE(m_Filter->WeHaveEffect(S("tough monsters")));  // exact names
    EXPECT_FLOAT_EQ(m_Filter->ComponentProgress(), 0.077f);

    m_Player->data->recruitedMobs->set_Item(S("C"), true);
    // Recruiting changes the profile alone; the filter learns of it when Init walks the teams
    // again.
    m_Filter->Init();
    EXPECT_TRUE(m_Filter->HasToken(S("TrioSet")));
    EXPECT_FALSE(m_Filter->HasToken(S("TokD")));

    // A completed quest unlocking the "Idol" grants multiplier tiles.
    for (Game::Quest* quest : *m_Repository->AllQuests->get_Values())
        if (quest->UnlockInformation != nullptr && Transil::String::ToUtf8(quest->UnlockInformation) == "Idol")
            quest->IsComplete = true;
    m_Filter->Init();
    EXPECT_TRUE(m_Filter->AllowMultiplierTiles());
}

TEST_F(FilterTest, TileChancesFromPotions)
{
    struct Case {
        std::vector<const char*> potions;
        float sword, staff, key;
    };
    // In the third row the two potions cancel out, 1.1 - 0.1 on both sides, which a rule that
    // merely added bonuses would fail.
    const Case kCases[] = {
        {{}, 1.0f, 1.0f, 1.0f},
        {{"Duelist's Draught"}, 1.1f, 0.9f, 1.0f},
        {{"Duelist's Draught", "Magician's Moxie"}, 1.0f, 1.0f, 1.0f},
        {{"Keymaster's Imbir"}, 1.0f, 1.0f, 1.15f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.potions.size());
        m_Player->data->PotionTimes->Clear();
        for (const char* potion : c.potions)
            Potion(potion, 3);
        // The chances are stored fields, so the new potions show only after this.
        m_Filter->Init();
        EXPECT_FLOAT_EQ(m_Filter->SwordTileChance(), c.sword);
        EXPECT_FLOAT_EQ(m_Filter->StaffTileChance(), c.staff);
        EXPECT_FLOAT_EQ(m_Filter->KeyTileChance(), c.key);
    }
}

TEST_F(FilterTest, AttackDamageCountsStepsAndFactors)
{
    // One possible roll each (the upper bound is excluded).
    m_Player->SwordMinDamage = 10;
    m_Player->SwordMaxDamage = 11;
    m_Player->StaffMinDamage = 20;
    m_Player->StaffMaxDamage = 21;
    MakeDungeon(120);
    m_Filter->Init();
    struct Case {
        Game::AttackSource source;
        int32_t length, multipliers;
        const char* effect;
        int32_t damage;
    };
    // Damage is roll x steps x factor. Under "Martial" the sword gives 10 x 4 x 1.3 = 52 and the
    // staff 20 x 1 x 0.7 = 14. The fireball has no roll of its own here, so its length and
    // multiplier don't matter and the result is 0.
    const Case kCases[] = {
        {Game::AttackSource::SwordTile, 3, 1, nullptr, 10},   {Game::AttackSource::SwordTile, 4, 1, nullptr, 20},
        {Game::AttackSource::SwordTile, 5, 2, nullptr, 40},  // 2 + 1 + 1 steps
        {Game::AttackSource::SwordTile, 5, 2, "Martial", 52}, {Game::AttackSource::StaffTile, 3, 1, "Martial", 14},
        {Game::AttackSource::Fireball, 5, 3, nullptr, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(int(c.source)) + " " + std::to_string(c.length));
        // Drops the "Martial" of the previous case, so rows may stand in any order.
        m_Filter->Init();
        if (c.effect != nullptr)
            m_Filter->RegisterEffect(S(c.effect));
        auto* attack = Transil::New<Game::Attack>(c.source);
        attack->length = c.length;
        attack->TileMultiplier = c.multipliers;
        EXPECT_EQ(m_Filter->RollAttackDamage(attack), c.damage);
    }
}

TEST_F(FilterTest, ThresholdsAndEnchantments)
{
    // This test makes no dungeon of its own: the answers below rest on tokens and effects alone.
    m_Filter->Init();
    EXPECT_EQ(m_Filter->DeflectChance(), 100);
    EXPECT_EQ(m_Filter->LightfootChance(), 100);
    Tokens({"ShieldDeflection", "ImmovableDeflect", "ShieldLightfoot", "AkanameLightfoot"});
    // Both tokens of each pair count: 95 - 5 = 90 and 90 - 5 = 85.
    EXPECT_EQ(m_Filter->DeflectChance(), 90);
    EXPECT_EQ(m_Filter->LightfootChance(), 85);
    Effects({"Iron Enchanted"});
    EXPECT_TRUE(m_Filter->HasMonstersEnchantedWith(Game::EnchantType::Iron));
    EXPECT_FALSE(m_Filter->HasMonstersEnchantedWith(Game::EnchantType::Magic));
    // The value 7 matches no enumerator, so it passes through the switch to the raise, and the
    // test checks the parameter's name in it.
    EXPECT_EQ(GameTest::ParamOfRaise([&] { m_Filter->HasMonstersEnchantedWith(static_cast<Game::EnchantType>(7)); }),
              "enchantType");
}

}  // namespace

}  // namespace FilterTestsFile
