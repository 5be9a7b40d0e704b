/*
 * Puts persistent pointers and typeless blobs into m_Cache, the two parts of the write walk that
 * need no template.
 */
#include "Runtime/Serialization/BinaryWriteTransfer.h"

#include "Runtime/Serialization/SerializationHooks.h"

BinaryWriteTransfer::BinaryWriteTransfer(UInt32 flags, SInt64 targetPlatform)
    : m_Flags(flags), m_UserData(nullptr), m_PPtrToFile(nullptr), m_TargetPlatform(targetPlatform)
{
}

void BinaryWriteTransfer::VisitPPtr(SInt32& instanceID)
{
    // Without kReadWriteFromSerializedFile the raw instance ID goes out with path ID 0, so either
    // form takes 12 bytes.
    SInt32 fileID = instanceID;
    SInt64 pathID = 0;
    if (HasFlag(kReadWriteFromSerializedFile)) {
        if (m_PPtrToFile != nullptr)
            m_PPtrToFile(instanceID, fileID, pathID);
        else
            GetSerializationHooks().instanceIDToFileAndPathID(instanceID, fileID, pathID);
    }
    m_Cache.Write(fileID);
    m_Cache.Write(pathID);
}

void BinaryWriteTransfer::TransferBlobBytes(SInt32 size, const void* data)
{
    if (size > 0 && data != nullptr)
        m_Cache.WriteBytes(data, size);
    // Runs after an empty blob too.
    m_Cache.AlignTo4();
}
