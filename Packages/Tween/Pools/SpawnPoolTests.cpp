// Spawn pools: naming and registration, spawning and despawning with their messages, the instance limit with
// and without reuse of the oldest, preloading at once and over frames, culling, timed despawns, adoption of
// scene instances, and the faults built soundly (a parked instance destroyed from outside, two prefabs of one
// name, a prefab pooled twice).
#include "Packages/Tween/Pools/TestSupport/PoolTestSupport.h"

#include "Platform/Transil/Exception.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Poolcraft;
using PoolTest::g_PoolMessages;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Quaternion;
using VexilEngine::Transform;
using VexilEngine::Vector3;

namespace {

// Each test builds its own pool, because PoolEngineTest empties the registry and the recorded
// messages around every test.
class SpawnPools : public PoolTest::PoolEngineTest {
protected:
    // A prefab pool for the prefab with a limit, registered in the pool.
    PrefabPool* Limited(SpawnPool* pool, Transform* prefab, int32_t limit, bool fifo)
    {
        // The options are filled in before CreatePrefabPool, since registering is what starts the
        // preload and corrects the amounts.
        PrefabPool* options = Transil::New<PrefabPool>(prefab);
        options->limitInstances = true;
        options->limitAmount = limit;
        options->limitFIFO = fifo;
        // With no preload the instances come from the test's own Spawn calls alone, so the limit
        // is reached by counting those.
        options->preloadAmount = 0;
        EXPECT_TRUE(pool->CreatePrefabPool(options));
        return options;
    }
};

// Runs the action and returns the described script exception, or a fixed text when it returns
// normally, so a missing raise shows up as a readable mismatch. A C++ exception of another type
// passes through to the test runner.
std::string SpawnPoolRaisedText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Transil::ScriptException& e) {
        return Transil::DescribeException(static_cast<Transil::Exception*>(e.Get()));
    }
    return "nothing raised";
}

}  // namespace

TEST_F(SpawnPools, TheFirstSpawnPreloadsOneNamedInstanceAndHandsItOutUnderTheGroup)
{
    SpawnPool* pool = MakePool("CoinsPool");
    // The object is called "CoinsPool", yet the pool is named and registered as "Coins": the word
    // "Pool" is not part of the name that callers look up.
    EXPECT_TRUE(String::Equals(pool->poolName, String::New("Coins")));
    EXPECT_EQ(PoolRegistry::get_Pools()->get_Item(String::New("Coins")), pool);
    pool->dontReparent = true;
    Transform* coin = MakePrefab("Coin");
    // No prefab pool was registered for this prefab, so the first Spawn has to create one with its
    // default options before it can hand out an instance.
    Transform* a = pool->Spawn(coin);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Name(a), "Coin(Clone)001");
    EXPECT_EQ(a->get_parent(), pool->get_group());  // the new prefab pool's branch ignores dontReparent
    EXPECT_TRUE(a->get_gameObject()->get_activeSelf());
    Transform* b = pool->Spawn(coin);
    Transform* c = pool->Spawn(coin);
    EXPECT_EQ(Name(b), "Coin(Clone)002");
    EXPECT_EQ(Name(c), "Coin(Clone)003");
    // One message per Spawn and none extra: the instance preloaded by the first Spawn reports only
    // when it is handed out.
    EXPECT_EQ(g_PoolMessages, (std::vector<std::string>{"OnSpawned Coin(Clone)001", "OnSpawned Coin(Clone)002",
                                                        "OnSpawned Coin(Clone)003"}));
    EXPECT_EQ(pool->get_Count(), 3);
    EXPECT_EQ(String::ToUtf8(pool->ToStringImpl()), "Coin(Clone)001, Coin(Clone)002, Coin(Clone)003");
}

