#pragma once
// Installed by the webcam texture of the audio module at start-up; until it is built the default runs.
// A camera frame became the texture of the capture record the webcam texture made: the record stores the
// texture name, raises its new-frame flag and gives the texture to the graphics device. The default: the
// frame is dropped. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

struct PlatformWebCamHooks {
    void (*webCamTextureFrame)(UInt32 textureName, void* captureRecord) = [](UInt32, void*) {};
};

const PlatformWebCamHooks& GetPlatformWebCamHooks();
// SetPlatformWebCamHooks({.webCamTextureFrame = &Frame}): an omitted or null entry keeps what is installed.
void SetPlatformWebCamHooks(const PlatformWebCamHooks& hooks, const char* owner = __builtin_FILE());
