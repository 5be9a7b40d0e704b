/*
 * Registers the immediate-mode GUI's script classes and enums with the Transil runtime and gives
 * their methods bodies, many of which only forward to the engine through VEXIL_INTERNAL_CALL. The
 * GUI state is static, so there is one current event and one pass's settings at a time. BeginGUI
 * stores the skin mode and instance ID that GetDefaultSkin and EndGUI read back later, which is
 * why begin has to come before end. An event's hash, equality and text are worked out here from
 * what its getters fetch from the native record.
 */
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"

#include "Runtime/ScriptingAPI/GUILayoutClasses.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Heap.h"

#include <string>

namespace VexilEngine {

using Transil::String;

TRANSIL_DEFINE_CLASS(ExitGUIException, "VexilEngine", "ExitGUIException", "VexilEngine", Transil::Exception)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

// ---- Event ----

Event* Event::s_Current;
// Null until the first Internal_MakeMasterEventCurrent, which from then on reuses the same object.
// A script that keeps the current event past its pass therefore holds the object that later passes
// make current again.
Event* Event::s_MasterEvent;

TRANSIL_DEFINE_CLASS(Event, "VexilEngine", "Event", "VexilEngine", Transil::Object)
{
    constexpr uint32_t kPrivateStatic = Transil::kFieldPrivate | Transil::kFieldStatic;
    TRANSIL_STATIC_FIELD(s_Current).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_MasterEvent).Flags(kPrivateStatic);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&Event::Finalize>();
    TRANSIL_METHOD(Init).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(Cleanup).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(get_rawType);
    TRANSIL_METHOD(get_type);
    TRANSIL_METHOD(get_mousePosition);
    TRANSIL_METHOD(Internal_GetMousePosition).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(get_modifiers);
    TRANSIL_METHOD(get_character);
    TRANSIL_METHOD(get_keyCode);
    TRANSIL_METHOD(get_commandName);
    TRANSIL_METHOD(Use);
    TRANSIL_METHOD(get_isKey);
    TRANSIL_METHOD(get_isMouse);
    TRANSIL_METHOD(get_current);
    // The Impl suffix exists on the C++ side alone: scripts see these three under the usual object
    // method names.
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(Internal_SetNativeEvent).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(PopEvent);
    TRANSIL_METHOD(Internal_MakeMasterEventCurrent).Flags(Transil::kMethodPrivate);
}

void Event::Init() { VEXIL_INTERNAL_CALL(Event_Init)(this); }
void Event::Cleanup() { VEXIL_INTERNAL_CALL(Event_Cleanup)(this); }
EventType Event::get_rawType() { return EventType(VEXIL_INTERNAL_CALL(Event_get_rawType)(this)); }
EventType Event::get_type() { return EventType(VEXIL_INTERNAL_CALL(Event_get_type)(this)); }
Vector2 Event::get_mousePosition()
{
    // The engine fills a Vector2 through a pointer instead of returning one, so the getter needs a
    // local to point at. It starts zeroed and is therefore never read uninitialized.
    Vector2 value{};
    Internal_GetMousePosition(value);
    return value;
}
void Event::Internal_GetMousePosition(Vector2& value)
{
    VEXIL_INTERNAL_CALL(Event_Internal_GetMousePosition)(this, &value);
}
EventModifiers Event::get_modifiers() { return EventModifiers(VEXIL_INTERNAL_CALL(Event_get_modifiers)(this)); }
// The internal call returns an int32, which is narrowed here to one UTF-16 code unit.
char16_t Event::get_character() { return char16_t(VEXIL_INTERNAL_CALL(Event_get_character)(this)); }
KeyCode Event::get_keyCode() { return KeyCode(VEXIL_INTERNAL_CALL(Event_get_keyCode)(this)); }
String* Event::get_commandName() { return VEXIL_INTERNAL_CALL(Event_get_commandName)(this); }
void Event::Use() { VEXIL_INTERNAL_CALL(Event_Use)(this); }
bool Event::get_isKey()
{
    const EventType type = get_type();
    return type == EventType::KeyDown || type == EventType::KeyUp;
}
// A range test that relies on MouseDown, MouseUp, MouseMove and MouseDrag having the values 0 to
// 3. ScrollWheel (6) and ContextClick (16) fall outside it, so they count as neither mouse nor key
// events. The type is fetched once, so both comparisons see the same value.
bool Event::get_isMouse()
{
    const int32_t type = int32_t(get_type());
    return type >= int32_t(EventType::MouseDown) && type <= int32_t(EventType::MouseDrag);
}
namespace {

// An enum value's name as scripts format it (a flags value as its names joined by ", ").
template <class E>
std::string EventNameOf(E value)
{
    return String::ToUtf8(Transil::ObjectToString(String::FormatArgument(value)));
}

}  // namespace

