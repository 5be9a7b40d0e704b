// The gear compiled from owned upgrades: the fresh values, boosts summed in content order with their tokens, the
// range that never inverts, the crit rounded to two decimals, and visual levels that never drop, even when
// another profile is loaded.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

using Game::ThePlayer;
using GameDataTest::S;

namespace {

// Fixture for the gear tests: it starts from a loaded repository and swaps its weapon, staff and
// shield upgrades for empty maps, so a test's results come only from the upgrades it adds. A test
// puts templates in the maps, marks names as owned in the player's data, then calls a Compile
// method and reads the player's fields.
class GearTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is checked here
        // before the repository is dereferenced.
        if (HasFatalFailure())
            return;
        m_Repository = LoadedRepository();
        m_Player = ThePlayer::Get();
        // Swapping the maps compiles nothing, so the player's fields keep their earlier values
        // until a test calls a Compile method. The spell map is left alone, and the spell test
        // replaces it itself.
        m_Repository->WeaponUpgradeTemplates = Game::WeaponTemplateMap::New();
        m_Repository->StaffUpgradeTemplates = Game::StaffTemplateMap::New();
        m_Repository->ShieldUpgradeTemplates = Game::ShieldTemplateMap::New();
    }
    // Adds a weapon upgrade to the map but does not make it owned. A majorIndex above 0 makes the
    // upgrade major with that visual level; 0 leaves it minor.
    Game::WeaponTemplate* Weapon(const char* name, int32_t minBoost, int32_t maxBoost, float crit,
                                 const char* token = "", int32_t majorIndex = 0)
    {
        auto* upgrade = Transil::New<Game::WeaponTemplate>();
        upgrade->FriendlyName = S(name);
        upgrade->MinBoost = minBoost;
        upgrade->MaxBoost = maxBoost;
        upgrade->CritBoost = crit;
        upgrade->SetsToken = S(token);
        upgrade->IsMajor = majorIndex > 0;
        upgrade->Index = majorIndex;
        m_Repository->WeaponUpgradeTemplates->set_Item(upgrade->FriendlyName, upgrade);
        return upgrade;
    }
    // A naming upgrade: its word, its place ("Prefix" or another) and, for a major one, its group.
    template <class T>
    T* Named(const char* name, const char* word, const char* position, bool major = false, int32_t group = 0)
    {
        auto* upgrade = Transil::New<T>();
        upgrade->FriendlyName = S(name);
        upgrade->EffectName = S(word);
        upgrade->EffectPosition = S(position);
        upgrade->SetsToken = S("");
        upgrade->IsMajor = major;
        upgrade->Group = group;
        return upgrade;
    }
    // Sets the flag in the player's data and does not recompile, so the gear fields change only at
    // the next Compile call. CompileSpell and GetSpellTokens work from the flags on each call and
    // see it at once.
    void Own(const char* name) { m_Player->data->tileUpgrades->set_Item(S(name), true); }
    // Copies the tokens to plain strings, in list order, so they can be compared with a vector. A
    // null token must not be in the list, as each one is dereferenced.
    static std::vector<std::string> Tokens(Transil::List<Transil::String*>* tokens)
    {
        std::vector<std::string> texts;
        for (Transil::String* token : *tokens)
            texts.push_back(token->ToUtf8());
        return texts;
    }

    Game::Repository* m_Repository = nullptr;
    ThePlayer* m_Player = nullptr;
};

