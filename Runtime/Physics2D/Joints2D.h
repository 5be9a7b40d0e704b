#pragma once
// The 2D joints: Joint2D ties the Rigidbody2D of its own game object to a connected Rigidbody2D or, without one,
// to the world's static ground body, owning at most one Box2D joint: made when the joint becomes enabled and
// active, destroyed when it is disabled, deactivated or destroyed, made again when a body moves or a parameter
// changes. AnchoredJoint2D adds the two anchors; the five concrete joints fill one Box2D definition each. Joints
// are configured by stored data only. Main thread, outside the world's step.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class b2Joint;
struct b2JointDef;
class Rigidbody2D;

class Joint2D : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Joint2D, Behaviour)
public:
    Joint2D(MemoryLabel label, ObjectCreationMode mode);
    ~Joint2D() override;

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Fills the concrete joint's definition and hands it to CreateJointFromDefinition.
    virtual void CreateJoint() = 0;
    // Going away: the component or its game object is being destroyed (hinge and slider forget their
    // reference angle then).
    virtual void DestroyJoint(bool goingAway);
    // DestroyJoint, then CreateJoint while the joint is enabled and its game object active.
    void RecreateJoint(bool goingAway);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass() {}

    b2Joint* GetJoint() const { return m_Joint; }
    void SetConnectedBody(PPtr<Rigidbody2D> body) { m_ConnectedRigidBody = body; }
    PPtr<Rigidbody2D> GetConnectedBody() const { return m_ConnectedRigidBody; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    // The world is going: its joints go with it, so the joint forgets its pointer without destroying it.
    void ForgetJoint() { m_Joint = nullptr; }

protected:
    // The Rigidbody2D of the joint's own game object (null when it has none).
    Rigidbody2D* OwnBody() const;
    // The connected Rigidbody2D when the reference resolves; null for the ground body.
    Rigidbody2D* ConnectedBody() const;
    // Whether a joint may be made: the own object is active and a resolving connected body's object is too.
    bool PassesConnectedBodyGate() const;
    // Bodies, collide-connected and user data into the definition, then the joint in the world; warns and makes
    // nothing when the joint connects to itself or its object has no Rigidbody2D.
    void CreateJointFromDefinition(b2JointDef& def);

    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_EnableCollision = false;
    b2Joint* m_Joint = nullptr;
};

class AnchoredJoint2D : public Joint2D {
    VEXIL_DECLARE_OBJECT_CLASS(AnchoredJoint2D, Joint2D)
public:
    AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~AnchoredJoint2D() override;

    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetAnchor(const Vector2f& anchor);
    void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }

    // The body-local anchors: each anchor times the lossy scale of its body's transform (the ground body's
    // connected anchor is a world position, unscaled).
    Vector2f LocalAnchorA() const;
    Vector2f LocalAnchorB() const;

protected:
    // The local anchors into the library's definition, then the joint made from it (CreateJointFromDefinition).
    template <class Definition>
    void CreateAnchoredJoint(Definition& def);

    Vector2f m_Anchor{0, 0};
    Vector2f m_ConnectedAnchor{0, 0};
};

struct JointMotor2D {
    float m_MotorSpeed = 0.0f;  // degrees per second
    float m_MaximumMotorForce = 10000.0f;
    static const char* GetTypeString() { return "JointMotor2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct JointAngleLimits2D {
    float m_LowerAngle = 0.0f;  // degrees
    float m_UpperAngle = 359.0f;
    static const char* GetTypeString() { return "JointAngleLimits2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct JointTranslationLimits2D {
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;
    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class DistanceJoint2D : public AnchoredJoint2D {
    VEXIL_DECLARE_OBJECT_CLASS(DistanceJoint2D, AnchoredJoint2D)
public:
    DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~DistanceJoint2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void CreateJoint() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_Distance = 1.0f;
    // A rope: the bodies may come closer than the distance, never farther.
    bool m_MaxDistanceOnly = false;
};

class HingeJoint2D : public AnchoredJoint2D {
    VEXIL_DECLARE_OBJECT_CLASS(HingeJoint2D, AnchoredJoint2D)
public:
    HingeJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~HingeJoint2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void CreateJoint() override;
    void DestroyJoint(bool goingAway) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    JointMotor2D m_Motor;
    JointAngleLimits2D m_AngleLimits;
    bool m_UseMotor = false;
    bool m_UseLimits = false;
    // Kept across rebuilds so the bodies keep their rest angle; never stored.
    bool m_HasSavedReferenceAngle = false;
    float m_SavedReferenceAngle = 0.0f;  // radians
};

class SliderJoint2D : public AnchoredJoint2D {
    VEXIL_DECLARE_OBJECT_CLASS(SliderJoint2D, AnchoredJoint2D)
public:
    SliderJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~SliderJoint2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void CreateJoint() override;
    void DestroyJoint(bool goingAway) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_Angle = 0.0f;  // degrees: the sliding axis in the own body
    JointMotor2D m_Motor;
    JointTranslationLimits2D m_TranslationLimits;
    bool m_UseMotor = false;
    bool m_UseLimits = false;
    bool m_HasSavedReferenceAngle = false;
    float m_SavedReferenceAngle = 0.0f;
};

class SpringJoint2D : public AnchoredJoint2D {
    VEXIL_DECLARE_OBJECT_CLASS(SpringJoint2D, AnchoredJoint2D)
public:
    SpringJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~SpringJoint2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void CreateJoint() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    float m_Frequency = 1.0f;  // Hz; 0 holds the distance rigidly
};

struct JointSuspension2D {
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f;
    float m_Angle = 90.0f;  // degrees: the suspension axis in the own body
    static const char* GetTypeString() { return "JointSuspension2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class WheelJoint2D : public AnchoredJoint2D {
    VEXIL_DECLARE_OBJECT_CLASS(WheelJoint2D, AnchoredJoint2D)
public:
    WheelJoint2D(MemoryLabel label, ObjectCreationMode mode);
    ~WheelJoint2D() override;
    void CheckConsistency() override;
    void Reset() override;
    // Only with a connected body: a wheel never joins the ground body.
    void CreateJoint() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    JointSuspension2D m_Suspension;
    JointMotor2D m_Motor;
    bool m_UseMotor = false;
};

// The Joint2D a Box2D joint belongs to; null for none.
Joint2D* JointOwner(const b2Joint* joint);
