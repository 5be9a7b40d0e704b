#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <sys/xattr.h>
#include <unistd.h>

namespace {
// Every test starts from the environment and leaves the root to be read again.
class ApplicationFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { SetApplicationRootPath(nullptr); }
    void TearDown() override { SetApplicationRootPath(nullptr); }
};
}  // namespace

TEST_F(ApplicationFoldersTest, TheRootComesFromTheEnvironmentInOrder)
{
    struct Case {
        const char* root;
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    const Case kCases[] = {
        {"/r", "/xdg", "/home/u", "/r"},
        {nullptr, "/xdg", "/home/u", "/xdg/vexil"},
        {"", "/xdg/", "/home/u", "/xdg/vexil"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/vexil"},  // XDG paths must be absolute
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/vexil"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        ScopedEnvironment root("VEXIL_ROOT", c.root);
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnvironment home("HOME", c.home);
        SetApplicationRootPath(nullptr);
        EXPECT_EQ(GetApplicationRootPath(), c.expected);
    }
}

TEST_F(ApplicationFoldersTest, FoldersSitUnderTheRootAndAreKept)
{
    ScopedEnvironment root("VEXIL_ROOT", "/first");
    EXPECT_EQ(GetMainBundlePath(), "/first/Vexil.app");
    EXPECT_EQ(GetDocumentsDirectoryPath(), "/first/Documents");
    EXPECT_EQ(GetLibraryPath(), "/first/Library");
    EXPECT_EQ(GetCachesDirectoryPath(), "/first/Library/Caches");

    ScopedEnvironment changed("VEXIL_ROOT", "/second");
    EXPECT_EQ(GetMainBundlePath(), "/first/Vexil.app");  // read once
    SetApplicationRootPath("/set/by/test");
    EXPECT_EQ(GetDocumentsDirectoryPath(), "/set/by/test/Documents");

    ScopedEnvironment noRoot("VEXIL_ROOT", nullptr);
    ScopedEnvironment noDataHome("XDG_DATA_HOME", nullptr);
    ScopedEnvironment noHome("HOME", nullptr);
    SetApplicationRootPath(nullptr);
    EXPECT_EQ(GetMainBundlePath(), "");
    EXPECT_EQ(GetCachesDirectoryPath(), "");
}

// The engine's current directory is the data folder: a relative root must be the working directory's, made
// absolute when it is read, or the user's folders would land inside the game's data.
TEST_F(ApplicationFoldersTest, ARelativeRootIsMadeAbsoluteAgainstTheWorkingDirectory)
{
    char working[4096];
    ASSERT_NE(getcwd(working, sizeof(working)), nullptr);
    const std::string cwd = working;
    struct Case {
        const char* root;
        std::string expected;
    };
    const Case kCases[] = {
        {"user", cwd + "/user"},
        {"./user/", cwd + "/user"},
        {"a/../user/./root", cwd + "/user/root"},
        {".", cwd},
        {"/abs/./x/../root/", "/abs/root"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.root);
        ScopedEnvironment root("VEXIL_ROOT", c.root);
        SetApplicationRootPath(nullptr);
        EXPECT_EQ(GetApplicationRootPath(), c.expected);
        EXPECT_EQ(GetCachesDirectoryPath(), c.expected + "/Library/Caches");
    }
}

// The bundle the program runs from replaces <root>/Vexil.app until it is cleared; the other folders stay the
// root's.
TEST_F(ApplicationFoldersTest, TheBundleSetIsTheMainBundleUntilCleared)
{
    ScopedEnvironment root("VEXIL_ROOT", "/root");
    SetMainBundlePath("/games/Vexil.app");
    EXPECT_EQ(GetMainBundlePath(), "/games/Vexil.app");
    EXPECT_EQ(GetDocumentsDirectoryPath(), "/root/Documents");
    SetMainBundlePath(nullptr);
    EXPECT_EQ(GetMainBundlePath(), "/root/Vexil.app");
}

namespace {
// 0 when the path's file system keeps user extended attributes (a tmpfs may not), else the refusal's errno: probed
// with a mark of its own.
int ExtendedAttributeRefusal(const std::string& path)
{
    const char value = 1;
    if (setxattr(path.c_str(), "user.vexil.probe", &value, 1, 0) != 0)
        return errno;
    removexattr(path.c_str(), "user.vexil.probe");
    return 0;
}
}  // namespace

// On a file system that keeps attributes: the mark is set and removed, and removing it again succeeds (the file
// is as asked); a missing path fails either way.
TEST_F(ApplicationFoldersTest, BackupExclusionIsAnExtendedAttribute)
{
    TemporaryFolder folder;
    if (ExtendedAttributeRefusal(folder.GetPath()) != 0)
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    const std::string path = folder.Join("f");
    WriteTestFile(path, "");
    char value = 0;
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), true));
    EXPECT_EQ(getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1), 1);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), false));
    EXPECT_LT(getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1), 0);
    EXPECT_TRUE(SetExcludedFromBackup(path.c_str(), false));  // already unmarked
    EXPECT_FALSE(SetExcludedFromBackup(folder.Join("missing").c_str(), true));
    EXPECT_FALSE(SetExcludedFromBackup(folder.Join("missing").c_str(), false));
    EXPECT_TRUE(PlatformSetFileFlags(folder.Join("missing").c_str(), 4, 1));  // not a backup mask
}

// A file system that keeps no extended attributes (the process's own status file) cannot mark anything: the
// answer is false, told once however often it is asked; it holds no mark either, so removing one succeeds.
TEST_F(ApplicationFoldersTest, AFileSystemWithoutAttributesMarksNothing)
{
    if (ExtendedAttributeRefusal("/proc/self/status") != ENOTSUP)
        GTEST_SKIP() << "the process's status file does not refuse extended attributes as such here";
    LogCapture log;
    EXPECT_FALSE(SetExcludedFromBackup("/proc/self/status", true));
    EXPECT_FALSE(PlatformSetFileFlags("/proc/self/status", 8, 8));
    const std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "from backups: its file system keeps no extended attributes"), 1)
        << text;
    EXPECT_TRUE(SetExcludedFromBackup("/proc/self/status", false));
}
