/*
 * Turns a camera's culled renderers into opaque and transparent records and drives the frame over
 * them: opaque on the chosen path, skybox, opaque image effects, then transparent.
 * RenderCameraLoop takes a loop object from a stack indexed by nesting depth, and Render refills
 * its lists through BuildRecords before a path reads them. The depth and replacement passes stand
 * apart: they collect items of their own, sort them by a packed key and draw at once.
 * ReplacementSubShaderIndex picks the sub-shader for both kinds of work, a negative answer
 * dropping the slot. Records and items point into the visible entries, so that array has to stay
 * unmoved while they are in use.
 */
#include "Runtime/Rendering/CameraRenderLoop.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/DrawBatcher.h"
#include "Runtime/Rendering/DeferredRenderLoop.h"
#include "Runtime/Rendering/ForwardRenderLoop.h"
#include "Runtime/Rendering/VertexLitRenderLoop.h"
#include "Runtime/Rendering/ImageFilters.h"
#include "Runtime/Rendering/LightmapSetup.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Internal/PassDrawState.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// The device's wireframe flag as the render found it, put back however the render is left.
struct WireframeRestore {
    GfxDevice* device;
    bool wireframe;
    // A null device reads as wireframe off, and the destructor then leaves everything alone.
    explicit WireframeRestore(GfxDevice* d) : device(d), wireframe(d != nullptr && d->GetWireframe()) {}
    ~WireframeRestore()
    {
        if (device != nullptr)
            device->SetWireframe(wireframe);
    }
};

// The first queue found wins: the material's custom one, the replacement's sub-shader, the
// replacement shader as a whole, or without a replacement the material's shader. A custom queue of
// 3000 thus beats a replacement sub-shader that says 2000. A shader without a parsed form counts
// as 2000.
int QueueOf(const Vexil::Material& material, Shader& materialShader, Shader* replacement, int subShader)
{
    if (material.GetCustomRenderQueue() >= 0)
        return material.GetCustomRenderQueue();
    if (replacement != nullptr) {
        const Tessary::ParsedShader* parsed = replacement->GetParsedForm();
        if (parsed == nullptr)
            return 2000;
        // A negative queue on the sub-shader means it has none of its own, and the shader's queue
        // is used instead.
        if (subShader >= 0 && size_t(subShader) < parsed->subShaders.size() &&
            parsed->subShaders[size_t(subShader)]->queue >= 0)
            return parsed->subShaders[size_t(subShader)]->queue;
        return parsed->renderQueue;
    }
    const Tessary::ParsedShader* parsed = materialShader.GetParsedForm();
    return parsed != nullptr ? parsed->renderQueue : 2000;
}

// The material a slot draws with (the default one when the slot's is gone) and its shader; null when either is
// missing, and the slot draws nothing.
Vexil::Material* SlotMaterial(int instanceID, Shader*& shader)
{
    Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(instanceID);
    if (material == nullptr)
        material = GetDefaultMaterial();
    // The shader is written only once a material is found, so callers start it at null and test
    // the returned material alone.
    if (material == nullptr)
        return nullptr;
    shader = material->GetShaderOrError();
    return shader != nullptr ? material : nullptr;
}

uint32_t LightmapIndicesOf(const BaseRenderer& renderer)
{
    // A negative index is swapped for kNoLightmapIndex before packing, because casting -1 directly
    // would give 4294967295.
    auto half = [&](int which) {
        const int index = renderer.GetLightmapIndexInt(which);
        return index < 0 ? uint32_t(kNoLightmapIndex) : uint32_t(index);
    };
    return PackLightmapIndices(half(0), half(1));
}

// Cameras render one at a time; a render started inside another's gets a loop of its own.
std::vector<std::unique_ptr<CameraRenderLoop>> s_Loops;
// The number of renders now running, and so also the index the next one takes: a camera rendered
// from inside the first one's render uses s_Loops[1] while s_Loops[0] is still busy.
size_t s_LoopDepth = 0;

}  // namespace

// Which sub-shader a slot draws with. Without a replacement it is the material shader's own
// choice; with one, the replacement's sub-shader whose tag value equals the material shader's. -1
// means the slot is not drawn.
int ReplacementSubShaderIndex(Shader& materialShader, Shader* replacement, int32_t tagID)
{
    if (replacement == nullptr)
        return materialShader.ChosenSubShaderIndex();
    // A negative tag ID means no tag to match, so the replacement's first sub-shader serves
    // whatever the material is.
    if (tagID < 0)
        return 0;
    const Tessary::ParsedShader* parsed = materialShader.GetParsedForm();
    if (parsed == nullptr)
        return -1;
    const int32_t value = parsed->GetTag(tagID, true);
    // A material shader that lacks the tag cannot match, so its slots drop out of the replaced
    // render.
    if (value < 0)
        return -1;
    return replacement->FindSubShaderWithTag(tagID, value);
}

// Mode 2 sorts by view depth for either projection and mode 0 only for an orthographic camera;
// everything else sorts by distance from the camera's position.
bool SortsByViewDepth(int32_t transparencySortMode, bool orthographic)
{
    return transparencySortMode == 2 || (transparencySortMode == 0 && orthographic);
}

