#pragma once
// Tests of the device: a headless OpenGL ES 3 context made current for the test, the device created on it
// through the player's hooks, and an offscreen framebuffer standing for the shell's.
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace iOS {
class GLESContext;
}

// How often the device presented, through the platform's present hook (the tests' stand-in counts).
int GetTestPresentCount();

// A colour renderbuffer and a depth-stencil renderbuffer in a framebuffer of the given size, as the shell
// makes them.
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
    void SetUp() override;
    void TearDown() override;

    GfxDeviceGLES& Device() { return *GetGfxDeviceGLES(); }
    // RGBA of pixel (x, y) of the bound read framebuffer, y from the bottom.
    static std::array<uint8_t, 4> PixelAt(int x, int y);

    std::shared_ptr<iOS::GLESContext> m_Context;
};
