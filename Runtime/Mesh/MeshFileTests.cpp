/*
 * Writes meshes to serialized files in memory, reads them back and compares the result with what
 * went in. The first fixture builds a mesh with many kinds of data for the round trip in each file
 * form. The second writes one small file, finds the byte offsets of chosen fields and rewrites
 * them, so that a test can load a file whose sub-mesh ranges or weights disagree with the rest.
 * The loaded meshes are then checked for what was kept, dropped or logged, and for how later index
 * edits treat shared ranges. A last test reads stored files from the test data folder.
 */
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// MakeMesh builds the same mesh each time for the same arguments. The round trip depends on this,
// since it writes one copy and compares the loaded mesh with another.
class MeshFileTest : public MeshTesting::MeshObjectTest {
protected:
    // 6 vertices with normals, uv and colours over a strip and a quad list; optionally bone weights and blend
    // shapes.
    Mesh* MakeMesh(UInt8 compression, bool skinned, bool shapes)
    {
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        mesh->SetName("seed");
        Vector3f positions[6], normals[6];
        Vector2f uvs[6];
        ColorRGBA32 colors[6];
        for (int v = 0; v < 6; ++v) {
            // The heights run from 0 to 2.5 and differ at every vertex, so vertices read back in
            // the wrong order would show in the comparison of y.
            positions[v] = Vector3f(float(v), float(v * v) * 0.1f, 1);
            normals[v] = Vector3f(0, v % 2 ? 0.6f : -0.6f, 0.8f);
            uvs[v] = Vector2f(float(v) / 6, 0.5f);
            // Red rises by 40 a vertex and reaches 200 at vertex 5, the value the round trip looks
            // for.
            colors[v] = ColorRGBA32(UInt8(v * 40), 7, 200, 255);
        }
        mesh->SetVertices(positions, 6);
        mesh->SetNormals(normals, 6);
        mesh->SetUv(0, uvs, 6);
        mesh->SetColors32(colors, 6);
        mesh->SetSubMeshCount(2);
        const UInt16 strip[4] = {0, 1, 2, 3};
        const UInt16 quad[4] = {2, 3, 4, 5};
        mesh->SetIndexData(strip, 4, 0, kPrimitiveTriangleStrip, Mesh::kIndexData16Bit);
        mesh->SetIndexData(quad, 4, 1, kPrimitiveQuads, Mesh::kIndexData16Bit);
        if (skinned) {
            BoneInfluence weights[6];
            for (int v = 0; v < 6; ++v) {
                weights[v].weight[0] = 0.75f;
                weights[v].weight[1] = 0.25f;
                // The second influence alternates between bones 0 and 1, which is why two bind
                // poses are set below.
                weights[v].boneIndex[1] = v % 2;
            }
            mesh->SetBoneWeights(weights, 6);
            Matrix4x4f poses[2];
            poses[0].SetIdentity();
            poses[1].SetIdentity();
            // One element differs from identity so that the read-back can tell the second pose
            // from the first.
            poses[1][12] = 3;
            mesh->SetBindposes(poses, 2);
        }
        if (shapes) {
            BlendShapeData& data = mesh->GetBlendShapeData();
            BlendShapeVertex delta;
            delta.vertex = Vector3f(0, 1, 0);
            // The shape moves a single vertex, number 4 of the six. The frame's vertex count of 1
            // matches this one delta, and the channel's frame count of 1 matches the one frame.
            delta.index = 4;
            data.vertices.push_back(delta);
            MeshBlendShape frame;
            frame.vertexCount = 1;
            frame.hasNormals = true;
            data.shapes.push_back(frame);
            data.fullWeights.push_back(100);
            MeshBlendShapeChannel channel;
            channel.name.Assign("smile", kMemGeometry);
            channel.nameHash = 0x1234;
            channel.frameCount = 1;
            data.channels.push_back(channel);
        }
        // The bounds are computed once the positions are in place, because the round trip compares
        // their centre.
        mesh->RecalculateBounds();
        mesh->SetMeshCompression(compression);
        return mesh;
    }
};

