#pragma once
// Files and directories kept in memory under a prefix ("mem:" for the registry's instance). Keys ignore
// the prefix's position, leading '/' and ASCII case: mem:/Data/A.bin and data/a.bin name one node.
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Mutex.h"

#include <string>

class MemoryFileData;

class MemoryFileSystem : public FileSystemHandler {
public:
    // One trailing '/' of the prefix is dropped.
    explicit MemoryFileSystem(const char* prefix);
    ~MemoryFileSystem() override;

    // Read (mode 0) is refused while a writer holds the file; one writer at a time, readers allowed.
    bool Open(FileEntry& entry, int32_t mode, int32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* count) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* count) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t* count) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t* count) override;
    bool Close(FileEntry& entry) override;  // false when nothing is open
    bool Seek(FileEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t Tell(FileEntry& entry) override;
    bool Truncate(FileEntry& entry, uint64_t size) override;
    uint64_t Size(FileEntry& entry) override;

    bool Claims(const char* path) const override;  // the prefix anywhere in the path
    std::string ToAbsolutePath(const char* path) const override;
    bool IsAbsolutePath(const char* path) const override;  // the path starts with the prefix
    void Attach(FileEntry& entry) override;
    void Detach(FileEntry& entry) override;
    const char* GetName() const override;
    bool GetParentDirectory(const char* path, std::string& parent) const override;
    bool IsDirectory(const FileEntry& entry) const override;
    bool IsSymlink(const FileEntry& entry) const override;
    DateTime GetModificationTime(const FileEntry& entry) const override;
    bool IsLocked(const FileEntry& entry) const override;
    bool SetFileFlags(const FileEntry& entry, uint32_t mask, uint32_t value) override;
    bool CreateFile(const FileEntry& entry) override;       // no parent needed
    bool CreateDirectory(const FileEntry& entry) override;  // no parent needed
    bool Delete(const FileEntry& entry, bool recursive) override;
    bool ResolveSymlink(const FileEntry& entry, FileEntry& target) override;
    bool CopyFile(FileEntry& source, FileEntry& destination) override;
    bool MoveFile(FileEntry& source, FileEntry& destination) override;
    bool Enumerate(const FileEntry& entry, FileEntryInfoList& list, bool recursive, int32_t* context,
                   int32_t flags) override;
    bool Exists(const FileEntry& entry) const override;

    // True when only the root is left.
    bool IsEmpty() const;
    // True when both paths name one node (keys ignore case).
    bool NameSameNode(const char* a, const char* b) const;
    // Makes the path a file whose contents are the caller's memory, used in place: borrowed, or freed
    // with the label File when takeOwnership. False for a path longer than kFileEntryMaxPathLength.
    bool SetFileData(const char* path, void* memory, uint64_t size, bool takeOwnership);

private:
    struct NodeMap;

    std::string m_Prefix;
    NodeMap* m_Nodes;
    mutable Mutex m_Mutex;  // guards the map and every node's state
};
