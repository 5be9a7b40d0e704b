// The toolkit camera: matrices and extents per auto-scale mode on a 1136 x 640 screen, the zoom floor, the
// projection written only when it changes, inheritance chains (cycles included), the anchor and the update
// manager's flushes.
#include "Packages/SpriteToolkit/ToolkitCamera.h"
#include "Packages/SpriteToolkit/TestSupport/MeshCallSpy.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Runtime/Rendering/CameraManager.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

namespace ToolkitCameraTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// Shared by every CommitCounter, so it outlasts a single test; a test that reads it sets it to 0
// first.
int g_TextMeshCommits = 0;

// A stand-in text mesh: what the update manager commits.
struct CommitCounter : Transil::Object {
    TRANSIL_CLASS(CommitCounter);
    void DoNotUse__CommitInternal() { ++g_TextMeshCommits; }
};

TRANSIL_DEFINE_CLASS(CommitCounter, "", "ToolkitCameraTestCommitCounter", "Packages", Transil::Object)
{
    TRANSIL_METHOD(DoNotUse__CommitInternal);
}

class ToolkitCameraTest : public SpriteEngineTest {
protected:
    void SetUp() override
    {
        SpriteEngineTest::SetUp();
        // A fatal assertion inside the base SetUp only leaves that function. Without this check
        // the resets and the window size below would still run on an engine that failed to start.
        if (HasFatalFailure())
            return;
        // These statics outlive a test, so they are cleared on both sides of it: here against
        // whatever ran before, in TearDown for whatever runs next.
        sk2dCamera::ResetStatics();
        sk2dUpdateManager::ResetStatics();
        sk2dPixelPerfectHelper::ResetStatics();
        // The toolkit's native size here is 960 x 640, so this window matches its height exactly
        // and has 176 pixels of extra width, 88 on each side.
        GetCameraManager().SetWindowRect(Rectf(0, 0, 1136, 640));
    }
    void TearDown() override
    {
        // The toolkit's statics go first, while the engine that the base class set up is still
        // running.
        sk2dCamera::ResetStatics();
        sk2dUpdateManager::ResetStatics();
        sk2dPixelPerfectHelper::ResetStatics();
        SpriteEngineTest::TearDown();
    }
    // A current-version toolkit camera with the default settings, its projection computed.
    sk2dCamera* MakeCamera(const char* name = "Camera")
    {
        GameObject* go = MakeObject(name);
        go->AddComponent<VexilEngine::Camera>();
        auto* camera = go->AddComponent<sk2dCamera>();
        camera->version = sk2dCamera::CURRENT_VERSION;
        camera->cameraSettings = Transil::New<sk2dCameraSettings>();
        // Extents and projection come from this call. A test that changes settings afterwards must
        // call it again, or run OnPreCull, before it reads them.
        camera->UpdateCameraMatrix();
        return camera;
    }
    // The last two numbers are a size, not the far corner: x -5.68 with width 11.36 reaches to
    // 5.68.
    static void ExpectRect(Rect r, float x, float y, float w, float h)
    {
        EXPECT_NEAR(r.get_x(), x, 1e-5f);
        EXPECT_NEAR(r.get_y(), y, 1e-5f);
        EXPECT_NEAR(r.get_width(), w, 1e-5f);
        EXPECT_NEAR(r.get_height(), h, 1e-5f);
    }
};

