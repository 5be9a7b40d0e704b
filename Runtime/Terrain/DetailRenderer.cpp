#include "Runtime/Terrain/DetailRenderer.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/DetailMeshBuilder.h"
#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace Vexil {

namespace {

const char* const kDetailShaderNames[3] = {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                           "Hidden/TerrainEngine/Details/Vertexlit",
                                           "Hidden/TerrainEngine/Details/WavingDoublePass"};

struct DetailPropertyNames {
    FastPropertyName cutoff = FastPropertyName::FromString("_Cutoff");
    FastPropertyName mainTex = FastPropertyName::FromString("_MainTex");
    FastPropertyName maxDistanceSqr = FastPropertyName::FromString("_maxDistanceSqr");
    FastPropertyName cameraPosition = FastPropertyName::FromString("_CameraPosition");
    FastPropertyName waveAndDistance = FastPropertyName::FromString("_WaveAndDistance");
    FastPropertyName wavingTint = FastPropertyName::FromString("_WavingTint");
    FastPropertyName cameraRight = FastPropertyName::FromString("_CameraRight");
    FastPropertyName cameraUp = FastPropertyName::FromString("_CameraUp");
};

const DetailPropertyNames& GetDetailPropertyNames()
{
    static const DetailPropertyNames names;
    return names;
}

Shader* FindTerrainEngineShader(const char* name, bool& replaced)
{
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper != nullptr ? mapper->ShaderByName(name) : nullptr;
    if (shader == nullptr) {
        replaced = true;
        shader = mapper != nullptr ? mapper->ShaderByName("Diffuse") : nullptr;
    }
    return shader;
}

Vector3f NormalizeDetailVector(const Vector3f& v)
{
    const float length = std::sqrt(SqrMagnitude(v));
    return length > 1e-5f ? v / length : Vector3f(0, 0, 0);
}

// The squared distance from the point to the box (0 inside).
float DetailBoxDistanceSqr(const AABB& box, const Vector3f& p)
{
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float below = (box.m_Center[i] - box.m_Extent[i]) - p[i];
        const float above = p[i] - (box.m_Center[i] + box.m_Extent[i]);
        const float d = std::max(std::max(below, above), 0.0f);
        sum += d * d;
    }
    return sum;
}

}  // namespace

int DetailRenderer::CameraPatch(float relative, float size, int count)
{
    const float a = float(count) * relative / size + 0.5f;
    return a >= 0 ? int(a) : int(a - 0.99999994f);
}

int DetailRenderer::WindowRadius(float distance, float size, int count)
{
    return int(std::ceil(float(count) * distance / size)) + 1;
}

DetailRenderer::DetailRenderer(TerrainData& data, const Vector3f& position) : m_Data(&data), m_Position(position)
{
    bool replaced = false;
    for (int i = 0; i < 3; ++i) {
        Shader* shader = FindTerrainEngineShader(kDetailShaderNames[i], replaced);
        m_Materials[i] = Material::CreateWithShader(shader, 61);
        if (m_Materials[i] != nullptr)
            m_Materials[i]->SetFloat(GetDetailPropertyNames().cutoff, 0.375f);
    }
    if (replaced)
        VEXIL_ERROR(
            "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
            "in Graphics settings.");
}

DetailRenderer::~DetailRenderer()
{
    for (Material*& material : m_Materials) {
        if (material != nullptr)
            DestroyObjectByInstanceID(material->GetInstanceID());
        material = nullptr;
    }
    ReloadAllPatches();
}

void DetailRenderer::EraseEntry(Entry& entry)
{
    if (entry.mesh != nullptr)
        DestroyObjectByInstanceID(entry.mesh->GetInstanceID());
    entry.mesh = nullptr;
}

void DetailRenderer::ReloadAllPatches()
{
    for (std::map<int, Entry>& patches : m_Patches) {
        for (auto& [key, entry] : patches)
            EraseEntry(entry);
        patches.clear();
    }
}

