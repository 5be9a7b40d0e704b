#pragma once
// The one frame loop of the tests: each frame advances a virtual real-time clock, runs the test's hook, then
// runs the player's own frame (PlayerLoop, nothing drawn or presented), so a fixture sees every step of the
// player's frame in the player's order: the time manager's update, the frame-start delayed calls, the fixed
// steps (FixedUpdate, the physics slots, the fixed-step delayed calls), Update and the frame's delayed calls
// (coroutines), LateUpdate and the delayed calls again, the renderer updates, then the end-of-frame delayed
// calls and the input's next frame. Package fixtures and benchmarks run their frames through it instead of
// listing the steps themselves.
//
//     TestFrameLoop m_Loop{s_Now};                    // the fixture's clock, which its clock hook reads
//     m_Loop.Frame(0.05);                             // one frame 50 ms after the last
//
// The clock is the fixture's: it installs the player's clock hook to read it (SetPlayerClockHooks) before the
// time manager starts, as the program's virtual clock does.
#include <functional>

class PlayerFrameObserver;

class TestFrameLoop {
public:
    // Frames advance `clock` (seconds) by their step; `step` is the step of Frame() without one.
    explicit TestFrameLoop(double& clock, double step = 0.05) : m_Clock(clock), m_Step(step) {}
    TestFrameLoop(const TestFrameLoop&) = delete;
    TestFrameLoop& operator=(const TestFrameLoop&) = delete;

    // One frame dt seconds of real time after the last.
    void Frame() { Frame(m_Step); }
    void Frame(double dt);
    void Frames(int count) { Frames(count, m_Step); }
    void Frames(int count, double dt);

    // Frames run by this loop.
    int FrameCount() const { return m_FrameCount; }

    // Runs in each frame after the clock moved and before the player's frame: what the shell does before it
    // (the touch table's frame, a benchmark's fingers).
    std::function<void()> beforeFrame;
    // Watches the player's frame from inside (PlayerLoop's observer points); null: none.
    PlayerFrameObserver* observer = nullptr;

private:
    double& m_Clock;
    double m_Step;
    int m_FrameCount = 0;
};
