// libFuzzer entry: each input is opened as a serialized file from memory; every Light, RenderSettings and
// LightmapSettings it stores is read from it (through the checked read with type trees, else the native or, for the other byte
// order, the swapped read), then runs its after-load steps: the consistency check, the wake-up (fog, ambient,
// the light's derived values) and, for a light, its texture matrix and device record; for lightmap settings the
// texture caches and every look-up of the realtime GI mapping over every record, system, atlas and terrain (a
// read mapping holds no index outside its arrays). Nothing may crash, and after the check no light or settings
// value the render loops read may be a NaN or infinite. The last byte of
// the input picks the active colour space (the upgrades of older data convert in linear space).
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/TestSupport/FuzzProcess.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/TypeConverter.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr size_t kLightingFuzzMaximumObjects = 256;
bool s_LightingFuzzLinear = false;

int LightingFuzzColorSpace() { return s_LightingFuzzLinear ? int(kLinearColorSpace) : int(kGammaColorSpace); }

void LightingFuzzInitializeOnce()
{
    if (!StartFuzzProcessOnce())
        return;
    RunRegisteredInitFunctions();
    RegisterObjectModelClassLifecycles();
    RegisterTextureObjectClassLifecycles();
    RegisterLightingClassLifecycles();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    RegisterBasicTypeConverters();
    Tessary::CreateGlobalProperties();
    SetActiveColorSpaceHook(&LightingFuzzColorSpace);
}

bool Finite(float value) { return std::isfinite(value); }

bool FiniteColor(const ColorRGBAf& c) { return Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a); }

void CheckLight(Light& light)
{
    light.CheckConsistency();
    light.AwakeFromLoad(kDidLoadFromDisk);
    const ShadowSettings& shadows = light.GetShadows();
    if (!FiniteColor(light.GetColor()) || !Finite(light.GetIntensity()) || !Finite(light.GetRange()) ||
        !Finite(light.GetSpotAngle()) || !Finite(light.GetCookieSize()) || !Finite(light.GetBounceIntensity()) ||
        !Finite(shadows.m_Strength) || !Finite(shadows.m_Bias) || !Finite(shadows.m_NormalBias) ||
        !Finite(light.GetCotanHalfSpotAngle()) || !Finite(light.GetInvCosHalfSpotAngle()))
        __builtin_trap();
    // Finite settings may still overflow in a product; what matters is that nothing faults.
    Matrix4x4f matrix;
    light.GetLightTextureMatrix(light.GetWorldToLightMatrix(), matrix);
    GfxVertexLight record;
    light.FillDeviceLight(record);
    (void)light.HasValidShape();
}

void CheckRenderSettings(RenderSettings& settings)
{
    settings.CheckConsistency();
    settings.AwakeFromLoad(kDidLoadFromDisk);
    if (!Finite(settings.GetFogDensity()) || !Finite(settings.GetLinearFogStart()) ||
        !Finite(settings.GetLinearFogEnd()) || !Finite(settings.GetAmbientIntensity()) ||
        !FiniteColor(settings.GetFogColor()) || !FiniteColor(settings.GetAmbientSkyColorSetting()) ||
        !FiniteColor(settings.GetAmbientEquatorColor()) || !FiniteColor(settings.GetAmbientGroundColor()) ||
        !Finite(settings.GetHaloStrength()) || !Finite(settings.GetReflectionIntensity()))
        __builtin_trap();
    (void)settings.CalcFogFactor(10.0f);
}

void CheckLightmapSettings(LightmapSettings& settings)
{
    settings.CheckConsistency();
    settings.AwakeFromLoad(kDidLoadFromDisk);
    const GIKitSceneMapping& mapping = settings.GetGIKitSceneMapping();
    if (!mapping.IndicesInRange())
        __builtin_trap();
    for (int i = -1; i <= int(settings.GetLightmaps().size()); ++i) {
        (void)settings.GetLightmapTextures(i);
        (void)settings.HasLightmapTexture(i);
    }
    (void)settings.GetFirstLightmap();
    for (const GIKitRendererInformation& record : mapping.m_Renderers) {
        const SInt32 id = record.renderer.GetInstanceID();
        const Hash128 input = mapping.GetInputSystemHashOfRenderer(id);
        (void)mapping.GetInstanceHashOfRenderer(id);
        (void)mapping.FindSystemAtlas(input);
        int32_t first = 0, columns = 0, rows = 0;
        if (mapping.FindTerrainChunks(id, first, &columns, &rows)) {
            Vector4f scaleOffset;
            (void)mapping.GetTerrainChunkScaleOffset(id, input, scaleOffset);
        }
        (void)mapping.GetTerrainChunkCounts(input, columns, rows);
    }
    for (int32_t system = -1; system <= int32_t(mapping.m_Systems.size()); ++system) {
        const GIKitRendererInformation* records = mapping.GetSystemRenderers(system);
        const uint32_t count = mapping.GetSystemRendererCount(system);
        for (uint32_t k = 0; k < count; ++k)
            (void)records[k].instanceHash;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LightingFuzzInitializeOnce();
    const std::vector<UInt8> bytes(data, data + size);
    s_LightingFuzzLinear = size > 0 && (data[size - 1] & 1) != 0;

    SerializedObjectFile* file = new SerializedObjectFile();
    if (!file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)), ResourceImageGroup(), 0,
                              0, -1)) {
        if (file->GetRefusalReason().empty())
            __builtin_trap();  // every refusal says why
        file->Release();
        return 0;
    }
    std::vector<Object*> made;
    for (const SerializedObjectEntry& entry : file->GetObjects()) {
        if (made.size() >= kLightingFuzzMaximumObjects)
            break;
        if (entry.classID != Light::GetClassIDStatic() && entry.classID != RenderSettings::GetClassIDStatic() &&
            entry.classID != LightmapSettings::GetClassIDStatic())
            continue;
        Object* object = CreateObjectFromClassID(entry.classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            continue;
        object->Reset();
        file->LoadObjectData(entry.pathID, kSerializedLoadOnMainThread, true, *object);
        if (entry.classID == Light::GetClassIDStatic())
            CheckLight(*static_cast<Light*>(object));
        else if (entry.classID == LightmapSettings::GetClassIDStatic())
            CheckLightmapSettings(*static_cast<LightmapSettings*>(object));
        else
            CheckRenderSettings(*static_cast<RenderSettings*>(object));
        made.push_back(object);
    }
    for (Object* object : made)
        DeleteObject(object);
    file->Release();
    return 0;
}
