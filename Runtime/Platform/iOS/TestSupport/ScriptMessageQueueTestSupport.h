#pragma once
// The script messages' fixture: a fresh object system and script runtime with the behaviour managers, game
// objects carrying a Listener script, and a drain whose console output the test reads.
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include <string>
#include <vector>

namespace Vexil {
class GameObject;
}

namespace ScriptMessageTest {

// "<Method> <what it received>", in call order.
extern std::vector<std::string> g_Heard;

// "null", "Int32 7", "Single 1.5", "String <text>", "[<element>, ...]" for an object array.
std::string Describe(ScriptingObjectPtr value);

struct Listener : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Listener);
    int32_t m_Id;
    void Hear(Transil::Object* value);
    // No parameter: a message that carries no value (null) reaches such a method.
    void Ping();
    // Queues Echo(remaining - 1) to its own game object while remaining is above 0.
    void Echo(int32_t remaining);
    // Queues itself again while s_KeepQueueing.
    void Forever();
    // Throws a script exception ("message refused").
    void Refuse();
    // Destroys its own game object.
    void Vanish();
    // Runs s_DuringDelivery inside the script call.
    void Block();

    static bool s_KeepQueueing;
    static void (*s_DuringDelivery)();
};

class ScriptMessageQueueTest : public PlayerScriptTest::ScriptRuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform and a Listener, child of `parent` when given.
    Vexil::GameObject& MakeListener(const char* name, Vexil::GameObject* parent = nullptr);
    // Drains the queue and answers what the drain printed.
    static std::string Drain();

    std::vector<SInt32> m_Roots;
};

}  // namespace ScriptMessageTest
