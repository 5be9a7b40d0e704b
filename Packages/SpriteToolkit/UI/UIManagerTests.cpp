// The touch UI's manager and items: taps, slides off and back, fingers beginning together, cameras by depth, a
// covering collider, input switched off mid-press, five fingers of multi-touch, the press-anywhere event, the
// parent chain (presses from children, releases, disabled items, hovering up the chain), the mouse's button 0
// and the reports.
#include "Packages/SpriteToolkit/TestSupport/UITestSupport.h"

#include "TestSupport/LogCapture.h"

namespace UIManagerTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// Gives each test a manager, one UI camera and an object that receives messages. World (0, 0)
// appears at pixel (500, 500) and one unit spans 100 pixels, so an item at x = -2 is touched at
// pixel x = 300. Events gather in g_UILog, and Joined() returns them in order.
class UIManagerTest : public UIEngineTest {
protected:
    void SetUp() override
    {
        UIEngineTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the lines below would run on a half-built scene.
        if (HasFatalFailure())
            return;
        m_Manager = MakeManager();
        m_Camera = MakeUICamera("UICamera");
        m_Target = MakeObject("Target");
        m_Target->AddComponent<UIMessageReceiver>();
    }
    // Messages of every kind to the target.
    void SendAllMessages(sk2dUIItem* item)
    {
        // The target is shared by all items, so the log tells senders apart by the name in
        // brackets, as in msg:OnDown(B).
        item->sendMessageTarget = m_Target;
        item->SendMessageOnDownMethodName = Transil::String::New("OnDown");
        item->SendMessageOnUpMethodName = Transil::String::New("OnUp");
        item->SendMessageOnClickMethodName = Transil::String::New("OnClick");
        item->SendMessageOnReleaseMethodName = Transil::String::New("OnRelease");
    }
    // Each change gets a frame of its own, so the manager sees the finger down before it sees it
    // lifted.
    void Tap(float x, float y)
    {
        Down(0, x, y);
        UIFrame();
        Up(0);
        UIFrame();
    }

    sk2dUIManager* m_Manager = nullptr;
    sk2dUICamera* m_Camera = nullptr;
    GameObject* m_Target = nullptr;
};

TEST_F(UIManagerTest, ATapPressesTheItemAndItsParentsThenClicksAndReleasesUpTheChain)
{
    sk2dUIItem* parent = MakeItem("P", 0, 0, 4, 4);
    parent->registerPressFromChildren = true;
    // At z = -0.5 the child lies in front of its parent, so the ray meets it first although both
    // cover the pixel.
    sk2dUIItem* child = MakeItem("B", 0, 0, 1, 1, -0.5f, parent->get_transform());
    // The link between items is set by hand; presses and releases climb this link.
    child->ManuallySetParent(parent);
    SendAllMessages(parent);
    SendAllMessages(child);
    // A first frame lets the new objects start up; the log is then cleared so that it holds touch
    // events alone.
    UIFrame();
    g_UILog.clear();

    Down(0, 500, 500);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnDown B.OnDownUIItem msg:OnDown(B) P.OnDown P.OnDownUIItem msg:OnDown(P)");
    EXPECT_EQ(m_Manager->get_PressedUIItem(), child);
    EXPECT_TRUE(parent->get_IsPressed());
    g_UILog.clear();

    // Ten and five pixels are 0.1 and 0.05 units, still inside the child's half width of 0.5. No
    // event is due, yet both items along the chain must receive the new position.
    Move(0, 510, 505);
    UIFrame();
    EXPECT_EQ(Joined(), "");
    EXPECT_EQ(child->get_Touch().get_position(), (Vector2{510, 505}));
    EXPECT_EQ(parent->get_Touch().get_position(), (Vector2{510, 505}));

    Up(0);
    UIFrame();
    // The child finishes up, click and release before the parent's first event, rather than the
    // two taking turns.
    EXPECT_EQ(Joined(),
              "B.OnUp msg:OnUp(B) B.OnClick msg:OnClick(B) B.OnRelease msg:OnRelease(B) "
              "P.OnUp msg:OnUp(P) P.OnClick msg:OnClick(P) P.OnRelease msg:OnRelease(P)");
    EXPECT_EQ(m_Manager->get_PressedUIItem(), nullptr);
}

