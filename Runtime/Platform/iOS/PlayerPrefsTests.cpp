// Preferences on the user defaults: values across a reopen of the store, "@" keys, defaults for missing keys
// and values of other kinds, deletion, refused keys and texts, the failed write, the engine's boolean
// preferences and the player's sync hook; the platform string conversions; the semaphore's reset under a waiter.
#include "Runtime/Platform/iOS/PlayerPrefs.h"

#include "Platform/iOS/UserDefaults.h"
#include "Runtime/Foundation/PreferenceHooks.h"
#include "Runtime/Foundation/Preferences.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Platform/iOS/Internal/PlatformStrings.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const char kBundle[] = "com.vexil.prefstests";

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Path = m_Root + "/" + kBundle + "/preferences.json";
        Reopen();
    }
    void TearDown() override
    {
        ResetPreferenceHooks();
        ResetPlayerHooks();
        iOS::UserDefaults::ConfigureStandard("com.vexil.player");
    }
    // A new standard store on the same file, as the next run sees it (unsaved changes are lost).
    void Reopen() { iOS::UserDefaults::ConfigureStandard(kBundle, m_Root); }
    void WriteFile(const std::string& text)
    {
        std::filesystem::create_directories(m_Root + "/" + kBundle);
        std::ofstream(m_Path) << text;
        Reopen();
    }
    std::string ReadFile() const
    {
        std::ifstream in(m_Path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TemporaryFolder m_Folder;
    const std::string m_Root = m_Folder.GetPath();
    std::string m_Path;
};

TEST_F(PlayerPrefsTest, IntegersAndStringsSurviveSyncAndReopen)
{
    EXPECT_TRUE(PlayerPrefs::SetInt("score", 1234));
    EXPECT_TRUE(PlayerPrefs::SetInt("minus", -1));
    EXPECT_TRUE(PlayerPrefs::SetInt("lowest", INT32_MIN));
    EXPECT_TRUE(PlayerPrefs::SetString("name", "J\xC3\xA9r\xC3\xB4me \xF0\x9F\x98\x80"));
    EXPECT_TRUE(PlayerPrefs::SetString("empty", ""));
    EXPECT_TRUE(PlayerPrefs::Sync());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("score", 0), 1234);
    EXPECT_EQ(PlayerPrefs::GetInt("minus", 0), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("lowest", 0), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetString("name", "none"), "J\xC3\xA9r\xC3\xB4me \xF0\x9F\x98\x80");
    EXPECT_EQ(PlayerPrefs::GetString("empty", "none"), "");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // -1 is stored sign-extended to 64 bits, as the platform's number holds it.
    ASSERT_TRUE(iOS::UserDefaults::Standard().ObjectForKey("minus").has_value());
    EXPECT_EQ(iOS::UserDefaults::Standard().ObjectForKey("minus")->integer, -1);
    EXPECT_EQ(iOS::UserDefaults::Standard().ObjectForKey("minus")->TypeCode(), 'q');

    // Without a sync nothing reaches the next run.
    EXPECT_TRUE(PlayerPrefs::SetInt("score", 99));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("score", 0), 1234);
}

TEST_F(PlayerPrefsTest, AtSignsInKeysAreStoredAsUnderscores)
{
    EXPECT_EQ(PlayerPrefsKey("a@b@@c"), "a_b__c");
    EXPECT_TRUE(PlayerPrefs::SetInt("level@1", 7));
    EXPECT_TRUE(PlayerPrefs::HasKey("level@1"));
    EXPECT_TRUE(PlayerPrefs::HasKey("level_1"));
    EXPECT_EQ(PlayerPrefs::GetInt("level_1", 0), 7);
    EXPECT_TRUE(iOS::UserDefaults::Standard().HasKey("level_1"));
    EXPECT_FALSE(iOS::UserDefaults::Standard().HasKey("level@1"));
    // The two spellings are one preference.
    EXPECT_TRUE(PlayerPrefs::SetString("@", "text"));
    EXPECT_EQ(PlayerPrefs::GetString("_", ""), "text");
    PlayerPrefs::DeleteKey("_");
    EXPECT_FALSE(PlayerPrefs::HasKey("@"));
}

