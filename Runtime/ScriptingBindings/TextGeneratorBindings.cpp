// The script TextGenerator's engine side: its result holder, the generation over the text layout, the counts and
// the copies of the records into script lists.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/TextAPI.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextTypes.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Exception.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace VexilEngine::Bindings {

namespace {

using TextRenderingPrivate::TextGeneratorResult;

// Keeps one native result per script generator, held through the script object's handle: init
// makes it, populate fills it from the text layout, and the remaining calls read it until dispose
// frees it. The readers never generate text themselves, so what they return is whatever the last
// populate left. Vertices, characters and lines go out as raw memory copies, either into a list
// the script supplies or into a new array, which works only while the script and engine records
// share one layout.
constexpr MemoryLabel kTextGeneratorLabel = kMemScriptingNativeRuntime;

// Reaches the result through the handle, so a generator already disposed raises a null reference
// here, before the calling function does anything else.
TextGeneratorResult& TextGeneratorHolder(TextGenerator* self) { return HandleValue<TextGeneratorResult>(self); }

// Clamps first, so values outside 0 to 1 cannot wrap around in the byte, then adds a half to round
// to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
uint8_t TextGeneratorColorByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The records into the list: a backing array too short is replaced by one of exactly the count.
template <class Script, class Native>
void CopyTextRecordsIntoList(Transil::Object* target, const std::vector<Native>& records)
{
    // Compares sizes only; a reordering of equally sized fields would still compile and copy into
    // the wrong members.
    static_assert(sizeof(Script) == sizeof(Native), "the script record is the engine's");
    if (target == nullptr)
        Transil::Raise<Transil::ArgumentException>("The results list cannot be null");
    auto* list = static_cast<Transil::List<Script>*>(target);
    // The whole vector is copied, without looking at the populated flag or at the separate vertex
    // count.
    const int32_t count = int32_t(records.size());
    // A longer array is kept to spare an allocation: 16 records into an array of 100 leave its
    // length at 100, and the slots after the sixteenth keep their old contents.
    if (list->m_Items == nullptr || list->m_Items->Length() < count)
        list->m_Items = Transil::Array<Script>::New(count);
    // An empty vector may have no storage, so its pointer is not handed to memcpy.
    if (count > 0)
        std::memcpy(static_cast<void*>(list->m_Items->Data()), records.data(), sizeof(Native) * size_t(count));
    // The array was written behind the list's back, so its size has to be set by hand; the version
    // goes up as well, even for zero records, to mark the list as changed.
    list->m_Size = count;
    ++list->m_Version;
}

// A new array of the records; empty when the holder is not populated.
template <class Script, class Native>
Transil::ArrayBase* NewTextRecordsArray(const TextGeneratorResult& result, const std::vector<Native>& records,
                                        int32_t count)
{
    static_assert(sizeof(Script) == sizeof(Native), "the script record is the engine's");
    // The clamp keeps the copy inside the vector when the count passed in differs from its size:
    // with 16 records, a count of 20 copies 16 and a negative one copies none.
    const int32_t length = result.populated ? std::clamp(count, 0, int32_t(records.size())) : 0;
    Transil::Array<Script>* array = Transil::Array<Script>::New(length);
    if (length > 0)
        std::memcpy(static_cast<void*>(array->Data()), records.data(), sizeof(Native) * size_t(length));
    return array;
}

}  // namespace

void TextGenerator_Init(TextGenerator* self) { MakeHandleValue<TextGeneratorResult>(self, kTextGeneratorLabel); }

// Must name the same type and memory label as the init call that made the value.
void TextGenerator_Dispose_cpp(TextGenerator* self) { FreeHandleValue<TextGeneratorResult>(self, kTextGeneratorLabel); }

