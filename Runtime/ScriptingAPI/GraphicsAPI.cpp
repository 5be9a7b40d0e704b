#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(GL, "VexilEngine", "GL", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(GL);
    TRANSIL_OVERLOAD(Clear, void (*)(bool, bool, Color));
    TRANSIL_OVERLOAD(Clear, void (*)(bool, bool, Color, float));
}

VEXIL_DEFINE_BOUND_MEMBERS(GL)

TRANSIL_DEFINE_CLASS(Graphics, "VexilEngine", "Graphics", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(DrawMeshNow);
    TRANSIL_METHOD(Internal_DrawMeshNow2);
    TRANSIL_OVERLOAD(DrawMesh, void (*)(Mesh*, Matrix4x4, Material*, int32_t));
    TRANSIL_METHOD(SetRenderTarget);
    TRANSIL_OVERLOAD(SetRenderTargetImpl, void (*)(RenderTexture*, int32_t, int32_t));
    VEXIL_RECORD_BOUND_MEMBERS(Graphics);
    TRANSIL_OVERLOAD(Blit, void (*)(Texture*, RenderTexture*, Material*));
    TRANSIL_OVERLOAD(Blit, void (*)(Texture*, RenderTexture*, Material*, int32_t));
    TRANSIL_METHOD(BlitMultiTap);
}

VEXIL_DEFINE_BOUND_MEMBERS(Graphics)

void Graphics::SetRenderTargetImpl(RenderTexture* rt, int32_t mipLevel, int32_t face)
{
    if (rt != nullptr && rt->m_CachedPtr != nullptr)
        SetRenderTargetImpl(rt->get_colorBuffer(), rt->get_depthBuffer(), mipLevel, face);
    else
        Internal_SetNullRT();
}

TRANSIL_DEFINE_CLASS(Screen, "VexilEngine", "Screen", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(Screen);
    TRANSIL_OVERLOAD(SetResolution, void (*)(int32_t, int32_t, bool));
}

VEXIL_DEFINE_BOUND_MEMBERS(Screen)

VEXIL_DEFINE_BOUND_CLASS(QualitySettings, "VexilEngine", "QualitySettings", "VexilEngine", Transil::Object)

VEXIL_DEFINE_BOUND_CLASS(Gizmos, "VexilEngine", "Gizmos", "VexilEngine", Transil::Object)

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::MeshTopology, "VexilEngine", "MeshTopology", "VexilEngine")
{
    b.Value("Triangles", 0);
    b.Value("Quads", 2);
    b.Value("Lines", 3);
    b.Value("LineStrip", 4);
    b.Value("Points", 5);
}
