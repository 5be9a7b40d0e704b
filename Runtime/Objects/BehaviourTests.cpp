// Behaviour's enabled state and the update managers: who joins the lists when, the order of a pass, and
// passes during which behaviours disable, enable and destroy each other.
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TestSupport/BehaviourTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/TypeTree.h"

#include <memory>

namespace BehaviourTestsFile {

using namespace BehaviourTest;
using Vexil::GameObject;
using Strings = std::vector<std::string>;

namespace {
class BehaviourTests : public BehaviourFixture {};

// Swapping with a fresh vector leaves g_Trace empty, so each call returns just what was recorded
// since the call before it. A test that takes the trace after its set-up therefore compares only
// the steps that follow.
Strings TakeTrace()
{
    Strings trace;
    trace.swap(g_Trace);
    return trace;
}
}  // namespace

// The lists here are rings closed by a head, and InsertBefore on the head appends at the tail.
// With a single node linked, a.next and b.prev both reach it, since first and last are the same.
TEST(ListNode, UnlinkTwiceAndMoveBetweenLists)
{
    ListNode<int> a, b;
    a.InitAsListHead();
    b.InitAsListHead();
    int value = 7;
    ListNode<int> node(&value);
    node.RemoveFromList();  // never linked
    EXPECT_FALSE(node.IsInList());
    node.InsertBefore(a);
    EXPECT_TRUE(node.IsInList());
    EXPECT_EQ(a.next, &node);
    node.InsertBefore(b);  // moves: a is empty again
    EXPECT_TRUE(a.IsListEmpty());
    EXPECT_EQ(b.prev, &node);
    EXPECT_EQ(b.next->owner, &value);
    node.RemoveFromList();
    node.RemoveFromList();
    EXPECT_TRUE(b.IsListEmpty());
    EXPECT_EQ(node.prev, nullptr);
    EXPECT_EQ(node.next, nullptr);
    {
        // The inner scope makes the destructor do the unlinking. Were the node to stay linked, the
        // head would point at a dead stack object and IsListEmpty would be false.
        ListNode<int> scoped(&value);
        scoped.InsertBefore(a);
    }  // destroyed while linked: the head is left consistent
    EXPECT_TRUE(a.IsListEmpty());
}

// A behaviour belongs in its list only while it is enabled and its game object is active. The
// steps run in sequence on one behaviour, so each starts from the state the previous one left, and
// inserting or reordering a step changes what later ones must record.
TEST_F(BehaviourTests, EnabledStateTransitionsAddAndRemoveOnce)
{
    GameObject& inactive = MakeGameObject("Idle", false);
    RecorderBehaviour& b = AddRecorder(inactive);
    // Steps and what each must record (nothing when the state does not change).
    struct Step {
        const char* what;
        Strings trace;
    };
    const std::function<void()> actions[] = {
        [&] { b.SetEnabled(true); },                      // already enabled, game object inactive
        [&] { b.SetEnabled(false); },                     // stored only
        [&] { b.SetEnabled(false); },                     // no change
        [&] { inactive.Activate(); },                     // disabled: stays out
        [&] { b.SetEnabled(true); },                      // joins
        [&] { b.SetEnabled(true); },                      // no change
        [&] { inactive.Deactivate(kNormalDeactivate); },  // leaves
        [&] { b.SetEnabled(false); },                     // stored only
        [&] { b.SetEnabled(true); },                      // stored only
        [&] { inactive.Activate(); },                     // joins again
        [&] { b.SetEnabled(false); },                     // leaves
    };
    // Matched to the actions by index. Action 4 enables the behaviour on a by then active object
    // and gives "add Idle", while action 8 enables it on an inactive one and gives nothing until
    // action 9 activates the object.
    const Strings expected[] = {
        {}, {}, {}, {}, {"add Idle"}, {}, {"remove Idle"}, {}, {}, {"add Idle"}, {"remove Idle"}};
    TakeTrace();
    for (size_t i = 0; i < std::size(actions); ++i) {
        SCOPED_TRACE(i);
        actions[i]();
        EXPECT_EQ(TakeTrace(), expected[i]);
        // The behaviour's own flag and the node's link are separate state, so they are compared
        // after every step, including those that record nothing.
        EXPECT_EQ(b.IsAddedToManager(), b.m_UpdateNode.IsInList());
    }
}

// Three ways to start out: on an active object, on no object at all, and on an object whose parent
// is inactive. Only the first joins at once.
TEST_F(BehaviourTests, JoinsWhenAddedToActiveGameObjectAndNotWhenDetached)
{
    RecorderBehaviour& onActive = MakeRecorder("A");
    EXPECT_TRUE(onActive.IsAddedToManager());
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), 1u);

    RecorderBehaviour* detached = static_cast<RecorderBehaviour*>(
        CreateObjectFromClassID(kRecorderBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
    detached->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The switch off and on again makes the second call a real change of state. Enabling an
    // already enabled behaviour would return without reaching the decision whether to join.
    detached->SetEnabled(false);
    detached->SetEnabled(true);
    EXPECT_FALSE(detached->IsAddedToManager());
    DeleteObject(detached);

    // A child of an inactive parent is not active in the hierarchy.
    GameObject& parent = MakeGameObject("Parent", false);
    GameObject& child = MakeGameObject("Child");
    child.FindTransform()->SetParent(parent.FindTransform(), kDisableTransformMessage);
    // SetParent was given kDisableTransformMessage, so the test reports the new parent itself
    // before the recorder is added.
    child.TransformParentHasChanged();
    RecorderBehaviour& inChild = AddRecorder(child);
    EXPECT_FALSE(inChild.IsAddedToManager());
    parent.Activate();
    EXPECT_TRUE(inChild.IsAddedToManager());
    // The two are onActive and inChild; the detached behaviour was never linked and is already
    // deleted.
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), 2u);
}

