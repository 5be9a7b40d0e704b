/*
 * Feeds GenerateSpriteOutline small synthetic textures and measures the paths and mesh it hands
 * back. A shape predicate becomes the alpha channel of a texture, Generate traces it with the
 * pivot at the crop's corner, and helpers reduce the result to areas and covered points. Those
 * figures are compared with a brute-force growth of the same predicate, so curved and concave
 * shapes need no list of expected vertices. The tests of refusals, empty outlines and oversized
 * meshes start instead from marker values or prefilled outputs, which show what a call wrote and
 * what it left.
 */
#include "Runtime/TextureObjects/SpriteOutline.h"

#include "Runtime/TextureObjects/Sprite.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Answers for one pixel, by its column and row. The same predicate fills the texture and later
// computes the expected region, so the two can't drift apart.
typedef std::function<bool(SInt32 x, SInt32 y)> Shape;

class SpriteOutlineTest : public Texture2DTest {
protected:
    void TearDown() override
    {
        // Runs before the base class's teardown, so the objects a test left behind go while the
        // fixture beneath is still up.
        DeleteObjectsLeft();
        Texture2DTest::TearDown();
    }
    // A readable RGBA32 texture, opaque where the shape says so and clear elsewhere.
    Texture2D* MakeShape(SInt32 width, SInt32 height, const Shape& opaque)
    {
        Texture2D* texture = Make(width, height, kTexFormatRGBA32);
        UInt8* data = texture->GetTexData()->GetData();
        for (SInt32 y = 0; y < height; ++y)
            for (SInt32 x = 0; x < width; ++x) {
                // Four bytes a pixel, rows packed without padding: in a 32-wide texture pixel (1,
                // 1) starts at byte (32 + 1) x 4 = 132. The factors are widened before
                // multiplying, so the offset isn't computed in 32-bit signed arithmetic.
                UInt8* p = data + (size_t(y) * size_t(width) + size_t(x)) * 4;
                // Clear pixels get the same colour as opaque ones, which leaves alpha as the sole
                // difference the outline can follow.
                p[0] = p[1] = p[2] = 200;
                p[3] = opaque(x, y) ? 255 : 0;
            }
        return texture;
    }

    // Outline and mesh in crop pixels (pixels per unit 1, the pivot at the crop's lower-left corner).
    struct Result {
        Polygon2DPaths paths;
        std::vector<SpriteVertex> vertices;
        std::vector<UInt16> indices;
        Rectf textureRect;
        // A marker for "not written": the scales a successful call stores here are the positive
        // pixels per unit, so -1 can't be mistaken for a result.
        Vector4f uvTransform = Vector4f(-1, -1, -1, -1);
    };
    static Result Generate(Texture2D* texture, SInt32 extrude, float detail, bool holes = true)
    {
        Result result;
        const Rectf rect(0, 0, float(texture->GetDataWidth()), float(texture->GetDataHeight()));
        // The pivot is given relative to the rectangle's centre, so minus half the size puts it on
        // the lower-left corner. For a 32 x 32 texture that is (-16, -16), and with one pixel per
        // unit a vertex position then reads directly as a crop pixel.
        const Vector2f pivot(-rect.width / 2, -rect.height / 2);
        // Tolerance 0 counts a pixel as opaque from alpha 1 up. The result code is dropped;
        // callers judge the outputs.
        GenerateSpriteOutline(texture, rect, pivot, 0, holes, UInt32(extrude), &result.paths, 1.0f, detail,
                              &result.vertices, &result.indices, &result.textureRect, &result.uvTransform);
        return result;
    }

