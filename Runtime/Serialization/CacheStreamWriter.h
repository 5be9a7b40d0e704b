#pragma once
// The positioned stream that the write transfer embeds: a pointer into the locked block of a
// CacheWriterBase, with an inline fast path and a slow path across blocks.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstring>

class CacheWriterBase;

class CacheStreamWriter {
public:
    CacheStreamWriter();
    ~CacheStreamWriter();
    CacheStreamWriter(const CacheStreamWriter&) = delete;
    CacheStreamWriter& operator=(const CacheStreamWriter&) = delete;

    // Starts at block 0 of an empty sink.
    void Attach(CacheWriterBase& sink);
    SInt64 Position() const;

    // A value that reaches the block end; at most one block (a larger one is refused and logged).
    void WriteSlow(const void* source, SInt64 size);
    // Any length, in pieces of at most one block.
    void WriteBytes(const void* source, SInt64 size);
    // Zero bytes up to the next multiple of 4 from the block begin.
    void AlignTo4();
    // Releases the locked block and finishes the sink at the current position.
    bool CompleteWriting();

    // Fast path: a value that ends strictly before the block end is stored in place.
    template <class T>
    void Write(const T& data)
    {
        if (m_End - m_Cache > static_cast<ptrdiff_t>(sizeof(T))) {
            memcpy(m_Cache, &data, sizeof(T));
            m_Cache += sizeof(T);
        } else {
            WriteSlow(&data, sizeof(T));
        }
    }
    void WriteByte(UInt8 data) { Write(data); }

    CacheWriterBase* GetCacheWriter() const { return m_Writer; }

private:
    UInt8* m_Cache;
    UInt8* m_Begin;
    UInt8* m_End;
    SInt32 m_Block;
    CacheWriterBase* m_Writer;
};
