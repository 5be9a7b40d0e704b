// The immediate-mode GUI: the native event records behind script events, the GUI state's control IDs, depth,
// flags and clip stack, and the engine's copy buffer.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/SystemCopyBuffer.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/GUIStyleDrawing.h"
#include "Runtime/ImmediateGUI/GUIStyleMetrics.h"
#include "Runtime/ImmediateGUI/InputEventQueue.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ScriptingAPI/GUISkinClasses.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"
#include "Runtime/Text/Font.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include "Platform/Transil/String.h"

namespace VexilEngine::Bindings {

namespace {

// Every event getter goes through here. An event whose record was released by Event_Cleanup raises
// a null reference exception at this point, so the callers get a reference and need no null test
// of their own.
GUIEventRecord& EventRecord(Event* self) { return HandleValue<GUIEventRecord>(self); }

// The GUI state exists from engine start-up to clean-up; a call outside it raises.
GUIState& CurrentGUIState()
{
    GUIState* state = GetImmediateGUIState();
    if (state == nullptr)
        RaiseNullReferenceException("The immediate-mode GUI is not running");
    return *state;
}

::GUIStyle& NativeStyle(void* style)
{
    // Style functions get the bare native pointer and not a wrapper, so this is the one place
    // where a missing style is caught. The exception text is what scripts see, and the tests
    // compare the same text for released records.
    if (style == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<::GUIStyle*>(style);
}

// The one native content every call fills from a script content; a null one is logged and reads empty.
const GUIContentData& ContentData(GUIContent* content)
{
    // Shared by every call, so the returned reference holds only until the next ContentData call:
    // two contents can't be kept side by side. All three fields are emptied before the null check,
    // or a null content would show the text, tooltip or image of the content before it.
    static GUIContentData s_Content;
    s_Content.text.clear();
    s_Content.tooltip.clear();
    s_Content.image = 0;
    VEXIL_FAIL_IF_V(content == nullptr, s_Content, "GUIContent is null. Use GUIContent.none.");
    if (content->m_Text != nullptr)
        s_Content.text.assign(content->m_Text->View());
    if (content->m_Tooltip != nullptr)
        s_Content.tooltip.assign(content->m_Tooltip->View());
    // The image is kept as an instance ID, with 0 for none. A null or destroyed texture leaves the
    // 0 set above, so the content then has text alone.
    if (::Object* image = GetNativeOrNull(reinterpret_cast<Object*>(content->m_Image)))
        s_Content.image = image->GetInstanceID();
    return s_Content;
}

// Keeps the record last passed to Event_Internal_SetNativeEvent reachable from native memory.
// Nothing in this code reads an event through it; Event_Cleanup only compares it and lets go of
// it.
GUIEventRecord* s_MasterEventRecord = nullptr;

}  // namespace

// The memory label has to be the one that Event_Cleanup gives to VexilDelete, since the record is
// made here and freed there.
void Event_Init(Event* self) { MakeHandleValue<GUIEventRecord>(self, kMemScriptingNativeRuntime); }
void Event_Cleanup(Event* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    GUIEventRecord* record = static_cast<GUIEventRecord*>(self->m_Ptr);
    // The wrapper lets go of the record before anything else happens. Later getters then raise
    // instead of reading freed memory, and a second clean-up finds null and frees nothing twice.
    self->m_Ptr = nullptr;
    if (record == s_MasterEventRecord)
        s_MasterEventRecord = nullptr;
    // The GUI state must not keep pointing at a record that is gone.
    if (GUIState* state = GetImmediateGUIState(); state != nullptr && &state->GetCurrentEvent() == record)
        state->SetCurrentEvent(nullptr);
    // Comes last: by now the wrapper, the master pointer and the GUI state have all stopped
    // pointing at this record.
    VexilDelete(record, kMemScriptingNativeRuntime);
}
int32_t Event_get_rawType(Event* self) { return int32_t(EventRecord(self).m_Type); }
int32_t Event_get_type(Event* self)
{
    GUIEventRecord& record = EventRecord(self);
    GUIState* state = GetImmediateGUIState();
    // Only the event that the GUI state is handling is filtered; any other event reports its
    // stored type. For example, a release at (5, 5) inside a group at (10, 20) reads Ignore here,
    // while Event_get_rawType still reads MouseUp.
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
// Changes the type in the record itself. When this is the current event, the GUI state points at
// the same record, so scripts that run later in the pass read the event as used.
void Event_Use(Event* self) { EventRecord(self).m_Type = kGUIEventUsed; }
Transil::String* Event_get_commandName(Event* self)
{
    const GUIEventRecord& record = EventRecord(self);
    return Transil::String::New(record.m_CommandName != nullptr ? record.m_CommandName : "");
}
void Event_Internal_SetNativeEvent(void* record)
{
    // The master event is a script static that lives to the end of the program: its record is never freed, and
    // is held here as well so that it is not taken for a leak (the script heap is not searched for pointers).
    s_MasterEventRecord = static_cast<GUIEventRecord*>(record);
    // The GUI state is given a pointer and does not take the record over: the record still belongs
    // to its event, which is why Event_Cleanup has to reset this pointer.
    CurrentGUIState().SetCurrentEvent(static_cast<GUIEventRecord*>(record));
}
int32_t Event_PopEvent(Event* outEvent)
{
    // Resolved before the queue is touched, so an event without a record raises while the queued
    // input is still in place. With no queue or an empty one the result is 0.
    GUIEventRecord& target = EventRecord(outEvent);
    InputEventQueue* queue = GetInputEventQueue();
    return queue != nullptr && queue->PopInto(target) ? 1 : 0;
}

// A label draws only on Repaint, with every interaction flag off.
void GUI_INTERNAL_CALL_DoLabel(Rect* position, GUIContent* content, void* style)
{
    GUIState& state = CurrentGUIState();
    const ::GUIStyle& native = NativeStyle(style);
    // Tests the stored type and leaves before the content is read, so a null content is logged
    // only on Repaint. A null style raises on every event, because it was resolved above.
    if (state.GetCurrentEvent().m_Type != kGUIEventRepaint)
        return;
    DrawGUIStyle(native, Rectf(position->m_XMin, position->m_YMin, position->m_Width, position->m_Height),
                 ContentData(content), GUIStyleDrawFlags{});
}
void GUI_set_changed(int32_t value) { CurrentGUIState().changed = value != 0; }

void GUIClip_INTERNAL_CALL_Push(Rect* screenRect, Vector2* scrollOffset, Vector2* renderOffset, int32_t resetOffset)
{
    GUIState& state = CurrentGUIState();
    // The clip stack gets the current event along with the rectangle because a push also changes
    // the mouse position scripts read. With a group at (10, 20), a mouse at (15, 25) reads (5, 5)
    // until the matching GUIClip_Pop.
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

void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* style, Rect* position, GUIContent* content, int32_t controlID,
                                           int32_t on)
{
    GUIState& state = CurrentGUIState();
    const ::GUIStyle& native = NativeStyle(style);
    const Rectf rect(position->m_XMin, position->m_YMin, position->m_Width, position->m_Height);
    // Runs on every event, with no test for Repaint as in GUI_INTERNAL_CALL_DoLabel. That matters
    // for input: a MouseDown over the style has to mark the mouse as used although it is not a
    // repaint.
    const GUIStyleDrawFlags flags = GUIStyleFlagsForControl(state, rect, controlID, on != 0);
    DrawGUIStyle(native, rect, ContentData(content), flags);
}
float GUIStyle_Internal_GetLineHeight(void* style) { return GetGUIStyleLineHeight(NativeStyle(style)); }
void GUIStyle_Internal_CalcSize(void* style, GUIContent* content, Vector2* size)
{
    // Resolved first, so a null style raises before the shared content is filled or a null content
    // is logged. The other measuring functions that take a content keep the same order.
    const ::GUIStyle& native = NativeStyle(style);
    const Vector2f result = CalcGUIStyleSize(native, ContentData(content));
    *size = Vector2{result.x, result.y};
}
float GUIStyle_Internal_CalcHeight(void* style, GUIContent* content, float width)
{
    const ::GUIStyle& native = NativeStyle(style);
    return CalcGUIStyleHeight(native, ContentData(content), width);
}
void GUIStyle_Internal_CalcMinMaxWidth(void* style, GUIContent* content, float* minWidth, float* maxWidth)
{
    const ::GUIStyle& native = NativeStyle(style);
    CalcGUIStyleMinMaxWidth(native, ContentData(content), *minWidth, *maxWidth);
}
void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* style, Rect* position, GUIContent* content,
                                                            int32_t index, Vector2* result)
{
    const ::GUIStyle& native = NativeStyle(style);
    const Rectf rect(position->m_XMin, position->m_YMin, position->m_Width, position->m_Height);
    const Vector2f pixel = GetGUIStyleCursorPixelPosition(native, rect, ContentData(content), index);
    *result = Vector2{pixel.x, pixel.y};
}
void GUIStyle_SetDefaultFont(Font* font)
{
    SetDefaultGUIFont(static_cast<TextRenderingPrivate::Font*>(GetNativeOrNull(font)));
}

Texture2D* GUIStyleState_GetBackgroundInternal(void* state)
{
    if (state == nullptr)
        RaiseNullReferenceException("GetRef");
    const SInt32 background = static_cast<::GUIStyleState*>(state)->background;
    // The state stores its background as an instance ID. It is resolved on each call, so the
    // script gets the wrapper of the texture that the ID leads to at that moment and not a cached
    // one.
    return WrapperOf<Texture2D>(PPtr<::Texture2D>::FromInstanceID(background));
}

int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus) { return CurrentGUIState().GetControlID(hint, focus); }
// Finds the skin by its remembered instance ID, or else searches the built-in resources, and hands
// out its wrapper only when that is a GUISkin. Null is a normal result, for a program without
// built-in resources for example. The integer argument is ignored.
GUISkin* GUIUtility_Internal_GetDefaultSkin(int32_t)
{
    // Looked up once by name and class; the instance ID is kept, so a skin of an earlier run is not reused.
    // Resources without a skin are asked once (each failed look-up logs), not at every GUI call.
    static SInt32 s_DefaultSkin = 0;
    // Remembers the registry that was searched without success, by address. The same registry is
    // not asked again, while a different one gets its own try.
    static const DefaultResourceRegistry* s_MissingIn = nullptr;
    ::Object* skin = PPtr<::Object>::FromInstanceID(s_DefaultSkin);
    DefaultResourceRegistry* registry = DefaultResourceRegistry::InstanceIfCreated();
    if (skin == nullptr && registry != nullptr && registry->IsRegistered() && registry != s_MissingIn) {
        // The skin's script first: an object read alone cannot load what it references from its own file.
        if (registry->Find(::TransilScript::GetClassIDStatic(), "GUISkin") != nullptr)
            skin = registry->Find(::TransilBehaviour::GetClassIDStatic(), "GameSkin/GameSkin.guiskin");
        // A successful look-up also clears the failure note. If that skin is destroyed later, its
        // ID finds nothing and the same registry may be searched again.
        s_DefaultSkin = skin != nullptr ? skin->GetInstanceID() : 0;
        s_MissingIn = skin != nullptr ? nullptr : registry;
    }
    Object* wrapper = skin != nullptr ? WrapperOf<Object>(skin) : nullptr;
    // The look-up matched by name and by the general behaviour class, so the object might carry
    // some other script. The class is checked here because the cast below does not check it.
    if (wrapper == nullptr || !wrapper->m_Class->IsSubclassOf(Transil::ClassOf<GUISkin>()))
        return nullptr;
    return static_cast<GUISkin*>(wrapper);
}
Transil::String* GUIUtility_get_systemCopyBuffer()
{
    const LabeledString text = GetSystemCopyBuffer();
    // Built from pointer and size, so the length comes from the buffer and not from a search for a
    // terminator.
    return Transil::String::New(std::string_view(text.data(), text.size()));
}
void GUIUtility_set_systemCopyBuffer(Transil::String* value)
{
    // A null string empties the copy buffer instead of raising, and reading it back then gives an
    // empty string.
    SetSystemCopyBuffer(value != nullptr ? Transil::String::ToUtf8(value) : std::string());
}
// Windows have no rectangle of their own here: it reads as zeros whatever Internal_MoveWindow was
// given. A window's layout group is therefore sized from a zero rectangle, within the limits its
// content measured.
void GUILayoutUtility_Internal_GetWindowRect(int32_t, Rect* result) { result->Set(0, 0, 0, 0); }
void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int32_t, Rect*) {}
void GUIUtility_Internal_ExitGUI() {}
int32_t GUIUtility_Internal_GetGUIDepth()
{
    GUIState* state = GetImmediateGUIState();
    // Answers 0 when no GUI state exists, where most calls here raise through CurrentGUIState.
    // Script code can ask for the depth at any time, even before the GUI runs.
    return state != nullptr ? state->nesting : 0;
}
void GUIUtility_set_mouseUsed(int32_t value) { CurrentGUIState().mouseUsed = value != 0; }

}  // namespace VexilEngine::Bindings
