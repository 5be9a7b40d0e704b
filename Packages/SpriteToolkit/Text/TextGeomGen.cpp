/*
 * Turns a formatted string, its settings and a font into vertex, texture, colour and index arrays
 * that the caller has allocated. Data bundles the three inputs, GetTextMeshGeomDesc gives the
 * array sizes, SetTextMeshGeom fills the vertex side and SetTextMeshIndices the triangles.
 * SetTextMeshGeom first measures the text to place the first line, then walks it again with a pen
 * and shifts a line sideways once its width is known. Hat commands act through static colour and
 * gradient state, which is reset before that walk.
 */
#include "Packages/SpriteToolkit/Text/TextGeomGen.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
Color32 GeomGenColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Color32 c{};
    c.Ctor(r, g, b, a);
    return c;
}

// The one instance that Data refills on each call, so a pointer from an earlier call shows the
// latest values.
sk2dTextGeomData* g_GeomGenTmpData = nullptr;

std::u16string_view GeomGenView(Transil::String* text)
{
    return text == nullptr ? std::u16string_view{} : text->View();
}

float GeomGenLineStep(sk2dTextMeshData* data, sk2dFontData* font)
{
    return (font->lineHeight + data->lineSpacing) * data->scale.y;
}
}  // namespace

Color32 sk2dTextGeomGen::channelSelectColors[4] = {GeomGenColor(0, 0, 255, 0), GeomGenColor(0, 255, 0, 0),
                                                   GeomGenColor(255, 0, 0, 0), GeomGenColor(0, 0, 0, 255)};
Color32 sk2dTextGeomGen::meshTopColor = GeomGenColor(255, 255, 255, 255);
Color32 sk2dTextGeomGen::meshBottomColor = GeomGenColor(255, 255, 255, 255);
float sk2dTextGeomGen::meshGradientTexU = 0.0f;
int32_t sk2dTextGeomGen::curGradientCount = 1;
Color32 sk2dTextGeomGen::errorColor = GeomGenColor(255, 0, 255, 255);

void sk2dTextMeshData::Ctor()
{
    text = Transil::String::New("");
    color = Color{1, 1, 1, 1};
    color2 = Color{1, 1, 1, 1};
    anchor = TextAnchor::LowerLeft;
    scale = Vector3{1, 1, 1};
    maxChars = 16;
}

void sk2dTextGeomData::Ctor() { formattedText = Transil::String::New(""); }

sk2dTextGeomData* sk2dTextGeomGen::Data(sk2dTextMeshData* textMeshData, sk2dFontData* fontData,
                                        Transil::String* formattedText)
{
    if (g_GeomGenTmpData == nullptr)
        g_GeomGenTmpData = Transil::New<sk2dTextGeomData>();
    g_GeomGenTmpData->textMeshData = textMeshData;
    g_GeomGenTmpData->fontInst = fontData;
    g_GeomGenTmpData->formattedText = formattedText;
    return g_GeomGenTmpData;
}

// Sizes follow the character limit, not the text: maxChars 16 needs 64 vertices and 96 indices
// even for a single letter.
void sk2dTextGeomGen::GetTextMeshGeomDesc(int32_t& numVertices, int32_t& numIndices, GeomData* geomData)
{
    int32_t maxChars = QuadCount(geomData->textMeshData);
    numVertices = 4 * maxChars;
    numIndices = 6 * maxChars;
}

int32_t sk2dTextGeomGen::QuadCount(sk2dTextMeshData* data) { return std::clamp(data->maxChars, 0, kMaxQuads); }

int32_t sk2dTextGeomGen::CommandLength(char16_t letter)
{
    // The letter plus its hex digits: 1 + 4, 1 + 8, 1 + 2 * 4 and 1 + 2 * 8. For these four
    // letters the result must equal what HandleStyleCommand returns, or measured and wrapped text
    // would drift from drawn text.
    switch (letter) {
    case u'c':
        return 5;
    case u'C':
    case u'g':
        return 9;
    case u'G':
        return 17;
    default:
        return 0;
    }
}