namespace {

// Renderers in a row often share a material (sprites, particles, batches): its look-ups are made once per run.
// Slots whose material or shader is missing are looked up (and reported) each time.
struct ResolvedMaterial {
    // The ID the slot gave, not the material's own: they differ when the default material stands
    // in, and runs are matched on what the slots say.
    int instanceID = 0;
    Vexil::Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    int queue = 0;
    // True only after a complete look-up, so a failed one cannot be taken for a match on the ID.
    bool valid = false;
};

// What one build passes from renderer to renderer. The lists are the caller's, held by reference,
// and the resolved material carries over so that a run can span many renderers.
struct RecordLists {
    dynamic_array<RenderObjectRecord>& opaque;
    dynamic_array<RenderObjectRecord>& transparent;
    Shader* replacement;
    int32_t replacementTag;
    ResolvedMaterial resolved;
};

// What the records ask of a renderer: virtual questions of any renderer.
struct AnyRenderer {
    using Type = BaseRenderer;
    static float SortingFudge(const Type& r) { return r.GetSortingFudge(); }
    static int MaterialCount(const Type& r) { return r.GetMaterialCount(); }
    static int StaticBatchIndex(const Type& r) { return r.GetStaticBatchIndex(); }
    static uint16_t SortingGroupKey(const Type& r) { return r.GetSortingGroupKey(); }
    static int MaterialID(const Type& r, int slot) { return r.GetMaterial(slot).GetInstanceID(); }
    static int SubsetIndex(const Type& r, int slot) { return r.GetSubsetIndex(slot); }
    static bool CanRenderBatch(const Type& r) { return r.CanRenderBatch(); }
};

// The same of a renderer whose class is known to be exactly this one (what sprites and particles make): the
// answers are its own class's, asked without a virtual call.
struct ExactlyMeshIntermediateRenderer {
    using Type = MeshIntermediateRenderer;
    // Naming the class in the call (r.Type::) switches virtual dispatch off, which is right only
    // for an object of exactly this class. A subclass with its own override would get the wrong
    // answer here, hence the exact type test before this struct is used.
    static float SortingFudge(const Type& r) { return r.Type::GetSortingFudge(); }
    static int MaterialCount(const Type& r) { return r.Type::GetMaterialCount(); }
    static int StaticBatchIndex(const Type& r) { return r.Type::GetStaticBatchIndex(); }
    static uint16_t SortingGroupKey(const Type& r) { return r.Type::GetSortingGroupKey(); }
    static int MaterialID(const Type& r, int slot) { return r.Type::GetMaterial(slot).GetInstanceID(); }
    static int SubsetIndex(const Type& r, int slot) { return r.Type::GetSubsetIndex(slot); }
    static bool CanRenderBatch(const Type& r) { return r.Type::CanRenderBatch(); }
};

// Asks for the renderer a few entries ahead early: its leading part and the start of its subclass's fields.
// Inlined from the start: the compiler takes a call of nothing but prefetches for one without effect, and drops it.
__attribute__((always_inline)) inline void PrefetchRendererAhead(const VisibleRendererEntry* entries, size_t i,
                                                                 size_t count)
{
    constexpr size_t kPrefetchAhead = 4;
    // The last four entries have nothing far enough ahead: of 10 entries, index 5 asks for entry 9
    // and index 6 asks for nothing. The renderer pointer is read from the entry but not followed.
    if (i + kPrefetchAhead < count) {
        const char* ahead = reinterpret_cast<const char*>(entries[i + kPrefetchAhead].renderer);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + sizeof(BaseRenderer));
    }
}

// The record's batchRunType: the renderer's type when it may join a run of batched draws, given whether it
// batches.
inline uint8_t BatchRunTypeOf(const BaseRenderer& renderer, bool batches, int32_t staticKey)
{
    // Custom properties keep a renderer out of a run. A lightmap does so too, unless the renderer
    // is statically batched (a key other than 0).
    const bool joins =
        batches && renderer.GetCustomProperties() == nullptr && (staticKey != 0 || !renderer.HasAnyLightmap());
    return joins ? uint8_t(renderer.GetRendererType()) : kRecordNoBatchRun;
}

// Fills a record in memory nobody has initialized, so a field added to RenderObjectRecord needs
// its store here or it holds leftover bytes. Both the slot loop and the sprite run write through
// this one function.
inline void WriteRecord(RenderObjectRecord& record, const ResolvedMaterial& resolved, const VisibleRendererEntry& entry,
                        int slot, uint16_t subsetIndex, uint16_t mirrored, uint32_t lightmaps, int32_t staticKey,
                        uint16_t sortingGroupKey, uint32_t sortKey, float viewZ, float sortDistance,
                        uint8_t batchRunType)
{
    record.batchRunType = batchRunType;
    record.material = resolved.material;
    // Narrowed to 16 signed bits: queues up to 32767 keep their value.
    record.queue = int16_t(resolved.queue);
    record.subsetIndex = subsetIndex;
    // A sub-shader of -1 becomes 0xFFFF, which the mask cuts down to kNoSubShaderChosen itself, so
    // the record reads as having none chosen. The mirrored flag shares the field and has to lie
    // outside that mask.
    record.subShaderIndexAndFlags = uint16_t((uint16_t(resolved.subShader) & kNoSubShaderChosen) | mirrored);
    record.materialIndex = uint16_t(slot);
    record.lightmapIndices = lightmaps;
    record.staticBatchKey = staticKey;
    record.sortDistance = sortDistance;
    // The view looks down negative z, so the sign is turned: a centre at view z -12 is 12 deep.
    record.viewDepth = -viewZ;
    // Points into the visible array rather than copying the entry; growing or moving that array
    // would leave the record dangling.
    record.visibleEntry = &entry;
    record.shader = resolved.shader;
    record.sortingGroupKey = sortingGroupKey;
    record.rendererSortKey = sortKey;
}

uint16_t MirroredFlag(const VisibleRendererEntry& entry)
{
    // An odd number of negative scale axes turns the triangles' winding around, so the record has
    // to carry it to the draw.
    return (entry.transformInfo.transformType & kTransformOddNegativeScale) != 0 ? kRecordOddNegativeScale : 0;
}

