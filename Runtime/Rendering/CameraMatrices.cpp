// The camera's cached matrices, its projections, pixel rect and the world, screen and viewport conversions.
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace {

// Row r of m dotted with (v, 1).
float RowDot(const Matrix4x4f& m, int row, const Vector3f& v)
{
    return m.Get(row, 0) * v.x + m.Get(row, 1) * v.y + m.Get(row, 2) * v.z + m.Get(row, 3);
}

// Takes w as an argument, so it suits inverse projections: dividing rows 0 to 2 by row 3 takes a
// clip-space point back.
float RowDot4(const Matrix4x4f& m, int row, float x, float y, float z, float w)
{
    return m.Get(row, 0) * x + m.Get(row, 1) * y + m.Get(row, 2) * z + m.Get(row, 3) * w;
}

// Leaves out the bottom row. On a camera-to-world matrix column 3 is the camera's position and
// column 2 its backward axis, so forward is the negative of column 2.
Vector3f Column(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}

}  // namespace

// Reads the transform and not the view matrix, so a matrix given to SetWorldToCameraMatrix does
// not change the result. A camera without a game object sits at the origin.
Vector3f Camera::GetPosition() const
{
    const Transform* transform = IsAttached() ? GetGameObject().GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Both flags are needed. GetWorldToCameraMatrix clears m_DirtyWorldToCamera alone, so when the
// view is read first, m_DirtyWorldToClip is what still marks the product as stale.
void Camera::OnTransformChanged() { m_DirtyWorldToCamera = m_DirtyWorldToClip = true; }

// Rebuilds on demand and returns a reference to the cache, whose contents change at a later call
// once the transform has moved. Copy it to keep a value.
const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_ImplicitWorldToCamera && m_DirtyWorldToCamera) {
        const Transform* transform = IsAttached() ? GetGameObject().GetTransformPtr() : nullptr;
        Matrix4x4f inverse;
        if (transform != nullptr) {
            Vector3f position;
            Quaternionf rotation;
            // Position and rotation alone go in, so the transform's scale has no effect on the
            // view.
            transform->GetPositionAndRotation(position, rotation);
            inverse.SetTRInverse(position, rotation);
        } else {
            inverse.SetIdentity();
        }
        // A camera looks down its -z axis.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1, 1, -1));
        // With the flip on the left, row 2 of the inverse is negated: a point 10 units along the
        // transform's +z gets a camera-space z of -10.
        MultiplyMatrices4x4(flip.m_Data, inverse.m_Data, m_WorldToCameraMatrix.m_Data);
        m_DirtyWorldToCamera = false;
    }
    return m_WorldToCameraMatrix;
}

