/*
 * The local file handler is run against real files, folders and links, mostly by calling it
 * directly and in places through FileEntry or the path functions above it. Each test builds its
 * small tree, runs the calls and then checks the disk with separate helpers or plain POSIX calls,
 * so that the handler does not vouch for itself. Tables of cases cover open modes, seeking,
 * enumeration flags and parent paths. Others pin down edge cases: links that form loops, paths
 * past the length limit, buffered bytes and locks held by the test itself.
 */
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/Internal/LocalFileSystem.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using ::testing::HasSubstr;

namespace {
class LocalFileSystemTest : public FileSystemTest {
protected:
    // Fetched on each call, so the tests address the local handler itself and not whichever
    // handler an entry's path would select.
    LocalFileSystemiPhone* Local() const { return GetFileSystem()->GetLocalFileSystem(); }

    // Paths of the records relative to the folder, with "/" appended to directories.
    std::set<std::string> Listed(const std::string& folder, bool recursive, int32_t flags)
    {
        FileEntry entry(folder);
        FileEntryInfoList list;
        int32_t context = 0;
        // An EXPECT, so a failed listing is reported and the records gathered so far are still
        // compared.
        EXPECT_TRUE(Local()->Enumerate(entry, list, recursive, &context, flags));
        std::set<std::string> names;
        // Skips the folder and one slash: for "/t/tree" the start is 8, and "/t/tree/d/g" becomes
        // "d/g". A folder given with its slash already counts it.
        const size_t start = folder.back() == '/' ? folder.size() : folder.size() + 1;
        for (const FileEntryInfo& info : list) {
            std::string name = std::string(info.path).substr(start);
            // Checks the hidden mark on the way, so each test that lists a folder covers it as
            // well.
            EXPECT_EQ(info.isHidden, LastPathComponent(name)[0] == '.') << info.path;
            // A set makes the comparison independent of the order readdir gives; a name listed
            // twice would not show.
            names.insert(name + (info.isDirectory ? "/" : ""));
        }
        return names;
    }

