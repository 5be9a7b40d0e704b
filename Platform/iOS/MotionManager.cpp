/*
 * Feeds motion readings from SDL's sensors, or from one process-wide simulated source where a
 * sensor is missing or a read fails. Accelerometer samples are pushed: the sampler reads one,
 * stamps it and adds the handler call to the caller's queue, whose single thread runs it.
 * Gyroscope and device motion are pulled: starting records whether they are available, and each
 * later query refreshes a member and returns its address. The simulated state has its own mutex;
 * the manager's mutex guards just the accelerometer interval.
 */
#include "Platform/iOS/MotionManager.h"

#include "Platform/iOS/Internal/PeriodicWorker.h"
#include "Platform/iOS/Internal/Video.h"
#include "Platform/iOS/RunLoop.h"

#include <SDL.h>

#include <algorithm>

namespace iOS {

// m_Thread is declared last, so the mutex, the condition and the flags that Run uses exist before
// the thread starts.
OperationQueue::OperationQueue() : m_Thread([this] { Run(); }) {}

// The flag is set under the lock so that Run cannot miss it between testing its condition and
// going to sleep. Must not run on the queue's own thread, which cannot join itself.
OperationQueue::~OperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void OperationQueue::AddOperation(std::function<void()> operation)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Operations.push_back(std::move(operation));
    }
    m_Changed.notify_all();
}

// An empty list is not enough: the operation being run has already left it, hence m_Running.
// Calling this from inside an operation would wait for that same operation and never return.
void OperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Operations.empty() && !m_Running; });
}

void OperationQueue::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Operations.empty(); });
        if (m_Operations.empty())
            return;  // stopping with nothing left
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        // Set before the lock is released, so a waiter never finds the list empty and nothing
        // running while this operation is still to run.
        m_Running = true;
        // Operations run unlocked, so they may add further operations themselves.
        lock.unlock();
        operation();
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}

namespace {

struct Simulated {
    std::mutex mutex;
    std::deque<Vector3> queued;
    Vector3 last{0, 0, -1};
    GyroData gyro;
    DeviceMotion motion;
    bool gyroAvailable = false;
    bool motionAvailable = false;
};

Simulated& Sim()
{
    static Simulated s_Sim;
    return s_Sim;
}

// With samples A and B queued, successive calls give A, B, B, B. The queue is shared, so two
// managers sampling at once would split its samples between them.
Vector3 NextSimulatedAcceleration()
{
    Simulated& sim = Sim();
    std::lock_guard<std::mutex> lock(sim.mutex);
    if (!sim.queued.empty()) {
        sim.last = sim.queued.front();
        sim.queued.pop_front();
    }
    return sim.last;
}

}  // namespace

namespace SimulatedMotion {
void QueueAcceleration(const Vector3& acceleration)
{
    std::lock_guard<std::mutex> lock(Sim().mutex);
    Sim().queued.push_back(acceleration);
}
void SetGyro(const GyroData& gyro)
{
    std::lock_guard<std::mutex> lock(Sim().mutex);
    Sim().gyro = gyro;
}
void SetDeviceMotion(const DeviceMotion& motion)
{
    std::lock_guard<std::mutex> lock(Sim().mutex);
    Sim().motion = motion;
}
void SetGyroAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(Sim().mutex);
    Sim().gyroAvailable = available;
}
void SetDeviceMotionAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(Sim().mutex);
    Sim().motionAvailable = available;
}
void Reset()
{
    std::lock_guard<std::mutex> lock(Sim().mutex);
    Sim().queued.clear();
    Sim().last = Vector3{0, 0, -1};
    Sim().gyro = GyroData();
    Sim().motion = DeviceMotion();
    Sim().gyroAvailable = Sim().motionAvailable = false;
}
}  // namespace SimulatedMotion

// SDL's sensors, when the machine has them; SDL locks its sensor list itself.
struct MotionManager::Sensors {
    bool initialised = false;
    SDL_Sensor* accelerometer = nullptr;
    SDL_Sensor* gyroscope = nullptr;

