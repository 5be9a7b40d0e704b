#include "Runtime/Rendering/Camera.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "TestSupport/LogCapture.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CameraTest_ : public CameraTest::CameraFixture {
protected:
    void RegisterClasses() override
    {
        SetClassLifecycleCallbacks(Texture::GetClassIDStatic(), &Texture::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(RenderTexture::GetClassIDStatic(), &RenderTexture::RegisterClass, nullptr, nullptr,
                                   nullptr);
    }
    static Camera* MakeLoose()
    {
        return static_cast<Camera*>(
            CreateObjectFromClassID(Camera::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Every serialized field away from its default.
    static void SetEveryField(Camera& camera)
    {
        camera.SetClearFlags(kClearDepthOnly);
        camera.SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
        camera.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.3f, 0.4f));
        camera.SetNear(0.5f);
        camera.SetFar(250);
        camera.SetFieldOfView(42);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(3.5f);
        camera.SetDepth(-2);
        camera.SetCullingMask(0x00F0F00Fu);
        camera.SetRenderingPathSetting(kRenderPathVertexLit);
        camera.SetTargetDisplay(0);
        camera.SetHDR(true);
        camera.SetOcclusionCulling(false);
    }
    static void ExpectEveryField(const Camera& camera)
    {
        EXPECT_EQ(camera.GetClearFlags(), UInt32(kClearDepthOnly));
        EXPECT_EQ(camera.GetBackgroundColor().g, 0.5f);
        EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(camera.GetNear(), 0.5f);
        EXPECT_EQ(camera.GetFar(), 250.0f);
        EXPECT_EQ(camera.GetFieldOfView(), 42.0f);
        EXPECT_TRUE(camera.GetOrthographic());
        EXPECT_EQ(camera.GetOrthographicSize(), 3.5f);
        EXPECT_EQ(camera.GetDepth(), -2.0f);
        EXPECT_EQ(camera.GetCullingMask(), 0x00F0F00Fu);
        EXPECT_EQ(camera.GetRenderingPathSetting(), SInt32(kRenderPathVertexLit));
        EXPECT_TRUE(camera.GetHDR());
        EXPECT_FALSE(camera.GetOcclusionCulling());
        EXPECT_EQ(camera.GetStereoSeparation(), 0.022f);
    }
};

TEST_F(CameraTest_, SerializedFilesOfCamerasReadBackInBothByteOrders)
{
    for (bool bigEndian : {false, true}) {
        for (bool trees : {true, false}) {
            SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + (trees ? "" : " bare"));
            Camera* written = MakeLoose();
            SetEveryField(*written);
            SerializedFileWriteOptions options;
            options.bigEndian = bigEndian;
            options.typeTrees = trees;
            SerializedFileBuilder builder(options);
            builder.AddObject(*written, 1);
            std::vector<UInt8> bytes;
            ASSERT_TRUE(builder.WriteToMemory(bytes));
            std::string refusal;
            SerializedObjectFile* file = SerializedFileTest::OpenFromMemory(bytes, 0, &refusal);
            ASSERT_NE(file, nullptr) << refusal;
            Camera* read = MakeLoose();
            LogCapture log;
            file->LoadObjectData(1, kSerializedLoadOnMainThread, true, *read);
            EXPECT_EQ(log.Stop(), "");
            ExpectEveryField(*read);
            file->Release();
            DeleteObject(read);
            DeleteObject(written);
        }
    }
}

TEST_F(CameraTest_, TheTypeTreeCarriesTheStoredNamesVersionsAndFlags)
{
    Camera* camera = MakeLoose();
    TypeTree tree;
    GenerateTypeTreeForObject(*camera, tree, 0);
    const TypeTreeCursor root = tree.Root();
    EXPECT_STREQ(root.GetTypeName(), "Camera");
    EXPECT_EQ(root.GetNode().m_Version, 2);
    struct Field {
        const char* path;
        const char* type;
        UInt32 flags;  // the bits that must be set
    };
    const Field kFields[] = {
        {"m_ClearFlags", "unsigned int", 0x800},
        {"m_BackGroundColor", "ColorRGBA", 0x800},
        {"m_NormalizedViewPortRect", "Rectf", 0},
        {"near clip plane", "float", 0},
        {"far clip plane", "float", 0},
        {"field of view", "float", 0x800},
        {"orthographic", "bool", 0x4000},
        {"orthographic size", "float", 0},
        {"m_CullingMask", "BitField", 0},
        {"m_CullingMask.m_Bits", "unsigned int", 0x400001},
        {"m_RenderingPath", "int", 0},
        {"m_TargetTexture", "PPtr<RenderTexture>", 0},
        {"m_TargetDisplay", "unsigned int", 0},
        {"m_OcclusionCulling", "bool", 0x4000},
        {"m_StereoSeparation", "float", 0},
    };
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.path);
        const TypeTreeCursor node = root.FindByPath(f.path);
        ASSERT_FALSE(node.IsNull());
        EXPECT_STREQ(node.GetTypeName(), f.type);
        EXPECT_EQ(node.GetNode().m_MetaFlag & f.flags, f.flags);
    }
    EXPECT_EQ(root.FindByPath("m_CullingMask").GetNode().m_Version, 2);
    EXPECT_EQ(root.FindByPath("m_NormalizedViewPortRect").GetNode().m_Version, 2);
    DeleteObject(camera);
}

