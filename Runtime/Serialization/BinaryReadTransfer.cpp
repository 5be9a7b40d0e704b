/*
 * Reads object references, byte blobs and resource-image arrays through the shared m_Cache, so
 * calls must follow the order of the stored fields. A blob takes two steps: TransferBlobSize gives
 * the checked size, which the caller hands to TransferBlobBytes. When ConsumeResourceImage returns
 * true, the array's count and offset have already been read.
 */
#include "Runtime/Serialization/BinaryReadTransfer.h"

#include "Runtime/Serialization/SerializationHooks.h"

BinaryReadTransfer::BinaryReadTransfer(UInt32 flags, MemoryLabel memoryLabel)
    : m_Flags(flags), m_UserData(nullptr), m_MemoryLabel(memoryLabel)
{
}

void BinaryReadTransfer::VisitPPtr(SInt32& instanceID)
{
    if (HasFlag(kReadWriteFromSerializedFile)) {
        SInt32 fileID;
        SInt64 pathID;
        m_Cache.Read(fileID);
        m_Cache.Read(pathID);
        instanceID = pathID == 0 ? 0 : GetSerializationHooks().fileAndPathIDToInstanceID(fileID, pathID);
    } else {
        m_Cache.Read(instanceID);
        // Keeps a reference at 12 bytes in both forms: 4 + 8 for file and path ID, 4 plus these 8
        // here.
        m_Cache.Skip(8);
    }
}

void BinaryReadTransfer::TransferBlobSize(SInt32& size, const char*, UInt32)
{
    m_Cache.Read(size);
    size = m_Cache.ValidateCount(size, 1);
}

void BinaryReadTransfer::TransferBlobBytes(SInt32 size, void* data)
{
    if (size > 0) {
        if (data != nullptr)
            m_Cache.ReadBytes(data, size);
        else
            m_Cache.Skip(size);
    }
    m_Cache.AlignTo4();
}

bool BinaryReadTransfer::ConsumeResourceImage(SInt64 elementSize)
{
    if (m_Cache.GetActiveResourceImage() == nullptr)
        return false;
    UInt32 count, offset;
    m_Cache.Read(count);
    m_Cache.Read(offset);
    const UInt64 size = UInt64(count) * UInt64(elementSize);
    m_Cache.GetResourceImageData(offset, size > 0xFFFFFFFFull ? 0xFFFFFFFFu : UInt32(size));
    m_Cache.ClearActiveResourceImage();
    return true;
}
