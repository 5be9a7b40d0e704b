// Collections built at run time: quads from pixel rectangles (scales, trims, rotation), the sheet description,
// and the whole-texture sprite.
#include "Packages/SpriteToolkit/RuntimeCollections.h"
#include "Packages/SpriteToolkit/SheetDescription.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace RuntimeCollectionsTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

Transil::String* RuntimeTestStr(const char* text) { return Transil::String::New(text); }

// The engine object's hide flags (the script classes only set them).
int HideFlagsOf(VexilEngine::Object* object)
{
    // The leading :: selects the engine's own Object, because the using directive above also
    // brings in VexilEngine::Object. The object must still be alive, as its native pointer is
    // followed without a check.
    return int(reinterpret_cast<::Object*>(object->GetCachedPtr())->GetHideFlags());
}

Rect RectOf(float x, float y, float w, float h)
{
    Rect r;
    r.Set(x, y, w, h);
    return r;
}

class RuntimeCollectionTest : public SpriteEngineTest {
protected:
    Texture2D* MakeTexture(int w, int h)
    {
        // The name matters: the last test expects to find "tex" inside the names of the
        // collection, its game object and its material.
        auto* texture = Transil::New<Texture2D>(w, h, Texture2D::kFormatARGB32, false);
        texture->set_name(RuntimeTestStr("tex"));
        return texture;
    }
};

// The tolerance is tight enough to notice the 0.001 texel shift of the texture coordinates, which
// on a 64 texel side is about 0.0000156. The macro evaluates v twice, so pass an expression
// without side effects.
#define EXPECT_VEC(v, ex, ey)           \
    do {                                \
        EXPECT_NEAR((v).x, (ex), 1e-6); \
        EXPECT_NEAR((v).y, (ey), 1e-6); \
    } while (0)

TEST_F(RuntimeCollectionTest, ARegionInPixelsPerMeterIsAQuadAroundItsAnchor)
{
    Texture2D* texture = MakeTexture(64, 32);
    sk2dSpriteCollectionData* collection = SpriteCollectionGenerator::CreateFromTextureRegion(
        texture, sk2dSpriteCollectionSize::PixelsPerMeter(100), RectOf(0, 0, 64, 32), Vector2{32, 16});
    ASSERT_TRUE(Alive(collection));
    EXPECT_EQ(Transil::String::ToUtf8(collection->get_gameObject()->get_name()), "SpriteCollection");
    EXPECT_TRUE(collection->get_Transient());
    EXPECT_EQ(collection->version, 3);
    // The value is the inverse of an orthographic size: 2 belongs to 0.5 here, and the explicit
    // size of 5 further down gives 1 / 5 = 0.2.
    EXPECT_FLOAT_EQ(collection->invOrthoSize, 2.0f);
    ASSERT_EQ(collection->spriteDefinitions->Length(), 1);
    sk2dSpriteDefinition* d = (*collection->spriteDefinitions)[0];
    EXPECT_EQ(Transil::String::ToUtf8(d->name), "Unnamed");
    EXPECT_EQ(d->material, collection->material);
    EXPECT_EQ((*collection->materials)[0], collection->material);
    EXPECT_EQ((*collection->textures)[0], texture);
    EXPECT_FLOAT_EQ(d->texelSize.x, 0.01f);
    // Corners run lower left, lower right, upper left, upper right. The left edge is (0 - 32) /
    // 100 = -0.32, and the bottom edge is (16 - 32) / 100 = -0.16 because pixel y counts
    // downwards.
    EXPECT_VEC((*d->positions)[0], -0.32f, -0.16f);
    EXPECT_VEC((*d->positions)[1], 0.32f, -0.16f);
    EXPECT_VEC((*d->positions)[2], -0.32f, 0.16f);
    EXPECT_VEC((*d->positions)[3], 0.32f, 0.16f);
    // The first entry is the centre of the bounds and the second is the full size, not the half
    // size.
    EXPECT_VEC((*d->boundsData)[0], 0.0f, 0.0f);
    EXPECT_VEC((*d->boundsData)[1], 0.64f, 0.32f);
    // The u range is drawn in by 0.001 texel at both ends, while the v range reaches 0.001 texel
    // past both ends. Since v counts from the bottom, the pixel row 32 at the lower edge maps to
    // about 0.
    EXPECT_VEC((*d->uvs)[0], 0.001f / 64, 1.0f - 32.001f / 32);
    EXPECT_VEC((*d->uvs)[3], 63.999f / 64, 1.0f + 0.001f / 32);
    EXPECT_EQ(d->flipped, FlipMode::None);
    EXPECT_EQ(d->colliderType, ColliderType::Unset);
    EXPECT_EQ(collection->GetSpriteIdByName(RuntimeTestStr("Unnamed"), -1), 0);

    // Explicit (5, 640): 2 x 5 / 640 world units per texel.
    sk2dSpriteCollectionData* explicitSize = SpriteCollectionGenerator::CreateFromTextureRegion(
        texture, sk2dSpriteCollectionSize::Explicit(5, 640), RectOf(0, 0, 64, 32), Vector2{32, 16});
    EXPECT_FLOAT_EQ((*explicitSize->spriteDefinitions)[0]->texelSize.x, 0.015625f);
    EXPECT_FLOAT_EQ(explicitSize->invOrthoSize, 0.2f);
}

