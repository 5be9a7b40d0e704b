#pragma once
// The font fixture: the texture objects over the recording device with the text library beside them, and
// dynamic fonts made from the DejaVu faces Debian installs.
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TestSupport/TextTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::vector<char> ReadTextTestFile(const std::string& path);

class TextFontTest : public Texture2DTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A dynamic font of the file's bytes at the size, its atlas a fresh 256 x 256 Alpha8 texture, loaded.
    TextRenderingPrivate::Font* MakeDynamicFont(int32_t size, const char* path = kDejaVuSansPath, int32_t padding = 0);
    // The device the fixture runs on.
    virtual std::unique_ptr<RenderSurfaceRecordingDevice> MakeDevice();

    std::vector<std::string> m_NoFontFiles;
};
