/*
 * Holds what graphics devices share: built-in shader values, recorded state, lazily made helper
 * buffers, buffer lists, statistics and the bookkeeping of asynchronous vertex writes. Many
 * operations have an empty or null default here, and the shared code checks for those nulls before
 * it goes on. ExecuteAsync maps buffers and starts jobs, and FinishAsyncJob or FinishAllAsyncJobs
 * waits and unmaps. GPU objects must be released through ReleaseBaseGPUObjects while the concrete
 * device is still alive. Texture ids and the native texture registry belong to the process, not to
 * one device.
 */
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/Foundation/DenseHashMap.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxShaderHooks.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Internal/ImmediateModeGeometry.h"
#include "Runtime/Player/NativePluginRegistry.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// Shared by the Record functions below, which take values still to be resolved against a property
// sheet; the defaults here only log this.
const char kNoRecording[] = "GfxDevice does not support recording";

// ---- Process-wide registries ----

std::atomic<SInt32> s_TextureIDCounter{0};
std::atomic<SInt32> s_ComputeBufferIDCounter{0};

struct TextureIDHash {
    // Ids come from a counter, so neighbouring values are common; multiplying by a large odd
    // constant spreads them out. The step through UInt32 keeps a negative id from being
    // sign-extended.
    size_t operator()(TextureID id) const { return size_t(UInt32(id)) * 0x9E3779B1u; }
};
using NativeTextureMap = DenseHashMap<TextureID, intptr_t, TextureIDHash, kMemGfxDevice>;

// Empty key -1, deleted key -2; made on first use and torn down at exit.
NativeTextureMap& NativeTextures()
{
    static NativeTextureMap* s_Map = [] {
        static NativeTextureMap map;
        map.SetEmptyKey(-1);
        map.SetDeletedKey(-2);
        return &map;
    }();
    return *s_Map;
}

}  // namespace

// fetch_add returns the old value, so the first id is 1 and 0 can stand for no texture. The
// increment is atomic, so threads that allocate at the same time get different ids.
TextureID AllocateGfxTextureID() { return s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }

void RegisterGfxNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    auto inserted = NativeTextures().Insert({texture, nativeTexture});
    // Insert hands back the entry that is already there when the id is known, so this assignment
    // makes a second registration replace the first.
    inserted.first->second = nativeTexture;
}

void UnregisterGfxNativeTexture(TextureID texture) { NativeTextures().Erase(texture); }

intptr_t GetGfxRegisteredNativeTexture(TextureID texture)
{
    const auto* entry = NativeTextures().Find(texture);
    // The result 0 means not registered; an id registered with 0 looks the same to the caller.
    return entry != nullptr ? entry->second : 0;
}

// Quads count as two triangles each. Leftover indices are dropped: 7 triangle indices give 2
// primitives, and 10 quad indices give 10 / 4 * 2 = 4. A strip of 5 gives 3 triangles. A strip too
// short for one primitive would come out negative, so the result is held at 0, which is also the
// answer for an unknown topology.
SInt32 GetPrimitiveCount(SInt32 count, GfxPrimitiveType topology)
{
    SInt32 primitives = 0;
    switch (topology) {
    case kPrimitiveTriangles:
        primitives = count / 3;
        break;
    case kPrimitiveTriangleStrip:
        primitives = count - 2;
        break;
    case kPrimitiveQuads:
        primitives = count / 4 * 2;
        break;
    case kPrimitiveLines:
        primitives = count / 2;
        break;
    case kPrimitiveLineStrip:
        primitives = count - 1;
        break;
    case kPrimitivePoints:
        primitives = count;
        break;
    default:
        break;
    }
    return primitives > 0 ? primitives : 0;
}

GfxBuffer::~GfxBuffer() = default;
VertexDeclaration::~VertexDeclaration() = default;

// ---- Construction ----

GfxDevice::GfxDevice() : m_AsyncJobHandles(kMemGfxDevice)
{
    m_AsyncWrites.reserve(64);
    PublishBuiltinShaderParamValues(&m_BuiltinParamValues);
}

