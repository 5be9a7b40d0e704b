/*
 * Wraps Core Video texture caches so that callers use the same untyped handles under OpenGL ES and
 * Metal, and builds per-frame video sampling on top. Each function asks for the selected API when
 * called, so a cache or texture must be used under the API it was made with. A sampling goes
 * through init, any number of frames and release, and owns one image, one texture and one cache.
 * Since Core Video binds and deletes GL textures behind the device's back, the GL paths report
 * that bindings have changed.
 */
#include "Classes/Vexil/CVTextureCache.h"

#include "Classes/VexilAppController.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/iOS/CoreVideo.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace {

// The Metal pixel format of 8-bit BGRA (MTLPixelFormatBGRA8Unorm).
constexpr uint64_t kMTLPixelFormatBGRA8Unorm = 80;

// The selected API, through the rendering hooks the shell fills with VexilSelectedRenderingAPI (tests set it).
int32_t SelectedAPI() { return GetPlatformRenderingHooks().getSelectedRenderingAPI(); }
bool UsingMetal() { return SelectedAPI() == apiMetal; }

void RaiseAssertion(const char* text, int line) { LogMessage(text, 0, __FILE__, line, kLogModeAssert); }

// The do/while makes the call and its error check one statement, so the macro also works as the
// body of an unbraced if.
#define GLES_CHK(call)                      \
    do {                                    \
        call;                               \
        CheckGLESError(__FILE__, __LINE__); \
    } while (0)

}  // namespace

// The caller owns the cache and lets it go with CFRelease, as VideoSamplingRelease does. Failure
// is logged and answered with null.
void* CreateCVTextureCache()
{
    void* cache = nullptr;
    iOS::CVReturn result;
    if (UsingMetal()) {
        result = iOS::CVMetalTextureCacheCreate(nullptr, nullptr, GetMetalDevice(), nullptr, &cache);
    } else {
        // The GL call writes through a typed pointer, so it gets a local of that type, which is
        // then stored as the untyped handle.
        iOS::CVOpenGLESTextureCache* glesCache = nullptr;
        result = iOS::CVOpenGLESTextureCacheCreate(nullptr, nullptr, GetMainDisplayContextGLES(), nullptr, &glesCache);
        cache = glesCache;
    }
    // The message names the OpenGL ES call under Metal too, as callers and logs have always read it.
    if (result != iOS::kCVReturnSuccess) {
        ConsolePrintf("Error at CVOpenGLESTextureCacheCreate: %d", int(result));
        return nullptr;
    }
    return cache;
}

// Release textures that are no longer needed before calling this, since the cache can reclaim just
// those nobody holds.
void FlushCVTextureCache(void* cache)
{
    if (UsingMetal())
        iOS::CVMetalTextureCacheFlush(cache, 0);
    else {
        iOS::CVOpenGLESTextureCacheFlush(static_cast<iOS::CVOpenGLESTextureCache*>(cache), 0);
        // The flush deletes the textures let go of, which unbinds them wherever the device had them bound.
        TextureBindingChangedGLES();
    }
}

// The caller owns the returned texture object, which is separate from the GL name or Metal texture
// inside it. Null means creation failed.
void* CreateTextureFromCVTextureCache(void* cache, void* image, unsigned width, unsigned height)
{
    void* texture = nullptr;
    iOS::CVReturn result;
    auto* pixelBuffer = static_cast<iOS::CVPixelBuffer*>(image);
    if (UsingMetal()) {
        // The format is fixed at 8-bit BGRA, matching what CreateCVPixelBuffer makes; the 0 after
        // the size selects the first plane.
        result = iOS::CVMetalTextureCacheCreateTextureFromImage(nullptr, cache, pixelBuffer, nullptr,
                                                                kMTLPixelFormatBGRA8Unorm, width, height, 0, &texture);
    } else {
        iOS::CVOpenGLESTexture* glesTexture = nullptr;
        // GL_RGBA is the internal format, while GL_BGRA_EXT with unsigned bytes describes how the
        // buffer's pixels lie in memory. Swapping the latter for GL_RGBA would exchange red and
        // blue.
        result = iOS::CVOpenGLESTextureCacheCreateTextureFromImage(
            nullptr, static_cast<iOS::CVOpenGLESTextureCache*>(cache), pixelBuffer, nullptr, GL_TEXTURE_2D, GL_RGBA,
            int32_t(width), int32_t(height), GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0, &glesTexture);
        texture = glesTexture;
        // Making the texture binds it on the active unit: the device has to bind its own there again.
        TextureBindingChangedGLES();
    }
    if (result != iOS::kCVReturnSuccess) {
        ConsolePrintf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", int(result));
        return nullptr;
    }
    return texture;
}

unsigned GetGLTextureFromCVTextureCache(void* texture)
{
    if (UsingMetal())
        RaiseAssertion("VexilSelectedRenderingAPI() != apiMetal", __LINE__);
    return iOS::CVOpenGLESTextureGetName(static_cast<iOS::CVOpenGLESTexture*>(texture));
}

void* GetMetalTextureFromCVTextureCache(void* texture)
{
    if (!UsingMetal())
        RaiseAssertion("VexilSelectedRenderingAPI() == apiMetal", __LINE__);
    return iOS::CVMetalTextureGetTexture(texture);
}

