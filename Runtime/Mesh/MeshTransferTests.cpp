/*
 * Writes meshes to bytes, reads those bytes into freshly made meshes, and checks both what comes
 * back and what the read logs. The first tests cover plain and compressed round trips; the later
 * ones damage bytes at a place found by searching for known content, or write an older stored
 * layout and read it through its type tree. Log capture starts just before a read and is stopped
 * right after it, so a message expectation speaks for that read alone. Meshes are released with
 * DeleteObject at the end of each test body.
 */
#include "Runtime/Mesh/Mesh.h"

#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TransferFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

class MeshTransferTest : public MeshTesting::MeshObjectTest {
protected:
    // Positions, normals, tangents, uv, colours, a 4-bone skin and bind poses over a strip and a triangle list.
    Mesh* MakeFull()
    {
        // The caller owns the mesh and has to release it with DeleteObject.
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        const UInt32 n = 8;
        std::vector<Vector3f> positions, normals;
        std::vector<float> tangents, uvs;
        std::vector<ColorRGBA32> colors;
        std::vector<BoneInfluence> skin(n);
        for (UInt32 v = 0; v < n; ++v) {
            // Each axis has a different range, so a mixed-up axis shows: vertex 7 is (7, 0.5,
            // -1.75). The widest range is 7, on x.
            positions.push_back(Vector3f(float(v), float(v % 3) * 0.5f, -float(v) * 0.25f));
            // Unit length, since 0.36 + 0.64 = 1, with a z sign that alternates from vertex to
            // vertex.
            normals.push_back(Vector3f(0.6f, 0, v % 2 ? 0.8f : -0.8f));
            tangents.insert(tangents.end(), {0, 1, 0, v % 2 ? 1.0f : -1.0f});
            uvs.insert(uvs.end(), {float(v) / 8, 1 - float(v) / 8});
            colors.push_back(ColorRGBA32(UInt8(v * 30), 255, 0, 128));
            skin[v].weight[0] = 0.4f;
            skin[v].weight[1] = 0.3f;
            skin[v].weight[2] = 0.2f;
            skin[v].weight[3] = 0.1f;
            // The modulus keeps the bones within the three bind poses set below. Vertex 3 gets
            // bones 0, 1, 2, 0, so its fourth influence repeats the first bone.
            for (int k = 0; k < 4; ++k)
                skin[v].boneIndex[k] = (int(v) + k) % 3;
        }
        // Positions go first because they set the vertex count; the channel and bone weight
        // setters after them refuse any other non-zero count.
        mesh->SetVertices(positions.data(), n);
        mesh->SetNormals(normals.data(), n);
        mesh->SetTangents(tangents.data(), n);
        mesh->SetUvs(0, uvs.data(), 2, n);
        mesh->SetColors32(colors.data(), n);
        mesh->SetBoneWeights(skin.data(), n);
        Matrix4x4f poses[3];
        // The 48 elements run from 0 to 47 without a repeat, so swapped rows or matrices cannot
        // compare equal.
        for (int b = 0; b < 3; ++b)
            for (int i = 0; i < 16; ++i)
                poses[b][i] = float(b * 16 + i);
        mesh->SetBindposes(poses, 3);
        mesh->SetSubMeshCount(2);
        // The strip uses vertices 0 to 4 and the list 5 to 7: the two sub-meshes share no vertex
        // and leave none unused.
        const UInt16 strip[5] = {0, 1, 2, 3, 4};
        const UInt16 list[3] = {5, 6, 7};
        EXPECT_TRUE(mesh->SetIndexData(strip, 5, 0, kPrimitiveTriangleStrip, Mesh::kIndexData16Bit));
        EXPECT_TRUE(mesh->SetIndexData(list, 3, 1, kPrimitiveTriangles, Mesh::kIndexData16Bit));
        mesh->RecalculateBounds();
        return mesh;
    }
    static std::vector<float> Positions(const Mesh& mesh)
    {
        std::vector<Vector3f> out(mesh.GetVertexCount());
        mesh.GetVertices(out.data());
        // Reads the vectors as one run of floats, three per vertex, so y of vertex v is element 3v
        // + 1.
        return std::vector<float>(&out.data()->x, &out.data()->x + out.size() * 3);
    }
};

// Pins the stored size of an empty mesh: a field added to, dropped from or resized in the stored
// layout changes the total.
TEST_F(MeshTransferTest, NewMeshWrites340Bytes)
{
    Mesh* mesh = MeshTesting::MakeEmptyMesh();
    EXPECT_EQ(ObjectTest::WriteObject(*mesh).size(), 340u);
    DeleteObject(mesh);
}

