// Cameras: their parameters, viewport, target, matrices and point conversions, the camera list, and renders
// requested by scripts.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include "Platform/Transil/Array.h"

#include <cstring>
#include <string>

namespace VexilEngine::Bindings {

// Carries script calls on cameras over to the engine's camera objects. A function that is given a
// camera first turns the script wrapper into the native camera through Self, then forwards to it,
// converting vectors, rectangles and matrices on the way in or out. Matrices cross as raw bytes,
// so both matrix types must keep equal sizes and the same element order; the sizes are checked
// here, the order is not. The camera list functions go to the camera manager instead and treat a
// missing manager as no cameras. No state is kept here between calls.
static_assert(sizeof(Rect) == sizeof(Rectf) && sizeof(Matrix4x4) == sizeof(Matrix4x4f));

namespace {

::Camera& Self(Camera* self) { return GetNative<::Camera>(self); }

void CopyMatrix(const Matrix4x4f& from, Matrix4x4* to) { std::memcpy(to, &from, sizeof(Matrix4x4)); }

// Renders of scripts bind the camera's target and viewport themselves.
constexpr UInt32 kScriptRenderFlags = kRenderFlagSetRenderTarget;

}  // namespace

float Camera_get_fieldOfView(Camera* self) { return Self(self).GetFieldOfView(); }
void Camera_set_fieldOfView(Camera* self, float value) { Self(self).SetFieldOfView(value); }
float Camera_get_nearClipPlane(Camera* self) { return Self(self).GetNear(); }
float Camera_get_farClipPlane(Camera* self) { return Self(self).GetFar(); }
int32_t Camera_get_hdr(Camera* self) { return Self(self).IsHDRInUse() ? 1 : 0; }
float Camera_get_orthographicSize(Camera* self) { return Self(self).GetOrthographicSize(); }
void Camera_set_orthographicSize(Camera* self, float value) { Self(self).SetOrthographicSize(value); }
int32_t Camera_get_orthographic(Camera* self) { return Self(self).GetOrthographic() ? 1 : 0; }
// Any non-zero value counts as true, so 2 switches it on just as 1 does.
void Camera_set_orthographic(Camera* self, int32_t value) { Self(self).SetOrthographic(value != 0); }
void Camera_set_transparencySortMode(Camera* self, int32_t value) { Self(self).SetTransparencySortMode(value); }
float Camera_get_depth(Camera* self) { return Self(self).GetDepth(); }
float Camera_get_aspect(Camera* self) { return Self(self).GetAspect(); }
// The mask crosses as a bit pattern, not as a number: all 32 bits set reads as -1 in scripts, and
// setting -1 gives all 32 bits back.
int32_t Camera_get_cullingMask(Camera* self) { return int32_t(Self(self).GetCullingMask()); }
void Camera_set_cullingMask(Camera* self, int32_t value) { Self(self).SetCullingMask(UInt32(value)); }
int32_t Camera_get_eventMask(Camera* self) { return int32_t(Self(self).GetEventMask()); }

void Camera_INTERNAL_get_rect(Camera* self, Rect* value) { *value = ToScript(Self(self).GetNormalizedViewportRect()); }
void Camera_INTERNAL_set_rect(Camera* self, Rect* value)
{
    // The last two values are a width and a height, not the far corner.
    Self(self).SetNormalizedViewportRect(Rectf(value->m_XMin, value->m_YMin, value->m_Width, value->m_Height));
}
void Camera_INTERNAL_get_pixelRect(Camera* self, Rect* value) { *value = ToScript(Self(self).GetPixelRect()); }

RenderTexture* Camera_get_targetTexture(Camera* self)
{
    return WrapperOf<RenderTexture>(Self(self).GetTargetTexture());
}
void Camera_set_targetTexture(Camera* self, RenderTexture* value)
{
    ::Camera& camera = Self(self);
    // A null texture is passed on as null instead of raising, unlike a null receiver, which Self
    // has already dealt with by then.
    camera.SetTargetTexture(static_cast<::RenderTexture*>(GetNativeOrNull(value)));
}

// Width and height come from the rounded pixel rectangle, so they can differ slightly from the
// size that the pixelRect getter reports.
int32_t Camera_get_pixelWidth(Camera* self) { return Self(self).GetPixelRectRounded().width; }
int32_t Camera_get_pixelHeight(Camera* self) { return Self(self).GetPixelRectRounded().height; }

void Camera_INTERNAL_get_worldToCameraMatrix(Camera* self, Matrix4x4* value)
{
    CopyMatrix(Self(self).GetWorldToCameraMatrix(), value);
}
void Camera_INTERNAL_get_projectionMatrix(Camera* self, Matrix4x4* value)
{
    CopyMatrix(Self(self).GetProjectionMatrix(), value);
}
void Camera_INTERNAL_set_projectionMatrix(Camera* self, Matrix4x4* value)
{
    Matrix4x4f matrix;
    // The bytes go through a local engine matrix, so the script's memory is never read through a
    // pointer of the other type.
    std::memcpy(&matrix, value, sizeof matrix);
    Self(self).SetProjectionMatrix(matrix);
}
void Camera_INTERNAL_CALL_ResetProjectionMatrix(Camera* self) { Self(self).ResetProjectionMatrix(); }

int32_t Camera_get_clearFlags(Camera* self) { return int32_t(Self(self).GetClearFlags()); }
void Camera_set_clearFlags(Camera* self, int32_t value) { Self(self).SetClearFlags(UInt32(value)); }

Vector3 Camera_INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3* position)
{
    return ToScript(Self(self).WorldToViewportPoint(ToEngine(*position)));
}
Vector3 Camera_INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3* position)
{
    return ToScript(Self(self).ScreenToWorldPoint(ToEngine(*position)));
}
Vector3 Camera_INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3* position)
{
    return ToScript(Self(self).ScreenToViewportPoint(ToEngine(*position)));
}
Ray Camera_INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3* position)
{
    // Only x and y choose the ray; the z of the script's position is ignored.
    const ::Camera::Ray ray = Self(self).ScreenPointToRay(position->x, position->y);
    return Ray{ToScript(ray.origin), ToScript(ray.direction)};
}

