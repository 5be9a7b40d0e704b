#pragma once
// The seams through which the touch table and the small platform services reach the parts of the platform
// layer and the shell built after them: the touch-to-mouse emulation, the shell's gamepad poll, the game view,
// the bundle's Info.plist, the device table, the application's idle timer, the device's orientation
// notifications and the notification records. Each entry defaults to "nothing there" (no view, no key, no
// device, nothing to do); the owners install theirs at start-up. SetPlatformLayerHooks copies the table; null
// entries keep the defaults. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>

class TouchView;

struct PlatformLayerHooks {
    // Closing an input frame: the first three active touches as mouse buttons, then the gamepads.
    void (*emulateMouseFromTouches)();
    void (*pollGamepads)();
    // The game view touches of the main-view set are measured in; null before the shell made it.
    TouchView* (*getMainView)();
    // A string value of the bundle's Info.plist, or null when the key is absent.
    const char* (*getInfoPlistString)(const char* key);
    // The device table's generation code of this device (0: unknown).
    SInt32 (*getDeviceGeneration)();
    // The application's idle timer (the default keeps a flag of its own, initially enabled).
    bool (*isIdleTimerDisabled)();
    void (*setIdleTimerDisabled)(bool disabled);
    // Ends the device's orientation notifications when they are being generated.
    void (*endOrientationNotifications)();
    // The shell's notification events, for the notification records: a copy of the local notification; a
    // copy of the remote notification's dictionary; the device token bytes; the registration error's
    // localized description ("unknown error" when it had none).
    void (*addLocalNotification)(const void* notification);
    void (*addRemoteNotification)(const void* dictionary);
    void (*setDeviceToken)(const void* bytes, size_t length);
    void (*setRegistrationError)(const char* description);
    // The engine's process-level preparation, run first by VexilPreInitialize.
    void (*enginePreInit)();
};

const PlatformLayerHooks& GetPlatformLayerHooks();
void SetPlatformLayerHooks(const PlatformLayerHooks& hooks);
void ResetPlatformLayerHooks();
