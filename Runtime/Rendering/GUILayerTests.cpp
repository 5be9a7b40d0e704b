// The GUI layer's registry, hit test and the GUI texture's geometry, without a device.
#include "Runtime/Rendering/GUILayer.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/GUITexture.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Puts a GUI layer on a camera's game object. New elements are merely queued, so the tests call
// RenderGUILayer to apply the queue before they expect a hit; here the draw serves the registry,
// not the picture.
class GUILayerTest : public CameraTest::CameraFixture {
protected:
    void RegisterClasses() override { RegisterScreenEffectClassLifecycles(); }
    void SetUp() override
    {
        CameraFixture::SetUp();
        m_Camera = &MakeCamera("Camera");
        m_Layer = static_cast<GUILayer*>(
            CreateObjectFromClassID(GUILayer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Camera->GetGameObject().AddComponentInternal(m_Layer);
    }
    // A texture element covering the pixel rect (x, y, w, h) of the camera, at local z, on a layer.
    GUITexture& MakeElement(const char* name, const Rectf& rect, float z, UInt32 layer = 0, bool active = true)
    {
        Vexil::GameObject& gameObject = MakeGameObject(name, false);
        gameObject.SetLayer(layer);
        gameObject.GetTransformPtr()->SetLocalPosition(Vector3f(0, 0, z));
        // With position and scale 0 in x and y, GetScreenRect's viewport terms vanish and the
        // pixel inset alone is the rectangle. The z position is left free to set the order.
        gameObject.GetTransformPtr()->SetLocalScale(Vector3f(0, 0, 1));
        auto* element = static_cast<GUITexture*>(
            CreateObjectFromClassID(GUITexture::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        // Reset zeroes the inset and the borders, so it has to come before SetPixelInset.
        element->Reset();
        element->SetPixelInset(rect);
        gameObject.AddComponentInternal(element);
        // Activation comes last, when the layer, transform and inset are already in place.
        if (active)
            gameObject.Activate();
        return *element;
    }
    GUIElement* HitAt(float x, float y) { return m_Layer->HitTest(Vector3f(x, y, 0)); }

    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
};

TEST_F(GUILayerTest, HigherZWinsAndEqualZGoesToTheLowerInstanceID)
{
    // The first two overlap from 150 to 300 on both axes: (120, 120) lies in low alone, (320, 320)
    // in high alone, and (200, 200) in both, where z 2 beats z 1.
    GUITexture& low = MakeElement("low", Rectf(100, 100, 200, 200), 1);
    GUITexture& high = MakeElement("high", Rectf(150, 150, 200, 200), 2);
    GUITexture& a = MakeElement("a", Rectf(600, 100, 100, 100), 5);
    GUITexture& b = MakeElement("b", Rectf(600, 100, 100, 100), 5);
    // Which of the two got the lower ID is looked up, not assumed from the order of creation.
    GUITexture& lowerID = a.GetInstanceID() < b.GetInstanceID() ? a : b;
    m_Layer->RenderGUILayer();
    EXPECT_EQ(HitAt(120, 120), &low);
    EXPECT_EQ(HitAt(200, 200), &high);
    EXPECT_EQ(HitAt(320, 320), &high);
    EXPECT_EQ(HitAt(650, 150), &lowerID);
    EXPECT_EQ(HitAt(50, 50), nullptr);
}

TEST_F(GUILayerTest, EdgesAreHalfOpenOnBothAxes)
{
    // Covers x from 100 up to 150 and y from 200 up to 240; the far edges belong to the outside,
    // so two touching elements never both claim a point on the shared edge.
    GUITexture& element = MakeElement("e", Rectf(100, 200, 50, 40), 0);
    m_Layer->RenderGUILayer();
    const struct {
        float x, y;
        bool inside;
    } kCases[] = {
        {100, 200, true},                           // left and bottom edges are inside
        {149.9f, 239.9f, true}, {150, 220, false},  // right edge
        {120, 240, false},                          // top edge
        {99.9f, 220, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(HitAt(c.x, c.y), c.inside ? &element : nullptr);
    }
}

TEST_F(GUILayerTest, IgnoreRaycastIsNeverHitAndMaskedLayersAreNeitherDrawnNorHit)
{
    // At z 9 this element would beat the one at z 1 if layer 2 were not taken out of the mask.
    MakeElement("ignored", Rectf(0, 0, 500, 500), 9, 2);
    GUITexture& under = MakeElement("under", Rectf(0, 0, 500, 500), 1);
    GUITexture& masked = MakeElement("masked", Rectf(600, 0, 100, 100), 1, 5);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(HitAt(10, 10), &under);
    EXPECT_EQ(HitAt(650, 50), &masked);
    // No draw is needed after this: HitTest reads the culling mask on each call, unlike the
    // registry, which changes at a draw.
    m_Camera->SetCullingMask(~(1u << 5));
    EXPECT_EQ(HitAt(650, 50), nullptr);
}

TEST_F(GUILayerTest, ViewportPointsScaleToTheWholeWindowAndItsEdgesAreOutside)
{
    // The window is twice as wide as the camera's viewport, so the two possible scales give
    // different answers: by the window, v.x = 0.5 becomes 500 and hits the element at 490 to 510;
    // by the camera's own 500 pixels it would become 250 and miss.
    GetCameraManager().SetWindowRect(Rectf(0, 0, 1000, 500));
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    // (250, 250) in the left-half camera is v = (0.5, 0.5), tested at (500, 250).
    GUITexture& element = MakeElement("e", Rectf(490, 240, 20, 20), 0);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(HitAt(250, 250), &element);
    EXPECT_EQ(HitAt(500, 250), nullptr);  // v.x = 1: outside the viewport
    EXPECT_EQ(HitAt(-1, 250), nullptr);
}

TEST_F(GUILayerTest, ChangesTakeEffectAtTheNextDrawInTheirOrder)
{
    GUITexture& element = MakeElement("e", Rectf(0, 0, 100, 100), 0);
    EXPECT_EQ(HitAt(10, 10), nullptr);  // queued, not yet applied
    m_Layer->RenderGUILayer();
    EXPECT_EQ(HitAt(10, 10), &element);
    // Disabled and enabled again before a draw: both apply, the element stays.
    element.SetEnabled(false);
    // Queues a removal followed by an addition. Replaying them the other way round would end with
    // the element unregistered.
    element.SetEnabled(true);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(HitAt(10, 10), &element);
    // Enabled then disabled before any draw: unregistered at the end.
    GUITexture& other = MakeElement("other", Rectf(200, 0, 100, 100), 0);
    // Activation queued an addition and this queues a removal, so one draw applies both and the ID
    // ends up absent.
    other.SetEnabled(false);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(HitAt(210, 10), nullptr);
    EXPECT_EQ(GetGUIElementRegistry()->GetRegistered().count(other.GetInstanceID()), 0u);
}

TEST_F(GUILayerTest, DestroyedElementsAreSkippedAndALayerWithoutCameraHitsNothing)
{
    GUITexture& element = MakeElement("e", Rectf(0, 0, 100, 100), 0);
    m_Layer->RenderGUILayer();
    // Taken before the destruction, after which the reference may no longer be used.
    const SInt32 id = element.GetInstanceID();
    DestroyComponent(element);
    // No draw has run since the destruction, so the removal is still unapplied; the hit test
    // passes over the ID because it no longer resolves to an element.
    EXPECT_EQ(HitAt(10, 10), nullptr);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(GetGUIElementRegistry()->GetRegistered().count(id), 0u);

    Vexil::GameObject& bare = MakeGameObject("bare");
    auto* layer = static_cast<GUILayer*>(
        CreateObjectFromClassID(GUILayer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    bare.AddComponentInternal(layer);
    // Covers the tested point, so the null result below comes from the missing camera and not from
    // an empty spot.
    MakeElement("f", Rectf(0, 0, 100, 100), 0);
    // Applies the queued addition even though this layer has no camera to draw for.
    layer->RenderGUILayer();
    EXPECT_EQ(layer->HitTest(Vector3f(10, 10, 0)), nullptr);
}

TEST_F(GUILayerTest, ScreenRectFollowsPositionScaleAndInset)
{
    // The scale is 0 in x and y, so the size is the inset's 64 x 64. Centred in 800 x 600, the
    // corner is 800 * 0.5 - 32 = 368 and 600 * 0.5 - 32 = 268.
    GUITexture& element = MakeElement("e", Rectf(-32, -32, 64, 64), 0);
    Transform& transform = *element.GetGameObject().GetTransformPtr();
    const Rectf viewport(0, 0, 800, 600);
    transform.SetLocalPosition(Vector3f(0.5f, 0.5f, 0));
    Rectf r = element.GetScreenRect(viewport);
    EXPECT_FLOAT_EQ(r.x, 368);
    EXPECT_FLOAT_EQ(r.y, 268);
    EXPECT_FLOAT_EQ(r.width, 64);
    EXPECT_FLOAT_EQ(r.height, 64);
    // Scale 1 at the origin: as large as the viewport, centred on its bottom-left corner.
    element.SetPixelInset(Rectf(0, 0, 0, 0));
    transform.SetLocalPosition(Vector3f(0, 0, 0));
    transform.SetLocalScale(Vector3f(1, 1, 1));
    // The viewport's own origin, 50 and 70, must not show in the result: x is 800 * (0 - 0.5) =
    // -400 and y is 600 * (0 - 0.5) = -300.
    r = element.GetScreenRect(Rectf(50, 70, 800, 600));
    EXPECT_FLOAT_EQ(r.x, -400);
    EXPECT_FLOAT_EQ(r.y, -300);
    EXPECT_FLOAT_EQ(r.width, 800);
    EXPECT_FLOAT_EQ(r.height, 600);
}

TEST(GUITextureGeometryTest, NineSliceKeepsCornerPixelsAndMapsBordersToUVs)
{
    // A 64 x 32 texture with borders L 8, R 8, T 4, B 4 into a 200 x 100 rect.
    EffectVertex v[16];
    UInt16 indices[54];
    GUITexture::BuildNineSlice(0, 0, 200, 100, 8, 8, 4, 4, 64, 32, ColorRGBA32(1, 2, 3, 4), v, indices);
    // Borders keep their pixel size at the ends: 200 - 8 = 192 across and 100 - 4 = 96 up.
    const float xs[4] = {0, 8, 192, 200}, ys[4] = {0, 4, 96, 100};
    // One array serves both axes, since 8 / 64 and 4 / 32 are both 0.125.
    const float uvs[4] = {0, 0.125f, 0.875f, 1};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const EffectVertex& vertex = v[4 * row + column];
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            EXPECT_EQ(vertex.x, xs[column]);
            EXPECT_EQ(vertex.y, ys[row]);
            EXPECT_EQ(vertex.z, 0);
            EXPECT_FLOAT_EQ(vertex.u, uvs[column]);
            EXPECT_FLOAT_EQ(vertex.v, uvs[row]);
            EXPECT_EQ(vertex.color, ColorRGBA32(1, 2, 3, 4));
        }
    }
    // The cell whose lower left vertex is 0 takes vertices 0, 1, 4 and 5. The ninth starts at
    // vertex 4 * 2 + 2 = 10, and its indices begin at 8 * 6 = 48.
    const UInt16 firstCell[6] = {0, 4, 1, 1, 4, 5};
    const UInt16 lastCell[6] = {10, 14, 11, 11, 14, 15};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(indices[i], firstCell[i]);
        EXPECT_EQ(indices[48 + i], lastCell[i]);
    }
}

TEST(GUITextureGeometryTest, PixelEdgesRoundHalfUp)
{
    // Halves go up, not away from zero: -10.5 + 0.5 = -10 stays -10, while -10.6 + 0.5 = -10.1 is
    // floored to -11.
    const struct {
        float in, out;
    } kCases[] = {{10.5f, 11}, {10.49f, 10}, {-10.5f, -10}, {-10.6f, -11}, {0, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(RoundGUIPixel(c.in), c.out) << c.in;
}

TEST_F(GUILayerTest, DefaultColourReachesTheVerticesAsHalfGrey)
{
    // MakeElement calls Reset, which sets the four channels to 0.5; 0.5 * 255 = 127.5 is expected
    // to come out as 128.
    GUITexture& element = MakeElement("e", Rectf(0, 0, 1, 1), 0);
    EXPECT_EQ(EffectColorToRGBA32(element.GetColor()), ColorRGBA32(128, 128, 128, 128));
}

}  // namespace
