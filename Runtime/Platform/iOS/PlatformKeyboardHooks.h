#pragma once
// Installed by the shell's on-screen keyboard at start-up; until then the defaults run.
// The on-screen keyboard behind the script-facing keyboard state. The defaults: no keyboard (never active,
// done or cancelled, text ""). Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

struct PlatformKeyboardHooks {
    void (*keyboardShow)(SInt32 type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                         const char* placeholder) = [](SInt32, bool, bool, bool, bool, const char*, const char*) {};
    void (*keyboardHide)() = [] {};
    const char* (*keyboardGetText)() = [] { return ""; };  // valid until the next keyboard call
    void (*keyboardSetText)(const char* text) = [](const char*) {};
    void (*keyboardSetInputHidden)(bool hidden) = [](bool) {};
    bool (*keyboardIsActive)() = [] { return false; };
    bool (*keyboardIsDone)() = [] { return false; };
    bool (*keyboardWasCanceled)() = [] { return false; };
};

const PlatformKeyboardHooks& GetPlatformKeyboardHooks();
// SetPlatformKeyboardHooks({.keyboardShow = &Show, ...}): omitted and null entries keep what is installed.
void SetPlatformKeyboardHooks(const PlatformKeyboardHooks& hooks, const char* owner = __builtin_FILE());
