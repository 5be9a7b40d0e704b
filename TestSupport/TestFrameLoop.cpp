#include "TestSupport/TestFrameLoop.h"

#include "Runtime/Player/PlayerLoop.h"

void TestFrameLoop::Frame(double dt)
{
    m_Clock += dt;
    if (beforeFrame)
        beforeFrame();
    // Not drawn (skipDrawing), but a rendering frame: the end-of-frame delayed calls run as on the device.
    PlayerLoop(true, true, observer);
    ++m_FrameCount;
}

void TestFrameLoop::Frames(int count, double dt)
{
    for (int i = 0; i < count; ++i)
        Frame(dt);
}
