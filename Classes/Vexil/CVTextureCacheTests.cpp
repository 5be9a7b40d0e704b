/*
 * Checks that video frames become OpenGL ES textures with the right texels, and that texture
 * lifetimes, retain counts and logged failures hold. The usual path is that a helper builds a
 * small BGRA sample buffer, VideoSamplingTakeFrame turns it into a texture, and the texture is
 * drawn and read back against the source pixels. The fixture makes the main display's context
 * current first, since the GL calls here act on the current context. The drawing tests release the
 * sample before they draw, so they depend on the record's own hold on the frame.
 */
#include "Classes/Vexil/CVTextureCache.h"

#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Classes/Vexil/TestSupport/DisplayTestSupport.h"
#include "Classes/Vexil/TestSupport/TextureDraw.h"
#include "Platform/iOS/CoreVideo.h"
#include "Platform/iOS/View.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace DisplayTest {
namespace {

using Pixel = std::array<uint8_t, 4>;

// A sample buffer of a w x h BGRA image whose texels are given as RGBA, rows top first.
iOS::CMSampleBuffer* MakeSample(int w, int h, const std::vector<Pixel>& rgba, iOS::CVPixelBuffer** image = nullptr)
{
    iOS::CVPixelBuffer* buffer = nullptr;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_EQ(iOS::CVPixelBufferCreate(nullptr, w, h, iOS::kCVPixelFormatType_32BGRA, nullptr, &buffer),
              iOS::kCVReturnSuccess);
    // Texels go one after another from the start of the buffer, so this counts on rows without
    // padding and on no more than w x h entries. Red and blue change places: {10, 20, 30, 255} is
    // stored as 30, 20, 10, 255.
    for (size_t i = 0; i < rgba.size(); ++i) {
        uint8_t* texel = buffer->Bytes() + i * 4;
        texel[0] = rgba[i][2];
        texel[1] = rgba[i][1];
        texel[2] = rgba[i][0];
        texel[3] = rgba[i][3];
    }
    iOS::CMSampleBuffer* sample = nullptr;
    iOS::CMSampleBufferCreateForImageBuffer(buffer, iOS::kCMTimeZero, &sample);
    // A caller that asks for the image takes over the creating reference and must release it;
    // otherwise the image lives only as long as the sample holds it.
    if (image != nullptr)
        *image = buffer;
    else
        iOS::CFRelease(buffer);
    return sample;
}

class VideoSamplingTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        // The context is fetched after the base fixture is up and made current before the error
        // callback goes in.
        DisplayFixture::SetUp();
        SetCurrentEAGLContext(GetMainDisplayContextGLES());
        InstallGLErrorCallback();
    }
    void TearDown() override
    {
        UninstallGLErrorCallback();
        DisplayFixture::TearDown();
    }
    void SelectAPI(SInt32 (*api)())
    {
        // The whole current set is copied before the reset and one getter changed, so the other
        // hooks come back as they were. The getter is a plain function pointer: a lambda passed
        // here can't capture.
        PlatformRenderingHooks rendering = GetPlatformRenderingHooks();
        rendering.getSelectedRenderingAPI = api;
        ResetSeamTable<PlatformRenderingHooks>();  // reinstalled whole, this file its owner
        SetPlatformRenderingHooks(rendering);
    }
};

