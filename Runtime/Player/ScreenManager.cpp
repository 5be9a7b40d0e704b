/*
 * Keeps the player's screen size, full-screen flag and orientation choices, and holds a resolution
 * change back until it is applied. A request is stored field by field with -1 meaning "not asked
 * for"; applying it fills the gaps from the current state, passes the result on and clears the
 * request. Allowed orientations form a bit mask built from codes that count from 1. Many of the
 * methods are plain defaults that return a fixed value or ignore their argument. The manager in
 * use is reached through one global pointer that is set from outside.
 */
#include "Runtime/Player/ScreenManager.h"

#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerTextureHooks.h"

namespace {

ScreenManager* s_ScreenManager = nullptr;

// Code 1 gives 1 and code 3 gives 4. The code must be at least 1, because 0 would shift by a
// negative amount, which is undefined.
constexpr SInt32 OrientationBit(SInt32 orientation) { return 1 << (orientation - 1); }

}  // namespace

ScreenManager::ScreenManager() = default;

ScreenManager::~ScreenManager() = default;

void ScreenManager::RequestResolution(SInt32 width, SInt32 height, SInt32 fullScreen, SInt32 refreshRate)
{
    // Replaces the whole earlier request, so a -1 passed here also drops a value that was still
    // waiting.
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::IsResolutionRequestPending() const
{
    // A single field is enough: asking only for full screen, with -1 for the rest, counts as
    // pending.
    return m_RequestedWidth != -1 || m_RequestedHeight != -1 || m_RequestedFullScreen != -1 ||
           m_RequestedRefreshRate != -1;
}

Resolution ScreenManager::GetRequestedResolutionField() const
{
    // Returned as stored, so a field that was not asked for shows up as -1.
    return Resolution{m_RequestedWidth, m_RequestedHeight, m_RequestedRefreshRate};
}

bool ScreenManager::ApplyRequestedResolution()
{
    if (!IsResolutionRequestPending())
        return false;
    // With a current 1280x720 window, a request of (1920, -1, -1, -1) becomes 1920x720, still
    // windowed, at the current refresh rate.
    const SInt32 width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    const SInt32 height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    // Only an explicit 1 asks for full screen; any other stored value but -1 asks for a window.
    const bool fullScreen = m_RequestedFullScreen != -1 ? m_RequestedFullScreen == 1 : IsFullScreen();
    const SInt32 refreshRate =
        m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolution().refreshRate;
    SetResolutionImmediate(width, height, fullScreen, refreshRate);
    // Clearing all four fields keeps the same request from being applied again by the next call,
    // which then returns false.
    m_RequestedWidth = m_RequestedHeight = m_RequestedFullScreen = m_RequestedRefreshRate = -1;
    return true;
}

// This version changes nothing and returns false; ApplyRequestedResolution does not look at the
// result.
bool ScreenManager::SetResolutionImmediate(SInt32, SInt32, bool, SInt32) { return false; }

std::vector<Resolution> ScreenManager::GetResolutions() const { return {}; }

Resolution ScreenManager::GetCurrentResolutionWrapped() const { return GetCurrentResolution(); }

bool ScreenManager::HasPlatformRenderingSize() const { return false; }

Resolution ScreenManager::GetCurrentResolution() const { return Resolution{GetWidth(), GetHeight(), 0}; }

bool ScreenManager::GetSwitchA() const { return true; }
void ScreenManager::SetSwitchA(bool) {}
bool ScreenManager::GetSwitchB() const { return false; }
void ScreenManager::SetSwitchB(bool) {}
bool ScreenManager::GetSwitchC() const { return true; }
void ScreenManager::SetSwitchC(bool) {}
SInt32 ScreenManager::GetSleepTimeout() const { return -1; }
void ScreenManager::SetSleepTimeout(SInt32) {}
bool ScreenManager::GetSwitchD() const { return true; }
void ScreenManager::SetSwitchD(bool) {}
bool ScreenManager::GetSwitchE() const { return m_SwitchE; }

void ScreenManager::SetSwitchE(bool value)
{
    // Stored before switch A is set again to its own current value, so whatever SetSwitchA does
    // already sees the new state.
    m_SwitchE = value;
    SetSwitchA(GetSwitchA());
}

SInt32 ScreenManager::GetWidth() const { return m_Width; }
SInt32 ScreenManager::GetHeight() const { return m_Height; }
float ScreenManager::GetDPI() const { return 0.0f; }
bool ScreenManager::IsFullScreen() const { return m_FullScreen; }
SInt32 ScreenManager::Reserved24() const { return 0; }
SInt32 ScreenManager::Reserved25() const { return 0; }

void ScreenManager::RequestOrientation(SInt32 orientation) { m_RequestedOrientation = orientation; }

SInt32 ScreenManager::GetScreenOrientation() const { return m_ScreenOrientation; }

void ScreenManager::SetScreenOrientation(SInt32 orientation) { m_ScreenOrientation = orientation; }

void ScreenManager::SetSize(float width, float height)
{
    // Adding a half before the truncating cast rounds to the nearest pixel: 1079.6 becomes 1080
    // and 1079.4 becomes 1079.
    m_Width = SInt32(width + 0.5f);
    m_Height = SInt32(height + 0.5f);
}

// Expects a mask bit, not an orientation code, whereas IsOrientationEnabled takes the code.
void ScreenManager::EnableOrientation(SInt32 orientationBit, bool enabled)
{
    if (enabled)
        m_EnabledOrientations |= orientationBit;
    else
        m_EnabledOrientations &= ~orientationBit;
}

void ScreenManager::SetAllowSwitchB(bool allowed)
{
    m_SwitchBAllowed = allowed;
    // Withdrawing permission also switches B off, but granting it does not switch B on.
    if (!allowed)
        SetSwitchB(false);
}

void ScreenManager::EnableOrientationsFromSettings()
{
    // Without settings the mask is left as it is.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    // Each call sets or clears its bit, so the settings overwrite earlier choices for these four
    // orientations.
    EnableOrientation(OrientationBit(kPortrait), settings->allowedAutorotateToPortrait);
    EnableOrientation(OrientationBit(kPortraitUpsideDown), settings->allowedAutorotateToPortraitUpsideDown);
    EnableOrientation(OrientationBit(kLandscapeRight), settings->allowedAutorotateToLandscapeRight);
    EnableOrientation(OrientationBit(kLandscapeLeft), settings->allowedAutorotateToLandscapeLeft);
}

void ScreenManager::RequestOrientationFromSetting(SInt32 setting)
{
    // The settings list landscape right before landscape left; the orientation codes the other way round.
    static const SInt32 kOrientations[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    // A setting outside 0 to 3 is ignored and leaves an earlier orientation request standing.
    if (setting < 0 || setting > 3)
        return;
    RequestOrientation(kOrientations[setting]);
}

bool ScreenManager::IsOrientationEnabled(SInt32 orientation) const
{
    // The range check also keeps invalid codes away from the shift in OrientationBit.
    if (orientation < kPortrait || orientation > kLandscapeRight)
        return false;
    return (m_EnabledOrientations & OrientationBit(orientation)) != 0;
}

// The texture module makes it on first request; without that module there is none.
Texture* ScreenManager::GetLowerResBlitTexture()
{
    // A null result is not remembered as final, so the next call asks the hook again.
    if (m_LowerResBlitTexture == nullptr)
        m_LowerResBlitTexture = GetPlayerTextureHooks().createLowerResBlitTexture();
    return m_LowerResBlitTexture;
}

// Requires SetScreenManager to have been given a manager first; callers that may run earlier
// should test GetScreenManagerPtr instead.
ScreenManager& GetScreenManager() { return *s_ScreenManager; }

ScreenManager* GetScreenManagerPtr() { return s_ScreenManager; }

// Only the pointer is stored. The previous manager is not deleted, so its lifetime stays with
// whoever made it.
void SetScreenManager(ScreenManager* manager) { s_ScreenManager = manager; }