// Flags arrive as integers, where anything but zero means true. The colour pointer is read without
// a null check, so the caller must supply one.
int32_t TextGenerator_INTERNAL_CALL_Populate_Internal_cpp(TextGenerator* self, Transil::String* str, Font* font,
                                                          Color* color, int32_t fontSize, float lineSpacing,
                                                          int32_t style, int32_t richText, int32_t bestFit,
                                                          int32_t minSize, int32_t maxSize, int32_t verticalOverflow,
                                                          int32_t horizontalOverflow, int32_t updateBounds,
                                                          int32_t anchor, float extentsX, float extentsY, float pivotX,
                                                          float pivotY, int32_t generateOutOfBounds)
{
    TextGeneratorResult& result = TextGeneratorHolder(self);
    TextRenderingPrivate::TextGenerationSettings settings;
    // The script font is turned into the engine's through its instance ID; a null font or an ID of
    // zero becomes a null font in the settings.
    settings.font = font != nullptr && font->m_InstanceID != 0
                        ? static_cast<TextRenderingPrivate::Font*>(
                              PPtr<TextRenderingPrivate::Font>::FromInstanceID(font->m_InstanceID))
                        : nullptr;
    settings.color = ColorRGBA32(TextGeneratorColorByte(color->r), TextGeneratorColorByte(color->g),
                                 TextGeneratorColorByte(color->b), TextGeneratorColorByte(color->a));
    settings.fontSize = fontSize;
    settings.lineSpacing = lineSpacing;
    settings.style = style;
    settings.richText = richText != 0;
    settings.bestFit = bestFit != 0;
    settings.minSize = minSize;
    settings.maxSize = maxSize;
    // Vertical comes before horizontal in the parameters too; both are plain integers, so swapping
    // them would compile unnoticed.
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.updateBounds = updateBounds != 0;
    settings.anchor = anchor;
    settings.extents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.generateOutOfBounds = generateOutOfBounds != 0;
    // A null string is laid out as empty text. The view borrows the string's characters rather
    // than copying them.
    const std::u16string_view text = str != nullptr ? str->View() : std::u16string_view();
    TextRenderingPrivate::PopulateTextGenerator(result, text, settings);
    return result.populated ? 1 : 0;
}

void TextGenerator_get_rectExtents(TextGenerator* self, Rect* value)
{
    // The extents are only a width and height, so the rectangle starts at the origin; they are
    // read whether or not the result is populated.
    const TextGeneratorResult& result = TextGeneratorHolder(self);
    *value = Rect{0.0f, 0.0f, result.extents.x, result.extents.y};
}

int32_t TextGenerator_get_vertexCount(TextGenerator* self)
{
    const TextGeneratorResult& result = TextGeneratorHolder(self);
    // Uses the stored count rather than the vector's size, and reports zero until a populate has
    // succeeded.
    return result.populated ? result.vertexCount : 0;
}

int32_t TextGenerator_get_characterCount(TextGenerator* self)
{
    const TextGeneratorResult& result = TextGeneratorHolder(self);
    return result.populated ? int32_t(result.characters.size()) : 0;
}

int32_t TextGenerator_get_lineCount(TextGenerator* self)
{
    const TextGeneratorResult& result = TextGeneratorHolder(self);
    return result.populated ? int32_t(result.lines.size()) : 0;
}

int32_t TextGenerator_get_fontSizeUsedForBestFit(TextGenerator* self) { return TextGeneratorHolder(self).fontSizeUsed; }

void TextGenerator_GetVerticesInternal(TextGenerator* self, Transil::Object* list)
{
    // The holder is fetched before the list is checked, so a disposed generator given a null list
    // raises the null reference, not the argument error.
    CopyTextRecordsIntoList<UIVertex>(list, TextGeneratorHolder(self).vertices);
}

void TextGenerator_GetCharactersInternal(TextGenerator* self, Transil::Object* list)
{
    CopyTextRecordsIntoList<VexilEngine::UICharInfo>(list, TextGeneratorHolder(self).characters);
}

void TextGenerator_GetLinesInternal(TextGenerator* self, Transil::Object* list)
{
    CopyTextRecordsIntoList<VexilEngine::UILineInfo>(list, TextGeneratorHolder(self).lines);
}

Transil::ArrayBase* TextGenerator_GetVerticesArray(TextGenerator* self)
{
    const TextGeneratorResult& result = TextGeneratorHolder(self);
    // Passes the stored vertex count as the limit, where characters and lines pass their vector's
    // own size.
    return NewTextRecordsArray<UIVertex>(result, result.vertices, result.vertexCount);
}

Transil::ArrayBase* TextGenerator_GetCharactersArray(TextGenerator* self)
{
    const TextGeneratorResult& result = TextGeneratorHolder(self);
    return NewTextRecordsArray<VexilEngine::UICharInfo>(result, result.characters, int32_t(result.characters.size()));
}

Transil::ArrayBase* TextGenerator_GetLinesArray(TextGenerator* self)
{
    const TextGeneratorResult& result = TextGeneratorHolder(self);
    return NewTextRecordsArray<VexilEngine::UILineInfo>(result, result.lines, int32_t(result.lines.size()));
}

}  // namespace VexilEngine::Bindings