TEST_F(MeshTransferTest, UncompressedMeshReadsBackNativeAndSwapped)
{
    Mesh* mesh = MakeFull();
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*mesh);
    Mesh* read = MeshTesting::MakeEmptyMesh();
    LogCapture log;
    ObjectTest::ReadObject<BinaryReadTransfer>(*read, bytes);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(read->GetIndexBuffer(), mesh->GetIndexBuffer());
    EXPECT_EQ(read->GetSubMeshCount(), 2u);
    EXPECT_EQ(read->GetSubMesh(0).topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(read->GetVertexData().GetDataSize(), mesh->GetVertexData().GetDataSize());
    EXPECT_EQ(memcmp(read->GetVertexData().GetDataPtr(), mesh->GetVertexData().GetDataPtr(),
                     mesh->GetVertexData().GetDataSize()),
              0);
    // An assertion, not an expectation: the next line indexes element 3, which a shorter skin does
    // not have.
    ASSERT_EQ(read->GetSkin().size(), 8u);
    // MakeFull gives vertex 3 the bone (3 + 2) % 3 = 2 here.
    EXPECT_EQ(read->GetSkin()[3].boneIndex[2], mesh->GetSkin()[3].boneIndex[2]);
    EXPECT_EQ(memcmp(read->GetBindPose().data(), mesh->GetBindPose().data(), 3 * sizeof(Matrix4x4f)), 0);
    EXPECT_EQ(read->GetBounds().m_Extent.x, mesh->GetBounds().m_Extent.x);
    DeleteObject(read);
    DeleteObject(mesh);
}

TEST_F(MeshTransferTest, CompressedMeshRoundTripsWithinTheQuantisationStep)
{
    for (UInt8 level : {UInt8(1), UInt8(2), UInt8(3)}) {
        SCOPED_TRACE(int(level));
        Mesh* mesh = MakeFull();
        mesh->SetMeshCompression(level);
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(*mesh);
        Mesh* read = MeshTesting::MakeEmptyMesh();
        LogCapture log;
        ObjectTest::ReadObject<BinaryReadTransfer>(*read, bytes);
        EXPECT_EQ(log.Stop(), "");
        // Compression may move positions, but indices have to come back exactly.
        EXPECT_EQ(read->GetIndexBuffer(), mesh->GetIndexBuffer());
        const std::vector<float> expected = Positions(*mesh), got = Positions(*read);
        ASSERT_EQ(got.size(), expected.size());
        // With b bits a range is divided into 2^b - 1 steps. The 8 lies just above the widest
        // range of 7, so one tolerance serves all three axes; 10 bits, for example, would allow 8
        // / 1023, about 0.008.
        const float step = 8.0f / float((1 << GetMeshCompressionBits(level).positions) - 1);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], step);
        ASSERT_EQ(read->GetSkin().size(), 8u);
        // Weights come back in steps of 1/31. Of 31 parts, 0.4, 0.3 and 0.2 take 12, 9 and 6,
        // which leaves 4 for the last weight; 0.1 rounded by itself would have given 3.
        EXPECT_NEAR(read->GetSkin()[0].weight[3], 4.0f / 31.0f, 1e-6f);
        // A clone copies the uncompressed fields.
        const std::vector<UInt8> clone = ObjectTest::WriteObject(*mesh, kSerializeForCopy);
        Mesh* copy = MeshTesting::MakeEmptyMesh();
        ObjectTest::ReadObject<BinaryReadTransfer>(*copy, clone, kSerializeForCopy);
        // Compared exactly, without a step: the compression level is still set on the source mesh,
        // and the copy flag has to override it.
        EXPECT_EQ(Positions(*copy), expected);
        DeleteObject(copy);
        DeleteObject(read);
        DeleteObject(mesh);
    }
}

