/*
 * Computes the vertex positions, texture coordinates, colours, indices and collider boxes of
 * sprites drawn plain, clipped, sliced into nine cells or tiled, and writes them into arrays the
 * caller supplies. Each drawing style has a count method to call first, so that the arrays can be
 * sized, then a vertex method and an index method that must get the same sprite and size settings.
 * The caller passes where writing starts in each array and the mesh index of the sprite's first
 * vertex, so several sprites can share one mesh. Quad corners run lower left, lower right, upper
 * left, upper right throughout. The one state kept between calls is a flag that limits an error
 * message to its first occurrence.
 */
#include "Packages/SpriteToolkit/SpriteGeomGen.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <cmath>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
// Vertices form a 4 x 4 grid numbered 4 * row + column from the lower left, and each cell takes
// six indices. The centre cell (5, 9, 6, 6, 9, 10) comes last on purpose: a border-only sprite
// uses the first 48 entries and so leaves it out. Reordering the cells would break that.
constexpr int32_t kSlicedIndices[54] = {0, 4,  1,  1,  4,  5,  1,  5,  2,  2,  5,  6,  2, 6,  3, 3, 6,  7,
                                        4, 8,  5,  5,  8,  9,  6,  10, 7,  7,  10, 11, 8, 12, 9, 9, 12, 13,
                                        9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15, 5, 9,  6, 6, 9,  10};
// Corners of a cube reaching from -1 to 1. The corner number encodes the signs: adding 1 moves to
// positive z, 2 to positive x and 4 to positive y, so corner 6 is (1, 1, -1). Both index tables
// below rely on this order.
constexpr Vector3 kBoxUnitVertices[8] = {{-1, -1, -1}, {-1, -1, 1}, {1, -1, -1}, {1, -1, 1},
                                         {-1, 1, -1},  {-1, 1, 1},  {1, 1, -1},  {1, 1, 1}};
// The same twelve triangles as the forward table, each with its corners reversed: 2, 1, 0 there is
// 0, 1, 2 here. Mirrored boxes need it to keep their faces pointing outwards, so a change to one
// table must be made in both.
constexpr int32_t kBoxIndicesBack[36] = {0, 1, 2, 2, 1, 3, 6, 5, 4, 7, 5, 6, 3, 7, 6, 2, 3, 6,
                                         4, 5, 1, 4, 1, 0, 6, 4, 0, 6, 0, 2, 1, 7, 3, 5, 7, 1};
constexpr int32_t kBoxIndicesFwd[36] = {2, 1, 0, 3, 1, 2, 4, 5, 6, 6, 5, 7, 6, 7, 3, 6, 3, 2,
                                        1, 5, 4, 0, 1, 4, 0, 4, 6, 2, 0, 6, 3, 7, 1, 1, 7, 5};

// Set by the first tile count that fails and not cleared here, so later failures, even of other
// sprites, are silent.
bool g_TileCountLogged = false;

int32_t GeomColumn(Anchor anchor) { return static_cast<int32_t>(anchor) % 3; }  // 0 left, 1 centre, 2 right
int32_t GeomRow(Anchor anchor) { return static_cast<int32_t>(anchor) / 3; }     // 0 lower, 1 middle, 2 upper

// Tests the vertex count alone. The code behind this check goes on to treat vertices 0 and 3 as
// opposite corners.
bool IsQuad(sk2dSpriteDefinition* spriteDef) { return Transil::ArrayBase::LengthOf(spriteDef->positions) == 4; }

