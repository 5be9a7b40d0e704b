/*
 * Drives render textures on a recording device and compares what the device noted with what the
 * texture reports. A test usually takes an awakened texture from MakeRT, changes its description
 * while it has no surfaces, then creates it through Create, SetActive or CopyFromCurrentTarget.
 * Record gives the device's entry for a surface, while the device's own lists and counters show
 * resolves, grabs, discards, live surfaces and accounted bytes. The fixture holds the capabilities
 * and a 320 by 200 back buffer that the tests share, so a test that needs other capabilities
 * changes them after SetUp has run. Textures are deleted by the test that made them, often
 * followed by a check that no surface is left.
 */
#include "Runtime/TextureObjects/RenderTexture.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Render textures on the recording device, its capabilities those of an OpenGL ES 3 device with 512-pixel
// targets, multisampling without implicit resolve and depth buffers that can be sampled.
class RenderTextureTest : public Texture2DTest {
protected:
    // The base set-up runs first, so that the capabilities and back buffer chosen here are laid
    // over whatever it prepares.
    void SetUp() override
    {
        Texture2DTest::SetUp();
        GraphicsCaps& caps = Caps();
        caps.hasRenderToTexture = caps.hasRenderToCubeMap = caps.hasRenderTextureMipMaps = true;
        caps.has3DTextures = true;
        // Several tests depend on this limit: 1000 by 1000 is refused as too large, whereas 2048
        // by 1024 is halved to 512 by 256.
        caps.maxRenderTextureSize = 512;
        caps.npotRenderTextures = 2;
        caps.hasMultiSample = true;
        caps.hasDepthTexture = caps.hasNativeShadowMap = caps.hasDepthBufferAsTexture = true;
        // With every format on, a test can switch a single one off and know that the refusal comes
        // from that format.
        for (bool& supported : caps.renderTextureFormatSupport)
            supported = true;
        // Once no texture is active, these two surfaces are what the device should be drawing to,
        // and tests compare addresses with them to prove it.
        m_Device->SetBackBufferColorSurface(&m_BackColor);
        m_Device->SetBackBufferDepthSurface(&m_BackDepth);
    }
    void TearDown() override
    {
        // The device lets go of any active texture before the base class tears down what it points
        // at.
        m_Device->SetActiveRenderTexture(nullptr);
        // One test installs a screen window rectangle hook. Without this reset it would still set
        // the back buffer's viewport in later tests.
        ResetSeamTable<RenderTextureCameraHooks>();
        Texture2DTest::TearDown();
    }

    // Makes a texture with a description but no surfaces. Passing false for awake leaves out the
    // sanitising of AwakeFromLoad, for tests that want to hand it a bad description or read stored
    // data first. The caller deletes the texture.
    RenderTexture* MakeRT(SInt32 width, SInt32 height, bool awake = true)
    {
        RenderTexture* texture = MakeTextureObject<RenderTexture>();
        texture->SetWidth(width);
        texture->SetHeight(height);
        if (awake)
            texture->AwakeFromLoad(kDefaultAwakeFromLoad);
        return texture;
    }
    // A surface the device doesn't know fails the test but still yields a reference. The empty
    // record is static so that this reference outlives the call and the remaining expectations can
    // run.
    const RenderSurfaceRecordingDevice::Surface& Record(const RenderSurfaceBase* surface)
    {
        const RenderSurfaceRecordingDevice::Surface* record = m_Device->Find(surface);
        EXPECT_NE(record, nullptr);
        static const RenderSurfaceRecordingDevice::Surface none{};
        return record ? *record : none;
    }

    // Initialised in place by a lambda, so the surface is complete before SetUp hands its address
    // to the device. It must live as long as the fixture for the same reason.
    RenderSurfaceBase m_BackColor = [] {
        RenderSurfaceBase s;
        s.width = 320;
        s.height = 200;
        s.colorSurface = 1;
        s.backBuffer = 1;
        return s;
    }();
    RenderSurfaceBase m_BackDepth = [] {
        RenderSurfaceBase s;
        s.width = 320;
        s.height = 200;
        s.backBuffer = 1;
        return s;
    }();
};

