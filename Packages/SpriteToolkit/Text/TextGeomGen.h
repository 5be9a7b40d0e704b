#pragma once
// The text geometry generator: formatted text to bitmap-font quads. It measures text, anchors the block and each
// line, writes four vertices, texture coordinates, optional gradient coordinates and colours per glyph, applies
// the inline "^" commands (colours, gradients, an escaped hat) and writes two triangles per quad. Static state;
// main thread only, not reentrant.
#include "Packages/SpriteToolkit/Text/FontData.h"

#include "Runtime/ScriptingAPI/TextAPI.h"

#include <string_view>

namespace SpriteToolkit {

// The settings of one text (the text mesh's, or a batched text's).
struct sk2dTextMeshData : Transil::Object {
    TRANSIL_CLASS(sk2dTextMeshData);
    TRANSIL_DECLARE_FIELD(int32_t, version);
    TRANSIL_DECLARE_FIELD(sk2dFontData*, font);
    TRANSIL_DECLARE_FIELD(Transil::String*, text);
    TRANSIL_DECLARE_FIELD(Color, color);
    TRANSIL_DECLARE_FIELD(Color, color2);
    TRANSIL_DECLARE_FIELD(bool, useGradient);
    TRANSIL_DECLARE_FIELD(int32_t, textureGradient);
    TRANSIL_DECLARE_FIELD(VexilEngine::TextAnchor, anchor);
    TRANSIL_DECLARE_FIELD(int32_t, renderLayer);
    TRANSIL_DECLARE_FIELD(Vector3, scale);
    TRANSIL_DECLARE_FIELD(bool, kerning);
    TRANSIL_DECLARE_FIELD(int32_t, maxChars);
    TRANSIL_DECLARE_FIELD(bool, inlineStyling);
    TRANSIL_DECLARE_FIELD(bool, formatting);
    TRANSIL_DECLARE_FIELD(int32_t, wordWrapWidth);
    TRANSIL_DECLARE_FIELD(float, spacing);
    TRANSIL_DECLARE_FIELD(float, lineSpacing);
    void Ctor();
};

struct sk2dTextGeomData : Transil::Object {
    TRANSIL_CLASS(sk2dTextGeomData);
    TRANSIL_DECLARE_FIELD(sk2dTextMeshData*, textMeshData);
    TRANSIL_DECLARE_FIELD(sk2dFontData*, fontInst);
    TRANSIL_DECLARE_FIELD(Transil::String*, formattedText);
    void Ctor();
};

struct sk2dTextGeomGen {
    using GeomData = sk2dTextGeomData;

    static GeomData* Data(sk2dTextMeshData* textMeshData, sk2dFontData* fontData, Transil::String* formattedText);
    static void GetTextMeshGeomDesc(int32_t& numVertices, int32_t& numIndices, GeomData* geomData);
    // Lays the formatted text out from `offset` on; the number of glyphs drawn. `uv2` is read only with a
    // gradient font and may be null otherwise.
    static int32_t SetTextMeshGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv,
                                   Transil::Array<Vector2>* uv2, Transil::Array<Color32>* color, int32_t offset,
                                   GeomData* geomData);
    static void SetTextMeshIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart, GeomData* geomData,
                                   int32_t target);
    // (widest line, height); the height is zero or negative.
    static Vector2 GetMeshDimensionsForString(Transil::String* str, GeomData* geomData);
    static float GetYAnchorForHeight(GeomData* geomData, float textOffsetY);
    static float GetXAnchorForWidth(GeomData* geomData, float lineWidth);
    static void PostAlignTextData(Transil::Array<Vector3>* pos, int32_t offset, int32_t targetStart, int32_t targetEnd,
                                  float offsetX);

    // The style command after a "^" (its letter first): characters consumed.
    static int32_t HandleStyleCommand(std::u16string_view command);
    static int32_t SetColorsFromStyleCommand(std::u16string_view args, bool twoColors, bool fullHex);
    static void SetGradientTexUFromStyleCommand(int32_t digit);
    static bool GetStyleHexColor(std::u16string_view str, bool fullHex, Color32& color);
    static int32_t GetFullHexColorComponent(char16_t high, char16_t low);
    static int32_t GetCompactHexColorComponent(char16_t c);
    // The quads a text holds: maxChars, at least 0 and at most kMaxQuads (the 65,535 vertices a mesh indexes).
    static constexpr int32_t kMaxQuads = 16383;
    static int32_t QuadCount(sk2dTextMeshData* data);
    // Characters skipped after a "^" followed by `letter` when measuring or wrapping: 5, 9, 9, 17 or 0.
    static int32_t CommandLength(char16_t letter);

    static Color32 channelSelectColors[4];
    static Color32 meshTopColor;
    static Color32 meshBottomColor;
    static float meshGradientTexU;
    static int32_t curGradientCount;
    static Color32 errorColor;
};

}  // namespace SpriteToolkit
