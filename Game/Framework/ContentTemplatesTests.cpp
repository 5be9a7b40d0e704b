// The templates' own behaviour: the team lookups by position and by name, the modifier's deep copy, and the
// upgrade templates' shop lines and ratings.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

using Game::Repository;
using GameDataTest::S;

namespace {

using ContentTemplatesTest = GameDataTest::GameDataEngineTest;

// Runs body and gives the description of the script exception it raised, or an empty string when
// it raised none. The callers search the result for a message, so a body that doesn't raise fails
// the test as a wrong message would.
std::string TemplatesRaised(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Transil::ScriptException& e) {
        return Transil::DescribeException(e.Get());
    }
    return "";
}

// Copies the lines into standard strings so that a whole list can be compared at once. A null line
// becomes "(null)", which keeps it apart from an empty one.
std::vector<std::string> TemplatesLines(Game::UpgradeLines* lines)
{
    std::vector<std::string> out;
    for (Transil::String* line : *lines)
        out.push_back(line != nullptr ? line->ToUtf8() : "(null)");
    return out;
}

// Covers duplicate names, empty slots and positions just outside the range, then the modifier's
// copy.
TEST_F(ContentTemplatesTest, TeamsAnswerByPositionAndByName)
{
    auto* team = Transil::New<Game::MobTeamTemplate>();
    team->FirstMob = S("Imp");
    team->FirstBonus = S("first");
    team->FirstToken = S("ImpSpellDamage");
    team->ThirdMob = S("Imp");
    team->ThirdBonus = S("third");
    // The second name is empty and the fourth stays unset, so the name list must drop both kinds
    // of blank and keep only positions 0 and 2.
    team->SecondMob = S("");
    std::vector<std::string> names;
    for (Transil::String* name : *team->GetMobNames())
        names.push_back(name->ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"Imp", "Imp"}));
    EXPECT_EQ(team->GetBonusFor(S("Imp"))->ToUtf8(), "first");  // the earlier position
    // Compares pointers, not text: the lookup by name must hand out the very string held in the
    // first slot.
    EXPECT_EQ(team->GetTokenFor(S("Imp")), team->GetTokenAt(0));
    EXPECT_NE(TemplatesRaised([&] { team->GetMobAt(4); }).find("No mob with index 4"), std::string::npos);
    EXPECT_NE(TemplatesRaised([&] { team->GetBonusAt(-1); }).find("No bonus with index -1"), std::string::npos);
    EXPECT_NE(TemplatesRaised([&] { team->GetTokenAt(9); }).find("No token with index 9"), std::string::npos);
    EXPECT_NE(TemplatesRaised([&] { team->GetTokenFor(S("Orc")); }).find("No mob called Orc"), std::string::npos);

    // Several fields of different types, one of them negative, must survive the trip through JSON,
    // and the copy must be a separate object.
    auto* modifier = Transil::New<Game::DungeonModifierTemplate>();
    modifier->ModifierName = S("Long");
    modifier->ModifierGroup = 7;
    modifier->Positivity = -1;
    modifier->DifficultyMod = 10;
    Game::DungeonModifierTemplate* copy = modifier->Clone();
    EXPECT_NE(copy, modifier);
    EXPECT_EQ(copy->ModifierName->ToUtf8(), "Long");
    EXPECT_EQ(copy->ModifierGroup, 7);
    EXPECT_EQ(copy->Positivity, -1);
    EXPECT_EQ(copy->DifficultyMod, 10);
}

