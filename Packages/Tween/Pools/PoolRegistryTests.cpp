// The registry: names derived from the game object, creation through the registry, a second pool of a taken
// name (and its destruction leaving the first registered), the missing-name error, creation callbacks and the
// refusing members.
#include "Packages/Tween/Pools/TestSupport/PoolTestSupport.h"

#include "Platform/Transil/Exception.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Poolcraft;
using Transil::String;
using VexilEngine::GameObject;

namespace {

// Checks the pool registry from the outside: the tests make pools through game objects or through
// Create and then query the one registry that Pools() returns. A pool registers while it is being
// created, so a test only has to make the object before it looks the name up. Refusals are
// compared as text through PoolRegistryRaisedText, while console messages are read from a
// ConsoleCapture that is set up before the call expected to log.
class PoolRegistryTest : public PoolTest::PoolEngineTest {
protected:
    static SpawnPoolsDict* Pools() { return PoolRegistry::get_Pools(); }
};

// Turns a raised script exception into its description so that type and message are compared in
// one string. The fixed text for the quiet case makes a missing exception show up as a readable
// mismatch.
std::string PoolRegistryRaisedText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Transil::ScriptException& e) {
        return Transil::DescribeException(static_cast<Transil::Exception*>(e.Get()));
    }
    return "nothing raised";
}

}  // namespace

TEST_F(PoolRegistryTest, PoolsTakeTheirNamesFromTheirObjects)
{
    MakePool("BulletsPool");
    // Every "Pool" goes, not just the last, and then "(Clone)", which leaves "My".
    MakePool("MyPoolPool(Clone)");
    SpawnPool* enemies = Pools()->Create(String::New("Enemies"));
    EXPECT_EQ(Name(enemies->get_gameObject()), "EnemiesPool");
    EXPECT_TRUE(Pools()->ContainsKey(String::New("Bullets")));
    EXPECT_TRUE(Pools()->ContainsKey(String::New("My")));
    EXPECT_EQ(Pools()->get_Item(String::New("Enemies")), enemies);

    GameObject* owner = MakeObject("Owner");
    ConsoleCapture capture;
    // With an owner passed in, the object keeps its own name and only the pool name loses the
    // word: "BulletPool" becomes "Bullet".
    SpawnPool* bullet = Pools()->Create(String::New("BulletPool"), owner);
    EXPECT_TRUE(capture.Contains("'BulletPool' has the word 'Pool' in it."));
    EXPECT_EQ(Name(owner), "Owner");
    EXPECT_TRUE(String::Equals(bullet->poolName, String::New("Bullet")));
}

TEST_F(PoolRegistryTest, ASecondPoolOfATakenNameStaysOutAndItsDestructionKeepsTheFirst)
{
    SpawnPool* first = MakePool("FlashesPool");
    ConsoleCapture capture;
    GameObject* twin = MakeObject("FlashesPool");
    twin->AddComponent<SpawnPool>();
    EXPECT_TRUE(
        capture.Contains("A pool with the name 'Flashes' already exists. This should only happen if a "
                         "SpawnPool with this name is added to a scene twice."));
    // The twin is destroyed at once, so its clean-up has run before the lookups below.
    VexilEngine::Object::DestroyImmediate(twin);
    // Asserted first because get_Item raises on a missing name.
    ASSERT_TRUE(Pools()->ContainsKey(String::New("Flashes")));
    EXPECT_EQ(Pools()->get_Item(String::New("Flashes")), first);
    EXPECT_FALSE(Pools()->Destroy(String::New("Nothing")));
    EXPECT_TRUE(capture.Contains("PoolRegistry: Unable to destroy 'Nothing'. Not in PoolRegistry"));
}

TEST_F(PoolRegistryTest, AMissingNameListsThePools)
{
    MakePool("FlashesPool");
    MakePool("CoinsPool");
    EXPECT_EQ(PoolRegistryRaisedText([&] { Pools()->get_Item(String::New("Gems")); }),
              "System.Collections.Generic.KeyNotFoundException: A Pool with the name 'Gems' not found. \n"
              "Pools=[Flashes, Coins]");
}

TEST_F(PoolRegistryTest, CreationCallbacksRunWhenTheirPoolRegisters)
{
    int calls = 0;
    int* counter = &calls;
    Pools()->AddOnCreatedDelegate(
        String::New("Late"), Transil::NewDelegateFromLambda<OnCreatedDelegate>([counter](SpawnPool*) { ++*counter; }));
    MakePool("LatePool");
    EXPECT_EQ(calls, 1);
    // The second callback adds 10 instead of 1, so a late call for the already registered pool
    // would show as 11.
    Pools()->AddOnCreatedDelegate(String::New("Late"), Transil::NewDelegateFromLambda<OnCreatedDelegate>(
                                                           [counter](SpawnPool*) { *counter += 10; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PoolRegistryRaisedText([&] { Pools()->RemoveOnCreatedDelegate(String::New("None"), nullptr); }),
              "System.Collections.Generic.KeyNotFoundException: No OnCreatedDelegates found for pool name 'None'.");
}

TEST_F(PoolRegistryTest, TheRefusingMembersRaiseTheirTexts)
{
    EXPECT_EQ(PoolRegistryRaisedText([&] { Pools()->Clear(); }),
              "System.NotImplementedException: Use PoolRegistry.Pools.DestroyAll() instead.");
    // A search with rfind from position 0 is a prefix test: only the start of the message is fixed
    // here.
    EXPECT_EQ(
        PoolRegistryRaisedText([&] {
            Pools()->Add(String::New("x"), nullptr);
        }).rfind("System.NotImplementedException: SpawnPools add themselves to PoolRegistry.Pools when created", 0),
        0u);
}
