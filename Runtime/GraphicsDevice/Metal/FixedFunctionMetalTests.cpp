/*
 * Checks the generated Metal text against stored files, and the device's handling of keys, caches
 * and constants against a test device. The source tests need no device: they build keys by hand
 * and pass them to the generators. The fixture tests set state through the device's public calls,
 * draw one triangle, then look at the compile count, the call log or the bytes in the constant
 * ring. Cached programs are shared by the whole process, so the exact counts expected here assume
 * that a test starts with empty caches.
 */
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/Metal/TestSupport/MetalTestDevice.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Shaders/TextureCombiner.h"
#include "TestSupport/LogCapture.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace FixedFunctionMetalTestsFile {

namespace {

using namespace MetalTest;
using Tessary::TextureCombiner;

struct NamedKey {
    const char* name;
    MetalFixedFunctionKey key;
};
// Fills a key directly, without the clamping and checks of BuildFixedFunctionKey, so a test can
// also describe states the device would not produce.
MetalFixedFunctionKey Key(std::initializer_list<std::pair<UInt32, UInt32>> units, UInt8 flags, UInt8 lights = 0,
                          UInt32 lightTypes = 0, UInt8 cube = 0, UInt8 fog = 0, UInt8 alphaTest = 0)
{
    MetalFixedFunctionKey key;
    for (const auto& unit : units) {
        // The unit count doubles as the write position, which relies on a new key starting at
        // zero. Each pair is the colour word followed by the alpha word.
        key.colorCombiners[key.unitCount] = unit.first;
        key.alphaCombiners[key.unitCount] = unit.second;
        ++key.unitCount;
    }
    key.flags = flags;
    key.lightCount = lights;
    key.lightTypes = lightTypes;
    key.cubeUnits = cube;
    key.fogMode = fog;
    key.alphaTest = alphaTest;
    return key;
}
const UInt32 kTex = TextureCombiner::kSourceTexture, kPrim = TextureCombiner::kSourcePrimary,
             kPrev = TextureCombiner::kSourcePrevious, kConst = TextureCombiner::kSourceConstant,
             kAlpha = TextureCombiner::kArgumentAlpha, kOneMinus = TextureCombiner::kArgumentOneMinus;
const UInt32 kModulate = TextureCombiner::Encode(TextureCombiner::kOpModulate, kTex, kPrim, 0, 1);
const UInt32 kReplaceTexture = TextureCombiner::Encode(TextureCombiner::kOpReplace, kTex, 0, 0, 1);
// Position matters: golden files are found by index, and other tests refer to entries 3 and 10 by
// number. A new key belongs at the end, together with its file name in ReadGolden.
const NamedKey kKeys[] = {
    {"vertex colour only", Key({}, 0)},
    {"two directional lights", Key({}, kFFLighting | kFFAllDirectional | kFFHasNormals | kFFNoVertexColor, 2, 0x11)},
    {"cube stage",
     Key({{kReplaceTexture, TextureCombiner::AlphaCombiner(kReplaceTexture)}}, kFFNoVertexColor, 0, 0, 1)},
    {"alpha test greater", Key({{kModulate, TextureCombiner::AlphaCombiner(kModulate)}}, 0, 0, 0, 0, 0, 5)},
    {"equal words", Key({{kModulate, kModulate}}, 0)},
    {"lerp", Key({{TextureCombiner::Encode(TextureCombiner::kOpLerp, kTex, kPrev | kOneMinus, kConst | kAlpha, 1),
                   TextureCombiner::Encode(TextureCombiner::kOpLerp, kTex, kPrev, kPrim, 1)}},
                 0)},
    {"linear fog", Key({}, kFFNoVertexColor, 0, 0, 0, 1)},
    {"point and spot lights, colour material, specular",
     Key({}, kFFLighting | kFFSeparateSpecular | kFFColorMaterialAmbientDiffuse | kFFHasNormals, 2, 0x02)},
    {"two stages, squared exponential fog",
     Key({{kModulate, TextureCombiner::AlphaCombiner(kModulate)},
          {TextureCombiner::Encode(TextureCombiner::kOpAdd, kPrev, kConst, 0, 2),
           TextureCombiner::Encode(TextureCombiner::kOpMultiplyAdd, kPrev | kAlpha, kTex, kConst, 4)}},
         0, 0, 0, 0, 3)},
    {"emission, exponential fog, alpha never",
     Key({}, kFFLighting | kFFColorMaterialEmission | kFFAllDirectional, 0, 0, 0, 2, 1)},
    {"unknown operation", Key({{0x01010300u, 0x01050304u}}, 0)},
    {"subtract, lighting without normals",
     Key({{TextureCombiner::Encode(TextureCombiner::kOpSubtract, kPrev, kTex | kOneMinus, 0, 1),
           TextureCombiner::AlphaCombiner(kReplaceTexture)}},
         kFFLighting | kFFNoVertexColor, 1, 0x2)},
};

std::string ReadGolden(size_t index)
{
    // Same order as kKeys; the number in front of each name is the index.
    static const char* const kFiles[] = {"00-vertex-colour-only",
                                         "01-two-directional-lights",
                                         "02-cube-stage",
                                         "03-alpha-test-greater",
                                         "04-equal-words",
                                         "05-lerp",
                                         "06-linear-fog",
                                         "07-point-and-spot-lights-colour-material-specular",
                                         "08-two-stages-squared-exponential-fog",
                                         "09-emission-exponential-fog-alpha-never",
                                         "10-unknown-operation",
                                         "11-subtract-lighting-without-normals"};
    // Opened as binary so that line endings are not translated, since the comparison is byte for
    // byte.
    std::ifstream file(std::string(VEXIL_METAL_TEST_DATA) + "/FixedFunction/" + kFiles[index] + ".metal",
                       std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened yields an empty string, which the caller treats as a missing
    // golden.
    text << file.rdbuf();
    return text.str();
}

TEST(MetalFixedFunctionSourceTest, GeneratedSourcesMatchTheirGoldensByteForByte)
{
    // Guards the fixed loop bound below: a key added without raising the 12 stops the build.
    static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == 12, "one golden per key");
    for (size_t i = 0; i < 12; ++i) {
        const std::string golden = ReadGolden(i);
        ASSERT_FALSE(golden.empty()) << kKeys[i].name;
        // A new capture for each key keeps the messages of one key out of the next one's count. It
        // is stopped before the checks, so their own output is not captured.
        LogCapture capture;
        const std::string source = GenerateFixedFunctionSource(kKeys[i].key);
        const std::string printed = capture.Stop();
        EXPECT_EQ(source, golden) << kKeys[i].name;
        // Only the unknown operation is reported, once for each of its two words.
        EXPECT_EQ(LogCapture::CountOccurrences(printed, "Error: Unknown combiner operation 3\n"), i == 10 ? 2 : 0)
            << kKeys[i].name;
    }
    EXPECT_EQ(WithMetalHeader("x"), "#include <metal_stdlib>\nusing namespace metal;\nx");
}

TEST(MetalFixedFunctionSourceTest, TexcoordsAreUsedOnlyByOperationsReadingTheTexture)
{
    EXPECT_TRUE(TexcoordUsedByUnit(kKeys[3].key, 0));
    EXPECT_FALSE(TexcoordUsedByUnit(kKeys[10].key, 0)) << "an unknown operation reads nothing";
    MetalFixedFunctionKey primaryOnly;
    primaryOnly.unitCount = 1;
    // Replace with the primary colour needs no texture, so neither word makes the unit read a
    // coordinate.
    primaryOnly.colorCombiners[0] = primaryOnly.alphaCombiners[0] =
        TextureCombiner::Encode(TextureCombiner::kOpReplace, kPrim, 0, 0, 1);
    EXPECT_FALSE(TexcoordUsedByUnit(primaryOnly, 0));
    // An unused unit still declares its texture and sampler, but reads no coordinate.
    const std::string fragment = GenerateFixedFunctionFragmentSource(primaryOnly);
    EXPECT_NE(fragment.find("texture2d<float> tex0 [[texture(0)]]"), std::string::npos);
    EXPECT_EQ(fragment.find("texcoord0"), std::string::npos);
}

// Supplies one triangle and an open target for the device tests. The positions are all zero,
// because only calls and constants are checked and not the picture.
class MetalFixedFunctionTest : public MetalDeviceTest {
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        // Three vertices of three floats, 12 bytes each, which is the stride that Draw passes.
        const float positions[9] = {};
        m_Buffer = Device().CreateVertexBuffer();
        Device().UpdateVertexBuffer(m_Buffer, 0, 1, sizeof(positions), positions, 0);
        ChannelInfoArray layout = {};
        layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        m_Declaration = Device().GetVertexDeclaration(layout);
        m_Channels.Bind(kShaderChannelVertex, 0);
        const float black[4] = {};
        Device().Clear(kGfxClearColor, black, 1, 0);
    }
    void TearDown() override
    {
        // The pass ends before the buffer its draws used is deleted, and the base class comes last
        // because Device() is needed until then.
        Device().EndRenderPass();
        Device().DeleteVertexBuffer(m_Buffer);
        MetalDeviceTest::TearDown();
    }
    void Draw()
    {
        VertexStreamSource stream{m_Buffer, 12};
        DrawBuffersRange range;
        range.vertexCount = 3;
        Device().DrawBuffers(nullptr, &stream, 1, &range, 1, m_Declaration, m_Channels);
    }
    // Takes a byte offset in the vertex layout and a component from 0 to 3. No stage offset is
    // added because ApplyFixedFunction reserves the vertex constants first in the block: offset
    // 272 with component 1 reads the four bytes at 276.
    float VertexConstant(SInt32 offset, int component)
    {
        // The block the last draw used, before its copy forward: the one before the current start.
        MetalConstantBufferRing& ring = Device().GetRing();
        const UInt8* contents = static_cast<const UInt8*>(ring.CurrentBuffer()->contents());
        float value;
        std::memcpy(&value, contents + ring.GetUsed() + offset + 4 * component, 4);
        return value;
    }

