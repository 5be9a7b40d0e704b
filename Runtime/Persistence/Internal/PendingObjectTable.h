#pragma once
// The persistent manager's table of objects produced and not yet integrated, keyed by instance ID: open
// addressing with triangular probing over a power-of-two bucket count (at least 32), two reserved keys (-1
// empty, -2 deleted). It rebuilds before live entries and deleted markers reach half of the buckets and
// shrinks when the live entries fall under a fifth. Iteration is in bucket order. No lock of its own: the
// manager's integration mutex guards it.
//
// Entry pointers stay valid only until the next Insert or Erase (either may rebuild the buckets).
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <vector>

class PendingObjectTable {
public:
    static constexpr SInt32 kEmptyKey = -1;
    static constexpr SInt32 kDeletedKey = -2;
    static constexpr size_t kMinimumBuckets = 32;

    PendingObjectTable();

    PendingObject* Find(SInt32 instanceID);
    // The ID must not be present (nor a reserved key); answers the stored entry.
    PendingObject* Insert(const PendingObject& entry);
    bool Erase(SInt32 instanceID);
    // Back to the smallest table.
    void Clear();

    size_t Size() const { return m_LiveCount; }
    bool Empty() const { return m_LiveCount == 0; }
    size_t BucketCount() const { return m_Buckets.size(); }
    // Bucket-order walk: null for an empty or deleted bucket.
    PendingObject* BucketAt(size_t bucket);

private:
    size_t Probe(SInt32 instanceID) const;  // the bucket holding the key, or BucketCount()
    void Rebuild(size_t bucketCount);
    static size_t BucketsFor(size_t liveCount);

    std::vector<PendingObject, LabelAllocator<PendingObject, kMemSerialization>> m_Buckets;
    size_t m_LiveCount;
    size_t m_DeletedCount;
};
