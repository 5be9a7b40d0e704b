/*
 * Gives scripts polled access to keys, touches, the game clock, random numbers and stored
 * preferences through static classes that declare no data of their own. Key, mouse and joystick
 * button queries share one number line, KeyCode, so a button index is an offset into it. Touches
 * travel by value: the touch count bounds the index, GetTouch hands out a Touch, and its getters
 * read that copy. The clock values read most go through Time::Read, which chooses on each call
 * between the shared g_ClockReadings and an engine call. Preference setters build on try forms and
 * turn a refusal into an exception.
 */
#pragma once
// The scripts' input, time and preferences: Input (keys, axes, buttons, mouse, touches, composition), the Touch
// record, Time, Random, PlayerPrefs and its exception. Static classes over the engine's input and time managers,
// the platform's touch table and user defaults; every member is an internal call unless it says otherwise.
#include "Runtime/ScriptingAPI/ClockReadings.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/Foundation/Thread.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Exception.h"

namespace Transil {
// Declared without a body because this header uses strings and arrays only through pointers; code
// that looks inside them needs the full definitions.
struct String;
template <class T>
struct Array;
}  // namespace Transil

namespace VexilEngine {

// The int32_t base keeps a phase at four bytes, which the layout of Touch counts on. A touch can
// finish in two ways, Ended or Canceled, so code that tracks fingers has to handle both 3 and 4.
enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class IMECompositionMode : int32_t { Auto = 0, On = 1, Off = 2 };
// Keys, mouse buttons and joystick buttons by their codes (0 to 569), named as the input settings name them.
enum class KeyCode : int32_t {
    // Zero is a real argument, not an error: the key queries answer false for it, so an unassigned
    // key setting can be polled without raising.
    None = 0,
    // Codes up to 127 match ASCII: Tab is 9, Space is 32, Delete is 127.
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Exclaim = 33,
    DoubleQuote = 34,
    Hash = 35,
    Dollar = 36,
    Ampersand = 38,
    Quote = 39,
    LeftParen = 40,
    RightParen = 41,
    Asterisk = 42,
    Plus = 43,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    // Digit n of the main row is 48 + n, the ASCII digit, so Alpha7 is 55. The keypad has its own
    // codes (Keypad7 is 263), and a query for one does not name the other.
    Alpha0 = 48,
    Alpha1 = 49,
    Alpha2 = 50,
    Alpha3 = 51,
    Alpha4 = 52,
    Alpha5 = 53,
    Alpha6 = 54,
    Alpha7 = 55,
    Alpha8 = 56,
    Alpha9 = 57,
    Colon = 58,
    Semicolon = 59,
    Less = 60,
    Equals = 61,
    Greater = 62,
    Question = 63,
    At = 64,
    // The jump from 64 to 91 skips the ASCII capitals. Casting 'A' (65) therefore gives a number
    // within the accepted range that names no key here; letters have to be given in lower case.
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    Caret = 94,
    Underscore = 95,
    BackQuote = 96,
    // Letters run without gaps from ASCII 'a', so a letter's code is 97 plus its place in the
    // alphabet counted from 0: S is 97 + 18 = 115.
    A = 97,
    B = 98,
    C = 99,
    D = 100,
    E = 101,
    F = 102,
    G = 103,
    H = 104,
    I = 105,
    J = 106,
    K = 107,
    L = 108,
    M = 109,
    N = 110,
    O = 111,
    P = 112,
    Q = 113,
    R = 114,
    S = 115,
    T = 116,
    U = 117,
    V = 118,
    W = 119,
    X = 120,
    Y = 121,
    Z = 122,
    Delete = 127,
    // From here on the codes lie above one byte, so they can't be held in a char or confused with
    // a typed character. Keypad digit n is 256 + n.
    Keypad0 = 256,
    Keypad1 = 257,
    Keypad2 = 258,
    Keypad3 = 259,
    Keypad4 = 260,
    Keypad5 = 261,
    Keypad6 = 262,
    Keypad7 = 263,
    Keypad8 = 264,
    Keypad9 = 265,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    KeypadEquals = 272,
    // The order is up, down, right, left, so stepping through the four codes does not go round the
    // compass.
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    // Function key n is 281 + n, up to F15 at 296; F12 is 293.
    F1 = 282,
    F2 = 283,
    F3 = 284,
    F4 = 285,
    F5 = 286,
    F6 = 287,
    F7 = 288,
    F8 = 289,
    F9 = 290,
    F10 = 291,
    F11 = 292,
    F12 = 293,
    F13 = 294,
    F14 = 295,
    F15 = 296,
    // Not every number in the accepted range has a name: 297 to 299, 314 and 320 to 322 are gaps.
    // Passing the range check therefore does not prove that a code is one of these enumerators.
    Numlock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightCommand = 309,
    LeftCommand = 310,
    LeftWindows = 311,
    RightWindows = 312,
    AltGr = 313,
    Help = 315,
    Print = 316,
    SysReq = 317,
    Break = 318,
    Menu = 319,
    // The seven mouse codes must stay consecutive, because mouse button n is taken as 323 + n:
    // button 2 is Mouse2, 325.
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
    Mouse3 = 326,
    Mouse4 = 327,
    Mouse5 = 328,
    Mouse6 = 329,
    // Twenty buttons with no joystick number in their name, followed by eleven numbered blocks of
    // the same size.
    JoystickButton0 = 330,
    JoystickButton1 = 331,
    JoystickButton2 = 332,
    JoystickButton3 = 333,
    JoystickButton4 = 334,
    JoystickButton5 = 335,
    JoystickButton6 = 336,
    JoystickButton7 = 337,
    JoystickButton8 = 338,
    JoystickButton9 = 339,
    JoystickButton10 = 340,
    JoystickButton11 = 341,
    JoystickButton12 = 342,
    JoystickButton13 = 343,
    JoystickButton14 = 344,
    JoystickButton15 = 345,
    JoystickButton16 = 346,
    JoystickButton17 = 347,
    JoystickButton18 = 348,
    JoystickButton19 = 349,
    // Button b of joystick j is 350 + (j - 1) * 20 + b. Joystick3Button5 is 350 + 40 + 5 = 395.
    // Inserting a code inside a block would shift every later one and break this sum.
    Joystick1Button0 = 350,
    Joystick1Button1 = 351,
    Joystick1Button2 = 352,
    Joystick1Button3 = 353,
    Joystick1Button4 = 354,
    Joystick1Button5 = 355,
    Joystick1Button6 = 356,
    Joystick1Button7 = 357,
    Joystick1Button8 = 358,
    Joystick1Button9 = 359,
    Joystick1Button10 = 360,
    Joystick1Button11 = 361,
    Joystick1Button12 = 362,
    Joystick1Button13 = 363,
    Joystick1Button14 = 364,
    Joystick1Button15 = 365,
    Joystick1Button16 = 366,
    Joystick1Button17 = 367,
    Joystick1Button18 = 368,
    Joystick1Button19 = 369,
    Joystick2Button0 = 370,
    Joystick2Button1 = 371,
    Joystick2Button2 = 372,
    Joystick2Button3 = 373,
    Joystick2Button4 = 374,
    Joystick2Button5 = 375,
    Joystick2Button6 = 376,
    Joystick2Button7 = 377,
    Joystick2Button8 = 378,
    Joystick2Button9 = 379,
    Joystick2Button10 = 380,
    Joystick2Button11 = 381,
    Joystick2Button12 = 382,
    Joystick2Button13 = 383,
    Joystick2Button14 = 384,
    Joystick2Button15 = 385,
    Joystick2Button16 = 386,
    Joystick2Button17 = 387,
    Joystick2Button18 = 388,
    Joystick2Button19 = 389,
    Joystick3Button0 = 390,
    Joystick3Button1 = 391,
    Joystick3Button2 = 392,
    Joystick3Button3 = 393,
    Joystick3Button4 = 394,
    Joystick3Button5 = 395,
    Joystick3Button6 = 396,
    Joystick3Button7 = 397,
    Joystick3Button8 = 398,
    Joystick3Button9 = 399,
    Joystick3Button10 = 400,
    Joystick3Button11 = 401,
    Joystick3Button12 = 402,
    Joystick3Button13 = 403,
    Joystick3Button14 = 404,
    Joystick3Button15 = 405,
    Joystick3Button16 = 406,
    Joystick3Button17 = 407,
    Joystick3Button18 = 408,
    Joystick3Button19 = 409,
    Joystick4Button0 = 410,
    Joystick4Button1 = 411,
    Joystick4Button2 = 412,
    Joystick4Button3 = 413,
    Joystick4Button4 = 414,
    Joystick4Button5 = 415,
    Joystick4Button6 = 416,
    Joystick4Button7 = 417,
    Joystick4Button8 = 418,
    Joystick4Button9 = 419,
    Joystick4Button10 = 420,
    Joystick4Button11 = 421,
    Joystick4Button12 = 422,
    Joystick4Button13 = 423,
    Joystick4Button14 = 424,
    Joystick4Button15 = 425,
    Joystick4Button16 = 426,
    Joystick4Button17 = 427,
    Joystick4Button18 = 428,
    Joystick4Button19 = 429,
    Joystick5Button0 = 430,
    Joystick5Button1 = 431,
    Joystick5Button2 = 432,
    Joystick5Button3 = 433,
    Joystick5Button4 = 434,
    Joystick5Button5 = 435,
    Joystick5Button6 = 436,
    Joystick5Button7 = 437,
    Joystick5Button8 = 438,
    Joystick5Button9 = 439,
    Joystick5Button10 = 440,
    Joystick5Button11 = 441,
    Joystick5Button12 = 442,
    Joystick5Button13 = 443,
    Joystick5Button14 = 444,
    Joystick5Button15 = 445,
    Joystick5Button16 = 446,
    Joystick5Button17 = 447,
    Joystick5Button18 = 448,
    Joystick5Button19 = 449,
    Joystick6Button0 = 450,
    Joystick6Button1 = 451,
    Joystick6Button2 = 452,
    Joystick6Button3 = 453,
    Joystick6Button4 = 454,
    Joystick6Button5 = 455,
    Joystick6Button6 = 456,
    Joystick6Button7 = 457,
    Joystick6Button8 = 458,
    Joystick6Button9 = 459,
    Joystick6Button10 = 460,
    Joystick6Button11 = 461,
    Joystick6Button12 = 462,
    Joystick6Button13 = 463,
    Joystick6Button14 = 464,
    Joystick6Button15 = 465,
    Joystick6Button16 = 466,
    Joystick6Button17 = 467,
    Joystick6Button18 = 468,
    Joystick6Button19 = 469,
    Joystick7Button0 = 470,
    Joystick7Button1 = 471,
    Joystick7Button2 = 472,
    Joystick7Button3 = 473,
    Joystick7Button4 = 474,
    Joystick7Button5 = 475,
    Joystick7Button6 = 476,
    Joystick7Button7 = 477,
    Joystick7Button8 = 478,
    Joystick7Button9 = 479,
    Joystick7Button10 = 480,
    Joystick7Button11 = 481,
    Joystick7Button12 = 482,
    Joystick7Button13 = 483,
    Joystick7Button14 = 484,
    Joystick7Button15 = 485,
    Joystick7Button16 = 486,
    Joystick7Button17 = 487,
    Joystick7Button18 = 488,
    Joystick7Button19 = 489,
    Joystick8Button0 = 490,
    Joystick8Button1 = 491,
    Joystick8Button2 = 492,
    Joystick8Button3 = 493,
    Joystick8Button4 = 494,
    Joystick8Button5 = 495,
    Joystick8Button6 = 496,
    Joystick8Button7 = 497,
    Joystick8Button8 = 498,
    Joystick8Button9 = 499,
    Joystick8Button10 = 500,
    Joystick8Button11 = 501,
    Joystick8Button12 = 502,
    Joystick8Button13 = 503,
    Joystick8Button14 = 504,
    Joystick8Button15 = 505,
    Joystick8Button16 = 506,
    Joystick8Button17 = 507,
    Joystick8Button18 = 508,
    Joystick8Button19 = 509,
    Joystick9Button0 = 510,
    Joystick9Button1 = 511,
    Joystick9Button2 = 512,
    Joystick9Button3 = 513,
    Joystick9Button4 = 514,
    Joystick9Button5 = 515,
    Joystick9Button6 = 516,
    Joystick9Button7 = 517,
    Joystick9Button8 = 518,
    Joystick9Button9 = 519,
    Joystick9Button10 = 520,
    Joystick9Button11 = 521,
    Joystick9Button12 = 522,
    Joystick9Button13 = 523,
    Joystick9Button14 = 524,
    Joystick9Button15 = 525,
    Joystick9Button16 = 526,
    Joystick9Button17 = 527,
    Joystick9Button18 = 528,
    Joystick9Button19 = 529,
    Joystick10Button0 = 530,
    Joystick10Button1 = 531,
    Joystick10Button2 = 532,
    Joystick10Button3 = 533,
    Joystick10Button4 = 534,
    Joystick10Button5 = 535,
    Joystick10Button6 = 536,
    Joystick10Button7 = 537,
    Joystick10Button8 = 538,
    Joystick10Button9 = 539,
    Joystick10Button10 = 540,
    Joystick10Button11 = 541,
    Joystick10Button12 = 542,
    Joystick10Button13 = 543,
    Joystick10Button14 = 544,
    Joystick10Button15 = 545,
    Joystick10Button16 = 546,
    Joystick10Button17 = 547,
    Joystick10Button18 = 548,
    Joystick10Button19 = 549,
    Joystick11Button0 = 550,
    Joystick11Button1 = 551,
    Joystick11Button2 = 552,
    Joystick11Button3 = 553,
    Joystick11Button4 = 554,
    Joystick11Button5 = 555,
    Joystick11Button6 = 556,
    Joystick11Button7 = 557,
    Joystick11Button8 = 558,
    Joystick11Button9 = 559,
    Joystick11Button10 = 560,
    Joystick11Button11 = 561,
    Joystick11Button12 = 562,
    Joystick11Button13 = 563,
    Joystick11Button14 = 564,
    Joystick11Button15 = 565,
    Joystick11Button16 = 566,
    Joystick11Button17 = 567,
    Joystick11Button18 = 568,
    // The last code, 350 + 10 * 20 + 19 = 569, is also the upper limit the key queries accept, so
    // a new code above it needs that limit raised too.
    Joystick11Button19 = 569,
};

}  // namespace VexilEngine

