// The scene's environment on the OpenGL ES 3 device (llvmpipe, offscreen back buffer, glFinish): a six-sided sky
// at 1136 x 640 through DrawSkybox against the same six faces drawn by bare GL with the sky shader's own programs,
// and the two cube convolutions of a realtime reflection probe's update on a 128-pixel cube through CubeConvolve
// against the same draws (levels, faces, programs and values) by bare GL.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Lighting/LightingBenchmarkEngine.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Lighting/CubemapUtilities.h"
#include "Runtime/Lighting/SkyboxDrawing.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The names are the registered benchmarks with their Arg value appended, so a change of kSkyWidth
// or kConvolveSize has to be carried into these strings too. The engine's benchmark comes first,
// the bare GL one it is measured against second, then the limit.
VEXIL_BENCHMARK_RATIO("BM_DrawSkybox/1136", "BM_BareGLSkybox/1136", 1.2);
VEXIL_BENCHMARK_RATIO("BM_CubeConvolve/128", "BM_BareGLCubeConvolve/128", 1.3);

constexpr int kSkyWidth = 1136;
constexpr int kSkyHeight = 640;
constexpr int kSkyFaceTextureSize = 64;

// A flat colour a face, in pass order: front, back, left, right, up, down.
const ColorRGBAf kSkyBenchColours[6] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.2f, 1}, {0.2f, 0.2f, 0.8f, 1},
                                        {0.8f, 0.8f, 0.2f, 1}, {0.8f, 0.2f, 0.8f, 1}, {0.2f, 0.8f, 0.8f, 1}};
// In the same order as the colours and as the shader's sub-programs. Each name serves twice: as
// the material property the engine path sets and as the sampler uniform the bare GL path looks up.
const char* const kSkyBenchTextureNames[6] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};

// A file that cannot be opened gives an empty string, not an error. It then yields no
// sub-programs, and the rigs' checks on the number of sub-programs leave ok false.
std::string ReadEnvironmentBenchmarkFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every OpenGL ES 3 sub-program of the shader text, in order: the text after "!!GLES3" up to its closing quote.
std::vector<std::string> GLES3SubPrograms(const std::string& shader)
{
    std::vector<std::string> programs;
    // The search resumes at the closing quote of the program just taken, so a marker is never
    // found twice. A marker with no closing quote ends the scan and its text is dropped.
    for (size_t at = shader.find("!!GLES3"); at != std::string::npos; at = shader.find("!!GLES3", at)) {
        // Steps over the seven characters of the marker, so the program starts right after it.
        at += 7;
        const size_t end = shader.find('"', at);
        if (end == std::string::npos)
            break;
        programs.push_back(shader.substr(at, end - at));
        at = end;
    }
    return programs;
}

// The sub-program's two stages linked, the vertex attributes at 0 (position) and 1 (texture coordinate); 0 when
// either stage fails.
GLuint LinkEnvironmentBenchmarkProgram(const std::string& text)
{
    // GLSL ES wants its #version line before everything else, so the stage's define has to go
    // between that line and the rest. Without a line break, npos + 1 wraps to 0: version is empty
    // and body is the whole text.
    const size_t versionEnd = text.find('\n');
    const std::string version = text.substr(0, versionEnd + 1);
    const std::string body = text.substr(versionEnd + 1);
    const GLuint program = glCreateProgram();
    bool compiled = true;
    // Both stages are compiled from the same text; the define put in front of the body selects the
    // stage.
    for (const auto& [kind, define] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, "#define VERTEX 1\n"},
                                       std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER, "#define FRAGMENT 1\n"}}) {
        const std::string source = version + define + body;
        const char* sourceText = source.c_str();
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &sourceText, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        compiled = compiled && ok != 0;
        glAttachShader(program, shader);
        // The shader stays alive while it is attached: this marks it for deletion, and it goes
        // when the program is deleted.
        glDeleteShader(shader);
    }
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
    // Both bare GL benchmarks set up their vertex arrays for exactly these two slots.
    glBindAttribLocation(program, 0, "_glesVertex");
    glBindAttribLocation(program, 1, "_glesMultiTexCoord0");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // The compile results are gathered over both stages and tested here together with the link, so
    // every failure leaves through one place, with the program deleted.
    if (!compiled || linked == 0) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The object is created by T's own class ID, which is what makes the downcast valid. Reset is left
