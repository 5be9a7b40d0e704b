/*
 * Collects the input of a frame and turns it into named axis values. Key events enter through
 * SetKeyState, which derives the pressed and released bits from the held ones, and joystick
 * readings enter cell by cell into a table. ProcessJoysticks folds the joystick rows into row 0
 * and then lets each axis recompute itself from this state; the name queries scan the axis list.
 * NewFrame drops the per-frame part, so it belongs after the frame's queries and before the next
 * frame's events.
 */
#include "Runtime/Player/InputManager.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

constexpr SInt32 kInputManagerVersion = 2;
constexpr UInt32 kAxesMetaFlags = 0x800;
// 72 bytes: 18 words of 4 bytes. Allocating and clearing share this size, so a clear covers the
// whole set.
constexpr size_t kKeyBitBytes = size_t(InputManager::kKeyBitWordCount) * sizeof(UInt32);

// Returns a zeroed set, or null when the allocation fails. A null is kept as it is: ClearKeyBits,
// TestBit and SetBit check for it, and the keys of that set then read as up.
UInt32* AllocateKeyBits()
{
    UInt32* bits = static_cast<UInt32*>(MallocWithLabel(kKeyBitBytes, 16, kMemInput, 0, __FILE__, __LINE__));
    if (bits != nullptr)
        memset(bits, 0, kKeyBitBytes);
    return bits;
}

void ClearKeyBits(UInt32* bits)
{
    if (bits != nullptr)
        memset(bits, 0, kKeyBitBytes);
}

// Key code 0 is "no key": the code of every empty button slot and of every name the key table does not hold.
// Recording it would make each empty slot of every key axis count as held, so only real codes are kept.
bool IsRecordedKey(KeyCode key) { return key > kNoKeyCode && key < kKeyCodeCount; }

// The settings the default axes start from, on top of the axis defaults.
InputAxis KeysAxis(const char* name, const char* positive, const char* negative, const char* altPositive,
                   const char* altNegative)
{
    // Fields not assigned below keep the InputAxis defaults, for example the dead zone of 0.001.
    InputAxis axis(name);
    axis.positiveButton = KeyCodeForName(positive);
    axis.negativeButton = KeyCodeForName(negative);
    axis.altPositiveButton = KeyCodeForName(altPositive);
    axis.altNegativeButton = KeyCodeForName(altNegative);
    axis.type = KeyOrMouseButton;
    axis.sensitivity = 3.0f;
    axis.gravity = 3.0f;
    axis.snap = true;
    return axis;
}

InputAxis ButtonAxis(const char* name, const char* positive, const char* altPositive)
{
    InputAxis axis(name);
    axis.positiveButton = KeyCodeForName(positive);
    axis.altPositiveButton = KeyCodeForName(altPositive);
    axis.type = KeyOrMouseButton;
    axis.sensitivity = 1000.0f;
    axis.gravity = 1000.0f;
    axis.snap = false;
    return axis;
}

// A movement of 0 follows the x part of the mouse delta and 1 the y part. At sensitivity 0.1 an x
// delta of 50 gives the value 5.
InputAxis MouseAxis(const char* name, SInt32 movement)
{
    InputAxis axis(name);
    axis.type = MouseMovement;
    axis.axis = movement;
    axis.dead = 0.0f;
    axis.sensitivity = 0.1f;
    return axis;
}

// The column counts from 0 within a row of the joystick table. The dead zone is taken off and the
// rest rescaled: 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and invert makes that -0.5.
InputAxis JoystickAxisSetting(const char* name, SInt32 column, bool invert)
{
    InputAxis axis(name);
    axis.type = JoystickAxis;
    axis.axis = column;
    axis.sensitivity = 1.0f;
    axis.gravity = 0.0f;
    axis.dead = 0.19f;
    axis.snap = false;
    axis.invert = invert;
    return axis;
}

}  // namespace

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_HeldKeys(AllocateKeyBits()),
      m_PressedKeys(AllocateKeyBits()),
      m_ReleasedKeys(AllocateKeyBits()),
      m_MouseDelta(0.0f, 0.0f),
      m_MouseScrollDelta(0.0f, 0.0f),
      m_MousePosition(0.0f, 0.0f),
      m_JoystickAxes(size_t(kJoystickRowCount), std::vector<float>(size_t(kJoystickAxisCount), 0.0f)),
      m_CompositionCursorPos(0.0f, 0.0f),
      m_InputFocus(false),
      m_IMECompositionMode(0),
      m_QuitRequested(false),
      m_SimulateMouseWithTouches(true)
{
    // Button names are resolved to key codes here, so the key-name tables have to be built before
    // a manager is constructed.
    MakeDefaultAxes();
}

InputManager::~InputManager()
{
    FreeWithLabel(m_HeldKeys, kMemInput);
    FreeWithLabel(m_PressedKeys, kMemInput);
    FreeWithLabel(m_ReleasedKeys, kMemInput);
}

void InputManager::CheckConsistency() { ResetInput(); }

