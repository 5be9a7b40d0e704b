/*
 * Declares three collider classes that fill in the same set of Collider overrides, so code holding
 * a Collider can build, rescale, pose and move them without knowing the kind. The getters return
 * the stored local numbers, while the Compute methods that give dimensions apply the scale and the
 * minimum. The templated Transfer methods have their bodies in the .cpp, so that is where they can
 * be instantiated.
 */
#pragma once
// The box, sphere and capsule colliders: a few serialized numbers turned into a kit geometry from the
// Transform's lossy scale (never smaller than a minimum size), posed at the Transform's world position and
// rotation plus the centre transformed as a point. Main thread.
#include "Runtime/Physics/Collider.h"

// Leaves GetBounds to the base class, unlike the other two.
class BoxCollider : public Collider {
    VEXIL_DECLARE_OBJECT_CLASS(BoxCollider, Collider)
public:
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);
    ~BoxCollider() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void BuildShape(Rigidbody* ignore) override;
    void ApplyScale() override;
    void ComputeWorldPoseMatrix(const Transform& transform, Matrix4x4f& out) const override;
    void HandleTransformChange(int mask) override;
    void PlaceStaticActor() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    physicskit::PkVec3 ComputeHalfExtents() const;

private:
    // Full side lengths in local space; ComputeHalfExtents halves them.
    Vector3f m_Size{1, 1, 1};
    Vector3f m_Center{0, 0, 0};
};

class SphereCollider : public Collider {
    VEXIL_DECLARE_OBJECT_CLASS(SphereCollider, Collider)
public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode);
    ~SphereCollider() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void BuildShape(Rigidbody* ignore) override;
    void ApplyScale() override;
    AABB GetBounds() override;
    void ComputeWorldPoseMatrix(const Transform& transform, Matrix4x4f& out) const override;
    void HandleTransformChange(int mask) override;
    void PlaceStaticActor() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    float ComputeScaledRadius() const;
    Vector3f GetWorldCenter() const;

private:
    // Local radius, before the largest axis scale is applied.
    float m_Radius = 0.5f;
    Vector3f m_Center{0, 0, 0};
};

// The direction affects both the pose, through GetAxisRotation, and which scale components count
// as length and width, through GetAxis.
class CapsuleCollider : public Collider {
    VEXIL_DECLARE_OBJECT_CLASS(CapsuleCollider, Collider)
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);
    ~CapsuleCollider() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void BuildShape(Rigidbody* ignore) override;
    void ApplyScale() override;
    AABB GetBounds() override;
    void ComputeWorldPoseMatrix(const Transform& transform, Matrix4x4f& out) const override;
    void HandleTransformChange(int mask) override;
    void PlaceStaticActor() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    // Any value is kept; one outside 0-2 acts as axis 0 (X).
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    // The kit radius and half height.
    void ComputeScaledDimensions(float& radius, float& halfHeight) const;
    Quaternionf GetAxisRotation() const;
    // Keeps the result usable as an index into three components: -1 and 7 both give 0.
    int GetAxis() const { return m_Direction >= 0 && m_Direction <= 2 ? m_Direction : 0; }

private:
    float m_Radius = 0.5f;
    // Total length with both round caps: height 2 and radius 0.5 leave 1 for the straight part at
    // scale 1.
    float m_Height = 1.0f;
    // 0, 1 or 2 picks X, Y or Z; Y by default.
    int m_Direction = 1;
    Vector3f m_Center{0, 0, 0};
};
