// The text component's dirty flags and render-time check, the container's corners, and the shader utilities'
// padding, extent and mask on materials faked through the package's table of material calls.
#include "Packages/DistanceFieldText/Internal/SdfMaterialCalls.h"
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/DistanceFieldText/ShaderUtilities.h"
#include "Packages/DistanceFieldText/TestSupport/SdfTextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

using namespace SdfText;
using SdfTextTest::SdfTextEngineTest;
using VexilEngine::Color;
using VexilEngine::Material;
using VexilEngine::Vector2;
using VexilEngine::Vector3;

namespace {

// Three names over one fixture, so that component, container and shader tests are reported and
// filtered as separate suites.
class SdfTextComponent : public SdfTextEngineTest {};
class SdfTextContainer : public SdfTextEngineTest {};
class SdfTextShaderUtilities : public SdfTextEngineTest {};

// Fake materials: their pointers are keys only.
struct ComponentFakeMaterial {
    // The keys also decide which properties exist: hasProperty looks for the id here, so a
    // property stored with the value 0 still counts as present.
    std::map<int32_t, float> floats;
    std::set<std::string> keywords;
    std::set<int32_t> textures;
    std::map<int32_t, VexilEngine::Vector4> vectors;
    std::map<int32_t, VexilEngine::Matrix4x4> matrices;
};
// Outlives a single test, so each test assigns a fresh entry to the slots it uses. Entries stay at
// their address when others are added, which lets the tests hold a reference to one.
std::map<Material*, ComponentFakeMaterial> s_FakeMaterials;

// Gives the address of one byte of a static array: distinct per slot, not null, and the same on
// each call. The slot must be 0 to 7.
Material* ComponentFake(int slot)
{
    static char s_Slots[8];
    return reinterpret_cast<Material*>(&s_Slots[slot]);
}

// Replaces the calls for the whole process, so a test that installs the fakes puts the script
// class's calls back with ResetSdfMaterialCalls at its end.
void ComponentInstallFakes()
{
    SetSdfMaterialCalls({
        .hasProperty = [](Material* m, int32_t id) { return s_FakeMaterials[m].floats.count(id) != 0; },
        .getFloat =
            [](Material* m, int32_t id) {
                auto& floats = s_FakeMaterials[m].floats;
                // Looks before indexing, because operator[] would insert the missing id and
                // hasProperty would then report it as present.
                return floats.count(id) != 0 ? floats[id] : 0.0f;
            },
        .setFloat = [](Material* m, int32_t id, float value) { s_FakeMaterials[m].floats[id] = value; },
        .hasKeyword = [](Material* m, const char* k) { return s_FakeMaterials[m].keywords.count(k) != 0; },
        .hasTexture = [](Material* m, int32_t id) { return s_FakeMaterials[m].textures.count(id) != 0; },
        .getVector = [](Material* m, int32_t id) { return s_FakeMaterials[m].vectors[id]; },
        .setMatrix = [](Material* m, int32_t id,
                        const VexilEngine::Matrix4x4& value) { s_FakeMaterials[m].matrices[id] = value; },
    });
}

// Gradient scale 5, face dilate 0.2, outline width 0.1, softness 0, weights 0, no glow or underlay.
Material* ComponentPaddingMaterial(int slot, bool ratiosOff)
{
    using S = ShaderUtilities;
    // The ids used as keys below are static fields that this call fills, so it has to run before
    // the first of them is read.
    S::GetShaderPropertyIDs();
    Material* m = ComponentFake(slot);
    ComponentFakeMaterial& fake = s_FakeMaterials[m];
    // Drops what an earlier test left in this slot, above all its keywords, which would otherwise
    // change the padding.
    fake = ComponentFakeMaterial{};
    fake.floats = {{S::ID_GradientScale, 5},   {S::ID_FaceDilate, 0.2f}, {S::ID_OutlineWidth, 0.1f},
                   {S::ID_OutlineSoftness, 0}, {S::ID_WeightNormal, 0},  {S::ID_WeightBold, 0},
                   {S::ID_ScaleRatio_A, 0},    {S::ID_MaskSoftnessX, 4}, {S::ID_MaskSoftnessY, 4}};
    if (ratiosOff)
        fake.keywords.insert("RATIOS_OFF");
    return m;
}

Transil::Array<Material*>* ComponentMaterials(Material* m)
{
    auto* array = Transil::Array<Material*>::New(1);
    (*array)[0] = m;  // a fake: stored without the element check
    return array;
}

}  // namespace

