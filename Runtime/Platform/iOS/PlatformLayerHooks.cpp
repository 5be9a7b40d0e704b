/*
 * Keeps one live table of function pointers for each seam between the platform layer and the
 * shell. Readers take a const reference from a getter and call through it. Installers pass a
 * filled-in table, which InstallSeamTable merges into the live one. The tables start with their
 * default entries, so a reader can run before anything is installed. ResetPlatformLayerHooks puts
 * the defaults back, together with the idle timer flag that two of those defaults share.
 */
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Platform/iOS/PlatformCameraCaptureHooks.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformGameCenterHooks.h"
#include "Runtime/Platform/iOS/PlatformGUIInputHooks.h"
#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformIdleTimerHooks.h"
#include "Runtime/Platform/iOS/PlatformInfoPlistHooks.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformMotionHooks.h"
#include "Runtime/Platform/iOS/PlatformNotificationHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/PlatformPreInitHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/PlatformWebCamHooks.h"

#include <string>

namespace {
// Static storage, one instance per table type. The getters return references to these objects, so
// they must stay at one address for the whole process.
PlatformCameraCaptureHooks s_CameraCapture;
PlatformDeviceInfoHooks s_DeviceInfo;
PlatformDisplayHooks s_Display;
PlatformGUIInputHooks s_GUIInput;
PlatformGamepadHooks s_Gamepad;
PlatformIdleTimerHooks s_IdleTimer;
PlatformInfoPlistHooks s_InfoPlist;
PlatformKeyboardHooks s_Keyboard;
PlatformMainViewHooks s_MainView;
PlatformMotionHooks s_Motion;
PlatformNotificationHooks s_Notification;
PlatformOrientationHooks s_Orientation;
PlatformPreInitHooks s_PreInit;
PlatformRenderingHooks s_Rendering;
PlatformWebCamHooks s_WebCam;
// Declared after the tables because objects in one source file are initialised in order of
// declaration. A new table needs its own variable above, an entry in this list and a line in
// ResetPlatformLayerHooks.
const SeamTableRegistration kPlatformLayerSeamTables(s_CameraCapture, s_DeviceInfo, s_Display, s_GUIInput, s_Gamepad,
                                                     s_IdleTimer, s_InfoPlist, s_Keyboard, s_MainView, s_Motion,
                                                     s_Notification, s_Orientation, s_PreInit, s_Rendering, s_WebCam);

// State behind the default idle timer entries. It sits outside the table, which holds only
// function pointers, so assigning a fresh table does not clear it. False means the timer is
// enabled, so IsIdleSleepAllowed answers true at first.
bool s_IdleTimerDisabled = false;
}  // namespace

const char* PlatformDeviceInfoHooks::ApplicationDocumentsDirectory()
{
    // Static so that the returned pointer outlives the call. Each call assigns the path again,
    // which can move or rewrite the buffer, so a caller that keeps the path must copy it.
    static std::string s_Path;
    s_Path = GetDocumentsDirectoryPath();
    return s_Path.c_str();
}

const char* PlatformDeviceInfoHooks::ApplicationCachesDirectory()
{
    // A separate string from the one for documents, so fetching one directory leaves a pointer to
    // the other intact.
    static std::string s_Path;
    s_Path = GetCachesDirectoryPath();
    return s_Path.c_str();
}

// The default pair works without a shell: after KeepIdleTimerDisabled(true) this returns true.
// Replace both entries together, since an installed setter paired with this getter would no longer
// share the flag.
bool PlatformIdleTimerHooks::KeptIdleTimerDisabled() { return s_IdleTimerDisabled; }
void PlatformIdleTimerHooks::KeepIdleTimerDisabled(bool disabled) { s_IdleTimerDisabled = disabled; }

