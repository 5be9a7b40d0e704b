#pragma once
// The toolkit camera (sk2dCamera): a behaviour on an engine camera's object that sets that camera's projection
// just before it culls, so that content authored in pixels lands on exact screen pixels: an orthographic matrix
// of its own adjusted by the first resolution override matching the screen, by viewport clipping and by a zoom
// factor, or in perspective a field of view divided by the zoom. It records the visible area in world units
// (the screen extents) that anchors and pixel-perfect sizing read. Also the camera anchor (sk2dCameraAnchor),
// which pins its object to a point of a camera's visible area, and the update manager (sk2dUpdateManager),
// which commits queued text meshes late in the frame and before each toolkit camera culls.
#include "Packages/SpriteToolkit/BaseSprite.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace SpriteToolkit {

enum class ProjectionType : int32_t { Orthographic = 0, Perspective = 1 };
enum class OrthographicType : int32_t { PixelsPerMeter = 0, OrthographicSize = 1 };
enum class OrthographicOrigin : int32_t { BottomLeft = 0, Center = 1 };
enum class MatchByType : int32_t { Resolution = 0, AspectRatio = 1, Wildcard = 2 };
enum class AutoScaleMode : int32_t {
    None = 0,
    FitWidth = 1,
    FitHeight = 2,
    FitVisible = 3,
    StretchToFit = 4,
    ClosestMultipleOfTwo = 5,
    PixelPerfect = 6,
    Fill = 7
};
enum class FitMode : int32_t { Constant = 0, Center = 1 };

struct sk2dCameraSettings : Transil::Object {
    TRANSIL_CLASS(sk2dCameraSettings);
    TRANSIL_DECLARE_FIELD(ProjectionType, projection);
    TRANSIL_DECLARE_FIELD(float, orthographicSize);
    TRANSIL_DECLARE_FIELD(float, orthographicPixelsPerMeter);
    TRANSIL_DECLARE_FIELD(OrthographicOrigin, orthographicOrigin);
    TRANSIL_DECLARE_FIELD(OrthographicType, orthographicType);
    TRANSIL_DECLARE_FIELD(int32_t, transparencySortMode);
    TRANSIL_DECLARE_FIELD(float, fieldOfView);
    TRANSIL_DECLARE_FIELD(VexilEngine::Rect, rect);
    void Ctor();
};

struct sk2dCameraResolutionOverride : Transil::Object {
    TRANSIL_CLASS(sk2dCameraResolutionOverride);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(MatchByType, matchBy);
    TRANSIL_DECLARE_FIELD(int32_t, width);
    TRANSIL_DECLARE_FIELD(int32_t, height);
    TRANSIL_DECLARE_FIELD(float, aspectRatioNumerator);
    TRANSIL_DECLARE_FIELD(float, aspectRatioDenominator);
    TRANSIL_DECLARE_FIELD(float, scale);
    TRANSIL_DECLARE_FIELD(Vector2, offsetPixels);
    TRANSIL_DECLARE_FIELD(AutoScaleMode, autoScaleMode);
    TRANSIL_DECLARE_FIELD(FitMode, fitMode);
    void Ctor();
    static sk2dCameraResolutionOverride* get_DefaultOverride();
    bool Match(int32_t pixelWidth, int32_t pixelHeight);
    void Upgrade(int32_t version);
};

struct sk2dCamera;
using ToolkitCameras = Transil::List<sk2dCamera*>;

struct sk2dCamera : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dCamera);
    TRANSIL_DECLARE_FIELD(int32_t, version);
    TRANSIL_DECLARE_FIELD(sk2dCameraSettings*, cameraSettings,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dCameraResolutionOverride*>*, resolutionOverride);
    TRANSIL_DECLARE_FIELD(sk2dCamera*, inheritSettings,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, nativeResolutionWidth);
    TRANSIL_DECLARE_FIELD(int32_t, nativeResolutionHeight);
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, _vexilCamera,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, viewportClippingEnabled);
    TRANSIL_DECLARE_FIELD(Vector4, viewportRegion);
    TRANSIL_DECLARE_FIELD(Vector2, _targetResolution, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, zoomFactor, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, forceResolutionInEditor);
    TRANSIL_DECLARE_FIELD(Vector2, forceResolution);
    TRANSIL_DECLARE_FIELD(VexilEngine::Rect, _screenExtents,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Rect, _nativeScreenExtents,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Rect, unitRect, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dCamera*, _settingsRoot, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    static constexpr int32_t CURRENT_VERSION = 1;
    static sk2dCamera* inst;
    static ToolkitCameras* allCameras;

    void Ctor();
    static sk2dCamera* get_Instance() { return inst; }
    static ToolkitCameras* AllCameras();
    sk2dCameraSettings* get_CameraSettings() { return cameraSettings; }
    sk2dCamera* get_InheritConfig() { return inheritSettings; }
    void set_InheritConfig(sk2dCamera* value);
    sk2dCamera* get_SettingsRoot();
    VexilEngine::Camera* get_VexilCamera();
    VexilEngine::Camera* get_ScreenCamera();
    sk2dCameraResolutionOverride* get_CurrentResolutionOverride();
    static sk2dCamera* CameraForLayer(int32_t layer);
    VexilEngine::Rect get_ScreenExtents() { return _screenExtents; }
    VexilEngine::Rect get_NativeScreenExtents() { return _nativeScreenExtents; }
    Vector2 get_TargetResolution() { return _targetResolution; }
    Vector2 get_NativeResolution();
    Vector2 get_ScreenOffset();
    Vector2 get_resolution();
    Vector2 get_ScaledResolution();
    float get_ZoomFactor() { return zoomFactor; }
    void set_ZoomFactor(float value);
    float get_zoomScale();
    void set_zoomScale(float value);
    float GetSizeAtDistance(float distance);
    Vector2 GetScreenPixelDimensions(sk2dCamera* settings);
    Vector2 GetScaleForOverride(sk2dCamera* settings, sk2dCameraResolutionOverride* currentOverride, float width,
                                float height);
    Vector2 GetOffsetForOverride(sk2dCamera* settings, sk2dCameraResolutionOverride* currentOverride, Vector2 scale,
                                 float width, float height);
    VexilEngine::Matrix4x4 GetProjectionMatrixForOverride(sk2dCamera* settings,
                                                          sk2dCameraResolutionOverride* currentOverride,
                                                          float pixelWidth, float pixelHeight, bool halfTexelOffset,
                                                          VexilEngine::Rect& screenExtents,
                                                          VexilEngine::Rect& unscaledScreenExtents);
    static VexilEngine::Matrix4x4 OrthoOffCenter(Vector2 scale, float left, float right, float bottom, float top,
                                                 float zNear, float zFar);
    void UpdateCameraMatrix();
    void Upgrade();
    void Awake();
    void OnEnable();
    void OnDestroy();
    void OnPreCull();

    // Forgets the registered cameras and the current one (tests; a new run).
    static void ResetStatics();
};

