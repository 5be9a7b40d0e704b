#pragma once
// The shell's answers to the engine's questions about the device and the application's folders.
//
// Text answers are made once and kept for the process: the pointer stays valid until the process ends, and
// later calls answer the same pointer. A query that fails answers null (the numbers: -1) and keeps nothing,
// so the next call asks again. All callers run on the main thread; nothing here locks.
//
// The Library folder and the backup mark are ApplicationFolders' GetLibraryPath and SetExcludedFromBackup as
// they stand; the generation code is the platform layer's GetDeviceGeneration (see InstallDeviceQueryHooks).
#include <cstddef>
#include <cstdint>
#include <string>

// What this device says it is. There is no device under the stand-in, so the answers the system would give
// are configured; an empty field takes its default.
struct DeviceSettings {
    std::string systemName;     // default "iPhone OS"
    std::string systemVersion;  // default "8.2", the system version the shell behaves as
    std::string model;          // default: the machine's architecture name (uname), which no table knows
};

// Read by the next query that has nothing kept; answers already kept stay (see ResetDeviceQueryCaches).
void SetDeviceSettings(const DeviceSettings& settings);

// Where the answers of the system come from; tests put in failing or counting ones. Null entries keep the
// defaults (uname's machine field, the online processor count of sysconf, getrandom).
struct DeviceQuerySources {
    bool (*readMachineName)(std::string& name);
    int32_t (*readProcessorCount)();  // 0 or less: the system could not tell
    bool (*readRandomBytes)(void* bytes, size_t size);
};
void SetDeviceQuerySources(const DeviceQuerySources& sources);

// Forgets every kept answer and turns the gyroscope switch back on, as a new process would (tests); the
// settings and sources stay. Texts handed out before stay valid.
void ResetDeviceQueryCaches();

// The application bundle, Documents and Caches folders of ApplicationFolders; null when there is no root.
const char* GetBundlePath();
const char* GetDocumentsPath();
const char* GetCachesPath();

// A random UUID in upper-case "8-4-4-4-12" form, made once per installation and kept in the Library folder
// (file "VendorIdentifier"), so it stays the same across runs. Null when it can neither be read nor kept.
const char* GetVendorIdentifier();
// The vendor identifier: the device gives no stable hardware identifier away.
const char* GetDeviceIdentifier();

const char* GetSystemName();
const char* GetSystemVersion();
const char* GetDeviceModel();

// Dots per inch of the device's generation code; -1 when the code has none (asked again next time).
float GetDeviceDPI();
// The number of processors; -1 when the system cannot tell.
int32_t GetProcessorCountSysctl();

// Makes the platform layer's GetDeviceGeneration (PlatformServices.h) answer the generation code of the
// model, kept once the model is known: 0 for no known device, 10001 to 10003 for an unknown iPhone, iPad or
// iPod. The shell asks it there too. The engine's device texts, folders and density come from here as well.
void InstallDeviceQueryHooks();

// Turns off, for the process, the switch that lets the shell's sensor start-up start gyroscope and
// device-motion updates. Nothing turns it on again.
void DisableGyroscopeUpdates();
bool AreGyroscopeUpdatesEnabled();
