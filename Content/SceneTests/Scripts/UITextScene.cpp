/*
 * Lays out text in several styles and an editable field, then records what happens to the field.
 * Awake builds the whole scene and stores the field in m_Field as its last step. From then on two
 * sources write to the same log: the field's own events report edits, and Update compares focus
 * and caret with the values it saw last. Everything but the field is left alone once built.
 */
#include "Content/SceneTests/Scripts/UITextScene.h"

#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/Layout/Fitters.h"
#include "Packages/UI/Layout/LayoutGroup.h"
#include "Packages/UI/Text/Text.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include <string>

namespace SceneTests {

using namespace VexilEngine;
using UIText = VexilEngine::UI::Text;

TRANSIL_DEFINE_CLASS(UITextScene, "SceneTests", "UITextScene", "SceneTests", TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Update);
}

namespace {

void UITextLine(const std::string& what)
{
    Debug::Log(Transil::String::New(("UITextLog: " + std::to_string(Time::get_frameCount()) + " " + what).c_str()));
}

// Null and empty text both come out as '', so the log does not tell them apart.
std::string UITextQuoted(Transil::String* text)
{
    return "'" + (text != nullptr ? text->ToUtf8() : std::string()) + "'";
}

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
    // The pivot is the centre, so half the size is added: a box at (8, 184) of 160 x 64 is
    // positioned at (88, 216).
    rect->set_anchoredPosition(Vector2{x + w * 0.5f, y + h * 0.5f});
    return go;
}

