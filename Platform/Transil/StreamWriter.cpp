/*
 * Turns UTF-16 text into encoded bytes on a Stream. Text given to Write and WriteLine passes
 * through Append, which fills a fixed buffer of units, and Drain encodes what has gathered and
 * hands it to the stream. Drain runs when a write finds the buffer full, on Flush, at the end of
 * an Append while auto-flush is on, and a last time in Dispose; until then the text is only in
 * memory. Append and Drain share m_CharLength, the count of units waiting.
 */
#include "Platform/Transil/StreamWriter.h"

#include <cstring>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/FileStream.h"
#include "Platform/Transil/Internal/IoErrors.h"
#include "Platform/Transil/String.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(StreamWriter, "System.IO", "StreamWriter", "mscorlib", Object)
{
    b.Interface<IDisposable>();
    TRANSIL_FIELD(m_Stream).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Encoding).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Chars).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_NewLine).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_CharLength).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_AutoFlush).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_PreambleDone).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_LeaveOpen).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Disposed).Flags(kFieldPrivate);
    // Constructors and Write are overloaded, so an entry spells out the signature that picks its
    // function; a signature changed in the class must be changed here too.
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamWriter::*)(Stream*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamWriter::*)(Stream*, Encoding*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamWriter::*)(Stream*, Encoding*, int32_t, bool));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamWriter::*)(String*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamWriter::*)(String*, bool));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(StreamWriter::*)(String*, bool, Encoding*));
    TRANSIL_METHOD(get_BaseStream);
    TRANSIL_METHOD(get_Encoding);
    TRANSIL_METHOD(get_AutoFlush);
    TRANSIL_METHOD(set_AutoFlush);
    TRANSIL_METHOD(get_NewLine);
    TRANSIL_METHOD(set_NewLine);
    TRANSIL_OVERLOAD(Write, void(StreamWriter::*)(char16_t));
    TRANSIL_OVERLOAD(Write, void(StreamWriter::*)(String*));
    TRANSIL_OVERLOAD(Write, void(StreamWriter::*)(Array<char16_t>*));
    TRANSIL_OVERLOAD(Write, void(StreamWriter::*)(Array<char16_t>*, int32_t, int32_t));
    TRANSIL_OVERLOAD(WriteLine, void(StreamWriter::*)());
    TRANSIL_OVERLOAD(WriteLine, void(StreamWriter::*)(String*));
    TRANSIL_METHOD(Flush);
    TRANSIL_METHOD(Close);
    TRANSIL_METHOD(Dispose);
}

void StreamWriter::Ctor(Stream* stream) { Ctor(stream, Encoding::get_Default(), -1, false); }
void StreamWriter::Ctor(Stream* stream, Encoding* encoding) { Ctor(stream, encoding, -1, false); }

void StreamWriter::Ctor(Stream* stream, Encoding* encoding, int32_t bufferSize, bool leaveOpen)
{
    // The checks come before the first assignment, so a refused call leaves the fields as they
    // were.
    if (stream == nullptr)
        ThrowArgumentNull("stream");
    if (encoding == nullptr)
        ThrowArgumentNull("encoding");
    if (bufferSize == 0 || bufferSize < -1)
        ThrowArgumentOutOfRange("bufferSize", "Positive number required.");
    if (!stream->get_CanWrite())
        ThrowArgument("Stream was not writable.");
    m_Stream = stream;
    m_Encoding = encoding;
    m_Chars = Array<char16_t>::New(kBufferSize);
    m_NewLine = String::Intern("\n");
    m_LeaveOpen = leaveOpen;
    // A mark goes only at the start of a stream.
    m_PreambleDone = encoding->Preamble().empty() || (stream->get_CanSeek() && stream->get_Position() > 0);
}

void StreamWriter::Ctor(String* path) { Ctor(path, false, Encoding::get_Default()); }
void StreamWriter::Ctor(String* path, bool append) { Ctor(path, append, Encoding::get_Default()); }

void StreamWriter::Ctor(String* path, bool append, Encoding* encoding)
{
    // Tested before the file is opened, although the four-argument Ctor tests it again:
    // FileMode::Create empties an existing file, and a null encoding must not cost its content.
    if (encoding == nullptr)
        ThrowArgumentNull("encoding");
    Ctor(New<FileStream>(path, append ? FileMode::Append : FileMode::Create, FileAccess::Write), encoding, -1, false);
}

void StreamWriter::CheckOpen() const
{
    if (m_Disposed)
        Raise<ObjectDisposedException>("Cannot write to a closed TextWriter.");
}

