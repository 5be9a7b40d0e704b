#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"

#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(GL, "VexilEngine", "GL", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(Begin);
    TRANSIL_METHOD(End);
    TRANSIL_METHOD(Vertex3);
    TRANSIL_METHOD(TexCoord2);
    TRANSIL_METHOD(MultiTexCoord2);
    TRANSIL_METHOD(LoadOrtho);
    TRANSIL_METHOD(LoadProjectionMatrix);
    TRANSIL_METHOD(LoadIdentity);
    TRANSIL_METHOD(PushMatrix);
    TRANSIL_METHOD(PopMatrix);
    TRANSIL_METHOD(GetGPUProjectionMatrix);
    TRANSIL_OVERLOAD(Clear, void (*)(bool, bool, Color));
    TRANSIL_OVERLOAD(Clear, void (*)(bool, bool, Color, float));
    TRANSIL_METHOD(Internal_Clear);
    TRANSIL_METHOD(ClearWithSkybox);
}

void GL::Begin(int32_t mode) { VEXIL_INTERNAL_CALL(GL_Begin)(mode); }
void GL::End() { VEXIL_INTERNAL_CALL(GL_End)(); }
void GL::Vertex3(float x, float y, float z) { VEXIL_INTERNAL_CALL(GL_Vertex3)(x, y, z); }
void GL::TexCoord2(float x, float y) { VEXIL_INTERNAL_CALL(GL_TexCoord2)(x, y); }
void GL::MultiTexCoord2(int32_t unit, float x, float y) { VEXIL_INTERNAL_CALL(GL_MultiTexCoord2)(unit, x, y); }
void GL::LoadOrtho() { VEXIL_INTERNAL_CALL(GL_LoadOrtho)(); }
void GL::LoadProjectionMatrix(Matrix4x4 mat) { VEXIL_INTERNAL_CALL(GL_INTERNAL_CALL_LoadProjectionMatrix)(&mat); }
void GL::LoadIdentity() { VEXIL_INTERNAL_CALL(GL_LoadIdentity)(); }
void GL::PushMatrix() { VEXIL_INTERNAL_CALL(GL_PushMatrix)(); }
void GL::PopMatrix() { VEXIL_INTERNAL_CALL(GL_PopMatrix)(); }
Matrix4x4 GL::GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture)
{
    return VEXIL_INTERNAL_CALL(GL_INTERNAL_CALL_GetGPUProjectionMatrix)(&proj, renderIntoTexture);
}
void GL::Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
{
    VEXIL_INTERNAL_CALL(GL_INTERNAL_CALL_Internal_Clear)(clearDepth, clearColor, &backgroundColor, depth);
}

void GL::ClearWithSkybox(bool clearDepth, Camera* camera)
{
    VEXIL_INTERNAL_CALL(GL_ClearWithSkybox)(clearDepth, camera);
}

TRANSIL_DEFINE_CLASS(Graphics, "VexilEngine", "Graphics", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(DrawMeshNow);
    TRANSIL_METHOD(Internal_DrawMeshNow2);
    TRANSIL_METHOD(INTERNAL_CALL_Internal_DrawMeshNow2);
    TRANSIL_OVERLOAD(DrawMesh, void (*)(Mesh*, Matrix4x4, Material*, int32_t));
    TRANSIL_OVERLOAD(DrawMesh, void (*)(Mesh*, Matrix4x4, Material*, int32_t, int32_t));
    TRANSIL_METHOD(DrawProceduralIndirect);
    TRANSIL_METHOD(SetRenderTarget);
    TRANSIL_OVERLOAD(SetRenderTargetImpl, void (*)(RenderTexture*, int32_t, int32_t));
    TRANSIL_OVERLOAD(SetRenderTargetImpl, void (*)(RenderBuffer, RenderBuffer, int32_t, int32_t));
    TRANSIL_METHOD(Internal_SetNullRT);
    TRANSIL_OVERLOAD(Blit, void (*)(Texture*, RenderTexture*));
    TRANSIL_OVERLOAD(Blit, void (*)(Texture*, RenderTexture*, Material*));
    TRANSIL_OVERLOAD(Blit, void (*)(Texture*, RenderTexture*, Material*, int32_t));
    TRANSIL_METHOD(Internal_BlitMaterial);
    TRANSIL_METHOD(BlitMultiTap);
    TRANSIL_METHOD(Internal_BlitMultiTap);
    TRANSIL_METHOD(SetRandomWriteTarget);
    TRANSIL_METHOD(ClearRandomWriteTargets);
}

void Graphics::Blit(Texture* source, RenderTexture* dest) { VEXIL_INTERNAL_CALL(Graphics_Blit)(source, dest); }

void Graphics::Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT)
{
    VEXIL_INTERNAL_CALL(Graphics_Internal_BlitMaterial)(source, dest, mat, pass, setRT);
}

void Graphics::Internal_BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat,
                                     Transil::Array<Vector2>* offsets)
{
    VEXIL_INTERNAL_CALL(Graphics_Internal_BlitMultiTap)(source, dest, mat, offsets);
}

void Graphics::SetRandomWriteTarget(int32_t index, ComputeBuffer* uav)
{
    VEXIL_INTERNAL_CALL(Graphics_Internal_SetRandomWriteTargetBuffer)(index, uav);
}

void Graphics::ClearRandomWriteTargets() { VEXIL_INTERNAL_CALL(Graphics_ClearRandomWriteTargets)(); }

