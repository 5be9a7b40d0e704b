/*
 * Keeps the pixels of a 2D texture in a reference-counted store, reads and edits them in memory,
 * uploads them to the graphics device and serializes them. InitTexture and ReadStoredImage create
 * the store and set the sizes that belong to it. UploadTexture makes one or two device textures
 * from it and drops the store if the texture is not readable. A store can be shared, so SetPixel,
 * SetPixels and ReadPixels ask for an own copy before they write. Textures loaded on another
 * thread wait in a mutex-guarded list until IntegrateLoadedTextures uploads them.
 */
#include "Runtime/TextureObjects/Texture2D.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/TextureObjects/Internal/ReadRect.h"
#include "Runtime/Textures/PixelAccess.h"
#include "Runtime/Textures/PixelBlitter.h"
#include "Runtime/Textures/PixelImage.h"
#include "Runtime/Textures/TextureBaseHooks.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>

namespace {

const char* const kNotReadableMessage =
    "Texture '%s' is not readable, the texture memory can not be accessed from "
    "scripts. You can make the texture readable in the Texture Import Settings.";
// A batch of up to this many bytes is uploaded with the pending list unlocked, see
// IntegrateLoadedTextures.
constexpr size_t kIntegrateUnlockedBytes = 524288;

// A function-local static is built on first use, under the language's own guard, so static
// initialization order and concurrent first calls do no harm.
Mutex& PendingMutex()
{
    static Mutex mutex;
    return mutex;
}
// PendingMutex must be held while this list is used. Entries can be null, because
// MainThreadCleanup blanks a texture's entry instead of erasing it.
std::vector<Texture2D*>& PendingTextures()
{
    static std::vector<Texture2D*> pending;
    return pending;
}

void LogObjectError(const std::string& message, SInt32 instanceID) { VEXIL_ERROR_OBJECT(message.c_str(), instanceID); }

// Whether the index names one of the texture's images; else an error names the call it was given to.
bool HasImage(const Texture2D& texture, int32_t imageIndex, const char* call)
{
    const int32_t count = texture.GetImageCount();
    if (imageIndex >= 0 && imageIndex < count)
        return true;
    LogObjectError(FormatString("%s called on an undefined image (valid values are 0 - %d", call, count - 1),
                   texture.GetInstanceID());
    return false;
}

// Callers test for null and leave out their device work, so textures can be made and edited
// without a device.
GfxDevice* DeviceIfPresent() { return IsGfxDevice() ? &GetGfxDevice() : nullptr; }

// Gives up the caller's reference, so the pointer must not be used afterwards. With a device the
// release goes through it; without one it happens here, or the reference would leak.
void HandStoreToDevice(SharedTextureData* store)
{
    if (store == nullptr)
        return;
    if (GfxDevice* device = DeviceIfPresent())
        device->ReleaseSharedTextureData(store);
    else
        store->Release();
}

// Clearing the lowest set bit of a power of two leaves nothing: 64 & 63 is 0, while 96 & 95 is 64.
// Zero would pass that test too, hence the check for a positive value.
bool IsPowerOfTwoTextureSide(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

// Halves with rounding down and stops at 1: a side of 20 gives 20, 10, 5, 2, 1 and 1 again for
// level 5.
int32_t LevelSide(int32_t size, int32_t level) { return std::max(size >> level, 1); }

// A rectangle of the texture's level read with `read`, the image layer's rectangle read for the colour type.
template <class Colour>
using RectangleRead = bool (*)(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x,
                               int32_t y, int32_t w, int32_t h, Colour* colours);

// The common body of GetPixels and GetPixelsColor32. An empty block succeeds before the checks,
// even on a texture without pixels. CanReadPixels has then made sure that the store, level and
// image exist; the rectangle itself is passed on to `read` unchecked, together with the level's
// sides.
template <class Colour>
bool ReadRectangle(Texture2D& texture, RectangleRead<Colour> read, int32_t x, int32_t y, int32_t blockWidth,
                   int32_t blockHeight, int32_t mipLevel, Colour* out, int32_t imageIndex)
{
    if (blockWidth == 0 || blockHeight == 0)
        return true;
    if (!texture.CanReadPixels(mipLevel, imageIndex))
        return false;
    const SharedTextureData* store = texture.GetTexData();
    return read(store->GetImageData(imageIndex, mipLevel), LevelSide(store->GetWidth(), mipLevel),
                LevelSide(store->GetHeight(), mipLevel), store->GetFormat(), x, y, blockWidth, blockHeight, out);
}

// Decodes one level of a compressed store into RGBA32 rows of `destWidth` pixels; the decoder is handed sides of
// at least the format's minimum multiple. A refusal leaves zeros.
bool DecompressLevel(const SharedTextureData& source, int32_t image, int32_t level, int32_t destWidth,
                     int32_t destHeight, uint8_t* dest)
{
    const int32_t multiple = TextureFormatMinimumSizeMultiple(source.GetFormat());
    // With a multiple of 4, level 3 of a 16 x 8 store has 2 x 1 pixels but is decoded as 4 x 4.
    const int32_t width = std::max(LevelSide(source.GetWidth(), level), multiple);
    const int32_t height = std::max(LevelSide(source.GetHeight(), level), multiple);
    return DecompressNativeTextureFormat(source.GetFormat(), width, height, source.GetImageData(image, level),
                                         destWidth, destHeight, dest);
}

// Fills the destination view from the best-fitting level of the source: scaled bilinearly, or copied and
// padded by repeating the last column and row.
bool ExtractImageInternal(const SharedTextureData& source, const PixelImageView& destination, bool scale, int image)
{
    if (destination.IsEmpty() || source.GetWidth() == 0 || source.GetHeight() == 0)
        return false;
    // The cap keeps the level among those stored: a source with a single level is read at level 0
    // however small the destination is.
    const int32_t level = std::min(CalculateMipLevelForSize(source.GetWidth(), source.GetHeight(),
                                                            destination.GetWidth(), destination.GetHeight()),
                                   source.GetMipCount() - 1);
    const int32_t width = LevelSide(source.GetWidth(), level);
    const int32_t height = LevelSide(source.GetHeight(), level);
    // Declared outside the branch because `view` may point into its pixels until the blit is done.
    PixelImage decoded;
    PixelImageView view;
    if (IsCompressedTextureFormat(source.GetFormat())) {
        const int32_t multiple = TextureFormatMinimumSizeMultiple(source.GetFormat());
        // Compressed data decodes in whole blocks, so the sides are rounded up: 5 becomes 8, 4
        // stays 4.
        decoded = PixelImage(std::max((width + 3) / 4 * 4, multiple), std::max((height + 3) / 4 * 4, multiple),
                             kTexFormatRGBA32);
        if (decoded.IsEmpty() ||
            !DecompressLevel(source, image, level, decoded.GetWidth(), decoded.GetHeight(), decoded.GetData()))
            return false;
        // Cuts off the pixels that merely fill up the last blocks, so they do not get into the
        // scaled or padded result.
        view = decoded.ClipRect(0, 0, width, height);
    } else {
        // The view type takes a writable pointer, but here it is the source of a blit, so the
        // store is not changed.
        view = PixelImageView(width, height, TextureFormatRowBytes(width, source.GetFormat()), source.GetFormat(),
                              const_cast<uint8_t*>(source.GetImageData(image, level)));
    }
    if (scale) {
        destination.BlitImage(view, kBlitBilinearScale);
    } else {
        destination.BlitImage(view, kBlitNoScale);
        // The unscaled blit covers just the overlap of the two images. A 5 x 5 level in an 8 x 8
        // destination leaves columns and rows 5 to 7 for the padding.
        PadImageEdges(destination, std::min(width, destination.GetWidth()), std::min(height, destination.GetHeight()));
    }
    return true;
}

// Fills one level of the destination from the source level that suits its size. Padding into a
// compressed format copies blocks as they are, without a decode; other cases go through
// ExtractImageInternal, where `scale` chooses between stretching and padding. An empty source
// leaves the destination as it was created.
void CopyMipLevel(const SharedTextureData& source, SharedTextureData& destination, int32_t image, int32_t level,
                  bool pad, bool scale)
{
    if (source.GetWidth() == 0 || source.GetHeight() == 0)
        return;
    const int32_t destWidth = LevelSide(destination.GetWidth(), level);
    const int32_t destHeight = LevelSide(destination.GetHeight(), level);
    if (pad && IsCompressedTextureFormat(destination.GetFormat())) {
        const int32_t sourceLevel =
            std::min(CalculateMipLevelForSize(source.GetWidth(), source.GetHeight(), destWidth, destHeight),
                     source.GetMipCount() - 1);
        CopyBlockRowsPadded(destination.GetFormat(), source.GetImageData(image, sourceLevel),
                            LevelSide(source.GetWidth(), sourceLevel), LevelSide(source.GetHeight(), sourceLevel),
                            destination.GetImageData(image, level), destWidth, destHeight, true);
        return;
    }
    PixelImageView view;
    if (destination.GetImageReference(view, image, level))
        ExtractImageInternal(source, view, scale, image);
}

// A store in `format` of the device size of the texture's sides (by the texture's own format), filled later level
// by level.
SharedTextureData* CreatePaddedData(const SharedTextureData& source, int32_t width, int32_t height,
                                    TextureFormat format, bool mipmapped)
{
    const TextureSizeSupport support = GetDeviceTextureSizeSupport();
    // The sides depend on the source's format and the byte size on `format`, so an RGBA32 copy and
    // a compressed copy of one texture come out with equal sides.
    const int32_t glWidth = GetGLTextureSize(width, mipmapped, source.GetFormat(), support);
    const int32_t glHeight = GetGLTextureSize(height, mipmapped, source.GetFormat(), support);
    const int32_t imageSize =
        mipmapped ? CalculateImageMipMapSize(glWidth, glHeight, format) : CalculateImageSize(glWidth, glHeight, format);
    return SharedTextureData::Create(glWidth, glHeight, format, imageSize, source.GetImageCount(), mipmapped, true);
}

}  // namespace

// Reads the global capabilities anew on each call; sizes computed from an earlier answer do not
// follow a later change.
TextureSizeSupport GetDeviceTextureSizeSupport()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    TextureSizeSupport support;
    support.nonPowerOfTwo = caps.npotTextures;
    support.compressedNeedsPowerOfTwo = caps.compressedNeedsPowerOfTwo;
    return support;
}

