#pragma once
// Installed by the shell's camera capture at start-up (InstallCameraCaptureHooks); until then the defaults run:
// no devices and no capture. What the webcam texture asks of the shell: the video capture devices and one
// capture per webcam texture, a controller the engine only hands back; its frames reach the engine through
// PlatformWebCamHooks. Main thread.
#include <cstdint>

using CameraCaptureDeviceCallback = void (*)(void* context, const char* name, bool frontFacing);

struct PlatformCameraCaptureHooks {
    // Every video capture device in the system's order.
    void (*enumerateDevices)(void* context, CameraCaptureDeviceCallback callback) = [](void*,
                                                                                       CameraCaptureDeviceCallback) {};
    // A stopped capture of the device, or null; its frames go to the record.
    void* (*openCapture)(int32_t deviceIndex, int32_t width, int32_t height, int32_t fps, void* captureRecord) =
        [](int32_t, int32_t, int32_t, int32_t, void*) -> void* { return nullptr; };
    void (*startCapture)(void* capture) = [](void*) {};
    void (*pauseCapture)(void* capture) = [](void*) {};
    // Stops and releases the capture.
    void (*stopCapture)(void* capture) = [](void*) {};
    void (*frameSize)(void* capture, uint32_t* width, uint32_t* height) = [](void*, uint32_t* width, uint32_t* height) {
        *width = 0;
        *height = 0;
    };
    // The current frame, bottom row first, as width x height BGRA pixels; false (nothing written) before the
    // first frame or for another size.
    bool (*readToMemory)(void* capture, void* destination, int32_t width,
                         int32_t height) = [](void*, void*, int32_t, int32_t) { return false; };
    // The image's rotation in degrees for the current content orientation, and whether the latest frame's
    // texture is flipped.
    int32_t (*rotationDegrees)(void* capture) = [](void*) { return int32_t(0); };
    bool (*frameFlipped)(void* capture) = [](void*) { return false; };
};

const PlatformCameraCaptureHooks& GetPlatformCameraCaptureHooks();
// SetPlatformCameraCaptureHooks({.openCapture = &Open, ...}): an omitted or null entry keeps what is installed.
void SetPlatformCameraCaptureHooks(const PlatformCameraCaptureHooks& hooks, const char* owner = __builtin_FILE());
