#include "Runtime/Physics/WheelCollider.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Internal/ComponentTransform.h"

#include <algorithm>
#include <cmath>

using namespace physicskit;

namespace {

constexpr float kMinimumSize = 1e-5f;

void HandleWheelLayers(Object* receiver, int, MessageData&)
{
    static_cast<WheelCollider*>(receiver)->ApplyWheelLayer();
}
void HandleWheelRecreate(Object* receiver, int, MessageData&)
{
    static_cast<WheelCollider*>(receiver)->BuildShape(nullptr);
}
void HandleWheelTransform(Object* receiver, int, MessageData& data)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    static_cast<WheelCollider*>(receiver)->HandleTransformChange(data.GetInt());
}

float YScale(const Vexil::Component& component)
{
    Transform* transform = TransformOf(component);
    return transform != nullptr ? transform->GetLossyScale().y : 1.0f;
}

float Scaled(const Vexil::Component& component, float value)
{
    return std::max(std::fabs(value * YScale(component)), kMinimumSize);
}

PkVec3 Add(const PkVec3& a, const PkVec3& b) { return PkVec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
PkVec3 Scale(const PkVec3& v, float s) { return PkVec3{v.x * s, v.y * s, v.z * s}; }

// A slot's centre and the point its suspension and tyre forces act at.
void SetWheelOffsets(PkVehicleWheelsSimData& wheels, UInt32 slot, const PkVec3& centre, const PkVec3& forcePoint)
{
    wheels.setWheelCentreOffset(slot, centre);
    wheels.setSuspForceAppPointOffset(slot, forcePoint);
    wheels.setTireForceAppPointOffset(slot, forcePoint);
}
// The force point moved along the slot's suspension travel to `fromCentre` past its centre.
void SetWheelForcePoint(PkVehicleWheelsSimData& wheels, UInt32 slot, float fromCentre)
{
    const PkVec3 forcePoint =
        Add(wheels.getWheelCentreOffset(slot), Scale(wheels.getSuspTravelDirection(slot), fromCentre));
    wheels.setSuspForceAppPointOffset(slot, forcePoint);
    wheels.setTireForceAppPointOffset(slot, forcePoint);
}
// A slot's wheel radius, and the moment of inertia of a disc of its mass.
void SetWheelRadiusData(PkVehicleWheelsSimData& wheels, UInt32 slot, float radius)
{
    PkVehicleWheelData wheel = wheels.getWheelData(slot);
    wheel.mRadius = radius;
    wheel.mMOI = 0.5f * wheel.mMass * radius * radius;
    wheels.setWheelData(slot, wheel);
}
// A slot's suspension travel (the distance split at the target position) and, when given, its spring.
void SetSuspensionTravel(PkVehicleWheelsSimData& wheels, UInt32 slot, float distance, float target,
                         const Vexil::JointSpring* spring)
{
    PkVehicleSuspensionData suspension = wheels.getSuspensionData(slot);
    if (spring != nullptr) {
        suspension.mSpringStrength = spring->spring;
        suspension.mSpringDamperRate = spring->damper;
    }
    suspension.mMaxCompression = distance * (1.0f - target);
    suspension.mMaxDroop = distance * target;
    wheels.setSuspensionData(slot, suspension);
}

}  // namespace

template <class TransferFunction>
void WheelFrictionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ExtremumSlip, "m_ExtremumSlip", 0x800);
    transfer.Transfer(m_ExtremumValue, "m_ExtremumValue", 0x800);
    transfer.Transfer(m_AsymptoteSlip, "m_AsymptoteSlip", 0x800);
    transfer.Transfer(m_AsymptoteValue, "m_AsymptoteValue", 0x800);
    transfer.Transfer(m_Stiffness, "m_Stiffness", 0x800);
}

WheelCollider::WheelCollider(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
WheelCollider::~WheelCollider() = default;

void WheelCollider::InitializeClass()
{
    const int id = GetClassIDStatic();
    RegisterMessageHandler(id, kOnLayersChanged, &HandleWheelLayers, kMessageParameterNone);
    RegisterMessageHandler(id, kForceRecreateCollider, &HandleWheelRecreate, kMessageParameterNone);
    RegisterMessageHandler(id, kOnTransformChanged, &HandleWheelTransform, kMessageParameterInt);
}

template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    Vexil::Component::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Center, "m_Center", 0x200000);
        transfer.Transfer(m_Radius, "m_Radius", 0x800);
        transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 0x800);
        transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 0x800);
        transfer.Transfer(m_ForceAppPointDistance, "m_ForceAppPointDistance", 0x800);
        transfer.Transfer(m_Mass, "m_Mass", 0x800);
        transfer.Transfer(m_WheelDampingRate, "m_WheelDampingRate", 0x800);
        transfer.Transfer(m_ForwardFriction, "m_ForwardFriction", 0);
        transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction", 0);
        transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
        transfer.AlignTo4();
    }
}

