#include "Runtime/Foundation/Internal/MemoryFileData.h"

#include "Runtime/Foundation/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <new>

MemoryFileData::~MemoryFileData() = default;

// Positions past this would overflow position + size.
static bool FitsInRange(uint64_t position, uint64_t size) { return size <= UINT64_MAX - position; }

// ---- MultiBlocksMemoryFileData ----

MultiBlocksMemoryFileData* MultiBlocksMemoryFileData::Create(MemoryLabel label)
{
    void* memory = MallocWithLabel(sizeof(MultiBlocksMemoryFileData), alignof(MultiBlocksMemoryFileData), label);
    return memory != nullptr ? new (memory) MultiBlocksMemoryFileData(label) : nullptr;
}

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemoryLabel label)
    : MemoryFileData(label),
      m_BlockSize(4096),
      m_Blocks(nullptr),
      m_BlockCount(0),
      m_BlockCapacity(0),
      m_Size(0),
      m_LockedCopy(nullptr)
{
    const uint64_t initialCapacity = 64;
    m_Blocks = static_cast<uint8_t**>(MallocWithLabel(initialCapacity * sizeof(uint8_t*), alignof(uint8_t*), label,
                                                      kAllocateOptionReturnNullIfOutOfMemory));
    if (m_Blocks != nullptr)
        m_BlockCapacity = initialCapacity;
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint64_t i = 0; i < m_BlockCount; ++i)
        if (m_Blocks[i] != nullptr)
            FreeWithLabel(m_Blocks[i], m_Label);
    if (m_Blocks != nullptr)
        FreeWithLabel(m_Blocks, m_Label);
}

bool MultiBlocksMemoryFileData::GrowBlockTable(uint64_t count)
{
    if (count <= m_BlockCount)
        return true;
    if (count > m_BlockCapacity) {
        const uint64_t capacity = std::max(count, m_BlockCapacity * 2);
        if (capacity > SIZE_MAX / sizeof(uint8_t*))
            return false;
        // A table the heap cannot give is a failed write, not a crash.
        void* table = ReallocWithLabel(m_Blocks, size_t(capacity * sizeof(uint8_t*)), alignof(uint8_t*), m_Label,
                                       kAllocateOptionReturnNullIfOutOfMemory);
        if (table == nullptr)
            return false;
        m_Blocks = static_cast<uint8_t**>(table);
        m_BlockCapacity = capacity;
    }
    std::fill(m_Blocks + m_BlockCount, m_Blocks + count, nullptr);
    m_BlockCount = count;
    return true;
}

bool MultiBlocksMemoryFileData::HasBlock(uint64_t index)
{
    AutoLock lock(m_Mutex);
    return index < m_BlockCount && m_Blocks[index] != nullptr;
}

void* MultiBlocksMemoryFileData::Lock()
{
    m_Mutex.Lock();
    if (m_Size == 0)
        return nullptr;
    if (m_Size > m_BlockSize) {
        m_LockedCopy = MallocWithLabel(size_t(m_Size), 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory);
        if (m_LockedCopy != nullptr)
            Read(0, m_Size, m_LockedCopy);
        return m_LockedCopy;
    }
    // Contents that were sized but never written have no block yet; the caller still gets the zeros.
    if (m_BlockCount == 0 || m_Blocks[0] == nullptr) {
        if (!GrowBlockTable(1))
            return nullptr;
        m_Blocks[0] = static_cast<uint8_t*>(
            CallocWithLabel(1, size_t(m_BlockSize), 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory));
    }
    return m_Blocks[0];
}