// The records of one renderer's material slots.
template <class Ask>
void AddRendererRecords(const typename Ask::Type& renderer, const VisibleRendererEntry& entry, float viewZ,
                        float sortDistance, RecordLists& lists)
{
    // Sort distances grow towards the camera, so subtracting a positive fudge ranks the renderer
    // as farther away: -100 with a fudge of 5 becomes -105.
    sortDistance -= Ask::SortingFudge(renderer);
    const int count = Ask::MaterialCount(renderer);
    if (count <= 0)
        return;
    // These answers hold for the whole renderer, so they are asked once here and shared by the
    // records of its slots.
    const uint32_t lightmaps = LightmapIndicesOf(renderer);
    const int32_t staticKey = Ask::StaticBatchIndex(renderer);
    const uint16_t sortingGroupKey = Ask::SortingGroupKey(renderer);
    const uint32_t sortKey = renderer.GetSortKey();
    const uint16_t mirrored = MirroredFlag(entry);
    const uint8_t batchRunType = BatchRunTypeOf(renderer, Ask::CanRenderBatch(renderer), staticKey);
    ResolvedMaterial& resolved = lists.resolved;
    for (int slot = 0; slot < count; ++slot) {
        const int materialID = Ask::MaterialID(renderer, slot);
        // Slots with IDs 7, 7, 9 cost two look-ups. Reusing the sub-shader and queue along with
        // the material is right because the replacement and its tag stay fixed for the whole
        // build.
        if (!resolved.valid || materialID != resolved.instanceID) {
            // Cleared before the look-up, so that leaving through one of the exits below does not
            // keep the previous material under a valid mark.
            resolved.valid = false;
            Shader* materialShader = nullptr;
            Vexil::Material* material = SlotMaterial(materialID, materialShader);
            if (material == nullptr)
                continue;
            Shader* replacement = lists.replacement;
            // Without a replacement this stays -1, which the record keeps as no sub-shader chosen.
            int subShader = -1;
            if (replacement != nullptr) {
                subShader = ReplacementSubShaderIndex(*materialShader, replacement, lists.replacementTag);
                if (subShader < 0)
                    continue;
            }
            // Stored only when the slot is known to draw. The shader kept is the one to draw with,
            // so a replacement takes the place of the material's own.
            resolved = ResolvedMaterial{materialID,
                                        material,
                                        replacement != nullptr ? replacement : materialShader,
                                        subShader,
                                        QueueOf(*material, *materialShader, replacement, subShader),
                                        true};
        }
        // Written once, in place.
        RenderObjectRecord* record =
            (resolved.queue > kOpaqueQueueLimit ? lists.transparent : lists.opaque).push_back_uninitialized();
        // The list could not grow. This record is lost, but the resolved material stays good for
        // the next slot.
        if (record == nullptr)
            continue;
        WriteRecord(*record, resolved, entry, slot, uint16_t(Ask::SubsetIndex(renderer, slot)), mirrored, lightmaps,
                    staticKey, sortingGroupKey, sortKey, viewZ, sortDistance, batchRunType);
    }
}

// Whether the renderer's class is exactly the one sprites and particles make. The class descriptions are compared
// by address, without the call that compares their names: a class told apart only by its name (one made in another
// module) takes the questions of any renderer, which answer the same.
inline bool IsExactlyMeshIntermediateRenderer(const BaseRenderer& renderer)
{
    return &typeid(renderer) == &typeid(MeshIntermediateRenderer);
}

// A renderer a run of sprites or particles may go on with: exactly a mesh intermediate renderer, whose one slot
// draws the material resolved last. Such a renderer's record differs from the one before only in what the
// renderer and its entry give.
inline const MeshIntermediateRenderer* RunSprite(const BaseRenderer& renderer, const ResolvedMaterial& resolved)
{
    if (!IsExactlyMeshIntermediateRenderer(renderer))
        return nullptr;
    const auto& sprite = static_cast<const MeshIntermediateRenderer&>(renderer);
    // Comparing IDs is enough to stay in the run, so no material is looked up for the sprites that
    // follow.
    return ExactlyMeshIntermediateRenderer::MaterialID(sprite, 0) == resolved.instanceID ? &sprite : nullptr;
}

}  // namespace

