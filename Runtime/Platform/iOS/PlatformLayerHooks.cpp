#include "Runtime/Platform/iOS/PlatformLayerHooks.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/HookTable.h"

#include <string>

namespace {
bool s_IdleTimerDisabled = false;

void Nothing() {}
TouchView* NoMainView() { return nullptr; }
const char* NoInfoPlistString(const char*) { return nullptr; }
SInt32 UnknownDeviceGeneration() { return 0; }
bool IdleTimerDisabled() { return s_IdleTimerDisabled; }
void SetIdleTimerDisabledFlag(bool disabled) { s_IdleTimerDisabled = disabled; }
void IgnoreNotification(const void*) {}
void IgnoreDeviceToken(const void*, size_t) {}
void IgnoreRegistrationError(const char*) {}
void DropGUIInputEvent(const GUIEventRecord&) {}
void DropPresent(const VexilFrameStats*) {}
void IgnoreFramerateChange(SInt32) {}
SInt32 NoRenderingAPI() { return 0; }
const char* NoDeviceText() { return ""; }
// Read on every call: the application folders' root can change (tests), and the shell's own answers are
// the ones kept for the process.
const char* ApplicationDocumentsDirectory()
{
    static std::string s_Path;
    s_Path = GetDocumentsDirectoryPath();
    return s_Path.c_str();
}
const char* ApplicationCachesDirectory()
{
    static std::string s_Path;
    s_Path = GetCachesDirectoryPath();
    return s_Path.c_str();
}

iOS::GLESContext* NoContext() { return nullptr; }
void NoMainDisplay(SInt32* width, SInt32* height)
{
    *width = 0;
    *height = 0;
}
float UnknownDPI() { return -1; }
void NoKeyboard(SInt32, bool, bool, bool, bool, const char*, const char*) {}
const char* NoKeyboardText() { return ""; }
void IgnoreKeyboardText(const char*) {}
void IgnoreFlag(bool) {}
bool No() { return false; }

const PlatformLayerHooks kDefaults = {
    .emulateMouseFromTouches = Nothing,
    .pollGamepads = Nothing,
    .getMainView = NoMainView,
    .getInfoPlistString = NoInfoPlistString,
    .getDeviceGeneration = UnknownDeviceGeneration,
    .isIdleTimerDisabled = IdleTimerDisabled,
    .setIdleTimerDisabled = SetIdleTimerDisabledFlag,
    .endOrientationNotifications = Nothing,
    .addLocalNotification = IgnoreNotification,
    .addRemoteNotification = IgnoreNotification,
    .setDeviceToken = IgnoreDeviceToken,
    .setRegistrationError = IgnoreRegistrationError,
    .enginePreInit = Nothing,
    .pushGUIInputEvent = DropGUIInputEvent,
    .callbackGfxInited = Nothing,
    .callbackPresent = DropPresent,
    .callbackFramerateChange = IgnoreFramerateChange,
    .startMotionSensors = Nothing,
    .sampleMotion = Nothing,
    .getSelectedRenderingAPI = NoRenderingAPI,
    .getDeviceModel = NoDeviceText,
    .getDeviceUniqueIdentifier = NoDeviceText,
    .getSystemName = NoDeviceText,
    .getSystemVersion = NoDeviceText,
    .getDocumentsDirectory = ApplicationDocumentsDirectory,
    .getCachesDirectory = ApplicationCachesDirectory,
    .getStartupEAGLContext = NoContext,
    .initMainDisplayRendering = NoMainDisplay,
    .getMainDisplayContextGLES = NoContext,
    .getDeviceDPI = UnknownDPI,
    .attemptRotationToDeviceOrientation = Nothing,
    .keyboardShow = NoKeyboard,
    .keyboardHide = Nothing,
    .keyboardGetText = NoKeyboardText,
    .keyboardSetText = IgnoreKeyboardText,
    .keyboardSetInputHidden = IgnoreFlag,
    .keyboardIsActive = No,
    .keyboardIsDone = No,
    .keyboardWasCanceled = No,
};
PlatformLayerHooks s_Hooks = kDefaults;

}  // namespace

const PlatformLayerHooks& GetPlatformLayerHooks() { return s_Hooks; }

