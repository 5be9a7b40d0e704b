/*
 * Checks that binding a FileEntry to an "archive:/" name rewrites its path to the registered
 * target and attaches it to the target's handler. The tests call AddRedirect on the shared
 * instance, then look at the path and handler of newly built entries or ask the registry who
 * handles a name. They also cover what happens when no redirect applies: unknown names, cycles and
 * targets that are too long. The last test binds entries on three threads while the main thread
 * keeps adding redirects.
 */
#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Internal/LocalFileSystem.h"
#include "Runtime/Foundation/Internal/MemoryFileSystem.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
class AssetBundleFileSystemTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // Targets in these tests are "mem:/" paths, so that handler has to be mounted for a
        // redirected entry to find it.
        GetFileSystem()->MountMemoryFileSystem();
        m_Archive = GetArchiveFileSystem();
    }

    AssetBundleFileSystem* m_Archive = nullptr;
};
}  // namespace

TEST_F(AssetBundleFileSystemTest, RegisteredNamesLeadToTheirTarget)
{
    ASSERT_TRUE(
        GetFileSystem()->GetMemoryFileSystem()->SetFileData("mem:/cab/abc", const_cast<char*>("bytes"), 5, false));
    m_Archive->AddRedirect("archive:/abc", "mem:/cab/abc");

    // Constructing the entry is enough to follow the redirect; nothing has been opened yet.
    FileEntry redirected("archive:/abc");
    EXPECT_STREQ(redirected.GetPath(), "mem:/cab/abc");
    EXPECT_EQ(redirected.GetHandler(), GetFileSystem()->GetMemoryFileSystem());
    FileAccessor file;
    ASSERT_TRUE(file.Open("archive:/abc", kFileModeRead));
    char buffer[5];
    uint64_t count = 0;
    EXPECT_TRUE(file.Read(5, buffer, &count));
    // Building the string from count makes a short read fail here as well as wrong bytes.
    EXPECT_EQ(std::string(buffer, count), "bytes");

    // Leading slashes do not matter; case does.
    FileEntry slashes("archive:///abc");
    EXPECT_STREQ(slashes.GetPath(), "mem:/cab/abc");
    FileEntry otherCase("archive:/ABC");
    EXPECT_STREQ(otherCase.GetPath(), "archive:/ABC");

    // An unknown name stays with the local handler, where it opens as a missing file would.
    FileEntry unknown("archive:/other");
    EXPECT_STREQ(unknown.GetPath(), "archive:/other");
    EXPECT_EQ(unknown.GetHandler(), GetFileSystem()->GetLocalFileSystem());
    FileAccessor missing;
    EXPECT_FALSE(missing.Open("archive:/other", kFileModeRead));

    // A second registration replaces the target.
    m_Archive->AddRedirect("abc", "mem:/cab/other");
    // The redirect was given as plain "abc", so this also shows that the prefix is optional when
    // registering. Nothing was stored at the new target: binding does not need the target to
    // exist.
    FileEntry replaced("archive:/abc");
    EXPECT_STREQ(replaced.GetPath(), "mem:/cab/other");
}

TEST_F(AssetBundleFileSystemTest, MountsItselfOnceAndUnmountsWhenDestroyed)
{
    FileSystemRegistry* registry = GetFileSystem();
    // Mounting waits for the first AddRedirect, so fetching the instance alone must leave the name
    // with the local handler.
    EXPECT_EQ(registry->FindHandler("archive:/a"), registry->GetLocalFileSystem());
    m_Archive->AddRedirect("archive:/a", "mem:/a");
    m_Archive->AddRedirect("archive:/b", "mem:/b");
    EXPECT_EQ(registry->FindHandler("archive:/a"), m_Archive);
    registry->Unmount(m_Archive);  // every occurrence: so it was mounted once
    EXPECT_EQ(registry->FindHandler("archive:/a"), registry->GetLocalFileSystem());

    {
        // A second instance with the same prefix, living only in this block. Its destructor has to
        // take it out of the registry, which would otherwise keep a pointer to a dead stack
        // object.
        AssetBundleFileSystem scoped("archive:/");
        scoped.AddRedirect("x", "mem:/x");
        EXPECT_EQ(registry->FindHandler("archive:/x"), &scoped);
    }
    EXPECT_EQ(registry->FindHandler("archive:/x"), registry->GetLocalFileSystem());
}

