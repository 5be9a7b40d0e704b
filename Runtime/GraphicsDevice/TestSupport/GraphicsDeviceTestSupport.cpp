/*
 * Gives the device tests a real GL context and device, with hooks standing in for the shell. The
 * fixtures build on each other: the base makes the context and starts the device, the render
 * fixture adds a back buffer and opens a frame, and the program fixture adds a clean program
 * binding and a console object. Tear-down goes the other way, because GL objects can only be
 * deleted while their context is current. The hook lambdas capture nothing, so the context and API
 * they report are kept in file statics.
 */
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"

#include "Platform/iOS/GLESContext.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderTargetsGLES.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerHooks.h"

#include <GLES3/gl3.h>

namespace {
int s_Presents = 0;
int s_API = 3;
// Set by the first test that makes a context and not cleared at tear-down, so it speaks for the
// whole process.
bool s_ContextMade = false;
iOS::GLESContext* s_TestContext = nullptr;
}  // namespace

int GetTestPresentCount() { return s_Presents; }

bool GraphicsDeviceTest::ContextMadeBefore() { return s_ContextMade; }

TestFramebuffer::TestFramebuffer(int w, int h) : width(w), height(h)
{
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // One packed renderbuffer serves as both the depth and the stencil attachment.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The context that made the names must be current. GL ignores the name 0, which LoseContext relies
// on to make this destructor do nothing.
TestFramebuffer::~TestFramebuffer()
{
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

void GraphicsDeviceTest::SetUp()
{
    m_Root = std::make_unique<TemporaryFolder>();
    SetApplicationRootPath(m_Root->GetPath().c_str());
    CreateFileSystemRegistry();
    m_Context = iOS::GLESContext::Create(m_API == 2 ? iOS::kGLESAPI2 : iOS::kGLESAPI3);
    // A failed assert only leaves this function, so derived fixtures check HasFatalFailure before
    // they go on.
    ASSERT_NE(m_Context, nullptr);
    s_ContextMade = true;
    ASSERT_TRUE(iOS::GLESContext::SetCurrent(m_Context.get()));
    // Needs the current context, and comes before the device is created so that errors in the
    // device's own start fail the test too.
    InstallGLErrorCallback();
    // The shell's side of the device's start: the test's context is the start-up and the main display's
    // context, and a present is only counted.
    s_TestContext = m_Context.get();
    // The hooks return what the statics hold when they are called, so both are set before the
    // device starts.
    s_API = m_API;
    SetPlatformDisplayHooks({.getMainDisplayContextGLES = [] { return s_TestContext; }});
    SetPlatformRenderingHooks({
        .callbackPresent = [](const VexilFrameStats*) { ++s_Presents; },
        .getSelectedRenderingAPI = [] { return SInt32(s_API); },
        .getStartupEAGLContext = [] { return s_TestContext; },
    });
    RegisterGraphicsDeviceModule();
    ASSERT_TRUE(GetPlayerGfxDeviceHooks().initializeGfxDevice());
    ASSERT_NE(GetGfxDeviceGLES(), nullptr);
}

void GraphicsDeviceTest::TearDown()
{
    // The device goes first, while its context is still current and the hooks are still in place.
    GetPlayerGfxDeviceHooks().destroyGfxDevice();
    ResetPlayerHooks();
    ResetPlatformGfxDeviceHooks();
    ResetPlatformLayerHooks();
    ResetDevicePlatformHooksGLES();
    s_TestContext = nullptr;
    // SetUp may have failed to make a context, and then no callback was installed.
    if (m_Context != nullptr)
        UninstallGLErrorCallback();
    iOS::GLESContext::SetCurrent(nullptr);
    m_Context.reset();
    DestroyFileSystemRegistry();
    SetApplicationRootPath(nullptr);
    m_Root.reset();
}

// Reads whichever framebuffer is bound for reading, without going through the device as ReadPixel
// does. y counts from the bottom.
std::array<uint8_t, 4> GraphicsDeviceTest::PixelAt(int x, int y)
{
    std::array<uint8_t, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

void GLESRenderTest::SetUp()
{
    GraphicsDeviceTest::SetUp();
    if (HasFatalFailure())
        return;
    m_Framebuffer = std::make_unique<TestFramebuffer>(kSize, kSize);
    const RenderSurfaceDesc desc{kSize, kSize, 1, 1};
    m_Color = InitRenderSurfaceGLES(nullptr, true, 2, 0, m_Framebuffer->color, GL_RGBA8, 0, desc);
    m_Depth = InitRenderSurfaceGLES(nullptr, false, 2, 0, m_Framebuffer->depth, GL_DEPTH24_STENCIL8, 0, desc);
    // The back buffer is set before BeginFrame, so the frame opens with a target to draw to.
    RegisterShellFramebuffer();
    Device().BeginFrame();
}

void GLESRenderTest::TearDown()
{
    // A test may have destroyed the device itself, and then the handles are only dropped. The two
    // buffers are created together, so checking one is enough.
    if (IsGfxDevice() && m_QuadVertices != nullptr) {
        Device().DeleteVertexBuffer(m_QuadVertices);
        Device().DeleteIndexBuffer(m_QuadIndices);
    }
    m_QuadVertices = nullptr;
    m_QuadIndices = nullptr;
    m_QuadDeclaration = nullptr;
    // The frame is closed only if the test has not already ended it.
    if (IsGfxDevice() && Device().IsInsideFrame())
        Device().EndFrame();
    FreeRenderSurfaceGLES(m_Color);
    FreeRenderSurfaceGLES(m_Depth);
    m_Color = m_Depth = nullptr;
    // Deletes GL names, so it has to come before the base TearDown releases the context.
    m_Framebuffer.reset();
    GraphicsDeviceTest::TearDown();
}

void GLESProgramTest::SetUp()
{
    GLESRenderTest::SetUp();
    if (HasFatalFailure())
        return;
    ResetProgramBindingGLES();
    // Built only once the rest of the set-up has succeeded. TearDown resets it first, before the
    // device goes, and resetting an empty one does nothing.
    m_Console.emplace();
}

void GLESProgramTest::TearDown()
{
    m_Console.reset();
    ConstantBuffersGLES::Clear();
    GLESRenderTest::TearDown();
}

void GLESProgramTest::ClearTo(float r, float g, float b)
{
    const float color[4] = {r, g, b, 1.0f};
    Device().Clear(kGfxClearColor, color, 1.0f, 0);
}

void GLESRenderTest::DrawTestQuad(const ShaderChannelAssignment& channels, const float corners[4][3])
{
    // Two triangles, 0-2-1 and 2-3-1, share the edge between corners 1 and 2. With corners in the
    // order bottom left, bottom right, top left, top right, both wind clockwise; another order may
    // fold the quad or flip its facing.
    const UInt16 indices[6] = {0, 2, 1, 2, 3, 1};
    // Made at the first draw and kept until TearDown; later calls only upload new corners.
    if (m_QuadVertices == nullptr) {
        ChannelInfoArray layout{};
        layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        m_QuadDeclaration = Device().GetVertexDeclaration(layout);
        m_QuadVertices = Device().CreateVertexBuffer();
        m_QuadIndices = Device().CreateIndexBuffer();
    }
    Device().UpdateVertexBuffer(m_QuadVertices, 0, 1, 4 * 3 * sizeof(float), corners, 0);
    Device().UpdateIndexBuffer(m_QuadIndices, 0, 1, sizeof(indices), indices, 0);
    // The stride of 12 is three 4-byte floats, matching the layout above and the 48 bytes uploaded
    // for four corners.
    const VertexStreamSource stream{m_QuadVertices, 12};
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.indexCount = 6;
    range.vertexCount = 4;
    Device().DrawBuffers(m_QuadIndices, &stream, 1, &range, 1, m_QuadDeclaration, channels);
}

void GLESRenderTest::LoseContext()
{
    // The callback belongs to the old context, so it is removed while that one is still current.
    UninstallGLErrorCallback();
    std::shared_ptr<iOS::GLESContext> replacement =
        iOS::GLESContext::Create(m_API == 2 ? iOS::kGLESAPI2 : iOS::kGLESAPI3);
    // The new context stays in a local until it is current: if either assert fails, m_Context
    // still holds the old one.
    ASSERT_NE(replacement, nullptr);
    ASSERT_TRUE(iOS::GLESContext::SetCurrent(replacement.get()));
    m_Context = std::move(replacement);  // the last context of its group: its objects are gone
    InstallGLErrorCallback();
    s_TestContext = m_Context.get();
    ResetDevicePlatformHooksGLES();  // the platform fetches the shell's new context

    // The old names mean nothing now, or something else once the new context hands them out again.
    m_Framebuffer->framebuffer = m_Framebuffer->color = m_Framebuffer->depth = 0;
    // The new object is built before the assignment destroys the old one. Had the old names not
    // been zeroed, that destructor could delete the new objects, as a new context may hand out the
    // same numbers again.
    m_Framebuffer = std::make_unique<TestFramebuffer>(kSize, kSize);
    const RenderSurfaceDesc desc{kSize, kSize, 1, 1};
    // The existing records are filled again in place, so m_Color and m_Depth keep their addresses.
    InitRenderSurfaceGLES(m_Color, true, 2, 0, m_Framebuffer->color, GL_RGBA8, 0, desc);
    InitRenderSurfaceGLES(m_Depth, false, 2, 0, m_Framebuffer->depth, GL_DEPTH24_STENCIL8, 0, desc);
}

// Separate from SetUp so that it can be called again after LoseContext, which makes a new
// framebuffer but does not register it.
void GLESRenderTest::RegisterShellFramebuffer()
{
    CacheFramebufferForSurfacesGLES(m_Color, m_Depth, m_Framebuffer->framebuffer);
    SetBackBufferSurfacesGLES(m_Color, m_Depth);
}

std::array<uint8_t, 4> GLESRenderTest::ReadPixel(int x, int y)
{
    std::array<uint8_t, 4> pixel{};
    // A failed capture does not stop the test here. The array starts at zero, so if nothing was
    // written the caller gets 0, 0, 0, 0.
    EXPECT_TRUE(Device().CaptureScreenshot(x, y, 1, 1, pixel.data()));
    return pixel;
}
