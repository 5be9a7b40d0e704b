/*
 * Registers the layer mask, curve and gradient keys, screen resolution and spherical harmonics
 * with the script runtime, and checks at compile time that the shared value types keep the byte
 * layout the engine expects. The harmonics methods treat 27 named fields as one float array,
 * reached through Coefficients(), so the layout checks must hold for the indexer, comparison, hash
 * and arithmetic to work. Clearing and adding light are left to the engine, which gets a pointer
 * to the object.
 */
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/Internal/BoxedValues.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Object.h"
#include "Platform/Transil/String.h"

#include <cstddef>

namespace VexilEngine {

// The serializers copy these as the engine's own types: the sizes are part of the contract.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16, "vector layout");
static_assert(sizeof(Rect) == 16 && sizeof(Quaternion) == 16 && sizeof(Matrix4x4) == 64, "rect, quaternion, matrix");
// Size alone would miss two swapped members of 12 bytes each, so the offset is checked as well.
static_assert(sizeof(Bounds) == 24 && offsetof(Bounds, m_Extents) == 12, "bounds: centre then extent");
static_assert(sizeof(Color) == 16 && sizeof(Color32) == 4 && sizeof(LayerMask) == 4, "colours and masks");
static_assert(sizeof(Keyframe) == 16, "keyframe");
static_assert(sizeof(Ray) == 24 && sizeof(Plane) == 16, "ray: origin then direction; plane: normal then distance");

TRANSIL_DEFINE_STRUCT(LayerMask, "VexilEngine", "LayerMask", "VexilEngine")
{
    TRANSIL_METHOD(get_value);
    TRANSIL_METHOD(set_value);
    // Two C++ names, one script name: the conversions to and from int are overloads of
    // op_Implicit.
    TRANSIL_METHOD_AS(op_ImplicitToInt, "op_Implicit");
    TRANSIL_METHOD_AS(op_ImplicitFromInt, "op_Implicit");
    VEXIL_RECORD_BOUND_MEMBERS(LayerMask);
    TRANSIL_METHOD(GetMask);
}

VEXIL_DEFINE_BOUND_MEMBERS(LayerMask)

int32_t LayerMask::GetMask(Transil::Array<Transil::String*>* layerNames)
{
    uint32_t mask = 0;
    for (int32_t i = 0; i < Transil::CheckNull(layerNames)->Length(); ++i) {
        int32_t layer = NameToLayer(layerNames->Get(i));
        // Layers 8 and 9 give 256 | 512 = 768. Masking with 31 keeps the shift count valid for any
        // number: -1 becomes 0xFFFFFFFF and then 31.
        if (layer != 0)
            mask |= 1u << (static_cast<uint32_t>(layer) & 31u);
    }
    return static_cast<int32_t>(mask);
}

TRANSIL_DEFINE_STRUCT(Keyframe, "VexilEngine", "Keyframe", "VexilEngine") {}

TRANSIL_DEFINE_STRUCT(GradientColorKey, "VexilEngine", "GradientColorKey", "VexilEngine") {}

TRANSIL_DEFINE_STRUCT(GradientAlphaKey, "VexilEngine", "GradientAlphaKey", "VexilEngine") {}

TRANSIL_DEFINE_STRUCT(Resolution, "VexilEngine", "Resolution", "VexilEngine")
{
    TRANSIL_METHOD(get_width);
    TRANSIL_METHOD(set_width);
    TRANSIL_METHOD(get_height);
    TRANSIL_METHOD(set_height);
    TRANSIL_METHOD(get_refreshRate);
    TRANSIL_METHOD(set_refreshRate);
}

}  // namespace VexilEngine

