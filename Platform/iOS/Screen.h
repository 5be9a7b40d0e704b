#pragma once
// Screens: the main screen (the SDL window's drawable, or a virtual screen when headless) and external virtual
// screens that tests connect and disconnect. Connecting and disconnecting post the platform's notifications.
#include "Platform/iOS/Geometry.h"

#include <cstdint>
#include <vector>

namespace iOS {

extern const char* const kScreenDidConnectNotification;     // "UIScreenDidConnectNotification", object: the screen
extern const char* const kScreenDidDisconnectNotification;  // "UIScreenDidDisconnectNotification", object: the screen

struct ScreenMode {
    Size size;  // pixels
};

class Screen {
public:
    static Screen* Main();                         // null unless the application is launched
    static const std::vector<Screen*>& Screens();  // the main screen first, then external ones in connection order

    // A virtual external screen; posts the connect notification. Sizes in pixels, scale in pixels per point.
    static Screen* ConnectVirtualScreen(int widthPixels, int heightPixels, double scale);
    // Posts the disconnect notification and removes the screen from Screens(). The object stays valid until the
    // application shuts down, so observers may still look it up. The main screen can't be disconnected (false).
    static bool DisconnectScreen(Screen* screen);

    Rect Bounds() const { return m_Bounds; }  // points
    double Scale() const { return m_Scale; }
    double NativeScale() const { return m_Scale; }
    Size NativeSize() const { return m_Mode.size; }  // pixels
    ScreenMode CurrentMode() const { return m_Mode; }
    ScreenMode PreferredMode() const { return m_Mode; }
    void SetCurrentMode(const ScreenMode& mode) {}  // each screen has its one mode
    void SetOverscanCompensation(int mode) { m_Overscan = mode; }
    int OverscanCompensation() const { return m_Overscan; }

    // The interface turned between portrait and landscape: bounds and mode swap width and height.
    void SwapAxes();

    bool IsVirtual() const { return m_NativeWindow == nullptr; }
    bool IsConnected() const { return m_Connected; }
    void* NativeWindow() const { return m_NativeWindow; }  // the SDL window, null for a virtual screen
    uint64_t PresentCount() const { return m_Presents; }

private:
    friend struct ScreenRegistry;
    friend class GLESContext;
    Screen(int widthPixels, int heightPixels, double scale, void* nativeWindow);

    Rect m_Bounds;
    ScreenMode m_Mode;
    double m_Scale;
    void* m_NativeWindow;
    int m_Overscan = 0;
    uint64_t m_Presents = 0;
    bool m_Connected = true;
};

}  // namespace iOS
