/*
 * Keeps a frame clock and a fixed-step clock and publishes the one in force as the active time.
 * Update advances the frame clock from the real clock, scaled and limited; StepFixedTime then
 * moves the fixed clock towards it, one step per call. After a reset or level load the first
 * Update only counts and the next takes a nominal step, so loading time is not measured. One
 * manager at a time feeds the object model's hooks and the script layer's readings, from
 * AwakeFromLoad until its clean-up or destruction, or until another manager awakes.
 */
#include "Runtime/Player/TimeManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Player/PlayerClockHooks.h"

#include <algorithm>
#include <cmath>

namespace {

// The manager whose clock the object model reads: only one installs itself at a time, and only that one
// takes the seam back down (a second, short-lived instance must not pull the live manager's clock away).
TimeManager* s_ClockSource = nullptr;

double ClockFixedTime() { return s_ClockSource != nullptr ? s_ClockSource->GetFixedTime() : 0.0; }
double ClockDynamicTime() { return s_ClockSource != nullptr ? s_ClockSource->GetDynamicTime() : 0.0; }
double ClockActiveTime() { return s_ClockSource != nullptr ? s_ClockSource->GetCurTime() : 0.0; }
SInt32 ClockFrameCount() { return s_ClockSource != nullptr ? s_ClockSource->GetFrameCount() : 0; }

const void* TimeManagerSlot() { return &GetManagerContext().m_Managers[ManagerContext::kTimeManager]; }

// The script layer's readings of no clock compare with the slot from the start.
const bool s_ClockSlotKnown = [] {
    VexilEngine::g_ClockReadings.slot = TimeManagerSlot();
    return true;
}();

void InstallClock(TimeManager* manager)
{
    // The latest manager to awake wins. The readings point into it, so RemoveClock has to run
    // before its memory goes; MainThreadCleanup and the destructor both call it.
    s_ClockSource = manager;
    VexilEngine::g_ClockReadings = manager->GetClockReadings();
    SetTimeManagerHooks({.fixedTime = &ClockFixedTime,
                         .dynamicTime = &ClockDynamicTime,
                         .activeTime = &ClockActiveTime,
                         .frameCount = &ClockFrameCount});
}

void RemoveClock(TimeManager* manager)
{
    if (s_ClockSource != manager)
        return;
    s_ClockSource = nullptr;
    VexilEngine::g_ClockReadings = {.slot = TimeManagerSlot()};
    ResetTimeManagerHooks();
}

// A NaN from stored data or a script lands on the minimum rather than poisoning every later comparison.
float ClampFixedDeltaTime(float value)
{
    if (!(value >= TimeManager::kMinimumFixedDeltaTime))
        return TimeManager::kMinimumFixedDeltaTime;
    return std::min(value, TimeManager::kMaximumFixedDeltaTime);
}

}  // namespace

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Set before ResetTime, which divides by it.
    m_FixedTime.m_DeltaTime = kDefaultFixedDeltaTime;
    ResetTime(false);
}

TimeManager::~TimeManager() { RemoveClock(this); }

void TimeManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Neither value is stored, so both are derived from the loaded step: 0.02 gives an inverse of
    // 50.
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
    InstallClock(this);
}

void TimeManager::MainThreadCleanup()
{
    RemoveClock(this);
    Super::MainThreadCleanup();
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // Clamped first, because the maximum timestep is then raised to at least this value.
    m_FixedTime.m_DeltaTime = ClampFixedDeltaTime(m_FixedTime.m_DeltaTime);
    // Written so that NaN takes the lower bound too.
    if (!(m_MaximumTimestep >= m_FixedTime.m_DeltaTime))
        m_MaximumTimestep = m_FixedTime.m_DeltaTime;
    // The setter's range; a NaN scale reads as the default.
    if (m_TimeScale != m_TimeScale)
        m_TimeScale = 1.0f;
    // std::clamp would hand a NaN back, hence the replacement before it.
    m_TimeScale = std::clamp(m_TimeScale, 0.0f, kMaximumTimeScale);
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;

    const double now = GetTimeSinceStartup();
    const double realtime = now - m_RealtimeStartup;
    m_UnscaledDeltaTime = realtime - m_UnscaledTime;
    m_UnscaledTime = realtime;

    // The frame after a reset or a level load only counts; its real interval holds the loading.
    if (m_FirstFrameAfterReset) {
        m_FirstFrameAfterReset = false;
        return;
    }

    const double cur = m_DynamicTime.m_CurFrameTime;
    double next;
    if (m_RestartFrameTiming) {
        next = cur + double(m_TimeScale * kNominalFrameDeltaTime);
    } else {
        // m_ZeroTime was set to now - next, so this is the real time since the last measured
        // frame. With scale 2, a frame that ended at clock 10 and time 4 left zero at 6; at clock
        // 10.05 elapsed is 0.05 and time moves to 4.1. The limits apply before scaling: a maximum
        // of 0.1 lets a long stall add 0.2.
        const double elapsed = (now - m_ZeroTime) - cur;
        if (elapsed > double(m_MaximumTimestep))
            next = cur + double(m_TimeScale * m_MaximumTimestep);
        else if (elapsed < double(kMinimumDeltaTime))
            next = cur + double(m_TimeScale * kMinimumDeltaTime);
        else if (std::fabs(m_TimeScale - 1.0f) <= 0.000001f)
            next = now - m_ZeroTime;  // unscaled: follow the clock exactly, no float rounding creeps in
        else
            next = cur + double(m_TimeScale * float(elapsed));
    }

    m_DynamicTime.m_LastFrameTime = cur;
    m_DynamicTime.m_CurFrameTime = next;
    m_DynamicTime.m_DeltaTime = float(next - cur);
    // A time scale of 0 gives a delta of 0, so the inverse falls back to 1 instead of dividing by
    // it.
    m_DynamicTime.m_InvDeltaTime =
        m_DynamicTime.m_DeltaTime > kMinimumDeltaTime ? 1.0f / m_DynamicTime.m_DeltaTime : 1.0f;

    // From a weight of 0 the first frame gets 0.2 / 0.2 = 1 and replaces the average; the second
    // gets 0.2 / 0.36, about 0.56, and later ones approach 0.2.
    m_DynamicTime.m_SmoothingWeight = m_DynamicTime.m_SmoothingWeight * 0.8f + 0.2f;
    const float weight = 0.2f / m_DynamicTime.m_SmoothingWeight;
    m_DynamicTime.m_SmoothDeltaTime =
        (1.0f - weight) * m_DynamicTime.m_SmoothDeltaTime + weight * m_DynamicTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;
    m_ZeroTime = now - next;

    if (m_RestartFrameTiming) {
        m_RestartFrameTiming = false;
        // The nominal step says nothing of the real rate: the next frame's smoothed delta starts afresh.
        m_DynamicTime.m_SmoothingWeight = 0.0f;
    }
}