TEST_F(GearTest, AFreshProfileCompilesToTheBaseGear)
{
    // As the repository's start left it, with the game's own upgrade lists and nothing owned.
    ThePlayer* player = m_Player;
    EXPECT_EQ(player->SwordMinDamage, 4);
    EXPECT_EQ(player->SwordMaxDamage, 6);
    EXPECT_EQ(player->StaffMinDamage, 4);
    EXPECT_EQ(player->StaffMaxDamage, 7);
    // Exact comparison works because the crit is rounded in double precision and then narrowed,
    // which gives the same float as the literal.
    EXPECT_EQ(player->SwordCritChance, 0.3f);
    EXPECT_EQ(player->StaffCritChance, 0.3f);
    EXPECT_EQ(player->ShieldMaxAmount, 11);
    EXPECT_EQ(player->ShieldsPerMatch, 5);
    EXPECT_EQ(player->EnemyAttackReducePercent, 0);
    EXPECT_EQ(player->DamageReducePercent, 0);
    EXPECT_TRUE(Tokens(player->SwordTokens).empty());
    EXPECT_TRUE(Tokens(player->StaffTokens).empty());
    EXPECT_TRUE(Tokens(player->ShieldTokens).empty());
    // The trailing space is expected: the name is always base, space, suffix text, and the suffix
    // text is empty here.
    EXPECT_EQ(player->SwordName->ToUtf8(), "Sword ");
    EXPECT_EQ(player->StaffName->ToUtf8(), "Staff ");
    EXPECT_EQ(player->ShieldName->ToUtf8(), "Pine Shield ");
    // Level 0 is reported as an empty string, not as "0".
    EXPECT_EQ(player->GetVisualLevelFor(Game::TileType::Sword)->ToUtf8(), "");
}

TEST_F(GearTest, OwnedBoostsAddUpWithTheirTokensAndTheCritRounds)
{
    Weapon("A", 1, 2, 0.05f, "Edge");
    Weapon("B", 0, 0, 0.05f, "Blurgh");
    // Placed between owned upgrades to show that iteration skips it and goes on to "C".
    Weapon("NotOwned", 9, 9, 0.5f, "Never");
    Weapon("C", 2, 1, 0.05f, "Edge");
    Weapon("D", 0, 0, 0.0f, "");
    for (const char* name : {"A", "B", "C", "D"})
        Own(name);
    m_Player->CompileSword();
    // Minimum 4 + 1 + 0 + 2 = 7 and maximum 6 + 2 + 0 + 1 = 9.
    EXPECT_EQ(m_Player->SwordMinDamage, 7);
    EXPECT_EQ(m_Player->SwordMaxDamage, 9);
    EXPECT_EQ(m_Player->SwordCritChance, 0.45f);  // 0.3 + 3 x 0.05 in single precision, rounded
    // "Edge" appears twice because duplicates are kept, while the "Blurgh" of "B" and the empty
    // token of "D" are dropped.
    EXPECT_EQ(Tokens(m_Player->SwordTokens), (std::vector<std::string>{"Edge", "Edge"}));
    // Compiling again gives the same.
    m_Player->CompileSword();
    EXPECT_EQ(m_Player->SwordMaxDamage, 9);
    EXPECT_EQ(Tokens(m_Player->SwordTokens).size(), 2u);

    // Two decimals: 0.312 -> 0.31, 0.296 -> 0.3.
    for (auto [boost, expected] : {std::pair{0.012f, 0.31f}, std::pair{-0.004f, 0.3f}}) {
        // A new map leaves "A" as the sole upgrade. It is still owned from above, so no further
        // Own call is needed.
        m_Repository->WeaponUpgradeTemplates = Game::WeaponTemplateMap::New();
        Weapon("A", 0, 0, boost);
        m_Player->CompileSword();
        EXPECT_EQ(m_Player->SwordCritChance, expected) << boost;
    }
}

TEST_F(GearTest, TheRangeNeverInverts)
{
    // The sums are 4 + 3 = 7 and 6 - 4 = 2, so the maximum is lifted to the minimum.
    Weapon("Heavy", 3, -4, 0.0f);
    Own("Heavy");
    m_Player->CompileSword();
    EXPECT_EQ(m_Player->SwordMinDamage, 7);
    EXPECT_EQ(m_Player->SwordMaxDamage, 7);
}

