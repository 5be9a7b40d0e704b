#pragma once
// Touches: one persistent object per finger (or the left mouse button) from its beginning to its end, shared
// by every event that reports it, and the event that lists all fingers down.
#include "Platform/iOS/Geometry.h"
#include "Platform/iOS/View.h"

#include <cstdint>

namespace iOS {

// The platform's phase numbers, which scripts see unchanged.
enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

class Touch {
public:
    TouchPhase Phase() const { return m_Phase; }
    View* GetView() const { return m_View; }        // the view it began on; null once that view is destroyed
    Window* GetWindow() const { return m_Window; }  // likewise
    // Location in the given view's points; null view: the window's.
    Point LocationInView(const View* view) const;
    Point PreviousLocationInView(const View* view) const;
    double Timestamp() const { return m_Timestamp; }  // seconds of the run-loop clock at the last change
    int TapCount() const { return m_TapCount; }
    int64_t FingerId() const { return m_Finger; }

private:
    friend class TouchTracker;
    Point ToView(Point windowPoint, const View* view) const;

    int64_t m_Finger = 0;
    TouchPhase m_Phase = TouchPhase::Began;
    View* m_View = nullptr;
    Window* m_Window = nullptr;
    Point m_Location;  // window points
    Point m_Previous;
    Point m_Start;
    double m_Timestamp = 0;
    int m_TapCount = 1;
};

class TouchEvent {
public:
    const TouchSet& AllTouches() const { return m_All; }  // every finger down, the ones changing included
    double Timestamp() const { return m_Timestamp; }
    TouchSet TouchesForView(const View* view) const;

private:
    friend class TouchTracker;
    TouchSet m_All;
    double m_Timestamp = 0;
};

}  // namespace iOS
