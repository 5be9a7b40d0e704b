// The light's stored form: its layout, every read kind, and the data older versions stored.
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

#include <cstdlib>
#include <functional>
#include <string>

using namespace LightingTest;

namespace {

// Owns the lights a test makes through MakeLoose: m_Loose holds them until TearDown deletes them,
// so a reference stays valid for the whole test body, also while more lights are added, since the
// vector stores pointers and not the lights themselves. The static helpers form pairs:
// SetEveryField fills a light and ExpectEveryField compares one with the same constants, while
// ReadThroughEditedTree and SetVersion imitate data of an older layout.
class LightTransferTest : public LightingFixture {
protected:
    // Deletes the lights while the base fixture is still set up. The color space hook outlives a
    // test, so it is cleared here too, in case a test ends before its own reset; otherwise linear
    // space would leak into the next test's upgrades.
    void TearDown() override
    {
        for (Light* light : m_Loose)
            DeleteObject(light);
        SetActiveColorSpaceHook(nullptr);
        LightingFixture::TearDown();
    }
    Light& MakeLoose()
    {
        Light* light = ObjectTest::MakeObject<Light>();
        // Each light starts from reset values, so what a read light shows beyond them must have
        // come from the bytes it was given.
        light->Reset();
        m_Loose.push_back(light);
        return *light;
    }
    // Every stored field away from its reset value.
    static void SetEveryField(Light& light, LightType type)
    {
        light.SetType(type);
        // Four different channel values, so that swapped or repeated channels show up in the
        // comparison.
        light.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 0.125f));
        light.SetIntensity(1.75f);
        light.SetRange(23.5f);
        light.SetSpotAngle(61.0f);
        light.SetCookieSize(3.25f);
        ShadowSettings& shadows = light.GetWritableShadows();
        shadows.m_Type = 2;
        shadows.m_Resolution = 3;
        shadows.m_Strength = 0.625f;
        shadows.m_Bias = 0.2f;
        shadows.m_NormalBias = 1.5f;
        light.SetDrawHalo(true);
        light.SetActuallyLightmapped(true);
        light.SetRenderMode(2);
        // The bytes of this mask read differently in reverse (0x0FF0F000), so a missed byte swap
        // cannot pass.
        light.SetCullingMask(0x00F0F00Fu);
        light.SetLightmapping(kLightmappingBakedOnly);
        light.SetBounceIntensity(2.5f);
    }
    static void ExpectEveryField(const Light& light, LightType type)
    {
        // The floats are compared exactly: storing copies their bits, and both helpers use the
        // same literals, so even 0.2f, which has no exact binary form, must come back equal. A
        // value changed in SetEveryField has to change here as well.
        EXPECT_EQ(light.GetType(), type);
        EXPECT_EQ(light.GetColor(), ColorRGBAf(0.25f, 0.5f, 0.75f, 0.125f));
        EXPECT_EQ(light.GetIntensity(), 1.75f);
        EXPECT_EQ(light.GetRange(), 23.5f);
        EXPECT_EQ(light.GetSpotAngle(), 61.0f);
        EXPECT_EQ(light.GetCookieSize(), 3.25f);
        const ShadowSettings& shadows = light.GetShadows();
        EXPECT_EQ(shadows.m_Type, 2);
        EXPECT_EQ(shadows.m_Resolution, 3);
        EXPECT_EQ(shadows.m_Strength, 0.625f);
        EXPECT_EQ(shadows.m_Bias, 0.2f);
        EXPECT_EQ(shadows.m_NormalBias, 1.5f);
        EXPECT_TRUE(light.GetDrawHalo());
        EXPECT_TRUE(light.GetActuallyLightmapped());
        EXPECT_EQ(light.GetRenderMode(), 2);
        EXPECT_EQ(light.GetCullingMask(), 0x00F0F00Fu);
        EXPECT_EQ(light.GetLightmapping(), kLightmappingBakedOnly);
        EXPECT_EQ(light.GetBounceIntensity(), 2.5f);
    }
    // A light written with its current layout, then read checked through the tree as `edit` leaves it (an
    // older version's layout).
    Light& ReadThroughEditedTree(Light& written, const std::function<void(TypeTree&)>& edit)
    {
        // The bytes are written in the current layout and the tree alone is edited afterwards. A
        // changed version or field name moves no bytes, so the tree still describes where each
        // value lies. The written light is not altered, which lets a caller pass the same one
        // several times with different edits.
        TypeTree tree;
        GenerateTypeTreeForObject(written, tree, 0);
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
        edit(tree);
        Light& read = MakeLoose();
        ObjectTest::ReadObjectChecked(read, bytes, tree);
        return read;
    }
    static void SetVersion(TypeTree& tree, const char* path, SInt16 version)
    {
        // An empty path picks the root, whose version is the light's own; other paths pick a
        // nested field with a version of its own, such as the culling mask. The assertion stops a
        // mistyped path before the null node is used, but it leaves this helper, not the calling
        // test.
        const TypeTreeCursor node = *path == '\0' ? tree.Root() : tree.Root().FindByPath(path);
        ASSERT_FALSE(node.IsNull()) << path;
        tree.GetNode(node).m_Version = version;
    }

    std::vector<Light*> m_Loose;
};

}  // namespace

