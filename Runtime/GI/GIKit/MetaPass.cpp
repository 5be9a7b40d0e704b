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

void PostProcessMetaImageInPlace(uint8_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                                 int32_t dilationPasses, uint8_t* output, const MetaChartMap* chartMap);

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
        // A terrain: its base-map material (the default one when it has none) over the chunk's part of the base
        // map, on its GI quad.
        Vexil::Material* terrainMaterial = terrain ? terrains->GetTerrainBaseMapMaterial(*terrain) : nullptr;
        Mesh* terrainMesh = terrain ? terrains->GetTerrainGIMesh(*terrain) : nullptr;
        if (terrain && !terrainMesh)
            continue;
        Vector4f st(record.lightmapST[0], record.lightmapST[1], record.lightmapST[2], record.lightmapST[3]);
        if (terrain)
            st = GetTerrainLightmapSTInSystem(*terrains, *terrain, st);
        BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
        builtins.SetVectorParam(kShaderVecLightmapST, st);
        builtins.SetVectorParam(BuiltinShaderVector(kShaderVecLightmapST + 1), st);
        const FastPropertyName baseMap = terrain ? terrains->GetBaseMapTexturePropertyName() : FastPropertyName();
        if (terrainMaterial) {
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
        if (terrainMaterial) {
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
        PostProcessMetaImageInPlace(image.data(), width, height, downsampleCount, dilationPasses, output, chartMap);
    else
        memcpy(output, image.data(), image.size());
    return true;
}

}  // namespace MetaPassDetail

Vector4f GetTerrainLightmapSTInSystem(const ITerrainManager& terrains, const Vexil::Terrain& terrain,
                                      const Vector4f& st)
{
    const Vector4f t = terrains.GetTerrainRealtimeLightmapScaleOffset(terrain);
    return Vector4f(st.x * t.x, st.y * t.y, st.z + st.x * t.z, st.w + st.y * t.w);
}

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

namespace MetaPassDetail {

// An empty texel's dilation from the covered texels of its neighbourhood in read (those of its chart, with a chart
// map): false when none counts.
bool DilateTexel(const uint8_t* read, int32_t width, int32_t height, int32_t x, int32_t y, const int32_t* charts,
                 uint8_t out[4])
{
    const size_t index = size_t(y) * size_t(width) + size_t(x);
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
    if (covered <= 0.5f)
        return false;
    for (int c = 0; c < 3; ++c)
        out[c] = uint8_t(sum[c] / weights * 255.0f);
    out[3] = uint8_t(weights / covered * 255.0f);
    return true;
}

// Spreads the four channels of an RGBA8 texel into 16-bit lanes (R, B, G, A from the bottom), so that four
// texels add up without carries.
inline uint64_t SpreadTexel(const uint8_t* texel)
{
    uint32_t word;
    memcpy(&word, texel, 4);
    return uint64_t(word & 0x00FF00FFu) | (uint64_t(word & 0xFF00FF00u) << 24);
}

// One halving of w x h into to (w / 2 x h / 2): each texel the per-channel truncated mean of its 2 x 2 block. to may
// be from itself: each row is written no further than the rows it reads.
void HalveMetaImage(const uint8_t* from, int32_t w, int32_t h, uint8_t* to)
{
    const int32_t nw = w / 2;
    const int32_t nh = h / 2;
    for (int32_t y = 0; y < nh; ++y) {
        const uint8_t* top = from + size_t(2 * y) * size_t(w) * 4;
        const uint8_t* bottom = top + size_t(w) * 4;
        uint8_t* row = to + size_t(y) * size_t(nw) * 4;
        for (int32_t x = 0; x < nw; ++x) {
            const size_t at = size_t(x) * 8;
            const uint64_t sum = SpreadTexel(top + at) + SpreadTexel(top + at + 4) + SpreadTexel(bottom + at) +
                                 SpreadTexel(bottom + at + 4);
            const uint64_t mean = (sum >> 2) & 0x00FF00FF00FF00FFull;
            const uint32_t word = uint32_t(mean & 0x00FF00FFu) | uint32_t((mean >> 24) & 0xFF00FF00u);
            memcpy(row + size_t(x) * 4, &word, 4);
        }
    }
}

// The halvings of image (w x h, overwritten) into output.
void DownsampleMetaImage(uint8_t* image, int32_t w, int32_t h, int32_t downsampleCount, uint8_t* output)
{
    for (int32_t pass = 0; pass < downsampleCount && w >= 2 && h >= 2; ++pass) {
        const bool last = pass + 1 == downsampleCount || w / 2 < 2 || h / 2 < 2;
        HalveMetaImage(image, w, h, last ? output : image);
        w /= 2;
        h /= 2;
        if (last)
            return;
    }
    memcpy(output, image, size_t(w) * size_t(h) * 4);
}

// One dilation pass over image in place, as reading it and writing a zeroed copy: covered texels stay, empty ones
// take their fill or become zero. Fills are kept aside until the whole image was read.
void DilateMetaImageInPlace(uint8_t* image, int32_t width, int32_t height, const int32_t* charts)
{
    struct Fill {
        size_t index;
        uint8_t texel[4];
    };
    static std::vector<Fill> s_Fills;  // main thread only
    s_Fills.clear();
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image + size_t(y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* texel = row + size_t(x) * 4;
            if (texel[3] != 0)
                continue;
            Fill fill{size_t(y) * size_t(width) + size_t(x), {}};
            if (DilateTexel(image, width, height, x, y, charts, fill.texel))
                s_Fills.push_back(fill);
            else
                memset(texel, 0, 3);
        }
    }
    for (const Fill& fill : s_Fills)
        memcpy(image + fill.index * 4, fill.texel, 4);
}

