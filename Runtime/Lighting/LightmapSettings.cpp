/*
 * Holds a scene's lightmaps, global illumination settings and light probe set, answers lookups by
 * index, and joins the lightmaps of an additively loaded scene to the current ones. Loading fills
 * m_Lightmaps, and AwakeFromLoad then builds m_LightmapTextures, the cache that the texture
 * lookups read. Code that changes m_Lightmaps has to rebuild that cache, as SetLightmaps and
 * AppendLightmaps do. Realtime lightmap records and the probe set arrive through their own setters
 * and are not stored with the object. MergeAdditiveLightmaps raises the loaded renderers' indices
 * to match the positions their lightmaps get in the current settings.
 */
#include "Runtime/Lighting/LightmapSettings.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <algorithm>

namespace {

// Compared with an object's class ID before a pointer is cast to LightmapSettings, here and in the
// merge.
constexpr int kLightmapSettingsClassID = 157;

// What a lightmap that does not resolve binds: the built-in white texture.
PPtr<Texture> LightmapTextureOrDefault(Texture2D* texture)
{
    // The choice is made when the cache is built: a texture that starts to resolve later is not
    // picked up until the next rebuild.
    return PPtr<Texture>(texture != nullptr ? static_cast<Texture*>(texture) : GetWhiteTexture());
}

}  // namespace

// The order of the calls is the stored layout. Untyped reads have no names to go by, so moving or
// inserting a field shifts everything after it; such a change needs a new version.
template <class TransferFunction>
void GISettings::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    transfer.Transfer(m_BounceScale, "m_BounceScale");
    transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
    transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
    transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
    transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
    transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
    transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
    // The two bools before this leave the position off a four-byte boundary, and the padding keeps
    // the next value aligned.
    transfer.AlignTo4();
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Version 1 kept a bool: dynamic environment lighting (mode 0) or not (mode 1).
        if (transfer.StoredVersionAtMost(1)) {
            // Replaces the mode read above, which version 1 data does not have. A stored false
            // gives mode 1; a stored true gives mode 0, and so does a missing field, because
            // DidReadLastField is then false.
            bool dynamicEnvironment = true;
            transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
            m_EnvironmentLightingMode = transfer.DidReadLastField() && !dynamicEnvironment ? 1u : 0u;
        }
    }
}

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

LightmapSettings::~LightmapSettings() = default;

// Restores the mode, CPU usage and GI values; lightmaps, texture cache and probe set are not
// touched here.
void LightmapSettings::Reset()
{
    Super::Reset();
    m_LightmapsMode = 1;
    m_RuntimeCPUUsage = 25;
    m_GISettings = GISettings();
}

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(5);
    transfer.Transfer(m_GIKitSceneMapping, "m_GIKitSceneMapping");
    StoredLightProbesReference probes{m_LightProbes};
    transfer.Transfer(probes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    // Pointer remapping is done at this point, since the fields below are plain values. A new
    // field that holds an object pointer must be transferred above this return, or remapping would
    // miss it.
    if constexpr (kIsRemapKind<TransferFunction>)
        return;
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.AlignTo4();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // The upgrades run after the transfers so that they override what was just read. Version 1
        // data passes both tests, versions 2 and 3 the first alone, and version 4 neither.
        if (transfer.StoredVersionAtMost(3))
            m_LightmapsMode = 1;
        if (transfer.StoredVersionAtMost(1)) {
            m_GISettings.m_EnableBakedLightmaps = true;
            m_GISettings.m_EnableRealtimeLightmaps = false;
            m_LegacyLightmapMode = 1;
        }
    }
}

void LightmapSettings::AwakeFromLoad(int awakeMode)
{
    // Transfer fills m_Lightmaps but not the cache, so without this rebuild the lookups would not
    // see the loaded lightmaps.
    Super::AwakeFromLoad(awakeMode);
    RebuildLightmapTextureCache();
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildLightmapTextureCache();
}