TEST_F(RenderTextureTest, CreationRefusalsLogTheirReasonAndMakeNothing)
{
    // A refusal can come from the description or from the device, hence arrange gets both the
    // texture and the capabilities. Each case spoils one thing in a 256 by 256 texture that could
    // otherwise be created.
    struct Case {
        const char* name;
        std::function<void(RenderTexture&, GraphicsCaps&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"zero width", [](RenderTexture& t, GraphicsCaps&) { t.SetWidth(0); },
         "RenderTexture.Create failed: width & height must be larger than 0"},
        {"cube not square",
         [](RenderTexture& t, GraphicsCaps&) {
             t.SetDimension(kTexDimCUBE);
             t.SetHeight(128);
         },
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {"too large, not a power of two",
         [](RenderTexture& t, GraphicsCaps&) {
             // 1000 is over the limit of 512 and isn't a power of two, so halving doesn't apply
             // and the size is refused outright.
             t.SetWidth(1000);
             t.SetHeight(1000);
         },
         "RenderTexture.Create failed: requested size is too large."},
        {"tiny maximum",
         [](RenderTexture& t, GraphicsCaps& caps) {
             // Halving stops at 4 pixels a side, which is still above a maximum of 2, so no number
             // of halvings makes this texture fit.
             t.SetWidth(1024);
             caps.maxRenderTextureSize = 2;
         },
         "RenderTexture.Create failed: maxRenderTextureSize is too small"},
        {"format", [](RenderTexture&, GraphicsCaps& caps) { caps.renderTextureFormatSupport[kRTFormatARGB32] = false; },
         "RenderTexture.Create failed: format unsupported."},
        {"npot",
         [](RenderTexture& t, GraphicsCaps& caps) {
             // 100 is well within the limit of 512, which leaves the missing support for such
             // sizes as the one reason to refuse.
             t.SetWidth(100);
             caps.npotRenderTextures = 0;
         },
         "RenderTexture.Create failed: non-power-of-two sizes not supported."},
        {"cube support",
         [](RenderTexture& t, GraphicsCaps& caps) {
             t.SetDimension(kTexDimCUBE);
             caps.hasRenderToCubeMap = false;
         },
         "RenderTexture.Create failed: cubemap not supported."},
        {"depth cube",
         [](RenderTexture& t, GraphicsCaps&) {
             // Cube maps are supported here, yet a depth format on one is refused with the same
             // message as missing cube support.
             t.SetDimension(kTexDimCUBE);
             t.SetColorFormat(kRTFormatDepth);
         },
         "RenderTexture.Create failed: cubemap not supported."},
        {"volume",
         [](RenderTexture& t, GraphicsCaps& caps) {
             t.SetDimension(kTexDim3D);
             caps.has3DTextures = false;
         },
         "RenderTexture.Create failed: volume texture not supported."},
        {"device", [this](RenderTexture&, GraphicsCaps&) { m_Device->failDepthSurfaces = true; },
         "RenderTexture.Create failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capabilities are copied for each case and put back at its end, so that no case
        // inherits what an earlier one switched off.
        const GraphicsCaps saved = Caps();
        RenderTexture* texture = MakeRT(256, 256);
        // The case is applied after MakeRT has awakened the texture. Done earlier, AwakeFromLoad
        // would repair some of them: a zero width becomes 1 and a cube's height is set to its
        // width.
        c.arrange(*texture, Caps());
        ConsoleCapture console;
        EXPECT_FALSE(texture->Create());
        EXPECT_TRUE(console.Contains(c.message)) << console.Text();
        EXPECT_FALSE(texture->IsCreated());
        // A refusal must leave nothing behind. This matters most in the device case, where the
        // depth surface fails and any surface made before it has to be given back.
        EXPECT_EQ(m_Device->liveSurfaces, 0);
        EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, 0);
        DeleteObject(texture);
        Caps() = saved;
        // This switch belongs to the device and not to the capabilities, so restoring those
        // doesn't turn it off.
        m_Device->failDepthSurfaces = false;
    }
    // Without render-texture support nothing is said.
    Caps().hasRenderToTexture = false;
    RenderTexture* texture = MakeRT(256, 256);
    ConsoleCapture console;
    EXPECT_FALSE(texture->Create());
    // The same 256 by 256 texture is refused again, but silently: an empty console is the
    // expectation here, not a missing check.
    EXPECT_EQ(console.Size(), 0u);
    EXPECT_FALSE(RenderTexture::IsEnabled());
    DeleteObject(texture);
}

TEST_F(RenderTextureTest, APowerOfTwoSizeTheDeviceRefusesIsHalvedUntilItFits)
{
    // Both sides are halved together, which keeps the proportions: 2048 by 1024 becomes 1024 by
    // 512, then 512 by 256, where the longer side meets the limit.
    RenderTexture* texture = MakeRT(2048, 1024);
    EXPECT_TRUE(texture->Create());
    EXPECT_EQ(texture->GetWidth(), 512);
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_EQ(Record(texture->GetColorSurface()).width, 512);
    // The texel size has to follow the reduced width. A value still based on the requested size
    // would be 1/2048.
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[0], 1.0f / 512);
    // Halving stops at 4 pixels a side.
    Caps().maxRenderTextureSize = 4;
    // The width is already at the floor and stays 4 while the height goes 64, 32, 16, 8, 4. The
    // result is square although the request was not.
    RenderTexture* small = MakeRT(4, 64);
    EXPECT_TRUE(small->Create());
    EXPECT_EQ(small->GetWidth(), 4);
    EXPECT_EQ(small->GetHeight(), 4);
    DeleteObject(texture);
    DeleteObject(small);
}