TEST_F(PlayerPrefsTest, MissingKeysAndValuesOfAnotherKindGiveTheDefault)
{
    // Reals and booleans come only from a file written elsewhere: this API writes integers and strings.
    WriteFile(R"({"real": 2.5, "yes": true, "no": false, "int": 42, "big": 4294967297, "text": "hello"})");
    struct Case {
        const char* key;
        SInt32 intValue;          // GetInt with the default -7
        const char* stringValue;  // GetString with the default "default"
    };
    const Case kCases[] = {
        {"missing", -7, "default"}, {"real", -7, "default"},  // no floating-point preferences
        {"yes", 1, "default"},                                // a boolean is an integer type code
        {"no", 0, "default"},       {"int", 42, "default"},
        {"big", 1, "default"},  // the 32-bit value of a wider integer
        {"text", -7, "hello"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -7), c.intValue);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.stringValue);
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string(c.key) != "missing");
    }
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllRemoveEveryKeyOfTheStore)
{
    WriteFile(R"({"written elsewhere": 1.5})");
    EXPECT_TRUE(PlayerPrefs::SetInt("a", 1));
    EXPECT_TRUE(PlayerPrefs::SetString("b", "two"));
    EXPECT_TRUE(PlayerPrefs::SetString("c@", "three"));
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    for (const char* key : {"a", "b", "c@", "written elsewhere"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
    }
    EXPECT_TRUE(iOS::UserDefaults::Standard().Keys().empty());
    // The removal reaches the file with the next sync.
    EXPECT_TRUE(PlayerPrefs::Sync());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("written elsewhere"));
}

TEST_F(PlayerPrefsTest, KeysAndTextsThatAreNotUTF8AreRefusedAndNothingIsRemoved)
{
    ASSERT_TRUE(PlayerPrefs::SetString("name", "kept"));
    ASSERT_TRUE(PlayerPrefs::SetInt("count", 3));
    const char* kBad[] = {"\xFF", "a\xC3", "\xC0\xAF" /* overlong */, "\xED\xA0\x80" /* surrogate */,
                          "\xF4\x90\x80\x80" /* past U+10FFFF */};
    for (const char* bad : kBad) {
        SCOPED_TRACE(::testing::PrintToString(std::string(bad)));
        LogCapture capture;
        EXPECT_FALSE(PlayerPrefs::SetString("name", bad));
        EXPECT_FALSE(PlayerPrefs::SetString(bad, "value"));
        EXPECT_FALSE(PlayerPrefs::SetInt(bad, 1));
        std::string log = capture.Stop();
        EXPECT_EQ(LogCapture::CountOccurrences(log, "the value for \"name\" is not valid UTF-8 text; nothing stored"),
                  1);
        EXPECT_EQ(LogCapture::CountOccurrences(log, "a preference key is not valid UTF-8 text; nothing stored"), 2);
    }
    LogCapture capture;
    EXPECT_FALSE(PlayerPrefs::SetInt("", 1));
    EXPECT_NE(capture.Stop().find("a preference key must not be empty"), std::string::npos);

    EXPECT_EQ(PlayerPrefs::GetString("name", "gone"), "kept");
    EXPECT_EQ(PlayerPrefs::GetInt("count", 0), 3);
    EXPECT_EQ(iOS::UserDefaults::Standard().Keys().size(), 2u);
}

TEST_F(PlayerPrefsTest, AFailedSyncReportsFailureAndKeepsTheOldFile)
{
    ASSERT_TRUE(PlayerPrefs::SetString("saved", "first"));
    ASSERT_TRUE(PlayerPrefs::Sync());
    std::string before = ReadFile();
    ASSERT_NE(before.find("first"), std::string::npos);

    // A folder where the temporary file goes makes the write fail (as root, permissions would not).
    ASSERT_EQ(mkdir((m_Path + ".tmp").c_str(), 0700), 0);
    ASSERT_TRUE(PlayerPrefs::SetString("saved", "second"));
    LogCapture capture;
    EXPECT_FALSE(PlayerPrefs::Sync());
    EXPECT_NE(capture.Stop().find("PlayerPrefs: could not write the preferences"), std::string::npos);
    EXPECT_EQ(ReadFile(), before);

    // The change is still pending and goes out once the write can succeed.
    rmdir((m_Path + ".tmp").c_str());
    EXPECT_TRUE(PlayerPrefs::Sync());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("saved", ""), "second");
}

