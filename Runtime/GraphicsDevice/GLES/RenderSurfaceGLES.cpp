#include "Runtime/GraphicsDevice/GLES/Internal/RenderSurfaceGLES.h"

#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

static_assert(UInt32(kSurfaceCreateNeverUsed) == UInt32(kRenderSurfacePlaceholder),
              "the platform layer marks placeholders with the device's flag");

namespace {

SInt32 ClampSamples(SInt32 requested)
{
    const SInt32 maximum = GetGraphicsCaps().gles.maxSamples > 0 ? GetGraphicsCaps().gles.maxSamples : 1;
    if (requested < 1)
        return 1;
    return requested < maximum ? requested : maximum;
}

}  // namespace

void ResetToPlaceholderSurfaceGLES(RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc)
{
    if (handle == nullptr)
        return;
    *handle = RenderSurfaceBase();
    handle->width = desc.width;
    handle->height = desc.height;
    handle->samples = 1;
    handle->flags = kSurfaceCreateNeverUsed;
    handle->colorSurface = color ? 1 : 0;
    handle->backBuffer = desc.backBuffer != 0 ? 1 : 0;
}

RenderSurfaceBase* NewPlaceholderSurfaceGLES(bool color, const RenderSurfaceDesc& desc)
{
    RenderSurfaceBase* handle = new RenderSurfaceBase();
    ResetToPlaceholderSurfaceGLES(handle, color, desc);
    return handle;
}

RenderSurfaceBase* InitRenderSurfaceGLES(RenderSurfaceBase* handle, bool color, SInt32 dimension, SInt32 textureID,
                                         UInt32 renderbuffer, UInt32 glFormat, UInt32 flags,
                                         const RenderSurfaceDesc& desc)
{
    if (handle == nullptr)
        handle = new RenderSurfaceBase();
    if ((flags & kSurfaceCreateNeverUsed) != 0) {
        ResetToPlaceholderSurfaceGLES(handle, color, desc);
        return handle;
    }
    handle->textureID = textureID;
    handle->width = desc.width;
    handle->height = desc.height;
    handle->colorSurface = color ? 1 : 0;
    handle->dimension = dimension;
    handle->flags = flags;
    handle->samples = ClampSamples(desc.samples);
    handle->backBuffer = desc.backBuffer != 0 ? 1 : 0;
    handle->loadAction = handle->storeAction = 0;
    handle->renderbuffer = renderbuffer;
    handle->glFormat = glFormat;
    if (textureID != 0 && renderbuffer == 0 && GetGfxRegisteredNativeTexture(textureID) == 0) {
        GLuint name = 0;
        g_GL.glGenTextures(1, &name);
        RegisterGfxNativeTexture(textureID, name);
    }
    return handle;
}

SInt32 RegisterSurfaceTextureGLES(RenderSurfaceBase* handle, UInt32 glTexture)
{
    SInt32 textureID = handle != nullptr ? handle->textureID : 0;
    if (textureID == 0 && glTexture != 0)
        textureID = AllocateGfxTextureID();
    if (textureID != 0 && glTexture != 0)
        RegisterGfxNativeTexture(textureID, glTexture);
    return textureID;
}

void FreeRenderSurfaceGLES(RenderSurfaceBase* handle)
{
    if (handle == nullptr)
        return;
    // A later handle at the same address must not find this one's framebuffer in the cache.
    if (GfxDeviceGLES* device = GetGfxDeviceGLES())
        device->ForgetSurface(handle);
    delete handle;
}
