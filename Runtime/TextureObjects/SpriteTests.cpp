/*
 * Exercises a sprite from Initialize through UV updates, storage and release. Initialize turns a
 * rectangle, pivot and pixels per unit into a mesh plus a UV transform, and the tests read the
 * outcome from GetRenderData. Texture coordinates follow later, when AwakeFromLoad or UpdateUVs
 * finds them marked dirty. Refused input is checked against the state the sprite had before, and
 * reading is checked both from a legacy layout built here and from the current binary form. The
 * last test covers the list through which a sprite tells renderers of its deletion.
 */
#include "Runtime/TextureObjects/Sprite.h"

#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace SerializationTest;

// Sprites and textures made by the tests aren't deleted one by one; TearDown calls
// DeleteObjectsLeft ahead of the base class for that.
class SpriteTest : public Texture2DTest {
protected:
    void TearDown() override
    {
        DeleteObjectsLeft();
        Texture2DTest::TearDown();
    }
    Sprite* NewSprite()
    {
        Sprite* sprite = static_cast<Sprite*>(
            CreateObjectFromClassID(Sprite::GetClassIDStatic(), 0, kMemDefault, kCreateObjectDefault));
        // The stored form contains this name, so its six characters enter the byte count in
        // BinaryFormKeepsPositionsOnly: a 4-byte length, then 6 bytes padded to 8.
        sprite->SetName("sprite");
        return sprite;
    }
    // A readable RGBA32 texture, opaque everywhere.
    Texture2D* MakeOpaque(SInt32 width, SInt32 height)
    {
        Texture2D* texture = Make(width, height, kTexFormatRGBA32);
        std::memset(texture->GetTexData()->GetData(), 255, texture->GetTexData()->GetDataSize());
        return texture;
    }
    // Compares with gtest's float tolerance of a few units in the last place, since the expected
    // values are themselves rounded quotients.
    static void ExpectVector(const Vector4f& actual, const Vector4f& expected)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
        EXPECT_FLOAT_EQ(actual.w, expected.w);
    }
};

TEST_F(SpriteTest, QuadFollowsThePivot)
{
    Texture2D* texture = MakeOpaque(128, 64);
    struct Case {
        Vector2f pivot;
        Vector2f offset;
        Vector3f vertex0, vertex3;  // upper-left, lower-right
    };
    // The offset is (pivot - 0.5) x size. For pivot (1, 0.25) on 64 x 32 that gives (32, -8). The
    // left edge is then (-32 - 32) / 100 = -0.64, the top (16 + 8) / 100 = 0.24, the right 0 and
    // the bottom (-16 + 8) / 100 = -0.08.
    const Case cases[] = {
        {Vector2f(0.5f, 0.5f), Vector2f(0, 0), Vector3f(-0.32f, 0.16f, 0), Vector3f(0.32f, -0.16f, 0)},
        {Vector2f(0, 0), Vector2f(-32, -16), Vector3f(0, 0.32f, 0), Vector3f(0.64f, 0, 0)},
        {Vector2f(1, 0.25f), Vector2f(32, -8), Vector3f(-0.64f, 0.24f, 0), Vector3f(0, -0.08f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pivot.x) + "," + std::to_string(c.pivot.y));
        Sprite* sprite = NewSprite();
        ASSERT_TRUE(sprite->Initialize(texture, Rectf(8, 4, 64, 32), c.pivot, 100.0f, 0, kSpriteMeshTypeFullRect,
                                       Vector4f(0, 0, 0, 0)));
        EXPECT_EQ(sprite->GetOffset().x, c.offset.x);
        EXPECT_EQ(sprite->GetOffset().y, c.offset.y);
        const SpriteRenderData& rd = sprite->GetRenderData();
        ASSERT_EQ(rd.vertices.size(), 4u);
        // The two triangles share the diagonal between vertices 1 and 2, so checking the opposite
        // corners 0 and 3 is enough to pin down the rectangle.
        EXPECT_EQ(rd.indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
        EXPECT_FLOAT_EQ(rd.vertices[0].pos.x, c.vertex0.x);
        EXPECT_FLOAT_EQ(rd.vertices[0].pos.y, c.vertex0.y);
        EXPECT_FLOAT_EQ(rd.vertices[3].pos.x, c.vertex3.x);
        EXPECT_FLOAT_EQ(rd.vertices[3].pos.y, c.vertex3.y);
        EXPECT_EQ(rd.textureRect, Rectf(8, 4, 64, 32));
        // The pivot's texture pixel: the rect's centre moved by the offset.
        ExpectVector(rd.uvTransform, Vector4f(100, 40 + c.offset.x, 100, 20 + c.offset.y));
        // This bit is clear for a full-rect request. The tight tests below expect it set, even
        // when the sprite ends up with the quad.
        EXPECT_EQ(rd.settingsRaw & 0x40u, 0u);
    }
}

TEST_F(SpriteTest, PixelsPerUnitMustBePositiveAndFinite)
{
    Texture2D* texture = MakeOpaque(64, 64);
    // NaN fails every ordered comparison, so a check written as "zero or less is bad" would let it
    // through; infinity is positive and needs the finite test.
    for (float ppu : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(ppu);
        Sprite* sprite = NewSprite();
        LogCapture log;
        EXPECT_FALSE(sprite->Initialize(texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), ppu, 0,
                                        kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0)));
        EXPECT_NE(log.Stop().find("pixels per unit"), std::string::npos);
        EXPECT_TRUE(sprite->GetRenderData().vertices.empty());
        // 100 is the value of a sprite that was not initialized, so the refused number was not
        // stored.
        EXPECT_EQ(sprite->GetPixelsToUnits(), 100.0f);
    }
}

