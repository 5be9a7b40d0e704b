// One camera's cull and render: the script callbacks around them, the culling parameters, the target and
// viewport set-up, the built-in camera values, the render loop and the clean-up; and rendering a camera outside
// the frame walk.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TerrainManagerInterface.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/FlareManager.h"
#include "Runtime/Rendering/GIDebugViewHooks.h"
#include "Runtime/Rendering/GUILayer.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/ImageFilters.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/ShadowMapCache.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include <algorithm>
#include <cmath>

namespace {

// What a test runs in place of the render loop (SetCameraRenderLoopForTests); null in the programs.
CameraRenderLoopFunction s_RenderLoopForTests = nullptr;

// The script layer's static camera callback, when the script runtime is loaded.
void FireScriptCallback(ScriptingMethodPtr CommonScriptingClasses::*method, Camera& camera)
{
    // The member pointer selects which callback to fire. A script class without that method is
    // skipped just like an absent runtime, so callers need no test of their own.
    TransilManager* scripts = GetTransilManagerPtr();
    if (scripts == nullptr || scripts->GetCommonClasses().*method == nullptr)
        return;
    ScriptingInvocation invocation(scripts->GetCommonClasses().*method);
    invocation.arguments.AddObject(GetOrCreateScriptingObject(&camera));
    invocation.Invoke();
}

// A camera without a game object has nobody to receive the message, so nothing is sent.
void SendToGameObject(Camera& camera, const MessageIdentifier& message)
{
    if (!camera.IsAttached())
        return;
    MessageData data;
    camera.SendMessageToGameObject(message, data);
}

bool IsActiveInHierarchy(const Camera& camera)
{
    return camera.IsAttached() && camera.GetGameObject().IsActiveInHierarchy();
}

bool IsLinearColorSpace()
{
    // Missing player settings count as gamma space, so colours are then left unconverted.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetColorSpace() == 1;
}

// The sRGB curve up to 1 and a plain power above it, for colours brighter than white. Both give 1
// at 1, so there is no jump; 0.5 becomes about 0.214.
float GammaToLinear(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.2f);
}

// The global keyword of that name on or off (created on first use).
void SetGlobalKeyword(const char* name, bool on)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr)
        return;
    const int index = GetOrCreateShaderKeyword(name);
    if (index == kNoShaderKeyword)
        return;
    // Keywords are packed 64 to a word: index 70 is bit 6 of word 1. The 64-bit one is needed
    // because the shift can reach 63.
    const uint64_t bit = uint64_t(1) << (index & 63);
    if (on)
        globals->globalKeywords[index >> 6] |= bit;
    else
        globals->globalKeywords[index >> 6] &= ~bit;
}

bool QualityAntiAliasingAtLeast2()
{
    // GetCurrent is reached only with a non-empty list of levels; without settings the answer is
    // no.
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() && quality->GetCurrent().antiAliasing >= 2;
}

bool QualitySoftParticles()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() && quality->GetCurrent().softParticles != 0;
}

// Multisampling the back buffer cannot take: no device here has the second multisampling capability.
bool MultisamplingNeedsIntermediate() { return GetGraphicsCaps().hasMultiSample && QualityAntiAliasingAtLeast2(); }

// Depth texture mode bits.
constexpr SInt32 kDepthTextureDepth = 1;
// The bits combine: a mode of 3 asks for both textures.
constexpr SInt32 kDepthTextureDepthNormals = 2;

// Bit 1 is colour, the one Clear keeps for a colour-only clear. A depth-only camera therefore gets
// 6 and leaves the colour beneath it, and unknown flags clear as much as a solid colour does.
UInt32 ClearMaskFromFlags(UInt32 flags)
{
    switch (flags) {
    case kClearSkybox:
    case kClearSolidColor:
        return 7;
    case kClearDepthOnly:
        return 6;
    case kClearNothing:
        return 0;
    default:
        return 7;
    }
}

}  // namespace

// The pointer is global to the process and stays until replaced; passing null brings the real
// render loop back.
void SetCameraRenderLoopForTests(CameraRenderLoopFunction loop) { s_RenderLoopForTests = loop; }

// ---- Cull ----

void Camera::Cull(CameraCullResults& results)
{
    // Does not set the force flag, so CustomCull stops for a camera that is disabled or whose game
    // object is inactive.
    CullRequest request;
    request.flags = kCullFlagLightsAndShadows | (m_OcclusionCulling ? kCullFlagOcclusion : 0u);
    CustomCull(request, results);
}

// The force flag lets a disabled camera be culled, as when a script renders it by hand. A null or
// empty tag becomes -1, meaning no tag.
void Camera::StandaloneCull(SInt32 replacementShader, const char* replacementTag, CameraCullResults& results)
{
    CullRequest request;
    request.flags =
        kCullFlagForceEvenIfDisabled | kCullFlagLightsAndShadows | (m_OcclusionCulling ? kCullFlagOcclusion : 0u);
    request.replacementShader = replacementShader;
    request.replacementTagID =
        replacementTag != nullptr && replacementTag[0] != '\0' ? Tessary::ShaderTagToID(replacementTag) : -1;
    CustomCull(request, results);
}

