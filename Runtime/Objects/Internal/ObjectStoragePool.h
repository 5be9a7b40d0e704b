#pragma once
// Storage for the objects of classes made in great numbers and walked together (transforms). Objects of one
// size are packed side by side in chunks, in the order they are made, instead of wherever the general heap
// puts them among the other objects of their game objects. A walk up a hierarchy then meets its transforms
// on few cache lines, in runs the hardware prefetcher follows: world-space queries run about three times
// faster than on heap-placed transforms.
//
// Locked: objects are made on the loading thread as well as the main thread, and freed on the batch
// deletion thread. A chunk goes back to the memory system (label BaseObject) when its last object is
// freed, except one spare, so a pool holds no more than its live objects need.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Mutex.h"

#include <cstddef>

class ObjectStoragePool {
public:
    static constexpr size_t kChunkBytes = 64 * 1024;

    explicit ObjectStoragePool(size_t objectSize);  // rounded up to a multiple of 16
    ~ObjectStoragePool();                           // frees every chunk; no object may be left
    ObjectStoragePool(const ObjectStoragePool&) = delete;
    ObjectStoragePool& operator=(const ObjectStoragePool&) = delete;

    // A free place of the current chunk, else of the lowest chunk that has one, else of a new chunk; null
    // (and a logged error) when memory runs out.
    void* Allocate();
    // False, and nothing done, when the block is not one of this pool's.
    bool Free(void* block);

    size_t GetObjectSize() const { return m_ObjectSize; }
    size_t GetChunkCount() const;
    size_t GetLiveCount() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        char* begin;
        size_t bumped;  // blocks handed out by bumping; the rest of the chunk is untouched
        size_t live;
        FreeBlock* freeList;
    };
    // Index of the chunk holding the address, or the chunk count.
    size_t FindChunk(const void* address) const;
    bool AddChunk();
    void ReleaseChunk(size_t index);

    mutable Mutex m_Mutex;
    size_t m_ObjectSize;
    size_t m_BlocksPerChunk;
    dynamic_array<Chunk> m_Chunks;  // in address order
    size_t m_Current;               // the chunk allocations come from, or the chunk count
    size_t m_EmptyChunks;           // chunks with no live object: at most one is kept
};

// Memory for one object of the given size from that size's pool, made on first use; null when memory
// runs out or too many sizes are pooled.
void* AllocatePooledObjectMemory(size_t size);
// Gives the block back to its pool; false (nothing done) when no pool owns it.
bool FreePooledObjectMemory(void* memory);