// Sprite.Create hands over whatever a script passed: input that is not finite, or whose bounds or vertices would
// not be (a tiny pixels-per-unit is positive and finite, yet 64 pixels over it overflow), is refused with an
// error and leaves the sprite as it was.
TEST_F(SpriteTest, InputGivingNoFiniteMeshIsRefusedAndChangesNothing)
{
    Texture2D* texture = MakeOpaque(64, 64);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Rectf rect;
        Vector2f pivot;
        float pixelsToUnits;
        Vector4f border;
        SpriteMeshType meshType;
    };
    const Rectf good(0, 0, 64, 64);
    const Vector2f centre(0.5f, 0.5f);
    const Vector4f none(0, 0, 0, 0);
    // The largest float is about 3.4e38. 64 pixels over 1e-38 would be 6.4e39, a pivot of -1 on a
    // width of 3e38 gives the offset -1.5 x 3e38 = -4.5e38, and 3e38 pixels at 0.5 per unit are
    // 6e38 units wide. The inputs in these cases are finite; it is the derived values that
    // overflow.
    const Case cases[] = {
        {"pixels per unit 1e-38", good, centre, 1e-38f, none, kSpriteMeshTypeFullRect},
        {"pixels per unit 1e-38, tight", good, centre, 1e-38f, none, kSpriteMeshTypeTight},
        {"smallest normal pixels per unit", good, centre, std::numeric_limits<float>::min(), none,
         kSpriteMeshTypeFullRect},
        {"x not a number", Rectf(nan, 0, 64, 64), centre, 100, none, kSpriteMeshTypeFullRect},
        {"infinite width", Rectf(0, 0, inf, 64), centre, 100, none, kSpriteMeshTypeFullRect},
        {"pivot not a number", good, Vector2f(0.5f, nan), 100, none, kSpriteMeshTypeFullRect},
        {"infinite border", good, centre, 100, Vector4f(inf, 0, 0, 0), kSpriteMeshTypeFullRect},
        {"pivot far outside a huge rect", Rectf(0, 0, 3e38f, 3e38f), Vector2f(-1, 0.5f), 100, none,
         kSpriteMeshTypeFullRect},
        {"huge rect over a small pixels per unit", Rectf(0, 0, 3e38f, 10), centre, 0.5f, none, kSpriteMeshTypeFullRect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = NewSprite();
        // A valid state comes first, with values that differ from a new sprite's and from those of
        // the failing call, so a field overwritten before the refusal would show.
        ASSERT_TRUE(sprite->Initialize(texture, Rectf(8, 8, 32, 16), Vector2f(0.5f, 0.5f), 50, 1,
                                       kSpriteMeshTypeFullRect, Vector4f(1, 1, 1, 1)));
        // Copied by value: a reference into the render data would change along with it and make
        // the comparison below meaningless.
        const std::vector<SpriteVertex> vertices = sprite->GetRenderData().vertices;
        LogCapture log;
        EXPECT_FALSE(sprite->Initialize(texture, c.rect, c.pivot, c.pixelsToUnits, 0, c.meshType, c.border));
        // The tight case has to fail with the same kind of message, so the refusal doesn't depend
        // on the mesh type.
        EXPECT_NE(log.Stop().find("finite"), std::string::npos);
        // The first, good state is whole.
        EXPECT_EQ(sprite->GetRect(), Rectf(8, 8, 32, 16));
        EXPECT_EQ(sprite->GetPixelsToUnits(), 50.0f);
        EXPECT_EQ(sprite->GetExtrude(), 1u);
        EXPECT_EQ(sprite->GetBorder(), Vector4f(1, 1, 1, 1));
        const SpriteRenderData& rd = sprite->GetRenderData();
        ASSERT_EQ(rd.vertices.size(), vertices.size());
        EXPECT_EQ(rd.vertices[3].pos, vertices[3].pos);
        EXPECT_EQ(rd.textureRect, Rectf(8, 8, 32, 16));
        const AABB bounds = sprite->GetBounds();
        // Bounds are derived from the rectangle and pixels per unit, so finite extents confirm
        // that these two still belong together.
        EXPECT_TRUE(std::isfinite(bounds.m_Extent.x) && std::isfinite(bounds.m_Extent.y));
    }
}