// Checks which setters compare with the old value and which mark the text regardless.
// ForceMeshUpdate between the steps lowers the flags, so that each expectation sees one setter
// alone.
TEST_F(SdfTextComponent, SettersRaiseTheirFlags)
{
    SdfTextMesh* text = MakeText();
    Lay(text, "ab");
    EXPECT_FALSE(text->havePropertiesChanged);
    // The colour setter compares, so its own value back changes nothing, while the gradient setter
    // below marks the text even for an equal value.
    text->set_color(text->get_color());
    EXPECT_FALSE(text->havePropertiesChanged);
    text->set_colorGradient(text->get_colorGradient());
    EXPECT_TRUE(text->havePropertiesChanged);
    text->ForceMeshUpdate();
    text->set_text(text->get_text());  // the same text: no comparison
    EXPECT_TRUE(text->havePropertiesChanged);
    EXPECT_TRUE(text->isInputParsingRequired);
    text->ForceMeshUpdate();
    // The flag can stay down here because 10 is the size the text already has; another default
    // size in the fixture would break this expectation.
    text->set_fontSize(10);
    EXPECT_FALSE(text->havePropertiesChanged);
    // Visibility is ignored from the start; only a change marks the text.
    EXPECT_TRUE(text->get_ignoreVisibility());
    text->set_ignoreVisibility(true);
    EXPECT_FALSE(text->havePropertiesChanged);
    text->set_ignoreVisibility(false);
    EXPECT_FALSE(text->get_ignoreVisibility());
    EXPECT_TRUE(text->havePropertiesChanged);
    text->ForceMeshUpdate();

    // Size bounds of 0 become half and twice the size when the font is there at Awake.
    text->m_fontSizeMin = 0;
    text->m_fontSizeMax = 0;
    text->m_fontSize = 36;
    // Awake is run by hand a second time, now with both bounds at 0: a size of 36 gives 18 and 72.
    text->Awake();
    EXPECT_FLOAT_EQ(text->get_fontSizeMin(), 18);
    EXPECT_FLOAT_EQ(text->get_fontSizeMax(), 72);
    // With auto-sizing, the render check clamps the size into the bounds before the pass.
    text->set_enableAutoSizing(true);
    text->set_fontSizeMin(10);
    text->set_fontSizeMax(50);
    text->set_fontSize(100);
    text->ForceMeshUpdate();
    EXPECT_FLOAT_EQ(text->get_fontSize(), 50);
}

TEST_F(SdfTextComponent, MovingKeepsTheMeshScalingRebuildsIt)
{
    SdfTextMesh* text = MakeText();
    Lay(text, "abc");
    // loopCountE serves as the count of layout passes. It is taken after the first layout, so any
    // growth comes from the render checks below.
    int32_t passes = text->loopCountE;
    VexilEngine::Transform* transform = text->get_transform();
    transform->set_position(Vector3{5, 0, 0});
    // Called by hand in place of the renderer. The vertices are relative to the object, so a move
    // must not cost a new layout.
    text->OnWillRenderObject();
    EXPECT_EQ(text->loopCountE, passes);
    transform->set_localScale(Vector3{2, 2, 2});
    text->OnWillRenderObject();
    // Asks only for growth, since one rebuild may take more than one pass.
    EXPECT_GT(text->loopCountE, passes);
    EXPECT_FLOAT_EQ((*text->m_uv2s)[0].y, 2.0f);  // the packed scale carries the object's scale

    // Measures another string through the same component: four characters are counted, yet the
    // component's own text is still "abc" and its render mode is back at Render.
    TextInfo* info = text->GetTextInfo(Transil::String::New("abcd"));
    EXPECT_EQ(info->characterCount, 4);
    EXPECT_EQ(text->get_text()->ToUtf8(), "abc");
    EXPECT_EQ(text->get_renderMode(), TextRenderFlags::Render);
}

