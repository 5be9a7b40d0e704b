#pragma once
// The reflection probes' manager: the scene's default reflection (the cubemap the render settings choose and its
// intensity), the registered probe records packed into arrays by probe, the queue of realtime update steps (the
// faces rendered through the manager's hidden camera into a pooled pair of cube render textures, their mip chain
// convolved, the result copied into the probe's realtime texture or the request's target), and each renderer's
// choice and blend of two cube probes. No class makes probe records in this system: code
// registers them (the tests' support does), so that in the program every renderer gets the default reflection.
// Made and deleted by the render settings' class lifecycle. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Textures/TextureFormat.h"

#include <deque>
#include <vector>

class BaseRenderer;
class Camera;
class RenderTexture;
struct ReflectionProbeState;
class Texture;
class Transform;

// Two render textures made for one probe configuration (type, resolution, HDR, colour space), lent to one
// probe's update at a time.
struct ProbeRenderTextures {
    UInt64 key[2] = {0, 0};
    bool free = true;
    SInt32 a = 0, b = 0;  // instance IDs
};

enum ReflectionProbeType : SInt32 { kReflectionProbeCube = 0, kReflectionProbePlanar = 1 };
enum ReflectionProbeMode : SInt32 {
    kReflectionProbeBaked = 0,
    kReflectionProbeRealtime = 1,
    kReflectionProbeCustom = 2
};
enum ReflectionProbeTimeSlicing : SInt32 {
    kReflectionProbeAllFacesAtOnce = 0,
    kReflectionProbeIndividualFaces = 1,
    kReflectionProbeNoTimeSlicing = 2
};
// A render request's flags: bit 0 renders again even while a render is pending.
enum : UInt32 { kReflectionProbeRenderAgain = 1u };

// What a renderer's shaders get of one probe: the box, the device texture, its decode values, the probe's
// position and whether the box projects the reflection (0 or 1).
struct ReflectionProbeBlendInfo {
    Vector3f boxCenter = Vector3f(0, 0, 0);
    Vector3f boxExtents = Vector3f(0, 0, 0);
    TextureID texture = 0;
    Vector4f hdrDecode = Vector4f(0, 0, 0, 0);
    Vector3f position = Vector3f(0, 0, 0);
    float boxProjection = 0.0f;
};
// A renderer's two probes and the weight of the first.
struct ReflectionProbeBlendResult {
    ReflectionProbeBlendInfo probes[2];
    float weight = 0.0f;
};
void InitEmptyProbeBlendData(ReflectionProbeBlendResult& result);

// A probe as the manager reads and writes it; its owner keeps it alive while it is registered.
struct ReflectionProbe {
    Transform* transform = nullptr;  // position and axes; none: the origin
    SInt32 type = kReflectionProbeCube;
    SInt32 mode = kReflectionProbeBaked;
    SInt32 refreshMode = 0;  // 1: rendered every frame
    SInt32 timeSlicingMode = kReflectionProbeAllFacesAtOnce;
    SInt32 resolution = 128;
    SInt32 importance = 1;
    Vector3f boxSize = Vector3f(10, 10, 10);
    Vector3f boxOffset = Vector3f(0, 0, 0);
    float nearClip = 0.3f, farClip = 1000.0f, shadowDistance = 100.0f;
    SInt32 cullingMask = -1, clearFlags = 1;
    ColorRGBAf backgroundColor = ColorRGBAf(0.192f, 0.302f, 0.475f, 0);
    SInt32 bakedTexture = 0, customTexture = 0;  // instance IDs
    float intensity = 1.0f;
    bool hdr = true, boxProjection = false, useOcclusionCulling = true;

    // Run-time state.
    bool pendingRender = false;
    bool realtimeTextureValid = false;
    SInt32 lastFinishedFrame = -1;
    SInt32 renderID = 0;
    SInt32 index = -1;  // in the manager's arrays of its type; -1: not packed
    bool needsFullUpdate = false;
    SInt32 realtimeTexture = 0;  // instance ID of the realtime render texture, made at the first finish
    SInt32 targetTexture = 0;    // the request's render texture (instance ID; 0: the realtime texture)
    ProbeRenderTextures* currentTextures = nullptr;  // borrowed from the manager's pool while an update runs

