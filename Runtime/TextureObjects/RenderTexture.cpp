/*
 * Builds and frees the device surfaces behind a render texture and switches the device between
 * such textures and the back buffer. The setters for size, formats and sampling refuse a texture
 * that is already created; Create then checks the fields against the device, decides which surface
 * gets which texture ID and makes the surfaces. SetActive, SetRenderTargets and
 * SetRenderTargetBuffers all lead to ApplyRenderTargets, which resolves the outgoing multisampled
 * texture before it switches. Textures join a shared list when they awake, and ReleaseAll walks
 * that list.
 */
#include "Runtime/TextureObjects/RenderTexture.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/Internal/ReadRect.h"
#include "Runtime/Textures/TextureBaseHooks.h"
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Bytes per pixel, in the order of the format enumeration. A format added to the enumeration
// without an entry here would silently count as zero bytes.
constexpr int32_t kFormatBytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4};
constexpr int32_t kDepthBytes[3] = {0, 2, 4};

// Surface flags the texture asks for beyond the device's creation flags.
enum : UInt32 {
    kSurfaceScriptFlag = 0x02,       // set on script and temporary textures after creation
    kSurfaceDepthOptionFlag = 0x20,  // the temporary pool's depth option
    kSurfaceResolveFlag = 0x200,     // the single-sample copy of a multisampled colour surface
};

ListNode<RenderTexture>& List()
{
    static ListNode<RenderTexture> head;
    // The null link marks a head that was never set up. Setting it up again later would cut off
    // the textures already listed.
    if (head.next == nullptr)
        head.InitAsListHead();
    return head;
}

GfxDevice* Device() { return IsGfxDevice() ? &GetGfxDevice() : nullptr; }

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, while 96 & 95 is
// 64. Zero would pass that test too, hence the check for a positive value.
bool IsPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

// OpenGL ES targets have their origin at the bottom left, as its textures do.
bool TargetsHaveTopLeftOrigin() { return false; }

bool PlayerIsLinear() { return GetActiveColorSpace() == kLinearColorSpace; }

// Replaces the two default placeholders by the format the device prefers, or by a fixed one when
// there is no device. Other formats pass through unchanged.
RenderTextureFormat ResolveFormat(RenderTextureFormat format)
{
    GfxDevice* device = Device();
    if (format == kRTFormatDefault)
        return device ? device->GetDefaultRTFormat() : kRTFormatARGB32;
    if (format == kRTFormatDefaultHDR)
        return device ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    return format;
}

RenderTextureFormat DefaultHDRFormat() { return Device() ? Device()->GetDefaultHDRRTFormat() : kRTFormatARGBHalf; }

bool MipMappedTargetsAllowed(int32_t dimension)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderTextureMipMaps)
        return false;
    if (dimension == kTexDimCUBE && !caps.hasMipMappedCubeRenderTextures)
        return false;
    if (dimension == kTexDim3D && !caps.hasMipMapped3DRenderTextures)
        return false;
    return true;
}

// The formats the device may be unable to filter.
bool IsFilterLimited(RenderTextureFormat format, const GraphicsCaps& caps)
{
    if (format == kRTFormatDepth || format == kRTFormatShadowMap)
        return !caps.hasDepthRenderTextureFiltering;
    if (format == kRTFormatARGBHalf || format == kRTFormatRGHalf || format == kRTFormatRHalf)
        return !caps.hasHalfRenderTextureFiltering;
    return false;
}

RenderSurfaceBase* BackBufferColor() { return Device() ? Device()->GetBackBufferColorSurface() : nullptr; }
RenderSurfaceBase* BackBufferDepth() { return Device() ? Device()->GetBackBufferDepthSurface() : nullptr; }

// The count follows from the size alone and does not tell whether the surface was made with mips.
// A null surface or a back buffer has one level, so callers clamp the mip level to 0 for it.
int32_t MipCountOfSurface(const RenderSurfaceBase* surface)
{
    if (surface == nullptr || surface->backBuffer)
        return 1;
    return CalculateMipMapCount(surface->width, surface->height, 1);
}

