#pragma once
// The virtual file system: handlers bound to paths by prefix, the entries that name files, and the
// process-wide registry that picks the handler ("mem:" memory, "archive:/" redirector, else local).
#include "Runtime/Foundation/DateTime.h"
#include "Runtime/Foundation/DynamicArray.h"

#include <cstdint>
#include <string>
#include <vector>

class FileEntry;
class FileSystemHandler;
class LocalFileSystemiPhone;
class MemoryFileSystem;

enum : int32_t {
    kFileEntryPathBufferSize = 1040,  // a path of at most 1039 characters and its terminating zero
    kFileEntryMaxPathLength = kFileEntryPathBufferSize - 1,
};

// Open modes.
enum : int32_t {
    kFileModeRead = 0,
    kFileModeWrite = 1,  // created or emptied
    kFileModeReadWrite = 2,
    kFileModeAppend = 3,
};

// Open flags.
enum : int32_t {
    kFileOpenRetry = 2,  // File::Open tries 5 times, 0.2 s apart
};

// Seek origins.
enum : int32_t {
    kFileSeekBegin = 1,
    kFileSeekCurrent = 2,
    kFileSeekEnd = 3,
};

// Flags of FileSystemHandler::Enumerate: each drops a kind of record from the results.
enum : int32_t {
    kEnumerateSkipHiddenFiles = 2,
    kEnumerateSkipHiddenDirectories = 4,
    kEnumerateSkipFiles = 8,
    kEnumerateSkipDirectories = 16,
    kEnumerateSkipDotNames = 32,
};

// Masks and values of SetFileFlags: bit 0 or bit 3 is the exclusion from device backups.
enum : uint32_t {
    kFileFlagDontBackup = 1,
    kFileFlagDontBackupAlternative = 8,
};

// One result of an enumeration.
struct FileEntryInfo {
    char path[kFileEntryPathBufferSize];
    bool isDirectory;
    bool isHidden;
};
typedef dynamic_array<FileEntryInfo> FileEntryInfoList;

// Free and total bytes of a volume; no handler of this system knows them.
struct FileSpaceInfo {
    uint64_t freeBytes;
    uint64_t totalBytes;
};

// Operations on an open file. Positions and sizes are bytes; counts are stored through the out pointer.
class FileAccessorHandler {
public:
    FileAccessorHandler() = default;
    FileAccessorHandler(const FileAccessorHandler&) = delete;
    FileAccessorHandler& operator=(const FileAccessorHandler&) = delete;
    virtual ~FileAccessorHandler();

    virtual bool Open(FileEntry& entry, int32_t mode, int32_t flags) = 0;
    virtual bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* count) = 0;
    virtual bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* count) = 0;
    virtual bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t* count) = 0;
    virtual bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t* count) = 0;
    virtual bool Close(FileEntry& entry) = 0;  // true when nothing was open
    virtual bool Seek(FileEntry& entry, int64_t offset, int32_t origin) = 0;
    virtual uint64_t Tell(FileEntry& entry) = 0;
    virtual bool Truncate(FileEntry& entry, uint64_t size) = 0;
    virtual uint64_t Size(FileEntry& entry) = 0;  // 0 when it cannot be read
};

// A file system: the open-file operations plus the operations on paths. Failures are false, 0 or null.
class FileSystemHandler : public FileAccessorHandler {
public:
    ~FileSystemHandler() override;

    virtual bool Claims(const char* path) const = 0;
    virtual std::string ToAbsolutePath(const char* path) const = 0;
    virtual bool IsAbsolutePath(const char* path) const = 0;
    // Binds the entry: sets its handler and accessor handler (a redirector may rewrite the path and delegate).
    virtual void Attach(FileEntry& entry) = 0;
    virtual void Detach(FileEntry& entry) = 0;
    virtual const char* GetName() const = 0;
    virtual bool GetParentDirectory(const char* path, std::string& parent) const = 0;
    virtual const char* GetFileName(const char* path) const;  // points into path
    virtual bool IsDirectory(const FileEntry& entry) const = 0;
    virtual bool IsHidden(const FileEntry& entry) const;  // no caller; false
    virtual bool IsSymlink(const FileEntry& entry) const = 0;
    virtual DateTime GetModificationTime(const FileEntry& entry) const = 0;
    // True when the file, or any file under a directory, is held by a writer.
    virtual bool IsLocked(const FileEntry& entry) const = 0;
    virtual bool IsReadOnly(const FileEntry& entry) const;  // no caller; false
    virtual bool SetFileFlags(const FileEntry& entry, uint32_t mask, uint32_t value) = 0;
    virtual bool CreateFile(const FileEntry& entry) = 0;
    virtual bool CreateDirectory(const FileEntry& entry) = 0;  // one level
    virtual bool Delete(const FileEntry& entry, bool recursive) = 0;
    virtual bool DeleteToTrash(const FileEntry& entry);  // no caller
    virtual bool ResolveSymlink(const FileEntry& entry, FileEntry& target) = 0;
    virtual bool IsLocalFileSystem() const;  // no caller; false
    virtual bool CopyFile(FileEntry& source, FileEntry& destination) = 0;
    virtual bool MoveFile(FileEntry& source, FileEntry& destination) = 0;
    virtual FileSpaceInfo GetSpaceInfo(const FileEntry& entry) const;            // no caller; zeros
    virtual bool ExistsWithFlags(const FileEntry& entry, uint32_t flags) const;  // no caller; false
    // Appends one record per entry under the directory; true when the directory could be listed.
    virtual bool Enumerate(const FileEntry& entry, FileEntryInfoList& list, bool recursive, int32_t* context,
                           int32_t flags) = 0;
    virtual bool IsRemote(const FileEntry& entry) const;  // no caller; false
    virtual bool Exists(const FileEntry& entry) const = 0;
};