    Sensors()
    {
        KeepSDLOffQuitSignals();
        // On failure both sensor pointers stay null and the readings come from the simulated
        // source.
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
            return;
        initialised = true;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            const SDL_SensorType type = SDL_SensorGetDeviceType(i);
            if (type == SDL_SENSOR_ACCEL && accelerometer == nullptr)
                accelerometer = SDL_SensorOpen(i);
            else if (type == SDL_SENSOR_GYRO && gyroscope == nullptr)
                gyroscope = SDL_SensorOpen(i);
        }
    }
    ~Sensors()
    {
        if (accelerometer != nullptr)
            SDL_SensorClose(accelerometer);
        if (gyroscope != nullptr)
            SDL_SensorClose(gyroscope);
        if (initialised)
            SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
    static bool Read(SDL_Sensor* sensor, Vector3& out, double scale)
    {
        float values[3] = {0, 0, 0};
        // SDL_SensorGetData returns the values of the last update, so one is forced first.
        SDL_SensorUpdate();
        if (SDL_SensorGetData(sensor, values, 3) != 0)
            return false;
        out = Vector3{values[0] * scale, values[1] * scale, values[2] * scale};
        return true;
    }
};

MotionManager::MotionManager() : m_Sensors(std::make_unique<Sensors>()), m_Sampler(std::make_unique<PeriodicWorker>())
{
}

// The sampler's callbacks use this object's sensors, mutex and interval, so it stops before they
// are destroyed.
MotionManager::~MotionManager() { StopAccelerometerUpdates(); }

bool MotionManager::IsGyroAvailable() const
{
    std::lock_guard<std::mutex> lock(Sim().mutex);
    return m_Sensors->gyroscope != nullptr || Sim().gyroAvailable;
}

bool MotionManager::IsDeviceMotionAvailable() const
{
    std::lock_guard<std::mutex> lock(Sim().mutex);
    // A real gyroscope does not count here: device motion comes from the simulated source alone.
    return Sim().motionAvailable;
}

void MotionManager::SetAccelerometerUpdateInterval(double seconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_AccelerometerInterval = std::max(seconds, 0.001);
}

void MotionManager::StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler)
{
    OperationQueue* target = &queue;
    m_Sampler->Start(
        [this] {
            std::lock_guard<std::mutex> lock(m_Mutex);
            return m_AccelerometerInterval;
        },
        [this, target, handler = std::move(handler)] {
            // Lying face up, SDL gives about +9.80665 on z, which the scale turns into -1,
            // matching the simulated rest value.
            AccelerometerData data;
            // SDL reports m/s^2; the platform's accelerometer reports g, pointing the other way.
            if (m_Sensors->accelerometer == nullptr ||
                !Sensors::Read(m_Sensors->accelerometer, data.acceleration, -1.0 / SDL_STANDARD_GRAVITY))
                data.acceleration = NextSimulatedAcceleration();
            data.timestamp = MonotonicSeconds();
            // The operation owns copies of the handler and the sample, so it can still run after
            // the manager is gone; the data pointer holds only during the call.
            target->AddOperation([handler, data] { handler(&data, nullptr); });
        });
}

void MotionManager::StopAccelerometerUpdates() { m_Sampler->Stop(); }

bool MotionManager::IsAccelerometerActive() const { return m_Sampler->IsRunning(); }

// Availability is read once, here: a gyroscope that appears later needs another start.
void MotionManager::StartGyroUpdates() { m_GyroActive = IsGyroAvailable(); }

void MotionManager::StartDeviceMotionUpdates() { m_MotionActive = IsDeviceMotionAvailable(); }

const GyroData* MotionManager::LatestGyroData()
{
    if (!m_GyroActive)
        return nullptr;
    if (m_Sensors->gyroscope == nullptr || !Sensors::Read(m_Sensors->gyroscope, m_Gyro.rotationRate, 1)) {
        std::lock_guard<std::mutex> lock(Sim().mutex);
        m_Gyro = Sim().gyro;
    }
    return &m_Gyro;
}

const DeviceMotion* MotionManager::LatestDeviceMotion()
{
    if (!m_MotionActive)
        return nullptr;
    std::lock_guard<std::mutex> lock(Sim().mutex);
    m_Motion = Sim().motion;
    return &m_Motion;
}

}  // namespace iOS
