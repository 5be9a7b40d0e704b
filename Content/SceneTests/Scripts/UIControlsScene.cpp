#include "Content/SceneTests/Scripts/UIControlsScene.h"

#include "Packages/UI/Controls/Scrollbar.h"
#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/Mask.h"
#include "Packages/UI/Layout/CanvasScaler.h"
#include "Packages/UI/Layout/Fitters.h"
#include "Packages/UI/Layout/LayoutElement.h"
#include "Packages/UI/Layout/LayoutGroup.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"

#include "Platform/Transil/String.h"

#include <cstdio>
#include <string>

namespace SceneTests {

// Names of the engine's script classes are brought in per function: the scene scripts compile in batches, where a
// namespace-wide using would reach the other scenes' files.

TRANSIL_DEFINE_CLASS(UIControlsLog, "SceneTests", "UIControlsLog", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(UIControlsScene, "SceneTests", "UIControlsScene", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
}

void UIControlsLog::Line(const std::string& what)
{
    using namespace VexilEngine;
    using VexilEngine::UI::Image;
    const int32_t frame = Time::get_frameCount();
    // Until a camera has drawn the canvas (never, without a graphics device) no element is placed, and the
    // touches after the keys reach nothing: such a run's record ends with the keys'.
    if (frame > kLastLoggedFrame && !s_ControlsPlaced)
        return;
    Debug::Log(Transil::String::New(("UIControlsLog: " + std::to_string(frame) + " " + what).c_str()));
}

bool UIControlsLog::s_ControlsPlaced = false;

void UIControlsLog::Update()
{
    using namespace VexilEngine;
    using VexilEngine::UI::Image;
    if (auto* scene = get_gameObject()->GetComponent<UIControlsScene>(); scene != nullptr && scene->m_Button != nullptr)
        s_ControlsPlaced = scene->m_Button->get_targetGraphic()->get_canvasRenderer()->get_absoluteDepth() >= 0;
    EventSystems::EventSystem* system = EventSystems::EventSystem::get_current();
    GameObject* selected = system != nullptr ? system->get_currentSelectedGameObject() : nullptr;
    if (selected == m_LastSelected)
        return;
    m_LastSelected = selected;
    Line(std::string("selected ") + (selected != nullptr ? selected->get_name()->ToUtf8() : std::string("none")));
}

namespace {

// The atlas's cells (Atlases/Atlas.txt): each 16 pixels high on the row 14 pixels above the texture's bottom.
struct ControlCell {
    float x;
};
constexpr ControlCell kWhiteCell{2}, kRedCell{22}, kGreenCell{42}, kBlueCell{62}, kYellowCell{82}, kGreyCell{102};

VexilEngine::Sprite* ControlSprite(VexilEngine::Texture2D* atlas, ControlCell cell)
{
    using namespace VexilEngine;
    using VexilEngine::UI::Image;
    Rect rect{cell.x, 14.0f, 16.0f, 16.0f};
    Vector2 pivot{0.5f, 0.5f};
    Vector4 borders{0.0f, 0.0f, 0.0f, 0.0f};
    return Sprite::INTERNAL_CALL_Create(atlas, &rect, &pivot, 100.0f, 0, Sprite::kMeshTypeTight, &borders);
}

// A rectangle under the parent: its lower left at (x, y) of the parent's lower left, size (w, h).
VexilEngine::RectTransform* ControlRect(const char* name, VexilEngine::Transform* parent, float x, float y, float w,
                                        float h)
{
    using namespace VexilEngine;
    using VexilEngine::UI::Image;
    auto* go = Transil::New<GameObject>(Transil::String::New(name));
    go->AddComponent<RectTransform>();
    auto* rect = Transil::Cast<RectTransform>(go->get_transform());
    rect->SetParent(parent, false);
    rect->set_anchorMin(Vector2{0.0f, 0.0f});
    rect->set_anchorMax(Vector2{0.0f, 0.0f});
    rect->set_pivot(Vector2{0.5f, 0.5f});
    rect->set_sizeDelta(Vector2{w, h});
    rect->set_anchoredPosition(Vector2{x + w * 0.5f, y + h * 0.5f});
    return rect;
}

VexilEngine::UI::Image* ControlImage(const char* name, VexilEngine::Transform* parent, float x, float y, float w,
                                     float h, VexilEngine::Sprite* sprite)
{
    using namespace VexilEngine;
    using VexilEngine::UI::Image;
    Image* image = ControlRect(name, parent, x, y, w, h)->get_gameObject()->AddComponent<Image>();
    image->set_sprite(sprite);
    return image;
}

// A rectangle stretched over its parent.
VexilEngine::RectTransform* Stretched(VexilEngine::RectTransform* rect)
{
    using namespace VexilEngine;
    using VexilEngine::UI::Image;
    rect->set_anchorMin(Vector2{0.0f, 0.0f});
    rect->set_anchorMax(Vector2{1.0f, 1.0f});
    rect->set_sizeDelta(Vector2{0.0f, 0.0f});
    rect->set_anchoredPosition(Vector2{0.0f, 0.0f});
    return rect;
}

std::string Number(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.3f", value);
    return buffer;
}

}  // namespace

void UIControlsScene::Awake()
{
    using namespace VexilEngine;
    using VexilEngine::UI::Image;
    Texture2D* atlas = m_Atlas;
    Transform* root = m_Canvas->get_transform();
    auto* scaler = m_Canvas->get_gameObject()->AddComponent<UI::CanvasScaler>();
    scaler->set_uiScaleMode(UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution(Vector2{800.0f, 600.0f});
    scaler->set_matchWidthOrHeight(0.5f);

    // The button: white, tinted by its colour block; its clicks are logged.
    Image* buttonImage = ControlImage("Button", root, 40, 440, 120, 50, ControlSprite(atlas, kWhiteCell));
    m_Button = buttonImage->get_gameObject()->AddComponent<UI::Button>();
    m_Button->get_onClick()->AddListener(
        Transil::NewDelegateFromLambda<Events::VexilAction<>>([] { UIControlsLog::Line("Button clicked"); }));

    // Three toggles of one group, the first on: two in a row beside the button, the third below the second.
    auto* group = ControlRect("Toggles", root, 0, 0, 10, 10)->get_gameObject()->AddComponent<UI::ToggleGroup>();
    const float toggleAt[3][2] = {{200, 450}, {260, 450}, {260, 390}};
    for (int32_t i = 0; i < 3; ++i) {
        const std::string name = "Toggle" + std::to_string(i + 1);
        Image* box =
            ControlImage(name.c_str(), root, toggleAt[i][0], toggleAt[i][1], 40, 40, ControlSprite(atlas, kGreyCell));
        Image* check = ControlImage("Check", box->get_transform(), 8, 8, 24, 24, ControlSprite(atlas, kGreenCell));
        auto* toggle = box->get_gameObject()->AddComponent<UI::Toggle>();
        toggle->set_targetGraphic(box);
        toggle->graphic = check;
        toggle->set_isOn(i == 0);
        toggle->set_group(group);
        toggle->onValueChanged->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<bool>>(
            [i](bool on) { UIControlsLog::Line("Toggle" + std::to_string(i + 1) + (on ? " on" : " off")); }));
    }

    // The slider: a blue fill over a grey track and a yellow handle, 0 to 1 at 0.2.
    Image* track = ControlImage("Slider", root, 360, 455, 300, 30, ControlSprite(atlas, kGreyCell));
    RectTransform* fillArea = Stretched(ControlRect("Fill Area", track->get_transform(), 0, 0, 10, 10));
    Image* fill = ControlImage("Fill", fillArea, 0, 0, 10, 10, ControlSprite(atlas, kBlueCell));
    Stretched(Transil::Cast<RectTransform>(fill->get_transform()));
    RectTransform* handleArea = Stretched(ControlRect("Handle Area", track->get_transform(), 0, 0, 10, 10));
    Image* knob = ControlImage("Handle", handleArea, 0, 0, 12, 0, ControlSprite(atlas, kYellowCell));
    auto* knobRect = Transil::Cast<RectTransform>(knob->get_transform());
    knobRect->set_sizeDelta(Vector2{12.0f, 0.0f});
    knobRect->set_anchoredPosition(Vector2{0.0f, 0.0f});
    auto* slider = track->get_gameObject()->AddComponent<UI::Slider>();
    slider->set_fillRect(Transil::Cast<RectTransform>(fill->get_transform()));
    slider->set_handleRect(knobRect);
    slider->set_targetGraphic(knob);
    slider->set_value(0.2f);
    slider->get_onValueChanged()->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<float>>(
        [](float value) { UIControlsLog::Line("Slider " + Number(value)); }));

    // The horizontal scrollbar: a red handle of a quarter of a grey track.
    Image* bar = ControlImage("Scrollbar", root, 360, 380, 300, 30, ControlSprite(atlas, kGreyCell));
    RectTransform* slidingArea = Stretched(ControlRect("Sliding Area", bar->get_transform(), 0, 0, 10, 10));
    Image* barHandle = ControlImage("Bar Handle", slidingArea, 0, 0, 10, 10, ControlSprite(atlas, kRedCell));
    Stretched(Transil::Cast<RectTransform>(barHandle->get_transform()));
    auto* scrollbar = bar->get_gameObject()->AddComponent<UI::Scrollbar>();
    scrollbar->set_handleRect(Transil::Cast<RectTransform>(barHandle->get_transform()));
    scrollbar->set_targetGraphic(barHandle);
    scrollbar->set_size(0.25f);
    scrollbar->set_value(0.0f);
    scrollbar->get_onValueChanged()->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<float>>(
        [](float value) { UIControlsLog::Line("Scrollbar " + Number(value)); }));