// The frame lies on its side in the sheet, 32 wide and 64 high, and is shown upright as 64 wide
// and 32 high.
TEST_F(RuntimeCollectionTest, ARotatedRegionGetsTheTurnedTrimAndTurnedTextureCoordinates)
{
    const float W = 128, H = 128;
    auto* names = ArrayOf<Transil::String*>({RuntimeTestStr("turned")});
    auto* regions = ArrayOf<Rect>({RectOf(10, 20, 32, 64)});
    auto* anchors = ArrayOf<Vector2>({Vector2{0, 0}});
    auto* rotated = ArrayOf<bool>({true});
    // Null stands for the trim rectangles, so the builder has to derive the upright size itself by
    // swapping the region's width and height.
    sk2dSpriteCollectionData* collection = SpriteCollectionGenerator::CreateFromTextureFull(
        MakeTexture(128, 128), sk2dSpriteCollectionSize::PixelsPerMeter(1), Vector2{W, H}, names, regions, nullptr,
        anchors, rotated);
    sk2dSpriteDefinition* d = (*collection->spriteDefinitions)[0];
    EXPECT_EQ(d->flipped, FlipMode::TPackerCW);
    // The region spans x 10 to 42 and y 20 to 84, which gives these four edges after the 0.001
    // texel shift and the flip of y.
    const float uL = 10.001f / W, vB = 1.0f - 84.001f / H, uR = 41.999f / W, vT = 1.0f - 19.999f / H;
    // Moving right along the quad, from corner 0 to corner 1, goes down the texture from vT to vB,
    // and moving up, from corner 0 to corner 2, goes from uL to uR. An unturned quad would start
    // at (uL, vB).
    EXPECT_VEC((*d->uvs)[0], uL, vT);
    EXPECT_VEC((*d->uvs)[1], uL, vB);
    EXPECT_VEC((*d->uvs)[2], uR, vT);
    EXPECT_VEC((*d->uvs)[3], uR, vB);
    // The trim (0, 0, 64, 32): the untrimmed frame is 64 wide and 32 high below the pivot at its top-left, and
    // the turned quad covers exactly that frame.
    EXPECT_VEC((*d->boundsData)[0], 32.0f, -16.0f);
    EXPECT_VEC((*d->boundsData)[1], 64.0f, 32.0f);
    EXPECT_VEC((*d->positions)[0], 0.0f, -32.0f);
    EXPECT_VEC((*d->positions)[1], 64.0f, -32.0f);
    EXPECT_VEC((*d->positions)[2], 0.0f, 0.0f);
    EXPECT_VEC((*d->positions)[3], 64.0f, 0.0f);
}

