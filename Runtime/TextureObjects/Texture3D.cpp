/*
 * Keeps a volume's texels in one CPU buffer and hands that buffer whole to the graphics device.
 * New buffers come from InitTexture or from ReadStoredImage; both put the shape through
 * CheckShape, size it with VolumeBytes and add one slack pixel that m_DataSize leaves out.
 * SetPixels then writes a level in place, Apply can rebuild the lower levels, and UploadTexture
 * sends the result. m_Uploaded records that the device holds a copy, which decides both the upload
 * flags and whether there is anything to delete.
 */
#include "Runtime/TextureObjects/Texture3D.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Textures/PixelAccess.h"
#include "Runtime/Textures/PixelImageView.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr size_t kDataAlignment = 32;
constexpr uint8_t kUninitializedByte = 0xCD;

// Zero counts as a power of two here, as an empty side.
bool IsPowerOfTwoOrZero(int32_t value) { return value >= 0 && (value & (value - 1)) == 0; }

// A stored header can hold any integer, so the range is tested before the cast, and the short
// circuit keeps the format lookups away from numbers outside it.
bool IsVolumeFormat(int32_t format)
{
    return format > 0 && format <= kTexFormatR16 && IsValidTextureFormat(TextureFormat(format)) &&
           !IsCompressedTextureFormat(TextureFormat(format)) && TextureFormatBytesPerPixel(TextureFormat(format)) > 0;
}

// Why a volume of this shape cannot be made; null when it can.
const char* CheckShape(int32_t width, int32_t height, int32_t depth, int32_t format)
{
    // The order of the tests picks the message: -4 and 48 stop here, while 2048 is a power of two
    // and gets as far as the range test.
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height) || !IsPowerOfTwoOrZero(depth))
        return "Texture3D has non-power of two size";
    if (!IsVolumeFormat(format))
        return "Invalid texture format for Texture3D";
    if (width > Texture3D::kMaxSide || height > Texture3D::kMaxSide || depth > Texture3D::kMaxSide)
        return "Texture3D has out of range width / height / depth";
    return nullptr;
}

// A side that has reached 1 stays there while longer ones go on halving: 8 x 2 x 1 is followed by
// 4 x 1 x 1, 2 x 1 x 1 and 1 x 1 x 1.
int32_t Side(int32_t size, int32_t level) { return std::max(size >> level, 1); }

// Bytes of every level of the volume, in 64 bits.
uint64_t VolumeBytes(int32_t width, int32_t height, int32_t depth, TextureFormat format, int32_t levels)
{
    // Widened before multiplying: 1024 x 1024 x 1024 texels of 4 bytes make 2^32, which would wrap
    // to 0 in 32 bits.
    const uint64_t pixelBytes = uint64_t(TextureFormatBytesPerPixel(format));
    uint64_t bytes = 0;
    for (int32_t level = 0; level < levels; ++level)
        bytes +=
            uint64_t(Side(width, level)) * uint64_t(Side(height, level)) * uint64_t(Side(depth, level)) * pixelBytes;
    return bytes;
}

int32_t LevelCount(int32_t width, int32_t height, int32_t depth, bool mipMap)
{
    return mipMap ? CalculateMipMapCount(width, height, depth) : 1;
}

// Both callers test the result, since this option yields null when memory runs out.
uint8_t* AllocateData(size_t size)
{
    return static_cast<uint8_t*>(
        MallocWithLabel(size, kDataAlignment, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory));
}

}  // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

// Releases only the CPU buffer; deleting the device texture is left to MainThreadCleanup.
Texture3D::~Texture3D() { FreeData(); }

// Clearing the pointer makes a second call harmless. m_DataSize keeps its old value, so a caller
// that goes on using the object must set it.
void Texture3D::FreeData()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemTexture);
    m_Data = nullptr;
}

void Texture3D::MainThreadCleanup()
{
    UnloadFromGfxDevice(true);
    Super::MainThreadCleanup();
}

void Texture3D::Reset()
{
    Super::Reset();
    m_TextureSettings = GLTextureSettings();
}

int32_t Texture3D::CountMipmaps() const { return LevelCount(m_Width, m_Height, m_Depth, m_MipMap); }

// Adds up the levels before this one: level 0 is at 0, and level 1 of a 2 x 2 x 2 volume with
// 4-byte texels at 32.
size_t Texture3D::LevelOffset(int32_t level) const
{
    return size_t(VolumeBytes(m_Width, m_Height, m_Depth, m_Format, level));
}

// The argument changes nothing. The flag is cleared even without a device, so the next upload
// counts as a first one.
void Texture3D::UnloadFromGfxDevice(bool)
{
    if (m_Uploaded && IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TextureID);
    m_Uploaded = false;
}

