#include "Runtime/GraphicsDevice/GLES/BuffersGLES.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct BindingGL {
    GLenum target;
    GLenum usage;
};
const BindingGL kBindings[kBufferBindingCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY},
    {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW},
};

// A buffer the GPU may read is kept for this many frames after its last draw.
constexpr SInt32 kFramesInFlight = 2;

// Free buffers by size, smallest first (equal sizes in the order they were freed): a sorted array, so that
// freeing and reusing buffers frame after frame allocates nothing once the array has grown.
using FreeBuffers = std::vector<std::pair<SInt32, DataBufferGLES*>>;

struct Pool {
    SInt32 frame = 0;
    std::vector<DataBufferGLES*> pending;
    FreeBuffers freeBySize[kBufferBindingCount];
};
Pool& ThePool()
{
    static Pool pool;
    return pool;
}

// Bindings outside the table share one list.
SInt32 PoolSlot(SInt32 binding) { return binding >= 0 && binding < kBufferBindingCount ? binding : 1; }

void AddFreeBuffer(DataBufferGLES* buffer)
{
    FreeBuffers& free = ThePool().freeBySize[PoolSlot(buffer->GetBinding())];
    const auto at =
        std::upper_bound(free.begin(), free.end(), buffer->GetSize(),
                         [](SInt32 size, const FreeBuffers::value_type& entry) { return size < entry.first; });
    free.insert(at, {buffer->GetSize(), buffer});
}

}  // namespace

// ---- GL buffers ----

DataBufferGLES::DataBufferGLES(SInt32 size, SInt32 binding) : m_Size(size), m_Binding(binding)
{
    if (binding < 0 || binding >= kBufferBindingCount) {
        ConsolePrintf("ERROR: Invalid DataBufferGLES binding: %d\n", int(binding));
        ConsolePrintf("ERROR: Invalid DataBufferGLES usage: %d\n", int(binding));
        m_Target = GL_COPY_WRITE_BUFFER;
        m_Usage = GL_DYNAMIC_DRAW;
    } else {
        m_Target = kBindings[binding].target;
        m_Usage = kBindings[binding].usage;
    }
    g_GL.glGenBuffers(1, &m_Name);
}

DataBufferGLES::~DataBufferGLES()
{
    if (m_Name != 0)
        g_GL.glDeleteBuffers(1, &m_Name);
}

void DataBufferGLES::Bind() const { g_GL.glBindBuffer(m_Target, m_Name); }

void DataBufferGLES::Allocate(SInt32 size, const void* data)
{
    Bind();
    g_GL.glBufferData(m_Target, size, data, m_Usage);
    m_Size = size;
    m_AllocatedFrame = ThePool().frame;
    m_Allocated = true;
}

void DataBufferGLES::EnsureStorage(SInt32 size)
{
    if (!m_Allocated || m_Size < size)
        Allocate(size, nullptr);
}

void DataBufferGLES::Upload(SInt32 offset, SInt32 length, const void* data)
{
    if (!m_Allocated) {
        if (offset == 0 && length == m_Size) {
            Allocate(m_Size, data);
            m_UpdatedFrame = ThePool().frame;
            return;
        }
        Allocate(m_Size, nullptr);
    }
    if (data != nullptr) {
        Bind();
        g_GL.glBufferSubData(m_Target, offset, length, data);
    }
    m_UpdatedFrame = ThePool().frame;
}

void* DataBufferGLES::Map(SInt32 offset, SInt32 length, UInt32 access)
{
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    Bind();
    return g_GL.glMapBufferRange(m_Target, offset, length, access);
}

void DataBufferGLES::FlushMapped(SInt32 offset, SInt32 length)
{
    if (!GetGraphicsCaps().gles.hasMapBufferRange)
        return;
    Bind();
    g_GL.glFlushMappedBufferRange(m_Target, offset, length);
}

void DataBufferGLES::Unmap()
{
    Bind();
    g_GL.glUnmapBuffer(m_Target);
    m_UpdatedFrame = ThePool().frame;
}

void DataBufferGLES::MarkDrawn() { m_LastDrawFrame = ThePool().frame; }

bool DataBufferGLES::InFlight() const { return ThePool().frame - m_LastDrawFrame < kFramesInFlight; }