void WheelCollider::MainThreadCleanup()
{
    ReleaseShape();
    Super::MainThreadCleanup();
}

void WheelCollider::Deactivate(int operation)
{
    Super::Deactivate(operation);
    ReleaseShape();
}

void WheelCollider::CheckConsistency()
{
    Super::CheckConsistency();
    m_SuspensionSpring.targetPosition = std::clamp(m_SuspensionSpring.targetPosition, 0.0f, 1.0f);
}

void WheelCollider::Reset()
{
    Super::Reset();
    SetCenter(Vector3f(0, 0, 0));
    SetRadius(0.5f);
    SetSuspensionSpring(Vexil::JointSpring{35000.0f, 4500.0f, 0.5f});
    SetSuspensionDistance(0.3f);
    SetForceAppPointDistance(0.0f);
    SetWheelMass(20.0f);
    SetWheelDampingRate(0.25f);
    SetForwardFriction(WheelFrictionCurve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f});
    SetSidewaysFriction(WheelFrictionCurve{0.2f, 1.0f, 0.5f, 0.75f, 1.0f});
}

void WheelCollider::AwakeFromLoad(int awakeMode)
{
    if (m_WheelIndex != -1) {
        // Each setter only acts on a change: the stored values go through after a mark the fields never hold.
        const Vector3f centre = m_Center;
        const float radius = m_Radius, distance = m_SuspensionDistance, force = m_ForceAppPointDistance;
        const float mass = m_Mass, damping = m_WheelDampingRate;
        const Vexil::JointSpring spring = m_SuspensionSpring;
        const WheelFrictionCurve forward = m_ForwardFriction, sideways = m_SidewaysFriction;
        m_Center.x = m_Radius = m_SuspensionDistance = m_ForceAppPointDistance = m_Mass = m_WheelDampingRate = -1e30f;
        m_SuspensionSpring.spring = m_ForwardFriction.m_Stiffness = m_SidewaysFriction.m_Stiffness = -1e30f;
        SetCenter(centre);
        SetRadius(radius);
        SetSuspensionSpring(spring);
        SetSuspensionDistance(distance);
        SetForceAppPointDistance(force);
        SetWheelMass(mass);
        SetWheelDampingRate(damping);
        SetForwardFriction(forward);
        SetSidewaysFriction(sideways);
    }
    Super::AwakeFromLoad(awakeMode);
}

float WheelCollider::ScaledRadius() const { return Scaled(*this, m_Radius); }
float WheelCollider::ScaledSuspensionDistance() const { return Scaled(*this, m_SuspensionDistance); }
float WheelCollider::ScaledForceAppPointDistance() const { return Scaled(*this, m_ForceAppPointDistance); }

PkVehicleNoDrive* WheelCollider::LiveVehicle() const
{
    if (m_WheelIndex == -1 || m_AttachedBody == nullptr || m_AttachedBody->GetActor() == nullptr)
        return nullptr;
    return m_AttachedBody->GetVehicle();
}

void WheelCollider::WakeBody() const
{
    if (m_AttachedBody != nullptr && m_AttachedBody->GetActor() != nullptr && m_AttachedBody->GetActor()->getScene())
        m_AttachedBody->GetActor()->wakeUp();
}

void WheelCollider::BuildShape(Rigidbody* ignore)
{
    if (m_WheelIndex != -1)
        ReleaseShape();
    VEXIL_FAIL_IF_OBJECT(FindOwningRigidbody(ignore, false) == nullptr, GetInstanceID(),
                         "WheelCollider requires an attached Rigidbody to function.");
    AttachWheel(ignore);
}

