#pragma once
// Camera (class 20): the component that looks at the scene. It holds the view and projection parameters, the
// viewport, the target (the screen or a render texture), the culling mask, the clear settings and the
// rendering-path choice, caches its matrices, and culls and renders itself when the camera manager walks it
// (CameraManager.h) or when a script asks. It is in the manager's lists exactly while it is active and enabled.
// Main thread only.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/SerializedBitField.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Foundation/Rect.h"

#include <string>
#include <vector>

class RenderTexture;
class Texture;
struct RenderSurfaceBase;
struct CameraCullResults;
struct SceneCullingParameters;
class IntermediateRendererList;
struct ImageFilter;
class ImageFilters;
class CameraCommandBuffers;
class ShadowMapCache;

// Clear modes and the rendering paths a camera can ask for.
enum CameraClearFlags : UInt32 { kClearSkybox = 1, kClearSolidColor = 2, kClearDepthOnly = 3, kClearNothing = 4 };
enum RenderingPath : SInt32 {
    kRenderPathUsePlayerSettings = -1,
    kRenderPathVertexLit = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2,
    kRenderPathDeferred = 3,
};

// Flags of Camera::Render.
enum CameraRenderFlags : UInt32 {
    kRenderFlagStandalone = 1,        // render even when disabled
    kRenderFlagSetRenderTarget = 2,   // bind the target and viewport
    kRenderFlagDontRestoreState = 8,  // RenderStandalone: leave the device state as the render left it
    kRenderFlagReplacement = 0x20,    // no OnPreRender, OnPostRender or GUI layer
    kRenderFlagKeepIntermediate = 0x40,
};
// Flags of Camera::SetupRender.
enum CameraSetupFlags : UInt32 {
    kSetupRenderTarget = 2,
    kSetupPrepareImageFilters = 4,
    kSetupUseLastFilterTarget = 0x10,
};
// Flags of a cull request.
enum CameraCullFlags : UInt32 {
    kCullFlagForceEvenIfDisabled = 1,
    kCullFlagOcclusion = 2,
    kCullFlagLightsAndShadows = 4,
};