void DetailRenderer::ReloadDirtyPatches()
{
    TerrainData* data = m_Data;
    if (data == nullptr)
        return;
    const DetailDatabase& details = data->GetDetailDatabase();
    for (std::map<int, Entry>& patches : m_Patches) {
        for (auto it = patches.begin(); it != patches.end();) {
            if (details.IsPatchDirty(it->second.x, it->second.z)) {
                EraseEntry(it->second);
                it = patches.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void DetailRenderer::SetLightmapIndices(int staticIndex, int dynamicIndex)
{
    m_LightmapIndices[0] = staticIndex >= 65535 ? -1 : staticIndex;
    m_LightmapIndices[1] = dynamicIndex >= 65535 ? -1 : dynamicIndex;
}

void DetailRenderer::SetLightmapScaleOffsets(const Vector4f& staticScaleOffset, const Vector4f& dynamicScaleOffset)
{
    m_LightmapScaleOffsets[0] = staticScaleOffset;
    m_LightmapScaleOffsets[1] = dynamicScaleOffset;
}

DetailRenderer::Entry& DetailRenderer::GetPatch(int x, int z, int mode, float density)
{
    TerrainData& data = *static_cast<TerrainData*>(m_Data);
    DetailDatabase& details = data.GetDetailDatabase();
    Entry& entry = m_Patches[mode][x + z * details.m_PatchCount];
    if (!entry.initialised) {
        entry.mesh = BuildDetailPatchMesh(details, data.GetHeightmap(), x, z, mode, m_TerrainSize, density);
        entry.empty = entry.mesh == nullptr;
        entry.x = x;
        entry.z = z;
        entry.initialised = true;
    }
    entry.lastUsed = m_RenderCount;
    return entry;
}

void DetailRenderer::Render(Camera& camera, int layer, float distance, float density)
{
    m_Submitted = 0;
    density = std::clamp(density, 0.0f, 1.0f);
    if (TimeManager* time = GetTimeManagerPtr())
        m_WaveTime += time->GetDeltaTime() * 0.05f *
                      (static_cast<TerrainData*>(m_Data) != nullptr
                           ? static_cast<TerrainData*>(m_Data)->GetDetailDatabase().m_WavingGrassStrength
                           : 0.0f);
    ++m_RenderCount;
    TerrainData* data = m_Data;
    if (data == nullptr)
        return;
    m_TerrainSize = data->GetHeightmap().GetSize();
    DetailDatabase& details = data->GetDetailDatabase();
    const int count = details.m_PatchCount;
    if (count <= 0 || m_TerrainSize.x <= 0 || m_TerrainSize.z <= 0)
        return;
    details.RefreshPrototypesIfDirty();
    const DetailPropertyNames& names = GetDetailPropertyNames();
    for (Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(names.mainTex))
            material->SetTexture(names.mainTex, details.GetAtlas());

    const Vector3f rel = camera.GetPosition() - m_Position;
    const int cx = CameraPatch(rel.x, m_TerrainSize.x, count);
    const int cz = CameraPatch(rel.z, m_TerrainSize.z, count);
    const int rx = WindowRadius(distance, m_TerrainSize.x, count);
    const int rz = WindowRadius(distance, m_TerrainSize.z, count);
    const int xmin = std::clamp(cx - rx, 0, count - 1), xmax = std::clamp(cx + rx, 0, count - 1);
    const int zmin = std::clamp(cz - rz, 0, count - 1), zmax = std::clamp(cz + rz, 0, count - 1);
    Plane planes[6];
    FrustumPlanesFromMatrix(camera.GetWorldToClipMatrix(), planes);
    Shader* billboardShader = m_Materials[0] != nullptr ? m_Materials[0]->GetShader() : nullptr;
    const bool billboards = billboardShader != nullptr && billboardShader->IsSupported();
    const float distanceSqr = distance * distance;

    for (int z = zmin; z <= zmax; ++z) {
        for (int x = xmin; x <= xmax; ++x) {
            if (details.IsPatchEmpty(x, z))
                continue;
            for (int mode = billboards ? 0 : 1; mode < 3; ++mode) {
                Entry& entry = GetPatch(x, z, mode, density);
                entry.visible = false;
                if (entry.empty || entry.mesh == nullptr)
                    continue;
                const AABB& bounds = entry.mesh->GetBounds();
                const AABB world(bounds.m_Center + m_Position, bounds.m_Extent);
                entry.visible = DetailBoxDistanceSqr(bounds, rel) <= distanceSqr && IntersectAABBFrustum(world, planes);
            }
        }
    }

    Vector3f up(0, 1, 0);
    Vector3f right(1, 0, 0);
    if (Transform* transform = camera.GetGameObject().GetTransformPtr()) {
        Vector3f local = transform->InverseTransformDirection(Vector3f(0, 1, 0));
        local.z = 0;
        up = NormalizeDetailVector(transform->TransformDirection(local));
        const Vector3f back = transform->TransformDirection(Vector3f(0, 0, -1));
        right = NormalizeDetailVector(Cross(back, up));
    }
    ColorRGBAf tint = details.m_WavingGrassTint;
    if (GetActiveColorSpace() == kLinearColorSpace)
        tint = ColorRGBAf(GammaToLinearSpace(tint.r), GammaToLinearSpace(tint.g), GammaToLinearSpace(tint.b), tint.a);
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    for (int mode = 0; mode < 3; ++mode) {
        const float amount = mode == 1 ? 0.0f : details.m_WavingGrassAmount * 6.0f;
        const Vector4f waveAndDistance(m_WaveTime, details.m_WavingGrassSpeed * 0.4f, amount, distanceSqr);
        PPtr<::Material> material;
        material.SetInstanceID(m_Materials[mode] != nullptr ? m_Materials[mode]->GetInstanceID() : 0);
        // Only entries visited in this draw: one left behind is evicted below and must not be drawn.
        for (auto& [key, entry] : m_Patches[mode]) {
            if (!entry.visible || entry.lastUsed != m_RenderCount || entry.mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer = CreateMeshIntermediateRenderer(
                matrix, entry.mesh, material, layer, 0, true, 0, &camera.GetIntermediateRenderers());
            if (renderer == nullptr)
                continue;
            MaterialPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
            block.AddFloat(names.maxDistanceSqr, distanceSqr);
            block.AddVector(names.cameraPosition, Vector4f(rel.x, rel.y, rel.z, 1.0f / distanceSqr));
            block.AddVector(names.waveAndDistance, waveAndDistance);
            block.AddVector(names.wavingTint, Vector4f(tint.r, tint.g, tint.b, tint.a));
            block.AddVector(names.cameraRight, Vector4f(right.x, right.y, right.z, 0));
            block.AddVector(names.cameraUp, Vector4f(up.x, up.y, up.z, 0));
            block.ComputeHash();
            renderer->SetLightmapIndexInt(m_LightmapIndices[0], 0);
            renderer->SetLightmapIndexInt(m_LightmapIndices[1], 1);
            renderer->SetLightmapST(m_LightmapScaleOffsets[0], 0);
            renderer->SetLightmapST(m_LightmapScaleOffsets[1], 1);
            ++m_Submitted;
        }
    }
    for (std::map<int, Entry>& patches : m_Patches) {
        for (auto it = patches.begin(); it != patches.end();) {
            if (it->second.lastUsed < m_RenderCount) {
                EraseEntry(it->second);
                it = patches.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace Vexil
