#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

#include "Platform/iOS/GLESContext.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderTargetsGLES.h"
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXIL_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VEXIL_TEST_ADDRESS_SANITIZER)
constexpr bool kFreedMemoryIsHeldBack = true;
#else
constexpr bool kFreedMemoryIsHeldBack = false;
#endif

using Pixel = std::array<uint8_t, 4>;

// The shell's pair of surfaces over a test framebuffer, registered as the back buffer.
struct ShellSurfaces {
    explicit ShellSurfaces(const TestFramebuffer& fb)
    {
        const RenderSurfaceDesc desc{fb.width, fb.height, 1, 1};
        color = InitRenderSurfaceGLES(nullptr, true, 2, 0, fb.color, GL_RGBA8, 0, desc);
        depth = InitRenderSurfaceGLES(nullptr, false, 2, 0, fb.depth, GL_DEPTH24_STENCIL8, 0, desc);
        CacheFramebufferForSurfacesGLES(color, depth, fb.framebuffer);
    }
    ~ShellSurfaces()
    {
        FreeRenderSurfaceGLES(color);
        FreeRenderSurfaceGLES(depth);
    }
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
};

std::vector<Pixel> Capture(GfxDevice& device, int width, int height)
{
    std::vector<uint8_t> bytes(size_t(width) * height * 4, 0xCD);
    EXPECT_TRUE(device.CaptureScreenshot(0, 0, width, height, bytes.data()));
    std::vector<Pixel> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
    return pixels;
}

GLint BoundFramebuffer()
{
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
}

TEST_F(GraphicsDeviceTest, BeginFrameBindsTheShellsFramebufferAndClearsItToOpaqueBlack)
{
    TestFramebuffer fb(8, 4);
    ShellSurfaces shell(fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.framebuffer);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);  // last frame's contents
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    SetBackBufferSurfacesGLES(shell.color, shell.depth);
    const PlayerGfxDeviceHooks& hooks = GetPlayerGfxDeviceHooks();
    EXPECT_FALSE(hooks.isInsideFrame());
    hooks.beginFrame();
    EXPECT_TRUE(hooks.isInsideFrame());
    EXPECT_EQ(BoundFramebuffer(), GLint(fb.framebuffer));
    for (const Pixel& pixel : Capture(Device(), 8, 4))
        EXPECT_EQ(pixel, (Pixel{0, 0, 0, 255}));

    const int presents = GetTestPresentCount();
    hooks.endFrame();
    hooks.presentFrame();
    EXPECT_FALSE(hooks.isInsideFrame());
    EXPECT_EQ(GetTestPresentCount(), presents + 1);
}

// A shell's anti-aliased back buffer as the device sees it: a multisampled colour and depth framebuffer the engine
// draws into, and a single-sample one the shell resolves it into and shows (cleared to the colour given).
struct AntiAliasedBackBuffer {
    static constexpr int kW = 8, kH = 4, kSamples = 4;
    GLuint renderbuffers[3] = {}, framebuffers[2] = {};
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;

    explicit AntiAliasedBackBuffer(const float (&shownBefore)[4])
    {
        glGenRenderbuffers(3, renderbuffers);
        glGenFramebuffers(2, framebuffers);
        const GLenum formats[3] = {GL_RGBA8, GL_DEPTH24_STENCIL8, GL_RGBA8};
        for (int i = 0; i < 3; ++i) {
            glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[i]);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, i < 2 ? kSamples : 0, formats[i], kW, kH);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]);  // multisampled: what the engine draws into
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[1]);  // resolved: what is shown
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[2]);
        glClearColor(shownBefore[0], shownBefore[1], shownBefore[2], shownBefore[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const RenderSurfaceDesc desc{kW, kH, kSamples, 1};
        color = InitRenderSurfaceGLES(nullptr, true, 2, 0, renderbuffers[0], GL_RGBA8, 0, desc);
        depth = InitRenderSurfaceGLES(nullptr, false, 2, 0, renderbuffers[1], GL_DEPTH24_STENCIL8, 0, desc);
        CacheFramebufferForSurfacesGLES(color, depth, framebuffers[0]);
        SetBackBufferSurfacesGLES(color, depth);
    }
    ~AntiAliasedBackBuffer()
    {
        FreeRenderSurfaceGLES(color);
        FreeRenderSurfaceGLES(depth);
        glDeleteFramebuffers(2, framebuffers);
        glDeleteRenderbuffers(3, renderbuffers);
    }
    AntiAliasedBackBuffer(const AntiAliasedBackBuffer&) = delete;
    AntiAliasedBackBuffer& operator=(const AntiAliasedBackBuffer&) = delete;
    // The shell's resolve, leaving the shown framebuffer bound.
    void Resolve() const
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
        glBlitFramebuffer(0, 0, kW, kH, 0, 0, kW, kH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[1]);
    }
};