int32_t Event::GetHashCodeImpl()
{
    // Events that are neither key nor mouse keep this 1, so they all hash to 37 combined with
    // their modifier bits.
    int32_t hash = 1;
    // The cast keeps the low 16 bits of the key code. For example, key code 97 with Control (2)
    // gives 97 * 37 = 3589, and 3589 | 2 = 3591.
    if (get_isKey())
        hash = int32_t(uint16_t(get_keyCode()));
    if (get_isMouse())
        hash = get_mousePosition().GetHashCodeImpl();
    // The product is computed unsigned because a position hash can be large: unsigned arithmetic
    // wraps, while signed overflow would be undefined.
    return int32_t(uint32_t(hash) * 37u) | int32_t(get_modifiers());
}

bool Event::EqualsImpl(Transil::Object* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // The classes must be identical, which also makes the static_cast below valid.
    if (Transil::GetClass(other) != Transil::GetClass(this))
        return false;
    Event* event = static_cast<Event*>(other);
    constexpr int32_t kCapsLock = int32_t(EventModifiers::CapsLock);
    // Clearing the CapsLock bit (32) on both sides lets Shift with CapsLock (33) match plain Shift
    // (1). The types have to match first, so the key and mouse branches below can test this event
    // alone and still know what the other one is.
    if (get_type() != event->get_type() ||
        (int32_t(get_modifiers()) & ~kCapsLock) != (int32_t(event->get_modifiers()) & ~kCapsLock))
        return false;
    if (get_isKey())
        return get_keyCode() == event->get_keyCode();
    // Compares the squared distance, which avoids a square root: about 1e-10 squared corresponds
    // to a distance of 1e-5.
    if (get_isMouse())
        return (get_mousePosition() - event->get_mousePosition()).get_sqrMagnitude() < 9.9999994e-11f;
    return false;
}

// Picks one of several layouts by type, reading the type once for both the switch and the text.
// Types without a case of their own, such as Repaint or Layout, give just their name.
String* Event::ToStringImpl()
{
    const EventType type = get_type();
    switch (type) {
    case EventType::KeyDown:
    case EventType::KeyUp:
        // A key event that carries a character prints it as a decimal number, not as a glyph: 'a'
        // appears as "Character:97". This keeps control characters readable.
        if (get_character() != 0) {
            const std::string text =
                "Event:" + EventNameOf(type) + "   Character:" + std::to_string(int32_t(get_character())) +
                "   Modifiers:" + EventNameOf(get_modifiers()) + "   KeyCode:" + EventNameOf(get_keyCode());
            // The finished text goes through the formatter with no arguments. It consists of fixed
            // labels, enum names and numbers, none of which contain braces, so no placeholder can
            // be found in it.
            return String::FormatObjects(String::New(text), {});
        }
        // The doubled backslash prints a visible backslash and a zero; a real NUL would end the
        // literal early.
        return String::Format("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", type, get_modifiers(),
                              get_keyCode());
    case EventType::MouseDown:
    case EventType::MouseUp:
    case EventType::MouseMove:
    case EventType::MouseDrag:
        return String::Format("Event: {0}   Position: {1} Modifiers: {2}", type, get_mousePosition(), get_modifiers());
    case EventType::ValidateCommand:
    case EventType::ExecuteCommand:
        return String::Format("Event: {0}  \"{1}\"", type, get_commandName());
    default:
        return String::New(EventNameOf(type));
    }
}