// to the caller.
template <class T>
T* MakeEnvironmentBenchObject()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// A shader that fails to compile is still returned; callers ask IsSupported before they rely on
// it.
Shader* MakeEnvironmentBenchShader(const std::string& source)
{
    auto* shader = MakeEnvironmentBenchObject<Shader>();
    shader->Reset();
    shader->SetScriptTextAndProcess(source);
    return shader;
}

// ---- The sky ----

struct SkyboxBenchRig {
    GLESBenchmarkBackBuffer backBuffer;
    Camera* camera = nullptr;
    Vexil::Material* material = nullptr;
    // Kept so that the bare GL benchmark can link the very sub-programs the engine's shader was
    // made from.
    std::string shaderText;
    bool ok = false;

    // An early return leaves ok false and the camera and material null, so each benchmark tests ok
    // before it touches them. ok is set last, once everything else is in place.
    SkyboxBenchRig()
    {
        const LightingBenchmarkEngine& engine = GetLightingBenchmarkEngine();
        if (!engine.ok)
            return;
        backBuffer = MakeGLESBenchmarkBackBuffer(kSkyWidth, kSkyHeight);
        shaderText = ReadEnvironmentBenchmarkFile(VEXIL_SCENE_SHADERS_DIR "/Skybox-6Sided.shader");
        Shader* shader = MakeEnvironmentBenchShader(shaderText);
        material = Vexil::Material::CreateWithShader(shader, 0);
        for (int face = 0; face < 6; ++face) {
            auto* texture = MakeEnvironmentBenchObject<Texture2D>();
            texture->Reset();
            texture->InitTexture(kSkyFaceTextureSize, kSkyFaceTextureSize, kTexFormatARGB32, 0);
            for (int y = 0; y < kSkyFaceTextureSize; ++y)
                for (int x = 0; x < kSkyFaceTextureSize; ++x)
                    texture->SetPixel(0, x, y, kSkyBenchColours[face]);
            texture->Apply(false, false);
            material->SetTexture(FastPropertyName::FromString(kSkyBenchTextureNames[face]), texture);
        }
        // A camera at the origin looking along +z, a little turned so that four faces show.
        auto* gameObject = MakeEnvironmentBenchObject<Vexil::GameObject>();
        auto* transform = MakeEnvironmentBenchObject<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        transform->SetRotation(EulerToQuaternion(Vector3f(0.3f, 0.6f, 0)));
        camera = MakeEnvironmentBenchObject<Camera>();
        gameObject->AddComponentInternal(camera);
        gameObject->Activate();
        // The benchmarks hand the camera to DrawSkybox and SkyboxMatricesForCamera themselves, so
        // it need not be enabled.
        camera->SetEnabled(false);
        camera->SetFieldOfView(60.0f);
        camera->SetAspect(float(kSkyWidth) / float(kSkyHeight));
        // One sub-program a face: the bare GL benchmark indexes its programs by face, so any other
        // number would break the pairing of program, texture and vertices.
        ok = shader->IsSupported() && GLES3SubPrograms(shaderText).size() == 6;
    }
};

SkyboxBenchRig& SkyRig()
{
    // Built at the first call and shared by both sky benchmarks. The back buffer is selected again
    // on every call, because the cube benchmarks switch to the lighting engine's own.
    static SkyboxBenchRig rig;
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
    return rig;
}

