#pragma once
// The two-way map between a stored object's (file index, path ID) and its instance ID. IDs handed out here
// are positive and even (run-time objects get negative ones), so the two never collide. No lock of its own:
// every caller holds the persistent manager's main mutex.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <map>
#include <utility>

struct FileObjectID {
    SInt32 fileIndex = -1;
    SInt64 pathID = 0;

    bool operator<(const FileObjectID& other) const
    {
        return fileIndex != other.fileIndex ? fileIndex < other.fileIndex : pathID < other.pathID;
    }
    bool operator==(const FileObjectID& other) const { return fileIndex == other.fileIndex && pathID == other.pathID; }
};

class InstanceIDRemapper {
public:
    InstanceIDRemapper();

    // 0 for file index -1 (a null reference); else the pair's ID, a new one when the pair is new.
    SInt32 IDForFileObject(SInt32 fileIndex, SInt64 pathID);
    // False, with (-1, 0), for an ID the remapper does not know.
    bool InstanceIDToFileObject(SInt32 instanceID, FileObjectID& result) const;
    // Forgets a mapped ID; its pair gets a new ID the next time it is resolved. Other IDs are left alone.
    void Remove(SInt32 instanceID);

    // A whole-file load with direct IDs: every object of the file gets base + 2 x path ID, with no map
    // entries, until CloseDirectMappedRange. False, and nothing changes, when a path ID is negative or the
    // range would pass the largest instance ID; the caller then maps the objects one by one.
    bool OpenDirectMappedRange(SInt32 fileIndex, const SInt64* pathIDs, size_t count, SInt32& base);
    void CloseDirectMappedRange();
    bool HasDirectMappedRange() const { return m_RangeFileIndex != -1; }

    // The highest ID handed out or reserved so far; it only grows.
    SInt32 GetCounter() const { return m_Counter; }
    // Start-up: the next ID handed out is above the floor.
    void RaiseCounterTo(SInt32 floor);

private:
    typedef std::pair<const FileObjectID, SInt32> ForwardEntry;
    typedef std::pair<const SInt32, FileObjectID> ReverseEntry;

    std::map<FileObjectID, SInt32, std::less<FileObjectID>, LabelAllocator<ForwardEntry, kMemSerialization>> m_Forward;
    std::map<SInt32, FileObjectID, std::less<SInt32>, LabelAllocator<ReverseEntry, kMemSerialization>> m_Reverse;
    SInt32 m_Counter;
    SInt32 m_RangeBase;
    SInt32 m_RangeEnd;
    SInt32 m_RangeFileIndex;  // -1: no range
};