// Refills both lists from the visible entries, in their order; nothing is sorted here. A renderer
// normally goes through AddRendererRecords slot by slot. After a mesh intermediate renderer, the
// inner loop takes over for as long as the following entries are of the same class and material,
// writing straight into reserved space.
void BuildRenderObjectRecords(const RecordFrame& frame, const dynamic_array<VisibleRendererEntry>& visible,
                              Shader* replacement, int32_t replacementTag, dynamic_array<RenderObjectRecord>& opaque,
                              dynamic_array<RenderObjectRecord>& transparent)
{
    opaque.clear();
    transparent.clear();
    RecordLists lists{opaque, transparent, replacement, replacementTag, ResolvedMaterial()};
    // In locals: the records' stores could otherwise be taken to change them.
    const Matrix4x4f& m = frame.worldToCamera;
    // Only the third row of the matrix is needed, as the view z of a centre is all that is
    // computed.
    const float m20 = m.Get(2, 0), m21 = m.Get(2, 1), m22 = m.Get(2, 2), m23 = m.Get(2, 3);
    const Vector3f cameraPosition = frame.cameraPosition;
    const bool byViewDepth = frame.sortByViewDepth;
    const VisibleRendererEntry* const entries = visible.data();
    const size_t entryCount = visible.size();
    // Gives an entry's view z and the value it sorts by, both larger for what is nearer. By
    // distance, a centre offset by (3, 0, 4) from the camera gives -25: the square orders like the
    // distance itself and saves a root.
    auto depths = [&](const VisibleRendererEntry& entry, float& viewZ, float& sortDistance) {
        const Vector3f c = entry.transformInfo.worldAABB.m_Center;
        viewZ = m20 * c.x + m21 * c.y + m22 * c.z + m23;
        sortDistance = byViewDepth ? viewZ : -SqrMagnitude(c - cameraPosition);
    };
    for (size_t i = 0; i < entryCount; ++i) {
        const VisibleRendererEntry& entry = entries[i];
        PrefetchRendererAhead(entries, i, entryCount);
        const BaseRenderer& renderer = *entry.renderer;
        // Renderers that only cast shadows are not seen by the camera, so they get no record.
        if (renderer.GetCastShadows() == kShadowCastingShadowsOnly)
            continue;
        float viewZ, sortDistance;
        depths(entry, viewZ, sortDistance);
        // The renderers sprites and particles make, asked without virtual calls: the class is known exactly.
        if (!IsExactlyMeshIntermediateRenderer(renderer)) {
            AddRendererRecords<AnyRenderer>(renderer, entry, viewZ, sortDistance, lists);
            continue;
        }
        AddRendererRecords<ExactlyMeshIntermediateRenderer>(static_cast<const MeshIntermediateRenderer&>(renderer),
                                                            entry, viewZ, sortDistance, lists);
        // The sprites after it of the material it resolved go into the same list, written in place, each asked
        // only what can differ between them.
        const ResolvedMaterial& resolved = lists.resolved;
        // A failed look-up leaves no material to go on with, and the last entry has no successor;
        // either way the outer loop carries on.
        if (!resolved.valid || i + 1 == entryCount)
            continue;
        // The same split as in AddRendererRecords, so the run continues the list its first sprite
        // went into.
        dynamic_array<RenderObjectRecord>& list = resolved.queue > kOpaqueQueueLimit ? transparent : opaque;
        const size_t first = list.size();
        // Room for the longest possible run is taken up front, so the writes below need no growth
        // check. If it cannot be had, the outer loop adds the sprites one at a time.
        if (!list.reserve(first + (entryCount - i - 1)))
            continue;
        // Taken after the reserve, which may have moved the list's storage.
        RenderObjectRecord* out = list.data() + first;
        while (i + 1 < entryCount) {
            const VisibleRendererEntry& next = entries[i + 1];
            const MeshIntermediateRenderer* sprite = RunSprite(*next.renderer, resolved);
            if (sprite == nullptr)
                break;
            // Advancing i here claims the entry, so the outer loop resumes after the run. The
            // entry that ends a run is left unclaimed and is handled there in full.
            PrefetchRendererAhead(entries, ++i, entryCount);
            // A shadows-only sprite gets no record but does not end the run either.
            if (sprite->GetCastShadows() == kShadowCastingShadowsOnly)
                continue;
            using Ask = ExactlyMeshIntermediateRenderer;
            depths(next, viewZ, sortDistance);
            const int32_t staticKey = Ask::StaticBatchIndex(*sprite);
            WriteRecord(*out++, resolved, next, 0, uint16_t(Ask::SubsetIndex(*sprite, 0)), MirroredFlag(next),
                        LightmapIndicesOf(*sprite), staticKey, Ask::SortingGroupKey(*sprite), sprite->GetSortKey(),
                        viewZ, sortDistance - Ask::SortingFudge(*sprite),
                        BatchRunTypeOf(*sprite, Ask::CanRenderBatch(*sprite), staticKey));
        }
        // The new records lie beyond the list's size until this line. With 40 records before and
        // 63 written, the size becomes 103, however much was reserved.
        list.resize_uninitialized(size_t(out - list.data()));
    }
}

// Copies the camera's matrix, pixel rectangle and position into the loop, then builds both lists
// from those copies. BeginListPass later sets the view from the same matrix, so drawing agrees
// with the depths the records hold.
void CameraRenderLoop::BuildRecords(CameraCullResults& results)
{
    m_CullResults = &results;
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    const Rectf rect = m_Camera.GetPixelRect();
    m_PixelRect[0] = rect.x;
    m_PixelRect[1] = rect.y;
    m_PixelRect[2] = rect.width;
    m_PixelRect[3] = rect.height;
    m_CameraPosition = m_Camera.GetPosition();
    m_SortByViewDepth = ::SortsByViewDepth(m_Camera.GetTransparencySortMode(), m_Camera.GetOrthographic());
    // An ID of 0 means the camera renders with the materials' own shaders.
    Shader* replacement =
        results.replacementShader != 0 ? PPtr<Shader>::FromInstanceID(results.replacementShader) : nullptr;
    const RecordFrame frame{m_WorldToCamera, m_CameraPosition, m_SortByViewDepth};
    BuildRenderObjectRecords(frame, results.scene.visibleRenderers, replacement, results.replacementTagID, m_Opaque,
                             m_Transparent);
}