// The shell resolves its anti-aliased back buffer into a framebuffer of its own at every present and leaves
// that one bound, behind the device's back. Each frame must draw into the back buffer again: a frame drawing
// into what the shell left bound is overwritten by the next resolve, and shows the frame before.
TEST_F(GraphicsDeviceTest, EveryFrameDrawsIntoTheAntiAliasedBackBufferAfterTheShellsResolve)
{
    const float black[4] = {0, 0, 0, 1};
    const AntiAliasedBackBuffer buffer(black);
    constexpr int kW = AntiAliasedBackBuffer::kW, kH = AntiAliasedBackBuffer::kH;
    const PlayerGfxDeviceHooks& hooks = GetPlayerGfxDeviceHooks();
    const float colours[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const Pixel shown[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        hooks.beginFrame();
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, colours[frame], 1.0f, 0);
        hooks.endFrame();
        buffer.Resolve();
        hooks.presentFrame();
        EXPECT_EQ(PixelAt(0, 0), shown[frame]);
        EXPECT_EQ(PixelAt(kW - 1, kH - 1), shown[frame]);
    }
}

// A pass that scissors to a light's rectangle and turns the scissor off again leaves only the device's flag
// off: GL's test must follow before the present, or the shell's resolve (a blit, which GL scissors as it does a
// draw) keeps only that rectangle of the frame. The shell resolves inside the present's callback, after which
// the device only flushes: the test's resolve after the present sees the GL state the shell's would.
TEST_F(GraphicsDeviceTest, AScissorTurnedOffBeforeThePresentDoesNotCutTheShellsResolve)
{
    const float magenta[4] = {1, 0, 1, 1};  // what the shown buffer held before: a cut resolve leaves it
    const AntiAliasedBackBuffer buffer(magenta);
    const PlayerGfxDeviceHooks& hooks = GetPlayerGfxDeviceHooks();
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    hooks.beginFrame();
    Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, red, 1.0f, 0);
    Device().SetScissorRect(0, 0, 2, 2);
    Device().Clear(kGfxClearColor, green, 1.0f, 0);  // the light's rectangle, drawn scissored
    Device().DisableScissor();
    hooks.endFrame();
    hooks.presentFrame();
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    buffer.Resolve();
    EXPECT_FALSE(scissored);
    EXPECT_EQ(PixelAt(0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(AntiAliasedBackBuffer::kW - 1, AntiAliasedBackBuffer::kH - 1), (Pixel{255, 0, 0, 255}))
        << "the resolve kept only the scissor's rectangle";
}

