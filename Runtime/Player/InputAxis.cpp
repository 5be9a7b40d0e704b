/*
 * Turns key, mouse or joystick state into one float per frame and carries the axis settings
 * through serialization. Update fetches the input manager and delta time and hands them to
 * UpdateFrom, which undoes the last inversion, computes rawValue and value for the axis type, and
 * inverts again. Key axes build on their previous value, so a second update in one frame steps
 * them twice; joystick and mouse axes are computed afresh.
 */
#include "Runtime/Player/InputAxis.h"

#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <type_traits>

namespace {

// The stored layout marks the button names, the sensitivity and the type with meta flag 0x800.
constexpr UInt32 kAxisEditorMetaFlags = 0x800;
constexpr SInt32 kInputAxisVersion = 3;

float MovementForAxis(const InputManager& input, SInt32 axis)
{
    switch (axis) {
    case 0:
        return input.GetMouseDelta().x;
    case 1:
        return input.GetMouseDelta().y;
    case 3:
        return input.GetMouseScrollDelta().x;
    default:
        return input.GetMouseScrollDelta().y;
    }
}

// Buttons are stored by key name. A name the table does not hold reads as "no key", and a code without a
// name writes as the empty string, so a stored unknown button never turns into a live key.
template <class TransferFunction>
void TransferButton(TransferFunction& transfer, KeyCode& button, const char* name)
{
    std::string keyName;
    if constexpr (!TransferFunction::kIsReading)
        keyName = KeyNameForCode(button);
    transfer.Transfer(keyName, name, kAxisEditorMetaFlags);
    // A checked read may not find the field. The button then keeps its current value, where
    // looking up the unfilled keyName would overwrite it.
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        if (transfer.DidReadLastField())
            button = KeyCodeForName(keyName);
    } else if constexpr (TransferFunction::kIsReading) {
        button = KeyCodeForName(keyName);
    }
}

}  // namespace

InputAxis::InputAxis() = default;
InputAxis::InputAxis(const std::string& name) : m_Name(name) {}
InputAxis::~InputAxis() = default;

void InputAxis::Update()
{
    // Without an input manager the axis keeps its last value.
    const InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        UpdateFrom(*input, GetFrameDeltaTime());
}

void InputAxis::UpdateFrom(const InputManager& input, float deltaTime)
{
    // Between frames an inverted axis holds the inverted value: integrate from the true one.
    if (invert)
        value = -value;

    switch (type) {
    case JoystickAxis: {
        rawValue = input.GetJoystickAxis(joyNum, axis);
        // The clamp is tested before the dead zone, so 1.5 gives 1 even when dead is 1. Between
        // dead and 1 the range is stretched to start at 0, which avoids a jump at the edge: dead
        // 0.25, sensitivity 2 and raw 0.3125 give v = 0.625 and (0.625 - 0.25) / 0.75 = 0.5.
        const float v = sensitivity * rawValue;
        if (v > 1.0f)
            value = 1.0f;
        else if (v < -1.0f)
            value = -1.0f;
        else if (-dead < v && v < dead)
            value = 0.0f;
        else if (!(dead < 1.0f))
            // A dead zone of 1 or more covers the whole range; dividing by 1 - dead would give NaN or inf
            // (and NaN data gives 0 as well).
            value = 0.0f;
        else if (v > 0.0f)
            value = (v - dead) / (1.0f - dead);
        else
            value = -((-v - dead) / (1.0f - dead));
        break;
    }
    case MouseMovement:
        rawValue = MovementForAxis(input, axis);
        // Neither delta time nor a clamp applies: a movement of 50 at sensitivity 0.1 gives 5.
        value = sensitivity * rawValue;
        break;
    case KeyOrMouseButton: {
        const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        // Stays 0 when no key or both directions are held; only a single direction sets it below.
        rawValue = 0.0f;
        if (positive && negative) {
            // Both directions cancel: the value holds.
        } else if (positive) {
            // Snapping uses up the whole frame: the value lands on 0 and starts moving the new way
            // on the next update.
            if (snap && value < 0.0f) {
                value = 0.0f;
            } else {
                // Gravity helps only while the value is still on the other side after the
                // sensitivity step. With both at 3 and deltaTime 0.125, -0.5 becomes -0.125, then
                // 0.25.
                value += deltaTime * sensitivity;
                if (value < 0.0f)
                    value += deltaTime * gravity;
            }
            if (value > 1.0f)
                value = 1.0f;
            rawValue = 1.0f;
        } else if (negative) {
            if (snap && value > 0.0f) {
                value = 0.0f;
            } else {
                // Mirror of the positive case: 0.5 becomes 0.125, then -0.25.
                value -= deltaTime * sensitivity;
                if (value > 0.0f)
                    value -= deltaTime * gravity;
            }
            if (value < -1.0f)
                value = -1.0f;
            rawValue = -1.0f;
        } else if (gravity != 0.0f) {
            // Each side stops at 0, so gravity can't carry a released axis past rest: 0.25 - 0.375
            // ends at 0, not -0.125.
            if (value > 0.0f) {
                value -= deltaTime * gravity;
                if (value < 0.0f)
                    value = 0.0f;
            } else if (value < 0.0f) {
                value += deltaTime * gravity;
                if (value > 0.0f)
                    value = 0.0f;
            }
        }
        break;
    }
    default:
        break;  // unknown types keep their value
    }

    // Only value has to be restored at the start of the next update; rawValue is assigned anew by
    // each of the three known types.
    if (invert) {
        value = -value;
        rawValue = -rawValue;
    }
}

float InputAxis::GetFrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

// For a joystick axis rawValue is the reading before sensitivity and dead zone, so value is
// returned instead.
float InputAxis::GetValueRaw() const { return type == KeyOrMouseButton ? rawValue : value; }

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        return;  // no references
    } else {
        // The order of these calls is the stored layout, with the negative buttons ahead of the
        // positive ones. The runtime fields value and rawValue are left out.
        transfer.DeclareVersion(kInputAxisVersion);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(descriptiveName, "descriptiveName");
        transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
        TransferButton(transfer, negativeButton, "negativeButton");
        TransferButton(transfer, positiveButton, "positiveButton");
        TransferButton(transfer, altNegativeButton, "altNegativeButton");
        TransferButton(transfer, altPositiveButton, "altPositiveButton");
        transfer.Transfer(gravity, "gravity");
        transfer.Transfer(dead, "dead");
        transfer.Transfer(sensitivity, "sensitivity", kAxisEditorMetaFlags);
        transfer.Transfer(snap, "snap");
        transfer.Transfer(invert, "invert");
        // Pads after the two bools so that type starts on a four-byte boundary.
        transfer.AlignTo4();
        transfer.Transfer(type, "type", kAxisEditorMetaFlags);
        transfer.Transfer(axis, "axis");
        transfer.Transfer(joyNum, "joyNum");
    }
}

// The template body is visible only in this source file, so a further transfer kind needs its own
// instantiation here to link.
template void InputAxis::Transfer(BinaryWriteTransfer&);
template void InputAxis::Transfer(BinaryReadTransfer&);
template void InputAxis::Transfer(SwappedBinaryReadTransfer&);
template void InputAxis::Transfer(TypeTreeTransfer&);
template void InputAxis::Transfer(CheckedReadTransfer&);
template void InputAxis::Transfer(PPtrRemapTransfer&);
