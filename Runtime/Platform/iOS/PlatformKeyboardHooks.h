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
    // Scripted input (touch scripts): the shown keyboard's text becomes text, or the keyboard finishes as by its
    // done or cancel button. Each is false, changing nothing, while no keyboard is shown (so always by default).
    bool (*keyboardScriptType)(const char* text) = [](const char*) { return false; };
    bool (*keyboardScriptDone)() = [] { return false; };
    bool (*keyboardScriptCancel)() = [] { return false; };
};

const PlatformKeyboardHooks& GetPlatformKeyboardHooks();
// SetPlatformKeyboardHooks({.keyboardShow = &Show, ...}): omitted and null entries keep what is installed.
void SetPlatformKeyboardHooks(const PlatformKeyboardHooks& hooks, const char* owner = __builtin_FILE());
