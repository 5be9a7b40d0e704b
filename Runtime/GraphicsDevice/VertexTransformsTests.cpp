/*
 * Checks the vertex batching transforms and the rebuilding of normals on meshes of a few vertices.
 * Three of the tests send the same input down two routes and compare the output buffers; the other
 * two compare with values worked out by hand. Output vertices are packed in the order position,
 * normal, copied words, tangent, and a part that is left out takes no room, which the offset
 * arithmetic in the checks relies on. The buffers compared between routes start filled with 0xCD,
 * and two tests keep 16 spare bytes at the end so that a stray write shows.
 */
#include "Runtime/GraphicsDevice/VertexTransforms.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Source vertices of 64 bytes: position, normal, six words to copy, tangent.
struct Source {
    // By bytes, the position is at 0, the normal at 12, the words at 24 and the tangent at 48. The
    // tests pass the normal's offset as a literal 12, so reordering the fields would break them
    // even though the size check still held.
    float position[3];
    float normal[3];
    UInt32 words[6];
    float tangent[4];
};
static_assert(sizeof(Source) == 64, "");

std::vector<Source> MakeSource(int count)
{
    // A fixed seed gives the same vertices on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
    std::vector<Source> vertices(static_cast<size_t>(count));
    for (int v = 0; v < count; ++v) {
        Source& s = vertices[size_t(v)];
        for (float& f : s.position)
            f = unit(random);
        for (float& f : s.normal)
            f = unit(random);
        // Each word is unique across the mesh because k stays below the step of 8: vertex 2, word
        // 3 holds 0x11110013. A word copied from the wrong vertex or slot therefore cannot compare
        // equal.
        for (int k = 0; k < 6; ++k)
            s.words[k] = 0x11110000u + UInt32(v * 8 + k);
        for (float& f : s.tangent)
            f = unit(random);
        // The sign replaces the random value drawn just above: -1 for even vertices, 1 for odd
        // ones, so neighbours differ and a w taken from the next vertex is noticed.
        s.tangent[3] = v % 2 ? 1.0f : -1.0f;
    }
    return vertices;
}

Matrix4x4f SomeMatrix()
{
    Matrix4x4f m;
    // The quaternion's squared length is 1.02, so it has to be normalized to be a pure rotation.
    // Uneven scale with rotation and translation makes swapped axes or a dropped column change the
    // result.
    m.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.3f, -0.2f, 0.5f, 0.8f)), Vector3f(2, 0.5f, 1.5f));
    return m;
}

