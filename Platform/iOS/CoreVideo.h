#pragma once
// CoreVideo and CoreMedia: reference-counted pixel buffers and sample buffers, media times, and the texture
// caches that turn pixel buffers into GPU textures.
//
// The platform's OpenGL ES texture cache gives a texture that shares the pixel buffer's memory (IOSurface). EGL
// on Mesa has no such sharing, so here a texture made from a pixel buffer is a copy of its bytes at the time it is
// made, in the cache's share group; drawing into that texture does not write the pixel buffer back. Released
// textures keep their GL name until the cache is flushed, as on the platform, so a stream keeps at most the
// textures it has not yet flushed. Metal is not on this platform: its cache calls fail with
// kCVReturnUnsupported.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace iOS {

class GLESContext;
class ShareGroup;

// ---- Reference counting ----

// The base of every CoreFoundation-style object: made with one reference, freed with the last CFRelease.
class CFObject {
public:
    CFObject() = default;
    virtual ~CFObject() = default;
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;

private:
    friend void* CFRetain(void* object);
    friend void CFRelease(void* object);
    friend long CFGetRetainCount(const void* object);
    std::atomic<long> m_RetainCount{1};
};
// Both take any CFObject as an untyped pointer and ignore null, as callers keep these untyped.
void* CFRetain(void* object);
void CFRelease(void* object);
long CFGetRetainCount(const void* object);  // 0 for null

using CVReturn = int32_t;
constexpr CVReturn kCVReturnSuccess = 0;
constexpr CVReturn kCVReturnError = -6660;
constexpr CVReturn kCVReturnInvalidArgument = -6661;
constexpr CVReturn kCVReturnAllocationFailed = -6662;
constexpr CVReturn kCVReturnUnsupported = -6663;
constexpr CVReturn kCVReturnInvalidPixelFormat = -6680;
constexpr CVReturn kCVReturnInvalidSize = -6681;

constexpr uint32_t kCVPixelFormatType_32BGRA = 0x42475241;  // 'BGRA'

// ---- Media time ----

struct CMTime {
    int64_t value;
    int32_t timescale;
    uint32_t flags;
    int64_t epoch;
};
constexpr uint32_t kCMTimeFlags_Valid = 1;
constexpr CMTime kCMTimeZero = {0, 1, kCMTimeFlags_Valid, 0};
constexpr CMTime kCMTimeInvalid = {0, 0, 0, 0};

CMTime CMTimeMake(int64_t value, int32_t timescale);
// Rounded to the nearest value of the time scale.
CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale);
double CMTimeGetSeconds(CMTime time);  // 0 for an invalid time
// -1, 0 or 1; an invalid time is earlier than every valid one.
int32_t CMTimeCompare(CMTime a, CMTime b);
inline bool CMTIME_IS_VALID(CMTime time) { return (time.flags & kCMTimeFlags_Valid) != 0; }

// ---- Pixel buffers ----

// The attributes dictionary of a pixel buffer.
struct CVPixelBufferAttributes {
    uint32_t pixelFormat = kCVPixelFormatType_32BGRA;
    size_t width = 0;
    size_t height = 0;
    bool openGLESCompatibility = false;
    bool metalCompatibility = false;
    bool ioSurfaceBacked = false;  // an (empty) IOSurface properties dictionary was given
};

// CPU memory of one image: BGRA, rows top first, bytesPerRow = width * 4.
class CVPixelBuffer : public CFObject {
public:
    size_t Width() const { return m_Width; }
    size_t Height() const { return m_Height; }
    size_t BytesPerRow() const { return m_Width * 4; }
    uint32_t PixelFormat() const { return m_PixelFormat; }
    uint8_t* Bytes() { return m_Bytes.get(); }
    const uint8_t* Bytes() const { return m_Bytes.get(); }
    const CVPixelBufferAttributes& Attributes() const { return m_Attributes; }

private:
    friend CVReturn CVPixelBufferCreate(void*, size_t, size_t, uint32_t, const CVPixelBufferAttributes*,
                                        CVPixelBuffer**);
    friend CVReturn CVPixelBufferCreateForOverwrite(size_t, size_t, CVPixelBuffer**);
    CVPixelBuffer() = default;
    size_t m_Width = 0;
    size_t m_Height = 0;
    uint32_t m_PixelFormat = 0;
    std::unique_ptr<uint8_t[]> m_Bytes;
    CVPixelBufferAttributes m_Attributes;
};
using CVImageBufferRef = CVPixelBuffer*;

// Only 32-bit BGRA is made; sizes from 1 to 16384 a side. The bytes start zeroed.
CVReturn CVPixelBufferCreate(void* allocator, size_t width, size_t height, uint32_t pixelFormat,
                             const CVPixelBufferAttributes* attributes, CVPixelBuffer** out);
// A BGRA buffer whose bytes are left as they come, for decoders that write every one of them. Its memory runs
// kPixelBufferOverwriteSlack bytes past the last row: FFmpeg's vector colour conversion writes whole blocks of
// pixels (16 here, up to 60 bytes past a row's end), so a row that does not end on a block would have the last
// one write outside the buffer. The slack is room for that and for wider blocks; nothing reads it.
constexpr size_t kPixelBufferOverwriteSlack = 256;
CVReturn CVPixelBufferCreateForOverwrite(size_t width, size_t height, CVPixelBuffer** out);
size_t CVPixelBufferGetWidth(const CVPixelBuffer* buffer);   // 0 for null
size_t CVPixelBufferGetHeight(const CVPixelBuffer* buffer);  // 0 for null

// ---- Sample buffers ----

