/*
 * Packs many objects' indices and vertices into one batch. Index writers shift each object's
 * 16-bit indices from its place in the source mesh to its place in the batch, and vertex writers
 * put positions, normals and tangents through the object's matrix. Callers size the destination
 * beforehand, since nothing here checks its room, and advance by the counts or bytes answered. The
 * stride functions and the vertex writers must agree on the packed layout, so a change to one
 * needs the same change in the other.
 */
#include "Runtime/GraphicsDevice/BatchWriters.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Simd.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/GraphicsDevice/VertexTransforms.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <cmath>
#include <cstring>
#include <numeric>

UInt32 CopyIndicesRebased(UInt16* destination, const UInt16* source, UInt32 count, UInt32 firstVertex,
                          UInt32 vertexBase, bool strip, bool firstObject)
{
    // An empty object adds no joining indices either, and source[0] is not read.
    if (count == 0)
        return 0;
    // The shift wraps modulo 65536, which also handles a move downwards: from firstVertex 100 to
    // vertexBase 20 it is 65456, and index 103 becomes 65559 - 65536 = 23.
    const UInt16 shift = UInt16(vertexBase - firstVertex);
    UInt16* out = destination;
    if (strip && !firstObject) {
        // Reads the index just before destination, so a later strip must be written directly
        // behind the previous one in the same buffer, and firstObject must be true at the buffer's
        // start.
        const UInt16 previousLast = destination[-1];
        *out++ = previousLast;
        *out++ = UInt16(source[0] + shift);
    }
    for (UInt32 i = 0; i < count; ++i)
        *out++ = UInt16(source[i] + shift);
    // Winding alternates along a strip, so each one must start at an even position. After 0 1 2
    // this adds another 2; the next strip 3 4 5 6 is then written as 2 3 3 4 5 6, and its own
    // first index lands at position 6.
    if (strip && (count & 1) != 0)
        *out++ = UInt16(source[count - 1] + shift);
    return UInt32(out - destination);
}

namespace {

// Copies of a short list (a quad's two triangles) in blocks that end on whole 16-byte vectors: lcm(Count, 8)
// indices, 8 / gcd(Count, 8) copies (six indices: four copies in three vectors). The block is rebased once; a
// block after it is the same vectors advanced by the block's vertices, each 16-bit lane wrapping as one index
// would. Answers the copies written, whole blocks only.
template <UInt32 Count>
size_t CopyIndexBlocks(UInt16* destination, const UInt16* source, UInt32 firstVertex, UInt32 vertexBase,
                       UInt32 vertexCount, size_t instances)
{
    // The smallest number of copies that fills whole vectors of 8 lanes: three indices need 8
    // copies in 3 vectors, eight need 1 copy in 1 vector.
    constexpr UInt32 kCopies = 8 / std::gcd(Count, 8u);
    constexpr UInt32 kVectors = kCopies * Count / 8;
    if (instances < kCopies)
        return 0;
    // Aligned for the _mm_load_si128 below. For a quad of 4 vertices, copy c adds 4 x c to the six
    // source indices.
    alignas(16) UInt16 lanes[kVectors * 8];
    for (UInt32 c = 0; c < kCopies; ++c)
        for (UInt32 k = 0; k < Count; ++k)
            lanes[c * Count + k] = UInt16(source[k] + vertexBase + c * vertexCount - firstVertex);
    // The remainder is left to the caller: 10 quads make 2 blocks, so 8 copies are written here
    // and 2 remain.
    const size_t blocks = instances / kCopies;
#if !VEXIL_SIMD_SSE2
    // The scalar twin: the same lanes, each advanced by the block's vertices after it is written.
    const UInt16 laneStep = UInt16(kCopies * vertexCount);
    for (size_t b = 0; b < blocks; ++b, destination += kVectors * 8)
        for (UInt32 k = 0; k < kVectors * 8; ++k) {
            // Stored before it is advanced, because the lanes already hold the first block's
            // values.
            destination[k] = lanes[k];
            lanes[k] = UInt16(lanes[k] + laneStep);
        }
#else
    // The unrolled loops keep a block's vectors in registers: paid for in BM_SpriteFrame
    // (Benchmarks/Rendering/SpriteFrameBenchmarks.cpp, a quad's six indices a copy).
    __m128i block[kVectors];
#pragma GCC unroll 8
    for (UInt32 v = 0; v < kVectors; ++v)
        block[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + v * 8));
    // One block covers kCopies objects, so every lane moves by all their vertices: 16 for four
    // quads of 4 vertices.
    const __m128i step = _mm_set1_epi16(SInt16(UInt16(kCopies * vertexCount)));
    __m128i* out = reinterpret_cast<__m128i*>(destination);
    for (size_t b = 0; b < blocks; ++b, out += kVectors) {
#pragma GCC unroll 8
        for (UInt32 v = 0; v < kVectors; ++v) {
            // An unaligned store, since a batch can continue at any 16-bit index position.
            _mm_storeu_si128(out + v, block[v]);
            block[v] = _mm_add_epi16(block[v], step);
        }
    }
#endif
    return blocks * kCopies;
}

