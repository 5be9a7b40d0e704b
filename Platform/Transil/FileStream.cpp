/*
 * Implements a file stream over a POSIX descriptor with one buffer that serves either reading or
 * writing. Reads first flush pending writes, and writes first give back bytes read ahead, so the
 * buffer holds data for one direction at a time. The file position field follows the descriptor's
 * own offset, and the position seen by callers is worked out from it and the buffer counters. The
 * constructor opens the descriptor, and disposing or finalizing flushes and closes it.
 */
#include "Platform/Transil/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Internal/IoErrors.h"
#include "Platform/Transil/String.h"

TRANSIL_DEFINE_ENUM(Transil::FileMode, "System.IO", "FileMode", "mscorlib")
{
    b.Value("CreateNew", 1).Value("Create", 2).Value("Open", 3).Value("OpenOrCreate", 4);
    b.Value("Truncate", 5).Value("Append", 6);
}

TRANSIL_DEFINE_ENUM(Transil::FileAccess, "System.IO", "FileAccess", "mscorlib")
{
    // The values combine as bits, 1 for reading and 2 for writing with 3 for both, and the
    // constructor tests them one by one.
    b.Value("Read", 1).Value("Write", 2).Value("ReadWrite", 3);
}

namespace Transil {

TRANSIL_DEFINE_CLASS(FileStream, "System.IO", "FileStream", "mscorlib", Stream)
{
    TRANSIL_FIELD(m_Name).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Buffer).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_FilePosition).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_AppendStart).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Handle).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_ReadPosition).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_ReadLength).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_WriteLength).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_CanRead).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_CanWrite).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_CanSeek).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_IsOpen).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(FileStream::*)(String*, FileMode));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(FileStream::*)(String*, FileMode, FileAccess));
    TRANSIL_METHOD(get_Name);
    TRANSIL_OVERLOAD(Flush, void(FileStream::*)(bool));
    // The Impl functions are recorded under their script names, so lookups by name find
    // get_CanRead or Read and not the C++ names.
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
    b.Finalizer<&FileStream::Finalize>();
}

namespace {

const char* ModeName(FileMode mode)
{
    // Indexed by the enum value. The values start at 1, hence the empty first entry, and the
    // caller must have checked the range before.
    static const char* const kNames[] = {"", "CreateNew", "Create", "Open", "OpenOrCreate", "Truncate", "Append"};
    return kNames[static_cast<int32_t>(mode)];
}

}  // namespace

void FileStream::Ctor(String* path, FileMode mode)
{
    // Append gets write access only, because the other constructor rejects it with anything more.
    Ctor(path, mode, mode == FileMode::Append ? FileAccess::Write : FileAccess::ReadWrite);
}

void FileStream::Ctor(String* path, FileMode mode, FileAccess access)
{
    // All arguments are checked before the open, so a bad combination can neither create nor empty
    // a file.
    std::string name = CheckedPath(path);
    if (mode < FileMode::CreateNew || mode > FileMode::Append)
        ThrowArgumentOutOfRange("mode", "Enum value was out of legal range.");
    if (access < FileAccess::Read || access > FileAccess::ReadWrite)
        ThrowArgumentOutOfRange("access", "Enum value was out of legal range.");
    // Modes that must create, empty or extend a file need write access. OpenOrCreate is allowed,
    // as reading from a newly created empty file is harmless.
    if (access == FileAccess::Read && mode != FileMode::Open && mode != FileMode::OpenOrCreate)
        ThrowArgument(
            (std::string("Combining FileMode: ") + ModeName(mode) + " with FileAccess: Read is invalid.").c_str(),
            "access");
    if (mode == FileMode::Append && access != FileAccess::Write)
        ThrowArgument("Append access can be requested only in write-only mode.", "mode");

    int flags = O_CLOEXEC;
    flags |= access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
    switch (mode) {
    case FileMode::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case FileMode::Create:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FileMode::OpenOrCreate:
    // Append does not use O_APPEND. The offset is moved to the end once, further down, and
    // m_AppendStart then keeps seeks and truncation away from the older data.
    case FileMode::Append:
        flags |= O_CREAT;
        break;
    case FileMode::Truncate:
        flags |= O_TRUNC;
        break;
    case FileMode::Open:
        break;
    }
    int fd;
    do
        fd = ::open(name.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        ThrowIoError(errno, name);
    struct stat status;
    // A folder can be opened for reading, so it is recognised only here. The object does not own
    // the descriptor yet, so it is closed by hand before the throw.
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(fd);
        ThrowIoError(EISDIR, name);
    }
    m_Handle = fd;
    m_IsOpen = true;  // from here on the finalizer closes it
    m_Name = path;
    m_CanRead = (static_cast<int32_t>(access) & 1) != 0;
    m_CanWrite = (static_cast<int32_t>(access) & 2) != 0;
    // Pipes and terminals are not regular files, so they count as not seekable, and Length,
    // Position and Seek then raise an exception.
    m_CanSeek = S_ISREG(status.st_mode) && ::lseek(fd, 0, SEEK_CUR) >= 0;
    // A negative value means no append limit. Zero would be a real one, for a file that was empty
    // when opened, so the checks compare with >= 0.
    m_AppendStart = -1;
    if (mode == FileMode::Append && m_CanSeek) {
        m_FilePosition = ::lseek(fd, 0, SEEK_END);
        m_AppendStart = m_FilePosition;
    }
}