// The reference is to the live table, so a later install or reset shows through it. A function
// pointer copied out of the table stays as it was.
const PlatformDeviceInfoHooks& GetPlatformDeviceInfoHooks() { return s_DeviceInfo; }
void SetPlatformDeviceInfoHooks(const PlatformDeviceInfoHooks& hooks, const char* owner)
{
    InstallSeamTable(s_DeviceInfo, hooks, owner);
}
const PlatformDisplayHooks& GetPlatformDisplayHooks() { return s_Display; }
void SetPlatformDisplayHooks(const PlatformDisplayHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Display, hooks, owner);
}
const PlatformGUIInputHooks& GetPlatformGUIInputHooks() { return s_GUIInput; }
void SetPlatformGUIInputHooks(const PlatformGUIInputHooks& hooks, const char* owner)
{
    InstallSeamTable(s_GUIInput, hooks, owner);
}
const PlatformGamepadHooks& GetPlatformGamepadHooks() { return s_Gamepad; }
void SetPlatformGamepadHooks(const PlatformGamepadHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Gamepad, hooks, owner);
}
const PlatformIdleTimerHooks& GetPlatformIdleTimerHooks() { return s_IdleTimer; }
// The owner argument defaults to __builtin_FILE() in the header, which is evaluated at the call,
// so it names the installing source file without the caller passing it.
void SetPlatformIdleTimerHooks(const PlatformIdleTimerHooks& hooks, const char* owner)
{
    InstallSeamTable(s_IdleTimer, hooks, owner);
}
const PlatformInfoPlistHooks& GetPlatformInfoPlistHooks() { return s_InfoPlist; }
void SetPlatformInfoPlistHooks(const PlatformInfoPlistHooks& hooks, const char* owner)
{
    InstallSeamTable(s_InfoPlist, hooks, owner);
}
const PlatformKeyboardHooks& GetPlatformKeyboardHooks() { return s_Keyboard; }
void SetPlatformKeyboardHooks(const PlatformKeyboardHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Keyboard, hooks, owner);
}
const PlatformMainViewHooks& GetPlatformMainViewHooks() { return s_MainView; }
void SetPlatformMainViewHooks(const PlatformMainViewHooks& hooks, const char* owner)
{
    InstallSeamTable(s_MainView, hooks, owner);
}
const PlatformMotionHooks& GetPlatformMotionHooks() { return s_Motion; }
void SetPlatformMotionHooks(const PlatformMotionHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Motion, hooks, owner);
}
const PlatformNotificationHooks& GetPlatformNotificationHooks() { return s_Notification; }
void SetPlatformNotificationHooks(const PlatformNotificationHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Notification, hooks, owner);
}
const PlatformOrientationHooks& GetPlatformOrientationHooks() { return s_Orientation; }
void SetPlatformOrientationHooks(const PlatformOrientationHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Orientation, hooks, owner);
}
const PlatformPreInitHooks& GetPlatformPreInitHooks() { return s_PreInit; }
// VexilPreInitialize calls through this table as its first step, so an entry installed after that
// call has missed its use.
void SetPlatformPreInitHooks(const PlatformPreInitHooks& hooks, const char* owner)
{
    InstallSeamTable(s_PreInit, hooks, owner);
}
// The default initMainDisplayRendering writes 0 through both of its pointers, so callers must pass
// two valid addresses even when no shell is installed.
const PlatformRenderingHooks& GetPlatformRenderingHooks() { return s_Rendering; }
void SetPlatformRenderingHooks(const PlatformRenderingHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Rendering, hooks, owner);
}
const PlatformCameraCaptureHooks& GetPlatformCameraCaptureHooks() { return s_CameraCapture; }
void SetPlatformCameraCaptureHooks(const PlatformCameraCaptureHooks& hooks, const char* owner)
{
    InstallSeamTable(s_CameraCapture, hooks, owner);
}
const PlatformWebCamHooks& GetPlatformWebCamHooks() { return s_WebCam; }
void SetPlatformWebCamHooks(const PlatformWebCamHooks& hooks, const char* owner)
{
    InstallSeamTable(s_WebCam, hooks, owner);
}

void ResetPlatformLayerHooks()
{
    // Empty braces build a table from its default member initialisers, so the shown entries become
    // callable defaults again and not null pointers.
    s_CameraCapture = {};
    s_DeviceInfo = {};
    s_Display = {};
    s_GUIInput = {};
    s_Gamepad = {};
    s_IdleTimer = {};
    s_InfoPlist = {};
    s_Keyboard = {};
    s_MainView = {};
    s_Motion = {};
    s_Notification = {};
    s_Orientation = {};
    s_PreInit = {};
    s_Rendering = {};
    s_WebCam = {};
    // Without this, a test that disabled the timer through the defaults would leave the next one
    // starting with idle sleep forbidden.
    s_IdleTimerDisabled = false;
    // The Game Center table is not among those held here, so it is put back by its own function.
    ResetPlatformGameCenterHooks();
}