TEST_F(ToolkitCameraTest, TheDefaultsOnAWideScreenShowTheFullHeightAndExtraWidth)
{
    sk2dCamera* camera = MakeCamera();
    // Fatal on purpose, since all the numbers below rest on this width.
    ASSERT_EQ(camera->get_VexilCamera()->get_pixelWidth(), 1136);
    // At 100 pixels a unit, 1136 x 640 pixels are 11.36 x 6.4 units, centred on the camera. The
    // native 960 x 640 are 9.6 x 6.4, and half the difference in width, 0.88, is the screen
    // offset.
    ExpectRect(camera->get_ScreenExtents(), -5.68f, -3.2f, 11.36f, 6.4f);
    ExpectRect(camera->get_NativeScreenExtents(), -4.8f, -3.2f, 9.6f, 6.4f);
    EXPECT_NEAR(camera->get_ScreenOffset().x, -0.88f, 1e-5f);
    Matrix4x4 m = camera->get_VexilCamera()->get_projectionMatrix();
    // An orthographic projection maps the view's width and height onto the range -1 to 1, hence 2
    // / width and 2 / height. The shift in m03 is 0 because the view is symmetrical about the
    // camera.
    EXPECT_NEAR(m.m00, 2.0f / 11.36f, 1e-6f);
    EXPECT_NEAR(m.m03, 0.0f, 1e-6f);
    EXPECT_NEAR(m.m11, 2.0f / 6.4f, 1e-6f);
    EXPECT_EQ(sk2dCamera::get_Instance(), camera);
}

TEST_F(ToolkitCameraTest, AutoScaleModesGiveTheirScales)
{
    sk2dCamera* camera = MakeCamera();
    sk2dCameraResolutionOverride* entry = (*camera->resolutionOverride)[0];
    // The expected scales are the screen divided by the native 960 x 640. FitVisible takes the
    // smaller ratio: 2048 / 960 = 2.13 against 1536 / 640 = 2.4. Fill takes the larger: 2 against
    // 1 for 1920 x 640. StretchToFit keeps one ratio per axis, and PixelPerfect stays at 1
    // whatever the size.
    struct Case {
        AutoScaleMode mode;
        float width, height, sx, sy;
    } cases[] = {
        {AutoScaleMode::FitHeight, 1136, 640, 1, 1},
        {AutoScaleMode::FitWidth, 1136, 640, 1136.0f / 960, 1136.0f / 960},
        {AutoScaleMode::FitVisible, 2048, 1536, 2048.0f / 960, 2048.0f / 960},
        {AutoScaleMode::ClosestMultipleOfTwo, 2496, 1664, 2, 2},        // 2.6
        {AutoScaleMode::ClosestMultipleOfTwo, 672, 448, 0.5f, 0.5f},    // 0.7
        {AutoScaleMode::ClosestMultipleOfTwo, 960, 640, 1, 1},          // 1.0
        {AutoScaleMode::ClosestMultipleOfTwo, 288, 192, 0.25f, 0.25f},  // 0.3
        {AutoScaleMode::StretchToFit, 1920, 640, 2, 1},
        {AutoScaleMode::Fill, 1920, 640, 2, 2},
        {AutoScaleMode::PixelPerfect, 1920, 640, 1, 1},
    };
    for (const Case& c : cases) {
        entry->autoScaleMode = c.mode;
        Vector2 s = camera->GetScaleForOverride(camera, entry, c.width, c.height);
        // The mode and width go into the failure text because several cases share a mode.
        EXPECT_NEAR(s.x, c.sx, 1e-5f) << int(c.mode) << " " << c.width;
        EXPECT_NEAR(s.y, c.sy, 1e-5f) << int(c.mode) << " " << c.width;
    }
    // With no override entry the scale is 1, whatever the size passed in; the tolerance of 0 makes
    // this an exact check.
    EXPECT_NEAR(camera->GetScaleForOverride(camera, nullptr, 5, 5).x, 1, 0);
}

