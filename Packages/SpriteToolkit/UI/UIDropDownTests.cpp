// The drop-down menu: the index clamped into the list, every choice raising the change, rows made on demand and
// kept when the list shrinks, the selected row highlighted on opening and one highlight at a time.
#include "Packages/SpriteToolkit/TestSupport/UITestSupport.h"
#include "Packages/SpriteToolkit/UI/UIDropDown.h"

namespace UIDropDownTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// Fixture with a manager and a camera, and a builder for a complete menu with its button, label
// and template row.
class UIDropDownTest : public UIEngineTest {
protected:
    void SetUp() override
    {
        UIEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeManager();
        MakeUICamera("UICamera");
    }
    sk2dUIDropDownMenu* MakeMenu(std::initializer_list<const char*> entries, int32_t startingIndex)
    {
        GameObject* go = MakeObject("Menu");
        // Awake reads the template, the starting entries and the index, so all of them must be set
        // before the object becomes active.
        go->SetActive(false);
        auto* menu = go->AddComponent<sk2dUIDropDownMenu>();
        menu->dropDownButton = MakeItem("Button", 0, 0, 2, 0.5f, 0.0f, go->get_transform());
        GameObject* label = MakeObject("Selected", true);
        menu->selectedTextMesh = label->AddComponent<SdfText::SdfTextMesh>();
        // Together with the row height of 0.4 below, this puts the rows at -0.5, -0.9 and -1.3.
        menu->height = 0.5f;
        GameObject* row = MakeObject("Template");
        row->get_transform()->set_parent(go->get_transform());
        row->AddComponent<BoxCollider>();
        auto* rowItem = row->AddComponent<sk2dUIItem>();
        auto* dropDownItem = row->AddComponent<sk2dUIDropDownItem>();
        // The row and its hover button share one item on the same object. In a copy these
        // references point at the copy's own item, which is what lets the tests click a single
        // row.
        dropDownItem->uiItem = rowItem;
        dropDownItem->height = 0.4f;
        auto* hover = row->AddComponent<sk2dUIUpDownHoverButton>();
        hover->uiItem = rowItem;
        menu->dropDownItemTemplate = dropDownItem;
        std::vector<Transil::String*> strings;
        for (const char* e : entries)
            strings.push_back(Transil::String::New(e));
        auto* list = Transil::Array<Transil::String*>::New(int32_t(strings.size()));
        for (size_t i = 0; i < strings.size(); ++i)
            (*list)[int32_t(i)] = strings[i];
        menu->startingItemList = list;
        menu->startingIndex = startingIndex;
        // Hooked up before Awake, so the change reported while the menu is built is logged too;
        // tests that compare the log clear it first.
        menu->OnSelectedItemChange += Transil::NewDelegateFromLambda<UIAction>(
            [menu] { g_UILog.push_back("Change(" + Transil::String::ToUtf8(menu->get_SelectedItem()) + ")"); });
        // Runs Awake, which copies the entries, hides the template and makes the rows.
        go->SetActive(true);
        UIFrame();
        return menu;
    }
};

TEST_F(UIDropDownTest, TheIndexIsClampedIntoTheListAndEveryChoiceRaisesTheChange)
{
    sk2dUIDropDownMenu* menu = MakeMenu({"640x480", "1024x768", "1920x1080"}, 1);
    EXPECT_EQ(menu->get_Index(), 1);
    EXPECT_EQ(Transil::String::ToUtf8(menu->selectedTextMesh->get_text()), "1024x768");
    g_UILog.clear();
    // The last of three entries is 2, so 9 ends there, while -4 goes to 0.
    menu->set_Index(9);
    EXPECT_EQ(menu->get_Index(), 2);
    menu->set_Index(-4);
    EXPECT_EQ(menu->get_Index(), 0);
    // The index is already 0, yet the change is expected once more in the log.
    menu->set_Index(0);
    EXPECT_EQ(Joined(), "Change(1920x1080) Change(640x480) Change(640x480)");
}

TEST_F(UIDropDownTest, OpeningHighlightsTheSelectedRowAndChoosingARowSelectsItAndCloses)
{
    sk2dUIDropDownMenu* menu = MakeMenu({"a", "b", "c"}, 1);
    ASSERT_EQ(menu->dropDownItems->get_Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        sk2dUIDropDownItem* row = menu->dropDownItems->get_Item(i);
        // Rows exist from the start but stay hidden until the list is opened.
        EXPECT_FALSE(row->get_gameObject()->get_activeSelf());
        EXPECT_NEAR(row->get_transform()->get_localPosition().y, -0.5f - 0.4f * i, 1e-5f);
        EXPECT_EQ(row->get_Index(), i);
    }
    // Called directly, so no touch or frame is needed to open the list.
    menu->ExpandButtonPressed();
    EXPECT_TRUE(menu->isExpanded);
    EXPECT_TRUE(menu->dropDownItems->get_Item(1)->upDownHoverBtn->get_IsOver());
    // Highlighting row 2 must clear row 1 through the menu's hover handler.
    menu->dropDownItems->get_Item(2)->upDownHoverBtn->set_IsOver(true);
    EXPECT_FALSE(menu->dropDownItems->get_Item(1)->upDownHoverBtn->get_IsOver());
    g_UILog.clear();
    // Takes the full path of a choice, from the item's click through the row to the menu.
    menu->dropDownItems->get_Item(2)->uiItem->SimulateClick();
    EXPECT_FALSE(menu->isExpanded);
    EXPECT_EQ(menu->get_Index(), 2);
    // Exactly one change: closing the list reports nothing by itself.
    EXPECT_EQ(Joined(), "Change(c)");
}

TEST_F(UIDropDownTest, ShrinkingTheListHidesSurplusRowsAndKeepsThemForLater)
{
    sk2dUIDropDownMenu* menu = MakeMenu({"1", "2", "3", "4", "5"}, 0);
    // The rows are shown first, so that finding rows 2 to 4 hidden later proves that UpdateList
    // hid them.
    menu->ExpandList();
    StringList* two = StringList::New();
    two->Add(Transil::String::New("x"));
    two->Add(Transil::String::New("y"));
    menu->set_ItemList(two);
    // Replacing the list does not touch the rows; this call does.
    menu->UpdateList();
    EXPECT_EQ(menu->dropDownItems->get_Count(), 5);
    for (int32_t i = 2; i < 5; ++i)
        EXPECT_FALSE(menu->dropDownItems->get_Item(i)->get_gameObject()->get_activeSelf()) << i;
    // The list is still open, and a row that still has an entry stays visible.
    EXPECT_TRUE(menu->dropDownItems->get_Item(0)->get_gameObject()->get_activeSelf());
}

}  // namespace

}  // namespace UIDropDownTestsFile