TEST_F(LightTransferTest, TheTypeTreeCarriesTheStoredNamesSizesAndFlags)
{
    Light& light = MakeLoose();
    TypeTree tree;
    GenerateTypeTreeForObject(light, tree, 0);
    EXPECT_STREQ(tree.Root().GetTypeName(), "Light");
    // An unedited tree therefore counts as current, and the upgrades for versions up to 5 must not
    // touch its values.
    EXPECT_EQ(tree.Root().GetNode().m_Version, 6);
    // Each row gives a path from the root, with dots stepping into nested fields, then type name,
    // byte size and, in some rows, flags. m_Shadows is 20 bytes because it holds five four-byte
    // values: type, resolution, strength, bias and normal bias.
    const SerializationTest::TypeTreeFieldCase kFields[] = {
        {"m_Enabled", "UInt8", 1},
        {"m_Type", "int", 4, 0x800},
        {"m_Color", "ColorRGBA", 16, 0x800 | 0x200000},
        {"m_Color.r", "float", 4, 1},
        {"m_Color.a", "float", 4, 1},
        {"m_Intensity", "float", 4},
        {"m_Range", "float", 4, 0x800},
        {"m_SpotAngle", "float", 4, 0x800},
        {"m_CookieSize", "float", 4},
        {"m_Shadows", "ShadowSettings", 20},
        {"m_Shadows.m_Type", "int", 4, 0x800},
        {"m_Shadows.m_NormalBias", "float", 4},
        {"m_Cookie", "PPtr<Texture>", 12},
        {"m_DrawHalo", "bool", 1, 0x800},
        {"m_ActuallyLightmapped", "bool", 1, 0x800001 | 0x4000},
        {"m_Flare", "PPtr<Flare>", 12},
        {"m_RenderMode", "int", 4},
        {"m_CullingMask", "BitField", 4},
        {"m_CullingMask.m_Bits", "unsigned int", 4, 0x400001},
        {"m_Lightmapping", "int", 4},
        {"m_BounceIntensity", "float", 4},
    };
    // The sizes also explain the 116 bytes expected below: a 12-byte game object pointer,
    // m_Enabled padded to 4, type 4, color 16, four floats 16, shadows 20, cookie 12, two bools
    // padded to 4, flare 12, and four last values 16.
    SerializationTest::ExpectTypeTreeFields(tree, kFields);
    EXPECT_EQ(tree.Root().FindByPath("m_CullingMask").GetNode().m_Version, 2);
    // The untyped forms: the fields back to back, the two bools padded to four bytes before the flare.
    EXPECT_EQ(ObjectTest::WriteObject(light).size(), size_t(12 + 4 + 4 + 16 + 4 * 4 + 20 + 12 + 4 + 12 + 4 * 4));
    // The pointer remap visits the game object, the cookie, then the flare.
    EXPECT_EQ(ObjectTest::CountRemapVisits(light), 3);
}