void LightmapSettings::RebuildLightmapTextureCache()
{
    // Entry i of the cache belongs to entry i of m_Lightmaps. Lightmaps without a texture still
    // get an entry, as skipping them would shift the indices that renderers hold.
    m_LightmapTextures.clear();
    m_LightmapTextures.reserve(m_Lightmaps.size());
    for (const LightmapData& data : m_Lightmaps)
        m_LightmapTextures.push_back(
            {LightmapTextureOrDefault(data.m_Lightmap), LightmapTextureOrDefault(data.m_IndirectLightmap)});
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    // With 250 lightmaps present, 10 to append and a limit of 254, the sum of 260 is too large, so
    // an error is logged and the first 4 are taken. The lower bound of 0 covers a list that is
    // already past the limit.
    const int present = int(m_Lightmaps.size());
    int count = int(lightmaps.size());
    if (count + present > kMaxLightmaps) {
        const int fitting = std::max(kMaxLightmaps - present, 0);
        VEXIL_ERROR(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                 "Appending only %i lightmaps. Objects that use lightmaps past that limit won't "
                                 "get proper lightmaps.",
                                 count, kMaxLightmaps, fitting)
                        .c_str());
        count = fitting;
    }
    if (count < 1)
        return;
    // The argument must not be this object's own m_Lightmaps, because a vector cannot insert a
    // range of itself.
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + count);
    RebuildLightmapTextureCache();
}

// Looks at m_Lightmaps and not at the cache, where a missing texture has already been replaced by
// the white one and would seem present.
bool LightmapSettings::HasLightmapTexture(int index) const
{
    return index >= 0 && size_t(index) < m_Lightmaps.size() &&
           static_cast<Texture2D*>(m_Lightmaps[size_t(index)].m_Lightmap) != nullptr;
}

LightmapTextures LightmapSettings::GetLightmapTextures(int index) const
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge number. An
    // index out of range gives a default record, not the white texture.
    return index >= 0 && size_t(index) < m_LightmapTextures.size() ? m_LightmapTextures[size_t(index)]
                                                                   : LightmapTextures();
}

// Replaces the whole list with a copy, so the caller keeps its array. A null pointer or a count of
// zero or less empties the list.
void LightmapSettings::SetRealtimeLightmapTextures(const RealtimeLightmapTextures* records, int count)
{
    if (records == nullptr || count <= 0)
        m_RealtimeLightmapTextures.clear();
    else
        m_RealtimeLightmapTextures.assign(records, records + count);
}

RealtimeLightmapTextures LightmapSettings::GetRealtimeLightmapTextures(int index) const
{
    return index >= 0 && size_t(index) < m_RealtimeLightmapTextures.size() ? m_RealtimeLightmapTextures[size_t(index)]
                                                                           : RealtimeLightmapTextures();
}

// Takes ownership and destroys the previous set, so pointers into the old probes must not be kept
// across this call. Passing null removes the probes.
void LightmapSettings::SetLightProbes(std::unique_ptr<LightProbes> probes) { m_ProbeSet = std::move(probes); }

bool LightmapSettings::HasLightProbeTetrahedra() const { return m_ProbeSet != nullptr && m_ProbeSet->HasTetrahedra(); }

bool LightmapSettings::HasLightProbeRays() const { return m_ProbeSet != nullptr && m_ProbeSet->HasHullRays(); }

bool LightmapSettings::GetLightProbeSH(const Vector3f& position, int32_t& hint, SphericalHarmonicsL2& sh) const
{
    // Without a probe set the result is false, and neither hint nor sh is written. The coordinates
    // and t are demanded by the probe set's interface and dropped here; hint goes back to the
    // caller.
    if (m_ProbeSet == nullptr)
        return false;
    Vector4f coordinates;
    float t = 0.0f;
    return m_ProbeSet->GetInterpolatedSH(position, hint, coordinates, t, sh, m_GISettings.m_IndirectOutputScale);
}

