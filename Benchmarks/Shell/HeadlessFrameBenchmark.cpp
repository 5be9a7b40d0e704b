// One frame of a 640 x 480 main display on headless EGL, through the display manager: the render buffers made
// the back buffer, a clear, the present's preparation (discarding depth and stencil) and the present. The
// graphics device is the platform layer's default (none), so the clear is a direct GL call into the surface's
// framebuffer, as the device's frame start would issue it. Each frame waits for the GPU, so frames are frames
// drawn, not frames queued. Goal: at least 300 frames per second. Baseline: the same clear and wait on a bare
// framebuffer object.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Shell/HeadlessDisplay.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/Screen.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void ClearFrame(GLuint framebuffer, int frame)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(float(frame & 255) / 255.0f, 0.25f, 0.5f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void BM_HeadlessFrame(benchmark::State& state)
{
    HeadlessDisplay display;
    if (!display.Start(kWidth, kHeight)) {
        state.SkipWithError("no headless OpenGL ES 3 display");
        return;
    }
    DisplayManager& manager = DisplayManager::Instance();
    uint64_t presentsBefore = iOS::Screen::Main()->PresentCount();
    int frame = 0;
    for (auto _ : state) {
        manager.PrepareFrameRendering();
        ClearFrame(display.Surface().systemFB, ++frame);
        manager.Present();
        glFinish();
    }
    if (iOS::Screen::Main()->PresentCount() - presentsBefore != uint64_t(state.iterations()))
        state.SkipWithError("a frame was not presented");
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_HeadlessFrame/real_time", 300);

void BM_HeadlessFrame_BareGL(benchmark::State& state)
{
    auto context = iOS::GLESContext::Create(iOS::kGLESAPI3);
    if (context == nullptr || !iOS::GLESContext::SetCurrent(context.get())) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    GLuint buffers[2], framebuffer = 0;
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    int frame = 0;
    for (auto _ : state) {
        ClearFrame(framebuffer, ++frame);
        glFinish();
    }
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, buffers);
    iOS::GLESContext::SetCurrent(nullptr);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame_BareGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
