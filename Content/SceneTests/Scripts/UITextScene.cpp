#include "Content/SceneTests/Scripts/UITextScene.h"

#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/Text/Text.h"

#include "Platform/Transil/String.h"

namespace SceneTests {

using namespace VexilEngine;
using VexilEngine::UI::Text;

TRANSIL_DEFINE_CLASS(UITextScene, "SceneTests", "UITextScene", "SceneTests", TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
}

namespace {

// A rectangle under the parent: its lower left at (x, y) of the parent's lower left, size (w, h).
GameObject* MakeTextRect(const char* name, Transform* parent, float x, float y, float w, float h)
{
    auto* go = Transil::New<GameObject>(Transil::String::New(name));
    go->AddComponent<RectTransform>();
    auto* rect = Transil::Cast<RectTransform>(go->get_transform());
    rect->SetParent(parent, false);
    rect->set_anchorMin(Vector2{0.0f, 0.0f});
    rect->set_anchorMax(Vector2{0.0f, 0.0f});
    rect->set_pivot(Vector2{0.5f, 0.5f});
    rect->set_sizeDelta(Vector2{w, h});
    rect->set_anchoredPosition(Vector2{x + w * 0.5f, y + h * 0.5f});
    return go;
}

// A dark box with a text of its size in it.
Text* MakeBoxedText(const char* name, Transform* parent, float x, float y, float w, float h, Font* font,
                    const char* text, int32_t size, TextAnchor anchor)
{
    auto* box = MakeTextRect(name, parent, x, y, w, h)->AddComponent<VexilEngine::UI::Image>();
    box->set_color(Color{0.1f, 0.1f, 0.15f, 1.0f});
    auto* label = MakeTextRect("Text", box->get_transform(), 0, 0, w, h)->AddComponent<Text>();
    label->set_font(font);
    label->set_fontSize(size);
    label->set_alignment(anchor);
    label->set_text(Transil::String::New(text));
    return label;
}

}  // namespace

void UITextScene::Awake()
{
    Font* font = m_Font;
    Transform* root = m_Canvas->get_transform();

    // Top row: the three alignments in boxes of 160 x 64.
    MakeBoxedText("UpperLeft", root, 8, 184, 160, 64, font, "Upper left", 16, TextAnchor::UpperLeft);
    MakeBoxedText("MiddleCenter", root, 176, 184, 160, 64, font, "Middle centre", 16, TextAnchor::MiddleCenter);
    MakeBoxedText("LowerRight", root, 344, 184, 160, 64, font, "Lower right", 16, TextAnchor::LowerRight);

    // Second row: a line fitted to its box from size 40 down, and a rich line with a red and a bold run.
    Text* fit = MakeBoxedText("BestFit", root, 8, 128, 200, 40, font, "Best fit shrinks to the box", 40,
                              TextAnchor::MiddleLeft);
    fit->set_resizeTextForBestFit(true);
    fit->set_resizeTextMinSize(6);
    fit->set_resizeTextMaxSize(40);
    MakeBoxedText("Rich", root, 216, 128, 288, 40, font, "Plain <color=#ff0000>red run</color> and <b>bold</b>", 20,
                  TextAnchor::MiddleLeft);

    // Third row: a text sized by its own preferred width and height, wrapped at none.
    Text* sized = MakeBoxedText("Sized", root, 8, 72, 10, 10, font, "Sized by its text", 16, TextAnchor::UpperLeft);
    sized->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    const float w = sized->get_preferredWidth(), h = sized->get_preferredHeight();
    auto* box = Transil::Cast<RectTransform>(sized->get_transform()->get_parent());
    box->set_sizeDelta(Vector2{w, h});
    box->set_anchoredPosition(Vector2{8.0f + w * 0.5f, 72.0f + h * 0.5f});
    sized->get_rectTransform()->set_sizeDelta(Vector2{w, h});
    sized->get_rectTransform()->set_anchoredPosition(Vector2{w * 0.5f, h * 0.5f});

    // Bottom: an input field of 240 x 32, empty, showing its grey placeholder.
    GameObject* fieldObject = MakeTextRect("Field", root, 8, 16, 240, 32);
    fieldObject->SetActive(false);
    auto* background = fieldObject->AddComponent<VexilEngine::UI::Image>();
    background->set_color(Color{0.9f, 0.9f, 0.9f, 1.0f});
    auto* field = fieldObject->AddComponent<VexilEngine::UI::InputField>();
    field->set_targetGraphic(background);
    auto* label = MakeTextRect("Label", fieldObject->get_transform(), 4, 0, 232, 32)->AddComponent<Text>();
    label->set_font(font);
    label->set_fontSize(18);
    label->set_alignment(TextAnchor::MiddleLeft);
    label->set_supportRichText(false);
    label->set_color(Color{0.0f, 0.0f, 0.0f, 1.0f});
    auto* placeholder = MakeTextRect("Placeholder", fieldObject->get_transform(), 4, 0, 232, 32)->AddComponent<Text>();
    placeholder->set_font(font);
    placeholder->set_fontSize(18);
    placeholder->set_alignment(TextAnchor::MiddleLeft);
    placeholder->set_color(Color{0.5f, 0.5f, 0.5f, 1.0f});
    placeholder->set_text(Transil::String::New("Type here"));
    field->set_textComponent(label);
    field->set_placeholder(placeholder);
    field->set_shouldHideMobileInput(true);
    field->set_caretBlinkRate(0.0f);
    fieldObject->SetActive(true);
}

}  // namespace SceneTests
