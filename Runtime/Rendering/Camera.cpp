/*
 * Keeps a camera's settings and brings whatever depends on them into step. Setters of projection
 * values store the value and mark the cached matrices dirty, to be rebuilt on a later read. A new
 * viewport or target recomputes the aspect while it is implicit, and a new target also takes the
 * camera out of the manager and adds it again, because its place there depends on the target. The
 * stored rendering path and HDR flag are wishes: GetRenderingPath and IsHDRInUse work out what the
 * device, quality settings and projection allow, and other code should ask those.
 */
#include "Runtime/Rendering/Camera.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/ImageFilters.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/ShadowMapCache.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/Transil/TransilBehaviourServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kCameraClassID = 20;
constexpr UInt32 kNodeFlagsShownInInspector = 0x800;

// The serialized defaults.
const SerializedColorRGBAf kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);

// The cast holds because InitializeClass registers this handler under the camera's own class ID.
void HandleTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Camera*>(receiver)->OnTransformChanged();
}

// Gives 0, meaning no multisampling, when there are no quality settings or their list is empty;
// GetCurrent needs an entry to return.
int QualityAntiAliasing()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() ? quality->GetCurrent().antiAliasing : 0;
}

// Centred perspective and orthographic projections hold exactly 0 in both elements, so the
// comparison needs no tolerance.
bool HasObliqueTerms(const Matrix4x4f& m) { return m[2] != 0.0f || m[6] != 0.0f; }

}  // namespace

// The identity matrices are placeholders: the dirty flags start out true, so implicit matrices are
// computed before they are first used. The four helper objects are owned and freed in the
// destructor.
Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode),
      m_ClearFlags(kClearSkybox),
      m_BackGroundColor(kDefaultBackground),
      m_NormalizedViewPortRect(0, 0, 1, 1),
      m_NearClip(0.3f),
      m_FarClip(1000.0f),
      m_FieldOfView(60.0f),
      m_Orthographic(false),
      m_OrthographicSize(5.0f),
      m_Depth(0.0f),
      m_RenderingPath(kRenderPathUsePlayerSettings),
      m_TargetDisplay(0),
      m_HDR(false),
      m_OcclusionCulling(true),
      m_StereoConvergence(10.0f),
      m_StereoSeparation(0.022f),
      m_ImageFilters(new ImageFilters()),
      m_IntermediateRenderers(new IntermediateRendererList()),
      m_CommandBuffers(new CameraCommandBuffers()),
      m_ShadowMapCache(new ShadowMapCache())
{
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_NonObliqueProjection.SetIdentity();
    // A camera can be constructed before there is a graphics device. Its target surfaces then stay
    // null until a target is set.
    if (GfxDevice* device = GetUncheckedGfxDevice()) {
        m_TargetColorBuffers[0] = device->GetBackBufferColorSurface();
        m_TargetDepthBuffer = device->GetBackBufferDepthSurface();
    }
}

Camera::~Camera()
{
    delete m_CommandBuffers;
    delete m_IntermediateRenderers;
    delete m_ImageFilters;
    delete m_ShadowMapCache;
}

// The names, their order and the alignment calls make up the stored format. Several names differ
// from the fields, such as "near clip plane" for m_NearClip, and changing one cuts off data saved
// under it unless a rename is registered as in InitializeClass.
template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kNodeFlagsShownInInspector);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kNodeFlagsShownInInspector);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kNodeFlagsShownInInspector);
    transfer.Transfer(m_Orthographic, "orthographic");
    // The bool before this takes one byte; the padding puts the following float back on a
    // four-byte boundary.
    transfer.AlignTo4();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    // The two bools share one alignment step, so a field added between them would shift everything
    // behind it.
    transfer.AlignTo4();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}

void Camera::InitializeClass()
{
    // Lets data saved under the old field name load into the present one.
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    RegisterMessageHandler(kCameraClassID, kOnTransformChanged, HandleTransformChanged, kMessageParameterInt);
    // The manager lives as long as the class registration and is destroyed in CleanupClass, so it
    // must exist before any camera is added.
    CreateCameraManager();
}

void Camera::CleanupClass() { DestroyCameraManager(); }

// ---- Lifecycle ----

