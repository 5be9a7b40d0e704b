#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

#include <cstddef>

namespace VexilEngine {

using Transil::String;

// The engine copies the touch table's records straight into these.
static_assert(sizeof(Touch) == 40 && offsetof(Touch, m_TimeDelta) == 28 && offsetof(Touch, m_Phase) == 36,
              "touch layout");

TRANSIL_DEFINE_STRUCT(Touch, "VexilEngine", "Touch", "VexilEngine")
{
    TRANSIL_METHOD(get_fingerId);
    TRANSIL_METHOD(get_position);
    TRANSIL_METHOD(get_phase);
}

TRANSIL_DEFINE_CLASS(Input, "VexilEngine", "Input", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(GetKey);
    TRANSIL_METHOD(GetKeyDown);
    VEXIL_RECORD_BOUND_MEMBERS(Input);
    TRANSIL_METHOD(get_mousePresent);
    TRANSIL_METHOD(get_touchSupported);
    TRANSIL_METHOD(get_touches);
    TRANSIL_METHOD(set_compositionCursorPos);
}

VEXIL_DEFINE_BOUND_MEMBERS(Input)

bool Input::GetKey(int32_t key) { return GetKeyInt(key); }
bool Input::GetKeyDown(int32_t key) { return GetKeyDownInt(key); }

Transil::Array<Touch>* Input::get_touches()
{
    int32_t count = get_touchCount();
    auto* touches = Transil::Array<Touch>::New(count);
    for (int32_t i = 0; i < count; ++i)
        touches->Set(i, GetTouch(i));
    return touches;
}

void Input::set_compositionCursorPos(Vector2 value) { INTERNAL_set_compositionCursorPos(value); }

TRANSIL_DEFINE_CLASS(Time, "VexilEngine", "Time", "VexilEngine", Transil::Object) { VEXIL_RECORD_BOUND_MEMBERS(Time); }

VEXIL_DEFINE_BOUND_MEMBERS(Time)

TRANSIL_DEFINE_CLASS(Random, "VexilEngine", "Random", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(Random);
    TRANSIL_OVERLOAD(Range, int32_t(*)(int32_t, int32_t));
}

VEXIL_DEFINE_BOUND_MEMBERS(Random)

int32_t Random::Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }

TRANSIL_DEFINE_CLASS(PlayerPrefsException, "VexilEngine", "PlayerPrefsException", "VexilEngine", Transil::Exception)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

void PlayerPrefsException::Ctor(String* error) { CtorMessage(error); }

TRANSIL_DEFINE_CLASS(PlayerPrefs, "VexilEngine", "PlayerPrefs", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(PlayerPrefs);
    TRANSIL_METHOD(SetInt);
    TRANSIL_METHOD(SetString);
    TRANSIL_OVERLOAD(GetString, String * (*)(String*));
}

VEXIL_DEFINE_BOUND_MEMBERS(PlayerPrefs)

namespace {

[[noreturn]] void RaiseNotStored()
{
    auto* exception = Transil::New<PlayerPrefsException>(String::New("Could not store preference value"));
    Transil::Throw(exception);
}

}  // namespace

void PlayerPrefs::SetInt(String* key, int32_t value)
{
    if (!TrySetInt(key, value))
        RaiseNotStored();
}
void PlayerPrefs::SetString(String* key, String* value)
{
    if (!TrySetSetString(key, value))
        RaiseNotStored();
}
String* PlayerPrefs::GetString(String* key) { return GetString(key, String::New("")); }

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::TouchPhase, "VexilEngine", "TouchPhase", "VexilEngine")
{
    b.Value("Began", 0);
    b.Value("Moved", 1);
    b.Value("Stationary", 2);
    b.Value("Ended", 3);
    b.Value("Canceled", 4);
}

TRANSIL_DEFINE_ENUM(VexilEngine::IMECompositionMode, "VexilEngine", "IMECompositionMode", "VexilEngine")
{
    b.Value("Auto", 0);
    b.Value("On", 1);
    b.Value("Off", 2);
}
