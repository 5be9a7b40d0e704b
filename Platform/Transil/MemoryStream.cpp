/*
 * Implements a byte stream over one array, in two modes: a growing stream that replaces its array
 * when room runs out, and a fixed one over a slice of an array given by the caller. Position,
 * length and capacity are indexes into the array, not offsets from the stream's start, so the
 * getters subtract m_Origin and the setters add it. Writes pass through WriteAt, which asks
 * EnsureCapacity for room, and that grows through set_Capacity.
 */
#include "Platform/Transil/MemoryStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Internal/IoErrors.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(MemoryStream, "System.IO", "MemoryStream", "mscorlib", Stream)
{
    TRANSIL_FIELD(m_Buffer).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Origin).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Position).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Length).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Capacity).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Expandable).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Writable).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Exposable).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_IsOpen).Flags(kFieldPrivate);
    // Ctor is overloaded, so each registration spells out the signature to pick one.
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(MemoryStream::*)());
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(MemoryStream::*)(int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(MemoryStream::*)(Array<uint8_t>*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(MemoryStream::*)(Array<uint8_t>*, bool));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(MemoryStream::*)(Array<uint8_t>*, int32_t, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(MemoryStream::*)(Array<uint8_t>*, int32_t, int32_t, bool));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(MemoryStream::*)(Array<uint8_t>*, int32_t, int32_t, bool, bool));
    TRANSIL_METHOD(ToArray);
    TRANSIL_METHOD(GetBuffer);
    TRANSIL_METHOD(get_Capacity);
    TRANSIL_METHOD(set_Capacity);
    TRANSIL_METHOD(WriteTo);
    TRANSIL_METHOD_AS(CanReadImpl, "get_CanRead");
    TRANSIL_METHOD_AS(CanWriteImpl, "get_CanWrite");
    TRANSIL_METHOD_AS(CanSeekImpl, "get_CanSeek");
    TRANSIL_METHOD_AS(LengthImpl, "get_Length");
    TRANSIL_METHOD_AS(PositionImpl, "get_Position");
    TRANSIL_METHOD_AS(SetPositionImpl, "set_Position");
    TRANSIL_METHOD_AS(ReadImpl, "Read");
    TRANSIL_METHOD_AS(WriteImpl, "Write");
    TRANSIL_METHOD_AS(ReadByteImpl, "ReadByte");
    TRANSIL_METHOD_AS(WriteByteImpl, "WriteByte");
    TRANSIL_METHOD_AS(SeekImpl, "Seek");
    TRANSIL_METHOD_AS(SetLengthImpl, "SetLength");
    TRANSIL_METHOD_AS(FlushImpl, "Flush");
    TRANSIL_METHOD_AS(DisposeImpl, "Dispose");
}

namespace {

// Caps the doubling in EnsureCapacity; a request beyond it is still passed on as it is.
constexpr int32_t kMaxArrayLength = 0x7FFFFFC7;
constexpr const char* kTooLong = "Stream was too long.";

}  // namespace

void MemoryStream::Ctor() { Ctor(0); }

// Sets neither origin, position nor length, so it counts on those fields being zero in a new
// object. Capacity 0 leaves m_Buffer null, which the other methods allow for.
void MemoryStream::Ctor(int32_t capacity)
{
    if (capacity < 0)
        ThrowArgumentOutOfRange("capacity", "Non-negative number required.");
    m_Buffer = capacity > 0 ? Array<uint8_t>::New(capacity) : nullptr;
    m_Capacity = capacity;
    m_Expandable = m_Writable = m_Exposable = m_IsOpen = true;
}

void MemoryStream::Ctor(Array<uint8_t>* buffer) { Ctor(buffer, true); }

void MemoryStream::Ctor(Array<uint8_t>* buffer, bool writable)
{
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    Ctor(buffer, 0, buffer->Length(), writable, false);
}

void MemoryStream::Ctor(Array<uint8_t>* buffer, int32_t index, int32_t count) { Ctor(buffer, index, count, true); }

void MemoryStream::Ctor(Array<uint8_t>* buffer, int32_t index, int32_t count, bool writable)
{
    Ctor(buffer, index, count, writable, false);
}

void MemoryStream::Ctor(Array<uint8_t>* buffer, int32_t index, int32_t count, bool writable, bool publiclyVisible)
{
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    if (index < 0)
        ThrowArgumentOutOfRange("index", "Non-negative number required.");
    if (count < 0)
        ThrowArgumentOutOfRange("count", "Non-negative number required.");
    // Index and array length are both non-negative here, so the subtraction can't overflow, as
    // index + count could. With 10 elements and index 8, a count of 2 passes and 3 throws.
    if (buffer->Length() - index < count)
        ThrowArgument(
            "Offset and length were out of bounds for the array or count is greater than the number of elements from "
            "index to the end of the source collection.");
    m_Buffer = buffer;
    m_Origin = m_Position = index;
    // Both are end indexes: index 4 and count 6 give 10, and LengthImpl then reports 10 - 4 = 6.
    m_Length = m_Capacity = index + count;
    m_Writable = writable;
    m_Exposable = publiclyVisible;
    m_Expandable = false;
    m_IsOpen = true;
}

