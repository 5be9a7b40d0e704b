#pragma once
// Web archives: the big-endian header that cuts the data into levels, the directory of named files at the start
// of the data stream, and the file streams that turn the data stream, fed in pieces as it downloads, into files
// of the memory file system (or of the download cache, in the disk-cache variants). "VexilWeb" data is
// LZMA-compressed (the LZMA-alone header, then the stream), "VexilRaw" data is stored.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

class MemoryFileSystem;
struct LzmaDecoderHandle;

struct WebArchiveHeader {
    enum ParseResult : int { kParsed = 0, kNeedMoreData = 1, kInvalid = 2 };

    UInt32 streamVersion = 0;
    std::string playerVersion;
    std::string engineVersion;
    UInt32 sizeField = 0;
    UInt32 headerSize = 0;
    UInt32 completeFileSize = 0;  // 0 for stream version 1
    UInt32 levelsBeforeStreaming = 0;
    // Per level two cumulative end offsets; the second is the level's end in the data stream.
    std::vector<std::pair<UInt32, UInt32>> levels;
    bool parsed = false;
    bool compressed = false;  // "VexilWeb"

    // Parses [begin, end). The level table is sized only once its bytes are known to be there, and a complete
    // file size smaller than the header (the data would have a negative length) is inconsistent.
    static int Parse(WebArchiveHeader& header, const UInt8* begin, const UInt8* end);
};

// One file of the directory: [startOffset, endOffset) of the data stream; the cache path is set (under the
// stream's files mutex) once all its bytes are written.
struct WebFileEntry {
    std::string name;
    std::string cachePath;
    UInt64 endOffset = 0;
    UInt64 startOffset = 0;
};

// Follows a directory whose bytes arrive in pieces (appended to one buffer), so that it is parsed once, when all
// of it is there, rather than again for every piece: each Advance looks only at the bytes added since the last
// one. A count beyond maximumEntries is refused as soon as the count is there.
struct WebDirectoryScan {
    enum Result { kIncomplete, kComplete, kRefused };

    // [begin, begin + length) is the whole directory buffer so far; it only grows between calls.
    Result Advance(const UInt8* begin, UInt64 length, UInt64 maximumEntries);

    UInt64 scanned = 0;   // bytes of the count and the whole entries seen so far
    UInt64 searched = 0;  // the next name's NUL is not in [scanned, searched)
    UInt32 count = 0;
    UInt32 entriesSeen = 0;
    bool countRead = false;
};

// An entry name is a relative path below the archive's folder: not empty, no leading '/', no empty, "." or ".."
// component, no backslash, no ':' (which would let a name pick another file system) and no control characters.
bool IsSafeArchiveEntryName(const std::string& name);

class FileStream {
public:
    enum Kind : SInt32 {
        kCompressedMemory = 0,
        kCompressedDiskCache = 1,
        kUncompressedMemory = 2,
        kUncompressedDiskCache = 3,
    };

    FileStream();
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    virtual void Process(const UInt8* data, UInt64 length) = 0;
    virtual void Finish() = 0;
    virtual void Abort() = 0;
    virtual SInt32 GetKind() const = 0;
    virtual UInt64 GetTotalSize() const = 0;
    virtual UInt64 GetProcessedSize() const = 0;
    virtual void AddFile(const std::string& name, UInt64 start, UInt64 end);

    // Whether GetTotalSize is the real size of the data stream; a raw archive of stream version 1 does not
    // record it, so its length cannot be checked.
    virtual bool IsTotalSizeKnown() const { return true; }
    bool KeepsFilesInMemory() const { return GetKind() == kCompressedMemory || GetKind() == kUncompressedMemory; }

    // The entries; lock GetFilesMutex while reading them from another thread.
    std::vector<WebFileEntry>& GetFiles() { return m_Files; }
    Mutex& GetFilesMutex() { return m_FilesMutex; }
    const std::string& GetError() const { return m_Error; }
    void SetError(const std::string& error) { m_Error = error; }
    bool HasError() const { return !m_Error.empty(); }
    UInt32 GetExpectedCRC() const { return m_ExpectedCRC; }
    void SetExpectedCRC(UInt32 crc) { m_ExpectedCRC = crc; }
    UInt32 GetRunningCRC() const { return m_RunningCRC; }
    void SetRunningCRC(UInt32 crc) { m_RunningCRC = crc; }

protected:
    friend struct DiskCacheWriter;

    // The directory phase and file writing both kinds share (the compressed stream's decoded output, the raw
    // stream's input). position is where data sits in the data stream.
    void WriteData(const UInt8* data, UInt64 length, UInt64 position, bool createWithCapacity);
    // Gathers the directory's bytes; true once it is read and the cache directory is ready. A directory still
    // cut off when the data ends (dataEnds) keeps its error.
    bool ReadDirectoryPhase(const UInt8* data, UInt64 length, bool dataEnds);
    // What Finish checks before committing: not aborted, no error, the directory read, the CRC.
    bool ReadyToCommit(bool aborted);
    // Mounts the memory file system and makes a unique folder in it.
    bool CreateMemoryCacheDirectory();
    void DeleteMemoryCacheDirectory();
    virtual bool CreateCacheDirectory() = 0;
    virtual bool CreateCacheFile(const std::string& path, UInt64 size);

