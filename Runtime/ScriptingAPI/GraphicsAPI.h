#pragma once
// Drawing outside the render loop: GL (immediate geometry on the current device, its three matrix stacks,
// clears) and Graphics (meshes drawn at once with the last material pass set, or handed to the cameras for
// this frame).
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"

#include <cstdint>

namespace VexilEngine {

struct Object;
struct Camera;
struct Material;
struct Mesh;
struct Resolution;
struct RenderTexture;
struct RenderBuffer;
struct Texture;
struct ComputeBuffer;
struct Vector2;

// The device's primitive numbers, which these values reach unchanged.
enum class MeshTopology : int32_t { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };

struct GL : Transil::Object {
    TRANSIL_CLASS(GL);
    static constexpr int32_t kLines = 1, kTriangles = 4, kTriangleStrip = 5, kQuads = 7;

    // Modes other than those four raise VexilException "Invalid mode for GL.Begin".
    static void Begin(int32_t mode);
    static void End();
    static void Vertex3(float x, float y, float z);
    static void TexCoord2(float x, float y);
    static void MultiTexCoord2(int32_t unit, float x, float y);
    static void LoadOrtho();
    static void LoadProjectionMatrix(Matrix4x4 mat);
    static void LoadIdentity();
    // Up to 16 deep: a push beyond logs "Matrix stack full depth reached", a pop at the bottom "Matrix stack empty".
    static void PushMatrix();
    static void PopMatrix();
    static Matrix4x4 GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture);
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor)
    {
        Clear(clearDepth, clearColor, backgroundColor, 1.0f);
    }
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
    {
        Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
    }
    static void Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth);
    // Depth and stencil cleared to 1 and 0 when asked; the camera (null allowed) has no skybox to draw, since no
    // skybox material exists in the player, so the colour stays.
    static void ClearWithSkybox(bool clearDepth, Camera* camera);
};

struct Graphics : Transil::Object {
    TRANSIL_CLASS(Graphics);
    // All sub-meshes with the pass of the last successful material SetPass.
    static void DrawMeshNow(Mesh* mesh, Matrix4x4 matrix) { INTERNAL_CALL_Internal_DrawMeshNow2(mesh, &matrix, -1); }
    static void Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex)
    {
        INTERNAL_CALL_Internal_DrawMeshNow2(mesh, &matrix, materialIndex);
    }
    static void INTERNAL_CALL_Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4* matrix, int32_t materialIndex);
    // Drawn by every camera this frame (sub-mesh 0) with the material, on the layer.
    static void DrawMesh(Mesh* mesh, Matrix4x4 matrix, Material* material, int32_t layer)
    {
        DrawMesh(mesh, matrix, material, layer, 0);
    }
    static void DrawMesh(Mesh* mesh, Matrix4x4 matrix, Material* material, int32_t layer, int32_t submeshIndex);
    // The counts read from the buffer at the byte offset, with the device state of the last SetPass, on devices
    // that draw indirectly; the others log that they can't (every device here). A null or released buffer is
    // logged. Nothing is drawn then.
    static void DrawProceduralIndirect(MeshTopology topology, ComputeBuffer* bufferWithArgs, int32_t argsOffset);

    // A destroyed or null texture makes the screen the target.
    static void SetRenderTarget(RenderTexture* rt) { SetRenderTargetImpl(rt, 0, -1); }
    static void SetRenderTargetImpl(RenderTexture* rt, int32_t mipLevel, int32_t face);
    // Colour and depth from render textures, or both from the screen; a mix is logged and refused.
    static void SetRenderTargetImpl(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, int32_t face);
    static void Internal_SetNullRT();

    // Copies the source into the destination (null: the screen) with the default blit material, with every pass
    // of a material, or with one of its passes. A null material is logged and nothing is drawn.
    static void Blit(Texture* source, RenderTexture* dest);
    static void Blit(Texture* source, RenderTexture* dest, Material* mat) { Blit(source, dest, mat, -1); }
    static void Blit(Texture* source, RenderTexture* dest, Material* mat, int32_t pass)
    {
        Internal_BlitMaterial(source, dest, mat, pass, true);
    }
    static void Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT);
    // One sample per offset.
    static void BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat, Transil::Array<Vector2>* offsets)
    {
        Internal_BlitMultiTap(source, dest, mat, offsets);
    }
    static void Internal_BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat,
                                      Transil::Array<Vector2>* offsets);
    // The devices of this system ignore random-write targets; a null or disposed buffer raises.
    static void SetRandomWriteTarget(int32_t index, ComputeBuffer* uav);
    static void ClearRandomWriteTargets();
};

// The screen manager's values; changes of resolution are requests the screen applies later.
struct Screen : Transil::Object {
    TRANSIL_CLASS(Screen);
    static Transil::Array<Resolution>* get_resolutions();
    static Resolution get_currentResolution();
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate);
    static void SetResolution(int32_t width, int32_t height, bool fullscreen)
    {
        SetResolution(width, height, fullscreen, 0);
    }
    static int32_t get_width();
    static int32_t get_height();
    static float get_dpi();
    static bool get_fullScreen();
    static int32_t get_orientation();
};

struct QualitySettings : Transil::Object {
    TRANSIL_CLASS(QualitySettings);
    // 0 gamma, 1 linear: the player settings' colour space (gamma before the settings exist).
    static int32_t get_activeColorSpace();
};

// Gizmos draw nothing in the player: every call is accepted and forgotten, and the colour reads opaque white.
struct Gizmos : Transil::Object {
    TRANSIL_CLASS(Gizmos);
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawSphere(Vector3 center, float radius);
    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawCube(Vector3 center, Vector3 size);
    static Color get_color();
    static void set_color(Color value);
    static void set_matrix(Matrix4x4 value);
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::MeshTopology);