void FileStream::CheckOpen() const
{
    if (!m_IsOpen)
        ThrowFileClosed();
}

void FileStream::ThrowFailed(int error) const { ThrowIoError(error, String::ToUtf8(m_Name)); }

// Allocated on first use, so a stream that is opened and closed without any buffered transfer
// never pays for it.
void FileStream::EnsureBuffer()
{
    if (m_Buffer == nullptr)
        m_Buffer = Array<uint8_t>::New(kBufferSize);
}

// Returns the number of bytes read, which may be less than count; zero means the end of the file.
int32_t FileStream::ReadFromFile(uint8_t* into, int32_t count)
{
    ssize_t read;
    do
        read = ::read(m_Handle, into, static_cast<size_t>(count));
    while (read < 0 && errno == EINTR);
    if (read < 0)
        ThrowFailed(errno);
    m_FilePosition += read;
    return static_cast<int32_t>(read);
}

void FileStream::WriteToFile(const uint8_t* bytes, int32_t count)
{
    // A write may take only part of the bytes, so the position, pointer and count advance by what
    // was really written. If a later round throws, the position still matches the descriptor.
    while (count > 0) {
        ssize_t written = ::write(m_Handle, bytes, static_cast<size_t>(count));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowFailed(errno);
        }
        m_FilePosition += written;
        bytes += written;
        count -= static_cast<int32_t>(written);
    }
}

void FileStream::FlushWrite()
{
    int32_t pending = m_WriteLength;
    if (pending == 0)
        return;
    // Cleared before writing, so if the write throws, a later flush, Dispose or the finalizer does
    // not send the same bytes a second time.
    m_WriteLength = 0;
    WriteToFile(m_Buffer->Data(), pending);
}

void FileStream::DropReadBuffer()
{
    // Reading ahead has moved the descriptor beyond what the caller consumed. If 1000 bytes were
    // fetched from the start and 100 taken, 900 are unread, and the offset goes back from 1000 to
    // 100.
    int32_t unread = m_ReadLength - m_ReadPosition;
    if (unread > 0 && m_CanSeek && ::lseek(m_Handle, -unread, SEEK_CUR) >= 0)
        m_FilePosition -= unread;
    m_ReadPosition = m_ReadLength = 0;
}

// With 10 bytes on disk, position 8 and 5 bytes pending, the length is 13; with 1 byte pending it
// stays 10, because the write ends inside the file.
int64_t FileStream::LengthImpl()
{
    CheckOpen();
    if (!m_CanSeek)
        ThrowSeekNotSupported();
    struct stat status;
    if (::fstat(m_Handle, &status) != 0)
        ThrowFailed(errno);
    // Buffered bytes count once they extend the file; a position past the end alone does not.
    return m_WriteLength > 0 ? std::max<int64_t>(status.st_size, m_FilePosition + m_WriteLength) : status.st_size;
}

