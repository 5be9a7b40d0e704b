#pragma once
// Tests of the device on OpenGL ES (Mesa llvmpipe on a surfaceless EGL context, no window): a headless
// context of the fixture's API made current for the test, any GL error failing the test (GLTestSupport.h),
// the device created on it through the player's hooks, and an offscreen framebuffer standing for the shell's.
// The application root is a temporary folder (with the file-system registry), so that the device's cache
// folders stay in it.
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace iOS {
class GLESContext;
}

// How often the device presented, through the platform's present hook (the tests' stand-in counts).
int GetTestPresentCount();

// A colour renderbuffer (RGBA8) and a depth-stencil renderbuffer (D24S8) in a framebuffer of the given size, as
// the shell makes them.
struct TestFramebuffer {
    TestFramebuffer(int width, int height);
    ~TestFramebuffer();
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
    int width;
    int height;
};

class GraphicsDeviceTest : public ::testing::Test {
protected:
    // The rendering API the shell selected: 3 (OpenGL ES 3.0) unless the fixture says otherwise.
    explicit GraphicsDeviceTest(int api = 3) : m_API(api) {}
    void SetUp() override;
    void TearDown() override;

    GfxDeviceGLES& Device() { return *GetGfxDeviceGLES(); }
    // Whether an earlier test of this process made a context: the driver's display, and the environment it
    // read, are made once per process (CTest runs each test in a process of its own).
    static bool ContextMadeBefore();
    // RGBA of pixel (x, y) of the bound read framebuffer, y from the bottom.
    static std::array<uint8_t, 4> PixelAt(int x, int y);

    int m_API;
    std::shared_ptr<iOS::GLESContext> m_Context;
    std::unique_ptr<TemporaryFolder> m_Root;
};

// The rendering rig of the later device and shader tests: the shell's 256x256 RGBA8 + D24S8 framebuffer
// registered as the device's back buffer, a frame begun on it.
class GLESRenderTest : public GraphicsDeviceTest {
protected:
    static constexpr int kSize = 256;
    explicit GLESRenderTest(int api = 3) : GraphicsDeviceTest(api) {}
    void SetUp() override;
    void TearDown() override;

    // Read back through the device: RGBA of (x, y), y from the bottom.
    std::array<uint8_t, 4> ReadPixel(int x, int y);
    // The context goes with every object in it, as when the system takes it: a new one of the same API is made
    // current and becomes the shell's main context, and the shell makes its framebuffer again in it. The device
    // is not told; its next check of the context is.
    void LoseContext();
    // The shell's framebuffer registered as the device's back buffer (again after a loss the device handled).
    void RegisterShellFramebuffer();
    // A quad of two clockwise triangles (corners lower-left, lower-right, upper-left, upper-right; positions
    // only) drawn through DrawBuffers with the channels the caller's pass applied. The buffers are the
    // fixture's, kept until its end.
    void DrawTestQuad(const ShaderChannelAssignment& channels, const float corners[4][3]);

    std::unique_ptr<TestFramebuffer> m_Framebuffer;
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;

private:
    VertexDeclaration* m_QuadDeclaration = nullptr;
    VertexBuffer* m_QuadVertices = nullptr;
    IndexBuffer* m_QuadIndices = nullptr;
};

// The rig of the program tests: the rendering rig with no program taken as bound, the console captured from
// set-up to tear-down, and the constant buffers dropped at the end.
class GLESProgramTest : public GLESRenderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the console printed since SetUp (or the last clear).
    std::string Console() const { return m_Console->Text(); }
    void ClearConsole() { m_Console->Clear(); }
    void ClearTo(float r, float g, float b);

private:
    std::optional<ConsoleCapture> m_Console;
};