// Serialized files of meshes (plain, skinned with blend shapes, compressed) in both byte orders, with and
// without type trees, read back through the file reader. With VEXIL_MESH_FUZZ_SEEDS naming a folder the files
// are also written there: seeds of the serialized-file fuzz target (Fuzz/Seeds/, which Tools/RunFuzzer.sh copies
// into its corpus).
TEST_F(MeshFileTest, SerializedFilesOfMeshesReadBackInBothByteOrders)
{
    struct Kind {
        UInt8 compression;
        bool skinned, shapes;
    };
    // Together the three kinds cover plain data, skin with blend shapes, and compression with skin
    // but no shapes.
    const Kind kinds[] = {{0, false, false}, {0, true, true}, {2, true, false}};
    const char* seeds = std::getenv("VEXIL_MESH_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("mesh")) {
        SCOPED_TRACE(form.name);
        std::vector<Mesh*> expected, written;
        SerializedFileBuilder builder(form.options);
        for (const Kind& k : kinds) {
            // Two equal meshes are made because the one that is written may get its bytes swapped
            // below. The expected one stays in native order for the comparison.
            expected.push_back(MakeMesh(k.compression, k.skinned, k.shapes));
            Mesh* mesh = MakeMesh(k.compression, k.skinned, k.shapes);
            // The writer swaps scalars only: index and vertex bytes go in the file's order as they are, so
            // an uncompressed mesh for a big-endian file holds them swapped already.
            if (form.options.bigEndian && k.compression == 0) {
                mesh->SwapIndexBytes();
                mesh->GetSharedMeshData().vertexData.SwapEndianness();
            }
            // The ID is taken before the mesh is added to the list, so the IDs are 1, 2 and 3. The
            // loop below reads them back as i + 1.
            builder.AddObject(*mesh, SInt64(written.size() + 1));
            written.push_back(mesh);
        }
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            Mesh* read = MeshTesting::MakeEmptyMesh();
            EXPECT_EQ(SerializedFileTest::LoadLogged(*file, SInt64(i + 1), *read), "");
            const Mesh& want = *expected[i];
            EXPECT_STREQ(read->GetName(), "seed");
            // The index bytes must match exactly in every form, for the compressed mesh too. Only
            // positions and colours are given a tolerance.
            EXPECT_EQ(read->GetIndexBuffer(), want.GetIndexBuffer());
            EXPECT_EQ(read->GetSubMeshCount(), 2u);
            EXPECT_EQ(read->GetSubMesh(1).topology, kPrimitiveQuads);
            EXPECT_EQ(read->GetSkin().size(), want.GetSkin().size());
            EXPECT_EQ(read->GetBindPose().size(), want.GetBindPose().size());
            // The plain kind has no bind poses, so element 1 may only be read when the list is not
            // empty.
            if (!want.GetBindPose().empty()) {
                EXPECT_EQ(read->GetBindPose()[1][12], 3.0f);
            }
            EXPECT_EQ(read->GetBounds().m_Center.x, want.GetBounds().m_Center.x);
            std::vector<Vector3f> got(read->GetVertexCount()), original(want.GetVertexCount());
            read->GetVertices(got.data());
            want.GetVertices(original.data());
            ASSERT_EQ(got.size(), original.size());
            // The tolerance is there for the compressed kind; the same check serves the
            // uncompressed ones.
            for (size_t v = 0; v < got.size(); ++v)
                EXPECT_NEAR(got[v].y, original[v].y, 0.01f) << v;
            ColorRGBA32 colors[6];
            read->GetColors32(colors);
            // Six bits give 63 steps over 255, about 4 each, so the tolerance is roughly one step.
            EXPECT_NEAR(colors[5].r, 200, 4);  // 6 bits at level 2
            // Only the kind built with shapes has a channel; for the others the block is skipped.
            if (want.GetBlendShapeData().channels.size() == 1) {
                ASSERT_EQ(read->GetBlendShapeData().channels.size(), 1u);
                EXPECT_STREQ(read->GetBlendShapeData().channels[0].name.c_str(), "smile");
                EXPECT_EQ(read->GetBlendShapeData().channels[0].nameHash, 0x1234u);
                EXPECT_EQ(read->GetBlendShapeData().vertices[0].index, 4u);
            }
            DeleteObject(read);
        }
        // The file and both sets of meshes go at the end of each form, so the next form starts
        // with its own.
        file->Release();
        for (Mesh* mesh : expected)
            DeleteObject(mesh);
        for (Mesh* mesh : written)
            DeleteObject(mesh);
    }
}