void WheelCollider::AttachWheel(Rigidbody* ignore)
{
    Rigidbody* body = FindOwningRigidbody(ignore, false);
    body->EnsureActor(true);
    m_AttachedBody = body;
    VEXIL_FAIL_IF_OBJECT(
        body->GetActor() == nullptr, GetInstanceID(),
        "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?");
    if (PkVehicleNoDrive* vehicle = body->GetVehicle()) {
        for (UInt32 slot = 0; slot < vehicle->getNbWheels(); ++slot)
            if (vehicle->mWheelsSimData.getIsWheelDisabled(slot)) {
                SetupWheel(*body, *vehicle, slot);
                return;
            }
    }
    GrowVehicle(*body);
}

void WheelCollider::GrowVehicle(Rigidbody& body)
{
    PkVehicleNoDrive* old = body.GetVehicle();
    const int oldIndex = body.GetVehicleIndex();
    const UInt32 n = old != nullptr ? old->getNbWheels() : 0;
    if (n == PK_MAX_NB_WHEELS) {
        VEXIL_ERROR_OBJECT("Could not create wheel collider.  Maximum number of wheels per actor is 20.",
                           GetInstanceID());
        m_AttachedBody = nullptr;
        return;
    }
    PkVehicleNoDrive* vehicle = PkVehicleNoDrive::allocate(n + 1);
    if (vehicle == nullptr) {
        m_AttachedBody = nullptr;
        return;
    }
    // The results: one record a slot, the old ones kept (the old array goes here, vehicle or not).
    std::vector<PkWheelQueryResult>& results = body.GetWheelResults();
    std::vector<PkWheelQueryResult> grown(n + 1);
    std::copy_n(results.begin(), std::min<size_t>(n, results.size()), grown.begin());
    results.swap(grown);
    body.SetVehicle(vehicle);
    body.SetVehicleIndex(PhysicsManager::AddVehicle(vehicle, results.data(), n + 1));
    m_WheelIndex = int(n);
    PkVehicleWheelsSimData& wheels = vehicle->mWheelsSimData;
    wheels.setMinLongSlipDenominator(4.0f);
    if (old != nullptr) {
        wheels.setTireLoadFilterData(old->mWheelsSimData.getTireLoadFilterData());
        for (UInt32 i = 0; i < n; ++i) {
            wheels.copy(old->mWheelsSimData, i, i);
            vehicle->mWheelsDynData.setUserData(i, old->mWheelsDynData.getUserData(i));
            PkFilterData filter = old->mWheelsSimData.getSceneQueryFilterData(i);
            filter.word2 = (filter.word2 & 0xFFFF) | (UInt32(body.GetVehicleIndex() + 1) << 16);
            wheels.setSceneQueryFilterData(i, filter);
        }
    }
    SetupWheel(body, *vehicle, n);
    vehicle->setup(GetPhysicsObject(), body.GetActor(), wheels);
    vehicle->setToRestState();
    if (old != nullptr)
        for (UInt32 i = 0; i < n; ++i) {
            vehicle->mWheelsDynData.setWheelRotationSpeed(i, old->mWheelsDynData.getWheelRotationSpeed(i));
            vehicle->mWheelsDynData.setWheelRotationAngle(i, old->mWheelsDynData.getWheelRotationAngle(i));
            vehicle->mWheelsDynData.setTireForceShaderData(i, old->mWheelsDynData.getTireForceShaderData(i));
        }
    vehicle->mWheelsDynData.setTireForceShaderData(n, &m_ForwardFriction);
    vehicle->mWheelsDynData.setTireForceShaderFunction(&WheelTireForce);
    if (old != nullptr) {
        PhysicsManager::RemoveVehicle(old, oldIndex);
        old->free();
    }
}

void WheelCollider::ComputeWheelOffsets(Rigidbody& body, const PkVec3& direction, PkVec3& centre,
                                        PkVec3& forcePoint) const
{
    Transform* own = TransformOf(*this);
    Transform* bodyTransform = TransformOf(body);
    Vector3f p = m_Center;
    if (own != nullptr && bodyTransform != nullptr)
        p = bodyTransform->InverseTransformPoint(own->TransformPoint(m_Center));
    p -= body.GetCenterOfMass();
    const float t = m_SuspensionSpring.targetPosition;
    centre = Add(ToKit(p), Scale(direction, (1.0f - t) * ScaledSuspensionDistance()));
    forcePoint = Add(centre, Scale(direction, ScaledRadius() - ScaledForceAppPointDistance()));
}

