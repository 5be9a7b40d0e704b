// The two families of bone skinning kernels: scalar ones for any stride and channel offsets, and 4-wide vector
// ones for the packed stream-0 layouts every skinned mesh has. Both blend the bone matrices once per vertex
// (weights as stored) and transform position, normal and tangent (w kept) by the blend.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Simd.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinMeshInfo.h"

#include <type_traits>

namespace {
// The order matters: each value includes the channels of the ones before it, so the kernels can
// test with >= and a tangent kernel also runs the normal step.
enum { kPositions = 0, kPositionsNormals = 1, kPositionsNormalsTangents = 2 };

// Calls skin(std::integral_constant<int, Bones>()) for 1, 2 or 4 bones per vertex; any other count skins nothing.
template <class Skin>
void ForBonesPerVertex(int bonesPerVertex, Skin skin)
{
    // The runtime count becomes a type here, so the callback can use it as a template argument and
    // each bone count gets its own loop without a per-vertex branch.
    switch (bonesPerVertex) {
    case 1:
        skin(std::integral_constant<int, 1>());
        break;
    case 2:
        skin(std::integral_constant<int, 2>());
        break;
    case 4:
        skin(std::integral_constant<int, 4>());
        break;
    default:
        break;
    }
}

// ---- Scalar family ----

// Rows 0 to 2 of the blended matrix, column-major (element r + 3c).
struct Blend3x4 {
    float m[12];
};

// Skips every fourth source float, since the bones are 4x4 column-major and the blend keeps three
// rows. For c = 3, r = 2 it adds bone element 14 to blend element 11.
inline void AddWeighted(Blend3x4& out, const Matrix4x4f& bone, float weight)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            out.m[r + 3 * c] += weight * bone.m_Data[r + 4 * c];
}

// The layout of the influences depends on Bones: a bare SInt32 index per vertex for one bone,
// BoneInfluence2 for two, BoneInfluence for four. Indices are not range-checked.
template <int Bones>
inline Blend3x4 BlendScalar(const Matrix4x4f* bones, const void* influences, UInt32 vertex)
{
    Blend3x4 out = {};
    if constexpr (Bones == 1) {
        AddWeighted(out, bones[static_cast<const SInt32*>(influences)[vertex]], 1.0f);
    } else if constexpr (Bones == 2) {
        const BoneInfluence2& b = static_cast<const BoneInfluence2*>(influences)[vertex];
        const Matrix4x4f& m0 = bones[b.boneIndex[0]];
        // The first bone is assigned and the others are added to it. The index walks the 3x4 blend
        // and skips the bone's fourth row: i = 7 is row 1 of column 2, read from element 1 + 4 * 2
        // = 9.
        for (int i = 0; i < 12; ++i)
            out.m[i] = b.weight[0] * m0.m_Data[i % 3 + 4 * (i / 3)];
        AddWeighted(out, bones[b.boneIndex[1]], b.weight[1]);
    } else {
        // All four matrices are fetched whatever their weights, so a slot with weight 0 still
        // needs a valid bone index.
        const BoneInfluence& b = static_cast<const BoneInfluence*>(influences)[vertex];
        const Matrix4x4f& m0 = bones[b.boneIndex[0]];
        for (int i = 0; i < 12; ++i)
            out.m[i] = b.weight[0] * m0.m_Data[i % 3 + 4 * (i / 3)];
        AddWeighted(out, bones[b.boneIndex[1]], b.weight[1]);
        AddWeighted(out, bones[b.boneIndex[2]], b.weight[2]);
        AddWeighted(out, bones[b.boneIndex[3]], b.weight[3]);
    }
    return out;
}

// With point false the translation column is left out, as directions need. The result is not
// renormalized, so scale in the blend changes the length of normals and tangents.
inline void TransformScalar(const Blend3x4& m, const float* in, float* out, bool point)
{
    // The input is copied before anything is written, so in and out may be the same address.
    const float x = in[0], y = in[1], z = in[2];
    for (int r = 0; r < 3; ++r) {
        float v = m.m[r] * x + m.m[r + 3] * y + m.m[r + 6] * z;
        if (point)
            v += m.m[r + 9];
        out[r] = v;
    }
}

// Steps source and destination by their own strides but uses the same channel offsets in both.
// Bytes of a destination vertex outside the skinned channels are left as they were.
template <int Bones, int Channels>
void SkinScalar(const SkinMeshInfo& info)
{
    const UInt8* src = static_cast<const UInt8*>(info.source);
    UInt8* dst = static_cast<UInt8*>(info.destination);
    for (UInt32 v = 0; v < UInt32(info.vertexCount); ++v) {
        const Blend3x4 m = BlendScalar<Bones>(info.boneMatrices, info.boneInfluences, v);
        TransformScalar(m, reinterpret_cast<const float*>(src), reinterpret_cast<float*>(dst), true);
        if constexpr (Channels >= kPositionsNormals)
            TransformScalar(m, reinterpret_cast<const float*>(src + info.normalOffset),
                            reinterpret_cast<float*>(dst + info.normalOffset), false);
        if constexpr (Channels >= kPositionsNormalsTangents) {
            const float* t = reinterpret_cast<const float*>(src + info.tangentOffset);
            float* out = reinterpret_cast<float*>(dst + info.tangentOffset);
            TransformScalar(m, t, out, false);
            out[3] = t[3];
        }
        src += info.inStride;
        dst += info.outStride;
    }
}

