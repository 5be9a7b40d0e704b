#include "Runtime/Mesh/Mesh.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class MeshGpuBuffersTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().defaultChannelMask = 0x8E;
        m_Device = std::make_unique<RecordingGfxDevice>();
        SetGfxDevice(m_Device.get());
        RegisterMeshClassLifecycles();
        InitializeClassRegistry();
    }
    void TearDown() override
    {
        ObjectSystemTest::TearDown();
        SetGfxDevice(nullptr);
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
    }
    Mesh* MakeStrip(const std::vector<UInt16>& strip)
    {
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        mesh->SetVertices(positions, 4);
        EXPECT_TRUE(
            mesh->SetIndexData(strip.data(), UInt32(strip.size()), 0, kPrimitiveTriangleStrip, Mesh::kIndexData16Bit));
        return mesh;
    }
    static std::vector<UInt16> Indices(IndexBuffer* buffer)
    {
        const std::vector<UInt8>& bytes = static_cast<RecordingIndexBuffer*>(buffer)->data;
        std::vector<UInt16> out(bytes.size() / 2);
        memcpy(out.data(), bytes.data(), bytes.size());
        return out;
    }
    GraphicsCaps m_SavedCaps;
    std::unique_ptr<RecordingGfxDevice> m_Device;
};

TEST_F(MeshGpuBuffersTest, StripsUploadWithATriangleListCopy)
{
    Mesh* mesh = MakeStrip({0, 1, 2, 3});
    MeshBuffers buffers;
    ASSERT_TRUE(mesh->PrepareDrawBuffers(buffers, 1));
    EXPECT_EQ(Indices(buffers.indexBuffer), (std::vector<UInt16>{0, 1, 2, 3, 0, 1, 2, 2, 1, 3}));
    const DrawBuffersRange strip = mesh->GetSubMeshDrawRange(0, false);
    EXPECT_EQ(strip.topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(strip.indexCount, 4u);
    const DrawBuffersRange list = mesh->GetSubMeshDrawRange(0, true);
    EXPECT_EQ(list.topology, kPrimitiveTriangles);
    EXPECT_EQ(list.firstIndexByte, 8u);
    EXPECT_EQ(list.indexCount, 6u);
    // A repeated index appends only the triangles without repeats.
    ASSERT_TRUE(mesh->SetIndexData(std::vector<UInt16>{0, 1, 1, 2, 3}.data(), 5, 0, kPrimitiveTriangleStrip,
                                   Mesh::kIndexData16Bit));
    ASSERT_TRUE(mesh->PrepareDrawBuffers(buffers, 1));
    EXPECT_EQ(Indices(buffers.indexBuffer), (std::vector<UInt16>{0, 1, 1, 2, 3, 1, 2, 3}));
    DeleteObject(mesh);
}

TEST_F(MeshGpuBuffersTest, MissingChannelsComeFromDefaultStreams)
{
    Mesh* mesh = MakeStrip({0, 1, 2});
    mesh->MarkDynamic();
    MeshBuffers buffers;
    const UInt32 normalAndColor = (1u << kShaderChannelNormal) | (1u << kShaderChannelColor);
    ASSERT_TRUE(mesh->PrepareDrawBuffers(buffers, 1 | normalAndColor));
    EXPECT_EQ(buffers.streamCount, 3u);  // the mesh's stream, then group 1 (normal) and group 0 (colour)
    EXPECT_EQ(buffers.streams[1].stride, 8u);
    EXPECT_EQ(mesh->GetVertexStream(0).buffer->GetUsage(), 1);  // dynamic
    EXPECT_NE(buffers.declaration, nullptr);

    ChannelInfoArray layout;
    layout[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    const ChannelInfoArray channels = BuildDrawChannels(layout, 1 | normalAndColor, nullptr, 0x8E);
    EXPECT_EQ(channels[kShaderChannelNormal].stream, 1);
    EXPECT_EQ(channels[kShaderChannelNormal].offset, 4);
    EXPECT_EQ(channels[kShaderChannelColor].stream, 2);
    EXPECT_EQ(channels[kShaderChannelColor].format, kChannelFormatColor);
    // A missing texture coordinate borrows the last present one.
    layout[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
    const ChannelInfoArray borrowed = BuildDrawChannels(layout, 1u << kShaderChannelTexCoord1, nullptr, 0x8E);
    EXPECT_EQ(borrowed[kShaderChannelTexCoord1].offset, 12);
    // An empty mesh prepares nothing.
    Mesh* empty = MeshTesting::MakeEmptyMesh();
    EXPECT_FALSE(empty->PrepareDrawBuffers(buffers, 1));
    EXPECT_EQ(buffers.streamCount, 0u);
    DeleteObject(empty);
    DeleteObject(mesh);
}

TEST_F(MeshGpuBuffersTest, ANonReadableMeshUploadsAtLoadAndDropsItsCopies)
{
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned);
        Mesh* mesh = MakeStrip({0, 1, 2});
        if (skinned) {
            BoneInfluence weights[4];
            mesh->SetBoneWeights(weights, 4);
        }
        mesh->SetIsReadable(false);
        mesh->SetKeepIndices(true);
        mesh->AwakeFromLoad(0);
        EXPECT_NE(mesh->GetIndexBufferHandle(), nullptr);
        EXPECT_NE(mesh->GetMeshHandle(), 0u);
        EXPECT_EQ(mesh->GetVertexData().GetDataPtr() != nullptr, skinned);
        EXPECT_FALSE(mesh->GetIndexBuffer().empty());
        DeleteObject(mesh);
    }
    EXPECT_EQ(m_Device->liveVertexBuffers, 0);
    EXPECT_EQ(m_Device->liveIndexBuffers, 0);
}

}  // namespace
