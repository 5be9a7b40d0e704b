#pragma once
// System.IO.FileStream: a buffered stream over a file. Every failed system call raises the IO
// exception that matches it, with the path. A stream that is never disposed is flushed and closed by
// its finalizer.
#include "Platform/Transil/Stream.h"

namespace Transil {

enum class FileMode : int32_t { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
enum class FileAccess : int32_t { Read = 1, Write = 2, ReadWrite = 3 };

struct FileStream : Stream {
    TRANSIL_CLASS(FileStream);
    static constexpr int32_t kBufferSize = 4096;

    String* m_Name;            // 16: the path as given
    Array<uint8_t>* m_Buffer;  // 24: read or write buffer, made on first use
    int64_t m_FilePosition;    // 32: the descriptor's offset
    int64_t m_AppendStart;     // 40: Append mode: the bytes before it stay (-1 otherwise)
    int32_t m_Handle;          // 48: the descriptor while m_IsOpen
    int32_t m_ReadPosition;    // 52: next unread byte of the buffer
    int32_t m_ReadLength;      // 56: bytes read into the buffer
    int32_t m_WriteLength;     // 60: bytes waiting in the buffer
    bool m_CanRead;            // 64
    bool m_CanWrite;
    bool m_CanSeek;
    bool m_IsOpen;  // objects start zeroed, and 0 is a valid descriptor: this says whether m_Handle is ours

    // Access is Write for Append, ReadWrite otherwise.
    void Ctor(String* path, FileMode mode);
    void Ctor(String* path, FileMode mode, FileAccess access);

    String* get_Name() { return m_Name; }
    using Stream::Flush;
    // Flush, and with flushToDisk also have the system write the file to the device.
    void Flush(bool flushToDisk);

    bool CanReadImpl() { return m_IsOpen && m_CanRead; }
    bool CanWriteImpl() { return m_IsOpen && m_CanWrite; }
    bool CanSeekImpl() { return m_IsOpen && m_CanSeek; }
    int64_t LengthImpl();
    int64_t PositionImpl();
    void SetPositionImpl(int64_t value);
    int32_t ReadImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    void WriteImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    int32_t ReadByteImpl();
    void WriteByteImpl(uint8_t value);
    int64_t SeekImpl(int64_t offset, SeekOrigin origin);
    void SetLengthImpl(int64_t value);
    void FlushImpl();
    void DisposeImpl();
    void Finalize();

private:
    void CheckOpen() const;
    [[noreturn]] void ThrowFailed(int error) const;
    void FlushWrite();
    // Gives back unread buffered bytes by moving the descriptor back over them.
    void DropReadBuffer();
    int32_t ReadFromFile(uint8_t* into, int32_t count);
    void WriteToFile(const uint8_t* bytes, int32_t count);
    void EnsureBuffer();
};

}  // namespace Transil

TRANSIL_DECLARE_ENUM(Transil::FileMode);
TRANSIL_DECLARE_ENUM(Transil::FileAccess);