TEST_F(CameraTest_, TheOldOrthographicFieldNameIsRead)
{
    Camera* written = MakeLoose();
    written->SetOrthographic(true);
    TypeTree tree;
    GenerateTypeTreeForObject(*written, tree, 0);
    std::vector<UInt8> bytes = ObjectTest::WriteObject(*written);
    // The same data under the old name.
    tree.SetFieldName(tree.Root().FindByPath("orthographic"), "is ortho graphic");
    Camera* read = MakeLoose();
    ObjectTest::ReadObjectChecked(*read, bytes, tree);
    EXPECT_TRUE(read->GetOrthographic());
    DeleteObject(read);
    DeleteObject(written);
}

TEST_F(CameraTest_, LoadedValuesOutOfRangeAreCorrected)
{
    struct Case {
        bool orthographic;
        float nearIn, farIn;
        SInt32 pathIn;
        float nearOut, farOut;
        SInt32 pathOut;
    };
    const Case kCases[] = {
        {false, 0.001f, 0.005f, 7, 0.01f, 0.02f, 3},
        {true, 0.001f, 0.005f, -5, 0.001f, 0.011f, -1},
        {false, 1, 0.5f, 2, 1, 1.01f, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pathIn);
        Camera* camera = MakeLoose();
        camera->SetOrthographic(c.orthographic);
        camera->SetNear(c.nearIn);
        camera->SetFar(c.farIn);
        camera->SetRenderingPathSetting(c.pathIn);
        camera->CheckConsistency();
        EXPECT_FLOAT_EQ(camera->GetNear(), c.nearOut);
        EXPECT_FLOAT_EQ(camera->GetFar(), c.farOut);
        EXPECT_EQ(camera->GetRenderingPathSetting(), c.pathOut);
        DeleteObject(camera);
    }
}

TEST_F(CameraTest_, DeferredFallsBackToForwardWhereItCannotRun)
{
    GetGraphicsCaps().renderPath3Usable = false;  // a device that offers no deferred path
    Camera& camera = MakeCamera("a");
    camera.SetRenderingPathSetting(kRenderPathDeferred);
    EXPECT_EQ(camera.GetRenderingPath(), SInt32(kRenderPathForward));
    camera.SetRenderingPathSetting(kRenderPathVertexLit);
    EXPECT_EQ(camera.GetRenderingPath(), SInt32(kRenderPathVertexLit));
}

TEST_F(CameraTest_, CopyFromLeavesHDRAndTheEnabledStateAlone)
{
    Camera& source = MakeCamera("source", 3);
    SetEveryField(source);
    source.SetClearStencilAfterLighting(true);
    source.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(1, 2, 3));
    Camera& copy = MakeCamera("copy");
    copy.SetHDR(false);
    copy.SetEnabled(false);
    copy.CopyFrom(source);
    EXPECT_FALSE(copy.GetHDR());
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_EQ(copy.GetDepth(), -2.0f);
    EXPECT_EQ(copy.GetFieldOfView(), 42.0f);
    EXPECT_TRUE(copy.GetClearStencilAfterLighting());
    EXPECT_EQ(copy.GetPosition(), Vector3f(1, 2, 3));
}

TEST_F(CameraTest_, SettingTheSameTargetDoesNothingAndANewOneMovesTheCamera)
{
    Camera& camera = MakeCamera("a");
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(RenderTexture::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    texture->SetWidth(64);
    texture->SetHeight(32);
    camera.SetTargetTexture(texture);
    EXPECT_EQ(GetCameraManager().GetOffscreenCameraIDs().size(), 1u);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    camera.SetAspect(5);
    camera.SetTargetTexture(texture);  // no change: the explicit aspect stays
    EXPECT_FLOAT_EQ(camera.GetAspect(), 5.0f);
    camera.ResetAspect();
    camera.SetTargetTexture(nullptr);
    EXPECT_EQ(GetCameraManager().GetScreenCameraIDs().size(), 1u);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1024.0f / 768.0f);
    DeleteObject(texture);
}

TEST_F(CameraTest_, ACameraForADisplayTheShellDoesNotReportDisablesItself)
{
    Camera& camera = MakeCamera("a", 0, false);
    camera.SetTargetDisplay(1);
    camera.GetGameObject().Activate();
    EXPECT_FALSE(camera.GetEnabled());
    EXPECT_EQ(GetCameraManager().GetCameraCount(), 0u);
}

TEST_F(CameraTest_, ValidityCoversTheViewportThePlanesAndTheProjection)
{
    struct Case {
        const char* name;
        void (*change)(Camera&);
        bool valid;
    };
    const Case kCases[] = {
        {"default", [](Camera&) {}, true},
        {"empty viewport", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(0, 0, 0, 1)); }, false},
        {"viewport past the right", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(1, 0, 1, 1)); }, false},
        {"far before near", [](Camera& c) { c.SetFar(0.2f); }, false},
        {"no field of view", [](Camera& c) { c.SetFieldOfView(0); }, false},
        {"near at zero", [](Camera& c) { c.SetNear(0); }, false},
        {"orthographic near at zero", [](Camera& c) { c.SetOrthographic(true), c.SetNear(0); }, true},
        {"orthographic size zero", [](Camera& c) { c.SetOrthographic(true), c.SetOrthographicSize(0); }, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeLoose();
        c.change(*camera);
        EXPECT_EQ(camera->IsValidToRender(), c.valid);
        DeleteObject(camera);
    }
}

}  // namespace