TEST_F(LightTransferTest, EveryReadKindRestoresALightOfEachType)
{
    // Four types times three read kinds: the bytes are written once for each type and read back
    // three times.
    for (LightType type : {kLightTypeSpot, kLightTypeDirectional, kLightTypePoint, kLightTypeArea}) {
        Light& written = MakeLoose();
        SetEveryField(written, type);
        TypeTree tree;
        GenerateTypeTreeForObject(written, tree, 0);
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
        std::vector<UInt8> swapped = bytes;
        // Swapping needs the tree because the width of each value decides which bytes trade
        // places: a four-byte float is reversed, a one-byte bool stays. It works on a copy, as the
        // native and checked reads still need the original bytes.
        SerializationTest::SwapBytesByTypeTree(tree, swapped);
        for (const char* kind : {"native", "swapped", "checked"}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " " << kind);
            // A fresh light for each kind keeps values of an earlier read from hiding a field that
            // this one misses.
            Light& read = MakeLoose();
            // The two untyped reads also compare their result with the full size, so one that
            // stops early fails even if the fields happen to match.
            const std::string k = kind;
            if (k == "native")
                EXPECT_EQ(ObjectTest::ReadObject(read, bytes, false), SInt64(bytes.size()));
            else if (k == "swapped")
                EXPECT_EQ(ObjectTest::ReadObject(read, swapped, true), SInt64(bytes.size()));
            else
                ObjectTest::ReadObjectChecked(read, bytes, tree);
            ExpectEveryField(read, type);
        }
    }
}

TEST_F(LightTransferTest, OlderVersionsAreUpgradedAsTheyAreRead)
{
    // Version 2 had no cookie size: twice the spot angle. Every version up to 5 stored half the intensity.
    Light& v2 = MakeLoose();
    // The cookie size 7 is in the written bytes, but its field gets renamed to something the light
    // does not ask for. The upgrade must then produce 2 * 40 = 80, and the intensity 0.5 must
    // become 1.
    v2.SetSpotAngle(40);
    v2.SetCookieSize(7);
    v2.SetIntensity(0.5f);
    Light& readV2 = ReadThroughEditedTree(v2, [](TypeTree& tree) {
        SetVersion(tree, "", 2);
        tree.SetFieldName(tree.Root().FindByPath("m_CookieSize"), "m_Unknown");
    });
    EXPECT_EQ(readV2.GetCookieSize(), 80.0f);
    EXPECT_EQ(readV2.GetIntensity(), 1.0f);

    Light& v5 = MakeLoose();
    v5.SetIntensity(0.5f);
    EXPECT_EQ(ReadThroughEditedTree(v5, [](TypeTree& tree) { SetVersion(tree, "", 5); }).GetIntensity(), 1.0f);
    // The counterpart of the line above: the same light with its version left at 6 keeps 0.5, so
    // the doubling depends on the stored version alone.
    EXPECT_EQ(ReadThroughEditedTree(v5, [](TypeTree&) {}).GetIntensity(), 0.5f);

    // In linear color space the upgrade also converts: 0.25 is doubled to 0.5 and then taken to
    // gamma space. That result is computed, hence the comparison with a small float tolerance.
    SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
    Light& linear = MakeLoose();
    linear.SetIntensity(0.25f);
    EXPECT_FLOAT_EQ(ReadThroughEditedTree(linear, [](TypeTree& tree) { SetVersion(tree, "", 5); }).GetIntensity(),
                    LinearToGammaSpace(0.5f));
    // 0.5 doubles to 1, which the conversion maps to itself, so the expected value is the same as
    // without the hook.
    EXPECT_EQ(ReadThroughEditedTree(v5, [](TypeTree& tree) { SetVersion(tree, "", 5); }).GetIntensity(), 1.0f);
    SetActiveColorSpaceHook(nullptr);

    // The bounce intensity's old name.
    Light& renamed = MakeLoose();
    renamed.SetBounceIntensity(3.5f);
    EXPECT_EQ(ReadThroughEditedTree(renamed,
                                    [](TypeTree& tree) {
                                        tree.SetFieldName(tree.Root().FindByPath("m_BounceIntensity"),
                                                          "m_IndirectIntensity");
                                    })
                  .GetBounceIntensity(),
              3.5f);

    // A version-1 layer mask kept the upper 16 layers in bit 5.
    Light& mask = MakeLoose();
    // 0x21 has bits 0 and 5 set. In version 1, bit 5 stands for the upper half, which adds
    // 0xFFFF0000, and bit 5 itself stays set: 0xFFFF0021. In the current version it is plain layer
    // 5, and the mask comes back unchanged.
    mask.SetCullingMask(0x21u);
    EXPECT_EQ(
        ReadThroughEditedTree(mask, [](TypeTree& tree) { SetVersion(tree, "m_CullingMask", 1); }).GetCullingMask(),
        0xFFFF0021u);
    EXPECT_EQ(ReadThroughEditedTree(mask, [](TypeTree&) {}).GetCullingMask(), 0x21u);
}