typedef size_t (*CopyIndexBlocksFunc)(UInt16*, const UInt16*, UInt32, UInt32, UInt32, size_t);
// Indexed by the index count. Entry 0 is null, so callers must rule out a count of 0 before the
// call.
constexpr CopyIndexBlocksFunc kCopyIndexBlocks[9] = {
    nullptr,
    CopyIndexBlocks<1>,
    CopyIndexBlocks<2>,
    CopyIndexBlocks<3>,
    CopyIndexBlocks<4>,
    CopyIndexBlocks<5>,
    CopyIndexBlocks<6>,
    CopyIndexBlocks<7>,
    CopyIndexBlocks<8>,
};

}  // namespace

UInt32 CopyIndexInstancesRebased(UInt16* destination, const UInt16* source, UInt32 count, UInt32 firstVertex,
                                 UInt32 vertexBase, UInt32 vertexCount, size_t instances, bool strip, bool firstObject)
{
    UInt16* out = destination;
    size_t i = 0;
    // Strips stay out of the block path because each copy needs joining indices that depend on the
    // one before.
    if (!strip && count != 0 && count <= 8) {
        i = kCopyIndexBlocks[count](out, source, firstVertex, vertexBase, vertexCount, instances);
        out += i * count;
        // Moves the base past the copies already written, so the loop below goes on where the
        // blocks stopped: after 8 quads of 4 vertices it is 32 higher.
        vertexBase += UInt32(i) * vertexCount;
    }
    // Only the first copy may open the buffer; each later strip must join to its predecessor even
    // when firstObject is true.
    for (; i < instances; ++i, vertexBase += vertexCount)
        out += CopyIndicesRebased(out, source, count, firstVertex, vertexBase, strip, firstObject && i == 0);
    return UInt32(out - destination);
}

namespace {

// memcpy lets the vertex bytes lie at any alignment, which a direct float read would not.
Vector3f ReadVector3(const UInt8* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}

void WriteVector3(UInt8* at, const Vector3f& v) { std::memcpy(at, &v, sizeof(v)); }

// Four-component float channels pass too, but the transforms rewrite only x, y and z. Channels in
// other formats fail the test and are not transformed.
bool IsFloat3(const ChannelInfo& channel)
{
    return channel.IsValid() && channel.format == kChannelFormatFloat && channel.dimension >= 3;
}

}  // namespace

