#include "Runtime/GraphicsDevice/VertexTransforms.h"

#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Simd.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace {

#if VEXIL_SIMD_SSE2
struct Columns {
    __m128 c0, c1, c2, c3;
};

inline Columns Load(const Matrix4x4f& m)
{
    return {_mm_loadu_ps(m.m_Data), _mm_loadu_ps(m.m_Data + 4), _mm_loadu_ps(m.m_Data + 8),
            _mm_loadu_ps(m.m_Data + 12)};
}

inline __m128 Direction(const Columns& m, const float* v)
{
    __m128 r = _mm_mul_ps(m.c0, _mm_set1_ps(v[0]));
    r = _mm_add_ps(r, _mm_mul_ps(m.c1, _mm_set1_ps(v[1])));
    return _mm_add_ps(r, _mm_mul_ps(m.c2, _mm_set1_ps(v[2])));
}

inline __m128 Point(const Columns& m, const float* v)
{
    // The translation column is the starting value.
    __m128 r = _mm_add_ps(m.c3, _mm_mul_ps(m.c0, _mm_set1_ps(v[0])));
    r = _mm_add_ps(r, _mm_mul_ps(m.c1, _mm_set1_ps(v[1])));
    return _mm_add_ps(r, _mm_mul_ps(m.c2, _mm_set1_ps(v[2])));
}

inline void Store3(UInt8* out, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(out), v);
    _mm_store_ss(reinterpret_cast<float*>(out + 8), _mm_movehl_ps(v, v));
}

inline __m128 WithW(__m128 xyz, float w) { return _mm_movelh_ps(xyz, _mm_unpackhi_ps(xyz, _mm_set1_ps(w))); }

enum { kGroupPosition = 0, kGroupNormal = 1, kGroupTangent = 2 };

// One table entry: group by the transformed channels, CopyWords 32-bit words copied. Wide stores run into
// what the same or the next vertex writes afterwards; the last vertex is written with exact widths.
template <int Group, int CopyWords>
void TransformKernel(const UInt8* src, const UInt8* end, const UInt8* copySrc, const Matrix4x4f& matrix, UInt8* dst,
                     UInt32 stride, const UInt8* tangentSrc)
{
    const Columns m = Load(matrix);
    constexpr UInt32 copyBytes = CopyWords * 4;
    constexpr UInt32 outStride = (Group == kGroupPosition ? 12 : Group == kGroupNormal ? 24 : 40) + copyBytes;
    for (; src < end; src += stride, dst += outStride) {
        const bool last = src + stride >= end;
        const float* in = reinterpret_cast<const float*>(src);
        const __m128 p = Point(m, in);
        UInt8* out = dst;
        const bool spillPosition = !last || Group != kGroupPosition || copyBytes != 0;
        if (spillPosition)
            _mm_storeu_ps(reinterpret_cast<float*>(out), p);
        else
            Store3(out, p);
        out += 12;
        if constexpr (Group != kGroupPosition) {
            const __m128 n = Direction(m, in + 3);
            if (!last || copyBytes != 0 || Group == kGroupTangent)
                _mm_storeu_ps(reinterpret_cast<float*>(out), n);
            else
                Store3(out, n);
            out += 12;
        }
        if constexpr (CopyWords != 0) {
            std::memcpy(out, copySrc, copyBytes);
            copySrc += stride;
            out += copyBytes;
        }
        if constexpr (Group == kGroupTangent) {
            const float* t = reinterpret_cast<const float*>(tangentSrc);
            _mm_storeu_ps(reinterpret_cast<float*>(out), WithW(Direction(m, t), t[3]));
            tangentSrc += stride;
        }
    }
}

typedef void (*TransformKernelFunc)(const UInt8*, const UInt8*, const UInt8*, const Matrix4x4f&, UInt8*, UInt32,
                                    const UInt8*);

template <int Group>
constexpr TransformKernelFunc kGroup[6] = {TransformKernel<Group, 0>, TransformKernel<Group, 1>,
                                           TransformKernel<Group, 2>, TransformKernel<Group, 3>,
                                           TransformKernel<Group, 4>, TransformKernel<Group, 5>};

const TransformKernelFunc kBatchTransformKernelTable[18] = {
    kGroup<0>[0], kGroup<0>[1], kGroup<0>[2], kGroup<0>[3], kGroup<0>[4], kGroup<0>[5],
    kGroup<1>[0], kGroup<1>[1], kGroup<1>[2], kGroup<1>[3], kGroup<1>[4], kGroup<1>[5],
    kGroup<2>[0], kGroup<2>[1], kGroup<2>[2], kGroup<2>[3], kGroup<2>[4], kGroup<2>[5],
};

