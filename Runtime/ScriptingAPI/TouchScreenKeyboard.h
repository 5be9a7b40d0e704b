#pragma once
// The scripts' on-screen keyboard. The native state behind one keyboard object belongs to the platform layer;
// every member reaches it through the platform's internal calls ("VexilEngine.TouchScreenKeyboard::...").
#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine {

enum class TouchScreenKeyboardType : int32_t {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::TouchScreenKeyboardType);

namespace VexilEngine {

// The keyboard's settings as the constructor hands them to the platform, each flag 0 or 1.
struct TouchScreenKeyboard_InternalConstructorHelperArguments {
    TRANSIL_CLASS(TouchScreenKeyboard_InternalConstructorHelperArguments);
    TRANSIL_DECLARE_FIELD(uint32_t, keyboardType);
    TRANSIL_DECLARE_FIELD(uint32_t, autocorrection);
    TRANSIL_DECLARE_FIELD(uint32_t, multiline);
    TRANSIL_DECLARE_FIELD(uint32_t, secure);
    TRANSIL_DECLARE_FIELD(uint32_t, alert);
};

struct TouchScreenKeyboard : Transil::Object {
    TRANSIL_CLASS(TouchScreenKeyboard);
    void* m_Ptr;  // the platform's state; null until constructed and after Destroy

    // Opens the keyboard with the text and placeholder.
    void Ctor(Transil::String* text, int32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
              Transil::String* textPlaceholder);
    void Destroy();
    void Finalize();

    // A new keyboard; the shorter forms leave secure and alert false and the placeholder "".
    static TouchScreenKeyboard* Open(Transil::String* text, int32_t keyboardType, bool autocorrection, bool multiline,
                                     bool secure, bool alert, Transil::String* textPlaceholder);
    static TouchScreenKeyboard* Open(Transil::String* text, int32_t keyboardType, bool autocorrection, bool multiline,
                                     bool secure, bool alert);
    static TouchScreenKeyboard* Open(Transil::String* text, int32_t keyboardType, bool autocorrection, bool multiline,
                                     bool secure);
    static TouchScreenKeyboard* Open(Transil::String* text, int32_t keyboardType, bool autocorrection, bool multiline);
    // True for the platform values 8, 11, 21, 22, 23 and 26, unless a test switched the answer.
    static bool get_isSupported();
    // The tests' switch: 0 or 1 makes isSupported answer false or true on any platform; -1 (the start) asks the
    // platform again.
    static void SetSupportedForTests(int32_t value);
    static int32_t s_SupportedForTests;

    Transil::String* get_text();
    void set_text(Transil::String* value);
    static void set_hideInput(bool value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();
};

}  // namespace VexilEngine
