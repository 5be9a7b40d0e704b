#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Exception.h"

#include <algorithm>

namespace VexilEngine {

namespace {

template <class T>
Transil::Array<T>* AsArray(Transil::ArrayBase* array)
{
    return static_cast<Transil::Array<T>*>(array);
}

// A mip level's side: the level as a 32-bit shift (its low five bits), never below 1.
int32_t LevelSide(int32_t side, int32_t level) { return std::max(1, side >> (level & 31)); }

}  // namespace

// ---- Texture ----

TRANSIL_DEFINE_CLASS(Texture, "VexilEngine", "Texture", "VexilEngine", Object)
{
    TRANSIL_METHOD_AS(get_widthImpl, "get_width").Virtual();
    TRANSIL_METHOD_AS(set_widthImpl, "set_width").Virtual();
    TRANSIL_METHOD_AS(get_heightImpl, "get_height").Virtual();
    TRANSIL_METHOD_AS(set_heightImpl, "set_height").Virtual();
    TRANSIL_METHOD(Internal_GetWidth);
    TRANSIL_METHOD(Internal_GetHeight);
    TRANSIL_METHOD(get_filterMode);
    TRANSIL_METHOD(set_filterMode);
    TRANSIL_METHOD(get_anisoLevel);
    TRANSIL_METHOD(set_anisoLevel);
    TRANSIL_METHOD(get_wrapMode);
    TRANSIL_METHOD(set_wrapMode);
    TRANSIL_METHOD(get_mipMapBias);
    TRANSIL_METHOD(set_mipMapBias);
    TRANSIL_METHOD(get_texelSize);
}

void Texture::set_widthImpl(int32_t) { Transil::Raise<Transil::Exception>("not implemented"); }
void Texture::set_heightImpl(int32_t) { Transil::Raise<Transil::Exception>("not implemented"); }
int32_t Texture::Internal_GetWidth(Texture* mono) { return VEXIL_INTERNAL_CALL(Texture_Internal_GetWidth)(mono); }
int32_t Texture::Internal_GetHeight(Texture* mono) { return VEXIL_INTERNAL_CALL(Texture_Internal_GetHeight)(mono); }
int32_t Texture::get_filterMode() { return VEXIL_INTERNAL_CALL(Texture_get_filterMode)(this); }
void Texture::set_filterMode(int32_t value) { VEXIL_INTERNAL_CALL(Texture_set_filterMode)(this, value); }
int32_t Texture::get_anisoLevel() { return VEXIL_INTERNAL_CALL(Texture_get_anisoLevel)(this); }
void Texture::set_anisoLevel(int32_t value) { VEXIL_INTERNAL_CALL(Texture_set_anisoLevel)(this, value); }
int32_t Texture::get_wrapMode() { return VEXIL_INTERNAL_CALL(Texture_get_wrapMode)(this); }
void Texture::set_wrapMode(int32_t value) { VEXIL_INTERNAL_CALL(Texture_set_wrapMode)(this, value); }
float Texture::get_mipMapBias() { return VEXIL_INTERNAL_CALL(Texture_get_mipMapBias)(this); }
void Texture::set_mipMapBias(float value) { VEXIL_INTERNAL_CALL(Texture_set_mipMapBias)(this, value); }
Vector2 Texture::get_texelSize() { return VEXIL_INTERNAL_CALL(Texture_get_texelSize)(this); }

// ---- Texture2D ----

TRANSIL_DEFINE_CLASS(Texture2D, "VexilEngine", "Texture2D", "VexilEngine", Texture)
{
    b.Constructor<static_cast<void (Texture2D::*)(int32_t, int32_t)>(&Texture2D::Ctor)>();
    b.Constructor<static_cast<void (Texture2D::*)(int32_t, int32_t, int32_t, bool)>(&Texture2D::Ctor)>();
    b.Constructor<static_cast<void (Texture2D::*)(int32_t, int32_t, int32_t, bool, bool)>(&Texture2D::Ctor)>();
    TRANSIL_METHOD(Internal_Create);
    TRANSIL_METHOD(get_whiteTexture);
    TRANSIL_METHOD(SetPixel);
    TRANSIL_METHOD(GetPixelBilinear);
    TRANSIL_OVERLOAD(SetPixels, void(Texture2D::*)(Transil::Array<Color>*));
    TRANSIL_OVERLOAD(SetPixels, void(Texture2D::*)(Transil::Array<Color>*, int32_t));
    TRANSIL_OVERLOAD(SetPixels,
                     void(Texture2D::*)(int32_t, int32_t, int32_t, int32_t, Transil::Array<Color>*, int32_t));
    TRANSIL_OVERLOAD(SetPixels32, void(Texture2D::*)(Transil::Array<Color32>*));
    TRANSIL_OVERLOAD(SetPixels32, void(Texture2D::*)(Transil::Array<Color32>*, int32_t));
    TRANSIL_OVERLOAD(GetPixels, Transil::Array<Color> * (Texture2D::*)());
    TRANSIL_OVERLOAD(GetPixels, Transil::Array<Color> * (Texture2D::*)(int32_t));
    TRANSIL_OVERLOAD(GetPixels, Transil::Array<Color> * (Texture2D::*)(int32_t, int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetPixels, Transil::Array<Color> * (Texture2D::*)(int32_t, int32_t, int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetPixels32, Transil::Array<Color32> * (Texture2D::*)());
    TRANSIL_OVERLOAD(GetPixels32, Transil::Array<Color32> * (Texture2D::*)(int32_t));
    TRANSIL_OVERLOAD(Apply, void(Texture2D::*)());
    TRANSIL_OVERLOAD(Apply, void(Texture2D::*)(bool, bool));
    TRANSIL_METHOD(EncodeToPNG);
    TRANSIL_METHOD(LoadImage);
}

void Texture2D::Internal_Create(Texture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                                bool linear, intptr_t nativeTex)
{
    VEXIL_INTERNAL_CALL(Texture2D_Internal_Create)(mono, width, height, format, mipmap, linear, nativeTex);
}

Texture2D* Texture2D::get_whiteTexture() { return VEXIL_INTERNAL_CALL(Texture2D_get_whiteTexture)(); }

void Texture2D::SetPixel(int32_t x, int32_t y, Color color)
{
    VEXIL_INTERNAL_CALL(Texture2D_INTERNAL_CALL_SetPixel)(this, x, y, &color);
}

Color Texture2D::GetPixelBilinear(float u, float v)
{
    return VEXIL_INTERNAL_CALL(Texture2D_GetPixelBilinear)(this, u, v);
}

void Texture2D::SetPixels(Transil::Array<Color>* colors, int32_t miplevel)
{
    SetPixels(0, 0, LevelSide(get_width(), miplevel), LevelSide(get_height(), miplevel), colors, miplevel);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Transil::Array<Color>* colors,
                          int32_t miplevel)
{
    VEXIL_INTERNAL_CALL(Texture2D_SetPixels)(this, x, y, blockWidth, blockHeight, colors, miplevel);
}

void Texture2D::SetPixels32(Transil::Array<Color32>* colors, int32_t miplevel)
{
    VEXIL_INTERNAL_CALL(Texture2D_SetPixels32)(this, colors, miplevel);
}

Transil::Array<Color>* Texture2D::GetPixels(int32_t miplevel)
{
    return GetPixels(0, 0, LevelSide(get_width(), miplevel), LevelSide(get_height(), miplevel), miplevel);
}

Transil::Array<Color>* Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                                            int32_t miplevel)
{
    return AsArray<Color>(VEXIL_INTERNAL_CALL(Texture2D_GetPixels)(this, x, y, blockWidth, blockHeight, miplevel));
}

Transil::Array<Color32>* Texture2D::GetPixels32(int32_t miplevel)
{
    return AsArray<Color32>(VEXIL_INTERNAL_CALL(Texture2D_GetPixels32)(this, miplevel));
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    VEXIL_INTERNAL_CALL(Texture2D_Apply)(this, updateMipmaps, makeNoLongerReadable);
}

Transil::Array<uint8_t>* Texture2D::EncodeToPNG()
{
    return AsArray<uint8_t>(VEXIL_INTERNAL_CALL(Texture2D_EncodeToPNG)(this));
}

bool Texture2D::LoadImage(Transil::Array<uint8_t>* data)
{
    return VEXIL_INTERNAL_CALL(Texture2D_LoadImage)(this, data) != 0;
}

// ---- Texture3D ----

TRANSIL_DEFINE_CLASS(Texture3D, "VexilEngine", "Texture3D", "VexilEngine", Texture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Internal_Create);
    TRANSIL_OVERLOAD(SetPixels, void(Texture3D::*)(Transil::Array<Color>*));
    TRANSIL_OVERLOAD(SetPixels, void(Texture3D::*)(Transil::Array<Color>*, int32_t));
    TRANSIL_OVERLOAD(Apply, void(Texture3D::*)());
    TRANSIL_OVERLOAD(Apply, void(Texture3D::*)(bool));
}

void Texture3D::Internal_Create(Texture3D* mono, int32_t width, int32_t height, int32_t depth, int32_t format,
                                bool mipmap)
{
    VEXIL_INTERNAL_CALL(Texture3D_Internal_Create)(mono, width, height, depth, format, mipmap);
}

void Texture3D::SetPixels(Transil::Array<Color>* colors, int32_t miplevel)
{
    VEXIL_INTERNAL_CALL(Texture3D_SetPixels)(this, colors, miplevel);
}

void Texture3D::Apply(bool updateMipmaps) { VEXIL_INTERNAL_CALL(Texture3D_Apply)(this, updateMipmaps); }

// ---- RenderTexture ----

TRANSIL_DEFINE_CLASS(RenderTexture, "VexilEngine", "RenderTexture", "VexilEngine", Texture)
{
    b.Constructor<static_cast<void (RenderTexture::*)(int32_t, int32_t, int32_t, int32_t)>(&RenderTexture::Ctor)>();
    b.Constructor<static_cast<void (RenderTexture::*)(int32_t, int32_t, int32_t)>(&RenderTexture::Ctor)>();
    TRANSIL_METHOD(Internal_CreateRenderTexture);
    TRANSIL_OVERLOAD(GetTemporary, RenderTexture * (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetTemporary, RenderTexture * (*)(int32_t, int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetTemporary, RenderTexture * (*)(int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetTemporary, RenderTexture * (*)(int32_t, int32_t));
    TRANSIL_METHOD(ReleaseTemporary);
    TRANSIL_METHOD_AS(get_widthOverride, "get_width");
    TRANSIL_METHOD_AS(set_widthOverride, "set_width");
    TRANSIL_METHOD_AS(get_heightOverride, "get_height");
    TRANSIL_METHOD_AS(set_heightOverride, "set_height");
    TRANSIL_METHOD(Internal_GetWidth);
    TRANSIL_METHOD(Internal_SetWidth);
    TRANSIL_METHOD(Internal_GetHeight);
    TRANSIL_METHOD(Internal_SetHeight);
    TRANSIL_METHOD(Internal_SetSRGBReadWrite);
    TRANSIL_METHOD(set_depth);
    TRANSIL_METHOD(get_format);
    TRANSIL_METHOD(set_format);
    TRANSIL_METHOD(DiscardContents);
    TRANSIL_METHOD(MarkRestoreExpected);
    TRANSIL_METHOD(get_colorBuffer);
    TRANSIL_METHOD(get_depthBuffer);
    TRANSIL_METHOD(set_active);
}

void RenderTexture::Ctor(int32_t width, int32_t height, int32_t depth, int32_t format)
{
    Internal_CreateRenderTexture(this);
    set_width(width);
    set_height(height);
    set_depth(depth);
    set_format(format);
    Internal_SetSRGBReadWrite(this, QualitySettings::get_activeColorSpace() == 1);
}

void RenderTexture::Internal_CreateRenderTexture(RenderTexture* rt)
{
    VEXIL_INTERNAL_CALL(RenderTexture_Internal_CreateRenderTexture)(rt);
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                           int32_t readWrite, int32_t antiAliasing)
{
    return VEXIL_INTERNAL_CALL(RenderTexture_GetTemporary)(width, height, depthBuffer, format, readWrite, antiAliasing);
}

void RenderTexture::ReleaseTemporary(RenderTexture* temp) { VEXIL_INTERNAL_CALL(RenderTexture_ReleaseTemporary)(temp); }
int32_t RenderTexture::Internal_GetWidth(RenderTexture* mono)
{
    return VEXIL_INTERNAL_CALL(RenderTexture_Internal_GetWidth)(mono);
}
void RenderTexture::Internal_SetWidth(RenderTexture* mono, int32_t width)
{
    VEXIL_INTERNAL_CALL(RenderTexture_Internal_SetWidth)(mono, width);
}
int32_t RenderTexture::Internal_GetHeight(RenderTexture* mono)
{
    return VEXIL_INTERNAL_CALL(RenderTexture_Internal_GetHeight)(mono);
}
void RenderTexture::Internal_SetHeight(RenderTexture* mono, int32_t height)
{
    VEXIL_INTERNAL_CALL(RenderTexture_Internal_SetHeight)(mono, height);
}
void RenderTexture::Internal_SetSRGBReadWrite(RenderTexture* mono, bool sRGB)
{
    VEXIL_INTERNAL_CALL(RenderTexture_Internal_SetSRGBReadWrite)(mono, sRGB);
}
void RenderTexture::set_depth(int32_t value) { VEXIL_INTERNAL_CALL(RenderTexture_set_depth)(this, value); }
int32_t RenderTexture::get_format() { return VEXIL_INTERNAL_CALL(RenderTexture_get_format)(this); }
void RenderTexture::set_format(int32_t value) { VEXIL_INTERNAL_CALL(RenderTexture_set_format)(this, value); }
void RenderTexture::DiscardContents() { VEXIL_INTERNAL_CALL(RenderTexture_INTERNAL_CALL_DiscardContents)(this); }
void RenderTexture::MarkRestoreExpected()
{
    VEXIL_INTERNAL_CALL(RenderTexture_INTERNAL_CALL_MarkRestoreExpected)(this);
}

RenderBuffer RenderTexture::get_colorBuffer()
{
    RenderBuffer buffer{0, nullptr};
    VEXIL_INTERNAL_CALL(RenderTexture_GetColorBuffer)(this, &buffer);
    return buffer;
}

RenderBuffer RenderTexture::get_depthBuffer()
{
    RenderBuffer buffer{0, nullptr};
    VEXIL_INTERNAL_CALL(RenderTexture_GetDepthBuffer)(this, &buffer);
    return buffer;
}

void RenderTexture::set_active(RenderTexture* value) { VEXIL_INTERNAL_CALL(RenderTexture_set_active)(value); }

}  // namespace VexilEngine
