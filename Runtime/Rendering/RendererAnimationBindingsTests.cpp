// The renderer's animation bindings driven as the animation system would: bind a curve's attribute string,
// resolve its value type, then set and read values on a renderer with hand-made materials.
#include "Runtime/Rendering/RendererAnimationBindings.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Rendering/RendererAnimationBindingHooks.h"
#include "Runtime/Renderers/TestSupport/RendererTestSupport.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The hook is a plain function pointer, so its lambda cannot capture the fixture and records here
// instead. SetUp empties the list for each test.
std::vector<std::pair<Renderer*, ColorRGBAf>> s_EmissionUpdates;

// Sets up a device, the shader asset classes and a renderer scene around each test, with the
// bindings registered and the emission hook recording. The tests reach the bindings through the
// getters, so no animation registry is needed.
class RendererAnimationBindingTest : public RendererTest::RendererSceneTest {
protected:
    void SetUp() override
    {
        m_Scope = std::make_unique<ShaderPropertyTestScope>();
        m_Device = std::make_unique<TessaryTest::Device>();
        // The global device pointer borrows m_Device, which is why TearDown clears it before the
        // device is destroyed.
        SetGfxDevice(m_Device.get());
        InitializeDefaultResourceRegistry();
        RegisterShaderAssetClassLifecycles();
        RendererSceneTest::SetUp();
        InstallShaderAssetHooks();
        RegisterRendererAnimationBindings();
        s_EmissionUpdates.clear();
        // The table is built with this one member named, so registerCustomBinding keeps its
        // default that does nothing.
        SetRendererAnimationBindingHooks({.emissionColorChanged = [](Renderer& renderer, const ColorRGBAf& color) {
            s_EmissionUpdates.push_back({&renderer, color});
        }});
    }
    void TearDown() override
    {
        // Puts an empty callback back, so emission changes are no longer recorded once the test is
        // over.
        SetRendererAnimationBindingHooks({.emissionColorChanged = [](Renderer&, const ColorRGBAf&) {}});
        DestroyRendererAnimationBindings();
        // The renderers go first: deleting every object would take their game objects along.
        for (Vexil::GameObject* gameObject : m_Made)
            DeleteGameObject(*gameObject);
        // The pointers in the list are dead after the loop, so they are dropped before the base
        // class's TearDown runs.
        m_Made.clear();
        MaterialTest::DeleteAllObjects();
        RendererSceneTest::TearDown();
        CleanupDefaultResourceRegistry();
        ResetSeamTable<TessaryShaderHooks>();
        SetGfxDevice(nullptr);
        // Device and property scope go in the reverse order of their creation.
        m_Device.reset();
        m_Scope.reset();
    }

    static Vexil::Material* MakeMaterial(const std::string& properties)
    {
        // The properties are pasted into a minimal shader with one empty pass. The material takes
        // its starting values from the defaults declared there, which the tests then read back.
        Shader* shader = MaterialTest::MakeShader("Shader \"Test/Animated\" { Properties { " + properties +
                                                  " } SubShader { Pass { } } }");
        return Vexil::Material::CreateWithShader(shader, 0);
    }
    // The bound curve of a property attribute, its value type resolved.
    static RendererBoundCurve Bind(Renderer& renderer, const char* attribute)
    {
        // Follows the order the bindings require: GenerateBinding fills the word with a hash, then
        // GetValueType replaces the hash with the name ID. The checks are EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        RendererBoundCurve curve;
        curve.target = &renderer;
        EXPECT_TRUE(GetRendererMaterialAnimationBinding()->GenerateBinding(attribute, 0, curve.binding)) << attribute;
        EXPECT_EQ(GetRendererMaterialAnimationBinding()->GetValueType(curve.binding), kFloatValueType);
        return curve;
    }

    std::unique_ptr<ShaderPropertyTestScope> m_Scope;
    std::unique_ptr<TessaryTest::Device> m_Device;
};