void Camera::Reset()
{
    // The culling mask, target texture, occlusion culling flag and stereo values are not touched
    // below and keep what they had.
    Super::Reset();
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_BackGroundColor = kDefaultBackground;
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kClearSkybox;
    m_TargetDisplay = 0;
    // Every matrix is marked dirty, or reads would go on returning values built from the old
    // parameters.
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored path of 7 becomes 3 and one of -5 becomes -1, so later code meets known paths.
    m_RenderingPath = std::clamp<SInt32>(m_RenderingPath, kRenderPathUsePlayerSettings, kRenderPathDeferred);
    // A perspective projection breaks down at a near plane of 0, while an orthographic one may
    // start at or behind the camera and is left alone.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    // Runs after the near plane is corrected, as it builds on it: a perspective camera loaded with
    // 0 and 0 ends up with 0.01 and 0.02.
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A load into a live camera re-sorts it by the depth and target it now has.
    if ((awakeMode & 1) == 0 && IsAddedToManager()) {
        GetCameraManager().RemoveCamera(*this);
        GetCameraManager().AddCamera(*this);
    }
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
    // The loaded viewport or target may have another shape. An aspect set by hand is kept.
    if (m_ImplicitAspect)
        ResetAspect();
    if (!m_HDR)
        return;
    // Tests the path in use and not the stored setting, so a deferred camera that falls back to
    // forward is judged as forward. The checks are independent and may each log; they change
    // nothing, as IsHDRInUse makes the actual decision.
    const SInt32 path = GetRenderingPath();
    if (QualityAntiAliasing() > 0 && path == kRenderPathForward)
        VEXIL_WARNING_OBJECT(
            "HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This "
            "camera will render without HDR buffers. Disable Antialiasing in the Quality settings "
            "if you want to use HDR.",
            GetInstanceID());
    if (!GetGraphicsCaps().renderTextureFormatSupport[kRTFormatDefaultHDR])
        VEXIL_WARNING_OBJECT(
            "HDR RenderTexture format is not supported on this platform. This camera will render "
            "without HDR buffers.",
            GetInstanceID());
    // This system's devices have no multiple render targets of mixed bit depths.
    if (path == kRenderPathDeferred)
        VEXIL_WARNING_OBJECT(
            "HDR in combination with Deferred Shading Rendering Path requires mixed bit depth "
            "MRTs, which are not available on this platform. This camera will render without HDR "
            "buffers.",
            GetInstanceID());
}

void Camera::AddToManager()
{
    GetCameraManager().AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Starting from the present position with zero velocity keeps the first velocity from being
    // measured against a stale position.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0, 0, 0);
    // The shell reports one display.
    if (m_TargetDisplay >= 1)
        SetEnabled(false);
}

void Camera::RemoveFromManager() { GetCameraManager().RemoveCamera(*this); }

void Camera::MainThreadCleanup()
{
    if (RenderTexture* target = GetTargetTexture())
        target->Release();
    // What a render still holds is given back before the command buffers are dropped, and the base
    // class cleans up last.
    CleanupAfterRender();
    m_CommandBuffers->RemoveAll();
    Super::MainThreadCleanup();
}

// ---- Parameters ----

void Camera::SetBackgroundColor(const ColorRGBAf& color)
{
    m_BackGroundColor = SerializedColorRGBAf(color.r, color.g, color.b, color.a);
}

// Shared by the setters of values the projection is built from. The view matrix does not depend on
// them and stays valid. Nothing is clamped here: CheckConsistency corrects the clip planes, and
// IsValidToRender turns down values that cannot be drawn with.
template <class T>
void Camera::SetProjectionInput(T& field, T value)
{
    field = value;
    SetProjectionDirty();
}

void Camera::SetNear(float value) { SetProjectionInput(m_NearClip, value); }
void Camera::SetFar(float value) { SetProjectionInput(m_FarClip, value); }
void Camera::SetFieldOfView(float degrees) { SetProjectionInput(m_FieldOfView, degrees); }
void Camera::SetOrthographic(bool orthographic) { SetProjectionInput(m_Orthographic, orthographic); }
void Camera::SetOrthographicSize(float size) { SetProjectionInput(m_OrthographicSize, size); }

void Camera::SetAspect(float aspect)
{
    // Clearing the implicit flag pins this value: viewport and target changes leave it alone until
    // ResetAspect is called.
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    SetProjectionDirty();
}

