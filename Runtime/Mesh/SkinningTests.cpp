/*
 * Checks CPU mesh deformation: bone skinning, blend shapes, and the deform call and job that
 * combine them. SkinFixture builds one set of vertices and bones and hands out SkinMeshInfo
 * records over it, so the scalar and packed kernels can run on equal input and have their outputs
 * compared. BlendFixture does the same for a single blend shape channel, whose result is easy to
 * work out by hand. The last test schedules many jobs on worker threads while the mesh is being
 * edited. Output buffers are often filled with a marker value first, so a float that was not
 * written can be told from a result.
 */
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinMeshInfo.h"

#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Stride and offset are in bytes. The tangent offset counts only where tangents is set; normals
// have no offset here because Info always puts them at byte 12, right after the position.
struct Layout {
    const char* name;
    SInt32 stride;
    bool normals;
    bool tangents;
    SInt32 tangentOffset;
};

// Each stride is the sum of its parts: 12 for a position, 12 for a normal and 16 for a tangent
// with its w, so the full layout takes 12 + 12 + 16 = 40 bytes, or 10 floats.
constexpr Layout kLayouts[] = {
    {"position", 12, false, false, 0},
    {"position+normal", 24, true, false, 0},
    {"position+tangent", 28, false, true, 12},
    {"position+normal+tangent", 40, true, true, 24},
};

// Random vertices, 4-bone influences with their 2- and 1-bone views, and bone matrices with rotation, scale
// and translation.
struct SkinFixture {
    explicit SkinFixture(const Layout& layout, int vertexCount = 37, int boneCount = 5) : layout(layout)
    {
        // The seed is fixed, so each fixture of the same layout and counts draws the same data
        // within one build, and a failure can be repeated.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        source.resize(size_t(layout.stride / 4) * size_t(vertexCount));
        for (float& f : source)
            f = unit(random) * 3.0f;
        bones.resize(size_t(boneCount));
        // The quaternion's w is 1 before normalising, so its length can't be zero. The x scale
        // lies between 0.5 and 2.5 and differs from the z scale of 0.7 in nearly all draws, so the
        // bones scale unevenly but don't mirror.
        for (Matrix4x4f& m : bones)
            m.SetTRS(Vector3f(unit(random), unit(random), unit(random)) * 5.0f,
                     Normalize(Quaternionf(unit(random), unit(random), unit(random), 1.0f)),
                     Vector3f(1.5f + unit(random), 1.0f, 0.7f));
        for (int v = 0; v < vertexCount; ++v) {
            BoneInfluence b;
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                // A weight is at least 0.1 before the division, so neither the sum of four nor the
                // sum of the first two can be zero. The same bone may be drawn twice for one
                // vertex.
                b.weight[k] = 0.1f + std::fabs(unit(random));
                b.boneIndex[k] = int(random() % unsigned(boneCount));
                sum += b.weight[k];
            }
            for (float& w : b.weight)
                w /= sum;
            four.push_back(b);
            // The first two weights are scaled to sum to 1 again: 0.4 and 0.1 become 0.8 and 0.2.
            // The 1-bone view takes the first influence as it stands, which need not be the
            // heaviest.
            two.push_back({{b.weight[0] / (b.weight[0] + b.weight[1]), b.weight[1] / (b.weight[0] + b.weight[1])},
                           {b.boneIndex[0], b.boneIndex[1]}});
            one.push_back(b.boneIndex[0]);
        }
    }

    // Builds a record over the fixture's data that writes into out. The record only borrows its
    // pointers, so the fixture and out must outlive it, and out must not be resized while it is in
    // use.
    SkinMeshInfo Info(int bonesPerVertex, std::vector<float>& out) const
    {
        SkinMeshInfo info;
        info.bonesPerVertex = bonesPerVertex;
        // Any count other than 1 or 2 gets the 4-bone influences, including the counts 0 and 3
        // that one test passes on purpose.
        info.boneInfluences = bonesPerVertex == 1   ? static_cast<const void*>(one.data())
                              : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                                    : static_cast<const void*>(four.data());
        info.boneCount = SInt32(bones.size());
        info.boneMatrices = const_cast<Matrix4x4f*>(bones.data());
        info.source = source.data();
        // The marker can't be mistaken for a result: source floats stay within 3 and bone
        // translations within 5 per axis, so skinned values remain far below 777 in size.
        out.assign(source.size(), -777.0f);
        info.destination = out.data();
        info.inStride = info.outStride = layout.stride;
        info.normalOffset = 12;
        info.tangentOffset = layout.tangentOffset;
        info.hasNormals = layout.normals;
        info.hasTangents = layout.tangents;
        info.vertexCount = SInt32(four.size());
        return info;
    }

    Layout layout;
    std::vector<float> source;
    std::vector<Matrix4x4f> bones;
    std::vector<BoneInfluence> four;
    std::vector<BoneInfluence2> two;
    std::vector<SInt32> one;
};

