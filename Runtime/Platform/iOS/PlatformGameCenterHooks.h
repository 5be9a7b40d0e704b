#pragma once
// Installed by the rendering side at start-up (InstallRuntimeHooks): the texture entries; the screens' stay
// the defaults until the shell can present a controller.
// The textures and screens of the platform layer's Game Center support: textures made for player photos,
// achievement images and the placeholder, and the kit's screens shown from the root view controller. The
// defaults: no texture (null), no screen. Main thread only.
#include "Runtime/Objects/ScriptingTypes.h"

#include <cstddef>

namespace iOS {
class ViewController;
}

struct PlatformGameCenterHooks {
    // A new Texture2D made from code, reinitialised to the size and format with no mipmaps and one image, no
    // pixels loaded: its script object, or null. `sized` tells whether the reinitialisation was accepted.
    ScriptingObjectPtr (*createTexture)(int width, int height, int format,
                                        bool& sized) = [](int, int, int, bool& sized) -> ScriptingObjectPtr {
        sized = false;
        return nullptr;
    };
    // Loads a PNG file's bytes into a texture createTexture made; false when the bytes are refused.
    bool (*loadImageIntoTexture)(ScriptingObjectPtr texture, const void* bytes,
                                 size_t length) = [](ScriptingObjectPtr, const void*, size_t) { return false; };
    // Presents the controller from the root view controller, animated; the dismissal takes the one presented
    // last away, animated.
    void (*presentViewController)(iOS::ViewController* controller) = [](iOS::ViewController*) {};
    void (*dismissPresentedViewController)() = [] {};
};

const PlatformGameCenterHooks& GetPlatformGameCenterHooks();
// SetPlatformGameCenterHooks({.createTexture = &CreateTexture, ...}): omitted and null entries keep their
// defaults.
void SetPlatformGameCenterHooks(const PlatformGameCenterHooks& hooks, const char* owner = __builtin_FILE());
void ResetPlatformGameCenterHooks();  // tests