// Texture coordinates of the rectangle [fl, fr] x [fb, ft] of a quad's texture area, the rotated formulas for a
// sprite stored turned in the atlas.
void GeomCutUvs(Transil::Array<Vector2>* uv, int32_t offset, sk2dSpriteDefinition* spriteDef, float fl, float fr,
                float fb, float ft)
{
    // Corners 0 and 3 are enough because the texture area is an axis-aligned rectangle; the other
    // two corners mix their coordinates.
    Vector2 u0 = (*spriteDef->uvs)[0];
    Vector2 u3 = (*spriteDef->uvs)[3];
    // In a turned sprite the vertical fractions move along texture x and the horizontal ones along
    // texture y. With u0 = (0, 0), u3 = (0.2, 0.4) and the left half kept (fl 0, fr 0.5, fb 0, ft
    // 1), b is (0.2, 0.2): the cut in width halves the y range. The lower right corner therefore
    // takes a.x with b.y.
    if (spriteDef->flipped == FlipMode::Sk2d || spriteDef->flipped == FlipMode::TPackerCW) {
        Vector2 a{Mathf::Lerp(u0.x, u3.x, fb), Mathf::Lerp(u0.y, u3.y, fl)};
        Vector2 b{Mathf::Lerp(u0.x, u3.x, ft), Mathf::Lerp(u0.y, u3.y, fr)};
        (*uv)[offset + 0] = Vector2{a.x, a.y};
        (*uv)[offset + 1] = Vector2{a.x, b.y};
        (*uv)[offset + 2] = Vector2{b.x, a.y};
        (*uv)[offset + 3] = Vector2{b.x, b.y};
    } else {
        Vector2 a{Mathf::Lerp(u0.x, u3.x, fl), Mathf::Lerp(u0.y, u3.y, fb)};
        Vector2 b{Mathf::Lerp(u0.x, u3.x, fr), Mathf::Lerp(u0.y, u3.y, ft)};
        (*uv)[offset + 0] = Vector2{a.x, a.y};
        (*uv)[offset + 1] = Vector2{b.x, a.y};
        (*uv)[offset + 2] = Vector2{a.x, b.y};
        (*uv)[offset + 3] = Vector2{b.x, b.y};
    }
}

float GeomFmod(float a, float b) { return std::fmod(a, b); }
}  // namespace

void sk2dSpriteGeomGen::SetSpriteColors(Transil::Array<Color32>* dest, int32_t offset, int32_t numVertices, Color c,
                                        bool premulAlpha)
{
    // The colour came by value, so the caller's copy stays as it was. Multiplying before packing
    // works on the float channels rather than on already rounded bytes; alpha itself is unchanged.
    if (premulAlpha) {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    Color32 packed = Color32::op_ImplicitFromColor(c);
    for (int32_t i = 0; i < numVertices; ++i)
        (*dest)[offset + i] = packed;
}

Vector2 sk2dSpriteGeomGen::GetAnchorOffset(Anchor anchor, float width, float height)
{
    // Values outside the nine anchors would still yield some column and row from the division, so
    // they are turned away first and give no offset.
    int32_t value = static_cast<int32_t>(anchor);
    if (value < 0 || value > 8)
        return Vector2{0, 0};
    float x = 0.0f;
    float y = 0.0f;
    switch (GeomColumn(anchor)) {
    case 1:
        x = std::trunc(width * 0.5f);
        break;
    case 2:
        x = std::trunc(width);
        break;
    default:
        break;
    }
    // The offset is measured downwards from the upper left corner, hence the full height for the
    // lower row and 0 for the upper. Truncation keeps it whole: a 5 x 3 area gives (2, 1) for the
    // middle centre and (0, 3) for the lower left.
    switch (GeomRow(anchor)) {
    case 0:
        y = std::trunc(height);
        break;
    case 1:
        y = std::trunc(height * 0.5f);
        break;
    default:
        break;
    }
    return Vector2{x, y};
}

void sk2dSpriteGeomGen::GetSpriteGeomDesc(int32_t& numVertices, int32_t& numIndices, sk2dSpriteDefinition* spriteDef)
{
    // These counts size the arrays for SetSpriteGeom and SetSpriteIndices, which write exactly
    // this many entries from their offsets. Any vertex count is accepted here, not just quads.
    numVertices = Transil::CheckNull(spriteDef)->positions->Length();
    numIndices = spriteDef->indices->Length();
}

void sk2dSpriteGeomGen::SetSpriteGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv,
                                      Transil::Array<Vector3>* norm, Transil::Array<Vector4>* tang, int32_t offset,
                                      sk2dSpriteDefinition* spriteDef, Vector3 scale)
{
    int32_t count = spriteDef->positions->Length();
    // Normals and tangents are written only if the caller passed an array and the sprite has data;
    // otherwise the destination keeps its old contents. A sprite that has them needs one per
    // position, since the loop below reads them by the same index.
    bool normals = norm != nullptr && Transil::ArrayBase::LengthOf(spriteDef->normals) > 0;
    bool tangents = tang != nullptr && Transil::ArrayBase::LengthOf(spriteDef->tangents) > 0;
    for (int32_t i = 0; i < count; ++i) {
        (*pos)[offset + i] = Vector3::Scale((*spriteDef->positions)[i], scale);
        (*uv)[offset + i] = (*spriteDef->uvs)[i];
        if (normals)
            (*norm)[offset + i] = (*spriteDef->normals)[i];
        if (tangents)
            (*tang)[offset + i] = (*spriteDef->tangents)[i];
    }
}

