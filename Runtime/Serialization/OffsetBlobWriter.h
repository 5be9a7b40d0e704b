#pragma once
// Writes a tree of plain structures into one relocatable byte blob whose pointers are self-relative offsets:
// each structure sits at an aligned place, each pointer field holds the distance from the field to its data,
// and the data follows behind. Field-walk code drives it one field at a time (WriteField, WriteRelativePointer,
// ShareIdenticalData); the running process (target -2) gets 16-byte pointer slots, other targets 4 or 8 bytes.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <deque>

class OffsetBlobWriter {
public:
    enum : SInt32 { kInMemoryTarget = -2 };
    // The value every field of a pointer record holds for a null pointer.
    static constexpr size_t kNullRecord = 0xFFFFF;

    // Where a pointer was written and where its data begins, for folding that data into an earlier copy.
    struct PointerRecord {
        size_t fieldPosition = kNullRecord;
        size_t dataStart = kNullRecord;
        size_t sizeBefore = kNullRecord;  // blob size before the pointed-at data was reserved
    };

    // The blob is the caller's; flags bit 9 (0x200) asks for the other byte order.
    OffsetBlobWriter(dynamic_array<UInt8>& blob, UInt32 flags, SInt32 targetPlatform);
    UInt32 GetFlags() const { return m_Flags; }

    // Opens a block of size bytes at the blob's end rounded up to alignment; the gap and the block are zero.
    void Reserve(size_t size, const void* data, size_t alignment);
    // Closes the block on top.
    void CloseBlock();
    // Stores value at position as 8 or 4 bytes (by the target's pointer width), swapped when asked.
    void WriteOffset(size_t position, SInt64 value);
    // Writes one offset pointer field in the top block. Non-null: the next field written opens the
    // pointed-at block, aligned, at the blob's end.
    void WriteRelativePointer(bool nonNull, PointerRecord* record, size_t alignment);
    // With reduce-copy on: when the data the record points at (and everything after it) equals an earlier
    // run of the blob at a multiple of stride, points the field there and drops the new copy. Only a run that
    // stays as it is can be shared: bytes already written, before the cut, outside the field being rewritten;
    // and the copy dropped must hold no pointer out of itself (the same offset read elsewhere would point
    // elsewhere) and nothing else may point into it. Otherwise nothing changes.
    void ShareIdenticalData(const PointerRecord& record, size_t stride);

    // One scalar field (size 1, 2, 4 or 8, swapped by the flags), following the per-field steps: opens a block
    // when one is due, aligns, stores, and closes the block it opened.
    void WriteField(const void* value, size_t size, size_t alignment);
    template <class T>
    void Transfer(const T& value)
    {
        WriteField(&value, sizeof(T), alignof(T));
    }
    // Advances the top block's position to a multiple of alignment (counted from the blob's start).
    void Align(size_t alignment);
    // A structure field: opens its block when one is due (EndStructure closes it).
    bool BeginStructure(size_t size, const void* data, size_t alignment);
    void EndStructure(bool opened);

    bool IsInMemoryTarget() const { return m_TargetPlatform == kInMemoryTarget; }
    OffsetBlobWriter& Self() { return *this; }
    // Folding needs every pointer field the walk writes: it is set before the first pointer, and a writer that
    // wrote pointers with it off never folds.
    void SetReduceCopy(bool enabled) { m_ReduceCopy = enabled; }
    bool IsReserveNext() const { return m_ReserveNext; }
    size_t GetPointerFieldSize() const;  // bytes one pointer field advances
    size_t GetTopPosition() const;       // blob position the next field of the top block is written at

    dynamic_array<UInt8>& GetBlob() { return m_Blob; }

private:
    struct Context {
        size_t blockOffset;
        size_t position;
        const void* data;
        size_t size;
    };

    // A non-null pointer field written with reduce-copy on, and where it points (in write order).
    struct PointerField {
        size_t fieldPosition;
        size_t target;
    };

    void StoreAt(size_t blobPosition, const void* value, size_t size, bool swap);
    bool CanShare(const PointerRecord& record, size_t candidate, size_t length) const;
    bool PointersAllowDropping(const PointerRecord& record) const;

    UInt32 m_Flags;
    dynamic_array<UInt8>& m_Blob;
    SInt32 m_TargetPlatform;
    bool m_ReserveNext = true;
    bool m_ReduceCopy = false;
    bool m_Offsets64;
    bool m_Swap;
    bool m_UntrackedPointers = false;  // a non-null pointer was written with reduce-copy off
    std::deque<Context> m_Contexts;
    dynamic_array<PointerField> m_Pointers;
};
