// The file streams of web archives. Both kinds share one writer of the data stream: the directory is gathered
// until it parses, then each file is opened when its first byte arrives and closed with its last, when its
// cache path becomes valid. The compressed kind feeds that writer with the LZMA decoder's output in 256 KiB
// steps, the raw kind with its input in pieces of the same size.
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Persistence/Internal/WebArchiveInternal.h"
#include "Runtime/Persistence/WebArchive.h"

#include <algorithm>
#include <cstring>

FileStream::FileStream() : m_DirectoryBuffer(kMemFile) {}

FileStream::~FileStream() = default;

void FileStream::AddFile(const std::string& name, UInt64 start, UInt64 end)
{
    WebFileEntry entry;
    entry.name = name;
    entry.startOffset = start;
    entry.endOffset = end;
    m_Files.push_back(entry);
}

bool FileStream::CreateCacheFile(const std::string&, UInt64) { return true; }

bool FileStream::CreateMemoryCacheDirectory()
{
    FileSystemRegistry* registry = GetFileSystem();
    if (registry != nullptr)
        m_MemoryFileSystem = registry->MountMemoryFileSystem();
    m_CacheDirectory = registry != nullptr ? MakeUniqueCacheDirectory(*this, "mem:/") : std::string();
    if (m_CacheDirectory.empty()) {
        SetError("Couldn't create cache directory!");
        return false;
    }
    return true;
}

void FileStream::DeleteMemoryCacheDirectory()
{
    if (m_CacheDirectory.empty() || !IsDirectory(m_CacheDirectory.c_str()))
        return;
    m_OutputFile.Close();
    m_LockFile.Close();
    DeleteFileOrDirectory(JoinPath(m_CacheDirectory, "__lock").c_str());
    AutoLock lock(m_FilesMutex);
    for (const WebFileEntry& entry : m_Files) {
        if (!entry.cachePath.empty())
            DeleteFileOrDirectory(entry.cachePath.c_str());
    }
    DeleteFileOrDirectory(m_CacheDirectory.c_str());
}

bool FileStream::ReadDirectoryPhase(const UInt8* data, UInt64 length, bool dataEnds)
{
    if (length != 0 && m_DirectoryBuffer.insert(m_DirectoryBuffer.end(), data, data + length) == nullptr) {
        SetError("Invalid Vexil Web File (Can't read Directory).");
        return false;
    }
    // The directory is parsed once all of it is there: parsing the whole buffer again for every piece would cost
    // the square of its size (a 200 KB archive listing 800,000 entries took 18 s, each doubling 3.6 times more).
    switch (m_DirectoryScan.Advance(m_DirectoryBuffer.data(), m_DirectoryBuffer.size(),
                                    WebArchive::MaximumDirectoryEntries(*this))) {
    case WebDirectoryScan::kIncomplete:
        // Only waiting for its bytes, unless they will never come.
        if (dataEnds)
            SetError("Invalid Vexil Web File (Can't read Directory).");
        return false;
    case WebDirectoryScan::kRefused:
        SetError("Invalid Vexil Web File (Can't read Directory).");
        return false;
    case WebDirectoryScan::kComplete:
        break;
    }
    if (!WebArchive::ReadDirectory(*this, m_DirectoryBuffer.data(), m_DirectoryBuffer.size()))
        return false;
    m_DirectoryRead = true;
    m_DirectoryBuffer.release();
    if (!CreateCacheDirectory())
        return false;
    SetFileFlags(m_CacheDirectory.c_str(), 3, 3);
    m_LockFile.Open(JoinPath(m_CacheDirectory, "__lock").c_str(), kFileModeWrite);
    if (m_ExpectedCRC != 0)
        m_RunningCRC = Crc32Begin();
    return true;
}