// Takes the one-shot load and store requests of a surface into the set-up's slots and clears them.
void TakeActions(RenderSurfaceBase* surface, bool dontCareLoad, UInt8& load, UInt8& store)
{
    if (surface == nullptr) {
        load = dontCareLoad ? 2 : 0;
        store = 0;
        return;
    }
    // The requests are cleared even when dontCareLoad overrides the load: a surface with
    // loadAction 1 then yields 2, and its 1 does not linger for a later bind.
    load = dontCareLoad ? 2 : surface->loadAction;
    store = surface->storeAction;
    surface->loadAction = 0;
    surface->storeAction = 0;
}

}  // namespace

int32_t RenderTextureFormatBytes(RenderTextureFormat format)
{
    // A value outside the table, such as an unknown format, counts as zero bytes instead of
    // reading past the end.
    return format >= 0 && format < kRTFormatCount ? kFormatBytes[format] : 0;
}

bool IsDepthRTFormat(RenderTextureFormat format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }

void SetGlobalRenderTexture(RenderTexture* texture, const char* propertyName)
{
    Tessary::GlobalProperties* global = Tessary::GetGlobalProperties();
    if (global == nullptr || propertyName == nullptr)
        return;
    global->sheet.SetTextureWithPlacement(FastPropertyName::FromString(propertyName), texture, 1.0f, 1.0f, 0.0f, 0.0f);
}

DepthBufferFormat DepthBufferFormatFromBits(int32_t bits)
{
    // Rounds up to the next format and stops at 24 bits: 1 to 16 give the 16-bit format, 17 and
    // above the 24-bit one, so 32 gives 24.
    return bits <= 0 ? kDepthFormatNone : (bits <= 16 ? kDepthFormat16 : kDepthFormat24);
}

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode), m_ListNode(this)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // The second ID is held for the object's whole life, although Create uses it only when the
    // depth buffer is to be sampled beside the colour. It survives Release and is given back in
    // the destructor.
    m_SecondaryTextureID = GetTextureBaseHooks().allocateTextureID();
}

RenderTexture::~RenderTexture()
{
    GetTextureBaseHooks().freeTextureID(m_SecondaryTextureID);
    m_SecondaryTextureID = 0;
}

// Surfaces go first, while the object is still complete, because Release may have to switch the
// active target. Leaving the list keeps ReleaseAll from visiting a dead object. The second ID is
// unregistered here but freed only in the destructor.
void RenderTexture::MainThreadCleanup()
{
    Release();
    m_ListNode.RemoveFromList();
    UnregisterTextureID(m_SecondaryTextureID);
    Super::MainThreadCleanup();
}

bool RenderTexture::IsEnabled() { return GetGraphicsCaps().hasRenderToTexture; }

namespace {
int s_RenderTextureForcedEnableCount = 0;
}

void RenderTexture::AdjustForcedEnableCount(bool raise)
{
    s_RenderTextureForcedEnableCount += raise ? 1 : -1;
    // Raises and lowers must pair. The check runs after the change, so the count is already
    // negative when it fires.
    VEXIL_ASSERT(s_RenderTextureForcedEnableCount >= 0);
}

int RenderTexture::GetForcedEnableCount() { return s_RenderTextureForcedEnableCount; }

// Counts by walking the ring until it meets the head again. Textures are listed by AwakeFromLoad,
// created or not, so this is not the number of live surfaces.
size_t RenderTexture::ListedCount()
{
    size_t count = 0;
    ListNode<RenderTexture>& head = List();
    for (ListNode<RenderTexture>* node = head.next; node != &head; node = node->next)
        ++count;
    return count;
}

// True when the depth surface itself is the texture's content. The colour surface then carries
// nothing: it counts no bytes and Create marks it as never used. On a device without the matching
// capability the same formats go through an ordinary colour surface.
bool RenderTexture::IsNativeDepthColorFormat() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return (m_ColorFormat == kRTFormatDepth && caps.hasDepthTexture) ||
           (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap);
}

