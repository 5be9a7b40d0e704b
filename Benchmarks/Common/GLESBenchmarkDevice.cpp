#include "Benchmarks/Common/GLESBenchmarkDevice.h"

#include "Platform/iOS/GLESContext.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

iOS::GLESContext* s_Context = nullptr;

bool StartOnce()
{
    static std::shared_ptr<iOS::GLESContext> context = iOS::GLESContext::Create(iOS::kGLESAPI3);
    if (context == nullptr || !iOS::GLESContext::SetCurrent(context.get()))
        return false;
    s_Context = context.get();
    SetPlatformDisplayHooks({.getMainDisplayContextGLES = [] { return s_Context; }});
    SetPlatformRenderingHooks({
        .callbackPresent = [](const VexilFrameStats*) {},
        .getSelectedRenderingAPI = [] { return SInt32(3); },
        .getStartupEAGLContext = [] { return s_Context; },
    });
    RegisterGraphicsDeviceModule();
    return GetPlayerGfxDeviceHooks().initializeGfxDevice() && GetGfxDeviceGLES() != nullptr;
}

}  // namespace

bool StartGLESBenchmarkDevice()
{
    static const bool started = StartOnce();
    return started;
}

GLESBenchmarkBackBuffer MakeGLESBenchmarkBackBuffer(int size)
{
    GLESBenchmarkBackBuffer buffer;
    glGenRenderbuffers(1, &buffer.color);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glGenRenderbuffers(1, &buffer.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    glGenFramebuffers(1, &buffer.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer.depth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffer.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const RenderSurfaceDesc desc{size, size, 1, 1};
    const PlatformGfxDeviceHooks& surfaces = GetPlatformGfxDeviceHooks();
    RenderSurfaceBase* colorSurface =
        surfaces.initRenderSurfaceGLES(nullptr, true, 2, 0, buffer.color, GL_RGBA8, 0, desc);
    RenderSurfaceBase* depthSurface =
        surfaces.initRenderSurfaceGLES(nullptr, false, 2, 0, buffer.depth, GL_DEPTH24_STENCIL8, 0, desc);
    surfaces.cacheFramebufferForSurfacesGLES(colorSurface, depthSurface, buffer.framebuffer);
    surfaces.setBackBufferSurfacesGLES(colorSurface, depthSurface);
    return buffer;
}

double CountLitPixels(GLuint framebuffer, int size)
{
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<GLubyte> pixels(size_t(size) * size_t(size) * 4);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    double lit = 0;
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
