#pragma once
// Particle geometry: the camera-space quads a ParticleSystemRenderer draws (four 52-byte vertices per particle,
// drawn as quads from the device's dynamic vertex buffer), the integer sort keys and the in-place sort, the size
// limit of the current camera and the texture-sheet cells. Main thread, during rendering.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Particles/ParticleArrays.h"

#include <cstdint>

enum ParticleSystemRenderMode : int32_t {
    kParticleRenderBillboard = 0,
    kParticleRenderStretch = 1,
    kParticleRenderHorizontalBillboard = 2,
    kParticleRenderVerticalBillboard = 3,
    kParticleRenderMesh = 4,
};

enum ParticleSortMode : int32_t {
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    kParticleSortYoungestFirst = 2,
    kParticleSortOldestFirst = 3,
};

// Vertex, normal, colour, texcoord 0 and tangent (channel mask 143).
struct ParticleQuadVertex {
    Vector3f position;  // view space
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];       // this texture-sheet frame
    float tangent[4];  // the next frame's uv, the blend towards it, 0
};
static_assert(sizeof(ParticleQuadVertex) == 52, "52 bytes per particle vertex");
constexpr uint32_t kParticleQuadChannels = 143;
constexpr int kMaxParticlesPerQuadDraw = 5333;

// The drawing settings the quads need.
struct ParticleQuadSettings {
    int32_t renderMode = kParticleRenderBillboard;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float normalDirection = 1.0f;
    // The largest drawn size: constant when orthographic, else -(sizeAtDepth) x view-space z; none below 0.
    bool orthographic = false;
    float sizeLimit = -1.0f;
    Vector3f cameraVelocity{0.0f, 0.0f, 0.0f};  // view space
    // Texture sheet: the cells and each particle's frame value; no sheet when frames is null.
    int32_t tilesX = 0;
    int32_t tilesY = 0;
};

// value x 40000 as an int32 sort key: clamped to the int32 range, NaN as 0.
int32_t ParticleSortKey(float value);
// Permutes the particles (and, when given, the colour and size arrays with them) into ascending key order.
void SortParticles(ParticleArrays& particles, int32_t sortMode, const Matrix4x4f& sortMatrix, ColorRGBA32* colors,
                   float* sizes);
// The size limit of a camera: orthographic w x maxParticleSize; perspective w x maxParticleSize / near, which
// the writer scales by -z. w is the viewport's world-space width at the near plane.
float ComputeParticleSizeLimit(bool orthographic, float viewportWidthAtNear, float nearPlane, float maxParticleSize);
// The four corners' uvs of the frame value in a tilesX x tilesY sheet, the next frame's and the blend.
void ComputeSheetUVs(int32_t tilesX, int32_t tilesY, float frame, float uv[4][2], float next[4][2], float& blend);
// Writes the quads of particles [first, first + count) into out (4 vertices each); viewModel takes positions
// to view space, view is the camera's view matrix (for the world axes of the two axis-aligned modes). A mode
// outside 0 to 3 writes nothing and answers 0; else answers count.
size_t WriteParticleQuads(const ParticleArrays& particles, size_t first, size_t count, const ColorRGBA32* colors,
                          const float* sizes, const float* frames, const Matrix4x4f& viewModel, const Matrix4x4f& view,
                          const ParticleQuadSettings& settings, ParticleQuadVertex* out);
