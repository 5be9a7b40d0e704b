/*
 * Runs realtime GI for the loaded scene: it turns the store's precomputed data into systems and
 * probe sets of the kit's update manager, feeds them lights, environment, albedo and emission, and
 * brings the results out through atlas textures and a probe buffer. A level load fills the store;
 * UpdateLate then compares the loaded hashes with the current sets and applies the difference.
 * Data is known by its hash in the store and scene mapping but by guid in the kit, and
 * m_DataHashByGuid joins the two. Since the kit writes into texture and probe memory owned here,
 * its objects must go before that memory does.
 */
#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"

#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/SpookyHash.h"
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/GIKit/GILightDescription.h"
#include "Runtime/GI/GIKit/HLRTManager.h"
#include "Runtime/GI/GIKit/MetaPass.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SkyboxDrawing.h"
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace GIKitRuntimeManagerDetail {

// Null while no lightmap settings exist; the callers pick their own fallback, such as realtime
// lightmaps counting as off or a scale of 1.
const GISettings* FindGISettings()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings ? &settings->GetGISettings() : nullptr;
}

bool RealtimeLightmapsEnabled()
{
    const GISettings* settings = FindGISettings();
    return settings && settings->m_EnableRealtimeLightmaps;
}

int32_t ReadProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, so the result is kept at 1 or more.
    return count > 0 ? int32_t(count) : 1;
}

// The content hash of a list of hashes, as a set.
SortedGuidKey HashOfSet(const std::vector<Hash128>& hashes)
{
    // Collecting into a sorted set first makes the order and repeats of the scene's list
    // irrelevant: A, B, A compares equal to B, A.
    sorted_guid_set<Hash128> set;
    for (const Hash128& hash : hashes)
        set.push_back(hash);
    return set.content_hash();
}

// The hash's bytes are taken over unchanged as the guid. ApplyLightChanges adds and removes lights
// under this guid, so both must go through the same conversion.
gikit::Guid GuidOfHash(const Hash128& hash)
{
    gikit::Guid guid;
    memcpy(guid.words, hash.bytes, sizeof(guid.words));
    return guid;
}

// Texture sets keep instance IDs rather than pointers: a texture destroyed elsewhere then resolves
// to null here instead of dangling. ID 0 stands for a slot without a texture, and the lookup
// doesn't load anything.
Texture2D* ResolveTexture(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<Texture2D*>(InstanceIDToObject(instanceID, kInstanceIDToObjectNoLoad))
                           : nullptr;
}

const GIKitSceneMapping* FindSceneMapping()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings ? &settings->GetGIKitSceneMapping() : nullptr;
}

// The 8-bit sRGB value of a channel (clamped to 0..1) decoded.
float DecodeByte(float channel)
{
    // Rounding to 8 bits comes before decoding: 0.5 becomes 127.5, rounds to 128, and 128 / 255 is
    // what gets decoded.
    const float byte = std::round(std::min(1.0f, std::max(0.0f, channel)) * 255.0f);
    return GIGammaToLinear(byte / 255.0f);
}

// A read-back face into face i of the environment: each texel m x f(channel), alpha 1, where m is the sRGB-decoded
// multiplier and f the sRGB decoding (none for a float image in linear colour space); 8-bit channels over 255.
void ConvertEnvironmentFace(float* target, const PixelImageView& image, int face, float multiplier)
{
    const bool floats = image.GetFormat() == kTexFormatRGBAFloat;
    const bool decode = !floats || GetActiveColorSpace() != kLinearColorSpace;
    const float m = GIGammaToLinear(multiplier);
    const int32_t resolution = image.GetWidth();
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = image.GetRow(y);
        for (int32_t x = 0; x < resolution; ++x) {
            // The faces lie one after another in a single array of four floats a texel. At
            // resolution 4, face 2, row 1, column 3 starts at ((2 * 4 + 1) * 4 + 3) * 4 = float
            // 156.
            float* texel =
                target + ((size_t(face) * size_t(resolution) + size_t(y)) * size_t(resolution) + size_t(x)) * 4;
            for (int c = 0; c < 3; ++c) {
                float channel =
                    floats ? reinterpret_cast<const float*>(row)[x * 4 + c] : float(row[x * 4 + c]) / 255.0f;
                if (decode)
                    channel = GIGammaToLinear(channel);
                texel[c] = m * channel;
            }
            texel[3] = 1.0f;
        }
    }
}

