/*
 * Provides reference-counted pixel buffers, sample buffers and OpenGL ES texture caches, plus
 * rational media times, behind C-style functions that report failure through return codes. A
 * sample retains its image and a texture retains its cache, so neither depends on the caller
 * keeping those. Making a texture copies the image's pixels into GL storage, and the texture's
 * last release hands that storage back to its cache. A flush keeps the newest returned storage as
 * a spare for the next image of the same size and format and deletes the rest. The Metal functions
 * offer no textures.
 */
#include "Platform/iOS/CoreVideo.h"

#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/Log.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace iOS {

// ---- Reference counting ----

void* CFRetain(void* object)
{
    // The cast from void* adjusts nothing, so the pointer has to be the address of the CFObject
    // part itself. Relaxed order is enough, because the caller's own reference already keeps the
    // object alive.
    if (object != nullptr)
        static_cast<CFObject*>(object)->m_RetainCount.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void CFRelease(void* object)
{
    if (object == nullptr)
        return;
    auto* cf = static_cast<CFObject*>(object);
    // The old count of 1 marks the last reference. The release half publishes this thread's
    // writes, and the acquire half lets the deleting thread see everyone's before the destructor
    // runs.
    if (cf->m_RetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete cf;
}

long CFGetRetainCount(const void* object)
{
    return object == nullptr ? 0 : static_cast<const CFObject*>(object)->m_RetainCount.load();
}

// ---- Media time ----

CMTime CMTimeMake(int64_t value, int32_t timescale)
{
    if (timescale <= 0)
        return kCMTimeInvalid;
    return CMTime{value, timescale, kCMTimeFlags_Valid, 0};
}

CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    // NaN and infinity have no tick count, so they are turned away before the rounding.
    if (!std::isfinite(seconds) || timescale <= 0)
        return kCMTimeInvalid;
    // Rounds to the nearest tick: 0.0333 s at a time scale of 600 is 19.98, which becomes 20.
    return CMTimeMake(int64_t(std::llround(seconds * timescale)), timescale);
}

double CMTimeGetSeconds(CMTime time)
{
    // An invalid time reads as 0, the same as a real zero, so a caller that needs the difference
    // has to test validity itself.
    if (!CMTIME_IS_VALID(time) || time.timescale <= 0)
        return 0;
    return double(time.value) / double(time.timescale);
}

int32_t CMTimeCompare(CMTime a, CMTime b)
{
    bool aValid = CMTIME_IS_VALID(a) && a.timescale > 0, bValid = CMTIME_IS_VALID(b) && b.timescale > 0;
    // Invalid times still get a place in the order: equal to each other and below every valid
    // time.
    if (!aValid || !bValid)
        return aValid == bValid ? 0 : (aValid ? 1 : -1);
    // Cross-multiplied in 128 bits, so no time scale pair loses precision or overflows.
    __int128 left = __int128(a.value) * b.timescale, right = __int128(b.value) * a.timescale;
    // Equal moments compare equal whatever their scales: 1/2 against 2/4 gives 4 on both sides.
    return left < right ? -1 : (left > right ? 1 : 0);
}

// ---- Pixel buffers ----

namespace {
// Bounds the allocation: the largest buffer, 16384 x 16384 at 4 bytes a pixel, takes 1 GiB.
constexpr size_t kMaxPixelBufferSide = 16384;
}

namespace {

// Once out is known to be there it is cleared before the other checks, so a failed create leaves
// null rather than a stale pointer. The format is tested before the size, so a call wrong in both
// reports the format.
CVReturn CheckPixelBufferArguments(size_t width, size_t height, uint32_t pixelFormat, CVPixelBuffer** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (pixelFormat != kCVPixelFormatType_32BGRA)
        return kCVReturnInvalidPixelFormat;
    if (width == 0 || height == 0 || width > kMaxPixelBufferSide || height > kMaxPixelBufferSide)
        return kCVReturnInvalidSize;
    return kCVReturnSuccess;
}

}  // namespace

CVReturn CVPixelBufferCreate(void*, size_t width, size_t height, uint32_t pixelFormat,
                             const CVPixelBufferAttributes* attributes, CVPixelBuffer** out)
{
    if (CVReturn result = CheckPixelBufferArguments(width, height, pixelFormat, out); result != kCVReturnSuccess)
        return result;
    auto* buffer = new CVPixelBuffer();
    buffer->m_Width = width;
    buffer->m_Height = height;
    buffer->m_PixelFormat = pixelFormat;
    // The array form of make_unique zero-fills, so a new buffer starts as transparent black.
    buffer->m_Bytes = std::make_unique<uint8_t[]>(width * height * 4);
    if (attributes != nullptr)
        buffer->m_Attributes = *attributes;
    // Set after the caller's attributes are copied, so the stored ones describe the real buffer
    // even where the caller's differ.
    buffer->m_Attributes.pixelFormat = pixelFormat;
    buffer->m_Attributes.width = width;
    buffer->m_Attributes.height = height;
    *out = buffer;
    return kCVReturnSuccess;
}

// Skips the zero fill for a caller that will write every pixel; until then the contents are
// indeterminate.
CVReturn CVPixelBufferCreateForOverwrite(size_t width, size_t height, CVPixelBuffer** out)
{
    if (CVReturn result = CheckPixelBufferArguments(width, height, kCVPixelFormatType_32BGRA, out);
        result != kCVReturnSuccess)
        return result;
    auto* buffer = new CVPixelBuffer();
    buffer->m_Width = width;
    buffer->m_Height = height;
    buffer->m_PixelFormat = kCVPixelFormatType_32BGRA;
    // The extra bytes lie past the last row and belong to no pixel.
    buffer->m_Bytes = std::make_unique_for_overwrite<uint8_t[]>(width * height * 4 + kPixelBufferOverwriteSlack);
    buffer->m_Attributes.width = width;
    buffer->m_Attributes.height = height;
    *out = buffer;
    return kCVReturnSuccess;
}

size_t CVPixelBufferGetWidth(const CVPixelBuffer* buffer) { return buffer == nullptr ? 0 : buffer->Width(); }
size_t CVPixelBufferGetHeight(const CVPixelBuffer* buffer) { return buffer == nullptr ? 0 : buffer->Height(); }

// ---- Sample buffers ----

CMSampleBuffer::~CMSampleBuffer() { CFRelease(m_Image); }

CVReturn CMSampleBufferCreateForImageBuffer(CVPixelBuffer* image, CMTime presentationTime, CMSampleBuffer** out)
{
    if (out == nullptr || image == nullptr)
        return kCVReturnInvalidArgument;
    auto* sample = new CMSampleBuffer();
    sample->m_Image = static_cast<CVPixelBuffer*>(CFRetain(image));
    sample->m_PresentationTime = presentationTime;
    *out = sample;
    return kCVReturnSuccess;
}

// The image is borrowed: no reference is added, so a caller that needs it beyond the sample's life
// has to retain it.
CVPixelBuffer* CMSampleBufferGetImageBuffer(CMSampleBuffer* sample)
{
    return sample == nullptr ? nullptr : sample->m_Image;
}

CMTime CMSampleBufferGetPresentationTimeStamp(const CMSampleBuffer* sample)
{
    return sample == nullptr ? kCMTimeInvalid : sample->m_PresentationTime;
}

// ---- OpenGL ES texture caches ----

namespace {

// Makes the context current for the scope when it is not, restoring the previous one after.
class CurrentContextScope {
public:
    explicit CurrentContextScope(GLESContext* context) : m_Previous(GLESContext::Current())
    {
        // Stays false when the context was already current or the switch failed, and the
        // destructor then leaves the current context alone.
        m_Changed = context != m_Previous && GLESContext::SetCurrent(context);
    }
    ~CurrentContextScope()
    {
        if (m_Changed)
            GLESContext::SetCurrent(m_Previous);
    }
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    GLESContext* m_Previous;
    bool m_Changed = false;
};

// Needs a current context to ask; a null answer counts as no support.
bool HasBGRATextures()
{
    // Asked of the current context; every context here comes from the same Mesa driver.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
}

}  // namespace

// Makes no GL call, since the last release may come while no suitable context is current; the name
// only waits in the cache for a flush. It is queued before the CFRelease because that call may
// delete the cache.
CVOpenGLESTexture::~CVOpenGLESTexture()
{
    if (m_Cache != nullptr) {
        if (m_Name != 0)
            m_Cache->m_Released.push_back({m_Name, m_Width, m_Height, m_Storage});
        CFRelease(m_Cache);
    }
}

// Each texture holds a reference to its cache, so this runs only after the last one has handed
// back its name. What remains to delete is the returned names and the spare.
CVOpenGLESTextureCache::~CVOpenGLESTextureCache()
{
    std::vector<uint32_t> names;
    for (const Storage& released : m_Released)
        names.push_back(released.name);
    if (m_Spare.name != 0)
        names.push_back(m_Spare.name);
    m_Released.clear();
    m_Spare = {};
    DeleteNames(names);
}

// m_Context is a bare pointer that may outlast its context, so it is only compared with the
// group's list and returned if found there. Otherwise the group's first context serves, because
// textures are shared across the group. Null means no context is left.
GLESContext* CVOpenGLESTextureCache::LiveContext() const
{
    std::shared_ptr<ShareGroup> group = m_Group.lock();
    if (!group || group->Contexts().empty())
        return nullptr;
    const std::vector<GLESContext*>& contexts = group->Contexts();
    return std::find(contexts.begin(), contexts.end(), m_Context) != contexts.end() ? m_Context : contexts.front();
}

void CVOpenGLESTextureCache::DeleteNames(const std::vector<uint32_t>& names)
{
    if (names.empty())
        return;
    // With no context of the group left, its textures went with it.
    if (GLESContext* context = LiveContext()) {
        CurrentContextScope scope(context);
        glDeleteTextures(GLsizei(names.size()), names.data());
    }
}

// If S is the spare and A, B and C came back in that order, C becomes the spare and S, A and B are
// deleted. With nothing returned the spare stays, so repeated flushes don't throw it away.
void CVOpenGLESTextureCache::DeleteReleased()
{
    if (m_Released.empty())
        return;
    std::vector<uint32_t> names;
    if (m_Spare.name != 0)
        names.push_back(m_Spare.name);
    m_Spare = m_Released.back();
    m_Released.pop_back();
    for (const Storage& released : m_Released)
        names.push_back(released.name);
    m_Released.clear();
    DeleteNames(names);
}

CVReturn CVOpenGLESTextureCacheCreate(void*, void*, GLESContext* context, void*, CVOpenGLESTextureCache** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (context == nullptr)
        return kCVReturnInvalidArgument;
    auto* cache = new CVOpenGLESTextureCache();
    cache->m_Context = context;
    // Held weakly, so the cache doesn't keep the share group alive; LiveContext finds out whether
    // it still exists.
    cache->m_Group = context->Sharegroup();
    *out = cache;
    return kCVReturnSuccess;
}

// The texture is a snapshot: later writes to the image don't reach it, and a new texture has to be
// made to show them.
CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(void*, CVOpenGLESTextureCache* cache, CVPixelBuffer* image, void*,
                                                      uint32_t target, int32_t internalFormat, int32_t width,
                                                      int32_t height, uint32_t format, uint32_t type, size_t planeIndex,
                                                      CVOpenGLESTexture** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (cache == nullptr || image == nullptr || target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE ||
        planeIndex != 0 || (format != GL_BGRA_EXT && format != GL_RGBA) ||
        (internalFormat != GL_RGBA && internalFormat != GL_BGRA_EXT))
        return kCVReturnInvalidArgument;
    if (image->PixelFormat() != kCVPixelFormatType_32BGRA)
        return kCVReturnInvalidPixelFormat;
    // The signs are tested before the casts, as a negative value would turn into a huge size_t.
    // The texture has to cover the whole image.
    if (width <= 0 || height <= 0 || size_t(width) != image->Width() || size_t(height) != image->Height())
        return kCVReturnInvalidSize;
    GLESContext* context = cache->LiveContext();
    if (context == nullptr) {
        LogError("CVOpenGLESTextureCacheCreateTextureFromImage: the cache's contexts are gone");
        return kCVReturnError;
    }

    // The extension query and all GL calls below act on the current context; the scope puts the
    // old one back on every return.
    CurrentContextScope scope(context);
    const uint8_t* pixels = image->Bytes();
    // Declared out here because pixels may point into it until the upload is done.
    std::vector<uint8_t> swizzled;
    // The pixel buffer's bytes are BGRA. The texture keeps them so (BGRA_EXT storage, which samples as RGBA)
    // where the driver offers it, else as RGBA swizzled here; GL_RGBA as the upload format asks for the bytes
    // read as RGBA, as the platform does.
    GLenum storage = GL_BGRA_EXT;
    if (format == GL_RGBA) {
        storage = GL_RGBA;
    } else if (!HasBGRATextures()) {
        swizzled.assign(pixels, pixels + image->BytesPerRow() * image->Height());
        // Swaps the first and third byte of each pixel, B, G, R, A to R, G, B, A, in the copy
        // only; the image keeps its own order.
        for (size_t i = 0; i < swizzled.size(); i += 4)
            std::swap(swizzled[i], swizzled[i + 2]);
        pixels = swizzled.data();
        storage = GL_RGBA;
    }
    GLuint name = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (cache->m_Spare.name != 0 && cache->m_Spare.width == width && cache->m_Spare.height == height &&
        cache->m_Spare.format == storage) {
        // The spare's storage fits: overwritten in place, with the sampling state a new texture has.
        name = cache->m_Spare.name;
        // Taken out of the cache before use, so the name has one owner and no later flush can
        // delete it under the new texture.
        cache->m_Spare = {};
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, storage, GL_UNSIGNED_BYTE, pixels);
    } else {
        // A spare that doesn't fit is deleted at once. When images go from 640 x 480 to 1280 x
        // 720, the old storage goes with the first larger one.
        if (cache->m_Spare.name != 0) {
            glDeleteTextures(1, &cache->m_Spare.name);
            cache->m_Spare = {};
        }
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(storage), width, height, 0, storage, GL_UNSIGNED_BYTE, pixels);
    }
    // The binding is left at zero, not put back to what it was, so a caller has to bind its own
    // texture again.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        LogError("CVOpenGLESTextureCacheCreateTextureFromImage: GL error 0x%04X", error);
        // This covers a reused spare too: it has already left the cache, so nothing else would
        // delete it.
        glDeleteTextures(1, &name);
        return kCVReturnAllocationFailed;
    }

    auto* texture = new CVOpenGLESTexture();
    texture->m_Cache = static_cast<CVOpenGLESTextureCache*>(CFRetain(cache));
    texture->m_Name = name;
    texture->m_Target = target;
    texture->m_Width = width;
    texture->m_Height = height;
    // Kept so the destructor can hand back the format with the name; a later image is matched
    // against it.
    texture->m_Storage = storage;
    *out = texture;
    return kCVReturnSuccess;
}