// Draws one frame of the camera in two halves, split at kOpaqueQueueLimit. The queue range set
// before each half is what a RenderableQueueWalk made during it copies, so it has to be in place
// before the path's function is called.
void CameraRenderLoop::Render(int32_t renderingPath, CameraCullResults& results)
{
    const bool vertexLit = renderingPath == kRenderPathVertexLit;
    m_CullResults = &results;
    WireframeRestore wireframe(GetUncheckedGfxDevice());
    BuildRecords(results);
    m_QueueMin = 0;
    // The upper end is exclusive, hence the + 1: queue kOpaqueQueueLimit itself still belongs to
    // the opaque half, as it does when records are split.
    m_QueueMax = kOpaqueQueueLimit + 1;
    if (vertexLit) {
        RenderVertexLit(*this, m_Opaque, true, true);
    } else if (renderingPath == kRenderPathPrePass || renderingPath == kRenderPathDeferred) {
        // Records without a sub-shader of the path come back as leftovers, drawn forward in their sorted order.
        m_Leftovers.clear();
        RenderDeferredPath(*this, renderingPath, m_Opaque, m_Leftovers);
        // Deferred shading's leftovers draw without fog; the pre-pass path's keep it.
        const ForwardLightingHooks& lighting = GetForwardLightingHooks();
        const bool fogOff = renderingPath == kRenderPathDeferred && !m_Leftovers.empty();
        // The call hands back the setting it replaces, which is put back after the leftovers are
        // drawn. Without leftovers, or on the pre-pass path, the && keeps it from being called at
        // all.
        const bool fog = fogOff && lighting.setUseFog(false);
        RenderForward(*this, m_Leftovers, true, true, false);
        if (fogOff)
            lighting.setUseFog(fog);
    } else {
        RenderForward(*this, m_Opaque, true, false, true);
    }
    // The sky comes after the opaque geometry, whose depth can hide it, and before the transparent
    // geometry, which has to blend over it.
    m_Camera.RenderSkybox();
    // The opaque image effects run before the transparent records are drawn, so they work on an
    // image without them.
    RenderCameraImageEffects(m_Camera, m_Camera.GetTargetTexture(), true);
    // Starts just above the opaque half, so no renderable is called in both. The upper end is
    // exclusive again, which makes 4999 the last queue a walk reaches.
    m_QueueMin = kOpaqueQueueLimit + 1;
    m_QueueMax = 5000;
    if (vertexLit)
        RenderVertexLit(*this, m_Transparent, false, false);
    else
        RenderForward(*this, m_Transparent, false, false, false);
    // Released only now because the transparent half may still read them.
    ReleaseBuiltinTextures();
    // The results belong to the caller and may be gone after this. A queue walk made outside a
    // render finds null here and does nothing.
    m_CullResults = nullptr;
}

// Hands the texture over to the loop, which returns it to the temporary pool when it is replaced
// or the render ends. Null empties the slot. The slot has to be from 0 to kBuiltinTextureSlots -
// 1.
void CameraRenderLoop::SetBuiltinTexture(int slot, RenderTexture* texture)
{
    // Setting the same texture again must not release it, or the pool could give it out while the
    // slot still holds it.
    if (m_BuiltinTextures[slot] != nullptr && m_BuiltinTextures[slot] != texture)
        GetTemporaryRenderTexturePool().Release(m_BuiltinTextures[slot]);
    m_BuiltinTextures[slot] = texture;
}

void CameraRenderLoop::ReleaseBuiltinTextures()
{
    // By reference, so that the slot itself is nulled and a second call releases nothing twice.
    for (RenderTexture*& texture : m_BuiltinTextures) {
        if (texture != nullptr)
            GetTemporaryRenderTexturePool().Release(texture);
        texture = nullptr;
    }
}

// Copies the loop's queue range and finds the first renderable in it. A later change of the range
// does not reach this walk, so each half of the frame needs its own.
RenderableQueueWalk::RenderableQueueWalk(const CameraRenderLoop& loop) : m_QueueMax(loop.GetQueueMax())
{
    CameraManager* cameras = GetCameraManagerPtr();
    // With no manager or no cull results there is no map to walk, which CallUpTo tests for before
    // it calls anything.
    if (cameras == nullptr || loop.GetCullResults() == nullptr)
        return;
    m_Results = loop.GetCullResults();
    m_Renderables = &cameras->GetRenderables();
    m_Next = m_Renderables->lower_bound(loop.GetQueueMin());
}

// Calls the renderables up to and including the given queue and remembers where it stopped, so the
// queues have to be passed in rising order. With entries at 1000, 2000 and 2450 below the range's
// end, CallUpTo(2000) calls two and CallUpTo(2500) then calls the third. Returns whether anything
// was called.
bool RenderableQueueWalk::CallUpTo(int queue)
{
    bool called = false;
    while (m_Renderables != nullptr && m_Next != m_Renderables->end() && m_Next->first <= queue &&
           m_Next->first < m_QueueMax) {
        // Step past the entry first: a renderable may leave the map while it draws.
        Renderable* renderable = m_Next->second;
        ++m_Next;
        renderable->RenderRenderable(*m_Results);
        called = true;
    }
    return called;
}

// Runs the camera's opaque or final image effects between their two command buffer events. The
// events are executed even when there are no filters.
void RenderCameraImageEffects(Camera& camera, RenderTexture* target, bool afterOpaque)
{
    camera.ExecuteCommandBuffers(afterOpaque ? kCameraEventBeforeImageEffectsOpaque : kCameraEventBeforeImageEffects);
    ImageFilters& filters = camera.GetImageFilters();
    const bool uses = camera.UsesImageFilters();
    // Copying the drawn image out of the back buffer first is for display surfaces that keep earlier content
    // under multisampling; the surfaces here never ask for it.
    const bool copy = false;
    // A first target is reason enough to run the filters, even when their count is 0.
    const bool prepared = filters.GetFirstTarget() != nullptr;
    if (prepared || filters.Count() > 0) {
        filters.Render(target, uses, afterOpaque, copy, camera.IsHDRInUse());
        // What is drawn after the opaque effects has to land on top of their output, so that
        // becomes the camera's current target, before the event below is executed.
        if (afterOpaque && !copy && prepared)
            camera.SetCurrentTargetTexture(filters.GetOpaqueOutput(uses, false));
    }
    camera.ExecuteCommandBuffers(afterOpaque ? kCameraEventAfterImageEffectsOpaque : kCameraEventAfterImageEffects);
}