GfxDevice::~GfxDevice()
{
    // Virtual calls no longer reach the derived class from this destructor, so mapped buffers
    // cannot be properly unmapped here. After ReleaseBaseGPUObjects the loop finds only reset
    // entries and does nothing.
    FinishAllAsyncJobs();
    ReleaseDynamicVBO();
    // Another device may have published its own values since this one was made. Those are left
    // alone, and the pointer is withdrawn only if it still refers to this object.
    if (GetBuiltinShaderParamValues() == &m_BuiltinParamValues)
        PublishBuiltinShaderParamValues(nullptr);
}

// To be called from the teardown of the concrete device. Each pointer is cleared once its object
// is gone, so a second call finds nothing to release.
void GfxDevice::ReleaseBaseGPUObjects()
{
    // While the concrete device still exists: its unmap and delete operations are the ones to run.
    FinishAllAsyncJobs();
    if (m_Immediate != nullptr) {
        m_Immediate->Release();
        delete m_Immediate;
        m_Immediate = nullptr;
    }
    if (m_CustomIndexBuffer != nullptr) {
        DeleteIndexBuffer(m_CustomIndexBuffer);
        m_CustomIndexBuffer = nullptr;
    }
    // Taken by reference so that the member itself is cleared; GetDefaultVertexBuffer then makes
    // the buffer again if it is asked to.
    for (VertexBuffer*& buffer : m_DefaultVertexBuffers) {
        if (buffer != nullptr)
            DeleteVertexBuffer(buffer);
        buffer = nullptr;
    }
}

void GfxDevice::ReleaseDynamicVBO()
{
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
}

DynamicVBO& GfxDevice::GetDynamicVBO()
{
    // Made on first use, and again after ReleaseDynamicVBO. CreateDynamicVBO has to return an
    // object, because the result is dereferenced without a check.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return *m_DynamicVBO;
}

// The kinds are bits and can be combined: 4 for textures, 2 for shaders, 1 for render textures. A
// value of 7 releases all three, in that order.
void GfxDevice::ReleaseGfxResources(UInt32 kinds)
{
    if ((kinds & 4) != 0)
        GetGfxTextureHooks().releaseAllTextureGPUData();
    if ((kinds & 2) != 0)
        GetGfxShaderHooks().releaseAllShaderGPUData();
    if ((kinds & 1) != 0)
        GetGfxTextureHooks().releaseAllRenderTextures();
}

// ---- Buffer lists ----

namespace {

// The lists are circular with the head as a sentinel, so an insertion never meets a null
// neighbour. New buffers go to the front.
void LinkAfter(GfxBuffer* head, GfxBuffer* buffer)
{
    buffer->m_ListNext = head->m_ListNext;
    buffer->m_ListPrevious = head;
    // Must come before the head's own link changes: the old first buffer can be reached only
    // through head->m_ListNext.
    head->m_ListNext->m_ListPrevious = buffer;
    head->m_ListNext = buffer;
}

}  // namespace

void GfxDevice::LinkBuffer(VertexBuffer* buffer) { LinkAfter(&m_VertexBuffers, buffer); }
void GfxDevice::LinkBuffer(IndexBuffer* buffer) { LinkAfter(&m_IndexBuffers, buffer); }

// Needs no list head, so it serves vertex and index buffers alike.
void GfxDevice::UnlinkBuffer(GfxBuffer* buffer)
{
    buffer->m_ListPrevious->m_ListNext = buffer->m_ListNext;
    buffer->m_ListNext->m_ListPrevious = buffer->m_ListPrevious;
    // Pointing the buffer at itself makes a second unlink touch only the buffer, not its former
    // neighbours.
    buffer->m_ListNext = buffer->m_ListPrevious = buffer;
}

void GfxDevice::RecordBufferShape(GfxBuffer* buffer, SInt32 usage, SInt32 mode, size_t size)
{
    buffer->m_Usage = usage;
    buffer->m_Mode = mode;
    buffer->m_BufferSize = size;
}

// ---- Life cycle and plug-ins ----

void GfxDevice::InvalidateState()
{
    // The recorded state is replaced by values that no real setting has, such as fog mode -1, so
    // the records no longer claim to know what the graphics API currently holds.
    m_UserBackfaceMode = false;
    m_ForcedCullMode = kCullUnknown;
    m_FogParams.mode = -1;
    for (float& value : m_FogParams.color)
        value = -1.0f;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    if (m_Immediate != nullptr)
        m_Immediate->ResetCurrent();
}

