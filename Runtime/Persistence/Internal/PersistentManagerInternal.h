#pragma once
// The persistent manager's tables, shared by its two source files (files and references; loading).
#include "Runtime/Serialization/InstanceIDRemapper.h"
#include "Runtime/Persistence/Internal/PendingObjectTable.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialization/ResourceImage.h"

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A sorted array of int32 pairs searched by bisection: one file's global-to-local or local-to-global map.
class FileIDPairMap {
public:
    bool Find(SInt32 key, SInt32& value) const;
    void Set(SInt32 key, SInt32 value);  // an existing key's value is overwritten
    void Clear() { m_Pairs.clear(); }
    bool Empty() const { return m_Pairs.empty(); }

private:
    std::vector<std::pair<SInt32, SInt32>, LabelAllocator<std::pair<SInt32, SInt32>, kMemSerialization>> m_Pairs;
};

struct PersistentManager::Internal {
    // One of each per file index, grown together by AddStreamSlot. Entries stay where they are when paths are
    // registered (opening a file registers its externals), so an entry reference outlives registrations.
    std::deque<StreamEntry> streams;
    std::vector<FileIDPairMap> globalToLocal;
    std::vector<FileIDPairMap> localToGlobal;
    std::vector<ResourceImageGroup> images;  // lent to the open reader of the index
    // (registered path, path to open), sorted and unique under the case-insensitive comparison.
    std::vector<std::pair<std::string, std::string>> pathRemap;
    // Registered paths whose reader LoadExternalStream opened (exact comparison); external-set mutex.
    std::set<std::string> externalStreams;
    InstanceIDRemapper* remapper = nullptr;  // "Serialization"
    PendingObjectTable pending;              // integration mutex
    // Handed back for an index that names no file, so callers always get a closed entry.
    StreamEntry noEntry;
    bool reportedNoWritingFile = false;
};
