/*
 * Keeps a material's values in two forms: m_SavedProperties, which is serialized, and a property
 * sheet built from it on demand, which passes read when they are applied. Most setters write both
 * forms and then raise flags instead of recomputing at once. m_Changed makes the next SetPass
 * release the cached programs, and m_StateDirty makes the next pass set-up refresh the state key
 * and shadow caster hash. Drawing merges the material's keywords into the globals for the length
 * of one call and applies the pass with the merged words. The free functions at the end supply the
 * default materials and broadcast changes to the loaded ones.
 */
#include "Runtime/ShaderAssets/Material.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectFromCode.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/ShaderAssets/Internal/MaterialBroadcastCounts.h"
#include "Runtime/ShaderAssets/MaterialHooks.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cstring>

namespace Vexil {

namespace {

// Procedural materials (made by the texture generator's module) copy their own state when cloned.
constexpr int kProceduralMaterialClassID = 185;

// The materials whose program caches hold references; nothing links one yet, the release points stand.
ListNode<Material>* s_CacheList = nullptr;

// Turns a pair of indices into a pass, or null when the shader has no parsed form or an index is
// out of range. A negative sub-shader index means the active one: with -1 and activeSubShader 1,
// pass 0 is the first pass of sub-shader 1. The active index is range-checked too, as it may
// itself be negative.
Tessary::Pass* FindPass(Shader& shader, int subShaderIndex, int passIndex)
{
    Tessary::ParsedShader* parsed = shader.GetParsedForm();
    if (parsed == nullptr)
        return nullptr;
    const int sub = subShaderIndex < 0 ? parsed->activeSubShader : subShaderIndex;
    if (sub < 0 || size_t(sub) >= parsed->subShaders.size())
        return nullptr;
    const std::vector<Tessary::Pass*>& passes = parsed->subShaders[size_t(sub)]->passes;
    if (passIndex < 0 || size_t(passIndex) >= passes.size())
        return nullptr;
    return passes[size_t(passIndex)];
}

}  // namespace

// The list node is given its owner here, which is how ReleaseAllMaterialCaches gets from a node
// back to the material.
Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_CacheListNode(this) {}

// Hands back what the material still holds, through Release calls rather than plain deletes. Both
// helpers null their pointers, so it does not matter if either ran earlier.
Material::~Material()
{
    ReleaseCachedPrograms();
    ReleaseSheet();
}

void Material::InitializeClass()
{
    // A second call must not replace the list head, since nodes may already be linked to the first
    // one.
    if (s_CacheList != nullptr)
        return;
    s_CacheList = VexilNew<ListNode<Material>>(kMemShader);
    s_CacheList->InitAsListHead();
}

void Material::CleanupClass()
{
    // The nodes have to be unlinked while the head still exists; deleting it first would leave
    // them pointing into freed memory.
    ReleaseAllMaterialCaches();
    if (s_CacheList != nullptr)
        VexilDelete(s_CacheList, kMemShader);
    s_CacheList = nullptr;
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    // A remap pass is concerned with object references. The shader pointer and the saved
    // properties, which hold textures, take part in it; the keyword text, flags and queue contain
    // none and are left out.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
        transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
        transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    }
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

// ---- Creation and life cycle ----

Material* Material::Create(int awakeMode, MemoryLabel label)
{
    return CreateObjectOfClassFromCode<Material>(awakeMode, label);
}

// Creates the object first and assigns the shader afterwards, so the sheet has to be built
// explicitly at the end. Returns null if creation fails.
Material* Material::CreateWithShader(Shader* shader, UInt32 hideFlags)
{
    // A null shader would leave the material nameless and without properties: it gets the error shader's.
    if (shader == nullptr)
        shader = GetErrorShader();
    Material* material = Create(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    if (shader != nullptr)
        material->SetName(shader->GetName());
    material->m_Shader = shader;
    material->RebuildPropertySheet();
    return material;
}

// Makes a new material with the source's name, shader and saved properties, then builds a sheet of
// its own from them. The two materials share no sheet, so setting a value on one does not show on
// the other.
Material* Material::CreateWithMaterial(const Material& source, UInt32 hideFlags)
{
    Material* material = Create(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->m_SavedProperties.AddMissingFrom(source.m_SavedProperties);
    material->RebuildPropertySheet();
    return material;
}

// Returns the values to the shader's defaults: the saved properties are emptied, and the rebuild
// fills them again from the parsed shader. The keyword string is kept and parsed again.
void Material::Reset()
{
    Super::Reset();
    // -1 means no custom queue. GetRenderQueue takes any value from 0 up as a real choice.
    m_CustomRenderQueue = -1;
    ReleaseSheet();
    m_Changed = true;
    m_SavedProperties.Clear();
    if (GetShader() == nullptr) {
        m_Shader = PPtr<Shader>();
        if (GetErrorShader() == nullptr)
            return;
    }
    // The keyword set must be current before the rebuild, because the rebuild ends in
    // RefreshStateKeys, which feeds the set into the shadow caster hash.
    m_KeywordSet = ParseShaderKeywordString(m_ShaderKeywords);
    RebuildPropertySheet();
}

void Material::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Only the keyword string is serialized, so the set is derived from it after loading, and
    // before the rebuild that uses it.
    m_KeywordSet = ParseShaderKeywordString(m_ShaderKeywords);
    ReleaseSheet();
    m_Changed = true;
    RebuildPropertySheet();
}

// Detaches the sheet's textures and unlinks the material from the cache list, but leaves the sheet
// itself for the destructor to release.
void Material::MainThreadCleanup()
{
    if (m_PropertySheet != nullptr)
        m_PropertySheet->DetachTextures();
    m_CacheListNode.RemoveFromList();
    Super::MainThreadCleanup();
}

size_t Material::GetRuntimeMemorySize() const
{
    size_t size = Super::GetRuntimeMemorySize();
    if (m_PropertySheet != nullptr)
        size += size_t(m_PropertySheet->GetMemoryUsage());
    return size;
}

// Gives a renderer its own copy of a material. The copy records the renderer's ID in m_Owner, so
// asking again is cheap: for renderer 42 the first call clones and marks the clone with 42, and a
// second call with that clone returns it unchanged. A null material stands for the default one.
Material* Material::GetInstantiated(Material* material, Object* renderer, bool quiet)
{
    if (material == nullptr)
        material = GetDefaultMaterial();
    if (material == nullptr)
        return nullptr;
    const SInt32 rendererID = renderer != nullptr ? renderer->GetInstanceID() : 0;
    if (material->m_Owner == rendererID)
        return material;
    // The message is only a warning to the user; the clone is still made.
    if (!quiet && !IsInPlayMode())
        VEXIL_ERROR_OBJECT(
            "Instantiating material due to calling renderer.material during edit mode. This will leak "
            "materials into the scene. You most likely want to use renderer.sharedMaterial instead.",
            rendererID);

    Material* clone = material->GetClassID() == kProceduralMaterialClassID
                          ? GetMaterialHooks().cloneProceduralMaterial(*material)
                          : Create(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (clone == nullptr)
        return nullptr;
    clone->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    clone->m_Shader = material->m_Shader;
    clone->m_Owner = rendererID;
    // Creation or the hook may already have left a sheet on the clone. It is released before the
    // pointer is overwritten, or its reference would be lost.
    clone->ReleaseSheet();
    // The sheet is copied, not shared, so the clone can change without touching the source. If the
    // source has no sheet, the clone builds one on first use from the shader and saved properties
    // copied here.
    if (material->m_PropertySheet != nullptr)
        clone->m_PropertySheet = VexilNew<Tessary::PropertySheet>(kMemShader, *material->m_PropertySheet);
    clone->m_CustomRenderQueue = material->m_CustomRenderQueue;
    clone->m_SavedProperties = material->m_SavedProperties;
    clone->m_ShaderKeywords = material->m_ShaderKeywords;
    clone->m_KeywordSet = material->m_KeywordSet;
    clone->m_ShadowCasterHash = material->m_ShadowCasterHash;
    // The key and the dirty flag travel together: a stale key copied without its flag would be
    // taken as current.
    clone->m_StateKey = material->m_StateKey;
    clone->m_StateDirty = material->m_StateDirty;
    return clone;
}

// ---- Shader and queue ----

void Material::AssignShader(Shader* shader)
{
    m_Shader = shader;
    if (shader == nullptr)
        return;
    // The new sheet starts from the new shader's properties and then receives the saved values,
    // which a shader change does not clear. Programs cached for the old shader's passes must go as
    // well.
    RebuildPropertySheet();
    ReleaseCachedPrograms();
}

Shader* Material::GetShader() const { return m_Shader; }

// Falls back to the error shader, so drawing and queue look-ups still have something to work with.
// The result can still be null if the error shader is missing.
Shader* Material::GetShaderOrError() const
{
    Shader* shader = m_Shader;
    return shader != nullptr ? shader : GetErrorShader();
}

// A custom queue wins, 0 included. Otherwise the active sub-shader of the parsed shader decides,
// and 2000 is used when there is no parsed form.
int Material::GetRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShaderOrError();
    const Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    return parsed != nullptr ? parsed->GetRenderQueue(parsed->activeSubShader) : 2000;
}

// Counts the passes of the active sub-shader, or returns 0 when there is no valid active one.
int Material::GetPassCount() const
{
    Shader* shader = GetShaderOrError();
    const Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr || parsed->activeSubShader < 0 ||
        size_t(parsed->activeSubShader) >= parsed->subShaders.size())
        return 0;
    return int(parsed->subShaders[size_t(parsed->activeSubShader)]->passes.size());
}

std::string Material::GetTag(const std::string& tag, bool activeSubShaderOnly, const std::string& defaultValue) const
{
    const int32_t tagID = Tessary::ShaderTagToID(tag.c_str());
    Shader* shader = GetShader();
    const Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr)
        return defaultValue;
    // A negative value ID means the tag was not found, and the caller's default is returned.
    const int32_t valueID = parsed->GetTag(tagID, activeSubShaderOnly);
    return valueID >= 0 ? std::string(Tessary::ShaderTagIDToName(valueID)) : defaultValue;
}