// The namespace is closed around these three declarations, hence the qualified names. They stand
// after the enums they name and before Touch, which declares a TouchPhase field.
TRANSIL_DECLARE_ENUM(VexilEngine::TouchPhase);
TRANSIL_DECLARE_ENUM(VexilEngine::IMECompositionMode);
TRANSIL_DECLARE_ENUM(VexilEngine::KeyCode);

namespace VexilEngine {

// One touch as the engine's touch table hands it over: 40 bytes, no padding.
struct Touch {
    TRANSIL_CLASS(Touch);
    // Field order is the layout shared with the engine's touch table: offsets 0, 4, 12, 20, 28, 32
    // and 36, with each Vector2 taking 8 bytes and the whole ending at 40. Reordering, adding or
    // resizing a field would make touches read the wrong bytes.
    TRANSIL_DECLARE_FIELD(int32_t, m_FingerId, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_Position, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_RawPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_PositionDelta, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_TimeDelta, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_TapCount, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TouchPhase, m_Phase, .Flags(Transil::kFieldPrivate));

    // Only three of the seven fields have a getter here; the others still have to stay, since they
    // hold the later fields at their offsets. The getters are not const, so they work on a Touch
    // returned by value but not through a const reference.
    int32_t get_fingerId() { return m_FingerId; }
    Vector2 get_position() { return m_Position; }
    TouchPhase get_phase() { return m_Phase; }
};

struct Input : Transil::Object {
    TRANSIL_CLASS(Input);
    // Key codes by their value: 0 (no key) is false, a value outside 1 to 569 raises ArgumentException.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    // The Int forms take the bare number in place of the enumerator. KeyCode is a scoped enum, so
    // the conversion has to be written as a cast: KeyCode::Space becomes 32.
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
    // The bound for GetTouch: with three touches the valid indexes are 0, 1 and 2, and with none
    // no index is valid, not even 0.
    static int32_t get_touchCount();
    // An index outside 0 to touchCount - 1 raises ArgumentException.
    static Touch GetTouch(int32_t index);
    // The count read once, then each touch in index order; an empty array when there are none.
    static Transil::Array<Touch>* get_touches();
    static bool get_multiTouchEnabled();
    static void set_imeCompositionMode(IMECompositionMode value);
    static Transil::String* get_compositionString();
    static void set_compositionCursorPos(Vector2 value);
    // The non-const reference needs a named variable, so a temporary Vector2 can't be passed here.
    // The setter above takes its value by copy and accepts one.
    static void INTERNAL_set_compositionCursorPos(Vector2& value);
};

// The game clock of the time manager, in seconds except frameCount. The values a frame reads most (time,
// deltaTime, unscaledDeltaTime, timeScale, frameCount) are read in place where the time manager lets them be
// (ClockReadings.h), the same values the engine's calls give.
struct Time : Transil::Object {
    TRANSIL_CLASS(Time);
    // Each getter built on Read names the same quantity twice, once as a member of ClockReadings
    // and once as an engine call. The two must match, or the result would change with the thread
    // that asks.
    static float get_time() { return Read(&ClockReadings::time, &EngineTime); }
    static float get_timeSinceLevelLoad();
    static float get_deltaTime() { return Read(&ClockReadings::deltaTime, &EngineDeltaTime); }
    // This one does not go through Read, unlike the unscaled delta below, and so has no reading in
    // place.
    static float get_unscaledTime();
    static float get_unscaledDeltaTime() { return Read(&ClockReadings::unscaledDeltaTime, &EngineUnscaledDeltaTime); }
    static float get_fixedDeltaTime();
    static void set_fixedDeltaTime(float value);
    static float get_maximumDeltaTime();
    static float get_timeScale() { return Read(&ClockReadings::timeScale, &EngineTimeScale); }
    // Accepted from 0 to 100; anything else is logged and the scale kept.
    static void set_timeScale(float value);
    // The result type is deduced from the engine function, so this returns int32_t whatever
    // integer type the reading itself is stored as.
    static int32_t get_frameCount() { return Read(&ClockReadings::frameCount, &EngineFrameCount); }
    static float get_realtimeSinceStartup();

private:
    // The reading in place where it is the engine's answer (ClockReadings.h); the engine's call otherwise.
    template <class Result, class Value>
    static Result Read(const Value* ClockReadings::*value, Result (*engine)())
    {
        // Both tests must pass: the readings are current and the caller is on the main thread.
        // Current() comes first, so the thread is not even looked up when it fails. Thread ids are
        // opaque, hence pthread_equal, which gives nonzero for the same thread. The selected
        // member is itself a pointer, so .* fetches that pointer and the outer * reads the live
        // value, which is then converted to Result.
        if (g_ClockReadings.Current() && pthread_equal(pthread_self(), GetMainThreadID()) != 0)
            return Result(*(g_ClockReadings.*value));
        // Any other thread lands here even while the readings are current: a worker asking for the
        // time gets EngineTime's answer.
        return engine();
    }
    // The fallbacks for Read, kept private so scripts come in through the getters. None may call
    // its matching getter: EngineTime calling get_time would come back here through Read without
    // end whenever the readings are not usable.
    static float EngineTime();
    static float EngineDeltaTime();
    static float EngineUnscaledDeltaTime();
    static float EngineTimeScale();
    static int32_t EngineFrameCount();
};

// The engine's shared generator.
struct Random : Transil::Object {
    TRANSIL_CLASS(Random);
    // The argument types pick the overload, and the two treat the maximum differently. Range(0, 3)
    // is the integer form and gives 0, 1 or 2; Range(0.0f, 3.0f) is the float form. Mixing them,
    // as in Range(0, 1.5f), is ambiguous and does not compile.
    static float Range(float min, float max);
    // The maximum is exclusive.
    static int32_t Range(int32_t min, int32_t max);
    // Takes the same arguments as the integer Range under a name of its own, so no overload choice
    // is involved and float arguments would be converted to integers.
    static int32_t RandomRangeInt(int32_t min, int32_t max);
    static float get_value();
};

// Raised when a preference could not be stored.
struct PlayerPrefsException : Transil::Exception {
    TRANSIL_CLASS(PlayerPrefsException);
    // An ordinary method, not a C++ constructor, so it has to be called explicitly with the
    // message when the exception is made.
    void Ctor(Transil::String* error);
};

// Integer and string values kept between runs in the platform's user defaults.
struct PlayerPrefs : Transil::Object {
    TRANSIL_CLASS(PlayerPrefs);
    // The try forms report a refusal through their result and raise nothing, so a caller that
    // ignores the bool loses the failure silently. SetInt and SetString are the forms to use when
    // a failure must not pass unnoticed.
    static bool TrySetInt(Transil::String* key, int32_t value);
    static bool TrySetSetString(Transil::String* key, Transil::String* value);
    // The try forms; a refused value raises PlayerPrefsException "Could not store preference value".
    static void SetInt(Transil::String* key, int32_t value);
    static void SetString(Transil::String* key, Transil::String* value);
    // The stored string, or the default ("" when not given) when the key holds none.
    static Transil::String* GetString(Transil::String* key, Transil::String* defaultValue);
    // A returned default looks the same as a stored string with equal text, so the result alone
    // can't show whether the key exists; HasKey answers that.
    static Transil::String* GetString(Transil::String* key);
    static bool HasKey(Transil::String* key);
    static void DeleteKey(Transil::String* key);
    static void DeleteAll();
    // Writes the values to storage now.
    static void Save();
};

}  // namespace VexilEngine