    VertexBuffer* m_Buffer = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    ShaderChannelAssignment m_Channels;
};

TEST_F(MetalFixedFunctionTest, TheKeyFollowsTheDeviceState)
{
    GfxFixedFunctionLighting lighting;
    lighting.lighting = 1;
    // A mode that is not supported: the message checked below is printed, and no colour material
    // flag appears in the expected flags.
    lighting.colorMaterial = 5;
    Device().SetFixedFunctionLighting(lighting);
    GfxVertexLight light = {};
    light.type = kLightDirectional;
    Device().SetLight(0, light);
    // Needed after SetLight, which leaves the light count alone; this makes it 1.
    Device().DisableLights(1);
    GfxBlendStateDesc always;
    always.alphaTest = kGfxCompareAlways;
    Device().SetBlendState(Device().CreateBlendState(always), 0.5f);
    ShaderChannelAssignment channels;
    channels.Bind(kShaderChannelNormal, 2);
    // Started just before the key is built, because the mode is judged there and not in
    // SetFixedFunctionLighting.
    LogCapture capture;
    const MetalFixedFunctionKey key = Device().BuildFixedFunctionKey(channels);
    EXPECT_NE(capture.Stop().find("Unsupported color material mode"), std::string::npos);
    EXPECT_EQ(key.flags, kFFLighting | kFFAllDirectional | kFFNoVertexColor | kFFHasNormals);
    EXPECT_EQ(key.lightCount, 1);
    EXPECT_EQ(key.lightTypes, 1u);
    EXPECT_EQ(key.alphaTest, 0) << "always needs no test";
}

