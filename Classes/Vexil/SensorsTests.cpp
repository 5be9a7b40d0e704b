/*
 * Tests how sensor, controller and location readings reach the engine, each turned to a content
 * orientation on the way. Input comes from simulated sources: the motion simulation, virtual game
 * controllers and a location manager told what to report. The tests then start, sample or poll as
 * the shell would, and read the results from the engine's value stores or from the input manager.
 * The motion simulation and the stored acceleration samples outlive a single test, so the fixture
 * clears them before and after each one.
 */
#include "Classes/Vexil/Sensors.h"

#include "Classes/Vexil/DeviceSettings.h"
#include "Platform/iOS/GameController.h"
#include "Platform/iOS/LocationManager.h"
#include "Platform/iOS/MotionManager.h"
#include "Platform/iOS/TestSupport/VirtualGameController.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/SensorValues.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/TestSupport/InputTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(SensorOrientation, ReadingsTurnToTheContentOrientation)
{
    struct Case {
        int32_t orientation;
        float x, y;
    };
    // An acceleration of (1, 0, 0) in each orientation.
    for (const Case& c : {Case{1, 1, 0}, Case{2, -1, 0}, Case{3, 0, 1}, Case{4, 0, -1}, Case{0, 1, 0}}) {
        float x = 1, y = 0;
        OrientVector(c.orientation, x, y);
        EXPECT_EQ(x, c.x) << c.orientation;
        EXPECT_EQ(y, c.y) << c.orientation;
    }
    // Landscape right adds 270 degrees and landscape left 90, so 10 becomes 280 and 100. Upside
    // down adds 180: 200 gives 380, which wraps to 20. Portrait adds nothing.
    EXPECT_FLOAT_EQ(OrientHeading(4, 10), 280);
    EXPECT_FLOAT_EQ(OrientHeading(3, 10), 100);
    EXPECT_FLOAT_EQ(OrientHeading(2, 200), 20);
    EXPECT_FLOAT_EQ(OrientHeading(1, 350), 350);
    // The identity attitude becomes the orientation's rotation; portrait leaves it.
    float x = 0, y = 0, z = 0, w = 1;
    // A quaternion and its negation are the same rotation, yet the signs are pinned here: w comes
    // out negative although the identity went in with w = 1.
    OrientAttitude(3, x, y, z, w);
    EXPECT_FLOAT_EQ(z, 0.70710677f);
    EXPECT_FLOAT_EQ(w, -0.70710677f);
    x = 0.5f, y = 0.5f, z = 0.5f, w = 0.5f;
    OrientAttitude(1, x, y, z, w);
    EXPECT_EQ(x, 0.5f);
    // Upside down, with the attitude on the left of the product: (1, 0, 0, 0) x (0, 0, 1, 0) = (0, -1, 0, 0).
    x = 1, y = 0, z = 0, w = 0;
    OrientAttitude(2, x, y, z, w);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, -1);
    EXPECT_FLOAT_EQ(w, 0);
}

class SensorsTest : public InputManagerTestBase {
protected:
    void SetUp() override
    {
        InputManagerTestBase::SetUp();
        iOS::SimulatedMotion::Reset();
        ClearAccelerationSamples();
    }
    void TearDown() override
    {
        // The motion manager goes first, while the simulation it reads is still set up. The
        // samples are cleared after it, so that nothing it delivered late is left for the next
        // test.
        ResetSensorsForTests();
        ResetPlatformLayerHooks();
        iOS::SimulatedMotion::Reset();
        ClearAccelerationSamples();
        InputManagerTestBase::TearDown();
    }
};

