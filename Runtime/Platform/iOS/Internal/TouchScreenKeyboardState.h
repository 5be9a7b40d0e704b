#pragma once
// The native state behind one script keyboard (VexilEngine.TouchScreenKeyboard) and the internal calls through
// which its members reach the shell's keyboard (PlatformKeyboardHooks). The state is made by the object's
// constructor and freed by its Destroy; on an object without one every call answers false or "" and does
// nothing. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

struct TouchScreenKeyboardState {
    SInt32 keyboardType;  // passed through to the shell
    std::string placeholder;
    bool autocorrection;
    bool multiline;
    bool secure;
    bool alert;
    // The last text read and the script string made of it (held by a GC handle; 0 before the first read): a read
    // of unchanged text answers the same string rather than a new one each frame.
    std::string lastText;
    UInt32 lastTextHandle = 0;
};

// The state of a script keyboard object; null without one.
TouchScreenKeyboardState* GetTouchScreenKeyboardState(void* scriptKeyboard);

// Registers the keyboard's internal calls; before the script runtime starts.
void RegisterTouchScreenKeyboardInternalCalls();
