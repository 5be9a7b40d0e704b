// Named messages sent by script code to a game object's script behaviours: every receiver in component
// order (disabled ones too), the answer whether anyone received it, the walk over children depth first, and
// receivers that destroy their own game object or a sibling on the way.
#include "Runtime/Transil/ObjectServicesForScripts.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/Transform.h"

#include "Platform/Transil/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using LifecycleTest::LoudReceiver;
using LifecycleTest::Receiver;
using LifecycleTest::TakeTrace;
using Strings = std::vector<std::string>;

namespace {

// Receives "NoArgument" by destroying the game object whose ID the test set.
struct Wrecker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Wrecker);
    int32_t m_Id;
    void NoArgument();
    static SInt32 s_Target;
};

SInt32 Wrecker::s_Target = 0;

void Wrecker::NoArgument()
{
    LifecycleTest::g_Trace.push_back("Wrecker");
    if (::Object* target = PPtrToObject(s_Target))
        DestroyObjectImmediate(target);
}

TRANSIL_DEFINE_CLASS(Wrecker, "Game", "MessageWrecker", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(NoArgument);
}

// Two message names of one length whose hashes are equal (0xf2add33d): each must still reach its own method.
struct TwinNames : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TwinNames);
    void First() { LifecycleTest::g_Trace.push_back("OnuEno"); }
    void Second() { LifecycleTest::g_Trace.push_back("OnMgZa"); }
};

TRANSIL_DEFINE_CLASS(TwinNames, "Game", "MessageTwinNames", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD_AS(First, "OnuEno");
    TRANSIL_METHOD_AS(Second, "OnMgZa");
}

class ScriptMessages : public LifecycleTest::ScriptBehaviourTest {
protected:
    void SetUp() override
    {
        ScriptBehaviourTest::SetUp();
        Wrecker::s_Target = 0;
    }

    // A script of the class; a Receiver (or derived) notes `id` in what it records.
    ::TransilBehaviour& Add(Vexil::GameObject& gameObject, ScriptingClassPtr klass, int32_t id = 0)
    {
        ::TransilBehaviour* behaviour = AddScript(gameObject, klass);
        EXPECT_NE(behaviour, nullptr);
        if (id != 0)
            static_cast<Receiver*>(behaviour->GetInstance())->m_Id = id;
        TakeTrace();
        return *behaviour;
    }
};

}  // namespace

TEST_F(ScriptMessages, SendReachesEveryScriptOfTheObjectInComponentOrder)
{
    Vexil::GameObject& gameObject = MakeObject("Target");
    Add(gameObject, Transil::ClassOf<Receiver>(), 1);
    Add(gameObject, Transil::ClassOf<LifecycleTest::Idle>());            // has no such method: skipped
    Add(gameObject, Transil::ClassOf<LoudReceiver>(), 2);                // inherited methods receive too
    Add(gameObject, Transil::ClassOf<Receiver>(), 3).SetEnabled(false);  // disabled scripts still receive
    ::TransilBehaviour* missing = Make<::TransilBehaviour>();            // a behaviour whose script is missing
    gameObject.AddComponentInternal(missing);

    struct Case {
        const char* name;
        Transil::Object* argument;
        Strings expected;
    };
    const Case kCases[] = {
        {"NoArgument", nullptr, {"NoArgument 1", "NoArgument 2", "NoArgument 3"}},
        {"TakeInt", Transil::BoxValue<int32_t>(4), {"TakeInt 4", "TakeInt 4", "TakeInt 4"}},
        // A coroutine target starts on each receiver and runs its first step at once.
        {"Blink", Transil::BoxValue<int32_t>(1), {"Blink 0", "Blink 0", "Blink 0"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SendScriptMessage(gameObject, c.name, c.argument));
        EXPECT_EQ(TakeTrace(), c.expected);
    }
}

TEST_F(ScriptMessages, NamesOfOneHashReachTheirOwnMethods)
{
    ASSERT_EQ(ScriptMessageName("OnuEno").hash, ScriptMessageName("OnMgZa").hash);
    Vexil::GameObject& gameObject = MakeObject("Twins");
    Add(gameObject, Transil::ClassOf<TwinNames>());
    // The class's message cache learns each name on its first send; later sends find it there.
    for (const char* name : {"OnuEno", "OnMgZa", "OnuEno", "OnMgZa"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SendScriptMessage(gameObject, name, nullptr));
        EXPECT_EQ(TakeTrace(), Strings{name});
    }
}

TEST_F(ScriptMessages, SendAnswersFalseWhenNobodyReceives)
{
    Vexil::GameObject& withReceiver = MakeObject("Receiver");
    Add(withReceiver, Transil::ClassOf<Receiver>(), 1);
    Vexil::GameObject& inactive = MakeObject("Inactive");
    Add(inactive, Transil::ClassOf<Receiver>(), 2);
    inactive.SetActive(false);
    Vexil::GameObject& bare = MakeObject("Bare");
    TakeTrace();

    struct Case {
        Vexil::GameObject* target;
        const char* name;
    };
    const Case kCases[] = {
        {&withReceiver, "Unknown"}, {&withReceiver, "noargument"},  // names are matched exactly
        {&withReceiver, ""},        {&inactive, "NoArgument"},     {&bare, "NoArgument"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.target->GetName()) + " " + c.name);
        EXPECT_FALSE(SendScriptMessage(*c.target, c.name, nullptr));
        EXPECT_FALSE(BroadcastScriptMessage(*c.target, c.name, nullptr));
        EXPECT_EQ(TakeTrace(), Strings{});
    }
}