void FileStream::WriteData(const UInt8* data, UInt64 length, UInt64 position, bool createWithCapacity)
{
    // The directory is in data order without overlap (ReadDirectory refuses any other), so the entries this piece
    // can touch are one run: those ending at or before its start are done for good, and the run ends at the
    // first entry starting past its end. Walking every entry for every piece would cost entries x pieces.
    while (m_FirstOpenEntry < m_Files.size() && m_Files[m_FirstOpenEntry].endOffset <= position)
        ++m_FirstOpenEntry;
    for (size_t index = m_FirstOpenEntry; index < m_Files.size(); ++index) {
        WebFileEntry& entry = m_Files[index];
        if (position + length < entry.startOffset)
            break;
        if (position >= entry.endOffset) {
            // A file of size 0 at the very start of this piece was reached by the previous piece's end.
            continue;
        }
        if (m_CurrentFileName != entry.name) {
            // The directory is in data order, so the current file has already closed when the next begins.
            if (!m_CurrentFileName.empty())
                continue;
            const std::string path = JoinPath(m_CacheDirectory, entry.name);
            GetFileSystem()->CreateDirectoryRecursive(ParentPath(path).c_str());
            if (createWithCapacity && !CreateCacheFile(path, entry.endOffset - entry.startOffset)) {
                SetError("Couldn't create cache file in memory!");
                continue;
            }
            if (!m_OutputFile.Open(path.c_str(), kFileModeWrite)) {
                SetError("Couldn't open the cache file!");
                continue;
            }
            m_CurrentFileName = entry.name;
        }
        const UInt64 size = entry.endOffset - entry.startOffset;
        const UInt64 fileOffset = position >= entry.startOffset ? position - entry.startOffset : 0;
        const UInt64 bufferOffset = entry.startOffset >= position ? entry.startOffset - position : 0;
        const UInt64 count = std::min(length - bufferOffset, size - fileOffset);
        if (count != 0 && !m_OutputFile.WriteAt(fileOffset, data + bufferOffset, count)) {
            SetError("Couldn't write to the cache file!");
            continue;
        }
        m_BytesWritten += UInt32(count);
        if (m_ExpectedCRC != 0)
            m_RunningCRC = Crc32Update(m_RunningCRC, data + bufferOffset, size_t(count));
        if (fileOffset + count == size) {
            m_OutputFile.Close();
            m_CurrentFileName.clear();
            AutoLock lock(m_FilesMutex);
            entry.cachePath = JoinPath(m_CacheDirectory, entry.name);
        }
    }
}

// ---- Compressed streams

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream()
{
    FreeDecoder();
    FreeWithLabel(m_OutputBuffer, kMemFile);
}

bool CompressedFileStream::CreateDecoder(const UInt8 properties[5])
{
    FreeDecoder();
    // The dictionary never needs to be larger than the data: matches cannot reach before its start.
    UInt8 props[5];
    std::memcpy(props, properties, 5);
    UInt32 dictionary =
        UInt32(props[1]) | (UInt32(props[2]) << 8) | (UInt32(props[3]) << 16) | (UInt32(props[4]) << 24);
    const UInt64 needed = std::max<UInt64>(m_UncompressedSize, 4096);
    if (dictionary > needed)
        dictionary = UInt32(needed);
    int result = kLzmaErrorUnsupported;
    if (dictionary <= kLzmaMaximumDictionarySize) {
        props[1] = UInt8(dictionary);
        props[2] = UInt8(dictionary >> 8);
        props[3] = UInt8(dictionary >> 16);
        props[4] = UInt8(dictionary >> 24);
        m_Decoder = LzmaDecoderCreate(props, result);
    }
    if (m_Decoder == nullptr) {
        SetError(
            FormatString("Invalid Vexil Web File (Couldn't Decode LZMA Header, Error %d, props: "
                         "%02x%02x%02x%02x%02x)",
                         result, properties[0], properties[1], properties[2], properties[3], properties[4]));
        return false;
    }
    if (m_OutputBuffer == nullptr)
        m_OutputBuffer = static_cast<UInt8*>(MallocWithLabel(kFileStreamBufferSize, 16, kMemFile));
    m_DecoderReady = true;
    return true;
}

void CompressedFileStream::FreeDecoder()
{
    LzmaDecoderDestroy(m_Decoder);
    m_Decoder = nullptr;
    m_DecoderReady = false;
}

