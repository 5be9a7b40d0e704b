#pragma once
// The stored form of an asset's name table (ID to text): a "map" of (ID, text) pairs in ascending ID order. A
// read clears the table and keeps the first text of a repeated ID; a checked read of data without the field
// leaves the table as it was.
#include "Runtime/Objects/StoredArrayTransfer.h"
#include "Runtime/Objects/TransferKinds.h"

#include <map>
#include <string>
#include <vector>

namespace animator_internal {

struct NameTableEntry {
    UInt32 first = 0;
    std::string second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

struct StoredNameTable {
    std::vector<NameTableEntry> entries;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStoredArray(transfer, entries, [](TransferFunction&, NameTableEntry&) {});
    }
};

template <class TransferFunction>
void TransferNameTable(TransferFunction& transfer, std::map<UInt32, std::string>& table, const char* name)
{
    StoredNameTable stored;
    for (const auto& entry : table)
        stored.entries.push_back({entry.first, entry.second});
    transfer.Transfer(stored, name);
    if constexpr (TransferFunction::kIsReading) {
        table.clear();
        for (const NameTableEntry& entry : stored.entries)
            table.emplace(entry.first, entry.second);  // a repeated ID keeps its first text
    }
}

}  // namespace animator_internal
