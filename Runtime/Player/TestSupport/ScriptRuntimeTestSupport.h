#pragma once
// A fresh object model, script runtime and script manager per test, for player code that calls script
// methods or makes script objects. The manager opens the engine assembly, "TestScripts" and
// "InitOnLoadPlugins" (a second game assembly).
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include <vector>

class TransilManager;

namespace PlayerScriptTest {

class ScriptRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A default-created object, deleted at tear-down.
    template <class T>
    T* Make()
    {
        return static_cast<T*>(MakeOfClass(T::GetClassIDStatic()));
    }
    Object* MakeOfClass(int classID);

    EngineTestScope m_Engine;
    TransilManager* m_Scripts = nullptr;
    std::vector<Object*> m_Made;
};

}  // namespace PlayerScriptTest