void WheelCollider::SetupWheel(Rigidbody& body, PkVehicleNoDrive& vehicle, UInt32 slot)
{
    PkVehicleWheelsSimData& wheels = vehicle.mWheelsSimData;
    wheels.enableWheel(slot);
    wheels.setSubStepCount(5.0f, 5, 1);
    const float R = ScaledRadius(), D = ScaledSuspensionDistance(), t = m_SuspensionSpring.targetPosition;
    m_WheelIndex = int(slot);
    PkVehicleSuspensionData suspension;
    suspension.mSpringStrength = m_SuspensionSpring.spring;
    suspension.mSpringDamperRate = m_SuspensionSpring.damper;
    suspension.mMaxCompression = D * (1.0f - t);
    suspension.mMaxDroop = D * t;
    suspension.mSprungMass = body.GetMass();
    wheels.setSuspensionData(slot, suspension);
    PkVehicleWheelData wheel;
    wheel.mRadius = R;
    wheel.mWidth = 0.1f;
    wheel.mMass = std::max(m_Mass, kMinimumSize);
    wheel.mMOI = 0.5f * wheel.mMass * R * R;
    wheel.mDampingRate = 0.25f;
    wheel.mMaxBrakeTorque = 1500.0f;
    wheels.setWheelData(slot, wheel);
    wheels.setTireData(slot, PkVehicleTireData());
    const PkVec3 direction{0, -1, 0};
    PkVec3 centre, forcePoint;
    ComputeWheelOffsets(body, direction, centre, forcePoint);
    wheels.setSuspTravelDirection(slot, direction);
    SetWheelOffsets(wheels, slot, centre, forcePoint);
    vehicle.mWheelsDynData.setUserData(slot, this);
    wheels.setWheelShapeMapping(slot, -1);
    UInt32 low = 0, high = 0;
    SplitPointerToWords(this, low, high);
    wheels.setSceneQueryFilterData(
        slot, PkFilterData{UInt32(GetGameObject().GetLayer()), low, UInt32(body.GetVehicleIndex() + 1) << 16, high});
    RecomputeSprungMasses(body, vehicle, body.GetMass());
    vehicle.mWheelsDynData.setTireForceShaderData(slot, &m_ForwardFriction);
}

void WheelCollider::RecomputeSprungMasses(Rigidbody& body, PkVehicleNoDrive& vehicle, float mass)
{
    PkVehicleWheelsSimData& wheels = vehicle.mWheelsSimData;
    PkVec3 centres[PK_MAX_NB_WHEELS];
    UInt32 slots[PK_MAX_NB_WHEELS];
    UInt32 count = 0;
    for (UInt32 slot = 0; slot < wheels.getNbWheels(); ++slot) {
        auto* wheel = static_cast<WheelCollider*>(vehicle.mWheelsDynData.getUserData(slot));
        if (wheels.getIsWheelDisabled(slot) || wheel == nullptr)
            continue;
        PkVec3 centre, forcePoint;
        wheel->ComputeWheelOffsets(body, wheels.getSuspTravelDirection(slot), centre, forcePoint);
        SetWheelOffsets(wheels, slot, centre, forcePoint);
        centres[count] = centre;
        slots[count++] = slot;
    }
    if (count == 0)
        return;
    float sprung[PK_MAX_NB_WHEELS];
    PkVehicleComputeSprungMasses(count, centres, PkVec3{0, 0, 0}, mass, 1, sprung);
    if (std::any_of(sprung, sprung + count, [](float m) { return !(m >= 0.0f); }))
        std::fill(sprung, sprung + count, mass / float(count));
    for (UInt32 i = 0; i < count; ++i) {
        PkVehicleSuspensionData suspension = wheels.getSuspensionData(slots[i]);
        suspension.mSprungMass = std::max(sprung[i], kMinimumSize);
        wheels.setSuspensionData(slots[i], suspension);
    }
}

void WheelCollider::ReleaseShape()
{
    if (m_WheelIndex == -1)
        return;
    Rigidbody* body = m_AttachedBody;
    if (body != nullptr) {
        if (PkVehicleNoDrive* vehicle = body->GetVehicle()) {
            const UInt32 slot = UInt32(m_WheelIndex);
            vehicle->mWheelsDynData.setUserData(slot, nullptr);
            vehicle->mWheelsSimData.disableWheel(slot);
            bool any = false;
            for (UInt32 i = 0; i < vehicle->getNbWheels(); ++i)
                any = any || !vehicle->mWheelsSimData.getIsWheelDisabled(i);
            if (!any) {
                PhysicsManager::RemoveVehicle(vehicle, body->GetVehicleIndex());
                vehicle->free();
                body->SetVehicleIndex(-1);
                body->SetVehicle(nullptr);
            }
        }
    }
    m_WheelIndex = -1;
    m_AttachedBody = nullptr;
}

