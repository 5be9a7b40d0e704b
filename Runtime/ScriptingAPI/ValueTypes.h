#pragma once
// The engine's script value types. Each keeps the byte layout of its engine counterpart, so that script
// field serialization and internal calls copy them as plain data.
#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine {

struct Vector2 {
    TRANSIL_CLASS(Vector2);
    float x, y;
};

struct Vector3 {
    TRANSIL_CLASS(Vector3);
    float x, y, z;
};

struct Vector4 {
    TRANSIL_CLASS(Vector4);
    float x, y, z, w;
};

// Position of the lower corner and size, as the engine's Rectf.
struct Rect {
    TRANSIL_CLASS(Rect);
    float m_XMin, m_YMin, m_Width, m_Height;
};

struct Quaternion {
    TRANSIL_CLASS(Quaternion);
    float x, y, z, w;
};

// Column-major: m<row><column>, element (r, c) at index c * 4 + r, as the engine's Matrix4x4f.
struct Matrix4x4 {
    TRANSIL_CLASS(Matrix4x4);
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;
};

// Centre and half-size, as the engine's AABB.
struct Bounds {
    TRANSIL_CLASS(Bounds);
    Vector3 m_Center;
    Vector3 m_Extents;
};

struct Color {
    TRANSIL_CLASS(Color);
    float r, g, b, a;
};

// Four bytes r, g, b, a in memory order.
struct Color32 {
    TRANSIL_CLASS(Color32);
    uint8_t r, g, b, a;
};

struct LayerMask {
    TRANSIL_CLASS(LayerMask);
    int32_t m_Mask;
};

// 16 bytes, as a key of the engine's float curves.
struct Keyframe {
    TRANSIL_CLASS(Keyframe);
    float m_Time, m_Value, m_InTangent, m_OutTangent;
};

struct GradientColorKey {
    TRANSIL_CLASS(GradientColorKey);
    Color color;
    float time;
};

struct GradientAlphaKey {
    TRANSIL_CLASS(GradientAlphaKey);
    float alpha;
    float time;
};

struct Resolution {
    TRANSIL_CLASS(Resolution);
    int32_t m_Width, m_Height, m_RefreshRate;
};

}  // namespace VexilEngine
