/*
 * Checks what a material keeps and derives without looking at pixels: saved values against the
 * built sheet, the keyword string and set, state keys, pass application, instances, hashing and
 * the unused-asset sweep. Most tests start from one small shader whose properties each play a
 * different part, change a value through a setter and then compare the saved side with the sheet
 * side. The dirty and changed flags are followed through the calls that raise and clear them.
 * Counters, the console and the global properties are shared, so tests take a starting value or
 * clear them first.
 */
#include "Runtime/ShaderAssets/Material.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Persistence/UnloadUnusedAssets.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace MaterialTestsFile {

namespace {

using MaterialTest::MakeShader;
using Vexil::Material;

FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

// _Cull and _Color are read by states of pass 0, so changing them can change what the pass binds,
// while _Glossiness is read by no state. _Exposure is the one float marked for gamma conversion.
// The two passes make 0 and 1 the valid indices.
const char kLitShader[] = R"(Shader "Test/Lit" {
Properties {
    _Color ("Color", Color) = (1, 0.5, 0.25, 1)
    _Glossiness ("Gloss", Range(0, 1)) = 0.5
    [Gamma] _Exposure ("Exposure", Float) = 1
    _MainTex ("Tex", 2D) = "white" {}
    _Cull ("Cull", Float) = 2
}
SubShader { Tags { "RenderType"="Opaque" } Pass { Cull [_Cull] Color [_Color] } Pass { Color (1, 1, 1, 1) } }
})";

class MaterialLogicTest : public MaterialTest::DeviceTest {
protected:
    // Made on first use and kept for the test, so that all lit materials of one test share a
    // shader and can be compared by it.
    Shader* Lit()
    {
        if (m_Lit == nullptr)
            m_Lit = MakeShader(kLitShader);
        return m_Lit;
    }
    Material* LitMaterial() { return Material::CreateWithShader(Lit(), 0); }

    Shader* m_Lit = nullptr;
};

TEST_F(MaterialLogicTest, CreationPaths)
{
    // A new material holds the error shader's declared properties: it declares none.
    Material* bare = Material::Create(kInstantiateAwakeFromLoad, kMemBaseObject);
    ASSERT_NE(bare, nullptr);
    // The reference stays null although the sheet was built with the error shader, which stands in
    // without being assigned.
    EXPECT_TRUE(bare->GetShaderPPtr().IsNull());
    EXPECT_TRUE(bare->GetSavedProperties().m_Floats.empty());
    EXPECT_TRUE(bare->GetSavedProperties().m_Colors.empty());
    EXPECT_EQ(bare->GetLightmapFlags(), 5u);
    EXPECT_EQ(bare->GetCustomRenderQueue(), -1);

    Material* lit = LitMaterial();
    EXPECT_STREQ(lit->GetName(), "Test/Lit");
    EXPECT_EQ(lit->GetShader(), Lit());
    const VexilPropertySheet& saved = lit->GetSavedProperties();
    // Assigning a shader saves its declared defaults: 0.5 for the gloss and (1, 0.5, 0.25, 1) for
    // the colour. Names have to be saved this way before a setter can update them.
    EXPECT_EQ(saved.m_Floats.at(Name("_Glossiness")), 0.5f);
    EXPECT_EQ(saved.m_Colors.at(Name("_Color")).g, 0.5f);
    EXPECT_EQ(saved.m_TexEnvs.count(Name("_MainTex")), 1u);
    EXPECT_EQ(saved.m_Colors.count(Name("_MainTex_ST")), 0u);  // companions are never saved
    ASSERT_NE(lit->GetPropertySheet(), nullptr);

    // Values that differ from the shader's defaults and from a new material's, so that what the
    // copy takes over can be told from what it leaves.
    lit->SetFloat(Name("_Glossiness"), 0.9f);
    lit->EnableKeyword("LIT_ON");
    lit->SetCustomRenderQueue(3100);
    lit->SetLightmapFlags(1);
    Material* copy = Material::CreateWithMaterial(*lit, Object::kHideAndDontSave);
    EXPECT_STREQ(copy->GetName(), "Test/Lit");
    EXPECT_EQ(copy->GetHideFlags(), UInt32(Object::kHideAndDontSave));
    EXPECT_EQ(copy->GetShader(), Lit());
    EXPECT_EQ(copy->GetSavedProperties().m_Floats.at(Name("_Glossiness")), 0.9f);
    // The line above reads the saved map and this one the sheet; both must have the source's
    // value, or the copy would draw with the default 0.5.
    EXPECT_EQ(copy->GetFloat(Name("_Glossiness")), 0.9f);
    EXPECT_EQ(copy->GetShaderKeywords(), "");  // keywords, queue and lightmap flags stay behind
    EXPECT_EQ(copy->GetCustomRenderQueue(), -1);
    EXPECT_EQ(copy->GetLightmapFlags(), 5u);
}