size_t TransformMeshIntoBatch(UInt8* destination, const Matrix4x4f& matrix, const BatchMeshVertexData& mesh,
                              UInt32 firstVertex, UInt32 count, UInt32 flags)
{
    const ChannelInfo& position = mesh.channels[kShaderChannelVertex];
    const ChannelInfo& normal = mesh.channels[kShaderChannelNormal];
    const ChannelInfo& tangent = mesh.channels[kShaderChannelTangent];
    const bool normalize = (flags & kBatchNormalizeNormals) != 0;
    const UInt8* source = mesh.vertices + size_t(firstVertex) * mesh.stride;
    // The whole range is copied first and the transformed channels are written over it, so
    // colours, texture coordinates and a tangent's w arrive unchanged. The loop reads its inputs
    // from source, not back from destination.
    std::memcpy(destination, source, size_t(count) * mesh.stride);
    for (UInt32 i = 0; i < count; ++i) {
        const UInt8* in = source + size_t(i) * mesh.stride;
        UInt8* out = destination + size_t(i) * mesh.stride;
        if (IsFloat3(position))
            WriteVector3(out + position.offset, matrix.MultiplyPoint3(ReadVector3(in + position.offset)));
        if (IsFloat3(normal)) {
            Vector3f n = matrix.MultiplyVector3(ReadVector3(in + normal.offset));
            if (normalize) {
                const float length = Magnitude(n);
                // A normal collapsed to almost nothing by the matrix is left as it is, which
                // avoids a division by zero.
                if (length > 1e-30f)
                    n = n / length;
            }
            WriteVector3(out + normal.offset, n);
        }
        if (IsFloat3(tangent))
            WriteVector3(out + tangent.offset, matrix.MultiplyVector3(ReadVector3(in + tangent.offset)));
    }
    return size_t(count) * mesh.stride;
}

namespace {

// The colour and texture coordinate channels of the mask that the mesh has, as one block of its vertex.
struct CopiedBlock {
    SInt32 offset = -1;
    UInt32 bytes = 0;
};

// Measures one span from the first wanted channel to the furthest end of any wanted one, so bytes
// lying between them are copied along. A 4-byte colour at offset 24 and an 8-byte texture
// coordinate at 28 give offset 24 and 12 bytes. With no match, offset stays -1 and bytes 0.
CopiedBlock FindCopiedBlock(const BatchMeshVertexData& mesh, UInt32 channelMask)
{
    CopiedBlock block;
    constexpr UInt32 kColorAndTexCoords =
        ((1u << (kShaderChannelTexCoord3 + 1)) - 1) & ~((1u << kShaderChannelColor) - 1);
    if ((channelMask & kColorAndTexCoords) == 0)
        return block;
    UInt32 end = 0;
    for (int c = kShaderChannelColor; c <= kShaderChannelTexCoord3; ++c) {
        const ChannelInfo& channel = mesh.channels[c];
        if ((channelMask & (1u << c)) == 0 || !channel.IsValid())
            continue;
        if (block.offset < 0)
            block.offset = channel.offset;
        const UInt32 channelEnd = channel.offset + GetVertexFormatSize(channel.format) * channel.dimension;
        if (channelEnd > end)
            end = channelEnd;
    }
    if (block.offset >= 0)
        block.bytes = end - UInt32(block.offset);
    return block;
}

// The stride and the append code both ask this, so a channel the mesh lacks takes no room and is
// not written.
bool Wants(const BatchMeshVertexData& mesh, UInt32 channelMask, int channel)
{
    return (channelMask & (1u << channel)) != 0 && IsFloat3(mesh.channels[channel]);
}

}  // namespace

// Position, normal, 12 copied bytes and a tangent come to 12 + 12 + 12 + 16 = 52.
UInt32 GetBatchMeshStride(const BatchMeshVertexData& mesh, UInt32 channelMask)
{
    return 12 + (Wants(mesh, channelMask, kShaderChannelNormal) ? 12 : 0) + FindCopiedBlock(mesh, channelMask).bytes +
           (Wants(mesh, channelMask, kShaderChannelTangent) ? 16 : 0);
}

UInt32 AppendBatchMeshVertices(UInt8* destination, const Matrix4x4f& matrix, const BatchMeshVertexData& mesh,
                               UInt32 firstVertex, UInt32 count, UInt32 channelMask, UInt32 flags)
{
    // Both strides can be 0 because the single copy uses only the first matrix and the start of
    // destination.
    return AppendBatchMeshInstanceVertices(destination, 0, &matrix, 0, 1, mesh, firstVertex, count, channelMask, flags);
}