// ---- The sheet and its keys ----

void Material::ReleaseSheet()
{
    if (m_PropertySheet != nullptr)
        m_PropertySheet->Release(kMemShader);
    m_PropertySheet = nullptr;
}

// Builds the sheet on first use after it was released. It can still return null when neither the
// material's shader nor the error shader has a parsed form, so callers check the result.
Tessary::PropertySheet* Material::EnsureSheet()
{
    if (m_PropertySheet == nullptr)
        RebuildPropertySheet();
    return m_PropertySheet;
}

// Replaces the sheet with a fresh one for the current shader, or the error shader if there is
// none. Values set only on the old sheet are lost; those in m_SavedProperties are written back.
void Material::RebuildPropertySheet()
{
    ReleaseSheet();
    Shader* shader = GetShaderOrError();
    const Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr)
        return;
    m_PropertySheet = shader->CreatePropertySheet();
    if (m_PropertySheet == nullptr)
        return;
    // Defaults go into the saved properties before these are assigned to the sheet, so that both
    // forms list the same properties. The setters rely on this, as they update a saved entry only
    // if it exists.
    if (parsed->defaultProperties != nullptr)
        m_SavedProperties.AddMissingFromDefaults(*parsed->defaultProperties);
    m_SavedProperties.AssignToSheet(*m_PropertySheet);
    RefreshStateKeys();
}

