#pragma once
// FontData: the stored font settings of a text, with the defaults a new text starts from and the size repair a
// load makes. FontUpdateTracker: the texts drawn with each font, regenerated when the engine rebuilds that font's
// glyph texture.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

#include <cstdint>

namespace VexilEngine::UI {

struct Text;

struct FontData : Transil::Object {
    TRANSIL_CLASS(FontData);
    TRANSIL_DECLARE_FIELD(
        Font*, m_Font,
        .Flags(Transil::kFieldPrivate).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("font"));
    TRANSIL_DECLARE_FIELD(int32_t, m_FontSize,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("fontSize"));
    TRANSIL_DECLARE_FIELD(FontStyle, m_FontStyle,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("fontStyle"));
    TRANSIL_DECLARE_FIELD(bool, m_BestFit, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, m_MinSize, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, m_MaxSize, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(TextAnchor, m_Alignment,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("alignment"));
    TRANSIL_DECLARE_FIELD(bool, m_RichText,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("richText"));
    TRANSIL_DECLARE_FIELD(HorizontalWrapMode, m_HorizontalOverflow,
                          .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(VerticalWrapMode, m_VerticalOverflow,
                          .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_LineSpacing, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());

    // Size 14, line spacing 1, best fit between 10 and 40, rich text; everything else zero.
    static FontData* get_defaultFontData();

    Font* get_font() { return m_Font; }
    void set_font(Font* value) { m_Font = value; }
    int32_t get_fontSize() { return m_FontSize; }
    void set_fontSize(int32_t value) { m_FontSize = value; }
    FontStyle get_fontStyle() { return m_FontStyle; }
    void set_fontStyle(FontStyle value) { m_FontStyle = value; }
    bool get_bestFit() { return m_BestFit; }
    void set_bestFit(bool value) { m_BestFit = value; }
    int32_t get_minSize() { return m_MinSize; }
    void set_minSize(int32_t value) { m_MinSize = value; }
    int32_t get_maxSize() { return m_MaxSize; }
    void set_maxSize(int32_t value) { m_MaxSize = value; }
    TextAnchor get_alignment() { return m_Alignment; }
    void set_alignment(TextAnchor value) { m_Alignment = value; }
    bool get_richText() { return m_RichText; }
    void set_richText(bool value) { m_RichText = value; }
    HorizontalWrapMode get_horizontalOverflow() { return m_HorizontalOverflow; }
    void set_horizontalOverflow(HorizontalWrapMode value) { m_HorizontalOverflow = value; }
    VerticalWrapMode get_verticalOverflow() { return m_VerticalOverflow; }
    void set_verticalOverflow(VerticalWrapMode value) { m_VerticalOverflow = value; }
    float get_lineSpacing() { return m_LineSpacing; }
    void set_lineSpacing(float value) { m_LineSpacing = value; }

    void OnBeforeSerialize() {}
    // The three sizes each kept within 0..300.
    void OnAfterDeserialize();
};

using TrackedTexts = Transil::List<Text*>;
using TrackedFontMap = Transil::Dictionary<Font*, TrackedTexts*>;

struct FontUpdateTracker : Transil::Object {
    TRANSIL_CLASS(FontUpdateTracker);

    // Font to the texts enabled with it; a font's list stays once made.
    static TrackedFontMap* m_Tracked;

    static void TrackText(Text* t);
    static void UntrackText(Text* t);
    // Every text of the rebuilt font reacts, in the order they were tracked.
    static void RebuildForFont(Font* f);
    // The texts tracked under the font (null when it has no list); for the tests.
    static TrackedTexts* TextsOf(Font* f);
    static void ResetForTests() { m_Tracked = nullptr; }
};

}  // namespace VexilEngine::UI
