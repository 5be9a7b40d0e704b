#pragma once
// The fixture of the controls whose value runs along one axis (sliders, scrollbars): a 400 x 40 background image at
// (100, 100) of an overlay canvas with an event system, on which the test's Build makes the control and its parts.
// The control's value changes log "<value>", blank-separated.
#include "Packages/UI/Controls/Selectable.h"
#include "Packages/UI/Controls/TestSupport/ControlsTestSupport.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include <cstdio>
#include <string>

namespace UIControlsTest {

template <class Control>
class AxisControlTest : public ControlsTest {
protected:
    explicit AxisControlTest(const char* name) : m_Name(name) {}
    // Makes the parts under the background and adds the control to it.
    virtual Control* Build(VexilEngine::GameObject* background) = 0;

    void SetUp() override
    {
        ControlsTest::SetUp();
        if (HasFatalFailure())
            return;
        auto* background = MakeGraphic<VexilEngine::UI::Image>(m_Name, m_Canvas->get_gameObject(), 100, 100, 400, 40);
        m_Control = Build(background->get_gameObject());
        m_Control->get_onValueChanged()->AddListener(
            Transil::NewDelegateFromLambda<VexilEngine::Events::VexilAction<float>>(
                [this](float value) { m_Log += (m_Log.empty() ? "" : " ") + Text(value); }));
        Frame();  // the canvas takes the screen's rectangle
    }
    static VexilEngine::RectTransform* Rect(VexilEngine::UI::Image* image)
    {
        return Transil::Cast<VexilEngine::RectTransform>(image->get_transform());
    }
    static std::string Text(float v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%g", v);
        return buffer;
    }
    VexilEngine::EventSystems::PointerEventData* At(float x, float y = 120.0f,
                                                    VexilEngine::EventSystems::PointerEventData::InputButton button =
                                                        VexilEngine::EventSystems::PointerEventData::InputButton::Left)
    {
        VexilEngine::EventSystems::PointerEventData* data = NewPointerData();
        data->button = button;
        data->position = VexilEngine::Vector2{x, y};
        return data;
    }
    void Move(VexilEngine::EventSystems::MoveDirection dir)
    {
        auto* data = Transil::New<VexilEngine::EventSystems::AxisEventData>(
            VexilEngine::EventSystems::EventSystem::get_current());
        data->m_MoveDir = dir;
        m_Control->OnMove(data);
    }
    std::string Take()
    {
        std::string log = m_Log;
        m_Log.clear();
        return log;
    }

    const char* m_Name;
    Control* m_Control = nullptr;
    std::string m_Log;
};

}  // namespace UIControlsTest
