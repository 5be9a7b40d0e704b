/*
 * These tests drive the Metal device through its public calls and check the result from two sides:
 * CountLines counts matching entries in a text record of the Metal calls, and storage() exposes
 * the bytes a texture ended up with. The fixture supplies the device, the drawable and the
 * back-buffer color surface that the tests share. Many expectations count entries, so an extra
 * upload or binding added to a test can change the totals checked after it.
 */
#include "Runtime/GraphicsDevice/Metal/TestSupport/MetalTestDevice.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Textures/PixelImageView.h"
#include "TestSupport/LogCapture.h"

#include <cstring>

namespace {

using namespace MetalTest;

TEST_F(MetalDeviceTest, TexturesWithTheSameSettingsShareOneSamplerAndAnisotropyIsCapped)
{
    const UInt8 pixels[16] = {};
    // A 2x2 RGBA32 image needs 2 * 2 * 4 = 16 bytes, which is the size passed for its single
    // level.
    for (TextureID id : {11, 12})
        Device().UploadTexture2D(id, kTexDim2D, pixels, 16, 2, 2, kTexFormatRGBA32, 1, 0, kTexUsageNone,
                                 kTexColorSpaceLinear);
    Device().SetTextureParams(11, kTexDim2D, kTexFilterTrilinear, kTexWrapClamp, 32, true, kTexColorSpaceLinear);
    Device().SetTextureParams(12, kTexDim2D, kTexFilterTrilinear, kTexWrapClamp, 32, true, kTexColorSpaceLinear);
    const float black[4] = {};
    Device().Clear(kGfxClearColor, black, 1, 0);  // an open pass: binding reaches the encoder
    Device().SetTexture(kShaderFragment, 0, 0, 11, kTexDim2D, 0);
    Device().SetTexture(kShaderFragment, 1, 1, 12, kTexDim2D, 0);
    Device().SetTexture(kShaderFragment, 2, 2, 999, kTexDim2D, 0);  // unknown: neither bound nor recorded
    EXPECT_EQ(Device().GetSamplerCount(), 1u);
    // The requested 32 comes out as 16. One creation entry against two binding entries shows that
    // the second texture reused the first one's sampler. The name carries the engine's filter and
    // wrap values, while the address fields carry Metal's: clamp is 1 in the name and 0 in the
    // address.
    EXPECT_EQ(CountLines("aniso=16 address=0,0,0 -> Sampler_flt2_wrap1"), 1);
    EXPECT_EQ(CountLines("setFragmentSamplerState Sampler_flt2_wrap1"), 2);
    EXPECT_EQ(Device().GetBoundTextureID(kShaderFragment, 2), 0);
    Device().SetTextureParams(12, kTexDim2D, kTexFilterNearest, kTexWrapRepeat, 0, false, kTexColorSpaceLinear);
    // Slot 1 still holds texture 12, so 11 goes in between to make the next call a real change of
    // texture.
    Device().SetTexture(kShaderFragment, 1, 1, 11, kTexDim2D, 0);
    Device().SetTexture(kShaderFragment, 1, 1, 12, kTexDim2D, 0);
    EXPECT_EQ(CountLines("aniso=1 address=2,2,2 -> Sampler_flt0_wrap0"), 1) << "anisotropy 0 keeps the default";
    Device().EndRenderPass();
}

TEST_F(MetalDeviceTest, UploadsConvertToTheirMetalLayoutAndAnotherShapeMakesANewTexture)
{
    // ARGB32 data reaches Metal as RGBA32.
    const UInt8 argb[8] = {255, 10, 20, 30, 128, 1, 2, 3};
    Device().UploadTexture2D(21, kTexDim2D, argb, 8, 2, 1, kTexFormatARGB32, 1, 0, kTexUsageNone, kTexColorSpaceSRGB);
    MTL::Texture* texture = Device().GetTexture(21);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelFormat(), MTL::PixelFormatRGBA8Unorm_sRGB);
    // Alpha moves from the first byte of a pixel to the last: 255, 10, 20, 30 becomes 10, 20, 30,
    // 255. The sRGB setting shows only in the pixel format; the color bytes keep their values.
    const std::vector<uint8_t> expected = {10, 20, 30, 255, 1, 2, 3, 128};
    EXPECT_EQ(texture->storage(0, 0), expected);
    EXPECT_EQ(CountLines("replaceRegion (0,0,0 2x1x1) level=0 slice=0 bytesPerRow=8 bytesPerImage=8"), 1);

    // The same id with data of another size: a new texture of that size, not a write outside the old one.
    const UInt8 larger[64] = {7};
    Device().UploadTexture2D(21, kTexDim2D, larger, 64, 4, 4, kTexFormatRGBA32, 1, 0, kTexUsageNone,
                             kTexColorSpaceSRGB);
    // The texture is fetched again because the earlier pointer was taken for the 2x1 image.
    ASSERT_NE(Device().GetTexture(21), nullptr);
    EXPECT_EQ(Device().GetTexture(21)->width(), 4u);
    EXPECT_EQ(Device().GetTexture(21)->storage(0, 0)[0], 7);
    Device().UploadTexture2D(22, kTexDim2D, larger, 64, 0, 4, kTexFormatRGBA32, 1, 0, kTexUsageNone,
                             kTexColorSpaceLinear);
    EXPECT_EQ(Device().GetTexture(22), nullptr) << "a zero-sized upload does nothing";

