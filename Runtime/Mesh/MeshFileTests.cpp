#include "Runtime/Mesh/Mesh.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class MeshFileTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterMeshClassLifecycles();
        InitializeClassRegistry();
    }
    Mesh* Make()
    {
        return static_cast<Mesh*>(
            CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
    // 6 vertices with normals, uv and colours over a strip and a quad list; optionally bone weights and blend
    // shapes.
    Mesh* MakeMesh(UInt8 compression, bool skinned, bool shapes)
    {
        Mesh* mesh = Make();
        mesh->SetName("seed");
        Vector3f positions[6], normals[6];
        Vector2f uvs[6];
        ColorRGBA32 colors[6];
        for (int v = 0; v < 6; ++v) {
            positions[v] = Vector3f(float(v), float(v * v) * 0.1f, 1);
            normals[v] = Vector3f(0, v % 2 ? 0.6f : -0.6f, 0.8f);
            uvs[v] = Vector2f(float(v) / 6, 0.5f);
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
                weights[v].boneIndex[1] = v % 2;
            }
            mesh->SetBoneWeights(weights, 6);
            Matrix4x4f poses[2];
            poses[0].SetIdentity();
            poses[1].SetIdentity();
            poses[1][12] = 3;
            mesh->SetBindposes(poses, 2);
        }
        if (shapes) {
            BlendShapeData& data = mesh->GetBlendShapeData();
            BlendShapeVertex delta;
            delta.vertex = Vector3f(0, 1, 0);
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
    const Kind kinds[] = {{0, false, false}, {0, true, true}, {2, true, false}};
    const char* seeds = std::getenv("VEXIL_MESH_FUZZ_SEEDS");
    for (bool bigEndian : {false, true}) {
        for (bool trees : {true, false}) {
            const std::string name = std::string("mesh") + (bigEndian ? "-big" : "") + (trees ? "" : "-bare");
            SCOPED_TRACE(name);
            std::vector<Mesh*> expected, written;
            SerializedFileWriteOptions options;
            options.bigEndian = bigEndian;
            options.typeTrees = trees;
            SerializedFileBuilder builder(options);
            for (const Kind& k : kinds) {
                expected.push_back(MakeMesh(k.compression, k.skinned, k.shapes));
                Mesh* mesh = MakeMesh(k.compression, k.skinned, k.shapes);
                // The writer swaps scalars only: index and vertex bytes go in the file's order as they are, so
                // an uncompressed mesh for a big-endian file holds them swapped already.
                if (bigEndian && k.compression == 0) {
                    mesh->SwapIndexBytes();
                    mesh->GetSharedMeshData().vertexData.SwapEndianness();
                }
                builder.AddObject(*mesh, SInt64(written.size() + 1));
                written.push_back(mesh);
            }
            std::vector<UInt8> bytes;
            ASSERT_TRUE(builder.WriteToMemory(bytes));
            if (seeds != nullptr) {
                std::ofstream out(std::string(seeds) + "/" + name + ".assets", std::ios::binary);
                out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            }
            SerializedObjectFile* file = new SerializedObjectFile();
            ASSERT_TRUE(file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)),
                                             ResourceImageGroup(), 0, 0, -1))
                << file->GetRefusalReason();
            for (size_t i = 0; i < expected.size(); ++i) {
                SCOPED_TRACE(i);
                Mesh* read = Make();
                LogCapture log;
                file->LoadObjectData(SInt64(i + 1), kSerializedLoadOnMainThread, true, *read);
                EXPECT_EQ(log.Stop(), "");
                const Mesh& want = *expected[i];
                EXPECT_STREQ(read->GetName(), "seed");
                EXPECT_EQ(read->GetIndexBuffer(), want.GetIndexBuffer());
                EXPECT_EQ(read->GetSubMeshCount(), 2u);
                EXPECT_EQ(read->GetSubMesh(1).topology, kPrimitiveQuads);
                EXPECT_EQ(read->GetSkin().size(), want.GetSkin().size());
                EXPECT_EQ(read->GetBindPose().size(), want.GetBindPose().size());
                if (!want.GetBindPose().empty()) {
                    EXPECT_EQ(read->GetBindPose()[1][12], 3.0f);
                }
                EXPECT_EQ(read->GetBounds().m_Center.x, want.GetBounds().m_Center.x);
                std::vector<Vector3f> got(read->GetVertexCount()), original(want.GetVertexCount());
                read->GetVertices(got.data());
                want.GetVertices(original.data());
                ASSERT_EQ(got.size(), original.size());
                for (size_t v = 0; v < got.size(); ++v)
                    EXPECT_NEAR(got[v].y, original[v].y, 0.01f) << v;
                ColorRGBA32 colors[6];
                read->GetColors32(colors);
                EXPECT_NEAR(colors[5].r, 200, 4);  // 6 bits at level 2
                if (want.GetBlendShapeData().channels.size() == 1) {
                    ASSERT_EQ(read->GetBlendShapeData().channels.size(), 1u);
                    EXPECT_STREQ(read->GetBlendShapeData().channels[0].name.c_str(), "smile");
                    EXPECT_EQ(read->GetBlendShapeData().channels[0].nameHash, 0x1234u);
                    EXPECT_EQ(read->GetBlendShapeData().vertices[0].index, 4u);
                }
                DeleteObject(read);
            }
            file->Release();
            for (Mesh* mesh : expected)
                DeleteObject(mesh);
            for (Mesh* mesh : written)
                DeleteObject(mesh);
        }
    }
}

// Files that once broke the mesh reader (kept from fuzzing): each is read, every mesh in it created and loaded,
// without a crash or an allocation beyond the input.
TEST_F(MeshFileTest, DamagedFilesAreReadSafely)
{
    for (const char* name : {"zero-bit-triangles-oom.assets"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(VEXIL_MESH_TEST_DATA) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SerializedObjectFile* file = new SerializedObjectFile();
        LogCapture log;
        if (file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)), ResourceImageGroup(),
                                 0, 0, -1)) {
            for (const SerializedObjectEntry& entry : file->GetObjects()) {
                if (entry.classID != Mesh::GetClassIDStatic())
                    continue;
                Mesh* mesh = Make();
                file->LoadObjectData(entry.pathID, kSerializedLoadOnMainThread, true, *mesh);
                EXPECT_LE(mesh->GetIndexBuffer().size(), bytes.size() * 16);
                DeleteObject(mesh);
            }
        }
        file->Release();
        log.Stop();
    }
}

}  // namespace