// An orthographic view is twice m_OrthographicSize high, and wider by the aspect: size 5 at aspect
// 2 spans -10 to 10 across and -5 to 5 upward.
Matrix4x4f Camera::ProjectionFromParameters(float zNear, float zFar) const
{
    Matrix4x4f m;
    if (m_Orthographic)
        m.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                   m_OrthographicSize, zNear, zFar);
    else
        m.SetPerspective(m_FieldOfView, m_Aspect, zNear, zFar);
    return m;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_ImplicitProjection && m_DirtyProjection) {
        m_ProjectionMatrix = ProjectionFromParameters(m_NearClip, m_FarClip);
        m_DirtyProjection = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // The own flag covers an input that changed and was already rebuilt by its getter; the other
    // two tests cover an input that is still dirty. The getters below refresh their matrix and
    // clear its flag.
    if (m_DirtyWorldToClip || (m_ImplicitProjection && m_DirtyProjection) ||
        (m_ImplicitWorldToCamera && m_DirtyWorldToCamera)) {
        const Matrix4x4f& projection = GetProjectionMatrix();
        const Matrix4x4f& view = GetWorldToCameraMatrix();
        MultiplyMatrices4x4(projection.m_Data, view.m_Data, m_WorldToClipMatrix.m_Data);
        m_DirtyWorldToClip = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    Matrix4x4f::Invert(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    // m_DirtyWorldToCamera may stay set, since the getters ignore it while the matrix is explicit.
    m_ImplicitWorldToCamera = false;
    m_WorldToCameraMatrix = matrix;
    m_DirtyWorldToClip = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    m_DirtyWorldToCamera = m_DirtyWorldToClip = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClip = true;
    // Elements 2 and 6 are the x and y terms of row 2, which tilt the near plane. A tilted matrix
    // leaves the previous non-oblique one in place, so CalculateProjectionWithNear goes on from
    // the untilted frustum.
    if (matrix[2] == 0.0f && matrix[6] == 0.0f) {
        m_NonObliqueProjection = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = m_ImplicitNonObliqueProjection = true;
    m_DirtyProjection = m_DirtyNonObliqueProjection = m_DirtyWorldToClip = true;
}

float Camera::GetProjectionNear() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    if (m_ImplicitProjection || m[1] != 0.0f || m[2] != 0.0f || m[4] != 0.0f || m[6] != 0.0f || m[8] != 0.0f ||
        m[9] != 0.0f)
        return m_NearClip;
    // The near plane is row 3 plus row 2. For near 2 and far 50, m[10] is -1.0833, m[11] is -1 and
    // m[14] is -4.1667, so the length is 2.0833 and the result 4.1667 / 2.0833 = 2.
    const float length = Magnitude(Vector3f(m[3] + m[2], m[7] + m[6], m[11] + m[10]));
    return -(m[15] + m[14]) / length;
}

float Camera::GetProjectionFar() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    if (m_ImplicitProjection || m[1] != 0.0f || m[2] != 0.0f || m[4] != 0.0f || m[6] != 0.0f || m[8] != 0.0f ||
        m[9] != 0.0f)
        return m_FarClip;
    // The far plane is row 3 minus row 2. With the same matrix the length is 0.0833 and the result
    // 4.1667 / 0.0833 = 50.
    const float length = Magnitude(Vector3f(m[3] - m[2], m[7] - m[6], m[11] - m[10]));
    return (m[15] - m[14]) / length;
}

Matrix4x4f Camera::CalculateProjectionWithNear(float zNear) const
{
    if (m_ImplicitNonObliqueProjection) {
        if (m_DirtyNonObliqueProjection) {
            m_NonObliqueProjection = ProjectionFromParameters(m_NearClip, m_FarClip);
            m_DirtyNonObliqueProjection = false;
        }
        return ProjectionFromParameters(zNear, m_FarClip);
    }
    const Matrix4x4f& n = m_NonObliqueProjection;
    const float cameraNear = m_NearClip;
    // Recovers the frustum's edges on the camera's near plane from the matrix. With n[0] = 2, n[8]
    // = 0 and near 0.3, right is 0.5 * 0.3 = 0.15 and left is 0.3 * (0.5 - 1) = -0.15.
    const float right = (n[8] + 1.0f) / 2.0f * (2.0f * cameraNear / n[0]);
    const float left = float(double(2.0f * cameraNear / n[0]) * (double((n[8] + 1.0f) / 2.0f) - 1.0));
    const float top = (n[9] + 1.0f) / 2.0f * (2.0f * cameraNear / n[5]);
    const float bottom = float(double(2.0f * cameraNear / n[5]) * (double((n[9] + 1.0f) / 2.0f) - 1.0));
    // Edges grow in proportion to the distance, so the viewing angle stays as it was: moving the
    // near plane from 0.3 to 0.6 doubles 0.15 to 0.3.
    const float scale = zNear / cameraNear;
    Matrix4x4f m;
    m.SetFrustum(left * scale, right * scale, top * scale, bottom * scale, zNear, m_FarClip);
    return m;
}

Matrix4x4f Camera::CalculateProjectionNearFar(float zNear, float zFar) const
{
    return ProjectionFromParameters(zNear, zFar);
}

// ---- Pixel rect ----

Rectf Camera::GetPixelRect(bool ignoreTargetOrigin) const
{
    Rectf target;
    if (RenderTexture* texture = GetTargetTexture()) {
        target = Rectf(0, 0, float(texture->GetWidth()), float(texture->GetHeight()));
    } else {
        // The back buffer's surfaces are the window's: the camera manager's window rect gives their size.
        const CameraManager* manager = GetCameraManagerPtr();
        // Without a camera manager a 128 by 128 target stands in. The origin matters for the
        // window alone, as a target texture's rect already starts at 0.
        target = manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 128, 128);
        if (ignoreTargetOrigin)
            target.x = target.y = 0.0f;
    }
    const Rectf& v = m_NormalizedViewPortRect;
    const Rectf r(target.x + v.x * target.width, target.y + v.y * target.height, v.width * target.width,
                  v.height * target.height);
    // Intersects the viewport with the target. For a 1024 wide window, x -0.5 and width 1 give
    // -512 to 512, cut to 0 to 512. A viewport wholly outside keeps a size of 0, not a negative
    // one.
    Rectf out;
    out.x = std::max(r.x, target.x);
    out.y = std::max(r.y, target.y);
    out.width = std::max(0.0f, std::min(r.x + r.width, target.x + target.width) - out.x);
    out.height = std::max(0.0f, std::min(r.y + r.height, target.y + target.height) - out.y);
    return out;
}

// ---- Conversions ----

