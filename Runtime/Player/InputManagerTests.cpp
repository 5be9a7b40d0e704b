// The input manager: its defaults and default axes, key bits across frames, the frame and reset steps, the
// joystick table and its merge, the axis queries by name, focus, quit, and the class lifecycle.
#include "Runtime/Player/InputManager.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/TestSupport/ManagerClassTestSupport.h"
#include "Runtime/Player/TestSupport/InputTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Adds shorthands to the base fixture, which supplies m_Input. The tests address axes by their
// position in the default list, so reordering MakeDefaultAxes changes what indices 0, 9 and 10
// mean here.
class InputManagerTest : public InputManagerTestBase {
protected:
    // A name the key table does not hold yields the no-key code, so a misspelt name in a test
    // would quietly record nothing.
    KeyCode Key(const char* name) const { return KeyCodeForName(name); }
    // The reference points into the axis vector; adding axes, clearing the list or calling Reset
    // can leave it dangling. The index is not checked.
    InputAxis& AxisAt(size_t index) { return m_Input->GetAxes()[index]; }
};

}  // namespace

TEST_F(InputManagerTest, ClassRegistersAsInputManagerUnderTheGlobalManagerAndBuildsTheKeyTables)
{
    // Wrapped in a fatal-failure check because an ASSERT inside a helper only returns from that
    // helper; the remaining checks would otherwise still run.
    ASSERT_NO_FATAL_FAILURE(PlayerTest::ExpectGlobalManagerClass(13, "InputManager"));
    EXPECT_EQ(GetManagerContext().GetClassID(ManagerContext::kInputManager), 13);
    EXPECT_EQ(m_Input->ClassIDQuery(), 13);
    EXPECT_EQ(GetInputManagerPtr(), m_Input);
    EXPECT_EQ(&GetInputManager(), m_Input);
    EXPECT_TRUE(AreKeyNameTablesBuilt());

    // Cleanup comes last, as it destroys the key-name tables that key lookups by name depend on.
    RunClassCleanupCallbacks();
    EXPECT_FALSE(AreKeyNameTablesBuilt());
}

