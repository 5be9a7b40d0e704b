#pragma once
// Platform touches for the touch tests: a view of a given size and a finger the test moves and sets the phase
// of, as the platform would.
#include "Runtime/Platform/iOS/TouchTable.h"

namespace TouchTest {

class FakeView : public TouchView {
public:
    FakeView(float width, float height, bool multiTouch = true);
    Vector2f GetBoundsSize() const override;
    bool IsMultipleTouchEnabled() const override;

private:
    Vector2f m_Size;
    bool m_MultiTouch;
};

// Locations are kept for the finger's own view and, 100 points further right and down, for any other view (a
// touch on another view has other coordinates in the main view).
class FakeTouch : public PlatformTouch {
public:
    explicit FakeTouch(TouchView* view);
    TouchView* GetView() const override;
    TouchPhase GetPhase() const override;
    double GetTimestamp() const override;
    SInt32 GetTapCount() const override;
    TouchPoint GetLocationInView(const TouchView& view) const override;
    TouchPoint GetPreviousLocationInView(const TouchView& view) const override;

    // One platform update: the phase, the new location (the old one becomes the previous), the time.
    void Set(TouchPhase phase, double x, double y, double timestamp);
    // The same, a tenth of a second after the last update.
    void Set(TouchPhase phase, double x, double y);

    TouchView* m_View;
    TouchPhase m_Phase = TouchPhase::Began;
    double m_Timestamp = 0.0;
    SInt32 m_TapCount = 1;
    TouchPoint m_Location{0, 0};
    TouchPoint m_Previous{0, 0};
    TouchPoint m_OtherLocation{0, 0};
    TouchPoint m_OtherPrevious{0, 0};
};

}  // namespace TouchTest
