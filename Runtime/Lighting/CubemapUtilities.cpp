#include "Runtime/Lighting/CubemapUtilities.h"

#include "Runtime/Foundation/Vector3.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct CubeUtilityNames {
    FastPropertyName mainTex, texel, level, scale, radius, texA, texB, value;
};

const CubeUtilityNames& CubeUtilityPropertyNames()
{
    static const CubeUtilityNames names{
        FastPropertyName::FromString("_MainTex"), FastPropertyName::FromString("_Texel"),
        FastPropertyName::FromString("_Level"),   FastPropertyName::FromString("_Scale"),
        FastPropertyName::FromString("_Radius"),  FastPropertyName::FromString("_TexA"),
        FastPropertyName::FromString("_TexB"),    FastPropertyName::FromString("_value")};
    return names;
}

enum CubeUtilityMaterialKind { kCubeBlendMaterial, kCubeCopyMaterial, kCubeBlurMaterial, kCubeMaterialCount };
const char* const kCubeUtilityShaderNames[kCubeMaterialCount] = {"Hidden/CubeBlend", "Hidden/CubeCopy",
                                                                 "Hidden/CubeBlur"};
SInt32 s_CubeUtilityMaterialIDs[kCubeMaterialCount] = {};

// The material is known by its shader as well as its ID: an object system started again hands the same IDs out.
Vexil::Material* CubeUtilityMaterial(CubeUtilityMaterialKind kind)
{
    const char* name = kCubeUtilityShaderNames[kind];
    Vexil::Material* cached = PPtr<Vexil::Material>::FromInstanceID(s_CubeUtilityMaterialIDs[kind]);
    Shader* cachedShader = cached != nullptr ? cached->GetShader() : nullptr;
    if (cachedShader != nullptr && std::strcmp(cachedShader->GetName(), name) == 0)
        return cached;
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper != nullptr ? mapper->ShaderByName(name) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
    s_CubeUtilityMaterialIDs[kind] = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// The corner directions of each face, in the order +X, -X, +Y, -Y, +Z, -Z.
constexpr float kCubeFaceCorners[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}, {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}, {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}};

// The number of levels a square face of that width walks down to its 1-pixel level.
int CubeLevelCount(int width)
{
    int count = 0;
    while ((width >> count) >= 1)
        ++count;
    return count;
}

// The depth of the convolution's quads: each draw a step nearer than the one before.
class CubeDrawDepth {
public:
    float Next()
    {
        const float z = m_Z;
        m_Z -= 1.0f / 65536.0f;
        return z;
    }

private:
    float m_Z = 0.99998474f;
};

void DrawEachMaskedFace(CubePassState& state, RenderTexture* target, int level, UInt32 mask, CubeDrawDepth& depth)
{
    for (int face = 0; face < 6; ++face)
        if ((mask & (1u << face)) != 0)
            DrawCubeFace(state, target, level, face, depth.Next());
}

// A level of the source into the same level of the target, through the copy material.
void CopyCubeLevel(CubePassState& state, RenderTexture* source, RenderTexture* target, int level, float sourceLevel,
                   UInt32 mask, CubeDrawDepth& depth)
{
    const CubeUtilityNames& names = CubeUtilityPropertyNames();
    state.material->SetTexture(names.mainTex, source);
    state.material->SetFloat(names.level, sourceLevel);
    DrawEachMaskedFace(state, target, level, mask, depth);
}

// Each face's quad as two triangles at depth 0, (x, y) over the unit square with its corner directions: the
// corners (0, 0), (1, 0), (1, 1), (0, 1) take c0, c1, c2, c3. One static buffer of the six, made on first use.
struct CubeFaceVertex {
    float position[3];
    float direction[3];
};
VertexBuffer* s_CubeFaceBuffer = nullptr;

// The buffer is the device's still (a device made again lets the old one's buffers go with it).
bool CubeFaceBufferIsLive(GfxDevice& device)
{
    bool live = false;
    device.ForEachVertexBuffer([&live](VertexBuffer* buffer) { live = live || buffer == s_CubeFaceBuffer; });
    return live && s_CubeFaceBuffer->GetBufferSize() == 36 * sizeof(CubeFaceVertex);
}