namespace {

// One material slot to draw in a depth pass. The key alone decides the order; the other fields are
// what the draw needs.
struct DepthItem {
    uint32_t key;
    int32_t subShader;
    Vexil::Material* material;
    const VisibleRendererEntry* entry;
    Shader* shader;
    int32_t materialIndex;
};

// Fades of one sign in the same sixteenth share a state; negative ones within a millionth.
bool SameLODFade(float a, float b)
{
    // Tested first, because -0.01 and 0.01 would both truncate to 0 in the comparison by
    // sixteenths.
    if ((a < 0.0f) != (b < 0.0f))
        return false;
    if (a < 0.0f)
        return std::fabs(a - b) <= 0.000001f;
    // 0.50 and 0.55 give 8.0 and 8.8, both 8, and share a state; 0.57 gives 9.12 and does not.
    return int(a * 16.0f) == int(b * 16.0f);
}

// What neighbouring items must have in common to be drawn without setting the pass again.
struct DepthState {
    float lodFade = 0.0f;
    const Vexil::Material* material = nullptr;
    const Shader* shader = nullptr;
    int32_t subShader = -1;
    // Property blocks are compared by hash, with 0 for a renderer that has none.
    uint32_t propertiesHash = 0;
    bool SameAs(const DepthState& other) const
    {
        return SameLODFade(lodFade, other.lodFade) && material == other.material && shader == other.shader &&
               subShader == other.subShader && propertiesHash == other.propertiesHash;
    }
};

}  // namespace

// Sets the fade for the draws that follow, in the device and in the global shader keywords. It has
// to come before the pass is set, since the passes here are chosen with those globals.
void ApplyLODFade(GfxDevice& device, float fade)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr) {
        // Without globals there are no keywords to carry the sign, so only the size of the fade is
        // set: -0.25 goes in as 0.25.
        device.SetLODFade(fade < 0 ? -fade : fade);
        return;
    }
    // SetupLODFade changes a keyword set, so the two global words are copied in and written back.
    // The result stays in the globals after the call, until something changes it again.
    ShaderKeywordSet keywords;
    keywords.words[0] = globals->globalKeywords[0];
    keywords.words[1] = globals->globalKeywords[1];
    SetupLODFade(device, keywords, fade);
    globals->globalKeywords[0] = keywords.words[0];
    globals->globalKeywords[1] = keywords.words[1];
}

namespace {

// The slot's item of a depth pass at that depth (view z), unless its material is missing or transparent or the
// chosen subshader has no shadow-caster pass.
void AddDepthItem(std::vector<DepthItem>& items, Vexil::Material* material, const VisibleRendererEntry& entry,
                  int32_t slot, float depth, Shader* replacement, int32_t replacementTag)
{
    if (material == nullptr)
        return;
    Shader* materialShader = material->GetShaderOrError();
    if (materialShader == nullptr)
        return;
    // The queue is the material's or its own shader's even under a replacement, unlike QueueOf:
    // the replacement changes how a slot is drawn here, not whether it counts as opaque.
    const int queue = material->GetCustomRenderQueue() >= 0        ? material->GetCustomRenderQueue()
                      : materialShader->GetParsedForm() != nullptr ? materialShader->GetParsedForm()->renderQueue
                                                                   : 2000;
    if (queue > kOpaqueQueueLimit)
        return;
    const int subShader = ReplacementSubShaderIndex(*materialShader, replacement, replacementTag);
    if (subShader < 0)
        return;
    Shader* shader = replacement != nullptr ? replacement : materialShader;
    int passIndex = 0;
    // Only the existence of the pass matters here; the pass index is not used.
    if (shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
        return;
    const uint32_t staticKey = uint32_t(entry.renderer->GetStaticBatchIndex());
    // From the top: sub-shader from bit 27, static batch key in 19 to 26, depth in 9 to 18,
    // material in 4 to 8. The depth's ten bits are its sign, exponent and first fraction bit: -1,
    // -1.5 and -2 give 766, 767 and 768, so nearer items come first. Within one such step, equal
    // materials end up together. Bits cut from the material cost only grouping, since
    // DrawDepthItems compares the material itself.
    const uint32_t key = (uint32_t(subShader) << 27) | ((staticKey & 0xFF) << 19) | ((FloatBits(depth) >> 22) << 9) |
                         (((uint32_t(material->GetInstanceID()) >> 1) & 0x1F) << 4);
    items.push_back(DepthItem{key, subShader, material, &entry, shader, slot});
}

// Sorts the items and draws their shadow-caster passes, batching equal states. With staticBatchingOnly a renderer
// outside the static batches is drawn on its own, so that only statically batched renderers are grouped.
// The caster passes push a light's map away from the light by vexil_LightShadowBias, which keeps the values of the
// last map drawn; a camera's depth holds each surface where it is, so the bias is 0 while the items draw.
void DrawDepthItems(const Matrix4x4f& worldToCamera, std::vector<DepthItem>& items, bool staticBatchingOnly)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (device == nullptr || globals == nullptr)
        return;
    // Stable, so items with equal keys keep the order they were collected in.
    std::stable_sort(items.begin(), items.end(), [](const DepthItem& a, const DepthItem& b) { return a.key < b.key; });
    device->SetViewMatrix(worldToCamera);
    BuiltinShaderParamValues& builtins = device->GetBuiltinParamValues();
    // Read after the early return above, so a bias that is zeroed is also put back at the end.
    const Vector4f lightBias = builtins.GetVectorParam(kShaderVecLightShadowBias);
    builtins.SetVectorParam(kShaderVecLightShadowBias, Vector4f(0, 0, 0, 0));
    DrawBatcher batcher;
    DepthState previous;
    bool havePrevious = false;
    const ShaderChannelAssignment* applied = nullptr;
    for (const DepthItem& item : items) {
        BaseRenderer& renderer = *item.entry->renderer;
        const MaterialPropertyBlock* custom = renderer.GetCustomProperties();
        const DepthState state{item.entry->lodFade, item.material, item.shader, item.subShader,
                               custom != nullptr ? custom->GetHash() : 0};
        if (!havePrevious || !state.SameAs(previous)) {
            // The gathered draws belong to the old state, so they have to go out before the fade
            // or the pass changes.
            batcher.Flush();
            previous = state;
            havePrevious = true;
            // The fade changes the global keywords that the next line hands to
            // SetShadowCasterPass, so this order matters.
            ApplyLODFade(*device, item.entry->lodFade);
            // Null when the pass could not be set. The state still counts as the previous one, so
            // all items that share it are passed over without another try.
            applied = item.material->SetShadowCasterPass(item.shader, *globals, item.subShader);
        } else if (staticBatchingOnly && renderer.GetStaticBatchIndex() == 0) {
            // The state is unchanged, so a flush alone is enough to keep this renderer out of the
            // batch gathered before it.
            batcher.Flush();
        }
        if (applied != nullptr)
            batcher.Add(renderer, *item.entry, renderer.GetSubsetIndex(item.materialIndex), *applied);
    }
    // Has to come before the bias is put back, or the last batch would be drawn with the light's
    // bias.
    batcher.Flush();
    builtins.SetVectorParam(kShaderVecLightShadowBias, lightBias);
}

}  // namespace

