/*
 * Builds, presents and frees the Metal buffers of a display and hands them to the engine as
 * render-surface handles. The set-up functions configure the layer and make the textures, and
 * BindEngineSurfacesMTL then wraps them, with placeholders where the drawable's texture belongs.
 * That texture exists only within a frame, so BeginDisplayFrameMTL fetches it and rebinds the
 * handles. PresentMTL must run before TeardownFrameMTL commits the command buffer, and before
 * EndDisplayFrameMTL lets the drawable go. The frame counter is shared by all displays.
 */
#include "Classes/Vexil/DisplaySurfaceMTL.h"

#include "Classes/Vexil/Internal/CVTextureCache.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"
#include "Runtime/Player/Screenshot.h"

#include <atomic>

namespace {

std::atomic<int32_t> s_FrameCounter{0};

// The texture descriptor class, looked up once in the framework's bundle.
const MTL::Class* TextureDescriptorClass()
{
    // Only a successful lookup is kept: if the bundle is not there yet, the next call tries again.
    static const MTL::Class* cls = nullptr;
    if (cls == nullptr)
        if (MTL::Bundle* bundle = GetPlatformRenderingHooks().getMetalBundle())
            cls = bundle->classNamed("MTLTextureDescriptor");
    return cls;
}

// The layer, the target and the multisampled texture all take this one format, because Metal
// resolves only between textures of equal format.
MTL::PixelFormat ColorFormat(const VexilDisplaySurfaceMTL* surface)
{
    return surface->srgb ? MTL::PixelFormatBGRA8Unorm_sRGB : MTL::PixelFormatBGRA8Unorm;
}

// The sample count is passed as stored, so 0 and 1 both reach the bridge as no multisampling. The
// last field marks a back buffer.
RenderSurfaceDesc TargetDesc(const VexilDisplaySurfaceMTL* s)
{
    return {SInt32(s->targetW), SInt32(s->targetH), s->msaaSamples, 1};
}
RenderSurfaceDesc SystemDesc(const VexilDisplaySurfaceMTL* s) { return {SInt32(s->systemW), SInt32(s->systemH), 1, 1}; }

// The pair the engine draws into: the render buffers, or the system ones when either is missing.
void RenderPair(const VexilDisplaySurfaceMTL* s, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    // Chosen as a pair, so a render colour buffer is never matched with a system depth buffer,
    // whose size may differ.
    const bool render = s->renderColorBuffer != nullptr && s->renderDepthBuffer != nullptr;
    color = render ? s->renderColorBuffer : s->systemColorBuffer;
    depth = render ? s->renderDepthBuffer : s->systemDepthBuffer;
}

}  // namespace

int32_t MetalFrameCounter() { return s_FrameCounter.load(std::memory_order_acquire); }

void InitRenderingMTL() { supportsMSAA = true; }

void SetUpSystemBuffersMTL(VexilDisplaySurfaceMTL* surface)
{
    // Left null until a frame begins, since the texture belongs to a drawable and not to the
    // layer.
    surface->systemColorRB = nullptr;
    MTL::MetalLayer* layer = surface->layer.get();
    if (layer == nullptr)
        return;
    // The drawable is presented through the command buffer in PresentMTL, not with a Core
    // Animation transaction.
    layer->setPresentsWithTransaction(false);
    layer->setDrawsAsynchronously(true);
    const float black[4] = {0, 0, 0, 1};
    layer->setBackgroundColor(black);
    layer->setDevice(surface->device.get());
    layer->setPixelFormat(ColorFormat(surface));
    // The drawable texture is also sampled and blitted.
    layer->setFramebufferOnly(false);
    // Set in pixels, so the drawable has exactly the size that the choice of a target compares
    // against.
    layer->setDrawableSize(surface->systemW, surface->systemH);
    surface->colorFormat = uint32_t(ColorFormat(surface));
}

void ReleaseSystemBuffersMTL(VexilDisplaySurfaceMTL* surface) { surface->systemColorRB = nullptr; }

