// The Mesh's field walk: the stored layout (version 8), the compressed branch, the older layouts (version-5 vertex
// arrays, version-1 sub-meshes) and the check of what was read.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Simd.h"
#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

// Eight 4-byte scalars in memory order, 32 bytes in all. The bulk copy in Mesh::Transfer relies on
// that match, so a field added, removed or moved here breaks it unless both change together.
template <class TransferFunction>
void BoneInfluence::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(weight[0], "weight[0]");
    transfer.Transfer(weight[1], "weight[1]");
    transfer.Transfer(weight[2], "weight[2]");
    transfer.Transfer(weight[3], "weight[3]");
    transfer.Transfer(boneIndex[0], "boneIndex[0]");
    transfer.Transfer(boneIndex[1], "boneIndex[1]");
    transfer.Transfer(boneIndex[2], "boneIndex[2]");
    transfer.Transfer(boneIndex[3], "boneIndex[3]");
}

template <class TransferFunction>
void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(topology, "topology");
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Version 1 stored a strip flag where version 2 has the topology. This runs after the
        // topology field so that the flag decides the value whatever that call left behind.
        if (transfer.StoredVersionIs(1)) {
            UInt32 isTriStrip = 0;
            transfer.Transfer(isTriStrip, "isTriStrip");
            topology = isTriStrip != 0 ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
        }
    }
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

namespace {

// The vertex arrays of the stored layouts up to version 5.
struct LegacyVertexArrays {
    std::vector<Vector3f> vertices;
    std::vector<Vector2f> uv, uv1;
    std::vector<float> tangents;  // read as Vector4f
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA32> colors;
};

// The type string lets the four floats be matched with a stored "Vector4f"; their 16 bytes are
// also the size used when tangents are copied into the vertices.
struct Vector4Record {
    float x = 0, y = 0, z = 0, w = 0;
    static const char* GetTypeString() { return "Vector4f"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

template <class TransferFunction>
constexpr bool IsSwappedRead()
{
    return std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>;
}

}  // namespace

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(8);
    // Leaving here also spares the remap pass the copy of shared data and the colour conversion
    // below.
    if constexpr (kIsRemapKind<TransferFunction>)
        return;  // no references
    // Fields are read straight into the shared block, so another holder of it would see its data
    // change unless this mesh first has a block of its own.
    UnshareMeshData();
    // Noted before the conversion, since the colours are put back into device order at the end
    // only if they came in that way.
    const bool colorsWereInDeviceOrder = m_ColorsInDeviceOrder != 0;
    UnswizzleColorsIfNeeded(true);