bool LightmapSettings::GetLightProbeSHByIndex(int index, SphericalHarmonicsL2& sh) const
{
    return m_ProbeSet != nullptr && m_ProbeSet->GetProbeSHByIndex(index, sh, m_GISettings.m_IndirectOutputScale);
}

// Returns null for an empty list and for a first entry whose texture does not resolve; there is no
// white fallback here.
Texture2D* LightmapSettings::GetFirstLightmap() const
{
    return m_Lightmaps.empty() ? nullptr : static_cast<Texture2D*>(m_Lightmaps.front().m_Lightmap);
}

LightmapSettings* GetLightmapSettingsPtr()
{
    Object* manager = GetManagerContext().GetManager(ManagerContext::kLightmapSettings);
    // The manager slot hands out a plain Object, so its class is checked before the cast; an
    // object of another class counts as no settings.
    return manager != nullptr && manager->GetClassID() == kLightmapSettingsClassID
               ? static_cast<LightmapSettings*>(manager)
               : nullptr;
}

// For callers that know the settings exist; others use the pointer form and test for null.
LightmapSettings& GetLightmapSettings()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    VEXIL_ASSERT(settings != nullptr);
    return *settings;
}

void MergeAdditiveLightmaps(LoadedObjectQueue& loaded)
{
    // Takes the first lightmap settings found in the queues; the loop condition ends the outer
    // loop once the inner one has broken out.
    LightmapSettings* loadedSettings = nullptr;
    for (int queue = 0; queue < LoadedObjectQueue::kQueueCount && loadedSettings == nullptr; ++queue)
        for (const LoadedObjectEntry& entry : loaded.GetQueue(queue))
            if (entry.object != nullptr && entry.classID == kLightmapSettingsClassID) {
                loadedSettings = static_cast<LightmapSettings*>(entry.object);
                break;
            }
    if (loadedSettings == nullptr)
        return;
    LightmapSettings* current = GetLightmapSettingsPtr();
    if (current != nullptr && current != loadedSettings && !loadedSettings->GetLightmaps().empty()) {
        // Read before the append below, which would change it. This number is the offset for the
        // loaded renderers: with 5 lightmaps present, index 2 becomes 7.
        const int present = int(current->GetLightmaps().size());
        for (int queue = 0; queue < LoadedObjectQueue::kQueueCount; ++queue)
            for (const LoadedObjectEntry& entry : loaded.GetQueue(queue)) {
                // The entry's class ID has to derive from Renderer before the cast below is valid.
                if (entry.object == nullptr || !IsDerivedFromClassID(entry.classID, Renderer::GetClassIDStatic()))
                    continue;
                auto* renderer = static_cast<Renderer*>(entry.object);
                for (int which = 0; which < 2; ++which) {
                    const int index = renderer->GetLightmapIndexInt(which);
                    // 0xFFFE and 0xFFFF name no lightmap; the raise never passes 0xFFFD (the append stops at 254).
                    if (index >= 0 && index < int(kLightmapIndexLimit))
                        renderer->SetLightmapIndexInt(std::min(index + present, int(kLightmapIndexLimit) - 1), which);
                }
            }
        // Puts the loaded lightmaps behind the present ones, where the raised indices now point.
        // If the limit cuts the list short, renderers of the dropped lightmaps keep indices past
        // its end and look up a default record.
        current->AppendLightmaps(loadedSettings->GetLightmaps());
    }
    // Comes last, since the append copies from the loaded object. The test keeps the current
    // settings alive when they are themselves the object found in the queues.
    if (current != loadedSettings)
        DestroyObjectImmediate(loadedSettings);
}

// Gives the class its registration callback and leaves the other three empty.
void RegisterLightmapSettingsClassLifecycle()
{
    SetClassLifecycleCallbacks(LightmapSettings::GetClassIDStatic(), &LightmapSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
}

// The Transfer templates are defined in this file, so their instantiations have to be made here as
// well.
VEXIL_IMPLEMENT_OBJECT_CLASS(LightmapSettings, kLightmapSettingsClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(LightmapSettings)