TEST_F(GearTest, ShieldBoostsAddUp)
{
    for (int i = 0; i < 2; ++i) {
        auto* upgrade = Transil::New<Game::ShieldTemplate>();
        upgrade->FriendlyName = S(i == 0 ? "S1" : "S2");
        upgrade->MaxShieldBoost = 3;
        upgrade->PerBoost = 1;
        upgrade->EnemySpeedReduce = 5;
        upgrade->DamageReduction = 10;
        upgrade->SetsToken = S(i == 0 ? "Spiky" : "Blurgh");
        // Both upgrades carry Index 2 but only the second is major, so the visual level comes from
        // that one.
        upgrade->IsMajor = i == 1;
        upgrade->Index = 2;
        m_Repository->ShieldUpgradeTemplates->set_Item(upgrade->FriendlyName, upgrade);
        Own(i == 0 ? "S1" : "S2");
    }
    m_Player->CompileShield();
    // Two equal upgrades on the base values: 11 + 3 + 3 = 17 and 5 + 1 + 1 = 7. The two
    // percentages start at 0 and are plain sums.
    EXPECT_EQ(m_Player->ShieldMaxAmount, 17);
    EXPECT_EQ(m_Player->ShieldsPerMatch, 7);
    EXPECT_EQ(m_Player->EnemyAttackReducePercent, 10);
    EXPECT_EQ(m_Player->DamageReducePercent, 20);
    EXPECT_EQ(Tokens(m_Player->ShieldTokens), std::vector<std::string>{"Spiky"});
    EXPECT_EQ(m_Player->GetVisualLevelFor(Game::TileType::Shield)->ToUtf8(), "2");
}

TEST_F(GearTest, AVisualLevelNeverDrops)
{
    // The larger level comes first in content order, so taking the last owned major would give 1
    // and fail.
    Weapon("Major3", 0, 0, 0.0f, "", 3);
    Weapon("Major1", 0, 0, 0.0f, "", 1);
    Weapon("Minor", 0, 0, 0.0f, "", 0);
    Own("Major3");
    Own("Major1");
    m_Player->CompileSword();
    EXPECT_EQ(m_Player->SwordVisualLevel, 3);  // the larger, in any order
    // Another profile without the upgrades: the gear goes back, the level stays.
    m_Player->ReloadTo(Transil::New<Game::PlayerData>());
    EXPECT_EQ(m_Player->SwordMinDamage, 4);
    EXPECT_EQ(m_Player->SwordVisualLevel, 3);
    EXPECT_EQ(m_Player->GetVisualLevelFor(Game::TileType::Sword)->ToUtf8(), "3");
    for (Game::TileType type : {Game::TileType::None, Game::TileType::Key, Game::TileType::Crate, Game::TileType::Power,
                                Game::TileType::Thought, Game::TileType::Special, Game::TileType::Wild})
        EXPECT_EQ(m_Player->GetVisualLevelFor(type)->ToUtf8(), "") << int(type);
    // 123 matches no case of the switch and reaches the default branch, which raises with
    // "TileType" as the parameter name.
    EXPECT_EQ(GameTest::ParamOfRaise([&] { m_Player->GetVisualLevelFor(static_cast<Game::TileType>(123)); }),
              "TileType");
}

