#pragma once
// Installed by tests that make the OpenGL ES context go away; the shell's context is never lost, so until then
// the check answers "usable, not lost".
// Whether the context the device draws with can still be used, and whether it was lost (its objects gone) since
// the last check. Main thread.

struct GLESContextCheckHooks {
    // True when the context is usable; *lost says whether it was lost since the last check.
    bool (*checkContext)(bool* lost) = [](bool* lost) {
        *lost = false;
        return true;
    };
};

// SetGLESContextCheckHooks({.checkContext = &Fn}): omitted and null entries keep their defaults.
void SetGLESContextCheckHooks(const GLESContextCheckHooks& hooks);
const GLESContextCheckHooks& GetGLESContextCheckHooks();