// Call it until it returns false, which also puts the frame clock back as the active time. With a
// step of 0.02 and frame time 0.05 after a reset, steps run at 0, 0.02 and 0.04; 0.06 is not due.
bool TimeManager::StepFixedTime()
{
    const bool due = m_FixedTime.m_CurFrameTime + double(m_FixedTime.m_DeltaTime) <= m_DynamicTime.m_CurFrameTime;
    if (!due && !m_FirstFixedFrameAfterReset) {
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
    // The first step after a reset runs at fixed time 0, due or not.
    if (!m_FirstFixedFrameAfterReset)
        m_FixedTime.m_CurFrameTime += double(m_FixedTime.m_DeltaTime);
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

// Keeps the fixed step, the maximum timestep and the time scale. levelStart decides whether the
// delta reads as a nominal frame or 0 until a later Update measures one.
void TimeManager::ResetTime(bool levelStart)
{
    m_DynamicTime.m_CurFrameTime = 0.0;
    m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_DeltaTime = levelStart ? kNominalFrameDeltaTime : 0.0f;
    m_DynamicTime.m_InvDeltaTime = levelStart ? 1.0f / kNominalFrameDeltaTime : 0.0f;
    m_DynamicTime.m_SmoothDeltaTime = 0.0f;
    m_DynamicTime.m_SmoothingWeight = 0.0f;

    m_FixedTime.m_CurFrameTime = 0.0;
    m_FixedTime.m_LastFrameTime = 0.0;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;

    m_FirstFrameAfterReset = true;
    m_RestartFrameTiming = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    m_ZeroTime = m_RealtimeStartup = GetTimeSinceStartup();

    m_UnscaledTime = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::DidLoadLevel()
{
    // Offset plus frame time counts from the load: loaded at 12.5, the sum is 2.5 at time 15. The
    // clocks and frame counts run on.
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
    m_FirstFrameAfterReset = true;
    m_RestartFrameTiming = true;
}

void TimeManager::RestartFrameTiming() { m_RestartFrameTiming = true; }

void TimeManager::SetFixedDeltaTime(float value)
{
    value = ClampFixedDeltaTime(value);
    m_FixedTime.m_DeltaTime = value;
    m_FixedTime.m_SmoothDeltaTime = value;
    m_FixedTime.m_InvDeltaTime = 1.0f / value;
    // Raised when needed but not lowered again when the step shrinks. During a fixed step,
    // m_ActiveTime is a copy and keeps the old delta until the next step.
    m_MaximumTimestep = std::max(m_MaximumTimestep, value);
}

// A rejected value leaves the old scale in place, whereas CheckConsistency clamps a stored one.
void TimeManager::SetTimeScale(float value)
{
    // Written so that NaN fails too.
    if (value >= 0.0f && value <= kMaximumTimeScale) {
        m_TimeScale = value;
        return;
    }
    VEXIL_ERROR("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

// The pointers stay good because Update and StepFixedTime overwrite m_ActiveTime in place.
VexilEngine::ClockReadings TimeManager::GetClockReadings() const
{
    return {.slot = TimeManagerSlot(),
            .keeper = this,
            .deltaTime = &m_ActiveTime.m_DeltaTime,
            .time = &m_ActiveTime.m_CurFrameTime,
            .unscaledDeltaTime = &m_UnscaledDeltaTime,
            .timeScale = &m_TimeScale,
            .frameCount = &m_FrameCount};
}

// Reads the clock at the call, so it moves within a frame, unlike m_UnscaledTime.
double TimeManager::GetRealtimeSinceStartup() const { return GetTimeSinceStartup() - m_RealtimeStartup; }

// Three settings are stored; the running clocks are not.
template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep");
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TimeManager, 5, false)

TimeManager& GetTimeManager() { return *GetTimeManagerPtr(); }

void RegisterTimeManagerClassLifecycle()
{
    SetClassLifecycleCallbacks(TimeManager::GetClassIDStatic(), &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
}
