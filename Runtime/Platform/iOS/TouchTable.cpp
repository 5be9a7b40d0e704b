/*
 * Turns platform touch events into the per-frame records scripts read. ProcessTouchEvent merges
 * events into the live slots as they arrive, AdvanceTouchFrame copies those slots and raises the
 * input frame counter, and GetTouchCount and GetTouch look only at the copy, so events between two
 * closes change nothing they return. A slot's lastFrame stamp ties this together: it decides
 * whether an update starts new deltas, when an ended slot may be reused, and whether a copied
 * touch is visible. InitializeInput comes first, because reset slots are stamped 0 and the counter
 * has to be above that.
 */
#include "Runtime/Platform/iOS/TouchTable.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformMotionHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/Internal/TouchToMouse.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Platform/iOS/SensorValues.h"

#include <algorithm>
#include <atomic>
#include <set>

// Defined out of line, which gives the virtual tables of both interfaces a single home here.
TouchView::~TouchView() = default;
PlatformTouch::~PlatformTouch() = default;

namespace {

// A slot keeps its platform touch past the end, until an event in a later frame frees it. The
// strong reference also keeps the address that FindSlot compares from being reused by another
// touch meanwhile.
struct TouchSlot {
    Touch touch;
    PlatformTouchRef platformTouch;  // null: the slot is free
    UInt32 lastFrame = 0;            // input frame of the last update
    float lastTimestamp = 0.0f;      // platform seconds of the last update, never below 0
    // An end that arrived in the frame the touch began in: scripts see Began first, the end a frame later.
    SInt32 deferredPhase = 0;  // 0 none, else Ended or Canceled
};

// Shares the number 0 with Began. That is unambiguous because only Ended and Canceled are ever
// deferred, so IsFinishedCode is false for it.
constexpr SInt32 kNoDeferredPhase = 0;

bool IsFinished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
bool IsFinishedCode(SInt32 phase) { return IsFinished(TouchPhase(phase)); }

// Ordered by the view's address; looked up with the raw pointer a touch reports.
struct ViewLess {
    using is_transparent = void;
    bool operator()(const TouchViewRef& a, const TouchViewRef& b) const { return a.get() < b.get(); }
    // The mixed overloads let find take a raw pointer. Wrapping that pointer in a temporary
    // shared_ptr instead would give it a second owner, which would delete the view.
    bool operator()(const TouchViewRef& a, const TouchView* b) const { return a.get() < b; }
    bool operator()(const TouchView* a, const TouchViewRef& b) const { return a < b.get(); }
};
using ViewSet = std::set<TouchViewRef, ViewLess>;

struct TouchTable {
    TouchSlot live[kMaxTouchCount];
    UInt32 liveCount = 0;  // one more than the highest slot in use, or 0
    TouchSlot frame[kMaxTouchCount];
    UInt32 frameCount = 0;
    // SetViewTouchPolicy keeps a view in at most one of the two sets.
    ViewSet ignoredViews;
    ViewSet mainViewViews;