bool Texture3D::InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipMap)
{
    // Every check and the allocation come before the first change to the object, so a refused call
    // keeps the old buffer, shape and device texture.
    const char* fault = CheckShape(width, height, depth, format);
    VEXIL_FAIL_IF_OBJECT_V(fault != nullptr, GetInstanceID(), false, fault);
    const uint64_t size = VolumeBytes(width, height, depth, format, LevelCount(width, height, depth, mipMap));
    // The slack pixel counts toward the 32-bit limit: 32 x 32 x 32 texels of 4 bytes store 131072
    // bytes and allocate 131076.
    const int32_t pixelBytes = TextureFormatBytesPerPixel(format);
    // The stored size is 32 bits wide.
    VEXIL_FAIL_IF_OBJECT_V(size + uint64_t(pixelBytes) > uint64_t(UINT32_MAX), GetInstanceID(), false,
                           "Texture3D has out of range width / height / depth");
    uint8_t* data = AllocateData(size_t(size) + size_t(pixelBytes));
    VEXIL_FAIL_IF_OBJECT_V(data == nullptr, GetInstanceID(), false,
                           FormatString("Texture3D '%s' could not allocate its pixels", GetName()).c_str());
    std::memset(data, kUninitializedByte, size_t(size) + size_t(pixelBytes));
    FreeData();
    // The device copy still has the old shape; deleting it also makes the next UploadTexture pass
    // flag 2.
    UnloadFromGfxDevice(true);
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipMap;
    m_Data = data;
    m_DataSize = uint32_t(size);
    SetTexelSize(float(width), float(height));
    return true;
}

void Texture3D::UploadTexture(bool forceFullUpload)
{
    if (!GetGraphicsCaps().has3DTextures || !IsGfxDevice() || m_Data == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // 2 goes with a first or forced upload, 0 with a repeat; both send the whole buffer with all
    // its levels.
    const uint32_t flags = (forceFullUpload || !m_Uploaded) ? 2u : 0u;
    device.UploadTexture3D(m_TextureID, m_Data, SInt32(m_DataSize), m_Width, m_Height, m_Depth, m_Format,
                           CountMipmaps(), flags);
    RegisterTextureID(m_TextureID, this);
    ApplySettings();
    device.SetTextureName(m_TextureID, GetName());
    m_Uploaded = true;
}

void Texture3D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if ((awakeMode & ~kInstantiateAwakeFromLoad) == 0 && m_Data == nullptr)
        return;
    UploadTexture(false);
}

void Texture3D::SetPixels(int32_t colourCount, const ColorRGBAf* colours, int32_t mipLevel)
{
    // Tested ahead of the logged checks, so a call with no colours stays silent even on a volume
    // without pixels.
    if (colourCount == 0 || colours == nullptr)
        return;
    VEXIL_FAIL_IF_OBJECT(m_Data == nullptr, GetInstanceID(), "Texture has no data");
    // LevelOffset does no check of its own, so a bad level has to stop here before it becomes an
    // address.
    VEXIL_FAIL_IF_OBJECT(mipLevel < 0 || mipLevel >= CountMipmaps(), GetInstanceID(), "Invalid mip level");
    const int32_t width = Side(m_Width, mipLevel);
    // Slices lie one below another: level 0 of a 2 x 2 x 2 volume is 2 wide and 4 rows high, and
    // colour 7 lands in the second slice.
    const int32_t rows = Side(m_Height, mipLevel) * Side(m_Depth, mipLevel);
    SetImagePixels(m_Data + LevelOffset(mipLevel), width, rows, m_Format, 0, 0, width, rows, colourCount, colours);
}

