#include "Runtime/Platform/iOS/EntryPointForwards.h"

#include "Runtime/Platform/iOS/PlatformServices.h"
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

void VexilSetJoystickAxis(SInt32 joystick, SInt32 axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickAxis(joystick, axis, value);
}

void VexilSetKeyState(SInt32 keyCode, bool down)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, down);
}

SInt32 VexilKeyCodeForName(const char* name) { return name != nullptr ? KeyCodeForName(name) : 0; }

void VexilSetGyroRotationRateUnbiased(float x, float y, float z)
{
    GetMotionValues().rotationRateUnbiased = Vector3f(x, y, z);
}

void VexilSetGyroRotationRate(float x, float y, float z) { GetMotionValues().rotationRate = Vector3f(x, y, z); }

void VexilSetGravity(float x, float y, float z) { GetMotionValues().gravity = Vector3f(x, y, z); }

void VexilSetUserAcceleration(float x, float y, float z) { GetMotionValues().userAcceleration = Vector3f(x, y, z); }

void VexilSetAttitude(float x, float y, float z, float w) { GetMotionValues().attitude = Quaternionf(x, y, z, w); }

void VexilAddAccelerationSample(float x, float y, float z, double timestamp)
{
    AddAccelerationSample(Vector3f(x, y, z), timestamp);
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

void VexilTouchesCancelled(const std::vector<PlatformTouchRef>& touches,
                           const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}

void VexilTouchesMoved(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}
