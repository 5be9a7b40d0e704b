/*
 * Runs the GUI code of registered behaviours for one event at a time, either from the input queue
 * or as the frame's repaint. ProcessQueuedEvents and Repaint both go through DoGUIEvent, which
 * copies the event into the shared GUIState, calls the behaviours through the participant table,
 * and copies the outcome back. Keyboard control and the mouse-used flag live in the manager
 * between passes and are loaded into GUIState for the length of a pass. The queue, the manager and
 * the GUI state are created together, and DoGUIEvent does nothing while there is no GUI state.
 */
#include "Runtime/ImmediateGUI/GUIManager.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/InputEventQueue.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

std::unique_ptr<GUIManager> s_GUIManager;

// Null both for an ID without an object and for an object of another type, so the table entries
// below need only one check.
TransilBehaviour* FindGUIBehaviour(SInt32 instanceID)
{
    return dynamic_cast<TransilBehaviour*>(PPtrToObject(instanceID));
}

// The lambdas fill the struct by position, so their order must match the fields of
// GUIParticipantCalls.
const GUIParticipantCalls kScriptBehaviourCalls = {
    [](const ListNode<TransilBehaviour>& list, std::vector<SInt32>& ids) {
        for (const ListNode<TransilBehaviour>* node = list.next; node != &list; node = node->next)
            if (node->owner != nullptr)
                ids.push_back(node->owner->GetInstanceID());
    },
    [](SInt32 id) {
        TransilBehaviour* behaviour = FindGUIBehaviour(id);
        return behaviour != nullptr && behaviour->m_GUINode.IsInList();
    },
    [](SInt32 id) {
        TransilBehaviour* behaviour = FindGUIBehaviour(id);
        return behaviour != nullptr && behaviour->GetUseGUILayout();
    },
    [](SInt32 id, int layout, int skin) {
        TransilBehaviour* behaviour = FindGUIBehaviour(id);
        return behaviour != nullptr && behaviour->CallOnGUI(layout, skin);
    },
    [](SInt32 id) -> ObjectGUIState* {
        TransilBehaviour* behaviour = FindGUIBehaviour(id);
        return behaviour != nullptr ? behaviour->GetOrCreateGUIState() : nullptr;
    },
    [] {
        static ScriptingMethodPtr method = nullptr;
        // The lookup is repeated on later passes for as long as it finds nothing; once found, the
        // method is kept.
        if (method == nullptr)
            method = FindScriptingMethod("VexilEngine.dll", "VexilEngine", "Event", "Internal_MakeMasterEventCurrent");
        if (method == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.Invoke();
    },
};

}  // namespace

const GUIParticipantCalls& GetScriptBehaviourGUICalls() { return kScriptBehaviourCalls; }

GUIManager::GUIManager() : m_Calls(&kScriptBehaviourCalls) { m_Behaviours.InitAsListHead(); }

void GUIManager::ProcessQueuedEvents(InputEventQueue& queue)
{
    // Taken before any GUI code can pop records. With an empty queue the previous event stays, and
    // Repaint goes on using it.
    if (queue.Count() > 0)
        m_LastInputEvent = queue.At(queue.Count() - 1);
    m_UsedIndices.clear();
    // The count is read again at every step: GUI code may pop events while the walk runs.
    for (int i = 0; i < queue.Count(); ++i) {
        // A copy, because GUI code may shift or remove the queue's records during the pass. The
        // Used mark therefore arrives in the copy, and the index is noted for removal after the
        // walk.
        GUIEventRecord event = queue.At(i);
        if (event.m_Type == kGUIEventMouseMove)
            continue;
        DoGUIEvent(event, true);
        if (event.m_Type == kGUIEventUsed)
            m_UsedIndices.push_back(i);
    }
    // Highest index first, so the lower indices stay valid; indices that popping left beyond the queue are gone.
    for (auto it = m_UsedIndices.rbegin(); it != m_UsedIndices.rend(); ++it)
        if (*it < queue.Count())
            queue.RemoveAt(*it);
}

void GUIManager::Repaint()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetInputFocus(false);
    // Everything except the type, such as the mouse position, comes from the newest input event.
    GUIEventRecord event = m_LastInputEvent;
    event.m_Type = kGUIEventRepaint;
    // The clips load their own transforms; what the cameras left is given back afterwards.
    GfxDevice* device = GetUncheckedGfxDevice();
    std::optional<SavedDeviceMatrices> saved;
    if (device != nullptr)
        saved.emplace(*device);
    DoGUIEvent(event, false);
}