    transfer.Transfer(m_SubMeshes, "m_SubMeshes", 1);
    transfer.Transfer(m_Shapes, "m_Shapes", 1);
    transfer.Transfer(m_SharedData->bindPose, "m_BindPose", 1);
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", 1);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", 1);
    // Must come before the vertex and index fields: on a read, the value just loaded picks the
    // branch below.
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", 1);
    transfer.Transfer(m_IsReadable, "m_IsReadable", 1);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", 1);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", 1);
    // The flags before this may end off a four-byte boundary, and the next field starts on one.
    transfer.AlignTo4();

    // The swapped binary reader is known by its type, while a checked read learns of foreign byte
    // order only at run time, from a flag.
    bool swapped = IsSwappedRead<TransferFunction>();
    if constexpr (kIsCheckedReadKind<TransferFunction>)
        swapped = transfer.HasFlag(kSwapEndianess);
    // A copy takes the plain branch even if the mesh asks for compression, so its arrays pass
    // through unchanged. Writer and reader both need the flag, or they would disagree about which
    // fields are filled.
    const bool uncompressed = m_MeshCompression == 0 || transfer.HasFlag(kSerializeForCopy);
    if (uncompressed) {
        transfer.Transfer(m_SharedData->indexBuffer, "m_IndexBuffer", 1);
        transfer.AlignTo4();
        // The indices travel as plain bytes, so the transfer cannot know that they are pairs to be
        // swapped; that is done here.
        if (TransferFunction::kIsReading && swapped)
            SwapIndexBytes();
        if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>) {
            // Bone influences lie in the stream as in memory (eight 4-byte scalars): one bulk copy.
            dynamic_array<BoneInfluence>& skin = m_SharedData->skin;
            // Only when this returns false is the array taken from the stream, as a count followed
            // by the elements.
            if (!transfer.ConsumeResourceImage(sizeof(BoneInfluence))) {
                SInt32 count;
                transfer.Read(count);
                // The count comes from the data, so it is validated against the element size
                // before it sets the size of an allocation.
                count = transfer.GetCache().ValidateCount(count, sizeof(BoneInfluence));
                skin.resize_uninitialized(size_t(count));
                // The size is worked out in 64 bits: 70,000,000 influences take 2,240,000,000
                // bytes, more than a signed 32-bit value holds. The elements were left
                // uninitialized because this read is to fill them.
                transfer.ReadDirect(skin.data(), SInt64(skin.size()) * SInt64(sizeof(BoneInfluence)));
            }
        } else {
            // The other kinds go through BoneInfluence::Transfer field by field, so each scalar is
            // handled, and swapped if need be, by itself.
            transfer.Transfer(m_SharedData->skin, "m_Skin", 1);
        }
        bool legacy = false;
        // Only a checked read can ask for the stored version; for the other kinds legacy stays
        // false and the current layout is assumed.
        if constexpr (kIsCheckedReadKind<TransferFunction>)
            legacy = transfer.StoredVersionAtMost(5);
        if (legacy) {
            if constexpr (kIsCheckedReadKind<TransferFunction>) {
                LegacyVertexArrays arrays;
                std::vector<Vector4Record> tangents;
                transfer.Transfer(arrays.vertices, "m_Vertices");
                transfer.Transfer(arrays.uv, "m_UV");
                transfer.Transfer(arrays.uv1, "m_UV1");
                transfer.Transfer(tangents, "m_Tangents");
                transfer.Transfer(arrays.normals, "m_Normals");
                transfer.Transfer(arrays.colors, "m_Colors");
                // The positions set the vertex count, capped at the maximum; entries of the other
                // arrays beyond it are ignored.
                const UInt32 n = UInt32(std::min<size_t>(arrays.vertices.size(), kMaxVertexCount));
                // An array that was empty or not stored gets no channel, so an old mesh without
                // normals does not gain a block of zeros.
                UInt32 channels = 0;
                channels |= arrays.vertices.empty() ? 0 : 1u << kShaderChannelVertex;
                channels |= arrays.normals.empty() ? 0 : 1u << kShaderChannelNormal;
                channels |= arrays.colors.empty() ? 0 : 1u << kShaderChannelColor;
                channels |= arrays.uv.empty() ? 0 : 1u << kShaderChannelTexCoord0;
                channels |= arrays.uv1.empty() ? 0 : 1u << kShaderChannelTexCoord1;
                channels |= tangents.empty() ? 0 : 1u << kShaderChannelTangent;
                // The layout is built before the copy takes any channel pointer, because resizing
                // may move the vertex memory.
                ResizeVerticesWithFormats(n, channels, 0, GetDefaultVertexChannelFormats());
                VertexData& data = m_SharedData->vertexData;
                // Arrays shorter than the positions leave the rest as new vertices are: white, zero.
                data.InitChannels(0, n, data.GetChannelMask());
                // Source arrays are tightly packed while channels may be interleaved, so each
                // vertex is copied by itself at the channel's stride. With 4 positions and 3
                // normals, three normals are copied and the fourth stays zero.
                auto copy = [&](int channel, const void* source, size_t count, size_t size) {
                    UInt8* at = data.GetChannelDataPtr(channel);
                    if (at == nullptr)
                        return;
                    const UInt32 stride = data.GetChannelStride(channel);
                    const size_t copied = std::min<size_t>(count, n);
                    for (size_t v = 0; v < copied; ++v)
                        memcpy(at + v * stride, static_cast<const UInt8*>(source) + v * size, size);
                };
                // The sizes are bytes per vertex: 12 for three floats, 8 for two, 16 for four, 4
                // for a byte colour. They have to agree with the default channel formats used for
                // the resize.
                copy(kShaderChannelVertex, arrays.vertices.data(), arrays.vertices.size(), 12);
                copy(kShaderChannelNormal, arrays.normals.data(), arrays.normals.size(), 12);
                copy(kShaderChannelTexCoord0, arrays.uv.data(), arrays.uv.size(), 8);
                copy(kShaderChannelTexCoord1, arrays.uv1.data(), arrays.uv1.size(), 8);
                copy(kShaderChannelTangent, tangents.data(), tangents.size(), 16);
                copy(kShaderChannelColor, arrays.colors.data(), arrays.colors.size(), 4);
            }
        } else {
            // Like the indices, the vertices are swapped after the read, by the vertex data
            // itself.
            transfer.Transfer(m_SharedData->vertexData, "m_VertexData", 1);
            if (TransferFunction::kIsReading && swapped)
                m_SharedData->vertexData.SwapEndianness();
        }
        transfer.AlignTo4();
        // Keeps the field in its place in the stored order; on a read its content is discarded.
        CompressedMesh empty;
        transfer.Transfer(empty, "m_CompressedMesh", 1);
    } else {
        std::vector<UInt8> noIndices;
        dynamic_array<BoneInfluence> noSkin;
        VertexData noVertices;
        transfer.Transfer(noIndices, "m_IndexBuffer", 1);
        transfer.AlignTo4();
        transfer.Transfer(noSkin, "m_Skin", 1);
        transfer.Transfer(noVertices, "m_VertexData", 1);
        transfer.AlignTo4();
        CompressedMesh compressed;
        // Compression has to run before the field is transferred, as that call is what writes the
        // result.
        if constexpr (TransferFunction::kIsWriting)
            compressed.Compress(*this, m_MeshCompression);
        transfer.Transfer(compressed, "m_CompressedMesh", 1);
        if constexpr (TransferFunction::kIsReading) {
            // A checked read may find no such field. Decompressing would then put an untouched,
            // empty object over the mesh, so it is skipped.
            bool read = true;
            if constexpr (kIsCheckedReadKind<TransferFunction>)
                read = transfer.DidReadLastField();
            if (read)
                compressed.Decompress(*this);
        }
    }
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", 1);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", 1);
    // Baked collision meshes are forwarded to the physics module, which this build does not have: read and
    // dropped, written empty.
    std::vector<UInt8> bakedConvex, bakedTriangles;
    transfer.Transfer(bakedConvex, "m_BakedConvexCollisionMesh", 1);
    transfer.AlignTo4();
    transfer.Transfer(bakedTriangles, "m_BakedTriangleCollisionMesh", 1);
    transfer.AlignTo4();

    if (colorsWereInDeviceOrder)
        SwizzleColorsIfNeeded(true);
    if constexpr (TransferFunction::kIsReading)
        CheckLoadedData();
}