// Pixel (800, 800) is world (3, 3), clear of the button. Leaving ends the press for good: coming
// back with the same finger does not press again, and lifting it gives a release but no click.
TEST_F(UIManagerTest, SlidingOffGivesUpWhileHeldAndAReleaseWithoutClickAndSlidingBackPressesNothing)
{
    sk2dUIItem* button = MakeItem("B", 0, 0);
    UIFrame();
    Down(0, 500, 500);
    UIFrame();
    g_UILog.clear();
    Move(0, 800, 800);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnUp");
    Move(0, 500, 500);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnUp");
    EXPECT_FALSE(button->get_IsPressed());
    Up(0);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnUp B.OnRelease");
}

// The parent receives OnRelease without any OnDown before it, so a release handler must cope with
// a press it never heard of.
TEST_F(UIManagerTest, WithoutRegisteringChildPressesAParentGetsOnlyTheRelease)
{
    sk2dUIItem* parent = MakeItem("P", 0, 0, 4, 4);
    sk2dUIItem* child = MakeItem("B", 0, 0, 1, 1, -0.5f, parent->get_transform());
    child->ManuallySetParent(parent);
    UIFrame();
    Tap(500, 500);
    EXPECT_EQ(Joined(), "B.OnDown B.OnDownUIItem B.OnUp B.OnClick B.OnRelease P.OnRelease");
}

TEST_F(UIManagerTest, SlidingFromAChildOntoItsRegisteringParentExitsOnlyTheChildAndTheParentStillClicks)
{
    sk2dUIItem* parent = MakeItem("P", 0, 0, 4, 4);
    parent->registerPressFromChildren = true;
    sk2dUIItem* child = MakeItem("B", 0, 0, 1, 1, -0.5f, parent->get_transform());
    child->ManuallySetParent(parent);
    UIFrame();
    Down(0, 500, 500);
    UIFrame();
    g_UILog.clear();
    // The child reaches 0.5 from the centre and the parent 2, so 1.5 leaves the first and stays on
    // the second. The parent was pressed through the chain and can therefore still click.
    Move(0, 650, 650);  // (1.5, 1.5): on the parent only
    UIFrame();
    Up(0);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnUp B.OnRelease P.OnUp P.OnClick P.OnRelease");
}

// Calls Press directly, with no manager frame in between. The disabled child still stores the
// touch (finger 3) and passes the press up, but does not count as pressed itself.
TEST_F(UIManagerTest, ADisabledItemPressReturnsTrueRaisesNothingAndForwardsToItsParent)
{
    sk2dUIItem* parent = MakeItem("P", 0, 0, 4, 4);
    parent->registerPressFromChildren = true;
    sk2dUIItem* child = MakeItem("B", 0, 0, 1, 1, -0.5f, parent->get_transform());
    child->ManuallySetParent(parent);
    child->set_enabled(false);
    sk2dUITouch touch = sk2dUITouch::Make(TouchPhase::Began, 3, Vector2{1, 2}, Vector2{0, 0}, 0);
    EXPECT_TRUE(child->Press(touch));
    EXPECT_EQ(Joined(), "P.OnDown P.OnDownUIItem");
    EXPECT_EQ(child->get_Touch().get_fingerId(), 3);
    EXPECT_FALSE(child->get_IsPressed());
    // Pressed already: false, and nothing reaches the parent again.
    g_UILog.clear();
    EXPECT_FALSE(parent->Press(touch));
    EXPECT_EQ(Joined(), "");
}

// The item is disabled first to show that a simulated click raises its events and messages all the
// same, without a manager frame.
TEST_F(UIManagerTest, SimulateClickRaisesAllFourGroupsAndLeavesTheItemUnpressed)
{
    sk2dUIItem* item = MakeItem("B", 0, 0);
    SendAllMessages(item);
    item->set_enabled(false);
    item->SimulateClick();
    EXPECT_EQ(Joined(),
              "B.OnDown B.OnDownUIItem msg:OnDown(B) B.OnUp msg:OnUp(B) B.OnClick msg:OnClick(B) "
              "B.OnRelease msg:OnRelease(B)");
    EXPECT_FALSE(item->get_IsPressed());
}

