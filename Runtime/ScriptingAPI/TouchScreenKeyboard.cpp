/*
 * Gives scripts a keyboard object whose working state lives in the platform layer. Open allocates
 * the object, and its constructor passes the settings and strings to the platform in one internal
 * call. After that the accessors ask or tell the platform each time, and nothing is cached on this
 * side. Destroy gives the state back, either when called directly or through the finalizer.
 * Whether keyboards are supported is decided here, from the platform value or the tests' switch.
 */
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/InternalCall.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

// The body is empty because the fields are declared through the field macro in the header.
TRANSIL_DEFINE_STRUCT(TouchScreenKeyboard_InternalConstructorHelperArguments, "VexilEngine",
                      "TouchScreenKeyboard_InternalConstructorHelperArguments", "VexilEngine")
{
}

// The pointer is plain data to the collector: the state is engine memory.
TRANSIL_DEFINE_CLASS(TouchScreenKeyboard, "VexilEngine", "TouchScreenKeyboard", "VexilEngine", Transil::Object)
{
    // This is a plain member in the header, so it is recorded by hand. It is kept out of
    // serialization because a native address means nothing once saved and loaded.
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Destroy);
    using S = Transil::String*;
    // The alias only shortens the signatures that pick each Open overload.
    TRANSIL_OVERLOAD(Open, TouchScreenKeyboard * (*)(S, int32_t, bool, bool, bool, bool, S));
    TRANSIL_OVERLOAD(Open, TouchScreenKeyboard * (*)(S, int32_t, bool, bool, bool, bool));
    TRANSIL_OVERLOAD(Open, TouchScreenKeyboard * (*)(S, int32_t, bool, bool, bool));
    TRANSIL_OVERLOAD(Open, TouchScreenKeyboard * (*)(S, int32_t, bool, bool));
    TRANSIL_METHOD(get_isSupported);
    TRANSIL_METHOD(get_text);
    TRANSIL_METHOD(set_text);
    TRANSIL_METHOD(set_hideInput);
    TRANSIL_METHOD(get_active);
    TRANSIL_METHOD(set_active);
    TRANSIL_METHOD(get_done);
    TRANSIL_METHOD(get_wasCanceled);
    // The collector gets Finalize rather than Destroy, so that the null check on m_Ptr comes
    // first.
    b.Finalizer<&TouchScreenKeyboard::Finalize>();
}

void TouchScreenKeyboard::Ctor(Transil::String* text, int32_t keyboardType, bool autocorrection, bool multiline,
                               bool secure, bool alert, Transil::String* textPlaceholder)
{
    // The flags are widened to whole 32-bit values to fit the struct's layout. Type 4 with only
    // multiline set gives {4, 0, 1, 0, 0}.
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments{
        uint32_t(keyboardType), autocorrection ? 1u : 0u, multiline ? 1u : 0u, secure ? 1u : 0u, alert ? 1u : 0u};
    // The struct is a local, so its address is good only during this call. The strings travel
    // beside it because the struct holds numbers only. The type in the macro must agree with the
    // arguments passed below.
    TRANSIL_INTERNAL_CALL(void(TouchScreenKeyboard*, TouchScreenKeyboard_InternalConstructorHelperArguments*,
                               Transil::String*, Transil::String*),
                          "VexilEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper")
    (this, &arguments, text, textPlaceholder);
}

void TouchScreenKeyboard::Destroy()
{
    // There is no check of m_Ptr here; Finalize makes its own before calling.
    TRANSIL_INTERNAL_CALL(void(TouchScreenKeyboard*), "VexilEngine.TouchScreenKeyboard::Destroy")(this);
}

