// Input axes: the key path (sensitivity, gravity, snap, both directions), joystick dead zone and clamp,
// mouse and scroll movement, inversion, and the dead zone that would divide by zero.
#include "Runtime/Player/InputAxis.h"

#include "Runtime/Player/TestSupport/InputTestSupport.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class InputAxisTest : public InputManagerTestBase {
protected:
    // The keys setting of the default "Horizontal" axis.
    InputAxis KeyAxis() const
    {
        InputAxis axis("Keys");
        axis.positiveButton = KeyCodeForName("right");
        axis.negativeButton = KeyCodeForName("left");
        axis.altPositiveButton = KeyCodeForName("d");
        axis.altNegativeButton = KeyCodeForName("a");
        axis.sensitivity = 3.0f;
        axis.gravity = 3.0f;
        axis.snap = true;
        return axis;
    }
    InputAxis StickAxis(float dead, float sensitivity) const
    {
        InputAxis axis("Stick");
        axis.type = JoystickAxis;
        axis.dead = dead;
        axis.sensitivity = sensitivity;
        return axis;
    }
    // One frame: the keys as given, one update, the frame closed.
    void Frame(InputAxis& axis, float dt) const
    {
        axis.UpdateFrom(*m_Input, dt);
        m_Input->NewFrame();
    }
};

}  // namespace

TEST_F(InputAxisTest, ConstructorsGiveTheDefaults)
{
    const InputAxis named("Fire9");
    EXPECT_EQ(named.m_Name, "Fire9");
    EXPECT_EQ(InputAxis().m_Name, "");
    EXPECT_EQ(named.positiveButton, kNoKeyCode);
    EXPECT_EQ(named.altNegativeButton, kNoKeyCode);
    EXPECT_EQ(named.type, KeyOrMouseButton);
    EXPECT_EQ(named.joyNum, 0);
    EXPECT_EQ(named.axis, 0);
    EXPECT_EQ(named.gravity, 0.0f);
    EXPECT_EQ(named.dead, 0.001f);
    EXPECT_EQ(named.sensitivity, 0.1f);
    EXPECT_FALSE(named.snap);
    EXPECT_FALSE(named.invert);
    EXPECT_EQ(named.GetValue(), 0.0f);
    EXPECT_EQ(named.GetValueRaw(), 0.0f);
}

TEST_F(InputAxisTest, HeldKeyRisesBySensitivityAndFallsBackByGravity)
{
    // dt 1/8 keeps every step exact in binary.
    InputAxis axis = KeyAxis();
    m_Input->SetKeyState(KeyCodeForName("right"), true);
    for (float expected : {0.375f, 0.75f, 1.0f, 1.0f}) {
        Frame(axis, 0.125f);
        EXPECT_EQ(axis.GetValue(), expected);
        EXPECT_EQ(axis.GetValueRaw(), 1.0f);
    }
    m_Input->SetKeyState(KeyCodeForName("right"), false);
    for (float expected : {0.625f, 0.25f, 0.0f, 0.0f}) {
        Frame(axis, 0.125f);
        EXPECT_EQ(axis.GetValue(), expected);
        EXPECT_EQ(axis.GetValueRaw(), 0.0f);
    }

    // The same at dt 0.1 follows single-precision steps: 0.3, 0.6, 0.9 (rounded), then the clamp.
    InputAxis tenth = KeyAxis();
    m_Input->SetKeyState(KeyCodeForName("d"), true);  // the alternative positive button
    float expected = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
        Frame(tenth, 0.1f);
        expected = std::fmin(expected + 0.1f * 3.0f, 1.0f);
        EXPECT_EQ(tenth.GetValue(), expected) << frame;
    }
    EXPECT_EQ(tenth.GetValue(), 1.0f);
}

