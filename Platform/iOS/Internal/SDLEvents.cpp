/*
 * Turns one SDL event into the player's own event. Touches and the left mouse button both come out
 * as finger events with locations in points, so later code needs one path for them. The result
 * tells whether the event is to be delivered; kinds not handled here give false.
 */
#include "Platform/iOS/Internal/Video.h"

namespace iOS {

bool TranslateSDLEvent(const SDL_Event& event, Size screenPoints, double scale, PlatformEvent& out)
{
    // Clears what an earlier event left in a reused object; every path that returns false leaves
    // it in this state.
    out = PlatformEvent();
    switch (event.type) {
    case SDL_QUIT:
        out.type = EventType::Quit;
        return true;
    case SDL_APP_LOWMEMORY:
        out.type = EventType::LowMemory;
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.type = EventType::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = EventType::FocusLost;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.type = EventType::Minimized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.type = EventType::Restored;
            return true;
        default:
            return false;
        }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        out.type = event.type == SDL_FINGERDOWN     ? EventType::FingerDown
                   : event.type == SDL_FINGERMOTION ? EventType::FingerMove
                                                    : EventType::FingerUp;
        // SDL finger ids may be any 64-bit value; the mouse's id is kept apart from them.
        out.finger = event.tfinger.fingerId == kMouseFingerId ? kMouseFingerId - 1 : event.tfinger.fingerId;
        // SDL gives touch positions as fractions of the window: x 0.5 on a screen 320 points wide
        // becomes 160.
        out.location =
            Point{double(event.tfinger.x) * screenPoints.width, double(event.tfinger.y) * screenPoints.height};
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report a touch as a mouse event under this id; taking both would deliver
        // one touch twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        out.type = event.type == SDL_MOUSEBUTTONDOWN ? EventType::FingerDown : EventType::FingerUp;
        out.finger = kMouseFingerId;
        // Mouse positions are divided by the scale instead: x 640 at scale 2 becomes 320. The
        // scale must not be zero.
        out.location = Point{event.button.x / scale, event.button.y / scale};
        return true;
    case SDL_MOUSEMOTION:
        // Motion counts only while the left button is down, as a finger has no hovering state.
        if (event.motion.which == SDL_TOUCH_MOUSEID || (event.motion.state & SDL_BUTTON_LMASK) == 0)
            return false;
        out.type = EventType::FingerMove;
        out.finger = kMouseFingerId;
        out.location = Point{event.motion.x / scale, event.motion.y / scale};
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat != 0)
            return false;
        int code = EngineKeyCode(event.key.keysym.sym);
        // A code of 0 stands for a key without an engine code, which is dropped on press and
        // release alike.
        if (code == 0)
            return false;
        out.type = event.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        out.keyCode = code;
        return true;
    }
    case SDL_TEXTINPUT:
        out.type = EventType::TextInput;
        out.text = event.text.text;
        return true;
    case SDL_TEXTEDITING:
        out.type = EventType::TextEditing;
        out.text = event.edit.text;
        return true;
    default:
        return false;
    }
}

}  // namespace iOS
