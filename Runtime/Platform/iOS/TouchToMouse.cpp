#include "Runtime/Platform/iOS/Internal/TouchToMouse.h"

#include "Runtime/Platform/iOS/PlatformGUIInputHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/InputManager.h"

#include <limits>

namespace {

constexpr int kEmulatedButtonCount = 3;
// Only buttons 0 and 1 post GUI events; button 2 exists as a key state alone.
constexpr int kEventButtonCount = 2;
// Movement below this (squared, pixels) is noise, not a move.
constexpr float kMinimumMovementSquared = 1e-6f;

// Process-wide: the emulation continues across pauses and input shutdowns.
struct EmulationState {
    UInt64 previousActiveCount = 0;
    Vector2f lastMousePosition{0.0f, 0.0f};
    bool previousPressed[kEventButtonCount] = {false, false};
};
EmulationState s_State;
bool s_Installed = false;  // the platform layer turns the emulation on at start-up

void PushGUIEvent(const GUIEventRecord& event) { GetPlatformGUIInputHooks().pushGUIInputEvent(event); }

void BuildMouseEvent(const InputManager& input, GUIEventRecord& event)
{
    event.Init();
    const Vector2f& mouse = input.GetMousePosition();
    // The GUI measures from the top left; the input manager from the bottom left.
    event.m_MousePosition = Vector2f(mouse.x, float(GetPlayerScreenHooks().screenHeight()) - mouse.y);
    event.m_Delta = input.GetMouseDelta();
    event.m_Pressure = 1.0f;
    event.m_ClickCount = 1;
    const UInt32 active = GetActiveTouchCount();
    for (UInt32 i = 0; i < active; ++i) {
        Touch touch;
        if (GetTouch(i, touch) && touch.m_TapCount > event.m_ClickCount)
            event.m_ClickCount = touch.m_TapCount;
    }
}

void PostMouseButtonEvent(const InputManager& input, int button, bool pressed)
{
    GUIEventRecord event;
    BuildMouseEvent(input, event);
    event.m_Button = button;
    event.m_Type = pressed ? kGUIEventMouseDown : kGUIEventMouseUp;
    PushGUIEvent(event);
    if (pressed)
        return;
    // A release far off every control, so nothing stays hot under a finger that is gone.
    GUIEventRecord away;
    away.Init();
    away.m_Type = kGUIEventMouseUp;
    const float far = std::numeric_limits<float>::max();
    away.m_MousePosition = Vector2f(far, far);
    PushGUIEvent(away);
}

void PostMouseMoveAndButtons(const InputManager& input, const bool down[kEmulatedButtonCount])
{
    const Vector2f& delta = input.GetMouseDelta();
    const Vector2f& scroll = input.GetMouseScrollDelta();
    const float movement = delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y;
    if (movement > kMinimumMovementSquared) {
        GUIEventRecord event;
        BuildMouseEvent(input, event);
        event.m_Type = kGUIEventMouseMove;
        event.m_Button = 0;
        if (down[0] && s_State.previousPressed[0])
            event.m_Type = kGUIEventMouseDrag;
        if (down[1] && s_State.previousPressed[1]) {
            event.m_Type = kGUIEventMouseDrag;
            event.m_Button = 1;
        }
        PushGUIEvent(event);
    }
    for (int button = 0; button < kEventButtonCount; ++button) {
        if (down[button] != s_State.previousPressed[button]) {
            PostMouseButtonEvent(input, button, down[button]);
            s_State.previousPressed[button] = down[button];
        }
    }
}

}  // namespace

void EmulateMouseWithTouches()
{
    if (!s_Installed)
        return;
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;  // no input manager yet: nothing to write into

    bool down[kEmulatedButtonCount];
    UInt64 active = 0;
    for (int button = 0; button < kEmulatedButtonCount; ++button) {
        active = GetActiveTouchCount();
        down[button] = UInt64(button) < active;
        if (!input->GetSimulateMouseWithTouches())
            continue;
        const KeyCode key = KeyCode(kFirstMouseButtonKeyCode + button);
        if (down[button])
            input->SetKeyState(key, true);
        else if (UInt64(button) < s_State.previousActiveCount)
            input->SetKeyState(key, false);
    }
    s_State.previousActiveCount = active;

    const UInt32 count = GetTouchCount();
    Vector2f sum(0.0f, 0.0f);
    for (UInt32 i = 0; i < count; ++i) {
        Touch touch;
        if (GetTouch(i, touch)) {
            sum.x += touch.m_Position.x;
            sum.y += touch.m_Position.y;
        }
    }
    if (count != 0) {
        const float scale = 1.0f / float(count);
        const Vector2f mouse(sum.x * scale, sum.y * scale);
        input->SetMousePosition(mouse);
        input->SetMouseDelta(Vector2f(mouse.x - s_State.lastMousePosition.x, mouse.y - s_State.lastMousePosition.y));
        input->SetMouseScrollDelta(Vector2f(0.0f, 0.0f));
        s_State.lastMousePosition = mouse;
    }
    PostMouseMoveAndButtons(*input, down);
}

void InstallTouchToMouseEmulation() { s_Installed = true; }

void ResetTouchToMouseEmulation()
{
    s_State = EmulationState{};
    s_Installed = false;
}
