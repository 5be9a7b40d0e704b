/*
 * Checks the preference store through its public calls and through the files it leaves on disk,
 * with a new temporary folder for each test. A test usually fills a store or writes a file by
 * hand, synchronizes, then opens a second UserDefaults at the same path, because only a store with
 * empty memory shows what really reached the disk. Two tests go through the process-wide standard
 * store instead, and unset the environment variables they set.
 */
#include "Platform/iOS/Internal/Json.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Platform/iOS/UserDefaults.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace iOS {
namespace {

// gtest builds a new fixture object for each test, so no file carries over. SetUp does not create
// the "prefs" folder of m_Path: a store that synchronizes there first has to make it, and a test
// that places something there by hand makes it itself.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vexil-defaults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Path = m_Root + "/prefs/preferences.json";
    }
    void TearDown() override { std::system(("rm -rf '" + m_Root + "'").c_str()); }
    // A file that can't be opened gives an empty string, the same as an empty file; Exists tells
    // the two apart.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Makes only the last folder of the path, and ignores the result because the folder may
    // already be there. A caller with deeper missing folders creates those first.
    static void Write(const std::string& path, const std::string& text)
    {
        mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before a store opens it.
        std::ofstream(path) << text;
    }
    static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

    std::string m_Root;
    std::string m_Path;
};

TEST_F(UserDefaultsTest, ValuesSurviveSynchronizeIntoANewStore)
{
    {
        UserDefaults defaults(m_Path);
        EXPECT_TRUE(defaults.SetInteger("VexilGraphicsQuality", 3));
        EXPECT_TRUE(defaults.SetInteger("minus one", -1));
        // The digits of INT64_MIN, 9223372036854775808, are one more than INT64_MAX, so reading
        // them as a positive number and negating afterwards would overflow.
        EXPECT_TRUE(defaults.SetInteger("big", INT64_MIN));
        EXPECT_TRUE(defaults.SetString("StatsDone", "yes"));
        // Mixes characters JSON must escape (quote, backslash, newline, tab, control character 7)
        // with two-byte and four-byte UTF-8, in the value and partly in the key.
        EXPECT_TRUE(
            defaults.SetString("tricky \"key\"\n", "quote \" backslash \\ tab \t bell \x07 \xC3\xA9 \xF0\x9F\x98\x80"));
        EXPECT_TRUE(defaults.SetString("empty", ""));
        EXPECT_TRUE(defaults.SetInteger("removed", 1));
        defaults.RemoveObject("removed");
        EXPECT_TRUE(defaults.HasUnsavedChanges());
        EXPECT_TRUE(defaults.Synchronize());
        EXPECT_FALSE(defaults.HasUnsavedChanges());
    }
    UserDefaults again(m_Path);
    // Byte order puts capitals before small letters: 'S' (0x53), 'V' (0x56), then 'b' (0x62).
    // "empty" is listed because an empty string is still a stored value.
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"StatsDone", "VexilGraphicsQuality", "big", "empty", "minus one",
                                                      "tricky \"key\"\n"}));
    EXPECT_EQ(again.ObjectForKey("VexilGraphicsQuality")->integer, 3);
    EXPECT_EQ(again.ObjectForKey("VexilGraphicsQuality")->TypeCode(), 'q');
    EXPECT_EQ(again.ObjectForKey("minus one")->integer, -1);
    EXPECT_EQ(again.ObjectForKey("big")->integer, INT64_MIN);
    EXPECT_EQ(again.ObjectForKey("StatsDone")->string, "yes");
    EXPECT_EQ(again.ObjectForKey("StatsDone")->kind, DefaultsValue::Kind::String);
    EXPECT_EQ(again.ObjectForKey("tricky \"key\"\n")->string,
              "quote \" backslash \\ tab \t bell \x07 \xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(again.ObjectForKey("empty")->string, "");
    EXPECT_FALSE(again.HasKey("removed"));
    EXPECT_FALSE(Exists(m_Path + ".tmp"));
}

