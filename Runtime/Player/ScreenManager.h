#pragma once
// The engine's one view of the screen: size, full-screen state, orientation and the orientations the application
// may rotate to, the pending resolution request and a few platform switches. The base keeps the state; the
// platform's subclass answers with the device's values. It belongs to the graphics layer, but is declared here,
// below the platform layer that derives from it and the player that creates it: the player, the platform layer
// and the graphics device all reach the one instance through GetScreenManager. Main thread only.
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class Texture;

struct Resolution {
    SInt32 width;
    SInt32 height;
    SInt32 refreshRate;
};

enum ScreenOrientation : SInt32 {
    kScreenOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,  // only as a request
};

class ScreenManager {
public:
    ScreenManager();
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Stores the request; -1 in a field keeps the current value when it is applied. Full screen: 0, 1, -1.
    virtual void RequestResolution(SInt32 width, SInt32 height, SInt32 fullScreen, SInt32 refreshRate);
    // False when none is pending; else applies it through SetResolutionImmediate and clears it.
    virtual bool ApplyRequestedResolution();
    virtual bool SetResolutionImmediate(SInt32 width, SInt32 height, bool fullScreen, SInt32 refreshRate);
    virtual std::vector<Resolution> GetResolutions() const;
    virtual Resolution GetCurrentResolutionWrapped() const;
    // Whether the platform renders at a size of its own choosing; nothing in this system asks.
    virtual bool HasPlatformRenderingSize() const;
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetSwitchA() const;
    virtual void SetSwitchA(bool value);
    virtual bool GetSwitchB() const;
    virtual void SetSwitchB(bool value);
    virtual bool GetSwitchC() const;
    virtual void SetSwitchC(bool value);
    virtual SInt32 GetSleepTimeout() const;
    virtual void SetSleepTimeout(SInt32 timeout);
    virtual bool GetSwitchD() const;
    virtual void SetSwitchD(bool value);
    virtual bool GetSwitchE() const;
    virtual void SetSwitchE(bool value);
    virtual SInt32 GetWidth() const;
    virtual SInt32 GetHeight() const;
    virtual float GetDPI() const;
    virtual bool IsFullScreen() const;
    virtual SInt32 Reserved24() const;
    virtual SInt32 Reserved25() const;
    virtual void RequestOrientation(SInt32 orientation);
    virtual SInt32 GetScreenOrientation() const;
    virtual void SetScreenOrientation(SInt32 orientation);
    virtual void SetSize(float width, float height);  // each rounded half up
    // Orientation bit: 1 << (orientation - 1). Tells the shell that the allowed set changed.
    virtual void EnableOrientation(SInt32 orientationBit, bool enabled);

    void SetAllowSwitchB(bool allowed);
    void EnableOrientationsFromSettings();                // the player settings' auto-rotation flags
    void RequestOrientationFromSetting(SInt32 setting);   // 0-3: portrait, upside down, right, left
    bool IsOrientationEnabled(SInt32 orientation) const;  // 1-4
    SInt32 GetEnabledOrientations() const { return m_EnabledOrientations; }
    SInt32 GetRequestedOrientationField() const { return m_RequestedOrientation; }
    Resolution GetRequestedResolutionField() const;
    SInt32 GetRequestedFullScreenField() const { return m_RequestedFullScreen; }
    bool IsResolutionRequestPending() const;
    // Whether the mouse was within the screen at the last frame's cursor update; cleared at quit and when the
    // player pauses (this platform has no cursor lock to clear with it).
    void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    bool IsCursorInsideWindow() const { return m_CursorInsideWindow; }
    void ClearCursorFlags() { m_CursorInsideWindow = false; }
    // The texture the shell's scaled target is drawn over the screen with; made on first use by the texture
    // module (null while none answers) and kept.
    Texture* GetLowerResBlitTexture();

protected:
    SInt32 m_RequestedWidth = -1;
    SInt32 m_RequestedHeight = -1;
    SInt32 m_RequestedFullScreen = -1;
    SInt32 m_RequestedRefreshRate = -1;
    bool m_SwitchBAllowed = true;
    bool m_SwitchB = true;
    bool m_SwitchE = false;
    bool m_FullScreen = false;
    SInt32 m_Width = 0;
    SInt32 m_Height = 0;
    SInt32 m_EnabledOrientations = 0;
    SInt32 m_ScreenOrientation = kPortrait;
    SInt32 m_RequestedOrientation = 0;
    Texture* m_LowerResBlitTexture = nullptr;
    bool m_CursorInsideWindow = false;
};

// The instance the start-up made; null before and after (GetScreenManager only while one exists).
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
// Installs (or, with null, removes) the process-wide instance; the previous one is not destroyed.
void SetScreenManager(ScreenManager* manager);
