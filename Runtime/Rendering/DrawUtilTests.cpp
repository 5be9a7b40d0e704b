/*
 * Runs the draw helpers against a recording device and checks what reached it: which sub-meshes,
 * in which order, under which view matrix, and with which indirect arguments. The fixture installs
 * the device, builds small meshes whose first index identifies the sub-mesh, and deletes them
 * afterwards. The camera test draws from inside a replaced render loop, since only there does a
 * camera count as rendering.
 */
#include "Runtime/Rendering/DrawUtil.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"
#include "Runtime/ShaderAssets/ComputeBuffer.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the indirect draws it was handed.
class IndirectRecordingDevice : public RecordingGfxDevice {
public:
    // Overrides the device call so that the arguments can be compared later; nothing is passed on
    // to the base class.
    void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, UInt32 argsOffset) override
    {
        indirectDraws.push_back({topology, argsBuffer, argsOffset});
    }
    struct IndirectDraw {
        GfxPrimitiveType topology;
        ComputeBufferID buffer;
        UInt32 offset;
    };
    std::vector<IndirectDraw> indirectDraws;
};

class DrawUtilTest : public CameraTest::CameraFixture {
protected:
    void RegisterClasses() override { RegisterMeshClassLifecycles(); }
    void SetUp() override
    {
        // The device is installed before the base fixture's set-up and taken away after its
        // tear-down, so the fixture has a device for its whole life.
        m_Device = std::make_unique<IndirectRecordingDevice>();
        SetGfxDevice(m_Device.get());
        CameraFixture::SetUp();
        // The vertex channel is the only one bound, which is enough as the test meshes carry only
        // positions and indices.
        m_Channels.Bind(kShaderChannelVertex, 0);
    }
    void TearDown() override
    {
        // The meshes are deleted while the device and the base fixture are still in place.
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        CameraFixture::TearDown();
        SetGfxDevice(nullptr);
    }
    // Sub-mesh i is one triangle over vertices i .. i + 2.
    Mesh& MakeMesh(int subMeshes)
    {
        Mesh* mesh = static_cast<Mesh*>(
            CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        // Six vertices allow up to four sub-meshes: sub-mesh 3 uses vertices 3, 4 and 5.
        const Vector3f positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
        mesh->SetVertices(positions, 6);
        mesh->SetSubMeshCount(UInt32(subMeshes));
        for (int i = 0; i < subMeshes; ++i) {
            // The first index equals the sub-mesh number, which is how DrawnFirstIndices tells the
            // draws apart.
            const UInt16 triangle[3] = {UInt16(i), UInt16(i + 1), UInt16(i + 2)};
            EXPECT_TRUE(mesh->SetIndexData(triangle, 3, UInt32(i), kPrimitiveTriangles, Mesh::kIndexData16Bit));
        }
        m_Meshes.push_back(mesh);
        return *mesh;
    }
    std::vector<UInt16> DrawnFirstIndices() const
    {
        std::vector<UInt16> firsts;
        // A draw without indices is listed as 0xFFFF, so it still shows in the result and cannot
        // pass for one of the sub-meshes.
        for (const RecordedDraw& draw : m_Device->draws)
            firsts.push_back(draw.indices.empty() ? UInt16(0xFFFF) : draw.indices.front());
        return firsts;
    }
    std::unique_ptr<IndirectRecordingDevice> m_Device;
    ShaderChannelAssignment m_Channels;
    std::vector<Mesh*> m_Meshes;
};

TEST_F(DrawUtilTest, SubMeshIndicesPastTheLastDrawTheLast)
{
    Mesh& mesh = MakeMesh(2);
    // With two sub-meshes, 1 is the last one, 7 lies past the end and -1 is negative; all three
    // must give one draw that starts at index 1.
    for (SInt32 index : {1, 7, -1}) {
        SCOPED_TRACE(index);
        m_Device->draws.clear();
        DrawMeshRaw(m_Channels, mesh, index, nullptr);
        EXPECT_EQ(DrawnFirstIndices(), std::vector<UInt16>{1});
    }
}

TEST_F(DrawUtilTest, AllSubMeshesDrawInOrderAndTheMatricesComeBack)
{
    Mesh& mesh = MakeMesh(3);
    // The three translations differ, so a view, world or object matrix put in another's place
    // would show in the comparisons.
    Matrix4x4f view, world, object;
    view.SetTranslate(Vector3f(0, 0, -5));
    world.SetTranslate(Vector3f(9, 9, 9));
    object.SetTranslate(Vector3f(1, 2, 3));
    m_Device->SetViewMatrix(view);
    m_Device->SetWorldMatrix(world);
    DrawMeshNow(m_Channels, mesh, object, -1, 0);
    EXPECT_EQ(DrawnFirstIndices(), (std::vector<UInt16>{0, 1, 2}));
    // No camera renders: the device's own view is drawn with.
    ASSERT_EQ(m_Device->draws.size(), 3u);
    EXPECT_TRUE(CompareApproximately(m_Device->draws[0].view, view, 0));
    // The tolerance is 0 because the saved matrices are set again, not recomputed.
    EXPECT_TRUE(CompareApproximately(m_Device->GetViewMatrix(), view, 0));
    EXPECT_TRUE(CompareApproximately(m_Device->GetWorldMatrix(), world, 0));
}

TEST_F(DrawUtilTest, ARenderingCameraLendsItsViewToTheDrawAndGetsTheDevicesBack)
{
    Mesh& mesh = MakeMesh(1);
    Camera& camera = MakeCamera("a");
    // Moves the camera off the origin so that its view differs from the identity matrix set inside
    // the render loop.
    camera.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(0, 0, -4));
    // The lambda captures nothing, so these statics hand it the mesh and the channels.
    static Mesh* s_Mesh;
    static ShaderChannelAssignment* s_Channels;
    s_Mesh = &mesh;
    s_Channels = &m_Channels;
    SetCameraRenderLoopForTests([](Camera&, CameraCullResults&) {
        Matrix4x4f identity;
        identity.SetIdentity();
        GetGfxDevice().SetViewMatrix(identity);  // what another draw left
        DrawMeshWithMatrix(*s_Channels, *s_Mesh, identity, 0);
        // Checked inside the loop, straight after the draw, before the rest of the camera's
        // rendering can change the view.
        EXPECT_TRUE(CompareApproximately(GetGfxDevice().GetViewMatrix(), identity, 0));
    });
    RenderFrame();
    ASSERT_EQ(m_Device->draws.size(), 1u);
    EXPECT_TRUE(CompareApproximately(m_Device->draws[0].view, camera.GetWorldToCameraMatrix(), 0));
}

