#pragma once
// Collider: the abstract component that gives a game object a kit shape. The concrete colliders supply the
// geometry; the base decides where the shape lives (on the actor of the nearest active Rigidbody up the
// hierarchy, else on a static actor of its own), its flags (solid or trigger), material and filter words, and
// when it is built, moved and released. A collider has a shape exactly while its game object is active, it
// is enabled and the last build succeeded. Main thread.
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PhysicsModule.h"

#include <vector>

class PhysicMaterial;
class Rigidbody;
class Transform;

// Change-mask bit the colliders add for a change of their own local pose input (centre, axis).
inline constexpr int kColliderLocalPoseChanged = int(0x80000000u);

class Collider : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(Collider, Vexil::Component)
public:
    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    void AwakeFromLoad(int awakeMode) override;
    void MessageMaskChanged(UInt32 mask) override;
    void Deactivate(int operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass() {}

    // The operations Collider adds, in slot order.
    virtual void SetEnabled(bool enabled);
    virtual bool AcceptsMaterial() const { return true; }
    virtual bool AcceptsTrigger() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger; }
    virtual Rigidbody* GetAttachedRigidbody() const;
    virtual AABB GetBounds();
    virtual void BuildShape(Rigidbody* ignore) = 0;
    virtual void ApplyScale() = 0;
    virtual void ReleaseShape();
    virtual void RebuildShape();
    virtual void BuildShapeIfNeeded();
    virtual void ComputeWorldPoseMatrix(const Transform& transform, Matrix4x4f& out) const;
    virtual void HandleTransformChange(int mask);
    virtual void PlaceStaticActor();

    bool GetEnabled() const { return m_Enabled; }
    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // The ray against this collider alone; a hit at distance 0 or less is none.
    bool Raycast(const PhysicsRay& ray, float distance, RaycastHit& hit);

    physicskit::PkShape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }
    bool IgnoresCollider(const Collider& other) const;
    // Puts the pair into both colliders' ignore lists.
    void IgnoreCollision(Collider& other);

    // For the concrete colliders.
    void BuildWithGeometry(const physicskit::PkGeometry& geometry, Rigidbody* ignore);
    bool ComputeLocalPoseInRigidbody(const Transform& rigidbodyTransform, Matrix4x4f& out) const;
    void SetShapeLocalPose(const Matrix4x4f& matrix);
    void RefreshRigidbodyMass();
    void PlaceStaticActorAtCenter(const Vector3f& centre);
    void ComputeWorldPoseMatrixWithCenter(const Transform& transform, const Vector3f& centre, Matrix4x4f& out) const;
    void SetCollisionsDisabledFlag(bool disabled);
    // The nearest Rigidbody but `ignore` on the collider's game object or above it; with `activeOnly`, only one on a
    // game object active in the hierarchy counts.
    Rigidbody* FindOwningRigidbody(Rigidbody* ignore, bool activeOnly = true) const;
    // For Rigidbody.
    void RebuildWithout(Rigidbody* rigidbody);
    void ApplyLayer();

    // The contact-report request of a supported-messages mask, in word0's place (pair flags << 8).
    static UInt32 ContactReportRequest(UInt32 messageMask);

protected:
    // The primitives' setters; an unchanged value does nothing. A new centre poses a built shape again; a new
    // size or radius gives it the new geometry (ApplyScale) and the body its new mass.
    void SetShapeCenter(Vector3f& center, const Vector3f& value);
    void SetShapeDimension(Vector3f& dimension, const Vector3f& value);
    void SetShapeDimension(float& dimension, float value);

    PPtr<PhysicMaterial> m_Material;
    physicskit::PkShape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    std::vector<Collider*> m_IgnoredColliders;  // ascending by address
    float m_ContactOffset = 0.0f;

private:
    template <class Dimension>
    void AssignShapeDimension(Dimension& dimension, const Dimension& value);
    void AddShapeToActor(const physicskit::PkGeometry& geometry, physicskit::PkRigidActor& actor, int ccdMode,
                         bool collisionsDisabled);
    void ApplyShapeFlags(bool trigger);
    physicskit::PkMaterial* ResolveKitMaterial() const;
};

physicskit::PkTransform ToKit(const Vector3f& position, const Quaternionf& rotation);
Vector3f ToVector(const physicskit::PkVec3& v);
Quaternionf ToQuaternion(const physicskit::PkQuat& q);
physicskit::PkVec3 ToKit(const Vector3f& v);
physicskit::PkQuat ToKit(const Quaternionf& q);
