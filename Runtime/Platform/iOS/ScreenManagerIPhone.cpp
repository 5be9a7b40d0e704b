/*
 * Keeps three sizes apart: the surface the shell reports, the resolution a script requests and the
 * screen size scripts read back. A shell report enters through SetSurfaceSizeAndOrientation, which
 * corrects the orientation, turns the request to match and derives the screen size from both. The
 * request methods here update the stored request, not the screen size, which changes with a later
 * report or SetScreenSize. The player's size, cursor and resolution hooks look up the process-wide
 * manager on each call.
 */
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"

#include <utility>

ScreenManagerIPhone::~ScreenManagerIPhone() = default;

void ScreenManagerIPhone::RequestResolution(SInt32 width, SInt32 height, SInt32 fullScreen, SInt32 refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    m_RequestedWidthIPhone = width;
    m_RequestedHeightIPhone = height;
    FitRequestedResolution(GetRequestedOrientation());
}

bool ScreenManagerIPhone::HasPlatformRenderingSize() const { return true; }

Resolution ScreenManagerIPhone::GetCurrentResolution() const { return Resolution{m_ScreenWidth, m_ScreenHeight, 60}; }

// The length of a timeout is not kept: SetSleepTimeout passes on only whether it differs from -1,
// so 15 stands for every setting that allows idle sleep.
SInt32 ScreenManagerIPhone::GetSleepTimeout() const { return IsIdleSleepAllowed() ? 15 : -1; }

void ScreenManagerIPhone::SetSleepTimeout(SInt32 timeout) { SetIdleSleepAllowed(timeout != -1); }

SInt32 ScreenManagerIPhone::GetWidth() const { return m_ScreenWidth; }

SInt32 ScreenManagerIPhone::GetHeight() const { return m_ScreenHeight; }

float ScreenManagerIPhone::GetDPI() const { return GetPlatformDeviceInfoHooks().getDeviceDPI(); }

void ScreenManagerIPhone::RequestOrientation(SInt32 orientation)
{
    ScreenManager::RequestOrientation(orientation);
    m_RequestedOrientationIPhone = orientation;
    // Auto-rotation names no shape to fit to, so the request is turned to the current orientation
    // instead.
    FitRequestedResolution(orientation == kAutoRotation ? m_Orientation : orientation);
}

SInt32 ScreenManagerIPhone::GetScreenOrientation() const { return m_Orientation; }

// Orientation changes come from the shell's reports only.
void ScreenManagerIPhone::SetScreenOrientation(SInt32)
{
    ConsolePrintf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void ScreenManagerIPhone::EnableOrientation(SInt32 orientationBit, bool enabled)
{
    ScreenManager::EnableOrientation(orientationBit, enabled);
    // Comes after the base call so that the shell judges the device orientation against the
    // changed set.
    GetPlatformOrientationHooks().attemptRotationToDeviceOrientation();
}

SInt32 ScreenManagerIPhone::SetSurfaceSizeAndOrientation(SInt32 width, SInt32 height, SInt32 orientation)
{
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    m_Orientation = orientation;
    // An unknown orientation gives no shape to fit to: the new surface size is kept, but the
    // request and the screen size stay as they were.
    if (orientation == kScreenOrientationUnknown)
        return kScreenOrientationUnknown;
    // The view's aspect wins over the reported orientation: a wide portrait report is the matching landscape.
    if ((orientation == kPortrait || orientation == kPortraitUpsideDown) && height < width)
        m_Orientation = orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    else if ((orientation == kLandscapeLeft || orientation == kLandscapeRight) && width < height)
        m_Orientation = orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    // Must run before the screen size is derived: with a 960x640 request, a portrait report of
    // 750x1334 turns the request to 640x960, and that becomes the screen size.
    FitRequestedResolution(m_Orientation);
    // A fixed request takes on the orientation actually kept, while auto-rotation stays in force
    // across reports.
    if (m_RequestedOrientationIPhone != kAutoRotation)
        m_RequestedOrientationIPhone = m_Orientation;
    m_ScreenWidth = m_RequestedWidthIPhone > 0 ? m_RequestedWidthIPhone : width;
    m_ScreenHeight = m_RequestedHeightIPhone > 0 ? m_RequestedHeightIPhone : height;
    return m_Orientation;
}

void ScreenManagerIPhone::SetScreenSize(SInt32 width, SInt32 height)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    const float rect[4] = {0.0f, 0.0f, float(width), float(height)};
    GetPlatformCameraHooks().setCameraWindowRect(rect);
}