TEST_F(RenderTextureTest, SurfacesGetTheTextureIdsFlagsAndFormatsOfTheirKind)
{
    // The columns say which surface carries which texture ID. The colour surface, the resolve
    // surface or the depth surface can hold the texture's own ID, and the depth surface can hold
    // the secondary one instead.
    struct Case {
        const char* name;
        std::function<void(RenderTexture&)> arrange;
        bool colorHasTextureID, resolve, depthHasSecondID, depthHasTextureID;
        SInt32 samples;
        UInt32 colorFlags, depthFlags;
        SInt32 depthFormat;
    };
    const Case cases[] = {
        {"plain", [](RenderTexture&) {}, true, false, true, false, 1, kSurfaceCreateAutoGenMips, 0, 2},
        {"4x multisampled", [](RenderTexture& t) { t.SetAntiAliasing(4); }, false, true, false, false, 4,
         kSurfaceCreateAutoGenMips, 0, 2},
        {"mipmapped sRGB without depth",
         [](RenderTexture& t) {
             // Even without a depth buffer a depth surface is registered, with format 0 and the
             // flag for one that is never used. Manual mip generation is accepted here because
             // depth was removed before it was asked for.
             t.SetDepthFormat(kDepthFormatNone);
             t.SetMipMap(true);
             t.SetGenerateMips(false);
             t.SetSRGBReadWrite(true);  // gamma player: stays off
         },
         true, false, false, false, 1, kSurfaceCreateMipmap, kSurfaceCreateNeverUsed, 0},
        {"depth texture without a depth buffer",
         [](RenderTexture& t) {
             // The depth surface takes the texture's own ID and the colour surface is marked as
             // never used. The missing depth buffer is replaced by format 1, and a warning says
             // so.
             t.SetColorFormat(kRTFormatDepth);
             t.SetDepthFormat(kDepthFormatNone);
         },
         false, false, false, true, 1, kSurfaceCreateAutoGenMips | kSurfaceCreateNeverUsed, 0, 1},
        {"shadow map with the depth option",
         [](RenderTexture& t) {
             // This is the one case with the depth option on, and the one where 0x20 is expected
             // beside the shadow map flag.
             t.SetColorFormat(kRTFormatShadowMap);
             t.SetDepthOption(true);
         },
         false, false, false, true, 1, kSurfaceCreateAutoGenMips | kSurfaceCreateNeverUsed,
         kSurfaceCreateShadowmap | 0x20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* texture = MakeRT(64, 64);
        // The setters must run before Create, since they are refused on a created texture.
        c.arrange(*texture);
        ConsoleCapture console;
        ASSERT_TRUE(texture->Create());
        const auto& color = Record(texture->GetColorSurface());
        const auto& depth = Record(texture->GetDepthSurface());
        EXPECT_EQ(color.texture, c.colorHasTextureID ? texture->GetTextureID() : 0);
        EXPECT_EQ(color.samples, c.samples);
        EXPECT_EQ(color.flags, c.colorFlags);
        EXPECT_EQ(depth.flags, c.depthFlags);
        EXPECT_EQ(depth.format, c.depthFormat);
        EXPECT_EQ(texture->GetDepthFormat(), c.depthFormat);
        // The depth surface holds the secondary ID when depth is sampled beside colour, the
        // texture's own ID when depth is the texture, and 0 when it can't be sampled.
        EXPECT_EQ(depth.texture, c.depthHasSecondID    ? texture->GetSecondaryTextureID()
                                 : c.depthHasTextureID ? texture->GetTextureID()
                                                       : 0);
        EXPECT_EQ(texture->IsDepthSampledThroughSecondaryID(), c.depthHasSecondID);
        ASSERT_EQ(texture->GetResolveSurface() != nullptr, c.resolve);
        if (c.resolve) {
            const auto& resolve = Record(texture->GetResolveSurface());
            EXPECT_EQ(resolve.texture, texture->GetTextureID());
            EXPECT_EQ(resolve.samples, 1);
            // The resolve surface is expected to repeat the colour surface's flags with 0x200
            // added, whatever those flags are.
            EXPECT_EQ(resolve.flags, c.colorFlags | 0x200u);
        }
        const bool warned = console.Contains(
            "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
            "Changing to a 16 bit depth buffer.");
        // Format 1 serves as the sign of a replaced depth buffer: no case asks for it, so the
        // warning must appear exactly where it turns up.
        EXPECT_EQ(warned, c.depthFormat == 1);
        DeleteObject(texture);
        EXPECT_EQ(m_Device->liveSurfaces, 0);
    }
}

TEST_F(RenderTextureTest, MemoryIsAccountedWhileCreated)
{
    struct Case {
        const char* name;
        std::function<void(RenderTexture&)> arrange;
        SInt64 bytes;
    };
    // The expected sizes are spelled out as sums. For 64 by 32, colour and depth at 4 bytes each
    // give 16384. Four samples of 8 bytes give 65536, with nothing added for the resolve surface.
    // The mip chain adds a third of the colour level in whole numbers: 8192 + 2730 + 8192 is 19114
    // bytes.
    const Case cases[] = {
        {"ARGB32 + 24-bit depth", [](RenderTexture&) {}, 64 * 32 * (4 + 4)},
        {"4x half, no depth",
         [](RenderTexture& t) {
             t.SetColorFormat(kRTFormatARGBHalf);
             t.SetDepthFormat(kDepthFormatNone);
             t.SetAntiAliasing(4);
         },
         4 * 64 * 32 * 8},
        {"mipmapped", [](RenderTexture& t) { t.SetMipMap(true); }, 64 * 32 * 4 + 64 * 32 * 4 / 3 + 64 * 32 * 4},
        {"native depth", [](RenderTexture& t) { t.SetColorFormat(kRTFormatDepth); }, 64 * 32 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* texture = MakeRT(64, 32);
        c.arrange(*texture);
        // The size is worked out from the description and is known before any surface exists.
        // Create must then add the same figure to the frame statistics.
        EXPECT_EQ(SInt64(texture->GetRuntimeMemorySize()), c.bytes);
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, c.bytes);
        texture->Release();
        // Release has to take off exactly what Create added, or the total would drift as textures
        // come and go.
        EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, 0);
        EXPECT_EQ(texture->GetAccountedMemory(), 0);
        DeleteObject(texture);
    }
    // A cube map counts six faces.
    RenderTexture* cube = MakeRT(16, 16, false);
    // This cube is never awakened or created, so the figure of 6144 bytes rests on its description
    // alone.
    cube->SetDimension(kTexDimCUBE);
    cube->SetDepthFormat(kDepthFormatNone);
    EXPECT_EQ(cube->GetRuntimeMemorySize(), size_t(6 * 16 * 16 * 4));
    DeleteObject(cube);
}

