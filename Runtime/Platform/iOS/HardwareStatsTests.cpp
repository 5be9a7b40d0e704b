// The hardware statistics report: escaping, the version text, the flag word, the digest and the body built
// offline from fixed values; then the report end to end against the loopback HTTPS server, with the device,
// graphics and screen described by the tests: what it sends, when it is not sent, its failures, and that
// neither the key nor the device's identifier ever leaves.
#include "Runtime/Platform/iOS/HardwareStats.h"

#include "Platform/iOS/TestSupport/LoopbackHTTPServer.h"
#include "Platform/iOS/UserDefaults.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/PreferenceHooks.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Objects/WWW.h"
#include "Runtime/Objects/WebRequestHooks.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformInfoPlistHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Platform/iOS/PlayerPrefs.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/TestSupport/PlayerSettingsTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using iOS::Testing::LoopbackHTTPServer;
using iOS::Testing::Reply;
using iOS::Testing::RunMainLoopUntil;
using iOS::Testing::ServedRequest;

const char kKey[] = "abcdefghijklmnopqrstuvwxyz01";  // 28 characters

// The values of a known device, unescaped.
HardwareStatsValues FixedValues()
{
    HardwareStatsValues values;
    values.os = "iOS 8.2";
    values.cpu = "arm64";
    values.gfxName = "Apple A7 GPU";
    values.gfxVendor = "Apple Inc.";
    values.gfxVersion = "OpenGL ES 3.0";
    values.gfxDriver = "IMGSGX554-97.7";
    values.cpuCount = 2;
    values.ram = 1024;
    values.vram = 256;
    values.screenWidth = 1136;
    values.screenHeight = 640;
    values.flags = HardwareStatsFlags(true, true, true);
    values.appId = "com.example.game";
    values.uuid = "0123456789abcdef0123456789abcdef";
    values.model = "iPhone6,1";
    values.build = "1.2.3";
    return values;
}

// A form body's fields by name, unescaped, in order.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string field = body.substr(start, end - start);
        const size_t equals = field.find('=');
        std::string value;
        const std::string raw = equals == std::string::npos ? "" : field.substr(equals + 1);
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '+')
                value += ' ';
            else if (raw[i] == '%' && i + 2 < raw.size())
                value += char(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16)), i += 2;
            else
                value += raw[i];
        }
        fields.emplace_back(field.substr(0, equals), value);
        start = end + 1;
    }
    return fields;
}

std::string Field(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& name)
{
    for (const auto& [fieldName, value] : fields)
        if (fieldName == name)
            return value;
    return "<absent>";
}

TEST(HardwareStatsBody, EscapingKeepsFieldsApart)
{
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"a b", "a+b"},
        {"/", "%2f"},
        {"\xC3\xA9", "%c3%a9"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {std::string("\x01\x1F\x7F\n", 4), "%01%1f%7f%0a"},
        {std::string("\0", 1), "%00"},
        {"AZaz09-_.,()*$~", "AZaz09-_.,()*$~"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeHardwareStatsValue(c.text), c.escaped) << c.text;
}