TEST_F(VideoSamplingTest, AFrameBecomesATextureThatDrawsItsTexelsAndTheNextFrameReplacesIt)
{
    // The eight colours all differ, so a swapped row or column shows. {10, 20, 30} and {200, 100,
    // 50} also have three different channels, so a swap of any two channels shows.
    const std::vector<Pixel> first = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},  {255, 255, 0, 255},
                                      {0, 255, 255, 255}, {255, 0, 255, 255}, {10, 20, 30, 255}, {200, 100, 50, 255}};
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    ASSERT_NE(sampling.cvTextureCache, nullptr);
    EXPECT_EQ(VideoSamplingCurrentTexture(&sampling), 0);

    iOS::CMSampleBuffer* sample = MakeSample(4, 2, first);
    int width = 0, height = 0;
    intptr_t texture = VideoSamplingTakeFrame(&sampling, sample, &width, &height);
    iOS::CFRelease(sample);
    ASSERT_NE(texture, 0);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(VideoSamplingCurrentTexture(&sampling), texture);
    EXPECT_FALSE(IsCVTextureFlipped(sampling.cvTextureCacheTexture));
    // Drawn texel for texel; row 0 of the read-back is the bottom, the image's second row.
    std::vector<Pixel> drawn = TextureDraw::DrawTexture(GLuint(texture), 4, 2);
    // i / 4 is the image row and i % 4 the column: texel 1 (top row) is compared with drawn[(1 -
    // 0) * 4 + 1], which is drawn[5], and texel 5 (second row) with drawn[1].
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[(1 - i / 4) * 4 + i % 4], first[i]);
    }

    sample = MakeSample(4, 2, std::vector<Pixel>(8, Pixel{40, 80, 120, 255}));
    intptr_t second = VideoSamplingTakeFrame(&sampling, sample, &width, &height);
    iOS::CFRelease(sample);
    ASSERT_NE(second, 0);
    EXPECT_EQ(VideoSamplingCurrentTexture(&sampling), second);
    // The replaced frame's texture is gone once the cache was flushed: one frame's texture per stream.
    if (second != texture) {
        // GL may give a freed name out again, and then the equal handle is rightly alive; only an
        // old name that differs can be tested.
        EXPECT_FALSE(glIsTexture(GLuint(texture)));
    }
    // The test flushes nothing itself, so an empty list means that taking the second frame did.
    EXPECT_EQ(static_cast<iOS::CVOpenGLESTextureCache*>(sampling.cvTextureCache)->PendingDeletionCount(), 0u);
    for (const Pixel& pixel : TextureDraw::DrawTexture(GLuint(second), 4, 2))
        EXPECT_EQ(pixel, (Pixel{40, 80, 120, 255}));

    VideoSamplingRelease(&sampling);
    EXPECT_EQ(sampling.cvTextureCache, nullptr);
    EXPECT_EQ(sampling.cvTextureCacheTexture, nullptr);
    EXPECT_EQ(sampling.cvImageBuffer, nullptr);
    EXPECT_FALSE(glIsTexture(GLuint(second)));
}

// A frame's texture is bound on whichever unit the device left active: unless the device is told, its next draw
// with the texture it bound there takes GL's binding for its own and samples the video's texture, or none.
TEST_F(VideoSamplingTest, TakingAFrameTellsTheDeviceAfterItsLastBindOnTheActiveUnit)
{
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    // Unit 3 besides unit 0 catches code that works only while GL's default unit is active.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE3}) {
        SCOPED_TRACE(unit - GL_TEXTURE0);
        // What the device bound for its last draw.
        GLuint deviceTexture = 0;
        glGenTextures(1, &deviceTexture);
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, deviceTexture);
        // Reset after the test's own bind, so a match below can only come from a report made while
        // the frame was taken.
        m_Device->calls.clear();
        m_Device->toldTextureBinding = ~0u;

        iOS::CMSampleBuffer* sample = MakeSample(2, 2, std::vector<Pixel>(4, Pixel{1, 2, 3, 255}));
        int width = 0, height = 0;
        ASSERT_NE(VideoSamplingTakeFrame(&sampling, sample, &width, &height), 0);
        iOS::CFRelease(sample);

        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_NE(GLuint(bound), deviceTexture);  // the shell's binds replaced the device's
        EXPECT_GE(m_Device->Count("texturebinding"), 1u);
        EXPECT_EQ(m_Device->toldTextureBinding, GLuint(bound));  // told after the last of them
        glDeleteTextures(1, &deviceTexture);
    }
    // Back to GL's default unit, so that unit 3 from the last pass doesn't carry over.
    glActiveTexture(GL_TEXTURE0);
    VideoSamplingRelease(&sampling);
}

