#pragma once
// A bounded cursor over a serialized file's metadata block. Every read checks that the value lies inside
// the block: a file whose metadata ends early is refused, never read past.
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Serialization/SerializeTraits.h"

#include <cstring>

class MetadataCursor {
public:
    MetadataCursor(const UInt8* begin, const UInt8* end, bool swapEndian)
        : m_Begin(begin), m_Cursor(begin), m_End(end), m_Swap(swapEndian)
    {
    }

    template <class T>
    bool Read(T& value)
    {
        if (size_t(m_End - m_Cursor) < sizeof(T))
            return false;
        memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if constexpr (sizeof(T) > 1) {
            if (m_Swap)
                SwapEndianBytes(value);
        }
        return true;
    }
    bool Skip(size_t size)
    {
        if (size_t(m_End - m_Cursor) < size)
            return false;
        m_Cursor += size;
        return true;
    }
    // Up to the next multiple of 4 counted from the start of the metadata.
    bool AlignTo4() { return Skip((4 - size_t(m_Cursor - m_Begin) % 4) % 4); }
    // A path ID as the format version stores it: 64 bits aligned to 4 from version 14 on, 32 bits before.
    bool ReadPathID(SInt32 version, SInt64& pathID)
    {
        if (version >= 14)
            return AlignTo4() && Read(pathID);
        SInt32 narrow;
        if (!Read(narrow))
            return false;
        pathID = narrow;
        return true;
    }
    // A NUL-terminated string that ends inside the block.
    bool ReadString(const char*& text)
    {
        if (m_Cursor == m_End)
            return false;  // also an empty block, whose pointers may be null: memchr must not see them
        const void* nul = memchr(m_Cursor, 0, size_t(m_End - m_Cursor));
        if (nul == nullptr)
            return false;
        text = reinterpret_cast<const char*>(m_Cursor);
        m_Cursor = static_cast<const UInt8*>(nul) + 1;
        return true;
    }
    // Whether `count` records of at least `minimumSize` bytes each can still be in the block.
    bool CountFits(SInt32 count, size_t minimumSize) const
    {
        return count >= 0 && UInt64(count) * UInt64(minimumSize) <= UInt64(m_End - m_Cursor);
    }

    const UInt8*& Position() { return m_Cursor; }
    const UInt8* End() const { return m_End; }
    bool IsSwapped() const { return m_Swap; }

private:
    const UInt8* m_Begin;
    const UInt8* m_Cursor;
    const UInt8* m_End;
    bool m_Swap;
};
