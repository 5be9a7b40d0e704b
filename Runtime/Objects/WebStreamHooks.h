#pragma once
// Installed by the player's start-up (InitializeEngine) with InstallWebStreamHooks of the web archive streams;
// until then the defaults run: no download is taken for a web archive, so every request keeps its bytes as
// plain data.
// The seam through which a web request (WWW.h) hands a downloading web archive to its stream. A stream is
// made by createWebStream with reference count 0 and its decompression thread started; the request retains it
// at once and releases it when it goes. Main thread, except feedData, which runs where the request receives
// its data.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <string>

class WebStream;

// Results of parseWebArchiveHeader.
enum : int {
    kWebArchiveHeaderParsed = 0,
    kWebArchiveHeaderNeedsMoreBytes = 1,
    kWebArchiveHeaderInvalid = 2,  // not a web archive, or inconsistent
};

struct WebStreamHooks {
    // The web archive header over the bytes received so far.
    int (*parseWebArchiveHeader)(const UInt8* begin, const UInt8* end) = [](const UInt8*, const UInt8*) {
        return int(kWebArchiveHeaderInvalid);
    };
    // cacheKey: the URL when the download cache is asked for, else null. Allocated with the File label.
    WebStream* (*createWebStream)(const char* cacheKey, UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC) =
        [](const char*, UInt64, UInt64, UInt32) -> WebStream* { return nullptr; };
    void (*retain)(WebStream* stream) = [](WebStream*) {};
    void (*release)(WebStream* stream) = [](WebStream*) {};
    // The priority of the stream's decompression thread (0 to 4).
    void (*setThreadPriority)(WebStream* stream, SInt32 priority) = [](WebStream*, SInt32) {};
    // The newly received bytes; allDataReceived once with the last of them (or with none after the end).
    void (*feedData)(WebStream* stream, const UInt8* data, size_t length,
                     bool allDataReceived) = [](WebStream*, const UInt8*, size_t, bool) {};
    bool (*isDone)(WebStream* stream) = [](WebStream*) { return true; };
    // True once the stream has failed, with its error text.
    bool (*failure)(WebStream* stream, std::string& error) = [](WebStream*, std::string&) { return false; };
    bool (*hasCacheKey)(WebStream* stream) = [](WebStream*) { return false; };
    // The archive header's complete file size once the stream has read the header, else 0.
    UInt32 (*completeFileSize)(WebStream* stream) = [](WebStream*) { return UInt32(0); };
    // Completes the stream synchronously: its thread joined, its main-thread state updated once.
    void (*waitForDecompression)(WebStream* stream) = [](WebStream*) {};
};

const WebStreamHooks& GetWebStreamHooks();
// SetWebStreamHooks({.parseWebArchiveHeader = &Parse, ...}): an omitted or null entry keeps what is installed.
void SetWebStreamHooks(const WebStreamHooks& hooks, const char* owner = __builtin_FILE());
void ResetWebStreamHooks();
