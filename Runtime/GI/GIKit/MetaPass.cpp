#include "Runtime/GI/GIKit/MetaPass.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Rendering/TerrainManagerInterface.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/PixelImageView.h"

#include <cstring>
#include <vector>

namespace MetaPassDetail {

enum MetaMode { kModeAlbedo = 0, kModeEmission = 1 };

struct MetaNames {
    FastPropertyName vertexControl = FastPropertyName::FromString("vexil_MetaVertexControl");
    FastPropertyName fragmentControl = FastPropertyName::FromString("vexil_MetaFragmentControl");
    FastPropertyName oneOverOutputBoost = FastPropertyName::FromString("vexil_OneOverOutputBoost");
    FastPropertyName maxOutputValue = FastPropertyName::FromString("vexil_MaxOutputValue");
    FastPropertyName useLinearSpace = FastPropertyName::FromString("vexil_UseLinearSpace");
};
// Interned at start-up.
const MetaNames s_MetaNames;

// The highest-numbered pass of the active subshader whose light mode is "META"; -1 for none.
int FindMetaPass(const Vexil::Material* material)
{
    const Shader* shader = material ? material->GetShader() : nullptr;
    const Tessary::ParsedShader* parsed = shader ? shader->GetParsedForm() : nullptr;
    if (!parsed || parsed->activeSubShader < 0 || size_t(parsed->activeSubShader) >= parsed->subShaders.size())
        return -1;
    const Tessary::SubShader& subShader = *parsed->subShaders[size_t(parsed->activeSubShader)];
    for (int i = int(subShader.passes.size()) - 1; i >= 0; --i)
        if (subShader.passes[size_t(i)] && subShader.passes[size_t(i)]->lightMode == Tessary::kLightModeMeta)
            return i;
    return -1;
}

bool DrawnInEmission(uint32_t lightmapFlags, uint32_t flags)
{
    if (lightmapFlags & 4)
        return false;
    return ((flags & kMetaEmissionRealtime) && (lightmapFlags & 1)) ||
           ((flags & kMetaEmissionBaked) && (lightmapFlags & 2));
}

void DrawRecords(GfxDevice& device, MetaMode mode, const MetaPassRecord* records, int32_t count, uint32_t flags)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (!globals)
        return;
    const bool albedo = (flags & kMetaAlbedo) || mode == kModeAlbedo;
    const bool emission = (flags & (kMetaEmissionRealtime | kMetaEmissionBaked)) != 0;
    globals->sheet.SetVector(s_MetaNames.vertexControl,
                             (flags & kMetaUseOtherUVs) ? Vector4f(1, 0, 0, 0) : Vector4f(0, 1, 0, 0));
    globals->sheet.SetVector(s_MetaNames.fragmentControl, Vector4f(albedo ? 1.0f : 0.0f, emission ? 1.0f : 0.0f, 0, 0));
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const float boost = settings ? settings->GetGISettings().m_AlbedoBoost : 1.0f;
    globals->sheet.SetFloat(s_MetaNames.oneOverOutputBoost, boost != 0.0f ? 1.0f / boost : 1.0f);
    globals->sheet.SetFloat(s_MetaNames.maxOutputValue, 0.97f);
    globals->sheet.SetFloat(s_MetaNames.useLinearSpace, GetActiveColorSpace() == kLinearColorSpace ? 1.0f : 0.0f);

    for (int32_t r = 0; r < count; ++r) {
        const MetaPassRecord& record = records[r];
        MeshRenderer* renderer =
            dynamic_cast<MeshRenderer*>(InstanceIDToObject(record.instanceID, kInstanceIDToObjectNoLoad));
        ITerrainManager* terrains = renderer ? nullptr : GetTerrainManagerInterface();
        Vexil::Terrain* terrain = terrains ? terrains->FindTerrain(record.instanceID) : nullptr;
        if (renderer ? !renderer->GetCachedMesh() || renderer->GetMaterialCount() == 0 : !terrain)
            continue;
        // A terrain: its base-map material over the chunk's part of the base map, on its GI quad.
        Vexil::Material* terrainMaterial = terrain ? terrains->GetTerrainBaseMapMaterial(*terrain) : nullptr;
        Mesh* terrainMesh = terrain ? terrains->GetTerrainGIMesh(*terrain) : nullptr;
        if (terrain && (!terrainMaterial || !terrainMesh))
            continue;
        const Vector4f st(record.lightmapST[0], record.lightmapST[1], record.lightmapST[2], record.lightmapST[3]);
        BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
        builtins.SetVectorParam(kShaderVecLightmapST, st);
        builtins.SetVectorParam(BuiltinShaderVector(kShaderVecLightmapST + 1), st);
        const FastPropertyName baseMap = terrain ? terrains->GetBaseMapTexturePropertyName() : FastPropertyName();
        if (terrain) {
            terrainMaterial->SetTextureScale(baseMap, Vector2f(record.terrainScale[0], record.terrainScale[1]));
            terrainMaterial->SetTextureOffset(baseMap, Vector2f(record.terrainOffset[0], record.terrainOffset[1]));
        }
        const int slots = terrain ? 1 : renderer->GetMaterialCount();
        for (int slot = 0; slot < slots; ++slot) {
            Vexil::Material* material =
                terrain ? terrainMaterial
                        : dynamic_cast<Vexil::Material*>(InstanceIDToObject(renderer->GetMaterial(slot).GetInstanceID(),
                                                                            kInstanceIDToObjectNoLoad));
            int pass = FindMetaPass(material);
            if (pass < 0) {
                material = GetDefaultMaterial();
                pass = FindMetaPass(material);
            }
            if (!material || pass < 0) {
                ConsolePrintf(
                    "GI: material does not have Meta pass, and could not find default material. Object "
                    "will not be affecting GI.\n");
                continue;
            }
            if (mode == kModeEmission && !DrawnInEmission(material->GetLightmapFlags(), flags))
                continue;
            const ShaderChannelAssignment* channels = material->SetPass(pass, *globals);
            if (!channels)
                continue;
            if (terrain)
                DrawMeshRaw(*channels, *terrainMesh, 0);
            else
                renderer->Render(renderer->GetSubsetIndex(slot), *channels);
        }
        if (terrain) {
            terrainMaterial->SetTextureScale(baseMap, Vector2f(1, 1));
            terrainMaterial->SetTextureOffset(baseMap, Vector2f(0, 0));
        }
    }
}