TEST_F(ScriptMessages, BroadcastWalksChildrenDepthFirstAndSkipsInactiveOnes)
{
    Vexil::GameObject& root = MakeObject("Root");
    Add(root, Transil::ClassOf<Receiver>(), 1);
    Vexil::GameObject& first = MakeObject("First", &root);
    Add(first, Transil::ClassOf<Receiver>(), 2);
    Vexil::GameObject& grandchild = MakeObject("Grandchild", &first);
    Add(grandchild, Transil::ClassOf<Receiver>(), 3);
    Vexil::GameObject& empty = MakeObject("Empty", &root);  // no receiver, but its child has one
    Vexil::GameObject& deep = MakeObject("Deep", &empty);
    Add(deep, Transil::ClassOf<Receiver>(), 4);
    Vexil::GameObject& inactive = MakeObject("Inactive", &root);
    Add(inactive, Transil::ClassOf<Receiver>(), 5);
    inactive.SetActive(false);
    TakeTrace();

    EXPECT_TRUE(BroadcastScriptMessage(root, "NoArgument", nullptr));
    EXPECT_EQ(TakeTrace(), (Strings{"NoArgument 1", "NoArgument 2", "NoArgument 3", "NoArgument 4"}));
    // A send stays on the object itself; a broadcast from a level without receivers still finds those below.
    EXPECT_TRUE(SendScriptMessage(root, "NoArgument", nullptr));
    EXPECT_EQ(TakeTrace(), Strings{"NoArgument 1"});
    EXPECT_FALSE(SendScriptMessage(empty, "NoArgument", nullptr));
    EXPECT_TRUE(BroadcastScriptMessage(empty, "NoArgument", nullptr));
    EXPECT_EQ(TakeTrace(), Strings{"NoArgument 4"});
    EXPECT_TRUE(BroadcastScriptMessage(root, "TakeInt", Transil::BoxValue<int32_t>(6)));
    EXPECT_EQ(TakeTrace(), (Strings{"TakeInt 6", "TakeInt 6", "TakeInt 6", "TakeInt 6"}));
}

TEST_F(ScriptMessages, ReceiversThatDestroyObjectsEndTheWalkSafely)
{
    // A receiver destroying its own game object: the send stops there and still answers true.
    Vexil::GameObject& self = MakeObject("Self");
    Add(self, Transil::ClassOf<Wrecker>());
    Add(self, Transil::ClassOf<Receiver>(), 1);
    Wrecker::s_Target = self.GetInstanceID();
    EXPECT_TRUE(SendScriptMessage(self, "NoArgument", nullptr));
    EXPECT_EQ(TakeTrace(), Strings{"Wrecker"});
    EXPECT_EQ(PPtrToObject(Wrecker::s_Target), nullptr);

    // A child's receiver destroying a later sibling: the sibling is skipped, the child's own subtree is not.
    Vexil::GameObject& root = MakeObject("Root");
    Add(root, Transil::ClassOf<Receiver>(), 1);
    Vexil::GameObject& first = MakeObject("First", &root);
    Add(first, Transil::ClassOf<Wrecker>());
    Vexil::GameObject& grandchild = MakeObject("Grandchild", &first);
    Add(grandchild, Transil::ClassOf<Receiver>(), 2);
    Vexil::GameObject& sibling = MakeObject("Sibling", &root);
    Add(sibling, Transil::ClassOf<Receiver>(), 3);
    Vexil::GameObject& last = MakeObject("Last", &root);
    Add(last, Transil::ClassOf<Receiver>(), 4);
    Wrecker::s_Target = sibling.GetInstanceID();
    EXPECT_TRUE(BroadcastScriptMessage(root, "NoArgument", nullptr));
    EXPECT_EQ(TakeTrace(), (Strings{"NoArgument 1", "Wrecker", "NoArgument 2", "NoArgument 4"}));
}

// Each class keeps what its names found: a name it has, one it lacks, names sharing a prefix, and names sent
// after it stopped keeping more all answer as the class's methods do, every time.
TEST_F(ScriptMessages, KeptAnswersStayTheClasssOwnBeyondTheNamesKept)
{
    Vexil::GameObject& gameObject = MakeObject("Target");
    Add(gameObject, Transil::ClassOf<Receiver>(), 1);
    Add(gameObject, Transil::ClassOf<LifecycleTest::Idle>());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(SendScriptMessage(gameObject, "NoArgument", nullptr));
        EXPECT_EQ(TakeTrace(), Strings{"NoArgument 1"});
        EXPECT_FALSE(SendScriptMessage(gameObject, "NoArg", nullptr));
        EXPECT_FALSE(SendScriptMessage(gameObject, "NoArgumentAtAll", nullptr));
        EXPECT_EQ(TakeTrace(), Strings{});
    }
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(SendScriptMessage(gameObject, ("Unknown" + std::to_string(i)).c_str(), nullptr));
    EXPECT_TRUE(SendScriptMessage(gameObject, "TakeInt", Transil::BoxValue<int32_t>(7)));
    EXPECT_TRUE(SendScriptMessage(gameObject, "TakeInt", Transil::BoxValue<int32_t>(8)));
    EXPECT_TRUE(SendScriptMessage(gameObject, "NoArgument", nullptr));
    EXPECT_EQ(TakeTrace(), (Strings{"TakeInt 7", "TakeInt 8", "NoArgument 1"}));
}