    // Shoelace sum over the closed path: positive when it runs counter-clockwise with y upward,
    // negative when clockwise. The corners (0,0), (1,0), (1,1), (0,1) sum to 2, giving area 1. The
    // modulo joins the last point to the first, and an empty path gives 0.
    static double SignedArea(const dynamic_array<Vector2f>& path)
    {
        double area = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            const Vector2f& a = path[i];
            const Vector2f& b = path[(i + 1) % path.size()];
            area += double(a.x) * b.y - double(a.y) * b.x;
        }
        return area / 2;
    }
    // The mesh's area; every triangle must wind clockwise (y upward), the mesh's convention.
    static double MeshArea(const Result& result)
    {
        double area = 0;
        EXPECT_EQ(result.indices.size() % 3, 0u);
        // Written as t + 2 < size because size - 2 would wrap around for an empty index list.
        for (size_t t = 0; t + 2 < result.indices.size(); t += 3) {
            const Vector3f& a = result.vertices[result.indices[t]].pos;
            const Vector3f& b = result.vertices[result.indices[t + 1]].pos;
            const Vector3f& c = result.vertices[result.indices[t + 2]].pos;
            // Cross product of the edges from a, twice the triangle's signed area and negative
            // when clockwise. Zero passes too, so a degenerate triangle isn't an error.
            const double twice = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
            EXPECT_LE(twice, 0.0) << "triangle " << t / 3 << " winds counter-clockwise";
            // Subtracting the negative value adds up a positive area. Overlapping triangles count
            // twice, which is why comparing this sum with the area of the paths also exposes
            // overlaps.
            area -= twice / 2;
        }
        return area;
    }
    static bool Covers(const Result& result, float x, float y)
    {
        for (size_t t = 0; t + 2 < result.indices.size(); t += 3) {
            const Vector3f& a = result.vertices[result.indices[t]].pos;
            const Vector3f& b = result.vertices[result.indices[t + 1]].pos;
            const Vector3f& c = result.vertices[result.indices[t + 2]].pos;
            // The sign tells on which side of the edge p to q the point lies: negative is to the
            // right, the inner side of a clockwise triangle.
            const auto side = [&](const Vector3f& p, const Vector3f& q) {
                return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
            };
            // Zero is accepted so that a point on an edge shared by two triangles counts as
            // covered and not as a gap between them.
            if (side(a, b) <= 0 && side(b, c) <= 0 && side(c, a) <= 0)
                return true;
        }
        return false;
    }
    // Pixels within city-block distance e of an opaque one, and the length of that region's boundary.
    static void ExtrudedRegion(SInt32 width, SInt32 height, const Shape& opaque, SInt32 e, double& area,
                               double& perimeter)
    {
        // Deliberately a plain search around every pixel, slow but independent of how the
        // generator grows its mask.
        std::vector<bool> grown(size_t(width * height), false);
        for (SInt32 y = 0; y < height; ++y)
            for (SInt32 x = 0; x < width; ++x)
                for (SInt32 dy = -e; dy <= e && !grown[size_t(y * width + x)]; ++dy)
                    for (SInt32 dx = -(e - std::abs(dy)); dx <= e - std::abs(dy); ++dx) {
                        const SInt32 sx = x + dx, sy = y + dy;
                        // Neighbours outside the crop count as clear, so the opaque area isn't
                        // continued past the border.
                        if (sx >= 0 && sy >= 0 && sx < width && sy < height && opaque(sx, sy)) {
                            grown[size_t(y * width + x)] = true;
                            break;
                        }
                    }
        // Off the crop nothing is grown, so a region touching the border has boundary there as
        // well.
        const auto at = [&](SInt32 x, SInt32 y) {
            return x >= 0 && y >= 0 && x < width && y < height && grown[size_t(y * width + x)];
        };
        area = perimeter = 0;
        for (SInt32 y = 0; y < height; ++y)
            for (SInt32 x = 0; x < width; ++x)
                if (at(x, y)) {
                    area += 1;
                    // Each negation adds 1 for a side that faces a pixel outside the region. The
                    // plus of five grown from one pixel has area 5 and perimeter 12.
                    perimeter += !at(x - 1, y) + !at(x + 1, y) + !at(x, y - 1) + !at(x, y + 1);
                }
    }
};

TEST_F(SpriteOutlineTest, OpaqueSquareBecomesTwoTrianglesOverTheCrop)
{
    Texture2D* texture = MakeShape(32, 32, [](SInt32, SInt32) { return true; });
    const Result result = Generate(texture, 0, -1.0f);
    ASSERT_EQ(result.paths.size(), 1u);
    EXPECT_EQ(result.paths[0].size(), 4u);
    EXPECT_EQ(result.vertices.size(), 4u);
    EXPECT_EQ(result.indices.size(), 6u);
    EXPECT_DOUBLE_EQ(MeshArea(result), 32.0 * 32.0);
    // With four vertices, the full area and coordinates of just 0 or 32, the mesh has to be the
    // crop itself: growth and push-out are cut off at its border.
    for (const SpriteVertex& vertex : result.vertices) {
        EXPECT_TRUE(vertex.pos.x == 0.0f || vertex.pos.x == 32.0f) << vertex.pos.x;
        EXPECT_TRUE(vertex.pos.y == 0.0f || vertex.pos.y == 32.0f) << vertex.pos.y;
    }
    EXPECT_EQ(result.textureRect, Rectf(0, 0, 32, 32));
    EXPECT_EQ(result.uvTransform, Vector4f(1, 0, 1, 0));
}

