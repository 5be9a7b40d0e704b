// The capabilities both OpenGL ES devices find on Mesa's llvmpipe, and the probe's text rules.
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

namespace {

// The tests run without Mesa's shader cache, and without it the driver offers no program binaries. The
// capability tests give the driver a cache of their own in the test's folder, kept for no other run; that
// takes effect when the test makes the process's first context (as under CTest).
class CapsTest : public GraphicsDeviceTest {
protected:
    explicit CapsTest(int api) : GraphicsDeviceTest(api) {}
    void SetUp() override
    {
        // The driver's cache settings take effect with the process's first context, so after an
        // earlier one the variables are left alone. The flag also tells ExpectBinaryCache how
        // strict it can be.
        m_DriverCacheSet = !ContextMadeBefore();
        if (m_DriverCacheSet) {
            // The folder comes first because its path goes into the second variable, and both
            // variables must be set before the base SetUp brings up the device.
            m_DriverCache = std::make_unique<TemporaryFolder>();
            m_CacheDisable = std::make_unique<ScopedEnvironment>("MESA_SHADER_CACHE_DISABLE", "false");
            m_CacheDir = std::make_unique<ScopedEnvironment>("MESA_SHADER_CACHE_DIR", m_DriverCache->GetPath().c_str());
        }
        GraphicsDeviceTest::SetUp();
    }
    // Undoes SetUp in reverse: the device goes first, then the variables, and the folder last, so
    // no variable names a folder already given up. Without a cache of its own the pointers are
    // null and the resets do nothing.
    void TearDown() override
    {
        GraphicsDeviceTest::TearDown();
        m_CacheDir.reset();
        m_CacheDisable.reset();
        m_DriverCache.reset();
    }
    // On when the driver offers program binaries, which it does with its cache.
    void ExpectBinaryCache(const GraphicsCaps& caps)
    {
        // Stays 0 if the driver rejects the query, which then counts as offering no formats.
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
        // The exact count is demanded only when this test set up the driver's cache; otherwise the
        // cap just has to agree with what the driver reports.
        if (m_DriverCacheSet) {
            EXPECT_EQ(formats, 1);
        }
        EXPECT_EQ(caps.gles.hasProgramBinaryCache, formats > 0);
        if (caps.gles.hasProgramBinaryCache) {
            // The probe creates this folder while deciding on the cache, so the path must be put
            // together the same way as in ProgramBinaryCacheUsable.
            EXPECT_TRUE(IsDirectory((GetCachesDirectoryPath() + "/VexilShaderCache").c_str()));
        }
    }

    bool m_DriverCacheSet = false;
    std::unique_ptr<TemporaryFolder> m_DriverCache;
    std::unique_ptr<ScopedEnvironment> m_CacheDisable;
    std::unique_ptr<ScopedEnvironment> m_CacheDir;
};

// What both devices find.
void ExpectCommonCaps(const GraphicsCaps& caps)
{
    // A substring test, because the renderer text holds more than the name.
    EXPECT_NE(caps.renderer.find("llvmpipe"), std::string::npos) << caps.renderer;
    EXPECT_NE(caps.vendor.find("Mesa"), std::string::npos) << caps.vendor;
    EXPECT_EQ(caps.fullVersion, caps.version);
    // Holds for the 2.0 device too: the number is parsed from the driver's version text, and Mesa
    // answers with a 3.x version there as well.
    EXPECT_EQ(caps.gles.majorVersion, 3);
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_EQ(caps.alwaysBoundChannels, 4u);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxTextureUnits, caps.maxShaderTextureUnits);
    EXPECT_GE(caps.maxTextureSize, 2048);
    EXPECT_GE(caps.maxRenderTextureSize, 2048);
    EXPECT_TRUE(caps.hasTiledGPU);
    // The probe sets this whatever the renderer says, which is why tiledClearQuirk is expected on
    // a software rasteriser.
    EXPECT_TRUE(caps.gles.isPowerVR);
    EXPECT_FALSE(caps.gles.isAdreno);
    EXPECT_TRUE(caps.gles.tiledClearQuirk);
    EXPECT_FALSE(caps.gles.adrenoClearQuirk);
    EXPECT_TRUE(caps.gles.hasKHRDebug);
    EXPECT_TRUE(caps.gles.hasRenderToMipLevel);
    EXPECT_FALSE(caps.gles.hasAlphaTestQCOM);
    EXPECT_FALSE(caps.hasShadowCollectorPass);
    EXPECT_FALSE(caps.lightPassFlag);

