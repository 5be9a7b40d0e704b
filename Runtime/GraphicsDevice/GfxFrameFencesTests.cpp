#include "Runtime/GraphicsDevice/GfxFrameFences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Fences that only count: which were inserted and waited on, and how many were outstanding at most.
class CountingFences : public GfxFrameFences {
public:
    UInt32 InsertFrameFence() override
    {
        inserted.push_back(++m_Last);
        outstanding.push_back(m_Last);
        most = std::max(most, outstanding.size());
        return m_Last;
    }
    void WaitOnFrameFence(UInt32 fence) override
    {
        waited.push_back(fence);
        // A wait passes the fence and every older one.
        auto found = std::find(outstanding.begin(), outstanding.end(), fence);
        if (found != outstanding.end())
            outstanding.erase(outstanding.begin(), found + 1);
    }

    std::vector<UInt32> inserted;
    std::vector<UInt32> waited;
    std::vector<UInt32> outstanding;
    size_t most = 0;

private:
    UInt32 m_Last = 0;
};

}  // namespace

// Two frames in flight: each frame's end waits on the one before it, so the frame just ended may run on while the
// next is issued, and never more than two fences are outstanding.
TEST(GfxFramePacer, EachFrameWaitsOnTheOneBeforeLastAndNoMoreThanTwoAreOutstanding)
{
    CountingFences fences;
    GfxFramePacer pacer;
    pacer.EndFrame(fences, 2);
    EXPECT_TRUE(fences.waited.empty());  // nothing before the first frame
    for (int frame = 1; frame < 600; ++frame) {
        pacer.EndFrame(fences, 2);
        ASSERT_EQ(fences.waited.size(), size_t(frame));
        EXPECT_EQ(fences.waited.back(), fences.inserted[size_t(frame) - 1]) << frame;
        EXPECT_EQ(pacer.GetOutstandingFenceCount(), 1u);
        EXPECT_EQ(fences.outstanding, std::vector<UInt32>{fences.inserted.back()});
    }
    EXPECT_EQ(fences.most, 2u);
    EXPECT_EQ(fences.inserted.size(), 600u);

    // A limit of three keeps two behind; one waits on the frame just ended (a finish a frame).
    CountingFences three;
    GfxFramePacer deeper;
    for (int frame = 0; frame < 10; ++frame)
        deeper.EndFrame(three, 3);
    EXPECT_EQ(three.most, 3u);
    EXPECT_EQ(three.waited.back(), three.inserted[7]);
    CountingFences one;
    GfxFramePacer finishing;
    for (int frame = 0; frame < 3; ++frame)
        finishing.EndFrame(one, 1);
    EXPECT_EQ(one.waited, one.inserted);
    EXPECT_EQ(finishing.GetOutstandingFenceCount(), 0u);

    // Forgotten fences (their device gone) are not waited on.
    pacer.Reset();
    CountingFences fresh;
    pacer.EndFrame(fresh, 2);
    EXPECT_TRUE(fresh.waited.empty());
}

TEST(GfxFramePacer, TheLimitIsOffUntilSet)
{
    EXPECT_EQ(GetGfxFramesInFlightLimit(), 0u);
    SetGfxFramesInFlightLimit(2);
    EXPECT_EQ(GetGfxFramesInFlightLimit(), 2u);
    SetGfxFramesInFlightLimit(0);
}
