#pragma once
// The platform's screen manager: the screen is the game view's drawable as the shell reports it, the
// orientation follows the shell's reports, and a script's resolution request is fitted to the orientation.
// The platform layer installs it as the engine's screen manager at start-up (InstallScreenManager).
#include "Runtime/Player/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager {
public:
    ~ScreenManagerIPhone() override;

    void RequestResolution(SInt32 width, SInt32 height, SInt32 fullScreen, SInt32 refreshRate) override;
    bool HasPlatformRenderingSize() const override;
    Resolution GetCurrentResolution() const override;
    SInt32 GetSleepTimeout() const override;
    void SetSleepTimeout(SInt32 timeout) override;
    SInt32 GetWidth() const override;
    SInt32 GetHeight() const override;
    float GetDPI() const override;
    void RequestOrientation(SInt32 orientation) override;
    SInt32 GetScreenOrientation() const override;
    void SetScreenOrientation(SInt32 orientation) override;
    // The shell is asked to re-evaluate the device orientation against the new set.
    void EnableOrientation(SInt32 orientationBit, bool enabled) override;

    // The view's pixel size and content orientation changed; answers the orientation kept (corrected to the
    // aspect: a portrait report of a wide surface is landscape).
    SInt32 SetSurfaceSizeAndOrientation(SInt32 width, SInt32 height, SInt32 orientation);
    // The back buffer's size: the size scripts read; the camera manager's window follows it.
    void SetScreenSize(SInt32 width, SInt32 height);
    SInt32 GetRequestedOrientation() const;  // the current orientation while auto-rotating
    bool IsAutorotating() const;
    // Requested width and height when above 0, else the surface's.
    void GetRequestedRenderingSize(SInt32* width, SInt32* height) const;
    SInt32 GetSurfaceWidth() const { return m_SurfaceWidth; }
    SInt32 GetSurfaceHeight() const { return m_SurfaceHeight; }

private:
    void FitRequestedResolution(SInt32 orientation);

    SInt32 m_SurfaceWidth = 0;
    SInt32 m_SurfaceHeight = 0;
    SInt32 m_ScreenWidth = 0;
    SInt32 m_ScreenHeight = 0;
    SInt32 m_RequestedWidthIPhone = 0;
    SInt32 m_RequestedHeightIPhone = 0;
    SInt32 m_Orientation = 0;
    SInt32 m_RequestedOrientationIPhone = 0;
};

// The platform's instance when one is installed, else null.
ScreenManagerIPhone* GetScreenManagerIPhone();
// Makes the platform's screen manager the process-wide one (nothing when one is installed already);
// releasing destroys the one made here and clears the process-wide one when it is that one.
void CreateScreenManager();
void ReleaseScreenManager();
// Fills the player's screen hooks: creating and destroying the platform's screen manager, its size, the
// pending resolution and the keyboard's hiding on level loads.
void InstallScreenManager();
