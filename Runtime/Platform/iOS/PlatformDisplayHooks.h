#pragma once
// Installed by the shell's display manager at start-up (InstallDisplayManagerHooks).
// The displays as the OpenGL ES device and the scripts' Display class reach them. The default: no display, no
// context, every display 0 x 0 without buffers. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

namespace iOS {
class GLESContext;
}

struct PlatformDisplayHooks {
    // The context of the main display's surface; null while it has none.
    iOS::GLESContext* (*getMainDisplayContextGLES)() = []() -> iOS::GLESContext* { return nullptr; };
    // The size of the render surface of the display connection for the native display (null: the main one).
    void (*getDisplaySize)(void* nativeDisplay, SInt32* width, SInt32* height) = [](void*, SInt32* width,
                                                                                    SInt32* height) {
        *width = 0;
        *height = 0;
    };
    // The display's colour and depth surfaces.
    void (*getDisplayBuffers)(void* nativeDisplay, void** color, void** depth) = [](void*, void** color, void** depth) {
        *color = nullptr;
        *depth = nullptr;
    };
    // A request for the display's rendering resolution.
    void (*setDisplayRenderingResolution)(void* nativeDisplay, SInt32 width, SInt32 height) = [](void*, SInt32,
                                                                                                 SInt32) {};
};

const PlatformDisplayHooks& GetPlatformDisplayHooks();
// SetPlatformDisplayHooks({.getMainDisplayContextGLES = &MainContext}): an omitted or null entry keeps its
// default.
void SetPlatformDisplayHooks(const PlatformDisplayHooks& hooks, const char* owner = __builtin_FILE());
