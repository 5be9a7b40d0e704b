/*
 * Routes the public stream calls to the class of the stream at hand and supplies what a stream
 * does when its class overrides nothing. Each dispatcher passes its arguments to CallVirtual with
 * the matching Impl function; the class record ties that function to the script name a derived
 * class overrides. CopyTo and ReadExactly are built on the dispatchers, so they work over whatever
 * Read and Write the derived class supplies. No buffer or position is kept here.
 */
#include "Platform/Transil/Stream.h"

#include "Platform/Transil/Internal/IoErrors.h"

TRANSIL_DEFINE_ENUM(Transil::SeekOrigin, "System.IO", "SeekOrigin", "mscorlib")
{
    // The numbers must stay equal to the SeekOrigin enumerators in the header.
    b.Value("Begin", 0).Value("Current", 1).Value("End", 2);
}

namespace Transil {

TRANSIL_DEFINE_CLASS(Stream, "System.IO", "Stream", "mscorlib", Object)
{
    b.Flags(kClassAbstract);
    b.Interface<IDisposable>();
    TRANSIL_METHOD_AS(CanReadImpl, "get_CanRead").Virtual();
    TRANSIL_METHOD_AS(CanWriteImpl, "get_CanWrite").Virtual();
    TRANSIL_METHOD_AS(CanSeekImpl, "get_CanSeek").Virtual();
    TRANSIL_METHOD_AS(LengthImpl, "get_Length").Virtual();
    TRANSIL_METHOD_AS(PositionImpl, "get_Position").Virtual();
    TRANSIL_METHOD_AS(SetPositionImpl, "set_Position").Virtual();
    TRANSIL_METHOD_AS(ReadImpl, "Read").Virtual();
    TRANSIL_METHOD_AS(WriteImpl, "Write").Virtual();
    TRANSIL_METHOD_AS(ReadByteImpl, "ReadByte").Virtual();
    TRANSIL_METHOD_AS(WriteByteImpl, "WriteByte").Virtual();
    TRANSIL_METHOD_AS(SeekImpl, "Seek").Virtual();
    TRANSIL_METHOD_AS(SetLengthImpl, "SetLength").Virtual();
    TRANSIL_METHOD_AS(FlushImpl, "Flush").Virtual();
    TRANSIL_METHOD_AS(DisposeImpl, "Dispose").Virtual();
    // Close is recorded without Virtual(): it calls Dispose, which dispatches, so overriding
    // Dispose changes both.
    TRANSIL_METHOD(Close);
    TRANSIL_OVERLOAD(CopyTo, void(Stream::*)(Stream*));
    TRANSIL_OVERLOAD(CopyTo, void(Stream::*)(Stream*, int32_t));
    TRANSIL_METHOD(ReadExactly);
}

bool Stream::get_CanRead() { return CallVirtual<&Stream::CanReadImpl>(this); }
bool Stream::get_CanWrite() { return CallVirtual<&Stream::CanWriteImpl>(this); }
bool Stream::get_CanSeek() { return CallVirtual<&Stream::CanSeekImpl>(this); }
int64_t Stream::get_Length() { return CallVirtual<&Stream::LengthImpl>(this); }
int64_t Stream::get_Position() { return CallVirtual<&Stream::PositionImpl>(this); }
void Stream::set_Position(int64_t value) { CallVirtual<&Stream::SetPositionImpl>(this, value); }
int32_t Stream::Read(Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    return CallVirtual<&Stream::ReadImpl>(this, buffer, offset, count);
}
void Stream::Write(Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CallVirtual<&Stream::WriteImpl>(this, buffer, offset, count);
}
int32_t Stream::ReadByte() { return CallVirtual<&Stream::ReadByteImpl>(this); }
void Stream::WriteByte(uint8_t value) { CallVirtual<&Stream::WriteByteImpl>(this, value); }
int64_t Stream::Seek(int64_t offset, SeekOrigin origin) { return CallVirtual<&Stream::SeekImpl>(this, offset, origin); }
void Stream::SetLength(int64_t value) { CallVirtual<&Stream::SetLengthImpl>(this, value); }
void Stream::Flush() { CallVirtual<&Stream::FlushImpl>(this); }
void Stream::Dispose() { CallVirtual<&Stream::DisposeImpl>(this); }

void Stream::CopyTo(Stream* destination) { CopyTo(destination, 81920); }

void Stream::CopyTo(Stream* destination, int32_t bufferSize)
{
    if (destination == nullptr)
        ThrowArgumentNull("destination");
    if (bufferSize <= 0)
        ThrowArgumentOutOfRange("bufferSize", "Positive number required.");
    if (!get_CanRead())
        ThrowReadNotSupported();
    if (!destination->get_CanWrite())
        ThrowWriteNotSupported();
    Array<uint8_t>* buffer = Array<uint8_t>::New(bufferSize);
    // Read may return fewer bytes than asked for, so just the bytes it returned are written on.
    // With 10 bytes left and a bufferSize of 4 the pieces could be 4, 4 and 2; the next Read gives
    // 0 and ends the loop. Copying starts at the current position, and the destination is not
    // flushed.
    for (int32_t read; (read = Read(buffer, 0, bufferSize)) > 0;)
        destination->Write(buffer, 0, read);
}

void Stream::ReadExactly(Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    // Checked before the loop, so bad arguments are caught even when count is 0 and no read
    // follows. The loop keeps offset + count constant, so the checked range holds for the later
    // reads too.
    CheckBufferArguments(buffer, offset, count);
    while (count > 0) {
        int32_t read = Read(buffer, offset, count);
        if (read <= 0)
            ThrowEndOfStream();
        offset += read;
        count -= read;
    }
}

// The Throw helpers must not return, as these bodies have no return statement. Length and position
// count as seeking here, in line with CanSeekImpl giving false.
int64_t Stream::LengthImpl() { ThrowSeekNotSupported(); }
int64_t Stream::PositionImpl() { ThrowSeekNotSupported(); }
void Stream::SetPositionImpl(int64_t) { ThrowSeekNotSupported(); }
int32_t Stream::ReadImpl(Array<uint8_t>*, int32_t, int32_t) { ThrowReadNotSupported(); }
void Stream::WriteImpl(Array<uint8_t>*, int32_t, int32_t) { ThrowWriteNotSupported(); }
int64_t Stream::SeekImpl(int64_t, SeekOrigin) { ThrowSeekNotSupported(); }
void Stream::SetLengthImpl(int64_t) { ThrowSeekNotSupported(); }

// Goes through the dispatching Read, so a class that overrides just Read gets ReadByte too. The
// byte widens to 0..255 and cannot be mistaken for the -1 of the end.
int32_t Stream::ReadByteImpl()
{
    Array<uint8_t>* one = Array<uint8_t>::New(1);
    return Read(one, 0, 1) == 1 ? one->Data()[0] : -1;
}

void Stream::WriteByteImpl(uint8_t value)
{
    Array<uint8_t>* one = Array<uint8_t>::New(1);
    one->Data()[0] = value;
    Write(one, 0, 1);
}

}  // namespace Transil
