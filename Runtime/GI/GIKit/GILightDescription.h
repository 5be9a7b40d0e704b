#pragma once
// An engine light as the GI kit takes it, and the one falloff table every kit light shares.
#include "Platform/GIKit/GIKitUpdateManager.h"

class Light;

// sRGB to linear: c / 12.92 up to 0.04045, the 2.4 power curve below 1, c^2.2 from 1 on.
float GIGammaToLinear(float c);
// Made on first use, never freed.
const gikit::FalloffTable* GetGIFalloffTable();
// Spot, directional and point lights only (any other type writes -1 and gives false); a light with bounce
// intensity 0 gets its type written but is not sent (false). Bytes not named are left as the caller set them.
bool FillKitInputLight(const Light& light, gikit::InputLight& out);
// The record a light is filled into: type -1, enabled 1, the rest 0.
gikit::InputLight MakeBlankKitInputLight();
