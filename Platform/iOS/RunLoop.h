#pragma once
// The main run loop and its main-thread task queue. One pass: pump the platform events, deliver a display
// refresh to the display links when one is due, then run the tasks whose time has come. Tasks posted while a
// pass runs wait for the next pass, so "perform after a delay of 0" never runs inside the caller.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace iOS {

class DisplayLink;

enum class RefreshMode {
    Timed,        // refreshes at the refresh interval of the monotonic clock; Run() waits between them
    Virtual,      // headless: every pass advances a virtual clock by the refresh interval and refreshes once
    FreeRunning,  // headless: every pass refreshes once, time from the monotonic clock, no waiting
};

struct RunLoopConfig {
    RefreshMode mode = RefreshMode::Virtual;
    double refreshInterval = 1.0 / 60.0;  // seconds
};

class RunLoop {
public:
    using Task = std::function<void()>;
    // Pumps the platform's events; waitSeconds > 0 lets it block until an event or the time passes.
    using EventPump = std::function<void(double waitSeconds)>;

    static RunLoop& Main();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Drops every task and display link, clears the stop flag and restarts the clock at 0.
    void Reset(const RunLoopConfig& config = RunLoopConfig());
    const RunLoopConfig& Config() const { return m_Config; }

    // Seconds since the last Reset: the monotonic clock, or the virtual clock in Virtual mode.
    double Now() const;

    // The main queue. Post and PostDelayed may be called from any thread (work finished elsewhere hands over to
    // the main thread this way); everything else of the run loop belongs to the main thread.
    void Post(Task task);                              // runs in the next pass, in order
    void PostDelayed(Task task, double delaySeconds);  // runs in the first pass at or after now + delay
    size_t PendingTaskCount() const;

    void SetEventPump(EventPump pump) { m_Pump = std::move(pump); }
    // Called (on the posting thread) after a post, so that a pump waiting for events returns early.
    void SetWakeUp(std::function<void()> wake);

    void RunOnePass();
    // Runs passes until Stop; in Timed mode it waits for the next refresh or task between passes.
    void Run();
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }

    uint64_t RefreshCount() const { return m_RefreshCount; }

private:
    friend class DisplayLink;
    void AddDisplayLink(DisplayLink* link);
    void RemoveDisplayLink(DisplayLink* link);
    void Refresh(double time);
    double SecondsUntilNextEvent() const;

    struct Scheduled {
        double due;
        Task task;
    };
    RunLoopConfig m_Config;
    mutable std::mutex m_TaskMutex;  // guards m_Tasks and m_Wake
    std::vector<Scheduled> m_Tasks;  // in posting order
    std::vector<DisplayLink*> m_Links;
    EventPump m_Pump;
    std::function<void()> m_Wake;
    uint64_t m_RefreshCount = 0;
    std::atomic<double> m_VirtualTime{0};
    double m_ClockOrigin = 0;
    double m_NextRefresh = 0;
    bool m_Stopped = false;
};

// Seconds of the monotonic clock (CLOCK_MONOTONIC), for code that needs real time whatever the run loop runs on.
double MonotonicSeconds();

}  // namespace iOS