    // The scroll view: a white masked view over a content of ten images stacked by a vertical layout group and
    // sized by a content size fitter, its top at the view's top.
    Image* view = ControlImage("View", root, 40, 60, 200, 250, ControlSprite(atlas, kWhiteCell));
    view->get_gameObject()->AddComponent<UI::Mask>();
    RectTransform* content = ControlRect("Content", view->get_transform(), 0, 0, 200, 10);
    content->set_anchorMin(Vector2{0.0f, 1.0f});
    content->set_anchorMax(Vector2{1.0f, 1.0f});
    content->set_pivot(Vector2{0.5f, 1.0f});
    content->set_sizeDelta(Vector2{0.0f, 10.0f});
    content->set_anchoredPosition(Vector2{0.0f, 0.0f});
    auto* column = content->get_gameObject()->AddComponent<UI::VerticalLayoutGroup>();
    column->set_spacing(5.0f);
    column->set_childForceExpandHeight(false);
    column->get_padding()->set_left(10);
    column->get_padding()->set_right(10);
    column->get_padding()->set_top(10);
    column->get_padding()->set_bottom(10);
    auto* fitter = content->get_gameObject()->AddComponent<UI::ContentSizeFitter>();
    fitter->set_verticalFit(UI::ContentSizeFitter::FitMode::PreferredSize);
    const ControlCell rows[5] = {kRedCell, kGreenCell, kBlueCell, kYellowCell, kGreyCell};
    for (int32_t i = 0; i < 10; ++i) {
        Image* row =
            ControlImage(("Row" + std::to_string(i)).c_str(), content, 0, 0, 10, 10, ControlSprite(atlas, rows[i % 5]));
        row->get_gameObject()->AddComponent<UI::LayoutElement>()->set_preferredHeight(40.0f);
    }
    auto* scroll = view->get_gameObject()->AddComponent<UI::ScrollRect>();
    scroll->set_content(content);
    scroll->set_horizontal(false);
    scroll->get_onValueChanged()->AddListener(
        Transil::NewDelegateFromLambda<Events::VexilAction<Vector2>>([](Vector2 position) {
            // One line a change of the shown value: a glide's last steps below a thousandth say nothing more.
            static std::string s_Last;
            const std::string line = "ScrollView " + Number(position.y);
            if (line != s_Last)
                UIControlsLog::Line(line);
            s_Last = line;
        }));

    // The grid: six images in 70 x 70 cells, three to a row.
    RectTransform* grid = ControlRect("Grid", root, 300, 60, 240, 160);
    auto* cells = grid->get_gameObject()->AddComponent<UI::GridLayoutGroup>();
    cells->set_cellSize(Vector2{70.0f, 70.0f});
    cells->set_spacing(Vector2{10.0f, 10.0f});
    for (int32_t i = 0; i < 6; ++i)
        ControlImage(("Cell" + std::to_string(i)).c_str(), grid, 0, 0, 10, 10, ControlSprite(atlas, rows[i % 5]));

    UIControlsLog::Line("built " + std::to_string(m_Canvas->GetComponentsInChildren<UI::Selectable>()->Length()) +
                        " selectables");
}

void UIControlsScene::Start()
{
    using namespace VexilEngine;
    using VexilEngine::UI::Image;
    if (EventSystems::EventSystem* system = EventSystems::EventSystem::get_current())
        system->SetSelectedGameObject(m_Button->get_gameObject());
}

}  // namespace SceneTests