bool RenderMetaImage(MetaMode mode, int32_t width, int32_t height, const MetaPassRecord* records, int32_t count,
                     uint32_t flags, std::vector<uint8_t>& image)
{
    image.resize(size_t(width) * size_t(height) * 4);
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    // sRGB read/write for albedo: a texture is sRGB only in linear colour space, and asked for one in gamma space
    // the pool would never find its released one again.
    const bool sRGB = mode == kModeAlbedo && GetActiveColorSpace() == kLinearColorSpace;
    RenderTexture* target =
        GetTemporaryRenderTexturePool().Get(width, height, 0, kRTFormatARGB32, 0,
                                            sRGB ? RenderTexture::kReadWriteSRGB : RenderTexture::kReadWriteLinear, 1);
    if (!target) {
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    RenderTexture::SetActive(target);
    const bool sRGBWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(target->GetSRGBReadWrite());
    const float clear[4] = {0, 0, 0, 0};
    device.Clear(7, clear, 1.0f, 0);  // colour, depth and stencil
    {
        SavedDeviceMatrices saved(device);
        Matrix4x4f projection;
        projection.SetOrtho(0, 1, 0, 1, -1, 1);
        const bool invert = device.GetInvertProjectionMatrix();
        device.SetInvertProjectionMatrix(false);
        device.SetProjectionMatrix(projection);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        DrawRecords(device, mode, records, count, flags);
        // Again in wireframe: thin triangles cover the texels they touch. A device without wireframe (it stays
        // off) would only draw the same filled triangles again.
        const bool wireframe = device.GetWireframe();
        device.SetWireframe(true);
        if (device.GetWireframe())
            DrawRecords(device, mode, records, count, flags);
        device.SetWireframe(wireframe);
        // Read back in R, G, B, A order: the texels as the target's A, R, G, B rotated.
        PixelImageView view(width, height, width * 4, kTexFormatRGBA32, image.data());
        if (!device.ReadbackImage(view, 0, 0, width, height, 0, 0))
            memset(image.data(), 0, image.size());
        device.SetInvertProjectionMatrix(invert);
    }
    GetTemporaryRenderTexturePool().Release(target);
    if (beganFrame)
        device.EndFrame();
    RenderTexture::SetActive(nullptr);
    device.SetSRGBWrite(sRGBWrite);
    return true;
}

bool RenderMeta(MetaMode mode, int32_t width, int32_t height, const MetaPassRecord* records, int32_t count,
                uint8_t* output, int32_t downsampleCount, int32_t dilationPasses, uint32_t flags, bool postProcess,
                const MetaChartMap* chartMap)
{
    if (width <= 0 || height <= 0 || !output || (count > 0 && !records))
        return false;
    // Reused from call to call (main thread only).
    static std::vector<uint8_t> s_Image;
    std::vector<uint8_t>& image = s_Image;
    if (!RenderMetaImage(mode, width, height, records, count, flags, image))
        return false;
    if (postProcess)
        PostProcessMetaImage(image.data(), width, height, downsampleCount, dilationPasses, output, chartMap);
    else
        memcpy(output, image.data(), image.size());
    return true;
}

}  // namespace MetaPassDetail

