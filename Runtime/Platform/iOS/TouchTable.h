#pragma once
// The touch table: one slot per finger while it is down, fed by the platform's touch events (main thread), closed
// once per frame into the frame copy that scripts read. A touch is visible to scripts in the frame after each
// input frame in which it changed or stayed down: Began once, Ended or Canceled once, then gone.
//
// The platform's touches and views reach the table through the two small interfaces below: the shell's view
// hands its touch objects in; the table holds them (and the views of its policy sets) by strong reference.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <memory>
#include <vector>

// The script enum; the platform's touch phases have the same numbers and are stored unchanged.
enum class TouchPhase : SInt32 { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// The record scripts receive, laid out as the script struct declares it (40 bytes).
struct Touch {
    SInt32 m_FingerId;         // 0: the slot index, 0 to 127, fixed for the slot's life
    Vector2f m_Position;       // 4: screen pixels, origin bottom left
    Vector2f m_RawPosition;    // 12: points in the measuring view, origin top left, as reported
    Vector2f m_PositionDelta;  // 20: screen pixels moved over the updates of the current input frame
    float m_TimeDelta;         // 28: seconds since the last update before this input frame (or the start)
    SInt32 m_TapCount;         // 32
    TouchPhase m_Phase;        // 36
};

// A point in a view, in points, as the platform reports it.
struct TouchPoint {
    double x;
    double y;
};

// A platform view, as far as touches need it.
class TouchView {
public:
    virtual ~TouchView();
    // The size of the view's bounds in points.
    virtual Vector2f GetBoundsSize() const = 0;
    virtual bool IsMultipleTouchEnabled() const = 0;
};

// One platform touch: the same object follows a finger from its start to its end.
class PlatformTouch {
public:
    virtual ~PlatformTouch();
    // The view the touch started on.
    virtual TouchView* GetView() const = 0;
    virtual TouchPhase GetPhase() const = 0;
    // Seconds of the platform's event clock.
    virtual double GetTimestamp() const = 0;
    virtual SInt32 GetTapCount() const = 0;
    virtual TouchPoint GetLocationInView(const TouchView& view) const = 0;
    virtual TouchPoint GetPreviousLocationInView(const TouchView& view) const = 0;
};

using PlatformTouchRef = std::shared_ptr<PlatformTouch>;
using TouchViewRef = std::shared_ptr<TouchView>;

constexpr int kMaxTouchCount = 128;

// Merges one touch event: `touches` are the touches the view's handler received, in the set's order;
// `allTouches` every touch of the event (a held unfinished touch missing from it is stale).
void ProcessTouchEvent(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
// Closes the input frame: unreported touches turn stationary, deferred ends land, the frame copy is taken,
// then the mouse emulation and the gamepad poll run. Once per frame, never while the player is paused.
void AdvanceTouchFrame();

// The frame copy, as scripts see it.
UInt32 GetTouchCount();
// The index-th visible touch; false for an index of GetTouchCount() or more.
bool GetTouch(UInt32 index, Touch& touch);
// Frame-copy touches neither Ended nor Canceled, whatever frame they were last updated in.
UInt32 GetActiveTouchCount();
// The main view's multiple-touch switch; false without a main view.
bool IsMultiTouchEnabled();

// How touches on a view are handled.
enum ViewTouchPolicy : SInt32 {
    kViewTouchIgnored = 0,     // touches that start on the view are dropped
    kViewTouchInMainView = 1,  // measured in the main view instead of their own
};
// Any other policy only removes the view from both sets. A view stays alive while it is in a set.
void SetViewTouchPolicy(const TouchViewRef& view, SInt32 policy);
void ClearViewTouchPolicy(const TouchViewRef& view);

// A point of the view in screen pixels of the screen manager's current size, origin bottom left.
Vector2f ViewPointToScreen(const TouchView& view, double x, double y);

// The input frame number: 0 until graphics start, then 1, plus one per closed frame. Written on the main
// thread; atomic because the accelerometer thread reads it too.
UInt32 GetInputFrame();

// Graphics start: input frame 1, an empty touch table and no acceleration samples.
void InitializeInput();
// Player clean-up: an empty table, no samples, the orientation notifications ended.
void ShutdownInput();
// Frees every live slot (released, phase Canceled, finger IDs by slot); the frame copy keeps its contents.
void ResetTouchTable();
