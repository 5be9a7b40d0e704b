#pragma once
// A single-producer, single-consumer queue of instance IDs in a chain of blocks: the loading thread pushes
// the IDs of objects it has read, the main thread pops them to integrate within its time budget. The producer
// publishes an item by the atomic add of its write position, so no lock is needed; a drained block is freed by
// the consumer only when another block follows it.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>

class InstanceIDQueue {
public:
    static constexpr UInt32 kFirstBlockSize = 4096;
    static constexpr UInt32 kNoSizeLimit = 0xFFFFFFFFu;

    explicit InstanceIDQueue(MemoryLabel label, UInt32 sizeLimit = kNoSizeLimit);
    ~InstanceIDQueue();
    InstanceIDQueue(const InstanceIDQueue&) = delete;
    InstanceIDQueue& operator=(const InstanceIDQueue&) = delete;

    // Producer. False when the size limit leaves no room (never without a limit).
    bool Push(SInt32 instanceID);
    // Consumer. False when nothing is published yet.
    bool Pop(SInt32& instanceID);
    // Bytes written and not yet read.
    UInt32 GetUsedBytes() const { return m_Used.load(std::memory_order_acquire); }
    UInt32 GetCapacity() const { return m_Capacity.load(std::memory_order_acquire); }
    size_t GetBlockCount() const;
    // Consumer, once the producer is done: frees every block; the queue is empty and unusable afterwards
    // until Reset.
    void FreeBlocks();

private:
    struct Block;
    Block* NewBlock(UInt32 size);
    void FreeBlock(Block* block);

    UInt32 m_SizeLimit;
    UInt32 m_FirstBlockSize;
    MemoryLabel m_Label;
    std::atomic<UInt32> m_Capacity;
    std::atomic<UInt32> m_Used;
    Block* m_ReadBlock;
    Block* m_WriteBlock;
};