// Drops the largest levels as the master limit and the device's maximum size demand, and uploads
// the rest. The levels must follow one another in `data`, largest first. Without a device it does
// nothing.
void UploadTexture2DData(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t mipCount, TextureFormat format, uint32_t uploadFlags, int32_t usageMode,
                         TextureColorSpace colorSpace, int32_t masterTextureLimit)
{
    GfxDevice* device = DeviceIfPresent();
    if (device == nullptr)
        return;
    const int32_t last = mipCount - 1;
    // Capped at the last level, so one level is left to upload whatever the limit.
    int32_t skip = std::min(masterTextureLimit, last);
    // Takes back skipped levels until both sides are at least 8 or nothing is skipped. A 64 x 16
    // texture with limit 3 would start at 8 x 2; level 2 is 16 x 4, level 1 is 32 x 8, so one
    // level is skipped.
    while (skip > 0 && ((width >> skip) < 8 || (height >> skip) < 8))
        --skip;
    size_t offset = 0;
    // Steps over one level. Its bytes must be added before the sides are halved, as the size is
    // computed from them.
    auto advance = [&] {
        offset += size_t(CalculateImageSize(width, height, format));
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    };
    for (int32_t i = 0; i < skip; ++i)
        advance();
    const int32_t maxSize = GetGraphicsCaps().maxTextureSize;
    // The device maximum comes after the limit and ignores the lower bound of 8. With a maximum of
    // 4096, an 8192 x 8 texture with mips drops to 4096 x 4.
    while (skip < last && (width > maxSize || height > maxSize)) {
        advance();
        ++skip;
    }
    // Either no level is small enough or the data ends before the chosen one. One plain pixel is
    // uploaded instead, so the texture ID still gets contents. A negative dataSize counts as 0, as
    // its conversion to size_t would give a huge number.
    if (width > maxSize || height > maxSize || offset > size_t(std::max(dataSize, 0))) {
        static const uint8_t kFallbackPixel[4] = {0xFF, 0x80, 0x80, 0xFF};  // ARGB: grey-blue, opaque
        device->UploadTexture2D(texture, kTexDim2D, kFallbackPixel, 4, 1, 1, kTexFormatARGB32, 1, uploadFlags,
                                TextureUsageMode(usageMode), colorSpace);
        return;
    }
    // Pointer, byte count and level count all move on by the skipped levels, so they still
    // describe the same data.
    device->UploadTexture2D(texture, kTexDim2D, data + offset, dataSize - SInt32(offset), width, height, format,
                            mipCount - skip, uploadFlags, TextureUsageMode(usageMode), colorSpace);
}

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    // Reserved for the unscaled copy even if none is uploaded later. MainThreadCleanup gives the
    // ID back, not the destructor.
    m_UnscaledTextureID = GetTextureBaseHooks().allocateTextureID();
}