TEST_F(MeshTransferTest, CorruptStoredDataIsDroppedWithAMessage)
{
    Mesh* mesh = MakeFull();
    std::vector<UInt8> bytes = ObjectTest::WriteObject(*mesh);
    // The first channel record (stream, offset, format, dimension) follows the two counts and the record count
    // of the vertex data; find it by its known bytes: position in stream 0 at offset 0, float x3.
    const UInt8 record[8] = {8, 0, 0, 0, 0, 0, 0, 3};
    auto at = std::search(bytes.begin(), bytes.end(), record, record + 8);
    ASSERT_NE(at, bytes.end());
    // The match begins with the four bytes of the record count, 8; stream, offset, format and
    // dimension follow, which puts the format at element 6.
    at[6] = 9;  // format 9
    Mesh* read = MeshTesting::MakeEmptyMesh();
    LogCapture log;
    ObjectTest::ReadObject<BinaryReadTransfer>(*read, bytes);
    const std::string messages = log.Stop();
    EXPECT_NE(messages.find("Corrupt vertex data"), std::string::npos);
    // One bad channel record costs the whole vertex data, not just that channel.
    EXPECT_EQ(read->GetVertexCount(), 0u);
    EXPECT_TRUE(read->GetIndexBuffer().empty());  // indices beyond the (now empty) vertices go too
    // The skin holds one influence per vertex, so it cannot outlive the vertices.
    EXPECT_TRUE(read->GetSkin().empty());
    DeleteObject(read);
    DeleteObject(mesh);
}

}  // namespace

