/*
 * Feeds simulated fingers, keys and mouse input to the modules, runs frames, and compares the
 * events that handlers receive as lines of text. The handlers append to the shared g_UIEvents, so
 * a test clears it just before the step it checks, and the order of entries is part of what is
 * asserted. InputModulesTest works through TouchInputModule and a raycasting camera,
 * KeyNavigationTest through StandaloneInputModule and a selected object. Boxes sit 100 pixels
 * apart per unit of x around 500, so x = 2 is touched at 700 and x = -2 at 300.
 */
#include "Packages/UI/EventSystems/InputModules.h"
#include "Packages/UI/EventSystems/TestSupport/UITestSupport.h"

#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

#include "Platform/Transil/Heap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace UITest {
using namespace VexilEngine;
using namespace VexilEngine::EventSystems;

// Handles drags only: a press on its child stays with the child.
struct DragOnly : UIBehaviour {
    TRANSIL_CLASS(DragOnly);
    void OnBeginDrag(PointerEventData*) { g_UIEvents.push_back("BeginDrag " + NameOf(get_gameObject())); }
    void OnDrag(PointerEventData*) { g_UIEvents.push_back("Drag " + NameOf(get_gameObject())); }
};
// The struct does not inherit the handler interfaces in C++; the class record lists them here.
// DragOnly lists no end-drag or drop interface, which is why a release over it can leave the log
// empty.
TRANSIL_DEFINE_CLASS(DragOnly, "", "UITestDragOnly", "TestScripts", UIBehaviour)
{
    b.Interface<IBeginDragHandler>();
    b.Interface<IDragHandler>();
    TRANSIL_METHOD(OnBeginDrag);
    TRANSIL_METHOD(OnDrag);
}

// Takes presses and clicks only.
struct PressOnly : UIBehaviour {
    TRANSIL_CLASS(PressOnly);
    void OnPointerDown(PointerEventData*) { g_UIEvents.push_back("Down " + NameOf(get_gameObject())); }
    void OnPointerUp(PointerEventData*) { g_UIEvents.push_back("Up " + NameOf(get_gameObject())); }
    void OnPointerClick(PointerEventData*) { g_UIEvents.push_back("Click " + NameOf(get_gameObject())); }
};
// With no drag interface listed, a drag that begins on this object goes to a handler further up
// the hierarchy.
TRANSIL_DEFINE_CLASS(PressOnly, "", "UITestPressOnly", "TestScripts", UIBehaviour)
{
    b.Interface<IPointerDownHandler>();
    b.Interface<IPointerUpHandler>();
    b.Interface<IPointerClickHandler>();
    TRANSIL_METHOD(OnPointerDown);
    TRANSIL_METHOD(OnPointerUp);
    TRANSIL_METHOD(OnPointerClick);
}

// Remembers the click count of the last click.
struct ClickCounter : UIBehaviour {
    TRANSIL_CLASS(ClickCounter);
    // Static, so it is shared by all instances and keeps its value between cases; read it right
    // after the click it should describe.
    static int s_Last;
    void OnPointerClick(PointerEventData* data) { s_Last = data->clickCount; }
};
int ClickCounter::s_Last = 0;
TRANSIL_DEFINE_CLASS(ClickCounter, "", "UITestClickCounter", "TestScripts", UIBehaviour)
{
    b.Interface<IPointerClickHandler>();
    TRANSIL_METHOD(OnPointerClick);
}

