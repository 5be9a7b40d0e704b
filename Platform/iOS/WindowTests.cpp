// Window tests: a real SDL window on a private Xvfb server. They run wherever Xvfb is installed.
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Events.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/TextInput.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Platform/iOS/TestSupport/Xvfb.h"
#include "Platform/iOS/View.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace iOS {
namespace {

class WindowTest : public Testing::HeadlessAppTest {
protected:
    void SetUp() override
    {
        if (!Testing::XvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        std::string why;
        ASSERT_TRUE(Testing::StartXvfb(why)) << why;
        HeadlessAppTest::SetUp();
    }
    void LaunchWindowed(int width, int height, double scale)
    {
        ApplicationConfig config;
        config.display = DisplayMode::Windowed;
        config.screenWidth = width;
        config.screenHeight = height;
        config.screenScale = scale;
        ASSERT_TRUE(Application::Launch(m_Delegate, config));
    }

    // The window's pixel at (x, y) from the top left, as the X server shows it.
    static std::array<int, 3> ScreenPixel(int x, int y)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* window = static_cast<SDL_Window*>(Screen::Main()->NativeWindow());
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            return {-1, -1, -1};
        Display* display = info.info.x11.display;
        XSync(display, False);
        XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return {-1, -1, -1};
        unsigned long pixel = XGetPixel(image, 0, 0);
        auto channel = [pixel](unsigned long mask) {
            int shift = __builtin_ctzl(mask);
            return int((pixel & mask) >> shift);
        };
        std::array<int, 3> rgb{channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
        XDestroyImage(image);
        return rgb;
    }

    // The X server draws what the swap sent on its own time: ask again, for a bounded while, until it shows.
    static std::array<int, 3> WaitForPixel(int x, int y, std::array<int, 3> expected)
    {
        std::array<int, 3> seen{};
        for (int attempt = 0; attempt < 100; ++attempt) {
            seen = ScreenPixel(x, y);
            if (seen == expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return seen;
    }
};

TEST_F(WindowTest, AWindowOfTheConfiguredSizePresentsTheClearColour)
{
    LaunchWindowed(320, 240, 2);
    ASSERT_TRUE(Application::Shared()->IsWindowed());
    Screen* main = Screen::Main();
    EXPECT_FALSE(main->IsVirtual());
    EXPECT_EQ(main->NativeSize(), (Size{320, 240}));
    EXPECT_EQ(main->Bounds(), MakeRect(0, 0, 160, 120));
    EXPECT_EQ(RunLoop::Main().Config().mode, RefreshMode::Timed);

    auto context = GLESContext::Create(kGLESAPI3);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GLESContext::SetCurrent(context.get()));
    Window window(main->Bounds());
    View view(main->Bounds(), LayerKind::GLES);
    view.SetContentScaleFactor(main->Scale());
    window.AddSubview(&view);
    window.MakeKeyAndVisible();

    GLuint renderbuffer = 0, framebuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&view.GetLayer()));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    struct Colour {
        int r, g, b;
    };
    for (Colour c : {Colour{51, 102, 153}, Colour{200, 30, 90}}) {
        SCOPED_TRACE(c.r);
        glViewport(0, 0, 320, 240);
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(context->PresentRenderbuffer());
        EXPECT_EQ(WaitForPixel(0, 0, {c.r, c.g, c.b}), (std::array<int, 3>{c.r, c.g, c.b}));
        EXPECT_EQ(ScreenPixel(319, 239), (std::array<int, 3>{c.r, c.g, c.b}));
        EXPECT_EQ(ScreenPixel(160, 120), (std::array<int, 3>{c.r, c.g, c.b}));
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), framebuffer) << "presenting leaves the caller's framebuffer bound";
    }
    EXPECT_EQ(main->PresentCount(), 2u);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    GLESContext::SetCurrent(nullptr);
}

TEST_F(WindowTest, TheEventPumpTurnsSDLsEventsIntoTheLifeCycle)
{
    LaunchWindowed(200, 100, 1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the window manager said while the window appeared
    m_Delegate.calls.clear();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    RunLoop::Main().Run();  // returns once the quit has ended the process through the hook
    EXPECT_EQ(m_Delegate.calls, (std::vector<std::string>{"WillResignActive", "WillTerminate"}));
    EXPECT_EQ(Testing::ExitStatuses(), (std::vector<int>{0}));
}

TEST_F(WindowTest, TypedTextReachesTheFirstResponderThroughSDLsTextInput)
{
    LaunchWindowed(200, 100, 1);
    TextField field(MakeRect(0, 0, 100, 30));
    const int starts = SoftwareKeyboard::TextInputStarts();
    field.BecomeFirstResponder();
    EXPECT_EQ(SoftwareKeyboard::TextInputStarts(), starts + 1);
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", "typed");
    SDL_PushEvent(&event);
    RunLoop::Main().RunOnePass();
    EXPECT_EQ(field.Text(), "typed");
    field.ResignFirstResponder();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace iOS
