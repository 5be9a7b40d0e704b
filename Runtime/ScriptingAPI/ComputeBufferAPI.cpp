/*
 * Registers the ComputeBuffer script class and carries out its construction, disposal and data
 * upload. Construction goes through InitBuffer; Release, Dispose and Finalize all arrive at
 * DestroyBuffer, after which m_Ptr is null.
 */
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(ComputeBuffer, "VexilEngine", "ComputeBuffer", "VexilEngine", Transil::Object)
{
    b.Interface<Transil::IDisposable>();
    TRANSIL_CONSTRUCTOR(Ctor);
    VEXIL_RECORD_BOUND_MEMBERS(ComputeBuffer);
    TRANSIL_OVERLOAD(Dispose, void(ComputeBuffer::*)());
    TRANSIL_OVERLOAD(Dispose, void(ComputeBuffer::*)(bool));
    TRANSIL_METHOD(Release);
    TRANSIL_METHOD(SetData);
    b.Finalizer<&ComputeBuffer::Finalize>();
}

VEXIL_DEFINE_BOUND_MEMBERS(ComputeBuffer)

void ComputeBuffer::Ctor(int32_t count, int32_t stride, int32_t type)
{
    m_Ptr = nullptr;
    InitBuffer(count, stride, type);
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

void ComputeBuffer::Finalize()
{
    // A script exception raised while the buffer is freed ends here instead of passing on to
    // whoever runs the finalizer.
    try {
        Dispose(false);
    } catch (const Transil::ScriptException&) {
    }
}

void ComputeBuffer::SetData(Transil::ArrayBase* data)
{
    // Has to come first: the next line reads the element size out of the array.
    Transil::CheckNull(data);
    InternalSetData(data, data->ElementSize());
}

}  // namespace VexilEngine
