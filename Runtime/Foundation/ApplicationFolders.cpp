#include "Runtime/Foundation/ApplicationFolders.h"

#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/PathUtilities.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/xattr.h>

namespace {
struct RootState {
    Mutex lock;
    bool known = false;
    std::string root;
    std::string bundle;  // empty: <root>/Vexil.app
};

RootState& Root()
{
    static RootState state;
    return state;
}

// Absolute against the process's working directory, without "." and ".." steps or a trailing slash.
std::string AbsoluteRoot(const std::string& root)
{
    if (root.empty())
        return root;
    std::string normal = std::filesystem::path(ToWorkingDirectoryPath(root)).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string FindRootInEnvironment()
{
    const char* root = getenv("VEXIL_ROOT");
    if (root != nullptr && root[0] != 0)
        return AbsoluteRoot(root);
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return JoinPath(dataHome, "vexil");
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != 0)
        return AbsoluteRoot(JoinPath(home, ".local/share/vexil"));
    return std::string();
}

std::string FolderUnderRoot(const char* relative)
{
    const std::string root = GetApplicationRootPath();
    return root.empty() ? root : JoinPath(root, relative);
}

const char kBackupAttribute[] = "user.com.apple.MobileBackup";
}  // namespace

std::string GetApplicationRootPath()
{
    RootState& state = Root();
    AutoLock lock(state.lock);
    if (!state.known) {
        state.root = FindRootInEnvironment();
        state.known = true;
    }
    return state.root;
}

void SetApplicationRootPath(const char* path)
{
    RootState& state = Root();
    AutoLock lock(state.lock);
    state.known = path != nullptr && path[0] != 0;
    state.root = state.known ? path : "";
}

std::string GetMainBundlePath()
{
    {
        RootState& state = Root();
        AutoLock lock(state.lock);
        if (!state.bundle.empty())
            return state.bundle;
    }
    return FolderUnderRoot("Vexil.app");
}

void SetMainBundlePath(const char* path)
{
    RootState& state = Root();
    AutoLock lock(state.lock);
    state.bundle = path != nullptr ? path : "";
}

std::string GetDocumentsDirectoryPath() { return FolderUnderRoot("Documents"); }
std::string GetLibraryPath() { return FolderUnderRoot("Library"); }
std::string GetCachesDirectoryPath() { return FolderUnderRoot("Library/Caches"); }

bool SetExcludedFromBackup(const char* path, bool excluded)
{
    if (excluded) {
        const char value = 1;
        if (setxattr(path, kBackupAttribute, &value, 1, 0) == 0)
            return true;
        // Nothing marks the file: the caller must not take it as kept out of backups. The web caches mark every
        // file they write, so the refusal is told once.
        if (errno == ENOTSUP) {
            static std::atomic<bool> told{false};
            if (!told.exchange(true))
                VEXIL_WARNING(FormatString("Can't exclude '%s' from backups: its file system keeps no extended "
                                           "attributes.",
                                           path)
                                  .c_str());
        }
        return false;
    }
    if (removexattr(path, kBackupAttribute) == 0)
        return true;
    // No mark to remove, or a file system that can hold none: the file is already in the state asked for.
    return errno == ENODATA || errno == ENOTSUP;
}

bool PlatformSetFileFlags(const char* path, uint32_t mask, uint32_t value)
{
    const uint32_t backupBits = kFileFlagDontBackup | kFileFlagDontBackupAlternative;
    if ((mask & backupBits) == 0)
        return true;
    return SetExcludedFromBackup(path, (value & backupBits) != 0);
}