TEST_F(ToolkitCameraTest, FitHeightAndABottomLeftCentredFitPlaceTheView)
{
    sk2dCamera* camera = MakeCamera();
    sk2dCameraResolutionOverride* entry = (*camera->resolutionOverride)[0];
    // 640 / 640 gives a scale of 1, so the extents equal those of the default settings.
    entry->autoScaleMode = AutoScaleMode::FitHeight;
    camera->UpdateCameraMatrix();
    ExpectRect(camera->get_ScreenExtents(), -5.68f, -3.2f, 11.36f, 6.4f);
    // Bottom-left origin, centred fit: the native content centred, 88 pixels of margin each side.
    entry->autoScaleMode = AutoScaleMode::FitVisible;
    camera->cameraSettings->orthographicOrigin = OrthographicOrigin::BottomLeft;
    // The offset is in screen pixels: (960 - 1136) / 2 = -88 across, and (640 - 640) / 2 = 0 up.
    Vector2 offset = camera->GetOffsetForOverride(camera, entry, Vector2{1, 1}, 1136, 640);
    EXPECT_FLOAT_EQ(offset.x, -88);
    EXPECT_FLOAT_EQ(offset.y, 0);
    camera->UpdateCameraMatrix();
    // The -88 pixels become -0.88 units. The bottom edge sits at 0 rather than -3.2, because the
    // origin is now the lower left corner of the native area and no longer its centre.
    ExpectRect(camera->get_ScreenExtents(), -0.88f, 0.0f, 11.36f, 6.4f);
}

TEST_F(ToolkitCameraTest, ZoomHalvesTheViewAndFloorsAtAHundredth)
{
    sk2dCamera* camera = MakeCamera();
    camera->set_ZoomFactor(2);
    camera->UpdateCameraMatrix();
    ExpectRect(camera->get_ScreenExtents(), -2.84f, -1.6f, 5.68f, 3.2f);
    // Zero would divide the view by nothing and a negative zoom would mirror it; both end at the
    // floor.
    for (float value : {0.0f, -3.0f}) {
        camera->set_ZoomFactor(value);
        EXPECT_FLOAT_EQ(camera->get_ZoomFactor(), 0.01f);
    }
    // The zoom scale is the reciprocal of the zoom factor: 1 / 4 = 0.25.
    camera->set_zoomScale(4);
    EXPECT_FLOAT_EQ(camera->get_ZoomFactor(), 0.25f);
    // Perspective: the field of view over the zoom, at most 179.9.
    camera->cameraSettings->projection = ProjectionType::Perspective;
    // The limit is reached only if the camera's base angle is above 179.9 x 0.3, about 54 degrees.
    camera->set_ZoomFactor(0.3f);
    camera->UpdateCameraMatrix();
    EXPECT_FLOAT_EQ(camera->get_VexilCamera()->get_fieldOfView(), 179.9f);
}

TEST_F(ToolkitCameraTest, TheProjectionIsWrittenBeforeTheCullOnlyWhenItChanges)
{
    sk2dCamera* camera = MakeCamera();
    namespace C = VexilEngine::InternalCalls;
    // The counts are shared between tests, so old ones are dropped first. MakeCamera has already
    // written its projection by now, before the counter goes in, which is why the first cull has
    // nothing left to write.
    MeshCallCounts().clear();
    MeshCallForwarder<C::Camera_INTERNAL_set_projectionMatrix>::Install("projection");
    camera->OnPreCull();
    EXPECT_EQ(MeshCallCounts()["projection"], 0);
    camera->set_ZoomFactor(2);
    EXPECT_EQ(MeshCallCounts()["projection"], 0);  // the zoom waits for the next update
    camera->OnPreCull();
    EXPECT_EQ(MeshCallCounts()["projection"], 1);
    // The hook must not stay in for later tests. The checks above are non-fatal, so a failing one
    // still reaches this line.
    MeshCallForwarder<C::Camera_INTERNAL_set_projectionMatrix>::Remove();
}

TEST_F(ToolkitCameraTest, AnInheritanceCycleStopsAtTheCameraSeenAgainWithOneMessage)
{
    sk2dCamera* a = MakeCamera("A");
    sk2dCamera* b = MakeCamera("B");
    sk2dCamera* c = MakeCamera("C");
    c->set_InheritConfig(b);
    // Before the loop is closed, b inherits from nobody and so is the root of c.
    EXPECT_EQ(c->get_SettingsRoot(), b);
    a->set_InheritConfig(b);
    b->set_InheritConfig(a);
    // Capture starts only once the cycle a -> b -> a is in place, and covers both lookups and the
    // matrix update below; together they may log just one message.
    LogCapture log;
    // The walk goes a, b, then a again and stops there, so each camera in the loop ends up as its
    // own root.
    EXPECT_EQ(a->get_SettingsRoot(), a);
    EXPECT_EQ(b->get_SettingsRoot(), b);
    a->UpdateCameraMatrix();
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "form a cycle"), 1);
    // A camera inheriting from itself is its own root.
    c->set_InheritConfig(c);
    EXPECT_EQ(c->get_SettingsRoot(), c);
}