void MultiBlocksMemoryFileData::Unlock(void* contents)
{
    if (contents != nullptr && contents == m_LockedCopy) {
        FreeWithLabel(m_LockedCopy, m_Label);
        m_LockedCopy = nullptr;
    }
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t size, void* destination)
{
    AutoLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    const uint64_t total = std::min(size, m_Size - position);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (uint64_t done = 0; done < total;) {
        const uint64_t at = position + done;
        const uint64_t index = at / m_BlockSize;
        const uint64_t offset = at % m_BlockSize;
        const uint64_t chunk = std::min(m_BlockSize - offset, total - done);
        if (index < m_BlockCount && m_Blocks[index] != nullptr)
            memcpy(out + done, m_Blocks[index] + offset, size_t(chunk));
        else
            memset(out + done, 0, size_t(chunk));
        done += chunk;
    }
    return total;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t size, const void* source)
{
    AutoLock lock(m_Mutex);
    if (size == 0 || !FitsInRange(position, size))
        return 0;
    if (!GrowBlockTable((position + size) / m_BlockSize + 1))
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    while (done < size) {
        const uint64_t at = position + done;
        const uint64_t index = at / m_BlockSize;
        const uint64_t offset = at % m_BlockSize;
        const uint64_t chunk = std::min(m_BlockSize - offset, size - done);
        if (m_Blocks[index] == nullptr) {
            // Zero-filled: the bytes of a block this write does not cover must read as zeros.
            m_Blocks[index] = static_cast<uint8_t*>(
                CallocWithLabel(1, size_t(m_BlockSize), 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory));
            if (m_Blocks[index] == nullptr)
                break;
        }
        memcpy(m_Blocks[index] + offset, in + done, size_t(chunk));
        done += chunk;
    }
    m_Size = std::max(m_Size, position + done);
    return done;
}

void MultiBlocksMemoryFileData::SetSize(uint64_t size)
{
    AutoLock lock(m_Mutex);
    const uint64_t keptBlocks = size / m_BlockSize + (size % m_BlockSize != 0 ? 1 : 0);
    for (uint64_t i = keptBlocks; i < m_BlockCount; ++i) {
        if (m_Blocks[i] != nullptr) {
            FreeWithLabel(m_Blocks[i], m_Label);
            m_Blocks[i] = nullptr;
        }
    }
    // The cut-off tail of the last kept block must not come back if the file grows again.
    if (size < m_Size && size % m_BlockSize != 0) {
        const uint64_t last = size / m_BlockSize;
        if (last < m_BlockCount && m_Blocks[last] != nullptr)
            memset(m_Blocks[last] + size % m_BlockSize, 0, size_t(m_BlockSize - size % m_BlockSize));
    }
    m_Size = size;
}

uint64_t MultiBlocksMemoryFileData::GetSize()
{
    AutoLock lock(m_Mutex);
    return m_Size;
}

// ---- SingleBlockMemoryFileData ----

SingleBlockMemoryFileData* SingleBlockMemoryFileData::Create(MemoryLabel label, void* memory, uint64_t size,
                                                             bool takeOwnership)
{
    void* object = MallocWithLabel(sizeof(SingleBlockMemoryFileData), alignof(SingleBlockMemoryFileData), label);
    return object != nullptr ? new (object) SingleBlockMemoryFileData(label, memory, size, takeOwnership) : nullptr;
}

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemoryLabel label, void* memory, uint64_t size, bool takeOwnership)
    : MemoryFileData(label), m_Data(nullptr), m_Size(0), m_Capacity(0), m_Owned(true)
{
    if (memory != nullptr && size > 0) {
        m_Data = static_cast<uint8_t*>(memory);
        m_Size = size;
        m_Capacity = size;
        m_Owned = takeOwnership;
        return;
    }
    // Handed over but empty: nothing to keep, and it must not leak.
    if (memory != nullptr && takeOwnership)
        FreeWithLabel(memory, label);
    if (size > 0)
        Reserve(size);
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_Owned && m_Data != nullptr)
        FreeWithLabel(m_Data, m_Label);
}

bool SingleBlockMemoryFileData::Reserve(uint64_t capacity)
{
    if (capacity <= m_Capacity)
        return true;
    if (capacity > SIZE_MAX)
        return false;
    uint8_t* data;
    if (m_Owned) {
        data = static_cast<uint8_t*>(
            ReallocWithLabel(m_Data, size_t(capacity), 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory));
    } else {
        data = static_cast<uint8_t*>(
            MallocWithLabel(size_t(capacity), 16, m_Label, kAllocateOptionReturnNullIfOutOfMemory));
        if (data != nullptr && m_Size > 0)
            memcpy(data, m_Data, size_t(m_Size));
    }
    if (data == nullptr)
        return false;
    m_Data = data;
    m_Capacity = capacity;
    m_Owned = true;
    return true;
}

void* SingleBlockMemoryFileData::Lock()
{
    m_Mutex.Lock();
    return m_Size > 0 ? m_Data : nullptr;
}

