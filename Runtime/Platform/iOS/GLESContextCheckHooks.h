#pragma once
// Installed by tests that take the OpenGL ES context away; until then it is usable and never lost.
// Whether the context the device draws with can still be used, and whether it was lost (its objects gone) since
// the last check: the shell's context never is. Main thread.

struct GLESContextCheckHooks {
    // True when the context is usable; *lost says whether it was lost since the last check.
    bool (*checkContext)(bool* lost) = [](bool* lost) {
        *lost = false;
        return true;
    };
};

// SetGLESContextCheckHooks({.checkContext = &Fn}): omitted and null entries keep what is installed.
void SetGLESContextCheckHooks(const GLESContextCheckHooks& hooks, const char* owner = __builtin_FILE());
const GLESContextCheckHooks& GetGLESContextCheckHooks();