void InputManager::Reset()
{
    // MakeDefaultAxes only appends. Without this clear, a reset of a fresh manager would leave 36
    // axes.
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

bool InputManager::TestBit(const UInt32* bits, KeyCode key)
{
    // The range check protects the array access as well: code -1 would index word -1, and 576 the
    // word after the last.
    if (bits == nullptr || !IsRecordedKey(key))
        return false;
    // The upper bits of the code pick the word, the lower five the bit: 325 is word 10 (325 >> 5),
    // bit 5 (325 & 31).
    return (bits[key >> 5] >> (key & 31)) & 1u;
}

void InputManager::SetBit(UInt32* bits, KeyCode key, bool on)
{
    if (bits == nullptr || !IsRecordedKey(key))
        return;
    const UInt32 mask = 1u << (key & 31);
    if (on)
        bits[key >> 5] |= mask;
    else
        bits[key >> 5] &= ~mask;
}

// Turns a key event into edges by comparing it with the held bit, which is read before it changes.
// A repeated down therefore sets no new pressed bit, and an up for a key that is not held sets no
// released bit.
void InputManager::SetKeyState(KeyCode key, bool down)
{
    if (!IsRecordedKey(key))
        return;
    const bool held = TestBit(m_HeldKeys, key);
    if (down) {
        if (!held)
            SetBit(m_PressedKeys, key, true);
        SetBit(m_HeldKeys, key, true);
    } else {
        // The pressed bit stays set on release, so a tap that begins and ends within one frame is
        // still seen by GetKey and GetKeyDown.
        if (held)
            SetBit(m_ReleasedKeys, key, true);
        SetBit(m_HeldKeys, key, false);
    }
}

bool InputManager::GetKey(KeyCode key) const { return TestBit(m_HeldKeys, key) || TestBit(m_PressedKeys, key); }
bool InputManager::GetKeyDown(KeyCode key) const { return TestBit(m_PressedKeys, key); }
bool InputManager::GetKeyUp(KeyCode key) const { return TestBit(m_ReleasedKeys, key); }
bool InputManager::GetKeyHeld(KeyCode key) const { return TestBit(m_HeldKeys, key); }

namespace {
constexpr int kMouseButtonCount = 7;
KeyCode MouseButtonKey(int button)
{
    // Buttons outside 0 to 6 become the no-key code, which TestBit answers with false. Without the
    // check, button 7 would read code 330, beyond the mouse buttons.
    return button >= 0 && button < kMouseButtonCount ? kFirstMouseButtonKeyCode + button : kNoKeyCode;
}
}  // namespace

bool InputManager::GetMouseButton(int button) const { return GetKey(MouseButtonKey(button)); }
bool InputManager::GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonKey(button)); }
bool InputManager::GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonKey(button)); }

// Held keys, the joystick table, the axis values and the mouse position carry over. Calling this
// between SetMouseDelta and ProcessJoysticks would lose the movement before the mouse axes read
// it.
void InputManager::NewFrame()
{
    ClearKeyBits(m_PressedKeys);
    ClearKeyBits(m_ReleasedKeys);
    m_MouseDelta = Vector2f(0.0f, 0.0f);
    m_MouseScrollDelta = Vector2f(0.0f, 0.0f);
    m_InputString.clear();
}

// Unlike NewFrame this also drops held keys, so a key still physically down reads as up until its
// next down event. The mouse position, the typed text and the quit request stay.
void InputManager::ResetInput()
{
    for (InputAxis& axis : m_Axes)
        axis.ResetValues();
    ClearKeyBits(m_HeldKeys);
    ClearKeyBits(m_PressedKeys);
    ClearKeyBits(m_ReleasedKeys);
    for (std::vector<float>& row : m_JoystickAxes) {
        for (float& value : row)
            value = 0.0f;
    }
    m_MouseDelta = Vector2f(0.0f, 0.0f);
    m_MouseScrollDelta = Vector2f(0.0f, 0.0f);
}

void InputManager::ProcessJoysticks()
{
    if (!m_JoystickAxes.empty()) {
        // Row 0 starts from zero on each call. Otherwise an earlier peak of 0.8 would keep beating
        // a present 0.5, and a released stick would never return to rest.
        std::vector<float>& merged = m_JoystickAxes[0];
        for (float& value : merged)
            value = 0.0f;
        // The strictly larger magnitude wins, so the lowest-numbered joystick keeps a tie, sign and all.
        for (size_t row = 1; row < m_JoystickAxes.size(); ++row) {
            const std::vector<float>& joystick = m_JoystickAxes[row];
            const size_t columns = joystick.size() < merged.size() ? joystick.size() : merged.size();
            for (size_t column = 0; column < columns; ++column) {
                if (std::fabs(joystick[column]) > std::fabs(merged[column]))
                    merged[column] = joystick[column];
            }
        }
    }
    // The merge has to be finished first, because the default joystick axes take their values from
    // row 0. The time is read once, so all axes advance by the same step.
    const float deltaTime = InputAxis::GetFrameDeltaTime();
    for (InputAxis& axis : m_Axes)
        axis.UpdateFrom(*this, deltaTime);
}

