/*
 * Turns numbers, text and arrays into bytes for a stream, and records the class for reflection.
 * Numbers go through Put; text is encoded first and then goes through PutEncoded, while byte
 * arrays pass from the caller straight to the stream. The 256-byte m_Buffer is scratch space that
 * is filled and written out within one call, so no bytes wait in the writer between calls.
 * Writing, seeking and flushing get the stream from CheckedStream, which throws once Dispose has
 * run or if no stream was set.
 */
#include "Platform/Transil/BinaryWriter.h"

#include <bit>
#include <cstring>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Internal/IoErrors.h"
#include "Platform/Transil/String.h"

namespace Transil {

// Put sends a number's bytes in memory order: the int32 0x01020304 goes out as 04 03 02 01 here,
// and would go out reversed on a big-endian machine.
static_assert(std::endian::native == std::endian::little, "numbers are copied as they lie in memory");

TRANSIL_DEFINE_CLASS(BinaryWriter, "System.IO", "BinaryWriter", "mscorlib", Object)
{
    b.Interface<IDisposable>();
    // Class::Setup logs instance bytes that no record line accounts for. Without the line for
    // m_Buffer it would report bytes 32..40 between m_Encoding and m_LeaveOpen.
    TRANSIL_FIELD(m_Stream).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Encoding).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Buffer).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_LeaveOpen).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Disposed).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(BinaryWriter::*)(Stream*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(BinaryWriter::*)(Stream*, Encoding*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(BinaryWriter::*)(Stream*, Encoding*, bool));
    TRANSIL_METHOD(get_BaseStream);
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(bool));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(uint8_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(int8_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(char16_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(int16_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(uint16_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(int32_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(uint32_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(int64_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(uint64_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(float));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(double));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(Decimal));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(String*));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(Array<uint8_t>*));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(Array<uint8_t>*, int32_t, int32_t));
    TRANSIL_OVERLOAD(Write, void(BinaryWriter::*)(Array<char16_t>*));
    TRANSIL_METHOD(Write7BitEncodedInt);
    TRANSIL_METHOD(Write7BitEncodedInt64);
    TRANSIL_METHOD(Seek);
    TRANSIL_METHOD(Flush);
    TRANSIL_METHOD(Close);
    TRANSIL_METHOD(Dispose);
}

namespace {

constexpr int32_t kBufferSize = 256;  // strings that fit go out in one write with their count

// Emits seven bits per byte, lowest group first, with the top bit set while more bytes follow. 300
// (0x12C) gives AC, then 300 >> 7 = 2 gives 02; zero still gives one byte. The caller supplies the
// room: up to 5 bytes for a 32-bit value, 10 for a 64-bit one.
int32_t Put7Bit(uint8_t* out, uint64_t value)
{
    int32_t count = 0;
    while (value >= 0x80) {
        out[count++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    out[count++] = static_cast<uint8_t>(value);
    return count;
}

}  // namespace

void BinaryWriter::Ctor(Stream* output) { Ctor(output, Encoding::get_Default(), false); }
void BinaryWriter::Ctor(Stream* output, Encoding* encoding) { Ctor(output, encoding, false); }

void BinaryWriter::Ctor(Stream* output, Encoding* encoding, bool leaveOpen)
{
    // The checks come before the first assignment, so a refused argument leaves the writer's
    // fields untouched.
    if (output == nullptr)
        ThrowArgumentNull("output");
    if (encoding == nullptr)
        ThrowArgumentNull("encoding");
    if (!output->get_CanWrite())
        ThrowArgument("Stream was not writable.");
    m_Stream = output;
    m_Encoding = encoding;
    m_Buffer = Array<uint8_t>::New(kBufferSize);
    m_LeaveOpen = leaveOpen;
}

Stream* BinaryWriter::CheckedStream()
{
    if (m_Disposed || m_Stream == nullptr)
        ThrowFileClosed();
    return m_Stream;
}

Stream* BinaryWriter::get_BaseStream()
{
    // Flush goes through CheckedStream, so asking for the stream after Dispose throws instead of
    // returning it.
    Flush();
    return m_Stream;
}

void BinaryWriter::Put(const void* bytes, int32_t count)
{
    // Fetched before the copy, so a closed writer throws before its buffer is touched. The count
    // must stay within kBufferSize; the largest number, a Decimal, takes 16 bytes.
    Stream* stream = CheckedStream();
    std::memcpy(m_Buffer->Data(), bytes, static_cast<size_t>(count));
    stream->Write(m_Buffer, 0, count);
}

void BinaryWriter::PutEncoded(const std::string& bytes, bool withLength)
{
    Stream* stream = CheckedStream();
    // Below this limit the size fits an int32_t, and adding a prefix of at most 5 bytes cannot
    // overflow it.
    if (bytes.size() > 0x7FFFFFC7u)
        ThrowArgumentOutOfRange("value", "The string is too long to be written.");
    int32_t size = static_cast<int32_t>(bytes.size());
    int32_t prefix = withLength ? Put7Bit(m_Buffer->Data(), static_cast<uint32_t>(size)) : 0;
    // 254 encoded bytes with their 2-byte count just fill the buffer; 255 make 257, so the count
    // goes out alone and the text follows from an array of its own.
    if (prefix + size <= kBufferSize) {
        std::memcpy(m_Buffer->Data() + prefix, bytes.data(), bytes.size());
        stream->Write(m_Buffer, 0, prefix + size);
        return;
    }
    if (prefix > 0)
        stream->Write(m_Buffer, 0, prefix);
    Array<uint8_t>* array = Array<uint8_t>::New(size);
    std::memcpy(array->Data(), bytes.data(), bytes.size());
    stream->Write(array, 0, size);
}

void BinaryWriter::Write(bool value)
{
    uint8_t byte = value ? 1 : 0;
    Put(&byte, 1);
}
void BinaryWriter::Write(uint8_t value) { Put(&value, 1); }
void BinaryWriter::Write(int8_t value) { Put(&value, 1); }
void BinaryWriter::Write(int16_t value) { Put(&value, 2); }
void BinaryWriter::Write(uint16_t value) { Put(&value, 2); }
void BinaryWriter::Write(int32_t value) { Put(&value, 4); }
void BinaryWriter::Write(uint32_t value) { Put(&value, 4); }
void BinaryWriter::Write(int64_t value) { Put(&value, 8); }
void BinaryWriter::Write(uint64_t value) { Put(&value, 8); }
void BinaryWriter::Write(float value) { Put(&value, 4); }
void BinaryWriter::Write(double value) { Put(&value, 8); }
void BinaryWriter::Write(Decimal value) { Put(&value, 16); }

void BinaryWriter::Write(char16_t value) { PutEncoded(m_Encoding->Encode(&value, 1), false); }

void BinaryWriter::Write(String* value)
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    PutEncoded(m_Encoding->Encode(value->Chars(), static_cast<size_t>(value->Length())), true);
}

void BinaryWriter::Write(Array<uint8_t>* buffer)
{
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    CheckedStream()->Write(buffer, 0, buffer->Length());
}

void BinaryWriter::Write(Array<uint8_t>* buffer, int32_t index, int32_t count)
{
    CheckBufferArguments(buffer, index, count);
    CheckedStream()->Write(buffer, index, count);
}

void BinaryWriter::Write(Array<char16_t>* chars)
{
    if (chars == nullptr)
        ThrowArgumentNull("chars");
    PutEncoded(m_Encoding->Encode(chars->Data(), static_cast<size_t>(chars->Length())), false);
}

void BinaryWriter::Write7BitEncodedInt(int32_t value)
{
    // The cast to uint32_t keeps a negative value to five bytes: -1 becomes FF FF FF FF 0F.
    // Widened straight to 64 bits it would be sign-extended to ten bytes and overrun this array.
    uint8_t bytes[5];
    Put(bytes, Put7Bit(bytes, static_cast<uint32_t>(value)));
}

void BinaryWriter::Write7BitEncodedInt64(int64_t value)
{
    // Nine groups of seven hold 63 bits, so the 64th needs a tenth byte: -1 gives nine times FF
    // and then 01.
    uint8_t bytes[10];
    Put(bytes, Put7Bit(bytes, static_cast<uint64_t>(value)));
}

int64_t BinaryWriter::Seek(int32_t offset, SeekOrigin origin) { return CheckedStream()->Seek(offset, origin); }

void BinaryWriter::Flush() { CheckedStream()->Flush(); }

void BinaryWriter::Dispose()
{
    if (m_Disposed)
        return;
    // Set before the stream is touched: if its Flush or Dispose throws, a second call returns at
    // once and does not try again.
    m_Disposed = true;
    if (m_Stream == nullptr)
        return;
    if (m_LeaveOpen)
        m_Stream->Flush();
    else
        m_Stream->Dispose();
}

}  // namespace Transil
