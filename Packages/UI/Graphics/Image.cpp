/*
 * Draws a sprite as the vertices of a UI graphic, in one of four ways (simple, sliced, tiled,
 * filled), and answers layout and pointer queries from the same sprite. OnFillVBOImpl first checks
 * that a live sprite exists, then hands over to one generator, which takes its bounds and uvs from
 * the sprite and appends four vertices for each quad. Setters store a value and mark the graphic
 * dirty only on a change, while loaded fields bypass them and are put right in OnAfterDeserialize.
 * The pointer test runs the other way, from a screen point back to a sprite pixel, and shares the
 * border arithmetic with the generators. The generators pass corners through static scratch
 * arrays, so two of them must not run at the same time.
 */
#include "Packages/UI/Graphics/Image.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

TRANSIL_DEFINE_ENUM(VexilEngine::UI::Image::Type, "VexilEngine.UI", "Image/Type", "Packages")
{
    b.Value("Simple", 0);
    b.Value("Sliced", 1);
    b.Value("Tiled", 2);
    b.Value("Filled", 3);
}
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Image::FillMethod, "VexilEngine.UI", "Image/FillMethod", "Packages")
{
    b.Value("Horizontal", 0);
    b.Value("Vertical", 1);
    b.Value("Radial90", 2);
    b.Value("Radial180", 3);
    b.Value("Radial360", 4);
}
// m_FillOrigin is a single integer that is read under one of five origin enumerations, depending
// on the fill method. The value 1, for example, is Right for a horizontal fill, Top for a vertical
// one, TopLeft for Radial90, Left for Radial180 and Right for Radial360. The generators compute
// with these numbers directly, so renumbering an entry would move the fill and change the meaning
// of stored values.
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Image::OriginHorizontal, "VexilEngine.UI", "Image/OriginHorizontal", "Packages")
{
    b.Value("Left", 0);
    b.Value("Right", 1);
}
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Image::OriginVertical, "VexilEngine.UI", "Image/OriginVertical", "Packages")
{
    b.Value("Bottom", 0);
    b.Value("Top", 1);
}
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Image::Origin90, "VexilEngine.UI", "Image/Origin90", "Packages")
{
    b.Value("BottomLeft", 0);
    b.Value("TopLeft", 1);
    b.Value("TopRight", 2);
    b.Value("BottomRight", 3);
}
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Image::Origin180, "VexilEngine.UI", "Image/Origin180", "Packages")
{
    b.Value("Bottom", 0);
    b.Value("Left", 1);
    b.Value("Top", 2);
    b.Value("Right", 3);
}
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Image::Origin360, "VexilEngine.UI", "Image/Origin360", "Packages")
{
    b.Value("Bottom", 0);
    b.Value("Right", 1);
    b.Value("Top", 2);
    b.Value("Left", 3);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;
using EventSystems::SameObject;

namespace {
// Scratch of every image: filled and consumed within one generation call.
Vector2 s_VertScratch[4];
// The s_VertScratch and s_UVScratch entries are cut lines of the sliced grid: the x of entry i is
// a column cut and its y a row cut. The s_Xy and s_Uv entries are instead the corners of one quad,
// in the order bottom-left, top-left, top-right, bottom-right.
Vector2 s_UVScratch[4];
Vector2 s_Xy[4];
Vector2 s_Uv[4];

// Not a number passes through unchanged, because both comparisons are false for it. Code that must
// not keep such a value tests for it before clamping.
float ImageClamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
// The factor is clamped, so the result stays between a and b even when a share or a coordinate
// runs past the ends.
float ImageLerp(float a, float b, float t) { return a + (b - a) * ImageClamp01(t); }
// Equal ends give 0 instead of a division by zero.
float ImageInverseLerp(float a, float b, float value) { return a != b ? ImageClamp01((value - a) / (b - a)) : 0.0f; }
bool IsPositiveFinite(float value) { return value > 0.0f && std::isfinite(value); }
float AxisOf(Vector4 v, int32_t i) { return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w)); }
float AxisOf(Vector2 v, int32_t i) { return i == 0 ? v.x : v.y; }

// The template vertex arrives by value: only its position and uv0 are replaced for each corner, so
// the colour and the other attributes are the same on all four.
void AddQuad(VertexList* vbo, UIVertex v, Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax)
{
    const float p[4][4] = {{posMin.x, posMin.y, uvMin.x, uvMin.y},
                           {posMin.x, posMax.y, uvMin.x, uvMax.y},
                           {posMax.x, posMax.y, uvMax.x, uvMax.y},
                           {posMax.x, posMin.y, uvMax.x, uvMin.y}};
    for (const auto& c : p) {
        v.position = Vector3{c[0], c[1], 0.0f};
        v.uv0 = Vector2{c[2], c[3]};
        vbo->Add(v);
    }
}

void AddScratchQuad(VertexList* vbo, UIVertex v)
{
    for (int32_t i = 0; i < 4; ++i) {
        v.position = Vector3{s_Xy[i].x, s_Xy[i].y, 0.0f};
        v.uv0 = s_Uv[i];
        vbo->Add(v);
    }
}