// Every table entry against the general routine, with a guard after the batch that must stay untouched.
TEST(VertexTransforms, TableKernelsMatchTheGeneralRoutineAndStayInsideTheBatch)
{
    const int count = 7;
    const std::vector<Source> source = MakeSource(count);
    const Matrix4x4f matrix = SomeMatrix();
    for (int group = 0; group < 3; ++group)
        for (UInt32 copyBytes = 0; copyBytes <= 24; copyBytes += 4) {
            SCOPED_TRACE(testing::Message() << "group " << group << ", " << copyBytes << " copied bytes");
            // Group 0 is position only, group 1 adds the normal and group 2 adds the tangent as
            // well. An offset of -1 marks an absent channel.
            const SInt32 normalOffset = group >= 1 ? 12 : -1;
            const SInt32 tangentOffset = group == 2 ? SInt32(offsetof(Source, tangent)) : -1;
            // Packed size: 12 for the position, 12 more for the normal, 16 more for the tangent,
            // then the copied words. Group 2 with 24 copied bytes gives 64, so seven vertices take
            // 448 bytes and the guard begins at byte 448.
            const UInt32 vertexBytes = (group == 0 ? 12 : group == 1 ? 24 : 40) + copyBytes;
            const void* copy = copyBytes != 0 ? &source[0].words : nullptr;
            std::vector<UInt8> tabled(vertexBytes * count + 16, 0xCD), general(tabled.size(), 0xCD);
            const BatchVertexLayout layout{.source = source.data(),
                                           .vertexCount = count,
                                           .stride = sizeof(Source),
                                           .normalOffset = normalOffset,
                                           .tangentOffset = tangentOffset,
                                           .copySource = copy,
                                           .copyBytes = copyBytes,
                                           .copyStride = sizeof(Source)};
            TransformVerticesForBatching(tabled.data(), matrix, layout);
            TransformVerticesForBatchingScalar(general.data(), matrix, layout);
            for (size_t i = vertexBytes * count; i < tabled.size(); ++i)
                ASSERT_EQ(tabled[i], 0xCD) << "written past the batch at " << i;
            for (int v = 0; v < count; ++v) {
                const UInt8* a = tabled.data() + v * vertexBytes;
                const UInt8* b = general.data() + v * vertexBytes;
                UInt32 at = 0;
                // Compares n floats at the running offset and moves it on, so the calls below must
                // follow the packed order. The bytes go through memcpy because the buffers are
                // plain byte arrays.
                const auto floats = [&](int n) {
                    for (int k = 0; k < n; ++k, at += 4) {
                        float x, y;
                        std::memcpy(&x, a + at, 4);
                        std::memcpy(&y, b + at, 4);
                        // The tolerance is absolute up to magnitude 1 and relative above it: an
                        // expected 4 allows a difference of 4e-5. The two routines may round
                        // differently, so exact equality is not asked for here.
                        EXPECT_NEAR(x, y, 1e-5f * std::max(1.0f, std::fabs(y))) << "vertex " << v << " byte " << at;
                    }
                };
                floats(group >= 1 ? 6 : 3);
                // Copied words must arrive bit for bit, so they are compared with the source and
                // not with the other routine's output. With no copied bytes the comparison covers
                // nothing and passes.
                EXPECT_EQ(std::memcmp(a + at, source[size_t(v)].words, copyBytes), 0) << "vertex " << v;
                at += copyBytes;
                if (group == 2) {
                    floats(3);
                    // Only x, y and z of the tangent are transformed; w is carried over unchanged,
                    // hence the exact comparison.
                    EXPECT_EQ(std::memcmp(a + at, &source[size_t(v)].tangent[3], 4), 0);
                }
            }
        }
}

// Many matrices over one mesh, positions only (the sprites' batches), against one call per matrix: the same bytes,
// for vertex counts around the unrolled quad and past the counts spread once, the copied words, and nothing
// written past the last instance.
TEST(VertexTransforms, InstancesOfOneMeshMatchOneCallPerMatrix)
{
    const std::vector<Source> source = MakeSource(9);
    struct Placed {
        Matrix4x4f matrix;
        UInt32 padding[3];  // the matrices sit at a stride, as in the batch entries
    };
    std::vector<Placed> placed(5);
    for (size_t i = 0; i < placed.size(); ++i) {
        placed[i].matrix = SomeMatrix();
        // Each instance gets its own x translation and y column factor, for example +4 and times 2
        // for the last of five, so using a neighbour's matrix changes the bytes.
        placed[i].matrix.Get(0, 3) += float(i);
        placed[i].matrix.Get(1, 1) *= 1.0f + 0.25f * float(i);
    }
    for (UInt32 vertices : {1u, 3u, 4u, 8u, 9u})
        for (UInt32 copyBytes : {0u, 4u, 8u, 20u})
            for (size_t instances : {size_t(2), size_t(5)}) {
                SCOPED_TRACE(testing::Message() << vertices << " vertices, " << copyBytes << " copied bytes, "
                                                << instances << " instances");
                // Nine vertices with 20 copied bytes make 9 * 32 = 288 bytes for each instance.
                // This is also the destination stride, so the instances lie back to back.
                const size_t instanceBytes = size_t(vertices) * (12 + copyBytes);
                const void* copy = copyBytes != 0 ? &source[0].words : nullptr;
                std::vector<UInt8> together(instanceBytes * instances + 16, 0xCD), apart(together.size(), 0xCD);
                const BatchVertexLayout layout{.source = source.data(),
                                               .vertexCount = vertices,
                                               .stride = sizeof(Source),
                                               .copySource = copy,
                                               .copyBytes = copyBytes,
                                               .copyStride = sizeof(Source),
                                               .destinationInstanceStride = instanceBytes};
                TransformVertexInstancesForBatching(together.data(), &placed[0].matrix, sizeof(Placed), instances,
                                                    layout);
                for (size_t i = 0; i < instances; ++i)
                    TransformVerticesForBatching(apart.data() + i * instanceBytes, placed[i].matrix, layout);
                EXPECT_EQ(together, apart);
                // The equality above would still hold if both routes overran in the same way; this
                // loop tests the guard itself.
                for (size_t i = instanceBytes * instances; i < together.size(); ++i)
                    ASSERT_EQ(together[i], 0xCD) << "written past the last instance at " << i;
            }
}

