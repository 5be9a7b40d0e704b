/*
 * Copies a texture into a render target by drawing a unit quad through a material. BlitTexture is
 * the plain copy: it uses a cached copy material, or reads back the current target when there is
 * no source. BlitWithMaterial runs one pass or all of them, and BlitMultiTap samples the source at
 * up to four offsets. Both set the target first, then put the source in "_MainTex" for their own
 * span, save the device matrices and load a unit projection. The chain state shared across the
 * file decides which depth surface a target gets.
 */
#include "Runtime/Rendering/Blit.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Filled on first use. EnsurePropertyIDs tests this one alone, because InitBlitPropertyIDs sets
// both names together.
FastPropertyName s_MainTex;
FastPropertyName s_BlurOffsets;
// An ID and not a pointer, so a material destroyed in the meantime is looked up as null instead of
// being left dangling.
SInt32 s_BlitCopyMaterialID = 0;
BlitChainState s_Chain;

// A texture padded into a larger allocation at upload.
constexpr int32_t kPaddedUsage = 6;

void EnsurePropertyIDs()
{
    if (!s_MainTex.IsValid())
        InitBlitPropertyIDs();
}

RenderTexture* ActiveRenderTexture() { return RenderTexture::GetActive(); }

bool ActiveIsMultisampled()
{
    RenderTexture* active = ActiveRenderTexture();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

// A negative vertical texel size marks a texture whose rows are stored upside down.
bool IsFlipped(const Texture& texture) { return texture.GetTexelSize()[1] < 0.0f; }

// The unit quad from (0, 0) to (1, 1) at depth 0.1 in the order (0, 0), (0, 1), (1, 1), (1, 0).
constexpr float kQuadX[4] = {0, 0, 1, 1};
constexpr float kQuadY[4] = {0, 1, 1, 0};

void DrawBlitQuad(GfxDevice& device, const ShaderChannelAssignment* channels, float u, float v, bool flip)
{
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(1, 1, 1, 1);
    for (int i = 0; i < 4; ++i) {
        const float s = kQuadX[i] * u;
        // Flipping swaps the two ends of the used range, not of the whole texture. With v = 0.75
        // the bottom corners get 0.75 and the top ones 0.
        const float t = flip ? (kQuadY[i] != 0 ? 0.0f : v) : kQuadY[i] * v;
        device.ImmediateTexCoordAll(s, t, 0);
        device.ImmediateVertex(kQuadX[i], kQuadY[i], 0.1f);
    }
    device.ImmediateEnd();
}

// "_MainTex" set to the source for the blit's span, cleared again afterwards.
class MainTexScope {
public:
    MainTexScope(Vexil::Material& material, Texture* source) : m_Material(material)
    {
        // With no source, or a shader without "_MainTex", the material is left alone, and m_Set
        // keeps the destructor from touching it too.
        m_Set = source != nullptr && material.HasProperty(s_MainTex);
        if (m_Set)
            material.SetTexture(s_MainTex, source);
    }
    ~MainTexScope()
    {
        if (m_Set)
            m_Material.SetTexture(s_MainTex, nullptr);
    }
    // A copy would clear the texture when it went out of scope, while the first scope was still
    // drawing with it.
    MainTexScope(const MainTexScope&) = delete;
    MainTexScope& operator=(const MainTexScope&) = delete;

private:
    Vexil::Material& m_Material;
    bool m_Set = false;
};

}  // namespace

void InitBlitPropertyIDs()
{
    s_MainTex = FastPropertyName::FromString("_MainTex");
    s_BlurOffsets = FastPropertyName::FromString("_BlurOffsets");
}

// Hands out the state itself, so a change made through the reference affects the next
// GetBlitTargetSurfaces.
BlitChainState& GetBlitChainState() { return s_Chain; }

