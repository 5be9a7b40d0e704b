#pragma once
// What effects draw with: the distortion blit of the twirl and vortex (ImageEffects), immediate-mode quads with a
// material (PostEffectsHelper), and the cached grids of point quads or triangles, one per cell, that splat
// effects draw (Quads, Triangles). All static; the grids are kept until their size changes, a mesh of them is
// destroyed, or Cleanup. A rebuild destroys the meshes it replaces.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"

#include <cstdint>

namespace CameraFx {

struct ImageEffects : Transil::Object {
    TRANSIL_CLASS(ImageEffects);
    // "_RotationMatrix", "_CenterRadius" and "_Angle" (radians), then a blit with every pass; a source stored
    // upside down mirrors the centre's y and negates the angle first.
    static void RenderDistortion(VexilEngine::Material* material, VexilEngine::RenderTexture* source,
                                 VexilEngine::RenderTexture* destination, float angle, VexilEngine::Vector2 center,
                                 VexilEngine::Vector2 radius);
    static void Blit(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* dest);
    static void BlitWithMaterial(VexilEngine::Material* material, VexilEngine::RenderTexture* source,
                                 VexilEngine::RenderTexture* dest);
};

struct PostEffectsHelper : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PostEffectsHelper);
    void Start() {}
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    static void DrawLowLevelPlaneAlignedWithCamera(float dist, VexilEngine::RenderTexture* source,
                                                   VexilEngine::RenderTexture* dest, VexilEngine::Material* material,
                                                   VexilEngine::Camera* cameraForProjectionMatrix);
    static void DrawBorder(VexilEngine::RenderTexture* dest, VexilEngine::Material* material);
    static void DrawLowLevelQuad(float x1, float x2, float y1, float y2, VexilEngine::RenderTexture* source,
                                 VexilEngine::RenderTexture* dest, VexilEngine::Material* material);
};

struct Quads : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Quads);
    static constexpr int32_t kPerMesh = 10833;
    static Transil::Array<VexilEngine::Mesh*>* meshes;
    static int32_t currentQuads;

    static bool HasMeshes();
    static void Cleanup();
    static Transil::Array<VexilEngine::Mesh*>* GetMeshes(int32_t totalWidth, int32_t totalHeight);
    static VexilEngine::Mesh* GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight);
};

struct Triangles : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Triangles);
    static constexpr int32_t kPerMesh = 21666;
    static Transil::Array<VexilEngine::Mesh*>* meshes;
    static int32_t currentTris;

    static bool HasMeshes();
    static void Cleanup();
    static Transil::Array<VexilEngine::Mesh*>* GetMeshes(int32_t totalWidth, int32_t totalHeight);
    static VexilEngine::Mesh* GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight);
};

}  // namespace CameraFx
