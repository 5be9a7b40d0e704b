// libFuzzer entry: the text code on outside input. The first byte picks what the rest is:
// - even: a font file's bytes, loaded as a dynamic font (its face, names and metrics), then a fixed rich text
//   with sizes, styles and colours laid out with it, so that glyphs of the face are rasterised into the atlas;
// - odd: a text in UTF-8, laid out with its rich-text tags in DejaVu Sans (the font the engine builds in) at the
//   size of the second byte, wrapped to the width of the third.
// Any input must load and lay out without a crash, a hang, undefined behaviour or an allocation beyond the caps.
#include "Runtime/Foundation/TestSupport/FuzzProcess.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Internal/FontFaces.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/Text/TextTypes.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using TextRenderingPrivate::Font;

namespace {

using FontFuzzBytes = decltype(Font::m_FontData);

const std::vector<std::string> kFontFuzzNoInstalledFonts;
// DejaVu Sans as read, and in the font's own vector: lent to each text input's font and taken back before the
// font goes (copying its 750 KB into a font, byte by byte through the font's allocator, and freeing them took
// most of a run).
std::vector<char> g_FontFuzzDejaVuFile;
FontFuzzBytes g_FontFuzzDejaVu;

void FontFuzzInitializeOnce()
{
    if (!StartFuzzProcessOnce())
        return;
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterTextureObjectClassLifecycles();
    RegisterTextClassLifecycles();
    InitializeClassRegistry();
    InstallTextureObjectHooks();
    Font::InitializeClass();
    // No device: atlas writes go into the texture's image only.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.npotTextures = 2;
    caps.maxTextureSize = 4096;
    // Only the input's own faces: no installed font answers for a face the input lacks.
    TextRenderingPrivate::SetOSFontFilesForTests(&kFontFuzzNoInstalledFonts);
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    g_FontFuzzDejaVuFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    g_FontFuzzDejaVu.assign(g_FontFuzzDejaVuFile.begin(), g_FontFuzzDejaVuFile.end());
}

// A dynamic font of the bytes (taken: bytes is left with what the font had, nothing).
Font* MakeFontFuzzFont(FontFuzzBytes& bytes, int32_t size, Texture2D*& atlas)
{
    Font* font =
        static_cast<Font*>(CreateObjectFromClassID(Font::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = size;
    font->m_CharacterPadding = 1;
    font->m_FontData.swap(bytes);
    font->m_FontNames = {"Fuzzed"};
    atlas = static_cast<Texture2D*>(
        CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    atlas->Reset();
    font->m_Texture = atlas;
    font->AwakeFromLoad(0);
    return font;
}

void FontFuzzLayOut(Font* font, std::u16string_view text, int32_t size, float width)
{
    TextRenderingPrivate::TextLayoutSettings settings;
    settings.font = font;
    settings.fontSize = size;
    settings.extents = Vector2f(width, 0.0f);
    settings.richText = true;
    std::vector<UIVertex> vertices;
    TextRenderingPrivate::TextMeshGenerator generator(text, settings, vertices);
    if (generator.Setup())
        generator.Generate();
    if (size_t(generator.GetVertexCount()) > vertices.size())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FontFuzzInitializeOnce();
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    Texture2D* atlas = nullptr;
    Font* font = nullptr;
    if ((choice & 1) == 0) {
        FontFuzzBytes bytes(data + 1, data + size);
        font = MakeFontFuzzFont(bytes, 8 + (choice >> 3), atlas);
        FontFuzzLayOut(font, u"Ag <b>Bold</b> <i>it</i> <size=40>W</size> <color=red>\u00e9\u4e2d</color>\t.", 0,
                       (choice & 2) != 0 ? 60.0f : 0.0f);
    } else {
        if (size < 3 || g_FontFuzzDejaVu.empty())
            return 0;
        font = MakeFontFuzzFont(g_FontFuzzDejaVu, 16, atlas);
        const std::string_view utf8(reinterpret_cast<const char*>(data + 3), size - 3);
        FontFuzzLayOut(font, UTF16FromUTF8(utf8), int32_t(data[1]), float(data[2]) * 4.0f);
        // Taken back before the font closes its faces: they read these bytes until then, which stay.
        font->m_FontData.swap(g_FontFuzzDejaVu);
        // The next input gets the face as read, whatever this one's font did with its bytes.
        if (g_FontFuzzDejaVu.size() != g_FontFuzzDejaVuFile.size() ||
            std::memcmp(g_FontFuzzDejaVu.data(), g_FontFuzzDejaVuFile.data(), g_FontFuzzDejaVuFile.size()) != 0)
            g_FontFuzzDejaVu.assign(g_FontFuzzDejaVuFile.begin(), g_FontFuzzDejaVuFile.end());
    }
    DeleteObject(font);
    DeleteObject(atlas);
    return 0;
}