size_t RenderTexture::GetRuntimeMemorySize() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Widened before multiplying, since 16384 x 16384 pixels of 16 bytes are 4 GiB and would
    // overflow 32 bits.
    const int64_t pixels = int64_t(m_Width) * m_Height;
    int64_t colorBytes = IsNativeDepthColorFormat() ? 0 : pixels * RenderTextureFormatBytes(m_ColorFormat);
    if (m_Dimension == kTexDimCUBE)
        colorBytes *= 6;
    else if (m_Dimension == kTexDim3D)
        colorBytes *= m_VolumeDepth;
    // Each level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... approaches
    // 1/3. A single-sampled 256 x 256 target with four-byte colour takes 262144 + 87381 bytes; a
    // four-byte depth adds 262144, giving 611669.
    if (caps.hasRenderTextureMipMaps && m_MipMap)
        colorBytes += colorBytes / 3;
    const int32_t depthFormat = std::clamp(m_DepthFormat, 0, 2);
    const int64_t bytes = int64_t(m_AntiAliasing) * (colorBytes + pixels * kDepthBytes[depthFormat]);
    // The size setters store what they are given, so a negative product is held at zero before it
    // becomes unsigned.
    return size_t(std::max<int64_t>(bytes, 0));
}

int32_t RenderTexture::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1; }

void RenderTexture::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Stored formats index the device's tables: one out of range takes the default.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount)
        m_ColorFormat = kRTFormatARGB32;
    if (m_DepthFormat < kDepthFormatNone || m_DepthFormat > kDepthFormat24)
        m_DepthFormat = kDepthFormat24;
    // Stored sizes are raised to at least one, which Create demands and which keeps the texel size
    // finite.
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    const bool depthFormat = IsDepthRTFormat(m_ColorFormat);
    if (depthFormat)
        m_MipMap = false;
    // Create refuses a cube whose sides differ, so the width decides. A width that is not a power
    // of two is left alone here and refused there.
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (depthFormat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsFilterLimited(m_ColorFormat, GetGraphicsCaps()))
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    // A texture that has not been awoken is not in the list, so ReleaseAll does not reach it. The
    // texel size comes last because it needs the corrected width and height.
    m_ListNode.InsertAfter(List());
    UpdateTexelSize();
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    NotifyUVScaleChanged();
    // The setters accept zero, for which no texel size exists; the previous one then stays.
    // Otherwise the new texel size is positive, so a sign set by SetVerticalFlipSign is lost and
    // has to be set again.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(float(m_Width), float(m_Height));
}

void RenderTexture::SetVerticalFlipSign(bool flipped)
{
    if (TargetsHaveTopLeftOrigin())
        return;
    // Starting from the absolute value makes repeated calls harmless: 1/256 flipped twice is still
    // -1/256.
    const float y = std::abs(m_TexelSize[1]);
    m_TexelSize[1] = flipped ? -y : y;
}

void RenderTexture::ApplySettings()
{
    // Anisotropic filtering is switched off as soon as depth is sampled, under either ID. Create
    // must therefore decide m_DepthSampledThroughSecondaryID before it calls this.
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthSampledThroughSecondaryID)
        m_TextureSettings.m_Aniso = 0;
    ApplySettingsToTexture(m_TextureID, HasMipMap());
    // The depth buffer has its own texture ID and needs the same settings, but it has no mip
    // chain, whatever the colour has.
    if (m_DepthSampledThroughSecondaryID)
        ApplySettingsToTexture(m_SecondaryTextureID, false);
    NotifyMipBiasChanged();
}

// ---- Setters ----

