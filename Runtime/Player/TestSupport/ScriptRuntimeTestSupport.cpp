#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/Internal/RuntimeInitializeOnLoadManager.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

namespace PlayerScriptTest {

void ScriptRuntimeTest::SetUp()
{
    ObjectSystemTest::SetUp();
    GetManagerContext() = ManagerContext();
    RegisterObjectModelClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    RegisterRuntimeInitializeOnLoadManagerClassLifecycle();
    ObjectTest::RegisterTestClasses();  // also builds the registry
    GetManagerContext().InitializeClassIDs();
    InitializeMessageHandlers();
    SetMainThreadID(CurrentThreadID());
    RegisterScriptingAPIClasses();
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    m_Scripts = Make<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Scripts->GetAssemblyNames().push_back("TestScripts.dll");
    m_Scripts->GetAssemblyNames().push_back("InitOnLoadPlugins.dll");
    m_Scripts->AwakeFromLoad(kDidLoadFromDisk);
}

void ScriptRuntimeTest::TearDown()
{
    for (Object* object : m_Made)
        DeleteObject(object);
    m_Made.clear();
    ScriptingRuntimeShutdown();
    CleanupMessageHandlerTable();
    GetManagerContext() = ManagerContext();
    ObjectSystemTest::TearDown();
}

Object* ScriptRuntimeTest::MakeOfClass(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(object);
    return object;
}

}  // namespace PlayerScriptTest
