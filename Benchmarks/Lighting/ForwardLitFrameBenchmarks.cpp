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
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/ShadowMaps.h"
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
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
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
constexpr int kShadowedWidth = 1136, kShadowedHeight = 640;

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

    bool shadowed = false;

    // Shadowed: the cubes cast and receive, the sun's shadows are hard, and the frame is the screen's 1136 x 640.
    LitFrameRig(int count, bool withShadows) : shadowed(withShadows)
    {
        const LightingBenchmarkEngine& engine = GetLightingBenchmarkEngine();
        if (!engine.ok)
            return;
        backBuffer = shadowed ? MakeGLESBenchmarkBackBuffer(kShadowedWidth, kShadowedHeight) : engine.backBuffer;

        // The lit camera sees layer 0 and its lights, the unlit one layer 1, which no light reaches.
        lit = &MakeCamera(1u << kLitLayer);
        unlit = &MakeCamera(1u << kUnlitLayer);
        Quaternionf sunTurn = EulerToQuaternion(Vector3f(0.5f, 0.35f, 0));
        lights.push_back(&MakeLight(kLightTypeDirectional, Vector3f(0, 10, 0), sunTurn, ColorRGBAf(1, 0.9f, 0.8f, 1), 1,
                                    10, kLightRenderModeAuto));
        if (shadowed)
            lights.back()->GetWritableShadows().m_Type = 1;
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
                                           kLitLayer, shadowed ? kShadowCastingOn : kShadowCastingOff, shadowed, 0,
                                           &lit->GetIntermediateRenderers());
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
    static LitFrameRig rig(count, false);
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
    return rig;
}

LitFrameRig& ShadowedLitRig(int count)
{
    static LitFrameRig rig(count, true);
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
    return rig;
}

// The rig outlives its benchmarks (a static): its lights join the registry for one benchmark's run and leave it
// after, so that another benchmark of the program (the light cull's) never finds them; and the engine's quality
// level of one pixel light is the current one for the run, whatever level another benchmark installed.
struct LitRigLightsOn {
    LitFrameRig& rig;
    const ScopedBenchmarkManager quality;
    explicit LitRigLightsOn(LitFrameRig& lit)
        : rig(lit), quality(ManagerContext::kQualitySettings, GetLightingBenchmarkEngine().quality)
    {
        rig.SetLightsOn(true);
    }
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
    const SInt32 draws = device.GetFrameStats().drawCalls - before;
    state.counters["draws"] = double(draws);
    CountPicture(state, rig.backBuffer.framebuffer, kLitSize);
    CountLitBrightness(state, rig.backBuffer.framebuffer);
    device.EndFrame();
    device.BeginFrame();
    // Each lit cube's base pass and its point light's additive pass, one draw each: fewer, and the frame timed is
    // not the one its bare twin draws (a level without a pixel light batches the base passes and adds none).
    if (litCamera && draws != SInt32(2 * rig.cubes.size()))
        state.SkipWithError("the lit frame did not draw a base and an additive pass per cube");
}