// Runs the pre-cull callbacks, gathers terrain and LOD inputs, fills the parameters and then culls
// the scene into results. An early return leaves results without a new cull, and Render tests
// IsCulled before using them.
void Camera::CustomCull(const CullRequest& request, CameraCullResults& results)
{
    VEXIL_FAIL_IF_OBJECT(m_IsCulling, GetInstanceID(), "Recursive culling with the same camera is not possible.");
    if (!IsValidToRender())
        return;
    // Taken before the callbacks, because the object behind this pointer may be gone after them;
    // the lookup by ID finds out without touching a member.
    const SInt32 id = GetInstanceID();
    SendToGameObject(*this, kOnPreCull);
    FireScriptCallback(&CommonScriptingClasses::m_Camera_FireOnPreCull, *this);
    // The callbacks may have destroyed the camera, or disabled it or its game object.
    if (static_cast<Camera*>(PPtr<Camera>::FromInstanceID(id)) == nullptr)
        return;
    if (!((IsActiveInHierarchy(*this) && GetEnabled()) || (request.flags & kCullFlagForceEvenIfDisabled) != 0))
        return;
    // Set after the last early return, so the reset at the end is the one place that has to clear
    // it.
    m_IsCulling = true;
    // Renderers moved since the last cull refresh their bounds first.
    if (IsRendererSceneCreated())
        GetRendererScene().RecalculateDirtyBounds();
    // Terrains submit their patches as this camera's one-frame renderers before the lists are collected, and
    // their trees' scene nodes become the terrain list.
    results.scene.terrainNodes.clear();
    // Both terrain vectors are emptied even when no terrain is culled, so a reused results object
    // does not carry nodes over from an earlier cull.
    results.scene.terrainBounds.clear();
    // The LOD tables this camera culls by, by data set: the global manager's, then those the terrains' tree
    // renderers enter at their indices.
    std::vector<void*> lodTables(size_t(std::max(GetLODDataSetCount(), 1)), nullptr);
    // There is at least one slot even when no data set is reported, so this write stays in range.
    lodTables[0] = GetLODGroupManagerPtr();
    if (ITerrainManager* terrains = GetTerrainManagerInterface(); terrains != nullptr && m_CullingMask.m_Bits != 0) {
        // Made current first, so that code under the terrain calls that asks the manager for the
        // current camera gets this one. An empty culling mask skips terrain altogether.
        GetCameraManager().SetCurrentCamera(this);
        terrains->CullAllTerrains(m_CullingMask.m_Bits);
        terrains->CollectTreeSceneNodes(results.scene.terrainNodes, results.scene.terrainBounds);
        terrains->RegisterTreeCullCallbacks(lodTables.data(), int(lodTables.size()));
    }
    SceneCullingParameters& parameters = results.scene.parameters;
    FillCullingParameters(parameters, request.flags);
    RendererList& terrainList = parameters.renderers[kRendererListTerrain];
    // Replaces whatever FillCullingParameters put in the terrain slot, so it must come after that
    // call.
    terrainList = RendererList();
    if (results.scene.terrainNodes.size() == results.scene.terrainBounds.size()) {
        // Nodes and bounds are parallel arrays, and unequal lengths leave the list empty. The list
        // borrows the vectors' storage, so they must not grow or go away while the parameters are
        // in use.
        terrainList.nodes = results.scene.terrainNodes.data();
        terrainList.bounds = results.scene.terrainBounds.data();
        terrainList.count = UInt32(results.scene.terrainNodes.size());
    }
    parameters.customCull = reinterpret_cast<CustomCullingCallback>(request.customCullCallback);
    parameters.customCullData = request.customCullUserData;
    results.renderPath = parameters.renderPath;
    // A shader from the request takes precedence over the camera's own, and each brings its own
    // tag, so a tag is not paired with the other's shader.
    if (request.replacementShader != 0) {
        results.replacementShader = request.replacementShader;
        results.replacementTagID = request.replacementTagID;
    } else {
        results.replacementShader = m_ReplacementShader;
        results.replacementTagID = m_ReplacementTag.empty() ? -1 : Tessary::ShaderTagToID(m_ReplacementTag.c_str());
    }
    // Bias and maximum level come from the current quality level and have to be set before
    // CalculateLODDataSets reads the managers.
    if (LODGroupManager* lod = GetLODGroupManagerPtr()) {
        if (const QualitySettings* quality = GetQualitySettingsPtr();
            quality && !quality->GetQualitySettings().empty()) {
            lod->SetLODBias(quality->GetCurrent().lodBias);
            lod->SetMaximumLODLevel(quality->GetCurrent().maximumLODLevel);
        }
    }
    // The same table with typed pointers. The positions must match lodTables, since a data set is
    // found by its index, and slots nobody filled stay null.
    std::vector<const LODGroupManager*> lodManagers(lodTables.size());
    for (size_t i = 0; i < lodTables.size(); ++i)
        lodManagers[i] = static_cast<const LODGroupManager*>(lodTables[i]);
    CalculateLODDataSets(parameters, results.lod, lodManagers.data(), lodManagers.size());
    InitCullingOutput(results.scene);
    CullScene(results.scene);
    m_IsCulling = false;
}

