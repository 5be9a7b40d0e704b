/*
 * Brings up the object model, the script runtime and a script manager for each test, and deletes
 * what the test made before the engine is stopped.
 */
#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/Internal/RuntimeInitializeOnLoadManager.h"

namespace PlayerScriptTest {

void ScriptRuntimeTest::SetUp()
{
    ObjectTest::TestThing::s_Trace.clear();
    RegisterRuntimeInitializeOnLoadManagerClassLifecycle();
    ObjectTest::RegisterTestClassLifecycles();
    m_Engine.Start({Module::Objects, Module::Scripting});
    // A fatal failure inside Start returns from Start alone, so set-up has to stop here itself.
    if (HasFatalFailure())
        return;
    m_Scripts = Make<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Scripts->GetAssemblyNames().push_back("TestScripts.dll");
    m_Scripts->GetAssemblyNames().push_back("InitOnLoadPlugins.dll");
    // The assembly names have to be in the list before the manager awakes.
    m_Scripts->AwakeFromLoad(kDidLoadFromDisk);
}

void ScriptRuntimeTest::TearDown()
{
    // Includes m_Scripts, which Make recorded too.
    for (Object* object : m_Made)
        DeleteObject(object);
    m_Made.clear();
    m_Engine.Stop();
}

Object* ScriptRuntimeTest::MakeOfClass(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(object);
    return object;
}

}  // namespace PlayerScriptTest
