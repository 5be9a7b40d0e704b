#include "Runtime/Lighting/VisibleLights.h"

#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/DeferredLightingHooks.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "TestSupport/LogCapture.h"

#include <cmath>
#include <random>
#include <string>

using namespace LightingTest;

namespace {

// A camera at the origin looking along +Z: 90 degrees of view, square, clipping at 1 and 100.
class VisibleLightsTest : public LightingFixture {
protected:
    void SetUp() override
    {
        LightingFixture::SetUp();
        Matrix4x4f projection, flip;
        projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
        flip.SetScale(Vector3f(1, 1, -1));
        m_View.worldToClip = projection;
        m_View.worldToClip *= flip;
        FrustumPlanesFromMatrix(m_View.worldToClip, m_Planes);
        m_View.planes = m_Planes;
        m_View.planeCount = 6;
        m_View.forward = Vector3f(0, 0, 1);
        m_View.nearClip = 1.0f;
        m_View.farClip = 100.0f;
        m_View.shadowDistance = 50.0f;
    }
    void TearDown() override
    {
        DestroyJobScheduler();
        LightingFixture::TearDown();
    }
    ActiveLights Cull()
    {
        ActiveLights lights;
        CullLightsForView(m_View, lights);
        return lights;
    }

    LightCullingView m_View;
    Plane m_Planes[6];
};

constexpr float kVisibleSqrt2 = 1.41421356f;

void ExpectLightRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_NEAR(rect.x, x, 1e-4f);
    EXPECT_NEAR(rect.y, y, 1e-4f);
    EXPECT_NEAR(rect.width, width, 1e-4f);
    EXPECT_NEAR(rect.height, height, 1e-4f);
}

}  // namespace

TEST_F(VisibleLightsTest, TheGroupsComeInOrderWithTheMainLightFirst)
{
    EXPECT_EQ(Cull().GetTotalCount(), 0u);
    EXPECT_FALSE(Cull().hasMainLight);

    Light& dim = MakeLight(kLightTypeDirectional);
    Light& bright = MakeLight(kLightTypeDirectional);
    bright.SetIntensity(2);
    Light& spot = MakeLight(kLightTypeSpot, Vector3f(0, 0, 10));
    Light& point = MakeLight(kLightTypePoint, Vector3f(2, 0, 10));
    point.SetRange(3);
    // Its centre 1.5 radii behind the left plane only.
    Light& edge = MakeLight(kLightTypePoint, Vector3f(-(10 + 1.5f * 2 * kVisibleSqrt2), 0, 10));
    edge.SetRange(2);
    // 2 radii behind: dropped.
    MakeLight(kLightTypePoint, Vector3f(-(10 + 2 * 2 * kVisibleSqrt2) - 0.01f, 0, 10)).SetRange(2);
    // Irrelevant: no record.
    MakeLight(kLightTypeArea);
    MakeLight(kLightTypePoint, Vector3f(0, 0, 10)).SetIntensity(0);
    bright.GetWritableShadows().m_Type = 1;

    const ActiveLights lights = Cull();
    ASSERT_EQ(lights.GetTotalCount(), 5u);
    EXPECT_TRUE(lights.hasMainLight);
    EXPECT_TRUE(lights.hasShadowedDirectional);
    const uint32_t kCounts[kActiveLightGroupCount] = {2, 1, 1, 0, 1};
    for (int group = 0; group < kActiveLightGroupCount; ++group)
        EXPECT_EQ(lights.groupCounts[group], kCounts[group]) << group;
    const Light* kOrder[] = {&bright, &dim, &spot, &point, &edge};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(lights.lights[i].light, kOrder[i]) << i;

    const ActiveLight& main = lights.lights[0];
    EXPECT_EQ(main.onScreen, 1);
    EXPECT_EQ(main.shadowsVisible, 1);
    EXPECT_EQ(main.type, int32_t(kLightTypeDirectional));
    ExpectLightRect(main.screenRect, 0, 0, 1, 1);
    EXPECT_TRUE(std::isinf(main.bounds.m_Extent.x));
    EXPECT_FLOAT_EQ(main.importance, 2.0f);

    const ActiveLight& pointRecord = lights.lights[3];
    EXPECT_EQ(pointRecord.onScreen, 1);
    EXPECT_EQ(pointRecord.offScreen, 0);
    EXPECT_EQ(pointRecord.fade, 1.0f);
    EXPECT_EQ(pointRecord.position, Vector3f(2, 0, 10));
    EXPECT_EQ(pointRecord.range, 3.0f);
    EXPECT_EQ(pointRecord.bounds.m_Extent, Vector3f(3, 3, 3));
    EXPECT_EQ(pointRecord.localIndex, 1);
    EXPECT_FALSE(pointRecord.intersectsNear);
    EXPECT_FALSE(pointRecord.intersectsFar);

    const ActiveLight& edgeRecord = lights.lights[4];
    EXPECT_EQ(edgeRecord.onScreen, 0);
    EXPECT_EQ(edgeRecord.offScreen, 1);
    EXPECT_NEAR(edgeRecord.fade, 0.5f, 1e-4f);
    ExpectLightRect(edgeRecord.screenRect, 0, 0, 0, 0);
}

