/*
 * Warms up shader variants by drawing a triangle with each usable one, once per collection. The
 * draws share one chunk of three zeroed vertices, filled and released before the loop starts. For
 * each variant a matching pass is looked up, the global keyword words are swapped for the
 * variant's, and the pass is applied; the channels it returns choose the vertex declaration for
 * the draw. Matrices, global keywords and the frame state are put back afterwards, so a caller may
 * run this inside or outside a frame.
 */
#include "Runtime/ShaderAssets/ShaderVariantCollection.h"

#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"

#include <cstring>
#include <optional>

namespace {

// Tied to the channel table in WarmUpLayout: the last channel starts at 44 and takes four floats,
// 44 + 16 = 60. A changed table needs a changed size here.
constexpr UInt32 kWarmUpVertexBytes = 60;
constexpr int32_t kLastPassType = 11;

// Position, normal, colour, two texture coordinates and a tangent: 60 bytes.
const VertexLayout& WarmUpLayout()
{
    static const ChannelInfo channels[kShaderChannelCount] = {{0, 0, kChannelFormatFloat, 3},
                                                              {0, 12, kChannelFormatFloat, 3},
                                                              {0, 24, kChannelFormatColor, 4},
                                                              {0, 28, kChannelFormatFloat, 2},
                                                              {0, 36, kChannelFormatFloat, 2},
                                                              {},
                                                              {},
                                                              {0, 44, kChannelFormatFloat, 4}};
    static const VertexLayout layout(channels, kShaderChannelCount);
    return layout;
}

// The first pass of that type in the first subshader (within the LOD limit) that has one.
Tessary::Pass* FindPassOfType(Tessary::ParsedShader& parsed, int32_t passType)
{
    for (const std::unique_ptr<Tessary::SubShader>& subShader : parsed.subShaders) {
        // A subshader above the LOD limit is passed over whole, even if it holds the only pass of
        // the type.
        if (subShader->lod > GetGlobalMaximumShaderLOD())
            continue;
        for (Tessary::Pass* pass : subShader->passes) {
            if (pass->lightMode == passType)
                return pass;
        }
    }
    return nullptr;
}

}  // namespace

void ShaderVariantCollection::WarmUp(ShaderVariantCollection& collection)
{
    if (collection.warmedUp)
        return;
    // Set ahead of the early returns, so an empty collection or an absent device also uses up the
    // one warm-up.
    collection.warmedUp = true;
    if (collection.shaders.empty() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Remembered so that only a frame begun here is ended here; a caller's open frame stays open.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame) {
        device.BeginFrame();
        if (!device.IsValidState()) {
            device.EndFrame();
            return;
        }
    }
    void* vertices = nullptr;
    // The renderer is tested first, so the null renderer is never asked for a chunk.
    const bool haveChunk =
        device.GetRenderer() != kGfxRendererNone &&
        device.GetDynamicVBO().GetChunk(kWarmUpVertexBytes, 3, 0, kPrimitiveTriangleStrip, &vertices, nullptr);
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (haveChunk) {
        // Zero bytes give all three vertices the same position, so the triangle has no area and
        // covers no pixel.
        std::memset(vertices, 0, 3 * kWarmUpVertexBytes);
        device.GetDynamicVBO().ReleaseChunk(3, 0);
    }
    if (haveChunk && globals != nullptr) {
        SavedDeviceMatrices savedMatrices(device);
        LoadUnitOrthoProjection(0, device, -1.0f, 100.0f);
        const uint64_t savedWords[2] = {globals->globalKeywords[0], globals->globalKeywords[1]};
        for (const auto& [shaderID, variants] : collection.shaders) {
            Shader* shader = PPtr<Shader>::FromInstanceID(shaderID);
            Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
            if (parsed == nullptr)
                continue;
            for (const Variant& variant : variants) {
                // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295,
                // which is above 11 just as 12 is.
                if (uint32_t(variant.passType) > uint32_t(kLastPassType))
                    continue;
                Tessary::Pass* pass = FindPassOfType(*parsed, variant.passType);
                // The first pass found decides. If it is of another kind, the variant is skipped
                // without a search further on.
                if (pass == nullptr || pass->kind != Tessary::Pass::kNormal)
                    continue;
                // Replaced, not merged, so keywords enabled globally at the time do not leak into
                // the variant.
                globals->globalKeywords[0] = variant.keywords.words[0];
                globals->globalKeywords[1] = variant.keywords.words[1];
                const ShaderChannelAssignment* channels =
                    pass->Apply(0, variant.keywords, parsed->defaultProperties, globals, shader);
                if (channels != nullptr)
                    device.GetDynamicVBO().DrawChunk(*channels,
                                                     WarmUpLayout().GetVertexDeclaration(device, channels->sourceMap));
            }
        }
        // Put back once after the loop, which is enough because each variant overwrites both
        // words.
        globals->globalKeywords[0] = savedWords[0];
        globals->globalKeywords[1] = savedWords[1];
    }
    if (beganFrame)
        device.EndFrame();
}
