/*
 * Carries motion, game controller, location and heading readings from the platform to the engine's
 * input state. InstallSensorHooks gives the engine the functions that start, sample and stop the
 * motion sensors and poll the controllers. Gyroscope and device motion are read when the engine
 * samples, while accelerometer samples arrive on an operation queue and location and heading
 * through delegate calls. Unless correction is turned off, motion and heading values are turned to
 * match the content's orientation, which the main thread leaves in an atomic for the
 * accelerometer's callback.
 */
#include "Classes/Vexil/Sensors.h"

#include "Classes/Vexil/DeviceSettings.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/GameController.h"
#include "Platform/iOS/MotionManager.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformMotionHooks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct MotionState {
    // Declared before the manager so that it is destroyed after it: the manager delivers
    // accelerometer samples to this queue.
    std::unique_ptr<iOS::OperationQueue> queue;
    std::unique_ptr<iOS::MotionManager> manager;
    float gyroUpdateInterval = 0;
    bool orientationCorrection = true;
};

MotionState& Motion()
{
    static MotionState s_State;
    return s_State;
}

struct ControllerState {
    // Set once loading has been tried, whatever came of it; available holds the result.
    bool loaded = false;
    bool available = false;
    // One per controller index 0 to 3; toggled by the pause handler, read and cleared by the poll.
    uint8_t paused[4] = {0, 0, 0, 0};
};

ControllerState& Controllers()
{
    static ControllerState s_State;
    return s_State;
}

// The content orientation's rotation of the attitude (x, y, z, w); portrait is not applied.
constexpr float kHalfSqrt2 = 0.70710677f;
// Indexed by orientation, 0 to 4. The first two rows are the identity rotation.
const float kOrientationRotations[5][4] = {
    {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, kHalfSqrt2, -kHalfSqrt2}, {0, 0, -kHalfSqrt2, -kHalfSqrt2}};

// The content orientation as the main thread last saw it, for the accelerometer's thread, which must not
// reach into the views.
std::atomic<int32_t> s_SeenOrientation{0};
// 0 means no override: the engine's current orientation is used.
int32_t s_OrientationForTests = 0;

// Each call also refreshes the value the accelerometer's thread reads. Relaxed order is enough,
// since no other data depends on seeing the store. Main thread only, as it may ask the views.
int32_t ContentOrientation()
{
    const int32_t orientation = s_OrientationForTests != 0 ? s_OrientationForTests : VexilCurrentOrientation();
    s_SeenOrientation.store(orientation, std::memory_order_relaxed);
    return orientation;
}

}  // namespace

// Turns the vector about the z axis, so z needs no change. The vector (1, 2) becomes (-1, -2) for
// orientation 2, (-2, 1) for 3 and (2, -1) for 4; any other orientation leaves it alone.
void OrientVector(int32_t orientation, float& x, float& y)
{
    // Both results need the old values, so they are copied before x is overwritten.
    const float ox = x, oy = y;
    switch (orientation) {
    case 2:
        x = -ox, y = -oy;
        break;
    case 3:
        x = -oy, y = ox;
        break;
    case 4:
        x = oy, y = -ox;
        break;
    default:
        break;
    }
}

// Multiplies the attitude by the orientation's rotation on the right. For the identity attitude
// (0, 0, 0, 1) the result is the table row itself: orientation 2 gives (0, 0, 1, 0).
void OrientAttitude(int32_t orientation, float& x, float& y, float& z, float& w)
{
    // Also keeps the table index in range.
    if (orientation < 2 || orientation > 4)
        return;
    const float* r = kOrientationRotations[orientation];
    const float qx = x, qy = y, qz = z, qw = w;
    x = qw * r[0] + qx * r[3] + qy * r[2] - qz * r[1];
    y = qw * r[1] + qy * r[3] + qz * r[0] - qx * r[2];
    z = qw * r[2] + qz * r[3] + qx * r[1] - qy * r[0];
    w = qw * r[3] - qx * r[0] - qy * r[1] - qz * r[2];
}