TEST_F(MetalFixedFunctionTest, ProgramsCompileOncePerKeyPartAndAFailedCompileIsCachedAsNull)
{
    Draw();
    // One compile for two programs, since both halves were missing and came from a single library.
    EXPECT_EQ(TheShell().device->compileCount(), 1);
    EXPECT_EQ(FixedFunctionProgramCountMetal(), 2u);
    EXPECT_EQ(CountLines("drawPrimitives"), 1);
    Draw();
    EXPECT_EQ(TheShell().device->compileCount(), 1) << "the programs are cached";
    EXPECT_EQ(CountLines("drawPrimitives"), 2);

    // Another alpha test changes only the fragment program: only it is compiled, from its own source.
    GfxBlendStateDesc greater;
    greater.alphaTest = kGfxCompareGreater;
    Device().SetBlendState(Device().CreateBlendState(greater), 0.5f);
    // Empties the log so that the checks after this draw see its calls alone. The compile count is
    // not reset and goes on from 1 to 2.
    MTL::ResetCallLog();
    Draw();
    EXPECT_EQ(TheShell().device->compileCount(), 2);
    EXPECT_EQ(FixedFunctionProgramCountMetal(), 3u);
    EXPECT_EQ(CountLines("newFunctionWithName ffpMtlVProgMain"), 0);

    // A key whose compile fails: both programs are remembered as null and nothing is drawn.
    Device().EnableFog(GfxFogParams{2, {1, 1, 1, 1}, 0, 10, 0.5f});
    TheShell().device->injectCompileError("Compilation failed", "program_source: error");
    MTL::ResetCallLog();
    LogCapture capture;
    Draw();
    Draw();
    capture.Stop();
    EXPECT_EQ(TheShell().device->compileCount(), 3) << "a failed key is not compiled again";
    EXPECT_EQ(CountLines("drawPrimitives"), 0);
    EXPECT_EQ(FixedFunctionProgramCountMetal(), 5u);
}

