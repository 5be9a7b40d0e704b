#pragma once
// WheelCollider (class 146): a sprung wheel on a rigid body. It has no kit shape: every body carrying wheel
// colliders in its hierarchy owns one kit vehicle without drive, and each wheel collider holds one of its slots
// (1 to 20; a released slot is reused before the vehicle grows). The suspension and friction settings become
// the slot's kit data; the tyre force comes from the two friction curves (WheelTireForce). Wheels take no
// material and are never triggers. Main thread.
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints.h"

class Rigidbody;

// A friction curve: rising to the extremum, easing to the asymptote, flat beyond; scaled by the stiffness.
struct WheelFrictionCurve {
    float m_ExtremumSlip = 1.0f;
    float m_ExtremumValue = 20000.0f;
    float m_AsymptoteSlip = 2.0f;
    float m_AsymptoteValue = 10000.0f;
    float m_Stiffness = 1.0f;
    bool operator==(const WheelFrictionCurve&) const = default;
    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class WheelCollider : public Collider {
    VEXIL_DECLARE_OBJECT_CLASS(WheelCollider, Collider)
public:
    WheelCollider(MemoryLabel label, ObjectCreationMode mode);
    ~WheelCollider() override;
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeClass();

    bool AcceptsMaterial() const override { return false; }
    bool AcceptsTrigger() const override { return false; }
    Rigidbody* GetAttachedRigidbody() const override { return m_AttachedBody; }
    void BuildShape(Rigidbody* ignore) override;
    void ApplyScale() override {}
    void ReleaseShape() override;
    void BuildShapeIfNeeded() override;
    void HandleTransformChange(int mask) override;
    void ApplyWheelLayer();

    // Setters: the field, clamped, and the kit data when the wheel exists.
    void SetCenter(const Vector3f& centre);
    void SetRadius(float radius);
    void SetSuspensionSpring(const Vexil::JointSpring& spring);
    void SetSuspensionDistance(float distance);
    void SetForceAppPointDistance(float distance);
    void SetWheelMass(float mass);
    void SetWheelDampingRate(float rate);
    void SetForwardFriction(const WheelFrictionCurve& curve);
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    const Vexil::JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    float GetWheelMass() const { return m_Mass; }
    float GetWheelDampingRate() const { return m_WheelDampingRate; }
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }

    int GetWheelIndex() const { return m_WheelIndex; }
    // The sizes under the Transform's y scale (absolute, at least 1e-5).
    float ScaledRadius() const;
    float ScaledSuspensionDistance() const;
    float ScaledForceAppPointDistance() const;
    // The module's scene went with this wheel's vehicle: no wheel any more.
    void ForgetWheel();

    // The body's mass or mass frame changed: every enabled slot's offsets and sprung mass follow.
    static void RecomputeSprungMasses(Rigidbody& body, physicskit::PkVehicleNoDrive& vehicle, float mass);
    // The kit's tyre callback over the two friction curves at shaderData (forward, then sideways).
    static void WheelTireForce(const void* shaderData, float tireFriction, float longSlip, float latSlip, float camber,
                               float wheelOmega, float wheelRadius, float recipWheelRadius, float restTireLoad,
                               float normalisedTireLoad, float tireLoad, float gravity, float recipGravity,
                               float& wheelTorque, float& tireLongForceMag, float& tireLatForceMag,
                               float& tireAlignMoment);
    // A curve's value at a slip of 0 or more.
    static float CurveValue(const WheelFrictionCurve& curve, float slip);

private:
    void AttachWheel(Rigidbody* ignore);
    void GrowVehicle(Rigidbody& body);
    void SetupWheel(Rigidbody& body, physicskit::PkVehicleNoDrive& vehicle, UInt32 slot);
    void ComputeWheelOffsets(Rigidbody& body, const physicskit::PkVec3& direction, physicskit::PkVec3& centre,
                             physicskit::PkVec3& forcePoint) const;
    // The vehicle while the wheel, its body and the body's actor exist; else null.
    physicskit::PkVehicleNoDrive* LiveVehicle() const;
    void WakeBody() const;
    // The live vehicle, this wheel's centre and force point set again from its body; null when the wheel is not
    // live.
    physicskit::PkVehicleNoDrive* PlaceLiveWheel();
    // A live wheel's offsets and suspension travel set again (with the spring's rates when given), the body woken.
    void ApplySuspension(const Vexil::JointSpring* spring);
    void SetFriction(WheelFrictionCurve& friction, const WheelFrictionCurve& curve);

    Vector3f m_Center{0, 0, 0};
    float m_Radius = 0.5f;
    Vexil::JointSpring m_SuspensionSpring{35000.0f, 4500.0f, 0.5f};
    float m_SuspensionDistance = 0.3f;
    float m_ForceAppPointDistance = 0.0f;
    float m_Mass = 20.0f;
    float m_WheelDampingRate = 0.25f;
    // The kit reads the sideways curve right after the forward one: they stay next to each other.
    WheelFrictionCurve m_ForwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve m_SidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    Rigidbody* m_AttachedBody = nullptr;
    int m_WheelIndex = -1;
};
