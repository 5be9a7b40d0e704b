// A frame of 1,000 cubes through a perspective camera on the forward path at 256 x 256 on the OpenGL ES 3 device
// (llvmpipe, offscreen back buffer, glFinish), lit by the scene tests' lit shader: a directional main light and
// three point lights with a pixel light count of 1 (one additive pass per cube, two vertex lights). Against the
// same programs, passes and uniforms drawn by bare GL calls, and against the same cubes drawn unlit without
// lights.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Benchmarks/Lighting/LightingBenchmarkEngine.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLitSize = kLightingBenchmarkSize;
constexpr int kLitLayer = 0;
constexpr int kUnlitLayer = 1;

std::string ReadLitBenchmarkFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The OpenGL ES 3 text of the lit shader's sub-program of the pass (its LightMode) whose keyword line is the one
// given ("" for none): the text between its opening "!!GLES3" and its closing quote.
std::string LitSubProgramText(const std::string& shader, const char* lightMode, const std::string& keywords)
{
    const size_t pass = shader.find(std::string("\"LightMode\" = \"") + lightMode + "\"");
    if (pass == std::string::npos)
        return "";
    const size_t passEnd = shader.find("\n    Pass {", pass);
    for (size_t at = shader.find("SubProgram \"gles \" {", pass); at != std::string::npos && at < passEnd;
         at = shader.find("SubProgram \"gles \" {", at + 1)) {
        const size_t text = shader.find("\"!!GLES", at);
        const size_t keywordLine = shader.find("Keywords {", at);
        const std::string line =
            keywordLine < text ? shader.substr(keywordLine, shader.find('\n', keywordLine) - keywordLine) : "";
        if (shader.compare(text, 8, "\"!!GLES3") != 0 || line != keywords)
            continue;
        const size_t end = shader.find("\"\n            }", text + 1);
        return shader.substr(text + 8, end - text - 8);
    }
    return "";
}

GLuint CompileLitStage(GLenum stage, const std::string& text, const char* define)
{
    const size_t firstLine = text.find('\n') + 1;
    const std::string source = text.substr(0, firstLine) + "#define " + define + " 1\n" + text.substr(firstLine);
    const GLuint shader = glCreateShader(stage);
    const char* sources[1] = {source.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint LinkLitProgram(const std::string& text)
{
    const GLuint program = glCreateProgram();
    const GLuint vertex = CompileLitStage(GL_VERTEX_SHADER, text, "VERTEX");
    const GLuint fragment = CompileLitStage(GL_FRAGMENT_SHADER, text, "FRAGMENT");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "_glesVertex");
    glBindAttribLocation(program, 1, "_glesNormal");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0 ? program : 0;
}

// A unit cube about the origin, four vertices a face with its normal.
struct LitCube {
    std::vector<Vector3f> positions, normals;
    std::vector<unsigned short> indices;
    LitCube()
    {
        const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis) {
            for (float side : {-1.0f, 1.0f}) {
                const Vector3f n = axes[axis] * side;
                const Vector3f u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f * side;
                const unsigned short first = static_cast<unsigned short>(positions.size());
                for (const Vector3f& corner :
                     {n * 0.5f - u - v, n * 0.5f + u - v, n * 0.5f + u + v, n * 0.5f - u + v}) {
                    positions.push_back(corner);
                    normals.push_back(n);
                }
                for (int i : {0, 1, 2, 0, 2, 3})
                    indices.push_back(static_cast<unsigned short>(first + i));
            }
        }
    }
};

struct LitFrameRig {
    GLESBenchmarkBackBuffer backBuffer;
    Camera* lit = nullptr;
    Camera* unlit = nullptr;
    std::vector<Matrix4x4f> cubes;
    std::vector<Light*> lights;  // the sun, then the three points
    Vexil::Material* litMaterial = nullptr;
    std::string litShaderText;
    LitCube cube;
    bool ok = false;

