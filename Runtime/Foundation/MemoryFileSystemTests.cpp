/*
 * The tests pin down an in-memory file store from the bottom up: shared reference counting, the
 * two kinds of byte storage, a file object with a position, and a file system reached through
 * paths with the prefix mem:/. Each layer leans on the one before: a file object holds a reference
 * on its data, and the file system hands such files out through FileAccessor. The lower tests
 * create data with one reference and must drop it themselves. The file system tests share a
 * fixture that mounts the memory handler and wraps open, transfer and close into small helpers.
 */
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Internal/LocalFileSystem.h"
#include "Runtime/Foundation/Internal/MemoryFileData.h"
#include "Runtime/Foundation/Internal/MemoryFileSystem.h"
#include "Runtime/Foundation/ThreadSharedObject.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {
// ---- ThreadSharedObject ----

struct Counted : ThreadSharedObject {
    // Takes a pointer to a counter outside the object, so that the test can still read the count
    // once the object is gone.
    explicit Counted(std::atomic<int>* destroyed) : m_Destroyed(destroyed) {}
    ~Counted() override { m_Destroyed->fetch_add(1); }
    std::atomic<int>* m_Destroyed;
};

// Builds the object by placement new in a labelled block, because Release takes the label too and
// gives the memory back under it. A plain new would not match the kMemFile that the tests pass.
Counted* MakeCounted(std::atomic<int>* destroyed)
{
    return new (MallocWithLabel(sizeof(Counted), alignof(Counted), kMemFile)) Counted(destroyed);
}
}  // namespace

TEST(ThreadSharedObject, LastReleaseDestroysOnce)
{
    std::atomic<int> destroyed{0};
    Counted* object = MakeCounted(&destroyed);
    // A new object already counts its creator, so one AddRef needs two Release calls before the
    // destructor runs.
    EXPECT_EQ(object->GetRefCount(), 1);
    object->AddRef();
    object->Release(kMemFile);
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_EQ(object->GetRefCount(), 1);
    object->Release(kMemFile);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(ThreadSharedObject, ReferencesDroppedOnManyThreads)
{
    std::atomic<int> destroyed{0};
    Counted* object = MakeCounted(&destroyed);
    const int kThreads = 4;
    const int kReferences = 5000;
    // All 20000 extra references are taken before a thread starts. Four threads then drop 5000
    // each, which leaves exactly the creator's one. A lost or doubled decrement would show as an
    // early destruction or as none at the end.
    for (int i = 0; i < kThreads * kReferences; ++i)
        object->AddRef();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kReferences; ++i)
                object->Release(kMemFile);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(destroyed.load(), 0);
    object->Release(kMemFile);
    EXPECT_EQ(destroyed.load(), 1);
}

// ---- MemoryFileData ----

namespace {
// Reads up to size bytes and shortens the string to the count that Read returns, so a clamped read
// shows up as a shorter result. The question mark filler tells bytes that Read left alone from
// bytes it set to zero.
std::string ReadData(MemoryFileData& data, uint64_t position, uint64_t size)
{
    std::string bytes(size_t(size), '?');
    bytes.resize(size_t(data.Read(position, size, &bytes[0])));
    return bytes;
}

struct DataReleaser {
    void operator()(MemoryFileData* data) const { data->Release(data->GetLabel()); }
};
}  // namespace

TEST(MultiBlocksMemoryFileData, BlocksAreMadeOnlyWhereWritten)
{
    MultiBlocksMemoryFileData* data = MultiBlocksMemoryFileData::Create(kMemFile);
    ASSERT_EQ(data->GetBlockSize(), 4096u);
    // With blocks of 4096 bytes, offset 8190 is two bytes before the end of block 1. Two digits go
    // there and the other eight into block 2, which starts at 8192; the size becomes 8190 + 10 =
    // 8200.
    EXPECT_EQ(data->Write(8190, 10, "0123456789"), 10u);
    EXPECT_FALSE(data->HasBlock(0));
    EXPECT_TRUE(data->HasBlock(1));
    EXPECT_TRUE(data->HasBlock(2));
    EXPECT_FALSE(data->HasBlock(3));
    EXPECT_EQ(data->GetSize(), 8200u);

    EXPECT_EQ(ReadData(*data, 0, 10), std::string(10, '\0'));         // never written
    EXPECT_EQ(ReadData(*data, 4096, 4094), std::string(4094, '\0'));  // in a block, but not written
    // Only 12 bytes lie between 8188 and 8200: two zeros and the ten digits. The literal is split
    // because "\0" followed directly by 01 would be read as one octal escape, and the length is
    // given because the text contains null characters.
    EXPECT_EQ(ReadData(*data, 8188, 100), std::string("\0\0"
                                                      "0123456789",
                                                      12));  // clamped to the size
    EXPECT_EQ(ReadData(*data, 8200, 1), "");
    // A write of no bytes at the end is no error and leaves the size as it is.
    EXPECT_EQ(data->Write(8200, 0, ""), 0u);
    EXPECT_EQ(data->Write(UINT64_MAX - 1, 4, "wrap"), 0u);  // would overflow: nothing written
    EXPECT_EQ(data->GetSize(), 8200u);
    data->Release(kMemFile);
}

