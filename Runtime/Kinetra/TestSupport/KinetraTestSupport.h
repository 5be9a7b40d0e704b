#pragma once
// Walks of blob records for the tests: every helper puts the blob allocator in the transfer's user data, as
// owners do.
#include "Runtime/Kinetra/Blob.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KinetraTest {

using SerializationTest::ReadKind;
using namespace kinetra;

// A blob array holding the items, from the allocator.
template <class T>
void Fill(BlobArray<T>& array, const std::vector<T>& items, memory::Allocator& allocator)
{
    array.Resize(items.size(), allocator);
    for (size_t i = 0; i < items.size(); ++i)
        array[i] = items[i];
}

// The read and write helpers of these tests put a blob allocator in the transfer's user data, as owners do.
template <class T>
std::vector<UInt8> WriteBlob(T& record, memory::Allocator& allocator)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.SetUserData(&allocator);
    transfer.GetCache().Attach(writer);
    transfer.TransferRoot(record, T::GetTypeString());
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
    return bytes;
}

template <class T>
TypeTree BlobTypeTree(T& record)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.TransferRoot(record, T::GetTypeString());
    return tree;
}

// Reads bytes already in the kind's byte order; answers what was logged.
template <class T>
std::string ReadBlob(ReadKind kind, T& record, const std::vector<UInt8>& bytes, const TypeTree& tree,
                     memory::Allocator& allocator)
{
    LogCapture log;
    MemoryCacheReader reader(bytes);
    const char* typeName = T::GetTypeString();
    if (kind == ReadKind::Native || kind == ReadKind::Swapped) {
        auto read = [&](auto& transfer) {
            transfer.SetUserData(&allocator);
            transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
            transfer.TransferRoot(record, typeName);
        };
        if (kind == ReadKind::Native) {
            BinaryReadTransfer transfer;
            read(transfer);
        } else {
            SwappedBinaryReadTransfer transfer;
            read(transfer);
        }
    } else {
        CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()),
                                     kind == ReadKind::CheckedSwapped ? UInt32(kSwapEndianess) : 0u, kMemDefault);
        transfer.SetUserData(&allocator);
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        transfer.TransferRoot(record, typeName);
    }
    return log.Stop();
}

// The bytes of a record in the kind's byte order.
template <class T>
std::vector<UInt8> BytesForKind(ReadKind kind, T& record, memory::Allocator& allocator, TypeTree& tree)
{
    std::vector<UInt8> bytes = WriteBlob(record, allocator);
    tree = BlobTypeTree(record);
    if (SerializationTest::IsSwappedKind(kind))
        SerializationTest::SwapBytesByTypeTree(tree, bytes);
    return bytes;
}

// Writes the record, reads it back with every read kind into a fresh root and expects the same bytes from a
// second write; answers the roots read (Native, Swapped, Checked, CheckedSwapped), for further checks.
template <class T>
std::vector<T*> ExpectRoundTripsInEveryReadKind(T& written, memory::Allocator& writeAllocator,
                                                memory::Allocator& readAllocator)
{
    std::vector<T*> reads;
    const std::vector<UInt8> native = WriteBlob(written, writeAllocator);
    for (ReadKind kind : SerializationTest::kReadKinds) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        TypeTree tree;
        const std::vector<UInt8> bytes = BytesForKind(kind, written, writeAllocator, tree);
        T* read = readAllocator.Construct<T>();
        EXPECT_EQ(ReadBlob(kind, *read, bytes, tree, readAllocator), "");
        EXPECT_EQ(WriteBlob(*read, readAllocator), native) << "equal records write equal bytes";
        reads.push_back(read);
    }
    return reads;
}

}  // namespace KinetraTest
