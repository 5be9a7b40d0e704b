#pragma once
// What several files of the animation library share: the class numbers they test objects against and the clock the
// legacy animation reads.
#include "Runtime/Player/TimeManager.h"

namespace animation_internal {

inline constexpr int kGameObjectClassID = 1;
inline constexpr int kTransformClassID = 4;
inline constexpr int kRendererClassID = 25;
inline constexpr int kTransilBehaviourClassID = 114;

// A bool or an active state read from a float: on when it is further than 0.001 from 0.
inline bool IsOn(float value) { return value > 0.001f || value < -0.001f; }

// The time animations advance on: the time manager's current time, 0 before it exists.
inline double CurrentActiveTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

}  // namespace animation_internal
