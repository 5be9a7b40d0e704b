// The immediate-mode GUI: the native event records behind script events, the GUI state's control IDs, depth,
// flags and clip stack, and the engine's copy buffer.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/SystemCopyBuffer.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/InputEventQueue.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"

#include "Platform/Transil/String.h"

namespace VexilEngine::Bindings {

namespace {

GUIEventRecord& EventRecord(Event* self)
{
    if (self == nullptr || self->m_Ptr == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<GUIEventRecord*>(self->m_Ptr);
}

// The GUI state exists from engine start-up to clean-up; a call outside it raises.
GUIState& CurrentGUIState()
{
    GUIState* state = GetImmediateGUIState();
    if (state == nullptr)
        RaiseNullReferenceException("The immediate-mode GUI is not running");
    return *state;
}

}  // namespace

void Event_Init(Event* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    if (self->m_Ptr == nullptr)
        self->m_Ptr = new GUIEventRecord();
}
void Event_Cleanup(Event* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    GUIEventRecord* record = static_cast<GUIEventRecord*>(self->m_Ptr);
    self->m_Ptr = nullptr;
    // The GUI state must not keep pointing at a record that is gone.
    if (GUIState* state = GetImmediateGUIState(); state != nullptr && &state->GetCurrentEvent() == record)
        state->SetCurrentEvent(nullptr);
    delete record;
}
int32_t Event_get_rawType(Event* self) { return int32_t(EventRecord(self).m_Type); }
int32_t Event_get_type(Event* self)
{
    GUIEventRecord& record = EventRecord(self);
    GUIState* state = GetImmediateGUIState();
    if (state == nullptr || &state->GetCurrentEvent() != &record)
        return int32_t(record.m_Type);
    return int32_t(state->GetFilteredEventType());
}
void Event_Internal_GetMousePosition(Event* self, Vector2* value)
{
    const GUIEventRecord& record = EventRecord(self);
    *value = Vector2{record.m_MousePosition.x, record.m_MousePosition.y};
}
int32_t Event_get_modifiers(Event* self) { return EventRecord(self).m_Modifiers; }
int32_t Event_get_character(Event* self) { return EventRecord(self).m_Character; }
int32_t Event_get_keyCode(Event* self) { return EventRecord(self).m_KeyCode; }
Transil::String* Event_get_commandName(Event* self)
{
    const GUIEventRecord& record = EventRecord(self);
    return Transil::String::New(record.m_CommandName != nullptr ? record.m_CommandName : "");
}
void Event_Internal_SetNativeEvent(void* record)
{
    CurrentGUIState().SetCurrentEvent(static_cast<GUIEventRecord*>(record));
}
int32_t Event_PopEvent(Event* outEvent)
{
    GUIEventRecord& target = EventRecord(outEvent);
    InputEventQueue* queue = GetInputEventQueue();
    return queue != nullptr && queue->PopInto(target) ? 1 : 0;
}

void GUI_set_changed(int32_t value) { CurrentGUIState().changed = value != 0; }

void GUIClip_INTERNAL_CALL_Push(Rect* screenRect, Vector2* scrollOffset, Vector2* renderOffset, int32_t resetOffset)
{
    GUIState& state = CurrentGUIState();
    state.clips.Push(state.GetCurrentEvent(),
                     Rectf(screenRect->m_XMin, screenRect->m_YMin, screenRect->m_Width, screenRect->m_Height),
                     Vector2f(scrollOffset->x, scrollOffset->y), Vector2f(renderOffset->x, renderOffset->y),
                     resetOffset != 0);
}
void GUIClip_Pop()
{
    GUIState& state = CurrentGUIState();
    state.clips.Pop(state.GetCurrentEvent());
}

int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus) { return CurrentGUIState().GetControlID(hint, focus); }
Transil::String* GUIUtility_get_systemCopyBuffer()
{
    const LabeledString text = GetSystemCopyBuffer();
    return Transil::String::New(std::string_view(text.data(), text.size()));
}
void GUIUtility_set_systemCopyBuffer(Transil::String* value)
{
    SetSystemCopyBuffer(value != nullptr ? Transil::String::ToUtf8(value) : std::string());
}
void GUIUtility_Internal_ExitGUI() {}
int32_t GUIUtility_Internal_GetGUIDepth()
{
    GUIState* state = GetImmediateGUIState();
    return state != nullptr ? state->nesting : 0;
}
void GUIUtility_set_mouseUsed(int32_t value) { CurrentGUIState().mouseUsed = value != 0; }

}  // namespace VexilEngine::Bindings
