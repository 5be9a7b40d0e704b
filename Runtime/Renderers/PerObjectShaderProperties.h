#pragma once
// The built-in shader values that belong to the object being drawn rather than to the camera: the LOD fade, the
// lightmap scale-offsets, the light-probe coefficients and the reflection probes. Each setter writes the value
// to the device's built-in parameters (for the next draw) and to the render loop's per-object property block
// (so that batched draws carry it), after flushing the loop's pending batch, which the change would break.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Textures/TextureFormat.h"

class GfxDevice;
class MaterialPropertyBlock;
struct ShaderKeywordSet;

// What the setters need of a render loop's batch renderer.
class PerObjectPropertyTarget {
public:
    virtual ~PerObjectPropertyTarget() = default;
    // Draws whatever batch is pending.
    virtual void FlushPendingBatch() = 0;
    // The block the following draws carry.
    virtual MaterialPropertyBlock& GetPerObjectProperties() = 0;
};

// 9 coefficients per colour channel, channel-major: s[9c + k]; k 0 constant, 1-3 linear y, z, x, 4-8 quadratic
// xy, yz, 3z^2 - 1, xz, x^2 - y^2.
constexpr int kSHCoefficientCount = 27;

struct LightProbeState {
    PerObjectPropertyTarget* target = nullptr;
    void* data = nullptr;
    float applied[kSHCoefficientCount] = {};
    float compare[kSHCoefficientCount] = {};

    // Zero coefficients, applied.
    void Init(PerObjectPropertyTarget& batchTarget, void* loopData);
};

struct ReflectionProbeState {
    struct Probe {
        AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        TextureID cubemap = 0;
        Vector4f hdrDecode = Vector4f(0, 0, 0, 0);
        Vector4f position = Vector4f(0, 0, 0, 0);
    };
    Probe probes[2];
    float blend = 0.0f;
    void* data = nullptr;
    PerObjectPropertyTarget* target = nullptr;

    // Cleared probe values, applied.
    void Init(PerObjectPropertyTarget& batchTarget, void* loopData);
};

struct LightmapSTState {
    PerObjectPropertyTarget* target = nullptr;
    void* data = nullptr;
    bool defaultsSet = false;  // both scale-offsets hold (1, 1, 0, 0)

    // The defaults, applied.
    void Init(PerObjectPropertyTarget& batchTarget, void* loopData);
};

// The two LOD fade keywords, made once at start-up.
void RegisterLODFadeKeywords();
// The device's fade is |fade|; fade > 0 selects "LOD_FADE_CROSSFADE", fade < 0 "LOD_FADE_PERCENTAGE", 0 neither.
void SetupLODFade(GfxDevice& device, ShaderKeywordSet& keywords, float fade);
// SHAr, SHAg, SHAb, SHBr, SHBg, SHBb and SHC from the 27 coefficients.
void SetupLightProbeProperties(PerObjectPropertyTarget& target, const float coefficients[kSHCoefficientCount]);
void SetupReflectionProbeProperties(PerObjectPropertyTarget& target, const ReflectionProbeState& state);
// Both scale-offsets to (1, 1, 0, 0).
void ResetLightmapScaleOffset(LightmapSTState& state);
// The renderer's scale-offsets, or the defaults (written once in a row) without any lightmap or when asked.
void WriteLightmapScaleOffset(LightmapSTState& state, const BaseRenderer& renderer, bool useDefaults);
// The same, inline: the render loops call it per draw, and most draws find the defaults written already.
inline void SetupLightmapScaleOffset(LightmapSTState& state, const BaseRenderer& renderer, bool useDefaults)
{
    if (state.defaultsSet && (useDefaults || !renderer.HasAnyLightmap()))
        return;
    WriteLightmapScaleOffset(state, renderer, useDefaults);
}
// The fixed-function path's variant: the device's scale-offset vector only.
void SetLightmapScaleOffsetOnDevice(GfxDevice& device, const BaseRenderer& renderer, bool useDefaults);