// Because m_Ptr is null after Destroy, a keyboard that was destroyed by hand is not destroyed
// again when it is collected.
void TouchScreenKeyboard::Finalize()
{
    // A keyboard that never got its state owes the platform nothing (and may run where no platform is).
    if (m_Ptr != nullptr)
        Destroy();
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(Transil::String* text, int32_t keyboardType, bool autocorrection,
                                               bool multiline, bool secure, bool alert,
                                               Transil::String* textPlaceholder)
{
    // The constructor opens the keyboard, so allocating the object is all that is needed.
    return Transil::New<TouchScreenKeyboard>(text, keyboardType, autocorrection, multiline, secure, alert,
                                             textPlaceholder);
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(Transil::String* text, int32_t keyboardType, bool autocorrection,
                                               bool multiline, bool secure, bool alert)
{
    // Each shorter form calls the full one directly, so a change to one form's defaults does not
    // reach the others.
    return Open(text, keyboardType, autocorrection, multiline, secure, alert, Transil::String::New(""));
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(Transil::String* text, int32_t keyboardType, bool autocorrection,
                                               bool multiline, bool secure)
{
    return Open(text, keyboardType, autocorrection, multiline, secure, false, Transil::String::New(""));
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(Transil::String* text, int32_t keyboardType, bool autocorrection,
                                               bool multiline)
{
    return Open(text, keyboardType, autocorrection, multiline, false, false, Transil::String::New(""));
}

int32_t TouchScreenKeyboard::s_SupportedForTests = -1;

void TouchScreenKeyboard::SetSupportedForTests(int32_t value) { s_SupportedForTests = value; }

bool TouchScreenKeyboard::get_isSupported()
{
    // Any value of 0 or more overrides the platform, and the platform is then not asked at all.
    if (s_SupportedForTests >= 0)
        return s_SupportedForTests != 0;
    // Bit (platform - 8) of 0x4E009: 8, 11, 21, 22, 23 and 26.
    uint32_t offset = static_cast<uint32_t>(Application::get_platform()) - 8u;
    // Platforms below 8 wrap to huge unsigned offsets and fail the range test, which also keeps
    // the shift below 32. Platform 21 gives offset 13, whose bit is set; platform 12 gives offset
    // 4, whose bit is clear.
    return offset <= 18u && ((0x4E009u >> offset) & 1u) != 0;
}

Transil::String* TouchScreenKeyboard::get_text()
{
    return TRANSIL_INTERNAL_CALL(Transil::String * (TouchScreenKeyboard*),
                                 "VexilEngine.TouchScreenKeyboard::get_text")(this);
}

void TouchScreenKeyboard::set_text(Transil::String* value)
{
    TRANSIL_INTERNAL_CALL(void(TouchScreenKeyboard*, Transil::String*), "VexilEngine.TouchScreenKeyboard::set_text")
    (this, value);
}

// This is static and passes no keyboard, so the setting is not tied to one object.
void TouchScreenKeyboard::set_hideInput(bool value)
{
    TRANSIL_INTERNAL_CALL(void(bool), "VexilEngine.TouchScreenKeyboard::set_hideInput")(value);
}

bool TouchScreenKeyboard::get_active()
{
    return TRANSIL_INTERNAL_CALL(bool(TouchScreenKeyboard*), "VexilEngine.TouchScreenKeyboard::get_active")(this);
}

void TouchScreenKeyboard::set_active(bool value)
{
    TRANSIL_INTERNAL_CALL(void(TouchScreenKeyboard*, bool), "VexilEngine.TouchScreenKeyboard::set_active")(this, value);
}

bool TouchScreenKeyboard::get_done()
{
    return TRANSIL_INTERNAL_CALL(bool(TouchScreenKeyboard*), "VexilEngine.TouchScreenKeyboard::get_done")(this);
}

bool TouchScreenKeyboard::get_wasCanceled()
{
    return TRANSIL_INTERNAL_CALL(bool(TouchScreenKeyboard*), "VexilEngine.TouchScreenKeyboard::get_wasCanceled")(this);
}

}  // namespace VexilEngine

// The names and numbers repeat the header's enum and must be kept in step with it. Open takes the
// type as a plain integer, so the number itself is what reaches the platform.
TRANSIL_DEFINE_ENUM(VexilEngine::TouchScreenKeyboardType, "VexilEngine", "TouchScreenKeyboardType", "VexilEngine")
{
    b.Value("Default", 0);
    b.Value("ASCIICapable", 1);
    b.Value("NumbersAndPunctuation", 2);
    b.Value("URL", 3);
    b.Value("NumberPad", 4);
    b.Value("PhonePad", 5);
    b.Value("NamePhonePad", 6);
    b.Value("EmailAddress", 7);
}
