#include "Runtime/Foundation/CommandStreamBuffer.h"

#include "Runtime/Foundation/Internal/CommandStreamGrowth.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Semaphore.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

namespace {
const uint32_t kGrowStep = 8192;
const int32_t kSpinCount = 10000;
const uint32_t kBlockMarker = 1234;

inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

inline uint64_t AbsoluteTimeNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// One side's sleep: the hook is told before and after, and the seconds slept are added to the side's total.
void SleepUntilSignalled(Semaphore& semaphore, CommandStreamBuffer::WaitHook hook, double& waitTime)
{
    if (hook != nullptr)
        hook(true);
    uint64_t sleepStart = AbsoluteTimeNanoseconds();
    semaphore.WaitForSignal();
    waitTime += static_cast<float>(static_cast<double>(AbsoluteTimeNanoseconds() - sleepStart) * 1e-9);
    if (hook != nullptr)
        hook(false);
}

inline uint32_t ClampToSize(uint32_t difference, uint32_t size)
{
    // The other side may still be a lap behind this side's base: a negative difference means nothing is free.
    int64_t signedDifference = static_cast<int32_t>(difference);
    if (signedDifference < 0)
        return 0;
    return static_cast<uint32_t>(std::min<int64_t>(signedDifference, size));
}

void* ReallocateUtility(void* buffer, size_t newSize)
{
    return ReallocWithLabel(buffer, newSize, 16, kMemUtility, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                            __LINE__);
}

std::atomic<CommandStreamReallocateFunction> s_Reallocate{&ReallocateUtility};

// Blocks below 4-byte alignment are laid out on 4-byte multiples without aligning their start.
inline void BlockChunkLayout(uint32_t length, uint32_t alignment, uint32_t& paddedLength, uint32_t& placement)
{
    uint32_t granule = std::max<uint32_t>(alignment, 4);
    paddedLength = (length + granule - 1) / granule * granule;
    placement = alignment > 4 ? alignment : 1;
}
}  // namespace

void SetCommandStreamReallocateFunction(CommandStreamReallocateFunction function)
{
    s_Reallocate.store(function != nullptr ? function : &ReallocateUtility, std::memory_order_relaxed);
}

CommandStreamBuffer::CommandStreamBuffer()
    : m_PublishedRead(0), m_PublishedWrite(0), m_Reader{}, m_Writer{}, m_WriteRefused(false)
{
    ResetConfiguration();
}

CommandStreamBuffer::CommandStreamBuffer(CommandStreamMode mode, uint32_t size) : CommandStreamBuffer()
{
    Create(mode, size);
}

CommandStreamBuffer::~CommandStreamBuffer() { Destroy(); }

void CommandStreamBuffer::ResetConfiguration()
{
    m_Mode = CommandStreamMode::SingleThreaded;
    m_Buffer = nullptr;
    m_Size = 0;
    m_GrowStep = kGrowStep;
    m_SpinCount = kSpinCount;
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    m_WriterWaiting.store(0, std::memory_order_relaxed);
    m_ReaderWaiting.store(0, std::memory_order_relaxed);
    m_ReaderWaitTime = 0.0;
    m_WriterWaitTime = 0.0;
    m_ReaderWaitHook = nullptr;
    m_WriterWaitHook = nullptr;
}

void CommandStreamBuffer::Create(CommandStreamMode mode, uint32_t size)
{
    m_Mode = mode;
    if (size != 0) {
        // A recording stream without its first block starts empty and grows, or refuses, on the first write.
        const int32_t options = mode == CommandStreamMode::Growable ? kAllocateOptionReturnNullIfOutOfMemory : 0;
        m_Buffer = static_cast<uint8_t*>(MallocWithLabel(size, 64, kMemUtility, options, __FILE__, __LINE__));
        if (m_Buffer == nullptr && mode == CommandStreamMode::Growable)
            size = 0;
    }
    m_Size = size;
    m_WriteRefused = false;
    m_PublishedRead.store(0, std::memory_order_relaxed);
    m_PublishedWrite.store(0, std::memory_order_relaxed);
    m_Reader = SideState{0, 0, 0};
    m_Writer = SideState{0, size, 0};
    if (mode == CommandStreamMode::Threaded) {
        m_WriterSemaphore = new Semaphore();
        m_ReaderSemaphore = new Semaphore();
    }
}