void Camera::ResetAspect()
{
    // A pixel rect of 800 x 400 gives an aspect of 2.
    const Rectf rect = GetPixelRect();
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_ImplicitAspect = true;
    SetProjectionDirty();
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    // Stored before the aspect is reset, which works from the pixel rect of the new viewport. The
    // rect may reach outside the unit square; IsValidToRender rejects it when nothing of it is
    // visible.
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetLayerCullDistances(const float distances[32])
{
    // The caller must supply 32 floats. The size is taken from the member array because the
    // parameter is really a pointer, whose sizeof would be far too small.
    std::memcpy(m_LayerCullDistances, distances, sizeof(m_LayerCullDistances));
}

void Camera::SetReplacementShader(SInt32 shaderInstanceID, const char* tag)
{
    m_ReplacementShader = shaderInstanceID;
    // A std::string must not be built from a null pointer, so a null tag becomes the empty one.
    m_ReplacementTag = tag != nullptr ? tag : "";
}

// ---- Target ----

RenderTexture* Camera::GetTargetTexture() const { return m_TargetTexture; }

void Camera::SetTargetTexture(RenderTexture* texture)
{
    // Both stay null when there is neither a texture nor a device yet.
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (texture != nullptr) {
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
    } else if (GfxDevice* device = GetUncheckedGfxDevice()) {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    SetTargetBuffers(texture, 1, &color, depth);
}

void Camera::SetTargetBuffers(RenderTexture* texture, SInt32 count, RenderSurfaceBase* const* colors,
                              RenderSurfaceBase* depth)
{
    // Eight is the size of m_TargetColorBuffers, and the loops below index by this count.
    count = std::clamp<SInt32>(count, 0, 8);
    // The same texture again is no change, whatever surfaces come with it. A null texture can
    // still stand for different surfaces, so those are compared one by one before the call is
    // dropped.
    if (PPtr<RenderTexture>(texture) == m_TargetTexture) {
        if (texture != nullptr)
            return;
        bool same = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
        for (SInt32 i = 0; same && i < count; ++i)
            same = colors[i] == m_TargetColorBuffers[i];
        if (same)
            return;
    }
    // Both facts are read before the target is overwritten, since the check at the end needs the
    // state from before the change.
    CameraManager* manager = GetCameraManagerPtr();
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCamera() == this;
    const bool wasOffscreen = GetTargetTexture() != nullptr;
    m_TargetTexture = texture;
    // Slots beyond the count are cleared so that no surface of the former target lingers.
    for (SInt32 i = 0; i < 8; ++i)
        m_TargetColorBuffers[i] = i < count ? colors[i] : nullptr;
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depth;
    if (m_ImplicitAspect)
        ResetAspect();
    // The manager files a camera when it is added, so it is removed and added again to land in the
    // right place for its new target.
    if (IsAddedToManager() && manager != nullptr) {
        manager->RemoveCamera(*this);
        manager->AddCamera(*this);
    }
    // Applies when a current camera moves from one texture to another; switches to or from the
    // back buffer skip it. Being current implies that the manager exists.
    if (wasCurrent && wasOffscreen && texture != nullptr)
        manager->SetCurrentCamera(this);
}

void Camera::DetachFromSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    CameraManager* manager = GetCameraManagerPtr();
    if (manager == nullptr)
        return;
    // Looks for cameras that have no target texture but draw into one of these surfaces directly;
    // matching either the first colour slot or the depth is enough. SetTargetTexture(nullptr) then
    // takes effect because the surfaces differ, although the texture was null already.
    for (size_t i = 0; i < manager->GetCameraCount(); ++i) {
        Camera* camera = manager->GetCamera(i);
        if (camera != nullptr && camera->GetTargetTexture() == nullptr &&
            (camera->m_TargetColorBuffers[0] == color || camera->m_TargetDepthBuffer == depth))
            camera->SetTargetTexture(nullptr);
    }
}

void Camera::CopyFrom(const Camera& other)
{
    // Cameras without a game object have no transform or layer, so those parts are skipped while
    // the fields below are still copied.
    Transform* mine = IsAttached() ? GetGameObject().GetTransformPtr() : nullptr;
    Transform* theirs = other.IsAttached() ? other.GetGameObject().GetTransformPtr() : nullptr;
    if (mine != nullptr && theirs != nullptr) {
        mine->SetLocalScale(theirs->GetLocalScale());
        mine->SetLocalPosition(theirs->GetLocalPosition());
        mine->SetLocalRotationSafe(theirs->GetLocalRotation());
    }
    if (IsAttached() && other.IsAttached())
        GetGameObject().SetLayer(other.GetGameObject().GetLayer());
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    // The cached matrices travel with their dirty and implicit flags. Copying one without the
    // other could pass off a stale matrix as current or lose one that was set by hand.
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    m_DirtyWorldToCamera = other.m_DirtyWorldToCamera;
    m_DirtyProjection = other.m_DirtyProjection;
    m_DirtyWorldToClip = other.m_DirtyWorldToClip;
    m_ImplicitWorldToCamera = other.m_ImplicitWorldToCamera;
    m_ImplicitProjection = other.m_ImplicitProjection;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_Orthographic = other.m_Orthographic;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_ClearStencilAfterLighting = other.m_ClearStencilAfterLighting;
    m_StereoSeparation = other.m_StereoSeparation;
    m_StereoConvergence = other.m_StereoConvergence;
    m_TargetDisplay = other.m_TargetDisplay;
    m_RenderingPath = other.m_RenderingPath;
    std::memcpy(m_LayerCullDistances, other.m_LayerCullDistances, sizeof(m_LayerCullDistances));
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_OcclusionCulling = other.m_OcclusionCulling;
    // Last: the target moves the camera between the manager's lists.
    SetTargetBuffers(other.GetTargetTexture(), other.m_TargetColorBufferCount, other.m_TargetColorBuffers,
                     other.m_TargetDepthBuffer);
}

// ---- Queries ----

SInt32 Camera::GetRenderingPath() const
{
    // A camera set to -1 under a player setting of 3 resolves to deferred first; if it is
    // orthographic, the result is then forward (1).
    SInt32 path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings) {
        PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : kRenderPathForward;
    }
    // Vertex-lit and forward have no special needs and are returned unchecked.
    if (path != kRenderPathPrePass && path != kRenderPathDeferred)
        return path;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool supported = path == kRenderPathPrePass ? caps.renderPath2Usable : caps.renderPath3Usable;
    // The projection is tested last, so the matrix is not fetched when a cheaper test has already
    // decided.
    if (!supported || m_Orthographic || !caps.hasRenderToTexture || HasObliqueTerms(GetProjectionMatrix()))
        return kRenderPathForward;
    return path;
}

