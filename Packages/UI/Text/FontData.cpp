/*
 * Keeps a text's font settings and, separately, tells texts when their font's texture was rebuilt.
 * The settings get defaults from a factory and are brought into range after loading. The tracker
 * shares one static map from font to texts: tracking fills it, and the font event walks the list
 * of the font concerned. Untracking looks under the font the text has at that moment, so it must
 * come before a change of font.
 */
#include "Packages/UI/Text/FontData.h"

#include "Packages/UI/EventSystems/UIBehaviour.h"
#include "Packages/UI/Text/Text.h"

#include <algorithm>
#include <cmath>

TRANSIL_PUBLISH_TYPE(VexilEngine::UI::TrackedTexts*);

namespace VexilEngine::UI {

TRANSIL_DEFINE_RECORD(FontData, "VexilEngine.UI", "FontData", "Packages", &Transil::ParentClassOf<Transil::Object>,
                      Reference, Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Interface<ISerializationCallbackReceiver>();
    TRANSIL_METHOD(get_defaultFontData);
    TRANSIL_METHOD(get_font);
    TRANSIL_METHOD(set_font);
    TRANSIL_METHOD(get_fontSize);
    TRANSIL_METHOD(set_fontSize);
    TRANSIL_METHOD(get_fontStyle);
    TRANSIL_METHOD(set_fontStyle);
    TRANSIL_METHOD(get_bestFit);
    TRANSIL_METHOD(set_bestFit);
    TRANSIL_METHOD(get_minSize);
    TRANSIL_METHOD(set_minSize);
    TRANSIL_METHOD(get_maxSize);
    TRANSIL_METHOD(set_maxSize);
    TRANSIL_METHOD(get_alignment);
    TRANSIL_METHOD(set_alignment);
    TRANSIL_METHOD(get_richText);
    TRANSIL_METHOD(set_richText);
    TRANSIL_METHOD(get_horizontalOverflow);
    TRANSIL_METHOD(set_horizontalOverflow);
    TRANSIL_METHOD(get_verticalOverflow);
    TRANSIL_METHOD(set_verticalOverflow);
    TRANSIL_METHOD(get_lineSpacing);
    TRANSIL_METHOD(set_lineSpacing);
    TRANSIL_METHOD(OnBeforeSerialize).Virtual();
    TRANSIL_METHOD(OnAfterDeserialize).Virtual();
}

// Returns a new object on each call, so changing one text's settings cannot alter another's
// defaults.
FontData* FontData::get_defaultFontData()
{
    auto* data = Transil::New<FontData>();
    data->m_FontSize = 14;
    data->m_LineSpacing = 1.0f;
    data->m_FontStyle = FontStyle::Normal;
    data->m_BestFit = false;
    data->m_MinSize = 10;
    data->m_MaxSize = 40;
    data->m_Alignment = TextAnchor::UpperLeft;
    data->m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    data->m_VerticalOverflow = VerticalWrapMode::Truncate;
    data->m_RichText = true;
    return data;
}

void FontData::OnAfterDeserialize()
{
    // Stored sizes can be any integer: 500 becomes 300 and -5 becomes 0.
    m_FontSize = std::clamp(m_FontSize, 0, 300);
    m_MinSize = std::clamp(m_MinSize, 0, 300);
    m_MaxSize = std::clamp(m_MaxSize, 0, 300);
    // NaN and infinities have no nearest usable value, so they become the default spacing; finite
    // values stay as stored.
    if (!std::isfinite(m_LineSpacing))
        m_LineSpacing = 1.0f;
}

// Created by the first TrackText; until then null means that nothing is tracked.
TrackedFontMap* FontUpdateTracker::m_Tracked = nullptr;

TRANSIL_DEFINE_RECORD(FontUpdateTracker, "VexilEngine.UI", "FontUpdateTracker", "Packages",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract | Transil::kClassSealed)
{
    TRANSIL_METHOD(TrackText);
    TRANSIL_METHOD(UntrackText);
    TRANSIL_METHOD(RebuildForFont);
}

void FontUpdateTracker::TrackText(Text* t)
{
    Font* font = t->get_font();
    if (!EventSystems::IsLive(font))
        return;
    if (m_Tracked == nullptr)
        m_Tracked = Transil::New<TrackedFontMap>();
    TrackedTexts* texts = nullptr;
    if (!m_Tracked->TryGetValue(font, texts)) {
        // One subscription whatever came before: an earlier one is taken out first. It is never removed.
        auto* handler = Transil::NewDelegate<Transil::Action<Font*>, &FontUpdateTracker::RebuildForFont>();
        // The event is shared by all fonts, so without this removal a second font would add a
        // second handler and each rebuild would notify its texts twice.
        Font::remove_textureRebuilt(handler);
        Font::add_textureRebuilt(handler);
        texts = Transil::New<TrackedTexts>();
        m_Tracked->Add(font, texts);
    }
    // Tracking a text twice must leave one entry, or it would be notified twice.
    for (int32_t i = 0; i < texts->Count(); ++i)
        if (EventSystems::SameObject(texts->get_Item(i), t))
            return;
    texts->Add(t);
}

void FontUpdateTracker::UntrackText(Text* t)
{
    Font* font = t->get_font();
    if (!EventSystems::IsLive(font) || m_Tracked == nullptr)
        return;
    TrackedTexts* texts = nullptr;
    // The font's entry stays, even when empty, so a text tracked later needs no new subscription.
    if (m_Tracked->TryGetValue(font, texts))
        texts->Remove(t);
}

void FontUpdateTracker::RebuildForFont(Font* f)
{
    TrackedTexts* texts = TextsOf(f);
    if (texts == nullptr)
        return;
    // By index: a text that untracks itself while reacting shortens the list under the walk.
    for (int32_t i = 0; i < texts->Count(); ++i)
        texts->get_Item(i)->FontTextureChanged();
}

TrackedTexts* FontUpdateTracker::TextsOf(Font* f)
{
    TrackedTexts* texts = nullptr;
    // Null covers no map, no font and an untracked font alike, so the caller needs one check.
    if (m_Tracked == nullptr || f == nullptr || !m_Tracked->TryGetValue(f, texts))
        return nullptr;
    return texts;
}

}  // namespace VexilEngine::UI
