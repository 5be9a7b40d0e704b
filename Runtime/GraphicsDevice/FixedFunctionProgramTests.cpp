// The fixed-function program both devices print: the decisions a key implies, and the key helpers both devices
// condense their state with. The printed texts are held by the GLSL tests (GLES/) and the Metal goldens (Metal/).
#include "Runtime/GraphicsDevice/Internal/FixedFunctionProgram.h"

#include "Runtime/Shaders/TextureCombiner.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tessary::TextureCombiner;

// Texture times primary. Modulate reads two arguments, so the third source is left at 0; the last
// value is the scale, and 1 prints no factor.
const UInt32 kModulate = TextureCombiner::Encode(TextureCombiner::kOpModulate, TextureCombiner::kSourceTexture,
                                                 TextureCombiner::kSourcePrimary, 0, 1);

// Builds a key with no stages, so that only flags, lights, alpha test and fog vary. The
// initialiser is positional: a field moved in FixedFunctionKeyFields has to be moved here and in
// the combine test as well.
FixedFunctionProgram Describe(UInt8 flags, int lightCount = 0, UInt32 lightTypes = 0, UInt8 alphaFunction = 0,
                              UInt8 fogMode = 0)
{
    static const UInt32 kWords[kFixedFunctionMaxStages] = {};
    return DescribeFixedFunctionProgram({kWords, kWords, lightTypes, 0, lightCount, 0, fogMode, alphaFunction, flags});
}

// Light terms need three things at once, and the first three rows each take one away. The later
// rows have all three and vary the eye position and the vertex colour.
TEST(FixedFunctionProgram, LightTermsNeedLightingLightsAndNormals)
{
    constexpr UInt8 kLit = kFixedFunctionLighting | kFixedFunctionHasNormals;
    struct Case {
        const char* what;
        UInt8 flags;
        int lightCount;
        bool lightTerms, eyePosition, readsVertexColor;
    };
    const Case cases[] = {
        {"unlit", kFixedFunctionHasNormals, 2, false, false, true},
        {"lit without lights", kLit, 0, false, false, false},
        {"lit without normals", kFixedFunctionLighting, 2, false, false, false},
        {"lit, a point light", kLit, 1, true, true, false},
        {"lit, all directional", kLit | kFixedFunctionAllDirectional, 2, true, false, false},
        {"colour material reads the vertex colour", kLit | kFixedFunctionColorMaterialEmission, 1, true, true, true},
        {"more lights than the program has", kLit, 12, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The types here are all 2, point lights, even in the row marked all directional. That row
        // still expects no eye position, because the decision rests on the flag and not on the
        // packed types.
        const FixedFunctionProgram program = Describe(c.flags, c.lightCount, 0x22222222u);
        EXPECT_EQ(program.lightTerms, c.lightTerms);
        EXPECT_EQ(program.eyePosition, c.eyePosition);
        EXPECT_EQ(program.readsVertexColor, c.readsVertexColor);
        // Matters for the row with 12 lights, where the count must have been clamped.
        EXPECT_LE(program.lightCount, kFixedFunctionMaxLights);
    }
    // Four bits a light: 0 spot, 1 directional, anything else point.
    const FixedFunctionProgram mixed = Describe(kLit, 4, 0xF210u);
    // 0xF210 is read from its lowest hex digit upwards: light 0 gets 0 and light 3 gets F.
    EXPECT_EQ(mixed.lights[0], FFLight::kSpot);
    EXPECT_EQ(mixed.lights[1], FFLight::kDirectional);
    EXPECT_EQ(mixed.lights[2], FFLight::kPoint);
    EXPECT_EQ(mixed.lights[3], FFLight::kPoint);
    // Ambient and diffuse follow the vertex colour together, emission alone.
    const FixedFunctionProgram ad = Describe(kLit | kFixedFunctionColorMaterialAmbientDiffuse);
    // No lights are passed here; the colour sources follow from the flags alone.
    EXPECT_EQ(ad.ambient, FFColorSource::kVertexColor);
    EXPECT_EQ(ad.diffuse, FFColorSource::kVertexColor);
    EXPECT_EQ(ad.emission, FFColorSource::kMaterial);
}

TEST(FixedFunctionProgram, AlphaTestsDiscardOnTheOppositeComparisonAndFogModesAreNamed)
{
    struct Case {
        UInt8 function;
        FFAlphaTest test;
        FFCompare discardWhen;  // for kCompare
    };
    // The empty braces fill a comparison that the loop does not look at.
    const Case cases[] = {
        {0, FFAlphaTest::kNone, {}},
        {1, FFAlphaTest::kNever, {}},
        {2, FFAlphaTest::kCompare, FFCompare::kGreaterEqual},  // less passes
        {3, FFAlphaTest::kCompare, FFCompare::kNotEqual},
        {4, FFAlphaTest::kCompare, FFCompare::kGreater},
        {5, FFAlphaTest::kCompare, FFCompare::kLessEqual},
        {6, FFAlphaTest::kCompare, FFCompare::kEqual},
        {7, FFAlphaTest::kCompare, FFCompare::kLess},  // greater or equal passes
        {8, FFAlphaTest::kNone, {}},                   // always
        {9, FFAlphaTest::kOther, {}},
        {255, FFAlphaTest::kOther, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.function));
        // The function goes in raw, without FixedFunctionAlphaKey, which is why 255 is expected as
        // kOther here although the key helper would fold it to 0.
        const FixedFunctionProgram program = Describe(0, 0, 0, c.function);
        EXPECT_EQ(program.alphaTest, c.test);
        // For the other kinds of test discardWhen carries no meaning, so its value is not pinned
        // down.
        if (c.test == FFAlphaTest::kCompare) {
            EXPECT_EQ(program.discardWhen, c.discardWhen);
        }
    }
    EXPECT_STREQ(FixedFunctionCompareOperator(FFCompare::kGreaterEqual), ">=");
    EXPECT_STREQ(FixedFunctionCompareOperator(FFCompare::kNotEqual), "!=");

    const FFFog kFogs[] = {FFFog::kNone, FFFog::kLinear, FFFog::kExponential, FFFog::kExponentialSquared,
                           FFFog::kOther};
    // The mode is also the index of its expected name; 4 lies past the known modes and must give
    // kOther.
    for (UInt8 mode = 0; mode < 5; ++mode)
        EXPECT_EQ(Describe(0, 0, 0, 0, mode).fog, kFogs[mode]) << int(mode);
}

