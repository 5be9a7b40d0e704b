#pragma once
// The 3D joints. Joint ties the Rigidbody of its own game object to a connected Rigidbody or to the world
// through one kit joint: it computes the two local frames from its anchor and axis (the connected anchor
// following the anchor when configured automatically), keeps the kit joint's actors in step with the bodies,
// and makes and releases the kit joint as the component wakes and sleeps. The hinge turns about its axis with
// an optional limit, motor or spring; the fixed joint holds the pose the bodies had when it was made; the
// spring joint keeps the distance between its two points in a range with a spring. A joint that breaks is
// reported by the physics manager ("OnJointBreak") and destroyed. Joints are configured by stored data only.
// Main thread.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

namespace physicskit {
class PkJoint;
}
class Rigidbody;

namespace Vexil {

class Joint : public Component {
    VEXIL_DECLARE_OBJECT_CLASS(Joint, Component)
public:
    Joint(MemoryLabel label, ObjectCreationMode mode);
    ~Joint() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;

    // A which-set: 1 the frames' rotations, 2 their positions, 3 both.
    enum { kFrameRotations = 1, kFramePositions = 2, kFrameBoth = 3 };

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool value);
    virtual void SetEnableCollision(bool value);
    // The joint point and two perpendicular unit directions (the axis and the normal) in world space.
    virtual void ComputeWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    // Makes the kit joint when there is none and applies every setting.
    virtual void Create() = 0;
    virtual void UpdateFrames(int which);

    void DestroyPhysicsJoint();
    void SetupLocalPoses(int which);
    // The connected side's joint point in world space; with automatic configuration it first makes the
    // connected anchor follow the anchor.
    Vector3f GetWorldConnectedAnchor(bool autoConfigure);
    void SetEnablePreprocessing(bool value);
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    // The force and torque the kit joint applied in the last step.
    void GetConstraintForce(Vector3f& linear, Vector3f& angular) const;

    physicskit::PkJoint* GetPhysicsJoint() const { return m_PhysicsJoint; }
    Rigidbody* OwnBody() const;
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(PPtr<Rigidbody> body) { m_ConnectedBody = body; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    const Vector3f& GetAxis() const { return m_Axis; }
    float GetBreakForce() const { return m_BreakForce; }
    bool GetEnableCollision() const { return m_EnableCollision; }

    static void InitializeClass() {}
    static void CleanupClass() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // The stored walk before a class's own fields: the connected body, then (with anchors) the anchor, the
    // axis (when stored), the automatic flag and the connected anchor.
    template <class TransferFunction>
    void TransferJointHead(TransferFunction& transfer, bool anchors, bool axis);
    // The four fields every joint stores last.
    template <class TransferFunction>
    void TransferJointTail(TransferFunction& transfer);
    // The common tail of every Create, with the kit actor slot that takes the owner's body.
    void FinishCreate(int ownActorIndex);

    bool m_AutoConfigureConnectedAnchor = true;
    physicskit::PkJoint* m_PhysicsJoint = nullptr;
    Vector3f m_Anchor{0, 0, 0};
    Vector3f m_ConnectedAnchor{0, 0, 0};
    Vector3f m_Axis{1, 0, 0};
    bool m_FramesSet = false;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision = false;
    bool m_EnablePreprocessing = true;
    PPtr<Rigidbody> m_ConnectedBody;
};

struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;  // degrees, for the hinge
    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct JointMotor {
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;
    SInt32 freeSpin = 0;
    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct JointLimits {
    float min = 0.0f;  // degrees
    float minBounce = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float contactDistance = 0.0f;
    static const char* GetTypeString() { return "JointLimits"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class HingeJoint : public Joint {
    VEXIL_DECLARE_OBJECT_CLASS(HingeJoint, Joint)
public:
    HingeJoint(MemoryLabel label, ObjectCreationMode mode);
    ~HingeJoint() override;
    void CheckConsistency() override;
    // A revolute kit joint, or a D6 one whose twist drive carries the spring; none with motor and spring both.
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetUseLimits(bool value);
    void SetLimits(const JointLimits& limits);
    void SetUseMotor(bool value);
    void SetMotor(const JointMotor& motor);
    void SetUseSpring(bool value);
    void SetSpring(const JointSpring& spring);

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;

private:
    bool HasD6() const;
};

class FixedJoint : public Joint {
    VEXIL_DECLARE_OBJECT_CLASS(FixedJoint, Joint)
public:
    FixedJoint(MemoryLabel label, ObjectCreationMode mode);
    ~FixedJoint() override;
    void Reset() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class SpringJoint : public Joint {
    VEXIL_DECLARE_OBJECT_CLASS(SpringJoint, Joint)
public:
    SpringJoint(MemoryLabel label, ObjectCreationMode mode);
    ~SpringJoint() override;
    void Reset() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Spring = 10.0f;
    float m_Damper = 0.2f;
};

}  // namespace Vexil