Vexil::Material* GetBlitCopyMaterial()
{
    // The cached material is known by its shader, not by its ID alone: an object system started again (as each
    // test does) hands the same IDs out again, and a copy through some other material draws that material.
    Vexil::Material* cached = PPtr<Vexil::Material>::FromInstanceID(s_BlitCopyMaterialID);
    Shader* cachedShader = cached != nullptr ? cached->GetShader() : nullptr;
    if (cachedShader != nullptr && std::strcmp(cachedShader->GetName(), "Hidden/BlitCopy") == 0)
        return cached;
    ScriptMapper* mapper = ScriptMapper::Instance();
    // Without a mapper or the shader the result is null, and BlitTexture then draws nothing.
    // Nothing is cached, so a later call tries again.
    Shader* shader = mapper != nullptr ? mapper->ShaderByName("Hidden/BlitCopy") : nullptr;
    VEXIL_FAIL_IF_V(shader == nullptr, nullptr, "Unable to use Blit. Shader is not yet initialized!");
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
    s_BlitCopyMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

BlitTargetSurfaces GetBlitTargetSurfaces(RenderTexture* texture)
{
    BlitTargetSurfaces surfaces;
    if (texture == nullptr) {
        if (GfxDevice* device = GetUncheckedGfxDevice()) {
            surfaces.color = device->GetBackBufferColorSurface();
            surfaces.depth = device->GetBackBufferDepthSurface();
        }
        return surfaces;
    }
    // The texture is created before its surfaces are read. The chain source below gets the same
    // treatment.
    texture->Create();
    surfaces.color = texture->GetColorSurface();
    surfaces.depth = texture->GetDepthSurface();
    RenderTexture* chainSource = s_Chain.source;
    // In a chain the destination borrows the source's depth surface, but only at equal size. A
    // 640x360 destination of a 1280x720 source keeps its own.
    if (texture == s_Chain.destination && s_Chain.inChain && chainSource != nullptr &&
        chainSource->GetWidth() == texture->GetWidth() && chainSource->GetHeight() == texture->GetHeight()) {
        chainSource->Create();
        surfaces.depth = chainSource->GetDepthSurface();
    }
    return surfaces;
}

void SetBlitTarget(RenderTexture* texture, uint32_t flags, int cubeFace)
{
    const BlitTargetSurfaces surfaces = GetBlitTargetSurfaces(texture);
    RenderSurfaceBase* color = surfaces.color;
    RenderTexture::SetRenderTargets(1, &color, surfaces.depth, texture, 0, cubeFace, flags);
    RenderTexture::SetSRGBWrite(texture);
}

void BlitWithMaterial(Texture* source, RenderTexture* destination, Vexil::Material& material, int pass, bool setTarget,
                      int cubeFace)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    EnsurePropertyIDs();
    // This concerns the target active before the blit, so it must be read before SetBlitTarget
    // replaces it. A multisampled one forces the switch even when setTarget is false.
    const bool multisampled = ActiveIsMultisampled();
    if (multisampled || setTarget)
        SetBlitTarget(destination, multisampled ? 2u : 0u, cubeFace);

    float u = 1.0f, v = 1.0f;
    bool flip = false;
    if (source != nullptr) {
        flip = IsFlipped(*source);
        if (source->GetLightmapFormat() == kPaddedUsage && source->GetGLWidth() > 0 && source->GetGLHeight() > 0) {
            // The quad must sample only the part that holds data: 100 x 60 texels in a 128 x 64
            // allocation give u = 0.78125 and v = 0.9375.
            u = float(source->GetDataWidth()) / float(source->GetGLWidth());
            v = float(source->GetDataHeight()) / float(source->GetGLHeight());
        }
    }
    MainTexScope mainTex(material, source);
    SavedDeviceMatrices saved(*device);
    LoadUnitOrthoProjection(0, *device, -1.0f, 100.0f);

    const int passCount = material.GetPassCount();
    // With three passes, -1 to 2 are valid. The target has already been switched by the time a bad
    // number is reported.
    if (pass >= passCount || pass < -1) {
        char message[512];
        std::snprintf(message, sizeof(message), "Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d",
                      pass, material.GetName(), passCount);
        VEXIL_ERROR(message);
        return;
    }
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr)
        return;
    // -1 stands for all passes, 0 up to passCount. Any other number runs the single range from
    // pass to pass + 1.
    const int first = pass == -1 ? 0 : pass;
    const int last = pass == -1 ? passCount : pass + 1;
    for (int i = first; i < last; ++i) {
        if (const ShaderChannelAssignment* channels = material.SetPass(i, *globals)) {
            HintNextDrawCoversViewport();  // the unit quad under the unit projection
            DrawBlitQuad(*device, channels, u, v, flip);
        }
    }
}

