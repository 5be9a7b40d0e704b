#pragma once
// System.IO.StreamReader: text from a byte stream, UTF-8 unless a byte order mark at the start or
// the given encoding says otherwise. Characters cut between two reads of the stream are put together;
// bytes that are no character become U+FFFD.
#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/Stream.h"

namespace Transil {

struct StreamReader : Object {
    TRANSIL_CLASS(StreamReader);
    static constexpr int32_t kBufferSize = 4096;

    Stream* m_Stream;          // 16
    Encoding* m_Encoding;      // 24: the one in use (a byte order mark may have changed it)
    Array<uint8_t>* m_Bytes;   // 32: bytes read; an unfinished character waits at the front
    Array<char16_t>* m_Chars;  // 40: characters decoded, not yet handed out
    int32_t m_ByteLength;      // 48: bytes waiting in m_Bytes
    int32_t m_CharPosition;    // 52
    int32_t m_CharLength;      // 56
    bool m_DetectEncoding;     // 60: still to look for a byte order mark
    bool m_LeaveOpen;
    bool m_EndOfStream;  // the stream has no more bytes
    bool m_Disposed;

    void Ctor(Stream* stream);
    void Ctor(Stream* stream, bool detectEncodingFromByteOrderMarks);
    void Ctor(Stream* stream, Encoding* encoding);
    void Ctor(Stream* stream, Encoding* encoding, bool detectEncodingFromByteOrderMarks);
    void Ctor(Stream* stream, Encoding* encoding, bool detectEncodingFromByteOrderMarks, int32_t bufferSize,
              bool leaveOpen);
    void Ctor(String* path);  // opens the file for reading
    void Ctor(String* path, Encoding* encoding);

    Stream* get_BaseStream() { return m_Stream; }
    Encoding* get_CurrentEncoding() { return m_Encoding; }
    bool get_EndOfStream();
    int32_t Peek();  // the next character, -1 at the end
    int32_t Read();
    // Up to `count` characters into buffer[index..]: fewer only at the end.
    int32_t Read(Array<char16_t>* buffer, int32_t index, int32_t count);
    // The next line without its end ("\n", "\r" or "\r\n"); null at the end.
    String* ReadLine();
    String* ReadToEnd();
    // Forgets what was read ahead (after moving the stream).
    void DiscardBufferedData();
    void Close() { Dispose(); }
    void Dispose();

private:
    void CheckOpen() const;
    // Decodes the next piece of the stream; false at the end.
    bool Fill();
};

}  // namespace Transil
