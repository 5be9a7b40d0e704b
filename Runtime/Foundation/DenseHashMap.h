/*
 * Looks a key up by probing a flat bucket array until the key or an empty bucket turns up. Insert
 * first goes through Resize, which may replace the whole table; Erase only overwrites a bucket
 * with a marker and leaves any shrinking to the next Resize. Markers count as load until an
 * insertion reuses them or a rebuild copies the live entries into a fresh table and swaps it in.
 * Set the empty key first and the deleted key before the first Erase; neither may be stored as a
 * real key.
 */
#pragma once
// Open-addressing hash map with flat storage: one array of {key, value} buckets, triangular probing, two reserved
// keys (empty: a never-used bucket; deleted: an erased one), rebuilt at 50 % load. Keys and values must be
// default-constructible and copyable. The empty key must be set before the first insertion.
//
// A template because its key types really differ (int32 instance IDs, 64-bit cache keys, strings); the
// algorithm is small and every call site needs it inline.
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// A HashFunction object is built afresh for each hash, so it can carry no state from one call to
// the next.
template <class Key, class Value, class HashFunction, MemoryLabel Label = kMemSTL>
class DenseHashMap {
public:
    // The key is not const, so that a bucket can be assigned as a whole. Code holding an Entry
    // pointer must leave `first` alone: the bucket's place follows from its hash.
    typedef std::pair<Key, Value> Entry;

    static constexpr size_t kMinimumBuckets = 32;

    explicit DenseHashMap(size_t minimumBuckets = 0);
    ~DenseHashMap() { Destroy(); }
    DenseHashMap(const DenseHashMap&) = delete;
    DenseHashMap& operator=(const DenseHashMap&) = delete;

    // Drops whatever the map held, since the buckets are all made anew.
    void SetEmptyKey(const Key& key);  // allocates the table and fills every bucket with the key
    // Must differ from the empty key, or a marker would end probe sequences early and hide entries
    // behind it. Keep it unchanged while markers remain: old ones would otherwise pass for live
    // entries.
    void SetDeletedKey(const Key& key);

    // The pointer holds until the table is rebuilt or freed; an Insert or Resize may do that.
    Entry* Find(const Key& key);  // null when absent
    const Entry* Find(const Key& key) const { return const_cast<DenseHashMap*>(this)->Find(key); }
    // The existing entry (unchanged) and false, or the new one and true.
    std::pair<Entry*, bool> Insert(const Entry& entry);
    bool Erase(const Key& key);  // leaves a deleted marker; the next growth may shrink the table
    // Makes room for that many new keys at once. On an empty map of 32 buckets, Resize(100) goes
    // to 256, because 128 buckets hold at most 64.
    void Resize(size_t comingInsertions);
    void Swap(DenseHashMap& other);
    void Destroy();  // frees the table; set the empty key again to reuse the map

    size_t Size() const { return m_ElementCount - m_DeletedCount; }
    size_t BucketCount() const { return m_BucketCount; }

    // Live entries in bucket order.
    class Iterator {
    public:
        // Starting on an unused bucket moves on to the next live one, so an iterator rests on a
        // live entry or at the end.
        Iterator(const DenseHashMap* map, Entry* bucket) : m_Map(map), m_Bucket(bucket) { SkipUnused(); }
        Entry& operator*() const { return *m_Bucket; }
        Entry* operator->() const { return m_Bucket; }
        // Erasing the current entry does not disturb this step: Erase moves nothing, and the
        // iterator just leaves the marker behind. An Insert may rebuild the table and leave the
        // iterator pointing into freed memory.
        Iterator& operator++()
        {
            ++m_Bucket;
            SkipUnused();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_Bucket != other.m_Bucket; }
        bool operator==(const Iterator& other) const { return m_Bucket == other.m_Bucket; }

    private:
        void SkipUnused()
        {
            Entry* end = m_Map->m_Buckets + m_Map->m_BucketCount;
            while (m_Bucket != end && !m_Map->IsLive(*m_Bucket))
                ++m_Bucket;
        }
        const DenseHashMap* m_Map;
        Entry* m_Bucket;
    };
    Iterator begin() const { return Iterator(this, m_Buckets); }
    Iterator end() const { return Iterator(this, m_Buckets + (m_Buckets ? m_BucketCount : 0)); }

