/*
 * Pins down the exact bit layouts of the packed vectors and the round trip of a mesh through its
 * compressed record. The first tests drive float and integer vectors directly; the fixture tests
 * then build small meshes, compress them, inspect the stored codes and decompress into a second
 * mesh. Damaged records must be refused without altering the target. The last group covers packed
 * rotations and the animation curves built on them.
 */
#include "Runtime/Mesh/CompressedMesh.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Quaternion.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(PackedBitVector, FloatPackingEdges)
{
    PackedBitVectorFloat equal;
    const float same[3] = {2.5f, 2.5f, 2.5f};
    // Equal values have a range of 0, so no bits are needed and the start value alone restores
    // them.
    equal.PackFloats(same, 1, 4, 3, 8, false);
    EXPECT_EQ(equal.m_BitSize, 0);
    EXPECT_TRUE(equal.m_Data.empty());
    float out[3] = {};
    // A count of -1 unpacks everything: the third value is filled too.
    equal.UnpackFloats(out, 1, 4, 0, -1);
    EXPECT_EQ(out[2], 2.5f);

    PackedBitVectorFloat none;
    // With no items, the requested width stays and the range is minus infinity, so code that reads
    // the range has to look at the count first.
    none.PackFloats(same, 1, 4, 0, 8, false);
    EXPECT_EQ(none.m_NumItems, 0u);
    EXPECT_EQ(none.m_BitSize, 8);
    EXPECT_EQ(none.m_Range, -std::numeric_limits<float>::infinity());

    struct Adjust {
        float range;
        int bits;
    };
    // With the adjusting flag on, the width follows the base-2 logarithm of the range: 8 + 2 bits
    // for 4, 8 for 1, 8 - 1 for 0.5. That keeps the step size about the same.
    for (const Adjust& a : {Adjust{4, 10}, Adjust{1, 8}, Adjust{0.5f, 7}}) {
        PackedBitVectorFloat v;
        const float ends[2] = {0, a.range};
        v.PackFloats(ends, 2, 8, 1, 8, true);
        EXPECT_EQ(v.m_BitSize, a.bits) << a.range;
    }

    // A 20-bit code straddles three bytes, lowest bits first.
    PackedBitVectorFloat wide;
    const float values[2] = {0.0f, 1.0f};
    wide.PackFloats(values, 1, 4, 2, 20, false);
    // Two codes of 20 bits make 40 bits, exactly 5 bytes.
    EXPECT_EQ(wide.m_Data.size(), 5u);
    // The low half of this byte ends the first code, all zeros; the high half begins the second,
    // all ones.
    EXPECT_EQ(wide.m_Data[2], 0xF0);  // the second code starts at bit 20
    float back[2] = {};
    wide.UnpackFloats(back, 1, 4, 0, 2);
    EXPECT_EQ(back[1], 1.0f);
}

TEST(PackedBitVector, IntegersAndTheirValidity)
{
    PackedBitVectorInt v;
    const UInt32 values[3] = {0, 1, 5};
    v.PackInts(values, 3);
    // The width comes from the largest value: 5 needs 3 bits, and three such codes take 9 bits,
    // rounded up to 2 bytes.
    EXPECT_EQ(v.m_BitSize, 3);
    EXPECT_EQ(v.m_Data.size(), 2u);
    UInt32 out[3] = {};
    v.UnpackInts(out);
    EXPECT_EQ(out[2], 5u);
    const UInt32 zeros[2] = {0, 0};
    v.PackInts(zeros, 2);
    EXPECT_EQ(v.m_BitSize, 0);
    EXPECT_TRUE(v.m_Data.empty());
    // Counts that promise more codes than the bytes hold, or widths above 32, are not valid: nothing is read.
    PackedBitVectorInt bad;
    bad.m_NumItems = 100;
    bad.m_BitSize = 8;
    bad.m_Data.assign(10, 0xFF);
    EXPECT_FALSE(bad.IsValid());
    bad.m_NumItems = 1;
    bad.m_BitSize = 200;
    EXPECT_FALSE(bad.IsValid());
    // Codes of 0 bits take no bytes: a count of billions would have every reader allocate gigabytes.
    bad.m_BitSize = 0;
    bad.m_Data.clear();
    // Unpacked to 32-bit integers, this count would take 4 GiB.
    bad.m_NumItems = 1u << 30;
    EXPECT_FALSE(bad.IsValid());
}

class CompressedMeshTest : public MeshTesting::MeshObjectTest {
protected:
    // Make(0) gives an empty mesh to decompress into. The caller deletes the result with
    // DeleteObject.
    Mesh* Make(UInt32 vertices)
    {
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        std::vector<Vector3f> positions(vertices);
        for (UInt32 v = 0; v < vertices; ++v)
            positions[v] = Vector3f(float(v), 0, 1);
        mesh->SetVertices(positions.data(), vertices);
        return mesh;
    }
};

