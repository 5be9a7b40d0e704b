/*
 * Keeps the CPU pixels and the GPU texture of a video picture together and drives such textures
 * through static passes. InitVideoMemory derives the GPU and buffer sizes from the picture size,
 * allocates the buffer and makes the texture; a subclass then writes frames into the buffer and
 * calls UploadTextureData. Construction puts a texture in one shared list, which the stop, update
 * and pause passes walk, and clean-up or destruction takes it out. The list has no lock.
 */
#include "Runtime/Audio/VideoTexture.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Textures/PixelImageView.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

std::vector<BaseVideoTexture*>& VideoTextureList()
{
    static std::vector<BaseVideoTexture*> s_List;
    return s_List;
}

BaseVideoTexture::YUVTables& VideoTextureYUV()
{
    static BaseVideoTexture::YUVTables s_Tables;
    return s_Tables;
}

void FillVideoTextureYUVTables()
{
    BaseVideoTexture::YUVTables& t = VideoTextureYUV();
    for (int i = 0; i < 256; ++i) {
        // The factors are scaled by 256 and the added 128 rounds: rv[255] is (409 * 127 + 128) >>
        // 8 = 203. Chroma is centred on 128 and luma starts at 16, so y[0] is -19. The two green
        // tables are stored positive, so a conversion subtracts them.
        t.rv[i] = (409 * (i - 128) + 128) >> 8;
        t.gu[i] = (208 * (i - 128) + 128) >> 8;
        t.gv[i] = (100 * (i - 128) + 128) >> 8;
        t.bu[i] = (516 * (i - 128) + 128) >> 8;
        t.y[i] = (298 * (i - 16)) >> 8;
    }
    // Three runs fill the 1024 entries: 384 zeros, the values 0 to 255, then 384 times 255. The
    // blue sum is the widest, from -19 - 258 = -277 to 278 + 256 = 534, and stays inside the
    // table.
    std::memset(t.clamp, 0, 384);
    for (int i = 0; i < 256; ++i)
        t.clamp[384 + i] = uint8_t(i);
    std::memset(t.clamp + 640, 255, 384);
}

int32_t VideoTextureGPUSide(int32_t side)
{
    // Any non-zero support level keeps the size as it is; without support 100 becomes 128, while
    // 128 stays.
    if (GetGraphicsCaps().npotTextures != 0 || side <= 1)
        return side;
    uint32_t p = 1;
    while (p < uint32_t(side) && p < 0x80000000u)
        p <<= 1;
    // A side above 2^30 would need 2^31, which does not fit the signed result, so the side is
    // returned unchanged.
    return p > uint32_t(std::numeric_limits<int32_t>::max()) ? side : int32_t(p);
}

constexpr uint32_t kVideoTextureBlack = 255;  // opaque black in ARGB32 byte order

}  // namespace

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    // The static initialiser runs once per process; until then GetYUVTables returns zeros.
    static const bool s_TablesFilled = (FillVideoTextureYUVTables(), true);
    (void)s_TablesFilled;
    VideoTextureList().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    // Called from a destructor, this runs the version of this class even when a subclass overrides
    // it.
    ReleaseVideoMemory();
    // A texture destroyed without its clean-up leaves the list here.
    std::vector<BaseVideoTexture*>& list = VideoTextureList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void BaseVideoTexture::MainThreadCleanup()
{
    if (IsGfxDevice() && m_TextureID != 0)
        GetGfxDevice().DeleteTexture(m_TextureID);
    std::vector<BaseVideoTexture*>& list = VideoTextureList();
    // Erasing a texture that is not in the list does nothing, so the destructor can repeat this
    // after the clean-up.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    Super::MainThreadCleanup();
}

bool BaseVideoTexture::ExtractImage(PixelImageView& destination, int) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The stride is that of the buffer, not of the picture, so a spare column is stepped over: a
    // 3-wide picture in a 4-wide buffer has rows 16 bytes apart.
    const PixelImageView source(m_VideoWidth, m_VideoHeight, m_BufferWidth * 4, GetBufferTextureFormat(),
                                m_ImageBuffer);
    destination.BlitImage(source);
    return true;
}