// A tight request whose outline adds no triangles keeps the mesh the sprite had: one whose indices miss its
// vertices is not passed on as the new sprite's mesh.
TEST_F(SpriteTest, AMeshWhoseIndicesMissItsVerticesIsRefused)
{
    // With alpha 0 everywhere the outline has no triangles, so the mesh that the test puts in by
    // hand is the one Initialize has to judge.
    Texture2D* clear = Make(64, 64, kTexFormatRGBA32);
    std::memset(clear->GetTexData()->GetData(), 0, clear->GetTexData()->GetDataSize());
    struct Case {
        const char* name;
        std::vector<uint16_t> indices;
        const char* fault;
    };
    // Each case has a single fault. With three vertices index 3 is one too far, in an otherwise
    // whole triangle; the four indices of the second case are in range but not a multiple of
    // three.
    const Case cases[] = {
        {"index past the vertices", {0, 1, 3}, "an index past the vertices"},
        {"partial triangle", {0, 1, 2, 0}, "a partial triangle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = NewSprite();
        // A reference into the sprite, used to plant the mesh before the call and to see
        // afterwards that the refusal left it in place.
        SpriteRenderData& rd = sprite->GetRenderData();
        rd.vertices.resize(3);
        rd.indices = c.indices;
        LogCapture log;
        EXPECT_FALSE(sprite->Initialize(clear, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 100, 0, kSpriteMeshTypeTight,
                                        Vector4f(0, 0, 0, 0)));
        EXPECT_NE(log.Stop().find(c.fault), std::string::npos);
        // Still the default rectangle: the mesh is judged before the new rectangle and texture are
        // taken over.
        EXPECT_EQ(sprite->GetRect(), Rectf());
        EXPECT_EQ(rd.texture, PPtr<Texture2D>());
        EXPECT_EQ(rd.indices, c.indices);
    }
    // A sound mesh kept from before stays the sprite's mesh.
    Sprite* sprite = NewSprite();
    sprite->GetRenderData().vertices.resize(3);
    sprite->GetRenderData().indices = {0, 1, 2};
    // Three vertices and indices 0 to 2 make one whole triangle, so the same request that failed
    // above now succeeds.
    EXPECT_TRUE(sprite->Initialize(clear, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 100, 0, kSpriteMeshTypeTight,
                                   Vector4f(0, 0, 0, 0)));
    EXPECT_EQ(sprite->GetRenderData().indices, (std::vector<uint16_t>{0, 1, 2}));
}

// An outline of more vertices than 16-bit indices address (a lattice of specks, each its own island) is not cut
// to 16 bits: the sprite takes the quad, still recorded as tight, with a warning.
TEST_F(SpriteTest, ATightMeshPastTheIndexLimitFallsBackToTheQuad)
{
    // 800 / 5 = 160 specks a side make 25600 islands. With at least three points each that is
    // 76800 vertices, more than the 65536 that 16-bit indices reach.
    const SInt32 side = 800;
    Texture2D* specks = Make(side, side, kTexFormatRGBA32);
    UInt8* data = specks->GetTexData()->GetData();
    // Writes just the fourth byte of each pixel, its alpha, because the outline doesn't look at
    // colour.
    for (SInt32 y = 0; y < side; ++y)
        for (SInt32 x = 0; x < side; ++x)
            data[(size_t(y) * side + size_t(x)) * 4 + 3] = x % 5 == 2 && y % 5 == 2 ? 255 : 0;
    Sprite* sprite = NewSprite();
    LogCapture log;
    // Running out of indices is no failure for the caller: the sprite is usable, and the warning
    // is the sign that it isn't the mesh asked for.
    ASSERT_TRUE(sprite->Initialize(specks, Rectf(0, 0, float(side), float(side)), Vector2f(0.5f, 0.5f), 100, 0,
                                   kSpriteMeshTypeTight, Vector4f(0, 0, 0, 0)));
    EXPECT_NE(log.Stop().find("16-bit indices"), std::string::npos);
    const SpriteRenderData& rd = sprite->GetRenderData();
    EXPECT_EQ(rd.vertices.size(), 4u);
    EXPECT_EQ(rd.indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    // The quad covers the whole sprite rectangle, and the transform below is centred on it at 800
    // / 2 = 400, so no value from the abandoned outline remains.
    EXPECT_EQ(rd.textureRect, Rectf(0, 0, float(side), float(side)));
    EXPECT_EQ(rd.settingsRaw & 0x40u, 0x40u);
    ExpectVector(rd.uvTransform, Vector4f(100, float(side) / 2, 100, float(side) / 2));
}

TEST_F(SpriteTest, TightMeshOnlyForLargeReadableRects)
{
    Texture2D* texture = MakeOpaque(128, 128);
    // Under 32 pixels: the quad, still recorded as tight.
    Sprite* small = NewSprite();
    // One side below 32 is enough for the quad; the height of 100 doesn't make up for a width of
    // 31.
    ASSERT_TRUE(small->Initialize(texture, Rectf(0, 0, 31, 100), Vector2f(0.5f, 0.5f), 100, 0, kSpriteMeshTypeTight,
                                  Vector4f(0, 0, 0, 0)));
    EXPECT_EQ(small->GetRenderData().vertices.size(), 4u);
    EXPECT_EQ(small->GetRenderData().settingsRaw & 0x40u, 0x40u);

    // An opaque 32 x 32 crop: the traced mesh covers it exactly with two triangles.
    Sprite* tight = NewSprite();
    // Exactly 32 pixels a side is already large enough. Pivot (0, 0) and one pixel per unit make
    // vertex positions equal to crop pixels, so 0 and 32 are the expected coordinates although the
    // crop starts at (16, 8).
    ASSERT_TRUE(tight->Initialize(texture, Rectf(16, 8, 32, 32), Vector2f(0, 0), 1, 0, kSpriteMeshTypeTight,
                                  Vector4f(0, 0, 0, 0)));
    const SpriteRenderData& rd = tight->GetRenderData();
    EXPECT_EQ(rd.vertices.size(), 4u);
    EXPECT_EQ(rd.indices.size(), 6u);
    // In texture pixels, unlike the rectangle GenerateSpriteOutline hands out, which is relative
    // to the crop.
    EXPECT_EQ(rd.textureRect, Rectf(16, 8, 32, 32));
    EXPECT_EQ(rd.settingsRaw & 0x40u, 0x40u);
    for (const SpriteVertex& vertex : rd.vertices) {
        EXPECT_TRUE(vertex.pos.x == 0 || vertex.pos.x == 32) << vertex.pos.x;
        EXPECT_TRUE(vertex.pos.y == 0 || vertex.pos.y == 32) << vertex.pos.y;
    }

    // A fully transparent crop: no contours, the mesh stays as it was, the texture rect covers the crop.
    Texture2D* clear = Make(64, 64, kTexFormatRGBA32);
    std::memset(clear->GetTexData()->GetData(), 0, clear->GetTexData()->GetDataSize());
    Sprite* empty = NewSprite();
    ASSERT_TRUE(empty->Initialize(clear, Rectf(4, 4, 32, 32), Vector2f(0.5f, 0.5f), 100, 0, kSpriteMeshTypeTight,
                                  Vector4f(0, 0, 0, 0)));
    // A new sprite has no vertices and an empty outline adds none. The call still succeeds, so
    // code that uses a sprite has to cope with an empty mesh.
    EXPECT_TRUE(empty->GetRenderData().vertices.empty());
    EXPECT_EQ(empty->GetRenderData().textureRect, Rectf(4, 4, 32, 32));
    // The pivot is the centre of the crop, 4 + 32 / 2 = 20 in both directions.
    ExpectVector(empty->GetRenderData().uvTransform, Vector4f(100, 20, 100, 20));
}

TEST_F(SpriteTest, UVsFollowTheTextureSize)
{
    Texture2D* texture = MakeOpaque(128, 64);
    Sprite* sprite = NewSprite();
    ASSERT_TRUE(sprite->Initialize(texture, Rectf(16, 8, 64, 32), Vector2f(0.25f, 0.5f), 50, 0, kSpriteMeshTypeFullRect,
                                   Vector4f(0, 0, 0, 0)));
    // Initialize leaves the coordinates to be computed; AwakeFromLoad below fills them in and
    // clears the flag.
    EXPECT_TRUE(sprite->GetRenderData().uvDirty);
    sprite->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Vertex 0 is the upper-left corner at texture pixel (16, 8 + 32 = 40) and vertex 3 the
    // lower-right at (16 + 64 = 80, 8). Divided by 128 x 64, the first is (0.125, 0.625). The
    // pivot has no influence here, as it moves positions and not texture pixels.
    const auto expectCorners = [&](float width, float height) {
        const std::vector<SpriteVertex>& v = sprite->GetRenderData().vertices;
        EXPECT_FLOAT_EQ(v[0].uv.x, 16 / width);
        EXPECT_FLOAT_EQ(v[0].uv.y, 40 / height);
        EXPECT_FLOAT_EQ(v[3].uv.x, 80 / width);
        EXPECT_FLOAT_EQ(v[3].uv.y, 8 / height);
    };
    expectCorners(128, 64);
    EXPECT_FALSE(sprite->GetRenderData().uvDirty);

    // The texture changes size: nothing moves until the sprites are marked.
    ASSERT_TRUE(texture->InitTexture(256, 256, kTexFormatRGBA32, 0));
    // UpdateUVs(false) does nothing while the flag is clear, which keeps repeated calls cheap but
    // means that whoever resizes a texture has to mark the sprites.
    sprite->GetRenderData().UpdateUVs(false);
    expectCorners(128, 64);
    MarkAllSpritesForUVUpdate();
    sprite->GetRenderData().UpdateUVs(false);
    expectCorners(256, 256);

    // Without a texture the coordinates stay and the flag stays set.
    sprite->GetRenderData().texture = PPtr<Texture2D>();
    sprite->GetRenderData().uvDirty = true;
    sprite->GetRenderData().UpdateUVs(false);
    EXPECT_TRUE(sprite->GetRenderData().uvDirty);
    expectCorners(256, 256);
}

TEST_F(SpriteTest, BoundsPaddingAndUVRectangles)
{
    Texture2D* texture = MakeOpaque(200, 100);
    Sprite* sprite = NewSprite();
    // The border is given as left, bottom, right, top, in pixels from the edges of the sprite
    // rectangle.
    ASSERT_TRUE(sprite->Initialize(texture, Rectf(0, 0, 100, 50), Vector2f(0.5f, 0.5f), 100, 0, kSpriteMeshTypeFullRect,
                                   Vector4f(10, 5, 20, 15)));
    AABB bounds = sprite->GetBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(0, 0, 0));
    // 100 x 50 pixels at 100 per unit are 1 x 0.5 units, halved for the extent. The depth of 0.1
    // doesn't come from the pixels: it is the same for the flipped sprite below.
    EXPECT_EQ(bounds.m_Extent, Vector3f(0.5f, 0.25f, 0.1f));
    bounds = sprite->GetBounds(Vector2f(1, -1));
    EXPECT_EQ(bounds.m_Center, Vector3f(1, -1, 0));

    // A meshed rectangle inside the sprite's: padding on every side.
    SpriteRenderData& rd = sprite->GetRenderData();
    // Set by hand to imitate a mesh that covers less than the sprite. The padding is then 4 on the
    // left, 2 at the bottom, 100 - 4 - 90 = 6 on the right and 50 - 2 - 40 = 8 at the top.
    rd.textureRect = Rectf(4, 2, 90, 40);
    rd.textureRectOffset = Vector2f(4, 2);
    ExpectVector(sprite->GetPadding(), Vector4f(4, 2, 6, 8));
    // The corners of the meshed rectangle, 4 + 90 = 94 and 2 + 40 = 42, over the texture size of
    // 200 x 100.
    ExpectVector(sprite->GetOuterUV(), Vector4f(4 / 200.0f, 2 / 100.0f, 94 / 200.0f, 42 / 100.0f));
    // The border counts from the sprite's edge, so the part already lost to padding is taken off
    // before moving inward from the meshed rectangle. The results are pixels 10, 5, 80 and 35, the
    // same as the full 100 x 50 sprite less its border.
    ExpectVector(sprite->GetInnerUV(), Vector4f((4 + 10 - 4) / 200.0f, (2 + 5 - 2) / 100.0f, (94 - (20 - 6)) / 200.0f,
                                                (42 - (15 - 8)) / 100.0f));
    rd.texture = PPtr<Texture2D>();
    // Without a texture there is no size to divide by, and both rectangles fall back to the full 0
    // to 1 range.
    ExpectVector(sprite->GetOuterUV(), Vector4f(0, 0, 1, 1));
    ExpectVector(sprite->GetInnerUV(), Vector4f(0, 0, 1, 1));

    // A negative size still gives a proper box.
    Sprite* flipped = NewSprite();
    ASSERT_TRUE(flipped->Initialize(texture, Rectf(0, 0, -100, 50), Vector2f(0.5f, 0.5f), 100, 0,
                                    kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0)));
    // The extent is positive for a width of -100 as well; a negative one would turn the box inside
    // out.
    EXPECT_EQ(flipped->GetBounds().m_Extent, Vector3f(0.5f, 0.25f, 0.1f));
}