// Both fingers land on separate items in the same frame, so the order of the touch list alone
// decides. The losing item gets no event at all, not even a short press and release.
TEST_F(UIManagerTest, OfTwoFingersBeginningInOneFrameTheLaterInTheTouchListWins)
{
    sk2dUIItem* a = MakeItem("A", -2, 0);
    sk2dUIItem* b = MakeItem("B", 2, 0);
    UIFrame();
    Down(0, 300, 500);
    Down(1, 700, 500);
    UIFrame();
    EXPECT_EQ(m_Manager->get_PressedUIItem(), b);
    EXPECT_FALSE(a->get_IsPressed());
    // The first finger is ignored for the rest of its life; the second ends the press.
    Up(0);
    UIFrame();
    EXPECT_TRUE(b->get_IsPressed());
    Up(1);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnDown B.OnDownUIItem B.OnUp B.OnClick B.OnRelease");
}

// Far wins although Near lies in front of it: the camera of depth 5 is asked first, its mask of
// layer 8 finds Far, and the lower camera's nearer hit no longer matters.
TEST_F(UIManagerTest, CamerasAreAskedByDepthHighestFirst)
{
    // The nearer item is seen only by the low camera; the high camera sees only the farther one.
    sk2dUIItem* near = MakeItem("Near", 0, 0, 1, 1, -1.0f);
    near->get_gameObject()->set_layer(9);
    sk2dUIItem* far = MakeItem("Far", 0, 0, 1, 1, 0.0f);
    far->get_gameObject()->set_layer(8);
    MakeUICamera("High", 5.0f, 1 << 8);
    UIFrame();
    Down(0, 500, 500);
    UIFrame();
    EXPECT_EQ(m_Manager->get_PressedUIItem(), far);
    EXPECT_FALSE(near->get_IsPressed());
}

TEST_F(UIManagerTest, AColliderWithoutAnItemHidesTheItemBehindIt)
{
    sk2dUIItem* button = MakeItem("B", 0, 0);
    GameObject* cover = MakeObject("Cover");
    // At z = -1 the cover is closer to the camera than the button at z = 0. The cast stops at the
    // nearest collider, whether or not it carries an item.
    cover->get_transform()->set_position(Vector3{0, 0, -1});
    cover->AddComponent<BoxCollider>();
    UIFrame();
    int presses = 0;
    m_Manager->OnAnyPress += Transil::NewDelegateFromLambda<UIAction>([&presses] { ++presses; });
    Tap(500, 500);
    EXPECT_FALSE(button->get_IsPressed());
    EXPECT_EQ(Joined(), "");
    EXPECT_EQ(presses, 1);  // a press that hit nothing still counts
}

// Within a frame the item's own events come first, then AnyPress, then Update. The second press at
// (900, 900) is world (4, 4), off the item, and still raises AnyPress.
TEST_F(UIManagerTest, AnyPressFollowsEveryNewPressHitOrMissAndInputUpdateEveryFrame)
{
    MakeItem("B", 0, 0);
    UIFrame();
    LogOn(m_Manager->OnAnyPress, "AnyPress");
    LogOn(m_Manager->OnInputUpdate, "Update");
    Down(0, 500, 500);
    UIFrame();
    Up(0);
    UIFrame();
    Down(0, 900, 900);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnDown B.OnDownUIItem AnyPress Update B.OnUp B.OnClick B.OnRelease Update AnyPress Update");
}

TEST_F(UIManagerTest, SwitchingInputOffMidPressGivesUpAndReleaseWithoutClick)
{
    MakeItem("B", 0, 0);
    UIFrame();
    Down(0, 500, 500);
    UIFrame();
    g_UILog.clear();
    // The events are expected before another frame has run, so the setter itself must end the
    // press.
    m_Manager->set_InputEnabled(false);
    EXPECT_EQ(Joined(), "B.OnUp B.OnRelease");
    Up(0);
    UIFrame();
    m_Manager->set_InputEnabled(true);
    Down(0, 900, 900);  // elsewhere: nothing pressed on re-enabling
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnUp B.OnRelease");
}