// The number of plus signs in a line is the boost's rating, so these cases check both the text and
// the rating steps.
TEST_F(ContentTemplatesTest, UpgradeLinesRateEachBoost)
{
    auto* weapon = Transil::New<Game::WeaponTemplate>();
    weapon->MinBoost = 5;
    weapon->CritBoost = 0.3f;
    weapon->EffectText = S("Blurgh");
    // The effect text "Blurgh" adds no line of its own here. The critical boost of 0.3 shows two
    // pluses, the same rating the table below expects for it.
    EXPECT_EQ(TemplatesLines(weapon->GetUpgradeLines()),
              (std::vector<std::string>{"Minimum Damage<#00FF00>+++", "Critical Chance<#00FF00>++"}));
    weapon->EffectText = S("");
    EXPECT_EQ(weapon->GetUpgradeLines()->Count(), 3);  // an empty effect text is a line

    // Weapons and staffs are rated by separate functions whose steps differ: 0.7 is a 5 for a
    // weapon but a 4 for a staff.
    const struct {
        float crit;
        int32_t weapon;
        int32_t staff;
    } crits[] = {{0.3f, 2, 2}, {0.4f, 3, 3}, {0.7f, 5, 4}, {0.9f, 5, 5}, {0.2f, 1, 1}, {0.95f, 6, 6}};
    for (const auto& c : crits) {
        EXPECT_EQ(Game::WeaponTemplate::EvaulateCritBoost(c.crit), c.weapon) << c.crit;
        EXPECT_EQ(Game::StaffTemplate::EvaulateCritBoost(c.crit), c.staff) << c.crit;
    }
    // The damage steps differ between the two as well, at a boost of 6: 4 for a weapon, 3 for a
    // staff.
    const struct {
        int32_t boost;
        int32_t weapon;
        int32_t staff;
    } damage[] = {{7, 4, 4}, {9, 5, 5}, {6, 4, 3}, {1, 1, 1}, {10, 6, 6}};
    for (const auto& c : damage) {
        EXPECT_EQ(Game::WeaponTemplate::EvaulateDamageBoost(c.boost), c.weapon) << c.boost;
        EXPECT_EQ(Game::StaffTemplate::EvaluateDamageBoost(c.boost), c.staff) << c.boost;
    }
    auto* shield = Transil::New<Game::ShieldTemplate>();
    shield->MaxShieldBoost = 12;
    shield->EnemySpeedReduce = 5;
    EXPECT_EQ(TemplatesLines(shield->GetUpgradeLines()),
              (std::vector<std::string>{"Max Shield Power<#00FF00>++++++", "Enemy Speed Reduce<#00FF00>+++"}));
    auto* spell = Transil::New<Game::SpellTemplate>();
    spell->SecondDescriptionLine = S("");
    // An empty second description still counts as one line, so the list is not empty.
    EXPECT_EQ(TemplatesLines(spell->GetUpgradeLines()), std::vector<std::string>{""});

    // The base class raises from methods its derived templates answer; the digit at the end of the
    // message tells which method was reached.
    auto* bare = Transil::New<Game::TileUpgradeBase>();
    EXPECT_NE(TemplatesRaised([&] { bare->GetUpgradeLines(); }).find("oh dear. this definitley shouldnt happen1."),
              std::string::npos);
    EXPECT_NE(TemplatesRaised([&] { bare->ForcePlayerCompile(); }).find("shouldnt happen4."), std::string::npos);

    bare->TapRequired = 140;
    EXPECT_EQ(bare->GetTapRequired(), 140);
    // Portrait mode lowers 140 to 110 but leaves 130 as it is, so the change is not a fixed
    // reduction.
    Game::Locator::SetPortraitForTests(true);
    EXPECT_EQ(bare->GetTapRequired(), 110);
    bare->TapRequired = 130;
    EXPECT_EQ(bare->GetTapRequired(), 130);
}

// The weapon gets no boosts of its own, so the numbers in its panel can only come from the
// player's fields set here.
TEST_F(ContentTemplatesTest, InfoPanelsAndNamesComeFromTheCompiledGear)
{
    Game::ThePlayer* player = MakePlayer();
    player->SwordCritChance = 0.3f;
    player->SwordMinDamage = 2;
    player->SwordMaxDamage = 5;
    auto* weapon = Transil::New<Game::WeaponTemplate>();
    EXPECT_EQ(TemplatesLines(weapon->GetInfoPanelLines()),
              (std::vector<std::string>{"2-5 Damage", "0.3% Critical Chance"}));
    EXPECT_EQ(weapon->GetFinalName()->ToUtf8(), "Sword ");  // the blank before a suffix that is not there
    auto* spell = Transil::New<Game::SpellTemplate>();
    spell->BaseType = S("Fireball");
    EXPECT_EQ(spell->GetFinalName()->ToUtf8(), "Fireball");
    EXPECT_EQ(TemplatesLines(spell->GetInfoPanelLines()), std::vector<std::string>{""});
    // The counter is read just before the call, so compiles made earlier in the test don't matter
    // and exactly one more is expected.
    const int32_t before = player->m_Compiles;
    Transil::New<Game::ShieldTemplate>()->ForcePlayerCompile();
    EXPECT_EQ(player->m_Compiles, before + 1);
}

}  // namespace
