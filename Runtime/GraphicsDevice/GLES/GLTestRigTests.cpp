// The rig the device and shader tests stand on: GL errors fail a test, counted calls, the shell's framebuffer.
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using Pixel = std::array<uint8_t, 4>;

// 0xFFFF is no GL capability, so the call raises GL_INVALID_ENUM. The macro passes only if exactly
// one non-fatal failure containing "GL error" is reported while its statement runs.
TEST_F(GraphicsDeviceTest, AnUnexpectedGLErrorFailsTheTest) { EXPECT_NONFATAL_FAILURE(glEnable(0xFFFF), "GL error"); }

TEST_F(GraphicsDeviceTest, ErrorsProvokedOnPurposeAreCounted)
{
    // Two, because each of the next two calls passes an invalid enum and so raises one error.
    ExpectGLErrors expected(2);
    glEnable(0xFFFF);
    glBindTexture(0xFFFF, 1);
    EXPECT_EQ(expected.Seen(), 2);
    // glGetError hands back one recorded flag per call, so it is read until nothing is left for a
    // later check to find.
    while (glGetError() != GL_NO_ERROR) {}
}

TEST_F(GraphicsDeviceTest, TooFewProvokedErrorsFailTheTest)
{
    // The inner braces end the object's lifetime inside the macro, where its shortfall of one
    // expected and none seen must be reported.
    EXPECT_NONFATAL_FAILURE({ ExpectGLErrors expected(1); }, "GL errors provoked on purpose");
}

class GLESRenderRigTest : public GLESRenderTest {};

TEST_F(GLESRenderRigTest, TheShellsFramebufferIsTheBackBuffer)
{
    GLint width = 0, height = 0, depthBits = 0, stencilBits = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, m_Framebuffer->color);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Framebuffer->depth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &depthBits);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_STENCIL_SIZE, &stencilBits);
    EXPECT_EQ(width, kSize);
    EXPECT_EQ(height, kSize);
    EXPECT_EQ(depthBits, 24);
    EXPECT_EQ(stencilBits, 8);

    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), m_Framebuffer->framebuffer);
    // BeginFrame only marks the load actions; the clear to opaque black waits for the first use of
    // the target.
    EXPECT_EQ(ReadPixel(0, 0), (Pixel{0, 0, 0, 255}));  // frames start cleared
    const float color[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    Device().Clear(kGfxClearColor, color, 1.0f, 0);
    EXPECT_EQ(ReadPixel(kSize - 1, kSize - 1), (Pixel{255, 0, 255, 255}));
}

TEST_F(GLESRenderRigTest, TheCountingLayerSeesEveryTableCall)
{
    // Taken before the counter exists, as the reference for both pointer comparisons below.
    const auto clear = g_GL.glClear;
    {
        GLCallCounter counter;
        EXPECT_NE(g_GL.glClear, clear);
        // Colours GL does not hold yet: each clear sends its own.
        const float color[4] = {0, 0, 1, 1};
        const float other[4] = {1, 0, 0, 1};
        Device().Clear(kGfxClearColor, color, 1.0f, 0);
        Device().Clear(kGfxClearColor, other, 1.0f, 0);
        EXPECT_EQ(counter.Count("glClear"), 2u);
        // ClearBound skips glClearColor when m_GLClearColor already matches: blue then red gives
        // 2, blue twice would give at most 1.
        EXPECT_EQ(counter.Count("glClearColor"), 2u);
        EXPECT_EQ(counter.Count("glDrawArrays"), 0u);
        EXPECT_EQ(counter.Count("glNoSuchFunction"), 0u);
        // Two clears and two colours make 4; state changes along the way may add more, hence a
        // lower bound.
        EXPECT_GE(counter.Total(), 4u);
        counter.Reset();
        EXPECT_EQ(counter.Total(), 0u);
    }
    EXPECT_EQ(g_GL.glClear, clear);  // restored
}

}  // namespace
