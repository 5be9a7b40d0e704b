#pragma once
// The input event queue: one first-in first-out queue of GUI event records for the whole run. The touch
// emulation pushes into it, the GUI manager dispatches it once per frame, script code pops what is left, and
// the player clears it near the end of the frame. Main thread only.
#include "Runtime/Platform/iOS/GUIEventRecord.h"

#include <deque>

class InputEventQueue {
public:
    // Records of type Ignore and ContextClick are dropped; any other is copied in at the back.
    void Push(const GUIEventRecord& event);
    int Count() const { return int(m_Records.size()); }
    // 0 <= index < Count().
    GUIEventRecord& At(int index) { return m_Records[size_t(index)]; }
    void PopFront();
    // Keeps the order of the rest; an index outside the queue does nothing.
    void RemoveAt(int index);
    void Clear();
    // Copies the front record into `target` and pops it; false (target unchanged) when empty.
    bool PopInto(GUIEventRecord& target);

private:
    std::deque<GUIEventRecord> m_Records;
};

// Null before CreateInputEventQueue and after DestroyInputEventQueue.
InputEventQueue* GetInputEventQueue();
void CreateInputEventQueue();
void DestroyInputEventQueue();