void BM_ForwardLitFrame(benchmark::State& state) { RunLitFrames(state, true); }
BENCHMARK(BM_ForwardLitFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ForwardUnlitFrame(benchmark::State& state) { RunLitFrames(state, false); }
BENCHMARK(BM_ForwardUnlitFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// While a shadowed frame draws: the quality level casts shadows (as far as the cubes lie), and the screen is the
// shadowed back buffer's; both put back after, for the square frames of this program.
struct ShadowedFrameOn {
    LightingBenchmarkShadowsOn shadows;
    explicit ShadowedFrameOn(QualitySetting& quality) : shadows(quality)
    {
        GetCameraManager().SetWindowRect(Rectf(0, 0, kShadowedWidth, kShadowedHeight));
    }
    ~ShadowedFrameOn() { GetCameraManager().SetWindowRect(Rectf(0, 0, kLitSize, kLitSize)); }
};

// The picture's mean colour byte and the pixels something was drawn on, for a frame of the screen's size.
void CountShadowedPicture(benchmark::State& state, GLuint framebuffer)
{
    const std::vector<unsigned char> pixels = ReadFramebufferPixels(framebuffer, kShadowedWidth, kShadowedHeight);
    double sum = 0, drawn = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        sum += double(pixels[i]) + double(pixels[i + 1]) + double(pixels[i + 2]);
        drawn += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    }
    state.counters["brightness"] = sum / double(3 * kShadowedWidth * kShadowedHeight);
    state.counters["pixels"] = drawn;
}

// The draws of one frame: all of them, and those the dynamic batches drew with the objects they held (the shadow
// map's casters, which share one material; every other draw is one record's pass).
void CountShadowedFrameDraws(Camera& camera, benchmark::State& state)
{
    const GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    const SInt32 draws = stats.drawCalls, batches = stats.dynamicBatching.batches;
    const SInt32 objects = stats.dynamicBatching.objects;
    camera.RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
    state.counters["draws"] = double(stats.drawCalls - draws);
    state.counters["batchDraws"] = double(stats.dynamicBatching.batches - batches);
    state.counters["batchObjects"] = double(stats.dynamicBatching.objects - objects);
}

// The lit frame with the sun's hard shadows over the cubes, at the screen's size: the shadow map of every cube,
// then the shadowed base passes, then the point light's additive pass of each cube.
void BM_ForwardShadowedLitFrame(benchmark::State& state)
{
    LitFrameRig& rig = ShadowedLitRig(int(state.range(0)));
    const LitRigLightsOn lightsOn(rig);
    QualitySettings* quality = GetQualitySettingsPtr();
    if (!rig.ok || quality == nullptr) {
        state.SkipWithError("no OpenGL ES 3 device, or a shader failed");
        return;
    }
    const ShadowedFrameOn shadowsOn(quality->GetQualitySettings()[0]);
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state) {
        rig.lit->RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
        glFinish();
        device.EndFrame();
        device.BeginFrame();
    }
    CountShadowedFrameDraws(*rig.lit, state);
    CountShadowedPicture(state, rig.backBuffer.framebuffer);
    device.EndFrame();
    device.BeginFrame();
    // Besides the casters' batches, each cube's shadowed base pass and its additive pass.
    if (state.counters["draws"] - state.counters["batchDraws"] != double(2 * rig.cubes.size()))
        state.SkipWithError("the shadowed frame did not draw a base and an additive pass per cube");
}
BENCHMARK(BM_ForwardShadowedLitFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The lit frame's uniforms for its base and additive programs as the engine's set-up writes them (the per-frame
// ones once, the matrices per cube), and its two passes by hand in the engine's order: every base pass, then
// every additive pass.
struct LitFrameUniforms {
    GLuint base, add;
    GLint mvp[2], world[2];
    std::vector<Matrix4x4f> mvps;

    LitFrameUniforms(const LitFrameRig& rig, Camera& camera, GLuint baseProgram, GLuint addProgram)
        : base(baseProgram), add(addProgram)
    {
        const Matrix4x4f view = camera.GetWorldToCameraMatrix();
        Matrix4x4f viewProjection;
        MultiplyMatrices4x4(camera.GetProjectionMatrix().m_Data, view.m_Data, viewProjection.m_Data);
        const Light& sun = *rig.lights[0];
        const Light& point = *rig.lights[1];
        const ColorRGBAf albedo(0.8f, 0.6f, 0.4f, 1);
        auto vector = [&](GLuint program, const char* name, float x, float y, float z, float w) {
            glUniform4f(Location(program, name), x, y, z, w);
        };
        glUseProgram(base);
        glUniformMatrix4fv(Location(base, "vexil_MatrixV"), 1, GL_FALSE, view.m_Data);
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
        glUniformMatrix4fv(Location(add, "vexil_MatrixV"), 1, GL_FALSE, view.m_Data);
        vector(add, "_Color", albedo.r, albedo.g, albedo.b, albedo.a);
        const Vector3f& at = point.GetWorldPosition();
        vector(add, "_WorldSpaceLightPos0", at.x, at.y, at.z, 1);
        const ColorRGBAf& pointColour = point.GetFinalColor();
        vector(add, "_LightColor0", pointColour.r, pointColour.g, pointColour.b, pointColour.a);
        Matrix4x4f lightMatrix;
        point.GetLightTextureMatrix(point.GetWorldToLightMatrix(), lightMatrix);
        glUniformMatrix4fv(Location(add, "_LightMatrix0"), 1, GL_FALSE, lightMatrix.m_Data);
        mvp[0] = Location(base, "glstate_matrix_mvp"), mvp[1] = Location(add, "glstate_matrix_mvp");
        world[0] = Location(base, "_Object2World"), world[1] = Location(add, "_Object2World");
        mvps.resize(rig.cubes.size());
        for (size_t i = 0; i < rig.cubes.size(); ++i)
            MultiplyMatrices4x4(viewProjection.m_Data, rig.cubes[i].m_Data, mvps[i].m_Data);
    }
    static GLint Location(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    // The bound target cleared, then the two passes of every cube.
    void Draw(const LitFrameRig& rig, GLsizei indexCount) const
    {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(base);
        glDisable(GL_BLEND);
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
    }
};

// The cube's positions, normals and indices in buffers of their own, bound in a vertex array while it lives.
struct LitCubeBuffers {
    GLuint buffers[3] = {};
    GLuint vao = 0;
    GLsizei indexCount = 0;
    explicit LitCubeBuffers(const LitCube& cube) : indexCount(GLsizei(cube.indices.size()))
    {
        glGenBuffers(3, buffers);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.positions.size() * sizeof(Vector3f)), cube.positions.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.normals.size() * sizeof(Vector3f)), cube.normals.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(1);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cube.indices.size() * sizeof(unsigned short)),
                     cube.indices.data(), GL_STATIC_DRAW);
    }
    ~LitCubeBuffers()
    {
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(3, buffers);
    }
};