// Only a device with both compute buffers and indirect drawing draws, and only from a live buffer; each refusal
// is logged and reaches nothing.
TEST_F(DrawUtilTest, IndirectDrawsNeedBothCapabilitiesAndALiveBuffer)
{
    ComputeBuffer live(4, 4, 0);
    ComputeBuffer released(4, 4, 0);
    released.Release();
    // A live buffer needs a non-zero ID, since DrawProceduralIndirect treats 0 as released.
    ASSERT_NE(live.GetBufferID(), 0);
    struct Case {
        const char* name;
        bool compute, indirect;
        const ComputeBuffer* buffer;
        const char* message;  // null: drawn
    };
    // The third row fails both checks and expects the capability message, which pins the order in
    // which they are made.
    const Case kCases[] = {
        {"no compute buffers", false, true, &live, "Can't do indirect Graphics.DrawProcedural"},
        {"no indirect drawing", true, false, &live, "Can't do indirect Graphics.DrawProcedural"},
        {"neither, no buffer", false, false, nullptr, "Can't do indirect Graphics.DrawProcedural"},
        {"no buffer", true, true, nullptr, "Graphics.DrawProcedural with invalid buffer"},
        {"released buffer", true, true, &released, "Graphics.DrawProcedural with invalid buffer"},
        {"live buffer", true, true, &live, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GetGraphicsCaps().hasComputeShaders = c.compute;
        GetGraphicsCaps().hasIndirectDraw = c.indirect;
        m_Device->indirectDraws.clear();
        // The counter runs on across the cases, so each case compares against the value just
        // before its own draw.
        const SInt32 drawCalls = m_Device->GetFrameStats().drawCalls;
        // Capturing starts right before the draw and stops right after it, so the text holds only
        // what that call logged.
        LogCapture log;
        DrawProceduralIndirect(kPrimitiveLines, c.buffer, 16);
        const std::string text = log.Stop();
        if (c.message != nullptr) {
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            EXPECT_TRUE(m_Device->indirectDraws.empty());
            EXPECT_EQ(m_Device->GetFrameStats().drawCalls, drawCalls);
        } else {
            EXPECT_EQ(text, "");
            ASSERT_EQ(m_Device->indirectDraws.size(), 1u);
            EXPECT_EQ(m_Device->indirectDraws[0].topology, kPrimitiveLines);
            EXPECT_EQ(m_Device->indirectDraws[0].buffer, live.GetBufferID());
            EXPECT_EQ(m_Device->indirectDraws[0].offset, 16u);
            EXPECT_EQ(m_Device->GetFrameStats().drawCalls, drawCalls + 1);
        }
    }
}

}  // namespace