void GfxDevice::BeforePluginRender() { InvalidateState(); }
void GfxDevice::AfterPluginRender() { InvalidateState(); }
void GfxDevice::SetStoredModeValue(SInt32 value) { m_StoredModeValue = value; }

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
    // The flip below negates what is already in the matrix, so running it twice for the same value
    // would undo it. The recorded flag makes repeated calls harmless.
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues.GetWritableVectorParam(kShaderVecProjectionParams).x = invert ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatProj);
    projection.Get(1, 1) = -projection.Get(1, 1);
    projection.Get(1, 3) = -projection.Get(1, 3);
}

// ---- Render state ----

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const Tessary::FloatVal&, const Tessary::PropertySheet*)
{
    VEXIL_ERROR(kNoRecording);
}

void GfxDevice::SetStencilRefBits(SInt32 bits) { m_StencilRefBits = bits; }

// ---- Matrices ----

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, UInt32 transformType)
{
    SetWorldMatrix(matrix);
    // An odd number of negative scale axes mirrors the geometry and reverses the triangle winding,
    // which culling has to take into account.
    SetOddNegativeScale((transformType & kTransformOddNegativeScale) != 0);
}

void GfxDevice::SetLODFade(float fade)
{
    // The second component is the fade rounded down to sixteenths: 0.53 gives floor(8.48) = 8 and
    // so 0.5. A fade of 1 would give step 16, which is held at 15 / 16 = 0.9375.
    const float steps = std::floor(fade * 16.0f);
    const float quantised = steps > 15.0f ? 0.9375f : steps * 0.0625f;
    m_BuiltinParamValues.SetVectorParam(kShaderVecLODFade, Vector4f(fade, quantised, 0.0f, 0.0f));
}

void GfxDevice::SetScaleOffsetVector(const Vector4f& scaleOffset)
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightmapST, scaleOffset);
    // The same transform as a matrix: x and y scale, z and w shift. With x = 0.5 and z = 0.25, a
    // coordinate of 1 becomes 0.75.
    Matrix4x4f& matrix = m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatLightmapMatrix);
    matrix.SetIdentity();
    matrix.Get(0, 0) = scaleOffset.x;
    matrix.Get(1, 1) = scaleOffset.y;
    matrix.Get(0, 3) = scaleOffset.z;
    matrix.Get(1, 3) = scaleOffset.w;
}

void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, UInt32 deviceNative, bool flipY) const
{
    // When bit 0 is set the matrix is already in device form and is left as it is; flipY is then
    // ignored too.
    if ((deviceNative & 1) != 0)
        return;
    if (flipY)
        for (int column = 0; column < 4; ++column)
            matrix.Get(1, column) = -matrix.Get(1, column);
    // Moves clip depth from the range -w to w into 0 to w by computing z' = 0.5z + 0.5w. The near
    // plane, z = -w, becomes 0, and the far plane, z = w, stays at w. Row 3 is only read, so the
    // order of the columns does not matter.
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = 0.5f * matrix.Get(2, column) + 0.5f * matrix.Get(3, column);
}

// ---- Fixed function ----

void GfxDevice::SetFixedFunctionLighting(const GfxFixedFunctionLighting&) {}

void GfxDevice::RecordSetMaterial(const Tessary::VectorVal&, const Tessary::VectorVal&, const Tessary::VectorVal&,
                                  const Tessary::VectorVal&, const Tessary::FloatVal&, const Tessary::PropertySheet*)
{
    VEXIL_ERROR(kNoRecording);
}

void GfxDevice::SetMaterial(const GfxMaterialParams&) {}

void GfxDevice::RecordSetColor(const Tessary::VectorVal&, const Tessary::PropertySheet*) { VEXIL_ERROR(kNoRecording); }

void GfxDevice::SetColor(const float*) {}

void GfxDevice::RecordEnableFog(SInt32, const Tessary::FloatVal&, const Tessary::FloatVal&, const Tessary::FloatVal&,
                                const Tessary::VectorVal&, const Tessary::PropertySheet*)
{
    VEXIL_ERROR(kNoRecording);
}

