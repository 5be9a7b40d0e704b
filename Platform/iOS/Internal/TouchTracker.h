#pragma once
// Turns finger events into persistent touches and delivers them to the views they began on.
#include "Platform/iOS/Touch.h"

namespace iOS {

struct PlatformEvent;

class TouchTracker {
public:
    // Taps chain into a tap count when the next one begins this soon after the last ended, this near it.
    static constexpr double kTapInterval = 0.35;  // seconds
    static constexpr double kTapDistance = 20;    // points

    TouchTracker();
    ~TouchTracker();

    void Handle(const PlatformEvent& event, double now);
    // Cancels every touch (the application lost the focus or went away).
    void CancelAll(double now);
    size_t ActiveCount() const { return m_Active.size(); }

    // A view is going away: touches on it keep being tracked but are delivered nowhere.
    static void ForgetView(const View* view);

private:
    void Deliver(const std::shared_ptr<Touch>& touch, double now);
    std::shared_ptr<Touch>* Find(int64_t finger);

    TouchSet m_Active;  // in the order they began
    double m_LastTapTime = -1;
    Point m_LastTapLocation;
    int m_LastTapCount = 0;
};

}  // namespace iOS
