#include "Runtime/Platform/iOS/HardwareStats.h"

#include "Platform/Transil/Digest.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/GUID.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Preferences.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/Objects/WWW.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformInfoPlistHooks.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

const char* const kHardwareStatsServerKey = "VexilHardwareStatsServer";
const char* const kHardwareStatsKeyKey = "VexilHardwareStatsKey";
const char* const kHardwareStatsPath = "/HWStats.cgi";

namespace {

const char kStatsDoneKey[] = "StatsDone";
const char kHexDigits[] = "0123456789abcdef";
const size_t kReportKeyLength = 28;
const SInt32 kRuntimePlatform = 8;  // this player's runtime platform number

std::string Decimal(SInt32 value)
{
    char text[16];
    snprintf(text, sizeof(text), "%i", value);
    return text;
}

// The report URL for the configured server: only "https://" followed by a host (and port), with nothing that
// could carry the request elsewhere (credentials, a path, a query); one trailing "/" is allowed.
bool ReportURLForServer(const char* server, std::string& url)
{
    static const char kScheme[] = "https://";
    const std::string text = server;
    if (text.rfind(kScheme, 0) != 0)
        return false;
    std::string host = text.substr(sizeof(kScheme) - 1);
    if (!host.empty() && host.back() == '/')
        host.pop_back();
    if (host.empty())
        return false;
    for (unsigned char c : host)
        if (c <= 0x20 || c >= 0x7F || strchr("/?#@\\%", c) != nullptr)
            return false;
    url = kScheme + host + kHardwareStatsPath;
    return true;
}

}  // namespace

std::string EscapeHardwareStatsValue(const std::string& text)
{
    static const char kReserved[] = "@&;:<>=?\"'/\\!#%+";
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text) {
        if (c == ' ') {
            escaped += '+';
        } else if (c < 0x20 || c > 0x7E || strchr(kReserved, c) != nullptr) {
            escaped += '%';
            escaped += kHexDigits[c >> 4];
            escaped += kHexDigits[c & 0xF];
        } else {
            escaped += char(c);
        }
    }
    return escaped;
}

std::string RemoveDriverText(const std::string& version, const std::string& driver)
{
    std::string result = version;
    const size_t position = result.find(driver);
    if (position != std::string::npos && position >= 2)
        result.erase(position - 1, driver.size() + 1);
    return result;
}

SInt32 HardwareStatsFlags(bool hasBuildSettings, bool depthTextures, bool shadowSamplers)
{
    UInt32 flags = (1u << 6) | (1u << 11) | (1u << 30) | (1u << 31);
    if (hasBuildSettings)
        flags |= 1u << 1;
    if (depthTextures)
        flags |= 1u << 24;
    if (shadowSamplers)
        flags |= 1u << 25;
    return SInt32(flags);
}

bool MD5Digest(const void* bytes, size_t length, UInt8 digest[16])
{
    const std::string result =
        Transil::HashAlgorithm::Digest(Transil::HashAlgorithm::kMD5, static_cast<const uint8_t*>(bytes), length);
    memcpy(digest, result.data(), 16);
    return true;
}

std::string HardwareStatsDigest(const std::string& reportKey, const HardwareStatsValues& values)
{
    const std::string input =
        reportKey + values.uuid + values.os + values.cpu + values.gfxName + values.gfxVendor + values.gfxVersion;
    UInt8 digest[16];
    MD5Digest(input.data(), input.size(), digest);
    std::string hex;
    for (UInt8 byte : digest) {
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0xF];
    }
    return hex;
}

std::string BuildHardwareStatsBody(const HardwareStatsValues& values, const std::string& reportKey)
{
    char screen[32];
    snprintf(screen, sizeof(screen), "%u x %u", values.screenWidth, values.screenHeight);
    // Every value goes out escaped, numbers and the digest included: the texts of the device and the project
    // must never be able to add or split fields.
    const std::pair<const char*, std::string> fields[] = {
        {"os=", values.os},
        {"&cpu=", values.cpu},
        {"&gfxname=", values.gfxName},
        {"&gfxvendor=", values.gfxVendor},
        {"&gfxversion=", values.gfxVersion},
        {"&gfxdriver=", values.gfxDriver},
        {"&cpucount=", Decimal(values.cpuCount)},
        {"&ram=", Decimal(values.ram)},
        {"&vram=", Decimal(values.vram)},
        {"&screen=", screen},
        {"&platform=", Decimal(kRuntimePlatform)},
        {"&flags=", Decimal(values.flags)},
        {"&hash=", HardwareStatsDigest(reportKey, values)},
        {"&appId=", values.appId},
        {"&uuid=", values.uuid},
        {"&model=", values.model},
        {"&vexil=", kWWWEngineVersion},
        {"&build=", values.build},
    };
    std::string body;
    for (const auto& [name, value] : fields)
        body += name + EscapeHardwareStatsValue(value);
    return body;
}