TEST_F(MaterialLogicTest, CreateWithNullShaderMakesAnErrorShaderMaterial)
{
    // Loaded up front so that there is an error shader to fall back to; the material then takes
    // its name from it.
    ASSERT_NE(MaterialTest::LoadErrorShader(), nullptr);
    Material* material = Material::CreateWithShader(nullptr, 0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), GetErrorShader());
    EXPECT_STREQ(material->GetName(), "Hidden/Vexil/ErrorShader");
}

TEST_F(MaterialLogicTest, SettersUpdateOnlySavedNamesAndGettersHaveDefaults)
{
    Material* material = LitMaterial();
    material->SetFloat(Name("_Undeclared"), 7.0f);
    EXPECT_EQ(material->GetFloat(Name("_Undeclared")), 7.0f);  // in the sheet until the next rebuild
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(Name("_Undeclared")), 0u);
    // A rebuild starts from the shader's defaults and lays the saved values over them. _Undeclared
    // is in neither, so it is gone and reads as 0.
    material->RebuildPropertySheet();
    EXPECT_EQ(material->GetFloat(Name("_Undeclared")), 0.0f);

    material->SetTextureScale(Name("_MainTex"), Vector2f(2, 3));
    material->SetTextureOffset(Name("_MainTex"), Vector2f(0.5f, 0.25f));
    // Component 3 is the offset's y, so only 0.25 changes, to 0.75, and the x of 0.5 set before
    // stays.
    material->SetTextureScaleOffsetComponent(Name("_MainTex"), 3, 0.75f);
    const VexilTexEnv& env = material->GetSavedProperties().m_TexEnvs.at(Name("_MainTex"));
    EXPECT_EQ(env.m_Scale.y, 3.0f);
    EXPECT_EQ(env.m_Offset.y, 0.75f);
    EXPECT_EQ(material->GetTextureOffset(Name("_MainTex")).y, 0.75f);
    // The sheet packs scale and offset into one companion vector (scale x, scale y, offset x,
    // offset y). Shaders read this vector, so it must follow each of the three setters.
    const Vector4f st = material->GetPropertySheet()->GetVectorsMap().at(Name("_MainTex_ST").index);
    EXPECT_EQ(st, Vector4f(2, 3, 0.5f, 0.75f));

    struct Missing {
        const char* what;
        bool ok;
    };
    // A name found nowhere reads as a neutral value: a scale of 1 leaves texture coordinates as
    // they are, where 0 would collapse them to one point.
    const Vector2f scale = material->GetTextureScale(Name("_Nothing"));
    const Vector2f offset = material->GetTextureOffset(Name("_Nothing"));
    const ColorRGBAf color = material->GetColor(Name("_Nothing"));
    const Missing kMissing[] = {
        {"scale (1, 1)", scale.x == 1 && scale.y == 1},
        {"offset (0, 0)", offset.x == 0 && offset.y == 0},
        {"colour (0, 0, 0, 0)", color.r == 0 && color.a == 0},
        {"float 0", material->GetFloat(Name("_Nothing")) == 0},
        {"no texture", material->GetTexture(Name("_Nothing")) == nullptr},
        {"no property", !material->HasProperty(Name("_Nothing"))},
    };
    for (const Missing& m : kMissing)
        EXPECT_TRUE(m.ok) << m.what;
    EXPECT_TRUE(material->HasProperty(Name("_MainTex")));
}

