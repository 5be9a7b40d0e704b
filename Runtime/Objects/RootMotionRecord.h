#pragma once
// The record the animator sends with "OnAnimatorMoveBuiltin" (kMessageParameterRootMotion): the frame's root
// motion for a body or controller to take; the taker sets `applied` and the animator then leaves the Transform.
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"

struct RootMotionRecord {
    Vector3f deltaPosition;
    Quaternionf targetRotation;
    float gravityWeight;
    bool applied;
};
