#pragma once
// GPU passes over cube render textures for the reflection probes: mixing two cubemaps into a third and building
// a probe cubemap's blurred mip chain between two textures of equal size. Each pass draws one full-target quad
// per face and mip level with a hidden material whose shader the script mapper finds ("Hidden/CubeBlend",
// "Hidden/CubeCopy", "Hidden/CubeBlur"). Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

class GfxDevice;
class RenderTexture;
namespace Vexil {
class Material;
}

// The material a pass state applies and the device it draws on.
struct CubePassState {
    GfxDevice* device = nullptr;
    Vexil::Material* material = nullptr;
};

// Every level of the target, each face, is A and B mixed by t clamped to 0..1 (the quads lie at depth t as
// passed). 1 when done, 0 when the blend shader is missing (nothing drawn). The back buffer is active after.
int CubeBlend(RenderTexture* a, RenderTexture* b, RenderTexture* target, float t);

// The blurred chain of A, with B of the same size as the scratch: levels first..last (compared unsigned, so -1
// has no upper limit) are blurred from the level above, the faces limited to the mask's bits (+X, -X, +Y, -Y,
// +Z, -Z from bit 0). With finish, once the walk reached the 1-pixel level, A's levels take B's chain sampled at
// a level that grows with the level's index. flags bit 0: the level below first is not copied into B. -1 when a
// texture is null or a shader is missing (nothing drawn), else 1 when the chain was completed with -Z in the
// mask, else 0.
int CubeConvolve(RenderTexture* a, RenderTexture* b, UInt32 flags, UInt32 faceMask, UInt32 firstLevel, UInt32 lastLevel,
                 bool finish);

// One face quad of the state's material into the target's level and face, at depth z, the pass's per-draw
// values already on the material.
void DrawCubeFace(CubePassState& state, RenderTexture* target, int mipLevel, int face, float z);
// The face quads' vertex buffer (made by the first draw) deleted at shutdown, beside the sky's.
void ReleaseCubeUtilityBuffers();