TEST_F(VisibleLightsTest, ForceVertexDirectionalLightsAreListedButNoneIsTheMainLight)
{
    MakeLight(kLightTypeDirectional).SetRenderMode(kLightRenderModeNotImportant);
    MakeLight(kLightTypeDirectional).SetRenderMode(kLightRenderModeNotImportant);
    const ActiveLights lights = Cull();
    EXPECT_EQ(lights.groupCounts[kActiveLightsDirectional], 2u);
    EXPECT_FALSE(lights.hasMainLight);
}

TEST_F(VisibleLightsTest, LightsNearTheViewWithoutARectangleAreOffScreen)
{
    // Behind the camera: its sphere passes the side planes' test, its cube is all behind the near plane.
    Light& behind = MakeLight(kLightTypePoint, Vector3f(0, 0, -2));
    behind.SetRange(2.5f);
    // A spot light beyond the far plane: in the spot group, neither on nor off screen, no rectangle.
    Light& far = MakeLight(kLightTypeSpot, Vector3f(0, 0, 105));
    // A mixed light beyond the shadow distance: kept, but off its rectangle.
    Light& mixed = MakeLight(kLightTypePoint, Vector3f(0, 0, 70));
    mixed.SetActuallyLightmapped(true);
    mixed.SetLightmapping(kLightmappingRealtimeOnly);

    const ActiveLights lights = Cull();
    ASSERT_EQ(lights.GetTotalCount(), 3u);
    EXPECT_EQ(lights.groupCounts[kActiveLightsSpot], 1u);
    EXPECT_EQ(lights.groupCounts[kActiveLightsPoint], 1u);
    EXPECT_EQ(lights.groupCounts[kActiveLightsAdditionalPoint], 1u);

    const ActiveLight& farRecord = lights.lights[0];
    EXPECT_EQ(farRecord.light, &far);
    EXPECT_EQ(farRecord.onScreen, 0);
    EXPECT_EQ(farRecord.offScreen, 0);
    ExpectLightRect(farRecord.screenRect, 0, 0, 0, 0);
    EXPECT_TRUE(farRecord.intersectsFar);

    const ActiveLight& mixedRecord = lights.lights[1];
    EXPECT_EQ(mixedRecord.light, &mixed);
    EXPECT_EQ(mixedRecord.lightMixClass, 1);
    EXPECT_EQ(mixedRecord.shadowsVisible, 0);
    EXPECT_EQ(mixedRecord.onScreen, 0);

    const ActiveLight& behindRecord = lights.lights[2];
    EXPECT_EQ(behindRecord.light, &behind);
    EXPECT_EQ(behindRecord.offScreen, 1);
    EXPECT_EQ(behindRecord.fade, 1.0f);
    EXPECT_TRUE(behindRecord.intersectsNear);
}