TEST_F(SpriteOutlineTest, ShapesAreCoveredWithOuterPathsCounterClockwiseAndHolesClockwise)
{
    struct Case {
        const char* name;
        SInt32 size;
        Shape opaque;
        size_t outer, holes;
    };
    const auto disc = [](float cx, float cy, float r) {
        return [=](SInt32 x, SInt32 y) {
            // Distance is taken from the pixel's centre, half a pixel in from its corner, so a
            // disc around (32, 32) in a 64-pixel crop comes out symmetric.
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            return dx * dx + dy * dy <= r * r;
        };
    };
    // The counts are of paths expected after growing by one pixel. The ring's hole has an area of
    // about 1385 at radius 21 and still about 1257 at radius 20, against 1024 for a quarter of the
    // 64 x 64 crop. The L-shape brings a concave corner, and the islands stand far enough apart
    // not to merge.
    const Case cases[] = {
        {"disc", 64, disc(32, 32, 24), 1, 0},
        // The hole is larger than a quarter of the crop: automatic detail keeps it too.
        {"ring", 64, [=](SInt32 x, SInt32 y) { return disc(32, 32, 31)(x, y) && !disc(32, 32, 21)(x, y); }, 1, 1},
        {"L-shape", 48,
         [](SInt32 x, SInt32 y) {
             return (x >= 4 && x < 16 && y >= 4 && y < 44) || (x >= 4 && x < 44 && y >= 4 && y < 16);
         },
         1, 0},
        {"two islands", 64,
         [](SInt32 x, SInt32 y) {
             return (x >= 4 && x < 20 && y >= 4 && y < 20) || (x >= 40 && x < 60 && y >= 30 && y < 60);
         },
         2, 0},
    };
    for (const Case& c : cases) {
        for (float detail : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::string(c.name) + (detail < 0 ? " automatic" : " full detail"));
            Texture2D* texture = MakeShape(c.size, c.size, c.opaque);
            const Result result = Generate(texture, 1, detail);
            size_t outer = 0, holes = 0;
            double pathArea = 0;
            for (const dynamic_array<Vector2f>& path : result.paths) {
                const double area = SignedArea(path);
                (area > 0 ? outer : holes) += 1;
                // Hole paths add a negative area, so the sum is what the outlines enclose net of
                // holes and can be compared with the mesh.
                pathArea += area;
            }
            EXPECT_EQ(outer, c.outer);
            EXPECT_EQ(holes, c.holes);
            double expected, perimeter;
            ExtrudedRegion(c.size, c.size, c.opaque, 1, expected, perimeter);
            const double area = MeshArea(result);
            if (detail > 0) {
                // All points kept: the mesh follows the grown outline, pushed out by a pixel.
                EXPECT_GE(area, expected);
                // Pushing the outline out by one pixel adds roughly one unit of area per unit of
                // boundary. The factor 1.25 leaves a quarter more for corners and for the diagonal
                // cuts of the trace.
                EXPECT_LE(area, expected + 1.25 * perimeter);
            } else {
                // Few points (down to five) only add coverage, and stay in the crop.
                EXPECT_GE(area, expected);
                EXPECT_LE(area, double(c.size) * c.size);
            }
            for (SInt32 y = 0; y < c.size; ++y)
                for (SInt32 x = 0; x < c.size; ++x)
                    if (c.opaque(x, y)) {
                        // Samples the centres of the original opaque pixels, not of the grown
                        // ones. ASSERT ends the test at the first gap, which avoids thousands of
                        // messages for one bad mesh.
                        ASSERT_TRUE(Covers(result, float(x) + 0.5f, float(y) + 0.5f)) << x << "," << y;
                    }
            EXPECT_NEAR(area, pathArea, 1e-3);  // the mesh fills exactly what the paths enclose
        }
    }
}

