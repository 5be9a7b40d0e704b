/*
 * Receives the shell's calls and routes them into the engine: notifications, banner and
 * interstitial events, display changes, keys, joystick axes, sensor values and touches. Most
 * functions hold no state and pass their arguments to a handler, set a flag in the shared platform
 * event record or write the shared motion values. The display list does more: it filters the
 * screens, packs their pointers into a script array and invokes a script method with it.
 */
#include "Runtime/Platform/iOS/EntryPointForwards.h"

#include "Platform/iOS/Screen.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/Internal/DisplayList.h"
#include "Runtime/Platform/iOS/PlatformEvents.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Platform/iOS/SensorValues.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

void VexilDidReceiveLocalNotification(const void* notification) { HandleLocalNotification(notification); }

void VexilDidReceiveRemoteNotification(const void* dictionary) { HandleRemoteNotification(dictionary); }

void VexilDidRegisterForRemoteNotifications(const void* deviceToken, size_t length)
{
    HandleRemoteNotificationDeviceToken(deviceToken, length);
}

void VexilDidFailToRegisterForRemoteNotifications(const char* localizedDescription)
{
    HandleRemoteNotificationRegistrationError(localizedDescription);
}

// The event flags are levels, not counters: a second event before the flag is cleared leaves it at
// 1. The pointer argument is ignored.
void VexilNotifyBannerClicked(const void*) { GetPlatformEventFlags().bannerClicked = 1; }

void VexilNotifyBannerLoaded(const void*) { GetPlatformEventFlags().bannerLoaded = 1; }

void VexilNotifyInterstitialLoaded(const void*) { GetPlatformEventFlags().interstitialLoaded = 1; }

// Builds a System.IntPtr script array with one native screen pointer per element, in the order
// given. Answers null without a script manager, without the IntPtr class or when the array cannot
// be made, so callers must check. The screens are not retained here.
ScriptingArrayPtr NewNativeDisplayArray(const std::vector<iOS::Screen*>& screens)
{
    TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return nullptr;
    ScriptingClassPtr intPtr = manager->GetCommonClasses().m_System_IntPtr;
    if (intPtr == nullptr)
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(intPtr, SInt32(screens.size()));
    if (array == nullptr)
        return nullptr;
    // The element size must match IntPtr, which is as wide as a native pointer: with 8-byte
    // pointers, element 2 lies 16 bytes after element 0.
    for (size_t i = 0; i < screens.size(); ++i)
        *static_cast<iOS::Screen**>(ScriptingArrayElementAddress(array, SInt32(i), sizeof(void*))) = screens[i];
    return array;
}

void VexilUpdateDisplayList(bool (*displayAvailable)(iOS::Screen* screen))
{
    // Raised before any early return, so the change is flagged even when no script list can be
    // rebuilt.
    GetPlatformEventFlags().displaysUpdated = 1;
    // One pass: asking twice (once to count, once to fill) would overrun the array if an answer changed.
    std::vector<iOS::Screen*> available;
    // A null predicate admits every screen. With three screens and a predicate that refuses the
    // second, the script array gets two elements, the first and third.
    for (iOS::Screen* screen : iOS::Screen::Screens()) {
        if (displayAvailable == nullptr || displayAvailable(screen))
            available.push_back(screen);
    }
    TransilManager* manager = GetTransilManager();
    ScriptingArrayPtr displays = NewNativeDisplayArray(available);
    // NewNativeDisplayArray copes with a missing manager by itself; the manager is tested here
    // because FindClass is called on it below.
    if (manager == nullptr || displays == nullptr)
        return;
    ScriptingInvocation invocation = ScriptingInvocation::FromMethodName(
        manager->FindClass("VexilEngine", "VexilEngine", "Display"), "RecreateDisplayList");
    VEXIL_FAIL_IF(invocation.method == nullptr,
                  "No script method VexilEngine.Display.RecreateDisplayList for the display list");
    // The array is the only argument and holds the complete list, not just the changes.
    invocation.arguments.AddArray(displays);
    invocation.Invoke();
}

void VexilSetJoystickAxis(SInt32 joystick, SInt32 axis, float value)
{
    // Input that arrives while there is no input manager is dropped, not queued; VexilSetKeyState
    // does the same.
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickAxis(joystick, axis, value);
}

void VexilSetKeyState(SInt32 keyCode, bool down)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, down);
}

// A null name gives 0 without reaching the lookup.
SInt32 VexilKeyCodeForName(const char* name) { return name != nullptr ? KeyCodeForName(name) : 0; }

void VexilSetGyroRotationRateUnbiased(float x, float y, float z)
{
    // This and the next four setters overwrite one field each of the shared motion values, so only
    // the latest value is kept.
    GetMotionValues().rotationRateUnbiased = Vector3f(x, y, z);
}

void VexilSetGyroRotationRate(float x, float y, float z) { GetMotionValues().rotationRate = Vector3f(x, y, z); }

void VexilSetGravity(float x, float y, float z) { GetMotionValues().gravity = Vector3f(x, y, z); }

void VexilSetUserAcceleration(float x, float y, float z) { GetMotionValues().userAcceleration = Vector3f(x, y, z); }

// The scalar part w goes last.
void VexilSetAttitude(float x, float y, float z, float w) { GetMotionValues().attitude = Quaternionf(x, y, z, w); }

void VexilAddAccelerationSample(float x, float y, float z, double timestamp)
{
    // Passed on with its timestamp as a sample, instead of overwriting a motion value.
    AddAccelerationSample(Vector3f(x, y, z), timestamp);
}

// The timestamp comes first here but last in VexilSetHeadingValues. Since double and float convert
// implicitly, a misplaced argument would still compile.
void VexilSetLocationValues(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                            float verticalAccuracy)
{
    SetLocationValues(timestamp, latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy);
}

void VexilSetHeadingValues(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ,
                           double timestamp)
{
    SetHeadingValues(magneticHeading, trueHeading, rawX, rawY, rawZ, timestamp);
}

// The four phases differ only on the shell's side: the touches carry their own phase.
void VexilTouchesBegan(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}

void VexilTouchesEnded(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}

// Takes the same path as an ended touch, so only the phase held by the touch itself can tell the
// two apart.
void VexilTouchesCancelled(const std::vector<PlatformTouchRef>& touches,
                           const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}

void VexilTouchesMoved(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}
