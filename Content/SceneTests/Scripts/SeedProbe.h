#pragma once
// The seeded-run scene's script (assembly "SceneTests"): it logs, on lines beginning "[seeded] ", what a run's
// seed and start time give the scripts (the engine's generator, an unseeded System.Random, Guid.NewGuid, the
// calendar) and how the real-time clocks follow the virtual clock, so that two runs with one seed and one --now
// must log the same.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SceneTests {

// In Start: the draws and the calendar (to the second: the programs' virtual clocks start a frame apart); in frame
// m_ClockFrame: how far the calendar and the real-time clock have moved since Start.
struct SeedProbe : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SeedProbe);
    TRANSIL_DECLARE_FIELD(int32_t, m_ClockFrame);
    TRANSIL_DECLARE_FIELD(int64_t, m_StartTicks, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_StartRealtime, .Flags(Transil::kFieldPrivate));

    void Start();
    void Update();
};

}  // namespace SceneTests