void sk2dSpriteGeomGen::SetSpriteIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                         sk2dSpriteDefinition* spriteDef)
{
    // The offset counts entries of the index array while vStart counts vertices of the mesh. For a
    // sprite whose vertices begin at 8, a stored index 3 becomes 11.
    int32_t count = spriteDef->indices->Length();
    for (int32_t i = 0; i < count; ++i)
        (*indices)[offset + i] = vStart + (*spriteDef->indices)[i];
}

void sk2dSpriteGeomGen::GetClippedSpriteGeomDesc(int32_t& numVertices, int32_t& numIndices,
                                                 sk2dSpriteDefinition* spriteDef)
{
    // Clipping is defined for quads only. Other sprites report zero counts, and the two clipped
    // setters return early for them, so the three stay in step.
    bool quad = IsQuad(Transil::CheckNull(spriteDef));
    numVertices = quad ? 4 : 0;
    numIndices = quad ? 6 : 0;
}

void sk2dSpriteGeomGen::SetClippedSpriteGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv, int32_t offset,
                                             Vector3& boundsCenter, Vector3& boundsExtents,
                                             sk2dSpriteDefinition* spriteDef, Vector3 scale, Vector2 clipBottomLeft,
                                             Vector2 clipTopRight, float colliderOffsetZ, float colliderExtentZ)
{
    // The bounds are cleared before the quad test so that a sprite that is skipped returns an
    // empty box rather than the caller's old values.
    boundsCenter = Vector3{0, 0, 0};
    boundsExtents = Vector3{0, 0, 0};
    if (!IsQuad(spriteDef))
        return;
    // The clip window is given in fractions of the untrimmed sprite, so it is first turned into
    // local positions within that larger box.
    Vector3 uc = (*spriteDef->untrimmedBoundsData)[0];
    Vector3 us = (*spriteDef->untrimmedBoundsData)[1];
    Vector3 min = uc - us * 0.5f;
    Vector3 max = uc + us * 0.5f;
    float left = Mathf::Lerp(min.x, max.x, clipBottomLeft.x);
    float right = Mathf::Lerp(min.x, max.x, clipTopRight.x);
    float bottom = Mathf::Lerp(min.y, max.y, clipBottomLeft.y);
    float top = Mathf::Lerp(min.y, max.y, clipTopRight.y);
    Vector3 size = (*spriteDef->boundsData)[1];
    Vector3 tmin = (*spriteDef->boundsData)[0] - size * 0.5f;
    // The quad covers the trimmed box only, so the window is expressed again as fractions of it.
    // With untrimmed x from 0 to 10, trimmed x from 2 to 6 and a clip from 0.5 to 1, left is 5 and
    // right is 10, giving fl = 0.75 and fr = 2, clamped to 1. The trimmed size is the divisor and
    // must not be zero in x or y.
    float fl = Mathf::Clamp01((left - tmin.x) / size.x);
    float fr = Mathf::Clamp01((right - tmin.x) / size.x);
    float fb = Mathf::Clamp01((bottom - tmin.y) / size.y);
    float ft = Mathf::Clamp01((top - tmin.y) / size.y);
    Vector3 p0 = (*spriteDef->positions)[0];
    Vector3 p3 = (*spriteDef->positions)[3];
    // A window that misses the trimmed box clamps both fractions to the same end, which yields a
    // quad of no width or height. Four vertices are still written, so the reported count holds.
    Vector3 lower{Mathf::Lerp(p0.x, p3.x, fl) * scale.x, Mathf::Lerp(p0.y, p3.y, fb) * scale.y, p0.z * scale.z};
    Vector3 upper{Mathf::Lerp(p0.x, p3.x, fr) * scale.x, Mathf::Lerp(p0.y, p3.y, ft) * scale.y, p0.z * scale.z};
    boundsCenter = Vector3{lower.x + (upper.x - lower.x) * 0.5f, lower.y + (upper.y - lower.y) * 0.5f, colliderOffsetZ};
    // Half the signed distance between the corners, so a negative scale gives a negative extent.
    // The z values come straight from the caller and are not scaled.
    boundsExtents = Vector3{(upper.x - lower.x) * 0.5f, (upper.y - lower.y) * 0.5f, colliderExtentZ};
    (*pos)[offset + 0] = Vector3{lower.x, lower.y, lower.z};
    (*pos)[offset + 1] = Vector3{upper.x, lower.y, lower.z};
    (*pos)[offset + 2] = Vector3{lower.x, upper.y, lower.z};
    (*pos)[offset + 3] = Vector3{upper.x, upper.y, lower.z};
    // The same four fractions cut position and texture, so the picture is cropped rather than
    // squeezed.
    GeomCutUvs(uv, offset, spriteDef, fl, fr, fb, ft);
}

