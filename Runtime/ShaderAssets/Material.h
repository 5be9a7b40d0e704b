#pragma once
// Material: the asset that pairs a shader with the values of its properties. It keeps them twice: the saved
// properties, which are serialized and which scripts edit, and a built property sheet (the shader's defaults
// overwritten with the saved values) that pass application reads. It also holds its shader keywords, an
// optional render queue of its own and two keys that pick the passes' render state objects. Main thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/ShaderAssets/VexilPropertySheet.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>
#include <string>
#include <vector>

class Shader;
class Texture;
struct ShaderChannelAssignment;
namespace Tessary {
class Pass;
class Program;
class PropertySheet;
struct GlobalProperties;
}  // namespace Tessary

namespace Vexil {

class Material : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(Material, NamedObject)
public:
    static constexpr UInt32 kDefaultLightmapFlags = 5;

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    // Class initialisation and clean-up: the head of the material cache list.
    static void InitializeClass();
    static void CleanupClass();

    // ---- Creation ----
    // A registered material, reset and awake. Both steps build the sheet with the error shader while no shader
    // is set, so a new material already holds the error shader's declared properties.
    static Material* Create(int awakeMode, MemoryLabel label);
    // Named after the shader; a null shader creates a material of the error shader.
    static Material* CreateWithShader(Shader* shader, UInt32 hideFlags);
    // The source's name, shader and saved properties (those this one holds from its creation keep their values);
    // keywords, queue and lightmap flags are not copied.
    static Material* CreateWithMaterial(const Material& source, UInt32 hideFlags);
    // The renderer's own instance of a material (null: the default material): the material itself when the
    // renderer (null: none) owns it, else a clone named "<name> (Instance)" that the renderer owns.
    static Material* GetInstantiated(Material* material, Object* renderer, bool quiet);

    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;
    size_t GetRuntimeMemorySize() const override;

    // ---- Shader and queue ----
    // A null shader only clears the reference: the sheet stays.
    void AssignShader(Shader* shader);
    Shader* GetShader() const;
    // The shader, or the error shader when the reference does not resolve.
    Shader* GetShaderOrError() const;
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    // The custom queue when it is 0 or more, else the shader's.
    int GetRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetPassCount() const;
    std::string GetTag(const std::string& tag, bool activeSubShaderOnly, const std::string& defaultValue) const;