TEST_F(SdfTextComponent, ReloadingTheFontKeepsOneMaterialEntry)
{
    SdfTextMesh* text = MakeText();
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    // NewObject only allocates, so the constructor is called separately. A null shader is enough
    // because the test compares the material only by identity.
    material->CtorShader(nullptr);
    m_Font->material = material;
    // Repeating the call shows growth clearly: adding without a check for the existing entry would
    // leave about a hundred entries instead of one.
    for (int i = 0; i < 100; ++i)
        text->UpdateFontAsset();
    EXPECT_EQ(text->m_sharedMaterials->get_Count(), 1);
    EXPECT_EQ(text->m_sharedMaterials->get_Item(0), material);
}

TEST_F(SdfTextContainer, CornersFollowSizeAndPivot)
{
    auto* owner = Transil::New<VexilEngine::GameObject>(Transil::String::New("Box"));
    auto* box = owner->AddComponent<TextContainer>();
    EXPECT_TRUE(box->get_isDefaultWidth());
    EXPECT_TRUE(box->get_isDefaultHeight());
    EXPECT_FLOAT_EQ(box->get_pivot().x, 0.5f);
    box->set_size(Vector2{200, 100});
    EXPECT_FALSE(box->get_isDefaultWidth());
    // The casts cut off fractions, so the text comparison is exact only for whole coordinates such
    // as those of a 200 by 100 box.
    auto corner = [box](int i) {
        Vector3 c = (*box->get_corners())[i];
        return std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y));
    };
    // The order is bottom left, top left, top right, bottom right. With the pivot in the centre
    // each corner lies half the size away, 100 and 50.
    EXPECT_EQ(corner(0) + " " + corner(1) + " " + corner(2) + " " + corner(3), "-100,-50 -100,50 100,50 100,-50");
    box->set_anchorPosition(TextContainerAnchors::TopLeft);
    // The pivot is now the top left corner, so x runs from 0 to 200 and y from -100 to 0.
    EXPECT_EQ(corner(0) + " " + corner(1) + " " + corner(2) + " " + corner(3), "0,-100 0,0 200,0 200,-100");
    // Lowered by hand because the setters above raised it; otherwise the next expectation could
    // not tell whether set_pivot marked the box.
    box->m_hasChanged = false;
    box->set_pivot(box->get_pivot());
    EXPECT_FALSE(box->get_hasChanged());
    box->set_width(box->get_width());  // no comparison
    EXPECT_TRUE(box->get_hasChanged());
    // World corners turn with the object but do not scale.
    VexilEngine::Transform* transform = owner->get_transform();
    transform->set_localScale(Vector3{2, 2, 2});
    transform->set_rotation(VexilEngine::Quaternion::Euler(0, 0, 90));
    // The transform was changed without going through the box's setters, so the corners are
    // recomputed by hand.
    box->OnContainerChanged();
    // Corner 2 is the top right, (200, 0) in the box. A quarter turn about z takes it to (0, 200);
    // had the scale of 2 counted, it would be (0, 400).
    Vector3 world = (*box->get_worldCorners())[2];
    EXPECT_NEAR(world.x, 0, 1e-4);
    EXPECT_NEAR(world.y, 200, 1e-4);
}