TEST(MultiBlocksMemoryFileData, ShrinkingForgetsTheCutBytes)
{
    MultiBlocksMemoryFileData* data = MultiBlocksMemoryFileData::Create(kMemFile);
    // 9000 bytes reach into block 2, which covers 8192 to 12287, so all three blocks exist before
    // the cut.
    const std::string text(9000, 'x');
    ASSERT_EQ(data->Write(0, text.size(), text.data()), text.size());
    // Blocks 1 and 2 lie wholly behind the new end and go. Block 0 stays, still with room for the
    // bytes from 100 to 4095, so dropping blocks alone is not enough to forget the old contents.
    data->SetSize(100);
    EXPECT_TRUE(data->HasBlock(0));
    EXPECT_FALSE(data->HasBlock(1));
    EXPECT_FALSE(data->HasBlock(2));
    // Growing again must not bring the old x characters back: everything from 100 on reads as
    // zeros, both in the kept block and where blocks were dropped.
    data->SetSize(9000);
    EXPECT_EQ(ReadData(*data, 0, 100), std::string(100, 'x'));
    EXPECT_EQ(ReadData(*data, 100, 8900), std::string(8900, '\0'));
    data->Release(kMemFile);
}

TEST(MultiBlocksMemoryFileData, LockGivesOneContiguousPointer)
{
    MultiBlocksMemoryFileData* data = MultiBlocksMemoryFileData::Create(kMemFile);
    // Null is the proper answer for empty data, not a failure, and it is handed back to Unlock
    // like any other locked pointer.
    EXPECT_EQ(data->Lock(), nullptr);  // empty
    data->Unlock(nullptr);

    // SetSize alone gives the data a length, and Lock still has to return memory that can be read
    // for that whole length.
    data->SetSize(10);  // sized, never written: still ten zeros
    const char* small = static_cast<const char*>(data->Lock());
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(std::string(small, 10), std::string(10, '\0'));
    data->Unlock(const_cast<char*>(small));

    // 5000 bytes cross the block border at 4096, and the z at the very end sits in the second
    // block. It is found at copy[4999] only if both blocks were joined in the right order.
    std::string text(5000, 'a');
    text[4999] = 'z';
    data->Write(0, text.size(), text.data());
    const char* copy = static_cast<const char*>(data->Lock());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy, 5000), text);
    data->Unlock(const_cast<char*>(copy));  // frees the copy
    data->Release(kMemFile);
}

TEST(SingleBlockMemoryFileData, BorrowedMemoryIsNeverGrown)
{
    char borrowed[100];
    memset(borrowed, 'b', sizeof borrowed);
    // The last argument says whether the data takes over the memory. With false the array stays
    // the caller's and must outlive its use by the data. The given 100 bytes count as contents at
    // once, so the size starts at 100.
    SingleBlockMemoryFileData* data = SingleBlockMemoryFileData::Create(kMemFile, borrowed, 100, false);
    EXPECT_FALSE(data->OwnsMemory());
    // From 80 only 20 of the 50 bytes fit into 100, and the returned count tells the caller about
    // the cut. A write that starts at the capacity stores nothing.
    EXPECT_EQ(data->Write(80, 50, std::string(50, 'w').data()), 20u);  // cut at the capacity
    EXPECT_EQ(data->Write(100, 5, "xxxxx"), 0u);
    EXPECT_EQ(data->GetSize(), 100u);
    EXPECT_EQ(borrowed[80], 'w');  // used in place
    EXPECT_EQ(data->Lock(), borrowed);
    data->Unlock(borrowed);

    // Growing the size moves the contents into a block of its own; the caller's memory is left alone.
    data->SetSize(150);
    EXPECT_TRUE(data->OwnsMemory());
    // Bytes 80 to 99 were set to w, so a read of ten from 95 gives the last five of them and then
    // five zeros from the newly added range.
    EXPECT_EQ(ReadData(*data, 95, 10), std::string("wwwww\0\0\0\0\0", 10));
    data->Release(kMemFile);
}

