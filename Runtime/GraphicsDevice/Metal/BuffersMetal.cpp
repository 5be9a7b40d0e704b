// The Metal device's vertex and index buffers, vertex declarations and the constant-buffer ring.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/Metal/Internal/DeviceMetal.h"

namespace {

// Updates a buffer's storage. Storage a frame in flight may still read is never written: a usage-1 or usage-2
// buffer rewritten "in place" gets new storage of the same length, which Metal's retention of bound buffers
// keeps safe for the frames that still use the old one.
template <class Kind>
void UpdateBuffer(MTL::Device& device, BufferMetalImpl<Kind>* buffer, SInt32 usage, SInt32 further, size_t size,
                  const void* data)
{
    if (buffer == nullptr)
        return;
    const bool sameShape = buffer->storage && buffer->storage->length() == size && buffer->usage == usage;
    if (sameShape && (usage == 1 || usage == 2) && data == nullptr) {
        // Sized only: the storage is kept for the writes that follow (Begin-write).
    } else {
        buffer->storage =
            data != nullptr ? device.newBufferWithBytes(data, size, 0) : device.newBufferWithLength(size, 0);
    }
    buffer->usage = usage;
    buffer->further = further;
    buffer->size = buffer->storage ? SInt32(buffer->storage->length()) : 0;
}

template <class Kind>
void* BeginWrite(BufferMetalImpl<Kind>* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr || !buffer->storage)
        return nullptr;
    // 64-bit sums: a write beyond the storage answers null instead of a pointer past it.
    VEXIL_FAIL_IF_V(UInt64(offset) + UInt64(size) > buffer->storage->length(), nullptr,
                    FormatString("Metal: a buffer write of %zu bytes at %zu is beyond its %llu bytes", size, offset,
                                 (unsigned long long)buffer->storage->length())
                        .c_str());
    return static_cast<UInt8*>(buffer->storage->contents()) + offset;
}

}  // namespace

template <class Kind>
void BufferMetalImpl<Kind>::Recreate(MTL::Device& device)
{
    storage = size > 0 ? device.newBufferWithLength(UInt64(size), 0) : nullptr;
}
template class BufferMetalImpl<VertexBuffer>;
template class BufferMetalImpl<IndexBuffer>;

IndexBuffer* GfxDeviceMetal::CreateIndexBuffer()
{
    auto* buffer = new IndexBufferMetal;
    LinkBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceMetal::CreateVertexBuffer()
{
    auto* buffer = new VertexBufferMetal;
    LinkBuffer(buffer);
    return buffer;
}

void GfxDeviceMetal::UpdateIndexBuffer(IndexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                                       UInt32)
{
    UpdateBuffer(*m_Device, static_cast<IndexBufferMetal*>(buffer), usage, mode, size, data);
    if (buffer != nullptr)
        RecordBufferShape(buffer, usage, mode, size);
}

void GfxDeviceMetal::UpdateVertexBuffer(VertexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                                        UInt32)
{
    UpdateBuffer(*m_Device, static_cast<VertexBufferMetal*>(buffer), usage, mode, size, data);
    if (buffer != nullptr)
        RecordBufferShape(buffer, usage, mode, size);
}

void* GfxDeviceMetal::BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size)
{
    return BeginWrite(static_cast<IndexBufferMetal*>(buffer), offset, size);
}

void* GfxDeviceMetal::BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size)
{
    return BeginWrite(static_cast<VertexBufferMetal*>(buffer), offset, size);
}

void GfxDeviceMetal::DeleteIndexBuffer(IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkBuffer(buffer);
    delete static_cast<IndexBufferMetal*>(buffer);
}

void GfxDeviceMetal::DeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    for (MTL::Buffer*& bound : m_StreamBuffers)
        if (bound == static_cast<VertexBufferMetal*>(buffer)->storage.get())
            bound = nullptr;
    UnlinkBuffer(buffer);
    delete static_cast<VertexBufferMetal*>(buffer);
}

void GfxDeviceMetal::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    auto* metal = static_cast<VertexBufferMetal*>(buffer);
    if (metal != nullptr && metal->storage && name != nullptr)
        metal->storage->setLabel(name);
}

void GfxDeviceMetal::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    auto* metal = static_cast<IndexBufferMetal*>(buffer);
    if (metal != nullptr && metal->storage && name != nullptr)
        metal->storage->setLabel(name);
}