VertexBuffer* CubeFaceBuffer(GfxDevice& device)
{
    if (s_CubeFaceBuffer != nullptr)
        return s_CubeFaceBuffer;
    s_CubeFaceBuffer = device.CreateVertexBuffer();
    if (s_CubeFaceBuffer == nullptr)
        return nullptr;
    constexpr float kUnit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    constexpr int kTriangleCorners[6] = {0, 1, 2, 0, 2, 3};
    CubeFaceVertex vertices[36];
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 6; ++i) {
            const int corner = kTriangleCorners[i];
            CubeFaceVertex& v = vertices[face * 6 + i];
            v.position[0] = kUnit[corner][0];
            v.position[1] = kUnit[corner][1];
            v.position[2] = 0.0f;
            std::memcpy(v.direction, kCubeFaceCorners[face][corner], sizeof(v.direction));
        }
    device.UpdateVertexBuffer(s_CubeFaceBuffer, 0, 0, sizeof(vertices), vertices, 0);
    return s_CubeFaceBuffer;
}

// At the start of each pass: a buffer the device no longer holds is forgotten, to be made again.
void CheckCubeFaceBuffer(GfxDevice& device)
{
    if (s_CubeFaceBuffer != nullptr && !CubeFaceBufferIsLive(device))
        s_CubeFaceBuffer = nullptr;
}

}  // namespace

void DrawCubeFace(CubePassState& state, RenderTexture* target, int mipLevel, int face, float z)
{
    RenderTexture::SetActive(target, mipLevel, face);
    GfxDevice& device = *state.device;
    LoadUnitOrthoProjection(0, device, -1.0f, 100.0f);
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr || state.material == nullptr)
        return;
    const ShaderChannelAssignment* channels = state.material->SetPass(0, *globals);
    if (channels == nullptr)
        return;
    VertexBuffer* buffer = CubeFaceBuffer(device);
    if (buffer == nullptr)
        return;
    // The view looks down -z: a quad at depth z lies at -z, inside the near .. far range for z in -1 .. 100.
    Matrix4x4f world;
    world.SetTranslate(Vector3f(0.0f, 0.0f, -z));
    device.SetWorldMatrix(world);
    ChannelInfoArray layout{};
    layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout[kShaderChannelTexCoord0] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    const VertexStreamSource stream{buffer, sizeof(CubeFaceVertex)};
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = UInt32(face * 6);
    range.vertexCount = 6;
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, *channels);
}

void ReleaseCubeUtilityBuffers()
{
    if (GfxDevice* device = GetUncheckedGfxDevice())
        if (s_CubeFaceBuffer != nullptr && CubeFaceBufferIsLive(*device))
            device->DeleteVertexBuffer(s_CubeFaceBuffer);
    s_CubeFaceBuffer = nullptr;
}

int CubeBlend(RenderTexture* a, RenderTexture* b, RenderTexture* target, float t)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    Vexil::Material* material = CubeUtilityMaterial(kCubeBlendMaterial);
    if (material == nullptr || device == nullptr || target == nullptr)
        return 0;
    const CubeUtilityNames& names = CubeUtilityPropertyNames();
    material->SetTexture(names.texA, a);
    material->SetTexture(names.texB, b);
    material->SetFloat(names.value, std::clamp(t, 0.0f, 1.0f));
    CheckCubeFaceBuffer(*device);
    CubePassState state{device, material};
    {
        SavedDeviceMatrices saved(*device);
        // A target without a mip chain has its one level only.
        const int levels = std::min(CubeLevelCount(target->GetWidth()), target->CountMipmaps());
        for (int level = 0; level < levels; ++level) {
            material->SetFloat(names.level, float(level));
            for (int face = 0; face < 6; ++face)
                DrawCubeFace(state, target, level, face, t);
        }
    }
    material->SetTexture(names.texA, nullptr);
    material->SetTexture(names.texB, nullptr);
    RenderTexture::SetActive(nullptr);
    return 1;
}