// Scissor and write masks also limit glClear, so they are reset before it. Depth is cleared to 1,
// the far plane, where the sky is drawn. The calls go past the device, so its knowledge of the GL
// state is invalidated at the end.
void ClearSkyBenchTarget(const SkyboxBenchRig& rig)
{
    glBindFramebuffer(GL_FRAMEBUFFER, rig.backBuffer.framebuffer);
    glViewport(0, 0, kSkyWidth, kSkyHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GetGfxDeviceGLES()->InvalidateState();
}

void BM_DrawSkybox(benchmark::State& state)
{
    SkyboxBenchRig& rig = SkyRig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES 3 device, or the sky shader failed");
        return;
    }
    ClearSkyBenchTarget(rig);
    GfxDevice& device = GetGfxDevice();
    // Set through the device and after the clear, whose InvalidateState would otherwise come
    // between these values and the draw.
    device.SetViewport(0, 0, kSkyWidth, kSkyHeight);
    device.SetViewMatrix(rig.camera->GetWorldToCameraMatrix());
    // One frame untimed: the programs' first draws make their variants in the driver.
    DrawSkybox(rig.material, *rig.camera);
    glFinish();
    for (auto _ : state) {
        DrawSkybox(rig.material, *rig.camera);
        // GL queues its commands; waiting inside the loop makes the timing cover the drawing and
        // not just the submission.
        glFinish();
    }
    // Both sky benchmarks pass the same size here, so their counters can be compared with each
    // other.
    CountPicture(state, rig.backBuffer.framebuffer, kSkyHeight);
    device.InvalidateState();
}
BENCHMARK(BM_DrawSkybox)->Arg(kSkyWidth)->Unit(benchmark::kMicrosecond);

void BM_BareGLSkybox(benchmark::State& state)
{
    SkyboxBenchRig& rig = SkyRig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES 3 device, or the sky shader failed");
        return;
    }
    ClearSkyBenchTarget(rig);
    std::vector<GLuint> programs;
    for (const std::string& text : GLES3SubPrograms(rig.shaderText))
        programs.push_back(LinkEnvironmentBenchmarkProgram(text));
    // LinkEnvironmentBenchmarkProgram returns 0 for a failure, so a single 0 in the list means
    // that a face could not be drawn.
    if (std::count(programs.begin(), programs.end(), 0u) != 0) {
        state.SkipWithError("a sky program failed");
        return;
    }
    // The engine's own face vertices, so both paths draw the same geometry.
    unsigned char vertices[kSkyboxFaceVertexBytes];
    CopySkyboxFaceVertices(vertices);
    GLuint buffer = 0, vao = 0;
    glGenBuffers(1, &buffer);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    // Vertices are 24 bytes apart: three position floats at byte 0 and two texture coordinates at
    // byte 16. Bytes 12 to 15 are not read by either attribute.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(16));
    glEnableVertexAttribArray(1);

    GLuint textures[6];
    glGenTextures(6, textures);
    std::vector<unsigned char> texels(size_t(kSkyFaceTextureSize * kSkyFaceTextureSize * 4));
    for (int face = 0; face < 6; ++face) {
        const ColorRGBAf& c = kSkyBenchColours[face];
        for (size_t i = 0; i < texels.size(); i += 4) {
            // Rounded to the nearest byte, not truncated: 0.8 becomes 204 and 0.2 becomes 51.
            texels[i] = (unsigned char)std::lround(c.r * 255.0f);
            texels[i + 1] = (unsigned char)std::lround(c.g * 255.0f);
            texels[i + 2] = (unsigned char)std::lround(c.b * 255.0f);
            texels[i + 3] = 255;
        }
        glBindTexture(GL_TEXTURE_2D, textures[face]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSkyFaceTextureSize, kSkyFaceTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        // The default minifying filter reads mipmaps. With level 0 alone the texture would then be
        // incomplete and sample as black, so a filter without mipmaps is needed.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // The sky's matrices as the engine makes them, once: the scale at the camera, the projection at the far plane.
    Matrix4x4f world, projection;
    SkyboxMatricesForCamera(*rig.camera, world, projection);
    Matrix4x4f viewWorld, mvp;
    // Builds projection * view * world in two steps, view * world first. This is done once outside
    // the timed loop, so the bare time holds no matrix work.
    MultiplyMatrices4x4(rig.camera->GetWorldToCameraMatrix().m_Data, world.m_Data, viewWorld.m_Data);
    MultiplyMatrices4x4(projection.m_Data, viewWorld.m_Data, mvp.m_Data);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the same depth the target was cleared to, so the test has to
    // accept equal depths; GL_LESS would reject it. Depth writes are off, which keeps the cleared
    // value for the following frames.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    auto drawFaces = [&] {
        for (int face = 0; face < 6; ++face) {
            const GLuint program = programs[size_t(face)];
            glUseProgram(program);
            // glUniform calls act on the program in use, so glUseProgram comes first. The
            // locations are looked up for every face and frame, and that cost is part of the bare
            // time.
            glUniformMatrix4fv(glGetUniformLocation(program, "glstate_matrix_mvp"), 1, GL_FALSE, mvp.m_Data);
            glUniform4f(glGetUniformLocation(program, "_Tint"), 1, 1, 1, 1);
            glUniform1i(glGetUniformLocation(program, kSkyBenchTextureNames[face]), 0);
            glBindTexture(GL_TEXTURE_2D, textures[face]);
            // Six vertices a face, two triangles: face 2 draws vertices 12 to 17.
            glDrawArrays(GL_TRIANGLES, face * 6, 6);
        }
        glFinish();
    };
    drawFaces();  // untimed, as the engine's first frame
    for (auto _ : state)
        drawFaces();
    CountPicture(state, rig.backBuffer.framebuffer, kSkyHeight);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(6, textures);
    for (GLuint program : programs)
        glDeleteProgram(program);
    // The program, bindings, depth and blend state were all changed without the device, so it must
    // not go on trusting what it remembers of them.
    GetGfxDeviceGLES()->InvalidateState();
}
BENCHMARK(BM_BareGLSkybox)->Arg(kSkyWidth)->Unit(benchmark::kMicrosecond);