void BaseVideoTexture::InitVideoMemory(int32_t width, int32_t height)
{
    // Released while the buffer width still says where its allocation starts.
    ReleaseVideoMemory();
    m_VideoWidth = width;
    m_VideoHeight = height;
    // Without non-power-of-two support, 100 x 50 gives a 128 x 64 texture and a 101 x 51 buffer.
    // With support the GPU size equals the picture, which leaves no room for spare pixels.
    m_GPUWidth = VideoTextureGPUSide(width);
    m_GPUHeight = VideoTextureGPUSide(height);
    // One spare column and row where the GPU texture has room for them (the sums are taken wide).
    m_BufferWidth = int32_t(std::min<int64_t>(int64_t(width) + 1, m_GPUWidth));
    m_BufferHeight = int32_t(std::min<int64_t>(int64_t(height) + 1, m_GPUHeight));
    // A texture whose frames live elsewhere gets only sizes, sampling state and UV scale, because
    // there is no buffer to upload.
    if (!m_OwnsImageBuffer) {
        CreateGfxTexture(false);
        return;
    }
    // The extra row is the one that lies before m_ImageBuffer in the allocation.
    int32_t rows = 0;
    VEXIL_FAIL_IF_OBJECT(__builtin_add_overflow(m_BufferHeight, 1, &rows), GetInstanceID(),
                         "integer overflow in addition");
    int32_t pixels = 0;
    size_t bytes = 0;
    // 65536 x 65537 does not fit 32 bits, and a width of -4 with 9 rows gives -36; both stop here,
    // before a GPU texture is made.
    if (__builtin_mul_overflow(m_BufferWidth, rows, &pixels) || pixels < 0 ||
        __builtin_mul_overflow(size_t(pixels), sizeof(uint32_t), &bytes)) {
        VEXIL_ERROR_OBJECT("integer overflow in multiplication", GetInstanceID());
        return;
    }
    auto* allocation = static_cast<uint32_t*>(
        MallocWithLabel(bytes, 16, GetMemoryLabel(), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    VEXIL_FAIL_IF_OBJECT(allocation == nullptr, GetInstanceID(), "Could not allocate the video texture's image buffer");
    // ReleaseVideoMemory subtracts the same width to find the start again, so m_BufferWidth must
    // not change while the buffer lives.
    m_ImageBuffer = allocation + m_BufferWidth;
    std::fill(m_ImageBuffer, m_ImageBuffer + size_t(m_BufferWidth) * size_t(m_BufferHeight), kVideoTextureBlack);
    CreateGfxTexture(false);
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    if (m_ImageBuffer == nullptr)
        return;
    FreeWithLabel(m_ImageBuffer - m_BufferWidth, GetMemoryLabel());
    m_ImageBuffer = nullptr;
}

TextureColorSpace BaseVideoTexture::UploadColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? TextureColorSpace(m_ColorSpace) : kTexColorSpaceLinear;
}

void BaseVideoTexture::CreateFromImage(const uint32_t* pixels)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // The old texture goes first, so the same ID can take one of another size.
    device.DeleteTexture(m_TextureID);
    device.UploadTexture2D(m_TextureID, kTexDim2D, reinterpret_cast<const UInt8*>(pixels),
                           SInt32(size_t(m_GPUWidth) * size_t(m_GPUHeight) * 4), m_GPUWidth, m_GPUHeight,
                           GetBufferTextureFormat(), 1, 3, kTexUsageNone, UploadColorSpace());
    RegisterTextureID(m_TextureID, this);
}

