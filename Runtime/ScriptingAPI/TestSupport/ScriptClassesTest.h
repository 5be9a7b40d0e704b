#pragma once
// The script classes' tests: a script runtime with the engine's script classes registered, started once for a
// suite (a suite that registers more, internal calls say, does so after this one's start).
#include "Runtime/ScriptingAPI/ScriptingAPI.h"

#include "Platform/Transil/RuntimeApi.h"

#include <gtest/gtest.h>

namespace TestSupport {

class ScriptClassesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RuntimeApi::Initialize("Transil Root Domain");
        RegisterScriptingAPIClasses();
    }
};

}  // namespace TestSupport