TEST_F(AssetBundleFileSystemTest, AnswersNothingItself)
{
    FileEntry entry;
    entry.SetPath("archive:/a");
    EXPECT_STREQ(m_Archive->GetName(), "ArchiveRedirect");
    EXPECT_TRUE(m_Archive->Claims("archive:/a"));
    EXPECT_FALSE(m_Archive->Claims("x/archive:/a"));
    // The prefix is added only when it is absent, so an absolute path comes back unchanged.
    EXPECT_EQ(m_Archive->ToAbsolutePath("a"), "archive:/a");
    EXPECT_EQ(m_Archive->ToAbsolutePath("archive:/a"), "archive:/a");
    EXPECT_FALSE(m_Archive->Open(entry, kFileModeRead, 0));
    EXPECT_FALSE(m_Archive->Exists(entry));
    EXPECT_FALSE(m_Archive->Delete(entry, true));
    EXPECT_TRUE(m_Archive->DeleteToTrash(entry));
    EXPECT_EQ(m_Archive->Size(entry), 0u);
    EXPECT_TRUE(m_Archive->GetModificationTime(entry).IsZero());
    FileEntryInfoList list;
    EXPECT_FALSE(m_Archive->Enumerate(entry, list, true, nullptr, 0));
}

TEST_F(AssetBundleFileSystemTest, RedirectCyclesEndAtTheLocalHandler)
{
    // a leads to b and b back to a, so following targets without a bound would never end. The c to
    // d to "mem:/d" chain guards the opposite error: stopping after one hop would leave c at
    // "archive:/d".
    m_Archive->AddRedirect("archive:/a", "archive:/b");
    m_Archive->AddRedirect("archive:/b", "archive:/a");
    m_Archive->AddRedirect("archive:/c", "archive:/d");
    m_Archive->AddRedirect("archive:/d", "mem:/d");
    FileEntry cycle("archive:/a");
    EXPECT_EQ(cycle.GetHandler(), GetFileSystem()->GetLocalFileSystem());
    FileEntry chain("archive:/c");
    EXPECT_STREQ(chain.GetPath(), "mem:/d");
    EXPECT_EQ(chain.GetHandler(), GetFileSystem()->GetMemoryFileSystem());
}

TEST_F(AssetBundleFileSystemTest, TargetsPastThePathLimitAreRefused)
{
    // The five characters of "mem:/" come on top of a full-length name, so the target is over the
    // limit whatever the constant's value.
    m_Archive->AddRedirect("archive:/long", ("mem:/" + std::string(kFileEntryMaxPathLength, 't')).c_str());
    FileEntry entry("archive:/long");
    // Here the entry ends with no handler at all, unlike an unknown name, and Exists must cope
    // with that.
    EXPECT_EQ(entry.GetHandler(), nullptr);
    EXPECT_FALSE(entry.Exists());
}

TEST_F(AssetBundleFileSystemTest, RedirectsAddedWhileOtherThreadsBind)
{
    // Registered before any thread starts, so each bind of it must succeed. The name n17 appears
    // during the run, so both its own path and its target are right answers, but nothing else is.
    m_Archive->AddRedirect("archive:/seed", "mem:/seed");
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> binders;
    for (int t = 0; t < 3; ++t) {
        binders.emplace_back([&] {
            while (!stop.load()) {
                FileEntry seed("archive:/seed");
                if (strcmp(seed.GetPath(), "mem:/seed") != 0)
                    wrong.fetch_add(1);
                FileEntry any("archive:/n17");
                if (strcmp(any.GetPath(), "mem:/n17") != 0 && strcmp(any.GetPath(), "archive:/n17") != 0)
                    wrong.fetch_add(1);
            }
        });
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "archive:/n" + std::to_string(i);
        m_Archive->AddRedirect(name.c_str(), ("mem:/n" + std::to_string(i)).c_str());
    }
    stop = true;
    // The threads use stop and wrong by reference, so they must end before those locals go away.
    for (std::thread& thread : binders)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    FileEntry last("archive:/n2999");
    EXPECT_STREQ(last.GetPath(), "mem:/n2999");
}
