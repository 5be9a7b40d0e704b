#include "Runtime/Persistence/Internal/PendingObjectTable.h"

#include "Runtime/Objects/InstanceIDMap.h"

namespace {
const PendingObject kEmptyBucket = {PendingObjectTable::kEmptyKey, nullptr, false, false};

bool IsLive(SInt32 key) { return key != PendingObjectTable::kEmptyKey && key != PendingObjectTable::kDeletedKey; }
}  // namespace

PendingObjectTable::PendingObjectTable() : m_Buckets(kMinimumBuckets, kEmptyBucket), m_LiveCount(0), m_DeletedCount(0)
{
}

size_t PendingObjectTable::BucketsFor(size_t liveCount)
{
    // The smallest power of two that keeps the entries under half.
    size_t buckets = kMinimumBuckets;
    while (liveCount * 2 >= buckets)
        buckets *= 2;
    return buckets;
}

size_t PendingObjectTable::Probe(SInt32 instanceID) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = InstanceIDMap::Hash(instanceID) & mask;
    // Triangular steps visit every bucket of a power-of-two table once.
    for (size_t step = 1; step <= m_Buckets.size(); ++step) {
        const SInt32 key = m_Buckets[bucket].instanceID;
        if (key == instanceID)
            return bucket;
        if (key == kEmptyKey)
            break;
        bucket = (bucket + step) & mask;
    }
    return m_Buckets.size();
}

PendingObject* PendingObjectTable::Find(SInt32 instanceID)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return nullptr;
    const size_t bucket = Probe(instanceID);
    return bucket < m_Buckets.size() ? &m_Buckets[bucket] : nullptr;
}

PendingObject* PendingObjectTable::Insert(const PendingObject& entry)
{
    if (!IsLive(entry.instanceID))
        return nullptr;
    if (PendingObject* existing = Find(entry.instanceID))
        return existing;
    if ((m_LiveCount + m_DeletedCount + 1) * 2 >= m_Buckets.size())
        Rebuild(BucketsFor(m_LiveCount + 1));
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = InstanceIDMap::Hash(entry.instanceID) & mask;
    for (size_t step = 1;; ++step) {
        const SInt32 key = m_Buckets[bucket].instanceID;
        if (key == kEmptyKey || key == kDeletedKey) {
            if (key == kDeletedKey)
                --m_DeletedCount;
            m_Buckets[bucket] = entry;
            ++m_LiveCount;
            return &m_Buckets[bucket];
        }
        bucket = (bucket + step) & mask;
    }
}

bool PendingObjectTable::Erase(SInt32 instanceID)
{
    PendingObject* entry = Find(instanceID);
    if (entry == nullptr)
        return false;
    *entry = kEmptyBucket;
    entry->instanceID = kDeletedKey;
    --m_LiveCount;
    ++m_DeletedCount;
    if (m_Buckets.size() > kMinimumBuckets && m_LiveCount * 5 < m_Buckets.size())
        Rebuild(BucketsFor(m_LiveCount));
    return true;
}

void PendingObjectTable::Clear()
{
    m_Buckets.assign(kMinimumBuckets, kEmptyBucket);
    m_Buckets.shrink_to_fit();
    m_LiveCount = 0;
    m_DeletedCount = 0;
}

PendingObject* PendingObjectTable::BucketAt(size_t bucket)
{
    if (bucket >= m_Buckets.size() || !IsLive(m_Buckets[bucket].instanceID))
        return nullptr;
    return &m_Buckets[bucket];
}

void PendingObjectTable::Rebuild(size_t bucketCount)
{
    std::vector<PendingObject, LabelAllocator<PendingObject, kMemSerialization>> old(bucketCount, kEmptyBucket);
    old.swap(m_Buckets);
    m_LiveCount = 0;
    m_DeletedCount = 0;
    for (const PendingObject& entry : old) {
        if (IsLive(entry.instanceID))
            Insert(entry);
    }
}
