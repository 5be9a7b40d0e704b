/*
 * Feeds sample values through the shell's event functions and reads them back from the stores they
 * fill: the input manager's keys and joystick cells, the motion values and the registration-error
 * hook. The input cases run on the shared input fixture, while the motion values and the hooks
 * belong to the whole process, so those tests put back what they changed.
 */
#include "Runtime/Platform/iOS/EntryPointForwards.h"

#include "Runtime/Platform/iOS/SensorValues.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformNotificationHooks.h"
#include "Runtime/Player/TestSupport/InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using EntryPointForwardTest = InputManagerTestBase;

TEST_F(EntryPointForwardTest, KeysByNameAndJoystickAxesReachTheInputManager)
{
    const SInt32 a = VexilKeyCodeForName("a");
    EXPECT_EQ(a, 97);
    VexilSetKeyState(a, true);
    EXPECT_TRUE(m_Input->GetKey(97));
    VexilSetKeyState(a, false);
    EXPECT_FALSE(m_Input->GetKeyHeld(97));
    // Unknown names are no key, and no key is never held.
    EXPECT_EQ(VexilKeyCodeForName("no such key"), 0);
    EXPECT_EQ(VexilKeyCodeForName(nullptr), 0);
    // The unknown name resolves to code 0, so this is a press of key 0, and the input manager has
    // to drop it.
    VexilSetKeyState(VexilKeyCodeForName("no such key"), true);
    EXPECT_FALSE(m_Input->GetKeyHeld(0));

    VexilSetJoystickAxis(1, 2, 0.5f);
    EXPECT_EQ(m_Input->GetJoystickAxis(1, 2), 0.5f);
    // Cells outside the table change nothing.
    const int kOutside[][2] = {{12, 0}, {-1, 0}, {1, 20}, {1, -1}};
    for (const auto& cell : kOutside)
        VexilSetJoystickAxis(cell[0], cell[1], 1.0f);
    // The whole table is scanned, so an out-of-range write that landed in some other cell would
    // show up; just (1, 2) still holds its 0.5.
    for (int joystick = 0; joystick < InputManager::kJoystickRowCount; ++joystick)
        for (int axis = 0; axis < InputManager::kJoystickAxisCount; ++axis)
            EXPECT_EQ(m_Input->GetJoystickAxis(joystick, axis), joystick == 1 && axis == 2 ? 0.5f : 0.0f);
}

TEST(EntryPointMotionTest, EachReadingIsStoredWhole)
{
    // A copy, not a reference: the setters below overwrite the process-wide values, and the last
    // line restores them from here.
    const MotionValues saved = GetMotionValues();
    // Every component gets a number of its own, so a swapped component or a reading stored in the
    // wrong vector fails the comparison.
    VexilSetGyroRotationRateUnbiased(1, 2, 3);
    VexilSetGyroRotationRate(4, 5, 6);
    VexilSetGravity(7, 8, 9);
    VexilSetUserAcceleration(10, 11, 12);
    VexilSetAttitude(0.5f, 0.25f, 0.125f, 0.75f);
    const MotionValues& motion = GetMotionValues();
    EXPECT_EQ(motion.rotationRateUnbiased, Vector3f(1, 2, 3));
    EXPECT_EQ(motion.rotationRate, Vector3f(4, 5, 6));
    EXPECT_EQ(motion.gravity, Vector3f(7, 8, 9));
    EXPECT_EQ(motion.userAcceleration, Vector3f(10, 11, 12));
    EXPECT_EQ(motion.attitude.x, 0.5f);
    EXPECT_EQ(motion.attitude.y, 0.25f);
    EXPECT_EQ(motion.attitude.z, 0.125f);
    EXPECT_EQ(motion.attitude.w, 0.75f);
    GetMotionValues() = saved;
}

// The hook's lambda captures nothing, so the text it receives is kept at namespace scope.
std::string s_Error;
TEST(EntryPointNotificationTest, ARegistrationErrorWithoutDescriptionIsUnknown)
{
    SetPlatformNotificationHooks({.setRegistrationError = [](const char* description) { s_Error = description; }});
    VexilDidFailToRegisterForRemoteNotifications(nullptr);
    EXPECT_EQ(s_Error, "unknown error");
    VexilDidFailToRegisterForRemoteNotifications("no network");
    EXPECT_EQ(s_Error, "no network");
    ResetPlatformLayerHooks();
}

}  // namespace
