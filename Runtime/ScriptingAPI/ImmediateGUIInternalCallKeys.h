/*
 * Lists the engine functions behind the immediate-mode GUI's script classes, one macro list per
 * class. Each entry ties a C++ key and function type to the full script signature it stands for,
 * and VEXIL_INTERNAL_CALL callers name that key. The function type and the signature string
 * describe the same parameters twice, so a change to one has to be made in the other and in the
 * call sites.
 */
#pragma once
// The internal calls of the immediate-mode GUI's script classes (ImmediateGUIClasses.h), a part of the
// engine's one list (InternalCallKeys.h), in the same form: one list per class, X lines whose members are
// written by hand. Booleans cross as int32; value types by pointer.

namespace VexilEngine {
// Forward declarations are enough because the lists use these types only through pointers, which
// keeps the script class headers out of this one.
struct Event;
struct Font;
struct GUIContent;
struct GUISkin;
struct Texture2D;
struct Rect;
struct Vector2;
}  // namespace VexilEngine
namespace Transil {
struct String;
}  // namespace Transil

// clang-format off
#define VEXIL_CALLS_Event(B, X) \
    X(Event_Init, void(Event*), "VexilEngine.Event::Init()", "Init") \
    X(Event_Cleanup, void(Event*), "VexilEngine.Event::Cleanup()", "Cleanup") \
    X(Event_get_rawType, int32_t(Event*), "VexilEngine.Event::get_rawType()", "get_rawType") \
    X(Event_get_type, int32_t(Event*), "VexilEngine.Event::get_type()", "get_type") \
    X(Event_Internal_GetMousePosition, void(Event*, Vector2*), \
      "VexilEngine.Event::Internal_GetMousePosition(VexilEngine.Vector2&)", "Internal_GetMousePosition") \
    X(Event_get_modifiers, int32_t(Event*), "VexilEngine.Event::get_modifiers()", "get_modifiers") \
    X(Event_get_character, int32_t(Event*), "VexilEngine.Event::get_character()", "get_character") \
    X(Event_get_keyCode, int32_t(Event*), "VexilEngine.Event::get_keyCode()", "get_keyCode") \
    X(Event_get_commandName, Transil::String*(Event*), "VexilEngine.Event::get_commandName()", "get_commandName") \
    X(Event_Internal_SetNativeEvent, void(void*), "VexilEngine.Event::Internal_SetNativeEvent(System.IntPtr)", \
      "Internal_SetNativeEvent") \
    X(Event_PopEvent, int32_t(Event*), "VexilEngine.Event::PopEvent(VexilEngine.Event)", "PopEvent") \
    X(Event_Use, void(Event*), "VexilEngine.Event::Use()", "Use")

// DoLabel's script name and its last item differ, the latter being the public "Label". The
// System.Boolean of set_changed is an int32_t on the C++ side, so callers convert to 0 or 1.
#define VEXIL_CALLS_GUI(B, X) \
    X(GUI_INTERNAL_CALL_DoLabel, void(Rect*, GUIContent*, void*), \
      "VexilEngine.GUI::INTERNAL_CALL_DoLabel(VexilEngine.Rect&,VexilEngine.GUIContent,System.IntPtr)", \
      "Label") \
    X(GUI_set_changed, void(int32_t), "VexilEngine.GUI::set_changed(System.Boolean)", "set_changed")

// The two offsets have the same type, so swapping them would still compile; their order has to
// stay that of the call in GUIClip::Push, with scroll before render.
#define VEXIL_CALLS_GUIClip(B, X) \
    X(GUIClip_INTERNAL_CALL_Push, void(Rect*, Vector2*, Vector2*, int32_t), \
      "VexilEngine.GUIClip::INTERNAL_CALL_Push(VexilEngine.Rect&,VexilEngine.Vector2&,VexilEngine.Vector2&," \
      "System.Boolean)", "Push") \
    X(GUIClip_Pop, void(), "VexilEngine.GUIClip::Pop()", "Pop")

// Single floats come back as return values, while sizes, cursor positions and the min and max
// widths are written through trailing pointers, shown as "&" in the script signatures. The leading
// void* is the System.IntPtr argument; SetDefaultFont has none, so it does not act on one
// particular style. Some entries end after the signature, so the last item is optional.
#define VEXIL_CALLS_GUIStyle(B, X) \
    X(GUIStyle_INTERNAL_CALL_Internal_Draw2, void(void*, Rect*, GUIContent*, int32_t, int32_t), \
      "VexilEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,VexilEngine.Rect&,VexilEngine.GUIContent," \
      "System.Int32,System.Boolean)", "Draw") \
    X(GUIStyle_Internal_GetLineHeight, float(void*), "VexilEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)") \
    X(GUIStyle_Internal_CalcSize, void(void*, GUIContent*, Vector2*), \
      "VexilEngine.GUIStyle::Internal_CalcSize(System.IntPtr,VexilEngine.GUIContent,VexilEngine.Vector2&)") \
    X(GUIStyle_Internal_CalcHeight, float(void*, GUIContent*, float), \
      "VexilEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,VexilEngine.GUIContent,System.Single)") \
    X(GUIStyle_Internal_CalcMinMaxWidth, void(void*, GUIContent*, float*, float*), \
      "VexilEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,VexilEngine.GUIContent,System.Single&," \
      "System.Single&)") \
    X(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition, void(void*, Rect*, GUIContent*, int32_t, Vector2*), \
      "VexilEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,VexilEngine.Rect&," \
      "VexilEngine.GUIContent,System.Int32,VexilEngine.Vector2&)") \
    X(GUIStyle_SetDefaultFont, void(Font*), "VexilEngine.GUIStyle::SetDefaultFont(VexilEngine.Font)", \
      "SetDefaultFont")

// Takes the native pointer of the state, not the script object, and returns the texture as a
// script object pointer.
#define VEXIL_CALLS_GUIStyleState(B, X) \
    X(GUIStyleState_GetBackgroundInternal, Texture2D*(void*), \
      "VexilEngine.GUIStyleState::GetBackgroundInternal(System.IntPtr)", "GetBackgroundInternal")

// FocusType crosses as a plain int32_t while the signature string keeps the enum's name, so
// GUIUtility::GetControlID casts before calling. Strings and the skin travel as object pointers in
// both directions.
#define VEXIL_CALLS_GUIUtility(B, X) \
    X(GUIUtility_GetControlID, int32_t(int32_t, int32_t), \
      "VexilEngine.GUIUtility::GetControlID(System.Int32,VexilEngine.FocusType)", "GetControlID") \
    X(GUIUtility_get_systemCopyBuffer, Transil::String*(), "VexilEngine.GUIUtility::get_systemCopyBuffer()", \
      "get_systemCopyBuffer") \
    X(GUIUtility_set_systemCopyBuffer, void(Transil::String*), \
      "VexilEngine.GUIUtility::set_systemCopyBuffer(System.String)", "set_systemCopyBuffer") \
    X(GUIUtility_Internal_ExitGUI, void(), "VexilEngine.GUIUtility::Internal_ExitGUI()", "Internal_ExitGUI") \
    X(GUIUtility_Internal_GetDefaultSkin, GUISkin*(int32_t), \
      "VexilEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)", "Internal_GetDefaultSkin") \
    X(GUIUtility_Internal_GetGUIDepth, int32_t(), "VexilEngine.GUIUtility::Internal_GetGUIDepth()", \
      "Internal_GetGUIDepth") \
    X(GUIUtility_set_mouseUsed, void(int32_t), "VexilEngine.GUIUtility::set_mouseUsed(System.Boolean)", \
      "set_mouseUsed")
// clang-format on
