/*
 * Checks the image's vertices, fill state and hit tests against numbers worked out by hand.
 * MakeImage puts an image on the fixture's canvas, Filled returns its vertices and PositionsText
 * turns them into text in corner order. Positions are relative to the pivot, so a centred 100 by
 * 100 image spans -50 to 50. The hit tests use screen points instead and run Frame before the
 * first query.
 */
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "Runtime/Canvas/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace UIGraphicsTest {
using namespace VexilEngine;
using VexilEngine::UI::Image;
using Verts = std::vector<VexilEngine::UIVertex>;

namespace {

class ImageTest : public UIGraphicsTest {
protected:
    void SetUp() override
    {
        UIGraphicsTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the canvas would be made on a half-built fixture.
        if (HasFatalFailure())
            return;
        m_Canvas = MakeCanvas("Canvas");
        m_Texture = MakeTexture(200, 100, Color{1, 1, 1, 1});
    }
    Image* MakeImage(float w, float h, Sprite* sprite, Image::Type type = Image::Type::Simple)
    {
        auto* image = MakeGraphic<Image>("Image", m_Canvas->get_gameObject(), 100, 100, w, h);
        image->set_sprite(sprite);
        image->set_type(type);
        return image;
    }
    // Cut from the corner at 0,0 of the shared texture, which is 100 pixels high, so size must not
    // exceed 100.
    Sprite* Square(float size, Vector4 border = {}) { return MakeSprite(m_Texture, Rect{0, 0, size, size}, border); }
    // Rounding to hundredths merges vertices on the same edge and lets the set be compared exactly
    // with literals such as 1.67.
    static std::set<float> Xs(const Verts& verts)
    {
        std::set<float> xs;
        for (const auto& v : verts)
            xs.insert(std::round(v.position.x * 100.0f) / 100.0f);
        return xs;
    }
    Canvas* m_Canvas = nullptr;
    Texture2D* m_Texture = nullptr;
};

TEST_F(ImageTest, SlicingScalesBordersThatDoNotFitAndFallsBackToOneQuadWithoutBorders)
{
    Image* plain = MakeImage(100, 100, MakeSprite(m_Texture, Rect{0, 0, 200, 100}), Image::Type::Sliced);
    plain->set_preserveAspect(true);
    EXPECT_EQ(PositionsText(Filled(plain)), "(-50,-50) (-50,50) (50,50) (50,-50)") << "no aspect kept";

    // The borders need 8 + 4 = 12 units but have 10, so both shrink by 10/12. The left one ends at
    // -5 + 6.67 = 1.67, just where the right one begins.
    Image* narrow = MakeImage(10, 10, Square(16, Vector4{8, 0, 4, 0}), Image::Type::Sliced);
    const Verts sliced = Filled(narrow);
    // Nine quads of four vertices: parts of no width or height are still emitted. Without the
    // centre, eight quads remain.
    EXPECT_EQ(sliced.size(), 36u);
    EXPECT_EQ(Xs(sliced), (std::set<float>{-5.0f, 1.67f, 5.0f})) << "6.67 and 3.33 with a centre of no width";

    narrow->set_fillCenter(false);
    EXPECT_EQ(Filled(narrow).size(), 32u);
    EXPECT_EQ(narrow->get_preferredWidth(), 12.0f) << "the borders' sum";
    EXPECT_EQ(narrow->get_flexibleWidth(), -1.0f);
}

TEST_F(ImageTest, PreserveAspectShrinksAboutThePivotAndNativeSizeTakesTheSprite)
{
    // The sprite is twice as wide as high, so at a width of 100 it gets a height of 50, from -25
    // to 25 about the centred pivot.
    Image* wide = MakeImage(100, 100, MakeSprite(m_Texture, Rect{0, 0, 200, 100}));
    wide->set_preserveAspect(true);
    EXPECT_EQ(PositionsText(Filled(wide)), "(-50,-25) (-50,25) (50,25) (50,-25)");
    wide->SetNativeSize();
    EXPECT_EQ(wide->get_rectTransform()->get_sizeDelta().x, 200.0f);
    EXPECT_EQ(wide->get_rectTransform()->get_sizeDelta().y, 100.0f);
    EXPECT_EQ(wide->get_preferredHeight(), 100.0f);
}

TEST_F(ImageTest, TilingIsCappedAtAHundredTilesAnAxisWhateverTheTileSize)
{
    // 1000 / 5 would be 200 columns, over the cap, while the single row is within it. The result
    // is still 100 by 100, because passing the cap on one axis changes the tile on both.
    Image* strip = MakeImage(1000, 5, Square(5), Image::Type::Tiled);
    EXPECT_EQ(Filled(strip).size(), 100u * 100u * 4u) << "both tile sizes replaced";
    Image* few = MakeImage(20, 10, Square(5), Image::Type::Tiled);
    EXPECT_EQ(Filled(few).size(), 4u * 2u * 4u);

    // Edges and corners only without the centre: 2 rows of left and right edges, 2 columns of bottom and top, 4 corners.
    Image* framed = MakeImage(24, 24, Square(16, Vector4{4, 4, 4, 4}), Image::Type::Tiled);
    // The tile is 16 - 4 - 4 = 8 wide and the space inside the borders 24 - 8 = 16, hence two
    // tiles along each side.
    framed->set_fillCenter(false);
    EXPECT_EQ(Filled(framed).size(), (2u * 2u + 2u * 2u + 4u) * 4u);

    // Tiles of no size (borders as wide as the sprite), of an infinite size (no reference pixels), and a rectangle
    // so far from its pivot that a tile's width is lost in its position: each returns within the cap.
    struct Case {
        const char* name;
        Vector4 border;
        float referencePixels;
        Vector2 pivot;
    };
    // The tile sizes are 16 - 16 = 0 for zero and 16 - 24 = -8 for negative. In the far case
    // positions lie near 3e11, where neighbouring floats are 32768 apart, so adding 16 changes
    // nothing and a loop stepping by position would not end.
    for (const Case& c : {Case{"zero", {8, 8, 8, 8}, 100, {0.5f, 0.5f}}, Case{"infinite", {}, 0, {0.5f, 0.5f}},
                          Case{"far", {}, 100, {-1e9f, 0.5f}}, Case{"negative", {12, 12, 12, 12}, 100, {0.5f, 0.5f}}}) {
        // The reference pixels belong to the canvas that the images share, so they are set before
        // Filled and put back to 100 after each case.
        auto* native = reinterpret_cast<::UI::Canvas*>(m_Canvas->GetCachedPtr());
        native->SetReferencePixelsPerUnit(c.referencePixels);
        Image* damaged = MakeImage(300, 300, Square(16, c.border), Image::Type::Tiled);
        damaged->get_rectTransform()->set_pivot(c.pivot);
        const Verts verts = Filled(damaged);
        // The bound is a full centre of 100 by 100 tiles, four edges of 100 tiles and four
        // corners, at four vertices a quad.
        EXPECT_LE(verts.size(), size_t(100 * 100 * 4 + 4 * 100 * 4 + 16)) << c.name;
        native->SetReferencePixelsPerUnit(100.0f);
    }
}

TEST_F(ImageTest, FillSettersClampAndLoadingRepairsTheOrigin)
{
    Image* image = MakeImage(10, 10, Square(16), Image::Type::Filled);
    image->set_fillAmount(1.5f);
    EXPECT_EQ(image->get_fillAmount(), 1.0f);
    // The origin survives the next call because a new image already has the method Radial360.
    image->set_fillOrigin(2);
    image->set_fillMethod(Image::FillMethod::Radial360);
    EXPECT_EQ(image->get_fillOrigin(), 2) << "the same method keeps the origin";
    image->set_fillMethod(Image::FillMethod::Radial90);
    EXPECT_EQ(image->get_fillOrigin(), 0);

    struct Case {
        Image::FillMethod method;
        int32_t origin, expected;
    };
    for (const Case& c : {Case{Image::FillMethod::Vertical, 3, 0}, Case{Image::FillMethod::Radial90, 3, 3},
                          Case{Image::FillMethod::Radial360, 5, 0}, Case{Image::FillMethod::Horizontal, 1, 1},
                          Case{Image::FillMethod::Radial180, -1, 0}}) {
        // Written straight to the fields, as loading would, since the setters would clamp or reset
        // these values first.
        image->m_FillMethod = c.method;
        image->m_FillOrigin = c.origin;
        // NaN fails both comparisons of an ordinary clamp and would pass through it, so the
        // expected 0 needs handling of its own.
        image->m_FillAmount = std::nanf("");
        image->OnAfterDeserialize();
        EXPECT_EQ(image->get_fillOrigin(), c.expected) << int(c.method) << " " << c.origin;
        EXPECT_EQ(image->get_fillAmount(), 0.0f);
    }
    image->m_Type = Image::Type(7);
    EXPECT_EQ(Filled(image).size(), 0u) << "an unknown type draws nothing";
}

TEST_F(ImageTest, FillsCutLinearlyAndSweepRadially)
{
    Image* image = MakeImage(100, 100, Square(100), Image::Type::Filled);
    // A share this small gives no quad at all instead of a sliver.
    image->set_fillAmount(0.0005f);
    EXPECT_EQ(Filled(image).size(), 0u);

    // The method goes first, since changing it resets the origin to 0. Origin 1 is then the right
    // side, and half the width leaves x from 0 to 50.
    image->set_fillMethod(Image::FillMethod::Horizontal);
    image->set_fillOrigin(1);
    image->set_fillAmount(0.5f);
    const Verts right = Filled(image);
    EXPECT_EQ(PositionsText(right), "(0,-50) (0,50) (50,50) (50,-50)");
    EXPECT_FLOAT_EQ(right[0].uv0.x, right[2].uv0.x * 0.5f) << "the right half of the sprite's uvs";
    // Guards the check above, which uvs that are all zero would also pass.
    EXPECT_GT(right[2].uv0.x, 0.0f);

    // The switch resets the origin to the bottom. A clockwise sweep from there covers the lower
    // left quarter first.
    image->set_fillMethod(Image::FillMethod::Radial360);
    image->set_fillAmount(0.25f);
    EXPECT_EQ(PositionsText(Filled(image)), "(-50,-50) (-50,0) (0,0) (0,-50)") << "one whole quarter";

    // The sweep starts at the left edge and stops at the diagonal. The bottom right corner moves
    // onto the top right one, so the triangle is still sent as four vertices. Counterclockwise,
    // the top left corner moves instead.
    image->set_fillMethod(Image::FillMethod::Radial90);
    image->set_fillAmount(0.5f);
    EXPECT_EQ(PositionsText(Filled(image)), "(-50,-50) (-50,50) (50,50) (50,50)");
    image->set_fillClockwise(false);
    EXPECT_EQ(PositionsText(Filled(image)), "(-50,-50) (50,50) (50,50) (50,-50)");

    // A full sweep must give one plain quad, not two or four pieces, here with the
    // counterclockwise direction still set.
    for (Image::FillMethod method :
         {Image::FillMethod::Radial90, Image::FillMethod::Radial180, Image::FillMethod::Radial360}) {
        image->set_fillMethod(method);
        image->set_fillAmount(1.0f);
        EXPECT_EQ(PositionsText(Filled(image)), "(-50,-50) (-50,50) (50,50) (50,-50)") << int(method);
    }
}

TEST_F(ImageTest, TheAlphaTestReadsTheSpritePixelUnderThePoint)
{
    Texture2D* halves = MakeSplitTexture(10, 10, 5, Color{1, 1, 1, 0.4f}, Color{1, 1, 1, 0.6f});
    // The image covers screen x 100..200, y 100..200; its left half shows the texture's left half.
    Image* image = MakeImage(100, 100, MakeSprite(halves, Rect{0, 0, 10, 10}));
    Frame();
    image->set_eventAlphaThreshold(0.5f);
    // x 120 lies a fifth of the way across, at pixel 2 with alpha 0.4; x 180 falls on pixel 8 with
    // alpha 0.6.
    EXPECT_FALSE(image->IsRaycastLocationValid(Vector2{120, 150}, nullptr));
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{180, 150}, nullptr));
    image->set_eventAlphaThreshold(1.0f);
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{120, 150}, nullptr));

    // Only an override sprite: mapped through it.
    image->set_sprite(nullptr);
    // The same point now maps to 5 + 0.2 * 5 = 6 in the texture, in the half with alpha 0.6.
    image->set_overrideSprite(MakeSprite(halves, Rect{5, 0, 5, 10}));
    image->set_eventAlphaThreshold(0.5f);
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{120, 150}, nullptr));

    // A tiled sprite whose borders leave no tile answers from the pixel where its tile would start (x 5, alpha 0.6).
    image->set_overrideSprite(MakeSprite(halves, Rect{0, 0, 10, 10}, Vector4{5, 5, 5, 5}));
    image->set_type(Image::Type::Tiled);
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{150, 150}, nullptr));
    // Raised just above 0.6 to show that the hit before came from the pixel's alpha and not from
    // accepting every point.
    image->set_eventAlphaThreshold(0.65f);
    EXPECT_FALSE(image->IsRaycastLocationValid(Vector2{150, 150}, nullptr));
}