// A six-vertex mesh with bone weights and two triangle sub-meshes, {0 1 2, 2 1 3} over vertices 0 to 3 and
// {2 3 4, 4 3 5} over vertices 2 to 5, written as a serialized file. The offsets of the two stored sub-mesh
// records and of vertex 3's bone weights in it let a case rewrite them.
struct TwoSubMeshFile {
    // The tests copy these bytes before changing them, so the offsets below stay valid for every
    // copy.
    std::vector<UInt8> bytes;
    size_t subMesh[2] = {0, 0};
    size_t weights = 0;
};

// Stored sub-mesh fields, as byte offsets in the record.
enum SubMeshField : size_t { kFirstByte = 0, kIndexCount = 4, kFirstVertex = 12, kVertexCount = 16 };

// Returns the byte offset of a run of 32-bit words and expects exactly one match, since a second
// one could lead a patch to the wrong place. The words are compared as they lie in memory, so the
// file must have the byte order of the machine.
size_t Find(const std::vector<UInt8>& bytes, const UInt32* words, size_t count)
{
    const UInt8* pattern = reinterpret_cast<const UInt8*>(words);
    const auto found = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4 * count);
    EXPECT_NE(found, bytes.end());
    EXPECT_EQ(std::search(found + 1, bytes.end(), pattern, pattern + 4 * count), bytes.end()) << "not unique";
    return size_t(found - bytes.begin());
}

// Copies bytes rather than storing through a UInt32 pointer, because an offset in the file need
// not be aligned for one.
void Poke(std::vector<UInt8>& bytes, size_t at, UInt32 value) { std::memcpy(&bytes[at], &value, 4); }

class MeshFileCheckTest : public MeshFileTest {
protected:
    // Builds the mesh, writes it as object 1 and deletes it. The offsets are then found by
    // searching for the known contents, so they don't depend on the layout of the rest of the
    // file.
    TwoSubMeshFile Write()
    {
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        mesh->SetName("checked");
        Vector3f positions[6];
        BoneInfluence skin[6];
        for (int v = 0; v < 6; ++v) {
            positions[v] = Vector3f(float(v), float(v % 2), 0);
            skin[v].weight[0] = 0.75f;
            skin[v].weight[1] = 0.25f;
            skin[v].boneIndex[1] = 1;
        }
        // Vertex 3 gets weights that no other vertex has, so the search below finds a single
        // place. Both are exact in binary (11/16 and 5/16) and add up to 1.
        skin[3].weight[0] = 0.6875f;
        skin[3].weight[1] = 0.3125f;
        mesh->SetVertices(positions, 6);
        mesh->SetSubMeshCount(2);
        // The two lists overlap in vertices 2 and 3, so the vertex ranges are 0 to 3 and 2 to 5.
        const UInt16 first[] = {0, 1, 2, 2, 1, 3}, second[] = {2, 3, 4, 4, 3, 5};
        EXPECT_TRUE(mesh->SetIndexData(first, 6, 0, kPrimitiveTriangles, Mesh::kIndexData16Bit));
        EXPECT_TRUE(mesh->SetIndexData(second, 6, 1, kPrimitiveTriangles, Mesh::kIndexData16Bit));
        EXPECT_TRUE(mesh->SetBoneWeights(skin, 6));
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh->SetBindposes(poses, 2);
        SerializedFileBuilder builder{SerializedFileWriteOptions()};
        builder.AddObject(*mesh, 1);
        TwoSubMeshFile file;
        EXPECT_TRUE(builder.WriteToMemory(file.bytes));
        DeleteObject(mesh);
        // Each record holds the first byte, the index count, a zero word, the first vertex and the
        // vertex count. Sub-mesh 1 starts at byte 12 because the six indices before it take 2
        // bytes each.
        const UInt32 records[2][5] = {{0, 6, 0, 0, 4}, {12, 6, 0, 2, 4}};
        file.subMesh[0] = Find(file.bytes, records[0], 5);
        file.subMesh[1] = Find(file.bytes, records[1], 5);
        UInt32 weights[2];
        // The two weights are neighbours in one array, so 8 bytes cover both and form the search
        // pattern.
        std::memcpy(weights, &skin[3].weight[0], 8);
        file.weights = Find(file.bytes, weights, 2);
        return file;
    }
    // Reads object 1, the ID that Write gives its mesh. The file is released before returning; the
    // mesh belongs to the caller, who deletes it.
    Mesh* Load(const std::vector<UInt8>& bytes)
    {
        SerializedObjectFile* file = new SerializedObjectFile();
        EXPECT_TRUE(file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)),
                                         ResourceImageGroup(), 0, 0, -1))
            << file->GetRefusalReason();
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        file->LoadObjectData(1, kSerializedLoadOnMainThread, true, *mesh);
        file->Release();
        return mesh;
    }
    static std::vector<SInt32> Triangles(const Mesh& mesh, UInt32 subMesh)
    {
        std::vector<SInt32> out;
        mesh.GetSubMeshTriangles(out, subMesh);
        return out;
    }
};