// A dark box with a text of its size in it.
UIText* MakeBoxedText(const char* name, Transform* parent, float x, float y, float w, float h, Font* font,
                      const char* text, int32_t size, TextAnchor anchor)
{
    auto* box = MakeTextRect(name, parent, x, y, w, h)->AddComponent<VexilEngine::UI::Image>();
    box->set_color(Color{0.1f, 0.1f, 0.15f, 1.0f});
    // The text sits on a child of the box, so its origin is (0, 0) and it covers the box exactly.
    // The caller gets the text back, not the box.
    auto* label = MakeTextRect("Text", box->get_transform(), 0, 0, w, h)->AddComponent<UIText>();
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
    UIText* fit = MakeBoxedText("BestFit", root, 8, 128, 200, 40, font, "Best fit shrinks to the box", 40,
                                TextAnchor::MiddleLeft);
    // The size of 40 passed above is also the upper limit here; the fit may go down to 6 to get
    // the line into 200 x 40.
    fit->set_resizeTextForBestFit(true);
    fit->set_resizeTextMinSize(6);
    fit->set_resizeTextMaxSize(40);
    MakeBoxedText("Rich", root, 216, 128, 288, 40, font, "Plain <color=#ff0000>red run</color> and <b>bold</b>", 20,
                  TextAnchor::MiddleLeft);

    // Third row: a box that a vertical layout group and a content size fitter size to its text's preferred size.
    GameObject* sizedBox = MakeTextRect("Sized", root, 8, 72, 10, 10);
    auto* sizedRect = Transil::Cast<RectTransform>(sizedBox->get_transform());
    // With the pivot at the lower left, that corner stays put and the box grows right and up as
    // the fitter resizes it.
    sizedRect->set_pivot(Vector2{0.0f, 0.0f});
    // Needed again after the pivot change: MakeTextRect had positioned the centre, at (13, 77),
    // and the corner would otherwise land there.
    sizedRect->set_anchoredPosition(Vector2{8.0f, 72.0f});
    sizedBox->AddComponent<VexilEngine::UI::Image>()->set_color(Color{0.1f, 0.1f, 0.15f, 1.0f});
    auto* group = sizedBox->AddComponent<VexilEngine::UI::VerticalLayoutGroup>();
    // Without forced expansion the text gets its preferred size and no share of spare room. The
    // group passes that size up as its own preferred size, and the fitter then applies it to the
    // box, replacing the starting 10 x 10.
    group->set_childForceExpandWidth(false);
    group->set_childForceExpandHeight(false);
    auto* fitter = sizedBox->AddComponent<VexilEngine::UI::ContentSizeFitter>();
    fitter->set_horizontalFit(VexilEngine::UI::ContentSizeFitter::FitMode::PreferredSize);
    fitter->set_verticalFit(VexilEngine::UI::ContentSizeFitter::FitMode::PreferredSize);
    auto* sized = MakeTextRect("Text", sizedRect, 0, 0, 10, 10)->AddComponent<UIText>();
    sized->set_font(font);
    sized->set_fontSize(16);
    sized->set_alignment(TextAnchor::UpperLeft);
    // Keeps the text on one line rather than wrapping it at the rectangle's width, which starts at
    // only 10.
    sized->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    sized->set_text(Transil::String::New("Sized by its text"));

    // Bottom: an input field of 240 x 32, empty, showing its grey placeholder.
    GameObject* fieldObject = MakeTextRect("Field", root, 8, 16, 240, 32);
    // Kept inactive while it is put together, so the input field is not enabled before it has its
    // text component and placeholder. The matching SetActive(true) must come after those are set.
    fieldObject->SetActive(false);
    auto* background = fieldObject->AddComponent<VexilEngine::UI::Image>();
    background->set_color(Color{0.9f, 0.9f, 0.9f, 1.0f});
    auto* field = fieldObject->AddComponent<VexilEngine::UI::InputField>();
    field->set_targetGraphic(background);
    // Starts 4 units in and is 232 wide, leaving the same 4 units free at the right of the 240
    // wide field. The placeholder uses the same rectangle, so typed text appears where the hint
    // was.
    auto* label = MakeTextRect("Label", fieldObject->get_transform(), 4, 0, 232, 32)->AddComponent<UIText>();
    label->set_font(font);
    label->set_fontSize(18);
    label->set_alignment(TextAnchor::MiddleLeft);
    // Typed tags such as <b> are shown as they are instead of styling the text.
    label->set_supportRichText(false);
    label->set_color(Color{0.0f, 0.0f, 0.0f, 1.0f});
    auto* placeholder =
        MakeTextRect("Placeholder", fieldObject->get_transform(), 4, 0, 232, 32)->AddComponent<UIText>();
    placeholder->set_font(font);
    placeholder->set_fontSize(18);
    placeholder->set_alignment(TextAnchor::MiddleLeft);
    placeholder->set_color(Color{0.5f, 0.5f, 0.5f, 1.0f});
    placeholder->set_text(Transil::String::New("Type here"));
    field->set_textComponent(label);
    field->set_placeholder(placeholder);
    field->set_shouldHideMobileInput(true);
    // A rate of zero stops the blinking, so the caret's look does not depend on when the picture
    // is taken.
    field->set_caretBlinkRate(0.0f);
    field->get_onValueChange()->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<Transil::String*>>(
        [](Transil::String* text) { UITextLine("changed " + UITextQuoted(text)); }));
    field->get_onEndEdit()->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<Transil::String*>>(
        [](Transil::String* text) { UITextLine("end edit " + UITextQuoted(text)); }));
    fieldObject->SetActive(true);
    // Update does nothing until this is set.
    m_Field = field;
}

void UITextScene::Update()
{
    if (m_Field == nullptr)
        return;
    const bool focused = m_Field->get_isFocused();
    if (focused != m_WasFocused) {
        // Remembered before logging, so a change of focus gives one line and not one a frame. If
        // focus and caret change in the same frame, the focus line comes first.
        m_WasFocused = focused;
        UITextLine(std::string(focused ? "focused" : "not focused") + ", text " + UITextQuoted(m_Field->get_text()));
    }
    const int32_t caret = m_Field->get_caretPosition(), select = m_Field->get_caretSelectPos();
    // Either end moving is enough, and both are stored together: a caret going from 0 to 3 with
    // its selection end gives the single line "caret 3, selection end 3". The two numbers differ
    // only while some text is selected.
    if (caret != m_LastCaret || select != m_LastSelect) {
        m_LastCaret = caret;
        m_LastSelect = select;
        UITextLine("caret " + std::to_string(caret) + ", selection end " + std::to_string(select));
    }
}

}  // namespace SceneTests
