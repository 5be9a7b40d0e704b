#pragma once
// GraphicsSettings: the project-wide manager (class 30, context slot 6) naming the lighting shaders of the light
// pre-pass and deferred shading paths, the shaders every build keeps, and the shader variant collections to
// prepare at start-up. Loaded with the global managers, alive for the whole run. Main thread.
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/ShaderAssets/Material.h"

#include <vector>

class Shader;

// The asset that holds a shader variant collection (class 200) is not part of this system yet: references to
// it are kept and remapped with the settings but never resolve.
struct ShaderVariantCollectionAssetName {
    static const char* GetClassStringStatic() { return "ShaderVariantCollection"; }
    static int GetClassIDStatic() { return 200; }
};

// The shader one render path lights with. Serialized as "m_Mode" then "m_Shader".
struct BuiltinShaderSettings {
    PPtr<Shader> shader;
    SInt32 mode = 1;  // read and written, nothing depends on it

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(mode, "m_Mode");
        transfer.Transfer(shader, "m_Shader");
    }
};

class GraphicsSettings : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager)
public:
    static constexpr int kVersion = 3;

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);
    ~GraphicsSettings() override;

    void AwakeFromLoad(int awakeMode) override;
    // Both modes back to 1; the shaders and the lists stay.
    void ResetFromContext() override;

    // Prepares every preloaded collection that resolves, in list order; the others are skipped.
    void PreloadShaders();

    // "m_Deferred", "m_LegacyDeferred", "m_AlwaysIncludedShaders", "m_PreloadedShaders".
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    BuiltinShaderSettings m_Deferred;        // deferred shading
    BuiltinShaderSettings m_LegacyDeferred;  // light pre-pass
    std::vector<PPtr<Shader>> m_AlwaysIncludedShaders;
    std::vector<PPtr<ShaderVariantCollectionAssetName>> m_PreloadedShaders;
};

// The manager; it must exist.
GraphicsSettings& GetGraphicsSettings();
// The manager, or null before the global managers exist.
GraphicsSettings* GetGraphicsSettingsPtr();

// Keeps a render path's lighting material in `slot` in step with its shader: nothing when the reference does
// not resolve; an error naming minimumPasses when the shader has no subshader or its active one has fewer
// passes (the slot unchanged); otherwise a hidden, unsaved material of the shader made for an empty slot, or
// the slot's material switched to this shader.
void SetupCustomRenderPathMaterial(PPtr<Shader> shaderReference, PPtr<Vexil::Material>& slot, int minimumPasses);

// The materials the render paths keep for the process: the two lighting materials made from the settings'
// shaders and the depth-normals combine material. Forgotten when the class cleans up (the object system that
// held them goes), so that a later object never stands in for one.
struct RenderPathMaterials {
    PPtr<Vexil::Material> prePassLighting;
    PPtr<Vexil::Material> deferredLighting;
    PPtr<Vexil::Material> combineDepthNormals;
};
RenderPathMaterials& GetRenderPathMaterials();

void RegisterGraphicsSettingsClassLifecycle();
