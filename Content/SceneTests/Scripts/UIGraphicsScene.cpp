/*
 * Builds a fixed picture of image types, fills, masks and vertex effects under one canvas, all in
 * code from a single atlas. Awake does everything in one pass: CellSprite cuts a sprite, MakeImage
 * places it through MakeRect, and the caller then adjusts the component it gets back. Children of
 * masks take their coordinates from the mask's lower left, not the canvas's. After that only
 * UIGraphicsFader acts, when its image is clicked.
 */
#include "Content/SceneTests/Scripts/UIGraphicsScene.h"

#include "Packages/UI/Core/GraphicRaycaster.h"
#include "Packages/UI/EventSystems/EventInterfaces.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/Mask.h"
#include "Packages/UI/Graphics/RawImage.h"
#include "Packages/UI/Graphics/VertexEffects.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Platform/Transil/String.h"

#include <string>

namespace SceneTests {

using namespace VexilEngine;
using VexilEngine::UI::Image;

TRANSIL_DEFINE_CLASS(UIGraphicsScene, "SceneTests", "UIGraphicsScene", "SceneTests", TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
}

TRANSIL_DEFINE_CLASS(UIGraphicsFader, "SceneTests", "UIGraphicsFader", "SceneTests", EventSystems::UIBehaviour)
{
    // Marks the component as a click handler, which is how the event system finds it for a click.
    b.Interface<EventSystems::IPointerClickHandler>();
    TRANSIL_METHOD(OnPointerClick);
}

void UIGraphicsFader::OnPointerClick(EventSystems::PointerEventData*)
{
    // With no graphic on the object the click does nothing. The fade follows scaled time (false)
    // and includes alpha (true).
    if (auto* graphic = GetComponent<VexilEngine::UI::Graphic>())
        graphic->CrossFadeColor(m_Target, m_Duration, false, true);
}

namespace {

// The atlas's cells (Atlases/Atlas.txt): each 16 pixels high on the row 14 pixels above the texture's bottom.
struct Cell {
    float x, width;
};
// Offsets and widths are in texture pixels, with 4 pixels between neighbours: yellow covers 62 to
// 94 and white starts at 98.
constexpr Cell kRed{2, 16}, kGreen{22, 16}, kBlue{42, 16}, kYellow{62, 32}, kWhite{98, 16}, kMagenta{118, 16};

// The border is the same on all four sides, in pixels. With 4 on a 16 x 16 cell, the corners are 4
// x 4 and the centre left to stretch or tile is 8 x 8. The default of 0 leaves nothing to slice.
Sprite* CellSprite(Texture2D* atlas, Cell cell, float border = 0.0f)
{
    Rect rect{cell.x, 14.0f, cell.width, 16.0f};
    Vector2 pivot{0.5f, 0.5f};
    Vector4 borders{border, border, border, border};
    return Sprite::INTERNAL_CALL_Create(atlas, &rect, &pivot, 100.0f, 0, Sprite::kMeshTypeTight, &borders);
}

// A rectangle under the parent: its lower left at (x, y) of the parent's lower left, size (w, h).
GameObject* MakeRect(const char* name, Transform* parent, float x, float y, float w, float h)
{
    auto* go = Transil::New<GameObject>(Transil::String::New(name));
    // Adding a RectTransform replaces the object's plain Transform, so the transform is fetched
    // only after this.
    go->AddComponent<RectTransform>();
    auto* rect = Transil::Cast<RectTransform>(go->get_transform());
    rect->SetParent(parent, false);
    rect->set_anchorMin(Vector2{0.0f, 0.0f});
    rect->set_anchorMax(Vector2{0.0f, 0.0f});
    rect->set_pivot(Vector2{0.5f, 0.5f});
    rect->set_sizeDelta(Vector2{w, h});
    // With both anchors on one point the size delta is the size itself, and the position is that
    // of the pivot, here the centre. A rectangle at (8, 208) of 40 x 40 is therefore placed at
    // (28, 228).
    rect->set_anchoredPosition(Vector2{x + w * 0.5f, y + h * 0.5f});
    return go;
}

Image* MakeImage(const char* name, Transform* parent, float x, float y, float w, float h, Sprite* sprite,
                 Image::Type type = Image::Type::Simple)
{
    Image* image = MakeRect(name, parent, x, y, w, h)->AddComponent<Image>();
    image->set_sprite(sprite);
    image->set_type(type);
    return image;
}

}  // namespace

void UIGraphicsScene::Awake()
{
    Texture2D* atlas = m_Atlas;
    Transform* root = m_Canvas->get_transform();

    // Top row: simple, sliced, sliced without its centre, tiled, and a wide sprite keeping its aspect.
    MakeImage("Simple", root, 8, 208, 40, 40, CellSprite(atlas, kRed));
    MakeImage("Sliced", root, 56, 208, 40, 40, CellSprite(atlas, kGreen, 4), Image::Type::Sliced);
    Image* hollow = MakeImage("Hollow", root, 104, 208, 40, 40, CellSprite(atlas, kGreen, 4), Image::Type::Sliced);
    hollow->set_fillCenter(false);
    MakeImage("Tiled", root, 152, 208, 56, 40, CellSprite(atlas, kGreen, 4), Image::Type::Tiled);
    Image* aspect = MakeImage("Aspect", root, 216, 208, 32, 40, CellSprite(atlas, kYellow));
    // The yellow cell is 32 x 16, so in a box of 32 x 40 it is drawn 32 x 16, with 12 units free
    // above and below.
    aspect->set_preserveAspect(true);

    // Second row: a horizontal and a radial fill, a mask clipping a wider child, two nested masks.
    Image* horizontal = MakeImage("Horizontal", root, 8, 152, 40, 40, CellSprite(atlas, kBlue), Image::Type::Filled);
    horizontal->set_fillMethod(Image::FillMethod::Horizontal);
    horizontal->set_fillAmount(0.5f);
    Image* radial = MakeImage("Radial", root, 56, 152, 40, 40, CellSprite(atlas, kBlue), Image::Type::Filled);
    // No fill method is set, so this image relies on the component's default being the radial one.
    radial->set_fillAmount(0.625f);
    Image* mask = MakeImage("Mask", root, 104, 152, 40, 40, CellSprite(atlas, kWhite));
    mask->get_gameObject()->AddComponent<VexilEngine::UI::Mask>();
    // Spans -12 to 52 across a mask 40 wide, so 12 units are cut off at each side.
    MakeImage("Clipped", mask->get_transform(), -12, 12, 64, 16, CellSprite(atlas, kMagenta));
    Image* outer = MakeImage("Outer", root, 152, 152, 40, 40, CellSprite(atlas, kWhite));
    outer->get_gameObject()->AddComponent<VexilEngine::UI::Mask>()->set_showMaskGraphic(false);
    // Shifted by 16 both ways, the inner mask overlaps the outer one in a 24 x 24 square only. The
    // red child below reaches past both masks on every side, so what shows of it is exactly that
    // overlap.
    Image* inner = MakeImage("Inner", outer->get_transform(), 16, 16, 40, 40, CellSprite(atlas, kWhite));
    inner->get_gameObject()->AddComponent<VexilEngine::UI::Mask>()->set_showMaskGraphic(false);
    MakeImage("Deep", inner->get_transform(), -24, -24, 88, 88, CellSprite(atlas, kRed));

    // Third row: a rectangle of the atlas as a raw image, a shadowed and an outlined quad.
    auto* raw = MakeRect("Raw", root, 8, 96, 64, 32)->AddComponent<VexilEngine::UI::RawImage>();
    raw->set_texture(atlas);
    // In fractions of a 256 x 32 texture: pixels 0 to 40 across and 14 to 30 up, which takes in
    // the red and green cells with the gaps around them.
    raw->set_uvRect(Rect{0.0f, 14.0f / 32.0f, 40.0f / 256.0f, 16.0f / 32.0f});
    Image* shadowed = MakeImage("Shadowed", root, 88, 100, 32, 32, CellSprite(atlas, kRed));
    auto* shadow = shadowed->get_gameObject()->AddComponent<VexilEngine::UI::Shadow>();
    // Positive x is right and negative y is down, so the shadow falls to the lower right.
    shadow->set_effectDistance(Vector2{4.0f, -4.0f});
    Image* outlined = MakeImage("Outlined", root, 144, 100, 32, 32, CellSprite(atlas, kWhite));
    outlined->set_color(Color{0.0f, 0.0f, 1.0f, 1.0f});
    auto* outline = outlined->get_gameObject()->AddComponent<VexilEngine::UI::Outline>();
    outline->set_effectColor(Color{1.0f, 1.0f, 0.0f, 1.0f});
    outline->set_effectDistance(Vector2{3.0f, 3.0f});

    // Bottom: the image a tap fades from white to (0, 0.5, 1) over six frames.
    Image* target = MakeImage("Target", root, 8, 8, 48, 48, CellSprite(atlas, kWhite));
    target->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
    auto* fader = target->get_gameObject()->AddComponent<UIGraphicsFader>();
    fader->m_Target = Color{0.0f, 0.5f, 1.0f, 1.0f};
    fader->m_Duration = 0.1f;

    // Awake makes sixteen graphics: fifteen images and the raw image. Masks and vertex effects are
    // not graphics and don't add to the count, so adding or removing an image changes the logged
    // number.
    auto* graphics = m_Canvas->GetComponentsInChildren<VexilEngine::UI::Graphic>();
    const std::string text = "UIGraphicsLog: " + std::to_string(Time::get_frameCount()) + " built " +
                             std::to_string(graphics->Length()) + " graphics";
    Debug::Log(Transil::String::New(text.c_str()));
}

}  // namespace SceneTests