void RenderTexture::SetWidth(int32_t width)
{
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(), "Can't resize already created RenderTexture");
    // The value is not checked for range here; Create refuses a size below one.
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int32_t height)
{
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(), "Can't resize already created RenderTexture");
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDimension(TextureDimension dimension)
{
    // The equality test comes before the created test, so repeating the current value on a live
    // texture is not an error.
    if (m_Dimension == dimension)
        return;
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(),
                         "Setting dimension of already created render texture is not supported!");
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    if (m_AntiAliasing == samples)
        return;
    VEXIL_FAIL_IF_OBJECT(samples < 1 || samples > 8 || !IsPowerOfTwo(samples), GetInstanceID(),
                         "Invalid antiAliasing value (must be 1, 2, 4 or 8)");
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(),
                         "Setting anti-aliasing of already created render texture is not supported!");
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    // The comparison uses what the device allows, so asking for mips it cannot make is the same as
    // asking for none and logs nothing. The answer depends on the dimension, so set the dimension
    // first.
    const bool effective = mipMap && MipMappedTargetsAllowed(m_Dimension);
    if (m_MipMap == effective)
        return;
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(),
                         "Setting mipmap mode of already render texture is not supported!");
    m_MipMap = effective;
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (m_GenerateMips == generate)
        return;
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(),
                         "Can't change mipmap generation of already created RenderTexture");
    // Reached only when generation is on and the caller wants it off. Turning the request back to
    // true leaves the member as it was, after a warning. The test sees the mip and depth settings
    // of this moment, so those belong before this call.
    if (m_MipMap && m_DepthFormat != kDepthFormatNone && !generate) {
        VEXIL_WARNING_OBJECT("Mipmapped RenderTextures with manual mip generation can't have depth buffer",
                             GetInstanceID());
        generate = true;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(), "Can't change sRGB mode of already created RenderTexture");
    // The request is kept only in a linear player and for a format other than the device's default
    // HDR one. It is judged against the current colour format, so choose the format first.
    m_SRGB = sRGB && PlayerIsLinear() && m_ColorFormat != DefaultHDRFormat();
}

