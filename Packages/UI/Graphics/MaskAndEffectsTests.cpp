/*
 * Exercises masks, stencil copies, raw images and vertex effects through real components on a
 * canvas, then reads back material properties, the native mask flag and vertex positions. The
 * fixture makes one canvas per test, and Masks() hangs chains of nested masks below it. Materials
 * are read again after each change, since a change replaces the copy a graphic draws with.
 */
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/Mask.h"
#include "Packages/UI/Graphics/RawImage.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"
#include "Packages/UI/Graphics/VertexEffects.h"

#include "Runtime/Canvas/CanvasRenderer.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace UIGraphicsTest {
using namespace VexilEngine;
using VexilEngine::UI::Image;
using VexilEngine::UI::Mask;
using VexilEngine::UI::RawImage;
using VexilEngine::UI::StencilMaterial;
using Verts = std::vector<VexilEngine::UIVertex>;

namespace {

// Reads as a float even what was stored with SetInt, hence the float values in the checks.
float Property(Material* material, const char* name)
{
    return material->GetFloat(VexilEngine::Shader::PropertyToID(Transil::String::New(name)));
}

class MaskAndEffectsTest : public UIGraphicsTest {
protected:
    void SetUp() override
    {
        UIGraphicsTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be checked
        // here before a canvas is made.
        if (HasFatalFailure())
            return;
        m_Canvas = MakeCanvas("Canvas");
    }
    // A chain of n masks, each a 100 x 100 image; the last is returned.
    GameObject* Masks(int n)
    {
        // Each call starts a new chain at the canvas, so chains from separate calls don't add to
        // each other's depth. Masks(0) would return the canvas object itself.
        GameObject* parent = m_Canvas->get_gameObject();
        for (int i = 0; i < n; ++i) {
            auto* image = MakeGraphic<Image>(("Mask" + std::to_string(i)).c_str(), parent, 0, 0, 100, 100);
            // The image is added first, so the mask finds a graphic on its object.
            image->get_gameObject()->AddComponent<Mask>();
            parent = image->get_gameObject();
        }
        return parent;
    }
    static std::string NameText(VexilEngine::Object* object) { return object->get_name()->ToUtf8(); }
    Canvas* m_Canvas = nullptr;
};

// The id has one bit set per mask above: one mask gives 1, two give binary 11, which is 3.
TEST_F(MaskAndEffectsTest, GraphicsUnderMasksShareStencilCopiesByMaterialAndDepth)
{
    auto* child = MakeGraphic<Image>("Child", Masks(2), 0, 0, 10, 10);
    Material* base = VexilEngine::UI::Graphic::get_defaultGraphicMaterial();
    Material* copy = child->get_material();
    ASSERT_NE(copy, base);
    EXPECT_EQ(NameText(copy), "Stencil 3 (" + NameText(base) + ")");
    EXPECT_EQ(Property(copy, "_Stencil"), 3.0f);
    // This 3 is the comparison value Add writes at any depth; that it equals the id above is a
    // coincidence.
    EXPECT_EQ(Property(copy, "_StencilComp"), 3.0f);

    // Nine masks would need nine bits; the id stops at eight, which is 255.
    auto* deep = MakeGraphic<Image>("Deep", Masks(9), 0, 0, 10, 10);
    EXPECT_EQ(Property(deep->get_material(), "_Stencil"), 255.0f) << "eight masks at most";

    GameObject* single = Masks(1);
    auto* a = MakeGraphic<Image>("A", single, 0, 0, 10, 10);
    auto* b = MakeGraphic<Image>("B", single, 0, 0, 10, 10);
    Material* shared = a->get_material();
    EXPECT_EQ(b->get_material(), shared);
    // Searches the list afresh on each call and only compares the pointer, so it can still be
    // asked about a material that has been released.
    auto entryOf = [](Material* m) -> VexilEngine::UI::MatEntry* {
        for (int32_t i = 0; i < StencilMaterial::List()->Count(); ++i)
            if (StencilMaterial::List()->get_Item(i)->customMat == m)
                return StencilMaterial::List()->get_Item(i);
        return nullptr;
    };
    ASSERT_NE(entryOf(shared), nullptr);
    EXPECT_EQ(entryOf(shared)->count, 2);
    // Disabling a graphic gives back its share: the count goes from 2 to 1, then to 0 with the
    // second graphic.
    a->set_enabled(false);
    EXPECT_EQ(entryOf(shared)->count, 1);
    b->set_enabled(false);
    EXPECT_EQ(entryOf(shared), nullptr) << "the last holder's release removes the entry";

    // Not maskable: its own material once recomputed.
    auto* free = MakeGraphic<Image>("Free", single, 0, 0, 10, 10);
    free->set_maskable(false);
    EXPECT_EQ(free->get_material(), base);
}

TEST_F(MaskAndEffectsTest, AMaskDrawsItsGraphicAsAMaskAndHidesItOnRequest)
{
    GameObject* maskObject = Masks(1);
    auto* mask = maskObject->GetComponent<Mask>();
    auto* graphic = maskObject->GetComponent<Image>();
    // The flag is read from the native renderer behind the script object, to show that it got
    // there.
    auto* native = reinterpret_cast<::UI::CanvasRenderer*>(graphic->get_canvasRenderer()->GetCachedPtr());
    EXPECT_TRUE(native->GetIsMask());
    EXPECT_TRUE(mask->MaskEnabled());
    Material* shown = graphic->get_materialForRendering();
    EXPECT_EQ(Property(shown, "_ColorMask"), 15.0f);
    // The two spaces after "Mask" are part of the name GetModifiedMaterialImpl builds.
    EXPECT_EQ(NameText(shown), "Mask  (" + NameText(VexilEngine::UI::Graphic::get_defaultGraphicMaterial()) + ")");
    mask->set_showMaskGraphic(false);
    // Fetched again rather than read from the earlier pointer, because the setter makes the mask
    // replace its copy.
    EXPECT_EQ(Property(graphic->get_materialForRendering(), "_ColorMask"), 0.0f);

    auto* child = MakeGraphic<Image>("Child", maskObject, 0, 0, 10, 10);
    EXPECT_EQ(Property(child->get_material(), "_Stencil"), 1.0f);
    mask->set_enabled(false);
    // Only the mask was disabled; the image and its renderer are still there to be read.
    EXPECT_FALSE(native->GetIsMask());
    EXPECT_EQ(child->get_material(), VexilEngine::UI::Graphic::get_defaultGraphicMaterial())
        << "no enabled mask above: its own material";
}

TEST_F(MaskAndEffectsTest, AMaterialWithoutStencilPropertiesDrawsUnmaskedWithAWarning)
{
    // The shader declares nothing but a colour, so Add finds no "_Stencil" and returns null.
    Material* plain = MakeMaterial(
        "Shader \"Test/Plain\" { Properties { _Color (\"C\", Color) = (1,1,1,1) } "
        "SubShader { Pass { } } }");
    plain->set_name(Transil::String::New("Plain"));
    auto* child = MakeGraphic<Image>("Child", Masks(1), 0, 0, 10, 10);
    child->set_material(plain);
    ::LogCapture log;
    // The warning comes from this read, which asks for the stencil copy, so the log capture has to
    // start before it. The graphic then falls back to its own material.
    EXPECT_EQ(child->get_material(), plain);
    EXPECT_NE(log.Stop().find("Material Plain doesn't have stencil properties"), std::string::npos);
}

TEST_F(MaskAndEffectsTest, ARawImageFillsTheEvenShareOfItsRectangle)
{
    auto* raw = MakeGraphic<RawImage>("Raw", m_Canvas->get_gameObject(), 0, 0, 100, 100);
    raw->set_texture(MakeTexture(256, 4, Color{1, 1, 1, 1}));
    // An even width of 256 leaves the fraction at 1, so the quad spans the full 100 units around
    // the centre pivot.
    EXPECT_EQ(PositionsText(Filled(raw)), "(-50,-50) (-50,50) (50,50) (50,-50)");
    raw->set_texture(MakeTexture(255, 4, Color{1, 1, 1, 1}));
    const Verts odd = Filled(raw);
    // 255 is padded to 256, so the right edge lies at about 49.61 instead of 50.
    EXPECT_FLOAT_EQ(odd[2].position.x, (255.0f / 256.0f - 0.5f) * 100.0f);

    // Less than half a pixel wide: the whole width, not 0 / 0.
    raw->set_texture(MakeTexture(1, 1, Color{1, 1, 1, 1}));
    raw->set_uvRect(Rect{0, 0, 0.4f, 1});
    const Verts sliver = Filled(raw);
    ASSERT_EQ(sliver.size(), 4u);
    // One pixel times 0.4 rounds to an extent of 0, which fills the width; the uv still ends at
    // 0.4.
    EXPECT_FLOAT_EQ(sliver[2].position.x, 50.0f);
    EXPECT_FLOAT_EQ(sliver[2].uv0.x, 0.4f);

    raw->set_texture(MakeTexture(100, 50, Color{1, 1, 1, 1}));
    raw->set_uvRect(Rect{0, 0, 0.5f, 1});
    raw->SetNativeSize();
    // Half of the 100 pixels across gives 50; the full height of 50 stays.
    EXPECT_EQ(raw->get_rectTransform()->get_sizeDelta().x, 50.0f);
    EXPECT_EQ(raw->get_rectTransform()->get_sizeDelta().y, 50.0f);
    EXPECT_EQ(raw->get_rectTransform()->get_anchorMax().x, raw->get_rectTransform()->get_anchorMin().x);

    // Lets a frame clear the dirty flag left by the calls above, or the check below would fail
    // whatever the setter did.
    Frame();
    raw->set_uvRect(Rect{0, 0, 0.5f, 1});
    EXPECT_FALSE(raw->m_VertsDirty) << "an equal rectangle marks nothing";
    raw->set_uvRect(Rect{0, 0, std::nanf(""), 1});
    EXPECT_EQ(Filled(raw).size(), 0u) << "a damaged rectangle draws nothing";
}

TEST_F(MaskAndEffectsTest, ShadowsAndOutlinesCopyTheVerticesUnderTheGraphic)
{
    auto* image = MakeGraphic<Image>("Image", m_Canvas->get_gameObject(), 0, 0, 10, 10);
    image->set_color(Color{1, 1, 1, 0.5f});
    auto* shadow = image->get_gameObject()->AddComponent<VexilEngine::UI::Shadow>();
    const Verts shadowed = Rebuilt(image);
    ASSERT_EQ(shadowed.size(), 8u);
    // The shadow's four vertices come first, moved by (1, -1), so the image's own are drawn over
    // them.
    EXPECT_EQ(PositionsText(shadowed), "(-4,-6) (-4,4) (6,4) (6,-6) (-5,-5) (-5,5) (5,5) (5,-5)");
    // An alpha of 0.5 is stored as 127, and 127 * 127 / 255 gives 63 in whole numbers.
    EXPECT_EQ(shadowed[0].color.a, (127 * 127) / 255) << "the shadow's alpha times the quad's";
    EXPECT_EQ(shadowed[0].color.r, 0);
    EXPECT_EQ(shadowed[4].color.r, 255);

    image->get_gameObject()->AddComponent<VexilEngine::UI::Shadow>();
    // The second shadow copies the output of the first, so 8 vertices become 16.
    EXPECT_EQ(Rebuilt(image).size(), 16u);

    // Each component is limited to 600 either way, keeping its sign.
    shadow->set_effectDistance(Vector2{1000.0f, -2000.0f});
    EXPECT_EQ(shadow->get_effectDistance().x, 600.0f);
    EXPECT_EQ(shadow->get_effectDistance().y, -600.0f);

    auto* outlined = MakeGraphic<Image>("Outlined", m_Canvas->get_gameObject(), 0, 0, 2, 2);
    outlined->get_gameObject()->AddComponent<VexilEngine::UI::Outline>();
    const Verts outline = Rebuilt(outlined);
    // Four moved copies and the original make five quads of four vertices.
    ASSERT_EQ(outline.size(), 20u);
    // The first vertex of each copy: the quad's (-1, -1) moved by (1, -1), (1, 1), (-1, -1), (-1, 1).
    EXPECT_EQ(PositionsText({outline[0], outline[4], outline[8], outline[12], outline[16]}),
              "(0,-2) (0,0) (-2,-2) (-2,0) (-1,-1)");
}

}  // namespace
}  // namespace UIGraphicsTest