    // Compressed formats: S3TC, ETC1 and ASTC on; PVRTC and ATC off.
    EXPECT_TRUE(caps.hasS3TC);
    // The two ASTC entries are the ends of the range that one loop fills, so they catch a wrong
    // bound.
    for (TextureFormat format : {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatETC_RGB4,
                                 kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12})
        EXPECT_TRUE(caps.textureFormatSupport[format]) << format;
    for (TextureFormat format : {kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA4, kTexFormatATC_RGB4, kTexFormatATC_RGBA8,
                                 kTexFormatARGB4444, kTexFormatARGB32, kTexFormatR16})
        EXPECT_FALSE(caps.textureFormatSupport[format]) << format;
    // The first five are not assigned by ProbeTextureFormats and show the defaults surviving; the
    // last three depend on extensions.
    for (TextureFormat format : {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatRGB565,
                                 kTexFormatRGBA4444, kTexFormatBGRA32, kTexFormatRGBAHalf, kTexFormatRGBAFloat})
        EXPECT_TRUE(caps.textureFormatSupport[format]) << format;

    // kRTFormatDefault and kRTFormatDefaultHDR are not set by name in the render-texture probe, so
    // they check defaults, while most of the others come from a real framebuffer trial.
    for (RenderTextureFormat format :
         {kRTFormatARGB32, kRTFormatDepth, kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555, kRTFormatARGBHalf,
          kRTFormatRHalf, kRTFormatRGHalf, kRTFormatRFloat, kRTFormatRGFloat, kRTFormatR8, kRTFormatDefault,
          kRTFormatDefaultHDR})
        EXPECT_TRUE(caps.renderTextureFormatSupport[format]) << format;
    EXPECT_FALSE(caps.renderTextureFormatSupport[kRTFormatARGB64]);
    EXPECT_TRUE(caps.renderPath2Usable);
    EXPECT_FALSE(caps.hasNativeQuad);
    // Bits 1, 2, 3 and 7 of the mask.
    EXPECT_EQ(caps.defaultChannelMask, 0x8Eu);
}

class GraphicsCapsES3Test : public CapsTest {
protected:
    // The argument picks the OpenGL ES version of the device the fixture brings up.
    GraphicsCapsES3Test() : CapsTest(3) {}
};

TEST_F(GraphicsCapsES3Test, Golden)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(Device().GetRenderer(), kGfxRendererOpenGLES30);
    ExpectCommonCaps(caps);
    ExpectBinaryCache(caps);
    EXPECT_EQ(caps.gles.maxAttributes, 11);  // the driver has 16
    EXPECT_EQ(caps.gles.maxSamples, 4);
    EXPECT_TRUE(caps.hasMultiSample);
    // Follows the multisampled render-to-texture extensions, not hasMultiSample, so it can be
    // false while multisampling works.
    EXPECT_FALSE(caps.hasMultiSampleAutoResolve);
    EXPECT_EQ(caps.gles.glslVersion, 300);
    EXPECT_EQ(caps.gles.samplesQuery, 0x8D57u);
    EXPECT_EQ(caps.gles.halfFloatVertexType, 0x140Bu);  // GL_HALF_FLOAT
    EXPECT_EQ(caps.gles.etc1Format, 0x9274u);           // GL_COMPRESSED_RGB8_ETC2
    EXPECT_TRUE(caps.gles.hasUniformBuffers);
    // Differs from hasUniformBuffers only on an Adreno.
    EXPECT_TRUE(caps.gles.useUniformBuffers);
    EXPECT_EQ(caps.gles.maxUniformBlockSize, 65536);
    EXPECT_TRUE(caps.gles.hasDiscardFramebuffer && caps.gles.hasDrawBuffersCore && caps.gles.hasMapBufferRange);
    EXPECT_FALSE(caps.gles.hasMapBuffer);
    EXPECT_TRUE(caps.gles.acceptsSizedInternalFormats);
    EXPECT_TRUE(caps.gles.fragmentHighPrecision);
    EXPECT_TRUE(caps.hasGPUSkinning);
    EXPECT_TRUE(caps.has3DTextures);
    EXPECT_TRUE(caps.allowsRenderPath3);
    EXPECT_TRUE(caps.renderPath3Usable);  // four simultaneous targets and more
    EXPECT_EQ(caps.npotTextures, 2);
    // Also the upper bound of the probe's clamp, so a driver with more attachments would give the
    // same number.
    EXPECT_EQ(caps.maxRenderTargets, 8);
    EXPECT_FALSE(caps.pointShadowsInARGB32);
    EXPECT_FALSE(caps.hasByteVertices);
    EXPECT_FALSE(caps.disableSoftShadows);
    // The ends of the EAC and ETC2 range and one format from it; the range is on for 3.0 and off
    // for 2.0, as the other Golden test checks.
    for (TextureFormat format : {kTexFormatEAC_R, kTexFormatETC2_RGB, kTexFormatETC2_RGBA8})
        EXPECT_TRUE(caps.textureFormatSupport[format]) << format;
    for (RenderTextureFormat format : {kRTFormatShadowMap, kRTFormatARGBFloat, kRTFormatARGB2101010, kRTFormatARGBInt,
                                       kRTFormatRGInt, kRTFormatRInt})
        EXPECT_TRUE(caps.renderTextureFormatSupport[format]) << format;
    EXPECT_TRUE(caps.hasNativeShadowMap);
}

