/*
 * Keeps the latest sensor readings in file-level state and hands them out. Acceleration samples
 * pass through a list guarded by a lock: adding one compares the input frame with that of the last
 * sample and empties the list when it has changed, and readers get copies. Motion, heading and
 * location have no lock, and their getters return references, so they depend on callers staying on
 * one thread.
 */
#include "Runtime/Platform/iOS/SensorValues.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Platform/iOS/TouchTable.h"

namespace {

// Recursive: the first sample of a frame clears the list from inside the add.
Mutex& InputLock()
{
    static Mutex s_Lock;
    return s_Lock;
}

struct AccelerationState {
    std::vector<AccelerationSample> samples;
    Vector3f current{0, 0, 0};
    UInt32 lastSampleFrame = 0;
    double lastSampleTimestamp = -1.0;  // survives shutdown on purpose: the next sample's delta measures from it
    bool overflowing = false;           // a sample was dropped since the list was last emptied
};

AccelerationState& Acceleration()
{
    static AccelerationState s_State;
    return s_State;
}

MotionValues s_Motion = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1}};
HeadingValues s_Heading = {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0.0};
LocationValues s_Location = {0.0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void AddAccelerationSample(const Vector3f& acceleration, double timestamp)
{
    bool firstDrop = false;
    {
        AutoLock lock(InputLock());
        AccelerationState& state = Acceleration();
        const UInt32 frame = GetInputFrame();
        // Has to come before the push: the clear also zeroes the current acceleration and would
        // wipe the new sample.
        if (state.lastSampleFrame != frame)
            ClearAccelerationSamples();
        // Subtracted as doubles and only then narrowed, which keeps small steps exact at large
        // timestamps. Timestamps 10.00 and 10.02 give about 0.02. Clearing the list keeps the last
        // timestamp, so deltas run on across frames.
        const float deltaTime = state.lastSampleTimestamp > 0.0 ? float(timestamp - state.lastSampleTimestamp) : 0.0f;
        if (state.samples.size() >= kMaxAccelerationSamples) {
            state.samples.erase(state.samples.begin());
            // Read before the flag is set on the next line; in the other order no drop would count
            // as the first.
            firstDrop = !state.overflowing;
            state.overflowing = true;
        }
        state.samples.push_back({acceleration, deltaTime});
        state.current = acceleration;
        state.lastSampleTimestamp = timestamp;
        state.lastSampleFrame = frame;
    }
    // Logged unlocked, once per stalled frame however many samples it drops.
    if (firstDrop)
        VEXIL_WARNING(FormatString("Accelerometer samples: the input frame holds %zu samples, the oldest are "
                                   "dropped until the main thread starts the next frame",
                                   kMaxAccelerationSamples)
                          .c_str());
}

// Leaves the last frame and timestamp alone, so a later sample still measures its delta from the
// one before the clear.
void ClearAccelerationSamples()
{
    AutoLock lock(InputLock());
    Acceleration().samples.clear();
    Acceleration().overflowing = false;
    Acceleration().current = Vector3f(0, 0, 0);
}

std::vector<AccelerationSample> GetAccelerationSamples()
{
    AutoLock lock(InputLock());
    return Acceleration().samples;
}

Vector3f GetCurrentAcceleration()
{
    AutoLock lock(InputLock());
    return Acceleration().current;
}

MotionValues& GetMotionValues() { return s_Motion; }

void SetHeadingValues(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp)
{
    s_Heading = {magneticHeading, trueHeading, {rawX, rawY, rawZ}, timestamp};
}

const HeadingValues& GetHeadingValues() { return s_Heading; }

void SetLocationValues(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                       float verticalAccuracy)
{
    s_Location = {timestamp, latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy};
}

const LocationValues& GetLocationValues() { return s_Location; }