TEST_F(RenderTextureTest, SettersAreRefusedOnceCreatedAndCheckTheirValues)
{
    RenderTexture* texture = MakeRT(64, 64);
    {
        // None of these three values is accepted, and the getters below show that a refused value
        // leaves the earlier setting in place instead of moving to a neighbouring one.
        ConsoleCapture console;
        texture->SetAntiAliasing(3);
        EXPECT_TRUE(console.Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
        texture->SetDepthFormat(3);
        EXPECT_TRUE(console.Contains("Invalid DepthBufferFormat!"));
        texture->SetColorFormat(RenderTextureFormat(22));
        EXPECT_TRUE(console.Contains("Invalid RenderTextureFormat!"));
        EXPECT_EQ(texture->GetAntiAliasing(), 1);
        EXPECT_EQ(texture->GetDepthFormat(), 2);
        EXPECT_EQ(texture->GetColorFormat(), kRTFormatARGB32);
    }
    {
        // Manual mip generation of a mipmapped texture with depth is turned back on.
        ConsoleCapture console;
        // Mipmapping has to be on before manual generation is asked for, as the conflict lies in
        // the combination with the depth buffer.
        texture->SetMipMap(true);
        texture->SetGenerateMips(false);
        EXPECT_TRUE(console.Contains("Mipmapped RenderTextures with manual mip generation can't have depth buffer"));
        EXPECT_TRUE(texture->GetGenerateMips());
        // Switched off again so that asking for mipmaps on the created texture further down is a
        // real change.
        texture->SetMipMap(false);
    }
    // The default format is turned into a concrete one when it is set, so the getter reports
    // ARGB32 and not the placeholder.
    texture->SetColorFormat(kRTFormatDefault);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatARGB32);
    // From here on the texture has surfaces, and its description has to keep matching them.
    ASSERT_TRUE(texture->Create());
    struct Case {
        std::function<void(RenderTexture&)> set;
        const char* message;
    };
    const Case cases[] = {
        {[](RenderTexture& t) { t.SetWidth(32); }, "Can't resize already created RenderTexture"},
        {[](RenderTexture& t) { t.SetHeight(32); }, "Can't resize already created RenderTexture"},
        {[](RenderTexture& t) { t.SetDimension(kTexDimCUBE); },
         "Setting dimension of already created render texture is not supported!"},
        {[](RenderTexture& t) { t.SetAntiAliasing(4); },
         "Setting anti-aliasing of already created render texture is not supported!"},
        {[](RenderTexture& t) { t.SetMipMap(true); },
         "Setting mipmap mode of already render texture is not supported!"},
        {[](RenderTexture& t) { t.SetGenerateMips(false); },
         "Can't change mipmap generation of already created RenderTexture"},
        {[](RenderTexture& t) { t.SetSRGBReadWrite(true); }, "Can't change sRGB mode of already created RenderTexture"},
        {[](RenderTexture& t) { t.SetDepthFormat(1); }, "Can't change depth format of already created RenderTexture"},
        {[](RenderTexture& t) { t.SetColorFormat(kRTFormatR8); },
         "Can't change color format of already created RenderTexture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ConsoleCapture console;
        c.set(*texture);
        EXPECT_TRUE(console.Contains(c.message)) << console.Text();
    }
    // The refused calls asked for 32 pixels, 4 samples, R8 and a cube map, so finding the earlier
    // values shows that the setters did more than log.
    EXPECT_EQ(texture->GetWidth(), 64);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatARGB32);
    EXPECT_EQ(texture->GetDimension(), kTexDim2D);
    DeleteObject(texture);
}

