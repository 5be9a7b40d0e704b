/*
 * Computes the values that vary per mesh tree, plus the light slots shared by all trees. The fade
 * scales both bend angles, so a tree straightens as it nears the end of the mesh range. Lights
 * take two steps: the caller's slots are filled first, then copied into the global shader
 * properties.
 */
#include "Runtime/Terrain/TreeShading.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cmath>

namespace Vexil {

namespace {

constexpr float kTreeDegrees = 3.14159265f / 180.0f;

}  // namespace

float TreeFade(float meshRangeEnd, float crossFade, float distanceSqr)
{
    // Without a band there is nothing to ease over, and the division below would be by zero.
    if (std::fabs(crossFade) <= 1e-6f)
        return 1.0f;
    // With an end of 55 and a cross-fade of 5, a tree at 52 has t = 0.6 and fades to 1.08 - 0.432
    // = 0.648.
    const float t = std::clamp((meshRangeEnd - std::sqrt(distanceSqr)) / crossFade, 0.0f, 1.0f);
    return 3 * t * t - 2 * t * t * t;
}

Quaternionf TreeBendRotation(float fade, float bendFactor, const Vector4f& wind, float noiseX, float noiseZ)
{
    // The offset and divisor below map the noise to about 0..1, so it sways the tree to one side
    // of upright only.
    const float a = fade * bendFactor * kTreeDegrees * wind.w;
    const Quaternionf sway =
        EulerToQuaternion(Vector3f(a * (noiseX + 0.69f) / 1.483f * 0.7f, 0, a * (noiseZ + 0.69f) / 1.483f * 0.5f));
    const float e = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    // Calm air has no direction to normalise, so the lean is skipped.
    if (e <= 1e-5f)
        return sway;
    const float angle = fade * bendFactor * 7.0f * kTreeDegrees * e;
    const float s = std::sin(angle / 2);
    // The axis is horizontal and at right angles to the wind: wind along +x gives the axis -z,
    // which tips the top toward +x.
    const Quaternionf tilt(wind.z / e * s, 0, -wind.x / e * s, std::cos(angle / 2));
    return tilt * sway;
}

Vector4f TreeInstanceColor(ColorRGBA32 color, ColorRGBA32 lightmapColor)
{
    // Adding 1 makes a lightmap value of 255 neutral: (128 x 256) >> 8 is still 128.
    auto channel = [](UInt8 c, UInt8 l) { return float((UInt32(c) * (UInt32(l) + 1)) >> 8) / 255.0f; };
    return Vector4f(channel(color.r, lightmapColor.r), channel(color.g, lightmapColor.g),
                    channel(color.b, lightmapColor.b), channel(color.a, lightmapColor.a));
}

void FillTreeLightSlots(const std::vector<Light*>& lights, TreeLightSlots& slots)
{
    const size_t used = std::min<size_t>(lights.size(), 4);
    for (size_t i = 0; i < used; ++i) {
        Light& light = *lights[i];
        Vector3f d(0, 0, 1);
        if (Transform* transform = light.GetGameObject().GetTransformPtr())
            d = transform->TransformDirection(Vector3f(0, 0, 1));
        // A light shines along its own +z, so the negated axis points back toward it.
        slots.directions[i] = Vector4f(-d.x, -d.y, -d.z, 0);
        slots.colors[i] = light.GetFinalColor();
    }
    // Clears colours left from an earlier fill with more lights.
    for (size_t i = used; i < 4; ++i)
        slots.colors[i] = ColorRGBAf(0, 0, 0, 0);
}

void SetTreeLightGlobals(const TreeLightSlots& slots)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    // Without global properties there is nowhere to write, and the call does nothing.
    if (globals == nullptr)
        return;
    static const char* const directions[4] = {"_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1",
                                              "_TerrainTreeLightDirections2", "_TerrainTreeLightDirections3"};
    static const char* const colors[4] = {"_TerrainTreeLightColors0", "_TerrainTreeLightColors1",
                                          "_TerrainTreeLightColors2", "_TerrainTreeLightColors3"};
    for (int i = 0; i < 4; ++i) {
        globals->sheet.SetVector(FastPropertyName::FromString(directions[i]), slots.directions[i]);
        const ColorRGBAf& c = slots.colors[i];
        globals->sheet.SetVector(FastPropertyName::FromString(colors[i]), Vector4f(c.r, c.g, c.b, c.a));
    }
}

}  // namespace Vexil
