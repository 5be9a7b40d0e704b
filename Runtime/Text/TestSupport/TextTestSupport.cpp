/*
 * Brings up the engine modules that text needs over a recording device, and builds dynamic fonts
 * from font files for the tests. SetUp sets the caps and the device before the modules start, and
 * TearDown deletes the remaining objects before the base fixture shuts down.
 */
#include "Runtime/Text/TestSupport/TextTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Text/Internal/FontFaces.h"

#include <fstream>
#include <iterator>

std::vector<char> ReadTextTestFile(const std::string& path)
{
    // A file that cannot be opened gives an empty vector; MakeDynamicFont reports that as a failed
    // expectation.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TextFontTest::SetUp()
{
    // Copied before the lines below change the caps.
    m_SavedCaps = std::make_unique<GraphicsCaps>(GetGraphicsCaps());
    Caps().npotTextures = 2;
    Caps().compressedNeedsPowerOfTwo = false;
    Caps().maxTextureSize = 4096;
    m_Device = MakeDevice();
    SetGfxDevice(m_Device.get());
    m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::Renderers, Module::Meshes,
                    Module::MeshRenderers, Module::ShaderAssets, Module::Rendering, Module::ScreenEffects,
                    Module::Text});
    // No installed fonts unless a test lists some: lookups beyond a font's own faces find nothing.
    TextRenderingPrivate::SetOSFontFilesForTests(&m_NoFontFiles);
}

void TextFontTest::TearDown()
{
    DeleteObjectsLeft();
    // Ends the override from SetUp, whose list is a member of this fixture.
    TextRenderingPrivate::SetOSFontFilesForTests(nullptr);
    Texture2DTest::TearDown();
}

std::unique_ptr<RenderSurfaceRecordingDevice> TextFontTest::MakeDevice()
{
    return std::make_unique<RenderSurfaceRecordingDevice>();
}

TextRenderingPrivate::Font* TextFontTest::MakeDynamicFont(int32_t size, const char* path, int32_t padding)
{
    using TextRenderingPrivate::Font;
    Font* font =
        static_cast<Font*>(CreateObjectFromClassID(Font::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    // The fields are filled between Reset and AwakeFromLoad, so loading sees the complete font.
    font->Reset();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = size;
    font->m_CharacterPadding = padding;
    const std::vector<char> bytes = ReadTextTestFile(path);
    font->m_FontData.assign(bytes.begin(), bytes.end());
    // Not an ASSERT, which needs a function returning void.
    EXPECT_FALSE(font->m_FontData.empty()) << path;
    font->m_FontNames = {"Arial"};
    Texture2D* atlas = Make(256, 256, kTexFormatAlpha8);
    font->m_Texture = atlas;
    font->AwakeFromLoad(0);
    return font;
}