TEST_F(RenderTextureTest, AwakeningSanitisesTheDescription)
{
    // Left unawakened so that the mismatched height is still there when AwakeFromLoad is called.
    // The width wins: 128 by 64 becomes 128 by 128.
    RenderTexture* cube = MakeRT(128, 64, false);
    cube->SetDimension(kTexDimCUBE);
    cube->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(cube->GetHeight(), 128);

    Caps().hasHalfRenderTextureFiltering = false;  // whatever a device earlier in the process offered
    RenderTexture* odd = MakeRT(100, 64, false);
    // Two settings are expected to be overruled on one texture: repeat becomes clamp at a width of
    // 100, and filtering drops to nearest for a half-float format the device can't filter.
    odd->GetSettings().m_WrapMode = kTexWrapRepeat;
    odd->SetColorFormat(kRTFormatARGBHalf);
    odd->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(odd->GetSettings().m_WrapMode, kTexWrapClamp);
    EXPECT_EQ(odd->GetSettings().m_FilterMode, kTexFilterNearest);
    // The two textures alive are the ones listed, and each deletion must take its texture off the
    // list. A stale entry would be reached by a later walk over all render textures.
    EXPECT_EQ(RenderTexture::ListedCount(), 2u);
    DeleteObject(cube);
    EXPECT_EQ(RenderTexture::ListedCount(), 1u);
    DeleteObject(odd);
    EXPECT_EQ(RenderTexture::ListedCount(), 0u);
}