TEST_F(MetalFixedFunctionTest, FogAndLightConstantsComeFromTheBuiltInValues)
{
    // An empty range makes the linear terms 0 instead of dividing by zero. The density is still
    // given, because the two exponential terms are written in linear mode too.
    Device().EnableFog(GfxFogParams{1, {0.25f, 0.5f, 0.75f, 1}, 5, 5, 2});  // start equal to end
    GfxFixedFunctionLighting lighting;
    lighting.lighting = 1;
    Device().SetFixedFunctionLighting(lighting);
    GfxVertexLight light = {};
    light.type = kLightDirectional;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    Device().SetLight(0, light);
    Device().DisableLights(1);
    // The first alphas are 0.5, so the value 1 found below can only come from SetMaterial. The
    // shininess of 2 lies outside 0..1 to exercise the clamp.
    GfxMaterialParams material = {{0.1f, 0.2f, 0.3f, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {0, 0, 0, 0}, 2.0f};
    Device().SetMaterial(material);
    Draw();
    // Offsets follow the index in the vertex name table, after 192 bytes of matrices: fog
    // parameters at 272, material ambient at 320, shininess at 368 and the first light colour at
    // 400.
    const SInt32 fogParams = 192 + 16 * 5, ambient = 192 + 16 * 8, shininess = 192 + 16 * 11, light0 = 192 + 16 * 13;
    EXPECT_FLOAT_EQ(VertexConstant(fogParams, 0), 2 * 1.2011224f);
    EXPECT_FLOAT_EQ(VertexConstant(fogParams, 1), 2 * 1.442695f);
    EXPECT_EQ(VertexConstant(fogParams, 2), 0.0f);
    EXPECT_EQ(VertexConstant(fogParams, 3), 0.0f);
    EXPECT_EQ(VertexConstant(ambient, 3), 1.0f) << "the material's ambient alpha is forced to 1";
    EXPECT_EQ(VertexConstant(shininess, 0), 128.0f) << "clamped to 1, times 128";
    EXPECT_EQ(VertexConstant(light0, 0), 0.5f) << "light colours are halved";
}

}  // namespace

}  // namespace FixedFunctionMetalTestsFile