namespace VexilEngine::Rendering {

// Green starts after nine floats, 9 * 4 = 36, and the last blue value is number 26, at 26 * 4 =
// 104. A gap or reordering would break the pointer walk from shr0.
static_assert(sizeof(SphericalHarmonicsL2) == 108 && offsetof(SphericalHarmonicsL2, shg0) == 36 &&
                  offsetof(SphericalHarmonicsL2, shb8) == 104,
              "spherical harmonics: red, green, blue, nine coefficients each");

TRANSIL_DEFINE_STRUCT(SphericalHarmonicsL2, "VexilEngine.Rendering", "SphericalHarmonicsL2", "VexilEngine")
{
    TRANSIL_METHOD(Clear);
    VEXIL_RECORD_BOUND_MEMBERS(SphericalHarmonicsL2);
    TRANSIL_METHOD(AddAmbientLight);
    TRANSIL_METHOD(AddDirectionalLight);
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD(Equals);
    TRANSIL_METHOD(GetHashCode);
    TRANSIL_METHOD(op_Multiply);
    TRANSIL_METHOD_AS(op_MultiplyScalarFirst, "op_Multiply");
    TRANSIL_METHOD(op_Addition);
}

VEXIL_DEFINE_BOUND_MEMBERS(SphericalHarmonicsL2)

namespace {
constexpr int kCoefficientCount = 27;
}

void SphericalHarmonicsL2::AddDirectionalLight(Vector3 direction, Color color, float intensity)
{
    // An intensity of 0.5 leaves the colour as it is. The result needs a local because the engine
    // call takes addresses.
    Color scaled = Color::op_MultiplyScalar(color, 2.0f * intensity);
    AddDirectionalLightInternal(&direction, &scaled, this);
}

float SphericalHarmonicsL2::get_Item(int32_t rgb, int32_t coefficient)
{
    // Widened first so that a huge channel cannot wrap into range: 477218589 * 9 is 4294967301,
    // which 32 bits would cut to 5. In range, channel 1 with coefficient 2 gives 11, shg2.
    const int64_t index = int64_t(rgb) * 9 + coefficient;
    if (index < 0 || index >= kCoefficientCount)
        Transil::Raise<Transil::IndexOutOfRangeException>("Invalid index!");
    return Coefficients()[index];
}

void SphericalHarmonicsL2::set_Item(int32_t rgb, int32_t coefficient, float value)
{
    const int64_t index = int64_t(rgb) * 9 + coefficient;
    if (index < 0 || index >= kCoefficientCount)
        Transil::Raise<Transil::IndexOutOfRangeException>("Invalid index!");
    Coefficients()[index] = value;
}

bool SphericalHarmonicsL2::op_Equality(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs)
{
    for (int i = 0; i < kCoefficientCount; ++i) {
        if (!(lhs.Coefficients()[i] == rhs.Coefficients()[i]))
            return false;
    }
    return true;
}

bool SphericalHarmonicsL2::Equals(Transil::Object* other)
{
    const SphericalHarmonicsL2* value = BoxedAs<SphericalHarmonicsL2>(other);
    return value != nullptr && op_Equality(*this, *value);
}

int32_t SphericalHarmonicsL2::GetHashCode()
{
    // Unsigned arithmetic lets the product wrap, where signed overflow would be undefined.
    uint32_t hash = 17;
    for (int i = 0; i < kCoefficientCount; ++i)
        hash = hash * 23u + uint32_t(FloatHash(Coefficients()[i]));
    return int32_t(hash);
}

SphericalHarmonicsL2 SphericalHarmonicsL2::op_Multiply(SphericalHarmonicsL2 lhs, float rhs)
{
    // lhs is already a copy, so scaling it in place leaves the caller's value alone.
    for (int i = 0; i < kCoefficientCount; ++i)
        lhs.Coefficients()[i] *= rhs;
    return lhs;
}

SphericalHarmonicsL2 SphericalHarmonicsL2::op_Addition(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs)
{
    for (int i = 0; i < kCoefficientCount; ++i)
        lhs.Coefficients()[i] += rhs.Coefficients()[i];
    return lhs;
}

}  // namespace VexilEngine::Rendering