Texture2D::~Texture2D()
{
    ReleaseTexData();
    // Has no device texture left to delete if MainThreadCleanup ran before, since unloading clears
    // both uploaded flags.
    UnloadFromGfxDevice(true);
}

// Drops this texture's reference; the store lives on while a clone or the device holds another.
void Texture2D::ReleaseTexData()
{
    if (m_TexData != nullptr) {
        GetTexData()->Release();
        m_TexData = nullptr;
    }
}

void Texture2D::MainThreadCleanup()
{
    // Comes first because deleting the unscaled device texture needs its ID, which is freed and
    // zeroed below.
    UnloadFromGfxDevice(true);
    UnregisterTextureID(m_UnscaledTextureID);
    GetTextureBaseHooks().freeTextureID(m_UnscaledTextureID);
    m_UnscaledTextureID = 0;
    {
        AutoLock lock(PendingMutex());
        // A texture destroyed while it waits would otherwise be uploaded through a dangling
        // pointer. IntegrateLoadedTextures passes over null entries.
        for (Texture2D*& pending : PendingTextures()) {
            if (pending == this)
                pending = nullptr;
        }
    }
    Super::MainThreadCleanup();
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings = GLTextureSettings();
}

bool Texture2D::InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                            intptr_t nativeTexture)
{
    // The unsigned conversion turns a negative width into a huge one, so one comparison covers
    // both ends of the range. Sides of 0 are accepted.
    VEXIL_FAIL_IF_OBJECT_V(uint32_t(width) > uint32_t(kMaxTextureSide) || height < 0 || height > kMaxTextureSide,
                           GetInstanceID(), false, "Texture has out of range width / height");
    VEXIL_FAIL_IF_OBJECT_V(!IsValidTextureFormat(format), GetInstanceID(), false, "TextureFormat is invalid!");
    const int32_t imageSize = (flags & kMipmapFlag) ? CalculateImageMipMapSize(width, height, format)
                                                    : CalculateImageSize(width, height, format);
    // The stored sizes are 32-bit integers: the images and their slack must fit one.
    const uint64_t bytes = uint64_t(uint32_t(imageSize)) * uint64_t(imageCount < 0 ? 0 : imageCount);
    // With images of 268435456 bytes, seven fit and eight give 2147483648, one more than a 32-bit
    // integer holds. This refusal comes before the old store is touched, so the texture keeps its
    // pixels.
    if (imageCount < 1 || imageSize < 0 || bytes + uint64_t(UncompressedBytesPerPixel(format)) > uint64_t(INT32_MAX))
        return false;
    if (nativeTexture != 0) {
        if (GfxDevice* device = DeviceIfPresent())
            device->RegisterNativeTexture(m_TextureID, nativeTexture);
    }
    InitTextureInternal(width, height, format, imageSize, flags, imageCount);
    // By now the earlier pixels are released, so a failed allocation leaves the texture without a
    // store.
    if (m_TexData == nullptr) {
        LogObjectError(FormatString("Texture '%s' could not allocate its pixels (%d x %d, %d images)", GetName(), width,
                                    height, imageCount),
                       GetInstanceID());
        return false;
    }
    return true;
}

// Expects arguments that InitTexture has checked; `imageSize` is the size of one image with its
// levels. The store, the data sizes, the device sizes and the power-of-two state are set here
// together, since uploads and pixel access compare them with each other.
void Texture2D::InitTextureInternal(int32_t width, int32_t height, TextureFormat format, int32_t imageSize,
                                    uint32_t flags, int32_t imageCount)
{
    ReleaseTexData();
    // With the keep flag the device textures and their uploaded flags stay, so the next upload
    // counts as an update rather than a first one.
    if ((flags & kKeepDeviceTextureFlag) == 0)
        UnloadFromGfxDevice(true);
    m_TexData = SharedTextureData::Create(width, height, format, imageSize, imageCount, (flags & kMipmapFlag) != 0,
                                          (flags & kDontInitializeFlag) == 0);
    m_TextureDimension = kTexDim2D;
    m_CreationFlags = flags;
    m_Width = width;
    m_Height = height;
    m_HasMipMap = (flags & kMipmapFlag) != 0;
    const TextureSizeSupport support = GetDeviceTextureSizeSupport();
    // The device sides can differ from the data sides where the device does not take the texture's
    // own size. The texel size follows the device sides until an upload settles it.
    m_GLWidth = GetGLTextureSize(width, m_HasMipMap, format, support);
    m_GLHeight = GetGLTextureSize(height, m_HasMipMap, format, support);
    SetTexelSize(float(m_GLWidth), float(m_GLHeight));
    UpdatePowerOfTwoFlags();
}

// Has to run after the sides and the mip flag are set. On devices with npotTextures at 1, a
// texture with other sides and no mips is switched to clamping, which overwrites the wrap mode it
// had; on load that happens after the stored settings are read.
void Texture2D::UpdatePowerOfTwoFlags()
{
    m_IsPowerOfTwo = IsPowerOfTwoTextureSide(m_Width) && IsPowerOfTwoTextureSide(m_Height);
    if (!m_IsPowerOfTwo && GetGraphicsCaps().npotTextures == 1 && !m_HasMipMap)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

// Copies the store before a write if someone else holds it too. The old reference is released
// after the copy has succeeded, so a failed copy leaves the texture with its shared store and a
// logged error.
void Texture2D::MakeTextureDataUnique()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return;
    SharedTextureData* copy = GetTexData()->Clone();
    if (copy == nullptr) {
        LogObjectError(FormatString("Texture '%s' could not copy its shared pixels", GetName()), GetInstanceID());
        return;
    }
    GetTexData()->Release();
    m_TexData = copy;
}

// The store has to be made unique before the view is taken, because the view points straight into
// its memory. Returns false without a store, or if the store gives no view of the level.
bool Texture2D::GetWritableImage(PixelImageView& out, int32_t imageIndex, int32_t mipLevel)
{
    if (m_TexData == nullptr)
        return false;
    MakeTextureDataUnique();
    return GetTexData()->GetImageReference(out, imageIndex, mipLevel);
}

int32_t Texture2D::DataMipCount() const { return m_HasMipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1; }

// Counts levels from the device sides, DataMipCount from the data sides, and the two can differ:
// 20 x 20 data has 5 levels, a 32 x 32 device texture has 6. The pixel calls therefore check a
// level against the store's own count as well.
int32_t Texture2D::CountMipmaps() const { return m_HasMipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1; }