namespace {
// The starting values are the wrong way round on purpose: the first index seen replaces both.
struct IndexBounds {
    UInt32 smallest = 0xFFFF;
    UInt32 largest = 0;
};

// The smallest and largest of count 16-bit indices, eight at a time: unsigned values biased into signed ones
// for the signed minimum and maximum, in two chains each. No indices give {0xFFFF, 0}.
IndexBounds FindIndexBounds(const UInt8* indices, size_t count)
{
    IndexBounds bounds;
    size_t i = 0;
#if VEXIL_SIMD_SSE2
    // SSE2 has only signed 16-bit minimum and maximum. Flipping the top bit maps 0 to -32768 and
    // 65535 to 32767, which keeps the order intact.
    const __m128i bias = _mm_set1_epi16(SInt16(-32768));
    __m128i maxA = _mm_set1_epi16(SInt16(-32768)), maxB = maxA;
    __m128i minA = _mm_set1_epi16(SInt16(32767)), minB = minA;
    // Each round takes 16 indices, 32 bytes. The loads are unaligned because a sub-mesh may start
    // at any even byte.
    for (; i + 16 <= count; i += 16) {
        const __m128i x = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + 2 * i)), bias);
        const __m128i y = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + 2 * i + 16)), bias);
        maxA = _mm_max_epi16(maxA, x);
        maxB = _mm_max_epi16(maxB, y);
        minA = _mm_min_epi16(minA, x);
        minB = _mm_min_epi16(minB, y);
    }
    // The aligned stores below need these arrays on a 16-byte boundary.
    alignas(16) SInt16 largest[8], smallest[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(largest), _mm_max_epi16(maxA, maxB));
    _mm_store_si128(reinterpret_cast<__m128i*>(smallest), _mm_min_epi16(minA, minB));
    for (int lane = 0; lane < 8; ++lane) {
        // Flipping the top bit again restores the index: 5 was held as 0x8005 and comes back as 5.
        // If no round ran, the lanes give 0 and 0xFFFF, the same values as for no indices, so the
        // scalar loop can simply go on from here.
        bounds.largest = std::max(bounds.largest, UInt32(UInt16(largest[lane]) ^ 0x8000u));
        bounds.smallest = std::min(bounds.smallest, UInt32(UInt16(smallest[lane]) ^ 0x8000u));
    }