TEST_F(SpriteOutlineTest, HolesSurviveOnlyFromTwiceTheExtrusionPlusFour)
{
    struct Case {
        SInt32 hole;
        float detail;
        size_t paths;
    };
    // e = 1: a 6 x 6 hole keeps a contour of area 4, a 5 x 5 one of area 1 is dropped; automatic detail drops any
    // hole under a quarter of the crop.
    const Case cases[] = {{2, 1.0f, 1}, {5, 1.0f, 1}, {6, 1.0f, 2}, {10, 1.0f, 2}, {10, -1.0f, 1}, {40, -1.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hole) + (c.detail < 0 ? " automatic" : ""));
        // A solid frame 12 pixels wide surrounds the hole, so the hole's contour stays well away
        // from the crop's border.
        const SInt32 size = c.hole + 24, low = 12, high = 12 + c.hole;
        Texture2D* texture =
            MakeShape(size, size, [=](SInt32 x, SInt32 y) { return !(x >= low && x < high && y >= low && y < high); });
        const Result result = Generate(texture, 0, c.detail);
        EXPECT_EQ(result.paths.size(), c.paths);
        // Without hole detection the hole never shows.
        Result noHoles;
        const Rectf rect(0, 0, float(size), float(size));
        // The null mesh outputs also exercise a call that asks for paths alone.
        GenerateSpriteOutline(texture, rect, Vector2f(-rect.width / 2, -rect.height / 2), 0, false, 0, &noHoles.paths,
                              1.0f, c.detail, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(noHoles.paths.size(), 1u);
    }
}

TEST_F(SpriteOutlineTest, OnePixelGrowsIntoAnOctagonThatSurvives)
{
    // The extrusion makes a plus of five pixels; the trace cuts its four notches diagonally (area 7, not 5), so
    // it passes the area-4 cut.
    Texture2D* texture = MakeShape(9, 9, [](SInt32 x, SInt32 y) { return x == 4 && y == 4; });
    // An extrusion of 0 still grows by one pixel. Each notch of the plus gains half a pixel, 5 + 4
    // x 0.5 = 7.
    const Result result = Generate(texture, 0, 1.0f);
    ASSERT_EQ(result.paths.size(), 1u);
    EXPECT_GT(SignedArea(result.paths[0]), 0.0);
    EXPECT_FALSE(result.indices.empty());
}

TEST_F(SpriteOutlineTest, ExtrusionIsAtLeastOneAndAtMostThirtyTwo)
{
    // Placed so that growth by 40 would still fit: x from 44 - 40 = 4 to 52 + 40 = 92, y from 0 to
    // 96. Equal areas for 40 and 32 therefore come from the limit on the extrusion and not from
    // clipping at the border.
    Texture2D* texture = MakeShape(96, 96, [](SInt32 x, SInt32 y) { return x >= 44 && x < 52 && y >= 40 && y < 56; });
    const auto area = [&](SInt32 extrude) { return MeshArea(Generate(texture, extrude, 1.0f)); };
    EXPECT_EQ(area(0), area(1));
    EXPECT_EQ(area(40), area(32));
    // Shows that the limit is 32 itself, not something lower at which both would agree.
    EXPECT_NE(area(31), area(32));
    EXPECT_LT(area(1), area(3));
}

