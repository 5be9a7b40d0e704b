// The threaded front's client objects that have behaviour of their own: the vertex declaration cache, the
// dynamic-geometry allocator and the display lists with their call-time patches.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/GfxDeviceClientInternal.h"
#include "Runtime/GraphicsDeviceThreaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>

// ---- Vertex declarations ----

ThreadedVertexDeclarationCache::~ThreadedVertexDeclarationCache() { Clear(); }

// The channel array goes unread. The object returned is the client's own declaration, which
// DrawChunk resolves with RealDeclaration when it calls the device directly and otherwise sends as
// it is.
VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const ChannelInfoArray&)
{
    return new ThreadedVertexDeclaration();
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration) { delete declaration; }

// ---- Dynamic geometry ----

namespace {
void* AllocateStagingArray(size_t bytes)
{
    // At least one byte is requested, so a chunk with zero stride or zero vertices still asks for
    // a real block.
    return MallocWithLabel(std::max<size_t>(bytes, 1), 32, kMemDynamicGeometry, 0, __FILE__, __LINE__);
}
}  // namespace

ThreadedDynamicVBO::~ThreadedDynamicVBO() { FreeStaging(); }

// Runs from the destructor, before a new chunk and after a release. Resetting both pointers lets
// it run again with nothing left to free, and a null index array is how ReleaseChunk recognises a
// chunk without indices.
void ThreadedDynamicVBO::FreeStaging()
{
    if (m_VertexStaging != nullptr)
        FreeWithLabel(m_VertexStaging, kMemDynamicGeometry);
    if (m_IndexStaging != nullptr)
        FreeWithLabel(m_IndexStaging, kMemDynamicGeometry);
    m_VertexStaging = nullptr;
    m_IndexStaging = nullptr;
}

bool ThreadedDynamicVBO::GetChunk(UInt32 stride, UInt32 maxVertices, UInt32 maxIndices, GfxPrimitiveType topology,
                                  void** outVertices, void** outIndices)
{
    if (!m_Client.m_Serializing)
        return m_Client.m_RealDevice->GetDynamicVBO().GetChunk(stride, maxVertices, maxIndices, topology, outVertices,
                                                               outIndices);
    m_ChunkOpen = true;
    m_Stride = stride;
    m_RenderMode = topology;
    // Drops arrays still held from a chunk that was never released, and clears the index pointer
    // in case the new chunk has no indices.
    FreeStaging();
    // Widening the stride first keeps the product from wrapping at 32 bits.
    m_VertexStaging = static_cast<UInt8*>(AllocateStagingArray(size_t(stride) * maxVertices));
    if (maxIndices > 0)
        m_IndexStaging = static_cast<UInt16*>(AllocateStagingArray(size_t(maxIndices) * sizeof(UInt16)));
    *outVertices = m_VertexStaging;
    // The caller may pass null if it wants no indices; with maxIndices of 0 it receives a null
    // pointer here.
    if (outIndices != nullptr)
        *outIndices = m_IndexStaging;
    return true;
}

void ThreadedDynamicVBO::ReleaseChunk(UInt32 verticesWritten, UInt32 indicesWritten)
{
    if (!m_Client.m_Serializing) {
        m_Client.m_RealDevice->GetDynamicVBO().ReleaseChunk(verticesWritten, indicesWritten);
        return;
    }
    m_VertexCount = verticesWritten;
    m_IndexCount = indicesWritten;
    m_ChunkOpen = false;
    // An indexed chunk without indices draws nothing: it is dropped here, before anything is written.
    m_ChunkValid = verticesWritten > 0 && (m_IndexStaging == nullptr || indicesWritten > 0);
    // The header with both counts goes ahead of the data, then the vertex block, then the index
    // block if there is one. With a stride of 24, 100 vertices and 150 indices, the blocks are
    // 2400 and 300 bytes. Only the written part of the staging arrays is sent, not the maximum
    // asked for in GetChunk.
    if (m_ChunkValid) {
        CommandStreamBuffer& stream = *m_Client.m_CurrentStream;
        stream.WriteValueType<SInt32>(kGfxCmd_DynamicVBOChunk);
        stream.WriteValueType(GfxCmdDynamicChunk{m_Stride, verticesWritten, indicesWritten, m_RenderMode});
        stream.WriteBlock(m_VertexStaging, verticesWritten * m_Stride, 4, kGfxCommandChunkSize);
        if (indicesWritten > 0)
            stream.WriteBlock(m_IndexStaging, indicesWritten * UInt32(sizeof(UInt16)), 4, kGfxCommandChunkSize);
        stream.WriteSubmit();
    }
    FreeStaging();
}