void MemoryStream::CheckOpen() const
{
    if (!m_IsOpen)
        ThrowStreamClosed();
}

void MemoryStream::CheckWritable() const
{
    if (!m_Writable)
        ThrowWriteNotSupported();
}

// Has no open check, and DisposeImpl keeps the array, so the bytes can still be fetched after the
// stream is closed.
Array<uint8_t>* MemoryStream::ToArray()
{
    int32_t count = m_Length - m_Origin;
    Array<uint8_t>* copy = Array<uint8_t>::New(count);
    if (count > 0)
        std::memcpy(copy->Data(), m_Buffer->Data() + m_Origin, static_cast<size_t>(count));
    return copy;
}

// Returns the live array with its unused tail, not a copy. Later growth replaces m_Buffer, and an
// array handed out earlier then no longer follows the stream.
Array<uint8_t>* MemoryStream::GetBuffer()
{
    if (!m_Exposable)
        Raise<UnauthorizedAccessException>("MemoryStream's internal buffer cannot be accessed.");
    if (m_Buffer == nullptr)
        m_Buffer = Array<uint8_t>::New(0);
    return m_Buffer;
}

int32_t MemoryStream::get_Capacity()
{
    CheckOpen();
    return m_Capacity - m_Origin;
}

void MemoryStream::set_Capacity(int32_t value)
{
    if (value < m_Length - m_Origin)
        ThrowArgumentOutOfRange("value", "capacity was less than the current size.");
    CheckOpen();
    // A fixed stream accepts its present capacity as a no-op and rejects any other.
    if (!m_Expandable && value != m_Capacity - m_Origin)
        ThrowNotSupported("Memory stream is not expandable.");
    if (!m_Expandable || value == m_Capacity)
        return;
    // The buffer is null only for value 0, which the first check lets through only for an empty
    // stream, so the copy below never meets it.
    Array<uint8_t>* buffer = value > 0 ? Array<uint8_t>::New(value) : nullptr;
    if (m_Length > 0)
        std::memcpy(buffer->Data(), m_Buffer->Data(), static_cast<size_t>(m_Length));
    m_Buffer = buffer;
    m_Capacity = value;
}

// Returns true only when a new array was put in place, and callers use this to decide whether
// stale bytes need clearing. False means the room was already there; a fixed stream that is too
// small throws.
bool MemoryStream::EnsureCapacity(int32_t end)
{
    if (end <= m_Capacity)
        return false;
    if (!m_Expandable)
        ThrowNotSupported("Memory stream is not expandable.");
    // Doubling in 64 bits can't overflow. Capacity 0 and end 10 give 256; capacity 256 and end 257
    // give 512.
    int64_t capacity = std::max<int64_t>({end, 256, int64_t(m_Capacity) * 2});
    set_Capacity(static_cast<int32_t>(std::min<int64_t>(capacity, std::max(end, kMaxArrayLength))));
    return true;
}

void MemoryStream::WriteTo(Stream* stream)
{
    if (stream == nullptr)
        ThrowArgumentNull("stream");
    CheckOpen();
    // Gives the target an empty array instead of null when the stream has never held a byte.
    if (m_Buffer == nullptr)
        m_Buffer = Array<uint8_t>::New(0);
    stream->Write(m_Buffer, m_Origin, m_Length - m_Origin);
}

int64_t MemoryStream::LengthImpl()
{
    CheckOpen();
    return m_Length - m_Origin;
}

int64_t MemoryStream::PositionImpl()
{
    CheckOpen();
    return m_Position - m_Origin;
}

void MemoryStream::SetPositionImpl(int64_t value)
{
    if (value < 0)
        ThrowArgumentOutOfRange("value", "Non-negative number required.");
    CheckOpen();
    // A position past the length is accepted and leaves the length alone; the gap is zeroed when
    // WriteAt next writes there.
    if (value > INT32_MAX - m_Origin)
        ThrowArgumentOutOfRange("value", "Stream length must be non-negative and less than 2^31 - 1 - origin.");
    m_Position = m_Origin + static_cast<int32_t>(value);
}