VertexDeclaration* GfxDeviceMetal::GetVertexDeclaration(const ChannelInfoArray& channels)
{
    return m_Declarations.GetVertexDeclaration(channels);
}

// ---- The constant-buffer ring ----

void MetalConstantBufferRing::StartFrame(SInt32 frame)
{
    m_CurrentFrame = frame;
    NextBuffer();
    for (SInt32& offset : m_BlockOffsets)
        offset = 0;
    for (SInt32& size : m_StageSizes)
        size = 0;
    m_BlockSize = 0;
}

void MetalConstantBufferRing::NextBuffer()
{
    m_Index = (m_Index + 1) % kBufferCount;
    MTL::Ref<MTL::Buffer>& slot = m_Buffers[m_Index];
    // A frame that may still read the slot has not completed: the slot gets a new buffer, and Metal keeps the
    // old one alive for that frame.
    if (!slot || m_LastUsedFrame[m_Index] - GetCompletedFrame() > 0) {
        slot = m_Device != nullptr ? m_Device->newBufferWithLength(kBufferSize, 0) : nullptr;
        if (slot)
            slot->setLabel(FormatString("ConstBuffer_%i", m_CurrentFrame));
    }
    m_LastUsedFrame[m_Index] = m_CurrentFrame;
    m_Contents = slot ? static_cast<UInt8*>(slot->contents()) : nullptr;
    m_Used = 0;
}

void MetalConstantBufferRing::BeginBlock()
{
    m_Used += m_BlockSize;
    m_BlockSize = 0;
    m_BlockRefused = false;
    for (SInt32& offset : m_BlockOffsets)
        offset = 0;
    for (SInt32& size : m_StageSizes)
        size = 0;
}

void MetalConstantBufferRing::Reserve(SInt32 stage, SInt32 size)
{
    if (stage < 0 || stage >= 6 || size < 0)
        return;
    m_BlockOffsets[stage] = m_BlockSize;
    m_StageSizes[stage] = size;
    m_BlockSize += size;
}

bool MetalConstantBufferRing::AlignBlock()
{
    m_BlockSize = (m_BlockSize + 63) & ~63;
    // A block larger than a whole buffer would overrun it wherever it started.
    if (m_BlockSize > kBufferSize) {
        VEXIL_ERROR(FormatString("Metal: %i bytes of program constants do not fit a %i-byte constant buffer",
                                 m_BlockSize, kBufferSize)
                        .c_str());
        m_BlockRefused = true;
        m_BlockSize = 0;
        return false;
    }
    if (m_Used + m_BlockSize > kBufferSize)
        NextBuffer();
    return true;
}

UInt8* MetalConstantBufferRing::StageData(SInt32 stage)
{
    if (m_Contents == nullptr || m_BlockRefused || stage < 0 || stage >= 6)
        return nullptr;
    return m_Contents + m_Used + m_BlockOffsets[stage];
}

void MetalConstantBufferRing::BindStage(SInt32 stage, MTL::RenderCommandEncoder* encoder)
{
    if (encoder == nullptr || m_BlockRefused || !m_Buffers[m_Index])
        return;
    if (stage == kShaderVertex)
        encoder->setVertexBuffer(m_Buffers[m_Index].get(), UInt64(m_Used + m_BlockOffsets[stage]), 0);
    else
        encoder->setFragmentBuffer(m_Buffers[m_Index].get(), UInt64(m_Used + m_BlockOffsets[stage]), 0);
}

void MetalConstantBufferRing::CommitBlock()
{
    if (m_BlockSize <= 0 || m_Contents == nullptr)
        return;
    const SInt32 start = m_Used + m_BlockSize;
    if (start + m_BlockSize <= kBufferSize) {
        std::memmove(m_Contents + start, m_Contents + m_Used, size_t(m_BlockSize));
        m_Used = start;
        return;
    }
    // The block moves to the start of the next buffer with its values.
    MTL::Ref<MTL::Buffer> kept = m_Buffers[m_Index];
    const UInt8* from = m_Contents + m_Used;
    NextBuffer();
    if (m_Contents != nullptr)
        std::memcpy(m_Contents, from, size_t(m_BlockSize));
    m_Used = 0;
}

void MetalConstantBufferRing::Release()
{
    for (MTL::Ref<MTL::Buffer>& buffer : m_Buffers)
        buffer = nullptr;
    m_Contents = nullptr;
}