int CubeConvolve(RenderTexture* a, RenderTexture* b, UInt32 flags, UInt32 faceMask, UInt32 firstLevel, UInt32 lastLevel,
                 bool finish)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (a == nullptr || b == nullptr || device == nullptr)
        return -1;
    Vexil::Material* copy = CubeUtilityMaterial(kCubeCopyMaterial);
    Vexil::Material* blur = CubeUtilityMaterial(kCubeBlurMaterial);
    if (copy == nullptr || blur == nullptr)
        return -1;
    CheckCubeFaceBuffer(*device);
    const CubeUtilityNames& names = CubeUtilityPropertyNames();
    a->SetFilterMode(kTexFilterNearest);
    b->SetFilterMode(kTexFilterNearest);
    const bool ownFrame = !device->IsInsideFrame();
    if (ownFrame)
        device->BeginFrame();
    int result = 0;
    {
        SavedDeviceMatrices saved(*device);
        CubePassState copyState{device, copy};
        CubePassState blurState{device, blur};
        CubeDrawDepth depth;
        const int width = a->GetWidth();
        const int levelCount = CubeLevelCount(width);
        const int lastIndex = levelCount - 1;
        bool reachedLastLevel = false;
        // Odd levels are blurred into B, even ones into A, each from the level above in the other texture.
        if (width >= 2) {
            for (int i = 1; i < levelCount; ++i) {
                const UInt32 level = UInt32(i);
                if (level < firstLevel) {
                    if (level + 1 == firstLevel && a != b && (i & 1) != 0 && (flags & 1u) == 0)
                        CopyCubeLevel(copyState, a, b, i, float(i), faceMask, depth);
                    continue;
                }
                if (level > lastLevel)
                    continue;
                const bool odd = (i & 1) != 0;
                blur->SetTexture(names.mainTex, odd ? a : b);
                blur->SetFloat(names.texel, float(1 << i) / float(width));
                blur->SetFloat(names.scale, 1.0f);
                blur->SetFloat(names.radius, 3.0f);
                blur->SetFloat(names.level, float(i - 1));
                DrawEachMaskedFace(blurState, odd ? b : a, i, faceMask, depth);
                reachedLastLevel = i == lastIndex;
            }
        }
        if (finish && reachedLastLevel) {
            // B takes the levels A holds, then A each level of B's chain sampled further down the further down
            // the level is.
            for (int j = 0; j < levelCount; ++j)
                if (UInt32(j) < firstLevel || (j & 1) == 0)
                    CopyCubeLevel(copyState, a, b, j, float(j), faceMask, depth);
            b->SetFilterMode(kTexFilterTrilinear);
            for (int o = 1; o <= lastIndex; ++o) {
                float sourceLevel = 7.0f;
                if ((width >> o) >= 2) {
                    const float r = float(o) / float(lastIndex);
                    const float u = std::pow(r, 1.5f) * float(width) * 2.0f;
                    int k = 0;
                    while (k < 8 && float(1 << (k + 1)) <= u)
                        ++k;
                    const float power = float(1 << k);
                    sourceLevel = float(k - 1) + (u - power) / power;
                }
                CopyCubeLevel(copyState, b, a, o, sourceLevel, faceMask, depth);
            }
            result = (faceMask & 32u) != 0 ? 1 : 0;
        } else if (a != b && width >= 2) {
            // The odd levels blurred into B go back into A.
            for (int i = 1; i < levelCount; i += 2) {
                const int size = width >> i;
                if (UInt32(i) >= firstLevel && UInt32(i) <= lastLevel) {
                    CopyCubeLevel(copyState, b, a, i, float(i), faceMask, depth);
                    if ((faceMask & 32u) != 0 && size == 1)
                        result = 1;
                }
                if (size < 4)
                    break;
            }
        }
        copy->SetTexture(names.mainTex, nullptr);
        blur->SetTexture(names.mainTex, nullptr);
    }
    RenderTexture::SetActive(nullptr);
    if (result != 0)
        a->SetFilterMode(kTexFilterTrilinear);
    if (ownFrame)
        device->EndFrame();
    return result;
}