// Recomputes what depends on property values and keywords: the shadow caster hash, the state key
// and the pass states stored under that key. It needs an existing sheet; without one, or without a
// shader of the material's own, both numbers stay 0.
void Material::RefreshStateKeys()
{
    // Everything is reset first, so an early return leaves zeros rather than values from a
    // previous shader. Clearing the dirty flag here also keeps the next pass from repeating the
    // work.
    m_ShadowCasterHash = 0;
    m_StateKey = 0;
    m_StateDirty = false;
    Shader* shader = GetShader();
    Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr || m_PropertySheet == nullptr)
        return;
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    int passIndex = 0;
    if (Tessary::Pass* caster = shader->GetShadowCasterPass(shader->ChosenSubShaderIndex(), passIndex))
        m_ShadowCasterHash = caster->ComputeValuesHash(m_KeywordSet, m_PropertySheet, globals);
    // A shader whose states read no properties needs no separate key, and its materials all use 0.
    if (!parsed->propertyDependencies.empty())
        m_StateKey = uint32_t(parsed->ComputeStateKey(m_PropertySheet, globals));
    // ApplyPass later hands the same m_StateKey to the pass, so the states have to be stored under
    // exactly this value.
    parsed->UpdatePassStates(int32_t(m_StateKey), m_PropertySheet, globals);
}