void StreamWriter::set_AutoFlush(bool value)
{
    CheckOpen();
    m_AutoFlush = value;
    // Text gathered while the setting was off goes out now instead of waiting for the next write.
    if (value)
        Flush();
}

void StreamWriter::set_NewLine(String* value) { m_NewLine = value ? value : String::Intern("\n"); }

// Does not call CheckOpen, because Dispose drains after it has marked the writer as disposed.
// Callers that serve open writers check first.
void StreamWriter::Drain(bool final)
{
    int32_t count = m_CharLength;
    char16_t* chars = m_Chars->Data();
    // 0xD800 to 0xDBFF are the high halves of surrogate pairs. One at the end of the buffer cannot
    // be encoded until its partner arrives, unless this is the last drain.
    bool halfPair = !final && count > 0 && chars[count - 1] >= 0xD800 && chars[count - 1] <= 0xDBFF;
    if (halfPair)
        --count;  // its low half comes with the next write
    std::string bytes;
    // The preamble goes out with the first drain, even one with no characters, so disposing an
    // unused writer can still write it.
    if (!m_PreambleDone) {
        bytes = m_Encoding->Preamble();
        m_PreambleDone = true;
    }
    bytes += m_Encoding->Encode(chars, static_cast<size_t>(count));
    // The count is reset before the stream is written, so characters whose write throws are not
    // sent a second time. With 1024 units ending in 0xD83D, 1023 are encoded, the last moves to
    // chars[0] and the count becomes 1.
    m_CharLength = 0;
    if (halfPair)
        chars[m_CharLength++] = chars[count];
    if (bytes.empty())
        return;
    Array<uint8_t>* array = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    std::memcpy(array->Data(), bytes.data(), bytes.size());
    m_Stream->Write(array, 0, array->Length());
}

void StreamWriter::Append(const char16_t* units, int32_t count)
{
    CheckOpen();
    // Long text is copied in pieces. Draining a full buffer leaves at most one held-back unit, so
    // there is always room afterwards and the loop moves on.
    while (count > 0) {
        if (m_CharLength == kBufferSize)
            Drain(false);
        int32_t taken = std::min(count, kBufferSize - m_CharLength);
        std::memcpy(m_Chars->Data() + m_CharLength, units, static_cast<size_t>(taken) * sizeof(char16_t));
        m_CharLength += taken;
        units += taken;
        count -= taken;
    }
    if (m_AutoFlush) {
        Drain(false);
        m_Stream->Flush();
    }
}

void StreamWriter::Write(char16_t value) { Append(&value, 1); }

void StreamWriter::Write(String* value)
{
    // Null text adds nothing, but a closed writer still throws, as it would for real text.
    if (value != nullptr)
        Append(value->Chars(), value->Length());
    else
        CheckOpen();
}

void StreamWriter::Write(Array<char16_t>* buffer)
{
    if (buffer != nullptr)
        Append(buffer->Data(), buffer->Length());
}

void StreamWriter::Write(Array<char16_t>* buffer, int32_t index, int32_t count)
{
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    if (index < 0)
        ThrowArgumentOutOfRange("index", "Non-negative number required.");
    if (count < 0)
        ThrowArgumentOutOfRange("count", "Non-negative number required.");
    // Subtracting keeps the test free of overflow: index + count could pass the int32_t limit,
    // while Length() - index cannot once index is known to be non-negative.
    if (buffer->Length() - index < count)
        ThrowArgument(
            "Offset and length were out of bounds for the array or count is greater than the number of "
            "elements from index to the end of the source collection.");
    Append(buffer->Data() + index, count);
}

void StreamWriter::WriteLine() { Write(m_NewLine); }

void StreamWriter::WriteLine(String* value)
{
    Write(value);
    Write(m_NewLine);
}

void StreamWriter::Flush()
{
    CheckOpen();
    Drain(false);
    m_Stream->Flush();
}

void StreamWriter::Dispose()
{
    if (m_Disposed || m_Stream == nullptr)
        return;
    // Set before the drain, so a second call returns at once even if this one throws. Flush()
    // would now fail in CheckOpen, which is why its two steps are called directly.
    m_Disposed = true;
    try {
        Drain(true);
        m_Stream->Flush();
    } catch (...) {
        // The stream is closed even when the last write fails; the failure goes on to the caller.
        if (!m_LeaveOpen)
            try {
                m_Stream->Dispose();
            } catch (...) {
            }
        // Rethrows the failure of the drain or flush; an exception from closing the stream was
        // swallowed above so that it does not replace the first one.
        throw;
    }
    if (!m_LeaveOpen)
        m_Stream->Dispose();
}

}  // namespace Transil
