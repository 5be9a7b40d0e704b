/*
 * Drives render settings through their setters and checks what reaches the rest of the renderer:
 * builtin shader vectors, global fog keywords, the ambient probe, the default reflection, halos
 * and the serialized bytes. Tests that look at published state work on the fixture's m_Settings,
 * while checks of clamping, storage and defaults use loose objects that belong to no scene.
 * Published values are read back from the device's builtin parameters and the global shader
 * properties. The active colour space is process-wide state set through a hook, so a test that
 * switches it affects what follows until teardown clears the hook.
 */
#include "Runtime/Lighting/RenderSettings.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Rendering/HaloManager.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TextureObjects/Cubemap.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace LightingTest;

namespace {

class RenderSettingsTest : public LightingFixture {
protected:
    // The hook is global, so without the reset a test that chose linear space would pass it on to
    // the next one. Loose objects go first, while the base fixture is still standing.
    void TearDown() override
    {
        for (Object* object : m_Loose)
            DeleteObject(object);
        SetActiveColorSpaceHook(nullptr);
        LightingFixture::TearDown();
    }
    // Reset gives the object its default values before a test changes any. The returned reference
    // stays valid until TearDown, because m_Loose holds pointers and its growth does not move the
    // objects.
    RenderSettings& MakeLoose()
    {
        auto* settings = ObjectTest::MakeObject<RenderSettings>();
        settings->Reset();
        m_Loose.push_back(settings);
        return *settings;
    }
    // Reads a published vector by its shader name. An unknown name records a failure and yields
    // zeros, so the index -1 is never used for a lookup, and a test expecting zeros still fails on
    // a misspelt name.
    Vector4f Builtin(const char* name) const
    {
        int32_t index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return index >= 0 ? m_DeviceHolder->GetBuiltinParamValues().GetVectorParam(index) : Vector4f(0, 0, 0, 0);
    }
    // Which of FOG_LINEAR, FOG_EXP, FOG_EXP2 are set, as three bits.
    static int FogKeywords()
    {
        const Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
        // The global keyword words are copied into a set so that its IsEnabled can be asked for
        // each keyword.
        ShaderKeywordSet set;
        set.words[0] = global.globalKeywords[0];
        set.words[1] = global.globalKeywords[1];
        int bits = 0;
        const char* kNames[3] = {"FOG_LINEAR", "FOG_EXP", "FOG_EXP2"};
        // Linear is 1, exp is 2 and exp2 is 4. Comparing the whole number, say with 2, therefore
        // proves both that FOG_EXP is on and that the other two are off.
        for (int i = 0; i < 3; ++i)
            bits |= set.IsEnabled(GetOrCreateShaderKeyword(kNames[i])) ? 1 << i : 0;
        return bits;
    }
    // Imitates data from an older version: the bytes come from the current writer and only the
    // tree describing them is edited. An edit may rename fields or change the version, but must
    // leave sizes and order alone, or the tree would no longer fit the bytes.
    RenderSettings& ReadThroughEditedTree(RenderSettings& written, const std::function<void(TypeTree&)>& edit)
    {
        TypeTree tree;
        GenerateTypeTreeForObject(written, tree, 0);
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
        edit(tree);
        RenderSettings& read = MakeLoose();
        ObjectTest::ReadObjectChecked(read, bytes, tree);
        return read;
    }
    static void SetRootVersion(TypeTree& tree, SInt16 version) { tree.GetNode(tree.Root()).m_Version = version; }

