#pragma once
// Installed by the lighting library's registration; until then every object is lit by the ambient alone: no main
// light, no additional per-pixel light, no vertex light and zero spherical harmonics.
// What the forward path asks of the lighting library: each record's lights block, the device set up for the
// lights of a "FORWARDBASE" and of a "FORWARDADD" pass, the scene's ambient and fog, and the shadowed lights'
// maps for the receivers.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"

#include <cstdint>

class Camera;
class GfxDevice;
struct CameraCullResults;
struct VisibleRendererEntry;
struct ActiveLight;

// The lights of one record, as the lighting library chose them: the main directional light, the additional
// per-pixel lights and the vertex lights. The light pointers follow the block in the buffer: first the
// additional per-pixel lights, then the vertex lights.
struct ForwardLightsBlock {
    float sh[kSHCoefficientCount];  // ambient plus the lights folded in
    const ActiveLight* mainLight;   // null when none
    int32_t addLightCount;
    int32_t vertexLightCount;
    float lastPixelLightFade;  // of the last automatic per-pixel light, 1 = full
    float lastVertexLightFade;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    // No light of any kind: the ambient alone lights the object.
    bool IsUnlit() const { return mainLight == nullptr && addLightCount == 0 && vertexLightCount == 0; }
    // Whether the two light an object alike: the same harmonics, lights and fades (field by field: the padding
    // after the harmonics is never written).
    bool LightsAlike(const ForwardLightsBlock& other) const;
};
static_assert(sizeof(ForwardLightsBlock) % alignof(const ActiveLight*) == 0, "the light pointers follow aligned");

// Bits of ForwardLightsParams::flags, set per record.
enum : uint8_t {
    kForwardLightsLightmapped = 1 << 0,
    kForwardLightsVertexLitSubShader = 1 << 2,
    kForwardLightsNoAddPass = 1 << 3,  // the subshader has no "FORWARDADD" pass: no additional per-pixel light
};

struct ForwardLightsParams {
    int32_t pixelLightCount = 0;  // of the quality level in use
    uint8_t flags = 0;
    const CameraCullResults* cullResults = nullptr;  // null outside a camera's render
};

// A shadowed light and the bounds of the receivers it reaches (the records it is the main light of or an
// additional per-pixel light of), grown by 0.01 on every side.
struct ShadowReceiverBounds {
    const ActiveLight* light = nullptr;
    MinMaxAABB bounds;
};

struct ForwardLightingHooks {
    // Appends the record's block, and its light pointers after it, at the end of the buffer (which may move).
    // Here: the ambient-only block.
    void (*computeForwardLightsBlock)(const ForwardLightsParams& params, const VisibleRendererEntry& entry,
                                      dynamic_array<uint8_t>& buffer) = &AppendAmbientOnlyLightsBlock;
    // Before a "FORWARDBASE" pass is applied: the main light and up to 4 vertex lights. Nothing here.
    void (*setupForwardBaseLights)(GfxDevice& device,
                                   const ForwardLightsBlock& block) = [](GfxDevice&, const ForwardLightsBlock&) {};
    // Before each draw of a "FORWARDADD" pass: one additional per-pixel light at the fade (with its scissor and
    // shadow map where it has them). Nothing here.
    void (*setupForwardAddLight)(GfxDevice& device, const ActiveLight& light,
                                 float fade) = [](GfxDevice&, const ActiveLight&, float) {};
    // After that draw: what the setup changed for the light alone put back (its light keyword; the shadow
    // keywords once shadow maps exist). The loop restores the scissor itself. Nothing here.
    void (*finishForwardAddLight)(GfxDevice& device, const ActiveLight& light) = [](GfxDevice&, const ActiveLight&) {};
    // Before a forward or vertex-lit list draws: the scene's ambient colours onto the device. Nothing here.
    void (*setupAmbient)(GfxDevice& device) = [](GfxDevice&) {};
    // Turns the scene's fog on or off and answers whether it was on (the render-loop core switches it off around
    // a path and puts it back). No fog here.
    bool (*setUseFog)(bool fog) = [](bool) { return false; };
    // At the start of the opaque call's drawing, when some record receives shadows: the shadow map of each
    // shadowed light that reaches a receiver and needs one for this render of the camera (rendered once, kept in
    // the camera's shadow map cache) over the bounds of the receivers it reaches, then the camera's target bound
    // again and the shadow keywords set for no shadows. No shadows here.
    void (*renderShadowMaps)(Camera& camera, const CameraCullResults& results, const ShadowReceiverBounds* lights,
                             size_t count) = [](Camera&, const CameraCullResults&, const ShadowReceiverBounds*,
                                                size_t) {};
    // Before a pass of a shadow receiver lit by the light is applied: the light's map of this render bound, with
    // its shadow keywords; false, nothing bound, when it has none. None here.
    bool (*bindShadowMap)(Camera& camera, const CameraCullResults& results, const ActiveLight& light) =
        [](Camera&, const CameraCullResults&, const ActiveLight&) { return false; };
    // After the shadowed pass was applied: the shadow keywords set for no shadows. Nothing here.
    void (*clearShadowKeywords)() = [] {};

    static void AppendAmbientOnlyLightsBlock(const ForwardLightsParams& params, const VisibleRendererEntry& entry,
                                             dynamic_array<uint8_t>& buffer);
};

const ForwardLightingHooks& GetForwardLightingHooks();
void SetForwardLightingHooks(const ForwardLightingHooks& hooks, const char* owner = __builtin_FILE());