bool Camera::WorldToScreenPoint(const Vector3f& point, Vector3f& screen) const
{
    // screen must not be the same object as point, because its x is written before point is read
    // for y.
    const RectInt r = GetPixelRectRounded();
    const Matrix4x4f& clip = GetWorldToClipMatrix();
    const float w = RowDot(clip, 3, point);
    if (std::fabs(w) <= 1e-7f) {
        screen = Vector3f(0, 0, 0);
        return false;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    screen.x = float(r.x) + (RowDot(clip, 0, point) / w + 1.0f) * float(r.width) * 0.5f;
    screen.y = float(r.y) + (RowDot(clip, 1, point) / w + 1.0f) * float(r.height) * 0.5f;
    // The third component is the distance ahead of the camera in world units, not a depth-buffer
    // value, and is negative behind it. ScreenToWorldPoint expects the same measure.
    screen.z = -Dot(point - Column(cameraToWorld, 3), Column(cameraToWorld, 2));
    return true;
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point) const
{
    Vector3f screen;
    WorldToScreenPoint(point, screen);
    return screen;
}

bool Camera::ScreenToWorldPoint(const Vector3f& screen, Vector3f& world) const
{
    // Cleared first, so a false return leaves zero; for the same reason world must not be the
    // object passed as screen.
    world = Vector3f(0, 0, 0);
    const RectInt r = GetPixelRectRounded();
    const float nx = (screen.x - float(r.x)) * 2.0f / float(r.width) - 1.0f;
    const float ny = (screen.y - float(r.y)) * 2.0f / float(r.height) - 1.0f;
    Matrix4x4f clipToWorld;
    Matrix4x4f::Invert(GetWorldToClipMatrix(), clipToWorld);
    // The depth used here merely picks some point on the pixel's line of sight. Its real distance
    // is measured below and then replaced by screen.z.
    const float w = RowDot4(clipToWorld, 3, nx, ny, 0.95f, 1.0f);
    if (std::fabs(w) <= 1e-7f)
        return false;
    const Vector3f p(RowDot4(clipToWorld, 0, nx, ny, 0.95f, 1.0f) / w, RowDot4(clipToWorld, 1, nx, ny, 0.95f, 1.0f) / w,
                     RowDot4(clipToWorld, 2, nx, ny, 0.95f, 1.0f) / w);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = GetPosition();
    const Vector3f back = Column(cameraToWorld, 2);
    const Vector3f d = p - position;
    const float distance = -Dot(d, back);
    if (std::fabs(distance) < 1e-6f)
        return false;
    // Decided from the matrix and not from m_Orthographic, so an explicit orthographic projection
    // takes this branch too. Orthographic points slide along the view axis, while perspective ones
    // scale from the camera: from distance 4 to 10 is 6 units forward, or 2.5 times d.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f &&
                              clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    if (orthographic)
        world = p - back * (screen.z - distance);
    else
        world = position + d * (screen.z / distance);
    return true;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& screen) const
{
    Vector3f world;
    ScreenToWorldPoint(screen, world);
    return world;
}

// z passes through as the distance ahead. The success flag is dropped, so a point on the camera
// plane gives the viewport position of screen (0, 0) with z 0.
Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    const Rectf r = GetPixelRect(true);
    const Vector3f s = WorldToScreenPoint(point);
    return Vector3f((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f((screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z);
}

// Inverse of ScreenToViewportPoint. The two must use the same rect, here the one without the
// window's origin.
Vector3f Camera::ViewportToScreenPoint(const Vector3f& viewport) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Camera::Ray Camera::ScreenPointToRay(float x, float y) const
{
    // Returned when a pixel cannot be unprojected: from the camera's position along the world's
    // +z, whatever way the camera faces.
    const Ray fallback{GetPosition(), Vector3f(0, 0, 1)};
    Vector3f p0;
    if (!ScreenToWorldPoint(Vector3f(x, y, m_NearClip), p0))
        return fallback;
    if (m_Orthographic) {
        const Vector3f forward = -Column(GetCameraToWorldMatrix(), 2);
        return Ray{p0, Normalize(forward)};
    }
    // A second point 1000 units deeper on the same pixel gives the direction; the ray itself
    // starts at the near clip distance.
    Vector3f p1;
    if (!ScreenToWorldPoint(Vector3f(x, y, m_NearClip + 1000.0f), p1))
        return fallback;
    return Ray{p0, Normalize(p1 - p0)};
}

// Undoes the projection alone, so the result is in camera space and the view matrix plays no part.
// Both outputs are 0 when the point has no finite position.
void Camera::ViewportToCameraPoint(float x, float y, float z, float& outX, float& outY) const
{
    const float a = 2.0f * x - 1.0f, b = 2.0f * y - 1.0f, d = 2.0f * (z - m_NearClip) / m_FarClip - 1.0f;
    Matrix4x4f inverse;
    Matrix4x4f::Invert(GetProjectionMatrix(), inverse);
    const float w = RowDot4(inverse, 3, a, b, d, 1.0f);
    if (std::fabs(w) <= 1e-7f) {
        outX = outY = 0.0f;
        return;
    }
    outX = RowDot4(inverse, 0, a, b, d, 1.0f) / w;
    outY = RowDot4(inverse, 1, a, b, d, 1.0f) / w;
}

// Unprojects two corners that share the rect's y edge at the far clip distance and measures the
// gap, so it follows an explicit projection as well.
float Camera::GetFarPlaneWidth() const
{
    const Rectf r = GetPixelRect(true);
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(b - a);
}