// Marks the state dirty only if the shadow caster or a pass state reads the property. Changing any
// other value costs no refresh at the next draw.
void Material::NotePropertyChanged(FastPropertyName name)
{
    Shader* shader = GetShader();
    const Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr || m_PropertySheet == nullptr)
        return;
    int passIndex = 0;
    if (const Tessary::Pass* caster = shader->GetShadowCasterPass(shader->ChosenSubShaderIndex(), passIndex)) {
        // The binary search needs these names in ascending order. The state dependencies below are
        // searched one by one and may be in any order.
        const std::vector<SInt32>& read = caster->dependencies.names;
        if (std::binary_search(read.begin(), read.end(), name.index)) {
            m_StateDirty = true;
            return;
        }
    }
    const std::vector<int32_t>& states = parsed->propertyDependencies;
    if (std::find(states.begin(), states.end(), name.index) != states.end())
        m_StateDirty = true;
}

// Drops the sheet but keeps the saved properties, so the next EnsureSheet rebuilds it from them.
void Material::InvalidateProperties()
{
    ReleaseSheet();
    m_Changed = true;
}

// Releases one reference for each filled slot and empties the slot, so a repeated call finds
// nothing to release. Clearing m_Changed tells SetPass that the cache no longer holds programs
// chosen for older values.
void Material::ReleaseCachedPrograms()
{
    for (PassProgramCache& record : m_PassProgramCache) {
        for (Tessary::Program*& program : record.programs) {
            if (program != nullptr)
                program->Release(kMemShader);
            program = nullptr;
        }
        if (record.extra != nullptr)
            record.extra->Release(kMemShader);
        record.extra = nullptr;
    }
    m_Changed = false;
}

// Takes over the other material's values but not its shader, and returns the shader this material
// already has.
Shader* Material::CopySavedPropertiesFrom(const Material& other)
{
    // Copying from itself must do nothing: the sheet would be released just before it was needed
    // as the source.
    if (&other != this) {
        m_SavedProperties = other.m_SavedProperties;
        ReleaseSheet();
        // The source is const, yet its sheet may not be built so far. EnsureSheet creates it on
        // demand, which is why the const is cast away.
        Material& source = const_cast<Material&>(other);
        if (Tessary::PropertySheet* sheet = source.EnsureSheet())
            m_PropertySheet = VexilNew<Tessary::PropertySheet>(kMemShader, *sheet);
        m_Changed = true;
        // The state key and shadow caster hash were computed from the old sheet, so they must be
        // refreshed before the next pass.
        m_StateDirty = true;
    }
    return GetShader();
}

// ---- Properties ----

bool Material::ConvertsColorSpace(FastPropertyName name) const
{
    // Saved values stay as the caller gave them, while the sheet holds linear values for gamma
    // properties when the project renders in linear space. The setters convert on the way into the
    // sheet and the getters convert back. Without a sheet the answer is false.
    return m_PropertySheet != nullptr && m_PropertySheet->IsGammaProperty(name) &&
           GetActiveColorSpace() == kLinearColorSpace;
}

// Writes the raw value to the saved entry and the converted one to the sheet. A name without a
// saved entry reaches the sheet alone, so it does not survive a rebuild.
void Material::SetFloat(FastPropertyName name, float value)
{
    // The sheet comes first because building it can add default entries to the saved properties. A
    // search made before that could miss the entry this value belongs in.
    Tessary::PropertySheet* sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_Floats.find(name);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    if (sheet != nullptr)
        sheet->SetFloat(name, ConvertsColorSpace(name) ? GammaToLinearSpace(value) : value);
    m_Changed = true;
    NotePropertyChanged(name);
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    Tessary::PropertySheet* sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    if (sheet != nullptr) {
        Vector4f value(color.r, color.g, color.b, color.a);
        // Only the three colour channels are converted; alpha goes into the sheet as given.
        if (ConvertsColorSpace(name)) {
            value.x = GammaToLinearSpace(value.x);
            value.y = GammaToLinearSpace(value.y);
            value.z = GammaToLinearSpace(value.z);
        }
        sheet->SetVector(name, value);
    }
    m_Changed = true;
    NotePropertyChanged(name);
}

