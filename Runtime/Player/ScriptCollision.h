#pragma once
// The conversion of one physics contact pair into what a script's collision message receives: the other
// body and collider as script objects, the relative velocity, and the contact points as a script array of
// 32-byte values, all seen from one side of the pair. Main thread (it makes script objects).
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/ScriptingTypes.h"

class Object;

// One contact of a pair as the physics module reports it.
struct PhysicsContact {
    Vector3f point;
    Vector3f normal;
    SInt32 colliderIDs[2];  // instance IDs of the pair's two colliders at this contact
};

// A pair of touching bodies. `flipped` is the side flag: set, the collision is seen from the first side.
struct PhysicsContactPair {
    Object* rigidbodies[2];  // either may be null (a static collider)
    Object* colliders[2];
    Vector3f relativeVelocity;
    bool flipped;
    dynamic_array<PhysicsContact> contacts;
};

// One element of the script contact array. 32 bytes.
struct ScriptContactPoint {
    Vector3f point;
    Vector3f normal;
    SInt32 thisColliderID;
    SInt32 otherColliderID;
};
static_assert(sizeof(ScriptContactPoint) == 32, "the script side's contact point value is 32 bytes");

// The script collision's fields.
struct ScriptCollision {
    Vector3f relativeVelocity;
    ScriptingObjectPtr rigidbody;  // script object of the body; null for none
    ScriptingObjectPtr collider;
    ScriptingArrayPtr contacts;  // of the script class ContactPoint; null while that class is not loaded
};

// Seen from the flagged side: that side's (the first) body and collider, the relative velocity as stored,
// each normal negated and the collider IDs (second, first). From the other side: the second body and
// collider, the velocity negated, the normals as stored and the IDs (first, second). Contacts keep their
// order.
ScriptCollision MakeScriptCollision(const PhysicsContactPair& pair);
