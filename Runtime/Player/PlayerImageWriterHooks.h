#pragma once
// Installed by the graphics device module at start-up (RegisterGraphicsDeviceModule), which links the encoder.
// Image files the player writes (screenshots), on the screenshot writer's thread. The default: no encoder,
// nothing written.
#include "Runtime/Serialization/SerializationTypes.h"

struct PlayerImageWriterHooks {
    // Writes width x height RGBA pixels (bottom row first) to the path as a PNG of RGB pixels; false (logged)
    // when it could not.
    bool (*writeImagePNG)(const char* path, const UInt8* rgba32, int width,
                          int height) = [](const char*, const UInt8*, int, int) { return false; };
};

const PlayerImageWriterHooks& GetPlayerImageWriterHooks();
// SetPlayerImageWriterHooks({.writeImagePNG = &WriteImagePNG}): an omitted or null entry keeps what is installed.
void SetPlayerImageWriterHooks(const PlayerImageWriterHooks& hooks, const char* owner = __builtin_FILE());
