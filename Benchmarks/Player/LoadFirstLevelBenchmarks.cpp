// The player's first-level load on the built-in data, as the headless player starts it: "mainData" and
// "sharedassets0.assets" read on the loading thread and integrated on the main thread until everything is
// complete. Timed is the load alone; starting the engine before it and shutting it down after it are not.
// The time column is wall time and the CPU column the whole process's CPU time over the same load, so the
// difference is time the load spent waiting rather than working.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <string>

#ifndef VEXIL_BUILTIN_DATA_FOLDER
#error "VEXIL_BUILTIN_DATA_FOLDER names the built-in Data folder"
#endif

namespace {

double s_VirtualTime = 0.0;
double VirtualTimeSinceStartup() { return s_VirtualTime; }

// The engine's log would drown the figures.
int QuietConsole(int, const char*, va_list) { return 0; }

void PreInitializeOnce()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    SetPlayerClockHooks({.getTimeSinceStartup = &VirtualTimeSinceStartup});
    InstallRuntimeHooks();
    EnginePreInit();
    RegisterHeadlessKeyboardInternalCalls();
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    SetConsoleOutputHook(&QuietConsole);
}

void StopEngine()
{
    if (GetPersistentManagerPtr() != nullptr)
        PlayerCleanup(true);
    else
        ScriptingRuntimeShutdown();
}

bool StartEngine()
{
    // Shutting down clears the class registry, so the classes without a library of the player's own go in
    // again for every start.
    RegisterQualitySettingsClassLifecycle();
    RegisterRuntimeClassLifecycles();
    if (!ScriptingRuntimeInitialize())
        return false;
    // The bundle is the folder that holds "Data".
    const std::string data = VEXIL_BUILTIN_DATA_FOLDER;
    const std::string bundle = data.substr(0, data.rfind('/'));
    if (PlayerInitEngineNoGraphics(data, bundle) && PlayerInitEngineGraphics())
        return true;
    StopEngine();
    return false;
}

}  // namespace

static void BM_LoadFirstLevel(benchmark::State& state)
{
    PreInitializeOnce();
    for (auto _ : state) {
        state.PauseTiming();
        s_VirtualTime = 0.0;
        if (!StartEngine()) {
            state.SkipWithError("the engine did not start on the built-in data");
            break;
        }
        state.ResumeTiming();

        LoadFirstLevel();

        state.PauseTiming();
        StopEngine();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_LoadFirstLevel)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