// The serialized colour record: "ColorRGBA" with four floats.
struct SerializedColorRGBAf : ColorRGBAf {
    SerializedColorRGBAf() = default;
    constexpr SerializedColorRGBAf(float r_, float g_, float b_, float a_) : ColorRGBAf(r_, g_, b_, a_) {}
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

class Camera : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Camera, Behaviour)
public:
    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    // Object operations.
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Behaviour operations: join and leave the camera manager.
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class start-up: the transform handler, the old field name; the camera manager is made and freed with the
    // class.
    static void InitializeClass();
    static void CleanupClass();

    // ---- Parameters ----
    UInt32 GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(UInt32 flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color);
    UInt32 GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(UInt32 mask) { m_CullingMask.m_Bits = mask; }
    UInt32 GetEventMask() const { return m_EventMask; }
    void SetEventMask(UInt32 mask) { m_EventMask = mask; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    // Aspect from the pixel rect (1 when its height is 0), implicit again.
    void ResetAspect();
    bool IsAspectImplicit() const { return m_ImplicitAspect; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    SInt32 GetRenderingPathSetting() const { return m_RenderingPath; }
    void SetRenderingPathSetting(SInt32 path) { m_RenderingPath = path; }
    UInt32 GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(UInt32 display) { m_TargetDisplay = display; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool on) { m_OcclusionCulling = on; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    SInt32 GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(SInt32 mode) { m_TransparencySortMode = mode; }
    SInt32 GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(SInt32 mode) { m_DepthTextureMode = mode; }
    // Whether the light pre-pass and deferred paths clear the stencil after their lighting stage, so that the
    // passes after them find it 0 rather than the paths' object marks.
    bool GetClearStencilAfterLighting() const { return m_ClearStencilAfterLighting; }
    void SetClearStencilAfterLighting(bool clear) { m_ClearStencilAfterLighting = clear; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    // The camera's own replacement settings, used by a cull that is given none (0: none).
    void SetReplacementShader(SInt32 shaderInstanceID, const char* tag);

    // ---- Target ----
    RenderTexture* GetTargetTexture() const;
    SInt32 GetTargetTextureID() const { return m_TargetTexture.GetInstanceID(); }
    // The texture's surfaces, or the device's back buffer for null.
    void SetTargetTexture(RenderTexture* texture);
    void SetTargetBuffers(RenderTexture* texture, SInt32 count, RenderSurfaceBase* const* colors,
                          RenderSurfaceBase* depth);
    RenderSurfaceBase* GetTargetColorSurface(int index) const { return m_TargetColorBuffers[index]; }
    RenderSurfaceBase* GetTargetDepthSurface() const { return m_TargetDepthBuffer; }
    // Target of the render in progress: an intermediate, the target texture, or null for the back buffer.
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    // Every camera drawing into the colour or the depth surface draws into the back buffer again.
    static void DetachFromSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);

    // Copies the other camera's transform, layer and camera fields, but not HDR, enabled state, the non-oblique
    // projection or the command buffers.
    void CopyFrom(const Camera& other);

    // ---- Queries ----
    // The path in use: the player's setting for -1; light pre-pass and deferred fall back to forward where the
    // device, projection or target cannot take them.
    SInt32 GetRenderingPath() const;
    bool IsHDRInUse() const;
    bool IsValidToRender() const;
    bool IsRendering() const { return m_IsRendering; }
    bool IsCulling() const { return m_IsCulling; }

    // ---- Matrices ----
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    bool IsWorldToCameraImplicit() const { return m_ImplicitWorldToCamera; }
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    Matrix4x4f CalculateProjectionWithNear(float zNear) const;
    Matrix4x4f CalculateProjectionNearFar(float zNear, float zFar) const;
    Vector3f GetPosition() const;
    // Transform changes: the view and clip matrices are recomputed on their next read.
    void OnTransformChanged();

    // ---- Pixel rect and conversions ----
    Rectf GetPixelRect(bool ignoreTargetOrigin = false) const;
    RectInt GetPixelRectRounded() const { return RoundRectToPixels(GetPixelRect(true)); }
    // (x, y, depth in front of the camera); false with zeros when the point lies on the camera plane.
    bool WorldToScreenPoint(const Vector3f& point, Vector3f& screen) const;
    Vector3f WorldToScreenPoint(const Vector3f& point) const;
    bool ScreenToWorldPoint(const Vector3f& screen, Vector3f& world) const;
    Vector3f ScreenToWorldPoint(const Vector3f& screen) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    struct Ray {
        Vector3f origin;
        Vector3f direction;
    };
    Ray ScreenPointToRay(float x, float y) const;
    // Camera-space x and y of a viewport point at depth z.
    void ViewportToCameraPoint(float x, float y, float z, float& outX, float& outY) const;
    float GetFarPlaneWidth() const;

    // ---- Cull and render ----
    void Cull(CameraCullResults& results);
    // With the replacement given (shader instance ID 0: none), even when disabled.
    void StandaloneCull(SInt32 replacementShader, const char* replacementTag, CameraCullResults& results);
    struct CullRequest {
        SInt32 replacementShader = 0;
        SInt32 replacementTagID = -1;
        UInt32 flags = 0;
        void* customCullCallback = nullptr;
        void* customCullUserData = nullptr;
    };
    void CustomCull(const CullRequest& request, CameraCullResults& results);
    void Render(CameraCullResults& results, UInt32 renderFlags);
    void RenderStandalone(UInt32 renderFlags, SInt32 replacementShader, const char* replacementTag);
    // Renders the faces of the mask (bit i: face i, in the order +x, -x, +y, -y, +z, -z) from the camera's
    // position into a readable ARGB32 or RGB24 Cubemap or a cube render texture; the custom cull callback and its
    // data go to every face's cull. False (logged) for any other texture; the camera's state is unchanged after.
    bool RenderToCubemap(Texture* texture, int faceMask, void* customCullCallback = nullptr, void* userData = nullptr);
    void SetupRender(UInt32 setupFlags);
    // Clears the current target's rect by the clear flags (only colour when asked).
    void Clear(bool colourOnly = false);
    // With clear flags skybox and a sky material (SkyboxHooks): the skybox events' command buffers around the
    // sky's draw.
    void RenderSkybox();
    // The scene culling parameters of a cull with these request flags, filled from the camera's state.
    void FillCullingParameters(SceneCullingParameters& parameters, UInt32 flags) const;
    // The one-frame renderers drawn by this camera only; cleared after each render.
    IntermediateRendererList& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    // The built-in camera values of the device's parameter block.
    void SetupBuiltinShaderParams() const;

    // The filters of OnRenderImage behaviours, each list in the order of their components.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    size_t GetImageFilterCount() const;
    ImageFilters& GetImageFilters() { return *m_ImageFilters; }
    // The command buffers of each camera event, run by the render loops; their temporaries go back to the pool
    // after each render, the buffers themselves at the camera's clean-up.
    CameraCommandBuffers& GetCommandBuffers() { return *m_CommandBuffers; }
    // The lights' shadow maps of the render in progress; emptied, their textures back in the pool, after it.
    ShadowMapCache& GetShadowMapCache() { return *m_ShadowMapCache; }
    // Runs the command buffers of one camera event (a CameraEvent) with the global shader properties.
    void ExecuteCommandBuffers(int event) const;

    // Decided at each set-up: the render goes through the image filters' intermediate target (filters after
    // opaque geometry, or multisampling the back buffer cannot take), even when no filter runs.
    bool UsesImageFilters() const { return m_UsesImageFilters; }
    // No intermediate, no target texture, the back buffer as target, and a clear that keeps nothing drawn
    // before this camera, or multisampling.
    bool RendersDirectlyToBackBuffer() const;
    // The rect drawn into on the current target: the whole of an intermediate, else the pixel rect.
    RectInt GetCurrentTargetRect() const;
    // The depth texture of the render in progress (depth texture mode bit 1), or null.
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    // The depth-normals texture of the render in progress (depth texture mode bit 2), or null.
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }

private:
    void CleanupAfterRender();
    // Before each render's set-up: the soft-particle keyword, and the depth texture the mode asks for.
    void UpdateDepthTextures(CameraCullResults& results);
    void RenderDepthTexture(CameraCullResults& results);
    void RenderDepthNormalsTexture(CameraCullResults& results);
    // Draws one of the two into slot: a new temporary texture, named and cleared as the pass says, the command
    // buffers of the pass's events around draw(), and the texture set as the pass's global property.
    struct DepthTexturePass;
    template <class DrawPass>
    void RenderIntoDepthTexture(RenderTexture*& slot, const DepthTexturePass& pass, DrawPass draw);
    void ReleaseDepthTextures();
    void SetProjectionDirty() { m_DirtyProjection = m_DirtyWorldToClip = true; }
    // Sets one of the values the projection is built from.
    template <class T>
    void SetProjectionInput(T& field, T value);
    Matrix4x4f ProjectionFromParameters(float zNear, float zFar) const;

    // Serialized, in transfer order.
    UInt32 m_ClearFlags;
    SerializedColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;
    float m_FarClip;
    float m_FieldOfView;
    bool m_Orthographic;
    float m_OrthographicSize;
    float m_Depth;
    SerializedBitField m_CullingMask;
    SInt32 m_RenderingPath;
    PPtr<RenderTexture> m_TargetTexture;
    UInt32 m_TargetDisplay;
    bool m_HDR;
    bool m_OcclusionCulling;
    float m_StereoConvergence;
    float m_StereoSeparation;

    // Run time.
    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable Matrix4x4f m_NonObliqueProjection;
    RenderSurfaceBase* m_TargetColorBuffers[8] = {};
    SInt32 m_TargetColorBufferCount = 1;
    RenderSurfaceBase* m_TargetDepthBuffer = nullptr;
    RenderTexture* m_CurrentTargetTexture = nullptr;
    SInt32 m_ReplacementShader = 0;
    std::string m_ReplacementTag;
    UInt32 m_EventMask = 0xFFFFFFFFu;
    Vector3f m_Velocity = Vector3f(0, 0, 0);
    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    float m_LayerCullDistances[32] = {};
    float m_Aspect = 1.0f;
    SInt32 m_TransparencySortMode = 0;
    SInt32 m_DepthTextureMode = 0;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    mutable bool m_DirtyNonObliqueProjection = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitNonObliqueProjection = true;
    bool m_ImplicitAspect = true;
    bool m_LayerCullSpherical = false;
    bool m_HDRInUse = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    bool m_UsesImageFilters = false;
    bool m_ClearStencilAfterLighting = false;
    RenderTexture* m_DepthTexture = nullptr;            // a pool temporary, held for one render
    RenderTexture* m_DepthNormalsTexture = nullptr;     // the same
    ImageFilters* m_ImageFilters;                       // owned
    IntermediateRendererList* m_IntermediateRenderers;  // owned
    CameraCommandBuffers* m_CommandBuffers;             // owned
    ShadowMapCache* m_ShadowMapCache;                   // owned
};

// The lifecycle entry of Camera (class 20) for the class registration list.
void RegisterCameraClassLifecycle();