TEST_F(MaterialLogicTest, GammaPropertiesConvertInLinearSpace)
{
    struct Case {
        int colorSpace;
        float stored, readBack;
    };
    // The sRGB curve gives ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.21404 for 0.5. The way back is not an
    // exact inverse, so linear space reads 0.5000057 and the comparisons need a tolerance.
    const Case kCases[] = {{kGammaColorSpace, 0.5f, 0.5f}, {kLinearColorSpace, 0.21404114f, 0.5000057f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.colorSpace);
        // Set before the material is made, so that building the sheet and the later setters work
        // in the same space.
        SetColorSpace(c.colorSpace);
        Material* material = LitMaterial();
        // This reference is good only while the setters edit the sheet in place; a rebuild between
        // here and the last check could replace the sheet.
        const Tessary::PropertySheet& sheet = *material->GetPropertySheet();
        // Converted because the property is marked [Gamma]; the plain float set below must come
        // through as exactly 0.5 in both spaces.
        material->SetFloat(Name("_Exposure"), 0.5f);
        EXPECT_NEAR(sheet.GetFloatsMap().at(Name("_Exposure").index), c.stored, 1e-6f);
        EXPECT_NEAR(material->GetFloat(Name("_Exposure")), c.readBack, 2e-7f);
        material->SetFloat(Name("_Glossiness"), 0.5f);  // not a gamma property
        EXPECT_EQ(sheet.GetFloatsMap().at(Name("_Glossiness").index), 0.5f);

        material->SetColor(Name("_Color"), ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
        Vector4f color = sheet.GetVectorsMap().at(Name("_Color").index);
        EXPECT_NEAR(color.x, c.stored, 1e-6f);
        EXPECT_EQ(color.w, 0.5f);  // alpha is never converted by a whole colour
        material->SetColorComponent(Name("_Color"), 3, 0.5f);
        color = sheet.GetVectorsMap().at(Name("_Color").index);
        EXPECT_NEAR(color.w, c.stored, 1e-6f);  // but is as a component
        // The saved side keeps the value as it was given, unconverted. Conversion belongs to the
        // sheet, and storing converted values would convert them again at the next rebuild.
        EXPECT_EQ(material->GetSavedProperties().m_Colors.at(Name("_Color")).a, 0.5f);
        EXPECT_NEAR(material->GetColor(Name("_Color")).r, c.readBack, 2e-7f);
    }
}

TEST_F(MaterialLogicTest, KeywordsKeepTheirSortedStringAndDirtyTheKeysOnlyOnChange)
{
    Material* material = LitMaterial();
    // A new material must start with current keys, or the dirty checks below would prove nothing.
    ASSERT_FALSE(material->IsStateDirty());
    material->EnableKeyword("ZED_ON");
    // Enabled second but listed first: the string is rebuilt in sorted order, so equal sets give
    // equal strings whatever the order of the calls.
    material->EnableKeyword("ALPHA_ON");
    EXPECT_EQ(material->GetShaderKeywords(), "ALPHA_ON ZED_ON");
    EXPECT_EQ(material->GetKeywordNames(), (std::vector<std::string>{"ALPHA_ON", "ZED_ON"}));
    EXPECT_TRUE(material->IsStateDirty());

    // Clears the dirty flag, so that the two calls after it, which change nothing, can be seen to
    // leave it alone.
    material->RefreshStateKeys();
    material->EnableKeyword("ALPHA_ON");  // already on
    material->DisableKeyword("NEVER_ON");
    EXPECT_FALSE(material->IsStateDirty());
    EXPECT_EQ(material->GetShaderKeywords(), "ALPHA_ON ZED_ON");

    // The order and the double space differ from the stored string, yet the parsed set is equal.
    // Comparing sets and not text keeps the keys from being recomputed for nothing.
    material->SetKeywordsFromString("ZED_ON  ALPHA_ON");  // the same set
    EXPECT_FALSE(material->IsStateDirty());
    material->SetKeywordsFromString("BETA_ON");
    EXPECT_EQ(material->GetShaderKeywords(), "BETA_ON");
    EXPECT_TRUE(material->IsStateDirty());
    material->DisableKeyword("BETA_ON");
    EXPECT_EQ(material->GetShaderKeywords(), "");
}

TEST_F(MaterialLogicTest, StateKeyFollowsTheValuesRenderStatesRead)
{
    Material* material = LitMaterial();
    const uint32_t cullBack = material->GetStateKey();
    material->SetFloat(Name("_Glossiness"), 0.1f);  // no state reads it
    EXPECT_FALSE(material->IsStateDirty());
    // Pass 0 has Cull [_Cull], so this value is an input of the state key and the key must be
    // marked stale. The key itself is recomputed later, by SetPass or RefreshStateKeys.
    material->SetFloat(Name("_Cull"), 0.0f);
    EXPECT_TRUE(material->IsStateDirty());
    Tessary::GlobalProperties& globals = *Tessary::GetGlobalProperties();
    EXPECT_NE(material->SetPass(0, globals), nullptr);
    EXPECT_FALSE(material->IsStateDirty());
    EXPECT_NE(material->GetStateKey(), cullBack);
    // Back at the shader's default of 2, the key equals the first one: it depends on the current
    // values and not on how they were reached.
    material->SetFloat(Name("_Cull"), 2.0f);
    material->RefreshStateKeys();
    EXPECT_EQ(material->GetStateKey(), cullBack);
}

TEST_F(MaterialLogicTest, SetPassCountsReleasesTheCacheAndFailsOnAMissingPass)
{
    Material* material = LitMaterial();
    Tessary::GlobalProperties& globals = *Tessary::GetGlobalProperties();
    // The device counts for everything drawn on it, so the test compares with the count at this
    // point and not with zero.
    const SInt32 before = GetGfxDevice().GetFrameStats().statCounter;
    material->SetFloat(Name("_Glossiness"), 0.2f);
    EXPECT_TRUE(material->HasChanged());
    EXPECT_NE(material->SetPass(1, globals), nullptr);
    // Applying the pass clears the changed mark that the setter raised, once the programs kept for
    // the old values have been released.
    EXPECT_FALSE(material->HasChanged());
    EXPECT_EQ(GetGfxDevice().GetFrameStats().statCounter, before + 1);

    TessaryTest::Console().clear();
    // The shader has passes 0 and 1. An index past the end gives null and a logged message, so
    // callers have to check the result before drawing.
    EXPECT_EQ(material->SetPass(5, globals), nullptr);
    EXPECT_NE(TessaryTest::Console().find("has no pass 5"), std::string::npos) << TessaryTest::Console();
}

TEST_F(MaterialLogicTest, ShadowCasterPassIsCountedAndKeyed)
{
    // The caster comes second, so finding it has to go by its LightMode tag and not by position.
    Shader* caster = MakeShader(
        "Shader \"Test/Caster\" { Properties { _Bias (\"B\", Float) = 0 } SubShader { "
        "Pass { Color (1, 1, 1, 1) } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } "
        "Color (0, 0, 0, 1) } } }");
    int passIndex = -1;
    // The index comes back through the second argument and counts within the sub-shader, hence 1.
    ASSERT_NE(caster->GetShadowCasterPass(caster->ChosenSubShaderIndex(), passIndex), nullptr);
    EXPECT_EQ(passIndex, 1);
    Material* material = Material::CreateWithShader(caster, 0);
    EXPECT_NE(material->GetShadowCasterHash(), 0u);
    Tessary::GlobalProperties& globals = *Tessary::GetGlobalProperties();
    const SInt32 before = GetGfxDevice().GetFrameStats().statCounter;
    EXPECT_NE(material->SetShadowCasterPass(caster, globals), nullptr);
    // A null shader is accepted too, and its pass is counted like the one before, which makes two.
    EXPECT_NE(material->SetShadowCasterPass(nullptr, globals), nullptr);
    EXPECT_EQ(GetGfxDevice().GetFrameStats().statCounter, before + 2);
    // A keyword changes what the caster's values are keyed by.
    const uint32_t plain = material->GetShadowCasterHash();
    // The keyword only marks the keys stale, so they are refreshed by hand before the hash is
    // compared.
    material->EnableKeyword("CASTER_ON");
    material->RefreshStateKeys();
    EXPECT_NE(material->GetShadowCasterHash(), plain);
    // A shader without a caster pass keys nothing.
    EXPECT_EQ(LitMaterial()->GetShadowCasterHash(), 0u);
}

// The grab pass asks whether a camera renders: the hook sees the merged keywords, and may throw.
uint64_t s_WordsSeen[2];
bool s_Throw = false;
// Stands in for the camera question with a plain function, so it reports through statics. It runs
// in the middle of a pass application, the one moment when the merged keyword words can be seen.
bool RecordKeywordsAndMaybeThrow()
{
    s_WordsSeen[0] = Tessary::GetGlobalProperties()->globalKeywords[0];
    s_WordsSeen[1] = Tessary::GetGlobalProperties()->globalKeywords[1];
    if (s_Throw)
        throw std::runtime_error("application failed");
    return false;
}

TEST_F(MaterialLogicTest, SetPassRestoresTheGlobalKeywordsAlsoWhenTheApplicationThrows)
{
    // A grab pass is used because applying it asks the camera question, which gives the test its
    // way into the application.
    Shader* grab = MakeShader("Shader \"Test/Grab\" { SubShader { GrabPass { \"_Screen\" } } }");
    Material* material = Material::CreateWithShader(grab, 0);
    material->EnableKeyword("MATERIAL_ON");
    const int own = GetOrCreateShaderKeyword("MATERIAL_ON");
    const int global = GetOrCreateShaderKeyword("GLOBAL_ON");
    Tessary::GlobalProperties& globals = *Tessary::GetGlobalProperties();
    // Two words are in use, enough for the whole keyword set, so the merge covers both MATERIAL_ON
    // and GLOBAL_ON wherever their indices fall.
    globals.keywordWordCount = 2;
    ShaderKeywordSet before;
    before.Enable(global);
    globals.globalKeywords[0] = before.words[0];
    globals.globalKeywords[1] = before.words[1];
    TessaryShaderHooks shaders = GetTessaryShaderHooks();  // the fixture's, with this test's camera question
    shaders.hasCurrentCamera = &RecordKeywordsAndMaybeThrow;
    // The table is emptied and then installed again from the copy, so the fixture's other entries
    // stay and only the camera question changes.
    ResetSeamTable<TessaryShaderHooks>();
    SetTessaryShaderHooks(shaders);

    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        s_Throw = fails;
        // Zeroed for each round: if the hook were not reached, the words of the round before could
        // otherwise pass the checks.
        s_WordsSeen[0] = s_WordsSeen[1] = 0;
        if (fails)
            EXPECT_THROW(material->SetPass(0, globals), std::runtime_error);
        else
            material->SetPass(0, globals);
        ShaderKeywordSet seen;
        seen.words[0] = s_WordsSeen[0];
        seen.words[1] = s_WordsSeen[1];
        EXPECT_TRUE(seen.IsEnabled(own));
        EXPECT_TRUE(seen.IsEnabled(global));
        // Both words must be back also after the exception. A leftover MATERIAL_ON bit would
        // choose variants for whatever is drawn next.
        EXPECT_EQ(globals.globalKeywords[0], before.words[0]);
        EXPECT_EQ(globals.globalKeywords[1], before.words[1]);
    }
    s_Throw = false;
}

