// Lens flare records, their per-camera fading and the sheet cells, without a device.
#include "Runtime/Rendering/FlareManager.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks flare fading through the one shared flare manager and, without a camera, the pure
// function that cuts a sheet into cells. The fixture gives an orthographic camera a flare layer,
// which is what makes the manager keep brightness for it. A test then adds lights, advances the
// fade in fixed steps and reads the brightness back by handle, so results depend on the number of
// steps taken. Nothing is drawn, so the flare description that the lights share can stay empty.
class FlareManagerTest : public CameraTest::CameraFixture {
protected:
    void RegisterClasses() override { RegisterScreenEffectClassLifecycles(); }
    void SetUp() override
    {
        CameraFixture::SetUp();
        // Orthographic and square: the viewport spans -5..5 on both axes in front of the camera at the origin.
        m_Camera = &MakeCamera("Camera");
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(5);
        m_Camera->SetAspect(1);
        m_Camera->SetFar(100);
        AddFlareLayer(*m_Camera);
    }
    void TearDown() override
    {
        // A raycast installed by one test would otherwise stay in the table and decide which
        // flares show in the next.
        ResetSeamTable<FlareRaycastHooks>();
        CameraFixture::TearDown();
    }
    // The layer is attached before AddToManager because it joins the manager with the camera of
    // its own game object.
    static void AddFlareLayer(Camera& camera)
    {
        auto* layer = static_cast<FlareLayer*>(
            CreateObjectFromClassID(FlareLayer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        camera.GetGameObject().AddComponentInternal(layer);
        layer->AddToManager();
    }
    // The 6 is the ignored-layer mask, 1 the brightness and 3 the fade speed; the expected numbers
    // in the tests follow from these.
    int AddLight(const Vector3f& position, bool directional = false)
    {
        const int handle = GetFlareManager().AddFlare();
        GetFlareManager().UpdateFlare(handle, &m_Flare, position, directional, ColorRGBAf(1, 1, 1, 1), 6, 1, 3);
        return handle;
    }
    // Valid only while m_Camera has its flare layer: GetBrightness returns null otherwise, and it
    // is dereferenced unchecked.
    float Brightness(int handle) const { return (*GetFlareManager().GetBrightness(*m_Camera))[size_t(handle)]; }
    // One step of 0.1 at speed 3 moves a flare up by 0.3 or down by 0.15.
    void Frame() { GetFlareManager().UpdateVisibility(*m_Camera, 0.1f); }

    Camera* m_Camera = nullptr;
    Flare m_Flare;
};

TEST_F(FlareManagerTest, FadesInAtItsSpeedAndOutAtHalfOfIt)
{
    const int handle = AddLight(Vector3f(0, 0, 10));
    // The fourth step would reach 1.2 and is held at 1.
    const float in[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float expected : in) {
        Frame();
        EXPECT_NEAR(Brightness(handle), expected, 1e-6f);
    }
    // Same handle, now at x = 20 and outside the viewport, so the fade out starts from the 1
    // already reached.
    GetFlareManager().UpdateFlare(handle, &m_Flare, Vector3f(20, 0, 10), false, ColorRGBAf(1, 1, 1, 1), 6, 1, 3);
    // The seventh step would take 0.1 to -0.05 and is held at 0.
    const float out[] = {0.85f, 0.7f, 0.55f, 0.4f, 0.25f, 0.1f, 0.0f, 0.0f};
    for (float expected : out) {
        Frame();
        EXPECT_NEAR(Brightness(handle), expected, 1e-5f);
    }
}

TEST_F(FlareManagerTest, OnlyLightsStrictlyInsideTheViewportAndBeforeTheFarPlaneShow)
{
    const struct {
        Vector3f position;
        bool directional;
        bool shows;
    } kCases[] = {
        {Vector3f(0, 0, 10), false, true},   {Vector3f(-4.9f, 4.9f, 10), false, true},
        {Vector3f(-5, 0, 10), false, false}, {Vector3f(5, 0, 10), false, false},
        {Vector3f(0, -5, 10), false, false}, {Vector3f(0, 5, 10), false, false},
        {Vector3f(0, 0, 150), false, false},  // beyond the far plane
        {Vector3f(0, 0, 1), true, true},      // a direction is never tested against the far plane
        {Vector3f(6, 0, 1), true, false},     // a direction off to the side
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y << ", " << c.position.z);
        const int handle = AddLight(c.position, c.directional);
        Frame();
        EXPECT_NEAR(Brightness(handle), c.shows ? 0.3f : 0.0f, 1e-6f);
        GetFlareManager().RemoveFlare(handle);
    }
}

// The hook is a plain function pointer, so its lambda cannot capture; the answer and the received
// arguments pass through these globals.
bool s_Blocked = false;
UInt32 s_Mask = 0;
float s_Length = 0;

TEST_F(FlareManagerTest, ARayHitHidesTheFlareAndTheIgnoredLayersAreLeftOutOfTheRay)
{
    SetFlareRaycastHooks({.raycast = [](const Vector3f&, const Vector3f&, float length, UInt32 mask) {
        s_Mask = mask;
        s_Length = length;
        return s_Blocked;
    }});
    const int handle = AddLight(Vector3f(0, 0, 10));
    s_Blocked = false;
    Frame();
    EXPECT_NEAR(Brightness(handle), 0.3f, 1e-6f);
    // Ignored layers 6 are bits 1 and 2, so the ray's mask is every other bit.
    EXPECT_EQ(s_Mask, ~6u);
    EXPECT_FLOAT_EQ(s_Length, 10);
    s_Blocked = true;
    Frame();
    EXPECT_NEAR(Brightness(handle), 0.15f, 1e-6f);
    GetFlareManager().UpdateFlare(handle, &m_Flare, Vector3f(0, 0, 1), true, ColorRGBAf(1, 1, 1, 1), 6, 1, 3);
    Frame();
    // A directional light has no distance to measure, so the ray gets a fixed length instead of
    // the 10 above.
    EXPECT_FLOAT_EQ(s_Length, 10000);
}

TEST_F(FlareManagerTest, FreedHandlesAreReusedLowestFirstAndStartDarkForEveryCamera)
{
    Camera& second = MakeCamera("Second");
    AddFlareLayer(second);
    const int a = AddLight(Vector3f(0, 0, 10));
    const int b = AddLight(Vector3f(1, 0, 10));
    EXPECT_EQ(b, a + 1);
    Frame();
    // Brightness is kept per camera, so the second needs its own step; without it, its 0 after the
    // reuse would prove nothing.
    GetFlareManager().UpdateVisibility(second, 0.1f);
    GetFlareManager().RemoveFlare(a);
    EXPECT_EQ(GetFlareManager().AddFlare(), a);
    EXPECT_EQ(Brightness(a), 0.0f);
    EXPECT_EQ((*GetFlareManager().GetBrightness(second))[size_t(a)], 0.0f);
    EXPECT_NEAR(Brightness(b), 0.3f, 1e-6f);
    // A camera whose layer leaves has no brightness any more.
    GetFlareManager().RemoveCamera(second);
    EXPECT_EQ(GetFlareManager().GetBrightness(second), nullptr);
}

TEST(FlareCellTest, LayoutsCutTheSheetIntoTheirImages)
{
    // Small images count on from the larger ones, row by row. Layout 1, image 10 is small image 7:
    // column 1, row 3 of the lower right quarter, so w starts at 0.5 + 3 * 0.125 = 0.875. Layout 4
    // is a 3 by 3 grid, where image 5 is column 2, row 1.
    const struct {
        SInt32 layout;
        UInt32 image;
        FlareCell cell;
    } kCases[] = {
        {0, 0, {0, 1, 0, 0.5f}},        {0, 1, {0, 0.5f, 0.5f, 0.75f}}, {0, 4, {0.5f, 1, 0.75f, 1}},
        {1, 0, {0, 1, 0, 0.5f}},        {1, 2, {0, 0.5f, 0.75f, 1}},    {1, 3, {0.5f, 0.75f, 0.5f, 0.625f}},
        {1, 10, {0.75f, 1, 0.875f, 1}}, {3, 3, {0.5f, 1, 0.5f, 1}},     {4, 5, {2 / 3.0f, 1, 1 / 3.0f, 2 / 3.0f}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " image " << c.image);
        const FlareCell got = GetFlareCell(c.layout, c.image, 0, 0);
        EXPECT_FLOAT_EQ(got.uMin, c.cell.uMin);
        EXPECT_FLOAT_EQ(got.uMax, c.cell.uMax);
        EXPECT_FLOAT_EQ(got.wMin, c.cell.wMin);
        EXPECT_FLOAT_EQ(got.wMax, c.cell.wMax);
    }
    // Half a texel comes off every edge, except the minimum edges of layout 1's first three images.
    const FlareCell inset = GetFlareCell(3, 0, 0.01f, 0.02f);
    EXPECT_FLOAT_EQ(inset.uMin, 0.01f);
    EXPECT_FLOAT_EQ(inset.uMax, 0.49f);
    EXPECT_FLOAT_EQ(inset.wMin, 0.02f);
    EXPECT_FLOAT_EQ(inset.wMax, 0.48f);
    // Without the inset this cell is u 0 to 0.5 and w 0.5 to 0.75; only the maxima move, to 0.49
    // and 0.73.
    const FlareCell kept = GetFlareCell(1, 1, 0.01f, 0.02f);
    EXPECT_FLOAT_EQ(kept.uMin, 0);
    EXPECT_FLOAT_EQ(kept.wMin, 0.5f);
    EXPECT_FLOAT_EQ(kept.uMax, 0.49f);
    EXPECT_FLOAT_EQ(kept.wMax, 0.73f);
}

}  // namespace
