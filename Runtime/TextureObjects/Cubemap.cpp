/*
 * Narrows a 2D texture to six square power-of-two images in one pixel store and hands that store
 * to the device as a single cube upload. Creation and stored data go through separate shape
 * checks, and the image count is tested again before uploading or rebuilding mips, because the
 * base initializer can still build another shape. Uploading drops the pixels of a texture that is
 * not readable, so a further upload finds no store and is refused.
 */
#include "Runtime/TextureObjects/Cubemap.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Textures/PixelImageView.h"

namespace {

// Clearing the lowest set bit leaves 0 for a power of two: 64 & 63 is 0, but 100 & 99 is 96. Zero
// would pass that bit test, hence the sign test first.
bool IsPowerOfTwoSide(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(kFaceCount) {}

Cubemap::~Cubemap() { std::vector<PPtr<Texture2D>>().swap(m_SourceTextures); }

bool Cubemap::InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t,
                          intptr_t nativeTexture)
{
    VEXIL_FAIL_IF_OBJECT_V(!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height), GetInstanceID(), false,
                           "Texture has non-power of two size");
    VEXIL_FAIL_IF_OBJECT_V(width != height, GetInstanceID(), false, "Cubemap faces must be square");
    return Texture2D::InitTexture(width, width, format, flags, kFaceCount, nativeTexture);
}

// Answers null for an acceptable shape, otherwise the reason. An 8x4 header passes the first test
// and stops at the second.
const char* Cubemap::CheckStoredShape(int32_t width, int32_t height, int32_t imageCount) const
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height))
        return "non-power of two size";
    if (width != height)
        return "faces not square";
    if (imageCount != kFaceCount)
        return "not six faces";
    return nullptr;
}

void Cubemap::UploadTexture(bool forceFullUpload)
{
    SharedTextureData* store = GetTexData();
    // A store of another shape would have the device read past it: it is reported and not uploaded.
    VEXIL_FAIL_IF(GetGLWidth() != GetGLHeight() || store == nullptr || store->GetImageCount() != kFaceCount ||
                      store->GetWidth() != store->GetHeight(),
                  "GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    // Must be read before MarkUploaded below, or a first upload would look like a repeated one.
    const uint32_t flags = (forceFullUpload || !IsUploaded()) ? 3u : 1u;
    if (device != nullptr) {
        // This reference is given back through the device after the upload call, separately from
        // the cube's own hold on the store.
        store->AddReference();
        device->UploadTextureCube(m_TextureID, store->GetData(), store->GetImageSize() * kFaceCount,
                                  store->GetImageSize(), store->GetWidth(), store->GetFormat(), CountMipmaps(), flags,
                                  UploadColorSpace());
        device->ReleaseSharedTextureData(store);
    }
    RegisterTextureID(m_TextureID, this);
    // Overrides whatever wrap mode was set, and has to precede ApplySettings to take effect with
    // it.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    MarkUploaded();
    if (device != nullptr)
        device->SetTextureName(m_TextureID, GetName());
    if (!IsReadable())
        ReleaseTexData();
}

void Cubemap::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    SharedTextureData* store = GetTexData();
    VEXIL_FAIL_IF_OBJECT(store != nullptr && IsCompressedTextureFormat(store->GetFormat()), GetInstanceID(),
                         "Rebuilding mipmaps of compressed textures is not supported");
    VEXIL_FAIL_IF_OBJECT(store == nullptr || store->GetImageCount() != kFaceCount, GetInstanceID(),
                         "Cubemap must have 6 faces");
    // The mips are written in place, so a shared store is split first; that may replace it, hence
    // the second fetch.
    MakeTextureDataUnique();
    store = GetTexData();
    for (int32_t face = 0; face < kFaceCount; ++face)
        CreateMipMaps(store->GetImageData(face, 0), store->GetWidth(), store->GetWidth(), 1, store->GetFormat());
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Cubemap, 89, false)
VEXIL_INSTANTIATE_TRANSFERS(Cubemap)
