#pragma once
// A terrain's splat materials: the shaders of its material type (or of its custom template) found by name or
// through the first-pass shader's dependencies, one pass material per alpha map (four splats each, up to eight
// passes, drawn in order by their render queues) and the base-map material of far patches, kept in step with
// the terrain asset's texture layers. Owned by the terrain while it is in the manager. Main thread.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/SerializationTypes.h"

class Shader;

namespace Vexil {

class Material;
class TerrainData;

// The three shader names of a material type.
struct SplatShaderNames {
    const char* firstPass;
    const char* addPass;
    const char* baseMap;
};

// The names of a terrain material type (0 standard, 1 legacy diffuse, 2 legacy specular); any other type (3, a
// custom template) falls back to the legacy diffuse names.
const SplatShaderNames& GetSplatShaderNames(int materialType);

class SplatMaterials {
public:
    static constexpr int kMaxPasses = 8;

    SplatMaterials(TerrainData* data, Material* materialTemplate, const SplatShaderNames& names,
                   ColorRGBA32 legacySpecular, float legacyShininess);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    void SetTerrainData(TerrainData* data);
    // The materials are made again for another template or names.
    void SetTemplate(Material* materialTemplate, const SplatShaderNames& names);
    // Every material's properties from the asset (and the template, when its hash changed since the last copy).
    void Refresh();

    // The pass materials in order, up to the first empty slot; their count.
    int GetPassMaterials(Material** out) const;
    Material* GetBaseMapMaterial() const;
    Shader* GetFirstPassShader() const;
    Shader* GetAddPassShader() const;
    Shader* GetBaseMapShader() const;

private:
    void FindShaders();
    void DestroyMaterials();
    void UpdatePassMaterials(Material* copyFrom, bool noTemplate);
    void UpdateBaseMapMaterial(Material* copyFrom, bool noTemplate);
    void UpdateSplatProperties(Material& material, TerrainData& data, int pass);
    bool AnyPassHas(const char* property) const;

    PPtr<TerrainData> m_TerrainData;
    PPtr<Material> m_Template;
    SInt64 m_TemplateHash = -1;
    const SplatShaderNames* m_Names;
    ColorRGBA32 m_LegacySpecular;
    float m_LegacyShininess;
    PPtr<Shader> m_BaseMapShader;
    PPtr<Shader> m_FirstPassShader;
    PPtr<Shader> m_AddPassShader;
    SInt32 m_PassMaterials[kMaxPasses] = {};
    SInt32 m_BaseMapMaterial = 0;
};

}  // namespace Vexil
