#pragma once
// Installed by the shell's device settings at start-up (InstallDeviceQueryHooks).
// The shell's device table, device texts and user folders, computed once and kept for the process. The
// defaults: an unknown device (generation 0, texts "", DPI -1) and the application folders' Documents and
// Caches. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

struct PlatformDeviceInfoHooks {
    SInt32 (*getDeviceGeneration)() = [] { return SInt32(0); };  // the device table's generation code
    const char* (*getDeviceModel)() = [] { return ""; };
    const char* (*getDeviceUniqueIdentifier)() = [] { return ""; };
    const char* (*getSystemName)() = [] { return ""; };
    const char* (*getSystemVersion)() = [] { return ""; };
    const char* (*getDocumentsDirectory)() = &ApplicationDocumentsDirectory;
    const char* (*getCachesDirectory)() = &ApplicationCachesDirectory;
    float (*getDeviceDPI)() = [] { return -1.0f; };  // the screen density in dots per inch; -1 when unknown

    // Read on every call: the application folders' root can change (tests); the shell's own answers are the
    // ones kept for the process.
    static const char* ApplicationDocumentsDirectory();
    static const char* ApplicationCachesDirectory();
};

const PlatformDeviceInfoHooks& GetPlatformDeviceInfoHooks();
// SetPlatformDeviceInfoHooks({.getDeviceModel = &DeviceModel, ...}): omitted and null entries keep what is installed.
void SetPlatformDeviceInfoHooks(const PlatformDeviceInfoHooks& hooks, const char* owner = __builtin_FILE());