TEST_F(SpawnPools, DespawningParksDespawningTwiceLogsAndStrangersAreNotFound)
{
    SpawnPool* pool = MakePool("FlashesPool");
    Transform* flash = MakePrefab("Flash");
    Transform* a = pool->Spawn(flash);
    // Drops the OnSpawned message, so the comparison below sees the despawn alone.
    g_PoolMessages.clear();
    pool->Despawn(a);
    EXPECT_FALSE(a->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(pool->IsSpawned(a));
    EXPECT_EQ(g_PoolMessages, (std::vector<std::string>{"OnDespawned Flash(Clone)001"}));
    // Capturing starts after the valid despawn; the two calls that follow are the ones expected to
    // log instead of raising.
    ConsoleCapture capture;
    pool->Despawn(a);
    EXPECT_TRUE(capture.Contains(
        "SpawnPool Flashes: Flash(Clone)001 has already been despawned. You cannot despawn something more than once!"));
    pool->Despawn(MakeObject("Stranger")->get_transform());
    EXPECT_TRUE(capture.Contains("SpawnPool Flashes: Stranger not found in SpawnPool"));
    // The same pointer comes back, so the parked instance is used before a new one is made, and
    // the two refused despawns left the lists intact.
    EXPECT_EQ(pool->Spawn(flash), a);  // reused
}

TEST_F(SpawnPools, TheLimitRefusesWithoutFifoAndReusesTheOldestWithIt)
{
    SpawnPool* pool = MakePool("LimitsPool");
    Transform* coin = MakePrefab("Coin");
    Limited(pool, coin, 3, false);
    Transform* first = pool->Spawn(coin);
    pool->Spawn(coin);
    pool->Spawn(coin);
    // Three are out, none is parked and the limit is 3, so there is nothing to hand out and the
    // result is null rather than an exception.
    EXPECT_EQ(pool->Spawn(coin), nullptr);
    // Parking one makes room below the limit again, and the next Spawn returns exactly that
    // instance.
    pool->Despawn(first);
    EXPECT_EQ(pool->Spawn(coin), first);

    Transform* gem = MakePrefab("Gem");
    Limited(pool, gem, 3, true);
    Transform* oldest = pool->Spawn(gem);
    pool->Spawn(gem);
    pool->Spawn(gem);
    // Clears the messages of the coins and the first three gems, leaving only what the fourth gem
    // spawn sends.
    g_PoolMessages.clear();
    // The limit is reached, so the oldest gem is despawned and then spawned again within this one
    // call. It takes the new position and sends both messages, in that order.
    Transform* again = pool->Spawn(gem, Vector3{4, 0, 0}, Quaternion::get_identity());
    EXPECT_EQ(again, oldest);
    EXPECT_EQ(again->get_position(), (Vector3{4, 0, 0}));
    EXPECT_EQ(g_PoolMessages, (std::vector<std::string>{"OnDespawned Gem(Clone)001", "OnSpawned Gem(Clone)001"}));
    // Three coins and three gems: the refused coin added no entry, and the reused gem is listed
    // once, not twice.
    EXPECT_EQ(pool->get_Count(), 6);
}

TEST_F(SpawnPools, CullingDestroysTheOldestParkedInOnePass)
{
    SpawnPool* pool = MakePool("CullPool");
    Transform* coin = MakePrefab("Coin");
    PrefabPool* options = Transil::New<PrefabPool>(coin);
    options->preloadAmount = 0;
    options->cullDespawned = true;
    // Six instances will be parked and two may stay, so four must go. That is under the five
    // allowed per pass, which makes one pass enough.
    options->cullAbove = 2;
    options->cullMaxPerPass = 5;
    options->cullDelay = 1;
    pool->CreatePrefabPool(options);
    // Kept in spawn order and despawned in the same order, so made[0] is the instance parked
    // longest.
    std::vector<Transform*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(pool->Spawn(coin));
    for (Transform* t : made)
        pool->Despawn(t);
    EXPECT_EQ(options->get_totalCount(), 6);
    Frames(25, 0.05);  // a little over one second
    EXPECT_EQ(options->get_totalCount(), 2);
    // The count above falls when entries leave the pool's lists; one more frame passes before the
    // objects themselves are checked.
    Frame();
    // A destroyed object still has a non-null pointer here, so the engine's equality is used,
    // which treats it as null.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(VexilEngine::Object::op_Equality(made[i], nullptr)) << i;
    // The survivors are made[4] and made[5], still in parking order, so the front of the list is
    // made[4].
    EXPECT_EQ(options->_despawned->get_Item(0), made[4]);
    // Another delay passes with only two instances left, which is not above the threshold, so
    // culling has to end and clear its flag.
    Frames(25, 0.05);
    EXPECT_FALSE(options->cullingActive);
}

TEST_F(SpawnPools, PreloadingAtOnceOrOverTimeCorrectsItsOptionsAndAdoptsOutsideInstances)
{
    SpawnPool* pool = MakePool("PreloadPool");
    ConsoleCapture capture;
    // Above the limit: the amount comes down to the limit, all parked at once.
    PrefabPool* capped = Transil::New<PrefabPool>(MakePrefab("Capped"));
    // Ten wanted against a limit of four: registration writes the corrected amount back into the
    // options, and the checks below read it there.
    capped->preloadAmount = 10;
    capped->limitInstances = true;
    capped->limitAmount = 4;
    ASSERT_TRUE(pool->CreatePrefabPool(capped));
    EXPECT_TRUE(
        capture.Contains("SpawnPool Preload (Capped): You turned ON 'Limit Instances' and entered a 'Limit "
                         "Amount' greater than the 'Preload Amount'! Setting preload amount to limit amount."));
    EXPECT_EQ(capped->preloadAmount, 4);
    EXPECT_EQ(capped->get_despawned()->get_Count(), 4);
    // Numbering starts at 001, so the instance at index 3 carries 004.
    EXPECT_EQ(Name(capped->get_despawned()->get_Item(3)), "Capped(Clone)004");

    // Over time: nothing before the delay, then one instance a frame, whatever the groups.
    PrefabPool* slow = Transil::New<PrefabPool>(MakePrefab("Slow"));
    slow->preloadAmount = 5;
    slow->preloadTime = true;
    slow->preloadFrames = 2;
    slow->preloadDelay = 0.1f;
    ASSERT_TRUE(pool->CreatePrefabPool(slow));
    EXPECT_EQ(slow->get_totalCount(), 0);
    // One frame of 0.05 s is still within the 0.1 s delay.
    Frame(0.05);
    EXPECT_EQ(slow->get_totalCount(), 0);
    int32_t before = 0;
    // Five instances in two groups would show as a jump of more than one between frames. The bound
    // of ten frames ends the loop if preloading stalls, and the count after it then fails.
    for (int i = 0; i < 10 && slow->get_totalCount() < 5; ++i) {
        Frame(0.05);
        EXPECT_LE(slow->get_totalCount() - before, 1) << "frame " << i;
        before = slow->get_totalCount();
    }
    EXPECT_EQ(slow->get_totalCount(), 5);
    EXPECT_EQ(slow->get_despawned()->get_Count(), 5);
    // Further frames show that the preload has finished and does not run past its amount.
    Frames(4, 0.05);
    EXPECT_EQ(slow->get_totalCount(), 5);

    // More groups than instances: the groups come down to the amount.
    PrefabPool* few = Transil::New<PrefabPool>(MakePrefab("Few"));
    few->preloadAmount = 3;
    few->preloadTime = true;
    // Three instances cannot fill eight groups, so the count of groups is lowered to three and
    // written back to the options.
    few->preloadFrames = 8;
    ASSERT_TRUE(pool->CreatePrefabPool(few));
    EXPECT_TRUE(
        capture.Contains("SpawnPool Preload (Few): Preloading over-time is on but the frame duration is "
                         "greater than the number of instances to preload."));
    EXPECT_EQ(few->preloadFrames, 3);
    Frames(6, 0.05);
    EXPECT_EQ(few->get_totalCount(), 3);
    EXPECT_TRUE(g_PoolMessages.empty());  // preloading sends no messages

    // An outside instance adopted as parked is deactivated and numbered after the pool's own.
    Transform* stray = MakeObject("Stray")->get_transform();
    // The pool holds three of its own, so the adopted one gets 004 and goes to the end of the
    // parked list, index 3. Its own name is kept in front of the number, without "(Clone)".
    few->AddUnpooled(stray, true);
    EXPECT_EQ(Name(stray), "Stray004");
    EXPECT_FALSE(stray->get_gameObject()->get_activeSelf());
    EXPECT_EQ(few->get_despawned()->get_Item(3), stray);
}

TEST_F(SpawnPools, ATimedDespawnWaitsUnlessTheInstanceIsDeactivated)
{
    SpawnPool* pool = MakePool("TimedPool");
    Transform* coin = MakePrefab("Coin");
    Transform* now = pool->Spawn(coin);
    // A delay of zero despawns within the call: no frame runs before the check.
    pool->Despawn(now, 0.0f);
    EXPECT_FALSE(pool->IsSpawned(now));
    Transform* later = pool->Spawn(coin);
    Transform* kept = pool->Spawn(coin);
    pool->Despawn(later, 0.2f);
    pool->Despawn(kept, 0.2f);
    // Deactivated while its wait is running. The instance is not despawned by this, it only loses
    // the pending despawn.
    kept->get_gameObject()->SetActive(false);
    // 0.1 s of the 0.2 s wait has passed, so the instance is still out.
    Frames(2, 0.05);
    EXPECT_TRUE(pool->IsSpawned(later));
    // Eight frames make 0.4 s in all, well past the wait: one instance is parked, while the
    // deactivated one still counts as spawned.
    Frames(6, 0.05);
    EXPECT_FALSE(pool->IsSpawned(later));
    EXPECT_TRUE(pool->IsSpawned(kept));
}

TEST_F(SpawnPools, DespawnAllDespawnsInSpawnOrder)
{
    SpawnPool* pool = MakePool("AllPool");
    Transform* coin = MakePrefab("Coin");
    pool->Spawn(coin);
    pool->Spawn(coin);
    g_PoolMessages.clear();
    pool->DespawnAll();
    // The order matters here: 001 was spawned first and must report first.
    EXPECT_EQ(g_PoolMessages, (std::vector<std::string>{"OnDespawned Coin(Clone)001", "OnDespawned Coin(Clone)002"}));
    EXPECT_EQ(pool->get_Count(), 0);
}

TEST_F(SpawnPools, AParkedInstanceDestroyedFromOutsideRaisesOnceAndTheNextSpawnWorks)
{
    SpawnPool* pool = MakePool("BrokenPool");
    Transform* coin = MakePrefab("Coin");
    Transform* a = pool->Spawn(coin);
    pool->Despawn(a);
    // Destroys the object behind the pool's back, so the pool's parked entry now points at a dead
    // instance.
    VexilEngine::Object::DestroyImmediate(a->get_gameObject());
    // The Spawn that meets the dead entry raises, but it must drop the entry first, or every later
    // Spawn would raise as well.
    EXPECT_EQ(SpawnPoolRaisedText([&] { pool->Spawn(coin); }),
              "VexilEngine.MissingReferenceException: Make sure you didn't delete a despawned instance directly.");
    PrefabPool* prefabPool = pool->GetPrefabPool(coin);
    EXPECT_EQ(prefabPool->get_totalCount(), 0);  // the dead entry is gone from both lists
    EXPECT_EQ(pool->get_Count(), 0);
    // With the lists empty again, this Spawn has to make a new instance.
    Transform* fresh = pool->Spawn(coin);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(pool->IsSpawned(fresh));
}

TEST_F(SpawnPools, TwoPrefabsOfOneNameAndAPrefabPooledTwiceChangeNothing)
{
    SpawnPool* pool = MakePool("TwinsPool");
    Transform* first = MakePrefab("Twin");
    Transform* second = MakePrefab("Twin");
    pool->Spawn(first);
    ConsoleCapture capture;
    // A different object with the same name is refused with a log and null, as prefabs are looked
    // up by name and a second "Twin" would be ambiguous.
    EXPECT_EQ(pool->Spawn(second), nullptr);
    EXPECT_TRUE(capture.Contains("another prefab named 'Twin' is pooled already"));
    // The refusal comes before anything is registered: both the pool list and the name table still
    // hold the first prefab alone.
    EXPECT_EQ(pool->get_prefabPools()->get_Count(), 1);
    EXPECT_EQ(pool->prefabs->get_Count(), 1);
    // A second prefab pool for a pooled prefab is neither registered nor preloaded.
    PrefabPool* orphan = Transil::New<PrefabPool>(first);
    // A nonzero amount, so a preload that ran in spite of the refusal would show in the count
    // below.
    orphan->preloadAmount = 3;
    EXPECT_FALSE(pool->CreatePrefabPool(orphan));
    EXPECT_EQ(orphan->get_totalCount(), 0);
    EXPECT_EQ(orphan->spawnPool, nullptr);
}

TEST_F(SpawnPools, TheRefusingMembersRaiseTheirTexts)
{
    SpawnPool* pool = MakePool("ListPool");
    Transform* any = MakeObject("Any")->get_transform();
    EXPECT_EQ(SpawnPoolRaisedText([&] { pool->AddItem(any); }),
              "System.NotImplementedException: Use SpawnPool.Spawn() to properly add items to the pool.");
    // The pool is empty, so index 0 does not exist either; the setter refuses before it looks at
    // the index.
    EXPECT_EQ(SpawnPoolRaisedText([&] { pool->set_Item(0, any); }), "System.NotImplementedException: Read-only.");
    EXPECT_EQ(SpawnPoolRaisedText([&] { pool->ContainsItem(any); }),
              "System.NotImplementedException: Use IsSpawned(Transform instance) instead.");
    // Nothing was spawned in this pool, which is why the list of known prefabs in the text is
    // empty.
    EXPECT_EQ(SpawnPoolRaisedText([&] { pool->prefabs->get_Item(String::New("Nope")); }),
              "System.Collections.Generic.KeyNotFoundException: A Prefab with the name 'Nope' not found. \nPrefabs=[]");
}

TEST_F(SpawnPools, APreRuntimeItemJoinsItsPoolParkedAndAMissingPoolIsNamed)
{
    SpawnPool* pool = MakePool("ScenePool");
    Transform* coin = MakePrefab("Coin");
    // Creates the prefab pool for "Coin" with instance 001, so that the placed object has a pool
    // to join and becomes 002.
    pool->Spawn(coin);
    GameObject* placed = MakeObject("Coin(Clone)");
    auto* item = placed->AddComponent<PreRuntimePoolItem>();
    // The names are set after AddComponent, which works because the item joins its pool during the
    // frame below, not when it is added.
    item->poolName = String::New("Scene");
    item->prefabName = String::New("Coin");
    GameObject* lost = MakeObject("Lost");
    auto* stray = lost->AddComponent<PreRuntimePoolItem>();
    stray->poolName = String::New("Nowhere");
    ConsoleCapture capture;
    Frame();
    EXPECT_FALSE(placed->get_activeSelf());
    EXPECT_EQ(Name(placed), "Coin(Clone)002");
    EXPECT_EQ(placed->get_transform()->get_parent(), pool->get_group());
    EXPECT_TRUE(capture.Contains("PreRuntimePoolItem on 'Lost': no pool named 'Nowhere' exists."));
    // The log must identify the object by its name, not by an address.
    EXPECT_FALSE(capture.Contains("0x"));
}