void RenderTexture::SetDepthFormat(int32_t format)
{
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(), "Can't change depth format of already created RenderTexture");
    VEXIL_FAIL_IF_OBJECT(format < kDepthFormatNone || format > kDepthFormat24, GetInstanceID(),
                         "Invalid DepthBufferFormat!");
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(RenderTextureFormat format)
{
    VEXIL_FAIL_IF_OBJECT(IsCreated(), GetInstanceID(), "Can't change color format of already created RenderTexture");
    // The placeholder is replaced before the range check, so the stored value is a real format
    // that can index the tables.
    if (format == kRTFormatDefault)
        format = ResolveFormat(format);
    VEXIL_FAIL_IF_OBJECT(format < 0 || format >= kRTFormatCount, GetInstanceID(), "Invalid RenderTextureFormat!");
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

// ---- Creation ----

bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    // An existing texture counts as success, which lets SetActive and the buffer getters call this
    // without asking first.
    if (IsCreated())
        return true;
    GfxDevice* device = Device();
    if (device == nullptr)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const SInt32 id = GetInstanceID();
    VEXIL_FAIL_IF_OBJECT_V(m_Width < 1 || m_Height < 1, id, false,
                           "RenderTexture.Create failed: width & height must be larger than 0");
    const bool cube = m_Dimension == kTexDimCUBE;
    VEXIL_FAIL_IF_OBJECT_V(cube && (m_Width != m_Height || !IsPowerOfTwo(m_Width)), id, false,
                           "RenderTexture.Create failed: cube maps must be power of two and width must match height");
    const RenderTextureFormat colorFormat = ResolveFormat(m_ColorFormat);
    if (!device->IsRenderTargetSizeSupported(m_Width, m_Height, colorFormat, DepthBufferFormat(m_DepthFormat))) {
        // Only power-of-two sizes are shrunk to fit; any other size that the device rejects fails
        // at once.
        VEXIL_FAIL_IF_OBJECT_V(!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height), id, false,
                               "RenderTexture.Create failed: requested size is too large.");
        // The loop below does not go under 4 per side, so a device limit of 3 or less could never
        // be met.
        VEXIL_FAIL_IF_OBJECT_V(caps.maxRenderTextureSize <= 3, id, false,
                               "RenderTexture.Create failed: maxRenderTextureSize is too small");
        // Halves both sides until the device accepts them or both have reached 4. With a limit of
        // 2048, 8192 x 16 becomes 4096 x 8 and then 2048 x 4. The members themselves change, so
        // the texture afterwards reports the size it really got.
        do {
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        } while (
            !device->IsRenderTargetSizeSupported(m_Width, m_Height, colorFormat, DepthBufferFormat(m_DepthFormat)) &&
            (m_Width > 4 || m_Height > 4));
    }
    // AwakeFromLoad and SetColorFormat keep m_ColorFormat within the table, which this lookup
    // relies on.
    VEXIL_FAIL_IF_OBJECT_V(!caps.renderTextureFormatSupport[m_ColorFormat], id, false,
                           "RenderTexture.Create failed: format unsupported.");
    // Taken after the loop so that it describes the final size; the mip decision below uses it
    // again.
    const bool powerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    VEXIL_FAIL_IF_OBJECT_V(!powerOfTwo && caps.npotRenderTextures == 0, id, false,
                           "RenderTexture.Create failed: non-power-of-two sizes not supported.");
    VEXIL_FAIL_IF_OBJECT_V(cube && (!caps.hasRenderToCubeMap || IsDepthRTFormat(m_ColorFormat)), id, false,
                           "RenderTexture.Create failed: cubemap not supported.");
    VEXIL_FAIL_IF_OBJECT_V(m_Dimension == kTexDim3D && !caps.has3DTextures, id, false,
                           "RenderTexture.Create failed: volume texture not supported.");
    const bool nativeDepth = IsNativeDepthColorFormat();
    // Here the depth surface is the only one with content, so it cannot go without a format.
    if (nativeDepth && m_DepthFormat == kDepthFormatNone) {
        VEXIL_WARNING_OBJECT(
            "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
            "Changing to a 16 bit depth buffer.",
            id);
        m_DepthFormat = kDepthFormat16;
    }
    const bool plain2D = m_Dimension == kTexDim2D;
    // Cubes, volumes and devices without multisampling fall back to one sample without an error,
    // whatever m_AntiAliasing says.
    const SInt32 samples = plain2D && caps.hasMultiSample ? std::min(m_AntiAliasing, 8) : 1;

    // m_TextureID must name the surface that gets sampled. That is the depth surface for a native
    // depth format, the colour surface when it has one sample or the device resolves by itself,
    // and otherwise the resolve copy. With 4 samples and no automatic resolve, colorID stays 0 and
    // resolveID takes the texture's ID.
    TextureID colorID = 0, resolveID = 0, depthID = 0;
    m_DepthSampledThroughSecondaryID = false;
    if (nativeDepth) {
        depthID = samples == 1 ? m_TextureID : 0;
    } else {
        if (samples == 1 || caps.hasMultiSampleAutoResolve)
            colorID = m_TextureID;
        else
            resolveID = m_TextureID;
        // Beside an ordinary colour surface, depth can be sampled only for a single-sampled 2D
        // texture that has a depth format, on a device that offers this and does not forbid it.
        // The second ID keeps it apart from the colour.
        if (plain2D && samples == 1 && m_DepthFormat != kDepthFormatNone && caps.hasDepthBufferAsTexture &&
            !caps.forbidDepthBufferAsTexture) {
            depthID = m_SecondaryTextureID;
            m_DepthSampledThroughSecondaryID = true;
        }
    }

    UInt32 colorFlags = 0;
    // Mips are left out without an error when one of these conditions fails, for example for a
    // 4-sample target.
    if (m_MipMap && MipMappedTargetsAllowed(m_Dimension) && powerOfTwo && samples == 1)
        colorFlags |= kSurfaceCreateMipmap;
    if (m_GenerateMips)
        colorFlags |= kSurfaceCreateAutoGenMips;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    // The surface object is still made when it will hold nothing, because targets are bound as a
    // colour and depth pair and a null surface counts as failure below. The depth surface is
    // treated the same way.
    if (nativeDepth || (colorID == 0 && samples == 1))
        colorFlags |= kSurfaceCreateNeverUsed;
    const TextureDimension dimension = TextureDimension(m_Dimension);
    m_ColorSurface = device->CreateColorRenderSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, dimension,
                                                      colorFormat, colorFlags);
    if (samples > 1 && !caps.hasMultiSampleAutoResolve)
        m_ResolveSurface = device->CreateColorRenderSurface(resolveID, m_Width, m_Height, 1, m_VolumeDepth, dimension,
                                                            colorFormat, colorFlags | kSurfaceResolveFlag);

    UInt32 depthFlags = 0;
    if (m_DepthOption)
        depthFlags |= kSurfaceDepthOptionFlag;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kSurfaceCreateShadowmap;
    if (depthID == 0 && m_DepthFormat == kDepthFormatNone)
        depthFlags |= kSurfaceCreateNeverUsed;
    m_DepthSurface = device->CreateDepthRenderSurface(depthID, m_Width, m_Height, samples, dimension,
                                                      DepthBufferFormat(m_DepthFormat), depthFlags);
    // Creation is all or nothing. DestroySurfaces skips the null pointers and frees whichever
    // surfaces were made; the memory has not been added to the statistics yet.
    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr ||
        (samples > 1 && !caps.hasMultiSampleAutoResolve && m_ResolveSurface == nullptr)) {
        VEXIL_ERROR_OBJECT("RenderTexture.Create failed", id);
        DestroySurfaces();
        m_DepthSampledThroughSecondaryID = false;
        return false;
    }

    // The capped amount is remembered so that DestroySurfaces subtracts exactly what is added
    // here, even if the fields it was computed from have changed since.
    m_MemorySize = int32_t(std::min<size_t>(GetRuntimeMemorySize(), size_t(INT32_MAX)));
    device->GetFrameStats().renderTextureBytes += m_MemorySize;
    if (m_CreatedFromScript) {
        device->SetRenderSurfaceFlags(m_ColorSurface, kSurfaceScriptFlag, UInt32(-4));
        device->SetRenderSurfaceFlags(m_DepthSurface, kSurfaceScriptFlag, UInt32(-4));
    }
    device->SetRenderSurfaceName(m_ColorSurface, GetName());
    device->SetRenderSurfaceName(m_DepthSurface, GetName());
    SetColorSpaceNoApply(m_SRGB ? kTexColorSpaceSRGB : kTexColorSpaceLinear);
    ApplySettings();
    // The size may have been halved above, so the texel size is computed again.
    UpdateTexelSize();
    return true;
}

