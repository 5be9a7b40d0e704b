// Compute buffers behind their script handles: the engine record lives from InitBuffer to DestroyBuffer.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ShaderAssets/ComputeBuffer.h"

#include "Platform/Transil/Array.h"

namespace VexilEngine::Bindings {

namespace {

::ComputeBuffer* Record(VexilEngine::ComputeBuffer* self)
{
    // A null script object and a buffer that was already destroyed both come out as null here, so
    // callers need only one test.
    return self != nullptr ? static_cast<::ComputeBuffer*>(self->m_Ptr) : nullptr;
}

}  // namespace

void ComputeBuffer_InitBuffer(VexilEngine::ComputeBuffer* self, int32_t count, int32_t stride, int32_t type)
{
    if (self == nullptr)
        RaiseNullExceptionObject(nullptr);
    // Each argument passes through uint32_t before it is widened, so the upper 32 bits are zero
    // whatever the sign: -1 arrives as 4294967295, not as a 64-bit value with all bits set.
    self->m_Ptr = new ::ComputeBuffer(uint64_t(uint32_t(count)), uint64_t(uint32_t(stride)), uint64_t(uint32_t(type)));
}

void ComputeBuffer_DestroyBuffer(VexilEngine::ComputeBuffer* self)
{
    ::ComputeBuffer* record = Record(self);
    if (record == nullptr)
        return;
    record->Release();
    delete record;
    // Clearing the pointer makes a second DestroyBuffer return at the null test above instead of
    // deleting the record twice.
    self->m_Ptr = nullptr;
}

void ComputeBuffer_InternalSetData(VexilEngine::ComputeBuffer* self, Transil::ArrayBase* data, int32_t elemSize)
{
    ::ComputeBuffer* record = Record(self);
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    if (data == nullptr)
        RaiseNullExceptionObject(nullptr);
    // Both factors are widened before the multiplication, so with a 64-bit size_t 100000 elements
    // of 50000 bytes give 5000000000 bytes instead of overflowing 32 bits.
    record->SetData(data->Data(), size_t(data->Length()) * size_t(elemSize));
}

void ComputeBuffer_CopyCount(VexilEngine::ComputeBuffer* src, VexilEngine::ComputeBuffer* dst, int32_t dstOffset)
{
    ::ComputeBuffer::CopyCount(Record(src), Record(dst), uint32_t(dstOffset));
}

}  // namespace VexilEngine::Bindings
