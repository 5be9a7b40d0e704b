/*
 * Turns the bytes of a stream into UTF-16 characters and hands them out singly, in blocks, by line
 * or whole. Fill is the one place that reads the stream: it moves bytes into m_Bytes, decodes what
 * is complete into m_Chars and keeps a cut-off rest for the next read. The readers take characters
 * from m_CharPosition up to m_CharLength and call Fill once the two meet, since Fill drops
 * whatever was left. Early on, Fill may also change m_Encoding when it finds a byte order mark.
 */
#include "Platform/Transil/StreamReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/FileStream.h"
#include "Platform/Transil/Internal/IoErrors.h"
#include "Platform/Transil/String.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(StreamReader, "System.IO", "StreamReader", "mscorlib", Object)
{
    b.Interface<IDisposable>();
    TRANSIL_FIELD(m_Stream).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Encoding).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Bytes).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Chars).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_ByteLength).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_CharPosition).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_CharLength).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_DetectEncoding).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_LeaveOpen).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_EndOfStream).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Disposed).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamReader::*)(Stream*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamReader::*)(Stream*, bool));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamReader::*)(Stream*, Encoding*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamReader::*)(Stream*, Encoding*, bool));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamReader::*)(Stream*, Encoding*, bool, int32_t, bool));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamReader::*)(String*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamReader::*)(String*, Encoding*));
    TRANSIL_METHOD(get_BaseStream);
    TRANSIL_METHOD(get_CurrentEncoding);
    TRANSIL_METHOD(get_EndOfStream);
    TRANSIL_METHOD(Peek);
    TRANSIL_OVERLOAD(Read, int32_t(StreamReader::*)());
    TRANSIL_OVERLOAD(Read, int32_t(StreamReader::*)(Array<char16_t>*, int32_t, int32_t));
    TRANSIL_METHOD(ReadLine);
    TRANSIL_METHOD(ReadToEnd);
    TRANSIL_METHOD(DiscardBufferedData);
    TRANSIL_METHOD(Close);
    TRANSIL_METHOD(Dispose);
}

void StreamReader::Ctor(Stream* stream) { Ctor(stream, Encoding::get_Default(), true, -1, false); }
void StreamReader::Ctor(Stream* stream, bool detect) { Ctor(stream, Encoding::get_Default(), detect, -1, false); }
void StreamReader::Ctor(Stream* stream, Encoding* encoding) { Ctor(stream, encoding, true, -1, false); }
void StreamReader::Ctor(Stream* stream, Encoding* encoding, bool detect) { Ctor(stream, encoding, detect, -1, false); }

void StreamReader::Ctor(Stream* stream, Encoding* encoding, bool detect, int32_t bufferSize, bool leaveOpen)
{
    if (stream == nullptr)
        ThrowArgumentNull("stream");
    if (encoding == nullptr)
        ThrowArgumentNull("encoding");
    if (bufferSize == 0 || bufferSize < -1)
        ThrowArgumentOutOfRange("bufferSize", "Positive number required.");
    if (!stream->get_CanRead())
        ThrowArgument("Stream was not readable.");
    // The counters and the other flags are not set here; Fill relies on them starting as zero and
    // false.
    m_Stream = stream;
    m_Encoding = encoding;
    m_Bytes = Array<uint8_t>::New(kBufferSize);
    m_Chars = Array<char16_t>::New(kBufferSize);
    m_DetectEncoding = detect;
    m_LeaveOpen = leaveOpen;
}

void StreamReader::Ctor(String* path) { Ctor(path, Encoding::get_Default()); }

void StreamReader::Ctor(String* path, Encoding* encoding)
{
    // Checked before the file is opened, so a null encoding opens nothing.
    if (encoding == nullptr)
        ThrowArgumentNull("encoding");
    // leaveOpen is false because the reader made this FileStream itself, so Dispose has to close
    // it.
    Ctor(New<FileStream>(path, FileMode::Open, FileAccess::Read), encoding, true, -1, false);
}

void StreamReader::CheckOpen() const
{
    if (m_Disposed)
        Raise<ObjectDisposedException>("Cannot read from a closed TextReader.");
}

// Loops until a character is decoded or the stream ends, since one read may bring just part of a
// character. For a three-byte character arriving as 2 + 1 bytes, the first pass decodes nothing
// and leaves m_ByteLength at 2; the second reads to index 2, and the 3 complete bytes give one
// character. On false both character counters are 0, so a later call gives false again.
bool StreamReader::Fill()
{
    m_CharPosition = m_CharLength = 0;
    uint8_t* bytes = m_Bytes->Data();
    while (m_CharLength == 0) {
        if (m_EndOfStream)
            return false;
        int32_t read = m_Stream->Read(m_Bytes, m_ByteLength, kBufferSize - m_ByteLength);
        int32_t total = m_ByteLength + read;
        if (read == 0)
            m_EndOfStream = true;
        int32_t start = 0;
        // Three bytes are enough to tell a mark. A stream that ends sooner is tested with what it
        // has, so a lone two-byte mark is still found. Clearing the flag makes this happen once.
        if (m_DetectEncoding && (total >= 3 || m_EndOfStream)) {
            m_DetectEncoding = false;
            int32_t mark;
            if (Encoding* named = Encoding::FromByteOrderMark(bytes, static_cast<size_t>(total), &mark)) {
                m_Encoding = named;
                start = mark;
            }
        } else if (m_DetectEncoding) {
            m_ByteLength = total;  // too few bytes yet to tell a mark
            continue;
        }
        // At the end no further bytes can complete a character, so the whole rest is decoded,
        // broken pieces included.
        size_t complete = m_EndOfStream ? size_t(total - start)
                                        : m_Encoding->CompletePrefix(bytes + start, static_cast<size_t>(total - start));
        // m_Chars has as many slots as m_Bytes has bytes, so decoding must not give more than one
        // char16_t per byte.
        m_CharLength = static_cast<int32_t>(m_Encoding->DecodeInto(bytes + start, complete, m_Chars->Data()));
        m_ByteLength = total - start - static_cast<int32_t>(complete);
        // The ranges may overlap, hence memmove. The kept bytes go to the front, and the next read
        // appends behind them.
        std::memmove(bytes, bytes + start + complete, static_cast<size_t>(m_ByteLength));
    }
    return true;
}

