#pragma once
// Mesh: triangle geometry as an engine asset. Vertex channels, a 16-bit index buffer split into sub-meshes, bone
// weights and bind poses live in a reference-counted SharedMeshData that is copied before any write while others
// hold it (skinning jobs, batching, the device); blend shapes, bone name hashes and bounds live in the mesh.
// Edits mark the CPU data dirty and tell the mesh's users ("OnDidModifyMesh", "OnDidModifyMeshBounds",
// "OnDidModifyMeshDelete"). Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/ThreadSharedObject.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/NamedObject.h"

#include <vector>

class MessageIdentifier;
class IndexBuffer;
class VertexBuffer;
class VertexDeclaration;
struct DrawBuffersRange;
class VertexLayout;
class IntermediateRenderer;

// What a draw receives from Mesh::PrepareDrawBuffers. Room for six streams: a mesh's own two, an
// additional-streams mesh's two and the device's two default streams.
enum : UInt32 { kMaxMeshBufferStreams = 6 };
struct MeshBuffers {
    IndexBuffer* indexBuffer = nullptr;
    UInt32 streamCount = 0;
    VertexStreamSource streams[kMaxMeshBufferStreams];
    VertexDeclaration* declaration = nullptr;
};

// Appends the device's default streams (8-byte vertices; group 0: texture coordinates and colour, group 1:
// normal and tangent) for requested channels the mesh lacks and the device can default, one per group, in the
// order of the first such channel. Stops at the record's capacity.
void AddDefaultVertexStreams(MeshBuffers& buffers, UInt32 vertexCount, UInt32 requested, UInt32 available);
// What dynamic batching reads of a mesh's vertices: the channel and stream records, the block and its size.
struct VertexBufferData {
    ChannelInfo channels[kMaxVertexChannels];
    StreamInfo streams[kMaxVertexStreams];
    const UInt8* data = nullptr;
    UInt32 dataSize = 0;
    UInt32 vertexCount = 0;
};

// A strided walk over one vertex channel; empty (null, 0) when the channel is not in the asked form.
template <class T>
struct StrideIterator {
    UInt8* pointer = nullptr;
    UInt32 stride = 0;

    bool IsEmpty() const { return pointer == nullptr; }
    T& operator*() const { return *reinterpret_cast<T*>(pointer); }
    T* operator->() const { return reinterpret_cast<T*>(pointer); }
    StrideIterator& operator++()
    {
        pointer += stride;
        return *this;
    }
    bool operator==(const StrideIterator& other) const { return pointer == other.pointer; }
};

// Per vertex: four weights (unused ones 0), then four indices into the bind poses. 32 bytes.
struct BoneInfluence {
    float weight[4] = {0, 0, 0, 0};
    SInt32 boneIndex[4] = {0, 0, 0, 0};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(BoneInfluence) == 32, "bone influences are 32 bytes");

// The 2-bone view of the weights: normalised over the first two influences.
struct BoneInfluence2 {
    float weight[2] = {0, 0};
    SInt32 boneIndex[2] = {0, 0};
};
static_assert(sizeof(BoneInfluence2) == 16, "2-bone influences are 16 bytes");

struct SubMesh {
    SInt32 topology = kPrimitiveTriangles;  // GfxPrimitiveType
    UInt32 firstByte = 0;
    UInt32 indexCount = 0;
    UInt32 firstVertex = 0;
    UInt32 vertexCount = 0;         // largest index - firstVertex + 1; 0 without indices
    UInt32 convertedFirstByte = 0;  // the triangle-list copy of a strip or quad sub-mesh in the uploaded data
    UInt32 convertedIndexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Vertex and index data, bind poses and bone weights, shared between the mesh and whoever reads them on other
// threads. Immutable while its count is above 1.
class SharedMeshData : public ThreadSharedObject {
public:
    explicit SharedMeshData(MemoryLabel label);
    // A copy of source (its vertex data laid out for its current channels, the same streams and formats).
    SharedMeshData(MemoryLabel label, const SharedMeshData& source);
    ~SharedMeshData() override;