TEST_F(ToolkitCameraTest, AnAnchorPinsItsObjectToTheVisibleAreaPlusItsPixelOffset)
{
    sk2dCamera* camera = MakeCamera();
    GameObject* pinned = MakeObject("Pinned");
    // As a child of the camera, the object has a local position that can be compared directly with
    // the camera's extents.
    pinned->get_transform()->set_parent(camera->get_transform());
    auto* anchor = pinned->AddComponent<sk2dCameraAnchor>();
    anchor->set_AnchorCamera(camera->get_VexilCamera());
    anchor->set_AnchorPoint(Anchor::UpperLeft);
    anchor->set_AnchorOffsetPixels(Vector2{10, -10});
    anchor->ForceUpdateTransform();
    Vector3 p = pinned->get_transform()->get_localPosition();
    // The upper left corner of the view is (-5.68, 3.2). Ten pixels are 0.1 units, so the offset
    // moves the object right to -5.58 and down to 3.1.
    EXPECT_NEAR(p.x, -5.58f, 1e-5f);
    EXPECT_NEAR(p.y, 3.1f, 1e-5f);
    anchor->set_AnchorToNativeBounds(true);
    anchor->ForceUpdateTransform();
    // The native area starts at -4.8 instead of -5.68, and the same 0.1 is added.
    EXPECT_NEAR(pinned->get_transform()->get_localPosition().x, -4.7f, 1e-5f);
    // Older data: rows counted from the top.
    struct Case {
        int32_t old;
        Anchor now;
    } cases[] = {{0, Anchor::UpperLeft}, {8, Anchor::LowerRight}, {4, Anchor::MiddleCenter}};
    // The old numbers run in rows of three, so 4 is the middle of the second row and 8 the end of
    // the third. Reading the anchor point converts the old number and leaves -1 in its place, so
    // the order of these two checks matters.
    for (const Case& c : cases) {
        anchor->anchor = c.old;
        EXPECT_EQ(anchor->get_AnchorPoint(), c.now);
        EXPECT_EQ(anchor->anchor, -1);
    }
}

TEST_F(ToolkitCameraTest, TheUpdateManagerCommitsItsQueueOnceBeforeTheCullAndFindsItEmptyInLateUpdate)
{
    sk2dCamera* camera = MakeCamera();
    g_TextMeshCommits = 0;
    auto* text = Transil::New<CommitCounter>();
    sk2dUpdateManager::QueueCommit(text);
    // The same text is queued twice on purpose: the queue keeps duplicates, and each entry is
    // committed, which gives the 2 below.
    sk2dUpdateManager::QueueCommit(text);
    EXPECT_EQ(Transil::String::ToUtf8(sk2dUpdateManager::get_Instance()->get_gameObject()->get_name()),
              "@sk2dUpdateManager");
    camera->OnPreCull();
    EXPECT_EQ(g_TextMeshCommits, 2);
    // The cull has already emptied the queue, so this second flush must leave the count alone.
    sk2dUpdateManager::get_Instance()->LateUpdate();
    EXPECT_EQ(g_TextMeshCommits, 2);
}

}  // namespace

