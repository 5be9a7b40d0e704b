/*
 * Sets up the device's viewport, simple orthographic projections and frustum planes, and restores
 * matrices after temporary changes. Rectangles are rounded to pixels, flipped where the target's
 * origin requires it, and then set as the viewport. The frustum planes are derived from the
 * device's current projection and view, so they have to be refreshed after those change; the two
 * Saved classes do so when they go out of scope.
 */
#include "Runtime/GraphicsDevice/DeviceMatrices.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(v + 0.5); a negative sum is lowered by just under one before truncation.
int32_t RoundToPixel(float v)
{
    const float sum = v + 0.5f;
    // Truncation goes towards zero, so negative sums need the extra step down: -1.2 gives the sum
    // -0.7, which is lowered to about -1.7 and truncated to -1, where plain truncation would give
    // 0.
    return sum < 0.0f ? int32_t(sum - 0.99999994f) : int32_t(sum);
}

// An edge truncated as unsigned: negative edges are 0.
int32_t EdgeToPixel(float edge) { return edge <= 0.0f ? 0 : int32_t(UInt32(edge)); }

// Adds a row to the fourth row, or subtracts it, so that points inside have a positive distance.
// With the identity matrix, row 0 and sign 1 give normal (1, 0, 0) and distance 1, which is x >=
// -1.
Plane PlaneFromRows(const Matrix4x4f& m, int row, float sign)
{
    Plane p;
    p.normal = Vector3f(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                        m.Get(3, 2) + sign * m.Get(row, 2));
    p.distance = m.Get(3, 3) + sign * m.Get(row, 3);
    const float length = Magnitude(p.normal);
    // Normal and distance are scaled together, which keeps the plane in place and makes distances
    // true lengths. A zero normal is left unscaled.
    if (length > 0.0f) {
        const float inverse = 1.0f / length;
        p.normal = p.normal * inverse;
        p.distance *= inverse;
    }
    return p;
}

void RestoreFrustum(GfxDevice& device) { UpdateDeviceFrustumPlanes(device); }

}  // namespace

RectInt RoundRectToPixels(const Rectf& rect)
{
    RectInt out;
    out.x = RoundToPixel(rect.x);
    out.y = RoundToPixel(rect.y);
    // The far edge is rounded rather than the width, so neighbours meet without a gap: x 0.4 and
    // width 10.2 cover 0 to 11, and a rectangle starting at 10.6 begins at 11.
    out.width = EdgeToPixel(rect.x + rect.width + 0.5f) - out.x;
    out.height = EdgeToPixel(rect.y + rect.height + 0.5f) - out.y;
    return out;
}

void FrustumPlanesFromMatrix(const Matrix4x4f& matrix, Plane planes[6])
{
    planes[kPlaneLeft] = PlaneFromRows(matrix, 0, 1.0f);
    planes[kPlaneRight] = PlaneFromRows(matrix, 0, -1.0f);
    planes[kPlaneBottom] = PlaneFromRows(matrix, 1, 1.0f);
    planes[kPlaneTop] = PlaneFromRows(matrix, 1, -1.0f);
    // Near is taken as z >= -w, so the matrix must map depth to the range -w to w.
    planes[kPlaneNear] = PlaneFromRows(matrix, 2, 1.0f);
    planes[kPlaneFar] = PlaneFromRows(matrix, 2, -1.0f);
}

void UpdateDeviceFrustumPlanes(GfxDevice& device)
{
    Matrix4x4f clip;
    // The product takes world space to clip space, so the planes come out in world space.
    MultiplyMatrices4x4(device.GetDeviceProjectionMatrix().m_Data, device.GetViewMatrix().m_Data, clip.m_Data);
    Plane planes[6];
    FrustumPlanesFromMatrix(clip, planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // Relies on the six parameters being consecutive and in the order of the kPlane values.
    for (int i = 0; i < 6; ++i)
        values.SetVectorParam(kShaderVecCameraWorldClipPlanes0 + i,
                              Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance));
}

bool DeviceUsesHalfTexelOffset(const GfxDevice&) { return false; }

RectInt FlipRectForRenderTargetOrigin(const GfxDevice& device, const RectInt& rect)
{
    // Rectangles for a render texture pass unchanged. Otherwise Metal always flips, and other
    // renderers only when the projection is inverted.
    if (device.GetActiveRenderTexture() != nullptr)
        return rect;
    const bool metal = device.GetRenderer() == kGfxRendererMetal;
    if (!metal && !device.GetInvertProjectionMatrix())
        return rect;
    SInt32 height = 0;
    if (metal)
        height = device.GetCurrentTargetHeight();
    else if (ScreenManager* screen = GetScreenManagerPtr())
        height = screen->GetHeight();
    RectInt out = rect;
    // With height 720, y 100 and height 200 become y 420 and height 200. A rectangle at y 600
    // would start at -80, so it is clamped to y 0 and cut to the 120 rows on the target.
    out.y = std::max(0, height - rect.y - rect.height);
    out.height = std::max(0, (height - rect.y) - out.y);
    return out;
}

void SetViewportFromRect(GfxDevice& device, const Rectf& rect)
{
    // Rounding comes before the flip, which works in whole pixels.
    const RectInt r = FlipRectForRenderTargetOrigin(device, RoundRectToPixels(rect));
    device.SetViewport(r.x, r.y, r.width, r.height);
}

Matrix4x4f PixelRectOrthoMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return m;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool loadIdentityView, bool flipY)
{
    Matrix4x4f m = PixelRectOrthoMatrix(rect);
    if (DeviceUsesHalfTexelOffset(device)) {
        const float dx = device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f;
        const float dy = flipY ? -dx : dx;
        m[12] -= dx * m[0];
        m[13] -= dy * m[5];
    }
    device.SetProjectionMatrix(m);
    // When false, the caller's view matrix stays in force and is combined with the pixel
    // projection.
    if (loadIdentityView) {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
    }
}

void LoadUnitOrthoProjection(unsigned flags, GfxDevice& device, float zNear, float zFar)
{
    float ox = 0.0f, oy = 0.0f;
    if (DeviceUsesHalfTexelOffset(device) && (flags & 1u) == 0) {
        SInt32 viewport[4];
        device.GetViewport(viewport);
        const bool toTexture = device.GetActiveRenderTexture() != nullptr;
        ox = viewport[2] != 0 ? 0.5f / float(viewport[2]) : 0.0f;
        oy = viewport[3] != 0 ? (toTexture ? 0.5f : -0.5f) / float(viewport[3]) : 0.0f;
    }
    Matrix4x4f m;
    m.SetOrtho(ox, 1.0f + ox, oy, 1.0f + oy, zNear, zFar);
    device.SetProjectionMatrix(m);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    // The world matrix is replaced too, so a caller who needs it back must use
    // SavedDeviceMatrices; SavedViewProjection doesn't restore it.
    device.SetWorldMatrix(identity);
}

SavedDeviceMatrices::SavedDeviceMatrices(GfxDevice& device)
    : m_Device(device),
      m_World(device.GetWorldMatrix()),
      m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

// Uses the device held since construction, so the device must outlive this object.
SavedDeviceMatrices::~SavedDeviceMatrices()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    // Must come last, since the planes are computed from the projection and view just restored.
    RestoreFrustum(m_Device);
}

SavedViewProjection::SavedViewProjection(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

// World matrix changes made within the scope stay in effect afterwards.
SavedViewProjection::~SavedViewProjection()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    RestoreFrustum(m_Device);
}
