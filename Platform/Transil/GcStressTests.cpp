// Collections every few allocations while script objects are referenced only from coroutine
// frames, delegates, handles, arrays, collections and boxed values: nothing reachable may be lost,
// and unreachable objects must go (their weak handles clear).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

using namespace Transil;
using namespace TestScripts;

namespace {

// A value type holding a reference: its boxes and arrays must be scanned.
struct Pair {
    TRANSIL_CLASS(Pair);
    // Build keeps no other pointer to these objects: if a box or array of pairs is not scanned,
    // they are lost.
    TRANSIL_DECLARE_FIELD(Derived*, m_Object);
    TRANSIL_DECLARE_FIELD(int32_t, m_Tag);
};
TRANSIL_DEFINE_STRUCT(Pair, "TestScripts", "Pair", "TestScripts") {}

struct Counter : Delegate<int32_t(int32_t)> {
    TRANSIL_CLASS(Counter);
};
TRANSIL_DEFINE_CLASS(Counter, "TestScripts", "Counter", "TestScripts", MulticastDelegate) { TRANSIL_METHOD(Invoke); }

// Stores the tag twice, as a number and inside a separately allocated string, so that damage to
// either block shows. Making the string may collect while the object is known only to this frame.
Derived* Tagged(int32_t tag)
{
    Derived* d = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    d->m_Health = tag;
    d->m_Name = String::New(("object " + std::to_string(tag)).c_str());
    return d;
}

// Memory that was freed and used again would hold another object's tag, because the tag ranges
// handed out by Build do not overlap.
bool Intact(const Base* b, int32_t tag)
{
    return b != nullptr && b->m_Health == tag && String::ToUtf8(b->m_Name) == "object " + std::to_string(tag);
}

// Runs in two steps. The first MoveNext builds the chain and suspends, leaving it referenced only
// from the coroutine frame; the second walks it and yields a boxed bool. Build takes the first
// step and Verify the second.
Enumerator ChainHolder(int32_t length, int32_t base)
{
    Derived* chain = nullptr;
    for (int32_t i = 0; i < length; ++i) {
        Derived* link = Tagged(base + i);
        link->m_Target = chain;
        chain = link;
    }
    co_yield nullptr;
    int32_t ok = 1;
    // The head of the chain is the link made last, so tags fall along the walk. With base 100000
    // and length 64 they run from 100063 to 100000 and expected ends at 99999; a chain cut short
    // ends higher and fails too.
    int32_t expected = base + length - 1;
    for (Base* b = chain; b; b = static_cast<Derived*>(b)->m_Target, --expected)
        if (!Intact(b, expected))
            ok = 0;
    co_yield BoxValue(ok != 0 && expected == base - 1);
}

// Must be a multiple of 4, as the grid in Build has 4 rows of kObjects / 4.
constexpr int32_t kObjects = 64;

// Holds handle numbers and no pointers, so it may lie in ordinary C++ memory and be copied between
// threads. Only the handle in root keeps anything alive.
struct Built {
    uint32_t root = 0;  // strong handle to the array holding everything
    std::vector<uint32_t> liveWeak;
    std::vector<uint32_t> deadWeak;
};

// Everything reachable hangs off one array held by a strong handle.
void Build(Built& built, int32_t base)
{
    Array<Object*>* root = Array<Object*>::New(16);
    // Taken before anything else is allocated. From here on an object is held as soon as it is
    // stored in the array.
    built.root = GCHandleNew(root, HandleKind::Strong);
    root->Set(0, ChainHolder(kObjects, base));
    // Without this step the chain would not exist during the collections, and Verify's own
    // MoveNext would stop at the first yield, with no result to unbox.
    static_cast<Iterator*>(root->Get(0))->MoveNext();
    Derived* captured = Tagged(base + 1000);
    root->Set(1, NewDelegateFromLambda<Counter>([captured](int32_t x) { return captured->m_Health + x; }));
    root->Set(2, BoxValue(Pair{Tagged(base + 2000), 7}));
    // This array and the list and map after it are stored in root only once filled, so during
    // their loops they are reachable from the stack alone.
    Array<Pair>* pairs = Array<Pair>::New(kObjects);
    for (int32_t i = 0; i < kObjects; ++i)
        (*pairs)[i] = Pair{Tagged(base + 3000 + i), i};
    root->Set(3, pairs);
    List<Derived*>* list = List<Derived*>::New();
    for (int32_t i = 0; i < kObjects; ++i)
        list->Add(Tagged(base + 4000 + i));
    root->Set(4, list);
    Dictionary<String*, Derived*>* map = Dictionary<String*, Derived*>::New();
    for (int32_t i = 0; i < kObjects; ++i)
        map->Add(String::New(std::to_string(i).c_str()), Tagged(base + 5000 + i));
    root->Set(5, map);
    Queue<Derived*>* queue = Queue<Derived*>::New();
    Stack<Derived*>* stack = Stack<Derived*>::New();
    HashSet<Derived*>* set = HashSet<Derived*>::New();
    Hashtable* table = Hashtable::New();
    ArrayList* boxed = ArrayList::New();
    Array2D<Derived*>* grid = Array2D<Derived*>::New(4, kObjects / 4);
    // Fills all the containers side by side, so each keeps growing while the others allocate. The
    // grid index visits every cell once: 5 goes to (1, 1) and 63 to (3, 15).
    for (int32_t i = 0; i < kObjects; ++i) {
        queue->Enqueue(Tagged(base + 7000 + i));
        stack->Push(Tagged(base + 8000 + i));
        set->Add(Tagged(base + 9000 + i));
        table->Add(BoxValue(i), Tagged(base + 10000 + i));
        boxed->AddItem(BoxValue(Pair{Tagged(base + 11000 + i), i}));
        (*grid)(i % 4, i / 4) = Tagged(base + 12000 + i);
    }
    for (int32_t i = 0; i < kObjects; i += 2)
        map->Remove(String::New(std::to_string(i)));  // freed entries, then squeezed out below
    // 32 odd keys remain from the first 64 and 192 new ones join them, 224 in all, which makes the
    // map grow over its removed entries.
    for (int32_t i = kObjects; i < 4 * kObjects; ++i)
        map->Add(String::New(std::to_string(i)), Tagged(base + 5000 + i));
    root->Set(7, queue);
    root->Set(8, stack);
    root->Set(9, set);
    root->Set(10, table);
    root->Set(11, boxed);
    root->Set(12, grid);
    root->Set(13, list->GetEnumerator());  // an enumerator keeps its collection
    // Slot 6 gets the handle's number and not the object, so scanning the array does not lead to
    // it; the strong handle alone must hold it.
    Object* handled = Tagged(base + 6000);
    built.liveWeak.push_back(GCHandleNew(handled, HandleKind::Weak));
    root->Set(6, BoxValue(GCHandleNew(handled, HandleKind::Strong)));  // held by a handle only
    // Each round drops two objects, one pointing to the other. Being referenced by something
    // unreachable must not save the second, so both weak handles have to clear.
    for (int32_t i = 0; i < kObjects; ++i) {
        Derived* garbage = Tagged(-1);
        garbage->m_Target = Tagged(-2);
        built.deadWeak.push_back(GCHandleNew(garbage, HandleKind::Weak));
        built.deadWeak.push_back(GCHandleNew(garbage->m_Target, HandleKind::Weak));
    }
}

// Works once per Built, because it moves the coroutine and the list enumerator to their ends. A
// full collection must come first, or the dead handles may still have targets.
void Verify(const Built& built, int32_t base)
{
    auto* root = static_cast<Array<Object*>*>(GCHandleTarget(built.root));
    ASSERT_NE(nullptr, root);
    Iterator* iterator = static_cast<Iterator*>(root->Get(0));
    ASSERT_TRUE(iterator->MoveNext());
    EXPECT_TRUE(UnboxValue<bool>(iterator->get_Current()));
    EXPECT_EQ(base + 1005, static_cast<Counter*>(root->Get(1))->Invoke(5));
    Pair boxed = UnboxValue<Pair>(root->Get(2));
    EXPECT_TRUE(Intact(boxed.m_Object, base + 2000));
    auto* pairs = static_cast<Array<Pair>*>(root->Get(3));
    auto* list = static_cast<List<Derived*>*>(root->Get(4));
    auto* map = static_cast<Dictionary<String*, Derived*>*>(root->Get(5));
    auto* queue = static_cast<Queue<Derived*>*>(root->Get(7));
    auto* stack = static_cast<Stack<Derived*>*>(root->Get(8));
    auto* set = static_cast<HashSet<Derived*>*>(root->Get(9));
    auto* table = static_cast<Hashtable*>(root->Get(10));
    auto* boxedPairs = static_cast<ArrayList*>(root->Get(11));
    auto* grid = static_cast<Array2D<Derived*>*>(root->Get(12));
    for (int32_t i = 0; i < kObjects; ++i) {
        EXPECT_TRUE(Intact((*pairs)[i].m_Object, base + 3000 + i));
        EXPECT_TRUE(Intact(list->get_Item(i), base + 4000 + i));
        EXPECT_TRUE(Intact(queue->At(i), base + 7000 + i));
        EXPECT_TRUE(Intact(static_cast<Derived*>(table->get_Item(BoxValue(i))), base + 10000 + i));
        EXPECT_TRUE(Intact(UnboxValue<Pair>(boxedPairs->get_Item(i)).m_Object, base + 11000 + i));
        EXPECT_TRUE(Intact((*grid)(i % 4, i / 4), base + 12000 + i));
    }
    // The even keys below kObjects were removed in Build, so they are skipped.
    for (int32_t i = 0; i < 4 * kObjects; ++i)
        if (i >= kObjects || i % 2 == 1) {
            EXPECT_TRUE(Intact(map->get_Item(String::New(std::to_string(i).c_str())), base + 5000 + i));
        }
    // A stack is walked from the top, so the tags fall from the last one pushed.
    int32_t expected = base + 8000 + kObjects - 1;
    for (Derived* d : *stack)
        EXPECT_TRUE(Intact(d, expected--));
    // Nothing was removed from the set, and its entries are expected in the order they were added.
    expected = base + 9000;
    for (auto& entry : *set)
        EXPECT_TRUE(Intact(entry.m_Key, expected++));
    auto* enumerator = static_cast<CollectionEnumerator*>(root->Get(13));
    int32_t walked = 0;
    while (enumerator->MoveNext())
        EXPECT_TRUE(Intact(static_cast<Derived*>(enumerator->get_Current()), base + 4000 + walked++));
    // Without this count an enumerator that stopped early would pass.
    EXPECT_EQ(kObjects, walked);
    uint32_t strong = UnboxValue<uint32_t>(root->Get(6));
    EXPECT_TRUE(Intact(static_cast<Base*>(GCHandleTarget(strong)), base + 6000));
    for (uint32_t weak : built.liveWeak)
        EXPECT_NE(nullptr, GCHandleTarget(weak));
    int32_t cleared = 0;
    for (uint32_t weak : built.deadWeak)
        cleared += GCHandleTarget(weak) == nullptr;
    EXPECT_EQ(static_cast<int32_t>(built.deadWeak.size()), cleared);
}

// The handle in slot 6 can be found only through the array, so it is freed before the array's own
// handle.
void Release(const Built& built)
{
    auto* root = static_cast<Array<Object*>*>(GCHandleTarget(built.root));
    GCHandleFree(UnboxValue<uint32_t>(root->Get(6)));
    GCHandleFree(built.root);
    for (uint32_t weak : built.liveWeak)
        GCHandleFree(weak);
    for (uint32_t weak : built.deadWeak)
        GCHandleFree(weak);
}

// The destructor switches forced collections off however the scope is left, so they do not carry
// over into later tests.
class StressInterval {
public:
    explicit StressInterval(uint32_t every) { Heap::SetStressInterval(every); }
    ~StressInterval() { Heap::SetStressInterval(0); }
};

}  // namespace

