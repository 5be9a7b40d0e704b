/*
 * Packs a mesh into quantised bit vectors and rebuilds it from them. Compressing reads the mesh
 * channel by channel, and an empty vector marks an absent channel; decompressing validates the
 * whole record first, then rebuilds the indices, the skin and the vertex buffer in that order.
 * Normals and tangents keep only x, y and signs, and bone weights are counted in 31sts with the
 * fourth one implied. The weight stream has no separators, so the writer, the validity walk and
 * the reader must follow the same stopping rule.
 */
#include "Runtime/Mesh/CompressedMesh.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/TransferKinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One row per level, in the field order positions, normals, uvs, colors: level 2 packs positions
// in 16 bits, normals in 8, texture coordinates in 10 and colours in 6. Tangents share the
// normals' width.
constexpr MeshCompressionBits kLevels[3] = {{20, 8, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}};

// Texture-coordinate channels and dimensions from m_UVInfo, or the old layout (texcoord 0, and texcoord 1
// when there are exactly 4n items) without it.
void UvLayout(const CompressedMesh& record, UInt32 vertexCount, int dimensions[4])
{
    for (int k = 0; k < 4; ++k) {
        // Each channel owns four bits: bit 2 marks it present and the low two bits hold its
        // dimension minus 1. For 0x605, channel 0 has 5 (present, 2 floats), channel 1 has 0
        // (absent) and channel 2 has 6 (present, 3 floats).
        const UInt32 nibble = (record.m_UVInfo >> (4 * k)) & 0xF;
        dimensions[k] = (nibble & 4) ? int(nibble & 3) + 1 : 0;
    }
    if (record.m_UVInfo == 0 && record.m_UV.m_NumItems != 0) {
        dimensions[0] = 2;
        // With 100 vertices, 400 items mean two channels of two floats; any other count leaves
        // just the first channel. The 64-bit product cannot wrap.
        dimensions[1] = record.m_UV.m_NumItems == UInt64(4) * vertexCount ? 2 : 0;
    }
}

// Walks the weight stream as the decoder does: the weights and bone indices consumed by n vertices.
bool WeightsDescribeVertices(const std::vector<UInt32>& weights, size_t boneIndexCount, UInt32 vertexCount)
{
    size_t w = 0, b = 0;
    // Running out of weights between two vertices ends the walk without failing. The decoder stops
    // at the same place and leaves the remaining influences at their defaults.
    for (UInt32 v = 0; v < vertexCount && w < weights.size(); ++v) {
        UInt32 sum = 0;
        for (int j = 0; j < 3; ++j) {
            // A stream that ends inside a vertex, before its sum reaches 31 or three weights are
            // read, is refused.
            if (w >= weights.size())
                return false;
            sum += weights[w++];
            ++b;
            // A sum of 31 closes the vertex early: a lone 31 uses one weight and one bone index,
            // while 12, 9, 6 sums to 27 and uses three weights and four indices.
            if (sum >= 31)
                break;
        }
        if (sum < 31)
            ++b;  // the implied fourth weight's index
    }
    // Leftover weights fail the check; spare bone indices do not.
    return w == weights.size() && b <= boneIndexCount;
}

}  // namespace

// Level 0 and below use level 1's widths.
MeshCompressionBits GetMeshCompressionBits(int level) { return kLevels[std::clamp(level, 1, 3) - 1]; }

