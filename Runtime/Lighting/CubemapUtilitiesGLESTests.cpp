// The cubemap passes on the OpenGL ES 3 device over llvmpipe, with the built-in blend, copy and blur shaders:
// a convolved cube of six flat faces keeps each face's colour at every level, one bright texel spreads over the
// lower levels of its face only, the blend mixes every level, the face mask keeps the other faces' pixels, a
// 1-pixel cube walks no level, and without the shaders (or the textures) nothing is drawn.
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Lighting/CubemapUtilities.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "Runtime/Textures/TextureFormat.h"
#include "TestSupport/EngineTestScope.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using CubePixel = std::array<uint8_t, 4>;

// A flat colour per face, in the order +X, -X, +Y, -Y, +Z, -Z, as 8-bit values.
const CubePixel kCubeFaceColours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                       {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 128, 255, 255}};
const CubePixel kCubeGrey = {128, 128, 128, 255};
const CubePixel kCubeBlack = {0, 0, 0, 255};

class CubemapUtilitiesGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallTextureObjectHooks();
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::ShaderAssets});
        if (HasFatalFailure())
            return;
        m_Mapper = ObjectTest::MakeObject<ScriptMapper>();
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
    }
    void TearDown() override
    {
        ReleaseCubeUtilityBuffers();
        RenderTexture::SetActive(nullptr);
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
        MaterialTest::DeleteAllObjects();
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }

    // The built-in shaders the script mapper is to find (by file name).
    void MapShaders(const std::vector<const char*>& files)
    {
        for (const char* file : files) {
            Shader* shader = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource(file));
            ASSERT_TRUE(shader->IsSupported()) << file;
            m_Mapper->AddShader(shader, shader->GetDeclaredName());
        }
    }
    void MapAllShaders()
    {
        MapShaders({"Internal-CubeBlend.shader", "Internal-CubeCopy.shader", "Internal-CubeBlur.shader"});
    }

    // A cube render texture of that size with its mip chain (never generated), every level of every face
    // cleared to grey.
    RenderTexture* MakeCube(int size, RenderTextureFormat format = kRTFormatARGB32)
    {
        auto* texture = ObjectTest::MakeObject<RenderTexture>();
        texture->SetColorFormat(format);
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetDimension(kTexDimCUBE);
        texture->SetDepthFormat(kDepthFormatNone);
        texture->SetMipMap(true);
        texture->SetGenerateMips(false);
        EXPECT_TRUE(texture->Create());
        for (int level = 0; level < texture->CountMipmaps(); ++level)
            for (int face = 0; face < 6; ++face)
                FillLevel(*texture, level, face, kCubeGrey);
        return texture;
    }
    static void FillLevel(RenderTexture& texture, int level, int face, const CubePixel& colour)
    {
        RenderTexture::SetActive(&texture, level, face);
        const float rgba[4] = {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1};
        GetGfxDevice().Clear(1, rgba, 1.0f, 0);  // colour only
        RenderTexture::SetActive(nullptr);
    }
    static void FillFlatFaces(RenderTexture& texture, int level)
    {
        for (int face = 0; face < 6; ++face)
            FillLevel(texture, level, face, kCubeFaceColours[face]);
    }
    // Every pixel of one level of one face.
    std::vector<CubePixel> LevelPixels(RenderTexture& texture, int level, int face)
    {
        const int size = std::max(texture.GetWidth() >> level, 1);
        RenderTexture::SetActive(&texture, level, face);
        std::vector<CubePixel> pixels(size_t(size * size));
        EXPECT_TRUE(Device().CaptureScreenshot(0, 0, size, size, pixels.data()->data()));
        RenderTexture::SetActive(nullptr);
        return pixels;
    }
    // The red channel of every pixel of one level of a half-float face (bound as the device binds it).
    std::vector<float> LevelReds(RenderTexture& texture, int level, int face)
    {
        const int size = std::max(texture.GetWidth() >> level, 1);
        RenderTexture::SetActive(&texture, level, face);
        Device().ApplyTargets();
        std::vector<float> rgba(size_t(size * size * 4));
        glReadPixels(0, 0, size, size, GL_RGBA, GL_FLOAT, rgba.data());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        RenderTexture::SetActive(nullptr);
        std::vector<float> reds;
        for (size_t i = 0; i < rgba.size(); i += 4)
            reds.push_back(rgba[i]);
        return reds;
    }
    // Each pixel of the level within the tolerance of the colour.
    void ExpectLevel(RenderTexture& texture, int level, int face, const CubePixel& want, int tolerance)
    {
        int wrong = 0;
        CubePixel first{};
        for (const CubePixel& got : LevelPixels(texture, level, face)) {
            bool off = false;
            for (int c = 0; c < 3; ++c)
                off = off || std::abs(int(got[size_t(c)]) - int(want[size_t(c)])) > tolerance;
            if (off && wrong++ == 0)
                first = got;
        }
        EXPECT_EQ(wrong, 0) << "level " << level << " face " << face << " first wrong " << int(first[0]) << ","
                            << int(first[1]) << "," << int(first[2]);
    }
    // The probe update's two calls: level 1 alone, then the rest with finishing.
    static std::array<int, 2> ConvolveAsProbe(RenderTexture* a, RenderTexture* b, UInt32 mask)
    {
        return {CubeConvolve(a, b, 0, mask, 1, 1, false), CubeConvolve(a, b, 0, mask, 2, UInt32(-1), true)};
    }

    EngineTestScope m_Engine;
    ScriptMapper* m_Mapper = nullptr;
};