void sk2dSpriteGeomGen::SetClippedSpriteIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                                sk2dSpriteDefinition* spriteDef)
{
    if (!IsQuad(spriteDef))
        return;
    // Two triangles sharing the diagonal from corner 0 to corner 3. The order is fixed here
    // because the vertices were rebuilt in corner order, whatever indices the sprite itself
    // stores.
    const int32_t quad[6] = {0, 3, 1, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        (*indices)[offset + i] = vStart + quad[i];
}

void sk2dSpriteGeomGen::GetSlicedSpriteGeomDesc(int32_t& numVertices, int32_t& numIndices,
                                                sk2dSpriteDefinition* spriteDef, bool borderOnly)
{
    bool quad = IsQuad(Transil::CheckNull(spriteDef));
    numVertices = quad ? 16 : 0;
    // Nine cells of six indices make 54; without the centre cell 48 remain. The vertices stay at
    // 16 because the border cells use all of them.
    numIndices = quad ? (borderOnly ? 48 : 54) : 0;
}

void sk2dSpriteGeomGen::SetSlicedSpriteGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv, int32_t offset,
                                            Vector3& boundsCenter, Vector3& boundsExtents,
                                            sk2dSpriteDefinition* spriteDef, Vector3 scale, Vector2 dimensions,
                                            Vector2 borderBottomLeft, Vector2 borderTopRight, Anchor anchor,
                                            float colliderOffsetZ, float colliderExtentZ)
{
    boundsCenter = Vector3{0, 0, 0};
    boundsExtents = Vector3{0, 0, 0};
    if (!IsQuad(spriteDef))
        return;
    Vector3 p0 = (*spriteDef->positions)[0];
    // The quad's own width and height set the thickness of the borders, while the requested
    // dimensions, given in texels, set the overall size W x H.
    float w = (*spriteDef->positions)[1].x - p0.x;
    float h = (*spriteDef->positions)[2].y - p0.y;
    Vector2 texel = spriteDef->texelSize;
    float W = texel.x * dimensions.x;
    float H = texel.y * dimensions.y;
    float ax = 0.0f;
    float ay = 0.0f;
    // The anchor shift is truncated to whole texels so that an odd size does not put the edges on
    // half texels. A centred width of 5 shifts by -2 and so spans -2 to 3. The lower left anchor
    // needs no shift, as the grid starts there.
    if (GeomColumn(anchor) == 1)
        ax = -std::trunc(dimensions.x * 0.5f);
    else if (GeomColumn(anchor) == 2)
        ax = -std::trunc(dimensions.x);
    if (GeomRow(anchor) == 1)
        ay = -std::trunc(dimensions.y * 0.5f);
    else if (GeomRow(anchor) == 2)
        ay = -std::trunc(dimensions.y);
    Vector3 o{texel.x * ax, texel.y * ay, 0.0f};
    boundsCenter = Vector3{(W * 0.5f + o.x) * scale.x, (H * 0.5f + o.y) * scale.y, colliderOffsetZ};
    boundsExtents = Vector3{W * 0.5f * scale.x, H * 0.5f * scale.y, colliderExtentZ};
    float left = borderBottomLeft.x, bottom = borderBottomLeft.y, right = borderTopRight.x, top = borderTopRight.y;
    const float ys[4] = {o.y, o.y + h * bottom, o.y + H - h * top, o.y + H};
    // Borders keep the size they have in the source sprite and the middle column takes up the
    // rest. With w = 1, left and right 0.25, W = 3 and no anchor shift, the lines fall at 0, 0.25,
    // 2.75 and 3, while the texture fractions stay 0, 0.25, 0.75 and 1.
    const float xs[4] = {o.x, o.x + w * left, o.x + W - w * right, o.x + W};
    Vector2 u0 = (*spriteDef->uvs)[0];
    // U and V are the texture steps along the sprite's own width and height, taken from its
    // corners. A sprite stored turned simply has its U along texture y, so no test of the flip
    // mode is needed.
    Vector2 U = (*spriteDef->uvs)[1] - u0;
    Vector2 V = (*spriteDef->uvs)[2] - u0;
    const Vector2 rows[4] = {u0, u0 + V * bottom, u0 + V * (1.0f - top), u0 + V};
    const float fs[4] = {0.0f, left, 1.0f - right, 1.0f};
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c) {
            (*pos)[offset + 4 * r + c] = Vector3::Scale(Vector3{xs[c], ys[r], 0.0f}, scale);
            (*uv)[offset + 4 * r + c] = rows[r] + U * fs[c];
        }
}