bool CompressedMesh::IsValid() const
{
    const PackedBitVectorFloat* floats[] = {&m_Vertices, &m_UV, &m_Normals, &m_Tangents, &m_FloatColors};
    const PackedBitVectorInt* ints[] = {&m_NormalSigns, &m_TangentSigns, &m_Weights, &m_BoneIndices, &m_Triangles};
    // Each vector's own check comes first, because the unpacking further down relies on its count
    // and bit width.
    for (const PackedBitVectorFloat* v : floats)
        if (!v->IsValid())
            return false;
    for (const PackedBitVectorInt* v : ints)
        if (!v->IsValid())
            return false;
    if (m_Vertices.m_NumItems % 3 != 0)
        return false;
    const UInt32 n = m_Vertices.m_NumItems / 3;
    if (n > Mesh::kMaxVertexCount)
        return false;
    // Two floats and one sign per vertex, or no normals at all.
    if (m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n))
        return false;
    // Tangents need two signs per vertex, one for z and one for w.
    if (m_Tangents.m_NumItems != 0 && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n))
        return false;
    if (m_FloatColors.m_NumItems != 0 && m_FloatColors.m_NumItems != 4 * n)
        return false;
    int dimensions[4];
    UvLayout(*this, n, dimensions);
    UInt64 uvItems = 0;
    for (int d : dimensions)
        uvItems += UInt64(d) * n;
    // More items than the layout needs are accepted, fewer are not; the next test refuses a layout
    // that names channels when no items are stored.
    if (m_UV.m_NumItems != 0 && m_UV.m_NumItems < uvItems)
        return false;
    if (m_UV.m_NumItems == 0 && uvItems != 0)
        return false;
    // Indices below the vertex count.
    std::vector<UInt32> values(m_Triangles.m_NumItems);
    // Compared at 32 bits here, whereas Decompress unpacks the indices into 16-bit slots.
    m_Triangles.UnpackInts(values.data());
    for (UInt32 index : values)
        if (index >= n)
            return false;
    if (m_Weights.m_NumItems != 0) {
        std::vector<UInt32> weights(m_Weights.m_NumItems);
        m_Weights.UnpackInts(weights.data());
        if (!WeightsDescribeVertices(weights, m_BoneIndices.m_NumItems, n))
            return false;
    }
    return true;
}