void SetPlatformLayerHooks(const PlatformLayerHooks& hooks)
{
    PickHook(s_Hooks.emulateMouseFromTouches, hooks.emulateMouseFromTouches, kDefaults.emulateMouseFromTouches);
    PickHook(s_Hooks.pollGamepads, hooks.pollGamepads, kDefaults.pollGamepads);
    PickHook(s_Hooks.getMainView, hooks.getMainView, kDefaults.getMainView);
    PickHook(s_Hooks.getInfoPlistString, hooks.getInfoPlistString, kDefaults.getInfoPlistString);
    PickHook(s_Hooks.getDeviceGeneration, hooks.getDeviceGeneration, kDefaults.getDeviceGeneration);
    PickHook(s_Hooks.isIdleTimerDisabled, hooks.isIdleTimerDisabled, kDefaults.isIdleTimerDisabled);
    PickHook(s_Hooks.setIdleTimerDisabled, hooks.setIdleTimerDisabled, kDefaults.setIdleTimerDisabled);
    PickHook(s_Hooks.endOrientationNotifications, hooks.endOrientationNotifications,
             kDefaults.endOrientationNotifications);
    PickHook(s_Hooks.addLocalNotification, hooks.addLocalNotification, kDefaults.addLocalNotification);
    PickHook(s_Hooks.addRemoteNotification, hooks.addRemoteNotification, kDefaults.addRemoteNotification);
    PickHook(s_Hooks.setDeviceToken, hooks.setDeviceToken, kDefaults.setDeviceToken);
    PickHook(s_Hooks.setRegistrationError, hooks.setRegistrationError, kDefaults.setRegistrationError);
    PickHook(s_Hooks.enginePreInit, hooks.enginePreInit, kDefaults.enginePreInit);
    PickHook(s_Hooks.pushGUIInputEvent, hooks.pushGUIInputEvent, kDefaults.pushGUIInputEvent);
    PickHook(s_Hooks.callbackGfxInited, hooks.callbackGfxInited, kDefaults.callbackGfxInited);
    PickHook(s_Hooks.callbackPresent, hooks.callbackPresent, kDefaults.callbackPresent);
    PickHook(s_Hooks.callbackFramerateChange, hooks.callbackFramerateChange, kDefaults.callbackFramerateChange);
    PickHook(s_Hooks.startMotionSensors, hooks.startMotionSensors, kDefaults.startMotionSensors);
    PickHook(s_Hooks.sampleMotion, hooks.sampleMotion, kDefaults.sampleMotion);
    PickHook(s_Hooks.getSelectedRenderingAPI, hooks.getSelectedRenderingAPI, kDefaults.getSelectedRenderingAPI);
    PickHook(s_Hooks.getDeviceModel, hooks.getDeviceModel, kDefaults.getDeviceModel);
    PickHook(s_Hooks.getDeviceUniqueIdentifier, hooks.getDeviceUniqueIdentifier, kDefaults.getDeviceUniqueIdentifier);
    PickHook(s_Hooks.getSystemName, hooks.getSystemName, kDefaults.getSystemName);
    PickHook(s_Hooks.getSystemVersion, hooks.getSystemVersion, kDefaults.getSystemVersion);
    PickHook(s_Hooks.getDocumentsDirectory, hooks.getDocumentsDirectory, kDefaults.getDocumentsDirectory);
    PickHook(s_Hooks.getCachesDirectory, hooks.getCachesDirectory, kDefaults.getCachesDirectory);
    PickHook(s_Hooks.getStartupEAGLContext, hooks.getStartupEAGLContext, kDefaults.getStartupEAGLContext);
    PickHook(s_Hooks.initMainDisplayRendering, hooks.initMainDisplayRendering, kDefaults.initMainDisplayRendering);
    PickHook(s_Hooks.getMainDisplayContextGLES, hooks.getMainDisplayContextGLES, kDefaults.getMainDisplayContextGLES);
    PickHook(s_Hooks.getDeviceDPI, hooks.getDeviceDPI, kDefaults.getDeviceDPI);
    PickHook(s_Hooks.attemptRotationToDeviceOrientation, hooks.attemptRotationToDeviceOrientation,
             kDefaults.attemptRotationToDeviceOrientation);
    PickHook(s_Hooks.keyboardShow, hooks.keyboardShow, kDefaults.keyboardShow);
    PickHook(s_Hooks.keyboardHide, hooks.keyboardHide, kDefaults.keyboardHide);
    PickHook(s_Hooks.keyboardGetText, hooks.keyboardGetText, kDefaults.keyboardGetText);
    PickHook(s_Hooks.keyboardSetText, hooks.keyboardSetText, kDefaults.keyboardSetText);
    PickHook(s_Hooks.keyboardSetInputHidden, hooks.keyboardSetInputHidden, kDefaults.keyboardSetInputHidden);
    PickHook(s_Hooks.keyboardIsActive, hooks.keyboardIsActive, kDefaults.keyboardIsActive);
    PickHook(s_Hooks.keyboardIsDone, hooks.keyboardIsDone, kDefaults.keyboardIsDone);
    PickHook(s_Hooks.keyboardWasCanceled, hooks.keyboardWasCanceled, kDefaults.keyboardWasCanceled);
}

void ResetPlatformLayerHooks()
{
    s_Hooks = kDefaults;
    s_IdleTimerDisabled = false;
}