TEST_F(SdfTextShaderUtilities, PaddingExtentAndMask)
{
    ComponentInstallFakes();
    Material* off = ComponentPaddingMaterial(0, true);
    // The expected 1.75 equals 5 x (0.2 + 0.1) + 0.25, and the font extent of 1.5 below is the
    // same product without the quarter.
    EXPECT_FLOAT_EQ(ShaderUtilities::GetPadding(ComponentMaterials(off), false, false), 1.75f);
    EXPECT_FLOAT_EQ(ShaderUtilities::GetPadding(ComponentMaterials(off), true, false), 5.25f);
    EXPECT_FLOAT_EQ(ShaderUtilities::GetFontExtent(off).x, 1.5f);
    Material* on = ComponentPaddingMaterial(1, false);
    // Differs from the first material only in the missing keyword. The result equals 5 x 0.3 x 0.8
    // + 0.25 = 1.45, so the ratios shrink the padding here.
    EXPECT_NEAR(ShaderUtilities::GetPadding(ComponentMaterials(on), false, false), 1.45f, 1e-5);
    // A null array is accepted and still gives a padding when the extra one is asked for.
    EXPECT_FLOAT_EQ(ShaderUtilities::GetPadding(nullptr, true, false), 4.0f);
    EXPECT_FALSE(ShaderUtilities::IsMaskingEnabled(on));

    SdfTextMesh* text = MakeText(200, 100);
    TextContainer* box = text->get_textContainer();
    box->set_anchorPosition(TextContainerAnchors::Middle);
    box->set_margins(VexilEngine::Vector4{10, 0, 30, 0});
    text->m_sharedMaterial = off;
    float softX = 0;
    float softY = 0;
    VexilEngine::Vector4 mask = text->GetMaskCoordinates(softX, softY);
    // The margins of 10 and 30 move the centre by (10 - 30) / 2 = -10. The half width is (200 -
    // 40) / 2 = 80, and the softness of 4 makes it 84.
    EXPECT_FLOAT_EQ(mask.x, -10);
    EXPECT_FLOAT_EQ(mask.y, 0);
    EXPECT_FLOAT_EQ(mask.z, 84);
    EXPECT_FLOAT_EQ(mask.w, 50);
    EXPECT_FLOAT_EQ(softX, 4);
    // The material asks for 4 here too, but the vertical margins are 0 and leave no room for
    // softness, so the half height stays 50.
    EXPECT_FLOAT_EQ(softY, 0);
    // The fake pointer is taken off the text before the real calls return, since those would
    // dereference it, for instance while the fixture is torn down.
    text->m_sharedMaterial = nullptr;
    ResetSdfMaterialCalls();
}

TEST_F(SdfTextShaderUtilities, EnvironmentMapMatrixFollowsTheRotationOnlyWithATexture)
{
    ComponentInstallFakes();
    using S = ShaderUtilities;
    S::GetShaderPropertyIDs();
    SdfTextMesh* text = MakeText();
    Material* m = ComponentFake(2);
    ComponentFakeMaterial& fake = s_FakeMaterials[m];
    fake = ComponentFakeMaterial{};
    fake.floats[S::ID_EnvMap] = 0;  // the property exists
    fake.vectors[S::ID_EnvMatrixRotation] = VexilEngine::Vector4{0, 90, 0, 45};
    text->m_sharedMaterial = m;

    // No texture in the slot: nothing computed, nothing given.
    text->UpdateEnvMapMatrix();
    EXPECT_TRUE(fake.matrices.empty());
    EXPECT_EQ(text->m_EnvMapMatrix.m00, 0.0f);

    // A quarter turn about y (the fourth component is no angle): x goes to -z, no translation, no scale.
    fake.textures.insert(S::ID_EnvMap);
    text->UpdateEnvMapMatrix();
    // Stops the test if the matrix was never given; the indexing below would otherwise insert a
    // default one and hide the cause.
    ASSERT_EQ(fake.matrices.count(S::ID_EnvMatrix), 1u);
    VexilEngine::Matrix4x4 matrix = fake.matrices[S::ID_EnvMatrix];
    const Vector3 x = matrix.MultiplyVector(Vector3{1, 0, 0});
    EXPECT_NEAR(x.x, 0, 1e-6);
    EXPECT_NEAR(x.y, 0, 1e-6);
    EXPECT_NEAR(x.z, -1, 1e-6);
    const Vector3 origin = matrix.MultiplyPoint3x4(Vector3{0, 0, 0});
    EXPECT_EQ(origin.x, 0.0f);
    EXPECT_EQ(origin.y, 0.0f);
    EXPECT_EQ(origin.z, 0.0f);
    // A tolerance of 0 asks for exact equality: the component keeps the very matrix that it gave
    // to the material.
    EXPECT_NEAR(text->m_EnvMapMatrix.m02, matrix.m02, 0);
    EXPECT_NEAR(text->m_EnvMapMatrix.m33, 1, 0);

    // A material without the property is left alone.
    Material* plain = ComponentFake(3);
    s_FakeMaterials[plain] = ComponentFakeMaterial{};
    // The texture is present on purpose, so the missing property alone must stop the update.
    s_FakeMaterials[plain].textures.insert(S::ID_EnvMap);
    text->m_sharedMaterial = plain;
    text->UpdateEnvMapMatrix();
    EXPECT_TRUE(s_FakeMaterials[plain].matrices.empty());
    text->m_sharedMaterial = nullptr;
    ResetSdfMaterialCalls();
}