    Vector3f GetPosition() const;
    // The texture the probe shows by its mode (for a realtime one not rendered yet, black: the cube, a planar
    // probe's the 2D texture); 0, logged, for an unknown mode.
    Texture* GetTexture() const;
};

// One realtime update step: 0 render faces, 1 convolve, 2 finish, 3 full update.
struct ProbeUpdateCommand {
    enum Type : SInt32 { kRenderFaces = 0, kConvolve = 1, kFinish = 2, kFullUpdate = 3 };
    SInt32 type = kRenderFaces;
    ReflectionProbe* probe = nullptr;
    SInt32 faceMask = 63;
};

// A cube probe's packed shader data.
struct ReflectionProbeShaderData {
    TextureID texture = 0;
    Vector4f hdrDecode = Vector4f(0, 0, 0, 0);
    Vector3f position = Vector3f(0, 0, 0);
    float boxProjection = 0.0f;
    SInt32 importance = 0;
};

// A planar probe's plane: a point of it and its normal, in world space.
struct ReflectionProbePlane {
    Vector3f point = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 1);
};

// A planar probe's packed shader data: its first two axes, each divided by the probe's scale along it (so that a
// world offset from the plane's point, dotted with them, gives the probe's -1..1 across its rectangle), its
// texture and decode values.
struct PlanarProbeShaderData {
    Vector3f axisX = Vector3f(1, 0, 0);
    Vector3f axisY = Vector3f(0, 1, 0);
    TextureID texture = 0;
    Vector4f hdrDecode = Vector4f(0, 0, 0, 0);
};

class ReflectionProbes {
public:
    ReflectionProbes() = default;
    // The pooled textures, the registered probes' realtime textures and the probe camera go with the manager.
    ~ReflectionProbes();
    ReflectionProbes(const ReflectionProbes&) = delete;
    ReflectionProbes& operator=(const ReflectionProbes&) = delete;

    // The cubemap's instance ID (0: none, the black fallback) and its intensity; the packed data is rebuilt.
    void SetDefaultReflection(SInt32 cubemapInstanceID, float intensity);
    SInt32 GetDefaultReflection() const { return m_DefaultReflection; }
    float GetDefaultReflectionIntensity() const { return m_DefaultIntensity; }
    // Both halves: an unbounded box at the origin with the default texture (the black cube's when it does not
    // resolve), weight 1.
    ReflectionProbeBlendResult GetDefaultReflectionData() const { return m_DefaultData; }

    // The probe joins (once) or leaves the list; the packed data is rebuilt. Leaving drops its queued steps and
    // destroys the realtime texture made for it (back in the list, it shows black until rendered again).
    void AddProbe(ReflectionProbe& probe);
    void RemoveProbe(ReflectionProbe& probe);
    const std::vector<ReflectionProbe*>& GetProbes() const { return m_Probes; }

    void RebuildProbeData();
    void UpdateProbeData(ReflectionProbe& probe);
    const std::vector<AABB>& GetCubeBounds() const { return m_CubeBounds; }
    const std::vector<ReflectionProbeShaderData>& GetCubeData() const { return m_CubeData; }
    const std::vector<ReflectionProbePlane>& GetPlanarPlanes() const { return m_PlanarPlanes; }
    const std::vector<PlanarProbeShaderData>& GetPlanarData() const { return m_PlanarData; }
    size_t GetPlanarCount() const { return m_PlanarData.size(); }

    // The renderer's two probes and the weight of the first for usage 1 (blend probes), 2 (probes and the
    // default reflection) or 3 (one probe): the cube probes whose boxes meet the bounds (or the anchor's own
    // probe), the most important and most overlapping first; the default reflection where none is left.
    void FindProbesForRenderer(const AABB& rendererBounds, const Transform* anchor, int usage,
                               ReflectionProbeBlendResult& result) const;

    // Queues a realtime update of the probe by the time-slicing mode and answers its render ID (the frame of the
    // request); while one is pending, the pending one's ID unless flags hold kReflectionProbeRenderAgain.
    SInt32 RequestRender(ReflectionProbe& probe, int timeSlicingMode, SInt32 targetTexture, UInt32 flags);

    // Every frame after the off-screen cameras: the probes that render every frame are requested, the data
    // rebuilt, and the pending steps run.
    void Update();
    // With realtime probes on in the current quality level: every immediate step, then the first time-sliced
    // one. Off: everything waits.
    void ExecutePending();
    size_t GetQueuedCount() const { return m_TimeSliced.size() + m_Immediate.size(); }
    // Test seam: the steps run so far, by type.
    const std::vector<ProbeUpdateCommand>& GetExecutedCommands() const { return m_Executed; }

