/*
 * Registers the script classes for input, time, random numbers and stored preferences, along with
 * the touch and key enums, and writes out the methods that do more than a bound engine call. The
 * usual path runs from a script method here to a bound member that calls the engine. The
 * hand-written layer converts enums to integers, gathers touches into an array, supplies a default
 * argument or turns a failed store into an exception. It keeps no input or preference state of its
 * own, so answers come from the engine at the time of the call.
 */
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

#include <cstddef>
#include <utility>

namespace VexilEngine {

using Transil::String;

// The engine copies the touch table's records straight into these.
static_assert(sizeof(Touch) == 40 && offsetof(Touch, m_TimeDelta) == 28 && offsetof(Touch, m_Phase) == 36,
              "touch layout");

// One touch as scripts see it. Because the engine's records are copied in as raw bytes, the field
// order and sizes are part of the contract: the record is 40 bytes long, with the time delta at
// byte 28 and the phase at byte 36. Adding or reordering fields stops the build at the assertion
// above rather than giving scripts shifted values.
TRANSIL_DEFINE_STRUCT(Touch, "VexilEngine", "Touch", "VexilEngine")
{
    TRANSIL_METHOD(get_fingerId);
    TRANSIL_METHOD(get_position);
    TRANSIL_METHOD(get_phase);
}

// Combines two kinds of members: those named one by one and those that come from the class's bound
// list. A method missing from both cannot be found by scripts, even if C++ code can call it.
TRANSIL_DEFINE_CLASS(Input, "VexilEngine", "Input", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(GetKey);
    TRANSIL_METHOD(GetKeyDown);
    // Covers the whole bound list in one step, so its members are not repeated here. GetKeyInt,
    // GetKeyDownInt, get_touchCount and GetTouch, which the methods below build on, have no
    // hand-written bodies in this source.
    VEXIL_RECORD_BOUND_MEMBERS(Input);
    TRANSIL_METHOD(get_mousePresent);
    TRANSIL_METHOD(get_touchSupported);
    TRANSIL_METHOD(get_touches);
    TRANSIL_METHOD(set_compositionCursorPos);
}

// The counterpart of VEXIL_RECORD_BOUND_MEMBERS in the registration above: that one makes the
// bound members known to the runtime, this one defines them. Both take the class name and need to
// stay paired.
VEXIL_DEFINE_BOUND_MEMBERS(Input)

bool Input::GetKey(KeyCode key) { return GetKeyInt(int32_t(key)); }
// Like GetKey, casts the key to its number because the bound member takes an int32_t. The KeyCode
// values are therefore shared with the engine, and renumbering one would make scripts ask about a
// different key.
bool Input::GetKeyDown(KeyCode key) { return GetKeyDownInt(int32_t(key)); }

// Builds a new array on every call from the touches the engine reports at that moment. With two
// touches it asks for indices 0 and 1; with none it returns an array of length zero rather than
// null, so scripts can loop over it without a check. A script that needs the touches several times
// in a frame does better to keep the result than to read the property again, since each read
// allocates and copies anew.
Transil::Array<Touch>* Input::get_touches()
{
    // Read once, so that the array's length and the loop's bound cannot disagree.
    int32_t count = get_touchCount();
    auto* touches = Transil::Array<Touch>::New(count);
    // Touch is a value type, so each element is an independent copy that does not follow later
    // movement of the finger.
    for (int32_t i = 0; i < count; ++i)
        touches->Set(i, GetTouch(i));
    return touches;
}

// The script property is a thin wrapper; the bound member with the INTERNAL_ prefix does the work.
// The vector is a copy owned by this call, so nothing may hold on to its address afterwards.
void Input::set_compositionCursorPos(Vector2 value) { INTERNAL_set_compositionCursorPos(value); }

// The clock properties that scripts read. The get_ methods are registered by name, while the
// Engine functions further down are not in this list and serve C++ code.
TRANSIL_DEFINE_CLASS(Time, "VexilEngine", "Time", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(Time);
    TRANSIL_METHOD(get_time);
    TRANSIL_METHOD(get_deltaTime);
    TRANSIL_METHOD(get_unscaledDeltaTime);
    TRANSIL_METHOD(get_timeScale);
    TRANSIL_METHOD(get_frameCount);
}

// Defines Time's bound members, the same pairing as for Input.
VEXIL_DEFINE_BOUND_MEMBERS(Time)

ClockReadings g_ClockReadings;

// This and the next four functions each make one internal call and return the engine's answer
// unchanged. Their keys carry the script property names, so EngineTime uses Time_get_time. Each
// call goes to the engine, so two calls are two separate readings.
float Time::EngineTime() { return VEXIL_INTERNAL_CALL(Time_get_time)(); }
float Time::EngineDeltaTime() { return VEXIL_INTERNAL_CALL(Time_get_deltaTime)(); }
float Time::EngineUnscaledDeltaTime() { return VEXIL_INTERNAL_CALL(Time_get_unscaledDeltaTime)(); }
float Time::EngineTimeScale() { return VEXIL_INTERNAL_CALL(Time_get_timeScale)(); }
// The frame count is a whole number, so it is the one reader here that returns an int32_t instead
// of a float.
int32_t Time::EngineFrameCount() { return VEXIL_INTERNAL_CALL(Time_get_frameCount)(); }

TRANSIL_DEFINE_CLASS(Random, "VexilEngine", "Random", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(Random);
    // Names the function type to pick the integer form of Range, because a name alone cannot
    // identify one member of an overload set. The arguments go to RandomRangeInt in the same
    // order, min before max, without being checked or swapped here.
    TRANSIL_OVERLOAD(Range, int32_t(*)(int32_t, int32_t));
}

// Has to come along with the record step above, as for the other classes with a bound list.
VEXIL_DEFINE_BOUND_MEMBERS(Random)

int32_t Random::Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }

