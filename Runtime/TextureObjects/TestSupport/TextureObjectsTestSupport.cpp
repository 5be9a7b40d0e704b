/*
 * Records what texture code asks of a graphics device, so that tests can check the calls
 * afterwards. The device methods append their arguments to public vectors; created surfaces are
 * real heap handles, owned by the entries of `created` until DestroyRenderSurface or the
 * destructor frees them. The Texture2DTest fixture copies the global capabilities, overrides some,
 * installs the device and then starts the engine modules; TearDown stops the modules before it
 * takes the device away.
 */
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include "Runtime/Foundation/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Persistence/TextureLoadHooks.h"
#include "Runtime/Textures/TextureBaseHooks.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <cstring>

// Keeps the caller's pointer beside a copy of the bytes: the pointer tells which store was
// uploaded, but the store may be released right after the call, so contents must be checked
// through `bytes`.
void TextureRecordingDevice::UploadTexture2D(TextureID texture, TextureDimension, const UInt8* data, SInt32 dataSize,
                                             SInt32 width, SInt32 height, TextureFormat format, SInt32 mipCount,
                                             UInt32 uploadFlags, TextureUsageMode usage, TextureColorSpace)
{
    RecordedTextureUpload upload{texture, data, {}, width, height, format, mipCount, uploadFlags, usage};
    // Null data or a size of zero or less leaves `bytes` empty; a negative size would give assign
    // a reversed range.
    if (data != nullptr && dataSize > 0)
        upload.bytes.assign(data, data + dataSize);
    uploads.push_back(std::move(upload));
}

void TextureRecordingDevice::DeleteTexture(TextureID texture) { deleted.push_back(texture); }

void TextureRecordingDevice::SetTextureParams(TextureID texture, TextureDimension, TextureFilterMode,
                                              TextureWrapMode wrap, SInt32 anisotropy, bool hasMipMaps,
                                              TextureColorSpace)
{
    params.push_back({texture, wrap, anisotropy, hasMipMaps});
}

// Counts the stores handed over through the device; a store released directly by its owner does
// not show up here.
void TextureRecordingDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    ++releasedStores;
    RecordingGfxDevice::ReleaseSharedTextureData(data);
}

// The source corner is recorded but has no effect on the pixels. With destX 2, destY 1, width 3
// and 4 bytes per pixel, the first row written is image row 1, bytes 8 to 19. Nothing is clipped,
// so the caller must pass a rectangle that lies inside the image.
bool TextureRecordingDevice::ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width,
                                           SInt32 height, SInt32 destX, SInt32 destY)
{
    readbacks.push_back({left, bottom, width, height, destX, destY});
    const SInt32 pixelBytes = TextureFormatBytesPerPixel(image.GetFormat());
    for (SInt32 row = 0; row < height; ++row)
        std::memset(image.GetRow(destY + row) + destX * pixelBytes, row + 1, size_t(width * pixelBytes));
    return true;
}

namespace {
// The caller has to record the handle in `created` and count it; a handle left out would not be
// freed by the destructor.
RenderSurfaceBase* NewSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                              TextureDimension dimension, UInt32 flags)
{
    RenderSurfaceBase* handle = new RenderSurfaceBase;
    handle->textureID = texture;
    handle->width = width;
    handle->height = height;
    handle->samples = samples;
    handle->flags = flags;
    handle->dimension = dimension;
    return handle;
}
}  // namespace

// Surfaces destroyed earlier have a null handle in their record, so none is deleted twice.
RenderSurfaceRecordingDevice::~RenderSurfaceRecordingDevice()
{
    for (const Surface& surface : created)
        if (surface.handle != nullptr)
            delete surface.handle;
}

RenderSurfaceBase* RenderSurfaceRecordingDevice::CreateColorRenderSurface(TextureID texture, SInt32 width,
                                                                          SInt32 height, SInt32 samples,
                                                                          SInt32 volumeDepth,
                                                                          TextureDimension dimension,
                                                                          RenderTextureFormat format, UInt32 flags)
{
    RenderSurfaceBase* handle = NewSurface(texture, width, height, samples, dimension, flags);
    handle->colorSurface = 1;
    created.push_back({handle, texture, width, height, samples, volumeDepth, dimension, format, flags, true});
    ++liveSurfaces;
    return handle;
}

RenderSurfaceBase* RenderSurfaceRecordingDevice::CreateDepthRenderSurface(TextureID texture, SInt32 width,
                                                                          SInt32 height, SInt32 samples,
                                                                          TextureDimension dimension,
                                                                          DepthBufferFormat depthFormat, UInt32 flags)
{
    // Fails before anything is recorded or counted, so the refused call leaves no trace in
    // `created` or `liveSurfaces`.
    if (failDepthSurfaces)
        return nullptr;
    RenderSurfaceBase* handle = NewSurface(texture, width, height, samples, dimension, flags);
    // A depth surface has no volume depth argument and is recorded with 1; its depth format goes
    // into the same field as a colour format.
    created.push_back({handle, texture, width, height, samples, 1, dimension, depthFormat, flags, false});
    ++liveSurfaces;
    return handle;
}