void Material::SetColorComponent(FastPropertyName name, int component, float value)
{
    VEXIL_FAIL_IF_OBJECT(component < 0 || component > 3, GetInstanceID(), "Color component index out of range");
    Tessary::PropertySheet* sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_Colors.find(name);
    // The component is counted from r across the four floats, so 2 writes b. The range check at
    // the top has to come first, or this would write outside the colour.
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    if (sheet != nullptr)
        sheet->SetVectorComponent(name, component, ConvertsColorSpace(name) ? GammaToLinearSpace(value) : value);
    m_Changed = true;
    NotePropertyChanged(name);
}

// Matrices are written to the sheet only, so a value set here has to be set again after the sheet
// is rebuilt.
void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    if (Tessary::PropertySheet* sheet = EnsureSheet())
        sheet->SetMatrix(name, matrix);
    m_Changed = true;
    NotePropertyChanged(name);
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    Tessary::PropertySheet* sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = texture;
    Shader* shader = GetShader();
    // The sheet may belong to the error shader. The texture is passed on only if the material's
    // own shader has a parsed form; otherwise just the saved entry keeps it.
    if (sheet != nullptr && shader != nullptr && shader->GetParsedForm() != nullptr) {
        sheet->SetTexture(name, texture);
        m_Changed = true;
    }
    NotePropertyChanged(name);
}

void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    Tessary::PropertySheet* sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    if (sheet != nullptr)
        sheet->SetTextureOffset(name, offset.x, offset.y);
    m_Changed = true;
    NotePropertyChanged(name);
}

void Material::SetTextureScale(FastPropertyName name, const Vector2f& scale)
{
    Tessary::PropertySheet* sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    if (sheet != nullptr)
        sheet->SetTextureScale(name, scale.x, scale.y);
    m_Changed = true;
    NotePropertyChanged(name);
}

void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    VEXIL_FAIL_IF_OBJECT(component < 0 || component > 3, GetInstanceID(),
                         "Texture scale and offset component index out of range");
    Tessary::PropertySheet* sheet = EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end()) {
        // Components 0 and 1 are the scale's x and y, 2 and 3 the offset's. For component 3 the
        // offset is chosen and 3 & 1 gives 1, its y.
        Vector2f& pair = component < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        pair[component & 1] = value;
    }
    if (sheet != nullptr)
        sheet->SetTextureScaleOffsetComponent(name, component, value);
    m_Changed = true;
    NotePropertyChanged(name);
}

// Buffer handles, like matrices, are not saved and live only as long as the current sheet.
void Material::SetBuffer(FastPropertyName name, uint64_t bufferHandle)
{
    if (Tessary::PropertySheet* sheet = EnsureSheet())
        sheet->SetBuffer(name, bufferHandle);
    m_Changed = true;
}

// Reads the sheet, not the saved value, so a float without a saved entry is found too. Unknown
// names give 0.
float Material::GetFloat(FastPropertyName name)
{
    const Tessary::PropertySheet* sheet = EnsureSheet();
    if (sheet == nullptr)
        return 0.0f;
    const auto found = sheet->GetFloatsMap().find(name.index);
    if (found == sheet->GetFloatsMap().end())
        return 0.0f;
    return ConvertsColorSpace(name) ? LinearToGammaSpace(found->second) : found->second;
}

ColorRGBAf Material::GetColor(FastPropertyName name)
{
    const Tessary::PropertySheet* sheet = EnsureSheet();
    if (sheet == nullptr)
        return ColorRGBAf(0, 0, 0, 0);
    const auto found = sheet->GetVectorsMap().find(name.index);
    if (found == sheet->GetVectorsMap().end())
        return ColorRGBAf(0, 0, 0, 0);
    ColorRGBAf color(found->second.x, found->second.y, found->second.z, found->second.w);
    // Reverses SetColor's conversion for the same three channels, so callers get back the colour
    // space they wrote in.
    if (ConvertsColorSpace(name)) {
        color.r = LinearToGammaSpace(color.r);
        color.g = LinearToGammaSpace(color.g);
        color.b = LinearToGammaSpace(color.b);
    }
    return color;
}