namespace {

TEST_F(ToolkitCameraTest, PixelPerfectSizingTakesTheSizeOfANativePixelOfTheCameraDrawingTheLayer)
{
    MakeCamera();
    auto* collection = MakeCollection(MakeObject("Atlas"), {QuadDefinition("a", 0, 0, 4, 4)});
    collection->invOrthoSize = 0.5f;
    collection->halfTargetHeight = 320;
    sk2dSprite* sprite = sk2dSprite::AddComponentById(MakeObject("Sprite", true), collection, 0);
    // The flip is held as a negative x scale, and sizing must keep that sign while it replaces the
    // magnitude.
    sprite->set_FlipX(true);
    sprite->MakePixelPerfect();
    // 1 / 100 world units a pixel, times 0.5 x 320.
    EXPECT_NEAR(sprite->get_scale().x, -1.6f, 1e-5f);
    EXPECT_NEAR(sprite->get_scale().y, 1.6f, 1e-5f);
    // An outdated collection version makes sizing log a request to rebuild.
    collection->version = 1;
    LogCapture log;
    sprite->MakePixelPerfect();
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Need to rebuild sprite collection."), 1);
}

// Without a toolkit camera, a perspective main camera sizes a sprite by the visible half-height at its depth; the
// helper component turns its camera into the linear scale of a depth.
TEST_F(ToolkitCameraTest, APerspectiveMainCameraSizesBySpritesDepthAndTheHelperMakesItsScaleFactors)
{
    // tan(45 degrees) x 10 = 10: the result is positive although the depth is given as negative.
    EXPECT_NEAR(sk2dPixelPerfectHelper::CalculateScaleForPerspectiveCamera(90, -10), 10.0f, 1e-5f);
    // Asking for the helper does not create one; it stays null until a component exists.
    EXPECT_EQ(sk2dPixelPerfectHelper::get_inst(), nullptr);

    GameObject* eye = MakeObject("Eye");
    auto* camera = eye->AddComponent<VexilEngine::Camera>();
    // The tag is what makes this the main camera, which sizing falls back on here.
    eye->set_tag(Transil::String::New("MainCamera"));
    camera->set_orthographic(false);
    camera->set_fieldOfView(90);
    eye->get_transform()->set_position({0, 0, -10});
    auto* collection = MakeCollection(MakeObject("Atlas"), {QuadDefinition("a", 0, 0, 4, 4)});
    collection->invOrthoSize = 0.5f;
    sk2dSprite* sprite = sk2dSprite::AddComponentById(MakeObject("Sprite", true), collection, 0);
    sprite->get_transform()->set_position({0, 0, 10});
    sprite->MakePixelPerfect();
    // tan(45 degrees) x 20 units away, times 0.5.
    EXPECT_NEAR(sprite->get_scale().x, 10.0f, 1e-4f);

    auto* helper = eye->AddComponent<sk2dPixelPerfectHelper>();
    helper->collectionTargetHeight = 320;
    helper->collectionOrthoSize = 2;
    // The component woke when it was added, before its two fields were set, so the factors have to
    // be computed again.
    helper->Setup();
    EXPECT_EQ(helper->cam, camera);
    EXPECT_FALSE(helper->get_CameraIsOrtho());
    // r = 320 / 640; scaleD = r x tan(45 degrees) / 2; scaleK = -(scaleD x -10).
    EXPECT_NEAR(helper->scaleD, 0.25f, 1e-6f);
    EXPECT_NEAR(helper->scaleK, 2.5f, 1e-5f);
    camera->set_orthographic(true);
    camera->set_orthographicSize(4);
    EXPECT_EQ(sk2dPixelPerfectHelper::get_inst(), helper);  // woken: Awake set it up and kept it
    // The factors are stored values and don't follow the camera, so a change of projection needs
    // another Setup.
    helper->Setup();
    EXPECT_TRUE(helper->get_CameraIsOrtho());
    // r x 4 / 2 = 0.5 x 2 = 1. Depth does not change size in an orthographic view, so the factor
    // per unit of depth is 0.
    EXPECT_NEAR(helper->scaleK, 1.0f, 1e-6f);
    EXPECT_EQ(helper->scaleD, 0.0f);
}

}  // namespace

}  // namespace ToolkitCameraTestsFile