TEST_F(UserDefaultsTest, ReadsRealsAndBooleansOfTheFileWithTheirTypeCodes)
{
    Write(m_Path, R"({"real": 1.5, "exp": 2e3, "yes": true, "no": false, "int": 42,
                    "escaped": "\u00e9\ud83d\ude00\/", "skipped": [1, {"a": null}], "null": null})");
    Testing::LogRecorder log;
    UserDefaults defaults(m_Path);
    EXPECT_EQ(defaults.ObjectForKey("real")->TypeCode(), 'd');
    EXPECT_EQ(defaults.ObjectForKey("real")->real, 1.5);
    EXPECT_EQ(defaults.ObjectForKey("exp")->TypeCode(), 'd');
    EXPECT_EQ(defaults.ObjectForKey("yes")->TypeCode(), 'c');
    EXPECT_EQ(defaults.ObjectForKey("yes")->integer, 1);
    EXPECT_EQ(defaults.ObjectForKey("no")->integer, 0);
    EXPECT_EQ(defaults.ObjectForKey("int")->TypeCode(), 'q');
    // The surrogate pair d83d de00 joins to 0x10000 + (0x3D << 10) + 0x200 = U+1F600, which is F0
    // 9F 98 80 in UTF-8.
    EXPECT_EQ(defaults.ObjectForKey("escaped")->string, "\xC3\xA9\xF0\x9F\x98\x80/");
    // An unsupported value costs only its own key; the rest of the file is still read.
    EXPECT_FALSE(defaults.HasKey("skipped"));
    EXPECT_FALSE(defaults.HasKey("null"));
    EXPECT_TRUE(log.Contains("\"skipped\" is of a kind the store does not hold"));
    // Reals and booleans keep their kind through a write.
    defaults.SetInteger("new", 1);
    // The integer just set is what makes the store dirty. Without it nothing would be written, and
    // the second store would read the handmade file again.
    ASSERT_TRUE(defaults.Synchronize());
    UserDefaults again(m_Path);
    EXPECT_EQ(again.ObjectForKey("real")->TypeCode(), 'd');
    EXPECT_EQ(again.ObjectForKey("exp")->real, 2000.0);
    EXPECT_EQ(again.ObjectForKey("yes")->TypeCode(), 'c');
}

TEST_F(UserDefaultsTest, TextThatIsNotUTF8IsRefusedAndTheStoreUnchanged)
{
    Testing::LogRecorder log;
    UserDefaults defaults(m_Path);
    defaults.SetString("name", "old");
    // 0xFF never occurs in UTF-8 and 0xC3 lacks its second byte. The others have the right shape
    // but forbidden results: C0 AF would decode to '/', ED A0 80 to U+D800 and F4 90 80 80 to
    // U+110000.
    const char* kBad[] = {"\xFF", "\xC3", "\xC0\xAF" /* overlong */, "\xED\xA0\x80" /* surrogate */,
                          "\xF4\x90\x80\x80" /* past U+10FFFF */};
    for (const char* bad : kBad) {
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        EXPECT_FALSE(defaults.SetString("name", bad));
        EXPECT_FALSE(defaults.SetString(bad, "value"));
        EXPECT_FALSE(defaults.SetInteger(bad, 1));
    }
    EXPECT_FALSE(defaults.SetInteger("", 1));
    EXPECT_EQ(defaults.ObjectForKey("name")->string, "old");
    // One key means that neither a malformed key nor the empty one got in beside "name".
    EXPECT_EQ(defaults.Keys().size(), 1u);
    EXPECT_TRUE(log.Contains("is not UTF-8 text"));
}

TEST_F(UserDefaultsTest, AFailedWriteKeepsTheOldFileAndReportsIt)
{
    UserDefaults defaults(m_Path);
    defaults.SetString("kept", "first");
    ASSERT_TRUE(defaults.Synchronize());
    std::string before = Read(m_Path);
    // A folder where the temporary file must go makes the write fail (as root, permissions would not).
    ASSERT_EQ(mkdir((m_Path + ".tmp").c_str(), 0700), 0);
    defaults.SetString("kept", "second");
    Testing::LogRecorder log;
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(log.Contains("could not write"));
    EXPECT_EQ(Read(m_Path), before);
    EXPECT_TRUE(defaults.HasUnsavedChanges()) << "the change is still to be written";
    // With the obstacle gone the same change is written without being set again, since a failed
    // write leaves the store dirty.
    rmdir((m_Path + ".tmp").c_str());
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_EQ(UserDefaults(m_Path).ObjectForKey("kept")->string, "second");
}

TEST_F(UserDefaultsTest, ABadFileReadsAsEmptyWithAnErrorAndIsKeptAsideAtOnce)
{
    const std::string kBadFiles[] = {"{\"a\": 1",
                                     "[1, 2]",
                                     "{\"a\": 01}",
                                     "{\"a\" 1}",
                                     "{\"a\": 1} trailing",
                                     "{\"a\": \"\xFF\"}",
                                     "{\"a\": \"\\ud800\"}",
                                     "",
                                     "{\"a\": 1e999}"};
    for (const std::string& bad : kBadFiles) {
        SCOPED_TRACE(bad);
        // Overwrites the good file the previous pass left. From the second pass on a ".bad" file
        // exists too, so setting the new one aside has to replace it.
        Write(m_Path, bad);
        Testing::LogRecorder log;
        UserDefaults defaults(m_Path);
        // Asking for the keys is enough to have the file read and set aside; no change or
        // Synchronize is needed first.
        EXPECT_TRUE(defaults.Keys().empty());
        EXPECT_TRUE(log.Contains("is not a valid preferences file")) << (log.Errors().empty() ? "" : log.Errors()[0]);
        EXPECT_EQ(Read(m_Path + ".bad"), bad) << "kept aside before anything is written";
        defaults.SetInteger("fresh", 1);
        EXPECT_TRUE(defaults.Synchronize());
        EXPECT_EQ(Read(m_Path + ".bad"), bad) << "the unreadable file is not lost";
        EXPECT_EQ(UserDefaults(m_Path).Keys(), (std::vector<std::string>{"fresh"}));
    }
}