int32_t MemoryStream::ReadImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckBufferArguments(buffer, offset, count);
    CheckOpen();
    // Negative when the position is past the end, which reads as end of stream. The early return
    // also comes before a null m_Buffer could be touched.
    int32_t available = std::min(m_Length - m_Position, count);
    if (available <= 0)
        return 0;
    // memmove, since the caller may pass the stream's own array.
    std::memmove(buffer->Data() + offset, m_Buffer->Data() + m_Position, static_cast<size_t>(available));
    m_Position += available;
    return available;
}

int32_t MemoryStream::ReadByteImpl()
{
    CheckOpen();
    if (m_Position >= m_Length)
        return -1;
    return m_Buffer->Data()[m_Position++];
}

void MemoryStream::WriteAt(const uint8_t* bytes, int32_t count)
{
    // Summed in 64 bits because position plus count can exceed INT32_MAX.
    int64_t end = int64_t(m_Position) + count;
    if (end > INT32_MAX)
        ThrowIoMessage(kTooLong);
    if (end > m_Length) {
        // With length 4 and position 6, writing one byte into existing room clears indexes 4 and 5
        // and makes the length 7.
        bool gap = m_Position > m_Length;
        bool grown = EnsureCapacity(static_cast<int32_t>(end));
        // A new array is zeroed; an old one may hold bytes from before a SetLength that shortened it.
        if (gap && !grown)
            std::memset(m_Buffer->Data() + m_Length, 0, static_cast<size_t>(m_Position - m_Length));
        m_Length = static_cast<int32_t>(end);
    }
    std::memmove(m_Buffer->Data() + m_Position, bytes, static_cast<size_t>(count));
    m_Position = static_cast<int32_t>(end);
}

void MemoryStream::WriteImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckBufferArguments(buffer, offset, count);
    CheckOpen();
    CheckWritable();
    if (count > 0)
        WriteAt(buffer->Data() + offset, count);
}

void MemoryStream::WriteByteImpl(uint8_t value)
{
    CheckOpen();
    CheckWritable();
    WriteAt(&value, 1);
}

int64_t MemoryStream::SeekImpl(int64_t offset, SeekOrigin origin)
{
    CheckOpen();
    // With this upper bound and a 32-bit base, base + offset can't overflow 64 bits; a very
    // negative offset is caught by the m_Origin check.
    if (offset > INT32_MAX)
        ThrowArgumentOutOfRange("offset", "Stream length must be non-negative and less than 2^31 - 1 - origin.");
    int64_t base;
    switch (origin) {
    case SeekOrigin::Begin:
        base = m_Origin;
        break;
    case SeekOrigin::Current:
        base = m_Position;
        break;
    case SeekOrigin::End:
        base = m_Length;
        break;
    default:
        ThrowArgument("Invalid seek origin.", "loc");
    }
    // Origin 4, end index 10 and offset -2 from End give target 8, returned as position 4.
    int64_t target = base + offset;
    if (target < m_Origin)
        ThrowIoMessage("An attempt was made to move the position before the beginning of the stream.");
    if (target > INT32_MAX)
        ThrowArgumentOutOfRange("offset", "Stream length must be non-negative and less than 2^31 - 1 - origin.");
    m_Position = static_cast<int32_t>(target);
    return m_Position - m_Origin;
}

void MemoryStream::SetLengthImpl(int64_t value)
{
    if (value < 0 || value > INT32_MAX - m_Origin)
        ThrowArgumentOutOfRange("value", "Stream length must be non-negative and less than 2^31 - 1 - origin.");
    CheckOpen();
    CheckWritable();
    int32_t end = m_Origin + static_cast<int32_t>(value);
    // Growth brings zeroed bytes, so clearing is needed only when the old array's room is reused.
    bool grown = EnsureCapacity(end);
    if (!grown && end > m_Length)
        std::memset(m_Buffer->Data() + m_Length, 0, static_cast<size_t>(end - m_Length));
    m_Length = end;
    if (m_Position > end)
        m_Position = end;
}

// Closes by flags alone: with the array and m_Exposable left in place, GetBuffer keeps working
// too.
void MemoryStream::DisposeImpl()
{
    m_IsOpen = false;
    m_Writable = false;
    m_Expandable = false;
}

// The pointer leads into m_Buffer, so it stops matching the stream once growth replaces the array.
// Null comes with *available 0 at or past the end.
const uint8_t* MemoryStream::PeekBytes(int32_t* available)
{
    CheckOpen();
    *available = std::max(0, m_Length - m_Position);
    return *available > 0 ? m_Buffer->Data() + m_Position : nullptr;
}

// Does no checks: count must be at most what PeekBytes reported, or the position leaves the data.
void MemoryStream::Skip(int32_t count) { m_Position += count; }

}  // namespace Transil
