/*
 * Brings up an OpenGL ES 3 device for benchmarks that draw, gives it an offscreen back buffer, and
 * supplies a plain GL frame to compare engine frames with. Control runs from the context through
 * the platform hooks to the device, and only then to back buffers, which are registered through
 * those same device hooks. After a timed loop the picture is read back and its lit pixels counted,
 * so a run that drew nothing is reported as an error. The flat quad's two shader bodies are shared
 * by the engine's shader text and the bare GL program, which keeps the two sides comparable.
 */
#include "Benchmarks/Common/GLESBenchmarkDevice.h"

#include "Platform/iOS/GLESContext.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Read by the hook lambdas below, which capture nothing; the owning pointer is the static in
// StartOnce.
iOS::GLESContext* s_Context = nullptr;

bool StartOnce()
{
    // Static, so the context stays alive after this function returns and the raw pointer handed to
    // the hooks stays valid.
    static std::shared_ptr<iOS::GLESContext> context = iOS::GLESContext::Create(iOS::kGLESAPI3);
    if (context == nullptr || !iOS::GLESContext::SetCurrent(context.get()))
        return false;
    s_Context = context.get();
    // The hooks go in before the device is initialised, with s_Context already set, so a query
    // made during start-up gets the current context.
    SetPlatformDisplayHooks({.getMainDisplayContextGLES = [] { return s_Context; }});
    SetPlatformRenderingHooks({
        .callbackPresent = [](const VexilFrameStats*) {},
        .getSelectedRenderingAPI = [] { return SInt32(3); },
        .getStartupEAGLContext = [] { return s_Context; },
    });
    RegisterGraphicsDeviceModule();
    // The GLES device is looked up only once initialisation has succeeded.
    return GetPlayerGfxDeviceHooks().initializeGfxDevice() && GetGfxDeviceGLES() != nullptr;
}

}  // namespace

bool StartGLESBenchmarkDevice()
{
    // The result is kept whichever way it went: after a failed start, later calls answer false
    // without trying again.
    static const bool started = StartOnce();
    return started;
}

bool StartGLESBenchmarkFrame(int size, GLESBenchmarkBackBuffer& backBuffer)
{
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char folder[] = "/tmp/vexil-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return false;
    SetApplicationRootPath(folder);
    CreateFileSystemRegistry();
    if (!StartGLESBenchmarkDevice())
        return false;
    backBuffer = MakeGLESBenchmarkBackBuffer(size);
    GetGfxDevice().BeginFrame();
    Tessary::CreateGlobalProperties();
    return true;
}

GLESBenchmarkBackBuffer MakeGLESBenchmarkBackBuffer(int size) { return MakeGLESBenchmarkBackBuffer(size, size); }

GLESBenchmarkBackBuffer MakeGLESBenchmarkBackBuffer(int width, int height)
{
    GLESBenchmarkBackBuffer buffer;
    glGenRenderbuffers(1, &buffer.color);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &buffer.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &buffer.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer.color);
    // One packed depth-stencil renderbuffer serves both attachment points.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer.depth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffer.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const RenderSurfaceDesc desc{width, height, 1, 1};
    const PlatformGfxDeviceHooks& surfaces = GetPlatformGfxDeviceHooks();
    buffer.colorSurface = surfaces.initRenderSurfaceGLES(nullptr, true, 2, 0, buffer.color, GL_RGBA8, 0, desc);
    buffer.depthSurface =
        surfaces.initRenderSurfaceGLES(nullptr, false, 2, 0, buffer.depth, GL_DEPTH24_STENCIL8, 0, desc);
    // Ties the framebuffer built above to this pair of surfaces, so it has to follow the creation
    // of both.
    surfaces.cacheFramebufferForSurfacesGLES(buffer.colorSurface, buffer.depthSurface, buffer.framebuffer);
    UseGLESBenchmarkBackBuffer(buffer);
    return buffer;
}

void UseGLESBenchmarkBackBuffer(const GLESBenchmarkBackBuffer& buffer)
{
    // A default-constructed buffer has no colour surface; passing one leaves the device's back
    // buffer as it is.
    if (buffer.colorSurface != nullptr)
        GetPlatformGfxDeviceHooks().setBackBufferSurfacesGLES(buffer.colorSurface, buffer.depthSurface);
}

