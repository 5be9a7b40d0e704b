/*
 * Drives screenshots from request to file: a request is made, CaptureScreenshot reads the screen
 * back, a writer stores the PNG, and the test decodes it or checks the log and the failure count.
 * The fixture supplies a small painted back buffer, and the player hooks supply the camera rect
 * and the tiling callbacks. Storing ends only with WaitForScreenshotWriter, so the tests wait
 * before they look at a file or at the writer's log.
 */
#include "Runtime/Player/Screenshot.h"

#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderTargetsGLES.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Textures/TestSupport/PNGTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 2;

// The camera manager's rect: the whole test target.
void TargetRect(float rect[4])
{
    rect[0] = 0;
    rect[1] = 0;
    rect[2] = kWidth;
    rect[3] = kHeight;
}

// The screen: a shell framebuffer of 4 x 2 as the back buffer, its left column green, the rest of the lower
// row blue and of the upper row red, so that flips and shifts show. The camera rect is the whole screen.
class ScreenshotTest : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before anything uses the device or the context.
        if (HasFatalFailure())
            return;
        CreateFileSystemRegistry();
        m_Framebuffer = std::make_unique<TestFramebuffer>(kWidth, kHeight);
        const RenderSurfaceDesc desc{kWidth, kHeight, 1, 1};
        m_Color = InitRenderSurfaceGLES(nullptr, true, 2, 0, m_Framebuffer->color, GL_RGBA8, 0, desc);
        m_Depth = InitRenderSurfaceGLES(nullptr, false, 2, 0, m_Framebuffer->depth, GL_DEPTH24_STENCIL8, 0, desc);
        CacheFramebufferForSurfacesGLES(m_Color, m_Depth, m_Framebuffer->framebuffer);
        SetBackBufferSurfacesGLES(m_Color, m_Depth);
        GetPlayerGfxDeviceHooks().beginFrame();
        PaintRect(0, 0, kWidth, 1, 0, 0, 1);
        PaintRect(0, 1, kWidth, 1, 1, 0, 0);
        // Painted last, so that it covers x = 0 of both rows. Row y = 0 is the lower one, as in
        // GL.
        PaintRect(0, 0, 1, kHeight, 0, 1, 0);

        SetPlayerRenderHooks({.getCameraScreenRect = &TargetRect});
    }

    void TearDown() override
    {
        // The writer has to finish before the file system it writes through is destroyed below.
        WaitForScreenshotWriter();
        RequestScreenshot(nullptr, 0);
        FreeRenderSurfaceGLES(m_Color);
        FreeRenderSurfaceGLES(m_Depth);
        // The destructor makes GL calls, so it runs before the base TearDown lets the context go.
        m_Framebuffer.reset();
        DestroyFileSystemRegistry();
        GraphicsDeviceTest::TearDown();
    }

    // Through the device, which clears the frame's back buffer at its first use: a clear behind its back
    // would be cleared over.
    void PaintRect(int x, int y, int w, int h, float r, float g, float b)
    {
        const float color[4] = {r, g, b, 1};
        Device().SetScissorRect(x, y, w, h);
        Device().Clear(kGfxClearColor, color, 1.0f, 0);
        // The scissor is device state: left on, it would confine later draws to this rect.
        Device().DisableScissor();
    }

    // The screen's colour at (x, y from the top), as an image viewer shows it.
    static std::array<uint8_t, 4> ScreenAt(int x, int yFromTop)
    {
        // Green spans both rows, so x = 0 is settled before the row is looked at. Row 0 from the
        // top is GL's y = 1, the red one.
        if (x == 0)
            return {0, 255, 0, 255};
        return yFromTop == 0 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
    }

    std::string Path(const char* name) const { return m_Folder.Join(name); }

    TemporaryFolder m_Folder;
    std::unique_ptr<TestFramebuffer> m_Framebuffer;
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};