TEST_F(VisibleLightsTest, ScreenRectanglesOfPointAndSpotLights)
{
    Rectf rect;
    // The cube from z 8 to 12, x and y within 2: its nearest face spans 2 / 8 either way.
    Light& point = MakeLight(kLightTypePoint, Vector3f(0, 0, 10));
    point.SetRange(2);
    ASSERT_TRUE(ComputeLightScreenRect(point, m_View, rect));
    ExpectLightRect(rect, 0.375f, 0.375f, 0.25f, 0.25f);
    // Off centre: x from the far face's inner edge, 2 / 12, to the near face's outer one, 6 / 8.
    point.GetGameObjectPtr()->GetTransformPtr()->SetPosition(Vector3f(4, 0, 10));
    ASSERT_TRUE(ComputeLightScreenRect(point, m_View, rect));
    ExpectLightRect(rect, (2.0f / 12.0f + 1) / 2, 0.375f, (0.75f - 2.0f / 12.0f) / 2, 0.25f);
    // Through the near plane: clipped there, then clamped to the view.
    point.GetGameObjectPtr()->GetTransformPtr()->SetPosition(Vector3f(0, 0, 1.5f));
    ASSERT_TRUE(ComputeLightScreenRect(point, m_View, rect));
    ExpectLightRect(rect, 0, 0, 1, 1);

    // A 90-degree cone of range 10 from z 10: its base at z 20, 10 to either side.
    Light& spot = MakeLight(kLightTypeSpot, Vector3f(0, 0, 10));
    spot.SetSpotAngle(90);
    ASSERT_TRUE(ComputeLightScreenRect(spot, m_View, rect));
    ExpectLightRect(rect, 0.25f, 0.25f, 0.5f, 0.5f);
    // Turned to face +X: the apex projects to the centre, the base (x 10, z from 0 to 20) is cut at the near
    // plane, where its edges reach past the view's right, top and bottom.
    const Quaternionf towardsX(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    spot.GetGameObjectPtr()->GetTransformPtr()->SetPositionAndRotation(Vector3f(0, 0, 10), towardsX);
    ASSERT_TRUE(ComputeLightScreenRect(spot, m_View, rect));
    ExpectLightRect(rect, 0.5f, 0, 0.5f, 1);
    // Wholly behind the camera: no rectangle.
    spot.GetGameObjectPtr()->GetTransformPtr()->SetPositionAndRotation(Vector3f(0, 0, -30), Quaternionf::identity());
    EXPECT_FALSE(ComputeLightScreenRect(spot, m_View, rect));
}

TEST_F(VisibleLightsTest, AnUnsupportedTypeIsReportedOncePerCullAndSkipped)
{
    Light& odd = MakeLight(kLightTypePoint, Vector3f(0, 0, 10));
    odd.SetType(LightType(4));
    MakeLight(kLightTypePoint, Vector3f(0, 0, 10));
    for (int frame = 0; frame < 2; ++frame) {
        LogCapture log;
        const ActiveLights lights = Cull();
        const std::string logged = log.Stop();
        EXPECT_EQ(lights.GetTotalCount(), 1u);
        const size_t first = logged.find("Unsupported light type");
        ASSERT_NE(first, std::string::npos) << logged;
        EXPECT_EQ(logged.find("Unsupported light type", first + 1), std::string::npos) << logged;
    }
}

TEST_F(VisibleLightsTest, TheSphereTestOnJobsMatchesOneThread)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-120.0f, 120.0f), radius(0.5f, 30.0f);
    for (size_t count : {size_t(1), size_t(16), size_t(17), size_t(5000)}) {
        SCOPED_TRACE(count);
        std::vector<LocalLightSphere> spheres(count);
        for (LocalLightSphere& sphere : spheres)
            sphere = {Vector3f(coordinate(random), coordinate(random), coordinate(random) + 50.0f), radius(random)};
        // The reference: one plain loop.
        std::vector<int32_t> visible, offScreen;
        std::vector<float> fades;
        for (size_t i = 0; i < count; ++i) {
            float d = INFINITY;
            for (const Plane& plane : m_Planes) {
                const float distance = Dot(plane.normal, spheres[i].center) + plane.distance;
                if (distance < 0)
                    d = std::min(d, -distance);
            }
            d = std::isinf(d) ? 0.0f : d;
            if (spheres[i].radius > d) {
                visible.push_back(int32_t(i));
            } else if (d < 2 * spheres[i].radius) {
                offScreen.push_back(int32_t(i));
                fades.push_back(1 - (d - spheres[i].radius) / spheres[i].radius);
            }
        }
        for (int workers : {0, 7}) {
            SCOPED_TRACE(workers);
            DestroyJobScheduler();
            if (workers > 0)
                CreateJobScheduler(workers);
            LocalLightCullOutput output;
            CullLocalLightSpheres(spheres.data(), count, m_Planes, 6, output);
            EXPECT_EQ(std::vector<int32_t>(output.visible.begin(), output.visible.end()), visible);
            EXPECT_EQ(std::vector<int32_t>(output.offScreen.begin(), output.offScreen.end()), offScreen);
            EXPECT_EQ(std::vector<float>(output.fades.begin(), output.fades.end()), fades);
        }
    }
}