    TouchTable()
    {
        // The finger ID is the slot index and UpdatePhase never writes it. Canceled makes an
        // unused slot count as finished.
        for (int i = 0; i < kMaxTouchCount; ++i) {
            live[i].touch = Touch{i, {0, 0}, {0, 0}, {0, 0}, 0.0f, 0, TouchPhase::Canceled};
            frame[i].touch = live[i].touch;
        }
    }
};

TouchTable s_Table;
// Relaxed access keeps the number itself whole but orders no other memory, so it cannot be used to
// hand table data to another thread.
std::atomic<UInt32> s_InputFrame{0};

// One more than the highest slot holding a platform touch, or 0.
UInt32 HighestHeldSlotCount()
{
    // Only free slots at the end are cut off. With slots 0 and 2 held the count is 3, and slot 1
    // stays inside it as a gap that loops over the table must expect.
    for (UInt32 i = s_Table.liveCount; i > 0; --i) {
        if (s_Table.live[i - 1].platformTouch != nullptr)
            return i;
    }
    return 0;
}

// False once the touch's end is recorded in this frame, whether deferred or direct. A further
// report of the same object then gets a slot of its own and leaves the recorded end intact.
bool CanTakeUpdates(const TouchSlot& slot, UInt32 frame)
{
    if (IsFinishedCode(slot.deferredPhase))
        return false;
    return slot.lastFrame != frame || !IsFinished(slot.touch.m_Phase);
}

TouchSlot* FindSlot(const PlatformTouch* touch, UInt32 frame)
{
    for (UInt32 i = 0; i < s_Table.liveCount; ++i) {
        TouchSlot& slot = s_Table.live[i];
        if (slot.platformTouch.get() == touch && CanTakeUpdates(slot, frame))
            return &slot;
    }
    return nullptr;
}

// Takes the lowest free index, so finger IDs stay small. A free slot's stamp lies before the
// current frame, so UpdatePhase treats the first report as the start of a new frame's deltas.
TouchSlot* TakeFreeSlot(const PlatformTouchRef& touch)
{
    for (UInt32 i = 0; i < UInt32(kMaxTouchCount); ++i) {
        TouchSlot& slot = s_Table.live[i];
        if (slot.platformTouch == nullptr) {
            slot.platformTouch = touch;
            s_Table.liveCount = std::max(s_Table.liveCount, i + 1);
            return &slot;
        }
    }
    return nullptr;
}

// Must run before ProcessTouchEvent adds to the deltas and stamps lastFrame: it compares the old
// stamp with the current frame to tell the first update of a frame from a later one.
void UpdatePhase(TouchSlot& slot, TouchPhase phase, const PlatformTouch& platformTouch, UInt32 frame)
{
    Touch& touch = slot.touch;
    if (phase == TouchPhase::Began) {
        // Makes the time difference that ProcessTouchEvent adds next come out as 0 for a new
        // touch.
        slot.lastTimestamp = float(platformTouch.GetTimestamp());
        touch.m_PositionDelta = Vector2f(0, 0);
        touch.m_TimeDelta = 0.0f;
        touch.m_TapCount = 0;
        touch.m_Phase = TouchPhase::Began;
        slot.deferredPhase = kNoDeferredPhase;
    } else if (slot.lastFrame < frame) {
        touch.m_PositionDelta = Vector2f(0, 0);
        touch.m_TimeDelta = 0.0f;
        touch.m_TapCount = 0;
        touch.m_Phase = phase;
        slot.deferredPhase = kNoDeferredPhase;
    } else if (phase == TouchPhase::Moved) {
        // Moved replaces only Stationary; a Began from the same frame stays, so scripts do not
        // miss the start.
        if (touch.m_Phase == TouchPhase::Stationary)
            touch.m_Phase = TouchPhase::Moved;
    } else if (IsFinished(phase)) {
        if (touch.m_Phase == TouchPhase::Began)
            slot.deferredPhase = SInt32(phase);
        else
            touch.m_Phase = phase;
    }
}

bool Contains(const std::vector<PlatformTouchRef>& touches, const PlatformTouch* touch)
{
    for (const PlatformTouchRef& candidate : touches) {
        if (candidate.get() == touch)
            return true;
    }
    return false;
}

}  // namespace

