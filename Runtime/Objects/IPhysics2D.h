#pragma once
// The 2D physics module as the core reaches it (GetPhysics2DInterface, ModuleInterfaces.h): its fixed step and
// interpolation (the player's frame slots 12 and 11 call them), the script form of a 2D collision message's
// value, and the nearest 2D collider hit by a 3D ray (the cameras' 2D pick). Null while the module is absent.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/SerializationTypes.h"

namespace Vexil {
class GameObject;
}
class Collider2D;

// One 2D query hit, laid out as the scripts' RaycastHit2D.
struct RaycastHit2D {
    Vector2f centroid{0, 0};
    Vector2f point{0, 0};
    Vector2f normal{0, 0};
    float distance = 0.0f;
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};

class IPhysics2D {
public:
    virtual ~IPhysics2D() = default;
    virtual void FixedUpdate() = 0;
    virtual void Interpolate() = 0;
    // The script Collision2D of a 2D collision message's value; null when none.
    virtual ScriptingObjectPtr CreateScriptingCollision2D(const void* record) = 0;
    // The first collider hit by the ray (unit direction) within the distance on a layer of the mask.
    virtual bool GetRayIntersection(const Vector3f& origin, const Vector3f& direction, UInt32 layerMask,
                                    RaycastHit2D& hit, float distance) = 0;
    // The game object of the hit collider's rigid body when it has one, else of the collider; null for none.
    virtual Vexil::GameObject* GetHitGameObject(const RaycastHit2D& hit) = 0;
};