    VertexData vertexData;
    std::vector<UInt8> indexBuffer;  // 16-bit indices of all sub-meshes, native byte order
    dynamic_array<Matrix4x4f> bindPose;
    dynamic_array<BoneInfluence> skin;
    dynamic_array<BoneInfluence2> skin2;  // built on demand
    dynamic_array<SInt32> skin1;          // built on demand: the first index per vertex
};

class Mesh : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(Mesh, NamedObject)
public:
    static constexpr UInt32 kMaxVertexCount = 65535;
    // Flags of SetIndexData.
    enum : UInt32 {
        kIndexData16Bit = 1,
        kIndexDataDirtyCollision = 4,
        kIndexDataSizeOnly = 8,         // the range is sized, the caller fills the indices later
        kIndexDataWholeMeshRange = 16,  // sub-mesh 0 takes the whole vertex range and the mesh bounds
        kIndexDataSkipBounds = 32,
    };
    enum : SInt32 { kMeshUsageConvexCollider = 2, kMeshUsageTriangleCollider = 4 };

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    // Cooks the collision meshes the usage flags ask for.
    void AwakeFromLoadThreaded() override;
    size_t GetRuntimeMemorySize() const override { return sizeof(Mesh); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Shared data.
    SharedMeshData& GetSharedMeshData() const { return *m_SharedData; }
    // A reference for the caller, who releases it (ThreadSharedObject::Release with kMemVertexData).
    SharedMeshData* AcquireSharedMeshData() const;
    void UnshareMeshData();
    const VertexData& GetVertexData() const { return m_SharedData->vertexData; }
    UInt32 GetVertexCount() const { return m_SharedData->vertexData.GetVertexCount(); }
    UInt32 GetAvailableChannels() const { return m_SharedData->vertexData.GetChannelMask(); }
    void GetVertexBufferData(VertexBufferData& out) const;
    // Over vertex 0 (begin) or one past the last vertex (end) of the channel when its format is the expected
    // one and it has at least minDimension components; else empty.
    template <class T>
    StrideIterator<T> GetVertexChannelIterator(int channel, UInt8 format, UInt8 minDimension, bool end = false) const
    {
        const VertexData& vertices = m_SharedData->vertexData;
        const ChannelInfo& info = vertices.GetChannel(channel);
        StrideIterator<T> it;
        if (info.format != format || info.dimension < minDimension || info.dimension == 0 ||
            vertices.GetDataPtr() == nullptr)
            return it;
        const StreamInfo& stream = vertices.GetStream(info.stream);
        it.stride = stream.stride;
        it.pointer = vertices.GetDataPtr() + stream.offset + info.offset +
                     (end ? size_t(vertices.GetVertexCount()) * stream.stride : 0);
        return it;
    }
    const std::vector<UInt8>& GetIndexBuffer() const { return m_SharedData->indexBuffer; }
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_SharedData->skin; }
    const dynamic_array<Matrix4x4f>& GetBindPose() const { return m_SharedData->bindPose; }

    // Change tracking.
    void SetChannelsDirty(UInt32 channelMask, bool indicesChanged);
    void NotifyUsers(const MessageIdentifier& message);
    // Users: renderers link a node (its owner the renderer) into this list.
    ListNode<Object>& GetUserList() { return m_Users; }
    // The intermediate renderers drawing the mesh: told when it changes and when it is deleted.
    ListNode<IntermediateRenderer>& GetIntermediateUserList() { return m_IntermediateUsers; }
    // The mesh a filter edits: the mesh itself when the filter already owns it, else a copy named
    // "<name> Instance" (or, for no mesh or one without vertices, that mesh claimed or a new one, reset and
    // named like the filter). Outside play mode this logs that it leaks meshes.
    static Mesh* InstantiateForFilter(Mesh* mesh, Object& filter);
    SInt32 GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    bool AreVerticesDirty() const { return m_VerticesDirty != 0; }
    bool AreIndicesDirty() const { return m_IndicesDirty != 0; }
    // Set for good once a cooked collision mesh exists and positions or indices change afterwards.
    bool IsCollisionMeshDirty() const { return m_CollisionMeshDirty != 0; }

    // Collision meshes cooked by the physics module in the mesh's own space, shared by unscaled colliders.
    // Null without the module or when cooking fails.
    void* GetSharedTriangleCollisionMesh();
    void* GetSharedConvexCollisionMesh();
    void ReleaseCollisionMeshes();

