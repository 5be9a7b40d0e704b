#pragma once
// The engine's current sensor state as the shell reports it: the accelerometer samples of the current input
// frame (written on the shell's accelerometer thread, under the input lock), the device-motion values, the
// compass heading and the location (main thread).
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <vector>

struct AccelerationSample {
    Vector3f acceleration;
    float deltaTime;  // seconds since the previous sample; 0 for the first sample after start
};

struct MotionValues {
    Vector3f rotationRateUnbiased;
    Vector3f gravity;
    Vector3f rotationRate;
    Vector3f userAcceleration;
    Quaternionf attitude;  // initially the identity
};

struct HeadingValues {
    float magneticHeading;  // degrees
    float trueHeading;      // degrees
    float rawVector[3];     // x, y, z
    double timestamp;       // seconds since 1970
};

struct LocationValues {
    double timestamp;  // seconds since 1970
    float latitude;
    float longitude;
    float altitude;
    float horizontalAccuracy;
    float verticalAccuracy;
};

// At most this many samples per input frame: while the main thread stalls, a sample beyond it drops the oldest,
// and the first drop until the list is emptied logs one warning.
constexpr size_t kMaxAccelerationSamples = 1024;

// The first sample of each input frame empties the list first, so it holds the current frame's samples only
// (the newest kMaxAccelerationSamples of them). Any thread.
void AddAccelerationSample(const Vector3f& acceleration, double timestamp);
// Empties the list and zeroes the current acceleration. Any thread.
void ClearAccelerationSamples();
// Copies taken under the input lock. Any thread.
std::vector<AccelerationSample> GetAccelerationSamples();
Vector3f GetCurrentAcceleration();

// Main thread: the shell stores each field whole.
MotionValues& GetMotionValues();
void SetHeadingValues(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp);
const HeadingValues& GetHeadingValues();
void SetLocationValues(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                       float verticalAccuracy);
const LocationValues& GetLocationValues();