void Event::Internal_SetNativeEvent(void* record) { VEXIL_INTERNAL_CALL(Event_Internal_SetNativeEvent)(record); }
bool Event::PopEvent(Event* outEvent) { return VEXIL_INTERNAL_CALL(Event_PopEvent)(outEvent) != 0; }
void Event::Internal_MakeMasterEventCurrent()
{
    // Created lazily, so no native record is made before the first GUI pass. Construction runs
    // Init, which has to happen before m_Ptr is read below.
    if (s_MasterEvent == nullptr)
        s_MasterEvent = Transil::New<Event>();
    s_Current = s_MasterEvent;
    // Hands the engine the master event's own record, so that the getters of the current event
    // read what the engine holds for this pass.
    Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

// ---- GUIContent ----

GUIContent* GUIContent::none;
// These three contents are shared and overwritten in place, which saves an allocation per control.
// They are null until StaticInit has run.
GUIContent* GUIContent::s_Text;
GUIContent* GUIContent::s_Image;
GUIContent* GUIContent::s_TextImage;

TRANSIL_DEFINE_CLASS(GUIContent, "VexilEngine", "GUIContent", "VexilEngine", Transil::Object)
{
    TRANSIL_STATIC_FIELD(none).Flags(Transil::kFieldStatic);
    TRANSIL_STATIC_FIELD(s_Text).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    TRANSIL_STATIC_FIELD(s_Image).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    TRANSIL_STATIC_FIELD(s_TextImage).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    b.StaticConstructor(&GUIContent::StaticInit);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorText);
    TRANSIL_CONSTRUCTOR(CtorCopy);
    TRANSIL_METHOD(get_text);
    TRANSIL_METHOD(set_text);
    TRANSIL_METHOD(Temp);
    TRANSIL_METHOD(ClearStaticCache);
}

void GUIContent::StaticInit()
{
    none = Transil::New<GUIContent>();
    s_Text = Transil::New<GUIContent>();
    s_Image = Transil::New<GUIContent>();
    s_TextImage = Transil::New<GUIContent>();
}
void GUIContent::Ctor()
{
    m_Text = String::New("");
    m_Image = nullptr;
    m_Tooltip = String::New("");
}
// Runs Ctor first so that image and tooltip get their defaults, then replaces the text. A null
// text is stored as it is.
void GUIContent::CtorText(String* text)
{
    Ctor();
    m_Text = text;
}
// A shallow copy: both contents refer to the same strings and the same image afterwards. A null
// source raises the script-side null reference exception instead of crashing on the member reads.
void GUIContent::CtorCopy(GUIContent* source)
{
    Ctor();
    if (source == nullptr)
        Transil::ThrowNullReference();
    m_Text = source->m_Text;
    m_Image = source->m_Image;
    m_Tooltip = source->m_Tooltip;
}
// Returns the same object on every call, so a result must be used before the next one: after
// Temp(a) and Temp(b), both returned pointers show b.
GUIContent* GUIContent::Temp(String* text)
{
    // C++ callers reach the statics directly, so the static constructor has to be triggered by
    // hand; without it s_Text could still be null here.
    Transil::ClassOf<GUIContent>()->EnsureStaticInitialized();
    s_Text->m_Text = text;
    s_Text->m_Tooltip = String::New("");
    return s_Text;
}
// Drops the texts and images of the shared contents so that these statics do not keep a finished
// pass's strings and textures referenced. EndGUI calls it, so a Temp result does not survive the
// pass.
void GUIContent::ClearStaticCache()
{
    Transil::ClassOf<GUIContent>()->EnsureStaticInitialized();
    s_Text->m_Text = nullptr;
    s_Image->m_Image = nullptr;
    s_TextImage->m_Text = nullptr;
    s_TextImage->m_Image = nullptr;
}

// ---- GUIUtility ----

