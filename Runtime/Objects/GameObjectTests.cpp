// GameObject: the recorded order of activation and deactivation, the active lists, layer and tag, the
// component list with its messages and mask, and the repair after loading.
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

#include <algorithm>

namespace GameObjectTestsFile {

using namespace SceneTest;
using ObjectTest::LogCapture;
using Vexil::GameObject;
using Vexil::GameObjectListNode;

namespace {
typedef std::vector<std::string> Trace;

// The game objects of one active list in walk order (from the head through `prev`).
std::vector<std::string> ActiveListNames(int list)
{
    // The list is circular and its head is only a marker without a game object to name. The walk
    // ends on coming back to it, and an empty list, whose head leads to itself, gives no names.
    std::vector<std::string> names;
    GameObjectListNode* head = &Vexil::GetActiveGameObjectLists()[list];
    for (GameObjectListNode* node = head->prev; node != head; node = node->prev)
        names.push_back(node->owner->GetName());
    return names;
}

class GameObjectTest : public SceneGraphTest {
protected:
    // A { B { C }, D }, all inactive, own flags of B, C and D set.
    void MakeTree()
    {
        // Everything is created inactive and the flags are then set directly, which wakes nothing.
        // The whole tree thus hangs on A: activating it makes all four active in the hierarchy.
        // Clearing the trace drops whatever the setup recorded.
        a = &MakeGameObject("A", nullptr, false);
        b = &MakeGameObject("B", a, false);
        c = &MakeGameObject("C", b, false);
        d = &MakeGameObject("D", a, false);
        for (GameObject* g : {b, c, d})
            g->SetActiveFlagInternal(true);
        g_Trace.clear();
    }
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    GameObject* d = nullptr;
};
}  // namespace

// Awakening and linking follow different orders: awakening goes by class group first and by depth
// within the group, while linking into the active list goes by depth alone.
TEST_F(GameObjectTest, ActivationAwakesDescendantsFirstInClassGroupOrder)
{
    MakeTree();
    // A rigid body on the root: its awake group comes before the ordinary components'.
    a->AddComponentInternal(Make<BodyComponent>());
    g_Trace.clear();

    a->Activate();
    // Within the recorders the order is children before parent and siblings in turn: C, B, D, A.
    // A's body jumps ahead of them all through its group, yet A is still linked last.
    const Trace expected = {"awake BodyComponent A 8", "awake RecorderComponent C 8", "awake RecorderComponent B 8",
                            "awake RecorderComponent D 8", "awake RecorderComponent A 8"};
    EXPECT_EQ(g_Trace, expected);
    for (GameObject* g : {a, b, c, d})
        EXPECT_TRUE(g->IsActiveInHierarchy()) << g->GetName();
    // Linked as the walk finished them: deepest first.
    EXPECT_EQ(ActiveListNames(1), (std::vector<std::string>{"C", "B", "D", "A"}));
}

TEST_F(GameObjectTest, DeactivationReachesTheDeepestComponentsFirstWithItsOperation)
{
    MakeTree();
    a->Activate();
    g_Trace.clear();

    // The operation reaches every component and is recorded as the number at the end of each
    // entry: 2 here, against 0 where other tests use plain SetActive(false).
    a->Deactivate(kWillDestroyGameObjectDeactivate);
    const Trace expected = {"deactivate C 2", "deactivate B 2", "deactivate D 2", "deactivate A 2"};
    EXPECT_EQ(g_Trace, expected);
    EXPECT_TRUE(ActiveListNames(1).empty());
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(b->IsActive());  // only the root's own flag changes
    // C's own flag is still set, as B's is; it is inactive only because A, at the top of its
    // parents, is off.
    EXPECT_FALSE(c->IsActiveInHierarchy());

    // Deactivating what is already inactive only clears the own flag.
    g_Trace.clear();
    // B is already inactive through A, so no component hears of this a second time.
    b->SetActive(false);
    EXPECT_TRUE(g_Trace.empty());
    EXPECT_FALSE(b->IsActive());
}

TEST_F(GameObjectTest, ActivatingAChildOfAnInactiveParentWakesNothing)
{
    MakeTree();
    // MakeTree has set this flag, so it is cleared first to give SetActive a real change to make.
    c->SetActiveFlagInternal(false);
    c->SetActive(true);
    EXPECT_TRUE(c->IsActive());
    EXPECT_FALSE(c->IsActiveInHierarchy());
    EXPECT_TRUE(g_Trace.empty());
    // An object that is inactive in the hierarchy belongs to neither list, tagged or untagged,
    // whatever its own flag says.
    EXPECT_TRUE(ActiveListNames(0).empty());
    EXPECT_TRUE(ActiveListNames(1).empty());
}

TEST_F(GameObjectTest, SetActiveRecursivelySetsTheSubtreeThenWalksOnce)
{
    MakeTree();
    // Undoes the flags set by MakeTree, so that activating A alone would not be enough and the
    // call has to set each descendant's flag.
    for (GameObject* g : {b, c, d})
        g->SetActiveFlagInternal(false);
    a->SetActiveRecursively(true);
    for (GameObject* g : {a, b, c, d})
        EXPECT_TRUE(g->IsActiveInHierarchy()) << g->GetName();
    // Four recorders and four entries: each component is awoken once, not again for every level of
    // the tree.
    EXPECT_EQ(g_Trace.size(), 4u);
}

TEST_F(GameObjectTest, NestedActivationOfTheSameObjectIsRefused)
{
    GameObject& g = MakeGameObject("Nested");
    // Makes the recorder try to activate its own object from inside the deactivation message,
    // while the outer SetActive call is still running.
    static_cast<RecorderComponent&>(g.GetComponentAtIndex(1)).m_ActivateOnDeactivate = true;
    g_Trace.clear();
    LogCapture log;
    g.SetActive(false);
    const std::string output = log.Stop();
    EXPECT_NE(output.find("GameObject is already being activated or deactivated."), std::string::npos);
    // Only the outer deactivation leaves an entry. The nested request is logged and dropped, and
    // the object ends up inactive as the outer call wanted.
    EXPECT_EQ(g_Trace, (Trace{"deactivate Nested 0"}));
    EXPECT_FALSE(g.IsActiveInHierarchy());
    EXPECT_TRUE(ActiveListNames(1).empty());
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDeactivatesTheSubtree)
{
    GameObject& active = MakeGameObject("Active");
    GameObject& child = MakeGameObject("Child", &active);
    GameObject& inactive = MakeGameObject("Inactive", nullptr, false);
    g_Trace.clear();
    ASSERT_TRUE(TransformOf(child).SetParent(&TransformOf(inactive), kWorldPositionStays));
    // Only the presence of this entry is checked, so other messages recorded during the move do
    // not matter.
    EXPECT_NE(std::find(g_Trace.begin(), g_Trace.end(), "deactivate Child 0"), g_Trace.end());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    // Child has left the list along with its activity, while its former parent stays linked.
    EXPECT_EQ(ActiveListNames(1), (std::vector<std::string>{"Active"}));
}

TEST_F(GameObjectTest, TagSelectsTheActiveListAndRelinkingMovesToTheEnd)
{
    GameObject& first = MakeGameObject("First");
    GameObject& second = MakeGameObject("Second");
    MakeGameObject("Third");
    EXPECT_EQ(ActiveListNames(1), (std::vector<std::string>{"First", "Second", "Third"}));
    g_Trace.clear();
    // List 0 holds tagged objects and list 1 those with tag 0, so a change from zero to nonzero
    // moves the object between them. Changing the tag also sends the layer message.
    first.SetTag(5);
    EXPECT_EQ(g_Trace, (Trace{"layers First"}));
    second.SetTag(7);
    EXPECT_EQ(ActiveListNames(0), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(ActiveListNames(1), (std::vector<std::string>{"Third"}));
    // First led list 1 at the start but comes back behind Third: relinking appends and does not
    // restore the old place.
    first.SetTag(0);
    EXPECT_EQ(ActiveListNames(0), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(ActiveListNames(1), (std::vector<std::string>{"Third", "First"}));
}

TEST_F(GameObjectTest, LayerOutsideTheRangeIsRefused)
{
    GameObject& g = MakeGameObject("Layered");
    g_Trace.clear();
    g.SetLayer(31);
    EXPECT_EQ(g.GetLayer(), 31u);
    EXPECT_EQ(g_Trace, (Trace{"layers Layered"}));
    LogCapture log;
    // 31 is the highest layer. A value of 32 is logged and ignored, so the layer set before it
    // stays.
    g.SetLayer(32);
    EXPECT_NE(log.Stop().find("The layer needs to be in the range [0...31]"), std::string::npos);
    EXPECT_EQ(g.GetLayer(), 31u);
}

TEST_F(GameObjectTest, AddingAndRemovingComponentsNotifiesTheOthersAndKeepsTheMask)
{
    // Made without a recorder, so nothing handles messages yet: the mask is 0 and the Transform
    // has no reason to announce changes.
    GameObject& g = MakeGameObject("Host", nullptr, true, false);
    Transform& transform = TransformOf(g);
    EXPECT_EQ(g.GetSupportedMessages(), 0u);
    EXPECT_FALSE(transform.GetSendChanged());

    RecorderComponent* recorder = Make<RecorderComponent>();
    // The flags of component and object are made to differ, so the check below proves that adding
    // copies the object's flags to the component.
    recorder->SetHideFlags(0);
    g.SetHideFlags(Object::kHideInInspector);
    g_Trace.clear();
    g.AddComponentInternal(recorder);
    // Active object: awoken as activated; then every component (itself included) hears of it.
    EXPECT_EQ(g_Trace, (Trace{"awake RecorderComponent Host 8", "added Host RecorderComponent"}));
    EXPECT_EQ(recorder->GetHideFlags(), Object::kHideInInspector);
    EXPECT_EQ(recorder->GetGameObjectPtr(), &g);
    // The recorder handles "OnTransformChanged", so the transform now sends it.
    EXPECT_EQ(g.GetSupportedMessages(), 8u);
    EXPECT_TRUE(transform.GetSendChanged());

    BodyComponent* body = Make<BodyComponent>();
    g.AddComponentInternal(body);
    g_Trace.clear();
    // The list is Transform, recorder, body. Taking out index 1 moves the body down from 2 to 1,
    // the index used for it further below.
    g.RemoveComponentAtIndex(g.GetComponentIndex(recorder));
    EXPECT_EQ(g_Trace, (Trace{"removed Host RecorderComponent"}));  // only the body is left to hear it
    EXPECT_EQ(recorder->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(g.GetComponentIndex(recorder), -1);
    EXPECT_EQ(g.FindComponentByClassID(kBodyClassID), body);
    // With the recorder gone the body answers for its base class too. Before the removal the
    // recorder came first in the list.
    EXPECT_EQ(g.FindComponentDerivedFrom(kRecorderClassID), body);
    // The Transform and the body, since both derive from Component.
    EXPECT_EQ(g.CountDerivedComponents(Vexil::Component::GetClassIDStatic()), 2);
    // Removing a component only detaches it. The object no longer refers to it, so the test has to
    // delete it, as it does with the body and the Transform at the end.
    DeleteObject(recorder);

    // Removed from the back, so that the first removal does not shift the index of the second.
    // With the last handler gone the mask returns to 0.
    g.RemoveComponentAtIndex(1);
    g.RemoveComponentAtIndex(0);
    EXPECT_EQ(g.GetComponentCount(), 0);
    EXPECT_EQ(g.GetSupportedMessages(), 0u);
    g.RemoveComponentAtIndex(0);  // out of range: nothing
    DeleteObject(body);
    DeleteObject(&transform);
}

TEST_F(GameObjectTest, ComponentNameFollowsItsGameObject)
{
    GameObject& g = MakeGameObject("Named");
    Vexil::Component& recorder = g.GetComponentAtIndex(1);
    EXPECT_STREQ(recorder.GetName(), "Named");
    // A component has no name of its own: reading and setting both go through to its game object.
    recorder.SetName("Renamed");
    EXPECT_STREQ(g.GetName(), "Renamed");
    RecorderComponent* loose = Make<RecorderComponent>();
    // Without a game object the class name stands in, and setting a name has nothing to change.
    EXPECT_STREQ(loose->GetName(), "RecorderComponent");
    loose->SetName("ignored");
    DeleteObject(loose);
}

// ---- Load repair ----

namespace {
// Builds objects piece by piece in the damaged states a load can leave behind, runs
// CheckConsistency on them and checks both the logged message and the repaired component list.
class GameObjectRepair : public SceneGraphTest {
protected:
    // A game object as a read leaves it: pairs set directly, nothing awoken.
    GameObject& Loaded(const char* name)
    {
        GameObject* g = Make<GameObject>();
        g->SetName(name);
        // Entered in the fixture's list like the objects from MakeGameObject, so that the teardown
        // takes care of it.
        m_Made.push_back(g);
        return *g;
    }
    Transform& LooseTransform()
    {
        Transform* t = Make<Transform>();
        t->Reset();
        return *t;
    }
};
}  // namespace

TEST_F(GameObjectRepair, DuplicateEntriesOfOneComponentKeepOne)
{
    GameObject& g = Loaded("Dup");
    Transform& t = LooseTransform();
    RecorderComponent* recorder = Make<RecorderComponent>();
    g.AddComponentWithoutNotification(&t);
    g.AddComponentWithoutNotification(recorder);
    g.AddComponentWithoutNotification(recorder);
    LogCapture log;
    g.CheckConsistency();
    const std::string output = log.Stop();
    EXPECT_NE(output.find("Object GameObject (named 'Dup') has multiple entries of the same RecorderComponent "
                          "component. Removing it!"),
              std::string::npos);
    // Three entries went in, the Transform and the same recorder twice; one recorder entry has
    // been dropped and the component itself is kept.
    EXPECT_EQ(g.GetComponentCount(), 2);
}

TEST_F(GameObjectRepair, SecondTransformIsMergedIntoTheFirst)
{
    GameObject& g = Loaded("Twice");
    RecorderComponent* recorder = Make<RecorderComponent>();
    Transform& first = LooseTransform();
    Transform& second = LooseTransform();
    GameObject& child = MakeGameObject("Child", nullptr, false);
    // The recorder goes in first on purpose. The surviving Transform is then at index 1 and the
    // repair has to move it to the front as well as merge.
    g.AddComponentWithoutNotification(recorder);
    g.AddComponentWithoutNotification(&first);
    g.AddComponentWithoutNotification(&second);
    // The child hangs from the Transform that is about to go, so the merge must hand it over to
    // the first one or it would lose its parent.
    TransformOf(child).SetFather(&second);

    LogCapture log;
    g.CheckConsistency();
    const std::string output = log.Stop();
    EXPECT_NE(output.find("GameObject has multiple Transform components! Merged into single one."), std::string::npos);
    ASSERT_EQ(g.GetComponentCount(), 2);
    EXPECT_EQ(g.GetTransformPtr(), &first);
    EXPECT_EQ(&g.GetComponentAtIndex(0), &first);  // swapped to the front
    EXPECT_EQ(TransformOf(child).GetParent(), &first);
    EXPECT_EQ(first.GetChildrenCount(), 1);
}

TEST_F(GameObjectRepair, MissingTransformIsAddedAtTheFront)
{
    GameObject& g = Loaded("None");
    g.AddComponentWithoutNotification(Make<RecorderComponent>());
    LogCapture log;
    g.CheckConsistency();
    const std::string output = log.Stop();
    EXPECT_NE(output.find("Transform component could not be found on game object. Adding one!"), std::string::npos);
    // Having no Transform must not be reported as having several: the two repairs are separate
    // cases.
    EXPECT_EQ(output.find("multiple Transform"), std::string::npos);
    ASSERT_EQ(g.GetComponentCount(), 2);
    EXPECT_EQ(g.GetComponentClassIDAtIndex(0), Transform::GetClassIDStatic());
}

TEST_F(GameObjectRepair, PersistentObjectWithTwoTransformsIsLeftAlone)
{
    GameObject& g = Loaded("Prefab");
    // Persistence is what makes the difference from the merging test above: the problem is logged
    // but both Transforms stay in the list.
    g.SetIsPersistent(true);
    Transform& first = LooseTransform();
    Transform& second = LooseTransform();
    g.AddComponentWithoutNotification(&first);
    g.AddComponentWithoutNotification(&second);
    LogCapture log;
    g.CheckConsistency();
    EXPECT_NE(
        log.Stop().find("Prefab has multiple Transform components! Removing them automatically would not be safe."),
        std::string::npos);
    EXPECT_EQ(g.GetComponentCount(), 2);
}

TEST_F(GameObjectRepair, BrokenBackReferencesAreFixedOrDropped)
{
    GameObject& g = Loaded("Owner");
    GameObject& other = MakeGameObject("Other", nullptr, false);
    Transform& t = LooseTransform();
    RecorderComponent* orphan = Make<RecorderComponent>();
    RecorderComponent* foreign = Make<RecorderComponent>();
    g.AddComponentWithoutNotification(&t);
    g.AddComponentWithoutNotification(orphan);
    g.AddComponentWithoutNotification(foreign);
    // The two kinds of damage are treated differently. A component with no owner is claimed by the
    // object that lists it, while one that names another object is dropped from the list.
    orphan->SetGameObjectInternal(nullptr);
    foreign->SetGameObjectInternal(&other);

    LogCapture log;
    g.CheckConsistency();
    const std::string output = log.Stop();
    EXPECT_NE(output.find("Component (RecorderComponent) has a broken GameObject reference. Fixing!"),
              std::string::npos);
    EXPECT_NE(output.find("Failed to load component (RecorderComponent)! Removing it!"), std::string::npos);
    ASSERT_EQ(g.GetComponentCount(), 2);
    EXPECT_EQ(orphan->GetGameObjectPtr(), &g);
    // The dropped component still exists and is marked as hidden and not to be saved. It is in no
    // list of this object any more, so the test deletes it.
    EXPECT_EQ(foreign->GetHideFlags(), Object::kHideAndDontSave);
    DeleteObject(foreign);

    // A component pointing at a game object that does not list it is added back.
    RecorderComponent* stray = Make<RecorderComponent>();
    stray->SetGameObjectInternal(&g);
    LogCapture strayLog;
    stray->CheckConsistency();
    EXPECT_NE(
        strayLog.Stop().find("CheckConsistency: GameObject does not reference component RecorderComponent. Fixing."),
        std::string::npos);
    // Appended after the Transform at 0 and the repaired orphan at 1.
    EXPECT_EQ(g.GetComponentIndex(stray), 2);
}

TEST_F(GameObjectRepair, UnloadableComponentsAreRemoved)
{
    GameObject& g = Loaded("Holes");
    g.AddComponentWithoutNotification(&LooseTransform());
    // A pair whose reference did not resolve reads as null.
    RecorderComponent* lost = Make<RecorderComponent>();
    g.AddComponentWithoutNotification(lost);
    // The container can only be read from outside, so the cast is needed to clear the pointer. The
    // rest of the pair is left as it was, and the message can still name the class although the
    // pointer is null.
    const_cast<Vexil::ComponentPair&>(g.GetComponentContainer()[1]).component = nullptr;
    LogCapture log;
    g.CheckConsistency();
    EXPECT_NE(log.Stop().find("Component RecorderComponent could not be loaded when loading game object. Cleaning up!"),
              std::string::npos);
    EXPECT_EQ(g.GetComponentCount(), 1);
    // The object lost its only pointer to this component when the pair was cleared, so the test
    // deletes it itself.
    DeleteObject(lost);
}

}  // namespace GameObjectTestsFile
