#pragma once
// Installed by the 3D physics module at start-up; until that module is built no ray hits anything.
// The nearest-hit ray cast that cameras' mouse events and scripts' camera ray casts go through. Main thread.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/SerializationTypes.h"

namespace Vexil {
class GameObject;
}

struct PhysicsRaycastHooks {
    // The game object of the nearest collider that the ray from `origin` along the unit `direction` hits within
    // `distance`, on a layer of `layerMask`; null when nothing is hit.
    Vexil::GameObject* (*raycastClosest)(const Vector3f& origin, const Vector3f& direction, float distance,
                                         UInt32 layerMask) = [](const Vector3f&, const Vector3f&, float, UInt32) {
        return static_cast<Vexil::GameObject*>(nullptr);
    };
};

const PhysicsRaycastHooks& GetPhysicsRaycastHooks();
// SetPhysicsRaycastHooks({.raycastClosest = &Closest}): an omitted or null entry keeps what is installed.
void SetPhysicsRaycastHooks(const PhysicsRaycastHooks& hooks, const char* owner = __builtin_FILE());
void ResetPhysicsRaycastHooks();
