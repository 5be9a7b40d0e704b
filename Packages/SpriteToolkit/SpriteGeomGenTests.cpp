// The geometry generator: sliced, tiled and clipped forms of a quad, anchors, and tile counts of sizes that
// would convert out of range.
#include "Packages/SpriteToolkit/SpriteGeomGen.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <cmath>
#include <limits>

namespace SpriteGeomGenTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

class SpriteGeomGenTest : public SpriteEngineTest {};

TEST_F(SpriteGeomGenTest, AnchorOffsetsTruncateToWholeTexels)
{
    // Half of 5 by 7 is 2.5 by 3.5. The fraction is dropped on each axis, which gives 2 and 3 and
    // keeps a centred sprite on whole texels.
    Vector2 centre = sk2dSpriteGeomGen::GetAnchorOffset(Anchor::MiddleCenter, 5, 7);
    EXPECT_FLOAT_EQ(centre.x, 2);
    EXPECT_FLOAT_EQ(centre.y, 3);
    // The lower anchor carries the full height of 7, so the vertical offset is counted from the
    // upper edge, not from the lower one.
    Vector2 lowerRight = sk2dSpriteGeomGen::GetAnchorOffset(Anchor::LowerRight, 5, 7);
    EXPECT_FLOAT_EQ(lowerRight.x, 5);
    EXPECT_FLOAT_EQ(lowerRight.y, 7);
    // The cast makes a value that names no anchor. Its x offset must come out as zero instead of
    // being left unset.
    Vector2 outside = sk2dSpriteGeomGen::GetAnchorOffset(static_cast<Anchor>(9), 5, 7);
    EXPECT_FLOAT_EQ(outside.x, 0);
}

TEST_F(SpriteGeomGenTest, ASlicedQuadIsAFourByFourGridWithFixedBordersAndATruncatedAnchor)
{
    sk2dSpriteDefinition* d = QuadDefinition("panel", 0, 0, 10, 10);
    int32_t vertices = 0, indices = 0;
    // The 4 x 4 grid has nine cells of two triangles each, so 9 * 6 = 54 indices. Border only
    // leaves out the centre cell: 8 * 6 = 48.
    sk2dSpriteGeomGen::GetSlicedSpriteGeomDesc(vertices, indices, d, false);
    EXPECT_EQ(vertices, 16);
    EXPECT_EQ(indices, 54);
    sk2dSpriteGeomGen::GetSlicedSpriteGeomDesc(vertices, indices, d, true);
    EXPECT_EQ(indices, 48);
    auto* pos = Transil::Array<Vector3>::New(16);
    auto* uv = Transil::Array<Vector2>::New(16);
    Vector3 centre{}, extents{};
    // Dimensions equal to the sprite: border columns 0.2 of its width; upper right at the origin.
    sk2dSpriteGeomGen::SetSlicedSpriteGeom(pos, uv, 0, centre, extents, d, Vector3{1, 1, 1}, Vector2{10, 10},
                                           Vector2{0.2f, 0.2f}, Vector2{0.2f, 0.2f}, Anchor::UpperRight, 0, 0.5f);
    // Vertices run row by row from the lower left, four to a row. Vertices 0 and 1 bound the left
    // border and 2 and 3 the right one, each 0.2 * 10 = 2 texels wide. Vertex 15 is the upper
    // right corner, which this anchor puts at the origin.
    EXPECT_FLOAT_EQ((*pos)[1].x - (*pos)[0].x, 2);
    EXPECT_FLOAT_EQ((*pos)[3].x - (*pos)[2].x, 2);
    EXPECT_FLOAT_EQ((*pos)[15].x, 0);
    EXPECT_FLOAT_EQ((*pos)[15].y, 0);
    // At unit scale the depth is the colliderExtentZ passed in, since a flat quad has none of its
    // own.
    EXPECT_FLOAT_EQ(extents.z, 0.5f);
    // Vertex 5 is the inner corner of the lower-left border cell, so its texture coordinate lies 2
    // texels into an atlas 64 texels wide.
    EXPECT_FLOAT_EQ((*uv)[5].x, 2.0f / 64.0f);
    // 51 texels wide, centred: the origin moves by 25 texels, not 25.5.
    sk2dSpriteGeomGen::SetSlicedSpriteGeom(pos, uv, 0, centre, extents, d, Vector3{1, 1, 1}, Vector2{51, 10},
                                           Vector2{0.2f, 0.2f}, Vector2{0.2f, 0.2f}, Anchor::MiddleCenter, 0, 0.5f);
    EXPECT_FLOAT_EQ((*pos)[0].x, -25);
    // The right edge is -25 + 51 = 26: the odd texel falls to the right of the anchor.
    EXPECT_FLOAT_EQ((*pos)[3].x, 26);
    auto* triangles = Transil::Array<int32_t>::New(54);
    // The vertex start of 100 is added to the grid's own numbers. The list opens at vertex 0 and
    // closes at vertex 10, the upper right corner of the centre cell.
    sk2dSpriteGeomGen::SetSlicedSpriteIndices(triangles, 0, 100, d, false);
    EXPECT_EQ((*triangles)[0], 100);
    EXPECT_EQ((*triangles)[53], 110);
    // Not a quad: nothing to slice.
    d->positions = ArrayOf<Vector3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    sk2dSpriteGeomGen::GetSlicedSpriteGeomDesc(vertices, indices, d, false);
    EXPECT_EQ(vertices, 0);
}

