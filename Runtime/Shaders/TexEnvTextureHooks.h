#pragma once
// Installed by the texture base at start-up (RegisterTextureTexEnvHooks); until then the defaults run.
// What texture environments ask of texture objects, which sit above the shader layer: what a texture reports,
// its user list, and the decode values of its encoding. The defaults: a texture reads as an unbound one and
// registrations are refused. Main thread.
#include "Runtime/Foundation/Vector4.h"

#include <cstdint>

class Texture;
namespace Tessary {
class TexEnv;
}

// What an environment reads of a texture when it binds it.
struct TexEnvTextureDesc {
    int32_t textureID = 0;  // the device texture; 0 is none
    int32_t dimension = 0;  // 1-4, the environments' dimension values
    float uvScaleX = 1.0f;  // the part of the UV range a padded image covers
    float uvScaleY = 1.0f;
    float mipBias = 0.0f;
    float texelSize[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // 1 / width, 1 / height, width, height
    int32_t dataWidth = 0;
    int32_t dataHeight = 0;
    int32_t usageMode = 0;   // how the pixels are meant (encodings); 0 plain
    int32_t colorSpace = 0;  // 0 linear data, 1 sRGB
};

struct TexEnvTextureHooks {
    void (*describeTexture)(const Texture* texture, TexEnvTextureDesc& desc) = [](const Texture*, TexEnvTextureDesc&) {
    };
    // Appends the environment to the texture's user list and answers its index; -1 refuses.
    int32_t (*addTexEnvUser)(Texture* texture, Tessary::TexEnv* env) = [](Texture*, Tessary::TexEnv*) { return -1; };
    // Removes the user at index by moving the last one into it; answers the environment that moved, or null.
    Tessary::TexEnv* (*removeTexEnvUser)(Texture* texture, int32_t index) = [](Texture*, int32_t) -> Tessary::TexEnv* {
        return nullptr;
    };
    // The decode values shaders receive for a texture's encoding (usage mode, colour-space mode, intensity);
    // the default answers those of a plain texture.
    Vector4f (*decodeValuesForEncoding)(int32_t usage, int32_t colorSpace, float intensity) =
        [](int32_t, int32_t, float intensity) { return Vector4f(intensity, 0.01f, 0.0f, 0.0f); };
};

// SetTexEnvTextureHooks({.describeTexture = &Fn, ...}): omitted and null entries keep what is installed.
void SetTexEnvTextureHooks(const TexEnvTextureHooks& hooks, const char* owner = __builtin_FILE());
const TexEnvTextureHooks& GetTexEnvTextureHooks();
