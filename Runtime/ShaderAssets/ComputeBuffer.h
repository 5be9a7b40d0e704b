#pragma once
// ComputeBuffer: the record behind a script's compute buffer, owning a device compute buffer. Every live record
// is on one process-wide list. Main thread.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

class ComputeBuffer {
public:
    // Type bits as scripts pass them.
    enum : uint64_t { kAppendBuffer = 2, kCounterBuffer = 4 };

    // Joins the list and creates the device buffer.
    ComputeBuffer(uint64_t count, uint64_t stride, uint64_t type);
    // Releases it when the caller has not.
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    // Destroys the device buffer and leaves the list; later calls do nothing.
    void Release();
    // Sends the whole elements of data that fit the buffer; nothing for null data, no bytes or no buffer.
    void SetData(const void* data, size_t byteCount);
    // The source's hidden counter into destination at the offset; only from append and counter buffers.
    static void CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t destinationOffset);

    uint64_t GetCount() const { return m_Count; }
    uint64_t GetStride() const { return m_Stride; }
    uint64_t GetType() const { return m_Type; }
    ComputeBufferID GetBufferID() const { return m_BufferID; }

    // The live records, newest first.
    static ComputeBuffer* FirstLive();
    ComputeBuffer* NextLive() const { return m_Next; }

private:
    void Unlink();

    uint64_t m_Count;
    uint64_t m_Stride;
    uint64_t m_Type;
    ComputeBufferID m_BufferID = 0;
    ComputeBuffer* m_Next = nullptr;
    ComputeBuffer* m_Previous = nullptr;
    bool m_Linked = false;
};
