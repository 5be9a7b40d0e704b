// The tessellator: triangles as before, and convex polygons of at most the asked size that cover the outline
// exactly (a square in one piece, a ring with its hole, a 12-gon in several pieces).
#include "Platform/TessKit/TessKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Piece {
    std::vector<float> xy;  // the piece's corners
};

// Tessellates the contours; the pieces, or none on failure.
std::vector<Piece> Tessellate(const std::vector<std::vector<float>>& contours, int polySize, int winding)
{
    TESStesselator* tess = tessNewTess(nullptr);
    for (const std::vector<float>& contour : contours)
        tessAddContour(tess, 2, contour.data(), sizeof(float) * 2, int(contour.size() / 2));
    std::vector<Piece> pieces;
    // A refused or failed run leaves pieces empty, which is how the tests see failure; the
    // tessellator is deleted either way.
    if (tessTesselate(tess, winding, TESS_POLYGONS, polySize, 2, nullptr) == 1) {
        const float* vertices = tessGetVertices(tess);
        const int* elements = tessGetElements(tess);
        for (int p = 0; p < tessGetElementCount(tess); ++p) {
            Piece piece;
            for (int k = 0; k < polySize; ++k) {
                const int index = elements[p * polySize + k];
                // Padding comes only after a polygon's real corners, so the first TESS_UNDEF ends
                // the piece.
                if (index == TESS_UNDEF)
                    break;
                piece.xy.push_back(vertices[index * 2]);
                piece.xy.push_back(vertices[index * 2 + 1]);
            }
            pieces.push_back(piece);
        }
    }
    // The corners were copied into the pieces, because the vertex and element arrays go away here.
    tessDeleteTess(tess);
    return pieces;
}

// Shoelace sum, positive for counter-clockwise corners. For Square(1) each of the four edges adds
// 2, and half of 8 is 4.
double SignedArea(const Piece& piece)
{
    double area = 0.0;
    const size_t n = piece.xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        area += double(piece.xy[i * 2]) * piece.xy[j * 2 + 1] - double(piece.xy[j * 2]) * piece.xy[i * 2 + 1];
    }
    return area * 0.5;
}

bool IsConvexCounterClockwise(const Piece& piece)
{
    const size_t n = piece.xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const float* o = &piece.xy[i * 2];
        const float* a = &piece.xy[((i + 1) % n) * 2];
        const float* b = &piece.xy[((i + 2) % n) * 2];
        // The small negative tolerance lets corners that are nearly in line pass despite float
        // rounding.
        if ((a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]) < -1e-6f)
            return false;
    }
    return true;
}

std::vector<float> Square(float half, float cx = 0.0f, float cy = 0.0f)
{
    // Counter-clockwise from the lower left corner, so nested squares wind the same way, which the
    // winding rule test relies on.
    return {cx - half, cy - half, cx + half, cy - half, cx + half, cy + half, cx - half, cy + half};
}

// Every piece convex, counter-clockwise and within the size; their areas summed.
double CheckPieces(const std::vector<Piece>& pieces, int polySize)
{
    double total = 0.0;
    for (const Piece& piece : pieces) {
        EXPECT_GE(piece.xy.size() / 2, 3u);
        EXPECT_LE(piece.xy.size() / 2, size_t(polySize));
        EXPECT_TRUE(IsConvexCounterClockwise(piece));
        // Areas are signed: a gap or a clockwise piece lowers the total and an overlap raises it,
        // so comparing it with the outline's area checks the cover.
        total += SignedArea(piece);
    }
    return total;
}

TEST(TessKit, ASquareBecomesOnePieceAsPolygonsAndTwoAsTriangles)
{
    const std::vector<Piece> polygons = Tessellate({Square(1)}, 8, TESS_WINDING_ODD);
    // Fatal on mismatch, since the next line indexes the first piece.
    ASSERT_EQ(polygons.size(), 1u);
    // Eight floats are four corners: the two triangles merged across their diagonal.
    EXPECT_EQ(polygons[0].xy.size(), 8u);
    EXPECT_NEAR(CheckPieces(polygons, 8), 4.0, 1e-6);
    const std::vector<Piece> triangles = Tessellate({Square(1)}, 3, TESS_WINDING_ODD);
    EXPECT_EQ(triangles.size(), 2u);
    EXPECT_NEAR(CheckPieces(triangles, 3), 4.0, 1e-6);
}

TEST(TessKit, NestedSquaresMakeARingUnderTheOddRule)
{
    // The inner square is enclosed twice, an even count, so the odd rule leaves it out. One convex
    // piece can't surround a hole, hence at least two.
    const std::vector<Piece> pieces = Tessellate({Square(2), Square(1)}, 8, TESS_WINDING_ODD);
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_NEAR(CheckPieces(pieces, 8), 16.0 - 4.0, 1e-5);
    // Under the non-zero rule both squares wound alike fill in.
    EXPECT_NEAR(CheckPieces(Tessellate({Square(2), Square(1)}, 8, TESS_WINDING_NONZERO), 8), 16.0, 1e-5);
}

TEST(TessKit, ATwelveGonAndAnLShapeBecomeConvexPiecesCoveringThem)
{
    std::vector<float> gon;
    for (int k = 0; k < 12; ++k) {
        const double angle = 2.0 * M_PI * k / 12.0;
        gon.push_back(float(std::cos(angle)));
        gon.push_back(float(std::sin(angle)));
    }
    const std::vector<Piece> pieces = Tessellate({gon}, 8, TESS_WINDING_ODD);
    // Twelve corners on a circle don't fit in one piece of at most eight.
    EXPECT_GE(pieces.size(), 2u);
    EXPECT_NEAR(CheckPieces(pieces, 8), 3.0, 1e-5);  // 12 sin(30 degrees) / 2
    // A 2 by 2 square without its upper right unit square, so area 3. Its six corners would fit
    // the size limit; the inward corner at (1, 1) is what forces a split.
    const std::vector<float> l = {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2};
    const std::vector<Piece> lPieces = Tessellate({l}, 8, TESS_WINDING_ODD);
    EXPECT_GE(lPieces.size(), 2u);
    EXPECT_NEAR(CheckPieces(lPieces, 8), 3.0, 1e-6);
    EXPECT_EQ(Tessellate({gon}, 9, TESS_WINDING_ODD).size(), 0u);  // beyond the size limit: refused
}

}  // namespace