// One decoded video sample: its image and its presentation time.
class CMSampleBuffer : public CFObject {
public:
    ~CMSampleBuffer() override;

private:
    friend CVReturn CMSampleBufferCreateForImageBuffer(CVPixelBuffer*, CMTime, CMSampleBuffer**);
    friend CVPixelBuffer* CMSampleBufferGetImageBuffer(CMSampleBuffer*);
    friend CMTime CMSampleBufferGetPresentationTimeStamp(const CMSampleBuffer*);
    CMSampleBuffer() = default;
    CVPixelBuffer* m_Image = nullptr;  // retained
    CMTime m_PresentationTime = kCMTimeInvalid;
};
using CMSampleBufferRef = CMSampleBuffer*;

// Retains the image.
CVReturn CMSampleBufferCreateForImageBuffer(CVPixelBuffer* image, CMTime presentationTime, CMSampleBuffer** out);
CVPixelBuffer* CMSampleBufferGetImageBuffer(CMSampleBuffer* sample);  // not retained; null for null
CMTime CMSampleBufferGetPresentationTimeStamp(const CMSampleBuffer* sample);

// ---- OpenGL ES texture caches ----

class CVOpenGLESTextureCache;

// A GL texture made from a pixel buffer; its name stays valid until it is released and the cache flushed.
class CVOpenGLESTexture : public CFObject {
public:
    ~CVOpenGLESTexture() override;

private:
    friend class CVOpenGLESTextureCache;
    friend CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(void*, CVOpenGLESTextureCache*, CVPixelBuffer*, void*,
                                                                 uint32_t, int32_t, int32_t, int32_t, uint32_t,
                                                                 uint32_t, size_t, CVOpenGLESTexture**);
    friend uint32_t CVOpenGLESTextureGetName(const CVOpenGLESTexture*);
    friend uint32_t CVOpenGLESTextureGetTarget(const CVOpenGLESTexture*);
    CVOpenGLESTexture() = default;
    CVOpenGLESTextureCache* m_Cache = nullptr;  // retained
    uint32_t m_Name = 0;
    uint32_t m_Target = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t m_Storage = 0;  // the texture's internal format
};

class CVOpenGLESTextureCache : public CFObject {
public:
    ~CVOpenGLESTextureCache() override;  // deletes every name still held, in a context of the share group
    size_t PendingDeletionCount() const { return m_Released.size(); }

private:
    friend CVReturn CVOpenGLESTextureCacheCreate(void*, void*, GLESContext*, void*, CVOpenGLESTextureCache**);
    friend CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(void*, CVOpenGLESTextureCache*, CVPixelBuffer*, void*,
                                                                 uint32_t, int32_t, int32_t, int32_t, uint32_t,
                                                                 uint32_t, size_t, CVOpenGLESTexture**);
    friend void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache*, uint64_t);
    friend class CVOpenGLESTexture;
    CVOpenGLESTextureCache() = default;
    // A live context of the cache's share group (its own when it is still alive), or null when none is left.
    GLESContext* LiveContext() const;
    void DeleteReleased();
    void DeleteNames(const std::vector<uint32_t>& names);

    struct Storage {
        uint32_t name = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t format = 0;
    };
    GLESContext* m_Context = nullptr;
    std::weak_ptr<ShareGroup> m_Group;
    std::vector<Storage> m_Released;  // released textures, deleted at the next flush
    // The latest texture a flush let go of, kept for the next texture of its size and format: a stream's
    // frames then overwrite one texture's storage instead of the driver allocating and clearing a new one for
    // every frame. Deleted with the cache, or when a texture of another size is made.
    Storage m_Spare;
};

// The context must be non-null; the cache works in its share group.
CVReturn CVOpenGLESTextureCacheCreate(void* allocator, void* cacheAttributes, GLESContext* context,
                                      void* textureAttributes, CVOpenGLESTextureCache** out);
// Target GL_TEXTURE_2D, format GL_BGRA_EXT (or GL_RGBA) with type GL_UNSIGNED_BYTE, plane 0, and a size equal to
// the pixel buffer's; anything else is kCVReturnInvalidArgument, a pixel buffer not in BGRA
// kCVReturnInvalidPixelFormat. The texture is bound to the target when made, then unbound.
CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(void* allocator, CVOpenGLESTextureCache* cache,
                                                      CVPixelBuffer* image, void* textureAttributes, uint32_t target,
                                                      int32_t internalFormat, int32_t width, int32_t height,
                                                      uint32_t format, uint32_t type, size_t planeIndex,
                                                      CVOpenGLESTexture** out);
void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache* cache, uint64_t options);
uint32_t CVOpenGLESTextureGetName(const CVOpenGLESTexture* texture);    // 0 for null
uint32_t CVOpenGLESTextureGetTarget(const CVOpenGLESTexture* texture);  // 0 for null
bool CVOpenGLESTextureIsFlipped(const CVOpenGLESTexture* texture);      // rows are uploaded top first: false

// ---- Metal texture caches (no Metal here) ----

CVReturn CVMetalTextureCacheCreate(void* allocator, void* cacheAttributes, void* metalDevice, void* textureAttributes,
                                   void** out);
CVReturn CVMetalTextureCacheCreateTextureFromImage(void* allocator, void* cache, CVPixelBuffer* image,
                                                   void* textureAttributes, uint64_t pixelFormat, size_t width,
                                                   size_t height, size_t planeIndex, void** out);
void CVMetalTextureCacheFlush(void* cache, uint64_t options);
void* CVMetalTextureGetTexture(void* texture);
bool CVMetalTextureIsFlipped(void* texture);

}  // namespace iOS