// The stored form of the first vertex version: each vertex also carried its coordinates.
struct LegacySpriteVertex {
    Vector3f pos;
    Vector2f uv;
    // Reports the name of the current type, so the generated type tree describes the old layout as
    // an earlier form of the same type.
    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The version is part of what the reader goes by: under version 1 it takes uv from the
        // data, whereas the current form doesn't store it.
        transfer.DeclareVersion(1);
        transfer.Transfer(pos, "pos");
        transfer.Transfer(uv, "uv");
    }
};
// The order of the Transfer calls is the stored layout, so fields can't be reordered here without
// changing what the test reads.
struct LegacyRenderData {
    PPtr<Texture2D> texture;
    std::vector<LegacySpriteVertex> vertices;
    std::vector<UInt16> indices;
    Rectf textureRect;
    Vector2f textureRectOffset = Vector2f(0, 0);
    UInt32 settingsRaw = 0;
    Vector4f uvTransform = Vector4f(1, 0, 1, 0);
    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(indices, "indices");
        // Indices take two bytes each, so an odd count ends off a 4-byte boundary: three indices
        // are 6 bytes and need 2 more before the rectangle's floats.
        transfer.AlignTo4();
        transfer.Transfer(textureRect, "textureRect");
        transfer.Transfer(textureRectOffset, "textureRectOffset");
        transfer.Transfer(settingsRaw, "settingsRaw");
        transfer.Transfer(uvTransform, "uvTransform");
    }
};
// The defaults describe a valid sprite, so a case needs to set just the fields it wants to be
// faulty.
struct LegacySprite {
    std::string m_Name = "legacy";
    Rectf m_Rect = Rectf(0, 0, 64, 64);
    Vector2f m_Offset = Vector2f(0, 0);
    Vector4f m_Border = Vector4f(0, 0, 0, 0);
    float m_PixelsToUnits = 100;
    UInt32 m_Extrude = 0;
    LegacyRenderData m_RD;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Rect, "m_Rect");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Border, "m_Border");
        transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
        transfer.Transfer(m_Extrude, "m_Extrude");
        transfer.Transfer(m_RD, "m_RD");
        transfer.AlignTo4();
    }
};