TEST_F(RenderTextureTest, AStoredDescriptionRoundTripsAndOutOfRangeFormatsFallBack)
{
    RenderTexture* texture = MakeRT(96, 48);
    // The values differ from those of a fresh texture, which has 1 sample, depth format 2 and
    // ARGB32, so a field lost on the way would show up.
    texture->SetAntiAliasing(2);
    texture->SetDepthFormat(kDepthFormat16);
    texture->SetColorFormat(kRTFormatRGHalf);
    texture->SetMipMap(true);
    texture->GetSettings().m_MipBias = 0.5f;
    std::vector<UInt8> bytes = ObjectTest::WriteObject(*texture);
    // The copy is read first and awakened afterwards, the order of a real load, because awakening
    // works on the fields that were read.
    RenderTexture* copy = MakeRT(1, 1, false);
    ObjectTest::ReadObject(*copy, bytes, false);
    copy->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(copy->GetWidth(), 96);
    EXPECT_EQ(copy->GetHeight(), 48);
    EXPECT_EQ(copy->GetAntiAliasing(), 2);
    EXPECT_EQ(copy->GetDepthFormat(), 1);
    EXPECT_EQ(copy->GetColorFormat(), kRTFormatRGHalf);
    EXPECT_TRUE(copy->GetMipMap());
    EXPECT_FLOAT_EQ(copy->GetSettings().m_MipBias, 0.5f);

    // Formats past the tables and a zero size: the defaults and 1 pixel, never an index out of range.
    const size_t colorFormatAt = bytes.size() - 4 * 4 - 4 - 4;  // before the settings and the three bools
    // Offsets are counted back from the end: 16 bytes of settings, 4 for the bools and 4 for the
    // format itself put the colour format at size - 24. The depth format is then at size - 28 and
    // the width at size - 40, with two other four-byte fields between them. A field added to the
    // stored layout moves these places.
    const size_t depthFormatAt = colorFormatAt - 4;
    // One format is above the valid range and the other below zero, so both ends of the range
    // check are covered.
    const SInt32 badColor = 1000, badDepth = -7, zero = 0;
    std::memcpy(&bytes[colorFormatAt], &badColor, 4);
    std::memcpy(&bytes[depthFormatAt], &badDepth, 4);
    std::memcpy(&bytes[depthFormatAt - 12], &zero, 4);  // m_Width
    RenderTexture* corrupt = MakeRT(1, 1, false);
    ObjectTest::ReadObject(*corrupt, bytes, false);
    corrupt->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(corrupt->GetColorFormat(), kRTFormatARGB32);
    // The fallback is the default format 2 and not the 16-bit depth that the bytes held before
    // they were overwritten.
    EXPECT_EQ(corrupt->GetDepthFormat(), 2);
    EXPECT_EQ(corrupt->GetWidth(), 1);
    // Creating it shows that the repaired description as a whole is usable, not just that single
    // fields look right.
    EXPECT_TRUE(corrupt->Create());
    DeleteObject(texture);
    DeleteObject(copy);
    DeleteObject(corrupt);
}

