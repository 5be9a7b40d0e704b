/*
 * Checks the camera's cached matrices, clip planes, pixel rect and point conversions against
 * worked values, along with the device helpers that round and flip rects and extract frustum
 * planes. The camera tests run on a fixture that puts a recording device in place around the base
 * fixture's set-up and tear-down. They change a camera through its transform or setters and read
 * the result back through its getters, or from the device's built-in shader values by name. The
 * helper tests need no camera and make their own device where one is wanted.
 */
#include "Runtime/Rendering/Camera.h"

#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A device that draws top-down into a target of a set height, as Metal does.
class TopDownDevice : public RecordingGfxDevice {
public:
    explicit TopDownDevice(SInt32 height) : m_Height(height) { m_Renderer = kGfxRendererMetal; }
    SInt32 GetCurrentTargetHeight() const override { return m_Height; }

private:
    SInt32 m_Height;
};

class CameraMatricesTest : public CameraTest::CameraFixture {
protected:
    void SetUp() override
    {
        // Goes in before the base set-up and comes out after the base tear-down, so whatever the
        // base does in either finds a device.
        m_Device = std::make_unique<RecordingGfxDevice>();
        SetGfxDevice(m_Device.get());
        CameraFixture::SetUp();
    }
    void TearDown() override
    {
        CameraFixture::TearDown();
        // Clears the global pointer while m_Device is still alive; the device itself is freed with
        // the fixture, after this.
        SetGfxDevice(nullptr);
    }
    // A camera away from the origin, turned about two axes.
    Camera& MakePlacedCamera(bool orthographic)
    {
        Camera& camera = MakeCamera("placed");
        Transform& transform = *camera.GetGameObject().GetTransformPtr();
        // The coordinates differ in size and sign, so a swapped axis or a lost sign shows up in
        // the conversions.
        transform.SetLocalPosition(Vector3f(3, -2, 7));
        transform.SetLocalEulerAngles(Vector3f(20, 35, 0));
        camera.SetOrthographic(orthographic);
        return camera;
    }
    Vector4f Builtin(const char* name)
    {
        // Starts at -1 so that an unknown name fails the test with that name and yields zeros,
        // instead of reading a parameter at a bad index.
        int32_t index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return index >= 0 ? m_Device->GetBuiltinParamValues().GetVectorParam(index) : Vector4f(0, 0, 0, 0);
    }
    std::unique_ptr<RecordingGfxDevice> m_Device;
};

TEST_F(CameraMatricesTest, ZBufferParamsOfTheDefaultClipPlanes)
{
    Camera& camera = MakeCamera("a");
    camera.SetupBuiltinShaderParams();
    // Near 0.3 and far 1000 give a ratio of 3333.3333. x is 1 minus the ratio, y the ratio, and z
    // and w are those two divided by 1000.
    const Vector4f z = Builtin("_ZBufferParams");
    EXPECT_NEAR(z.x, -3332.3333f, 1e-3f);
    EXPECT_NEAR(z.y, 3333.3333f, 1e-3f);
    EXPECT_NEAR(z.z, -3.3323333f, 1e-6f);
    EXPECT_NEAR(z.w, 3.3333333f, 1e-6f);
    const Vector4f projection = Builtin("_ProjectionParams");
    EXPECT_FLOAT_EQ(projection.y, 0.3f);
    EXPECT_FLOAT_EQ(projection.z, 1000.0f);
}

TEST_F(CameraMatricesTest, PixelRectFollowsTheViewportClippedToTheWindow)
{
    struct Case {
        Rectf viewport;
        Rectf pixels;
        float aspect;
    };
    // In the second case the viewport starts at (512, 384) and would run to (1536, 1152), so the
    // 1024 by 768 window cuts it to 512 by 384. In the third, half the width lies left of the
    // window.
    const Case kCases[] = {
        {Rectf(0, 0, 1, 1), Rectf(0, 0, 1024, 768), 1.3333334f},
        {Rectf(0.5f, 0.5f, 1, 1), Rectf(512, 384, 512, 384), 1.3333334f},
        {Rectf(-0.5f, 0, 1, 0.5f), Rectf(0, 0, 512, 384), 1.3333334f},
        {Rectf(0, 1.5f, 1, 1), Rectf(0, 1152, 1024, 0), 1.0f},  // nothing left: aspect 1
    };
    Camera& camera = MakeCamera("a");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.viewport.x + c.viewport.y);
        camera.SetNormalizedViewportRect(c.viewport);
        EXPECT_EQ(camera.GetPixelRect(), c.pixels);
        EXPECT_FLOAT_EQ(camera.GetAspect(), c.aspect);
    }
}