// ---- The cube convolution ----

constexpr int kConvolveSize = 128;

// Each face's corner directions, as the cube passes draw them: (0, 0), (1, 0), (1, 1), (0, 1) of the face quad.
const float kConvolveFaceCorners[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}, {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}, {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}};

struct ConvolveBenchRig {
    RenderTexture* a = nullptr;
    RenderTexture* b = nullptr;
    // The shader sources from which the bare GL benchmark links its copy and blur programs.
    std::string copyText, blurText;
    bool ok = false;

    ConvolveBenchRig()
    {
        const LightingBenchmarkEngine& engine = GetLightingBenchmarkEngine();
        if (!engine.ok)
            return;
        ScriptMapper* mapper = ScriptMapper::Instance();
        if (mapper == nullptr)
            return;
        bool shadersOk = true;
        // All three shaders are registered, but the text is kept just for the copy and the blur,
        // the two programs the bare GL path draws with.
        for (const char* file :
             {"/Internal-CubeBlend.shader", "/Internal-CubeCopy.shader", "/Internal-CubeBlur.shader"}) {
            const std::string text = ReadEnvironmentBenchmarkFile(std::string(VEXIL_BUILTIN_DATA_DIR) + file);
            Shader* shader = MakeEnvironmentBenchShader(text);
            shadersOk = shadersOk && shader->IsSupported();
            // CubeConvolve is passed textures and numbers but no shader, so the shaders are put
            // into the mapper under their declared names before its first call.
            mapper->AddShader(shader, shader->GetDeclaredName());
            if (std::string(file) == "/Internal-CubeCopy.shader")
                copyText = text;
            if (std::string(file) == "/Internal-CubeBlur.shader")
                blurText = text;
        }
        a = MakeCube();
        b = MakeCube();
        // The bare GL benchmark takes sub-program 0 of each text, so there must be exactly one in
        // each.
        ok = shadersOk && a != nullptr && b != nullptr && GLES3SubPrograms(copyText).size() == 1 &&
             GLES3SubPrograms(blurText).size() == 1;
    }
    static RenderTexture* MakeCube()
    {
        auto* texture = MakeEnvironmentBenchObject<RenderTexture>();
        texture->Reset();
        texture->SetColorFormat(kRTFormatARGB32);
        texture->SetWidth(kConvolveSize);
        texture->SetHeight(kConvolveSize);
        texture->SetDimension(kTexDimCUBE);
        texture->SetDepthFormat(kDepthFormatNone);
        // The cube needs a mip chain, but its levels are written by the convolution passes
        // themselves, so automatic generation is off. All settings are made before Create; a
        // failed Create gives null, which the rig turns into ok == false.
        texture->SetMipMap(true);
        texture->SetGenerateMips(false);
        return texture->Create() ? texture : nullptr;
    }
};

