#pragma once
// Test-only: a controller attached to SDL as a virtual device, which the game-controller path reads as it
// reads a real one. SDL takes what a trigger reads when the controller opens as its rest: a test that moves a
// trigger lists the controllers once before. The extended kind has both sticks and the triggers, the standard kind only the left
// stick's two axes and the buttons. Buttons and axes are numbered as SDL's game-controller ones.
#include <cstdint>

namespace iOS::Testing {

class VirtualGameController {
public:
    enum Button {
        A = 0,
        B,
        X,
        Y,
        Back,
        Guide,
        Start,
        LeftStick,
        RightStick,
        LeftShoulder,
        RightShoulder,
        DpadUp,
        DpadDown,
        DpadLeft,
        DpadRight
    };
    enum Axis { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight };

    explicit VirtualGameController(bool extended);  // needs GameController::LoadFramework first
    ~VirtualGameController();
    VirtualGameController(const VirtualGameController&) = delete;
    VirtualGameController& operator=(const VirtualGameController&) = delete;

    bool Ok() const { return m_Joystick != nullptr; }
    static const char* Error();
    void SetButton(Button button, bool down);
    void SetAxis(Axis axis, int16_t value);  // SDL's raw range: -32768 to 32767 (triggers rest at -32768)

private:
    void* m_Joystick = nullptr;
};

}  // namespace iOS::Testing
