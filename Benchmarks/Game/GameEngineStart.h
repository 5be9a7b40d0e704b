#pragma once
// The script engine with the game's image and the behaviour managers, started once per benchmark run for every
// game benchmark file.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

inline void StartGameEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartScriptEngine();
    StartScriptAssemblies({"VexilEngine.dll", "Game.dll"});
}
