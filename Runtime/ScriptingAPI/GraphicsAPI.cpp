#include "Runtime/ScriptingAPI/GraphicsAPI.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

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

TRANSIL_DEFINE_CLASS(Graphics, "VexilEngine", "Graphics", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(DrawMeshNow);
    TRANSIL_METHOD(Internal_DrawMeshNow2);
    TRANSIL_METHOD(INTERNAL_CALL_Internal_DrawMeshNow2);
    TRANSIL_OVERLOAD(DrawMesh, void (*)(Mesh*, Matrix4x4, VexilEngine::Object*, int32_t));
    TRANSIL_OVERLOAD(DrawMesh, void (*)(Mesh*, Matrix4x4, VexilEngine::Object*, int32_t, int32_t));
}

void Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4* matrix, int32_t materialIndex)
{
    VEXIL_INTERNAL_CALL(Graphics_INTERNAL_CALL_Internal_DrawMeshNow2)(mesh, matrix, materialIndex);
}

void Graphics::DrawMesh(Mesh* mesh, Matrix4x4 matrix, VexilEngine::Object* material, int32_t layer,
                        int32_t submeshIndex)
{
    VEXIL_INTERNAL_CALL(Graphics_INTERNAL_CALL_Internal_DrawMeshMatrix)(mesh, &matrix, material, layer, submeshIndex);
}

}  // namespace VexilEngine