// Stored sub-meshes, their vertex ranges and the bone weights against the rest of the file. Sub-meshes may share
// or overlap index ranges inside the buffer; a range past the buffer or the vertices drops the indices, a range
// that misses its own indices is taken from them, and a weight that is not a finite number drops the weights.
// With VEXIL_MESH_FUZZ_SEEDS naming a folder every case's file is also written there (Fuzz/Seeds/).
TEST_F(MeshFileCheckTest, LoadedSubMeshesAndWeightsAreChecked)
{
    struct Patch {
        int subMesh;  // -1: the first weight of vertex 3
        // A byte offset from the start of the record. With subMesh -1 it counts from the first
        // weight of vertex 3 instead, so 4 reaches the second weight.
        size_t field;
        UInt32 value;
    };
    struct Case {
        const char* seed;
        std::vector<Patch> patches;
        const char* logged;  // a part of the one message, or "" for none
        bool indicesKept, weightsKept;
        std::vector<SInt32> second;  // sub-mesh 1's triangles when kept
        // The range expected after loading. Indices 2 to 5 give first vertex 2 and count 4, and
        // the overlapping case with indices 1 to 4 gives 1 and 4. Cases that drop the indices put
        // zeros here, which are not compared.
        UInt32 secondFirstVertex, secondVertexCount;
    };
    const std::vector<SInt32> own = {2, 3, 4, 4, 3, 5};
    // The buffer holds 12 indices in 24 bytes. Starting at byte 6 means index 3, which reads 2 1 3
    // 2 3 4. Starting at 18 would end at 30, and 13 indices need 26 bytes, so both run past the
    // end. Starting at 11 ends at 23 and fits, but it begins in the middle of an index. Five
    // vertices from vertex 2 would need 7 of the 6. First vertex 4294967295 plus 2 wraps to 1 in
    // 32 bits, so that case tells a check that allows for wrapping from one that doesn't.
    const Case cases[] = {
        {"mesh-checked", {}, "", true, true, own, 2, 4},
        {"mesh-shared-range", {{1, kFirstByte, 0}, {1, kFirstVertex, 0}}, "", true, true, {0, 1, 2, 2, 1, 3}, 0, 4},
        {"mesh-overlapping-ranges",
         {{1, kFirstByte, 6}, {1, kFirstVertex, 1}},
         "",
         true,
         true,
         {2, 1, 3, 2, 3, 4},
         1,
         4},
        {"mesh-range-past-buffer", {{1, kFirstByte, 18}}, "outside its index buffer", false, true, {}, 0, 0},
        {"mesh-range-past-buffer-by-count", {{0, kIndexCount, 13}}, "outside its index buffer", false, true, {}, 0, 0},
        {"mesh-range-inside-index", {{1, kFirstByte, 11}}, "outside its index buffer", false, true, {}, 0, 0},
        {"mesh-vertex-range-past-vertices",
         {{1, kVertexCount, 5}},
         "sub-mesh 1 takes 5 vertices from vertex 2, past its 6 vertices",
         false,
         true,
         {},
         0,
         0},
        {"mesh-vertex-range-wrapping",
         {{0, kFirstVertex, 0xFFFFFFFFu}, {0, kVertexCount, 2}},
         "sub-mesh 0 takes 2 vertices from vertex 4294967295, past its 6 vertices",
         false,
         true,
         {},
         0,
         0},
        {"mesh-vertex-range-missing-indices",
         {{1, kFirstVertex, 3}, {1, kVertexCount, 3}},
         "sub-mesh 1 has indices 2 to 5 outside its 3 vertices from vertex 3: its vertex range is taken from its "
         "indices",
         true,
         true,
         own,
         2,
         4},
        {"mesh-weight-nan", {{-1, 0, 0x7FC00000u}}, "bone weights that are not finite numbers", true, false, own, 2, 4},
        {"mesh-weight-infinite",
         {{-1, 0, 0x7F800000u}},
         "bone weights that are not finite numbers",
         true,
         false,
         own,
         2,
         4},
        {"mesh-weight-minus-infinite",
         {{-1, 4, 0xFF800000u}},
         "bone weights that are not finite numbers",
         true,
         false,
         own,
         2,
         4},
    };
    const TwoSubMeshFile file = Write();
    const char* seeds = std::getenv("VEXIL_MESH_FUZZ_SEEDS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Each case patches a fresh copy, so the changes of one case don't reach the next.
        std::vector<UInt8> bytes = file.bytes;
        for (const Patch& patch : c.patches)
            Poke(bytes, (patch.subMesh < 0 ? file.weights : file.subMesh[patch.subMesh]) + patch.field, patch.value);
        SerializedFileTest::WriteFuzzSeed(seeds, c.seed, bytes);
        // The capture spans the load alone, so messages from building the file or the seed are not
        // counted.
        LogCapture log;
        Mesh* mesh = Load(bytes);
        const std::string logged = log.Stop();
        // An empty expectation means the load must log nothing at all.
        if (*c.logged == 0) {
            EXPECT_EQ(logged, "");
        } else {
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
            EXPECT_EQ(LogCapture::CountOccurrences(logged, "Mesh 'checked'"), 1) << logged;
        }
        // The vertices stay in every case; only the indices or the weights may be dropped.
        EXPECT_EQ(mesh->GetVertexCount(), 6u);
        EXPECT_EQ(mesh->GetSkin().size(), c.weightsKept ? 6u : 0u);
        if (c.indicesKept) {
            ASSERT_EQ(mesh->GetSubMeshCount(), 2u);
            // No case that keeps the indices patches sub-mesh 0, so its triangles must be the ones
            // written.
            EXPECT_EQ(Triangles(*mesh, 0), (std::vector<SInt32>{0, 1, 2, 2, 1, 3}));
            EXPECT_EQ(Triangles(*mesh, 1), c.second);
            EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, c.secondFirstVertex);
            EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, c.secondVertexCount);
        } else {
            EXPECT_TRUE(mesh->GetIndexBuffer().empty());
            // Dropping the indices also replaces both sub-meshes with a single empty one.
            ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
            EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
            EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 0u);
        }
        DeleteObject(mesh);
    }
}

