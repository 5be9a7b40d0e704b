/*
 * Ties a device compute buffer to a record on an intrusive doubly linked list whose head is a
 * file-level pointer. Construction links the record, then asks the device for an ID and storage;
 * Release undoes both, and the destructor runs it again. An ID of 0 marks a record without a
 * device buffer.
 */
#include "Runtime/ShaderAssets/ComputeBuffer.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <algorithm>

namespace {
ComputeBuffer* s_FirstLive = nullptr;
}

ComputeBuffer::ComputeBuffer(uint64_t count, uint64_t stride, uint64_t type)
    : m_Count(count), m_Stride(stride), m_Type(type)
{
    m_Next = s_FirstLive;
    if (s_FirstLive != nullptr)
        s_FirstLive->m_Previous = this;
    s_FirstLive = this;
    m_Linked = true;
    // Without a device the record is still listed, with ID 0.
    if (IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        m_BufferID = device.CreateComputeBufferID();
        device.CreateComputeBuffer(m_BufferID, size_t(count), size_t(stride), UInt32(type));
    }
}

ComputeBuffer::~ComputeBuffer() { Release(); }

void ComputeBuffer::Unlink()
{
    if (!m_Linked)
        return;
    // A record without a predecessor is the head, so the head pointer moves on instead.
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        s_FirstLive = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Next = m_Previous = nullptr;
    m_Linked = false;
}

void ComputeBuffer::Release()
{
    if (m_BufferID != 0 && IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        device.DestroyComputeBuffer(m_BufferID);
        device.FreeComputeBufferID(m_BufferID);
    }
    m_BufferID = 0;
    Unlink();
}

void ComputeBuffer::SetData(const void* data, size_t byteCount)
{
    if (data == nullptr || byteCount == 0 || m_BufferID == 0 || !IsGfxDevice())
        return;
    const uint64_t capacity = m_Stride * m_Count;
    // Rounds down to whole elements: stride 16, count 10 and 31 bytes give 16. The zero test
    // avoids dividing by a zero stride.
    const uint64_t size = m_Stride == 0 ? 0 : m_Stride * (std::min<uint64_t>(capacity, byteCount) / m_Stride);
    GetGfxDevice().SetComputeBufferData(m_BufferID, data, size_t(size));
}

void ComputeBuffer::CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_BufferID == 0 || destination->m_BufferID == 0)
        return;
    if ((source->m_Type & (kAppendBuffer | kCounterBuffer)) == 0 || !IsGfxDevice())
        return;
    GetGfxDevice().CopyComputeBufferCount(source->m_BufferID, destination->m_BufferID, destinationOffset);
}

ComputeBuffer* ComputeBuffer::FirstLive() { return s_FirstLive; }