// Up to this many vertices a mesh drawn under many matrices has its positions spread over the lanes once.
constexpr UInt32 kMostSpreadVertices = 8;

// One mesh under many matrices (sprites, particles), positions only: each vertex's components are spread over
// four lanes once for all instances, so an instance costs its matrix loads and, per vertex, the sums Point makes
// (in its order: the results are those of TransformKernel). The instances' outputs follow each other, so every
// store but the very last is 16 bytes wide, into what the next vertex writes over. FixedVertices: the vertex
// count when it is known here (quads: 4, the loop then unrolled), 0 when it is not.
template <int CopyWords, UInt32 FixedVertices>
void TransformPositionInstances(const UInt8* src, UInt32 vertexCount, UInt32 stride, const UInt8* copySrc,
                                const UInt8* matrices, size_t matrixStride, size_t instances, UInt8* dst)
{
    const UInt32 count = FixedVertices != 0 ? FixedVertices : vertexCount;
    __m128 spread[kMostSpreadVertices][3];
    for (UInt32 v = 0; v < count; ++v) {
        const float* in = reinterpret_cast<const float*>(src + size_t(v) * stride);
        spread[v][0] = _mm_set1_ps(in[0]);
        spread[v][1] = _mm_set1_ps(in[1]);
        spread[v][2] = _mm_set1_ps(in[2]);
    }
    constexpr UInt32 copyBytes = CopyWords * 4;
    constexpr UInt32 outStride = 12 + copyBytes;
    UInt8* out = dst;
    auto position = [&](const Columns& m, UInt32 v) {
        const __m128 p = _mm_add_ps(m.c3, _mm_mul_ps(m.c0, spread[v][0]));
        return _mm_add_ps(_mm_add_ps(p, _mm_mul_ps(m.c1, spread[v][1])), _mm_mul_ps(m.c2, spread[v][2]));
    };
    auto copyWords = [&](UInt8* at, UInt32 v) {
        if constexpr (CopyWords != 0)
            std::memcpy(at + 12, copySrc + size_t(v) * stride, copyBytes);
    };
    for (size_t i = 0; i + 1 < instances; ++i, matrices += matrixStride) {
        const Columns m = Load(*reinterpret_cast<const Matrix4x4f*>(matrices));
        // Unrolled over the (few) vertices: paid for in BM_SpriteFrame (Benchmarks/Rendering/SpriteFrameBenchmarks.cpp).
#pragma GCC unroll 8
        for (UInt32 v = 0; v < count; ++v, out += outStride) {
            _mm_storeu_ps(reinterpret_cast<float*>(out), position(m, v));
            copyWords(out, v);
        }
    }
    const Columns m = Load(*reinterpret_cast<const Matrix4x4f*>(matrices));
    for (UInt32 v = 0; v < count; ++v, out += outStride) {
        if (copyBytes != 0 || v + 1 < count)
            _mm_storeu_ps(reinterpret_cast<float*>(out), position(m, v));
        else
            Store3(out, position(m, v));
        copyWords(out, v);
    }
}