// Where the upload made a single device texture, both IDs lead to that one.
TextureID Texture2D::GetUnscaledTextureID() const { return m_UnscaledUploaded ? m_UnscaledTextureID : m_TextureID; }

bool Texture2D::IsNonPowerOfTwoUsable() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotTextures == 0)
        return false;
    // At support level 1 a compressed format can still demand power-of-two sides. Whether mips
    // rule such sides out is left to HasNonPowerOfTwoSupport.
    if (caps.npotTextures == 1 && caps.compressedNeedsPowerOfTwo && IsCompressedTextureFormat(GetTextureFormat()))
        return false;
    return HasNonPowerOfTwoSupport(GetDeviceTextureSizeSupport(), m_HasMipMap);
}

// Starts over with a new store of one image: the old pixels are not carried over, and further
// images are dropped. The new contents reach the device with the next upload.
bool Texture2D::ResizeWithFormat(int32_t width, int32_t height, TextureFormat format, bool mipmap)
{
    VEXIL_FAIL_IF_OBJECT_V(!m_IsReadable, GetInstanceID(), false, "Texture is not readable.");
    VEXIL_FAIL_IF_OBJECT_V(IsCompressedTextureFormat(format), GetInstanceID(), false,
                           "Can't resize to a compressed texture format");
    return InitTexture(width, height, format, mipmap ? uint32_t(kMipmapFlag) : 0u, 1, 0);
}

// Stretches the image to the destination's size and does not pad it. After a non-readable texture
// has been uploaded its store is gone, and this fails with an error.
bool Texture2D::ExtractImage(PixelImageView& destination, int imageIndex) const
{
    VEXIL_FAIL_IF_OBJECT_V(m_TexData == nullptr, GetInstanceID(), false, "Texture is not accessible.");
    return ExtractImageInternal(*GetTexData(), destination, true, imageIndex);
}

// The texture's own colour space counts when linear is active; in other cases 0 is passed.
TextureColorSpace Texture2D::UploadColorSpace() const
{
    return TextureColorSpace(GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0);
}

// Returns two references that the caller must release separately: `scaled` for the main texture ID
// and `unscaled` for the second one. On failure both are null, so testing one is enough.
void Texture2D::PrepareUploadData(SharedTextureData*& scaled, SharedTextureData*& unscaled)
{
    scaled = unscaled = nullptr;
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;
    SharedTextureData* own = GetTexData();
    const TextureFormat format = GetTextureFormat();
    const int32_t block = TextureFormatBlockSize(format);
    // The store can be uploaded as it is if its sides are whole blocks and the device accepts
    // them. With blocks of 4, a side of 10 fails the first test. Both results are then the same
    // store, which needs two references because each is released by itself.
    if (m_Width % block == 0 && m_Height % block == 0 && (m_IsPowerOfTwo || IsNonPowerOfTwoUsable())) {
        own->AddReference();
        own->AddReference();
        scaled = unscaled = own;
        SetTexelSize(float(m_Width), float(m_Height));
        return;
    }
    const bool padded = m_LightmapFormat == kPaddedLightmapFormat;
    // Stretching needs decoded pixels, so the scaled copy of a compressed texture is RGBA32. The
    // unscaled copy keeps the compressed format, as its blocks are copied whole.
    if (!padded)
        scaled = CreatePaddedData(*own, m_Width, m_Height,
                                  IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format, m_HasMipMap);
    unscaled = CreatePaddedData(*own, m_Width, m_Height, format, m_HasMipMap);
    // For a padded lightmap a null `scaled` is expected and no failure. If just one of two copies
    // could be made, it is released here, or it would leak.
    if ((!padded && scaled == nullptr) || unscaled == nullptr) {
        if (scaled != nullptr)
            scaled->Release();
        if (unscaled != nullptr)
            unscaled->Release();
        scaled = unscaled = nullptr;
        return;
    }
    // Counted from the device sides, so it can exceed the source's levels; the extra ones are made
    // from the source's last level.
    const int32_t mipCount = CountMipmaps();
    for (int32_t image = 0; image < own->GetImageCount(); ++image) {
        for (int32_t level = 0; level < mipCount; ++level) {
            if (!padded)
                CopyMipLevel(*own, *scaled, image, level, false, true);
            CopyMipLevel(*own, *unscaled, image, level, true, false);
        }
    }
    // The padded copy becomes the main texture. The texture's own store takes the other place with
    // a new reference, so UploadTexture can release both results as usual.
    if (padded) {
        scaled = unscaled;
        own->AddReference();
        unscaled = own;
    }
}

// Uploads the prepared main texture, then the unscaled one if it differs, and last drops the
// pixels of a texture that is not readable. A texture with a side of 0 is left alone, and one
// without a store is an error.
void Texture2D::UploadTexture(bool forceFullUpload)
{
    SharedTextureData* own = GetTexData();
    VEXIL_FAIL_IF_OBJECT(own == nullptr, GetInstanceID(), "No texture data available to upload");
    if (own->GetWidth() == 0 || own->GetHeight() == 0)
        return;
    SharedTextureData* scaled = nullptr;
    SharedTextureData* unscaled = nullptr;
    PrepareUploadData(scaled, unscaled);
    if (scaled == nullptr) {
        LogObjectError(FormatString("Texture '%s' could not prepare its upload", GetName()), GetInstanceID());
        return;
    }
    // Must come before CountMipmaps below, which counts from these two sides.
    if (m_LightmapFormat == kPaddedLightmapFormat) {
        m_GLWidth = scaled->GetWidth();
        m_GLHeight = scaled->GetHeight();
        SetTexelSize(float(m_GLWidth), float(m_GLHeight));
    }
    const int32_t mipCount = CountMipmaps();
    const int32_t limit = GetMasterTextureLimit();
    const TextureColorSpace colorSpace = UploadColorSpace();
    // The bit of value 2 is set on a forced upload and whenever the texture is not on the device
    // yet, so the flags have to be computed before m_Uploaded changes.
    const uint32_t baseFlags =
        1u | ((forceFullUpload || !m_Uploaded) ? 2u : 0u) | ((m_CreationFlags & kDeviceFlag4) ? 4u : 0u);
    UploadTexture2DData(m_TextureID, scaled->GetData(), SInt32(scaled->GetDataSize()), scaled->GetWidth(),
                        scaled->GetHeight(), mipCount, scaled->GetFormat(), baseFlags | (m_IsReadable ? 16u : 0u),
                        m_LightmapFormat, colorSpace, limit);
    RegisterTextureID(m_TextureID, this);
    ApplySettingsToTexture(m_TextureID, scaled->HasMipMap());
    m_Uploaded = true;
    // The reference is given up here, so `scaled` must not be used below this line.
    HandStoreToDevice(scaled);

    // If the data already has the device's sides, a second texture would show the same pixels. The
    // extra reference is dropped and GetUnscaledTextureID keeps returning the main ID.
    if ((own->GetWidth() == m_GLWidth && own->GetHeight() == m_GLHeight) || m_LightmapFormat == kPaddedLightmapFormat) {
        unscaled->Release();
    } else {
        const uint32_t flags =
            1u | ((forceFullUpload || !m_UnscaledUploaded) ? 2u : 0u) | ((m_CreationFlags & kDeviceFlag4) ? 4u : 0u);
        // Set after `flags` was computed from it. From here on GetUnscaledTextureID returns the
        // second ID.
        m_UnscaledUploaded = true;
        UploadTexture2DData(m_UnscaledTextureID, unscaled->GetData(), SInt32(unscaled->GetDataSize()),
                            unscaled->GetWidth(), unscaled->GetHeight(), mipCount, unscaled->GetFormat(), flags,
                            m_LightmapFormat, colorSpace, limit);
        RegisterTextureID(m_UnscaledTextureID, this);
        ApplySettingsToTexture(m_UnscaledTextureID, unscaled->HasMipMap());
        HandStoreToDevice(unscaled);
    }
    if (GfxDevice* device = DeviceIfPresent())
        device->SetTextureName(m_TextureID, GetName());
    // From now on the pixel calls report the texture as not readable, and another upload needs the
    // object read from its file again (UploadToGfxDevice).
    if (!m_IsReadable)
        ReleaseTexData();
}