    // A cube map in a 4x4 block format keeps the levels of at least one block: 10 levels give 8.
    std::vector<UInt8> cube(6 * 200000, 0);
    Device().UploadTextureCube(23, cube.data(), SInt32(cube.size()), 200000, 512, kTexFormatETC2_RGB, 10, 0,
                               kTexColorSpaceLinear);
    ASSERT_NE(Device().GetTexture(23), nullptr);
    // Sizes run 512, 256, 128, 64, 32, 16, 8, 4, which makes 8 levels; the remaining 2 and 1 are
    // smaller than a block. At 8 bytes per block those 8 levels take 174760 bytes a face, so the
    // 200000 given are enough.
    EXPECT_EQ(Device().GetTexture(23)->mipmapLevelCount(), 8u);
    EXPECT_EQ(Device().GetTexture(23)->textureType(), MTL::TextureTypeCube);
    EXPECT_EQ(Device().GetRegisteredNativeTexture(23), reinterpret_cast<intptr_t>(Device().GetTexture(23)));
    Device().DeleteTexture(23);
    EXPECT_EQ(Device().GetNativeTexturePointer(23), nullptr);
    EXPECT_EQ(Device().GetRegisteredNativeTexture(23), 0);

    // Data shorter than its levels is refused, not read past its end.
    LogCapture capture;
    // Level 0 of a face alone needs 128 * 128 blocks * 8 = 131072 bytes, far more than the 1024
    // given. The 2D upload after it is one byte short of its 64, which tests the exact limit.
    Device().UploadTextureCube(24, cube.data(), 6 * 1024, 1024, 512, kTexFormatETC2_RGB, 10, 0, kTexColorSpaceLinear);
    Device().UploadTexture2D(25, kTexDim2D, larger, 63, 4, 4, kTexFormatRGBA32, 1, 0, kTexUsageNone,
                             kTexColorSpaceLinear);
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "bytes of data where its levels need"), 2);
    EXPECT_EQ(Device().GetTexture(24), nullptr);
    EXPECT_EQ(Device().GetTexture(25), nullptr);
}

TEST_F(MetalDeviceTest, ScreenshotsReadTheBottomRowsAndClipToTheSurface)
{
    // Row y of the drawable (top first in Metal's memory) holds the value y.
    std::vector<uint8_t>& memory = m_Drawable->storage(0, 0);
    // The drawable is 256 pixels wide and 128 high with 4 bytes per pixel, so the row numbers 0 to
    // 127 each fit in one byte.
    for (size_t y = 0; y < 128; ++y)
        std::memset(memory.data() + y * 256 * 4, int(y), 256 * 4);
    // The 0xee filler differs from the row values, so bytes left unwritten would stand out.
    std::vector<UInt8> shot(100 * 50 * 4, 0xee);
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, 100, 50, shot.data()));
    // The y passed in counts from the bottom but Metal counts from the top, so the region starts
    // at row 128 - 0 - 50 = 78.
    EXPECT_EQ(CountLines("drawable getBytes (0,78 100x50)"), 1);
    EXPECT_EQ(shot[0], 127) << "the first row of the shot is the bottom row";
    EXPECT_EQ(shot[49 * 400], 78);
    EXPECT_NE(MetalCurrentCommandBuffer(), nullptr) << "the frame goes on in a new command buffer";

    // A region partly outside the surface reads only what is inside; the rest stays zero.
    std::vector<UInt8> edge(10 * 10 * 4, 0xee);
    ASSERT_TRUE(Device().CaptureScreenshot(250, 120, 10, 10, edge.data()));
    // Only 256 - 250 = 6 columns and 128 - 120 = 8 rows lie inside, and those rows are the topmost
    // ones in Metal's order.
    EXPECT_EQ(CountLines("drawable getBytes (250,0 6x8)"), 1);
    EXPECT_EQ(CountLines("getBytes refused"), 0);
    EXPECT_EQ(edge[0], 7);       // row 120 from the bottom is row 7 from the top
    EXPECT_EQ(edge[9 * 4], 0);   // column 259: outside
    EXPECT_EQ(edge[9 * 40], 0);  // row 129: outside
}

TEST_F(MetalDeviceTest, SurfacesOfTheBackBufferSurviveDestructionAndGrabsCopyTheTarget)
{
    RenderSurfaceBase* backBuffer = m_Color;
    // The local copy goes in so that m_Color stays as the value to compare with.
    Device().DestroyRenderSurface(backBuffer);
    EXPECT_EQ(backBuffer, m_Color) << "a back-buffer surface is the shell's";

    RenderSurfaceBase* grab = Device().CreateColorRenderSurface(31, 16, 16, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    const float green[4] = {0, 1, 0, 1};
    Device().Clear(kGfxClearColor, green, 1, 0);
    Device().GrabIntoRenderTexture(grab, nullptr, 8, 8, 16, 16);
    // Metal allows one open encoder per command buffer, so the render pass must be over before the
    // copy can be encoded.
    EXPECT_EQ(Device().GetPassState(), 0);
    // Unlike in a screenshot, y is not flipped here: 8 stays 8 and does not become 128 - 8 - 16 =
    // 104.
    EXPECT_EQ(CountLines("copyFromTexture drawable slice=0 level=0 (8,8 16x16) to Texture#"), 1);
    // Byte 1 is green in both RGBA and BGRA order.
    EXPECT_EQ(static_cast<RenderSurfaceMetal*>(grab)->texture->storage(0, 0)[1], 255);
    Device().DestroyRenderSurface(grab);
}

}  // namespace
