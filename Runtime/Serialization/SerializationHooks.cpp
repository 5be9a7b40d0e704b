#include "Runtime/Serialization/SerializationHooks.h"

namespace {
SInt32 DefaultFileAndPathIDToInstanceID(SInt32, SInt64) { return 0; }

void DefaultInstanceIDToFileAndPathID(SInt32, SInt32& fileID, SInt64& pathID)
{
    fileID = 0;
    pathID = 0;
}

bool DefaultReadWholeFile(const char*, MemoryLabel, void*& data, UInt64& size)
{
    data = nullptr;
    size = 0;
    return false;
}

const SerializationHooks kDefaultHooks = {DefaultFileAndPathIDToInstanceID, DefaultInstanceIDToFileAndPathID,
                                          DefaultReadWholeFile};
SerializationHooks s_Hooks = kDefaultHooks;
}  // namespace

const SerializationHooks& GetSerializationHooks() { return s_Hooks; }

void SetSerializationHooks(const SerializationHooks& hooks)
{
    s_Hooks.fileAndPathIDToInstanceID =
        hooks.fileAndPathIDToInstanceID ? hooks.fileAndPathIDToInstanceID : kDefaultHooks.fileAndPathIDToInstanceID;
    s_Hooks.instanceIDToFileAndPathID =
        hooks.instanceIDToFileAndPathID ? hooks.instanceIDToFileAndPathID : kDefaultHooks.instanceIDToFileAndPathID;
    s_Hooks.readWholeFile = hooks.readWholeFile ? hooks.readWholeFile : kDefaultHooks.readWholeFile;
}

void ResetSerializationHooks() { s_Hooks = kDefaultHooks; }