TEST_F(InputAxisTest, NegativeKeyMirrorsAndIsLimitedToMinusOne)
{
    InputAxis axis = KeyAxis();
    m_Input->SetKeyState(KeyCodeForName("a"), true);
    for (float expected : {-0.375f, -0.75f, -1.0f, -1.0f}) {
        Frame(axis, 0.125f);
        EXPECT_EQ(axis.GetValue(), expected);
        EXPECT_EQ(axis.GetValueRaw(), -1.0f);
    }
    m_Input->SetKeyState(KeyCodeForName("a"), false);
    for (float expected : {-0.625f, -0.25f, 0.0f}) {
        Frame(axis, 0.125f);
        EXPECT_EQ(axis.GetValue(), expected);
    }
}

TEST_F(InputAxisTest, ReversalSnapsToZeroOrIsHelpedByGravity)
{
    struct Case {
        bool snap;
        float start;
        const char* key;
        float first;
        float second;
    };
    const Case kCases[] = {
        // Snap: the reversal frame lands on 0, the next moves on.
        {true, 0.5f, "left", 0.0f, -0.375f},
        {true, -0.5f, "right", 0.0f, 0.375f},
        // No snap: sensitivity, then gravity while still on the other side (-0.5 + 0.375 + 0.375).
        {false, -0.5f, "right", 0.25f, 0.625f},
        {false, 0.5f, "left", -0.25f, -0.625f},
        // Snap does nothing on the same side.
        {true, 0.25f, "right", 0.625f, 1.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.key) + (c.snap ? " snap" : " no snap"));
        InputAxis axis = KeyAxis();
        axis.snap = c.snap;
        axis.value = c.start;
        m_Input->SetKeyState(KeyCodeForName(c.key), true);
        Frame(axis, 0.125f);
        EXPECT_EQ(axis.GetValue(), c.first);
        Frame(axis, 0.125f);
        EXPECT_EQ(axis.GetValue(), c.second);
        m_Input->ResetInput();
    }
}

TEST_F(InputAxisTest, BothDirectionsHoldTheValueAndNoGravityKeepsIt)
{
    InputAxis axis = KeyAxis();
    axis.value = 0.5f;
    m_Input->SetKeyState(KeyCodeForName("right"), true);
    m_Input->SetKeyState(KeyCodeForName("a"), true);
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), 0.5f);
    EXPECT_EQ(axis.GetValueRaw(), 0.0f);

    m_Input->ResetInput();
    InputAxis weightless = KeyAxis();
    weightless.gravity = 0.0f;
    weightless.value = -0.25f;
    Frame(weightless, 0.125f);
    EXPECT_EQ(weightless.GetValue(), -0.25f);
}

TEST_F(InputAxisTest, KeyPressedAndReleasedWithinTheFrameCountsAsDown)
{
    InputAxis axis = KeyAxis();
    m_Input->SetKeyState(KeyCodeForName("right"), true);
    m_Input->SetKeyState(KeyCodeForName("right"), false);
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), 0.375f);
    EXPECT_EQ(axis.GetValueRaw(), 1.0f);
    Frame(axis, 0.125f);  // the press is gone: gravity
    EXPECT_EQ(axis.GetValue(), 0.0f);
}

TEST_F(InputAxisTest, EmptyButtonSlotsNeverCountAsHeld)
{
    // One button only: the other three slots are "no key". Were code 0 recordable, a stray state for it
    // (an unknown name, a twelfth gamepad) would hold every empty slot of every axis.
    InputAxis axis = KeyAxis();
    axis.negativeButton = KeyCodeForName("no such key");
    axis.altPositiveButton = kNoKeyCode;
    axis.altNegativeButton = kNoKeyCode;
    ASSERT_EQ(axis.negativeButton, kNoKeyCode);
    m_Input->SetKeyState(kNoKeyCode, true);
    m_Input->SetKeyState(KeyCodeForName("right"), true);
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValueRaw(), 1.0f);  // not "both directions"
    EXPECT_EQ(axis.GetValue(), 0.375f);

    m_Input->SetKeyState(KeyCodeForName("right"), false);
    InputAxis idle = KeyAxis();
    idle.positiveButton = kNoKeyCode;
    Frame(idle, 0.125f);
    EXPECT_EQ(idle.GetValueRaw(), 0.0f);
    EXPECT_EQ(idle.GetValue(), 0.0f);
}