TEST_F(RenderTextureTest, SetActiveBindsClampsTheMipSetsTheViewportAndResolvesThePreviousTarget)
{
    RenderTexture* msaa = MakeRT(64, 32);
    msaa->SetAntiAliasing(4);
    RenderTexture* plain = MakeRT(64, 64);
    // Neither texture has been created by the test. SetActive makes the surfaces when they are
    // missing, which is why the sample count is set before this call.
    ASSERT_TRUE(RenderTexture::SetActive(msaa, 0, -1, 0));
    EXPECT_EQ(RenderTexture::GetActive(), msaa);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), msaa->GetColorSurface());
    SInt32 viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 32);
    // Projection is inverted while a texture is the target and goes back to normal for the back
    // buffer, as checked further down.
    EXPECT_TRUE(m_Device->invertProjection);
    // A texture is resolved when it stops being the target. The back buffer was the target before,
    // so nothing is due yet.
    EXPECT_TRUE(m_Device->resolves.empty());

    // Level 5 of a texture without mipmaps binds level 0; leaving the multisampled one resolves it.
    RenderTexture::SetActive(plain, 5, -1, 0);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), plain->GetColorSurface());
    // The list must hold exactly one entry, from the multisampled surface to the resolve surface
    // of the same texture.
    ASSERT_EQ(m_Device->resolves.size(), 1u);
    EXPECT_EQ(m_Device->resolves[0].first, msaa->GetColorSurface());
    EXPECT_EQ(m_Device->resolves[0].second, msaa->GetResolveSurface());
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 64);

    // The back buffer takes the screen window rectangle of the cameras, when they have one.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), &m_BackColor);
    EXPECT_FALSE(m_Device->invertProjection);
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);
    // Returning true says that the rectangle was filled in. It then replaces the full 320 by 200
    // area used just before, when no hook was installed.
    SetRenderTextureCameraHooks({.screenWindowRect = [](int32_t rect[4]) {
        rect[0] = 10, rect[1] = 20, rect[2] = 30, rect[3] = 40;
        return true;
    }});
    // The back buffer is already active, yet the viewport must be set again, or the new rectangle
    // would have no effect.
    RenderTexture::SetActive(nullptr);
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[3], 40);

    // One-shot load and store requests go into the set-up and are cleared on the surface; flag 4 asks for a
    // don't-care load instead.
    plain->GetColorSurface()->loadAction = 1;
    plain->GetColorSurface()->storeAction = 1;
    RenderTexture::SetActive(plain, 0, -1, RenderTexture::kDontCareColorLoad);
    // Had the requests stayed on the surface, every later binding would repeat them.
    EXPECT_EQ(plain->GetColorSurface()->loadAction, 0);
    EXPECT_EQ(plain->GetColorSurface()->storeAction, 0);
    DeleteObject(msaa);
    DeleteObject(plain);
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureLogsOnceAndTheBackBufferBecomesActive)
{
    RenderTexture* texture = MakeRT(32, 32);
    RenderTexture::SetActive(texture);
    ConsoleCapture console;
    // The device is still drawing to these surfaces, so releasing them also has to move it back to
    // the back buffer.
    texture->Release();
    EXPECT_EQ(console.Count("Releasing render texture that is set to be RenderTexture.active!"), 1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), &m_BackColor);
    // The texture is neither active nor created now. The count stays at 1, so a second release is
    // harmless and silent.
    texture->Release();
    EXPECT_EQ(console.Count("Releasing render texture"), 1);
    // Deleting an active texture does the same rather than leave the device pointing at it.
    RenderTexture::SetActive(texture);
    // Making the released texture active gave it surfaces again, so this deletion has both an
    // active target and live surfaces to clear up.
    DeleteObject(texture);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device->liveSurfaces, 0);
}

