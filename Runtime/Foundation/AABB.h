#pragma once
// Axis-aligned bounding boxes: as centre and extent (half size along each axis), and as min and max.
#include "Runtime/Foundation/Vector3.h"

class Matrix4x4f;
struct Quaternionf;

struct AABB {
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    // Stored as "AABB" {m_Center, m_Extent}.
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // Grows the box to hold the point.
    void Encapsulate(const Vector3f& point);
    // The boundary counts as inside.
    bool Contains(const Vector3f& point) const;
    // Whether inner lies within outer on every axis.
    static bool ContainsBox(const AABB& inner, const AABB& outer);
    // x varying fastest: (-,-,-), (+,-,-), (-,+,-), (+,+,-), (-,-,+), (+,-,+), (-,+,+), (+,+,+).
    void GetCorners(Vector3f corners[8]) const;

    // Centre by the transform, extent by the absolute rotation (or 3x3 part) applied to the extent.
    static void TransformByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                            AABB& out);
    static void InverseTransformByPositionRotation(const AABB& box, const Vector3f& position,
                                                   const Quaternionf& rotation, AABB& out);
    static void TransformByMatrix(const AABB& box, const Matrix4x4f& matrix, AABB& out);
    // The box around the eight transformed corners.
    static void TransformByMatrixCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out);
};

// Empty while min is (+inf, +inf, +inf) or max is (-inf, -inf, -inf); a new one starts empty.
struct MinMaxAABB {
    Vector3f m_Min;
    Vector3f m_Max;

    MinMaxAABB();
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}

    bool IsEmpty() const;
    void Encapsulate(const Vector3f& point);
    // Order: (min,min,min), (max,min,min), (max,max,min), (min,max,min), then the same at max z.
    void GetCorners(Vector3f corners[8]) const;
    // a, then b (whose min and max may be swapped) merged in.
    static MinMaxAABB Merge(const MinMaxAABB& a, const MinMaxAABB& b);
};