TEST_F(VideoSamplingTest, FramesOfChangingSizesEachDrawTheirOwnTexelsAndOnlyTheLatestTextureLives)
{
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    struct Step {
        int width, height;
        Pixel colour;
    };
    intptr_t previous = 0;
    // The size shrinks, stays the same with a new colour, then grows back, so a reused texture of
    // the wrong size or with old texels fails at one of the steps.
    for (const Step& step : {Step{4, 2, {200, 10, 20, 255}}, Step{2, 2, {10, 200, 20, 255}},
                             Step{2, 2, {10, 20, 200, 255}}, Step{4, 2, {90, 90, 90, 255}}}) {
        SCOPED_TRACE(testing::Message() << step.width << "x" << step.height);
        iOS::CMSampleBuffer* sample =
            MakeSample(step.width, step.height, std::vector<Pixel>(size_t(step.width * step.height), step.colour));
        int width = 0, height = 0;
        intptr_t texture = VideoSamplingTakeFrame(&sampling, sample, &width, &height);
        iOS::CFRelease(sample);
        ASSERT_NE(texture, 0);
        EXPECT_EQ(width, step.width);
        // The replaced frame's texture either carries this frame now or is gone.
        if (previous != 0 && previous != texture) {
            EXPECT_FALSE(glIsTexture(GLuint(previous)));
        }
        for (const Pixel& pixel : TextureDraw::DrawTexture(GLuint(texture), step.width, step.height))
            EXPECT_EQ(pixel, step.colour);
        previous = texture;
    }
    VideoSamplingRelease(&sampling);
    EXPECT_FALSE(glIsTexture(GLuint(previous)));
}

TEST_F(VideoSamplingTest, ATextureMadeAgainInAReplacedOnesPlaceStartsWithAFreshTexturesSampling)
{
    void* cache = CreateCVTextureCache();
    ASSERT_NE(cache, nullptr);
    iOS::CMSampleBuffer* sample = MakeSample(2, 2, std::vector<Pixel>(4, Pixel{1, 2, 3, 255}));
    // Borrowed from the sample, so the sample must stay until the second texture is made.
    iOS::CVPixelBuffer* image = iOS::CMSampleBufferGetImageBuffer(sample);
    void* first = CreateTextureFromCVTextureCache(cache, image, 2, 2);
    ASSERT_NE(first, nullptr);
    glBindTexture(GL_TEXTURE_2D, GLuint(GetGLTextureFromCVTextureCache(first)));
    // Both values differ from those of a new texture, so one that survives into the second texture
    // shows.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The reference goes before the flush, as the cache can only let go of textures that are no
    // longer held.
    iOS::CFRelease(first);
    FlushCVTextureCache(cache);

    void* second = CreateTextureFromCVTextureCache(cache, image, 2, 2);
    ASSERT_NE(second, nullptr);
    GLint minFilter = 0, wrapS = 0;
    glBindTexture(GL_TEXTURE_2D, GLuint(GetGLTextureFromCVTextureCache(second)));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glBindTexture(GL_TEXTURE_2D, 0);
    // GL's initial values for a new 2D texture, not the ones set on the first.
    EXPECT_EQ(minFilter, GL_NEAREST_MIPMAP_LINEAR);
    EXPECT_EQ(wrapS, GL_REPEAT);
    iOS::CFRelease(second);
    iOS::CFRelease(sample);
    iOS::CFRelease(cache);
}

TEST_F(VideoSamplingTest, AOneByOneFrameIsTakenLikeAnyOther)
{
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    iOS::CMSampleBuffer* sample = MakeSample(1, 1, {{9, 99, 199, 255}});
    int width = 0, height = 0;
    intptr_t texture = VideoSamplingTakeFrame(&sampling, sample, &width, &height);
    iOS::CFRelease(sample);
    ASSERT_NE(texture, 0);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(TextureDraw::DrawTexture(GLuint(texture), 1, 1)[0], (Pixel{9, 99, 199, 255}));
    VideoSamplingRelease(&sampling);
}

