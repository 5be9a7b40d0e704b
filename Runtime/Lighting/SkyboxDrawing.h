#pragma once
// The sky around a camera: six textured cube faces (a material of six passes, one a face) or a sphere drawn with
// every pass of light mode always, vertex or forward base; lit by the render settings' sun. Both vertex buffers
// are made on the first draw and kept until ReleaseSkyboxBuffers at shutdown. Main thread.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"

#include <cstddef>
#include <vector>

class Camera;
class GfxDevice;
namespace Vexil {
class Material;
}

// The sphere's triangles, three unit directions each: an octahedron subdivided three times, then refined twice
// near the horizon (triangles within |y| <= 0.5, then 0.25, split towards their third vertex).
std::vector<Vector3f> BuildSkySphereTriangles();
// Its two steps: the octahedron subdivided three times (512 triangles); one refinement, which keeps a triangle
// with a vertex above the threshold in |y| and splits any other into three.
std::vector<Vector3f> SubdivideSkyOctahedron();
std::vector<Vector3f> RefineSkyHorizon(const std::vector<Vector3f>& triangles, float threshold);

// The six faces' vertices as the face buffer holds them: 36 of 24 bytes (position, white colour, texture
// coordinate), six a face in pass order.
constexpr size_t kSkyboxFaceVertexBytes = 864;
void CopySkyboxFaceVertices(unsigned char (&bytes)[kSkyboxFaceVertexBytes]);

// The sky's projection: the camera's projection (perspective: computed with the near plane at near x 0.01; an
// orthographic camera: identity) with the depth row and column set so that the sky lies at the far plane.
Matrix4x4f SkyboxProjectionMatrix(const Matrix4x4f& base, float nearClip);
// What the sky is drawn with for the camera: its world matrix (a uniform scale of far x 10 at the camera's
// position) and projection.
void SkyboxMatricesForCamera(const Camera& camera, Matrix4x4f& world, Matrix4x4f& projection);

// "_WorldSpaceLightPos0" and "_LightColor0" from the sun (none: colour 0 and direction (0, 0, -1); colour 0 while
// a reflection probe renders), the fixed-function lights off and the harmonics zero.
void SetupSkyboxLighting(GfxDevice& device);

// The sky for the camera; nothing without a material or a device.
void DrawSkybox(Vexil::Material* material, const Camera& camera);
// The drawing form of the material with the matrices and lighting set: six faces when its subshader has six
// passes, else the sphere.
void DrawSkyboxPasses(Vexil::Material& material);
// One face (0..5) with the pass of that index; the sphere with its passes of light mode 0, 1 or 4.
void DrawSkyboxFace(Vexil::Material& material, int face);
void DrawSkyboxMesh(Vexil::Material& material);
// The two buffers deleted (with a device) and forgotten.
void ReleaseSkyboxBuffers();

// A reflection probe renders while the scope lives: the sky shows no sun colour.
class ReflectionProbeRenderScope {
public:
    ReflectionProbeRenderScope();
    ~ReflectionProbeRenderScope();
    ReflectionProbeRenderScope(const ReflectionProbeRenderScope&) = delete;
    ReflectionProbeRenderScope& operator=(const ReflectionProbeRenderScope&) = delete;
    static bool Active();
};