// Quads under many matrices make each product and sum that one call per matrix makes, in its order: zero
// products keep their signs and infinities give the same NaNs, byte for byte.
TEST(VertexTransforms, QuadInstancesKeepSignedZerosAndNonFiniteResults)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Each corner has a fourth float that is only stride padding, since positions alone are read.
    // The last corner's infinite x turns into NaN wherever a matrix element of zero multiplies it.
    const float corners[4][4] = {{0, -0.0f, 0, 0}, {-0.0f, 1, -0.0f, 0}, {1, -0.0f, 0, 0}, {inf, 0, 1, 0}};
    struct Placed {
        Matrix4x4f matrix;
        UInt32 padding[4];
    };
    std::vector<Placed> placed(3);
    placed[0].matrix.SetTranslate(Vector3f(-0.0f, -0.0f, -0.0f));
    placed[1].matrix.SetScale(Vector3f(-0.0f, inf, -2.0f));
    // A sum is -0 only when each of its terms is -0, so the translation must be negative zero too
    // for the sign to be able to survive.
    placed[1].matrix.Get(0, 3) = -0.0f;
    placed[2].matrix = SomeMatrix();
    placed[2].matrix.Get(2, 1) = -inf;
    placed[2].matrix.Get(1, 2) = inf;  // times the zero z of three corners
    const size_t instanceBytes = 4 * 12;
    // Bytes are compared, not floats: as floats, 0 and -0 would compare equal and a NaN would
    // differ from itself.
    std::vector<UInt8> together(instanceBytes * placed.size(), 0xCD), apart(together.size(), 0xCD);
    const BatchVertexLayout layout{
        .source = corners, .vertexCount = 4, .stride = sizeof corners[0], .destinationInstanceStride = instanceBytes};
    TransformVertexInstancesForBatching(together.data(), &placed[0].matrix, sizeof(Placed), placed.size(), layout);
    for (size_t i = 0; i < placed.size(); ++i)
        TransformVerticesForBatching(apart.data() + i * instanceBytes, placed[i].matrix, layout);
    EXPECT_EQ(together, apart);
}

