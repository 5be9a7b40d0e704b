/*
 * Makes the zeroed engine textures GI results are written to, and wraps cube maps in the handle
 * and updater the kit works with. The allocator creates a cube map, and the updater caches its
 * face pointers so that pixels can be written without touching the engine object. Commit then
 * uploads them. Releasing the handle releases the updater, which deletes the cube map. Creation,
 * commit and deletion each pass through the same thread check.
 */
#include "Runtime/GI/GIKit/GITextures.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"

#include <atomic>
#include <cstring>

namespace GITexturesDetail {

constexpr uint32_t kGIObjectHideFlags = 61;
std::atomic<uint64_t> s_OffMainThread{0};

// Zero pixels in every image of the texture's store, uploaded once.
void ZeroAndUpload(Texture2D& texture)
{
    // Comes before the pixel pointers are taken, so the zeros go into this texture's own store and
    // not one shared with another texture.
    texture.MakeTextureDataUnique();
    if (SharedTextureData* data = texture.GetTexData())
        for (int32_t image = 0; image < data->GetImageCount(); ++image)
            if (uint8_t* pixels = data->GetImageData(image, 0))
                memset(pixels, 0, size_t(data->GetImageSize()));
    texture.Apply(false, false);
}

}  // namespace GITexturesDetail

void CheckGITextureThread()
{
    if (CurrentThreadIsMainThread())
        return;
    // Counted before the assert, so the count holds even where the assert stops the program.
    // Relaxed order is enough, as no other data is published through the counter.
    GITexturesDetail::s_OffMainThread.fetch_add(1, std::memory_order_relaxed);
    VEXIL_ASSERT(CurrentThreadIsMainThread());
}

uint64_t GetGITextureOffMainThreadCount() { return GITexturesDetail::s_OffMainThread.load(std::memory_order_relaxed); }

Texture2D* CreateGITexture2D(int32_t width, int32_t height, TextureFormat format, int32_t lightmapFormat,
                             const char* name)
{
    CheckGITextureThread();
    Texture2D* texture = CreateTexture2DFromCode(0, kMemTexture);
    if (!texture)
        return nullptr;
    texture->SetHideFlags(GITexturesDetail::kGIObjectHideFlags);
    // A failed init deletes the new object here, so the caller gets null and has nothing to clean
    // up.
    if (!texture->InitTexture(width, height, format, 0, 1)) {
        DeleteObject(texture);
        return nullptr;
    }
    texture->SetName(name);
    texture->SetLightmapFormat(lightmapFormat);
    texture->ApplySettings();
    GITexturesDetail::ZeroAndUpload(*texture);
    return texture;
}

Cubemap* CreateGICubemap(int32_t size, TextureFormat format, int32_t lightmapFormat, uint32_t textureFlags)
{
    CheckGITextureThread();
    Cubemap* cubemap = CreateCubemapFromCode(0, kMemTexture);
    if (!cubemap)
        return nullptr;
    cubemap->SetHideFlags(GITexturesDetail::kGIObjectHideFlags);
    if (!cubemap->InitTexture(size, size, format, textureFlags, 6)) {
        DeleteObject(cubemap);
        return nullptr;
    }
    cubemap->SetFilterMode(2);
    cubemap->SetName("Vexil GI cubemap");
    cubemap->SetLightmapFormat(lightmapFormat);
    GITexturesDetail::ZeroAndUpload(*cubemap);
    return cubemap;
}

VexilGPUCubeMapTextureUpdater::VexilGPUCubeMapTextureUpdater(Cubemap& cubemap, int32_t cubeMapId)
    : m_Cubemap(cubemap.GetInstanceID()), m_CubeMapId(cubeMapId)
{
    // The store must be unique before its addresses are cached: writes through m_FacePixels last
    // for the updater's whole life, and replacing the store later would leave them pointing at old
    // memory.
    cubemap.MakeTextureDataUnique();
    SharedTextureData* data = cubemap.GetTexData();
    // Without data, or with fewer than six images, the remaining faces keep their null pointers.
    for (int32_t face = 0; data && face < 6 && face < data->GetImageCount(); ++face)
        m_FacePixels[face] = data->GetImageData(face, 0);
    const TextureFormat format = data ? data->GetFormat() : kTexFormatARGB32;
    // For RGBA32 at size 16 this is 16 * 4 = 64 bytes.
    m_RowBytes = cubemap.GetDataWidth() * int32_t(TextureFormatBytesPerPixel(format));
    m_MipCount = cubemap.DataMipCount();
}

VexilGPUCubeMapTextureUpdater::~VexilGPUCubeMapTextureUpdater()
{
    CheckGITextureThread();
    // Looked up by instance ID, not by a kept pointer, so a cube map already destroyed elsewhere
    // is simply not found and is not deleted twice.
    if (Object* cubemap = InstanceIDToObject(m_Cubemap, kInstanceIDToObjectNoLoad))
        DeleteObject(cubemap);
}

void VexilGPUCubeMapTextureUpdater::Commit()
{
    CheckGITextureThread();
    if (Cubemap* cubemap = dynamic_cast<Cubemap*>(InstanceIDToObject(m_Cubemap, kInstanceIDToObjectNoLoad)))
        cubemap->Apply(false, false);
}

VexilGPUTexture::~VexilGPUTexture()
{
    // The handle owns the updater, whose Release deletes it and with it the cube map.
    if (m_Updater)
        m_Updater->Release();
}

gikit::IGpuTexture* VexilGPUTextureAllocator::AllocateCubeMapTexture(int32_t size, int32_t cubeMapId)
{
    // A size of zero or less never reaches texture creation and ends in the same error as a failed
    // one.
    Cubemap* cubemap = size > 0 ? CreateGICubemap(size, kTexFormatRGBA32, 2, Texture2D::kMipmapFlag) : nullptr;
    if (!cubemap) {
        VEXIL_ERROR("Error allocating texture for dynamic cubemap.");
        return nullptr;
    }
    return new VexilGPUTexture(new VexilGPUCubeMapTextureUpdater(*cubemap, cubeMapId));
}