void GfxDevice::EnableFog(const GfxFogParams&) {}
void GfxDevice::DisableFog() {}

// ---- Textures, combiners and programs ----

void GfxDevice::SetTextureCombiners(TextureCombinersHandle, const Tessary::PropertySheet*) {}
void GfxDevice::DestroyGpuProgramParameters(GpuProgramParameters* params) { delete params; }
void GfxDevice::CreateConstantBuffer(SInt32, SInt32) {}

// ---- Lights ----

void GfxDevice::SetBuiltinLight(SInt32 light, const GfxVertexLight& data)
{
    // The index is added to the first constant of each group below, so a light outside the range
    // would write into some other parameter.
    if (light < 0 || light >= kMaxSupportedVertexLights)
        return;
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    // Lights are turned into view space with the view matrix as it stands at this call, so the
    // view has to be set before the lights.
    const Matrix4x4f& view = values.GetMatrixParam(kShaderMatView);
    values.SetVectorParam(kShaderVecLightColor0 + light,
                          Vector4f(data.color[0], data.color[1], data.color[2], data.color[3]));
    const Vector3f position(data.position[0], data.position[1], data.position[2]);
    // For a directional light, position holds a direction. It is negated and stored with w = 0, so
    // a shader can tell it from the w = 1 of a light that has a place.
    if (data.type == kLightDirectional) {
        const Vector3f direction = -view.MultiplyVector3(position);
        values.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(direction.x, direction.y, direction.z, 0.0f));
    } else {
        const Vector3f eye = view.MultiplyPoint3(position);
        values.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(eye.x, eye.y, eye.z, 1.0f));
    }
    const float rangeSquared = data.range * data.range;
    if (data.spotAngle > 0.0f) {
        const Vector3f spot =
            -view.MultiplyVector3(Vector3f(data.spotDirection[0], data.spotDirection[1], data.spotDirection[2]));
        values.SetVectorParam(kShaderVecSpotDirection0 + light, Vector4f(spot.x, spot.y, spot.z, 0.0f));
        // From degrees to radians. For a 60 degree cone, cosHalf is cos 30 = 0.866 and cosQuarter
        // is cos 15 = 0.966, so the falloff is about 10. The term (cos - cosHalf) * falloff then
        // runs from 0 at the edge of the cone to 1 halfway to its axis.
        const float angle = data.spotAngle / 360.0f * 2.0f * 3.1415927f;
        const float cosQuarter = std::cos(angle / 4.0f);
        const float cosHalf = std::cos(angle / 2.0f);
        // For a very narrow cone both cosines can round to the same float; 1 is used then instead
        // of dividing by zero.
        const float falloff = cosQuarter != cosHalf ? 1.0f / (cosQuarter - cosHalf) : 1.0f;
        values.SetVectorParam(kShaderVecLightAtten0 + light, Vector4f(cosHalf, falloff, data.quadAtten, rangeSquared));
    } else {
        // Without a spot angle the cone is given a cosine of -1, which is 180 degrees from the
        // axis, so no direction falls outside it.
        values.SetVectorParam(kShaderVecSpotDirection0 + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        values.SetVectorParam(kShaderVecLightAtten0 + light, Vector4f(-1.0f, 1.0f, data.quadAtten, rangeSquared));
    }
}

// ---- Buffers and drawing ----

IndexBuffer* GfxDevice::CreateIndexBuffer() { return nullptr; }
void GfxDevice::UpdateIndexBuffer(IndexBuffer*, SInt32, SInt32, size_t, const void*, UInt32) {}
void* GfxDevice::BeginIndexBufferWrite(IndexBuffer*, size_t, size_t) { return nullptr; }
void GfxDevice::EndIndexBufferWrite(IndexBuffer*, size_t) {}
void GfxDevice::DeleteIndexBuffer(IndexBuffer*) {}
VertexBuffer* GfxDevice::CreateVertexBuffer() { return nullptr; }
void GfxDevice::UpdateVertexBuffer(VertexBuffer*, SInt32, SInt32, size_t, const void*, UInt32) {}
// Null says that nothing was mapped. ExecuteAsync passes it on to the job, and the matching
// EndVertexBufferWrite is then left out.
void* GfxDevice::BeginVertexBufferWrite(VertexBuffer*, size_t, size_t) { return nullptr; }
void GfxDevice::EndVertexBufferWrite(VertexBuffer*, size_t) {}
void GfxDevice::DeleteVertexBuffer(VertexBuffer*) {}
VertexDeclaration* GfxDevice::GetVertexDeclaration(const ChannelInfoArray&) { return nullptr; }
void GfxDevice::DrawBuffers(IndexBuffer*, const VertexStreamSource*, SInt32, const DrawBuffersRange*, SInt32,
                            VertexDeclaration*, const ShaderChannelAssignment&)
{
}

