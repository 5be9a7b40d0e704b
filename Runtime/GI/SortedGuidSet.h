#pragma once
// The ordered set the GI code compares what it has with what it wants by: records kept unsorted while they are
// added and sorted (one record per key) before any read, two sets compared by a 128-bit content hash before any
// element-wise walk. T is a trivially copyable record whose key is found by GetSortedGuidKey(const T&).
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// A record's key: two 64-bit words, ordered first word then second, unsigned.
struct SortedGuidKey {
    uint64_t first;
    uint64_t second;
};
inline bool operator<(const SortedGuidKey& a, const SortedGuidKey& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}
inline bool operator==(const SortedGuidKey& a, const SortedGuidKey& b)
{
    return a.first == b.first && a.second == b.second;
}

inline SortedGuidKey GetSortedGuidKey(const Hash128& hash)
{
    SortedGuidKey key;
    memcpy(&key.first, hash.bytes, 8);
    memcpy(&key.second, hash.bytes + 8, 8);
    return key;
}

// The content hash of keys in order: SpookyHash128 of each key's 16 bytes, the running pair as the seeds; an
// empty run hashes to (0, 0).
SortedGuidKey HashSortedGuidKeys(const SortedGuidKey* keys, size_t count);
// How many times sets were walked element by element (tests: equal content hashes are never walked).
uint64_t GetSortedGuidSetWalkCount();
void CountSortedGuidSetWalk();

template <typename T>
class sorted_guid_set {
public:
    sorted_guid_set() : m_Records(kMemGI) {}

    void push_back(const T& record)
    {
        m_Records.push_back(record);
        m_Unsorted = true;
        m_HashStale = true;
    }
    // Moves the last record into the erased one's place. False when the key is absent.
    bool erase(const SortedGuidKey& key)
    {
        const T* found = find(key);
        if (!found)
            return false;
        const size_t index = size_t(found - m_Records.data());
        m_Records[index] = m_Records.back();
        m_Records.pop_back();
        m_Unsorted = true;
        m_HashStale = true;
        return true;
    }
    void clear()
    {
        m_Records.clear();
        m_Unsorted = false;
        m_HashStale = true;
    }
    // Marks the set changed after its records were edited in place.
    void mark_changed()
    {
        m_Unsorted = true;
        m_HashStale = true;
    }

    size_t size() const
    {
        Normalise();
        return m_Records.size();
    }
    bool empty() const { return m_Records.size() == 0; }
    const T* begin() const
    {
        Normalise();
        return m_Records.data();
    }
    const T* end() const
    {
        Normalise();
        return m_Records.data() + m_Records.size();
    }
    const T* find(const SortedGuidKey& key) const
    {
        Normalise();
        const T* first = m_Records.data();
        const T* last = first + m_Records.size();
        const T* at = std::lower_bound(
            first, last, key, [](const T& record, const SortedGuidKey& k) { return GetSortedGuidKey(record) < k; });
        return at != last && GetSortedGuidKey(*at) == key ? at : nullptr;
    }
    bool contains(const SortedGuidKey& key) const { return find(key) != nullptr; }

    SortedGuidKey content_hash() const
    {
        Normalise();
        if (m_HashStale) {
            dynamic_array<SortedGuidKey> keys(kMemGI);
            keys.reserve(m_Records.size());
            for (const T& record : m_Records)
                keys.push_back(GetSortedGuidKey(record));
            m_Hash = HashSortedGuidKeys(keys.data(), keys.size());
            m_HashStale = false;
        }
        return m_Hash;
    }

    // Sorts by key and keeps one record per key (the first of equal keys after a stable sort).
    void Normalise() const
    {
        if (!m_Unsorted)
            return;
        T* first = m_Records.data();
        T* last = first + m_Records.size();
        std::stable_sort(first, last, [](const T& a, const T& b) { return GetSortedGuidKey(a) < GetSortedGuidKey(b); });
        T* kept =
            std::unique(first, last, [](const T& a, const T& b) { return GetSortedGuidKey(a) == GetSortedGuidKey(b); });
        while (m_Records.size() > size_t(kept - first))
            m_Records.pop_back();
        m_Unsorted = false;
    }

private:
    mutable dynamic_array<T> m_Records;
    mutable bool m_Unsorted = false;
    mutable SortedGuidKey m_Hash = {0, 0};
    mutable bool m_HashStale = false;
};

// Wanted records missing from the current set, and current records not wanted.
template <typename T>
struct SortedGuidSetChanges {
    dynamic_array<T> toAdd{kMemGI};
    dynamic_array<T> toRemove{kMemGI};
};

// The number of records in toAdd plus toRemove: 0 at once when the content hashes are equal, else both sets are
// walked together.
template <typename T>
size_t Difference(const sorted_guid_set<T>& current, const sorted_guid_set<T>& wanted, SortedGuidSetChanges<T>& changes)
{
    if (current.content_hash() == wanted.content_hash())
        return 0;
    CountSortedGuidSetWalk();
    const T* c = current.begin();
    const T* cEnd = current.end();
    const T* w = wanted.begin();
    const T* wEnd = wanted.end();
    size_t count = 0;
    while (c != cEnd || w != wEnd) {
        if (c == cEnd || (w != wEnd && GetSortedGuidKey(*w) < GetSortedGuidKey(*c))) {
            changes.toAdd.push_back(*w++);
            ++count;
        } else if (w == wEnd || GetSortedGuidKey(*c) < GetSortedGuidKey(*w)) {
            changes.toRemove.push_back(*c++);
            ++count;
        } else {
            ++c;
            ++w;
        }
    }
    return count;
}