    // The building blocks of a rebuild: drop this map's table; start it over at 32 empty buckets.
    void FreeTable();
    void ResetTable();

private:
    static size_t MinimumBucketsFor(size_t entries, size_t wanted);
    // With no markers in the table the key comparison is skipped. This relies on m_DeletedCount
    // being exact: it must change together with the buckets.
    bool IsDeletedMarker(const Entry& entry) const
    {
        return m_UseDeleted && m_DeletedCount != 0 && entry.first == m_DeletedKey;
    }
    bool IsLive(const Entry& entry) const { return !(entry.first == m_EmptyKey) && !IsDeletedMarker(entry); }
    // (bucket holding the key or -1, bucket an insertion would take)
    std::pair<ptrdiff_t, size_t> FindPosition(const Key& key) const;
    void SetThresholds();
    void AllocateFilledTable(size_t buckets);
    void Rebuild(size_t wantedBuckets);
    void MaybeShrink();

    // Settings
    size_t m_EnlargeThreshold;
    size_t m_ShrinkThreshold;
    // Set by Erase and cleared once the size has been looked at, so runs of pure insertions skip
    // the shrink check.
    bool m_ConsiderShrink;
    bool m_UseEmpty;
    bool m_UseDeleted;
    Key m_DeletedKey;
    size_t m_DeletedCount;
    Key m_EmptyKey;
    Entry* m_Buckets;
    // The power of two lets a mask replace the modulo and lets triangular steps reach every
    // bucket.
    size_t m_BucketCount;   // a power of two, at least 32
    size_t m_ElementCount;  // live entries plus deleted markers
};

// Allocates nothing yet: the bucket count is only noted, rounded up (100 becomes 128), for
// SetEmptyKey to allocate, because buckets cannot be filled before the empty key is known.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
DenseHashMap<Key, Value, HashFunction, Label>::DenseHashMap(size_t minimumBuckets)
    : m_EnlargeThreshold(0),
      m_ShrinkThreshold(0),
      m_ConsiderShrink(false),
      m_UseEmpty(false),
      m_UseDeleted(false),
      m_DeletedKey(),
      m_DeletedCount(0),
      m_EmptyKey(),
      m_Buckets(nullptr),
      m_BucketCount(MinimumBucketsFor(0, minimumBuckets)),
      m_ElementCount(0)
{
    SetThresholds();
}

// Doubles from 32 until the table has at least `wanted` buckets and the entries stay strictly
// below half of it: 15 entries fit in 32 buckets, 16 already ask for 64.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
size_t DenseHashMap<Key, Value, HashFunction, Label>::MinimumBucketsFor(size_t entries, size_t wanted)
{
    size_t buckets = kMinimumBuckets;
    while (buckets < wanted || entries >= static_cast<size_t>(static_cast<float>(buckets) * 0.5f))
        buckets *= 2;
    return buckets;
}

// Both products are cut to whole numbers: 32 buckets give 16 and 6, 128 give 64 and 25. Needed
// after a change of m_BucketCount, as AllocateFilledTable leaves the thresholds alone.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::SetThresholds()
{
    m_EnlargeThreshold = static_cast<size_t>(static_cast<float>(m_BucketCount) * 0.5f);
    m_ShrinkThreshold = static_cast<size_t>(static_cast<float>(m_BucketCount) * 0.2f);
}

// Overwrites m_Buckets and m_BucketCount, so an old table must be freed beforehand. The memory
// arrives raw, hence the construction of each entry in place.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::AllocateFilledTable(size_t buckets)
{
    m_Buckets = static_cast<Entry*>(MallocWithLabel(buckets * sizeof(Entry), 16, Label, 0, __FILE__, __LINE__));
    const Entry empty(m_EmptyKey, Value());
    for (size_t i = 0; i < buckets; ++i)
        new (&m_Buckets[i]) Entry(empty);
    m_BucketCount = buckets;
}

// Needs m_BucketCount to still describe this table, to destroy each entry. The counters are left
// for the caller to reset.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::FreeTable()
{
    if (m_Buckets == nullptr)
        return;
    for (size_t i = 0; i < m_BucketCount; ++i)
        m_Buckets[i].~Entry();
    FreeWithLabel(m_Buckets, Label);
    m_Buckets = nullptr;
}