// The recorders are made in an order that matches neither the sorted orders nor the names. The
// expected trace follows the map's ascending keys, -50, -1, 0, 0, 100, and within 0 the order of
// joining, ZeroA before ZeroB.
TEST_F(BehaviourTests, PassRunsLowerOrdersFirstAndIntegrationOrderWithinOne)
{
    MakeRecorder("Late100", 100);
    MakeRecorder("ZeroA", 0);
    MakeRecorder("Early", -1);
    MakeRecorder("ZeroB", 0);
    MakeRecorder("Minus50", -50);
    TakeTrace();
    GetBehaviourManager().Update();
    const Strings expected = {"update Minus50", "update Early", "update ZeroA", "update ZeroB", "update Late100"};
    EXPECT_EQ(TakeTrace(), expected);
    GetBehaviourManager().Update();  // the same order again: nothing moved
    EXPECT_EQ(TakeTrace(), expected);
}

// "All" sits in four lists at once, through a node per manager. Its "update All" appears twice
// because BehaviourManager and UpdateManager both call Update, and "fixed FixedOnly" comes first
// because -1 sorts before 0.
TEST_F(BehaviourTests, EachManagerCallsItsOwnOperation)
{
    MakeRecorder("All", 0,
                 kJoinBehaviourManager | kJoinFixedBehaviourManager | kJoinLateBehaviourManager | kJoinUpdateManager);
    MakeRecorder("FixedOnly", -1, kJoinFixedBehaviourManager);
    TakeTrace();
    GetFixedBehaviourManager().Update();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    GetUpdateManager().Update();
    EXPECT_EQ(TakeTrace(), (Strings{"fixed FixedOnly", "fixed All", "update All", "late All", "update All"}));
}

// An order's lists are made when the first behaviour joins it, so with no behaviours the map
// itself is empty and a pass has nothing to walk.
TEST_F(BehaviourTests, PassOverNoOrdersDoesNothing)
{
    EXPECT_EQ(GetBehaviourManager().GetExecutionOrderCount(), 0u);
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    EXPECT_TRUE(g_Trace.empty());
}

