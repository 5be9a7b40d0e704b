/*
 * Draws a texture, or the part of it chosen by a uv rectangle, as a single quad. The setters store
 * a value and mark what has to be rebuilt; the vertex fill later reads the texture, the uv
 * rectangle and the element's rectangle together. The native size and the fill share one rounding
 * of the pixel extent, so they agree on how many pixels are shown.
 */
#include "Packages/UI/Graphics/RawImage.h"

#include <cmath>

namespace VexilEngine::UI {

using EventSystems::IsLive;

namespace {
// The texture's pixel extent of the uv rectangle, rounded as the native size is.
int32_t RoundedExtent(float pixels, float share)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    const float extent = std::nearbyint(pixels * share);
    // Limited before the cast, since converting a float outside the int range is undefined.
    return extent > 1e9f ? 1000000000 : (extent < -1e9f ? -1000000000 : int32_t(extent));
}

bool IsFiniteRect(const Rect& r)
{
    return std::isfinite(r.m_XMin) && std::isfinite(r.m_YMin) && std::isfinite(r.m_Width) && std::isfinite(r.m_Height);
}

// Where the quad's far edge sits in the rectangle: the rounded extent over the same rounded up to an even number;
// an extent of 0 (a rectangle less than half a pixel) fills the rectangle.
float EvenFraction(int32_t extent)
{
    // An extent of 3 is padded to 4, so the quad covers 0.75 of the rectangle; 4 stays and covers
    // it all.
    const int32_t padded = (extent & 1) == 1 ? extent + 1 : extent;
    return padded != 0 ? float(extent) / float(padded) : 1.0f;
}
}  // namespace

TRANSIL_DEFINE_CLASS(RawImage, "VexilEngine.UI", "RawImage", "Packages", MaskableGraphic)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_texture);
    TRANSIL_METHOD(set_texture);
    TRANSIL_METHOD(get_uvRect);
    TRANSIL_METHOD(set_uvRect);
    TRANSIL_METHOD_AS(get_mainTextureImpl, "get_mainTexture");
    TRANSIL_METHOD_AS(OnFillVBOImpl, "OnFillVBO");
    TRANSIL_METHOD_AS(SetNativeSizeImpl, "SetNativeSize");
}

void RawImage::Ctor()
{
    m_UVRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    MaskableGraphic::Ctor();
}

void RawImage::set_texture(Texture* value)
{
    if (m_Texture == value)
        return;
    m_Texture = value;
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::set_uvRect(Rect value)
{
    if (Rect::op_Equality(m_UVRect, value))
        return;
    m_UVRect = value;
    SetVerticesDirty();
}

// Without a live texture the quad is drawn with the white one and so shows the plain colour.
Texture* RawImage::get_mainTextureImpl() { return IsLive(m_Texture) ? m_Texture : s_WhiteTexture; }

void RawImage::SetNativeSizeImpl()
{
    Texture* t = get_mainTexture();
    if (!IsLive(t))
        return;
    const int32_t w = RoundedExtent(float(t->get_width()), m_UVRect.m_Width);
    const int32_t h = RoundedExtent(float(t->get_height()), m_UVRect.m_Height);
    RectTransform* rect = get_rectTransform();
    // With both anchors at one point, sizeDelta is the element's size itself and no longer an
    // offset from the parent's.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2{float(w), float(h)});
}

void RawImage::OnFillVBOImpl(VertexList* vbo)
{
    Texture* t = get_mainTexture();
    // A damaged uv rectangle (not a number, infinite) draws nothing.
    if (!IsLive(t) || !IsFiniteRect(m_UVRect))
        return;
    const int32_t w = RoundedExtent(float(t->get_width()), m_UVRect.m_Width);
    const int32_t h = RoundedExtent(float(t->get_height()), m_UVRect.m_Height);
    const float fw = EvenFraction(w), fh = EvenFraction(h);
    RectTransform* rectTransform = get_rectTransform();
    const Vector2 pivot = rectTransform->get_pivot();
    const Rect r = rectTransform->get_rect();
    // Positions are relative to the pivot: a width of 100 with pivot 0.5 starts at -50.
    const float x0 = -pivot.x * r.m_Width, y0 = -pivot.y * r.m_Height;
    const float x1 = (fw - pivot.x) * r.m_Width, y1 = (fh - pivot.y) * r.m_Height;
    const float u0 = m_UVRect.m_XMin, v0 = m_UVRect.m_YMin;
    // The uv keeps the exact rectangle; only the position is scaled by the rounded fraction.
    const float u1 = m_UVRect.m_XMin + m_UVRect.m_Width, v1 = m_UVRect.m_YMin + m_UVRect.m_Height;
    vbo->Clear();
    UIVertex v = SimpleVert();
    v.color = Color32::op_ImplicitFromColor(get_color());
    // Goes round the quad from the lower left by way of the upper left.
    const float corners[4][4] = {{x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}, {x1, y0, u1, v0}};
    for (const auto& c : corners) {
        v.position = Vector3{c[0], c[1], 0.0f};
        v.uv0 = Vector2{c[2], c[3]};
        vbo->Add(v);
    }
}

}  // namespace VexilEngine::UI