TEST_F(SpriteOutlineTest, FailuresLeaveTheOutputsAlone)
{
    Texture2D* texture = MakeShape(16, 16, [](SInt32, SInt32) { return true; });
    const auto untouched = [](const Result& r) {
        EXPECT_TRUE(r.paths.empty());
        EXPECT_TRUE(r.vertices.empty());
        EXPECT_EQ(r.uvTransform, Vector4f(-1, -1, -1, -1));
    };
    {
        SCOPED_TRACE("rect beyond the texture");
        Result r;
        // One capture spans both calls, so the empty text below proves that neither logged.
        LogCapture log;
        GenerateSpriteOutline(texture, Rectf(0, 0, 18, 16), Vector2f(0, 0), 0, true, 0, &r.paths, 1, -1, &r.vertices,
                              &r.indices, &r.textureRect, &r.uvTransform);
        GenerateSpriteOutline(texture, Rectf(-1, 0, 8, 8), Vector2f(0, 0), 0, true, 0, &r.paths, 1, -1, &r.vertices,
                              &r.indices, &r.textureRect, &r.uvTransform);
        EXPECT_EQ(log.Stop(), "");
        untouched(r);
    }
    {
        SCOPED_TRACE("no texture");
        Result r;
        GenerateSpriteOutline(PPtr<Texture2D>(), Rectf(0, 0, 8, 8), Vector2f(0, 0), 0, true, 0, &r.paths, 1, -1,
                              &r.vertices, &r.indices, &r.textureRect, &r.uvTransform);
        untouched(r);
    }
    {
        SCOPED_TRACE("no pixels");
        // A texture that was given no size or pixels. The empty rectangle doesn't reach beyond it,
        // so the call gets as far as the pixel read and fails there.
        Texture2D* empty = MakeTextureObject<Texture2D>();
        Result r;
        LogCapture log;
        GenerateSpriteOutline(empty, Rectf(0, 0, 0, 0), Vector2f(0, 0), 0, true, 0, &r.paths, 1, -1, &r.vertices,
                              &r.indices, &r.textureRect, &r.uvTransform);
        EXPECT_NE(log.Stop().find("Sprite outline generation failed - could not read texture pixel data. Did you "
                                  "forget to make the texture readable?"),
                  std::string::npos);
        untouched(r);
    }
    {
        SCOPED_TRACE("transparent crop");
        Texture2D* clear = MakeShape(40, 20, [](SInt32, SInt32) { return false; });
        Result r;
        // Prefilled to tell clearing from keeping: an empty outline is a result, so the paths are
        // emptied, while the mesh is left as it was for lack of triangles.
        r.paths.resize(2);
        r.vertices.resize(3);
        r.indices = {0, 1, 2};
        GenerateSpriteOutline(clear, Rectf(4, 2, 30, 12), Vector2f(0, 0), 0, true, 0, &r.paths, 1, -1, &r.vertices,
                              &r.indices, &r.textureRect, &r.uvTransform);
        EXPECT_TRUE(r.paths.empty());
        EXPECT_EQ(r.vertices.size(), 3u);
        EXPECT_EQ(r.indices.size(), 3u);
        // Relative to the crop, hence the origin (0, 0) although the rectangle starts at (4, 2).
        // The transform below is in texture pixels instead: 4 + 30 / 2 = 19 and 2 + 12 / 2 = 8.
        EXPECT_EQ(r.textureRect, Rectf(0, 0, 30, 12));
        EXPECT_EQ(r.uvTransform, Vector4f(1, 19, 1, 8));  // the pivot at the rect's centre, in texture pixels
    }
}

// The rectangle becomes whole pixels only once it is known to lie on the texture: a side that is not finite is
// an error, one far beyond the texture is refused in silence as any rectangle beyond it, and none converts to an
// integer out of range on the way.
TEST_F(SpriteOutlineTest, RectanglesThatAreNotFiniteOrFarOutAreRefused)
{
    Texture2D* texture = MakeShape(16, 16, [](SInt32, SInt32) { return true; });
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Rectf rect;
        Vector2f pivot;
        float pixelsToUnits;
        const char* message;  // null: refused without a message
    };
    // The texture is 16 x 16, so the huge values are finite but far outside it. In the last case x
    // and width are each finite while their float sum overflows to infinity; the check for finite
    // input looks at the sides, not at that sum, so the refusal stays silent.
    const Case cases[] = {
        {"x not a number", Rectf(nan, 0, 8, 8), Vector2f(0, 0), 1, "finite"},
        {"infinite y", Rectf(0, -inf, 8, 8), Vector2f(0, 0), 1, "finite"},
        {"infinite width", Rectf(0, 0, inf, 8), Vector2f(0, 0), 1, "finite"},
        {"height not a number", Rectf(0, 0, 8, nan), Vector2f(0, 0), 1, "finite"},
        {"pivot not a number", Rectf(0, 0, 8, 8), Vector2f(nan, 0), 1, "finite"},
        {"zero pixels per unit", Rectf(0, 0, 8, 8), Vector2f(0, 0), 0, "pixels per unit"},
        {"pixels per unit not a number", Rectf(0, 0, 8, 8), Vector2f(0, 0), nan, "pixels per unit"},
        {"huge x", Rectf(1e30f, 0, 8, 8), Vector2f(0, 0), 1, nullptr},
        {"huge negative y", Rectf(0, -1e30f, 8, 8), Vector2f(0, 0), 1, nullptr},
        {"huge width", Rectf(0, 0, 3e38f, 8), Vector2f(0, 0), 1, nullptr},
        {"width overflowing with x", Rectf(3e38f, 0, 3e38f, 8), Vector2f(0, 0), 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r;
        LogCapture log;
        const SpriteOutlineResult result =
            GenerateSpriteOutline(texture, c.rect, c.pivot, 0, true, 0, &r.paths, c.pixelsToUnits, -1, &r.vertices,
                                  &r.indices, &r.textureRect, &r.uvTransform);
        const std::string text = log.Stop();
        EXPECT_EQ(result, SpriteOutlineResult::kRefused);
        ExpectLogged(text, c.message);
        EXPECT_TRUE(r.paths.empty());
        EXPECT_TRUE(r.vertices.empty());
        EXPECT_EQ(r.uvTransform, Vector4f(-1, -1, -1, -1));
    }

    // A huge negative width leaves an empty crop: no outline, the fallback rectangle, a finite transform.
    Result r;
    // The right edge lies left of the texture's, so nothing reaches beyond it and the call
    // succeeds. The width is taken as 0, which puts the centre at x = 0 and y = 8 / 2 = 4 and not
    // at half of -1e30.
    EXPECT_EQ(GenerateSpriteOutline(texture, Rectf(0, 0, -1e30f, 8), Vector2f(0, 0), 0, true, 0, &r.paths, 1, -1,
                                    &r.vertices, &r.indices, &r.textureRect, &r.uvTransform),
              SpriteOutlineResult::kDone);
    EXPECT_TRUE(r.paths.empty());
    EXPECT_EQ(r.textureRect, Rectf(0, 0, 0, 8));
    EXPECT_EQ(r.uvTransform, Vector4f(1, 0, 1, 4));
}