// The exception scripts can catch when a preference could not be stored. It derives directly from
// the base exception, so a handler for general exceptions catches it too.
TRANSIL_DEFINE_CLASS(PlayerPrefsException, "VexilEngine", "PlayerPrefsException", "VexilEngine", Transil::Exception)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

// Passes the text to the base class's message constructor, so it shows up as the exception's
// ordinary message and no extra field is needed.
void PlayerPrefsException::Ctor(String* error) { CtorMessage(error); }

// Stored preferences. SetInt and SetString are written by hand because the bound members report
// failure as a false result, which scripts would easily overlook; the wrappers raise an exception
// instead.
TRANSIL_DEFINE_CLASS(PlayerPrefs, "VexilEngine", "PlayerPrefs", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(PlayerPrefs);
    TRANSIL_METHOD(SetInt);
    TRANSIL_METHOD(SetString);
    // Registers the one-argument GetString. The function type is needed because a two-argument
    // form with a default value shares the name.
    TRANSIL_OVERLOAD(GetString, String * (*)(String*));
}

VEXIL_DEFINE_BOUND_MEMBERS(PlayerPrefs)

namespace {

// The single place where a failed store becomes an exception, so both setters raise the same type
// with the same text. The noreturn mark tells the compiler that control never comes back to the
// caller.
[[noreturn]] void RaiseNotStored()
{
    // The message does not name the key, so a script that wants to report which preference failed
    // has to add that itself.
    auto* exception = Transil::New<PlayerPrefsException>(String::New("Could not store preference value"));
    Transil::Throw(exception);
}

}  // namespace

// Returns quietly when the engine accepted the value and raises PlayerPrefsException when it did
// not. Key and value are passed on without any check here, so whether they are acceptable is up to
// the bound member.
void PlayerPrefs::SetInt(String* key, int32_t value)
{
    if (!TrySetInt(key, value))
        RaiseNotStored();
}
// Follows the same rule as SetInt: a false result from the bound member becomes an exception, so a
// normal return means the engine reported success.
void PlayerPrefs::SetString(String* key, String* value)
{
    if (!TrySetSetString(key, value))
        RaiseNotStored();
}
// Supplies a newly made empty string as the default and leaves the lookup to the two-argument
// form, so both forms take the same path and cannot drift apart.
String* PlayerPrefs::GetString(String* key) { return GetString(key, String::New("")); }

}  // namespace VexilEngine

