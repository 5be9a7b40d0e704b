/*
 * Checks the path-based file functions against real files in the fixture's test folder, and in
 * places against the memory file system. Files are mostly set up and read back with the test
 * support helpers rather than the functions under test, so an error in one does not hide behind
 * another. Refused operations are followed, where data could be lost, by a check that the files
 * involved kept their contents. Tests that set the current directory, mount the memory file system
 * or replace the application root change shared state, so the order of lines within them matters.
 */
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {
class FileUtilitiesTest : public FileSystemTest {};

// The backup mark as stored on disk: -1 when absent.
int BackupMark(const std::string& path)
{
    // The buffer holds one byte and the mark is compared as a number, not as a character. An
    // absent attribute, an empty one and one longer than a byte all give -1, because getxattr then
    // returns something other than 1.
    char value = 0;
    const ssize_t size = getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1);
    return size == 1 ? value : -1;
}
}  // namespace

TEST_F(FileUtilitiesTest, FileAndDirectoryQueriesResolveRelativePaths)
{
    WriteTestFile(Path("f"), "12345");
    MakeTestDirectory(Path("d"));
    EXPECT_TRUE(IsFile(Path("f").c_str()));
    EXPECT_FALSE(IsFile(Path("d").c_str()));
    EXPECT_FALSE(IsFile(Path("missing").c_str()));
    EXPECT_TRUE(IsDirectory(Path("d").c_str()));
    EXPECT_FALSE(IsDirectory(Path("f").c_str()));
    EXPECT_EQ(GetFileLength(Path("f").c_str()), 5u);
    EXPECT_EQ(GetFileLength(Path("missing").c_str()), 0u);

    // From here the bare names "f" and "d" are resolved against the test folder; the process's own
    // working directory is not changed.
    SetCurrentDirectory(m_Folder.GetPath().c_str());
    EXPECT_TRUE(IsFile("f"));
    EXPECT_TRUE(IsDirectory("d"));
    EXPECT_FALSE(IsAbsolutePath("d"));
    EXPECT_TRUE(IsAbsolutePath("/d"));
    EXPECT_EQ(ToAbsolutePath("d"), Path("d"));
    ResetCurrentDirectory();
    // With no current directory set, a relative path comes back as it is.
    EXPECT_EQ(ToAbsolutePath("d"), "d");
}

TEST_F(FileUtilitiesTest, CreateDirectoryPrintsOnlyWhenCreationFails)
{
    MakeTestDirectory(Path("existing"));
    WriteTestFile(Path("existing/inside"), "kept");
    WriteTestFile(Path("file"), "");

    // One capture spans all three calls, so the empty output below covers the refusal as well as
    // the two successes.
    LogCapture made;
    EXPECT_TRUE(CreateDirectory(Path("new").c_str()));
    EXPECT_TRUE(CreateDirectory(Path("existing").c_str()));  // untouched
    EXPECT_FALSE(CreateDirectory(Path("file").c_str()));     // no message
    EXPECT_EQ(made.Stop(), "");
    EXPECT_TRUE(IsDirectory(Path("new").c_str()));
    EXPECT_EQ(ReadTestFile(Path("existing/inside")), "kept");

    LogCapture refused;
    // The parent "no" is missing and CreateDirectory makes one level only. Nothing exists at the
    // path, so the call gets past both early returns and reaches the message.
    EXPECT_FALSE(CreateDirectory(Path("no/parent").c_str()));
    EXPECT_THAT(refused.Stop(), HasSubstr("CreateDirectory '" + Path("no/parent") + "' failed: \n"));
}

TEST_F(FileUtilitiesTest, ListDirectoryGivesFullPaths)
{
    MakeTestDirectory(Path("d"));
    WriteTestFile(Path("d/b"), "");
    MakeTestDirectory(Path("d/a"));
    WriteTestFile(Path("d/a/deeper"), "");
    // The set starts with an entry to show that listing adds to it instead of replacing it.
    std::set<std::string> paths{"kept"};
    EXPECT_TRUE(ListDirectory(Path("d").c_str(), paths));
    // "d/a/deeper" must be absent, as the listing stops at the first level.
    EXPECT_EQ(paths, (std::set<std::string>{"kept", Path("d/a"), Path("d/b")}));

    std::set<std::string> none;
    EXPECT_TRUE(ListDirectory(Path("missing").c_str(), none));
    EXPECT_TRUE(none.empty());
}