int32_t GUIUtility::s_SkinMode;
// The instance ID given to BeginGUI, kept so that EndGUI can select the same layout list again.
int32_t GUIUtility::s_OriginalID;
Vector2 GUIUtility::s_EditorScreenPointOffset;
bool GUIUtility::s_HasKeyboardFocus;

TRANSIL_DEFINE_CLASS(GUIUtility, "VexilEngine", "GUIUtility", "VexilEngine", Transil::Object)
{
    constexpr uint32_t kPrivateStatic = Transil::kFieldPrivate | Transil::kFieldStatic;
    TRANSIL_STATIC_FIELD(s_SkinMode).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_OriginalID).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_EditorScreenPointOffset).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_HasKeyboardFocus).Flags(kPrivateStatic);
    b.StaticConstructor(&GUIUtility::StaticInit);
    TRANSIL_METHOD(GetControlID);
    TRANSIL_METHOD(get_systemCopyBuffer);
    TRANSIL_METHOD(set_systemCopyBuffer);
    TRANSIL_METHOD(GetDefaultSkin).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(Internal_GetDefaultSkin).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(BeginGUI).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(EndGUI).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(EndGUIFromException).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(Internal_ExitGUI).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(Internal_GetGUIDepth).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(CheckOnGUI).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(set_mouseUsed);
}