TEST_F(CompressedMeshTest, BoneWeightsQuantiseToThirtyFirsts)
{
    struct Case {
        float weights[4];
        std::vector<UInt32> stored;
        float decoded[4];
    };
    // Halves scale to 15.5 and truncate to 15 each; the missing 1 goes to the second, giving 15
    // and 16. In the third case the fourth weight is absent from the stored codes and returns as
    // 31 - 27 = 4. A vertex with no weight at all comes back fully bound to its first bone.
    const Case cases[] = {
        {{1, 0, 0, 0}, {31}, {1, 0, 0, 0}},
        {{0.5f, 0.5f, 0, 0}, {15, 16}, {15 / 31.0f, 16 / 31.0f, 0, 0}},
        {{0.4f, 0.3f, 0.2f, 0.1f}, {12, 9, 6}, {12 / 31.0f, 9 / 31.0f, 6 / 31.0f, 4 / 31.0f}},
        {{0, 0, 0, 0}, {31}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        Mesh* mesh = Make(1);
        BoneInfluence influence;
        for (int k = 0; k < 4; ++k) {
            influence.weight[k] = c.weights[k];
            // Indices start at 1, so an index left at zero cannot pass the bone check below.
            influence.boneIndex[k] = k + 1;
        }
        ASSERT_TRUE(mesh->SetBoneWeights(&influence, 1));
        CompressedMesh record;
        record.Compress(*mesh, 1);
        std::vector<UInt32> stored(record.m_Weights.m_NumItems);
        record.m_Weights.UnpackInts(stored.data());
        // Comparing whole vectors also checks how many weights were written.
        EXPECT_EQ(stored, c.stored);
        Mesh* decoded = Make(0);
        ASSERT_TRUE(record.Decompress(*decoded));
        ASSERT_EQ(decoded->GetSkin().size(), 1u);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(decoded->GetSkin()[0].weight[k], c.decoded[k]) << k;
        EXPECT_EQ(decoded->GetSkin()[0].boneIndex[0], 1);
        DeleteObject(decoded);
        DeleteObject(mesh);
    }
}

TEST_F(CompressedMeshTest, TextureCoordinateLayoutAndColours)
{
    Mesh* mesh = Make(2);
    const float uv0[4] = {0, 0, 1, 1};
    const float uv2[6] = {0, 0.5f, 1, 1, 0.5f, 0};
    // Channels 0 and 2 are set and 1 is left out, so the gap has to survive the round trip. Two
    // vertices with 2 + 3 floats make the 10 items expected below.
    mesh->SetUvs(0, uv0, 2, 2);
    mesh->SetUvs(2, uv2, 3, 2);
    const float colors[8] = {0, 0.5f, 1, 1, 1.5f, 0, 0, 1};
    mesh->SetColors(colors, 2);
    CompressedMesh record;
    record.Compress(*mesh, 1);
    EXPECT_EQ(record.m_UVInfo, 0x605u);
    EXPECT_EQ(record.m_UV.m_NumItems, 10u);
    Mesh* decoded = Make(0);
    ASSERT_TRUE(record.Decompress(*decoded));
    const VertexData& data = decoded->GetVertexData();
    EXPECT_FALSE(data.HasChannel(kShaderChannelTexCoord1));
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord2).dimension, 3);
    // A component above 1 keeps the whole colour channel float.
    EXPECT_EQ(data.GetChannel(kShaderChannelColor).format, kChannelFormatFloat);
    float uvs[6] = {};
    decoded->GetUvs(2, uvs, 3);
    // Level 1 gives 16 bits over a range of 1, a step of about 0.000015, well inside the
    // tolerance.
    EXPECT_NEAR(uvs[1], 0.5f, 1e-4f);
    DeleteObject(decoded);
    DeleteObject(mesh);
}

