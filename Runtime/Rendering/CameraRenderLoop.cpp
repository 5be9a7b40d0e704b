#include "Runtime/Rendering/CameraRenderLoop.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/ForwardRenderLoop.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Tessary/ParsedShader.h"
#include "Runtime/Shaders/Tessary/SubShader.h"

#include <memory>
#include <vector>

namespace {

// The device's wireframe flag as the render found it, put back however the render is left.
struct WireframeRestore {
    GfxDevice* device;
    bool wireframe;
    explicit WireframeRestore(GfxDevice* d) : device(d), wireframe(d != nullptr && d->GetWireframe()) {}
    ~WireframeRestore()
    {
        if (device != nullptr)
            device->SetWireframe(wireframe);
    }
};

int QueueOf(const Vexil::Material& material, Shader& materialShader, Shader* replacement, int subShader)
{
    if (material.GetCustomRenderQueue() >= 0)
        return material.GetCustomRenderQueue();
    if (replacement != nullptr) {
        const Tessary::ParsedShader* parsed = replacement->GetParsedForm();
        if (parsed == nullptr)
            return 2000;
        if (subShader >= 0 && size_t(subShader) < parsed->subShaders.size() &&
            parsed->subShaders[size_t(subShader)]->queue >= 0)
            return parsed->subShaders[size_t(subShader)]->queue;
        return parsed->renderQueue;
    }
    const Tessary::ParsedShader* parsed = materialShader.GetParsedForm();
    return parsed != nullptr ? parsed->renderQueue : 2000;
}

uint32_t LightmapIndicesOf(const BaseRenderer& renderer)
{
    auto half = [&](int which) {
        const int index = renderer.GetLightmapIndexInt(which);
        return index < 0 ? uint32_t(kNoLightmapIndex) : uint32_t(index);
    };
    return half(0) | (half(1) << 16);
}

// Cameras render one at a time; a render started inside another's gets a loop of its own.
std::vector<std::unique_ptr<CameraRenderLoop>> s_Loops;
size_t s_LoopDepth = 0;

}  // namespace

int ReplacementSubShaderIndex(Shader& materialShader, Shader* replacement, int32_t tagID)
{
    if (replacement == nullptr)
        return materialShader.ChosenSubShaderIndex();
    if (tagID < 0)
        return 0;
    const Tessary::ParsedShader* parsed = materialShader.GetParsedForm();
    if (parsed == nullptr)
        return -1;
    const int32_t value = parsed->GetTag(tagID, true);
    if (value < 0)
        return -1;
    return replacement->FindSubShaderWithTag(tagID, value);
}

bool SortsByViewDepth(int32_t transparencySortMode, bool orthographic)
{
    return transparencySortMode == 2 || (transparencySortMode == 0 && orthographic);
}