// A path bound to the handler that serves it. A path longer than kFileEntryMaxPathLength is refused:
// the entry stays unbound (no handler) and every operation on it fails, because a shortened path would
// name another file.
class FileEntry {
public:
    FileEntry();
    explicit FileEntry(const char* path);
    explicit FileEntry(const std::string& path);
    // Copies the path and handlers, not the open file or the error, and attaches the copy again.
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry();

    // Clears the entry, stores the path with '\' turned into '/', and binds it through the registry
    // (chosen from the path as given). False when the path is refused or nothing could bind it.
    bool Set(const char* path);
    const char* GetPath() const { return m_Path; }
    // Replaces the stored path without binding again (for redirecting handlers); false when too long.
    bool SetPath(const char* path);
    const char* GetFileName() const;

    FileSystemHandler* GetHandler() const { return m_Handler; }
    FileAccessorHandler* GetAccessorHandler() const { return m_AccessorHandler; }
    void SetHandlers(FileSystemHandler* handler, FileAccessorHandler* accessorHandler);
    void* GetOpenFile() const { return m_OpenFile; }
    void SetOpenFile(void* file) { m_OpenFile = file; }
    int32_t GetLastError() const { return m_LastError; }
    void SetLastError(int32_t error) { m_LastError = error; }

    bool Exists() const;
    bool IsDirectory() const;
    bool IsExistingDirectory() const;
    bool IsLocked() const;
    bool CreateDirectory() const;
    bool SetFileFlags(uint32_t mask, uint32_t value) const;
    uint64_t Size();

    // Replaces the destination by a copy of the source (a directory tree file by file); false on the
    // first failure.
    static bool Copy(FileEntry& source, FileEntry& destination);
    // A rename within one handler, else a copy followed by the recursive delete of the source.
    static bool Move(FileEntry& source, FileEntry& destination);

private:
    void Clear();

    char m_Path[kFileEntryPathBufferSize];
    FileSystemHandler* m_Handler;
    FileAccessorHandler* m_AccessorHandler;
    void* m_OpenFile;  // owned by the accessor handler
    int32_t m_LastError;
};

// The process-wide set of file systems. Mounting and binding may happen on different threads at once.
class FileSystemRegistry {
public:
    FileSystemRegistry();
    ~FileSystemRegistry();
    FileSystemRegistry(const FileSystemRegistry&) = delete;
    FileSystemRegistry& operator=(const FileSystemRegistry&) = delete;

    LocalFileSystemiPhone* GetLocalFileSystem() const { return m_Local; }
    MemoryFileSystem* GetMemoryFileSystem() const { return m_Memory; }

    // Appends the handler (null ignored; the same handler may be mounted twice). Mounted handlers are
    // owned elsewhere.
    void Mount(FileSystemHandler* handler);
    void Unmount(FileSystemHandler* handler);  // removes every occurrence
    MemoryFileSystem* MountMemoryFileSystem();
    // The newest mounted handler claiming the path, else the local handler.
    FileSystemHandler* FindHandler(const char* path) const;

    std::string ToAbsolutePath(const char* path) const;
    bool IsAbsolutePath(const char* path) const;
    bool Delete(const char* path, bool recursive);
    bool Enumerate(const char* path, FileEntryInfoList& list, bool recursive, int32_t flags);
    // Creates every missing level, ignoring failures; always true.
    bool CreateDirectoryRecursive(const char* path);

    std::string GetCurrentDirectory() const;
    // Returns the previous directory; a directory longer than kFileEntryMaxPathLength is refused and
    // leaves it unchanged.
    std::string SetCurrentDirectory(const char* path);

private:
    struct MountTable;

    LocalFileSystemiPhone* m_Local;
    MemoryFileSystem* m_Memory;
    MountTable* m_Mounts;
};

// Makes path a file of that memory file system, empty, with size bytes of room reserved for its writer; false
// when refused (no file system, a path too long).
bool CreateMemoryFileWithCapacity(MemoryFileSystem* fileSystem, const char* path, uint64_t size);

void CreateFileSystemRegistry();
void DestroyFileSystemRegistry();
// The registry; null before CreateFileSystemRegistry and after DestroyFileSystemRegistry.
FileSystemRegistry* GetFileSystem();