TEST(DeviceMatrices, RoundRectToPixelsSnapsOriginAndEdges)
{
    struct Case {
        Rectf rect;
        RectInt pixels;
    };
    // Edges are rounded, not sizes. In the first case x runs from -0.5 to 99.7, which become 0 and
    // 100, and y from 10.4 to 61.1, which become 10 and 61, so the height is 51.
    const Case kCases[] = {
        {Rectf(-0.5f, 10.4f, 100.2f, 50.7f), {0, 10, 100, 51}},
        {Rectf(0.5f, 0.49f, 10, 10), {1, 0, 10, 10}},
        {Rectf(-3.7f, -20, 2, 5), {-4, -20, 4, 20}},  // floor below 0; negative edges become 0
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rect.x);
        EXPECT_EQ(RoundRectToPixels(c.rect), c.pixels);
    }
}

TEST_F(CameraMatricesTest, WorldToScreenToWorldRoundTrips)
{
    // The last point shares x and y with the placed camera, so it differs from it in z alone.
    const Vector3f kPoints[] = {Vector3f(0, 0, 0), Vector3f(5, 1, -3), Vector3f(-4, 6, 2), Vector3f(3, -2, 30)};
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = MakePlacedCamera(orthographic);
        for (const Vector3f& p : kPoints) {
            Vector3f screen, back;
            if (!camera.WorldToScreenPoint(p, screen))
                continue;  // on the camera plane
            ASSERT_TRUE(camera.ScreenToWorldPoint(screen, back));
            EXPECT_NEAR(back.x, p.x, 1e-4f);
            EXPECT_NEAR(back.y, p.y, 1e-4f);
            EXPECT_NEAR(back.z, p.z, 1e-4f);
            // The viewport path adds a division and a multiplication by the rect's size, hence the
            // wider tolerance.
            const Vector3f viewport = camera.WorldToViewportPoint(p);
            const Vector3f fromViewport = camera.ViewportToWorldPoint(viewport);
            EXPECT_NEAR(fromViewport.x, p.x, 1e-3f);
        }
    }
}

TEST_F(CameraMatricesTest, APointOnTheCameraPlaneHasNoScreenPoint)
{
    Camera& camera = MakeCamera("a");  // at the origin along its transform's +z: the camera plane is z = 0
    // Starts nonzero so that the zeros expected below prove the failing call wrote its output.
    Vector3f screen(1, 1, 1);
    EXPECT_FALSE(camera.WorldToScreenPoint(Vector3f(4, 2, 0), screen));
    EXPECT_EQ(screen, Vector3f(0, 0, 0));
    EXPECT_TRUE(camera.WorldToScreenPoint(Vector3f(0, 0, 10), screen));
    EXPECT_FLOAT_EQ(screen.x, 512.0f);
    EXPECT_FLOAT_EQ(screen.y, 384.0f);
    EXPECT_FLOAT_EQ(screen.z, 10.0f);  // the distance in front
    EXPECT_TRUE(camera.WorldToScreenPoint(Vector3f(0, 0, -10), screen));
    EXPECT_FLOAT_EQ(screen.z, -10.0f);  // behind
}

TEST_F(CameraMatricesTest, OrthographicRaysAreParallelAndStartOnTheNearPlane)
{
    Camera& camera = MakePlacedCamera(true);
    // A reference into the camera's cache, valid here because the camera does not move while it is
    // used.
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    const Camera::Ray a = camera.ScreenPointToRay(10, 20);
    const Camera::Ray b = camera.ScreenPointToRay(900, 700);
    EXPECT_NEAR(Dot(a.direction, b.direction), 1.0f, 1e-6f);
    // Camera space looks down -z, so the negated z is the distance ahead and must equal the near
    // clip distance.
    for (const Camera::Ray& ray : {a, b})
        EXPECT_NEAR(-view.MultiplyPoint3(ray.origin).z, camera.GetNear(), 1e-4f);
    const Camera::Ray perspective = MakePlacedCamera(false).ScreenPointToRay(900, 700);
    EXPECT_NEAR(Magnitude(perspective.direction), 1.0f, 1e-6f);
}

