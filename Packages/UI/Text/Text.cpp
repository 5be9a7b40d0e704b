/*
 * Turns a string and its font settings into canvas vertices and into the preferred sizes a layout
 * reads. Setters store a value and mark the vertices, the layout or both; the later geometry
 * update reaches OnFillVBOImpl, which populates the drawing generator in pixels and scales the
 * result back to rectangle units. Preferred sizes go through a second generator, so measuring
 * leaves the drawn result alone. Both routes share GetGenerationSettings and get_pixelsPerUnit,
 * which have to agree for the scaling to cancel out. A rebuilt glyph texture comes in through
 * FontTextureChanged, which regenerates at once or marks, depending on whether the canvases are
 * rebuilding.
 */
#include "Packages/UI/Text/Text.h"

#include "Runtime/ScriptingAPI/UIAPI.h"

#include <algorithm>
#include <cmath>

namespace VexilEngine::UI {

using EventSystems::IsLive;

// One material shared by the texts, fetched on first use and fetched again once it is no longer
// live.
Material* Text::s_DefaultText = nullptr;

TRANSIL_DEFINE_CLASS(Text, "VexilEngine.UI", "Text", "Packages", MaskableGraphic)
{
    b.Interface<ILayoutElement>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_cachedTextGenerator);
    TRANSIL_METHOD(get_cachedTextGeneratorForLayout);
    TRANSIL_METHOD(get_font);
    TRANSIL_METHOD(set_font);
    // The Impl bodies are registered under the plain names; get_text and set_text in the header
    // reach them by a virtual call.
    TRANSIL_METHOD_AS(get_textImpl, "get_text").Virtual();
    TRANSIL_METHOD_AS(set_textImpl, "set_text").Virtual();
    TRANSIL_METHOD(get_supportRichText);
    TRANSIL_METHOD(set_supportRichText);
    TRANSIL_METHOD(get_resizeTextForBestFit);
    TRANSIL_METHOD(set_resizeTextForBestFit);
    TRANSIL_METHOD(get_resizeTextMinSize);
    TRANSIL_METHOD(set_resizeTextMinSize);
    TRANSIL_METHOD(get_resizeTextMaxSize);
    TRANSIL_METHOD(set_resizeTextMaxSize);
    TRANSIL_METHOD(get_alignment);
    TRANSIL_METHOD(set_alignment);
    TRANSIL_METHOD(get_fontSize);
    TRANSIL_METHOD(set_fontSize);
    TRANSIL_METHOD(get_horizontalOverflow);
    TRANSIL_METHOD(set_horizontalOverflow);
    TRANSIL_METHOD(get_verticalOverflow);
    TRANSIL_METHOD(set_verticalOverflow);
    TRANSIL_METHOD(get_lineSpacing);
    TRANSIL_METHOD(set_lineSpacing);
    TRANSIL_METHOD(get_fontStyle);
    TRANSIL_METHOD(set_fontStyle);
    TRANSIL_METHOD(get_pixelsPerUnit);
    TRANSIL_METHOD(GetGenerationSettings);
    TRANSIL_METHOD(GetTextAnchorPivot);
    TRANSIL_METHOD(FontTextureChanged);
    TRANSIL_METHOD_AS(get_defaultMaterialImpl, "get_defaultMaterial");
    TRANSIL_METHOD_AS(get_mainTextureImpl, "get_mainTexture");
    TRANSIL_METHOD_AS(UpdateGeometryImpl, "UpdateGeometry");
    TRANSIL_METHOD_AS(OnFillVBOImpl, "OnFillVBO");
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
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

// The settings are stored before the base constructor runs, because get_font and the other getters
// read through m_FontData without a null check.
void Text::Ctor()
{
    m_FontData = FontData::get_defaultFontData();
    m_Text = Transil::String::Empty();
    MaskableGraphic::Ctor();
}

// Made on first use with room for the string of that moment: "Hello" asks for 5, a null or empty
// string for 50. A longer string later keeps the same generator.
TextGenerator* Text::get_cachedTextGenerator()
{
    if (m_TextCache == nullptr) {
        m_TextCache = Transil::New<TextGenerator>();
        const int32_t length = m_Text != nullptr ? m_Text->Length() : 0;
        m_TextCache->CtorCapacity(length != 0 ? length : 50);
    }
    return m_TextCache;
}

// Kept apart from the drawing generator, whose lines and vertices a measurement would otherwise
// replace.
TextGenerator* Text::get_cachedTextGeneratorForLayout()
{
    if (m_TextCacheForLayout == nullptr) {
        m_TextCacheForLayout = Transil::New<TextGenerator>();
        m_TextCacheForLayout->Ctor();
    }
    return m_TextCacheForLayout;
}

void Text::set_font(Font* value)
{
    if (m_FontData->m_Font == value)
        return;
    // Untracking is given just the text, so it has to happen while m_Font is still the old font;
    // otherwise the text would stay in the old font's list.
    FontUpdateTracker::UntrackText(this);
    m_FontData->m_Font = value;
    FontUpdateTracker::TrackText(this);
    SetAllDirty();
}

// Null and empty count as the same value, and null is stored as the empty string. Strings compare
// by content, so an equal string in another object changes nothing. Going from "abc" to null marks
// the vertices but not the layout; going back to "abc" marks both.
void Text::set_textImpl(Transil::String* value)
{
    if (Transil::String::IsNullOrEmpty(value)) {
        if (Transil::String::IsNullOrEmpty(m_Text))
            return;
        m_Text = Transil::String::Empty();
        SetVerticesDirty();
        return;
    }
    if (Transil::String::Equals(m_Text, value))
        return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

// These setters store the value as given, without a range check. A line spacing that is not a
// number differs even from itself, so setting it marks the text again each time.
void Text::set_supportRichText(bool value) { SetSetting(m_FontData->m_RichText, value); }
void Text::set_resizeTextForBestFit(bool value) { SetSetting(m_FontData->m_BestFit, value); }
void Text::set_resizeTextMinSize(int32_t value) { SetSetting(m_FontData->m_MinSize, value); }
void Text::set_resizeTextMaxSize(int32_t value) { SetSetting(m_FontData->m_MaxSize, value); }
void Text::set_alignment(TextAnchor value) { SetSetting(m_FontData->m_Alignment, value); }
void Text::set_fontSize(int32_t value) { SetSetting(m_FontData->m_FontSize, value); }
void Text::set_horizontalOverflow(HorizontalWrapMode value) { SetSetting(m_FontData->m_HorizontalOverflow, value); }
void Text::set_verticalOverflow(VerticalWrapMode value) { SetSetting(m_FontData->m_VerticalOverflow, value); }
void Text::set_lineSpacing(float value) { SetSetting(m_FontData->m_LineSpacing, value); }
void Text::set_fontStyle(FontStyle value) { SetSetting(m_FontData->m_FontStyle, value); }

// With no live canvas the answer is 1. A fixed-size font of 32 shown at 16 gives 2, so its glyphs
// are laid out at 32 and halved afterwards. A size of 0 or less on either side gives 1, which also
// keeps the division from meeting a zero.
float Text::get_pixelsPerUnit()
{
    Canvas* canvas = get_canvas();
    if (!IsLive(canvas))
        return 1.0f;
    Font* font = get_font();
    if (!IsLive(font) || font->get_dynamic())
        return canvas->get_scaleFactor();
    const int32_t own = font->get_fontSize();
    if (m_FontData->m_FontSize <= 0 || own <= 0)
        return 1.0f;
    return float(own) / float(m_FontData->m_FontSize);
}

namespace {
// A requested pixel size: the product floored, at most 1000 (a size beyond the int range is 1000 too).
int32_t ScaledFontSize(float pixelsPerUnit, int32_t size)
{
    // 1.5 times 15 is 22.5 and becomes 22; 2 times 600 is 1200 and becomes 1000.
    const float scaled = std::floor(pixelsPerUnit * float(size));
    // The comparison is negated so that a product that is not a number lands in this branch too,
    // where it becomes 0.
    if (!(scaled < 1000.0f))
        return scaled != scaled ? 0 : 1000;
    // Converting a float below the int range is undefined, so it is clamped first.
    return scaled < -2147483648.0f ? INT32_MIN : int32_t(scaled);
}
}  // namespace

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents)
{
    TextGenerationSettings settings{};
    const float ppu = get_pixelsPerUnit();
    // The extents are in generator pixels: 200 units at a scale of 2 become 400 plus the epsilon.
    // The epsilon also keeps the zero extents passed by the preferred sizes slightly above zero.
    settings.generationExtents = Vector2{extents.x * ppu + kEpsilon, extents.y * ppu + kEpsilon};
    Font* font = get_font();
    // For a fixed-size font, or none, the three sizes keep the 0 they were initialised with.
    if (IsLive(font) && font->get_dynamic()) {
        settings.fontSize = ScaledFontSize(ppu, m_FontData->m_FontSize);
        settings.resizeTextMinSize = ScaledFontSize(ppu, m_FontData->m_MinSize);
        settings.resizeTextMaxSize = ScaledFontSize(ppu, m_FontData->m_MaxSize);
    }
    settings.textAnchor = m_FontData->m_Alignment;
    settings.color = m_Color;
    settings.font = font;
    settings.pivot = get_rectTransform()->get_pivot();
    settings.richText = m_FontData->m_RichText;
    // A spacing that is not a finite number lays out as single spacing.
    settings.lineSpacing = std::isfinite(m_FontData->m_LineSpacing) ? m_FontData->m_LineSpacing : 1.0f;
    settings.fontStyle = m_FontData->m_FontStyle;
    settings.resizeTextForBestFit = m_FontData->m_BestFit;
    settings.updateBounds = false;
    settings.horizontalOverflow = m_FontData->m_HorizontalOverflow;
    settings.verticalOverflow = m_FontData->m_VerticalOverflow;
    return settings;
}

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. A value
// outside the enumeration ends up at the lower left.
Vector2 Text::GetTextAnchorPivot(TextAnchor anchor)
{
    switch (anchor) {
    case TextAnchor::UpperLeft:
        return Vector2{0.0f, 1.0f};
    case TextAnchor::UpperCenter:
        return Vector2{0.5f, 1.0f};
    case TextAnchor::UpperRight:
        return Vector2{1.0f, 1.0f};
    case TextAnchor::MiddleLeft:
        return Vector2{0.0f, 0.5f};
    case TextAnchor::MiddleCenter:
        return Vector2{0.5f, 0.5f};
    case TextAnchor::MiddleRight:
        return Vector2{1.0f, 0.5f};
    case TextAnchor::LowerLeft:
        return Vector2{0.0f, 0.0f};
    case TextAnchor::LowerCenter:
        return Vector2{0.5f, 0.0f};
    case TextAnchor::LowerRight:
        return Vector2{1.0f, 0.0f};
    }
    return Vector2{0.0f, 0.0f};
}

// The order of the checks matters: a destroyed text is dropped from the tracker before anything
// else of it is used.
void Text::FontTextureChanged()
{
    if (IsDestroyed()) {
        FontUpdateTracker::UntrackText(this);
        return;
    }
    // Set while OnFillVBOImpl runs. Populating may itself bring new glyphs into the texture and so
    // announce a rebuild; answering that would start the fill again from inside.
    if (m_DisableFontTextureRebuiltCallback)
        return;
    // Done before the active check, so an inactive text does not come back with vertices that
    // point into the old texture.
    get_cachedTextGenerator()->Invalidate();
    if (!IsActive())
        return;
    // During a canvas rebuild the vertices are regenerated on the spot instead of waiting for a
    // later pass. Outside one, marking is enough.
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
        UpdateGeometry();
    else
        SetAllDirty();
}

Material* Text::get_defaultMaterialImpl()
{
    if (!IsLive(s_DefaultText))
        s_DefaultText = Canvas::GetDefaultCanvasTextMaterial();
    return s_DefaultText;
}

// The font's own glyph texture comes first, since the generated texture coordinates refer to it.
// The graphic's material and then the base texture stand in when any link of that chain is not
// live.
Texture* Text::get_mainTextureImpl()
{
    Font* font = get_font();
    if (IsLive(font)) {
        Material* material = font->get_material();
        if (IsLive(material)) {
            Texture* texture = material->get_mainTexture();
            if (IsLive(texture))
                return texture;
        }
    }
    if (IsLive(m_Material))
        return m_Material->get_mainTexture();
    return Graphic::get_mainTextureImpl();
}

// Without a live font the base update is skipped, so the renderer keeps the vertices it had.
void Text::UpdateGeometryImpl()
{
    if (IsLive(get_font()))
        Graphic::UpdateGeometryImpl();
}

// Appends the text's quads to the list and keeps what is already there. Without a live font it
// returns before the flag is set, so the flag is not left on.
void Text::OnFillVBOImpl(VertexList* vbo)
{
    if (!IsLive(get_font()))
        return;
    m_DisableFontTextureRebuiltCallback = true;
    TextGenerator* generator = get_cachedTextGenerator();
    generator->Populate(m_Text, GetGenerationSettings(get_rectTransform()->get_rect().get_size()));

    Rect rect = get_rectTransform()->get_rect();
    const Vector2 pivot = GetTextAnchorPivot(m_FontData->m_Alignment);
    // The corner serves just to measure how far pixel snapping moves a point, so centred anchors
    // can use the left edge and middle ones the top. A corner at (-100, 20) snapped to (-99.5, 20)
    // shifts the whole block by (0.5, 0).
    Vector2 reference{pivot.x == 1.0f ? rect.get_xMax() : rect.get_xMin(),
                      pivot.y == 0.0f ? rect.get_yMin() : rect.get_yMax()};
    const Vector2 adjusted = PixelAdjustPoint(reference);
    const Vector2 offset{adjusted.x - reference.x, adjusted.y - reference.y};
    // Undoes the pixel scale of the settings: at 2 pixels per unit a vertex at 50 goes back to 25.
    const float unitsPerPixel = 1.0f / get_pixelsPerUnit();

    const bool shift = offset.x != 0.0f || offset.y != 0.0f;
    auto place = [&](UIVertex& v) {
        // Scaling comes before the shift, because the offset is already in rectangle units.
        v.position = Vector3{v.position.x * unitsPerPixel, v.position.y * unitsPerPixel, v.position.z * unitsPerPixel};
        if (shift) {
            v.position.x += offset.x;
            v.position.y += offset.y;
        }
    };
    if (vbo->Count() == 0) {
        // The generator's vertices copied straight into the list (its room grown ahead, so the copy does not
        // replace the list's array by one of just the count), then placed where they are: once scaled by one
        // and not shifted, they are placed already.
        EnsureVertexCapacity(vbo, generator->get_vertexCount());
        generator->GetVertices(vbo);
        if (unitsPerPixel != 1.0f || shift) {
            UIVertex* verts = vbo->m_Items->Data();
            for (int32_t i = 0; i < vbo->m_Size; ++i)
                place(verts[i]);
        }
    } else {
        Transil::List<UIVertex>* verts = generator->get_verts();
        const int32_t count = verts->Count();
        EnsureVertexCapacity(vbo, vbo->Count() + count);
        // Straight into the list's room: the capacity is there.
        const UIVertex* from = verts->m_Items->Data();
        // Taken after the capacity call, since growing the list may replace its array.
        UIVertex* to = vbo->m_Items->Data() + vbo->m_Size;
        for (int32_t i = 0; i < count; ++i) {
            to[i] = from[i];
            place(to[i]);
        }
        // The loop wrote beyond the counted elements, so the count has to be raised by hand.
        vbo->m_Size += count;
    }
    m_DisableFontTextureRebuiltCallback = false;
}

void Text::OnEnableImpl()
{
    MaskableGraphic::OnEnableImpl();
    // While disabled the text was not tracked and may have missed a rebuild of the font's texture,
    // so the cached result is not reused.
    get_cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(this);
}

void Text::OnDisableImpl()
{
    FontUpdateTracker::UntrackText(this);
    MaskableGraphic::OnDisableImpl();
}

// The measure comes back in pixels and is divided into units: 300 pixels at a scale of 2 are 150.
float Text::get_preferredWidth()
{
    TextGenerationSettings settings = GetGenerationSettings(Vector2{0.0f, 0.0f});
    return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
}

// The height is measured at the rectangle's present width, so the width has to be settled before
// this is asked.
float Text::get_preferredHeight()
{
    TextGenerationSettings settings =
        GetGenerationSettings(Vector2{get_rectTransform()->get_rect().get_size().x, 0.0f});
    return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
}

}  // namespace VexilEngine::UI
