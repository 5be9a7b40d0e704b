#pragma once
// Small helpers the 2D physics sources share.
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace physics2d_internal {

inline constexpr float kDegreesToRadians = 0.017453292f;

// The component's transform, null while it is not attached to a game object.
inline Transform* TransformOf(const Vexil::Component& component)
{
    return component.IsAttached() ? component.GetGameObject().GetTransformPtr() : nullptr;
}

// value within [low, high]; NaN reads as low.
inline float Clamp(float value, float low, float high)
{
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

inline bool IsFiniteVector(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace physics2d_internal
