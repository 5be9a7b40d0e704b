// libFuzzer entry for the player's data: each input replaces files of a copy of the built-in data folder, and
// the engine starts headless on it, loads the first level, runs a few player loops on a virtual clock and shuts
// down, all in this process. The engine must run or refuse the data without a crash, a hang, a leak or a
// double free, and start again for the next input.
//
// MainDataFuzzer replaces "mainData". LevelFileFuzzer replaces the level files the run reads: the first
// level's "sharedassets0.assets", which its load reads beside mainData, and "level0" (build-settings level 1),
// which nothing in the built-in data loads: so the run loads it, as a script's level change would, and plays
// a few more loops in it. Writing a file the run never opens would leave the engine nothing to fail on.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Persistence/LoadLevelOperation.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#ifndef VEXIL_FUZZ_DATA_FILES
#error "VEXIL_FUZZ_DATA_FILES names the data files the input replaces, separated by commas"
#endif

namespace {

constexpr int kFrames = 4;
constexpr double kFrameSeconds = 1.0 / 60.0;

double s_VirtualTime = 0.0;
double VirtualTimeSinceStartup() { return s_VirtualTime; }

std::string s_Bundle;

// The log is the engine's business, not the fuzzer's: keep the output quiet.
int QuietConsole(int, const char*, va_list) { return 0; }

void InitializeOnce()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    s_Bundle = "/tmp/vexil-player-fuzz-" + std::to_string(getpid()) + "/Vexil.app";
    // The copy of the data goes when the run ends normally; a crash leaves it beside the crashing input.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(s_Bundle).parent_path(), ignored);
    });
    const std::string data = JoinPath(s_Bundle, "Data");
    std::error_code error;
    std::filesystem::create_directories(data, error);
    std::filesystem::copy(VEXIL_BUILTIN_DATA_FOLDER, data,
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive,
                          error);
    if (error) {
        fprintf(stderr, "PlayerDataFuzzer: cannot copy the built-in data from %s: %s\n", VEXIL_BUILTIN_DATA_FOLDER,
                error.message().c_str());
        abort();
    }
    SetPlayerClockHooks({.getTimeSinceStartup = &VirtualTimeSinceStartup});
    InstallRuntimeHooks();
    EnginePreInit();
    RegisterHeadlessKeyboardInternalCalls();
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    if (getenv("VEXIL_FUZZ_VERBOSE") == nullptr)
        SetConsoleOutputHook(&QuietConsole);
}

void WriteInput(const uint8_t* data, size_t size)
{
    const std::string names = VEXIL_FUZZ_DATA_FILES;
    for (size_t start = 0; start <= names.size();) {
        const size_t end = std::min(names.find(',', start), names.size());
        std::ofstream file(JoinPath(JoinPath(s_Bundle, "Data"), names.substr(start, end - start)),
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        start = end + 1;
    }
}

void PlayFrames()
{
    for (int frame = 0; frame < kFrames; ++frame) {
        s_VirtualTime += kFrameSeconds;
        PlayerLoop(false, true, nullptr);
    }
}

#ifdef VEXIL_FUZZ_LOAD_SECOND_LEVEL
// Build-settings level 1 ("level0") replacing the first, resolved and loaded as the script call does, and
// finished before the loops go on.
void LoadSecondLevel()
{
    std::string levelPath, sharedAssetsPath;
    int levelIndex = -1;
    if (!ResolveLevel("", 1, levelPath, sharedAssetsPath, levelIndex))
        return;
    LoadLevelOperation* operation =
        LoadLevelOperation::Create(levelPath, sharedAssetsPath, levelIndex, LoadLevelOperation::kLoadLevelSingle, true);
    PreloadManager::Instance().CompleteAll();
    operation->Release();
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InitializeOnce();
    WriteInput(data, size);
    s_VirtualTime = 0.0;
    // Shutting down clears the class registry, so the classes without a library of the player's own go in again
    // for every input; else the second input's cameras would find no camera manager.
    RegisterQualitySettingsClassLifecycle();
    RegisterRuntimeClassLifecycles();
    if (!ScriptingRuntimeInitialize())
        abort();
    const std::string folder = JoinPath(s_Bundle, "Data");
    if (PlayerInitEngineNoGraphics(folder, s_Bundle) && PlayerInitEngineGraphics()) {
        LoadFirstLevel();
        PlayFrames();
#ifdef VEXIL_FUZZ_LOAD_SECOND_LEVEL
        LoadSecondLevel();
        PlayFrames();
#endif
    }
    // Whatever started is taken down, so the next input starts the engine afresh.
    if (GetPersistentManagerPtr() != nullptr)
        PlayerCleanup(true);
    else
        ScriptingRuntimeShutdown();
    return 0;
}
