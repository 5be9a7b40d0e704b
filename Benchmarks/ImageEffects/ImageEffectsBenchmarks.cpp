// The camera effects' frames on the OpenGL ES benchmark device (llvmpipe), 1136 x 640: each candidate runs an
// effect's OnRenderImage on a fixed source into a render texture and waits for the GPU; its baseline draws the same
// passes at the same sizes with the same GLSL programs (the effect's shader file's OpenGL ES 3 sub-programs)
// through bare GL calls, framebuffers made once, one full-screen quad a pass, uniforms set directly, and waits the
// same way. Both must give the same picture (checked once; the benchmark fails otherwise).
//   BM_ImageEffect_Sepia/1136 against BM_BareGLChain_Sepia/1136: at most 1.2x.
//   BM_ImageEffect_Blur/1136 (downsample 1, two iterations) against BM_BareGLChain_Blur/1136: at most 1.25x.
//   BM_ImageEffect_Bloom/1136 (defaults, High) against BM_BareGLChain_Bloom/1136: at most 1.25x.
//   BM_ImageEffect_SunShafts/1136 (depth mask, Normal) against BM_BareGLChain_SunShafts/1136: at most 1.25x; the
//   depth is a fixed texture set as the global "_CameraDepthTexture" (no camera renders here).
//   BM_ImageEffect_FastBloom/1136 (Low, two iterations) against BM_BareGLChain_FastBloom/1136: at most 1.25x.
//   BM_ImageEffect_CameraMotionBlur/1136 (Reconstruction, max velocity 8, the camera turned by two degrees since the
//   frame it remembers) against BM_BareGLChain_CameraMotionBlur/1136: at most 1.3x.
//   BM_ImageEffect_DepthOfField/1136 (DepthOfField34, High blurriness, OnlyBackground, no bokeh) against
//   BM_BareGLChain_DepthOfField/1136: at most 1.3x.
//   BM_ImageEffect_DepthOfFieldScatter/1136 (the disc blur, High samples) against
//   BM_BareGLChain_DepthOfFieldScatter/1136: at most 1.25x.
// The depth effects read the same fixed depth texture, set as the global "_CameraDepthTexture", and a camera's
// depth values (near 0.3, far 1000) in the device's built-ins; the values an effect computes from its camera
// (curves, matrices) are read from the effect once it has run, and handed to the bare chain.
// Every candidate reports bytes_allocated, the script heap's bytes per warm frame, and fails unless it is 0.
#include "Benchmarks/Common/AllocationCounter.h"
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Benchmarks/Common/ScriptManagerSetup.h"

#include "Packages/ImageEffects/Bloom.h"
#include "Packages/ImageEffects/BlurEffects.h"
#include "Packages/ImageEffects/CameraMotionBlur.h"
#include "Packages/ImageEffects/ColorEffects.h"
#include "Packages/ImageEffects/DepthOfField34.h"
#include "Packages/ImageEffects/DepthOfFieldScatter.h"
#include "Packages/ImageEffects/FastBloom.h"
#include "Packages/ImageEffects/SunShafts.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace VE = VexilEngine;

// Both sizes divide by 2, 4 and 8 without a remainder, so the reduced targets are exact: 568 x
// 320, 284 x 160 and 142 x 80. The width is also the benchmarks' Arg, which puts "/1136" into the
// names the ratio lines use.
constexpr int kWidth = 1136, kHeight = 640;

// Binary mode keeps the bytes as they are on disk, which matters to PassProgram's search for line
// ends. A file that can't be opened gives an empty string, not an error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixed source: colour bands and a ramp that vary on every channel.
std::vector<unsigned char> SourcePixels()
{
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Four bytes a pixel, row after row: pixel (1, 2) starts at byte (2 * 1136 + 1) * 4 =
            // 9092.
            unsigned char* p = &pixels[(size_t(y) * kWidth + x) * 4];
            // Red climbs by 3 a pixel and wraps at 256, so it has sharp edges as well as ramps: x
            // = 100, y = 10 gives 310 % 256 = 54.
            p[0] = static_cast<unsigned char>((x * 3 + y) % 256);
            p[1] = static_cast<unsigned char>((y * 2 + 40) % 256);
            // Blue is a checkerboard of 16-pixel squares holding 20 or 220. The square at x = 16,
            // y = 0 has an odd sum and gets 220.
            p[2] = static_cast<unsigned char>(((x / 16 + y / 16) % 2) * 200 + 20);
            p[3] = 255;
        }
    return pixels;
}

