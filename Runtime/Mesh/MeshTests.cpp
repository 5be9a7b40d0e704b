/*
 * Exercises the mesh's editing and reading calls on small meshes whose results can be worked out
 * by hand. Most tests start from the quad that the fixture builds, make one kind of edit and read
 * the stored data back through the public getters, covering refusals, copy on write, colour and
 * bone-weight conversion, channel iterators, index topologies and clearing. Order matters
 * throughout: positions come first, because the other vertex arrays must match their count and
 * indices may not point past them. Each test deletes its mesh, and messages are checked by
 * capturing the log around a single call.
 */
#include "Runtime/Mesh/Mesh.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

class MeshTest : public MeshTesting::MeshObjectTest {
protected:
    // A quad of two triangles with normals, uv and colours.
    Mesh* MakeQuad()
    {
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The last colour has four different bytes, so later tests can recognise vertex 3 and tell
        // its components apart after a resize or a change of layout.
        const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 8, 7, 6}};
        const SInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetUv(0, uvs, 4);
        mesh->SetColors32(colors, 4);
        // Without kIndexData16Bit the source is read as 32-bit indices; the mesh itself stores two
        // bytes for each.
        EXPECT_TRUE(mesh->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, Mesh::kIndexDataDirtyCollision));
        return mesh;
    }
};

TEST_F(MeshTest, NewMeshIsEmptyReadableAndDirty)
{
    Mesh* mesh = MeshTesting::MakeEmptyMesh();
    // A new mesh already has one empty sub-mesh, which is why sub-mesh 0 can be filled without
    // calling SetSubMeshCount.
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_TRUE(mesh->IsReadable());
    EXPECT_TRUE(mesh->AreVerticesDirty());
    EXPECT_TRUE(mesh->AreIndicesDirty());
    EXPECT_EQ(mesh->GetBounds().m_Extent.x, 0.0f);
    DeleteObject(mesh);
}