TEST(SingleBlockMemoryFileData, OwnedMemoryGrowsByDoubling)
{
    // Without memory the number is only a reserve: the capacity is 64 but the size is 0, unlike
    // the case with a given buffer, where both are 100.
    SingleBlockMemoryFileData* reserved = SingleBlockMemoryFileData::Create(kMemFile, nullptr, 64, false);
    EXPECT_EQ(reserved->GetSize(), 0u);
    EXPECT_EQ(reserved->GetCapacity(), 64u);
    // The write ends at 70, beyond the 64 reserved bytes. Memory the data allocated itself may
    // grow, so all ten bytes are taken instead of being cut.
    EXPECT_EQ(reserved->Write(60, 10, "0123456789"), 10u);
    EXPECT_EQ(reserved->GetCapacity(), 128u);  // max(2 x 64, 70)
    EXPECT_EQ(reserved->Write(0, 300, std::string(300, 'q').data()), 300u);
    EXPECT_EQ(reserved->GetCapacity(), 300u);  // max(2 x 128, 300)
    reserved->Release(kMemFile);

    // With no reserve there is no block at all, so Lock returns null until the first write makes
    // one.
    SingleBlockMemoryFileData* empty = SingleBlockMemoryFileData::Create(kMemFile, nullptr, 0, false);
    EXPECT_EQ(empty->Lock(), nullptr);
    empty->Unlock(nullptr);
    EXPECT_EQ(empty->Write(4, 2, "ab"), 2u);
    EXPECT_EQ(ReadData(*empty, 0, 6), std::string("\0\0\0\0ab", 6));  // the gap reads as zeros
    empty->Release(kMemFile);

    // Handed over: freed with the data (the leak checker of the sanitizer build watches this).
    void* handed = MallocWithLabel(32, 16, kMemFile);
    memcpy(handed, "handed over", 12);
    SingleBlockMemoryFileData* owned = SingleBlockMemoryFileData::Create(kMemFile, handed, 32, true);
    EXPECT_TRUE(owned->OwnsMemory());
    EXPECT_EQ(ReadData(*owned, 0, 11), "handed over");
    owned->Release(kMemFile);
}

TEST(MemoryFile, ModesSeekAndTruncate)
{
    // The data is shared by the readers and writers below and outlives each of them; the test's
    // own reference is dropped at the very end.
    MultiBlocksMemoryFileData* data = MultiBlocksMemoryFileData::Create(kMemFile);
    data->Write(0, 10, "0123456789");
    char buffer[16];
    uint64_t count = 0;
    {
        MemoryFile reader(data, kFileModeRead, kMemFile);
        // One reference belongs to the test and one to the file object.
        EXPECT_EQ(data->GetRefCount(), 2);
        // A file opened for reading refuses both ways of changing the data, so the ten digits are
        // intact for the seeks below.
        EXPECT_FALSE(reader.Write(1, "x", &count));
        EXPECT_FALSE(reader.Truncate(0));
        EXPECT_TRUE(reader.Read(4, buffer, &count));
        EXPECT_EQ(std::string(buffer, count), "0123");
        EXPECT_EQ(reader.Tell(), 4u);

        struct Case {
            int64_t offset;
            int32_t origin;
            bool ok;
            uint64_t position;
        };
        // The rows depend on their order, as each starts from the position the row before left.
        // Offsets from the end count backwards, so 3 gives 10 - 3 = 7 and -1 would be 11, past the
        // end. Position 10, just behind the last byte, is allowed; 11 and anything below 0 are
        // refused.
        const Case kCases[] = {
            {7, kFileSeekBegin, true, 7},       {2, kFileSeekCurrent, true, 9},
            {3, kFileSeekEnd, true, 7},         {10, kFileSeekBegin, true, 10},
            {11, kFileSeekBegin, false, 10},    {-1, kFileSeekEnd, false, 10},
            {-11, kFileSeekCurrent, false, 10}, {5, 0, true, 5},
            {-1, kFileSeekBegin, false, 5},
        };
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::to_string(c.offset) + " from " + std::to_string(c.origin));
            EXPECT_EQ(reader.Seek(c.offset, c.origin), c.ok);
            EXPECT_EQ(reader.Tell(), c.position);  // unchanged on failure
        }
        // Close gives the file's reference back at once, without waiting for the destructor, and
        // later reads fail.
        EXPECT_TRUE(reader.Close());
        EXPECT_FALSE(reader.IsValid());
        EXPECT_FALSE(reader.Read(1, buffer, &count));
        EXPECT_EQ(data->GetRefCount(), 1);
    }
    // Both modes only write. WriteAt leaves the position behind the written bytes, 10 + 2 = 12,
    // and Truncate(10) cuts them off again so that the second round starts with the same ten
    // digits.
    for (int32_t mode : {kFileModeWrite, kFileModeAppend}) {
        MemoryFile writer(data, mode, kMemFile);
        EXPECT_FALSE(writer.ReadAt(0, 1, buffer, &count));
        EXPECT_TRUE(writer.WriteAt(10, 2, "ab", &count));
        EXPECT_EQ(writer.Tell(), 12u);
        EXPECT_TRUE(writer.Truncate(10));
    }
    // A file without data can be built and asked, but it is invalid, has size 0 and cannot even
    // seek to its start.
    MemoryFile none(nullptr, kFileModeRead, kMemFile);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_FALSE(none.Seek(0, kFileSeekBegin));
    data->Release(kMemFile);
}

