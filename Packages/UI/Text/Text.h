#pragma once
// Text: the canvas graphic of a string in a font. Its generator lays the string out in the rectangle (alignment,
// wrap and overflow, best fit, rich text, line spacing), the block is placed at the anchor's corner and snapped to
// pixels on a pixel-perfect canvas, and a second generator measures the preferred sizes the layout asks for. While
// enabled it is tracked under its font, so a rebuilt glyph texture regenerates it.
#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/Text/FontData.h"

#include "Runtime/ScriptingAPI/TextAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

namespace VexilEngine::UI {

struct Text : MaskableGraphic {
    TRANSIL_CLASS(Text);
    TRANSIL_DECLARE_FIELD(FontData*, m_FontData, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Text, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(TextGenerator*, m_TextCache, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(TextGenerator*, m_TextCacheForLayout,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_DisableFontTextureRebuiltCallback,
                          .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));

    static constexpr float kEpsilon = 0.0001f;
    static Material* s_DefaultText;
    static void ResetForTests() { s_DefaultText = nullptr; }

    void Ctor();

    TextGenerator* get_cachedTextGenerator();
    TextGenerator* get_cachedTextGeneratorForLayout();
    Font* get_font() { return m_FontData->m_Font; }
    void set_font(Font* value);
    Transil::String* get_text() { return Transil::CallVirtual<&Text::get_textImpl>(this); }
    void set_text(Transil::String* value) { Transil::CallVirtual<&Text::set_textImpl>(this, value); }
    Transil::String* get_textImpl() { return m_Text; }
    void set_textImpl(Transil::String* value);

    bool get_supportRichText() { return m_FontData->m_RichText; }
    void set_supportRichText(bool value);
    bool get_resizeTextForBestFit() { return m_FontData->m_BestFit; }
    void set_resizeTextForBestFit(bool value);
    int32_t get_resizeTextMinSize() { return m_FontData->m_MinSize; }
    void set_resizeTextMinSize(int32_t value);
    int32_t get_resizeTextMaxSize() { return m_FontData->m_MaxSize; }
    void set_resizeTextMaxSize(int32_t value);
    TextAnchor get_alignment() { return m_FontData->m_Alignment; }
    void set_alignment(TextAnchor value);
    int32_t get_fontSize() { return m_FontData->m_FontSize; }
    void set_fontSize(int32_t value);
    HorizontalWrapMode get_horizontalOverflow() { return m_FontData->m_HorizontalOverflow; }
    void set_horizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode get_verticalOverflow() { return m_FontData->m_VerticalOverflow; }
    void set_verticalOverflow(VerticalWrapMode value);
    float get_lineSpacing() { return m_FontData->m_LineSpacing; }
    void set_lineSpacing(float value);
    FontStyle get_fontStyle() { return m_FontData->m_FontStyle; }
    void set_fontStyle(FontStyle value);
    // Generator pixels per rectangle unit: the canvas's scale factor for a dynamic font (or none), the font's own
    // size over the text's for a fixed-size font.
    float get_pixelsPerUnit();

    TextGenerationSettings GetGenerationSettings(Vector2 extents);
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    // The tracker's call after the font's glyph texture was rebuilt.
    void FontTextureChanged();

    Material* get_defaultMaterialImpl();
    Texture* get_mainTextureImpl();
    void UpdateGeometryImpl();
    void OnFillVBOImpl(VertexList* vbo);
    void OnEnableImpl();
    void OnDisableImpl();

    // The layout element.
    void CalculateLayoutInputHorizontal() {}
    void CalculateLayoutInputVertical() {}
    float get_minWidth() { return 0.0f; }
    float get_preferredWidth();
    float get_flexibleWidth() { return -1.0f; }
    float get_minHeight() { return 0.0f; }
    float get_preferredHeight();
    float get_flexibleHeight() { return -1.0f; }
    int32_t get_layoutPriority() { return 0; }

private:
    // Store a font setting when it differs, then mark the vertices and the layout.
    template <class T>
    void SetSetting(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }
};

}  // namespace VexilEngine::UI