TEST_F(SensorsTest, AccelerometerSamplesArriveFromTheirThreadTurnedToTheContentOrientation)
{
    // Set before the start, because the first sample may be turned on the queue's thread as soon
    // as the accelerometer runs.
    SetContentOrientationForTests(3);
    iOS::SimulatedMotion::QueueAcceleration(iOS::Vector3{1, 0, 0.5});
    StartMotionSensors();
    std::vector<AccelerationSample> samples;
    // Delivery is asynchronous, so the loop polls every 2 ms. The deadline turns a sample that
    // never comes into a failure after ten seconds instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((samples = GetAccelerationSamples()).empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Orientation 3 turns (1, 0) into (0, 1); z points out of the screen and keeps its 0.5.
    EXPECT_EQ(samples[0].acceleration, Vector3f(0, 1, 0.5f));
    // A second start leaves the running accelerometer alone; the input's shutdown stops it, no thread left.
    StartMotionSensors();
    // The hooks are what lets the engine's input shutdown reach the sensors, so they must be
    // installed before ShutdownInput runs.
    InstallSensorHooks();
    ShutdownInput();
    // Emptied only after the shutdown: a delivery that was still running would then have 40 ms to
    // put a sample back and fail the check.
    ClearAccelerationSamples();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_TRUE(GetAccelerationSamples().empty());
}

TEST_F(SensorsTest, WithTheGyroscopeSwitchOffEveryFrameStoresZeroAndTheOrientationsAttitude)
{
    DisableGyroscopeUpdates();
    // Both sensors are reported as present and a real gravity is supplied, so the zeros below can
    // come only from the switch and not from missing hardware.
    iOS::SimulatedMotion::SetGyroAvailable(true);
    iOS::SimulatedMotion::SetDeviceMotionAvailable(true);
    iOS::DeviceMotion motion;
    motion.gravity = iOS::Vector3{0, -1, 0};
    iOS::SimulatedMotion::SetDeviceMotion(motion);
    // A stale value, so that reading zero proves the frame wrote the field and did not merely skip
    // it.
    GetMotionValues().gravity = Vector3f(5, 5, 5);
    StartMotionSensors();
    SetContentOrientationForTests(4);
    SampleMotionSensors();
    const MotionValues& values = GetMotionValues();
    EXPECT_EQ(values.gravity, Vector3f(0, 0, 0));
    EXPECT_EQ(values.rotationRate, Vector3f(0, 0, 0));
    EXPECT_EQ(values.rotationRateUnbiased, Vector3f(0, 0, 0));
    EXPECT_EQ(values.userAcceleration, Vector3f(0, 0, 0));
    // The attitude is not zeroed but starts from the identity, which orientation 4 turns into z =
    // w = -0.7071.
    EXPECT_FLOAT_EQ(values.attitude.z, -0.70710677f);
    EXPECT_FLOAT_EQ(values.attitude.w, -0.70710677f);
}

using iOS::Testing::VirtualGameController;

TEST_F(SensorsTest, ControllersBecomeJoystickAxesAndButtonsOfTheInputManager)
{
    LoadGameControllerFramework();
    ASSERT_NE(GetGameControllers(), nullptr);
    VirtualGameController first(true), second(false);
    ASSERT_TRUE(first.Ok()) << VirtualGameController::Error();
    ASSERT_TRUE(second.Ok()) << VirtualGameController::Error();
    first.SetAxis(VirtualGameController::LeftY, -32768);  // up
    second.SetButton(VirtualGameController::A, true);
    second.SetButton(VirtualGameController::DpadDown, true);
    // A marker on an axis that the second controller's profile lacks. The poll must leave it at
    // 0.25 rather than write 0 over it.
    m_Input->SetJoystickAxis(2, 2, 0.25f);
    PollGameControllers();

    // One press of A on the second controller shows up three ways: as its own joystick's button
    // 14, as button 14 of any joystick, and as 1.0 on axis 14. Joystick 1 must not see it.
    EXPECT_TRUE(m_Input->GetKey(KeyCode(VexilKeyCodeForName("joystick 2 button 14"))));
    EXPECT_TRUE(m_Input->GetKey(KeyCode(VexilKeyCodeForName("joystick button 14"))));
    EXPECT_EQ(m_Input->GetJoystickAxis(2, 14), 1.0f);
    EXPECT_FALSE(m_Input->GetKey(KeyCode(VexilKeyCodeForName("joystick 1 button 14"))));
    EXPECT_EQ(m_Input->GetJoystickAxis(1, 1), -1.0f);  // y flips: up is negative on axis 1
    // The standard profile: the directional pad is axes 0 and 1; axes 2 and 3 and buttons 10 and 11 untouched.
    EXPECT_EQ(m_Input->GetJoystickAxis(2, 1), 1.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(2, 6), 1.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(2, 2), 0.25f);
    EXPECT_FALSE(m_Input->GetKey(KeyCode(VexilKeyCodeForName("joystick 2 button 10"))));

    // Pause: the handler installed by the poll toggles a flag that holds button 0 down for one poll.
    const std::vector<iOS::GameController*> controllers = *GetGameControllers();
    // Fatal, since index 1 is used right below and would be out of range with fewer controllers.
    ASSERT_EQ(controllers.size(), 2u);
    ASSERT_TRUE(controllers[1]->ControllerPausedHandler());
    const KeyCode pause2 = KeyCode(VexilKeyCodeForName("joystick 2 button 0"));
    second.SetButton(VirtualGameController::Start, true);
    PollGameControllers();
    EXPECT_TRUE(m_Input->GetKeyHeld(pause2));
    // Start is still pressed on the virtual controller, yet this poll lets the key go: the hold
    // follows the toggled flag, not the button's level.
    PollGameControllers();
    EXPECT_FALSE(m_Input->GetKeyHeld(pause2));
    // Two presses before one poll cancel out.
    OnControllerPaused(*controllers[1]);
    OnControllerPaused(*controllers[1]);
    PollGameControllers();
    EXPECT_FALSE(m_Input->GetKeyHeld(pause2));
}

