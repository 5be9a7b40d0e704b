#pragma once
// System.IO.MemoryStream: a stream over a byte array. Made without an array it grows as it is written;
// over a given array it has that array's size and writes into it (when writable).
#include "Platform/Transil/Stream.h"

namespace Transil {

struct MemoryStream : Stream {
    TRANSIL_CLASS(MemoryStream);
    Array<uint8_t>* m_Buffer;  // 16: null until the first byte of a growing stream
    int32_t m_Origin;          // 24: index in m_Buffer of the stream's byte 0
    int32_t m_Position;        // 28: index in m_Buffer, may be past m_Length
    int32_t m_Length;          // 32: index in m_Buffer one past the last byte
    int32_t m_Capacity;        // 36: index in m_Buffer one past the last usable byte
    bool m_Expandable;         // 40
    bool m_Writable;
    bool m_Exposable;  // GetBuffer allowed
    bool m_IsOpen;

    void Ctor();
    void Ctor(int32_t capacity);
    void Ctor(Array<uint8_t>* buffer);
    void Ctor(Array<uint8_t>* buffer, bool writable);
    void Ctor(Array<uint8_t>* buffer, int32_t index, int32_t count);
    void Ctor(Array<uint8_t>* buffer, int32_t index, int32_t count, bool writable);
    void Ctor(Array<uint8_t>* buffer, int32_t index, int32_t count, bool writable, bool publiclyVisible);

    // A copy of the stream's bytes.
    Array<uint8_t>* ToArray();
    // The array underneath (UnauthorizedAccessException for a stream over a given array, unless made
    // publicly visible).
    Array<uint8_t>* GetBuffer();
    int32_t get_Capacity();
    void set_Capacity(int32_t value);
    void WriteTo(Stream* stream);

    bool CanReadImpl() { return m_IsOpen; }
    bool CanWriteImpl() { return m_IsOpen && m_Writable; }
    bool CanSeekImpl() { return m_IsOpen; }
    int64_t LengthImpl();
    int64_t PositionImpl();
    void SetPositionImpl(int64_t value);
    int32_t ReadImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    void WriteImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    int32_t ReadByteImpl();
    void WriteByteImpl(uint8_t value);
    int64_t SeekImpl(int64_t offset, SeekOrigin origin);
    void SetLengthImpl(int64_t value);
    void FlushImpl() {}
    void DisposeImpl();

    // For readers in C++: the stream's bytes from the position on, and moving past them.
    const uint8_t* PeekBytes(int32_t* available);
    void Skip(int32_t count);

private:
    void CheckOpen() const;
    void CheckWritable() const;
    // Room for bytes up to index `end` (growing when expandable); false when it cannot be made.
    bool EnsureCapacity(int32_t end);
    void WriteAt(const uint8_t* bytes, int32_t count);
};

}  // namespace Transil
