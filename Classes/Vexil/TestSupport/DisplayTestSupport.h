#pragma once
// Shared by the display tests: a graphics device that keeps its surfaces in plain records and does the little
// GL a frame needs (binding the shell's framebuffers, clearing, drawing the scaled target with a framebuffer
// blit), recording every call; the console's lines; and a headless application with an OpenGL ES game view on
// its main screen and the display manager over it.
#include "Classes/Vexil/DisplayManager.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace iOS {
class GLESContext;
class View;
class Window;
}  // namespace iOS

namespace DisplayTest {

// What the fake device keeps of one handle.
struct FakeSurface {
    bool color = false;
    SInt32 textureID = 0;
    UInt32 renderbuffer = 0;
    UInt32 glFormat = 0;
    RenderSurfaceDesc desc = {};
    bool placeholder = false;
    UInt32 framebuffer = 0;  // from the framebuffer cache
};
FakeSurface* Fake(RenderSurfaceBase* handle);

class FakeGfxDevice {
public:
    FakeGfxDevice();   // installs itself
    ~FakeGfxDevice();  // frees what is left, restores the defaults

    std::vector<std::string>
        calls;  // "init", "placeholder", "reset", "free", "cache", "backbuffer", "target", "texturebinding", ...
    std::map<SInt32, UInt32> textures;  // texture ID -> GL name
    int liveSurfaces = 0;
    RenderSurfaceBase* backColor = nullptr;
    RenderSurfaceBase* targetColor = nullptr;
    std::array<float, 4> windowRect = {0, 0, 0, 0};
    std::vector<std::array<float, 4>> windowRects;  // every set
    std::array<UInt32, 2> blitTextureSize = {0, 0};
    std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> detached;
    SInt32 maxSamples = 8;
    // The 2D texture GL held on the active unit when the shell last said it bound there behind the device (~0u:
    // never told).
    UInt32 toldTextureBinding = ~0u;

    size_t Count(const std::string& call) const;
    static FakeGfxDevice* Current();
};

// RGBA bytes of the pixel at (x, y) of the framebuffer, read in the current context.
std::array<uint8_t, 4> PixelOf(UInt32 framebuffer, int x, int y);

// A headless application (64 x 48 pixels at scale 2) with the fake device, OpenGL ES 3 selected and a start-up
// context made, the display manager's hooks installed and the main display given a window and an OpenGL ES
// view over the whole screen. The capability flags are those of ES 3.
class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    DisplayConnection& Main();
    // Rebuilds the main display's surface with these parameters.
    void Recreate(int32_t renderW, int32_t renderH, int32_t msaa = 0, int32_t disableDepth = 0);

    std::unique_ptr<FakeGfxDevice> m_Device;
    std::shared_ptr<iOS::GLESContext> m_Startup;
    std::unique_ptr<iOS::Window> m_Window;
    std::unique_ptr<iOS::View> m_View;
};

// Launches the headless application both display fixtures run on (a 64 x 48 point screen at scale 2), with
// exits ignored and no observers left from an earlier test.
bool LaunchDisplayTestApplication();

// The main screen's window with a view over all of it, the display manager made over them and the main
// display's surface record made for the selected API.
void ShowMainDisplay(std::unique_ptr<iOS::Window>& window, std::unique_ptr<iOS::View>& view);

}  // namespace DisplayTest