std::vector<unsigned char> ReadFramebufferPixels(GLuint framebuffer, int width, int height)
{
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Four bytes per pixel, so 256 x 256 takes 262144 bytes. RGBA rows are whole multiples of
    // four, so GL's default pack alignment adds no padding.
    std::vector<GLubyte> pixels(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

double CountLitPixels(GLuint framebuffer, int size)
{
    const std::vector<GLubyte> pixels = ReadFramebufferPixels(framebuffer, size, size);
    double lit = 0;
    // Alpha is left out, since the clear to opaque black sets it everywhere: (0, 0, 0, 255) adds
    // 0, (128, 128, 128, 255) adds 1.
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    return lit;
}

void CountPicture(benchmark::State& state, GLuint framebuffer, int size)
{
    const double lit = CountLitPixels(framebuffer, size);
    state.counters["pixels"] = lit;
    if (lit == 0)
        state.SkipWithError("the frame lit no pixel");
}

namespace {

const char kFlatQuadVertexBody[] = "in highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n";
const char kFlatQuadFragmentBody[] =
    "uniform lowp vec4 _Color; out lowp vec4 fragColor;\nvoid main() { fragColor = _Color; }\n";

GLuint CompileFlatQuadStage(GLenum stage, const char* body)
{
    // GLSL ES wants the version directive on the first line, so it is added here and the shared
    // bodies carry none.
    const std::string source = std::string("#version 300 es\n") + body;
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

std::string FlatQuadShaderSource(const char* name)
{
    // Both stages travel in one text, split by the VERTEX and FRAGMENT defines, with a single
    // version line ahead of them. The name is pasted between quotes unescaped, so it must not
    // contain a quote.
    return std::string("Shader \"") + name +
           "\" { Properties { _Color (\"Colour\", Color) = (1,1,1,0.5) } SubShader { "
           "Tags { \"Queue\"=\"Transparent\" } Pass { ZTest Always ZWrite Off Cull Off Blend SrcAlpha "
           "OneMinusSrcAlpha Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex "
           "\"!!GLES3#version 300 es\n#ifdef VERTEX\n" +
           kFlatQuadVertexBody + "#endif\n#ifdef FRAGMENT\n" + kFlatQuadFragmentBody + "#endif\n\" } } } } }";
}

void RunBareGLQuadFrames(benchmark::State& state, GLuint framebuffer, int size, const void* vertices,
                         size_t vertexBytes, GLsizei stride, const std::vector<unsigned short>& indices)
{
    const GLuint program = glCreateProgram();
    const GLuint vertexShader = CompileFlatQuadStage(GL_VERTEX_SHADER, kFlatQuadVertexBody);
    const GLuint fragmentShader = CompileFlatQuadStage(GL_FRAGMENT_SHADER, kFlatQuadFragmentBody);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // An attribute binding takes effect at the next link, so this must come before glLinkProgram.
    glBindAttribLocation(program, 0, "_glesVertex");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // The index buffer binding is part of the vertex array's state, so the vertex array has to be
    // bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    // Three floats feed a vec4: GL fills the missing w with 1, so positions pass through as clip
    // space without a perspective divide changing them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, size, size);
    glUseProgram(program);
    // glUniform4f writes to the program in use, hence after glUseProgram. With the blend below,
    // one white layer at alpha 0.5 over black gives 0.5, a second 0.75.
    glUniform4f(glGetUniformLocation(program, "_Color"), 1, 1, 1, 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // A scissor left on would cut down the clear as well as the draw.
    glDisable(GL_SCISSOR_TEST);
    // The clear below clears depth and stencil only while their writes are on; the engine's batched frames leave
    // them off, yet the camera's clear still clears them.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (auto _ : state) {
        // Bound each frame, as the device binds its back buffer at every frame's start.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Colour, depth and stencil: leaving stencil out would make the driver keep it, clearing depth pixel by
        // pixel, which the camera's frame never pays.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), vertices, GL_STREAM_DRAW);
        // The size is in bytes: 6 indices make 12. The upload is inside the loop, so its cost is
        // part of the measured frame.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned short)), indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        // Waits until the GPU is done; without it the loop would mostly time the queuing of
        // commands.
        glFinish();
    }
    state.counters["draws"] = 1;
    CountPicture(state, framebuffer, size);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    glUseProgram(0);
    // Comes last because the unbinding and deleting above also change GL state behind the device's
    // back.
    GetGfxDeviceGLES()->InvalidateState();
}
