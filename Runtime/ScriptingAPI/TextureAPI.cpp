/*
 * Records the texture classes for scripts and holds the few members that need more than a
 * forwarded call. Whole-level pixel access works out the level's size and passes it to the block
 * overloads as a rectangle from (0, 0). A render texture is first created in the engine and then
 * given its size, depth, format and sRGB setting.
 */
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Exception.h"

#include <algorithm>

namespace VexilEngine {

namespace {

// A mip level's side: the level as a 32-bit shift (its low five bits), never below 1.
int32_t LevelSide(int32_t side, int32_t level) { return std::max(1, side >> (level & 31)); }

}  // namespace

// ---- Texture ----

TRANSIL_DEFINE_CLASS(Texture, "VexilEngine", "Texture", "VexilEngine", Object)
{
    // The size accessors are recorded as virtual under their script names, and RenderTexture
    // records its own four under the same names.
    TRANSIL_METHOD_AS(get_widthImpl, "get_width").Virtual();
    TRANSIL_METHOD_AS(set_widthImpl, "set_width").Virtual();
    TRANSIL_METHOD_AS(get_heightImpl, "get_height").Virtual();
    TRANSIL_METHOD_AS(set_heightImpl, "set_height").Virtual();
    VEXIL_RECORD_BOUND_MEMBERS(Texture);
}

VEXIL_DEFINE_BOUND_MEMBERS(Texture)

void Texture::set_widthImpl(int32_t) { Transil::Raise<Transil::Exception>("not implemented"); }
// The base class refuses a size change: both setters raise instead of ignoring the value.
void Texture::set_heightImpl(int32_t) { Transil::Raise<Transil::Exception>("not implemented"); }

// ---- Texture2D ----

TRANSIL_DEFINE_CLASS(Texture2D, "VexilEngine", "Texture2D", "VexilEngine", Texture)
{
    // Each cast names one exact signature, since the overloaded name alone would be ambiguous. A
    // changed parameter list in the header has to be changed here too.
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(Texture2D::*)(int32_t, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(Texture2D::*)(int32_t, int32_t, int32_t, bool));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(Texture2D::*)(int32_t, int32_t, int32_t, bool, bool));
    TRANSIL_OVERLOAD(SetPixels, void(Texture2D::*)(Transil::Array<Color>*));
    TRANSIL_OVERLOAD(SetPixels, void(Texture2D::*)(Transil::Array<Color>*, int32_t));
    TRANSIL_OVERLOAD(SetPixels32, void(Texture2D::*)(Transil::Array<Color32>*));
    TRANSIL_OVERLOAD(GetPixels, Transil::Array<Color> * (Texture2D::*)());
    TRANSIL_OVERLOAD(GetPixels, Transil::Array<Color> * (Texture2D::*)(int32_t));
    TRANSIL_OVERLOAD(GetPixels, Transil::Array<Color> * (Texture2D::*)(int32_t, int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetPixels32, Transil::Array<Color32> * (Texture2D::*)());
    TRANSIL_OVERLOAD(Apply, void(Texture2D::*)());
    VEXIL_RECORD_BOUND_MEMBERS(Texture2D);
}

VEXIL_DEFINE_BOUND_MEMBERS(Texture2D)

void Texture2D::SetPixels(Transil::Array<Color>* colors, int32_t miplevel)
{
    // A 256 by 64 texture at level 3 gives a 32 by 8 block; at level 7 the height would shift to
    // 0, so the block is 2 by 1.
    SetPixels(0, 0, LevelSide(get_width(), miplevel), LevelSide(get_height(), miplevel), colors, miplevel);
}

Transil::Array<Color>* Texture2D::GetPixels(int32_t miplevel)
{
    // Uses the same rectangle as SetPixels, so an array read from a level has the layout for
    // writing that level back.
    return GetPixels(0, 0, LevelSide(get_width(), miplevel), LevelSide(get_height(), miplevel), miplevel);
}

// ---- Texture3D ----

TRANSIL_DEFINE_CLASS(Texture3D, "VexilEngine", "Texture3D", "VexilEngine", Texture)
{
    // There is a single constructor here, so no signature is needed to pick it.
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_OVERLOAD(SetPixels, void(Texture3D::*)(Transil::Array<Color>*));
    TRANSIL_OVERLOAD(Apply, void(Texture3D::*)());
    VEXIL_RECORD_BOUND_MEMBERS(Texture3D);
}

VEXIL_DEFINE_BOUND_MEMBERS(Texture3D)

// ---- RenderTexture ----

TRANSIL_DEFINE_CLASS(RenderTexture, "VexilEngine", "RenderTexture", "VexilEngine", Texture)
{
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(RenderTexture::*)(int32_t, int32_t, int32_t, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(RenderTexture::*)(int32_t, int32_t, int32_t));
    VEXIL_RECORD_BOUND_MEMBERS(RenderTexture);
    // GetTemporary is static, so these casts are plain function pointers rather than member
    // pointers.
    TRANSIL_OVERLOAD(GetTemporary, RenderTexture * (*)(int32_t, int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetTemporary, RenderTexture * (*)(int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetTemporary, RenderTexture * (*)(int32_t, int32_t));
    TRANSIL_METHOD_AS(get_widthOverride, "get_width");
    TRANSIL_METHOD_AS(set_widthOverride, "set_width");
    TRANSIL_METHOD_AS(get_heightOverride, "get_height");
    TRANSIL_METHOD_AS(set_heightOverride, "set_height");
}

VEXIL_DEFINE_BOUND_MEMBERS(RenderTexture)

void RenderTexture::Ctor(int32_t width, int32_t height, int32_t depth, int32_t format)
{
    // Creation has to come first, because the setters below configure the engine's render texture.
    Internal_CreateRenderTexture(this);
    set_width(width);
    set_height(height);
    set_depth(depth);
    set_format(format);
    // The flag is true only when the active color space value is 1. It is read once, during
    // construction.
    Internal_SetSRGBReadWrite(this, QualitySettings::get_activeColorSpace() == 1);
}

}  // namespace VexilEngine
