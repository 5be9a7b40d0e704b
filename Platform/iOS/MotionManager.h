#pragma once
// The motion manager and the operation queue its accelerometer updates arrive on. The accelerometer is SDL's
// accelerometer sensor when the machine has one, else the simulated motion source below, which tests (and
// machines without sensors) feed; the gyroscope and the device motion are SDL's gyroscope or the simulated
// source's, sampled when asked. While accelerometer updates run, a sampler thread reads one sample per update
// interval and hands it to the queue's own thread, where the handler runs.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace iOS {

class PeriodicWorker;

struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Quaternion {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;
};

struct AccelerometerData {
    Vector3 acceleration;  // in g
    double timestamp = 0;  // seconds of the monotonic clock
};

struct GyroData {
    Vector3 rotationRate;  // radians per second, unbiased
};

struct DeviceMotion {
    Quaternion attitude;
    Vector3 rotationRate;
    Vector3 userAcceleration;
    Vector3 gravity;
};

// Runs its operations one after another, in order, on a thread of its own. The destructor waits for the
// operations already added.
class OperationQueue {
public:
    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);  // any thread
    void WaitUntilAllOperationsAreFinished();

private:
    void Run();
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Operations;
    bool m_Running = false;  // an operation is being run
    bool m_Stopping = false;
    std::thread m_Thread;
};

// The motion source of a machine without sensors. Acceleration samples queued here are delivered one per
// update, in order; with none queued, the last one repeats ((0, 0, -1) at first: the device lying face up).
// Any thread.
namespace SimulatedMotion {
void QueueAcceleration(const Vector3& acceleration);
void SetGyro(const GyroData& gyro);
void SetDeviceMotion(const DeviceMotion& motion);
// Whether the simulated gyroscope and device motion exist (both not at first); the accelerometer always does.
void SetGyroAvailable(bool available);
void SetDeviceMotionAvailable(bool available);
// Back to the start: nothing queued, face up, no gyroscope or device motion.
void Reset();
}  // namespace SimulatedMotion

class MotionManager {
public:
    using AccelerometerHandler = std::function<void(const AccelerometerData* data, const char* error)>;

    MotionManager();
    ~MotionManager();  // stops every update; no thread is left
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool IsAccelerometerAvailable() const { return true; }
    bool IsGyroAvailable() const;
    bool IsDeviceMotionAvailable() const;

    void SetAccelerometerUpdateInterval(double seconds);  // read at each sample; at least 1 ms
    // The handler runs on the queue's thread, once per interval, until stopped. The queue must outlive the
    // updates.
    void StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler);
    void StopAccelerometerUpdates();
    bool IsAccelerometerActive() const;

    void SetGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
    void StartGyroUpdates();
    void StopGyroUpdates() { m_GyroActive = false; }
    void SetDeviceMotionUpdateInterval(double seconds) { m_MotionInterval = seconds; }
    void StartDeviceMotionUpdates();
    void StopDeviceMotionUpdates() { m_MotionActive = false; }
    bool IsGyroActive() const { return m_GyroActive; }
    bool IsDeviceMotionActive() const { return m_MotionActive; }
    // The latest readings: null unless the updates run. Valid until the next call. Main thread.
    const GyroData* LatestGyroData();
    const DeviceMotion* LatestDeviceMotion();

private:
    struct Sensors;
    std::unique_ptr<Sensors> m_Sensors;
    std::unique_ptr<PeriodicWorker> m_Sampler;
    mutable std::mutex m_Mutex;  // guards the accelerometer interval, which the sampler reads
    double m_AccelerometerInterval = 0.01;
    double m_GyroInterval = 0;
    double m_MotionInterval = 0;
    bool m_GyroActive = false;
    bool m_MotionActive = false;
    GyroData m_Gyro;
    DeviceMotion m_Motion;
};

}  // namespace iOS
