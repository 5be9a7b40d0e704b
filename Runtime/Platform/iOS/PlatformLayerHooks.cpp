#include "Runtime/Platform/iOS/PlatformLayerHooks.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/SeamTable.h"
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

bool s_IdleTimerDisabled = false;
}  // namespace

const char* PlatformDeviceInfoHooks::ApplicationDocumentsDirectory()
{
    static std::string s_Path;
    s_Path = GetDocumentsDirectoryPath();
    return s_Path.c_str();
}

const char* PlatformDeviceInfoHooks::ApplicationCachesDirectory()
{
    static std::string s_Path;
    s_Path = GetCachesDirectoryPath();
    return s_Path.c_str();
}

bool PlatformIdleTimerHooks::KeptIdleTimerDisabled() { return s_IdleTimerDisabled; }
void PlatformIdleTimerHooks::KeepIdleTimerDisabled(bool disabled) { s_IdleTimerDisabled = disabled; }

const PlatformDeviceInfoHooks& GetPlatformDeviceInfoHooks() { return s_DeviceInfo; }
void SetPlatformDeviceInfoHooks(const PlatformDeviceInfoHooks& hooks) { InstallSeamTable(s_DeviceInfo, hooks); }
const PlatformDisplayHooks& GetPlatformDisplayHooks() { return s_Display; }
void SetPlatformDisplayHooks(const PlatformDisplayHooks& hooks) { InstallSeamTable(s_Display, hooks); }
const PlatformGUIInputHooks& GetPlatformGUIInputHooks() { return s_GUIInput; }
void SetPlatformGUIInputHooks(const PlatformGUIInputHooks& hooks) { InstallSeamTable(s_GUIInput, hooks); }
const PlatformGamepadHooks& GetPlatformGamepadHooks() { return s_Gamepad; }
void SetPlatformGamepadHooks(const PlatformGamepadHooks& hooks) { InstallSeamTable(s_Gamepad, hooks); }
const PlatformIdleTimerHooks& GetPlatformIdleTimerHooks() { return s_IdleTimer; }
void SetPlatformIdleTimerHooks(const PlatformIdleTimerHooks& hooks) { InstallSeamTable(s_IdleTimer, hooks); }
const PlatformInfoPlistHooks& GetPlatformInfoPlistHooks() { return s_InfoPlist; }
void SetPlatformInfoPlistHooks(const PlatformInfoPlistHooks& hooks) { InstallSeamTable(s_InfoPlist, hooks); }
const PlatformKeyboardHooks& GetPlatformKeyboardHooks() { return s_Keyboard; }
void SetPlatformKeyboardHooks(const PlatformKeyboardHooks& hooks) { InstallSeamTable(s_Keyboard, hooks); }
const PlatformMainViewHooks& GetPlatformMainViewHooks() { return s_MainView; }
void SetPlatformMainViewHooks(const PlatformMainViewHooks& hooks) { InstallSeamTable(s_MainView, hooks); }
const PlatformMotionHooks& GetPlatformMotionHooks() { return s_Motion; }
void SetPlatformMotionHooks(const PlatformMotionHooks& hooks) { InstallSeamTable(s_Motion, hooks); }
const PlatformNotificationHooks& GetPlatformNotificationHooks() { return s_Notification; }
void SetPlatformNotificationHooks(const PlatformNotificationHooks& hooks) { InstallSeamTable(s_Notification, hooks); }
const PlatformOrientationHooks& GetPlatformOrientationHooks() { return s_Orientation; }
void SetPlatformOrientationHooks(const PlatformOrientationHooks& hooks) { InstallSeamTable(s_Orientation, hooks); }
const PlatformPreInitHooks& GetPlatformPreInitHooks() { return s_PreInit; }
void SetPlatformPreInitHooks(const PlatformPreInitHooks& hooks) { InstallSeamTable(s_PreInit, hooks); }
const PlatformRenderingHooks& GetPlatformRenderingHooks() { return s_Rendering; }
void SetPlatformRenderingHooks(const PlatformRenderingHooks& hooks) { InstallSeamTable(s_Rendering, hooks); }
const PlatformWebCamHooks& GetPlatformWebCamHooks() { return s_WebCam; }
void SetPlatformWebCamHooks(const PlatformWebCamHooks& hooks) { InstallSeamTable(s_WebCam, hooks); }

void ResetPlatformLayerHooks()
{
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
    s_IdleTimerDisabled = false;
    SetPlatformGameCenterHooks({});
}
