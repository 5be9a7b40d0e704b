#pragma once
// TimeManager: the global manager that keeps the game clock. The player loop calls Update once per frame (the
// dynamic, frame time follows the real clock, scaled and clamped) and then StepFixedTime until it answers
// false; during each fixed step the fixed record is the active one. Scripts, the axes and the modules read the
// active record. Real time comes from GetTimeSinceStartup (PlayerClockHooks.h), so tests run it on a virtual clock.
// Main thread.
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingAPI/ClockReadings.h"

class TimeManager : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager)
public:
    // One clock: seconds as doubles, the deltas as floats.
    struct TimeHolder {
        double m_CurFrameTime = 0.0;
        double m_LastFrameTime = 0.0;
        float m_DeltaTime = 0.0f;
        float m_SmoothDeltaTime = 0.0f;
        float m_SmoothingWeight = 0.0f;
        float m_InvDeltaTime = 0.0f;
    };

    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMinimumFixedDeltaTime = 0.0001f;
    static constexpr float kMaximumFixedDeltaTime = 10.0f;
    static constexpr float kMaximumTimeScale = 100.0f;
    // The step of the first frame after a restart of the frame timing, times the time scale.
    static constexpr float kNominalFrameDeltaTime = 0.02f;
    // Elapsed real time below this still advances the clock by it (times the time scale).
    static constexpr float kMinimumDeltaTime = 0.00001f;

    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override;

    // Fills the object model's clock seam when the manager comes to life; empties it when it goes.
    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;
    // Clamps the fixed step to 0.0001..10 and raises the maximum delta to at least it.
    void CheckConsistency() override;

    // The per-frame update: advances the dynamic time (the first frame after a reset or a level load does not).
    void Update();
    // True when one fixed step is due; the fixed record is then active until the next false answer.
    bool StepFixedTime();
    // Back to time 0; a level start also gives the dynamic record the nominal 0.02 s delta.
    void ResetTime(bool levelStart);
    // A level was loaded: time since level load restarts, the next frame does not advance.
    void DidLoadLevel();
    // The next advancing frame moves by one nominal step (after a pause, instead of the paused interval).
    void RestartFrameTiming();

    // Clamped silently to 0.0001..10; raises the maximum delta to at least the value.
    void SetFixedDeltaTime(float value);
    // 0 to 100; another value is refused with a logged error and the scale stays.
    void SetTimeScale(float value);
    // Seconds of real time since the last reset.
    double GetRealtimeSinceStartup() const;

    // The active record: the fixed one inside a fixed step, the dynamic one otherwise.
    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    double GetLastTime() const { return m_ActiveTime.m_LastFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    // The records themselves.
    double GetFixedTime() const { return m_FixedTime.m_CurFrameTime; }
    double GetDynamicTime() const { return m_DynamicTime.m_CurFrameTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    const TimeHolder& GetFixedTimeHolder() const { return m_FixedTime; }
    const TimeHolder& GetDynamicTimeHolder() const { return m_DynamicTime; }
    const TimeHolder& GetActiveTimeHolder() const { return m_ActiveTime; }

    // Both count calls of Update, the non-advancing first frame included.
    SInt32 GetFrameCount() const { return m_FrameCount; }
    SInt32 GetRenderFrameCount() const { return m_RenderFrameCount; }
    bool IsUsingFixedTimeStep() const { return m_InFixedStep; }
    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    // Active time since the last DidLoadLevel.
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }
    // Real time since the last reset, as of the last Update, and its change over that Update.
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    // The real time at which dynamic time 0 was.
    double GetZeroTime() const { return m_ZeroTime; }
    // Where the script layer may read this manager's values in place (ClockReadings.h): the active record's,
    // the unscaled delta, the scale and the frame count. Published while this manager keeps the clock.
    VexilEngine::ClockReadings GetClockReadings() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrameAfterReset = true;
    bool m_RestartFrameTiming = true;
    bool m_FirstFixedFrameAfterReset = true;
    SInt32 m_FrameCount = 0;
    SInt32 m_RenderFrameCount = 0;
    double m_ZeroTime = 0.0;
    double m_RealtimeStartup = 0.0;
    double m_LevelLoadOffset = 0.0;
    double m_UnscaledTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = 1.0f / 3.0f;
};

// The manager in context slot 7; null before the global managers exist. In line: scripts read the clock
// every frame.
inline TimeManager* GetTimeManagerPtr() { return GetManagerInSlot<TimeManager>(ManagerContext::kTimeManager); }
// The manager in context slot 7; callers run only while it exists.
TimeManager& GetTimeManager();

// Registers class 5 with the class registry's lifecycle callbacks.
void RegisterTimeManagerClassLifecycle();
