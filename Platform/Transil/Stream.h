#pragma once
// System.IO.Stream, the base of the byte streams (MemoryStream, FileStream). The public members
// dispatch to the stream's class: a derived class overrides a member by recording its *Impl function
// under the member's name. Streams are not thread-safe: one thread at a time, any attached thread.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

namespace Transil {

enum class SeekOrigin : int32_t { Begin = 0, Current = 1, End = 2 };

struct Stream : Object {
    TRANSIL_CLASS(Stream);

    bool get_CanRead();
    bool get_CanWrite();
    bool get_CanSeek();
    int64_t get_Length();
    int64_t get_Position();
    void set_Position(int64_t value);
    // Up to `count` bytes into buffer[offset..]; 0 only at the end of the stream.
    int32_t Read(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    void Write(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    int32_t ReadByte();  // -1 at the end
    void WriteByte(uint8_t value);
    int64_t Seek(int64_t offset, SeekOrigin origin);
    void SetLength(int64_t value);
    void Flush();
    // Flushes and releases the stream; later use raises ObjectDisposedException. Repeated calls do nothing.
    void Dispose();
    void Close() { Dispose(); }
    void CopyTo(Stream* destination);
    void CopyTo(Stream* destination, int32_t bufferSize);
    // Exactly `count` bytes, or EndOfStreamException (the bytes before the end are read).
    void ReadExactly(Array<uint8_t>* buffer, int32_t offset, int32_t count);

    // What the base class does: nothing is supported.
    bool CanReadImpl() { return false; }
    bool CanWriteImpl() { return false; }
    bool CanSeekImpl() { return false; }
    int64_t LengthImpl();
    int64_t PositionImpl();
    void SetPositionImpl(int64_t value);
    int32_t ReadImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    void WriteImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    int32_t ReadByteImpl();  // through Read with a one-byte array
    void WriteByteImpl(uint8_t value);
    int64_t SeekImpl(int64_t offset, SeekOrigin origin);
    void SetLengthImpl(int64_t value);
    void FlushImpl() {}
    void DisposeImpl() {}
};

}  // namespace Transil

TRANSIL_DECLARE_ENUM(Transil::SeekOrigin);
