/*
 * Decodes numbers, characters, strings and byte runs from a stream. Fixed-size values come through
 * Next and runs of any length through ReadInto; both pass CheckedStream first, so a disposed
 * reader fails before a byte is consumed. Both also take a plain MemoryStream's bytes straight
 * from its array. The reader holds no bytes ahead of its caller, so the stream's position is also
 * the reader's, and PeekChar depends on that to step back.
 */
#include "Platform/Transil/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Internal/IoErrors.h"
#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/String.h"

namespace Transil {

static_assert(std::endian::native == std::endian::little, "numbers are copied as they lie in memory");

TRANSIL_DEFINE_CLASS(BinaryReader, "System.IO", "BinaryReader", "mscorlib", Object)
{
    b.Interface<IDisposable>();
    TRANSIL_FIELD(m_Stream).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Encoding).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Buffer).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_LeaveOpen).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Disposed).Flags(kFieldPrivate);
    // Ctor is overloaded, so each registration has to spell out the signature it means.
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(BinaryReader::*)(Stream*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(BinaryReader::*)(Stream*, Encoding*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(BinaryReader::*)(Stream*, Encoding*, bool));
    TRANSIL_METHOD(get_BaseStream);
    TRANSIL_METHOD(ReadBoolean);
    TRANSIL_METHOD(ReadByte);
    TRANSIL_METHOD(ReadSByte);
    TRANSIL_METHOD(ReadChar);
    TRANSIL_METHOD(ReadInt16);
    TRANSIL_METHOD(ReadUInt16);
    TRANSIL_METHOD(ReadInt32);
    TRANSIL_METHOD(ReadUInt32);
    TRANSIL_METHOD(ReadInt64);
    TRANSIL_METHOD(ReadUInt64);
    TRANSIL_METHOD(ReadSingle);
    TRANSIL_METHOD(ReadDouble);
    TRANSIL_METHOD(ReadDecimal);
    TRANSIL_METHOD(ReadString);
    TRANSIL_METHOD(ReadBytes);
    TRANSIL_METHOD(Read);
    TRANSIL_METHOD(PeekChar);
    TRANSIL_METHOD(Read7BitEncodedInt);
    TRANSIL_METHOD(Read7BitEncodedInt64);
    TRANSIL_METHOD(Close);
    TRANSIL_METHOD(Dispose);
}

namespace {

constexpr int32_t kPiece = 64 * 1024;  // long strings and byte runs are read this much at a time

// The bytes may lie at any alignment inside a MemoryStream's array, so they are copied out, not
// read through a cast pointer.
template <class T>
T Load(const uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

}  // namespace

void BinaryReader::Ctor(Stream* input) { Ctor(input, Encoding::get_Default(), false); }
void BinaryReader::Ctor(Stream* input, Encoding* encoding) { Ctor(input, encoding, false); }

void BinaryReader::Ctor(Stream* input, Encoding* encoding, bool leaveOpen)
{
    if (input == nullptr)
        ThrowArgumentNull("input");
    if (encoding == nullptr)
        ThrowArgumentNull("encoding");
    if (!input->get_CanRead())
        ThrowArgument("Stream was not readable.");
    m_Stream = input;
    m_Encoding = encoding;
    // Sixteen bytes is the widest fixed-size value, the decimal. Next must not be asked for more.
    m_Buffer = Array<uint8_t>::New(16);
    m_LeaveOpen = leaveOpen;
}

// Dispose leaves m_Stream set, so the flag has to be tested as well as the pointer.
Stream* BinaryReader::CheckedStream()
{
    if (m_Disposed || m_Stream == nullptr)
        ThrowFileClosed();
    return m_Stream;
}

// The result points into the stream's array or into m_Buffer, which the next call may overwrite.
// Callers must copy the value out before they read again.
const uint8_t* BinaryReader::Next(int32_t count)
{
    Stream* stream = CheckedStream();
    // The test is for the exact class: a stream derived from MemoryStream takes the general path,
    // so a Read of its own is respected.
    if (stream->m_Class == MemoryStream::StaticClass()) {  // straight from the array underneath
        auto* memory = static_cast<MemoryStream*>(stream);
        int32_t available;
        const uint8_t* bytes = memory->PeekBytes(&available);
        if (available < count) {
            // A short read still uses up what was left: with 3 bytes remaining, ReadInt32 raises
            // and leaves the position at the end.
            memory->Skip(available);
            ThrowEndOfStream();
        }
        memory->Skip(count);
        return bytes;
    }
    stream->ReadExactly(m_Buffer, 0, count);
    return m_Buffer->Data();
}

// `out` grows only as bytes arrive, so a claimed count of 2^31 - 1 costs no more than one piece in
// advance. Bytes appended before a raise stay in `out`, and ReadBytes builds its result from them.
void BinaryReader::ReadInto(std::string& out, int32_t count)
{
    Stream* stream = CheckedStream();
    Array<uint8_t>* piece = nullptr;
    while (count > 0) {
        if (stream->m_Class == MemoryStream::StaticClass()) {
            auto* memory = static_cast<MemoryStream*>(stream);
            int32_t available;
            const uint8_t* bytes = memory->PeekBytes(&available);
            int32_t taken = std::min(available, count);
            out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(taken));
            memory->Skip(taken);
            if (taken < count)
                ThrowEndOfStream();
            return;
        }
        // Made once and no larger than needed: 10 bytes for a count of 10, 65536 for a count of
        // 100000, whose last 34464 bytes reuse the same piece.
        if (piece == nullptr)
            piece = Array<uint8_t>::New(std::min(count, kPiece));
        int32_t read = stream->Read(piece, 0, std::min(count, piece->Length()));
        // Read may give fewer bytes than asked for without being at the end; only a result of zero
        // or less ends the loop.
        if (read <= 0)
            ThrowEndOfStream();
        out.append(reinterpret_cast<const char*>(piece->Data()), static_cast<size_t>(read));
        count -= read;
    }
}

