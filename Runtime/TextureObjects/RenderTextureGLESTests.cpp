#include "Runtime/TextureObjects/RenderTexture.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Persistence/TextureLoadHooks.h"
#include "Runtime/Textures/TextureBaseHooks.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Pixel = std::array<uint8_t, 4>;

// Render textures on the OpenGL ES 3 device over llvmpipe, with the object system and the texture classes.
class RenderTextureGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects});
    }
    void TearDown() override
    {
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }

    RenderTexture* MakeRT(SInt32 width, SInt32 height, SInt32 samples = 1)
    {
        RenderTexture* texture = MakeTextureObject<RenderTexture>();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetAntiAliasing(samples);
        texture->AwakeFromLoad(kDefaultAwakeFromLoad);
        return texture;
    }
    // Red, green / blue, white quadrants (bottom row first), sampled without filtering.
    Texture2D* MakeQuadrants()
    {
        Texture2D* texture = MakeTextureObject<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
        const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        std::memcpy(texture->GetTexData()->GetData(), texels, sizeof(texels));
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->AwakeFromLoad(kDefaultAwakeFromLoad);
        return texture;
    }
    // Live GL objects of a kind: every name up to the next one the driver would hand out.
    static GLint Objects(GLboolean (*isObject)(GLuint), void (*generate)(GLsizei, GLuint*),
                         void (*remove)(GLsizei, const GLuint*))
    {
        GLuint next = 0;
        generate(1, &next);
        remove(1, &next);
        GLint count = 0;
        for (GLuint name = 1; name < next; ++name)
            count += isObject(name) ? 1 : 0;
        return count;
    }
    struct Counts {
        GLint textures, framebuffers, renderbuffers;
        size_t cachedFramebuffers;
        SInt64 bytes;
        bool operator==(const Counts&) const = default;
    };
    Counts Count()
    {
        return {Objects(glIsTexture, glGenTextures, glDeleteTextures),
                Objects(glIsFramebuffer, glGenFramebuffers, glDeleteFramebuffers),
                Objects(glIsRenderbuffer, glGenRenderbuffers, glDeleteRenderbuffers),
                Device().GetFramebufferCacheSize(), Device().GetFrameStats().renderTextureBytes};
    }

    EngineTestScope m_Engine;
};

TEST_F(RenderTextureGLESTest, DrawIntoARenderTextureThenSampleIt)
{
    Texture2D* quadrants = MakeQuadrants();
    RenderTexture* target = MakeRT(64, 64);
    ASSERT_TRUE(RenderTexture::SetActive(target));
    EXPECT_EQ(Device().GetPendingSetup().color[0], target->GetColorSurface());
    Device().BlitTexture(quadrants->GetTextureID(), false);
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    Device().BlitTexture(target->GetTextureID(), false);
    // The blits filter linearly: quadrant centres are within a few steps of their colour.
    const struct {
        int x, y;
        Pixel colour;
    } expected[] = {{64, 64, {255, 0, 0, 255}},
                    {192, 64, {0, 255, 0, 255}},
                    {64, 192, {0, 0, 255, 255}},
                    {192, 192, {255, 255, 255, 255}}};
    for (const auto& e : expected) {
        const Pixel seen = ReadPixel(e.x, e.y);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(seen[size_t(c)], e.colour[size_t(c)], 12) << e.x << ", " << e.y << " channel " << c;
    }
    DeleteObject(target);
    DeleteObject(quadrants);
}

TEST_F(RenderTextureGLESTest, AFourTimesMultisampledTextureResolvesWhenAnotherTargetBecomesActive)
{
    RenderTexture* msaa = MakeRT(32, 32, 4);
    ASSERT_TRUE(msaa->Create());
    ASSERT_NE(msaa->GetResolveSurface(), nullptr);
    EXPECT_EQ(msaa->GetColorSurface()->samples, 4);
    EXPECT_EQ(msaa->GetColorSurface()->textureID, 0);
    EXPECT_EQ(msaa->GetResolveSurface()->textureID, msaa->GetTextureID());
    RenderTexture::SetActive(msaa);
    const float blue[4] = {0, 0, 1, 1};
    Device().Clear(kGfxClearColor | kGfxClearDepth, blue, 1.0f, 0);
    RenderTexture::SetActive(nullptr);
    Device().BlitTexture(msaa->GetTextureID(), false);
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{0, 0, 255, 255}));
    DeleteObject(msaa);
}

