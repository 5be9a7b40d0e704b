#pragma once
// System.IO.StreamWriter: text into a byte stream, UTF-8 without a byte order mark unless another
// encoding is given. Characters are gathered and encoded on Flush (and when the buffer is full); a
// surrogate pair split between two writes is encoded whole.
#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/Stream.h"

namespace Transil {

struct StreamWriter : Object {
    TRANSIL_CLASS(StreamWriter);
    static constexpr int32_t kBufferSize = 1024;

    Stream* m_Stream;          // 16
    Encoding* m_Encoding;      // 24
    Array<char16_t>* m_Chars;  // 32: characters not yet encoded
    String* m_NewLine;         // 40
    int32_t m_CharLength;      // 48
    bool m_AutoFlush;          // 52
    bool m_PreambleDone;
    bool m_LeaveOpen;
    bool m_Disposed;

    void Ctor(Stream* stream);
    void Ctor(Stream* stream, Encoding* encoding);
    // bufferSize is taken for its sign only (-1: the default).
    void Ctor(Stream* stream, Encoding* encoding, int32_t bufferSize, bool leaveOpen);
    void Ctor(String* path);  // creates or empties the file
    void Ctor(String* path, bool append);
    void Ctor(String* path, bool append, Encoding* encoding);

    Stream* get_BaseStream() { return m_Stream; }
    Encoding* get_Encoding() { return m_Encoding; }
    bool get_AutoFlush() { return m_AutoFlush; }
    void set_AutoFlush(bool value);
    String* get_NewLine() { return m_NewLine; }
    void set_NewLine(String* value);  // null restores "\n"
    void Write(char16_t value);
    void Write(String* value);  // null writes nothing
    void Write(Array<char16_t>* buffer);
    void Write(Array<char16_t>* buffer, int32_t index, int32_t count);
    void WriteLine();
    void WriteLine(String* value);
    void Flush();
    void Close() { Dispose(); }
    void Dispose();

private:
    void CheckOpen() const;
    void Append(const char16_t* units, int32_t count);
    // Encodes the gathered characters into the stream; `final` also encodes a trailing half pair.
    void Drain(bool final);
};

}  // namespace Transil
