#pragma once
// Vertex and index data of the OpenGL ES devices: GL buffer objects recycled through a process-wide pool that
// hands a buffer out again only once no draw of the last two frames can still read it, the device's vertex and
// index buffers that switch to another GL buffer instead of rewriting one the GPU may be reading, and the
// vertex-declaration cache. Main thread (or the worker behind a threaded front), on the device's context.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <vector>

// What a GL buffer is for; each kind has its target and usage hint.
enum BufferBindingGLES : SInt32 {
    kBufferStaticVertices = 0,
    kBufferDynamicVertices = 1,
    kBufferTransformFeedback = 2,
    kBufferStaticIndices = 3,
    kBufferDynamicIndices = 4,
    kBufferStaticUniforms = 5,
    kBufferDynamicUniforms = 6,
    kBufferBindingCount = 7,
};

// One GL buffer object. Its operations bind it to its target (through the binding cache) and leave it bound.
class DataBufferGLES {
public:
    DataBufferGLES(SInt32 size, SInt32 binding);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    void Bind() const;
    void Allocate(SInt32 size, const void* data);
    void EnsureStorage(SInt32 size);
    // Storage of the buffer's size is made first when there is none; a whole-buffer upload makes it with the data.
    void Upload(SInt32 offset, SInt32 length, const void* data);
    // Null when GL cannot map the range.
    void* Map(SInt32 offset, SInt32 length, UInt32 access);
    void FlushMapped(SInt32 offset, SInt32 length);
    void Unmap();
    void MarkDrawn();
    // Drawn in this frame or the previous one: the GPU may still read it.
    bool InFlight() const;
    // The context went: the name is gone with it and is never deleted.
    void ForgetName() { m_Name = 0; }

    UInt32 GetName() const { return m_Name; }
    SInt32 GetSize() const { return m_Size; }
    SInt32 GetBinding() const { return m_Binding; }
    UInt32 GetTarget() const { return m_Target; }
    bool IsAllocated() const { return m_Allocated; }
    SInt32 GetLastDrawFrame() const { return m_LastDrawFrame; }

private:
    UInt32 m_Name = 0;
    SInt32 m_Size = 0;
    SInt32 m_Binding = 0;
    UInt32 m_Target = 0;
    UInt32 m_Usage = 0;
    bool m_Allocated = false;
    SInt32 m_AllocatedFrame = 0;
    SInt32 m_UpdatedFrame = 0;
    SInt32 m_LastDrawFrame = -1000;  // never drawn
};

// The process-wide pool of released buffers.
namespace BufferPoolGLES {
// The smallest free buffer of the kind that holds the size and is under twice it, else a new one.
DataBufferGLES* Acquire(SInt32 size, SInt32 binding);
// Free for reuse at once unless it is in flight; then it waits for the frame that frees it.
void Release(DataBufferGLES* buffer);
// Once a frame: frees what is no longer in flight; every tenth frame deletes buffers idle for long (large ones
// sooner).
void AdvanceFrame();
// Deletes every pooled buffer; with forgetNames (lost context) their names are dropped, not deleted.
void ReleaseAll(bool forgetNames);
SInt32 GetFrame();
size_t GetFreeCount();
size_t GetPendingCount();
}  // namespace BufferPoolGLES

// The GL side of a device vertex or index buffer.
class DrawBufferStorageGLES {
public:
    explicit DrawBufferStorageGLES(SInt32 binding) : m_Binding(binding) {}
    ~DrawBufferStorageGLES();
    DrawBufferStorageGLES(const DrawBufferStorageGLES&) = delete;
    DrawBufferStorageGLES& operator=(const DrawBufferStorageGLES&) = delete;

    // Another binding kind drops the current GL buffer; the data (or, without data, only the size) goes into a
    // buffer the GPU is not reading.
    void Update(SInt32 binding, size_t size, const void* data);
    // A pointer to write size bytes at offset (size 0: up to the end of the buffer), null when mapping fails or
    // the offset lies past the end. A write that runs past the end is logged; its bytes inside the buffer are
    // kept and the rest dropped.
    void* BeginWrite(size_t bufferSize, size_t offset, size_t size);
    void EndWrite(SInt32 usage, size_t bytesWritten);
    // The context went: the GL buffer is forgotten (the owner fills the buffer again).
    void ForgetBuffer();

    DataBufferGLES* GetBuffer() const { return m_Buffer; }
    SInt32 GetBinding() const { return m_Binding; }
    size_t GetShadowSize() const { return m_Shadow.size(); }

private:
    // A buffer of at least n bytes that the GPU is not reading: the current one when it qualifies.
    DataBufferGLES* BufferFor(SInt32 size);

    DataBufferGLES* m_Buffer = nullptr;
    SInt32 m_Binding = 0;
    std::vector<UInt8> m_Shadow;  // the written bytes when GL cannot map
    bool m_MappedInGL = false;
    bool m_ShadowWrite = false;  // the pending write goes through the shadow
    size_t m_WriteOffset = 0;
    size_t m_WriteSize = 0;  // the part of the pending write inside the buffer
    size_t m_WriteBufferSize = 0;
};

template <class Base>
class DrawBufferGLES final : public Base {
public:
    explicit DrawBufferGLES(SInt32 binding) : storage(binding) {}
    DrawBufferStorageGLES storage;
};
using VertexBufferGLES = DrawBufferGLES<VertexBuffer>;
using IndexBufferGLES = DrawBufferGLES<IndexBuffer>;

// Buffer usage to binding kind.
SInt32 VertexBufferBindingGLES(SInt32 usage);
SInt32 IndexBufferBindingGLES(SInt32 usage);

using VertexDeclarationGLES = LayoutVertexDeclaration;
using VertexDeclarationCacheGLES = LayoutVertexDeclarationCache;
