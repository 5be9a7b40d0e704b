/*
 * Keeps a mesh's CPU geometry, sub-mesh ranges and bounds consistent while it is edited, uploaded
 * and torn down. Index edits first take a private copy of the shared block, then lay the sub-mesh
 * ranges back to back, and only then move bytes and offsets. After the data changes, dirty flags
 * mark what the next device upload has to send, and messages tell the linked users. Loading goes
 * through the upload path, which may drop the CPU copies afterwards, so readers of indices or
 * positions must cope with null. Cleanup reports the deletion before it releases the data.
 */
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleStripper.h"

#include "Runtime/Renderers/IntermediateRenderer.h"

#include "Runtime/Foundation/HandleAllocator.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

HandleAllocator& GetMeshHandleAllocator()
{
    static HandleAllocator allocator(kMemGeometry);
    return allocator;
}

// Builds the block by placement new on labelled memory, either empty or as a copy of source. The
// label here must match the one passed to Release, which is why the callers in this file release
// with kMemVertexData.
SharedMeshData* NewSharedMeshData(const SharedMeshData* source)
{
    void* memory = MallocWithLabel(sizeof(SharedMeshData), 16, kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__);
    return source != nullptr ? new (memory) SharedMeshData(kMemVertexData, *source)
                             : new (memory) SharedMeshData(kMemVertexData);
}

}  // namespace

SharedMeshData::SharedMeshData(MemoryLabel label) : bindPose(label), skin(label), skin2(label), skin1(label) {}

// The on-demand views skin2 and skin1 are copied along with skin, so they still agree with the
// weights in the new block.
SharedMeshData::SharedMeshData(MemoryLabel label, const SharedMeshData& source)
    : indexBuffer(source.indexBuffer),
      bindPose(source.bindPose),
      skin(source.skin),
      skin2(source.skin2),
      skin1(source.skin1)
{
    bindPose.set_memory_label(label);
    vertexData.CopyFrom(source.vertexData, source.vertexData.GetChannelMask());
}

SharedMeshData::~SharedMeshData() = default;

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode),
      m_SharedData(NewSharedMeshData(nullptr)),
      m_Shapes(label),
      m_BoneNameHashes(label),
      m_CachedBoneBounds(label)
{
    // A new mesh starts with one empty sub-mesh, so index data can be set on sub-mesh 0 without a
    // call to SetSubMeshCount.
    m_SubMeshes.emplace_back();
    m_Users.InitAsListHead();
    m_IntermediateUsers.InitAsListHead();
}

Mesh::~Mesh()
{
    ReleaseCollisionMeshes();
    UnloadMeshBuffers();
    UnloadSkinWeightBuffers();
    // The list is circular with m_Users as its head: unlinking the first node moves next forward
    // until the head points at itself.
    while (!m_Users.IsListEmpty())
        m_Users.next->RemoveFromList();
    while (!m_IntermediateUsers.IsListEmpty())
        m_IntermediateUsers.next->RemoveFromList();
    // Null here means MainThreadCleanup already gave up the mesh's reference; releasing again
    // would drop one that belongs to someone else.
    if (m_SharedData != nullptr)
        m_SharedData->Release(kMemVertexData);
}

SharedMeshData* Mesh::AcquireSharedMeshData() const
{
    m_SharedData->AddRef();
    return m_SharedData;
}

// Gives the mesh a block of its own before a write. Other holders keep the old block unchanged,
// and the mesh drops just its own reference to it. Pointers and references into m_SharedData taken
// before this call may refer to the old block, so fetch them afterwards.
void Mesh::UnshareMeshData()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    SharedMeshData* copy = NewSharedMeshData(m_SharedData);
    m_SharedData->Release(kMemVertexData);
    m_SharedData = copy;
}