// Serialized files of a light of each type and a render settings, in both byte orders, with and without type
// trees (the checked, native and swapped reads), read back through the file reader. With
// VEXIL_LIGHTING_FUZZ_SEEDS naming a folder the files are also written there: the seeds of the lighting objects'
// fuzz target (Fuzz/Seeds/).
TEST_F(LightTransferTest, SerializedFilesOfLightsAndRenderSettingsReadBackInEveryForm)
{
    // Null when the variable is not set; the pointer is handed to WriteAndOpen as it is.
    const char* seeds = std::getenv("VEXIL_LIGHTING_FUZZ_SEEDS");
    const LightType kTypes[] = {kLightTypeSpot, kLightTypeDirectional, kLightTypePoint, kLightTypeArea};
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("lights")) {
        SCOPED_TRACE(form.name);
        SerializedFileBuilder builder(form.options);
        // The lights take the file ids 1 to 4 and the render settings 5; the loads below ask for
        // the same numbers.
        for (size_t i = 0; i < 4; ++i) {
            Light& light = MakeLoose();
            SetEveryField(light, kTypes[i]);
            builder.AddObject(light, SInt64(i + 1));
        }
        // Not part of m_Loose, so the test deletes this object itself at the end of each form, as
        // it does with the one read back.
        RenderSettings* settings = ObjectTest::MakeObject<RenderSettings>();
        settings->Reset();
        settings->SetUseFog(true);
        settings->SetFogMode(kFogLinear);
        settings->SetLinearFog(5, 50);
        settings->SetAmbientMode(kAmbientTrilight);
        settings->SetAmbientIntensity(0.75f);
        builder.AddObject(*settings, 5);
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        // The file is dereferenced from here on, so a form that does not open ends the test
        // instead of crashing it.
        ASSERT_NE(file, nullptr);
        for (size_t i = 0; i < 4; ++i) {
            Light& read = MakeLoose();
            EXPECT_EQ(SerializedFileTest::LoadLogged(*file, SInt64(i + 1), read), "");
            ExpectEveryField(read, kTypes[i]);
        }
        RenderSettings* readSettings = ObjectTest::MakeObject<RenderSettings>();
        EXPECT_EQ(SerializedFileTest::LoadLogged(*file, 5, *readSettings), "");
        EXPECT_TRUE(readSettings->GetUseFog());
        EXPECT_EQ(readSettings->GetFogMode(), kFogLinear);
        EXPECT_EQ(readSettings->GetLinearFogEnd(), 50.0f);
        EXPECT_EQ(readSettings->GetAmbientMode(), kAmbientTrilight);
        EXPECT_EQ(readSettings->GetAmbientIntensity(), 0.75f);
        DeleteObject(readSettings);
        DeleteObject(settings);
        file->Release();
    }
}
