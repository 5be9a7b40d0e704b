#include "Runtime/Persistence/ObjectSerialization.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <vector>

namespace {
constexpr SInt64 kRunningProcessPlatform = -2;

// Writes into a std::vector the memory sinks take, then moves the bytes into the caller's buffer.
bool WriteObject(Object& object, std::vector<UInt8>& bytes, UInt32 transferFlags)
{
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(transferFlags, kRunningProcessPlatform);
    transfer.GetCache().Attach(writer);
    object.VirtualRedirectTransfer(transfer);
    const SInt64 finalPosition = transfer.GetCache().Position();
    return transfer.GetCache().CompleteWriting() && finalPosition == SInt64(bytes.size());
}

// Follows strong references only; each object is walked once. A work list in place of recursion: a chain of
// references as long as a scene's hierarchy must not run out of stack.
class IDCollectorFunctor : public GenerateIDFunctor {
public:
    explicit IDCollectorFunctor(std::set<SInt32>& instanceIDs) : m_InstanceIDs(instanceIDs) {}

    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32 metaFlags) override
    {
        if ((metaFlags & kStrongPPtrMetaFlag) == 0)
            return instanceID;
        Object* object = PPtrToObject(instanceID);
        if (object != nullptr && m_InstanceIDs.insert(instanceID).second)
            m_Pending.push_back(instanceID);
        return instanceID;
    }

    void Run(SInt32 rootInstanceID)
    {
        GenerateInstanceID(rootInstanceID, kStrongPPtrMetaFlag);
        while (!m_Pending.empty()) {
            const SInt32 instanceID = m_Pending.back();
            m_Pending.pop_back();
            // Looked up again: a load triggered by an earlier walk may have replaced what the ID names.
            Object* object = PPtrToObject(instanceID);
            if (object == nullptr)
                continue;
            PPtrRemapTransfer transfer(0, false);
            transfer.SetGenerateIDFunctor(this);
            object->VirtualRedirectTransfer(transfer);
        }
    }

private:
    std::set<SInt32>& m_InstanceIDs;
    std::vector<SInt32> m_Pending;
};
}  // namespace

void WriteObjectToMemory(Object& object, dynamic_array<UInt8>& buffer, UInt32 transferFlags)
{
    buffer.release();
    std::vector<UInt8> bytes;
    const bool written = WriteObject(object, bytes, transferFlags);
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    if (!written)
        VEXIL_ERROR("Error while writing serialized data.");
}

void ReadObjectFromMemory(Object& object, const dynamic_array<UInt8>& buffer, UInt32 transferFlags)
{
    // The buffer as one block, read in place: no copy. Block sizes are multiples of 4 (alignment counts
    // from block starts); the block's end is the buffer's.
    const SInt64 size = SInt64(buffer.size());
    UInt8* block = const_cast<UInt8*>(buffer.data());
    MemoryCacherReadBlocks reader(&block, SInt32(size), SInt32(std::max<SInt64>(4, (size + 3) & ~SInt64(3))));
    BinaryReadTransfer transfer(transferFlags, object.GetMemoryLabel());
    transfer.GetCache().Attach(reader, 0, size);
    object.VirtualRedirectTransfer(transfer);
    const SInt64 reached = transfer.GetCache().AbsolutePosition();
    // A read past the end is refused by the stream (zeros, position kept): its flag tells it happened.
    if (reached > size || transfer.GetCache().IsOutOfBounds())
        VEXIL_ERROR("Error while reading serialized data.");
}

void CopySerializedState(Object& source, Object& destination)
{
    VEXIL_FAIL_IF(source.GetClassID() != destination.GetClassID(), "Source and Destination Types do not match");
    if (source.ClassFlagQuery()) {
        TypeTree sourceTree, destinationTree;
        GenerateTypeTreeForObject(source, sourceTree, kSerializeForCopy);
        GenerateTypeTreeForObject(destination, destinationTree, kSerializeForCopy);
        VEXIL_FAIL_IF(!TypeTreesEqual(sourceTree.Root(), destinationTree.Root()),
                      "Source and Destination Types do not match");
    }
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    WriteObjectToMemory(source, buffer, kSerializeForCopy);
    ReadObjectFromMemory(destination, buffer, kSerializeForCopy);
    destination.AwakeFromLoad(kInstantiateAwakeFromLoad);
}

void CollectStrongReferences(Object& object, std::set<SInt32>& instanceIDs)
{
    IDCollectorFunctor collector(instanceIDs);
    collector.Run(object.GetInstanceID());
}