TEST_F(FileUtilitiesTest, ReadAndWriteWholeFiles)
{
    const std::string path = Path("f");
    EXPECT_TRUE(WriteBytesToFile("hello world", 11, path.c_str()));
    // Had the file not been emptied, these 5 bytes over the earlier 11 would leave "short world".
    EXPECT_TRUE(WriteBytesToFile("short", 5, path.c_str()));  // emptied first
    EXPECT_EQ(ReadTestFile(path), "short");

    std::string text = "previous";
    EXPECT_TRUE(ReadTextFile(text, path.c_str()));
    EXPECT_EQ(text, "short");
    WriteTestFile(Path("empty"), "");
    EXPECT_TRUE(ReadTextFile(text, Path("empty").c_str()));
    EXPECT_EQ(text, "");
    // The text is empty after the previous read, so it is filled again to make the clearing on
    // failure visible.
    text = "previous";
    EXPECT_FALSE(ReadTextFile(text, Path("missing").c_str()));
    EXPECT_EQ(text, "");

    char buffer[3] = {};
    // Three bytes from position 2 of "short" are "ort", ending exactly at the end of the file.
    EXPECT_TRUE(ReadFromFile(path.c_str(), buffer, 2, 3));
    EXPECT_EQ(std::string(buffer, 3), "ort");
    EXPECT_FALSE(ReadFromFile(Path("missing").c_str(), buffer, 0, 1));
    // Opening for writing creates a file but not the folders above it.
    EXPECT_FALSE(WriteBytesToFile("x", 1, Path("no/folder/f").c_str()));
}

TEST_F(FileUtilitiesTest, DeleteFileOrDirectoryIsRecursive)
{
    MakeTestDirectory(Path("d"));
    MakeTestDirectory(Path("d/e"));
    WriteTestFile(Path("d/e/f"), "");
    EXPECT_TRUE(DeleteFileOrDirectory(Path("d").c_str()));
    EXPECT_FALSE(TestPathExists(Path("d")));
    // Deleting something that is already gone counts as a failure.
    EXPECT_FALSE(DeleteFileOrDirectory(Path("d").c_str()));
}

TEST_F(FileUtilitiesTest, FileFlagsMarkBackupExclusion)
{
    const std::string path = Path("f");
    WriteTestFile(path, "");
    // The call still reports success, so only the mark on disk shows that nothing was done.
    EXPECT_TRUE(SetFileFlags(path.c_str(), 2, 1));  // a mask without the backup bits does nothing
    EXPECT_EQ(BackupMark(path), -1);

    struct Case {
        uint32_t mask;
        uint32_t value;
        int mark;
    };
    // The cases share one file and run in order, so keep them alternating: each expected -1
    // follows a case that set the mark, which proves it was removed and not just never there. 9/8
    // sets it with only one of the two mask bits in the value, while 1/2 clears it because 2 has
    // no bit in common with the mask.
    const Case kCases[] = {{1, 1, 1}, {8, 0, -1}, {8, 8, 1}, {1, 2, -1}, {9, 8, 1}, {1, 0, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.mask) + "/" + std::to_string(c.value));
        EXPECT_TRUE(SetFileFlags(path.c_str(), c.mask, c.value));
        EXPECT_EQ(BackupMark(path), c.mark);
    }
    EXPECT_FALSE(SetFileFlags(Path("missing").c_str(), 1, 1));
}

TEST_F(FileUtilitiesTest, IsFileLocked)
{
    WriteTestFile(Path("f"), "");
    EXPECT_FALSE(IsFileLocked(Path("f").c_str()));
    // A flock lock belongs to the open file description, not to the process, so the lock held here
    // can be noticed through a separate open in the same process.
    const int descriptor = open(Path("f").c_str(), O_RDONLY);
    ASSERT_EQ(flock(descriptor, LOCK_EX), 0);
    EXPECT_TRUE(IsFileLocked(Path("f").c_str()));
    // Closing the only descriptor releases the lock, so no explicit unlock is needed.
    close(descriptor);
    EXPECT_FALSE(IsFileLocked(Path("f").c_str()));
}

