#pragma once
// The script handle of a GPU compute buffer: a plain script object whose m_Ptr holds the engine's buffer record
// from construction until it is disposed, released or finalized.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"

#include <cstdint>

namespace VexilEngine {

struct ComputeBuffer : Transil::Object {
    TRANSIL_CLASS(ComputeBuffer);
    TRANSIL_DECLARE_FIELD(void*, m_Ptr, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor(int32_t count, int32_t stride, int32_t type);
    void InitBuffer(int32_t count, int32_t stride, int32_t type);
    // Frees the buffer and keeps the collector from finalizing the handle; a second call does nothing.
    void Dispose();
    void Dispose(bool disposing);
    void DestroyBuffer();
    void Release() { Dispose(); }
    void Finalize();
    // Element size times length bytes of the array, the element size being the array's own. Null raises.
    void SetData(Transil::ArrayBase* data);
    void InternalSetData(Transil::ArrayBase* data, int32_t elemSize);
    static void CopyCount(ComputeBuffer* src, ComputeBuffer* dst, int32_t dstOffset);
};

}  // namespace VexilEngine
