#pragma once
// The shell's platform events handed to the engine: notifications, key and joystick input, the motion
// sensors' readings and the game view's touches. Each only copies or converts the event into the store that
// the player loop or the scripting API reads later. Plain functions, main thread only.
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <vector>

namespace iOS {
class Screen;
}

// Notifications: a copy goes to the notification records. The token is kept as bytes; a registration error
// without a localized description is kept as "unknown error".
void VexilDidReceiveLocalNotification(const void* notification);
void VexilDidReceiveRemoteNotification(const void* dictionary);
void VexilDidRegisterForRemoteNotifications(const void* deviceToken, size_t length);
void VexilDidFailToRegisterForRemoteNotifications(const char* localizedDescription);

// The ad delegates' events (the banner or interstitial itself is not needed): each raises its flag for the
// next frame's scripts (PlatformEvents.h).
void VexilNotifyBannerClicked(const void* banner);
void VexilNotifyBannerLoaded(const void* banner);
void VexilNotifyInterstitialLoaded(const void* interstitial);

// The display manager's screens changed: raises the displays-updated flag, then hands the scripts' Display
// class the native pointers of the platform's screens that the display manager reports available, in the
// platform's order (every screen when the question is null).
void VexilUpdateDisplayList(bool (*displayAvailable)(iOS::Screen* screen));

// Joystick 1 is the first controller; cells outside the table are ignored.
void VexilSetJoystickAxis(SInt32 joystick, SInt32 axis, float value);
void VexilSetKeyState(SInt32 keyCode, bool down);
// 0 for a name the key table does not know (or null).
SInt32 VexilKeyCodeForName(const char* name);

// The motion values, each stored whole.
void VexilSetGyroRotationRateUnbiased(float x, float y, float z);
void VexilSetGyroRotationRate(float x, float y, float z);
void VexilSetGravity(float x, float y, float z);
void VexilSetUserAcceleration(float x, float y, float z);
void VexilSetAttitude(float x, float y, float z, float w);
// Timestamp in seconds of the platform's event clock.
void VexilAddAccelerationSample(float x, float y, float z, double timestamp);
// The location service's readings, each stored whole; timestamps in seconds since 1970.
void VexilSetLocationValues(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                            float verticalAccuracy);
void VexilSetHeadingValues(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ,
                           double timestamp);

// The game view's touch handlers: the touches the handler received and every touch of the event.
void VexilTouchesBegan(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
void VexilTouchesEnded(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
void VexilTouchesCancelled(const std::vector<PlatformTouchRef>& touches,
                           const std::vector<PlatformTouchRef>& allTouches);
void VexilTouchesMoved(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