// Index edits of a loaded mesh whose sub-meshes share and overlap ranges change only the sub-mesh edited.
TEST_F(MeshFileCheckTest, EditsOfSharedRangesChangeOnlyTheirSubMesh)
{
    const TwoSubMeshFile file = Write();
    // Byte 0 makes sub-mesh 1 share the whole range of sub-mesh 0, and byte 6 makes it share the
    // last three indices.
    for (UInt32 firstByte : {0u, 6u}) {
        SCOPED_TRACE(firstByte);
        std::vector<UInt8> bytes = file.bytes;
        Poke(bytes, file.subMesh[1] + kFirstByte, firstByte);
        Poke(bytes, file.subMesh[1] + kFirstVertex, 0);
        // Vertices 0 to 4 cover the indices of both variants, whose highest are 3 and 4, so the
        // stored range agrees with its indices.
        Poke(bytes, file.subMesh[1] + kVertexCount, 5);
        Mesh* mesh = Load(bytes);
        // Taken before the edit, as the reference for what sub-mesh 1 must still hold afterwards.
        const std::vector<SInt32> second = Triangles(*mesh, 1);
        ASSERT_EQ(second.size(), 6u);
        // Three indices replace six, so the edit changes the size of a range that sub-mesh 1 also
        // reads from.
        const UInt16 fewer[] = {5, 4, 3};
        ASSERT_TRUE(mesh->SetIndexData(fewer, 3, 0, kPrimitiveTriangles, Mesh::kIndexData16Bit));
        EXPECT_EQ(Triangles(*mesh, 0), (std::vector<SInt32>{5, 4, 3}));
        EXPECT_EQ(Triangles(*mesh, 1), second);
        // Three indices for sub-mesh 0 and six for sub-mesh 1 at 2 bytes each make 18, so the two
        // no longer share any bytes.
        EXPECT_EQ(mesh->GetIndexBuffer().size(), 18u);
        // A null pointer with a count of 0 empties the sub-mesh but keeps it in the list.
        ASSERT_TRUE(mesh->SetIndexData(nullptr, 0, 1, kPrimitiveTriangles, Mesh::kIndexData16Bit));
        EXPECT_EQ(Triangles(*mesh, 0), (std::vector<SInt32>{5, 4, 3}));
        EXPECT_TRUE(Triangles(*mesh, 1).empty());
        mesh->SetSubMeshCount(1);
        EXPECT_EQ(Triangles(*mesh, 0), (std::vector<SInt32>{5, 4, 3}));
        // Only the three indices of sub-mesh 0 are left, 6 bytes.
        EXPECT_EQ(mesh->GetIndexBuffer().size(), 6u);
        DeleteObject(mesh);
    }
    // Sub-mesh 1 before sub-mesh 0 in the buffer: removing the later sub-mesh's indices keeps the earlier one's.
    std::vector<UInt8> bytes = file.bytes;
    // The ranges trade places: sub-mesh 0 takes bytes 12 to 23 and sub-mesh 1 takes 0 to 11. The
    // vertex ranges are changed to match, since sub-mesh 0 now reaches vertex 5.
    Poke(bytes, file.subMesh[0] + kFirstByte, 12);
    Poke(bytes, file.subMesh[0] + kVertexCount, 6);
    Poke(bytes, file.subMesh[1] + kFirstByte, 0);
    Poke(bytes, file.subMesh[1] + kFirstVertex, 0);
    Mesh* mesh = Load(bytes);
    ASSERT_EQ(Triangles(*mesh, 0), (std::vector<SInt32>{2, 3, 4, 4, 3, 5}));
    ASSERT_TRUE(mesh->SetIndexData(nullptr, 0, 1, kPrimitiveTriangles, Mesh::kIndexData16Bit));
    EXPECT_EQ(Triangles(*mesh, 0), (std::vector<SInt32>{2, 3, 4, 4, 3, 5}));
    // Six indices fill the 12 bytes that are left, so sub-mesh 0 must now start at byte 0 instead
    // of 12.
    EXPECT_EQ(mesh->GetIndexBuffer().size(), 12u);
    DeleteObject(mesh);
}

