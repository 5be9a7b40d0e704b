// The shell's device and folder queries: their answers, the answers kept for the process, the retry after a
// failed query, the vendor identifier across calls and restarts, and the backup mark on a file.
#include "Classes/Vexil/DeviceSettings.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Sources that fail a given number of times before they answer, counting every call.
int s_MachineCalls = 0;
// Calls still to fail. With 2, the first two calls fail and the third answers; the call counter
// then stands at 3.
int s_MachineFailures = 0;
// Read when the source is called, so a test can change it after an answer to show that the kept
// model is not asked for again. SetUp does not put it back; a test that relies on the value sets
// it itself.
const char* s_MachineName = "iPad3,4";
// Counts before it decides, so the counter shows attempts and not answers. A failing call leaves
// the name as it was.
bool CountingMachineName(std::string& name)
{
    ++s_MachineCalls;
    if (s_MachineFailures > 0) {
        --s_MachineFailures;
        return false;
    }
    name = s_MachineName;
    return true;
}

int s_ProcessorCalls = 0;
int s_ProcessorFailures = 0;
int32_t s_Processors = 6;
// A failure is reported as 0, which DeviceQuerySources defines as "could not tell";
// GetProcessorCountSysctl has to turn that into -1.
int32_t CountingProcessorCount()
{
    ++s_ProcessorCalls;
    if (s_ProcessorFailures > 0) {
        --s_ProcessorFailures;
        return 0;
    }
    return s_Processors;
}

int s_RandomCalls = 0;
int s_RandomFailures = 0;
// The bytes come from rand, which SetUp seeds with a fixed number: a run can be repeated, while
// two identifiers made within one test still differ because the sequence goes on.
bool CountingRandomBytes(void* bytes, size_t size)
{
    ++s_RandomCalls;
    if (s_RandomFailures > 0) {
        --s_RandomFailures;
        return false;
    }
    unsigned char* out = static_cast<unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>(rand());
    return true;
}

// A missing file reads as an empty text, not as an error. Binary mode keeps a trailing newline,
// which the comparisons with stored identifiers depend on.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, since a stream does not create them and the temporary root
// starts out empty. The unnamed stream closes at the end of its statement, so the text is written
// before the caller goes on.
void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The whole text has to match: a trailing newline or a second identifier behind the first fails.
// Null is tested first because the regex would read through the pointer.
bool IsRandomUUID(const char* text)
{
    // Upper case, version 4, variant 10xx.
    static const std::regex kForm("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    return text != nullptr && std::regex_match(text, kForm);
}

// Gives each test an application root of its own. The settings, sources, hooks and kept answers
// belong to the process, so they have to be put back by hand between tests.
class DeviceQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/ShellDeviceXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        SetApplicationRootPath(m_Root.c_str());
        // No failures are pending at the start: a counting source answers at once unless the test
        // sets a number of failures.
        s_MachineCalls = s_MachineFailures = 0;
        s_ProcessorCalls = s_ProcessorFailures = 0;
        s_RandomCalls = s_RandomFailures = 0;
        srand(7);
        // Comes after the root is set, so the first folder query of the test sees the new root.
        // TearDown resets the platform layer's hooks, which is why they are installed again for
        // each test.
        Restart();
    }
    void TearDown() override
    {
        // ResetDeviceQueryCaches leaves settings and sources alone, so both are put back here.
        // Empty fields and null entries bring the defaults back.
        SetDeviceSettings(DeviceSettings());
        SetDeviceQuerySources(DeviceQuerySources{});
        ResetDeviceQueryCaches();
        ResetPlatformLayerHooks();
        SetApplicationRootPath(nullptr);
        // With an error code remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    // What a new process would start with: nothing kept, the shell's generation behind the platform's query.
    static void Restart()
    {
        // Settings, sources and the application root survive this call. Tests change one of them
        // and then restart to make the new answer visible.
        ResetDeviceQueryCaches();
        InstallDeviceQueryHooks();
    }
    // Built from m_Root, so it still names the first installation's file after a test has switched
    // to another root.
    std::string LibraryFile() const { return m_Root + "/Library/VendorIdentifier"; }

    std::string m_Root;
};

}  // namespace