void Texture3D::Apply(bool updateMipmaps)
{
    // The rebuild must precede the upload, which sends the levels as they stand at that moment.
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || m_Data == nullptr)
        return;
    VEXIL_FAIL_IF_OBJECT(IsCompressedTextureFormat(m_Format), GetInstanceID(),
                         "Rebuilding mipmaps of compressed textures is not supported");
    // Replaces the levels below the top one, including what SetPixels wrote there.
    CreateMipMaps(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

bool Texture3D::ExtractImage(PixelImageView& destination, int) const
{
    if (m_Data == nullptr || m_Width == 0 || m_Height == 0)
        return false;
    // The first slice starts at m_Data, so a flat view over the head of the buffer serves without
    // a copy.
    const PixelImageView slice(m_Width, m_Height, TextureFormatRowBytes(m_Width, m_Format), m_Format, m_Data);
    destination.BlitImage(slice, 2);
    return true;
}

template <class TransferFunction>
void Texture3D::ReadStoredImage(TransferFunction& transfer, int32_t width, int32_t height, int32_t depth,
                                int32_t format, bool mipMap, uint32_t dataSize)
{
    SInt32 blobSize = 0;
    transfer.TransferBlobSize(blobSize, "image data", 1);
    // The old volume goes before the header is judged, so unlike InitTexture a failed read does
    // not keep it.
    FreeData();
    UnloadFromGfxDevice(true);
    // A volume that was never made stores these zeros and reads back without a message. The format
    // is not asked, because such a volume still stores its default one.
    const bool empty = width == 0 && height == 0 && depth == 0 && dataSize == 0 && blobSize == 0;
    const char* fault = empty ? nullptr : CheckShape(width, height, depth, format);
    // A zero side beside another holds no texel, though the level sizes count it as one: a damaged header.
    const bool anyZero = width == 0 || height == 0 || depth == 0;
    if (fault == nullptr && anyZero && (width != 0 || height != 0 || depth != 0))
        fault = "zero width, height or depth";
    uint64_t computed = 0;
    if (fault == nullptr && !empty) {
        computed = VolumeBytes(width, height, depth, TextureFormat(format), LevelCount(width, height, depth, mipMap));
        // Surplus bytes are accepted if the blob has exactly dataSize of them. For 4 x 2 x 2
        // texels of 4 bytes, 64 are needed: a stored 16 fails here, and 128 beside a 64-byte blob
        // fails in the next test. There a negative count is caught before the cast would make it
        // large.
        if (uint64_t(dataSize) < computed)
            fault = "stored size smaller than its levels";
        else if (blobSize < 0 || uint32_t(blobSize) != dataSize)
            fault = "image data size differs from m_DataSize";
    }
    uint8_t* data = nullptr;
    if (fault == nullptr && !empty) {
        // Just the slack pixel is filled, as the blob covers the rest.
        const size_t pixelBytes = size_t(TextureFormatBytesPerPixel(TextureFormat(format)));
        data = AllocateData(size_t(dataSize) + pixelBytes);
        if (data == nullptr)
            fault = "its pixels could not be allocated";
        else
            std::memset(data + dataSize, kUninitializedByte, pixelBytes);
    }
    // Null stands for a refused header as well as an empty one; only the first has a fault to log.
    if (data == nullptr) {
        if (fault != nullptr)
            VEXIL_ERROR_OBJECT(FormatString("Texture3D '%s' has corrupt data (%s: %d x %d x %d, format %d, %u bytes, "
                                            "%d stored): it is left empty",
                                            GetName(), fault, width, height, depth, format, dataSize, blobSize)
                                   .c_str(),
                               GetInstanceID());
        transfer.TransferBlobBytes(std::max(blobSize, 0), nullptr);
        // Back to the values of a new object, so no member describes pixels that are gone.
        m_Width = m_Height = m_Depth = 0;
        m_Format = kTexFormatARGB32;
        m_MipMap = false;
        m_DataSize = 0;
        SetTexelSize(0.0f, 0.0f);
        return;
    }
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = TextureFormat(format);
    m_MipMap = mipMap;
    m_Data = data;
    m_DataSize = dataSize;
    SetTexelSize(float(width), float(height));
    transfer.TransferBlobBytes(blobSize, data);
}

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;  // no references below
    // Locals keep stored values out of the members until ReadStoredImage has checked them. Reading
    // starts from zero, so the old volume's values cannot pass for stored ones.
    SInt32 width = m_Width, height = m_Height, depth = m_Depth, format = m_Format;
    bool mipMap = m_MipMap;
    uint32_t dataSize = m_DataSize;
    if constexpr (TransferFunction::kIsReading) {
        width = height = depth = format = 0;
        mipMap = false;
        dataSize = 0;
    }
    // The order of these calls is the stored layout; moving one changes what existing data means.
    transfer.Transfer(width, "m_Width", 16);
    transfer.Transfer(height, "m_Height", 16);
    transfer.Transfer(depth, "m_Depth", 16);
    transfer.Transfer(format, "m_Format");
    transfer.Transfer(mipMap, "m_MipMap", 16);
    // Pads out the flag so that m_DataSize starts on a 4-byte boundary.
    transfer.AlignTo4();
    transfer.Transfer(dataSize, "m_DataSize", 16);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    if constexpr (!TransferFunction::kIsReading) {
        // The slack pixel is not written. The blob's count repeats m_DataSize, and the reader
        // insists that the two agree.
        SInt32 blobSize = SInt32(m_DataSize);
        transfer.TransferBlobSize(blobSize, "image data", 1);
        transfer.TransferBlobBytes(blobSize, m_Data);
    } else {
        ReadStoredImage(transfer, width, height, depth, format, mipMap, dataSize);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Texture3D, 117, false)
VEXIL_INSTANTIATE_TRANSFERS(Texture3D)