// Any byte other than zero counts as true.
bool BinaryReader::ReadBoolean() { return *Next(1) != 0; }
uint8_t BinaryReader::ReadByte() { return *Next(1); }
int8_t BinaryReader::ReadSByte() { return static_cast<int8_t>(*Next(1)); }
int16_t BinaryReader::ReadInt16() { return Load<int16_t>(Next(2)); }
uint16_t BinaryReader::ReadUInt16() { return Load<uint16_t>(Next(2)); }
int32_t BinaryReader::ReadInt32() { return Load<int32_t>(Next(4)); }
uint32_t BinaryReader::ReadUInt32() { return Load<uint32_t>(Next(4)); }
int64_t BinaryReader::ReadInt64() { return Load<int64_t>(Next(8)); }
uint64_t BinaryReader::ReadUInt64() { return Load<uint64_t>(Next(8)); }
float BinaryReader::ReadSingle() { return Load<float>(Next(4)); }
double BinaryReader::ReadDouble() { return Load<double>(Next(8)); }

Decimal BinaryReader::ReadDecimal()
{
    // All 16 bytes are consumed before the words are checked, so a refused decimal leaves the
    // stream just behind it.
    const uint8_t* bytes = Next(16);
    Decimal value{};
    if (!Decimal::TryFromWords(Load<uint32_t>(bytes), Load<uint32_t>(bytes + 4), Load<uint32_t>(bytes + 8),
                               Load<uint32_t>(bytes + 12), value))
        ThrowIoMessage(
            "The stream holds no valid decimal: its flags word has bits other than the sign and a "
            "scale of at most 28.");
    return value;
}

// UTF-8 is fetched byte by byte because the length is known only from the lead, and bytes beyond
// the character must stay in the stream.
char16_t BinaryReader::ReadChar()
{
    uint8_t bytes[4];
    int32_t count;
    if (m_Encoding->m_CodePage == Encoding::kUtf8) {
        bytes[0] = *Next(1);
        // For example 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. A stray
        // continuation byte such as 0x82 gives 1 and is left to the decoder.
        count = bytes[0] >= 0xF0 && bytes[0] < 0xF8 ? 4 : bytes[0] >= 0xE0 ? 3 : bytes[0] >= 0xC0 ? 2 : 1;
        for (int32_t i = 1; i < count; ++i) {
            bytes[i] = *Next(1);
            if ((bytes[i] & 0xC0) != 0x80)
                return 0xFFFD;  // the lead promised more than came
        }
    } else if (m_Encoding->m_CodePage == Encoding::kAscii) {
        bytes[0] = *Next(1);
        count = 1;
    } else {
        std::memcpy(bytes, Next(2), 2);
        count = 2;
    }
    std::u16string decoded;
    m_Encoding->AppendDecoded(bytes, static_cast<size_t>(count), decoded);
    // A supplementary character decodes to two UTF-16 units, which do not fit the return type.
    return decoded.size() == 1 ? decoded[0] : 0xFFFD;
}