void sk2dSpriteGeomGen::SetSlicedSpriteIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                               sk2dSpriteDefinition* spriteDef, bool borderOnly)
{
    if (!IsQuad(spriteDef))
        return;
    // The flag must match the one given to GetSlicedSpriteGeomDesc, or the index array will have
    // the wrong length for this loop.
    int32_t count = borderOnly ? 48 : 54;
    for (int32_t i = 0; i < count; ++i)
        (*indices)[offset + i] = vStart + kSlicedIndices[i];
}

// Shared by the count, vertex and index methods of tiled sprites, so that all three agree on the
// grid. Scale plays no part, since it would stretch the tile and the area alike.
void sk2dSpriteGeomGen::TileCounts(sk2dSpriteDefinition* spriteDef, Vector2 dimensions, int32_t& nx, int32_t& ny)
{
    nx = 0;
    ny = 0;
    // Tiles are spaced by the untrimmed size, so empty margins cut off in the atlas still show as
    // gaps between tiles.
    Vector3 tile = (*Transil::CheckNull(spriteDef)->untrimmedBoundsData)[1];
    // Rounding up counts a partly covered tile as one: 250 texels of 0.01 over a tile 1 wide is
    // 2.5, hence 3 tiles.
    double across = std::ceil(double(spriteDef->texelSize.x) * dimensions.x / tile.x);
    double up = std::ceil(double(spriteDef->texelSize.y) * dimensions.y / tile.y);
    // A zero or non-finite tile size, or a negative, non-finite or huge size, gives no tiles rather than a
    // count converted out of range.
    bool sound = std::isfinite(across) && std::isfinite(up) && across >= 0.0 && up >= 0.0;
    // The product is formed in double, where a huge grid cannot overflow as it could in int32_t.
    // At four vertices a tile, the 65535 limit admits 16383 tiles: 127 x 129 fits and 128 x 128
    // does not.
    if (sound && across * up * 4.0 <= double(kMaxVertices)) {
        nx = static_cast<int32_t>(across);
        ny = static_cast<int32_t>(up);
        return;
    }
    // Building one tiled sprite comes through here several times, and so does every rebuild, so
    // without the flag a bad size would flood the log.
    if (!g_TileCountLogged) {
        g_TileCountLogged = true;
        Debug::LogError(Transil::String::Format(
            "sk2dSpriteGeomGen: a tiled sprite of {0} x {1} texels over tiles of {2} x {3} has no tile count within "
            "the 65535-vertex limit; it draws nothing.",
            Transil::String::New(std::to_string(dimensions.x)), Transil::String::New(std::to_string(dimensions.y)),
            Transil::String::New(std::to_string(tile.x)), Transil::String::New(std::to_string(tile.y))));
    }
}

void sk2dSpriteGeomGen::GetTiledSpriteGeomDesc(int32_t& numVertices, int32_t& numIndices,
                                               sk2dSpriteDefinition* spriteDef, Vector2 dimensions)
{
    int32_t nx = 0;
    int32_t ny = 0;
    TileCounts(spriteDef, dimensions, nx, ny);
    // Tiles share no vertices, as neighbours need different texture coordinates at the edge where
    // they meet. Cut tiles cost as much as whole ones.
    numVertices = nx * ny * 4;
    numIndices = nx * ny * 6;
}