// Files that once broke the mesh reader (kept from fuzzing): each is read, every mesh in it created and loaded,
// without a crash or an allocation beyond the input.
TEST_F(MeshFileTest, DamagedFilesAreReadSafely)
{
    for (const char* name : {"zero-bit-triangles-oom.assets"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(VEXIL_MESH_TEST_DATA) + "/" + name, std::ios::binary);
        // A missing data file fails the test here instead of passing as an empty input.
        ASSERT_TRUE(in.good());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SerializedObjectFile* file = new SerializedObjectFile();
        LogCapture log;
        // Refusing the file is an accepted outcome too, so a false result is not a failure. The
        // file is released below in both cases.
        if (file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)), ResourceImageGroup(),
                                 0, 0, -1)) {
            for (const SerializedObjectEntry& entry : file->GetObjects()) {
                // Objects of other classes are skipped because the data is loaded into a mesh.
                if (entry.classID != Mesh::GetClassIDStatic())
                    continue;
                Mesh* mesh = MeshTesting::MakeEmptyMesh();
                file->LoadObjectData(entry.pathID, kSerializedLoadOnMainThread, true, *mesh);
                // The limit grows with the input: a file of 1000 bytes may yield at most 16000
                // bytes of indices.
                EXPECT_LE(mesh->GetIndexBuffer().size(), bytes.size() * 16);
                DeleteObject(mesh);
            }
        }
        file->Release();
        // The captured text is not checked, as a damaged file may well log messages while it
        // loads.
        log.Stop();
    }
}

}  // namespace