    // ---- Properties ----
    // Setters update a saved value only when the name is saved already (they never add one); the sheet always
    // takes the value. Gamma properties are converted to linear in linear colour space, and back on reading.
    void SetFloat(FastPropertyName name, float value);
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    // Component 0-3; the value is converted whatever the component, alpha included.
    void SetColorComponent(FastPropertyName name, int component, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureOffset(FastPropertyName name, const Vector2f& offset);
    void SetTextureScale(FastPropertyName name, const Vector2f& scale);
    // 0, 1: the scale; 2, 3: the offset.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    void SetBuffer(FastPropertyName name, uint64_t bufferHandle);
    float GetFloat(FastPropertyName name);
    ColorRGBAf GetColor(FastPropertyName name);
    Texture* GetTexture(FastPropertyName name);
    Vector2f GetTextureOffset(FastPropertyName name);
    Vector2f GetTextureScale(FastPropertyName name);
    bool HasProperty(FastPropertyName name);

    // ---- Keywords ----
    void EnableKeyword(const std::string& name);
    void DisableKeyword(const std::string& name);
    void SetKeywordsFromString(const std::string& text);
    void SetKeywordSet(const ShaderKeywordSet& set);
    std::vector<std::string> GetKeywordNames() const;
    const ShaderKeywordSet& GetKeywordSet() const { return m_KeywordSet; }
    // The names, sorted, separated by single spaces.
    const std::string& GetShaderKeywords() const { return m_ShaderKeywords; }

    // ---- Drawing ----
    // Applies a pass of the material's shader (or the error shader) with the material's keywords merged into
    // the globals' for the call; the globals' keyword words are as before afterwards, also when the application
    // throws. The channels the draw uses, null when the pass draws nothing. subShaderIndex -1: the active one.
    const ShaderChannelAssignment* SetPass(int passIndex, Tessary::GlobalProperties& globals, int subShaderIndex = -1);
    // The same with another shader's pass: no pass is counted and the program cache stays.
    const ShaderChannelAssignment* SetPassWithShader(int passIndex, Shader* shader, Tessary::GlobalProperties& globals,
                                                     int subShaderIndex = -1);
    // The shadow-caster pass of the shader (which must have one).
    const ShaderChannelAssignment* SetShadowCasterPass(Shader* shader, Tessary::GlobalProperties& globals,
                                                       int subShaderIndex = -1);

    // ---- Sheet, keys and caches ----
    // The sheet from the shader's defaults and the saved values; none while the shader has no parsed form.
    void RebuildPropertySheet();
    void RefreshStateKeys();
    // Drops the sheet; the next use builds it again.
    void InvalidateProperties();
    void ReleaseCachedPrograms();
    // Marks the keys for recomputing before the next pass (after shaders were parsed again).
    void SetStateDirty() { m_StateDirty = true; }
    // Takes over another material's saved values and sheet; the material's shader.
    Shader* CopySavedPropertiesFrom(const Material& other);
    // CRC-32 of the shader, keywords and saved values, for comparing materials.
    uint32_t ComputeHash() const;

    const Tessary::PropertySheet* GetPropertySheet() const { return m_PropertySheet; }
    const VexilPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    VexilPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    uint32_t GetStateKey() const { return m_StateKey; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    bool IsStateDirty() const { return m_StateDirty; }
    bool HasChanged() const { return m_Changed; }
    UInt32 GetLightmapFlags() const { return m_LightmapFlags; }
    void SetLightmapFlags(UInt32 flags) { m_LightmapFlags = flags; }
    SInt32 GetOwner() const { return m_Owner; }

    // "m_Shader", "m_ShaderKeywords", "m_LightmapFlags", "m_CustomRenderQueue", "m_SavedProperties".
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Program references kept for one pass (the cache is filled by nothing yet; its release points stand).
    struct PassProgramCache {
        std::vector<Tessary::Program*> programs;
        Tessary::Program* extra = nullptr;
    };

    // The sheet, built when missing; null while the shader has no parsed form.
    Tessary::PropertySheet* EnsureSheet();
    void ReleaseSheet();
    void NotePropertyChanged(FastPropertyName name);
    bool ConvertsColorSpace(FastPropertyName name) const;
    void KeywordsChanged();
    const ShaderChannelAssignment* ApplyPass(Shader& shader, Tessary::Pass* pass, int passIndex,
                                             Tessary::GlobalProperties& globals);

    PPtr<Shader> m_Shader;
    Tessary::PropertySheet* m_PropertySheet = nullptr;
    bool m_Changed = false;
    std::vector<PassProgramCache> m_PassProgramCache;
    ListNode<Material> m_CacheListNode;
    SInt32 m_CustomRenderQueue = -1;
    SInt32 m_Owner = 0;
    VexilPropertySheet m_SavedProperties;
    std::string m_ShaderKeywords;
    ShaderKeywordSet m_KeywordSet;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKey = 0;
    UInt32 m_LightmapFlags = kDefaultLightmapFlags;
    bool m_StateDirty = false;
};

}  // namespace Vexil

// The material renderers draw with when they have none: of the "Standard" shader (else the error shader),
// hidden and not saved; made again after it was destroyed.
Vexil::Material* GetDefaultMaterial();
// One hidden material without a shader, made on first call.
Vexil::Material* GetSharedDefaultMaterial();
// Every material in the cache list drops its program references and leaves the list.
void ReleaseAllMaterialCaches();
// Every loaded material drops its sheet (the player's clean-up, before the device goes).
void InvalidateAllMaterialProperties();
// Every loaded material recomputes its keys before its next pass (after all shaders were parsed again).
void MarkAllMaterialsStateDirty();
