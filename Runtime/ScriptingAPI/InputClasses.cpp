#include "Runtime/ScriptingAPI/InputClasses.h"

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
    TRANSIL_METHOD(GetKeyInt);
    TRANSIL_METHOD(GetKeyDownInt);
    TRANSIL_METHOD(GetAxis);
    TRANSIL_METHOD(GetAxisRaw);
    TRANSIL_METHOD(GetButtonDown);
    TRANSIL_METHOD(GetMouseButton);
    TRANSIL_METHOD(GetMouseButtonDown);
    TRANSIL_METHOD(GetMouseButtonUp);
    TRANSIL_METHOD(get_mousePosition);
    TRANSIL_METHOD(get_mouseScrollDelta);
    TRANSIL_METHOD(get_mousePresent);
    TRANSIL_METHOD(get_touchSupported);
    TRANSIL_METHOD(get_inputString);
    TRANSIL_METHOD(get_touchCount);
    TRANSIL_METHOD(GetTouch);
    TRANSIL_METHOD(get_touches);
    TRANSIL_METHOD(get_multiTouchEnabled);
    TRANSIL_METHOD(set_imeCompositionMode);
    TRANSIL_METHOD(get_compositionString);
    TRANSIL_METHOD(set_compositionCursorPos);
    TRANSIL_METHOD(INTERNAL_set_compositionCursorPos);
}

bool Input::GetKey(int32_t key) { return GetKeyInt(key); }
bool Input::GetKeyDown(int32_t key) { return GetKeyDownInt(key); }
bool Input::GetKeyInt(int32_t key) { return VEXIL_INTERNAL_CALL(Input_GetKeyInt)(key) != 0; }
bool Input::GetKeyDownInt(int32_t key) { return VEXIL_INTERNAL_CALL(Input_GetKeyDownInt)(key) != 0; }
float Input::GetAxis(String* axisName) { return VEXIL_INTERNAL_CALL(Input_GetAxis)(axisName); }
float Input::GetAxisRaw(String* axisName) { return VEXIL_INTERNAL_CALL(Input_GetAxisRaw)(axisName); }
bool Input::GetButtonDown(String* buttonName) { return VEXIL_INTERNAL_CALL(Input_GetButtonDown)(buttonName) != 0; }
bool Input::GetMouseButton(int32_t button) { return VEXIL_INTERNAL_CALL(Input_GetMouseButton)(button) != 0; }
bool Input::GetMouseButtonDown(int32_t button) { return VEXIL_INTERNAL_CALL(Input_GetMouseButtonDown)(button) != 0; }
bool Input::GetMouseButtonUp(int32_t button) { return VEXIL_INTERNAL_CALL(Input_GetMouseButtonUp)(button) != 0; }
Vector3 Input::get_mousePosition() { return VEXIL_INTERNAL_CALL(Input_get_mousePosition)(); }
Vector2 Input::get_mouseScrollDelta() { return VEXIL_INTERNAL_CALL(Input_get_mouseScrollDelta)(); }
String* Input::get_inputString() { return VEXIL_INTERNAL_CALL(Input_get_inputString)(); }
int32_t Input::get_touchCount() { return VEXIL_INTERNAL_CALL(Input_get_touchCount)(); }
Touch Input::GetTouch(int32_t index) { return VEXIL_INTERNAL_CALL(Input_GetTouch)(index); }

Transil::Array<Touch>* Input::get_touches()
{
    int32_t count = get_touchCount();
    auto* touches = Transil::Array<Touch>::New(count);
    for (int32_t i = 0; i < count; ++i)
        touches->Set(i, GetTouch(i));
    return touches;
}

bool Input::get_multiTouchEnabled() { return VEXIL_INTERNAL_CALL(Input_get_multiTouchEnabled)() != 0; }
void Input::set_imeCompositionMode(IMECompositionMode value)
{
    VEXIL_INTERNAL_CALL(Input_set_imeCompositionMode)(static_cast<int32_t>(value));
}
String* Input::get_compositionString() { return VEXIL_INTERNAL_CALL(Input_get_compositionString)(); }
void Input::set_compositionCursorPos(Vector2 value) { INTERNAL_set_compositionCursorPos(value); }
void Input::INTERNAL_set_compositionCursorPos(Vector2& value)
{
    VEXIL_INTERNAL_CALL(Input_INTERNAL_set_compositionCursorPos)(&value);
}

TRANSIL_DEFINE_CLASS(Time, "VexilEngine", "Time", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(get_time);
    TRANSIL_METHOD(get_timeSinceLevelLoad);
    TRANSIL_METHOD(get_deltaTime);
    TRANSIL_METHOD(get_unscaledTime);
    TRANSIL_METHOD(get_unscaledDeltaTime);
    TRANSIL_METHOD(set_fixedDeltaTime);
    TRANSIL_METHOD(get_maximumDeltaTime);
    TRANSIL_METHOD(get_timeScale);
    TRANSIL_METHOD(set_timeScale);
    TRANSIL_METHOD(get_frameCount);
    TRANSIL_METHOD(get_realtimeSinceStartup);
}

