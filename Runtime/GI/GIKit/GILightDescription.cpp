/*
 * Translates an engine light into the record the GI kit reads. The caller starts from the blank
 * record and fills it, since the fill writes a type and then, for a light that counts, its pose,
 * colour, cone and a pointer to the falloff table. A false return means the record describes no
 * light to send.
 */
#include "Runtime/GI/GIKit/GILightDescription.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"

#include <cmath>
#include <cstring>

float GIGammaToLinear(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    // Intensity can push a channel past 1, so the curve goes on: 2 gives about 4.59. Both power
    // branches meet at 1.
    return std::pow(c, 2.2f);
}

const gikit::FalloffTable* GetGIFalloffTable()
{
    static const gikit::FalloffTable table = [] {
        gikit::FalloffTable made{{0.0f, 0.0f}, {}};
        // Sampled by squared distance: a table distance of 0.5 passes 0.25.
        for (int i = 0; i < 13; ++i)
            made.samples[i] = LightAttenuationNormalized(gikit::kFalloffDistances[i] * gikit::kFalloffDistances[i]);
        return made;
    }();
    return &table;
}

gikit::InputLight MakeBlankKitInputLight()
{
    gikit::InputLight light;
    memset(&light, 0, sizeof(light));
    light.type = -1;
    light.enabled = 1;
    return light;
}

bool FillKitInputLight(const Light& light, gikit::InputLight& out)
{
    switch (light.GetType()) {
    case kLightTypeSpot:
        out.type = gikit::kLightSpot;
        break;
    case kLightTypeDirectional:
        out.type = gikit::kLightDirectional;
        break;
    case kLightTypePoint:
        out.type = gikit::kLightPoint;
        break;
    default:
        out.type = -1;
        return false;
    }
    if (light.GetBounceIntensity() == 0.0f)
        return false;
    const Vector3f& position = light.GetWorldPosition();
    out.position[0] = position.x;
    out.position[1] = position.y;
    out.position[2] = position.z;
    out.position[3] = 1.0f;
    // A point light gets a zero direction, so turning it leaves the record unchanged.
    const Vector3f direction = light.GetType() == kLightTypePoint ? Vector3f(0, 0, 0) : light.GetWorldDirection();
    out.direction[0] = direction.x;
    out.direction[1] = direction.y;
    out.direction[2] = direction.z;
    out.direction[3] = 0.0f;
    const ColorRGBAf& color = light.GetColor();
    // Scaled before conversion: 0.5 at intensity 2 and bounce 1 becomes 1.0 linear, not about
    // 0.43.
    const float scale = light.GetIntensity() * light.GetBounceIntensity();
    out.color[0] = GIGammaToLinear(color.r * scale);
    out.color[1] = GIGammaToLinear(color.g * scale);
    out.color[2] = GIGammaToLinear(color.b * scale);
    out.color[3] = color.a * scale;
    out.shape = 0;
    out.range = light.GetRange();
    if (light.GetType() == kLightTypeSpot) {
        const float angle = light.GetSpotAngle() / 360.0f * 2.0f * float(M_PI);
        out.spotAngle = angle;
        // Narrows the half-angle's tangent, not the angle: a 90 degree cone gets an inner one of
        // about 71.4.
        out.spotInnerAngle = 2.0f * std::atan(0.71875f * std::tan(angle * 0.5f));
    } else {
        out.spotAngle = 0.0f;
        out.spotInnerAngle = 0.0f;
    }
    out.falloff = GetGIFalloffTable();
    return true;
}
