#pragma once
// Installed by the shell's display manager at start-up (InstallDisplayManagerHooks).
// The main display as the OpenGL ES device reaches it. The default: no display, no context. Main thread.

namespace iOS {
class GLESContext;
}

struct PlatformDisplayHooks {
    // The context of the main display's surface; null while it has none.
    iOS::GLESContext* (*getMainDisplayContextGLES)() = []() -> iOS::GLESContext* { return nullptr; };
};

const PlatformDisplayHooks& GetPlatformDisplayHooks();
// SetPlatformDisplayHooks({.getMainDisplayContextGLES = &MainContext}): an omitted or null entry keeps its
// default.
void SetPlatformDisplayHooks(const PlatformDisplayHooks& hooks);