void BuildRenderObjectRecords(const RecordFrame& frame, const dynamic_array<VisibleRendererEntry>& visible,
                              Shader* replacement, int32_t replacementTag, dynamic_array<RenderObjectRecord>& opaque,
                              dynamic_array<RenderObjectRecord>& transparent)
{
    opaque.resize_uninitialized(0);
    transparent.resize_uninitialized(0);
    const int32_t tag = replacementTag;
    const Matrix4x4f& m = frame.worldToCamera;
    for (const VisibleRendererEntry& entry : visible) {
        BaseRenderer& renderer = *entry.renderer;
        if (renderer.GetCastShadows() == 3)
            continue;
        const Vector3f c = entry.transformInfo.worldAABB.m_Center;
        const float viewZ = m.Get(2, 0) * c.x + m.Get(2, 1) * c.y + m.Get(2, 2) * c.z + m.Get(2, 3);
        float sortDistance = frame.sortByViewDepth ? viewZ : -SqrMagnitude(c - frame.cameraPosition);
        sortDistance -= renderer.GetSortingFudge();
        const int count = renderer.GetMaterialCount();
        if (count <= 0)
            continue;
        const uint32_t lightmaps = LightmapIndicesOf(renderer);
        const int32_t staticKey = renderer.GetStaticBatchIndex();
        const uint16_t mirrored =
            (entry.transformInfo.transformType & kTransformOddNegativeScale) != 0 ? kRecordOddNegativeScale : 0;
        for (int slot = 0; slot < count; ++slot) {
            Vexil::Material* material =
                PPtr<Vexil::Material>::FromInstanceID(renderer.GetMaterial(slot).GetInstanceID());
            if (material == nullptr)
                material = GetDefaultMaterial();
            if (material == nullptr)
                continue;
            Shader* materialShader = material->GetShaderOrError();
            if (materialShader == nullptr)
                continue;
            int subShader = -1;
            if (replacement != nullptr) {
                subShader = ReplacementSubShaderIndex(*materialShader, replacement, tag);
                if (subShader < 0)
                    continue;
            }
            const int queue = QueueOf(*material, *materialShader, replacement, subShader);
            RenderObjectRecord record;
            record.material = material;
            record.queue = int16_t(queue);
            record.subsetIndex = uint16_t(renderer.GetSubsetIndex(slot));
            record.subShaderIndexAndFlags = uint16_t((uint16_t(subShader) & kNoSubShaderChosen) | mirrored);
            record.materialIndex = uint16_t(slot);
            record.lightmapIndices = lightmaps;
            record.staticBatchKey = staticKey;
            record.sortDistance = sortDistance;
            record.viewDepth = -viewZ;
            record.visibleEntry = &entry;
            record.shader = replacement != nullptr ? replacement : materialShader;
            record.sortingGroupKey = renderer.GetSortingGroupKey();
            record.rendererSortKey = renderer.GetSortKey();
            (queue > kOpaqueQueueLimit ? transparent : opaque).push_back(record);
        }
    }
}

void CameraRenderLoop::BuildRecords(CameraCullResults& results)
{
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    const Rectf rect = m_Camera.GetPixelRect();
    m_PixelRect[0] = rect.x;
    m_PixelRect[1] = rect.y;
    m_PixelRect[2] = rect.width;
    m_PixelRect[3] = rect.height;
    m_CameraPosition = m_Camera.GetPosition();
    m_SortByViewDepth = ::SortsByViewDepth(m_Camera.GetTransparencySortMode(), m_Camera.GetOrthographic());
    Shader* replacement =
        results.replacementShader != 0 ? PPtr<Shader>::FromInstanceID(results.replacementShader) : nullptr;
    const RecordFrame frame{m_WorldToCamera, m_CameraPosition, m_SortByViewDepth};
    BuildRenderObjectRecords(frame, results.scene.visibleRenderers, replacement, results.replacementTagID, m_Opaque,
                             m_Transparent);
}

void CameraRenderLoop::Render(int32_t renderingPath, CameraCullResults& results)
{
    (void)renderingPath;  // the other paths are not built: every camera draws forward
    m_CullResults = &results;
    WireframeRestore wireframe(GetUncheckedGfxDevice());
    BuildRecords(results);
    m_QueueMin = 0;
    m_QueueMax = kOpaqueQueueLimit + 1;
    RenderForward(*this, m_Opaque, true, false, true);
    m_QueueMin = kOpaqueQueueLimit + 1;
    m_QueueMax = 5000;
    RenderForward(*this, m_Transparent, false, false, false);
    m_CullResults = nullptr;
}

void RenderCameraLoop(Camera& camera, CameraCullResults& results)
{
    if (s_LoopDepth == s_Loops.size())
        s_Loops.push_back(nullptr);
    std::unique_ptr<CameraRenderLoop>& slot = s_Loops[s_LoopDepth];
    if (slot == nullptr || &slot->GetCamera() != &camera)
        slot = std::make_unique<CameraRenderLoop>(camera);
    ++s_LoopDepth;
    struct Leave {
        ~Leave() { --s_LoopDepth; }
    } leave;
    slot->Render(results.renderPath, results);
}
