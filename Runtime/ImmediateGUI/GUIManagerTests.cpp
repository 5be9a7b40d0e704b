/*
 * Tests the GUI pass with fake behaviours in place of script objects. The fixture installs a call
 * table that finds the fakes by ID, runs their callbacks inside the real GUIState and clip stack,
 * and logs each call as text such as "A Layout". A test registers fakes, sends events through the
 * manager or the queue, and compares the log, the event type and the manager's focus and mouse
 * flags. The fake list and the log are globals, so the fixture empties them after each test.
 */
#include "Runtime/ImmediateGUI/GUIManager.h"

#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/InputEventQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Behaviours as the pass sees them: by instance ID, each with its own GUI state and GUI code.
struct FakeGUIBehaviour {
    SInt32 id;
    std::string name;
    // Chooses between the single direct call and the layout call followed by the event call.
    bool layout = true;
    // Cleared to imitate a destroyed behaviour: the lookup then fails although the fake stays in
    // the list.
    bool alive = true;
    ObjectGUIState state;
    std::function<void(GUIState&)> onGUI;
};

std::vector<FakeGUIBehaviour*> s_FakeBehaviours;
std::vector<std::string> s_FakeGUICalls;

// Types without a case, such as KeyUp and MouseMove, are logged as "Other".
const char* FakeGUITypeName(SInt64 type)
{
    switch (type) {
    case kGUIEventMouseDown:
        return "MouseDown";
    case kGUIEventMouseUp:
        return "MouseUp";
    case kGUIEventKeyDown:
        return "KeyDown";
    case kGUIEventRepaint:
        return "Repaint";
    case kGUIEventLayout:
        return "Layout";
    case kGUIEventUsed:
        return "Used";
    default:
        return "Other";
    }
}

FakeGUIBehaviour* FindFakeGUIBehaviour(SInt32 id)
{
    for (FakeGUIBehaviour* fake : s_FakeBehaviours)
        if (fake->id == id && fake->alive)
            return fake;
    return nullptr;
}

// The layout and GUI entries use the lookup result without a null check, so they depend on the
// pass asking isParticipating just before each of them.
const GUIParticipantCalls kFakeGUICalls = {
    [](const ListNode<TransilBehaviour>&, std::vector<SInt32>& ids) {
        for (FakeGUIBehaviour* fake : s_FakeBehaviours)
            if (fake->alive)
                ids.push_back(fake->id);
    },
    [](SInt32 id) { return FindFakeGUIBehaviour(id) != nullptr; },
    [](SInt32 id) { return FindFakeGUIBehaviour(id)->layout; },
    [](SInt32 id, int layout, int) {
        FakeGUIBehaviour* fake = FindFakeGUIBehaviour(id);
        GUIState& state = *GetImmediateGUIState();
        GUIEventRecord& event = state.GetCurrentEvent();
        // Logged before the callback runs, so the entry shows the type the behaviour received: one
        // that uses a press still reads "A MouseDown".
        s_FakeGUICalls.push_back(fake->name + " " + FakeGUITypeName(event.m_Type) + (layout ? "" : " (no layout)"));
        // The clip stack encloses the object state, and both are closed in reverse order after the
        // callback.
        state.clips.BeginOnGUI(event);
        state.BeginObject(fake->state);
        if (fake->onGUI)
            fake->onGUI(state);
        state.EndObject();
        state.clips.EndOnGUI(event);
        // Read after the callback, so a type changed to Used there becomes the return value that
        // stops the input pass.
        return event.m_Type == kGUIEventUsed;
    },
    [](SInt32 id) -> ObjectGUIState* {
        FakeGUIBehaviour* fake = FindFakeGUIBehaviour(id);
        return fake != nullptr ? &fake->state : nullptr;
    },
    [] {},
};

GUIEventRecord PassTestEvent(SInt64 type, UInt16 character = 0, SInt32 modifiers = 0)
{
    GUIEventRecord event;
    event.m_Type = type;
    event.m_Character = character;
    event.m_Modifiers = modifiers;
    return event;
}

class GUIPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateImmediateGUIManager();
        GetImmediateGUIManager()->SetParticipantCalls(kFakeGUICalls);
        for (int i = 0; i < 3; ++i) {
            m_Behaviours[i].id = 100 + i;
            // Gives IDs 100, 101 and 102 the names A, B and C.
            m_Behaviours[i].name = std::string(1, char('A' + i));
        }
    }
    void TearDown() override
    {
        // The list points into the fixture's own array, which does not outlive the test.
        s_FakeBehaviours.clear();
        s_FakeGUICalls.clear();
        DestroyImmediateGUIManager();
    }
    void Register(std::initializer_list<int> which)
    {
        for (int i : which)
            s_FakeBehaviours.push_back(&m_Behaviours[i]);
    }
    // Empties the log as it returns it, so each check sees only the calls made since the one
    // before.
    std::vector<std::string> TakeCalls() { return std::exchange(s_FakeGUICalls, {}); }
    GUIManager& Manager() { return *GetImmediateGUIManager(); }

    FakeGUIBehaviour m_Behaviours[3];
};