TEST_F(InputAxisTest, JoystickAxisAppliesSensitivityDeadZoneAndClamp)
{
    struct Case {
        float dead;
        float sensitivity;
        float raw;
        float value;
    };
    const Case kCases[] = {
        {0.25f, 1.0f, 0.125f, 0.0f},
        {0.25f, 1.0f, 0.25f, 0.0f},
        {0.25f, 1.0f, 0.625f, 0.5f},
        {0.25f, 1.0f, -0.625f, -0.5f},
        {0.25f, 1.0f, -1.5f, -1.0f},
        {0.25f, 1.0f, 1.0f, 1.0f},
        {0.25f, 1.0f, 0.0f, 0.0f},
        {0.25f, 2.0f, 0.3125f, 0.5f},
        {0.25f, 2.0f, 0.75f, 1.0f},
        {0.0f, 1.0f, 0.5f, 0.5f},
        {0.25f, -1.0f, 0.625f, -0.5f},
        // The default joystick setting.
        {0.19f, 1.0f, 0.1f, 0.0f},
        {0.19f, 1.0f, 0.19f, 0.0f},
        {0.19f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "dead " << c.dead << " sensitivity " << c.sensitivity << " raw " << c.raw);
        InputAxis axis = StickAxis(c.dead, c.sensitivity);
        m_Input->SetJoystickAxis(0, 0, c.raw);
        Frame(axis, 0.125f);
        EXPECT_EQ(axis.GetValue(), c.value);
        EXPECT_EQ(axis.rawValue, c.raw);
        EXPECT_EQ(axis.GetValueRaw(), c.value);  // raw reading of a joystick axis is its value
    }
    // With the default dead zone of 0.19: (0.595 - 0.19) / 0.81 in single precision.
    InputAxis axis = StickAxis(0.19f, 1.0f);
    m_Input->SetJoystickAxis(0, 0, -0.595f);
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), -((0.595f - 0.19f) / (1.0f - 0.19f)));
    EXPECT_NEAR(axis.GetValue(), -0.5f, 1e-6f);
}

TEST_F(InputAxisTest, JoystickAxisReadsItsRowAndColumn)
{
    InputAxis axis = StickAxis(0.0f, 1.0f);
    axis.joyNum = 3;
    axis.axis = 7;
    m_Input->SetJoystickAxis(3, 7, 0.75f);
    m_Input->SetJoystickAxis(0, 7, -0.25f);
    m_Input->SetJoystickAxis(3, 6, -0.5f);
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), 0.75f);
    axis.axis = 20;  // outside the row: reads 0
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), 0.0f);
    axis.joyNum = 12;
    axis.axis = 0;
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), 0.0f);
}

TEST_F(InputAxisTest, DeadZoneOfOneOrMoreGivesZeroNotNaN)
{
    struct Case {
        float dead;
        float raw;
        float value;
    };
    const float nan = std::nanf("");
    const Case kCases[] = {
        {1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f},  {1.0f, 0.5f, 0.0f},
        {2.0f, 1.0f, 0.0f}, {1.0f, 1.5f, 1.0f},   {1.0f, -2.0f, -1.0f},  // beyond the range the clamp still answers
        {nan, 0.5f, 0.0f},  {-0.5f, 0.25f, 0.5f},                        // a negative dead zone only stretches
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "dead " << c.dead << " raw " << c.raw);
        InputAxis axis = StickAxis(c.dead, 1.0f);
        m_Input->SetJoystickAxis(0, 0, c.raw);
        Frame(axis, 0.125f);
        EXPECT_FALSE(std::isnan(axis.GetValue()));
        EXPECT_EQ(axis.GetValue(), c.value);
    }
}

