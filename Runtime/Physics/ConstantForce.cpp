/*
 * Feeds four stored vectors to the Rigidbody on the same game object at each fixed step.
 * AddToManager links this component's list node into the fixed-step manager, which leads to
 * FixedUpdate, and RemoveFromManager takes the node out again. The body is looked up afresh in
 * each step, so no pointer to it outlives the call.
 */
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Physics/Rigidbody.h"

ConstantForce::ConstantForce(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_FixedUpdateNode(this)
{
}
ConstantForce::~ConstantForce() = default;

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Plain vectors refer to no other object, so the remap kinds have nothing to do here.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Force, "m_Force", 0x200000);
        transfer.Transfer(m_RelativeForce, "m_RelativeForce", 0x200000);
        transfer.Transfer(m_Torque, "m_Torque", 0x200000);
        transfer.Transfer(m_RelativeTorque, "m_RelativeTorque", 0x200000);
    }
}

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

void ConstantForce::FixedUpdate()
{
    // An unattached component has no game object to search, so it takes the same null path as an
    // object without a Rigidbody.
    Rigidbody* body =
        IsAttached() ? static_cast<Rigidbody*>(GetGameObject().FindComponentByClassID(Rigidbody::GetClassIDStatic()))
                     : nullptr;
    VEXIL_FAIL_IF_OBJECT(body == nullptr, GetInstanceID(),
                         "ConstantForce requires a Rigidbody component, but non is present.");
    body->AddForce(m_Force, kForceModeForce);
    body->AddRelativeForce(m_RelativeForce, kForceModeForce);
    body->AddTorque(m_Torque, kForceModeForce);
    body->AddRelativeTorque(m_RelativeTorque, kForceModeForce);
}

void ConstantForce::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1); }
void ConstantForce::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode); }

VEXIL_IMPLEMENT_OBJECT_CLASS(ConstantForce, 75, false)
