#include "Runtime/Serialization/OffsetBlobWriter.h"

#include "Runtime/Foundation/LogAssert.h"

#include <cstring>

namespace {

// The blob is handed out as one 16-byte aligned block, so its buffer keeps that alignment while it grows.
constexpr size_t kBlobAlignment = 16;

size_t AlignUp(size_t value, size_t alignment)
{
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

}  // namespace

OffsetBlobWriter::OffsetBlobWriter(dynamic_array<UInt8>& blob, UInt32 flags, SInt32 targetPlatform)
    : m_Flags(flags), m_Blob(blob), m_TargetPlatform(targetPlatform)
{
    // 64-bit pointers: the running process and the 64-bit device targets.
    m_Offsets64 =
        targetPlatform == kInMemoryTarget || targetPlatform == 19 || targetPlatform == 24 || targetPlatform == 25;
    m_Swap = (flags & 0x200) != 0;
}

void OffsetBlobWriter::Reserve(size_t size, const void* data, size_t alignment)
{
    const size_t start = AlignUp(m_Blob.size(), alignment);
    m_Contexts.push_back(Context{start, 0, data, size});
    // Exact growth: the blob is copied out at its size, so no slack is kept.
    if (m_Blob.reserve_aligned(start + size, kBlobAlignment))
        m_Blob.resize_initialized(start + size, 0);
    m_ReserveNext = false;
}

void OffsetBlobWriter::CloseBlock()
{
    VEXIL_ASSERT(!m_Contexts.empty());
    m_Contexts.pop_back();
}

size_t OffsetBlobWriter::GetPointerFieldSize() const { return (m_Offsets64 ? 8 : 4) + (IsInMemoryTarget() ? 8 : 0); }

size_t OffsetBlobWriter::GetTopPosition() const
{
    VEXIL_ASSERT(!m_Contexts.empty());
    return m_Contexts.back().blockOffset + m_Contexts.back().position;
}

void OffsetBlobWriter::StoreAt(size_t blobPosition, const void* value, size_t size, bool swap)
{
    // A block's fields were sized by the walk that reserved it; a field beyond the blob is that walk's bug.
    VEXIL_ASSERT(blobPosition + size <= m_Blob.size());
    if (blobPosition + size > m_Blob.size())
        return;
    UInt8* target = m_Blob.data() + blobPosition;
    const UInt8* source = static_cast<const UInt8*>(value);
    if (swap && size > 1) {
        for (size_t i = 0; i < size; ++i)
            target[i] = source[size - 1 - i];
    } else {
        std::memcpy(target, source, size);
    }
}

void OffsetBlobWriter::WriteOffset(size_t position, SInt64 value)
{
    if (m_Offsets64) {
        StoreAt(position, &value, 8, m_Swap);
    } else {
        const SInt32 narrow = SInt32(value);
        StoreAt(position, &narrow, 4, m_Swap);
    }
}

void OffsetBlobWriter::Align(size_t alignment)
{
    VEXIL_ASSERT(!m_Contexts.empty());
    Context& top = m_Contexts.back();
    top.position = AlignUp(top.blockOffset + top.position, alignment) - top.blockOffset;
}

void OffsetBlobWriter::WriteField(const void* value, size_t size, size_t alignment)
{
    const bool opened = m_ReserveNext;
    if (opened)
        Reserve(size, value, alignment);
    Align(alignment);
    Context& top = m_Contexts.back();
    StoreAt(top.blockOffset + top.position, value, size, m_Swap);
    top.position += size;
    if (opened)
        CloseBlock();
}

bool OffsetBlobWriter::BeginStructure(size_t size, const void* data, size_t alignment)
{
    const bool opened = m_ReserveNext;
    if (opened)
        Reserve(size, data, alignment);
    Align(alignment);
    return opened;
}

void OffsetBlobWriter::EndStructure(bool opened)
{
    if (opened)
        CloseBlock();
}

void OffsetBlobWriter::WriteRelativePointer(bool nonNull, PointerRecord* record, size_t alignment)
{
    m_ReserveNext = nonNull;
    const size_t target = AlignUp(m_Blob.size(), alignment);
    const size_t fieldPosition = GetTopPosition();
    WriteOffset(fieldPosition, nonNull ? SInt64(target) - SInt64(fieldPosition) : 0);
    if (record != nullptr) {
        if (nonNull)
            *record = PointerRecord{fieldPosition, target, m_Blob.size()};
        else
            *record = PointerRecord();
    }
    m_Contexts.back().position += GetPointerFieldSize();
}

void OffsetBlobWriter::ShareIdenticalData(const PointerRecord& record, size_t stride)
{
    if (!m_ReduceCopy || record.dataStart == kNullRecord || record.dataStart == 0 || stride == 0)
        return;
    if (record.dataStart > m_Blob.size())
        return;
    const size_t length = m_Blob.size() - record.dataStart;
    const UInt8* blob = m_Blob.data();
    for (size_t candidate = 0; candidate < record.dataStart; candidate += stride) {
        if (candidate + length > m_Blob.size())
            break;
        if (std::memcmp(blob + candidate, blob + record.dataStart, length) == 0) {
            WriteOffset(record.fieldPosition, SInt64(candidate) - SInt64(record.fieldPosition));
            m_Blob.resize_uninitialized(record.sizeBefore);
            return;
        }
    }
}