void Graphics::SetRenderTargetImpl(RenderTexture* rt, int32_t mipLevel, int32_t face)
{
    if (rt != nullptr && rt->m_CachedPtr != nullptr)
        SetRenderTargetImpl(rt->get_colorBuffer(), rt->get_depthBuffer(), mipLevel, face);
    else
        Internal_SetNullRT();
}

void Graphics::SetRenderTargetImpl(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, int32_t face)
{
    VEXIL_INTERNAL_CALL(Graphics_Internal_SetRTSimple)(&colorBuffer, &depthBuffer, mipLevel, face);
}

void Graphics::Internal_SetNullRT() { VEXIL_INTERNAL_CALL(Graphics_Internal_SetNullRT)(); }

void Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4* matrix, int32_t materialIndex)
{
    VEXIL_INTERNAL_CALL(Graphics_INTERNAL_CALL_Internal_DrawMeshNow2)(mesh, matrix, materialIndex);
}

void Graphics::DrawMesh(Mesh* mesh, Matrix4x4 matrix, Material* material, int32_t layer, int32_t submeshIndex)
{
    VEXIL_INTERNAL_CALL(Graphics_INTERNAL_CALL_Internal_DrawMeshMatrix)(mesh, &matrix, material, layer, submeshIndex);
}

void Graphics::DrawProceduralIndirect(MeshTopology topology, ComputeBuffer* bufferWithArgs, int32_t argsOffset)
{
    VEXIL_INTERNAL_CALL(Graphics_DrawProceduralIndirect)(int32_t(topology), bufferWithArgs, argsOffset);
}

TRANSIL_DEFINE_CLASS(Screen, "VexilEngine", "Screen", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(get_resolutions);
    TRANSIL_METHOD(get_currentResolution);
    TRANSIL_OVERLOAD(SetResolution, void (*)(int32_t, int32_t, bool, int32_t));
    TRANSIL_OVERLOAD(SetResolution, void (*)(int32_t, int32_t, bool));
    TRANSIL_METHOD(get_width);
    TRANSIL_METHOD(get_height);
    TRANSIL_METHOD(get_dpi);
    TRANSIL_METHOD(get_fullScreen);
    TRANSIL_METHOD(get_orientation);
}

Transil::Array<Resolution>* Screen::get_resolutions()
{
    return static_cast<Transil::Array<Resolution>*>(VEXIL_INTERNAL_CALL(Screen_get_resolutions)());
}
Resolution Screen::get_currentResolution() { return VEXIL_INTERNAL_CALL(Screen_get_currentResolution)(); }
void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    VEXIL_INTERNAL_CALL(Screen_SetResolution)(width, height, fullscreen, preferredRefreshRate);
}
int32_t Screen::get_width() { return VEXIL_INTERNAL_CALL(Screen_get_width)(); }
int32_t Screen::get_height() { return VEXIL_INTERNAL_CALL(Screen_get_height)(); }
float Screen::get_dpi() { return VEXIL_INTERNAL_CALL(Screen_get_dpi)(); }
bool Screen::get_fullScreen() { return VEXIL_INTERNAL_CALL(Screen_get_fullScreen)() != 0; }
int32_t Screen::get_orientation() { return VEXIL_INTERNAL_CALL(Screen_get_orientation)(); }

TRANSIL_DEFINE_CLASS(QualitySettings, "VexilEngine", "QualitySettings", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(get_activeColorSpace);
}

int32_t QualitySettings::get_activeColorSpace() { return VEXIL_INTERNAL_CALL(QualitySettings_get_activeColorSpace)(); }

TRANSIL_DEFINE_CLASS(Gizmos, "VexilEngine", "Gizmos", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(DrawLine);
    TRANSIL_METHOD(DrawWireSphere);
    TRANSIL_METHOD(DrawSphere);
    TRANSIL_METHOD(DrawWireCube);
    TRANSIL_METHOD(DrawCube);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(set_matrix);
}

void Gizmos::DrawLine(Vector3 from, Vector3 to) { VEXIL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawLine)(&from, &to); }
void Gizmos::DrawWireSphere(Vector3 center, float radius)
{
    VEXIL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireSphere)(&center, radius);
}
void Gizmos::DrawSphere(Vector3 center, float radius)
{
    VEXIL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawSphere)(&center, radius);
}
void Gizmos::DrawWireCube(Vector3 center, Vector3 size)
{
    VEXIL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireCube)(&center, &size);
}
void Gizmos::DrawCube(Vector3 center, Vector3 size)
{
    VEXIL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawCube)(&center, &size);
}
Color Gizmos::get_color()
{
    Color value{};
    VEXIL_INTERNAL_CALL(Gizmos_INTERNAL_get_color)(&value);
    return value;
}
void Gizmos::set_color(Color value) { VEXIL_INTERNAL_CALL(Gizmos_INTERNAL_set_color)(&value); }
void Gizmos::set_matrix(Matrix4x4 value) { VEXIL_INTERNAL_CALL(Gizmos_INTERNAL_set_matrix)(&value); }

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::MeshTopology, "VexilEngine", "MeshTopology", "VexilEngine")
{
    b.Value("Triangles", 0);
    b.Value("Quads", 2);
    b.Value("Lines", 3);
    b.Value("LineStrip", 4);
    b.Value("Points", 5);
}
