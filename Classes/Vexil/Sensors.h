#pragma once
// Motion sensing, game controllers and location, as the shell reports them to the engine. The accelerometer
// starts at graphics start and delivers on its operation queue's thread; the gyroscope and device motion are
// sampled once per frame (never started while the gyroscope switch is off, as it is from process start); the
// game controllers are polled once per closed input frame as the input manager's joysticks; the location
// delegate stores location and compass readings. Every reading is first turned to the game view's content
// orientation. Main thread unless said otherwise.
#include "Platform/iOS/LocationManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace iOS {
class GameController;
class LocationManager;
struct AccelerometerData;
}  // namespace iOS

void StartMotionSensors();
// The accelerometer's handler, on the operation queue's thread: only the locked sample entry is called.
void OnAccelerometerData(const iOS::AccelerometerData* data, const char* error);
void SampleMotionSensors();
// Stops the updates and releases the motion manager and its queue: no thread is left.
void StopMotionSensors();

void LoadGameControllerFramework();
// The controllers, or null when the framework is missing.
const std::vector<iOS::GameController*>* GetGameControllers();
void PollGameControllers();
void OnControllerPaused(iOS::GameController& controller);
// Sets the keys "joystick <j> button <b>" and "joystick button <b>"; a name without a key code sets nothing.
void SetJoystickButton(int32_t joystick, int32_t button, bool pressed);

// Location and heading statuses: 0 stopped, 2 running, 3 failed.
struct LocationServiceState {
    iOS::LocationManager* locationManager = nullptr;  // nothing here creates one
    iOS::LocationManagerDelegate* delegate = nullptr;
    int32_t locationStatus = 0;
    int32_t headingStatus = 0;
    float desiredAccuracy = float(iOS::kLocationAccuracyKilometer);
    float distanceFilter = 500;
};
LocationServiceState& GetLocationServiceState();

class LocationServiceDelegate : public iOS::LocationManagerDelegate {
public:
    void DidUpdateLocations(iOS::LocationManager& manager, const std::vector<iOS::Location>& locations) override;
    void DidUpdateHeading(iOS::LocationManager& manager, const iOS::Heading& heading) override;
    bool ShouldDisplayHeadingCalibration(iOS::LocationManager& manager) override { return false; }
    void DidFailWithError(iOS::LocationManager& manager, const std::string& error) override;
};

// The readings' turn to the content orientation (1 portrait, 2 upside down, 3 landscape left, 4 right).
void OrientVector(int32_t orientation, float& x, float& y);
void OrientAttitude(int32_t orientation, float& x, float& y, float& z, float& w);
float OrientHeading(int32_t orientation, float heading);

// Fills the platform layer's motion and gamepad hooks (ShellEarlyInit).
void InstallSensorHooks();
// Tests: the content orientation the readings are turned to (0: the game view's).
void SetContentOrientationForTests(int32_t orientation);
// Tests: the motion manager gone, no controllers framework, the pause flags cleared.
void ResetSensorsForTests();