// Turns the camera's state into what the culling code reads, without changing scene or device. The
// cull and LOD steps work from this snapshot, so it is taken after the pre-cull scripts have run.
void Camera::FillCullingParameters(SceneCullingParameters& parameters, UInt32 flags) const
{
    // Without a renderer scene, the camera's own one-frame renderers are the one list supplied.
    if (IsRendererSceneCreated())
        SetSceneRendererLists(parameters, m_IntermediateRenderers);
    else
        parameters.renderers[kRendererListCameraIntermediate] = m_IntermediateRenderers->GetRendererList();
    // No occlusion data exists in this system: the occlusion flag selects nothing.
    (void)flags;
    parameters.orthographic = m_Orthographic;
    parameters.viewPosition = GetPosition();
    parameters.position = parameters.viewPosition;
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    parameters.pixelHeight = SInt32(GetPixelRect().height);
    parameters.worldToClip = GetWorldToClipMatrix();
    Plane planes[6];
    FrustumPlanesFromMatrix(parameters.worldToClip, planes);
    float baseFarDistance;
    if (m_ImplicitWorldToCamera) {
        // Exact near and far planes from the camera's axis: those of the clip matrix lose precision when the
        // far plane is thousands of times the near one.
        const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
        const Vector3f n =
            Normalize(Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2)));
        // n points backward. A camera at z 10 facing +z with near 0.3 and far 1000 has n = (0, 0,
        // -1) and np = -10, so the near plane keeps z above 10.3 and the far plane z below 1010.
        // The base distance is 10.
        const float np = Dot(n, parameters.viewPosition);
        planes[kPlaneNear] = Plane{-n, np - m_NearClip};
        planes[kPlaneFar] = Plane{n, -np + m_FarClip};
        baseFarDistance = -np;
    } else {
        // With an explicit view the base is worked back from the far plane of the matrix, so that
        // base plus m_FarClip gives that same plane again.
        baseFarDistance = planes[kPlaneFar].distance - m_FarClip;
    }
    SetCullingPlanes(parameters, planes, 6);
    parameters.cullingMask = int32_t(m_CullingMask.m_Bits);
    // Spherical distances are handed over as they are, with a 0 left as 0; the planar branch
    // resolves them here.
    if (m_LayerCullSpherical) {
        for (int i = 0; i < 32; ++i)
            parameters.layerCullDistances[i] = m_LayerCullDistances[i];
        parameters.layerCullMode = kLayerCullSpherical;
    } else {
        for (int i = 0; i < 32; ++i) {
            // A layer without a distance of its own uses the far clip. In the example above, a
            // distance of 50 gives 10 + 50 = 60, a plane at z 60, which is 50 units ahead of the
            // camera.
            const float d = m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : m_FarClip;
            parameters.layerCullDistances[i] = baseFarDistance + d;
        }
        parameters.layerCullMode = kLayerCullPlanar;
    }
    parameters.renderPath = GetRenderingPath();
    parameters.cullLights = (flags & kCullFlagLightsAndShadows) != 0;
    {
        const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
        // Column 2 points backward, so it is negated. It comes from the view matrix, and an
        // explicit one therefore decides the direction.
        parameters.viewForward =
            -Normalize(Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2)));
        parameters.nearClip = m_NearClip;
        parameters.farClip = m_FarClip;
    }
    parameters.forwardPath = parameters.renderPath == kRenderPathForward;
    // The shadow casters of the lights, when lights are culled and the quality level has shadows.
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Casters are gathered only when lights are culled too and the quality level has shadows with
    // a distance above 0; otherwise the work would serve nothing.
    parameters.cullShadowCasters = parameters.cullLights && quality != nullptr &&
                                   !quality->GetQualitySettings().empty() && quality->GetCurrent().shadows != 0 &&
                                   quality->GetShadowDistance() > 0.0f;
    // Raw values, unlike the planar distances above: a 0 is not replaced by the far clip.
    for (int i = 0; i < 32; ++i)
        parameters.shadowLayerCullDistances[i] = m_LayerCullDistances[i];
    parameters.pixelWidth = SInt32(GetPixelRect().width);
    parameters.aspect = m_Aspect;
    parameters.worldToCamera = GetWorldToCameraMatrix();
}

// ---- Render ----