TEST_F(CompressedMeshTest, InconsistentRecordsAreRefusedAndChangeNothing)
{
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so each case can carry its
        // own damage.
        void (*damage)(CompressedMesh&);
    };
    const Case cases[] = {
        {"10 position items", [](CompressedMesh& r) { r.m_Vertices.m_NumItems = 10; }},
        {"codes beyond the bytes", [](CompressedMesh& r) { r.m_Triangles.m_NumItems += 1000; }},
        {"bit size above 32", [](CompressedMesh& r) { r.m_Vertices.m_BitSize = 200; }},
        {"an index beyond the vertices",
         [](CompressedMesh& r) {
             // Repacking leaves the vector itself well formed; only the comparison with the 3
             // vertices can refuse index 9.
             const UInt32 indices[3] = {0, 1, 9};
             r.m_Triangles.PackInts(indices, 3);
         }},
        {"weights without bone indices", [](CompressedMesh& r) { r.m_BoneIndices = PackedBitVectorInt(); }},
        {"normals for another vertex count", [](CompressedMesh& r) { r.m_Normals.m_NumItems = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source needs triangles, normals and weights, because otherwise the vectors that the
        // cases damage would be empty.
        Mesh* mesh = Make(3);
        const SInt32 triangle[3] = {0, 1, 2};
        mesh->SetIndexData(triangle, 3, 0, kPrimitiveTriangles, 0);
        const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        mesh->SetNormals(normals, 3);
        BoneInfluence weights[3];
        for (BoneInfluence& w : weights)
            w.weight[0] = 1;
        mesh->SetBoneWeights(weights, 3);
        CompressedMesh record;
        record.Compress(*mesh, 2);
        c.damage(record);
        // The target has 2 vertices against the record's 3 and no skin, so even a partial rebuild
        // would show in the checks below.
        Mesh* target = Make(2);
        LogCapture log;
        EXPECT_FALSE(record.Decompress(*target));
        EXPECT_NE(log.Stop().find("Corrupt compressed mesh"), std::string::npos);
        EXPECT_EQ(target->GetVertexCount(), 2u);
        EXPECT_TRUE(target->GetSkin().empty());
        DeleteObject(target);
        DeleteObject(mesh);
    }
}

}  // namespace

namespace {

TEST(PackedBitVector, RotationsKeepTheSignOfTheirLargestComponent)
{
    // The last component works out to 0.3, which makes the rotation unit length with y, at -0.9,
    // the largest in magnitude.
    const Quaternionf rotations[2] = {Quaternionf(0.1f, -0.9f, 0.3f, std::sqrt(1 - 0.01f - 0.81f - 0.09f)),
                                      Quaternionf(0, 0, 0, 1)};
    PackedBitVectorQuat packed;
    packed.PackQuats(rotations, 2);
    // Four bytes per rotation.
    EXPECT_EQ(packed.m_Data.size(), 8u);
    // The low three bits hold the index of the largest component, plus 4 when it is negative.
    EXPECT_EQ(packed.m_Data[0] & 7, 1 + 4);  // y, negative
    Quaternionf out[2];
    packed.UnpackQuats(out);
    EXPECT_NEAR(out[0].y, -0.9f, 0.005f);
    EXPECT_NEAR(out[0].x, 0.1f, 0.005f);
    EXPECT_NEAR(out[1].w, 1.0f, 0.005f);
}

TEST(PackedBitVector, RotationCurvesPackTimesAsDeltasAndSlopesOnlyWhereTheyDiffer)
{
    AnimationCurveTpl<Quaternionf> curve;
    for (float t : {0.0f, 0.5f, 1.25f}) {
        KeyframeTpl<Quaternionf> key(t, Quaternionf(0, 0, 0, 1));
        curve.AddKey(key);
    }
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve, "arm");
    std::vector<UInt32> deltas(3);
    compressed.m_Times.UnpackInts(deltas.data());
    // Times are stored in hundredths, each relative to the key before: 0, 0.5 and 1.25 give 0, 50
    // and 75.
    EXPECT_EQ(deltas, (std::vector<UInt32>{0, 50, 75}));
    // In and out slopes agree on every key, so one set is stored: 3 keys times 4 components.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 12u);
    KeyframeTpl<Quaternionf> different(2.0f, Quaternionf(0, 0, 0, 1));
    // One key whose out slope differs from its in slope makes the whole curve store both sets: 4
    // keys times 4 components times 2 is 32.
    different.outSlope = Quaternionf(1, 0, 0, 0);
    curve.AddKey(different);
    compressed = CompressedAnimationCurve();
    compressed.CompressQuatCurve(curve, "arm");
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 32u);
    AnimationCurveTpl<Quaternionf> back;
    std::string path;
    compressed.DecompressQuatCurve(back, path);
    ASSERT_EQ(back.GetKeyCount(), 4);
    // The deltas add up again: 0 + 0.5 + 0.75.
    EXPECT_FLOAT_EQ(back.GetKey(2).time, 1.25f);
    EXPECT_NEAR(back.GetKey(3).outSlope.x, 1.0f, 0.02f);
    EXPECT_EQ(path, "arm");
    // Negative times shift so that the earliest is 0.
    AnimationCurveTpl<Quaternionf> early;
    early.AddKey(KeyframeTpl<Quaternionf>(-1.0f, Quaternionf(0, 0, 0, 1)));
    early.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    CompressedAnimationCurve shifted;
    shifted.CompressQuatCurve(early, "");
    // The curve still holds the four earlier keys, whose second time was 0.5; reading 1.0 below
    // shows that decompressing replaces them. The shift itself is not undone.
    shifted.DecompressQuatCurve(back, path);
    EXPECT_FLOAT_EQ(back.GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(back.GetKey(1).time, 1.0f);
}

}  // namespace