// Borders (left, bottom, right, top) that together exceed the rectangle on an axis shrink to fill it exactly.
Vector4 GetAdjustedBorders(Vector4 border, Rect rect)
{
    // The sum is compared with the size on each axis separately, and both borders of an axis
    // shrink by one ratio, which keeps their proportion. Borders of 20 and 40 on a width of 30 get
    // the ratio 0.5 and become 10 and 20. The test against zero keeps the ratio from dividing by a
    // zero sum. The borders must already be in the rectangle's units.
    const float horizontal = border.x + border.z;
    if (rect.m_Width < horizontal && horizontal != 0.0f) {
        const float ratio = rect.m_Width / horizontal;
        border.x *= ratio;
        border.z *= ratio;
    }
    const float vertical = border.y + border.w;
    if (rect.m_Height < vertical && vertical != 0.0f) {
        const float ratio = rect.m_Height / vertical;
        border.y *= ratio;
        border.w *= ratio;
    }
    return border;
}

Vector4 Divided(Vector4 v, float d) { return Vector4{v.x / d, v.y / d, v.z / d, v.w / d}; }

// Quad scratch of the part (fx0..fx1, fy0..fy1) of (x0, y0, x1, y1) with its uvs.
void SetPartQuad(Vector4 dims, Vector4 uvs, float fx0, float fx1, float fy0, float fy1)
{
    // Positions and uvs are cut at the same fractions, so the part shows just the piece of texture
    // it covers in the whole. With x from 0 to 100, the fractions 0.5 and 1 give 50 to 100. The
    // corners are stored in the order RadialCut expects for its corner index.
    const float px0 = ImageLerp(dims.x, dims.z, fx0), px1 = ImageLerp(dims.x, dims.z, fx1);
    const float py0 = ImageLerp(dims.y, dims.w, fy0), py1 = ImageLerp(dims.y, dims.w, fy1);
    const float u0 = ImageLerp(uvs.x, uvs.z, fx0), u1 = ImageLerp(uvs.x, uvs.z, fx1);
    const float v0 = ImageLerp(uvs.y, uvs.w, fy0), v1 = ImageLerp(uvs.y, uvs.w, fy1);
    s_Xy[0] = Vector2{px0, py0};
    s_Xy[1] = Vector2{px0, py1};
    s_Xy[2] = Vector2{px1, py1};
    s_Xy[3] = Vector2{px1, py0};
    s_Uv[0] = Vector2{u0, v0};
    s_Uv[1] = Vector2{u0, v1};
    s_Uv[2] = Vector2{u1, v1};
    s_Uv[3] = Vector2{u1, v0};
}
}  // namespace

TRANSIL_DEFINE_CLASS(Image, "VexilEngine.UI", "Image", "Packages", MaskableGraphic)
{
    b.Interface<ISerializationCallbackReceiver>();
    b.Interface<ILayoutElement>();
    b.Interface<ICanvasRaycastFilter>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_sprite);
    TRANSIL_METHOD(set_sprite);
    TRANSIL_METHOD(get_overrideSprite);
    TRANSIL_METHOD(set_overrideSprite);
    TRANSIL_METHOD(get_type);
    TRANSIL_METHOD(set_type);
    TRANSIL_METHOD(get_preserveAspect);
    TRANSIL_METHOD(set_preserveAspect);
    TRANSIL_METHOD(get_fillCenter);
    TRANSIL_METHOD(set_fillCenter);
    TRANSIL_METHOD(get_fillMethod);
    TRANSIL_METHOD(set_fillMethod);
    TRANSIL_METHOD(get_fillAmount);
    TRANSIL_METHOD(set_fillAmount);
    TRANSIL_METHOD(get_fillClockwise);
    TRANSIL_METHOD(set_fillClockwise);
    TRANSIL_METHOD(get_fillOrigin);
    TRANSIL_METHOD(set_fillOrigin);
    TRANSIL_METHOD(get_eventAlphaThreshold);
    TRANSIL_METHOD(set_eventAlphaThreshold);
    TRANSIL_METHOD(get_hasBorder);
    TRANSIL_METHOD(get_pixelsPerUnit);
    TRANSIL_METHOD_AS(get_mainTextureImpl, "get_mainTexture");
    TRANSIL_METHOD_AS(OnFillVBOImpl, "OnFillVBO");
    TRANSIL_METHOD_AS(SetNativeSizeImpl, "SetNativeSize");
    TRANSIL_METHOD(IsRaycastLocationValid).Virtual();
    TRANSIL_METHOD(OnBeforeSerialize).Virtual();
    TRANSIL_METHOD(OnAfterDeserialize).Virtual();
    TRANSIL_METHOD(CalculateLayoutInputHorizontal).Virtual();
    TRANSIL_METHOD(CalculateLayoutInputVertical).Virtual();
    TRANSIL_METHOD(get_minWidth).Virtual();
    TRANSIL_METHOD(get_preferredWidth).Virtual();
    TRANSIL_METHOD(get_flexibleWidth).Virtual();
    TRANSIL_METHOD(get_minHeight).Virtual();
    TRANSIL_METHOD(get_preferredHeight).Virtual();
    TRANSIL_METHOD(get_flexibleHeight).Virtual();
    TRANSIL_METHOD(get_layoutPriority).Virtual();
}

void Image::Ctor()
{
    // The defaults are stored before the base constructor runs, so anything it does already sees
    // them. An alpha threshold of 1 makes IsRaycastLocationValid accept a point without reading
    // the texture.
    m_FillCenter = true;
    m_FillMethod = FillMethod::Radial360;
    m_FillAmount = 1.0f;
    m_FillClockwise = true;
    m_EventAlphaThreshold = 1.0f;
    MaskableGraphic::Ctor();
}

