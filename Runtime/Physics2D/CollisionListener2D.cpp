#include "Runtime/Physics2D/Internal/CollisionListener2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    Collider2D* a = FixtureOwner(fixtureA);
    Collider2D* b = FixtureOwner(fixtureB);
    if (a == nullptr || b == nullptr || a == b || !a->IsAttached() || !b->IsAttached())
        return false;
    if (fixtureA->GetBody() == fixtureB->GetBody())
        return false;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr ||
           !settings->GetIgnoreLayerCollision(int(a->GetGameObject().GetLayer()), int(b->GetGameObject().GetLayer()));
}

struct CollisionListener2D::State {};

CollisionListener2D::CollisionListener2D() : m_State(new State()) {}
CollisionListener2D::~CollisionListener2D() { delete m_State; }

void CollisionListener2D::BeginContact(b2Contact*) {}
void CollisionListener2D::EndContact(b2Contact*) {}
void CollisionListener2D::SetColliderContactsState(Collider2D&, int) {}
void CollisionListener2D::ForgetCollider(Collider2D&) {}
void CollisionListener2D::ForgetRigidbody(Rigidbody2D&) {}
void CollisionListener2D::WorldDestroyed() {}
void CollisionListener2D::ApplyEffectors(float) {}
void CollisionListener2D::RunStaticTriggerPass() {}
void CollisionListener2D::DeliverMessages() {}
