/*
 * Tests the segment panel from its numerals and candidate list up to complete rolls. The fixture
 * empties the repository's modifiers before each test, so that AddModifier alone decides what can
 * be rolled, and MakePanel builds the texts and counters that a roll dereferences. Complete rolls
 * are played by stepping frames and then judged by what they left in the dungeon and on the panel.
 */
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/FancyCounter.h"
#include "Game/Framework/Repository.h"
#include "Game/Run/Lane/DungeonUpdater.h"
#include "Game/Run/Lane/TestSupport/LaneTestSupport.h"
#include "Game/Run/Locator.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace DungeonUpdaterTestsFile {

namespace {

using namespace Game;
using Transil::String;
using VexilEngine::GameObject;

class DungeonUpdaterTest : public LaneTest::LaneEngineTest {
protected:
    void SetUp() override
    {
        LaneEngineTest::SetUp();
        m_Repository->DungeonModifierTemplates = Transil::New<ModifierTemplateMap>();
        MakeDungeon(4, {{"Imp", 10}});
    }

    DungeonModifierTemplate* AddModifier(const char* name, int32_t group, int32_t phase, int32_t difficulty = 0,
                                         int32_t quality = 0)
    {
        auto* mod = Transil::New<DungeonModifierTemplate>();
        mod->ModifierName = String::New(name);
        mod->ModifierGroup = group;
        mod->ModifierUnlockPhase = phase;
        mod->DifficultyMod = difficulty;
        mod->QualityMod = quality;
        // The name is the key of the map, so a second modifier of the same name would replace the
        // first. The modifier is available for rolls but not active until a test adds it to the
        // dungeon.
        m_Repository->DungeonModifierTemplates->set_Item(mod->ModifierName, mod);
        return mod;
    }

    // The panel as the scene holds it: a header, two counters and four modifier texts.
    DungeonUpdater* MakePanel()
    {
        GameObject* panel = MakeObject("SegmentPanel");
        auto* updater = panel->AddComponent<DungeonUpdater>();
        auto text = [&](const char* name) {
            GameObject* holder = MakeObject(name);
            holder->get_transform()->set_parent(panel->get_transform());
            return holder->AddComponent<SdfText::SdfTextMesh>();
        };
        updater->HeaderText = text("Header");
        // Looping over the addresses of the two fields fills both the same way, each with a
        // counter on the object that holds its text.
        for (FancyCounter** counter : {&updater->DifficultyCounter, &updater->QualityCounter}) {
            SdfText::SdfTextMesh* mesh = text("Counter");
            *counter = mesh->get_gameObject()->AddComponent<FancyCounter>();
            (*counter)->mesh = mesh;
        }
        updater->ModifierMeshes = ModifierMeshArray::New(4);
        for (int32_t i = 0; i < 4; ++i)
            (*updater->ModifierMeshes)[i] = text("Modifier");
        return updater;
    }