void sk2dSpriteGeomGen::SetTiledSpriteGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv, int32_t offset,
                                           Vector3& boundsCenter, Vector3& boundsExtents,
                                           sk2dSpriteDefinition* spriteDef, Vector3 scale, Vector2 dimensions,
                                           Anchor anchor, float colliderOffsetZ, float colliderExtentZ)
{
    boundsCenter = Vector3{0, 0, 0};
    boundsExtents = Vector3{0, 0, 0};
    Vector2 texel = spriteDef->texelSize;
    // S is the whole area after scaling. T is a tenth of a texel, used below as tolerance when
    // deciding whether a tile runs past the edge.
    Vector2 S{texel.x * dimensions.x * scale.x, texel.y * dimensions.y * scale.y};
    Vector2 T{0.1f * texel.x * scale.x, 0.1f * texel.y * scale.y};
    float ax = 0.0f;
    float ay = 0.0f;
    // Unlike the sliced layout, the shift here is not rounded to whole texels.
    if (GeomColumn(anchor) == 1)
        ax = -0.5f * S.x;
    else if (GeomColumn(anchor) == 2)
        ax = -S.x;
    if (GeomRow(anchor) == 1)
        ay = -0.5f * S.y;
    else if (GeomRow(anchor) == 2)
        ay = -S.y;
    // Subtracting the first corner puts the lower left vertex of the first tile exactly on the
    // anchor shift, wherever the sprite's own origin lies. Each tile adds its corners back on top
    // of this.
    Vector3 base = Vector3{ax, ay, 0.0f} - Vector3::Scale((*spriteDef->positions)[0], scale);
    // The bounds are set before the tile count is known, so a sprite with too many tiles draws
    // nothing but still reports its full box.
    boundsCenter = Vector3{ax + 0.5f * S.x, ay + 0.5f * S.y, colliderOffsetZ};
    boundsExtents = Vector3{0.5f * S.x, 0.5f * S.y, colliderExtentZ};
    Vector3 tileSize = (*spriteDef->untrimmedBoundsData)[1];
    Vector2 t{tileSize.x * scale.x, tileSize.y * scale.y};
    int32_t nx = 0;
    int32_t ny = 0;
    TileCounts(spriteDef, dimensions, nx, ny);
    // A zero column count needs no test of its own, because the inner loop then does not run.
    if (ny < 1)
        return;
    // From here the sprite is read as a quad, so it needs four positions and four texture
    // coordinates; no check is made.
    Vector3 p0 = (*spriteDef->positions)[0];
    Vector3 p3 = (*spriteDef->positions)[3];
    int32_t cursor = offset;
    float y = 0.0f;
    for (int32_t row = 0; row < ny; ++row, y += t.y) {
        float x = 0.0f;
        for (int32_t column = 0; column < nx; ++column, x += t.x) {
            // The tile's far edge is compared with the area's, and a tile that runs past keeps
            // only the remainder. With S.x = 2.5 and t.x = 1, the third tile starts at 2 and would
            // end at 3, so fx = 0.5. The tolerance absorbs the rounding that builds up from adding
            // t.x repeatedly, which could otherwise cut a last tile that fits. Absolute values let
            // mirrored sprites, whose steps are negative, work too.
            float fx = std::fabs(x + t.x) > std::fabs(S.x) + T.x ? GeomFmod(S.x, t.x) / t.x : 1.0f;
            float fy = std::fabs(y + t.y) > std::fabs(S.y) + T.y ? GeomFmod(S.y, t.y) / t.y : 1.0f;
            Vector3 origin = Vector3{x, y, 0.0f} + base;
            // Exact comparison is fine, as whole tiles get the literal 1.0f above.
            if (fx == 1.0f && fy == 1.0f) {
                for (int32_t k = 0; k < 4; ++k) {
                    (*pos)[cursor + k] = origin + Vector3::Scale((*spriteDef->positions)[k], scale);
                    (*uv)[cursor + k] = (*spriteDef->uvs)[k];
                }
            } else {
                // Only the right and top edges are cut; the lower left corner stays put, which is
                // why the texture cut below starts from 0 on both axes.
                Vector3 lower = Vector3::Scale(p0, scale);
                Vector3 upper{Mathf::Lerp(p0.x, p3.x, fx) * scale.x, Mathf::Lerp(p0.y, p3.y, fy) * scale.y, 0.0f};
                (*pos)[cursor + 0] = origin + Vector3{lower.x, lower.y, lower.z};
                (*pos)[cursor + 1] = origin + Vector3{upper.x, lower.y, lower.z};
                (*pos)[cursor + 2] = origin + Vector3{lower.x, upper.y, lower.z};
                (*pos)[cursor + 3] = origin + Vector3{upper.x, upper.y, lower.z};
                GeomCutUvs(uv, cursor, spriteDef, 0.0f, fx, 0.0f, fy);
            }
            // Each tile takes the next four vertices, along the row and then up.
            // SetTiledSpriteIndices counts tiles the same way.
            cursor += 4;
        }
    }
}