// Multiplying by 17 spreads one digit over the full byte: a becomes 170 and f becomes 255. A
// character that is no hex digit gives -1.
int32_t sk2dTextGeomGen::GetCompactHexColorComponent(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return (c - u'0') * 17;
    if (c >= u'a' && c <= u'f')
        return (10 + c - u'a') * 17;
    if (c >= u'A' && c <= u'F')
        return (10 + c - u'A') * 17;
    return -1;
}

int32_t sk2dTextGeomGen::GetFullHexColorComponent(char16_t high, char16_t low)
{
    int32_t h = GetCompactHexColorComponent(high);
    int32_t l = GetCompactHexColorComponent(low);
    if (h < 0 || l < 0)
        return -1;
    // Dividing by 17 gives back the plain digit: for 8f, h is 136 and l is 255, so the result is 8
    // * 16 + 15 = 143.
    return h / 17 * 16 + l / 17;
}

// Returns true on failure and then leaves color untouched. The caller must make sure that str
// holds 8 characters with fullHex or 4 without, because it is indexed without a length test.
bool sk2dTextGeomGen::GetStyleHexColor(std::u16string_view str, bool fullHex, Color32& color)
{
    int32_t channel[4];
    for (int32_t k = 0; k < 4; ++k) {
        channel[k] = fullHex ? GetFullHexColorComponent(str[size_t(2 * k)], str[size_t(2 * k + 1)])
                             : GetCompactHexColorComponent(str[size_t(k)]);
        if (channel[k] < 0)
            return true;
    }
    color = GeomGenColor(uint8_t(channel[0]), uint8_t(channel[1]), uint8_t(channel[2]), uint8_t(channel[3]));
    return false;
}

// Returns the full argument length even if the text is too short or a digit is bad, so the broken
// command is skipped rather than drawn, and the error colour marks what follows. A single colour
// fills both edges: f00f gives opaque red twice.
int32_t sk2dTextGeomGen::SetColorsFromStyleCommand(std::u16string_view args, bool twoColors, bool fullHex)
{
    int32_t one = fullHex ? 8 : 4;
    int32_t argLength = (twoColors ? 2 : 1) * one;
    bool error = int32_t(args.size()) < argLength;
    Color32 top{}, bottom{};
    if (!error) {
        error = GetStyleHexColor(args.substr(0, size_t(one)), fullHex, top);
        if (!error && twoColors)
            error = GetStyleHexColor(args.substr(size_t(one), size_t(one)), fullHex, bottom);
        else
            bottom = top;
    }
    if (error) {
        meshTopColor = errorColor;
        meshBottomColor = errorColor;
    } else {
        meshTopColor = top;
        meshBottomColor = bottom;
    }
    return argLength;
}

void sk2dTextGeomGen::SetGradientTexUFromStyleCommand(int32_t digit)
{
    // With 4 gradients, digit 1 gives 0.25. A count of zero or below is taken as 1, which avoids a
    // division by zero.
    meshGradientTexU = float(digit) / float(curGradientCount > 0 ? curGradientCount : 1);
}

int32_t sk2dTextGeomGen::HandleStyleCommand(std::u16string_view command)
{
    if (command.empty())
        return 0;
    char16_t letter = command[0];
    std::u16string_view args = command.substr(1);
    switch (letter) {
    case u'c':
        return 1 + SetColorsFromStyleCommand(args, false, false);
    case u'C':
        return 1 + SetColorsFromStyleCommand(args, false, true);
    case u'g':
        return 1 + SetColorsFromStyleCommand(args, true, false);
    case u'G':
        return 1 + SetColorsFromStyleCommand(args, true, true);
    default:
        if (letter >= u'0' && letter <= u'9') {
            SetGradientTexUFromStyleCommand(letter - u'0');
            return 1;
        }
        // An unknown letter consumes nothing, so the hat disappears and the letter is drawn as
        // text.
        return 0;
    }
}