void SetUpTargetBuffersMTL(VexilDisplaySurfaceMTL* surface)
{
    // Clears the old textures first. The other functions pick their path by whether these are
    // null, so a rebuild that needs no target must not keep the last one.
    ReleaseTargetBuffersMTL(surface);
    MTL::Device* device = surface->device.get();
    if (device == nullptr)
        return;
    auto desc = MTL::New<MTL::TextureDescriptor>(TextureDescriptorClass());
    if (!desc)
        return;
    desc->textureType = MTL::TextureType2D;
    desc->width = surface->targetW;
    desc->height = surface->targetH;
    desc->depth = 1;
    desc->pixelFormat = ColorFormat(surface);
    desc->arrayLength = 1;
    desc->mipmapLevelCount = 1;
    // With a 64x48 drawable, a 32x24 target gets its own texture, while a 64x48 one gets none and
    // the frame goes straight to the drawable. Asking for the texture cache forces a target even
    // at equal sizes.
    if (surface->targetW != surface->systemW || surface->targetH != surface->systemH || surface->useCVTextureCache) {
        if (surface->useCVTextureCache)
            surface->cvTextureCache = CreateCVTextureCache();
        // No texture cache here: the target is a plain texture.
        surface->targetColorRT = device->newTextureWithDescriptor(desc.get());
        if (surface->targetColorRT)
            surface->targetColorRT->setLabel("targetColorRT");
    }
    // Reuses the descriptor, as size and format are the same. This has to follow the plain
    // texture, which would otherwise be made multisampled too.
    if (surface->msaaSamples > 1) {
        desc->textureType = MTL::TextureType2DMultisample;
        desc->sampleCount = uint64_t(surface->msaaSamples);
        surface->targetAAColorRT = device->newTextureWithDescriptor(desc.get());
        if (surface->targetAAColorRT)
            surface->targetAAColorRT->setLabel("targetAAColorRT");
    }
}

// The render-surface handles are not touched here, so BindEngineSurfacesMTL has to run after a
// rebuild to point them at the new textures.
void ReleaseTargetBuffersMTL(VexilDisplaySurfaceMTL* surface)
{
    surface->targetColorRT = nullptr;
    surface->targetAAColorRT = nullptr;
    surface->cvTextureCacheTexture = nullptr;
    surface->cvPixelBuffer = nullptr;
    surface->cvTextureCache = nullptr;
}

void SetUpDepthBufferMTL(VexilDisplaySurfaceMTL* surface)
{
    ReleaseDepthBufferMTL(surface);
    MTL::Device* device = surface->device.get();
    if (device == nullptr)
        return;
    // Made whatever disableDepthAndStencil says: the pipelines are built with both.
    for (MTL::PixelFormat format : {MTL::PixelFormatDepth32Float, MTL::PixelFormatStencil8}) {
        MTL::Ref<MTL::TextureDescriptor> desc = MTL::TextureDescriptor::texture2DDescriptorWithPixelFormat(
            format, surface->targetW, surface->targetH, false);
        // Depth and stencil must have the same sample count as the colour texture, or Metal
        // rejects the render pass.
        if (surface->msaaSamples > 1) {
            desc->textureType = MTL::TextureType2DMultisample;
            desc->sampleCount = uint64_t(surface->msaaSamples);
        }
        (format == MTL::PixelFormatDepth32Float ? surface->depthRB : surface->stencilRB) =
            device->newTextureWithDescriptor(desc.get());
    }
}

void ReleaseDepthBufferMTL(VexilDisplaySurfaceMTL* surface)
{
    surface->depthRB = nullptr;
    surface->stencilRB = nullptr;
}

// Passes the present handles to the bridges and stores what comes back, so it can be run again
// after each rebuild.
void BindEngineSurfacesMTL(VexilDisplaySurfaceMTL* surface)
{
    const RenderSurfaceDesc target = TargetDesc(surface), system = SystemDesc(surface);
    // The multisampled texture comes first because it is what gets drawn into; the target, if
    // there is one, is its resolve texture. Without a target the resolve texture is null here, and
    // BeginDisplayFrameMTL later supplies the drawable's.
    if (surface->targetAAColorRT)
        surface->renderColorBuffer = ColorSurfaceFromMetalTextures(
            surface->renderColorBuffer, surface->targetAAColorRT.get(), surface->targetColorRT.get(), target);
    else if (surface->targetColorRT)
        surface->renderColorBuffer =
            ColorSurfaceFromMetalTextures(surface->renderColorBuffer, surface->targetColorRT.get(), nullptr, target);
    else
        surface->renderColorBuffer = PlaceholderSurface(apiMetal, surface->renderColorBuffer, true, system);
    surface->renderDepthBuffer = DepthSurfaceFromMetalTextures(surface->renderDepthBuffer, surface->depthRB.get(),
                                                               surface->stencilRB.get(), target);
    // The system pair is needed only when a target is copied to the drawable. Multisampling alone
    // has none here, as the resolve goes directly to the drawable's texture.
    if (surface->targetColorRT) {
        surface->systemColorBuffer = PlaceholderSurface(apiMetal, surface->systemColorBuffer, true, system);
        surface->systemDepthBuffer = PlaceholderSurface(apiMetal, surface->systemDepthBuffer, false, system);
    } else {
        DestroyRenderSurface(apiMetal, surface->systemColorBuffer);
        DestroyRenderSurface(apiMetal, surface->systemDepthBuffer);
        surface->systemColorBuffer = surface->systemDepthBuffer = nullptr;
    }
}