// Resident pages of the process, in bytes.
size_t ResidentBytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0, resident = 0;
    if (file != nullptr) {
        if (std::fscanf(file, "%lu %lu", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// A present that swaps nothing (an offscreen screen, as headless) still sends the frame to the GPU: without it
// the frames queue in the driver, each holding the buffers it drew from, and the process grows without end.
class PresentGLESTest : public GLESRenderTest {};

TEST_F(PresentGLESTest, PresentingFlushesTheFrameAndFramesDoNotPileUp)
{
    // Per frame, 1,000 quads of fresh vertices in a dynamic buffer, as a sprite scene writes them.
    constexpr int kQuads = 1000;
    ChannelInfoArray layout{};
    layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    VertexDeclaration* declaration = Device().GetVertexDeclaration(layout);
    VertexBuffer* vertices = Device().CreateVertexBuffer();
    IndexBuffer* indices = Device().CreateIndexBuffer();
    std::vector<UInt16> quadIndices;
    for (int q = 0; q < kQuads; ++q)
        for (int k : {0, 1, 2, 0, 2, 3})
            quadIndices.push_back(UInt16(q * 4 + k));
    Device().UpdateIndexBuffer(indices, 0, 1, quadIndices.size() * 2, quadIndices.data(), 0);
    std::vector<float> positions(size_t(kQuads) * 4 * 3);
    ShaderChannelAssignment channels;
    channels.Bind(kShaderChannelVertex, 0);
    const float clear[4] = {0, 0, 0, 1};
    const PlayerGfxDeviceHooks& hooks = GetPlayerGfxDeviceHooks();
    hooks.endFrame();  // the fixture's
    const auto frame = [&](int n) {
        hooks.beginFrame();
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, clear, 1.0f, 0);
        for (size_t v = 0; v < positions.size(); v += 3) {
            positions[v] = float((v / 3 + n) % 7) * 0.1f - 0.5f;
            positions[v + 1] = float((v / 3) % 5) * 0.1f - 0.5f;
            positions[v + 2] = 0;
        }
        Device().UpdateVertexBuffer(vertices, 1, 1, positions.size() * sizeof(float), positions.data(), 0);
        const VertexStreamSource stream{vertices, 12};
        DrawBuffersRange range;
        range.indexCount = UInt32(quadIndices.size());
        range.vertexCount = UInt32(kQuads * 4);
        Device().DrawBuffers(indices, &stream, 1, &range, 1, declaration, channels);
        hooks.endFrame();
        hooks.presentFrame();
    };
    {
        GLCallCounter counter;
        frame(0);
        EXPECT_EQ(counter.Count("glFlush"), 1u);
        EXPECT_EQ(counter.Count("glFinish"), 0u);
    }
    constexpr int kWarmUp = 100, kFrames = 1200;
    for (int n = 1; n < kWarmUp; ++n)
        frame(n);
    const size_t before = ResidentBytes();
    for (int n = kWarmUp; n < kFrames; ++n)
        frame(n);
    const size_t after = ResidentBytes();
    // Queued frames grow the process by about a megabyte each; a flushed frame keeps it flat within the
    // allocator's noise. The address sanitizer holds freed blocks back in its quarantine (256 MB), which
    // outgrows any bound of ours, so there the count of flushes above is the check.
    if (!kFreedMemoryIsHeldBack) {
        EXPECT_LT(after, before + (size_t(64) << 20)) << before << " -> " << after;
    }
    Device().DeleteVertexBuffer(vertices);
    Device().DeleteIndexBuffer(indices);
}

// A headless run's present also never waits for the GPU: with the frames-in-flight limit each present ends with a
// fence and waits on the one before last, so one fence is left outstanding between frames; the frames keep their
// pixels and GL reports no error.
TEST_F(PresentGLESTest, WithAFramesInFlightLimitEachPresentWaitsOnTheFrameBeforeLast)
{
    const PlayerGfxDeviceHooks& hooks = GetPlayerGfxDeviceHooks();
    hooks.endFrame();  // the fixture's
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    const auto frame = [&](const float* color) {
        hooks.beginFrame();
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, color, 1.0f, 0);
        hooks.endFrame();
        hooks.presentFrame();
    };
    frame(red);
    EXPECT_EQ(Device().GetFrameFenceCount(), 0u);  // no limit: no fence
    SetGfxFramesInFlightLimit(2);
    for (int n = 0; n < 6; ++n) {
        frame(n % 2 ? green : red);
        EXPECT_EQ(Device().GetFrameFenceCount(), 1u) << n;
        EXPECT_EQ(ReadPixel(5, 5), n % 2 ? (Pixel{0, 255, 0, 255}) : (Pixel{255, 0, 0, 255})) << n;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << n;
    }
    SetGfxFramesInFlightLimit(0);

    // A wait passes the older fences too; a fence passed or unknown returns at once.
    const UInt32 first = Device().InsertFrameFence();
    const UInt32 second = Device().InsertFrameFence();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(Device().GetFrameFenceCount(), 3u);
    Device().WaitOnFrameFence(second);
    EXPECT_EQ(Device().GetFrameFenceCount(), 0u);
    Device().WaitOnFrameFence(first);
    Device().WaitOnFrameFence(12345);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A lost context takes its syncs along: they are forgotten, not deleted, and the next present fences anew.
    Device().InsertFrameFence();
    LoseContext();
    Device().ReleaseResourcesForLostContext();
    RegisterShellFramebuffer();
    EXPECT_EQ(Device().GetFrameFenceCount(), 0u);
    SetGfxFramesInFlightLimit(2);
    frame(green);
    SetGfxFramesInFlightLimit(0);
    EXPECT_EQ(Device().GetFrameFenceCount(), 1u);
    EXPECT_EQ(ReadPixel(5, 5), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GraphicsDeviceTest, ClearAndCaptureReadTheTargetExactlyWithTheBottomRowFirst)
{
    TestFramebuffer fb(8, 4);
    ShellSurfaces shell(fb);
    SetRenderTargetsGLES(shell.color, shell.depth);
    const float blue[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    GetPlatformGfxDeviceHooks().clear(kGfxClearColor | kGfxClearDepth, blue, 1.0f, 0);
    // The upper two rows red, drawn behind the device's back.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 2, 8, 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const std::vector<Pixel> pixels = Capture(Device(), 8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(pixels[size_t(y) * 8 + x], y < 2 ? (Pixel{51, 102, 153, 255}) : (Pixel{255, 0, 0, 255}));
        }
    // A sub-rectangle starts where asked.
    std::vector<uint8_t> one(4);
    ASSERT_TRUE(GetPlayerGfxDeviceHooks().captureScreenshot(7, 3, 1, 1, one.data()));
    EXPECT_EQ((Pixel{one[0], one[1], one[2], one[3]}), (Pixel{255, 0, 0, 255}));
}

TEST_F(GraphicsDeviceTest, CaptureOfAnIncompleteFramebufferFails)
{
    const RenderSurfaceDesc desc{4, 4, 1, 0};
    // A renderbuffer name without storage: the framebuffer built for it is incomplete.
    GLuint empty = 0;
    glGenRenderbuffers(1, &empty);
    glBindRenderbuffer(GL_RENDERBUFFER, empty);
    RenderSurfaceBase* color = InitRenderSurfaceGLES(nullptr, true, 2, 0, empty, GL_RGBA8, 0, desc);
    SetRenderTargetsGLES(color, nullptr);
    std::vector<uint8_t> bytes(64);
    EXPECT_FALSE(Device().CaptureScreenshot(0, 0, 4, 4, bytes.data()));
    EXPECT_FALSE(Device().CaptureScreenshot(0, 0, 0, 4, bytes.data()));
    FreeRenderSurfaceGLES(color);
    glDeleteRenderbuffers(1, &empty);
}

TEST_F(GraphicsDeviceTest, TheFramebufferCacheBindsRegisteredFramebuffersAndBuildsEachOtherOnce)
{
    TestFramebuffer fb(4, 4);
    ShellSurfaces shell(fb);
    SetRenderTargetsGLES(shell.color, shell.depth);
    Device().ApplyTargets();
    EXPECT_EQ(BoundFramebuffer(), GLint(fb.framebuffer));

    // A pair nobody registered gets a framebuffer of the device's own, once.
    TestFramebuffer other(4, 4);
    const RenderSurfaceDesc desc{4, 4, 1, 0};
    RenderSurfaceBase* color = InitRenderSurfaceGLES(nullptr, true, 2, 0, other.color, GL_RGBA8, 0, desc);
    const size_t cached = Device().GetFramebufferCacheSize();
    SetRenderTargetsGLES(color, nullptr);
    const UInt32 built = Device().GetPendingFramebuffer();
    EXPECT_NE(built, 0u);
    EXPECT_NE(built, fb.framebuffer);
    SetRenderTargetsGLES(shell.color, shell.depth);
    SetRenderTargetsGLES(color, nullptr);
    EXPECT_EQ(Device().GetPendingFramebuffer(), built);
    EXPECT_EQ(Device().GetFramebufferCacheSize(), cached + 1);
    const float green[4] = {0, 1, 0, 1};
    Device().Clear(kGfxClearColor, green, 1.0f, 0);
    EXPECT_EQ(Capture(Device(), 4, 4)[5], (Pixel{0, 255, 0, 255}));

    // Freeing the handle drops its framebuffer, so a later handle at the same address cannot find it; the
    // target falls back to the back buffer with the logged warning.
    LogCapture capture;
    FreeRenderSurfaceGLES(color);
    EXPECT_NE(capture.Stop().find("Destroying active render texture"), std::string::npos);
    EXPECT_FALSE(glIsFramebuffer(built));
    EXPECT_EQ(Device().GetFramebufferCacheSize(), cached);
    EXPECT_EQ(Device().GetPendingSetup().color[0], Device().GetBackBufferColorSurface());
}

TEST_F(GraphicsDeviceTest, AFramebufferRegisteredAfterTheBackBufferReplacesTheOneTheDeviceBuilt)
{
    TestFramebuffer fb(4, 4);
    const RenderSurfaceDesc desc{4, 4, 1, 1};
    RenderSurfaceBase* color = InitRenderSurfaceGLES(nullptr, true, 2, 0, fb.color, GL_RGBA8, 0, desc);
    RenderSurfaceBase* depth = InitRenderSurfaceGLES(nullptr, false, 2, 0, fb.depth, GL_DEPTH24_STENCIL8, 0, desc);
    SetBackBufferSurfacesGLES(color, depth);
    const UInt32 built = Device().GetPendingFramebuffer();
    EXPECT_NE(built, 0u);
    EXPECT_NE(built, fb.framebuffer);
    CacheFramebufferForSurfacesGLES(color, depth, fb.framebuffer);
    EXPECT_FALSE(glIsFramebuffer(built));
    GetPlayerGfxDeviceHooks().beginFrame();
    EXPECT_EQ(BoundFramebuffer(), GLint(fb.framebuffer));
    FreeRenderSurfaceGLES(color);
    FreeRenderSurfaceGLES(depth);
    EXPECT_TRUE(glIsFramebuffer(fb.framebuffer));
    // The back buffer still draws through the shell's framebuffer once the shell's handles are gone.
    GetPlayerGfxDeviceHooks().endFrame();
    GetPlayerGfxDeviceHooks().beginFrame();
    EXPECT_EQ(BoundFramebuffer(), GLint(fb.framebuffer));
}

TEST_F(GraphicsDeviceTest, FreeingHandlesNeverFreesTheShellsStorage)
{
    TestFramebuffer fb(4, 4);
    {
        ShellSurfaces shell(fb);
        SetBackBufferSurfacesGLES(shell.color, shell.depth);
        GetPlayerGfxDeviceHooks().beginFrame();
        EXPECT_TRUE(shell.color->backBuffer);
    }
    EXPECT_TRUE(glIsRenderbuffer(fb.color));
    EXPECT_TRUE(glIsRenderbuffer(fb.depth));
    EXPECT_TRUE(glIsFramebuffer(fb.framebuffer));
    // The device's back-buffer records outlive the shell's handles.
    EXPECT_EQ(Device().GetBackBufferColorSurface()->renderbuffer, fb.color);
    EXPECT_TRUE(Device().GetBackBufferColorSurface()->backBuffer);

    // A placeholder stands for the buffer: it owns nothing, and a clear leaves what is behind it.
    const RenderSurfaceDesc desc{4, 4, 4, 1};
    RenderSurfaceBase* placeholder = GetPlatformGfxDeviceHooks().newPlaceholderSurfaceGLES(false, desc);
    EXPECT_EQ(placeholder->flags, UInt32(kRenderSurfacePlaceholder));
    EXPECT_EQ(placeholder->samples, 1);
    EXPECT_EQ(placeholder->width, 4);
    EXPECT_TRUE(placeholder->backBuffer);
    EXPECT_FALSE(placeholder->colorSurface);
    RenderSurfaceBase* reset = InitRenderSurfaceGLES(nullptr, true, 2, 0, fb.color, GL_RGBA8, 0x40, desc);
    EXPECT_TRUE(reset->IsPlaceholder());
    EXPECT_EQ(reset->renderbuffer, 0u);
    SetRenderTargetsGLES(reset, nullptr);
    const float red[4] = {1, 0, 0, 1};
    Device().Clear(kGfxClearColor, red, 1.0f, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.framebuffer);
    EXPECT_EQ(PixelAt(1, 1), (Pixel{0, 0, 0, 255}));
    GetPlatformGfxDeviceHooks().freeRenderSurfaceGLES(placeholder);
    GetPlatformGfxDeviceHooks().freeRenderSurfaceGLES(reset);
    GetPlatformGfxDeviceHooks().freeRenderSurfaceGLES(nullptr);
    EXPECT_TRUE(glIsRenderbuffer(fb.color));
}

TEST_F(GraphicsDeviceTest, SampleCountsAreCutToTheDeviceMaximum)
{
    const SInt32 maximum = GetGraphicsCaps().gles.maxSamples;
    ASSERT_GE(maximum, 1);
    struct Case {
        SInt32 requested;
        SInt32 expected;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {maximum, maximum}, {maximum + 5, maximum}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        const RenderSurfaceDesc desc{4, 4, c.requested, 0};
        RenderSurfaceBase* surface = InitRenderSurfaceGLES(nullptr, true, 2, 0, 0, GL_RGBA8, 0, desc);
        EXPECT_EQ(surface->samples, c.expected);
        FreeRenderSurfaceGLES(surface);
    }
}

TEST_F(GraphicsDeviceTest, ReinitialisingAHandleKeepsItsTextureIDAndOnlyTheTableEntryChanges)
{
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    const PlatformGfxDeviceHooks& hooks = GetPlatformGfxDeviceHooks();
    EXPECT_EQ(hooks.registerSurfaceTextureGLES(nullptr, 0), 0);
    const SInt32 id = hooks.registerSurfaceTextureGLES(nullptr, textures[0]);
    ASSERT_NE(id, 0);
    const RenderSurfaceDesc desc{4, 4, 1, 0};
    RenderSurfaceBase* surface = hooks.initRenderSurfaceGLES(nullptr, true, 2, id, 0, GL_RGBA8, 0, desc);
    EXPECT_EQ(GetGfxRegisteredNativeTexture(id), textures[0]);

    EXPECT_EQ(hooks.registerSurfaceTextureGLES(surface, textures[1]), id);
    EXPECT_EQ(hooks.initRenderSurfaceGLES(surface, true, 2, id, 0, GL_RGBA8, 0, desc), surface);
    EXPECT_EQ(hooks.surfaceTextureID(surface), id);
    EXPECT_EQ(GetGfxRegisteredNativeTexture(id), textures[1]);

    // A texture-backed surface whose ID has no GL texture yet gets one.
    const SInt32 fresh = hooks.allocateTextureID();
    EXPECT_GT(fresh, id);
    RenderSurfaceBase* generated = hooks.initRenderSurfaceGLES(nullptr, true, 2, fresh, 0, GL_RGBA8, 0, desc);
    const GLuint name = GLuint(GetGfxRegisteredNativeTexture(fresh));
    EXPECT_NE(name, 0u);
    EXPECT_NE(name, textures[0]);
    EXPECT_NE(name, textures[1]);
    hooks.freeRenderSurfaceGLES(surface);
    hooks.freeRenderSurfaceGLES(generated);
    glDeleteTextures(2, textures);
    glDeleteTextures(1, &name);
}

TEST_F(GraphicsDeviceTest, TheBlitDrawsATextureOverTheWholeTarget)
{
    // Four distinct texels; a 2 x 2 target samples each at its centre, so the copy is exact.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    TestFramebuffer fb(2, 2);
    ShellSurfaces shell(fb);
    const PlatformGfxDeviceHooks& hooks = GetPlatformGfxDeviceHooks();
    hooks.setRenderTargetsGLES(shell.color, shell.depth);
    // The texture layer's blit texture, as its entries answer: one ID, flipped as last prepared.
    static SInt32 s_BlitID = 0;
    static bool s_Flipped = false;
    s_BlitID = AllocateGfxTextureID();
    SetGfxTextureHooks({
        .prepareLowerResBlitTexture =
            [](uint32_t, uint32_t, bool flipped) {
                s_Flipped = flipped;
                return s_BlitID;
            },
        .isFlippedLowerResBlitTexture = [](int32_t id) { return id == s_BlitID && s_Flipped; },
    });

    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        const SInt32 id = hooks.prepareScreenBlitTexture(2, 2, flipped);
        ASSERT_NE(id, 0);
        hooks.registerTextureGLES(id, texture);
        const float none[4] = {0, 0, 0, 0};
        hooks.clear(kGfxClearColor, none, 1.0f, 0);
        hooks.setDepthState(false, 0);
        hooks.blitTexture(id);
        const std::vector<Pixel> pixels = Capture(Device(), 2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const int row = flipped ? 1 - y : y;
                const uint8_t* texel = texels + (row * 2 + x) * 4;
                EXPECT_EQ(pixels[size_t(y) * 2 + x], (Pixel{texel[0], texel[1], texel[2], texel[3]}));
            }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
    ResetSeamTable<GfxTextureHooks>();
}

TEST_F(GraphicsDeviceTest, DepthStatesAreInternedAndClearLeavesDepthWritesOn)
{
    GfxDepthStateDesc off;
    off.depthWrite = 0;
    off.depthFunc = kGfxCompareDisabled;
    const DeviceDepthState* a = Device().CreateDepthState(off);
    EXPECT_EQ(Device().CreateDepthState(off), a);
    GfxDepthStateDesc other = off;
    other.depthFunc = kGfxCompareLess;
    EXPECT_NE(Device().CreateDepthState(other), a);

    Device().SetDepthState(a);
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    TestFramebuffer fb(2, 2);
    ShellSurfaces shell(fb);
    SetRenderTargetsGLES(shell.color, shell.depth);
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearDepth, black, 0.25f, 0);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
}

TEST_F(GraphicsDeviceTest, EqualStateDescriptionsShareOneObject)
{
    GfxBlendStateDesc blend;
    GfxBlendStateDesc otherBlend = blend;
    otherBlend.alphaToMask = 1;
    EXPECT_EQ(Device().CreateBlendState(blend), Device().CreateBlendState(GfxBlendStateDesc()));
    EXPECT_NE(Device().CreateBlendState(blend), Device().CreateBlendState(otherBlend));
    EXPECT_EQ(Device().CreateBlendState(otherBlend)->sourceState.alphaToMask, 1);

    GfxStencilStateDesc stencil;
    GfxStencilStateDesc otherStencil = stencil;
    otherStencil.stencilZFailOpBack = kStencilOpIncrWrap;
    EXPECT_EQ(Device().CreateStencilState(stencil), Device().CreateStencilState(GfxStencilStateDesc()));
    EXPECT_NE(Device().CreateStencilState(stencil), Device().CreateStencilState(otherStencil));

    GfxRasterStateDesc raster;
    GfxRasterStateDesc otherRaster = raster;
    otherRaster.slopeScaledDepthBias = 0.5f;
    EXPECT_EQ(Device().CreateRasterState(raster), Device().CreateRasterState(GfxRasterStateDesc()));
    EXPECT_NE(Device().CreateRasterState(raster), Device().CreateRasterState(otherRaster));

    GfxDepthStateDesc depth;
    depth.depthFunc = kGfxCompareGreater;
    EXPECT_NE(Device().CreateDepthState(depth), Device().CreateDepthState(GfxDepthStateDesc()));
}

TEST_F(GraphicsDeviceTest, APluginDrawsIntoThePendingTarget)
{
    TestFramebuffer fb(4, 4);
    ShellSurfaces shell(fb);
    SetRenderTargetsGLES(shell.color, shell.depth);  // pending, not bound
    EXPECT_NE(BoundFramebuffer(), GLint(fb.framebuffer));
    Device().BeforePluginRender();
    EXPECT_EQ(BoundFramebuffer(), GLint(fb.framebuffer));
    Device().AfterPluginRender();
}

TEST_F(GraphicsDeviceTest, TextureParamsFollowFilterWrapAndMipMaps)
{
    const SInt32 id = AllocateGfxTextureID();
    struct Case {
        SInt32 filter;
        SInt32 wrap;
        bool mips;
        GLint mag;
        GLint min;
        GLint wrapGL;
    };
    const Case cases[] = {
        {0, 0, false, GL_NEAREST, GL_NEAREST, GL_REPEAT},
        {2, 1, false, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},  // trilinear without mips is bilinear
        {2, 1, true, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_CLAMP_TO_EDGE},
        {1, 0, true, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filter << " " << c.mips);
        Device().SetTextureParams(id, kTexDim2D, TextureFilterMode(c.filter), TextureWrapMode(c.wrap), 1, c.mips,
                                  kTexColorSpaceLinear);
        GLint mag = 0, min = 0, wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
        EXPECT_EQ(mag, c.mag);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(wrap, c.wrapGL);
    }
    const GLuint name = GLuint(GetGfxRegisteredNativeTexture(id));
    EXPECT_TRUE(glIsTexture(name));
    glDeleteTextures(1, &name);
    UnregisterGfxNativeTexture(id);
}

TEST_F(GraphicsDeviceTest, CapabilitiesComeFromTheContext)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_FALSE(caps.renderer.empty());
    EXPECT_FALSE(caps.vendor.empty());
    EXPECT_EQ(caps.version.rfind("OpenGL ES ", 0), 0u) << caps.version;
    EXPECT_EQ(caps.fullVersion, caps.version);
    EXPECT_GE(caps.gles.majorVersion, 3);
    EXPECT_TRUE(caps.hasDepthTexture);
    EXPECT_TRUE(caps.hasNativeShadowMap);
    EXPECT_GE(caps.gles.maxSamples, 1);
    EXPECT_GT(caps.videoMemoryMB, 0.0f);
    EXPECT_EQ(Device().GetRenderer(), kGfxRendererOpenGLES30);
    EXPECT_TRUE(GetPlayerGfxDeviceHooks().isValidForRendering());
    EXPECT_STREQ(GetPlayerGfxDeviceHooks().gpuCapabilityErrorText(), "");
    EXPECT_FALSE(GetPlayerGfxDeviceHooks().isGLExtensionSupported("GL_NOT_AN_EXTENSION"));
    EXPECT_FALSE(GetPlayerGfxDeviceHooks().isGLExtensionSupported(nullptr));
    // The hardware report reads the same capabilities.
    const GraphicsDeviceFacts facts = GetPlatformGfxDeviceHooks().graphicsDeviceFacts();
    EXPECT_EQ(facts.renderer, caps.renderer);
    EXPECT_EQ(facts.vendor, caps.vendor);
    EXPECT_EQ(facts.version, caps.version);
    EXPECT_EQ(facts.driver, caps.driverVersion);
    EXPECT_EQ(facts.videoMemoryMB, caps.videoMemoryMB);
    EXPECT_TRUE(facts.depthTextures && facts.shadowSamplers);
}