    std::vector<WebFileEntry> m_Files;
    Mutex m_FilesMutex;
    std::string m_Error;
    UInt32 m_ExpectedCRC = 0;
    UInt32 m_RunningCRC = 0;

    // What both kinds keep while writing.
    std::string m_CacheDirectory;
    std::string m_CurrentFileName;
    File m_OutputFile;
    File m_LockFile;
    UInt32 m_BytesWritten = 0;
    size_t m_FirstOpenEntry = 0;  // entries before it lie wholly before the data written so far
    dynamic_array<UInt8> m_DirectoryBuffer;
    WebDirectoryScan m_DirectoryScan;
    bool m_DirectoryRead = false;
    MemoryFileSystem* m_MemoryFileSystem = nullptr;
};

class CompressedFileStream : public FileStream {
public:
    CompressedFileStream();
    ~CompressedFileStream() override;

    void Process(const UInt8* data, UInt64 length) override;
    void Finish() override;
    void Abort() override;
    UInt64 GetTotalSize() const override { return m_UncompressedSize; }
    UInt64 GetProcessedSize() const override { return m_DecodedSoFar.load(std::memory_order_relaxed); }

    virtual void ProcessDecompressed(UInt64 count);
    virtual bool Commit() = 0;

    // The decoder of the LZMA header's properties (allocation callbacks below); false and the error stored when
    // they are refused.
    bool CreateDecoder(const UInt8 properties[5]);
    void SetUncompressedSize(UInt64 size) { m_UncompressedSize = size; }

protected:
    void FreeDecoder();

    bool m_DecoderReady = false;
    LzmaDecoderHandle* m_Decoder = nullptr;
    UInt64 m_UncompressedSize = 0;
    // Written by the processing thread only, read by the main thread while it updates.
    std::atomic<UInt64> m_DecodedSoFar{0};
    UInt8* m_OutputBuffer = nullptr;  // 256 KiB, made with the LZMA header
    bool m_Aborted = false;
};

class CompressedFileStreamMemory : public CompressedFileStream {
public:
    ~CompressedFileStreamMemory() override;
    SInt32 GetKind() const override { return kCompressedMemory; }
    bool Commit() override { return true; }

protected:
    bool CreateCacheDirectory() override { return CreateMemoryCacheDirectory(); }
};

class UncompressedFileStream : public FileStream {
public:
    UncompressedFileStream();
    ~UncompressedFileStream() override;

    void Process(const UInt8* data, UInt64 length) override;
    void Finish() override;
    void Abort() override;
    SInt32 GetKind() const override { return kUncompressedMemory; }
    UInt64 GetTotalSize() const override { return m_ExpectedSize; }
    UInt64 GetProcessedSize() const override { return m_ProcessedSoFar.load(std::memory_order_relaxed); }
    bool IsTotalSizeKnown() const override { return m_ExpectedSizeKnown; }

    virtual bool Commit() { return true; }
    virtual void ProcessData(const UInt8* data, UInt64 length);
    // Not calling this leaves the size unknown (stream version 1).
    void SetExpectedSize(UInt64 size)
    {
        m_ExpectedSize = size;
        m_ExpectedSizeKnown = true;
    }

protected:
    bool CreateCacheDirectory() override { return CreateMemoryCacheDirectory(); }
    bool CreateCacheFile(const std::string& path, UInt64 size) override;

    UInt64 m_ExpectedSize = 0;
    bool m_ExpectedSizeKnown = false;
    std::atomic<UInt64> m_ProcessedSoFar{0};  // as the compressed stream's decoded count
    UInt8* m_InputBuffer = nullptr;           // 256 KiB, made on first use
    bool m_Aborted = false;
};

namespace WebArchive {
// The most entries the stream's directory can list: every entry takes at least 10 bytes (a name of one
// character, its NUL, the offset and the size) after the 4-byte count, and the directory lies inside the data
// stream when its size is known (no limit when it is not).
UInt64 MaximumDirectoryEntries(const FileStream& stream);
// Under the files mutex: the entries from the directory at begin. False on a directory that is cut off or
// refused (more entries than MaximumDirectoryEntries, entries out of data order, overlapping, inside the
// directory, past the total size when it is known, unsafe names); the error "Invalid Vexil Web File (Can't
// read Directory)." is stored. The streams call it once, when WebDirectoryScan has seen the whole directory.
bool ReadDirectory(FileStream& stream, const UInt8* begin, UInt64 length);
// The 13-byte LZMA-alone header: makes the decoder; the data after it, or null with the error stored. length
// is reduced by the header.
const UInt8* ReadLzmaHeader(CompressedFileStream& stream, const UInt8* data, UInt64& length);
bool CheckCRC(FileStream& stream);
}  // namespace WebArchive

// A new folder for the stream's files under base (named after the first entry when it is a bundle's, else
// "VexilWebStream-<n>"); empty when none could be made.
std::string MakeUniqueCacheDirectory(FileStream& stream, const std::string& base);

// 40 lower-case hexadecimal digits of the SHA-1 digest.
std::string Sha1Hex(const void* data, size_t length);

// Frees the LZMA decoder's kept dictionary buffer (engine clean-up runs it; tests may).
void ReleaseLzmaSharedDictionary();