// Changes made from inside a pass, each against the same three behaviours A, B, C of order 0 (and D of
// order 5): what that pass and the next one call.
TEST_F(BehaviourTests, ChangesDuringThePass)
{
    // setUp receives A, B, C and D as r[0] to r[3] and installs the m_OnUpdate hooks that make the
    // changes. The traces show the hook running after its own "update" entry, so a change it makes
    // is recorded behind that entry.
    struct Case {
        const char* name;
        std::function<void(RecorderBehaviour* r[4])> setUp;
        Strings firstPass;
        Strings secondPass;
    };
    const Case cases[] = {
        {"A disables B",
         [](RecorderBehaviour* r[4]) { r[0]->m_OnUpdate = [r1 = r[1]](RecorderBehaviour&) { r1->SetEnabled(false); }; },
         {"update A", "remove B", "update C", "update D"},
         {"update A", "update C", "update D"}},
        {"B disables A (already run) and enables it again: A moves to the end",
         [](RecorderBehaviour* r[4]) {
             r[1]->m_OnUpdate = [r0 = r[0]](RecorderBehaviour& self) {
                 // m_Updates already counts the running update, so 1 means the first pass. Without
                 // the guard the second pass would move A again and its trace would no longer show
                 // the settled order.
                 if (self.m_Updates == 1) {
                     r0->SetEnabled(false);
                     r0->SetEnabled(true);
                 }
             };
         },
         {"update A", "update B", "remove A", "add A", "update C", "update D"},
         {"update B", "update C", "update A", "update D"}},
        {"A enables disabled C: first called in the next pass",
         [](RecorderBehaviour* r[4]) {
             // Done before the passes, so the "remove C" this records is discarded with the set-up
             // trace. C then enters the pending list in mid-pass, after the pending behaviours
             // have been moved, and waits even though its old place lay behind A.
             r[2]->SetEnabled(false);
             r[0]->m_OnUpdate = [r2 = r[2]](RecorderBehaviour& self) {
                 if (self.m_Updates == 1)
                     r2->SetEnabled(true);
             };
         },
         {"update A", "add C", "update B", "update D"},
         {"update A", "update B", "update C", "update D"}},
        {"B destroys itself",
         [](RecorderBehaviour* r[4]) { r[1]->m_OnUpdate = [](RecorderBehaviour& self) { DestroyComponent(self); }; },
         {"update A", "update B", "remove B", "update C", "update D"},
         {"update A", "update C", "update D"}},
        {"A destroys C, not yet reached, and D of a later order",
         [](RecorderBehaviour* r[4]) {
             // C's slot is emptied ahead of the walk in the same list, and D's in a list the pass
             // has not started. Both must be skipped, and order 5 is left with nothing to call.
             r[0]->m_OnUpdate = [r2 = r[2], r3 = r[3]](RecorderBehaviour& self) {
                 if (self.m_Updates == 1) {
                     DestroyComponent(*r2);
                     DestroyComponent(*r3);
                 }
             };
         },
         {"update A", "remove C", "remove D", "update B"},
         {"update A", "update B"}},
        {"C deletes A, already run, without the destruction walk",
         [](RecorderBehaviour* r[4]) {
             r[2]->m_OnUpdate = [r0 = r[0]](RecorderBehaviour& self) {
                 if (self.m_Updates != 1)
                     return;
                 // The game object is fetched while A is still attached, and A is taken out of its
                 // component list before being deleted, so that list keeps no pointer to freed
                 // memory. No "remove A" is expected: the node's destructor empties the slot.
                 GameObject& g = r0->GetGameObject();
                 g.RemoveComponentAtIndex(g.GetComponentIndex(r0));
                 DeleteObject(r0);
             };
         },
         {"update A", "update B", "update C", "update D"},
         {"update B", "update C", "update D"}},
        {"A adds a new order -10 and a behaviour there: it runs from the next pass on",
         [this](RecorderBehaviour* r[4]) {
             // MakeRecorder inserts the key -10 into the map while the pass is under way.
             // Insertion into a std::map invalidates no iterators or references, and E stays
             // pending until the next pass, which calls it first.
             r[0]->m_OnUpdate = [this](RecorderBehaviour& self) {
                 if (self.m_Updates == 1)
                     MakeRecorder("E", -10);
             };
         },
         {"update A", "add E", "update B", "update C", "update D"},
         {"update E", "update A", "update B", "update C", "update D"}},
        {"A disables C, not yet reached, and enables it again: C moves to the end",
         [](RecorderBehaviour* r[4]) {
             // C was last of order 0 already, so the second trace looks unchanged. The proof is in
             // the first one: C loses its slot before the walk gets there and is not called,
             // although it is enabled again by then.
             r[0]->m_OnUpdate = [r2 = r[2]](RecorderBehaviour& self) {
                 if (self.m_Updates == 1) {
                     r2->SetEnabled(false);
                     r2->SetEnabled(true);
                 }
             };
         },
         {"update A", "remove C", "add C", "update B", "update D"},
         {"update A", "update B", "update C", "update D"}},
        {"C destroys A and B, already run, and a new E joins order 0 behind the rest",
         [this](RecorderBehaviour* r[4]) {
             // A and B leave slots 0 and 1 empty, so the list counts two emptied slots while C, in
             // slot 2, is still running. Once closed up it holds C then E, which is the order the
             // second pass must show.
             r[2]->m_OnUpdate = [this, r0 = r[0], r1 = r[1]](RecorderBehaviour& self) {
                 if (self.m_Updates != 1)
                     return;
                 DestroyComponent(*r0);
                 DestroyComponent(*r1);
                 MakeRecorder("E");
             };
         },
         {"update A", "update B", "update C", "remove A", "remove B", "add E", "update D"},
         {"update C", "update E", "update D"}},
        {"A adds E and B disables it in the same pass: E never runs",
         [this](RecorderBehaviour* r[4]) {
             // E does not exist when the hooks are installed, so both share a heap cell that A's
             // hook fills and B's hook reads. The copies held by the lambdas keep the cell alive
             // after setUp returns. A runs before B, so the cell is filled in time.
             auto added = std::make_shared<RecorderBehaviour*>(nullptr);
             r[0]->m_OnUpdate = [this, added](RecorderBehaviour& self) {
                 if (self.m_Updates == 1)
                     *added = &MakeRecorder("E");
             };
             // E is still in the pending list here, so this empties a pending slot rather than an
             // active one, and no later pass may call it.
             r[1]->m_OnUpdate = [added](RecorderBehaviour& self) {
                 if (self.m_Updates == 1)
                     (*added)->SetEnabled(false);
             };
         },
         {"update A", "add E", "update B", "remove E", "update C", "update D"},
         {"update A", "update B", "update C", "update D"}},
        {"D deactivates A's game object",
         [](RecorderBehaviour* r[4]) {
             // This hook has no first-pass guard and runs in both passes. The second trace has no
             // further "remove A", since deactivating an object that is already inactive changes
             // nothing.
             r[3]->m_OnUpdate = [r0 = r[0]](RecorderBehaviour&) { r0->GetGameObject().Deactivate(kNormalDeactivate); };
         },
         {"update A", "update B", "update C", "update D", "remove A"},
         {"update B", "update C", "update D"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // GoogleTest has already called SetUp for the first case and will call TearDown after the
        // last, so the calls made here stay paired. The fixture object itself stays the same,
        // which keeps the this pointers captured by the cases valid.
        if (i > 0) {  // a fresh object system per case
            TearDown();
            SetUp();
        }
        // A braced initialiser list is evaluated left to right, so A, B and C are sure to join
        // order 0 in that sequence.
        RecorderBehaviour* r[4] = {&MakeRecorder("A"), &MakeRecorder("B"), &MakeRecorder("C"), &MakeRecorder("D", 5)};
        c.setUp(r);
        // Drops the "add" entries of the four recorders and whatever setUp recorded, leaving the
        // pass alone to be compared.
        TakeTrace();
        GetBehaviourManager().Update();
        EXPECT_EQ(TakeTrace(), c.firstPass);
        GetBehaviourManager().Update();
        EXPECT_EQ(TakeTrace(), c.secondPass);
    }
}

// Covers both directions of the link: a behaviour that goes before its managers, and managers that
// go before a behaviour.
TEST_F(BehaviourTests, DeletingLinkedBehavioursAndManagersLeavesNoDanglingLinks)
{
    RecorderBehaviour& a = MakeRecorder("A", 0, kJoinBehaviourManager | kJoinLateBehaviourManager);
    RecorderBehaviour& b = MakeRecorder("B", 3);
    // Deleted with no destruction walk: its nodes unlink themselves.
    GameObject& g = a.GetGameObject();
    // A sits in two managers, so its deletion has to empty a slot in each, which the two counts
    // below confirm.
    g.RemoveComponentAtIndex(g.GetComponentIndex(&a));
    DeleteObject(&a);
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), 1u);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), 0u);
    TakeTrace();
    GetBehaviourManager().Update();
    EXPECT_EQ(TakeTrace(), (Strings{"update B"}));
    // The managers go first: B's node no longer points into their freed lists.
    DestroyBehaviourManagers();
    // A node still holding its list pointer would write into freed memory when B is later
    // destroyed, because unlinking stores nulls through that pointer.
    EXPECT_FALSE(b.m_UpdateNode.IsInList());
    // The accessors may only be called while the managers exist, so the test puts them back before
    // it ends.
    CreateBehaviourManagers();
}

