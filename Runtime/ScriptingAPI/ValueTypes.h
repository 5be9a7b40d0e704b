#pragma once
// The engine's script value types; the vectors, rotations, shapes and colours have headers of their own. Each
// keeps the byte layout of its engine counterpart, so that script field serialization and internal calls copy
// them as plain data.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine {

// Bit n set: layer n included. Layer names come from the tag manager.
struct LayerMask {
    TRANSIL_CLASS(LayerMask);
    TRANSIL_DECLARE_FIELD(int32_t, m_Mask, .Flags(Transil::kFieldPrivate));
    int32_t get_value() { return m_Mask; }
    void set_value(int32_t value) { m_Mask = value; }
    static int32_t op_ImplicitToInt(LayerMask mask) { return mask.m_Mask; }
    static LayerMask op_ImplicitFromInt(int32_t intVal) { return LayerMask{intVal}; }
    static Transil::String* LayerToName(int32_t layer);
    // -1 for a name no layer has.
    static int32_t NameToLayer(Transil::String* layerName);
    // The bit of each named layer; layer 0 cannot be named, an unknown name sets bit 31. Null raises.
    static int32_t GetMask(Transil::Array<Transil::String*>* layerNames);
};

// 16 bytes, as a key of the engine's float curves.
struct Keyframe {
    TRANSIL_CLASS(Keyframe);
    TRANSIL_DECLARE_FIELD(float, m_Time, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Value, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_InTangent, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_OutTangent, .Flags(Transil::kFieldPrivate));
};

struct GradientColorKey {
    TRANSIL_CLASS(GradientColorKey);
    TRANSIL_DECLARE_FIELD(Color, color);
    TRANSIL_DECLARE_FIELD(float, time);
};

struct GradientAlphaKey {
    TRANSIL_CLASS(GradientAlphaKey);
    TRANSIL_DECLARE_FIELD(float, alpha);
    TRANSIL_DECLARE_FIELD(float, time);
};

struct Resolution {
    TRANSIL_CLASS(Resolution);
    TRANSIL_DECLARE_FIELD(int32_t, m_Width, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Height, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_RefreshRate, .Flags(Transil::kFieldPrivate));
    int32_t get_width() { return m_Width; }
    void set_width(int32_t value) { m_Width = value; }
    int32_t get_height() { return m_Height; }
    void set_height(int32_t value) { m_Height = value; }
    int32_t get_refreshRate() { return m_RefreshRate; }
    void set_refreshRate(int32_t value) { m_RefreshRate = value; }
};

}  // namespace VexilEngine

namespace VexilEngine::Rendering {

// Nine order-2 coefficients per colour channel: red 0 to 8, then green, then blue (108 bytes, the engine's own
// coefficient block).
struct SphericalHarmonicsL2 {
    TRANSIL_CLASS(SphericalHarmonicsL2);
    TRANSIL_DECLARE_FIELD(float, shr0, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shr1, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shr2, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shr3, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shr4, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shr5, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shr6, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shr7, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shr8, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg0, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg1, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg2, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg3, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg4, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg5, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg6, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg7, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shg8, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb0, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb1, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb2, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb3, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb4, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb5, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb6, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb7, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, shb8, .Flags(Transil::kFieldPrivate));

    void Clear() { ClearInternal(this); }
    static void ClearInternal(SphericalHarmonicsL2* sh);
    void AddAmbientLight(Color color) { AddAmbientLightInternal(&color, this); }
    static void AddAmbientLightInternal(Color* color, SphericalHarmonicsL2* sh);
    // The engine adds the light's projection for the colour times twice the intensity.
    void AddDirectionalLight(Vector3 direction, Color color, float intensity);
    static void AddDirectionalLightInternal(Vector3* direction, Color* color, SphericalHarmonicsL2* sh);
    // Coefficient rgb * 9 + coefficient in field order; any other flat index raises IndexOutOfRangeException
    // "Invalid index!" (only the flat index is checked).
    float get_Item(int32_t rgb, int32_t coefficient);
    void set_Item(int32_t rgb, int32_t coefficient, float value);
    // Pairwise float equality of all 27 coefficients (a NaN never equals itself).
    static bool op_Equality(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs);
    static bool op_Inequality(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs) { return !op_Equality(lhs, rhs); }
    bool Equals(Transil::Object* other);
    int32_t GetHashCode();
    static SphericalHarmonicsL2 op_Multiply(SphericalHarmonicsL2 lhs, float rhs);
    static SphericalHarmonicsL2 op_MultiplyScalarFirst(float lhs, SphericalHarmonicsL2 rhs)
    {
        return op_Multiply(rhs, lhs);
    }
    static SphericalHarmonicsL2 op_Addition(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs);

private:
    float* Coefficients() { return &shr0; }
};

}  // namespace VexilEngine::Rendering
