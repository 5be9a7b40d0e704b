#pragma once
// The scripts' input, time and preferences: Input (keys, axes, buttons, mouse, touches, composition), the Touch
// record, Time, Random, PlayerPrefs and its exception. Static classes over the engine's input and time managers,
// the platform's touch table and user defaults; every member is an internal call unless it says otherwise.
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Exception.h"

namespace Transil {
struct String;
template <class T>
struct Array;
}  // namespace Transil

namespace VexilEngine {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class IMECompositionMode : int32_t { Auto = 0, On = 1, Off = 2 };

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::TouchPhase);
TRANSIL_DECLARE_ENUM(VexilEngine::IMECompositionMode);

namespace VexilEngine {

// One touch as the engine's touch table hands it over: 40 bytes, no padding.
struct Touch {
    TRANSIL_CLASS(Touch);
    TRANSIL_DECLARE_FIELD(int32_t, m_FingerId, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_Position, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_RawPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_PositionDelta, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_TimeDelta, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_TapCount, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TouchPhase, m_Phase, .Flags(Transil::kFieldPrivate));

    int32_t get_fingerId() { return m_FingerId; }
    Vector2 get_position() { return m_Position; }
    TouchPhase get_phase() { return m_Phase; }
};

struct Input : Transil::Object {
    TRANSIL_CLASS(Input);
    // Key codes by their value: 0 (no key) is false, a value outside 1 to 569 raises ArgumentException.
    static bool GetKey(int32_t key);
    static bool GetKeyDown(int32_t key);
    static bool GetKeyInt(int32_t key);
    static bool GetKeyDownInt(int32_t key);
    static float GetAxis(Transil::String* axisName);
    static float GetAxisRaw(Transil::String* axisName);
    static bool GetButtonDown(Transil::String* buttonName);
    // Buttons 0 to 6 (key codes 323 to 329); others raise ArgumentException.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static Vector3 get_mousePosition();
    static Vector2 get_mouseScrollDelta();
    // Script-side constants of this platform: no mouse, touches.
    static bool get_mousePresent() { return false; }
    static bool get_touchSupported() { return true; }
    static Transil::String* get_inputString();
    static int32_t get_touchCount();
    // An index outside 0 to touchCount - 1 raises ArgumentException.
    static Touch GetTouch(int32_t index);
    // The count read once, then each touch in index order; an empty array when there are none.
    static Transil::Array<Touch>* get_touches();
    static bool get_multiTouchEnabled();
    static void set_imeCompositionMode(IMECompositionMode value);
    static Transil::String* get_compositionString();
    static void set_compositionCursorPos(Vector2 value);
    static void INTERNAL_set_compositionCursorPos(Vector2& value);
};

// The game clock of the time manager, in seconds except frameCount.
struct Time : Transil::Object {
    TRANSIL_CLASS(Time);
    static float get_time();
    static float get_timeSinceLevelLoad();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static void set_fixedDeltaTime(float value);
    static float get_maximumDeltaTime();
    static float get_timeScale();
    // Accepted from 0 to 100; anything else is logged and the scale kept.
    static void set_timeScale(float value);
    static int32_t get_frameCount();
    static float get_realtimeSinceStartup();
};

// The engine's shared generator.
struct Random : Transil::Object {
    TRANSIL_CLASS(Random);
    static float Range(float min, float max);
    // The maximum is exclusive.
    static int32_t Range(int32_t min, int32_t max);
    static int32_t RandomRangeInt(int32_t min, int32_t max);
    static float get_value();
};

// Raised when a preference could not be stored.
struct PlayerPrefsException : Transil::Exception {
    TRANSIL_CLASS(PlayerPrefsException);
    void Ctor(Transil::String* error);
};

// Integer and string values kept between runs in the platform's user defaults.
struct PlayerPrefs : Transil::Object {
    TRANSIL_CLASS(PlayerPrefs);
    static bool TrySetInt(Transil::String* key, int32_t value);
    static bool TrySetSetString(Transil::String* key, Transil::String* value);
    // The try forms; a refused value raises PlayerPrefsException "Could not store preference value".
    static void SetInt(Transil::String* key, int32_t value);
    static void SetString(Transil::String* key, Transil::String* value);
    // The stored string, or the default ("" when not given) when the key holds none.
    static Transil::String* GetString(Transil::String* key, Transil::String* defaultValue);
    static Transil::String* GetString(Transil::String* key);
    static bool HasKey(Transil::String* key);
    static void DeleteKey(Transil::String* key);
    static void DeleteAll();
    // Writes the values to storage now.
    static void Save();
};

}  // namespace VexilEngine