float OrientHeading(int32_t orientation, float heading)
{
    float offset = 0;
    if (orientation == 2)
        offset = -180;
    else if (orientation == 3)
        offset = -270;
    else if (orientation == 4)
        offset = -90;
    // fmod keeps the sign of its first argument, so 360 is added to keep the sum positive for
    // headings from 0 up. Heading 90 with orientation 3 gives 90 + 360 - 270 = 180; heading 200
    // with orientation 4 gives 470, which wraps to 110.
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

// May be called again while running: the gyroscope part is repeated, so updates enabled since the
// last call start now, but the accelerometer is started only together with a new manager.
void StartMotionSensors()
{
    MotionState& motion = Motion();
    // Called for its side effect: the orientation must be stored before the first accelerometer
    // sample reads it.
    ContentOrientation();
    if (motion.queue == nullptr)
        motion.queue = std::make_unique<iOS::OperationQueue>();
    const bool existed = motion.manager != nullptr;
    if (!existed)
        motion.manager = std::make_unique<iOS::MotionManager>();
    iOS::MotionManager& manager = *motion.manager;
    if (AreGyroscopeUpdatesEnabled()) {
        if (manager.IsGyroAvailable()) {
            manager.StartGyroUpdates();
            manager.SetGyroUpdateInterval(motion.gyroUpdateInterval);
        }
        if (manager.IsDeviceMotionAvailable()) {
            manager.StartDeviceMotionUpdates();
            manager.SetDeviceMotionUpdateInterval(motion.gyroUpdateInterval);
        }
    }
    if (!existed && manager.IsAccelerometerAvailable()) {
        const int32_t frequency = VexilGetAccelerometerFrequency();
        // A frequency of 0 or less leaves the accelerometer off and keeps the division below from
        // dividing by zero. A frequency of 50 gives an interval of 0.02 s.
        if (frequency > 0) {
            manager.SetAccelerometerUpdateInterval(1.0f / float(frequency));
            manager.StartAccelerometerUpdates(*motion.queue, &OnAccelerometerData);
        }
    }
}

// Runs on the motion queue's thread, so it takes the stored orientation and doesn't call
// ContentOrientation. A call without data adds no sample.
void OnAccelerometerData(const iOS::AccelerometerData* data, const char* error)
{
    if (data == nullptr)
        return;
    float x = float(data->acceleration.x), y = float(data->acceleration.y);
    const float z = float(data->acceleration.z);
    if (Motion().orientationCorrection)
        OrientVector(s_SeenOrientation.load(std::memory_order_relaxed), x, y);
    VexilAddAccelerationSample(x, y, z, data->timestamp);
}

void SampleMotionSensors()
{
    MotionState& motion = Motion();
    // Readings that aren't there, for lack of a manager or of data so far, are still passed on as
    // these default values, so the engine's values are written on each call.
    iOS::Vector3 unbiased, rate, user, gravity;
    iOS::Quaternion attitude;
    if (motion.manager != nullptr) {
        if (const iOS::GyroData* gyro = motion.manager->LatestGyroData())
            unbiased = gyro->rotationRate;
        if (const iOS::DeviceMotion* device = motion.manager->LatestDeviceMotion()) {
            attitude = device->attitude;
            rate = device->rotationRate;
            user = device->userAcceleration;
            gravity = device->gravity;
        }
    }
    // Orientation 1 stands for no turn: OrientVector and OrientAttitude both leave their values as
    // they are.
    const int32_t orientation = motion.orientationCorrection ? ContentOrientation() : 1;
    auto store = [orientation](const iOS::Vector3& v, void (*set)(float, float, float)) {
        float x = float(v.x), y = float(v.y);
        OrientVector(orientation, x, y);
        set(x, y, float(v.z));
    };
    store(unbiased, &VexilSetGyroRotationRateUnbiased);
    store(rate, &VexilSetGyroRotationRate);
    store(user, &VexilSetUserAcceleration);
    store(gravity, &VexilSetGravity);
    float x = float(attitude.x), y = float(attitude.y), z = float(attitude.z), w = float(attitude.w);
    OrientAttitude(orientation, x, y, z, w);
    VexilSetAttitude(x, y, z, w);
}

// The order matters: updates stop and the manager goes before the queue it delivers to. With the
// manager gone, the next start creates a new one and so starts the accelerometer again.
void StopMotionSensors()
{
    MotionState& motion = Motion();
    if (motion.manager != nullptr)
        motion.manager->StopAccelerometerUpdates();
    motion.manager.reset();
    motion.queue.reset();  // waits for the samples already queued
}

void LoadGameControllerFramework()
{
    ControllerState& state = Controllers();
    // A failed load isn't tried again, because loaded is set either way.
    if (state.loaded)
        return;
    state.available = iOS::GameController::LoadFramework();
    state.loaded = true;
}

// Null means the framework isn't available, which differs from an empty list, where it is loaded
// but no controller is connected.
const std::vector<iOS::GameController*>* GetGameControllers()
{
    if (!Controllers().available)
        return nullptr;
    return &iOS::GameController::Controllers();
}

// Sets the key under two names, such as "joystick 2 button 14" and "joystick button 14", so a game
// can ask for one joystick or for any. Joystick numbers start at 1.
void SetJoystickButton(int32_t joystick, int32_t button, bool pressed)
{
    char name[64];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    // A name the key table does not know has code 0, which is no key: setting it would hold every empty
    // slot of the key axes.
    if (const SInt32 code = VexilKeyCodeForName(name); code != 0)
        VexilSetKeyState(code, pressed);
    std::snprintf(name, sizeof(name), "joystick button %d", button);
    if (const SInt32 code = VexilKeyCodeForName(name); code != 0)
        VexilSetKeyState(code, pressed);
}

void OnControllerPaused(iOS::GameController& controller)
{
    const std::vector<iOS::GameController*>* controllers = GetGameControllers();
    if (controllers == nullptr)
        return;
    // The controller is known by its address in the current list. One that isn't found, or is past
    // the fourth place, is ignored; the bound protects the four flags.
    const auto found = std::find(controllers->begin(), controllers->end(), &controller);
    const size_t index = size_t(found - controllers->begin());
    if (found != controllers->end() && index < 4)
        Controllers().paused[index] ^= 1;
}

void PollGameControllers()
{
    const std::vector<iOS::GameController*>* controllers = GetGameControllers();
    if (controllers == nullptr)
        return;
    // A copy: a pause handler run by a later refresh must not change the list being walked.
    const std::vector<iOS::GameController*> list = *controllers;
    for (size_t i = 0; i < list.size(); ++i) {
        iOS::GameController& controller = *list[i];
        // Controllers are counted from 0 in the list, but joysticks from 1 in the engine.
        const int32_t j = int32_t(i) + 1;
        // Installed while polling, so a newly connected controller gets its handler at its first
        // poll, and a handler already set is left in place.
        if (!controller.ControllerPausedHandler())
            controller.SetControllerPausedHandler(&OnControllerPaused);
        const iOS::ExtendedGamepad* extended = controller.GetExtendedGamepad();
        // The elements both profiles share are read through pad; sticks and triggers need the
        // extended one.
        const iOS::Gamepad& pad = extended != nullptr ? *extended : *controller.GetGamepad();
        if (extended != nullptr) {
            VexilSetJoystickAxis(j, 0, extended->leftThumbstick.x);
            // The platform's y axis points up and the engine's axis is given the opposite sign: a
            // stick pushed fully up, y = 1, is stored as -1.
            VexilSetJoystickAxis(j, 1, -extended->leftThumbstick.y);
            VexilSetJoystickAxis(j, 2, extended->rightThumbstick.x);
            VexilSetJoystickAxis(j, 3, -extended->rightThumbstick.y);
        } else {
            // Without thumbsticks the direction pad drives the first two axes, and axes 2 and 3
            // are not written.
            VexilSetJoystickAxis(j, 0, pad.dpad.x);
            VexilSetJoystickAxis(j, 1, -pad.dpad.y);
        }
        // Writes each element as a key and as an axis of the same number. The axis is 1 for any
        // value but 0, so a lightly touched button can have its axis at 1 while its key is still
        // up. Numbers start at 4, clear of the stick axes.
        auto button = [j](int32_t number, const iOS::ControllerButton& element) {
            SetJoystickButton(j, number, element.pressed);
            VexilSetJoystickAxis(j, number, element.value != 0 ? 1.0f : 0.0f);
        };
        button(4, pad.dpad.up);
        button(5, pad.dpad.right);
        button(6, pad.dpad.down);
        button(7, pad.dpad.left);
        button(8, pad.leftShoulder);
        button(9, pad.rightShoulder);
        if (extended != nullptr) {
            button(10, extended->leftTrigger);
            button(11, extended->rightTrigger);
        }
        button(12, pad.buttonY);
        button(13, pad.buttonB);
        button(14, pad.buttonA);
        button(15, pad.buttonX);
        // A fifth controller and beyond has no pause flag: its pause button stays up.
        uint8_t* paused = i < 4 ? &Controllers().paused[i] : nullptr;
        // Pause is joystick button 0. The platform reports only that it was pressed, so the key
        // goes down for one poll: the flag is cleared right after, and the next poll releases the
        // key unless pause was pressed again.
        SetJoystickButton(j, 0, paused != nullptr && *paused != 0);
        if (paused != nullptr)
            *paused = 0;
    }
}

LocationServiceState& GetLocationServiceState()
{
    static LocationServiceState s_State;
    return s_State;
}

void LocationServiceDelegate::DidUpdateLocations(iOS::LocationManager& manager,
                                                 const std::vector<iOS::Location>& locations)
{
    // Set before the check for an empty list, so even an update without locations changes the
    // status.
    GetLocationServiceState().locationStatus = 2;
    if (locations.empty())
        return;
    // The platform puts the most recent location last; earlier ones in the same update are not
    // passed on.
    const iOS::Location& last = locations.back();
    VexilSetLocationValues(last.timestamp, float(last.latitude), float(last.longitude), float(last.altitude),
                           float(last.horizontalAccuracy), float(last.verticalAccuracy));
}

void LocationServiceDelegate::DidUpdateHeading(iOS::LocationManager& manager, const iOS::Heading& heading)
{
    GetLocationServiceState().headingStatus = 2;
    float x = float(heading.x), y = float(heading.y);
    float magnetic = float(heading.magneticHeading), trueHeading = float(heading.trueHeading);
    // One orientation is read for the vector and both angles, so they can't disagree.
    // ContentOrientation may ask the views, so this callback belongs on the main thread.
    if (Motion().orientationCorrection) {
        const int32_t orientation = ContentOrientation();
        OrientVector(orientation, x, y);
        magnetic = OrientHeading(orientation, magnetic);
        trueHeading = OrientHeading(orientation, trueHeading);
    }
    VexilSetHeadingValues(magnetic, trueHeading, x, y, float(heading.z), heading.timestamp);
}

void LocationServiceDelegate::DidFailWithError(iOS::LocationManager& manager, const std::string& error)
{
    // One callback serves both services, so a failure marks both. A later update of either kind
    // sets its own status back to 2.
    GetLocationServiceState().locationStatus = 3;
    GetLocationServiceState().headingStatus = 3;
}

// Connects this code to the engine; until it has run, the engine has no pointers to these
// functions.
void InstallSensorHooks()
{
    SetPlatformMotionHooks({.startMotionSensors = &StartMotionSensors,
                            .sampleMotion = &SampleMotionSensors,
                            .stopMotionSensors = &StopMotionSensors});
    SetPlatformGamepadHooks({.pollGamepads = &PollGameControllers});
}

void SetContentOrientationForTests(int32_t orientation)
{
    s_OrientationForTests = orientation;
    // Stores the new value at once, so accelerometer samples use it without waiting for the next
    // sampling.
    ContentOrientation();
}

void ResetSensorsForTests()
{
    // The override is removed first. Stopping the sensors then waits for queued samples, so none
    // arrives after the reset.
    SetContentOrientationForTests(0);
    StopMotionSensors();
    // Clears loaded as well, so the next LoadGameControllerFramework loads again after the unload
    // below.
    Controllers() = ControllerState();
    iOS::GameController::UnloadFramework();
    GetLocationServiceState() = LocationServiceState();
}