// A lattice of single opaque pixels five apart: every one grows into an island of its own, each keeping a few
// points, until the mesh has more vertices than 16-bit indices address. The mesh outputs are then left alone
// (never filled with indices that wrapped onto other vertices), and the rest is written as usual.
TEST_F(SpriteOutlineTest, AMeshPastTheIndexLimitLeavesTheMeshOutputsAlone)
{
    const SInt32 side = 800;
    // Remainder 2 puts a speck in the middle of its 5 x 5 cell. Grown by one pixel, it still has
    // two clear pixels between it and the next, so the islands don't merge.
    Texture2D* texture = MakeShape(side, side, [](SInt32 x, SInt32 y) { return x % 5 == 2 && y % 5 == 2; });
    Result r;
    r.vertices.resize(3);
    r.indices = {0, 1, 2};
    EXPECT_EQ(GenerateSpriteOutline(texture, Rectf(0, 0, float(side), float(side)), Vector2f(0, 0), 0, true, 0,
                                    &r.paths, 1, -1, &r.vertices, &r.indices, &r.textureRect, &r.uvTransform),
              SpriteOutlineResult::kMeshTooLarge);
    // 160 x 160 = 25600 islands. A closed outline needs at least three points, so there are at
    // least 76800, past the limit of 65536 however strongly automatic detail simplifies.
    EXPECT_EQ(r.paths.size(), size_t(side / 5) * size_t(side / 5));
    size_t points = 0;
    for (const dynamic_array<Vector2f>& path : r.paths)
        points += path.size();
    // The mesh isn't handed out here, so the path points stand in for its vertex count and confirm
    // that the limit was really passed.
    EXPECT_GT(points, kMaxSpriteMeshVertices);
    EXPECT_EQ(r.vertices.size(), 3u);
    EXPECT_EQ(r.indices, (std::vector<UInt16>{0, 1, 2}));
    EXPECT_EQ(r.uvTransform, Vector4f(1, float(side) / 2, 1, float(side) / 2));

    // Just under the limit the mesh is made, every index within its vertices.
    const SInt32 smaller = 500;
    Texture2D* fewer = MakeShape(smaller, smaller, [](SInt32 x, SInt32 y) { return x % 5 == 2 && y % 5 == 2; });
    Result under;
    EXPECT_EQ(GenerateSpriteOutline(fewer, Rectf(0, 0, float(smaller), float(smaller)), Vector2f(0, 0), 0, true, 0,
                                    nullptr, 1, -1, &under.vertices, &under.indices, nullptr, nullptr),
              SpriteOutlineResult::kDone);
    // Without this the two checks below would pass on an empty mesh.
    ASSERT_FALSE(under.vertices.empty());
    EXPECT_LE(under.vertices.size(), kMaxSpriteMeshVertices);
    for (UInt16 index : under.indices)
        ASSERT_LT(index, under.vertices.size());
}

}  // namespace
