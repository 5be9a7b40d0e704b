/*
 * Checks how ExecuteEvents delivers events to components on one object and up a chain of parents.
 * The handlers append a line to the shared g_UIEvents list, and the tests compare that list,
 * joined by Joined(), with an expected string, so both the receivers and their order are checked.
 * Tests with several stages clear the list between them. The small behaviours at the top stand for
 * special handlers: one that throws, one that starts a second walk and one that only counts. The
 * fixture creates the EventSystem and wraps the pointer-down calls.
 */
#include "Packages/UI/EventSystems/ExecuteEvents.h"
#include "Packages/UI/EventSystems/TestSupport/UITestSupport.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace UITest {
using namespace VexilEngine;
using namespace VexilEngine::EventSystems;

// A pointer-down handler that fails.
struct Thrower : UIBehaviour {
    TRANSIL_CLASS(Thrower);
    void OnPointerDown(PointerEventData*)
    {
        // Recorded before the throw, so the test can tell that this handler ran even though it
        // failed.
        g_UIEvents.push_back("Thrower");
        Transil::ThrowInvalidOperation("handler failed");
    }
};
TRANSIL_DEFINE_CLASS(Thrower, "", "UITestThrower", "TestScripts", UIBehaviour)
{
    // Delivery is asked for by interface type, so the behaviour has to register the interface as
    // well as have a method of the right name.
    b.Interface<IPointerDownHandler>();
    TRANSIL_METHOD(OnPointerDown);
}

// A pointer-down handler that runs a hierarchy walk of its own from another object while it handles the event.
struct NestedWalker : UIBehaviour {
    TRANSIL_CLASS(NestedWalker);
    TRANSIL_DECLARE_FIELD(GameObject*, other);
    TRANSIL_DECLARE_FIELD(GameObject*, nestedResult);
    void OnPointerDown(PointerEventData* data)
    {
        g_UIEvents.push_back("Walker " + NameOf(get_gameObject()));
        if (other != nullptr) {
            GameObject* from = other;
            // Cleared before the nested walk starts, so a second pointer-down on this object would
            // only be recorded and would not start another walk. The start object is kept in a
            // local for that reason.
            other = nullptr;
            nestedResult = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
                from, data, ExecuteEvents::get_pointerDownHandler());
        }
    }
};
TRANSIL_DEFINE_CLASS(NestedWalker, "", "UITestNestedWalker", "TestScripts", UIBehaviour)
{
    b.Interface<IPointerDownHandler>();
    TRANSIL_METHOD(OnPointerDown);
}

// Counts its pointer-downs without allocating.
struct DownCounter : UIBehaviour {
    TRANSIL_CLASS(DownCounter);
    TRANSIL_DECLARE_FIELD(int32_t, count);
    void OnPointerDown(PointerEventData*) { ++count; }
};
TRANSIL_DEFINE_CLASS(DownCounter, "", "UITestDownCounter", "TestScripts", UIBehaviour)
{
    b.Interface<IPointerDownHandler>();
    TRANSIL_METHOD(OnPointerDown);
}