TEST_F(VisibleLightsTest, TheCamerasCullFillsItsActiveLightsThroughTheSeam)
{
    Light& point = MakeLight(kLightTypePoint, Vector3f(0, 0, 10));
    CullResults results;
    SetCullingPlanes(results.parameters, m_Planes, 6);
    results.parameters.worldToClip = m_View.worldToClip;
    results.parameters.viewPosition = Vector3f(0, 0, 0);
    results.parameters.viewForward = Vector3f(0, 0, 1);
    results.parameters.nearClip = 1;
    results.parameters.farClip = 100;
    GetSceneLightingHooks().cullLights(results);
    ASSERT_EQ(results.activeLights.GetTotalCount(), 1u);
    EXPECT_EQ(results.activeLights.lights[0].light, &point);
    // Outside the camera's layers: none.
    results.parameters.cullingMask = 0;
    GetSceneLightingHooks().cullLights(results);
    EXPECT_EQ(results.activeLights.GetTotalCount(), 0u);
}

// What the light pre-pass and deferred paths draw a light with comes with its record: the final colour, the
// cookie and its size, and the position-and-rotation matrix whose third column is the light's direction.
TEST_F(VisibleLightsTest, RecordsCarryWhatThePathsDrawTheLightWith)
{
    auto* cookie = MakeTextureObject<Texture2D>("Cookie");
    ASSERT_TRUE(cookie->InitTexture(16, 16, kTexFormatRGBA32, 0));
    Light& spot = MakeLight(kLightTypeSpot, Vector3f(0, 0, 10));
    const Quaternionf towardsX(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    spot.GetGameObjectPtr()->GetTransformPtr()->SetPositionAndRotation(Vector3f(1, 2, 10), towardsX);
    spot.SetRange(5);
    spot.SetColor(ColorRGBAf(0.5f, 0.25f, 1, 1));
    spot.SetIntensity(2);
    spot.SetCookie(cookie);
    spot.SetCookieSize(3);
    const ActiveLights lights = Cull();
    ASSERT_EQ(lights.GetTotalCount(), 1u);
    const ActiveLight& record = lights.lights[0];
    EXPECT_EQ(record.color.r, spot.GetFinalColor().r);
    EXPECT_EQ(record.color.b, spot.GetFinalColor().b);
    EXPECT_EQ(record.cookie, cookie);
    EXPECT_EQ(record.cookieSize, 3.0f);
    const Vector3f origin = record.lightToWorld.MultiplyPoint3(Vector3f(0, 0, 0));
    const Vector3f axis = record.lightToWorld.MultiplyVector3(Vector3f(0, 0, 1));
    const Vector3f direction = spot.GetWorldDirection();
    EXPECT_NEAR(origin.x, 1, 1e-5f);
    EXPECT_NEAR(origin.y, 2, 1e-5f);
    EXPECT_NEAR(origin.z, 10, 1e-5f);
    EXPECT_NEAR(axis.x, direction.x, 1e-5f);
    EXPECT_NEAR(axis.y, direction.y, 1e-5f);
    EXPECT_NEAR(axis.z, direction.z, 1e-5f);
    EXPECT_NEAR(axis.x, 1, 1e-5f);  // turned to +X
    DeleteObject(cookie);
}

// What the two paths ask of the library through its install: the layers some light leaves out (a light of no
// layer does not count), the scene's spot cookie, and each light's keyword before its passes.
TEST_F(VisibleLightsTest, ThePathsLightLayersSpotCookieAndKeywordComeFromTheLibrary)
{
    const DeferredLightingHooks& hooks = GetDeferredLightingHooks();
    EXPECT_EQ(hooks.excludedLightLayers(), 0u);
    Light& a = MakeLight(kLightTypePoint);
    a.SetCullingMask(~((1u << 3) | (1u << 8)));
    Light& b = MakeLight(kLightTypeSpot);
    b.SetCullingMask(~(1u << 12));
    MakeLight(kLightTypeDirectional).SetCullingMask(0);
    EXPECT_EQ(hooks.excludedLightLayers(), (1u << 3) | (1u << 8) | (1u << 12));

    auto* cookie = MakeTextureObject<Texture2D>("Soft");
    ASSERT_TRUE(cookie->InitTexture(16, 16, kTexFormatRGBA32, 0));
    m_Settings->SetSpotCookie(cookie);
    EXPECT_EQ(hooks.defaultSpotCookie(), cookie);

    Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
    const auto keywordOn = [&](int keyword) { return (global.globalKeywords[keyword >> 6] >> (keyword & 63)) & 1; };
    ActiveLight record;
    record.light = &b;
    hooks.prepareLightPass(record);
    EXPECT_EQ(keywordOn(kLightKeywordSpot), 1u);
    EXPECT_EQ(keywordOn(kLightKeywordPoint), 0u);
    record.light = &a;
    hooks.prepareLightPass(record);
    EXPECT_EQ(keywordOn(kLightKeywordSpot), 0u);
    EXPECT_EQ(keywordOn(kLightKeywordPoint), 1u);
    m_Settings->SetSpotCookie(nullptr);
    DeleteObject(cookie);

    // The ambient of the two paths: the sky colour times the intensity, unconverted.
    m_Settings->SetAmbientColors(ColorRGBAf(0.5f, 0.25f, 0.125f, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    m_Settings->SetAmbientIntensity(2);
    const ColorRGBAf ambient = hooks.ambientSkyColor();
    EXPECT_EQ(ambient.r, 1.0f);
    EXPECT_EQ(ambient.g, 0.5f);
    EXPECT_EQ(ambient.b, 0.25f);
    EXPECT_EQ(ambient.a, 2.0f);

    // Whether the forward-drawn receivers need their depth: the cull's main light is directional with shadows.
    CameraCullResults results;
    EXPECT_FALSE(hooks.mainLightHasDirectionalShadows(results));
    ShadowedLight shadowed;
    ActiveLight main;
    main.type = kLightTypeDirectional;
    main.castsShadows = 1;
    main.shadowedLight = &shadowed;
    results.scene.activeLights.lights.push_back(main);
    results.scene.activeLights.groupCounts[0] = 1;
    results.scene.activeLights.hasMainLight = true;
    EXPECT_TRUE(hooks.mainLightHasDirectionalShadows(results));
    results.scene.activeLights.lights[0].type = kLightTypeSpot;
    EXPECT_FALSE(hooks.mainLightHasDirectionalShadows(results));
}

// The camera's lightmap fade: over the last fifth of the shadow distance (the quality level's, within the far
// clip) from the camera with close fit, from the fade sphere's centre with stable fit; no fade without a quality
// level or a shadow distance; the paths read it through their seam.
class CameraLightmapFadeTest : public VisibleLightsTest {
protected:
    void SetUp() override
    {
        RegisterQualitySettingsClassLifecycle();
        VisibleLightsTest::SetUp();
    }
};

TEST_F(CameraLightmapFadeTest, EndsAtTheShadowDistance)
{
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 0, ColorRGBAf(0, 0, 0, 1));
    camera.SetFar(1000.0f);
    camera.SetFieldOfView(60.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(CalculateCameraLightmapFade(camera), Vector4f(0, infinity, 0, 1));

    auto* quality = ObjectTest::MakeObject<QualitySettings>();
    quality->GetQualitySettings().resize(1);
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, quality);
    QualitySetting& level = quality->GetQualitySettings()[0];
    struct Case {
        const char* name;
        float shadowDistance;
        int32_t projection;
        float farClip;
        Vector4f fade;
    };
    // Stable fit at 60 degrees: the sphere's centre 0.26667 of the distance ahead, its radius the rest.
    const float radius = 50.0f * (1.0f - 0.4f * (1.0f - 60.0f / 180.0f));
    const Case cases[] = {
        {"close fit, 50", 50.0f, 0, 1000.0f, Vector4f(0, 20, 0.1f, -4)},
        {"close fit, the far clip nearer", 50.0f, 0, 40.0f, Vector4f(0, 1, 0.125f, -4)},
        {"stable fit, 50", 50.0f, 1, 1000.0f, Vector4f(0, 20, 0.1f, -(radius - 10.0f) * 0.1f)},
        {"no shadow distance", 0.0f, 0, 1000.0f, Vector4f(0, infinity, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.shadowDistance = c.shadowDistance;
        level.shadowProjection = c.projection;
        camera.SetFar(c.farClip);
        const Vector4f fade = CalculateCameraLightmapFade(camera);
        EXPECT_EQ(fade.x, c.fade.x);
        EXPECT_FLOAT_EQ(fade.y, c.fade.y);
        EXPECT_NEAR(fade.z, c.fade.z, 1e-6f);
        EXPECT_NEAR(fade.w, c.fade.w, 1e-5f);
    }
    level.shadowDistance = 50.0f;
    level.shadowProjection = 0;
    camera.SetFar(1000.0f);
    EXPECT_EQ(GetDeferredLightingHooks().lightmapFade(camera), CalculateCameraLightmapFade(camera));
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
    DeleteObject(quality);
}
