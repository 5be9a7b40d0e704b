// The load-game screen: the profile in play on its own entry and left out of the list, the other profiles 1.4
// apart with their three lines, the new-game entry only in portrait and not after HideNew, a list longer than its
// window scrolled with only the rows inside it shown, and a tapped entry that becomes the profile in play on load.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/LoadGame.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Packages/SpriteToolkit/UI/UIScrolling.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Game;
using GameDataTest::S;
using SceneObject = VexilEngine::Object;
using VexilEngine::GameObject;

namespace {

// Gives each test a player with one saved profile, plus helpers that add further saves and build
// the screen by hand from bare objects instead of a scene. Tests share the player and the live
// profile through the members, and a test adds its other profiles before it opens the screen that
// should list them.
class LoadGameTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the player is made.
        if (HasFatalFailure())
            return;
        m_Player = MakePlayer();
        // One completed quest gives the live profile a count of 1, which the first test looks for
        // on the fixed panel.
        m_Player->data->completedQuests->set_Item(1, true);
        ASSERT_TRUE(m_Player->Flush());
        m_Live = m_Player->data;
    }
    void TearDown() override
    {
        // The orientation is set through a static call and would otherwise carry over into the
        // next test.
        Locator::SetPortraitForTests(false);
        ProfileEngineTest::TearDown();
    }
    // Another profile on the device: quests completed, captures, the ace level.
    PlayerData* SaveOther(int quests, int captures, int ace)
    {
        auto* profile = Transil::New<PlayerData>();
        // Each pass uses a new key, here and for the captures, so the number of entries equals the
        // count asked for.
        for (int i = 0; i < quests; ++i)
            profile->completedQuests->set_Item(10 + i, true);
        for (int i = 0; i < captures; ++i)
            profile->capturedMobs->set_Item(S(("Mob" + std::to_string(i)).c_str()), true);
        profile->CurrentAceLevel = ace;
        // Flush saves the profile the player holds, so the new one is put in play for the call and
        // the live one put back afterwards. The check is an EXPECT because an ASSERT cannot be
        // used in a function that returns a value.
        m_Player->data = profile;
        EXPECT_TRUE(m_Player->Flush());
        m_Player->data = m_Live;
        return profile;
    }
    SaveGamePanel* MakeEntry(const char* name)
    {
        GameObject* object = MakeObject(name);
        auto* panel = object->AddComponent<SaveGamePanel>();
        auto text = [this, object](const char* n) {
            GameObject* c = MakeObject(n);
            // The labels are children of the entry's object, so a clone of the prefab brings its
            // own set and two entries can show different text.
            c->get_transform()->set_parent(object->get_transform());
            return c->AddComponent<SdfText::SdfTextMesh>();
        };
        panel->QuestsCompleteMesh = text("Quests");
        panel->CapturesMesh = text("Captures");
        panel->AceLevelMesh = text("Ace");
        // The tappable sits on the same object as the panel, because the tap handler looks for the
        // panel on the object that sent the tap.
        panel->tappable = object->AddComponent<FingerTappable>();
        return panel;
    }
    // Leaves ScrollableArea unassigned, so unless a test adds one, no row is hidden by the window.
    LoadGameGui* MakeScreen()
    {
        GameObject* object = MakeObject("LoadGame");
        auto* screen = object->AddComponent<LoadGameGui>();
        screen->CurrentPanel = MakeEntry("Current");
        screen->PanelPrefab = MakeEntry("EntryPrefab");
        screen->PanelPrefab->get_transform()->set_position({0, 900, 0});
        screen->StartNewGameParent = MakeObject("New");
        screen->StartNewTappable = screen->StartNewGameParent->AddComponent<FingerTappable>();
        screen->ScrollableContentParent = MakeObject("Content");
        GameObject* glow = MakeObject("Glow");
        // Start uses Glowback without a check, so a test that runs a frame has to assign a sprite
        // first.
        screen->Glowback = nullptr;
        screen->DoLoadButton = MakeObject("Load")->AddComponent<FingerTappable>();
        // Starts inactive so that a test can see the tap on an entry switch it on.
        screen->DoLoadButton->get_gameObject()->SetActive(false);
        screen->CloseButton = MakeObject("Close")->AddComponent<FingerTappable>();
        screen->resetter = MakeObject("Resetter")->AddComponent<GameResetter>();
        m_Glow = glow;
        return screen;
    }
    // The list's entries (the prefab's clones) under the content parent, in child order.
    static std::vector<SaveGamePanel*> Entries(LoadGameGui* screen)
    {
        std::vector<SaveGamePanel*> entries;
        VexilEngine::Transform* content = screen->ScrollableContentParent->get_transform();
        // Children without a panel, such as the new-game entry in portrait, are passed over.
        for (int32_t i = 0; i < content->get_childCount(); ++i)
            if (auto* panel = content->GetChild(i)->GetComponent<SaveGamePanel>(); SceneObject::op_Implicit(panel))
                entries.push_back(panel);
        return entries;
    }
    static std::string Text(SdfText::SdfTextMesh* mesh) { return Transil::String::ToUtf8(mesh->get_text()); }

    ThePlayer* m_Player = nullptr;
    PlayerData* m_Live = nullptr;
    GameObject* m_Glow = nullptr;
};

}  // namespace

