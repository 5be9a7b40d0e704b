#pragma once
// The script runtime as a test brings it up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include <gtest/gtest.h>

namespace Module {

// The engine side of script objects (text assets, scripts, script behaviours) and the engine's script classes;
// the script runtime, started once the classes are, on the calling thread as the main thread. Internal calls a
// test adds (RegisterInternalCall, SetInternalCallRegistrationList) go in before Start, or in the start stage
// of a module listed after this one (Module::ScriptingBindings).
inline constexpr EngineTestModule Scripting{
    .name = "Scripting",
    .needs = {&Objects},
    .start = [] { SetMainThreadID(CurrentThreadID()); },
    .registerClasses =
        [] {
            RegisterTransilEngineClassLifecycles();
            RegisterScriptingAPIClasses();
        },
    .install = [] { ASSERT_TRUE(ScriptingRuntimeInitialize()); },
    .stop = &ScriptingRuntimeShutdown,
};

}  // namespace Module