void BlitTexture(Texture* source, RenderTexture* destination)
{
    // Only a missing source with a real destination goes on to the copy below. When both are null
    // the material draw still runs, to the back buffer.
    if (source != nullptr || destination == nullptr) {
        if (Vexil::Material* material = GetBlitCopyMaterial())
            BlitWithMaterial(source, destination, *material, -1, true, -1);
        return;
    }
    Rectf rect(0, 0, float(destination->GetWidth()), float(destination->GetHeight()));
    CameraManager* cameras = GetCameraManagerPtr();
    if (Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr) {
        if (camera->IsRendering()) {
            RenderTexture* current = camera->GetCurrentTargetTexture();
            // While a camera renders into a target other than its own, that whole target is
            // copied. Otherwise only the camera's pixel rectangle is.
            if (current != nullptr && current != camera->GetTargetTexture())
                rect = Rectf(0, 0, float(current->GetWidth()), float(current->GetHeight()));
            else
                rect = camera->GetPixelRect();
        }
    }
    const float x = std::floor(rect.x + 0.5f);
    const float y = std::floor(rect.y + 0.5f);
    // Edges are rounded, not sizes, so rectangles that touch still do. x = 10.4 with width 5.3
    // gives edges 10 and 16, a width of 6.
    const float right = std::floor(rect.x + rect.width + 0.5f);
    const float top = std::floor(rect.y + rect.height + 0.5f);
    destination->CopyFromCurrentTarget(int32_t(x), int32_t(y), int32_t(right - x), int32_t(top - y));
}

void BlitMultiTap(Texture* source, RenderTexture* destination, Vexil::Material& material, int tapCount,
                  const float* offsets, int cubeFace)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (device == nullptr || globals == nullptr || tapCount < 1)
        return;
    EnsurePropertyIDs();
    // offsets holds an x and y pair for each tap, so the caller must supply at least twice the
    // clamped count.
    tapCount = std::min(tapCount, 4);
    SetBlitTarget(destination, ActiveIsMultisampled() ? 2u : 0u, cubeFace);
    bool flip = false;
    float sx = 0.0f, sy = 0.0f;
    if (source != nullptr) {
        flip = IsFlipped(*source);
        // Offsets are in texels, so 2 on a 256-wide source shifts by 2 / 256. The lower bound of 1
        // avoids dividing by zero.
        sx = 1.0f / float(std::max(source->GetGLWidth(), 1));
        sy = 1.0f / float(std::max(source->GetGLHeight(), 1));
    }
    MainTexScope mainTex(material, source);
    SavedDeviceMatrices saved(*device);
    LoadUnitOrthoProjection(0, *device, -1.0f, 100.0f);
    const float f0 = flip ? 1.0f : 0.0f;
    const float f1 = flip ? 0.0f : 1.0f;
    const float baseT[4] = {f0, f1, f1, f0};
    // A flipped source has its base coordinates turned over, so the vertical offset changes sign
    // to keep pointing the same way in the image.
    const float ySign = flip ? -1.0f : 1.0f;
    for (int pass = 0; pass < material.GetPassCount(); ++pass) {
        // Set before SetPass so that the pass picks it up. Only the first pair goes to the shader
        // this way, with the flip in the last component.
        material.SetColor(s_BlurOffsets, ColorRGBAf(offsets[0], offsets[1], 0.0f, flip ? 1.0f : 0.0f));
        const ShaderChannelAssignment* channels = material.SetPass(pass, *globals);
        if (channels == nullptr)
            continue;
        device->ImmediateBegin(kPrimitiveQuads, channels);
        for (int i = 0; i < 4; ++i) {
            // Each tap fills its own texture coordinate set. They all have to come before
            // ImmediateVertex, which completes the corner with the values set so far.
            for (int tap = 0; tap < tapCount; ++tap)
                device->ImmediateTexCoord(tap, offsets[tap * 2] * sx + kQuadX[i],
                                          ySign * offsets[tap * 2 + 1] * sy + baseT[i], 0.0f);
            device->ImmediateVertex(kQuadX[i], kQuadY[i], 0.1f);
        }
        device->ImmediateEnd();
    }
}
