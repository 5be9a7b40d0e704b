#pragma once
// Particle geometry: the camera-space quads a ParticleSystemRenderer draws (four 52-byte vertices per particle,
// drawn as quads from the device's dynamic vertex buffer), the integer sort keys and the in-place sort, the size
// limit of the current camera and the texture-sheet cells. Main thread, during rendering.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Particles/ParticleArrays.h"

#include <cstdint>
#include <vector>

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
// Permutes the particles (and, when given, the colour, size and sheet-frame arrays with them) into ascending key
// order.
void SortParticles(ParticleArrays& particles, int32_t sortMode, const Matrix4x4f& sortMatrix, ColorRGBA32* colors,
                   float* sizes, float* frames = nullptr);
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

// Mesh mode: one transformed copy of a mesh per particle, drawn as 16-bit triangle lists of at most 65535
// vertices and 31999 indices a call.
constexpr uint32_t kMaxParticleMeshVertices = 65535;
constexpr uint32_t kMaxParticleMeshIndices = 31999;
constexpr int kMaxParticleMeshUVChannels = 4;

// A mesh as particles draw it, read once per draw. An absent channel is empty: normals and tangents then write
// zeros, colours white, texture coordinates zeros.
struct ParticleMeshSource {
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<float> tangents;  // 4 a vertex
    std::vector<ColorRGBA32> colors;
    std::vector<float> uvs[kMaxParticleMeshUVChannels];  // 2 a vertex
    std::vector<uint16_t> indices;                       // a triangle list
};

// The vertex mesh particles write: position, the normal when normals, the colour, uvChannels texture coordinate
// channels of 2 floats, the tangent (4 floats) when tangents.
struct ParticleMeshLayout {
    bool normals = false;
    bool tangents = false;
    int uvChannels = 0;

    uint32_t ChannelMask() const;
    size_t Stride() const;
};

// The layout for a shader using shaderChannels (bit c for channel c): a tangent brings the normal with it; the
// texture coordinate channels run up to the highest one both the shader asks for and some mesh has.
ParticleMeshLayout MakeParticleMeshLayout(uint32_t shaderChannels, const ParticleMeshSource* meshes, size_t count);
// The mesh a particle is drawn as, from its random seed: 0 to meshCount - 1.
int PickParticleMesh(uint32_t randomSeed, int meshCount);
// One particle's copy of the mesh: its vertices at out (the layout's stride), rotated by rotation (radians)
// about axis (normalised; (0, 1, 0) when shorter than 0.00001), scaled by size and moved to position, the
// colours modulated by color; its indices offset by baseVertex.
void WriteParticleMesh(const ParticleMeshSource& mesh, const ParticleMeshLayout& layout, const Vector3f& position,
                       const Vector3f& axis, float rotation, float size, ColorRGBA32 color, uint8_t* out,
                       uint16_t* indices, uint32_t baseVertex);
