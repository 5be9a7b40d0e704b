// Shaders by name, property name IDs, materials' values, keywords and passes.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"
#include "Runtime/ScriptingBindings/Internal/ImmediatePass.h"

#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"
#include "Runtime/ShaderAssets/ComputeBuffer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Texture.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

#include <cstring>
#include <string>
#include <vector>

namespace VexilEngine::Bindings {

using Transil::String;

static_assert(sizeof(Color) == sizeof(ColorRGBAf) && sizeof(Vector2) == sizeof(Vector2f));

// One record for the whole program, made on the first call with no pass set up. It is returned by
// reference, so what Material_SetPass writes is what later callers read.
ImmediatePass& CurrentImmediatePass()
{
    static ImmediatePass pass;
    return pass;
}

namespace {

// Raises for a null, destroyed or unbound wrapper, so the bindings that go through it need no
// check of their own.
Vexil::Material& Self(Material* self) { return GetNative<Vexil::Material>(self); }

// A name the engine converts itself: null is ID -1, as Shader.PropertyToID answers.
FastPropertyName NameOf(String* name)
{
    return name != nullptr ? FastPropertyName::FromString(ToUtf8(name).c_str()) : FastPropertyName();
}

}  // namespace

// ---- Shader ----

Shader* Shader_Find(String* name)
{
    const ScriptMapper* mapper = ScriptMapper::Instance();
    // No mapper or a null name answers null before any lookup. A name the mapper gives no shader
    // for also ends as null, since WrapperOf passes null through.
    if (mapper == nullptr || name == nullptr)
        return nullptr;
    return WrapperOf<Shader>(mapper->ShaderByName(ToUtf8(name).c_str()));
}

int32_t Shader_get_isSupported(Shader* self) { return GetNative<::Shader>(self).IsSupported() ? 1 : 0; }

int32_t Shader_PropertyToID(String* name) { return NameOf(name).index; }

// ---- Material ----

void Material_Internal_CreateWithShader(Material* self, Shader* shader)
{
    // The shader is optional: a null or destroyed one reaches the engine as null instead of
    // raising here.
    Vexil::Material* material = Vexil::Material::CreateWithShader(static_cast<::Shader*>(GetNativeOrNull(shader)), 0);
    // When no material was made the wrapper stays unbound, and later calls on it raise as for a
    // missing object.
    if (material != nullptr && self != nullptr)
        ConnectScriptingWrapper(*material, self);
}

void Material_Internal_CreateWithMaterial(Material* self, Material* source)
{
    // Unlike the shader above, the source is required. It is resolved first, so a missing one
    // raises before a new material exists.
    const Vexil::Material& from = GetNative<Vexil::Material>(source);
    Vexil::Material* material = Vexil::Material::CreateWithMaterial(from, 0);
    if (material != nullptr && self != nullptr)
        ConnectScriptingWrapper(*material, self);
}

Shader* Material_get_shader(Material* self) { return WrapperOf<Shader>(Self(self).GetShaderOrError()); }

Color Material_GetColor(Material* self, int32_t nameID)
{
    // The ID is wrapped as it stands, with no string lookup; it is the index that
    // Shader_PropertyToID hands out, so scripts can look a name up once and reuse the number.
    const ColorRGBAf color = Self(self).GetColor(FastPropertyName(nameID));
    return Color{color.r, color.g, color.b, color.a};
}

void Material_INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color* color)
{
    Self(self).SetColor(FastPropertyName(nameID), ToEngine(*color));
}

Texture* Material_GetTexture(Material* self, int32_t nameID)
{
    return WrapperOf<Texture>(Self(self).GetTexture(FastPropertyName(nameID)));
}

void Material_SetTexture(Material* self, int32_t nameID, Texture* texture)
{
    // The material is resolved first, so a missing one raises whatever the texture is. A null or
    // destroyed texture doesn't raise and is passed on as null.
    Vexil::Material& material = Self(self);
    material.SetTexture(FastPropertyName(nameID), static_cast<::Texture*>(GetNativeOrNull(texture)));
}

void Material_Internal_GetTextureOffset(Material* self, String* name, Vector2* output)
{
    // Read into a local before the output is written: if the material is missing, the exception
    // leaves the caller's vector as it was.
    const Vector2f offset = Self(self).GetTextureOffset(NameOf(name));
    *output = Vector2{offset.x, offset.y};
}

void Material_Internal_GetTextureScale(Material* self, String* name, Vector2* output)
{
    const Vector2f scale = Self(self).GetTextureScale(NameOf(name));
    *output = Vector2{scale.x, scale.y};
}