int32_t BinaryReader::PeekChar()
{
    Stream* stream = CheckedStream();
    if (!stream->get_CanSeek())
        return -1;
    // Saved before the read and restored after a failure too: for a cut-off E2 82 the result is -1
    // and both bytes are still there to read.
    int64_t position = stream->get_Position();
    if (position >= stream->get_Length())
        return -1;
    int32_t result;
    try {
        result = ReadChar();
    } catch (const ScriptException&) {
        result = -1;  // a character cut off by the end
    }
    stream->set_Position(position);
    return result;
}

// Each byte adds 7 bits, lowest first: AC 02 is 0x2C plus 2 << 7, that is 44 + 256 = 300.
int32_t BinaryReader::Read7BitEncodedInt()
{
    uint32_t value = 0;
    for (int32_t shift = 0; shift < 35; shift += 7) {
        uint8_t byte = ReadByte();
        // The fifth byte can fill only bits 28 to 31. A larger value would overflow or, with bit 7
        // set, announce a sixth byte.
        if (shift == 28 && byte > 0x0F)
            break;
        value |= uint32_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return static_cast<int32_t>(value);
    }
    ThrowFormat("Too many bytes in what should have been a 7-bit encoded integer.");
}

int64_t BinaryReader::Read7BitEncodedInt64()
{
    uint64_t value = 0;
    for (int32_t shift = 0; shift < 70; shift += 7) {
        uint8_t byte = ReadByte();
        // Nine groups fill 63 bits, so the tenth byte has a single bit to give.
        if (shift == 63 && byte > 0x01)
            break;
        value |= uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return static_cast<int64_t>(value);
    }
    ThrowFormat("Too many bytes in what should have been a 7-bit encoded integer.");
}

String* BinaryReader::ReadString()
{
    CheckedStream();
    int32_t length = Read7BitEncodedInt();
    // Five bytes can encode all 32 bits, so FF FF FF FF 0F arrives here as -1.
    if (length < 0)
        ThrowIoMessage("BinaryReader encountered an invalid string length of " + std::to_string(length) +
                       " characters.");
    if (length == 0)
        return String::Empty();
    std::string bytes;
    ReadInto(bytes, length);
    // Decoding waits until all bytes are together; a character split between two pieces would
    // otherwise be damaged.
    return m_Encoding->Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

Array<uint8_t>* BinaryReader::ReadBytes(int32_t count)
{
    if (count < 0)
        ThrowArgumentOutOfRange("count", "Non-negative number required.");
    CheckedStream();
    std::string bytes;
    try {
        ReadInto(bytes, count);
    } catch (const ScriptException& e) {
        if (!e.Get()->m_Class->IsSubclassOf(EndOfStreamException::StaticClass()))
            throw;  // a short read is no error here: the bytes before the end are the result
    }
    // Sized by what came, not by `count`: asking for 1000000 with 3 left gives 3 bytes, and at the
    // end an empty array, not null.
    Array<uint8_t>* result = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(result->Data(), bytes.data(), bytes.size());
    return result;
}

// One call to the stream's own Read, whose count is returned as it is: a short result raises
// nothing here.
int32_t BinaryReader::Read(Array<uint8_t>* buffer, int32_t index, int32_t count)
{
    CheckBufferArguments(buffer, index, count);
    return CheckedStream()->Read(buffer, index, count);
}

void BinaryReader::Dispose()
{
    if (m_Disposed)
        return;
    // Set before the stream is closed, so a repeated or nested call returns at once. m_Stream is
    // kept, and get_BaseStream still answers afterwards.
    m_Disposed = true;
    if (!m_LeaveOpen && m_Stream != nullptr)
        m_Stream->Dispose();
}

}  // namespace Transil
