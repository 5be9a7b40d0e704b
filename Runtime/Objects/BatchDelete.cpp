/*
 * Splits deletion into a main-thread half done at commit and a background half done by a worker
 * thread. Begin reserves slots, the caller fills them, and Commit runs the first half and submits
 * the record through the command stream. When s_BatchDelete is null there is no worker, so the
 * slots come from the heap and Commit does both halves. Begin and its Commit must therefore see
 * the same state of that pointer.
 */
#include "Runtime/Objects/BatchDelete.h"

#include "Runtime/Foundation/CommandStreamBuffer.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"

#include <algorithm>

namespace {
constexpr uint32_t kStreamSize = 0x100000;  // 1 MiB
constexpr int kBatchDeleteThreadPriority = 1;

struct BatchDeleteThread {
    Thread thread;
    CommandStreamBuffer stream{CommandStreamMode::Threaded, kStreamSize};
};

BatchDeleteThread* s_BatchDelete = nullptr;

// Stream record: int32 slot count n, then n object pointers at the next multiple of 8; n = 0 ends the thread.
void* BatchDeleteThreadLoop(void*)
{
    CommandStreamBuffer& stream = s_BatchDelete->stream;
    for (;;) {
        const SInt32 count = stream.ReadValueType<SInt32>();
        if (count == 0) {
            stream.ReadRelease();
            return nullptr;
        }
        // The pointers are read in place, so the record is released only after the loop; the
        // writer may reuse its space from then on.
        Object* const* objects =
            static_cast<Object* const*>(stream.GetReadDataPointer(uint32_t(count) * sizeof(Object*), 8));
        for (SInt32 i = 0; i < count; ++i) {
            if (objects[i] != nullptr)
                DeleteObjectBackgroundPart(objects[i]);
        }
        stream.ReadRelease();
    }
}
}  // namespace

BatchDelete BatchDelete::Begin(int objectCount)
{
    BatchDelete batch;
    // A request for 0 gives 1 slot and 300 gives 256. The lower bound also keeps a batch from
    // being written as 0, the end mark.
    batch.capacity = std::clamp(objectCount, 1, kMaxBatchSize);
    const size_t bytes = size_t(batch.capacity) * sizeof(Object*);
    if (s_BatchDelete != nullptr) {
        CommandStreamBuffer& stream = s_BatchDelete->stream;
        // The capacity is written because the final count is not known yet; the reader will visit
        // that many slots.
        stream.WriteValueType<SInt32>(batch.capacity);
        batch.objects = static_cast<Object**>(stream.GetWriteDataPointer(uint32_t(bytes), 8));
    } else {
        batch.objects = static_cast<Object**>(MallocWithLabel(bytes, alignof(Object*), kMemGarbageCollector));
    }
    return batch;
}

void BatchDelete::Commit(BatchDelete& batch)
{
    if (batch.objects == nullptr)
        return;
    LockObjectMutex();
    for (int i = 0; i < batch.count; ++i) {
        if (batch.objects[i] != nullptr)
            DeleteObjectMainThreadPart(batch.objects[i]);
    }
    // With 3 of 256 slots filled, slots 3 to 255 are set to null here, since the thread reads all
    // 256 and skips only nulls.
    for (int i = batch.count; i < batch.capacity; ++i)
        batch.objects[i] = nullptr;
    UnlockObjectMutex();

    if (s_BatchDelete != nullptr) {
        s_BatchDelete->stream.WriteSubmit();
    } else {
        for (int i = 0; i < batch.count; ++i)
            DeleteObjectBackgroundPart(batch.objects[i]);
        FreeWithLabel(batch.objects, kMemGarbageCollector);
    }
    // The slots now belong to the reader or are freed. Clearing the handle makes a second Commit
    // return at once.
    batch.objects = nullptr;
    batch.count = 0;
    batch.capacity = 0;
}

void AddToDestroyBatch(BatchDelete& batch, Object* object)
{
    // Needs a batch from Begin with a free slot. A batch is still open on return, so the caller
    // must commit the last one.
    batch.objects[batch.count++] = object;
    if (batch.count == batch.capacity) {
        BatchDelete::Commit(batch);
        batch = BatchDelete::Begin(BatchDelete::kMaxBatchSize);
    }
}

void BatchDeleteObjects(const SInt32* instanceIDs, int count)
{
    int next = 0;
    while (next < count) {
        // 600 IDs go out as batches of 256, 256 and 88.
        BatchDelete batch = BatchDelete::Begin(count - next);
        LockObjectMutex();
        InstanceIDMap* map = GetInstanceIDMap();
        for (int i = 0; i < batch.capacity; ++i)
            batch.objects[i] = map != nullptr ? map->FindObject(instanceIDs[next + i]) : nullptr;
        // Released before Commit, which takes the mutex itself.
        UnlockObjectMutex();
        next += batch.capacity;
        batch.count = batch.capacity;
        BatchDelete::Commit(batch);
    }
}

void InitializeBatchDelete()
{
    if (s_BatchDelete != nullptr)
        return;
    // Set before Run, because the thread loop reads this pointer as soon as it starts.
    s_BatchDelete = VexilNew<BatchDeleteThread>(kMemGarbageCollector);
    s_BatchDelete->thread.SetName("BatchDeleteObjects");
    s_BatchDelete->thread.SetPriority(kBatchDeleteThreadPriority);
    if (!s_BatchDelete->thread.Run(&BatchDeleteThreadLoop, nullptr)) {
        // Logged by Run: deletion stays on the calling thread.
        VexilDelete(s_BatchDelete, kMemGarbageCollector);
        s_BatchDelete = nullptr;
    }
}

void CleanupBatchDelete()
{
    if (s_BatchDelete == nullptr)
        return;
    // The end mark queues behind earlier batches, so the thread finishes those first. The wait
    // must precede the delete, as the loop still uses the stream.
    s_BatchDelete->stream.WriteValueType<SInt32>(0);
    s_BatchDelete->stream.WriteSubmit();
    s_BatchDelete->thread.WaitForExit(1);
    VexilDelete(s_BatchDelete, kMemGarbageCollector);
    s_BatchDelete = nullptr;
}

bool IsBatchDeleteRunning() { return s_BatchDelete != nullptr; }
