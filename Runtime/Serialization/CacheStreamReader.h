#pragma once
// The positioned stream that every read transfer embeds: a pointer into the locked block of a
// CacheReaderBase, with inline fast paths and slow paths across blocks, the bounds check of the object's
// byte range and the resource images of the file.
#include "Runtime/Serialization/ResourceImage.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstring>

class CacheReaderBase;

class CacheStreamReader {
public:
    CacheStreamReader();
    ~CacheStreamReader();
    CacheStreamReader(const CacheStreamReader&) = delete;
    CacheStreamReader& operator=(const CacheStreamReader&) = delete;

    // Reads of this reader are confined to [byteStart, byteStart + byteSize) of the source.
    void Attach(CacheReaderBase& source, SInt64 byteStart, SInt64 byteSize);
    void AttachResourceImage(const ResourceImageGroup& group);
    void Detach();  // releases the locked block

    void Seek(SInt64 position);
    SInt64 GetPosition() const;  // the absolute position, without releasing anything
    SInt64 AbsolutePosition();   // the absolute position; releases the locked block (end of a read)

    // Bounds check of [position, position + size). The first failure logs the corrupted-file message and
    // sets the out-of-bounds flag; from then on every check fails silently.
    bool CheckPosition(SInt64 position, SInt64 size);
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Logs the corrupted-file message once (a stored count or length the data cannot hold) and sets the flag.
    void ReportCorruptedRead();
    SInt64 GetMinimumPosition() const { return m_MinimumPosition; }
    SInt64 GetMaximumPosition() const { return m_MaximumPosition; }
    // Bytes of the attached range from the current position on; 0 once out of bounds.
    SInt64 BytesLeft() const;
    // A stored count or length, or 0 when it is negative or count x minimum element size passes the bytes
    // left: the data is then corrupted (logged once per reader), so no container grows beyond the input, and the
    // reader moves to the end of its range, so every later read yields zeros instead of bytes out of step.
    SInt32 ValidateCount(SInt32 count, SInt64 minimumElementSize);

    // A value that does not fit the rest of the locked block. Out of bounds: zeros, position unchanged.
    void ReadSlow(void* destination, SInt64 size);
    // Any length: whole blocks are copied straight from the source.
    void ReadBytes(void* destination, SInt64 size);
    // Any length at an absolute position (the checked read's bulk copies).
    void ReadBytesAt(void* destination, SInt64 size, SInt64 position);
    void Skip(SInt64 size);
    // Next multiple of 4 from the block begin; block sizes are multiples of 4, so of the position too.
    void AlignTo4();

    // Fast path: one comparison with the block end, one copy, one store of the new position.
    template <class T>
    void Read(T& data)
    {
        if (m_End - m_Cache >= static_cast<ptrdiff_t>(sizeof(T))) {
            memcpy(&data, m_Cache, sizeof(T));
            m_Cache += sizeof(T);
        } else {
            ReadSlow(&data, sizeof(T));
        }
    }
    void ReadByte(UInt8& data) { Read(data); }

    // Positioned read of one value for the checked read; leaves the position just after the value. Positions
    // outside the attached range take the slow path, whose bounds check refuses them.
    template <class T>
    void ReadAt(T& data, SInt64 position)
    {
        const SInt64 local = position - SInt64(m_Block) * m_BlockSize;
        if (m_Block >= 0 && local >= 0 && local + SInt64(sizeof(T)) <= m_End - m_Begin &&
            position >= m_MinimumPosition) {
            memcpy(&data, m_Begin + local, sizeof(T));
            m_Cache = m_Begin + local + sizeof(T);
        } else {
            ReadSlowAt(&data, sizeof(T), position);
        }
    }

    // Resource images: the read transfers consume an active image instead of reading array data.
    const ResourceImageGroup& GetResourceImageGroup() const { return m_ResourceImageGroup; }
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    void SetActiveResourceImage(ResourceImage* image) { m_ActiveResourceImage = image; }
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    // Pointer into the active image; null (logged) without one or for a range outside it.
    const UInt8* GetResourceImageData(UInt32 offset, UInt32 size);

    CacheReaderBase* GetSource() const { return m_Reader; }

private:
    void ReadSlowAt(void* destination, SInt64 size, SInt64 position);
    void LockBlock(SInt32 block);
    void Unlock(SInt64 position);

    const UInt8* m_Cache;  // current read pointer
    const UInt8* m_Begin;  // locked block
    const UInt8* m_End;    // locked block end, lowered to the attached range's end
    CacheReaderBase* m_Reader;
    SInt32 m_Block;  // -1: no block locked, the position is m_UnlockedPosition
    SInt32 m_BlockSize;
    SInt64 m_MinimumPosition;
    SInt64 m_MaximumPosition;
    bool m_OutOfBounds;
    ResourceImage* m_ActiveResourceImage;
    ResourceImageGroup m_ResourceImageGroup;
    SInt64 m_UnlockedPosition;
};
