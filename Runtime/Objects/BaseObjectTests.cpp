/*
 * Exercises an object's packed header word, its default answers, event callbacks, whole and split
 * deletion, and detachment from the persistent manager. Callbacks registered on a TestThing append
 * to the fixture's event log, while the thing's own clean-up and destructor leave entries in
 * TestThing::s_Trace. The tests delete an object and then read these static records, because the
 * object itself can no longer be asked. The log outlives a single test, so the fixture empties it
 * before each one.
 */
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <string>
#include <vector>

namespace BaseObjectTestsFile {

using namespace ObjectTest;

namespace {
class ObjectBase : public ObjectSystemTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the test classes are registered before any test
        // creates a TestThing by its class ID.
        ObjectSystemTest::SetUp();
        RegisterTestClasses();
        s_Events.clear();
    }
    // Passes 0 as the instance ID, so the test does not choose one; tests that need a known ID
    // call CreateObjectFromClassID themselves. The caller must delete the result.
    static TestThing* NewThing()
    {
        return static_cast<TestThing*>(
            CreateObjectFromClassID(kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // A copy of what a callback saw. It keeps the sender's ID, not its pointer, so it can still be
    // read after the sender is destroyed.
    struct Event {
        int userData;
        SInt32 senderID;
        int type;
        bool findable;
    };
    static std::vector<Event> s_Events;
    // The user data must point to an int that outlives the registration, since it is dereferenced
    // at every call.
    static void RecordEvent(void* userData, Object* sender, int type)
    {
        // The lookup has to happen here: once the deletion has finished, the map no longer shows
        // whether the object was registered during the callback.
        const bool findable = GetInstanceIDMap()->FindObject(sender->GetInstanceID()) == sender;
        s_Events.push_back({*static_cast<int*>(userData), sender->GetInstanceID(), type, findable});
    }
    static void RemoveSelf(void* userData, Object* sender, int type)
    {
        // Recording comes before the removal, so the log shows that the callback ran even though
        // its node is then gone.
        RecordEvent(userData, sender, type);
        sender->RemoveEventCallback(RemoveSelf, userData);
    }
};
std::vector<ObjectBase::Event> ObjectBase::s_Events;
}  // namespace

// The label starts at bit 0, the six hide flag bits at bit 14, the persistent bit is bit 20 and
// the class ID starts at bit 21. Comparing the whole word also proves that a new object has no
// hide flags and is not persistent.
TEST_F(ObjectBase, HeaderWordPacksLabelHideFlagsPersistenceAndClassID)
{
    TestThing* thing = NewThing();
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(thing->GetClassID(), kTestThingClassID);
    EXPECT_EQ(thing->GetHeaderBits(), UInt32(kMemBaseObject) | (UInt32(kTestThingClassID) << 21));
    EXPECT_STREQ(thing->GetClassName(), "TestThing");

    // 0xFF is cut to its low six bits, 63; an uncut value would spill into bits 20 and 21, the
    // persistent bit and the class ID.
    thing->SetHideFlags(0xFF);  // only six bits exist
    EXPECT_EQ(thing->GetHideFlags(), 63u);
    thing->SetIsPersistent(true);
    EXPECT_EQ(thing->GetHeaderBits(),
              UInt32(kMemBaseObject) | (63u << 14) | (1u << 20) | (UInt32(kTestThingClassID) << 21));
    // Setting flags replaces the old ones: the word must lose the other bits of 63 and the
    // persistent bit, with label and class ID unchanged.
    thing->SetHideFlags(Object::kDontSaveInEditor);
    thing->SetIsPersistent(false);
    EXPECT_EQ(thing->GetHeaderBits(),
              UInt32(kMemBaseObject) | (Object::kDontSaveInEditor << 14) | (UInt32(kTestThingClassID) << 21));
    DeleteObject(thing);
}

// Calls go through an Object reference, so they show what a class gets when it leaves these
// operations alone; SetName, for one, has no effect on GetName.
TEST_F(ObjectBase, InheritedOperationsAnswerObjectsDefaults)
{
    TestThing* thing = NewThing();
    Object& base = *thing;
    EXPECT_STREQ(base.GetName(), "");
    base.SetName("ignored");
    EXPECT_STREQ(base.GetName(), "");
    EXPECT_FALSE(base.ClassFlagQuery());
    EXPECT_EQ(base.GetRuntimeMemorySize(), 0u);
    EXPECT_EQ(base.ReservedQuery(), nullptr);
    EXPECT_EQ(base.ClassIDQuery(), kTestThingClassID);
    EXPECT_EQ(base.GetCachedScriptingObject(), nullptr);
    EXPECT_EQ(base.GetCachedScriptingGCHandle(), 0u);
    DeleteObject(thing);

    EXPECT_TRUE(IsInPlayMode());
    EXPECT_FALSE(IsImmediateDestroyForbidden());
    // This switch belongs to no object, so the test puts it back to false, the value it found.
    SetImmediateDestroyForbidden(true);
    EXPECT_TRUE(IsImmediateDestroyForbidden());
    SetImmediateDestroyForbidden(false);
}

TEST_F(ObjectBase, DeletionNotifiesCallbacksNewestFirstWhileStillFindable)
{
    TestThing* thing = NewThing();
    // Read before the deletion, as the later checks need the ID when the object is gone.
    const SInt32 id = thing->GetInstanceID();
    int first = 1, second = 2;
    thing->AddEventCallback(RecordEvent, &first);
    thing->AddEventCallback(RecordEvent, &second);
    DeleteObject(thing);

    // An assertion that stops the test here, because the next lines index the log.
    ASSERT_EQ(s_Events.size(), 2u);
    EXPECT_EQ(s_Events[0].userData, 2);
    EXPECT_EQ(s_Events[1].userData, 1);
    for (const Event& event : s_Events) {
        EXPECT_EQ(event.type, kWillDestroyObject);
        EXPECT_EQ(event.senderID, id);
        EXPECT_TRUE(event.findable);
    }
    // Then MainThreadCleanup (no longer findable), then the destructor.
    EXPECT_EQ(TestThing::s_Trace, (std::vector<std::string>{"cleanup findable=0", "destructor"}));
    EXPECT_EQ(GetInstanceIDMap()->FindObject(id), nullptr);
    EXPECT_EQ(PPtrToObject(id), nullptr);
}

TEST_F(ObjectBase, EventCallbacksMatchOnCallbackAndUserData)
{
    TestThing* thing = NewThing();
    int a = 1, b = 2;
    thing->AddEventCallback(RecordEvent, &a);
    thing->AddEventCallback(RecordEvent, &a);     // the same pair twice is called twice
    thing->RemoveEventCallback(RecordEvent, &b);  // matching callback, other user data: nothing removed
    EXPECT_TRUE(thing->HasEventCallback(RecordEvent, &a));
    EXPECT_FALSE(thing->HasEventCallback(RecordEvent, &b));
    EXPECT_FALSE(thing->HasEventCallback(RemoveSelf, &a));
    // Two events are expected: the pair with a was added twice, and the removal with b took
    // nothing away.
    thing->NotifyEventCallbacks(kObjectBecameVisible);
    EXPECT_EQ(s_Events.size(), 2u);

    thing->RemoveEventCallback(RecordEvent, &a);  // one node from the front
    EXPECT_TRUE(thing->HasEventCallback(RecordEvent, &a));
    thing->RemoveEventCallback(RecordEvent, &a);
    EXPECT_FALSE(thing->HasEventCallback(RecordEvent, &a));

    // A callback may remove its own node while the list is being walked.
    thing->AddEventCallback(RecordEvent, &a);
    // Added last, so it is called first: the log must read 2, then 1, which shows that the walk
    // carries on to the older node after the current one is removed.
    thing->AddEventCallback(RemoveSelf, &b);
    s_Events.clear();
    thing->NotifyEventCallbacks(kObjectBecameInvisible);
    ASSERT_EQ(s_Events.size(), 2u);
    EXPECT_EQ(s_Events[0].userData, 2);
    EXPECT_EQ(s_Events[1].userData, 1);
    EXPECT_FALSE(thing->HasEventCallback(RemoveSelf, &b));
    // RecordEvent is still attached with a, so deletion calls it once more; a is still in scope at
    // that point.
    DeleteObject(thing);
}

TEST_F(ObjectBase, SplitDeletionRunsMainThreadPartThenBackgroundPart)
{
    TestThing* thing = NewThing();
    const SInt32 id = thing->GetInstanceID();
    // The main-thread half runs with the object mutex held; the background half below is called
    // without it.
    LockObjectMutex();
    DeleteObjectMainThreadPart(thing);
    UnlockObjectMutex();
    // The first half clears the ID and the map entry but leaves the memory in place, so the
    // pointer can still be read until the background half.
    EXPECT_EQ(thing->GetInstanceID(), 0);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(id), nullptr);
    EXPECT_EQ(TestThing::s_Trace, (std::vector<std::string>{"cleanup findable=0"}));
    DeleteObjectBackgroundPart(thing);
    EXPECT_EQ(TestThing::s_Trace.back(), "destructor");

    // Every path accepts null.
    DeleteObject(nullptr);
    DeleteObjectLocked(nullptr);
    DeleteObjectUnlocked(nullptr);
    DeleteObjectMainThreadPart(nullptr);
    DeleteObjectBackgroundPart(nullptr);
    DestroyObjectByInstanceID(0);
}

namespace {
struct DetachCall {
    SInt32 id;
    int mode;
};
// Kept at file scope because the hook is a plain function that receives only an ID and a mode.
std::vector<DetachCall> s_Detached;
void RecordDetach(SInt32 id, int mode) { s_Detached.push_back({id, mode}); }
}  // namespace

TEST_F(ObjectBase, PersistentObjectsAreDetachedFromTheirFiles)
{
    s_Detached.clear();
    SetPersistentManagerHooks({.detachObject = &RecordDetach});

    // A runtime object is not persistent: deleting it leaves the persistent manager alone.
    TestThing* runtime = NewThing();
    DeleteObject(runtime);
    EXPECT_TRUE(s_Detached.empty());

    // A persistent object is detached with mode 1 (its file entry is marked destroyed).
    TestThing* stored =
        static_cast<TestThing*>(CreateObjectFromClassID(kTestThingClassID, 1234, kMemBaseObject, kCreateObjectDefault));
    stored->SetIsPersistent(true);
    DeleteObject(stored);
    ASSERT_EQ(s_Detached.size(), 1u);
    EXPECT_EQ(s_Detached[0].id, 1234);
    EXPECT_EQ(s_Detached[0].mode, kDetachMarkDestroyed);

    // By instance ID: the mapping is dropped (mode 0); an ID with no loaded object deletes nothing.
    s_Detached.clear();
    // Clears the destructor entries of the two earlier deletions, so that an empty trace speaks
    // for the next call alone.
    TestThing::s_Trace.clear();
    DestroyObjectByInstanceID(5678);
    ASSERT_EQ(s_Detached.size(), 1u);
    EXPECT_EQ(s_Detached[0].mode, kDetachKeepFileEntry);
    EXPECT_TRUE(TestThing::s_Trace.empty());

    TestThing* loaded =
        static_cast<TestThing*>(CreateObjectFromClassID(kTestThingClassID, 42, kMemBaseObject, kCreateObjectDefault));
    ASSERT_EQ(GetInstanceIDMap()->FindObject(42), loaded);
    DestroyObjectByInstanceID(42);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(42), nullptr);
    EXPECT_EQ(TestThing::s_Trace.back(), "destructor");
}

}  // namespace BaseObjectTestsFile