TEST_F(PlayerPrefsTest, InstalledHooksCarryTheEngineBooleansAndTheSync)
{
    InstallPlayerPrefsHooks();
    InstallPlatformPlayerHooks();

    SetPreferenceBool("StatsDone", true);
    SetPreferenceBool("Muted@Start", false);
    EXPECT_EQ(PlayerPrefs::GetString("StatsDone", ""), "yes");
    EXPECT_EQ(PlayerPrefs::GetString("Muted_Start", ""), "no");
    EXPECT_TRUE(GetPreferenceBool("StatsDone", false));
    EXPECT_FALSE(GetPreferenceBool("Muted@Start", true));
    // Anything but "yes" or "no" gives the default, an integer included.
    ASSERT_TRUE(PlayerPrefs::SetString("odd", "YES"));
    ASSERT_TRUE(PlayerPrefs::SetInt("number", 1));
    for (bool defaultValue : {false, true}) {
        EXPECT_EQ(GetPreferenceBool("odd", defaultValue), defaultValue);
        EXPECT_EQ(GetPreferenceBool("number", defaultValue), defaultValue);
        EXPECT_EQ(GetPreferenceBool("missing", defaultValue), defaultValue);
    }

    // The player's clean-up writes the store through its hook.
    GetPlayerPlatformHooks().syncPreferences();
    Reopen();
    EXPECT_TRUE(GetPreferenceBool("StatsDone", false));
    EXPECT_FALSE(GetPreferenceBool("Muted_Start", true));
}

TEST(PlatformStrings, ConversionsKeepValidUTF8AndGiveEmptyTextOtherwise)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case kCases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},  // two, three and four bytes
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true},          // U+FFFF, U+10FFFF
        {"\x80", false},                                 // a continuation byte alone
        {"\xC1\xBF", false},                             // overlong two bytes
        {"\xE0\x9F\xBF", false},                         // overlong three bytes
        {"\xF0\x8F\xBF\xBF", false},                     // overlong four bytes
        {"\xED\xB0\x80", false},                         // a surrogate
        {"\xF5\x80\x80\x80", false},                     // past U+10FFFF
        {"ab\xE2\x82", false},                           // cut short
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        std::string expected = c.valid ? c.text : "";
        EXPECT_EQ(NSStringFromUTF8(c.text), expected);
        EXPECT_EQ(NSStringFromStdString(c.text), expected);
        EXPECT_EQ(StdStringFromNSString(c.text), expected);
    }
    EXPECT_EQ(NSStringFromUTF8(nullptr), "");
    // An engine string's characters end at its first NUL.
    EXPECT_EQ(NSStringFromStdString(std::string("ab\0cd", 5)), "ab");
}

// Waits up to a few seconds for the flag (the test fails rather than hangs when it never comes).
bool BecomesTrue(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 5000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

TEST(Semaphore, ResetUnderAWaitingThreadKeepsItWaitingOnTheSameSemaphore)
{
    // Freeing and re-creating the semaphore here would leave the waiter on a destroyed one, never woken.
    Semaphore semaphore;
    std::atomic<bool> waiting{false}, woken{false};
    std::thread waiter([&] {
        waiting.store(true);
        semaphore.WaitForSignal();
        woken.store(true);
    });
    EXPECT_TRUE(BecomesTrue(waiting));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the waiter reach the wait
    semaphore.Reset();
    semaphore.Signal();
    bool wokenByOneSignal = BecomesTrue(woken);
    EXPECT_TRUE(wokenByOneSignal);
    if (!wokenByOneSignal)
        semaphore.Signal();
    waiter.join();
}

}  // namespace
