/*
 * Turns script values into engine values with ToEngine and back with ToScript, the overload being
 * chosen by the argument's type. Each call returns a new value and keeps no state. Rect and
 * Vector4 go only to the script and Color only to the engine, while the other types go both ways.
 */
#pragma once
// The script value types to and from the engine's (member by member; matrices share their layout).
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include <cstring>

namespace VexilEngine::Bindings {

inline ::Vector2f ToEngine(const Vector2& v) { return ::Vector2f(v.x, v.y); }
inline Vector2 ToScript(const ::Vector2f& v) { return Vector2{v.x, v.y}; }
inline ::Vector3f ToEngine(const Vector3& v) { return ::Vector3f(v.x, v.y, v.z); }
inline Vector3 ToScript(const ::Vector3f& v) { return Vector3{v.x, v.y, v.z}; }
inline Vector4 ToScript(const ::Vector4f& v) { return Vector4{v.x, v.y, v.z, v.w}; }
inline ::Quaternionf ToEngine(const Quaternion& q) { return ::Quaternionf(q.x, q.y, q.z, q.w); }
inline Quaternion ToScript(const ::Quaternionf& q) { return Quaternion{q.x, q.y, q.z, q.w}; }
inline Rect ToScript(const ::Rectf& r) { return Rect{r.x, r.y, r.width, r.height}; }
inline ::ColorRGBAf ToEngine(const Color& c) { return ::ColorRGBAf(c.r, c.g, c.b, c.a); }
inline ::Matrix4x4f ToEngine(const Matrix4x4& matrix)
{
    ::Matrix4x4f result;
    // The length is the destination's, so both matrix types must have the same size and element
    // order; nothing is transposed. The same holds for the copy back.
    std::memcpy(&result, &matrix, sizeof result);
    return result;
}
inline Matrix4x4 ToScript(const ::Matrix4x4f& matrix)
{
    Matrix4x4 result;
    std::memcpy(&result, &matrix, sizeof result);
    return result;
}

}  // namespace VexilEngine::Bindings