TEST(HardwareStatsBody, TheDriverTextAndTheCharacterBeforeItLeaveTheVersion)
{
    struct Case {
        const char* version;
        const char* driver;
        const char* expected;
    };
    const Case cases[] = {
        {"OpenGL ES 3.0 IMGSGX554-97.7 build", "IMGSGX554-97.7", "OpenGL ES 3.0 build"},  // the fourth word
        {"OpenGL ES 3.0 Mesa 24.2", "Mesa", "OpenGL ES 3.0 24.2"},
        {"OpenGL ES 3.0", "n/a", "OpenGL ES 3.0"},  // not contained
        {"Metal", "Metal", "Metal"},                // at position 0
        {" Metal x", "Metal", " Metal x"},          // at position 1
        {"a Metal Metal", "Metal", "a Metal"},      // only the first occurrence
        {"ab", "b", "ab"},
        {"abc", "c", "a"},  // at position 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveDriverText(c.version, c.driver), c.expected) << c.version << " / " << c.driver;
}

TEST(HardwareStatsBody, TheFlagWordIsAlwaysNegativeWithItsFixedBits)
{
    const SInt32 fixed = SInt32(0xC0000840u);
    EXPECT_EQ(HardwareStatsFlags(false, false, false), fixed);
    EXPECT_EQ(HardwareStatsFlags(true, false, false), fixed | 2);
    EXPECT_EQ(HardwareStatsFlags(false, true, false), fixed | (1 << 24));
    EXPECT_EQ(HardwareStatsFlags(false, false, true), fixed | (1 << 25));
    EXPECT_EQ(HardwareStatsFlags(true, true, true), -1023408062);
}

TEST(HardwareStatsBody, TheBodyCarriesTheEighteenFieldsInOrderEveryValueEscaped)
{
    HardwareStatsValues values = FixedValues();
    EXPECT_EQ(BuildHardwareStatsBody(values, kKey),
              "os=iOS+8.2&cpu=arm64&gfxname=Apple+A7+GPU&gfxvendor=Apple+Inc.&gfxversion=OpenGL+ES+3.0"
              "&gfxdriver=IMGSGX554-97.7&cpucount=2&ram=1024&vram=256&screen=1136+x+640&platform=8"
              "&flags=-1023408062&hash=c307a7ded2a1eb3beda516e407d64dd5&appId=com.example.game"
              "&uuid=0123456789abcdef0123456789abcdef&model=iPhone6,1&vexil=5.0.2p2&build=1.2.3");

    // Texts of the device or the project cannot add a field of their own.
    values.model = "iPhone6,1&uuid=tracked";
    values.build = "1.0&appId=other";
    values.uuid = "a&b";
    const auto fields = ParseForm(BuildHardwareStatsBody(values, kKey));
    ASSERT_EQ(fields.size(), 18u);
    EXPECT_EQ(Field(fields, "model"), "iPhone6,1&uuid=tracked");
    EXPECT_EQ(Field(fields, "build"), "1.0&appId=other");
    EXPECT_EQ(Field(fields, "uuid"), "a&b");
    EXPECT_EQ(Field(fields, "appId"), "com.example.game");
}

TEST(HardwareStatsBody, TheDigestCoversTheKeyTheIdentifierAndTheFirstFiveFieldsOnly)
{
    const HardwareStatsValues base = FixedValues();
    const std::string digest = HardwareStatsDigest(kKey, base);
    EXPECT_EQ(digest, "c307a7ded2a1eb3beda516e407d64dd5");
    EXPECT_NE(HardwareStatsDigest("bbcdefghijklmnopqrstuvwxyz01", base), digest);

    using Member = std::string HardwareStatsValues::*;
    const Member covered[] = {&HardwareStatsValues::uuid,      &HardwareStatsValues::os,
                              &HardwareStatsValues::cpu,       &HardwareStatsValues::gfxName,
                              &HardwareStatsValues::gfxVendor, &HardwareStatsValues::gfxVersion};
    for (Member member : covered) {
        HardwareStatsValues changed = base;
        changed.*member += "x";
        EXPECT_NE(HardwareStatsDigest(kKey, changed), digest) << base.*member;
    }
    HardwareStatsValues others = base;
    others.gfxDriver = "other";
    others.appId = "other";
    others.model = "other";
    others.build = "9.9";
    others.cpuCount = 8;
    others.ram = 1;
    others.vram = 2;
    others.screenWidth = 3;
    others.flags = 0;
    EXPECT_EQ(HardwareStatsDigest(kKey, others), digest);
}

TEST(HardwareStatsBody, PlatformQueries)
{
    UInt8 digest[16];
    EXPECT_TRUE(MD5Digest("abc", 3, digest));
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);

    utsname names;
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(GetProcessorTypeText(), names.machine);

    const SInt32 memory = GetPhysicalMemoryMB();
    EXPECT_EQ(memory, SInt32((UInt64(sysconf(_SC_PHYS_PAGES)) * UInt64(sysconf(_SC_PAGE_SIZE))) >> 20));
    EXPECT_GT(memory, 0);
    EXPECT_EQ(GetPhysicalMemoryMB(), memory);

    SetPlatformDeviceInfoHooks({.getSystemName = [] { return "iOS"; }, .getSystemVersion = [] { return "7.1.2"; }});
    EXPECT_EQ(GetOperatingSystemText(), "iOS 7.1.2");
    ResetPlatformLayerHooks();
}