// Pins each default axis field by field, in list order. Values that the building helpers never
// assign, such as the 0.001 dead zone of the button axes, come from the InputAxis defaults, so a
// change there fails here too.
TEST_F(InputManagerTest, NewManagerStartsWithTheEighteenDefaultAxes)
{
    struct Expected {
        const char* name;
        // Compared with the axis type as a number: 0 is KeyOrMouseButton, 1 MouseMovement and 2
        // JoystickAxis.
        SInt32 type;
        const char* positive;
        const char* negative;
        const char* altPositive;
        const char* altNegative;
        SInt32 axis;
        float sensitivity;
        float gravity;
        float dead;
        bool snap;
        bool invert;
    };
    const Expected kAxes[] = {
        {"Horizontal", 0, "right", "left", "d", "a", 0, 3.0f, 3.0f, 0.001f, true, false},
        {"Vertical", 0, "up", "down", "w", "s", 0, 3.0f, 3.0f, 0.001f, true, false},
        {"Fire1", 0, "left ctrl", "", "mouse 0", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Fire2", 0, "left alt", "", "mouse 1", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Fire3", 0, "left cmd", "", "mouse 2", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Jump", 0, "space", "", "", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Mouse X", 1, "", "", "", "", 0, 0.1f, 0.0f, 0.0f, false, false},
        {"Mouse Y", 1, "", "", "", "", 1, 0.1f, 0.0f, 0.0f, false, false},
        {"Mouse ScrollWheel", 1, "", "", "", "", 2, 0.1f, 0.0f, 0.0f, false, false},
        {"Horizontal", 2, "", "", "", "", 0, 1.0f, 0.0f, 0.19f, false, false},
        {"Vertical", 2, "", "", "", "", 1, 1.0f, 0.0f, 0.19f, false, true},
        {"Fire1", 0, "joystick button 0", "", "", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Fire2", 0, "joystick button 1", "", "", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Fire3", 0, "joystick button 2", "", "", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Jump", 0, "joystick button 3", "", "", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Submit", 0, "return", "", "joystick button 0", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Submit", 0, "enter", "", "space", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
        {"Cancel", 0, "escape", "", "joystick button 1", "", 0, 1000.0f, 1000.0f, 0.001f, false, false},
    };
    const InputAxes& axes = m_Input->GetAxes();
    // Has to be fatal: with more axes than expected rows, the loop below would read past the end
    // of kAxes.
    ASSERT_EQ(axes.size(), std::size(kAxes));
    for (size_t i = 0; i < axes.size(); ++i) {
        const Expected& e = kAxes[i];
        const InputAxis& a = axes[i];
        SCOPED_TRACE(testing::Message() << i << " " << e.name);
        EXPECT_EQ(a.m_Name, e.name);
        EXPECT_EQ(a.type, e.type);
        // The stored code is turned back into its name. A button name that failed to resolve would
        // come back empty and show up as a mismatch.
        EXPECT_EQ(KeyNameForCode(a.positiveButton), e.positive);
        EXPECT_EQ(KeyNameForCode(a.negativeButton), e.negative);
        EXPECT_EQ(KeyNameForCode(a.altPositiveButton), e.altPositive);
        EXPECT_EQ(KeyNameForCode(a.altNegativeButton), e.altNegative);
        EXPECT_EQ(a.axis, e.axis);
        EXPECT_EQ(a.sensitivity, e.sensitivity);
        EXPECT_EQ(a.gravity, e.gravity);
        EXPECT_EQ(a.dead, e.dead);
        EXPECT_EQ(a.snap, e.snap);
        EXPECT_EQ(a.invert, e.invert);
        EXPECT_EQ(a.joyNum, 0);
        EXPECT_EQ(a.descriptiveName, "");
        EXPECT_EQ(a.descriptiveNegativeName, "");
        EXPECT_EQ(a.GetValue(), 0.0f);
    }
    // Apart from the axes, touch simulation is the one flag of those checked here that starts
    // switched on.
    EXPECT_TRUE(m_Input->GetSimulateMouseWithTouches());
    EXPECT_FALSE(m_Input->HasInputFocus());
    EXPECT_FALSE(m_Input->IsQuitRequested());
    EXPECT_EQ(m_Input->GetIMECompositionMode(), 0);
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(m_Input->GetJoystickAxis(11, 19), 0.0f);
}

// Follows one key through the three bit sets, with NewFrame as the only thing that ends a press or
// release edge.
TEST_F(InputManagerTest, KeyBitsFollowPressesAndReleasesWithinAndAcrossFrames)
{
    const KeyCode space = Key("space");
    // Down and up within one frame: counts as down, pressed and released, though not held.
    m_Input->SetKeyState(space, true);
    m_Input->SetKeyState(space, false);
    // The up event cleared the held bit, while the pressed bit from the down event remains. GetKey
    // combines the two, which is why it still answers true on the next line.
    EXPECT_FALSE(m_Input->GetKeyHeld(space));
    EXPECT_TRUE(m_Input->GetKey(space));
    EXPECT_TRUE(m_Input->GetKeyDown(space));
    EXPECT_TRUE(m_Input->GetKeyUp(space));
    // Clears both edge bits. The held bit is already clear, so nothing keeps the key down any
    // longer.
    m_Input->NewFrame();
    EXPECT_FALSE(m_Input->GetKey(space));
    EXPECT_FALSE(m_Input->GetKeyDown(space));
    EXPECT_FALSE(m_Input->GetKeyUp(space));

    // A release of a key that is not held sets nothing; a second press sets no second pressed bit.
    m_Input->SetKeyState(space, false);
    EXPECT_FALSE(m_Input->GetKeyUp(space));
    m_Input->SetKeyState(space, true);
    m_Input->NewFrame();
    // Stands for a repeated down event: the key is held from the previous frame, so SetKeyState
    // finds no edge and the pressed bit stays clear.
    m_Input->SetKeyState(space, true);
    EXPECT_TRUE(m_Input->GetKey(space));  // still held
    EXPECT_FALSE(m_Input->GetKeyDown(space));
    m_Input->SetKeyState(space, false);
    EXPECT_TRUE(m_Input->GetKeyUp(space));
    // False within the release frame itself, because the press happened a frame earlier and its
    // pressed bit is gone.
    EXPECT_FALSE(m_Input->GetKey(space));

    // Mouse buttons are codes 323 + n; the highest joystick code is an ordinary bit.
    m_Input->SetKeyState(325, true);
    // 325 - 323 = 2, so the event for code 325 is mouse button 2.
    EXPECT_TRUE(m_Input->GetMouseButton(2));
    EXPECT_TRUE(m_Input->GetMouseButtonDown(2));
    EXPECT_FALSE(m_Input->GetMouseButton(1));
    // 7 and -1 lie on either side of the valid range 0 to 6 and map to the no-key code.
    EXPECT_FALSE(m_Input->GetMouseButton(7));
    EXPECT_FALSE(m_Input->GetMouseButton(-1));
    // 569 is the last valid code: word 17, bit 25. Its neighbour 568, bit 24 of the same word, has
    // to stay clear, which shows that exactly the intended bit was set.
    m_Input->SetKeyState(569, true);
    EXPECT_TRUE(m_Input->GetKey(569));
    EXPECT_FALSE(m_Input->GetKey(568));
}

TEST_F(InputManagerTest, CodesOutsideTheTableAndTheNoKeyCodeAreNeverRecorded)
{
    // The codes probe different edges: 570 and 575 fall into the six spare bits of word 17, 576
    // would start a word after the last, 1 << 20 would be word 32768, and -1 would index before
    // the array.
    for (KeyCode code : {-1, 570, 575, 576, 1 << 20, kNoKeyCode}) {
        SCOPED_TRACE(code);
        m_Input->SetKeyState(code, true);
        EXPECT_FALSE(m_Input->GetKey(code));
        EXPECT_FALSE(m_Input->GetKeyDown(code));
        // An up event after the ignored down event: as the key was never held, there is no release
        // to report either.
        m_Input->SetKeyState(code, false);
        EXPECT_FALSE(m_Input->GetKeyUp(code));
    }
    // Nothing else was touched: a code near the end of the last word is still clear.
    for (KeyCode code = 1; code < kKeyCodeCount; ++code)
        ASSERT_FALSE(m_Input->GetKey(code)) << code;

    // An unresolved name stays "no key", so gamepad input under it reaches no axis.
    m_Input->SetKeyState(Key("joystick 12 button 0"), true);
    // The lookup gave the no-key code, the same code that sits in the empty slots of "Jump". Had
    // the event been recorded, GetButtonDown("Jump") would answer true through those slots.
    m_Input->ProcessJoysticks();
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    EXPECT_EQ(m_Input->GetAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 0.0f);
}

// Fills each kind of state, then checks which part NewFrame drops and which part only ResetInput
// drops. The mouse position survives both.
TEST_F(InputManagerTest, NewFrameEndsTheFrameAndResetInputClearsTheState)
{
    m_Input->SetKeyState(Key("w"), true);
    m_Input->SetKeyState(Key("s"), true);
    // Pressed and released in the same frame, so "s" carries both edge bits but no held bit into
    // NewFrame.
    m_Input->SetKeyState(Key("s"), false);
    m_Input->SetMouseDelta(Vector2f(3.0f, 4.0f));
    m_Input->SetMouseScrollDelta(Vector2f(0.0f, 1.0f));
    m_Input->SetMousePosition(Vector2f(100.0f, 50.0f));
    m_Input->SetInputString("ab");
    m_Input->SetJoystickAxis(2, 5, 0.5f);
    // Written straight into the axis, without ProcessJoysticks, so the value does not depend on
    // any frame time.
    AxisAt(0).value = 0.25f;

    m_Input->NewFrame();
    EXPECT_TRUE(m_Input->GetKey(Key("w")));
    EXPECT_FALSE(m_Input->GetKeyDown(Key("w")));
    EXPECT_FALSE(m_Input->GetKeyUp(Key("s")));
    EXPECT_EQ(m_Input->GetMouseDelta(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(m_Input->GetMouseScrollDelta(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(100.0f, 50.0f));
    EXPECT_EQ(m_Input->GetInputString(), "");
    // Joystick cells hold a position rather than a movement, so they last until they are
    // overwritten or ResetInput runs.
    EXPECT_EQ(m_Input->GetJoystickAxis(2, 5), 0.5f);
    EXPECT_EQ(AxisAt(0).GetValue(), 0.25f);

    // NewFrame has just emptied these fields. They are filled again so that the checks after
    // ResetInput show its own effect.
    m_Input->SetInputString("c");
    m_Input->SetMouseDelta(Vector2f(1.0f, 1.0f));
    m_Input->SetKeyState(Key("d"), true);
    AxisAt(9).rawValue = 0.5f;
    m_Input->ResetInput();
    EXPECT_FALSE(m_Input->GetKey(Key("w")));
    EXPECT_FALSE(m_Input->GetKeyDown(Key("d")));
    EXPECT_EQ(m_Input->GetJoystickAxis(2, 5), 0.0f);
    EXPECT_EQ(AxisAt(0).GetValue(), 0.0f);
    EXPECT_EQ(AxisAt(9).rawValue, 0.0f);
    EXPECT_EQ(m_Input->GetMouseDelta(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(100.0f, 50.0f));
    // The typed text is ended by NewFrame alone; ResetInput leaves it.
    EXPECT_EQ(m_Input->GetInputString(), "c");

    // The consistency check is a reset of the input.
    m_Input->SetKeyState(Key("w"), true);
    m_Input->CheckConsistency();
    EXPECT_FALSE(m_Input->GetKey(Key("w")));
}

// The counterpart of ResetInput: the axis list and the composition text go back to their defaults,
// while keys, joysticks and mouse stay as they were.
TEST_F(InputManagerTest, ResetReturnsToTheDefaultAxesAndKeepsTheLiveState)
{
    m_Input->GetAxes().clear();
    m_Input->GetAxes().push_back(InputAxis("Mine"));
    m_Input->SetCompositionString("ka");
    m_Input->SetKeyState(Key("w"), true);
    m_Input->SetJoystickAxis(1, 0, 0.5f);
    m_Input->SetMousePosition(Vector2f(7.0f, 8.0f));
    m_Input->Reset();
    // Exactly 18 shows that the old list was replaced. Appending to it would give 19, with "Mine"
    // still in front.
    ASSERT_EQ(m_Input->GetAxes().size(), 18u);
    EXPECT_FALSE(m_Input->HasAxis("Mine"));
    EXPECT_EQ(AxisAt(0).m_Name, "Horizontal");
    EXPECT_EQ(m_Input->GetCompositionString(), "");
    EXPECT_TRUE(m_Input->GetKey(Key("w")));
    EXPECT_EQ(m_Input->GetJoystickAxis(1, 0), 0.5f);
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(7.0f, 8.0f));
}

TEST_F(InputManagerTest, JoystickTableIgnoresCellsOutsideIt)
{
    struct Case {
        int joystick;
        int axis;
    };
    // The pairs sit just outside each edge of the 12 by 20 table: row 12 and column 20 are the
    // first invalid indices. One pair is far outside on both.
    const Case kOutside[] = {{-1, 0}, {12, 0}, {0, -1}, {0, 20}, {11, 20}, {100, 100}};
    for (const Case& c : kOutside) {
        SCOPED_TRACE(testing::Message() << c.joystick << "," << c.axis);
        m_Input->SetJoystickAxis(c.joystick, c.axis, 0.5f);
        EXPECT_EQ(m_Input->GetJoystickAxis(c.joystick, c.axis), 0.0f);
    }
    // The last valid cell, written to show that the bounds do not cut off the edge of the table.
    m_Input->SetJoystickAxis(11, 19, -0.25f);
    EXPECT_EQ(m_Input->GetJoystickAxis(11, 19), -0.25f);
    // Reading an outside cell gives 0 whether or not the write was dropped. Checking the other 239
    // cells shows that no ignored write landed somewhere inside the table.
    for (int row = 0; row < InputManager::kJoystickRowCount; ++row) {
        for (int column = 0; column < InputManager::kJoystickAxisCount; ++column) {
            if (row != 11 || column != 19) {
                ASSERT_EQ(m_Input->GetJoystickAxis(row, column), 0.0f) << row << "," << column;
            }
        }
    }
}

// Each case overwrites the same three cells, so nothing of the previous case carries over although
// the table is never cleared.
TEST_F(InputManagerTest, ProcessJoysticksMergesTheLargestMagnitudeIntoRowZero)
{
    struct Case {
        float first;
        float second;
        float merged;
    };
    // Joystick 1, joystick 2: the strictly larger magnitude wins; a tie keeps joystick 1 and its sign.
    const Case kCases[] = {
        {0.5f, -0.8f, -0.8f}, {0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {0.0f, 0.0f, 0.0f}, {0.0f, -0.25f, -0.25f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        // In four of the five cases 0.75 exceeds both joysticks, so it would win the merge if row
        // 0 were not zeroed first.
        m_Input->SetJoystickAxis(0, 0, 0.75f);  // stored straight into row 0: rebuilt away
        m_Input->SetJoystickAxis(1, 0, c.first);
        m_Input->SetJoystickAxis(2, 0, c.second);
        m_Input->ProcessJoysticks();
        EXPECT_EQ(m_Input->GetJoystickAxis(0, 0), c.merged);
    }
    // The last joystick and the last column take part in the merge, so neither loop stops short.
    m_Input->SetJoystickAxis(11, 19, 0.125f);
    m_Input->ProcessJoysticks();
    EXPECT_EQ(m_Input->GetJoystickAxis(0, 19), 0.125f);
    EXPECT_EQ(m_Input->GetJoystickAxis(11, 19), 0.125f);  // the joystick's own row stays
}

// Covers the path from a joystick cell through the merge into row 0 and the axis update to the
// query by name.
TEST_F(InputManagerTest, ProcessJoysticksUpdatesTheDefaultJoystickAxes)
{
    // Dead zone 0.19: (0.595 - 0.19) / 0.81, and the inverted "Vertical" joystick axis.
    m_Input->SetJoystickAxis(1, 0, 0.595f);
    m_Input->SetJoystickAxis(1, 1, 0.595f);
    m_Input->ProcessJoysticks();
    // About 0.5. It is spelled out in float arithmetic, like the dead-zone formula, because
    // EXPECT_EQ compares exactly and a plain 0.5f could differ in the last bit.
    const float expected = (0.595f - 0.19f) / (1.0f - 0.19f);
    EXPECT_EQ(AxisAt(9).GetValue(), expected);
    EXPECT_EQ(AxisAt(10).GetValue(), -expected);
    // The raw value carries the inverted sign but not the dead zone: it is the plain reading of
    // 0.595, negated.
    EXPECT_EQ(AxisAt(10).rawValue, -0.595f);
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), expected);
    EXPECT_EQ(m_Input->GetAxis("Vertical"), -expected);
    EXPECT_EQ(m_Input->GetAxisRaw("Vertical"), -expected);  // a joystick axis answers its value
}

// Sets the axis fields by hand and never runs ProcessJoysticks, which would recompute them. The
// references stay valid because the list is not resized in this test.
TEST_F(InputManagerTest, AxisQueriesByNameTakeTheLargestMagnitudeAndTheEarlierOnATie)
{
    InputAxis& keys = AxisAt(0);   // "Horizontal" keys
    InputAxis& stick = AxisAt(9);  // "Horizontal" joystick
    struct Case {
        float keys;
        float stick;
        float axis;
    };
    // In order: the larger magnitude wins with its sign, two ties go to the key axis at index 0,
    // and two axes at rest give 0.
    const Case kCases[] = {{0.4f, -0.6f, -0.6f}, {0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : kCases) {
        keys.value = c.keys;
        stick.value = c.stick;
        EXPECT_EQ(m_Input->GetAxis("Horizontal"), c.axis);
    }
    // Raw: the key axis answers its direction, the joystick axis its value.
    keys.value = 0.25f;
    keys.rawValue = 1.0f;
    stick.value = -1.0f;
    // The raw direction 1 ties with the stick's -1 and wins as the earlier axis. Had the key axis
    // answered its value of 0.25, the result would be -1.
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 1.0f);
    stick.value = -0.75f;
    keys.rawValue = 0.0f;
    // With the key direction at 0 the stick decides, although the key axis still has the value
    // 0.25.
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), -0.75f);

    // Names match byte for byte only.
    for (const char* name : {"horizontal", "Horizontal ", "", "Nothing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_Input->GetAxis(name), 0.0f);
        EXPECT_EQ(m_Input->GetAxisRaw(name), 0.0f);
        EXPECT_FALSE(m_Input->GetButtonDown(name));
    }
}

// Runs raw events through one whole update. No axis field is set by hand, so this fails if
// ProcessJoysticks does not pass the state on to the axes.
TEST_F(InputManagerTest, HeldKeyAndMouseMovementReachTheQueriesThroughTheFrameUpdate)
{
    m_Input->SetKeyState(Key("right"), true);
    m_Input->SetJoystickAxis(1, 0, -1.0f);  // magnitude 1 ties with the key: the key axis comes first
    m_Input->SetMouseDelta(Vector2f(50.0f, -20.0f));
    m_Input->ProcessJoysticks();
    // Full deflection survives the dead zone as (1 - 0.19) / 0.81 = 1, so the stick answers -1 and
    // the tie goes to the key axis.
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 1.0f);
    // 50 * 0.1 = 5, and for "Mouse Y" -20 * 0.1 = -2. Mouse axes answer the same number for the
    // raw query.
    EXPECT_EQ(m_Input->GetAxis("Mouse X"), 5.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Mouse X"), 5.0f);
    EXPECT_EQ(m_Input->GetAxis("Mouse Y"), -2.0f);
}

TEST_F(InputManagerTest, ButtonDownCountsEveryButtonOfKeyAxesInThePressFrameOnly)
{
    m_Input->SetKeyState(Key("a"), true);  // the alternative negative button of "Horizontal"
    EXPECT_TRUE(m_Input->GetButtonDown("Horizontal"));
    EXPECT_FALSE(m_Input->GetButtonDown("Vertical"));
    m_Input->NewFrame();
    EXPECT_TRUE(m_Input->GetKey(Key("a")));
    // The press edge ended with NewFrame; GetButtonDown looks at pressed bits alone, so a key that
    // is merely held does not count.
    EXPECT_FALSE(m_Input->GetButtonDown("Horizontal"));  // held only

    // "Jump" on the any-joystick button 3; the joystick's own code is another key.
    m_Input->SetKeyState(Key("joystick 1 button 3"), true);
    // The code for a single joystick does not imply the any-joystick code. Whoever feeds in key
    // events has to set both for the default "Jump" axis to react.
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    m_Input->SetKeyState(Key("joystick button 3"), true);
    EXPECT_TRUE(m_Input->GetButtonDown("Jump"));
    m_Input->SetKeyState(Key("mouse 1"), true);
    // "mouse 1" is the alternative positive button of "Fire2", so this slot is searched as well.
    EXPECT_TRUE(m_Input->GetButtonDown("Fire2"));

    // Axes of other types are skipped even when their buttons are pressed.
    InputAxis mouse("Look");
    mouse.type = MouseMovement;
    mouse.positiveButton = Key("q");
    // The list receives a copy, so the type and the button have to be set before this call.
    m_Input->GetAxes().push_back(mouse);
    m_Input->SetKeyState(Key("q"), true);
    // The key is pressed and the name matches; only the type keeps the axis out of the search.
    EXPECT_FALSE(m_Input->GetButtonDown("Look"));
}

// The quit request sits outside the input state: it outlives the frame step and both resets, and
// repeating it changes nothing.
TEST_F(InputManagerTest, FocusAndQuitRequest)
{
    m_Input->SetInputFocus(true);
    EXPECT_TRUE(m_Input->HasInputFocus());
    m_Input->SetInputFocus(false);
    EXPECT_FALSE(m_Input->HasInputFocus());

    m_Input->RequestQuit();
    m_Input->NewFrame();
    m_Input->ResetInput();
    m_Input->Reset();
    EXPECT_TRUE(m_Input->IsQuitRequested());  // nothing of the input clears it
    m_Input->RequestQuit();
    EXPECT_TRUE(m_Input->IsQuitRequested());
    m_Input->ClearQuitRequest();
    EXPECT_FALSE(m_Input->IsQuitRequested());
}