    explicit LitFrameRig(int count)
    {
        const LightingBenchmarkEngine& engine = GetLightingBenchmarkEngine();
        if (!engine.ok)
            return;
        backBuffer = engine.backBuffer;

        // The lit camera sees layer 0 and its lights, the unlit one layer 1, which no light reaches.
        lit = &MakeCamera(1u << kLitLayer);
        unlit = &MakeCamera(1u << kUnlitLayer);
        Quaternionf sunTurn = EulerToQuaternion(Vector3f(0.5f, 0.35f, 0));
        lights.push_back(&MakeLight(kLightTypeDirectional, Vector3f(0, 10, 0), sunTurn, ColorRGBAf(1, 0.9f, 0.8f, 1), 1,
                                    10, kLightRenderModeAuto));
        // The first point outweighs the sun and becomes each cube's additive light; the others are vertex lights,
        // sorted more than 1000 below the sun (their render mode's bias), so that neither fades.
        lights.push_back(&MakeLight(kLightTypePoint, Vector3f(-3, 2, 14), Quaternionf::identity(),
                                    ColorRGBAf(0.3f, 0.6f, 1, 1), 4, 60, kLightRenderModeAuto));
        lights.push_back(&MakeLight(kLightTypePoint, Vector3f(3, -2, 14), Quaternionf::identity(),
                                    ColorRGBAf(1, 0.3f, 0.3f, 1), 1, 60, kLightRenderModeNotImportant));
        lights.push_back(&MakeLight(kLightTypePoint, Vector3f(0, 3, 18), Quaternionf::identity(),
                                    ColorRGBAf(0.3f, 1, 0.3f, 1), 1, 60, kLightRenderModeNotImportant));

        Mesh* mesh = Make<Mesh>();
        mesh->SetVertices(cube.positions.data(), UInt32(cube.positions.size()));
        mesh->SetNormals(cube.normals.data(), UInt32(cube.normals.size()));
        std::vector<SInt32> triangles(cube.indices.begin(), cube.indices.end());
        mesh->SetIndexData(triangles.data(), UInt32(triangles.size()), 0, kPrimitiveTriangles, 0);

        litShaderText = ReadLitBenchmarkFile(VEXIL_SCENE_SHADERS_DIR "/Lit.shader");
        Shader* litShader = MakeShader(litShaderText);
        Shader* unlitShader = MakeShader(ReadLitBenchmarkFile(VEXIL_BUILTIN_DATA_DIR "/Unlit.shader"));
        litMaterial = Vexil::Material::CreateWithShader(litShader, 0);
        litMaterial->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(0.8f, 0.6f, 0.4f, 1));
        Vexil::Material* unlitMaterial = Vexil::Material::CreateWithShader(unlitShader, 0);
        unlitMaterial->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(0.8f, 0.6f, 0.4f, 1));
        // 40 x 25 small cubes, turned to show three faces, at z 15 in front of the cameras.
        Matrix4x4f turn;
        turn.SetTRS(Vector3f(0, 0, 0), EulerToQuaternion(Vector3f(0.6f, 0.7f, 0)), Vector3f(0.18f, 0.18f, 0.18f));
        for (int i = 0; i < count; ++i) {
            Matrix4x4f place;
            place.SetTranslate(Vector3f(float(i % 40) * 0.3f - 5.85f, float(i / 40) * 0.3f - 3.6f, 15.0f));
            Matrix4x4f matrix;
            MultiplyMatrices4x4(place.m_Data, turn.m_Data, matrix.m_Data);
            cubes.push_back(matrix);
            CreateMeshIntermediateRenderer(matrix, mesh, PPtr<::Material>::FromInstanceID(litMaterial->GetInstanceID()),
                                           kLitLayer, kShadowCastingOff, false, 0, &lit->GetIntermediateRenderers());
            CreateMeshIntermediateRenderer(
                matrix, mesh, PPtr<::Material>::FromInstanceID(unlitMaterial->GetInstanceID()), kUnlitLayer,
                kShadowCastingOff, false, 0, &unlit->GetIntermediateRenderers());
        }
        ok = litShader->IsSupported() && unlitShader->IsSupported();
        SetLightsOn(false);  // in the light registry only while a frame of this file draws (LitRigLightsOn)
    }

    void SetLightsOn(bool on)
    {
        for (Light* light : lights)
            light->SetEnabled(on);
    }

    Camera& MakeCamera(UInt32 cullingMask)
    {
        auto* gameObject = Make<Vexil::GameObject>();
        auto* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        auto* camera = Make<Camera>();
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera->SetCullingMask(cullingMask);
        camera->SetRenderingPathSetting(kRenderPathForward);
        gameObject->AddComponentInternal(camera);
        gameObject->Activate();
        camera->SetEnabled(false);  // drawn standalone only
        return *camera;
    }
    Light& MakeLight(LightType type, const Vector3f& position, const Quaternionf& rotation, const ColorRGBAf& colour,
                     float intensity, float range, int32_t renderMode)
    {
        auto* gameObject = Make<Vexil::GameObject>();
        auto* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
        auto* light = Make<Light>();
        light->Reset();
        light->SetType(type);
        light->SetColor(colour);
        light->SetIntensity(intensity);
        light->SetRange(range);
        light->SetRenderMode(renderMode);
        light->SetCullingMask(1u << kLitLayer);
        gameObject->AddComponentInternal(light);
        gameObject->Activate();
        light->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *light;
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
        return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
};