void Camera::Render(CameraCullResults& results, UInt32 renderFlags)
{
    // Needs results that a cull has filled. A camera whose cull stopped early, for example because
    // it was disabled, draws nothing and fires no render callbacks.
    if (!IsValidToRender() || !results.IsCulled())
        return;
    if (m_IsRendering) {
        VEXIL_WARNING_OBJECT(
            "Attempting to render from a camera that is currently rendering. Create a copy of the "
            "camera (Camera.CopyFrom) if you wish to do this.",
            GetInstanceID());
        return;
    }
    // A frame begun here stays open on return. RenderStandalone begins its own beforehand, so that
    // it knows whether to end it.
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device != nullptr && !device->IsInsideFrame())
        device->BeginFrame();
    m_IsRendering = true;
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    // Distance moved since the last render times the inverse frame time: 0.5 units at 60 per
    // second is a velocity of 30. It is 0 without a time manager, and m_LastPosition must be
    // updated after it.
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    m_LastPosition = position;
    const SInt32 id = GetInstanceID();
    GetCameraManager().SetCurrentCamera(this);
    GetGlobalCallbacks().beforeCameraRender.Invoke(*this);
    // A replacement render sends no pre-render or post-render message and draws no GUI layer.
    const bool scriptCallbacks = (renderFlags & kRenderFlagReplacement) == 0;
    // The shadow casters' jobs read renderers and lights, which the scripts from here on may change.
    for (ShadowedLight& light : results.scene.shadowedLights)
        WaitForJobGroup(light.jobGroup);
    if (scriptCallbacks) {
        SendToGameObject(*this, kOnPreRender);
        FireScriptCallback(&CommonScriptingClasses::m_Camera_FireOnPreRender, *this);
    }
    // A callback may destroy the camera: from here on it is looked up again after each script call.
    Camera* self = PPtr<Camera>::FromInstanceID(id);
    // The object no longer exists here, so not even m_IsRendering may be reset.
    if (self == nullptr)
        return;
    // Comes before the main set-up because the depth passes bind their own target and viewport,
    // which SetupRender then has to follow.
    UpdateDepthTextures(results);
    // Render flags are passed on as set-up flags, so both kinds share one set of bits and a new
    // flag in either must not collide with the other.
    SetupRender(renderFlags | kSetupPrepareImageFilters);
    const bool drawsAnyway = (renderFlags & kRenderFlagStandalone) != 0;
    // Tested again because the pre-render scripts may have changed the camera since the check on
    // entry.
    if (IsValidToRender()) {
        if (s_RenderLoopForTests != nullptr)
            s_RenderLoopForTests(*this, results);
        else
            RenderCameraLoop(*this, results);
        if (scriptCallbacks) {
            SendToGameObject(*this, kOnPostRender);
            FireScriptCallback(&CommonScriptingClasses::m_Camera_FireOnPostRender, *this);
            self = PPtr<Camera>::FromInstanceID(id);
            if (self == nullptr)
                return;
        }
        if (device != nullptr)
            device->SetOddNegativeScale(false);
        // Programs that failed while this camera drew settle now, before the next camera draws with them.
        ProcessPendingShaderChecks();
    }
    // The camera may have been disabled by a script in the meantime. A standalone render finishes
    // regardless, as it was allowed to start on a disabled camera.
    if (drawsAnyway || GetEnabled()) {
        // Flares and the scripts' own drawing are left out of replacement renders, which should
        // hold just the replaced shaders' output.
        if (results.replacementShader == 0) {
            RenderCameraFlares(*this);
            GetCameraManager().SendOnRenderObject();
        }
        // SendOnRenderObject runs scripts too, so the camera is looked up once more before its
        // members are used.
        self = PPtr<Camera>::FromInstanceID(id);
        if (self == nullptr)
            return;
        RenderCameraImageEffects(*this, GetTargetTexture(), false);
        GetGIDebugViewHooks().drawGIDebugView(*this);
    }
    // The image effects are done, so the camera's own target becomes current again for the GUI
    // layer and the last command buffers, instead of a filter's intermediate.
    m_CurrentTargetTexture = GetTargetTexture();
    m_IsRendering = false;
    if (drawsAnyway || GetEnabled()) {
        if (scriptCallbacks)
            RenderCameraGUILayer(*this);
        ExecuteCommandBuffers(kCameraEventAfterEverything);
    }
    // Jobs still at work may read the renderers, so they have to finish before the one-frame
    // renderers are cleared. The keep flag leaves those for a later render.
    results.scene.WaitForJobs();
    if ((renderFlags & kRenderFlagKeepIntermediate) == 0)
        m_IntermediateRenderers->Clear(0);
    CleanupAfterRender();
}

// Gives back what one render borrowed. It runs at the end of Render, after the last command
// buffers, which may still use the temporaries and the depth textures.
void Camera::CleanupAfterRender()
{
    m_HDRInUse = false;
    m_CommandBuffers->ReleaseTemporaries();
    // A render that never reached its final image effects leaves the filters' intermediates behind.
    m_ImageFilters->ReleaseTemporaries();
    ReleaseDepthTextures();
    m_ShadowMapCache->Clear();
}

// Does nothing for an event without buffers, and also when there are no global shader properties
// to run them with.
void Camera::ExecuteCommandBuffers(int event) const
{
    if (m_CommandBuffers->Get(event).empty())
        return;
    if (Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties())
        m_CommandBuffers->Execute(event, *globals);
}