void sk2dSpriteGeomGen::SetTiledSpriteIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                              sk2dSpriteDefinition* spriteDef, Vector2 dimensions)
{
    int32_t vertices = 0;
    int32_t count = 0;
    // Asking for the counts again keeps the loop in step with the vertices; it is zero when no
    // tiles are drawn.
    GetTiledSpriteGeomDesc(vertices, count, spriteDef, dimensions);
    for (int32_t tile = 0, i = 0; i < count; ++tile, i += 6) {
        // Whole and cut tiles use the same corner order, so the sprite's own first six indices
        // suit both. With vStart 0, the third tile starts at vertex 8.
        int32_t v = vStart + 4 * tile;
        for (int32_t k = 0; k < 6; ++k)
            (*indices)[offset + i + k] = v + (*spriteDef->indices)[k];
    }
}

// Spreads the normals and tangents of a quad's four corners over a denser mesh, such as a sliced
// sprite, by each vertex's place between pMin and pMax. It covers the position array from its
// start, not from an offset.
void sk2dSpriteGeomGen::SetSpriteVertexNormals(Transil::Array<Vector3>* pos, Vector3 pMin, Vector3 pMax,
                                               Transil::Array<Vector3>* spriteDefNormals,
                                               Transil::Array<Vector4>* spriteDefTangents,
                                               Transil::Array<Vector3>* normals, Transil::Array<Vector4>* tangents)
{
    Vector3 size = pMax - pMin;
    int32_t count = Transil::ArrayBase::LengthOf(pos);
    // Blending needs one value for each corner. With any other count the destination is left as it
    // was.
    bool withNormals = Transil::ArrayBase::LengthOf(spriteDefNormals) == 4;
    bool withTangents = Transil::ArrayBase::LengthOf(spriteDefTangents) == 4;
    for (int32_t i = 0; i < count; ++i) {
        // The size is a divisor, so pMin and pMax must differ in both x and y. Vertices outside
        // that box are extrapolated, not clamped.
        float dx = ((*pos)[i].x - pMin.x) / size.x;
        float dy = ((*pos)[i].y - pMin.y) / size.y;
        // Bilinear weights in corner order, summing to 1. For dx = 0.25 and dy = 0.5 they are
        // 0.375, 0.125, 0.375 and 0.125. The blended vectors are not normalised again.
        float w0 = (1 - dx) * (1 - dy), w1 = dx * (1 - dy), w2 = (1 - dx) * dy, w3 = dx * dy;
        if (withNormals && i < Transil::ArrayBase::LengthOf(normals))
            (*normals)[i] = (*spriteDefNormals)[0] * w0 + (*spriteDefNormals)[1] * w1 + (*spriteDefNormals)[2] * w2 +
                            (*spriteDefNormals)[3] * w3;
        if (withTangents && i < Transil::ArrayBase::LengthOf(tangents)) {
            Vector4 t0 = (*spriteDefTangents)[0], t1 = (*spriteDefTangents)[1], t2 = (*spriteDefTangents)[2],
                    t3 = (*spriteDefTangents)[3];
            (*tangents)[i] =
                Vector4{t0.x * w0 + t1.x * w1 + t2.x * w2 + t3.x * w3, t0.y * w0 + t1.y * w1 + t2.y * w2 + t3.y * w3,
                        t0.z * w0 + t1.z * w1 + t2.z * w2 + t3.z * w3, t0.w * w0 + t1.w * w1 + t2.w * w2 + t3.w * w3};
        }
    }
}

