/*
 * Keeps two lists: the connected screens, and the owners of every screen made, so a disconnected
 * screen remains a valid object until DestroyAll. ScreenRegistry::CreateMain puts the main screen
 * in front, and external screens can be added only once it exists. Connecting and disconnecting
 * change the list before they post, so observers see the new state. The lists have no lock.
 */
#include "Platform/iOS/Screen.h"

#include "Platform/iOS/Internal/ScreenRegistry.h"
#include "Platform/iOS/Log.h"
#include "Platform/iOS/NotificationCenter.h"

#include <algorithm>
#include <memory>

namespace iOS {

const char* const kScreenDidConnectNotification = "UIScreenDidConnectNotification";
const char* const kScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

namespace {
std::vector<Screen*> g_Screens;                     // connected, main first
std::vector<std::unique_ptr<Screen>> g_AllScreens;  // owner of every screen made since launch
}  // namespace

// Bounds are in points and the mode in pixels: 2048x1536 at scale 2 gives bounds of 1024x768. The
// scale is a divisor and must not be 0.
Screen::Screen(int widthPixels, int heightPixels, double scale, void* nativeWindow)
    : m_Bounds(MakeRect(0, 0, widthPixels / scale, heightPixels / scale)),
      m_Mode{Size{double(widthPixels), double(heightPixels)}},
      m_Scale(scale),
      m_NativeWindow(nativeWindow)
{
}

void Screen::SwapAxes()
{
    m_Bounds.size = Size{m_Bounds.size.height, m_Bounds.size.width};
    m_Mode.size = Size{m_Mode.size.height, m_Mode.size.width};
}

Screen* Screen::Main() { return g_Screens.empty() ? nullptr : g_Screens.front(); }

const std::vector<Screen*>& Screen::Screens() { return g_Screens; }

Screen* Screen::ConnectVirtualScreen(int widthPixels, int heightPixels, double scale)
{
    if (Main() == nullptr) {
        LogError("An external screen needs a launched application");
        return nullptr;
    }
    // The negated test also refuses a NaN scale.
    if (widthPixels <= 0 || heightPixels <= 0 || !(scale > 0)) {
        LogError("Invalid virtual screen %dx%d at scale %g", widthPixels, heightPixels, scale);
        return nullptr;
    }
    g_AllScreens.push_back(std::unique_ptr<Screen>(new Screen(widthPixels, heightPixels, scale, nullptr)));
    Screen* screen = g_AllScreens.back().get();
    g_Screens.push_back(screen);
    NotificationCenter::Default().Post(kScreenDidConnectNotification, screen);
    return screen;
}

bool Screen::DisconnectScreen(Screen* screen)
{
    // A second disconnect returns false without posting again. The pointer is dereferenced here,
    // so it must not date from before the last DestroyAll.
    if (screen == nullptr || screen == Main() || !screen->m_Connected)
        return false;
    screen->m_Connected = false;
    // Only the connected list forgets the screen; g_AllScreens still owns it, so observers can use
    // the pointer posted below.
    std::erase(g_Screens, screen);
    NotificationCenter::Default().Post(kScreenDidDisconnectNotification, screen);
    return true;
}

Screen* ScreenRegistry::CreateMain(int widthPixels, int heightPixels, double scale, void* nativeWindow)
{
    // Empties both lists so that the new screen is the front one, which is how Main() finds it.
    // All earlier Screen pointers become invalid, and no disconnect notification is posted.
    DestroyAll();
    g_AllScreens.push_back(std::unique_ptr<Screen>(new Screen(widthPixels, heightPixels, scale, nativeWindow)));
    g_Screens.push_back(g_AllScreens.back().get());
    return g_Screens.back();
}

void ScreenRegistry::DestroyAll()
{
    g_Screens.clear();
    g_AllScreens.clear();
}

}  // namespace iOS
