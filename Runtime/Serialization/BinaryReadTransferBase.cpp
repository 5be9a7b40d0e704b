/*
 * Reads references, blobs and resource-image arrays for both binary kinds. IDs, sizes and offsets
 * go through ReadScalar, which reverses them for the swapped kind, while blob bytes are copied as
 * stored.
 */
#include "Runtime/Serialization/BinaryReadTransferBase.h"

#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"

template <class Derived, bool kSwapped>
void BinaryReadTransferBase<Derived, kSwapped>::VisitPPtr(SInt32& instanceID)
{
    if (HasFlag(kReadWriteFromSerializedFile)) {
        SInt32 fileID;
        SInt64 pathID;
        ReadScalar(fileID);
        ReadScalar(pathID);
        // A path ID of 0 is the null reference: the file ID is ignored and the hook is not called.
        instanceID = pathID == 0 ? 0 : GetSerializationHooks().fileAndPathIDToInstanceID(fileID, pathID);
    } else {
        ReadScalar(instanceID);
        m_Cache.Skip(8);
    }
}

template <class Derived, bool kSwapped>
void BinaryReadTransferBase<Derived, kSwapped>::TransferBlobSize(SInt32& size, const char*, UInt32)
{
    ReadScalar(size);
    size = m_Cache.ValidateCount(size, 1);
}

template <class Derived, bool kSwapped>
void BinaryReadTransferBase<Derived, kSwapped>::TransferBlobBytes(SInt32 size, void* data)
{
    if (size > 0) {
        if (data != nullptr)
            m_Cache.ReadBytes(data, size);
        else
            m_Cache.Skip(size);
    }
    // Runs for an empty blob too, so the next field starts on a 4-byte boundary.
    m_Cache.AlignTo4();
}

template <class Derived, bool kSwapped>
bool BinaryReadTransferBase<Derived, kSwapped>::ConsumeResourceImage(SInt64 elementSize)
{
    if (m_Cache.GetActiveResourceImage() == nullptr)
        return false;
    UInt32 count, offset;
    ReadScalar(count);
    ReadScalar(offset);
    const UInt64 size = UInt64(count) * UInt64(elementSize);
    // Clamping avoids wrapping: 0x40000000 elements of 16 bytes would become 0 in 32 bits.
    m_Cache.GetResourceImageData(offset, size > 0xFFFFFFFFull ? 0xFFFFFFFFu : UInt32(size));
    // The image serves one array; the next reads from the stream again.
    m_Cache.ClearActiveResourceImage();
    return true;
}

template class BinaryReadTransferBase<BinaryReadTransfer, false>;
template class BinaryReadTransferBase<SwappedBinaryReadTransfer, true>;