namespace {

constexpr int kRightArrow = 275;
constexpr int kReturn = 13;
constexpr int kEscape = 27;

class InputModulesTest : public UIEventsTest {
protected:
    void SetUp() override
    {
        UIEventsTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the lines below would run on a half-built scene.
        if (HasFatalFailure())
            return;
        VexilEngine::Camera* camera = MakeCamera("Camera");
        camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
        m_System = MakeEventSystem(&m_SystemObject);
        m_Touch = m_SystemObject->GetComponent<TouchInputModule>();
        m_Button = MakeBox("Button", 0, 0);
        m_Button->AddComponent<Recorder>();
        // One frame lets the event system pick its module before a test sends input; clearing
        // afterwards drops whatever that frame logged.
        Frame();
        g_UIEvents.clear();
    }
    EventSystem* m_System = nullptr;
    GameObject* m_SystemObject = nullptr;
    TouchInputModule* m_Touch = nullptr;
    GameObject* m_Button = nullptr;
};

TEST_F(InputModulesTest, ATapEntersDownsUpsClicksAndExits)
{
    EXPECT_EQ(m_System->get_currentInputModule(), m_Touch);
    Down(0, 500, 500);
    Frame();
    EXPECT_TRUE(m_System->IsPointerOverGameObject(0));
    Up(0);
    Frame();
    // The click count n turns from 0 to 1 between Down and InitDrag, so the down handler still
    // sees the old count. Exit comes last because a lifted finger no longer hovers over anything.
    EXPECT_EQ(Joined(),
              "Enter Button id=0 n=0, Down Button id=0 n=0, InitDrag Button id=0 n=1, Up Button id=0 n=1, "
              "Click Button id=0 n=1, Exit Button id=0 n=1");
    EXPECT_FALSE(m_System->IsPointerOverGameObject(0));
    // The record goes in the same frame as the release, after its events are sent.
    EXPECT_EQ(m_Touch->GetLastPointerEventData(0), nullptr);
}

TEST_F(InputModulesTest, ADragStartsAtTheThresholdAndDropsOnTheObjectUnderTheRelease)
{
    // Squared, the three moves are 25 against 25, 24.01 against 25, and 0.01 with the threshold
    // switched off.
    EXPECT_TRUE(PointerInputModule::ShouldStartDrag(Vector2{0, 0}, Vector2{5, 0}, 5.0f, true));
    EXPECT_FALSE(PointerInputModule::ShouldStartDrag(Vector2{0, 0}, Vector2{4.9f, 0}, 5.0f, true));
    EXPECT_TRUE(PointerInputModule::ShouldStartDrag(Vector2{0, 0}, Vector2{0.1f, 0}, 5.0f, false));

    GameObject* target = MakeBox("Target", 2, 0);
    target->AddComponent<Recorder>();
    Down(0, 500, 500);
    Frame();
    // Four pixels from the press at 500 is too short, so BeginDrag must wait for 506, six pixels
    // away. Distance counts from the press point, not from the last position: the second step
    // alone is just two pixels.
    Move(0, 504, 500);
    Frame();
    g_UIEvents.clear();
    Move(0, 506, 500);
    Frame();
    EXPECT_EQ(Joined(), "BeginDrag Button id=0 n=1, Drag Button id=0 n=1");
    g_UIEvents.clear();
    Move(0, 700, 500);
    Frame();
    Up(0);
    Frame();
    // Hover follows the finger to Target while Drag stays with Button. On release Button gets Up
    // but no Click, since the finger is now over Target, and Drop reaches Target before Button's
    // EndDrag.
    EXPECT_EQ(Joined(),
              "Exit Button id=0 n=1, Enter Target id=0 n=1, Drag Button id=0 n=1, Up Button id=0 n=1, "
              "Drop Target id=0 n=1, EndDrag Button id=0 n=1, Exit Target id=0 n=1");
}

TEST_F(InputModulesTest, DraggingAnotherObjectThanThePressedOneReleasesThePress)
{
    GameObject* frame = MakeBox("Frame", 3, 0, 1.0f, 2.0f, 2.0f);
    frame->AddComponent<DragOnly>();
    // Knob is a child of Frame and lies in front of it, so the press at 800 hits Knob, while the
    // drag finds its handler on the parent.
    GameObject* knob = MakeBox("Knob", 3, 0, 0.0f, 0.5f, 0.5f, frame);
    knob->AddComponent<PressOnly>();
    Down(0, 800, 500);
    Frame();
    g_UIEvents.clear();
    Move(0, 810, 500);
    Frame();
    EXPECT_EQ(Joined(), "BeginDrag Frame, Up Knob, Drag Frame");
    g_UIEvents.clear();
    Up(0);
    Frame();
    // The press on Knob ended when the drag began, so the release has nobody left to tell: no
    // second Up, no Click, and DragOnly handles no end of drag.
    EXPECT_EQ(Joined(), "");
}

TEST_F(InputModulesTest, ASecondFingerHasItsOwnRecordAndItsOwnEvents)
{
    GameObject* other = MakeBox("Other", -2, 0);
    other->AddComponent<Recorder>();
    Down(0, 500, 500);
    Frame();
    Down(1, 300, 500);
    Frame();
    g_UIEvents.clear();
    Up(0);
    Frame();
    EXPECT_EQ(Joined(), "Up Button id=0 n=1, Click Button id=0 n=1, Exit Button id=0 n=1");
    // Lifting finger 0 removes its own record and leaves that of finger 1, whose press is still
    // open.
    EXPECT_NE(m_Touch->GetLastPointerEventData(1), nullptr);
    g_UIEvents.clear();
    Up(1);
    Frame();
    EXPECT_EQ(Joined(), "Up Other id=1 n=1, Click Other id=1 n=1, Exit Other id=1 n=1");
}

TEST_F(InputModulesTest, AFingerFirstSeenMovingCountsAsPressed)
{
    Touch moving{};
    moving.m_FingerId = 7;
    moving.m_Position = Vector2{500, 500};
    moving.m_Phase = TouchPhase::Moved;
    // The flags start with the opposite of the expected values, so the checks fail if the call
    // leaves either one unwritten.
    bool pressed = false;
    bool released = true;
    PointerEventData* data = m_Touch->GetTouchPointerEventData(moving, pressed, released);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(released);
    EXPECT_EQ(data->pointerId, 7);
    EXPECT_EQ(data->delta.get_sqrMagnitude(), 0.0f);
    // The first sighting already includes the hit test, so the press knows its target in the same
    // frame.
    EXPECT_EQ(data->pointerCurrentRaycast.m_GameObject, m_Button);
    // Seen again, moving: no longer a press, and the delta is the move.
    moving.m_Position = Vector2{510, 500};
    m_Touch->GetTouchPointerEventData(moving, pressed, released);
    EXPECT_FALSE(pressed);
    EXPECT_EQ(data->delta.x, 10.0f);
    // The position stays at 510 here; the phase alone ends the touch.
    moving.m_Phase = TouchPhase::Canceled;
    m_Touch->GetTouchPointerEventData(moving, pressed, released);
    EXPECT_TRUE(released);
}

TEST_F(InputModulesTest, ExitsGoUpToTheCommonAncestorAndEntersDownFromIt)
{
    GameObject* parent = MakeObject("P");
    parent->AddComponent<Recorder>();
    GameObject* a = MakeObject("A");
    a->get_transform()->set_parent(parent->get_transform());
    a->AddComponent<Recorder>();
    GameObject* b = MakeObject("B");
    b->get_transform()->set_parent(parent->get_transform());
    b->AddComponent<Recorder>();
    PointerEventData* data = NewPointerData();
    m_Touch->HandlePointerExitAndEnter(data, a);
    // Nothing was entered before, so there is no common ancestor and the chain is entered up to
    // the root, with the child ahead of the parent.
    EXPECT_EQ(Joined(), "Enter A id=-1 n=0, Enter P id=-1 n=0");
    g_UIEvents.clear();
    m_Touch->HandlePointerExitAndEnter(data, b);
    // P is the common ancestor of A and B. It stays entered and gets neither event, which keeps a
    // parent's hover steady while the pointer moves among its children.
    EXPECT_EQ(Joined(), "Exit A id=-1 n=0, Enter B id=-1 n=0");
    g_UIEvents.clear();
    m_Touch->HandlePointerExitAndEnter(data, nullptr);
    EXPECT_EQ(Joined(), "Exit B id=-1 n=0, Exit P id=-1 n=0");
    EXPECT_EQ(data->pointerEnter, nullptr);
}

TEST_F(InputModulesTest, MoveDirectionsFollowTheLargerAxisOutsideTheDeadZone)
{
    struct Case {
        float x, y;
        MoveDirection expected;
    } cases[] = {{0.5f, 0.5f, MoveDirection::Up},
                 {0.4f, 0.3f, MoveDirection::None},
                 {-1.0f, 0.2f, MoveDirection::Left},
                 {0.0f, -1.0f, MoveDirection::Down},
                 {0.7f, 0.69f, MoveDirection::Right}};
    for (const Case& c : cases)
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(InputModulesTest, ATouchFrameAllocatesNothingOnceItsRecordsExist)
{
    // Without the raycaster: the physics queries hand out new hit arrays by their own contract.
    GameObject::Find(Transil::String::New("Camera"))->GetComponent<PhysicsRaycaster>()->set_enabled(false);
    Down(0, 500, 500);
    Down(1, 300, 500);
    Frame();
    Move(0, 520, 500);
    Frame();
    // Warm-up calls let records and lists be made before the count starts. Process is called
    // directly so that the total covers the module's own work and not that of a whole frame.
    for (int i = 0; i < 3; ++i)
        m_Touch->Process();
    const uint64_t before = Transil::Heap::TotalBytesAllocated();
    for (int i = 0; i < 20; ++i)
        m_Touch->Process();
    EXPECT_EQ(Transil::Heap::TotalBytesAllocated() - before, 0u);
}

class KeyNavigationTest : public UIEventsTest {
protected:
    void SetUp() override
    {
        UIEventsTest::SetUp();
        if (HasFatalFailure())
            return;
        GameObject* go = MakeObject("Keys");
        // The object stays inactive while it is put together, so the activation flag is set before
        // the module is enabled.
        go->SetActive(false);
        m_System = go->AddComponent<EventSystem>();
        m_Module = go->AddComponent<StandaloneInputModule>();
        m_Module->m_AllowActivationOnMobileDevice = true;
        go->SetActive(true);
        m_Selected = MakeObject("Selected");
        m_Selected->AddComponent<Recorder>();
        Frame();
        m_System->SetSelectedGameObject(m_Selected);
        Frame();
        g_UIEvents.clear();
    }
    // The selected object gets an UpdateSelected event in each frame, which would bury the events
    // under test. Searching backwards from position 0 can match at the very start only, so this is
    // a prefix test.
    std::vector<std::string> Without(const char* kind) const
    {
        std::vector<std::string> kept;
        for (const std::string& entry : g_UIEvents)
            if (entry.rfind(kind, 0) != 0)
                kept.push_back(entry);
        return kept;
    }
    EventSystem* m_System = nullptr;
    StandaloneInputModule* m_Module = nullptr;
    GameObject* m_Selected = nullptr;
};

TEST_F(KeyNavigationTest, AHeldArrowMovesAtOnceThenTenTimesASecond)
{
    EXPECT_EQ(m_System->get_currentInputModule(), m_Module);
    PressKey(kRightArrow);
    // The first move comes in the frame of the key press, without waiting for the repeat gap.
    Frame(0.04);
    EXPECT_EQ(Without("UpdateSelected"), std::vector<std::string>{"Move Selected 2 1.000000"});
    g_UIEvents.clear();
    // With a gap of 0.1 s, the frame at 0.08 s is too early and the one at 0.12 s sends. The next
    // falls due at 0.22 s and is sent at 0.24 s, the third at 0.34 s and is sent at 0.36 s.
    Frames(9, 0.04);  // 0.36 s more: moves after 0.12, 0.24 and 0.36 s
    EXPECT_EQ(Without("UpdateSelected").size(), 3u);
    ReleaseKey(kRightArrow);
    // These frames absorb anything still under way from the release. The 0.2 s checked after them
    // is longer than the repeat gap, so a key still taken as held would show up.
    Frames(5, 0.04);
    g_UIEvents.clear();
    Frames(5, 0.04);
    EXPECT_EQ(Without("UpdateSelected"), std::vector<std::string>{});
}

TEST_F(KeyNavigationTest, MousePressesWithinThreeTenthsOfASecondCountAsOneMoreClick)
{
    VexilEngine::Camera* camera = MakeCamera("Camera");
    camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
    GameObject* button = MakeBox("Button", 0, 0);
    button->AddComponent<PressOnly>();
    button->AddComponent<ClickCounter>();
    m_Input->SetMousePosition(Vector2f(500, 500));
    struct Case {
        double gap;
        int count;
    } cases[] = {{0.25, 2}, {0.35, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        PressKey(kFirstMouseButtonKeyCode);
        Frame(0.05);
        ReleaseKey(kFirstMouseButtonKeyCode);
        Frame(0.05);
        // The two frames of 0.05 s around this one complete the gap from press to press: for 0.25
        // that is 0.05 + 0.15 + 0.05. It falls inside 0.3 s and counts 2, while 0.35 falls outside
        // and starts again at 1.
        Frame(c.gap - 0.1);
        PressKey(kFirstMouseButtonKeyCode);
        Frame(0.05);
        ReleaseKey(kFirstMouseButtonKeyCode);
        Frame(0.05);
        EXPECT_EQ(ClickCounter::s_Last, c.count);
        // A full second puts the next case's first press beyond the limit, so its count starts at
        // 1.
        Frame(1.0);
    }
    // A press and release in one frame: down, up and click in that frame.
    g_UIEvents.clear();
    // Both changes arrive before a single frame, the case FramePressState::PressedAndReleased
    // stands for. Treating press and release as alternatives would lose the Up and the Click.
    PressKey(kFirstMouseButtonKeyCode);
    ReleaseKey(kFirstMouseButtonKeyCode);
    Frame();
    EXPECT_EQ(Without("UpdateSelected"), (std::vector<std::string>{"Down Button", "Up Button", "Click Button"}));
}

TEST_F(KeyNavigationTest, AScrollGoesToTheFirstScrollHandlerUpFromTheObjectUnderTheMouse)
{
    VexilEngine::Camera* camera = MakeCamera("Camera");
    camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
    GameObject* list = MakeObject("List");
    list->AddComponent<Recorder>();
    // Row has no handler of its own; it is what the ray hits, and the scroll climbs from it to
    // List.
    MakeBox("Row", 0, 0, 0, 1, 1, list);
    m_Input->SetMousePosition(Vector2f(500, 500));
    Frame();
    g_UIEvents.clear();
    m_Input->SetMouseScrollDelta(Vector2f(0, 2));
    Frame();
    const std::vector<std::string> events = Without("UpdateSelected");
    // Looks for one entry and not the whole list, so other events in that frame do not matter. The
    // id -1 is kMouseLeftId, as scrolling travels in the left button's event data.
    EXPECT_NE(std::find(events.begin(), events.end(), "Scroll List id=-1 n=0"), events.end()) << Joined();
}

TEST_F(KeyNavigationTest, SubmitAndCancelInOneFrameBothReachTheSelection)
{
    PressKey(kReturn);
    PressKey(kEscape);
    Frame();
    // One key does not use up the frame for the other, and Submit goes first.
    EXPECT_EQ(Without("UpdateSelected"), (std::vector<std::string>{"Submit Selected", "Cancel Selected"}));
    // Held keys send nothing more; a still mouse with no button change sends nothing at all.
    g_UIEvents.clear();
    Frames(3);
    EXPECT_EQ(Without("UpdateSelected"), std::vector<std::string>{});
    // Counts the unfiltered log: one UpdateSelected for each of the three frames and nothing else.
    EXPECT_EQ(g_UIEvents.size(), 3u);
}

}  // namespace
}  // namespace UITest
