#pragma once
// The 2D colliders: a box (4 corners through the collider-to-body matrix), a circle (sized by the larger axis of
// the lossy scale), an open edge (its points welded at 0.007 apart, as two-sided edge fixtures) and a polygon.
// ResetFromContext fits each to the renderer's local bounds when there is a renderer.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/GraphicsDevice/Polygon2D.h"
#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D {
    VEXIL_DECLARE_OBJECT_CLASS(BoxCollider2D, Collider2D)
public:
    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);
    ~BoxCollider2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // A change of more than 1e-5 stores each component as at least 0.0001 and rebuilds.
    void SetSize(const Vector2f& size);
    const Vector2f& GetSize() const { return m_Size; }

private:
    Vector2f m_Size{0, 0};
};

class CircleCollider2D : public Collider2D {
    VEXIL_DECLARE_OBJECT_CLASS(CircleCollider2D, Collider2D)
public:
    CircleCollider2D(MemoryLabel label, ObjectCreationMode mode);
    ~CircleCollider2D() override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }

private:
    float m_Radius = 0.5f;
};

class EdgeCollider2D : public Collider2D {
    VEXIL_DECLARE_OBJECT_CLASS(EdgeCollider2D, Collider2D)
public:
    EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode);
    ~EdgeCollider2D() override;
    void Reset() override;
    void ResetFromContext() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Fewer than 2 points: false, nothing changed. Otherwise the points are replaced and the shapes rebuilt.
    bool SetPoints(const Vector2f* points, int count);
    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }

private:
    dynamic_array<Vector2f> m_Points;
};

// A collider of closed outline paths (concave, overlapping, with holes under the odd winding rule), made of
// convex pieces of at most 8 vertices from the tessellator, one fixture each.
class PolygonCollider2D : public Collider2D {
    VEXIL_DECLARE_OBJECT_CLASS(PolygonCollider2D, Collider2D)
public:
    PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode);
    ~PolygonCollider2D() override;
    void Reset() override;
    void ResetFromContext() override;
    void CreateShapes(Rigidbody2D* ignoredBody) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeClass();
    static void CleanupClass() {}

    // The polygon becomes one path of these points (any count), then the shapes are rebuilt.
    void SetPoints(const Vector2f* points, int count);
    Polygon2D& GetPolygon() { return m_Points; }
    // n points clockwise from the top: (sin(a) rx + cx, cos(a) ry + cy), a growing by 2 pi / n.
    void CreateRegularPolygon(int sides, bool rebuild, float radiusX, float radiusY, float centreX, float centreY);

private:
    Polygon2D m_Points;
};
