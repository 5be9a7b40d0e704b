// A drawn string checked pixel by pixel: "Hello, World" laid out on the DejaVu Sans asset the build makes
// (SdfFontGenerator) at its own size (one unit one pixel), each quad filled on the CPU by sampling the Alpha8
// atlas at the mesh's coordinates with the shader's edge (distance 0.5, one pixel wide), against FreeType's own
// anti-aliased rendering of the same outlines at the same pen positions. Both pictures are written beside the
// test executable (SdfTextPixel-Field.png, SdfTextPixel-FreeType.png) for a look.
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/DistanceFieldText/TestSupport/SdfTextTestSupport.h"

#include "Platform/Transil/String.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace SdfText;
using SdfTextTest::SdfTextEngineTest;
using VexilEngine::Vector2;
using VexilEngine::Vector3;

namespace {

constexpr int kSpread = 4;  // the generator's distance-field reach in atlas pixels

struct PixelGray {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows from the top
    float At(int x, int y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // Bilinear, as the atlas sampler filters; x and y in texels from the top left corner.
    float Sample(float x, float y) const
    {
        x -= 0.5f;
        y -= 0.5f;
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        float top = At(x0, y0) * (1 - fx) + At(x0 + 1, y0) * fx;
        float bottom = At(x0, y0 + 1) * (1 - fx) + At(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
};

bool PixelReadGray(const std::string& path, PixelGray* out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_GRAY;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
}

void PixelWriteGray(const std::string& path, const PixelGray& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_GRAY;
    png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr);
}

float PixelField(const std::string& line, const char* key)
{
    std::string pattern = std::string("\"") + key + "\": ";
    size_t at = line.find(pattern);
    return at == std::string::npos ? 0.0f : std::stof(line.substr(at + pattern.size()));
}

// The generator's asset source read back (one record per line, as it writes them); glyph records hold the
// field's reach already, so the face's padding is 0 here.
SdfTextMeshFont* PixelDejaVu(std::map<int32_t, GlyphInfo*>* byCode)
{
    std::ifstream in(VEXIL_SDF_FONT_FOLDER "/DejaVuSans SDF.json");
    std::string line;
    auto* face = Transil::New<FaceInfo>();
    std::vector<GlyphInfo*> glyphs;
    auto* kerning = Transil::New<KerningTable>();
    while (std::getline(in, line)) {
        if (line.find("\"m_fontInfo\"") != std::string::npos) {
            face->PointSize = PixelField(line, "PointSize");
            face->LineHeight = PixelField(line, "LineHeight");
            face->Ascender = PixelField(line, "Ascender");
            face->Descender = PixelField(line, "Descender");
            face->Underline = PixelField(line, "Underline");
            face->AtlasWidth = PixelField(line, "AtlasWidth");
            face->AtlasHeight = PixelField(line, "AtlasHeight");
        } else if (line.find("\"xAdvance\"") != std::string::npos) {
            auto* glyph = Transil::New<GlyphInfo>();
            glyph->id = static_cast<int32_t>(PixelField(line, "id"));
            glyph->x = PixelField(line, "x");
            glyph->y = PixelField(line, "y");
            glyph->width = PixelField(line, "width");
            glyph->height = PixelField(line, "height");
            glyph->xOffset = PixelField(line, "xOffset");
            glyph->yOffset = PixelField(line, "yOffset");
            glyph->xAdvance = PixelField(line, "xAdvance");
            glyphs.push_back(glyph);
            (*byCode)[glyph->id] = glyph;
        } else if (line.find("\"AscII_Left\"") != std::string::npos) {
            kerning->AddKerningPair(static_cast<int32_t>(PixelField(line, "AscII_Left")),
                                    static_cast<int32_t>(PixelField(line, "AscII_Right")),
                                    PixelField(line, "XadvanceOffset"));
        }
    }
    if (glyphs.empty())
        return nullptr;
    face->CharacterCount = static_cast<int32_t>(glyphs.size());
    auto* font = VexilEngine::ScriptableObject::CreateInstance<SdfTextMeshFont>();
    font->AddFaceInfo(face);
    auto* array = Transil::Array<GlyphInfo*>::New(face->CharacterCount);
    for (int32_t i = 0; i < face->CharacterCount; ++i)
        array->Set(i, glyphs[static_cast<size_t>(i)]);
    font->AddGlyphInfo(array);
    font->AddKerningInfo(kerning);
    font->ReadFontDefinition();
    return font;
}

class SdfTextPixel : public SdfTextEngineTest {};

}  // namespace

TEST_F(SdfTextPixel, ADrawnStringMatchesFreeTypesRendering)
{
    std::map<int32_t, GlyphInfo*> byCode;
    SdfTextMeshFont* font = PixelDejaVu(&byCode);
    ASSERT_NE(font, nullptr) << "the build makes " VEXIL_SDF_FONT_FOLDER "/DejaVuSans SDF.json";
    PixelGray atlas;
    ASSERT_TRUE(PixelReadGray(VEXIL_SDF_FONT_FOLDER "/DejaVuSans SDF Atlas.png", &atlas));
    ASSERT_EQ(atlas.width, static_cast<int>(font->get_fontInfo()->AtlasWidth));

    SdfTextMesh* text = MakeText(0, 0, font);
    text->set_fontSize(font->get_fontInfo()->PointSize);  // one unit, one pixel
    text->set_enableKerning(true);
    Lay(text, "Hello, World");
    TextInfo* info = text->get_textInfo();
    ASSERT_EQ(info->characterCount, 12);

    // The picture: every visible quad, with a margin.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int32_t i = 0; i < info->characterCount; ++i) {
        const SdfText_CharacterInfo& r = (*info->characterInfo)[i];
        if (!r.isVisible)
            continue;
        for (int k = 0; k < 4; ++k) {
            Vector3 v = (*text->m_vertices)[r.vertexIndex + k];
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    }
    minX = std::floor(minX) - 2;
    minY = std::floor(minY) - 2;
    maxY = std::ceil(maxY) + 2;
    PixelGray field, reference;
    field.width = reference.width = static_cast<int>(std::ceil(maxX) + 2 - minX);
    field.height = reference.height = static_cast<int>(maxY - minY);
    field.pixels.assign(static_cast<size_t>(field.width * field.height), 0);
    reference.pixels = field.pixels;

    // The distance field: each quad's pixel centres, the atlas coordinates interpolated across the quad.
    const float W = static_cast<float>(atlas.width), H = static_cast<float>(atlas.height);
    for (int32_t i = 0; i < info->characterCount; ++i) {
        const SdfText_CharacterInfo& r = (*info->characterInfo)[i];
        if (!r.isVisible)
            continue;
        Vector3 low{1e9f, 1e9f, 0}, high{-1e9f, -1e9f, 0};
        Vector2 uvLow{}, uvHigh{};
        for (int k = 0; k < 4; ++k) {
            Vector3 v = (*text->m_vertices)[r.vertexIndex + k];
            Vector2 uv = (*text->m_uvs)[r.vertexIndex + k];
            if (v.x <= low.x && v.y <= low.y) {
                low = v;
                uvLow = uv;
            }
            if (v.x >= high.x && v.y >= high.y) {
                high = v;
                uvHigh = uv;
            }
        }
        for (int row = 0; row < field.height; ++row)
            for (int column = 0; column < field.width; ++column) {
                float x = minX + static_cast<float>(column) + 0.5f;
                float y = maxY - static_cast<float>(row) - 0.5f;
                if (x < low.x || x >= high.x || y < low.y || y >= high.y)
                    continue;
                float u = uvLow.x + (x - low.x) / (high.x - low.x) * (uvHigh.x - uvLow.x);
                float v = uvLow.y + (y - low.y) / (high.y - low.y) * (uvHigh.y - uvLow.y);
                float d = atlas.Sample(u * W, (1.0f - v) * H) / 255.0f;
                // Distance in pixels from the edge (FreeType maps the reach to half the byte range).
                float coverage = std::clamp((d - 0.5f) * 2.0f * kSpread + 0.5f, 0.0f, 1.0f);
                uint8_t& out = field.pixels[static_cast<size_t>(row * field.width + column)];
                out = std::max(out, static_cast<uint8_t>(std::lround(coverage * 255.0f)));
            }
    }

    // FreeType's rendering of the same outlines (the size and hinting the generator used) at each pen.
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->get_fontInfo()->PointSize)), 0);
    std::vector<uint8_t> glyphPixels(reference.pixels.size());
    for (int32_t i = 0; i < info->characterCount; ++i) {
        const SdfText_CharacterInfo& r = (*info->characterInfo)[i];
        if (!r.isVisible)
            continue;
        GlyphInfo* g = byCode[r.character];
        ASSERT_NE(g, nullptr);
        float penX = r.bottomLeft.x - (g->xOffset - r.padding) * r.scale;
        ASSERT_EQ(FT_Load_Char(face, r.character, FT_LOAD_DEFAULT), 0);
        FT_Outline* outline = &face->glyph->outline;
        FT_Outline_Translate(outline, std::lround((penX - minX) * 64.0f),
                             std::lround((r.baseLine - (maxY - static_cast<float>(reference.height))) * 64.0f));
        std::fill(glyphPixels.begin(), glyphPixels.end(), 0);
        FT_Bitmap target{};
        target.rows = static_cast<unsigned>(reference.height);
        target.width = static_cast<unsigned>(reference.width);
        target.pitch = reference.width;
        target.buffer = glyphPixels.data();
        target.num_grays = 256;
        target.pixel_mode = FT_PIXEL_MODE_GRAY;
        ASSERT_EQ(FT_Outline_Get_Bitmap(library, outline, &target), 0);
        for (size_t p = 0; p < glyphPixels.size(); ++p)
            reference.pixels[p] = std::max(reference.pixels[p], glyphPixels[p]);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    PixelWriteGray("SdfTextPixel-Field.png", field);
    PixelWriteGray("SdfTextPixel-FreeType.png", reference);

    // The same shapes: inked pixels (at half coverage) overlap almost wholly, and no pixel is off by half the
    // range. On this string: 98.7% shared, a mean difference of 1.8% per inked pixel, the worst 95 of 255.
    int both = 0, either = 0, inked = 0, worst = 0;
    double difference = 0;
    for (size_t p = 0; p < field.pixels.size(); ++p) {
        bool a = field.pixels[p] >= 128, b = reference.pixels[p] >= 128;
        both += a && b;
        either += a || b;
        inked += b;
        int off = std::abs(int(field.pixels[p]) - int(reference.pixels[p]));
        difference += off;
        worst = std::max(worst, off);
    }
    ASSERT_GT(inked, 500);  // the string is there
    double overlap = double(both) / double(either);
    EXPECT_GT(overlap, 0.97) << both << " of " << either << " inked pixels shared";
    EXPECT_LT(difference / double(inked) / 255.0, 0.05) << "mean difference per inked pixel";
    EXPECT_LE(worst, 128) << "the worst pixel";
}