// Folds both kinds of native handle into one integer: under Metal the texture's pointer, otherwise
// the GL name, so a texture named 7 gives 7.
uintptr_t GetTextureFromCVTextureCache(void* texture)
{
    if (UsingMetal())
        return reinterpret_cast<uintptr_t>(GetMetalTextureFromCVTextureCache(texture));
    return GetGLTextureFromCVTextureCache(texture);
}

bool IsCVTextureFlipped(void* texture)
{
    if (UsingMetal())
        return iOS::CVMetalTextureIsFlipped(texture);
    return iOS::CVOpenGLESTextureIsFlipped(static_cast<iOS::CVOpenGLESTexture*>(texture));
}

void* CreateCVPixelBuffer(unsigned width, unsigned height)
{
    iOS::CVPixelBufferAttributes attributes;
    attributes.pixelFormat = iOS::kCVPixelFormatType_32BGRA;
    attributes.width = width;
    attributes.height = height;
    // Exactly one of the two compatibility switches is on, following the selected API.
    attributes.openGLESCompatibility = !UsingMetal();
    attributes.metalCompatibility = UsingMetal();
    // Texture caches share the buffer's memory with the GPU through an IOSurface, so the buffer
    // has to be backed by one.
    attributes.ioSurfaceBacked = true;
    // The creation result is not looked at; a pointer that is still null tells the caller that no
    // buffer was made.
    iOS::CVPixelBuffer* buffer = nullptr;
    iOS::CVPixelBufferCreate(nullptr, width, height, iOS::kCVPixelFormatType_32BGRA, &attributes, &buffer);
    return buffer;
}

void* CreateCVTargetTexture(void* cache, unsigned width, unsigned height, void** pixelBuffer)
{
    // The caller receives two objects to release, the buffer and the texture. If just the texture
    // fails, the result is null but *pixelBuffer still holds the buffer.
    void* buffer = CreateCVPixelBuffer(width, height);
    *pixelBuffer = buffer;
    return buffer == nullptr ? nullptr : CreateTextureFromCVTextureCache(cache, buffer, width, height);
}

void VideoSamplingInit(CMVideoSampling* sampling)
{
    // Zeroing makes the image and texture null, which later calls read as no frame taken yet.
    std::memset(sampling, 0, sizeof(*sampling));
    sampling->cvTextureCache = CreateCVTextureCache();
}

void VideoSamplingRelease(CMVideoSampling* sampling)
{
    // The cache goes last because the texture was made from it. With the fields nulled,
    // VideoSamplingCurrentTexture answers 0 after a release.
    for (void** field : {&sampling->cvImageBuffer, &sampling->cvTextureCacheTexture, &sampling->cvTextureCache}) {
        iOS::CFRelease(*field);
        *field = nullptr;
    }
}

intptr_t VideoSamplingTakeFrame(CMVideoSampling* sampling, void* sampleBuffer, int* width, int* height)
{
    iOS::CFRelease(sampling->cvImageBuffer);
    iOS::CVPixelBuffer* image = iOS::CMSampleBufferGetImageBuffer(static_cast<iOS::CMSampleBuffer*>(sampleBuffer));
    // The sample buffer keeps ownership of its image, so the sampling retains it to keep the
    // pixels alive for as long as the texture shows them.
    sampling->cvImageBuffer = iOS::CFRetain(image);

    int w = int(iOS::CVPixelBufferGetWidth(image)), h = int(iOS::CVPixelBufferGetHeight(image));
    *width = w;
    *height = h;

    // The order matters: the old texture is released, then the cache is flushed so it can reclaim
    // it, and then the new one is made. On the first frame there is nothing to let go of and the
    // flush is skipped.
    if (sampling->cvTextureCacheTexture != nullptr) {
        iOS::CFRelease(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
        FlushCVTextureCache(sampling->cvTextureCache);
    }
    sampling->cvTextureCacheTexture =
        CreateTextureFromCVTextureCache(sampling->cvTextureCache, sampling->cvImageBuffer, unsigned(w), unsigned(h));
    // 0 tells the caller that the frame has no texture; width and height are filled in even then.
    intptr_t handle = sampling->cvTextureCacheTexture != nullptr
                          ? intptr_t(GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture))
                          : 0;

    int32_t api = SelectedAPI();
    if (api == apiOpenGLES2 || api == apiOpenGLES3) {
        // Sampling parameters belong to the texture object, so they are set again for each frame's
        // texture. GL's defaults expect mipmaps and repeat wrapping; this texture has a single
        // level, and OpenGL ES 2 samples sizes that aren't powers of two, such as 1280 x 720, only
        // with clamping and a filter without mipmaps.
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, GLuint(handle)));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
        TextureBindingChangedGLES();  // the active unit holds no texture now, whatever the device bound there
    }
    return handle;
}

// Hands out the handle without retaining anything, so it holds until the next
// VideoSamplingTakeFrame or the release.
intptr_t VideoSamplingCurrentTexture(CMVideoSampling* sampling)
{
    if (sampling->cvTextureCacheTexture == nullptr)
        return 0;
    return intptr_t(GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture));
}