#endif
    // The scalar twin, for the last one to fifteen indices (and every index without vectors).
    for (; i < count; ++i) {
        UInt16 index;
        // The buffer is bytes, so the index is copied out instead of being read through a cast
        // pointer.
        memcpy(&index, indices + 2 * i, 2);
        bounds.largest = std::max(bounds.largest, UInt32(index));
        bounds.smallest = std::min(bounds.smallest, UInt32(index));
    }
    return bounds;
}

// True when a weight is infinite or not a number: its exponent bits are all set. One pass without exits, an
// influence's four weights a step.
bool HasNonFiniteWeight(const dynamic_array<BoneInfluence>& skin)
{
    size_t i = 0;
    UInt32 bad = 0;
#if VEXIL_SIMD_SSE2
    // The mask keeps the eight exponent bits of a float. 1.0 is 0x3F800000 and does not fill them;
    // infinity, 0x7F800000, and a NaN such as 0x7FC00000 do.
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    __m128i found = _mm_setzero_si128();
    for (; i < skin.size(); ++i) {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(skin[i].weight));
        // A match sets all bits of its lane, and the OR keeps it through the rest of the pass, so
        // one test at the end is enough.
        found = _mm_or_si128(found, _mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent));
    }
    bad = UInt32(_mm_movemask_epi8(found));
#endif
    // The scalar twin, for every influence without vectors.
    for (; i < skin.size(); ++i) {
        UInt32 bits[4];
        memcpy(bits, skin[i].weight, sizeof bits);
        for (UInt32 word : bits)
            bad |= UInt32((word & 0x7F800000u) == 0x7F800000u);
    }
    return bad != 0;
}
}  // namespace