void Image::set_sprite(Sprite* value)
{
    // Another sprite can bring another texture and another preferred size besides new vertices, so
    // everything is marked dirty. The fill and aspect setters mark the vertices alone.
    if (SetPropertyUtility::SetClass(m_Sprite, value))
        SetAllDirty();
}

// A destroyed override counts as none and gives way to m_Sprite. That one can be null or destroyed
// as well, so a caller still has to test the result before using it.
Sprite* Image::get_overrideSprite() { return IsLive(m_OverrideSprite) ? m_OverrideSprite : m_Sprite; }

void Image::set_overrideSprite(Sprite* value)
{
    if (SetPropertyUtility::SetClass(m_OverrideSprite, value))
        SetAllDirty();
}

void Image::set_type(Type value)
{
    if (SetPropertyUtility::SetStruct(m_Type, value))
        SetVerticesDirty();
}
void Image::set_preserveAspect(bool value)
{
    if (SetPropertyUtility::SetStruct(m_PreserveAspect, value))
        SetVerticesDirty();
}
void Image::set_fillCenter(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillCenter, value))
        SetVerticesDirty();
}
void Image::set_fillMethod(FillMethod value)
{
    // The same origin number names another edge or corner under another method, so a change of
    // method returns to 0, a value that each origin enumeration defines. Code that sets both has
    // to set the method first, or its origin is lost.
    if (SetPropertyUtility::SetStruct(m_FillMethod, value)) {
        SetVerticesDirty();
        m_FillOrigin = 0;
    }
}
void Image::set_fillAmount(float value)
{
    // Not a number stores 0: a damaged amount draws nothing.
    const float clamped = std::isnan(value) ? 0.0f : ImageClamp01(value);
    if (SetPropertyUtility::SetStruct(m_FillAmount, clamped))
        SetVerticesDirty();
}
void Image::set_fillClockwise(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillClockwise, value))
        SetVerticesDirty();
}
void Image::set_fillOrigin(int32_t value)
{
    if (SetPropertyUtility::SetStruct(m_FillOrigin, value))
        SetVerticesDirty();
}

bool Image::get_hasBorder()
{
    Sprite* active = get_overrideSprite();
    if (!IsLive(active))
        return false;
    Vector4 border = active->get_border();
    // The squared length is above zero as soon as one side has a border, so a sprite with only a
    // left border is still sliced or tiled with borders.
    return border.get_sqrMagnitude() > 0.0f;
}

float Image::get_pixelsPerUnit()
{
    // The result is the number of sprite pixels in one canvas unit, by which pixel sizes are
    // divided. A sprite of 200 on a canvas of 100 gives 2, so a border of 20 pixels is drawn 10
    // units wide. Without a live sprite or canvas each side falls back to 100.
    float spritePixelsPerUnit = 100.0f;
    if (IsLive(m_Sprite))
        spritePixelsPerUnit = m_Sprite->get_pixelsPerUnit();
    float referencePixelsPerUnit = 100.0f;
    if (Canvas* c = get_canvas(); IsLive(c))
        referencePixelsPerUnit = c->get_referencePixelsPerUnit();
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

Texture* Image::get_mainTextureImpl()
{
    Sprite* active = get_overrideSprite();
    // Without a sprite the base class draws the geometry (see OnFillVBOImpl), and the white
    // texture goes with it.
    if (!IsLive(active))
        return s_WhiteTexture;
    return active->get_texture();
}

UIVertex Image::TemplateVertex()
{
    UIVertex v = SimpleVert();
    v.color = Color32::op_ImplicitFromColor(get_color());
    return v;
}

void Image::OnFillVBOImpl(VertexList* vbo)
{
    // This is the check the generators rely on: they use the sprite without testing it again, so
    // they must not be called before it.
    if (!IsLive(get_overrideSprite())) {
        Graphic::OnFillVBOImpl(vbo);
        return;
    }
    switch (m_Type) {
    case Type::Simple:
        GenerateSimpleSprite(vbo, m_PreserveAspect);
        break;
    case Type::Sliced:
        GenerateSlicedSprite(vbo);
        break;
    case Type::Tiled:
        GenerateTiledSprite(vbo);
        break;
    case Type::Filled:
        GenerateFilledSprite(vbo, m_PreserveAspect);
        break;
    // The type can come from stored data as any integer, and one outside the enumeration adds no
    // vertices.
    default:
        break;
    }
}

// The result is left, bottom, right and top in the rectangle's local space, with the sprite's
// transparent padding taken off. A sprite 64 wide with padding 4 on the left and 8 on the right
// gives the fractions 0.0625 and 0.875; on a rectangle 128 wide that starts at -64 it is drawn
// from -56 to 48.
Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect)
{
    Sprite* active = get_overrideSprite();
    const Vector4 padding = Sprites::DataUtility::GetPadding(active);
    const Rect spriteRect = active->get_rect();
    const Vector2 size{spriteRect.m_Width, spriteRect.m_Height};
    Rect r = GetPixelAdjustedRect();
    const int32_t w = int32_t(std::nearbyint(size.x));
    const int32_t h = int32_t(std::nearbyint(size.y));
    // A sprite less than half a pixel across has no padding to speak of: its whole rectangle is drawn.
    const Vector4 f{w > 0 ? padding.x / float(w) : 0.0f, h > 0 ? padding.y / float(h) : 0.0f,
                    w > 0 ? float(w - padding.z) / float(w) : 1.0f, h > 0 ? float(h - padding.w) / float(h) : 1.0f};
    // The side that is too long is shortened to the sprite's ratio and the freed space is split by
    // the pivot, so the pivot point stays where it was. A 100 x 50 sprite in a 100 x 100 rectangle
    // with its pivot at 0.5 gets the height 50 and moves up by 25. A sprite with no size at all
    // has no ratio and keeps the full rectangle.
    if (shouldPreserveAspect && size.x * size.x + size.y * size.y > 0.0f) {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.m_Width / r.m_Height;
        const Vector2 pivot = get_rectTransform()->get_pivot();
        if (spriteRatio > rectRatio) {
            const float oldHeight = r.m_Height;
            r.m_Height = r.m_Width * (1.0f / spriteRatio);
            r.m_YMin += (oldHeight - r.m_Height) * pivot.y;
        } else {
            const float oldWidth = r.m_Width;
            r.m_Width = r.m_Height * spriteRatio;
            r.m_XMin += (oldWidth - r.m_Width) * pivot.x;
        }
    }
    return Vector4{r.m_XMin + r.m_Width * f.x, r.m_YMin + r.m_Height * f.y, r.m_XMin + r.m_Width * f.z,
                   r.m_YMin + r.m_Height * f.w};
}

