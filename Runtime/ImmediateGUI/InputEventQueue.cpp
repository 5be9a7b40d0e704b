/*
 * Keeps the run's single event queue behind a file-local pointer and implements its first-in
 * first-out operations. Creating the queue while one exists keeps it with its records.
 */
#include "Runtime/ImmediateGUI/InputEventQueue.h"

#include <memory>

namespace {
std::unique_ptr<InputEventQueue> s_InputEventQueue;
}

void InputEventQueue::Push(const GUIEventRecord& event)
{
    if (event.m_Type == kGUIEventIgnore || event.m_Type == kGUIEventContextClick)
        return;
    m_Records.push_back(event);
}

void InputEventQueue::PopFront()
{
    if (!m_Records.empty())
        m_Records.pop_front();
}

void InputEventQueue::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_Records.erase(m_Records.begin() + index);  // moves whichever side is shorter
}

void InputEventQueue::Clear() { m_Records.clear(); }

bool InputEventQueue::PopInto(GUIEventRecord& target)
{
    if (m_Records.empty())
        return false;
    // Copy before popping: the pop destroys the front record, and with it the command name that
    // record owns.
    target = m_Records.front();
    m_Records.pop_front();
    return true;
}

InputEventQueue* GetInputEventQueue() { return s_InputEventQueue.get(); }

void CreateInputEventQueue()
{
    if (s_InputEventQueue == nullptr)
        s_InputEventQueue = std::make_unique<InputEventQueue>();
}

void DestroyInputEventQueue() { s_InputEventQueue.reset(); }