void Texture2D::ApplySettings()
{
    ApplySettingsToTexture(m_TextureID, HasMipMap());
    // The unscaled texture is sampled by its own ID and would keep the old filter and wrap
    // settings without this.
    if (m_UnscaledUploaded)
        ApplySettingsToTexture(m_UnscaledTextureID, HasMipMap());
    NotifyMipBiasChanged();
}

// Leaves an unreloadable texture on the device unless forced, because its pixels could not be
// brought back. The flags are cleared even without a device, so the next upload counts as a first
// one.
void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    GfxDevice* device = DeviceIfPresent();
    if (device != nullptr && m_Uploaded)
        device->DeleteTexture(m_TextureID);
    if (device != nullptr && m_UnscaledUploaded)
        device->DeleteTexture(m_UnscaledTextureID);
    m_Uploaded = false;
    m_UnscaledUploaded = false;
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    // A readable texture without a store goes this way too and gets the error UploadTexture logs,
    // instead of a read from file.
    if (m_TexData != nullptr || m_IsReadable) {
        UploadTexture(true);
        return;
    }
    // The pixels went with the upload: read the object again from its file, keeping the current settings.
    const GLTextureSettings settings = m_TextureSettings;
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->RereadObject(*this);
    // Reading the object ran Transfer, which put the stored settings over the current ones. They
    // are set back before ApplySettings sends them to the device.
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::UpdateImageData()
{
    // The levels must be rebuilt first, since the upload may release the store they are built in.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap() { UploadTexture(false); }

// Builds the lower levels of each image anew from its level 0, so pixels that SetPixels wrote to a
// lower level are lost. Without mips or without a store there is nothing to do.
void Texture2D::RebuildMipMap()
{
    if (!m_HasMipMap || m_TexData == nullptr)
        return;
    SharedTextureData* store = GetTexData();
    VEXIL_FAIL_IF_OBJECT(IsCompressedTextureFormat(store->GetFormat()), GetInstanceID(),
                         "Rebuilding mipmaps of compressed textures is not supported");
    for (int32_t image = 0; image < store->GetImageCount(); ++image)
        CreateMipMaps(store->GetImageData(image, 0), store->GetWidth(), store->GetHeight(), 1, store->GetFormat());
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // Set before the upload, because UploadTexture looks at m_IsReadable to decide whether to drop
    // the store. Being unreloadable keeps the later unforced unload from removing pixels that
    // exist nowhere else.
    if (makeNoLongerReadable) {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // Compressed textures skip the rebuild, which RebuildMipMap would refuse with an error, and
    // keep the levels they have.
    if (IsCompressedTextureFormat(GetTextureFormat()) || !updateMipmaps)
        UpdateImageDataDontTouchMipmap();
    else
        UpdateImageData();
}

void Texture2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A texture without a store has nothing to upload; UploadTexture would log an error for it.
    if ((awakeMode & 32) != 0 || m_TexData == nullptr)
        return;
    // With bit 2 set, a texture that IntegrateLoadedTextures has already uploaded is not sent a
    // second time.
    if ((awakeMode & 2) != 0 && m_Uploaded)
        return;
    UploadTexture(false);
}

// Does not upload here but puts the texture in the pending list, for IntegrateLoadedTextures to
// send to the device.
void Texture2D::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    {
        AutoLock lock(PendingMutex());
        PendingTextures().push_back(this);
    }
    // The inner scope has already released the lock, so nobody waits for the list during this
    // pause.
    SleepSeconds(0.001);
}

// Takes the whole pending list at once and uploads it. A small batch is uploaded with the lock
// released, so loading threads can go on queueing; during a large one they wait in
// AwakeFromLoadThreaded until it is done. Two textures of 200000 bytes make 400000 and release the
// lock early, three make 600000 and keep it.
void Texture2D::IntegrateLoadedTextures()
{
    Mutex& mutex = PendingMutex();
    mutex.Lock();
    std::vector<Texture2D*> textures;
    // The shared list is empty after the swap, so textures queued from now on belong to the next
    // batch.
    textures.swap(PendingTextures());
    size_t bytes = 0;
    // GetImageSize is the size of one image, so a texture with several images adds just one of
    // them to the sum.
    for (Texture2D* texture : textures) {
        if (texture != nullptr && texture->m_TexData != nullptr)
            bytes += size_t(texture->GetTexData()->GetImageSize());
    }
    const bool unlockFirst = bytes <= kIntegrateUnlockedBytes;
    if (unlockFirst)
        mutex.Unlock();
    for (Texture2D* texture : textures) {
        if (texture != nullptr && texture->m_TexData != nullptr)
            texture->UploadTexture(false);
    }
    if (!unlockFirst)
        mutex.Unlock();
}

