/*
 * Reduces the lights, ambient settings and skybox material that feed GI to 128-bit hashes, so that
 * a change shows up as a different hash. For lights, CollectGILights filters the registry, copies
 * each light into a record and stores the record's hash with its instance ID; CompareLightSets
 * then compares two such sets. For the environment, ComputeGIEnvironmentHash chooses what to hash
 * by ambient mode and uses HashGIMaterial for a skybox. All hashes are built with Chain, where the
 * order and grouping of the Add calls are part of the result.
 */
#include "Runtime/GI/GIChangeTracking.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/SpookyHash.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ShaderAssets/Material.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace GIChangeTrackingDetail {

// Part of every change hash: a change of what the hashes cover changes them all.
const uint32_t kChangeHashVersion = 0x47490001u;

// Running hash state: SpookyHash128 takes both words as seeds and overwrites them with the result,
// so each Add depends on all earlier ones. Swapping two Adds changes the final hash.
struct Chain {
    uint64_t first = 0;
    uint64_t second = 0;

    void Add(const void* bytes, size_t length) { SpookyHash128(bytes, length, &first, &second); }
    // Hashes the raw bytes of the value, so T must have no padding, and 0.0f and -0.0f count as
    // different.
    template <typename T>
    void AddValue(const T& value)
    {
        Add(&value, sizeof(value));
    }
    GIEnvironmentHash Result() const { return GIEnvironmentHash{first, second}; }
};

// Works in thousandths so that tiny float noise seldom changes a hash: 0.7071 and 0.70712 both
// become 707.
int32_t Quantise(float value) { return int32_t(value * 1000.0f + 0.5f); }

// Only the scaled product is hashed, so 0.5 at scale 2 equals 1.0 at scale 1.
void AddColor(Chain& chain, const ColorRGBAf& color, float scale)
{
    const float values[4] = {color.r * scale, color.g * scale, color.b * scale, color.a * scale};
    chain.Add(values, sizeof(values));
}

int32_t LinearFlag() { return GetActiveColorSpace() == kLinearColorSpace ? 1 : 0; }

GIEnvironmentHash SkyboxHash(const RenderSettings& settings)
{
    // Without a sun or its transform this direction stays as it is, which gives the same hash as a
    // sun that is not rotated.
    Vector3f direction(0.0f, 0.0f, -1.0f);
    if (Light* sun = settings.GetSun()) {
        if (Transform* transform = sun->GetGameObject().GetTransformPtr())
            direction = transform->TransformDirection(direction);
    }
    const int32_t quantised[3] = {Quantise(direction.x), Quantise(direction.y), Quantise(direction.z)};
    Chain directionHash;
    directionHash.Add(quantised, sizeof(quantised));
    const GIEnvironmentHash material = HashGIMaterial(settings.GetSkyboxMaterial());
    Chain result;
    // The material's hash seeds the chain, and the direction's hash is then mixed into it.
    result.first = material.first;
    result.second = material.second;
    const uint64_t bytes[2] = {directionHash.first, directionHash.second};
    result.Add(bytes, sizeof(bytes));
    return result.Result();
}

// Prefers the text, so the hash depends on the index only for a name that has none.
void AddName(Chain& chain, const FastPropertyName& name)
{
    const char* text = name.GetName();
    if (text)
        chain.Add(text, strlen(text));
    else
        chain.AddValue(name.index);
}

}  // namespace GIChangeTrackingDetail

GILightRecord MakeGILightRecord(Light& light)
{
    GILightRecord record;
    record.type = light.GetType();
    record.lightmapping = light.GetLightmapping();
    if (Transform* transform = light.GetGameObject().GetTransformPtr())
        record.localToWorld = transform->GetLocalToWorldMatrix();
    else
        record.localToWorld.SetIdentity();
    record.range = light.GetRange();
    record.spotAngle = light.GetSpotAngle();
    const ColorRGBAf& color = light.GetColor();
    record.color[0] = color.r;
    record.color[1] = color.g;
    record.color[2] = color.b;
    record.color[3] = color.a;
    record.intensity = light.GetIntensity();
    record.bounceIntensity = light.GetBounceIntensity();
    record.shadowType = light.GetShadows().m_Type;
    record.instanceID = light.GetInstanceID();
    return record;
}

// The lightmapping mode and instance ID are not hashed. Two lights with equal settings therefore
// share a hash and are told apart by the ID in their GILightEntry, and a mode change affects a
// collected set only through the mask.
Hash128 HashGILight(const GILightRecord& light)
{
    using GIChangeTrackingDetail::Chain;
    Matrix4x4f matrix = light.localToWorld;
    if (light.type == kLightTypeDirectional) {
        // Elements 12 to 14 are the translation. A directional light shines the same from
        // anywhere, so moving it must not change its hash.
        matrix[12] = 0.0f;
        matrix[13] = 0.0f;
        matrix[14] = 0.0f;
        matrix[15] = 1.0f;
    }
    int32_t quantised[16];
    for (int i = 0; i < 16; ++i)
        quantised[i] = GIChangeTrackingDetail::Quantise(matrix[i]);
    Chain matrixHash;
    matrixHash.Add(quantised, sizeof(quantised));

    Chain chain;
    chain.AddValue(light.type);
    const uint64_t matrixBytes[2] = {matrixHash.first, matrixHash.second};
    chain.Add(matrixBytes, sizeof(matrixBytes));
    chain.AddValue(light.range);
    chain.AddValue(light.spotAngle);
    chain.Add(light.color, sizeof(light.color));
    chain.AddValue(light.intensity);
    chain.AddValue(light.bounceIntensity);
    chain.AddValue(light.shadowType);
    // These constant bytes carry no light data but are part of the hash; dropping them or merging
    // the three calls would change every light's hash.
    const uint8_t zeros[16] = {};
    chain.Add(zeros, 4);
    chain.Add(zeros, 4);
    chain.Add(zeros, 8);
    chain.AddValue(GIChangeTrackingDetail::kChangeHashVersion);

    Hash128 hash;
    memcpy(hash.bytes, &chain.first, 8);
    memcpy(hash.bytes + 8, &chain.second, 8);
    return hash;
}