TEST_F(SpriteTest, StoredFormsReadBackAndFaultyMeshesAreRefused)
{
    struct Case {
        const char* name;
        std::vector<UInt16> indices;
        float pixelsToUnits;
        const char* message;  // "" when the read is clean
        size_t vertices;      // after the read
        float readPixelsToUnits;
    };
    // The two kinds of fault are repaired differently. Indices that miss the four vertices, or
    // don't form whole triangles, cost the sprite its mesh; a bad pixels per unit is replaced by
    // 100 and the mesh stays.
    const Case cases[] = {
        {"clean", {0, 1, 2, 2, 1, 3}, 100, "", 4, 100},
        {"index past the vertices", {0, 1, 4}, 100, "corrupt mesh data", 0, 100},
        {"partial triangle", {0, 1, 2, 3}, 100, "corrupt mesh data", 0, 100},
        {"zero pixels per unit", {0, 1, 2}, 0, "invalid pixels per unit", 4, 100},
        {"not a number", {0, 1, 2}, std::numeric_limits<float>::quiet_NaN(), "invalid pixels per unit", 4, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegacySprite stored;
        stored.m_PixelsToUnits = c.pixelsToUnits;
        stored.m_RD.vertices.resize(4);
        for (size_t i = 0; i < 4; ++i) {
            // Values that differ from vertex to vertex, so a wrong stride or a skipped field shows
            // up: vertex 2 is at (2, 4, 0) with u = 0.25 x 2 = 0.5.
            stored.m_RD.vertices[i].pos = Vector3f(float(i), float(i) * 2, 0);
            stored.m_RD.vertices[i].uv = Vector2f(0.25f * float(i), 0.5f);
        }
        stored.m_RD.indices = c.indices;
        // High bits that the tests give no meaning to, besides the tight bit 0x40. They have to
        // come through a read unchanged, also when the mesh is dropped.
        stored.m_RD.settingsRaw = 0xABCD0040u;
        const std::vector<UInt8> bytes = WriteToBytes(stored, "Sprite");
        TypeTree tree;
        // Built from the legacy struct, not from Sprite, so the reader learns the layout the bytes
        // really have and can match fields to it.
        GenerateTypeTree(stored, "Sprite", tree);

        Sprite* sprite = NewSprite();
        LogCapture log;
        ReadChecked(*sprite, "Sprite", bytes, tree);
        const std::string text = log.Stop();
        // An empty message stands for a clean read, so the good case fails if anything at all is
        // logged.
        ExpectLogged(text, c.message);
        const SpriteRenderData& rd = sprite->GetRenderData();
        ASSERT_EQ(rd.vertices.size(), c.vertices);
        EXPECT_EQ(sprite->GetPixelsToUnits(), c.readPixelsToUnits);
        EXPECT_EQ(rd.settingsRaw, 0xABCD0040u);
        if (c.vertices == 4) {
            // Version 1 carried the coordinates: read with the positions.
            EXPECT_EQ(rd.vertices[2].pos, Vector3f(2, 4, 0));
            EXPECT_EQ(rd.vertices[2].uv.x, 0.5f);
        }
    }
}

TEST_F(SpriteTest, BinaryFormKeepsPositionsOnly)
{
    Texture2D* texture = MakeOpaque(64, 64);
    Sprite* original = NewSprite();
    ASSERT_TRUE(original->Initialize(texture, Rectf(2, 4, 40, 20), Vector2f(0.3f, 0.6f), 64, 3, kSpriteMeshTypeFullRect,
                                     Vector4f(1, 2, 3, 4)));
    // Fills in the original's coordinates before it is written, so the last comparison is against
    // real values and not against zeros.
    original->AwakeFromLoad(kDefaultAwakeFromLoad);
    const std::vector<UInt8> bytes = WriteToBytes(*original, "Sprite");
    // Name (4 + 8 padded), ten floats, ppu, extrude, reference (4 + 8), 4 + 4 x 12 vertex bytes, 4 + 6 x 2
    // index bytes, then 4 + 2 + 1 + 4 values.
    EXPECT_EQ(bytes.size(), size_t(12 + 40 + 8 + 12 + 52 + 16 + 44));

    Sprite* copy = NewSprite();
    ReadFromBytes<BinaryReadTransfer>(*copy, "Sprite", bytes);
    EXPECT_EQ(copy->GetRect(), original->GetRect());
    EXPECT_EQ(copy->GetBorder(), original->GetBorder());
    EXPECT_EQ(copy->GetExtrude(), 3u);
    const SpriteRenderData& a = original->GetRenderData();
    const SpriteRenderData& b = copy->GetRenderData();
    // The copy refers to the same live texture, which it needs to work out its coordinates once it
    // awakes.
    EXPECT_EQ(b.texture, a.texture);
    ASSERT_EQ(b.vertices.size(), 4u);
    EXPECT_EQ(b.vertices[3].pos, a.vertices[3].pos);
    EXPECT_EQ(b.vertices[3].uv, Vector2f(0, 0));  // not stored: zero until UpdateUVs
    EXPECT_EQ(b.indices, a.indices);
    EXPECT_EQ(b.uvTransform, a.uvTransform);
    // Recomputes the coordinates from what was stored, which has to give the same values as in the
    // original; otherwise leaving them out would lose data.
    copy->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(b.vertices[3].uv, a.vertices[3].uv);
}

// Stands for an intermediate renderer drawing a sprite: counts the deletions it hears of.
class SpriteUser : public IntermediateRenderer {
public:
    int deletions = 0;
    void Render(int, const ShaderChannelAssignment&) override {}
    void OnMeshDestroyed() override { ++deletions; }
    // Links this renderer's node into the sprite's list. A node sits in one list at a time, so
    // drawing a second sprite takes it out of the first one's list.
    void Draw(Sprite& sprite) { GetMeshUserNode().InsertBefore(sprite.GetIntermediateUserList()); }
};

TEST_F(SpriteTest, RenderersDrawingASpriteHearOfItsReleaseAndAreUnlinked)
{
    Sprite* released = NewSprite();
    Sprite* kept = NewSprite();
    SpriteUser first, second, other;
    // Two users on one list check that the release walks on after the first, although each node is
    // unlinked on the way.
    first.Draw(*released);
    second.Draw(*released);
    other.Draw(*kept);
    {
        SpriteUser gone;  // a renderer destroyed first leaves the list by itself
        // If the node stayed linked after the closing brace, deleting the sprite would call into a
        // renderer that no longer exists.
        gone.Draw(*released);
    }
    // Drawing another sprite moves the renderer to that sprite's list.
    SpriteUser moved;
    moved.Draw(*released);
    moved.Draw(*kept);

    // Renderers on the sprite's list hear of this once; those that are on the list of the other
    // sprite, moved included, must not.
    DeleteObject(released);
    EXPECT_EQ(first.deletions, 1);
    EXPECT_EQ(second.deletions, 1);
    EXPECT_EQ(other.deletions, 0);
    EXPECT_EQ(moved.deletions, 0);
    // The head of the list belonged to the deleted sprite, so a node left linked would point into
    // freed memory.
    EXPECT_FALSE(first.GetMeshUserNode().IsInList());
    EXPECT_FALSE(second.GetMeshUserNode().IsInList());
    EXPECT_TRUE(other.GetMeshUserNode().IsInList());

    // A renderer that heard of one release may draw another sprite and hear of that one too.
    first.Draw(*kept);
    DeleteObject(kept);
    EXPECT_EQ(first.deletions, 2);
    EXPECT_EQ(other.deletions, 1);
    EXPECT_EQ(moved.deletions, 1);
    EXPECT_FALSE(other.GetMeshUserNode().IsInList());
}

}  // namespace
