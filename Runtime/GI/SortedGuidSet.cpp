#include "Runtime/GI/SortedGuidSet.h"

#include "Runtime/Foundation/SpookyHash.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_SortedGuidSetWalks{0};

}  // namespace

SortedGuidKey HashSortedGuidKeys(const SortedGuidKey* keys, size_t count)
{
    SortedGuidKey hash = {0, 0};
    for (size_t i = 0; i < count; ++i) {
        uint8_t bytes[16];
        memcpy(bytes, &keys[i].first, 8);
        memcpy(bytes + 8, &keys[i].second, 8);
        SpookyHash128(bytes, sizeof(bytes), &hash.first, &hash.second);
    }
    return hash;
}

uint64_t GetSortedGuidSetWalkCount() { return g_SortedGuidSetWalks.load(std::memory_order_relaxed); }

void CountSortedGuidSetWalk() { g_SortedGuidSetWalks.fetch_add(1, std::memory_order_relaxed); }