// ---- MemoryFileSystem ----

namespace {
class MemoryFileSystemTest : public FileSystemTest {
protected:
    // The base class sets up first, because the handler is mounted on the file system that
    // GetFileSystem returns. The fixture keeps a plain pointer and does not free it.
    void SetUp() override
    {
        FileSystemTest::SetUp();
        m_Memory = GetFileSystem()->MountMemoryFileSystem();
    }

    // Returns true only if opening, a complete write and closing all succeed, in that order, so a
    // refused open and a short write both read as false. The default mode replaces the old
    // contents.
    bool Write(const char* path, const std::string& contents, int32_t mode = kFileModeWrite)
    {
        FileAccessor file;
        uint64_t count = 0;
        return file.Open(path, mode) && file.Write(contents.size(), contents.data(), &count) &&
               count == contents.size() && file.Close();
    }

    // Returns a marker text when the open fails, which keeps a missing file apart from an empty
    // one. An empty file is returned without a read.
    std::string Read(const char* path)
    {
        FileAccessor file;
        if (!file.Open(path, kFileModeRead))
            return "<unopened>";
        std::string contents(size_t(file.Size()), '\0');
        uint64_t count = 0;
        if (!contents.empty())
            file.Read(contents.size(), &contents[0], &count);
        return contents;
    }

    // Collects the listed paths in a set with a slash added to directories, so comparisons cover
    // which entries are found and of what kind, but not their order.
    std::set<std::string> Listed(const char* path, bool recursive, int32_t flags = 0)
    {
        FileEntry entry(path);
        FileEntryInfoList list;
        EXPECT_TRUE(m_Memory->Enumerate(entry, list, recursive, nullptr, flags)) << path;
        std::set<std::string> names;
        for (const FileEntryInfo& info : list) {
            EXPECT_FALSE(info.isHidden);
            names.insert(std::string(info.path) + (info.isDirectory ? "/" : ""));
        }
        return names;
    }

    MemoryFileSystem* m_Memory = nullptr;
};
}  // namespace

TEST_F(MemoryFileSystemTest, KeysIgnoreCaseLeadingSlashesAndWhereThePrefixIs)
{
    // One node is written and then reached through other spellings: different case, more slashes,
    // and text in front of the prefix. All of them must lead to the same key.
    ASSERT_TRUE(Write("mem:/Data/A.bin", "same"));
    EXPECT_EQ(Read("mem:/data/a.bin"), "same");
    EXPECT_EQ(Read("mem:///DATA/a.BIN"), "same");
    EXPECT_EQ(Read("somewhere/mem:/data/a.bin"), "same");
    FileEntry withoutPrefix("data/a.bin");  // bound to the local handler by the registry ...
    FileEntry sameNode;
    sameNode.SetPath("data/a.bin");
    m_Memory->Attach(sameNode);  // ... but as a key of this handler it is the same node
    EXPECT_TRUE(m_Memory->Exists(sameNode));
    EXPECT_EQ(withoutPrefix.GetHandler(), GetFileSystem()->GetLocalFileSystem());
}

