#pragma once
// Block-cached byte sources that the stream reader of every read transfer draws from.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

class AsyncReadCommand;

// Abstract source: hands out fixed-size blocks by index, locked while in use, and copies ranges directly.
// Block k covers [k * BlockSize(), (k + 1) * BlockSize()); a block at or past the end is empty.
class CacheReaderBase {
public:
    virtual ~CacheReaderBase();
    // Copies [position, position + size) without the block protocol.
    virtual void CopyBytes(void* destination, SInt64 position, SInt64 size) = 0;
    virtual void AcquireBlock(SInt32 block, const UInt8*& begin, const UInt8*& end) = 0;
    virtual void ReleaseBlock(SInt32 block) = 0;
    virtual SInt32 BlockSize() const = 0;
    virtual std::string SourceName() const = 0;  // names the source in messages
    virtual SInt64 TotalLength() const = 0;
    virtual const UInt8* GetAddressOfMemory();  // logs and answers null unless the source is memory
};

// Copies [position, position + size) block by block through the source's block protocol.
void ReadThroughCache(CacheReaderBase& source, void* destination, SInt64 position, SInt64 size);

// A byte array in memory (not owned), in blocks of 256 bytes.
class MemoryCacheReader : public CacheReaderBase {
public:
    explicit MemoryCacheReader(const std::vector<UInt8>& data);
    ~MemoryCacheReader() override;
    void CopyBytes(void* destination, SInt64 position, SInt64 size) override;
    void AcquireBlock(SInt32 block, const UInt8*& begin, const UInt8*& end) override;
    void ReleaseBlock(SInt32 block) override;
    SInt32 BlockSize() const override { return kBlockSize; }
    std::string SourceName() const override { return "MemoryStream"; }
    SInt64 TotalLength() const override { return static_cast<SInt64>(m_Data.size()); }
    const UInt8* GetAddressOfMemory() override { return m_Data.data(); }
    SInt32 GetLockCount() const { return m_LockCount; }

    static constexpr SInt32 kBlockSize = 256;

private:
    const std::vector<UInt8>& m_Data;
    SInt32 m_LockCount;
};

// A list of equal-size memory blocks (not owned), such as the blocks a BlockMemoryCacheWriter filled.
class MemoryCacherReadBlocks : public CacheReaderBase {
public:
    MemoryCacherReadBlocks(UInt8* const* blocks, SInt32 totalLength, SInt32 blockSize);
    void CopyBytes(void* destination, SInt64 position, SInt64 size) override;
    void AcquireBlock(SInt32 block, const UInt8*& begin, const UInt8*& end) override;
    void ReleaseBlock(SInt32 block) override {}
    SInt32 BlockSize() const override { return m_BlockSize; }
    std::string SourceName() const override { return "none"; }
    SInt64 TotalLength() const override { return m_TotalLength; }
    const UInt8* GetAddressOfMemory() override;

private:
    UInt8* const* m_Blocks;
    SInt32 m_TotalLength;
    SInt32 m_BlockSize;
};

// A file read through the asynchronous read manager: two blocks cached, and while one is in use the next
// one is read ahead on the manager's thread. One thread uses a reader at a time.
class FileCacherRead : public CacheReaderBase {
public:
    // The path is made absolute; the file's length is taken once, here.
    FileCacherRead(const char* path, SInt32 blockSize);
    // Waits for the reads in flight and drops the manager's cached handle to the file.
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    // A synchronous read; bytes past the end of the file are logged and come back as zeros.
    void CopyBytes(void* destination, SInt64 position, SInt64 size) override;
    // A block that could not be read (logged by the manager) comes back as zeros; one past the end is empty.
    void AcquireBlock(SInt32 block, const UInt8*& begin, const UInt8*& end) override;
    void ReleaseBlock(SInt32 block) override;
    SInt32 BlockSize() const override { return m_BlockSize; }
    std::string SourceName() const override { return m_Path; }
    SInt64 TotalLength() const override { return m_FileSize; }

    // The block size the persistent manager opens its files with.
    static constexpr SInt32 kPersistentManagerBlockSize = 7168;

private:
    struct Slot {
        UInt8* buffer = nullptr;
        SInt32 block = -1;  // -1: holds nothing
        SInt64 size = 0;    // bytes requested
        SInt32 lockCount = 0;
        bool failed = false;  // could not be queued, or did not deliver every byte
        AsyncReadCommand* request = nullptr;
    };

    Slot* FindSlot(SInt32 block);
    Slot* TakeSlot();
    // False, the slot untouched, for a block with no bytes in the file.
    bool RequestBlock(SInt32 block, Slot& slot);
    void Wait(AsyncReadCommand& request);
    bool IsPending(const Slot& slot) const;

    SInt32 m_BlockSize;
    SInt64 m_FileSize;
    std::string m_Path;
    Slot m_Slots[2];
    AsyncReadCommand* m_DirectRequest;
};