void CommandStreamBuffer::Destroy()
{
    m_WriteRefused = false;
    if (m_Buffer == nullptr && m_WriterSemaphore == nullptr)
        return;
    if (m_Mode != CommandStreamMode::SingleThreaded && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, kMemUtility);
    m_Reader = SideState{0, 0, 0};
    m_Writer = SideState{0, 0, 0};
    delete m_WriterSemaphore;
    delete m_ReaderSemaphore;
    ResetConfiguration();
}

void CommandStreamBuffer::InitReadOnly(const void* memory, uint32_t size)
{
    m_Mode = CommandStreamMode::SingleThreaded;
    // The view only reads; the mutable pointer is what the shared item operations work with.
    m_Buffer = static_cast<uint8_t*>(const_cast<void*>(memory));
    m_Size = size;
    m_PublishedRead.store(0, std::memory_order_relaxed);
    m_PublishedWrite.store(size, std::memory_order_relaxed);
    m_Reader = SideState{0, size, 0};
    m_Writer = SideState{0, 0, 0};
    m_WriteRefused = false;
}

void CommandStreamBuffer::ResetPositions()
{
    m_Reader = SideState{0, 0, 0};
    m_Writer = SideState{0, m_Size, 0};
    m_WriteRefused = false;
}

uint32_t CommandStreamBuffer::GetDataSize() const
{
    return m_Mode == CommandStreamMode::Growable ? m_Writer.position : m_Size;
}

uint32_t CommandStreamBuffer::ComputeWriterLimit(uint32_t publishedRead) const
{
    return ClampToSize(m_Size + publishedRead - m_Writer.base, m_Size);
}

uint32_t CommandStreamBuffer::ComputeReaderLimit(uint32_t publishedWrite) const
{
    return ClampToSize(publishedWrite - m_Reader.base, m_Size);
}

void CommandStreamBuffer::WriteSubmit()
{
    // The sequentially consistent store publishes the items (release) and orders itself before WakeReader's
    // read of the flag, which is what closes the lost-wake-up race against ReadWait.
    m_PublishedWrite.store(m_Writer.base + m_Writer.position, std::memory_order_seq_cst);
    WakeReader();
}

void CommandStreamBuffer::ReadRelease()
{
    m_PublishedRead.store(m_Reader.base + m_Reader.position, std::memory_order_seq_cst);
    WakeWriter();
}

void CommandStreamBuffer::WakeReader()
{
    // Whoever clears the flag signals, so each sleep is matched by exactly one signal.
    int32_t expected = 1;
    if (m_ReaderWaiting.compare_exchange_strong(expected, 0, std::memory_order_seq_cst))
        m_ReaderSemaphore->Signal();
}

void CommandStreamBuffer::WakeWriter()
{
    int32_t expected = 1;
    if (m_WriterWaiting.compare_exchange_strong(expected, 0, std::memory_order_seq_cst))
        m_WriterSemaphore->Signal();
}

bool CommandStreamBuffer::Grow(uint32_t start, uint32_t end)
{
    // Once a write is refused every later one is too, until the stream records again from the start: a
    // recording with an item missing in the middle would be read back out of step.
    if (m_WriteRefused)
        return false;
    // Items never move here. The aligned start may lie past the old size, so one step of max(item, grow
    // step) is not always enough: grow until the item's end fits. An end below the start wrapped around.
    const uint64_t step = std::max(uint64_t(end) - start, uint64_t(m_GrowStep));
    uint64_t newSize = uint64_t(m_Size) + step;
    while (newSize < end)
        newSize += step;
    void* moved = nullptr;
    if (end >= start && newSize <= UINT32_MAX)
        moved = s_Reallocate.load(std::memory_order_relaxed)(m_Buffer, size_t(newSize));
    if (moved == nullptr) {
        // The old buffer and what it holds stay; nothing past the writer's position may be written now.
        m_WriteRefused = true;
        m_Writer.limit = m_Writer.position;
        char message[160];
        std::snprintf(message, sizeof message,
                      "Command stream could not grow from %u to %llu bytes: out of memory; the write is refused",
                      m_Size, static_cast<unsigned long long>(newSize));
        VEXIL_ERROR(message);
        return false;
    }
    m_Buffer = static_cast<uint8_t*>(moved);
    m_Size = uint32_t(newSize);
    m_Writer.limit = m_Size;
    return true;
}