TEST(Skinning, PackedKernelsAgreeWithScalarForEveryBoneCountAndLayout)
{
    // Both records read the same source and differ only in their output buffer, so a difference in
    // the floats comes from the kernels alone.
    for (const Layout& layout : kLayouts) {
        const SkinFixture fixture(layout);
        for (int bones : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << layout.name << ", " << bones << " bones");
            std::vector<float> scalar, packed;
            SkinMeshInfo scalarInfo = fixture.Info(bones, scalar);
            SkinMeshInfo packedInfo = fixture.Info(bones, packed);
            ASSERT_TRUE(SkinVerticesScalar(scalarInfo));
            // In this layout a vertex is 7 floats, and floats 3 to 6 are the tangent. They must
            // still hold the marker after the scalar run, and the packed kernel has to refuse the
            // record by returning false.
            if (layout.tangents && !layout.normals) {
                // Left to the scalar kernels, which write positions only.
                EXPECT_FALSE(SkinVerticesPacked(packedInfo));
                for (size_t v = 0; v < fixture.four.size(); ++v)
                    for (int k = 3; k < 7; ++k)
                        EXPECT_EQ(scalar[v * 7 + size_t(k)], -777.0f);
                continue;
            }
            ASSERT_TRUE(SkinVerticesPacked(packedInfo));
            // The tolerance grows with the value, because the two families may round differently:
            // around 8 it allows 8e-5, and below 1 it stays at 1e-5.
            for (size_t i = 0; i < scalar.size(); ++i)
                ASSERT_NEAR(packed[i], scalar[i], 1e-5f * std::max(1.0f, std::fabs(scalar[i]))) << "float " << i;
        }
    }
}