void GfxDevice::DrawCustomIndexed(const UInt16* indices, UInt32 indexCount, UInt32, const VertexStreamSource* streams,
                                  SInt32 streamCount, UInt32 firstVertex, UInt32 vertexCount,
                                  VertexDeclaration* declaration, const ShaderChannelAssignment& channels)
{
    const size_t bytes = size_t(indexCount) * 2;
    if (m_CustomIndexBuffer == nullptr) {
        // A device without index buffers returns null here, and the draw is dropped without an
        // error.
        m_CustomIndexBuffer = CreateIndexBuffer();
        if (m_CustomIndexBuffer == nullptr)
            return;
    }
    // Sizes grow in powers of two and never shrink, so draws of similar length share one
    // allocation: 100 indices need 200 bytes and reserve 256, which then serves up to 128 indices.
    const size_t size = std::bit_ceil(bytes);
    if (m_CustomIndexBuffer->GetBufferSize() < size)
        UpdateIndexBuffer(m_CustomIndexBuffer, 1, 1, size, nullptr, 0);
    // UpdateIndexBuffer returns nothing, so a failed allocation shows only in a buffer size that
    // is still too small.
    VEXIL_FAIL_IF(m_CustomIndexBuffer->GetBufferSize() < size,
                  FormatString("Could not create custom index buffer of size %ld", long(size)).c_str());
    void* mapped = BeginIndexBufferWrite(m_CustomIndexBuffer, 0, bytes);
    VEXIL_FAIL_IF(mapped == nullptr, "Failed to lock custom index buffer");
    std::memcpy(mapped, indices, bytes);
    // The write has to end before the draw below, because the buffer is still mapped until then.
    EndIndexBufferWrite(m_CustomIndexBuffer, bytes);
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.indexCount = indexCount;
    range.firstVertex = firstVertex;
    range.vertexCount = vertexCount;
    DrawBuffers(m_CustomIndexBuffer, streams, streamCount, &range, 1, declaration, channels);
}

