#pragma once
// The platform events the application dispatches: window life-cycle changes, fingers (the left mouse button is
// one more finger) and keys. The SDL event pump turns SDL's events into these; headless runs and tests inject them.
#include "Platform/iOS/Geometry.h"

#include <cstdint>
#include <string>

namespace iOS {

enum class EventType {
    FocusGained,  // -> become active
    FocusLost,    // -> resign active
    Minimized,    // -> resign active if needed, enter background
    Restored,     // -> enter foreground, become active
    Quit,         // -> terminate
    LowMemory,    // -> memory warning
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,  // the platform took the finger away (the touch is cancelled, not ended)
    KeyDown,
    KeyUp,
    TextInput,    // text typed into the first responder (TextInput.h)
    TextEditing,  // the text an input method is composing
};

// The finger id the left mouse button uses; SDL finger ids are non-negative.
constexpr int64_t kMouseFingerId = -1;

struct PlatformEvent {
    EventType type = EventType::FocusGained;
    int64_t finger = 0;     // finger events
    Point location;         // finger events: in the main screen's points, origin top left
    double timestamp = -1;  // seconds of the run-loop clock; negative: the time it is dispatched
    int keyCode = 0;        // key events: the engine's key code
    std::string text;       // text events: UTF-8
};

// Queues an event for the next run-loop pass of the running application (dropped when none runs). Main thread.
void InjectEvent(const PlatformEvent& event);

}  // namespace iOS
