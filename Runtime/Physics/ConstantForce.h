#pragma once
// ConstantForce: pushes the Rigidbody of its own game object with four fixed vectors every fixed step (a
// world force, a body-space force at the centre of mass, a world torque, a body-space torque). Main thread.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"

class ConstantForce : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(ConstantForce, Behaviour)
public:
    ConstantForce(MemoryLabel label, ObjectCreationMode mode);
    ~ConstantForce() override;
    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Vector3f m_Force{0, 0, 0};
    Vector3f m_RelativeForce{0, 0, 0};
    Vector3f m_Torque{0, 0, 0};
    Vector3f m_RelativeTorque{0, 0, 0};

private:
    BehaviourListNode m_FixedUpdateNode;
};