VertexStreamSource GfxDevice::GetDefaultVertexBuffer(SInt32 group, SInt32 vertexCount)
{
    // The group picks both the buffer and its fill pattern, and there are two of each. Any other
    // group gets an empty stream.
    if (group < 0 || group > 1)
        return VertexStreamSource();
    VertexBuffer*& buffer = m_DefaultVertexBuffers[group];
    if (buffer == nullptr) {
        buffer = CreateVertexBuffer();
        if (buffer == nullptr)
            return VertexStreamSource();
    }
    // A count of zero or less is treated as one vertex, so the buffer is never empty.
    const size_t wanted = size_t(vertexCount > 1 ? vertexCount : 1);
    if (buffer->GetBufferSize() < wanted * 8) {
        // Rounded up so that slightly larger requests need no refill: 100 vertices allocate 128 *
        // 8 = 1024 bytes, and a later request for 120 reuses them.
        const size_t count = std::bit_ceil(wanted);
        static const UInt8 kPatterns[2][8] = {{0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
                                              {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00}};
        std::vector<UInt8> data(count * 8);
        for (size_t i = 0; i < count; ++i)
            std::memcpy(&data[i * 8], kPatterns[group], 8);
        UpdateVertexBuffer(buffer, 0, 1, data.size(), data.data(), 0);
    }
    return VertexStreamSource{buffer, 8};
}

// ---- Asynchronous vertex writes ----

void GfxDevice::ExecuteAsync(JobFunc* function, const GfxAsyncVertexWrite* writes, SInt32 count)
{
    if (count <= 0)
        return;
    if (m_AsyncWrites.capacity() < 128)
        m_AsyncWrites.reserve(128);
    // Every job is queued first and the whole run kicked when the dispatcher goes out of scope. Without a
    // scheduler (tools, tests without one) each job runs here at once.
    std::optional<JobBatchDispatcher> dispatcher;
    if (GetJobScheduler() != nullptr)
        dispatcher.emplace(0, -1);
    for (SInt32 i = 0; i < count; ++i) {
        const GfxAsyncVertexWrite& write = writes[i];
        // The low bits of the handle are the index into m_AsyncWrites; the handle as a whole is
        // checked only when the job is finished.
        const size_t index = write.handle & HandleAllocator::kIndexMask;
        if (index >= m_AsyncWrites.size()) {
            // Capacity grows in powers of two while the size covers just the index: index 130
            // reserves 256 entries and resizes to 131.
            if (index >= m_AsyncWrites.capacity())
                m_AsyncWrites.reserve(std::bit_ceil(index + 1));
            m_AsyncWrites.resize(index + 1);
        }
        AsyncWrite& entry = m_AsyncWrites[index];
        void* mapped =
            write.buffer != nullptr ? BeginVertexBufferWrite(write.buffer, write.offset, write.size) : nullptr;
        // On a failed map the entry keeps no buffer, and that is how FinishAsyncEntry knows there
        // is nothing to unmap.
        if (mapped != nullptr) {
            entry.buffer = write.buffer;
            entry.size = write.size;
        }
        // The job finds its destination (or null) in the first pointer of its data.
        std::memcpy(write.userData, &mapped, sizeof(mapped));
        // The job receives the userData pointer itself, so that memory has to stay alive until the
        // handle has been finished.
        if (dispatcher)
            dispatcher->Add(entry.job, function, write.userData);
        else
            function(write.userData);
    }
}

void GfxDevice::FinishAsyncEntry(AsyncWrite& entry)
{
    if (entry.buffer != nullptr) {
        // The wait comes first, because the job writes straight into the mapped memory and
        // unmapping would take it away in mid-write.
        WaitForJobGroup(entry.job);
        EndVertexBufferWrite(entry.buffer, entry.size);
    } else if (!entry.job.IsEmpty()) {
        WaitForJobGroup(entry.job);  // a failed map still ran its job
    }
    // A reset entry has no buffer and an empty job, so finishing it again does nothing and the
    // next write can use the slot.
    entry = AsyncWrite();
}

void GfxDevice::FinishAsyncJob(UInt32 handle)
{
    // A handle that has already been finished is no longer valid, so a second call returns here
    // and cannot disturb a newer job in the same slot.
    if (!m_AsyncJobHandles.IsValid(handle))
        return;
    m_AsyncJobHandles.Free(handle);
    const size_t index = handle & HandleAllocator::kIndexMask;
    // A handle may have been allocated without ever reaching ExecuteAsync, in which case the list
    // may not extend to its index.
    if (index < m_AsyncWrites.size())
        FinishAsyncEntry(m_AsyncWrites[index]);
}

void GfxDevice::FinishAllAsyncJobs()
{
    for (AsyncWrite& entry : m_AsyncWrites)
        FinishAsyncEntry(entry);
    // Handles are released together after the last wait, so none is given up while its job may
    // still be running.
    m_AsyncJobHandles.FreeAll();
}

// ---- Batching and statistics ----

void GfxDevice::AddBatchingStats(SInt32 primitives, SInt32 vertices, SInt32 objects)
{
    m_Stats.batching.Add(1, objects, primitives, vertices);
}

void GfxDevice::AddStaticBatchingStats(SInt32 primitives, SInt32 vertices, SInt32 objects)
{
    m_Stats.dynamicBatching.Add(1, objects, primitives, vertices);
}

void GfxDevice::IncrementStatCounter() { ++m_Stats.statCounter; }
void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release(kMemVertexData);
}
void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release(kMemTexture);
}