// A quad's positions under many matrices (sprites): an instance's 48 bytes are three whole vectors whose lanes
// run over the components, (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3). The vertex side of each lane is set up once;
// per instance the matrix columns are shuffled to the components of the lanes, and each lane makes the sums Point
// makes for its component, in its order: the results are those of TransformKernel, with no lane wasted on w and
// no store running past the instance.
void TransformQuadPositionInstances(const UInt8* src, UInt32, UInt32 stride, const UInt8*, const UInt8* matrices,
                                    size_t matrixStride, size_t instances, UInt8* dst)
{
    float corner[4][3];
    for (UInt32 v = 0; v < 4; ++v)
        std::memcpy(corner[v], src + size_t(v) * stride, sizeof corner[v]);
    // Lane l of output vector k is component (4k + l) % 3 of vertex (4k + l) / 3; lanes(c, k) holds coordinate c
    // of each lane's vertex.
    auto lanes = [&](int c, int k) {
        return _mm_setr_ps(corner[(4 * k) / 3][c], corner[(4 * k + 1) / 3][c], corner[(4 * k + 2) / 3][c],
                           corner[(4 * k + 3) / 3][c]);
    };
    const __m128 x0 = lanes(0, 0), y0 = lanes(1, 0), z0 = lanes(2, 0);
    const __m128 x1 = lanes(0, 1), y1 = lanes(1, 1), z1 = lanes(2, 1);
    const __m128 x2 = lanes(0, 2), y2 = lanes(1, 2), z2 = lanes(2, 2);
    // A column's rows in the component order of a vector's lanes; pshufd keeps the column for the next vector.
    auto rows = [](__m128 column, auto order) {
        return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(column), decltype(order)::value));
    };
    using Order0 = std::integral_constant<int, _MM_SHUFFLE(0, 2, 1, 0)>;  // components 0 1 2 0
    using Order1 = std::integral_constant<int, _MM_SHUFFLE(1, 0, 2, 1)>;  // 1 2 0 1
    using Order2 = std::integral_constant<int, _MM_SHUFFLE(2, 1, 0, 2)>;  // 2 0 1 2
    auto sum = [&](const Columns& m, auto order, __m128 x, __m128 y, __m128 z) {
        const __m128 p = _mm_add_ps(rows(m.c3, order), _mm_mul_ps(rows(m.c0, order), x));
        return _mm_add_ps(_mm_add_ps(p, _mm_mul_ps(rows(m.c1, order), y)), _mm_mul_ps(rows(m.c2, order), z));
    };
    float* out = reinterpret_cast<float*>(dst);
    float* const end = out + 12 * instances;
    // Two instances a step overlap one's matrix loads with the other's sums: paid for in BM_SpriteFrame
    // (Benchmarks/Rendering/SpriteFrameBenchmarks.cpp).
#pragma GCC unroll 2
    for (; out != end; matrices += matrixStride, out += 12) {
        const Columns m = Load(*reinterpret_cast<const Matrix4x4f*>(matrices));
        _mm_storeu_ps(out, sum(m, Order0(), x0, y0, z0));
        _mm_storeu_ps(out + 4, sum(m, Order1(), x1, y1, z1));
        _mm_storeu_ps(out + 8, sum(m, Order2(), x2, y2, z2));
    }
}

typedef void (*PositionInstancesFunc)(const UInt8*, UInt32, UInt32, const UInt8*, const UInt8*, size_t, size_t, UInt8*);
template <UInt32 FixedVertices>
constexpr PositionInstancesFunc kPositionInstances[6] = {
    FixedVertices == 4 ? TransformQuadPositionInstances : TransformPositionInstances<0, FixedVertices>,
    TransformPositionInstances<1, FixedVertices>,
    TransformPositionInstances<2, FixedVertices>,
    TransformPositionInstances<3, FixedVertices>,
    TransformPositionInstances<4, FixedVertices>,
    TransformPositionInstances<5, FixedVertices>,
};
#endif  // VEXIL_SIMD_SSE2

inline Vector3f Read3(const UInt8* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

inline void Write3(UInt8* at, const Vector3f& v) { std::memcpy(at, &v, sizeof v); }

}  // namespace

void TransformVerticesForBatching(void* dst, const Matrix4x4f& matrix, const BatchVertexLayout& layout)
{
    TransformVertexInstancesForBatching(dst, &matrix, 0, 1, layout);
}

