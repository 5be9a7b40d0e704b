#include "Runtime/Physics2D/Physics2DRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace {
void NoRegistration() {}
}  // namespace

void RegisterPhysics2DClassLifecycles()
{
    SetClassLifecycleCallbacks(Physics2DSettings::GetClassIDStatic(), &Physics2DSettings::RegisterClass,
                               &Physics2DSettings::InitializeClass, nullptr, &Physics2DSettings::CleanupClass);
    SetClassLifecycleCallbacks(PhysicsMaterial2D::GetClassIDStatic(), &PhysicsMaterial2D::RegisterClass, nullptr,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(Rigidbody2D::GetClassIDStatic(), &Rigidbody2D::RegisterClass,
                               &Rigidbody2D::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(Collider2D::GetClassIDStatic(), &Collider2D::RegisterClass, &Collider2D::InitializeClass,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(BoxCollider2D::GetClassIDStatic(), &BoxCollider2D::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(CircleCollider2D::GetClassIDStatic(), &CircleCollider2D::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(EdgeCollider2D::GetClassIDStatic(), &EdgeCollider2D::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(PolygonCollider2D::GetClassIDStatic(), &PolygonCollider2D::RegisterClass,
                               &PolygonCollider2D::InitializeClass, nullptr, nullptr);
}

void RegisterPhysics2DModule()
{
    RegisterPhysics2DClassLifecycles();
    RegisterModule(&NoRegistration, &CreatePhysics2DManager, &DestroyPhysics2DManager);
}
