#pragma once
// The game benchmarks' start: the script engine (the shared start-up, with the player's, the renderers' and the
// meshes' classes, so that a benchmark may run frames on a time manager over sprites and texts) with a script manager that opened "VexilEngine.dll" and "Game.dll",
// the behaviour managers, the save library's handlers, and the application's
// folders under a fresh temporary root, so no benchmark reaches the user's saves. Once per process.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

#include "Game/Profile/Saves/SaveGameManager.h"

#include "Packages/SaveFiles/Coffer.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Player/PlayerRegistration.h"
#include "Runtime/Renderers/RenderersRegistration.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& GameBenchmarkRoot()
{
    static std::string root;
    return root;
}

inline void RegisterGameBenchmarkClasses()
{
    RegisterPlayerClassLifecycles();
    RegisterRendererClassLifecycles();
    RegisterMeshClassLifecycles();
    RegisterMeshRendererClassLifecycles();
}

inline void StartGameBenchmarkEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    char pattern[] = "/tmp/GameBenchXXXXXX";
    if (mkdtemp(pattern) != nullptr) {
        const_cast<std::string&>(GameBenchmarkRoot()) = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(GameBenchmarkRoot(), ignored);
        });
    }
    SetApplicationRootPath(GameBenchmarkRoot().empty() ? "/nonexistent" : GameBenchmarkRoot().c_str());
    StartScriptEngine(&RegisterGameBenchmarkClasses);
    StartScriptAssemblies({"VexilEngine.dll", "Game.dll"});
    Packages::Coffer::initialised = true;  // no start-up prefab here: the handlers are registered directly
    Packages::CofferInit::Init();
    // The store's log lines (a missing folder at the first start) are not part of what is timed.
    Game::SaveStoreLogHooks::s_Log = [](int, const std::string&) {};
}
