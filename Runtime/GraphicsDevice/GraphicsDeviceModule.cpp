/*
 * Fills the function tables through which the player and the platform layer drive the graphics
 * device. The adapters here look the device up at the moment of the call and keep no pointer to
 * it, so the tables can be installed before a device exists and outlast one that is destroyed.
 * Without a device they do nothing or give a neutral answer. Surface work goes on to the OpenGL ES
 * or Metal functions, each back end having its own entries. RegisterGraphicsDeviceModule builds
 * the tables, and the platform table is completed as a local value before it is handed over.
 */
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"

#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderTargetsGLES.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Platform/Metal/Metal.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GraphicsDevice/Metal/Internal/DeviceMetal.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerImageWriterHooks.h"
#include "Runtime/Textures/ImageEncoding.h"
#include "Runtime/Textures/PixelImage.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"

namespace {

// ---- Player ----

bool HasDevice() { return IsGfxDevice(); }
// A missing device counts as valid here and as handled in HandleInvalidState, so its absence is
// not taken for a lost device. The two queries after them answer false instead, which keeps
// callers from drawing.
bool IsValidState() { return !IsGfxDevice() || GetGfxDevice().IsValidState(); }
bool HandleInvalidState() { return !IsGfxDevice() || GetGfxDevice().HandleInvalidState(); }
bool IsValidForRendering() { return IsGfxDevice() && GetGfxDevice().IsValidForRendering(); }
bool IsInsideFrame() { return IsGfxDevice() && GetGfxDevice().IsInsideFrame(); }

// The member function is a template argument, so each instantiation is an ordinary function
// without captures whose address fits a table entry. It suits only operations that take nothing
// and return nothing.
template <void (GfxDevice::*Operation)()>
void OnDevice()
{
    if (IsGfxDevice())
        (GetGfxDevice().*Operation)();
}

void InsertCPUFence()
{
    if (IsGfxDevice())
        GetGfxDevice().InsertCPUFence();
}

bool CaptureScreenshotHook(int x, int y, int width, int height, UInt8* rgba32)
{
    // Without a device the answer is false and rgba32 is not written, so the caller must check the
    // result before using the pixels.
    return IsGfxDevice() && GetGfxDevice().CaptureScreenshot(x, y, width, height, rgba32);
}

bool WriteImagePNG(const char* path, const UInt8* rgba32, int width, int height)
{
    if (rgba32 == nullptr || path == nullptr)
        return false;
    // The view borrows the caller's pixels as tightly packed rows: a width of 100 gives a stride
    // of 400 bytes. The const_cast only satisfies the view's pointer type, as the shot serves
    // purely as the source of the blit.
    const PixelImageView shot(width, height, width * 4, kTexFormatRGBA32, const_cast<UInt8*>(rgba32));
    // The target format has no alpha channel, so whatever alpha the captured pixels hold does not
    // reach the PNG.
    PixelImage image(width, height, kTexFormatRGB24);
    if (shot.IsEmpty() || image.IsEmpty())
        return false;
    image.BlitImage(shot, 0);
    return StoreImageAsPNGFile(image, path);
}

// ---- Platform ----

SInt32 SurfaceTextureID(const RenderSurfaceBase* handle) { return handle != nullptr ? handle->textureID : 0; }

// Both outputs are written in every case, 0 by 0 for a null handle, so neither pointer may be
// null.
void SurfaceSize(const RenderSurfaceBase* handle, UInt32* width, UInt32* height)
{
    *width = handle != nullptr ? UInt32(handle->width) : 0;
    *height = handle != nullptr ? UInt32(handle->height) : 0;
}

SInt32 AllocateTextureID() { return AllocateGfxTextureID(); }

void RegisterTextureGLES(SInt32 textureID, UInt32 glTexture)
{
    // ID 0 stands for no texture, the same value SurfaceTextureID gives for a null handle, so it
    // is not registered.
    if (textureID != 0)
        RegisterGfxNativeTexture(textureID, glTexture);
}

SInt32 PrepareScreenBlitTexture(UInt32 width, UInt32 height, bool flipped)
{
    // The table is read at each call and the entry is called without a check, so the texture hooks
    // must be installed before the first screen blit.
    return GetGfxTextureHooks().prepareLowerResBlitTexture(width, height, flipped);
}

void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil)
{
    if (IsGfxDevice())
        GetGfxDevice().Clear(flags, color, depth, stencil);
}