// The numbers are written out here, so they have to agree with the C++ enum. They also have to
// match what the engine writes, because the phase reaches a Touch as part of a raw copy with no
// translation step in between.
TRANSIL_DEFINE_ENUM(VexilEngine::TouchPhase, "VexilEngine", "TouchPhase", "VexilEngine")
{
    b.Value("Began", 0);
    b.Value("Moved", 1);
    b.Value("Stationary", 2);
    b.Value("Ended", 3);
    b.Value("Canceled", 4);
}

// As with TouchPhase, names and numbers are given by hand and must stay equal to the C++ enum's
// values.
TRANSIL_DEFINE_ENUM(VexilEngine::IMECompositionMode, "VexilEngine", "IMECompositionMode", "VexilEngine")
{
    b.Value("Auto", 0);
    b.Value("On", 1);
    b.Value("Off", 2);
}

// A flat list on purpose: the key codes, a name and a value each.
TRANSIL_DEFINE_ENUM(VexilEngine::KeyCode, "VexilEngine", "KeyCode", "VexilEngine")
{
    using enum VexilEngine::KeyCode;
    // Each row pairs the name scripts see with its enumerator, so the numbers are defined in the
    // C++ enum alone and cannot differ from it here. The using declaration above is what allows
    // the bare enumerator names. A new key needs a row of its own, since the table is not derived
    // from the enum. The joystick rows come in groups of twenty buttons, 0 to 19: first the group
    // without a joystick number, then one for each of joysticks 1 to 11, which makes 12 * 20 = 240
    // rows.
    constexpr std::pair<const char*, VexilEngine::KeyCode> kValues[] = {
        {"None", None},
        {"Backspace", Backspace},
        {"Tab", Tab},
        {"Clear", Clear},
        {"Return", Return},
        {"Pause", Pause},
        {"Escape", Escape},
        {"Space", Space},
        {"Exclaim", Exclaim},
        {"DoubleQuote", DoubleQuote},
        {"Hash", Hash},
        {"Dollar", Dollar},
        {"Ampersand", Ampersand},
        {"Quote", Quote},
        {"LeftParen", LeftParen},
        {"RightParen", RightParen},
        {"Asterisk", Asterisk},
        {"Plus", Plus},
        {"Comma", Comma},
        {"Minus", Minus},
        {"Period", Period},
        {"Slash", Slash},
        {"Alpha0", Alpha0},
        {"Alpha1", Alpha1},
        {"Alpha2", Alpha2},
        {"Alpha3", Alpha3},
        {"Alpha4", Alpha4},
        {"Alpha5", Alpha5},
        {"Alpha6", Alpha6},
        {"Alpha7", Alpha7},
        {"Alpha8", Alpha8},
        {"Alpha9", Alpha9},
        {"Colon", Colon},
        {"Semicolon", Semicolon},
        {"Less", Less},
        {"Equals", Equals},
        {"Greater", Greater},
        {"Question", Question},
        {"At", At},
        {"LeftBracket", LeftBracket},
        {"Backslash", Backslash},
        {"RightBracket", RightBracket},
        {"Caret", Caret},
        {"Underscore", Underscore},
        {"BackQuote", BackQuote},
        {"A", A},
        {"B", B},
        {"C", C},
        {"D", D},
        {"E", E},
        {"F", F},
        {"G", G},
        {"H", H},
        {"I", I},
        {"J", J},
        {"K", K},
        {"L", L},
        {"M", M},
        {"N", N},
        {"O", O},
        {"P", P},
        {"Q", Q},
        {"R", R},
        {"S", S},
        {"T", T},
        {"U", U},
        {"V", V},
        {"W", W},
        {"X", X},
        {"Y", Y},
        {"Z", Z},
        {"Delete", Delete},
        {"Keypad0", Keypad0},
        {"Keypad1", Keypad1},
        {"Keypad2", Keypad2},
        {"Keypad3", Keypad3},
        {"Keypad4", Keypad4},
        {"Keypad5", Keypad5},
        {"Keypad6", Keypad6},
        {"Keypad7", Keypad7},
        {"Keypad8", Keypad8},
        {"Keypad9", Keypad9},
        {"KeypadPeriod", KeypadPeriod},
        {"KeypadDivide", KeypadDivide},
        {"KeypadMultiply", KeypadMultiply},
        {"KeypadMinus", KeypadMinus},
        {"KeypadPlus", KeypadPlus},
        {"KeypadEnter", KeypadEnter},
        {"KeypadEquals", KeypadEquals},
        {"UpArrow", UpArrow},
        {"DownArrow", DownArrow},
        {"RightArrow", RightArrow},
        {"LeftArrow", LeftArrow},
        {"Insert", Insert},
        {"Home", Home},
        {"End", End},
        {"PageUp", PageUp},
        {"PageDown", PageDown},
        {"F1", F1},
        {"F2", F2},
        {"F3", F3},
        {"F4", F4},
        {"F5", F5},
        {"F6", F6},
        {"F7", F7},
        {"F8", F8},
        {"F9", F9},
        {"F10", F10},
        {"F11", F11},
        {"F12", F12},
        {"F13", F13},
        {"F14", F14},
        {"F15", F15},
        {"Numlock", Numlock},
        {"CapsLock", CapsLock},
        {"ScrollLock", ScrollLock},
        {"RightShift", RightShift},
        {"LeftShift", LeftShift},
        {"RightControl", RightControl},
        {"LeftControl", LeftControl},
        {"RightAlt", RightAlt},
        {"LeftAlt", LeftAlt},
        {"RightCommand", RightCommand},
        {"LeftCommand", LeftCommand},
        {"LeftWindows", LeftWindows},
        {"RightWindows", RightWindows},
        {"AltGr", AltGr},
        {"Help", Help},
        {"Print", Print},
        {"SysReq", SysReq},
        {"Break", Break},
        {"Menu", Menu},
        {"Mouse0", Mouse0},
        {"Mouse1", Mouse1},
        {"Mouse2", Mouse2},
        {"Mouse3", Mouse3},
        {"Mouse4", Mouse4},
        {"Mouse5", Mouse5},
        {"Mouse6", Mouse6},
        {"JoystickButton0", JoystickButton0},
        {"JoystickButton1", JoystickButton1},
        {"JoystickButton2", JoystickButton2},
        {"JoystickButton3", JoystickButton3},
        {"JoystickButton4", JoystickButton4},
        {"JoystickButton5", JoystickButton5},
        {"JoystickButton6", JoystickButton6},
        {"JoystickButton7", JoystickButton7},
        {"JoystickButton8", JoystickButton8},
        {"JoystickButton9", JoystickButton9},
        {"JoystickButton10", JoystickButton10},
        {"JoystickButton11", JoystickButton11},
        {"JoystickButton12", JoystickButton12},
        {"JoystickButton13", JoystickButton13},
        {"JoystickButton14", JoystickButton14},
        {"JoystickButton15", JoystickButton15},
        {"JoystickButton16", JoystickButton16},
        {"JoystickButton17", JoystickButton17},
        {"JoystickButton18", JoystickButton18},
        {"JoystickButton19", JoystickButton19},
        {"Joystick1Button0", Joystick1Button0},
        {"Joystick1Button1", Joystick1Button1},
        {"Joystick1Button2", Joystick1Button2},
        {"Joystick1Button3", Joystick1Button3},
        {"Joystick1Button4", Joystick1Button4},
        {"Joystick1Button5", Joystick1Button5},
        {"Joystick1Button6", Joystick1Button6},
        {"Joystick1Button7", Joystick1Button7},
        {"Joystick1Button8", Joystick1Button8},
        {"Joystick1Button9", Joystick1Button9},
        {"Joystick1Button10", Joystick1Button10},
        {"Joystick1Button11", Joystick1Button11},
        {"Joystick1Button12", Joystick1Button12},
        {"Joystick1Button13", Joystick1Button13},
        {"Joystick1Button14", Joystick1Button14},
        {"Joystick1Button15", Joystick1Button15},
        {"Joystick1Button16", Joystick1Button16},
        {"Joystick1Button17", Joystick1Button17},
        {"Joystick1Button18", Joystick1Button18},
        {"Joystick1Button19", Joystick1Button19},
        {"Joystick2Button0", Joystick2Button0},
        {"Joystick2Button1", Joystick2Button1},
        {"Joystick2Button2", Joystick2Button2},
        {"Joystick2Button3", Joystick2Button3},
        {"Joystick2Button4", Joystick2Button4},
        {"Joystick2Button5", Joystick2Button5},
        {"Joystick2Button6", Joystick2Button6},
        {"Joystick2Button7", Joystick2Button7},
        {"Joystick2Button8", Joystick2Button8},
        {"Joystick2Button9", Joystick2Button9},
        {"Joystick2Button10", Joystick2Button10},
        {"Joystick2Button11", Joystick2Button11},
        {"Joystick2Button12", Joystick2Button12},
        {"Joystick2Button13", Joystick2Button13},
        {"Joystick2Button14", Joystick2Button14},
        {"Joystick2Button15", Joystick2Button15},
        {"Joystick2Button16", Joystick2Button16},
        {"Joystick2Button17", Joystick2Button17},
        {"Joystick2Button18", Joystick2Button18},
        {"Joystick2Button19", Joystick2Button19},
        {"Joystick3Button0", Joystick3Button0},
        {"Joystick3Button1", Joystick3Button1},
        {"Joystick3Button2", Joystick3Button2},
        {"Joystick3Button3", Joystick3Button3},
        {"Joystick3Button4", Joystick3Button4},
        {"Joystick3Button5", Joystick3Button5},
        {"Joystick3Button6", Joystick3Button6},
        {"Joystick3Button7", Joystick3Button7},
        {"Joystick3Button8", Joystick3Button8},
        {"Joystick3Button9", Joystick3Button9},
        {"Joystick3Button10", Joystick3Button10},
        {"Joystick3Button11", Joystick3Button11},
        {"Joystick3Button12", Joystick3Button12},
        {"Joystick3Button13", Joystick3Button13},
        {"Joystick3Button14", Joystick3Button14},
        {"Joystick3Button15", Joystick3Button15},
        {"Joystick3Button16", Joystick3Button16},
        {"Joystick3Button17", Joystick3Button17},
        {"Joystick3Button18", Joystick3Button18},
        {"Joystick3Button19", Joystick3Button19},
        {"Joystick4Button0", Joystick4Button0},
        {"Joystick4Button1", Joystick4Button1},
        {"Joystick4Button2", Joystick4Button2},
        {"Joystick4Button3", Joystick4Button3},
        {"Joystick4Button4", Joystick4Button4},
        {"Joystick4Button5", Joystick4Button5},
        {"Joystick4Button6", Joystick4Button6},
        {"Joystick4Button7", Joystick4Button7},
        {"Joystick4Button8", Joystick4Button8},
        {"Joystick4Button9", Joystick4Button9},
        {"Joystick4Button10", Joystick4Button10},
        {"Joystick4Button11", Joystick4Button11},
        {"Joystick4Button12", Joystick4Button12},
        {"Joystick4Button13", Joystick4Button13},
        {"Joystick4Button14", Joystick4Button14},
        {"Joystick4Button15", Joystick4Button15},
        {"Joystick4Button16", Joystick4Button16},
        {"Joystick4Button17", Joystick4Button17},
        {"Joystick4Button18", Joystick4Button18},
        {"Joystick4Button19", Joystick4Button19},
        {"Joystick5Button0", Joystick5Button0},
        {"Joystick5Button1", Joystick5Button1},
        {"Joystick5Button2", Joystick5Button2},
        {"Joystick5Button3", Joystick5Button3},
        {"Joystick5Button4", Joystick5Button4},
        {"Joystick5Button5", Joystick5Button5},
        {"Joystick5Button6", Joystick5Button6},
        {"Joystick5Button7", Joystick5Button7},
        {"Joystick5Button8", Joystick5Button8},
        {"Joystick5Button9", Joystick5Button9},
        {"Joystick5Button10", Joystick5Button10},
        {"Joystick5Button11", Joystick5Button11},
        {"Joystick5Button12", Joystick5Button12},
        {"Joystick5Button13", Joystick5Button13},
        {"Joystick5Button14", Joystick5Button14},
        {"Joystick5Button15", Joystick5Button15},
        {"Joystick5Button16", Joystick5Button16},
        {"Joystick5Button17", Joystick5Button17},
        {"Joystick5Button18", Joystick5Button18},
        {"Joystick5Button19", Joystick5Button19},
        {"Joystick6Button0", Joystick6Button0},
        {"Joystick6Button1", Joystick6Button1},
        {"Joystick6Button2", Joystick6Button2},
        {"Joystick6Button3", Joystick6Button3},
        {"Joystick6Button4", Joystick6Button4},
        {"Joystick6Button5", Joystick6Button5},
        {"Joystick6Button6", Joystick6Button6},
        {"Joystick6Button7", Joystick6Button7},
        {"Joystick6Button8", Joystick6Button8},
        {"Joystick6Button9", Joystick6Button9},
        {"Joystick6Button10", Joystick6Button10},
        {"Joystick6Button11", Joystick6Button11},
        {"Joystick6Button12", Joystick6Button12},
        {"Joystick6Button13", Joystick6Button13},
        {"Joystick6Button14", Joystick6Button14},
        {"Joystick6Button15", Joystick6Button15},
        {"Joystick6Button16", Joystick6Button16},
        {"Joystick6Button17", Joystick6Button17},
        {"Joystick6Button18", Joystick6Button18},
        {"Joystick6Button19", Joystick6Button19},
        {"Joystick7Button0", Joystick7Button0},
        {"Joystick7Button1", Joystick7Button1},
        {"Joystick7Button2", Joystick7Button2},
        {"Joystick7Button3", Joystick7Button3},
        {"Joystick7Button4", Joystick7Button4},
        {"Joystick7Button5", Joystick7Button5},
        {"Joystick7Button6", Joystick7Button6},
        {"Joystick7Button7", Joystick7Button7},
        {"Joystick7Button8", Joystick7Button8},
        {"Joystick7Button9", Joystick7Button9},
        {"Joystick7Button10", Joystick7Button10},
        {"Joystick7Button11", Joystick7Button11},
        {"Joystick7Button12", Joystick7Button12},
        {"Joystick7Button13", Joystick7Button13},
        {"Joystick7Button14", Joystick7Button14},
        {"Joystick7Button15", Joystick7Button15},
        {"Joystick7Button16", Joystick7Button16},
        {"Joystick7Button17", Joystick7Button17},
        {"Joystick7Button18", Joystick7Button18},
        {"Joystick7Button19", Joystick7Button19},
        {"Joystick8Button0", Joystick8Button0},
        {"Joystick8Button1", Joystick8Button1},
        {"Joystick8Button2", Joystick8Button2},
        {"Joystick8Button3", Joystick8Button3},
        {"Joystick8Button4", Joystick8Button4},
        {"Joystick8Button5", Joystick8Button5},
        {"Joystick8Button6", Joystick8Button6},
        {"Joystick8Button7", Joystick8Button7},
        {"Joystick8Button8", Joystick8Button8},
        {"Joystick8Button9", Joystick8Button9},
        {"Joystick8Button10", Joystick8Button10},
        {"Joystick8Button11", Joystick8Button11},
        {"Joystick8Button12", Joystick8Button12},
        {"Joystick8Button13", Joystick8Button13},
        {"Joystick8Button14", Joystick8Button14},
        {"Joystick8Button15", Joystick8Button15},
        {"Joystick8Button16", Joystick8Button16},
        {"Joystick8Button17", Joystick8Button17},
        {"Joystick8Button18", Joystick8Button18},
        {"Joystick8Button19", Joystick8Button19},
        {"Joystick9Button0", Joystick9Button0},
        {"Joystick9Button1", Joystick9Button1},
        {"Joystick9Button2", Joystick9Button2},
        {"Joystick9Button3", Joystick9Button3},
        {"Joystick9Button4", Joystick9Button4},
        {"Joystick9Button5", Joystick9Button5},
        {"Joystick9Button6", Joystick9Button6},
        {"Joystick9Button7", Joystick9Button7},
        {"Joystick9Button8", Joystick9Button8},
        {"Joystick9Button9", Joystick9Button9},
        {"Joystick9Button10", Joystick9Button10},
        {"Joystick9Button11", Joystick9Button11},
        {"Joystick9Button12", Joystick9Button12},
        {"Joystick9Button13", Joystick9Button13},
        {"Joystick9Button14", Joystick9Button14},
        {"Joystick9Button15", Joystick9Button15},
        {"Joystick9Button16", Joystick9Button16},
        {"Joystick9Button17", Joystick9Button17},
        {"Joystick9Button18", Joystick9Button18},
        {"Joystick9Button19", Joystick9Button19},
        {"Joystick10Button0", Joystick10Button0},
        {"Joystick10Button1", Joystick10Button1},
        {"Joystick10Button2", Joystick10Button2},
        {"Joystick10Button3", Joystick10Button3},
        {"Joystick10Button4", Joystick10Button4},
        {"Joystick10Button5", Joystick10Button5},
        {"Joystick10Button6", Joystick10Button6},
        {"Joystick10Button7", Joystick10Button7},
        {"Joystick10Button8", Joystick10Button8},
        {"Joystick10Button9", Joystick10Button9},
        {"Joystick10Button10", Joystick10Button10},
        {"Joystick10Button11", Joystick10Button11},
        {"Joystick10Button12", Joystick10Button12},
        {"Joystick10Button13", Joystick10Button13},
        {"Joystick10Button14", Joystick10Button14},
        {"Joystick10Button15", Joystick10Button15},
        {"Joystick10Button16", Joystick10Button16},
        {"Joystick10Button17", Joystick10Button17},
        {"Joystick10Button18", Joystick10Button18},
        {"Joystick10Button19", Joystick10Button19},
        {"Joystick11Button0", Joystick11Button0},
        {"Joystick11Button1", Joystick11Button1},
        {"Joystick11Button2", Joystick11Button2},
        {"Joystick11Button3", Joystick11Button3},
        {"Joystick11Button4", Joystick11Button4},
        {"Joystick11Button5", Joystick11Button5},
        {"Joystick11Button6", Joystick11Button6},
        {"Joystick11Button7", Joystick11Button7},
        {"Joystick11Button8", Joystick11Button8},
        {"Joystick11Button9", Joystick11Button9},
        {"Joystick11Button10", Joystick11Button10},
        {"Joystick11Button11", Joystick11Button11},
        {"Joystick11Button12", Joystick11Button12},
        {"Joystick11Button13", Joystick11Button13},
        {"Joystick11Button14", Joystick11Button14},
        {"Joystick11Button15", Joystick11Button15},
        {"Joystick11Button16", Joystick11Button16},
        {"Joystick11Button17", Joystick11Button17},
        {"Joystick11Button18", Joystick11Button18},
        {"Joystick11Button19", Joystick11Button19},
    };
    // Registers the rows in table order, converting each enumerator to the int32_t that Value
    // takes. Binding by reference avoids copying the pairs. The names are string literals, which
    // live as long as the program, so their pointers stay valid after this local table is gone.
    for (const auto& [name, value] : kValues)
        b.Value(name, int32_t(value));
}