void Mesh::SetChannelsDirty(UInt32 channelMask, bool indicesChanged)
{
    if (channelMask != 0)
        m_VerticesDirty = 1;
    if (indicesChanged)
        m_IndicesDirty = 1;
    // Collision meshes and bone bounds depend on positions (bit 0) and indices; a change to
    // normals or colours alone leaves both caches valid.
    if ((channelMask & 1u) != 0 || indicesChanged) {
        MarkCollisionMeshDirty();
        m_CachedBoneBounds.clear();
    }
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::NotifyUsers(const MessageIdentifier& message)
{
    // Messages are told apart by address, so pass the global object and not a copy. Intermediate
    // renderers hear of data changes here; a bounds message goes to m_Users alone.
    if (&message == &kOnDidModifyMesh)
        NotifyMeshUsers(m_IntermediateUsers, 1);
    MessageData data;
    data.SetPointer(GetClassIDStatic(), this);
    const MessageHandlerTable* table = GetMessageHandlerTable();
    for (ListNode<Object>* node = m_Users.next; node != &m_Users;) {
        ListNode<Object>* next = node->next;  // the receiver may unlink itself
        Object* owner = node->owner;
        if (table != nullptr && owner != nullptr && message.messageID >= 0)
            table->HandleMessage(owner, owner->GetClassID(), message.messageID, data);
        node = next;
    }
}

void Mesh::NotifyBoundsChanged() { NotifyUsers(kOnDidModifyMeshBounds); }

void Mesh::MainThreadCleanup()
{
    // Users are told while the buffers and shared data still exist, so a handler can still read
    // the mesh. The lists are emptied afterwards, which leaves no node pointing into a dead mesh.
    NotifyUsers(kOnDidModifyMeshDelete);
    while (!m_Users.IsListEmpty())
        m_Users.next->RemoveFromList();
    NotifyMeshUsers(m_IntermediateUsers, 0);
    while (!m_IntermediateUsers.IsListEmpty())
        m_IntermediateUsers.next->RemoveFromList();
    UnloadMeshBuffers();
    UnloadSkinWeightBuffers();
    ReleaseCollisionMeshes();
    m_VertexLayout = nullptr;
    m_VerticesDirty = 1;
    m_IndicesDirty = 1;
    if (m_SharedData != nullptr) {
        m_SharedData->Release(kMemVertexData);
        // The null marks the data as gone for AwakeFromLoad and the destructor, which both test
        // for it.
        m_SharedData = nullptr;
    }
    if (m_MeshHandle != 0) {
        GetMeshHandleAllocator().Free(m_MeshHandle);
        m_MeshHandle = 0;
    }
    Super::MainThreadCleanup();
}

void Mesh::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (m_SharedData == nullptr)
        return;
    // Passing !m_IsReadable leaves the flag as it was loaded: a readable mesh stays readable, and
    // an unreadable one may lose its CPU copies.
    UploadMeshData(!m_IsReadable);
    // Handle 0 means none, so a second awake keeps the handle that was allocated first.
    if (m_MeshHandle == 0)
        m_MeshHandle = GetMeshHandleAllocator().Allocate();
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCache();
    // Conversion has to come before buffer creation, because the buffers are filled from the
    // converted vertex data.
    ConvertUnsupportedVertexFormats();
    CreateMeshBuffers();
    // A readable mesh keeps its data for scripts and edits, and one with bone weights keeps it
    // whatever the flag says.
    if (m_IsReadable || !m_SharedData->skin.empty())
        return;
    // Releasing the arrays is a write too: without a private copy, another holder of the block
    // would lose the data it is reading.
    UnshareMeshData();
    if (!m_KeepVertices)
        m_SharedData->vertexData.ReleaseData();
    // Swapping with an empty vector returns the memory, whereas clear() would keep the capacity.
    if (!m_KeepIndices)
        std::vector<UInt8>().swap(m_SharedData->indexBuffer);
}

// Returns null for a bad index, a dropped index buffer or a range starting at or past the end,
// which includes an empty sub-mesh placed last. Only the start is checked, so callers bound their
// reads by indexCount.
const UInt16* Mesh::GetSubMeshIndexData(UInt32 index) const
{
    const std::vector<UInt8>& buffer = m_SharedData->indexBuffer;
    if (index >= m_SubMeshes.size() || buffer.empty() || m_SubMeshes[index].firstByte >= buffer.size())
        return nullptr;
    return reinterpret_cast<const UInt16*>(buffer.data() + m_SubMeshes[index].firstByte);
}

