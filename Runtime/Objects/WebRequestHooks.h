#pragma once
// Installed by the platform layer at start-up (InstallPlatformPlayerHooks).
// The platform's side of web requests: the request that does the transfer, and the clock its time estimates
// read. The defaults: no platform requests (CreateWWW answers null) and the monotonic clock.
#include "Runtime/Serialization/SerializationTypes.h"

#include <map>
#include <string>

class WWW;

struct WebRequestHooks {
    // A new platform request, loading at once, with reference count 1 (see CreateWWW); null when refused.
    WWW* (*createPlatformWWW)(const char* url, const void* postData, SInt32 postLength,
                              const std::map<std::string, std::string>& headers, bool cached, UInt64 hashHalf1,
                              UInt64 hashHalf2, UInt32 expectedCRC) =
        [](const char*, const void*, SInt32, const std::map<std::string, std::string>&, bool, UInt64, UInt64,
           UInt32) -> WWW* { return nullptr; };
    // Seconds since start-up.
    double (*timeSinceStartup)() = &MonotonicSeconds;

    static double MonotonicSeconds();
};

const WebRequestHooks& GetWebRequestHooks();
// SetWebRequestHooks({.createPlatformWWW = &Create, ...}): an omitted or null entry keeps what is installed.
void SetWebRequestHooks(const WebRequestHooks& hooks, const char* owner = __builtin_FILE());
void ResetWebRequestHooks();