HardwareStatsValues GatherHardwareStatsValues()
{
    HardwareStatsValues values;
    values.os = GetOperatingSystemText();
    values.cpu = GetProcessorTypeText();
    const GraphicsDeviceFacts device = GetPlatformGfxDeviceHooks().graphicsDeviceFacts();
    values.gfxName = device.renderer;
    values.gfxVendor = device.vendor;
    values.gfxDriver = device.driver;
    values.gfxVersion = RemoveDriverText(device.version, device.driver);
    values.cpuCount = GetProcessorCount();
    values.ram = GetPhysicalMemoryMB();
    values.vram = SInt32(device.videoMemoryMB);
    if (const ScreenManagerIPhone* screen = GetScreenManagerIPhone()) {
        values.screenWidth = UInt32(screen->GetWidth());
        values.screenHeight = UInt32(screen->GetHeight());
    }
    const BuildSettings* build = GetBuildSettingsPtr();
    values.flags = HardwareStatsFlags(build != nullptr, device.depthTextures, device.shadowSamplers);
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        values.appId = settings->bundleIdentifier.c_str();
    // A new random identifier for this report alone: the device's own identifier would let the server follow
    // one device across reports and installations. The digest covers it, so the server checks it as before.
    GUID identifier;
    GenerateGUID(identifier);
    values.uuid = GUIDToString(identifier).c_str();
    values.model = VexilGetDeviceModel();
    values.build = build != nullptr ? build->m_Version.c_str() : "0.0.0";
    return values;
}

void SendHardwareStatsReport(WWW*& holder)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (!IsInteractive() || settings == nullptr || !settings->submitAnalytics ||
        GetPreferenceBool(kStatsDoneKey, false))
        return;
    // Without a configured server the project has not set up a report: nothing to do, nothing to say.
    const char* server = GetPlatformInfoPlistHooks().getInfoPlistString(kHardwareStatsServerKey);
    if (server == nullptr)
        return;
    std::string url;
    if (!ReportURLForServer(server, url)) {
        ConsolePrintf("Hardware statistics report: %s is not an https:// server address; nothing sent\n",
                      kHardwareStatsServerKey);
        return;
    }
    // The key itself is never printed.
    const char* key = GetPlatformInfoPlistHooks().getInfoPlistString(kHardwareStatsKeyKey);
    if (key == nullptr || strlen(key) != kReportKeyLength) {
        ConsolePrintf("Hardware statistics report: %s is missing or not %zu characters long; nothing sent\n",
                      kHardwareStatsKeyKey, kReportKeyLength);
        return;
    }

    // Marked first: a report that fails later is never attempted again.
    SetPreferenceBool(kStatsDoneKey, true);
    const std::string body = BuildHardwareStatsBody(GatherHardwareStatsValues(), key);
    const WWW::WWWHeaders headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                                     {"X-Vexil-Version", kWWWEngineVersion}};
    // The platform's request itself, HTTPS only: the report's key and digest must never follow a redirect to
    // a plain-text or another server.
    WWW* request = new iPhoneWWW(url.c_str(), body.data(), SInt32(body.size()), headers, false, 0, 0, 0, true);
    if (request == nullptr)
        return;
    ReleaseWWWRequest(holder);
    holder = request;
}

void ReleaseWWWRequest(WWW*& holder)
{
    if (holder == nullptr)
        return;
    holder->Release();
    holder = nullptr;
}

std::string GetOperatingSystemText() { return std::string(VexilGetSystemName()) + " " + VexilGetSystemVersion(); }

std::string GetProcessorTypeText()
{
    utsname names;
    if (uname(&names) != 0 || names.machine[0] == '\0')
        return "UNKNOWN";
    return names.machine;
}

SInt32 GetPhysicalMemoryMB()
{
    static SInt32 s_MemoryMB = 0;
    if (s_MemoryMB != 0)
        return s_MemoryMB;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    UInt64 bytes = 0;
    if (pages > 0 && pageSize > 0) {
        bytes = UInt64(pages) * UInt64(pageSize);
    } else {
        // The kernel's memory statistics instead.
        struct sysinfo info;
        if (sysinfo(&info) == 0)
            bytes = UInt64(info.totalram) * UInt64(info.mem_unit);
    }
    s_MemoryMB = SInt32(bytes >> 20);
    return s_MemoryMB;
}