TEST_F(SensorsTest, AButtonWithoutAKeyNameSetsNoKey)
{
    // Joysticks past the eleventh have no key names: nothing may land on code 0.
    ASSERT_EQ(VexilKeyCodeForName("joystick 12 button 3"), 0);
    SetJoystickButton(12, 3, true);
    EXPECT_FALSE(m_Input->GetKey(KeyCode(0)));
    // The two key names are looked up separately, so the shared key is still set when the
    // joystick's own name has no code.
    EXPECT_TRUE(m_Input->GetKey(KeyCode(VexilKeyCodeForName("joystick button 3"))));
}

TEST_F(SensorsTest, TheLocationDelegateStoresTheLastReadingAndTheStatuses)
{
    SetContentOrientationForTests(4);
    iOS::LocationManager manager;
    LocationServiceDelegate delegate;
    manager.SetDelegate(&delegate);
    manager.StartUpdatingLocation();
    manager.StartUpdatingHeading();
    // Starting the updates does not change the status; it moves to 2 only when a reading arrives.
    EXPECT_EQ(GetLocationServiceState().locationStatus, 0);
    iOS::Location first, last;
    first.latitude = 1;
    last.latitude = 52.5;
    last.longitude = 13.4;
    last.timestamp = 1.7e9;
    // Both locations arrive in one call, and the later entry of the list is the one kept.
    manager.SimulateLocations({first, last});
    EXPECT_EQ(GetLocationServiceState().locationStatus, 2);
    EXPECT_FLOAT_EQ(GetLocationValues().latitude, 52.5f);
    EXPECT_FLOAT_EQ(GetLocationValues().longitude, 13.4f);
    // Compared exactly, unlike the coordinates: a float could not hold a time of this size to the
    // second.
    EXPECT_EQ(GetLocationValues().timestamp, 1.7e9);

    iOS::Heading heading;
    heading.magneticHeading = 10;
    heading.trueHeading = 100;
    heading.x = 1;
    manager.SimulateHeading(heading);
    EXPECT_EQ(GetLocationServiceState().headingStatus, 2);
    // Orientation 4 adds 270 degrees: 10 becomes 280, and 100 becomes 370, which wraps to 10. The
    // raw vector turns like an acceleration, from (1, 0) to (0, -1).
    EXPECT_FLOAT_EQ(GetHeadingValues().magneticHeading, 280);
    EXPECT_FLOAT_EQ(GetHeadingValues().trueHeading, 10);
    EXPECT_FLOAT_EQ(GetHeadingValues().rawVector[1], -1);
    EXPECT_FALSE(delegate.ShouldDisplayHeadingCalibration(manager));

    // One failure marks both services as failed, whichever of them caused it.
    manager.SimulateFailure("no fix");
    EXPECT_EQ(GetLocationServiceState().locationStatus, 3);
    EXPECT_EQ(GetLocationServiceState().headingStatus, 3);
    EXPECT_FLOAT_EQ(GetLocationServiceState().distanceFilter, 500);
}

}  // namespace