SInt32 Mesh::GetPrimitiveCount() const
{
    // The sum is 64-bit and clamped at the end, so many large sub-meshes give 0x7FFFFFFF instead
    // of a negative count.
    SInt64 total = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        total += ::GetPrimitiveCount(SInt32(std::min<UInt32>(subMesh.indexCount, 0x7FFFFFFF)),
                                     GfxPrimitiveType(subMesh.topology));
    return SInt32(std::min<SInt64>(total, 0x7FFFFFFF));
}

// Reverses the two bytes of each 16-bit index, so 12 34 becomes 34 12; a second call restores the
// order. An odd last byte is left alone.
void Mesh::SwapIndexBytes()
{
    std::vector<UInt8>& buffer = m_SharedData->indexBuffer;
    for (size_t i = 0; i + 1 < buffer.size(); i += 2)
        std::swap(buffer[i], buffer[i + 1]);
}

VertexStreamsLayout Mesh::GetStreamsLayout() const
{
    if (NeedsSkinnedVertexLayout())
        return kVertexStreamsSkinnedSplit;
    VertexStreamsLayout layout = m_SharedData->vertexData.GetStreamMasks();
    // Stream 0 also claims channels the mesh does not have yet, so a channel added later has a
    // place. If streams 1 to 3 hold masks 0x18, 0 and 0, stream 0 gets everything except 0x18.
    layout.masks[0] = kVertexChannelMaskAll & ~(layout.masks[1] | layout.masks[2] | layout.masks[3]);
    return layout;
}

void Mesh::SwizzleColorsIfNeeded(bool apply)
{
    const VertexData& data = m_SharedData->vertexData;
    if (!data.HasChannel(kShaderChannelColor) || data.GetChannel(kShaderChannelColor).format != kChannelFormatColor) {
        m_ColorsInDeviceOrder = 0;
        return;
    }
    const bool wanted = GetGraphicsCaps().vertexColorsBGRA;
    if (bool(m_ColorsInDeviceOrder) == wanted)
        return;
    // Both devices keep RGBA byte order: the conversion is a copy of each colour's four bytes, so only the
    // flag changes.
    (void)apply;
    m_ColorsInDeviceOrder = wanted ? 1 : 0;
}

void Mesh::UnswizzleColorsIfNeeded(bool apply)
{
    (void)apply;  // the conversion back leaves the bytes as they are, as above
    m_ColorsInDeviceOrder = 0;
}

// Indices, sub-meshes and bounds.

