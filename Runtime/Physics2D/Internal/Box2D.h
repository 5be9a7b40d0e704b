#pragma once
// The one adapter over the packaged Box2D 2.4.1: the library's header, and what this module needs in place of
// the calls 2.4.1 changed. User data travels through the definitions (`b2Body::SetUserData` is declared in the
// header but not built into the library); an edge becomes two-sided edge fixtures; the rope joint is a distance
// joint. Every other file of the module reaches Box2D through this header.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"

#include <box2d/box2d.h>

#include <cstdint>

class Collider2D;
class Rigidbody2D;

inline b2Vec2 ToB2(const Vector2f& v) { return b2Vec2(v.x, v.y); }
inline Vector2f FromB2(const b2Vec2& v) { return Vector2f(v.x, v.y); }

inline void SetBodyOwner(b2BodyDef& def, Rigidbody2D* owner)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
}
inline void SetFixtureOwner(b2FixtureDef& def, Collider2D* owner)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
}
// The Rigidbody2D of a body; null for the ground body.
inline Rigidbody2D* BodyOwner(const b2Body* body)
{
    return body != nullptr ? reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}
inline Collider2D* FixtureOwner(const b2Fixture* fixture)
{
    return fixture != nullptr ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer)
                              : nullptr;
}

// The library's movement caps per step, compile-time constants of the package.
inline constexpr float kBox2DMaxTranslation = b2_maxTranslation;
inline constexpr float kBox2DMaxRotation = b2_maxRotation;
