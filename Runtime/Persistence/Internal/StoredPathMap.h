#pragma once
// The stored form of a container from paths to values ("map" of "pair" {"first" string, "second" value}), shared
// by the classes that keep one (the resource manager, asset bundles). Held as a vector while it is transferred:
// the array walks refuse a stored count the remaining bytes cannot hold before anything grows.
#include "Runtime/Objects/StoredArrayTransfer.h"
#include "Runtime/Serialization/CommonString.h"

#include <string>
#include <utility>
#include <vector>

template <class Second>
struct StoredPathPair {
    std::string first;
    Second second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

template <class Second>
struct StoredPathMap {
    std::vector<StoredPathPair<Second>> entries;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Only the values can hold references.
        TransferStoredArray(transfer, entries, [](TransferFunction& remap, StoredPathPair<Second>& entry) {
            remap.Transfer(entry.second, CommonString(kCommonStringData));
        });
    }
};

// The walk of a sorted map from paths to values (a std::map or multimap) in its stored form: copied out when it
// is written, visited or kept (a checked read of data without the field), and rebuilt in stored order when it is
// read or remapped.
template <class TransferFunction, class Map>
void TransferPathMap(TransferFunction& transfer, Map& map, const char* name)
{
    StoredPathMap<typename Map::mapped_type> stored;
    if constexpr (!TransferFunction::kIsReading || kIsCheckedReadKind<TransferFunction>) {
        stored.entries.reserve(map.size());
        for (const auto& entry : map)
            stored.entries.push_back({entry.first, entry.second});
    }
    transfer.Transfer(stored, name);
    if constexpr (TransferFunction::kIsReading || kIsRemapKind<TransferFunction>) {
        map.clear();
        for (StoredPathPair<typename Map::mapped_type>& entry : stored.entries)
            map.emplace_hint(map.end(), std::move(entry.first), entry.second);
    }
}