bool Camera::IsHDRInUse() const
{
    if (!m_HDR || !GetGraphicsCaps().renderTextureFormatSupport[kRTFormatDefaultHDR])
        return false;
    const SInt32 path = GetRenderingPath();
    // With multisampling on, only the light pre-pass path ends up with HDR, as deferred passes
    // here but is refused below. With it off, every path except deferred can have it.
    if (QualityAntiAliasing() != 0 && path != kRenderPathPrePass && path != kRenderPathDeferred)
        return false;
    // No device here has mixed-bit-depth multiple render targets.
    return path != kRenderPathDeferred;
}

bool Camera::IsValidToRender() const
{
    // Width and height are checked first; a negative size fails here as well as one close to zero.
    const Rectf& v = m_NormalizedViewPortRect;
    if (v.width <= 1e-5f || v.height <= 1e-5f)
        return false;
    // Partly visible viewports pass: x 0.9 with width 0.5 is accepted, while x 1.0, or x -0.5 with
    // width 0.5, shows nothing and is refused.
    if (v.x >= 1.0f || v.x + v.width <= 0.0f || v.y >= 1.0f || v.y + v.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // The sign of the size does not matter, but a size near zero would make the projection divide
    // by almost nothing. The near plane may be zero or negative here, unlike in the perspective
    // case below.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

// ---- Image filters ----

void Camera::AddImageFilter(const ImageFilter& filter) { m_ImageFilters->AddImageFilter(filter); }

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    // The behaviour and callback alone identify a filter. Its flags are not passed on, so one call
    // removes it from the opaque and the final list alike.
    m_ImageFilters->RemoveImageFilter(filter.behaviour, filter.callback);
}

size_t Camera::GetImageFilterCount() const { return m_ImageFilters->Count(); }

// Transfer is a template whose body is in this source file, so its instantiations have to be made
// here for callers elsewhere to link.
VEXIL_IMPLEMENT_OBJECT_CLASS(Camera, kCameraClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(Camera)

void RegisterCameraClassLifecycle()
{
    // Hands over the start-up and clean-up functions, which between them create and destroy the
    // camera manager.
    SetClassLifecycleCallbacks(Camera::GetClassIDStatic(), &Camera::RegisterClass, &Camera::InitializeClass, nullptr,
                               &Camera::CleanupClass);
}
