#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GLES/TextureDecoderHooks.h"

#include <gtest/gtest.h>

#include <vector>

// The device's fallback for formats the GPU cannot sample decodes through the software decoders once the
// texture objects are installed; the destination rows are destWidth pixels wide.
TEST(TextureObjectsRegistration, TheDeviceDecoderSeamDecodesThroughTheSoftwareDecoders)
{
    const TextureDecoderHooks saved = GetTextureDecoderHooks();
    InstallTextureObjectHooks();
    // One DXT1 block, both end colours pure red (RGB565 0xF800), every index 0.
    const UInt8 block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    std::vector<UInt8> rgba(8 * 4 * 4, 0x55);
    EXPECT_TRUE(GetTextureDecoderHooks().decompressTextureLevel(kTexFormatDXT1, 4, 4, block, rgba.data(), 8, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const UInt8* pixel = &rgba[size_t(y * 8 + x) * 4];
            EXPECT_EQ(pixel[0], 255);
            EXPECT_EQ(pixel[1], 0);
            EXPECT_EQ(pixel[2], 0);
            EXPECT_EQ(pixel[3], 255);
        }
    }
    EXPECT_FALSE(GetTextureDecoderHooks().decompressTextureLevel(kTexFormatRGBA32, 4, 4, block, rgba.data(), 4, 4));
    ResetSeamTable<TextureDecoderHooks>();
    SetTextureDecoderHooks(saved);
}
