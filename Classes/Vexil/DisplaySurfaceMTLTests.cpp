/*
 * Checks which textures a Metal display surface owns for a given target size, sample count and
 * colour space, and where a frame's pixels end up. The fixture tests recreate the surface, inspect
 * it between frames, then run frames and judge them by counting lines in the log of Metal calls or
 * by reading texture memory. The first test uses no fixture and works on process-wide shell state.
 */
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceMTL.h"
#include "Classes/Vexil/TestSupport/MetalDisplayTestSupport.h"
#include "Classes/VexilAppController.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"

namespace {

using namespace MetalDisplayTest;

TEST(MetalShellTest, WithoutTheFrameworkNoMetalDeviceIsMadeAndTheDeviceAnswersNull)
{
    ResetShellState();
    EXPECT_FALSE(TryCreateMetalDevice());
    EXPECT_EQ(GetMetalDevice(), nullptr);
    EXPECT_EQ(GetMetalBundle(), nullptr);
    InstallRenderingHooks();  // the shell's own hooks: no Metal device to give
    EXPECT_EQ(CreateRealGfxDevice(16), nullptr);
    DisplayManager::Destroy();  // the creation asked the display manager for the main display's size
    // The hooks installed above are process-wide; left in place they would still be active in the
    // tests that follow.
    ResetPlatformLayerHooks();
    ResetShellState();
}

TEST_F(MetalDisplayFixture, EqualSizesDrawIntoTheDrawableWithoutTargetTextures)
{
    Recreate(0, 0);
    VexilDisplaySurfaceMTL& s = Surface();
    EXPECT_FALSE(s.targetColorRT);
    EXPECT_FALSE(s.targetAAColorRT);
    // With no separate target the engine gets one colour surface, the render one. A second, system
    // surface is expected only when a target texture exists, as in the sRGB test.
    EXPECT_EQ(s.systemColorBuffer, nullptr);
    ASSERT_NE(s.renderColorBuffer, nullptr);
    EXPECT_TRUE(s.renderColorBuffer->IsPlaceholder()) << "between frames the drawable is not there yet";
    EXPECT_EQ(s.layer->pixelFormat(), MTL::PixelFormatBGRA8Unorm);
    EXPECT_FALSE(s.layer->framebufferOnly());
    EXPECT_TRUE(s.layer->drawsAsynchronously());

    // Empties the log after the set-up, so the exact counts below cover this one frame.
    MTL::ResetCallLog();
    const float red[4] = {1, 0, 0, 1};
    RunFrame(red);
    // The pass cleared the drawable's own texture, which was then presented and committed.
    EXPECT_EQ(CountLines("renderCommandEncoderWithDescriptor color0=Texture#"), 1);
    EXPECT_EQ(CountLines("presentDrawable CAMetalDrawable#1"), 1);
    EXPECT_EQ(CountLines("copyFromTexture"), 0);
    EXPECT_EQ(CountLines(" commit"), 1);
    EXPECT_FALSE(s.drawable) << "the drawable is let go at the frame's end";
}

TEST_F(MetalDisplayFixture, MultisamplingWithEqualSizesResolvesIntoTheDrawable)
{
    Recreate(0, 0, 4);
    VexilDisplaySurfaceMTL& s = Surface();
    ASSERT_TRUE(s.targetAAColorRT);
    EXPECT_FALSE(s.targetColorRT);
    EXPECT_EQ(s.targetAAColorRT->sampleCount(), 4u);
    // Metal requires the attachments of one pass to have the same sample count, so depth must
    // follow the multisampled colour.
    EXPECT_EQ(s.depthRB->sampleCount(), 4u);
    MTL::ResetCallLog();
    const float green[4] = {0, 1, 0, 1};
    DisplayManager::Instance().PrepareFrameRendering();
    m_Device->BeginFrame();
    // The frame is stepped by hand because this reference is nil between frames: it has to be
    // copied after the frame starts and before the teardown, and the copy keeps the texture
    // readable for the checks.
    MTL::Ref<MTL::Texture> drawableTexture = s.systemColorRB;
    ASSERT_TRUE(drawableTexture);
    m_Device->Clear(1, green, 1.0f, 0);
    m_Device->PresentFrame();
    EXPECT_EQ(CountLines("color0=targetAAColorRT load=clear store=resolve->" + drawableTexture->logName()), 1);
    // Pixels are stored as B, G, R, A, so byte 1 is green: the clear value 1 becomes 255.
    EXPECT_EQ(drawableTexture->storage(0, 0)[1], 255) << "the resolve wrote the drawable's memory";
    DisplayManager::Instance().TeardownRendering();
}

TEST_F(MetalDisplayFixture, DepthAndStencilAreAlwaysMadeAndSRGBUsesFormat81Throughout)
{
    Recreate(40, 30, 2, 1, 1);
    VexilDisplaySurfaceMTL& s = Surface();
    ASSERT_TRUE(s.depthRB && s.stencilRB) << "disableDepthAndStencil has no effect on Metal";
    EXPECT_EQ(s.depthRB->pixelFormat(), MTL::PixelFormatDepth32Float);
    EXPECT_EQ(s.stencilRB->pixelFormat(), MTL::PixelFormatStencil8);
    EXPECT_EQ(s.depthRB->width(), 40u);
    ASSERT_TRUE(s.targetColorRT && s.targetAAColorRT);
    // A multisampled texture can only resolve into one of the same pixel format, so layer and
    // targets have to change together.
    EXPECT_EQ(s.layer->pixelFormat(), MTL::PixelFormatBGRA8Unorm_sRGB);
    EXPECT_EQ(s.targetColorRT->pixelFormat(), MTL::PixelFormatBGRA8Unorm_sRGB);
    EXPECT_EQ(s.targetAAColorRT->pixelFormat(), MTL::PixelFormatBGRA8Unorm_sRGB);
    EXPECT_EQ(s.colorFormat, 81u);
    EXPECT_EQ(s.targetColorRT->label(), "targetColorRT");
    ASSERT_NE(s.systemColorBuffer, nullptr);
    EXPECT_TRUE(s.systemColorBuffer->IsPlaceholder());
    EXPECT_EQ(s.renderColorBuffer->width, 40);
    EXPECT_EQ(s.renderColorBuffer->samples, 2);
}

TEST_F(MetalDisplayFixture, AScaledTargetIsDrawnOverTheDrawableBeforeThePresent)
{
    Recreate(40, 30);
    VexilDisplaySurfaceMTL& s = Surface();
    ASSERT_TRUE(s.targetColorRT);
    MTL::ResetCallLog();
    const float blue[4] = {0, 0, 1, 1};
    RunFrame(blue);
    // The frame's pass into the target, then the present's pass into the drawable, cleared transparent.
    EXPECT_EQ(CountLines("color0=targetColorRT load=clear"), 1);
    // The frame itself clears to blue (0,0,1,1), so the all-zero clear colour picks out the
    // present's pass.
    EXPECT_EQ(CountLines("load=clear store=store clear=(0,0,0,0)"), 1);
    EXPECT_EQ(CountLines("presentDrawable"), 1);
    EXPECT_EQ(s.targetColorRT->storage(0, 0)[0], 255);
}

TEST_F(MetalDisplayFixture, WithoutADrawableTheDisplayIsSkippedAndWithoutItsTextureCamerasAreDetached)
{
    Recreate(0, 0);
    VexilDisplaySurfaceMTL& s = Surface();
    s.layer->withholdDrawables(true);
    MTL::ResetCallLog();
    const float black[4] = {0, 0, 0, 1};
    RunFrame(black);
    EXPECT_EQ(CountLines("presentDrawable"), 0) << "no drawable: nothing is presented";
    EXPECT_TRUE(s_Detached.empty());

    s.layer->withholdDrawables(false);
    s.layer->handOutDrawablesWithoutTexture(true);
    RunFrame(black);
    // The list was still empty after the first frame, so this single entry comes from the frame
    // whose drawable had no texture.
    ASSERT_EQ(s_Detached.size(), 1u);
    EXPECT_EQ(s_Detached[0].first, s.renderColorBuffer);
    EXPECT_EQ(s_Detached[0].second, s.renderDepthBuffer);
}

}  // namespace