// Walks the text without writing geometry. penY falls by one line step per newline and once more
// at the end, so two lines with a step of 2 give a height of -4, and an empty text still has the
// height of one line. Measuring stops at the quad limit.
Vector2 sk2dTextGeomGen::GetMeshDimensionsForString(Transil::String* str, GeomData* geomData)
{
    sk2dTextMeshData* data = geomData->textMeshData;
    sk2dFontData* font = geomData->fontInst;
    std::u16string_view text = GeomGenView(str);
    float lineStep = GeomGenLineStep(data, font);
    float penX = 0.0f, penY = 0.0f, widest = 0.0f;
    int32_t counted = 0;
    bool skipNext = false;
    int32_t maxChars = QuadCount(data);
    for (size_t i = 0; i < text.size() && counted < maxChars; ++i) {
        if (skipNext) {
            skipNext = false;
            continue;
        }
        char16_t c = text[i];
        if (c == u'\n') {
            widest = std::max(penX, widest);
            penX = 0.0f;
            penY -= lineStep;
            continue;
        }
        if (data->inlineStyling && c == u'^' && i + 1 < text.size()) {
            // An escaped hat is measured once: this pass takes the first hat as a glyph, the next
            // pass drops the second.
            if (text[i + 1] == u'^') {
                skipNext = true;
            } else {
                // Lands on the command's last character, and the loop's own step moves past it. A
                // command cut off by the end of the text ends the loop.
                i += size_t(CommandLength(text[i + 1]));
                continue;
            }
        }
        int32_t code = c;
        sk2dFontChar* glyph = font->Glyph(code);
        if (glyph == nullptr)
            continue;
        penX += (glyph->advance + data->spacing) * data->scale.x;
        if (data->kerning && i + 1 < text.size())
            penX += font->KerningAmount(c, text[i + 1]) * data->scale.x;
        ++counted;
    }
    widest = std::max(penX, widest);
    penY -= lineStep;
    return Vector2{widest, penY};
}

// Gives the y of the first baseline, where textOffsetY is the negative height from measuring. With
// a height of -4 and a line step of 2, the default row gives -2 and the text hangs below the
// origin, row 1 gives 0 and centres it, row 2 gives 2 and the last baseline sits on the origin.
float sk2dTextGeomGen::GetYAnchorForHeight(GeomData* geomData, float textOffsetY)
{
    sk2dTextMeshData* data = geomData->textMeshData;
    sk2dFontData* font = geomData->fontInst;
    float lineStep = GeomGenLineStep(data, font);
    switch (int32_t(data->anchor) / 3) {
    case 1: {
        float offset = -textOffsetY * 0.5f - lineStep;
        float texel = data->scale.y * font->texelSize.y;
        // Rounds down to whole scaled texels: with a texel of 0.1, 0.37 becomes 0.3 and -0.37
        // becomes -0.4. A zero texel is excluded because it is the divisor.
        if (font->version >= 2 && texel != 0.0f)
            offset = std::floor(offset / texel) * texel;
        return offset;
    }
    case 2:
        return -textOffsetY - lineStep;
    default:
        return -lineStep;
    }
}

// The shift for a line laid out from x 0: a width of 5 gives 0, -2.5 or -5 for the left, centre
// and right columns, before the centre value is snapped to texels.
float sk2dTextGeomGen::GetXAnchorForWidth(GeomData* geomData, float lineWidth)
{
    sk2dTextMeshData* data = geomData->textMeshData;
    sk2dFontData* font = geomData->fontInst;
    switch (int32_t(data->anchor) % 3) {
    case 1: {
        float offset = -lineWidth * 0.5f;
        float texel = font->texelSize.x * data->scale.x;
        if (font->version >= 2 && texel != 0.0f)
            offset = std::floor(offset / texel) * texel;
        return offset;
    }
    case 2:
        return -lineWidth;
    default:
        return 0.0f;
    }
}

