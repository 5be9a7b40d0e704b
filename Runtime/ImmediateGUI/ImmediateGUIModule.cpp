/*
 * Connects the immediate mode GUI to the rest of the engine through tables of functions, so the
 * player, the behaviours and the platform input reach it without calling it directly. Registration
 * installs the player and platform hooks; the create hook then makes the manager and publishes the
 * behaviour services, and the destroy hook undoes both in reverse. Platform events are only queued
 * on arrival and reach the manager when the player asks for queued events to be handled. The hooks
 * look up the manager, state or queue on each call and do nothing when it is absent.
 */
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"

#include "Runtime/ImmediateGUI/GUIManager.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/GUIStyleDrawing.h"
#include "Runtime/ImmediateGUI/InputEventQueue.h"
#include "Runtime/Platform/iOS/PlatformGUIInputHooks.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Transil/TransilBehaviourServices.h"

namespace {

// The entries are matched to the members of GUIServices by position, so their order must follow
// its declaration.
const GUIServices kImmediateGUIServices = {
    [] {
        static ListNode<TransilBehaviour> s_Detached;  // before creation and after clean-up: a list of no one's
        if (GUIManager* manager = GetImmediateGUIManager())
            return &manager->GetBehaviourList();
        // A null next marks a list head not yet initialised, so this happens once and later calls
        // return the same list.
        if (s_Detached.next == nullptr)
            s_Detached.InitAsListHead();
        return &s_Detached;
    },
    []() -> ObjectGUIState* { return new ObjectGUIState(); },
    [](ObjectGUIState* state) { delete state; },
    [](ObjectGUIState& objectState) {
        if (GUIState* state = GetImmediateGUIState()) {
            // The clips are opened before the object's state is entered, and the end callback
            // closes the two in the opposite order.
            state->clips.BeginOnGUI(state->GetCurrentEvent());
            state->BeginObject(objectState);
        }
    },
    [](bool afterException) {
        GUIState* state = GetImmediateGUIState();
        if (state == nullptr)
            return;
        state->EndObject();
        // An exception can leave clips pushed without their pops, so the stack is emptied outright
        // instead of being ended as a balanced one.
        if (afterException)
            state->clips.Clear();
        else
            state->clips.EndOnGUI(state->GetCurrentEvent());
    },
    [] {
        GUIState* state = GetImmediateGUIState();
        return state != nullptr && state->GetCurrentEvent().m_Type == kGUIEventUsed;
    },
};

void CreateGUIManager()
{
    // The manager exists before the services are published, and DestroyGUIManager withdraws them
    // before deleting it, so published services do not outlive their manager.
    CreateImmediateGUIManager();
    SetGUIServices(&kImmediateGUIServices);
}

void DestroyGUIManager()
{
    SetGUIServices(nullptr);
    DestroyImmediateGUIManager();
    // The clip texture and materials go with every object at the player's clean-up, and a restarted object
    // system hands their instance IDs out again: the next GUI makes its own.
    ResetGUIDrawingResources();
}

}  // namespace

void RegisterImmediateGUIModule()
{
    SetPlayerGUIHooks({
        .createGUIManager = &CreateGUIManager,
        .destroyGUIManager = &DestroyGUIManager,
        .handleQueuedGUIEvents =
            [] {
                GUIManager* manager = GetImmediateGUIManager();
                InputEventQueue* queue = GetInputEventQueue();
                // Both are tested because this hook stays registered while no GUI exists, before
                // creation and after destruction.
                if (manager != nullptr && queue != nullptr)
                    manager->ProcessQueuedEvents(*queue);
            },
        .repaintGUI =
            [] {
                if (GUIManager* manager = GetImmediateGUIManager())
                    manager->Repaint();
            },
        .guiMouseUsed =
            [] {
                GUIManager* manager = GetImmediateGUIManager();
                return manager != nullptr && manager->GetMouseUsed();
            },
        .clearGUIEventQueue =
            [] {
                if (InputEventQueue* queue = GetInputEventQueue())
                    queue->Clear();
            },
    });
    SetPlatformGUIInputHooks({.pushGUIInputEvent = [](const GUIEventRecord& event) {
        if (InputEventQueue* queue = GetInputEventQueue())
            queue->Push(event);
    }});
}
