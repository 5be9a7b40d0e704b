/*
 * Holds the serialization hook table and the defaults that have output parameters. Both write zero
 * or null to their outputs, so a caller never reads uninitialised values.
 */
#include "Runtime/Serialization/SerializationHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(SerializationHooks)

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

void ResetSerializationHooks() { s_SerializationHooks = {}; }
