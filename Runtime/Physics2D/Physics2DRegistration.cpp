/*
 * Hands the engine the class callbacks of the 2D physics types and the module's create and destroy
 * functions. Only function pointers are passed on here; the world and the manager are made later,
 * when the engine runs those callbacks. RegisterPhysics2DModule is the entry point and registers
 * the classes before the module.
 */
#include "Runtime/Physics2D/Physics2DRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/Effectors2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <initializer_list>
#include <utility>

namespace {
// Fills the registration slot of RegisterModule with a function that does nothing, because
// RegisterPhysics2DModule has already registered the classes directly.
void NoRegistration() {}
}  // namespace

void RegisterPhysics2DClassLifecycles()
{
    // The settings are the one class here with a clean-up callback: their InitializeClass makes
    // the Box2D world and CleanupClass takes it down, so the two must stay paired.
    SetClassLifecycleCallbacks(Physics2DSettings::GetClassIDStatic(), &Physics2DSettings::RegisterClass,
                               &Physics2DSettings::InitializeClass, nullptr, &Physics2DSettings::CleanupClass);
    // A null pointer marks a callback that the class does not have; the material needs only its
    // registration.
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
    // Unlike the box, circle and edge colliders, the polygon collider has a class initialise,
    // which must be passed or it would not be run through these callbacks.
    SetClassLifecycleCallbacks(PolygonCollider2D::GetClassIDStatic(), &PolygonCollider2D::RegisterClass,
                               &PolygonCollider2D::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(Joint2D::GetClassIDStatic(), &Joint2D::RegisterClass, &Joint2D::InitializeClass, nullptr,
                               nullptr);
    // The classes in this table have a register function and nothing else. A class that gains an
    // InitializeClass or CleanupClass must leave the table for a call of its own, since the loop
    // passes null for both.
    for (const auto& [id, registerClass] : std::initializer_list<std::pair<int, void (*)()>>{
             {AnchoredJoint2D::GetClassIDStatic(), &AnchoredJoint2D::RegisterClass},
             {DistanceJoint2D::GetClassIDStatic(), &DistanceJoint2D::RegisterClass},
             {HingeJoint2D::GetClassIDStatic(), &HingeJoint2D::RegisterClass},
             {SliderJoint2D::GetClassIDStatic(), &SliderJoint2D::RegisterClass},
             {SpringJoint2D::GetClassIDStatic(), &SpringJoint2D::RegisterClass},
             {WheelJoint2D::GetClassIDStatic(), &WheelJoint2D::RegisterClass},
             {PhysicsUpdateBehaviour2D::GetClassIDStatic(), &PhysicsUpdateBehaviour2D::RegisterClass},
             {ConstantForce2D::GetClassIDStatic(), &ConstantForce2D::RegisterClass},
             {Effector2D::GetClassIDStatic(), &Effector2D::RegisterClass},
             {PointEffector2D::GetClassIDStatic(), &PointEffector2D::RegisterClass},
             {SurfaceEffector2D::GetClassIDStatic(), &SurfaceEffector2D::RegisterClass}})
        SetClassLifecycleCallbacks(id, registerClass, nullptr, nullptr, nullptr);
    // The area and platform effectors stand outside the table because each has an InitializeClass.
    SetClassLifecycleCallbacks(AreaEffector2D::GetClassIDStatic(), &AreaEffector2D::RegisterClass,
                               &AreaEffector2D::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(PlatformEffector2D::GetClassIDStatic(), &PlatformEffector2D::RegisterClass,
                               &PlatformEffector2D::InitializeClass, nullptr, nullptr);
}

void RegisterPhysics2DModule()
{
    RegisterPhysics2DClassLifecycles();
    // The manager's creation and destruction are passed as callbacks and are not called here.
    RegisterModule(&NoRegistration, &CreatePhysics2DManager, &DestroyPhysics2DManager);
}
