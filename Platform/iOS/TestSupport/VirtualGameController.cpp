/*
 * Attaches a virtual joystick to SDL, opens it, and feeds it button and axis values on behalf of a
 * test. The constructor describes and opens the device, the setters write through the open handle,
 * and the destructor detaches the device again. Set values reach readers at SDL's next joystick
 * update.
 */
#include "Platform/iOS/TestSupport/VirtualGameController.h"

#include <SDL.h>

namespace iOS::Testing {

VirtualGameController::VirtualGameController(bool extended)
{
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = extended ? SDL_CONTROLLER_AXIS_MAX : 2;
    // One bit per axis present: six axes give 63, while 3 marks axes 0 and 1, the left stick.
    desc.axis_mask = extended ? (1u << SDL_CONTROLLER_AXIS_MAX) - 1 : 3u;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
    desc.name = extended ? "virtual extended controller" : "virtual standard controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    m_Joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (m_Joystick != nullptr && extended) {
        // An axis starts at 0, the middle of the raw range, which would read as a trigger pulled
        // halfway.
        SetAxis(TriggerLeft, -32768);
        SetAxis(TriggerRight, -32768);
    }
}

VirtualGameController::~VirtualGameController()
{
    if (m_Joystick != nullptr) {
        SDL_Joystick* joystick = static_cast<SDL_Joystick*>(m_Joystick);
        // Read before closing, since the handle is invalid afterwards. Detaching needs a device
        // index, and indices shift as devices come and go, so the loop below finds the current one
        // by this ID.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
    }
    // Balances the constructor's SDL_InitSubSystem; SDL counts these calls, so other users of the
    // subsystem keep it.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

const char* VirtualGameController::Error() { return SDL_GetError(); }

void VirtualGameController::SetButton(Button button, bool down)
{
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(m_Joystick), button, down ? 1 : 0);
}

void VirtualGameController::SetAxis(Axis axis, int16_t value)
{
    SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(m_Joystick), axis, value);
}

}  // namespace iOS::Testing
