#pragma once
// Collider2D: the abstract behaviour that gives a game object shapes in the 2D world. It owns the Box2D fixtures
// it makes, puts them on the body of the nearest Rigidbody2D (its own object's or an ancestor's) or on the
// world's ground body, in that body's frame, gives them its material's friction and bounciness, and rebuilds
// them when its transform, carrying body or parameters change. The concrete colliders supply the geometry.
// Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class Effector2D;
class PhysicsMaterial2D;
class Rigidbody2D;

class Collider2D : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Collider2D, Behaviour)
public:
    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Builds the fixtures in the carrying body; the ignored body may not carry them.
    virtual void CreateShapes(Rigidbody2D* ignoredBody) = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass() {}

    void RecreateShapes(bool recreating, Rigidbody2D* ignoredBody);
    void DestroyShapes(bool recreating);
    // The carrying body and the collider-to-body matrix.
    b2Body* ComputeShapeMatrix(Rigidbody2D* ignoredBody, Matrix4x4f& matrix) const;
    void CreateFixtures(const Matrix4x4f& matrix, b2FixtureDef& def, b2Body* body,
                        const std::vector<b2Shape*>* shapes = nullptr);
    void RefilterShapes();
    void TransformChanged(int flags);

    void SetOffset(const Vector2f& offset);
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetUsedByEffector(bool used);
    bool GetUsedByEffector() const { return m_UsedByEffector; }
    void SetSharedMaterial(PPtr<PhysicsMaterial2D> material);
    PPtr<PhysicsMaterial2D> GetSharedMaterial() const { return m_Material; }
    Rigidbody2D* GetAttachedRigidbody() const;
    b2Body* GetBody() const;
    bool OverlapPoint(const Vector2f& point) const;
    Effector2D* GetEffector() const { return m_Effector; }
    void SetEffector(Effector2D* effector) { m_Effector = effector; }

    int GetShapeState() const { return m_ShapeState; }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    const Matrix4x4f& GetShapeMatrix() const { return m_ShapeMatrix; }

    // Whether Box2D would accept the convex polygon: 3 to 8 points, welded at 0.05, a convex hull of 3 to 8
    // points with no degenerate edge and a positive finite area.
    static bool IsValidPolygon(const Vector2f* points, int count);
    // The point through the collider-to-body matrix (x and y of M (x, y, 0, 1)).
    static Vector2f TransformPoint(const Matrix4x4f& matrix, const Vector2f& point);

protected:
    PPtr<PhysicsMaterial2D> m_Material;
    Vector2f m_Offset{0, 0};
    bool m_IsTrigger = false;
    bool m_UsedByEffector = false;
    int m_ShapeState = 0;
    dynamic_array<b2Fixture*> m_Fixtures;
    Matrix4x4f m_ShapeMatrix;
    Vector3f m_BodyScale{0, 0, 0};
    Effector2D* m_Effector = nullptr;
};