// Calls LoadSaves directly rather than through Start, once per orientation over the same two
// saves, so only the new-game entry should differ between the passes.
TEST_F(LoadGameTest, TheListShowsEveryOtherProfileAndTheNewGameEntryOnlyInPortrait)
{
    SaveOther(3, 2, 5);
    SaveOther(0, 0, 1);
    for (bool portrait : {false, true}) {
        SCOPED_TRACE(portrait);
        Locator::SetPortraitForTests(portrait);
        LoadGameGui* screen = MakeScreen();
        screen->Glowback = nullptr;
        screen->CurrentPanel->SetToGame(m_Live);
        screen->LoadSaves();
        EXPECT_EQ(Text(screen->CurrentPanel->QuestsCompleteMesh), "Quests Complete : 1");
        const std::vector<SaveGamePanel*> entries = Entries(screen);
        ASSERT_EQ(entries.size(), 2u);  // the profile in play is not listed
        std::vector<std::string> lines;
        for (SaveGamePanel* entry : entries) {
            EXPECT_NE(Transil::String::ToUtf8(entry->data->id), Transil::String::ToUtf8(m_Live->id));
            lines.push_back(Text(entry->QuestsCompleteMesh) + "/" + Text(entry->CapturesMesh) + "/" +
                            Text(entry->AceLevelMesh));
        }
        // Sorting makes the text checks independent of the order in which the store returns the
        // saves.
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines[0], "Quests Complete : 0/Captures : 0/Ace Level : 1");
        EXPECT_EQ(lines[1], "Quests Complete : 3/Captures : 2/Ace Level : 5");
        EXPECT_FLOAT_EQ(entries[0]->get_transform()->get_localPosition().y, -0.8f);
        EXPECT_FLOAT_EQ(entries[1]->get_transform()->get_localPosition().y, -2.2f);
        EXPECT_FLOAT_EQ(entries[1]->get_transform()->get_localPosition().x, 2.9f);
        EXPECT_EQ(screen->StartNewGameParent->get_activeSelf(), portrait);
        if (portrait) {
            // The slot after two rows: -0.8 - 2 * 1.4 = -3.6. In landscape the entry is not moved
            // into the list, so its position is not checked.
            EXPECT_FLOAT_EQ(screen->StartNewGameParent->get_transform()->get_localPosition().y, -3.6f);
        }
        // The content parent is an object of its own, not a child of the screen, so it has to be
        // destroyed separately.
        SceneObject::Destroy(screen->get_gameObject());
        SceneObject::Destroy(screen->ScrollableContentParent);
        Frame();
    }
    // Portrait would normally show the entry, so HideNew is the only reason left for it to be
    // inactive.
    Locator::SetPortraitForTests(true);
    LoadGameGui* hidden = MakeScreen();
    hidden->HideNew();
    hidden->LoadSaves();
    EXPECT_FALSE(hidden->StartNewGameParent->get_activeSelf());
}

