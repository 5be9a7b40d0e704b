#include "Runtime/Platform/iOS/TestSupport/ScriptMessageQueueTestSupport.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/iOS/Internal/ScriptMessageQueue.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Object.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace ScriptMessageTest {

std::vector<std::string> g_Heard;
bool Listener::s_KeepQueueing = false;
void (*Listener::s_DuringDelivery)() = nullptr;

std::string Describe(ScriptingObjectPtr value)
{
    if (value == nullptr)
        return "null";
    Transil::Object* object = static_cast<Transil::Object*>(value);
    const std::string name = object->m_Class->FullName();
    if (name == "System.Int32")
        return "Int32 " + std::to_string(*static_cast<int32_t*>(Transil::UnboxAddress(object)));
    if (name == "System.Single") {
        char text[32];
        snprintf(text, sizeof(text), "Single %g", double(*static_cast<float*>(Transil::UnboxAddress(object))));
        return text;
    }
    if (name == "System.String")
        return "String " + static_cast<Transil::String*>(value)->ToUtf8();
    if (name == "System.Object[]") {
        ScriptingArrayPtr array = static_cast<ScriptingArrayPtr>(value);
        std::string text = "[";
        for (SInt32 i = 0; i < ScriptingArrayLength(array); ++i)
            text += (i != 0 ? ", " : "") + Describe(ScriptingArrayGetObject(array, i));
        return text + "]";
    }
    return name;
}

namespace {
std::string OwnName(Listener* listener)
{
    ::TransilBehaviour* behaviour = static_cast<::TransilBehaviour*>(ScriptingObjectGetCachedPtr(listener));
    return behaviour != nullptr ? behaviour->GetGameObject().GetName() : std::string();
}
}  // namespace

void Listener::Hear(Transil::Object* value) { g_Heard.push_back("Hear " + Describe(value)); }

void Listener::Ping() { g_Heard.push_back("Ping"); }

void Listener::Echo(int32_t remaining)
{
    g_Heard.push_back("Echo " + std::to_string(remaining));
    if (remaining > 0)
        ScriptMessageQueue::Get().Add(OwnName(this).c_str(), "Echo", ScriptMessageArgument::Integer(remaining - 1));
}

void Listener::Forever()
{
    g_Heard.push_back("Forever");
    if (s_KeepQueueing)
        ScriptMessageQueue::Get().Add(OwnName(this).c_str(), "Forever", ScriptMessageArgument());
}

void Listener::Refuse()
{
    g_Heard.push_back("Refuse");
    Transil::Raise<Transil::InvalidOperationException>("message refused");
}

void Listener::Vanish()
{
    g_Heard.push_back("Vanish");
    ::TransilBehaviour* behaviour = static_cast<::TransilBehaviour*>(ScriptingObjectGetCachedPtr(this));
    if (behaviour != nullptr)
        DestroyObjectImmediate(behaviour->GetGameObjectPtr());
}

void Listener::Block()
{
    g_Heard.push_back("Block");
    if (s_DuringDelivery != nullptr)
        s_DuringDelivery();
}

TRANSIL_DEFINE_CLASS(Listener, "Game", "MessageQueueListener", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(Hear);
    TRANSIL_METHOD(Ping);
    TRANSIL_METHOD(Echo);
    TRANSIL_METHOD(Forever);
    TRANSIL_METHOD(Refuse);
    TRANSIL_METHOD(Vanish);
    TRANSIL_METHOD(Block);
}

void ScriptMessageQueueTest::SetUp()
{
    ScriptRuntimeTest::SetUp();
    if (HasFatalFailure())
        return;
    Make<DelayedCallManager>();
    g_Heard.clear();
    Listener::s_KeepQueueing = false;
    Listener::s_DuringDelivery = nullptr;
    // The queue lives for the process: nothing an earlier test left may reach this one.
    LogCapture quiet;
    ScriptMessageQueue::Get().Drain();
    ScriptMessageQueue::Get().Drain();
}

void ScriptMessageQueueTest::TearDown()
{
    Listener::s_KeepQueueing = false;
    {
        LogCapture quiet;
        ScriptMessageQueue::Get().Drain();
    }
    for (SInt32 id : m_Roots)
        if (Object* root = GetInstanceIDMap()->FindObject(id))
            DestroyGameObjectHierarchy(*static_cast<Vexil::GameObject*>(root));
    m_Roots.clear();
    Listener::s_DuringDelivery = nullptr;
    g_Heard.clear();
    ScriptRuntimeTest::TearDown();
}

Vexil::GameObject& ScriptMessageQueueTest::MakeListener(const char* name, Vexil::GameObject* parent)
{
    Vexil::GameObject& gameObject = CreateGameObject(name, true, 0, "Transform", nullptr);
    if (parent != nullptr)
        gameObject.FindTransform()->SetParent(parent->FindTransform());
    else
        m_Roots.push_back(gameObject.GetInstanceID());
    std::string error;
    EXPECT_NE(AddComponent(gameObject, ::TransilBehaviour::GetClassIDStatic(), Listener::StaticClass(), &error),
              nullptr)
        << error;
    return gameObject;
}

std::string ScriptMessageQueueTest::Drain()
{
    LogCapture log;
    ScriptMessageQueue::Get().Drain();
    return log.Stop();
}

}  // namespace ScriptMessageTest
