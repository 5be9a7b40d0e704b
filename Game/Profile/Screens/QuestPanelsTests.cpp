// The quest card's four looks (the rescue's icon alone stays a silhouette), the refusal of another type after the
// title and line are set, the fades that keep colours, met and failed, the quiet fade-away, and the landscape
// reminder's slots by the run's quest count (the close button: DungeonSelectTests.cpp).
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/Quest.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/TestSupport/ProfileTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Game;
using GameDataTest::S;
using SceneObject = VexilEngine::Object;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

// The WCAG contrast ratio of two colours of the screen's sRGB.
float Contrast(Color a, Color b)
{
    // Relative luminance: each sRGB channel is made linear, then weighted, green the most. A
    // channel of 36/255, about 0.141, is above the 0.04045 knee and comes out near 0.018.
    auto luminance = [](Color c) {
        auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class QuestPanelTest : public ProfileTest::ProfileEngineTest {
protected:
    void TearDown() override
    {
        // Both are static and would outlive the test's scene, so they are cleared before the base
        // class tears it down; otherwise the next test could meet a jukebox or dungeon that is
        // gone.
        Jukebox::instance = nullptr;
        Dungeon::ClearCache();
        ProfileEngineTest::TearDown();
    }
    static Quest* QuestOf(QuestType type, const char* title = "Title")
    {
        auto* quest = Transil::New<Quest>();
        quest->questType = type;
        quest->Title = S(title);
        quest->CompletionDescription = S("Do the thing");
        // Shows up only on a Rescue card, whose row has no icon name of its own; the other types
        // must ignore it.
        quest->RewardSprite = S("Bradd");
        return quest;
    }
    static std::string Text(SdfText::SdfTextMesh* mesh) { return Transil::String::ToUtf8(mesh->get_text()); }
    // Exact comparison works because the card stores these colours and alphas as given, with no
    // arithmetic on them.
    static bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
};

}  // namespace

TEST_F(QuestPanelTest, EachTypeHasItsIconWordAndTitleGradientAndOnlyTheRescueStaysASilhouette)
{
    struct Case {
        QuestType type;
        const char* word;
        const char* icon;
        float scale;
        Vector3 position;
        bool white;
        Color top, bottom;
    };
    // The expected values are written out again rather than read from kPanelLooks, so a changed
    // row, or a position paired with the wrong type, fails here.
    const Case cases[] = {
        {QuestType::Capture,
         "Capture",
         "MobRevealerBase",
         2,
         {-2.34f, 0, -0.1f},
         true,
         {0.28f, 1, 0, 1},
         {0.28f, 0.76f, 0.1f, 1}},
        {QuestType::Rescue,
         "Rescue",
         "Bradd",
         2,
         {-2.3f, -0.4f, -0.1f},
         false,
         {0.03f, 1, 1, 1},
         {0.03f, 0.85f, 0.95f, 1}},
        {QuestType::Artifact,
         "Artifact",
         "DoodadIndicator",
         4,
         {-2.3f, 0.08f, -0.1f},
         true,
         {1, 0.16f, 0.9f, 1},
         {0.85f, 0.09f, 0.85f, 1}},
        {QuestType::Treasure,
         "Treasure",
         "LargeChest_Closed",
         3,
         {-2.2f, -0.25f, -0.1f},
         true,
         {1, 1, 0.2f, 1},
         {0.92f, 0.71f, 0.03f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // A new card for each case, so a value left by the previous type cannot pass for this
        // one's.
        SingleQuestPanel* panel = MakeQuestPanel();
        Quest* quest = QuestOf(c.type);
        panel->ShowQuestStats(quest);
        EXPECT_EQ(panel->underlyingQuest, quest);
        EXPECT_EQ(Text(panel->QuestTitle), "Title");
        EXPECT_EQ(Text(panel->questDescriptionMesh), "Do the thing");
        EXPECT_EQ(Text(panel->questTypeMesh), c.word);
        EXPECT_EQ(Transil::String::ToUtf8(panel->questIcon->GetCurrentSpriteDef()->name), c.icon);
        EXPECT_EQ(panel->questIcon->get_scale().x, c.scale);
        EXPECT_EQ(panel->questIcon->get_scale().z, c.scale);
        const Vector3 at = panel->questIcon->get_transform()->get_localPosition();
        EXPECT_NEAR(at.x, c.position.x, 1e-6);
        EXPECT_NEAR(at.y, c.position.y, 1e-6);
        EXPECT_TRUE(Same(panel->questIcon->get_color(), c.white ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.1f, 1}));
        const SdfText::VertexGradient g = panel->QuestTitle->get_colorGradient();
        EXPECT_TRUE(Same(g.topLeft, c.top) && Same(g.topRight, c.top));
        EXPECT_TRUE(Same(g.bottomLeft, c.bottom) && Same(g.bottomRight, c.bottom));
    }
    SingleQuestPanel* panel = MakeQuestPanel();
    // 150 matches no row of the table. The title check after it shows that the text was already
    // written when the exception was raised.
    EXPECT_EQ(GameTest::ParamOfRaise([&] { panel->ShowQuestStats(QuestOf(QuestType(150), "Odd")); }), "questType");
    EXPECT_EQ(Text(panel->QuestTitle), "Odd");
}

TEST_F(QuestPanelTest, FadesKeepColoursFailingClearsTheCounterAndAQuietFadeAwayIsSilent)
{
    SingleQuestPanel* panel = MakeQuestPanel();
    panel->ShowQuestStats(QuestOf(QuestType::Capture));
    // Three different channel values, so a fade that mixed up or overwrote a channel would show.
    panel->questTypeMesh->set_color({0.5f, 0.25f, 1, 1});
    panel->FadeElementsTo(0.25f);
    EXPECT_TRUE(Same(panel->questTypeMesh->get_color(), {0.5f, 0.25f, 1, 0.25f}));
    EXPECT_EQ(panel->QuestTitle->get_colorGradient().topLeft.a, 0.25f);
    // The green of Capture's top colour, 1.0, must survive while the same corner's alpha drops to
    // 0.25.
    EXPECT_EQ(panel->QuestTitle->get_colorGradient().topLeft.g, 1.0f);
    EXPECT_TRUE(Same(panel->questIcon->get_color(), {1, 1, 1, 0.25f}));
    EXPECT_EQ(panel->BackgroundSprite->get_color().a, 0.25f);

    // Any value but 0 would do; it lets the check see that SyncToFail clears it.
    panel->underlyingQuest->Register1 = 17;
    panel->SyncToFail();
    EXPECT_EQ(panel->underlyingQuest->Register1, 0);
    const Color failed = panel->questDescriptionMesh->get_color();
    panel->SyncToSuccess();
    const Color met = panel->questDescriptionMesh->get_color();
    EXPECT_TRUE(Same(met, Color::get_green()));
    // Each keeps its meaning (red over the rest, green over the rest) and reads on the card: the WCAG ratio against
    // the card's face under the line (36, 42, 58 in the built art, Quest_Panel) at 4.5:1 or more.
    EXPECT_TRUE(failed.r > 2 * failed.g && failed.r > 2 * failed.b) << failed.r << " " << failed.g << " " << failed.b;
    EXPECT_TRUE(met.g > 2 * met.r && met.g > 2 * met.b);
    const Color card{36 / 255.0f, 42 / 255.0f, 58 / 255.0f, 1};
    EXPECT_GE(Contrast(failed, card), 4.5f);
    EXPECT_GE(Contrast(met, card), 4.5f);
    // Pure red has a luminance of 0.2126 and the card about 0.023, so the ratio is 0.2626 / 0.073,
    // near 3.6. This shows the 4.5 limit does tell the two reds apart.
    EXPECT_LT(Contrast(Color::get_red(), card), 4.5f);  // what the line was drawn in before

    // With no pitch sources the jukebox logs a message when asked to play. The test counts that
    // message as proof of a play request, so no real audio is needed.
    MakeObject("Jukebox")->AddComponent<Jukebox>()->PitchSources = Transil::Array<VexilEngine::AudioSource*>::New(0);
    for (bool quiet : {true, false}) {
        SCOPED_TRACE(quiet);
        SingleQuestPanel* going = MakeQuestPanel();
        going->ShowQuestStats(QuestOf(QuestType::Treasure));
        // Gives the card a frame before it fades, and keeps whatever that frame logs out of the
        // capture started next.
        Frame();
        LogCapture log;
        going->FadeAway(quiet, 0.15f);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Jukebox has no pitch sources"), quiet ? 0 : 1);
        EXPECT_TRUE(going->dying);
        EXPECT_FALSE(going->CloseButton->get_gameObject()->get_activeSelf());
        // Enough frames for the 0.15 s fade to finish, so both alphas can be compared with exactly
        // 0.
        Frames(6);
        EXPECT_EQ(going->BackgroundSprite->get_color().a, 0.0f);
        EXPECT_EQ(going->QuestTitle->get_color().a, 0.0f);
    }
}

TEST_F(QuestPanelTest, TheLandscapeReminderFillsItsSlotsByTheRunsQuestCount)
{
    struct Case {
        int quests;
        const char* slots;  // per slot: '-' hidden, else the title shown; '=' untouched
    };
    const Case cases[] = {{0, "---"}, {1, "-A-"}, {2, "AB-"}, {3, "ABC"}, {4, "==="}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quests);
        GameObject* holder = MakeObject("Dungeon");
        auto* dungeon = holder->AddComponent<Dungeon>();
        dungeon->CurrentlyIncludedQuests = Transil::List<Quest*>::New();
        const char* titles[] = {"A", "B", "C", "D"};
        for (int i = 0; i < c.quests; ++i)
            dungeon->CurrentlyIncludedQuests->Add(QuestOf(QuestType::Capture, titles[i]));
        // The current dungeon is cached. Without this, a later case could be answered with the
        // dungeon of the case before it.
        Dungeon::ClearCache();
        auto* reminder = MakeObject("Reminder")->AddComponent<LandscapeQuestReminder>();
        reminder->panels = Transil::Array<SingleQuestPanel*>::New(3);
        for (int slot = 0; slot < 3; ++slot) {
            reminder->panels->Set(slot, MakeQuestPanel());
            // A marker title: a slot that ShowQuestStats never reached still reads "=", which is
            // what the four-quest case expects in all three.
            reminder->panels->Get(slot)->QuestTitle->set_text(S("="));
        }
        // The frame runs the reminder's Start, so the dungeon, its quests and the panels must all
        // be in place by now.
        Frame();
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(slot);
            SingleQuestPanel* panel = reminder->panels->Get(slot);
            const char want = c.slots[slot];
            // For '=' this also demands that the slot is still active: four quests must neither
            // fill nor hide it.
            EXPECT_EQ(panel->get_gameObject()->get_activeSelf(), want != '-');
            if (want != '-') {
                EXPECT_EQ(Text(panel->QuestTitle), std::string(1, want));
            }
        }
        // The frame after the two Destroy calls lets them take effect, so the next case does not
        // find this dungeon beside its own.
        SceneObject::Destroy(holder);
        SceneObject::Destroy(reminder->get_gameObject());
        Frame();
    }
}