// The combine printer in a spelling of markers, so that each part of an argument shows where it comes from.
TEST(FixedFunctionProgram, CombinesPrintTheirArgumentsInTheLanguagesSpelling)
{
    // The three ones are in target order: four components, colour, alpha. The final false means an
    // unknown modifier would print without a swizzle.
    const FFCombineSpelling spelling = {"ONE-", "PRIMARY", "CONST", {"ONES4", "ONES3", "ONES1"}, false};
    const UInt32 texture = TextureCombiner::kSourceTexture, previous = TextureCombiner::kSourcePrevious;
    const UInt32 oneMinus = TextureCombiner::kArgumentOneMinus, alpha = TextureCombiner::kArgumentAlpha;
    const UInt32 lerp = TextureCombiner::Encode(TextureCombiner::kOpLerp, texture | oneMinus, previous | alpha,
                                                TextureCombiner::kSourceConstant, 2);
    // Stage 0 has different words for colour and alpha, stage 1 the same word twice, and stage 2 a
    // word whose operation, 3, is not a known one.
    const UInt32 words[kFixedFunctionMaxStages] = {kModulate, lerp, 0x01010300u};
    const UInt32 alphas[kFixedFunctionMaxStages] = {TextureCombiner::AlphaCombiner(kModulate), lerp, 0x01010300u};
    // Three stages and no lights; the mask 0b010 marks stage 1 alone as a cube map.
    const FixedFunctionProgram program = DescribeFixedFunctionProgram({words, alphas, 0, 3, 0, 0b010, 0, 0, 0});
    ASSERT_EQ(program.stageCount, 3);
    EXPECT_TRUE(program.stages[0].separateAlpha);
    EXPECT_FALSE(program.stages[1].separateAlpha);
    EXPECT_TRUE(program.stages[1].cube);
    EXPECT_TRUE(program.stages[0].readsTexture);
    EXPECT_FALSE(program.stages[2].readsTexture) << "an unknown operation reads nothing";

    // The differing words split stage 0 into a colour line and an alpha line, each with the
    // swizzle of its target. The scale of 1 leaves no trace.
    EXPECT_EQ(PrintFixedFunctionCombine(program.stages[0].combines[0], 0, spelling),
              "        color.rgb = (texture).rgb * (PRIMARY).rgb;\n");
    EXPECT_EQ(PrintFixedFunctionCombine(program.stages[0].combines[1], 0, spelling),
              "        color.a = (texture).a * (PRIMARY).a;\n");
    // One word for both targets gives one line. The lerp prints its second argument first, with
    // alpha replicated as .aaaa, then the one-minus texture, then the constant numbered after
    // stage 1 and reduced to its alpha. The scale of 2 follows as a factor.
    EXPECT_EQ(PrintFixedFunctionCombine(program.stages[1].combines[0], 1, spelling),
              "        color = mix((prev).aaaa, (ONE-texture).rgba, (CONST1).a) * float(2.0);\n");
    // Capturing starts after the description was built, so the single message counted below comes
    // from printing the combine.
    LogCapture capture;
    EXPECT_EQ(PrintFixedFunctionCombine(program.stages[2].combines[0], 2, spelling), "        color = ONES4;\n");
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "Error: Unknown combiner operation 3\n"), 1);
}

