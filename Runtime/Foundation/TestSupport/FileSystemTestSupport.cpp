/*
 * Gives each file system test its own folder and registry, plus helpers that reach the disk
 * through C and POSIX calls. The folder is a member of the fixture, so it outlives TearDown and is
 * deleted only when the fixture is destroyed.
 */
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"

#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

static int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

TemporaryFolder::TemporaryFolder()
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != 0 ? base : "/tmp") + "/vexil-files-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(&pattern[0]) == nullptr)
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
    m_Path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // FTW_DEPTH visits a folder's contents before the folder, since remove() fails on a non-empty
    // directory; FTW_PHYS reports links themselves.
    if (!m_Path.empty())
        nftw(m_Path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

void FileSystemTest::SetUp() { CreateFileSystemRegistry(); }

void FileSystemTest::TearDown()
{
    DestroyArchiveFileSystem();
    DestroyFileSystemRegistry();
    ResetCurrentDirectory();
}

void WriteTestFile(const std::string& path, const std::string& contents)
{
    FILE* file = fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this function only; the calling test runs on.
    ASSERT_NE(file, nullptr) << path;
    fwrite(contents.data(), 1, contents.size(), file);
    fclose(file);
}

std::string ReadTestFile(const std::string& path)
{
    std::string contents;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return contents;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, read);
    fclose(file);
    return contents;
}

void MakeTestDirectory(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

bool TestPathExists(const std::string& path)
{
    struct stat status;
    // lstat succeeds on a dangling link too, so such a link counts as existing.
    return lstat(path.c_str(), &status) == 0;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : m_Name(name)
{
    const char* previous = getenv(name);
    // Tells an unset variable from one set to the empty string, which m_Previous alone could not.
    m_HadValue = previous != nullptr;
    if (m_HadValue)
        m_Previous = previous;
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_HadValue)
        setenv(m_Name.c_str(), m_Previous.c_str(), 1);
    else
        unsetenv(m_Name.c_str());
}