using Calls = std::vector<std::string>;

void UseEvent(GUIState& state) { state.GetCurrentEvent().m_Type = kGUIEventUsed; }

}  // namespace

TEST_F(GUIPass, InputRunsLayoutThenTheEventInOrderAndRepaintRunsBackwards)
{
    Register({0, 1});
    GUIEventRecord down = PassTestEvent(kGUIEventMouseDown);
    Manager().DoGUIEvent(down, true);
    // Neither callback changes its depth, so both have depth 1 and registration order decides.
    EXPECT_EQ(TakeCalls(), (Calls{"A Layout", "B Layout", "A MouseDown", "B MouseDown"}));
    EXPECT_EQ(down.m_Type, kGUIEventMouseDown);
    EXPECT_FALSE(Manager().GetMouseUsed());

    // A use by A stops B, marks the event and the mouse as used.
    m_Behaviours[0].onGUI = [](GUIState& state) {
        // Limited to the press, so that the Layout call before it goes through unused.
        if (state.GetCurrentEvent().m_Type == kGUIEventMouseDown)
            UseEvent(state);
    };
    down = PassTestEvent(kGUIEventMouseDown);
    Manager().DoGUIEvent(down, true);
    EXPECT_EQ(TakeCalls(), (Calls{"A Layout", "B Layout", "A MouseDown"}));
    EXPECT_EQ(down.m_Type, kGUIEventUsed);
    EXPECT_TRUE(Manager().GetMouseUsed());

    Manager().Repaint();
    // A repaint does its own layout and then walks the depth list from the back. It also clears
    // the mouse flag that the used press had set.
    EXPECT_EQ(TakeCalls(), (Calls{"A Layout", "B Layout", "B Repaint", "A Repaint"}));
    EXPECT_FALSE(Manager().GetMouseUsed());
}