// Gathers the four bytes into an array, so that EXPECT_EQ compares and prints a whole pixel.
std::array<uint8_t, 4> At(const DecodedPNG& png, int x, int y)
{
    const uint8_t* p = png.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(ScreenshotTest, ARequestIsCapturedOnceAndWrittenAsAPNGOfTheExactPixels)
{
    const std::string path = Path("shot.png");
    EXPECT_FALSE(IsScreenshotPending());
    CaptureScreenshot();  // nothing pending: nothing happens
    // Compared with the count afterwards, not with 0, since earlier tests may have raised it.
    const int failedBefore = GetFailedScreenshotCount();
    // Super sizes 0 and 1 must both give an image of the screen's own size. The second pass writes
    // to the same path as the first.
    for (int superSize : {0, 1}) {
        SCOPED_TRACE(superSize);
        RequestScreenshot(path.c_str(), superSize);
        EXPECT_TRUE(IsScreenshotPending());
        CaptureScreenshot();
        EXPECT_FALSE(IsScreenshotPending());
        WaitForScreenshotWriter();
        DecodedPNG png;
        ASSERT_TRUE(DecodePNGFile(path, png));
        ASSERT_EQ(png.width, kWidth);
        ASSERT_EQ(png.height, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                // For example, (2, 0) must be red and (2, 1) blue; an image stored upside down
                // would swap them.
                EXPECT_EQ(At(png, x, y), ScreenAt(x, y));
            }
    }
    EXPECT_EQ(GetFailedScreenshotCount(), failedBefore);
}

TEST_F(ScreenshotTest, SuperSizeTwoRendersFourTilesIntoAnImageOfTwiceTheSize)
{
    // The hook lambdas capture nothing, so what they record goes into statics. Those outlive the
    // test and are cleared below in case it is run again in the same process.
    static std::vector<std::pair<int, int>> s_Tiles;
    static int s_Begins, s_Ends;
    s_Tiles.clear();
    s_Begins = s_Ends = 0;
    SetPlayerRenderHooks({
        .getCameraScreenRect = &TargetRect,
        .beginSuperSizeCapture = [](int n) { ++s_Begins; },
        .prepareSuperSizeTile = [](int n, int column, int row) { s_Tiles.emplace_back(column, row); },
        .endSuperSizeCapture = [] { ++s_Ends; },
    });

    const std::string path = Path("big.png");
    RequestScreenshot(path.c_str(), 2);
    CaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_EQ(s_Begins, 1);
    EXPECT_EQ(s_Ends, 1);
    // Pairs are column, then row: the tiles go along row 0 first, then along row 1.
    EXPECT_EQ(s_Tiles, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    DecodedPNG png;
    ASSERT_TRUE(DecodePNGFile(path, png));
    ASSERT_EQ(png.width, 2 * kWidth);
    ASSERT_EQ(png.height, 2 * kHeight);
    // Without cameras every tile is the screen as it stands: each screen pixel becomes a 2 x 2 block.
    for (int y = 0; y < 2 * kHeight; ++y)
        for (int x = 0; x < 2 * kWidth; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Integer division finds the source pixel: image pixel (3, 1) comes from screen pixel
            // (1, 0), which is red.
            EXPECT_EQ(At(png, x, y), ScreenAt(x / 2, y / 2));
        }
}

TEST_F(ScreenshotTest, AFailedReadBackIsLoggedAndClearsTheRequest)
{
    const std::string path = Path("never.png");
    struct Case {
        const char* what;
        int superSize;
        bool incompleteTarget;
        float width;
    };
    // Each case has one cause of failure, with the incomplete target tried both untiled and tiled.
    // At a super size of 100000 the 4 x 2 screen would need an image of 400000 x 200000 pixels.
    const Case cases[] = {
        {"incomplete target", 1, true, kWidth},
        {"incomplete target, tiled", 2, true, kWidth},
        {"empty screen", 1, false, 0},
        {"absurd super size", 100000, false, kWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        static float s_Width;
        // Assigned apart from the declaration, because an initialiser on the static would run for
        // the first case only.
        s_Width = c.width;
        SetPlayerRenderHooks({.getCameraScreenRect = [](float rect[4]) {
            rect[0] = rect[1] = 0;
            rect[2] = s_Width;
            rect[3] = kHeight;
        }});
        GLuint empty = 0;
        RenderSurfaceBase* broken = nullptr;
        if (c.incompleteTarget) {
            glGenRenderbuffers(1, &empty);
            // Binding creates the renderbuffer, but it is given no storage, and GL treats a
            // framebuffer with such an attachment as incomplete.
            glBindRenderbuffer(GL_RENDERBUFFER, empty);
            broken = InitRenderSurfaceGLES(nullptr, true, 2, 0, empty, GL_RGBA8, 0, RenderSurfaceDesc{4, 2, 1, 0});
            SetRenderTargetsGLES(broken, nullptr);
        }
        RequestScreenshot(path.c_str(), c.superSize);
        const int failedBefore = GetFailedScreenshotCount();
        LogCapture capture;
        CaptureScreenshot();
        const std::string log = capture.Stop();
        EXPECT_EQ(LogCapture::CountOccurrences(log, "Failed to capture screen shot"), 1) << log;
        EXPECT_EQ(GetFailedScreenshotCount(), failedBefore + 1);
        EXPECT_FALSE(IsScreenshotPending());
        WaitForScreenshotWriter();
        // The cases share one path, so a file left by any of them would show here.
        EXPECT_FALSE(TestPathExists(path));
        if (broken != nullptr) {
            // The real surfaces become the target again before the broken one is freed, so the
            // device is not left drawing to a freed surface.
            SetRenderTargetsGLES(m_Color, m_Depth);
            FreeRenderSurfaceGLES(broken);
            glDeleteRenderbuffers(1, &empty);
        }
    }
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsLoggedByTheWriter)
{
    // The folder does not exist, so the read-back succeeds and only the store fails. The two
    // stages log different messages, and the test checks that the capture message stays absent.
    const std::string path = Path("no-such-folder/shot.png");
    RequestScreenshot(path.c_str(), 1);
    const int failedBefore = GetFailedScreenshotCount();
    LogCapture capture;
    CaptureScreenshot();
    WaitForScreenshotWriter();
    const std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log, "Failed to store screen shot"), 1) << log;
    // The program's exit status reads the count: a screenshot that was asked for and not written fails the run.
    EXPECT_EQ(GetFailedScreenshotCount(), failedBefore + 1);
    EXPECT_EQ(log.find("Failed to capture screen shot"), std::string::npos);
    EXPECT_FALSE(IsScreenshotPending());
}

TEST_F(ScreenshotTest, WithoutADeviceNothingIsCaptured)
{
    // Only the device goes here; the context stays until the base TearDown, which calls this hook
    // a second time.
    GetPlayerGfxDeviceHooks().destroyGfxDevice();
    RequestScreenshot(Path("none.png").c_str(), 1);
    LogCapture capture;
    CaptureScreenshot();
    EXPECT_NE(capture.Stop().find("Failed to capture screen shot"), std::string::npos);
    // The request is dropped although nothing could be captured, so it does not stay pending for a
    // later frame.
    EXPECT_FALSE(IsScreenshotPending());
}

}  // namespace
