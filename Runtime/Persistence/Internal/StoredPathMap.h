#pragma once
// The stored form of a container from paths to values ("map" of "pair" {"first" string, "second" value}), shared
// by the classes that keep one (the resource manager, asset bundles). Held as a vector while it is transferred:
// the array walks refuse a stored count the remaining bytes cannot hold before anything grows.
#include "Runtime/Objects/StoredArrayTransfer.h"
#include "Runtime/Serialization/CommonString.h"

#include <string>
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
