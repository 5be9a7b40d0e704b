#pragma once
// Game controllers over SDL's game-controller API. The framework "loads" when SDL's game-controller subsystem
// starts; Controllers() then lists every attached controller, in SDL's device order, with its state read at
// that call. A controller whose mapping has the right stick or the triggers has the extended profile, else
// only the standard one (directional pad, four face buttons, two shoulders). Stick axes run from -1 to 1 with
// y up; analog buttons from 0 to 1. The Start button is the pause button: each press calls the controller's
// paused handler once, when Controllers() sees it. Main thread.
#include <functional>
#include <memory>
#include <vector>

namespace iOS {

struct ControllerButton {
    bool pressed = false;
    float value = 0;
};

struct ControllerDirectionPad {
    float x = 0;  // right - left
    float y = 0;  // up - down
    ControllerButton up, down, left, right;
};

struct ControllerThumbstick {
    float x = 0;
    float y = 0;  // up is positive
};

struct Gamepad {
    ControllerDirectionPad dpad;
    ControllerButton buttonA, buttonB, buttonX, buttonY;
    ControllerButton leftShoulder, rightShoulder;
};

struct ExtendedGamepad : Gamepad {
    ControllerThumbstick leftThumbstick, rightThumbstick;
    ControllerButton leftTrigger, rightTrigger;
};

class GameController {
public:
    using PausedHandler = std::function<void(GameController& controller)>;

    // Starts SDL's game-controller subsystem; false (logged) when it can't. Once started it stays so.
    static bool LoadFramework();
    static bool IsFrameworkLoaded();
    // Updates SDL's state and answers the attached controllers (none before LoadFramework).
    static const std::vector<GameController*>& Controllers();
    // Tests: every controller closed, the subsystem stopped.
    static void UnloadFramework();

    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // Null for a controller with the standard profile only.
    const ExtendedGamepad* GetExtendedGamepad() const { return m_Extended ? &m_State : nullptr; }
    const Gamepad* GetGamepad() const { return &m_State; }
    const PausedHandler& ControllerPausedHandler() const { return m_PausedHandler; }
    void SetControllerPausedHandler(PausedHandler handler) { m_PausedHandler = std::move(handler); }

private:
    struct Device;
    explicit GameController(std::unique_ptr<Device> device);
    void Read();  // the state, and the pause handler on a new Start press
    friend struct GameControllerList;

    std::unique_ptr<Device> m_Device;
    ExtendedGamepad m_State;
    bool m_Extended = false;
    bool m_StartWasDown = false;
    PausedHandler m_PausedHandler;
};

}  // namespace iOS