void SetDepthState(bool write, SInt32 compare)
{
    if (!IsGfxDevice())
        return;
    // Only the write flag and the comparison are set; the description's other fields keep their
    // defaults. The comparison is narrowed to a byte, so it has to be a value of the device's own
    // comparison enumeration.
    GfxDepthStateDesc desc;
    desc.depthWrite = write ? 1 : 0;
    desc.depthFunc = UInt8(compare);
    GfxDevice& device = GetGfxDevice();
    device.SetDepthState(device.CreateDepthState(desc));
}

void BlitTexture(SInt32 textureID)
{
    GfxDeviceGLES* device = GetGfxDeviceGLES();
    if (device == nullptr)
        return;
    // Whether the picture is upside down is looked up by texture ID in the same table that
    // PrepareScreenBlitTexture passes its flag to, so the caller need not hand the orientation
    // over again.
    device->BlitTexture(textureID, GetGfxTextureHooks().isFlippedLowerResBlitTexture(textureID));
}

void TextureBindingChanged()
{
    if (GfxDeviceGLES* device = GetGfxDeviceGLES())
        device->ForgetTextureUnits();
}

// ---- Metal surfaces and frames ----

RenderSurfaceBase* InitRenderSurfaceMetal(RenderSurfaceBase* handle, bool color, SInt32 textureID,
                                          MTL::Texture* texture, MTL::Texture* second, const RenderSurfaceDesc& desc)
{
    // The array is read by position: width, height, samples, back buffer. The placeholder
    // functions below fill it in the same order but fix the samples at 1, whatever the description
    // asks for.
    const SInt32 size[4] = {desc.width, desc.height, desc.samples, desc.backBuffer};
    handle =
        MetalInitSurface(handle, color, textureID, texture != nullptr ? UInt32(texture->pixelFormat()) : 0, 0, size);
    // The textures go to the surface MetalInitSurface returned, so this must follow it. Callers
    // likewise have to continue with the returned handle and not the one they passed in.
    MetalSetSurfaceTextures(handle, texture, second);
    return handle;
}

RenderSurfaceBase* NewPlaceholderSurfaceMetal(bool color, const RenderSurfaceDesc& desc)
{
    const SInt32 size[4] = {desc.width, desc.height, 1, desc.backBuffer};
    return MetalCreatePlaceholderSurface(color, size);
}

// The handle keeps its texture ID (materials and cameras know it by it); its textures are let go.
void ResetToPlaceholderMetal(RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc)
{
    const SInt32 size[4] = {desc.width, desc.height, 1, desc.backBuffer};
    // The handle is dereferenced for its ID and so must not be null. Nothing is returned: the
    // caller goes on using the pointer it already holds.
    MetalInitSurface(handle, color, handle->textureID, 0, kRenderSurfacePlaceholder, size);
}

void RegisterTextureMetal(SInt32 textureID, MTL::Texture* texture)
{
    if (GfxDevice* device = GetGfxDeviceMetal(); device != nullptr && textureID != 0)
        device->RegisterNativeTexture(textureID, reinterpret_cast<intptr_t>(texture));
}

void SetTextureParams(SInt32 textureID, SInt32 filter, SInt32 wrap, SInt32 anisotropy)
{
    // The dimension and the colour space are fixed, so this serves linear 2D textures only. Filter
    // and wrap are cast straight to the device's enumerations and must already hold their values.
    if (IsGfxDevice())
        GetGfxDevice().SetTextureParams(textureID, kTexDim2D, TextureFilterMode(filter), TextureWrapMode(wrap),
                                        anisotropy, false, kTexColorSpaceLinear);
}

}  // namespace

void AddMetalDeviceBridges(PlatformGfxDeviceHooks& hooks)
{
    hooks.registerSurfaceTextureMetal = MetalSurfaceTextureID;
    hooks.initRenderSurfaceMetal = InitRenderSurfaceMetal;
    hooks.newPlaceholderSurfaceMetal = NewPlaceholderSurfaceMetal;
    hooks.resetToPlaceholderMetal = ResetToPlaceholderMetal;
    hooks.freeRenderSurfaceMetal = MetalFreeSurface;
    hooks.setBackBufferSurfacesMetal = MetalSetBackBufferSurfaces;
    hooks.setRenderTargetMetal = MetalSetActiveColorDepth;
    // The platform layer counts frames unsigned and the Metal functions take them signed. The cast
    // here and the one in frameCompletedMetal must stay alike, so that a started frame and its
    // completion carry the same number even past 2147483647.
    hooks.beginFrameMetal = [](RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 frame) {
        MetalStartFrameRendering(color, depth, SInt32(frame));
    };
    hooks.takeCommandBufferMetal = MetalTakeCommandBuffer;
    hooks.currentCommandBufferMetal = MetalCurrentCommandBuffer;
    hooks.frameCompletedMetal = [](UInt32 frame) { MetalSetCompletedFrame(SInt32(frame)); };
    hooks.registerTextureMetal = RegisterTextureMetal;
    hooks.setTextureParams = SetTextureParams;
    hooks.endRenderPassMetal = MetalEndRenderPass;
}