Texture* Material::GetTexture(FastPropertyName name)
{
    // The returned sheet is not needed, but building it can add the shader's default texture
    // entries to the saved properties searched next.
    EnsureSheet();
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? static_cast<Texture*>(saved->second.m_Texture) : nullptr;
}

// Prefers the texture environment in the sheet, then the saved entry, and gives a zero offset if
// neither knows the name.
Vector2f Material::GetTextureOffset(FastPropertyName name)
{
    if (const Tessary::PropertySheet* sheet = EnsureSheet()) {
        const auto found = sheet->GetTexEnvsMap().find(name.index);
        if (found != sheet->GetTexEnvsMap().end() && found->second.texEnv != nullptr)
            return Vector2f(found->second.texEnv->GetOffsetX(), found->second.texEnv->GetOffsetY());
    }
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Offset : Vector2f(0.0f, 0.0f);
}

Vector2f Material::GetTextureScale(FastPropertyName name)
{
    if (const Tessary::PropertySheet* sheet = EnsureSheet()) {
        const auto found = sheet->GetTexEnvsMap().find(name.index);
        if (found != sheet->GetTexEnvsMap().end() && found->second.texEnv != nullptr)
            return Vector2f(found->second.texEnv->GetScaleX(), found->second.texEnv->GetScaleY());
    }
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    // An unknown name yields a scale of 1, which leaves texture coordinates unchanged, where the
    // offset's neutral value is 0.
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Scale : Vector2f(1.0f, 1.0f);
}

bool Material::HasProperty(FastPropertyName name)
{
    const Tessary::PropertySheet* sheet = EnsureSheet();
    return sheet != nullptr && sheet->HasProperty(name);
}

// ---- Keywords ----

void Material::KeywordsChanged()
{
    // The string is the serialized form, and loading parses it again, so it has to follow each
    // change of the set. The set also enters the shadow caster hash, hence the dirty mark.
    ShaderKeywordSetToString(m_KeywordSet, m_ShaderKeywords);
    m_StateDirty = true;
}

void Material::EnableKeyword(const std::string& name)
{
    const int index = GetOrCreateShaderKeyword(name.c_str());
    // Enabling a keyword twice ends here, so the string is not rewritten and the state is not
    // refreshed for nothing.
    if (index == kNoShaderKeyword || m_KeywordSet.IsEnabled(index))
        return;
    m_KeywordSet.Enable(index);
    KeywordsChanged();
}

void Material::DisableKeyword(const std::string& name)
{
    // An unknown name may be given an index by this call, but it is not enabled in the set, so
    // nothing changes.
    const int index = GetOrCreateShaderKeyword(name.c_str());
    if (index == kNoShaderKeyword || !m_KeywordSet.IsEnabled(index))
        return;
    m_KeywordSet.Disable(index);
    KeywordsChanged();
}

void Material::SetKeywordsFromString(const std::string& text) { SetKeywordSet(ParseShaderKeywordString(text)); }

void Material::SetKeywordSet(const ShaderKeywordSet& set)
{
    // An equal set leaves the string and the state keys untouched.
    if (set == m_KeywordSet)
        return;
    m_KeywordSet = set;
    KeywordsChanged();
}

std::vector<std::string> Material::GetKeywordNames() const
{
    std::vector<std::string> names;
    ShaderKeywordSetToNames(m_KeywordSet, names);
    return names;
}

// ---- Drawing ----

