#include "Runtime/ScriptingAPI/ValueTypes.h"

#include <cstddef>

namespace VexilEngine {

// The serializers copy these as the engine's own types: the sizes are part of the contract.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16, "vector layout");
static_assert(sizeof(Rect) == 16 && sizeof(Quaternion) == 16 && sizeof(Matrix4x4) == 64, "rect, quaternion, matrix");
static_assert(sizeof(Bounds) == 24 && offsetof(Bounds, m_Extents) == 12, "bounds: centre then extent");
static_assert(sizeof(Color) == 16 && sizeof(Color32) == 4 && sizeof(LayerMask) == 4, "colours and masks");
static_assert(sizeof(Keyframe) == 16, "keyframe");

TRANSIL_DEFINE_STRUCT(Vector2, "VexilEngine", "Vector2", "VexilEngine")
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
}

TRANSIL_DEFINE_STRUCT(Vector3, "VexilEngine", "Vector3", "VexilEngine")
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
    TRANSIL_FIELD(z);
}

TRANSIL_DEFINE_STRUCT(Vector4, "VexilEngine", "Vector4", "VexilEngine")
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
    TRANSIL_FIELD(z);
    TRANSIL_FIELD(w);
}

TRANSIL_DEFINE_STRUCT(Rect, "VexilEngine", "Rect", "VexilEngine")
{
    TRANSIL_FIELD(m_XMin).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_YMin).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_Width).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_Height).Flags(Transil::kFieldPrivate);
}

TRANSIL_DEFINE_STRUCT(Quaternion, "VexilEngine", "Quaternion", "VexilEngine")
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
    TRANSIL_FIELD(z);
    TRANSIL_FIELD(w);
}

TRANSIL_DEFINE_STRUCT(Matrix4x4, "VexilEngine", "Matrix4x4", "VexilEngine")
{
    TRANSIL_FIELD(m00);
    TRANSIL_FIELD(m10);
    TRANSIL_FIELD(m20);
    TRANSIL_FIELD(m30);
    TRANSIL_FIELD(m01);
    TRANSIL_FIELD(m11);
    TRANSIL_FIELD(m21);
    TRANSIL_FIELD(m31);
    TRANSIL_FIELD(m02);
    TRANSIL_FIELD(m12);
    TRANSIL_FIELD(m22);
    TRANSIL_FIELD(m32);
    TRANSIL_FIELD(m03);
    TRANSIL_FIELD(m13);
    TRANSIL_FIELD(m23);
    TRANSIL_FIELD(m33);
}

TRANSIL_DEFINE_STRUCT(Bounds, "VexilEngine", "Bounds", "VexilEngine")
{
    TRANSIL_FIELD(m_Center).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_Extents).Flags(Transil::kFieldPrivate);
}

TRANSIL_DEFINE_STRUCT(Color, "VexilEngine", "Color", "VexilEngine")
{
    TRANSIL_FIELD(r);
    TRANSIL_FIELD(g);
    TRANSIL_FIELD(b);
    TRANSIL_FIELD(a);
}

TRANSIL_DEFINE_STRUCT(Color32, "VexilEngine", "Color32", "VexilEngine")
{
    TRANSIL_FIELD(r);
    TRANSIL_FIELD(g);
    TRANSIL_FIELD(b);
    TRANSIL_FIELD(a);
}

TRANSIL_DEFINE_STRUCT(LayerMask, "VexilEngine", "LayerMask", "VexilEngine")
{
    TRANSIL_FIELD(m_Mask).Flags(Transil::kFieldPrivate);
}

TRANSIL_DEFINE_STRUCT(Keyframe, "VexilEngine", "Keyframe", "VexilEngine")
{
    TRANSIL_FIELD(m_Time).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_Value).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_InTangent).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_OutTangent).Flags(Transil::kFieldPrivate);
}

TRANSIL_DEFINE_STRUCT(GradientColorKey, "VexilEngine", "GradientColorKey", "VexilEngine")
{
    TRANSIL_FIELD(color);
    TRANSIL_FIELD(time);
}

TRANSIL_DEFINE_STRUCT(GradientAlphaKey, "VexilEngine", "GradientAlphaKey", "VexilEngine")
{
    TRANSIL_FIELD(alpha);
    TRANSIL_FIELD(time);
}

TRANSIL_DEFINE_STRUCT(Resolution, "VexilEngine", "Resolution", "VexilEngine")
{
    TRANSIL_FIELD(m_Width).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_Height).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_RefreshRate).Flags(Transil::kFieldPrivate);
}

}  // namespace VexilEngine
