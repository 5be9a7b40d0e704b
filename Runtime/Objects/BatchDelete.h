#pragma once
// Deletion in batches: the main thread unregisters each object and runs its main-thread clean-up, and the
// "BatchDeleteObjects" thread runs the destructors and frees the memory. Batches of at most 256 objects
// travel through a command stream to that thread. Without the thread (before InitializeBatchDelete, in
// tools and tests) a committed batch is destroyed at once on the calling thread.
#include "Runtime/Serialization/SerializationTypes.h"

class Object;

// The writer's handle on one batch: the slots inside the stream record.
struct BatchDelete {
    static constexpr int kMaxBatchSize = 256;

    int capacity = 0;
    int count = 0;
    Object** objects = nullptr;

    // Reserves a record of min(objectCount, 256) slots (at least one); count 0.
    static BatchDelete Begin(int objectCount);
    // Under the object mutex, the main-thread half of deletion for the filled slots; the rest become empty.
    // Then the record is handed to the deletion thread.
    static void Commit(BatchDelete& batch);
};

// Stores the object in the next slot; a full batch is committed and a new one of 256 begun.
void AddToDestroyBatch(BatchDelete& batch, Object* object);
// Deletes the objects of those IDs in batches; IDs whose objects are gone leave empty slots.
void BatchDeleteObjects(const SInt32* instanceIDs, int count);

// Create and start, and stop and free, the deletion thread (engine initialisation and clean-up).
void InitializeBatchDelete();
void CleanupBatchDelete();
bool IsBatchDeleteRunning();
