/*
 * Starts the engine parts the lighting benchmarks share, once per process, and hands out the same
 * instance from then on. The first call to GetLightingBenchmarkEngine opens the graphics frame,
 * registers the object classes, installs the hooks and pools, and then puts a script mapper,
 * quality settings and render settings in their manager slots. The order matters: the device comes
 * first, and the classes are registered before any object is created by class ID. Callers must
 * check ok before they use the engine.
 */
#include "Benchmarks/Lighting/LightingBenchmarkEngine.h"

#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

namespace {

template <class T>
T* MakeLightingEngineObject()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

LightingBenchmarkEngine StartLightingBenchmarkEngine()
{
    LightingBenchmarkEngine engine;
    // Without a device nothing further is started; ok is set only as the last step.
    if (!StartGLESBenchmarkFrame(kLightingBenchmarkSize, engine.backBuffer))
        return engine;
    InitializeDefaultResourceRegistry();
    StartObjectSystemForBenchmarks(&RegisterLightingBenchmarkEngineClasses);
    InstallShaderAssetHooks();
    InstallTextureObjectHooks();
    InstallIntermediateRendererMeshHooks();
    InstallLightingHooks();
    CreateIntermediateRendererPools();
    CreateTemporaryRenderTexturePool();
    InitializeBuiltinTextures();
    GetCameraManager().SetWindowRect(Rectf(0, 0, kLightingBenchmarkSize, kLightingBenchmarkSize));
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, MakeLightingEngineObject<ScriptMapper>());
    auto* quality = MakeLightingEngineObject<QualitySettings>();
    // The list needs one entry before index 0 can be written.
    quality->GetQualitySettings().resize(1);
    quality->GetQualitySettings()[0].pixelLightCount = 1;
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, quality);
    // The same object the manager slot holds, so a change made through the engine reaches the
    // quality settings in use.
    engine.quality = quality;
    auto* settings = MakeLightingEngineObject<RenderSettings>();
    settings->Reset();
    settings->SetAmbientMode(kAmbientFlat);
    const ColorRGBAf ambient(0.2f, 0.2f, 0.2f, 1);
    // All three ambient colours are equal, so the ambient light has no direction. Mode and colours
    // are set before the probe is updated.
    settings->SetAmbientColors(ambient, ambient, ambient);
    settings->UpdateAmbientProbe();
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, settings);
    engine.ok = true;
    return engine;
}

}  // namespace

void RegisterLightingBenchmarkEngineClasses()
{
    RegisterBehaviourClassLifecycle();
    RegisterTextureObjectClassLifecycles();
    RegisterShaderAssetClassLifecycles();
    RegisterMeshClassLifecycles();
    RegisterRenderingClassLifecycles();
    RegisterLightingClassLifecycles();
}

LightingBenchmarkEngine& GetLightingBenchmarkEngine()
{
    // The static is initialised on the first call only, so a failed start is not tried again and
    // later callers see the same result.
    static LightingBenchmarkEngine engine = StartLightingBenchmarkEngine();
    return engine;
}
