#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cstdio>

namespace TweenTest {

double TweenEngineTest::s_Now = 0.0;
std::vector<std::string> g_Calls;

namespace {
double VirtualClock() { return TweenEngineTest::s_Now; }

template <class T>
T* Make(std::vector<::Object*>& made)
{
    auto* object =
        static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    made.push_back(object);
    return object;
}
}  // namespace

void TweenEngineTest::SetUp()
{
    RegisterHeadlessKeyboardInternalCalls();
    s_Now = 1.0;
    SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock});
    m_Engine.Start({Module::Objects, Module::Scripting, Module::ScriptingBindings, Module::Player, Module::Renderers,
                    Module::Meshes, Module::MeshRenderers, Module::Textures, Module::TextureObjects, Module::Rendering,
                    Module::ScreenEffects});
    if (HasFatalFailure())
        return;
    m_Delayed = Make<DelayedCallManager>(m_Made);
    m_Scripts = Make<TransilManager>(m_Made);
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Scripts->GetAssemblyNames().push_back("Packages.dll");
    m_Scripts->GetAssemblyNames().push_back("TestScripts.dll");
    m_Scripts->AwakeFromLoad(kDidLoadFromDisk);
    m_Time = Make<TimeManager>(m_Made);
    m_Time->AwakeFromLoad(kDidLoadFromDisk);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    Packages::HashTween::Stop();
    g_Calls.clear();
    Frame(0.0);
}

void TweenEngineTest::TearDown()
{
    if (m_Time != nullptr)
        Packages::HashTween::Stop();
    // The scene's objects, the test's and those the code under it made, go as a scene unload takes them.
    ObjectTest::DestroyEveryGameObject();
    GetManagerContext() = ManagerContext();
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        DeleteObject(*it);
    m_Made.clear();
    // Then the assets they left (the textures, materials and meshes made by script), as the player's shutdown does.
    ObjectTest::DeleteEveryObject();
    m_Engine.Stop();
    ResetPlayerHooks();
}

void TweenEngineTest::Frame(double dt) { m_Loop.Frame(dt); }

void TweenEngineTest::Frames(int count, double dt) { m_Loop.Frames(count, dt); }

VexilEngine::GameObject* TweenEngineTest::MakeObject(const char* name)
{
    return Transil::New<VexilEngine::GameObject>(Transil::String::New(name));
}

std::string Text(Transil::Object* value)
{
    if (value == nullptr)
        return "null";
    return Transil::String::ToUtf8(Transil::ObjectToString(value));
}

void Listener::OnStart() { g_Calls.push_back("OnStart"); }
void Listener::OnStep() { g_Calls.push_back("OnStep"); }
void Listener::OnDone() { g_Calls.push_back("OnDone"); }
void Listener::OnValue(Transil::Object* value) { g_Calls.push_back("OnValue " + Text(value)); }
void Listener::OnNote(Transil::Object* value) { g_Calls.push_back("OnNote " + Text(value)); }

TRANSIL_DEFINE_CLASS(Listener, "Game", "TweenListener", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnStart);
    TRANSIL_METHOD(OnStep);
    TRANSIL_METHOD(OnDone);
    TRANSIL_METHOD(OnValue);
    TRANSIL_METHOD(OnNote);
}

namespace {

std::string Said(VexilEngine::Component* self, const char* call, double value)
{
    char number[32];
    std::snprintf(number, sizeof(number), "%.9g", value);
    return Transil::String::ToUtf8(self->get_gameObject()->get_name()) + " " + call + " " + number;
}

}  // namespace

void Glider::StepTowardsTarget(float t) { g_Calls.push_back(Said(this, "Step", t)); }
void Glider::PositionAcquired()
{
    g_Calls.push_back(Transil::String::ToUtf8(get_gameObject()->get_name()) + " Acquired");
}
void Glider::StepAsDouble(double t) { g_Calls.push_back(Said(this, "Double", t)); }
void GliderEcho::StepTowardsTarget(float t) { g_Calls.push_back(Said(this, "Echo", t)); }
Fault g_Fault = Fault::Throw;
void GliderFault::StepTowardsTarget(float t)
{
    g_Calls.push_back(Said(this, "Fault", t));
    if (g_Fault == Fault::Throw)
        Transil::Raise<Transil::InvalidOperationException>("the step is refused");
    VexilEngine::Object::DestroyImmediate(get_gameObject());
}

TRANSIL_DEFINE_CLASS(Glider, "Game", "TweenGlider", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(StepTowardsTarget);
    TRANSIL_METHOD(PositionAcquired);
    TRANSIL_METHOD(StepAsDouble);
}
TRANSIL_DEFINE_CLASS(GliderEcho, "Game", "TweenGliderEcho", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(StepTowardsTarget);
}
TRANSIL_DEFINE_CLASS(GliderFault, "Game", "TweenGliderFault", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(StepTowardsTarget);
}

}  // namespace TweenTest