TEST_F(VideoSamplingTest, AFailedTextureAnswersZeroButKeepsTheFrameRetained)
{
    ConsoleCapture console;
    CMVideoSampling sampling = {};  // no cache: texture creation fails
    iOS::CVPixelBuffer* image = nullptr;
    iOS::CMSampleBuffer* sample = MakeSample(2, 2, std::vector<Pixel>(4, Pixel{1, 2, 3, 255}), &image);
    int width = 0, height = 0;
    EXPECT_EQ(VideoSamplingTakeFrame(&sampling, sample, &width, &height), 0);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(sampling.cvImageBuffer, image);
    EXPECT_EQ(iOS::CFGetRetainCount(image), 3);  // ours, the sample's and the record's
    EXPECT_TRUE(console.Contains("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6661"));
    EXPECT_EQ(VideoSamplingCurrentTexture(&sampling), 0);
    // The count goes from 3 to 2 here and to 1 with the record's release, which leaves the
    // reference MakeSample handed over.
    iOS::CFRelease(sample);

    VideoSamplingRelease(&sampling);
    EXPECT_EQ(iOS::CFGetRetainCount(image), 1);
    iOS::CFRelease(image);
}

TEST_F(VideoSamplingTest, ReleasingAZeroedOrReleasedRecordDoesNothing)
{
    CMVideoSampling sampling = {};
    VideoSamplingRelease(&sampling);
    VideoSamplingInit(&sampling);
    VideoSamplingRelease(&sampling);
    // The release before this one nulled the fields, so nothing is given back twice; a second
    // release of the same objects would upset their retain counts.
    VideoSamplingRelease(&sampling);
    EXPECT_EQ(sampling.cvTextureCache, nullptr);
}

TEST_F(VideoSamplingTest, UnderMetalTheCacheFailsWithTheOpenGLESMessageAndTheGLAccessorAsserts)
{
    ConsoleCapture console;
    SelectAPI([] { return SInt32(apiMetal); });
    EXPECT_EQ(CreateCVTextureCache(), nullptr);
    EXPECT_TRUE(console.Contains("Error at CVOpenGLESTextureCacheCreate: -6661"));
    // The failed assertion logs its condition and the call still returns, so the test can go on to
    // check the answer.
    EXPECT_EQ(GetGLTextureFromCVTextureCache(nullptr), 0u);
    EXPECT_TRUE(console.Contains("VexilSelectedRenderingAPI() != apiMetal"));
    SelectAPI([] { return SInt32(apiOpenGLES3); });
    EXPECT_EQ(GetMetalTextureFromCVTextureCache(nullptr), nullptr);
    EXPECT_TRUE(console.Contains("VexilSelectedRenderingAPI() == apiMetal"));
}

TEST_F(VideoSamplingTest, PixelBuffersAreBGRAOfTheSizeForTheSelectedAPI)
{
    // Unequal sides, so that width and height taken the wrong way round would show.
    auto* buffer = static_cast<iOS::CVPixelBuffer*>(CreateCVPixelBuffer(7, 3));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->PixelFormat(), iOS::kCVPixelFormatType_32BGRA);
    EXPECT_EQ(buffer->Width(), 7u);
    EXPECT_EQ(buffer->Height(), 3u);
    // Compatibility is asked for the selected API only, here OpenGL ES.
    EXPECT_TRUE(buffer->Attributes().openGLESCompatibility);
    EXPECT_FALSE(buffer->Attributes().metalCompatibility);
    EXPECT_TRUE(buffer->Attributes().ioSurfaceBacked);
    iOS::CFRelease(buffer);
    EXPECT_EQ(CreateCVPixelBuffer(0, 3), nullptr);
}

}  // namespace
}  // namespace DisplayTest