// Clears the handle but keeps the record, so a test can still see how a destroyed surface was
// made. As old records hold null, a later surface that reuses the freed address matches its own
// record alone.
void RenderSurfaceRecordingDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    for (Surface& record : created)
        if (record.handle == surface && surface != nullptr) {
            delete surface;
            record.handle = nullptr;
            --liveSurfaces;
        }
    // The caller's pointer is cleared even when the handle was not found among the records.
    surface = nullptr;
}

void RenderSurfaceRecordingDevice::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    resolves.emplace_back(source, destination);
}

void RenderSurfaceRecordingDevice::DiscardContents(RenderSurfaceBase* surface) { discarded.push_back(surface); }

void RenderSurfaceRecordingDevice::UploadTextureCube(TextureID texture, const UInt8*, SInt32 totalSize,
                                                     SInt32 faceDataSize, SInt32 size, TextureFormat, SInt32 mipCount,
                                                     UInt32 uploadFlags, TextureColorSpace)
{
    cubeUploads.push_back({texture, totalSize, faceDataSize, size, mipCount, uploadFlags});
}

void RenderSurfaceRecordingDevice::UploadTexture3D(TextureID texture, const UInt8*, SInt32 dataSize, SInt32 width,
                                                   SInt32 height, SInt32 depth, TextureFormat, SInt32 mipCount,
                                                   UInt32 uploadFlags)
{
    volumeUploads.push_back({texture, dataSize, width, height, depth, mipCount, uploadFlags});
}

void RenderSurfaceRecordingDevice::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, SInt32 x,
                                                         SInt32 y, SInt32 width, SInt32 height)
{
    grabs.push_back({color, x, y, width, height});
}

void RenderSurfaceRecordingDevice::SetInvertProjectionMatrix(bool invert)
{
    invertProjection = invert;
    RecordingGfxDevice::SetInvertProjectionMatrix(invert);
}

// Null finds nothing, although the records of destroyed surfaces hold null handles. The result
// points into `created`, so creating another surface may invalidate it.
const RenderSurfaceRecordingDevice::Surface* RenderSurfaceRecordingDevice::Find(const RenderSurfaceBase* handle) const
{
    for (const Surface& surface : created)
        if (surface.handle == handle && handle != nullptr)
            return &surface;
    return nullptr;
}

void Texture2DTest::SetUp()
{
    // Copied before the overrides below, since TearDown writes this copy back over the global
    // capabilities.
    m_SavedCaps = std::make_unique<GraphicsCaps>(GetGraphicsCaps());
    Caps().npotTextures = 2;
    Caps().compressedNeedsPowerOfTwo = false;
    Caps().maxTextureSize = 16384;
    m_Device = std::make_unique<RenderSurfaceRecordingDevice>();
    SetGfxDevice(m_Device.get());
    m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects});
}

void Texture2DTest::TearDown()
{
    // Stopping the modules resets the active render texture and destroys the temporary pool, which
    // may still call the device. It is then detached before it is freed, so the global device does
    // not point at a deleted object.
    m_Engine.Stop();
    SetGfxDevice(nullptr);
    m_Device.reset();
    GetGraphicsCaps() = *m_SavedCaps;
    // The limit is shared by all textures, so a value set in one test would change the uploads of
    // the next.
    Texture::SetMasterTextureLimit(0, false);
}

// The message is searched for as a substring, so further log text around it passes.
void ExpectLogged(const std::string& log, const char* message, const std::string& context)
{
    if (message == nullptr || *message == 0)
        EXPECT_EQ(log, "") << context;
    else
        EXPECT_NE(log.find(message), std::string::npos) << context << ": " << log;
}

// EXPECT_TRUE does not end the test: after a failed InitTexture the texture is still returned,
// with the failure noted. Nothing has been uploaded at this point.
Texture2D* Texture2DTest::Make(SInt32 width, SInt32 height, TextureFormat format, UInt32 flags, SInt32 images)
{
    Texture2D* texture = MakeTextureObject<Texture2D>();
    EXPECT_TRUE(texture->InitTexture(width, height, format, flags, images));
    return texture;
}

// The objects are collected first, so deleting them does not disturb the search.
void Texture2DTest::DeleteObjectsLeft()
{
    std::vector<Object*> objects;
    FindObjectsOfType(Object::GetClassIDStatic(), &objects, false);
    for (Object* object : objects)
        DeleteObject(object);
}