int64_t FileStream::PositionImpl()
{
    CheckOpen();
    if (!m_CanSeek)
        ThrowSeekNotSupported();
    // Unread bytes lie behind the descriptor's offset and pending ones ahead of it. With an offset
    // of 1000, 900 unread bytes give position 100, while 20 pending bytes give 1020. Only one of
    // the two corrections is ever non-zero.
    return m_FilePosition - (m_ReadLength - m_ReadPosition) + m_WriteLength;
}

void FileStream::SetPositionImpl(int64_t value)
{
    if (value < 0)
        ThrowArgumentOutOfRange("value", "Non-negative number required.");
    SeekImpl(value, SeekOrigin::Begin);
}

int32_t FileStream::ReadImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckBufferArguments(buffer, offset, count);
    CheckOpen();
    if (!m_CanRead)
        ThrowReadNotSupported();
    // Pending bytes must leave first: they share the buffer that is about to be filled, and the
    // descriptor's offset is not yet past them.
    FlushWrite();
    int32_t available = m_ReadLength - m_ReadPosition;
    if (available == 0) {
        if (count >= kBufferSize)  // large reads skip the buffer
            return ReadFromFile(buffer->Data() + offset, count);
        EnsureBuffer();
        m_ReadPosition = 0;
        m_ReadLength = ReadFromFile(m_Buffer->Data(), kBufferSize);
        available = m_ReadLength;
    }
    // Hands out just what is buffered, even if the file has more: with 10 bytes left and 50 asked
    // for, it returns 10. Callers who need an exact count have to loop until they have it or get
    // 0.
    int32_t copied = std::min(available, count);
    std::memcpy(buffer->Data() + offset, m_Buffer->Data() + m_ReadPosition, static_cast<size_t>(copied));
    m_ReadPosition += copied;
    return copied;
}

int32_t FileStream::ReadByteImpl()
{
    if (m_ReadPosition < m_ReadLength && m_WriteLength == 0)
        return m_Buffer->Data()[m_ReadPosition++];
    CheckOpen();
    if (!m_CanRead)
        ThrowReadNotSupported();
    FlushWrite();
    EnsureBuffer();
    m_ReadPosition = 0;
    m_ReadLength = ReadFromFile(m_Buffer->Data(), kBufferSize);
    // The byte is widened from unsigned, so data gives 0 to 255 and cannot be confused with the -1
    // for the end of the file.
    return m_ReadLength > 0 ? m_Buffer->Data()[m_ReadPosition++] : -1;
}

void FileStream::WriteImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckBufferArguments(buffer, offset, count);
    CheckOpen();
    if (!m_CanWrite)
        ThrowWriteNotSupported();
    // Moves the descriptor back to the position the caller sees; otherwise the data would land
    // after the bytes that were only read ahead.
    if (m_ReadLength > 0)
        DropReadBuffer();
    const uint8_t* bytes = buffer->Data() + offset;
    if (m_WriteLength + count > kBufferSize) {
        // Older pending bytes go out before the new ones, whether these are written directly or
        // buffered, so the order in the file matches the order of the calls.
        FlushWrite();
        if (count >= kBufferSize) {  // large writes skip the buffer
            WriteToFile(bytes, count);
            return;
        }
    }
    EnsureBuffer();
    std::memcpy(m_Buffer->Data() + m_WriteLength, bytes, static_cast<size_t>(count));
    m_WriteLength += count;
}

void FileStream::WriteByteImpl(uint8_t value)
{
    CheckOpen();
    if (!m_CanWrite)
        ThrowWriteNotSupported();
    if (m_ReadLength > 0)
        DropReadBuffer();
    // A full buffer is emptied before the store, which keeps the index below within bounds. A byte
    // that fills the last place stays in memory until the next call that flushes.
    if (m_WriteLength == kBufferSize)
        FlushWrite();
    EnsureBuffer();
    m_Buffer->Data()[m_WriteLength++] = value;
}

