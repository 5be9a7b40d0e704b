/*
 * Tests contexts against a real EGL and OpenGL ES implementation: clearing and reading back
 * pixels, sharing objects within a group, refusing unknown APIs, and tying renderbuffers to
 * layers. The first three tests work on contexts alone. The drawable test launches an application
 * first, because it needs a main screen, a window and views, and its steps build on one
 * renderbuffer that is tied, untied and tied again.
 */
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Platform/iOS/View.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace iOS {
namespace {

// Reads the bound read framebuffer's pixel at (x, y) as RGBA bytes.
std::array<uint8_t, 4> PixelAt(int x, int y)
{
    // The bottom-left pixel is (0, 0), as GL counts rows upwards. Reading RGBA as unsigned bytes
    // is a combination ES accepts for a normalised colour buffer such as RGBA8.
    std::array<uint8_t, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Owns a framebuffer and a renderbuffer name and deletes both at the end of its scope, also when
// an ASSERT leaves the test early. GL ignores a name of 0, so a half-filled object may be
// destroyed too.
struct Framebuffer {
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    ~Framebuffer()
    {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &renderbuffer);
    }
};

TEST(GLESContext, HeadlessES3ClearsAFramebufferObjectToExactlyTheColourReadBack)
{
    auto context = GLESContext::Create(kGLESAPI3);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->API(), kGLESAPI3);
    EXPECT_GE(context->MajorVersion(), 3);
    ASSERT_TRUE(GLESContext::SetCurrent(context.get()));
    EXPECT_EQ(GLESContext::Current(), context.get());
    {
        // The inner scope ends before the context is released below, so the objects are deleted
        // while their context is still current.
        Framebuffer fb;
        glGenRenderbuffers(1, &fb.renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, fb.renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 32);
        glGenFramebuffers(1, &fb.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, fb.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.renderbuffer);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, 64, 32);
        // The components are whole multiples of 1/255, so an 8-bit buffer can hold them: 51 / 255
        // is 0.2 and is stored as 51 again. That is why the test can ask for equality without a
        // tolerance.
        glClearColor(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The first and last pixel of the 64x32 buffer and one in between, so a clear that covered
        // only part of it would show.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 31}, std::pair{20, 10}})
            EXPECT_EQ(PixelAt(x, y), (std::array<uint8_t, 4>{51, 102, 153, 255}));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    EXPECT_TRUE(GLESContext::SetCurrent(nullptr));
    EXPECT_EQ(GLESContext::Current(), nullptr);
}

TEST(GLESContext, ContextsOfOneShareGroupSeeEachOthersObjects)
{
    auto first = GLESContext::Create(kGLESAPI3);
    ASSERT_NE(first, nullptr);
    // Passing the first context's group makes the count 2. The third context gets no group and so
    // starts its own.
    auto second = GLESContext::Create(kGLESAPI3, first->Sharegroup());
    auto stranger = GLESContext::Create(kGLESAPI3);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(stranger, nullptr);
    EXPECT_EQ(second->Sharegroup(), first->Sharegroup());
    EXPECT_EQ(first->Sharegroup()->ContextCount(), 2u);
    ASSERT_TRUE(GLESContext::SetCurrent(first.get()));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // glGenTextures merely reserves a name. The texture exists from its first bind, and
    // glIsTexture would answer false without it.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Completes the first context's commands before another context looks at the object.
    glFinish();
    ASSERT_TRUE(GLESContext::SetCurrent(second.get()));
    EXPECT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(GLESContext::SetCurrent(stranger.get()));
    EXPECT_FALSE(glIsTexture(texture));
    // The stranger is current at this point, so this destroys a context that is not current and
    // shows that it leaves the group. The next reset covers the current one.
    second.reset();
    EXPECT_EQ(first->Sharegroup()->ContextCount(), 1u);
    stranger.reset();
    EXPECT_EQ(GLESContext::Current(), nullptr) << "a destroyed current context is no longer current";
}

TEST(GLESContext, AnES2ContextCanBeMadeAndUnknownAPIsAreRefused)
{
    Testing::LogRecorder log;
    auto context = GLESContext::Create(kGLESAPI2);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->API(), kGLESAPI2);
    // A lower bound is tested, as the implementation may hand out a newer version than the one
    // requested.
    EXPECT_GE(context->MajorVersion(), 2);
    // Both values are turned down by the API check in Create before EGL is asked, and the message
    // carries the number.
    EXPECT_EQ(GLESContext::Create(4), nullptr);
    EXPECT_EQ(GLESContext::Create(0), nullptr);
    EXPECT_TRUE(log.Contains("No OpenGL ES context of API 4"));
}

class DrawableTest : public Testing::HeadlessAppTest {};

TEST_F(DrawableTest, ALayersDrawableBacksARenderbufferOfItsPixelSizeAndPresentsOnItsScreen)
{
    Launch(ApplicationConfig());
    auto context = GLESContext::Create(kGLESAPI3);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GLESContext::SetCurrent(context.get()));
    Window window(Screen::Main()->Bounds());
    // 100x50 points at a content scale of 2 make a drawable of 200x100 pixels, the size expected
    // of the renderbuffer below.
    View view(MakeRect(0, 0, 100, 50), LayerKind::GLES);
    view.SetContentScaleFactor(2);
    window.AddSubview(&view);
    Framebuffer fb;
    glGenRenderbuffers(1, &fb.renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.renderbuffer);
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&view.GetLayer()));
    GLint width = 0, height = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    EXPECT_TRUE(context->PresentRenderbuffer());
    EXPECT_EQ(Screen::Main()->PresentCount(), 1u) << "a virtual screen counts what it is shown";

    Testing::LogRecorder log;
    // The renderbuffer keeps its storage but loses its entry in the drawable table, which is what
    // a present looks for.
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(nullptr));
    EXPECT_FALSE(context->PresentRenderbuffer()) << "an untied renderbuffer has nothing to present";
    // Two refusals with different reasons: this layer is not of the GLES kind, and the next one
    // is, but has a width of 0.
    View plain(MakeRect(0, 0, 10, 10));
    EXPECT_FALSE(context->RenderbufferStorageFromDrawable(&plain.GetLayer()));
    View empty(MakeRect(0, 0, 0, 10), LayerKind::GLES);
    EXPECT_FALSE(context->RenderbufferStorageFromDrawable(&empty.GetLayer()));
    EXPECT_TRUE(log.Contains("not an OpenGL ES layer"));
    EXPECT_TRUE(log.Contains("is empty"));

    // A layer destroyed while tied unties its renderbuffer.
    {
        // The view is destroyed at the end of this scope while its layer is still tied. The
        // present after it must fail instead of following a pointer to the dead layer.
        View gone(MakeRect(0, 0, 8, 8), LayerKind::GLES);
        window.AddSubview(&gone);
        ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&gone.GetLayer()));
    }
    EXPECT_FALSE(context->PresentRenderbuffer());
    GLESContext::SetCurrent(nullptr);
}

}  // namespace
}  // namespace iOS