template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::ResetTable()
{
    FreeTable();
    AllocateFilledTable(kMinimumBuckets);
    m_EnlargeThreshold = kMinimumBuckets / 2;
    m_ShrinkThreshold = static_cast<size_t>(static_cast<float>(kMinimumBuckets) * 0.2f);
    m_ConsiderShrink = false;
    m_ElementCount = 0;
    m_DeletedCount = 0;
}

template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::SetEmptyKey(const Key& key)
{
    m_UseEmpty = true;
    m_EmptyKey = key;
    FreeTable();
    AllocateFilledTable(m_BucketCount);
    m_ElementCount = 0;
    m_DeletedCount = 0;
}

template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::SetDeletedKey(const Key& key)
{
    m_UseDeleted = true;
    m_DeletedKey = key;
}

// Needs an allocated table with at least one empty bucket, which ends the loop for an absent key.
// The limit of half load, markers included, provides it.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
std::pair<ptrdiff_t, size_t> DenseHashMap<Key, Value, HashFunction, Label>::FindPosition(const Key& key) const
{
    const size_t mask = m_BucketCount - 1;
    // Only the low bits of the hash choose the home bucket; keys that agree in them share one
    // probe sequence. With 32 buckets, home 30 leads to 31, 1, 4 and so on.
    size_t bucket = static_cast<size_t>(HashFunction()(key)) & mask;
    ptrdiff_t firstDeleted = -1;
    for (size_t step = 1; !(m_Buckets[bucket].first == m_EmptyKey); ++step) {
        // A marker does not end the search, as the key may have been placed further along before
        // the erasure. The first one is remembered so that an insertion can reuse it.
        if (IsDeletedMarker(m_Buckets[bucket])) {
            if (firstDeleted < 0)
                firstDeleted = static_cast<ptrdiff_t>(bucket);
        } else if (m_Buckets[bucket].first == key) {
            return {static_cast<ptrdiff_t>(bucket), 0};
        }
        bucket = (bucket + step) & mask;  // offsets 1, 3, 6, 10 ... from the home bucket
    }
    return {-1, firstDeleted >= 0 ? static_cast<size_t>(firstDeleted) : bucket};
}

template <class Key, class Value, class HashFunction, MemoryLabel Label>
typename DenseHashMap<Key, Value, HashFunction, Label>::Entry* DenseHashMap<Key, Value, HashFunction, Label>::Find(
    const Key& key)
{
    if (m_Buckets == nullptr || Size() == 0)
        return nullptr;
    std::pair<ptrdiff_t, size_t> position = FindPosition(key);
    return position.first < 0 ? nullptr : &m_Buckets[position.first];
}

// Makes room before searching, because a rebuild would invalidate the position found. That may
// rebuild the table even when the key turns out to be present.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
std::pair<typename DenseHashMap<Key, Value, HashFunction, Label>::Entry*, bool>
DenseHashMap<Key, Value, HashFunction, Label>::Insert(const Entry& entry)
{
    Resize(1);
    std::pair<ptrdiff_t, size_t> position = FindPosition(entry.first);
    if (position.first >= 0)
        return {&m_Buckets[position.first], false};
    Entry& bucket = m_Buckets[position.second];
    // Must be checked before the bucket is overwritten. A reused marker is already part of
    // m_ElementCount, so only the deleted count falls; a fresh bucket adds one element.
    if (IsDeletedMarker(bucket))
        --m_DeletedCount;
    else
        ++m_ElementCount;
    bucket = entry;
    return {&bucket, true};
}

template <class Key, class Value, class HashFunction, MemoryLabel Label>
bool DenseHashMap<Key, Value, HashFunction, Label>::Erase(const Key& key)
{
    if (m_Buckets == nullptr)
        return false;
    std::pair<ptrdiff_t, size_t> position = FindPosition(key);
    if (position.first < 0)
        return false;
    // The bucket cannot go back to empty: that would cut the probe sequences running through it.
    // Assigning a default value also lets go of what the old value held.
    m_Buckets[position.first] = Entry(m_DeletedKey, Value());
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    return true;
}

