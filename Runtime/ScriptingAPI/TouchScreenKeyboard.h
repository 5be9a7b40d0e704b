#pragma once
// The scripts' on-screen keyboard. The native state behind one keyboard object belongs to the platform layer;
// every member reaches it through the platform's internal calls ("VexilEngine.TouchScreenKeyboard::...").
#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine {

// The keyboard's settings as the constructor hands them to the platform, each flag 0 or 1.
struct TouchScreenKeyboard_InternalConstructorHelperArguments {
    TRANSIL_CLASS(TouchScreenKeyboard_InternalConstructorHelperArguments);
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

struct TouchScreenKeyboard : Transil::Object {
    TRANSIL_CLASS(TouchScreenKeyboard);
    void* m_Ptr;  // the platform's state; null until constructed and after Destroy

    // Opens the keyboard with the text and placeholder.
    void Ctor(Transil::String* text, int32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
              Transil::String* textPlaceholder);
    void Destroy();
    void Finalize();

    Transil::String* get_text();
    void set_text(Transil::String* value);
    static void set_hideInput(bool value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();
};

}  // namespace VexilEngine