    // Flags and attributes.
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    UInt8 GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(UInt8 level) { m_MeshCompression = level; }
    SInt32 GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(SInt32 flags) { m_MeshUsageFlags = flags; }
    UInt32 GetMeshHandle() const { return m_MeshHandle; }
    UInt8 GetDynamicUsage() const { return m_DynamicUsage; }
    void MarkDynamic() { m_DynamicUsage = 1; }
    bool AreColorsInDeviceOrder() const { return m_ColorsInDeviceOrder != 0; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    dynamic_array<UInt32>& GetBoneNameHashes() { return m_BoneNameHashes; }
    UInt32 GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(UInt32 hash) { m_RootBoneNameHash = hash; }

    // Sub-meshes and primitives.
    UInt32 GetSubMeshCount() const { return UInt32(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(UInt32 index) const { return m_SubMeshes[index]; }
    const UInt16* GetSubMeshIndexData(UInt32 index) const;
    // Triangles n/3, strip n-2, quads (n/4)x2, lines n/2, line strip n-1, points n; never below 0.
    SInt32 GetPrimitiveCount() const;
    void SwapIndexBytes();
    // Stream 0 holds what no other stream holds; bone weights or blend shapes give the skinned split.
    VertexStreamsLayout GetStreamsLayout() const;
    void SwizzleColorsIfNeeded(bool apply);
    void UnswizzleColorsIfNeeded(bool apply);

    // Device buffers. Uploads what is dirty.
    void CreateMeshBuffers();
    // Flag bit 0: append to the record's streams, keep its index buffer, add no default streams or
    // declaration. True when the record holds an index buffer or a stream.
    bool PrepareDrawBuffers(MeshBuffers& buffers, UInt32 requestedChannels, const Mesh* additionalStreams = nullptr,
                            UInt32 flags = 0);
    // Strips draw as strips and quads as triangles, except under tessellation, where strips become triangles
    // and quads stay quads.
    // The device range one sub-mesh draws (out of range: an empty one).
    DrawBuffersRange GetSubMeshDrawRange(UInt32 subMesh, bool tessellation) const;
    // Appends the triangle-list copies of strip and quad sub-meshes and records where they went.
    static void AppendConvertedTopologies(std::vector<SubMesh>& subMeshes, std::vector<UInt16>& indices);
    // Bone weights for GPU skinning (1, 2 or 4 per vertex), made once; null without weights or buffers.
    VertexBuffer* GetSkinWeightsBuffer(int bonesPerVertex);
    void UnloadMeshBuffers();
    void UnloadSkinWeightBuffers();
    IndexBuffer* GetIndexBufferHandle() const { return m_IndexBufferHandle; }
    const VertexStreamSource& GetVertexStream(int stream) const { return m_VertexStreams[stream]; }
    void SetBufferMode(UInt8 mode) { m_BufferMode = mode; }

    // Upload: converts formats the device cannot read, uploads what is dirty, then drops the CPU copies of a
    // mesh that is neither readable nor skinned (unless it keeps them).
    void UploadMeshData(bool markNoLongerReadable);

    // Vertex editing. Refusals log with the mesh's instance ID and change nothing.
    void SetVertices(const Vector3f* positions, UInt32 count);
    void SetNormals(const Vector3f* normals, UInt32 count);
    void SetTangents(const float* tangents, UInt32 count);  // 4 floats per vertex
    void SetUv(int channel, const Vector2f* uvs, UInt32 count);
    void SetUvs(int channel, const float* values, int components, UInt32 count);
    void GetUvs(int channel, float* out, int components) const;
    void SetColors32(const ColorRGBA32* colors, UInt32 count);
    void SetColors(const float* colors, UInt32 count);  // 4 floats per vertex
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(float* out) const;
    void GetVertices(Vector3f* out) const;
    void GetNormals(Vector3f* out) const;
    void ResizeVertices(UInt32 count, UInt32 channels);
    void ResizeVerticesWithFormats(UInt32 count, UInt32 channels, UInt32 reformatChannels,
                                   const VertexChannelsFormats& formats);
    void SetChannelFormat(int channel, UInt8 format, UInt8 dimension);
    void RemoveChannel(int channel);
    bool SetBoneWeights(const BoneInfluence* weights, UInt32 count);
    void SetBindposes(const Matrix4x4f* poses, UInt32 count);
    // 4: the weights; 2 and 1: the views, built once; null without weights or for other counts.
    const void* GetBoneWeights(int bonesPerVertex);
    const dynamic_array<MinMaxAABB>& GetCachedBoneBounds();
    // True when every bone index lies in [0, bindPoseCount), through the cached largest index.
    bool ValidateBoneIndices(UInt32 bindPoseCount);
    void ClearSkinCache();
    // Device format fix-up; a mesh with bone weights or blend shapes is also brought to the skinned layout.
    void ConvertUnsupportedVertexFormats();
    // What skinning and blend shapes read: stream 0 holds float x3 position, then float x3 normal and float x4
    // tangent when present, and nothing else (colour and texture coordinates in stream 1). True when the vertex
    // data is laid out so, or when the mesh has neither bone weights nor blend-shape channels.
    bool HasSkinnedVertexLayout() const;
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // Indices, sub-meshes and bounds.
    bool SetIndexData(const void* indices, UInt32 count, UInt32 subMesh, SInt32 topology, UInt32 flags);
    void SetSubMeshCount(UInt32 count, bool recalculateBounds = true);
    void GetTriangles(std::vector<SInt32>& out) const;
    void GetSubMeshTriangles(std::vector<SInt32>& out, UInt32 subMesh) const;
    void RecalculateBounds();
    void RecalculateBoundsInternal();
    void RecalculateSubMeshBounds(UInt32 subMesh);
    void UpdateSubMeshVertexRange(UInt32 subMesh);
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds);
    void RecalculateNormals();
    void Clear(bool keepVertexLayout);

private:
    friend class CompressedMesh;  // rebuilds the vertex data, indices and weights it decodes
    void NotifyBoundsChanged();
    void MarkCollisionMeshDirty();
    void AppendSubMeshTriangles(std::vector<SInt32>& out, UInt32 subMesh) const;
    // Loaded sub-meshes may share or overlap ranges of the index buffer; the index edits move ranges as if each
    // sub-mesh owned its own, back to back in sub-mesh order. Lays them out so, copying shared indices.
    void SeparateSubMeshRanges();
    // The loaded data against itself: sub-mesh index and vertex ranges, indices, bone weights, blend shapes. Logs
    // and drops what fails; a sub-mesh vertex range that misses its indices is taken from them.
    void CheckLoadedData();
    // Bone weights or blend-shape channels: stream 0 must keep the skinned layout.
    bool NeedsSkinnedVertexLayout() const;
    // The first of position, normal and tangent whose stored format has no conversion to float ("positions",
    // "normals", "tangents"), or null.
    const char* FindUnconvertibleSkinnedChannel() const;
    // Formats a vertex edit asks for, with position, normal and tangent kept at the skinned formats while the
    // mesh needs the skinned layout.
    VertexChannelsFormats KeepSkinnedFormats(const VertexChannelsFormats& formats) const;
    // Re-lays the vertex data of a mesh that needs the skinned layout into it. A channel that cannot convert
    // makes it log and drop the bone weights and blend shapes instead (false).
    bool EnforceSkinnedVertexLayout();
    bool CheckOutOfBounds(UInt32 count, const char* what);
    // Writes count values of the format into the channel (added in that format), or removes the channel when count
    // is 0; false, with nothing changed, when count is neither 0 nor the vertex count (what names the array).
    bool WriteChannel(int channel, const void* values, UInt32 count, UInt8 format, UInt8 dimension, const char* what);

    SharedMeshData* m_SharedData;
    UInt8 m_MeshCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    UInt32 m_MeshHandle = 0;
    SInt32 m_MeshUsageFlags = 0;
    std::vector<SubMesh> m_SubMeshes;
    BlendShapeData m_Shapes;
    dynamic_array<UInt32> m_BoneNameHashes;
    UInt32 m_RootBoneNameHash = 0;
    dynamic_array<MinMaxAABB> m_CachedBoneBounds;
    SInt32 m_MaxBoneIndex = -1;  // -1 unknown, -2 a negative index exists
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    void* m_CollisionConvexMesh = nullptr;
    void* m_CollisionTriangleMesh = nullptr;
    UInt8 m_CollisionMeshDirty = 0;
    ListNode<Object> m_Users;
    ListNode<IntermediateRenderer> m_IntermediateUsers;
    IndexBuffer* m_IndexBufferHandle = nullptr;
    VertexStreamSource m_VertexStreams[kMaxVertexStreams];
    VertexBuffer* m_SkinWeightBuffers[3] = {};  // 4, 2 and 1 bones per vertex
    // The interned layout of the last vertex upload; null before the first.
    VertexLayout* m_VertexLayout = nullptr;
    SInt32 m_OwnerInstanceID = 0;
    UInt8 m_VerticesDirty = 1;
    UInt8 m_IndicesDirty = 1;
    UInt8 m_DynamicUsage = 0;
    UInt8 m_BufferMode = 0;
    UInt8 m_ColorsInDeviceOrder = 0;
};
