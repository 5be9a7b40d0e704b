#pragma once
// The hardware statistics report: once per installation, during graphics initialisation, one form-encoded
// POST tells the statistics server what the player runs on (system, processor, graphics device, memory,
// screen, application, model, engine and build versions), with a digest that proves the engine built it.
//
// It goes out only when the project opted in (PlayerSettings submitAnalytics, off by default) and the
// application's Info.plist names an HTTPS statistics server and the 28-character report key; the key is
// never written anywhere but into the digest. The device identifier field carries a random identifier made
// for this one report, so nothing in it follows the device. The response is never read and a failed
// request is not retried: the "StatsDone" preference is set before the request is made. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <string>

class WWW;

// The Info.plist keys of the report's configuration.
extern const char* const kHardwareStatsServerKey;  // "VexilHardwareStatsServer": "https://host[:port]"
extern const char* const kHardwareStatsKeyKey;     // "VexilHardwareStatsKey": the report key
// The path on the statistics server the report is posted to.
extern const char* const kHardwareStatsPath;  // "/HWStats.cgi"

// The values the report sends, unescaped.
struct HardwareStatsValues {
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;  // the driver text already removed
    std::string gfxDriver;
    SInt32 cpuCount = 0;
    SInt32 ram = 0;   // MB
    SInt32 vram = 0;  // MB
    UInt32 screenWidth = 0;
    UInt32 screenHeight = 0;
    SInt32 flags = 0;
    std::string appId;
    std::string uuid;
    std::string model;
    std::string build;
};

// The live values: the device queries, the graphics capabilities, the screen manager, the player and build
// settings, and a fresh random identifier.
HardwareStatsValues GatherHardwareStatsValues();

// The version text without the driver text and the character before it, when the driver text first occurs
// at position 2 or later; otherwise the version text unchanged.
std::string RemoveDriverText(const std::string& version, const std::string& driver);
// Bits 6, 11, 30 and 31 always; bit 1 with build settings, bit 24 with depth textures, bit 25 with
// shadow-comparison samplers.
SInt32 HardwareStatsFlags(bool hasBuildSettings, bool depthTextures, bool shadowSamplers);
// MD5 of the key, the identifier and the os, cpu, gfxname, gfxvendor and gfxversion values, as 32 lower-case
// hexadecimal digits.
std::string HardwareStatsDigest(const std::string& reportKey, const HardwareStatsValues& values);
// The form body: the eighteen fields in order, every value escaped.
std::string BuildHardwareStatsBody(const HardwareStatsValues& values, const std::string& reportKey);

// Sends the report when it is due, storing the request in the holder; otherwise leaves the holder alone.
void SendHardwareStatsReport(WWW*& holder);
// Releases the holder's request, if any, and clears the holder.
void ReleaseWWWRequest(WWW*& holder);

// Form escaping: a space becomes "+"; control bytes, bytes above 0x7E and the reserved characters
// @ & ; : < > = ? " ' / \ ! # % + become "%" and two lower-case hexadecimal digits.
std::string EscapeHardwareStatsValue(const std::string& text);

// "<system name> <system version>".
std::string GetOperatingSystemText();
// The local machine architecture's name, "UNKNOWN" when the system gives none.
std::string GetProcessorTypeText();
// The physical memory in MB; 0 when the system cannot tell (asked again next time).
SInt32 GetPhysicalMemoryMB();
// The MD5 digest of the bytes; always true.
bool MD5Digest(const void* bytes, size_t length, UInt8 digest[16]);