TEST(GraphicsDeviceCreation, NoDeviceWithoutAContextOrForAnotherAPI)
{
    RegisterGraphicsDeviceModule();
    static SInt32 s_API = 3;
    SetPlatformRenderingHooks({.getSelectedRenderingAPI = [] { return s_API; }});
    ASSERT_EQ(iOS::GLESContext::Current(), nullptr);
    {
        LogCapture capture;
        EXPECT_FALSE(GetPlayerGfxDeviceHooks().initializeGfxDevice());
        EXPECT_NE(capture.Stop().find("no OpenGL ES context is current"), std::string::npos);
        EXPECT_FALSE(GetPlayerGfxDeviceHooks().isGfxDevice());
    }
    static std::shared_ptr<iOS::GLESContext> s_Context;
    s_Context = iOS::GLESContext::Create(iOS::kGLESAPI3);
    ASSERT_NE(s_Context, nullptr);
    // The main display's context, which the device's start makes current.
    SetPlatformDisplayHooks({.getMainDisplayContextGLES = [] { return s_Context.get(); }});
    // The blit entry reaches the texture layer's blit texture with or without a device.
    SetGfxTextureHooks({.prepareLowerResBlitTexture = [](uint32_t, uint32_t, bool) { return 5; }});
    for (SInt32 api : {0, 1, 4, 5}) {
        SCOPED_TRACE(api);
        s_API = api;
        EXPECT_FALSE(GetPlayerGfxDeviceHooks().initializeGfxDevice());
        EXPECT_FALSE(IsGfxDevice());
        EXPECT_EQ(GetPlatformGfxDeviceHooks().prepareScreenBlitTexture(2, 2, false), 5);
    }
    ResetSeamTable<GfxTextureHooks>();
    s_API = 2;
    ASSERT_TRUE(GetPlayerGfxDeviceHooks().initializeGfxDevice());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES20);
    GetPlayerGfxDeviceHooks().destroyGfxDevice();
    EXPECT_FALSE(IsGfxDevice());
    GetPlayerGfxDeviceHooks().destroyGfxDevice();  // nothing left: no effect
    ResetPlayerHooks();
    ResetPlatformGfxDeviceHooks();
    ResetPlatformLayerHooks();
    ResetDevicePlatformHooksGLES();
    iOS::GLESContext::SetCurrent(nullptr);
    s_Context.reset();
}

}  // namespace