    // Holds every object TearDown must delete, textures and cubemaps as well as settings.
    std::vector<Object*> m_Loose;
};

// Compares with a small rounding tolerance, for colours that come out of a multiplication or a
// colour space conversion.
void ExpectSettingsColor(const ColorRGBAf& actual, const ColorRGBAf& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

}  // namespace

TEST_F(RenderSettingsTest, FogPublishesItsValuesAndExactlyItsKeyword)
{
    RenderSettings& settings = *m_Settings;
    settings.SetFogColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    settings.SetFogDensity(0.5f);
    settings.SetLinearFog(10, 50);

    // Off, whatever the mode: far away and no density.
    settings.SetFogMode(kFogExp2);
    settings.SetUseFog(false);
    // Each scalar is repeated in all four components. The start of 10 and end of 50 set above must
    // not show through while fog is off; the colour is still published as set.
    EXPECT_EQ(Builtin("vexil_FogStart"), Vector4f(10000, 10000, 10000, 10000));
    EXPECT_EQ(Builtin("vexil_FogEnd"), Vector4f(20000, 20000, 20000, 20000));
    EXPECT_EQ(Builtin("vexil_FogDensity"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(Builtin("vexil_FogParams"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(Builtin("vexil_FogColor"), Vector4f(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(FogKeywords(), 0);
    EXPECT_EQ(settings.CalcFogFactor(100), 0.0f);

    struct Case {
        int32_t mode;
        int keywords;
        float z, w;
    };
    // Linear fog is z x distance + w. For 10 to 50, z = -1/40 = -0.025 and w = 50/40 = 1.25, which
    // gives 1 at distance 10 and 0 at distance 50. The exponential modes leave both at zero.
    const Case kCases[] = {{kFogLinear, 1, -1.0f / 40.0f, 50.0f / 40.0f}, {kFogExp, 2, 0, 0}, {kFogExp2, 4, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        settings.SetFogMode(c.mode);
        // From the second case on, fog is already enabled when the mode changes, so the exact
        // keyword match also shows that the previous mode's keyword was cleared.
        settings.SetUseFog(true);
        EXPECT_EQ(FogKeywords(), c.keywords);
        EXPECT_EQ(Builtin("vexil_FogStart"), Vector4f(10, 10, 10, 10));
        EXPECT_EQ(Builtin("vexil_FogEnd"), Vector4f(50, 50, 50, 50));
        EXPECT_EQ(Builtin("vexil_FogDensity"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
        const Vector4f params = Builtin("vexil_FogParams");
        // x and y are multiples of the density, expected in all three modes, the linear one
        // included.
        EXPECT_FLOAT_EQ(params.x, 0.5f * 1.2011224f);
        EXPECT_FLOAT_EQ(params.y, 0.5f * 1.442695f);
        EXPECT_FLOAT_EQ(params.z, c.z);
        EXPECT_FLOAT_EQ(params.w, c.w);
        // The flares' factor ignores the mode.
        EXPECT_FLOAT_EQ(settings.CalcFogFactor(4), 1.0f - std::exp(-4.0f));
    }

    // Linear fog over no distance: no division.
    settings.SetFogMode(kFogLinear);
    // As floats 20 and 20.00005 still differ, so this covers a range that is merely tiny, not just
    // equal ends. Dividing by it would give a z of about -20000.
    settings.SetLinearFog(20, 20.00005f);
    settings.ApplyFog();
    EXPECT_EQ(Builtin("vexil_FogParams").z, 0.0f);
    EXPECT_EQ(Builtin("vexil_FogParams").w, 0.0f);

    // The render-loop core's switch around a path restores the setting.
    const bool before = settings.GetUseFog();
    settings.SetUseFog(false);
    EXPECT_EQ(FogKeywords(), 0);
    settings.SetUseFog(before);
    EXPECT_TRUE(settings.GetUseFog());
    EXPECT_EQ(FogKeywords(), 1);

    // In linear colour space the colour's r, g, b are converted, its alpha not.
    SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
    // Alpha has the same 0.5 as the other channels, so converting it by mistake would show.
    settings.SetFogColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    settings.ApplyFog();
    const float linear = GammaToLinearSpace(0.5f);
    EXPECT_EQ(Builtin("vexil_FogColor"), Vector4f(linear, linear, linear, 0.5f));
}

TEST_F(RenderSettingsTest, TheAmbientProbeOfEachMode)
{
    RenderSettings& settings = *m_Settings;
    const ColorRGBAf sky(0.5f, 0.25f, 0.125f, 1), equator(0.2f, 0.3f, 0.4f, 1), ground(0.1f, 0.05f, 0.0f, 1);
    settings.SetAmbientColors(sky, equator, ground);
    settings.SetAmbientIntensity(2);

    // Skybox without a material and flat: only the constant terms, the sky colour x intensity.
    for (int32_t mode : {int32_t(kAmbientSkybox), int32_t(kAmbientFlat)}) {
        SCOPED_TRACE(mode);
        settings.SetAmbientMode(mode);
        settings.UpdateAmbientProbe();
        SphericalHarmonicsL2 expected;
        // The expected probe is accumulated with Add calls, so it has to start from zero.
        ClearSHCoefficients(expected);
        expected.AddAmbient(sky * 2.0f);
        // A probe is 27 floats: three channels of nine coefficients each, with a channel's
        // constant term first. The constants are therefore at 0, 9 and 18, and the loop after this
        // one requires exact zeros everywhere else.
        for (int i = 0; i < 27; ++i)
            EXPECT_FLOAT_EQ(settings.GetAmbientProbe().sh[i], expected.sh[i]) << i;
        for (int channel = 0; channel < 3; ++channel)
            for (int k = 1; k < 9; ++k)
                EXPECT_EQ(settings.GetAmbientProbe().sh[channel * 9 + k], 0.0f);
    }

    // Trilight: the equator as the constant, the sky above and the ground below; mode 2 reads as trilight.
    settings.SetAmbientMode(kAmbientTrilight);
    settings.UpdateAmbientProbe();
    SphericalHarmonicsL2 expected;
    ClearSHCoefficients(expected);
    expected.AddAmbient(equator * 2.0f);
    // Each directional term carries only the difference from the equator, since the constant
    // already holds the equator. Here sky minus equator is (1 - 0.4, 0.5 - 0.6, 0.25 - 0.8) =
    // (0.6, -0.1, -0.55), so negative light must survive without clamping.
    SHAddDirectionalLight(expected, Vector3f(0, 1, 0), sky * 2.0f - equator * 2.0f);
    SHAddDirectionalLight(expected, Vector3f(0, -1, 0), ground * 2.0f - equator * 2.0f);
    // Taken by value, because the next UpdateAmbientProbe overwrites the settings' probe.
    const SphericalHarmonicsL2 trilight = settings.GetAmbientProbe();
    for (int i = 0; i < 27; ++i)
        EXPECT_FLOAT_EQ(trilight.sh[i], expected.sh[i]) << i;
    settings.SetAmbientMode(2);
    settings.UpdateAmbientProbe();
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(settings.GetAmbientProbe().sh[i], trilight.sh[i]) << i;

    // Custom: the stored probe scaled, the gamma one in gamma space and the linear one in linear space.
    for (int i = 0; i < 27; ++i) {
        // The two probes get separate number ranges so that the result tells which was used. Slot
        // 5 holds 5 in one and 105 in the other: gamma space gives 105 x 2 = 210, linear space
        // gives 5 times the converted intensity.
        settings.GetStoredAmbientProbe().sh[i] = float(i);
        settings.GetStoredAmbientProbeInGamma().sh[i] = float(100 + i);
    }
    settings.SetAmbientMode(kAmbientCustom);
    settings.UpdateAmbientProbe();
    EXPECT_EQ(settings.GetAmbientProbe().sh[5], 210.0f);
    SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
    settings.UpdateAmbientProbe();
    EXPECT_FLOAT_EQ(settings.GetAmbientProbe().sh[5], 5.0f * GammaToLinearSpace(2.0f));
}

TEST_F(RenderSettingsTest, SetupAmbientWritesTheThreeColoursAndHalfTheSkyAsTheFixedFunctionAmbient)
{
    RenderSettings& settings = *m_Settings;
    // The sky's alpha of 0.5 differs from the others' 1, so the expected w values of 1 and 2 show
    // that alpha is multiplied by the intensity and not converted.
    settings.SetAmbientColors(ColorRGBAf(0.5f, 0.25f, 0.125f, 0.5f), ColorRGBAf(0.2f, 0.3f, 0.4f, 1),
                              ColorRGBAf(0.1f, 0.05f, 0.0f, 1));
    settings.SetAmbientIntensity(2);
    for (bool linear : {false, true}) {
        SCOPED_TRACE(linear ? "linear" : "gamma");
        // A lambda and nullptr have no common type for the conditional operator, so the lambda is
        // first cast to the function pointer type.
        SetActiveColorSpaceHook(linear ? static_cast<ActiveColorSpaceFunction>([] { return int(kLinearColorSpace); })
                                       : nullptr);
        const auto convert = [linear](float v) { return linear ? GammaToLinearSpace(v) : v; };
        settings.SetupAmbient(Device());
        EXPECT_EQ(Builtin("vexil_AmbientSky"), Vector4f(convert(1.0f), convert(0.5f), convert(0.25f), 1.0f));
        EXPECT_EQ(Builtin("vexil_AmbientEquator"), Vector4f(convert(0.4f), convert(0.6f), convert(0.8f), 2.0f));
        EXPECT_EQ(Builtin("vexil_AmbientGround"), Vector4f(convert(0.2f), convert(0.1f), convert(0.0f), 2.0f));
        // Halving comes after the conversion: green is convert(0.5) x 0.5, which in linear space
        // is not the same as convert(0.25). Alpha is halved too, from 1 to 0.5.
        ExpectSettingsColor(settings.GetFixedFunctionAmbient(),
                            ColorRGBAf(convert(1.0f) * 0.5f, convert(0.5f) * 0.5f, convert(0.25f) * 0.5f, 0.5f));
        // The light pre-pass and deferred paths take the sky unconverted.
        ExpectSettingsColor(settings.GetAmbientSkyColor(), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    }
}

TEST_F(RenderSettingsTest, CheckConsistencyClampsAndGivesNonFiniteValuesTheirResetValues)
{
    RenderSettings& settings = MakeLoose();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    settings.SetFogDensity(3);
    settings.SetHaloStrength(-1);
    settings.SetLinearFog(50, 10);
    // The arguments are mode, resolution, bounces and intensity, so the resolution of 1 and the
    // bounce count of 0 are both below their minimums of 2 and 1.
    settings.SetReflection(1, 1, 0, 1);
    settings.CheckConsistency();
    EXPECT_EQ(settings.GetFogDensity(), 1.0f);
    EXPECT_EQ(settings.GetHaloStrength(), 0.0f);
    // An end before the start is moved to 0.01 past the start, 50 + 0.01, and the start itself is
    // kept. This keeps the linear range from being empty or reversed.
    EXPECT_FLOAT_EQ(settings.GetLinearFogEnd(), 50.01f);
    EXPECT_EQ(settings.GetDefaultReflectionResolution(), 2);
    EXPECT_EQ(settings.GetReflectionBounces(), 1);
    settings.SetReflection(1, 4096, 9, 1);
    settings.CheckConsistency();
    // Nine bounces are cut to the maximum of 5, while a resolution of 4096 is accepted unchanged.
    EXPECT_EQ(settings.GetReflectionBounces(), 5);
    EXPECT_EQ(settings.GetDefaultReflectionResolution(), 4096);

    // NaN fails every ordered comparison, so a plain range clamp can let it through. These values
    // need a finiteness test that replaces them instead of clamping.
    settings.SetFogDensity(nan);
    settings.SetAmbientIntensity(std::numeric_limits<float>::infinity());
    settings.SetAmbientColors(ColorRGBAf(nan, 0, 0, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    settings.SetLinearFog(nan, nan);
    settings.GetStoredAmbientProbe().sh[4] = nan;
    settings.CheckConsistency();
    EXPECT_EQ(settings.GetFogDensity(), 0.01f);
    EXPECT_EQ(settings.GetAmbientIntensity(), 1.0f);
    EXPECT_EQ(settings.GetAmbientSkyColorSetting().r, 0.212f);
    // With both ends NaN there is no start to derive an end from, so the pair returns to 0 and
    // 300.
    EXPECT_EQ(settings.GetLinearFogStart(), 0.0f);
    EXPECT_EQ(settings.GetLinearFogEnd(), 300.0f);
    EXPECT_EQ(settings.GetStoredAmbientProbe().sh[4], 0.0f);
}

TEST_F(RenderSettingsTest, TheStoredFormRoundTripsAndOlderVersionsAreUpgraded)
{
    // The values written are meant to differ from the defaults, so that a field which was skipped
    // on reading would be noticed.
    RenderSettings& written = MakeLoose();
    written.SetUseFog(true);
    written.SetFogMode(kFogLinear);
    written.SetFogColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    written.SetFogDensity(0.25f);
    written.SetLinearFog(3, 33);
    written.SetAmbientColors(ColorRGBAf(0.5f, 0.5f, 0.5f, 1), ColorRGBAf(0.25f, 0.25f, 0.25f, 1),
                             ColorRGBAf(0.125f, 0.125f, 0.125f, 1));
    written.SetAmbientIntensity(0.5f);
    written.SetAmbientMode(kAmbientTrilight);
    written.SetHaloStrength(0.75f);
    written.SetFlareSettings(0.5f, 6);
    written.SetReflection(1, 256, 3, 0.25f);
    // The two probes are marked in different slots, so mixing them up would show. Slot 10 is also
    // the one examined after the version 2 upgrade below.
    written.GetStoredAmbientProbe().sh[10] = 1.5f;
    written.GetStoredAmbientProbeInGamma().sh[26] = 2.5f;

    TypeTree tree;
    GenerateTypeTreeForObject(written, tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 6);
    // Sizes are in bytes: a colour is 4 floats, 16 bytes, and a probe is 27 floats, 108 bytes. The
    // blank in "sh[ 9]" is part of the field name, as indices are padded to two characters.
    const SerializationTest::TypeTreeFieldCase kFields[] = {
        {"m_Fog", "bool", 1, 0x800 | 0x4000},
        {"m_FogColor", "ColorRGBA", 16, 0x800},
        {"m_AmbientMode", "int", 4, 0x4000},
        {"m_SkyboxMaterial", "PPtr<Material>", 12, 0x800},
        {"m_SpotCookie", "PPtr<Texture2D>", 12},
        {"m_CustomReflection", "PPtr<Cubemap>", 12, 0x800},
        {"m_AmbientProbe", "SphericalHarmonicsL2", 108},
        {"m_AmbientProbe.sh[ 9]", "float", 4},
        {"m_AmbientProbeInGamma.sh[26]", "float", 4},
        {"m_Sun", "PPtr<Light>", 12},
    };
    SerializationTest::ExpectTypeTreeFields(tree, kFields);
    // The six object references must each be visited once when IDs are remapped.
    EXPECT_EQ(ObjectTest::CountRemapVisits(written), 6);

    const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
    std::vector<UInt8> swapped = bytes;
    // The tree supplies the field boundaries, so each value is reversed within its own width to
    // imitate data of the other byte order.
    SerializationTest::SwapBytesByTypeTree(tree, swapped);
    // Kind 0 reads the bytes directly, kind 1 reads the swapped bytes and kind 2 goes through the
    // type tree. The first two also compare the returned count with the buffer size, to show that
    // nothing is left unread.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // A new object for each kind, so that values from an earlier read cannot hide a failure.
        RenderSettings& read = MakeLoose();
        if (kind == 0)
            EXPECT_EQ(ObjectTest::ReadObject(read, bytes, false), SInt64(bytes.size()));
        else if (kind == 1)
            EXPECT_EQ(ObjectTest::ReadObject(read, swapped, true), SInt64(bytes.size()));
        else
            ObjectTest::ReadObjectChecked(read, bytes, tree);
        EXPECT_TRUE(read.GetUseFog());
        EXPECT_EQ(read.GetFogMode(), kFogLinear);
        EXPECT_EQ(read.GetFogColor(), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(read.GetFogDensity(), 0.25f);
        EXPECT_EQ(read.GetLinearFogStart(), 3.0f);
        EXPECT_EQ(read.GetLinearFogEnd(), 33.0f);
        EXPECT_EQ(read.GetAmbientEquatorColor(), ColorRGBAf(0.25f, 0.25f, 0.25f, 1));
        EXPECT_EQ(read.GetAmbientIntensity(), 0.5f);
        EXPECT_EQ(read.GetAmbientMode(), kAmbientTrilight);
        EXPECT_EQ(read.GetHaloStrength(), 0.75f);
        EXPECT_EQ(read.GetFlareFadeSpeed(), 6.0f);
        EXPECT_EQ(read.GetDefaultReflectionResolution(), 256);
        EXPECT_EQ(read.GetReflectionBounces(), 3);
        EXPECT_EQ(read.GetReflectionIntensity(), 0.25f);
        EXPECT_EQ(read.GetStoredAmbientProbe().sh[10], 1.5f);
        EXPECT_EQ(read.GetStoredAmbientProbeInGamma().sh[26], 2.5f);
    }

    // Version 1 kept one ambient colour, "m_Ambient": all three colours and the flat mode.
    RenderSettings& v1 = ReadThroughEditedTree(written, [](TypeTree& tree) {
        SetRootVersion(tree, 1);
        // Renaming the other two colours as well leaves "m_Ambient" as the only source. Their
        // bytes still hold 0.25 and 0.125, so the three equal results of 0.5 can only come from
        // the upgrade.
        tree.SetFieldName(tree.Root().FindByPath("m_AmbientSkyColor"), "m_Ambient");
        tree.SetFieldName(tree.Root().FindByPath("m_AmbientEquatorColor"), "m_Unused1");
        tree.SetFieldName(tree.Root().FindByPath("m_AmbientGroundColor"), "m_Unused2");
    });
    EXPECT_EQ(v1.GetAmbientSkyColorSetting(), ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(v1.GetAmbientEquatorColor(), ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(v1.GetAmbientGroundColor(), ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    // The stored mode is still trilight, so flat here is the upgrade's doing.
    EXPECT_EQ(v1.GetAmbientMode(), kAmbientFlat);
    // Version 2 had no gamma probe: the stored probe is copied.
    EXPECT_EQ(ReadThroughEditedTree(written, [](TypeTree& tree) { SetRootVersion(tree, 2); })
                  .GetStoredAmbientProbeInGamma()
                  .sh[10],
              1.5f);
    // Version 4 in flat mode took the equator colour as the sky.
    written.SetAmbientMode(kAmbientFlat);
    // The bytes hold a sky of 0.5 and an equator of 0.25; getting 0.25 back as the sky shows the
    // replacement.
    EXPECT_EQ(
        ReadThroughEditedTree(written, [](TypeTree& tree) { SetRootVersion(tree, 4); }).GetAmbientSkyColorSetting(),
        ColorRGBAf(0.25f, 0.25f, 0.25f, 1));
    // Version 5 kept intensities in linear space: the reflection intensity always converts, the ambient
    // intensity in linear colour space unless the mode is trilight.
    SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
    // The hook must be set before these reads, since the upgrade looks at the active colour space
    // while it runs. Trilight leaves the ambient 0.5 alone and still converts the reflection's
    // 0.25; the flat case after it converts both.
    written.SetAmbientMode(kAmbientTrilight);
    RenderSettings& v5 = ReadThroughEditedTree(written, [](TypeTree& tree) { SetRootVersion(tree, 5); });
    EXPECT_EQ(v5.GetAmbientIntensity(), 0.5f);
    EXPECT_FLOAT_EQ(v5.GetReflectionIntensity(), LinearToGammaSpace(0.25f));
    written.SetAmbientMode(kAmbientFlat);
    EXPECT_FLOAT_EQ(
        ReadThroughEditedTree(written, [](TypeTree& tree) { SetRootVersion(tree, 5); }).GetAmbientIntensity(),
        LinearToGammaSpace(0.5f));
    // The newer name of the ambient intensity.
    EXPECT_EQ(ReadThroughEditedTree(written,
                                    [](TypeTree& tree) {
                                        // The version stays at 6 here and only the name changes.
                                        // The reset intensity is 1, so 0.5 must have been read
                                        // from the renamed field.
                                        tree.SetFieldName(tree.Root().FindByPath("m_AmbientIntensity"),
                                                          "m_AmbientSkyboxAmount");
                                    })
                  .GetAmbientIntensity(),
              0.5f);
}

TEST_F(RenderSettingsTest, TheSunIsTheAssignedLightElseTheMainLight)
{
    RenderSettings& settings = *m_Settings;
    EXPECT_EQ(settings.GetSun(), nullptr);
    Light& main = MakeLight(kLightTypeDirectional);
    EXPECT_EQ(settings.GetSun(), &main);
    Light& point = MakeLight(kLightTypePoint);
    // An assigned sun wins whatever its type: a point light is accepted even though a directional
    // main light exists.
    settings.SetSun(&point);
    EXPECT_EQ(settings.GetSun(), &point);
    // A sun that went falls back to the main light.
    point.GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    // After this call the reference to the point light must not be used. Its entry, the last one
    // made, is then taken off the fixture's list so that teardown does not delete it a second
    // time.
    ObjectTest::DeleteGameObjectWithComponents(*point.GetGameObjectPtr());
    m_Made.pop_back();
    EXPECT_EQ(settings.GetSun(), &main);
}

TEST_F(RenderSettingsTest, AwakeFromLoadPublishesTheSceneAndRefreshesTheLights)
{
    RenderSettings& settings = *m_Settings;
    auto* cube = MakeTextureObject<Cubemap>("Custom");
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, 0));
    m_Loose.push_back(cube);
    settings.SetCustomReflection(cube);
    settings.SetReflection(1, 128, 1, 0.5f);
    settings.SetHaloStrength(0.25f);
    Light& light = MakeLight(kLightTypePoint);
    // The halo exists before the settings change reaches it, so the size checked below shows that
    // waking the settings refreshes lights that already have one.
    light.SetDrawHalo(true);
    ASSERT_NE(light.GetHaloHandle(), 0);
    settings.SetUseFog(true);
    settings.SetFogMode(kFogExp);

    settings.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(FogKeywords(), 2);
    EXPECT_EQ(GetReflectionProbesPtr()->GetDefaultReflection(), cube->GetInstanceID());
    EXPECT_EQ(GetReflectionProbesPtr()->GetDefaultReflectionIntensity(), 0.5f);
    // Stops the test when the count is wrong, as the next line indexes the first halo. The size
    // expected there is 0.25 x 10 = 2.5.
    ASSERT_EQ(m_Halos->GetHalos().size(), 1u);
    EXPECT_EQ(m_Halos->GetHalos()[0].size, 0.25f * 10.0f);

    // The generated skybox reflection in mode 0, none when it does not resolve.
    settings.SetReflection(0, 128, 1, 1);
    settings.UpdateDefaultReflection();
    EXPECT_EQ(GetReflectionProbesPtr()->GetDefaultReflection(), 0);
}

// The default spot cookie is the built-in resources' "Soft.psd" (file ID 10001): a new scene's settings take it,
// and loaded settings without a cookie take it as they wake; a cookie of their own stays.
namespace {
// Kept at namespace scope because the resolver below captures nothing; a static can be read
// without a capture. Zero stands for no resource.
SInt32 s_SoftCookieID = 0;
}  // namespace

TEST_F(RenderSettingsTest, TheSpotCookieDefaultsToTheBuiltinSoftFalloff)
{
    // Has to be asked before the initialization, which would make the answer meaningless. Only a
    // registry this test brought into being is cleaned up at the end.
    const bool madeRegistry = DefaultResourceRegistry::InstanceIfCreated() == nullptr;
    InitializeDefaultResourceRegistry();
    auto* soft = MakeTextureObject<Texture2D>("Soft");
    m_Loose.push_back(soft);
    s_SoftCookieID = soft->GetInstanceID();
    // Must come before the settings are made, because a new object looks up its cookie in Reset.
    // Every identifier other than 10001 resolves to nothing.
    DefaultResourceRegistry::Instance().RegisterBuiltinResources(
        [](const std::string&, SInt64 localIdentifier) { return localIdentifier == 10001 ? s_SoftCookieID : 0; });

    RenderSettings& made = MakeLoose();
    EXPECT_EQ(made.GetSpotCookie(), soft);

    RenderSettings& loaded = MakeLoose();
    // Clears the cookie Reset has just assigned, to stand for loaded data without one; waking must
    // then fill it in.
    loaded.SetSpotCookie(nullptr);
    loaded.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(loaded.GetSpotCookie(), soft);

    auto* own = MakeTextureObject<Texture2D>("Own");
    m_Loose.push_back(own);
    loaded.SetSpotCookie(own);
    loaded.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(loaded.GetSpotCookie(), own);

    // A registry that outlives this test keeps the resolver, which would otherwise go on returning
    // the ID of a texture that TearDown deletes.
    s_SoftCookieID = 0;
    if (madeRegistry)
        CleanupDefaultResourceRegistry();
}
