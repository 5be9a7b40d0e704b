#pragma once
// The internal calls' native bodies as a test brings them up (TestSupport/EngineTestScope.h).
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

namespace Module {

// The engine's internal calls, registered by the script runtime as it starts (the programs' registration list).
inline constexpr EngineTestModule ScriptingBindings{
    .name = "ScriptingBindings",
    .needs = {&Scripting},
    .start = [] { SetInternalCallRegistrationList(&RegisterScriptingBindings); },
};

}  // namespace Module