void BaseVideoTexture::CreateGfxTexture(bool uploadBuffer)
{
    if (m_ImageBuffer != nullptr) {
        // The buffer covers only part of the GPU texture here, so a full-size black image creates
        // it and the buffer can be sent into its corner later.
        if (m_GPUWidth != m_BufferWidth || m_GPUHeight != m_BufferHeight) {
            const size_t count = size_t(m_GPUWidth) * size_t(m_GPUHeight);
            // The limit is 499 pixels: 16 x 16 fits on the stack, 32 x 16 goes to the heap. If
            // that allocation fails, the creation is skipped.
            constexpr size_t kStackPixels = (1999 - 3) / 4;
            uint32_t onStack[kStackPixels];
            std::unique_ptr<uint32_t[]> onHeap;
            uint32_t* pixels = onStack;
            if (count > kStackPixels) {
                onHeap.reset(new (std::nothrow) uint32_t[count]);
                pixels = onHeap.get();
            }
            if (pixels != nullptr) {
                std::fill(pixels, pixels + count, kVideoTextureBlack);
                CreateFromImage(pixels);
            }
            if (uploadBuffer)
                UploadTextureData();
        } else {
            CreateFromImage(m_ImageBuffer);
        }
        m_UpdatedThisFrame = true;
    }
    if (IsGfxDevice())
        GetGfxDevice().SetTextureParams(m_TextureID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false,
                                        UploadColorSpace());
    SetUVScale(m_GPUWidth > 0 ? float(m_VideoWidth) / float(m_GPUWidth) : 1.0f,
               m_GPUHeight > 0 ? float(m_VideoHeight) / float(m_GPUHeight) : 1.0f);
    NotifyUVScaleChanged();
}

void BaseVideoTexture::UploadTextureData()
{
    if (m_ImageBuffer != nullptr) {
        // The row is copied before the column, and the column loop covers the spare row too, so
        // the corner gets the picture's last pixel.
        if (m_VideoHeight < m_BufferHeight && m_BufferHeight > 1)
            std::memcpy(m_ImageBuffer + size_t(m_VideoHeight) * size_t(m_BufferWidth),
                        m_ImageBuffer + size_t(m_VideoHeight - 1) * size_t(m_BufferWidth), size_t(m_BufferWidth) * 4);
        if (m_VideoWidth < m_BufferWidth && m_BufferWidth > 1 && m_BufferHeight > 0)
            for (int32_t row = 0; row < m_BufferHeight; ++row) {
                uint32_t* line = m_ImageBuffer + size_t(row) * size_t(m_BufferWidth);
                line[m_VideoWidth] = line[m_VideoWidth - 1];
            }
        if (IsGfxDevice())
            GetGfxDevice().UploadTextureSubData2D(m_TextureID, reinterpret_cast<const UInt8*>(m_ImageBuffer),
                                                  SInt32(size_t(m_BufferWidth) * size_t(m_BufferHeight) * 4), 0, 0, 0,
                                                  m_BufferWidth, m_BufferHeight, GetBufferTextureFormat(),
                                                  UploadColorSpace());
    }
    // A texture without a buffer of its own counts as updated even though nothing was sent here.
    m_UpdatedThisFrame = m_ImageBuffer != nullptr || !m_OwnsImageBuffer;
}

const std::vector<BaseVideoTexture*>& BaseVideoTexture::GetVideoTextures() { return VideoTextureList(); }

const BaseVideoTexture::YUVTables& BaseVideoTexture::GetYUVTables() { return VideoTextureYUV(); }

// The passes walk the live list by index, so a texture that leaves it during a pass is never visited again.
void BaseVideoTexture::StopVideoTextures()
{
    const std::vector<BaseVideoTexture*>& textures = VideoTextureList();
    for (size_t i = 0; i < textures.size(); ++i) {
        BaseVideoTexture* texture = textures[i];
        texture->Stop();
        // Both calls are empty in this class and act only where a subclass overrides them.
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
}

void BaseVideoTexture::UpdateVideoTextures()
{
    const std::vector<BaseVideoTexture*>& textures = VideoTextureList();
    for (size_t i = 0; i < textures.size(); ++i) {
        BaseVideoTexture* texture = textures[i];
        // Cleared for idle textures as well, so a set flag never outlasts the next pass.
        texture->m_UpdatedThisFrame = false;
        if (texture->IsPlaying())
            texture->UpdateVideoTexture();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    const std::vector<BaseVideoTexture*>& textures = VideoTextureList();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Pause();
}

template <class TransferFunction>
void BaseVideoTexture::Transfer(TransferFunction& transfer)
{
    // Adds nothing to the base's data: sizes, pixels and the playing state are not serialized.
    Super::Transfer(transfer);
}

VEXIL_INSTANTIATE_TRANSFERS(BaseVideoTexture)
VEXIL_IMPLEMENT_OBJECT_CLASS(BaseVideoTexture, 237, true)