TEST_F(RendererAnimationBindingTest, AttributeStringsBindOrFail)
{
    // Kind and component are compared just for property rows that bind; in the other rows they are
    // fillers.
    struct Case {
        const char* attribute;
        bool reference;
        bool bound;
        MaterialBindingKind kind;
        uint32_t component;  // of a property word
    };
    // Of the failing rows, "rg" and the empty ending break the one-letter rule, "q" is no
    // component letter, "materials." misses the prefix at its ninth character, and the last row is
    // a valid name on a reference curve.
    const Case properties[] = {
        {"material._Color.a", false, true, kMaterialBindingColor, 3},
        {"material._Color.r", false, true, kMaterialBindingColor, 0},
        {"material._MainTex_ST.z", false, true, kMaterialBindingVector, 2},
        {"material._MainTex_ST.x", false, true, kMaterialBindingVector, 0},
        {"material._Glossiness", false, true, kMaterialBindingFloat, 0},
        {"material._Color.rg", false, false, kMaterialBindingVector, 0},
        {"material._Color.q", false, false, kMaterialBindingVector, 0},
        {"material._Color.", false, false, kMaterialBindingVector, 0},
        {"materials._Color", false, false, kMaterialBindingVector, 0},
        {"material._Color.a", true, false, kMaterialBindingVector, 0},
    };
    for (const Case& c : properties) {
        uint32_t word = 0;
        const uint32_t flags = c.reference ? kAnimationCurveIsReference : 0;
        // An ASSERT, since the kind and component checks below mean nothing if the binding result
        // is wrong.
        ASSERT_EQ(GetRendererMaterialAnimationBinding()->GenerateBinding(c.attribute, flags, word), c.bound)
            << c.attribute;
        if (!c.bound)
            continue;
        EXPECT_EQ(MaterialBindingKindOf(word), uint32_t(c.kind)) << c.attribute;
        EXPECT_EQ(MaterialBindingComponent(word), c.component) << c.attribute;
    }
    uint32_t word = 0;
    ASSERT_TRUE(GetRendererMaterialAnimationBinding()->GenerateBinding("material._Color.a", 0, word));
    // GetValueType has not run on this word, so its low 28 bits still hold the hash.
    EXPECT_EQ(word & kMaterialBindingNameMask, FastPropertyName::HashName("_Color"));

    // Slots need the reference flag, the opposite of properties, so the same string binds in the
    // first row and fails in the second. The others fail by a negative number, a missing closing
    // bracket or a wrong prefix.
    const Case slots[] = {
        {"m_Materials.Array.data[2]", true, true, kMaterialBindingVector, 0},
        {"m_Materials.Array.data[2]", false, false, kMaterialBindingVector, 0},
        {"m_Materials.Array.data[-1]", true, false, kMaterialBindingVector, 0},
        {"m_Materials.Array.data[-3]", true, false, kMaterialBindingVector, 0},
        {"m_Materials.Array.data[2", true, false, kMaterialBindingVector, 0},
        {"m_Material.Array.data[2]", true, false, kMaterialBindingVector, 0},
    };
    for (const Case& c : slots) {
        // Starts at a value no row expects, so a 2 afterwards must have been written by the call.
        uint32_t slot = 99;
        const uint32_t flags = c.reference ? kAnimationCurveIsReference : 0;
        EXPECT_EQ(GetRendererAnimationBinding()->GenerateBinding(c.attribute, flags, slot), c.bound) << c.attribute;
        if (c.bound) {
            EXPECT_EQ(slot, 2u);
        }
    }
    uint32_t unused = 0;
    EXPECT_EQ(GetRendererAnimationBinding()->GetValueType(unused), kMaterialClassValueType);
}

TEST_F(RendererAnimationBindingTest, AnimatingWritesThePropertyBlockAndLeavesTheMaterialShared)
{
    Vexil::Material* material = MakeMaterial("_Color (\"c\", Color) = (1, 0.5, 0.25, 1) _Gloss (\"g\", Float) = 0.75");
    RendererTest::TestRenderer& renderer = MakeRenderer("animated");
    renderer.SetMaterial(PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0);
    const FastPropertyName color = FastPropertyName::FromString("_Color");
    const RendererBoundCurve red = Bind(renderer, "material._Color.r");
    const RendererBoundCurve gloss = Bind(renderer, "material._Gloss");
    // After Bind the name bits hold the ID of _Color and no longer its hash.
    EXPECT_EQ(red.binding & kMaterialBindingNameMask, uint32_t(color.index) & kMaterialBindingNameMask);

    // Before any animation the material answers.
    EXPECT_FLOAT_EQ(GetRendererMaterialAnimationBinding()->GetFloatValue(red), 1.0f);
    EXPECT_FLOAT_EQ(GetRendererMaterialAnimationBinding()->GetFloatValue(gloss), 0.75f);
    // The two reads above must not have created a property block; the first SetFloatValue does
    // that.
    ASSERT_EQ(renderer.GetCustomProperties(), nullptr);

    GetRendererMaterialAnimationBinding()->SetFloatValue(red, 0.2f);
    GetRendererMaterialAnimationBinding()->SetFloatValue(gloss, 0.1f);
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    // The hash is recomputed on a copy and compared with the one stored in the renderer's block.
    // They differ if SetFloatValue leaves the stored hash behind its last write.
    MaterialPropertyBlock recomputed = *renderer.GetCustomProperties();
    EXPECT_EQ(recomputed.ComputeHash(), renderer.GetCustomProperties()->GetHash());
    EXPECT_FLOAT_EQ(GetRendererMaterialAnimationBinding()->GetFloatValue(red), 0.2f);
    EXPECT_FLOAT_EQ(GetRendererMaterialAnimationBinding()->GetFloatValue(gloss), 0.1f);
    // The block now answers 0.2 and 0.1 while the material still holds 1 and 0.75, so other
    // renderers using it see no change.
    EXPECT_FLOAT_EQ(material->GetColor(color).r, 1.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(FastPropertyName::FromString("_Gloss")), 0.75f);
}