// ---- The pool ----

namespace BufferPoolGLES {

DataBufferGLES* Acquire(SInt32 size, SInt32 binding)
{
    FreeBuffers& free = ThePool().freeBySize[PoolSlot(binding)];
    const auto found =
        std::lower_bound(free.begin(), free.end(), size,
                         [](const FreeBuffers::value_type& entry, SInt32 wanted) { return entry.first < wanted; });
    if (found != free.end() && found->first < size * 2 && found->second->GetBinding() == binding) {
        DataBufferGLES* buffer = found->second;
        free.erase(found);
        return buffer;
    }
    return new DataBufferGLES(size, binding);
}

void Release(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    Pool& pool = ThePool();
    if (buffer->InFlight())
        pool.pending.push_back(buffer);
    else
        AddFreeBuffer(buffer);
}

void AdvanceFrame()
{
    Pool& pool = ThePool();
    ++pool.frame;
    for (size_t i = 0; i < pool.pending.size();) {
        DataBufferGLES* buffer = pool.pending[i];
        if (buffer->InFlight()) {
            ++i;
            continue;
        }
        AddFreeBuffer(buffer);
        pool.pending[i] = pool.pending.back();
        pool.pending.pop_back();
    }
    if (pool.frame % 10 != 0)
        return;
    for (FreeBuffers& free : pool.freeBySize) {
        for (auto it = free.begin(); it != free.end();) {
            const DataBufferGLES* buffer = it->second;
            const SInt32 idle = pool.frame - buffer->GetLastDrawFrame();
            if (idle + std::min(buffer->GetSize() / 6000, 50) >= 59) {
                delete buffer;
                it = free.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void ReleaseAll(bool forgetNames)
{
    Pool& pool = ThePool();
    const auto drop = [forgetNames](DataBufferGLES* buffer) {
        if (forgetNames)
            buffer->ForgetName();
        delete buffer;
    };
    for (DataBufferGLES* buffer : pool.pending)
        drop(buffer);
    pool.pending.clear();
    for (FreeBuffers& free : pool.freeBySize) {
        for (auto& entry : free)
            drop(entry.second);
        free.clear();
    }
}

SInt32 GetFrame() { return ThePool().frame; }

size_t GetFreeCount()
{
    size_t count = 0;
    for (const auto& free : ThePool().freeBySize)
        count += free.size();
    return count;
}

size_t GetPendingCount() { return ThePool().pending.size(); }

}  // namespace BufferPoolGLES

// ---- Device buffers ----

SInt32 VertexBufferBindingGLES(SInt32 usage)
{
    switch (usage) {
    case 0:
        return kBufferStaticVertices;
    case 3:
        return kBufferTransformFeedback;
    default:
        return kBufferDynamicVertices;
    }
}

SInt32 IndexBufferBindingGLES(SInt32 usage) { return usage == 0 ? kBufferStaticIndices : kBufferDynamicIndices; }

DrawBufferStorageGLES::~DrawBufferStorageGLES() { BufferPoolGLES::Release(m_Buffer); }

DataBufferGLES* DrawBufferStorageGLES::BufferFor(SInt32 size)
{
    if (m_Buffer != nullptr && (m_Buffer->GetSize() < size || m_Buffer->InFlight())) {
        BufferPoolGLES::Release(m_Buffer);
        m_Buffer = nullptr;
    }
    if (m_Buffer == nullptr)
        m_Buffer = BufferPoolGLES::Acquire(size, m_Binding);
    if (m_Binding == kBufferTransformFeedback)
        m_Buffer->EnsureStorage(size);
    return m_Buffer;
}

void DrawBufferStorageGLES::Update(SInt32 binding, size_t size, const void* data)
{
    if (binding != m_Binding) {
        m_Binding = binding;
        BufferPoolGLES::Release(m_Buffer);
        m_Buffer = nullptr;
    }
    DataBufferGLES* buffer = BufferFor(SInt32(size));
    // A reused buffer may be larger: the upload covers the bytes asked for.
    if (!buffer->IsAllocated() || buffer->GetSize() != SInt32(size))
        buffer->Allocate(SInt32(size), data);
    else
        buffer->Upload(0, SInt32(size), data);
}

void* DrawBufferStorageGLES::BeginWrite(size_t bufferSize, size_t offset, size_t size)
{
    m_MappedInGL = false;
    m_ShadowWrite = false;
    if (offset > bufferSize)
        return nullptr;
    if (size == 0)
        size = bufferSize - offset;  // the whole buffer from the offset
    m_WriteOffset = offset;
    m_WriteSize = std::min(size, bufferSize - offset);  // the bytes that land inside the buffer
    m_WriteBufferSize = bufferSize;
    if (m_WriteSize < size) {
        // The bytes past the end have nowhere to go; the ones inside still do. The caller gets room for all it
        // asked for in the shadow, and only the part inside the buffer is uploaded, into the buffer it has, so
        // the bytes around the write stay as they were. Growing the buffer instead would move the write to
        // another GL buffer and lose every byte before it.
        VEXIL_ERROR(FormatString("Buffer write of %zu bytes at offset %zu runs past the end of the %zu-byte buffer: "
                                 "the %zu bytes past the end are dropped",
                                 size, offset, bufferSize, size - m_WriteSize)
                        .c_str());
        if (m_Shadow.size() < offset + size)
            m_Shadow.resize(offset + size);
        m_ShadowWrite = true;
        return m_Shadow.data() + offset;
    }
    const size_t end = offset + size;
    if (GetGraphicsCaps().gles.hasMapBufferRange && g_GL.glMapBufferRange != nullptr) {
        const bool whole = offset == 0 && size >= bufferSize;
        GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT;
        DataBufferGLES* buffer = nullptr;
        if (!whole && m_Buffer != nullptr && m_Buffer->InFlight() && m_Buffer->GetSize() >= SInt32(end)) {
            // A partial write keeps the bytes around it: stay on this buffer and let GL order the write
            // after the draws that read it.
            buffer = m_Buffer;
        } else {
            buffer = BufferFor(SInt32(bufferSize));
            access |= GL_MAP_UNSYNCHRONIZED_BIT;
        }
        void* mapped = buffer->Map(SInt32(offset), SInt32(size), access);
        m_MappedInGL = mapped != nullptr;
        return mapped;
    }
    if (m_Shadow.size() < bufferSize)
        m_Shadow.resize(bufferSize);
    m_ShadowWrite = true;
    return m_Shadow.data() + offset;
}

void DrawBufferStorageGLES::EndWrite(SInt32 usage, size_t bytesWritten)
{
    if (m_MappedInGL) {
        m_Buffer->FlushMapped(0, SInt32(std::min(bytesWritten, m_WriteSize)));
        m_Buffer->Unmap();
        m_MappedInGL = false;
        return;
    }
    if (!m_ShadowWrite)
        return;  // the mapping failed, or the write was refused: nothing was written
    m_ShadowWrite = false;
    bytesWritten = std::min(bytesWritten, m_WriteSize);  // bytes past the buffer's end are dropped
    const SInt32 end = SInt32(m_WriteOffset + bytesWritten);
    const SInt32 bufferSize = SInt32(m_WriteBufferSize);
    const bool partial = m_WriteOffset != 0 || end < bufferSize;
    DataBufferGLES* buffer = m_Buffer;
    // GL orders a sub-range upload after the draws still reading the buffer and keeps the bytes around it, so a
    // partial write stays on the current buffer.
    if (!partial || buffer == nullptr || !buffer->IsAllocated() || buffer->GetSize() < end)
        buffer = BufferFor(std::max(end, bufferSize));
    if (bytesWritten != 0)
        buffer->Upload(SInt32(m_WriteOffset), SInt32(bytesWritten), m_Shadow.data() + m_WriteOffset);
    // With mapping the shadow only held a write that ran past the end.
    const bool mapping = GetGraphicsCaps().gles.hasMapBufferRange && g_GL.glMapBufferRange != nullptr;
    if (usage == 0 || mapping) {
        m_Shadow.clear();
        m_Shadow.shrink_to_fit();
    }
}

void DrawBufferStorageGLES::ForgetBuffer()
{
    if (m_Buffer != nullptr)
        m_Buffer->ForgetName();
    delete m_Buffer;
    m_Buffer = nullptr;
}
