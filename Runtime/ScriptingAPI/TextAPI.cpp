/*
 * Registers the text layout types with the script runtime and implements TextGenerator on top of
 * the engine's internal calls. Populate compares its input with the last one and either answers
 * the stored result or goes on to PopulateAlways, which remembers the input, marks the three
 * result lists stale, adjusts the settings to the font and runs the layout. Counts and extents are
 * asked of the engine on each call, while get_verts, get_characters and get_lines refill their
 * lists on first read. The preferred size methods also go through Populate, so they replace the
 * generator's current result.
 */
#include "Runtime/ScriptingAPI/TextAPI.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Array.h"
#include "Platform/Transil/Heap.h"

#include <algorithm>

namespace VexilEngine {

// The fields take 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes, the size the header asserts; a field added
// or widened breaks that match.
TRANSIL_DEFINE_STRUCT(UIVertex, "VexilEngine", "UIVertex", "VexilEngine")
{
    TRANSIL_FIELD(position);
    TRANSIL_FIELD(normal);
    TRANSIL_FIELD(color);
    TRANSIL_FIELD(uv0);
    TRANSIL_FIELD(uv1);
    TRANSIL_FIELD(tangent);
}

TRANSIL_DEFINE_STRUCT(UICharInfo, "VexilEngine", "UICharInfo", "VexilEngine")
{
    TRANSIL_FIELD(cursorPos);
    TRANSIL_FIELD(charWidth);
}

TRANSIL_DEFINE_STRUCT(UILineInfo, "VexilEngine", "UILineInfo", "VexilEngine")
{
    TRANSIL_FIELD(startCharIdx);
    TRANSIL_FIELD(height);
}

TRANSIL_DEFINE_STRUCT(TextGenerationSettings, "VexilEngine", "TextGenerationSettings", "VexilEngine")
{
    TRANSIL_FIELD(font);
    TRANSIL_FIELD(color);
    TRANSIL_FIELD(fontSize);
    TRANSIL_FIELD(lineSpacing);
    TRANSIL_FIELD(richText);
    TRANSIL_FIELD(fontStyle);
    TRANSIL_FIELD(textAnchor);
    TRANSIL_FIELD(resizeTextForBestFit);
    TRANSIL_FIELD(resizeTextMinSize);
    TRANSIL_FIELD(resizeTextMaxSize);
    TRANSIL_FIELD(updateBounds);
    TRANSIL_FIELD(verticalOverflow);
    TRANSIL_FIELD(horizontalOverflow);
    TRANSIL_FIELD(generationExtents);
    TRANSIL_FIELD(pivot);
    TRANSIL_FIELD(generateOutOfBounds);
    TRANSIL_METHOD(Equals);
    TRANSIL_METHOD(CompareColors);
    TRANSIL_METHOD(CompareVector2);
}

TRANSIL_DEFINE_CLASS(TextGenerator, "VexilEngine", "TextGenerator", "VexilEngine", Transil::Object)
{
    b.Interface<Transil::IDisposable>();
    TRANSIL_FIELD(m_Ptr);
    TRANSIL_FIELD(m_LastString);
    TRANSIL_FIELD(m_LastSettings);
    TRANSIL_FIELD(m_HasGenerated);
    TRANSIL_FIELD(m_LastValid);
    TRANSIL_FIELD(m_Verts);
    TRANSIL_FIELD(m_Characters);
    TRANSIL_FIELD(m_Lines);
    TRANSIL_FIELD(m_CachedVerts);
    TRANSIL_FIELD(m_CachedCharacters);
    TRANSIL_FIELD(m_CachedLines);
    TRANSIL_CONSTRUCTOR(Ctor);
    // The overload with a capacity; it has its own C++ name but is registered as a constructor
    // like Ctor, which calls it with 50.
    TRANSIL_CONSTRUCTOR(CtorCapacity);
    TRANSIL_METHOD(Dispose);
    TRANSIL_METHOD(Populate);
    TRANSIL_METHOD(PopulateAlways);
    TRANSIL_METHOD(Invalidate);
    TRANSIL_METHOD(GetPreferredWidth);
    TRANSIL_METHOD(GetPreferredHeight);
    TRANSIL_METHOD(get_rectExtents);
    TRANSIL_METHOD(get_vertexCount);
    TRANSIL_METHOD(get_characterCount);
    TRANSIL_METHOD(get_lineCount);
    TRANSIL_METHOD(get_fontSizeUsedForBestFit);
    TRANSIL_METHOD(get_characterCountVisible);
    TRANSIL_METHOD(get_verts);
    TRANSIL_METHOD(get_characters);
    TRANSIL_METHOD(get_lines);
    TRANSIL_METHOD(GetVertices);
    TRANSIL_METHOD(GetCharacters);
    TRANSIL_METHOD(GetLines);
    TRANSIL_METHOD(GetVerticesArray);
    TRANSIL_METHOD(GetCharactersArray);
    TRANSIL_METHOD(GetLinesArray);
    // Covers generators that scripts drop without calling Dispose.
    b.Finalizer<&TextGenerator::Finalize>();
}

namespace {

Color32 TextSettingsColor32(Color c)
{
    // Clamping comes first because converting an out-of-range float to uint8_t is undefined. The
    // cast truncates: 0.5 gives 127.5 and so 127, while 1.2 is clamped and gives 255.
    const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return Color32{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

template <class T>
Transil::List<T>* NewTextResultList(int32_t capacity)
{
    auto* list = Transil::New<Transil::List<T>>();
    // Presizes the backing array without adding elements; a negative capacity becomes 0.
    list->m_Items = Transil::Array<T>::New(std::max(capacity, 0));
    return list;
}

}  // namespace

bool TextGenerationSettings::CompareColors(Color left, Color right)
{
    // Colours count as equal when they give the same bytes: 0.500 and 0.501 both become 127, while
    // 0.502 becomes 128 and differs.
    const Color32 a = TextSettingsColor32(left), b = TextSettingsColor32(right);
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool TextGenerationSettings::CompareVector2(Vector2 left, Vector2 right)
{
    return Mathf::Approximately(left.x, right.x) && Mathf::Approximately(left.y, right.y);
}

bool TextGenerationSettings::Equals(TextGenerationSettings other)
{
    // The font comes last, so the engine's object comparison runs only when the values before it
    // match.
    return CompareColors(color, other.color) && fontSize == other.fontSize &&
           resizeTextMinSize == other.resizeTextMinSize && resizeTextMaxSize == other.resizeTextMaxSize &&
           Mathf::Approximately(lineSpacing, other.lineSpacing) && fontStyle == other.fontStyle &&
           richText == other.richText && textAnchor == other.textAnchor &&
           resizeTextForBestFit == other.resizeTextForBestFit && updateBounds == other.updateBounds &&
           horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow &&
           CompareVector2(generationExtents, other.generationExtents) && CompareVector2(pivot, other.pivot) &&
           VexilEngine::Object::op_Equality(font, other.font);
}

void TextGenerator::CtorCapacity(int32_t initialCapacity)
{
    // Room for four vertices per character and one extra character: the default capacity of 50
    // gives 204 vertices and 51 characters. The lines start at a fixed 20.
    m_Verts = NewTextResultList<UIVertex>((initialCapacity + 1) * 4);
    m_Characters = NewTextResultList<UICharInfo>(initialCapacity + 1);
    m_Lines = NewTextResultList<UILineInfo>(20);
    VEXIL_INTERNAL_CALL(TextGenerator_Init)(this);
}

void TextGenerator::Dispose()
{
    // Released before the finalizer is removed, so if this call raises, the finalizer stays
    // registered.
    VEXIL_INTERNAL_CALL(TextGenerator_Dispose_cpp)(this);
    Transil::Heap::RegisterFinalizer(this, nullptr, nullptr);  // no finalizer any more
}

void TextGenerator::Finalize()
{
    try {
        VEXIL_INTERNAL_CALL(TextGenerator_Dispose_cpp)(this);
    } catch (const Transil::ScriptException&) {
    }
}

// Works on its own copy, so the caller's settings stay untouched. A null font takes the same path
// as a non-dynamic one, and the && keeps get_dynamic from being called on it. With such a font,
// size 14 and Bold become 0 and Normal after one warning; best fit is switched off with a second.
TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
{
    if (VexilEngine::Object::op_Inequality(settings.font, nullptr) && settings.font->get_dynamic())
        return settings;
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal) {
        Debug::LogWarning(Transil::String::New("Font size and style overrides are only supported for dynamic fonts."));
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    if (settings.resizeTextForBestFit) {
        Debug::LogWarning(Transil::String::New("BestFit is only suppoerted for dynamic fonts."));
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

bool TextGenerator::Populate(Transil::String* str, TextGenerationSettings settings)
{
    // m_HasGenerated is tested first because the stored string and settings mean nothing before
    // the first generation or after Invalidate. A failed result is remembered too: the same input
    // answers false again without another attempt.
    if (m_HasGenerated && Transil::String::Equals(str, m_LastString) && settings.Equals(m_LastSettings))
        return m_LastValid;
    return PopulateAlways(str, settings);
}

bool TextGenerator::PopulateAlways(Transil::String* str, TextGenerationSettings settings)
{
    m_LastString = str;
    m_HasGenerated = true;
    m_CachedVerts = m_CachedCharacters = m_CachedLines = false;
    // Stores the settings as given, not the validated ones. Otherwise a size of 14 on a
    // non-dynamic font would be compared with the stored 0 on the next Populate, and the layout
    // and its warning would repeat each time.
    m_LastSettings = settings;
    TextGenerationSettings s = ValidatedSettings(settings);
    // The internal call takes the colour by address, vectors as separate floats and flags as 0 or
    // 1; a nonzero answer means success.
    m_LastValid =
        VEXIL_INTERNAL_CALL(TextGenerator_INTERNAL_CALL_Populate_Internal_cpp)(
            this, str, s.font, &s.color, s.fontSize, s.lineSpacing, int32_t(s.fontStyle), s.richText ? 1 : 0,
            s.resizeTextForBestFit ? 1 : 0, s.resizeTextMinSize, s.resizeTextMaxSize, int32_t(s.verticalOverflow),
            int32_t(s.horizontalOverflow), s.updateBounds ? 1 : 0, int32_t(s.textAnchor), s.generationExtents.x,
            s.generationExtents.y, s.pivot.x, s.pivot.y, s.generateOutOfBounds ? 1 : 0) != 0;
    return m_LastValid;
}

float TextGenerator::GetPreferredWidth(Transil::String* str, TextGenerationSettings settings)
{
    // Overflow in both directions keeps the extents from limiting the measured width. The settings
    // are a copy, but the generation is real: afterwards get_verts returns this measuring layout
    // until the text is populated again.
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().m_Width;
}

float TextGenerator::GetPreferredHeight(Transil::String* str, TextGenerationSettings settings)
{
    // The horizontal mode is left as the caller set it, so with Wrap the height includes the lines
    // that wrapping adds. Populate's result is not checked; the extents are read either way.
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().m_Height;
}

Rect TextGenerator::get_rectExtents()
{
    Rect rect{};
    VEXIL_INTERNAL_CALL(TextGenerator_get_rectExtents)(this, &rect);
    return rect;
}

int32_t TextGenerator::get_vertexCount() { return VEXIL_INTERNAL_CALL(TextGenerator_get_vertexCount)(this); }
int32_t TextGenerator::get_characterCount() { return VEXIL_INTERNAL_CALL(TextGenerator_get_characterCount)(this); }
int32_t TextGenerator::get_lineCount() { return VEXIL_INTERNAL_CALL(TextGenerator_get_lineCount)(this); }
int32_t TextGenerator::get_fontSizeUsedForBestFit()
{
    return VEXIL_INTERNAL_CALL(TextGenerator_get_fontSizeUsedForBestFit)(this);
}

int32_t TextGenerator::get_characterCountVisible()
{
    if (Transil::String::IsNullOrEmpty(m_LastString))
        return 0;
    // Four vertices are taken off before dividing by four per character: 24 vertices give (24 - 4)
    // / 4 = 5. With no vertices the result is -1, which the max raises to 0, and the string's
    // length is the upper limit.
    return std::min(m_LastString->Length(), std::max(0, (get_vertexCount() - 4) / 4));
}

// Fills the list it is given and leaves the cache flags alone, so get_verts still refills its own
// list when that is stale.
void TextGenerator::GetVertices(Transil::List<UIVertex>* vertices)
{
    VEXIL_INTERNAL_CALL(TextGenerator_GetVerticesInternal)(this, vertices);
}
void TextGenerator::GetCharacters(Transil::List<UICharInfo>* characters)
{
    VEXIL_INTERNAL_CALL(TextGenerator_GetCharactersInternal)(this, characters);
}
void TextGenerator::GetLines(Transil::List<UILineInfo>* lines)
{
    VEXIL_INTERNAL_CALL(TextGenerator_GetLinesInternal)(this, lines);
}

Transil::Array<UIVertex>* TextGenerator::GetVerticesArray()
{
    // The cast is not checked at run time; it relies on the internal call returning an array of
    // exactly this element type.
    return static_cast<Transil::Array<UIVertex>*>(VEXIL_INTERNAL_CALL(TextGenerator_GetVerticesArray)(this));
}
Transil::Array<UICharInfo>* TextGenerator::GetCharactersArray()
{
    return static_cast<Transil::Array<UICharInfo>*>(VEXIL_INTERNAL_CALL(TextGenerator_GetCharactersArray)(this));
}
Transil::Array<UILineInfo>* TextGenerator::GetLinesArray()
{
    return static_cast<Transil::Array<UILineInfo>*>(VEXIL_INTERNAL_CALL(TextGenerator_GetLinesArray)(this));
}

Transil::List<UIVertex>* TextGenerator::get_verts()
{
    // The flag is set only after the fill, so a call that raises is tried again on the next read.
    // The same list object is returned every time: a list kept by a script changes once a later
    // generation is read.
    if (!m_CachedVerts) {
        GetVertices(m_Verts);
        m_CachedVerts = true;
    }
    return m_Verts;
}

Transil::List<UICharInfo>* TextGenerator::get_characters()
{
    if (!m_CachedCharacters) {
        GetCharacters(m_Characters);
        m_CachedCharacters = true;
    }
    return m_Characters;
}

Transil::List<UILineInfo>* TextGenerator::get_lines()
{
    if (!m_CachedLines) {
        GetLines(m_Lines);
        m_CachedLines = true;
    }
    return m_Lines;
}

}  // namespace VexilEngine

// The numbers have to agree with the C++ enum in the header, since PopulateAlways passes the style
// to the engine as an int32_t. BoldAndItalic is 3, which is Bold (1) and Italic (2) combined.
TRANSIL_DEFINE_ENUM(VexilEngine::FontStyle, "VexilEngine", "FontStyle", "VexilEngine")
{
    b.Value("Normal", 0);
    b.Value("Bold", 1);
    b.Value("Italic", 2);
    b.Value("BoldAndItalic", 3);
}

// Numbered row by row, three columns each: MiddleRight is 1 * 3 + 2 = 5.
TRANSIL_DEFINE_ENUM(VexilEngine::TextAnchor, "VexilEngine", "TextAnchor", "VexilEngine")
{
    b.Value("UpperLeft", 0);
    b.Value("UpperCenter", 1);
    b.Value("UpperRight", 2);
    b.Value("MiddleLeft", 3);
    b.Value("MiddleCenter", 4);
    b.Value("MiddleRight", 5);
    b.Value("LowerLeft", 6);
    b.Value("LowerCenter", 7);
    b.Value("LowerRight", 8);
}

TRANSIL_DEFINE_ENUM(VexilEngine::HorizontalWrapMode, "VexilEngine", "HorizontalWrapMode", "VexilEngine")
{
    b.Value("Wrap", 0);
    b.Value("Overflow", 1);
}

// Overflow is 1 here as in HorizontalWrapMode, but the two are separate types and travel to the
// engine as separate arguments.
TRANSIL_DEFINE_ENUM(VexilEngine::VerticalWrapMode, "VexilEngine", "VerticalWrapMode", "VexilEngine")
{
    b.Value("Truncate", 0);
    b.Value("Overflow", 1);
}