// The math on single vertices with chosen matrices, through both families.
TEST(Skinning, BlendingTransformsAndPassThrough)
{
    Matrix4x4f scale2, mirror, translate;
    scale2.SetScale(Vector3f(2, 2, 2));
    mirror.SetScale(Vector3f(-1, 1, 1));
    translate.SetTranslate(Vector3f(10, 0, 0));
    const float vertex[10] = {1, 2, 3, 0, 1, 0, 1, 0, 0, -1};  // position, normal, tangent with w -1

    // Expected values are worked out by hand. With weights 0.25 and 0.25 the translated position
    // (11, 2, 3) is halved to (5.5, 1, 1.5), and normal and tangent are halved too. Normals go
    // through the bone matrix itself and are not normalised afterwards, hence length 2 under a
    // scale of 2. The tangent's w is passed through, so it stays -1 even under a mirror.
    struct Case {
        const char* name;
        Matrix4x4f bones[2];
        BoneInfluence influence;
        float expected[10];
    } cases[] = {
        {"half and half of one matrix is that matrix",
         {translate, translate},
         {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
         {11, 2, 3, 0, 1, 0, 1, 0, 0, -1}},
        {"weights are not renormalised",
         {translate, translate},
         {{0.25f, 0.25f, 0, 0}, {0, 1, 0, 0}},
         {5.5f, 1, 1.5f, 0, 0.5f, 0, 0.5f, 0, 0, -1}},
        {"a scaling bone scales the normal",
         {scale2, scale2},
         {{1, 0, 0, 0}, {0, 0, 0, 0}},
         {2, 4, 6, 0, 2, 0, 2, 0, 0, -1}},
        {"a mirror keeps the handedness",
         {mirror, mirror},
         {{1, 0, 0, 0}, {1, 1, 1, 1}},
         {-1, 2, 3, 0, 1, 0, -1, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output is cleared and the record rebuilt for each family, so the packed run can't
        // pass on values left by the scalar one.
        for (bool packed : {false, true}) {
            float out[10] = {};
            SkinMeshInfo info;
            info.bonesPerVertex = 4;
            info.boneInfluences = &c.influence;
            info.boneCount = 2;
            info.boneMatrices = const_cast<Matrix4x4f*>(c.bones);
            info.source = vertex;
            info.destination = out;
            info.inStride = info.outStride = 40;
            info.normalOffset = 12;
            info.tangentOffset = 24;
            info.hasNormals = info.hasTangents = 1;
            info.vertexCount = 1;
            EXPECT_TRUE(packed ? SkinVerticesPacked(info) : SkinVerticesScalar(info));
            for (int i = 0; i < 10; ++i)
                EXPECT_FLOAT_EQ(out[i], c.expected[i]) << (packed ? "packed " : "scalar ") << i;
        }
    }

    // A 2-bone view with equal weights on one matrix is the 1-bone result.
    const SkinFixture fixture(kLayouts[3], 4, 1);
    // The fixture has a single bone, so every index is 0 and both records use the same matrix. The
    // halves replace the fixture's own 2-bone weights: 0.5 M + 0.5 M = M. A small tolerance
    // remains because the two kernels get there by different arithmetic.
    std::vector<float> viaOne, viaTwo;
    SkinMeshInfo one = fixture.Info(1, viaOne), two = fixture.Info(2, viaTwo);
    std::vector<BoneInfluence2> halves(4, BoneInfluence2{{0.5f, 0.5f}, {0, 0}});
    two.boneInfluences = halves.data();
    SkinVerticesPacked(one);
    SkinVerticesPacked(two);
    for (size_t i = 0; i < viaOne.size(); ++i)
        EXPECT_NEAR(viaTwo[i], viaOne[i], 1e-5f);
}

TEST(Skinning, NothingIsWrittenWithoutVerticesOrForOtherBoneCounts)
{
    const SkinFixture fixture(kLayouts[3], 3);
    // An unsupported bone count is not reported as a failure: both families return true and leave
    // the destination alone. A caller can't take true as proof that vertices were written.
    for (int bones : {0, 3}) {
        std::vector<float> out;
        SkinMeshInfo info = fixture.Info(bones, out);
        EXPECT_TRUE(SkinVerticesPacked(info));
        EXPECT_TRUE(SkinVerticesScalar(info));
        for (float f : out)
            ASSERT_EQ(f, -777.0f) << bones;
    }
    std::vector<float> out;
    SkinMeshInfo info = fixture.Info(4, out);
    // The record is otherwise complete and valid, so the zero vertex count alone must stop the
    // write.
    info.vertexCount = 0;
    DeformSkinnedMesh(info);
    for (float f : out)
        ASSERT_EQ(f, -777.0f);
}

// One channel over three vertices of 24 bytes (position, normal); deltas of vertex 1.
struct BlendFixture {
    // Frame f moves vertex 1 by f + 1 along x and its normal by f + 1 along y, so a result shows
    // which frames went in: 1.5 is an even mix of frames 0 and 1. Each frame owns one delta, found
    // at position f of the shared vertex array. Full weights are passed in ascending order.
    explicit BlendFixture(std::vector<float> fullWeights, bool normals = true)
    {
        for (size_t f = 0; f < fullWeights.size(); ++f) {
            BlendShapeVertex d;
            const float k = float(f + 1);
            d.vertex = Vector3f(k, 0, 0);
            d.normal = Vector3f(0, k, 0);
            d.index = 1;
            data.vertices.push_back(d);
            data.shapes.push_back({UInt32(f), 1, normals, false});
            data.fullWeights.push_back(fullWeights[f]);
        }
        MeshBlendShapeChannel channel;
        channel.frameCount = SInt32(fullWeights.size());
        data.channels.push_back(channel);
    }

    // Vertex 1 after application at weight w, as (position x, normal y).
    std::pair<float, float> Apply(float weight, bool vertexNormals = true)
    {
        // The source is all zero, so the output is the weighted delta itself. The output array is
        // left uninitialised, which makes the check on vertices 0 and 2 also prove that untouched
        // vertices are copied.
        float source[18] = {};
        float out[18];
        SkinMeshInfo info;
        info.source = source;
        info.inStride = info.outStride = 24;
        info.normalOffset = 12;
        info.hasNormals = vertexNormals;
        info.vertexCount = 3;
        // This points at the parameter, which is enough because the record is used only within
        // this call.
        info.blendShapeWeights = &weight;
        info.blendShapeCount = 1;
        info.blendShapes = &data;
        ApplyBlendShapes(info, out);
        for (int i : {0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 16, 17})
            EXPECT_EQ(out[i], 0.0f) << "vertices 0 and 2 stay";
        // A vertex is 6 floats, so vertex 1 starts at float 6 and its normal's y is float 6 + 3 +
        // 1 = 10.
        return {out[6], out[10]};
    }

    BlendShapeData data;
};

TEST(BlendShapes, WeightsSelectAndBlendFrames)
{
    // Below the first full weight the first frame is scaled from zero: 25 of 50 gives 0.5. Between
    // two frames the weight is placed in their interval: 30 between 20 and 40 is halfway, so
    // frames 1 and 2 give 0.5 * 2 + 0.5 * 3 = 2.5. Past the last frame the result is held, not
    // extrapolated. Two frames with the same full weight must not lead to a division by their zero
    // distance; the later one wins.
    struct Case {
        const char* name;
        std::vector<float> fullWeights;
        float weight;
        float expected;  // frame k's delta is k+1 on x
    } cases[] = {
        {"one frame scaled", {100}, 50, 0.5f},
        {"one frame beyond its full weight counts once", {100}, 300, 1.0f},
        {"between two frames", {50, 100}, 75, 0.5f * 1 + 0.5f * 2},
        {"below the first frame", {50, 100}, 25, 0.5f},
        {"at the last frame", {50, 100}, 100, 2},
        {"beyond the last frame", {50, 100}, 150, 2},
        {"three frames, second pair", {10, 20, 40}, 30, 0.5f * 2 + 0.5f * 3},
        {"at the threshold nothing", {100}, 0.0001f, 0},
        {"negative nothing", {100}, -50, 0},
        {"frames of one full weight", {50, 50}, 50, 2},
    };
    // Position and normal deltas have the same size in the fixture, so one expected number covers
    // both.
    for (const Case& c : cases) {
        BlendFixture fixture(c.fullWeights);
        const auto [x, ny] = fixture.Apply(c.weight);
        EXPECT_NEAR(x, c.expected, 1e-5f) << c.name;
        EXPECT_NEAR(ny, c.expected, 1e-5f) << c.name;
    }
    // A frame with normals over vertices without them moves positions only.
    BlendFixture positionsOnly({100});
    const auto [x, ny] = positionsOnly.Apply(100, false);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(ny, 0.0f);
}

TEST(BlendShapes, ChannelQueries)
{
    BlendShapeData data;
    const char* names[] = {"smile", "blink", "smile"};
    for (int i = 0; i < 3; ++i) {
        MeshBlendShapeChannel channel;
        channel.name.Assign(names[i], kMemGeometry);
        // The hashes are made-up numbers, so a lookup by hash has to compare the stored field.
        // Channels 0 and 2 share both name and hash, which pins down that the first match is
        // returned.
        channel.nameHash = 100u + UInt32(i % 2);
        data.channels.push_back(channel);
    }
    EXPECT_EQ(data.GetChannelIndex("smile"), 0);
    EXPECT_EQ(data.GetChannelIndex("blink"), 1);
    EXPECT_EQ(data.GetChannelIndex("frown"), -1);
    EXPECT_EQ(data.GetChannelIndexFromHash(100), 0);
    EXPECT_EQ(data.GetChannelIndexFromHash(7), -1);
    EXPECT_STREQ(data.GetChannelName(1), "blink");
    // Index 3 is one past the last channel. Out-of-range indices on either side give an empty
    // string, not null, so callers can use the result as a string directly.
    EXPECT_STREQ(data.GetChannelName(3), "");
    EXPECT_STREQ(data.GetChannelName(-1), "");
    data.Clear();
    EXPECT_TRUE(data.IsEmpty());
    EXPECT_EQ(data.GetChannelIndex("smile"), -1);
}

TEST(Skinning, DeformAppliesBlendShapesThenBonesAndClothPlacement)
{
    // Two vertices of 24 bytes; a channel moves vertex 1 by +1 on x at full weight.
    const float source[12] = {1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 1, 0};
    BlendFixture shape({100});
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(0, 5, 0));
    const SInt32 influences[2] = {0, 0};

    // The record, its bone matrices and its weights come from one allocation. One matrix is 64
    // bytes, so with room for one bone the weights start 64 bytes after the matrices.
    SkinMeshInfo* info = AllocateSkinMeshInfo(1, 1);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(info) % 64, 0u);
    ASSERT_NE(info->blendShapeWeights, nullptr);
    EXPECT_EQ(reinterpret_cast<UInt8*>(info->blendShapeWeights) - reinterpret_cast<UInt8*>(info->boneMatrices), 64);
    float out[12] = {};
    info->source = source;
    info->destination = out;
    info->inStride = info->outStride = 24;
    info->normalOffset = 12;
    info->hasNormals = 1;
    info->vertexCount = 2;
    info->blendShapes = &shape.data;
    info->blendShapeCount = 1;
    info->blendShapeWeights[0] = 100;

    // Blend shapes alone.
    DeformSkinnedMesh(*info);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[6], 3.0f);
    // The normal was (0, 1, 0) and the delta adds 1 to y; the sum of 2 shows that blending does
    // not normalise.
    EXPECT_EQ(out[10], 2.0f);  // normal y plus the frame's normal delta

    // Then bones: the blended vertices are skinned.
    info->boneCount = 1;
    info->bonesPerVertex = 1;
    info->boneInfluences = influences;
    info->boneMatrices[0] = translate;
    DeformSkinnedMesh(*info);
    EXPECT_EQ(out[6], 3.0f);
    EXPECT_EQ(out[7], 5.0f);

    // No bones, no shapes, a cloth placement: positions rotated and scaled, not moved; normals copied.
    info->boneCount = 0;
    info->blendShapeCount = 0;
    info->hasClothPlacement = 1;
    // With no bones in use, the first matrix slot holds the placement. The quaternion turns by 90
    // degrees about z, so (1, 0, 0) becomes (0, 1, 0) and is doubled to (0, 2, 0); the translation
    // of 100 must not show up. The normal of vertex 1 keeps y = 1 although the positions turn.
    info->boneMatrices[0].SetTRS(Vector3f(100, 100, 100), Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)),
                                 Vector3f(2, 2, 2));
    DeformSkinnedMesh(*info);
    EXPECT_NEAR(out[0], 0.0f, 1e-5f);
    EXPECT_NEAR(out[1], 2.0f, 1e-5f);
    EXPECT_NEAR(out[7], 4.0f, 1e-5f);
    EXPECT_EQ(out[10], 1.0f);

    // The job deforms into the mapped destination and frees the record.
    float mapped[12] = {};
    // With bones, shapes and placement all off, the deform is a plain copy, so the bytes can be
    // compared exactly. The mapped pointer wins over the destination that is still set. The record
    // must not be touched after the job has run.
    info->hasClothPlacement = 0;
    info->mappedDestination = mapped;
    DeformSkinnedMeshJob(info);
    EXPECT_EQ(std::memcmp(mapped, source, sizeof source), 0);
    // Freeing null must do nothing.
    FreeSkinMeshInfo(nullptr);
}