void Image::GenerateSimpleSprite(VertexList* vbo, bool preserveAspect)
{
    const Vector4 v = GetDrawingDimensions(preserveAspect);
    const Vector4 uv = Sprites::DataUtility::GetOuterUV(get_overrideSprite());
    AddQuad(vbo, TemplateVertex(), Vector2{v.x, v.y}, Vector2{v.z, v.w}, Vector2{uv.x, uv.y}, Vector2{uv.z, uv.w});
}

void Image::GenerateSlicedSprite(VertexList* vbo)
{
    // With no border there is nothing to slice, and the image is one stretched quad that ignores
    // m_PreserveAspect.
    if (!get_hasBorder()) {
        GenerateSimpleSprite(vbo, false);
        return;
    }
    Sprite* active = get_overrideSprite();
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(active);
    const Vector4 inner = Sprites::DataUtility::GetInnerUV(active);
    const float ppu = get_pixelsPerUnit();
    const Rect r = GetPixelAdjustedRect();
    // The borders are divided into canvas units first, because the shrinking compares them with
    // the rectangle's size.
    const Vector4 border = GetAdjustedBorders(Divided(active->get_border(), ppu), r);
    const Vector4 padding = Divided(Sprites::DataUtility::GetPadding(active), ppu);

    // Entries 0 and 3 are the outer cuts, moved in by the padding, and 1 and 2 the border cuts.
    // They are measured from the rectangle's lower left corner until the loop below adds its
    // position. A rectangle 100 wide starting at -50, with borders 10 and 20 and no padding, ends
    // up with the column cuts -50, -40, 30 and 50.
    s_VertScratch[0] = Vector2{padding.x, padding.y};
    s_VertScratch[3] = Vector2{r.m_Width - padding.z, r.m_Height - padding.w};
    s_VertScratch[1] = Vector2{border.x, border.y};
    s_VertScratch[2] = Vector2{r.m_Width - border.z, r.m_Height - border.w};
    for (Vector2& corner : s_VertScratch)
        corner = Vector2{corner.x + r.m_XMin, corner.y + r.m_YMin};
    s_UVScratch[0] = Vector2{outer.x, outer.y};
    s_UVScratch[1] = Vector2{inner.x, inner.y};
    s_UVScratch[2] = Vector2{inner.z, inner.w};
    s_UVScratch[3] = Vector2{outer.z, outer.w};

    const UIVertex v = TemplateVertex();
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            // Leaving out the middle cell gives 8 quads instead of 9, a frame with an open centre.
            if (!m_FillCenter && x == 1 && y == 1)
                continue;
            AddQuad(vbo, v, Vector2{s_VertScratch[x].x, s_VertScratch[y].y},
                    Vector2{s_VertScratch[x + 1].x, s_VertScratch[y + 1].y},
                    Vector2{s_UVScratch[x].x, s_UVScratch[y].y}, Vector2{s_UVScratch[x + 1].x, s_UVScratch[y + 1].y});
        }
    }
}