// The six items stand at x = -4, -2.5, -1, 0.5, 2 and 3.5, far enough apart for each finger to hit
// its own. All six go down in one frame, one more than the manager follows.
TEST_F(UIManagerTest, MultiTouchFollowsFiveFingersAndReportsThisFramesPress)
{
    m_Manager->set_UseMultiTouch(true);
    std::vector<sk2dUIItem*> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(MakeItem(("I" + std::to_string(i)).c_str(), -4.0f + 1.5f * i, 0));
    UIFrame();
    for (int i = 0; i < 6; ++i)
        Down(i, PixelX(-4.0f + 1.5f * i), 500);
    UIFrame();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(items[i]->get_IsPressed()) << i;
    EXPECT_FALSE(items[5]->get_IsPressed());
    // The item of this frame's last began touch, not the slot of a fifth finger.
    EXPECT_EQ(m_Manager->get_PressedUIItem(), items[4]);
    // No touch begins in this frame, so the pressed item is null although five fingers are still
    // held.
    UIFrame();
    EXPECT_EQ(m_Manager->get_PressedUIItem(), nullptr);
    // Lifting one finger must free its own item and leave the others pressed.
    Up(1);
    UIFrame();
    EXPECT_FALSE(items[1]->get_IsPressed());
    EXPECT_TRUE(items[0]->get_IsPressed());
    for (int i : {0, 2, 3, 4, 5})
        Up(i);
    UIFrame();
    // Each followed item clicks exactly once, whichever frame its finger lifted in.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LogCapture::CountOccurrences(Joined(), "I" + std::to_string(i) + ".OnClick"), 1) << i;
}

// The pressed item is read inside the OnAnyPress handler, where listeners would ask for it. The
// second tap misses, and the handler must then see null rather than the item from the tap before.
TEST_F(UIManagerTest, MultiTouchPressedItemIsTheOneTappedEvenWithOneFinger)
{
    m_Manager->set_UseMultiTouch(true);
    sk2dUIItem* field = MakeItem("Field", 0, 0);
    UIFrame();
    sk2dUIItem* seen = nullptr;
    m_Manager->OnAnyPress +=
        Transil::NewDelegateFromLambda<UIAction>([&seen, this] { seen = m_Manager->get_PressedUIItem(); });
    Down(0, 500, 500);
    UIFrame();
    EXPECT_EQ(seen, field);
    Up(0);
    UIFrame();
    Down(0, 900, 900);
    UIFrame();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(UIManagerTest, HoveringPassesUpToHoverEnabledParentsThatStayHoveredOverTheirChildren)
{
    sk2dUIItem* parent = MakeItem("P", 0, 0, 4, 4);
    parent->isHoverEnabled = true;
    sk2dUIItem* child = MakeItem("B", 0, 0, 1, 1, -0.5f, parent->get_transform());
    child->isHoverEnabled = true;
    child->ManuallySetParent(parent);
    // Items are driven directly here, without the manager. The child goes first and its hover
    // climbs to the parent.
    EXPECT_FALSE(child->HoverOver(nullptr));
    EXPECT_EQ(Joined(), "B.OnHoverOver P.OnHoverOver");
    g_UILog.clear();
    // From the child onto the parent: the parent reports the previous item among its own, the child goes out.
    EXPECT_FALSE(parent->HoverOver(child));
    // The argument names where the pointer went. As that is the parent, the parent stays hovered
    // and the child alone goes out; null means that the pointer left the whole chain.
    child->HoverOut(parent);
    EXPECT_EQ(Joined(), "B.OnHoverOut");
    parent->HoverOut(nullptr);
    EXPECT_EQ(Joined(), "B.OnHoverOut P.OnHoverOut");
}

TEST_F(UIManagerTest, NoCreateNeverMakesAManagerAndTheReportsNameWhatIsMissing)
{
    sk2dUIManager::ResetStatics();
    EXPECT_EQ(sk2dUIManager::get_Instance__NoCreate(), nullptr);
    // Asking a second time shows that the first call did not create a manager on the quiet.
    EXPECT_EQ(sk2dUIManager::get_Instance__NoCreate(), nullptr);

    GameObject* perspective = MakeObject("Perspective");
    perspective->AddComponent<VexilEngine::Camera>();
    // Kept inactive while it is set up, so that the UI camera's enabling, which makes the check,
    // waits until the cast type is set and the log is being captured.
    perspective->SetActive(false);
    auto* ui = perspective->AddComponent<sk2dUICamera>();
    ui->raycastType = sk2dRaycastType::Physics2D;
    LogCapture log;
    perspective->SetActive(true);
    UIFrame();  // the fixture's manager starts with no camera registered
    std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text,
                                           "sk2dUICamera - Physics2D raycast only works with orthographic "
                                           "cameras."),
              1);
    EXPECT_FALSE(ui->get_enabled());
    EXPECT_EQ(LogCapture::CountOccurrences(text,
                                           "Unable to find any sk2dUICameras, and no cameras are connected to "
                                           "the sk2dUIManager. You will not be able to interact with the UI."),
              1);
}

