/*
 * Serves aligned blocks from labelled engine memory, from a caller's fixed buffer or from a chain
 * of chunks. The last two only advance a cursor, so a single block is not given back. Chunks carry
 * their own header in front of the usable bytes and go together in Release.
 */
#include "Runtime/Kinetra/Allocator.h"

namespace kinetra {
namespace memory {

namespace {

// The subtraction wraps, so the mask yields the distance to the next multiple: 13 with alignment 8
// adds 3 and gives 16, while 16 stays 16.
uintptr_t KinetraAlignUp(uintptr_t address, size_t alignment) { return address + ((0 - address) & (alignment - 1)); }

// Rounded up to 16 so that the usable bytes after the header keep the block's 16-byte alignment.
constexpr size_t kChunkHeaderSpan = (sizeof(ChainedAllocator::Chunk) + 15) & ~size_t(15);

}  // namespace

void* KinetraAllocator::Allocate(size_t size, size_t alignment)
{
    return MallocWithLabel(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void KinetraAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        FreeWithLabel(pointer, m_Label);
}

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(m_Start);
    const uintptr_t block = KinetraAlignUp(reinterpret_cast<uintptr_t>(m_Cursor), alignment);
    const uintptr_t end = start + m_Capacity;
    // Comparing size with the room left avoids computing block + size, which could wrap for a huge
    // request.
    if (block > end || size > end - block)
        return nullptr;
    m_Cursor = reinterpret_cast<UInt8*>(block + size);
    return reinterpret_cast<void*>(block);
}

bool ChainedAllocator::AppendChunk(size_t usableSize)
{
    if (usableSize > SIZE_MAX - kChunkHeaderSpan)
        return false;
    void* block = MallocWithLabel(kChunkHeaderSpan + usableSize, 16, kMemAnimation,
                                  kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (block == nullptr)
        return false;
    Chunk* chunk = static_cast<Chunk*>(block);
    chunk->next = nullptr;
    chunk->start = static_cast<UInt8*>(block) + kChunkHeaderSpan;
    chunk->size = usableSize;
    if (m_Last != nullptr)
        m_Last->next = chunk;
    else
        m_First = chunk;
    m_Last = chunk;
    m_Cursor = chunk->start;
    return true;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (m_First == nullptr && !AppendChunk(m_ChunkSize))
        return nullptr;
    // Counts the worst-case padding: 20 bytes at alignment 8 ask for 27 free ones. A sum below
    // size has wrapped.
    const size_t padded = size + alignment - 1;
    if (padded < size)
        return nullptr;
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Last->start) + m_Last->size;
    const uintptr_t cursor = reinterpret_cast<uintptr_t>(m_Cursor);
    if (padded > end - cursor && !AppendChunk(padded > m_ChunkSize ? padded : m_ChunkSize))
        return nullptr;
    // Reads m_Cursor afresh, because AppendChunk may have moved it into a new chunk.
    const uintptr_t block = KinetraAlignUp(reinterpret_cast<uintptr_t>(m_Cursor), alignment);
    m_Cursor = reinterpret_cast<UInt8*>(block + size);
    return reinterpret_cast<void*>(block);
}

void ChainedAllocator::Release()
{
    Chunk* chunk = m_First;
    while (chunk != nullptr) {
        // The link lives inside the block about to be freed, so it is read first.
        Chunk* next = chunk->next;
        FreeWithLabel(chunk, kMemAnimation);
        chunk = next;
    }
    m_First = nullptr;
    m_Last = nullptr;
    m_Cursor = nullptr;
}

void ChainedAllocator::Reserve(size_t byteCount)
{
    if (byteCount == 0)
        return;
    AppendChunk(m_First == nullptr || byteCount > m_ChunkSize ? byteCount : m_ChunkSize);
}

}  // namespace memory
}  // namespace kinetra
