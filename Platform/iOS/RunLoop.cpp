/*
 * Runs the loop in passes on one thread, with time taken from a virtual counter or from the
 * monotonic clock since the last Reset. Other threads reach it through the task list, which
 * m_TaskMutex guards; links, pump and refresh times are used without a lock. Tasks and the wake-up
 * are called with the mutex released, so they may post again. Display links are raw pointers whose
 * back pointer is cleared when the loop lets go of them.
 */
#include "Platform/iOS/RunLoop.h"

#include "Platform/iOS/DisplayLink.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace iOS {

double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

RunLoop& RunLoop::Main()
{
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() { Reset(); }

RunLoop::~RunLoop()
{
    // A link may outlive the loop, so it must not keep pointing to it.
    for (DisplayLink* link : m_Links)
        link->m_RunLoop = nullptr;
}

void RunLoop::Reset(const RunLoopConfig& config)
{
    m_Config = config;
    // Written as a negation so that NaN is replaced too. With an interval of 0 or less, the loop
    // that advances m_NextRefresh in RunOnePass would never end.
    if (!(m_Config.refreshInterval > 0))
        m_Config.refreshInterval = 1.0 / 60.0;
    {
        std::lock_guard<std::mutex> lock(m_TaskMutex);
        m_Tasks.clear();
        m_Wake = nullptr;
    }
    for (DisplayLink* link : m_Links)
        link->m_RunLoop = nullptr;
    m_Links.clear();
    // The pump and the wake-up are dropped along with the tasks, so both have to be set after
    // Reset.
    m_Pump = nullptr;
    m_RefreshCount = 0;
    m_VirtualTime = 0;
    m_ClockOrigin = MonotonicSeconds();
    m_NextRefresh = m_Config.refreshInterval;
    m_Stopped = false;
}

double RunLoop::Now() const
{
    if (m_Config.mode == RefreshMode::Virtual)
        return m_VirtualTime;
    return MonotonicSeconds() - m_ClockOrigin;
}

void RunLoop::Post(Task task) { PostDelayed(std::move(task), 0); }

void RunLoop::PostDelayed(Task task, double delaySeconds)
{
    if (!task)
        return;
    double due = Now() + (delaySeconds > 0 ? delaySeconds : 0);
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(m_TaskMutex);
        m_Tasks.push_back(Scheduled{due, std::move(task)});
        // Copied under the lock and called after it is released; a wake-up that calls back into
        // the loop would otherwise block on the mutex its own thread holds.
        wake = m_Wake;
    }
    if (wake)
        wake();
}

size_t RunLoop::PendingTaskCount() const
{
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    return m_Tasks.size();
}

void RunLoop::SetWakeUp(std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    m_Wake = std::move(wake);
}

void RunLoop::AddDisplayLink(DisplayLink* link)
{
    // Adding a link twice has no effect, so it gets one call per refresh.
    if (std::find(m_Links.begin(), m_Links.end(), link) == m_Links.end())
        m_Links.push_back(link);
}

void RunLoop::RemoveDisplayLink(DisplayLink* link) { std::erase(m_Links, link); }

void RunLoop::Refresh(double time)
{
    ++m_RefreshCount;
    // A target may remove links (its own included): walk a copy and skip the ones gone meanwhile.
    std::vector<DisplayLink*> links = m_Links;
    for (DisplayLink* link : links)
        if (std::find(m_Links.begin(), m_Links.end(), link) != m_Links.end())
            link->OnRefresh(time);
}

void RunLoop::RunOnePass()
{
    if (m_Pump)
        m_Pump(0);

    switch (m_Config.mode) {
    case RefreshMode::Virtual:
        // Atomic because Now() reads it from posting threads. Separate load and store are enough,
        // as only the loop's own thread writes it.
        m_VirtualTime.store(m_VirtualTime.load() + m_Config.refreshInterval);
        Refresh(m_VirtualTime.load());
        break;
    case RefreshMode::FreeRunning:
        Refresh(Now());
        break;
    case RefreshMode::Timed: {
        double now = Now();
        // With an interval of 0.25, a next refresh at 0.5 and now at 1.1, the next one moves to
        // 1.25 and a single refresh is delivered. Stepping by whole intervals keeps the original
        // rhythm.
        if (now >= m_NextRefresh) {
            // Late refreshes are dropped, not caught up: one per pass at most.
            while (m_NextRefresh <= now)
                m_NextRefresh += m_Config.refreshInterval;
            Refresh(now);
        }
        break;
    }
    }

    // Only the tasks due when this step begins run now; the ones they post wait for the next pass.
    double now = Now();
    std::vector<Scheduled> due;
    {
        std::lock_guard<std::mutex> lock(m_TaskMutex);
        for (auto it = m_Tasks.begin(); it != m_Tasks.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = m_Tasks.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Stable, so tasks with equal due times, common on the virtual clock, keep their posting
    // order.
    std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) { return a.due < b.due; });
    // Stop() inside a task does not cut this short: the remaining due tasks still run.
    for (Scheduled& s : due)
        s.task();
}

double RunLoop::SecondsUntilNextEvent() const
{
    double now = Now();
    // Starting from the next refresh means an empty task list still gives a finite wait.
    double next = m_NextRefresh;
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    for (const Scheduled& s : m_Tasks)
        next = std::min(next, s.due);
    return std::max(0.0, next - now);
}

void RunLoop::Run()
{
    // The flag is not cleared here, so after Stop() another Run() returns at once until Reset.
    while (!m_Stopped) {
        RunOnePass();
        if (m_Stopped || m_Config.mode != RefreshMode::Timed)
            continue;
        // With 10 ms left the pump may wait 9; the following pass finds no refresh due, and the
        // last millisecond, below the 2 ms threshold, is slept.
        double wait = SecondsUntilNextEvent();
        if (wait <= 0)
            continue;
        // The pump waits in whole milliseconds, rounded up: it stops a millisecond short of the next refresh and
        // the rest is slept precisely, so that ticks land on time.
        if (m_Pump && wait > 0.002)
            m_Pump(wait - 0.001);
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

}  // namespace iOS