// Six flat faces on a 64-pixel cube through both calls: each face keeps its colour over its whole area at every
// level (the blur stays within the face); the first call, short of the 1-pixel level, answers 0, the finishing
// one 1 (-Z is in the mask).
TEST_F(CubemapUtilitiesGLESTest, ConvolvedFlatFacesKeepTheirColourAtEveryLevel)
{
    MapAllShaders();
    RenderTexture* a = MakeCube(64);
    RenderTexture* b = MakeCube(64);
    FillFlatFaces(*a, 0);
    const std::array<int, 2> results = ConvolveAsProbe(a, b, 0x3F);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 1);
    ASSERT_EQ(a->CountMipmaps(), 7);
    for (int level = 0; level < 7; ++level)
        for (int face = 0; face < 6; ++face)
            ExpectLevel(*a, level, face, kCubeFaceColours[face], 1);
    EXPECT_EQ(a->GetSettings().m_FilterMode, kTexFilterTrilinear);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

// One bright texel (1000) in the middle of the black +Z face of a half-float cube: level 0 keeps it alone; every
// lower level shows it spread (its middle lit but dimmer than the texel, more than one pixel lit while the level
// has several), and the other faces stay black at every level.
TEST_F(CubemapUtilitiesGLESTest, OneBrightTexelSpreadsOverTheLowerLevelsOfItsFace)
{
    MapAllShaders();
    RenderTexture* a = MakeCube(64, kRTFormatARGBHalf);
    RenderTexture* b = MakeCube(64, kRTFormatARGBHalf);
    for (int face = 0; face < 6; ++face)
        FillLevel(*a, 0, face, kCubeBlack);
    RenderTexture::SetActive(a, 0, 4);
    const float bright[4] = {1000, 1000, 1000, 1};
    GetGfxDevice().SetScissorRect(32, 32, 1, 1);
    GetGfxDevice().Clear(1, bright, 1.0f, 0);
    GetGfxDevice().DisableScissor();
    RenderTexture::SetActive(nullptr);

    ConvolveAsProbe(a, b, 0x3F);
    const std::vector<float> top = LevelReds(*a, 0, 4);
    ASSERT_EQ(top.size(), size_t(64 * 64));
    EXPECT_EQ(std::count_if(top.begin(), top.end(), [](float red) { return red > 0.0f; }), 1);
    EXPECT_EQ(top[size_t(32 * 64 + 32)], 1000.0f);
    for (int level = 1; level < 7; ++level) {
        SCOPED_TRACE(level);
        const int size = 64 >> level;
        const std::vector<float> reds = LevelReds(*a, level, 4);
        ASSERT_EQ(reds.size(), size_t(size * size));
        const float middle = reds[size_t((size / 2) * size + size / 2)];
        EXPECT_GT(middle, 0.0f);
        EXPECT_LT(middle, 1000.0f);
        if (size > 1) {
            EXPECT_GT(std::count_if(reds.begin(), reds.end(), [](float red) { return red > 0.0f; }), 1);
        }
        for (int face = 0; face < 6; ++face) {
            if (face == 4)
                continue;
            const std::vector<float> other = LevelReds(*a, level, face);
            EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](float red) { return red == 0.0f; })) << face;
        }
    }
}

// A mask of +X only: +X's levels are blurred from its colour, every other face keeps its grey at every level
// below the top, and the finishing call answers 0 (no -Z).
TEST_F(CubemapUtilitiesGLESTest, AMaskOfOneTouchesOnlyThePositiveXFaces)
{
    MapAllShaders();
    RenderTexture* a = MakeCube(32);
    RenderTexture* b = MakeCube(32);
    FillFlatFaces(*a, 0);
    const std::array<int, 2> results = ConvolveAsProbe(a, b, 1);
    EXPECT_EQ(results[1], 0);
    for (int level = 1; level < a->CountMipmaps(); ++level) {
        ExpectLevel(*a, level, 0, kCubeFaceColours[0], 1);
        for (int face = 1; face < 6; ++face) {
            ExpectLevel(*a, level, face, kCubeGrey, 0);
            ExpectLevel(*b, level, face, kCubeGrey, 0);
        }
    }
}