// A stored pivot of NaN, or a point that is not a number, maps to no pixel: outside the image, and no texture read
// at NaN.
TEST_F(ImageTest, APointThatMapsToNoNumberIsOutsideTheImage)
{
    // Opaque throughout, so a refusal below can only come from the NaN and not from a pixel's
    // alpha.
    Texture2D* opaque = MakeTexture(10, 10, Color{1, 1, 1, 1});
    Image* image = MakeImage(100, 100, MakeSprite(opaque, Rect{0, 0, 10, 10}));
    Frame();
    image->set_eventAlphaThreshold(0.5f);
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{150, 150}, nullptr));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(image->IsRaycastLocationValid(Vector2{nan, 150}, nullptr));
    // Here the point is a proper number and the NaN enters through the rectangle instead.
    image->get_rectTransform()->set_pivot(Vector2{nan, 0.5f});
    EXPECT_FALSE(image->IsRaycastLocationValid(Vector2{150, 150}, nullptr));
}

TEST_F(ImageTest, AnUnreadableTextureLetsTheClickThroughWithAnError)
{
    // Fully transparent, so if its pixels could be read, a threshold of 0.5 would refuse the
    // click; acceptance shows that the unreadable case was taken.
    Texture2D* locked = MakeTexture(4, 4, Color{1, 1, 1, 0});
    // The second argument gives up the readable copy of the pixels.
    locked->Apply(false, true);
    Image* image = MakeImage(100, 100, MakeSprite(locked, Rect{0, 0, 4, 4}));
    Frame();
    {
        ::LogCapture log;
        // The threshold has not been set yet, so this runs with the initial 1. The inner block
        // ends the first capture before the second begins.
        EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{150, 150}, nullptr));
        EXPECT_EQ(log.Stop().find("Using clickAlphaThreshold"), std::string::npos) << "a threshold of 1 reads nothing";
    }
    image->set_eventAlphaThreshold(0.5f);
    ::LogCapture log;
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{150, 150}, nullptr));
    const std::string printed = log.Stop();
    // The message contains the object's name, which is the "Image" passed in MakeImage; renaming
    // it there breaks this match.
    EXPECT_NE(printed.find("Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. "),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find(" Also make sure to disable sprite packing for this sprite."), std::string::npos);
}

}  // namespace
}  // namespace UIGraphicsTest