TEST_F(SpriteGeomGenTest, TilesCoverTheSizeWithTheLastCutAndATenthOfATexelTolerance)
{
    sk2dSpriteDefinition* d = QuadDefinition("brick", 0, 0, 4, 4);
    // Tiles are 4 texels wide. 12 gives exactly 3, 14 gives 3.5 and so a cut fourth, and 12.2
    // overshoots three tiles by more than a tenth of a texel, so it also needs a fourth. 12 by 8
    // is 3 across times 2 up.
    struct Case {
        Vector2 dimensions;
        int32_t tiles;
    } cases[] = {{{12, 4}, 3}, {{14, 4}, 4}, {{0, 4}, 0}, {{12.2f, 4}, 4}, {{12, 8}, 6}};
    for (const Case& c : cases) {
        int32_t vertices = 0, indices = 0;
        sk2dSpriteGeomGen::GetTiledSpriteGeomDesc(vertices, indices, d, c.dimensions);
        // Tiles share no vertices, and a cut tile costs as much as a whole one: four vertices and
        // six indices.
        EXPECT_EQ(vertices, c.tiles * 4) << c.dimensions.x;
        EXPECT_EQ(indices, c.tiles * 6) << c.dimensions.x;
    }
    // 3.5 tiles: three whole, the fourth cut at half its width, texture coordinates with it.
    auto* pos = Transil::Array<Vector3>::New(16);
    auto* uv = Transil::Array<Vector2>::New(16);
    Vector3 centre{}, extents{};
    sk2dSpriteGeomGen::SetTiledSpriteGeom(pos, uv, 0, centre, extents, d, Vector3{1, 1, 1}, Vector2{14, 4},
                                          Anchor::LowerLeft, 0, 0.5f);
    // Within a tile, offset 0 is the lower left and 3 the upper right. The third tile ends at 3 *
    // 4 = 12, the cut one starts there and stops at 14, and its texture coordinate stops after 2
    // of its 4 texels.
    EXPECT_FLOAT_EQ((*pos)[8 + 3].x, 12);
    EXPECT_FLOAT_EQ((*pos)[12 + 0].x, 12);
    EXPECT_FLOAT_EQ((*pos)[12 + 3].x, 14);
    EXPECT_FLOAT_EQ((*uv)[12 + 3].x, 2.0f / 64.0f);
    // From the lower-left anchor the bounds run from 0 to 14. Extents are half sizes, so centre
    // and extent are both 7.
    EXPECT_FLOAT_EQ(centre.x, 7);
    EXPECT_FLOAT_EQ(extents.x, 7);
}

TEST_F(SpriteGeomGenTest, SizesThatConvertOutOfRangeGiveNoTilesAndOneMessage)
{
    const float inf = std::numeric_limits<float>::infinity();
    // NaN makes every ordered comparison false, so a plain "greater than the limit" test would let
    // it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2 dimensions;
        float tileWidth;
    } cases[] = {
        {{12, 4}, 0},       // a zero untrimmed size
        {{-12, -4}, 4},     // negative both ways: a positive product of negative counts
        {{inf, 4}, 4},      // non-finite
        {{nan, 4}, 4},      // not a number
        {{1e9f, 1e9f}, 4},  // far past the 65535-vertex limit
        {{600, 600}, 4},    // 22500 tiles: past the limit too
    };
    LogCapture log;
    for (const Case& c : cases) {
        // A fresh definition for each case keeps the tile width changed below from carrying over
        // into the next one.
        sk2dSpriteDefinition* d = QuadDefinition("brick", 0, 0, 4, 4);
        (*d->untrimmedBoundsData)[1].x = c.tileWidth;
        // Starting from -1 shows that the zeros checked below were written by the call and not
        // left over.
        int32_t vertices = -1, indices = -1;
        sk2dSpriteGeomGen::GetTiledSpriteGeomDesc(vertices, indices, d, c.dimensions);
        EXPECT_EQ(vertices, 0) << c.dimensions.x << " " << c.tileWidth;
        EXPECT_EQ(indices, 0);
        // The generators write nothing into the empty arrays sized from the description.
        Vector3 centre{}, extents{};
        sk2dSpriteGeomGen::SetTiledSpriteGeom(Transil::Array<Vector3>::New(0), Transil::Array<Vector2>::New(0), 0,
                                              centre, extents, d, Vector3{1, 1, 1}, c.dimensions, Anchor::LowerLeft, 0,
                                              0.5f);
        sk2dSpriteGeomGen::SetTiledSpriteIndices(Transil::Array<int32_t>::New(0), 0, 0, d, c.dimensions);
    }
    // An upper bound, not an exact count: the message is logged once, and may already have been
    // used up before this capture began.
    EXPECT_LE(LogCapture::CountOccurrences(log.Stop(), "65535-vertex limit"), 1);
    // The largest count within the limit still builds.
    sk2dSpriteDefinition* d = QuadDefinition("brick", 0, 0, 1, 1);
    int32_t vertices = 0, indices = 0;
    // 127 * 129 = 16383 tiles make 65532 vertices. One more tile would make 65536, past the limit
    // of 65535.
    sk2dSpriteGeomGen::GetTiledSpriteGeomDesc(vertices, indices, d, Vector2{127, 129});
    EXPECT_EQ(vertices, 127 * 129 * 4);
}

