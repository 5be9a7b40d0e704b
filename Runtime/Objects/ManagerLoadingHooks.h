#pragma once
// Installed by the persistent manager at start-up (CreatePersistentManager).
// What the manager loading (ManagerContext.h) needs of the persistent manager, which sits above this library.
// Until then there is no file to ask: the loading functions answer an error text and change nothing.
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

struct ManagerLoadingHooks {
    // The persistent manager's main mutex (recursive).
    void (*lock)() = [] {};
    void (*unlock)() = [] {};
    // The local IDs and class IDs of every object the file stores, at the same index; false when there is
    // no persistent manager to ask (a path that gives no readable file answers true with both lists empty).
    bool (*loadFileObjectIDs)(const char* path, std::vector<SInt64>& localIDs,
                              std::vector<SInt32>& classIDs) = &NoFileObjectIDs;
    // The instance ID of the file's object with that local ID (a new positive ID when the pair is new).
    SInt32 (*resolveFileObjectID)(const char* path, SInt64 localID) = [](const char*, SInt64) { return SInt32(0); };
    // The next positive ID becomes at least 10000 and the runtime ID counter moves on.
    void (*reserveManagerInstanceIDs)() = [] {};

    static bool NoFileObjectIDs(const char* path, std::vector<SInt64>& localIDs, std::vector<SInt32>& classIDs);
};

const ManagerLoadingHooks& GetManagerLoadingHooks();
// SetManagerLoadingHooks({.lock = &Lock, ...}): an omitted or null entry keeps what is installed.
void SetManagerLoadingHooks(const ManagerLoadingHooks& hooks, const char* owner = __builtin_FILE());
void ResetManagerLoadingHooks();