void TransformVertexInstancesForBatching(void* dst, const Matrix4x4f* firstMatrix, size_t matrixStride,
                                         size_t instances, const BatchVertexLayout& layout)
{
    // The layout is read once into locals: the kernels store through byte pointers, which the compiler must
    // otherwise assume may change it.
    const SInt32 normalOffset = layout.normalOffset;
    const SInt32 tangentOffset = layout.tangentOffset;
    const UInt32 stride = layout.stride;
    const void* const copySrc = layout.copySource;
    const UInt32 copyBytes = layout.copyBytes;
    const UInt8* matrices = reinterpret_cast<const UInt8*>(firstMatrix);
    UInt8* out = static_cast<UInt8*>(dst);
    const size_t instanceBytes = layout.destinationInstanceStride;
    const bool tabled = copyBytes <= 23 && (copySrc == nullptr || layout.copyStride == stride) && layout.flags == 0 &&
                        (tangentOffset < 0 || normalOffset >= 0);
    // Without vectors every layout takes the scalar twin.
    if (!tabled || !VEXIL_SIMD_SSE2) {
        for (size_t i = 0; i < instances; ++i, out += instanceBytes)
            TransformVerticesForBatchingScalar(out, *reinterpret_cast<const Matrix4x4f*>(matrices + i * matrixStride),
                                               layout);
        return;
    }
#if VEXIL_SIMD_SSE2
    const UInt32 vertexCount = layout.vertexCount;
    if (vertexCount == 0)
        return;
    const int group = normalOffset < 0 ? kGroupPosition : tangentOffset < 0 ? kGroupNormal : kGroupTangent;
    const UInt8* source = static_cast<const UInt8*>(layout.source);
    if (group == kGroupPosition && instances > 1 && vertexCount <= kMostSpreadVertices &&
        instanceBytes == size_t(vertexCount) * (12 + copyBytes / 4 * 4)) {
        const PositionInstancesFunc transform =
            vertexCount == 4 ? kPositionInstances<4>[copyBytes / 4] : kPositionInstances<0>[copyBytes / 4];
        transform(source, vertexCount, stride, static_cast<const UInt8*>(copySrc), matrices, matrixStride, instances,
                  out);
        return;
    }
    const UInt8* end = source + size_t(stride) * vertexCount;
    const UInt8* tangent = group == kGroupTangent ? source + tangentOffset : nullptr;
    const TransformKernelFunc kernel = kBatchTransformKernelTable[group * 6 + int(copyBytes / 4)];
    for (size_t i = 0; i < instances; ++i, out += instanceBytes)
        kernel(source, end, static_cast<const UInt8*>(copySrc),
               *reinterpret_cast<const Matrix4x4f*>(matrices + i * matrixStride), out, stride, tangent);
#endif
}

void TransformVerticesForBatchingScalar(void* dst, const Matrix4x4f& matrix, const BatchVertexLayout& layout)
{
    // Locals, as above: the stores below go through byte pointers.
    const UInt32 vertexCount = layout.vertexCount;
    const SInt32 normalOffset = layout.normalOffset;
    const SInt32 tangentOffset = layout.tangentOffset;
    const UInt32 stride = layout.stride;
    const UInt32 copyStride = layout.copyStride;
    Matrix3x3f directions, normals;
    directions.FromMatrix4x4(matrix);
    normals = directions;
    if ((layout.flags & kBatchTransformInverseTransposeNormals) != 0)
        normals.InvertTranspose();
    const UInt32 words = layout.copyBytes / 4;
    const UInt8* in = static_cast<const UInt8*>(layout.source);
    const UInt8* copy = static_cast<const UInt8*>(layout.copySource);
    UInt8* out = static_cast<UInt8*>(dst);
    for (UInt32 v = 0; v < vertexCount; ++v, in += stride) {
        Write3(out, matrix.MultiplyPoint3(Read3(in)));
        out += 12;
        if (normalOffset >= 0) {
            Write3(out, normals.MultiplyVector3(Read3(in + normalOffset)));
            out += 12;
        }
        if (words != 0) {
            std::memcpy(out, copy, words * 4);
            copy += copyStride;
            out += words * 4;
        }
        if (tangentOffset >= 0) {
            Write3(out, directions.MultiplyVector3(Read3(in + tangentOffset)));
            std::memcpy(out + 12, in + tangentOffset + 12, 4);
            out += 16;
        }
    }
}

Vector3f TransformPoint(const Matrix4x4f& matrix, const Vector3f& point) { return matrix.MultiplyPoint3(point); }

void RecalculateNormalsFromTriangles(const void* positions, size_t positionStride, const UInt32* indices,
                                     UInt32 vertexCount, UInt32 triangleCount, void* normals, size_t normalStride)
{
    const UInt8* p = static_cast<const UInt8*>(positions);
    UInt8* n = static_cast<UInt8*>(normals);
    for (UInt32 v = 0; v < vertexCount; ++v)
        Write3(n + v * normalStride, Vector3f(0, 0, 0));
    for (UInt32 t = 0; t < triangleCount; ++t) {
        const UInt32 i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
        const Vector3f p0 = Read3(p + i0 * positionStride);
        const Vector3f face = Cross(Read3(p + i1 * positionStride) - p0, Read3(p + i2 * positionStride) - p0);
        for (UInt32 i : {i0, i1, i2})
            Write3(n + i * normalStride, Read3(n + i * normalStride) + face);
    }
    for (UInt32 v = 0; v < vertexCount; ++v) {
        const Vector3f sum = Read3(n + v * normalStride);
        const float squared = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
        if (squared != 0.0f)
            Write3(n + v * normalStride, sum * (1.0f / std::sqrt(squared)));
    }
}