// Serves both a failed Create and Release, so any of the surfaces may be null. Without a device
// the pointers are simply dropped. The texture IDs are kept, which lets Create build the texture
// anew.
void RenderTexture::DestroySurfaces()
{
    GfxDevice* device = Device();
    if (device != nullptr) {
        if (m_ColorSurface != nullptr)
            device->DestroyRenderSurface(m_ColorSurface);
        if (m_ResolveSurface != nullptr)
            device->DestroyRenderSurface(m_ResolveSurface);
        if (m_DepthSurface != nullptr)
            device->DestroyRenderSurface(m_DepthSurface);
        device->GetFrameStats().renderTextureBytes -= m_MemorySize;
    }
    m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
    m_MemorySize = 0;
}

void RenderTexture::Release()
{
    if (GetActive() == this) {
        VEXIL_ERROR_OBJECT("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        // The device must leave these surfaces before they are destroyed. The switch also resolves
        // a multisampled texture, which needs both of its colour surfaces alive.
        SetActive(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::ReleaseAll()
{
    // Moving to the back buffer first keeps Release from reporting an active texture. Release does
    // not unlink its node, so the walk can go on, and the textures stay listed for a later Create.
    SetActive(nullptr);
    ListNode<RenderTexture>& head = List();
    for (ListNode<RenderTexture>* node = head.next; node != &head; node = node->next)
        node->owner->Release();
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    GfxDevice* device = Device();
    if (device == nullptr)
        return;
    if (!IsCreated())
        return;
    if (color) {
        device->DiscardContents(m_ColorSurface);
        // A multisampled texture holds its colour twice, and both copies are given up.
        if (m_ResolveSurface != nullptr)
            device->DiscardContents(m_ResolveSurface);
    }
    if (depth)
        device->DiscardContents(m_DepthSurface);
}

void RenderTexture::MarkRestoreExpected()
{
    GfxDevice* device = Device();
    if (device == nullptr)
        return;
    device->RenderSurfaceHint(m_ColorSurface);
    device->RenderSurfaceHint(m_DepthSurface);
    device->RenderSurfaceHint(m_ResolveSurface);
}

RenderTexture::Buffer RenderTexture::GetColorBuffer()
{
    Create();
    // The surface is null if creation failed. The instance ID travels with it so that
    // SetRenderTargetBuffers can look the texture up again instead of trusting a pointer that may
    // have outlived it.
    return {GetInstanceID(), m_ColorSurface};
}

RenderTexture::Buffer RenderTexture::GetDepthBuffer()
{
    Create();
    return {GetInstanceID(), m_DepthSurface};
}

void RenderTexture::CopyFromCurrentTarget(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Create();
    // With a separate resolve copy, that is the surface the texture ID names, so the grab goes
    // there directly.
    RenderSurfaceBase* destination = m_ResolveSurface != nullptr ? m_ResolveSurface : m_ColorSurface;
    GfxDevice* device = Device();
    if (destination == nullptr || device == nullptr)
        return;
    // For a 64-wide texture, x = -10 with width 100 becomes x = 0 with width 90, then 64. A
    // rectangle wholly left of or below the origin ends with a size of zero or less and copies
    // nothing.
    ClipReadRectToOrigin(x, y, width, height);
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    if (width <= 0 || height <= 0)
        return;
    device->GrabIntoRenderTexture(destination, m_DepthSurface, x, y, width, height);
    ++device->GetFrameStats().renderTextureGrabs;
}

// ---- The active target ----

RenderTexture* RenderTexture::GetActive()
{
    GfxDevice* device = Device();
    return device ? static_cast<RenderTexture*>(device->GetActiveRenderTexture()) : nullptr;
}

void RenderTexture::SetSRGBWrite(RenderTexture* texture)
{
    if (GfxDevice* device = Device())
        device->SetSRGBWrite(PlayerIsLinear() && (texture == nullptr || texture->m_SRGB));
}

bool RenderTexture::SetActive(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, uint32_t flags)
{
    if (IsEnabled() && texture != nullptr)
        texture->Create();
    // A texture that could not be created is replaced by the back buffer. The result is still true
    // then: it reports that there was a device, not that this texture became the target.
    RenderTexture* target = texture != nullptr && texture->IsCreated() ? texture : nullptr;
    RenderSurfaceBase* color = target ? target->m_ColorSurface : BackBufferColor();
    RenderSurfaceBase* depth = target ? target->m_DepthSurface : BackBufferDepth();
    const int32_t mip = target && target->m_MipMap ? mipLevel : 0;
    return SetRenderTargets(1, &color, depth, target, mip, cubeFace, flags);
}

bool RenderTexture::SetRenderTargets(int32_t count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                     RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, uint32_t flags)
{
    if (Device() == nullptr)
        return false;
    RenderTargetSetup setup;
    const bool enabled = IsEnabled();
    // A count of zero or less still binds one target. When render textures are disabled, the
    // colours and depth passed in are ignored and the back buffer is bound.
    count = enabled ? std::clamp(count, 1, int32_t(kMaxSupportedRenderTargets)) : 1;
    for (int32_t i = 0; i < count; ++i) {
        RenderSurfaceBase* color = enabled && colors != nullptr ? colors[i] : nullptr;
        if (color == nullptr)
            color = BackBufferColor();
        setup.color[i] = color;
        TakeActions(color, (flags & kDontCareColorLoad) != 0, setup.colorLoadAction[i], setup.colorStoreAction[i]);
    }
    setup.colorCount = count;
    setup.depth = enabled && depth != nullptr ? depth : BackBufferDepth();
    TakeActions(setup.depth, (flags & kDontCareDepthLoad) != 0, setup.depthLoadAction, setup.depthStoreAction);
    if (!enabled)
        texture = nullptr;
    // Limited by the size of the first colour surface: a 256 x 256 one has 9 levels, so a request
    // for 20 becomes 8. On the back buffer it becomes 0.
    setup.mipLevel = std::clamp(mipLevel, 0, std::max(MipCountOfSurface(setup.color[0]) - 1, 0));
    setup.cubeFace = cubeFace;
    // Moves three caller bits to the places the set-up uses: 2 becomes 8, 4 becomes 1 and 8
    // becomes 2. The rest are dropped, so the original flags are passed on as well for the
    // viewport test.
    setup.flags = SInt32(((flags << 2) & 8) | ((flags >> 2) & 3));
    ApplyRenderTargets(texture, setup, flags);
    return true;
}

void RenderTexture::ApplyRenderTargets(RenderTexture* texture, const RenderTargetSetup& setup, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    // Must be read before the switch below, which replaces the active texture.
    RenderTexture* previous = GetActive();
    // Rebinding the same first colour, say with another depth surface or mip level, does not
    // resolve. Bit 2 of the set-up, which comes from caller bit 8, forces it even then.
    if (device.GetActiveRenderColorSurface(0) != setup.color[0] || (setup.flags & 2) != 0) {
        if (previous != nullptr && previous->m_ResolveSurface != nullptr && previous->m_ColorSurface != nullptr)
            device.ResolveColorSurface(previous->m_ColorSurface, previous->m_ResolveSurface);
    }
    device.SetRenderTargets(setup);
    device.SetActiveRenderTexture(texture);
    const RenderSurfaceBase* first = setup.color[0];
    const bool backBuffer = first == nullptr || first->backBuffer || first == device.GetBackBufferColorSurface();
    if ((flags & kKeepViewport) == 0) {
        if (!backBuffer) {
            // A narrow side reaches zero before the last level: 256 x 64 at level 7 shifts to 2 x
            // 0, and the lower bound makes it 2 x 1.
            device.SetViewport(0, 0, std::max(first->width >> setup.mipLevel, 1),
                               std::max(first->height >> setup.mipLevel, 1));
        } else {
            // The rectangle goes to the hook already filled with the whole surface, so a hook that
            // leaves it alone gives a full viewport.
            int32_t rect[4] = {0, 0, first ? first->width : 0, first ? first->height : 0};
            GetRenderTextureCameraHooks().screenWindowRect(rect);
            device.SetViewport(rect[0], rect[1], rect[2], rect[3]);
        }
    }
    // As targets here have a bottom-left origin, drawing into a texture inverts the projection and
    // drawing to the back buffer does not. It is set on every switch, so no earlier state carries
    // over.
    device.SetInvertProjectionMatrix(!backBuffer && !TargetsHaveTopLeftOrigin());
}

void RenderTexture::SetRenderTargetBuffers(const Buffer& color, const Buffer& depth, int32_t mipLevel, int32_t cubeFace)
{
    GfxDevice* device = Device();
    if (device == nullptr)
        return;
    RenderTargetSetup setup;
    // Taken before the checks below, so the one-shot requests of both surfaces are used up even if
    // the call ends at the back buffer.
    TakeActions(color.surface, false, setup.colorLoadAction[0], setup.colorStoreAction[0]);
    TakeActions(depth.surface, false, setup.depthLoadAction, setup.depthStoreAction);
    RenderTexture* texture = nullptr;
    if (color.instanceID != 0) {
        Object* object = InstanceIDToObject(color.instanceID, 0);
        // The ID may by now name nothing or an object of another class. The class check is what
        // makes the cast valid; if it fails, the back buffer is bound.
        if (object != nullptr && object->GetClassID() == GetClassIDStatic())
            texture = static_cast<RenderTexture*>(object);
    }
    if (texture == nullptr || color.surface == nullptr || color.surface->backBuffer ||
        color.surface == device->GetBackBufferColorSurface()) {
        SetActive(nullptr);
        return;
    }
    const bool enabled = IsEnabled();
    setup.color[0] = enabled ? color.surface : BackBufferColor();
    setup.depth = enabled && depth.surface != nullptr ? depth.surface : BackBufferDepth();
    setup.colorCount = 1;
    setup.mipLevel = std::clamp(mipLevel, 0, std::max(MipCountOfSurface(setup.color[0]) - 1, 0));
    setup.cubeFace = cubeFace;
    // Flags of zero mean the viewport is always reset to the new target.
    ApplyRenderTargets(texture, setup, 0);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(RenderTexture, 84, false)
VEXIL_INSTANTIATE_TRANSFERS(RenderTexture)
