#pragma once
// A thread that runs a task once per interval until stopped: the sensor sampler's and the capture session's.
// The interval is read before each wait, so it may change while the worker runs. Start and Stop belong to one
// thread (the owner's); Stop waits for the thread to end.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace iOS {

class PeriodicWorker {
public:
    PeriodicWorker() = default;
    ~PeriodicWorker() { Stop(); }
    PeriodicWorker(const PeriodicWorker&) = delete;
    PeriodicWorker& operator=(const PeriodicWorker&) = delete;

    // The first run comes one interval after the start. A running worker is stopped first.
    void Start(std::function<double()> intervalSeconds, std::function<void()> task);
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Thread;
};

}  // namespace iOS
