#pragma once
// The allocators every runtime record and constant blob comes from. Create operations take one last and
// return the new record; nothing inside a blob is freed on its own.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace kinetra {
namespace memory {

class Allocator {
public:
    virtual ~Allocator() = default;
    // Null when the request cannot be served. alignment is a power of two.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

    // A default-constructed T at its alignment; null when the allocator is out of room.
    template <class T>
    T* Construct()
    {
        void* block = Allocate(sizeof(T), alignof(T));
        return block != nullptr ? new (block) T() : nullptr;
    }
    // count default-constructed Ts as one block; null for 0 or when out of room.
    template <class T>
    T* ConstructArray(size_t count)
    {
        if (count == 0 || count > SIZE_MAX / sizeof(T))
            return nullptr;
        void* block = Allocate(count * sizeof(T), alignof(T));
        if (block == nullptr)
            return nullptr;
        T* items = static_cast<T*>(block);
        for (size_t i = 0; i < count; ++i)
            new (items + i) T();
        return items;
    }
};

// Labelled engine memory; out of memory is the engine's fatal report, so it never returns null for a size.
class KinetraAllocator : public Allocator {
public:
    explicit KinetraAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};

// Carves blocks out of a caller's buffer; fails (null, nothing moved) when the buffer is too small.
class InPlaceAllocator : public Allocator {
public:
    InPlaceAllocator(void* buffer, size_t capacity)
        : m_Cursor(static_cast<UInt8*>(buffer)), m_Start(static_cast<UInt8*>(buffer)), m_Capacity(capacity)
    {
    }
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    const void* GetCursor() const { return m_Cursor; }

private:
    UInt8* m_Cursor;
    UInt8* m_Start;
    size_t m_Capacity;
};

// Blocks from a chain of chunks (label "Animation") released all at once; Deallocate does nothing.
class ChainedAllocator : public Allocator {
public:
    explicit ChainedAllocator(size_t chunkSize) : m_ChunkSize(chunkSize) {}
    ~ChainedAllocator() override { Release(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    // Frees every chunk; the chain is empty afterwards.
    void Release();
    // The next allocations come from one fresh chunk of at least byteCount bytes (exactly that many when the
    // chain is empty); 0 does nothing.
    void Reserve(size_t byteCount);
    // Reserve for a size a file records (a hint that may be damaged): at most kRecordedReserveLimit bytes are set
    // aside ahead; a larger blob chains further chunks as it is read.
    static constexpr size_t kRecordedReserveLimit = 256 * 1024;
    void ReserveRecorded(size_t recordedBytes)
    {
        Reserve(recordedBytes < kRecordedReserveLimit ? recordedBytes : kRecordedReserveLimit);
    }

    struct Chunk {
        Chunk* next;
        UInt8* start;
        size_t size;
    };
    const Chunk* GetFirstChunk() const { return m_First; }
    const Chunk* GetLastChunk() const { return m_Last; }
    const void* GetCursor() const { return m_Cursor; }
    size_t GetChunkSize() const { return m_ChunkSize; }

private:
    bool AppendChunk(size_t usableSize);

    Chunk* m_First = nullptr;
    Chunk* m_Last = nullptr;
    UInt8* m_Cursor = nullptr;
    size_t m_ChunkSize;
};

}  // namespace memory
}  // namespace kinetra