TEST_F(GearTest, NamesJoinPrefixesTheBaseAndSuffixes)
{
    // Adds a weapon naming upgrade without owning it, so "Unowned" can stay out of the name. The
    // shield helper further down also owns what it adds.
    auto weapon = [&](const char* name, const char* word, const char* position, bool major = false) {
        auto* upgrade = Named<Game::WeaponTemplate>(name, word, position, major);
        m_Repository->WeaponUpgradeTemplates->set_Item(upgrade->FriendlyName, upgrade);
    };
    weapon("P", "Sharp", "Prefix");
    weapon("F", "Fire", "Suffix");
    weapon("X", "Blurgh", "Prefix");
    weapon("I", "Ice", "Suffix");
    weapon("Unowned", "Never", "Suffix");
    for (const char* name : {"P", "F", "X", "I"})
        Own(name);
    m_Player->CompileSword();
    // "Sharp" goes in front, "Fire" and "Ice" are joined behind, and the "Blurgh" prefix leaves no
    // word and no extra space.
    EXPECT_EQ(m_Player->SwordName->ToUtf8(), "Sharp Sword of Fire and Ice");
    weapon("M1", "Sabre", "", true);
    // This later major has the placeholder word, so for a weapon the earlier "Sabre" stays as the
    // base.
    weapon("M2", "Blurgh", "", true);
    // An empty position counts as a suffix, as does anything other than "Prefix".
    weapon("C", "Cats", "");
    weapon("D", "Dogs", "");
    for (const char* name : {"M1", "M2", "C", "D"})
        Own(name);
    // Called directly, this returns the name without storing it in SwordName.
    EXPECT_EQ(m_Player->CompileItemNameFor(Game::TileType::Sword, S("Sword"))->ToUtf8(),
              "Sharp Sabre of Fire, Ice, Cats and Dogs");

    // The shield: the last owned material and shape, "Blurgh" falling back even after a named one.
    auto shield = [&](const char* name, const char* word, int32_t group, bool major = true) {
        auto* upgrade = Named<Game::ShieldTemplate>(name, word, "Suffix", major, group);
        m_Repository->ShieldUpgradeTemplates->set_Item(upgrade->FriendlyName, upgrade);
        Own(name);
    };
    shield("Oak", "Oak", 7);
    shield("Spikes", "Spikes", 3, false);
    // Group 7 supplies the material "Oak". No shape is owned, so "Shield" is used, and the base
    // name passed in plays no part.
    EXPECT_EQ(m_Player->CompileItemNameFor(Game::TileType::Shield, S("ignored"))->ToUtf8(), "Oak Shield of Spikes");
    shield("Tower", "Tower", 8);
    // The later group 7 entry replaces "Oak" with the placeholder, which turns into "Pine".
    shield("Iron", "Blurgh", 7);
    // A major upgrade outside groups 7 and 8 adds nothing to the name, neither as base nor as
    // suffix.
    shield("Other", "Gold", 5);
    m_Player->CompileShield();
    EXPECT_EQ(m_Player->ShieldName->ToUtf8(), "Pine Tower of Spikes");
}

TEST_F(GearTest, SpellsTakeTheHighestOwnedUpgradeAndTheirTokens)
{
    // With nothing owned each spell gets the last name of its row, which for "Freeze" differs from
    // the type itself.
    EXPECT_EQ(m_Player->CompileSpell(S("Fireball"))->ToUtf8(), "Fireball");
    EXPECT_EQ(m_Player->CompileSpell(S("Freeze"))->ToUtf8(), "Flash Freeze");
    Own("DavoFire1");
    EXPECT_EQ(m_Player->CompileSpell(S("Fireball"))->ToUtf8(), "Pyroball");
    // Upgrade 2 is not owned: the highest owned step decides, and gaps below it do not matter.
    Own("DavoFire3");
    EXPECT_EQ(m_Player->CompileSpell(S("Fireball"))->ToUtf8(), "Inferno");
    Own("DavoShell2");
    EXPECT_EQ(m_Player->CompileSpell(S("Shell"))->ToUtf8(), "Inflamer");
    // A type without a row in the spell table gives an empty string.
    EXPECT_EQ(m_Player->CompileSpell(S("Lightning"))->ToUtf8(), "");

    // The tokens of the owned spell upgrades in content order, "Blurgh" and empty ones kept.
    m_Repository->SpellUpgradeTemplates = Game::SpellTemplateMap::New();
    for (auto [name, token] : {std::pair{"DavoFire1", "Burn"}, std::pair{"DavoFreeze1", "Chill"},
                               std::pair{"DavoFire3", "Blurgh"}, std::pair{"DavoShell2", ""}}) {
        auto* spell = Named<Game::SpellTemplate>(name, "x", "");
        spell->SetsToken = S(token);
        m_Repository->SpellUpgradeTemplates->set_Item(spell->FriendlyName, spell);
    }
    // "Chill" is absent because DavoFreeze1 is not owned yet. Once it is, it takes its place by
    // content order, not by the order of owning.
    EXPECT_EQ(Tokens(m_Player->GetSpellTokens()), (std::vector<std::string>{"Burn", "Blurgh", ""}));
    Own("DavoFreeze1");
    EXPECT_EQ(Tokens(m_Player->GetSpellTokens()), (std::vector<std::string>{"Burn", "Chill", "Blurgh", ""}));
}

}  // namespace
