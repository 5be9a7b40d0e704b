#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(ComputeBuffer, "VexilEngine", "ComputeBuffer", "VexilEngine", Transil::Object)
{
    b.Interface<Transil::IDisposable>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(InitBuffer);
    TRANSIL_OVERLOAD(Dispose, void(ComputeBuffer::*)());
    TRANSIL_OVERLOAD(Dispose, void(ComputeBuffer::*)(bool));
    TRANSIL_METHOD(DestroyBuffer);
    TRANSIL_METHOD(Release);
    TRANSIL_METHOD(SetData);
    TRANSIL_METHOD(InternalSetData);
    TRANSIL_METHOD(CopyCount);
    b.Finalizer<&ComputeBuffer::Finalize>();
}

void ComputeBuffer::Ctor(int32_t count, int32_t stride, int32_t type)
{
    m_Ptr = nullptr;
    InitBuffer(count, stride, type);
}

void ComputeBuffer::InitBuffer(int32_t count, int32_t stride, int32_t type)
{
    VEXIL_INTERNAL_CALL(ComputeBuffer_InitBuffer)(this, count, stride, type);
}

void ComputeBuffer::Dispose()
{
    Dispose(true);
    Transil::Heap::RegisterFinalizer(this, nullptr, nullptr);  // no finalizer any more
}

// The flag is not consulted: the record goes either way.
void ComputeBuffer::Dispose(bool)
{
    DestroyBuffer();
    m_Ptr = nullptr;
}

void ComputeBuffer::DestroyBuffer() { VEXIL_INTERNAL_CALL(ComputeBuffer_DestroyBuffer)(this); }

void ComputeBuffer::Finalize()
{
    try {
        Dispose(false);
    } catch (const Transil::ScriptException&) {
    }
}

void ComputeBuffer::SetData(Transil::ArrayBase* data)
{
    Transil::CheckNull(data);
    InternalSetData(data, data->ElementSize());
}

void ComputeBuffer::InternalSetData(Transil::ArrayBase* data, int32_t elemSize)
{
    VEXIL_INTERNAL_CALL(ComputeBuffer_InternalSetData)(this, data, elemSize);
}

void ComputeBuffer::CopyCount(ComputeBuffer* src, ComputeBuffer* dst, int32_t dstOffset)
{
    VEXIL_INTERNAL_CALL(ComputeBuffer_CopyCount)(src, dst, dstOffset);
}

}  // namespace VexilEngine