// Writes 8 vertices and 36 indices, and the caller must have left that much room after each
// offset.
void sk2dSpriteGeomGen::SetBoxMeshData(Transil::Array<Vector3>* pos, Transil::Array<int32_t>* indices,
                                       int32_t posOffset, int32_t indicesOffset, int32_t vStart, Vector3 origin,
                                       Vector3 extents, Matrix4x4 mat, Vector3 baseScale)
{
    // This matrix carries the unit cube to the box: extents, which are half sizes, go on the
    // diagonal and the origin in the last column. The base scale applies to both, and mat then
    // acts on the scaled box.
    Matrix4x4 box = Matrix4x4::get_identity();
    box.m00 = extents.x * baseScale.x;
    box.m11 = extents.y * baseScale.y;
    box.m22 = extents.z * baseScale.z;
    box.m03 = origin.x * baseScale.x;
    box.m13 = origin.y * baseScale.y;
    box.m23 = origin.z * baseScale.z;
    Matrix4x4 m = Matrix4x4::op_Multiply(mat, box);
    for (int32_t i = 0; i < 8; ++i)
        (*pos)[posOffset + i] = m.MultiplyPoint(kBoxUnitVertices[i]);
    // Mirroring an odd number of axes turns triangles inside out, so the reversed table takes over
    // when the product is negative. An identity mat with a base scale of (-1, 1, 1) gives -1 and
    // picks it; two negative axes cancel out, and zero counts as forward.
    bool forward = mat.m00 * mat.m11 * mat.m22 * baseScale.x * baseScale.y * baseScale.z >= 0.0f;
    const int32_t* source = forward ? kBoxIndicesFwd : kBoxIndicesBack;
    for (int32_t i = 0; i < 36; ++i)
        (*indices)[indicesOffset + i] = vStart + source[i];
}

void sk2dSpriteGeomGen::SetSpriteDefinitionMeshData(Transil::Array<Vector3>* pos, Transil::Array<int32_t>* indices,
                                                    int32_t posOffset, int32_t indicesOffset, int32_t vStart,
                                                    sk2dSpriteDefinition* spriteDef, Matrix4x4 mat, Vector3 baseScale)
{
    // A sprite without collider vertices or indices writes nothing. Otherwise the caller's arrays
    // must hold all the vertices and the whole index list chosen below.
    int32_t count = Transil::ArrayBase::LengthOf(spriteDef->colliderVertices);
    for (int32_t i = 0; i < count; ++i)
        (*pos)[posOffset + i] = mat.MultiplyPoint(Vector3::Scale((*spriteDef->colliderVertices)[i], baseScale));
    // The sprite stores both windings of its collider ready-made, so a mirroring matrix needs only
    // the other list, not a reversal of each triangle.
    Transil::Array<int32_t>* source =
        mat.m00 * mat.m11 * mat.m22 >= 0.0f ? spriteDef->colliderIndicesFwd : spriteDef->colliderIndicesBack;
    int32_t indexCount = Transil::ArrayBase::LengthOf(source);
    for (int32_t i = 0; i < indexCount; ++i)
        (*indices)[indicesOffset + i] = vStart + (*source)[i];
}

// Lists the methods by name for the scripting class. TileCounts, the helper the tiled methods
// share, is not among them.
TRANSIL_DEFINE_CLASS(sk2dSpriteGeomGen, "", "sk2dSpriteGeomGen", "Packages", Transil::Object)
{
    TRANSIL_METHOD(SetSpriteColors);
    TRANSIL_METHOD(GetAnchorOffset);
    TRANSIL_METHOD(GetSpriteGeomDesc);
    TRANSIL_METHOD(SetSpriteGeom);
    TRANSIL_METHOD(SetSpriteIndices);
    TRANSIL_METHOD(GetClippedSpriteGeomDesc);
    TRANSIL_METHOD(SetClippedSpriteGeom);
    TRANSIL_METHOD(SetClippedSpriteIndices);
    TRANSIL_METHOD(GetSlicedSpriteGeomDesc);
    TRANSIL_METHOD(SetSlicedSpriteGeom);
    TRANSIL_METHOD(SetSlicedSpriteIndices);
    TRANSIL_METHOD(GetTiledSpriteGeomDesc);
    TRANSIL_METHOD(SetTiledSpriteGeom);
    TRANSIL_METHOD(SetTiledSpriteIndices);
    TRANSIL_METHOD(SetSpriteVertexNormals);
    TRANSIL_METHOD(SetBoxMeshData);
    TRANSIL_METHOD(SetSpriteDefinitionMeshData);
}

}  // namespace SpriteToolkit