SInt32 ScreenManagerIPhone::GetRequestedOrientation() const
{
    return m_RequestedOrientationIPhone == kAutoRotation ? m_Orientation : m_RequestedOrientationIPhone;
}

bool ScreenManagerIPhone::IsAutorotating() const { return m_RequestedOrientationIPhone == kAutoRotation; }

// Each dimension falls back on its own: a 640x0 request on a 750x1334 surface gives 640x1334. A
// null pointer skips that output.
void ScreenManagerIPhone::GetRequestedRenderingSize(SInt32* width, SInt32* height) const
{
    if (width != nullptr)
        *width = m_RequestedWidthIPhone > 0 ? m_RequestedWidthIPhone : m_SurfaceWidth;
    if (height != nullptr)
        *height = m_RequestedHeightIPhone > 0 ? m_RequestedHeightIPhone : m_SurfaceHeight;
}

// Swaps the stored request itself, so a repeat for the same orientation changes nothing. A request
// lacking either dimension, a square one, or an orientation neither portrait nor landscape is left
// alone.
void ScreenManagerIPhone::FitRequestedResolution(SInt32 orientation)
{
    if (m_RequestedWidthIPhone <= 0 || m_RequestedHeightIPhone <= 0)
        return;
    const bool portrait = orientation == kPortrait || orientation == kPortraitUpsideDown;
    const bool landscape = orientation == kLandscapeLeft || orientation == kLandscapeRight;
    if ((portrait && m_RequestedHeightIPhone < m_RequestedWidthIPhone) ||
        (landscape && m_RequestedWidthIPhone < m_RequestedHeightIPhone))
        std::swap(m_RequestedWidthIPhone, m_RequestedHeightIPhone);
}

// Also null when the installed manager is of another type.
ScreenManagerIPhone* GetScreenManagerIPhone() { return dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr()); }

namespace {
// The instance CreateScreenManager made: only that one is ever freed here.
ScreenManagerIPhone* s_Created = nullptr;
}  // namespace

void CreateScreenManager()
{
    // A manager already installed stays, and s_Created is not pointed at it, so
    // ReleaseScreenManager will not free it.
    if (GetScreenManagerPtr() != nullptr)
        return;
    s_Created = VexilNew<ScreenManagerIPhone>(kMemManager);
    SetScreenManager(s_Created);
}

void ReleaseScreenManager()
{
    if (s_Created == nullptr)
        return;
    // Cleared before the delete so that no lookup finds a destroyed manager; a different one
    // installed since then stays in place.
    if (GetScreenManagerPtr() == s_Created)
        SetScreenManager(nullptr);
    VexilDelete(s_Created, kMemManager);
    s_Created = nullptr;
}

namespace {

// Works without a manager too, answering 0, as before creation or after release.
int ScreenWidth()
{
    const ScreenManager* manager = GetScreenManagerPtr();
    return manager != nullptr ? manager->GetWidth() : 0;
}

int ScreenHeight()
{
    const ScreenManager* manager = GetScreenManagerPtr();
    return manager != nullptr ? manager->GetHeight() : 0;
}

bool ApplyPendingResolution()
{
    ScreenManager* manager = GetScreenManagerPtr();
    return manager != nullptr && manager->ApplyRequestedResolution();
}

void HideKeyboard() { GetPlatformKeyboardHooks().keyboardHide(); }

void SetCursorInsideWindow(bool inside)
{
    if (ScreenManager* manager = GetScreenManagerPtr())
        manager->SetCursorInsideWindow(inside);
}

void ClearCursorFlags()
{
    if (ScreenManager* manager = GetScreenManagerPtr())
        manager->ClearCursorFlags();
}

}  // namespace

void InstallScreenManager()
{
    // Only registers the functions; the manager itself is made when createScreenManager is called.
    SetPlayerScreenHooks({
        .createScreenManager = &CreateScreenManager,
        .destroyScreenManager = &ReleaseScreenManager,
        .screenWidth = &ScreenWidth,
        .screenHeight = &ScreenHeight,
        .setCursorInsideWindow = &SetCursorInsideWindow,
        .clearCursorFlags = &ClearCursorFlags,
        .applyPendingResolution = &ApplyPendingResolution,
        .hideKeyboard = &HideKeyboard,
    });
}