ConvolveBenchRig& ConvolveRig()
{
    static ConvolveBenchRig rig;
    // Selected on every call, since a sky benchmark may have run in between and left its own back
    // buffer in use.
    UseGLESBenchmarkBackBuffer(GetLightingBenchmarkEngine().backBuffer);
    return rig;
}

void BM_CubeConvolve(benchmark::State& state)
{
    ConvolveBenchRig& rig = ConvolveRig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES 3 device, or a cube shader failed");
        return;
    }
    // The second call goes on from the level the first one made, so their order matters. The bare
    // GL update has the same two parts: level 1, then the rest of the chain.
    auto update = [&] {
        CubeConvolve(rig.a, rig.b, 1, 63, 1, 1, false);
        CubeConvolve(rig.a, rig.b, 1, 63, 2, UInt32(-1), true);
        glFinish();
    };
    update();  // untimed: the programs' first draws make their variants in the driver
    for (auto _ : state)
        update();
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_CubeConvolve)->Arg(kConvolveSize)->Unit(benchmark::kMicrosecond);

// One face quad into level of the target with the program, its source texture bound.
struct BareConvolveDraw {
    GLuint framebuffer;
    GLuint vao;
    // Indexed like programs: 0 is the copy, 1 the blur.
    GLint mvpLocation[2], mainTexLocation[2], levelLocation[2];
    GLint texelLocation, scaleLocation, radiusLocation;
    GLuint programs[2];  // copy, blur
    float mvp[16];

    // Expects the framebuffer, the vertex array and texture unit 0 to be bound already; it changes
    // just the attachment, the viewport, the program and the source. The source must be a
    // different texture from the target, as reading a texture while rendering to it is undefined
    // unless the levels are kept apart.
    void Draw(int which, GLuint target, int level, int face, GLuint source, float sourceLevel)
    {
        // The six face targets are consecutive values in the order +X, -X, +Y, -Y, +Z, -Z, which
        // is also the order of kConvolveFaceCorners.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face),
                               target, level);
        // Level 3 of the 128-pixel cube is 16 pixels wide, level 7 is one.
        const int size = std::max(kConvolveSize >> level, 1);
        glViewport(0, 0, size, size);
        glUseProgram(programs[which]);
        glUniformMatrix4fv(mvpLocation[which], 1, GL_FALSE, mvp);
        glUniform1i(mainTexLocation[which], 0);
        glUniform1f(levelLocation[which], sourceLevel);
        glBindTexture(GL_TEXTURE_CUBE_MAP, source);
        glDrawArrays(GL_TRIANGLE_FAN, face * 4, 4);
    }
    void Copy(GLuint target, int level, int face, GLuint source, float sourceLevel)
    {
        Draw(0, target, level, face, source, sourceLevel);
    }
    void Blur(GLuint target, int level, int face, GLuint source, float texel)
    {
        // The blur's own uniforms need its program in use, so it is selected here although Draw
        // selects it again.
        glUseProgram(programs[1]);
        glUniform1f(texelLocation, texel);
        glUniform1f(scaleLocation, 1.0f);
        glUniform1f(radiusLocation, 3.0f);
        // A blur reads the level just above the one it writes.
        Draw(1, target, level, face, source, float(level - 1));
    }
};

