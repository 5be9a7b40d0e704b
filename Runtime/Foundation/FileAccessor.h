#pragma once
// Reading and writing a bound file: FileAccessor over one entry, and File, a reopenable file with a
// position of its own.
#include "Runtime/Foundation/FileSystem.h"

// An open file; one thread uses it at a time.
class FileAccessor {
public:
    FileAccessor();
    virtual ~FileAccessor();  // closes when open
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Marks the accessor open whatever the outcome, so that a later Close is harmless.
    bool Open(const FileEntry& entry, int32_t mode, int32_t flags = 0);
    bool Open(const char* path, int32_t mode, int32_t flags = 0);
    bool Read(uint64_t size, void* buffer, uint64_t* count);
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* count);
    bool Write(uint64_t size, const void* data, uint64_t* count);
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* count);
    bool Seek(int64_t offset, int32_t origin);
    uint64_t Size();
    bool Close();  // true when never opened

    FileEntry& GetEntry() { return m_Entry; }

private:
    FileEntry m_Entry;
    bool m_IsOpen;
};

// What File::Open waits between the attempts of kFileOpenRetry: SleepSeconds, unless a test substitutes a
// function that advances a clock of its own (no test sleeps). Null restores SleepSeconds.
typedef void (*FileOpenRetryWait)(double seconds);
void SetFileOpenRetryWait(FileOpenRetryWait wait);

// A file with its own position, reopened as a whole by Open.
class File {
public:
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Flags kFileOpenRetry: a failed open is tried 4 more times, 0.2 seconds apart.
    bool Open(const char* path, int32_t mode, int32_t flags = 0);
    bool Open(const FileEntry& entry, int32_t mode, int32_t flags = 0);
    // Reads at the position; the position becomes position + bytes read. Returns the bytes read.
    uint64_t Read(uint64_t position, void* buffer, uint64_t size);
    // True when all size bytes were written.
    bool Write(const void* data, uint64_t size);
    bool WriteAt(uint64_t position, const void* data, uint64_t size);
    // Logs "Closing file <path>" when closing fails; the file is released either way.
    bool Close();
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }
    uint64_t GetPosition() const { return m_Position; }

private:
    void Release();  // frees entry and accessor without reporting

    FileEntry* m_Entry;
    FileAccessor* m_Accessor;
    // 64-bit so that files past 2 GiB keep their place.
    uint64_t m_Position;
};