void WheelCollider::ForgetWheel()
{
    m_WheelIndex = -1;
    m_AttachedBody = nullptr;
}

void WheelCollider::BuildShapeIfNeeded()
{
    if (m_WheelIndex == -1 && IsAttached() && GetGameObject().IsActiveInHierarchy() && m_Enabled)
        BuildShape(nullptr);
}

void WheelCollider::HandleTransformChange(int mask)
{
    Rigidbody* body = m_AttachedBody;
    if ((mask & 0x20) != 0) {
        if (FindOwningRigidbody(nullptr, false) != body)
            RebuildWithout(nullptr);
        return;
    }
    PkVehicleNoDrive* vehicle = PlaceLiveWheel();
    if (vehicle == nullptr)
        return;
    RecomputeSprungMasses(*body, *vehicle, body->GetMass());
    if ((mask & 8) != 0) {
        const UInt32 slot = UInt32(m_WheelIndex);
        PkVehicleWheelsSimData& wheels = vehicle->mWheelsSimData;
        SetWheelRadiusData(wheels, slot, ScaledRadius());
        SetSuspensionTravel(wheels, slot, ScaledSuspensionDistance(), m_SuspensionSpring.targetPosition, nullptr);
    }
    WakeBody();
}

void WheelCollider::ApplyWheelLayer()
{
    if (PkVehicleNoDrive* vehicle = LiveVehicle()) {
        PkFilterData data = vehicle->mWheelsSimData.getSceneQueryFilterData(UInt32(m_WheelIndex));
        data.word0 = UInt32(GetGameObject().GetLayer());
        vehicle->mWheelsSimData.setSceneQueryFilterData(UInt32(m_WheelIndex), data);
    }
}

// ---- Setters ----

void WheelCollider::SetCenter(const Vector3f& centre)
{
    if (centre == m_Center)
        return;
    m_Center = centre;
    if (LiveVehicle() != nullptr)
        HandleTransformChange(3);
}

void WheelCollider::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (PkVehicleNoDrive* vehicle = LiveVehicle()) {
        const UInt32 slot = UInt32(m_WheelIndex);
        PkVehicleWheelsSimData& wheels = vehicle->mWheelsSimData;
        const float R = ScaledRadius();
        SetWheelForcePoint(wheels, slot, R - ScaledForceAppPointDistance());
        SetWheelRadiusData(wheels, slot, R);
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const Vexil::JointSpring& spring)
{
    if (spring.spring == m_SuspensionSpring.spring && spring.damper == m_SuspensionSpring.damper &&
        spring.targetPosition == m_SuspensionSpring.targetPosition)
        return;
    m_SuspensionSpring = spring;
    ApplySuspension(&m_SuspensionSpring);
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (distance == m_SuspensionDistance)
        return;
    m_SuspensionDistance = distance;
    ApplySuspension(nullptr);
}

PkVehicleNoDrive* WheelCollider::PlaceLiveWheel()
{
    PkVehicleNoDrive* vehicle = LiveVehicle();
    if (vehicle == nullptr)
        return nullptr;
    const UInt32 slot = UInt32(m_WheelIndex);
    PkVehicleWheelsSimData& wheels = vehicle->mWheelsSimData;
    PkVec3 centre, forcePoint;
    ComputeWheelOffsets(*m_AttachedBody, wheels.getSuspTravelDirection(slot), centre, forcePoint);
    SetWheelOffsets(wheels, slot, centre, forcePoint);
    return vehicle;
}

void WheelCollider::ApplySuspension(const Vexil::JointSpring* spring)
{
    PkVehicleNoDrive* vehicle = PlaceLiveWheel();
    if (vehicle == nullptr)
        return;
    SetSuspensionTravel(vehicle->mWheelsSimData, UInt32(m_WheelIndex), ScaledSuspensionDistance(),
                        m_SuspensionSpring.targetPosition, spring);
    WakeBody();
}

void WheelCollider::SetForceAppPointDistance(float distance)
{
    if (distance == m_ForceAppPointDistance)
        return;
    m_ForceAppPointDistance = distance;
    if (PkVehicleNoDrive* vehicle = LiveVehicle()) {
        const UInt32 slot = UInt32(m_WheelIndex);
        PkVehicleWheelsSimData& wheels = vehicle->mWheelsSimData;
        SetWheelForcePoint(wheels, slot, ScaledRadius() - ScaledForceAppPointDistance());
        WakeBody();
    }
}