// Point or trilinear filtering over the mip chain, as the engine sets a texture with mipmaps: the passes read a
// level of their choice (a filter without mipmaps would read level 0 whatever the level asked).
void SetBareCubeFilter(GLuint texture, bool trilinear)
{
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    // Filters belong to the texture object, so a setting holds until the next call for that
    // texture.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER,
                    trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, trilinear ? GL_LINEAR : GL_NEAREST);
}

void BM_BareGLCubeConvolve(benchmark::State& state)
{
    ConvolveBenchRig& rig = ConvolveRig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES 3 device, or a cube shader failed");
        return;
    }
    BareConvolveDraw draw{};
    draw.programs[0] = LinkEnvironmentBenchmarkProgram(GLES3SubPrograms(rig.copyText)[0]);
    draw.programs[1] = LinkEnvironmentBenchmarkProgram(GLES3SubPrograms(rig.blurText)[0]);
    if (draw.programs[0] == 0 || draw.programs[1] == 0) {
        state.SkipWithError("a cube program failed");
        return;
    }
    for (int which = 0; which < 2; ++which) {
        // A uniform the linker dropped has location -1, which glUniform calls ignore without an
        // error.
        draw.mvpLocation[which] = glGetUniformLocation(draw.programs[which], "glstate_matrix_mvp");
        draw.mainTexLocation[which] = glGetUniformLocation(draw.programs[which], "_MainTex");
        draw.levelLocation[which] = glGetUniformLocation(draw.programs[which], "_Level");
    }
    draw.texelLocation = glGetUniformLocation(draw.programs[1], "_Texel");
    draw.scaleLocation = glGetUniformLocation(draw.programs[1], "_Scale");
    draw.radiusLocation = glGetUniformLocation(draw.programs[1], "_Radius");
    // The unit orthographic projection, near -1, far 100, column-major.
    const float n = -1.0f, f = 100.0f;
    // Maps x and y from 0..1 to -1..1 as 2 * x - 1, so the unit quad fills the viewport. At z = 0
    // the depth is -99 / 101, about -0.98, inside the clip range.
    const float mvp[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -2.0f / (f - n), 0, -1, -1, -(f + n) / (f - n), 1};
    std::copy(mvp, mvp + 16, draw.mvp);

    // Each face's quad: the corners (0, 0), (1, 0), (1, 1), (0, 1) with their directions.
    std::vector<float> vertices;
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int cornerDirection[4] = {0, 1, 2, 3};
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 4; ++i) {
            // Three floats of position and then three of direction, hence the 24-byte stride and
            // the offset of 12 below. The direction travels in the texture coordinate attribute,
            // with three components where the sky uses two.
            vertices.insert(vertices.end(), {corners[i][0], corners[i][1], 0.0f});
            const float* d = kConvolveFaceCorners[face][cornerDirection[i]];
            vertices.insert(vertices.end(), {d[0], d[1], d[2]});
        }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glGenVertexArrays(1, &draw.vao);
    glBindVertexArray(draw.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(1);

    int levels = 0;
    // Counts the levels down to one pixel: 128 >> 7 is 1 and 128 >> 8 is 0, so levels is 8 and
    // last is 7.
    while ((kConvolveSize >> levels) >= 1)
        ++levels;
    GLuint textures[2];
    glGenTextures(2, textures);
    for (GLuint texture : textures) {
        glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
        // Allocates the whole chain at once, so every level can be attached as a render target
        // before anything has been written to it.
        glTexStorage2D(GL_TEXTURE_CUBE_MAP, levels, GL_RGBA8, kConvolveSize, kConvolveSize);
    }
    const GLuint a = textures[0], b = textures[1];
    glGenFramebuffers(1, &draw.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, draw.framebuffer);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    const int last = levels - 1;
    // A's level 0 is read but never written, so every iteration starts from the same source and
    // repeats the same draws.
    auto update = [&] {
        // Level 1 blurred from A's level 0 into B, then copied back into A.
        SetBareCubeFilter(a, false);
        SetBareCubeFilter(b, false);
        // The texel step is one over the target level's width: 2 / 128 is 1 / 64 for level 1. The
        // loop over the lower levels follows the same rule with (1 << level) / 128.
        for (int face = 0; face < 6; ++face)
            draw.Blur(b, 1, face, a, 2.0f / float(kConvolveSize));
        for (int face = 0; face < 6; ++face)
            draw.Copy(a, 1, face, b, 1.0f);
        // The rest of the chain, each level from the one above, between the two.
        SetBareCubeFilter(a, false);
        SetBareCubeFilter(b, false);
        // The targets alternate so that no pass reads the texture it writes: level 2 goes into A
        // from B's level 1, level 3 into B from A's level 2, and so on. Afterwards A holds the
        // even levels and B the odd ones, which is why the next loop copies the even levels over
        // to B.
        for (int level = 2; level <= last; ++level)
            for (int face = 0; face < 6; ++face)
                draw.Blur(level % 2 == 1 ? b : a, level, face, level % 2 == 1 ? a : b,
                          float(1 << level) / float(kConvolveSize));
        // B takes the whole chain; A each level sampled from B at a level growing with it.
        for (int level = 0; level <= last; ++level)
            if (level < 2 || level % 2 == 0)
                for (int face = 0; face < 6; ++face)
                    draw.Copy(b, level, face, a, float(level));
        // B's chain is complete now: 3, 5 and 7 from the blur, 0, 1, 2, 4 and 6 from the copies.
        // The levels asked for below are fractional, so B has to blend between two levels.
        SetBareCubeFilter(b, true);
        for (int level = 1; level <= last; ++level) {
            // Used for the one-pixel level 7. The formula below would give the same there: u =
            // 256, k = 8, source = 7.
            float source = 7.0f;
            if ((kConvolveSize >> level) >= 2) {
                // k is the largest power of two not above u, and the rest of u is spread linearly
                // up to the next one. For level 1, u is about 13.8, so k = 3 and source = 2 + 5.8
                // / 8, about 2.73. For level 6, u is about 203.2, so k = 7 and source is about
                // 6.59.
                const float u = std::pow(float(level) / float(last), 1.5f) * float(kConvolveSize) * 2.0f;
                int k = 0;
                while (k < 8 && float(1 << (k + 1)) <= u)
                    ++k;
                source = float(k - 1) + (u - float(1 << k)) / float(1 << k);
            }
            for (int face = 0; face < 6; ++face)
                draw.Copy(a, level, face, b, source);
        }
        // Leaves A as a finished mip chain to be sampled smoothly; the next update sets it back to
        // point filtering before its first blur.
        SetBareCubeFilter(a, true);
        glFinish();
    };
    update();  // untimed, as the engine's first update
    for (auto _ : state)
        update();
    // The framebuffer and vertex array are unbound before they are deleted, and the device is told
    // last, once no GL call is left to change its state.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &draw.framebuffer);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &draw.vao);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(2, textures);
    glDeleteProgram(draw.programs[0]);
    glDeleteProgram(draw.programs[1]);
    GetGfxDeviceGLES()->InvalidateState();
}
BENCHMARK(BM_BareGLCubeConvolve)->Arg(kConvolveSize)->Unit(benchmark::kMicrosecond);

}  // namespace