TEST_F(UIManagerTest, TheTwoDimensionalCastFindsItemsOnBoxesOfTheFlatWorld)
{
    // With the fixture's 3D camera off, a hit can come from the flat camera alone.
    m_Camera->set_enabled(false);
    MakeUICamera("Flat", 0.0f, -1, sk2dRaycastType::Physics2D);
    GameObject* go = MakeObject("Flat2D");
    go->get_transform()->set_position(Vector3{1, 1, 0});
    go->AddComponent<BoxCollider2D>();
    auto* item = go->AddComponent<sk2dUIItem>();
    UIFrame();
    Down(0, 600, 600);
    UIFrame();
    EXPECT_EQ(m_Manager->get_PressedUIItem(), item);
}

// Whole coordinates print with one decimal, while the time keeps the digits it needs.
TEST_F(UIManagerTest, TheTouchRecordPrintsItsFiveValues)
{
    sk2dUITouch touch = sk2dUITouch::Make(TouchPhase::Moved, 9999, Vector2{1, 2}, Vector2{0.5f, 0}, 0.25f);
    EXPECT_EQ(touch.ToStringImpl()->ToUtf8(), "Moved,9999,(1.0, 2.0),(0.5, 0.0),0.25");
}

TEST_F(UIManagerTest, WithNoFingerDownTheMouseButtonPressesClicksAndHoversTheItem)
{
    sk2dUIItem* item = MakeItem("B", 0, 0, 1, 1);
    item->isHoverEnabled = true;
    SendAllMessages(item);
    // Pixel (100, 100) is world (-4, -4), away from the item, so the first frame begins with
    // nothing hovered.
    MouseAt(100, 100);
    UIFrame();
    g_UILog.clear();

    // Over the item with the button up: hovered.
    MouseAt(500, 500);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnHoverOver");
    g_UILog.clear();
    // Button 0 down: pressed (the hover ends while the button is held), then held and moved, then lifted.
    MouseButton(true);
    UIFrame();
    // The press comes first and the end of the hover after it, within the same frame.
    EXPECT_EQ(Joined(), "B.OnDown B.OnDownUIItem msg:OnDown(B) B.OnHoverOut");
    EXPECT_EQ(m_Manager->get_PressedUIItem(), item);
    g_UILog.clear();
    MouseAt(520, 510);
    // The pointer is now 0.2 and 0.1 units off centre, still on the item, so the stored touch
    // changes and no event follows.
    UIFrame();
    EXPECT_EQ(Joined(), "");
    EXPECT_EQ(item->get_Touch().get_position(), (Vector2{520, 510}));
    EXPECT_EQ(item->get_Touch().get_phase(), TouchPhase::Moved);
    MouseButton(false);
    UIFrame();
    // The lifting frame's cast finds the item again, the button being up: hovered once more.
    EXPECT_EQ(Joined(), "B.OnUp msg:OnUp(B) B.OnClick msg:OnClick(B) B.OnRelease msg:OnRelease(B) B.OnHoverOver");
    EXPECT_EQ(m_Manager->get_PressedUIItem(), nullptr);
    g_UILog.clear();
    // A pointer resting on a hovered item raises nothing more; hover events mark changes.
    UIFrame();
    EXPECT_EQ(Joined(), "");
    MouseAt(100, 100);
    UIFrame();
    EXPECT_EQ(Joined(), "B.OnHoverOut");
}

}  // namespace

}  // namespace UIManagerTestsFile