bool CommandStreamBuffer::WriteReserve(uint32_t& start, uint32_t& end)
{
    if (m_Mode == CommandStreamMode::Growable)
        return Grow(start, end);
    VEXIL_ASSERT(end - start <= m_Size);

    if (end > m_Size) {
        end -= start;
        start = 0;
        m_Writer.position = 0;
        m_Writer.base += m_Size;
    }
    uint32_t seenRead = m_PublishedRead.load(std::memory_order_acquire);
    m_Writer.limit = ComputeWriterLimit(seenRead);
    if (end <= m_Writer.limit)
        return true;
    VEXIL_ASSERT(m_Mode == CommandStreamMode::Threaded);

    for (int32_t spin = 0; spin < m_SpinCount; ++spin) {
        SpinPause();
        seenRead = m_PublishedRead.load(std::memory_order_acquire);
        m_Writer.limit = ComputeWriterLimit(seenRead);
        if (end <= m_Writer.limit)
            return true;
    }

    for (;;) {
        // Raise the flag, then look again: a release that came in between cancels the sleep, and one that
        // comes later finds the flag raised and signals.
        m_WriterWaiting.fetch_add(1, std::memory_order_seq_cst);
        if (m_PublishedRead.load(std::memory_order_seq_cst) != seenRead)
            WakeWriter();
        // A reader asleep on items this writer has published must not be left waiting for it.
        WakeReader();
        SleepUntilSignalled(*m_WriterSemaphore, m_WriterWaitHook, m_WriterWaitTime);

        seenRead = m_PublishedRead.load(std::memory_order_acquire);
        m_Writer.limit = ComputeWriterLimit(seenRead);
        if (end <= m_Writer.limit)
            return true;
    }
}

void CommandStreamBuffer::ReadWait(uint32_t& start, uint32_t& end)
{
    // A read-only view comes here only after ResetPositions, and its limit is then the whole stream.
    VEXIL_ASSERT(end - start <= m_Size);

    if (end > m_Size) {
        end -= start;
        start = 0;
        m_Reader.position = 0;
        m_Reader.base += m_Size;
    }
    uint32_t seenWrite = m_PublishedWrite.load(std::memory_order_acquire);
    m_Reader.limit = ComputeReaderLimit(seenWrite);
    if (end <= m_Reader.limit)
        return;
    VEXIL_ASSERT(m_Mode == CommandStreamMode::Threaded);

    for (int32_t spin = 0; spin < m_SpinCount; ++spin) {
        SpinPause();
        seenWrite = m_PublishedWrite.load(std::memory_order_acquire);
        m_Reader.limit = ComputeReaderLimit(seenWrite);
        if (end <= m_Reader.limit)
            return;
    }

    for (;;) {
        m_ReaderWaiting.fetch_add(1, std::memory_order_seq_cst);
        if (m_PublishedWrite.load(std::memory_order_seq_cst) != seenWrite)
            WakeReader();
        WakeWriter();
        SleepUntilSignalled(*m_ReaderSemaphore, m_ReaderWaitHook, m_ReaderWaitTime);

        seenWrite = m_PublishedWrite.load(std::memory_order_acquire);
        m_Reader.limit = ComputeReaderLimit(seenWrite);
        if (end <= m_Reader.limit)
            return;
    }
}

bool CommandStreamBuffer::WriteBlock(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    if (!WriteValueType<uint32_t>(size))
        return false;
    const uint8_t* source = static_cast<const uint8_t*>(data);
    for (uint32_t done = 0; done < size;) {
        uint32_t length = std::min(size - done, chunkSize);
        uint32_t paddedLength, placement;
        BlockChunkLayout(length, alignment, paddedLength, placement);
        void* chunk = GetWriteDataPointer(paddedLength, placement);
        if (chunk == nullptr)
            return false;
        std::memcpy(chunk, source + done, length);
        if (!WriteValueType<uint32_t>(kBlockMarker))
            return false;
        WriteSubmit();
        done += length;
    }
    WriteSubmit();
    return true;
}

void CommandStreamBuffer::ReadBlock(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    GetReadDataPointer(sizeof(uint32_t), alignof(uint32_t));
    uint8_t* target = static_cast<uint8_t*>(destination);
    for (uint32_t done = 0; done < size;) {
        uint32_t length = std::min(size - done, chunkSize);
        uint32_t paddedLength, placement;
        BlockChunkLayout(length, alignment, paddedLength, placement);
        const void* chunk = GetReadDataPointer(paddedLength, placement);
        if (target != nullptr)
            std::memcpy(target + done, chunk, length);
        GetReadDataPointer(sizeof(uint32_t), alignof(uint32_t));
        ReadRelease();
        done += length;
    }
}