void ThreadedDynamicVBO::DrawChunk(const ShaderChannelAssignment& channels, VertexDeclaration* declaration)
{
    if (!m_Client.m_Serializing) {
        m_Client.m_RealDevice->GetDynamicVBO().DrawChunk(channels, RealDeclaration(declaration));
        return;
    }
    // The flag is set by ReleaseChunk and not cleared by a draw, so one chunk can be drawn several
    // times, while a dropped chunk makes each of its draws a no-op.
    if (!m_ChunkValid)
        return;
    // Must come before the draw's command id, so that anything it puts in the stream cannot land
    // in the middle of this command.
    m_Client.BeforeDrawCall();
    CommandStreamBuffer& stream = *m_Client.m_CurrentStream;
    stream.WriteValueType<SInt32>(kGfxCmd_DynamicVBODraw);
    stream.WriteValueType(GfxCmdDynamicDraw{channels, 0, declaration});
    stream.WriteSubmit();
}

// ---- Display lists ----

GfxDisplayList::~GfxDisplayList() = default;

ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client, const void* bytes, size_t size)
    : m_Client(client), m_Bytes(static_cast<const UInt8*>(bytes), static_cast<const UInt8*>(bytes) + size)
{
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    // Gives back the reference that Call took for each nested call during recording, one release
    // per entry, so repeated entries balance too.
    for (ThreadedDisplayList* called : m_CalledLists)
        called->Release(kMemGfxThread);
}

namespace {
// The value a patch has now: its fixed source, else the call's property value in the sheet's map, else `absent`.
template <class Map>
typename Map::mapped_type PatchValue(const GpuProgramPatch& patch, const Tessary::PropertySheet* values,
                                     const Map& (Tessary::PropertySheet::*map)() const,
                                     const typename Map::mapped_type& absent)
{
    // A fixed source wins over the call's sheet. It is read through the pointer at each call, so
    // its memory must outlive the list and hold exactly the map's value type.
    if (patch.source != nullptr)
        return *static_cast<const typename Map::mapped_type*>(patch.source);
    if (values != nullptr) {
        const Map& entries = (values->*map)();
        auto found = entries.find(patch.nameIndex);
        if (found != entries.end())
            return found->second;
    }
    return absent;
}

Tessary::TextureBinding PatchTexture(const GpuProgramPatch& patch)
{
    // Textures are not looked up in the call's sheet: without a source the binding stays
    // value-initialised. With one, the binding is prepared anew on each call.
    Tessary::TextureBinding binding{};
    if (patch.source != nullptr)
        static_cast<Tessary::TexEnv*>(const_cast<void*>(patch.source))->PrepareBinding(binding);
    return binding;
}

// Calls fn(patch, size, alignment, valueWriter) in the order the values travel.
template <class Fn>
void ForEachPatch(const GpuProgramPatchLists& patches, const Tessary::PropertySheet* values, Fn fn)
{
    using Tessary::PropertySheet;
    // This order, and each size and alignment below, is the stream format that ReadPatchValues
    // repeats; change both together. The pointer given to fn refers to a local, so fn must copy
    // the value before it returns.
    for (const GpuProgramPatch& patch : patches.floats) {
        const float value = PatchValue(patch, values, &PropertySheet::GetFloatsMap, 0.0f);
        fn(patch, &value, sizeof(value), 4);
    }
    for (const GpuProgramPatch& patch : patches.vectors) {
        const Vector4f value = PatchValue(patch, values, &PropertySheet::GetVectorsMap, Vector4f(0, 0, 0, 0));
        fn(patch, &value, sizeof(value), 4);
    }
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const GpuProgramPatch& patch : patches.matrices) {
        const Matrix4x4f value = PatchValue(patch, values, &PropertySheet::GetMatricesMap, identity);
        fn(patch, &value, sizeof(value), 4);
    }
    for (const GpuProgramPatch& patch : patches.textures) {
        const Tessary::TextureBinding value = PatchTexture(patch);
        fn(patch, &value, sizeof(value), 8);
    }
    for (const GpuProgramPatch& patch : patches.buffers) {
        const UInt64 value = PatchValue(patch, values, &PropertySheet::GetBuffersMap, UInt64(0));
        fn(patch, &value, sizeof(value), 8);
    }
}
}  // namespace