bool RenderAlbedo(int32_t width, int32_t height, const MetaPassRecord* records, int32_t recordCount, uint8_t* output,
                  int32_t downsampleCount, int32_t dilationPasses, uint32_t flags, bool postProcess,
                  const MetaChartMap* chartMap)
{
    if (!IsGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNone) {
        VEXIL_ERROR("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return MetaPassDetail::RenderMeta(MetaPassDetail::kModeAlbedo, width, height, records, recordCount, output,
                                      downsampleCount, dilationPasses, flags, postProcess, chartMap);
}

bool RenderEmission(int32_t width, int32_t height, const MetaPassRecord* records, int32_t recordCount, uint8_t* output,
                    int32_t downsampleCount, int32_t dilationPasses, uint32_t flags, bool postProcess,
                    const MetaChartMap* chartMap)
{
    if (!IsGfxDevice())
        return false;
    return MetaPassDetail::RenderMeta(MetaPassDetail::kModeEmission, width, height, records, recordCount, output,
                                      downsampleCount, dilationPasses, flags, postProcess, chartMap);
}

void PostProcessMetaImage(const uint8_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                          int32_t dilationPasses, uint8_t* output, const MetaChartMap* chartMap)
{
    if (!image || !output || width <= 0 || height <= 0)
        return;
    const size_t texels = size_t(width) * size_t(height);
    // Small images stay on the stack; larger ones reuse the buffers of the calls before (main thread only).
    uint8_t stackA[124 * 4];
    uint8_t stackB[124 * 4];
    static std::vector<uint8_t> s_HeapA;
    static std::vector<uint8_t> s_HeapB;
    uint8_t* a = stackA;
    uint8_t* b = stackB;
    if (texels > 124) {
        s_HeapA.resize(texels * 4);
        s_HeapB.resize(texels * 4);
        a = s_HeapA.data();
        b = s_HeapB.data();
    }
    // A chart map of any other size than the rendered image's is not indexed.
    const int32_t* charts = chartMap && chartMap->values && chartMap->width == width && chartMap->height == height
                                ? chartMap->values
                                : nullptr;
    // Each pass reads one buffer and writes the other, whose texels no neighbour fills stay as they were: the
    // first pass reads the image itself into a buffer taken as zeroed, the second into a copy of the image.
    const uint8_t* read = image;
    uint8_t* written = a;
    if (dilationPasses <= 0)
        memcpy(a, image, texels * 4);
    for (int32_t pass = 0; pass < dilationPasses; ++pass) {
        uint8_t* target = pass % 2 == 0 ? b : a;
        if (pass == 1)
            memcpy(a, image, texels * 4);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const size_t index = size_t(y) * size_t(width) + size_t(x);
                const uint8_t* texel = read + index * 4;
                uint8_t* out = target + index * 4;
                if (texel[3] != 0) {
                    // A run of covered texels is copied as it is.
                    int32_t end = x + 1;
                    while (end < width && texel[size_t(end - x) * 4 + 3] != 0)
                        ++end;
                    memcpy(out, texel, size_t(end - x) * 4);
                    x = end - 1;
                    continue;
                }
                float sum[3] = {0, 0, 0};
                float weights = 0.0f;
                float covered = 0.0f;
                for (int32_t ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
                    for (int32_t nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                        const size_t neighbour = size_t(ny) * size_t(width) + size_t(nx);
                        if (charts && charts[neighbour] != charts[index])
                            continue;
                        const uint8_t* n = read + neighbour * 4;
                        if (n[3] == 0)
                            continue;
                        const float w = float(n[3]) / 255.0f;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += w * float(n[c]) / 255.0f;
                        weights += w;
                        covered += 1.0f;
                    }
                }
                if (covered > 0.5f) {
                    for (int c = 0; c < 3; ++c)
                        out[c] = uint8_t(sum[c] / weights * 255.0f);
                    out[3] = uint8_t(weights / covered * 255.0f);
                } else if (pass == 0) {
                    memset(out, 0, 4);  // the zeroed buffer's texel
                }
            }
        }
        read = target;
        written = target;
    }
    a = written;
    int32_t w = width;
    int32_t h = height;
    for (int32_t pass = 0; pass < downsampleCount && w >= 2 && h >= 2; ++pass) {
        const int32_t nw = w / 2;
        const int32_t nh = h / 2;
        for (int32_t y = 0; y < nh; ++y) {
            const uint8_t* top = a + size_t(2 * y) * size_t(w) * 4;
            const uint8_t* bottom = top + size_t(w) * 4;
            uint8_t* row = a + size_t(y) * size_t(nw) * 4;
            for (int32_t x = 0; x < nw; ++x) {
                const uint8_t* t = top + size_t(x) * 8;
                const uint8_t* b = bottom + size_t(x) * 8;
                for (int c = 0; c < 4; ++c)
                    row[size_t(x) * 4 + size_t(c)] = uint8_t((uint32_t(t[c]) + t[c + 4] + b[c] + b[c + 4]) >> 2);
            }
        }
        w = nw;
        h = nh;
    }
    memcpy(output, a, size_t(w) * size_t(h) * 4);
}
