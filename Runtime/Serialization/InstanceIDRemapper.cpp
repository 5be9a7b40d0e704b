#include "Runtime/Serialization/InstanceIDRemapper.h"

#include <cstdint>

InstanceIDRemapper::InstanceIDRemapper() : m_Counter(0), m_RangeBase(0), m_RangeEnd(0), m_RangeFileIndex(-1) {}

SInt32 InstanceIDRemapper::IDForFileObject(SInt32 fileIndex, SInt64 pathID)
{
    if (fileIndex == -1)
        return 0;
    // Only path IDs inside the range map by arithmetic: one outside it (a reference to an object the file
    // does not list) would land on IDs the counter hands out later, or on IDs handed out before.
    if (m_RangeFileIndex != -1 && fileIndex == m_RangeFileIndex && pathID >= 0 &&
        pathID <= (SInt64(m_RangeEnd) - m_RangeBase) / 2)
        return SInt32(m_RangeBase + 2 * pathID);
    const FileObjectID key{fileIndex, pathID};
    auto found = m_Forward.find(key);
    if (found != m_Forward.end())
        return found->second;
    m_Counter += 2;
    m_Forward.emplace(key, m_Counter);
    m_Reverse.emplace(m_Counter, key);
    return m_Counter;
}

bool InstanceIDRemapper::InstanceIDToFileObject(SInt32 instanceID, FileObjectID& result) const
{
    if (m_RangeFileIndex != -1 && instanceID >= m_RangeBase && instanceID <= m_RangeEnd) {
        result.fileIndex = m_RangeFileIndex;
        result.pathID = (instanceID - m_RangeBase) / 2;
        return true;
    }
    auto found = m_Reverse.find(instanceID);
    if (found != m_Reverse.end()) {
        result = found->second;
        return true;
    }
    result = FileObjectID{-1, 0};
    return false;
}

void InstanceIDRemapper::Remove(SInt32 instanceID)
{
    auto found = m_Reverse.find(instanceID);
    if (found == m_Reverse.end())
        return;
    m_Forward.erase(found->second);
    m_Reverse.erase(found);
}

bool InstanceIDRemapper::OpenDirectMappedRange(SInt32 fileIndex, const SInt64* pathIDs, size_t count, SInt32& base)
{
    SInt64 highest = 0;
    for (size_t i = 0; i < count; ++i) {
        // Path IDs come from the file: a negative one would map below the range, onto IDs already given out.
        if (pathIDs[i] < 0)
            return false;
        if (pathIDs[i] > highest)
            highest = pathIDs[i];
    }
    // The counter must stay a valid positive int32: a huge path ID would wrap it onto run-time IDs.
    const SInt64 first = SInt64(m_Counter) + 2;
    if (highest > (SInt64(INT32_MAX) - first) / 2)
        return false;
    m_RangeBase = SInt32(first);
    m_Counter = SInt32(first + 2 * highest);
    m_RangeEnd = m_Counter;
    m_RangeFileIndex = fileIndex;
    base = m_RangeBase;
    return true;
}

void InstanceIDRemapper::CloseDirectMappedRange()
{
    m_RangeBase = 0;
    m_RangeEnd = 0;
    m_RangeFileIndex = -1;
}

void InstanceIDRemapper::RaiseCounterTo(SInt32 floor)
{
    if (m_Counter < floor)
        m_Counter = floor;
}