void Image::GenerateTiledSprite(VertexList* vbo)
{
    Sprite* active = get_overrideSprite();
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(active);
    const Vector4 inner = Sprites::DataUtility::GetInnerUV(active);
    Vector4 border = active->get_border();
    const Rect spriteRect = active->get_rect();
    const float ppu = get_pixelsPerUnit();
    const Rect r = GetPixelAdjustedRect();
    // The tile is the sprite without its borders, computed while the border is still in pixels;
    // the line that adjusts the border has to stay below. A sprite 64 wide with borders of 8 on
    // both sides and 2 pixels per unit gives a tile of 24 units.
    float tileWidth = (spriteRect.m_Width - border.x - border.z) / ppu;
    float tileHeight = (spriteRect.m_Height - border.y - border.w) / ppu;
    border = GetAdjustedBorders(Divided(border, ppu), r);
    const Vector2 uvMin{inner.x, inner.y};
    const Vector2 uvMax{inner.z, inner.w};
    const UIVertex v = TemplateVertex();

    const float xMin = border.x, xMax = r.m_Width - border.z;
    const float yMin = border.y, yMax = r.m_Height - border.w;
    // The tile count bounds the vertices, however small the tile is next to the rectangle. When
    // one axis would need more than kMaxTilesPerAxis tiles, the size is replaced on both axes, so
    // each region is split into that many larger tiles.
    if ((xMax - xMin) > tileWidth * kMaxTilesPerAxis || (yMax - yMin) > tileHeight * kMaxTilesPerAxis) {
        tileWidth = (xMax - xMin) / kMaxTilesPerAxis;
        tileHeight = (yMax - yMin) / kMaxTilesPerAxis;
    }
    // A tile size that is no positive finite number (borders as wide as the sprite, a damaged size) tiles nothing;
    // the tiles are counted, so an offset too large for a tile to move it still ends.
    const bool tiles = IsPositiveFinite(tileWidth) && IsPositiveFinite(tileHeight);
    const Vector2 offset{r.m_XMin, r.m_YMin};
    auto place = [&offset](float x, float y) { return Vector2{x + offset.x, y + offset.y}; };
    // Tile i of an axis: its start, its end clipped to the region's end and the uv share that shows.
    struct Tile {
        float start, end, share;
    };
    auto tile = [](float regionMin, float regionMax, float size, int32_t i) {
        // The start is computed from the index and not added up, so rounding errors do not grow
        // along the row. For a region from 10 to 100 and a size of 40 the tiles start at 10, 50
        // and 90; the third would end at 130, so it is cut at 100 and shows a share of 0.25 of its
        // uvs. The last permitted tile is also ended at the region's end, which leaves no gap
        // there.
        Tile t{regionMin + size * float(i), 0.0f, 1.0f};
        t.end = t.start + size;
        if (t.end > regionMax || i == kMaxTilesPerAxis - 1) {
            t.share = (regionMax - t.start) / (t.end - t.start);
            t.end = regionMax;
        }
        return t;
    };
    auto more = [](float regionMin, float regionMax, float size, int32_t i) {
        // A start that is not a number fails the comparison, so the loop ends at once.
        return i < kMaxTilesPerAxis && regionMin + size * float(i) < regionMax;
    };

    // m_FillCenter governs only these inner tiles; the border strips and corners below are drawn
    // either way.
    if (tiles && m_FillCenter) {
        for (int32_t j = 0; more(yMin, yMax, tileHeight, j); ++j) {
            const Tile row = tile(yMin, yMax, tileHeight, j);
            const float clipV = uvMin.y + (uvMax.y - uvMin.y) * row.share;
            for (int32_t i = 0; more(xMin, xMax, tileWidth, i); ++i) {
                const Tile column = tile(xMin, xMax, tileWidth, i);
                const float clipU = uvMin.x + (uvMax.x - uvMin.x) * column.share;
                AddQuad(vbo, v, place(column.start, row.start), place(column.end, row.end), uvMin,
                        Vector2{clipU, clipV});
            }
        }
    }
    if (!get_hasBorder())
        return;
    // The strips repeat along their edge and span the border's full thickness across it: left and
    // right go up by rows, bottom and top go along by columns. Their last piece is clipped like
    // that of the centre, so the pattern lines up with the inner tiles.
    if (tiles) {
        for (int32_t j = 0; more(yMin, yMax, tileHeight, j); ++j) {
            const Tile row = tile(yMin, yMax, tileHeight, j);
            const float clipV = uvMin.y + (uvMax.y - uvMin.y) * row.share;
            AddQuad(vbo, v, place(0, row.start), place(xMin, row.end), Vector2{outer.x, uvMin.y},
                    Vector2{uvMin.x, clipV});
            AddQuad(vbo, v, place(xMax, row.start), place(r.m_Width, row.end), Vector2{uvMax.x, uvMin.y},
                    Vector2{outer.z, clipV});
        }
        for (int32_t i = 0; more(xMin, xMax, tileWidth, i); ++i) {
            const Tile column = tile(xMin, xMax, tileWidth, i);
            const float clipU = uvMin.x + (uvMax.x - uvMin.x) * column.share;
            AddQuad(vbo, v, place(column.start, 0), place(column.end, yMin), Vector2{uvMin.x, outer.y},
                    Vector2{clipU, uvMin.y});
            AddQuad(vbo, v, place(column.start, yMax), place(column.end, r.m_Height), Vector2{uvMin.x, uvMax.y},
                    Vector2{clipU, outer.w});
        }
    }
    // The four corners are drawn once each and are not tied to the tile size, so a bordered sprite
    // keeps them even when nothing can be tiled.
    AddQuad(vbo, v, place(0, 0), place(xMin, yMin), Vector2{outer.x, outer.y}, Vector2{uvMin.x, uvMin.y});
    AddQuad(vbo, v, place(xMax, 0), place(r.m_Width, yMin), Vector2{uvMax.x, outer.y}, Vector2{outer.z, uvMin.y});
    AddQuad(vbo, v, place(0, yMax), place(xMin, r.m_Height), Vector2{outer.x, uvMax.y}, Vector2{uvMin.x, outer.w});
    AddQuad(vbo, v, place(xMax, yMax), place(r.m_Width, r.m_Height), Vector2{uvMax.x, uvMax.y},
            Vector2{outer.z, outer.w});
}

