#pragma once
// Installed by the notification records' module at start-up; until it is built the defaults run.
// The shell's notification events, for the notification records. The defaults: every event dropped. Main
// thread.
#include <cstddef>

struct PlatformNotificationHooks {
    // A copy of the local notification; a copy of the remote notification's dictionary; the device token bytes;
    // the registration error's localized description ("unknown error" when it had none).
    void (*addLocalNotification)(const void* notification) = [](const void*) {};
    void (*addRemoteNotification)(const void* dictionary) = [](const void*) {};
    void (*setDeviceToken)(const void* bytes, size_t length) = [](const void*, size_t) {};
    void (*setRegistrationError)(const char* description) = [](const char*) {};
};

const PlatformNotificationHooks& GetPlatformNotificationHooks();
// SetPlatformNotificationHooks({.setDeviceToken = &SetToken, ...}): omitted and null entries keep what is installed.
void SetPlatformNotificationHooks(const PlatformNotificationHooks& hooks, const char* owner = __builtin_FILE());
