// libFuzzer entry for the player's data: each input replaces files of a copy of the built-in data folder, and
// the engine starts headless on it, loads the first level, runs a few player loops on a virtual clock and shuts
// down, all in this process. The engine must run or refuse the data without a crash, a hang, a leak or a
// double free, and start again for the next input.
//
// MainDataFuzzer replaces "mainData". LevelFileFuzzer replaces the level files the run reads; its first byte
// picks which (even or odd), the rest of the input is the file:
// - even: the first level's "sharedassets0.assets", which its load reads beside mainData: the run loads the
//   first level and plays a few loops;
// - odd: "level0" (build-settings level 1), which nothing in the built-in data loads, and the shared assets too
//   (the start-up reads them whatever level comes first): the run loads it, as a script's level change would,
//   in place of the first level, and plays a few loops in it.
// Writing a file the run never opens would leave the engine nothing to fail on. Each input is loaded as one
// level, once: an input of a whole shared-assets file (some 390 KB, its shaders parsed on load), written to both
// files and loaded as both levels, took twice the time of its first load, on top of the engine's start and
// shutdown (some fifty milliseconds of every run in the sanitizer build).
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
#include <vector>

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

// The data files the input may replace, in the order of VEXIL_FUZZ_DATA_FILES.
std::vector<std::string> DataFileNames()
{
    std::vector<std::string> names;
    const std::string list = VEXIL_FUZZ_DATA_FILES;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    std::ofstream file(JoinPath(JoinPath(s_Bundle, "Data"), name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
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
    static const std::vector<std::string> names = DataFileNames();
    // The level the input is: the first (its shared assets), or the file its first byte picks, written with the
    // files before it (the level file with the shared assets the start-up reads).
    size_t replaced = 0;
    if (names.size() > 1) {
        if (size == 0)
            return 0;
        replaced = data[0] % names.size();
        ++data;
        --size;
    }
    for (size_t i = 0; i <= replaced; ++i)
        WriteFile(names[i], data, size);
    s_VirtualTime = 0.0;
    // Shutting down clears the class registry, so the classes without a library of the player's own go in again
    // for every input; else the second input's cameras would find no camera manager.
    RegisterQualitySettingsClassLifecycle();
    RegisterRuntimeClassLifecycles();
    if (!ScriptingRuntimeInitialize())
        abort();
    const std::string folder = JoinPath(s_Bundle, "Data");
    if (PlayerInitEngineNoGraphics(folder, s_Bundle) && PlayerInitEngineGraphics()) {
#ifdef VEXIL_FUZZ_LOAD_SECOND_LEVEL
        if (replaced == 1)
            LoadSecondLevel();
        else
            LoadFirstLevel();
#else
        LoadFirstLevel();
#endif
        PlayFrames();
    }
    // Whatever started is taken down, so the next input starts the engine afresh.
    if (GetPersistentManagerPtr() != nullptr)
        PlayerCleanup(true);
    else
        ScriptingRuntimeShutdown();
    return 0;
}