void sk2dTextGeomGen::PostAlignTextData(Transil::Array<Vector3>* pos, int32_t offset, int32_t targetStart,
                                        int32_t targetEnd, float offsetX)
{
    // targetStart and targetEnd count quads, offset counts vertices, and the end is exclusive: 2
    // and 5 move vertices 8 to 19 after offset.
    for (int32_t i = targetStart * 4; i < targetEnd * 4; ++i)
        (*pos)[offset + i].x += offsetX;
}

int32_t sk2dTextGeomGen::SetTextMeshGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv,
                                         Transil::Array<Vector2>* uv2, Transil::Array<Color32>* color, int32_t offset,
                                         GeomData* geomData)
{
    sk2dTextMeshData* data = geomData->textMeshData;
    sk2dFontData* font = geomData->fontInst;
    std::u16string_view text = GeomGenView(geomData->formattedText);
    Vector3 s = data->scale;
    float lineStep = GeomGenLineStep(data, font);
    bool gradients = font->textureGradients && uv2 != nullptr;
    int32_t maxChars = QuadCount(data);

    // Commands of the previous text must not carry over, and curGradientCount has to be set before
    // a digit command divides by it.
    meshTopColor = GeomGenColor(255, 255, 255, 255);
    meshBottomColor = GeomGenColor(255, 255, 255, 255);
    curGradientCount = font->gradientCount;
    meshGradientTexU = float(data->textureGradient) / float(font->gradientCount >= 1 ? font->gradientCount : 1);

    Vector2 dims = GetMeshDimensionsForString(geomData->formattedText, geomData);
    float y0 = GetYAnchorForHeight(geomData, dims.y);
    float penX = 0.0f, penY = 0.0f;
    int32_t drawn = 0, lineStart = 0;
    for (size_t i = 0; i < text.size() && drawn < maxChars; ++i) {
        char16_t raw = text[i];
        int32_t code = raw;
        sk2dFontChar* glyph = font->Glyph(code);
        // The tests below read code, so the hat is put back here and is recognised whatever the
        // lookup leaves in code.
        if (raw == u'^')
            code = u'^';
        if (code == u'\n') {
            // A line's width is known only at its end, so its quads are laid out from x 0 and
            // moved now.
            if (lineStart != drawn)
                PostAlignTextData(pos, offset, lineStart, drawn, GetXAnchorForWidth(geomData, penX));
            lineStart = drawn;
            penX = 0.0f;
            penY -= lineStep;
            continue;
        }
        if (data->inlineStyling && code == u'^') {
            if (i + 1 < text.size() && text[i + 1] == u'^') {
                ++i;
            } else {
                i += size_t(HandleStyleCommand(text.substr(i + 1)));
                continue;
            }
        }
        if (glyph == nullptr)
            continue;
        int32_t b = offset + 4 * drawn;
        float y = y0 + penY;
        float x0 = penX + glyph->p0.x * s.x, x1 = penX + glyph->p1.x * s.x;
        float ya = y + glyph->p0.y * s.y, yb = y + glyph->p1.y * s.y;
        (*pos)[b + 0] = Vector3{x0, ya, 0};
        (*pos)[b + 1] = Vector3{x1, ya, 0};
        (*pos)[b + 2] = Vector3{x0, yb, 0};
        (*pos)[b + 3] = Vector3{x1, yb, 0};
        Vector3 u0 = glyph->uv0, u1 = glyph->uv1;
        // A flipped glyph has its texture axes swapped: going from corner 0 to corner 1 changes v
        // instead of u.
        if (glyph->flipped) {
            (*uv)[b + 0] = Vector2{u1.x, u1.y};
            (*uv)[b + 1] = Vector2{u1.x, u0.y};
            (*uv)[b + 2] = Vector2{u0.x, u1.y};
            (*uv)[b + 3] = Vector2{u0.x, u0.y};
        } else {
            (*uv)[b + 0] = Vector2{u0.x, u0.y};
            (*uv)[b + 1] = Vector2{u1.x, u0.y};
            (*uv)[b + 2] = Vector2{u0.x, u1.y};
            (*uv)[b + 3] = Vector2{u1.x, u1.y};
        }
        if (gradients) {
            int32_t n = Transil::ArrayBase::LengthOf(glyph->gradientUv);
            for (int32_t k = 0; k < 4; ++k) {
                Vector2 g = k < n ? (*glyph->gradientUv)[k] : Vector2{0, 0};
                (*uv2)[b + k] = Vector2{g.x + meshGradientTexU, g.y};
            }
        }
        // The vertex colour of a packed font names the glyph's channel, so the top and bottom
        // colours are not written for it.
        if (font->isPacked) {
            Color32 select = channelSelectColors[std::clamp(glyph->channel, 0, 3)];
            for (int32_t k = 0; k < 4; ++k)
                (*color)[b + k] = select;
        } else {
            (*color)[b + 0] = meshTopColor;
            (*color)[b + 1] = meshTopColor;
            (*color)[b + 2] = meshBottomColor;
            (*color)[b + 3] = meshBottomColor;
        }
        penX += (glyph->advance + data->spacing) * s.x;
        if (data->kerning && i + 1 < text.size())
            penX += font->KerningAmount(text[i], text[i + 1]) * s.x;
        ++drawn;
    }
    if (lineStart != drawn)
        PostAlignTextData(pos, offset, lineStart, drawn, GetXAnchorForWidth(geomData, penX));
    // The triangles cover the full limit, so quads that are not drawn are collapsed to a point: 11
    // of them with a limit of 16 and 5 drawn. Otherwise a longer earlier text would remain
    // visible.
    for (int32_t q = drawn; q < maxChars; ++q) {
        int32_t b = offset + 4 * q;
        for (int32_t k = 0; k < 4; ++k) {
            (*pos)[b + k] = Vector3{0, 0, 0};
            (*uv)[b + k] = Vector2{0, 0};
            if (gradients)
                (*uv2)[b + k] = Vector2{0, 0};
        }
        if (font->isPacked) {
            for (int32_t k = 0; k < 4; ++k)
                (*color)[b + k] = GeomGenColor(0, 0, 0, 0);
        } else {
            (*color)[b + 0] = meshTopColor;
            (*color)[b + 1] = meshTopColor;
            (*color)[b + 2] = meshBottomColor;
            (*color)[b + 3] = meshBottomColor;
        }
    }
    return drawn;
}

void sk2dTextGeomGen::SetTextMeshIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                         GeomData* geomData, int32_t /*target*/)
{
    // Both triangles share the diagonal from corner 0 to corner 3 and wind the same way. The
    // indices depend on the limit and not on the text, so they can be kept while the limit stays
    // the same.
    int32_t maxChars = QuadCount(geomData->textMeshData);
    for (int32_t q = 0; q < maxChars; ++q) {
        int32_t n = vStart + 4 * q;
        int32_t* at = &(*indices)[offset + 6 * q];
        at[0] = n;
        at[1] = n + 1;
        at[2] = n + 3;
        at[3] = n + 2;
        at[4] = n;
        at[5] = n + 3;
    }
}

#define SK2D_TEXT_RECORD(T, NAME)                                                                       \
    TRANSIL_DEFINE_RECORD(T, "", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

SK2D_TEXT_RECORD(sk2dTextMeshData, "sk2dTextMeshData") { TRANSIL_CONSTRUCTOR(Ctor); }
SK2D_TEXT_RECORD(sk2dTextGeomData, "sk2dTextGeomGen/GeomData") { TRANSIL_CONSTRUCTOR(Ctor); }

}  // namespace SpriteToolkit