TEST(FixedFunctionKey, LightingPacksTheFirstLightsAndReportsAnUnsupportedColourMaterial)
{
    // Nine entries, one more than a key can hold; the last one must have no influence on the
    // packed value.
    const SInt32 types[9] = {1, 1, 0, 2, 1, 1, 1, 1, 2};
    // Starting with all bits set shows both that the old type bits are cleared and that the others
    // survive.
    UInt32 packed = 0xFFFFFFFFu;
    // Only the first two lights count here and both are directional, so the spot and point lights
    // further on do not clear the all-directional flag.
    EXPECT_EQ(FixedFunctionLightingKey(true, 2, types, 2, packed),
              kFixedFunctionLighting | kFixedFunctionAllDirectional | kFixedFunctionSpecular |
                  kFixedFunctionColorMaterialAmbientDiffuse);
    EXPECT_EQ(packed, 0xFFFFFF11u) << "the bits of the lights past the count are kept";
    packed = 0;
    // Lights 2 and 3 are not directional, so the flag goes away. Packed from the lowest digit, the
    // types 1 1 0 2 1 1 1 1 read 0x11112011.
    EXPECT_EQ(FixedFunctionLightingKey(false, 1, types, 9, packed),
              kFixedFunctionLighting | kFixedFunctionColorMaterialEmission);
    EXPECT_EQ(packed, 0x11112011u) << "at most eight lights";

    LogCapture capture;
    packed = 0;
    // An unsupported mode is logged and sets neither colour material flag. With a count of 0 no
    // light speaks against all directional, so that flag is set.
    EXPECT_EQ(FixedFunctionLightingKey(false, 5, types, 0, packed),
              kFixedFunctionLighting | kFixedFunctionAllDirectional);
    EXPECT_NE(capture.Stop().find("Unsupported color material mode"), std::string::npos);

    for (SInt32 trivial : {0, 8, 255})
        EXPECT_EQ(FixedFunctionAlphaKey(trivial), 0) << trivial;
    // Functions that do test keep their number. Folding 1, which passes nothing, to 0 would turn
    // it into a test that passes everything.
    EXPECT_EQ(FixedFunctionAlphaKey(5), 5);
    EXPECT_EQ(FixedFunctionAlphaKey(1), 1);
}

}  // namespace
