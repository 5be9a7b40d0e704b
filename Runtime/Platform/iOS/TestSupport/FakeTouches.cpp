#include "Runtime/Platform/iOS/TestSupport/FakeTouches.h"

namespace TouchTest {

FakeView::FakeView(float width, float height, bool multiTouch) : m_Size(width, height), m_MultiTouch(multiTouch) {}

Vector2f FakeView::GetBoundsSize() const { return m_Size; }

bool FakeView::IsMultipleTouchEnabled() const { return m_MultiTouch; }

FakeTouch::FakeTouch(TouchView* view) : m_View(view) {}

TouchView* FakeTouch::GetView() const { return m_View; }

TouchPhase FakeTouch::GetPhase() const { return m_Phase; }

double FakeTouch::GetTimestamp() const { return m_Timestamp; }

SInt32 FakeTouch::GetTapCount() const { return m_TapCount; }

TouchPoint FakeTouch::GetLocationInView(const TouchView& view) const
{
    return &view == m_View ? m_Location : m_OtherLocation;
}

TouchPoint FakeTouch::GetPreviousLocationInView(const TouchView& view) const
{
    return &view == m_View ? m_Previous : m_OtherPrevious;
}

void FakeTouch::Set(TouchPhase phase, double x, double y, double timestamp)
{
    m_Phase = phase;
    m_Previous = phase == TouchPhase::Began ? TouchPoint{x, y} : m_Location;
    m_Location = {x, y};
    m_OtherPrevious = {m_Previous.x + 100, m_Previous.y + 100};
    m_OtherLocation = {x + 100, y + 100};
    m_Timestamp = timestamp;
}

void FakeTouch::Set(TouchPhase phase, double x, double y) { Set(phase, x, y, m_Timestamp + 0.1); }

}  // namespace TouchTest