// A chart map of any other size than the rendered image's is not indexed.
const int32_t* UsableCharts(const MetaChartMap* chartMap, int32_t width, int32_t height)
{
    return chartMap && chartMap->values && chartMap->width == width && chartMap->height == height ? chartMap->values
                                                                                                  : nullptr;
}

// The post-processing of an image the caller lets go (it is overwritten); any number of dilation passes.
void PostProcessMetaImageInPlace(uint8_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                                 int32_t dilationPasses, uint8_t* output, const MetaChartMap* chartMap)
{
    const int32_t* charts = UsableCharts(chartMap, width, height);
    if (dilationPasses == 1)
        DilateMetaImageInPlace(image, width, height, charts);
    else if (dilationPasses > 1) {
        // Each pass reads one buffer and writes the other, whose texels no neighbour fills stay as they were: the
        // first pass reads the image into a buffer taken as zeroed, the second into a copy of the image. Small
        // images stay on the stack; larger ones reuse the buffers of the calls before (main thread only).
        const size_t texels = size_t(width) * size_t(height);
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
        memcpy(a, image, texels * 4);
        const uint8_t* read = image;
        for (int32_t pass = 0; pass < dilationPasses; ++pass) {
            uint8_t* target = pass % 2 == 0 ? b : a;
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    const size_t index = size_t(y) * size_t(width) + size_t(x);
                    const uint8_t* texel = read + index * 4;
                    uint8_t* out = target + index * 4;
                    if (texel[3] != 0)
                        memcpy(out, texel, 4);
                    else if (!DilateTexel(read, width, height, x, y, charts, out) && pass == 0)
                        memset(out, 0, 4);  // the zeroed buffer's texel
                }
            }
            read = target;
        }
        memcpy(image, read, texels * 4);
    }
    DownsampleMetaImage(image, width, height, downsampleCount, output);
}

}  // namespace MetaPassDetail

void PostProcessMetaImage(const uint8_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                          int32_t dilationPasses, uint8_t* output, const MetaChartMap* chartMap)
{
    if (!image || !output || width <= 0 || height <= 0)
        return;
    // Worked on in a copy (main thread only).
    static std::vector<uint8_t> s_Work;
    s_Work.assign(image, image + size_t(width) * size_t(height) * 4);
    MetaPassDetail::PostProcessMetaImageInPlace(s_Work.data(), width, height, downsampleCount, dilationPasses, output,
                                                chartMap);
}