void GUIManager::DoGUIEvent(GUIEventRecord& event, bool input)
{
    GUIState* state = GetImmediateGUIState();
    if (state == nullptr)
        return;
    // Must come before the current event is fetched, so that the copy below lands in the record
    // the GUI code will read.
    m_Calls->makeMasterEventCurrent();
    GUIEventRecord& current = state->GetCurrentEvent();
    current = event;
    state->keyboardControl = m_KeyboardControl;

    m_Participants.clear();
    m_Calls->listParticipants(m_Behaviours, m_Participants);
    // An early return that leaves the keyboard control and the event's type as they were, even for
    // a mouse press.
    if (m_Participants.empty()) {
        m_MouseUsed = false;
        return;
    }

    // Remembered here because the layout step overwrites the type in the shared record.
    const SInt64 type = current.m_Type;
    int tabDirection = 0;
    if (type == kGUIEventKeyDown && (current.m_Character == 9 || current.m_Character == 25))
        tabDirection = (current.m_Modifiers & kGUIModifierShift) != 0 ? -1 : 1;

    // Behaviours without layout are called at once; layout behaviours are collected.
    bool used = false;
    // Layout behaviours are packed to the front of the vector being walked. The write index never
    // passes the read position, so no unread ID is lost: {100, 101, 102} with 101 not using layout
    // becomes {100, 102}.
    size_t layoutCount = 0;
    for (SInt32 id : m_Participants) {
        if (!m_Calls->isParticipating(id))
            continue;
        if (m_Calls->usesGUILayout(id)) {
            m_Participants[layoutCount++] = id;
            continue;
        }
        // After one of these uses the event, the remaining behaviours without layout are not
        // called in this pass.
        if (!used && m_Calls->callOnGUI(id, 0, 0))
            used = true;
    }
    m_Participants.resize(layoutCount);

    m_DepthList.clear();
    if (!m_Participants.empty()) {
        current.m_Type = kGUIEventLayout;
        for (SInt32 id : m_Participants) {
            if (!m_Calls->isParticipating(id))
                continue;
            m_Calls->callOnGUI(id, 1, 0);
            // The depth is read right after the call, because the next behaviour's call overwrites
            // the same field.
            m_DepthList.push_back(DepthEntry{state->depth, id});
        }
        // Stable and in place (a stable sort of the library takes a buffer each pass): a later entry moves
        // only before deeper ones.
        for (size_t i = 1; i < m_DepthList.size(); ++i) {
            // Equal depths keep their registration order: depths 1, 0, 1 for A, B, C give B, A, C.
            const DepthEntry entry = m_DepthList[i];
            size_t j = i;
            for (; j > 0 && entry.depth < m_DepthList[j - 1].depth; --j)
                m_DepthList[j] = m_DepthList[j - 1];
            m_DepthList[j] = entry;
        }
        // A use by a behaviour without layout stands.
        current.m_Type = used ? SInt64(kGUIEventUsed) : type;
    }

    if (input) {
        // The flag carries over from earlier input passes until a repaint or a pass without
        // participants clears it.
        state->mouseUsed = m_MouseUsed;
        if (!used) {
            for (const DepthEntry& entry : m_DepthList) {
                // Asked again because GUI code that ran since the layout call may have removed
                // this behaviour.
                if (!m_Calls->isParticipating(entry.instanceID))
                    continue;
                if (m_Calls->callOnGUI(entry.instanceID, 1, 0)) {
                    used = true;
                    break;
                }
            }
        }
        // An unused press drops the keyboard focus, whatever control held it.
        if (type == kGUIEventMouseDown && !used)
            state->keyboardControl = 0;
        if ((type == kGUIEventMouseDown || type == kGUIEventMouseUp) && used)
            state->mouseUsed = true;
    } else {
        state->mouseUsed = false;
        m_MouseUsed = false;
        // Deepest first, so the lowest depth draws last and ends on top; the same behaviour is the
        // first to be offered input.
        for (auto it = m_DepthList.rbegin(); it != m_DepthList.rend(); ++it)
            if (m_Calls->isParticipating(it->instanceID))
                m_Calls->callOnGUI(it->instanceID, 1, 0);
    }

    // Relies on the KeyDown calls above having recorded the focusable controls in each object's
    // state. If none was recorded, the keyboard control becomes 0.
    if (tabDirection != 0 && !used && !m_DepthList.empty()) {
        m_TabStates.clear();
        for (const DepthEntry& entry : m_DepthList)
            if (ObjectGUIState* objectState = m_Calls->guiState(entry.instanceID))
                m_TabStates.push_back(objectState);
        state->keyboardControl = NextKeyboardControl(m_TabStates, tabDirection);
    }

    m_KeyboardControl = state->keyboardControl;
    m_MouseUsed = state->mouseUsed;
    // Read from the shared record, since that is where GUI code marks the event as used.
    event.m_Type = state->GetCurrentEvent().m_Type;
}

GUIManager* GetImmediateGUIManager() { return s_GUIManager.get(); }

void CreateImmediateGUIManager()
{
    CreateInputEventQueue();
    if (s_GUIManager == nullptr)
        s_GUIManager = std::make_unique<GUIManager>();
    CreateImmediateGUIState();
}

void DestroyImmediateGUIManager()
{
    // Teardown runs in the reverse order of creation: state, manager, queue.
    DestroyImmediateGUIState();
    if (s_GUIManager != nullptr) {
        // Behaviours still linked leave the list before its head goes away.
        ListNode<TransilBehaviour>& list = s_GUIManager->GetBehaviourList();
        while (!list.IsListEmpty())
            list.next->RemoveFromList();
    }
    s_GUIManager.reset();
    DestroyInputEventQueue();
}