// A value stored in row 0 lasts only until the next ProcessJoysticks, which rebuilds that row.
void InputManager::SetJoystickAxis(int joystick, int axis, float value)
{
    if (joystick < 0 || size_t(joystick) >= m_JoystickAxes.size())
        return;
    std::vector<float>& row = m_JoystickAxes[size_t(joystick)];
    if (axis < 0 || size_t(axis) >= row.size())
        return;
    row[size_t(axis)] = value;
}

float InputManager::GetJoystickAxis(int joystick, int axis) const
{
    if (joystick < 0 || size_t(joystick) >= m_JoystickAxes.size())
        return 0.0f;
    const std::vector<float>& row = m_JoystickAxes[size_t(joystick)];
    if (axis < 0 || size_t(axis) >= row.size())
        return 0.0f;
    return row[size_t(axis)];
}

// Several axes may share a name, such as the key and joystick versions of "Horizontal"; this picks
// one instead of adding them up. With 0.4 and -0.6 the answer is -0.6, sign included.
float InputManager::LargestValue(const std::string& name, float (InputAxis::*value)() const) const
{
    // Equal magnitudes keep the earlier axis.
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes) {
        if (axis.m_Name == name && std::fabs((axis.*value)()) > std::fabs(result))
            result = (axis.*value)();
    }
    return result;
}

float InputManager::GetAxis(const std::string& name) const { return LargestValue(name, &InputAxis::GetValue); }

float InputManager::GetAxisRaw(const std::string& name) const { return LargestValue(name, &InputAxis::GetValueRaw); }

// One matching axis with a freshly pressed button is enough, and negative buttons count like
// positive ones. Empty slots hold the no-key code and never match.
bool InputManager::GetButtonDown(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes) {
        if (axis.type != KeyOrMouseButton || axis.m_Name != name)
            continue;
        if (GetKeyDown(axis.positiveButton) || GetKeyDown(axis.negativeButton) || GetKeyDown(axis.altPositiveButton) ||
            GetKeyDown(axis.altNegativeButton))
            return true;
    }
    return false;
}

bool InputManager::HasAxis(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes) {
        if (axis.m_Name == name)
            return true;
    }
    return false;
}

// The order is part of the behaviour: the key axes precede the joystick axes of the same name, so
// LargestValue lets the keys win a tie.
void InputManager::MakeDefaultAxes()
{
    m_Axes.push_back(KeysAxis("Horizontal", "right", "left", "d", "a"));
    m_Axes.push_back(KeysAxis("Vertical", "up", "down", "w", "s"));
    m_Axes.push_back(ButtonAxis("Fire1", "left ctrl", "mouse 0"));
    m_Axes.push_back(ButtonAxis("Fire2", "left alt", "mouse 1"));
    m_Axes.push_back(ButtonAxis("Fire3", "left cmd", "mouse 2"));
    m_Axes.push_back(ButtonAxis("Jump", "space", ""));
    m_Axes.push_back(MouseAxis("Mouse X", 0));
    m_Axes.push_back(MouseAxis("Mouse Y", 1));
    m_Axes.push_back(MouseAxis("Mouse ScrollWheel", 2));
    m_Axes.push_back(JoystickAxisSetting("Horizontal", 0, false));
    m_Axes.push_back(JoystickAxisSetting("Vertical", 1, true));
    m_Axes.push_back(ButtonAxis("Fire1", "joystick button 0", ""));
    m_Axes.push_back(ButtonAxis("Fire2", "joystick button 1", ""));
    m_Axes.push_back(ButtonAxis("Fire3", "joystick button 2", ""));
    m_Axes.push_back(ButtonAxis("Jump", "joystick button 3", ""));
    AddSubmitAndCancelAxes(m_Axes);
}

// Shared by the default list and by the upgrade of version 1 data, so both end with the same three
// axes.
void AddSubmitAndCancelAxes(InputAxes& axes)
{
    axes.push_back(ButtonAxis("Submit", "return", "joystick button 0"));
    axes.push_back(ButtonAxis("Submit", "enter", "space"));
    axes.push_back(ButtonAxis("Cancel", "escape", "joystick button 1"));
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        return;  // the axes hold no references
    } else {
        transfer.DeclareVersion(kInputManagerVersion);
        transfer.Transfer(m_Axes, "m_Axes", kAxesMetaFlags);
        // Data of version 1 predates the Submit and Cancel axes. Only the checked read can tell the version.
        if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
            // Runs after the list has been transferred, so the new axes land behind the stored
            // ones: 15 stored axes become 18.
            if (transfer.StoredVersionAtMost(1))
                AddSubmitAndCancelAxes(m_Axes);
        }
    }
}

InputManager* GetInputManagerPtr() { return GetManagerInSlot<InputManager>(ManagerContext::kInputManager); }

// Dereferences without a check, so code that may run while the slot is empty has to use
// GetInputManagerPtr and test for null.
InputManager& GetInputManager() { return *GetInputManagerPtr(); }

void RegisterInputManagerClassLifecycle()
{
    SetClassLifecycleCallbacks(InputManager::GetClassIDStatic(), &InputManager::RegisterClass, &BuildKeyNameTables,
                               nullptr, &DestroyKeyNameTables);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(InputManager, 13, false)