    static std::string LastPathComponent(const std::string& path)
    {
        // A name without a slash is returned whole. The names passed in carry no trailing slash
        // yet, so the result is not empty and its first character can be tested.
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
};
}  // namespace

TEST_F(LocalFileSystemTest, OpenModes)
{
    // One row is a file that does or does not exist, a mode, and the state expected after closing.
    struct Case {
        const char* name;
        int32_t mode;
        bool existing;
        bool opens;
        // Null means that nothing is written, as in the rows where opening fails.
        const char* written;
        const char* contentsAfter;  // null: no file
    };
    // Read-write starts at position 0 without emptying the file, so "N" over "old" gives "Nld";
    // append gives "old+". The modes 7 and -1 lie on either side of the valid range and must leave
    // the file alone, and reading a missing file must not create it.
    const Case kCases[] = {
        {"read existing", kFileModeRead, true, true, nullptr, "old"},
        {"read missing", kFileModeRead, false, false, nullptr, nullptr},
        {"write empties", kFileModeWrite, true, true, "new", "new"},
        {"write creates", kFileModeWrite, false, true, "new", "new"},
        {"read-write keeps", kFileModeReadWrite, true, true, "N", "Nld"},
        {"read-write creates empty", kFileModeReadWrite, false, true, nullptr, ""},
        {"append", kFileModeAppend, true, true, "+", "old+"},
        {"bad mode", 7, true, false, nullptr, "old"},
        {"negative mode", -1, true, false, nullptr, "old"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        if (c.existing)
            WriteTestFile(path, "old");
        FileEntry entry(path);
        EXPECT_EQ(Local()->Open(entry, c.mode, 0), c.opens);
        EXPECT_EQ(entry.GetHandler(), Local());  // set whatever the outcome
        if (c.written != nullptr) {
            uint64_t count = 0;
            EXPECT_TRUE(Local()->Write(entry, strlen(c.written), c.written, &count));
        }
        // Holds for the rows that failed to open too: with no stream in the entry, Close has
        // nothing to do and succeeds.
        EXPECT_TRUE(Local()->Close(entry));
        EXPECT_TRUE(Local()->Close(entry));  // nothing open any more
        // Read back only after Close, when the buffered bytes have reached the file.
        if (c.contentsAfter != nullptr)
            EXPECT_EQ(ReadTestFile(path), c.contentsAfter);
        else
            EXPECT_FALSE(TestPathExists(path));
    }
}

TEST_F(LocalFileSystemTest, ReadAtTheEnd)
{
    WriteTestFile(Path("f"), "abc");
    FileEntry entry(Path("f"));
    ASSERT_TRUE(Local()->Open(entry, kFileModeRead, 0));
    char buffer[8];
    // 99 is a value none of these reads can give, so a count that was not written would show.
    uint64_t count = 99;
    EXPECT_TRUE(Local()->Read(entry, 8, buffer, &count));  // a short read is still a read
    EXPECT_EQ(count, 3u);
    // Read reports the end as false, while ReadAt below returns true with a count of 0 at the same
    // place; callers can rely on either.
    EXPECT_FALSE(Local()->Read(entry, 8, buffer, &count));  // nothing left
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_TRUE(Local()->ReadAt(entry, 3, 8, buffer, &count));
    EXPECT_EQ(count, 0u);
    // From position 1 of "abc" only two bytes are left, and the count says so although 8 were
    // asked for.
    EXPECT_TRUE(Local()->ReadAt(entry, 1, 8, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "bc");
    Local()->Close(entry);

    // This entry was never opened and has no stream: reading, writing and seeking refuse, and Tell
    // answers 0.
    FileEntry closed(Path("f"));
    EXPECT_FALSE(Local()->Read(closed, 1, buffer, &count));
    EXPECT_FALSE(Local()->ReadAt(closed, 0, 1, buffer, &count));
    EXPECT_FALSE(Local()->Write(closed, 1, "x", &count));
    EXPECT_FALSE(Local()->Seek(closed, 0, kFileSeekBegin));
    EXPECT_EQ(Local()->Tell(closed), 0u);
}

TEST_F(LocalFileSystemTest, SeekTellTruncateAndSize)
{
    FileEntry entry(Path("f"));
    ASSERT_TRUE(Local()->Open(entry, kFileModeReadWrite, 0));
    uint64_t count = 0;
    // The ten bytes are the base for the positions below.
    ASSERT_TRUE(Local()->Write(entry, 10, "0123456789", &count));
    EXPECT_EQ(Local()->Size(entry), 10u);  // bytes still buffered in the stream count

    struct Case {
        int64_t offset;
        int32_t origin;
        uint64_t expected;
    };
    // The rows share one stream and build on each other: 4 from the start, 2 further is 6, 3
    // before the end of 10 is 7. The last row gives the origin as a plain 0, which has to mean the
    // beginning.
    const Case kCases[] = {{4, kFileSeekBegin, 4}, {2, kFileSeekCurrent, 6}, {-3, kFileSeekEnd, 7}, {1, 0, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.origin);
        EXPECT_TRUE(Local()->Seek(entry, c.offset, c.origin));
        EXPECT_EQ(Local()->Tell(entry), c.expected);
    }
    // A position before the start of the file is refused.
    EXPECT_FALSE(Local()->Seek(entry, -100, kFileSeekBegin));

    ASSERT_TRUE(Local()->Seek(entry, 0, kFileSeekEnd));
    ASSERT_TRUE(Local()->Write(entry, 2, "ab", &count));  // still buffered when the cut comes
    // Truncate has to flush first. Otherwise "ab" would be written at offset 10 on closing, and
    // the file would be 12 bytes long again.
    EXPECT_TRUE(Local()->Truncate(entry, 4));
    EXPECT_EQ(Local()->Size(entry), 4u);
    Local()->Close(entry);
    // Checked after closing, since late bytes would arrive only then.
    EXPECT_EQ(ReadTestFile(Path("f")), "0123");

    FileEntry missing(Path("missing"));
    EXPECT_EQ(Local()->Size(missing), 0u);
    // Truncate does not create a missing file, even for size 0.
    EXPECT_FALSE(Local()->Truncate(missing, 0));
}

TEST_F(LocalFileSystemTest, IsLockedSeesAWriterInThisProcess)
{
    // The locked file lies two levels down, so asking the outer folder proves that the search
    // descends.
    MakeTestDirectory(Path("d"));
    MakeTestDirectory(Path("d/e"));
    WriteTestFile(Path("d/e/held"), "x");
    WriteTestFile(Path("d/free"), "y");
    FileEntry held(Path("d/e/held"));
    FileEntry folder(Path("d"));
    FileEntry free(Path("d/free"));
    EXPECT_FALSE(held.IsLocked());
    EXPECT_FALSE(folder.IsLocked());

    // flock locks belong to the open file description: this separate open is another holder even
    // within this process (fcntl locks would not show it).
    const int descriptor = open(Path("d/e/held").c_str(), O_RDONLY);
    // Without a descriptor the lock below would mean nothing, hence ASSERT.
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(flock(descriptor, LOCK_EX), 0);
    EXPECT_TRUE(held.IsLocked());
    EXPECT_TRUE(folder.IsLocked());  // any file below
    // A lock on one file does not spread to a file elsewhere in the same tree.
    EXPECT_FALSE(free.IsLocked());
    // The function that takes a path has to give the same answer as the entry.
    EXPECT_TRUE(IsFileLocked(Path("d").c_str()));
    // Closing the only descriptor of this open file gives up its lock.
    close(descriptor);

    EXPECT_FALSE(held.IsLocked());  // the test released its own probe lock
    EXPECT_FALSE(folder.IsLocked());
    FileEntry missing(Path("missing"));
    EXPECT_FALSE(missing.IsLocked());
}

TEST_F(LocalFileSystemTest, IsLockedDoesNotDescendLinksToFolders)
{
    MakeTestDirectory(Path("d"));
    // The folder contains a link to itself. A search that entered links would go on through
    // d/self/self and so forth.
    ASSERT_EQ(symlink(Path("d").c_str(), Path("d/self").c_str()), 0);
    FileEntry folder(Path("d"));
    EXPECT_FALSE(folder.IsLocked());  // terminates
}

TEST_F(LocalFileSystemTest, EnumerateFlagsDropKindsOfRecords)
{
    // The tree has a visible and a hidden file, and a visible and a hidden folder with one file in
    // each, so that a dropped folder also shows by its missing contents.
    const std::string root = Path("tree");
    MakeTestDirectory(root);
    WriteTestFile(root + "/f", "");
    WriteTestFile(root + "/.h", "");
    MakeTestDirectory(root + "/d");
    WriteTestFile(root + "/d/g", "");
    MakeTestDirectory(root + "/.hd");
    WriteTestFile(root + "/.hd/x", "");

    struct Case {
        int32_t flags;
        bool recursive;
        std::set<std::string> expected;
    };
    // Each flag drops one kind and leaves its hidden or visible counterpart: skipping directories
    // removes "d/" with "d/g" but keeps ".hd/" and ".hd/x". Skipping dot names removes both hidden
    // kinds at once.
    const Case kCases[] = {
        {0, false, {"f", ".h", "d/", ".hd/"}},
        {0, true, {"f", ".h", "d/", "d/g", ".hd/", ".hd/x"}},
        {kEnumerateSkipHiddenFiles, false, {"f", "d/", ".hd/"}},
        {kEnumerateSkipHiddenDirectories, true, {"f", ".h", "d/", "d/g"}},  // a dropped folder is not descended
        {kEnumerateSkipFiles, false, {".h", "d/", ".hd/"}},                 // hidden files have a flag of their own
        {kEnumerateSkipFiles | kEnumerateSkipHiddenFiles, true, {"d/", ".hd/"}},
        {kEnumerateSkipDirectories, true, {"f", ".h", ".hd/", ".hd/x"}},
        {kEnumerateSkipDotNames, false, {"f", "d/"}},
        {kEnumerateSkipDotNames, true, {"f", "d/", "d/g"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.flags) + (c.recursive ? " recursive" : ""));
        EXPECT_EQ(Listed(root, c.recursive, c.flags), c.expected);
    }
    EXPECT_EQ(Listed(root + "/", false, 0).size(), 4u);  // a trailing slash is not doubled

    FileEntry missing(Path("missing"));
    FileEntryInfoList list;
    // A folder that cannot be opened fails the call, and a null context is accepted.
    EXPECT_FALSE(Local()->Enumerate(missing, list, false, nullptr, 0));
}

TEST_F(LocalFileSystemTest, RecursiveEnumerateListsLinksToFoldersWithoutDescending)
{
    const std::string root = Path("loop");
    MakeTestDirectory(root);
    WriteTestFile(root + "/f", "");
    // The link leads back to the folder being listed; entering it would add "up/f", "up/up/" and
    // so on.
    ASSERT_EQ(symlink(root.c_str(), (root + "/up").c_str()), 0);
    // The link appears once, marked as a directory because its target is one.
    EXPECT_EQ(Listed(root, true, 0), (std::set<std::string>{"f", "up/"}));
}

TEST_F(LocalFileSystemTest, PathsPastTheLimitFailEnumerationAndDeletion)
{
    // A folder whose child's full path is past the limit.
    std::string deep = Path("deep");
    MakeTestDirectory(deep);
    // Each round adds 201 characters, a slash and a name of 200, which stays below the usual limit
    // of 255 for one name. The loop stops within 210 characters of the path limit.
    while (deep.size() < size_t(kFileEntryMaxPathLength) - 210) {
        deep += "/" + std::string(200, 'd');
        MakeTestDirectory(deep);
    }
    // Together with the slash, the child's path comes out 6 characters past the limit. The name
    // itself has at most 215 characters, so the system still accepts it.
    const std::string name(size_t(kFileEntryMaxPathLength) - deep.size() + 5, 'n');
    const std::string tooLong = deep + "/" + name;
    WriteTestFile(tooLong, "keep");

    FileEntry folder(deep);
    // The folder's own path still fits, so the failure below comes from its child and not from the
    // entry.
    ASSERT_NE(folder.GetHandler(), nullptr);
    FileEntryInfoList list;
    EXPECT_FALSE(Local()->Enumerate(folder, list, false, nullptr, 0));
    // The innermost folder cannot be listed, so nothing in it is removed, and the folders above it
    // are then not empty and stay as well.
    EXPECT_FALSE(DeleteFileOrDirectory(Path("deep").c_str()));
    EXPECT_EQ(ReadTestFile(tooLong), "keep");
}

TEST_F(LocalFileSystemTest, DeleteNeverFollowsLinks)
{
    // The target lies outside the folder to be deleted, so a lost "kept" means that a link was
    // followed.
    MakeTestDirectory(Path("target"));
    WriteTestFile(Path("target/kept"), "k");
    MakeTestDirectory(Path("d"));
    WriteTestFile(Path("d/a"), "a");
    MakeTestDirectory(Path("d/e"));
    WriteTestFile(Path("d/e/b"), "b");
    // One link is met during the recursive delete, the other is passed to the delete directly;
    // both must go without their target.
    ASSERT_EQ(symlink(Path("target").c_str(), Path("d/link").c_str()), 0);
    ASSERT_EQ(symlink(Path("target").c_str(), Path("toplink").c_str()), 0);

    FileEntry folder(Path("d"));
    // Without recursive only rmdir is tried, which refuses a filled folder and leaves its contents
    // in place.
    EXPECT_FALSE(Local()->Delete(folder, false));  // not empty
    EXPECT_TRUE(TestPathExists(Path("d/a")));
    EXPECT_TRUE(Local()->Delete(folder, true));
    EXPECT_FALSE(TestPathExists(Path("d")));
    EXPECT_TRUE(DeleteFileOrDirectory(Path("toplink").c_str()));
    EXPECT_FALSE(TestPathExists(Path("toplink")));
    EXPECT_EQ(ReadTestFile(Path("target/kept")), "k");

    FileEntry missing(Path("missing"));
    // Deleting what is not there is a failure, even with recursive set.
    EXPECT_FALSE(Local()->Delete(missing, true));
}

TEST_F(LocalFileSystemTest, ResolveSymlinkGivesTheTargetTextUnchanged)
{
    WriteTestFile(Path("file"), "");
    // The target does not exist and is relative, so the test also shows that the text is neither
    // checked nor joined to a folder.
    ASSERT_EQ(symlink("relative/target", Path("link").c_str()), 0);
    FileEntry link(Path("link"));
    FileEntry target;
    ASSERT_TRUE(Local()->ResolveSymlink(link, target));
    EXPECT_STREQ(target.GetPath(), "relative/target");
    FileEntry file(Path("file"));
    // A plain file is no error: the result is its own path.
    ASSERT_TRUE(Local()->ResolveSymlink(file, target));
    EXPECT_STREQ(target.GetPath(), Path("file").c_str());

    ASSERT_EQ(symlink(std::string(1500, 'x').c_str(), Path("long").c_str()), 0);
    FileEntry longLink(Path("long"));
    // A text of 1500 characters does not fit the buffer of 1024 and has to be refused, not handed
    // on cut short.
    EXPECT_FALSE(Local()->ResolveSymlink(longLink, target));
}

TEST_F(LocalFileSystemTest, ParentDirectoryAndFileName)
{
    struct Case {
        const char* path;
        bool found;
        const char* parent;
    };
    // Backslashes come back as slashes. "/a" has an empty parent, yet it counts as found. "a//"
    // loses both slashes and then has none to cut at, just like "abc".
    const Case kCases[] = {
        {"/a/b/", true, "/a"},       {"a\\b\\c", true, "a/b"},    {"/a", true, ""},
        {"abc", false, "untouched"}, {"a//", false, "untouched"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        // The marker shows that a failed call leaves the caller's string as it was.
        std::string parent = "untouched";
        EXPECT_EQ(Local()->GetParentDirectory(c.path, parent), c.found);
        EXPECT_EQ(parent, c.parent);
    }
    EXPECT_STREQ(Local()->GetFileName("dir/file"), "file");
    EXPECT_STREQ(Local()->GetFileName("a\\b"), "b");
    EXPECT_STREQ(Local()->GetFileName("name"), "name");
    EXPECT_STREQ(Local()->GetName(), "Local");
}

TEST_F(LocalFileSystemTest, StatusQueries)
{
    WriteTestFile(Path("f"), "");
    MakeTestDirectory(Path("d"));
    ASSERT_EQ(symlink(Path("d").c_str(), Path("l").c_str()), 0);
    // Access time first, then modification time; they differ so that a mix-up of the two would
    // show.
    struct utimbuf times = {1000, 123456789};
    ASSERT_EQ(utime(Path("f").c_str(), &times), 0);

    FileEntry file(Path("f"));
    FileEntry folder(Path("d"));
    FileEntry link(Path("l"));
    FileEntry missing(Path("missing"));
    // The seconds are expected in the upper 32 bits, with nothing in the lower half.
    EXPECT_EQ(Local()->GetModificationTime(file).ToUInt64(), uint64_t(123456789) << 32);
    EXPECT_TRUE(Local()->GetModificationTime(missing).IsZero());
    EXPECT_TRUE(Local()->IsDirectory(folder));
    // The same link is a directory, because the query follows it, and a symlink, because the next
    // query does not.
    EXPECT_TRUE(Local()->IsDirectory(link));
    EXPECT_TRUE(Local()->IsSymlink(link));
    EXPECT_FALSE(Local()->IsSymlink(folder));
    EXPECT_TRUE(Local()->Exists(file));
    EXPECT_FALSE(Local()->Exists(missing));

    // The operations no engine code calls keep their fixed answers.
    EXPECT_TRUE(Local()->IsLocalFileSystem());
    EXPECT_FALSE(Local()->IsHidden(file));
    EXPECT_FALSE(Local()->IsReadOnly(file));
    EXPECT_FALSE(Local()->IsRemote(file));
    EXPECT_TRUE(Local()->ExistsWithFlags(file, 0));
    EXPECT_FALSE(Local()->ExistsWithFlags(file, 1));
    EXPECT_EQ(Local()->GetSpaceInfo(file).freeBytes, 0u);
    // True even for a missing file, since the outcome of the delete is not passed on; the next two
    // lines show that a present file really goes.
    EXPECT_TRUE(Local()->DeleteToTrash(missing));
    EXPECT_TRUE(Local()->DeleteToTrash(file));
    EXPECT_FALSE(TestPathExists(Path("f")));
}

TEST_F(LocalFileSystemTest, CreateCopyAndMove)
{
    WriteTestFile(Path("full"), "data");
    FileEntry full(Path("full"));
    // The file already holds "data", so creating it again has to empty it.
    EXPECT_TRUE(Local()->CreateFile(full));
    EXPECT_EQ(ReadTestFile(Path("full")), "");  // emptied

    FileEntry level(Path("x"));
    // The folder "y" is never made, so creating "y/z" would need two levels.
    FileEntry orphan(Path("y/z"));
    EXPECT_TRUE(Local()->CreateDirectory(level));
    EXPECT_FALSE(Local()->CreateDirectory(level));
    EXPECT_FALSE(Local()->CreateDirectory(orphan));  // one level only
    struct stat status;
    ASSERT_EQ(stat(Path("x").c_str(), &status), 0);
    // The umask of the test process takes bits from 0755: with 022 it stays 0755, with 077 it
    // becomes 0700.
    EXPECT_EQ(
        status.st_mode & 0777, 0755u & ~[] {
            // The umask can only be read by setting it, so it is put back at once.
            mode_t m = umask(0);
            umask(m);
            return m;
        }());

    // Large enough to need several of the 64 KB blocks CopyFile works with. The pattern repeats
    // every 251 bytes, which does not divide 65536, so the blocks start at different values and a
    // repeated or swapped one would show.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i % 251);
    WriteTestFile(Path("big"), big);
    FileEntry source(Path("big"));
    FileEntry destination(Path("copy"));
    EXPECT_TRUE(Local()->CopyFile(source, destination));
    EXPECT_EQ(ReadTestFile(Path("copy")), big);
    FileEntry empty(Path("full"));
    // The destination still holds the 200000 bytes of the first copy; an empty source has to leave
    // it empty.
    EXPECT_TRUE(Local()->CopyFile(empty, destination));
    EXPECT_EQ(ReadTestFile(Path("copy")), "");
    FileEntry missing(Path("missing"));
    EXPECT_FALSE(Local()->CopyFile(missing, destination));

    // Relative paths are renamed through their absolute form.
    SetCurrentDirectory(m_Folder.GetPath().c_str());
    // These names mean something only against the current directory set above, which MoveFile
    // joins to them.
    FileEntry from("big");
    FileEntry to("moved");
    EXPECT_TRUE(Local()->MoveFile(from, to));
    EXPECT_EQ(ReadTestFile(Path("moved")), big);
    // The source is gone after the first move, so the same move fails.
    EXPECT_FALSE(Local()->MoveFile(from, to));
}

TEST_F(LocalFileSystemTest, PlatformFolders)
{
    // A made-up root is enough: these getters only join paths, and the folders need not exist.
    SetApplicationRootPath("/root/of/app");
    EXPECT_EQ(Local()->GetApplicationPath(), "/root/of/app/Vexil.app");
    EXPECT_EQ(Local()->GetApplicationContentsPath(), "/root/of/app/Vexil.app");
    EXPECT_EQ(Local()->GetApplicationDataPath(), "/root/of/app/Vexil.app/Data");
    EXPECT_EQ(Local()->GetApplicationManagedPath(), "/root/of/app/Vexil.app/Data/Managed");
    EXPECT_EQ(Local()->GetUserCachesPath(), "/root/of/app/Library/Caches");
    EXPECT_EQ(Local()->GetLastErrorText(), "");
    EXPECT_EQ(Local()->GetPlatformErrorCode(), 0);
    // The root path is not part of the fixture, so it is reset here before other tests run.
    SetApplicationRootPath(nullptr);
}

TEST_F(LocalFileSystemTest, UserConfigFolderIsMadeOnce)
{
    // The handler makes only the last level, so its parent has to be there first.
    MakeTestDirectory(Path(".config"));
    ScopedEnvironment home("HOME", m_Folder.GetPath().c_str());
    const std::string expected = Path(".config/vexil3d");

    LogCapture creating;
    EXPECT_EQ(Local()->GetUserConfigPath(), expected);
    // The text is compared up to the line break, which pins down the path in the message as well.
    EXPECT_THAT(creating.Stop(), HasSubstr("Creating user config folder: " + expected + "\n"));
    struct stat status;
    ASSERT_EQ(stat(expected.c_str(), &status), 0);
    // The folder must be open to its owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    LogCapture existing;
    // This getter forwards to GetUserConfigPath, so it doubles as the second call: the folder is
    // there, and nothing may be logged.
    EXPECT_EQ(Local()->GetUserAppDataPath(), expected);
    EXPECT_EQ(existing.Stop(), "");

    // An empty HOME is treated like a missing one and gives an empty path instead of one that
    // starts at the root.
    ScopedEnvironment noHome("HOME", "");
    EXPECT_EQ(Local()->GetUserConfigPath(), "");
}