TEST_F(SpriteGeomGenTest, AFullClipReproducesTheQuadAndTurnedSpritesShareTheirCoordinates)
{
    // Width and height differ, so a mix-up of the two axes cannot go unnoticed.
    sk2dSpriteDefinition* d = QuadDefinition("gem", 8, 8, 4, 6);
    auto* pos = Transil::Array<Vector3>::New(4);
    auto* uv = Transil::Array<Vector2>::New(4);
    Vector3 centre{}, extents{};
    // Clip corners are fractions of the sprite, so 0 to 1 on both axes keeps all of it. The loop
    // also pins the vertex order to the definition's own.
    sk2dSpriteGeomGen::SetClippedSpriteGeom(pos, uv, 0, centre, extents, d, Vector3{1, 1, 1}, Vector2{0, 0},
                                            Vector2{1, 1}, 0, 0.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ((*pos)[i].x, (*d->positions)[i].x) << i;
        EXPECT_FLOAT_EQ((*pos)[i].y, (*d->positions)[i].y) << i;
        EXPECT_FLOAT_EQ((*uv)[i].x, (*d->uvs)[i].x) << i;
        EXPECT_FLOAT_EQ((*uv)[i].y, (*d->uvs)[i].y) << i;
    }
    // A clip outside the trimmed area collapses to its edge.
    sk2dSpriteGeomGen::SetClippedSpriteGeom(pos, uv, 0, centre, extents, d, Vector3{1, 1, 1}, Vector2{1, 0},
                                            Vector2{1, 1}, 0, 0.5f);
    // Both clip edges sit at fraction 1 of a width of 4. The quad keeps its four vertices but has
    // no width.
    EXPECT_FLOAT_EQ((*pos)[0].x, 4);
    EXPECT_FLOAT_EQ((*pos)[1].x, 4);
    // Both turned modes interpolate alike.
    auto* uvTurned = Transil::Array<Vector2>::New(4);
    d->flipped = FlipMode::Sk2d;
    // The clip is uneven, a quarter off the left and half off the top, so a mode that treated the
    // axes differently would give other coordinates.
    sk2dSpriteGeomGen::SetClippedSpriteGeom(pos, uv, 0, centre, extents, d, Vector3{1, 1, 1}, Vector2{0.25f, 0},
                                            Vector2{1, 0.5f}, 0, 0.5f);
    d->flipped = FlipMode::TPackerCW;
    // Positions are overwritten here and not compared; the texture coordinates go to a second
    // array so that both modes can be checked side by side.
    sk2dSpriteGeomGen::SetClippedSpriteGeom(pos, uvTurned, 0, centre, extents, d, Vector3{1, 1, 1}, Vector2{0.25f, 0},
                                            Vector2{1, 0.5f}, 0, 0.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ((*uv)[i].x, (*uvTurned)[i].x);
        EXPECT_FLOAT_EQ((*uv)[i].y, (*uvTurned)[i].y);
    }
}

TEST_F(SpriteGeomGenTest, BoxMeshesTurnTheirWindingWithANegativeScale)
{
    // A box has 8 corners and 6 faces of two triangles, hence 36 indices.
    auto* pos = Transil::Array<Vector3>::New(8);
    auto* indices = Transil::Array<int32_t>::New(36);
    sk2dSpriteGeomGen::SetBoxMeshData(pos, indices, 0, 0, 10, Vector3{1, 0, 0}, Vector3{2, 1, 1},
                                      Matrix4x4::get_identity(), Vector3{1, 1, 1});
    EXPECT_EQ((*indices)[0], 12);  // the forward list starts 2, 1, 0
    // Extents are half sizes: x runs from 1 - 2 = -1 at the first corner to 1 + 2 = 3 at the last.
    EXPECT_FLOAT_EQ((*pos)[0].x, -1);
    EXPECT_FLOAT_EQ((*pos)[7].x, 3);
    // Negating one axis mirrors the box and would turn its faces inward, so the other index list
    // is used. Its first entry is the vertex start plus 0, where the forward list had the start
    // plus 2.
    sk2dSpriteGeomGen::SetBoxMeshData(pos, indices, 0, 0, 10, Vector3{1, 0, 0}, Vector3{2, 1, 1},
                                      Matrix4x4::get_identity(), Vector3{-1, 1, 1});
    EXPECT_EQ((*indices)[0], 10);  // the back list starts 0, 1, 2
}

}  // namespace

}  // namespace SpriteGeomGenTestsFile
