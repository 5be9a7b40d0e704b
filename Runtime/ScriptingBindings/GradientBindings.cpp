// Gradients behind their script handles (main thread: the record is made and freed there), and the
// spherical-harmonics coefficient blocks scripts hand in by reference (any attached thread).
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/SphericalHarmonics.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Array.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace VexilEngine::Bindings {

static_assert(sizeof(Rendering::SphericalHarmonicsL2) == sizeof(::SphericalHarmonicsL2) &&
                  offsetof(Rendering::SphericalHarmonicsL2, shb8) == offsetof(::SphericalHarmonicsL2, sh[26]),
              "the script coefficient block is the engine's");
static_assert(sizeof(GradientColorKey) == sizeof(::GradientColorKey) &&
                  offsetof(GradientColorKey, time) == offsetof(::GradientColorKey, time) &&
                  sizeof(GradientAlphaKey) == sizeof(::GradientAlphaKey) &&
                  offsetof(GradientAlphaKey, time) == offsetof(::GradientAlphaKey, time),
              "gradient keys cross as the engine's");

namespace {

// The script handle's gradient is made and freed with the same label.
constexpr MemoryLabel kGradientLabel = kMemScriptingNativeRuntime;

::Gradient& NativeGradient(VexilEngine::Gradient* self) { return HandleValue<::Gradient>(self); }

::SphericalHarmonicsL2& Coefficients(Rendering::SphericalHarmonicsL2* sh)
{
    return *reinterpret_cast<::SphericalHarmonicsL2*>(sh);
}

uint32_t PackedKey(const ::Gradient& gradient, int index)
{
    uint32_t word;
    std::memcpy(&word, &gradient.m_Keys[index], sizeof word);  // r in the low byte
    return word;
}

// The segment of the key times that holds `time` (times sorted, at least two), and the position in it as a
// fraction of 256.
void FindSegment(const uint16_t* times, int count, uint32_t time, int& index, uint32_t& fraction)
{
    time = std::clamp<uint32_t>(time, times[0], times[count - 1]);
    index = 0;
    while (index < count - 2 && times[index + 1] < time)
        ++index;
    uint32_t span = std::max<uint32_t>(uint32_t(times[index + 1]) - times[index], 1u);
    fraction = ((time - times[index]) * 65536u / span) >> 8;
}

// Two byte channels at a time: each of the word's alternate bytes moves from a towards b by fraction / 256.
uint32_t BlendAlternateBytes(uint32_t a, uint32_t b, uint32_t fraction)
{
    constexpr uint32_t kMask = 0x00FF00FFu;
    return (((a & kMask) * (256u - fraction) + (b & kMask) * fraction) >> 8) & kMask;
}

bool AcceptKeys(Transil::ArrayBase* keys, const char* invalidMessage, const char* what)
{
    VEXIL_FAIL_IF_V(keys == nullptr, false, invalidMessage);
    if (keys->Length() > ::Gradient::kMaxKeys) {
        std::string message = "Max number of " + std::string(what) + " keys is " +
                              std::to_string(::Gradient::kMaxKeys) + " (given " + std::to_string(keys->Length()) + ")";
        VEXIL_ERROR(message.c_str());
        return false;
    }
    return true;
}

}  // namespace

void Gradient_Init(VexilEngine::Gradient* self)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    if (self->m_Ptr == nullptr)
        self->m_Ptr = VexilNew<::Gradient>(kGradientLabel);
}

void Gradient_Cleanup(VexilEngine::Gradient* self) { FreeHandleValue<::Gradient>(self, kGradientLabel); }

