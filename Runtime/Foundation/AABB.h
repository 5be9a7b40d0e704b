#pragma once
// Axis-aligned bounding box as centre and extent (half size along each axis).
#include "Runtime/Foundation/Vector3.h"

struct AABB {
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
};
