#pragma once
// The GUI manager: the script behaviours that take part in the immediate-mode GUI, and the GUI pass that
// calls their GUI code for one event: layout first, then the event itself in depth order. The player runs an
// input pass for every queued event and a repaint pass after the cameras. Main thread only.
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Platform/iOS/GUIEventRecord.h"

#include <vector>

class InputEventQueue;
class ObjectGUIState;
class TransilBehaviour;

// How the pass reaches the behaviours it calls. Everything goes by instance ID, so a behaviour that another
// one's GUI call destroyed or removed is skipped instead of called. The default reaches script behaviours;
// tests install their own.
struct GUIParticipantCalls {
    // The instance IDs of the GUI behaviour list, in registration order.
    void (*listParticipants)(const ListNode<TransilBehaviour>& list, std::vector<SInt32>& ids);
    // Still existing and still registered for GUI.
    bool (*isParticipating)(SInt32 instanceID);
    bool (*usesGUILayout)(SInt32 instanceID);
    // Runs the behaviour's GUI method for the current event; whether it used the event.
    bool (*callOnGUI)(SInt32 instanceID, int useGUILayout, int skinMode);
    // The behaviour's state, made on first use; null when it is gone.
    ObjectGUIState* (*guiState)(SInt32 instanceID);
    // Makes the script master event current before every pass (nothing without the script classes).
    void (*makeMasterEventCurrent)();
};
const GUIParticipantCalls& GetScriptBehaviourGUICalls();

class GUIManager {
public:
    GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // The head of the behaviour list; behaviours link their own node into it.
    ListNode<TransilBehaviour>& GetBehaviourList() { return m_Behaviours; }

    // The frame's queued events: an input pass for each one that is not a move; the used ones leave the queue,
    // the rest stay for script code to pop.
    void ProcessQueuedEvents(InputEventQueue& queue);
    // Once per frame after the cameras: a repaint pass from the newest input event.
    void Repaint();
    // One pass for the event; its type reads Used afterwards when a control used it.
    void DoGUIEvent(GUIEventRecord& event, bool input);

    bool GetMouseUsed() const { return m_MouseUsed; }
    SInt32 GetKeyboardControl() const { return m_KeyboardControl; }
    void SetKeyboardControl(SInt32 id) { m_KeyboardControl = id; }
    const GUIEventRecord& GetLastInputEvent() const { return m_LastInputEvent; }

    void SetParticipantCalls(const GUIParticipantCalls& calls) { m_Calls = &calls; }

private:
    struct DepthEntry {
        SInt32 depth;
        SInt32 instanceID;
    };

    ListNode<TransilBehaviour> m_Behaviours;
    bool m_MouseUsed = false;
    std::vector<DepthEntry> m_DepthList;
    GUIEventRecord m_LastInputEvent;
    SInt32 m_KeyboardControl = 0;
    const GUIParticipantCalls* m_Calls;
    // Kept between passes so that a pass allocates nothing once warmed up.
    std::vector<SInt32> m_Participants;
    std::vector<SInt32> m_UsedIndices;
    std::vector<ObjectGUIState*> m_TabStates;
};

// Null before CreateImmediateGUIManager and after DestroyImmediateGUIManager.
GUIManager* GetImmediateGUIManager();
// The manager with the GUI state and the input event queue.
void CreateImmediateGUIManager();
void DestroyImmediateGUIManager();