// Covers a trimmed frame, an untrimmed one and one of odd size in a single sheet, with a blank
// line between two frames that must not count as a frame of its own.
TEST_F(RuntimeCollectionTest, ASheetDescriptionGivesAFrameWithoutTrimLineAnUntrimmedFrame)
{
    const char* sheet =
        "w 64\nh 32\n~\n"
        "n first\ns 0 0 20 30\no 2 4 20 30\n~\n"
        "\n"
        "n second\ns 24 0 8 6\n~\n"
        "n odd\ns 0 0 33 7\n~\n";
    sk2dSpriteCollectionData* collection = SpriteCollectionGenerator::CreateFromTexturePacker(
        sk2dSpriteCollectionSize::PixelsPerMeter(2), RuntimeTestStr(sheet), MakeTexture(64, 32));
    ASSERT_EQ(collection->spriteDefinitions->Length(), 3);
    sk2dSpriteDefinition* first = (*collection->spriteDefinitions)[0];
    sk2dSpriteDefinition* second = (*collection->spriteDefinitions)[1];
    EXPECT_EQ(Transil::String::ToUtf8(first->name), "first");
    EXPECT_EQ(Transil::String::ToUtf8(second->name), "second");
    // Two pixels per metre make half a unit per pixel. For the first frame the left edge is (2 -
    // 10) * 0.5 = -4; the top is 15 - 4 = 11 pixels above the anchor, so the bottom is 11 - 30 =
    // -19 pixels, or -9.5 units.
    const float s = 0.5f;
    // First: trim (2, 4, 20, 30), anchor (10, 15): offset (2 - 10, 15 - 4).
    EXPECT_VEC((*first->positions)[0], -8 * s, (-30 + 11) * s);
    EXPECT_VEC((*first->boundsData)[1], 20 * s, 30 * s);
    // Second: untrimmed (0, 0, 8, 6), anchor (4, 3).
    EXPECT_VEC((*second->positions)[0], -4 * s, -3 * s);
    EXPECT_VEC((*second->boundsData)[1], 8 * s, 6 * s);
    // Corner 1 is the lower right one: the region ends at x = 24 + 8 = 32 and y = 0 + 6 = 6,
    // shifted by 0.001 texel.
    EXPECT_VEC((*second->uvs)[1], 31.999f / 64, 1.0f - 6.001f / 32);
    // An odd frame 33 x 7: the anchor truncates to (16, 3).
    EXPECT_VEC((*(*collection->spriteDefinitions)[2]->positions)[0], -16 * s, -4 * s);

    // A short region line raises, and nothing is built.
    static Texture2D* s_Texture;
    s_Texture = MakeTexture(8, 8);
    bool raised = false;
    try {
        // The "s" line carries three numbers where a region needs four.
        SpriteCollectionGenerator::CreateFromTexturePacker(sk2dSpriteCollectionSize::PixelsPerMeter(1),
                                                           RuntimeTestStr("w 8\nh 8\n~\ns 0 0 4\n~\n"), s_Texture);
    } catch (const Transil::ScriptException&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
}

// Line ends of either kind; a frame without an "s" line keeps the last region, while the trim, rotation and
// name start afresh; header lines after the first "~" are no header.
TEST_F(RuntimeCollectionTest, TheSheetReaderKeepsTheLastRegionAndResetsTheRest)
{
    // The second frame consists of a "w 99" line alone, so it shows both what a frame inherits and
    // that such a line no longer changes the width of 16.
    SheetDescription sheet =
        ReadSheetDescription(RuntimeTestStr("w 16\r\nh 8\r\n~\r\n"
                                            "n a\r\nr 1\r\ns 1 2 3 4\r\no 0 0 9 9\r\n~\r\n"
                                            "w 99\n~\n"));
    EXPECT_EQ(sheet.width, 16);
    EXPECT_EQ(sheet.height, 8);
    // Asserted rather than expected, because the lines below index both frames.
    ASSERT_EQ(sheet.frames.size(), 2u);
    EXPECT_EQ(Transil::String::ToUtf8(sheet.names->get_Item(0)), "a");
    EXPECT_TRUE(sheet.frames[0].rotated);
    EXPECT_EQ(sheet.frames[0].trim[2], 9);
    // The anchor is half the trim size in whole numbers: 9 / 2 = 4.
    EXPECT_EQ(sheet.frames[0].anchorX, 4);
    const SheetFrame& second = sheet.frames[1];
    // The name "a" of the frame before is not carried over.
    EXPECT_EQ(Transil::String::ToUtf8(sheet.names->get_Item(1)), "");
    EXPECT_EQ(second.region[0], 1);
    EXPECT_EQ(second.region[3], 4);
    EXPECT_FALSE(second.rotated);
    EXPECT_EQ(second.trim[2], 3);  // untrimmed: the region's own size
    EXPECT_EQ(second.trim[3], 4);
    // Derived from the inherited region height, 4 / 2 = 2, since this frame has no trim of its
    // own.
    EXPECT_EQ(second.anchorY, 2);
}

// Walks through a whole life: an empty component, a first build that also has to add the sprite, a
// clear, and a second build that finds the sprite already there.
TEST_F(RuntimeCollectionTest, ASpriteFromTextureBuildsItsCollectionAndClearDestroysIt)
{
    GameObject* go = MakeObject("FromTexture", true);
    auto* fromTexture = go->AddComponent<sk2dSpriteFromTexture>();
    EXPECT_FALSE(fromTexture->get_HasSpriteCollection());  // no texture: nothing built
    EXPECT_FALSE(Alive(go->GetComponent<sk2dBaseSprite>()));

    // Capturing has to start before Create, which logs the message while it runs.
    LogCapture log;
    fromTexture->Create(sk2dSpriteCollectionSize::PixelsPerMeter(100), MakeTexture(64, 32), Anchor::MiddleCenter);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "sk2dSpriteFromTexture - Missing sprite object. Creating."), 1);
    ASSERT_TRUE(fromTexture->get_HasSpriteCollection());
    sk2dSpriteCollectionData* collection = fromTexture->spriteCollection;
    EXPECT_EQ(Transil::String::ToUtf8(collection->spriteCollectionName), "SpriteFromTexture tex");
    EXPECT_EQ(Transil::String::ToUtf8(collection->get_gameObject()->get_name()), "sk2dSpriteFromTexture - tex");
    // The material checked below carries this same value with one more bit set, 52 + 2 = 54.
    EXPECT_EQ(HideFlagsOf(collection->get_gameObject()), 52);
    Material* material = (*collection->spriteDefinitions)[0]->material;
    EXPECT_EQ(Transil::String::ToUtf8(material->get_name()), "SpriteFromTexture tex");
    EXPECT_EQ(HideFlagsOf(material), 54);
    // Create adds the sprite to the component's own object, not to the object that holds the
    // collection.
    sk2dSprite* sprite = go->GetComponent<sk2dSprite>();
    ASSERT_TRUE(Alive(sprite));
    EXPECT_EQ(sprite->get_Collection(), collection);
    // Middle centre of 64 x 32: the pivot at (32, 16), the quad centred.
    sk2dSpriteDefinition* d = (*collection->spriteDefinitions)[0];
    EXPECT_EQ(Transil::String::ToUtf8(d->name), "unnamed");
    EXPECT_VEC((*d->positions)[0], -0.32f, -0.16f);

    // Taken before Clear, because the collection can no longer be asked for its object afterwards.
    // The material pointer was fetched earlier for the same reason.
    GameObject* holder = collection->get_gameObject();
    fromTexture->Clear();
    EXPECT_FALSE(fromTexture->get_HasSpriteCollection());
    EXPECT_FALSE(Alive(holder));
    EXPECT_FALSE(Alive(material));

    // Lower left on 100 x 50: the pivot (0, 50), so the sprite's origin is its lower-left corner.
    fromTexture->Create(sk2dSpriteCollectionSize::PixelsPerMeter(100), MakeTexture(100, 50), Anchor::LowerLeft);
    sk2dSpriteDefinition* lowerLeft = (*fromTexture->spriteCollection->spriteDefinitions)[0];
    // At 100 pixels per metre the 100 x 50 texture is 1 x 0.5 units, so the opposite corner lies
    // at (1, 0.5).
    EXPECT_VEC((*lowerLeft->positions)[0], 0.0f, 0.0f);
    EXPECT_VEC((*lowerLeft->positions)[3], 1.0f, 0.5f);
    // The sprite that stayed on the object through Clear must now point at the new collection.
    EXPECT_EQ(go->GetComponent<sk2dSprite>()->get_Collection(), fromTexture->spriteCollection);
}

}  // namespace

}  // namespace RuntimeCollectionsTestsFile
