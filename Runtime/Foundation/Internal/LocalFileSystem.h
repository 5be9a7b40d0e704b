#pragma once
// The device's own file system: serves every path no mounted handler claims, through C stdio and POSIX.
#include "Runtime/Foundation/FileSystem.h"

// Path arithmetic shared by local file systems.
class LocalFileSystemHandler : public FileSystemHandler {
public:
    bool Claims(const char* path) const override;  // always
    std::string ToAbsolutePath(const char* path) const override;
    bool IsAbsolutePath(const char* path) const override;
    void Attach(FileEntry& entry) override;
    void Detach(FileEntry& entry) override;
    const char* GetName() const override;
    bool GetParentDirectory(const char* path, std::string& parent) const override;
    bool IsLocalFileSystem() const override;
    bool ExistsWithFlags(const FileEntry& entry, uint32_t flags) const override;
    bool DeleteToTrash(const FileEntry& entry) override;
};

// The POSIX calls. The open file stored in an entry is a stdio stream.
class LocalFileSystemPosix : public LocalFileSystemHandler {
public:
    bool Open(FileEntry& entry, int32_t mode, int32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* count) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* count) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t* count) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t* count) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t Tell(FileEntry& entry) override;
    bool Truncate(FileEntry& entry, uint64_t size) override;
    uint64_t Size(FileEntry& entry) override;

    bool IsDirectory(const FileEntry& entry) const override;
    bool IsSymlink(const FileEntry& entry) const override;
    DateTime GetModificationTime(const FileEntry& entry) const override;
    // Tries a non-blocking exclusive flock, which is per open file description: a holder in this
    // very process is seen too (fcntl locks would not see it).
    bool IsLocked(const FileEntry& entry) const override;
    bool SetFileFlags(const FileEntry& entry, uint32_t mask, uint32_t value) override;
    bool CreateFile(const FileEntry& entry) override;
    bool CreateDirectory(const FileEntry& entry) override;  // permissions 0755
    // A symbolic link is unlinked, never followed.
    bool Delete(const FileEntry& entry, bool recursive) override;
    bool ResolveSymlink(const FileEntry& entry, FileEntry& target) override;
    // A symbolic link to a directory is copied as a link (same target text).
    bool CopyFile(FileEntry& source, FileEntry& destination) override;
    bool MoveFile(FileEntry& source, FileEntry& destination) override;
    // Symbolic links to directories are listed but never descended.
    bool Enumerate(const FileEntry& entry, FileEntryInfoList& list, bool recursive, int32_t* context,
                   int32_t flags) override;
    bool Exists(const FileEntry& entry) const override;
};

// The application's platform folders on top of the POSIX calls.
class LocalFileSystemiPhone : public LocalFileSystemPosix {
public:
    virtual std::string GetApplicationPath() const;          // the bundle
    virtual std::string GetApplicationContentsPath() const;  // the bundle as well
    virtual std::string GetApplicationManagedPath() const;   // <data folder>/Managed
    virtual std::string GetApplicationDataPath() const;      // <bundle>/Data
    virtual std::string GetUserCachesPath() const;
    virtual std::string GetUserAppDataPath() const;  // the user configuration folder
    // $HOME/.config/vexil3d, created (mode 0700, last level only) when missing; empty without HOME.
    virtual std::string GetUserConfigPath() const;
    virtual std::string GetLastErrorText() const;  // always empty
    virtual int32_t GetPlatformErrorCode() const;  // always 0
};

// The local handler's current directory (empty at start): relative paths are made absolute against it.
std::string GetLocalCurrentDirectory();
// False, leaving the directory unchanged, for a path longer than kFileEntryMaxPathLength.
bool SetLocalCurrentDirectory(const char* path);
