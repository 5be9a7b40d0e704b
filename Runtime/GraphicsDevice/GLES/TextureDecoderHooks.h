#pragma once
// Installed by the texture decoders at start-up; until then nothing decodes.
// The software decoding the OpenGL ES device falls back to for a compressed format the GPU cannot sample:
// one level of width x height pixels of the format into RGBA32 bytes of destWidth x destHeight (each at least
// the format's minimum size multiple, rows of destWidth pixels). False when the format cannot be decoded. Render
// thread.
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Textures/TextureFormat.h"

struct TextureDecoderHooks {
    bool (*decompressTextureLevel)(TextureFormat format, SInt32 width, SInt32 height, const UInt8* source,
                                   UInt8* destination, SInt32 destWidth, SInt32 destHeight) =
        [](TextureFormat, SInt32, SInt32, const UInt8*, UInt8*, SInt32, SInt32) { return false; };
};

// SetTextureDecoderHooks({.decompressTextureLevel = &Fn}): omitted and null entries keep what is installed.
void SetTextureDecoderHooks(const TextureDecoderHooks& hooks, const char* owner = __builtin_FILE());
const TextureDecoderHooks& GetTextureDecoderHooks();