namespace {

// The stored layout of a version-5 mesh: version-1 sub-meshes with "isTriStrip", vertex arrays in place of
// the vertex data.
struct OldSubMesh {
    UInt32 firstByte = 0, indexCount = 0;
    SInt32 topology = 0;
    UInt32 isTriStrip = 0;
    UInt32 firstVertex = 0, vertexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    static const char* GetTypeString() { return "SubMesh"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The order of the calls is the order of the stored bytes, so moving one changes the
        // layout under test.
        transfer.DeclareVersion(1);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(isTriStrip, "isTriStrip");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

// Carries just the fields the test needs. Tangents, uvs, skin and the rest are absent from the
// stored layout, and the read is expected to accept that without a message.
struct OldMesh {
    std::string m_Name = "old";
    std::vector<OldSubMesh> m_SubMeshes;
    std::vector<UInt8> m_IndexBuffer;
    std::vector<Vector3f> m_Vertices, m_Normals;
    std::vector<ColorRGBA32> m_Colors;
    static const char* GetTypeString() { return "Mesh"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.DeclareVersion(5);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_SubMeshes, "m_SubMeshes");
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        // A byte array can end between four-byte boundaries; the padding brings the vertex array
        // that follows back onto one.
        transfer.AlignTo4();
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

TEST_F(MeshTransferTest, VersionFiveArraysAndVersionOneSubMeshesAreRead)
{
    // Both rounds store the same topology value, so a difference in the topology read back can
    // come only from isTriStrip.
    for (UInt32 strip : {1u, 0u}) {
        SCOPED_TRACE(strip);
        OldMesh old;
        OldSubMesh subMesh;
        subMesh.indexCount = 3;
        subMesh.vertexCount = 4;  // vertices 0 to 3, as the indices use
        subMesh.isTriStrip = strip;
        subMesh.topology = 5;  // not what decides
        old.m_SubMeshes.push_back(subMesh);
        // Three 16-bit indices, low byte first: 0, 1 and 3.
        old.m_IndexBuffer = {0, 0, 1, 0, 3, 0};
        old.m_Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        old.m_Normals = old.m_Vertices;
        old.m_Colors = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8)};
        TypeTree tree;
        SerializationTest::GenerateTypeTree(old, "Mesh", tree);
        const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(old, "Mesh");
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        LogCapture log;
        ObjectTest::ReadObjectChecked(*mesh, bytes, tree);
        EXPECT_EQ(log.Stop(), "");
        EXPECT_EQ(mesh->GetSubMesh(0).topology, strip ? kPrimitiveTriangleStrip : kPrimitiveTriangles);
        EXPECT_EQ(mesh->GetVertexCount(), 4u);
        // One bit for each of the three stored arrays: positions, normals and colours. The colour
        // array counts although it is shorter than the others.
        EXPECT_EQ(mesh->GetAvailableChannels(), 0x7u);
        ColorRGBA32 colors[4];
        mesh->GetColors32(colors);
        EXPECT_EQ(colors[1].b, 7);
        EXPECT_EQ(colors[2].r, 255);  // only the stored two are copied; the rest are white
        Vector3f positions[4];
        mesh->GetVertices(positions);
        EXPECT_EQ(positions[2].y, 1.0f);
        DeleteObject(mesh);
    }
}

}  // namespace

namespace {

// The stored index check finds the largest index wherever it lies: in the vector part or the remainder after the
// last sixteen, at the first or last position, and across the signed bias (0x7FFF, 0x8000, 0xFFFF). The smallest
// index, placed opposite, is found as well: below the sub-mesh's first vertex it widens the vertex range.
TEST_F(MeshTransferTest, IndexBeyondTheVerticesIsFoundAtEveryPosition)
{
    // More than 255 vertices, so that the largest valid index, 299 or 0x012B, needs both of its
    // bytes.
    const UInt32 kVertices = 300;
    // 300 is the first index out of range. 0x8000 and 0xFFFF would be negative as signed 16-bit
    // values, so a signed comparison would miss them.
    const UInt16 kAbove[] = {UInt16(kVertices), 0x7FFF, 0x8000, 0xFFFF};
    // Whole triangles each, on both sides of the blocks of sixteen: 3 and 15 fill no block, 18, 33
    // and 51 leave 2, 1 and 3 over, and 48 leaves none.
    for (UInt32 length : {3u, 15u, 18u, 33u, 48u, 51u}) {
        for (UInt32 at : {0u, length / 2, length - 1}) {
            SCOPED_TRACE(testing::Message() << length << " indices, the largest at " << at);
            Mesh* mesh = MeshTesting::MakeEmptyMesh();
            std::vector<Vector3f> positions(kVertices, Vector3f(0, 0, 0));
            mesh->SetVertices(positions.data(), kVertices);
            std::vector<UInt16> indices(length);
            // Filler between 5 and 204, which can neither pass 299 nor drop below 5.
            for (UInt32 i = 0; i < length; ++i)
                indices[i] = UInt16(5 + (i * 7 + 1) % 200);
            indices[at] = UInt16(kVertices - 1);
            // The mirrored position. In an odd length the middle mirrors onto itself (length 3, at
            // 1), and writing the smallest there would overwrite the largest.
            const UInt32 low = length - 1 - at;
            if (low != at)
                indices[low] = 5;  // the smallest: the sub-mesh's first vertex
            ASSERT_TRUE(mesh->SetIndexData(indices.data(), length, 0, kPrimitiveTriangles, Mesh::kIndexData16Bit));
            std::vector<UInt8> bytes = ObjectTest::WriteObject(*mesh);
            const UInt8* stored = reinterpret_cast<const UInt8*>(indices.data());
            const auto found = std::search(bytes.begin(), bytes.end(), stored, stored + 2 * length);
            ASSERT_NE(found, bytes.end());
            const size_t offset = size_t(found - bytes.begin()) + 2 * at;
            {
                // The untouched bytes have to load silently first, so that the messages below are
                // due to the changed index.
                Mesh* read = MeshTesting::MakeEmptyMesh();
                LogCapture log;
                ObjectTest::ReadObject<BinaryReadTransfer>(*read, bytes);
                EXPECT_EQ(log.Stop(), "");
                EXPECT_EQ(read->GetIndexBuffer().size(), 2u * length);  // the last vertex is in range
                DeleteObject(read);
            }
            if (low != at) {
                // A copy, because the loop over kAbove still needs the smallest index at its old
                // value.
                std::vector<UInt8> below = bytes;
                // Goes back to the first index and on to the mirrored one. The stored 5 has a zero
                // high byte, so changing the low byte is enough to make it 4.
                below[offset - 2 * at + 2 * low] = 4;
                Mesh* read = MeshTesting::MakeEmptyMesh();
                LogCapture log;
                ObjectTest::ReadObject<BinaryReadTransfer>(*read, below);
                EXPECT_NE(log.Stop().find("its vertex range is taken from its indices"), std::string::npos);
                EXPECT_EQ(read->GetSubMesh(0).firstVertex, 4u);
                // Indices 4 to 299 span 296 vertices.
                EXPECT_EQ(read->GetSubMesh(0).vertexCount, kVertices - 4);
                DeleteObject(read);
            }
            // Each round overwrites the same two bytes, so nothing needs restoring in between.
            for (UInt16 above : kAbove) {
                SCOPED_TRACE(testing::Message() << "index " << above);
                std::memcpy(&bytes[offset], &above, 2);
                Mesh* read = MeshTesting::MakeEmptyMesh();
                LogCapture log;
                ObjectTest::ReadObject<BinaryReadTransfer>(*read, bytes);
                EXPECT_NE(log.Stop().find("has indices beyond its 300 vertices"), std::string::npos);
                // A single index out of range empties the whole buffer.
                EXPECT_TRUE(read->GetIndexBuffer().empty());
                DeleteObject(read);
            }
            DeleteObject(mesh);
        }
    }
}

}  // namespace