void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache* cache, uint64_t)
{
    // Until a flush, returned storage only gathers in the list, since making a texture draws on
    // the spare alone.
    if (cache != nullptr)
        cache->DeleteReleased();
}

uint32_t CVOpenGLESTextureGetName(const CVOpenGLESTexture* texture) { return texture ? texture->m_Name : 0; }
uint32_t CVOpenGLESTextureGetTarget(const CVOpenGLESTexture* texture) { return texture ? texture->m_Target : 0; }
// Rows are uploaded in memory order, so the image's first row sits at texture coordinate t = 0.
bool CVOpenGLESTextureIsFlipped(const CVOpenGLESTexture*) { return false; }

// ---- Metal texture caches ----

CVReturn CVMetalTextureCacheCreate(void*, void*, void* metalDevice, void*, void** out)
{
    if (out != nullptr)
        *out = nullptr;
    // A missing device or out is reported as a bad argument; a well-formed call learns that Metal
    // is unsupported, with out already null.
    return metalDevice == nullptr || out == nullptr ? kCVReturnInvalidArgument : kCVReturnUnsupported;
}

CVReturn CVMetalTextureCacheCreateTextureFromImage(void*, void*, CVPixelBuffer*, void*, uint64_t, size_t, size_t,
                                                   size_t, void** out)
{
    if (out != nullptr)
        *out = nullptr;
    return kCVReturnUnsupported;
}

void CVMetalTextureCacheFlush(void*, uint64_t) {}
void* CVMetalTextureGetTexture(void*) { return nullptr; }
bool CVMetalTextureIsFlipped(void*) { return false; }

}  // namespace iOS