namespace {

GraphicsDeviceFacts DescribeGraphicsDevice()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GraphicsDeviceFacts facts;
    // These pointers borrow the text of the caps' strings. They hold only while those strings live
    // unchanged, so whoever keeps the facts for longer must copy the text.
    facts.renderer = caps.renderer.c_str();
    facts.vendor = caps.vendor.c_str();
    facts.version = caps.version.c_str();
    facts.driver = caps.driverVersion.c_str();
    facts.videoMemoryMB = caps.videoMemoryMB;
    facts.depthTextures = caps.hasDepthTexture;
    facts.shadowSamplers = caps.hasNativeShadowMap;
    return facts;
}

}  // namespace

void RegisterGraphicsDeviceModule()
{
    SetPlayerGfxDeviceHooks({
        .isGfxDevice = &HasDevice,
        .isValidState = &IsValidState,
        .handleInvalidState = &HandleInvalidState,
        .isValidForRendering = &IsValidForRendering,
        .isInsideFrame = &IsInsideFrame,
        .beginFrame = &OnDevice<&GfxDevice::BeginFrame>,
        .endFrame = &OnDevice<&GfxDevice::EndFrame>,
        .presentFrame = &OnDevice<&GfxDevice::PresentFrame>,
        .resetFrameStats = &OnDevice<&GfxDevice::ResetFrameStats>,
        .insertCPUFence = &InsertCPUFence,
        .finishRendering = &OnDevice<&GfxDevice::FinishRendering>,
        .invalidateState = &OnDevice<&GfxDevice::InvalidateState>,
        .gpuCapabilityErrorText = &GetGpuCapabilityErrorText,
        .initializeGfxDevice = &InitializeGfxDevice,
        .beginFrameStats = &OnDevice<&GfxDevice::BeginFrameStats>,
        .isGLExtensionSupported = &IsGLExtensionSupported,
        .captureScreenshot = &CaptureScreenshotHook,
        .destroyGfxDevice = &DestroyGfxDevice,
    });
    SetPlayerImageWriterHooks({.writeImagePNG = &WriteImagePNG});
    RegisterQualitySettingsModule();

    // The camera entries stay as they are: the camera code installs them.
    PlatformGfxDeviceHooks platform = {
        .initRenderSurfaceGLES = InitRenderSurfaceGLES,
        .registerSurfaceTextureGLES = RegisterSurfaceTextureGLES,
        .surfaceTextureID = SurfaceTextureID,
        .newPlaceholderSurfaceGLES = NewPlaceholderSurfaceGLES,
        .resetToPlaceholderGLES = ResetToPlaceholderSurfaceGLES,
        .freeRenderSurfaceGLES = FreeRenderSurfaceGLES,
        .cacheFramebufferForSurfacesGLES = CacheFramebufferForSurfacesGLES,
        .setBackBufferSurfacesGLES = SetBackBufferSurfacesGLES,
        .setRenderTargetsGLES = SetRenderTargetsGLES,
        .surfaceSize = SurfaceSize,
        .allocateTextureID = AllocateTextureID,
        .registerTextureGLES = RegisterTextureGLES,
        .prepareScreenBlitTexture = PrepareScreenBlitTexture,
        .clear = Clear,
        .setDepthState = SetDepthState,
        .blitTexture = BlitTexture,
        .finishRendering = OnDevice<&GfxDevice::FinishRendering>,
        .textureBindingChangedGLES = TextureBindingChanged,
    };
    // The table is still a local value here. The Metal entries and the device facts must be in it
    // before SetPlatformGfxDeviceHooks receives it.
    AddMetalDeviceBridges(platform);
    platform.graphicsDeviceFacts = DescribeGraphicsDevice;
    SetPlatformGfxDeviceHooks(platform);

    // Texture environments reach the texture base through their table until a texture module installs it.
    RegisterTextureTexEnvHooks();
}