float Time::get_time() { return VEXIL_INTERNAL_CALL(Time_get_time)(); }
float Time::get_timeSinceLevelLoad() { return VEXIL_INTERNAL_CALL(Time_get_timeSinceLevelLoad)(); }
float Time::get_deltaTime() { return VEXIL_INTERNAL_CALL(Time_get_deltaTime)(); }
float Time::get_unscaledTime() { return VEXIL_INTERNAL_CALL(Time_get_unscaledTime)(); }
float Time::get_unscaledDeltaTime() { return VEXIL_INTERNAL_CALL(Time_get_unscaledDeltaTime)(); }
void Time::set_fixedDeltaTime(float value) { VEXIL_INTERNAL_CALL(Time_set_fixedDeltaTime)(value); }
float Time::get_maximumDeltaTime() { return VEXIL_INTERNAL_CALL(Time_get_maximumDeltaTime)(); }
float Time::get_timeScale() { return VEXIL_INTERNAL_CALL(Time_get_timeScale)(); }
void Time::set_timeScale(float value) { VEXIL_INTERNAL_CALL(Time_set_timeScale)(value); }
int32_t Time::get_frameCount() { return VEXIL_INTERNAL_CALL(Time_get_frameCount)(); }
float Time::get_realtimeSinceStartup() { return VEXIL_INTERNAL_CALL(Time_get_realtimeSinceStartup)(); }

TRANSIL_DEFINE_CLASS(Random, "VexilEngine", "Random", "VexilEngine", Transil::Object)
{
    TRANSIL_OVERLOAD(Range, float (*)(float, float));
    TRANSIL_OVERLOAD(Range, int32_t(*)(int32_t, int32_t));
    TRANSIL_METHOD(RandomRangeInt);
    TRANSIL_METHOD(get_value);
}

float Random::Range(float min, float max) { return VEXIL_INTERNAL_CALL(Random_Range)(min, max); }
int32_t Random::Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
int32_t Random::RandomRangeInt(int32_t min, int32_t max)
{
    return VEXIL_INTERNAL_CALL(Random_RandomRangeInt)(min, max);
}
float Random::get_value() { return VEXIL_INTERNAL_CALL(Random_get_value)(); }

TRANSIL_DEFINE_CLASS(PlayerPrefsException, "VexilEngine", "PlayerPrefsException", "VexilEngine", Transil::Exception)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

void PlayerPrefsException::Ctor(String* error) { CtorMessage(error); }

TRANSIL_DEFINE_CLASS(PlayerPrefs, "VexilEngine", "PlayerPrefs", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(TrySetInt);
    TRANSIL_METHOD(TrySetSetString);
    TRANSIL_METHOD(SetInt);
    TRANSIL_METHOD(SetString);
    TRANSIL_OVERLOAD(GetString, String * (*)(String*, String*));
    TRANSIL_OVERLOAD(GetString, String * (*)(String*));
    TRANSIL_METHOD(HasKey);
    TRANSIL_METHOD(DeleteKey);
    TRANSIL_METHOD(DeleteAll);
    TRANSIL_METHOD(Save);
}

namespace {

[[noreturn]] void RaiseNotStored()
{
    auto* exception = Transil::New<PlayerPrefsException>(String::New("Could not store preference value"));
    Transil::Throw(exception);
}

}  // namespace

bool PlayerPrefs::TrySetInt(String* key, int32_t value)
{
    return VEXIL_INTERNAL_CALL(PlayerPrefs_TrySetInt)(key, value) != 0;
}
bool PlayerPrefs::TrySetSetString(String* key, String* value)
{
    return VEXIL_INTERNAL_CALL(PlayerPrefs_TrySetSetString)(key, value) != 0;
}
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
String* PlayerPrefs::GetString(String* key, String* defaultValue)
{
    return VEXIL_INTERNAL_CALL(PlayerPrefs_GetString)(key, defaultValue);
}
String* PlayerPrefs::GetString(String* key) { return GetString(key, String::New("")); }
bool PlayerPrefs::HasKey(String* key) { return VEXIL_INTERNAL_CALL(PlayerPrefs_HasKey)(key) != 0; }
void PlayerPrefs::DeleteKey(String* key) { VEXIL_INTERNAL_CALL(PlayerPrefs_DeleteKey)(key); }
void PlayerPrefs::DeleteAll() { VEXIL_INTERNAL_CALL(PlayerPrefs_DeleteAll)(); }
void PlayerPrefs::Save() { VEXIL_INTERNAL_CALL(PlayerPrefs_Save)(); }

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