TEST_F(MemoryFileSystemTest, OpenModes)
{
    // Mode 4 is not accepted. Opening for reading does not create a missing file either, whereas
    // the default write mode does.
    EXPECT_FALSE(Write("mem:/x", "bad", 4));
    FileAccessor missing;
    EXPECT_FALSE(missing.Open("mem:/missing", kFileModeRead));

    ASSERT_TRUE(Write("mem:/f", "0123456789"));
    ASSERT_TRUE(Write("mem:/f", "+", kFileModeAppend));  // opens at the end
    EXPECT_EQ(Read("mem:/f"), "0123456789+");
    // Only the first two characters are overwritten: 0123456789+ becomes AB23456789+.
    ASSERT_TRUE(Write("mem:/f", "AB", kFileModeReadWrite));  // from the start, keeping the rest
    EXPECT_EQ(Read("mem:/f"), "AB23456789+");
    ASSERT_TRUE(Write("mem:/f", "new"));  // truncated first
    EXPECT_EQ(Read("mem:/f"), "new");

    // A directory opens for reading as an empty file, and never for writing.
    ASSERT_TRUE(FileEntry("mem:/dir").CreateDirectory());
    FileAccessor directory;
    EXPECT_TRUE(directory.Open("mem:/dir", kFileModeRead));
    EXPECT_EQ(directory.Size(), 0u);
    EXPECT_TRUE(directory.Close());
    EXPECT_FALSE(Write("mem:/dir", "x"));

    // Closing an accessor that holds nothing succeeds, while asking the file system to close an
    // entry with no open file reports failure.
    FileAccessor neverOpened;
    EXPECT_TRUE(neverOpened.Close());
    FileEntry closed("mem:/f");
    EXPECT_FALSE(m_Memory->Close(closed));  // nothing open on this entry
}

TEST_F(MemoryFileSystemTest, WritersExcludeReadersUntilClosed)
{
    ASSERT_TRUE(Write("mem:/f", "abc"));
    FileEntry entry("mem:/f");

    FileAccessor reader1;
    FileAccessor reader2;
    ASSERT_TRUE(reader1.Open("mem:/f", kFileModeRead));
    ASSERT_TRUE(reader2.Open("mem:/f", kFileModeRead));  // readers share
    // Locked means that a writer is present; readers alone do not count.
    EXPECT_FALSE(entry.IsLocked());

    FileAccessor writer;
    ASSERT_TRUE(writer.Open("mem:/f", kFileModeAppend));  // a writer may join readers
    EXPECT_TRUE(entry.IsLocked());
    FileAccessor secondWriter;
    // While the writer is open, both a second writer and a new reader are turned away. The refused
    // open for writing must not truncate: the file still has its 3 bytes at the end.
    EXPECT_FALSE(secondWriter.Open("mem:/f", kFileModeWrite));
    FileAccessor lateReader;
    EXPECT_FALSE(lateReader.Open("mem:/f", kFileModeRead));

    // The writer leaves first and the older readers after it, so the node has to keep track of the
    // readers it had before the writer joined.
    EXPECT_TRUE(writer.Close());
    EXPECT_TRUE(reader1.Close());
    EXPECT_TRUE(reader2.Close());  // the last one returns the node to closed
    EXPECT_FALSE(entry.IsLocked());
    EXPECT_TRUE(lateReader.Open("mem:/f", kFileModeRead));
    EXPECT_EQ(lateReader.Size(), 3u);
}