TEST_F(DeviceQueriesTest, SystemAnswersDefaultToTheEmulatedSystem)
{
    // The expected model is read from the running machine, so the test is not tied to one
    // architecture.
    utsname names;
    ASSERT_EQ(uname(&names), 0);
    EXPECT_STREQ(GetSystemName(), "iPhone OS");
    EXPECT_STREQ(GetSystemVersion(), "8.2");
    EXPECT_STREQ(GetDeviceModel(), names.machine);
    // No device table knows a desktop architecture.
    EXPECT_EQ(GetDeviceGeneration(), 0);
    EXPECT_EQ(GetDeviceDPI(), -1.0f);
    EXPECT_EQ(GetProcessorCountSysctl(), int32_t(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_TRUE(AreGyroscopeUpdatesEnabled());
    // The switch stays off until the caches are reset; TearDown does that, so the next test finds
    // it on again.
    DisableGyroscopeUpdates();
    EXPECT_FALSE(AreGyroscopeUpdatesEnabled());
}

TEST_F(DeviceQueriesTest, TextAnswersAreKeptForTheProcess)
{
    DeviceSettings settings;
    settings.systemName = "TestOS";
    settings.systemVersion = "9.1";
    settings.model = "iPhone7,2";
    SetDeviceSettings(settings);
    // The pointers are saved, not copies of the texts, because the checks below compare addresses
    // as well as contents.
    const char* name = GetSystemName();
    const char* version = GetSystemVersion();
    const char* model = GetDeviceModel();
    EXPECT_STREQ(name, "TestOS");
    EXPECT_STREQ(version, "9.1");
    EXPECT_STREQ(model, "iPhone7,2");
    // Asking here, before the settings change, makes the generation a kept answer too: iPhone7,2
    // gives 21, and 21 gives 326 dots per inch.
    EXPECT_EQ(GetDeviceGeneration(), 21);
    EXPECT_EQ(GetDeviceDPI(), 326.0f);

    // Settings changed later do not reach answers already given, and the texts handed out stay.
    settings.systemName = "OtherOS";
    settings.systemVersion = "10.0";
    settings.model = "iPhone7,1";
    SetDeviceSettings(settings);
    // On two char pointers EXPECT_EQ compares addresses, so an equal text in a new buffer would
    // fail here.
    EXPECT_EQ(GetSystemName(), name);
    EXPECT_EQ(GetSystemVersion(), version);
    EXPECT_EQ(GetDeviceModel(), model);
    EXPECT_EQ(GetDeviceGeneration(), 21);
    EXPECT_EQ(GetDeviceDPI(), 326.0f);

    Restart();
    EXPECT_STREQ(GetSystemName(), "OtherOS");
    EXPECT_STREQ(GetSystemVersion(), "10.0");
    EXPECT_STREQ(GetDeviceModel(), "iPhone7,1");
    EXPECT_EQ(GetDeviceGeneration(), 22);
    EXPECT_EQ(GetDeviceDPI(), 401.0f);
    // The name was handed out before the restart; reading it now shows that forgetting an answer
    // does not free its text.
    EXPECT_STREQ(name, "TestOS");
}

TEST_F(DeviceQueriesTest, GenerationAndDensityOfModels)
{
    // The densities are whole numbers, which a float holds exactly, so they can be compared
    // without a tolerance.
    struct Case {
        const char* model;
        int32_t generation;
        float dpi;
    };
    // Neighbouring rows show that the full model text decides. "iPhone2,1" is 3 with 163, but
    // "iPhone2,10" is an unknown iPhone, 10001 with 326, which a prefix match would miss.
    // "iPad2,4" and "iPad2,5" share a family and still differ in generation and density.
    const Case kCases[] = {
        {"iPhone2,1", 3, 163},   {"iPhone2,10", 10001, 326}, {"iPhone3,3", 8, 326},  {"iPhone4,1", 11, 326},
        {"iPhone5,2", 13, 326},  {"iPhone5,3", 17, 326},     {"iPhone6,2", 18, 326}, {"iPhone7,2", 21, 326},
        {"iPhone7,1", 22, 401},  {"iPhone8,1", 10001, 326},  {"iPod4,1", 9, 326},    {"iPod4,2", 10003, 326},
        {"iPod5,1", 14, 326},    {"iPad2,4", 10, 132},       {"iPad2,5", 15, 163},   {"iPad3,3", 12, 264},
        {"iPad3,4", 16, 264},    {"iPad4,3", 19, 264},       {"iPad4,6", 20, 326},   {"iPad4,7", 23, 326},
        {"iPad5,1", 10002, 264}, {"iPad5,3", 24, 264},       {"AppleTV2,1", 0, -1},  {"x86_64", 0, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.model);
        DeviceSettings settings;
        settings.model = c.model;
        SetDeviceSettings(settings);
        // Needed in every round: the model and generation of the row before are kept and would
        // answer for this one.
        Restart();
        EXPECT_EQ(GetDeviceGeneration(), c.generation);
        EXPECT_EQ(GetDeviceDPI(), c.dpi);
    }
}

TEST_F(DeviceQueriesTest, FailedModelQueryIsAskedAgainUntilItAnswers)
{
    // The braces set the entries to null, so the sources not named below keep their defaults.
    DeviceQuerySources sources{};
    sources.readMachineName = CountingMachineName;
    SetDeviceQuerySources(sources);
    // The two failures go to GetDeviceModel and GetDeviceGeneration. GetDeviceDPI makes the third
    // call, learns "iPad3,4", and so reaches generation 16 and 264 dots per inch.
    s_MachineFailures = 2;
    s_MachineName = "iPad3,4";

    EXPECT_EQ(GetDeviceModel(), nullptr);
    // Without a model there is no generation and no density; neither is kept.
    EXPECT_EQ(GetDeviceGeneration(), 0);
    EXPECT_EQ(s_MachineCalls, 2);
    EXPECT_EQ(GetDeviceDPI(), 264.0f);
    EXPECT_EQ(s_MachineCalls, 3);

    const char* model = GetDeviceModel();
    EXPECT_STREQ(model, "iPad3,4");
    EXPECT_EQ(GetDeviceGeneration(), 16);
    // If the source were asked again, the model would change and the density would drop to 163;
    // the call count staying at 3 confirms that it is not.
    s_MachineName = "iPhone2,1";
    EXPECT_EQ(GetDeviceModel(), model);
    EXPECT_EQ(GetDeviceDPI(), 264.0f);
    EXPECT_EQ(s_MachineCalls, 3);
}

TEST_F(DeviceQueriesTest, ProcessorCountIsKeptOnlyOncePositive)
{
    DeviceQuerySources sources{};
    sources.readProcessorCount = CountingProcessorCount;
    SetDeviceQuerySources(sources);
    // Two calls give -1 and keep nothing, and the third gives 6 and keeps it.
    s_ProcessorFailures = 2;
    EXPECT_EQ(GetProcessorCountSysctl(), -1);
    EXPECT_EQ(GetProcessorCountSysctl(), -1);
    EXPECT_EQ(GetProcessorCountSysctl(), 6);
    // The source would answer 2 from now on, so the 6 below can only be the kept count.
    s_Processors = 2;
    EXPECT_EQ(GetProcessorCountSysctl(), 6);
    EXPECT_EQ(s_ProcessorCalls, 3);
}

TEST_F(DeviceQueriesTest, FoldersAreTheApplicationFoldersKeptOnceKnown)
{
    const char* bundle = GetBundlePath();
    EXPECT_STREQ(bundle, (m_Root + "/Vexil.app").c_str());
    EXPECT_STREQ(GetDocumentsPath(), (m_Root + "/Documents").c_str());
    EXPECT_STREQ(GetCachesPath(), (m_Root + "/Library/Caches").c_str());
    // The test never creates this folder: the answer is the path under the root, whether or not a
    // bundle is there.
    SetApplicationRootPath("/elsewhere");
    EXPECT_EQ(GetBundlePath(), bundle);
    Restart();
    EXPECT_STREQ(GetBundlePath(), "/elsewhere/Vexil.app");
    EXPECT_STREQ(bundle, (m_Root + "/Vexil.app").c_str());
}

TEST_F(DeviceQueriesTest, EngineQueriesAnswerWithTheShellsAnswers)
{
    // The empty first field is the system name, so the default "iPhone OS" is expected beside the
    // two configured texts.
    SetDeviceSettings(DeviceSettings{"", "7.1", "iPhone7,2"});
    Restart();
    EXPECT_STREQ(VexilGetDeviceModel(), "iPhone7,2");
    EXPECT_STREQ(VexilGetSystemName(), "iPhone OS");
    EXPECT_EQ(VexilGetDocumentsDirectory(), m_Root + "/Documents");
    EXPECT_EQ(VexilGetCachesDirectory(), m_Root + "/Library/Caches");
    EXPECT_EQ(GetPlatformDeviceInfoHooks().getSystemVersion(), GetSystemVersion());
    EXPECT_EQ(GetPlatformDeviceInfoHooks().getDeviceDPI(), GetDeviceDPI());
    EXPECT_EQ(GetPlatformDeviceInfoHooks().getDeviceUniqueIdentifier(), GetDeviceIdentifier());
}

TEST_F(DeviceQueriesTest, FoldersAreAskedAgainWhileThereIsNoRoot)
{
    // No root anywhere in the environment: every folder query fails and keeps nothing.
    const char* kVariables[] = {"VEXIL_ROOT", "XDG_DATA_HOME", "HOME"};
    // An optional tells a variable that was not set from one set to an empty text, so only those
    // that existed are restored.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i) {
        // The value is copied before unsetenv, which may invalidate the pointer getenv returned.
        if (const char* value = getenv(kVariables[i]))
            saved[i] = value;
        unsetenv(kVariables[i]);
    }
    SetApplicationRootPath(nullptr);
    const char* bundle = GetBundlePath();
    const char* documents = GetDocumentsPath();
    const char* caches = GetCachesPath();
    // The three answers are gathered first and checked after the variables are back, so later
    // tests do not run without them.
    for (int i = 0; i < 3; ++i)
        if (saved[i])
            setenv(kVariables[i], saved[i]->c_str(), 1);
    EXPECT_EQ(bundle, nullptr);
    EXPECT_EQ(documents, nullptr);
    EXPECT_EQ(caches, nullptr);

    // There is no restart in between: a null kept from the failed queries would show in the checks
    // that follow.
    SetApplicationRootPath(m_Root.c_str());
    EXPECT_STREQ(GetBundlePath(), (m_Root + "/Vexil.app").c_str());
    EXPECT_STREQ(GetDocumentsPath(), (m_Root + "/Documents").c_str());
    EXPECT_STREQ(GetCachesPath(), (m_Root + "/Library/Caches").c_str());
}

TEST_F(DeviceQueriesTest, VendorIdentifierIsMadeOnceAndKeptInTheLibrary)
{
    DeviceQuerySources sources{};
    sources.readRandomBytes = CountingRandomBytes;
    SetDeviceQuerySources(sources);

    const char* identifier = GetVendorIdentifier();
    ASSERT_TRUE(IsRandomUUID(identifier)) << (identifier ? identifier : "null");
    // A copy, to compare with what later restarts and the other root answer.
    const std::string made = identifier;
    // The file holds the bare identifier, 32 digits and 4 hyphens, with no newline behind it.
    EXPECT_EQ(ReadFile(LibraryFile()), made);
    EXPECT_EQ(GetVendorIdentifier(), identifier);
    // The device identifier is the vendor identifier: nothing of the hardware.
    EXPECT_STREQ(GetDeviceIdentifier(), identifier);

    // A new process reads it back from the Library folder.
    Restart();
    EXPECT_STREQ(GetVendorIdentifier(), made.c_str());
    EXPECT_STREQ(GetDeviceIdentifier(), made.c_str());
    // Still one request for random bytes after two processes' worth of queries, so the second
    // answer came from the file.
    EXPECT_EQ(s_RandomCalls, 1);

    // Another installation (another root) has an identifier of its own.
    const std::string otherRoot = m_Root + "/other";
    // This root lies inside m_Root, so TearDown removes it as well. The restart after it is needed
    // because a kept identifier does not follow a change of root.
    SetApplicationRootPath(otherRoot.c_str());
    Restart();
    const char* other = GetVendorIdentifier();
    ASSERT_TRUE(IsRandomUUID(other));
    EXPECT_STRNE(other, made.c_str());
    EXPECT_EQ(s_RandomCalls, 2);
}

TEST_F(DeviceQueriesTest, StoredVendorIdentifierIsCheckedBeforeUse)
{
    struct Case {
        const char* stored;
        const char* answer;  // null: the text is replaced by a new identifier
    };
    // Lower case and one trailing newline are accepted and answered in upper case without the
    // newline. Refused are a text twice as long, a "+" where a hyphen belongs and a "G", which is
    // no hexadecimal digit.
    const Case kCases[] = {
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", "0F8FAD5B-D9CB-469F-A165-70867728950E"},
        {"0f8fad5b-d9cb-469f-a165-70867728950e\n", "0F8FAD5B-D9CB-469F-A165-70867728950E"},
        {"", nullptr},
        {"not an identifier", nullptr},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E0F8FAD5B-D9CB-469F-A165-70867728950E", nullptr},
        {"0F8FAD5B+D9CB-469F-A165-70867728950E", nullptr},
        {"0F8FAD5B-D9CB-469F-A165-70867728950G", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        WriteFile(LibraryFile(), c.stored);
        Restart();
        // Starts before the query, so a message about a refused text is caught, and an accepted
        // one can be shown to log nothing.
        LogCapture log;
        const char* identifier = GetVendorIdentifier();
        const std::string output = log.Stop();
        if (c.answer != nullptr) {
            EXPECT_STREQ(identifier, c.answer);
            EXPECT_EQ(output, "");
            // An accepted file is not rewritten in the canonical form: the lower-case text and its
            // newline stay on disk.
            EXPECT_EQ(ReadFile(LibraryFile()), c.stored);
        } else {
            ASSERT_TRUE(IsRandomUUID(identifier));
            EXPECT_NE(output.find("is not a UUID; a new one replaces it"), std::string::npos) << output;
            EXPECT_EQ(ReadFile(LibraryFile()), identifier);
        }
    }
}

TEST_F(DeviceQueriesTest, VendorIdentifierThatCannotBeKeptIsAskedAgain)
{
    DeviceQuerySources sources{};
    sources.readRandomBytes = CountingRandomBytes;
    SetDeviceQuerySources(sources);

    // No random bytes: nothing is made or kept.
    s_RandomFailures = 2;
    {
        LogCapture log;
        EXPECT_EQ(GetVendorIdentifier(), nullptr);
        EXPECT_EQ(GetDeviceIdentifier(), nullptr);  // asks the vendor identifier again
        // Each of the two queries logs once, which also shows that the first failure was not kept.
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Can't make a vendor identifier"), 2);
    }
    EXPECT_EQ(s_RandomCalls, 2);
    EXPECT_FALSE(std::filesystem::exists(LibraryFile()));

    // A file where the Library folder should be: the identifier can't be stored, so none is given out.
    WriteFile(m_Root + "/Library", "in the way");
    {
        LogCapture log;
        // The pending failures are used up by now, so random bytes are available and this null
        // comes from the storing alone.
        EXPECT_EQ(GetVendorIdentifier(), nullptr);
        EXPECT_NE(log.Stop().find("Can't keep the vendor identifier"), std::string::npos);
    }

    // With the obstacle gone, the same process succeeds without a restart, and the query has to
    // make the Library folder itself.
    std::filesystem::remove(m_Root + "/Library");
    const char* identifier = GetVendorIdentifier();
    ASSERT_TRUE(IsRandomUUID(identifier));
    EXPECT_EQ(ReadFile(LibraryFile()), identifier);
    EXPECT_STREQ(GetDeviceIdentifier(), identifier);
    // Nothing is left beside it from the attempts.
    EXPECT_FALSE(std::filesystem::exists(LibraryFile() + ".new"));
}

TEST_F(DeviceQueriesTest, UnreadableVendorIdentifierIsNotOverwritten)
{
    // A folder in the identifier's place cannot be read; it is reported and left alone.
    std::filesystem::create_directories(LibraryFile());
    LogCapture log;
    EXPECT_EQ(GetVendorIdentifier(), nullptr);
    EXPECT_NE(log.Stop().find("Can't read the vendor identifier"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(LibraryFile()));
}

TEST_F(DeviceQueriesTest, FileInTheCachesIsExcludedFromBackup)
{
    const std::string path = std::string(GetCachesPath()) + "/download.bin";
    // Also creates the Caches folder, which the path query is not relied on to do.
    WriteFile(path, "data");
    char value = 0;
    // The new file has no such attribute, so the read fails either way. Only ENOTSUP means that
    // the file system cannot store one; a merely missing attribute lets the test go on.
    if (getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1) < 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    ASSERT_TRUE(SetExcludedFromBackup(path.c_str(), true));
    // getxattr returns the size of the value, so this checks for exactly one byte before its
    // content is compared.
    ASSERT_EQ(getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1), 1);
    EXPECT_EQ(value, 1);
    // Turning the mark off removes the attribute rather than storing a 0, so the read after it has
    // to fail.
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), false));
    EXPECT_LT(getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1), 0);
}
