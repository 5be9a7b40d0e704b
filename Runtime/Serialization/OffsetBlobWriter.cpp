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
    : m_Flags(flags), m_Blob(blob), m_TargetPlatform(targetPlatform), m_Pointers(blob.get_memory_label())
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
    if (nonNull) {
        if (m_ReduceCopy)
            m_Pointers.push_back(PointerField{fieldPosition, target});
        else
            m_UntrackedPointers = true;
    }
    m_Contexts.back().position += GetPointerFieldSize();
}

// Whether the length bytes at candidate stay what they are now once the fold is done. Kept: before the cut at
// the record's size-before. Written: outside every open block's part still to be written (reserved zeros
// that later fields fill). Not the field the fold rewrites. Alignment gaps and the unused half of an
// in-memory pointer stay zero for good, so they count as written.
bool OffsetBlobWriter::CanShare(const PointerRecord& record, size_t candidate, size_t length) const
{
    const size_t end = candidate + length;
    if (end > record.sizeBefore)
        return false;
    const size_t fieldEnd = record.fieldPosition + (m_Offsets64 ? 8 : 4);
    if (candidate < fieldEnd && record.fieldPosition < end)
        return false;
    for (const Context& context : m_Contexts) {
        const size_t unwritten = context.blockOffset + context.position;
        const size_t blockEnd = context.blockOffset + context.size;
        if (candidate < blockEnd && unwritten < end)
            return false;
    }
    return true;
}

// Whether the copy from the record's size-before to the blob's end can be dropped for an identical run
// elsewhere. Every pointer inside it must point inside it: a self-relative offset read at another place points
// as far from there, which is the same data only when that data moved with it. And no other pointer may point
// into it, or it would point at whatever is written there next.
bool OffsetBlobWriter::PointersAllowDropping(const PointerRecord& record) const
{
    const size_t cut = record.sizeBefore;
    const size_t end = m_Blob.size();
    bool foundField = false;
    for (const PointerField& pointer : m_Pointers) {
        if (pointer.fieldPosition == record.fieldPosition) {
            foundField = true;
            continue;
        }
        const bool inside = pointer.fieldPosition >= cut;
        if (inside ? (pointer.target < record.dataStart || pointer.target > end) : pointer.target >= cut)
            return false;
    }
    return foundField;
}

void OffsetBlobWriter::ShareIdenticalData(const PointerRecord& record, size_t stride)
{
    if (!m_ReduceCopy || m_UntrackedPointers || record.dataStart == kNullRecord || record.dataStart == 0 || stride == 0)
        return;
    // A record of this walk: its field before its data's block, which follows the size-before, in the blob.
    if (record.dataStart > m_Blob.size() || record.sizeBefore > record.dataStart ||
        record.fieldPosition + (m_Offsets64 ? 8 : 4) > record.sizeBefore)
        return;
    // A block still open past the cut would be written after the blob shrank under it.
    for (const Context& context : m_Contexts) {
        if (context.blockOffset + context.size > record.sizeBefore)
            return;
    }
    const size_t length = m_Blob.size() - record.dataStart;
    const UInt8* blob = m_Blob.data();
    bool pointersChecked = false;
    for (size_t candidate = 0; candidate < record.dataStart && candidate + length <= record.sizeBefore;
         candidate += stride) {
        if (!CanShare(record, candidate, length) || std::memcmp(blob + candidate, blob + record.dataStart, length) != 0)
            continue;
        // The same for every candidate, and a walk over the pointers: checked at the first match only.
        if (!pointersChecked && !PointersAllowDropping(record))
            return;
        pointersChecked = true;
        WriteOffset(record.fieldPosition, SInt64(candidate) - SInt64(record.fieldPosition));
        m_Blob.resize_uninitialized(record.sizeBefore);
        // The dropped copy's pointers go with it (they are the last written); the field now points at the
        // candidate.
        while (!m_Pointers.empty() && m_Pointers.back().fieldPosition >= record.sizeBefore)
            m_Pointers.pop_back();
        for (size_t i = m_Pointers.size(); i-- > 0;) {
            if (m_Pointers[i].fieldPosition == record.fieldPosition) {
                m_Pointers[i].target = candidate;
                break;
            }
        }
        return;
    }
}
