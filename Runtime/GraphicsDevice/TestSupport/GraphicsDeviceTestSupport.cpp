#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"

#include "Platform/iOS/GLESContext.h"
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
iOS::GLESContext* s_TestContext = nullptr;
}  // namespace

int GetTestPresentCount() { return s_Presents; }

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
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TestFramebuffer::~TestFramebuffer()
{
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

void GraphicsDeviceTest::SetUp()
{
    m_Context = iOS::GLESContext::Create(iOS::kGLESAPI3);
    ASSERT_NE(m_Context, nullptr);
    ASSERT_TRUE(iOS::GLESContext::SetCurrent(m_Context.get()));
    // The shell's side of the device's start: the test's context is the start-up and the main display's
    // context, and a present is only counted.
    s_TestContext = m_Context.get();
    SetPlatformDisplayHooks({.getMainDisplayContextGLES = [] { return s_TestContext; }});
    SetPlatformRenderingHooks({
        .callbackPresent = [](const VexilFrameStats*) { ++s_Presents; },
        .getSelectedRenderingAPI = [] { return SInt32(3); },
        .getStartupEAGLContext = [] { return s_TestContext; },
    });
    RegisterGraphicsDeviceModule();
    ASSERT_TRUE(GetPlayerGfxDeviceHooks().initializeGfxDevice());
    ASSERT_NE(GetGfxDeviceGLES(), nullptr);
}

void GraphicsDeviceTest::TearDown()
{
    GetPlayerGfxDeviceHooks().destroyGfxDevice();
    ResetPlayerHooks();
    ResetPlatformGfxDeviceHooks();
    ResetPlatformLayerHooks();
    ResetDevicePlatformHooksGLES();
    s_TestContext = nullptr;
    iOS::GLESContext::SetCurrent(nullptr);
    m_Context.reset();
}

std::array<uint8_t, 4> GraphicsDeviceTest::PixelAt(int x, int y)
{
    std::array<uint8_t, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}
