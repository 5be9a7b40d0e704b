#pragma once
// The curve reads and the zero test that the calculation pass and a slot's rebirth share: a missing curve reads
// as 1 (a factor) or as no vector.
#include "Packages/Meadow/Core/Meadow.h"

namespace Meadow {

inline float CurveAt(VexilEngine::AnimationCurve* curve, float time)
{
    return curve != nullptr ? curve->Evaluate(time) : 1.0f;
}

inline VexilEngine::Vector3 CurveAt(Vector3AnimationCurveC* curve, float time, float scale)
{
    return curve != nullptr ? curve->EvaluateScaled(time, scale) : VexilEngine::Vector3::get_zero();
}

inline bool IsZero(VexilEngine::Vector3 v) { return v == VexilEngine::Vector3::get_zero(); }

}  // namespace Meadow