// The picture's mean colour byte: the engine's lit frame and the bare one must come out alike, not only light the
// same pixels.
void CountLitBrightness(benchmark::State& state, GLuint framebuffer)
{
    const std::vector<unsigned char> pixels = ReadFramebufferPixels(framebuffer, kLitSize, kLitSize);
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        sum += double(pixels[i]) + double(pixels[i + 1]) + double(pixels[i + 2]);
    state.counters["brightness"] = sum / double(3 * kLitSize * kLitSize);
}

LitFrameRig& LitRig(int count)
{
    static LitFrameRig rig(count);
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
    return rig;
}

// The rig outlives its benchmarks (a static): its lights join the registry for one benchmark's run and leave it
// after, so that another benchmark of the program (the light cull's) never finds them.
struct LitRigLightsOn {
    LitFrameRig& rig;
    explicit LitRigLightsOn(LitFrameRig& lit) : rig(lit) { rig.SetLightsOn(true); }
    ~LitRigLightsOn() { rig.SetLightsOn(false); }
};

void RunLitFrames(benchmark::State& state, bool litCamera)
{
    LitFrameRig& rig = LitRig(int(state.range(0)));
    const LitRigLightsOn lightsOn(rig);
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES 3 device, or a shader failed");
        return;
    }
    Camera& camera = litCamera ? *rig.lit : *rig.unlit;
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state) {
        camera.RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
        glFinish();
        device.EndFrame();
        device.BeginFrame();
    }
    const SInt32 before = device.GetFrameStats().drawCalls;
    camera.RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
    state.counters["draws"] = double(device.GetFrameStats().drawCalls - before);
    CountPicture(state, rig.backBuffer.framebuffer, kLitSize);
    CountLitBrightness(state, rig.backBuffer.framebuffer);
    device.EndFrame();
    device.BeginFrame();
}