// Also counts the null entries that destroyed textures left behind.
size_t Texture2D::PendingTextureCount()
{
    AutoLock lock(PendingMutex());
    return PendingTextures().size();
}

// ---- Pixel API ----

bool Texture2D::CheckHasPixelData() const
{
    if (m_TexData != nullptr)
        return true;
    // Tells two cases apart: a readable texture has no store because none was made or its data was
    // refused, while one that is not readable normally lost it in an upload.
    if (m_IsReadable)
        LogObjectError(FormatString("Texture '%s' has no data", GetName()), GetInstanceID());
    else
        LogObjectError(FormatString(kNotReadableMessage, GetName()), GetInstanceID());
    return false;
}

// Writes to level 0 in memory; the lower levels and the device texture stay as they are until
// Apply or another upload.
void Texture2D::SetPixel(int32_t imageIndex, int32_t x, int32_t y, const ColorRGBAf& colour)
{
    if (!CheckHasPixelData() || !HasImage(*this, imageIndex, "SetPixel"))
        return;
    PixelImageView view;
    // A compressed store is the usual reason for getting no view, so it has a message of its own.
    VEXIL_FAIL_IF_OBJECT(!GetWritableImage(view, imageIndex, 0), GetInstanceID(),
                         IsCompressedTextureFormat(GetTextureFormat()) ? kPixelWriteFormatMessage
                                                                       : "Unable to retrieve image reference");
    SetImagePixel(view, x, y, m_TextureSettings.m_WrapMode == kTexWrapClamp, colour);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t colourCount,
                          const ColorRGBAf* colours, int32_t mipLevel, int32_t imageIndex)
{
    if (blockWidth == 0 || blockHeight == 0)
        return;
    if (!CheckHasPixelData())
        return;
    // Both counts are needed: the device sides can give more levels than the store holds, and a
    // level past the store's last would point outside the image.
    VEXIL_FAIL_IF_OBJECT(mipLevel < 0 || mipLevel >= CountMipmaps() || mipLevel >= GetTexData()->GetMipCount(),
                         GetInstanceID(), "Invalid mip level");
    if (!HasImage(*this, imageIndex, "SetPixels"))
        return;
    // Others may hold this store (a clone, the device): they keep their pixels.
    MakeTextureDataUnique();
    SharedTextureData* store = GetTexData();
    SetImagePixels(store->GetImageData(imageIndex, mipLevel), LevelSide(store->GetWidth(), mipLevel),
                   LevelSide(store->GetHeight(), mipLevel), store->GetFormat(), x, y, blockWidth, blockHeight,
                   colourCount, colours);
}

// Reads level 0 and returns opaque white when there are no pixels or no such image. Reading needs
// no own copy of a shared store.
ColorRGBAf Texture2D::GetPixel(int32_t imageIndex, int32_t x, int32_t y)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckHasPixelData() || !HasImage(*this, imageIndex, "GetPixel"))
        return white;
    const SharedTextureData* store = GetTexData();
    return GetImagePixel(store->GetImageData(imageIndex, 0), store->GetWidth(), store->GetHeight(), store->GetFormat(),
                         m_TextureSettings.m_WrapMode == kTexWrapClamp, x, y);
}

// Samples level 0 at fractional coordinates, with the same white result on failure as GetPixel.
// The wrap mode decides whether the edges are clamped.
ColorRGBAf Texture2D::GetPixelBilinear(int32_t imageIndex, float u, float v)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckHasPixelData() || !HasImage(*this, imageIndex, "GetPixelBilinear"))
        return white;
    const SharedTextureData* store = GetTexData();
    return GetImagePixelBilinear(store->GetImageData(imageIndex, 0), store->GetWidth(), store->GetHeight(),
                                 store->GetFormat(), m_TextureSettings.m_WrapMode == kTexWrapClamp, u, v);
}

// The checks both rectangle reads make: pixels held, the level and the image.
bool Texture2D::CanReadPixels(int32_t mipLevel, int32_t imageIndex)
{
    if (!CheckHasPixelData())
        return false;
    VEXIL_FAIL_IF_OBJECT_V(mipLevel < 0 || mipLevel >= CountMipmaps() || mipLevel >= GetTexData()->GetMipCount(),
                           GetInstanceID(), false, "Invalid mip level");
    return HasImage(*this, imageIndex, "GetPixels");
}

bool Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mipLevel,
                          ColorRGBAf* out, int32_t imageIndex)
{
    return ReadRectangle(*this, &GetImagePixels, x, y, blockWidth, blockHeight, mipLevel, out, imageIndex);
}

bool Texture2D::GetPixelsColor32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mipLevel,
                                 ColorRGBA32* out, int32_t imageIndex)
{
    return ReadRectangle(*this, &GetImagePixels32, x, y, blockWidth, blockHeight, mipLevel, out, imageIndex);
}

// Writes one level of image 0 as tightly packed RGBA32 pixels. Uncompressed data is converted by a
// blit; compressed data is decoded straight into the buffer if the sides are whole blocks, and
// through a temporary image if not. No store or a bad level returns false without a message, a
// short buffer logs the size it needs.
bool Texture2D::GetPixels32(int32_t mipLevel, ColorRGBA32* buffer, int32_t count)
{
    SharedTextureData* store = GetTexData();
    if (store == nullptr || mipLevel < 0 || mipLevel >= store->GetMipCount())
        return false;
    const TextureFormat format = store->GetFormat();
    const int32_t width = LevelSide(store->GetWidth(), mipLevel);
    const int32_t height = LevelSide(store->GetHeight(), mipLevel);
    auto shortfall = [&](int32_t w, int32_t h) {
        VEXIL_ERROR(FormatString("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d",
                                 count, w, h)
                        .c_str());
        return false;
    };
    if (!IsCompressedTextureFormat(format)) {
        // Multiplied in 64 bits, as the product of two large sides can exceed 32.
        if (int64_t(count) < int64_t(width) * height)
            return shortfall(width, height);
        PixelImageView source;
        store->GetImageReference(source, 0, mipLevel);
        PixelImageView(width, height, width * 4, kTexFormatRGBA32, buffer).BlitImage(source, kBlitNoScale);
        return true;
    }
    const int32_t multiple = TextureFormatMinimumSizeMultiple(format);
    // A compressed level smaller than the format's minimum is returned at that minimum: with a
    // multiple of 4, a 2 x 2 level fills 4 x 4 pixels, so the buffer needs 16.
    const int32_t w = std::max(store->GetWidth() >> mipLevel, multiple);
    const int32_t h = std::max(store->GetHeight() >> mipLevel, multiple);
    if (w % multiple == 0 && h % multiple == 0) {
        if (int64_t(count) < int64_t(w) * h)
            return shortfall(w, h);
        return DecompressLevel(*store, 0, mipLevel, w, h, reinterpret_cast<uint8_t*>(buffer));
    }
    // Rounds up to whole blocks: with a multiple of 4, a 10 x 6 level is decoded as 12 x 8. The
    // buffer must have room for those 96 pixels, although 60 are written to it.
    const int32_t roundedW = (w + multiple - 1) / multiple * multiple;
    const int32_t roundedH = (h + multiple - 1) / multiple * multiple;
    if (int64_t(count) < int64_t(roundedW) * roundedH)
        return shortfall(roundedW, roundedH);
    PixelImage decoded(roundedW, roundedH, kTexFormatRGBA32);
    const bool decodedOK = DecompressLevel(*store, 0, mipLevel, roundedW, roundedH, decoded.GetData());
    // The rows in the buffer are `w` pixels long, not the rounded length, so the decoded image is
    // clipped before the copy. This also runs after a refused decode, whose result is then
    // reported by the return value.
    PixelImageView(w, h, w * 4, kTexFormatRGBA32, buffer).BlitImage(decoded.ClipRect(0, 0, w, h), kBlitNoScale);
    return decodedOK;
}

