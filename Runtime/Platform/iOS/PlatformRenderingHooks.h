#pragma once
// Installed by the shell's rendering at start-up (InstallRenderingHooks).
// The shell's rendering callbacks and set-up, for the engine's graphics start and every frame. The defaults:
// no shell (no rendering API, no context, a 0 x 0 main display, callbacks that do nothing). Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

struct VexilFrameStats;
namespace iOS {
class GLESContext;
}
namespace MTL {
class Bundle;
class CommandQueue;
class Device;
}  // namespace MTL

struct PlatformRenderingHooks {
    // The three rendering callbacks: the graphics device exists (before engine graphics start); a frame is
    // presented, with the engine's frame statistics; scripts set the target frame rate.
    void (*callbackGfxInited)() = [] {};
    void (*callbackPresent)(const VexilFrameStats* stats) = [](const VexilFrameStats*) {};
    void (*callbackFramerateChange)(SInt32 rate) = [](SInt32) {};
    // The rendering API selected at launch: 2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal, 0 none yet.
    SInt32 (*getSelectedRenderingAPI)() = [] { return SInt32(0); };
    // For the OpenGL ES device's start: the context made when OpenGL ES was selected (null: none); the main
    // display's rendering started, with its size in pixels.
    iOS::GLESContext* (*getStartupEAGLContext)() = []() -> iOS::GLESContext* { return nullptr; };
    void (*initMainDisplayRendering)(SInt32* width, SInt32* height) = [](SInt32* width, SInt32* height) {
        *width = 0;
        *height = 0;
    };
    // For the Metal device: the device the shell made when Metal was selected, the framework bundle it found the
    // classes in, and the main display's command queue (all null: no Metal); a frame's rendering starts (every
    // display takes its drawable).
    MTL::Device* (*getMetalDevice)() = []() -> MTL::Device* { return nullptr; };
    MTL::Bundle* (*getMetalBundle)() = []() -> MTL::Bundle* { return nullptr; };
    MTL::CommandQueue* (*getMetalCommandQueue)() = []() -> MTL::CommandQueue* { return nullptr; };
    void (*displayManagerStartFrameRendering)() = [] {};
};

const PlatformRenderingHooks& GetPlatformRenderingHooks();
// SetPlatformRenderingHooks({.callbackPresent = &Present, ...}): omitted and null entries keep what is installed.
void SetPlatformRenderingHooks(const PlatformRenderingHooks& hooks, const char* owner = __builtin_FILE());