TEST_F(RenderTextureTest, CopyFromCurrentTargetClipsToTheTexture)
{
    RenderTexture* texture = MakeRT(64, 64);
    // The request spans -10 to 90 across and 0 to 100 down. Cut to the texture, that is 0 to 64
    // both ways, hence a grab of 64 by 64 at the origin. The texture also had no surfaces before
    // this call.
    texture->CopyFromCurrentTarget(-10, 0, 100, 100);
    ASSERT_EQ(m_Device->grabs.size(), 1u);
    EXPECT_EQ(m_Device->grabs[0].color, texture->GetColorSurface());
    EXPECT_EQ(m_Device->grabs[0].x, 0);
    EXPECT_EQ(m_Device->grabs[0].y, 0);
    EXPECT_EQ(m_Device->grabs[0].width, 64);
    EXPECT_EQ(m_Device->grabs[0].height, 64);
    EXPECT_EQ(m_Device->GetFrameStats().renderTextureGrabs, 1);
    // A multisampled texture is grabbed into its resolve surface.
    RenderTexture* msaa = MakeRT(16, 16);
    msaa->SetAntiAliasing(2);
    // This rectangle lies wholly inside the 16 by 16 texture, so the target surface is the one
    // thing under test.
    msaa->CopyFromCurrentTarget(4, 4, 8, 8);
    ASSERT_EQ(m_Device->grabs.size(), 2u);
    EXPECT_EQ(m_Device->grabs[1].color, msaa->GetResolveSurface());
    DeleteObject(texture);
    DeleteObject(msaa);
}

TEST_F(RenderTextureTest, ReleaseAllAndDiscardReachEverySurface)
{
    RenderTexture* a = MakeRT(16, 16);
    RenderTexture* b = MakeRT(16, 16);
    b->SetAntiAliasing(2);
    ASSERT_TRUE(a->Create());
    ASSERT_TRUE(b->Create());
    // All three entries come from this one texture, as the other isn't multisampled and isn't
    // discarded.
    b->DiscardContents(true, true);
    EXPECT_EQ(m_Device->discarded.size(), 3u);  // colour, resolve, depth
    // Making one of them active checks that releasing everything also brings the back buffer back
    // as the target.
    RenderTexture::SetActive(a);
    // Called through the hook table, the route open to code that doesn't know the render texture
    // class. The surfaces go but the objects remain, so both still have to be deleted below.
    GetGfxTextureHooks().releaseAllRenderTextures();
    EXPECT_FALSE(a->IsCreated());
    EXPECT_FALSE(b->IsCreated());
    EXPECT_EQ(m_Device->liveSurfaces, 0);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(RenderTextureTest, AGlobalRenderTextureIsBoundToTheGlobalProperty)
{
    RenderTexture* texture = MakeRT(32, 16);
    // With nowhere to put the binding the call must do nothing and not crash. The same call is
    // repeated once the properties exist.
    SetGlobalRenderTexture(texture, "_GrabTexture");  // no global properties: nothing
    Tessary::CreateGlobalProperties();
    SetGlobalRenderTexture(texture, "_GrabTexture");
    const FastPropertyName name = FastPropertyName::FromString("_GrabTexture");
    EXPECT_TRUE(Tessary::GetGlobalProperties()->sheet.HasProperty(name));
    const Tessary::PropertySheet::TextureProperty& bound =
        Tessary::GetGlobalProperties()->sheet.GetTexEnvsMap().at(name.index);
    // The binding keeps both the texture object and its device ID, and the two have to agree.
    EXPECT_EQ(bound.texEnv->GetRegisteredTexture(), texture);
    EXPECT_EQ(bound.texEnv->GetTexture(), texture->GetTextureID());
    EXPECT_EQ(*bound.scaleOffsetValue, Vector4f(1, 1, 0, 0));
    // The texture is taken out of the global sheet first, so that neither the sheet nor its
    // destruction meets a binding to a texture about to be deleted.
    Tessary::GetGlobalProperties()->sheet.SetTexture(name, nullptr);
    Tessary::DestroyGlobalProperties();
    DeleteObject(texture);
}

}  // namespace
