/*
 * Drives selectables by calling their pointer, selection and move handlers directly, then checks
 * the stored state, the renderer's colour, the sprite shown and the event system's selected
 * object. The controls are built on images with fades of zero length, so a result can be read
 * right after the call that caused it. No event system exists until a test makes one, and presses,
 * Select and moves depend on whether it is there. The directional tests also depend on the order
 * in which controls are made and enabled, because the registry keeps that order.
 */
#include "Packages/UI/Controls/Selectable.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Controls/TestSupport/ControlsTestSupport.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::EventSystems::AxisEventData;
using VexilEngine::EventSystems::MoveDirection;
using VexilEngine::EventSystems::PointerEventData;
using VexilEngine::UI::ColorBlock;
using VexilEngine::UI::Image;
using VexilEngine::UI::Navigation;
using VexilEngine::UI::Selectable;

namespace {

class SelectableTest : public ControlsTest {
protected:
    // Starting without an event system lets a test check both sides: what works without one, and
    // what changes after MakeEventSystem.
    SelectableTest() : ControlsTest(WithEventSystem::No) {}
    // A selectable tinting its own image, fades instant; the rectangle's lower left (x, y), size (w, h).
    Selectable* Make(const char* name, float x, float y, float w = 100.0f, float h = 100.0f)
    {
        auto* image = MakeGraphic<Image>(name, m_Canvas->get_gameObject(), x, y, w, h);
        auto* selectable = image->get_gameObject()->AddComponent<Selectable>();
        // The getter returns a copy, so the changed block must be set back to take effect. With
        // the default 0.1 s fade the colour checks would read a tint still under way.
        ColorBlock colors = selectable->get_colors();
        colors.set_fadeDuration(0.0f);
        selectable->set_colors(colors);
        return selectable;
    }
    // Reads the tint from the canvas renderer, which is where the transition puts it.
    static Color Shown(Selectable* s) { return s->get_targetGraphic()->get_canvasRenderer()->GetColor(); }
    // The pressed argument names whose press this is. Null means the pointer holds nothing, as in
    // a plain hover; passing the selectable itself makes it the owner of the press.
    PointerEventData* Pointer(Selectable* pressed,
                              PointerEventData::InputButton button = PointerEventData::InputButton::Left)
    {
        PointerEventData* data = NewPointerData();
        data->button = button;
        data->set_pointerPress(pressed != nullptr ? pressed->get_gameObject() : nullptr);
        return data;
    }
};

// The tolerance is far below one 8-bit colour step (1/255, about 0.0039), so a channel that is off
// by a single step fails.
void ExpectColor(Color actual, Color expected, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

TEST_F(SelectableTest, TheColourTintFollowsThePointerAndSelection)
{
    const ColorBlock defaults = ColorBlock::get_defaultColorBlock();
    // 245 / 255 = 0.9607843, and the disabled alpha below is 128 / 255 = 0.5019608.
    EXPECT_NEAR(defaults.m_HighlightedColor.r, 0.9607843f, 1e-6f);
    EXPECT_NEAR(defaults.m_DisabledColor.a, 0.5019608f, 1e-6f);
    EXPECT_FLOAT_EQ(defaults.m_FadeDuration, 0.1f);

    MakeEventSystem();
    Selectable* s = Make("Button", 100, 100);
    ExpectColor(Shown(s), defaults.m_NormalColor, "enabled");
    s->OnPointerEnter(Pointer(nullptr));
    EXPECT_EQ(s->get_currentSelectionState(), Selectable::SelectionState::Highlighted);
    ExpectColor(Shown(s), defaults.m_HighlightedColor, "entered");

    // A right or middle press changes nothing and selects nothing.
    for (auto button : {PointerEventData::InputButton::Right, PointerEventData::InputButton::Middle}) {
        s->OnPointerDown(Pointer(s, button));
        EXPECT_FALSE(s->get_isPointerDown());
        EXPECT_EQ(EventSystems::EventSystem::get_current()->get_currentSelectedGameObject(), nullptr);
    }
    s->OnPointerDown(Pointer(s));
    EXPECT_TRUE(s->get_isPointerDown());
    EXPECT_TRUE(s->get_hasSelection()) << "a left press selects";
    ExpectColor(Shown(s), defaults.m_PressedColor, "pressed");

    // Dragged out while held: still highlighted, the press being its own.
    s->OnPointerExit(Pointer(s));
    EXPECT_EQ(s->get_currentSelectionState(), Selectable::SelectionState::Highlighted);
    // Released outside: highlighted only through the selection; deselected, normal.
    s->OnPointerUp(Pointer(s));
    EXPECT_EQ(s->get_currentSelectionState(), Selectable::SelectionState::Highlighted);
    // The release left the selection flag set, and that alone kept the state highlighted. Clearing
    // it removes the last reason, as the pointer is already outside and up.
    s->OnDeselect(EventSystems::EventSystem::get_current()->get_baseEventDataCache());
    EXPECT_EQ(s->get_currentSelectionState(), Selectable::SelectionState::Normal);
    ExpectColor(Shown(s), defaults.m_NormalColor, "released and deselected");

    s->set_interactable(false);
    ExpectColor(Shown(s), defaults.m_DisabledColor, "not interactable");
    EXPECT_EQ(s->get_currentSelectionState(), Selectable::SelectionState::Normal) << "disabled is never stored";

    // Setting a value a property already has re-runs nothing.
    s->get_targetGraphic()->get_canvasRenderer()->SetColor(Color{0.25f, 0.5f, 0.75f, 1.0f});
    // The marker colour was written straight to the renderer, so any transition would overwrite it
    // with a tint. Its survival shows that the three setters compared values and stopped;
    // set_colors gets an equal copy, not the same object.
    s->set_interactable(false);
    s->set_colors(s->get_colors());
    s->set_transition(Selectable::Transition::ColorTint);
    ExpectColor(Shown(s), Color{0.25f, 0.5f, 0.75f, 1.0f}, "same values");
}

TEST_F(SelectableTest, DisablingSnapsToWhiteAndClearsTheFlags)
{
    Selectable* s = Make("Button", 100, 100);
    ColorBlock colors = s->get_colors();
    colors.set_normalColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    colors.set_colorMultiplier(0.5f);
    s->set_colors(colors);
    // Red (1, 0, 0, 1) times 0.5 gives (0.5, 0, 0, 0.5): alpha is scaled too, so a multiplier
    // below 1 also makes the control more transparent.
    ExpectColor(Shown(s), Color{0.5f, 0.0f, 0.0f, 0.5f}, "multiplier on every channel");
    s->OnPointerEnter(Pointer(nullptr));
    s->set_enabled(false);
    EXPECT_FALSE(s->get_isPointerInside());
    ExpectColor(Shown(s), Color{1.0f, 1.0f, 1.0f, 1.0f}, "disabled: white, not the normal colour");
    // Only one selectable was made here, so the count reaches 0 only if disabling removes it from
    // the registry.
    EXPECT_EQ(Selectable::get_allSelectables()->Count(), 0);
    s->set_enabled(true);
    // The pointer was inside before the disable. The normal colour returns, not the highlighted
    // one, because that flag was cleared.
    ExpectColor(Shown(s), Color{0.5f, 0.0f, 0.0f, 0.5f}, "re-enabled: the state at once");
}

TEST_F(SelectableTest, SpriteSwapOverridesTheImageSpriteAndNormalRestoresIt)
{
    Selectable* s = Make("Button", 100, 100);
    Texture2D* texture = MakeTexture(4, 4, Color{1, 1, 1, 1});
    Sprite* own = MakeSprite(texture, Rect{0, 0, 4, 4});
    Sprite* pressed = MakeSprite(texture, Rect{0, 0, 2, 2});
    auto* image = s->get_image();
    ASSERT_NE(image, nullptr);
    image->set_sprite(own);
    VexilEngine::UI::SpriteState state = s->get_spriteState();
    // Only the pressed slot is filled. The highlighted one stays null, which the hover check below
    // relies on.
    state.set_pressedSprite(pressed);
    s->set_spriteState(state);
    s->set_transition(Selectable::Transition::SpriteSwap);
    s->OnPointerEnter(Pointer(nullptr));
    EXPECT_EQ(image->get_overrideSprite(), own) << "no highlighted sprite: the image's own";
    s->OnPointerDown(Pointer(s));
    EXPECT_EQ(image->get_overrideSprite(), pressed);
    s->OnPointerUp(Pointer(s));
    s->OnPointerExit(Pointer(s));
    // Without an event system the press selected nothing, so release and exit lead back to normal,
    // which drops the override.
    EXPECT_EQ(image->get_overrideSprite(), own);
}

TEST_F(SelectableTest, SelectWithoutAnEventSystemDoesNothing)
{
    Selectable* s = Make("Button", 100, 100);
    ASSERT_EQ(EventSystems::EventSystem::get_current(), nullptr);
    s->Select();
    EXPECT_FALSE(s->get_hasSelection());
    s->OnPointerDown(Pointer(s));
    EXPECT_TRUE(s->get_isPointerDown()) << "a press without an event system still shows";

    // The same selectable now responds, so the event system is looked up at the time of the call
    // and not kept from when the control was enabled.
    MakeEventSystem();
    s->Select();
    EXPECT_TRUE(s->get_hasSelection());
    EXPECT_EQ(EventSystems::EventSystem::get_current()->get_currentSelectedGameObject(), s->get_gameObject());
}

// The row: A at the left; candidates to its right. Positions are lower left corners of 100 x 100 rectangles.
TEST_F(SelectableTest, TheDirectionalSearchScoresCosineOverDistance)
{
    Selectable* a = Make("A", 100, 400);
    Make("Beside", 150, 600);  // centre straight above A's right edge: dot 0
    // Its centre is (-250, 450), 450 to the left of A's right edge point (200, 450), so the dot
    // product is negative.
    Make("Behind", -300, 400);
    EXPECT_EQ(a->FindSelectableOnRight(), nullptr) << "beside and behind are never chosen";
    Selectable* far = Make("Far", 600, 400);
    // Near's centre is 150 from the edge point and Far's is 450, both straight ahead, so the
    // scores are 1/150 and 1/450. Near is registered later, so it wins by score and not by order.
    Selectable* nearOne = Make("Near", 300, 400);
    EXPECT_EQ(a->FindSelectableOnRight(), nearOne);
    nearOne->set_interactable(false);
    EXPECT_EQ(a->FindSelectableOnRight(), far) << "not interactable: skipped";
    // Made interactable again so that the next check fails Near for its navigation mode alone.
    nearOne->set_interactable(true);
    Navigation none = nearOne->get_navigation();
    none.set_mode(Navigation::Mode::None);
    nearOne->set_navigation(none);
    EXPECT_EQ(a->FindSelectableOnRight(), far) << "navigation None: skipped";
    nearOne->set_enabled(false);

    // Same angle, twice as far: half the score. Two at equal scores: the earlier registered.
    Selectable* twin1 = Make("Twin1", 300, 500);
    // The twins' centres (350, 550) and (350, 350) lie at (150, 100) and (150, -100) from the edge
    // point. Both score 150 / 32500, about 0.0046, so only registration order separates them.
    Selectable* twin2 = Make("Twin2", 300, 300);
    far->set_enabled(false);
    EXPECT_EQ(a->FindSelectableOnRight(), twin1);
    // Disabling removes the entry and enabling appends it, which puts Twin1 behind Twin2.
    twin1->set_enabled(false);
    twin1->set_enabled(true);
    EXPECT_EQ(a->FindSelectableOnRight(), twin2) << "re-enabled: now the later one";

    // The score itself: cosine over distance, from the point on A's right edge (200, 450).
    twin1->set_enabled(false);
    twin2->set_enabled(false);
    Selectable* d1 = Make("D1", 250, 400);  // centre (300, 450): 100 away on the axis
    // The edge point comes back in the rectangle's local space, so it must go through the
    // transform before it can be compared with another control's position.
    const Vector3 edge = a->get_transform()->TransformPoint(
        Selectable::GetPointOnRectEdge(Transil::As<RectTransform>(a->get_transform()), Vector2{1, 0}));
    const Vector3 c1 = d1->get_transform()->TransformPoint(Vector3{0, 0, 0});
    EXPECT_NEAR(c1.x - edge.x, 100.0f, 1e-3f);
    EXPECT_NEAR(c1.y - edge.y, 0.0f, 1e-3f);
    Make("D2", 50, 0);  // centre (100, 50): behind and below the edge point
    EXPECT_EQ(a->FindSelectableOnRight(), d1);
}

TEST_F(SelectableTest, ModesAndExplicitLinksDecideTheMove)
{
    MakeEventSystem();
    Selectable* a = Make("A", 100, 400);
    Selectable* right = Make("Right", 400, 400);
    Selectable* up = Make("Up", 100, 700);
    // Selects A again before each move, so no move starts from where the last one ended. A result
    // equal to A means that the move found no usable target.
    auto move = [&](MoveDirection dir) {
        auto* data = Transil::New<AxisEventData>(EventSystems::EventSystem::get_current());
        data->m_MoveDir = dir;
        a->Select();
        a->OnMove(data);
        return EventSystems::EventSystem::get_current()->get_currentSelectedGameObject();
    };
    // Each direction has one candidate: seen from A's right edge, Up's centre is 50 behind, and
    // seen from A's top edge, Right's centre is 50 below.
    EXPECT_EQ(move(MoveDirection::Right), right->get_gameObject());
    EXPECT_EQ(move(MoveDirection::Up), up->get_gameObject());

    struct Case {
        Navigation::Mode mode;
        MoveDirection dir;
        bool moves;
    };
    const Case cases[] = {
        {Navigation::Mode::Horizontal, MoveDirection::Up, false},
        {Navigation::Mode::Horizontal, MoveDirection::Right, true},
        {Navigation::Mode::Vertical, MoveDirection::Right, false},
        {Navigation::Mode::Vertical, MoveDirection::Up, true},
        {Navigation::Mode::Explicit, MoveDirection::Right, false},  // empty link: no search
        {Navigation::Mode::None, MoveDirection::Right, false},
    };
    for (const Case& c : cases) {
        // Starting from the default each time keeps the four links empty, so the Explicit case has
        // nothing to follow.
        Navigation nav = Navigation::get_defaultNavigation();
        nav.set_mode(c.mode);
        a->set_navigation(nav);
        GameObject* selected = move(c.dir);
        EXPECT_EQ(selected != a->get_gameObject(), c.moves)
            << "mode " << static_cast<int>(c.mode) << " direction " << static_cast<int>(c.dir);
    }

    // An explicit link is followed, even against the geometry; an inactive target is not selected.
    Navigation nav = Navigation::get_defaultNavigation();
    nav.set_mode(Navigation::Mode::Explicit);
    // Up lies above A, so a search to the right would have chosen Right.
    nav.set_selectOnRight(up);
    a->set_navigation(nav);
    EXPECT_EQ(move(MoveDirection::Right), up->get_gameObject());
    up->get_gameObject()->SetActive(false);
    // The link still points at Up, but the move does not fall back to searching, or Right would be
    // selected.
    EXPECT_EQ(move(MoveDirection::Right), a->get_gameObject());
}

}  // namespace
}  // namespace UIControlsTest