TEST(GcStress, ReachableSurvivesUnreachableGoes)
{
    StressInterval stress(7);
    uint64_t collections = Heap::CollectionCount();
    Built built;
    // Built on another thread, so that no leftover pointers on this stack keep the garbage alive
    // when the dead handles are checked.
    TestSupport::OnFreshThread([&] { Build(built, 100000); });
    for (int i = 0; i < 2000; ++i)
        Tagged(-3);  // more garbage, more collections
    TestSupport::CollectFully();
    // The loop alone makes at least 4000 allocations, an object and a string each time, or about
    // 570 collections at an interval of 7. The bound of 100 leaves ample room.
    EXPECT_GT(Heap::CollectionCount(), collections + 100);
    Verify(built, 100000);
    Release(built);
}

TEST(GcStress, ThreadsBuildingAndCheckingAtOnce)
{
    StressInterval stress(23);
    constexpr int kThreads = 3;
    // Sized before the threads start and never resized. Each thread writes only its own element,
    // so no lock is needed.
    std::vector<Built> built(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&built, t] {
            ThreadScope attached;
            for (int round = 0; round < 3; ++round) {
                Built local;
                // One Build uses tags less than 13000 above its base, so rounds 100000 apart and
                // threads 10000000 apart never share one. An object that turns up in the wrong
                // structure is therefore noticed.
                Build(local, t * 10000000 + round * 100000);
                // Checked on the building thread while the others keep collecting; the garbage may
                // still be on this stack, so only reachability is checked here.
                auto* root = static_cast<Array<Object*>*>(GCHandleTarget(local.root));
                auto* list = static_cast<List<Derived*>*>(root->Get(4));
                auto* table = static_cast<Hashtable*>(root->Get(10));
                for (int32_t i = 0; i < kObjects; ++i)
                    if (!Intact(list->get_Item(i), t * 10000000 + round * 100000 + 4000 + i) ||
                        !Intact(static_cast<Derived*>(table->get_Item(BoxValue(i))),
                                t * 10000000 + round * 100000 + 10000 + i))
                        ADD_FAILURE() << "lost";
                // The first two rounds are freed here, so handles are released while other threads
                // build. The last is kept for the full check after the join.
                if (round < 2)
                    Release(local);
                else
                    built[t] = local;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // The worker stacks are gone by now, so they can no longer hold garbage, and the dead handles
    // can be checked as well.
    TestSupport::CollectFully();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        // The base is that of round 2, the one each thread left behind.
        Verify(built[t], t * 10000000 + 2 * 100000);
        Release(built[t]);
    }
}
