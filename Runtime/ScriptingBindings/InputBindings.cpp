// The script layer's input and preferences: keys, buttons, axes, the mouse and the composition text of the input
// manager, the touches of the platform's touch table, and the preferences in the platform's user defaults.
// Without an input manager every query answers false or zero and the setters change nothing.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Platform/iOS/PlayerPrefs.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include <cstring>

namespace VexilEngine::Bindings {

// The platform's record and the script's are the same 40 bytes.
static_assert(sizeof(::Touch) == sizeof(Touch), "touch records");

namespace {

// The highest key code; 0 is no key.
constexpr int32_t kLastKeyCode = kKeyCodeCount - 1;
// Valid buttons run from 0 to 6; CheckMouseButton refuses 7 and above.
constexpr int32_t kMouseButtonCount = 7;

// Raises for a code below 0 or above kLastKeyCode. Code 0 passes, because it is a legal value for
// a script to hold; the key queries then answer it themselves.
void CheckKey(int32_t key)
{
    if (key < 0 || key > kLastKeyCode)
        RaiseArgumentException("Invalid KeyCode enum.");
}

void CheckMouseButton(int32_t button)
{
    if (button < 0 || button >= kMouseButtonCount)
        RaiseArgumentException("Invalid mouse button index.");
}

// Runs the callable on the input manager, or gives a value-initialised result of the same type
// when there is none: false for a bool, 0 for a float, "" for a string. The result type comes from
// the callable, so one helper serves every query. The lambdas below write no return type and so
// return by value; what they give never refers into the manager.
template <class Read>
auto FromInput(Read read) -> decltype(read(std::declval<InputManager&>()))
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr ? read(*input) : decltype(read(*input)){};
}

}  // namespace

int32_t Input_GetKeyInt(int32_t key)
{
    CheckKey(key);
    // && binds tighter than ?:, so the whole condition picks 1 or 0. Key 0 stops at the first test
    // and gives 0 without the manager being asked, while an out-of-range key has already raised
    // above, manager or not.
    return key != kNoKeyCode && FromInput([key](InputManager& input) { return input.GetKey(key); }) ? 1 : 0;
}

int32_t Input_GetKeyDownInt(int32_t key)
{
    CheckKey(key);
    return key != kNoKeyCode && FromInput([key](InputManager& input) { return input.GetKeyDown(key); }) ? 1 : 0;
}

int32_t Input_GetMouseButton(int32_t button)
{
    // Checked before the manager is looked up, so a wrong index such as 7 raises even when there
    // is no manager to ask.
    CheckMouseButton(button);
    return FromInput([button](InputManager& input) { return input.GetMouseButton(button); }) ? 1 : 0;
}

int32_t Input_GetMouseButtonDown(int32_t button)
{
    CheckMouseButton(button);
    return FromInput([button](InputManager& input) { return input.GetMouseButtonDown(button); }) ? 1 : 0;
}

int32_t Input_GetMouseButtonUp(int32_t button)
{
    CheckMouseButton(button);
    return FromInput([button](InputManager& input) { return input.GetMouseButtonUp(button); }) ? 1 : 0;
}

float Input_GetAxis(Transil::String* axisName)
{
    // A null name becomes "" here. The lambda may hold the string by reference because FromInput
    // calls it at once, before this function returns.
    std::string name = ToUtf8(axisName);
    return FromInput([&name](InputManager& input) { return input.GetAxis(name); });
}

float Input_GetAxisRaw(Transil::String* axisName)
{
    std::string name = ToUtf8(axisName);
    return FromInput([&name](InputManager& input) { return input.GetAxisRaw(name); });
}

int32_t Input_GetButtonDown(Transil::String* buttonName)
{
    std::string name = ToUtf8(buttonName);
    return FromInput([&name](InputManager& input) { return input.GetButtonDown(name); }) ? 1 : 0;
}