TEST_F(MaterialLogicTest, RenderQueueIsTheShadersUnlessSetToZeroOrMore)
{
    Shader* transparent =
        MakeShader("Shader \"Test/Queue\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { } } }");
    Material* material = Material::CreateWithShader(transparent, 0);
    struct Case {
        int custom, expected;
    };
    // Transparent stands for queue 3000. Any negative custom value means unset, so -7 acts like
    // -1, while 0 is a real queue and wins over the shader's.
    const Case kCases[] = {{-1, 3000}, {0, 0}, {2450, 2450}, {-7, 3000}};
    for (const Case& c : kCases) {
        material->SetCustomRenderQueue(c.custom);
        EXPECT_EQ(material->GetRenderQueue(), c.expected) << c.custom;
    }
    EXPECT_EQ(material->GetTag("Queue", true, "none"), "Transparent");
    // With activeSubShaderOnly false the search is wider, and a tag found nowhere still gives the
    // caller's default.
    EXPECT_EQ(material->GetTag("Missing", false, "none"), "none");
    EXPECT_EQ(material->GetPassCount(), 1);
}

TEST_F(MaterialLogicTest, InstancesAreNamedOwnedAndCopied)
{
    Material* shared = LitMaterial();
    shared->SetName("Wood");
    shared->EnableKeyword("GRAIN_ON");
    shared->SetCustomRenderQueue(2100);
    shared->SetLightmapFlags(2);
    shared->SetFloat(Name("_Glossiness"), 0.3f);
    // Ownership is recorded as an instance ID, so materials can play the part of renderers here.
    Material* rendererA = Material::Create(kInstantiateAwakeFromLoad, kMemBaseObject);  // any object will do
    Material* rendererB = Material::Create(kInstantiateAwakeFromLoad, kMemBaseObject);

    TessaryTest::Console().clear();
    Material* clone = Material::GetInstantiated(shared, rendererA, false);
    EXPECT_EQ(TessaryTest::Console(), "");  // the player is always in play mode
    ASSERT_NE(clone, shared);
    EXPECT_STREQ(clone->GetName(), "Wood (Instance)");
    EXPECT_EQ(clone->GetOwner(), rendererA->GetInstanceID());
    EXPECT_EQ(clone->GetShader(), Lit());
    EXPECT_EQ(clone->GetShaderKeywords(), "GRAIN_ON");
    EXPECT_EQ(clone->GetKeywordSet(), shared->GetKeywordSet());
    EXPECT_EQ(clone->GetCustomRenderQueue(), 2100);
    // The source has 2: lightmap flags stay at a new material's 5, although the keywords and the
    // queue are carried over.
    EXPECT_EQ(clone->GetLightmapFlags(), 5u);
    // Same shader, values and keywords, so the same key, and the clone can share render state with
    // its source.
    EXPECT_EQ(clone->GetStateKey(), shared->GetStateKey());
    EXPECT_EQ(clone->GetFloat(Name("_Glossiness")), 0.3f);
    ASSERT_NE(clone->GetPropertySheet(), nullptr);
    // The sheets must be separate, or setting a value on the instance would change each object
    // drawn with the shared material.
    EXPECT_NE(clone->GetPropertySheet(), shared->GetPropertySheet());

    // Asking again for the same owner returns the instance itself. Without this test of ownership
    // each access would make another clone.
    EXPECT_EQ(Material::GetInstantiated(clone, rendererA, false), clone);
    // A clone owned by someone else is treated like any shared material: it is cloned in turn, and
    // the suffix is added a second time.
    Material* again = Material::GetInstantiated(clone, rendererB, true);
    EXPECT_STREQ(again->GetName(), "Wood (Instance) (Instance)");
    EXPECT_EQ(Material::GetInstantiated(nullptr, nullptr, true), GetDefaultMaterial());
}