void SingleBlockMemoryFileData::Unlock(void*) { m_Mutex.Unlock(); }

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t size, void* destination)
{
    AutoLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    const uint64_t count = std::min(size, m_Size - position);
    memcpy(destination, m_Data + position, size_t(count));
    return count;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t size, const void* source)
{
    AutoLock lock(m_Mutex);
    if (size == 0 || !FitsInRange(position, size))
        return 0;
    uint64_t count = size;
    if (!m_Owned) {
        if (position >= m_Capacity)
            return 0;
        count = std::min(size, m_Capacity - position);
    } else if (position + size > m_Capacity) {
        const uint64_t doubled = m_Capacity > UINT64_MAX / 2 ? UINT64_MAX : m_Capacity * 2;
        if (!Reserve(std::max(doubled, position + size)))
            return 0;
    }
    // A write past the end leaves a gap that must read as zeros.
    if (position > m_Size)
        memset(m_Data + m_Size, 0, size_t(position - m_Size));
    memcpy(m_Data + position, source, size_t(count));
    m_Size = std::max(m_Size, position + count);
    return count;
}

void SingleBlockMemoryFileData::SetSize(uint64_t size)
{
    AutoLock lock(m_Mutex);
    if (size > m_Capacity && !Reserve(size))
        return;
    if (size > m_Size)
        memset(m_Data + m_Size, 0, size_t(size - m_Size));
    m_Size = size;
}

uint64_t SingleBlockMemoryFileData::GetSize()
{
    AutoLock lock(m_Mutex);
    return m_Size;
}

uint64_t SingleBlockMemoryFileData::GetCapacity()
{
    AutoLock lock(m_Mutex);
    return m_Capacity;
}

bool SingleBlockMemoryFileData::OwnsMemory()
{
    AutoLock lock(m_Mutex);
    return m_Owned;
}

// ---- MemoryFile ----

IFile::~IFile() = default;

MemoryFile::MemoryFile(MemoryFileData* data, int32_t mode, MemoryLabel label)
    : m_Data(data), m_Mode(mode), m_Label(label), m_Position(0)
{
    if (m_Data != nullptr)
        m_Data->AddRef();
}

MemoryFile::~MemoryFile() { Close(); }

bool MemoryFile::IsValid() const { return m_Data != nullptr; }

bool MemoryFile::Close()
{
    if (m_Data != nullptr) {
        m_Data->Release(m_Data->GetLabel());
        m_Data = nullptr;
    }
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* count)
{
    if (m_Data == nullptr || m_Mode == kFileModeWrite || m_Mode == kFileModeAppend)
        return false;
    const uint64_t read = m_Data->Read(position, size, buffer);
    m_Position = position + read;
    if (count != nullptr)
        *count = read;
    return true;
}

bool MemoryFile::Read(uint64_t size, void* buffer, uint64_t* count) { return ReadAt(m_Position, size, buffer, count); }

bool MemoryFile::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* count)
{
    if (m_Data == nullptr || m_Mode == kFileModeRead)
        return false;
    const uint64_t written = m_Data->Write(position, size, data);
    m_Position = position + written;
    if (count != nullptr)
        *count = written;
    return true;
}

bool MemoryFile::Write(uint64_t size, const void* data, uint64_t* count)
{
    return WriteAt(m_Position, size, data, count);
}

bool MemoryFile::Seek(int64_t offset, int32_t origin)
{
    if (m_Data == nullptr)
        return false;
    const uint64_t size = m_Data->GetSize();
    // Computed in signed 128 bits: no wrap-around can land a bad target inside the file.
    __int128 target;
    if (origin == kFileSeekCurrent)
        target = __int128(m_Position) + offset;
    else if (origin == kFileSeekEnd)
        target = __int128(size) - offset;
    else
        target = offset;
    if (target < 0 || target > __int128(size))
        return false;
    m_Position = uint64_t(target);
    return true;
}

uint64_t MemoryFile::Tell() const { return m_Position; }

bool MemoryFile::Truncate(uint64_t size)
{
    if (m_Data == nullptr || m_Mode == kFileModeRead)
        return false;
    m_Data->SetSize(size);
    return true;
}

uint64_t MemoryFile::Size() { return m_Data != nullptr ? m_Data->GetSize() : 0; }

bool MemoryFile::Flush() { return true; }