void Material_INTERNAL_CALL_SetTextureOffset(Material* self, String* name, Vector2* offset)
{
    Self(self).SetTextureOffset(NameOf(name), Vector2f(offset->x, offset->y));
}

// The buffer's GPU handle, 0 for a null buffer or one whose engine record is gone.
void Material_SetBuffer(Material* self, String* name, VexilEngine::ComputeBuffer* buffer)
{
    // The pointer is read directly because HandleValue would raise for a null buffer or one
    // without a record, and both are accepted here.
    const auto* record = buffer != nullptr ? static_cast<const ::ComputeBuffer*>(buffer->m_Ptr) : nullptr;
    Self(self).SetBuffer(NameOf(name), record != nullptr ? uint64_t(record->GetBufferID()) : 0);
}

void Material_INTERNAL_CALL_SetTextureScale(Material* self, String* name, Vector2* scale)
{
    Self(self).SetTextureScale(NameOf(name), Vector2f(scale->x, scale->y));
}

void Material_INTERNAL_CALL_SetMatrix(Material* self, int32_t nameID, Matrix4x4* matrix)
{
    static_assert(sizeof(Matrix4x4) == sizeof(Matrix4x4f));
    Matrix4x4f value;
    // A byte copy, so equal sizes are not enough: the elements must also lie in the same order in
    // both matrix types.
    std::memcpy(&value, matrix, sizeof value);
    Self(self).SetMatrix(FastPropertyName(nameID), value);
}

void Material_SetFloat(Material* self, int32_t nameID, float value)
{
    Self(self).SetFloat(FastPropertyName(nameID), value);
}

float Material_GetFloat(Material* self, int32_t nameID) { return Self(self).GetFloat(FastPropertyName(nameID)); }

int32_t Material_HasProperty(Material* self, int32_t nameID)
{
    return Self(self).HasProperty(FastPropertyName(nameID)) ? 1 : 0;
}

int32_t Material_get_passCount(Material* self) { return Self(self).GetPassCount(); }

int32_t Material_SetPass(Material* self, int32_t pass)
{
    Vexil::Material& material = Self(self);
    const int passCount = material.GetPassCount();
    // Passes count from 0: with two passes, 0 and 1 are accepted and 2 is refused. The refusal is
    // logged against the material and answered with 0; it doesn't raise, so the script carries on.
    if (pass < 0 || pass >= passCount) {
        const std::string message = "Trying to access pass " + std::to_string(pass) + ", but material '" +
                                    material.GetName() + "' subshader (0) has only " + std::to_string(passCount) +
                                    " valid passes.";
        VEXIL_ERROR_OBJECT(message.c_str(), material.GetInstanceID());
        return 0;
    }
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    // Without global properties the pass can't be applied, and the call answers 0.
    if (globals == nullptr)
        return 0;
    // Taken only after both early returns, so a refused call leaves the pass recorded earlier in
    // place for immediate draws.
    ImmediatePass& current = CurrentImmediatePass();
    // A material without a shader is recorded as 0, the same value the record starts with.
    current.shaderInstanceID =
        material.GetShaderOrError() != nullptr ? material.GetShaderOrError()->GetInstanceID() : 0;
    const ShaderChannelAssignment* channels = material.SetPass(pass, *globals);
    current.pass = pass;
    current.channels = channels;
    return channels != nullptr ? 1 : 0;
}

int32_t Material_get_renderQueue(Material* self) { return Self(self).GetRenderQueue(); }

void Material_set_renderQueue(Material* self, int32_t value) { Self(self).SetCustomRenderQueue(value); }

// A null keyword arrives as "", since ToUtf8 doesn't raise; only a missing material does.
void Material_EnableKeyword(Material* self, String* keyword) { Self(self).EnableKeyword(ToUtf8(keyword)); }

void Material_DisableKeyword(Material* self, String* keyword) { Self(self).DisableKeyword(ToUtf8(keyword)); }

Transil::ArrayBase* Material_get_shaderKeywords(Material* self)
{
    const std::vector<std::string> names = Self(self).GetKeywordNames();
    // Sized once from the names, so the loop fills every slot with its own script string, in the
    // material's order. A material without keywords gives an array of length 0.
    auto* array = Transil::Array<String*>::New(int32_t(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        array->Set(int32_t(i), ToScriptString(names[i].c_str()));
    return array;
}

}  // namespace VexilEngine::Bindings