TEST_F(UserDefaultsTest, AMissingFileIsAnEmptyStoreWithoutAnError)
{
    Testing::LogRecorder log;
    UserDefaults defaults(m_Path);
    EXPECT_FALSE(defaults.HasKey("x"));
    EXPECT_TRUE(defaults.Synchronize()) << "nothing to write";
    // A store without changes creates no file, so merely reading preferences leaves the disk as it
    // was.
    EXPECT_FALSE(Exists(m_Path));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(UserDefaultsTest, TheStandardStoreLivesUnderTheRootAndTheBundleIdentifier)
{
    Testing::LogRecorder log;
    UserDefaults::ConfigureStandard("com.example.game", m_Root);
    // A root given here stands in for the whole "Library/Preferences" folder, so only the bundle
    // identifier is added to it.
    EXPECT_EQ(UserDefaults::Standard().FilePath(), m_Root + "/com.example.game/preferences.json");
    UserDefaults::Standard().SetInteger("a", 1);
    EXPECT_TRUE(UserDefaults::Standard().Synchronize());
    EXPECT_TRUE(Exists(m_Root + "/com.example.game/preferences.json"));
    UserDefaults::ConfigureStandard("../escape", m_Root);
    EXPECT_TRUE(log.Contains("is not a bundle identifier"));
    // A refused identifier leaves the earlier configuration in force, so "../escape" can't lead
    // out of the root.
    EXPECT_EQ(UserDefaults::Standard().FilePath(), m_Root + "/com.example.game/preferences.json");
    // Unconfigured, the store sits under the application root.
    setenv("VEXIL_ROOT", (m_Root + "/app").c_str(), 1);
    UserDefaults::ConfigureStandard("com.example.game");
    EXPECT_EQ(UserDefaults::Standard().FilePath(),
              m_Root + "/app/Library/Preferences/com.example.game/preferences.json");
    unsetenv("VEXIL_ROOT");
}

// A store an earlier version left under $XDG_CONFIG_HOME is read, and the next write puts it under the root.
TEST_F(UserDefaultsTest, AFormerStoreIsReadAndMovedUnderTheRoot)
{
    const std::string former = m_Root + "/xdg/com.example.game/preferences.json";
    // mkdir makes one level at a time, and Write would add only the innermost folder.
    mkdir((m_Root + "/xdg").c_str(), 0700);
    mkdir((m_Root + "/xdg/com.example.game").c_str(), 0700);
    Write(former, R"({"volume": 7})");
    setenv("XDG_CONFIG_HOME", (m_Root + "/xdg").c_str(), 1);
    setenv("VEXIL_ROOT", (m_Root + "/app").c_str(), 1);
    UserDefaults::ConfigureStandard("com.example.game");
    UserDefaults& standard = UserDefaults::Standard();
    ASSERT_TRUE(standard.ObjectForKey("volume").has_value());
    EXPECT_EQ(standard.ObjectForKey("volume")->integer, 7);
    // No value was set here: loading from the former place marks the store dirty by itself, which
    // is why this call writes.
    EXPECT_TRUE(standard.Synchronize());
    EXPECT_EQ(UserDefaults(standard.FilePath()).ObjectForKey("volume")->integer, 7);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("VEXIL_ROOT");
    UserDefaults::ConfigureStandard("com.example.game", m_Root);
}

// What is at the path is not trusted: an endless device, a named pipe, a folder or an oversized file read as
// an empty store with an error, without blocking or growing.
TEST_F(UserDefaultsTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    // make returns void because gtest's ASSERT macros need that of the function they stand in.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* message;
    };
    const Case kCases[] = {
        {"link to /dev/zero", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
         "not a regular file"},
        {"named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
        {"folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, "not a regular file"},
        {"oversized",
         [](const std::string& path) {
             // The JSON around the x's adds 9 bytes, so the file is 9 over the limit and otherwise
             // valid; only its size can get it refused.
             Write(path, "{\"a\": \"" + std::string(UserDefaults::kMaxPreferencesBytes, 'x') + "\"}");
         },
         "larger than"},
    };
    mkdir((m_Root + "/prefs").c_str(), 0700);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        c.make(m_Path);
        Testing::LogRecorder log;
        UserDefaults defaults(m_Path);
        // Opening a pipe that has no writer normally blocks, so the kind of file has to be known
        // before any plain open and read.
        EXPECT_TRUE(defaults.Keys().empty());
        EXPECT_TRUE(log.Contains(c.message)) << (log.Errors().empty() ? "" : log.Errors()[0]);
        // The next make needs a free path, whether the object stayed or was renamed. remove_all
        // deletes a link itself, not the device it points to.
        std::filesystem::remove_all(m_Path);
        std::filesystem::remove_all(m_Path + ".bad");
    }
}

}  // namespace
}  // namespace iOS
