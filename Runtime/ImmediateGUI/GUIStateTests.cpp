/*
 * Feeds hand-made events through the clip stack and the GUI state, then reads back what happened
 * to the event, the stack and the focus bookkeeping. The clip stack rewrites the event's mouse
 * position in place as its top changes, so the clip tests pass one event through BeginOnGUI, Push,
 * Pop and EndOnGUI in that order. The control-ID tests reuse one ObjectGUIState between
 * BeginObject and EndObject, because its control list is what carries IDs from pass to pass.
 * Misuse of the stack is observed through captured log text.
 */
#include "Runtime/ImmediateGUI/GUIState.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// The position is in screen coordinates, as an event has it before BeginOnGUI; the delta matters
// to the drag and scroll cases and is zero otherwise.
GUIEventRecord ClipTestEvent(SInt64 type, Vector2f position, Vector2f delta = Vector2f(0, 0))
{
    GUIEventRecord event;
    event.m_Type = type;
    event.m_MousePosition = position;
    event.m_Delta = delta;
    return event;
}

}  // namespace

TEST(GUIClipState, GroupMapsScreenPositionsIntoItsContentAndPopRestoresThem)
{
    GUIClipState clips;
    GUIEventRecord event = ClipTestEvent(kGUIEventMouseDrag, Vector2f(15, 25), Vector2f(2, 3));
    clips.BeginOnGUI(event);
    EXPECT_EQ(event.m_MousePosition, Vector2f(15, 25));
    clips.Push(event, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    // Screen (15, 25) minus the group's origin (10, 20).
    EXPECT_EQ(event.m_MousePosition, Vector2f(5, 5));
    // A plain translation moves both ends of a drag alike, so the delta stays as it was.
    EXPECT_EQ(event.m_Delta, Vector2f(2, 3));
    EXPECT_TRUE(clips.IsMouseInside());
    EXPECT_EQ(clips.GetVisibleRect(), Rectf(0, 0, 100, 50));
    // Nested: content origins add up.
    clips.Push(event, Rectf(3, 4, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    // (5, 5) in the outer group minus the inner origin (3, 4).
    EXPECT_EQ(event.m_MousePosition, Vector2f(2, 1));
    // The inner content origin on screen is 10 + 3 and 20 + 4.
    EXPECT_EQ(clips.Unclip(Vector2f(0, 0)), Vector2f(13, 24));
    // Two pops match the two pushes. The base clip from BeginOnGUI stays, since EndOnGUI is the
    // one to drop it.
    clips.Pop(event);
    clips.Pop(event);
    EXPECT_EQ(event.m_MousePosition, Vector2f(15, 25));
    LogCapture log;
    clips.EndOnGUI(event);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(event.m_MousePosition, Vector2f(15, 25));
    EXPECT_EQ(event.m_Delta, Vector2f(2, 3));
}

TEST(GUIClipState, GroupCutOnTheLeftKeepsItsContentAtUnclippedPositions)
{
    GUIClipState clips;
    GUIEventRecord event = ClipTestEvent(kGUIEventMouseDown, Vector2f(105, 55));
    clips.BeginOnGUI(event);
    clips.Push(event, Rectf(100, 50, 80, 40), Vector2f(0, 0), Vector2f(0, 0), false);
    // A child starting 30 pixels left of its parent: cut to the parent, origin offset -30.
    clips.Push(event, Rectf(-30, 0, 60, 20), Vector2f(0, 0), Vector2f(0, 0), false);
    // The pointer leads into the stack's vector, so it holds just until the next push, pop or
    // clear.
    const GUIClip* top = clips.Top();
    ASSERT_NE(top, nullptr);
    // On screen the child would span x 70 to 130; the parent starts at 100, which leaves 100 to
    // 130, a width of 30.
    EXPECT_EQ(top->physicalRect, Rectf(100, 50, 30, 20));
    EXPECT_EQ(top->originOffset, Vector2f(-30, 0));
    // The cut hides the first 30 pixels of content, so the visible part begins at x 30 instead of
    // 0.
    EXPECT_EQ(clips.GetVisibleRect(), Rectf(30, 0, 30, 20));
    // The mouse at screen (105, 55) is 35 pixels into the child's unclipped content.
    EXPECT_EQ(event.m_MousePosition, Vector2f(35, 5));
}

TEST(GUIClipState, ScrollWheelDeltaIsNeverTransformed)
{
    GUIClipState clips;
    GUIEventRecord event = ClipTestEvent(kGUIEventScrollWheel, Vector2f(50, 50), Vector2f(0, -3));
    clips.BeginOnGUI(event);
    clips.Push(event, Rectf(10, 10, 100, 100), Vector2f(0, 7), Vector2f(0, 0), false);
    EXPECT_EQ(event.m_Delta, Vector2f(0, -3));
    // The scroll offset shifts the content origin along with the group: 50 - 10 = 40 across, and
    // 50 - 10 - 7 = 33 down.
    EXPECT_EQ(event.m_MousePosition, Vector2f(40, 33));
}

TEST(GUIClipState, UnbalancedAndEmptyStacksAreReported)
{
    GUIClipState clips;
    GUIEventRecord event = ClipTestEvent(kGUIEventRepaint, Vector2f(0, 0));
    {
        LogCapture log;
        // BeginOnGUI has not run yet, so there is no base clip to cut the new one against.
        clips.Push(event, Rectf(0, 0, 1, 1), Vector2f(0, 0), Vector2f(0, 0), false);
        EXPECT_NE(log.Stop().find("GUIClip pushing empty stack not allowed."), std::string::npos);
    }
    clips.BeginOnGUI(event);
    {
        LogCapture log;
        clips.Pop(event);
        EXPECT_NE(log.Stop().find("Invalid GUIClip stack popping"), std::string::npos);
        // The refused pop must leave the base clip in place; otherwise the rest of the behaviour's
        // call would have no coordinates to work in.
        EXPECT_EQ(clips.Depth(), 1u);
    }
    {
        // This clip is left without its pop on purpose, so EndOnGUI finds more than the base
        // entry. The event is a repaint, neither ignored nor used, so the check applies.
        clips.Push(event, Rectf(0, 0, 1, 1), Vector2f(0, 0), Vector2f(0, 0), false);
        LogCapture log;
        clips.EndOnGUI(event);
        EXPECT_NE(log.Stop().find("You are pushing more GUIClips than you are popping"), std::string::npos);
    }
    {
        // An ignored event is not checked, and an empty stack does no harm.
        GUIEventRecord ignored = ClipTestEvent(kGUIEventIgnore, Vector2f(0, 0));
        clips.Clear();
        LogCapture log;
        clips.EndOnGUI(ignored);
        EXPECT_EQ(log.Stop(), "");
        // A repaint event on the emptied stack; getting through the call is the whole check here.
        clips.EndOnGUI(event);
    }
}

TEST(GUIState, ClicksOutsideTheClipReadIgnoreButKeepTheirRawType)
{
    GUIState state;
    GUIEventRecord& event = state.GetCurrentEvent();
    event.m_Type = kGUIEventMouseDown;
    event.m_MousePosition = Vector2f(5, 5);
    state.clips.BeginOnGUI(event);
    EXPECT_EQ(state.GetFilteredEventType(), kGUIEventMouseDown);
    state.clips.Push(event, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    // The group starts at (10, 20), so the mouse at screen (5, 5) lies outside it, while the same
    // click passed under the base clip alone.
    EXPECT_EQ(state.GetFilteredEventType(), kGUIEventIgnore);
    EXPECT_EQ(event.m_Type, kGUIEventMouseDown);
    event.m_Type = kGUIEventKeyDown;  // not a click: unfiltered
    EXPECT_EQ(state.GetFilteredEventType(), kGUIEventKeyDown);
}

TEST(GUIState, ControlIDsStayTheSameFromLayoutToTheEvent)
{
    GUIState state;
    ObjectGUIState object;
    // No BeginObject has run, so there is no control list to match against and each call takes the
    // next number.
    const SInt32 outside = state.GetControlID(1, kGUIFocusPassive);
    EXPECT_EQ(state.GetControlID(1, kGUIFocusPassive), outside + 1);  // fresh outside a call

    // One behaviour call with a fixed hint sequence. Hint 7 comes twice, so matching by hint alone
    // could not tell the two controls apart; their order has to count as well.
    auto pass = [&](SInt64 type) {
        state.GetCurrentEvent().m_Type = type;
        state.BeginObject(object);
        std::vector<SInt32> ids = {state.GetControlID(7, kGUIFocusKeyboard), state.GetControlID(8, kGUIFocusPassive),
                                   state.GetControlID(7, kGUIFocusKeyboard)};
        state.EndObject();
        return ids;
    };
    // The layout pass runs first and fills the object's list; the later passes must find their IDs
    // in it.
    const std::vector<SInt32> layout = pass(kGUIEventLayout);
    EXPECT_EQ(pass(kGUIEventMouseDown), layout);
    EXPECT_EQ(pass(kGUIEventRepaint), layout);
    EXPECT_NE(layout[0], layout[2]);
    // BeginObject and EndObject balance, so no call counts as still in progress.
    EXPECT_EQ(state.nesting, 0);

    state.GetCurrentEvent().m_Type = kGUIEventUsed;
    state.BeginObject(object);
    EXPECT_EQ(state.GetControlID(7, kGUIFocusKeyboard), -1);
    state.EndObject();
}

TEST(GUIState, KeyDownPassNotesTheFocusNeighbours)
{
    GUIState state;
    ObjectGUIState object;
    // The first pass just makes the IDs, since the focus can be put on a control only once its ID
    // is known.
    state.GetCurrentEvent().m_Type = kGUIEventLayout;
    state.BeginObject(object);
    SInt32 ids[4];
    for (SInt32& id : ids)
        id = state.GetControlID(3, kGUIFocusKeyboard);
    state.EndObject();

    state.keyboardControl = ids[1];
    state.GetCurrentEvent().m_Type = kGUIEventKeyDown;
    state.BeginObject(object);
    // Repeating the same four hints yields the same IDs. The loop goes on past the focused control
    // because the neighbour after it and the last focusable one are seen later.
    for (int i = 0; i < 4; ++i)
        state.GetControlID(3, kGUIFocusKeyboard);
    state.EndObject();
    EXPECT_TRUE(object.hasFocus);
    EXPECT_EQ(object.firstFocusable, ids[0]);
    EXPECT_EQ(object.beforeFocus, ids[0]);
    EXPECT_EQ(object.afterFocus, ids[2]);
    EXPECT_EQ(object.lastFocusable, ids[3]);
}

TEST(GUIState, KeyboardNavigationWrapsAcrossBehaviours)
{
    // Fills just the fields that navigation reads; -1 stands for no such control.
    auto make = [](SInt32 first, SInt32 last, SInt32 before, SInt32 after, bool focus) {
        ObjectGUIState s;
        s.firstFocusable = first;
        s.lastFocusable = last;
        s.beforeFocus = before;
        s.afterFocus = after;
        s.hasFocus = focus;
        return s;
    };
    ObjectGUIState a = make(1, 3, -1, -1, false);
    ObjectGUIState b = make(4, 6, 4, -1, true);  // focus on 5, the last of b's controls... after it none
    ObjectGUIState c = make(-1, -1, -1, -1, false);
    const std::vector<ObjectGUIState*> states = {&a, &b, &c};
    struct Case {
        int direction;
        SInt32 expected;
    };
    // Forward from b's last control wraps past c (nothing focusable) to a's first; backward takes b's before.
    for (const Case& test : {Case{+1, 1}, Case{-1, 4}})
        EXPECT_EQ(NextKeyboardControl(states, test.direction), test.expected) << test.direction;
    b.hasFocus = false;
    EXPECT_EQ(NextKeyboardControl(states, +1), 1);  // no focus: the first state's first
    // Backward skips c, which has nothing focusable, and takes b's last control, 6. Without focus,
    // b's beforeFocus of 4 no longer counts.
    EXPECT_EQ(NextKeyboardControl(states, -1), 6);  // no focus: from the last state backwards
    EXPECT_EQ(NextKeyboardControl({&c}, +1), 0);
    EXPECT_EQ(NextKeyboardControl({}, -1), 0);
}