void GfxDevice::ResetFrameStats() { m_Stats.ResetFrame(); }
void GfxDevice::BeginFrameStats() { m_Stats.BeginFrame(); }
void GfxDevice::EndFrameStats() { m_Stats.EndFrame(); }
// There is one saved copy, so pairs of SaveStats and RestoreStats do not nest: a second save
// overwrites the first. Whatever is counted between a save and its restore is dropped.
void GfxDevice::SaveStats() { m_SavedStats.CopyCountersFrom(m_Stats); }
void GfxDevice::RestoreStats() { m_Stats.CopyCountersFrom(m_SavedStats); }
void GfxDevice::CollectWorkerStats() {}

// ---- GPU skinning ----

GPUSkinPoseBuffer* GfxDevice::CreateGPUSkinPoseBuffer() { return nullptr; }
void GfxDevice::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer*) {}
void GfxDevice::UpdateSkinPoseBuffer(GPUSkinPoseBuffer*, const Matrix4x4f*, SInt32) {}
void GfxDevice::SkinOnGPU(VertexBuffer*, const VertexStreamSource&, GPUSkinPoseBuffer*, VertexBuffer*, SInt32, SInt32,
                          UInt32, bool)
{
}

// ---- Render surfaces ----

void GfxDevice::RenderTargetHint(const RenderTargetSetup&) {}
void GfxDevice::RenderSurfaceHint(RenderSurfaceBase*) {}
void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) {}
RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface() { return m_BackBufferColor; }
RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface() { return m_BackBufferDepth; }
void GfxDevice::SetBackBufferColorSurface(RenderSurfaceBase* surface) { m_BackBufferColor = surface; }
void GfxDevice::SetBackBufferDepthSurface(RenderSurfaceBase* surface) { m_BackBufferDepth = surface; }

bool GfxDevice::IsRenderTargetSizeSupported(SInt32 width, SInt32 height, RenderTextureFormat, DepthBufferFormat)
{
    const SInt32 maximum = GetGraphicsCaps().maxRenderTextureSize;
    // Only the larger side matters, and the formats play no part in this default.
    return width <= maximum && height <= maximum;
}

// ---- Texture objects ----

TextureID GfxDevice::AllocateTextureID() { return AllocateGfxTextureID(); }
// Ids come from a counter that only moves forward, so there is nothing to give back here.
void GfxDevice::FreeTextureID(TextureID) {}
void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    RegisterGfxNativeTexture(texture, nativeTexture);
}
void GfxDevice::UnregisterNativeTexture(TextureID texture) { UnregisterGfxNativeTexture(texture); }
intptr_t GfxDevice::GetRegisteredNativeTexture(TextureID texture) const
{
    return GetGfxRegisteredNativeTexture(texture);
}
GfxTextureValue GfxDevice::QueryTextureValue(TextureID, SInt32, SInt32, SInt32, SInt32, SInt32) { return {1, 1}; }
void GfxDevice::UploadTextureData(TextureID, SInt32, SInt32, SInt32, const void*, SInt32) {}

// ---- Frame ----

void GfxDevice::PresentFrameWithCount(const VexilFrameStats*) { PresentFrame(); }
bool GfxDevice::HandleInvalidState() { return true; }
void GfxDevice::ResetDynamicResources() {}
// Without fences both queries return 0 and WaitOnCPUFence returns at once, so a caller can use the
// three together on any device.
UInt32 GfxDevice::InsertCPUFence() { return 0; }
UInt32 GfxDevice::GetNextCPUFence() { return 0; }
void GfxDevice::WaitOnCPUFence(UInt32) {}
void GfxDevice::AcquireContext() {}
void GfxDevice::ReleaseContext() {}

// ---- Read-back and reserved ----

void GfxDevice::Reserved150() {}
void GfxDevice::Reserved151(void*) {}

// ---- Miscellaneous ----

void GfxDevice::SetDepthBias(float constantBias, float slopeBias)
{
    m_DepthBias = constantBias;
    m_SlopeDepthBias = slopeBias;
}

void GfxDevice::GetDepthBias(float& constantBias, float& slopeBias) const
{
    constantBias = m_DepthBias;
    slopeBias = m_SlopeDepthBias;
}