// Tangents are skinned only together with normals; if hasNormals is false, hasTangents is ignored
// and just positions are written.
template <int Bones>
void SkinScalarByChannels(const SkinMeshInfo& info)
{
    if (!info.hasNormals)
        SkinScalar<Bones, kPositions>(info);
    else if (!info.hasTangents)
        SkinScalar<Bones, kPositionsNormals>(info);
    else
        SkinScalar<Bones, kPositionsNormalsTangents>(info);
}

#if VEXIL_SIMD_SSE2
// ---- Packed family ----

struct Blend4x4 {
    // Whole columns, fourth row included. That fourth lane is carried through the transforms but
    // is never part of a result; it only lands in floats that are overwritten later or is dropped.
    __m128 c0, c1, c2, c3;
};

inline void Load(const Matrix4x4f& m, __m128 w, Blend4x4& out)
{
    out.c0 = _mm_mul_ps(w, _mm_loadu_ps(m.m_Data));
    out.c1 = _mm_mul_ps(w, _mm_loadu_ps(m.m_Data + 4));
    out.c2 = _mm_mul_ps(w, _mm_loadu_ps(m.m_Data + 8));
    out.c3 = _mm_mul_ps(w, _mm_loadu_ps(m.m_Data + 12));
}

inline void Accumulate(const Matrix4x4f& m, __m128 w, Blend4x4& out)
{
    out.c0 = _mm_add_ps(out.c0, _mm_mul_ps(w, _mm_loadu_ps(m.m_Data)));
    out.c1 = _mm_add_ps(out.c1, _mm_mul_ps(w, _mm_loadu_ps(m.m_Data + 4)));
    out.c2 = _mm_add_ps(out.c2, _mm_mul_ps(w, _mm_loadu_ps(m.m_Data + 8)));
    out.c3 = _mm_add_ps(out.c3, _mm_mul_ps(w, _mm_loadu_ps(m.m_Data + 12)));
}

template <int Bones>
inline Blend4x4 BlendPacked(const Matrix4x4f* bones, const void* influences, UInt32 vertex)
{
    // Left uninitialized, so Load has to run before the first Accumulate, which reads the columns
    // it adds to.
    Blend4x4 out;
    if constexpr (Bones == 1) {
        const Matrix4x4f& m = bones[static_cast<const SInt32*>(influences)[vertex]];
        out.c0 = _mm_loadu_ps(m.m_Data);
        out.c1 = _mm_loadu_ps(m.m_Data + 4);
        out.c2 = _mm_loadu_ps(m.m_Data + 8);
        out.c3 = _mm_loadu_ps(m.m_Data + 12);
    } else if constexpr (Bones == 2) {
        const BoneInfluence2& b = static_cast<const BoneInfluence2*>(influences)[vertex];
        Load(bones[b.boneIndex[0]], _mm_set1_ps(b.weight[0]), out);
        Accumulate(bones[b.boneIndex[1]], _mm_set1_ps(b.weight[1]), out);
    } else {
        const BoneInfluence& b = static_cast<const BoneInfluence*>(influences)[vertex];
        Load(bones[b.boneIndex[0]], _mm_set1_ps(b.weight[0]), out);
        Accumulate(bones[b.boneIndex[1]], _mm_set1_ps(b.weight[1]), out);
        Accumulate(bones[b.boneIndex[2]], _mm_set1_ps(b.weight[2]), out);
        Accumulate(bones[b.boneIndex[3]], _mm_set1_ps(b.weight[3]), out);
    }
    return out;
}

// Reads exactly three floats, one broadcast each, so even the last vertex's final channel is not
// read past its end.
inline __m128 TransformDirection(const Blend4x4& m, const float* v)
{
    __m128 r = _mm_mul_ps(m.c0, _mm_set1_ps(v[0]));
    r = _mm_add_ps(r, _mm_mul_ps(m.c1, _mm_set1_ps(v[1])));
    return _mm_add_ps(r, _mm_mul_ps(m.c2, _mm_set1_ps(v[2])));
}

inline __m128 TransformPoint(const Blend4x4& m, const float* v) { return _mm_add_ps(TransformDirection(m, v), m.c3); }

// Writes 12 bytes: x and y with the 8-byte store, then z, which movehl brings down to the lowest
// lane.
inline void Store3(float* out, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(out), v);
    _mm_store_ss(out + 2, _mm_movehl_ps(v, v));
}

// x, y, z of xyz and w of the tangent's source.
inline __m128 WithW(__m128 xyz, float w)
{
    const __m128 zw = _mm_unpackhi_ps(xyz, _mm_set1_ps(w));  // z, w, _, w
    return _mm_movelh_ps(xyz, zw);
}