void ThreadedDisplayList::ApplyPatches(const GpuProgramPatchLists& patches, std::vector<UInt8>& bytes,
                                       const Tessary::PropertySheet* values)
{
    ForEachPatch(patches, values, [&](const GpuProgramPatch& patch, const void* value, size_t size, UInt32) {
        // A patch that would run past the end is skipped: a 64-byte matrix at offset 100 needs at
        // least 164 bytes.
        if (patch.offset + size <= bytes.size())
            std::memcpy(bytes.data() + patch.offset, value, size);
    });
}

void ThreadedDisplayList::WritePatchValues(CommandStreamBuffer& stream, const Tessary::PropertySheet* values) const
{
    // Only values travel, without offsets or counts, because the reader walks the same patch lists
    // of the same object.
    ForEachPatch(m_Patches, values, [&](const GpuProgramPatch&, const void* value, size_t size, UInt32 alignment) {
        std::memcpy(stream.GetWriteDataPointer(UInt32(size), alignment), value, size);
    });
}

void ThreadedDisplayList::ReadPatchValues(CommandStreamBuffer& stream)
{
    auto read = [&](const dynamic_array<GpuProgramPatch>& patches, UInt32 size, UInt32 alignment) {
        for (const GpuProgramPatch& patch : patches) {
            // The value is consumed even when its patch does not fit, since the writer sent it
            // regardless; skipping the read would shift all later values.
            const void* value = stream.GetReadDataPointer(size, alignment);
            if (patch.offset + size <= m_Bytes.size())
                std::memcpy(m_Bytes.data() + patch.offset, value, size);
        }
    };
    // The literal sizes must equal the sizeof values used in ForEachPatch: for example, a matrix
    // is 16 floats of 4 bytes, hence 64. A change to TextureBinding's size has to be repeated
    // here.
    read(m_Patches.floats, 4, 4);
    read(m_Patches.vectors, 16, 4);
    read(m_Patches.matrices, 64, 4);
    read(m_Patches.textures, 16, 8);
    read(m_Patches.buffers, 8, 8);
}

void ThreadedDisplayList::Call(const Tessary::PropertySheet* values)
{
    GfxDeviceClient& client = m_Client;
    if (client.m_Serializing) {
        // The reference of the command: released by the worker at the list's end, or, inside a recording, by
        // the list being recorded when it goes.
        AddRef();
        // While recording, the reference passes to the calledLists of the current context.
        if (client.m_RecordingDepth > 0)
            client.m_CurrentContext->calledLists.push_back(this);
        client.WriteCommand(kGfxCmd_DisplayList);
        client.Write<const void*>(this);
        // The values go into the stream instead of m_Bytes, because the worker may still be
        // replaying an earlier call from those bytes.
        WritePatchValues(*client.m_CurrentStream, values);
        client.Submit();
    } else if (client.m_Worker != nullptr) {
        // Nothing is queued on this path, so the bytes are patched in place, before the worker
        // runs them.
        ApplyPatches(m_Patches, m_Bytes, values);
        client.m_Worker->CallImmediate(this);
    }

    // The client's mirrors follow what the list set.
    if (!m_FogCopy.empty())
        ApplyPatches(m_FogPatches, m_FogCopy, values);
    // The fog copy has just been patched, so the mirror gets this call's values. Disabling changes
    // only the mode, and -1 leaves the mirror as it was.
    if (m_FogState == -2)
        client.m_FogParams.mode = 0;
    else if (m_FogState >= 0 && size_t(m_FogState) + sizeof(GfxFogParams) <= m_FogCopy.size())
        std::memcpy(&client.m_FogParams, m_FogCopy.data() + m_FogState, sizeof(GfxFogParams));
    // Without the flag, a list that set no shaders would overwrite the active ones with its zeroed
    // array.
    if (m_ShadersSet)
        std::memcpy(client.m_CurrentContext->activeShaders, m_ActiveShaders, sizeof(m_ActiveShaders));
    client.SetStencilRefBits(m_StencilRefBits);
}