bool Mesh::SetIndexData(const void* indices, UInt32 count, UInt32 subMeshIndex, SInt32 topology, UInt32 flags)
{
    // The checks run before the first write, so a refused call leaves the mesh as it was. A null
    // array is accepted for a count of 0 or when the range is only being sized.
    const SInt32 id = GetInstanceID();
    VEXIL_FAIL_IF_OBJECT_V(indices == nullptr && count != 0 && (flags & kIndexDataSizeOnly) == 0, id, false,
                           "failed setting triangles. triangles is NULL");
    VEXIL_FAIL_IF_OBJECT_V(subMeshIndex >= m_SubMeshes.size(), id, false,
                           "Failed setting triangles. Submesh index is out of bounds.");
    VEXIL_FAIL_IF_OBJECT_V(topology == kPrimitiveTriangles && count % 3 != 0, id, false,
                           "Failed setting triangles. The number of supplied triangle indices must be a multiple of "
                           "3.");
    VEXIL_FAIL_IF_OBJECT_V(topology < 0 || topology >= kPrimitiveTypeCount, id, false,
                           "Failed setting triangles. The topology is unknown.");
    if ((flags & kIndexDataSizeOnly) == 0) {
        const UInt32 vertexCount = GetVertexCount();
        bool inside = true;
        for (UInt32 i = 0; i < count && inside; ++i) {
            // A negative 32-bit index turns into a huge unsigned value (-1 becomes 4294967295), so
            // the one comparison with the vertex count rejects it too.
            const UInt32 index = (flags & kIndexData16Bit) ? static_cast<const UInt16*>(indices)[i]
                                                           : UInt32(static_cast<const SInt32*>(indices)[i]);
            inside = index < vertexCount;
        }
        VEXIL_FAIL_IF_OBJECT_V(!inside, id, false,
                               FormatString("Failed setting triangles. Some indices are referencing out of bounds "
                                            "vertices. IndexCount: %u, VertexCount: %u",
                                            count, vertexCount)
                                   .c_str());
    }
    UnshareMeshData();
    // Must come before the old size and start are read, since it can change both firstByte and
    // indexCount.
    SeparateSubMeshRanges();
    std::vector<UInt8>& buffer = m_SharedData->indexBuffer;
    SubMesh& subMesh = m_SubMeshes[subMeshIndex];
    const size_t oldBytes = size_t(subMesh.indexCount) * 2;
    const size_t newBytes = size_t(count) * 2;
    const size_t start = subMesh.firstByte;
    // Growing inserts zero bytes after the old range; shrinking removes bytes from its front. With
    // start 12, a change from 6 indices to 3 erases bytes 12 to 17, and what followed byte 24 now
    // follows byte 18.
    if (newBytes > oldBytes)
        buffer.insert(buffer.begin() + ptrdiff_t(start + oldBytes), newBytes - oldBytes, 0);
    else if (newBytes < oldBytes)
        buffer.erase(buffer.begin() + ptrdiff_t(start), buffer.begin() + ptrdiff_t(start + oldBytes - newBytes));
    subMesh.indexCount = count;
    subMesh.topology = topology;
    // Later ranges moved with the resize. Each start is rebuilt from the sub-mesh before it, which
    // relies on the back-to-back layout.
    for (size_t i = subMeshIndex + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + m_SubMeshes[i - 1].indexCount * 2;
    if ((flags & kIndexDataSizeOnly) == 0 && count != 0) {
        UInt16* out = reinterpret_cast<UInt16*>(buffer.data() + start);
        if (flags & kIndexData16Bit)
            memcpy(out, indices, newBytes);
        else
            for (UInt32 i = 0; i < count; ++i)
                out[i] = UInt16(static_cast<const SInt32*>(indices)[i]);
    }
    // This path takes the mesh's current box as it stands, without scanning indices or sending a
    // bounds message.
    if ((flags & kIndexDataWholeMeshRange) != 0 && subMeshIndex == 0) {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = GetVertexCount();
        subMesh.localAABB = m_LocalAABB;
    } else {
        UpdateSubMeshVertexRange(subMeshIndex);
        if ((flags & kIndexDataSkipBounds) == 0) {
            RecalculateSubMeshBounds(subMeshIndex);
            NotifyBoundsChanged();
        }
    }
    if (flags & kIndexDataDirtyCollision)
        MarkCollisionMeshDirty();
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::UpdateSubMeshVertexRange(UInt32 index)
{
    SubMesh& subMesh = m_SubMeshes[index];
    const UInt16* indices = GetSubMeshIndexData(index);
    if (subMesh.indexCount == 0 || indices == nullptr) {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = 0;
        return;
    }
    // Indices 4, 7 and 5 give firstVertex 4 and vertexCount 4; vertices inside the span count even
    // if no index uses them.
    UInt32 lowest = 0xFFFF, highest = 0;
    for (UInt32 i = 0; i < subMesh.indexCount; ++i) {
        lowest = std::min<UInt32>(lowest, indices[i]);
        highest = std::max<UInt32>(highest, indices[i]);
    }
    subMesh.firstVertex = lowest;
    subMesh.vertexCount = highest - lowest + 1;
}

void Mesh::RecalculateSubMeshBounds(UInt32 index)
{
    SubMesh& subMesh = m_SubMeshes[index];
    const UInt16* indices = GetSubMeshIndexData(index);
    const VertexData& data = m_SharedData->vertexData;
    const UInt8* positions = data.GetChannelDataPtr(kShaderChannelVertex);
    if (subMesh.indexCount == 0 || indices == nullptr || positions == nullptr ||
        data.GetChannel(kShaderChannelVertex).format != kChannelFormatFloat) {
        subMesh.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    const UInt32 stride = data.GetChannelStride(kShaderChannelVertex);
    MinMaxAABB box;
    for (UInt32 i = 0; i < subMesh.indexCount; ++i) {
        // An index past the last vertex is skipped, so the position read stays within the vertex
        // data.
        if (indices[i] >= data.GetVertexCount())
            continue;
        Vector3f p;
        memcpy(&p, positions + size_t(indices[i]) * stride, sizeof(p));
        box.Encapsulate(p);
    }
    if (box.IsEmpty())
        subMesh.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    else
        subMesh.localAABB = AABB((box.m_Max + box.m_Min) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
}

// Updates the mesh box and the sub-mesh boxes without telling users; RecalculateBounds adds the
// message.
void Mesh::RecalculateBoundsInternal()
{
    const VertexData& data = m_SharedData->vertexData;
    const UInt8* positions = data.GetChannelDataPtr(kShaderChannelVertex);
    MinMaxAABB box;
    if (positions != nullptr && data.GetChannel(kShaderChannelVertex).format == kChannelFormatFloat) {
        const UInt32 stride = data.GetChannelStride(kShaderChannelVertex);
        for (UInt32 v = 0; v < data.GetVertexCount(); ++v) {
            Vector3f p;
            memcpy(&p, positions + size_t(v) * stride, sizeof(p));
            box.Encapsulate(p);
        }
        // The mesh box also takes in each blend-shape vertex moved by its full delta, one delta at
        // a time. Sums of several shapes are not covered, and the sub-mesh boxes ignore deltas.
        for (const BlendShapeVertex& delta : m_Shapes.vertices) {
            if (delta.index >= data.GetVertexCount())
                continue;
            Vector3f p;
            memcpy(&p, positions + size_t(delta.index) * stride, sizeof(p));
            box.Encapsulate(p + delta.vertex);
        }
    }
    if (data.GetVertexCount() != 0 && !box.IsEmpty())
        m_LocalAABB = AABB((box.m_Max + box.m_Min) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
    else
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    for (UInt32 i = 0; i < m_SubMeshes.size(); ++i)
        RecalculateSubMeshBounds(i);
}

void Mesh::RecalculateBounds()
{
    RecalculateBoundsInternal();
    NotifyBoundsChanged();
}

void Mesh::SetBounds(const AABB& bounds)
{
    // The sub-mesh boxes keep their values; just the mesh box is replaced.
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

// Rewrites the shared index buffer, so callers unshare first. Two sub-meshes that both use bytes 0
// to 5 end up at 0 and 6 in a 12-byte buffer.
void Mesh::SeparateSubMeshRanges()
{
    std::vector<UInt8>& buffer = m_SharedData->indexBuffer;
    size_t end = 0;
    bool separate = true;
    for (const SubMesh& subMesh : m_SubMeshes) {
        separate = separate && subMesh.firstByte == end;
        end = size_t(subMesh.firstByte) + size_t(subMesh.indexCount) * 2;
    }
    // Comparing the end with the buffer size also catches spare bytes after the last range, which
    // the rebuild leaves out.
    if (separate && end == buffer.size())
        return;
    std::vector<UInt8> laidOut;
    for (SubMesh& subMesh : m_SubMeshes) {
        // Loading keeps every range inside the buffer; a range that is not is cut to what is.
        const size_t from = std::min<size_t>(subMesh.firstByte, buffer.size());
        // Clearing the low bit keeps whole 16-bit indices: 7 remaining bytes yield 3 indices.
        const size_t bytes = std::min<size_t>(size_t(subMesh.indexCount) * 2, buffer.size() - from) & ~size_t(1);
        subMesh.firstByte = UInt32(laidOut.size());
        subMesh.indexCount = UInt32(bytes / 2);
        laidOut.insert(laidOut.end(), buffer.begin() + ptrdiff_t(from), buffer.begin() + ptrdiff_t(from + bytes));
    }
    buffer.swap(laidOut);
    // The offsets have moved, so an index buffer uploaded earlier no longer matches them.
    m_IndicesDirty = 1;
}

void Mesh::SetSubMeshCount(UInt32 count, bool recalculateBounds)
{
    UnshareMeshData();
    SeparateSubMeshRanges();
    std::vector<UInt8>& buffer = m_SharedData->indexBuffer;
    if (count == 0) {
        buffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size()) {
        // With ranges back to back, the start of the first removed sub-mesh is where the kept data
        // ends: starts 0, 12 and 24 cut to one sub-mesh leave 12 bytes.
        buffer.resize(std::min<size_t>(buffer.size(), m_SubMeshes[count].firstByte));
        m_SubMeshes.resize(count);
        return;
    }
    if (count > m_SubMeshes.size()) {
        while (m_SubMeshes.size() < count) {
            SubMesh added;
            // An added sub-mesh is an empty range at the end of the buffer, which keeps the layout
            // contiguous for later edits.
            added.firstByte = UInt32(buffer.size());
            m_SubMeshes.push_back(added);
        }
        if (recalculateBounds)
            RecalculateBounds();
    }
}

void Mesh::AppendSubMeshTriangles(std::vector<SInt32>& out, UInt32 index) const
{
    VEXIL_FAIL_IF_OBJECT(index >= m_SubMeshes.size(), GetInstanceID(),
                         "Failed getting triangles. Submesh index is out of bounds.");
    const SubMesh& subMesh = m_SubMeshes[index];
    const UInt16* indices = GetSubMeshIndexData(index);
    // Without index data the count is 0, so the branches below append nothing and do not read
    // through the null pointer.
    const UInt32 count = indices != nullptr ? subMesh.indexCount : 0;
    switch (subMesh.topology) {
    case kPrimitiveTriangles:
        out.insert(out.end(), indices, indices + count);
        return;
    case kPrimitiveTriangleStrip:
        ForEachStripTriangle(indices, count, [&](UInt16 a, UInt16 b, UInt16 c) { out.insert(out.end(), {a, b, c}); });
        return;
    case kPrimitiveQuads:
        // Quad 0 1 2 3 becomes triangles 0 1 2 and 0 2 3; one to three leftover indices are
        // ignored.
        for (UInt32 q = 0; q + 3 < count; q += 4) {
            const UInt16* quad = indices + q;
            out.insert(out.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
        }
        return;
    default:
        VEXIL_ERROR_OBJECT("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
    }
}

void Mesh::GetTriangles(std::vector<SInt32>& out) const
{
    out.clear();
    // A sub-mesh of lines or points logs an error and adds nothing, and the loop carries on with
    // the next.
    for (UInt32 i = 0; i < m_SubMeshes.size(); ++i)
        AppendSubMeshTriangles(out, i);
}

void Mesh::GetSubMeshTriangles(std::vector<SInt32>& out, UInt32 subMesh) const
{
    out.clear();
    AppendSubMeshTriangles(out, subMesh);
}

void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    // Read before the vertex data goes: afterwards the mask would no longer show which channels
    // were lost, and SetChannelsDirty needs it to decide on the collision mesh and bone bounds.
    const UInt32 channelsBefore = GetAvailableChannels();
    m_SubMeshes.clear();
    // One empty sub-mesh remains, as after construction. Bind poses, bone name hashes and the mesh
    // box are not reset here.
    m_SubMeshes.emplace_back();
    m_Shapes.Clear();
    m_SharedData->indexBuffer.clear();
    VertexData& data = m_SharedData->vertexData;
    if (data.GetVertexCount() != 0) {
        if (keepVertexLayout) {
            data.Resize(0, 0, 0, GetStreamsLayout(), data.GetChannelFormats());
        } else {
            VertexData empty;
            data.Swap(empty);
            m_VerticesDirty = 1;
        }
    }
    m_SharedData->skin.clear();
    m_ColorsInDeviceOrder = 0;
    ClearSkinCache();
    SetChannelsDirty(channelsBefore, true);
}
