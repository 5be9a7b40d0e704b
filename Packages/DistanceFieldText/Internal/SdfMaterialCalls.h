#pragma once
// The one table through which the shader utilities read and write a text material: the material's script class
// by default; the package's tests fill it with fakes keyed by the material pointer (never dereferenced then).
#include "Runtime/ScriptingAPI/RenderingObjects.h"

namespace SdfText {

struct SdfMaterialCalls {
    bool (*hasProperty)(VexilEngine::Material* material, int32_t id) = nullptr;
    float (*getFloat)(VexilEngine::Material* material, int32_t id) = nullptr;
    void (*setFloat)(VexilEngine::Material* material, int32_t id, float value) = nullptr;
    // Whether the material's keyword list holds the keyword (ASCII).
    bool (*hasKeyword)(VexilEngine::Material* material, const char* keyword) = nullptr;
    bool (*hasTexture)(VexilEngine::Material* material, int32_t id) = nullptr;  // a texture is set there
    VexilEngine::Vector4 (*getVector)(VexilEngine::Material* material, int32_t id) = nullptr;
    void (*setMatrix)(VexilEngine::Material* material, int32_t id, const VexilEngine::Matrix4x4& value) = nullptr;
};

// Entries left empty take the script class's call.
void SetSdfMaterialCalls(const SdfMaterialCalls& calls);
const SdfMaterialCalls& GetSdfMaterialCalls();
void ResetSdfMaterialCalls();

}  // namespace SdfText