    // The sky's reflection: the six faces of the cube target rendered through the probe camera from the sky alone
    // (no renderer drawn). False for a target that is not a cube or without a camera.
    bool RenderSkyReflection(RenderTexture& target);

    // The hidden "Reflection Probes Camera" (made on first use, disabled: only the probes render it).
    Camera* GetCamera();
    // A free pair of the probe's configuration from the pool, or a new one; given back by ReleaseRenderTextures.
    ProbeRenderTextures* AcquireRenderTextures(const ReflectionProbe& probe);
    void ReleaseRenderTextures(ProbeRenderTextures* textures);
    size_t GetTexturePoolSize() const { return m_TexturePool.size(); }

private:
    void ExecuteCommand(const ProbeUpdateCommand& command);
    void UpdatePlanarProbeData(ReflectionProbe& probe);
    void RenderFaces(ReflectionProbe& probe, int faceMask);
    void Convolve(ReflectionProbe& probe, int faceMask);
    void Finish(ReflectionProbe& probe);
    void FinishRender(ReflectionProbe& probe);
    bool RealtimeProbesEnabled();

    SInt32 m_DefaultReflection = 0;
    float m_DefaultIntensity = 1.0f;
    std::vector<ReflectionProbe*> m_Probes;
    std::vector<ProbeUpdateCommand> m_Immediate;
    std::deque<ProbeUpdateCommand> m_TimeSliced;
    std::vector<AABB> m_CubeBounds;
    std::vector<ReflectionProbeShaderData> m_CubeData;
    std::vector<ReflectionProbePlane> m_PlanarPlanes;
    std::vector<PlanarProbeShaderData> m_PlanarData;
    ReflectionProbeBlendResult m_DefaultData;
    std::vector<ProbeUpdateCommand> m_Executed;
    std::vector<ProbeRenderTextures*> m_TexturePool;
    SInt32 m_Camera = 0;  // instance ID
};

// The probe's faces of the mask rendered into the cube target through the camera from the probe's position with
// its clip planes, clear flags, background, culling mask and shadow distance (a planar probe: its planar view into
// a 2D target); no probe: the sky alone, from the origin with every renderer culled away. Render textures are
// forced on and the sky shows no sun colour meanwhile.
void RenderReflectionProbeFaces(Camera& camera, const ReflectionProbe* probe, RenderTexture& target, int faceMask);

// The probe's texture decode values: the texture's encoding, its colour space in linear colour space, the
// intensity; a missing texture decodes as encoding 0 at intensity 1.
Vector4f GetReflectionTextureDecodeValues(const Texture* texture, float intensity);
// Overlap volume of two boxes: -1 when they do not meet (touching counts as meeting), else at least 1e-5.
float CalcProbeOverlapVolume(const AABB& a, const AABB& b);
// The first probe's weight from the two candidates (w2 0: no second one) and the renderer's box.
float CalcProbeBlendWeight(int importance1, const AABB& box1, int importance2, const AABB& box2,
                           const AABB& rendererBox, int usage, float weight1, float weight2);

// The render loops' form of a renderer's two probes: each box (extents at most 1e30, so that the default's
// unbounded box reaches the shaders finite), cubemap, decode values and position with the box projection as w,
// then the blend.
void ToReflectionProbeState(const ReflectionProbeBlendResult& result, ReflectionProbeState& state);
// The manager's default reflection in that form (left as it is without a manager), and whether any cube probe is
// packed: the render loops' SkyboxHooks entries with GetRendererReflectionProbes.
void GetDefaultReflectionProbeState(ReflectionProbeState& state);
bool AnyReflectionProbesRegistered();
// A renderer of reflection-probe usage above 0: its probes chosen for its bounds (or its anchor) by the manager;
// false without a manager or for usage 0 (the default reflection stands).
bool GetRendererReflectionProbes(const BaseRenderer& renderer, const AABB& bounds, ReflectionProbeState& state);

// Null outside the render settings' class start-up .. clean-up.
ReflectionProbes* GetReflectionProbesPtr();
void InitializeReflectionProbes();
void CleanupReflectionProbes();