void BM_ForwardLitFrame(benchmark::State& state) { RunLitFrames(state, true); }
BENCHMARK(BM_ForwardLitFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ForwardUnlitFrame(benchmark::State& state) { RunLitFrames(state, false); }
BENCHMARK(BM_ForwardUnlitFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The lit frame's two passes per cube by hand, in the engine's order (every base pass, then every additive pass):
// the base program with its vertex lights, then the point light's additive program, the uniforms the engine's
// set-up writes (the per-frame ones once, the matrices per cube).
void BM_BareGLLitFrame(benchmark::State& state)
{
    LitFrameRig& rig = LitRig(int(state.range(0)));
    const LitRigLightsOn lightsOn(rig);
    const GLuint base =
        rig.ok ? LinkLitProgram(LitSubProgramText(rig.litShaderText, "ForwardBase", "Keywords { \"VERTEXLIGHT_ON\" }"))
               : 0;
    const GLuint add =
        rig.ok ? LinkLitProgram(LitSubProgramText(rig.litShaderText, "ForwardAdd", "Keywords { \"POINT\" }")) : 0;
    if (base == 0 || add == 0) {
        state.SkipWithError("no OpenGL ES 3 device, or a program failed");
        return;
    }
    Camera& camera = *rig.lit;
    camera.RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);  // the matrices as the camera has them
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(camera.GetProjectionMatrix().m_Data, view.m_Data, viewProjection.m_Data);
    const Light& sun = *rig.lights[0];
    const Light& point = *rig.lights[1];
    const ColorRGBAf albedo(0.8f, 0.6f, 0.4f, 1);

    auto location = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    auto vector = [&](GLuint program, const char* name, float x, float y, float z, float w) {
        glUniform4f(location(program, name), x, y, z, w);
    };
    glUseProgram(base);
    glUniformMatrix4fv(location(base, "vexil_MatrixV"), 1, GL_FALSE, view.m_Data);
    vector(base, "_Color", albedo.r, albedo.g, albedo.b, albedo.a);
    vector(base, "vexil_SHAr", 0, 0, 0, 0.2f);
    vector(base, "vexil_SHAg", 0, 0, 0, 0.2f);
    vector(base, "vexil_SHAb", 0, 0, 0, 0.2f);
    vector(base, "vexil_SHC", 0, 0, 0, 1);
    // Towards the light: the world-to-light rotation's third row, negated.
    const Matrix4x4f& sunAxes = sun.GetWorldToLightMatrix();
    const Vector3f toSun(-sunAxes.Get(2, 0), -sunAxes.Get(2, 1), -sunAxes.Get(2, 2));
    vector(base, "_WorldSpaceLightPos0", toSun.x, toSun.y, toSun.z, 0);
    const ColorRGBAf& sunColour = sun.GetFinalColor();
    vector(base, "_LightColor0", sunColour.r, sunColour.g, sunColour.b, sunColour.a);
    float x[4] = {}, y[4] = {}, z[4] = {}, attenuation[4] = {1, 1, 1, 1};
    const char* colours[4] = {"vexil_LightColor0", "vexil_LightColor1", "vexil_LightColor2", "vexil_LightColor3"};
    for (int i = 0; i < 2; ++i) {
        const Light& light = *rig.lights[2 + i];
        const Vector3f& p = light.GetWorldPosition();
        x[i] = p.x, y[i] = p.y, z[i] = p.z;
        attenuation[i] = 25.0f / (light.GetRange() * light.GetRange());
        const ColorRGBAf& c = light.GetFinalColor();
        vector(base, colours[i], c.r, c.g, c.b, c.a);
    }
    vector(base, "vexil_4LightPosX0", x[0], x[1], x[2], x[3]);
    vector(base, "vexil_4LightPosY0", y[0], y[1], y[2], y[3]);
    vector(base, "vexil_4LightPosZ0", z[0], z[1], z[2], z[3]);
    vector(base, "vexil_4LightAtten0", attenuation[0], attenuation[1], attenuation[2], attenuation[3]);
    glUseProgram(add);
    glUniformMatrix4fv(location(add, "vexil_MatrixV"), 1, GL_FALSE, view.m_Data);
    vector(add, "_Color", albedo.r, albedo.g, albedo.b, albedo.a);
    const Vector3f& at = point.GetWorldPosition();
    vector(add, "_WorldSpaceLightPos0", at.x, at.y, at.z, 1);
    const ColorRGBAf& pointColour = point.GetFinalColor();
    vector(add, "_LightColor0", pointColour.r, pointColour.g, pointColour.b, pointColour.a);
    Matrix4x4f lightMatrix;
    point.GetLightTextureMatrix(point.GetWorldToLightMatrix(), lightMatrix);
    glUniformMatrix4fv(location(add, "_LightMatrix0"), 1, GL_FALSE, lightMatrix.m_Data);
    const GLint mvp[2] = {location(base, "glstate_matrix_mvp"), location(add, "glstate_matrix_mvp")};
    const GLint world[2] = {location(base, "_Object2World"), location(add, "_Object2World")};
    std::vector<Matrix4x4f> mvps(rig.cubes.size());
    for (size_t i = 0; i < rig.cubes.size(); ++i)
        MultiplyMatrices4x4(viewProjection.m_Data, rig.cubes[i].m_Data, mvps[i].m_Data);

    GLuint buffers[3];
    glGenBuffers(3, buffers);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rig.cube.positions.size() * sizeof(Vector3f)), rig.cube.positions.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rig.cube.normals.size() * sizeof(Vector3f)), rig.cube.normals.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(rig.cube.indices.size() * sizeof(unsigned short)),
                 rig.cube.indices.data(), GL_STATIC_DRAW);
    const GLsizei indexCount = GLsizei(rig.cube.indices.size());
    glViewport(0, 0, kLitSize, kLitSize);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, rig.backBuffer.framebuffer);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The engine's order: every cube's base pass, then every cube's additive pass.
        glUseProgram(base);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        for (size_t i = 0; i < rig.cubes.size(); ++i) {
            glUniformMatrix4fv(mvp[0], 1, GL_FALSE, mvps[i].m_Data);
            glUniformMatrix4fv(world[0], 1, GL_FALSE, rig.cubes[i].m_Data);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        glUseProgram(add);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < rig.cubes.size(); ++i) {
            glUniformMatrix4fv(mvp[1], 1, GL_FALSE, mvps[i].m_Data);
            glUniformMatrix4fv(world[1], 1, GL_FALSE, rig.cubes[i].m_Data);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
    state.counters["draws"] = double(2 * rig.cubes.size());
    CountPicture(state, rig.backBuffer.framebuffer, kLitSize);
    CountLitBrightness(state, rig.backBuffer.framebuffer);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(3, buffers);
    glDeleteProgram(base);
    glDeleteProgram(add);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    GetGfxDeviceGLES()->InvalidateState();
}
BENCHMARK(BM_BareGLLitFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_ForwardLitFrame/1000", "BM_BareGLLitFrame/1000", 1.5);
VEXIL_BENCHMARK_RATIO("BM_ForwardLitFrame/1000", "BM_ForwardUnlitFrame/1000", 3.0);

}  // namespace