// A 1-pixel cube: no level to walk, nothing drawn, flag 0.
TEST_F(CubemapUtilitiesGLESTest, AOnePixelCubeWalksNoLevel)
{
    MapAllShaders();
    RenderTexture* a = MakeCube(1);
    RenderTexture* b = MakeCube(1);
    FillFlatFaces(*a, 0);
    EXPECT_EQ(CubeConvolve(a, b, 0, 0x3F, 1, 1, false), 0);
    EXPECT_EQ(CubeConvolve(a, b, 0, 0x3F, 2, UInt32(-1), true), 0);
    for (int face = 0; face < 6; ++face) {
        ExpectLevel(*a, 0, face, kCubeFaceColours[face], 0);
        ExpectLevel(*b, 0, face, kCubeGrey, 0);
    }
}

// A red and a blue cube mixed into a third at every level and face: t 0.25 a quarter of the way, t 1.7 as 1
// (its quads at depth 1.7 are still drawn), t -0.5 as 0.
TEST_F(CubemapUtilitiesGLESTest, TheBlendMixesEveryLevelWithItsFactorClamped)
{
    MapAllShaders();
    RenderTexture* red = MakeCube(16);
    RenderTexture* blue = MakeCube(16);
    for (int level = 0; level < red->CountMipmaps(); ++level)
        for (int face = 0; face < 6; ++face) {
            FillLevel(*red, level, face, {255, 0, 0, 255});
            FillLevel(*blue, level, face, {0, 0, 255, 255});
        }
    struct Case {
        float t;
        CubePixel want;
    };
    const Case kCases[] = {{0.25f, {191, 0, 64, 255}}, {1.7f, {0, 0, 255, 255}}, {-0.5f, {255, 0, 0, 255}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.t);
        RenderTexture* target = MakeCube(16);
        EXPECT_EQ(CubeBlend(red, blue, target, c.t), 1);
        for (int level = 0; level < target->CountMipmaps(); ++level)
            for (int face = 0; face < 6; ++face)
                ExpectLevel(*target, level, face, c.want, 1);
        EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    }
}

// The face quads come from one vertex buffer, made by the first pass on this device (the fixture's device is new
// each test, so a buffer of an earlier device is never drawn from) and deleted at shutdown.
TEST_F(CubemapUtilitiesGLESTest, TheFaceQuadsShareOneBufferTillShutdown)
{
    MapAllShaders();
    auto liveBuffers = [this] {
        int count = 0;
        Device().ForEachVertexBuffer([&count](VertexBuffer*) { ++count; });
        return count;
    };
    const int before = liveBuffers();
    RenderTexture* a = MakeCube(8);
    RenderTexture* b = MakeCube(8);
    EXPECT_EQ(CubeBlend(a, a, b, 1.0f), 1);
    EXPECT_EQ(liveBuffers(), before + 1);
    EXPECT_GE(CubeConvolve(a, b, 0, 63, 1, UInt32(-1), true), 0);
    EXPECT_EQ(liveBuffers(), before + 1);
    ReleaseCubeUtilityBuffers();
    EXPECT_EQ(liveBuffers(), before);
    // Made again by the next pass.
    EXPECT_EQ(CubeBlend(a, a, b, 1.0f), 1);
    EXPECT_EQ(liveBuffers(), before + 1);
    ReleaseCubeUtilityBuffers();
}

// Without its shaders (all, or only the blur missing) or without a texture: the blend answers 0, the
// convolution -1, and no pixel changes.
TEST_F(CubemapUtilitiesGLESTest, MissingShadersOrTexturesDrawNothing)
{
    struct Case {
        const char* name;
        std::vector<const char*> shaders;
        bool nullSecond;
        int blend;
    };
    const Case kCases[] = {
        {"no shaders", {}, false, 0},
        {"no blur", {"Internal-CubeBlend.shader", "Internal-CubeCopy.shader"}, false, 1},
        {"no second texture",
         {"Internal-CubeBlend.shader", "Internal-CubeCopy.shader", "Internal-CubeBlur.shader"},
         true,
         1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MapShaders(c.shaders);
        RenderTexture* a = MakeCube(8);
        RenderTexture* b = MakeCube(8);
        FillFlatFaces(*a, 0);
        EXPECT_EQ(CubeConvolve(a, c.nullSecond ? nullptr : b, 0, 0x3F, 1, UInt32(-1), true), -1);
        for (int level = 0; level < a->CountMipmaps(); ++level)
            for (int face = 0; face < 6; ++face) {
                ExpectLevel(*a, level, face, level == 0 ? kCubeFaceColours[face] : kCubeGrey, 0);
                ExpectLevel(*b, level, face, kCubeGrey, 0);
            }
        if (c.blend == 0) {
            EXPECT_EQ(CubeBlend(a, a, b, 1.0f), 0);
            for (int face = 0; face < 6; ++face)
                ExpectLevel(*b, 0, face, kCubeGrey, 0);
        }
    }
}

}  // namespace