    static std::string Names(ModifierCandidates* list)
    {
        // The comma after each name makes order and duplicates visible in one comparison, as in
        // "Gym,Gym,School,".
        std::string text;
        for (DungeonModifierTemplate* mod : *list)
            text += String::ToUtf8(mod->ModifierName) + ",";
        return text;
    }
};

TEST_F(DungeonUpdaterTest, TheHeaderNumbersTheSegment)
{
    // The cases sit on both sides of the table's ends, 2 and 3 as well as 12 and 13, and include a
    // negative segment.
    const std::pair<int32_t, const char*> kCases[] = {{-1, "II"},  {0, "II"}, {2, "II"},   {3, "III"},  {4, "IV"},
                                                      {8, "VIII"}, {9, "IX"}, {12, "XII"}, {13, "???"}, {40, "???"}};
    for (const auto& [segment, numeral] : kCases)
        EXPECT_EQ(String::ToUtf8(DungeonUpdater::SegmentNumeral(segment)), numeral) << segment;
}

TEST_F(DungeonUpdaterTest, CandidatesSkipActiveGroupsAndLatePhasesAndDoublePhaseOne)
{
    // "Dark" is active and takes group 1, which rules out itself and "Misty". "School" needs phase
    // 2 and "Far Off" phase 3, so the two calls below differ by "School" alone.
    m_Dungeon->CurrentModifiers->Add(AddModifier("Dark", 1, 1));
    AddModifier("Misty", 1, 1);
    AddModifier("Gym", 2, 1);
    AddModifier("School", 3, 2);
    AddModifier("Far Off", 4, 3);
    EXPECT_EQ(Names(DungeonUpdater::Candidates(m_Dungeon, 2)), "Gym,Gym,School,");
    EXPECT_EQ(Names(DungeonUpdater::Candidates(m_Dungeon, 1)), "Gym,Gym,");

    // The draw ends whatever the list holds: nothing, one name, or a name other than the one shown.
    EXPECT_EQ(DungeonUpdater::DrawDifferent(ModifierCandidates::New(), nullptr), nullptr);
    // This list holds "Gym" twice and no other name, so every redraw is a repeat and the last one
    // has to be accepted.
    ModifierCandidates* one = DungeonUpdater::Candidates(m_Dungeon, 1);
    EXPECT_EQ(String::ToUtf8(DungeonUpdater::DrawDifferent(one, String::New("Gym"))->ModifierName), "Gym");
    ModifierCandidates* two = DungeonUpdater::Candidates(m_Dungeon, 2);
    std::map<std::string, int> drawn;
    // With two entries against one, about 200 of the 300 draws should be "Gym" and 100 "School", a
    // gap wide enough for the comparison after the loop to withstand chance.
    for (int32_t i = 0; i < 300; ++i) {
        const std::string name = String::ToUtf8(DungeonUpdater::DrawDifferent(two, nullptr)->ModifierName);
        ++drawn[name];
        EXPECT_NE(String::ToUtf8(DungeonUpdater::DrawDifferent(two, String::New(name.c_str()))->ModifierName), name);
    }
    EXPECT_GT(drawn["Gym"], drawn["School"]);  // twice as likely
}

TEST_F(DungeonUpdaterTest, ARollAppliesOneModifierAndARollWithoutCandidatesAddsNone)
{
    // A single candidate makes the outcome certain although the draw is random: difficulty goes
    // from 100 to 110 and quality from 100 to 105.
    AddModifier("Gym", 2, 1, 10, 5);
    m_Dungeon->CurrentDifficulty = 100;
    m_Dungeon->CurrentQuality = 100;
    DungeonUpdater* panel = MakePanel();
    panel->RollNewSegment(2);
    EXPECT_EQ(String::ToUtf8(panel->HeaderText->get_text()), "Played4 II");
    EXPECT_EQ(panel->DifficultyCounter->currentValue, 100);
    // Nine seconds of frames cover the whole roll: at most about 7.65 seconds until the panel
    // leaves and 0.8 for sliding out.
    FramesAt60(60 * 9);
    ASSERT_EQ(m_Dungeon->CurrentModifiers->get_Count(), 1);
    EXPECT_EQ(String::ToUtf8(m_Dungeon->CurrentModifiers->get_Item(0)->ModifierName), "Gym");
    EXPECT_EQ(m_Dungeon->CurrentDifficulty, 110);
    EXPECT_EQ(m_Dungeon->CurrentQuality, 105);
    EXPECT_EQ(String::ToUtf8((*panel->ModifierMeshes)[0]->get_text()), "Gym");

    // Group 2 is taken now: nothing is left to roll; the panel still comes and goes.
    panel->RollNewSegment(3);
    FramesAt60(60 * 9);
    EXPECT_EQ(m_Dungeon->CurrentModifiers->get_Count(), 1);
    EXPECT_EQ(m_Dungeon->CurrentDifficulty, 110);
    // Repeats the shift of 1 that the coroutine adds outside portrait; the slide out ends 12 to
    // the left of that point.
    const float home = Locator::MiddleOfCorridor().x + (Locator::Portrait() ? 0.0f : 1.0f);
    EXPECT_NEAR(panel->get_transform()->get_position().x, home - 12.0f, 0.01f);

    // Four active: one slot is replaced and the replaced modifier's changes stay.
    for (int32_t i = 0; i < 3; ++i)
        m_Dungeon->CurrentModifiers->Add(AddModifier(("Filler" + std::to_string(i)).c_str(), 10 + i, 9));
    // The only candidate left, so difficulty must become 110 + 7 = 117. The slot it replaces is
    // random, which is why its name is searched for in the whole list.
    AddModifier("School", 3, 1, 7, 0);
    panel->RollNewSegment(4);
    FramesAt60(60 * 9);
    EXPECT_EQ(m_Dungeon->CurrentModifiers->get_Count(), 4);
    EXPECT_EQ(m_Dungeon->CurrentDifficulty, 117);
    EXPECT_EQ(Names(m_Dungeon->CurrentModifiers).find("School") != std::string::npos, true);
}

}  // namespace

}  // namespace DungeonUpdaterTestsFile