void ProcessTouchEvent(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    const UInt32 frame = s_InputFrame.load(std::memory_order_relaxed);

    // Slots whose end scripts have already seen are free again.
    for (UInt32 i = 0; i < s_Table.liveCount; ++i) {
        TouchSlot& slot = s_Table.live[i];
        // An end stamped with the current frame has not been copied yet, so its slot must stay
        // held. An end from frame 5 is freed by the first event in frame 6 or later.
        if (slot.lastFrame < frame && IsFinished(slot.touch.m_Phase))
            slot.platformTouch.reset();
    }
    s_Table.liveCount = HighestHeldSlotCount();

    for (const PlatformTouchRef& platformTouch : touches) {
        if (platformTouch == nullptr)
            continue;
        TouchView* touchView = platformTouch->GetView();
        if (s_Table.ignoredViews.find(touchView) != s_Table.ignoredViews.end())
            continue;

        TouchSlot* slot = FindSlot(platformTouch.get(), frame);
        if (slot == nullptr)
            slot = TakeFreeSlot(platformTouch);
        // A dropped touch leaves no trace in the table, so each later event that reports it tries
        // again for a slot.
        if (slot == nullptr) {
            VEXIL_ERROR("Out of free touches!");
            continue;
        }

        UpdatePhase(*slot, platformTouch->GetPhase(), *platformTouch, frame);

        const TouchView* measuring = touchView;
        if (s_Table.mainViewViews.find(touchView) != s_Table.mainViewViews.end())
            measuring = GetPlatformMainViewHooks().getMainView();
        Touch& touch = slot->touch;
        // Without a view to measure in, the positions stay as they were; phase, tap count and time
        // are still updated.
        if (measuring != nullptr) {
            const TouchPoint location = platformTouch->GetLocationInView(*measuring);
            const TouchPoint previous = platformTouch->GetPreviousLocationInView(*measuring);
            touch.m_Position = ViewPointToScreen(*measuring, location.x, location.y);
            touch.m_RawPosition = Vector2f(float(location.x), float(location.y));
            // Adds up over the frame's updates. On a 640 pixel wide screen and a 320 point wide
            // view, moves from 80 to 90 and from 90 to 100 give 20 + 20 = 40 pixels.
            touch.m_PositionDelta += touch.m_Position - ViewPointToScreen(*measuring, previous.x, previous.y);
        }
        touch.m_TapCount = platformTouch->GetTapCount();

        const float timestamp = float(platformTouch->GetTimestamp());
        // A timestamp earlier than the last one adds 0, so the delta never shrinks.
        touch.m_TimeDelta += std::max(0.0f, timestamp - slot->lastTimestamp);
        slot->lastFrame = frame;
        touch.m_TimeDelta = std::max(0.0f, touch.m_TimeDelta);
        slot->lastTimestamp = std::max(0.0f, timestamp);
    }

    // A held, unfinished touch the event no longer lists will never be reported again.
    for (UInt32 i = 0; i < s_Table.liveCount; ++i) {
        TouchSlot& slot = s_Table.live[i];
        // A deferred end is skipped because the platform has already finished that touch and may
        // rightly stop listing it.
        if (slot.platformTouch == nullptr || IsFinished(slot.touch.m_Phase) || slot.deferredPhase != kNoDeferredPhase)
            continue;
        if (!Contains(allTouches, slot.platformTouch.get())) {
            // The stamp is left alone: a touch updated in this frame is shown once as Canceled,
            // one last updated earlier is no longer visible after the close.
            slot.touch.m_Phase = TouchPhase::Canceled;
            VEXIL_ERROR("Stale touch detected!");
        }
    }
}

void AdvanceTouchFrame()
{
    const UInt32 frame = s_InputFrame.load(std::memory_order_relaxed);

    for (UInt32 i = 0; i < s_Table.liveCount; ++i) {
        TouchSlot& slot = s_Table.live[i];
        if (slot.platformTouch == nullptr || slot.lastFrame >= frame || IsFinished(slot.touch.m_Phase))
            continue;
        // A tap begun and ended in frame 5 is copied as Began at that close. The close of frame 6
        // finds the stamp 5, lands the end here and stamps 6, so scripts see it one frame later.
        if (IsFinishedCode(slot.deferredPhase)) {
            slot.touch.m_Phase = TouchPhase(slot.deferredPhase);
            slot.deferredPhase = kNoDeferredPhase;
        } else {
            slot.touch.m_Phase = TouchPhase::Stationary;
        }
        // Only the movement is zeroed; the time delta and tap count keep the values of the last
        // update.
        slot.touch.m_PositionDelta = Vector2f(0, 0);
        slot.lastFrame = frame;
    }

    s_Table.frameCount = s_Table.liveCount;
    for (UInt32 i = 0; i < s_Table.frameCount; ++i)
        s_Table.frame[i] = s_Table.live[i];

    // Raised after the copy and before the calls below, so touch readers used from there on see
    // the frame just closed. The separate load and store rely on a single writing thread.
    s_InputFrame.store(frame + 1, std::memory_order_relaxed);

    EmulateMouseWithTouches();
    GetPlatformGamepadHooks().pollGamepads();
}