// Draws the depth of the visible renderers' opaque slots, measuring each one's view z itself.
// Unlike the record build, a slot whose material is gone gets no default one: AddDepthItem drops
// it.
void RenderDepthPass(const Camera& camera, const dynamic_array<VisibleRendererEntry>& visible, Shader* replacement,
                     int32_t replacementTag)
{
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    std::vector<DepthItem> items;
    items.reserve(visible.size() / 2);
    for (const VisibleRendererEntry& entry : visible) {
        BaseRenderer& renderer = *entry.renderer;
        // What the camera does not show must not leave depth behind.
        if (renderer.GetCastShadows() == kShadowCastingShadowsOnly)
            continue;
        const Vector3f c = entry.transformInfo.worldAABB.m_Center;
        const float viewZ = worldToCamera.Get(2, 0) * c.x + worldToCamera.Get(2, 1) * c.y +
                            worldToCamera.Get(2, 2) * c.z + worldToCamera.Get(2, 3);
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            AddDepthItem(items, PPtr<Vexil::Material>::FromInstanceID(renderer.GetMaterial(slot).GetInstanceID()),
                         entry, slot, viewZ, replacement, replacementTag);
    }
    DrawDepthItems(worldToCamera, items, false);
}

// The same pass for records already built, such as those of one path. It takes their material and
// their sort distance, fudge included, in place of a view z, but chooses the sub-shader anew with
// the replacement given here.
void RenderDepthPassForRecords(const Camera& camera, const dynamic_array<RenderObjectRecord>& records,
                               Shader* replacement, int32_t replacementTag, bool staticBatchingOnly)
{
    std::vector<DepthItem> items;
    items.reserve(records.size() / 2);
    for (const RenderObjectRecord& record : records)
        AddDepthItem(items, record.material, *record.visibleEntry, record.materialIndex, record.sortDistance,
                     replacement, replacementTag);
    DrawDepthItems(camera.GetWorldToCameraMatrix(), items, staticBatchingOnly);
}

namespace {

// One slot to draw with the replacement shader. The first three fields are the sort order, from
// strongest to weakest.
struct ReplacementItem {
    uint32_t rendererSortKey;
    uint32_t key;
    uint16_t sortingGroupKey;
    int32_t subShader;
    Vexil::Material* material;
    const VisibleRendererEntry* entry;
    int32_t materialIndex;
};

}  // namespace