class GraphicsCapsES2Test : public CapsTest {
protected:
    GraphicsCapsES2Test() : CapsTest(2) {}
};

TEST_F(GraphicsCapsES2Test, Golden)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(Device().GetRenderer(), kGfxRendererOpenGLES20);
    ExpectCommonCaps(caps);
    ExpectBinaryCache(caps);
    EXPECT_EQ(caps.gles.maxAttributes, 16);  // not cut on 2.0
    EXPECT_EQ(caps.gles.glslVersion, 200);
    EXPECT_EQ(caps.gles.halfFloatVertexType, 0x8D61u);  // GL_HALF_FLOAT_OES
    EXPECT_EQ(caps.gles.etc1Format, 0x8D64u);           // GL_ETC1_RGB8_OES
    // The 2.0 probe writes false here without asking the driver, even though the same driver
    // supports uniform buffers in a 3.0 context.
    EXPECT_FALSE(caps.gles.hasUniformBuffers);
    EXPECT_FALSE(caps.gles.acceptsSizedInternalFormats);
    EXPECT_FALSE(caps.gles.hasDrawBuffersCore);
    EXPECT_FALSE(caps.gles.fragmentHighPrecision);  // neither Tegra nor Adreno
    // Set to 0 without a query, as uniform blocks are not part of 2.0.
    EXPECT_EQ(caps.gles.maxUniformBlockSize, 0);
    // This and allowsRenderPath3 are assigned on the 3.0 path alone, so here they check that a
    // fresh GraphicsCaps has them off.
    EXPECT_FALSE(caps.hasGPUSkinning);
    EXPECT_FALSE(caps.allowsRenderPath3);
    EXPECT_FALSE(caps.renderPath3Usable);
    EXPECT_TRUE(caps.pointShadowsInARGB32);
    EXPECT_TRUE(caps.hasByteVertices);
    EXPECT_TRUE(caps.disableSoftShadows);
    for (TextureFormat format : {kTexFormatEAC_R, kTexFormatETC2_RGB, kTexFormatETC2_RGBA8})
        EXPECT_FALSE(caps.textureFormatSupport[format]) << format;
    // No GL_EXT_shadow_samplers; float targets need sized formats, which 2.0 does not pass.
    for (RenderTextureFormat format :
         {kRTFormatShadowMap, kRTFormatARGBFloat, kRTFormatARGBInt, kRTFormatRGInt, kRTFormatRInt})
        EXPECT_FALSE(caps.renderTextureFormatSupport[format]) << format;
    // Without the shadow sampler extension both this cap and the shadow-map render format are off,
    // since they share one flag.
    EXPECT_FALSE(caps.hasNativeShadowMap);
}

// Uses no fixture, because the parser is plain string work and needs no context.
TEST(GraphicsCapsText, VersionTextSplitsIntoMajorVersionAndDriver)
{
    struct Case {
        const char* text;
        SInt32 major;
        const char* driver;
    };
    // Repeated spaces are skipped between the first three parts but kept inside the driver text. A
    // text with fewer than three parts, or not starting with "OpenGL" and "ES", gives 0 and "n/a":
    // "OpenGL 4.6 Core" has three parts but fails on the second.
    const Case kCases[] = {
        {"OpenGL ES 3.0 Mesa 22.3.6 (build 1)", 3, "Mesa 22.3.6 (build 1)"},
        {"OpenGL ES 2.0", 2, "n/a"},
        {"OpenGL  ES   3.2   several  words", 3, "several  words"},
        {"OpenGL ES 3.0 Apple  A7 GPU - 27.10", 3, "Apple  A7 GPU - 27.10"},
        {"OpenGL ES", 0, "n/a"},
        {"OpenGL 4.6 Core", 0, "n/a"},
        {"WebGL 1.0", 0, "n/a"},
        {"", 0, "n/a"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // Starts at a value the parser does not produce for these texts, so the failing cases
        // prove that it writes 0 itself.
        SInt32 major = -1;
        std::string driver;
        ParseGLESVersion(c.text, major, driver);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(driver, c.driver);
    }
}

// Needs the fixture, because the names are looked up in the list of a live driver.
TEST_F(GraphicsCapsES3Test, ExtensionsMatchWholeWordsOnly)
{
    EXPECT_TRUE(IsGLExtensionSupported("GL_KHR_debug"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_KHR_deb"));     // the start of a longer name
    EXPECT_FALSE(IsGLExtensionSupported("KHR_debug"));      // the end of a name
    EXPECT_FALSE(IsGLExtensionSupported("GL_KHR_debug "));  // spaces never match
    EXPECT_FALSE(IsGLExtensionSupported(""));
    EXPECT_FALSE(IsGLExtensionSupported(nullptr));
    // A well-formed name this driver does not list, in line with the PVRTC formats being off.
    EXPECT_FALSE(IsGLExtensionSupported("GL_IMG_texture_compression_pvrtc"));
}

}  // namespace