// Replaces whatever the record held before. Vectors of channels the mesh lacks stay at their empty
// defaults.
void CompressedMesh::Compress(Mesh& mesh, int level)
{
    const MeshCompressionBits bits = GetMeshCompressionBits(level);
    const VertexData& data = mesh.GetVertexData();
    const UInt32 n = data.GetVertexCount();
    *this = CompressedMesh();
    std::vector<Vector3f> positions(n);
    mesh.GetVertices(positions.data());
    m_Vertices.PackFloats(reinterpret_cast<const float*>(positions.data()), 3, sizeof(Vector3f), int(n), bits.positions,
                          false);
    const std::vector<UInt8>& indexBuffer = mesh.GetIndexBuffer();
    // The index buffer is raw bytes holding 16-bit indices, hence the halved size. An empty buffer
    // skips the copy, as its data pointer may be null.
    std::vector<UInt16> indices(indexBuffer.size() / 2);
    if (!indices.empty())
        memcpy(indices.data(), indexBuffer.data(), indices.size() * 2);
    m_Triangles.PackInts(indices.data(), indices.size());

    // Channels are laid end to end, all vertices of one before the next, not interleaved.
    // Decompress advances its start offset in the same order.
    std::vector<float> uvs;
    for (int k = 0; k < 4; ++k) {
        const int channel = kShaderChannelTexCoord0 + k;
        const int d = data.HasChannel(channel) ? data.GetChannel(channel).dimension : 0;
        if (d == 0)
            continue;
        // Two floats in channel 0 give 5; three floats in channel 2 give 6 << 8 = 0x600.
        m_UVInfo |= UInt32((d - 1) | 4) << (4 * k);
        const size_t at = uvs.size();
        uvs.resize(at + size_t(n) * d);
        mesh.GetUvs(k, uvs.data() + at, d);
    }
    // Unlike the other float vectors, this one passes true last, which lets the bit width follow
    // the value range: a request for 8 bits becomes 10 for a range of 4.
    if (!uvs.empty())
        m_UV.PackFloats(uvs.data(), int(uvs.size()), 0, 1, bits.uvs, true);

    if (data.HasChannel(kShaderChannelNormal)) {
        std::vector<Vector3f> normals(n);
        mesh.GetNormals(normals.data());
        std::vector<float> xy(size_t(n) * 2);
        std::vector<UInt32> signs(n);
        for (UInt32 v = 0; v < n; ++v) {
            xy[2 * v] = normals[v].x;
            xy[2 * v + 1] = normals[v].y;
            // z is dropped apart from this sign, since a unit normal's z follows from x and y. A z
            // of exactly 0 is stored as 0, the same as a negative one.
            signs[v] = normals[v].z > 0.0f ? 1 : 0;
        }
        m_Normals.PackFloats(xy.data(), 2, 8, int(n), bits.normals, false);
        m_NormalSigns.PackInts(signs.data(), signs.size());
    }
    if (data.HasChannel(kShaderChannelTangent)) {
        std::vector<float> tangents(size_t(n) * 4);
        // The view describes the plain float array as a vertex layout with a single four-float
        // channel, so CopyChannels can fill it from the mesh's own streams.
        VertexData view =
            VertexData::MakeChannelView(tangents.data(), n, kShaderChannelTangent, kChannelFormatFloat, 4);
        VertexData::CopyChannels(n, 1u << kShaderChannelTangent, data.GetStreams(), data.GetChannels(),
                                 data.GetDataPtr(), view.GetStreams(), view.GetChannels(), view.GetDataPtr());
        std::vector<float> xy(size_t(n) * 2);
        std::vector<UInt32> signs(size_t(n) * 2);
        for (UInt32 v = 0; v < n; ++v) {
            xy[2 * v] = tangents[4 * v];
            xy[2 * v + 1] = tangents[4 * v + 1];
            // Signs alternate z, w for each vertex. Only the sign of w survives; its magnitude
            // comes back as 1.
            signs[2 * v] = tangents[4 * v + 2] > 0.0f ? 1 : 0;
            signs[2 * v + 1] = tangents[4 * v + 3] > 0.0f ? 1 : 0;
        }
        m_Tangents.PackFloats(xy.data(), 2, 8, int(n), bits.normals, false);
        m_TangentSigns.PackInts(signs.data(), signs.size());
    }
    if (data.HasChannel(kShaderChannelColor)) {
        std::vector<float> colors(size_t(n) * 4);
        mesh.GetColors(colors.data());
        m_FloatColors.PackFloats(colors.data(), 4, 16, int(n), bits.colors, false);
    }
    const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty()) {
        std::vector<UInt32> weights, bones;
        for (const BoneInfluence& influence : skin) {
            int last = 0;
            // Finds the last non-zero weight; it stays 0 when all four are zero, so at least one
            // weight is still written per vertex.
            for (int j = 1; j < 4; ++j)
                if (influence.weight[j] != 0.0f)
                    last = j;
            UInt32 sum = 0;
            for (int j = 0; j < 3 && j <= last && sum <= 30; ++j) {
                // The conversion truncates, so the quantised weights usually fall short of 31:
                // 0.4, 0.3, 0.2 become 12, 9, 6, which leaves 4 for the fourth.
                const UInt32 q = UInt32(std::max(0.0f, influence.weight[j] * 31.0f));
                weights.push_back(q);
                bones.push_back(UInt32(influence.boneIndex[j]));
                sum += q;
            }
            // A used fourth weight is not written, only its bone index, as the decoder derives the
            // weight from the shortfall. With fewer weights the shortfall goes onto the last one
            // written, so the sum reaches 31 and the decoder stops there. Without that, it would
            // read into the next vertex's weights.
            if (last == 3 && sum <= 30)
                bones.push_back(UInt32(influence.boneIndex[3]));
            else if (last < 3 && sum <= 30)
                weights.back() += 31 - sum;
        }
        m_Weights.PackInts(weights.data(), weights.size());
        m_BoneIndices.PackInts(bones.data(), bones.size());
    }
}

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    // Must stay ahead of every write to the mesh: a refused record leaves it as it was, and the
    // loops below depend on the counts checked here.
    VEXIL_FAIL_IF_OBJECT_V(!IsValid(), mesh.GetInstanceID(), false, "Corrupt compressed mesh");
    const UInt32 n = m_Vertices.m_NumItems / 3;
    mesh.UnshareMeshData();
    SharedMeshData& shared = *mesh.m_SharedData;
    shared.indexBuffer.assign(size_t(m_Triangles.m_NumItems) * 2, 0);
    if (!shared.indexBuffer.empty())
        m_Triangles.UnpackInts(reinterpret_cast<UInt16*>(shared.indexBuffer.data()));

    VertexChannelsFormats formats = GetDefaultVertexChannelFormats();
    UInt32 channels = 0;
    if (m_Vertices.m_NumItems != 0)
        channels |= 1u << kShaderChannelVertex;
    if (m_Normals.m_NumItems != 0)
        channels |= 1u << kShaderChannelNormal;
    int dimensions[4];
    UvLayout(*this, n, dimensions);
    for (int k = 0; k < 4; ++k)
        if (dimensions[k] != 0) {
            channels |= 1u << (kShaderChannelTexCoord0 + k);
            // Overrides the default format with the stored dimension, so a three-float channel
            // comes back with three.
            formats.channels[kShaderChannelTexCoord0 + k] = {kChannelFormatFloat, UInt8(dimensions[k])};
        }
    if (m_Tangents.m_NumItems != 0)
        channels |= 1u << kShaderChannelTangent;
    // The packed start and range give the channel's lowest and highest value. Colours running from
    // 0 to 1.5 need floats; those within 0 to 1 keep the default format and are written as bytes
    // below.
    const bool floatColors = m_FloatColors.m_NumItems != 0 &&
                             (m_FloatColors.m_Start < 0.0f || m_FloatColors.m_Start + m_FloatColors.m_Range > 1.0f);
    if (m_FloatColors.m_NumItems != 0) {
        channels |= 1u << kShaderChannelColor;
        if (floatColors)
            formats.channels[kShaderChannelColor] = {kChannelFormatFloat, 4};
    }
    // Bone weights first: the stream assignment depends on them.
    if (m_Weights.m_NumItems != 0) {
        std::vector<UInt32> weights(m_Weights.m_NumItems), bones(m_BoneIndices.m_NumItems);
        m_Weights.UnpackInts(weights.data());
        m_BoneIndices.UnpackInts(bones.data());
        shared.skin.clear();
        // Slots the stream does not fill keep the default influence.
        shared.skin.resize_initialized(n, BoneInfluence());
        size_t w = 0, b = 0;
        for (UInt32 v = 0; v < n && w < weights.size(); ++v) {
            BoneInfluence& influence = shared.skin[v];
            UInt32 sum = 0;
            int j = 0;
            for (; j < 3 && w < weights.size() && b < bones.size(); ++j) {
                const UInt32 q = weights[w++];
                influence.weight[j] = float(double(q) / 31.0);
                influence.boneIndex[j] = SInt32(bones[b++]);
                sum += q;
                if (sum >= 31)
                    break;
            }
            // j reaches 3 only when three weights were read without the sum closing the vertex.
            // For 12, 9, 6 the fourth weight becomes 4/31 and takes the next bone index.
            if (sum < 31 && j == 3 && b < bones.size()) {
                influence.weight[3] = float(double(31 - sum) / 31.0);
                influence.boneIndex[3] = SInt32(bones[b++]);
            }
        }
    } else {
        // A record without weights also removes any skin the mesh had.
        shared.skin.release();
    }
    {
        // The old vertex data moves into the temporary and is freed at the end of this block, so
        // Resize starts from an empty buffer.
        VertexData empty;
        shared.vertexData.Swap(empty);
    }
    shared.vertexData.Resize(n, channels, 0, mesh.GetStreamsLayout(), formats);
    mesh.m_VerticesDirty = 1;
    mesh.UnswizzleColorsIfNeeded(false);
    VertexData& data = shared.vertexData;
    auto channelAt = [&](int channel) { return data.GetChannelDataPtr(channel); };
    // Unpacks straight into the vertex buffer, stepping by the channel's stride.
    if (UInt8* at = channelAt(kShaderChannelVertex))
        m_Vertices.UnpackFloats(reinterpret_cast<float*>(at), 3, int(data.GetChannelStride(kShaderChannelVertex)), 0,
                                int(n));
    int start = 0;
    for (int k = 0; k < 4; ++k) {
        const int channel = kShaderChannelTexCoord0 + k;
        if (dimensions[k] == 0)
            continue;
        if (UInt8* at = channelAt(channel))
            m_UV.UnpackFloats(reinterpret_cast<float*>(at), dimensions[k], int(data.GetChannelStride(channel)), start,
                              int(n));
        // start counts floats, not vertices: with 2 vertices, a two-float channel 0 puts the next
        // present channel at item 4.
        start += dimensions[k] * int(n);
    }
    // Solves x² + y² + z² = 1 for z, so x = 0.6, y = 0 gives 0.8. Quantisation can push x² + y²
    // above 1; then x and y are scaled back to unit length and z is 0. The divisor exceeds 1 in
    // that branch, so it is never zero.
    auto rebuildZ = [](float& x, float& y, float& z, bool positive) {
        const float zz = 1.0f - x * x - y * y;
        if (zz >= 0.0f) {
            z = std::sqrt(zz);
        } else {
            const float length = std::sqrt(x * x + y * y);
            x /= length;
            y /= length;
            z = 0.0f;
        }
        if (!positive)
            z = -z;
    };
    if (UInt8* at = channelAt(kShaderChannelNormal); at != nullptr && n != 0) {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<UInt32> signs(n);
        m_Normals.UnpackFloats(xy.data(), 2, 8, 0, int(n));
        m_NormalSigns.UnpackInts(signs.data());
        const UInt32 stride = data.GetChannelStride(kShaderChannelNormal);
        for (UInt32 v = 0; v < n; ++v) {
            float normal[3] = {xy[2 * v], xy[2 * v + 1], 0.0f};
            rebuildZ(normal[0], normal[1], normal[2], signs[v] != 0);
            memcpy(at + size_t(v) * stride, normal, sizeof(normal));
        }
    }
    if (UInt8* at = channelAt(kShaderChannelTangent); at != nullptr && n != 0) {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<UInt32> signs(size_t(n) * 2);
        m_Tangents.UnpackFloats(xy.data(), 2, 8, 0, int(n));
        m_TangentSigns.UnpackInts(signs.data());
        const UInt32 stride = data.GetChannelStride(kShaderChannelTangent);
        for (UInt32 v = 0; v < n; ++v) {
            // w is rebuilt from the second sign of the pair, z from the first.
            float tangent[4] = {xy[2 * v], xy[2 * v + 1], 0.0f, signs[2 * v + 1] != 0 ? 1.0f : -1.0f};
            rebuildZ(tangent[0], tangent[1], tangent[2], signs[2 * v] != 0);
            memcpy(at + size_t(v) * stride, tangent, sizeof(tangent));
        }
    }
    if (UInt8* at = channelAt(kShaderChannelColor); at != nullptr && n != 0) {
        std::vector<float> colors(size_t(n) * 4);
        m_FloatColors.UnpackFloats(colors.data(), 4, 16, 0, int(n));
        const UInt32 stride = data.GetChannelStride(kShaderChannelColor);
        for (UInt32 v = 0; v < n; ++v) {
            if (floatColors) {
                memcpy(at + size_t(v) * stride, &colors[4 * v], 16);
            } else {
                // Adding 0.5 before truncation rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
                // The clamp keeps the result within a byte.
                for (int i = 0; i < 4; ++i)
                    at[size_t(v) * stride + i] = UInt8(std::clamp(colors[4 * v + i], 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
        if (!floatColors)
            mesh.SwizzleColorsIfNeeded(true);
    }
    return true;
}

template <class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer)
{
    // This order differs from the member order in the class. A transfer that stores fields in
    // sequence depends on it, so do not rearrange the calls to match the declaration.
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_UV, "m_UV");
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_Tangents, "m_Tangents");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_NormalSigns, "m_NormalSigns");
    transfer.Transfer(m_TangentSigns, "m_TangentSigns");
    transfer.Transfer(m_FloatColors, "m_FloatColors");
    transfer.Transfer(m_BoneIndices, "m_BoneIndices");
    transfer.Transfer(m_Triangles, "m_Triangles");
    transfer.Transfer(m_UVInfo, "m_UVInfo");
}

// The template body is defined in this source file, so its instantiations have to be made here for
// other sources to link against.
VEXIL_INSTANTIATE_TRANSFERS(CompressedMesh)
