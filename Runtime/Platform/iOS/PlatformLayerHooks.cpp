#include "Runtime/Platform/iOS/PlatformLayerHooks.h"

#include "Runtime/Foundation/ApplicationFolders.h"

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

template <class Function>
void Pick(Function& target, Function given, Function fallback)
{
    target = given != nullptr ? given : fallback;
}
}  // namespace

const PlatformLayerHooks& GetPlatformLayerHooks() { return s_Hooks; }

void SetPlatformLayerHooks(const PlatformLayerHooks& hooks)
{
    Pick(s_Hooks.emulateMouseFromTouches, hooks.emulateMouseFromTouches, kDefaults.emulateMouseFromTouches);
    Pick(s_Hooks.pollGamepads, hooks.pollGamepads, kDefaults.pollGamepads);
    Pick(s_Hooks.getMainView, hooks.getMainView, kDefaults.getMainView);
    Pick(s_Hooks.getInfoPlistString, hooks.getInfoPlistString, kDefaults.getInfoPlistString);
    Pick(s_Hooks.getDeviceGeneration, hooks.getDeviceGeneration, kDefaults.getDeviceGeneration);
    Pick(s_Hooks.isIdleTimerDisabled, hooks.isIdleTimerDisabled, kDefaults.isIdleTimerDisabled);
    Pick(s_Hooks.setIdleTimerDisabled, hooks.setIdleTimerDisabled, kDefaults.setIdleTimerDisabled);
    Pick(s_Hooks.endOrientationNotifications, hooks.endOrientationNotifications,
         kDefaults.endOrientationNotifications);
    Pick(s_Hooks.addLocalNotification, hooks.addLocalNotification, kDefaults.addLocalNotification);
    Pick(s_Hooks.addRemoteNotification, hooks.addRemoteNotification, kDefaults.addRemoteNotification);
    Pick(s_Hooks.setDeviceToken, hooks.setDeviceToken, kDefaults.setDeviceToken);
    Pick(s_Hooks.setRegistrationError, hooks.setRegistrationError, kDefaults.setRegistrationError);
    Pick(s_Hooks.enginePreInit, hooks.enginePreInit, kDefaults.enginePreInit);
    Pick(s_Hooks.pushGUIInputEvent, hooks.pushGUIInputEvent, kDefaults.pushGUIInputEvent);
    Pick(s_Hooks.callbackGfxInited, hooks.callbackGfxInited, kDefaults.callbackGfxInited);
    Pick(s_Hooks.callbackPresent, hooks.callbackPresent, kDefaults.callbackPresent);
    Pick(s_Hooks.callbackFramerateChange, hooks.callbackFramerateChange, kDefaults.callbackFramerateChange);
    Pick(s_Hooks.startMotionSensors, hooks.startMotionSensors, kDefaults.startMotionSensors);
    Pick(s_Hooks.sampleMotion, hooks.sampleMotion, kDefaults.sampleMotion);
    Pick(s_Hooks.getSelectedRenderingAPI, hooks.getSelectedRenderingAPI, kDefaults.getSelectedRenderingAPI);
    Pick(s_Hooks.getDeviceModel, hooks.getDeviceModel, kDefaults.getDeviceModel);
    Pick(s_Hooks.getDeviceUniqueIdentifier, hooks.getDeviceUniqueIdentifier, kDefaults.getDeviceUniqueIdentifier);
    Pick(s_Hooks.getSystemName, hooks.getSystemName, kDefaults.getSystemName);
    Pick(s_Hooks.getSystemVersion, hooks.getSystemVersion, kDefaults.getSystemVersion);
    Pick(s_Hooks.getDocumentsDirectory, hooks.getDocumentsDirectory, kDefaults.getDocumentsDirectory);
    Pick(s_Hooks.getCachesDirectory, hooks.getCachesDirectory, kDefaults.getCachesDirectory);
    Pick(s_Hooks.getStartupEAGLContext, hooks.getStartupEAGLContext, kDefaults.getStartupEAGLContext);
    Pick(s_Hooks.initMainDisplayRendering, hooks.initMainDisplayRendering, kDefaults.initMainDisplayRendering);
    Pick(s_Hooks.getMainDisplayContextGLES, hooks.getMainDisplayContextGLES, kDefaults.getMainDisplayContextGLES);
    Pick(s_Hooks.getDeviceDPI, hooks.getDeviceDPI, kDefaults.getDeviceDPI);
    Pick(s_Hooks.attemptRotationToDeviceOrientation, hooks.attemptRotationToDeviceOrientation,
         kDefaults.attemptRotationToDeviceOrientation);
    Pick(s_Hooks.keyboardShow, hooks.keyboardShow, kDefaults.keyboardShow);
    Pick(s_Hooks.keyboardHide, hooks.keyboardHide, kDefaults.keyboardHide);
    Pick(s_Hooks.keyboardGetText, hooks.keyboardGetText, kDefaults.keyboardGetText);
    Pick(s_Hooks.keyboardSetText, hooks.keyboardSetText, kDefaults.keyboardSetText);
    Pick(s_Hooks.keyboardSetInputHidden, hooks.keyboardSetInputHidden, kDefaults.keyboardSetInputHidden);
    Pick(s_Hooks.keyboardIsActive, hooks.keyboardIsActive, kDefaults.keyboardIsActive);
    Pick(s_Hooks.keyboardIsDone, hooks.keyboardIsDone, kDefaults.keyboardIsDone);
    Pick(s_Hooks.keyboardWasCanceled, hooks.keyboardWasCanceled, kDefaults.keyboardWasCanceled);
}

void ResetPlatformLayerHooks()
{
    s_Hooks = kDefaults;
    s_IdleTimerDisabled = false;
}