struct sk2dCameraAnchor : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dCameraAnchor);
    TRANSIL_DECLARE_FIELD(int32_t, anchor, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Anchor, _anchorPoint,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, anchorToNativeBounds,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, offset, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Stored as "sk2dCamera" by the older layout.
    TRANSIL_DECLARE_FIELD(sk2dCamera*, sk2dCameraField,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<VexilEngine::SerializeField>()
                              .Attribute<VexilEngine::FormerlySerializedAsAttribute>("sk2dCamera"));
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, _anchorCamera,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, _anchorCameraCached,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dCamera*, _anchorSk2dCamera,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, _myTransform,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    Anchor get_AnchorPoint();
    void set_AnchorPoint(Anchor value) { _anchorPoint = value; }
    Vector2 get_AnchorOffsetPixels() { return offset; }
    void set_AnchorOffsetPixels(Vector2 value) { offset = value; }
    bool get_AnchorToNativeBounds() { return anchorToNativeBounds; }
    void set_AnchorToNativeBounds(bool value) { anchorToNativeBounds = value; }
    VexilEngine::Camera* get_AnchorCamera();
    void set_AnchorCamera(VexilEngine::Camera* value);
    sk2dCamera* get_AnchorSk2dCamera();
    VexilEngine::Transform* get_myTransform();
    void ForceUpdateTransform() { UpdateTransform(); }
    void UpdateTransform();
    void Start() { UpdateTransform(); }
    void LateUpdate() { UpdateTransform(); }
};

// The perspective pixel scale of sprites and text meshes (MakePixelPerfect without a toolkit camera), and an
// optional scene component that derives a linear scale from its camera: a sprite at world depth z is one texel a
// screen pixel at scale scaleK + scaleD x z (scaleD 0 for an orthographic camera).
struct sk2dPixelPerfectHelper : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dPixelPerfectHelper);
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, cam, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, collectionTargetHeight, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, collectionOrthoSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, targetResolutionHeight, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, scaleD, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, scaleK, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));

    static sk2dPixelPerfectHelper* _inst;

    void Ctor();
    // The visible half-height at distance zdist of a camera of fov degrees, as a positive number.
    static float CalculateScaleForPerspectiveCamera(float fov, float zdist);
    // The helper of the scene, set up afresh; null when the scene has none.
    static sk2dPixelPerfectHelper* get_inst();
    void Awake();
    // Its own camera, else the main camera (none: a null-reference error).
    void Setup();
    bool get_CameraIsOrtho();
    static void ResetStatics() { _inst = nullptr; }
};

// Commits the text meshes queued this frame, once: in LateUpdate and before each toolkit camera culls. A text
// mesh is any object recording "DoNotUse__CommitInternal".
struct sk2dUpdateManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUpdateManager);
    TRANSIL_DECLARE_FIELD(Transil::List<Transil::Object*>*, textMeshes,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    static sk2dUpdateManager* inst;

    void Ctor();
    static sk2dUpdateManager* get_Instance();
    static void QueueCommit(Transil::Object* textMesh) { get_Instance()->QueueCommitInternal(textMesh); }
    static void FlushQueues() { get_Instance()->FlushQueuesInternal(); }
    void QueueCommitInternal(Transil::Object* textMesh);
    void FlushQueuesInternal();
    void OnEnable();
    void LateUpdate() { FlushQueuesInternal(); }
    Transil::Enumerator coSuperLateUpdate();
    static void ResetStatics() { inst = nullptr; }
};

}  // namespace SpriteToolkit

TRANSIL_DECLARE_ENUM(SpriteToolkit::ProjectionType);
TRANSIL_DECLARE_ENUM(SpriteToolkit::OrthographicType);
TRANSIL_DECLARE_ENUM(SpriteToolkit::OrthographicOrigin);
TRANSIL_DECLARE_ENUM(SpriteToolkit::MatchByType);
TRANSIL_DECLARE_ENUM(SpriteToolkit::AutoScaleMode);
TRANSIL_DECLARE_ENUM(SpriteToolkit::FitMode);
