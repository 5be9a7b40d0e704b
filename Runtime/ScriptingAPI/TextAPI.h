#pragma once
// Text layout for scripts: the UI vertex, character and line records, the settings of a generation and the
// TextGenerator, a plain script object whose m_Ptr holds the engine's result holder from construction until it
// is disposed or finalized. Populate keeps its last input and answers it again while nothing it compares changed;
// the result lists are refilled once after each generation, when first read.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine {

enum class FontStyle : int32_t { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode : int32_t { Wrap, Overflow };
enum class VerticalWrapMode : int32_t { Truncate, Overflow };

struct UIVertex {
    TRANSIL_CLASS(UIVertex);
    TRANSIL_DECLARE_FIELD(Vector3, position);
    TRANSIL_DECLARE_FIELD(Vector3, normal);
    TRANSIL_DECLARE_FIELD(Color32, color);
    TRANSIL_DECLARE_FIELD(Vector2, uv0);
    TRANSIL_DECLARE_FIELD(Vector2, uv1);
    TRANSIL_DECLARE_FIELD(Vector4, tangent);
};
static_assert(sizeof(UIVertex) == 60, "a script UI vertex is the engine's 60 bytes");

struct UICharInfo {
    TRANSIL_CLASS(UICharInfo);
    TRANSIL_DECLARE_FIELD(Vector2, cursorPos);
    TRANSIL_DECLARE_FIELD(float, charWidth);
};
static_assert(sizeof(UICharInfo) == 12, "a script character record is the engine's 12 bytes");

struct UILineInfo {
    TRANSIL_CLASS(UILineInfo);
    TRANSIL_DECLARE_FIELD(int32_t, startCharIdx);
    TRANSIL_DECLARE_FIELD(int32_t, height);
};
static_assert(sizeof(UILineInfo) == 8, "a script line record is the engine's 8 bytes");

struct TextGenerationSettings {
    TRANSIL_CLASS(TextGenerationSettings);
    TRANSIL_DECLARE_FIELD(Font*, font);
    TRANSIL_DECLARE_FIELD(Color, color);
    TRANSIL_DECLARE_FIELD(int32_t, fontSize);
    TRANSIL_DECLARE_FIELD(float, lineSpacing);
    TRANSIL_DECLARE_FIELD(bool, richText);
    TRANSIL_DECLARE_FIELD(FontStyle, fontStyle);
    TRANSIL_DECLARE_FIELD(TextAnchor, textAnchor);
    TRANSIL_DECLARE_FIELD(bool, resizeTextForBestFit);
    TRANSIL_DECLARE_FIELD(int32_t, resizeTextMinSize);
    TRANSIL_DECLARE_FIELD(int32_t, resizeTextMaxSize);
    TRANSIL_DECLARE_FIELD(bool, updateBounds);
    TRANSIL_DECLARE_FIELD(VerticalWrapMode, verticalOverflow);
    TRANSIL_DECLARE_FIELD(HorizontalWrapMode, horizontalOverflow);
    TRANSIL_DECLARE_FIELD(Vector2, generationExtents);
    TRANSIL_DECLARE_FIELD(Vector2, pivot);
    TRANSIL_DECLARE_FIELD(bool, generateOutOfBounds);

    // Everything but generateOutOfBounds: colours as bytes, line spacing and vectors approximately.
    bool Equals(TextGenerationSettings other);
    static bool CompareColors(Color left, Color right);
    static bool CompareVector2(Vector2 left, Vector2 right);
};

struct TextGenerator : Transil::Object {
    TRANSIL_CLASS(TextGenerator);
    TRANSIL_DECLARE_FIELD(void*, m_Ptr, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_LastString, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TextGenerationSettings, m_LastSettings, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_HasGenerated, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_LastValid, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::List<UIVertex>*, m_Verts, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::List<UICharInfo>*, m_Characters, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::List<UILineInfo>*, m_Lines, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_CachedVerts, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_CachedCharacters, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_CachedLines, .Flags(Transil::kFieldPrivate));

    void Ctor() { CtorCapacity(50); }
    void CtorCapacity(int32_t initialCapacity);
    // Frees the holder and keeps the collector from finalizing the generator; a second call does nothing.
    void Dispose();
    void Finalize();

    bool Populate(Transil::String* str, TextGenerationSettings settings);
    bool PopulateAlways(Transil::String* str, TextGenerationSettings settings);
    void Invalidate() { m_HasGenerated = false; }
    float GetPreferredWidth(Transil::String* str, TextGenerationSettings settings);
    float GetPreferredHeight(Transil::String* str, TextGenerationSettings settings);

    Rect get_rectExtents();
    int32_t get_vertexCount();
    int32_t get_characterCount();
    int32_t get_lineCount();
    int32_t get_fontSizeUsedForBestFit();
    int32_t get_characterCountVisible();
    Transil::List<UIVertex>* get_verts();
    Transil::List<UICharInfo>* get_characters();
    Transil::List<UILineInfo>* get_lines();
    // Fill the caller's list; null raises ArgumentException "The results list cannot be null".
    void GetVertices(Transil::List<UIVertex>* vertices);
    void GetCharacters(Transil::List<UICharInfo>* characters);
    void GetLines(Transil::List<UILineInfo>* lines);
    // New arrays of the records (empty when not populated).
    Transil::Array<UIVertex>* GetVerticesArray();
    Transil::Array<UICharInfo>* GetCharactersArray();
    Transil::Array<UILineInfo>* GetLinesArray();

private:
    TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::FontStyle);
TRANSIL_DECLARE_ENUM(VexilEngine::TextAnchor);
TRANSIL_DECLARE_ENUM(VexilEngine::HorizontalWrapMode);
TRANSIL_DECLARE_ENUM(VexilEngine::VerticalWrapMode);
