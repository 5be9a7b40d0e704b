/*
 * Turns finger events in screen points into touches held by a tracker and delivered to the view
 * each one began on. Handle finds or creates the finger's touch, updates its location, phase and
 * tap state, and passes it to Deliver, which calls the view. CancelAll ends the active touches
 * together, outside that path. Touch objects are shared with the events that report them, so a
 * later change shows through an event kept by a view. Trackers register themselves in a global
 * list so that ForgetView can clear pointers to a view in each of them.
 */
#include "Platform/iOS/Touch.h"

#include "Platform/iOS/Events.h"
#include "Platform/iOS/Internal/TouchTracker.h"
#include "Platform/iOS/Screen.h"

#include <algorithm>
#include <cmath>

namespace iOS {

namespace {
std::vector<TouchTracker*> g_Trackers;
}

// Locations are stored in window points and converted on each call, so one touch can be measured
// in several views.
Point Touch::ToView(Point windowPoint, const View* view) const
{
    if (view == nullptr)
        return windowPoint;
    return view->ConvertFromWindow(windowPoint);
}

Point Touch::LocationInView(const View* view) const { return ToView(m_Location, view); }
Point Touch::PreviousLocationInView(const View* view) const { return ToView(m_Previous, view); }

TouchSet TouchEvent::TouchesForView(const View* view) const
{
    TouchSet touches;
    // The match is exact: a touch that began on a subview is not counted for its parent.
    for (const auto& touch : m_All)
        if (touch->GetView() == view)
            touches.push_back(touch);
    return touches;
}

TouchTracker::TouchTracker() { g_Trackers.push_back(this); }
TouchTracker::~TouchTracker() { std::erase(g_Trackers, this); }

void TouchTracker::ForgetView(const View* view)
{
    for (TouchTracker* tracker : g_Trackers)
        for (auto& touch : tracker->m_Active) {
            // The touch itself stays active with a null view, so its later moves and its end are
            // still tracked.
            if (touch->m_View == view)
                touch->m_View = nullptr;
            if (touch->m_Window == view)
                touch->m_Window = nullptr;
        }
}

// The result points into m_Active and holds only until that vector changes.
std::shared_ptr<Touch>* TouchTracker::Find(int64_t finger)
{
    for (auto& touch : m_Active)
        if (touch->m_Finger == finger)
            return &touch;
    return nullptr;
}

// The other phases are reset even when the touch has no view left, so they are right for the next
// event. Expects the touch's own phase to be set already.
void TouchTracker::Deliver(const std::shared_ptr<Touch>& touch, double now)
{
    TouchEvent event;
    event.m_Timestamp = now;
    // The fingers that did not change in this event are reported stationary beside the one that did.
    for (auto& other : m_Active)
        if (other != touch)
            other->m_Phase = TouchPhase::Stationary;
    event.m_All = m_Active;
    View* view = touch->m_View;
    if (view == nullptr)
        return;
    TouchSet touches{touch};
    switch (touch->m_Phase) {
    case TouchPhase::Began:
        view->TouchesBegan(touches, event);
        break;
    case TouchPhase::Moved:
        view->TouchesMoved(touches, event);
        break;
    case TouchPhase::Ended:
        view->TouchesEnded(touches, event);
        break;
    case TouchPhase::Cancelled:
        view->TouchesCancelled(touches, event);
        break;
    case TouchPhase::Stationary:
        break;
    }
}

void TouchTracker::Handle(const PlatformEvent& event, double now)
{
    // A negative timestamp means the event carries none, and the caller's clock stands in.
    double time = event.timestamp >= 0 ? event.timestamp : now;
    switch (event.type) {
    case EventType::FingerDown: {
        if (Find(event.finger) != nullptr)
            return;  // a second down without an up: keep the first touch
        Window* window = Window::KeyWindow();
        // A finger refused here gets no touch, so its later moves and its up find nothing and are
        // dropped too.
        if (window == nullptr || window->IsHidden() || window->GetScreen() != Screen::Main())
            return;
        Point inWindow{event.location.x - window->Frame().origin.x, event.location.y - window->Frame().origin.y};
        View* view = window->HitTest(inWindow);
        if (view == nullptr)
            return;
        auto touch = std::make_shared<Touch>();
        touch->m_Finger = event.finger;
        touch->m_View = view;
        touch->m_Window = window;
        touch->m_Location = touch->m_Previous = touch->m_Start = inWindow;
        touch->m_Timestamp = time;
        touch->m_Phase = TouchPhase::Began;
        // The interval runs from the last tap's up to this down, and the distance from where that
        // tap ended.
        bool chained = m_LastTapCount > 0 && time - m_LastTapTime <= kTapInterval &&
                       std::hypot(inWindow.x - m_LastTapLocation.x, inWindow.y - m_LastTapLocation.y) <= kTapDistance;
        touch->m_TapCount = chained ? m_LastTapCount + 1 : 1;
        m_Active.push_back(touch);
        Deliver(touch, time);
        return;
    }
    case EventType::FingerMove:
    case EventType::FingerUp:
    case EventType::FingerCancel: {
        std::shared_ptr<Touch>* found = Find(event.finger);
        if (found == nullptr)
            return;  // mouse motion without the button, or a finger that began elsewhere
        // Copied, because the view's callback may change m_Active and the erase below would
        // otherwise compare against an element it is moving.
        std::shared_ptr<Touch> touch = *found;
        Window* window = touch->m_Window;
        Point origin = window ? window->Frame().origin : Point{};
        // Saved before the new location is written; on a cancel both end up equal, since the
        // event's location is ignored.
        touch->m_Previous = touch->m_Location;
        if (event.type != EventType::FingerCancel)
            touch->m_Location = Point{event.location.x - origin.x, event.location.y - origin.y};
        touch->m_Timestamp = time;
        touch->m_Phase = event.type == EventType::FingerMove ? TouchPhase::Moved
                         : event.type == EventType::FingerUp ? TouchPhase::Ended
                                                             : TouchPhase::Cancelled;
        if (touch->m_Phase == TouchPhase::Ended) {
            // Start and end are compared, not the path or the time held. A drag stores a count of
            // 0, so the next down starts again at 1.
            bool tap = std::hypot(touch->m_Location.x - touch->m_Start.x, touch->m_Location.y - touch->m_Start.y) <=
                       kTapDistance;
            m_LastTapCount = tap ? touch->m_TapCount : 0;
            m_LastTapTime = time;
            m_LastTapLocation = touch->m_Location;
        } else if (touch->m_Phase == TouchPhase::Cancelled) {
            m_LastTapCount = 0;
        }
        Deliver(touch, time);
        // Removed only after delivery, so the view still sees the ending touch among the event's
        // touches.
        if (touch->m_Phase == TouchPhase::Ended || touch->m_Phase == TouchPhase::Cancelled)
            std::erase(m_Active, touch);
        return;
    }
    default:
        return;
    }
}

void TouchTracker::CancelAll(double now)
{
    if (m_Active.empty())
        return;
    // The touches are copied and m_Active is emptied before a view is called, so a callback finds
    // no active touches and later ups for these fingers are ignored. Phases are set for the whole
    // group first, so each view sees every touch as cancelled.
    TouchSet active = m_Active;
    m_LastTapCount = 0;
    for (auto& touch : active) {
        touch->m_Previous = touch->m_Location;
        touch->m_Phase = TouchPhase::Cancelled;
        touch->m_Timestamp = now;
    }
    TouchEvent event;
    event.m_Timestamp = now;
    event.m_All = active;
    m_Active.clear();
    // One call per view, with all its touches, as the platform does when it takes the touches away.
    std::vector<View*> views;
    for (auto& touch : active)
        if (touch->m_View && std::find(views.begin(), views.end(), touch->m_View) == views.end())
            views.push_back(touch->m_View);
    for (View* view : views)
        view->TouchesCancelled(event.TouchesForView(view), event);
}

}  // namespace iOS