void WheelCollider::SetWheelMass(float mass)
{
    mass = std::max(mass, kMinimumSize);
    if (mass == m_Mass)
        return;
    m_Mass = mass;
    if (PkVehicleNoDrive* vehicle = LiveVehicle()) {
        const UInt32 slot = UInt32(m_WheelIndex);
        const float R = ScaledRadius();
        PkVehicleWheelData wheel = vehicle->mWheelsSimData.getWheelData(slot);
        wheel.mMass = m_Mass;
        wheel.mMOI = 0.5f * m_Mass * R * R;
        vehicle->mWheelsSimData.setWheelData(slot, wheel);
        WakeBody();
    }
}

void WheelCollider::SetWheelDampingRate(float rate)
{
    rate = std::max(rate, 0.001f);
    if (rate == m_WheelDampingRate)
        return;
    m_WheelDampingRate = rate;
    if (PkVehicleNoDrive* vehicle = LiveVehicle()) {
        PkVehicleWheelData wheel = vehicle->mWheelsSimData.getWheelData(UInt32(m_WheelIndex));
        wheel.mDampingRate = m_WheelDampingRate;
        vehicle->mWheelsSimData.setWheelData(UInt32(m_WheelIndex), wheel);
        WakeBody();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) { SetFriction(m_ForwardFriction, curve); }

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) { SetFriction(m_SidewaysFriction, curve); }

void WheelCollider::SetFriction(WheelFrictionCurve& friction, const WheelFrictionCurve& curve)
{
    if (curve == friction)
        return;
    friction = curve;
    // The tyre force reads the curves each step: a live wheel only needs its body awake.
    if (LiveVehicle() != nullptr)
        WakeBody();
}

// ---- Tyre force ----

float WheelCollider::CurveValue(const WheelFrictionCurve& curve, float slip)
{
    if (slip < curve.m_ExtremumSlip) {
        const float u = slip / curve.m_ExtremumSlip;
        return curve.m_ExtremumValue * (u + u * u - u * u * u);
    }
    if (slip < curve.m_AsymptoteSlip) {
        const float u = (slip - curve.m_ExtremumSlip) / (curve.m_AsymptoteSlip - curve.m_ExtremumSlip);
        return curve.m_ExtremumValue + (curve.m_AsymptoteValue - curve.m_ExtremumValue) * (3 * u * u - 2 * u * u * u);
    }
    return curve.m_AsymptoteValue;
}

void WheelCollider::WheelTireForce(const void* shaderData, float, float longSlip, float latSlip, float, float,
                                   float wheelRadius, float, float, float, float tireLoad, float, float,
                                   float& wheelTorque, float& tireLongForceMag, float& tireLatForceMag,
                                   float& tireAlignMoment)
{
    const auto* curves = static_cast<const WheelFrictionCurve*>(shaderData);
    const WheelFrictionCurve& forward = curves[0];
    const WheelFrictionCurve& sideways = curves[1];
    const float L = (longSlip >= 0.0f ? 1.0f : -1.0f) * CurveValue(forward, std::fabs(longSlip));
    const float T = (latSlip >= 0.0f ? 1.0f : -1.0f) * CurveValue(sideways, std::fabs(latSlip));
    float longForce = L * tireLoad;
    float latForce = -T * tireLoad;
    // The friction ellipse; a curve whose extremum is 0 has no share in it (its own force is 0 anyway, while
    // dividing by it would turn both forces into NaN).
    float e = 0.0f;
    if (forward.m_ExtremumValue != 0.0f)
        e += (L / forward.m_ExtremumValue) * (L / forward.m_ExtremumValue);
    if (sideways.m_ExtremumValue != 0.0f)
        e += (T / sideways.m_ExtremumValue) * (T / sideways.m_ExtremumValue);
    if (e > 1.0f) {
        const float root = std::sqrt(e);
        longForce /= root;
        latForce /= root;
    }
    tireLongForceMag = longForce * forward.m_Stiffness;
    tireLatForceMag = latForce * sideways.m_Stiffness;
    wheelTorque = -tireLongForceMag * wheelRadius;
    tireAlignMoment = 0.0f;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(WheelCollider, 146, false)
