#include "Runtime/Persistence/InstanceIDQueue.h"

#include <cstring>

// Positions are byte counters that only grow (modulo 2^32); the offset in the buffer is the counter masked
// with size - 1. Each counter has one writer: the producer the write position, the consumer the read
// position. The successor link is written once by the producer, after its last access of the block.
struct InstanceIDQueue::Block {
    char* buffer;
    bool ownsBuffer;
    MemoryLabel bufferLabel;
    UInt32 size;  // a power of two
    std::atomic<UInt32> readPosition;
    std::atomic<UInt32> writePosition;
    std::atomic<Block*> next;
};

namespace {

constexpr size_t kItemSize = sizeof(SInt32);
constexpr UInt32 kLargestBlockSize = 0x80000000u;

UInt32 Smaller(UInt32 a, UInt32 b) { return a < b ? a : b; }

// The largest power of two not above 2 x capacity - 1: the new block is as large as the chain so far.
UInt32 GrowthBlockSize(UInt32 capacity)
{
    const UInt64 limit = UInt64(capacity) * 2 - 1;
    if (limit >= kLargestBlockSize)
        return kLargestBlockSize;
    UInt32 size = 1;
    while (UInt64(size) * 2 <= limit)
        size *= 2;
    return size < kItemSize ? UInt32(kItemSize) : size;
}

}  // namespace

InstanceIDQueue::InstanceIDQueue(MemoryLabel label, UInt32 sizeLimit)
    : m_SizeLimit(sizeLimit),
      m_FirstBlockSize(kFirstBlockSize),
      m_Label(label),
      m_Capacity(0),
      m_Used(0),
      m_ReadBlock(nullptr),
      m_WriteBlock(nullptr)
{
    Block* first = NewBlock(m_FirstBlockSize);
    m_ReadBlock = first;
    m_WriteBlock = first;
    if (first != nullptr)
        m_Capacity.store(first->size, std::memory_order_release);
}

InstanceIDQueue::~InstanceIDQueue() { FreeBlocks(); }

InstanceIDQueue::Block* InstanceIDQueue::NewBlock(UInt32 size)
{
    void* buffer = MallocWithLabel(size, 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (buffer == nullptr)
        return nullptr;
    Block* block = VexilNew<Block>(kMemNewDelete);
    if (block == nullptr) {
        FreeWithLabel(buffer, m_Label);
        return nullptr;
    }
    block->buffer = static_cast<char*>(buffer);
    block->ownsBuffer = true;
    block->bufferLabel = m_Label;
    block->size = size;
    block->readPosition.store(0, std::memory_order_relaxed);
    block->writePosition.store(0, std::memory_order_relaxed);
    block->next.store(nullptr, std::memory_order_relaxed);
    return block;
}

void InstanceIDQueue::FreeBlock(Block* block)
{
    if (block->ownsBuffer)
        FreeWithLabel(block->buffer, block->bufferLabel);
    VexilDelete(block, kMemNewDelete);
}

bool InstanceIDQueue::Push(SInt32 instanceID)
{
    Block* block = m_WriteBlock;
    if (block == nullptr)
        return false;
    const UInt32 size = block->size;
    const UInt32 write = block->writePosition.load(std::memory_order_relaxed);
    const UInt32 read = block->readPosition.load(std::memory_order_acquire);
    const UInt32 room = Smaller(size - (write & (size - 1)), size + read - write);
    const UInt32 allowance = Smaller(m_SizeLimit - m_Used.load(std::memory_order_acquire), UInt32(kItemSize));
    if (Smaller(room, allowance) != kItemSize)
        return false;

    memcpy(block->buffer + (write & (size - 1)), &instanceID, kItemSize);
    // Publishes the item: the consumer reads nothing beyond the write position it loads.
    block->writePosition.fetch_add(UInt32(kItemSize), std::memory_order_acq_rel);
    m_Used.fetch_add(UInt32(kItemSize), std::memory_order_acq_rel);

    const bool full = size + block->readPosition.load(std::memory_order_acquire) == write + UInt32(kItemSize);
    if (full && m_Used.load(std::memory_order_acquire) < m_SizeLimit) {
        Block* grown = NewBlock(GrowthBlockSize(m_Capacity.load(std::memory_order_acquire)));
        // Without memory the block stays full; the next push answers false rather than overwrite.
        if (grown != nullptr) {
            m_WriteBlock = grown;
            m_Capacity.fetch_add(grown->size, std::memory_order_acq_rel);
            // The last access of the old block by this side: from here on the consumer may free it.
            block->next.store(grown, std::memory_order_release);
        }
    }
    return true;
}

bool InstanceIDQueue::AdvancePastDrainedBlock()
{
    Block* block = m_ReadBlock;
    Block* next = block->next.load(std::memory_order_acquire);
    if (next == nullptr)
        return false;
    // With a successor linked the producer has left this block, so its write position is final.
    if (block->readPosition.load(std::memory_order_relaxed) != block->writePosition.load(std::memory_order_acquire))
        return false;
    m_Capacity.fetch_sub(block->size, std::memory_order_acq_rel);
    m_ReadBlock = next;
    FreeBlock(block);
    return true;
}

bool InstanceIDQueue::Pop(SInt32& instanceID)
{
    for (;;) {
        Block* block = m_ReadBlock;
        if (block == nullptr)
            return false;
        const UInt32 size = block->size;
        const UInt32 read = block->readPosition.load(std::memory_order_relaxed);
        const UInt32 write = block->writePosition.load(std::memory_order_acquire);
        const UInt32 available = Smaller(size - (read & (size - 1)), write - read);
        if (available < kItemSize) {
            // The consumer can drain a block just before the producer links its successor; moving on only
            // after a read would then strand every item of the successor.
            if (AdvancePastDrainedBlock())
                continue;
            return false;
        }
        memcpy(&instanceID, block->buffer + (read & (size - 1)), kItemSize);
        block->readPosition.fetch_add(UInt32(kItemSize), std::memory_order_acq_rel);
        m_Used.fetch_sub(UInt32(kItemSize), std::memory_order_acq_rel);
        AdvancePastDrainedBlock();
        return true;
    }
}

size_t InstanceIDQueue::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_ReadBlock; block != nullptr; block = block->next.load(std::memory_order_acquire))
        ++count;
    return count;
}

void InstanceIDQueue::FreeBlocks()
{
    Block* block = m_ReadBlock;
    while (block != nullptr) {
        Block* next = block->next.load(std::memory_order_acquire);
        FreeBlock(block);
        block = next;
    }
    m_ReadBlock = nullptr;
    m_WriteBlock = nullptr;
    m_Capacity.store(0, std::memory_order_release);
    m_Used.store(0, std::memory_order_release);
}