// Relies on m_UsesImageFilters, so SetupRender must settle that first. Filters, a target texture
// or a colour surface other than the back buffer's rule it out; after that multisampling or a
// clear mode that keeps the colour asks for it.
bool Camera::RendersDirectlyToBackBuffer() const
{
    if (m_UsesImageFilters || GetTargetTexture() != nullptr)
        return false;
    GfxDevice* device = GetUncheckedGfxDevice();
    if (m_TargetColorBuffers[0] != nullptr && device != nullptr &&
        m_TargetColorBuffers[0] != device->GetBackBufferColorSurface())
        return false;
    return MultisamplingNeedsIntermediate() || (m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor);
}

// An intermediate is covered from its own corner: one of 512 by 768 gives {0, 0, 512, 768}
// wherever the camera's rect lies in the window. On the camera's own target the pixel rect
// applies.
RectInt Camera::GetCurrentTargetRect() const
{
    RenderTexture* current = m_CurrentTargetTexture;
    if (current != nullptr && current != GetTargetTexture())
        return RectInt{0, 0, current->GetWidth(), current->GetHeight()};
    return RoundRectToPixels(GetPixelRect());
}

// Runs more than once per render: for the main pass, inside each depth pass and to restore a
// camera after a standalone one. With flags 0 it chooses the current target and loads matrices and
// shader values, but neither prepares filters nor binds a target.
void Camera::SetupRender(UInt32 setupFlags)
{
    m_HDRInUse = IsHDRInUse();
    SetGlobalKeyword("VEXIL_HDR_ON", m_HDRInUse);
    SetGlobalKeyword("VEXIL_COLORSPACE_GAMMA", !IsLinearColorSpace());

    const SInt32 path = GetRenderingPath();
    const bool deferred = path == kRenderPathPrePass || path == kRenderPathDeferred;
    // The deferred paths go through the filters' intermediate in any case. Otherwise multisampling
    // turns filters off, and without it they are used only if the camera has opaque ones.
    if (deferred)
        m_UsesImageFilters = true;
    else if (MultisamplingNeedsIntermediate())
        m_UsesImageFilters = false;
    else
        m_UsesImageFilters = !m_ImageFilters->GetOpaqueFilters().empty();
    RenderTexture* target = GetTargetTexture();
    if ((setupFlags & kSetupPrepareImageFilters) != 0) {
        // Multisampling is passed on for a target texture outside the deferred paths; in other
        // cases the count is 1, and max lifts a texture's 0 to 1.
        const int antiAliasing = target != nullptr && GetGraphicsCaps().hasMultiSample && !deferred
                                     ? std::max(target->GetAntiAliasing(), 1)
                                     : 1;
        m_ImageFilters->Prepare(m_UsesImageFilters, m_HDRInUse, antiAliasing);
    }

    // The current target: the back buffer, the filters' intermediate (their last output under 0x10), or the
    // target texture.
    if (RendersDirectlyToBackBuffer()) {
        m_CurrentTargetTexture = nullptr;
    } else if ((setupFlags & kSetupUseLastFilterTarget) != 0) {
        // Falls back to the target texture when no filter has an output, which may itself be null
        // and then means the back buffer.
        RenderTexture* last = m_ImageFilters->GetLastTarget();
        m_CurrentTargetTexture = last != nullptr ? last : target;
    } else {
        RenderTexture* first = m_ImageFilters->GetFirstTarget();
        m_CurrentTargetTexture = first != nullptr ? first : target;
        // A camera that keeps what its target texture holds starts its intermediate from a copy of it.
        if (first != nullptr && target != nullptr &&
            (m_ClearFlags == kClearDepthOnly || m_ClearFlags == kClearNothing)) {
            BlitTexture(target, first);
        }
    }
    const RectInt pixels = RoundRectToPixels(GetPixelRect());
    // Recorded before the device test, so the manager learns the rect even when there is nothing
    // to draw with.
    if (CameraManager* manager = GetCameraManagerPtr())
        manager->SetLastPixelRect(pixels);
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    if ((setupFlags & kSetupRenderTarget) != 0) {
        if (m_CurrentTargetTexture != nullptr) {
            // Created before it is made active, so that its surfaces exist when they are bound.
            m_CurrentTargetTexture->Create();
            RenderTexture::SetActive(m_CurrentTargetTexture);
        } else if (m_TargetColorBuffers[0] != nullptr &&
                   m_TargetColorBuffers[0] != device->GetBackBufferColorSurface()) {
            RenderTexture::SetRenderTargets(m_TargetColorBufferCount, m_TargetColorBuffers, m_TargetDepthBuffer,
                                            nullptr, 0, -1, 0);
        } else {
            RenderTexture::SetActive(nullptr);
        }
        if (m_TargetDisplay == 0) {
            // Has to follow the binding above, because the flip mirrors the rect in the height of
            // the target that is bound. On the back buffer the camera's pixel rect is used
            // directly.
            const bool backBuffer = device->GetActiveRenderColorSurface(0) == device->GetBackBufferColorSurface();
            const RectInt flipped =
                FlipRectForRenderTargetOrigin(*device, backBuffer ? pixels : GetCurrentTargetRect());
            device->SetViewport(flipped.x, flipped.y, flipped.width, flipped.height);
        }
    }
    // Both matrices go to the device before SetupBuiltinShaderParams, which updates the frustum
    // planes from the device and would otherwise use the previous camera's.
    device->SetProjectionMatrix(GetProjectionMatrix());
    device->SetViewMatrix(GetWorldToCameraMatrix());
    SetupBuiltinShaderParams();
}

