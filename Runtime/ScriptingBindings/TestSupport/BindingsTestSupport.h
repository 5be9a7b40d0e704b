#pragma once
// The script behaviour fixtures of the bindings' tests: the headless keyboard's and the bindings' internal calls
// are registered before the script runtime starts, so that script code reaches the engine through them;
// RuntimeBindingsTest registers the engine's runtime classes and the default resources as well (its users clean
// the resources up after their tear-down).
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

class BindingsTest : public LifecycleTest::ScriptBehaviourTest {
protected:
    void SetUp() override
    {
        RegisterHeadlessKeyboardInternalCalls();
        SetInternalCallRegistrationList(&RegisterScriptingBindings);
        ScriptBehaviourTest::SetUp();
    }
};

class RuntimeBindingsTest : public BindingsTest {
protected:
    void RegisterClasses() override
    {
        InitializeDefaultResourceRegistry();
        RegisterRuntimeClassLifecycles();
    }
};