// The sky material drawn into each cube face (right, up and back axes below, the view looking down -back) on the
// graphics device, read back and converted; false without a sky material, device or render texture.
bool CaptureSkyboxEnvironment(const RenderSettings& settings, int32_t resolution, float* buffer)
{
    Vexil::Material* sky = settings.GetSkyboxMaterial();
    if (!sky || !IsGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNone ||
        !GetGraphicsCaps().hasRenderToTexture)
        return false;
    // The faces run +X, -X, +Y, -Y, +Z, -Z: face 0 has its back axis at -X and so looks along +X.
    // ComputeEnvironmentValues relies on the same order when it puts the sky colour in face 2 and
    // the ground in face 3.
    static const float kAxes[6][3][3] = {{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
                                         {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                         {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    // The pass that draws each face when the sky material has six: face 0 uses pass 2, face 4 uses
    // pass 0.
    static const int kFacePass[6] = {2, 3, 4, 5, 0, 1};
    GfxDevice& device = GetGfxDevice();
    // A frame is opened here when the caller is not inside one, and the exits after this point end
    // just the frame that was opened here.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    const bool half = GetGraphicsCaps().renderTextureFormatSupport[kRTFormatARGBHalf];
    RenderTexture* target = GetTemporaryRenderTexturePool().Get(resolution, resolution, kDepthFormat16,
                                                                half ? kRTFormatARGBHalf : kRTFormatARGB32, 0, 0, 1);
    if (!target) {
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    // A half-float target is read back as four full floats, 16 bytes a pixel; the 8-bit fallback
    // takes 4. This must agree with the image format and row size given to the readback below.
    const size_t pixelBytes = half ? 16 : 4;
    std::vector<uint8_t> pixels(size_t(resolution) * size_t(resolution) * pixelBytes);
    bool captured = true;
    {
        SavedDeviceMatrices saved(device);
        RenderTexture::SetActive(target);
        device.SetUserBackfaceMode(true);
        Matrix4x4f projection;
        // 90 degrees at an aspect of 1 makes each view cover exactly one cube face, so the six
        // images meet without gap or overlap.
        projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
        device.SetProjectionMatrix(projection);
        SetupSkyboxLighting(device);
        Matrix4x4f identity;
        identity.SetIdentity();
        // With six passes each face is drawn by its own pass. Any other sky is drawn whole each
        // time, and the view matrix selects the part that lands in the target.
        const bool sixPasses = sky->GetPassCount() == 6;
        for (int face = 0; face < 6; ++face) {
            Matrix4x4f view;
            view.SetIdentity();
            for (int axis = 0; axis < 3; ++axis)
                for (int c = 0; c < 3; ++c)
                    view.Get(axis, c) = kAxes[face][axis][c];
            device.SetViewMatrix(view);
            device.SetWorldMatrix(identity);
            const float black[4] = {0, 0, 0, 0};
            device.Clear(7, black, 1.0f, 0);  // colour, depth and stencil
            if (sixPasses)
                DrawSkyboxFace(*sky, kFacePass[face]);
            else
                DrawSkyboxMesh(*sky);
            // The image wraps the one pixel buffer that all faces share, so a face has to be
            // converted before the next readback overwrites it.
            PixelImageView image(resolution, resolution, int32_t(size_t(resolution) * pixelBytes),
                                 half ? kTexFormatRGBAFloat : kTexFormatRGBA32, pixels.data());
            if (!device.ReadbackImage(image, 0, 0, resolution, resolution, 0, 0)) {
                captured = false;
                // Leaving the loop rather than returning lets the state below be restored and the
                // target released. Faces converted so far stay in the caller's buffer, which is to
                // be ignored when the result is false.
                break;
            }
            ConvertEnvironmentFace(buffer, image, face, settings.GetAmbientIntensity());
        }
        device.SetUserBackfaceMode(false);
        RenderTexture::SetActive(nullptr);
    }
    GetTemporaryRenderTexturePool().Release(target);
    if (beganFrame)
        device.EndFrame();
    return captured;
}

// Indexed by texture slot, like the formats below. Slots 0 and 1 receive the kit's outputs; slot 2
// is filled from the precomputed normal textures.
const char* const kAtlasTextureNames[3] = {"Vexil GI SystemTex RGBM", "Vexil GI SystemTex RGBM",
                                           "Vexil GI SystemTex Directionality"};
const int32_t kAtlasLightmapFormats[3] = {2, 2, 0};

}  // namespace GIKitRuntimeManagerDetail

bool GuidLess::operator()(const gikit::Guid& a, const gikit::Guid& b) const
{
    // Comparing raw bytes doesn't sort the words by value on a little-endian machine, but a map
    // key needs no more than a consistent strict order.
    return memcmp(a.words, b.words, sizeof(a.words)) < 0;
}

// A processor count of zero or less asks the system for it. The registry may be null, in which
// case the manager works without being a client of one.
GIKitRuntimeManager::GIKitRuntimeManager(GISceneManager* registry, int32_t processorCount)
    : m_Registry(registry),
      m_ProcessorCount(processorCount > 0 ? processorCount : GIKitRuntimeManagerDetail::ReadProcessorCount())
{
    if (m_Registry)
        m_Registry->AddClient(this);
}

GIKitRuntimeManager::~GIKitRuntimeManager()
{
    if (m_Registry)
        m_Registry->RemoveClient(this);
    // The update manager goes before the textures, the probe buffer and the store, because its
    // systems and probe sets work on memory of all three.
    ReleaseUpdateManager();
    if (LightmapSettings* settings = GetLightmapSettingsPtr()) {
        // The probes are detached only if they still point at this manager's buffer; a pointer set
        // by someone else since then is left in place.
        if (LightProbes* probes = settings->GetLightProbes();
            probes && probes->GetRealtimeProbeData() == m_ProbeOutput.data())
            probes->SetRealtimeProbeData(nullptr, 0);
    }
    ReleaseAtlasTextureSets();
    // Kept while a system wrote into them: their textures go with the manager.
    for (AtlasTextureSet* set : m_HeldTextureSets) {
        ReleaseTextureSet(set);
        delete set;
    }
    gikit::Free(m_EnvironmentValues);
    m_DataStore.ClearAll();
}

uint32_t GIKitRuntimeManager::GetUpdateFlags() const
{
    // The player always runs in play mode.
    return GIKitRuntimeManagerDetail::RealtimeLightmapsEnabled() ? 0x78u : 0u;
}

int32_t GIKitRuntimeManager::GetLightMask() const
{
    // The baked switch is tested first: with baked lightmaps off the mask is 7 whatever the
    // realtime switch says. With them on it is 4 or 0 by the realtime switch, and missing settings
    // give 0.
    const GISettings* settings = GIKitRuntimeManagerDetail::FindGISettings();
    if (settings && !settings->m_EnableBakedLightmaps)
        return 7;
    return settings && settings->m_EnableRealtimeLightmaps ? 4 : 0;
}

void GIKitRuntimeManager::OnLevelLoaded(const char* levelPath)
{
    LoadLevelGI(GetGIDataFolder(levelPath ? levelPath : ""));
}

void GIKitRuntimeManager::LoadLevelGI(const std::string& giFolder)
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    std::vector<Hash128> systems;
    std::vector<Hash128> probeSets;
    LightProbes* probes = settings ? settings->GetLightProbes() : nullptr;
    if (settings)
        settings->GetGIKitSceneMapping().GetRadiositySystemHashes(systems);
    if (probes)
        for (const LightProbeSetRecord& record : probes->m_ProbeSets)
            probeSets.push_back(record.hash);

    using GIKitRuntimeManagerDetail::HashOfSet;
    // Both the systems and the probe sets must match what the store holds. Loading a scene with
    // the same data then keeps the store, the kit objects and their converged lighting instead of
    // starting over.
    const bool unchanged = HashOfSet(systems) == HashOfSet(m_DataStore.GetLoadedSystems()) &&
                           HashOfSet(probeSets) == HashOfSet(m_DataStore.GetLoadedProbeSets());
    if (!unchanged && GIKitRuntimeManagerDetail::RealtimeLightmapsEnabled()) {
        // Has to come before the loads, since it clears the store they fill.
        Reset();
        LoadSystemData(giFolder, systems);
        if (probes) {
            probes->RebuildProbeSetTable();
            for (const Hash128& hash : probeSets)
                m_DataStore.LoadProbeSet(giFolder, hash);
            // The buffer gets its final size before any probe set of the new data exists, because
            // a probe set is given a raw pointer into it. The sets themselves are made later, by
            // SyncProbeSets.
            ResizeProbeOutput(probes->GetProbeCount());
            m_DataStore.CommitNewProbeSets();
        }
    }
    // Done even when the data was kept: the probes object belongs to the current settings and may
    // not be the one that was given the buffer before.
    if (probes)
        probes->SetRealtimeProbeData(m_ProbeOutput.data(), int(m_ProbeOutput.size()));
    // The base class's setter and not the override below, so the recorded hash is blanked without
    // creating an update manager or touching the kit's environment.
    GISceneManagerClient::SetEnvironmentHash(GIEnvironmentHash{});
    UpdateLightmapSettingsTextures();
}

void GIKitRuntimeManager::LoadSystemData(const std::string& giFolder, const std::vector<Hash128>& hashes)
{
    for (const Hash128& hash : hashes) {
        // The input workspace comes first because it makes the record the others fill, and the
        // core precedes the albedo workspace because its failure can erase that record. The call
        // stands left of && so that it runs even after an earlier failure. A failed system is
        // reported once and the next hash is still tried.
        bool loaded = m_DataStore.LoadSystemInputWorkspace(giFolder, hash);
        loaded = m_DataStore.LoadSystemVisibility(giFolder, hash) && loaded;
        loaded = m_DataStore.LoadSystemCore(giFolder, hash) && loaded;
        loaded = m_DataStore.LoadSystemAlbedoWorkspace(giFolder, hash) && loaded;
        if (!loaded)
            VEXIL_ERROR(
                FormatString("Failed loading system data for hash: 0x%s", Hash128ToString(hash).c_str()).c_str());
    }
}

void GIKitRuntimeManager::Reset()
{
    GISceneManagerClient::Reset();
    m_PendingInputRefresh.clear();
    m_PendingAlbedoUpload.clear();
    m_AlbedoVersion = 0;
    m_TextureVersion = 0;
    if (m_UpdateManager) {
        // Outstanding work is finished, then the contents are dropped and the removed objects
        // destroyed, all before the store frees the cores and workspaces they were built from. The
        // update manager itself stays for the next level.
        m_UpdateManager->Flush();
        m_UpdateManager->Clear();
        m_UpdateManager->DestroyRemovedSystems();
        m_UpdateManager->DestroyRemovedProbeSets();
    }
    ForgetKitObjects();
    // After the kit is emptied, since a set that still has a reference can't be released and is
    // put aside instead.
    ReleaseAtlasTextureSets();
    m_DataStore.ClearAll();
    m_WorkerProperties = gikit::UpdateManagerWorkerProperties();
    // The one guid under which SetEnvironmentHash updates or removes the environment and with
    // which new systems and probe sets are queued.
    m_EnvironmentGuid = gikit::Guid{{~0u, ~0u, ~0u, ~0u}};
}

// Does nothing without an update manager, so the destructor and RecreateGIUpdateManager can call
// it at any time. The flush finishes queued work before the contents and then the manager go.
void GIKitRuntimeManager::ReleaseUpdateManager()
{
    if (!m_UpdateManager)
        return;
    m_UpdateManager->Flush();
    m_UpdateManager->Clear();
    m_UpdateManager->Release();
    m_UpdateManager = nullptr;
}

bool GIKitRuntimeManager::RecreateGIUpdateManager()
{
    ReleaseUpdateManager();
    // Everything the kit held is gone: the objects, lights and environment are sent again.
    GISceneManagerClient::Reset();
    ForgetKitObjects();
    // Remembered so that UpdateLate can notice when the wanted number of threads changes.
    m_WorkerThreadCount = ComputeWorkerThreadCount(m_ProcessorCount);
    m_UpdateManager = CreateHLRTManager(m_WorkerThreadCount, &m_TextureAllocator, this);
    if (!m_UpdateManager)
        return false;
    // Forced, because a new update manager has not been sent any properties yet. The
    // GetGIUpdateManager call inside doesn't come back here, as m_UpdateManager is already set.
    return UpdateWorkerProperties(true);
}

// Creates the update manager on first use. A failed creation returns null and is tried again on
// the next call, so callers have to check the result.
HLRTManager* GIKitRuntimeManager::GetGIUpdateManager()
{
    if (!m_UpdateManager)
        RecreateGIUpdateManager();
    return m_UpdateManager;
}

bool GIKitRuntimeManager::UpdateWorkerProperties(bool force)
{
    const GISettings* settings = GIKitRuntimeManagerDetail::FindGISettings();
    const float bounce = settings ? settings->m_BounceScale : 1.0f;
    const float indirect = settings ? settings->m_IndirectOutputScale : 1.0f;
    const float coherence = settings ? settings->m_TemporalCoherenceThreshold : 1.0f;
    // Exact float comparison is intended to catch any edit of a setting; an unchanged set of
    // values returns true without sending anything or marking systems for update.
    if (!force && m_WorkerProperties.forceSend == 0 && bounce == m_WorkerProperties.bounceScale &&
        indirect == m_WorkerProperties.indirectOutputScale &&
        coherence == m_WorkerProperties.temporalCoherenceThreshold)
        return true;
    m_WorkerProperties.convergence = 0.2f;
    m_WorkerProperties.forceSend = 0;
    m_WorkerProperties.bounceScale = bounce;
    m_WorkerProperties.indirectOutputScale = indirect;
    m_WorkerProperties.flags[0] = 0;
    m_WorkerProperties.temporalCoherenceThreshold = coherence;
    HLRTManager* manager = GetGIUpdateManager();
    if (!manager || !manager->SetWorkerProperties(m_WorkerProperties))
        return false;
    // The scales and the threshold apply to all systems, so even those whose own input has not
    // changed need another update.
    SetAllUpdateCounters();
    return true;
}

void GIKitRuntimeManager::UpdateLate()
{
    if (!GetGIUpdateManager())
        return;
    // Recreating forgets all kit objects, and the two syncs below then add them again from the
    // store within this same update.
    if (m_WorkerThreadCount != ComputeWorkerThreadCount(m_ProcessorCount) && !RecreateGIUpdateManager())
        return;
    SyncSystems();
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (LightProbes* probes = settings ? settings->GetLightProbes() : nullptr)
        SyncProbeSets(*probes);
    // Runs after the syncs, so a guid waiting here can be resolved for systems that were just
    // added, and before the upload loop, which sends what the refreshes rendered.
    RefreshPendingSystemInputs();
    if (!UpdateWorkerProperties(false))
        VEXIL_ERROR("GIKitRuntimeManager: Failed to set worker properties.\n");
    for (const gikit::Guid& system : m_PendingAlbedoUpload)
        UploadSystemAlbedo(system);
    if (!m_PendingAlbedoUpload.empty()) {
        // Raised once for a batch, however many systems it holds; GetDebugTextureHash mixes it in
        // so that albedo and emission views are seen as outdated.
        ++m_AlbedoVersion;
        m_PendingAlbedoUpload.clear();
    }
    m_UpdateManager->Update();
    // The order matters: sets without a user leave the key map first, so no time is spent applying
    // them, and are deleted after the apply. The settings are pointed at the remaining textures
    // last, which also removes any texture just deleted from them.
    UnmapUnboundTextureSets();
    ApplyOutputTextures();
    FreeUnboundTextureSets();
    if (m_TextureSetsChanged) {
        m_TextureSetsChanged = false;
        UpdateLightmapSettingsTextures();
    }
}

void GIKitRuntimeManager::ReleaseCachedData() { m_DataStore.ReleasePixelBuffers(); }

void GIKitRuntimeManager::SetAllUpdateCounters()
{
    if (m_UpdateManager)
        m_UpdateManager->MarkAllForUpdate();
}

// Drops the bookkeeping without telling the kit. The maps hold plain pointers to objects the
// update manager owns, so this goes together with clearing or releasing that manager.
void GIKitRuntimeManager::ForgetKitObjects()
{
    m_CurrentSystems.clear();
    m_CurrentProbeSets.clear();
    m_DataHashByGuid.clear();
    m_SystemsByGuid.clear();
    m_ProbeSetsByGuid.clear();
}

Hash128 GIKitRuntimeManager::DataHashOf(const gikit::Guid& guid) const
{
    auto found = m_DataHashByGuid.find(guid);
    return found != m_DataHashByGuid.end() ? found->second : Hash128{};
}

// Goes from guid to data hash and from there through the mapping's systems, where the first match
// wins. The index is written on success only, which is why callers preset it to -1.
const GIKitSystemInformation* GIKitRuntimeManager::FindMappedSystem(const gikit::Guid& guid, int32_t* index) const
{
    const GIKitSceneMapping* mapping = GIKitRuntimeManagerDetail::FindSceneMapping();
    auto found = m_DataHashByGuid.find(guid);
    if (!mapping || found == m_DataHashByGuid.end())
        return nullptr;
    for (size_t i = 0; i < mapping->m_Systems.size(); ++i) {
        if (mapping->m_Systems[i].radiositySystemHash == found->second) {
            if (index)
                *index = int32_t(i);
            return &mapping->m_Systems[i];
        }
    }
    return nullptr;
}

const GIKitSystemAtlasInformation* GIKitRuntimeManager::FindMappedAtlas(const GIKitSystemInformation& system) const
{
    const GIKitSceneMapping* mapping = GIKitRuntimeManagerDetail::FindSceneMapping();
    return mapping ? mapping->GetSystemAtlas(&system) : nullptr;
}

gikit::CpuSystem* GIKitRuntimeManager::FindSystem(const gikit::Guid& guid) const
{
    auto found = m_SystemsByGuid.find(guid);
    return found != m_SystemsByGuid.end() ? found->second : nullptr;
}

// The registry.

void GIKitRuntimeManager::SyncSystems()
{
    GIObjectSet wanted;
    // With realtime lightmaps off the wanted set stays empty, so the difference is the removal of
    // all current systems. The guids are left blank here: they are read from the core when a
    // system is added.
    if (GIKitRuntimeManagerDetail::RealtimeLightmapsEnabled())
        for (const Hash128& hash : m_DataStore.GetLoadedSystems())
            wanted.push_back(GIObjectRecord{hash, {}});
    int count = 0;
    RepairSystemState(m_CurrentSystems, wanted, count);
    if (count > 0)
        SetAllUpdateCounters();
}

void GIKitRuntimeManager::RepairSystemState(GIObjectSet& current, GIObjectSet& wanted, int& count)
{
    if (current.content_hash() == wanted.content_hash())
        return;
    GIObjectChanges changes;
    const size_t difference = Difference(current, wanted, changes);
    // A system that could not be added is not entered into the current set, so the two sets still
    // differ and the next update tries it again.
    if (difference > 0 && !ApplySystemChanges(changes))
        VEXIL_ERROR("GIKitRuntimeManager::RepairSystemState - Failed to update GI systems.");
    // Counts the differences found, not those applied, so a partly failed change still marks
    // everything for update.
    count = int(difference);
}

bool GIKitRuntimeManager::ApplySystemChanges(const GIObjectChanges& changes)
{
    HLRTManager* manager = GetGIUpdateManager();
    const GIKitSceneMapping* mapping = GIKitRuntimeManagerDetail::FindSceneMapping();
    if (!manager)
        return false;
    for (const GIObjectRecord& record : changes.toRemove) {
        const SortedGuidKey key = GetSortedGuidKey(record);
        if (mapping && mapping->HasRadiositySystem(record.hash) && m_CurrentSystems.contains(key)) {
            auto known = m_DataHashByGuid.find(record.guid);
            // The guid may by now belong to data with another hash. The kit's object is then left
            // running and just the old record disappears.
            if (known != m_DataHashByGuid.end() && known->second == record.hash) {
                manager->RemoveSystem(record.guid);
                manager->Flush();
                // Removal is queued, so it takes the flush to carry it out and this call to
                // destroy the object. The two map entries go with it, as they would refer to a
                // system that no longer exists.
                manager->DestroyRemovedSystems();
                m_DataHashByGuid.erase(record.guid);
                m_SystemsByGuid.erase(record.guid);
            }
        }
        m_CurrentSystems.erase(key);
    }
    bool succeeded = true;
    for (const GIObjectRecord& record : changes.toAdd) {
        const RadiosityData* data = m_DataStore.FindSystemData(record.hash);
        if (!data || !data->systemCore) {
            VEXIL_ERROR("Error adding system: No precomputed data present.");
            succeeded = false;
            continue;
        }
        const gikit::Guid guid = gikit::GetGuid(data->systemCore->header);
        if (!mapping || !mapping->HasRadiositySystem(record.hash)) {
            // Recorded without a kit object, since the scene has no place for its output. Without
            // the record the sets would stay different and the system would be tried at every
            // update.
            m_CurrentSystems.push_back(GIObjectRecord{record.hash, guid});
            continue;
        }
        if (gikit::GetEnvironmentResolution(*data->systemCore) != int32_t(gikit::kEnvironmentResolution)) {
            VEXIL_ERROR("Error adding system: Environment resolution is not matching.");
            succeeded = false;
            continue;
        }
        // Different data hashes can carry the same guid in their core's header. The kit knows one
        // system per guid, so the earlier one is fully removed before its successor is allocated.
        if (manager->HasSystem(guid)) {
            manager->RemoveSystem(guid);
            manager->Flush();
            manager->DestroyRemovedSystems();
            m_DataHashByGuid.erase(guid);
            m_SystemsByGuid.erase(guid);
        }
        // The kit is handed the store's own core and workspace pointers; Reset and the destructor
        // therefore empty the update manager before they clear the store.
        gikit::CpuSystem* system = manager->AllocateSystem(data->systemCore, data->inputWorkspace);
        if (!system) {
            VEXIL_ERROR("Error adding system: Failed to allocate system.");
            succeeded = false;
            continue;
        }
        if (!manager->AddSystem(system)) {
            // Until AddSystem accepts it the system belongs to this method. Afterwards the update
            // manager owns it, and m_SystemsByGuid just refers to it.
            delete system;
            VEXIL_ERROR("Error adding system: Failed to add system to manager.");
            succeeded = false;
            continue;
        }
        manager->QueueEnvironmentGuid(guid, m_EnvironmentGuid);
        m_CurrentSystems.push_back(GIObjectRecord{record.hash, guid});
        m_SystemsByGuid[guid] = system;
        m_DataHashByGuid[guid] = record.hash;
        // Comes after the maps are filled, because it finds the system's data and its place in the
        // scene through m_DataHashByGuid.
        RefreshSystemInput(guid);
    }
    return succeeded;
}

void GIKitRuntimeManager::SyncProbeSets(LightProbes& lightProbes)
{
    GIObjectSet wanted;
    // Unlike the systems, the wanted probe sets don't depend on the realtime lightmap switch.
    for (const Hash128& hash : m_DataStore.GetLoadedProbeSets())
        wanted.push_back(GIObjectRecord{hash, {}});
    int count = 0;
    RepairProbeSetState(m_CurrentProbeSets, wanted, count, lightProbes);
    if (count > 0)
        SetAllUpdateCounters();
}

void GIKitRuntimeManager::RepairProbeSetState(GIObjectSet& current, GIObjectSet& wanted, int& count,
                                              const LightProbes& table)
{
    if (current.content_hash() == wanted.content_hash())
        return;
    GIObjectChanges changes;
    const size_t difference = Difference(current, wanted, changes);
    if (difference > 0) {
        for (const GIObjectRecord& record : wanted) {
            // All wanted sets need a place in the scene's probe table before any is changed. With
            // A in the table and B missing, A isn't added either; the sets stay different and a
            // later update tries again.
            if (table.GetProbeSetFirstProbe(record.hash) < 0) {
                count = 0;
                return;
            }
        }
        if (!ApplyProbeSetChanges(changes, table))
            VEXIL_ERROR("GIKitRuntimeManager::RepairProbeSetState - Failed to update light probes.");
    }
    count = int(difference);
}

bool GIKitRuntimeManager::ApplyProbeSetChanges(const GIObjectChanges& changes, const LightProbes& table)
{
    HLRTManager* manager = GetGIUpdateManager();
    if (!manager)
        return false;
    for (const GIObjectRecord& record : changes.toRemove) {
        auto known = m_DataHashByGuid.find(record.guid);
        // As with the systems, the kit's probe set is removed only while its guid still stands for
        // this hash; the record goes in either case.
        if (known != m_DataHashByGuid.end() && known->second == record.hash) {
            manager->RemoveProbeSet(record.guid);
            manager->Flush();
            manager->DestroyRemovedProbeSets();
            m_DataHashByGuid.erase(record.guid);
            m_ProbeSetsByGuid.erase(record.guid);
        }
        m_CurrentProbeSets.erase(GetSortedGuidKey(record));
    }
    bool succeeded = true;
    for (const GIObjectRecord& record : changes.toAdd) {
        gikit::RadProbeSetCore** core = m_DataStore.FindProbeSetCore(record.hash);
        if (!core || !*core) {
            VEXIL_ERROR("Error adding probeSet: No precomputed data present.");
            succeeded = false;
            continue;
        }
        const gikit::Guid guid = gikit::GetGuid((*core)->header);
        if (manager->HasProbeSet(guid)) {
            manager->RemoveProbeSet(guid);
            manager->Flush();
            manager->DestroyRemovedProbeSets();
            m_DataHashByGuid.erase(guid);
            m_ProbeSetsByGuid.erase(guid);
        }
        if (AddProbeSet(record.hash, **core, table))
            m_CurrentProbeSets.push_back(GIObjectRecord{record.hash, guid});
        else
            succeeded = false;
    }
    return succeeded;
}

bool GIKitRuntimeManager::AddProbeSet(const Hash128& hash, gikit::RadProbeSetCore& core, const LightProbes& table)
{
    HLRTManager* manager = GetGIUpdateManager();
    if (!manager)
        return false;
    const int32_t first = table.GetProbeSetFirstProbe(hash);
    const int32_t probes = gikit::GetProbeCount(core);
    // The sum is formed in 64 bits so that it can't wrap. With 100 probes in the buffer, 10 from
    // probe 90 end at 100 and fit, while 11 would end at 101 and are refused.
    if (first < 0 || probes < 0 || int64_t(first) + int64_t(probes) > int64_t(m_ProbeOutput.size())) {
        VEXIL_ERROR(FormatString("Error adding probe set: Its %d probes from probe %d do not fit the %d probes of "
                                 "the scene.",
                                 probes, first, int(m_ProbeOutput.size()))
                        .c_str());
        return false;
    }
    // The probe set is given this address in m_ProbeOutput, so the vector must not be resized
    // while the set exists; ResizeProbeOutput removes the sets first.
    float* output = reinterpret_cast<float*>(m_ProbeOutput.data() + first);
    gikit::ProbeSet* probeSet = manager->AllocateProbeSet(&core, output);
    if (!probeSet) {
        VEXIL_ERROR("Error adding probe set: Failed to allocate probe set.");
        return false;
    }
    if (gikit::GetEnvironmentResolution(core) != int32_t(gikit::kEnvironmentResolution)) {
        // The probe set is still owned here and has to be deleted, as after a refused AddProbeSet
        // below. Once accepted, it belongs to the update manager.
        delete probeSet;
        VEXIL_ERROR("Error adding probe set: Environment resolution is not matching.");
        return false;
    }
    if (!manager->AddProbeSet(probeSet)) {
        delete probeSet;
        VEXIL_ERROR("Error adding probe set: Failed to add probe set to manager.");
        return false;
    }
    manager->QueueEnvironmentGuid(probeSet->guid, m_EnvironmentGuid);
    m_ProbeSetsByGuid[probeSet->guid] = probeSet;
    m_DataHashByGuid[probeSet->guid] = hash;
    return true;
}

void GIKitRuntimeManager::RemoveAllProbeSets()
{
    if (!m_UpdateManager)
        return;
    // Queues all removals and flushes once for the lot. The current set is being walked and so
    // isn't emptied here; the caller clears it afterwards.
    for (const GIObjectRecord& record : m_CurrentProbeSets) {
        m_UpdateManager->RemoveProbeSet(record.guid);
        m_DataHashByGuid.erase(record.guid);
        m_ProbeSetsByGuid.erase(record.guid);
    }
    m_UpdateManager->Flush();
    m_UpdateManager->DestroyRemovedProbeSets();
}

void GIKitRuntimeManager::ResizeProbeOutput(int32_t probeCount)
{
    if (m_UpdateManager) {
        // The probe sets write into the buffer: none may outlive it.
        RemoveAllProbeSets();
        m_CurrentProbeSets.clear();
    }
    // The entries start at zero and a negative count is taken as none. The storage may move, so a
    // pointer given to the light probes earlier is stale until LoadLevelGI sets it again.
    m_ProbeOutput.assign(size_t(std::max(probeCount, 0)), SHFirstOrderPacked{});
}

// Output textures.

uint8_t* GIKitRuntimeManager::GetSystemOutputPixels(const gikit::Guid& guid, AtlasTextureSet*& set, int32_t output,
                                                    int32_t width, int32_t height)
{
    // Finds or creates the system's atlas and returns the address of its first texel there, so the
    // kit can write straight into texture memory. A returned address comes with one reference
    // counted on the set; on null the set is null too and no reference is left behind.
    CheckGITextureThread();
    set = nullptr;
    const GIKitSystemInformation* system = FindMappedSystem(guid);
    const GIKitSystemAtlasInformation* atlas = system ? FindMappedAtlas(*system) : nullptr;
    if (!atlas)
        return nullptr;
    const int32_t size = atlas->atlasSize;
    const int32_t x = system->atlasOffsetX;
    const int32_t y = system->atlasOffsetY;
    // Refuses a rectangle that would let the kit write outside the atlas. In an atlas of 64, a
    // width of 4 at offset 60 ends at 64 and fits; a width of 5 does not.
    if (size <= 0 || size > Texture2D::kMaxTextureSide || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        int64_t(x) + width > size || int64_t(y) + height > size) {
        VEXIL_ERROR(FormatString("GI: the output of system 0x%s (%d x %d at %d, %d) does not fit its %d x %d atlas.",
                                 Hash128ToString(DataHashOf(guid)).c_str(), width, height, x, y, size, size)
                        .c_str());
        return nullptr;
    }
    AtlasTextureSet* found = nullptr;
    auto mapped = m_AtlasTexturesByKey.find(atlas->atlasHash);
    if (mapped != m_AtlasTexturesByKey.end()) {
        found = mapped->second;
        found->refCount.fetch_add(1, std::memory_order_seq_cst);
    } else {
        found = new AtlasTextureSet();
        // Starts with the caller's reference. The list owns the set and the map merely finds it by
        // atlas hash, so a set can leave the map and still exist until it is freed.
        found->refCount.store(1);
        m_AtlasTextureSets.push_back(found);
        m_AtlasTexturesByKey[atlas->atlasHash] = found;
        m_TextureSetsChanged = true;
    }
    using GIKitRuntimeManagerDetail::ResolveTexture;
    // Creates a slot's texture on first use, or again when its ID no longer resolves. It is marked
    // dirty at once, so that the next ApplyOutputTextures uploads it even if the kit has not
    // written to it.
    auto ensure = [&](int32_t t) -> Texture2D* {
        Texture2D* texture = ResolveTexture(found->textures[t]);
        if (!texture) {
            texture =
                CreateGITexture2D(size, size, kTexFormatRGBA32, GIKitRuntimeManagerDetail::kAtlasLightmapFormats[t],
                                  GIKitRuntimeManagerDetail::kAtlasTextureNames[t]);
            found->textures[t] = texture ? texture->GetInstanceID() : 0;
            found->dirty[t].store(1);
            m_TextureSetsChanged = true;
        }
        return texture;
    };
    const int32_t t = output == 1 ? 1 : 0;
    Texture2D* texture = ensure(t);
    if (output == 1) {
        const RadiosityData* data = m_DataStore.FindSystemData(DataHashOf(guid));
        // Asking for output 1 also fills the directionality slot from the precomputed normal
        // texture. A failure here is reported but doesn't stop the output itself from being
        // returned.
        Texture2D* directionality = ensure(2);
        const RadiosityNormalTexture* normal = data ? data->normalTexture : nullptr;
        if (directionality && normal && normal->texels) {
            if (normal->width < 0 || normal->height < 0 || int64_t(x) + normal->width > size ||
                int64_t(y) + normal->height > size) {
                VEXIL_ERROR("GI: a system's directionality image does not fit its atlas; it is not copied.");
            } else {
                directionality->MakeTextureDataUnique();
                uint8_t* base = directionality->GetTexData()->GetImageData(0, 0);
                // Copied row by row, as a source row is narrower than an atlas row. In an atlas of
                // 64 with the system at (8, 4), row 1 lands at ((4 + 1) * 64 + 8) * 4 = byte 1312.
                for (int32_t row = 0; row < normal->height; ++row)
                    memcpy(base + (size_t(y + row) * size_t(size) + size_t(x)) * 4,
                           normal->texels + size_t(row) * size_t(normal->width), size_t(normal->width) * 4);
                found->dirty[2].store(1);
            }
        }
    }
    if (!texture || !texture->GetTexData()) {
        // Gives back the reference taken above. A set made just for this call then stands at zero,
        // and the next UpdateLate unmaps and frees it.
        found->refCount.fetch_sub(1, std::memory_order_seq_cst);
        return nullptr;
    }
    // Has to precede taking the address, which must point into storage that belongs to this
    // texture alone.
    texture->MakeTextureDataUnique();
    set = found;
    return texture->GetTexData()->GetImageData(0, 0) + (size_t(y) * size_t(size) + size_t(x)) * 4;
}

int32_t GIKitRuntimeManager::GetSystemOutputRowBytes(const gikit::Guid& guid)
{
    const GIKitSystemInformation* system = FindMappedSystem(guid);
    const GIKitSystemAtlasInformation* atlas = system ? FindMappedAtlas(*system) : nullptr;
    // The stride is that of the whole atlas, not of the system's rectangle: an atlas of 512 gives
    // 2048 bytes. An unmapped system gives 0.
    return atlas ? atlas->atlasSize * 4 : 0;
}

void GIKitRuntimeManager::MarkSystemOutputDirty(const gikit::Guid& guid, int32_t output)
{
    const GIKitSystemInformation* system = FindMappedSystem(guid);
    const GIKitSystemAtlasInformation* atlas = system ? FindMappedAtlas(*system) : nullptr;
    auto mapped = atlas ? m_AtlasTexturesByKey.find(atlas->atlasHash) : m_AtlasTexturesByKey.end();
    // Sets a flag and uploads nothing itself; ApplyOutputTextures picks it up. Outputs other than
    // 1 share slot 0, as in GetSystemOutputPixels.
    if (mapped != m_AtlasTexturesByKey.end())
        mapped->second->dirty[output == 1 ? 1 : 0].store(1);
}

Texture2D* GIKitRuntimeManager::GetSystemTexture(const gikit::Guid& guid, int32_t textureIndex)
{
    const GIKitSystemInformation* system = FindMappedSystem(guid);
    const GIKitSystemAtlasInformation* atlas = system ? FindMappedAtlas(*system) : nullptr;
    auto mapped = atlas ? m_AtlasTexturesByKey.find(atlas->atlasHash) : m_AtlasTexturesByKey.end();
    if (mapped == m_AtlasTexturesByKey.end() || textureIndex < 0 || textureIndex > 2)
        return nullptr;
    return GIKitRuntimeManagerDetail::ResolveTexture(mapped->second->textures[textureIndex]);
}

void GIKitRuntimeManager::UpdateLightmapSettingsTextures()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    if (!settings)
        return;
    const GIKitSceneMapping& mapping = settings->GetGIKitSceneMapping();
    std::vector<RealtimeLightmapTextures> triples;
    // One triple for each atlas, in the mapping's order, so a triple's index equals the atlas
    // index. Black textures stand in for missing ones to keep that order intact and the entries
    // usable.
    for (const GIKitSystemAtlasInformation& atlas : mapping.m_SystemAtlases) {
        Texture* textures[3] = {nullptr, nullptr, nullptr};
        auto mapped = m_AtlasTexturesByKey.find(atlas.atlasHash);
        for (int t = 0; t < 3; ++t) {
            textures[t] = mapped != m_AtlasTexturesByKey.end()
                              ? GIKitRuntimeManagerDetail::ResolveTexture(mapped->second->textures[t])
                              : nullptr;
            if (!textures[t])
                textures[t] = GetBlackTexture();
        }
        RealtimeLightmapTextures triple;
        triple.lightmap = textures[0];
        triple.directionality = textures[1];
        triple.normal = textures[2];
        triples.push_back(triple);
    }
    settings->SetRealtimeLightmapTextures(triples.data(), int(triples.size()));
}

void GIKitRuntimeManager::ApplyOutputTextures()
{
    CheckGITextureThread();
    bool applied = false;
    for (auto& [key, set] : m_AtlasTexturesByKey) {
        for (int t = 0; t < 3; ++t) {
            // Reading and clearing in one atomic step means a mark set while the texture is being
            // applied survives for the next update instead of being lost.
            if (set->dirty[t].exchange(0) == 0)
                continue;
            if (Texture2D* texture = GIKitRuntimeManagerDetail::ResolveTexture(set->textures[t])) {
                texture->Apply(false, false);
                applied = true;
            }
        }
    }
    if (m_UpdateManager)
        for (auto& [guid, probeSet] : m_ProbeSetsByGuid)
            m_UpdateManager->ClearProbeSetOutputUpdated(guid);
    if (applied)
        ++m_TextureVersion;
}

void GIKitRuntimeManager::UnmapUnboundTextureSets()
{
    for (auto it = m_AtlasTexturesByKey.begin(); it != m_AtlasTexturesByKey.end();) {
        if (it->second->refCount.load() == 0)
            it = m_AtlasTexturesByKey.erase(it);
        else
            ++it;
    }
}

// Deletes the textures but not the set itself, which the callers delete next. The changed flag
// makes UpdateLate give the settings a list without these textures.
void GIKitRuntimeManager::ReleaseTextureSet(AtlasTextureSet* set)
{
    CheckGITextureThread();
    for (int32_t& id : set->textures) {
        if (Texture2D* texture = GIKitRuntimeManagerDetail::ResolveTexture(id))
            DeleteObject(texture);
        id = 0;
    }
    m_TextureSetsChanged = true;
}

void GIKitRuntimeManager::FreeUnboundTextureSets()
{
    for (size_t i = 0; i < m_AtlasTextureSets.size();) {
        AtlasTextureSet* set = m_AtlasTextureSets[i];
        if (set->refCount.load() != 0) {
            ++i;
            continue;
        }
        ReleaseTextureSet(set);
        delete set;
        // The last entry takes the freed one's place and the index stays, so the moved entry is
        // examined next. UnmapUnboundTextureSets must have run before, or the key map would keep
        // pointing at a deleted set.
        m_AtlasTextureSets[i] = m_AtlasTextureSets.back();
        m_AtlasTextureSets.pop_back();
    }
}

void GIKitRuntimeManager::ReleaseAtlasTextureSets()
{
    for (AtlasTextureSet* set : m_AtlasTextureSets) {
        if (set->refCount.load() > 0) {
            // A system still writes into it: kept, with its textures, until the manager goes.
            VEXIL_ERROR("Attempting to release atlas texture that is in use. Cannot release texture.");
            m_HeldTextureSets.push_back(set);
            continue;
        }
        ReleaseTextureSet(set);
        delete set;
    }
    // The list can be emptied in one go, since each set was either deleted or handed to
    // m_HeldTextureSets above. The settings lose their textures too, as those may be among the
    // deleted ones.
    m_AtlasTextureSets.clear();
    m_AtlasTexturesByKey.clear();
    if (LightmapSettings* settings = GetLightmapSettingsPtr())
        settings->SetRealtimeLightmapTextures(nullptr, 0);
}

Hash128 GIKitRuntimeManager::GetDebugTextureHash(const gikit::Guid& system, int32_t type) const
{
    // The guid serves as the two seeds, and the type plus a version is the hashed message. Types 1
    // and 2 change with each albedo upload, types 3, 4 and 7 with each applied output, and other
    // types depend on guid and type alone.
    uint64_t first = uint64_t(system.words[0]) | (uint64_t(system.words[1]) << 32);
    uint64_t second = uint64_t(system.words[2]) | (uint64_t(system.words[3]) << 32);
    int32_t words[2] = {type, 0};
    size_t length = 4;
    if (type == 1 || type == 2) {
        words[1] = m_AlbedoVersion;
        length = 8;
    } else if (type == 3 || type == 4 || type == 7) {
        words[1] = m_TextureVersion;
        length = 8;
    }
    SpookyHash128(words, length, &first, &second);
    Hash128 hash;
    memcpy(hash.bytes, &first, 8);
    memcpy(hash.bytes + 8, &second, 8);
    return hash;
}

bool GIKitRuntimeManager::FillDebugPixels(const RadiosityData& data, int32_t type, int32_t& width, int32_t& height,
                                          std::vector<uint8_t>& pixels)
{
    if (!data.systemCore)
        return false;
    if (type == 1 || type == 2) {
        gikit::GetTextureAlbedoSize(*data.systemCore, width, height);
        // Reads the buffers without allocating them, so after ReleaseCachedData there is nothing
        // to show until something asks for the pixels again.
        const uint8_t* source = type == 1 ? data.albedoTextureData : data.emissiveTextureData;
        if (!source || width <= 0 || height <= 0)
            return false;
        pixels.assign(source, source + size_t(width) * size_t(height) * 4);
        return true;
    }
    // Input lighting: one pixel a sample point, lit by a copy of the system's input lighting the kit makes.
    const int32_t points = data.inputWorkspace ? gikit::GetNumberOfPointsInInputWorkspace(*data.inputWorkspace) : 0;
    if (type != 7 || points <= 0 || !m_UpdateManager)
        return false;
    // A near-square image with room for every point: 10 points give a width of 3 and a height of
    // int(3.33 + 1) = 4, so 12 pixels. Because of the added 1, even 9 points get a spare row, and
    // index i stays inside the buffer.
    width = std::max(1, int32_t(std::sqrt(double(points))));
    height = int32_t(double(points) / double(width) + 1.0);
    float lighting[gikit::kInputLightingFloats] = {};
    m_UpdateManager->QueueCopyInputLighting({gikit::GetGuid(data.systemCore->header), lighting});
    // The copy goes into a local array, so the flush is needed before the values are read and
    // before the array goes out of scope.
    m_UpdateManager->Flush();
    pixels.assign(size_t(width) * size_t(height) * 4, 0);
    for (int32_t i = 0; i < points; ++i) {
        gikit::DebugPoint position;
        gikit::LitDebugPoint lit;
        if (!gikit::GetInputWorkspaceDebugPoint(*data.inputWorkspace, i, position) ||
            !gikit::GetInputWorkspaceLitDebugPoint(*data.inputWorkspace, lighting, i, lit))
            continue;
        const ColorRGBA32 color = ColorRGBAf(lit.color[0], lit.color[1], lit.color[2], lit.color[3]).ToColorRGBA32();
        memcpy(&pixels[size_t(i) * 4], &color, 4);
    }
    return true;
}

Texture2D* GIKitRuntimeManager::CreateDebugTexture(const gikit::Guid& guid, int32_t type)
{
    int32_t systemIndex = -1;
    const GIKitSystemInformation* system = FindMappedSystem(guid, &systemIndex);
    const GIKitSceneMapping* mapping = GIKitRuntimeManagerDetail::FindSceneMapping();
    RadiosityData* data = m_DataStore.FindSystemData(DataHashOf(guid));
    if (!system || !mapping || !data || !data->systemCore)
        return nullptr;
    // The first system of a terrain's grid of chunks shows them all.
    int32_t columns = 1;
    int32_t rows = 1;
    // The chunks are expected as consecutive systems from this one on. If no grid is known, or it
    // would run past the end of the mapping, the system is shown alone.
    if (!mapping->GetTerrainChunkCounts(system->inputSystemHash, columns, rows) || columns < 1 || rows < 1 ||
        size_t(systemIndex) + size_t(columns) * size_t(rows) > mapping->m_Systems.size())
        columns = rows = 1;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    if (type == 1 || type == 2 || type == 7) {
        if (columns * rows == 1) {
            if (!FillDebugPixels(*data, type, width, height, pixels))
                return nullptr;
        } else {
            // Each chunk at (column x width, row x height); chunks of another size than the first are refused.
            std::vector<uint8_t> chunk;
            for (int32_t k = 0; k < columns * rows; ++k) {
                const GIKitSystemInformation& chunkSystem = mapping->m_Systems[size_t(systemIndex + k)];
                RadiosityData* chunkData = m_DataStore.FindSystemData(chunkSystem.radiositySystemHash);
                int32_t w = 0;
                int32_t h = 0;
                if (!chunkData || !FillDebugPixels(*chunkData, type, w, h, chunk) ||
                    (k > 0 && (w != width || h != height)))
                    return nullptr;
                width = w;
                height = h;
                if (k == 0)
                    pixels.assign(size_t(width) * size_t(height) * size_t(columns) * size_t(rows) * 4, 0);
                const size_t rowBytes = size_t(width) * size_t(columns) * 4;
                // Chunk k sits in column k % columns and row k / columns. With 2 columns of 8 x 4
                // chunks a full row is 64 bytes, so chunk 3 starts at (1 * 4 + 0) * 64 + 1 * 8 * 4
                // = byte 288.
                for (int32_t y = 0; y < height; ++y)
                    memcpy(&pixels[(size_t(k / columns) * size_t(height) + size_t(y)) * rowBytes +
                                   size_t(k % columns) * size_t(width) * 4],
                           &chunk[size_t(y) * size_t(width) * 4], size_t(width) * 4);
            }
            // Enlarged after the loop, which needs width and height as the size of a single chunk.
            width *= columns;
            height *= rows;
        }
    } else if (type == 3 || type == 4) {
        Texture2D* atlasTexture = GetSystemTexture(guid, type == 3 ? 0 : 1);
        const GIKitSystemAtlasInformation* atlas = FindMappedAtlas(*system);
        data->GetSystemOutputSize(width, height);
        // A terrain's chunks share their edge texels.
        width = columns * (width - 1) + 1;
        // Three rows of chunks 16 texels high give 3 * 15 + 1 = 46, not 48; a single chunk keeps
        // its 16.
        height = rows * (height - 1) + 1;
        if (!atlasTexture || !atlas || !atlasTexture->GetTexData() || width <= 0 || height <= 0 ||
            int64_t(system->atlasOffsetX) + width > atlas->atlasSize ||
            int64_t(system->atlasOffsetY) + height > atlas->atlasSize)
            return nullptr;
        const uint8_t* base = atlasTexture->GetTexData()->GetImageData(0, 0);
        for (int32_t row = 0; row < height; ++row) {
            const uint8_t* from =
                base +
                (size_t(system->atlasOffsetY + row) * size_t(atlas->atlasSize) + size_t(system->atlasOffsetX)) * 4;
            // Appended without the atlas stride, so the pixels end up tightly packed like those of
            // the other types, and one copy can fill the new texture.
            pixels.insert(pixels.end(), from, from + size_t(width) * 4);
        }
    } else {
        return nullptr;
    }
    const std::string name = FormatString("Vexil GI textype:%d (%dx%d)", type, width, height).c_str();
    Texture2D* texture =
        CreateGITexture2D(width, height, kTexFormatRGBA32, type == 2 || type == 3 ? 2 : 0, name.c_str());
    if (!texture)
        return nullptr;
    if (type != 2 && type != 3)
        texture->SetColorSpace(1);
    memcpy(texture->GetTexData()->GetImageData(0, 0), pixels.data(), pixels.size());
    if (type == 1 || type == 2 || type == 7)
        texture->SetFilterMode(0);
    texture->Apply(false, false);
    return texture;
}

// Lighting inputs.

void GIKitRuntimeManager::ApplyLightChanges(const GILightChanges& changes)
{
    HLRTManager* manager = GetGIUpdateManager();
    bool changed = false;
    // The light set is kept up to date even without an update manager; in that case the kit is
    // simply not told.
    for (const GILightEntry& removed : changes.toRemove) {
        if (manager)
            manager->RemoveLight(GIKitRuntimeManagerDetail::GuidOfHash(removed.lightHash));
        m_LightSet.erase(GetSortedGuidKey(removed));
        changed = true;
    }
    for (const GILightEntry& added : changes.toAdd) {
        m_LightSet.push_back(added);
        // Looked up without loading. A light that no longer exists or that FillKitInputLight
        // rejects stays in the light set but isn't sent, and doesn't cause an update by itself.
        const Light* light = dynamic_cast<Light*>(InstanceIDToObject(added.lightInstanceID, kInstanceIDToObjectNoLoad));
        gikit::InputLight record = MakeBlankKitInputLight();
        if (manager && light && FillKitInputLight(*light, record)) {
            manager->UpdateLight(GIKitRuntimeManagerDetail::GuidOfHash(added.lightHash), record);
            changed = true;
        }
    }
    if (changed)
        SetAllUpdateCounters();
}

GIEnvironmentHash GIKitRuntimeManager::GetEnvironmentHash() const
{
    const GISettings* settings = GIKitRuntimeManagerDetail::FindGISettings();
    // The recorded hash counts with baked lightmaps off, or with lighting mode 0 and realtime
    // lightmaps on. In the other cases a blank hash is reported, whatever was recorded.
    if (settings && ((settings->m_EnvironmentLightingMode == 0 && settings->m_EnableRealtimeLightmaps) ||
                     !settings->m_EnableBakedLightmaps))
        return GISceneManagerClient::GetEnvironmentHash();
    return GIEnvironmentHash{};
}

void GIKitRuntimeManager::SetEnvironmentHash(const GIEnvironmentHash& hash)
{
    HLRTManager* manager = GetGIUpdateManager();
    if (manager && !(hash == GIEnvironmentHash{})) {
        // 96 bytes per texel position: 6 faces of 4 floats of 4 bytes. A resolution of 16 needs 16
        // * 16 * 96 = 24576 bytes.
        const size_t bytes = size_t(m_EnvironmentResolution) * size_t(m_EnvironmentResolution) * 96;
        if (bytes != m_EnvironmentValuesSize) {
            gikit::Free(m_EnvironmentValues);
            m_EnvironmentValues = static_cast<float*>(gikit::Allocate(bytes, 16, "GIEnvironmentValues"));
            // A failed allocation is recorded as size 0, so the next call tries again; meanwhile
            // ComputeEnvironmentValues refuses the null buffer and the kit's environment is
            // removed.
            m_EnvironmentValuesSize = m_EnvironmentValues ? bytes : 0;
        }
        if (ComputeEnvironmentValues(m_EnvironmentResolution, m_EnvironmentValues))
            manager->UpdateEnvironment(m_EnvironmentGuid, m_EnvironmentResolution, m_EnvironmentValues);
        else
            manager->RemoveEnvironment(m_EnvironmentGuid);
        SetAllUpdateCounters();
    } else if (manager) {
        manager->RemoveEnvironment(m_EnvironmentGuid);
    }
    GISceneManagerClient::SetEnvironmentHash(hash);
}

bool GIKitRuntimeManager::ComputeEnvironmentValues(int32_t resolution, float* buffer) const
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    if (!buffer || !settings || resolution <= 0)
        return false;
    const float intensity = settings->GetAmbientIntensity();
    auto scaled = [intensity](const ColorRGBAf& c) {
        return ColorRGBAf(c.r * intensity, c.g * intensity, c.b * intensity, c.a * intensity);
    };
    const ColorRGBAf sky = scaled(settings->GetAmbientSkyColorSetting());
    const ColorRGBAf equator = scaled(settings->GetAmbientEquatorColor());
    const ColorRGBAf ground = scaled(settings->GetAmbientGroundColor());
    const size_t faceTexels = size_t(resolution) * size_t(resolution);
    auto fill = [&](int face, const float value[4]) {
        for (size_t i = 0; i < faceTexels; ++i)
            memcpy(buffer + (size_t(face) * faceTexels + i) * 4, value, 16);
    };
    const int32_t mode = settings->GetAmbientMode();
    // The sky capture applies the ambient intensity itself, when it converts the faces, and so
    // doesn't use the scaled colours above.
    if (mode == 0)
        return GIKitRuntimeManagerDetail::CaptureSkyboxEnvironment(*settings, resolution, buffer);
    if (mode == 1) {
        using GIKitRuntimeManagerDetail::DecodeByte;
        // In the cube's face order +X, -X, +Y, -Y, +Z, -Z, the sky colour is on top, the ground
        // below and the equator on the four sides.
        const ColorRGBAf faces[6] = {equator, equator, sky, ground, equator, equator};
        for (int face = 0; face < 6; ++face) {
            const float value[4] = {DecodeByte(faces[face].r), DecodeByte(faces[face].g), DecodeByte(faces[face].b),
                                    1.0f};
            fill(face, value);
        }
        return true;
    }
    // This path neither clamps nor rounds to 8 bits: a sky channel of 0.8 at intensity 2 is
    // decoded as 1.6, where the three-colour mode above would stop at 1.
    const float value[4] = {GIGammaToLinear(sky.r), GIGammaToLinear(sky.g), GIGammaToLinear(sky.b), sky.a};
    for (int face = 0; face < 6; ++face)
        fill(face, value);
    return true;
}

bool GIKitRuntimeManager::RefreshSystemInput(const gikit::Guid& guid)
{
    if (!m_UpdateManager)
        return false;
    RadiosityData* data = m_DataStore.FindSystemData(DataHashOf(guid));
    int32_t systemIndex = -1;
    const GIKitSystemInformation* system = FindMappedSystem(guid, &systemIndex);
    const GIKitSceneMapping* mapping = GIKitRuntimeManagerDetail::FindSceneMapping();
    if (!data || !data->systemCore || !system || !mapping)
        return false;
    uint8_t* albedo = data->GetAlbedoPixels();
    uint8_t* emission = data->GetEmissionPixels();
    int32_t width = 0;
    int32_t height = 0;
    gikit::GetTextureAlbedoSize(*data->systemCore, width, height);
    if (!albedo || !emission || width <= 0 || height <= 0)
        return false;
    std::vector<MetaPassRecord> records;
    const GIKitRendererInformation* renderers = mapping->GetSystemRenderers(systemIndex);
    // A system without renderers gives an empty record list, and the passes still run with it.
    for (uint32_t i = 0; renderers && i < mapping->GetSystemRendererCount(systemIndex); ++i) {
        const GIKitRendererInformation& information = renderers[i];
        Vector4f st = information.dynamicLightmapSTInSystem;
        // A live renderer supplies its current scale and offset; the values stored in the mapping
        // serve when the reference doesn't resolve to one.
        if (const Renderer* renderer = dynamic_cast<const Renderer*>(static_cast<Object*>(information.renderer)))
            st = GetRealtimeLightmapScaleOffsetInSystem(renderer, information);
        MetaPassRecord record{information.renderer.GetInstanceID(), {st.x, st.y, st.z, st.w}, {1, 1}, {0, 0}};
        // A terrain chunk: the part of the terrain's UV space its system covers.
        Vector4f chunk;
        if (mapping->GetTerrainChunkScaleOffset(record.instanceID, system->inputSystemHash, chunk)) {
            record.terrainScale[0] = chunk.x;
            record.terrainScale[1] = chunk.y;
            record.terrainOffset[0] = chunk.z;
            record.terrainOffset[1] = chunk.w;
        }
        records.push_back(record);
    }
    const MetaChartMap chart = data->chartMap
                                   ? MetaChartMap{data->chartMap->values, data->chartMap->width, data->chartMap->height}
                                   : MetaChartMap{nullptr, 0, 0};
    // The passes draw into scratch, so a failed one leaves the system's own buffer as it was. When
    // the emission pass fails, the albedo has already been replaced, but no upload is queued for
    // it here.
    std::vector<uint8_t> scratch(size_t(width) * size_t(height) * 4);
    if (!RenderAlbedo(width * 2, height * 2, records.data(), int32_t(records.size()), scratch.data(), 1, 1, kMetaAlbedo,
                      true, &chart))
        return false;
    memcpy(albedo, scratch.data(), scratch.size());
    const GISettings* settings = GIKitRuntimeManagerDetail::FindGISettings();
    if (settings && settings->m_EnableRealtimeLightmaps) {
        // With baked lightmaps off, emission marked as baked is included too, as no baked lightmap
        // would carry its light.
        const uint32_t flags =
            settings->m_EnableBakedLightmaps ? kMetaEmissionRealtime : kMetaEmissionRealtime | kMetaEmissionBaked;
        if (!RenderEmission(width * 2, height * 2, records.data(), int32_t(records.size()), scratch.data(), 1, 1, flags,
                            true, &chart))
            return false;
        memcpy(emission, scratch.data(), scratch.size());
    } else {
        // Clears emission left from a time when realtime lightmaps were on, which would otherwise
        // be uploaded again.
        memset(emission, 0, scratch.size());
    }
    // The upload waits for UpdateLate, which sends all pending systems together.
    m_PendingAlbedoUpload.push_back(guid);
    return true;
}

bool GIKitRuntimeManager::RefreshAllSystemInputs()
{
    bool all = true;
    // The refresh stands left of && so that one failing system doesn't keep the others from being
    // refreshed.
    for (const auto& [guid, system] : m_SystemsByGuid)
        all = RefreshSystemInput(guid) && all;
    return all;
}

bool GIKitRuntimeManager::RefreshPendingSystemInputs()
{
    std::vector<gikit::Guid> pending;
    // The list is taken over before the loop, so a refresh requested while it runs is kept for the
    // next update and can't disturb the iteration.
    pending.swap(m_PendingInputRefresh);
    bool all = true;
    for (const gikit::Guid& guid : pending)
        all = RefreshSystemInput(guid) && all;
    return all;
}

bool GIKitRuntimeManager::UploadSystemAlbedo(const gikit::Guid& guid)
{
    RadiosityData* data = m_DataStore.FindSystemData(DataHashOf(guid));
    if (!data || !m_UpdateManager)
        return false;
    uint8_t* albedo = data->GetAlbedoPixels();
    uint8_t* emission = data->GetEmissionPixels();
    m_UpdateManager->QueueSystemAlbedoData(guid, albedo, emission);
    return true;
}

bool GIKitRuntimeManager::UpdateRendererEmission(BaseRenderer* renderer, const ColorRGBAf& color)
{
    const GIKitSceneMapping* mapping = GIKitRuntimeManagerDetail::FindSceneMapping();
    const Renderer* component = dynamic_cast<const Renderer*>(renderer);
    const GIKitRendererInformation* information =
        component && mapping ? mapping->FindRendererInformation(component->GetInstanceID()) : nullptr;
    // systemId is used as an index into the mapping's systems, so a negative or too large one
    // means there is no system to change.
    if (!information || information->systemId < 0 || size_t(information->systemId) >= mapping->m_Systems.size())
        return false;
    const Hash128 dataHash = mapping->m_Systems[size_t(information->systemId)].radiositySystemHash;
    RadiosityData* data = m_DataStore.FindSystemData(dataHash);
    if (!data || !data->systemCore || !data->albedoWorkspace)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    gikit::GetTextureAlbedoSize(*data->systemCore, width, height);
    uint8_t* emission = data->GetEmissionPixels();
    if (!emission || width <= 0 || height <= 0)
        return false;
    // Colour channels are raised to at least 0, decoded and then capped, so a bright value of 3
    // ends as 255. Alpha is not decoded: 0.5 becomes 127.5 and rounds to 128.
    const uint8_t linear[4] = {uint8_t(std::round(std::min(1.0f, GIGammaToLinear(std::max(0.0f, color.r))) * 255.0f)),
                               uint8_t(std::round(std::min(1.0f, GIGammaToLinear(std::max(0.0f, color.g))) * 255.0f)),
                               uint8_t(std::round(std::min(1.0f, GIGammaToLinear(std::max(0.0f, color.b))) * 255.0f)),
                               uint8_t(std::round(std::min(1.0f, std::max(0.0f, color.a)) * 255.0f))};
    void* workspace = gikit::Allocate(
        std::max<size_t>(gikit::CalcMaterialGuidsLookupWorkspaceSize(*data->systemCore), 16), 16, "GIMaterialLookup");
    // The kit's material number is taken from the first four bytes of the renderer's instance
    // hash.
    uint32_t material = 0;
    memcpy(&material, information->instanceHash.bytes, 4);
    const int32_t written = gikit::UpdateMaterialInAlbedoTextures(*data->systemCore, material, linear, emission);
    gikit::Free(workspace);
    // No texel carries this material, so the buffer is unchanged and an upload would be wasted.
    if (written <= 0)
        return false;
    // The colour now sits in the stored emission without a meta pass having run. It lasts until
    // the next RefreshSystemInput of this system, which replaces the whole buffer.
    m_PendingAlbedoUpload.push_back(gikit::GetGuid(data->systemCore->header));
    return true;
}

// The cheap counterpart of a direct refresh: it finds the system the renderer belongs to and
// queues its guid, leaving the rendering for later. False means the renderer has no mapped system
// or its core isn't loaded.
bool GIKitRuntimeManager::RefreshRendererSystem(int32_t rendererInstanceID)
{
    const GIKitSceneMapping* mapping = GIKitRuntimeManagerDetail::FindSceneMapping();
    const GIKitRendererInformation* information =
        mapping ? mapping->FindRendererInformation(rendererInstanceID) : nullptr;
    if (!information || information->systemId < 0 || size_t(information->systemId) >= mapping->m_Systems.size())
        return false;
    const RadiosityData* data =
        m_DataStore.FindSystemData(mapping->m_Systems[size_t(information->systemId)].radiositySystemHash);
    if (!data || !data->systemCore)
        return false;
    QueueInputRefresh(gikit::GetGuid(data->systemCore->header));
    return true;
}