TEST_F(RendererAnimationBindingTest, ReadsFallBackToTheFirstMaterialWithTheProperty)
{
    Vexil::Material* without = MakeMaterial("_Other (\"o\", Float) = 3");
    Vexil::Material* with = MakeMaterial("_Color (\"c\", Color) = (0.1, 0.6, 0.3, 1)");
    RendererTest::TestRenderer& renderer = MakeRenderer("two slots");
    // Slot 0 gets a material without _Color and slot 1 is left unassigned. The search has to pass
    // both before it finds 0.6 in slot 2.
    renderer.SetMaterialCount(3);
    renderer.SetMaterial(PPtr<::Material>::FromInstanceID(without->GetInstanceID()), 0);
    renderer.SetMaterial(PPtr<::Material>::FromInstanceID(with->GetInstanceID()), 2);
    EXPECT_FLOAT_EQ(GetRendererMaterialAnimationBinding()->GetFloatValue(Bind(renderer, "material._Color.g")), 0.6f);

    // A name no shader property uses resolves to -1 and reads 0.
    RendererBoundCurve unknown;
    unknown.target = &renderer;
    ASSERT_TRUE(GetRendererMaterialAnimationBinding()->GenerateBinding("material._NeverInterned", 0, unknown.binding));
    // Called for its rewrite of the word: the hash finds no name, and the -1 is stored as 28 set
    // bits.
    GetRendererMaterialAnimationBinding()->GetValueType(unknown.binding);
    EXPECT_EQ(unknown.binding & kMaterialBindingNameMask, kMaterialBindingNameMask);
    EXPECT_EQ(GetRendererMaterialAnimationBinding()->GetFloatValue(unknown), 0.0f);
}

TEST_F(RendererAnimationBindingTest, MaterialSlotsAreSetAndReadWithinTheMaterialCount)
{
    Vexil::Material* a = MakeMaterial("");
    Vexil::Material* b = MakeMaterial("");
    RendererTest::TestRenderer& renderer = MakeRenderer("slots");
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(PPtr<::Material>::FromInstanceID(a->GetInstanceID()), 1);
    const RendererAnimationBinding& binding = *GetRendererAnimationBinding();
    // For material references the word is the slot number itself, so the curves are built by hand
    // without GenerateBinding. Slot 5 lies past the two slots of this renderer.
    const RendererBoundCurve slot1{1, &renderer}, slot5{5, &renderer};
    EXPECT_EQ(binding.GetPPtrValue(slot1), a->GetInstanceID());
    binding.SetPPtrValue(slot1, b->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialArray()[1].GetInstanceID(), b->GetInstanceID());
    binding.SetPPtrValue(slot5, a->GetInstanceID());  // ignored
    // Writing to slot 5 must not have grown the material list.
    EXPECT_EQ(renderer.GetMaterialCount(), 2);
    EXPECT_EQ(binding.GetPPtrValue(slot5), 0);
    // A reference curve has no float value, so the binding answers 0 even for a filled slot.
    EXPECT_EQ(binding.GetFloatValue(slot1), 0.0f);
}

TEST_F(RendererAnimationBindingTest, EmissionBlueOfARealtimeLightmappedRendererUpdatesTheRealtimeLighting)
{
    Vexil::Material* material = MakeMaterial("_EmissionColor (\"e\", Color) = (0, 0, 0, 1)");
    RendererTest::TestRenderer& lit = MakeRenderer("realtime lightmapped");
    lit.SetMaterial(PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0);
    // Sets the index that SetFloatValue queries with the same argument 1; 4 counts as a realtime
    // lightmap. The second renderer keeps its default index.
    lit.SetLightmapIndexInt(4, 1);
    RendererTest::TestRenderer& unlit = MakeRenderer("no realtime lightmap");
    unlit.SetMaterial(PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0);
    const RendererMaterialAnimationBinding& binding = *GetRendererMaterialAnimationBinding();
    // Red is stored in the block but reports nothing; the blue write that follows sends the one
    // update.
    binding.SetFloatValue(Bind(lit, "material._EmissionColor.r"), 0.5f);
    EXPECT_TRUE(s_EmissionUpdates.empty());
    binding.SetFloatValue(Bind(lit, "material._EmissionColor.b"), 0.25f);
    ASSERT_EQ(s_EmissionUpdates.size(), 1u);
    EXPECT_EQ(s_EmissionUpdates[0].first, &lit);
    // Red comes from the earlier write, which shows that the hook gets the block's whole colour
    // and not just the component being set.
    EXPECT_FLOAT_EQ(s_EmissionUpdates[0].second.r, 0.5f);
    EXPECT_FLOAT_EQ(s_EmissionUpdates[0].second.b, 0.25f);
    // Same material and same component, but without a realtime lightmap the count stays at 1.
    binding.SetFloatValue(Bind(unlit, "material._EmissionColor.b"), 0.25f);
    EXPECT_EQ(s_EmissionUpdates.size(), 1u);
}

}  // namespace
