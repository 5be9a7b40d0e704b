#pragma once
// What the forward and vertex-lit loops share over one sorted list: the state two consecutive passes must have in
// common to keep the applied pass, and the opening of a list's pass.
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cstdint>

namespace Tessary {
struct GlobalProperties;
}

struct PassDrawState {
    const Vexil::Material* material = nullptr;
    const Shader* shader = nullptr;
    uint32_t propertiesHash = 0;
    uint16_t subShaderAndFlags = 0;
    float lodFade = 0.0f;
    uint32_t lightmapIndices = 0;
    uint32_t passType = 0;
    uint32_t passIndex = 0;
    bool operator==(const PassDrawState&) const = default;
};

// The record's pass as the state comparison sees it (pass type 0 where the loop does not tell types apart).
inline PassDrawState MakePassDrawState(const RenderObjectRecord& record, uint32_t passType, uint32_t passIndex)
{
    const VisibleRendererEntry& entry = *record.visibleEntry;
    PassDrawState state;
    state.material = record.material;
    state.shader = record.shader;
    const MaterialPropertyBlock* custom = entry.renderer->GetCustomProperties();
    state.propertiesHash = custom != nullptr ? custom->GetHash() : 0;
    state.subShaderAndFlags = record.subShaderIndexAndFlags;
    state.lodFade = entry.lodFade;
    state.lightmapIndices = record.lightmapIndices;
    state.passType = passType;
    state.passIndex = passIndex;
    return state;
}

// MakePassDrawState(record, passType, passIndex) == state, without making the state: the loops ask it of every
// draw, and make the state only when it differs.
inline bool HasPassDrawState(const PassDrawState& state, const RenderObjectRecord& record, uint32_t passType,
                             uint32_t passIndex)
{
    const VisibleRendererEntry& entry = *record.visibleEntry;
    const MaterialPropertyBlock* custom = entry.renderer->GetCustomProperties();
    return state.material == record.material && state.shader == record.shader &&
           state.propertiesHash == (custom != nullptr ? custom->GetHash() : 0) &&
           state.subShaderAndFlags == record.subShaderIndexAndFlags && state.lodFade == entry.lodFade &&
           state.lightmapIndices == record.lightmapIndices && state.passType == passType &&
           state.passIndex == passIndex;
}

// The opening of a pass over one list: the camera's view, the first geometry's target and clear, and the list's
// opening command buffers (10 opaque, 16 transparent). Answers the global properties to draw with; without them it
// runs the closing buffers (11, 17) and answers null, and the list draws nothing.
Tessary::GlobalProperties* BeginListPass(CameraRenderLoop& loop, bool opaque, bool firstGeometry);