bool StreamReader::get_EndOfStream()
{
    CheckOpen();
    // m_EndOfStream alone would be too early: it says that the bytes ran out, while decoded
    // characters may still wait. Asking may read from the stream.
    return m_CharPosition == m_CharLength && !Fill();
}

int32_t StreamReader::Peek()
{
    CheckOpen();
    if (m_CharPosition == m_CharLength && !Fill())
        return -1;
    return m_Chars->Data()[m_CharPosition];
}

int32_t StreamReader::Read()
{
    CheckOpen();
    if (m_CharPosition == m_CharLength && !Fill())
        return -1;
    // A char16_t widens to 0..65535, so no character equals -1. A character beyond U+FFFF comes as
    // two surrogates in two calls.
    return m_Chars->Data()[m_CharPosition++];
}

int32_t StreamReader::Read(Array<char16_t>* buffer, int32_t index, int32_t count)
{
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    if (index < 0)
        ThrowArgumentOutOfRange("index", "Non-negative number required.");
    if (count < 0)
        ThrowArgumentOutOfRange("count", "Non-negative number required.");
    // Subtracting cannot overflow here, while index + count could. With a length of 10 and index
    // 5, a count of 6 gives 5 < 6 and raises; index 10 with count 0 passes.
    if (buffer->Length() - index < count)
        ThrowArgument(
            "Offset and length were out of bounds for the array or count is greater than the number of "
            "elements from index to the end of the source collection.");
    CheckOpen();
    int32_t done = 0;
    while (done < count && (m_CharPosition < m_CharLength || Fill())) {
        int32_t taken = std::min(count - done, m_CharLength - m_CharPosition);
        std::memcpy(buffer->Data() + index + done, m_Chars->Data() + m_CharPosition,
                    static_cast<size_t>(taken) * sizeof(char16_t));
        m_CharPosition += taken;
        done += taken;
    }
    return done;
}

String* StreamReader::ReadLine()
{
    CheckOpen();
    if (m_CharPosition == m_CharLength && !Fill())
        return nullptr;
    std::u16string line;
    for (;;) {
        const char16_t* chars = m_Chars->Data();
        for (int32_t i = m_CharPosition; i < m_CharLength; ++i) {
            char16_t c = chars[i];
            if (c != u'\n' && c != u'\r')
                continue;
            line.append(chars + m_CharPosition, static_cast<size_t>(i - m_CharPosition));
            m_CharPosition = i + 1;
            // The \n of a \r\n may be the first character of the next piece, so Fill runs when the
            // \r was the last one; it sets m_CharPosition to 0, which is that character. Otherwise
            // the pieces "a\r" and "\nb" would give an extra empty line.
            if (c == u'\r' && (m_CharPosition < m_CharLength || Fill()) && m_Chars->Data()[m_CharPosition] == u'\n')
                ++m_CharPosition;
            return String::NewUtf16(line.data(), static_cast<int32_t>(line.size()));
        }
        line.append(chars + m_CharPosition, static_cast<size_t>(m_CharLength - m_CharPosition));
        // No line end was found, so at least one character has been gathered and the last line is
        // never an empty one. m_CharPosition need not be moved after the append, as Fill resets
        // it.
        if (!Fill())
            return String::NewUtf16(line.data(), static_cast<int32_t>(line.size()));
    }
}

String* StreamReader::ReadToEnd()
{
    CheckOpen();
    std::u16string text;
    while (m_CharPosition < m_CharLength || Fill()) {
        text.append(m_Chars->Data() + m_CharPosition, static_cast<size_t>(m_CharLength - m_CharPosition));
        m_CharPosition = m_CharLength;
    }
    return String::NewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

void StreamReader::DiscardBufferedData()
{
    // Clearing m_EndOfStream lets Fill read again after the stream was moved back. m_Encoding and
    // m_DetectEncoding stay as they are, so once a mark has been looked for, that is not repeated.
    m_ByteLength = m_CharPosition = m_CharLength = 0;
    m_EndOfStream = false;
}

void StreamReader::Dispose()
{
    if (m_Disposed)
        return;
    // Set before the stream is closed: if closing raises, a second Dispose does not try again.
    m_Disposed = true;
    if (!m_LeaveOpen && m_Stream != nullptr)
        m_Stream->Dispose();
}

}  // namespace Transil
