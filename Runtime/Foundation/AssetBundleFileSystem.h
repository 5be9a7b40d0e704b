#pragma once
// The "archive:/" redirector: each registered name inside a downloaded archive is bound to the path
// that really holds its bytes (usually a "mem:/" file). Entries never stay with this handler.
#include "Runtime/Foundation/FileSystem.h"

#include <string>

class AssetBundleFileSystem : public FileSystemHandler {
public:
    explicit AssetBundleFileSystem(const char* prefix);
    ~AssetBundleFileSystem() override;  // unmounts itself from the registry

    // Mounts this handler in the registry the first time; then path (prefix and leading '/' removed,
    // case kept) leads to target. A name already present gets the new target. May run while other
    // threads bind paths.
    void AddRedirect(const char* path, const char* target);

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

    bool Claims(const char* path) const override;  // the path starts with the prefix
    std::string ToAbsolutePath(const char* path) const override;
    bool IsAbsolutePath(const char* path) const override;
    // A registered name: the entry takes the target path and is attached by the target's handler.
    // Otherwise the local handler takes it unchanged, so that opening it fails as for a missing file.
    void Attach(FileEntry& entry) override;
    void Detach(FileEntry& entry) override;
    const char* GetName() const override;
    bool GetParentDirectory(const char* path, std::string& parent) const override;
    bool IsDirectory(const FileEntry& entry) const override;
    bool IsSymlink(const FileEntry& entry) const override;
    DateTime GetModificationTime(const FileEntry& entry) const override;
    bool IsLocked(const FileEntry& entry) const override;
    bool SetFileFlags(const FileEntry& entry, uint32_t mask, uint32_t value) override;
    bool CreateFile(const FileEntry& entry) override;
    bool CreateDirectory(const FileEntry& entry) override;
    bool Delete(const FileEntry& entry, bool recursive) override;
    bool DeleteToTrash(const FileEntry& entry) override;
    bool ResolveSymlink(const FileEntry& entry, FileEntry& target) override;
    bool CopyFile(FileEntry& source, FileEntry& destination) override;
    bool MoveFile(FileEntry& source, FileEntry& destination) override;
    bool Enumerate(const FileEntry& entry, FileEntryInfoList& list, bool recursive, int32_t* context,
                   int32_t flags) override;
    bool Exists(const FileEntry& entry) const override;

private:
    struct RedirectTable;

    std::string KeyOf(const char* path) const;

    std::string m_Prefix;
    RedirectTable* m_Table;
    FileSystemHandler* m_Fallback;  // none in this system: unknown names go to the local handler
    bool m_Mounted;                 // guarded by the table's lock
};

// The instance for "archive:/", made on first use.
AssetBundleFileSystem* GetArchiveFileSystem();
// Engine clean-up: destroys the instance (unmounting it).
void DestroyArchiveFileSystem();