TEST_F(MeshTest, RefusedEditsLogTheirMessageAndChangeNothing)
{
    Mesh* mesh = MakeQuad();
    // Copies taken before any refused edit, to compare against after each one.
    const std::vector<UInt8> indices = mesh->GetIndexBuffer();
    const UInt32 dataSize = mesh->GetVertexData().GetDataSize();
    std::vector<Vector3f> many(65536, Vector3f(0, 0, 0));
    // Two vertices are too few in both ways tested below: the quad's triangles refer to vertex 3,
    // and the other arrays need four entries.
    const Vector3f two[2] = {{0, 0, 0}, {1, 1, 1}};
    const SInt32 four[4] = {0, 1, 2, 3};
    // Index 4 is the first one past the four vertices, 0 to 3.
    const SInt32 outside[3] = {0, 1, 4};
    struct Case {
        const char* message;
        std::function<void()> edit;
    };
    // Each index case breaks one rule only, so the message shows which check refused it. For
    // instance, the sub-mesh case passes three valid indices and fails on sub-mesh 1 alone.
    const Case cases[] = {
        {"Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
         [&] { mesh->SetVertices(many.data(), 65536); }},
        {"Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles "
         "array.",
         [&] { mesh->SetVertices(two, 2); }},
        {"Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
         [&] { mesh->SetNormals(two, 2); }},
        {"Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
         [&] { mesh->SetUvs(2, &two[0].x, 2, 2); }},
        {"Mesh.uv2 is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
         [&] { mesh->SetUvs(1, &two[0].x, 2, 2); }},
        {"Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
         [&] {
             BoneInfluence weights[2];
             EXPECT_FALSE(mesh->SetBoneWeights(weights, 2));
         }},
        {"failed setting triangles. triangles is NULL",
         [&] { EXPECT_FALSE(mesh->SetIndexData(nullptr, 3, 0, kPrimitiveTriangles, 0)); }},
        {"Failed setting triangles. Submesh index is out of bounds.",
         [&] { EXPECT_FALSE(mesh->SetIndexData(four, 3, 1, kPrimitiveTriangles, 0)); }},
        {"Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
         [&] { EXPECT_FALSE(mesh->SetIndexData(four, 4, 0, kPrimitiveTriangles, 0)); }},
        {"Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4",
         [&] { EXPECT_FALSE(mesh->SetIndexData(outside, 3, 0, kPrimitiveTriangles, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        LogCapture log;
        c.edit();
        // A substring search, since the log may hold more than the message.
        EXPECT_NE(log.Stop().find(c.message), std::string::npos);
        // The cases share one mesh, so a refused edit that still changed something would also
        // disturb the cases after it.
        EXPECT_EQ(mesh->GetVertexCount(), 4u);
        EXPECT_EQ(mesh->GetIndexBuffer(), indices);
        EXPECT_EQ(mesh->GetVertexData().GetDataSize(), dataSize);
        EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 6u);
    }
    // 65535 vertices are accepted (the refusal starts at 65536, the range of 16-bit indices).
    mesh->SetIndexData(nullptr, 0, 0, kPrimitiveTriangles, 0);
    // The highest index into 65535 vertices is 65534, which leaves 0xFFFF unused as a vertex
    // index.
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    DeleteObject(mesh);
}

TEST_F(MeshTest, AnEditCopiesSharedDataAndLeavesTheOtherHolderAlone)
{
    Mesh* mesh = MakeQuad();
    SharedMeshData* held = mesh->AcquireSharedMeshData();
    // One reference is the mesh's and one is the test's.
    EXPECT_EQ(held->GetRefCount(), 2);
    const Vector3f moved[4] = {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}};
    // The data has two holders, so the mesh must copy it before writing and let go of the old
    // block, whose count falls from 2 to 1.
    mesh->SetVertices(moved, 4);
    EXPECT_NE(&mesh->GetSharedMeshData(), held);
    EXPECT_EQ(held->GetRefCount(), 1);
    Vector3f first;
    memcpy(&first, held->vertexData.GetChannelDataPtr(kShaderChannelVertex), sizeof(first));
    // The held block still has the quad's first position, x = 0, and not the 5 just written.
    EXPECT_EQ(first.x, 0.0f);
    // The copy carries over what the edit did not touch: the index buffers are now separate but
    // equal.
    EXPECT_EQ(held->indexBuffer, mesh->GetIndexBuffer());
    // The test holds the last reference to the old block, so deleting the mesh would not free it.
    held->Release(kMemVertexData);
    DeleteObject(mesh);
}

TEST_F(MeshTest, GrownVerticesGetWhiteColoursAndZeroNormals)
{
    Mesh* mesh = MakeQuad();
    // Growing from 4 to 6 keeps vertices 0 to 3 and adds 4 and 5, whose other channels nobody has
    // supplied.
    std::vector<Vector3f> six(6, Vector3f(1, 2, 3));
    mesh->SetVertices(six.data(), 6);
    std::vector<ColorRGBA32> colors(6);
    mesh->GetColors32(colors.data());
    // Vertex 3 keeps its own red, 9, while the new vertex 5 is white.
    EXPECT_EQ(colors[3].r, 9);
    EXPECT_EQ(colors[5].r, 255);
    EXPECT_EQ(colors[5].a, 255);
    std::vector<Vector3f> normals(6);
    mesh->GetNormals(normals.data());
    EXPECT_EQ(normals[0].z, 1.0f);
    EXPECT_EQ(normals[5].z, 0.0f);
    DeleteObject(mesh);
}

TEST_F(MeshTest, FloatColoursReadBackAsBytes)
{
    Mesh* mesh = MakeQuad();
    // The first colour lies above, below and inside the range: 1.2 reads back as 255, -0.1 as 0,
    // and 0.5 * 255 = 127.5 is rounded up to 128.
    const float colors[16] = {1.2f, -0.1f, 0.5f, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    mesh->SetColors(colors, 4);
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelColor).format, kChannelFormatFloat);
    ColorRGBA32 out[4];
    mesh->GetColors32(out);
    EXPECT_EQ(out[0].r, 255);
    EXPECT_EQ(out[0].g, 0);
    EXPECT_EQ(out[0].b, 128);
    DeleteObject(mesh);
}

TEST_F(MeshTest, TwoBoneViewOfZeroWeightsIsTheFirstBone)
{
    Mesh* mesh = MakeQuad();
    BoneInfluence weights[4];
    // Vertex 1 has weights that already sum to 1, so its two-bone view must keep them; the other
    // vertices are left with zero weights.
    weights[1].weight[0] = 0.25f;
    weights[1].weight[1] = 0.75f;
    weights[1].boneIndex[1] = 1;
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
    ASSERT_NE(two, nullptr);
    // With no weight at all, the view gives the first bone the whole of it, so the vertex still
    // follows a bone.
    EXPECT_EQ(two[0].weight[0], 1.0f);
    EXPECT_EQ(two[0].weight[1], 0.0f);
    EXPECT_EQ(two[1].weight[1], 0.75f);
    // Three bones a vertex is no form that can be asked for, and the answer is null, not a nearby
    // form.
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
    // Bone weights move the mesh to the skinned split, data intact.
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, 0x03u);
    // The masks 0x03 and 0x0C share no bit and make 0x0F together: each of the quad's four
    // channels lies in exactly one of the two streams.
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0x0Cu);
    ColorRGBA32 colors[4];
    mesh->GetColors32(colors);
    EXPECT_EQ(colors[3].g, 8);
    DeleteObject(mesh);
}