void ReleaseEngineSurfacesMTL(VexilDisplaySurfaceMTL* surface)
{
    // Walks the addresses of the fields so that each handle is nulled in the record once it is
    // destroyed.
    for (RenderSurfaceBase** handle : {&surface->renderColorBuffer, &surface->systemColorBuffer,
                                       &surface->renderDepthBuffer, &surface->systemDepthBuffer}) {
        DestroyRenderSurface(apiMetal, *handle);
        *handle = nullptr;
    }
}

void BeginDisplayFrameMTL(VexilDisplaySurfaceMTL* surface)
{
    // Let go before the next is requested: a layer has only a few drawables, and nextDrawable can
    // block while they are all held.
    surface->drawable = nullptr;
    surface->drawable = surface->layer ? surface->layer->nextDrawable() : nullptr;
    if (!surface->drawable)
        return;  // no drawable: this display renders and presents nothing this frame
    surface->systemColorRB = MTL::Ref<MTL::Texture>::Retained(surface->drawable->texture());
    // Without a texture there is nowhere to show the frame, so the cameras are taken off this
    // display's buffers.
    if (!surface->systemColorRB) {
        DetachCamerasFromDisplay(surface->renderColorBuffer, surface->renderDepthBuffer);
        return;
    }
    // With a target, the drawable's texture becomes the system colour that the present copies
    // into. Without one, it is the engine's own colour buffer, or the resolve texture when
    // multisampling is on.
    if (surface->targetColorRT) {
        surface->systemColorBuffer = ColorSurfaceFromMetalTextures(
            surface->systemColorBuffer, surface->systemColorRB.get(), nullptr, SystemDesc(surface));
    } else {
        const bool aa = bool(surface->targetAAColorRT);
        surface->renderColorBuffer = ColorSurfaceFromMetalTextures(
            surface->renderColorBuffer, aa ? surface->targetAAColorRT.get() : surface->systemColorRB.get(),
            aa ? surface->systemColorRB.get() : nullptr, TargetDesc(surface));
    }
    RenderSurfaceBase *color, *depth;
    // Read only after the rebinding above, which may have stored other handles in the record.
    RenderPair(surface, color, depth);
    SetBackBufferSurfaces(color, depth);
}

void EndDisplayFrameMTL(VexilDisplaySurfaceMTL* surface)
{
    surface->systemColorRB = nullptr;
    surface->drawable = nullptr;
}

void PrepareFrameMTL(VexilDisplaySurfaceMTL* surface)
{
    // fetch_add returns the old value, so adding 1 gives this frame's number: the first frame is
    // 1. Using that result avoids reading the counter a second time, when it might have moved.
    const int32_t frame = s_FrameCounter.fetch_add(1, std::memory_order_acq_rel) + 1;
    RenderSurfaceBase *color, *depth;
    RenderPair(surface, color, depth);
    BeginFrameMTL(color, depth, UInt32(frame));
}

void PreparePresentMTL(VexilDisplaySurfaceMTL* surface)
{
    // Taken before the copy below switches the render target, so the picture is of the engine's
    // own buffers at the target's size.
    if (surface->allowScreenshot && IsScreenshotPending()) {
        RenderSurfaceBase *color, *depth;
        RenderPair(surface, color, depth);
        SetRenderTargetForPresent(color, depth);
        CaptureScreenshot();
    }
    if (surface->targetColorRT) {
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr) {
            LogMessage("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0", 0, __FILE__, __LINE__,
                       kLogModeAssert);
            return;
        }
        // The system pair must be both back buffer and render target before the copy, which draws
        // into whatever is set.
        SetBackBufferSurfaces(surface->systemColorBuffer, surface->systemDepthBuffer);
        SetRenderTargetForPresent(surface->systemColorBuffer, surface->systemDepthBuffer);
        BlitToSystemBuffersMTL(surface->targetColorRT.get(), surface->targetW, surface->targetH, surface->systemW,
                               surface->systemH);
    }
}

void PresentMTL(VexilDisplaySurfaceMTL* surface)
{
    if (!surface->drawable)
        return;
    // Only schedules the drawable; it appears after the buffer is committed and has run, so this
    // has to come before TeardownFrameMTL.
    if (MTL::CommandBuffer* buffer = GetPlatformGfxDeviceHooks().currentCommandBufferMetal())
        buffer->presentDrawable(surface->drawable.get());
}

void TeardownFrameMTL()
{
    MTL::Ref<MTL::CommandBuffer> buffer = MTL::Ref<MTL::CommandBuffer>::Adopt(CurrentCommandBufferMTL());
    if (!buffer)
        return;
    // Copied now and captured by value, because the handler runs later. If frame 7 completes after
    // frame 8 has begun, it still reports 7.
    const int32_t frame = MetalFrameCounter();
    // Metal accepts completion handlers only before the commit.
    buffer->addCompletedHandler([frame](MTL::CommandBuffer*) { FrameCompletedMTL(UInt32(frame)); });
    buffer->commit();
}
