/*
 * Runs the task on its own thread against steady-clock deadlines; a stop flag under the mutex and
 * a condition variable let Stop cut a wait short.
 */
#include "Platform/iOS/Internal/PeriodicWorker.h"

#include <chrono>

namespace iOS {

void PeriodicWorker::Start(std::function<double()> intervalSeconds, std::function<void()> task)
{
    Stop();
    m_Stop = false;
    m_Thread = std::thread([this, intervalSeconds = std::move(intervalSeconds), task = std::move(task)] {
        auto next = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            lock.unlock();
            // Each deadline builds on the previous one, not on the current time, so the task's run
            // time does not stretch the period.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(intervalSeconds()));
            lock.lock();
            if (m_Wake.wait_until(lock, next, [this] { return m_Stop; }))
                return;
            lock.unlock();
            task();
            lock.lock();
        }
    });
}

void PeriodicWorker::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

}  // namespace iOS