TEST_F(MeshTest, NegativeBoneIndexEmptiesBoneBoundsOnEachRequest)
{
    Mesh* mesh = MakeQuad();
    BoneInfluence weights[4];
    for (BoneInfluence& w : weights)
        w.weight[0] = 1;
    weights[2].boneIndex[0] = -1;
    mesh->SetBoneWeights(weights, 4);
    Matrix4x4f pose;
    pose.SetIdentity();
    // With one bind pose, 0 is the only valid bone index.
    mesh->SetBindposes(&pose, 1);
    // The failure is not remembered as a result: the second request checks again and logs again. A
    // new capture each round keeps the first message from satisfying the second check.
    for (int i = 0; i < 2; ++i) {
        LogCapture log;
        EXPECT_TRUE(mesh->GetCachedBoneBounds().empty());
        EXPECT_NE(log.Stop().find("Bone influences index is not within the number of bones."), std::string::npos);
    }
    DeleteObject(mesh);
}

TEST_F(MeshTest, BoneIndexCheckFindsTheOffenderWherever)
{
    // Vertex counts even and odd, the offending influence in the first pair, the last pair or the odd one out.
    struct Case {
        // Valid indices run from 0 to poses - 1, so 3 passes for 4 poses and 4 fails. With 5
        // vertices, vertex 4 is the one left over after two pairs.
        UInt32 vertices;
        UInt32 at;
        SInt32 index;
        UInt32 poses;
        bool valid;
    } cases[] = {
        {4, 0, 3, 4, true}, {4, 0, 4, 4, false},  {4, 3, -5, 4, false}, {5, 4, 9, 9, false},
        {5, 4, 8, 9, true}, {5, 4, -1, 9, false}, {1, 0, 2, 3, true},   {1, 0, 3, 3, false},
    };
    for (const Case& c : cases) {
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        std::vector<Vector3f> positions(c.vertices, Vector3f(0, 0, 0));
        mesh->SetVertices(positions.data(), c.vertices);
        std::vector<BoneInfluence> weights(c.vertices);
        for (BoneInfluence& w : weights)
            w.weight[0] = 1;
        // The index goes into the fourth slot, whose weight is left at zero: it is checked even
        // though it would not move the vertex.
        weights[c.at].boneIndex[3] = c.index;
        mesh->SetBoneWeights(weights.data(), c.vertices);
        // The pose count is an argument, so the mesh needs no bind poses of its own here.
        EXPECT_EQ(mesh->ValidateBoneIndices(c.poses), c.valid)
            << c.vertices << " vertices, index " << c.index << " at " << c.at << " for " << c.poses << " poses";
        DeleteObject(mesh);
    }
}

TEST_F(MeshTest, ChannelIteratorsWalkOnlyChannelsOfTheAskedForm)
{
    Mesh* mesh = MakeQuad();
    // Positions as float x3, from vertex 0 to one past the last, at the stream's stride.
    StrideIterator<Vector3f> it =
        mesh->GetVertexChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    // The last argument asks for the end iterator, one past the final vertex, which may be
    // compared but not read.
    const StrideIterator<Vector3f> end =
        mesh->GetVertexChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3, true);
    std::vector<Vector3f> walked;
    for (; !(it == end); ++it)
        walked.push_back(*it);
    ASSERT_EQ(walked.size(), 4u);
    EXPECT_EQ(walked[2].x, 1.0f);
    EXPECT_EQ(walked[2].y, 1.0f);
    StrideIterator<ColorRGBA32> colors =
        mesh->GetVertexChannelIterator<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
    ASSERT_FALSE(colors.IsEmpty());
    ++colors;
    // One step leads to the second colour, pure green; a step of four bytes instead of the
    // stream's stride would land in another channel.
    EXPECT_EQ(colors->g, 255);
    // Another format, too few components, or a missing channel: empty.
    EXPECT_TRUE(mesh->GetVertexChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat16, 3).IsEmpty());
    // The uv channel holds two floats, so reading three would run on into whatever follows it in
    // the vertex.
    EXPECT_TRUE(mesh->GetVertexChannelIterator<float>(kShaderChannelTexCoord0, kChannelFormatFloat, 3).IsEmpty());
    EXPECT_TRUE(mesh->GetVertexChannelIterator<float>(kShaderChannelTangent, kChannelFormatFloat, 4).IsEmpty());

    VertexBufferData data;
    mesh->GetVertexBufferData(data);
    EXPECT_EQ(data.vertexCount, 4u);
    // Pointers are compared, not contents: the struct refers to the mesh's own vertex memory and
    // holds no copy of it.
    EXPECT_EQ(data.data, mesh->GetVertexData().GetDataPtr());
    EXPECT_EQ(data.dataSize, mesh->GetVertexData().GetDataSize());
    EXPECT_EQ(data.channels[kShaderChannelColor].offset, mesh->GetVertexData().GetChannel(kShaderChannelColor).offset);
    EXPECT_EQ(data.streams[0].stride, mesh->GetVertexData().GetStream(0).stride);
    DeleteObject(mesh);
}