const ShaderChannelAssignment* Material::ApplyPass(Shader& shader, Tessary::Pass* pass, int passIndex,
                                                   Tessary::GlobalProperties& globals)
{
    // A null pass is reported by material, pass index and shader, and gives a null result. SetPass
    // and its siblings therefore pass on what their look-up returned without checking it.
    VEXIL_FAIL_IF_OBJECT_V(pass == nullptr, GetInstanceID(), nullptr,
                           ("Material \"" + std::string(GetName()) + "\" has no pass " + std::to_string(passIndex) +
                            " in shader \"" + shader.GetName() + "\"")
                               .c_str());
    Tessary::PropertySheet* sheet = EnsureSheet();
    // The words are read from the globals after the caller's KeywordStateMerge has added the
    // material's own. The merge must still be in scope at this point, or the pass would see the
    // global keywords only.
    ShaderKeywordSet keywords;
    keywords.words[0] = globals.globalKeywords[0];
    keywords.words[1] = globals.globalKeywords[1];
    return pass->Apply(int32_t(m_StateKey), keywords, sheet, &globals, &shader);
}

// Brings the material up to date and applies one pass. A negative sub-shader index selects the
// active one, and null is returned when there is no shader or no such pass.
const ShaderChannelAssignment* Material::SetPass(int passIndex, Tessary::GlobalProperties& globals, int subShaderIndex)
{
    // The scope puts the globals' keyword words back on every way out, an exception included.
    KeywordStateMerge merge(globals, m_KeywordSet);
    Shader* shader = GetShaderOrError();
    // The order matters: the state keys are computed from the sheet, so it must exist first. A
    // rebuild also refreshes the keys and clears the dirty flag, so the next check then does no
    // second refresh.
    if (m_PropertySheet == nullptr)
        RebuildPropertySheet();
    if (m_StateDirty)
        RefreshStateKeys();
    // ReleaseCachedPrograms clears m_Changed, so several property changes between two draws cost a
    // single release.
    if (m_Changed)
        ReleaseCachedPrograms();
    if (IsGfxDevice())
        GetGfxDevice().IncrementStatCounter();
    if (shader == nullptr)
        return nullptr;
    return ApplyPass(*shader, FindPass(*shader, subShaderIndex, passIndex), passIndex, globals);
}

const ShaderChannelAssignment* Material::SetPassWithShader(int passIndex, Shader* shader,
                                                           Tessary::GlobalProperties& globals, int subShaderIndex)
{
    // A null shader or the material's own takes the normal path, with its sheet and cache upkeep.
    // Past this point the pass comes from another shader but reads this material's sheet, keywords
    // and state key.
    if (shader == nullptr || shader == GetShader())
        return SetPass(passIndex, globals, subShaderIndex);
    KeywordStateMerge merge(globals, m_KeywordSet);
    if (m_StateDirty)
        RefreshStateKeys();
    return ApplyPass(*shader, FindPass(*shader, subShaderIndex, passIndex), passIndex, globals);
}

const ShaderChannelAssignment* Material::SetShadowCasterPass(Shader* shader, Tessary::GlobalProperties& globals,
                                                             int subShaderIndex)
{
    // A null shader counts as the material's own and is replaced below by GetShaderOrError.
    const bool own = shader == nullptr || shader == GetShader();
    if (!own && IsGfxDevice())
        GetGfxDevice().IncrementStatCounter();
    KeywordStateMerge merge(globals, m_KeywordSet);
    if (own)
        shader = GetShaderOrError();
    if (shader == nullptr)
        return nullptr;
    int passIndex = 0;
    // The pass is looked up by its role, not by an index from the caller; passIndex serves only
    // the message ApplyPass gives if there is no such pass.
    Tessary::Pass* pass =
        shader->GetShadowCasterPass(subShaderIndex < 0 ? shader->ChosenSubShaderIndex() : subShaderIndex, passIndex);
    // The sheet is ensured before the refresh, because RefreshStateKeys without a sheet would
    // clear the dirty flag and leave the keys at 0.
    EnsureSheet();
    if (m_StateDirty)
        RefreshStateKeys();
    // The counter goes up once per call: at the top for a foreign shader, here for the material's
    // own.
    if (own && IsGfxDevice())
        GetGfxDevice().IncrementStatCounter();
    return ApplyPass(*shader, pass, passIndex, globals);
}

// ---- Hashing ----

