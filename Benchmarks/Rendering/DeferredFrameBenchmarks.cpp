// A frame of 200 opaque meshes through a perspective camera on the deferred shading path (G-buffer of four
// targets, final copy, image filter intermediate, glFinish) on the OpenGL ES 3 device (llvmpipe, 256x256
// offscreen back buffer), against the same scene and context drawn forward.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kSize = 256;

// Wraps both stages in one GLSL text, told apart by the VERTEX and FRAGMENT defines. The #version
// line comes before either #ifdef because GLSL ES allows nothing but blanks and comments ahead of
// it.
std::string Program(const std::string& fragment, const char* vertex, const char* binds)
{
    return std::string("Program \"vp\" { SubProgram \"gles \" { ") + binds +
           " \"!!GLES3#version 300 es\n#ifdef VERTEX\n" + vertex + "\n#endif\n#ifdef FRAGMENT\n" + fragment +
           "\n#endif\n\" } }";
}

// The objects go through the camera's matrices: batched or not, deferred or forward, each quad lands on the
// same pixels (a batch holds its vertices in world space, which the quads at z 10 leave unless projected).
const char kObjectVertex[] =
    "in highp vec4 _glesVertex; uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }";
// Ignores the matrices: positions from 0 to 1 are stretched to clip space, 0 to -1 and 1 to 1, so
// a unit quad covers the whole target.
const char kBlitVertex[] =
    "in highp vec4 _glesVertex; in highp vec4 _glesMultiTexCoord0; out highp vec2 uv;\n"
    "void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = "
    "_glesMultiTexCoord0.xy; }";
const char kBlitBinds[] = "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0";

// Deferred objects with a forward pass of the same colour. The forward pass says it is one: beside a deferred
// pass an untagged pass serves no path, and the forward frame would draw nothing.
std::string ObjectShader()
{
    // Each output has a precision of its own because a GLSL ES fragment shader has no default one
    // for floats. The last target takes _Color, the value the forward pass writes directly.
    const std::string gbuffer =
        "uniform lowp vec4 _Color; layout(location = 0) out lowp vec4 g0; layout(location = 1) out lowp vec4 g1;\n"
        "layout(location = 2) out lowp vec4 g2; layout(location = 3) out lowp vec4 g3;\n"
        "void main() { g0 = vec4(1.0); g1 = vec4(0.0); g2 = vec4(0.5, 0.5, 1.0, 1.0); g3 = _Color; }";
    const std::string flat = "uniform lowp vec4 _Color; out lowp vec4 fragColor;\nvoid main() { fragColor = _Color; }";
    return "Shader \"Bench/Object\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { Tags { "
           "\"Queue\"=\"Geometry\" } Pass { Tags { \"LightMode\"=\"Deferred\" } ZTest LEqual ZWrite On Cull Off " +
           Program(gbuffer, kObjectVertex, "Bind \"vertex\" Vertex") +
           " } Pass { Tags { \"LightMode\"=\"ForwardBase\" } ZTest LEqual ZWrite On Cull Off " +
           Program(flat, kObjectVertex, "Bind \"vertex\" Vertex") + " } } }";
}

// Builds a shader that copies the named texture to the target unchanged. With lightPass the same
// pass is there twice, so the shader has a pass 0 and a pass 1; without it there is only pass 0.
std::string CopyShader(const char* name, const char* texture, bool lightPass)
{
    const std::string copy = std::string("uniform sampler2D ") + texture +
                             "; in highp vec2 uv; out lowp vec4 fragColor;\nvoid main() { fragColor = texture(" +
                             texture + ", uv); }";
    std::string source = std::string("Shader \"") + name + "\" { SubShader { ";
    if (lightPass)
        source += "Pass { ZTest Always ZWrite Off Cull Off " + Program(copy, kBlitVertex, kBlitBinds) + " } ";
    return source + "Pass { ZTest Always ZWrite Off Cull Off " + Program(copy, kBlitVertex, kBlitBinds) + " } } }";
}

// Sets up the device, the object system and the scene once, for both benchmarks. The constructor's
// order matters: classes are registered before Make creates objects of them, and the camera exists
// before the quads join its renderer list. If the device does not start, it returns early with
// camera null and ok false, so callers must check ok before they use anything but the back buffer.
struct DeferredRig {
    GLESBenchmarkBackBuffer backBuffer;
    Camera* camera = nullptr;
    bool ok = false;