std::map<std::string, std::string> g_InfoPlist;
const char* InfoPlistString(const char* key)
{
    const auto found = g_InfoPlist.find(key);
    return found != g_InfoPlist.end() ? found->second.c_str() : nullptr;
}

GraphicsDeviceFacts TestDevice()
{
    GraphicsDeviceFacts facts;
    facts.renderer = "PowerVR SGX 543";
    facts.vendor = "Imagination Technologies";
    facts.version = "OpenGL ES 2.0 IMGSGX543-73.1 build";
    facts.driver = "IMGSGX543-73.1";
    facts.videoMemoryMB = 127.9f;
    facts.depthTextures = true;
    facts.shadowSamplers = false;
    return facts;
}

const char* const kInteractive[] = {"Vexil"};
const char* const kBatchMode[] = {"Vexil", "-batchmode"};

// Opted-in project settings and build settings, preferences in a temporary store, a described device, a
// screen of 1136 x 640, the platform's web requests and an HTTPS statistics server on the loopback address
// that the application's Info.plist names.
class HardwareStatsReport : public SettingsTest::SettingsTestBase {
protected:
    void SetUp() override
    {
        SettingsTestBase::SetUp();
        m_Settings = Make<PlayerSettings>();
        m_Settings->submitAnalytics = true;
        m_Settings->bundleIdentifier = "com.example.game";
        GetManagerContext().SetManager(ManagerContext::kPlayerSettings, m_Settings);
        m_Build = Make<BuildSettings>();
        m_Build->m_Version = "2.4.1";
        GetManagerContext().SetManager(ManagerContext::kBuildSettings, m_Build);

        iOS::UserDefaults::ConfigureStandard("com.vexil.hwstatstests", m_Root);
        InstallPlayerPrefsHooks();
        ParseCommandLine(1, kInteractive);

        SetPlatformDeviceInfoHooks({
            .getDeviceModel = [] { return "iPad3,4"; },
            .getDeviceUniqueIdentifier = [] { return "8F14E45F-CEEA-467A-9575-5D0B6B2E3A1C"; },
            .getSystemName = [] { return "iOS"; },
            .getSystemVersion = [] { return "8.2"; },
        });
        SetPlatformGfxDeviceHooks({.graphicsDeviceFacts = &TestDevice});
        CreateScreenManager();
        GetScreenManagerIPhone()->SetScreenSize(1136, 640);
        SetWebRequestHooks({.createPlatformWWW = &iPhoneWWW::Create});

        m_Server = std::make_unique<LoopbackHTTPServer>(
            [](const ServedRequest&) { return Reply::Full(200, "OK", {}, "ignored"); }, &m_Identity);
        g_InfoPlist = {{kHardwareStatsServerKey, m_Server->Url("")}, {kHardwareStatsKeyKey, kKey}};
        SetPlatformInfoPlistHooks({.getInfoPlistString = &InfoPlistString});
    }
    void TearDown() override
    {
        ReleaseWWWRequest(m_Holder);
        m_Server.reset();
        ResetWebRequestHooks();
        ReleaseScreenManager();
        ResetPlatformGfxDeviceHooks();
        ResetPlatformLayerHooks();
        ResetPlayerHooks();
        g_InfoPlist.clear();
        ParseCommandLine(1, kInteractive);
        ResetPreferenceHooks();
        iOS::UserDefaults::ConfigureStandard("com.vexil.player");
        SettingsTestBase::TearDown();
    }

    // One start's report: sends when due, then waits for the request to end.
    void Start()
    {
        SendHardwareStatsReport(m_Holder);
        if (m_Holder != nullptr) {
            ASSERT_TRUE(RunMainLoopUntil([&] { return m_Holder->IsDone(); }));
        }
    }
    static std::string StatsDone() { return PlayerPrefs::GetString("StatsDone", "<unset>"); }