TEST_F(FileUtilitiesTest, CreateDirectoryRecursive)
{
    EXPECT_TRUE(CreateDirectoryRecursive(Path("a/b/c")));
    EXPECT_TRUE(IsDirectory(Path("a/b/c").c_str()));
    EXPECT_TRUE(CreateDirectoryRecursive(Path("a/b/c")));
    EXPECT_TRUE(CreateDirectoryRecursive(Path("a/b/c/")));

    WriteTestFile(Path("a/file"), "");
    // The parent "a" exists, so it is the check for a file in the way that refuses this.
    EXPECT_FALSE(CreateDirectoryRecursive(Path("a/file")));
    LogCapture belowAFile;
    // The recursion stops at "a/file", which is a file, so no creation is tried below it. The
    // output is captured but not checked.
    EXPECT_FALSE(CreateDirectoryRecursive(Path("a/file/below")));  // its parent cannot be made
    belowAFile.Stop();
    EXPECT_EQ(ReadTestFile(Path("a/file")), "");

    // Relative paths, including one without any "/", are made against the current directory.
    SetCurrentDirectory(m_Folder.GetPath().c_str());
    // Without a slash there is no parent step; "rel/x" below has to make "rel" first.
    EXPECT_TRUE(CreateDirectoryRecursive("top"));
    EXPECT_TRUE(CreateDirectoryRecursive("rel/x"));
    EXPECT_TRUE(IsDirectory(Path("top").c_str()));
    EXPECT_TRUE(IsDirectory(Path("rel/x").c_str()));

    // The mount has to come first. Until then a "mem:/" path counts as relative and would be
    // placed under the current directory set above.
    GetFileSystem()->MountMemoryFileSystem();
    EXPECT_TRUE(CreateDirectoryRecursive("mem:/m/n"));
    EXPECT_TRUE(IsDirectory("mem:/m"));
    EXPECT_TRUE(IsDirectory("mem:/m/n"));
}

TEST_F(FileUtilitiesTest, MoveFileOrDirectory)
{
    WriteTestFile(Path("f"), "f");
    MakeTestDirectory(Path("dir"));
    WriteTestFile(Path("dir/inside"), "inside");

    EXPECT_FALSE(MoveFileOrDirectory(Path("f"), Path("missing/f")));  // no such folder
    EXPECT_FALSE(MoveFileOrDirectory(Path("f"), Path("dir")));        // onto a directory
    // The refused move must not have replaced the folder or its contents.
    EXPECT_EQ(ReadTestFile(Path("dir/inside")), "inside");
    EXPECT_TRUE(MoveFileOrDirectory(Path("f"), Path("dir/g")));
    EXPECT_EQ(ReadTestFile(Path("dir/g")), "f");
    EXPECT_FALSE(TestPathExists(Path("f")));

    // "Dir" does not exist yet on a case-sensitive disk, so this passes as an ordinary move to a
    // free name.
    EXPECT_TRUE(MoveFileOrDirectory(Path("dir"), Path("Dir")));  // a rename of case only
    EXPECT_EQ(ReadTestFile(Path("Dir/inside")), "inside");

    // On this case-sensitive disk "Dir" and "dir" can be two folders; neither may be lost.
    MakeTestDirectory(Path("dir"));
    WriteTestFile(Path("dir/other"), "other");
    // Both folders exist now. The names differ only in case but do not lead to the same file, so
    // the exception for case renames does not apply.
    EXPECT_FALSE(MoveFileOrDirectory(Path("Dir"), Path("dir")));
    EXPECT_EQ(ReadTestFile(Path("Dir/inside")), "inside");
    EXPECT_EQ(ReadTestFile(Path("dir/other")), "other");

    // A failed move from a missing source leaves the destination alone.
    WriteTestFile(Path("kept"), "kept");
    EXPECT_FALSE(MoveFileOrDirectory(Path("missing"), Path("kept")));
    EXPECT_EQ(ReadTestFile(Path("kept")), "kept");

    // Across file systems: copied, then the source deleted.
    GetFileSystem()->MountMemoryFileSystem();
    EXPECT_TRUE(MoveFileOrDirectory(Path("kept"), "mem:/kept"));
    EXPECT_FALSE(TestPathExists(Path("kept")));
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, "mem:/kept"));
    EXPECT_EQ(text, "kept");
}

TEST_F(FileUtilitiesTest, ApplicationFoldersAreMadeUnderTheRoot)
{
    SetApplicationRootPath(m_Folder.GetPath().c_str());
    EXPECT_EQ(GetDataPath(), Path("Vexil.app/Data"));
    // Unlike the data path above, this folder is created by the call, as the next check confirms.
    EXPECT_EQ(GetPersistentDataPath(), Path("Documents"));
    EXPECT_TRUE(IsDirectory(Path("Documents").c_str()));
    // Two levels are missing under the root, so this also relies on the recursive creation.
    EXPECT_EQ(GetTemporaryCachePath(), Path("Library/Caches"));
    EXPECT_TRUE(IsDirectory(Path("Library/Caches").c_str()));

    // A root that cannot hold folders gives none.
    WriteTestFile(Path("plainfile"), "");
    // With a plain file as root, "Documents" cannot be made below it, and the getter gives an
    // empty path instead of one that cannot be used.
    SetApplicationRootPath(Path("plainfile").c_str());
    LogCapture noDataPath;
    EXPECT_EQ(GetPersistentDataPath(), "");
    noDataPath.Stop();
    SetApplicationRootPath(nullptr);
}