    explicit DeferredRig(int count)
    {
        if (!StartGLESBenchmarkFrame(kSize, backBuffer))
            return;
        InitializeDefaultResourceRegistry();
        StartObjectSystemForBenchmarks([] {
            RegisterBehaviourClassLifecycle();
            RegisterTextureObjectClassLifecycles();
            RegisterShaderAssetClassLifecycles();
            RegisterMeshClassLifecycles();
            RegisterRenderingClassLifecycles();
        });
        InstallShaderAssetHooks();
        InstallTextureObjectHooks();
        InstallIntermediateRendererMeshHooks();
        CreateIntermediateRendererPools();
        CreateTemporaryRenderTexturePool();
        InitializeBuiltinTextures();
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));

        auto* mapper = Make<ScriptMapper>();
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, mapper);
        auto* settings = Make<GraphicsSettings>();
        GetManagerContext().SetManager(ManagerContext::kGraphicsSettings, settings);
        mapper->AddShader(MakeShader(CopyShader("Hidden/BlitCopy", "_MainTex", false)), "Hidden/BlitCopy");
        // The lighting step is a plain copy as well, so the deferred frame can end in the same
        // flat colours as the forward one.
        settings->m_Deferred.shader = MakeShader(CopyShader("Bench/DeferredLighting", "_LightBuffer", true));

        auto* gameObject = Make<Vexil::GameObject>();
        auto* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        camera = Make<Camera>();
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));  // what no quad covers stays unlit
        gameObject->AddComponentInternal(camera);
        gameObject->Activate();

        Shader* object = MakeShader(ObjectShader());
        Vexil::Material* material = Vexil::Material::CreateWithShader(object, 0);
        // A small quad, 200 of them in a 20 x 10 grid at z 10 in front of the camera, all in view.
        Mesh* quad = Make<Mesh>();
        // Quads are 0.1 wide and 0.2 apart, so none overlaps another and the picture does not
        // depend on draw order.
        const float s = 0.05f;
        const Vector3f corners[4] = {{-s, -s, 0}, {s, -s, 0}, {s, s, 0}, {-s, s, 0}};
        const SInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
        quad->SetVertices(corners, 4);
        quad->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, 0);
        for (int i = 0; i < count; ++i) {
            Matrix4x4f matrix;
            // Column i % 20, row i / 20: quad 45 is in column 5 of row 2, at x = 5 * 0.2 - 2 =
            // -1.0 and y = 2 * 0.2 - 1 = -0.6. A count above 200 adds rows upwards.
            matrix.SetTranslate(Vector3f(float(i % 20) * 0.2f - 2.0f, float(i / 20) * 0.2f - 1.0f, 10.0f));
            CreateMeshIntermediateRenderer(matrix, quad, PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0,
                                           kShadowCastingOff, false, 0, &camera->GetIntermediateRenderers());
        }
        // Covers both paths: without usable deferred shading the forward benchmark is skipped too,
        // as there is nothing to compare it with.
        ok = object->IsSupported() && GetGraphicsCaps().renderPath3Usable;
    }

    Shader* MakeShader(const std::string& source)
    {
        auto* shader = Make<Shader>();
        shader->Reset();
        shader->SetScriptTextAndProcess(source);
        return shader;
    }
    template <class T>
    static T* Make()
    {
        // The cast is unchecked, so T must be the very class that its static class ID creates.
        return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
};

// The rig is made by the first call and lives until the program exits; count has no effect on
// later calls. The back buffer is selected on every call, since other benchmarks in the same
// process may have selected their own.
DeferredRig& Rig(int count)
{
    static DeferredRig rig(count);
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
    return rig;
}

void RunFrames(benchmark::State& state, SInt32 path)
{
    DeferredRig& rig = Rig(int(state.range(0)));
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES 3 device with deferred shading, or a shader failed");
        return;
    }
    // Set on every run, because the two benchmarks share one camera and it still has the path of
    // the last run.
    rig.camera->SetRenderingPathSetting(path);
    GfxDevice& device = GetGfxDevice();
    // Read before the loop, so temporaries made by its first frames count too. The benchmark
    // library may run this function several times; the pool outlives each run, so later ones start
    // with it filled.
    const int32_t created = GetTemporaryRenderTexturePool().GetCreationCount();
    for (auto _ : state) {
        // The quads were added once, in the rig's constructor, to a list meant for one frame. The
        // flag keeps them there; without it later frames would have nothing to draw.
        rig.camera->RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
        // Waits until the GPU is done, so the time covers the drawing and not just the issuing of
        // commands.
        glFinish();
        // A frame is already open when the loop starts, so each pass closes it and opens the next.
        // The untimed frame below leaves the device in the same state for the next run.
        device.EndFrame();
        device.BeginFrame();
    }
    // Temporaries come back from the pool: a steady frame makes none.
    state.counters["created"] = double(GetTemporaryRenderTexturePool().GetCreationCount() - created);
    // One more frame, read before it ends: both paths must light the same pixels.
    const SInt32 before = device.GetFrameStats().drawCalls;
    rig.camera->RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
    state.counters["draws"] = double(device.GetFrameStats().drawCalls - before);
    // Has to come before EndFrame and BeginFrame, because the start of a frame discards the back
    // buffer.
    CountPicture(state, rig.backBuffer.framebuffer, kSize);
    device.EndFrame();
    device.BeginFrame();
}

// Differs from the forward benchmark only in the path, which decides the object shader's pass: the
// one tagged Deferred here, the one tagged ForwardBase there.
void BM_DeferredFrame(benchmark::State& state) { RunFrames(state, kRenderPathDeferred); }
BENCHMARK(BM_DeferredFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ForwardFrame(benchmark::State& state) { RunFrames(state, kRenderPathForward); }
BENCHMARK(BM_ForwardFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// The /200 comes from Arg, so a new count there has to be repeated in both names.
VEXIL_BENCHMARK_RATIO("BM_DeferredFrame/200", "BM_ForwardFrame/200", 4.0);

}  // namespace
