/*
 * Counts the refreshes its run loop passes in and calls the target when the count reaches the
 * frame interval. Link and loop refer to each other by plain pointer, so the destructor takes the
 * link out of its loop.
 */
#include "Platform/iOS/DisplayLink.h"

#include "Platform/iOS/RunLoop.h"

namespace iOS {

DisplayLink::DisplayLink(Target target) : m_Target(std::move(target)) {}

DisplayLink::~DisplayLink() { Invalidate(); }

void DisplayLink::AddToRunLoop(RunLoop& loop)
{
    if (m_Invalid)
        return;
    if (m_RunLoop != nullptr && m_RunLoop != &loop)
        m_RunLoop->RemoveDisplayLink(this);
    m_RunLoop = &loop;
    loop.AddDisplayLink(this);
}

void DisplayLink::Invalidate()
{
    if (m_RunLoop != nullptr)
        m_RunLoop->RemoveDisplayLink(this);
    m_RunLoop = nullptr;
    m_Invalid = true;
}

void DisplayLink::SetFrameInterval(int interval)
{
    if (interval < 1)
        return;
    m_FrameInterval = interval;
}

double DisplayLink::Duration() const { return m_RunLoop ? m_RunLoop->Config().refreshInterval : 1.0 / 60.0; }

void DisplayLink::OnRefresh(double time)
{
    if (m_Paused || m_Invalid)
        return;
    // With an interval of 3, counts 1 and 2 return here and the third refresh ticks.
    if (++m_RefreshesSinceTick < m_FrameInterval)
        return;
    m_RefreshesSinceTick = 0;
    // Set before the call, so the target reads this tick's time.
    m_Timestamp = time;
    ++m_Ticks;
    if (m_Target)
        m_Target(*this);
}

}  // namespace iOS