TEST_F(MeshTest, PrimitiveCountsByTopologyNeverGoNegative)
{
    struct Case {
        SInt32 topology;
        UInt32 count;
        SInt32 primitives;
    };
    // Strips give count - 2, so 5 indices make 3 and a single one is held at 0 instead of -1. Six
    // quad indices hold one whole quad, counted as two triangles. Five line indices make 2 lines,
    // the odd one being ignored.
    const Case cases[] = {{kPrimitiveTriangleStrip, 5, 3}, {kPrimitiveQuads, 6, 2}, {kPrimitiveTriangleStrip, 1, 0},
                          {kPrimitiveLineStrip, 0, 0},     {kPrimitiveLines, 5, 2}, {kPrimitivePoints, 3, 3}};
    Mesh* mesh = MakeQuad();
    const UInt16 indices[6] = {0, 1, 2, 3, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topology * 100 + int(c.count));
        // Only the first count entries are used. Counts such as 5 are accepted here because the
        // multiple-of-3 rule is for triangle lists.
        ASSERT_TRUE(mesh->SetIndexData(indices, c.count, 0, c.topology, Mesh::kIndexData16Bit));
        EXPECT_EQ(mesh->GetPrimitiveCount(), c.primitives);
    }
    DeleteObject(mesh);
}

TEST_F(MeshTest, TrianglesReadBackFromStripsAndQuads)
{
    Mesh* mesh = MakeQuad();
    mesh->SetSubMeshCount(2);
    // The strip yields 0,1,2 and then 2,1,3: every second triangle has two corners swapped so that
    // all keep the same winding.
    const UInt16 strip[4] = {0, 1, 2, 3};
    // The first four indices split into 0,1,2 and 0,2,3; the trailing 1,2 complete no quad and are
    // dropped.
    const UInt16 quad[6] = {0, 1, 2, 3, 1, 2};
    ASSERT_TRUE(mesh->SetIndexData(strip, 4, 0, kPrimitiveTriangleStrip, Mesh::kIndexData16Bit));
    ASSERT_TRUE(mesh->SetIndexData(quad, 6, 1, kPrimitiveQuads, Mesh::kIndexData16Bit));
    // Sub-mesh 1 starts after four indices of two bytes each.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 8u);
    std::vector<SInt32> triangles;
    mesh->GetTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<SInt32>{0, 1, 2, 2, 1, 3, 0, 1, 2, 0, 2, 3}));
    // Growing sub-mesh 0 shifts sub-mesh 1.
    const UInt16 six[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh->SetIndexData(six, 6, 0, kPrimitiveTriangles, Mesh::kIndexData16Bit));
    // Sub-mesh 0 now takes 6 * 2 = 12 bytes, so sub-mesh 1 moves from byte 8 to 12 and the buffer
    // grows to 24.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(mesh->GetIndexBuffer().size(), 24u);
    DeleteObject(mesh);
}

TEST_F(MeshTest, RecalculatedNormalsOfOneCounterClockwiseTriangleFaceZ)
{
    Mesh* mesh = MeshTesting::MakeEmptyMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const SInt32 triangle[3] = {0, 1, 2};
    mesh->SetVertices(positions, 3);
    mesh->SetIndexData(triangle, 3, 0, kPrimitiveTriangles, 0);
    // The edges (1,0,0) and (0,1,0) have the cross product (0,0,1). All three corners belong to
    // this triangle alone, so they share that normal.
    mesh->RecalculateNormals();
    Vector3f normals[3];
    mesh->GetNormals(normals);
    for (const Vector3f& n : normals)
        EXPECT_EQ(n.z, 1.0f);
    DeleteObject(mesh);
}

TEST_F(MeshTest, ClearKeepsOrDropsTheLayout)
{
    for (bool keep : {true, false}) {
        Mesh* mesh = MakeQuad();
        mesh->Clear(keep);
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        // With keep set, the normal channel stays declared although no vertex is left; without it
        // the channel goes too.
        EXPECT_EQ(mesh->GetVertexData().HasChannel(kShaderChannelNormal), keep);
        EXPECT_TRUE(mesh->GetIndexBuffer().empty());
        DeleteObject(mesh);
    }
}

}  // namespace
