/*
 * Hands the class registry the lifecycle functions of the physics classes, so that engine start-up
 * can bring them up and take them down. Each call pairs a class ID with that class's registration
 * function and, where the class has set-up of its own, an initialise function. PhysicsManager
 * alone also gives a clean-up function. Only function pointers are passed on: nothing here creates
 * an object or calls the physics kit.
 */
#include "Runtime/Physics/PhysicsRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"

// Classes whose registration is enough pass null for the other callbacks. A new physics class
// needs a call of its own here, with its header included above.
void RegisterPhysicsClassLifecycles()
{
    // The manager passes its module-wide initialise and clean-up functions instead of a class
    // initialise. The last argument is the clean-up, which every other call here leaves null.
    SetClassLifecycleCallbacks(PhysicsManager::GetClassIDStatic(), &PhysicsManager::RegisterClass,
                               &PhysicsManager::InitializeModule, nullptr, &PhysicsManager::CleanupModule);
    SetClassLifecycleCallbacks(PhysicMaterial::GetClassIDStatic(), &PhysicMaterial::RegisterClass,
                               &PhysicMaterial::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(Rigidbody::GetClassIDStatic(), &Rigidbody::RegisterClass, &Rigidbody::InitializeClass,
                               nullptr, nullptr);
    // The collider base has its own row with an initialise function; the box, sphere and capsule
    // rows pass null there.
    SetClassLifecycleCallbacks(Collider::GetClassIDStatic(), &Collider::RegisterClass, &Collider::InitializeClass,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(BoxCollider::GetClassIDStatic(), &BoxCollider::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(SphereCollider::GetClassIDStatic(), &SphereCollider::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(CapsuleCollider::GetClassIDStatic(), &CapsuleCollider::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(MeshCollider::GetClassIDStatic(), &MeshCollider::RegisterClass,
                               &MeshCollider::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(WheelCollider::GetClassIDStatic(), &WheelCollider::RegisterClass,
                               &WheelCollider::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(ConstantForce::GetClassIDStatic(), &ConstantForce::RegisterClass, nullptr, nullptr,
                               nullptr);
    // The joint classes live in the Vexil namespace, so their names must be qualified. The base
    // and its five kinds register without an initialise function.
    SetClassLifecycleCallbacks(Vexil::Joint::GetClassIDStatic(), &Vexil::Joint::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(Vexil::HingeJoint::GetClassIDStatic(), &Vexil::HingeJoint::RegisterClass, nullptr,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(Vexil::FixedJoint::GetClassIDStatic(), &Vexil::FixedJoint::RegisterClass, nullptr,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(Vexil::SpringJoint::GetClassIDStatic(), &Vexil::SpringJoint::RegisterClass, nullptr,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(Vexil::CharacterJoint::GetClassIDStatic(), &Vexil::CharacterJoint::RegisterClass,
                               nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(Vexil::ConfigurableJoint::GetClassIDStatic(), &Vexil::ConfigurableJoint::RegisterClass,
                               nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(CharacterController::GetClassIDStatic(), &CharacterController::RegisterClass,
                               &CharacterController::InitializeClass, nullptr, nullptr);
}
