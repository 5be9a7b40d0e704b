#pragma once
// A byte stream in one block with one writer and one reader: a ring between two threads, a growable
// single-thread recording buffer, or a read-only view over a stream recorded earlier.
//
// Item contract: an item of n bytes at alignment a starts at the side's position rounded up to a; an item that
// would run past the end of a ring goes to its start instead. Both sides decide this alike, so the reader must
// ask for exactly the (size, alignment) sequence the writer wrote.
#include <atomic>
#include <cstdint>
#include <cstring>

class Semaphore;

enum class CommandStreamMode : int32_t {
    Threaded = 0,        // ring between a writer thread and a reader thread
    SingleThreaded = 1,  // over memory the stream does not own (also the empty default state)
    Growable = 2,        // recording buffer that grows instead of waiting
};

class CommandStreamBuffer {
public:
    // Called with true just before a side sleeps and with false right after it wakes.
    typedef void (*WaitHook)(bool sleeping);

    CommandStreamBuffer();
    CommandStreamBuffer(CommandStreamMode mode, uint32_t size);
    ~CommandStreamBuffer();
    CommandStreamBuffer(const CommandStreamBuffer&) = delete;
    CommandStreamBuffer& operator=(const CommandStreamBuffer&) = delete;

    void Create(CommandStreamMode mode, uint32_t size);
    void Destroy();  // back to the default state; Create may be called again
    // Views size bytes of a recorded stream; the stream never frees them.
    void InitReadOnly(const void* memory, uint32_t size);
    // Both sides back to the start, published positions untouched: record again, or play again.
    void ResetPositions();

    void* GetBuffer() const { return m_Buffer; }
    uint32_t GetDataSize() const;                     // bytes recorded in growable mode, else the size
    uint32_t HalfSize() const { return m_Size / 2; }  // the largest chunk users write at once
    CommandStreamMode GetMode() const { return m_Mode; }

    // Writer side. The pointer is valid until the next write. Null when a growable stream cannot grow (out of
    // memory, or past 4 GiB): the write is refused and logged, what was recorded stays as it was, and every
    // later write is refused too until ResetPositions, Create or Destroy. The other modes never refuse.
    inline void* GetWriteDataPointer(uint32_t size, uint32_t alignment);
    template <class T>
    bool WriteValueType(const T& value)
    {
        void* destination = GetWriteDataPointer(sizeof(T), alignof(T));
        if (destination == nullptr)
            return false;
        std::memcpy(destination, &value, sizeof(T));
        return true;
    }
    void WriteSubmit();  // publishes everything written so far and wakes the reader
    // Sends a block of any size in chunks of at most chunkSize bytes, submitting after each chunk; false when
    // a growable stream refused a write (the block is then incomplete).
    bool WriteBlock(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    // Reader side. The pointer is valid until the data is released.
    inline const void* GetReadDataPointer(uint32_t size, uint32_t alignment);
    template <class T>
    T ReadValueType()
    {
        T value;
        std::memcpy(&value, GetReadDataPointer(sizeof(T), alignof(T)), sizeof(T));
        return value;
    }
    void ReadRelease();  // hands everything read so far back to the writer and wakes it
    // Mirror of WriteBlock; a null destination skips the data.
    void ReadBlock(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    void WakeReader();
    void WakeWriter();

    void SetReaderWaitHook(WaitHook hook) { m_ReaderWaitHook = hook; }
    void SetWriterWaitHook(WaitHook hook) { m_WriterWaitHook = hook; }
    double GetReaderWaitTime() const { return m_ReaderWaitTime; }  // seconds spent asleep
    double GetWriterWaitTime() const { return m_WriterWaitTime; }

private:
    struct SideState {
        uint32_t position;  // in the buffer
        uint32_t limit;     // may go up to here without asking the other side
        uint32_t base;      // total size of the laps already completed
    };

    static uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
    bool WriteReserve(uint32_t& start, uint32_t& end);  // false: the write is refused
    bool Grow(uint32_t start, uint32_t end);
    void ReadWait(uint32_t& start, uint32_t& end);
    uint32_t ComputeWriterLimit(uint32_t publishedRead) const;
    uint32_t ComputeReaderLimit(uint32_t publishedWrite) const;
    void ResetConfiguration();

    // Each group after the first has its own cache line, so that the reader's and the writer's hot fields
    // never share one.
    CommandStreamMode m_Mode;
    uint8_t* m_Buffer;
    uint32_t m_Size;
    uint32_t m_GrowStep;
    int32_t m_SpinCount;
    Semaphore* m_WriterSemaphore;
    Semaphore* m_ReaderSemaphore;
    std::atomic<int32_t> m_WriterWaiting;  // 1 while the writer is about to sleep or sleeping
    std::atomic<int32_t> m_ReaderWaiting;
    double m_ReaderWaitTime;
    double m_WriterWaitTime;

    // Totals over all laps; positions wrap modulo 2^32 and only their differences are used.
    alignas(64) std::atomic<uint32_t> m_PublishedRead;
    alignas(64) std::atomic<uint32_t> m_PublishedWrite;

    alignas(64) SideState m_Reader;
    alignas(64) SideState m_Writer;
    bool m_WriteRefused;  // a growable stream could not grow

    alignas(64) WaitHook m_ReaderWaitHook;
    WaitHook m_WriterWaitHook;
};

// Every item goes through these two, so their common path stays inline: a few integer operations on the
// side's own cache line.
inline void* CommandStreamBuffer::GetWriteDataPointer(uint32_t size, uint32_t alignment)
{
    uint32_t start = AlignUp(m_Writer.position, alignment);
    uint32_t end = start + size;
    if (end > m_Writer.limit && !WriteReserve(start, end))
        return nullptr;
    m_Writer.position = end;
    return m_Buffer + start;
}

inline const void* CommandStreamBuffer::GetReadDataPointer(uint32_t size, uint32_t alignment)
{
    uint32_t start = AlignUp(m_Reader.position, alignment);
    uint32_t end = start + size;
    if (end > m_Reader.limit)
        ReadWait(start, end);
    m_Reader.position = end;
    return m_Buffer + start;
}
