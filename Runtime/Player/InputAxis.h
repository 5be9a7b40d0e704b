#pragma once
// InputAxis: one named virtual control of the input manager. It turns keys and mouse buttons, mouse or
// scroll movement, or one joystick axis into one float: key axes move smoothly between -1 and 1, joystick
// axes get a dead zone and are clamped to -1..1, mouse axes are scaled movement; any axis may be inverted.
// Several axes may share a name: the manager's queries combine them.
#include "Runtime/Player/KeyNames.h"

#include <string>
#include <vector>

class InputManager;

// The values of InputAxis::type.
enum InputAxisType : SInt32 {
    KeyOrMouseButton = 0,
    MouseMovement = 1,
    JoystickAxis = 2,
};

class InputAxis {
public:
    InputAxis();
    explicit InputAxis(const std::string& name);
    virtual ~InputAxis();
    InputAxis(const InputAxis&) = default;
    InputAxis(InputAxis&&) = default;
    InputAxis& operator=(const InputAxis&) = default;
    InputAxis& operator=(InputAxis&&) = default;

    // The per-frame update, run by InputManager::ProcessJoysticks: reads the key bits, movement and joystick
    // table of the input manager in its context slot and the time manager's delta time.
    virtual void Update();
    // The same with the manager and delta time given (dt in seconds).
    void UpdateFrom(const InputManager& input, float deltaTime);
    // The time manager's delta time of this frame, as scripts read it; 0 while no time manager is loaded.
    static float GetFrameDeltaTime();

    const std::string& GetName() const { return m_Name; }
    float GetValue() const { return value; }
    // The raw value for a key axis (-1, 0 or 1), the value for every other type.
    float GetValueRaw() const;
    void ResetValues()
    {
        value = 0.0f;
        rawValue = 0.0f;
    }

    // Defined for the six transfer kinds. Buttons are stored by key name: a name the key table does not
    // hold reads as no key, a code without a name writes as the empty text.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static const char* GetTypeString() { return "InputAxis"; }

    std::string m_Name;
    std::string descriptiveName;          // display text of the positive direction; carried only
    std::string descriptiveNegativeName;  // display text of the negative direction; carried only
    KeyCode positiveButton = kNoKeyCode;
    KeyCode negativeButton = kNoKeyCode;
    KeyCode altPositiveButton = kNoKeyCode;
    KeyCode altNegativeButton = kNoKeyCode;
    SInt32 joyNum = 0;  // row of the joystick table: 0 all joysticks merged, 1-11 one joystick
    SInt32 type = KeyOrMouseButton;
    float value = 0.0f;        // not serialized; inverted between frames when invert is set
    float rawValue = 0.0f;     // not serialized
    SInt32 axis = 0;           // mouse: 0 x, 1 y, 3 scroll x, others scroll y; joystick: the column
    float gravity = 0.0f;      // key axes: value units per second back toward 0
    float dead = 0.001f;       // joystick axes: dead zone
    float sensitivity = 0.1f;  // key axes: value units per second; mouse and joystick axes: a multiplier
    bool snap = false;         // key axes: jump to 0 when the opposite direction is pressed
    bool invert = false;
};

typedef std::vector<InputAxis> InputAxes;

// Appends the two "Submit" axes and the "Cancel" axis (the last three default axes).
void AddSubmitAndCancelAxes(InputAxes& axes);