TEST(VertexTransforms, GeneralRoutineLayoutsAndInverseTransposeNormals)
{
    // A non-uniform scale: normals by the inverse transpose stay perpendicular to the scaled surface, the
    // tangent (along the surface) by the plain 3x3.
    Matrix4x4f scale;
    scale.SetScale(Vector3f(4, 1, 1));
    Source v = {};
    const float normal[3] = {0.70710678f, 0.70710678f, 0};
    const float tangent[4] = {0.70710678f, -0.70710678f, 0, -1};
    std::memcpy(v.normal, normal, sizeof normal);
    std::memcpy(v.tangent, tangent, sizeof tangent);
    float out[10];
    TransformVerticesForBatching(out, scale,
                                 {.source = &v,
                                  .vertexCount = 1,
                                  .stride = sizeof v,
                                  .normalOffset = 12,
                                  .tangentOffset = SInt32(offsetof(Source, tangent)),
                                  .flags = kBatchTransformInverseTransposeNormals});
    // The normal's x is divided by 4 and the tangent's x multiplied by 4, so the products are 0.5
    // and -0.5 and cancel. With the plain 3x3 for the normal as well, the sum would be 8 - 0.5 =
    // 7.5.
    const float dot = out[3] * out[6] + out[4] * out[7] + out[5] * out[8];
    EXPECT_NEAR(dot, 0.0f, 1e-5f);
    EXPECT_NEAR(out[6], 4 * 0.70710678f, 1e-5f);
    EXPECT_EQ(out[9], -1.0f);

    // Tangent without normal, copied words from a separate stream: position, words, tangent.
    const UInt32 words[2][2] = {{1, 2}, {3, 4}};
    const Source two[2] = {v, v};
    // Nine floats for each vertex: three of position, two copied words, four of tangent. Index 9
    // is therefore where the second vertex starts.
    float packed[2 * 9];
    Matrix4x4f identity;
    identity.SetIdentity();
    TransformVerticesForBatching(packed, identity,
                                 {.source = two,
                                  .vertexCount = 2,
                                  .stride = sizeof(Source),
                                  .tangentOffset = SInt32(offsetof(Source, tangent)),
                                  .copySource = words,
                                  .copyBytes = 8,
                                  .copyStride = 8});
    // The words are integers stored among floats, so they are taken out by memcpy and not read as
    // float values.
    UInt32 copied[2];
    std::memcpy(copied, packed + 9 + 3, 8);
    EXPECT_EQ(copied[0], 3u);
    EXPECT_EQ(copied[1], 4u);
    EXPECT_EQ(packed[9 + 5], tangent[0]);
    EXPECT_EQ(packed[9 + 8], -1.0f);

    // No vertices, nothing written.
    float untouched = 5;
    TransformVerticesForBatching(&untouched, identity,
                                 {.source = two, .vertexCount = 0, .stride = sizeof(Source), .normalOffset = 12});
    EXPECT_EQ(untouched, 5.0f);
}

TEST(VertexTransforms, NormalsFromTriangles)
{
    // One triangle in the xy plane and a vertex no triangle uses; a second, larger triangle tilts vertex 0.
    const float positions[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 9}, {0, 0, 2}};
    const UInt32 one[3] = {0, 1, 2};
    float normals[5][3];
    // Fills the output with large junk, so the zero normal expected for the unused vertex 3 proves
    // that the routine writes it and does not merely leave it alone.
    std::memset(normals, 0x7F, sizeof normals);
    RecalculateNormalsFromTriangles(positions, 12, one, 4, 1, normals, 12);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(normals[v][0], 0.0f);
        EXPECT_EQ(normals[v][2], 1.0f);
    }
    EXPECT_EQ(normals[3][0], 0.0f);
    EXPECT_EQ(normals[3][2], 0.0f);

    // Areas weigh: triangle (0, 4, 1) in the xz plane has twice the area and faces +y; vertex 0 ends between the
    // two faces, nearer the larger one.
    const UInt32 two[6] = {0, 1, 2, 0, 4, 1};
    // The edge cross products at vertex 0 are (0, 0, 1) and (0, 2, 0). Their sum (0, 2, 1) has
    // length sqrt(5), giving about 0.894 for y and 0.447 for z; weighting the faces equally would
    // make the two the same.
    RecalculateNormalsFromTriangles(positions, 12, two, 5, 2, normals, 12);
    const float length = std::sqrt(1.0f + 4.0f);
    EXPECT_NEAR(normals[0][1], 2.0f / length, 1e-6f);
    EXPECT_NEAR(normals[0][2], 1.0f / length, 1e-6f);
}

}  // namespace