// Draws the visible renderers with the replacement's passes straight away, without batching: every
// pass of the chosen sub-shader for one slot, then the next slot.
void RenderReplacementPass(const Camera& camera, const dynamic_array<VisibleRendererEntry>& visible,
                           Shader& replacement, const char* tagName)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const Tessary::ParsedShader* parsed = replacement.GetParsedForm();
    if (device == nullptr || globals == nullptr || parsed == nullptr)
        return;
    // A null or empty tag name becomes -1, for which ReplacementSubShaderIndex answers 0: every
    // slot with a material then draws with the first sub-shader.
    const int32_t tagID = tagName != nullptr && tagName[0] != '\0' ? Tessary::ShaderTagToID(tagName) : -1;
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    std::vector<ReplacementItem> items;
    items.reserve(visible.size() / 4);
    for (const VisibleRendererEntry& entry : visible) {
        BaseRenderer& renderer = *entry.renderer;
        const Vector3f c = entry.transformInfo.worldAABB.m_Center;
        const float viewZ = worldToCamera.Get(2, 0) * c.x + worldToCamera.Get(2, 1) * c.y +
                            worldToCamera.Get(2, 2) * c.z + worldToCamera.Get(2, 3);
        const uint32_t staticKey = uint32_t(renderer.GetStaticBatchIndex());
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot) {
            Shader* materialShader = nullptr;
            // Here a missing material is replaced by the default one, so the slot is still drawn.
            Vexil::Material* material = SlotMaterial(renderer.GetMaterial(slot).GetInstanceID(), materialShader);
            if (material == nullptr)
                continue;
            const int subShader = ReplacementSubShaderIndex(*materialShader, &replacement, tagID);
            if (subShader < 0)
                continue;
            // Packed as in AddDepthItem, but it only orders items whose renderer sort keys are
            // equal.
            const uint32_t key = (uint32_t(subShader) << 27) | ((staticKey & 0xFF) << 19) |
                                 ((FloatBits(viewZ) >> 22) << 9) |
                                 (((uint32_t(material->GetInstanceID()) >> 1) & 0x1F) << 4);
            items.push_back(ReplacementItem{renderer.GetSortKey(), key, renderer.GetSortingGroupKey(), subShader,
                                            material, &entry, slot});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const ReplacementItem& a, const ReplacementItem& b) {
        if (a.rendererSortKey != b.rendererSortKey)
            return a.rendererSortKey < b.rendererSortKey;
        if (a.key != b.key)
            return a.key < b.key;
        // The last tie goes the other way round: the higher sorting group key is drawn first.
        return a.sortingGroupKey > b.sortingGroupKey;
    });
    device->SetViewMatrix(worldToCamera);
    for (const ReplacementItem& item : items) {
        ApplyLODFade(*device, item.entry->lodFade);
        // A replacement without sub-shaders gets here with index 0 when no tag was given; the
        // check keeps it from reading past the empty list.
        if (size_t(item.subShader) >= parsed->subShaders.size())
            continue;
        BaseRenderer& renderer = *item.entry->renderer;
        const int passes = parsed->subShaders[size_t(item.subShader)]->passCount;
        for (int pass = 0; pass < passes; ++pass) {
            const ShaderChannelAssignment* applied =
                item.material->SetPassWithShader(pass, &replacement, *globals, item.subShader);
            // A pass that could not be set is skipped, and the remaining ones are still tried.
            if (applied == nullptr)
                continue;
            // The renderer is drawn directly and not through a DrawBatcher, so its world matrix
            // has to be set here.
            device->SetWorldMatrixAndType(item.entry->transformInfo.worldMatrix,
                                          item.entry->transformInfo.transformType);
            renderer.Render(renderer.GetSubsetIndex(item.materialIndex), *applied);
        }
    }
}

// Renders the camera on the path its cull results name, with the loop object of the current
// nesting depth. The object is kept afterwards, so the same camera at the same depth finds its
// lists again.
void RenderCameraLoop(Camera& camera, CameraCullResults& results)
{
    // A player without a graphics device (the headless play-through driver) draws nothing: a script's
    // Camera.Render there culls and sends its messages, and the loop, which draws through the device, stays out.
    if (!IsGfxDevice())
        return;
    // The depth is at most the number of loops, so one new element is enough to make the index
    // valid.
    if (s_LoopDepth == s_Loops.size())
        s_Loops.push_back(nullptr);
    // A render nested in this one may grow s_Loops and move its elements, so the reference must
    // not be used once Render has run. The loop object itself lives on the heap and stays where it
    // is.
    std::unique_ptr<CameraRenderLoop>& slot = s_Loops[s_LoopDepth];
    if (slot == nullptr || &slot->GetCamera() != &camera)
        slot = std::make_unique<CameraRenderLoop>(camera);
    // Raised before Render, so that a nested render takes the next slot and
    // GetRenderingBuiltinTexture counts this loop as running.
    ++s_LoopDepth;
    struct Leave {
        // A destructor lowers the depth even when Render is left by an exception; otherwise this
        // slot would stay taken.
        ~Leave() { --s_LoopDepth; }
    } leave;
    slot->Render(results.renderPath, results);
}

// Finds the texture in the loop that is rendering this camera now; null when the slot is out of
// range, empty, or the camera is not being rendered.
RenderTexture* GetRenderingBuiltinTexture(Camera& camera, int slot)
{
    if (slot < 0 || slot >= CameraRenderLoop::kBuiltinTextureSlots)
        return nullptr;
    // Goes from the innermost render outwards: at depth 2 it looks at loops 1 and 0. Loops at or
    // above the depth are kept for reuse but not running, so they are not asked.
    for (size_t depth = s_LoopDepth; depth-- > 0;) {
        if (&s_Loops[depth]->GetCamera() == &camera)
            return s_Loops[depth]->GetBuiltinTexture(slot);
    }
    return nullptr;
}

// Opens a forward list pass: view matrix, target and clear if needed, then the event before it.
// When it returns globals, the caller draws and executes the matching after event itself.
Tessary::GlobalProperties* BeginListPass(CameraRenderLoop& loop, bool opaque, bool firstGeometry)
{
    Camera& camera = loop.GetCamera();
    GetGfxDevice().SetViewMatrix(loop.GetWorldToCamera());
    // Only the first pass with geometry clears, as a later clear would wipe what is already drawn.
    // The target is set first, so that the clear reaches it.
    if (firstGeometry) {
        camera.SetupRender(kSetupRenderTarget);
        camera.Clear(false);
    }
    camera.ExecuteCommandBuffers(opaque ? kCameraEventBeforeForwardOpaque : kCameraEventBeforeForwardAlpha);
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    // Null tells the caller to draw nothing. The after event is executed here, so command buffers
    // still see both events of the pair.
    if (globals == nullptr)
        camera.ExecuteCommandBuffers(opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha);
    return globals;
}