TEST_F(GUIPass, BehaviourWithoutLayoutIsCalledOnceAndAnEmptyListOnlyClearsMouseUsed)
{
    m_Behaviours[0].layout = false;
    // Uses whatever event arrives. A has no Layout call, so its one call is the MouseUp itself.
    m_Behaviours[0].onGUI = UseEvent;
    Register({0, 1});
    GUIEventRecord up = PassTestEvent(kGUIEventMouseUp);
    Manager().DoGUIEvent(up, true);
    // B still lays out, but the event was used before its turn.
    EXPECT_EQ(TakeCalls(), (Calls{"A MouseUp (no layout)", "B Layout"}));
    EXPECT_EQ(up.m_Type, kGUIEventUsed);
    EXPECT_TRUE(Manager().GetMouseUsed());

    s_FakeBehaviours.clear();
    // With nobody registered the pass returns before the rule that an unused press clears the
    // focus, so the 9 must survive.
    Manager().SetKeyboardControl(9);
    GUIEventRecord down = PassTestEvent(kGUIEventMouseDown);
    Manager().DoGUIEvent(down, true);
    EXPECT_FALSE(Manager().GetMouseUsed());
    EXPECT_EQ(Manager().GetKeyboardControl(), 9);
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(GUIPass, UnusedClickClearsTheKeyboardControlAndTabMovesIt)
{
    SInt32 ids[2][2];
    for (int b = 0; b < 2; ++b)
        m_Behaviours[b].onGUI = [&ids, b](GUIState& state) {
            // Both controls share hint 5. The cursor moves past each match, so they still get
            // separate IDs, and the KeyDown call finds the same IDs that Layout created.
            for (int c = 0; c < 2; ++c)
                ids[b][c] = state.GetControlID(5, kGUIFocusKeyboard);
        };
    Register({0, 1});
    GUIEventRecord tab = PassTestEvent(kGUIEventKeyDown, 9);
    Manager().DoGUIEvent(tab, true);
    EXPECT_EQ(Manager().GetKeyboardControl(), ids[0][0]);  // nothing focused: the first focusable
    struct Step {
        UInt16 character;
        SInt32 modifiers;
        int behaviour, control;
    };
    // Forward across the behaviours, wrapping; Shift-Tab (or character 25) back.
    for (const Step& step :
         {Step{9, 0, 0, 1}, Step{9, 0, 1, 0}, Step{9, 0, 1, 1}, Step{9, 0, 0, 0}, Step{9, kGUIModifierShift, 1, 1},
          Step{25, kGUIModifierShift, 1, 0}, Step{9, kGUIModifierShift, 0, 1}}) {
        // Forward from A's first control: A's second comes from afterFocus, B's first from the
        // next object, then B's second, then the wrap to A's first. Backward from there: A has no
        // earlier control, so the walk wraps to B's last, then B's first, then A's last.
        tab = PassTestEvent(kGUIEventKeyDown, step.character, step.modifiers);
        Manager().DoGUIEvent(tab, true);
        EXPECT_EQ(Manager().GetKeyboardControl(), ids[step.behaviour][step.control]);
    }

    // A Tab that a control uses leaves the focus where it is.
    m_Behaviours[1].onGUI = [](GUIState& state) {
        // B uses only the KeyDown, after A was offered it and left it unused, so the pass skips
        // the focus move.
        if (state.GetCurrentEvent().m_Type == kGUIEventKeyDown)
            UseEvent(state);
    };
    const SInt32 before = Manager().GetKeyboardControl();
    tab = PassTestEvent(kGUIEventKeyDown, 9);
    Manager().DoGUIEvent(tab, true);
    EXPECT_EQ(Manager().GetKeyboardControl(), before);

    // No callback uses a MouseDown here, so the focus is dropped to 0.
    GUIEventRecord down = PassTestEvent(kGUIEventMouseDown);
    Manager().DoGUIEvent(down, true);
    EXPECT_EQ(Manager().GetKeyboardControl(), 0);
}

TEST_F(GUIPass, BehaviourDestroyedByAnotherDuringLayoutIsSkipped)
{
    m_Behaviours[0].onGUI = [this](GUIState& state) {
        // A lays out first, so B is already gone when the pass reaches it: it gets no Layout call
        // and no place in the depth list.
        if (state.GetCurrentEvent().m_Type == kGUIEventLayout)
            m_Behaviours[1].alive = false;
    };
    Register({0, 1, 2});
    GUIEventRecord down = PassTestEvent(kGUIEventMouseDown);
    Manager().DoGUIEvent(down, true);
    EXPECT_EQ(TakeCalls(), (Calls{"A Layout", "C Layout", "A MouseDown", "C MouseDown"}));
    Manager().Repaint();
    // The second pass never lists B, since the fake table reports only living behaviours.
    EXPECT_EQ(TakeCalls(), (Calls{"A Layout", "C Layout", "C Repaint", "A Repaint"}));
}

TEST_F(GUIPass, QueueDispatchRemovesUsedRecordsAndKeepsTheRestForPopping)
{
    InputEventQueue& queue = *GetInputEventQueue();
    m_Behaviours[0].onGUI = [](GUIState& state) {
        if (state.GetCurrentEvent().m_Type == kGUIEventMouseDown)
            UseEvent(state);
    };
    Register({0});
    // Index 0 is used and removed, index 1 gets a pass but stays, and index 2 is a move that gets
    // no pass and stays too.
    queue.Push(PassTestEvent(kGUIEventMouseDown));
    queue.Push(PassTestEvent(kGUIEventKeyDown, 'a'));
    queue.Push(PassTestEvent(kGUIEventMouseMove));
    Manager().ProcessQueuedEvents(queue);
    EXPECT_EQ(TakeCalls(), (Calls{"A Layout", "A MouseDown", "A Layout", "A KeyDown"}));  // no move pass
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.At(0).m_Type, kGUIEventKeyDown);
    EXPECT_EQ(queue.At(1).m_Type, kGUIEventMouseMove);
    // The newest record counts as the last input event even though a move is not dispatched.
    EXPECT_EQ(Manager().GetLastInputEvent().m_Type, kGUIEventMouseMove);
    // The KeyDown pass after the used press loads the flag and stores it again, so it is still
    // set.
    EXPECT_TRUE(Manager().GetMouseUsed());
}

TEST_F(GUIPass, PoppingEventsDuringTheDispatchLeavesNoteOfIndicesBeyondTheQueue)
{
    InputEventQueue& queue = *GetInputEventQueue();
    m_Behaviours[0].onGUI = [](GUIState& state) {
        // The Layout call must return here too, or it would pop records before the press is
        // delivered.
        if (state.GetCurrentEvent().m_Type != kGUIEventMouseDown)
            return;
        GUIEventRecord popped;
        // The two pops take the KeyUp records from the front while the walk stands at index 2. The
        // press moves to index 0 and the 'b' key to index 1.
        EXPECT_TRUE(GetInputEventQueue()->PopInto(popped));
        EXPECT_TRUE(GetInputEventQueue()->PopInto(popped));
        UseEvent(state);
    };
    Register({0});
    queue.Push(PassTestEvent(kGUIEventKeyUp));
    queue.Push(PassTestEvent(kGUIEventKeyUp));
    queue.Push(PassTestEvent(kGUIEventMouseDown));
    queue.Push(PassTestEvent(kGUIEventKeyDown, 'b'));
    Manager().ProcessQueuedEvents(queue);
    // Index 2 was used, but the queue holds two records by then: nothing beyond it is removed, and the walk
    // stopped at the new count.
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.At(0).m_Type, kGUIEventMouseDown);
    EXPECT_EQ(queue.At(1).m_Type, kGUIEventKeyDown);
}
