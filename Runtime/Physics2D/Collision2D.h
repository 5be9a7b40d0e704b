#pragma once
// The record of one touching pair of 2D colliders, kept by the collision listener and passed as the value of
// the 2D collision messages (parameter type 100007).
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Serialization/SerializationTypes.h"

class Collider2D;
class Rigidbody2D;

enum Collision2DState : SInt32 {
    kCollision2DDead = 0,
    kCollision2DEntered = 1,
    kCollision2DExited = 2,
    kCollision2DStaying = 3,
    kCollision2DRecreating = 4,
};

struct Collision2DRecord {
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    SInt32 pointCount = 0;
    SInt32 fixtureContacts = 0;
    Vector2f normal{0, 0};  // from A toward B
    Vector2f points[2] = {{0, 0}, {0, 0}};
    float separations[2] = {0, 0};
    Vector2f relativeVelocity{0, 0};  // B's material point minus A's, at point 0
    SInt32 state = kCollision2DDead;
    UInt8 swapped = 0;  // during delivery: 1 while A's side receives
    UInt8 isTrigger = 0;
    UInt8 reported = 0;
    UInt8 enabled = 0;
};