template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::Resize(size_t comingInsertions)
{
    // Shrinking comes first, so that the growth test below sees the new threshold and a count
    // without markers.
    if (m_ConsiderShrink)
        MaybeShrink();
    // Markers count here because they lengthen probes as live entries do. At 32 buckets the 16th
    // element still fits; the 17th leads to a rebuild, which stays at 32 if 5 of the 16 present
    // are markers (12 needed) and goes to 64 if none are.
    if (m_Buckets != nullptr && m_ElementCount + comingInsertions <= m_EnlargeThreshold)
        return;
    if (MinimumBucketsFor(m_ElementCount + comingInsertions, 0) <= m_BucketCount && m_Buckets != nullptr)
        return;
    // Sized by live entries only: a table full of deleted markers is rebuilt at the same or a smaller size.
    Rebuild(MinimumBucketsFor(m_ElementCount + comingInsertions - m_DeletedCount, 0));
}

template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::MaybeShrink()
{
    const size_t live = Size();
    // With 128 buckets and 10 live entries, 10 is below 25, so 64 is tried; 10 is also below 12,
    // so it ends at 32.
    if (live < m_ShrinkThreshold && m_BucketCount > kMinimumBuckets) {
        size_t buckets = m_BucketCount / 2;
        while (buckets > kMinimumBuckets && live < static_cast<size_t>(static_cast<float>(buckets) * 0.2f))
            buckets /= 2;
        Rebuild(buckets);
    }
    m_ConsiderShrink = false;
}

// Builds the new table in a temporary map and then trades places with it. Pointers and iterators
// into the old table become invalid.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::Rebuild(size_t wantedBuckets)
{
    DenseHashMap rebuilt(0);
    rebuilt.m_UseEmpty = m_UseEmpty;
    rebuilt.m_EmptyKey = m_EmptyKey;
    rebuilt.m_UseDeleted = m_UseDeleted;
    rebuilt.m_DeletedKey = m_DeletedKey;
    // The keys must be copied before this, since the new buckets are filled with the empty key.
    rebuilt.ResetTable();
    // The wanted size is only a lower bound; the live entries can raise it.
    const size_t buckets = MinimumBucketsFor(Size(), wantedBuckets);
    if (buckets > kMinimumBuckets) {
        rebuilt.FreeTable();
        rebuilt.AllocateFilledTable(buckets);
        rebuilt.SetThresholds();
    }
    // The new table has no deleted markers: each live entry takes the first empty bucket on its probe sequence.
    const size_t mask = rebuilt.m_BucketCount - 1;
    if (m_Buckets != nullptr) {
        for (size_t i = 0; i < m_BucketCount; ++i) {
            if (!IsLive(m_Buckets[i]))
                continue;
            size_t bucket = static_cast<size_t>(HashFunction()(m_Buckets[i].first)) & mask;
            // Keys need no comparison here, because the old table holds each live key once.
            for (size_t step = 1; !(rebuilt.m_Buckets[bucket].first == m_EmptyKey); ++step)
                bucket = (bucket + step) & mask;
            rebuilt.m_Buckets[bucket] = m_Buckets[i];
            ++rebuilt.m_ElementCount;
        }
    }
    Swap(rebuilt);  // the old table goes with `rebuilt`
}

// Exchanges the table pointers, not the entries, so the cost does not depend on size. Entry
// pointers stay good but now belong to the other map; iterators do not follow, as they keep the
// address of their map.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::Swap(DenseHashMap& other)
{
    std::swap(m_EnlargeThreshold, other.m_EnlargeThreshold);
    std::swap(m_ShrinkThreshold, other.m_ShrinkThreshold);
    std::swap(m_ConsiderShrink, other.m_ConsiderShrink);
    std::swap(m_UseEmpty, other.m_UseEmpty);
    std::swap(m_UseDeleted, other.m_UseDeleted);
    std::swap(m_DeletedKey, other.m_DeletedKey);
    std::swap(m_DeletedCount, other.m_DeletedCount);
    std::swap(m_EmptyKey, other.m_EmptyKey);
    std::swap(m_Buckets, other.m_Buckets);
    std::swap(m_BucketCount, other.m_BucketCount);
    std::swap(m_ElementCount, other.m_ElementCount);
}

// Keeps the bucket count and both reserved keys, so a later SetEmptyKey allocates a table of the
// same size.
template <class Key, class Value, class HashFunction, MemoryLabel Label>
void DenseHashMap<Key, Value, HashFunction, Label>::Destroy()
{
    FreeTable();
    m_ElementCount = 0;
    m_DeletedCount = 0;
}
