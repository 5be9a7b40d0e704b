#pragma once
// The world's contact listener and contact filter. The filter lets two fixtures meet unless their layers do
// not collide or they share a body; the listener keeps one record per touching collider pair, counted over
// their fixtures, and turns the step's changes into one message per pair after the step.
#include "Runtime/Physics2D/Internal/Box2D.h"

class Collider2D;
class Rigidbody2D;

class ContactFilter2D final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

class CollisionListener2D final : public b2ContactListener {
public:
    CollisionListener2D();
    ~CollisionListener2D() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void SetColliderContactsState(Collider2D& collider, int state);
    void ForgetCollider(Collider2D& collider);
    void ForgetRigidbody(Rigidbody2D& body);
    void WorldDestroyed();
    void ApplyEffectors(float dt);
    void RunStaticTriggerPass();
    void DeliverMessages();

    struct State;

private:
    State* m_State;
};

CollisionListener2D& GetCollisionListener2D();
