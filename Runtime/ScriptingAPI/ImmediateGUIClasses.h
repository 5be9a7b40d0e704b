#pragma once
// The immediate-mode GUI's script classes: the event a GUI pass hands to OnGUI (`Event`, wrapping a native
// event record), GUIUtility (the GUI pass's begin and end, control IDs, the copy buffer), the clip stack
// (`GUIClip`), GUI content, the GUI class's changed flag, and the exception that leaves a GUI call early.
// Their native sides are the engine's GUI state (Runtime/ImmediateGUI), reached through internal calls.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine {

struct Texture;
struct GUISkin;

enum class EventType : int32_t {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    DragExited = 15,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    ContextClick = 16,
};

enum class EventModifiers : int32_t {
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64,
};

enum class FocusType : int32_t { Native = 0, Keyboard = 1, Passive = 2 };

// Thrown by GUI code to leave the current GUI call at once; the GUI pass does not log it.
struct ExitGUIException : Transil::Exception {
    TRANSIL_CLASS(ExitGUIException);
    void Ctor() { Transil::Exception::Ctor(); }
};

// One input event. Owns its native record from construction to finalization; the master event's record is
// the GUI state's current event while a pass runs.
struct Event : Transil::Object {
    TRANSIL_CLASS(Event);
    TRANSIL_DECLARE_FIELD(void*, m_Ptr, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    static Event* s_Current;
    static Event* s_MasterEvent;

    void Ctor() { Init(); }
    void Finalize() { Cleanup(); }
    void Init();
    void Cleanup();

    EventType get_rawType();
    // As the GUI state filters it: a click outside the current clip reads Ignore.
    EventType get_type();
    Vector2 get_mousePosition();
    void Internal_GetMousePosition(Vector2& value);
    EventModifiers get_modifiers();
    char16_t get_character();
    KeyCode get_keyCode();
    // "" when the record has no command name.
    Transil::String* get_commandName();
    // Marks the event used: its type reads Used, and the pass hands it to no later behaviour.
    void Use();
    bool get_isKey();
    bool get_isMouse();
    static Event* get_current() { return s_Current; }
    // Key events hash their key code, mouse events their position; times 37, or the modifiers.
    int32_t GetHashCodeImpl();
    // Same class, type and modifiers (CapsLock aside), then the same key code for key events or positions
    // closer than 1e-5 for mouse events; any other type equals only itself.
    bool EqualsImpl(Transil::Object* other);
    Transil::String* ToStringImpl();

    static void Internal_SetNativeEvent(void* record);
    // The next queued input event into the target's record; false (target unchanged) when the queue is empty.
    static bool PopEvent(Event* outEvent);
    // Before every GUI pass: the master event (made on first use) becomes current.
    static void Internal_MakeMasterEventCurrent();
};

// The text, image and tooltip a control shows.
struct GUIContent : Transil::Object {
    TRANSIL_CLASS(GUIContent);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Text, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Texture*, m_Image, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Tooltip, .Flags(Transil::kFieldPrivate));
    static GUIContent* none;
    static GUIContent* s_Text;
    static GUIContent* s_Image;
    static GUIContent* s_TextImage;

    static void StaticInit();
    // Text and tooltip "", no image.
    void Ctor();
    void CtorText(Transil::String* text);
    void CtorCopy(GUIContent* source);
    Transil::String* get_text() { return m_Text; }
    void set_text(Transil::String* value) { m_Text = value; }
    // The shared text content with that text and an empty tooltip.
    static GUIContent* Temp(Transil::String* text);
    static void ClearStaticCache();
};

// The GUI pass's script side: its begin and end around each OnGUI call, control IDs, the copy buffer.
struct GUIUtility : Transil::Object {
    TRANSIL_CLASS(GUIUtility);
    static int32_t s_SkinMode;
    static int32_t s_OriginalID;
    static Vector2 s_EditorScreenPointOffset;
    static bool s_HasKeyboardFocus;

    static void StaticInit();
    static int32_t GetControlID(int32_t hint, FocusType focus);
    // The built-in skin "GameSkin/GameSkin.guiskin"; null when the built-in resources hold none.
    static GUISkin* GetDefaultSkin();
    static GUISkin* Internal_GetDefaultSkin(int32_t skinMode);
    // The engine's copy buffer: a process-wide text, never the system pasteboard.
    static Transil::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(Transil::String* value);
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
    static void EndGUI(int32_t layoutType);
    // True, after leaving the GUI, when the exception (or its inner one) is an ExitGUIException.
    static bool EndGUIFromException(Transil::Exception* exception);
    static void Internal_ExitGUI();
    static int32_t Internal_GetGUIDepth();
    // Raises ArgumentException "You can only call GUI functions from inside OnGUI." outside a GUI call.
    static void CheckOnGUI();
    static void set_mouseUsed(bool value);
};

// The clip stack: everything drawn between Push and Pop is in the pushed rectangle's coordinates and clipped
// to it.
struct GUIClip : Transil::Object {
    TRANSIL_CLASS(GUIClip);
    static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
    static void Pop();
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::EventType);
TRANSIL_DECLARE_ENUM(VexilEngine::EventModifiers);
TRANSIL_DECLARE_ENUM(VexilEngine::FocusType);
