#pragma once
// The display link: calls its target on every frameInterval-th display refresh of the run loop it is added to.
// Refreshes that come while it is paused are dropped, not delivered later.
#include <functional>

namespace iOS {

class RunLoop;

class DisplayLink {
public:
    using Target = std::function<void(DisplayLink& link)>;

    explicit DisplayLink(Target target);
    ~DisplayLink();  // leaves its run loop
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void AddToRunLoop(RunLoop& loop);
    void Invalidate();  // leaves the run loop for good; the target is never called again

    // Values below 1 are ignored, as the platform does.
    void SetFrameInterval(int interval);
    int FrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }

    double Timestamp() const { return m_Timestamp; }  // run-loop time of the last tick delivered
    double Duration() const;                          // seconds between refreshes
    unsigned long TickCount() const { return m_Ticks; }

private:
    friend class RunLoop;
    void OnRefresh(double time);

    Target m_Target;
    RunLoop* m_RunLoop = nullptr;
    int m_FrameInterval = 1;
    int m_RefreshesSinceTick = 0;
    bool m_Paused = false;
    bool m_Invalid = false;
    double m_Timestamp = 0;
    unsigned long m_Ticks = 0;
};

}  // namespace iOS