namespace {

class ExecuteEventsTest : public UIEventsTest {
protected:
    void SetUp() override
    {
        UIEventsTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be tested here before more objects are built on a broken set-up.
        if (HasFatalFailure())
            return;
        m_System = MakeEventSystem();
    }
    bool Down(GameObject* target) { return Down(target, NewPointerData()); }
    bool Down(GameObject* target, BaseEventData* data)
    {
        // The return value tells whether the target had a handler for the event, not whether the
        // handler succeeded.
        return ExecuteEvents::Execute<IPointerDownHandler>(target, data, ExecuteEvents::get_pointerDownHandler());
    }
    GameObject* DownHierarchy(GameObject* root)
    {
        return ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(root, NewPointerData(),
                                                                    ExecuteEvents::get_pointerDownHandler());
    }
    EventSystem* m_System = nullptr;
};

TEST_F(ExecuteEventsTest, EveryLiveHandlerOfTheTargetReceivesInComponentOrder)
{
    GameObject* go = MakeObject("Target");
    go->AddComponent<Recorder>();
    go->AddComponent<Recorder>();
    EXPECT_TRUE(Down(go));
    EXPECT_EQ(Joined(), "Down Target id=-1 n=0, Down Target id=-1 n=0");

    g_UIEvents.clear();
    GameObject* parent = MakeObject("Parent");
    parent->AddComponent<Recorder>();
    GameObject* child = MakeObject("Child");
    child->get_transform()->set_parent(parent->get_transform());
    // A disabled component does not count as a handler, so the direct call returns false and the
    // walk from the child goes on to the parent.
    child->AddComponent<Recorder>()->set_enabled(false);
    EXPECT_FALSE(Down(child));
    EXPECT_EQ(DownHierarchy(child), parent);
    EXPECT_EQ(Joined(), "Down Parent id=-1 n=0");

    // Handlers on the child and the parent: only the child's.
    g_UIEvents.clear();
    child->GetComponent<Recorder>()->set_enabled(true);
    // The walk stops at the first object that handles the event and returns that object. The
    // parent's enabled recorder therefore adds no line.
    EXPECT_EQ(DownHierarchy(child), child);
    EXPECT_EQ(Joined(), "Down Child id=-1 n=0");

    // An inactive object has no handlers; the walk up from it skips it.
    g_UIEvents.clear();
    child->SetActive(false);
    EXPECT_FALSE(Down(child));
    EXPECT_FALSE(ExecuteEvents::CanHandleEvent<IPointerDownHandler>(child));
    // The search starts at the inactive child but still climbs through its transform, so the
    // parent is found. No event is sent by this query, which is why the list is still empty at the
    // end.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerDownHandler>(child), parent);
    EXPECT_EQ(DownHierarchy(nullptr), nullptr);
    EXPECT_FALSE(Down(nullptr));
    EXPECT_EQ(Joined(), "");
}

TEST_F(ExecuteEventsTest, AFailingHandlerIsLoggedAndTheNextStillReceives)
{
    GameObject* go = MakeObject("Target");
    go->AddComponent<Thrower>();
    go->AddComponent<Recorder>();
    ConsoleCapture console;
    // The thrower was added first, so it runs first. Its exception must end only its own call: the
    // recorder after it still receives, and the result is still true.
    EXPECT_TRUE(Down(go));
    EXPECT_EQ(Joined(), "Thrower, Down Target id=-1 n=0");
    EXPECT_TRUE(console.Contains("handler failed"));
}

TEST_F(ExecuteEventsTest, PointerEventsRefusePlainDataForEachHandlerAndStillCountAsHandled)
{
    GameObject* go = MakeObject("Target");
    go->AddComponent<Recorder>();
    go->AddComponent<Recorder>();
    ConsoleCapture console;
    // Plain base data is passed where pointer data is expected. Neither recorder is called, yet
    // the target had handlers, so the event counts as handled.
    EXPECT_TRUE(Down(go, Transil::New<BaseEventData>(m_System)));
    EXPECT_EQ(Joined(), "");
    // The message is expected twice because the type is checked for each of the two recorders, not
    // once for the whole event.
    EXPECT_EQ(console.Count("Invalid type: VexilEngine.EventSystems.BaseEventData passed to event expecting "
                            "VexilEngine.EventSystems.PointerEventData"),
              2);
    // Selection kinds take the data as it is.
    EXPECT_TRUE(ExecuteEvents::Execute<ISelectHandler>(go, Transil::New<BaseEventData>(m_System),
                                                       ExecuteEvents::get_selectHandler()));
    EXPECT_EQ(Joined(), "Select Target, Select Target");
}

TEST_F(ExecuteEventsTest, AHandlersOwnHierarchyWalkLeavesTheOuterWalksResultAlone)
{
    // Outer: Leaf (no handler) -> Middle (walker) -> Top. The walker's own walk starts from a deep chain elsewhere.
    GameObject* top = MakeObject("Top");
    GameObject* middle = MakeObject("Middle");
    middle->get_transform()->set_parent(top->get_transform());
    GameObject* leaf = MakeObject("Leaf");
    leaf->get_transform()->set_parent(middle->get_transform());
    auto* walker = middle->AddComponent<NestedWalker>();
    GameObject* otherRoot = MakeObject("OtherRoot");
    otherRoot->AddComponent<Recorder>();
    GameObject* previous = otherRoot;
    // Builds OtherRoot > Other0 > ... > Other4 and leaves previous at Other4. The nested walk thus
    // passes six objects, more than the three of the outer chain, so a chain list shared by both
    // walks would be visibly overwritten.
    for (int i = 0; i < 5; ++i) {
        GameObject* next = MakeObject(("Other" + std::to_string(i)).c_str());
        next->get_transform()->set_parent(previous->get_transform());
        previous = next;
    }
    walker->other = previous;
    EXPECT_EQ(DownHierarchy(leaf), middle);
    // The nested walk ends at OtherRoot while the outer one still returns Middle. Top is never
    // reached, because Middle handled the event.
    EXPECT_EQ(walker->nestedResult, otherRoot);
    EXPECT_EQ(Joined(), "Walker Middle, Down OtherRoot id=-1 n=0");
}

TEST_F(ExecuteEventsTest, TheEventFunctionsCallTheirKindsMethod)
{
    GameObject* go = MakeObject("T");
    go->AddComponent<Recorder>();
    PointerEventData* pointer = NewPointerData();
    BaseEventData* base = Transil::New<BaseEventData>(m_System);
    AxisEventData* axis = Transil::New<AxisEventData>(m_System);
    // No interface is named in these calls; it follows from the type of the event function. The
    // order of the calls is the order of the expected string below.
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_pointerEnterHandler());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_pointerExitHandler());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_pointerUpHandler());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_pointerClickHandler());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_initializePotentialDrag());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_beginDragHandler());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_dragHandler());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_endDragHandler());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_dropHandler());
    ExecuteEvents::Execute(go, pointer, ExecuteEvents::get_scrollHandler());
    ExecuteEvents::Execute(go, base, ExecuteEvents::get_updateSelectedHandler());
    ExecuteEvents::Execute(go, base, ExecuteEvents::get_deselectHandler());
    ExecuteEvents::Execute(go, axis, ExecuteEvents::get_moveHandler());
    ExecuteEvents::Execute(go, base, ExecuteEvents::get_submitHandler());
    ExecuteEvents::Execute(go, base, ExecuteEvents::get_cancelHandler());
    EXPECT_EQ(Joined(),
              "Enter T id=-1 n=0, Exit T id=-1 n=0, Up T id=-1 n=0, Click T id=-1 n=0, InitDrag T id=-1 "
              "n=0, BeginDrag T id=-1 n=0, Drag T id=-1 n=0, EndDrag T id=-1 n=0, Drop T id=-1 n=0, Scroll "
              "T id=-1 n=0, UpdateSelected T, Deselect T, Move T 4 0.000000, Submit T, Cancel T");
}