TEST_F(RenderTextureGLESTest, ReleasingTheActiveTextureLogsOnceAndTheBackBufferBecomesActive)
{
    RenderTexture* target = MakeRT(32, 32);
    RenderTexture::SetActive(target);
    ConsoleCapture console;
    target->Release();
    EXPECT_EQ(console.Count("Releasing render texture that is set to be RenderTexture.active!"), 1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(Device().GetPendingSetup().color[0], Device().GetBackBufferColorSurface());
    const float red[4] = {1, 0, 0, 1};
    Device().Clear(kGfxClearColor, red, 1.0f, 0);
    EXPECT_EQ(ReadPixel(200, 10), (Pixel{255, 0, 0, 255}));
    EXPECT_FALSE(target->IsCreated());
    DeleteObject(target);
    EXPECT_EQ(console.Count("Releasing render texture"), 1);
}

TEST_F(RenderTextureGLESTest, TenThousandFramesOfPooledTexturesKeepTheDeviceObjectCountsFlat)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    // Each frame borrows one texture of a fixed description and one of twenty sizes: the fixed one is reused,
    // each sized one ages out before its size comes round again, so textures are made and destroyed throughout.
    auto frame = [&](int index) {
        RenderTexture* fixed = pool.Get(64, 64, kDepthFormat24, kRTFormatARGB32, 0, 0, 1);
        RenderTexture* sized = pool.Get(16 + index % 20, 16, kDepthFormatNone, kRTFormatARGB32, 0, 0, 1);
        ASSERT_NE(fixed, nullptr);
        ASSERT_NE(sized, nullptr);
        RenderTexture::SetActive(fixed);
        Device().Clear(kGfxClearColor | kGfxClearDepth, grey, 1.0f, 0);
        RenderTexture::SetActive(sized);
        Device().BlitTexture(fixed->GetTextureID(), false);
        RenderTexture::SetActive(nullptr);
        pool.Release(sized);
        pool.Release(fixed);
        pool.Purge(15);
    };
    for (int i = 0; i < 100; ++i)
        frame(i);
    const Counts settled = Count();
    EXPECT_GT(settled.textures, 0);
    EXPECT_GT(settled.bytes, 0);
    for (int i = 100; i < 10000; ++i) {
        frame(i);
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(Count(), settled);
    EXPECT_EQ(pool.InUseCount(), 0u);
    pool.Purge(0);
    EXPECT_EQ(Device().GetFrameStats().renderTextureBytes, 0);
    EXPECT_EQ(pool.FreeCount(), 0u);
}

// The pool gives a reused texture its sampling settings again every time: the device sends GL only the values
// that differ from what the texture holds. A texture made under a deleted one's GL name starts from GL's defaults.
TEST_F(RenderTextureGLESTest, AReusedTemporaryTextureSendsOnlyTheTextureParametersThatChanged)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    const auto borrow = [&] { return pool.Get(32, 32, kDepthFormatNone, kRTFormatARGB32, 0, 0, 1); };
    const auto draw = [&](RenderTexture* texture) {
        RenderTexture::SetActive(texture);
        Device().Clear(kGfxClearColor, grey, 1.0f, 0);
        RenderTexture::SetActive(nullptr);
    };
    for (int i = 0; i < 2; ++i) {  // made, then reused once
        RenderTexture* texture = borrow();
        ASSERT_NE(texture, nullptr);
        draw(texture);
        pool.Release(texture);
    }
    GLCallCounter counter;
    RenderTexture* texture = borrow();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(counter.Count("glTexParameteri"), 0u) << counter.Summary();
    EXPECT_EQ(counter.Count("glBindTexture"), 0u) << counter.Summary();
    // Its own filter change reaches GL: both filters, not the wrap modes.
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->ApplySettings();
    EXPECT_EQ(counter.Count("glTexParameteri"), 2u) << counter.Summary();
    draw(texture);
    pool.Release(texture);
    // The next reuse puts the pool's filter back, again the two filters alone.
    counter.Reset();
    texture = borrow();
    EXPECT_EQ(counter.Count("glTexParameteri"), 2u) << counter.Summary();
    pool.Release(texture);
    pool.Purge(-1);  // gone, its GL name free for the next texture
    EXPECT_EQ(pool.FreeCount(), 0u);

    counter.Reset();
    texture = borrow();
    ASSERT_NE(texture, nullptr);
    draw(texture);
    EXPECT_GE(counter.Count("glTexParameteri"), 4u) << counter.Summary();
    pool.Release(texture);
}

}  // namespace