TEST_F(MemoryFileSystemTest, SizeExistsAndDirectories)
{
    ASSERT_TRUE(Write("mem:/f", "12345"));
    FileEntry file("mem:/f");
    FileEntry folder("mem:/a/b");
    FileEntry missing("mem:/missing");
    EXPECT_EQ(file.Size(), 5u);
    // Directories are nodes of their own, not derived from paths: making mem:/a/b does not make
    // mem:/a, which still does not exist two lines on.
    EXPECT_TRUE(folder.CreateDirectory());  // no parent needed
    EXPECT_FALSE(folder.CreateDirectory());
    EXPECT_TRUE(folder.IsExistingDirectory());
    EXPECT_FALSE(FileEntry("mem:/a").Exists());
    EXPECT_EQ(folder.Size(), 0u);
    EXPECT_EQ(missing.Size(), 0u);
    EXPECT_FALSE(missing.Exists());
    // The entry object was made before the node existed, and it reports the new file without being
    // rebuilt. Creating it twice fails.
    EXPECT_TRUE(m_Memory->CreateFile(missing));
    EXPECT_FALSE(m_Memory->CreateFile(missing));
    EXPECT_TRUE(missing.Exists());
    EXPECT_FALSE(missing.IsDirectory());
    EXPECT_TRUE(m_Memory->GetModificationTime(file).IsZero());

    std::string parent;
    // The parent mem:/a/b was created above, but nothing was ever made at mem:/x, so the second
    // request fails.
    EXPECT_TRUE(m_Memory->GetParentDirectory("mem:/a/b/c", parent));
    EXPECT_EQ(parent, "mem:/a/b");
    EXPECT_FALSE(m_Memory->GetParentDirectory("mem:/x/y", parent));

    // A prefix anywhere in the path is enough for this handler to claim it, but the path is
    // absolute only if it starts with the prefix.
    EXPECT_TRUE(m_Memory->Claims("a/mem:/b"));
    EXPECT_FALSE(m_Memory->IsAbsolutePath("a/mem:/b"));
    EXPECT_TRUE(m_Memory->IsAbsolutePath("mem:/b"));
    EXPECT_EQ(m_Memory->ToAbsolutePath("b"), "mem:/b");
    EXPECT_STREQ(m_Memory->GetName(), "Memory");
    EXPECT_FALSE(m_Memory->SetFileFlags(file, 1, 1));
    EXPECT_FALSE(m_Memory->IsSymlink(file));
    EXPECT_FALSE(m_Memory->DeleteToTrash(file));
    EXPECT_TRUE(file.Exists());
}