TEST_F(MaterialLogicTest, DefaultMaterialsAreHiddenAndTheDefaultIsMadeAgain)
{
    Material* first = GetDefaultMaterial();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetHideFlags(), UInt32(Object::kHideAndDontSave));
    EXPECT_EQ(GetDefaultMaterial(), first);
    // The ID is taken before the object is destroyed, because the pointer is dead afterwards and a
    // new material might even get the same address.
    const SInt32 id = first->GetInstanceID();
    DestroyObjectByInstanceID(id);
    Material* second = GetDefaultMaterial();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), id);

    Material* shared = GetSharedDefaultMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->GetShaderPPtr().IsNull());
    EXPECT_EQ(shared->GetHideFlags(), UInt32(Object::kHideAndDontSave));
    EXPECT_EQ(GetSharedDefaultMaterial(), shared);
}

TEST_F(MaterialLogicTest, HashIsTheCrcOfShaderKeywordsAndSavedValues)
{
    Material* material = LitMaterial();
    material->EnableKeyword("HASH_ON");
    std::vector<UInt8> bytes;
    // Appends the raw bytes of a value in memory order, so each field must be added with the exact
    // type the hash covers.
    auto add = [&bytes](const auto& value) {
        const UInt8* at = reinterpret_cast<const UInt8*>(&value);
        bytes.insert(bytes.end(), at, at + sizeof(value));
    };
    add(Lit()->GetInstanceID());
    add(material->GetKeywordSet().words);
    const VexilPropertySheet& saved = material->GetSavedProperties();
    // Order matters to a CRC: texture entries, then floats, then colours, each in map order. An
    // entry takes 4 + 8 + 8 + 4 = 24 bytes for a texture, 4 + 4 = 8 for a float and 4 + 16 = 20
    // for a colour.
    for (const auto& [name, env] : saved.m_TexEnvs) {
        add(name.index);
        add(env.m_Scale);
        add(env.m_Offset);
        add(env.m_Texture.GetInstanceID());
    }
    for (const auto& [name, value] : saved.m_Floats) {
        add(name.index);
        add(value);
    }
    for (const auto& [name, color] : saved.m_Colors) {
        add(name.index);
        add(color);
    }
    // Confirms that no padding slipped in; the leading 4 and 16 are the shader's ID and the two
    // keyword words.
    EXPECT_EQ(bytes.size(),
              4u + 16 + 24 * saved.m_TexEnvs.size() + 8 * saved.m_Floats.size() + 20 * saved.m_Colors.size());
    const uint32_t expected = uint32_t(crc32(crc32(0, nullptr, 0), bytes.data(), uInt(bytes.size())));
    EXPECT_EQ(material->ComputeHash(), expected);
    const uint32_t before = material->ComputeHash();
    // One changed float is a difference within 32 bits, which a CRC-32 is sure to detect, so this
    // check cannot fail by a chance collision.
    material->SetFloat(Name("_Glossiness"), 0.75f);
    EXPECT_NE(material->ComputeHash(), before);
}

