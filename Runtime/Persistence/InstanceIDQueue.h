#pragma once
// A single-producer, single-consumer queue of instance IDs in a chain of blocks: the loading thread pushes
// the IDs of objects it has read, the main thread pops them to integrate within its time budget. The producer
// publishes an item by the atomic add of its write position, so no lock is needed; a drained block is freed by
// the consumer only when another block follows it.
//
// Growth: a block that becomes full gets a successor as large as the whole chain so far (4096, 4096, 8192,
// 16384 ... bytes), so stored items never move; a block the consumer keeps up with is reused as a ring.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>
#include <cstddef>

class InstanceIDQueue {
public:
    static constexpr UInt32 kFirstBlockSize = 4096;
    static constexpr UInt32 kNoSizeLimit = 0xFFFFFFFFu;

    // The block buffers carry the label; sizeLimit caps the bytes held at once.
    explicit InstanceIDQueue(MemoryLabel label, UInt32 sizeLimit = kNoSizeLimit);
    ~InstanceIDQueue();
    InstanceIDQueue(const InstanceIDQueue&) = delete;
    InstanceIDQueue& operator=(const InstanceIDQueue&) = delete;

    // Producer. False when the size limit leaves no room, when a new block could not be had, or after
    // FreeBlocks; never otherwise.
    bool Push(SInt32 instanceID);
    // Consumer. False when nothing is published yet.
    bool Pop(SInt32& instanceID);
    // Bytes written and not yet read.
    UInt32 GetUsedBytes() const { return m_Used.load(std::memory_order_acquire); }
    // Bytes of all blocks in the chain.
    UInt32 GetCapacity() const { return m_Capacity.load(std::memory_order_acquire); }
    // Consumer side: the blocks from the read block on.
    size_t GetBlockCount() const;
    // Consumer, once the producer is done: frees every block. Push and Pop answer false afterwards.
    void FreeBlocks();

private:
    struct Block;
    Block* NewBlock(UInt32 size);
    void FreeBlock(Block* block);
    // Consumer: moves past a drained read block that has a successor, freeing it.
    bool AdvancePastDrainedBlock();

    UInt32 m_SizeLimit;
    UInt32 m_FirstBlockSize;
    MemoryLabel m_Label;
    std::atomic<UInt32> m_Capacity;
    std::atomic<UInt32> m_Used;
    Block* m_ReadBlock;   // consumer's
    Block* m_WriteBlock;  // producer's
};