Vector3 Input_get_mousePosition()
{
    Vector2f position = FromInput([](InputManager& input) { return input.GetMousePosition(); });
    // The engine's position has two components; z is filled with 0 because scripts expect a
    // Vector3.
    return Vector3{position.x, position.y, 0.0f};
}

Vector2 Input_get_mouseScrollDelta()
{
    Vector2f delta = FromInput([](InputManager& input) { return input.GetMouseScrollDelta(); });
    return Vector2{delta.x, delta.y};
}

Transil::String* Input_get_inputString()
{
    // The temporary string lives until the end of the full expression, so c_str() stays valid
    // while the script string is made from it.
    return ToScriptString(FromInput([](InputManager& input) { return input.GetInputString(); }).c_str());
}

int32_t Input_get_touchCount() { return static_cast<int32_t>(GetTouchCount()); }

Touch Input_GetTouch(int32_t index)
{
    // The negative test must come before the cast to UInt32 below, which would turn -1 into
    // 4294967295. With two touches, 0 and 1 pass and 2 raises.
    if (index < 0 || index >= Input_get_touchCount())
        RaiseArgumentException("Index out of bounds.");
    ::Touch touch{};
    // An index within the count can still be refused by the touch table; that raises a different
    // exception, so no zeroed touch reaches the script.
    if (!GetTouch(static_cast<UInt32>(index), touch))
        RaiseVexilException("Internal error.");
    Touch record;
    // The two Touch types are unrelated to the compiler, so the bytes are copied. The size
    // assertion at the top guards the length only; a field moved in one record must be moved in
    // the other too.
    std::memcpy(&record, &touch, sizeof(record));
    return record;
}

int32_t Input_get_multiTouchEnabled() { return IsMultiTouchEnabled() ? 1 : 0; }

void Input_set_imeCompositionMode(int32_t value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetIMECompositionMode(value);
}

Transil::String* Input_get_compositionString()
{
    // Read every frame by focused text fields: with no composition, the shared empty string (nothing allocated).
    const std::string composition = FromInput([](InputManager& input) { return input.GetCompositionString(); });
    return composition.empty() ? Transil::String::Empty() : ToScriptString(composition.c_str());
}

void Input_INTERNAL_set_compositionCursorPos(Vector2* value)
{
    // The vector is read only when a manager exists; the caller must then pass a valid pointer.
    if (InputManager* input = GetInputManagerPtr())
        input->SetCompositionCursorPos(Vector2f(value->x, value->y));
}

int32_t PlayerPrefs_TrySetInt(Transil::String* key, int32_t value)
{
    return ::PlayerPrefs::SetInt(ToUtf8(key), value) ? 1 : 0;
}

int32_t PlayerPrefs_TrySetSetString(Transil::String* key, Transil::String* value)
{
    return ::PlayerPrefs::SetString(ToUtf8(key), ToUtf8(value)) ? 1 : 0;
}

// A missing key gives the default object itself (null included).
Transil::String* PlayerPrefs_GetString(Transil::String* key, Transil::String* defaultValue)
{
    // Asked first because the UTF-8 route below can't hand back the default object: it would turn
    // a null default into "".
    if (!::PlayerPrefs::HasKey(ToUtf8(key)))
        return defaultValue;
    return ToScriptString(::PlayerPrefs::GetString(ToUtf8(key), ToUtf8(defaultValue)).c_str());
}

int32_t PlayerPrefs_HasKey(Transil::String* key) { return ::PlayerPrefs::HasKey(ToUtf8(key)) ? 1 : 0; }
void PlayerPrefs_DeleteKey(Transil::String* key) { ::PlayerPrefs::DeleteKey(ToUtf8(key)); }
void PlayerPrefs_DeleteAll() { ::PlayerPrefs::DeleteAll(); }
void PlayerPrefs_Save() { ::PlayerPrefs::Sync(); }

}  // namespace VexilEngine::Bindings