// Passes when every bit of the mode is in the mask. With mask 2, mode 2 passes and mode 1 does
// not; mode 0 passes any mask. Area lights count as mode 2 whatever their setting.
bool GILightMatchesMask(int32_t type, int32_t lightmapping, int32_t mask)
{
    const int32_t mode = type == kLightTypeArea ? 2 : lightmapping;
    return (mode & ~mask) == 0;
}

// Appends to the set without clearing it, and leaves it as it was when there is no registry.
void CollectGILights(int32_t mask, GILightSet& lights)
{
    LightRegistry* registry = GetLightRegistryPtr();
    if (!registry)
        return;
    for (Light* light = registry->First(); light != nullptr; light = registry->Next(*light)) {
        if (light->IsPersistent() || !light->GetEnabled() || !light->GetGameObject().IsActive())
            continue;
        if (!GILightMatchesMask(light->GetType(), light->GetLightmapping(), mask))
            continue;
        const GILightRecord record = MakeGILightRecord(*light);
        lights.push_back(GILightEntry{HashGILight(record), record.instanceID});
    }
}

size_t CompareLightSets(const GILightSet& current, const GILightSet& wanted, GILightChanges& changes)
{
    return Difference(current, wanted, changes);
}

GIEnvironmentHash ComputeGIEnvironmentHash(const RenderSettings* settings)
{
    using GIChangeTrackingDetail::Chain;
    // The negated comparison also catches a NaN intensity. The zero hash stands for an environment
    // that adds no light.
    if (!settings || !(settings->GetAmbientIntensity() > 0.0f))
        return GIEnvironmentHash{};
    const float intensity = settings->GetAmbientIntensity();
    const int32_t linear = GIChangeTrackingDetail::LinearFlag();
    const uint32_t version = GIChangeTrackingDetail::kChangeHashVersion;
    // Skybox mode without a material falls through to the single sky colour at the end.
    if (settings->GetAmbientMode() == kAmbientSkybox && settings->GetSkyboxMaterial()) {
        const GIEnvironmentHash sky = GIChangeTrackingDetail::SkyboxHash(*settings);
        Chain chain;
        chain.first = sky.first;
        chain.second = sky.second;
        chain.AddValue(intensity);
        chain.AddValue(linear);
        chain.AddValue(version);
        return chain.Result();
    }
    if (settings->GetAmbientMode() == kAmbientTrilight) {
        Chain chain;
        GIChangeTrackingDetail::AddColor(chain, settings->GetAmbientSkyColorSetting(), intensity);
        GIChangeTrackingDetail::AddColor(chain, settings->GetAmbientEquatorColor(), intensity);
        GIChangeTrackingDetail::AddColor(chain, settings->GetAmbientGroundColor(), intensity);
        chain.AddValue(linear);
        chain.AddValue(version);
        return chain.Result();
    }
    const ColorRGBAf sky = settings->GetAmbientSkyColorSetting();
    // A black sky gives the same zero hash as no ambient light at all, whatever its intensity or
    // alpha.
    if (sky.r * intensity == 0.0f && sky.g * intensity == 0.0f && sky.b * intensity == 0.0f)
        return GIEnvironmentHash{};
    Chain chain;
    GIChangeTrackingDetail::AddColor(chain, sky, intensity);
    chain.AddValue(version);
    return chain.Result();
}

GIEnvironmentHash HashGIMaterial(const Vexil::Material* material)
{
    using GIChangeTrackingDetail::Chain;
    if (!material)
        return GIEnvironmentHash{};
    const VexilPropertySheet& properties = material->GetSavedProperties();
    std::vector<GIEnvironmentHash> entries;
    for (const auto& [name, texEnv] : properties.m_TexEnvs) {
        Chain entry;
        GIChangeTrackingDetail::AddName(entry, name);
        // A texture counts by its instance ID, so editing its pixels in place does not change the
        // hash.
        entry.AddValue(texEnv.m_Texture.GetInstanceID());
        entry.AddValue(texEnv.m_Scale.x);
        entry.AddValue(texEnv.m_Scale.y);
        entry.AddValue(texEnv.m_Offset.x);
        entry.AddValue(texEnv.m_Offset.y);
        entries.push_back(entry.Result());
    }
    for (const auto& [name, value] : properties.m_Floats) {
        Chain entry;
        GIChangeTrackingDetail::AddName(entry, name);
        entry.AddValue(value);
        entries.push_back(entry.Result());
    }
    for (const auto& [name, color] : properties.m_Colors) {
        Chain entry;
        GIChangeTrackingDetail::AddName(entry, name);
        GIChangeTrackingDetail::AddColor(entry, color, 1.0f);
        entries.push_back(entry.Result());
    }
    // Sorting the hashes of the single properties makes the result independent of the order in
    // which the sheet stores them.
    std::sort(entries.begin(), entries.end(), [](const GIEnvironmentHash& a, const GIEnvironmentHash& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    Chain chain;
    if (!entries.empty())
        chain.Add(entries.data(), entries.size() * sizeof(GIEnvironmentHash));
    chain.AddValue(material->GetLightmapFlags());
    const std::string& keywords = material->GetShaderKeywords();
    // Keywords are hashed as one string, so the same words in another order give another hash.
    chain.Add(keywords.data(), keywords.size());
    return chain.Result();
}