// Follows the whole path through the real handlers: Start registers them, the tap selects the
// entry, and the load button switches the player to its profile.
TEST_F(LoadGameTest, ATappedEntryBecomesTheProfileInPlayOnLoad)
{
    PlayerData* other = SaveOther(4, 1, 2);
    LoadGameGui* screen = MakeScreen();
    auto* glow = m_Glow->AddComponent<SpriteToolkit::sk2dSprite>();
    screen->Glowback = glow;
    Frame();  // Start
    EXPECT_TRUE(MainInputManager::Get() == nullptr || MainInputManager::Get()->DisablePan);
    const std::vector<SaveGamePanel*> entries = Entries(screen);
    ASSERT_EQ(entries.size(), 1u);
    entries[0]->tappable->FireOnTap();
    EXPECT_EQ(screen->selectedPanel, entries[0]);
    EXPECT_TRUE(screen->DoLoadButton->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(screen->CloseButton->get_transform()->get_localPosition().x, 1.55f);
    EXPECT_EQ(glow->get_transform()->get_parent(), entries[0]->get_transform());
    screen->DoLoadButton->FireOnTap();
    // Compares ids rather than pointers, since the entry's profile comes from the store's list and
    // need not be the object that SaveOther returned.
    EXPECT_EQ(Transil::String::ToUtf8(m_Player->data->id), Transil::String::ToUtf8(other->id));
    EXPECT_EQ(m_Player->data->CurrentAceLevel, 2);
    EXPECT_TRUE(screen->resetter->SupressMenu);
    // The profile left was saved: it is still on the device with its quest.
    bool found = false;
    Transil::List<PlayerData*>* all = SaveGameManager::GetAllSaveGames();
    for (int32_t i = 0; i < all->get_Count(); ++i)
        found |= Transil::String::ToUtf8(all->get_Item(i)->id) == Transil::String::ToUtf8(m_Live->id);
    EXPECT_TRUE(found);
    SceneObject::Destroy(screen->resetter->get_gameObject());
}

// Six other profiles in a window of three units: the list measures all six rows (1.4 apart, each 1.2 high), shows
// the rows wholly inside the window wherever it is scrolled and hides the others, so a hidden row takes no tap.
// With no other profile the empty list is measured as nothing, without an error.
TEST_F(LoadGameTest, AListLongerThanItsWindowScrollsAndShowsOnlyTheRowsInside)
{
    auto open = [this]() {
        LoadGameGui* screen = MakeScreen();
        screen->Glowback = AddIconSprite(MakeObject("Glowback"));
        // Gives the prefab, and through it each clone, a sprite that the area can measure.
        GameObject* look = MakeObject("Look");
        AddIconSprite(look);
        look->get_transform()->set_parent(screen->PanelPrefab->get_transform());
        look->get_transform()->set_localPosition({0, -0.6f, 0});
        look->get_transform()->set_localScale({1, 1.2f, 1});
        GameObject* list = MakeObject("List");
        // The list stays inactive while the area is put together, so the area already has its
        // content container when it first becomes active.
        list->SetActive(false);
        screen->ScrollableArea = list->AddComponent<SpriteToolkit::sk2dUIScrollableArea>();
        screen->ScrollableArea->contentContainer = screen->ScrollableContentParent;
        screen->ScrollableContentParent->get_transform()->set_parent(list->get_transform());
        list->SetActive(true);
        // Has to precede the frame, because Start runs in it and chooses the visible rows from
        // this length.
        screen->ScrollableArea->set_VisibleAreaLength(3.0f);
        Frame();
        return screen;
    };
    {
        // This part runs before any other profile is saved, so the content has no children and
        // LoadSaves sets the length to 0 without measuring.
        ConsoleCapture log;
        LoadGameGui* empty = open();
        EXPECT_EQ(empty->ScrollableArea->get_ContentLength(), 0.0f);
        EXPECT_EQ(log.Text().find("Unable to measure"), std::string::npos);
    }
    for (int i = 0; i < 6; ++i)
        SaveOther(i, 0, 0);
    LoadGameGui* screen = open();
    const std::vector<SaveGamePanel*> rows = Entries(screen);
    ASSERT_EQ(rows.size(), 6u);
    // The last row sits at -(0.8 + 1.4 * 5) = -7.8 and the length runs 0.6 past that, 8.4 in all.
    EXPECT_NEAR(screen->ScrollableArea->get_ContentLength(), 0.8f + 1.4f * 5 + 0.6f, 1e-4f);
    auto shown = [&rows]() {
        std::vector<int> at;
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i]->get_gameObject()->get_activeSelf())
                at.push_back(i);
        return at;
    };
    // Rows 0 and 1 span -0.1 to -1.5 and -1.5 to -2.9, inside the window of 3. Row 2 would end at
    // -4.3.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
    // Setting the value reaches ShowRowsInWindow through the scroll handler, so no frame is needed
    // before the check. The offset is 5.4 * 0.5 = 2.7, which puts rows 2 and 3 at -0.9 and -2.3,
    // while row 1 rises to 0.5 and out at the top.
    screen->ScrollableArea->set_Value(0.5f);
    EXPECT_EQ(shown(), (std::vector<int>{2, 3}));
    screen->ScrollableArea->set_Value(1.0f);
    EXPECT_EQ(shown(), (std::vector<int>{4, 5}));
    // Scrolling back proves that rows hidden earlier are still visited and switched on again.
    screen->ScrollableArea->set_Value(0.0f);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
}
