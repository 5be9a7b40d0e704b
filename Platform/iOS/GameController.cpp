/*
 * Turns SDL's attached game controllers into GameController objects whose state is refreshed
 * whenever the list is asked for. LoadFramework starts the SDL subsystem, Controllers runs a
 * refresh that matches SDL's devices with the objects already held, and Read then fills in each
 * object's state and calls its paused handler. The single list lives in a function-local static
 * and owns the objects. UnloadFramework closes them before it stops the subsystem.
 */
#include "Platform/iOS/GameController.h"

#include "Platform/iOS/Internal/Video.h"
#include "Platform/iOS/Log.h"

#include <SDL.h>

#include <algorithm>

namespace iOS {

// Owns the open SDL handle and closes it when the GameController holding it is destroyed. The id
// is SDL's instance ID, by which a refresh recognises the device.
struct GameController::Device {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    ~Device()
    {
        if (controller != nullptr)
            SDL_GameControllerClose(controller);
    }
};

struct GameControllerList {
    bool loaded = false;
    // The owning list. The plain pointers in the next member are rebuilt from it at each refresh
    // and are what callers get to see.
    std::vector<std::unique_ptr<GameController>> owned;
    std::vector<GameController*> list;
    bool refreshing = false;  // a paused handler asking for the list gets it as it stands

    // Closes the detached controllers, opens the new ones, keeps SDL's device order.
    void Refresh()
    {
        SDL_GameControllerUpdate();
        std::vector<std::unique_ptr<GameController>> next;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i))
                continue;
            // The index i shifts when devices come and go, while the instance ID stays with a
            // device as long as it is attached. Matching by ID keeps the same object, and with it
            // the paused handler and the Start state.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            // Entries already moved to the new list are null here, hence the check before the ID
            // is read.
            auto found = std::find_if(owned.begin(), owned.end(),
                                      [id](const auto& c) { return c != nullptr && c->m_Device->id == id; });
            if (found != owned.end()) {
                next.push_back(std::move(*found));
                continue;
            }
            auto device = std::make_unique<GameController::Device>();
            device->controller = SDL_GameControllerOpen(i);
            // A device that cannot be opened is left out of the list and tried again at the next
            // refresh.
            if (device->controller == nullptr) {
                LogWarning("game controller %d could not be opened: %s", i, SDL_GetError());
                continue;
            }
            device->id = id;
            next.push_back(std::unique_ptr<GameController>(new GameController(std::move(device))));
        }
        // What was not moved over belongs to detached devices. This assignment destroys those
        // objects and closes their handles, so pointers to them from an earlier list are no longer
        // valid.
        owned = std::move(next);
        list.clear();
        for (auto& controller : owned)
            list.push_back(controller.get());
        // The handlers may look the controller up in the list: it is complete before any runs.
        refreshing = true;
        for (GameController* controller : list)
            controller->Read();
        refreshing = false;
    }
};

namespace {
GameControllerList& List()
{
    static GameControllerList s_List;
    return s_List;
}

float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    // SDL's range is lopsided: 32767 gives exactly 1, but -32768 gives about -1.00003, which the
    // max brings back to -1.
    return std::max(-1.0f, SDL_GameControllerGetAxis(controller, axis) / 32767.0f);
}

ControllerButton Button(SDL_GameController* controller, SDL_GameControllerButton button)
{
    const bool down = SDL_GameControllerGetButton(controller, button) != 0;
    return ControllerButton{down, down ? 1.0f : 0.0f};
}

ControllerButton Trigger(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    // A trigger counts as pressed from the smallest value above 0. A reading of 16384 gives a
    // value of about 0.5, and a negative one gives 0 and not pressed.
    const float value = std::clamp(SDL_GameControllerGetAxis(controller, axis) / 32767.0f, 0.0f, 1.0f);
    return ControllerButton{value > 0, value};
}
}  // namespace

bool GameController::LoadFramework()
{
    GameControllerList& list = List();
    // A repeated call does not start the subsystem again. SDL counts the starts, and
    // UnloadFramework undoes just one.
    if (list.loaded)
        return true;
    KeepSDLOffQuitSignals();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        LogWarning("game controllers are not available: %s", SDL_GetError());
        return false;
    }
    list.loaded = true;
    return true;
}

bool GameController::IsFrameworkLoaded() { return List().loaded; }

// The reference is to one vector that the next call updates in place. Calls made during a refresh,
// as from a paused handler, skip the refresh, which would otherwise replace the list being walked.
const std::vector<GameController*>& GameController::Controllers()
{
    GameControllerList& list = List();
    if (list.loaded && !list.refreshing)
        list.Refresh();
    return list.list;
}

void GameController::UnloadFramework()
{
    GameControllerList& list = List();
    list.list.clear();
    // Closes the handles while SDL's subsystem is still running, so this has to come before the
    // quit below.
    list.owned.clear();
    if (list.loaded)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    list.loaded = false;
}

GameController::GameController(std::unique_ptr<Device> device) : m_Device(std::move(device))
{
    SDL_GameController* c = m_Device->controller;
    // Settled once when the device is opened: either the right stick or the left trigger is enough
    // for the extended profile.
    m_Extended = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_RIGHTX) ||
                 SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
}

GameController::~GameController() = default;

void GameController::Read()
{
    SDL_GameController* c = m_Device->controller;
    ExtendedGamepad state;
    state.dpad.up = Button(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    state.dpad.down = Button(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    state.dpad.left = Button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    state.dpad.right = Button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // Left alone gives 0 - 1 = -1, and opposite directions held together cancel to 0.
    state.dpad.x = state.dpad.right.value - state.dpad.left.value;
    state.dpad.y = state.dpad.up.value - state.dpad.down.value;
    state.buttonA = Button(c, SDL_CONTROLLER_BUTTON_A);
    state.buttonB = Button(c, SDL_CONTROLLER_BUTTON_B);
    state.buttonX = Button(c, SDL_CONTROLLER_BUTTON_X);
    state.buttonY = Button(c, SDL_CONTROLLER_BUTTON_Y);
    state.leftShoulder = Button(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    state.rightShoulder = Button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    if (m_Extended) {
        // SDL's y grows downwards.
        state.leftThumbstick = {Axis(c, SDL_CONTROLLER_AXIS_LEFTX), -Axis(c, SDL_CONTROLLER_AXIS_LEFTY)};
        state.rightThumbstick = {Axis(c, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY)};
        state.leftTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        state.rightTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    }
    // Stored before the handler is called, so a handler that reads the gamepad sees the state of
    // this very update.
    m_State = state;
    const bool start = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_START) != 0;
    // Fires on the change from up to down: up, down, down, up, down makes two presses. The flag is
    // updated even without a handler, so one set while Start is held waits for the next press.
    const bool pressed = start && !m_StartWasDown;
    m_StartWasDown = start;
    if (pressed && m_PausedHandler)
        m_PausedHandler(*this);
}

}  // namespace iOS