void Camera::SetupBuiltinShaderParams() const
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    const Vector3f position = GetPosition();
    values.SetVectorParam(kShaderVecWorldSpaceCameraPos, Vector4f(position.x, position.y, position.z, 0.0f));

    // The world-to-camera matrix with its z flip undone is the transform's world-to-local.
    Matrix4x4f worldToCamera = GetWorldToCameraMatrix();
    // Works on a copy, so the camera's cached matrix keeps its flip.
    for (int c = 0; c < 4; ++c)
        worldToCamera.Get(2, c) = -worldToCamera.Get(2, c);
    Matrix4x4f cameraToWorld;
    Matrix4x4f::InvertAffine(worldToCamera, cameraToWorld);
    values.SetMatrixParam(kShaderMatWorldToCamera, worldToCamera);
    values.SetMatrixParam(kShaderMatCameraToWorld, cameraToWorld);
    UpdateDeviceFrustumPlanes(*device);

    const float zNear = GetProjectionNear();
    const float zFar = GetProjectionFar();
    // x tells shaders whether the device flips the projection, and w is the reciprocal of the far
    // distance, with 1 in place of a division by 0.
    values.SetVectorParam(kShaderVecProjectionParams, Vector4f(device->GetInvertProjectionMatrix() ? -1.0f : 1.0f,
                                                               zNear, zFar, zFar != 0.0f ? 1.0f / zFar : 1.0f));
    const Rectf rect = GetPixelRect(true);
    // z and w are one plus a pixel's size: for a width of 1024, z is 1.0009766. Shaders subtract 1
    // to get the size of a texel.
    values.SetVectorParam(kShaderVecScreenParams,
                          Vector4f(rect.width, rect.height, 1.0f + 1.0f / rect.width, 1.0f + 1.0f / rect.height));
    // For a depth d from 0 to 1, 1 / (x * d + y) runs from near / far to 1 and 1 / (z * d + w)
    // from near to far: 0.3 at d 0 and 1000 at d 1 with the default planes.
    const float ratio = zNear != 0.0f ? zFar / zNear : zFar;
    values.SetVectorParam(kShaderVecZBufferParams, Vector4f(1.0f - ratio, ratio, (1.0f - ratio) / zFar, ratio / zFar));
    const Matrix4x4f& projection = GetProjectionMatrix();
    // Read from the matrix, so an explicit orthographic projection counts as well. The sizes in x
    // and y still come from the camera's parameters.
    const bool orthographic = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f &&
                              projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    values.SetVectorParam(kShaderVecOrthoParams, Vector4f(m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f,
                                                          orthographic ? 1.0f : 0.0f));
    Matrix4x4f inverse;
    Matrix4x4f::Invert(projection, inverse);
    values.SetMatrixParam(kShaderMatCameraProjection, projection);
    values.SetMatrixParam(kShaderMatCameraInvProjection, inverse);
}

void Camera::Clear(bool colourOnly)
{
    UInt32 mask = ClearMaskFromFlags(m_ClearFlags);
    // Leaves 0 for a camera that clears depth only or nothing, and the method then returns without
    // touching the device.
    if (colourOnly)
        mask &= 1u;
    GfxDevice* device = GetUncheckedGfxDevice();
    if (mask == 0 || device == nullptr)
        return;
    float color[4] = {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b, m_BackGroundColor.a};
    // The background is stored in gamma space, and the clear writes it unconverted, so linear
    // rendering converts it here. Alpha is not a colour and stays as it is.
    if (IsLinearColorSpace()) {
        for (int i = 0; i < 3; ++i)
            color[i] = GammaToLinear(color[i]);
    }
    // The clear covers this camera's rect of the current target only: the scissor bounds it.
    const RectInt rect = FlipRectForRenderTargetOrigin(*device, GetCurrentTargetRect());
    device->SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    device->Clear(mask, color, 1.0f, 0);
    // Switched off again so that later draws are not cut to this rect.
    device->DisableScissor();
}

// ---- Depth textures ----

