/*
 * Answers which lighting shaders and shader lists the project uses, and keeps a render path's
 * lighting material matched to its shader. The settings object is filled through Transfer and then
 * found through its manager context slot. The materials live apart from it, in one process-wide
 * set of references that the class's clean-up callback empties.
 */
#include "Runtime/Rendering/GraphicsSettings.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/SubShader.h"

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

GraphicsSettings::~GraphicsSettings()
{
    // Swapping with an empty temporary frees the storage at the end of the statement, where
    // clear() would keep the capacity.
    std::vector<PPtr<Shader>>().swap(m_AlwaysIncludedShaders);
    std::vector<PPtr<ShaderVariantCollectionAssetName>>().swap(m_PreloadedShaders);
}

void GraphicsSettings::AwakeFromLoad(int awakeMode) { Super::AwakeFromLoad(awakeMode); }

void GraphicsSettings::ResetFromContext()
{
    Super::ResetFromContext();
    // The same value as the member initialiser, so a reset object and a new one agree on the
    // modes.
    m_Deferred.mode = 1;
    m_LegacyDeferred.mode = 1;
}

void GraphicsSettings::PreloadShaders()
{
    // No collection asset resolves until its class exists: every entry is skipped.
    for (const PPtr<ShaderVariantCollectionAssetName>& entry : m_PreloadedShaders)
        (void)PPtrToObjectOfClass(entry.GetInstanceID(), ShaderVariantCollectionAssetName::GetClassIDStatic());
}

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The names and the order of the fields below are the stored layout, so changing either one
    // changes the type tree that goes with this version.
    transfer.DeclareVersion(kVersion);
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    transfer.Transfer(m_PreloadedShaders, "m_PreloadedShaders");
}

VEXIL_IMPLEMENT_OBJECT_CLASS(GraphicsSettings, 30, false)

GraphicsSettings& GetGraphicsSettings()
{
    return GetLoadedManagerInSlot<GraphicsSettings>(ManagerContext::kGraphicsSettings);
}

GraphicsSettings* GetGraphicsSettingsPtr()
{
    return GetManagerInSlot<GraphicsSettings>(ManagerContext::kGraphicsSettings);
}

void SetupCustomRenderPathMaterial(PPtr<Shader> shaderReference, PPtr<Vexil::Material>& slot, int minimumPasses)
{
    // The conversion looks the object up and gives null when the reference does not resolve.
    Shader* shader = shaderReference;
    if (shader == nullptr)
        return;
    const Tessary::ParsedShader* parsed = shader->GetParsedForm();
    // The order of the tests matters: the active index is used after the list is known not to be
    // empty. With a minimum of 3, an active subshader of 2 passes fails here and leaves the slot
    // alone.
    const bool enough = parsed != nullptr && !parsed->subShaders.empty() &&
                        parsed->subShaders[size_t(parsed->activeSubShader)]->passCount >= minimumPasses;
    VEXIL_FAIL_IF_OBJECT(
        !enough, shader->GetInstanceID(),
        FormatString("This custom render path shader needs to have at least %i passes.", minimumPasses).c_str());
    // A slot whose material no longer resolves reads as null too, and gets a new material.
    Vexil::Material* material = slot;
    if (material == nullptr)
        slot = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
    else if (material->GetShader() != shader)
        material->AssignShader(shader);
}

RenderPathMaterials& GetRenderPathMaterials()
{
    // Built on the first call. Clean-up assigns a fresh value instead of destroying it, so
    // references handed out earlier stay valid.
    static RenderPathMaterials s_Materials;
    return s_Materials;
}

void RegisterGraphicsSettingsClassLifecycle()
{
    SetClassLifecycleCallbacks(GraphicsSettings::GetClassIDStatic(), &GraphicsSettings::RegisterClass, nullptr, nullptr,
                               [] { GetRenderPathMaterials() = RenderPathMaterials(); });
}
