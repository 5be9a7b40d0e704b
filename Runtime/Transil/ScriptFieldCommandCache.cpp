// The per-class cache of command lists: built without a lock by the first thread that needs it, published
// with one compare-and-swap; the loser frees its copy and uses the winner's.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Transil/TransilScript.h"

#include <atomic>
#include <new>

namespace {

// Tables of the kinds that live elsewhere, by key byte. Registered at start-up, before any transfer.
std::atomic<const ScriptTransferKindTable*> g_RegisteredTables[8];

// The cached kinds in build order; the byte-swapped read is never cached.
const UInt8 kCachedKinds[] = {kScriptTransferBinaryRead, kScriptTransferBinaryWrite, kScriptTransferTypeTree,
                              kScriptTransferPPtrRemap, kScriptTransferCheckedRead};

ScriptCommandCache* NewCache()
{
    void* memory = MallocWithLabel(sizeof(ScriptCommandCache), 16, kMemTransil);
    return memory != nullptr ? new (memory) ScriptCommandCache() : nullptr;
}

// The script class record frees its command cache through this.
const bool g_DestructorSet = (SetScriptCommandCacheDestructor(&DestroyScriptCommandCache), true);

}  // namespace

void RegisterScriptTransferKindTable(const ScriptTransferKindTable& table)
{
    if (table.key.kind < 8)
        g_RegisteredTables[table.key.kind].store(&table, std::memory_order_release);
}

const ScriptTransferKindTable* FindScriptTransferKindTable(UInt8 kind)
{
    switch (kind) {
    case kScriptTransferBinaryRead:
        return &GetNativeReadCommandTable();
    case kScriptTransferBinaryWrite:
        return &GetWriteCommandTable();
    case kScriptTransferTypeTree:
        return &GetTypeTreeCommandTable();
    case kScriptTransferPPtrRemap:
        return &GetRemapCommandTable();
    default:
        return kind < 8 ? g_RegisteredTables[kind].load(std::memory_order_acquire) : nullptr;
    }
}

void DestroyScriptCommandCache(ScriptCommandCache* cache)
{
    if (cache == nullptr)
        return;
    cache->~ScriptCommandCache();
    FreeWithLabel(cache, kMemTransil);
}

const ScriptFieldCommandList* GetScriptCommandList(std::atomic<ScriptCommandCache*>* cacheSlot, ScriptingClassPtr klass,
                                                   const CommonScriptingClasses& common, ScriptTransferKey key,
                                                   bool& depthLimitReported, ScriptImageQuery isScriptImage)
{
    if (cacheSlot == nullptr)
        return nullptr;
    ScriptCommandCache* cache = cacheSlot->load(std::memory_order_acquire);
    while (cache == nullptr) {
        ScriptCommandCache* built = NewCache();
        if (built == nullptr)
            return nullptr;
        for (UInt8 kind : kCachedKinds) {
            const ScriptTransferKindTable* table = FindScriptTransferKindTable(kind);
            if (table == nullptr)
                continue;
            ScriptFieldCommandList list;
            list.depthLimitReported = depthLimitReported;
            const ScriptCommandBuildContext context{klass, &common, 0, table, isScriptImage};
            BuildScriptClassCommands(context, list, false);
            ScriptCommandCache::Slot& slot = built->slots[built->count++];
            slot.key = table->key;
            // The copy is sized to the list: cached lists never grow again.
            slot.list.commands = list.commands;
            slot.list.depthLimitReported = list.depthLimitReported;
            depthLimitReported = depthLimitReported || list.depthLimitReported;
        }
        ScriptCommandCache* expected = nullptr;
        if (cacheSlot->compare_exchange_strong(expected, built, std::memory_order_acq_rel)) {
            cache = built;
        } else {
            DestroyScriptCommandCache(built);
            cache = expected;
        }
    }
    for (SInt32 i = 0; i < cache->count; ++i) {
        if (cache->slots[i].key == key)
            return &cache->slots[i].list;
    }
    return nullptr;
}
