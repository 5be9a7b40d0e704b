/*
 * Runs a camera's terrain pass over the joined terrains: a cull refreshes per-camera renderers,
 * picks patch detail, links and stitches neighbours, then submits patches, details and trees. Tree
 * visibility is a separate round trip, in which scene nodes are collected first and a culling
 * callback later sets a byte for each one seen. One manager instance, made at module start, holds
 * the terrain lists and those bytes, and the static culling callback reaches it through a
 * file-level pointer. The remaining code answers terrain queries and keeps lightmap indices valid
 * when they are cleared or when scenes are loaded additively.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeAndDetailDrawing.h"

#include <algorithm>
#include <limits>

namespace Vexil {

namespace {

// Non-null only between the module's initialize and clean-up; MarkVisibleTrees is static and finds
// its instance here.
TerrainManager* s_TerrainManager = nullptr;

// Does nothing, because RegisterTerrainModule registers the classes itself before it hands this
// over as the registration step.
void TerrainModuleNoRegistration() {}

// Needs both the render flag and the terrain's own switch. The LOD, neighbour, stitching and
// submission steps of CullAllTerrains share this test, so a terrain skipped by one is skipped by
// the others.
bool DrawsHeightmap(const Terrain& terrain)
{
    return (terrain.GetRenderFlags() & kTerrainRenderHeightmap) != 0 && terrain.m_DrawHeightmap;
}

// Adapts the callback's signature to OffsetLoadedLightmapIndices, which has no use for the string
// argument.
void TerrainAfterAwakeLoadedObjects(const char*, LoadedObjectQueue& objects, int awakeMode)
{
    TerrainManager::OffsetLoadedLightmapIndices(objects, awakeMode);
}

}  // namespace

void InitializeTerrainModule()
{
    // The pool comes first and is destroyed last in the clean-up, so it outlives the manager.
    TerrainPatchRenderer::CreatePool();
    GetGlobalCallbacks().afterAwakeLoadedObjects.Register(&TerrainAfterAwakeLoadedObjects);
    s_TerrainManager = new TerrainManager();
    // Published last, so users of the interface only ever get a fully constructed manager.
    SetTerrainManagerInterface(s_TerrainManager);
}

void CleanupTerrainModule()
{
    delete s_TerrainManager;
    s_TerrainManager = nullptr;
    SetTerrainManagerInterface(nullptr);
    TerrainPatchRenderer::DestroyPool();
}

TerrainManager* GetTerrainManager() { return s_TerrainManager; }

TerrainManager::TerrainManager() { GetGlobalCallbacks().afterCulling.Register(&TerrainManager::MarkVisibleTrees); }

TerrainManager::~TerrainManager() { GetGlobalCallbacks().afterCulling.Unregister(&TerrainManager::MarkVisibleTrees); }

// Visits in joining order and skips terrains whose trees are switched off or whose tree distance
// is practically zero. The negated comparison also rejects a NaN distance. Collection and callback
// registration both go through here, so they apply the same filter.
template <class Visit>
void TerrainManager::ForEachTreeRecord(Visit visit)
{
    CameraManager* cameras = GetCameraManagerPtr();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    for (Terrain* terrain : m_ActiveTerrains) {
        if ((terrain->GetRenderFlags() & kTerrainRenderTrees) == 0 || !terrain->m_DrawTreesAndFoliage ||
            !(terrain->m_TreeDistance > 0.001f))
            continue;
        TerrainCameraRenderers* record = terrain->GetOrCreateCameraRenderers(camera);
        if (record != nullptr && record->treeRenderer != nullptr)
            visit(*record->treeRenderer);
    }
}

// Appends the nodes and bounds of each tree renderer, then sizes the visited bytes to the whole
// node array, including entries that were there before the call. A visible index can therefore
// address its byte directly, without an offset.
void TerrainManager::CollectTreeSceneNodes(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds)
{
    ForEachTreeRecord([&](TerrainTreeSceneNodes& trees) { trees.CollectSceneNodes(nodes, bounds); });
    m_TreeVisited.resize_initialized(nodes.size(), 0);
    // The resize gives only newly added elements the initial value, so bytes kept from the
    // previous collection must be cleared here.
    std::fill(m_TreeVisited.begin(), m_TreeVisited.end(), UInt8(0));
}

void TerrainManager::RegisterTreeCullCallbacks(void** table, int count)
{
    ForEachTreeRecord([&](TerrainTreeSceneNodes& trees) {
        // Stays -1 when the renderer supplies no slot, and the range test below then leaves the
        // table untouched.
        int index = -1;
        void* record = trees.GetCullCallbackRecord(index);
        if (table != nullptr && index >= 0 && index < count)
            table[index] = record;
    });
}

// Runs after culling and turns the terrain list's visible indices into flags. It only ever sets
// bytes; CollectTreeSceneNodes clears them, so results add up until the next collection.
void TerrainManager::MarkVisibleTrees(CullingParameters&, CullingOutput& results)
{
    // The constructor registers this callback before the pointer is assigned, so a null manager
    // has to be tolerated.
    if (s_TerrainManager == nullptr)
        return;
    dynamic_array<UInt8>& visited = s_TerrainManager->m_TreeVisited;
    const IndexList& visible = results.visible[kRendererListTerrain];
    // Indices beyond the last collection are ignored: with 5 bytes, index 4 is marked and index 7
    // skipped. The cast to size_t makes a negative index huge, so it fails the same test.
    for (int i = 0; i < visible.size; ++i)
        if (size_t(visible.indices[i]) < visited.size())
            visited[size_t(visible.indices[i])] = 1;
}

void* TerrainManager::GetPhysicsHeightfield(Heightmap& heightmap) const { return heightmap.GetPhysicsHeightfield(); }

Vector3f TerrainManager::GetTerrainSize(const Heightmap& heightmap) const { return heightmap.GetSize(); }

// Converts the world position to 0..1 coordinates across the terrain and returns a world-space
// height. On failure it returns false and leaves height unwritten. The terrain's rotation and
// scale play no part, only its position and size.
bool TerrainManager::GetInterpolatedHeight(Object* terrainData, const Vector3f& terrainPosition,
                                           const Vector3f& worldPosition, float& height) const
{
    // The object arrives untyped, so its class is checked before the static cast.
    if (terrainData == nullptr || !IsDerivedFromClassID(terrainData->GetClassID(), TerrainData::GetClassIDStatic()))
        return false;
    const Heightmap& heightmap = static_cast<TerrainData*>(terrainData)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    // Zero or negative extents are refused before they are used as divisors below.
    if (heightmap.IsEmpty() || size.x <= 0.0f || size.z <= 0.0f)
        return false;
    // With the terrain at x = 100 and a size of 200, world x = 150 gives u = 0.25.
    const float u = (worldPosition.x - terrainPosition.x) / size.x;
    const float v = (worldPosition.z - terrainPosition.z) / size.z;
    // Both edges count as inside. Written as a negated conjunction so that NaN coordinates are
    // rejected too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

// Works in separate passes over the terrains, because each pass reads what the one before it left
// on all of them. The frame list is rebuilt even when there is no current camera; the passes after
// the first then do not run.
void TerrainManager::CullAllTerrains(UInt32 cullingMask)
{
    m_FrameTerrains.clear();
    CameraManager* cameras = GetCameraManagerPtr();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    for (Terrain* terrain : m_ActiveTerrains) {
        // The mask has one bit per layer: a terrain on layer 8 passes only if bit 256 is set.
        if (!terrain->IsAttached() || (cullingMask & (1u << terrain->GetGameObject().GetLayer())) == 0)
            continue;
        // Added before its renderers are known to exist, which is why the later passes look the
        // renderer up again and test it for null.
        m_FrameTerrains.push_back(terrain);
        // A moved terrain drops the renderers of all its cameras. This has to precede
        // GetOrCreateCameraRenderers, which then makes new ones within the same cull.
        if (terrain->UpdateCachedPosition())
            terrain->DestroyAllCameraRenderers();
        terrain->DropStaleCameraRenderers();
        terrain->ApplyPendingChanges();
        TerrainCameraRenderers* record = terrain->GetOrCreateCameraRenderers(camera);
        if (record == nullptr)
            continue;
        terrain->GetTerrainData()->GetSplatDatabase().UpdateBaseMapIfDirty();
        if (!DrawsHeightmap(*terrain))
            continue;
        TerrainLODView view;
        view.position = camera->GetPosition();
        view.nearClip = camera->GetNear();
        view.fieldOfView = camera->GetFieldOfView();
        view.pixelHeight = camera->GetPixelRect().height;
        // Equality, not a bit test: a terrain drawing nothing but its heightmap gets an unlimited
        // base map distance, while one that also has the tree flag uses m_SplatMapDistance.
        const float baseMapDistance = terrain->GetRenderFlags() == kTerrainRenderHeightmap
                                          ? std::numeric_limits<float>::max()
                                          : terrain->m_SplatMapDistance;
        record->renderer->UpdateLOD(view, terrain->m_HeightmapMaximumLOD, terrain->m_HeightmapPixelError,
                                    baseMapDistance);
    }
    if (camera == nullptr)
        return;
    // Neighbours see each other's selection only once every terrain has made its own.
    const SInt32 cameraID = camera->GetInstanceID();
    // Looks up without creating, so a neighbour that has no renderer for this camera counts as no
    // neighbour.
    auto neighbourRenderer = [cameraID](Terrain* neighbour) {
        return neighbour != nullptr ? neighbour->GetRendererForCamera(cameraID) : nullptr;
    };
    for (Terrain* terrain : m_FrameTerrains)
        if (TerrainRenderer* renderer = terrain->GetRendererForCamera(cameraID); renderer && DrawsHeightmap(*terrain))
            renderer->SetNeighbours(
                neighbourRenderer(terrain->GetNeighbor(0)), neighbourRenderer(terrain->GetNeighbor(1)),
                neighbourRenderer(terrain->GetNeighbor(2)), neighbourRenderer(terrain->GetNeighbor(3)));
    // Runs after the neighbour pass has finished, so links are in place on every terrain before
    // any is stitched.
    for (Terrain* terrain : m_FrameTerrains)
        if (TerrainRenderer* renderer = terrain->GetRendererForCamera(cameraID); renderer && DrawsHeightmap(*terrain))
            renderer->ApplyStitching();
    for (Terrain* terrain : m_FrameTerrains) {
        TerrainRenderer* renderer = terrain->GetRendererForCamera(cameraID);
        if (renderer == nullptr || !DrawsHeightmap(*terrain))
            continue;
        // Lives on the stack for this iteration only; the submission points into it while
        // SubmitPatches runs.
        Material* passes[SplatMaterials::kMaxPasses] = {};
        SplatMaterials* materials = terrain->GetSplatMaterials();
        TerrainSubmission submission;
        submission.list = &camera->GetIntermediateRenderers();
        submission.layer = int(terrain->GetGameObject().GetLayer());
        submission.castShadows = terrain->m_CastShadows;
        submission.reflectionProbeUsage = terrain->m_ReflectionProbeUsage;
        if (terrain->m_ReflectionProbeUsage > 0)
            submission.probeAnchor = PPtr<Transform>(terrain->GetGameObject().FindTransform());
        submission.passMaterials = passes;
        submission.passMaterialCount = materials != nullptr ? materials->GetPassMaterials(passes) : 0;
        submission.baseMapMaterial = materials != nullptr ? materials->GetBaseMapMaterial() : nullptr;
        renderer->SubmitPatches(submission);
    }
    // Not tied to DrawsHeightmap, so details and trees can appear on a terrain whose ground is
    // hidden.
    for (Terrain* terrain : m_FrameTerrains)
        if (TerrainCameraRenderers* record = terrain->GetOrCreateCameraRenderers(camera))
            DrawTerrainDetailsAndTrees(*terrain, *record, *camera);
}

// Searches all loaded terrains rather than the active list, so those that never joined the manager
// are reset as well. Persistent objects are left alone. Both lightmap slots go back to no index,
// scale 1 and offset 0.
void TerrainManager::ClearLightmapIndices()
{
    std::vector<Object*> terrains;
    FindObjectsOfType(Terrain::GetClassIDStatic(), &terrains, false);
    for (Object* object : terrains) {
        if (object->IsPersistent())
            continue;
        auto* terrain = static_cast<Terrain*>(object);
        terrain->SetLightmapIndex(-1, 0);
        terrain->SetLightmapIndex(-1, 1);
        terrain->SetLightmapScaleOffset(Vector4f(1, 1, 0, 0), 0);
        terrain->SetLightmapScaleOffset(Vector4f(1, 1, 0, 0), 1);
    }
}

// Adding a terrain twice has no effect and keeps its place, which matters because GetActiveTerrain
// returns the first entry.
void TerrainManager::AddTerrain(Terrain& terrain)
{
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(&terrain);
}

// Clears the terrain from the frame list too, so that list keeps no pointer to a terrain that has
// left.
void TerrainManager::RemoveTerrain(Terrain& terrain)
{
    m_ActiveTerrains.erase(std::remove(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain),
                           m_ActiveTerrains.end());
    m_FrameTerrains.erase(std::remove(m_FrameTerrains.begin(), m_FrameTerrains.end(), &terrain), m_FrameTerrains.end());
}

Terrain* TerrainManager::GetActiveTerrain() const
{
    return m_ActiveTerrains.empty() ? nullptr : m_ActiveTerrains.front();
}

void TerrainManager::UnloadTerrainsFromGfxDevice()
{
    for (Terrain* terrain : m_ActiveTerrains)
        for (const TerrainCameraRenderers& record : terrain->GetCameraRenderers())
            record.renderer->UnloadBuffers();
}

Material* TerrainManager::GetTerrainBaseMapMaterial(const Terrain& terrain) const
{
    const SplatMaterials* materials = terrain.GetSplatMaterials();
    return materials != nullptr ? materials->GetBaseMapMaterial() : nullptr;
}

FastPropertyName TerrainManager::GetBaseMapTexturePropertyName() const
{
    static const FastPropertyName s_MainTex = FastPropertyName::FromString("_MainTex");
    return s_MainTex;
}

AABB TerrainManager::GetTerrainBounds(const Terrain& terrain) const { return terrain.GetTerrainBounds(); }

// Finds only objects already in memory; an unknown ID or an object of another class gives null.
Terrain* TerrainManager::FindTerrain(SInt32 instanceID) const
{
    return dynamic_cast<Terrain*>(InstanceIDToObject(instanceID, kInstanceIDToObjectNoLoad));
}

GameObject& TerrainManager::CreateTerrainGameObject(TerrainData* data)
{
    GameObject& gameObject = CreateGameObject("Terrain", true, 0, "Transform", "Terrain", nullptr);
    if (auto* terrain = static_cast<Terrain*>(gameObject.FindComponentByClassID(Terrain::GetClassIDStatic())))
        terrain->SetTerrainData(data);
    return gameObject;
}

// Rejoins attached terrains whose data does not list their game object as a user.
void TerrainManager::RefreshTerrainDataUsers()
{
    // Leaving and joining reorders the list: walk a copy.
    const std::vector<Terrain*> terrains = m_ActiveTerrains;
    for (Terrain* terrain : terrains) {
        TerrainData* data = terrain->GetTerrainData();
        if (data == nullptr || !terrain->IsAttached() || data->ContainsUser(&terrain->GetGameObject()))
            continue;
        terrain->RemoveFromManager();
        terrain->AddToManager();
    }
}

void TerrainManager::OffsetLoadedLightmapIndices(LoadedObjectQueue& objects, int awakeMode)
{
    // Only the additive loads append their lightmaps behind the scene's.
    if (awakeMode != 1 && awakeMode != 5)
        return;
    const int lightmapSettingsClass = LightmapSettings::GetClassIDStatic();
    const LightmapSettings* loaded = nullptr;
    // Stops at the first lightmap settings object among the loaded objects; without one, or with
    // an empty one, there is nothing to shift.
    for (int queue = 0; queue < LoadedObjectQueue::kQueueCount && loaded == nullptr; ++queue)
        for (const LoadedObjectEntry& entry : objects.GetQueue(queue))
            if (entry.object != nullptr && IsDerivedFromClassID(entry.classID, lightmapSettingsClass)) {
                loaded = static_cast<const LightmapSettings*>(entry.object);
                break;
            }
    if (loaded == nullptr || loaded->GetLightmaps().empty())
        return;
    const LightmapSettings* scene = GetLightmapSettingsPtr();
    // Counts as zero when the loaded settings are themselves the current ones, since nothing then
    // precedes their lightmaps.
    const int present = scene != nullptr && scene != loaded ? int(scene->GetLightmaps().size()) : 0;
    if (present == 0)
        return;
    for (int queue = 0; queue < LoadedObjectQueue::kQueueCount; ++queue)
        for (const LoadedObjectEntry& entry : objects.GetQueue(queue)) {
            if (entry.object == nullptr || !IsDerivedFromClassID(entry.classID, Terrain::GetClassIDStatic()))
                continue;
            auto* terrain = static_cast<Terrain*>(entry.object);
            const UInt16 index = terrain->GetLightmapIndex(0);
            // Terrains without a lightmap keep their marker. With 3 lightmaps present, a loaded
            // index 0 becomes 3 and 2 becomes 5. Only slot 0 is shifted.
            if (index != Terrain::kNoLightmap)
                terrain->SetLightmapIndex(int(index) + present, 0);
        }
}

}  // namespace Vexil

void RegisterTerrainClasses()
{
    RegisterTerrainClassLifecycles();
    SetClassLifecycleCallbacks(Vexil::Terrain::GetClassIDStatic(), &Vexil::Terrain::RegisterClass, nullptr, nullptr,
                               nullptr);
}

void RegisterTerrainModule()
{
    RegisterTerrainClasses();
    RegisterModule(&Vexil::TerrainModuleNoRegistration, &Vexil::InitializeTerrainModule, &Vexil::CleanupTerrainModule);
}
