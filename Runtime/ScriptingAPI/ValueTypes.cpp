#include "Runtime/ScriptingAPI/ValueTypes.h"

#include <cstddef>

namespace VexilEngine {

// The serializers copy these as the engine's own types: the sizes are part of the contract.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16, "vector layout");
static_assert(sizeof(Rect) == 16 && sizeof(Quaternion) == 16 && sizeof(Matrix4x4) == 64, "rect, quaternion, matrix");
static_assert(sizeof(Bounds) == 24 && offsetof(Bounds, m_Extents) == 12, "bounds: centre then extent");
static_assert(sizeof(Color) == 16 && sizeof(Color32) == 4 && sizeof(LayerMask) == 4, "colours and masks");
static_assert(sizeof(Keyframe) == 16, "keyframe");
static_assert(sizeof(Ray) == 24 && sizeof(Plane) == 16, "ray: origin then direction; plane: normal then distance");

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
