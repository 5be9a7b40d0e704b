#include "Runtime/Transil/TestSupport/TransilTestSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/Exception.h"

namespace TransilTest {

using Transil::InvalidOperationException;
using Transil::kClassAbstract;
using Transil::kClassPublic;
using Transil::ParentClassOf;
using Transil::Raise;
using Transil::String;

int32_t Callee::s_Calls = 0;

TRANSIL_DEFINE_CLASS(Callee, "Game", "Callee", "TestScripts", Transil::Object)
{
    TRANSIL_FIELD(m_Value);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(IsPositive);
    TRANSIL_METHOD(Throw);
    TRANSIL_METHOD(SumVector);
    TRANSIL_METHOD(Describe);
    TRANSIL_METHOD(One);
    TRANSIL_METHOD(Instance);
}

int32_t Callee::Add(int32_t a, int32_t b) { return ++s_Calls, a + b; }
bool Callee::IsPositive(float value) { return ++s_Calls, value > 0; }
void Callee::Throw()
{
    ++s_Calls;
    Raise<InvalidOperationException>("callee refused");
}
float Callee::SumVector(VexilEngine::Vector3 value) { return ++s_Calls, value.x + value.y + value.z; }
String* Callee::Describe(Transil::Object* value)
{
    ++s_Calls;
    return String::New(value != nullptr ? value->m_Class->FullName().c_str() : "null");
}
void Callee::One(int32_t) { ++s_Calls; }
int32_t Callee::Instance(int32_t add) { return ++s_Calls, m_Value + add; }

TRANSIL_DEFINE_CLASS(Walker, "Game", "Walker", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(FixedUpdate);
    TRANSIL_METHOD(Awake);
    TRANSIL_OVERLOAD(OnParticleCollision, void(Walker::*)(VexilEngine::GameObject*));
    TRANSIL_OVERLOAD(OnParticleCollision, void(Walker::*)(VexilEngine::Component*));
    TRANSIL_METHOD(OnBecameVisible);
    TRANSIL_METHOD(OnApplicationPause);
    TRANSIL_METHOD(OnLevelWasLoaded);
    TRANSIL_METHOD(OnApplicationQuit);
    TRANSIL_METHOD(OnRenderImage);
}

TRANSIL_DEFINE_CLASS(FastWalker, "Game", "FastWalker", "TestScripts", Walker)
{
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(OnAnimatorIK);
    TRANSIL_METHOD(OnTriggerEnter);
}

TRANSIL_DEFINE_CLASS(ParticleWatcher, "Game", "ParticleWatcher", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnParticleCollision);
}

TRANSIL_DEFINE_CLASS(Settings, "Game", "Settings", "TestScripts", VexilEngine::ScriptableObject) {}

TRANSIL_DEFINE_RECORD(AbstractWalker, "Game", "AbstractWalker", "TestScripts",
                      &ParentClassOf<VexilEngine::TransilBehaviour>, Reference, kClassPublic | kClassAbstract)
{
}

TRANSIL_DEFINE_CLASS(NotAScript, "Game", "NotAScript", "TestScripts", Transil::Object) {}
TRANSIL_DEFINE_CLASS(Transform, "Game", "Transform", "TestScripts", VexilEngine::TransilBehaviour) {}
TRANSIL_DEFINE_CLASS(Loose, "", "Loose", "TestScripts", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(Collide89262, "Game", "Collide89262", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}
TRANSIL_DEFINE_CLASS(Collide197103, "Game", "Collide197103", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(LateUpdate);
}

void TransilEngineTest::SetUp()
{
    ManagerSystemTest::SetUp();
    RegisterObjectModelClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    SetMainThreadID(CurrentThreadID());
    RegisterScriptingAPIClasses();
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    Callee::s_Calls = 0;
}

void TransilEngineTest::TearDown()
{
    DropManager();
    ScriptingRuntimeShutdown();
    CleanupMessageHandlerTable();
    ManagerSystemTest::TearDown();
}

TransilManager& TransilEngineTest::MakeManager()
{
    DropManager();
    m_Manager = Make<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Manager);
    m_Manager->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Manager->GetAssemblyNames().push_back("TestScripts.dll");
    m_Manager->AwakeFromLoad(kDidLoadFromDisk);
    return *m_Manager;
}

void TransilEngineTest::DropManager()
{
    if (m_Manager != nullptr)
        DeleteObject(m_Manager);
    m_Manager = nullptr;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace TransilTest