void Image::GenerateFilledSprite(VertexList* vbo, bool preserveAspect)
{
    // The comparison is negated so that an amount that is not a number also draws nothing; a plain
    // test for less than 0.001 would let it through.
    if (!(m_FillAmount >= 0.001f))
        return;
    Vector4 v = GetDrawingDimensions(preserveAspect);
    Vector4 uv = Sprites::DataUtility::GetOuterUV(get_overrideSprite());
    const UIVertex t = TemplateVertex();
    float tx0 = uv.x, ty0 = uv.y, tx1 = uv.z, ty1 = uv.w;
    // Straight fills move one edge of the quad and the matching uv edge by the same share, so the
    // texture is cut off and not squeezed. With x from 0 to 200, an amount of 0.25 and origin 1,
    // the left edge moves to 150 and the last quarter of the uvs remains.
    if (m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical) {
        if (m_FillMethod == FillMethod::Horizontal) {
            const float fill = (tx1 - tx0) * m_FillAmount;
            if (m_FillOrigin == 1) {
                v.x = v.z - (v.z - v.x) * m_FillAmount;
                tx0 = tx1 - fill;
            } else {
                v.z = v.x + (v.z - v.x) * m_FillAmount;
                tx1 = tx0 + fill;
            }
        } else {
            const float fill = (ty1 - ty0) * m_FillAmount;
            if (m_FillOrigin == 1) {
                v.y = v.w - (v.w - v.y) * m_FillAmount;
                ty0 = ty1 - fill;
            } else {
                v.w = v.y + (v.w - v.y) * m_FillAmount;
                ty1 = ty0 + fill;
            }
        }
    }
    // This quad is final for a straight fill, for a radial fill of the full amount and for a
    // method outside the enumeration; these all reach the last line of the method. Radial90 cuts
    // it in place.
    s_Xy[0] = Vector2{v.x, v.y};
    s_Xy[1] = Vector2{v.x, v.w};
    s_Xy[2] = Vector2{v.z, v.w};
    s_Xy[3] = Vector2{v.z, v.y};
    s_Uv[0] = Vector2{tx0, ty0};
    s_Uv[1] = Vector2{tx0, ty1};
    s_Uv[2] = Vector2{tx1, ty1};
    s_Uv[3] = Vector2{tx1, ty0};

    if (m_FillAmount < 1.0f && m_FillMethod != FillMethod::Horizontal && m_FillMethod != FillMethod::Vertical) {
        // The bounds are kept apart from the scratch because SetPartQuad and RadialCut overwrite
        // s_Xy and s_Uv for each part.
        const Vector4 dims = v;
        const Vector4 uvs{tx0, ty0, tx1, ty1};
        if (m_FillMethod == FillMethod::Radial90) {
            if (RadialCut(s_Xy, s_Uv, m_FillAmount, m_FillClockwise, m_FillOrigin))
                AddScratchQuad(vbo, t);
            return;
        }
        if (m_FillMethod == FillMethod::Radial180) {
            // The image is split into two halves that meet at the middle of the origin's edge:
            // left and right halves for origins 0 and 2, upper and lower ones otherwise. Each half
            // turns through a quarter about that meeting point, and side 0 is the half a clockwise
            // fill covers first.
            for (int32_t side = 0; side < 2; ++side) {
                const int32_t even = m_FillOrigin > 1 ? 1 : 0;
                float fx0, fx1, fy0, fy1;
                if (m_FillOrigin == 0 || m_FillOrigin == 2) {
                    fy0 = 0.0f;
                    fy1 = 1.0f;
                    fx0 = side == even ? 0.0f : 0.5f;
                    fx1 = side == even ? 0.5f : 1.0f;
                } else {
                    fx0 = 0.0f;
                    fx1 = 1.0f;
                    fy0 = side == even ? 0.5f : 0.0f;
                    fy1 = side == even ? 1.0f : 0.5f;
                }
                SetPartQuad(dims, uvs, fx0, fx1, fy0, fy1);
                // Each half stands for 0.5 of the amount. At 0.75 clockwise side 0 gets 1.5,
                // clamped to 1, and side 1 gets 0.5; counterclockwise the two change places.
                const float share =
                    m_FillClockwise ? m_FillAmount * 2.0f - float(side) : m_FillAmount * 2.0f - float(1 - side);
                // The corner is the one of this half that touches the middle of the origin's edge.
                // For origin 0, side 0 is the left half with corner 3, its lower right, and side 1
                // the right half with corner 0, its lower left. The second modulo keeps the index
                // in 0 to 3 when the origin is negative, as the remainder then has a minus sign.
                if (RadialCut(s_Xy, s_Uv, ImageClamp01(share), m_FillClockwise,
                              ((side + m_FillOrigin + 3) % 4 + 4) % 4))
                    AddScratchQuad(vbo, t);
            }
            return;
        }
        if (m_FillMethod == FillMethod::Radial360) {
            // The quarters go clockwise from the lower left one, and m is the place of a quarter
            // in the clockwise fill order, shifted by the origin. At 0.6 clockwise with origin 0
            // the shares are 1, 1, 0.4 and a negative one, which is clamped to 0 and adds no quad.
            for (int32_t corner = 0; corner < 4; ++corner) {
                const float fx0 = corner < 2 ? 0.0f : 0.5f, fx1 = corner < 2 ? 0.5f : 1.0f;
                const float fy0 = (corner == 0 || corner == 3) ? 0.0f : 0.5f;
                const float fy1 = (corner == 0 || corner == 3) ? 0.5f : 1.0f;
                SetPartQuad(dims, uvs, fx0, fx1, fy0, fy1);
                const int32_t m = ((corner + m_FillOrigin) % 4 + 4) % 4;
                const float share =
                    m_FillClockwise ? m_FillAmount * 4.0f - float(m) : m_FillAmount * 4.0f - float(3 - m);
                // The corner opposite the quarter's own number is the one at the image's centre,
                // so all four quarters turn about the same point.
                if (RadialCut(s_Xy, s_Uv, ImageClamp01(share), m_FillClockwise, (corner + 2) % 4))
                    AddScratchQuad(vbo, t);
            }
            return;
        }
    }
    AddScratchQuad(vbo, t);
}