UInt32 AppendBatchMeshInstanceVertices(UInt8* destination, size_t destinationStride, const Matrix4x4f* firstMatrix,
                                       size_t matrixStride, size_t instances, const BatchMeshVertexData& mesh,
                                       UInt32 firstVertex, UInt32 count, UInt32 channelMask, UInt32 flags)
{
    const ChannelInfo& position = mesh.channels[kShaderChannelVertex];
    // Without a float position there is nothing to transform, so the mesh adds no vertices and
    // destination is untouched.
    if (!IsFloat3(position) || count == 0 || instances == 0)
        return 0;
    const UInt8* vertex = mesh.vertices + size_t(firstVertex) * mesh.stride;
    // Measured from the position, not from the vertex start, because the layout's source points at
    // the position. -1 marks a channel that isn't written.
    const SInt32 normalOffset = Wants(mesh, channelMask, kShaderChannelNormal)
                                    ? SInt32(mesh.channels[kShaderChannelNormal].offset) - position.offset
                                    : -1;
    const SInt32 tangentOffset = Wants(mesh, channelMask, kShaderChannelTangent)
                                     ? SInt32(mesh.channels[kShaderChannelTangent].offset) - position.offset
                                     : -1;
    const CopiedBlock block = FindCopiedBlock(mesh, channelMask);
    const UInt8* copy = block.offset >= 0 ? vertex + block.offset : nullptr;
    const BatchVertexLayout layout{.source = vertex + position.offset,
                                   .vertexCount = count,
                                   .stride = mesh.stride,
                                   .normalOffset = normalOffset,
                                   .tangentOffset = tangentOffset,
                                   .copySource = copy,
                                   .copyBytes = block.bytes,
                                   .copyStride = mesh.stride,
                                   .flags = flags,
                                   .destinationInstanceStride = destinationStride};
    TransformVertexInstancesForBatching(destination, firstMatrix, matrixStride, instances, layout);
    return UInt32(count * instances);
}

// 24 is position 12, colour 4 and texture coordinate 8; a normal adds 12 and a tangent 16. A
// tangent asked for without a normal is ignored, as in WriteSpriteBatch.
UInt32 GetSpriteBatchStride(bool withNormal, bool withTangent)
{
    if (!withNormal)
        return 24;
    return withTangent ? 52 : 36;
}

size_t WriteSpriteBatch(UInt8* destination, const Matrix4x4f& matrix, const BatchSpriteData& sprite, UInt32 color,
                        bool withNormal, bool withTangent)
{
    withTangent = withTangent && withNormal;  // a tangent without the normal gives the plain layout
    // A sprite is flat, so one normal and one tangent serve all its vertices. They are taken
    // straight from the matrix columns and keep its scale.
    const Vector3f normal(-matrix.Get(0, 2), -matrix.Get(1, 2), -matrix.Get(2, 2));
    const float tangent[4] = {matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0), -1.0f};
    UInt8* out = destination;
    for (UInt32 i = 0; i < sprite.vertexCount; ++i) {
        const UInt8* in = sprite.vertices + size_t(i) * kSpriteVertexSize;
        WriteVector3(out, matrix.MultiplyPoint3(ReadVector3(in)));
        out += 12;
        if (withNormal) {
            WriteVector3(out, normal);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        out += 4;
        // The texture coordinate follows the 12-byte position in the 20-byte source vertex.
        std::memcpy(out, in + 12, 8);
        out += 8;
        if (withTangent) {
            std::memcpy(out, tangent, 16);
            out += 16;
        }
    }
    // Equals vertexCount times GetSpriteBatchStride for the same flags: a 4-vertex sprite with
    // normal and tangent gives 208 bytes.
    return size_t(out - destination);
}