void CompressedFileStream::Process(const UInt8* data, UInt64 length)
{
    if (m_Aborted || HasError())
        return;
    if (!m_DecoderReady) {
        data = WebArchive::ReadLzmaHeader(*this, data, length);
        if (data == nullptr)
            return;
    }
    while (!HasError()) {
        size_t outputRoom = kFileStreamBufferSize;
        bool endOfStream = false;
        if (m_UncompressedSize < m_DecodedSoFar + kFileStreamBufferSize) {
            outputRoom = size_t(m_UncompressedSize - m_DecodedSoFar);
            endOfStream = true;
        }
        size_t consumed = size_t(length);
        if (!LzmaDecoderDecode(m_Decoder, m_OutputBuffer, outputRoom, data, consumed, endOfStream)) {
            SetError("Invalid Vexil Web File (Decompression Failure).");
            return;
        }
        data += consumed;
        length -= consumed;
        if (outputRoom == 0)
            return;  // the input is used up, or more is needed
        ProcessDecompressed(outputRoom);
        m_DecodedSoFar += outputRoom;
    }
}

void CompressedFileStream::ProcessDecompressed(UInt64 count)
{
    if (!m_DirectoryRead) {
        const bool dataEnds = m_DecodedSoFar + count >= m_UncompressedSize;
        if (!ReadDirectoryPhase(m_OutputBuffer, count, dataEnds))
            return;
    }
    count = std::min(count, m_UncompressedSize - m_DecodedSoFar);
    WriteData(m_OutputBuffer, count, m_DecodedSoFar, false);
}

bool FileStream::ReadyToCommit(bool aborted)
{
    if (aborted || HasError())
        return false;
    if (!m_DirectoryRead) {
        // The data ended before its directory did.
        SetError("Invalid Vexil Web File (Can't read Directory).");
        return false;
    }
    {
        // A file the data ended inside is not there: the only sign of a cut raw archive of stream version 1,
        // which records no length.
        AutoLock lock(m_FilesMutex);
        for (const WebFileEntry& entry : m_Files) {
            if (entry.cachePath.empty()) {
                SetError("Bad file length.");
                return false;
            }
        }
    }
    return WebArchive::CheckCRC(*this);
}

void CompressedFileStream::Finish()
{
    if (m_Aborted || HasError())
        return;
    if (ReadyToCommit(false))
        Commit();
    FreeDecoder();
}

void CompressedFileStream::Abort()
{
    m_Aborted = true;
    FreeDecoder();
    FreeWithLabel(m_OutputBuffer, kMemFile);
    m_OutputBuffer = nullptr;
}

CompressedFileStreamMemory::~CompressedFileStreamMemory() { DeleteMemoryCacheDirectory(); }

// ---- Raw streams

UncompressedFileStream::UncompressedFileStream() { m_DirectoryBuffer.reserve(1024); }

UncompressedFileStream::~UncompressedFileStream()
{
    DeleteMemoryCacheDirectory();
    FreeWithLabel(m_InputBuffer, kMemFile);
}

void UncompressedFileStream::Process(const UInt8* data, UInt64 length)
{
    if (m_Aborted)
        return;
    if (m_InputBuffer == nullptr)
        m_InputBuffer = static_cast<UInt8*>(MallocWithLabel(kFileStreamBufferSize, 16, kMemFile));
    VEXIL_FAIL_IF(
        m_ExpectedSizeKnown && m_ProcessedSoFar > m_ExpectedSize,
        FormatString("Processing more than expected, %d < %d", int(m_ExpectedSize), int(m_ProcessedSoFar)).c_str());
    while (length > 0) {
        const UInt64 piece = std::min<UInt64>(length, kFileStreamBufferSize);
        std::memcpy(m_InputBuffer, data, size_t(piece));
        ProcessData(m_InputBuffer, piece);
        m_ProcessedSoFar += piece;
        data += piece;
        length -= piece;
    }
}

void UncompressedFileStream::ProcessData(const UInt8* data, UInt64 length)
{
    if (!m_DirectoryRead) {
        const bool dataEnds = m_ExpectedSizeKnown && m_ProcessedSoFar + length >= m_ExpectedSize;
        if (!ReadDirectoryPhase(data, length, dataEnds))
            return;
    }
    WriteData(data, length, m_ProcessedSoFar, true);
}

bool UncompressedFileStream::CreateCacheFile(const std::string& path, UInt64 size)
{
    // The size is the archive's word, not bytes that have arrived: the room reserved up front is capped, and a
    // larger file grows as its bytes are written.
    return CreateMemoryFileWithCapacity(m_MemoryFileSystem, path.c_str(), std::min(size, kMaximumReservedFileSize));
}

void UncompressedFileStream::Finish()
{
    if (ReadyToCommit(m_Aborted))
        Commit();
}

void UncompressedFileStream::Abort() { m_Aborted = true; }
