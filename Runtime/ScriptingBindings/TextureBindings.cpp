// Textures behind their script wrappers: sizes and sampler settings of any texture, and the pixel API of
// Texture2D. Pixel access refuses a texture that is not readable with VexilException naming it.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Textures/PixelAccess.h"

#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/Texture3D.h"
#include "Runtime/TextureObjects/TextureImageLoading.h"

#include "Platform/Transil/Array.h"

#include <algorithm>
#include <vector>

namespace VexilEngine::Bindings {

// The pixel calls below reinterpret a script array's data as the engine's colour type in place, so
// one element must span exactly one engine colour. If either struct changes size the build stops
// here, before each pixel after the first could land at a shifted address. Only sizes are
// compared: the channel order has to be kept equal by hand.
static_assert(sizeof(Color) == sizeof(ColorRGBAf) && sizeof(Color32) == sizeof(ColorRGBA32),
              "pixel arrays cross as the engine's colours");

namespace {

using Transil::ArrayBase;

::Texture& NativeTexture(VexilEngine::Texture* self) { return GetNative<::Texture>(self); }

// The texture whose pixels scripts touch; raises for one that is not readable.
::Texture2D& ReadableTexture(VexilEngine::Texture2D* self)
{
    ::Texture2D& texture = GetNative<::Texture2D>(self);
    // The test comes before the reference is handed out, so a caller may touch pixels without
    // asking again. The raise has to leave the function, because the next statement returns the
    // texture without a second look.
    if (!texture.IsReadable())
        RaiseVexilException(
            "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
            "can make the texture readable in the Texture Import Settings.",
            texture.GetName());
    return texture;
}

// Halves the side once per level, rounding down, and never goes below 1: a side of 100 at level 3
// is 12, and a side of 5 at level 3 shifts to 0 and becomes 1. The mask keeps the shift count
// within 0 to 31, since a negative or larger count is undefined in C++. It does not reject a bad
// level: 32 acts like 0, and -1 like 31.
int32_t LevelSide(int32_t side, int32_t level) { return std::max(1, side >> (level & 31)); }

}  // namespace

int32_t Texture_Internal_GetWidth(VexilEngine::Texture* self) { return NativeTexture(self).GetDataWidth(); }
int32_t Texture_Internal_GetHeight(VexilEngine::Texture* self) { return NativeTexture(self).GetDataHeight(); }
// The sampler getters read the settings struct, while the setters go through the texture's own
// methods instead of writing that struct. Values cross as plain numbers and are not range checked
// in this layer.
int32_t Texture_get_filterMode(VexilEngine::Texture* self) { return NativeTexture(self).GetSettings().m_FilterMode; }
void Texture_set_filterMode(VexilEngine::Texture* self, int32_t value) { NativeTexture(self).SetFilterMode(value); }
int32_t Texture_get_anisoLevel(VexilEngine::Texture* self) { return NativeTexture(self).GetSettings().m_Aniso; }
void Texture_set_anisoLevel(VexilEngine::Texture* self, int32_t value) { NativeTexture(self).SetAnisoLevel(value); }
int32_t Texture_get_wrapMode(VexilEngine::Texture* self) { return NativeTexture(self).GetSettings().m_WrapMode; }
void Texture_set_wrapMode(VexilEngine::Texture* self, int32_t value) { NativeTexture(self).SetWrapMode(value); }
float Texture_get_mipMapBias(VexilEngine::Texture* self) { return NativeTexture(self).GetSettings().m_MipBias; }
void Texture_set_mipMapBias(VexilEngine::Texture* self, float value) { NativeTexture(self).SetMipMapBias(value); }

Vector2 Texture_get_texelSize(VexilEngine::Texture* self)
{
    // Two floats are read through the returned pointer, the first as x and the second as y.
    const float* texel = NativeTexture(self).GetTexelSize();
    return Vector2{texel[0], texel[1]};
}

// The texture is bound to the wrapper only once its store exists: a refused one is deleted unseen.
void Texture2D_Internal_Create(VexilEngine::Texture2D* self, int32_t width, int32_t height, int32_t format,
                               int32_t mipmap, int32_t linear, intptr_t nativeTex)
{
    // The order matters: make, reset, give it a store, and only then set the colour space, connect
    // the wrapper and awaken. A failure in InitTexture therefore has just the bare object to undo.
    auto* texture = static_cast<::Texture2D*>(
        CreateObjectFromClassID(::Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    const uint32_t flags = mipmap != 0 ? uint32_t(::Texture2D::kMipmapFlag) : 0u;
    if (!texture->InitTexture(width, height, TextureFormat(format), flags, 1, nativeTex)) {
        // The delete must come before the raise, which leaves the function while this local
        // pointer is the only thing here that still knows the object.
        DeleteObject(texture);
        RaiseVexilException("Failed to create texture because of invalid parameters.");
    }
    // Set ahead of AwakeFromLoad, so the colour space is already in place when the texture
    // awakens. Any nonzero value of linear selects linear.
    texture->SetColorSpaceNoApply(linear != 0 ? kTexColorSpaceLinear : kTexColorSpaceSRGB);
    // A null wrapper is tolerated: the texture is still made and awakened, only without a script
    // object tied to it.
    if (self != nullptr)
        ConnectScriptingWrapper(*texture, self);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
}

VexilEngine::Texture2D* Texture2D_get_whiteTexture() { return WrapperOf<VexilEngine::Texture2D>(GetWhiteTexture()); }

void Texture2D_INTERNAL_CALL_SetPixel(VexilEngine::Texture2D* self, int32_t x, int32_t y, Color* color)
{
    // The colour arrives by address and is rebuilt channel by channel as the engine's type. Only
    // level 0 is written, and the coordinates go on as given.
    ReadableTexture(self).SetPixel(0, x, y, ColorRGBAf(color->r, color->g, color->b, color->a));
}

Color Texture2D_GetPixelBilinear(VexilEngine::Texture2D* self, float u, float v)
{
    // Samples level 0, with u and v passed on unchanged.
    const ColorRGBAf color = ReadableTexture(self).GetPixelBilinear(0, u, v);
    return Color{color.r, color.g, color.b, color.a};
}

void Texture2D_SetPixels(VexilEngine::Texture2D* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                         ArrayBase* colors, int32_t miplevel)
{
    ::Texture2D& texture = ReadableTexture(self);
    // Asked after ReadableTexture, so an unreadable texture given a null array reports that it is
    // unreadable. It must still precede the Length and Data calls, which go through the pointer.
    if (colors == nullptr)
        RaiseNullExceptionObject(nullptr);
    auto* values = static_cast<Transil::Array<Color>*>(colors);
    // The array's length travels with the rectangle because nothing here compares the two. The
    // data is passed in place, without a copy, which is what the size check at the top of the file
    // allows.
    texture.SetPixels(x, y, blockWidth, blockHeight, values->Length(),
                      reinterpret_cast<const ColorRGBAf*>(values->Data()), miplevel);
}

// The whole level, each byte colour as the float colour it stands for.
void Texture2D_SetPixels32(VexilEngine::Texture2D* self, ArrayBase* colors, int32_t miplevel)
{
    ::Texture2D& texture = ReadableTexture(self);
    if (colors == nullptr)
        RaiseNullExceptionObject(nullptr);
    auto* values = static_cast<Transil::Array<Color32>*>(colors);
    // Byte colours cannot be reinterpreted as float ones, so they go through a temporary buffer
    // that is freed on return or when an exception unwinds.
    std::vector<ColorRGBAf> converted(size_t(values->Length()));
    for (int32_t i = 0; i < values->Length(); ++i) {
        const Color32& c = values->Data()[i];
        // Dividing by 255 maps 0 to 0, 51 to 0.2 and 255 to exactly 1.
        converted[size_t(i)] = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
    // The rectangle is the full level, worked out from the size of level 0: a 64 by 16 texture
    // gives 8 by 2 at level 3, hence 16 colours, and 2 by 1 at level 5, where the height would
    // otherwise shift to 0.
    texture.SetPixels(0, 0, LevelSide(texture.GetDataWidth(), miplevel), LevelSide(texture.GetDataHeight(), miplevel),
                      values->Length(), converted.data(), miplevel);
}

// A block with a zero side returns an empty array before the rectangle check is even called.
// Callers get an array in either refusal, not null, unlike GetPixels32 with a bad level.
ArrayBase* Texture2D_GetPixels(VexilEngine::Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                               int32_t blockHeight, int32_t miplevel)
{
    ::Texture2D& texture = ReadableTexture(self);
    // The rectangle is checked against the level before anything is sized by it: a refused one (logged) gives
    // an empty array, so a huge or negative request never reaches the allocator.
    if (blockWidth == 0 || blockHeight == 0 ||
        !CheckReadRect(LevelSide(texture.GetDataWidth(), miplevel), LevelSide(texture.GetDataHeight(), miplevel), x, y,
                       blockWidth, blockHeight))
        return Transil::Array<Color>::New(0);
    // Both sides are nonzero and the rectangle has passed by now, so the product is a real pixel
    // count within the level: a 4 by 4 block makes 16 elements. GetPixels then writes straight
    // into the script array.
    auto* result = Transil::Array<Color>::New(blockWidth * blockHeight);
    texture.GetPixels(x, y, blockWidth, blockHeight, miplevel, reinterpret_cast<ColorRGBAf*>(result->Data()));
    return result;
}

ArrayBase* Texture2D_GetPixels32(VexilEngine::Texture2D* self, int32_t miplevel)
{
    ::Texture2D& texture = ReadableTexture(self);
    const int32_t mips = texture.DataMipCount();
    // With 7 levels, 0 to 6 pass; anything else is logged and gives null. The check has to stand
    // before the shifts below, which use the level unmasked.
    VEXIL_FAIL_IF_V(miplevel < 0 || miplevel >= mips, nullptr,
                    FormatString("GetPixels32 failed: invalid miplevel, must be between 0 and %d", mips).c_str());
    // The format's size multiple is the floor for both sides, so a small level still counts as one
    // whole block. With a multiple of 4, a 16 by 16 texture at level 3 would be 2 by 2 but is read
    // as 4 by 4, and the array has 16 elements.
    const int32_t multiple = TextureFormatMinimumSizeMultiple(texture.GetTextureFormat());
    const int32_t width = std::max(texture.GetDataWidth() >> miplevel, multiple);
    const int32_t height = std::max(texture.GetDataHeight() >> miplevel, multiple);
    auto* result = Transil::Array<Color32>::New(width * height);
    // The array's length is passed as well, so the callee knows how much room it has.
    texture.GetPixels32(miplevel, reinterpret_cast<ColorRGBA32*>(result->Data()), result->Length());
    return result;
}

void Texture2D_Apply(VexilEngine::Texture2D* self, int32_t updateMipmaps, int32_t makeNoLongerReadable)
{
    // Even applying needs a readable texture: on any other the call raises before Apply is
    // reached.
    ReadableTexture(self).Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

ArrayBase* Texture2D_EncodeToPNG(VexilEngine::Texture2D* self)
{
    // Tested first so that a null or destroyed wrapper gives null quietly. A live texture that is
    // not readable still raises below.
    if (GetNativeOrNull(self) == nullptr)
        return nullptr;
    dynamic_array<uint8_t> bytes;
    if (!ReadableTexture(self).EncodeTo(bytes, ::Texture2D::kEncodePNG, 0))
        return nullptr;
    // The encoded bytes live in a local buffer that goes away on return, so they are copied into
    // an array the script can keep.
    auto* result = Transil::Array<uint8_t>::New(int32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), result->Data());
    return result;
}

// The texture's current format asks for compression when it is one of the DXT family (10, 11, 12).
int32_t Texture2D_LoadImage(VexilEngine::Texture2D* self, ArrayBase* data)
{
    ::Texture2D& texture = ReadableTexture(self);
    if (data == nullptr)
        RaiseNullExceptionObject(nullptr);
    // Read before the load, so the choice rests on the format the texture has now and not on
    // anything the image brings.
    const TextureFormat format = texture.GetTextureFormat();
    const bool compress = format == 10 || format == 11 || format == 12;
    auto* bytes = static_cast<Transil::Array<uint8_t>*>(data);
    return LoadImageIntoTexture(texture, bytes->Data(), size_t(bytes->Length()), compress, false);
}

// ---- Texture3D ----

void Texture3D_Internal_Create(VexilEngine::Texture3D* self, int32_t width, int32_t height, int32_t depth,
                               int32_t format, int32_t mipmap)
{
    // Follows the same order as the 2D create, with the delete again ahead of the raise. There is
    // no colour space to set and no native texture to adopt.
    auto* texture = static_cast<::Texture3D*>(
        CreateObjectFromClassID(::Texture3D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    if (!texture->InitTexture(width, height, depth, TextureFormat(format), mipmap != 0)) {
        DeleteObject(texture);
        RaiseVexilException("Failed to create texture because of invalid parameters.");
    }
    if (self != nullptr)
        ConnectScriptingWrapper(*texture, self);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void Texture3D_SetPixels(VexilEngine::Texture3D* self, ArrayBase* colors, int32_t miplevel)
{
    ::Texture3D& texture = GetNative<::Texture3D>(self);
    if (colors == nullptr)
        RaiseNullExceptionObject(nullptr);
    auto* values = static_cast<Transil::Array<Color>*>(colors);
    // No rectangle is passed: just the colours, their number and the level.
    texture.SetPixels(values->Length(), reinterpret_cast<const ColorRGBAf*>(values->Data()), miplevel);
}

void Texture3D_Apply(VexilEngine::Texture3D* self, int32_t updateMipmaps)
{
    GetNative<::Texture3D>(self).Apply(updateMipmaps != 0);
}

// ---- RenderTexture ----

namespace {

::RenderTexture& NativeRenderTexture(VexilEngine::RenderTexture* self) { return GetNative<::RenderTexture>(self); }

// The buffer of a live render texture (its surfaces made first); the screen's for a null or destroyed one.
void WriteBuffer(VexilEngine::RenderTexture* self, RenderBuffer* out, bool depth)
{
    // Both paths fill the output, so the caller never reads it unset. Null has to be handled here
    // because the buffer getters below are called through the pointer.
    auto* texture = static_cast<::RenderTexture*>(GetNativeOrNull(self));
    if (texture == nullptr) {
        *out = RenderBuffer{0, nullptr};
        return;
    }
    const ::RenderTexture::Buffer buffer = depth ? texture->GetDepthBuffer() : texture->GetColorBuffer();
    *out = RenderBuffer{buffer.instanceID, buffer.surface};
}

}  // namespace

// The render texture is marked as made by a script before its reset.
void RenderTexture_Internal_CreateRenderTexture(VexilEngine::RenderTexture* self)
{
    // No store is made and no size is given, so there is no failure path as in the other creates.
    // Size and formats arrive later through the setters below.
    auto* texture = static_cast<::RenderTexture*>(
        CreateObjectFromClassID(::RenderTexture::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    texture->SetCreatedFromScript(true);
    texture->Reset();
    if (self != nullptr)
        ConnectScriptingWrapper(*texture, self);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
}

VexilEngine::RenderTexture* RenderTexture_GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                                       int32_t format, int32_t readWrite, int32_t antiAliasing)
{
    ::RenderTexture* texture = GetTemporaryRenderTexturePool().Get(
        width, height, DepthBufferFormatFromBits(depthBuffer), RenderTextureFormat(format), 2, readWrite, antiAliasing);
    // The script receives the wrapper of a pooled texture, which goes back through
    // ReleaseTemporary.
    return WrapperOf<VexilEngine::RenderTexture>(texture);
}

void RenderTexture_ReleaseTemporary(VexilEngine::RenderTexture* temp)
{
    // A null or destroyed wrapper reaches the pool as a null pointer; it is not filtered here.
    GetTemporaryRenderTexturePool().Release(static_cast<::RenderTexture*>(GetNativeOrNull(temp)));
}

int32_t RenderTexture_Internal_GetWidth(VexilEngine::RenderTexture* self)
{
    // The property calls need a live object and go through NativeRenderTexture. The buffer getters
    // and set_active accept null, so they resolve the wrapper themselves.
    return NativeRenderTexture(self).GetWidth();
}
void RenderTexture_Internal_SetWidth(VexilEngine::RenderTexture* self, int32_t width)
{
    NativeRenderTexture(self).SetWidth(width);
}
int32_t RenderTexture_Internal_GetHeight(VexilEngine::RenderTexture* self)
{
    return NativeRenderTexture(self).GetHeight();
}
void RenderTexture_Internal_SetHeight(VexilEngine::RenderTexture* self, int32_t height)
{
    NativeRenderTexture(self).SetHeight(height);
}
void RenderTexture_Internal_SetSRGBReadWrite(VexilEngine::RenderTexture* self, int32_t sRGB)
{
    NativeRenderTexture(self).SetSRGBReadWrite(sRGB != 0);
}
void RenderTexture_set_depth(VexilEngine::RenderTexture* self, int32_t value)
{
    // The depth is given in bits and translated by the same function GetTemporary uses, so both
    // take the same values.
    NativeRenderTexture(self).SetDepthFormat(DepthBufferFormatFromBits(value));
}
int32_t RenderTexture_get_format(VexilEngine::RenderTexture* self)
{
    return NativeRenderTexture(self).GetColorFormat();
}
void RenderTexture_set_format(VexilEngine::RenderTexture* self, int32_t value)
{
    NativeRenderTexture(self).SetColorFormat(RenderTextureFormat(value));
}
void RenderTexture_INTERNAL_CALL_DiscardContents(VexilEngine::RenderTexture* self)
{
    NativeRenderTexture(self).DiscardContents(true, true);
}
void RenderTexture_INTERNAL_CALL_MarkRestoreExpected(VexilEngine::RenderTexture* self)
{
    NativeRenderTexture(self).MarkRestoreExpected();
}
void RenderTexture_GetColorBuffer(VexilEngine::RenderTexture* self, RenderBuffer* out)
{
    WriteBuffer(self, out, false);
}
void RenderTexture_GetDepthBuffer(VexilEngine::RenderTexture* self, RenderBuffer* out) { WriteBuffer(self, out, true); }

void RenderTexture_set_active(VexilEngine::RenderTexture* value)
{
    // Null is a valid value here. The same pointer goes to both calls below, so the sRGB write
    // state is set for the very target that was made active.
    auto* texture = static_cast<::RenderTexture*>(GetNativeOrNull(value));
    ::RenderTexture::SetActive(texture, 0, -1, 0);
    ::RenderTexture::SetSRGBWrite(texture);
}

}  // namespace VexilEngine::Bindings
