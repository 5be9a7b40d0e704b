#include "Packages/UI/Controls/Toggle.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Controls/TestSupport/ControlsTestSupport.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::EventSystems::PointerEventData;
using VexilEngine::UI::Image;
using VexilEngine::UI::Selectable;
using VexilEngine::UI::Toggle;
using VexilEngine::UI::ToggleGroup;

namespace {

class ToggleTest : public ControlsTest {
protected:
    // A toggle on a background image with a check image below it; each value change logs "<name>:<value>".
    Toggle* Make(const char* name, bool on = false, ToggleGroup* group = nullptr)
    {
        auto* background = MakeGraphic<Image>(name, m_Canvas->get_gameObject(), 0, 0, 50, 50);
        auto* check = MakeGraphic<Image>("Check", background->get_gameObject(), 0, 0, 40, 40);
        auto* toggle = background->get_gameObject()->AddComponent<Toggle>();
        toggle->graphic = check;
        toggle->Set(on, false);
        if (group != nullptr)
            toggle->set_group(group);
        const char* label = name;  // the tests name toggles with literals
        toggle->onValueChanged->AddListener(
            Transil::NewDelegateFromLambda<Events::VexilAction<bool>>([this, label](bool value) {
                m_Log += (m_Log.empty() ? "" : " ") + std::string(label) + ":" + (value ? "on" : "off");
            }));
        return toggle;
    }
    ToggleGroup* Group(bool allowSwitchOff = false)
    {
        auto* group = MakeObject("Group")->AddComponent<ToggleGroup>();
        group->set_allowSwitchOff(allowSwitchOff);
        return group;
    }
    void Click(Toggle* t, PointerEventData::InputButton button = PointerEventData::InputButton::Left)
    {
        PointerEventData* data = NewPointerData();
        data->button = button;
        t->OnPointerClick(data);
    }
    static float Alpha(Toggle* t) { return t->graphic->get_canvasRenderer()->GetColor().a; }
    std::string Take()
    {
        std::string log = m_Log;
        m_Log.clear();
        return log;
    }
    std::string m_Log;
};

TEST_F(ToggleTest, AStrictGroupKeepsExactlyOneOn)
{
    ToggleGroup* group = Group();
    Toggle* a = Make("A", true, group);
    Toggle* b = Make("B", false, group);
    Toggle* c = Make("C", false, group);
    Click(a);
    EXPECT_TRUE(a->get_isOn()) << "the only one on stays on";
    EXPECT_EQ(Take(), "A:on");
    Click(b);
    EXPECT_EQ(Take(), "A:off B:on") << "the first off, then the clicked one on";
    EXPECT_FALSE(a->get_isOn());
    EXPECT_TRUE(b->get_isOn());
    EXPECT_FALSE(c->get_isOn());
    ASSERT_EQ(group->ActiveToggles()->Count(), 1);
    EXPECT_EQ(group->ActiveToggles()->get_Item(0), b);

    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_FALSE(group->get_allowSwitchOff()) << "still strict";
    EXPECT_EQ(Take(), "B:off");

    group->set_allowSwitchOff(true);
    Click(c);
    Click(c);
    EXPECT_FALSE(c->get_isOn()) << "switch-off allowed: the only one goes off";
    EXPECT_EQ(Take(), "C:on C:off");
}

TEST_F(ToggleTest, JoiningAGroupWhileOnSwitchesTheOthersOff)
{
    ToggleGroup* group = Group();
    Toggle* a = Make("A", true, group);
    Toggle* b = Make("B", true);
    b->set_group(group);
    EXPECT_FALSE(a->get_isOn());
    EXPECT_TRUE(b->get_isOn());
    EXPECT_EQ(Take(), "A:off");

    // Disabled, it leaves the group but keeps the reference; enabled again it is registered again.
    b->set_enabled(false);
    EXPECT_EQ(b->get_group(), group);
    EXPECT_FALSE(group->AnyTogglesOn());
    b->set_enabled(true);
    EXPECT_TRUE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, IgnoredClicksAndTheGroupsArgumentError)
{
    Toggle* t = Make("T");
    Click(t, PointerEventData::InputButton::Right);
    Click(t, PointerEventData::InputButton::Middle);
    t->set_interactable(false);
    Click(t);
    t->OnSubmit(nullptr);
    t->set_interactable(true);
    t->set_enabled(false);
    Click(t);
    EXPECT_FALSE(t->get_isOn());
    EXPECT_EQ(Take(), "");
    t->set_enabled(true);
    t->OnSubmit(nullptr);
    EXPECT_EQ(Take(), "T:on");

    ToggleGroup* group = Group();
    try {
        group->NotifyToggleOn(t);
        ADD_FAILURE() << "no error";
    } catch (const Transil::ScriptException& e) {
        EXPECT_STREQ(e.Get()->m_Class->Name(), "ArgumentException");
        const std::string message = static_cast<Transil::Exception*>(e.Get())->get_Message()->ToUtf8();
        EXPECT_EQ(message, "Toggle " + Transil::ObjectToString(t)->ToUtf8() + " is not part of ToggleGroup " +
                               Transil::ObjectToString(group)->ToUtf8());
    }
}

TEST_F(ToggleTest, TheCheckGraphicFadesOrJumps)
{
    Toggle* t = Make("T");
    Frame(0.02);
    EXPECT_EQ(Alpha(t), 0.0f) << "Start shows the state at once";
    t->set_isOn(true);
    EXPECT_LT(Alpha(t), 1.0f) << "fading";
    Frames(8, 0.02);
    EXPECT_EQ(Alpha(t), 1.0f);
    t->toggleTransition = Toggle::ToggleTransition::None;
    t->set_isOn(false);
    EXPECT_EQ(Alpha(t), 0.0f);
    t->set_isOn(true);
    EXPECT_EQ(Alpha(t), 1.0f);
}

}  // namespace
}  // namespace UIControlsTest
