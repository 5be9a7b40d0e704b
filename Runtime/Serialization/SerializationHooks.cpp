#include "Runtime/Serialization/SerializationHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
SerializationHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SerializationHooks::NoFileAndPathID(SInt32, SInt32& fileID, SInt64& pathID)
{
    fileID = 0;
    pathID = 0;
}

bool SerializationHooks::CannotReadFile(const char*, MemoryLabel, void*& data, UInt64& size)
{
    data = nullptr;
    size = 0;
    return false;
}

const SerializationHooks& GetSerializationHooks() { return s_Hooks; }
void SetSerializationHooks(const SerializationHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
void ResetSerializationHooks() { s_Hooks = {}; }