void GUIUtility::StaticInit()
{
    s_EditorScreenPointOffset = Vector2{0.0f, 0.0f};
    s_HasKeyboardFocus = false;
}
int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus)
{
    return VEXIL_INTERNAL_CALL(GUIUtility_GetControlID)(hint, int32_t(focus));
}
String* GUIUtility::get_systemCopyBuffer() { return VEXIL_INTERNAL_CALL(GUIUtility_get_systemCopyBuffer)(); }
void GUIUtility::set_systemCopyBuffer(String* value) { VEXIL_INTERNAL_CALL(GUIUtility_set_systemCopyBuffer)(value); }
// Uses the skin mode of the latest BeginGUI, or 0 when there has been none.
GUISkin* GUIUtility::GetDefaultSkin() { return Internal_GetDefaultSkin(s_SkinMode); }
GUISkin* GUIUtility::Internal_GetDefaultSkin(int32_t skinMode)
{
    return VEXIL_INTERNAL_CALL(GUIUtility_Internal_GetDefaultSkin)(skinMode);
}
// Opens a pass by recording its settings and resetting what an earlier one may have left behind.
// When useGUILayout is 0, neither layout call is made.
void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    // Passing null keeps a skin set by an earlier OnGUI from carrying over into this one.
    GUI::set_skin(nullptr);
    if (useGUILayout != 0) {
        GUILayoutUtility::SelectIDList(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    // Cleared last, so that the flag reflects changes made by this pass's controls.
    GUI::set_changed(false);
}
// Closes a pass. Layout is computed only while the current event is a Layout event, with
// layoutType 1 or 2 choosing the method; other values skip it.
void GUIUtility::EndGUI(int32_t layoutType)
{
    // C++ has no finally, so the exit call is written on both paths: Internal_ExitGUI runs once
    // whether the layout work succeeds or throws, and the exception then continues unchanged.
    try {
        Event* current = Event::get_current();
        if (current != nullptr && current->get_type() == EventType::Layout) {
            if (layoutType == 1)
                GUILayoutUtility::Layout();
            else if (layoutType == 2)
                GUILayoutUtility::LayoutFromEditorWindow();
        }
        // Goes back to the list BeginGUI was given, whatever list was selected in between.
        GUILayoutUtility::SelectIDList(s_OriginalID, false);
        GUIContent::ClearStaticCache();
    } catch (...) {
        Internal_ExitGUI();
        throw;
    }
    Internal_ExitGUI();
}
// Returns true when the exception was merely a request to leave the GUI, and leaves it then. For
// null or any other exception it returns false without calling Internal_ExitGUI.
bool GUIUtility::EndGUIFromException(Transil::Exception* exception)
{
    if (exception == nullptr)
        return false;
    Transil::Class* exitClass = Transil::ClassOf<ExitGUIException>();
    // Looks at the exception and one level of inner exception, so an ExitGUIException that was
    // wrapped once is still recognized; one wrapped twice is not.
    const bool exit =
        exception->m_Class->IsSubclassOf(exitClass) ||
        (exception->m_InnerException != nullptr && exception->m_InnerException->m_Class->IsSubclassOf(exitClass));
    if (!exit)
        return false;
    Internal_ExitGUI();
    return true;
}
void GUIUtility::Internal_ExitGUI() { VEXIL_INTERNAL_CALL(GUIUtility_Internal_ExitGUI)(); }
int32_t GUIUtility::Internal_GetGUIDepth() { return VEXIL_INTERNAL_CALL(GUIUtility_Internal_GetGUIDepth)(); }
void GUIUtility::CheckOnGUI()
{
    if (Internal_GetGUIDepth() <= 0)
        Transil::ThrowArgument("You can only call GUI functions from inside OnGUI.");
}
void GUIUtility::set_mouseUsed(bool value) { VEXIL_INTERNAL_CALL(GUIUtility_set_mouseUsed)(value ? 1 : 0); }

// ---- GUIClip ----

TRANSIL_DEFINE_CLASS(GUIClip, "VexilEngine", "GUIClip", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(Push);
    TRANSIL_METHOD(Pop);
}
// The arguments arrive by value, so the engine gets the addresses of this call's own copies, valid
// until the call returns. Each Push needs a matching Pop to restore the previous clip.
void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
{
    VEXIL_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Push)(&screenRect, &scrollOffset, &renderOffset, resetOffset ? 1 : 0);
}
void GUIClip::Pop() { VEXIL_INTERNAL_CALL(GUIClip_Pop)(); }

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::EventType, "VexilEngine", "EventType", "VexilEngine")
{
    static const char* const kNames[] = {"MouseDown",   "MouseUp", "MouseMove", "MouseDrag",   "KeyDown",    "KeyUp",
                                         "ScrollWheel", "Repaint", "Layout",    "DragUpdated", "DragPerform"};
    // The array index is the value, from MouseDown at 0 to DragPerform at 10, so inserting or
    // reordering names would renumber the events.
    for (int32_t i = 0; i < 11; ++i)
        b.Value(kNames[i], i);
    // Registered ahead of Ignore although its value is larger, following the order of the C++
    // enum.
    b.Value("DragExited", 15);
    b.Value("Ignore", 11);
    b.Value("Used", 12);
    b.Value("ValidateCommand", 13);
    b.Value("ExecuteCommand", 14);
    b.Value("ContextClick", 16);
    // The obsolete lower-case aliases.
    static const char* const kAliases[] = {"mouseDown",   "mouseUp",     "mouseMove", "mouseDrag", "keyDown",
                                           "keyUp",       "scrollWheel", "repaint",   "layout",    "dragUpdated",
                                           "dragPerform", "ignore",      "used"};
    // The index works as the value here too: the last two aliases, ignore and used, land on 11 and
    // 12, matching Ignore and Used.
    for (int32_t i = 0; i < 13; ++i)
        b.Value(kAliases[i], i);
}

TRANSIL_DEFINE_ENUM(VexilEngine::EventModifiers, "VexilEngine", "EventModifiers", "VexilEngine")
{
    // Each value below is a single bit, and this attribute makes combinations format as a list of
    // names: 5 reads "Shift, Alt".
    b.Attribute<Transil::FlagsAttribute>();
    b.Value("None", 0);
    b.Value("Shift", 1);
    b.Value("Control", 2);
    b.Value("Alt", 4);
    b.Value("Command", 8);
    b.Value("Numeric", 16);
    b.Value("CapsLock", 32);
    b.Value("FunctionKey", 64);
}

TRANSIL_DEFINE_ENUM(VexilEngine::FocusType, "VexilEngine", "FocusType", "VexilEngine")
{
    b.Value("Native", 0);
    b.Value("Keyboard", 1);
    b.Value("Passive", 2);
}
