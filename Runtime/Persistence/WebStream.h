#pragma once
// One downloading web archive. The feeding side (a web request, or a test) hands received bytes to FeedData,
// which copies them into 128 KiB blocks; a "WebStreamDecompression" thread per stream takes the full blocks,
// skips the archive header, creates the file stream the header asks for (memory, or the download cache when a
// cache key is given) and feeds it; the main thread, once a frame (UpdateAll), notes which levels are complete.
// Streams are counted: the creator retains at once, an asset bundle holds a reference, the last release joins
// the thread and frees everything.
//
// A web request reaches streams through the object model's WebStreamHooks, which InstallWebStreamHooks fills
// (the player's start-up calls it). The feed interface: FeedData (data, length, allDataReceived) from any one feeding thread, in order; the last
// call (or a later call with no bytes) sets allDataReceived. The whole archive given in one call with
// allDataReceived is processed on the calling thread when it is stored raw. IsDone, IsFailed, GetError and
// GetHeader().completeFileSize are what the feeding side reads back.
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Persistence/WebArchive.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

class WebStream {
public:
    enum : size_t { kBlockSize = 0x20000 };
    // A stream holds at most this many blocks less one; the feeder waits for the thread beyond.
    enum : UInt32 { kMaximumBlocksInFlight = 10 };

    // cacheKey (the URL) asks for the download cache; null or empty keeps the files in memory. The thread starts
    // at once; the stream joins the registry.
    WebStream(const char* cacheKey, UInt64 hash1, UInt64 hash2, UInt32 expectedCRC);
    WebStream(const WebStream&) = delete;
    WebStream& operator=(const WebStream&) = delete;

    void Retain();
    // The release that finds the count at 1 or below unlinks, destroys and frees the stream.
    void Release();

    void FeedData(const UInt8* data, size_t length, bool allDataReceived);
    // Failed; else, with an expected CRC, finished; else ready for streaming.
    bool IsDone() const;
    // Joins the decompression thread, then updates once (to complete a request synchronously).
    void WaitForDecompression();

    // Main thread, once a frame.
    static void UpdateAll();
    void UpdateMainThread();

    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool IsReadyForStreaming() const { return m_ReadyForStreaming.load(std::memory_order_acquire); }
    // Valid once failed is seen.
    std::string GetError() const;
    const WebArchiveHeader& GetHeader() const { return m_Header; }  // valid once the header is skipped
    bool IsHeaderSkipped() const { return m_HeaderSkipped.load(std::memory_order_acquire); }
    UInt32 GetLevelsReady() const { return m_LevelsReady.load(std::memory_order_acquire); }
    UInt32 GetBlocksInFlight() const { return m_BlocksInFlight.load(std::memory_order_relaxed); }
    UInt32 GetReferenceCount() const;
    // Empty once the stream fell back to memory (the decompression thread clears it then).
    std::string GetCacheKey() const;
    // The file stream once the thread made it (null before); its entries are read under its files mutex.
    FileStream* GetFileStream() const { return m_FileStream.load(std::memory_order_acquire); }
    Thread& GetThread() { return m_Thread; }
    void SetRegisterFiles(bool registerFiles) { m_RegisterFiles = registerFiles; }
    bool IsRegistered() const;

    // Engine shutdown (the registry's clean-up hook): stops every registered stream's thread and empties the
    // registry.
    static void ShutdownAll();
    static size_t GetRegisteredCount();

private:
    struct Block;
    friend struct WebStreamRegistry;

    ~WebStream();

    static void* DecompressionThread(void* self);
    void RunDecompression();
    UInt8* AcquireBlock();
    void RecycleBlock(UInt8* block);
    bool ProcessBlock(const UInt8* data, UInt64 length);
    bool SkipHeader(const UInt8*& data, UInt64& length);
    void CreateFileStream();
    bool CheckLength();
    void FinishStream();
    void Fail(const std::string& error);
    void Unlink();
    void WaitForWork(std::unique_lock<std::mutex>& lock);
    // Takes a record out of the block list (under the block-list mutex).
    void UnlinkBlock(Block* record);

    WebStream* m_Previous = nullptr;
    WebStream* m_Next = nullptr;
    std::atomic<UInt32> m_BlocksInFlight{0};
    std::string m_CacheKey;
    UInt64 m_CacheHash[2] = {0, 0};
    std::atomic<UInt32> m_LevelsReady{0};  // written by the main thread, read by the feeding side too
    UInt32 m_ReferenceCount = 0;           // under the registry mutex
    UInt32 m_BytesProcessed = 0;
    UInt32 m_ExpectedCRC = 0;
    bool m_RegisterFiles = false;
    std::atomic<bool> m_ReadyForStreaming{false};
    // Set by one thread and read by another: atomics, so the polling threads see them without a data race.
    std::atomic<bool> m_HeaderSkipped{false};
    std::atomic<bool> m_Quit{false};
    std::atomic<bool> m_AllDataReceived{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    mutable std::mutex m_ErrorMutex;
    std::string m_Error;
    WebArchiveHeader m_Header;
    Thread m_Thread;
    std::atomic<FileStream*> m_FileStream{nullptr};

    // Filled blocks waiting for the thread: new and refilled blocks at the front, the thread takes the back.
    Block* m_BlocksFront = nullptr;
    Block* m_BlocksBack = nullptr;
    size_t m_BlockCount = 0;
    Mutex m_BlockListMutex;

    // Wakes the thread when a block arrives (or quit), and a waiting feeder when a block is given back; both
    // also wake every 50 ms, as polling would.
    std::mutex m_WakeMutex;
    std::condition_variable m_Wake;
};

// Fills the object model's WebStreamHooks with the streams' operations (the player's start-up).
void InstallWebStreamHooks();