template <int Channels>
constexpr UInt32 PackedStride()
{
    // Three floats each for position and normal and four for the tangent: 12, 12 + 12 = 24 and 24
    // + 16 = 40 bytes.
    return Channels == kPositions ? 12 : Channels == kPositionsNormals ? 24 : 40;
}

// One vertex. Wide stores run into the next channel or vertex, which is written afterwards; the last vertex
// is written with exact widths so nothing lands past the destination.
template <int Channels, bool Last>
inline void WritePacked(const Blend4x4& m, const float* in, float* out)
{
    const __m128 p = TransformPoint(m, in);
    if constexpr (Channels == kPositions) {
        if constexpr (Last)
            Store3(out, p);
        else
            _mm_storeu_ps(out, p);
    } else {
        // The order of stores is fixed: this one also covers float 3, the normal's x, which the
        // normal store then replaces. Because that happens before in + 3 is read, source and
        // destination must not overlap.
        _mm_storeu_ps(out, p);
        const __m128 n = TransformDirection(m, in + 3);
        if constexpr (Channels == kPositionsNormals) {
            if constexpr (Last)
                Store3(out + 3, n);
            else
                _mm_storeu_ps(out + 3, n);
        } else {
            // Covers floats 3 to 6, and the tangent store then rewrites float 6. The tangent fills
            // 6 to 9, exactly the end of the 40-byte vertex, so this layout needs no special case
            // for Last.
            _mm_storeu_ps(out + 3, n);
            _mm_storeu_ps(out + 6, WithW(TransformDirection(m, in + 6), in[9]));
        }
    }
}

template <int Bones, int Channels>
void SkinPacked(const Matrix4x4f* bones, const UInt8* source, const UInt8* sourceEnd, const void* influences,
                UInt8* destination)
{
    constexpr UInt32 stride = PackedStride<Channels>();
    const UInt32 count = UInt32((sourceEnd - source) / stride);
    if (count == 0)
        return;
    // Stops one short of the end, because a wide store may spill into the next vertex's x. With a
    // count of 1 the loop is skipped and only the exact-width write below runs.
    for (UInt32 v = 0; v + 1 < count; ++v) {
        const Blend4x4 m = BlendPacked<Bones>(bones, influences, v);
        WritePacked<Channels, false>(m, reinterpret_cast<const float*>(source + v * stride),
                                     reinterpret_cast<float*>(destination + v * stride));
    }
    const UInt32 last = count - 1;
    const Blend4x4 m = BlendPacked<Bones>(bones, influences, last);
    WritePacked<Channels, true>(m, reinterpret_cast<const float*>(source + last * stride),
                                reinterpret_cast<float*>(destination + last * stride));
}

template <int Bones>
void SkinPackedByChannels(const SkinMeshInfo& info)
{
    const UInt8* src = static_cast<const UInt8*>(info.source);
    // SkinPacked divides this range by the packed stride to get its count back, so inStride has to
    // match it. Ten vertices at a stride of 32 with normals would give 320 / 24 = 13 vertices.
    const UInt8* end = src + size_t(info.vertexCount) * size_t(info.inStride);
    UInt8* dst = static_cast<UInt8*>(info.destination);
    if (!info.hasNormals)
        SkinPacked<Bones, kPositions>(info.boneMatrices, src, end, info.boneInfluences, dst);
    else if (!info.hasTangents)
        SkinPacked<Bones, kPositionsNormals>(info.boneMatrices, src, end, info.boneInfluences, dst);
    else
        SkinPacked<Bones, kPositionsNormalsTangents>(info.boneMatrices, src, end, info.boneInfluences, dst);
}
#endif  // VEXIL_SIMD_SSE2
}  // namespace

bool SkinVerticesScalar(const SkinMeshInfo& info)
{
    // Also protects the kernel's cast to UInt32, where a negative count would turn into a huge
    // one.
    if (info.vertexCount <= 0)
        return true;
    // A bone count other than 1, 2 or 4 leaves the destination unwritten, yet the function still
    // returns true.
    ForBonesPerVertex(info.bonesPerVertex, [&](auto bones) { SkinScalarByChannels<decltype(bones)::value>(info); });
    return true;
}

bool SkinVerticesPacked(const SkinMeshInfo& info)
{
    // Refused even for an empty mesh, since this test precedes the count check. No packed layout
    // has tangents without normals; false tells the caller nothing was written.
    if (info.hasTangents && !info.hasNormals)
        return false;
    if (info.vertexCount <= 0)
        return true;
    // The kernels step by the packed stride, not by inStride: any other layout reads past the source and the
    // influences.
    if constexpr (kVexilValidate)
        VEXIL_ASSERT(HasPackedSkinLayout(info));
#if !VEXIL_SIMD_SSE2
    // Without SSE2 the scalar kernels do the same job, reading strides and offsets from info.
    return SkinVerticesScalar(info);
#else
    ForBonesPerVertex(info.bonesPerVertex, [&](auto bones) { SkinPackedByChannels<decltype(bones)::value>(info); });
    return true;
#endif
}