namespace {
// A finished touch is not stamped again by later closes, so it drops out here after one frame even
// while its slot is still held.
bool IsVisible(const TouchSlot& slot, UInt32 closedFrame)
{
    return slot.platformTouch != nullptr && slot.lastFrame == closedFrame;
}
}  // namespace

UInt32 GetTouchCount()
{
    const UInt32 closedFrame = s_InputFrame.load(std::memory_order_relaxed) - 1;
    UInt32 count = 0;
    for (UInt32 i = 0; i < s_Table.frameCount; ++i) {
        if (IsVisible(s_Table.frame[i], closedFrame))
            ++count;
    }
    return count;
}

bool GetTouch(UInt32 index, Touch& touch)
{
    const UInt32 closedFrame = s_InputFrame.load(std::memory_order_relaxed) - 1;
    UInt32 seen = 0;
    for (UInt32 i = 0; i < s_Table.frameCount; ++i) {
        if (!IsVisible(s_Table.frame[i], closedFrame))
            continue;
        if (seen == index) {
            touch = s_Table.frame[i].touch;
            return true;
        }
        ++seen;
    }
    return false;
}

UInt32 GetActiveTouchCount()
{
    UInt32 count = 0;
    for (UInt32 i = 0; i < s_Table.frameCount; ++i) {
        const TouchSlot& slot = s_Table.frame[i];
        // A touch whose end is deferred still counts, since its copied phase is Began.
        if (slot.platformTouch != nullptr && !IsFinished(slot.touch.m_Phase))
            ++count;
    }
    return count;
}

bool IsMultiTouchEnabled()
{
    const TouchView* view = GetPlatformMainViewHooks().getMainView();
    return view != nullptr && view->IsMultipleTouchEnabled();
}

void SetViewTouchPolicy(const TouchViewRef& view, SInt32 policy)
{
    if (view == nullptr)
        return;
    // Clearing first moves a view from one set to the other and makes unknown policies a plain
    // removal.
    ClearViewTouchPolicy(view);
    if (policy == kViewTouchIgnored)
        s_Table.ignoredViews.insert(view);
    else if (policy == kViewTouchInMainView)
        s_Table.mainViewViews.insert(view);
}

void ClearViewTouchPolicy(const TouchViewRef& view)
{
    if (view == nullptr)
        return;
    s_Table.ignoredViews.erase(view);
    s_Table.mainViewViews.erase(view);
}

Vector2f ViewPointToScreen(const TouchView& view, double x, double y)
{
    // Scales against the view's own bounds, not its place on the screen: in a 320 x 40 view on a
    // 640 x 960 screen, (160, 20) gives (320, 480). Both bounds are divisors and must not be 0.
    const Vector2f bounds = view.GetBoundsSize();
    const PlayerScreenHooks& screen = GetPlayerScreenHooks();
    const float width = float(screen.screenWidth());
    const float height = float(screen.screenHeight());
    return Vector2f(width * (float(x) / bounds.x), height * (1.0f - float(y) / bounds.y));
}

UInt32 GetInputFrame() { return s_InputFrame.load(std::memory_order_relaxed); }

void InitializeInput()
{
    // Restarting the counter needs the table reset that follows; stamps from an earlier run could
    // otherwise be ahead of it.
    s_InputFrame.store(1, std::memory_order_relaxed);
    ResetTouchTable();
    ClearAccelerationSamples();
}

void ShutdownInput()
{
    // The accelerometer's thread stops before its samples are cleared, so none arrives after.
    GetPlatformMotionHooks().stopMotionSensors();
    ResetTouchTable();
    ClearAccelerationSamples();
    GetPlatformOrientationHooks().endOrientationNotifications();
}

void ResetTouchTable()
{
    s_Table.liveCount = 0;
    // The copied slots stay in the array, but readers stop at this count and so find nothing.
    s_Table.frameCount = 0;
    for (int i = 0; i < kMaxTouchCount; ++i) {
        TouchSlot& slot = s_Table.live[i];
        slot.touch.m_FingerId = i;
        slot.platformTouch.reset();
        slot.lastFrame = 0;
        slot.touch.m_Phase = TouchPhase::Canceled;
        slot.deferredPhase = kNoDeferredPhase;
    }
}