// The unused-asset sweep keeps what a kept material reaches, its shader and its textures, and nothing else.
TEST_F(MaterialLogicTest, SweepKeepsTheShaderAndTexturesOfAKeptMaterial)
{
    SetMainThreadID(CurrentThreadID());
    Material* kept = LitMaterial();
    // The flag makes this material the root of the walk. The shader has no flag of its own here
    // and must survive through the material's reference.
    kept->SetHideFlags(Object::kDontUnloadUnusedAsset);
    MaterialTest::PixelTexture* used = MaterialTest::PixelTexture::Make();
    MaterialTest::PixelTexture* unused = MaterialTest::PixelTexture::Make();
    // Written to the saved map and not through SetTexture, so the sheet does not know the texture
    // and only the walk over saved values can keep it.
    kept->GetSavedProperties().m_TexEnvs.at(Name("_MainTex")).m_Texture = used;  // the saved reference alone
    Shader* unusedShader = MakeShader("Shader \"Test/Unused\" { SubShader { Pass { } } }");
    // The sweep deletes these two, so their IDs are read while the objects still exist and looked
    // up in the instance map afterwards.
    const SInt32 unusedID = unused->GetInstanceID(), unusedShaderID = unusedShader->GetInstanceID();
    UnloadUnusedAssets(false);
    auto alive = [](SInt32 id) { return GetInstanceIDMap()->FindObject(id) != nullptr; };
    EXPECT_TRUE(alive(kept->GetInstanceID()));
    EXPECT_TRUE(alive(Lit()->GetInstanceID()));
    EXPECT_TRUE(alive(used->GetInstanceID()));
    EXPECT_FALSE(alive(unusedID));
    EXPECT_FALSE(alive(unusedShaderID));
}

TEST_F(MaterialLogicTest, InvalidatingDropsTheSheetUntilTheNextUse)
{
    Material* material = LitMaterial();
    material->SetFloat(Name("_Glossiness"), 0.25f);
    InvalidateAllMaterialProperties();
    // This getter returns the sheet as it is and builds none, so it can be null. GetFloat below
    // goes through the path that builds a missing sheet.
    EXPECT_EQ(material->GetPropertySheet(), nullptr);
    EXPECT_TRUE(material->HasChanged());
    EXPECT_EQ(material->GetFloat(Name("_Glossiness")), 0.25f);  // built again from the saved value
    EXPECT_NE(material->GetPropertySheet(), nullptr);

    Material* other = LitMaterial();
    other->SetFloat(Name("_Glossiness"), 0.8f);
    // Replaces the saved 0.25 by the other material's 0.8 and returns this material's shader. The
    // keys are marked stale as well, since the new values may feed render states.
    EXPECT_EQ(material->CopySavedPropertiesFrom(*other), Lit());
    EXPECT_EQ(material->GetFloat(Name("_Glossiness")), 0.8f);
    EXPECT_TRUE(material->IsStateDirty());
}

}  // namespace

}  // namespace MaterialTestsFile