int64_t FileStream::SeekImpl(int64_t offset, SeekOrigin origin)
{
    CheckOpen();
    if (!m_CanSeek)
        ThrowSeekNotSupported();
    if (origin < SeekOrigin::Begin || origin > SeekOrigin::End)
        ThrowArgument("Invalid seek origin.", "origin");
    // After this the file position and the size from fstat include everything written so far,
    // which both base values below depend on.
    FlushWrite();
    int64_t base = 0;
    if (origin == SeekOrigin::Current) {
        // Relative to the position the caller sees, not to the descriptor's offset, which is ahead
        // by the unread bytes.
        base = m_FilePosition - (m_ReadLength - m_ReadPosition);
    } else if (origin == SeekOrigin::End) {
        struct stat status;
        if (::fstat(m_Handle, &status) != 0)
            ThrowFailed(errno);
        base = status.st_size;
    }
    // For example, a file of 100 bytes with offset -10 from the end gives 90. A target past the
    // end is allowed; the file grows only if something is written there.
    int64_t target = base + offset;
    if (target < 0)
        ThrowIoMessage("An attempt was made to move the position before the beginning of the stream.");
    if (m_AppendStart >= 0 && target < m_AppendStart)
        ThrowIoMessage(
            "Unable seek backward to overwrite data that previously existed in a file opened in Append mode.");
    // Inside the read buffer: move within it.
    int64_t bufferStart = m_FilePosition - m_ReadLength;
    if (m_ReadLength > 0 && target >= bufferStart && target <= m_FilePosition) {
        m_ReadPosition = static_cast<int32_t>(target - bufferStart);
        return target;
    }
    m_ReadPosition = m_ReadLength = 0;
    if (::lseek(m_Handle, target, SEEK_SET) < 0)
        ThrowFailed(errno);
    m_FilePosition = target;
    return target;
}

void FileStream::SetLengthImpl(int64_t value)
{
    if (value < 0)
        ThrowArgumentOutOfRange("value", "Non-negative number required.");
    CheckOpen();
    if (!m_CanSeek)
        ThrowSeekNotSupported();
    if (!m_CanWrite)
        ThrowWriteNotSupported();
    if (m_AppendStart >= 0 && value < m_AppendStart)
        ThrowIoMessage("Unable to truncate data that previously existed in a file opened in Append mode.");
    // Both steps come before the truncation: pending bytes written later could extend the file
    // again, and bytes read ahead might no longer exist in it.
    FlushWrite();
    DropReadBuffer();
    if (::ftruncate(m_Handle, value) != 0)
        ThrowFailed(errno);
    // A position beyond the new end is pulled back to it: cutting to 50 bytes moves position 80 to
    // 50 but leaves position 20 alone. When the file is extended instead, the position stays put.
    if (m_FilePosition > value) {
        if (::lseek(m_Handle, value, SEEK_SET) < 0)
            ThrowFailed(errno);
        m_FilePosition = value;
    }
}

void FileStream::FlushImpl()
{
    CheckOpen();
    FlushWrite();
    // Giving back unread bytes puts the descriptor's offset at the caller's position, which
    // matters to anyone who shares the descriptor.
    DropReadBuffer();
}

void FileStream::Flush(bool flushToDisk)
{
    Stream::Flush();
    // EINVAL means that the descriptor does not support syncing, as with a pipe, and is not
    // treated as a failure.
    if (flushToDisk && ::fsync(m_Handle) != 0 && errno != EINVAL)
        ThrowFailed(errno);
}

void FileStream::DisposeImpl()
{
    // Makes a second Dispose, or a finalizer run after Dispose, do nothing.
    if (!m_IsOpen)
        return;
    // The descriptor is closed even when the last write fails; the failure still reaches the caller.
    struct Closer {
        FileStream* stream;
        ~Closer()
        {
            // Once closed, the descriptor number may be given to another file, so the flag must
            // stop any later call from closing it again.
            stream->m_IsOpen = false;
            ::close(stream->m_Handle);
        }
    } closer{this};
    // Runs while closer is still in scope, so the descriptor is open for this last write and is
    // closed right after it.
    FlushWrite();
}

void FileStream::Finalize()
{
    // Covers streams that were never disposed. A failed write throws, and that exception must not
    // escape into the code that runs finalizers.
    try {
        DisposeImpl();
    } catch (...) {
        // Nobody is left to hear of a failed last write.
    }
}

}  // namespace Transil