class SkinJobTest : public MeshTesting::WithFourJobWorkers<MeshTesting::MeshObjectTest> {};

// Jobs on the workers deform through the mesh data they hold while the main thread edits the mesh, which then
// writes a copy of its own: every job sees the vertices of the moment it was made.
TEST_F(SkinJobTest, JobsReadTheDataTheyHoldWhileTheMeshIsEdited)
{
    constexpr UInt32 kVertices = 300;
    constexpr int kJobs = 24;
    Mesh* mesh = MeshTesting::MakeEmptyMesh();
    std::vector<Vector3f> positions(kVertices), normals(kVertices, Vector3f(0, 0, 1));
    for (UInt32 v = 0; v < kVertices; ++v)
        positions[v] = Vector3f(float(v), 0, 0);
    mesh->SetVertices(positions.data(), kVertices);
    mesh->SetNormals(normals.data(), kVertices);
    std::vector<BoneInfluence> weights(kVertices);
    for (BoneInfluence& w : weights)
        w.weight[0] = 1;
    ASSERT_TRUE(mesh->SetBoneWeights(weights.data(), kVertices));
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh->SetBindposes(&pose, 1);

    // A channel that lifts vertex 74 by 10 along x at full weight; odd jobs apply it, through a block of
    // the worker's temporary memory.
    BlendShapeVertex lift;
    // Vertex 74 is 2 * 37, so the checking loop below, which steps by 37, visits it.
    lift.vertex = Vector3f(10, 0, 0);
    lift.index = 74;
    MeshTesting::AddOneDeltaChannel(mesh->GetBlendShapeData(), lift, false, false);

    // Sized once before scheduling: workers write through pointers into these buffers, so they
    // must stay in place until all fences have been waited for.
    std::vector<std::vector<float>> outputs(kJobs);
    std::vector<JobGroupRef> fences(kJobs);
    for (int j = 0; j < kJobs; ++j) {
        SkinMeshInfo* info = AllocateSkinMeshInfo(1, 1);
        if (j % 2 == 1) {
            info->blendShapes = &mesh->GetBlendShapeData();
            info->blendShapeCount = 1;
            info->blendShapeWeights[0] = 100;
        }
        info->bonesPerVertex = 1;
        info->boneInfluences = mesh->GetBoneWeights(1);
        info->boneCount = 1;
        info->boneMatrices[0].SetTranslate(Vector3f(0, float(j), 0));
        // The reference is taken before the source pointer is read from the data and is recorded
        // in the job's record. It keeps these vertices alive and unchanged when the mesh is edited
        // further down.
        SharedMeshData* data = mesh->AcquireSharedMeshData();
        info->acquiredMeshData = data;
        const VertexData& vertices = data->vertexData;
        info->source = vertices.GetDataPtr() + vertices.GetStream(0).offset;
        info->inStride = info->outStride = SInt32(vertices.GetStream(0).stride);
        info->normalOffset = vertices.GetChannel(kShaderChannelNormal).offset;
        info->hasNormals = 1;
        info->vertexCount = SInt32(kVertices);
        // The stride is in bytes and the buffer in floats, hence the division by 4.
        outputs[size_t(j)].assign(size_t(kVertices) * size_t(info->outStride) / 4, 0.0f);
        info->destination = outputs[size_t(j)].data();
        // From here the job owns the record and frees it, so the loop doesn't touch it again.
        ScheduleJob(fences[size_t(j)], DeformSkinnedMeshJob, info);
        // The next job's mesh has moved by one along z.
        for (Vector3f& p : positions)
            p.z += 1;
        // Earlier jobs may still be reading at this point. The edit comes after scheduling, so job
        // j sees z = j, with job 0 seeing the original positions.
        mesh->SetVertices(positions.data(), kVertices);
    }
    for (JobGroupRef& fence : fences)
        WaitForJobGroup(fence);
    for (int j = 0; j < kJobs; ++j) {
        const std::vector<float>& out = outputs[size_t(j)];
        const size_t floatsPerVertex = out.size() / kVertices;
        for (UInt32 v = 0; v < kVertices; v += 37) {
            // x tells the vertex and the blend shape, y the job's own bone, z the moment its data
            // was acquired. Vertex 74 in job 5 must be (84, 5, 5). A z that differs from j would
            // mean the job read another job's vertices. The values are small whole numbers, so
            // exact comparison works.
            EXPECT_EQ(out[v * floatsPerVertex], float(v) + (v == 74 && j % 2 == 1 ? 10.0f : 0.0f)) << j;
            EXPECT_EQ(out[v * floatsPerVertex + 1], float(j)) << j;
            EXPECT_EQ(out[v * floatsPerVertex + 2], float(j)) << j;
        }
    }
    // Once the jobs are done only the mesh still holds its data, so each job has given back the
    // reference it was handed.
    EXPECT_EQ(mesh->GetSharedMeshData().GetRefCount(), 1);
    DeleteObject(mesh);
}

}  // namespace