// Cuts one quad, positions and uvs alike, to the part that a ray turning about the given corner
// has swept. It returns false when too little is left to draw, and the caller then must not add
// the quad.
bool Image::RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner)
{
    if (fill < 0.001f)
        return false;
    // Going round the quad, the next corner lies along y from an even corner but along x from an
    // odd one. The sense of the turn is therefore swapped for odd corners.
    if ((corner & 1) == 1)
        invert = !invert;
    // The early return covers only the uninverted case. An inverted full fill goes on with an
    // angle of 0, which leaves the corners where they are.
    if (!invert && fill > 0.999f)
        return true;
    float angle = ImageClamp01(fill);
    if (invert)
        angle = 1.0f - angle;
    // The share becomes an angle of at most a quarter turn, in radians. One sine and cosine then
    // cut both arrays, which keeps the texture in place under the moving edge.
    angle *= 1.5707964f;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    RadialCut(xy, cos, sin, invert, corner);
    RadialCut(uv, cos, sin, invert, corner);
    return true;
}

void Image::RadialCut(Vector2* xy, float cos, float sin, bool invert, int32_t corner)
{
    // The corner is used as an index as it is, so it has to lie in 0 to 3. i2 is the opposite
    // corner, and each interpolation runs from i0 towards it.
    const int32_t i0 = corner;
    const int32_t i1 = (corner + 1) % 4;
    const int32_t i2 = (corner + 2) % 4;
    const int32_t i3 = (corner + 3) % 4;
    // Dividing by the larger of the two finds where the ray leaves the quad, as fractions of its
    // width and height; equal values mean the opposite corner. Each branch changes one coordinate
    // of i2 at most, and the line after it reads the other one, so the order within the array does
    // no harm.
    if ((corner & 1) == 1) {
        if (sin > cos) {
            cos /= sin;
            sin = 1.0f;
            if (invert) {
                xy[i1].x = ImageLerp(xy[i0].x, xy[i2].x, cos);
                xy[i2].x = xy[i1].x;
            }
        } else if (cos > sin) {
            sin /= cos;
            cos = 1.0f;
            if (!invert) {
                xy[i2].y = ImageLerp(xy[i0].y, xy[i2].y, sin);
                xy[i3].y = xy[i2].y;
            }
        } else {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            xy[i1].y = ImageLerp(xy[i0].y, xy[i2].y, sin);
        else
            xy[i3].x = ImageLerp(xy[i0].x, xy[i2].x, cos);
    } else {
        // For corner 0, uninverted, an angle of 30 degrees gives a sine of 0.577 after the
        // division. Corners 1 and 2 both land on the right edge at 0.577 of the height, and the
        // quad becomes the triangle under the ray. At 60 degrees only corner 1 moves, to 0.577 of
        // the width on the top edge.
        if (cos > sin) {
            sin /= cos;
            cos = 1.0f;
            if (!invert) {
                xy[i1].y = ImageLerp(xy[i0].y, xy[i2].y, sin);
                xy[i2].y = xy[i1].y;
            }
        } else if (sin > cos) {
            cos /= sin;
            sin = 1.0f;
            if (invert) {
                xy[i2].x = ImageLerp(xy[i0].x, xy[i2].x, cos);
                xy[i3].x = xy[i2].x;
            }
        } else {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            xy[i3].y = ImageLerp(xy[i0].y, xy[i2].y, sin);
        else
            xy[i1].x = ImageLerp(xy[i0].x, xy[i2].x, cos);
    }
}

void Image::SetNativeSizeImpl()
{
    Sprite* active = get_overrideSprite();
    if (!IsLive(active))
        return;
    const Rect spriteRect = active->get_rect();
    const float ppu = get_pixelsPerUnit();
    RectTransform* rect = get_rectTransform();
    // sizeDelta is added to the distance between the anchors, so they are brought together first;
    // the sizeDelta is then the size itself. A sprite 200 pixels wide at 2 pixels per unit becomes
    // 100 units wide.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2{spriteRect.m_Width / ppu, spriteRect.m_Height / ppu});
    SetAllDirty();
}

void Image::OnAfterDeserialize()
{
    // Loaded fields have not gone through the setters. An origin the method does not have, such as
    // 2 for a horizontal fill, becomes 0, while 2 stays valid for the radial methods.
    if (m_FillOrigin < 0 ||
        ((m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical) && m_FillOrigin > 1) ||
        m_FillOrigin > 3)
        m_FillOrigin = 0;
    m_FillAmount = std::isnan(m_FillAmount) ? 0.0f : ImageClamp01(m_FillAmount);
}

float Image::get_preferredWidth()
{
    Sprite* active = get_overrideSprite();
    if (!IsLive(active))
        return 0.0f;
    // Sliced and tiled images can grow from their borders, so they ask only for the sprite's
    // minimum size; the other types ask for its whole rectangle.
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
        return Sprites::DataUtility::GetMinSize(active).x / get_pixelsPerUnit();
    return active->get_rect().m_Width / get_pixelsPerUnit();
}

float Image::get_preferredHeight()
{
    Sprite* active = get_overrideSprite();
    if (!IsLive(active))
        return 0.0f;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
        return Sprites::DataUtility::GetMinSize(active).y / get_pixelsPerUnit();
    return active->get_rect().m_Height / get_pixelsPerUnit();
}

Vector2 Image::MapCoordinate(Vector2 local, Rect rect)
{
    Sprite* active = get_overrideSprite();
    const Rect spriteRect = active->get_rect();
    const Vector2 size{spriteRect.m_Width, spriteRect.m_Height};
    // The point is measured from the rectangle's lower left corner and scaled to sprite pixels: 25
    // in a width of 100 on a sprite 64 wide becomes 16.
    if (m_Type == Type::Simple || m_Type == Type::Filled)
        return Vector2{local.x * size.x / rect.m_Width, local.y * size.y / rect.m_Height};
    const Vector4 border = active->get_border();
    const Vector4 adjusted = GetAdjustedBorders(Divided(border, get_pixelsPerUnit()), rect);
    const Vector2 rectSize{rect.m_Width, rect.m_Height};
    float mapped[2];
    for (int32_t i = 0; i < 2; ++i) {
        float l = AxisOf(local, i);
        // Index i is the left or bottom border and i + 2 the right or top one, as a border is
        // stored in the order left, bottom, right, top. The adjusted borders decide which region
        // the point is in, the pixel borders where that region lies in the sprite.
        const float nearBorder = AxisOf(adjusted, i), farBorder = AxisOf(adjusted, i + 2);
        const float span = AxisOf(rectSize, i), spriteSpan = AxisOf(size, i);
        const float pixelNear = AxisOf(border, i), pixelFar = AxisOf(border, i + 2);
        if (l <= nearBorder) {
            // stays in the first border
        } else if (span - l <= farBorder) {
            // The distance to the far edge is kept: with a span of 100 and a sprite of 64, a point
            // at 95 moves to 59, in both cases 5 from the end.
            l -= span - spriteSpan;
        } else if (m_Type == Type::Sliced) {
            // The stretched middle maps in proportion. With borders of 10 on both sides, a span of
            // 100 and a sprite of 64, the point 50 is halfway between 10 and 90 and becomes 32,
            // halfway between 10 and 54.
            const float k = ImageInverseLerp(nearBorder, span - farBorder, l);
            l = ImageLerp(pixelNear, spriteSpan - pixelFar, k);
        } else {
            const float tileSpan = spriteSpan - pixelNear - pixelFar;
            // A tile of no width maps onto the border where it would start.
            if (!IsPositiveFinite(tileSpan)) {
                l = pixelNear;
            } else {
                // Whole tiles are taken off, and the rest is counted from the near border. With
                // the same borders and sizes a tile is 44 wide, so the point 70 is 60 into the
                // middle, 16 into the second tile, and becomes 26.
                const float t = l - nearBorder;
                l = t - std::floor(t / tileSpan) * tileSpan + pixelNear;
            }
        }
        mapped[i] = l;
    }
    return Vector2{mapped[0], mapped[1]};
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera)
{
    // This comes first so that an image with the default threshold needs neither a sprite nor a
    // readable texture.
    if (m_EventAlphaThreshold >= 1.0f)
        return true;
    Sprite* active = get_overrideSprite();
    if (!IsLive(active))
        return true;
    // A point that is not a finite number, or one that maps to none (a stored pivot of NaN), is on no pixel.
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y))
        return false;
    Vector2 local{};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(get_rectTransform(), screenPoint, eventCamera, local);
    const Rect rect = GetPixelAdjustedRect();
    const Vector2 pivot = get_rectTransform()->get_pivot();
    // The local point is relative to the pivot, while MapCoordinate counts from the lower left
    // corner, so the pivot's share of the size is added.
    local.x += pivot.x * rect.m_Width;
    local.y += pivot.y * rect.m_Height;
    local = MapCoordinate(local, rect);
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
        return false;
    try {
        const Rect spriteRect = active->get_textureRect();
        Texture2D* texture = active->get_texture();
        // A sprite without a texture has no pixel to refuse the point.
        if (!IsLive(texture) || texture->get_width() <= 0 || texture->get_height() <= 0)
            return true;
        // The pixel becomes a share of the sprite's rectangle in the texture and then a coordinate
        // of the whole texture. The interpolation clamps the share, so a point beyond the sprite
        // reads its edge and not a neighbour in the same texture.
        const Vector2 normalized{local.x / spriteRect.m_Width, local.y / spriteRect.m_Height};
        const float x = ImageLerp(spriteRect.m_XMin, spriteRect.m_XMin + spriteRect.m_Width, normalized.x) /
                        float(texture->get_width());
        const float y = ImageLerp(spriteRect.m_YMin, spriteRect.m_YMin + spriteRect.m_Height, normalized.y) /
                        float(texture->get_height());
        return texture->GetPixelBilinear(x, y).a >= m_EventAlphaThreshold;
    } catch (const Transil::ScriptException& e) {
        // Only the engine's own exception is taken as a texture that cannot be read; any other
        // goes on to the caller. The error is logged and the point accepted, so the image still
        // receives its events.
        auto* engineError = Transil::As<VexilException>(e.Get());
        if (engineError == nullptr)
            throw;
        Transil::String* message = engineError->get_Message();
        const std::string text =
            "Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. " +
            (message != nullptr ? message->ToUtf8() : std::string()) +
            " Also make sure to disable sprite packing for this sprite.";
        Debug::LogError(Transil::String::New(text.c_str()), this);
        return true;
    }
}

}  // namespace VexilEngine::UI