void Camera::UpdateDepthTextures(CameraCullResults& results)
{
    // The keyword is global and may still be on from the previous camera, so it starts off and is
    // turned on below only where a depth texture will back it.
    SetGlobalKeyword("SOFTPARTICLES_ON", false);
    const bool softParticles = !m_Orthographic && QualitySoftParticles();
    const SInt32 path = GetRenderingPath();
    const bool deferred = path == kRenderPathPrePass || path == kRenderPathDeferred;
    if (softParticles && deferred)
        SetGlobalKeyword("SOFTPARTICLES_ON", true);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A local copy: the bits added and removed below hold for this render and leave the camera's
    // setting alone.
    SInt32 mode = m_DepthTextureMode;
    // A deferred path on a device without native depth textures needs one drawn separately. The
    // next block drops that bit when the device does have them.
    if (!caps.hasDepthTexture && deferred)
        mode |= kDepthTextureDepth;
    // No light casts shadows here, so shadows never ask for the depth texture.
    if (deferred) {
        // Those paths make their own.
        mode &= ~kDepthTextureDepthNormals;
        if (caps.hasDepthTexture)
            mode &= ~kDepthTextureDepth;
    }
    if (mode == 0 || !caps.renderTextureFormatSupport[kRTFormatDepth] || !IsValidToRender())
        return;
    if (!caps.hasRenderToTexture || !RenderTexture::IsEnabled())
        return;
    bool drew = false;
    // Depth must come before depth-normals, because RenderDepthTexture starts by releasing both
    // textures and would throw away one already drawn.
    if ((mode & kDepthTextureDepth) != 0) {
        if (softParticles)
            SetGlobalKeyword("SOFTPARTICLES_ON", true);
        RenderDepthTexture(results);
        drew = m_DepthTexture != nullptr;
    }
    if ((mode & kDepthTextureDepthNormals) != 0) {
        RenderDepthNormalsTexture(results);
        drew = drew || m_DepthNormalsTexture != nullptr;
    }
    // The depth passes leave their own texture bound. The camera's target, which SetupRender chose
    // within the pass, is made active again only if one of them drew.
    if (drew)
        RenderTexture::SetActive(m_CurrentTargetTexture);
}

// What tells the camera's two depth textures apart: the formats, name and clear of the texture, the events whose
// command buffers run around its pass, and the global property it is set as.
struct Camera::DepthTexturePass {
    int32_t depthFormat;
    RenderTextureFormat colorFormat;
    const char* name;
    float clearColor[4];
    int beforeEvent;
    int afterEvent;
    const char* globalName;
};

template <class DrawPass>
void Camera::RenderIntoDepthTexture(RenderTexture*& slot, const DepthTexturePass& pass, DrawPass draw)
{
    // The caller must have emptied slot. If the pool has no texture, the method returns with slot
    // still null, which is how UpdateDepthTextures sees that nothing was drawn.
    RenderTexture* texture = GetTemporaryRenderTexturePool().Get(-1, -1, pass.depthFormat, pass.colorFormat, 0,
                                                                 RenderTexture::kReadWriteLinear, 1);
    GfxDevice* device = GetUncheckedGfxDevice();
    if (texture == nullptr || device == nullptr)
        return;
    texture->SetName(pass.name);
    texture->SetFilterMode(kTexFilterNearest);
    // Stored in the camera's member, so ReleaseDepthTextures returns the texture to the pool at
    // the end of the render.
    slot = texture;
    RenderTexture::SetActive(texture);
    device->SetViewport(0, 0, texture->GetWidth(), texture->GetHeight());
    device->Clear(7, pass.clearColor, 1.0f, 0);
    // Flags 0 load the camera's matrices and shader values without binding its target, so the
    // depth texture stays the one drawn into.
    SetupRender(0);
    ExecuteCommandBuffers(pass.beforeEvent);
    draw();
    ExecuteCommandBuffers(pass.afterEvent);
    device->SetOddNegativeScale(false);
    // Published after the draw, so shaders in the pass itself do not sample the texture they are
    // writing.
    if (Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties())
        globals->sheet.SetTexture(FastPropertyName::FromString(pass.globalName), texture);
}

void Camera::RenderDepthTexture(CameraCullResults& results)
{
    ReleaseDepthTextures();
    static constexpr DepthTexturePass kDepth = {.depthFormat = kDepthFormat24,
                                                .colorFormat = kRTFormatDepth,
                                                .name = "Camera DepthTexture",
                                                .clearColor = {1, 1, 1, 1},
                                                .beforeEvent = kCameraEventBeforeDepthTexture,
                                                .afterEvent = kCameraEventAfterDepthTexture,
                                                .globalName = "_CameraDepthTexture"};
    RenderIntoDepthTexture(m_DepthTexture, kDepth, [&] {
        // Looked up by ID, so a replacement shader destroyed since the cull gives null and not a
        // stale pointer.
        Shader* replacement =
            results.replacementShader != 0 ? PPtr<Shader>::FromInstanceID(results.replacementShader) : nullptr;
        RenderDepthPass(*this, results.scene.visibleRenderers, replacement, results.replacementTagID);
    });
}

