#pragma once
// The receivers' shadow values of a light's map (its world-to-shadow matrices, the cascades' view distances,
// spheres and texel scales) and, where the device collects directional shadows in screen space, the pass that
// resolves a directional map into a screen-sized texture the receivers then read in its place. Main thread.
#include "Runtime/Lighting/ShadowMapRender.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>

class Camera;
class RenderTexture;
class Shader;

// "_World2Shadow" to "_World2Shadow3", "_LightSplitsNear" / "_LightSplitsFar", the split spheres with their
// radii squared, and how much larger each cascade's texels are than the first's.
void SetCascadeReceiverParams(const ShadowMapOutput& map);

// The sub-shader of the collector for the light's shadow type: 0, or for soft shadows (enabled, shader level 30
// or more) the first sub-shader tagged "ShadowmapFilter" "PCF_5x5" when it is not the first.
int ChooseShadowCollectorSubShader(const Shader& collector, int32_t shadowType);

// Draws the collector over a new temporary screen-sized texture ("ARGB32", no depth) cleared to (1, 0, 1, 0),
// for the camera's view (its depth texture bound as "_CameraDepthTexture"), gives the map back to the pool and
// returns the texture (null when none could be made: the map is given back all the same). The keywords end as
// a directional light's with screen space on. The receivers' values (SetCascadeReceiverParams) are set first.
RenderTexture* CollectScreenSpaceShadows(const Camera& camera, RenderTexture* shadowMap,
                                         const ShadowCascadeData& cascades, int32_t shadowType,
                                         ShaderKeywordSet& keywords);