uint32_t Material::ComputeHash() const
{
    // Little-endian bytes as they lie in memory on every platform we build for.
    uint32_t crc = Crc32Begin();
    // Values are fed in one field at a time, so padding bytes inside a struct never reach the
    // checksum. The order of the calls is part of the result.
    auto add = [&crc](const auto& value) { crc = Crc32Update(crc, &value, sizeof(value)); };
    add(m_Shader.GetInstanceID());
    add(m_KeywordSet.words[0]);
    add(m_KeywordSet.words[1]);
    for (const auto& [name, env] : m_SavedProperties.m_TexEnvs) {
        add(name.index);
        add(env.m_Scale.x);
        add(env.m_Scale.y);
        add(env.m_Offset.x);
        add(env.m_Offset.y);
        add(env.m_Texture.GetInstanceID());
    }
    for (const auto& [name, value] : m_SavedProperties.m_Floats) {
        add(name.index);
        add(value);
    }
    for (const auto& [name, color] : m_SavedProperties.m_Colors) {
        add(name.index);
        add(color.r);
        add(color.g);
        add(color.b);
        add(color.a);
    }
    return Crc32End(crc);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Material, 21, false)
VEXIL_INSTANTIATE_TRANSFERS(Material)

}  // namespace Vexil

namespace {

SInt32 s_DefaultMaterial = 0;
// Kept by ID as well: a test or a level clean-up that destroys every object must not leave a dangling pointer.
SInt32 s_SharedDefaultMaterial = 0;
MaterialBroadcastCounts s_BroadcastCounts;

// Gathers the materials into a list before calling the function, so the function does not run in
// the middle of the search. The cast relies on the search being limited to the material class.
template <class Function>
void ForEachLoadedMaterial(Function function)
{
    std::vector<Object*> materials;
    FindObjectsOfType(Vexil::Material::GetClassIDStatic(), &materials, false);
    for (Object* object : materials)
        function(*static_cast<Vexil::Material*>(object));
}

}  // namespace

// Creates the default material on first use and again whenever the remembered ID no longer leads
// to a material. Its shader is the one named Standard, or the error shader if that is not to be
// had.
Vexil::Material* GetDefaultMaterial()
{
    if (auto* material =
            static_cast<Vexil::Material*>(PPtrToObjectOfClass(s_DefaultMaterial, Vexil::Material::GetClassIDStatic())))
        return material;
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper != nullptr ? mapper->ShaderByName("Standard") : nullptr;
    if (shader == nullptr)
        shader = GetErrorShader();
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
    // A failed creation stores 0, so the next call tries again.
    s_DefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Differs from GetDefaultMaterial in that no shader is assigned; drawing with it goes through the
// GetShaderOrError fallback.
Vexil::Material* GetSharedDefaultMaterial()
{
    if (auto* material = static_cast<Vexil::Material*>(
            PPtrToObjectOfClass(s_SharedDefaultMaterial, Vexil::Material::GetClassIDStatic())))
        return material;
    Vexil::Material* material = Vexil::Material::Create(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(Object::kHideAndDontSave);
    s_SharedDefaultMaterial = material->GetInstanceID();
    return material;
}

const MaterialBroadcastCounts& GetMaterialBroadcastCounts() { return s_BroadcastCounts; }

void ReleaseAllMaterialCaches()
{
    // Counted before the list is checked, so a broadcast shows up in the counts even when there is
    // no list.
    ++s_BroadcastCounts.cacheReleases;
    if (Vexil::s_CacheList == nullptr)
        return;
    // Each round takes the first node and unlinks it. Removing it is what ends the loop, as
    // releasing the programs leaves the node in the list.
    while (!Vexil::s_CacheList->IsListEmpty()) {
        ListNode<Vexil::Material>* node = Vexil::s_CacheList->next;
        node->owner->ReleaseCachedPrograms();
        node->RemoveFromList();
    }
}

// Sheets are only dropped here. Each material builds a new one when it is next read, set or drawn,
// so the broadcast itself stays cheap.
void InvalidateAllMaterialProperties()
{
    ForEachLoadedMaterial([](Vexil::Material& material) { material.InvalidateProperties(); });
}

// Sets a flag on each loaded material and leaves the work to its next pass set-up, so materials
// that are never drawn are not refreshed for drawing.
void MarkAllMaterialsStateDirty()
{
    ++s_BroadcastCounts.stateDirtyMarks;
    ForEachLoadedMaterial([](Vexil::Material& material) { material.SetStateDirty(); });
}