    iOS::Testing::TLSIdentity m_Identity;
    iOS::Testing::ScopedTrustedIdentity m_Trust{m_Identity};
    std::unique_ptr<LoopbackHTTPServer> m_Server;
    PlayerSettings* m_Settings = nullptr;
    BuildSettings* m_Build = nullptr;
    WWW* m_Holder = nullptr;
    TemporaryFolder m_Folder;
    const std::string m_Root = m_Folder.GetPath();
};

TEST_F(HardwareStatsReport, OneStartPostsTheDescribedHardwareOnceOverHTTPS)
{
    LogCapture log;
    Start();
    ASSERT_NE(m_Holder, nullptr);
    EXPECT_EQ(m_Holder->GetError(), nullptr);
    EXPECT_EQ(StatsDone(), "yes");
    ASSERT_EQ(m_Server->Requests().size(), 1u);
    const ServedRequest request = m_Server->Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/HWStats.cgi");
    ASSERT_NE(request.Header("Content-Type"), nullptr);
    EXPECT_EQ(*request.Header("Content-Type"), "application/x-www-form-urlencoded");
    ASSERT_NE(request.Header("X-Vexil-Version"), nullptr);
    EXPECT_EQ(*request.Header("X-Vexil-Version"), "5.0.2p2");

    const auto fields = ParseForm(request.body);
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    EXPECT_EQ(names, (std::vector<std::string>{"os", "cpu", "gfxname", "gfxvendor", "gfxversion", "gfxdriver",
                                               "cpucount", "ram", "vram", "screen", "platform", "flags", "hash",
                                               "appId", "uuid", "model", "vexil", "build"}));
    EXPECT_EQ(Field(fields, "os"), "iOS 8.2");
    EXPECT_EQ(Field(fields, "cpu"), GetProcessorTypeText());
    EXPECT_EQ(Field(fields, "gfxname"), "PowerVR SGX 543");
    EXPECT_EQ(Field(fields, "gfxvendor"), "Imagination Technologies");
    EXPECT_EQ(Field(fields, "gfxversion"), "OpenGL ES 2.0 build");
    EXPECT_EQ(Field(fields, "gfxdriver"), "IMGSGX543-73.1");
    EXPECT_EQ(Field(fields, "cpucount"), std::to_string(GetProcessorCount()));
    EXPECT_EQ(Field(fields, "ram"), std::to_string(GetPhysicalMemoryMB()));
    EXPECT_EQ(Field(fields, "vram"), "127");
    EXPECT_EQ(Field(fields, "screen"), "1136 x 640");
    EXPECT_NE(request.body.find("&screen=1136+x+640&"), std::string::npos);
    EXPECT_EQ(Field(fields, "platform"), "8");
    EXPECT_EQ(Field(fields, "flags"), std::to_string(HardwareStatsFlags(true, true, false)));
    EXPECT_EQ(Field(fields, "appId"), "com.example.game");
    EXPECT_EQ(Field(fields, "model"), "iPad3,4");
    EXPECT_EQ(Field(fields, "vexil"), "5.0.2p2");
    EXPECT_EQ(Field(fields, "build"), "2.4.1");

    // The identifier is made for the report: not the device's, and the digest the server checks covers it.
    const std::string uuid = Field(fields, "uuid");
    EXPECT_EQ(uuid.size(), 32u);
    EXPECT_EQ(uuid.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(request.body.find("8F14E45F"), std::string::npos);
    HardwareStatsValues sent;
    sent.uuid = uuid;
    sent.os = Field(fields, "os");
    sent.cpu = Field(fields, "cpu");
    sent.gfxName = Field(fields, "gfxname");
    sent.gfxVendor = Field(fields, "gfxvendor");
    sent.gfxVersion = Field(fields, "gfxversion");
    EXPECT_EQ(Field(fields, "hash"), HardwareStatsDigest(kKey, sent));

    // The next start has reported already, even after the store was written and read back.
    ASSERT_TRUE(PlayerPrefs::Sync());
    iOS::UserDefaults::ConfigureStandard("com.vexil.hwstatstests", m_Root);
    WWW* first = m_Holder;
    Start();
    EXPECT_EQ(m_Holder, first);
    EXPECT_EQ(m_Server->Requests().size(), 1u);
    EXPECT_EQ(StatsDone(), "yes");
    EXPECT_EQ(log.Stop().find(kKey), std::string::npos);

    ReleaseWWWRequest(m_Holder);
    EXPECT_EQ(m_Holder, nullptr);
    ReleaseWWWRequest(m_Holder);  // nothing held: nothing to do
}

// The report asked for HTTPS: a redirect to plain HTTP is refused before the body (key digest and all) goes
// anywhere but the configured server.
TEST_F(HardwareStatsReport, ARedirectAwayFromTheHTTPSServerIsRefused)
{
    LoopbackHTTPServer plain([](const ServedRequest&) { return Reply::Full(200, "OK", {}, "ignored"); });
    const std::string targets[] = {plain.Url("/HWStats.cgi"), plain.Url("/other")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        PlayerPrefs::DeleteAll();
        ReleaseWWWRequest(m_Holder);
        m_Server = std::make_unique<LoopbackHTTPServer>(
            [target](const ServedRequest&) {
                return Reply::Full(307, "Temporary Redirect", {{"Location", target}}, "");
            },
            &m_Identity);
        g_InfoPlist[kHardwareStatsServerKey] = m_Server->Url("");
        Start();
        ASSERT_NE(m_Holder, nullptr);
        EXPECT_NE(m_Holder->GetError(), nullptr);
        EXPECT_EQ(m_Server->Requests().size(), 1u);
        EXPECT_TRUE(plain.Requests().empty());
    }
}

TEST_F(HardwareStatsReport, EachReportMakesItsOwnIdentifier)
{
    std::vector<std::string> identifiers;
    for (int run = 0; run < 2; ++run) {
        PlayerPrefs::DeleteAll();
        Start();
        ASSERT_EQ(m_Server->Requests().size(), size_t(run + 1));
        identifiers.push_back(Field(ParseForm(m_Server->Requests().back().body), "uuid"));
    }
    EXPECT_NE(identifiers[0], identifiers[1]);
}

TEST_F(HardwareStatsReport, MissingBuildSettingsAndScreenGiveTheirDefaults)
{
    GetManagerContext().SetManager(ManagerContext::kBuildSettings, nullptr);
    ReleaseScreenManager();
    Start();
    ASSERT_EQ(m_Server->Requests().size(), 1u);
    const auto fields = ParseForm(m_Server->Requests()[0].body);
    EXPECT_EQ(Field(fields, "build"), "0.0.0");
    EXPECT_EQ(Field(fields, "flags"), std::to_string(HardwareStatsFlags(false, true, false)));
    EXPECT_EQ(Field(fields, "screen"), "0 x 0");
}

TEST_F(HardwareStatsReport, NothingIsSentOrMarkedUnlessOptedInAndConfigured)
{
    struct Case {
        const char* name;
        bool batchMode;
        bool submitAnalytics;
        const char* server;  // null: absent; "<loopback>": the test server
        const char* key;     // null: absent
        const char* logged;  // part of the log line, or "" for none
    };
    const Case cases[] = {
        {"batch mode", true, true, "<loopback>", kKey, ""},
        {"not opted in", false, false, "<loopback>", kKey, ""},
        {"no server", false, true, nullptr, kKey, ""},
        {"plain HTTP", false, true, "http://127.0.0.1:9", kKey, "VexilHardwareStatsServer is not an https://"},
        {"a path", false, true, "https://127.0.0.1:9/other", kKey, "VexilHardwareStatsServer is not an https://"},
        {"credentials", false, true, "https://user@127.0.0.1:9", kKey, "VexilHardwareStatsServer is not"},
        {"no host", false, true, "https://", kKey, "VexilHardwareStatsServer is not"},
        {"only a slash", false, true, "https:///", kKey, "VexilHardwareStatsServer is not"},
        {"no key", false, true, "<loopback>", nullptr, "VexilHardwareStatsKey is missing or not 28 characters"},
        {"short key", false, true, "<loopback>", "abcdefghijklmnopqrstuvwxyz0", "VexilHardwareStatsKey is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseCommandLine(c.batchMode ? 2 : 1, c.batchMode ? kBatchMode : kInteractive);
        m_Settings->submitAnalytics = c.submitAnalytics;
        g_InfoPlist.clear();
        if (c.server != nullptr)
            g_InfoPlist[kHardwareStatsServerKey] = std::string(c.server) == "<loopback>" ? m_Server->Url("") : c.server;
        if (c.key != nullptr)
            g_InfoPlist[kHardwareStatsKeyKey] = c.key;
        LogCapture log;
        SendHardwareStatsReport(m_Holder);
        const std::string printed = log.Stop();
        EXPECT_EQ(m_Holder, nullptr);
        EXPECT_EQ(StatsDone(), "<unset>");
        if (c.logged[0] != '\0')
            EXPECT_NE(printed.find(c.logged), std::string::npos) << printed;
        else
            EXPECT_EQ(printed, "");
        EXPECT_EQ(printed.find("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    }
    EXPECT_TRUE(m_Server->Requests().empty());

    // A later start that is opted in and configured reports; the server may be given with a trailing "/".
    ParseCommandLine(1, kInteractive);
    m_Settings->submitAnalytics = true;
    g_InfoPlist = {{kHardwareStatsServerKey, m_Server->Url("/")}, {kHardwareStatsKeyKey, kKey}};
    Start();
    ASSERT_EQ(m_Server->Requests().size(), 1u);
    EXPECT_EQ(m_Server->Requests()[0].target, "/HWStats.cgi");
    EXPECT_EQ(StatsDone(), "yes");
}

TEST_F(HardwareStatsReport, TheProjectSettingIsOffByDefault)
{
    GetManagerContext().SetManager(ManagerContext::kPlayerSettings, Make<PlayerSettings>());
    SendHardwareStatsReport(m_Holder);
    EXPECT_EQ(m_Holder, nullptr);
    GetManagerContext().SetManager(ManagerContext::kPlayerSettings, nullptr);
    SendHardwareStatsReport(m_Holder);
    EXPECT_EQ(m_Holder, nullptr);
    EXPECT_EQ(StatsDone(), "<unset>");
}

TEST_F(HardwareStatsReport, AFailedReportIsNotRetried)
{
    iOS::Testing::RefusingPort refusing;
    LoopbackHTTPServer failing([](const ServedRequest&) { return Reply::Full(503, "Unavailable", {}, "busy"); },
                               &m_Identity);
    const std::string servers[] = {"https://127.0.0.1:" + std::to_string(refusing.Port()), failing.Url("")};
    for (const std::string& server : servers) {
        SCOPED_TRACE(server);
        PlayerPrefs::DeleteAll();
        g_InfoPlist[kHardwareStatsServerKey] = server;
        LogCapture log;
        Start();
        ASSERT_NE(m_Holder, nullptr);
        EXPECT_NE(m_Holder->GetError(), nullptr);
        EXPECT_EQ(StatsDone(), "yes");
        WWW* failed = m_Holder;
        Start();
        EXPECT_EQ(m_Holder, failed);
        EXPECT_EQ(log.Stop().find(kKey), std::string::npos);
        ReleaseWWWRequest(m_Holder);
    }
    EXPECT_EQ(failing.Requests().size(), 1u);
}

TEST_F(HardwareStatsReport, ThePlayerHooksSendAtGraphicsInitialisationAndReleaseAtCleanUp)
{
    ResetWebRequestHooks();  // the platform layer's install fills the fixture's request entry too
    InstallPlatformPlayerHooks();
    GetPlayerPlatformHooks().sendHardwareStatsReport();
    ASSERT_TRUE(RunMainLoopUntil([&] { return m_Server->Requests().size() == 1u; }));
    EXPECT_EQ(StatsDone(), "yes");
    GetPlayerPlatformHooks().releaseHardwareStatsReport();
    GetPlayerPlatformHooks().releaseHardwareStatsReport();
    GetPlayerPlatformHooks().sendHardwareStatsReport();
    EXPECT_EQ(m_Server->Requests().size(), 1u);
}

}  // namespace
