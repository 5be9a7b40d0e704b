/*
 * Turns a terrain asset's texture layers into materials for the near splat passes and the far base
 * map. Shaders are resolved first, because a material takes its shader only when it is created; a
 * refresh then creates missing materials, drops surplus ones and writes textures, tiling and
 * colours into the rest. Passes are refreshed before the base-map material, whose choice of
 * texture property depends on what the pass materials declare. Materials are held by instance ID
 * and looked up at each use, so a lookup that finds none is treated as an empty slot.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/TextureFormat.h"

#include <string>

namespace Vexil {

namespace {

constexpr UInt32 kSplatMaterialHideFlags = 61;

// Indexed by material type. The add-pass and base-map names are fallbacks, used when the
// first-pass shader declares no such dependency.
const SplatShaderNames kSplatShaderNames[3] = {
    {"Nature/Terrain/Standard", "Hidden/TerrainEngine/Splatmap/Standard-AddPass", "Diffuse"},
    {"Nature/Terrain/Diffuse", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", "Diffuse"},
    {"Nature/Terrain/Specular", "Hidden/TerrainEngine/Splatmap/Specular-AddPass",
     "Hidden/TerrainEngine/Splatmap/Specular-Base"},
};

// The property names, interned on first use.
struct SplatPropertyNames {
    FastPropertyName mainTex = FastPropertyName::FromString("_MainTex");
    FastPropertyName control = FastPropertyName::FromString("_Control");
    FastPropertyName specColor = FastPropertyName::FromString("_SpecColor");
    FastPropertyName shininess = FastPropertyName::FromString("_Shininess");
    FastPropertyName specularTex = FastPropertyName::FromString("_SpecularTex");
    FastPropertyName metallicTex = FastPropertyName::FromString("_MetallicTex");
    FastPropertyName splat[4], normal[4], specular[4], metallic[4], smoothness[4];
    SplatPropertyNames()
    {
        // Slot 2, for example, gets _Splat2, _Normal2, _Specular2, _Metallic2 and _Smoothness2.
        for (int j = 0; j < 4; ++j) {
            const std::string index = std::to_string(j);
            splat[j] = FastPropertyName::FromString(("_Splat" + index).c_str());
            normal[j] = FastPropertyName::FromString(("_Normal" + index).c_str());
            specular[j] = FastPropertyName::FromString(("_Specular" + index).c_str());
            metallic[j] = FastPropertyName::FromString(("_Metallic" + index).c_str());
            smoothness[j] = FastPropertyName::FromString(("_Smoothness" + index).c_str());
        }
    }
};

const SplatPropertyNames& SplatProperties()
{
    // A function-local static delays the interning to the first call, so no names are interned
    // during static initialization.
    static const SplatPropertyNames names;
    return names;
}

const char kTerrainNormalMapKeyword[] = "_TERRAIN_NORMAL_MAP";

Shader* FindSplatShader(const char* name)
{
    ScriptMapper* mapper = ScriptMapper::Instance();
    return mapper != nullptr ? mapper->ShaderByName(name) : nullptr;
}

Material* SplatMaterial(SInt32 id) { return PPtr<Material>::FromInstanceID(id); }

// Clears the caller's ID as well, so the slot reads as empty and a second call does nothing.
void DestroySplatMaterial(SInt32& id)
{
    if (Material* material = SplatMaterial(id))
        DestroyObjectImmediate(material);
    id = 0;
}

void SetTextureIfPresent(Material& material, FastPropertyName name, Texture* texture)
{
    if (material.HasProperty(name))
        material.SetTexture(name, texture);
}

// Colour bytes are scaled to 0..1, so 127 becomes about 0.498. Shaders lacking either property are
// left alone.
void SetLegacySpecular(Material& material, ColorRGBA32 specular, float shininess)
{
    const SplatPropertyNames& p = SplatProperties();
    if (material.HasProperty(p.specColor))
        material.SetColor(p.specColor, ColorRGBAf(float(specular.r) / 255.0f, float(specular.g) / 255.0f,
                                                  float(specular.b) / 255.0f, float(specular.a) / 255.0f));
    if (material.HasProperty(p.shininess))
        material.SetFloat(p.shininess, shininess);
}

// Copies values and keywords but not the shader. The keyword set is replaced too, so the
// normal-map keyword has to be decided after this call.
void CopyTemplate(Material& material, const Material& source)
{
    material.CopySavedPropertiesFrom(source);
    material.SetKeywordSet(source.GetKeywordSet());
}

}  // namespace

// Returns a reference into the static table, which SetTemplate compares by address: types 1 and 3
// yield the same entry and so count as unchanged names.
const SplatShaderNames& GetSplatShaderNames(int materialType)
{
    return materialType >= 0 && materialType <= 2 ? kSplatShaderNames[materialType] : kSplatShaderNames[1];
}

SplatMaterials::SplatMaterials(TerrainData* data, Material* materialTemplate, const SplatShaderNames& names,
                               ColorRGBA32 legacySpecular, float legacyShininess)
    : m_TerrainData(data),
      m_Template(materialTemplate),
      m_Names(&names),
      m_LegacySpecular(legacySpecular),
      m_LegacyShininess(legacyShininess)
{
    // Must precede Refresh, which creates the materials from these shaders.
    FindShaders();
    Refresh();
}

SplatMaterials::~SplatMaterials() { DestroyMaterials(); }

void SplatMaterials::DestroyMaterials()
{
    for (SInt32& id : m_PassMaterials)
        DestroySplatMaterial(id);
    DestroySplatMaterial(m_BaseMapMaterial);
}

void SplatMaterials::SetTerrainData(TerrainData* data)
{
    if (PPtr<TerrainData>(data) == m_TerrainData)
        return;
    // The shaders do not depend on the asset, so existing materials are kept and only refilled;
    // Refresh adjusts the number of passes.
    m_TerrainData = data;
    Refresh();
}

void SplatMaterials::SetTemplate(Material* materialTemplate, const SplatShaderNames& names)
{
    // Names are compared by address and the pointer is kept, so they must outlive this object, as
    // the static table's entries do.
    if (PPtr<Material>(materialTemplate) == m_Template && &names == m_Names)
        return;
    m_Template = materialTemplate;
    m_Names = &names;
    // Existing materials would keep their old shaders, since the update methods assign one only on
    // creation.
    DestroyMaterials();
    // Forgets the last copy, so that Refresh copies the template into the newly made materials.
    m_TemplateHash = -1;
    FindShaders();
    Refresh();
}

Shader* SplatMaterials::GetFirstPassShader() const { return m_FirstPassShader; }
Shader* SplatMaterials::GetAddPassShader() const { return m_AddPassShader; }
Shader* SplatMaterials::GetBaseMapShader() const { return m_BaseMapShader; }

// Resolves each shader in steps: the template's shader or the named one for the first pass, then
// its declared dependencies for the other two, then the fallback names, and last plain Diffuse.
void SplatMaterials::FindShaders()
{
    Material* materialTemplate = m_Template;
    Shader* firstPass = nullptr;
    if (materialTemplate != nullptr)
        firstPass = materialTemplate->GetShaderOrError();
    else
        firstPass = FindSplatShader(m_Names->firstPass);
    Shader* addPass = nullptr;
    Shader* baseMap = nullptr;
    if (firstPass != nullptr) {
        addPass = firstPass->FindDependencyShader("AddPassShader");
        baseMap = firstPass->FindDependencyShader("BaseMapShader");
    }
    if (addPass == nullptr)
        addPass = FindSplatShader(m_Names->addPass);
    if (baseMap == nullptr)
        baseMap = FindSplatShader(m_Names->baseMap);
    bool replaced = false;
    // Looping over the locals' addresses lets the substitute be written back. A shader stays null
    // if Diffuse is not found either.
    for (Shader** shader : {&firstPass, &addPass, &baseMap}) {
        if (*shader == nullptr) {
            *shader = FindSplatShader("Diffuse");
            replaced = true;
        }
    }
    // Shared by all instances, so the error is logged once per run, even when Diffuse could stand
    // in.
    static bool s_Reported = false;
    if (replaced && !s_Reported) {
        s_Reported = true;
        VEXIL_ERROR(
            "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
            "in Graphics settings.");
    }
    m_FirstPassShader = firstPass;
    m_AddPassShader = addPass;
    m_BaseMapShader = baseMap;
}

void SplatMaterials::Refresh()
{
    Material* materialTemplate = m_Template;
    const SInt64 hash = materialTemplate != nullptr ? SInt64(materialTemplate->ComputeHash()) : 0;
    // Null when the template is unchanged, which preserves values set on the materials since the
    // last copy.
    Material* copyFrom = materialTemplate != nullptr && hash != m_TemplateHash ? materialTemplate : nullptr;
    // The passes come first: the base-map update and the two requirement flags below both query
    // the pass materials through AnyPassHas.
    UpdatePassMaterials(copyFrom, materialTemplate == nullptr);
    UpdateBaseMapMaterial(copyFrom, materialTemplate == nullptr);
    if (TerrainData* data = m_TerrainData) {
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.SetMaterialRequiresSmoothness(AnyPassHas("_Smoothness0"));
        splats.SetMaterialRequiresMetallic(AnyPassHas("_Metallic0"));
    }
    m_TemplateHash = hash;
}

bool SplatMaterials::AnyPassHas(const char* property) const
{
    const FastPropertyName name = FastPropertyName::FromString(property);
    for (SInt32 id : m_PassMaterials)
        if (Material* material = SplatMaterial(id); material != nullptr && material->HasProperty(name))
            return true;
    return false;
}

void SplatMaterials::UpdatePassMaterials(Material* copyFrom, bool noTemplate)
{
    const SplatPropertyNames& p = SplatProperties();
    TerrainData* data = m_TerrainData;
    const int alphaMaps = data != nullptr ? int(data->GetSplatDatabase().m_AlphaTextures.size()) : 0;
    // Counts blend maps, not layers, and keeps at least one pass: 0 maps give 1 pass, 2 give 2,
    // and 10 give 8.
    const int count = std::max(1, std::min(alphaMaps, kMaxPasses));
    for (int i = 0; i < kMaxPasses; ++i) {
        if (i >= count) {
            DestroySplatMaterial(m_PassMaterials[i]);
            continue;
        }
        Material* material = SplatMaterial(m_PassMaterials[i]);
        if (material == nullptr) {
            material =
                Material::CreateWithShader(i == 0 ? m_FirstPassShader : m_AddPassShader, kSplatMaterialHideFlags);
            if (material == nullptr)
                continue;
            // Done only on creation, because reading the queue back on a later refresh would add i
            // again. With a shader queue of 2000, passes 0, 1 and 2 get 2000, 2001 and 2002.
            material->SetCustomRenderQueue(material->GetRenderQueue() + i);
            m_PassMaterials[i] = material->GetInstanceID();
        }
        // Copied before the terrain's own values are written, so those win over the template's.
        if (copyFrom != nullptr)
            CopyTemplate(*material, *copyFrom);
        // Without an asset the pass remains, but its references to the former asset's textures are
        // cleared.
        if (data == nullptr) {
            for (FastPropertyName name : {p.mainTex, p.control})
                SetTextureIfPresent(*material, name, nullptr);
            for (int j = 0; j < 4; ++j) {
                SetTextureIfPresent(*material, p.splat[j], nullptr);
                SetTextureIfPresent(*material, p.normal[j], nullptr);
            }
        } else {
            SplatDatabase& splats = data->GetSplatDatabase();
            if (material->HasProperty(p.mainTex))
                material->SetTexture(p.mainTex, splats.GetBaseMap());
            // Only a shader tagged for exactly four splats gets layer properties; one with another
            // count or no tag receives just the base map.
            if (material->GetTag("SplatCount", false, "") == "4")
                UpdateSplatProperties(*material, *data, i);
        }
        // The legacy values apply only without a template, so a template's own specular settings
        // are not overwritten.
        if (noTemplate)
            SetLegacySpecular(*material, m_LegacySpecular, m_LegacyShininess);
    }
}

void SplatMaterials::UpdateSplatProperties(Material& material, TerrainData& data, int pass)
{
    const SplatPropertyNames& p = SplatProperties();
    SplatDatabase& splats = data.GetSplatDatabase();
    SetTextureIfPresent(material, p.control, splats.GetAlphaTexture(pass));
    bool normalMaps = false;
    // A unit size stands in for an empty heightmap, which keeps the offset division below from
    // dividing by a zero size.
    const Vector3f size = data.GetHeightmap().IsEmpty() ? Vector3f(1, 1, 1) : data.GetHeightmap().GetSize();
    for (int j = 0; j < 4; ++j) {
        // Pass 1, slot 2 is layer 6. With six layers, that slot and slot 3 take the branch that
        // clears them.
        const size_t s = size_t(pass) * 4 + size_t(j);
        if (s >= splats.m_Splats.size()) {
            SetTextureIfPresent(material, p.splat[j], nullptr);
            SetTextureIfPresent(material, p.normal[j], nullptr);
            if (material.HasProperty(p.specular[j]))
                material.SetColor(p.specular[j], ColorRGBAf(0, 0, 0, 0));
            if (material.HasProperty(p.metallic[j]))
                material.SetFloat(p.metallic[j], 0.0f);
            continue;
        }
        const SplatPrototype& splat = splats.m_Splats[s];
        Texture2D* texture = splat.texture;
        if (material.HasProperty(p.splat[j])) {
            // Repeats across the terrain: a width of 500 with tiles of 10 gives 50.
            const Vector2f scale(size.x / splat.tileSize.x, size.z / splat.tileSize.y);
            material.SetTexture(p.splat[j], texture);
            material.SetTextureScale(p.splat[j], scale);
            // The terrain size cancels out, leaving the offset as a fraction of a tile: 50 * 5 /
            // 500 = 0.5 for an offset of 5 on a tile of 10.
            material.SetTextureOffset(
                p.splat[j], Vector2f(scale.x * splat.tileOffset.x / size.x, scale.y * splat.tileOffset.y / size.z));
        }
        Texture2D* normalMap = splat.normalMap;
        SetTextureIfPresent(material, p.normal[j], normalMap);
        normalMaps = normalMaps || normalMap != nullptr;
        const Vector4f& sm = splat.specularMetallic;
        // The vector packs two things: xyz is the specular colour, and w is the metallic value
        // written below.
        if (material.HasProperty(p.specular[j]))
            material.SetColor(p.specular[j], ColorRGBAf(sm.x, sm.y, sm.z, 0));
        if (material.HasProperty(p.metallic[j]))
            material.SetFloat(p.metallic[j], sm.w);
        if (material.HasProperty(p.smoothness[j])) {
            // A texture with an alpha channel carries smoothness per texel, so the property
            // becomes 1 in place of the layer's single value.
            const bool fromTexture = texture != nullptr && TextureFormatHasAlpha(texture->GetTextureFormat());
            material.SetFloat(p.smoothness[j], fromTexture ? 1.0f : splat.smoothness);
        }
    }
    // Decided per pass, and switched off explicitly because a reused material or a copied template
    // may still have it on.
    if (normalMaps)
        material.EnableKeyword(kTerrainNormalMapKeyword);
    else
        material.DisableKeyword(kTerrainNormalMapKeyword);
}

void SplatMaterials::UpdateBaseMapMaterial(Material* copyFrom, bool noTemplate)
{
    const SplatPropertyNames& p = SplatProperties();
    TerrainData* data = m_TerrainData;
    Shader* shader = m_BaseMapShader;
    // Unlike the first pass, this material is not kept without an asset.
    if (shader == nullptr || data == nullptr) {
        DestroySplatMaterial(m_BaseMapMaterial);
        return;
    }
    Material* material = SplatMaterial(m_BaseMapMaterial);
    if (material == nullptr) {
        material = Material::CreateWithShader(shader, kSplatMaterialHideFlags);
        if (material == nullptr)
            return;
        m_BaseMapMaterial = material->GetInstanceID();
    }
    // The same generated map goes to the metallic or the specular property, depending on the pass
    // shaders.
    const FastPropertyName specularProperty = AnyPassHas("_Metallic0") ? p.metallicTex : p.specularTex;
    if (copyFrom != nullptr) {
        CopyTemplate(*material, *copyFrom);
        // The template's saved textures are those of its own shader: the two maps get entries of their own.
        VexilPropertySheet::TexEnvMap& textures = material->GetSavedProperties().m_TexEnvs;
        // Adds an entry only where the name is missing, leaving one copied from the template
        // intact.
        for (FastPropertyName name : {p.mainTex, specularProperty})
            textures.try_emplace(name);
    }
    SplatDatabase& splats = data->GetSplatDatabase();
    material->SetTexture(p.mainTex, splats.GetBaseMap());
    material->SetTexture(specularProperty, splats.GetSpecularMetallicBaseMap());
    if (noTemplate)
        SetLegacySpecular(*material, m_LegacySpecular, m_LegacyShininess);
}

// The caller's array needs room for kMaxPasses pointers. Stopping at the first gap keeps the
// result an unbroken run from pass 0; entries past the count are not written.
int SplatMaterials::GetPassMaterials(Material** out) const
{
    int count = 0;
    for (SInt32 id : m_PassMaterials) {
        Material* material = SplatMaterial(id);
        if (material == nullptr)
            break;
        out[count++] = material;
    }
    return count;
}

Material* SplatMaterials::GetBaseMapMaterial() const { return SplatMaterial(m_BaseMapMaterial); }

}  // namespace Vexil