// What a bare frame changed put back for the engine's device.
void FinishBareLitFrame()
{
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    GetGfxDeviceGLES()->InvalidateState();
}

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
    {
        const LitFrameUniforms uniforms(rig, camera, base, add);
        const LitCubeBuffers cube(rig.cube);
        glViewport(0, 0, kLitSize, kLitSize);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        for (auto _ : state) {
            glBindFramebuffer(GL_FRAMEBUFFER, rig.backBuffer.framebuffer);
            uniforms.Draw(rig, cube.indexCount);
            glFinish();
        }
        state.counters["draws"] = double(2 * rig.cubes.size());
        CountPicture(state, rig.backBuffer.framebuffer, kLitSize);
        CountLitBrightness(state, rig.backBuffer.framebuffer);
    }
    glDeleteProgram(base);
    glDeleteProgram(add);
    FinishBareLitFrame();
}
BENCHMARK(BM_BareGLLitFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The shadowed frame by hand, with what the engine draws: every cube's caster program into a depth map of the
// engine's size (its polygon offset, the map's border left clear), then every cube's shadowed base program
// comparing against it, then every cube's additive program, one draw each, with the uniforms the engine's
// frame left (its light's matrix and shadow values).
void BM_BareGLShadowedLitFrame(benchmark::State& state)
{
    LitFrameRig& rig = ShadowedLitRig(int(state.range(0)));
    const LitRigLightsOn lightsOn(rig);
    QualitySettings* quality = GetQualitySettingsPtr();
    const auto program = [&](const char* lightMode, const char* keywords) {
        return rig.ok ? LinkLitProgram(LitSubProgramText(rig.litShaderText, lightMode, keywords)) : 0;
    };
    const GLuint caster = program("ShadowCaster", "Keywords { \"SHADOWS_DEPTH\" }");
    const GLuint base = program("ForwardBase", "Keywords { \"VERTEXLIGHT_ON\" \"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\" }");
    const GLuint add = program("ForwardAdd", "Keywords { \"POINT\" }");
    if (quality == nullptr || caster == 0 || base == 0 || add == 0) {
        state.SkipWithError("no OpenGL ES 3 device, or a program failed");
        return;
    }
    const ShadowedFrameOn shadowsOn(quality->GetQualitySettings()[0]);
    Camera& camera = *rig.lit;
    camera.RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);  // the matrices as the engine has them
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const Matrix4x4f worldToShadow = values.GetMatrixParam(kShaderMatWorldToShadow);
    const auto builtin = [&](const char* name) {
        return values.GetVectorParam(FastPropertyName::FromString(name).BuiltinIndex());
    };
    const Vector4f shadowData = builtin("_LightShadowData"), fadeCenter = builtin("vexil_ShadowFadeCenterAndType");
    // The light's view-projection: the world-to-shadow matrix without its map from clip space to 0..1.
    Matrix4x4f clipFromMap;
    clipFromMap.SetIdentity();
    for (int i = 0; i < 3; ++i) {
        clipFromMap.Get(i, i) = 2.0f;
        clipFromMap.Get(i, 3) = -1.0f;
    }
    Matrix4x4f lightViewProjection;
    MultiplyMatrices4x4(clipFromMap.m_Data, worldToShadow.m_Data, lightViewProjection.m_Data);
    ShadowMapSizeRequest request;
    request.lightType = kLightTypeDirectional;
    request.pixelWidth = kShadowedWidth;
    request.pixelHeight = kShadowedHeight;
    request.resolutionShift = 3 - rig.lights[0]->GetEffectiveShadowResolution();
    request.videoMemoryMB = GetGraphicsCaps().videoMemoryMB;
    request.maxRenderTextureSize = GetGraphicsCaps().maxRenderTextureSize;
    int32_t mapWidth = 0, mapHeight = 0;
    CalculateShadowMapSize(request, mapWidth, mapHeight);

    GLuint map = 0, mapTarget = 0;
    glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, mapWidth, mapHeight);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &mapTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, mapTarget);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);

    const LitFrameUniforms uniforms(rig, camera, base, add);
    const auto location = &LitFrameUniforms::Location;
    glUseProgram(base);
    glUniformMatrix4fv(location(base, "_World2Shadow"), 1, GL_FALSE, worldToShadow.m_Data);
    glUniform4f(location(base, "_LightShadowData"), shadowData.x, shadowData.y, shadowData.z, shadowData.w);
    glUniform4f(location(base, "vexil_ShadowFadeCenterAndType"), fadeCenter.x, fadeCenter.y, fadeCenter.z,
                fadeCenter.w);
    glUniform1i(location(base, "_ShadowMapTexture"), 0);
    std::vector<Matrix4x4f> casterMvps(rig.cubes.size());
    for (size_t i = 0; i < rig.cubes.size(); ++i)
        MultiplyMatrices4x4(lightViewProjection.m_Data, rig.cubes[i].m_Data, casterMvps[i].m_Data);
    const GLint casterMvp = location(caster, "glstate_matrix_mvp"), casterWorld = location(caster, "_Object2World");

    const LitCubeBuffers cube(rig.cube);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glStencilMask(0xFF);
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, mapTarget);
        glViewport(0, 0, mapWidth, mapHeight);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glViewport(1, 1, mapWidth - 2, mapHeight - 2);
        glUseProgram(caster);
        glDisable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        for (size_t i = 0; i < rig.cubes.size(); ++i) {
            glUniformMatrix4fv(casterMvp, 1, GL_FALSE, casterMvps[i].m_Data);
            glUniformMatrix4fv(casterWorld, 1, GL_FALSE, rig.cubes[i].m_Data);
            glDrawElements(GL_TRIANGLES, cube.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, rig.backBuffer.framebuffer);
        glViewport(0, 0, kShadowedWidth, kShadowedHeight);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, map);
        uniforms.Draw(rig, cube.indexCount);
        glFinish();
    }
    state.counters["draws"] = double(3 * rig.cubes.size());
    CountShadowedPicture(state, rig.backBuffer.framebuffer);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteFramebuffers(1, &mapTarget);
    glDeleteTextures(1, &map);
    glDeleteProgram(caster);
    glDeleteProgram(base);
    glDeleteProgram(add);
    FinishBareLitFrame();
}
BENCHMARK(BM_BareGLShadowedLitFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_ForwardShadowedLitFrame/1000", "BM_BareGLShadowedLitFrame/1000", 1.5);
VEXIL_BENCHMARK_RATIO("BM_ForwardLitFrame/1000", "BM_BareGLLitFrame/1000", 1.5);
VEXIL_BENCHMARK_RATIO("BM_ForwardLitFrame/1000", "BM_ForwardUnlitFrame/1000", 3.0);

}  // namespace
