#pragma once
// Contents of in-memory files, shared by reference between the nodes of the memory file system and
// the files open on them.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/ThreadSharedObject.h"

#include <cstdint>

// The bytes of one memory file; every operation takes the data's own lock. Allocated with
// MallocWithLabel under its label and dropped with Release(GetLabel()).
class MemoryFileData : public ThreadSharedObject {
public:
    explicit MemoryFileData(MemoryLabel label) : m_Label(label) {}

    // Takes the lock and gives one contiguous pointer to the whole contents (null when empty); the
    // lock stays held until Unlock, which also frees a contiguous copy made for the call.
    virtual void* Lock() = 0;
    virtual void Unlock(void* contents) = 0;
    // Clamped to the size; 0 at or beyond the end.
    virtual uint64_t Read(uint64_t position, uint64_t size, void* destination) = 0;
    virtual uint64_t Write(uint64_t position, uint64_t size, const void* source) = 0;
    // Bytes between the old and a larger new size read as zeros.
    virtual void SetSize(uint64_t size) = 0;
    virtual uint64_t GetSize() = 0;

    MemoryLabel GetLabel() const { return m_Label; }

protected:
    ~MemoryFileData() override;

    MemoryLabel m_Label;
};

// Growable contents in blocks of 4096 bytes, allocated on first write; a block never written reads as zeros.
class MultiBlocksMemoryFileData : public MemoryFileData {
public:
    static MultiBlocksMemoryFileData* Create(MemoryLabel label);

    void* Lock() override;
    void Unlock(void* contents) override;
    uint64_t Read(uint64_t position, uint64_t size, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* source) override;
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;

    uint64_t GetBlockSize() const { return m_BlockSize; }
    // Whether the block holding byte index * block size has been allocated.
    bool HasBlock(uint64_t index);

protected:
    explicit MultiBlocksMemoryFileData(MemoryLabel label);
    ~MultiBlocksMemoryFileData() override;

private:
    bool GrowBlockTable(uint64_t count);

    uint64_t m_BlockSize;
    uint8_t** m_Blocks;  // null entries were never written
    uint64_t m_BlockCount;
    uint64_t m_BlockCapacity;
    uint64_t m_Size;
    void* m_LockedCopy;
    Mutex m_Mutex;
};

// One contiguous buffer: either the data's own (grown by doubling) or borrowed from the caller, which
// is never grown: writes are cut at its capacity.
class SingleBlockMemoryFileData : public MemoryFileData {
public:
    // Memory and size: used in place, borrowed, or owned (freed with the label) when takeOwnership.
    // Size without memory: that capacity reserved. Otherwise empty.
    static SingleBlockMemoryFileData* Create(MemoryLabel label, void* memory, uint64_t size, bool takeOwnership);

    void* Lock() override;
    void Unlock(void* contents) override;
    uint64_t Read(uint64_t position, uint64_t size, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* source) override;
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;

    uint64_t GetCapacity();
    bool OwnsMemory();

protected:
    SingleBlockMemoryFileData(MemoryLabel label, void* memory, uint64_t size, bool takeOwnership);
    ~SingleBlockMemoryFileData() override;

private:
    bool Reserve(uint64_t capacity);

    uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Capacity;
    bool m_Owned;
    Mutex m_Mutex;
};

// An open file with a position: the interface of files that are not stdio streams.
class IFile {
public:
    IFile() = default;
    IFile(const IFile&) = delete;
    IFile& operator=(const IFile&) = delete;
    virtual ~IFile();

    virtual bool IsValid() const = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* count) = 0;
    virtual bool Read(uint64_t size, void* buffer, uint64_t* count) = 0;
    virtual bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* count) = 0;
    virtual bool Write(uint64_t size, const void* data, uint64_t* count) = 0;
    virtual bool Seek(int64_t offset, int32_t origin) = 0;
    virtual uint64_t Tell() const = 0;
    virtual bool Truncate(uint64_t size) = 0;
    virtual uint64_t Size() = 0;
    virtual bool Flush() = 0;
};

// A file open on memory file data in one of the open modes; holds one reference to the data.
class MemoryFile : public IFile {
public:
    // Takes a reference of its own to data (which may be null: the file is then not valid).
    MemoryFile(MemoryFileData* data, int32_t mode, MemoryLabel label);
    ~MemoryFile() override;

    bool IsValid() const override;
    bool Close() override;                                                                  // drops the data reference
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* count) override;  // not in modes 1, 3
    bool Read(uint64_t size, void* buffer, uint64_t* count) override;
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* count) override;  // not in mode 0
    bool Write(uint64_t size, const void* data, uint64_t* count) override;
    // Origin 2: position + offset; origin 3: size - offset; otherwise offset. Fails, leaving the
    // position, for a target outside 0..size.
    bool Seek(int64_t offset, int32_t origin) override;
    uint64_t Tell() const override;
    bool Truncate(uint64_t size) override;  // not in mode 0
    uint64_t Size() override;
    bool Flush() override;

    MemoryLabel GetLabel() const { return m_Label; }  // the label the file itself was allocated with

private:
    MemoryFileData* m_Data;
    int32_t m_Mode;
    MemoryLabel m_Label;
    uint64_t m_Position;
};