TEST_F(InputAxisTest, MouseAxisScalesTheMovementItNames)
{
    struct Case {
        SInt32 axis;
        float expected;
    };
    // Movement (8, -4), scroll (2, 6); sensitivity 0.5.
    const Case kCases[] = {{0, 4.0f}, {1, -2.0f}, {3, 1.0f}, {2, 3.0f}, {7, 3.0f}, {-1, 3.0f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.axis);
        InputAxis axis("Mouse");
        axis.type = MouseMovement;
        axis.axis = c.axis;
        axis.sensitivity = 0.5f;
        m_Input->SetMouseDelta(Vector2f(8.0f, -4.0f));
        m_Input->SetMouseScrollDelta(Vector2f(2.0f, 6.0f));
        Frame(axis, 0.125f);
        EXPECT_EQ(axis.GetValue(), c.expected);
        EXPECT_EQ(axis.GetValueRaw(), c.expected);
    }
    // No clamp: a movement of 50 at sensitivity 0.1 is 5.
    InputAxis axis("Mouse X");
    axis.type = MouseMovement;
    m_Input->SetMouseDelta(Vector2f(50.0f, 0.0f));
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), 5.0f);
    Frame(axis, 0.125f);  // the frame closed: no movement
    EXPECT_EQ(axis.GetValue(), 0.0f);
}

TEST_F(InputAxisTest, InvertNegatesAndIsUndoneBeforeTheNextStep)
{
    InputAxis stick = StickAxis(0.25f, 1.0f);
    stick.invert = true;
    m_Input->SetJoystickAxis(0, 0, 0.625f);
    Frame(stick, 0.125f);
    EXPECT_EQ(stick.GetValue(), -0.5f);
    EXPECT_EQ(stick.rawValue, -0.625f);

    // A key axis integrates from the true value: -0.375, then -0.75.
    InputAxis keys = KeyAxis();
    keys.invert = true;
    m_Input->SetKeyState(KeyCodeForName("right"), true);
    Frame(keys, 0.125f);
    EXPECT_EQ(keys.GetValue(), -0.375f);
    EXPECT_EQ(keys.GetValueRaw(), -1.0f);
    Frame(keys, 0.125f);
    EXPECT_EQ(keys.GetValue(), -0.75f);
}

TEST_F(InputAxisTest, UnknownTypeKeepsItsValue)
{
    InputAxis axis("Other");
    axis.type = 3;
    axis.value = 0.75f;
    axis.rawValue = 0.5f;
    m_Input->SetJoystickAxis(0, 0, 1.0f);
    m_Input->SetKeyState(KeyCodeForName("right"), true);
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), 0.75f);
    EXPECT_EQ(axis.rawValue, 0.5f);
    axis.invert = true;  // inverted twice in one update: unchanged
    Frame(axis, 0.125f);
    EXPECT_EQ(axis.GetValue(), 0.75f);
}

TEST_F(InputAxisTest, FrameUpdateTakesTheTimeManagersDeltaTime)
{
    // No time manager yet: the keys do not move the value.
    m_Input->SetKeyState(KeyCodeForName("right"), true);
    m_Input->ProcessJoysticks();
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 1.0f);

    // A level start gives the clock its nominal 0.02 s step.
    TimeManager* time = static_cast<TimeManager*>(MakeObject(TimeManager::GetClassIDStatic()));
    GetManagerContext().SetManager(ManagerContext::kTimeManager, time);
    time->ResetTime(true);
    ASSERT_EQ(time->GetDeltaTime(), 0.02f);
    m_Input->ProcessJoysticks();
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 0.02f * 3.0f);

    // The axis's own update reads the manager of the context.
    InputAxis axis = KeyAxis();
    axis.Update();
    EXPECT_EQ(axis.GetValue(), 0.02f * 3.0f);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
}