TEST_F(CameraMatricesTest, AnExplicitProjectionGivesItsOwnClipPlanesAndObliqueOnesKeepTheUnskewedFrustum)
{
    Camera& camera = MakeCamera("a");
    Matrix4x4f explicitProjection;
    explicitProjection.SetPerspective(50, 1.5f, 2, 50);
    camera.SetProjectionMatrix(explicitProjection);
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-4f);
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);

    // Taken before the skew. Setting the oblique matrix must leave the stored non-oblique one
    // alone, so the same call has to give the same matrix afterwards.
    const Matrix4x4f skyboxBefore = camera.CalculateProjectionWithNear(0.5f);
    Matrix4x4f oblique = explicitProjection;
    oblique[2] = 0.25f;  // a skewed near plane
    camera.SetProjectionMatrix(oblique);
    EXPECT_TRUE(CompareApproximately(camera.CalculateProjectionWithNear(0.5f), skyboxBefore, 1e-5f));
    // Oblique terms make the near and far the camera's own.
    EXPECT_FLOAT_EQ(camera.GetProjectionNear(), camera.GetNear());

    camera.ResetProjectionMatrix();
    Matrix4x4f implicit;
    implicit.SetPerspective(60, 1024.0f / 768.0f, 0.3f, 1000);
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), implicit, 1e-5f));
}

TEST_F(CameraMatricesTest, TheViewMatrixFollowsTheTransformAndLooksDownMinusZ)
{
    Camera& camera = MakeCamera("a");
    Transform& transform = *camera.GetGameObject().GetTransformPtr();
    transform.SetLocalPosition(Vector3f(0, 0, 10));
    // World to local turns the origin into z -10 for a transform at z 10, and the flip makes that
    // +10.
    const Vector3f inFront = camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(inFront.z, 10.0f);  // the camera flips z: what lies ahead has positive z
    (void)camera.GetWorldToClipMatrix();
    // A move dirties both cached matrices.
    transform.SetLocalPosition(Vector3f(0, 0, 4));
    // Reading the view first clears its own dirty flag, so the clip matrix below is rebuilt on the
    // strength of its separate flag. The tolerance is 0 because the same product of the same
    // inputs is compared.
    EXPECT_FLOAT_EQ(camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(0, 0, 0)).z, 4.0f);
    Matrix4x4f clip;
    MultiplyMatrices4x4(camera.GetProjectionMatrix().m_Data, camera.GetWorldToCameraMatrix().m_Data, clip.m_Data);
    EXPECT_TRUE(CompareApproximately(camera.GetWorldToClipMatrix(), clip, 0.0f));
}

TEST(DeviceMatrices, FlippingForATopDownTargetMirrorsTheRectInItsHeight)
{
    TopDownDevice device(480);
    struct Case {
        RectInt rect, flipped;
    };
    // In a height of 480 the first rect moves to 480 - 20 - 50 = 410. The second would land at
    // -30, so 30 rows are cut: y becomes 0 and the height 20.
    const Case kCases[] = {{{10, 20, 100, 50}, {10, 410, 100, 50}}, {{0, 460, 100, 50}, {0, 0, 100, 20}}};
    for (const Case& c : kCases)
        EXPECT_EQ(FlipRectForRenderTargetOrigin(device, c.rect), c.flipped);
    RecordingGfxDevice bottomUp;
    EXPECT_EQ(FlipRectForRenderTargetOrigin(bottomUp, kCases[0].rect), kCases[0].rect);
}

TEST(DeviceMatrices, FrustumPlanesBoundWhatTheMatrixSees)
{
    Matrix4x4f projection;
    // The view looks down -z, so near 0.5 and far 10 bound z between -0.5 and -10. The plane
    // normals point inward, which is why a negative distance means outside.
    projection.SetOrtho(-1, 1, -2, 2, 0.5f, 10);
    Plane planes[6];
    FrustumPlanesFromMatrix(projection, planes);
    auto inside = [&](const Vector3f& p) {
        for (const Plane& plane : planes)
            if (Dot(plane.normal, p) + plane.distance < 0)
                return false;
        return true;
    };
    EXPECT_TRUE(inside(Vector3f(0.9f, 1.9f, -5)));
    EXPECT_FALSE(inside(Vector3f(1.1f, 0, -5)));
    EXPECT_FALSE(inside(Vector3f(0, 0, -0.4f)));  // before the near plane
    EXPECT_FALSE(inside(Vector3f(0, 0, -10.5f)));
    EXPECT_NEAR(Dot(planes[kPlaneFar].normal, Vector3f(0, 0, -10)) + planes[kPlaneFar].distance, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(planes[kPlaneLeft].normal.x, 1.0f);  // unit normals
}

}  // namespace