::Shader* MakeNativeShader(const std::string& source)
{
    auto* shader = static_cast<::Shader*>(
        CreateObjectFromClassID(::Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    // The text is processed before the shader is returned, since EffectShader asks it for its name
    // straight afterwards.
    shader->Reset();
    shader->SetScriptTextAndProcess(source);
    return shader;
}

// The engine, the script runtime, the device and the effects' shaders, once for the process.
struct EffectsRig {
    // Stays false when the device can't start. The pointers below are then still null, so a
    // benchmark has to test this before it touches them or calls GL.
    bool ok = false;
    VE::GameObject* holder = nullptr;
    VE::RenderTexture* source = nullptr;
    VE::RenderTexture* destination = nullptr;
    ScriptMapper* mapper = nullptr;

    EffectsRig()
    {
        ObjectSystemStartedForBenchmarks() = true;
        StartScriptEngine([] { RegisterRuntimeClassLifecycles(); });
        StartBenchmarkScriptManager({"VexilEngine.dll", "Packages.dll"});
        // The managers may already exist by now, and they are created only if they don't.
        if (!BehaviourManagersExist())
            CreateBehaviourManagers();
        // An early return leaves ok false, and the benchmarks then report an error and skip their
        // loops.
        if (!StartGLESBenchmarkDevice())
            return;
        MakeGLESBenchmarkBackBuffer(kWidth, kHeight);
        GetGfxDevice().BeginFrame();
        // SetFixedDepthTexture later stores the depth texture in this global sheet, so it is
        // created with the rig.
        Tessary::CreateGlobalProperties();
        InitializeDefaultResourceRegistry();
        InstallRuntimeHooks();
        GetCameraManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        // The mapper is made and handed to the manager context before any shader is added to it.
        // EffectShader keeps adding to the same one.
        mapper = MakeBenchmarkManager<ScriptMapper>();
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, mapper);
        ::Shader* copy = MakeNativeShader(ReadText(VEXIL_BUILTIN_DATA_DIR "/Internal-BlitCopy.shader"));
        // The copy shader is registered ahead of the first Graphics::Blit below. The bare chains
        // compile their copy passes from this same file.
        mapper->AddShader(copy, "Hidden/BlitCopy");

        holder = Transil::New<VE::GameObject>(Transil::String::New("Main Camera"));
        // The effects are added to this same object, beside the camera. The camera is disabled
        // because the benchmarks call OnRenderImage themselves.
        holder->AddComponent<VE::Camera>()->set_enabled(false);
        const std::vector<unsigned char> pixels = SourcePixels();
        auto* texture = Transil::New<VE::Texture2D>(kWidth, kHeight, VE::Texture2D::kFormatARGB32, false);
        auto* texels = Transil::Array<VE::Color32>::New(kWidth * kHeight);
        // The texels come from the same SourcePixels that the bare chains upload, so both sides
        // start from one picture. Alpha is written as 255, the value SourcePixels gives it.
        for (int i = 0; i < kWidth * kHeight; ++i)
            (*texels)[i] =
                VE::Color32{pixels[size_t(i) * 4], pixels[size_t(i) * 4 + 1], pixels[size_t(i) * 4 + 2], 255};
        texture->SetPixels32(texels);
        texture->set_filterMode(0);
        texture->Apply();
        source = static_cast<VE::RenderTexture*>(Transil::NewObject(VE::RenderTexture::StaticClass()));
        // NewObject is given just the class, so the size is passed in this separate constructor
        // call.
        source->Ctor(kWidth, kHeight, 0, 0);
        destination = static_cast<VE::RenderTexture*>(Transil::NewObject(VE::RenderTexture::StaticClass()));
        destination->Ctor(kWidth, kHeight, 0, 0);
        // Copies the texture into the render texture that the effects take as their input.
        VE::Graphics::Blit(texture, source);
        // The handles are dropped without being freed, which keeps the three objects alive for the
        // whole process although only this native struct points to them.
        Transil::GCHandleNew(holder);
        Transil::GCHandleNew(source);
        Transil::GCHandleNew(destination);
        // Set last, so a rig that stopped halfway can't pass for a ready one.
        ok = true;
    }

    // Each call reads the file and builds another native shader, so callers use it inside static
    // initialisers, once for each file. The result is the script-side object for the native
    // shader.
    VE::Shader* EffectShader(const char* file)
    {
        ::Shader* shader = MakeNativeShader(ReadText(std::string(VEXIL_IMAGE_EFFECTS_SHADERS) + "/" + file));
        // Registered under the name the shader took from its own text, not under the file name.
        mapper->AddShader(shader, shader->GetName());
        return static_cast<VE::Shader*>(GetOrCreateScriptingObject(shader));
    }

    // The destination's pixels, rows from the bottom.
    std::vector<unsigned char> DestinationPixels()
    {
        // Making the texture active has the engine bind its framebuffer. GL is then asked which
        // framebuffer is bound for drawing, and that is the one read back.
        VE::RenderTexture::set_active(destination);
        GLint draw = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        std::vector<unsigned char> pixels = ReadFramebufferPixels(GLuint(draw), kWidth, kHeight);
        VE::RenderTexture::set_active(nullptr);
        // The pixels were read with GL calls made past the device, so what it remembers of the GL
        // state is dropped.
        GetGfxDevice().InvalidateState();
        return pixels;
    }
};

EffectsRig& Rig()
{
    // Built on the first call, not when the program loads, so the engine starts when a benchmark
    // first needs it. All benchmarks share this one instance, including changes such as the turned
    // camera.
    static EffectsRig rig;
    return rig;
}

// ---- The bare GL side ----

// The OpenGL ES 3 sub-program of a pass of a shader file: its text after "!!GLES3", up to the closing quote.
std::string PassProgram(const std::string& shaderText, int pass)
{
    // The count runs over the "!!GLES3" markers in the whole file, not over its Pass blocks. If
    // one pass held two such programs, the index of every later one would move up by one.
    size_t at = 0;
    for (int i = 0; i <= pass; ++i) {
        at = shaderText.find("\"!!GLES3", at);
        // A file with too few programs, or an empty one, gives an empty string.
        if (at == std::string::npos)
            return {};
        // Steps over the marker just found, or the next search would find it again. For the wanted
        // program the position stays on the marker.
        if (i < pass)
            at += 8;
    }
    // The opening quote and "!!GLES3" make eight characters, so the text starts right behind them.
    at += 8;
    // The program ends at a quote that stands alone on its line. The + 1 in the length below keeps
    // the last line's newline.
    const size_t end = shaderText.find("\n\"\n", at);
    return shaderText.substr(at, end - at + 1);
}

// One text holds both stages, and the define picks which of them is compiled. BareProgram
// therefore passes the same source twice, with "VERTEX" and with "FRAGMENT".
GLuint CompileStage(GLenum kind, const std::string& program, const char* stage)
{
    // "#version 300 es" first, then the stage's define.
    const size_t line = program.find('\n');
    // GLSL ES wants #version on the very first line, so the define goes in as the second:
    // "#version 300 es", "#define VERTEX", then the rest.
    const std::string text = program.substr(0, line + 1) + "#define " + stage + "\n" + program.substr(line + 1);
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    // A stage that doesn't compile ends the whole process, so no caller ever receives a failed
    // shader.
    if (!status)
        std::abort();
    return shader;
}

// A linked program with the uniform locations that DrawPass sets. A uniform the program doesn't
// use has location -1, which GL ignores when it is set. Nothing here deletes the program, so
// instances are kept as function statics.
struct BareProgram {
    GLuint program = 0;
    GLint mvp = -1, mainTex = -1, texelSize = -1, parameter = -1;

    explicit BareProgram(const std::string& source)
    {
        program = glCreateProgram();
        glAttachShader(program, CompileStage(GL_VERTEX_SHADER, source, "VERTEX"));
        glAttachShader(program, CompileStage(GL_FRAGMENT_SHADER, source, "FRAGMENT"));
        // Attribute locations take effect at the next link, so they are bound before it. DrawPass
        // relies on 0 for the position and 1 for the texture coordinate.
        glBindAttribLocation(program, 0, "_glesVertex");
        glBindAttribLocation(program, 1, "_glesMultiTexCoord0");
        glLinkProgram(program);
        mvp = glGetUniformLocation(program, "glstate_matrix_mvp");
        mainTex = glGetUniformLocation(program, "_MainTex");
        texelSize = glGetUniformLocation(program, "_MainTex_TexelSize");
        parameter = glGetUniformLocation(program, "_Parameter");
    }
};

// A texture with a framebuffer that draws into it, so one pass can write it and the next can read
// it. A copy of the struct would share the same GL names, and nothing here deletes them.
struct BareTarget {
    GLuint texture = 0, framebuffer = 0;
    int width = 0, height = 0;
    // Without pixels the texture's contents are undefined at first. A pass has to cover the
    // target, or ClearTarget has to run, before anything reads it.
    BareTarget(int w, int h, const void* pixels = nullptr) : width(w), height(h)
    {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Only level 0 is uploaded. GL's default minification filter expects mipmaps and would
        // leave the texture incomplete, so the filter must be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
};

// One full-screen quad into the target from the texture with the program, its texel size and parameter set.
// A rect (x1, y1, x2, y2 in 0..1) draws that part only, as a border strip.
void DrawPass(const BareProgram& program, const BareTarget& from, const BareTarget& to,
              const float* parameter = nullptr, const float* rect = nullptr)
{
    // Column by column, this maps 0..1 to clip space's -1..1: x becomes 2x - 1, so 0 gives -1, 0.5
    // gives 0 and 1 gives 1.
    static const float kOrtho[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    static const float kFull[4] = {0, 0, 1, 1};
    const float* r = rect != nullptr ? rect : kFull;
    // Four strip vertices of five floats: x, y, z, then u, v. The texture coordinates run over the
    // full 0..1 even when the rect covers just part of the target.
    const float kQuad[] = {r[0], r[1], 0, 0, 0, r[2], r[1], 0, 1, 0, r[0], r[3], 0, 0, 1, r[2], r[3], 0, 1, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, to.framebuffer);
    glViewport(0, 0, to.width, to.height);
    // The program has to be current before the uniform calls below, because they write to
    // whichever program is in use.
    glUseProgram(program.program);
    glUniformMatrix4fv(program.mvp, 1, GL_FALSE, kOrtho);
    // Unit 0 is for _MainTex. Callers bind any further textures on units from 1 up before this
    // call, and those stay bound because only unit 0 is changed here.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    glUniform1i(program.mainTex, 0);
    // Describes the texture being read, not the target: a full-size source gives (1/1136, 1/640,
    // 1136, 640).
    if (program.texelSize >= 0)
        glUniform4f(program.texelSize, 1.0f / float(from.width), 1.0f / float(from.height), float(from.width),
                    float(from.height));
    // Uniforms stay with their program, so a null parameter leaves the value of an earlier draw in
    // place.
    if (program.parameter >= 0 && parameter != nullptr)
        glUniform4fv(program.parameter, 1, parameter);
    // With no buffer bound, the attribute pointers are read as addresses in client memory. With
    // one bound, GL would take them as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), kQuad);
    // The texture coordinate starts three floats into each vertex. The array is a local, which is
    // enough because GL reads client arrays before glDrawArrays returns.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), kQuad + 3);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Puts GL into the plain state the bare quads need, whatever the engine left behind. It restores
// nothing when it goes out of scope, so the code that runs a bare chain calls InvalidateState on
// the device afterwards.
struct BareState {
    BareState()
    {
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
};

// Compares channel by channel and passes when the largest difference is at most the tolerance. On
// failure it has already marked the benchmark as skipped, so the caller just returns.
bool SamePicture(benchmark::State& state, const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                 int tolerance)
{
    int worst = 0;
    size_t at = 0;
    // Stops at the shorter picture, so a size mismatch can't read past an end. The mismatch itself
    // fails the test below.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int difference = std::abs(int(a[i]) - int(b[i]));
        if (difference > worst) {
            worst = difference;
            // Four bytes make a pixel: a difference at byte 9093 is pixel 2273, reported as (1, 2)
            // for a width of 1136. Among equal differences the first is kept.
            at = i / 4;
        }
    }
    if (a.size() != b.size() || worst > tolerance) {
        state.SkipWithError(("the candidate's and the baseline's pictures differ by " + std::to_string(worst) +
                             " at (" + std::to_string(at % kWidth) + ", " + std::to_string(at / kWidth) + ")")
                                .c_str());
        return false;
    }
    return true;
}

// The baseline's picture, kept for the candidate's check (the baselines run first).
std::vector<unsigned char>& BarePicture(const char* name)
{
    // Looking up a new name creates an empty entry, so an empty picture means that the baseline
    // hasn't been captured yet.
    static std::map<std::string, std::vector<unsigned char>> pictures;
    return pictures[name];
}

// Gets the baseline's picture, renders one untimed frame, compares the two and then times warm
// frames. The render function is a plain pointer because each effect class has its own
// OnRenderImage, reached through a cast. Tolerance is the largest channel difference allowed.
void RunEffect(benchmark::State& state, VE::TransilBehaviour* effect,
               void (*render)(VE::TransilBehaviour*, VE::RenderTexture*, VE::RenderTexture*), const char* name,
               void (*bareFrame)(), int tolerance = 1, VE::RenderTexture* source = nullptr)
{
    EffectsRig& rig = Rig();
    // When the baseline benchmark hasn't run, for example because a filter left it out, its frame
    // is drawn here. That frame stores the picture itself.
    if (BarePicture(name).empty()) {
        bareFrame();
        // The bare frame changed GL state directly, so the device must forget its cached state
        // before the effect renders through it.
        GetGfxDevice().InvalidateState();
    }
    // Null stands for the rig's shared source. The two depth of field benchmarks pass a source of
    // their own.
    if (source == nullptr)
        source = rig.source;
    // This frame is outside the timed loop: it does the effect's one-time setup and also gives the
    // picture to compare.
    render(effect, source, rig.destination);
    glFinish();
    // SamePicture has already recorded the error, so no timing is taken for a wrong picture.
    if (!SamePicture(state, rig.DestinationPixels(), BarePicture(name), tolerance))
        return;
    // The warm frame above made the effect's materials, interned its names and filled the pool: from here a
    // frame allocates nothing on the script heap, or the effect builds something per frame it should keep.
    const AllocationCounter allocations;
    for (auto _ : state) {
        render(effect, source, rig.destination);
        // Waiting inside the loop puts the GPU's work into the measured time, as the glFinish at
        // the end of each bare frame does for the baseline.
        glFinish();
    }
    // Reported before the test below, which reads the counter back from the state.
    allocations.Report(state);
    GetGfxDevice().InvalidateState();
    if (state.counters["bytes_allocated"] != 0.0)
        state.SkipWithError("the effect allocated on the script heap in a warm frame");
}

// ---- Sepia ----

// One frame of the bare sepia chain; its picture the first time.
void BareSepiaFrame()
{
    // The statics in the bare frames are built on the first call, and later calls just draw with
    // them. They need a current GL context, so the benchmarks call Rig() first.
    static const BareProgram program(PassProgram(ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/SepiaTone.shader"), 0));
    static const std::vector<unsigned char> pixels = SourcePixels();
    static const BareTarget source(kWidth, kHeight, pixels.data());
    static const BareTarget target(kWidth, kHeight);
    BareState bareState;
    DrawPass(program, source, target);
    glFinish();
    // The read-back happens once. Later frames find the picture stored and skip it.
    if (BarePicture("Sepia").empty())
        BarePicture("Sepia") = ReadFramebufferPixels(target.framebuffer, kWidth, kHeight);
}

void BM_BareGLChain_Sepia(benchmark::State& state)
{
    // Bare GL calls need the context that the rig's device provides, so the baseline starts the
    // rig as well.
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
        BareSepiaFrame();
    // Hands GL back to the engine after the raw calls, before another benchmark renders through
    // the device.
    GetGfxDevice().InvalidateState();
}
// Benchmarks run in the order they are registered, so each baseline stands before its candidate.
// The Arg only forms the name: nothing here reads state.range.
BENCHMARK(BM_BareGLChain_Sepia)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

void BM_ImageEffect_Sepia(benchmark::State& state)
{
    EffectsRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    // The library may call this function several times while it looks for an iteration count. The
    // static keeps it to one component and one loaded shader.
    static CameraFx::SepiaToneEffect* sepia = [&] {
        auto* effect = rig.holder->AddComponent<CameraFx::SepiaToneEffect>();
        effect->shader = rig.EffectShader("SepiaTone.shader");
        // A disabled component still renders here, because RunEffect calls OnRenderImage directly.
        effect->set_enabled(false);
        return effect;
    }();
    RunEffect(
        state, sepia,
        [](VE::TransilBehaviour* effect, VE::RenderTexture* from, VE::RenderTexture* to) {
            // The cast holds because RunEffect passes back the very pointer it was given above. A
            // lambda without captures converts to the plain function pointer that RunEffect takes.
            static_cast<CameraFx::SepiaToneEffect*>(effect)->OnRenderImage(from, to);
        },
        "Sepia", &BareSepiaFrame);
}
BENCHMARK(BM_ImageEffect_Sepia)->Arg(kWidth)->Unit(benchmark::kMicrosecond);
// Both names must match the registered ones, Arg included. The last number is the highest ratio of
// candidate to baseline time.
VEXIL_BENCHMARK_RATIO("BM_ImageEffect_Sepia/1136", "BM_BareGLChain_Sepia/1136", 1.2);

// ---- Blur: downsample 1, two iterations of the standard kernel, then the copy up ----

void BareBlurFrame()
{
    // The file is read once and its programs are cut out of it by index: 0 shrinks, 1 and 2 blur
    // along each axis.
    static const std::string text = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/MobileBlur.shader");
    static const BareProgram down(PassProgram(text, 0));
    static const BareProgram vertical(PassProgram(text, 1));
    static const BareProgram horizontal(PassProgram(text, 2));
    static const BareProgram copy(PassProgram(ReadText(VEXIL_BUILTIN_DATA_DIR "/Internal-BlitCopy.shader"), 0));
    static const std::vector<unsigned char> pixels = SourcePixels();
    static const BareTarget source(kWidth, kHeight, pixels.data());
    // Two half-size targets, 568 x 320, take turns in the blur, since a pass can't read the
    // texture it is drawing into.
    static const BareTarget a(kWidth / 2, kHeight / 2);
    static const BareTarget b(kWidth / 2, kHeight / 2);
    static const BareTarget target(kWidth, kHeight);
    BareState bareState;
    DrawPass(down, source, a);
    for (int i = 0; i < 2; ++i) {
        // The offsets grow with each round: 1.5 and -1.5 first, then 2.5 and -2.5. They have to
        // equal what the effect computes, or the picture check in RunEffect fails.
        const float parameter[4] = {3.0f * 0.5f + float(i), -3.0f * 0.5f - float(i), 0, 0};
        DrawPass(vertical, a, b, parameter);
        // Each round goes from a to b and back, so the result is in a however many rounds run.
        DrawPass(horizontal, b, a, parameter);
    }
    // The half-size result is stretched to full size, with the texture's linear filter filling in
    // between texels.
    DrawPass(copy, a, target);
    glFinish();
    if (BarePicture("Blur").empty())
        BarePicture("Blur") = ReadFramebufferPixels(target.framebuffer, kWidth, kHeight);
}

void BM_BareGLChain_Blur(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
        BareBlurFrame();
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_BareGLChain_Blur)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

void BM_ImageEffect_Blur(benchmark::State& state)
{
    EffectsRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    static CameraFx::Blur* blur = [&] {
        auto* effect = rig.holder->AddComponent<CameraFx::Blur>();
        effect->blurShader = rig.EffectShader("MobileBlur.shader");
        effect->downsample = 1;
        effect->blurIterations = 2;
        // The component is switched off and on after its fields are set, so whatever it does on
        // being enabled sees the shader and the counts.
        effect->set_enabled(false);
        effect->set_enabled(true);
        return effect;
    }();
    RunEffect(
        state, blur,
        [](VE::TransilBehaviour* effect, VE::RenderTexture* from, VE::RenderTexture* to) {
            static_cast<CameraFx::Blur*>(effect)->OnRenderImage(from, to);
        },
        "Blur", &BareBlurFrame);
}
BENCHMARK(BM_ImageEffect_Blur)->Arg(kWidth)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ImageEffect_Blur/1136", "BM_BareGLChain_Blur/1136", 1.25);

// ---- Bloom: the defaults at high quality, no flares ----

// A pass's own values: vec4 and float uniforms by name, a second texture as _ColorBuffer, additive blending.
struct PassValues {
    // The names are bare pointers, which suits the string literals used here. Lists left out of
    // the braces are empty, and a null colorBuffer means no second texture.
    std::vector<std::pair<const char*, std::array<float, 4>>> vectors;
    std::vector<std::pair<const char*, float>> floats;
    const BareTarget* colorBuffer = nullptr;
    bool additive = false;
};

// The values are set before DrawPass and survive its own glUseProgram, because uniforms belong to
// the program. A name that the program doesn't use gets location -1, and GL ignores the call.
void DrawBloomPass(const BareProgram& program, const BareTarget& from, const BareTarget& to, const PassValues& values)
{
    glUseProgram(program.program);
    for (const auto& [name, value] : values.vectors)
        glUniform4fv(glGetUniformLocation(program.program, name), 1, value.data());
    for (const auto& [name, value] : values.floats)
        glUniform1f(glGetUniformLocation(program.program, name), value);
    if (values.colorBuffer != nullptr) {
        // The second texture goes on unit 1. DrawPass then switches back to unit 0 for the main
        // one.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, values.colorBuffer->texture);
        glUniform1i(glGetUniformLocation(program.program, "_ColorBuffer"), 1);
    }
    if (values.additive) {
        glEnable(GL_BLEND);
        // One times the new colour plus one times the old, so the target must already hold the
        // picture that is added to.
        glBlendFunc(GL_ONE, GL_ONE);
    }
    DrawPass(program, from, to);
    // Switched off whether or not this pass used it, so the next pass overwrites its target
    // instead of adding to it.
    glDisable(GL_BLEND);
}

// glClear obeys the scissor test and the colour mask, not the viewport. BareState, built at the
// start of the frame, has put both in the state where the whole target is cleared.
void ClearTarget(const BareTarget& target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void BareBloomFrame()
{
    static const std::string blend = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/BlendForBloom.shader");
    static const std::string flares = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/BlurAndFlares.shader");
    static const std::string bright = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/BrightPassFilter2.shader");
    static const BareProgram addComposite(PassProgram(blend, 1));
    static const BareProgram downsample(PassProgram(blend, 2));
    static const BareProgram quarterDown(PassProgram(blend, 6));
    static const BareProgram accumulate(PassProgram(blend, 10));
    static const BareProgram separable(PassProgram(flares, 4));
    static const BareProgram colourThreshold(PassProgram(bright, 1));
    static const BareProgram copy(PassProgram(ReadText(VEXIL_BUILTIN_DATA_DIR "/Internal-BlitCopy.shader"), 0));
    static const std::vector<unsigned char> pixels = SourcePixels();
    static const BareTarget source(kWidth, kHeight, pixels.data());
    static const BareTarget half(kWidth / 2, kHeight / 2);
    static const BareTarget down4(kWidth / 4, kHeight / 4);
    static const BareTarget quarter(kWidth / 4, kHeight / 4);
    static const BareTarget second(kWidth / 4, kHeight / 4);
    static const BareTarget blurA(kWidth / 4, kHeight / 4);
    static const BareTarget target(kWidth, kHeight);
    BareState bareState;
    // 1136 / 640 = 1.775. Horizontal offsets are divided by it so that they cover as many pixels
    // as the vertical ones.
    const float widthOverHeight = float(kWidth) / float(kHeight);
    const float oneOverBaseSize = 1.0f / 512.0f;
    DrawPass(downsample, source, half);
    // Two halvings bring the source from 1136 x 640 to 568 x 320 and then 284 x 160. The pass
    // after them keeps that size.
    DrawPass(downsample, half, down4);
    DrawPass(quarterDown, down4, quarter);
    DrawBloomPass(colourThreshold, quarter, second, {{{"_Threshhold", {0.5f, 0.5f, 0.5f, 0.5f}}}});
    for (int iter = 0; iter < 2; ++iter) {
        // The spread is 2.5 in the first round and 1.25 * 2.5 = 3.125 in the second.
        const float spread = (1.0f + float(iter) * 0.25f) * 2.5f;
        // In the first round the vertical step is 2.5 / 512 = 0.00488 of the height, or 0.78
        // texels of 160. The horizontal step below is 0.00275 of the width, also 0.78 texels of
        // 284.
        DrawBloomPass(separable, second, blurA, {{{"_Offsets", {0.0f, spread * oneOverBaseSize, 0.0f, 0.0f}}}});
        DrawBloomPass(separable, blurA, second,
                      {{{"_Offsets", {spread / widthOverHeight * oneOverBaseSize, 0.0f, 0.0f, 0.0f}}}});
        // The first round replaces the contents of quarter and the second adds to them, so quarter
        // ends up with the sum of both blurs. Its earlier contents were already consumed by the
        // threshold pass.
        if (iter == 0) {
            ClearTarget(quarter);
            DrawPass(copy, second, quarter);
        } else {
            // Blends additively over the first round's copy. Without the blend the wider blur
            // would replace the narrower one.
            DrawBloomPass(accumulate, second, quarter, {{}, {}, nullptr, true});
        }
    }
    ClearTarget(second);
    // The sum is filtered back into second, which is free again after the last round, and then
    // enlarged to half size for the composite.
    DrawPass(quarterDown, quarter, second);
    DrawPass(copy, second, half);
    // The blurred light is the main texture and the untouched source is the _ColorBuffer that it
    // is combined with.
    DrawBloomPass(addComposite, half, target, {{}, {{"_Intensity", 0.5f}}, &source});
    glActiveTexture(GL_TEXTURE0);
    glFinish();
    if (BarePicture("Bloom").empty())
        BarePicture("Bloom") = ReadFramebufferPixels(target.framebuffer, kWidth, kHeight);
}

void BM_BareGLChain_Bloom(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
        BareBloomFrame();
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_BareGLChain_Bloom)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

void BM_ImageEffect_Bloom(benchmark::State& state)
{
    EffectsRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    // Fields that aren't set here keep the effect's defaults, and the constants in BareBloomFrame
    // must agree with those. The flare shader is supplied too, although the bare chain has no
    // flare pass.
    static CameraFx::Bloom* bloom = [&] {
        auto* effect = rig.holder->AddComponent<CameraFx::Bloom>();
        effect->screenBlendShader = rig.EffectShader("BlendForBloom.shader");
        effect->lensFlareShader = rig.EffectShader("LensFlareCreate.shader");
        effect->blurAndFlaresShader = rig.EffectShader("BlurAndFlares.shader");
        effect->brightPassFilterShader = rig.EffectShader("BrightPassFilter2.shader");
        return effect;
    }();
    RunEffect(
        state, bloom,
        [](VE::TransilBehaviour* effect, VE::RenderTexture* from, VE::RenderTexture* to) {
            static_cast<CameraFx::Bloom*>(effect)->OnRenderImage(from, to);
        },
        "Bloom", &BareBloomFrame);
}
BENCHMARK(BM_ImageEffect_Bloom)->Arg(kWidth)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ImageEffect_Bloom/1136", "BM_BareGLChain_Bloom/1136", 1.25);

// ---- Sun shafts: the depth mask at half size, two radial iterations, the screen composite ----

// The fixed depth: near at the bottom half, the far plane (1) at the top, a ramp between.
std::vector<unsigned char> DepthPixels()
{
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &pixels[(size_t(y) * kWidth + x) * 4];
            // Rows 0 to 319 hold 40, rows 320 to 480 a ramp from 120 to 219 that repeats every 100
            // pixels, and rows 481 to 639 hold 255. At x = 250 the ramp is 120 + 50 = 170.
            const int d = y < kHeight / 2 ? 40 : (y > kHeight * 3 / 4 ? 255 : 120 + x % 100);
            p[0] = p[1] = p[2] = static_cast<unsigned char>(d);
            p[3] = 255;
        }
    return pixels;
}

// The fixed depth as the global "_CameraDepthTexture", made once.
void SetFixedDepthTexture()
{
    // The initialiser runs on the first call only, so every effect that needs the depth can call
    // this function without making a second texture.
    static const bool made = [] {
        const std::vector<unsigned char> pixels = DepthPixels();
        auto* depth = Transil::New<VE::Texture2D>(kWidth, kHeight, VE::Texture2D::kFormatARGB32, false);
        auto* texels = Transil::Array<VE::Color32>::New(kWidth * kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i)
            (*texels)[i] =
                VE::Color32{pixels[size_t(i) * 4], pixels[size_t(i) * 4 + 1], pixels[size_t(i) * 4 + 2], 255};
        depth->SetPixels32(texels);
        depth->Apply();
        // The script object is kept alive for good, because the global sheet is given the native
        // texture and not this object.
        Transil::GCHandleNew(depth);
        // The sheet takes a native texture, so the script object's instance id is used to find its
        // native counterpart. The global properties must exist by now, which the rig sees to.
        Tessary::GetGlobalProperties()->sheet.SetTexture(
            FastPropertyName::FromString("_CameraDepthTexture"),
            static_cast<::Texture*>(GetInstanceIDMap()->FindObject(depth->GetInstanceID())));
        return true;
    }();
    (void)made;
}

void BareSunShaftsFrame()
{
    static const std::string text = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/SunShaftsComposite.shader");
    static const BareProgram screen(PassProgram(text, 0));
    static const BareProgram radial(PassProgram(text, 1));
    static const BareProgram depthMask(PassProgram(text, 2));
    static const std::vector<unsigned char> pixels = SourcePixels();
    // The same bytes as the global depth texture, uploaded a second time so that the bare passes
    // can bind a GL texture of their own.
    static const std::vector<unsigned char> depthPixels = DepthPixels();
    static const BareTarget source(kWidth, kHeight, pixels.data());
    static const BareTarget depth(kWidth, kHeight, depthPixels.data());
    static const BareTarget a(kWidth / 2, kHeight / 2);
    static const BareTarget b(kWidth / 2, kHeight / 2);
    static const BareTarget target(kWidth, kHeight);
    BareState bareState;
    // The device's _ZBufferParams (no camera set them here: whatever it holds, the same for both).
    const Vector4f& z = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams + 2);
    // SetDepthBuiltins writes this same slot for the later effects. If it ran between this
    // baseline and its candidate, the stored picture and the effect's would come from different
    // depth values.
    const std::array<float, 4> zbuffer{z.x, z.y, z.z, z.w};
    const std::array<float, 4> sun{0.5f, 0.5f, 0.0f, 0.75f};
    // The depth goes on unit 1 by hand. DrawBloomPass leaves that unit alone when it is given no
    // colorBuffer, so the binding is still there for the draw.
    glUseProgram(depthMask.program);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth.texture);
    glUniform1i(glGetUniformLocation(depthMask.program, "_CameraDepthTexture"), 1);
    DrawBloomPass(depthMask, source, b,
                  {{{"_SunPosition", sun}, {"_ZBufferParams", zbuffer}}, {{"_NoSkyBoxMask", 0.25f}}});
    // The one-pixel black frame: the four strips as the engine's border draws them, with the clear program.
    static const BareProgram clear(PassProgram(ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/SimpleClear.shader"), 0));
    // One texel of the half-size target: 1/568 across and 1/320 up. The strips below are the left,
    // right, bottom and top edges.
    const float px = 1.0f / float(b.width), py = 1.0f / float(b.height);
    for (const std::array<float, 4>& strip : {std::array<float, 4>{0, 0, px, 1}, std::array<float, 4>{1 - px, 0, 1, 1},
                                              std::array<float, 4>{0, 0, 1, py}, std::array<float, 4>{0, 1 - py, 1, 1}})
        DrawPass(clear, b, b, nullptr, strip.data());
    // The four radial passes use radii of 1, 6, 12 and 18 times 2.5 / 768: about 0.0033, 0.0195,
    // 0.0391 and 0.0586. Each radius is worked out after the pass before it.
    float ofs = 2.5f / 768.0f;
    for (int i = 0; i < 2; ++i) {
        DrawBloomPass(radial, b, a, {{{"_BlurRadius4", {ofs, ofs, 0, 0}}, {"_SunPosition", sun}}});
        ofs = 2.5f * ((float(i) * 2.0f + 1.0f) * 6.0f) / 768.0f;
        // Every round ends back in b, which is why the composite below reads b as its
        // _ColorBuffer.
        DrawBloomPass(radial, a, b, {{{"_BlurRadius4", {ofs, ofs, 0, 0}}, {"_SunPosition", sun}}});
        ofs = 2.5f * ((float(i) * 2.0f + 2.0f) * 6.0f) / 768.0f;
    }
    DrawBloomPass(screen, source, target, {{{"_SunColor", {1.15f, 1.15f, 1.15f, 1.15f}}}, {}, &b});
    glActiveTexture(GL_TEXTURE0);
    glFinish();
    if (BarePicture("SunShafts").empty())
        BarePicture("SunShafts") = ReadFramebufferPixels(target.framebuffer, kWidth, kHeight);
}

void BM_BareGLChain_SunShafts(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
        BareSunShaftsFrame();
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_BareGLChain_SunShafts)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

void BM_ImageEffect_SunShafts(benchmark::State& state)
{
    EffectsRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    static CameraFx::SunShafts* shafts = [&] {
        // The global depth texture is in place before the effect can render its first frame.
        SetFixedDepthTexture();
        auto* effect = rig.holder->AddComponent<CameraFx::SunShafts>();
        effect->sunShaftsShader = rig.EffectShader("SunShaftsComposite.shader");
        effect->simpleClearShader = rig.EffectShader("SimpleClear.shader");
        return effect;
    }();
    RunEffect(
        state, shafts,
        [](VE::TransilBehaviour* effect, VE::RenderTexture* from, VE::RenderTexture* to) {
            static_cast<CameraFx::SunShafts*>(effect)->OnRenderImage(from, to);
        },
        // The border strips the engine draws as immediate quads land on the edge rows a level apart from the bare
        // quads' after the half-size blur: within 2.
        "SunShafts", &BareSunShaftsFrame, 2);
}
BENCHMARK(BM_ImageEffect_SunShafts)->Arg(kWidth)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ImageEffect_SunShafts/1136", "BM_BareGLChain_SunShafts/1136", 1.25);

// ---- Fast bloom: Low (a quarter), two iterations of the standard blur ----

void BareFastBloomFrame()
{
    static const std::string text = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/FastBloom.shader");
    static const BareProgram compose(PassProgram(text, 0));
    static const BareProgram down(PassProgram(text, 1));
    static const BareProgram vertical(PassProgram(text, 2));
    static const BareProgram horizontal(PassProgram(text, 3));
    static const std::vector<unsigned char> pixels = SourcePixels();
    static const BareTarget source(kWidth, kHeight, pixels.data());
    // A quarter of each side, 284 x 160, to match the Low resolution set on the effect.
    static const BareTarget a(kWidth / 4, kHeight / 4);
    static const BareTarget b(kWidth / 4, kHeight / 4);
    static const BareTarget target(kWidth, kHeight);
    BareState bareState;
    const float threshold = 0.25f, intensity = 0.75f;
    // The same four-part parameter goes to every pass. Only its first value changes: 0.5 for the
    // shrink, then 0.5 and 1.5 in the two blur rounds.
    const float first[4] = {0.5f, 0.0f, threshold, intensity};
    DrawPass(down, source, a, first);
    for (int i = 0; i < 2; ++i) {
        const float parameter[4] = {float(i) + 0.5f, 0.0f, threshold, intensity};
        DrawPass(vertical, a, b, parameter);
        DrawPass(horizontal, b, a, parameter);
    }
    glUseProgram(compose.program);
    // DrawPass binds just _MainTex, so the blurred texture is put on unit 1 here and stays there
    // during the draw.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, a.texture);
    glUniform1i(glGetUniformLocation(compose.program, "_Bloom"), 1);
    // The composite gets 1.5, the same first value as the last blur round.
    const float last[4] = {1.5f, 0.0f, threshold, intensity};
    DrawPass(compose, source, target, last);
    glFinish();
    if (BarePicture("FastBloom").empty())
        BarePicture("FastBloom") = ReadFramebufferPixels(target.framebuffer, kWidth, kHeight);
}

void BM_BareGLChain_FastBloom(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
        BareFastBloomFrame();
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_BareGLChain_FastBloom)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

void BM_ImageEffect_FastBloom(benchmark::State& state)
{
    EffectsRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    static CameraFx::FastBloom* bloom = [&] {
        auto* effect = rig.holder->AddComponent<CameraFx::FastBloom>();
        effect->fastBloomShader = rig.EffectShader("FastBloom.shader");
        // Low and two iterations are the settings that the bare chain's target sizes and loop
        // count are written for.
        effect->resolution = CameraFx::FastBloomResolution::Low;
        effect->blurIterations = 2;
        effect->set_enabled(false);
        return effect;
    }();
    RunEffect(
        state, bloom,
        [](VE::TransilBehaviour* effect, VE::RenderTexture* from, VE::RenderTexture* to) {
            static_cast<CameraFx::FastBloom*>(effect)->OnRenderImage(from, to);
        },
        "FastBloom", &BareFastBloomFrame);
}
BENCHMARK(BM_ImageEffect_FastBloom)->Arg(kWidth)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ImageEffect_FastBloom/1136", "BM_BareGLChain_FastBloom/1136", 1.25);

// ---- The depth effects' shared pieces ----

// A copy of the rig's source of the depths of field's own: they write their circle of confusion into its alpha,
// which the others' source must not get.
VE::RenderTexture* DepthEffectSource()
{
    // Made once and shared by both depth of field effects. It is filled from the rig's source, so
    // its colours are the ones every other effect reads.
    static VE::RenderTexture* source = [] {
        auto* texture = static_cast<VE::RenderTexture*>(Transil::NewObject(VE::RenderTexture::StaticClass()));
        texture->Ctor(kWidth, kHeight, 0, 0);
        VE::Graphics::Blit(Rig().source, texture);
        Transil::GCHandleNew(texture);
        return texture;
    }();
    return source;
}

// A camera's depth values (near 0.3, far 1000) in the device's built-ins, as a rendering camera leaves them, and
// the fixed depth texture: both chains read the same.
void SetDepthBuiltins()
{
    const float nearClip = 0.3f, farClip = 1000.0f;
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    // In order: 1, the near distance, the far distance and one over the far distance.
    values.SetVectorParam(kShaderVecProjectionParams, Vector4f(1.0f, nearClip, farClip, 1.0f / farClip));
    // x is 1 - 3333.33 = -3332.33 and y is 3333.33. For a depth d, x * d + y falls from 3333.33 at
    // 0 to 1 at 1, so its reciprocal runs from near / far up to 1.
    const float x = 1.0f - farClip / nearClip, y = farClip / nearClip;
    // Two slots past the projection values is where _ZBufferParams lives. The bare chains read it
    // back through BuiltinVector with the same index.
    values.SetVectorParam(kShaderVecProjectionParams + 2, Vector4f(x, y, x / farClip, y / farClip));
    SetFixedDepthTexture();
}

// Copies the device's current value into an array, the form in which the pass lists take their
// vectors.
std::array<float, 4> BuiltinVector(int index)
{
    const Vector4f& v = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
    return {v.x, v.y, v.z, v.w};
}

std::array<float, 4> AsArray(const VE::Vector4& v) { return {v.x, v.y, v.z, v.w}; }

// A target of two half floats a texel, point-sampled: the motion blur's velocity and tile textures.
struct BareHalfTarget : BareTarget {
    // The base has already made an RGBA8 texture and attached it. Giving the same texture new
    // storage keeps that attachment, so no second framebuffer is needed. Half floats hold negative
    // values and values above 1, which RGBA8 can't.
    BareHalfTarget(int w, int h) : BareTarget(w, h)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG16F, w, h, 0, GL_RG, GL_HALF_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
};

// A pass with its uniforms by name: vectors, floats, matrices (column-major) and textures on units from 1 up.
struct BarePassValues {
    // The lists are filled by position, so an empty {} stands for a kind that a pass doesn't use.
    // Names, matrices and targets are held as pointers and must outlive the draw.
    std::vector<std::pair<const char*, std::array<float, 4>>> vectors;
    std::vector<std::pair<const char*, float>> floats;
    std::vector<std::pair<const char*, const float*>> matrices;
    std::vector<std::pair<const char*, const BareTarget*>> textures;
};

void DrawValuesPass(const BareProgram& program, const BareTarget& from, const BareTarget& to,
                    const BarePassValues& values)
{
    glUseProgram(program.program);
    for (const auto& [name, value] : values.vectors)
        glUniform4fv(glGetUniformLocation(program.program, name), 1, value.data());
    for (const auto& [name, value] : values.floats)
        glUniform1f(glGetUniformLocation(program.program, name), value);
    // GL_FALSE means that the sixteen floats are passed as they lie in memory, without
    // transposing.
    for (const auto& [name, value] : values.matrices)
        glUniformMatrix4fv(glGetUniformLocation(program.program, name), 1, GL_FALSE, value);
    // Unit 0 is left for _MainTex. With two textures listed, the first goes on unit 1 and the
    // second on unit 2.
    int unit = 1;
    for (const auto& [name, texture] : values.textures) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture->texture);
        glUniform1i(glGetUniformLocation(program.program, name), unit);
        ++unit;
    }
    // Comes after the textures are bound, because DrawPass ends the setup by taking unit 0 and
    // then draws.
    DrawPass(program, from, to);
    glActiveTexture(GL_TEXTURE0);
}

// ---- Camera motion blur: Reconstruction, max velocity 8, velocity, tile and neighbour maxima, the gather ----

// The effect on the rig's camera, run once over a still camera (the frame it remembers) and then turned by two
// degrees about y: from then on every frame blurs by the same turn.
CameraFx::CameraMotionBlur* MotionBlurEffect()
{
    static CameraFx::CameraMotionBlur* blur = [] {
        EffectsRig& rig = Rig();
        // The depth values have to be in the device before the effect's first frame, since both
        // frames below already read them.
        SetDepthBuiltins();
        auto* effect = rig.holder->AddComponent<CameraFx::CameraMotionBlur>();
        effect->shader = rig.EffectShader("CameraMotionBlur.shader");
        effect->filterType = CameraFx::MotionBlurFilter::Reconstruction;
        effect->maxVelocity = 8.0f;
        // This frame gives the effect a view to remember. Without it there would be no earlier
        // camera to measure the turn from.
        effect->OnRenderImage(rig.source, rig.destination);
        // The turn stays on the rig's shared object, so the effects that run later see the turned
        // camera too.
        rig.holder->get_transform()->set_eulerAngles(VE::Vector3{0.0f, 2.0f, 0.0f});
        // The second frame is the first one to see the turn. After it the effect holds the two
        // differing matrices that the bare chain reads.
        effect->OnRenderImage(rig.source, rig.destination);
        GetGfxDevice().InvalidateState();
        return effect;
    }();
    return blur;
}

void BareCameraMotionBlurFrame()
{
    static const std::string text = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/CameraMotionBlur.shader");
    static const BareProgram velocity(PassProgram(text, 0));
    static const BareProgram tileMax(PassProgram(text, 2));
    static const BareProgram neighbourMax(PassProgram(text, 3));
    static const BareProgram reconstruction(PassProgram(text, 4));
    static const std::vector<unsigned char> pixels = SourcePixels();
    static const std::vector<unsigned char> depthPixels = DepthPixels();
    static const BareTarget source(kWidth, kHeight, pixels.data());
    static const BareTarget depth(kWidth, kHeight, depthPixels.data());
    static const BareHalfTarget vel(kWidth, kHeight);
    // One texel for each 8 x 8 block of the velocity texture, 142 x 80 in all. The 8 is the same
    // as the maximum velocity.
    static const BareHalfTarget tiles(kWidth / 8, kHeight / 8);
    static const BareHalfTarget neighbours(kWidth / 8, kHeight / 8);
    static const BareTarget target(kWidth, kHeight);
    // The effect's matrices once it has seen the turn.
    static const std::array<VE::Matrix4x4, 2> matrices = [] {
        // Calling the effect here renders through the engine and changes GL state. It happens
        // while the statics are set up, ahead of BareState below, so the bare passes still start
        // from a plain state.
        CameraFx::CameraMotionBlur* effect = MotionBlurEffect();
        return std::array<VE::Matrix4x4, 2>{VE::Matrix4x4::Inverse(effect->currentViewProjMat),
                                            effect->prevViewProjMat};
    }();
    // Passing the address of m00 relies on the matrix lying in memory as sixteen floats in column
    // order, starting with that member.
    const float* invViewProj = &matrices[0].m00;
    const float* prevViewProj = &matrices[1].m00;
    BareState bareState;
    const float v = 8.0f;
    // Works out each pixel's motion from its depth and the two matrices, and writes it to the
    // two-channel target.
    DrawValuesPass(velocity, source, vel,
                   {{},
                    {{"_VelocityScale", 0.375f}, {"_MaxVelocity", v}},
                    {{"_InvViewProj", invViewProj}, {"_PrevViewProj", prevViewProj}},
                    {{"_CameraDepthTexture", &depth}}});
    // Shrinks the velocities to one value a tile. The next pass widens that over the neighbouring
    // tiles, at the same 142 x 80 size.
    DrawValuesPass(tileMax, vel, tiles, {{}, {{"_MaxRadiusOrKInPaper", v}}, {}, {}});
    // The empty braces mean no values of its own: DrawPass supplies the main texture and its texel
    // size.
    DrawValuesPass(neighbourMax, tiles, neighbours, {});
    // Reads the full-size velocities and the neighbour maxima together, so both must be finished
    // before it.
    DrawValuesPass(reconstruction, source, target,
                   {{},
                    {{"_MaxVelocity", v}, {"_MinVelocity", 0.1f}, {"_SoftZDistance", 0.005f}},
                    {},
                    {{"_VelTex", &vel}, {"_NeighbourMaxTex", &neighbours}}});
    glFinish();
    if (BarePicture("CameraMotionBlur").empty())
        BarePicture("CameraMotionBlur") = ReadFramebufferPixels(target.framebuffer, kWidth, kHeight);
}

void BM_BareGLChain_CameraMotionBlur(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
        BareCameraMotionBlurFrame();
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_BareGLChain_CameraMotionBlur)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

void BM_ImageEffect_CameraMotionBlur(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    // The effect is created while the arguments are evaluated, unless the bare chain has already
    // made it. Either way there is one instance, and it has already seen the turn.
    RunEffect(
        state, MotionBlurEffect(),
        [](VE::TransilBehaviour* effect, VE::RenderTexture* from, VE::RenderTexture* to) {
            static_cast<CameraFx::CameraMotionBlur*>(effect)->OnRenderImage(from, to);
        },
        "CameraMotionBlur", &BareCameraMotionBlurFrame);
}
BENCHMARK(BM_ImageEffect_CameraMotionBlur)->Arg(kWidth)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ImageEffect_CameraMotionBlur/1136", "BM_BareGLChain_CameraMotionBlur/1136", 1.3);

// ---- Depth of field: the circle of confusion, the medium and low layers, High blurriness, background only ----

CameraFx::DepthOfField34* DepthOfFieldEffect()
{
    static CameraFx::DepthOfField34* dof = [] {
        EffectsRig& rig = Rig();
        SetDepthBuiltins();
        auto* effect = rig.holder->AddComponent<CameraFx::DepthOfField34>();
        effect->dofShader = rig.EffectShader("DepthOfField34.shader");
        effect->dofBlurShader = rig.EffectShader("SeparableWeightedBlurDof34.shader");
        effect->bluriness = CameraFx::DofBlurriness::High;
        effect->quality = CameraFx::Dof34QualitySetting::OnlyBackground;
        effect->bokeh = false;
        // One frame in advance makes the material and its _CurveParams, which
        // BareDepthOfFieldFrame reads. It uses the separate source because this effect writes to
        // its input.
        effect->OnRenderImage(DepthEffectSource(), rig.destination);
        GetGfxDevice().InvalidateState();
        return effect;
    }();
    return dof;
}

void BareDepthOfFieldFrame()
{
    static const std::string text = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/DepthOfField34.shader");
    static const std::string blurText = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/SeparableWeightedBlurDof34.shader");
    static const BareProgram compose(PassProgram(text, 0));
    static const BareProgram coc(PassProgram(text, 3));
    static const BareProgram downsample(PassProgram(text, 6));
    static const BareProgram bigBlur(PassProgram(blurText, 0));
    static const BareProgram layers(PassProgram(blurText, 3));
    static const BareProgram lightBlur(PassProgram(blurText, 4));
    static const BareProgram copy(PassProgram(ReadText(VEXIL_BUILTIN_DATA_DIR "/Internal-BlitCopy.shader"), 0));
    static const std::vector<unsigned char> pixels = SourcePixels();
    static const std::vector<unsigned char> depthPixels = DepthPixels();
    static const BareTarget source(kWidth, kHeight, pixels.data());
    static const BareTarget depth(kWidth, kHeight, depthPixels.data());
    static const BareTarget sourceCopy(kWidth, kHeight);
    static const BareTarget medium(kWidth / 2, kHeight / 2);
    static const BareTarget mediumTmp(kWidth / 2, kHeight / 2);
    static const BareTarget finalDefocus(kWidth / 2, kHeight / 2);
    static const BareTarget low(kWidth / 4, kHeight / 4);
    static const BareTarget lowTmp(kWidth / 4, kHeight / 4);
    static const BareTarget target(kWidth, kHeight);
    // Read once from the effect's material and kept. This runs the effect on first use, and so
    // stands before BareState.
    static const std::array<float, 4> curves = AsArray(
        DepthOfFieldEffect()->dofMaterial->GetVector(VE::Shader::PropertyToID(Transil::String::New("_CurveParams"))));
    BareState bareState;
    const std::array<float, 4> zbuffer = BuiltinVector(kShaderVecProjectionParams + 2);
    const std::array<float, 4> projection = BuiltinVector(kShaderVecProjectionParams);
    // One over the size of a target, for each of the three sizes: 1/1136, 1/568 and 1/284 across.
    const std::array<float, 4> invFull{1.0f / float(kWidth), 1.0f / float(kHeight), 0.0f, 0.0f};
    const std::array<float, 4> invMedium{1.0f / float(medium.width), 1.0f / float(medium.height), 0.0f, 0.0f};
    const std::array<float, 4> invLow{1.0f / float(low.width), 1.0f / float(low.height), 0.0f, 0.0f};
    // 1.75 / 512 = 0.00342 of the height. Dividing by the aspect ratio of 1.775 gives sx = 0.00193
    // of the width, and on the 568 x 320 layer both come to about 1.09 texels.
    const float s = 1.75f / 512.0f;
    const float sx = 1.75f / (float(kWidth) / float(kHeight)) / 512.0f;
    // Wraps one pair of offsets as a pass's only value, since each blur pass below differs in
    // nothing else.
    auto offsets = [](float x, float y) { return BarePassValues{{{"offsets", {x, y, 0.0f, 0.0f}}}}; };
    // The circle of confusion into the source's alpha, through a copy.
    DrawPass(copy, source, sourceCopy);
    // The pass draws into source itself, and GL leaves reading a texture while drawing into it
    // undefined. It therefore reads the copy made just above.
    DrawValuesPass(coc, sourceCopy, source,
                   {{{"_CurveParams", curves},
                     {"_InvRenderTargetSize", invFull},
                     {"_ZBufferParams", zbuffer},
                     {"_ProjectionParams", projection}},
                    {{"_ForegroundBlurExtrude", 1.15f}},
                    {},
                    {{"_CameraDepthTexture", &depth}}});
    // From here on the alpha written by the previous pass travels with the colours, so this can't
    // run before it.
    DrawValuesPass(downsample, source, medium, {{{"_InvRenderTargetSize", invMedium}}});
    DrawValuesPass(lightBlur, medium, mediumTmp, offsets(0.0f, s));
    DrawValuesPass(lightBlur, mediumTmp, medium, offsets(sx, 0.0f));
    // The low layer starts from the medium one after its light blur, not from the source, so it
    // carries that blur as well.
    DrawValuesPass(downsample, medium, low, {{{"_InvRenderTargetSize", invLow}}});
    DrawValuesPass(bigBlur, low, lowTmp, offsets(0.0f, s));
    DrawValuesPass(bigBlur, lowTmp, low, offsets(sx, 0.0f));
    // The last two of the four strong blurs run along the diagonals, (sx, s) and (sx, -s). An even
    // number of passes leaves the result in low.
    DrawValuesPass(bigBlur, low, lowTmp, offsets(sx, s));
    DrawValuesPass(bigBlur, lowTmp, low, offsets(sx, -s));
    // Combines both blurred layers into one half-size picture. Low is bound twice, as the main
    // texture and as _TapLow.
    DrawValuesPass(layers, low, finalDefocus, {{}, {}, {}, {{"_TapLow", &low}, {"_TapMedium", &medium}}});
    // The sharp source is the main texture and still holds the circle of confusion in its alpha.
    DrawValuesPass(compose, source, target, {{}, {}, {}, {{"_TapLowBackground", &finalDefocus}}});
    glFinish();
    if (BarePicture("DepthOfField").empty())
        BarePicture("DepthOfField") = ReadFramebufferPixels(target.framebuffer, kWidth, kHeight);
}

void BM_BareGLChain_DepthOfField(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
        BareDepthOfFieldFrame();
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_BareGLChain_DepthOfField)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

void BM_ImageEffect_DepthOfField(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    // The tolerance has to be written out here, although 1 is its default, to reach the source
    // argument behind it.
    RunEffect(
        state, DepthOfFieldEffect(),
        [](VE::TransilBehaviour* effect, VE::RenderTexture* from, VE::RenderTexture* to) {
            static_cast<CameraFx::DepthOfField34*>(effect)->OnRenderImage(from, to);
        },
        "DepthOfField", &BareDepthOfFieldFrame, 1, DepthEffectSource());
}
BENCHMARK(BM_ImageEffect_DepthOfField)->Arg(kWidth)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ImageEffect_DepthOfField/1136", "BM_BareGLChain_DepthOfField/1136", 1.3);

// ---- Scatter depth of field: the circle into alpha, the disc blur at half size with High samples, the upsample ----

CameraFx::DepthOfFieldScatter* ScatterEffect()
{
    static CameraFx::DepthOfFieldScatter* dof = [] {
        EffectsRig& rig = Rig();
        SetDepthBuiltins();
        auto* effect = rig.holder->AddComponent<CameraFx::DepthOfFieldScatter>();
        effect->dofHdrShader = rig.EffectShader("DepthOfFieldScatter.shader");
        effect->blurType = CameraFx::ScatterBlurType::DiscBlur;
        effect->blurSampleCount = CameraFx::ScatterSampleCount::High;
        // Run once so that dofHdrMaterial exists with its curve values before the bare chain asks
        // for them.
        effect->OnRenderImage(DepthEffectSource(), rig.destination);
        GetGfxDevice().InvalidateState();
        return effect;
    }();
    return dof;
}

void BareDepthOfFieldScatterFrame()
{
    static const std::string text = ReadText(VEXIL_IMAGE_EFFECTS_SHADERS "/DepthOfFieldScatter.shader");
    static const BareProgram coc(PassProgram(text, 0));
    static const BareProgram down(PassProgram(text, 6));
    // 17 and 18 count the file's OpenGL ES 3 programs from zero. Adding a program earlier in the
    // shader file would shift them.
    static const BareProgram disc(PassProgram(text, 17));
    static const BareProgram upsample(PassProgram(text, 18));
    static const BareProgram copy(PassProgram(ReadText(VEXIL_BUILTIN_DATA_DIR "/Internal-BlitCopy.shader"), 0));
    static const std::vector<unsigned char> pixels = SourcePixels();
    static const std::vector<unsigned char> depthPixels = DepthPixels();
    static const BareTarget source(kWidth, kHeight, pixels.data());
    static const BareTarget depth(kWidth, kHeight, depthPixels.data());
    static const BareTarget sourceCopy(kWidth, kHeight);
    static const BareTarget low(kWidth / 2, kHeight / 2);
    static const BareTarget low2(kWidth / 2, kHeight / 2);
    static const BareTarget target(kWidth, kHeight);
    // Taken from the effect so that the bare chain needn't repeat its camera arithmetic. The
    // values are kept for all later frames, which suits a camera that no longer moves.
    static const std::array<float, 4> curves = AsArray(
        ScatterEffect()->dofHdrMaterial->GetVector(VE::Shader::PropertyToID(Transil::String::New("_CurveParams"))));
    BareState bareState;
    const std::array<float, 4> zbuffer = BuiltinVector(kShaderVecProjectionParams + 2);
    const float width = 2.0f;
    // Turns a width at half size into one at full size: 1136 / 568 * 2 = 4.
    const float scale = float(kWidth) / float(low2.width) * width;
    DrawPass(copy, source, sourceCopy);
    // As in the other depth of field chain, the copy is read while source is drawn into.
    DrawValuesPass(
        coc, sourceCopy, source,
        {{{"_CurveParams", curves}, {"_ZBufferParams", zbuffer}}, {}, {}, {{"_CameraDepthTexture", &depth}}});
    DrawPass(down, source, low);
    // The disc blur runs on the half-size picture, which has a quarter of the pixels, and writes
    // to a second target of that size.
    DrawValuesPass(disc, low, low2, {{{"_Offsets", {0.0f, width, 0.1f, width}}}});
    // Reads the sharp source and the blurred half-size picture together and writes the full-size
    // result.
    DrawValuesPass(upsample, source, target,
                   {{{"_Offsets", {scale, scale, scale, scale}}}, {}, {}, {{"_LowRez", &low2}}});
    glFinish();
    if (BarePicture("DepthOfFieldScatter").empty())
        BarePicture("DepthOfFieldScatter") = ReadFramebufferPixels(target.framebuffer, kWidth, kHeight);
}

void BM_BareGLChain_DepthOfFieldScatter(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    for (auto _ : state)
        BareDepthOfFieldScatterFrame();
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_BareGLChain_DepthOfFieldScatter)->Arg(kWidth)->Unit(benchmark::kMicrosecond);

void BM_ImageEffect_DepthOfFieldScatter(benchmark::State& state)
{
    if (!Rig().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    // This call makes the effect if the baseline hasn't. RunEffect's first frame then compares
    // both pictures before anything is timed.
    RunEffect(
        state, ScatterEffect(),
        [](VE::TransilBehaviour* effect, VE::RenderTexture* from, VE::RenderTexture* to) {
            static_cast<CameraFx::DepthOfFieldScatter*>(effect)->OnRenderImage(from, to);
        },
        "DepthOfFieldScatter", &BareDepthOfFieldScatterFrame, 1, DepthEffectSource());
}
BENCHMARK(BM_ImageEffect_DepthOfFieldScatter)->Arg(kWidth)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ImageEffect_DepthOfFieldScatter/1136", "BM_BareGLChain_DepthOfFieldScatter/1136", 1.25);

}  // namespace