// The node goes straight to AddBehaviour, past the behaviour's own state. The count stays at 2
// because the old slot is given up, and A now runs after B since 7 sorts behind 0.
TEST_F(BehaviourTests, AddingALinkedNodeMovesItToThePendingEnd)
{
    RecorderBehaviour& a = MakeRecorder("A");
    MakeRecorder("B");
    GetBehaviourManager().AddBehaviour(a.m_UpdateNode, 7);
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), 2u);
    TakeTrace();
    GetBehaviourManager().Update();
    EXPECT_EQ(TakeTrace(), (Strings{"update B", "update A"}));
    BaseBehaviourManager::RemoveBehaviour(a.m_UpdateNode);
    // The second removal finds the node unlinked and does nothing, so the count drops by one and
    // not by two.
    BaseBehaviourManager::RemoveBehaviour(a.m_UpdateNode);
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), 1u);
}

TEST_F(BehaviourTests, SerializedLayoutIsComponentThenEnabledPaddedToFour)
{
    RecorderBehaviour& b = MakeRecorder("Stored");
    b.SetEnabled(false);
    TypeTree tree;
    GenerateTypeTreeForObject(b, tree, 0);
    EXPECT_STREQ(tree.Root().GetTypeName(), "RecorderBehaviour");
    TypeTreeCursor enabled = tree.Root().FindByPath("m_Enabled");
    ASSERT_FALSE(enabled.IsNull());
    EXPECT_STREQ(enabled.GetTypeName(), "UInt8");
    EXPECT_EQ(enabled.GetNode().m_ByteSize, 1);
    EXPECT_EQ(enabled.GetNode().m_MetaFlag, 0x101u | 0x4000u);
    // The tree's size is 12 + 1 and leaves out the alignment padding, while the written data below
    // is padded to 16 bytes.
    EXPECT_EQ(tree.Root().GetNode().m_ByteSize, 13);

    std::vector<UInt8> bytes = ObjectTest::WriteObject(b);
    ASSERT_EQ(bytes.size(), 16u);  // 12 bytes of m_GameObject, the flag, 3 bytes of padding
    EXPECT_EQ(bytes[12], 0);

    // Read into a detached behaviour: the flag follows the data, and nothing joins a list.
    bytes = ObjectTest::WriteObject(b, kSkipGameObjectReference);
    // Without the 12 bytes of the reference only the flag and its 3 bytes of padding remain, so
    // the flag is now byte 0.
    ASSERT_EQ(bytes.size(), 4u);
    bytes[0] = 1;
    RecorderBehaviour* copy = static_cast<RecorderBehaviour*>(
        CreateObjectFromClassID(kRecorderBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Starting from disabled means that a true value after the transfer can only have come from
    // the data.
    copy->SetEnabled(false);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read(kSkipGameObjectReference);
    read.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    copy->VirtualRedirectTransfer(read);
    // Position 4 rather than 1 shows that reading consumes the padding as well, so a field that
    // follows would start at the right place.
    EXPECT_EQ(read.GetCache().AbsolutePosition(), 4);
    EXPECT_TRUE(copy->GetEnabled());
    EXPECT_FALSE(copy->IsAddedToManager());
    DeleteObject(copy);
}

}  // namespace BehaviourTestsFile