Camera* Camera_get_main() { return WrapperOf<Camera>(FindMainCamera()); }

int32_t Camera_get_allCamerasCount()
{
    const CameraManager* manager = GetCameraManagerPtr();
    return manager != nullptr ? int32_t(manager->GetCameraCount()) : 0;
}

// Fills the caller's array with the wrappers of the cameras and returns how many were written. All
// checks come before the first write, so an array that is refused keeps its contents.
int32_t Camera_GetAllCameras(Transil::ArrayBase* cameras)
{
    if (cameras == nullptr)
        RaiseNullReferenceException("(null)");
    const int32_t count = Camera_get_allCamerasCount();
    auto* array = reinterpret_cast<Transil::Array<Transil::Object*>*>(cameras);
    // A longer array is fine, a shorter one raises: with three cameras, length 3 passes and length
    // 2 does not.
    if (array->Length() < count)
        RaiseArgumentException(
            "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
            "Camera.allCamerasCount to get the needed size.");
    int32_t written = 0;
    if (const CameraManager* manager = GetCameraManagerPtr()) {
        // Screen cameras come first, then the offscreen ones. The length check above only protects
        // these writes while the manager's camera count covers both lists together.
        for (const std::vector<SInt32>* list : {&manager->GetScreenCameraIDs(), &manager->GetOffscreenCameraIDs()})
            for (SInt32 id : *list)
                array->Set(written++, WrapperOf<Camera>(static_cast<::Camera*>(PPtr<::Camera>::FromInstanceID(id))));
    }
    // Slots past the last camera are cleared, so a reused array holds no old cameras: with length
    // 5 and three cameras, slots 3 and 4 become null.
    for (int32_t i = written; i < array->Length(); ++i)
        array->Set(i, nullptr);
    return written;
}

void Camera_Render(Camera* self) { Self(self).RenderStandalone(kScriptRenderFlags, 0, ""); }

void Camera_RenderWithShader(Camera* self, Shader* shader, Transil::String* replacementTag)
{
    ::Camera& camera = Self(self);
    ::Object* replacement = GetNativeOrNull(shader);
    // A null shader becomes ID 0, the same value that Camera_Render passes. The converted tag is a
    // temporary that lives until this call returns, so the pointer must not be kept beyond it.
    camera.RenderStandalone(kScriptRenderFlags, replacement != nullptr ? replacement->GetInstanceID() : 0,
                            ToUtf8(replacementTag).c_str());
}

void Camera_CopyFrom(Camera* self, Camera* other)
{
    ::Camera& camera = Self(self);
    ::Object* from = GetNativeOrNull(other);
    // The next line dereferences the source, so this check has to leave the function when it is
    // null. The failure is reported against the receiving camera.
    VEXIL_FAIL_IF_OBJECT(from == nullptr, camera.GetInstanceID(), "Camera to copy from must not be null");
    camera.CopyFrom(*static_cast<::Camera*>(from));
}

int32_t Camera_get_depthTextureMode(Camera* self) { return Self(self).GetDepthTextureMode(); }
void Camera_set_depthTextureMode(Camera* self, int32_t value) { Self(self).SetDepthTextureMode(value); }

}  // namespace VexilEngine::Bindings
