#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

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
    TRANSIL_METHOD(get_value);
    TRANSIL_METHOD(set_value);
    TRANSIL_METHOD_AS(op_ImplicitToInt, "op_Implicit");
    TRANSIL_METHOD_AS(op_ImplicitFromInt, "op_Implicit");
    TRANSIL_METHOD(LayerToName);
    TRANSIL_METHOD(NameToLayer);
    TRANSIL_METHOD(GetMask);
}

Transil::String* LayerMask::LayerToName(int32_t layer) { return VEXIL_INTERNAL_CALL(LayerMask_LayerToName)(layer); }
int32_t LayerMask::NameToLayer(Transil::String* layerName)
{
    return VEXIL_INTERNAL_CALL(LayerMask_NameToLayer)(layerName);
}

int32_t LayerMask::GetMask(Transil::Array<Transil::String*>* layerNames)
{
    uint32_t mask = 0;
    for (int32_t i = 0; i < Transil::CheckNull(layerNames)->Length(); ++i) {
        int32_t layer = NameToLayer(layerNames->Get(i));
        if (layer != 0)
            mask |= 1u << (static_cast<uint32_t>(layer) & 31u);
    }
    return static_cast<int32_t>(mask);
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

namespace VexilEngine::Rendering {

static_assert(sizeof(SphericalHarmonicsL2) == 108 && offsetof(SphericalHarmonicsL2, shg0) == 36 &&
                  offsetof(SphericalHarmonicsL2, shb8) == 104,
              "spherical harmonics: red, green, blue, nine coefficients each");

TRANSIL_DEFINE_STRUCT(SphericalHarmonicsL2, "VexilEngine.Rendering", "SphericalHarmonicsL2", "VexilEngine")
{
#define VEXIL_SH_CHANNEL(c)                                \
    TRANSIL_FIELD(sh##c##0).Flags(Transil::kFieldPrivate); \
    TRANSIL_FIELD(sh##c##1).Flags(Transil::kFieldPrivate); \
    TRANSIL_FIELD(sh##c##2).Flags(Transil::kFieldPrivate); \
    TRANSIL_FIELD(sh##c##3).Flags(Transil::kFieldPrivate); \
    TRANSIL_FIELD(sh##c##4).Flags(Transil::kFieldPrivate); \
    TRANSIL_FIELD(sh##c##5).Flags(Transil::kFieldPrivate); \
    TRANSIL_FIELD(sh##c##6).Flags(Transil::kFieldPrivate); \
    TRANSIL_FIELD(sh##c##7).Flags(Transil::kFieldPrivate); \
    TRANSIL_FIELD(sh##c##8).Flags(Transil::kFieldPrivate)
    VEXIL_SH_CHANNEL(r);
    VEXIL_SH_CHANNEL(g);
    VEXIL_SH_CHANNEL(b);
#undef VEXIL_SH_CHANNEL
}

}  // namespace VexilEngine::Rendering