// Mends the mesh instead of rejecting it: a part that fails is dropped with an error, or taken
// again with a warning, and the rest stays. The steps build on each other, as indices are only
// read once the sub-mesh ranges are known to lie inside the buffer.
void Mesh::CheckLoadedData()
{
    // Every later reader (topology conversion, bounds, skinning, batching, uploads) indexes with these values:
    // one check here instead of one in each of them.
    SharedMeshData& data = *m_SharedData;
    const SInt32 id = GetInstanceID();
    // An index takes two bytes, so a buffer of 7 bytes is cut to 6 before any range is compared
    // with its size.
    if (data.indexBuffer.size() % 2 != 0)
        data.indexBuffer.pop_back();
    // The sub-meshes go with the indices, because their ranges would point into an empty buffer.
    // One empty sub-mesh is left, as in a new mesh.
    const auto dropIndices = [&](const std::string& message) {
        VEXIL_ERROR_OBJECT(message.c_str(), id);
        data.indexBuffer.clear();
        m_SubMeshes.assign(1, SubMesh());
    };
    // Sub-meshes may share or overlap ranges of the index buffer; each must lie inside it, start on an index
    // and have a known topology.
    bool rangesFit = true;
    bool backToBack = true;  // the ranges cover the buffer one after the other: each index is in one of them
    UInt64 covered = 0;
    for (const SubMesh& subMesh : m_SubMeshes) {
        // Worked out in 64 bits so that it cannot wrap: firstByte 0xFFFFFFFE with two indices
        // would end at byte 2 in 32 bits and seem to fit.
        const UInt64 end = UInt64(subMesh.firstByte) + UInt64(subMesh.indexCount) * 2;
        if (subMesh.firstByte % 2 != 0 || end > data.indexBuffer.size() || subMesh.topology < 0 ||
            subMesh.topology >= kPrimitiveTypeCount)
            rangesFit = false;
        // Ranges of 0 to 8 and 8 to 20 in a 20-byte buffer count as back to back; a gap, an
        // overlap or another order does not.
        backToBack = backToBack && subMesh.firstByte == covered;
        covered = end;
    }
    backToBack = backToBack && covered == data.indexBuffer.size();
    if (!rangesFit)
        dropIndices(
            FormatString("Mesh '%s' has sub-meshes outside its index buffer: its indices are dropped", GetName()));
    const UInt32 vertexCount = GetVertexCount();
    const std::string beyond =
        FormatString("Mesh '%s' has indices beyond its %u vertices: its indices are dropped", GetName(), vertexCount);
    const size_t indexCount = data.indexBuffer.size() / 2;
    // Indices that lie in no sub-mesh would be missed by the loop below, so the whole buffer is
    // scanned here. When the ranges are back to back, the loop sees each index anyway and this
    // pass is saved.
    if (!backToBack && indexCount != 0 && FindIndexBounds(data.indexBuffer.data(), indexCount).largest >= vertexCount)
        dropIndices(beyond);
    // Each sub-mesh's vertex range (what batching copies, and what its indices are counted from) lies inside the
    // vertices; one that does not hold its own indices is taken again from them.
    for (UInt32 s = 0; s < m_SubMeshes.size(); ++s) {
        SubMesh& subMesh = m_SubMeshes[s];
        const UInt64 end = UInt64(subMesh.firstVertex) + subMesh.vertexCount;
        if (end > vertexCount) {
            dropIndices(
                FormatString("Mesh '%s' sub-mesh %u takes %u vertices from vertex %u, past its %u vertices: "
                             "its indices are dropped",
                             GetName(), s, subMesh.vertexCount, subMesh.firstVertex, vertexCount));
            // dropIndices has replaced the sub-mesh list, so the reference held here is dead and
            // the loop must not go on.
            break;
        }
        // Without indices there is nothing to compare the vertex range with; that it lies inside
        // the vertices was checked just above.
        if (subMesh.indexCount == 0)
            continue;
        const IndexBounds used = FindIndexBounds(data.indexBuffer.data() + subMesh.firstByte, subMesh.indexCount);
        if (used.largest >= vertexCount) {
            dropIndices(beyond);
            break;
        }
        // For 6 vertices, a range of 3 from vertex 0 and indices 3 to 5, end is 3 and the range
        // does not hold them. It becomes 3 vertices from vertex 3. The new range fits the mesh, as
        // the largest index was found to be below the vertex count.
        if (used.smallest < subMesh.firstVertex || used.largest >= end) {
            VEXIL_WARNING_OBJECT(
                FormatString("Mesh '%s' sub-mesh %u has indices %u to %u outside its %u vertices "
                             "from vertex %u: its vertex range is taken from its indices",
                             GetName(), s, used.smallest, used.largest, subMesh.vertexCount, subMesh.firstVertex)
                    .c_str(),
                id);
            subMesh.firstVertex = used.smallest;
            subMesh.vertexCount = used.largest - used.smallest + 1;
        }
    }
    // Weights are stored one influence per vertex. The three skin checks each begin with an
    // emptiness test, so once one has dropped the weights the others pass over them.
    if (!data.skin.empty() && data.skin.size() != vertexCount) {
        VEXIL_ERROR_OBJECT(FormatString("Mesh '%s' has %u bone weights for %u vertices: its bone weights are dropped",
                                        GetName(), UInt32(data.skin.size()), vertexCount)
                               .c_str(),
                           id);
        data.skin.release();
    }
    if (!data.skin.empty() && HasNonFiniteWeight(data.skin)) {
        VEXIL_ERROR_OBJECT(
            FormatString("Mesh '%s' has bone weights that are not finite numbers: its bone weights are dropped",
                         GetName())
                .c_str(),
            id);
        data.skin.release();
    }
    if (!data.skin.empty() && !ValidateBoneIndices(UInt32(data.bindPose.size()))) {
        VEXIL_ERROR_OBJECT(
            FormatString("Mesh '%s' has bone indices beyond its %u bind poses: its bone weights are dropped", GetName(),
                         UInt32(data.bindPose.size()))
                .c_str(),
            id);
        data.skin.release();
    }
    // Reset whether or not the weights were kept, so that no value from before the load survives
    // it.
    m_MaxBoneIndex = -1;
    // Validate returns a text naming the fault, or null when the shapes fit the vertex count.
    if (const char* fault = m_Shapes.Validate(vertexCount)) {
        VEXIL_ERROR_OBJECT(
            FormatString("Mesh '%s' has corrupt blend shapes (%s): they are dropped", GetName(), fault).c_str(), id);
        m_Shapes.Clear();
    }
    // The stored layout is the file's; skinning reads only its own.
    EnforceSkinnedVertexLayout();
    // Skinning data cached before the load no longer matches, and both buffers are marked as
    // changed. This follows the layout step, which may still rearrange the vertices.
    ClearSkinCache();
    m_VerticesDirty = 1;
    m_IndicesDirty = 1;
}

// The body of Mesh::Transfer is a template defined in this source file, so the versions other
// files link against have to be instantiated here.
VEXIL_IMPLEMENT_OBJECT_CLASS(Mesh, 43, false)
VEXIL_INSTANTIATE_TRANSFERS(Mesh)