TEST_F(MemoryFileSystemTest, DeleteRemovesDescendantsOnlyWhenAsked)
{
    for (const char* directory : {"mem:/a", "mem:/a/sub"})
        ASSERT_TRUE(FileEntry(directory).CreateDirectory());
    ASSERT_TRUE(Write("mem:/a/sub/f", "f"));
    ASSERT_TRUE(Write("mem:/ab", "sibling"));  // shares the text, not the folder

    FileEntry folder("mem:/a");
    // A folder with contents is refused unless the recursive flag is set, and the refusal leaves
    // the contents in place. With the flag, everything below goes too, but mem:/ab stays, so a
    // match has to end at a slash.
    EXPECT_FALSE(m_Memory->Delete(folder, false));
    EXPECT_EQ(Read("mem:/a/sub/f"), "f");
    EXPECT_TRUE(m_Memory->Delete(folder, true));
    EXPECT_FALSE(FileEntry("mem:/a/sub/f").Exists());
    EXPECT_FALSE(folder.Exists());
    EXPECT_EQ(Read("mem:/ab"), "sibling");

    FileEntry root("mem:/");
    // The root cannot be deleted, even recursively.
    EXPECT_FALSE(m_Memory->Delete(root, true));
    FileEntry missing("mem:/missing");
    EXPECT_FALSE(m_Memory->Delete(missing, true));

    // A file open while deleted keeps its data until closed.
    FileAccessor open;
    ASSERT_TRUE(open.Open("mem:/ab", kFileModeRead));
    FileEntry sibling("mem:/ab");
    EXPECT_TRUE(m_Memory->Delete(sibling, false));
    char buffer[7];
    uint64_t count = 0;
    EXPECT_TRUE(open.Read(7, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "sibling");
    EXPECT_TRUE(open.Close());
    // The only node left was deleted while open, so nothing remains; the root does not count as
    // contents.
    EXPECT_TRUE(m_Memory->IsEmpty());
}

TEST_F(MemoryFileSystemTest, EnumerateWalksKeysInOrder)
{
    for (const char* directory : {"mem:/a", "mem:/a/d"})
        ASSERT_TRUE(FileEntry(directory).CreateDirectory());
    // The names are chosen for their byte order: the minus sign sorts before the slash, so a-b
    // falls between a and a/d. A walk over sorted keys therefore meets a sibling before the
    // folder's own children and must not stop there.
    for (const char* file : {"mem:/a/x", "mem:/a/d/y", "mem:/ab", "mem:/a-b", "mem:/.dot"})
        ASSERT_TRUE(Write(file, "1"));

    EXPECT_EQ(Listed("mem:/", false), (std::set<std::string>{"mem:/a/", "mem:/ab", "mem:/a-b", "mem:/.dot"}));
    EXPECT_EQ(Listed("mem:/a", false), (std::set<std::string>{"mem:/a/x", "mem:/a/d/"}));
    // A trailing slash on the request makes no difference, and the recursive walk adds the
    // grandchild y.
    EXPECT_EQ(Listed("mem:/a/", true), (std::set<std::string>{"mem:/a/x", "mem:/a/d/", "mem:/a/d/y"}));
    EXPECT_EQ(Listed("mem:/", false, kEnumerateSkipDotNames | kEnumerateSkipFiles), (std::set<std::string>{"mem:/a/"}));

    // A request without the prefix lists bare keys.
    FileEntry relative;
    relative.SetPath("a");
    m_Memory->Attach(relative);
    FileEntryInfoList list;
    ASSERT_TRUE(m_Memory->Enumerate(relative, list, false, nullptr, 0));
    std::set<std::string> keys;
    for (const FileEntryInfo& info : list)
        keys.insert(info.path);
    EXPECT_EQ(keys, (std::set<std::string>{"a/x", "a/d"}));

    FileEntry missing("mem:/missing");
    EXPECT_FALSE(m_Memory->Enumerate(missing, list, false, nullptr, 0));
}

TEST_F(MemoryFileSystemTest, SetFileDataHandsMemoryToANode)
{
    // The array is static because the node uses it without owning it, so it has to stay valid for
    // as long as the node may. The length 14 leaves out the terminator.
    static char borrowed[] = "borrowed bytes";
    EXPECT_TRUE(m_Memory->SetFileData("mem:/b", borrowed, 14, false));
    EXPECT_EQ(Read("mem:/b"), "borrowed bytes");

    void* handed = MallocWithLabel(5, 16, kMemFile);
    memcpy(handed, "owned", 5);
    EXPECT_TRUE(m_Memory->SetFileData("mem:/b", handed, 5, true));  // replaces the old data
    EXPECT_EQ(Read("mem:/b"), "owned");
    EXPECT_FALSE(m_Memory->SetFileData("mem:/", borrowed, 14, false));  // the root stays a folder
    // The name alone already has kFileEntryMaxPathLength characters, so the path is too long and
    // no node is made.
    EXPECT_FALSE(
        m_Memory->SetFileData(("mem:/" + std::string(kFileEntryMaxPathLength, 'x')).c_str(), borrowed, 14, false));
    EXPECT_FALSE(m_Memory->IsEmpty());
    EXPECT_TRUE(GetFileSystem()->Delete("mem:/b", false));
    EXPECT_TRUE(m_Memory->IsEmpty());
}

TEST_F(MemoryFileSystemTest, ManyThreadsWorkOnTheirOwnFiles)
{
    const int kThreads = 4;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string path = "mem:/t" + std::to_string(t);
            for (int i = 0; i < 200; ++i) {
                // Each round writes a longer text that starts with the round number, up to 3 + 199
                // x 37 = 7366 bytes, so leftovers of an earlier round cannot pass for the new
                // contents.
                const std::string text = std::to_string(i) + std::string(size_t(i * 37), 'x');
                FileAccessor writer;
                uint64_t count = 0;
                if (!writer.Open(path.c_str(), kFileModeWrite) || !writer.Write(text.size(), text.data(), &count) ||
                    !writer.Close())
                    failures.fetch_add(1);
                // The file is read back only after the writer has closed, since an open writer
                // would keep the reader out.
                FileAccessor reader;
                std::string back(text.size(), '\0');
                if (!reader.Open(path.c_str(), kFileModeRead) || !reader.Read(back.size(), &back[0], &count) ||
                    back != text)
                    failures.fetch_add(1);
                reader.Close();
                FileEntryInfoList list;
                // Lists the whole tree while other threads open and close their files. The result
                // varies with timing and is not checked; the call is there to run the walk against
                // concurrent changes.
                GetFileSystem()->Enumerate("mem:/", list, true, 0);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}
