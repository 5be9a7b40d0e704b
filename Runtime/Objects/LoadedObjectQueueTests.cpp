/*
 * Checks which queue each class goes to and in what order queued objects are awoken. Small test
 * classes with the engine's class IDs write a line to a shared trace for every check and awake,
 * and the tests compare that trace with the expected sequence. Objects come either unregistered
 * with a chosen ID, as from a file, or registered with a runtime ID. The fixture resets the trace,
 * the destruction map and the script hooks, which are global and would otherwise carry over
 * between tests.
 */
#include "Runtime/Objects/LoadedObjectQueue.h"

#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace LoadedObjectQueueTestsFile {

using namespace ObjectTest;

namespace QueueTest {
std::vector<std::string> s_Trace;
std::map<SInt32, SInt32> s_DestroyOnAwake;  // awaking the key destroys the value

// Stand-ins for the engine classes the awake order names, with their class IDs and bases.
class QueuedObject : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(QueuedObject, Object)
public:
    QueuedObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void AwakeFromLoad(int mode) override
    {
        // Gives a line such as "TagManager_ 188 awake 3": class, ID, mode. The fixture's Awake
        // helper builds the same text, so the two formats must change together.
        s_Trace.push_back(std::string(GetClassName()) + " " + std::to_string(GetInstanceID()) + " awake " +
                          std::to_string(mode));
        // Destroys the victim from inside an awake, while the queue may still hold an entry for
        // it.
        auto victim = s_DestroyOnAwake.find(GetInstanceID());
        if (victim != s_DestroyOnAwake.end())
            DestroyObjectByInstanceID(victim->second);
    }
    void CheckConsistency() override
    {
        s_Trace.push_back(std::string(GetClassName()) + " " + std::to_string(GetInstanceID()) + " check");
    }
    SInt32 m_ExecutionOrder = 0;  // read by the script hook below for script behaviours
};