Color Gradient_Evaluate(VexilEngine::Gradient* self, float time)
{
    const ::Gradient& gradient = NativeGradient(self);
    uint32_t t = uint32_t(std::clamp(time, 0.0f, 1.0f) * 65535.0f + 0.5f);
    uint32_t rgba = 0xFFFFFFFFu;
    if (gradient.m_NumColorKeys >= 2) {
        int i;
        uint32_t f;
        FindSegment(gradient.m_ColorTimes, gradient.m_NumColorKeys, t, i, f);
        uint32_t a = PackedKey(gradient, i), b = PackedKey(gradient, i + 1);
        rgba = BlendAlternateBytes(a, b, f) | (BlendAlternateBytes(a >> 8, b >> 8, f) << 8);
    }
    uint32_t alpha = rgba >> 24;
    if (gradient.m_NumAlphaKeys >= 2) {
        int i;
        uint32_t f;
        FindSegment(gradient.m_AlphaTimes, gradient.m_NumAlphaKeys, t, i, f);
        uint32_t a = gradient.m_Keys[i].a, b = gradient.m_Keys[i + 1].a;
        alpha = (a * (256u - f) + b * f) >> 8;
    }
    return Color{float(rgba & 0xFFu) / 255.0f, float((rgba >> 8) & 0xFFu) / 255.0f,
                 float((rgba >> 16) & 0xFFu) / 255.0f, float(alpha) / 255.0f};
}

Transil::ArrayBase* Gradient_get_colorKeys(VexilEngine::Gradient* self)
{
    const ::Gradient& gradient = NativeGradient(self);
    auto* keys = Transil::Array<GradientColorKey>::New(gradient.m_NumColorKeys);
    for (int i = 0; i < gradient.m_NumColorKeys; ++i) {
        const ColorRGBA32& key = gradient.m_Keys[i];
        keys->Data()[i] = GradientColorKey{Color{key.r / 255.0f, key.g / 255.0f, key.b / 255.0f, 1.0f},
                                           gradient.m_ColorTimes[i] / 65535.0f};
    }
    return keys;
}

Transil::ArrayBase* Gradient_get_alphaKeys(VexilEngine::Gradient* self)
{
    const ::Gradient& gradient = NativeGradient(self);
    auto* keys = Transil::Array<GradientAlphaKey>::New(gradient.m_NumAlphaKeys);
    for (int i = 0; i < gradient.m_NumAlphaKeys; ++i)
        keys->Data()[i] = GradientAlphaKey{gradient.m_Keys[i].a / 255.0f, gradient.m_AlphaTimes[i] / 65535.0f};
    return keys;
}

// Both key sets are checked (each failure logged) before either reaches the gradient.
void Gradient_SetKeys(VexilEngine::Gradient* self, Transil::ArrayBase* colorKeys, Transil::ArrayBase* alphaKeys)
{
    bool colorsAccepted = AcceptKeys(colorKeys, "SetKeys: Invalid input ColorKey array", "color");
    bool alphasAccepted = AcceptKeys(alphaKeys, "SetKeys: Invalid input AlphaKey array", "alpha");
    if (!colorsAccepted || !alphasAccepted)
        return;
    auto* colors = static_cast<Transil::Array<GradientColorKey>*>(colorKeys);
    auto* alphas = static_cast<Transil::Array<GradientAlphaKey>*>(alphaKeys);
    NativeGradient(self).SetKeys(reinterpret_cast<const ::GradientColorKey*>(colors->Data()), colors->Length(),
                                 reinterpret_cast<const ::GradientAlphaKey*>(alphas->Data()), alphas->Length());
}

void Rendering_SphericalHarmonicsL2_INTERNAL_CALL_ClearInternal(Rendering::SphericalHarmonicsL2* sh)
{
    ClearSHCoefficients(Coefficients(sh));
}

void Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddAmbientLightInternal(Color* color,
                                                                          Rendering::SphericalHarmonicsL2* sh)
{
    Coefficients(sh).AddAmbient(ColorRGBAf(color->r, color->g, color->b, color->a));
}

void Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddDirectionalLightInternal(Vector3* direction, Color* color,
                                                                              Rendering::SphericalHarmonicsL2* sh)
{
    SHAddDirectionalLight(Coefficients(sh), Vector3f(direction->x, direction->y, direction->z),
                          ColorRGBAf(color->r, color->g, color->b, color->a));
}

}  // namespace VexilEngine::Bindings