// View-space normals and linear depths of the opaque geometry, encoded by the replacement shader's subshaders
// per render type: the normal's stereographic projection in red and green, the depth over the far plane in
// blue and alpha (high and low byte). The clear is a normal facing the camera at the far plane.
void Camera::RenderDepthNormalsTexture(CameraCullResults& results)
{
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper != nullptr ? mapper->ShaderByName("Hidden/Camera-DepthNormalTexture") : nullptr;
    // Tested before anything is released or fetched, so a missing or unsupported shader leaves the
    // pass undone at no cost.
    if (shader == nullptr || !shader->IsSupported())
        return;
    if (m_DepthNormalsTexture != nullptr)
        GetTemporaryRenderTexturePool().Release(m_DepthNormalsTexture);
    m_DepthNormalsTexture = nullptr;
    static constexpr DepthTexturePass kDepthNormals = {.depthFormat = kDepthFormat16,
                                                       .colorFormat = kRTFormatARGB32,
                                                       .name = "Camera DepthNormalsTexture",
                                                       .clearColor = {0.5f, 0.5f, 1, 1},
                                                       .beforeEvent = kCameraEventBeforeDepthNormalsTexture,
                                                       .afterEvent = kCameraEventAfterDepthNormalsTexture,
                                                       .globalName = "_CameraDepthNormalsTexture"};
    RenderIntoDepthTexture(m_DepthNormalsTexture, kDepthNormals, [&] {
        // The tag name makes each object's render type select the subshader that draws it.
        RenderReplacementPass(*this, results.scene.visibleRenderers, *shader, "RenderType");
    });
}

void Camera::ReleaseDepthTextures()
{
    // Each pointer is set to null after its release, so a second call, as from the depth pass and
    // then the clean-up, does not return a texture twice.
    if (m_DepthTexture != nullptr)
        GetTemporaryRenderTexturePool().Release(m_DepthTexture);
    m_DepthTexture = nullptr;
    if (m_DepthNormalsTexture != nullptr)
        GetTemporaryRenderTexturePool().Release(m_DepthNormalsTexture);
    m_DepthNormalsTexture = nullptr;
}

// Culls and renders at once, enabled or not, then puts back the device state, target and current
// camera unless told otherwise. Scripts may call it in the middle of another camera's render,
// hence the saving.
void Camera::RenderStandalone(UInt32 renderFlags, SInt32 replacementShader, const char* replacementTag)
{
    // Pending renderer changes are brought into the scene first, so the cull below sees them.
    if (IsRendererSceneCreated())
        Renderer::UpdatePendingRenderers();
    GetGlobalCallbacks().beforeStandaloneRender.Invoke(*this);
    GfxDevice* device = GetUncheckedGfxDevice();
    CameraManager& manager = GetCameraManager();
    const bool restore = (renderFlags & kRenderFlagDontRestoreState) == 0 && device != nullptr;
    SInt32 savedViewport[4] = {};
    RenderTexture* savedTarget = RenderTexture::GetActive();
    // Kept as an ID and not a pointer, since scripts run during the render may destroy that
    // camera; 0 stands for none.
    const SInt32 savedCamera = manager.GetCurrentCamera() != nullptr ? manager.GetCurrentCamera()->GetInstanceID() : 0;
    bool savedSRGB = false;
    Matrix4x4f savedView, savedWorld, savedProjection;
    if (restore) {
        device->GetViewport(savedViewport);
        savedSRGB = device->GetSRGBWrite();
        savedView = device->GetViewMatrix();
        savedWorld = device->GetWorldMatrix();
        savedProjection = device->GetProjectionMatrix();
    }
    manager.SetCurrentCamera(this);
    // An aspect that nobody set explicitly is worked out anew for the present target, before the
    // cull builds its frustum from it.
    if (m_ImplicitAspect)
        ResetAspect();
    CameraCullResults results;
    StandaloneCull(replacementShader, replacementTag, results);
    bool beganFrame = false;
    if (device != nullptr && !device->IsInsideFrame()) {
        device->BeginFrame();
        // Remembers who opened the frame, so that a render nested in an open frame does not end it
        // for its caller.
        beganFrame = true;
        if (!device->IsValidState()) {
            device->EndFrame();
            return;
        }
    }
    // Standalone lets a disabled camera run to the end; a replacement shader adds the flag that
    // silences the render callbacks and the GUI layer.
    Render(results, renderFlags | (replacementShader != 0 ? kRenderFlagReplacement | kRenderFlagStandalone
                                                          : kRenderFlagStandalone));
    if (restore) {
        Camera* saved = PPtr<Camera>::FromInstanceID(savedCamera);
        manager.SetCurrentCamera(saved);
        // Brings back the saved camera's keywords and built-in shader values. It also overwrites
        // the device matrices, so the saved ones are put back after it.
        if (saved != nullptr)
            saved->SetupRender(0);
        RenderTexture::SetActive(savedTarget);
        device->SetSRGBWrite(savedSRGB);
        // Follows the target, so whatever viewport the binding leaves is replaced by the saved
        // one.
        device->SetViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
        device->SetProjectionMatrix(savedProjection);
        device->SetViewMatrix(savedView);
        device->SetWorldMatrix(savedWorld);
        // Comes last because the planes are taken from the device, which must hold the restored
        // matrices by then.
        UpdateDeviceFrustumPlanes(*device);
    }
    if (beganFrame)
        device->EndFrame();
}