// For buffers that must match the level's pixel count exactly; a larger one is refused too. A
// compressed level below the format's minimum size passes this test but is turned down by
// GetPixels32, which asks for the larger block size.
bool Texture2D::GetPixels32Exact(int32_t mipLevel, ColorRGBA32* buffer, int32_t count)
{
    SharedTextureData* store = GetTexData();
    if (store == nullptr || mipLevel < 0 || mipLevel >= store->GetMipCount())
        return false;
    if (int64_t(count) != int64_t(LevelSide(store->GetWidth(), mipLevel)) * LevelSide(store->GetHeight(), mipLevel))
        return false;
    return GetPixels32(mipLevel, buffer, count);
}

// Copies a rectangle of the active render target into level 0 of the store. The device texture
// does not change until the next upload.
void Texture2D::ReadPixels(int32_t imageIndex, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                           int32_t destY, bool flipVertically, bool rebuildMipMaps)
{
    // The destination corner must lie inside the image; a rectangle that reaches past the far
    // edges is cut further down instead.
    VEXIL_FAIL_IF_OBJECT(destX < 0 || destY < 0 || destX >= GetDataWidth() || destY >= GetDataHeight(), GetInstanceID(),
                         "Trying to read pixels out of bounds");
    VEXIL_FAIL_IF_OBJECT(width < 0 || height < 0, GetInstanceID(),
                         width < 0 ? "Negative read pixels rectangle width" : "Negative read pixels rectangle height");
    GfxDevice* device = DeviceIfPresent();
    if (device == nullptr)
        return;
    const RenderSurfaceBase* target = device->GetActiveRenderColorSurface(0);
    // No active colour surface counts as the back buffer. Reading that outside a frame is logged,
    // but the call goes on.
    const bool backBuffer = target == nullptr || target == device->GetBackBufferColorSurface();
    if (!device->IsInsideFrame() && backBuffer)
        VEXIL_ERROR_OBJECT(
            "ReadPixels was called to read pixels from system frame buffer, while not inside drawing "
            "frame.",
            GetInstanceID());
    const int32_t count = GetImageCount();
    if (imageIndex < 0 || imageIndex >= count) {
        LogObjectError(
            FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex, count - 1),
            GetInstanceID());
        return;
    }
    const TextureFormat format = GetTextureFormat();
    VEXIL_FAIL_IF_OBJECT(format != kTexFormatRGB24 && format != kTexFormatARGB32 && format != TextureFormat(6) &&
                             format != kTexFormatRGBAHalf && format != kTexFormatRGBAFloat &&
                             format != kTexFormatAlpha8,
                         GetInstanceID(),
                         "Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or "
                         "RGBAHalf");
    PixelImageView view;
    VEXIL_FAIL_IF_OBJECT(!GetWritableImage(view, imageIndex, 0), GetInstanceID(), "Unable to retrieve image reference");
    ClipReadRectToOrigin(x, y, width, height);
    // Cuts the rectangle to the room right of and above the destination corner: a read of 100
    // columns at destX 30 into a texture 64 wide keeps 34. Nothing may be left, hence the check
    // that follows.
    width = std::min(width, GetDataWidth() - destX);
    height = std::min(height, GetDataHeight() - destY);
    if (width <= 0 || height <= 0)
        return;
    device->ReadbackImage(view, x, y, width, height, destX, destY);
    // Flips just the rectangle that was read; the pixels around it keep their place.
    if (flipVertically)
        view.ClipRect(destX, destY, width, height).FlipImageY();
    if (rebuildMipMaps && m_HasMipMap)
        RebuildMipMap();
}

// ---- Serialized form ----

namespace {

// Why a stored header cannot make a store; null when it can.
const char* CheckStoredHeader(int32_t width, int32_t height, int32_t imageSize, int32_t format, bool mipMap,
                              int32_t imageCount, int32_t dataSize)
{
    // The unsigned conversion makes negative sides huge, so these comparisons reject them as well.
    if (uint32_t(width) > uint32_t(Texture2D::kMaxTextureSide) ||
        uint32_t(height) > uint32_t(Texture2D::kMaxTextureSide))
        return "out of range width / height";
    // An image with no columns but some rows (or the reverse) holds no pixel: a damaged header, not an empty
    // texture (a texture without a store writes both sides as 0).
    if ((width == 0) != (height == 0))
        return "zero width or height";
    if (!IsValidTextureFormat(TextureFormat(format)))
        return "invalid texture format";
    if (imageCount < 1 || imageSize < 0)
        return "invalid image count or size";
    const TextureFormat textureFormat = TextureFormat(format);
    // Computed after the sides and the format have passed, as the size functions depend on them. A
    // stored size above the computed one is accepted; a smaller one would let reads of the last
    // levels run past the image.
    const int32_t computed = mipMap ? CalculateImageMipMapSize(width, height, textureFormat)
                                    : CalculateImageSize(width, height, textureFormat);
    if (imageSize < computed)
        return "image size smaller than its levels";
    // Neither factor can be negative here and both fit 32 bits, so the product cannot overflow.
    // The limit below is the one InitTexture applies.
    const uint64_t bytes = uint64_t(imageSize) * uint64_t(imageCount);
    if (bytes + uint64_t(UncompressedBytesPerPixel(textureFormat)) > uint64_t(INT32_MAX))
        return "images too large";
    // Also when the image bytes are missing: a small file must not make a large store of nothing.
    if (uint64_t(dataSize) != bytes)
        return "image data size differs from its images";
    return nullptr;
}

// Turns pixels saved in the other byte order around within their words, so 16-bit pixels stored as
// 12 34 become 34 12. Formats not named here are left as read. The loop bounds are written as sums
// so that a size of 0 cannot wrap below zero, and an incomplete last word stays untouched.
void SwapStoredPixels(SharedTextureData& store)
{
    uint8_t* data = store.GetData();
    const size_t size = store.GetDataSize();
    const int32_t format = store.GetFormat();
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444) {
        for (size_t i = 0; i + 1 < size; i += 2)
            std::swap(data[i], data[i + 1]);
    } else if (format == 6) {  // 32-bit words
        // Bytes 0 1 2 3 become 3 2 1 0.
        for (size_t i = 0; i + 3 < size; i += 4) {
            std::swap(data[i], data[i + 3]);
            std::swap(data[i + 1], data[i + 2]);
        }
    }
}

}  // namespace