// The bases matter as much as the IDs. BoxCollider2D_ and TagManager_ reach their queues only
// through Collider2D_ and GameManager_, while Rigidbody_, Canvas_ and Animator_ derive from
// Component_ and so show that their own tests win over the component one.
OBJECT_TEST_PLAIN_CLASS(GameObject_, QueuedObject)
OBJECT_TEST_PLAIN_CLASS(Component_, QueuedObject)
OBJECT_TEST_PLAIN_CLASS(Transform_, Component_)
OBJECT_TEST_PLAIN_CLASS(GameManager_, QueuedObject)
OBJECT_TEST_PLAIN_CLASS(TagManager_, GameManager_)
OBJECT_TEST_PLAIN_CLASS(Texture2D_, QueuedObject)
OBJECT_TEST_PLAIN_CLASS(Rigidbody_, Component_)
OBJECT_TEST_PLAIN_CLASS(Rigidbody2D_, Component_)
OBJECT_TEST_PLAIN_CLASS(Collider2D_, Component_)
OBJECT_TEST_PLAIN_CLASS(BoxCollider2D_, Collider2D_)
OBJECT_TEST_PLAIN_CLASS(Canvas_, Component_)
OBJECT_TEST_PLAIN_CLASS(Animator_, Component_)
OBJECT_TEST_PLAIN_CLASS(TerrainData_, QueuedObject)
OBJECT_TEST_PLAIN_CLASS(TransilBehaviour_, Component_)
VEXIL_IMPLEMENT_OBJECT_CLASS(QueuedObject, 270, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(GameObject_, 1, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Component_, 2, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Transform_, 4, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(GameManager_, 9, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(TagManager_, 78, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Texture2D_, 28, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Rigidbody_, 54, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Rigidbody2D_, 50, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Collider2D_, 53, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(BoxCollider2D_, 61, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Canvas_, 223, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Animator_, 95, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(TerrainData_, 156, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(TransilBehaviour_, 114, false)

SInt32 ExecutionOrderOf(Object* behaviour) { return static_cast<QueuedObject*>(behaviour)->m_ExecutionOrder; }
}  // namespace QueueTest
using namespace QueueTest;

namespace {
class AwakeQueue : public ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        ResetScriptBehaviourHooks();
        // Runs parallel to ids below: registers[4] is Texture2D_ and ids[4] is 28. A new class
        // needs an entry at the same position in both. The classes implemented with true (270, 9
        // and 53) are not listed.
        const ClassLifecycleFunction registers[] = {
            &GameObject_::RegisterClass,  &Component_::RegisterClass,     &Transform_::RegisterClass,
            &TagManager_::RegisterClass,  &Texture2D_::RegisterClass,     &Rigidbody_::RegisterClass,
            &Rigidbody2D_::RegisterClass, &BoxCollider2D_::RegisterClass, &Canvas_::RegisterClass,
            &Animator_::RegisterClass,    &TerrainData_::RegisterClass,   &TransilBehaviour_::RegisterClass};
        const int ids[] = {1, 2, 4, 78, 28, 54, 50, 61, 223, 95, 156, 114};
        for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i)
            SetClassLifecycleCallbacks(ids[i], registers[i], nullptr, nullptr, nullptr);
        // Must follow the loop, so that the callbacks are in place when the registry is set up.
        InitializeClassRegistry();
        s_Trace.clear();
        s_DestroyOnAwake.clear();
    }
    void TearDown() override
    {
        ResetScriptBehaviourHooks();
        ObjectSystemTest::TearDown();
    }
    // As a loading thread reads it: with its file's instance ID, not yet in the map.
    static QueuedObject* Read(int classID, SInt32 instanceID)
    {
        // The cast holds because every class the fixture registers derives from QueuedObject.
        return static_cast<QueuedObject*>(
            CreateObjectFromClassID(classID, instanceID, kMemBaseObject, kCreateObjectFromNonMainThread));
    }
    // Made by code: a runtime ID, registered.
    static QueuedObject* Make(int classID)
    {
        // The ID 0 asks for a runtime ID. The tests rely on these being negative and falling with
        // each object made, so an object made later has the smaller ID.
        return static_cast<QueuedObject*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    static void DeleteAll(const std::vector<QueuedObject*>& objects)
    {
        // Reads the ID through the pointer, so the list may hold only objects that are still
        // alive.
        for (QueuedObject* object : objects)
            DestroyObjectByInstanceID(object->GetInstanceID());
    }
    static std::string Awake(const char* name, SInt32 id, int mode)
    {
        return std::string(name) + " " + std::to_string(id) + " awake " + std::to_string(mode);
    }
};
}  // namespace

TEST_F(AwakeQueue, ClassesGoToTheirQueues)
{
    struct Case {
        int classID;
        int queue;
    };
    // 61 and 78 are placed by their base class, 4 as a component. 28 and 290 match no test and
    // fall through to the assets' queue, 1.
    const Case kCases[] = {{95, 6},  {114, 8}, {156, 7}, {50, 2}, {54, 2}, {53, 3}, {61, 3}, {1, 5},
                           {223, 4}, {2, 5},   {4, 5},   {9, 0},  {78, 0}, {28, 1}, {290, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.classID);
        EXPECT_EQ(LoadedObjectQueue::QueueForClassID(c.classID), c.queue);
    }
}

TEST_F(AwakeQueue, LoadedObjectsAreRegisteredThenAwokenInClassOrder)
{
    // Read in an order unlike the awake order, IDs unlike it too.
    const int classes[] = {54, 61, 223, 114, 4, 28, 78, 1, 95, 156, 50};
    std::vector<QueuedObject*> objects;
    LoadedObjectQueue queue(kMemSerialization);
    // IDs fall from 200 in steps of 2, so class 54 gets 200 and class 50, read last, gets 180.
    SInt32 id = 200;
    for (int classID : classes) {
        QueuedObject* object = Read(classID, id);
        id -= 2;
        ASSERT_NE(object, nullptr);
        // A freshly read object cannot be found by ID until RegisterAll has run; the loop after
        // that call checks the opposite.
        EXPECT_EQ(GetInstanceIDMap()->FindObject(object->GetInstanceID()), nullptr);
        objects.push_back(object);
        queue.Add(object);
    }
    EXPECT_EQ(queue.Size(), objects.size());
    queue.RegisterAll();
    for (QueuedObject* object : objects) {
        EXPECT_EQ(GetInstanceIDMap()->FindObject(object->GetInstanceID()), object);
        // Registration has also written the class into the header, which now agrees with the
        // class's own query.
        EXPECT_EQ(object->GetClassID(), object->ClassIDQuery());
    }

    queue.AwakeAllSortedByID();
    // Class order decides first, ID second. Queue 2 holds both rigid bodies, so 180 comes before
    // 200 although it was read last; in queue 5 the game object 186 comes before the transform
    // 192. Mode 3 is the kDidLoadFromDisk that AwakeAllSortedByID passes.
    const std::vector<std::string> expected = {
        Awake("TagManager_", 188, 3),  Awake("Texture2D_", 190, 3),       Awake("Rigidbody2D_", 180, 3),
        Awake("Rigidbody_", 200, 3),   Awake("BoxCollider2D_", 198, 3),   Awake("Canvas_", 196, 3),
        Awake("GameObject_", 186, 3),  Awake("Transform_", 192, 3),       Awake("Animator_", 184, 3),
        Awake("TerrainData_", 182, 3), Awake("TransilBehaviour_", 194, 3)};
    EXPECT_EQ(s_Trace, expected);
    DeleteAll(objects);
}

TEST_F(AwakeQueue, ScriptsAwakeByExecutionOrderThenLargerIDFirst)
{
    SetScriptBehaviourHooks({.scriptExecutionOrder = &ExecutionOrderOf});
    QueuedObject* late = Make(114);   // order 0, made first: the larger (less negative) ID
    QueuedObject* early = Make(114);  // order -100
    QueuedObject* tie = Make(114);    // order 0, smaller ID
    QueuedObject* transform = Make(4);
    early->m_ExecutionOrder = -100;
    const std::vector<QueuedObject*> objects = {late, early, tie, transform};

    EXPECT_EQ(GetScriptExecutionOrder(early->GetInstanceID()), -100);
    EXPECT_EQ(GetScriptExecutionOrder(transform->GetInstanceID()), 0);  // not a script behaviour
    // Even with an order of its own, the transform answers 0, because the class test comes before
    // the hook is called.
    transform->m_ExecutionOrder = 7;
    EXPECT_EQ(GetScriptExecutionOrder(transform->GetInstanceID()), 0);
    EXPECT_EQ(GetScriptExecutionOrder(-99999), 0);  // nothing there

    {
        LoadedObjectQueue queue(kMemTempAlloc);
        // Added in an order that matches neither the script order nor the class order, so the
        // expected trace can only come from the sorting.
        for (QueuedObject* object : {tie, late, transform, early})
            queue.Add(object);
        queue.AwakeObjects(kActivateAwakeFromLoad, false);
        // The transform's queue, 5, precedes the scripts' queue, 8. Among the scripts -100 comes
        // first, then the two with order 0, where late has the larger ID and so precedes tie.
        const std::vector<std::string> expected = {
            Awake("Transform_", transform->GetInstanceID(), 8), Awake("TransilBehaviour_", early->GetInstanceID(), 8),
            Awake("TransilBehaviour_", late->GetInstanceID(), 8), Awake("TransilBehaviour_", tie->GetInstanceID(), 8)};
        EXPECT_EQ(s_Trace, expected);
    }
    s_Trace.clear();
    {
        // Sorted by ID, the script order plays no part.
        LoadedObjectQueue queue(kMemTempAlloc);
        for (QueuedObject* object : {late, early, tie})
            queue.Add(object);
        queue.AwakeAllSortedByID();
        // Ascending IDs reverse the order of creation: tie was made last of the three and has the
        // smallest ID, so it leads although early has the lowest execution order.
        const std::vector<std::string> expected = {Awake("TransilBehaviour_", tie->GetInstanceID(), 3),
                                                   Awake("TransilBehaviour_", early->GetInstanceID(), 3),
                                                   Awake("TransilBehaviour_", late->GetInstanceID(), 3)};
        EXPECT_EQ(s_Trace, expected);
    }
    // Without the script layer every order is 0.
    ResetScriptBehaviourHooks();
    // The object still holds -100, but with the hooks reset nothing reads it.
    EXPECT_EQ(GetScriptExecutionOrder(early->GetInstanceID()), 0);
    DeleteAll(objects);
}

TEST_F(AwakeQueue, AwakeObjectsKeepsInsertionOrderAndChecksEachQueueFirst)
{
    QueuedObject* first = Make(4);
    QueuedObject* second = Make(2);  // smaller ID, added later
    QueuedObject* texture = Make(28);
    LoadedObjectQueue queue(kMemTempAlloc);
    queue.Add(first);
    queue.Add(second);
    queue.Add(texture);
    queue.AwakeObjects(kInstantiateAwakeFromLoad, true);
    const auto check = [](QueuedObject* o) {
        return std::string(o->GetClassName()) + " " + std::to_string(o->GetInstanceID()) + " check";
    };
    // The texture leads although it was added last, since queue 1 precedes queue 5. Within queue 5
    // both checks come before either awake, and first stays ahead of second despite its larger ID,
    // which shows that no sort took place.
    const std::vector<std::string> expected = {check(texture),
                                               Awake("Texture2D_", texture->GetInstanceID(), 4),
                                               check(first),
                                               check(second),
                                               Awake("Transform_", first->GetInstanceID(), 4),
                                               Awake("Component_", second->GetInstanceID(), 4)};
    EXPECT_EQ(s_Trace, expected);
    DeleteAll({first, second, texture});
}

TEST_F(AwakeQueue, AnObjectDestroyedByAnEarlierAwakeIsSkipped)
{
    QueuedObject* manager = Make(78);
    QueuedObject* doomed = Make(4);
    QueuedObject* survivor = Make(1);
    const SInt32 doomedID = doomed->GetInstanceID();
    // The manager sits in queue 0 and awakes first, so doomed is gone before queue 5 is checked or
    // awoken.
    s_DestroyOnAwake[manager->GetInstanceID()] = doomedID;
    LoadedObjectQueue queue(kMemTempAlloc);
    for (QueuedObject* object : {survivor, doomed, manager})
        queue.Add(object);
    queue.AwakeObjects(kInstantiateAwakeFromLoad, true);
    // The entry for doomed is still in queue 5, ahead of no one's turn but its own: its lookup by
    // ID finds nothing, so it leaves neither a check nor an awake line, and survivor is handled as
    // usual.
    const std::vector<std::string> expected = {"TagManager_ " + std::to_string(manager->GetInstanceID()) + " check",
                                               Awake("TagManager_", manager->GetInstanceID(), 4),
                                               "GameObject_ " + std::to_string(survivor->GetInstanceID()) + " check",
                                               Awake("GameObject_", survivor->GetInstanceID(), 4)};
    EXPECT_EQ(s_Trace, expected);
    EXPECT_EQ(PPtrToObject(doomedID), nullptr);
    // doomed is left out, since DeleteAll would read its ID through a dangling pointer.
    DeleteAll({manager, survivor});
}

TEST_F(AwakeQueue, QueuesCarryTheCreatorsLabelAndEmptyOnClear)
{
    LoadedObjectQueue queue(kMemSerialization);
    queue.Reserve(16);
    // Reserve starts at queue 1, so the managers' queue has no buffer until something is added to
    // it.
    EXPECT_EQ(queue.GetQueue(0).capacity(), 0u);
    for (int q = 1; q < LoadedObjectQueue::kQueueCount; ++q) {
        EXPECT_GE(queue.GetQueue(q).capacity(), 16u);
        EXPECT_EQ(queue.GetQueue(q).get_memory_label(), kMemSerialization);
    }
    QueuedObject* texture = Make(28);
    QueuedObject* manager = Make(78);
    queue.Add(texture);
    queue.Add(manager);
    // A null object is ignored; the sizes checked below count only the texture and the manager.
    queue.Add(nullptr);
    ASSERT_EQ(queue.GetQueue(1).size(), 1u);
    EXPECT_EQ(queue.GetQueue(1)[0].object, texture);
    EXPECT_EQ(queue.GetQueue(1)[0].instanceID, texture->GetInstanceID());
    EXPECT_EQ(queue.GetQueue(1)[0].classID, 28);
    // Empties the managers' queue alone, which leaves the texture as the one entry counted by
    // Size.
    queue.ClearQueue(0);
    EXPECT_TRUE(queue.GetQueue(0).empty());
    EXPECT_EQ(queue.Size(), 1u);
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
    // Awaking after Clear is allowed and does nothing: the objects still exist, but no entry leads
    // to them.
    queue.AwakeAllSortedByID();
    EXPECT_TRUE(s_Trace.empty());
    // The queue never owned the objects, so the test destroys them itself.
    DeleteAll({texture, manager});
}

}  // namespace LoadedObjectQueueTestsFile
