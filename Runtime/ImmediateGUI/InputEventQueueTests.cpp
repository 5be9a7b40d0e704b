/*
 * Checks first that event records copy by value, then that the queue filters, orders and removes
 * them correctly. The queue tests put a number in the mouse x position as a tag, so a record can
 * be recognised after others around it have gone.
 */
#include "Runtime/ImmediateGUI/InputEventQueue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

GUIEventRecord QueueTestEvent(SInt64 type, float x)
{
    GUIEventRecord event;
    event.m_Type = type;
    event.m_MousePosition = Vector2f(x, 0.0f);
    return event;
}

}  // namespace

TEST(GUIEventRecord, CopiesOwnTheirCommandNames)
{
    // Declared outside the block so that it outlives the source: a shared name pointer would
    // dangle by the time the last checks read it.
    GUIEventRecord copy;
    {
        GUIEventRecord source;
        EXPECT_EQ(source.m_Type, kGUIEventIgnore);
        EXPECT_EQ(source.m_CommandName, nullptr);
        source.m_Type = kGUIEventExecuteCommand;
        source.m_Character = 0x263A;
        source.m_KeyCode = 97;
        source.m_Modifiers = kGUIModifierShift;
        source.SetCommandName("Copy");
        GUIEventRecord constructed(source);
        copy = source;
        EXPECT_NE(copy.m_CommandName, source.m_CommandName);
        EXPECT_NE(constructed.m_CommandName, source.m_CommandName);
        EXPECT_STREQ(constructed.m_CommandName, "Copy");
        // Assigning a nameless record drops the target's name.
        constructed = GUIEventRecord();
        EXPECT_EQ(constructed.m_CommandName, nullptr);
    }
    EXPECT_STREQ(copy.m_CommandName, "Copy");
    EXPECT_EQ(copy.m_Type, kGUIEventExecuteCommand);
    EXPECT_EQ(copy.m_Character, 0x263A);
    EXPECT_EQ(copy.m_KeyCode, 97);
    EXPECT_EQ(copy.m_Modifiers, kGUIModifierShift);
    GUIEventRecord& same = copy;
    copy = same;  // assigning a record to itself keeps its command name
    EXPECT_STREQ(copy.m_CommandName, "Copy");
}

TEST(InputEventQueue, KeepsPushOrderAndDropsIgnoredAndContextClicks)
{
    InputEventQueue queue;
    queue.Push(QueueTestEvent(kGUIEventIgnore, -1.0f));
    queue.Push(QueueTestEvent(kGUIEventContextClick, -1.0f));
    for (int i = 0; i < 200; ++i)
        queue.Push(QueueTestEvent(i % 2 == 0 ? kGUIEventMouseDown : kGUIEventMouseUp, float(i)));
    // The earlier context click met an empty queue; this one shows that the filter also holds
    // behind 200 queued records.
    queue.Push(QueueTestEvent(kGUIEventContextClick, -1.0f));
    ASSERT_EQ(queue.Count(), 200);

    GUIEventRecord popped;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(queue.PopInto(popped));
        EXPECT_EQ(popped.m_MousePosition.x, float(i));
    }
    // The last pop left a mouse-up here, so a different type makes a write by the failing pop
    // visible.
    popped.m_Type = kGUIEventKeyDown;
    EXPECT_FALSE(queue.PopInto(popped));
    EXPECT_EQ(popped.m_Type, kGUIEventKeyDown);  // untouched
}

TEST(InputEventQueue, RemoveAtKeepsTheOrderOfTheRest)
{
    InputEventQueue queue;
    for (int i = 0; i < 6; ++i)
        queue.Push(QueueTestEvent(kGUIEventMouseDown, float(i)));
    // Each index refers to the queue as the previous removal left it: taking out 4 leaves 0 1 2 3
    // 5, then index 1 leaves 0 2 3 5.
    queue.RemoveAt(4);
    queue.RemoveAt(1);
    queue.RemoveAt(9);   // outside: nothing
    queue.RemoveAt(-1);  // outside: nothing
    ASSERT_EQ(queue.Count(), 4);
    const float expected[] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(queue.At(i).m_MousePosition.x, expected[i]);
    queue.PopFront();
    EXPECT_EQ(queue.At(0).m_MousePosition.x, 2.0f);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
}
