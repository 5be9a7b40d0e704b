#pragma once
// Test doubles of the shader property layer: a texture object behind the texture-environment table, a
// built-in value block published for the test's span, and the global properties record.
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"

#include <vector>

class Texture;

// What the table reports for one texture; the environments bound to it are listed densely, the last moving
// into a freed index, as the texture base does.
struct FakeTexture {
    TexEnvTextureDesc desc;
    std::vector<Tessary::TexEnv*> users;

    FakeTexture(int32_t id, int32_t dimension, int32_t width, int32_t height);
    Texture* AsTexture() { return reinterpret_cast<Texture*>(this); }
};

// While it lives: fake textures behind the table (decode values (usage + 1, colour space, intensity, 7) so that
// tests see which arguments went in), its own built-in block published, a fresh global record.
class ShaderPropertyTestScope {
public:
    ShaderPropertyTestScope();
    ~ShaderPropertyTestScope();
    ShaderPropertyTestScope(const ShaderPropertyTestScope&) = delete;
    ShaderPropertyTestScope& operator=(const ShaderPropertyTestScope&) = delete;

    BuiltinShaderParamValues& Builtins() { return m_Builtins; }

private:
    BuiltinShaderParamValues m_Builtins;
    BuiltinShaderParamValues* m_PreviousBuiltins;
    TexEnvTextureHooks m_PreviousHooks;
};