// Turns a header that Transfer has read into a store and reads the image bytes into it. A header
// that fails the checks leaves an empty texture and an error naming the reason, so later code
// finds either a store that matches its sizes or none at all.
template <class TransferFunction>
void Texture2D::ReadStoredImage(TransferFunction& transfer, int32_t width, int32_t height, int32_t imageSize,
                                int32_t format, bool mipMap, int32_t imageCount, int32_t dataSize)
{
    // The old pixels and device textures go first, so a refused header cannot leave the texture
    // showing its earlier contents.
    ReleaseTexData();
    UnloadFromGfxDevice(true);
    // The device looks dimensions up in tables: a stored value outside them reads as 2D.
    if (m_TextureDimension < kTexDimUnknown || m_TextureDimension > kTexDimAny)
        m_TextureDimension = kTexDim2D;
    // A texture without a store is written with zeros in these fields, so reading them back gives
    // an empty texture and no error.
    const bool empty = width == 0 && height == 0 && imageSize == 0 && format == 0 && imageCount == 0 && dataSize == 0;
    const char* fault =
        empty ? nullptr : CheckStoredHeader(width, height, imageSize, format, mipMap, imageCount, dataSize);
    // Asked after the general checks, so it can rely on sides, format and image count being in
    // range.
    if (!empty && fault == nullptr)
        fault = CheckStoredShape(width, height, imageCount);
    SharedTextureData* store = nullptr;
    if (!empty && fault == nullptr) {
        store = SharedTextureData::Create(width, height, TextureFormat(format), imageSize, imageCount, mipMap, true);
        if (store == nullptr)
            fault = "its pixels could not be allocated";
    }
    if (store == nullptr) {
        if (fault != nullptr)
            LogObjectError(
                FormatString("%s '%s' has corrupt data (%s: %d x %d, format %d, %d images of "
                             "%d bytes, %d bytes stored): it is left empty",
                             GetClassName(), GetName(), fault, width, height, format, imageCount, imageSize, dataSize),
                GetInstanceID());
        // The blob call is made here too, without a destination, to keep the reader in step with
        // the stored layout.
        transfer.TransferBlobBytes(dataSize, nullptr);
        // The sizes must agree with the absent store, since they are copied to the members below.
        width = height = 0;
        mipMap = false;
    }
    m_TexData = store;
    m_Width = width;
    m_Height = height;
    m_HasMipMap = mipMap;
    // Without a store the stored format may be invalid, so a plain one is used to compute the
    // device sides.
    const TextureFormat textureFormat = store ? TextureFormat(format) : kTexFormatARGB32;
    const TextureSizeSupport support = GetDeviceTextureSizeSupport();
    m_GLWidth = GetGLTextureSize(width, mipMap, textureFormat, support);
    m_GLHeight = GetGLTextureSize(height, mipMap, textureFormat, support);
    SetTexelSize(float(m_GLWidth), float(m_GLHeight));
    UpdatePowerOfTwoFlags();
    if (store == nullptr)
        return;
    // The header check has found dataSize equal to the image size times the image count, for which
    // the store was created, so the bytes fit.
    transfer.TransferBlobBytes(dataSize, store->GetData());
    // One transfer type stands for swapped data by itself; the checked one has to be asked through
    // its flag.
    bool swapped = std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>;
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>)
        swapped = transfer.HasFlag(kSwapEndianess);
    if (swapped && dataSize != 0)
        SwapStoredPixels(*store);
}

// Describes the stored form once for reading and writing. The order, names and types of the calls
// make up that form, so changing them breaks data already saved.
template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Comes before the store pointer is taken below, since it may replace the store.
    MakeTextureDataUnique();
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;  // no references below
    SharedTextureData* store = GetTexData();
    // The header is taken from the store and not from the members, so it matches the bytes written
    // after it.
    SInt32 width = store ? store->GetWidth() : 0;
    SInt32 height = store ? store->GetHeight() : 0;
    SInt32 imageSize = store ? store->GetImageSize() : 0;
    SInt32 format = store ? SInt32(store->GetFormat()) : 0;
    bool mipMap = store ? store->HasMipMap() : false;
    SInt32 imageCount = store ? store->GetImageCount() : 0;
    if constexpr (TransferFunction::kIsReading) {
        // A field the stored layout lacks counts as 0.
        width = height = imageSize = format = imageCount = 0;
        mipMap = false;
    }
    transfer.Transfer(width, "m_Width", 16);
    transfer.Transfer(height, "m_Height", 16);
    transfer.Transfer(imageSize, "m_CompleteImageSize", 16);
    transfer.Transfer(format, "m_TextureFormat", 1);
    transfer.Transfer(mipMap, "m_MipMap", 16);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
    transfer.AlignTo4();
    transfer.Transfer(imageCount, "m_ImageCount", 16);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    // On writing this covers all images with their levels; on reading, the size obtained is
    // compared with the header in ReadStoredImage before it is used for pixels.
    SInt32 dataSize = store ? SInt32(store->GetDataSize()) : 0;
    transfer.TransferBlobSize(dataSize, "image data", 1);
    if constexpr (!TransferFunction::kIsReading) {
        transfer.TransferBlobBytes(dataSize, store ? store->GetData() : nullptr);
    } else {
        ReadStoredImage(transfer, width, height, imageSize, format, mipMap, imageCount, dataSize);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Texture2D, 28, false)
VEXIL_INSTANTIATE_TRANSFERS(Texture2D)