void GfxDevice::SetTextureName(TextureID, const char*) {}
void GfxDevice::SetRenderSurfaceName(RenderSurfaceBase*, const char*) {}
void GfxDevice::SetVertexBufferName(VertexBuffer*, const char*) {}
void GfxDevice::SetIndexBufferName(IndexBuffer*, const char*) {}
void GfxDevice::SetGpuProgramName(GpuProgram*, const char*) {}
SInt32 GfxDevice::GetCurrentTargetWidth() const { return 0; }
SInt32 GfxDevice::GetCurrentTargetHeight() const { return 0; }
void GfxDevice::Reserved166() {}
void GfxDevice::Reserved167() {}
RenderTextureFormat GfxDevice::GetDefaultRTFormat() const { return kRTFormatARGB32; }
RenderTextureFormat GfxDevice::GetDefaultHDRRTFormat() const { return kRTFormatARGBHalf; }
void* GfxDevice::GetNativeDevicePointer() { return nullptr; }
void* GfxDevice::GetNativeTexturePointer(TextureID) { return nullptr; }

void GfxDevice::IssuePluginEvent(SInt32 eventID)
{
    if (!IsGfxDevice())
        return;
    // The count is read on every step: a plug-in may register another one from its event.
    for (unsigned i = 0; i < GetPluginCount(); ++i) {
        void (*renderEvent)(int32_t) = GetPluginRenderEvent(i);
        // A plug-in without a render callback is passed over, and the recorded state stays as it
        // was.
        if (renderEvent == nullptr)
            continue;
        BeforePluginRender();
        renderEvent(eventID);
        // The plug-in may have changed API state directly, so the records are dropped again before
        // the next plug-in or draw relies on them.
        AfterPluginRender();
    }
}

// ---- Compute and random-write targets ----

ComputeBufferID GfxDevice::CreateComputeBufferID()
{
    // Counted separately from textures, so a compute buffer and a texture can carry the same
    // number. The first id is 1 here too.
    return s_ComputeBufferIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}
void GfxDevice::FreeComputeBufferID(ComputeBufferID) {}
void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
void GfxDevice::Reserved179(void*, size_t, size_t) {}
void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, UInt32) {}
void GfxDevice::Reserved181(SInt32, SInt32) {}
void GfxDevice::SetRandomWriteTargetBuffer(SInt32, ComputeBufferID) {}
void GfxDevice::ClearRandomWriteTargets() {}
SInt32 GfxDevice::Reserved184() { return 0; }
void GfxDevice::Reserved185() {}
void GfxDevice::Reserved186() {}
void GfxDevice::Reserved187() {}
void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, UInt32) {}
void GfxDevice::DestroyComputeBuffer(ComputeBufferID) {}
void GfxDevice::Reserved190() {}
void GfxDevice::Reserved191() {}
void GfxDevice::Reserved192() {}
void GfxDevice::Reserved193() {}
void GfxDevice::DrawProcedural(GfxPrimitiveType, SInt32, SInt32) {}
void GfxDevice::DrawProceduralIndirect(GfxPrimitiveType, ComputeBufferID, UInt32) {}
void GfxDevice::SetStereoTarget(SInt32) {}
bool GfxDevice::Reserved197() { return true; }
SInt32 GfxDevice::Reserved198() { return 0; }
SInt32 GfxDevice::Reserved199(SInt32) { return 0; }
SInt32 GfxDevice::Reserved200(SInt32) { return 0; }

// ---- The threadable base ----

void GfxThreadableDevice::SetShadersMainThread(Tessary::SubProgram* const*, const Tessary::PropertySheet*)
{
    VEXIL_ERROR("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::OnCreatedBehindFront() {}
bool GfxThreadableDevice::IsCombinerSupported(UInt32) { return true; }

namespace {
// One flag for each thread: a hint is seen only by the thread that gave it, and no lock is needed.
thread_local bool t_NextDrawCoversViewport = false;
}  // namespace

// Several hints before the next take count as one, and a hint stays set until it is taken.
void HintNextDrawCoversViewport() { t_NextDrawCoversViewport = true; }

// Reads and clears in one step, so a hint applies to a single draw and cannot carry over to the
// one after it.
bool TakeNextDrawCoversViewportHint() { return std::exchange(t_NextDrawCoversViewport, false); }