TEST_F(ExecuteEventsTest, AnEventAllocatesNothingOnceThePoolsHoldTheirLists)
{
    GameObject* top = MakeObject("Top");
    auto* counter = top->AddComponent<DownCounter>();
    // A disabled recorder gives the filter something to reject on each event, so that path is
    // covered by the allocation check as well.
    top->AddComponent<Recorder>()->set_enabled(false);
    GameObject* leaf = MakeObject("Leaf");
    leaf->get_transform()->set_parent(top->get_transform());
    PointerEventData* data = NewPointerData();
    auto send = [&] {
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(leaf, data, ExecuteEvents::get_pointerDownHandler());
        ExecuteEvents::Execute<IPointerDownHandler>(top, data, ExecuteEvents::get_pointerDownHandler());
    };
    // The first rounds let the pools grow to the size they need. The pointer data is also created
    // before the measurement, so only the cost of sending is counted.
    for (int i = 0; i < 3; ++i)
        send();
    const uint64_t before = Transil::Heap::TotalBytesAllocated();
    for (int i = 0; i < 50; ++i)
        send();
    EXPECT_EQ(Transil::Heap::TotalBytesAllocated() - before, 0u);
    // One send reaches the counter twice, once through the walk from the leaf and once directly.
    // With 3 warm-up rounds and 50 measured ones that makes 53 * 2 = 106.
    EXPECT_EQ(counter->count, 106);
}

}  // namespace
}  // namespace UITest
