#pragma once
// InputManager: the global manager (class ID 13, manager-context slot 1) that holds the input state of the
// current frame: held keys and the keys pressed or released in this frame, mouse position and movement,
// scroll movement, the joystick table, the typed text, the virtual axes scripts read by name, and the
// quit request. The platform layer writes into it, the player loop advances it once per frame. Main thread
// only, no lock.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Player/InputAxis.h"
#include "Runtime/Player/KeyNames.h"

#include <string>
#include <vector>

class InputManager : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager)
public:
    // Row 0 of the joystick table merges every joystick; rows 1-11 are joysticks 1-11.
    static constexpr int kJoystickRowCount = 12;
    static constexpr int kJoystickAxisCount = 20;
    // The three key bit sets: one bit per KeyCode, 570 bits in 18 words.
    static constexpr int kKeyBitWordCount = (kKeyCodeCount + 31) / 32;

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override;

    // The consistency check resets all input (ResetInput).
    void CheckConsistency() override;
    // Back to the default axes with the composition text emptied; key bits, joysticks and mouse stay.
    void Reset() override;

    // Key state. A code outside 0-569 changes nothing; code 0 (no key) is never recorded, so an empty button
    // slot of an axis can never count as held.
    void SetKeyState(KeyCode key, bool down);
    // Down: held or pressed in this frame (a key that went down and up within the frame counts as down).
    bool GetKey(KeyCode key) const;
    // Went down / up since the last NewFrame.
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // The held bit alone.
    bool GetKeyHeld(KeyCode key) const;
    // Mouse button n is key code 323 + n (n 0 to 6; others answer false).
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // Ends the input frame: pressed and released bits, mouse and scroll movement and the typed text clear.
    void NewFrame();
    // Clears all input: axis values, every key bit, the joystick table, mouse and scroll movement.
    void ResetInput();
    // Merges joysticks 1-11 into row 0, then updates every axis in list order.
    void ProcessJoysticks();
    // One cell of the joystick table; indices outside it are ignored / read as 0.
    void SetJoystickAxis(int joystick, int axis, float value);
    float GetJoystickAxis(int joystick, int axis) const;

    bool HasInputFocus() const { return m_InputFocus; }
    void SetInputFocus(bool focus) { m_InputFocus = focus; }

    // Once set the request stays set; ClearQuitRequest exists for owners that run the engine again in the
    // same process and is called by nothing else.
    void RequestQuit() { m_QuitRequested = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    void ClearQuitRequest() { m_QuitRequested = false; }

    // Axis queries by name (case matters, nothing trimmed); an unknown name answers 0 / false.
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool HasAxis(const std::string& name) const;

    // Appends the 18 default axes to m_Axes.
    void MakeDefaultAxes();
    InputAxes& GetAxes() { return m_Axes; }
    const InputAxes& GetAxes() const { return m_Axes; }

    // The plain fields the platform layer, the touch emulation and the scripting API read and write.
    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    void SetMousePosition(const Vector2f& position) { m_MousePosition = position; }
    const Vector2f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const Vector2f& delta) { m_MouseDelta = delta; }
    const Vector2f& GetMouseScrollDelta() const { return m_MouseScrollDelta; }
    void SetMouseScrollDelta(const Vector2f& delta) { m_MouseScrollDelta = delta; }
    const std::string& GetInputString() const { return m_InputString; }
    void SetInputString(const std::string& text) { m_InputString = text; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }
    SInt32 GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(SInt32 mode) { m_IMECompositionMode = mode; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool simulate) { m_SimulateMouseWithTouches = simulate; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Of the axes of that name, the value (as the getter reads it) largest in magnitude; 0 when there is none.
    float LargestValue(const std::string& name, float (InputAxis::*value)() const) const;
    static bool TestBit(const UInt32* bits, KeyCode key);
    static void SetBit(UInt32* bits, KeyCode key, bool on);

    InputAxes m_Axes;
    // Each 18 words allocated under kMemInput; the six bits above 569 stay clear.
    UInt32* m_HeldKeys;
    UInt32* m_PressedKeys;
    UInt32* m_ReleasedKeys;
    Vector2f m_MouseDelta;
    Vector2f m_MouseScrollDelta;
    Vector2f m_MousePosition;
    std::vector<std::vector<float>> m_JoystickAxes;
    std::string m_InputString;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos;
    bool m_InputFocus;
    SInt32 m_IMECompositionMode;
    bool m_QuitRequested;
    bool m_SimulateMouseWithTouches;
};

// The manager in context slot 1; null while the slot is empty.
InputManager* GetInputManagerPtr();
// The manager in context slot 1; the caller knows it is loaded.
InputManager& GetInputManager();

// The class's lifecycle callbacks: registration (GlobalGameManager first), the key-name tables built at
// class initialisation and destroyed at cleanup.
void RegisterInputManagerClassLifecycle();
