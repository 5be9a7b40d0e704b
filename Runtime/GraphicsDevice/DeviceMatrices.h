#pragma once
// The device-matrix utilities shared by the cameras and by code that draws outside them (clears, program
// warm-up): pixel snapping, flipping a pixel rect to the render target's origin, pixel and unit orthographic
// projections, frustum planes from a matrix, and scopes that save and restore the device's matrices. Main thread.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Foundation/Rect.h"

class GfxDevice;

// x and y rounded to the nearest pixel; the right and top edges rounded and clamped at 0, the size what lies
// between.
RectInt RoundRectToPixels(const Rectf& rect);

enum FrustumPlaneIndex : int { kPlaneLeft, kPlaneRight, kPlaneBottom, kPlaneTop, kPlaneNear, kPlaneFar };
// The six planes of a clip matrix, in the order above, with unit normals pointing inside: a point p is inside
// when Dot(normal, p) + distance >= 0 for all six.
void FrustumPlanesFromMatrix(const Matrix4x4f& matrix, Plane planes[6]);
// The planes of the device's projection (as sent to the GPU) times its view, as the built-in
// "vexil_CameraWorldClipPlanes0" to "5".
void UpdateDeviceFrustumPlanes(GfxDevice& device);

// Whether the device wants half-texel offsets; neither this system's OpenGL ES nor its Metal device does.
bool DeviceUsesHalfTexelOffset(const GfxDevice& device);
// The rect in the current target's own origin: flipped when no render texture is active and the device either
// draws top-down (Metal) or inverts its projection.
RectInt FlipRectForRenderTargetOrigin(const GfxDevice& device, const RectInt& rect);
// Snapped, flipped and set as the device viewport.
void SetViewportFromRect(GfxDevice& device, const Rectf& rect);

// Orthographic over the rect, near -1, far 100.
Matrix4x4f PixelRectOrthoMatrix(const Rectf& rect);
// That projection (with the half-texel offset where the device wants one) into the device; the view becomes
// identity when asked.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool loadIdentityView, bool flipY);
// Orthographic over the unit square, identity view and world. flags bit 0: no half-texel offset.
void LoadUnitOrthoProjection(unsigned flags, GfxDevice& device, float zNear, float zFar);

// Saves the device's world, view and projection; restores projection, view and world, then the frustum
// planes.
class SavedDeviceMatrices {
public:
    explicit SavedDeviceMatrices(GfxDevice& device);
    ~SavedDeviceMatrices();
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

// The same for view and projection only.
class SavedViewProjection {
public:
    explicit SavedViewProjection(GfxDevice& device);
    ~SavedViewProjection();
    SavedViewProjection(const SavedViewProjection&) = delete;
    SavedViewProjection& operator=(const SavedViewProjection&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View, m_Projection;
};
