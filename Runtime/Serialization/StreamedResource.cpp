#include "Runtime/Serialization/StreamedResource.h"

#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheStreamReader.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

namespace {
// Every field of the stored layout carries meta flag 1 (not shown in the editor's inspector).
constexpr UInt32 kHideInEditorMetaFlag = 1;
}  // namespace

bool StreamedResource::operator==(const StreamedResource& other) const
{
    return m_Source == other.m_Source && m_Offset == other.m_Offset && m_Size == other.m_Size;
}

// The string is its length and characters aligned to 4; the two 8-byte values follow. Each kind's own field
// operations give the rest: the swapped read reverses both values, the checked read finds them by name and
// converts another stored type, the remap kind visits nothing.
template <class TransferFunction>
void StreamedResource::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Source, "m_Source", kHideInEditorMetaFlag);
    transfer.Transfer(m_Offset, "m_Offset", kHideInEditorMetaFlag);
    transfer.Transfer(m_Size, "m_Size", kHideInEditorMetaFlag);
}

template void StreamedResource::Transfer(TypeTreeTransfer&);
template void StreamedResource::Transfer(BinaryWriteTransfer&);
template void StreamedResource::Transfer(BinaryReadTransfer&);
template void StreamedResource::Transfer(SwappedBinaryReadTransfer&);
template void StreamedResource::Transfer(CheckedReadTransfer&);
template void StreamedResource::Transfer(PPtrRemapTransfer&);

void ReadCached64(CacheStreamReader& reader, UInt64& value, SInt64 position) { reader.ReadAt(value, position); }

void ReadCachedSwapped64(CacheStreamReader& reader, UInt64& value)
{
    reader.Read(value);
    SwapEndianBytes(value);
}
