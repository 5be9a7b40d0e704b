// Handing out IDs, registration, the PPtr dereference and the look-ups built on the instance-ID map.
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include <vector>

namespace InstanceIDTestsFile {

using namespace ObjectTest;

namespace {
// Each hook below logs the IDs it was asked for in a vector of its own, which is how a test tells
// which loading route was taken. s_Answer is what the three object-returning hooks give back. All
// of this outlives a single test, so SetUp resets it.
std::vector<SInt32> s_Loaded, s_LoadedThreaded, s_Pending, s_Queried;
Object* s_Answer = nullptr;
Object* LoadByID(SInt32 id)
{
    s_Loaded.push_back(id);
    return s_Answer;
}
Object* LoadThreaded(SInt32 id)
{
    s_LoadedThreaded.push_back(id);
    return s_Answer;
}
Object* FindPending(SInt32 id)
{
    s_Pending.push_back(id);
    return s_Answer;
}
// Only 500 counts as loadable, so a test can check both answers with IDs that are not in the map.
bool CanLoad(SInt32 id)
{
    s_Queried.push_back(id);
    return id == 500;
}

class InstanceIDs : public ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterTestClasses();
        s_Loaded.clear();
        s_LoadedThreaded.clear();
        s_Pending.clear();
        s_Queried.clear();
        s_Answer = nullptr;
        SetPersistentManagerHooks({.loadObjectByInstanceID = &LoadByID,
                                   .loadObjectThreaded = &LoadThreaded,
                                   .findPendingObject = &FindPending,
                                   .canLoadObject = &CanLoad});
    }
    // An id of 0 asks for the next runtime ID, any other value is used as it stands. The cast is
    // unchecked; it holds because the object is created from T's own class ID.
    template <class T = TestThing>
    static T* Make(SInt32 id = 0, ObjectCreationMode mode = kCreateObjectDefault)
    {
        return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), id, kMemBaseObject, mode));
    }
};
}  // namespace

TEST_F(InstanceIDs, RuntimeIDsCountDownAndJumpOnceManagersAreLoaded)
{
    std::vector<TestThing*> things;
    for (int i = 0; i < 3; ++i)
        things.push_back(Make());
    // Runtime IDs start at -12 here and go down in steps of 2. InstanceIDMap::HomeBucket counts on
    // that step when it halves the ID.
    EXPECT_EQ(things[0]->GetInstanceID(), -12);
    EXPECT_EQ(things[1]->GetInstanceID(), -14);
    EXPECT_EQ(things[2]->GetInstanceID(), -16);
    AdvanceRuntimeInstanceIDCounter();
    things.push_back(Make());
    EXPECT_EQ(things.back()->GetInstanceID(), -10002);
    AdvanceRuntimeInstanceIDCounter();  // already past: the counter just goes on
    things.push_back(Make());
    EXPECT_EQ(things.back()->GetInstanceID(), -10004);
    // A deleted ID is never handed out again.
    const SInt32 gone = things[0]->GetInstanceID();
    DeleteObject(things[0]);
    // The new object takes the deleted one's slot, so the loop at the end deletes each live object
    // exactly once.
    things[0] = Make();
    EXPECT_NE(things[0]->GetInstanceID(), gone);
    for (TestThing* thing : things)
        DeleteObject(thing);
}

TEST_F(InstanceIDs, CreationModesSayWhoRegisters)
{
    TestThing* registered = Make(100, kCreateObjectDefault);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(100), registered);
    EXPECT_EQ(registered->GetClassID(), kTestThingClassID);

    // This mode gives the object its ID and class but leaves the map alone: nobody can look up 102
    // until the creator registers it.
    TestThing* later = Make(102, kCreateObjectFromNonMainThread);
    EXPECT_EQ(later->GetInstanceID(), 102);
    EXPECT_EQ(later->GetClassID(), kTestThingClassID);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(102), nullptr);
    // Registration changes the map, and map writers must be serialised, so the mutex is held
    // around it. The NoLock creation mode is the one for a caller already holding that mutex;
    // unlike the mode above, it registers the object itself.
    LockObjectMutex();
    RegisterObjectInIDMap(later);
    TestThing* underLock = Make(0, kCreateObjectDefaultNoLock);
    UnlockObjectMutex();
    EXPECT_EQ(GetInstanceIDMap()->FindObject(102), later);
    EXPECT_EQ(underLock->GetInstanceID(), -12);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(-12), underLock);

    // A second object under a registered ID leaves the first in place.
    TestThing* impostor = Make(100, kCreateObjectFromNonMainThread);
    // InstanceIDMap::Insert keeps an entry that is already present, so the impostor carries ID 100
    // while a look-up of 100 still gives the first object.
    RegisterObjectInIDMapLocked(impostor);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(100), registered);

    EXPECT_EQ(CreateObjectFromClassID(kTestAbstractThingClassID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectFromClassID(Object::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault),
              nullptr);                                                                       // no factory
    EXPECT_EQ(CreateObjectFromClassID(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);  // not registered

    // IDs present in the map are set to 0 and the others are kept: 100 and -12 are registered and
    // become 0, while 555 is unknown and stays 555.
    SInt32 ids[] = {100, 555, -12, 0};
    LockObjectMutex();
    ClearLoadedInstanceIDs(ids, 4);
    UnlockObjectMutex();
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 555);
    EXPECT_EQ(ids[2], 0);

    impostor->SetInstanceID(0);  // never registered: delete it without touching the map's entry for 100
    DeleteObjectBackgroundPart(impostor);
    DeleteObject(registered);
    DeleteObject(later);
    DeleteObject(underLock);
}

TEST_F(InstanceIDs, PPtrDereferenceFindsLoadsOrGivesNull)
{
    TestThing* thing = Make();
    TestDerivedThing* derived = Make<TestDerivedThing>();
    PPtr<TestThing> toThing(thing);
    EXPECT_EQ(static_cast<TestThing*>(toThing), thing);
    EXPECT_EQ(toThing->GetInstanceID(), thing->GetInstanceID());
    EXPECT_EQ(static_cast<TestThing*>(PPtr<TestThing>(derived)), derived);  // derived classes qualify
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>::FromInstanceID(thing->GetInstanceID())), thing);
    // A reference (from a file, say) that names an object of another class gives null, not a bad cast.
    EXPECT_EQ(static_cast<TestDerivedThing*>(PPtr<TestDerivedThing>::FromInstanceID(thing->GetInstanceID())), nullptr);
    // Everything up to here was answered from the map, the class mismatch included: a wrong class
    // gives null and does not trigger a load.
    EXPECT_TRUE(s_Loaded.empty());

    // 0 and absent runtime IDs give null without asking the persistent manager; positive IDs are loaded.
    EXPECT_EQ(static_cast<TestThing*>(PPtr<TestThing>()), nullptr);
    EXPECT_EQ(static_cast<TestThing*>(PPtr<TestThing>::FromInstanceID(-9990)), nullptr);
    EXPECT_TRUE(s_Loaded.empty());
    // s_Answer is still null, so the hook is asked for 700 and the dereference gives null. The log
    // proves the request was made.
    EXPECT_EQ(static_cast<TestThing*>(PPtr<TestThing>::FromInstanceID(700)), nullptr);
    EXPECT_EQ(s_Loaded, (std::vector<SInt32>{700}));
    s_Answer = thing;
    EXPECT_EQ(LoadPersistentObject(701), thing);

    // The loading thread's paths never load through the main-thread path.
    s_Loaded.clear();
    // With true as the second argument an absent ID goes to loadObjectThreaded; the emptied
    // s_Loaded must stay empty until 704.
    EXPECT_EQ(ResolveInstanceIDForRead(702, true), thing);
    EXPECT_EQ(s_LoadedThreaded, (std::vector<SInt32>{702}));
    // The map is tried first: derived is registered, so findPendingObject is not called for it.
    // 703 is absent and does reach that hook, which is why s_Pending holds 703 alone.
    EXPECT_EQ(InstanceIDToObject(derived->GetInstanceID(), kInstanceIDToObjectNoLoad), derived);
    EXPECT_EQ(InstanceIDToObject(703, kInstanceIDToObjectNoLoad), thing);
    EXPECT_EQ(s_Pending, (std::vector<SInt32>{703}));
    EXPECT_TRUE(s_Loaded.empty());
    // Without the no-load flag the same call falls through to loadObjectByInstanceID.
    EXPECT_EQ(InstanceIDToObject(704, 0), thing);
    EXPECT_EQ(s_Loaded, (std::vector<SInt32>{704}));

    // Available: in the map with an object, else loadable by the persistent manager.
    EXPECT_TRUE(IsObjectAvailable(thing->GetInstanceID()));
    // Neither 500 nor 501 is in the map, so CanLoad decides: true for 500, false for 501.
    EXPECT_TRUE(IsObjectAvailable(500));
    EXPECT_FALSE(IsObjectAvailable(501));
    EXPECT_FALSE(IsObjectAvailable(0));
    DeleteObject(thing);
    DeleteObject(derived);
}

namespace {
// ToFile and FromFile are deliberately not inverses. ID 5 becomes file 2, path 1000000000005, and
// reading that back gives 5 + 2 = 7, so losing either field on the way changes the result. The
// path does not fit in 32 bits, so a truncated one would show as well.
void ToFile(SInt32 id, SInt32& fileID, SInt64& pathID)
{
    fileID = 2;
    pathID = id + 1000000000000LL;
}
SInt32 FromFile(SInt32 fileID, SInt64 pathID) { return SInt32(pathID - 1000000000000LL) + fileID; }
}  // namespace

TEST_F(InstanceIDs, FileReferencesForwardToThePersistentManager)
{
    // Starts at 7, 7 so that the zeros checked below must have been written by the call.
    LocalSerializedObjectIdentifier identifier = {7, 7};
    InstanceIDToFileAndPathID(5, identifier);  // no persistent manager: both 0
    EXPECT_EQ(identifier.m_FileID, 0);
    EXPECT_EQ(identifier.m_PathID, 0);

    SetSerializationHooks({.fileAndPathIDToInstanceID = &FromFile, .instanceIDToFileAndPathID = &ToFile});
    InstanceIDToFileAndPathID(5, identifier);
    EXPECT_EQ(identifier.m_FileID, 2);
    EXPECT_EQ(identifier.m_PathID, 1000000000005LL);
    // ToFile would turn 0 into path 1000000000000; getting 0 shows that the null ID is answered
    // without the hook.
    InstanceIDToFileAndPathID(0, identifier);
    EXPECT_EQ(identifier.m_PathID, 0);
    SInt32 id = -1;
    FileAndPathIDToInstanceID({2, 1000000000005LL}, id);
    EXPECT_EQ(id, 7);
    FileAndPathIDToInstanceID({2, 0}, id);  // m_PathID 0 is no object
    EXPECT_EQ(id, 0);
}

TEST_F(InstanceIDs, FindObjectsOfTypeTakesDerivedClassesSortedByID)
{
    TestThing* stored = Make(40);
    TestDerivedThing* derived = Make<TestDerivedThing>();
    TestThing* runtime = Make();
    LockObjectMutex();
    // Stands for an entry with a null object. It is in the map, yet the counts below stay at the
    // three real objects.
    GetInstanceIDMap()->Insert(-5000, nullptr);  // an ID whose object is gone is not counted
    UnlockObjectMutex();

    EXPECT_EQ(FindObjectsOfType(kTestThingClassID, nullptr, false), 3u);
    EXPECT_EQ(FindObjectsOfType(kTestDerivedThingClassID, nullptr, false), 1u);
    EXPECT_EQ(FindObjectsOfType(Object::GetClassIDStatic(), nullptr, false), 3u);
    EXPECT_EQ(FindObjectsOfType(kTestAbstractThingClassID, nullptr, false), 0u);

    std::vector<SInt32> ids;
    EXPECT_EQ(FindObjectIDsOfType(kTestThingClassID, &ids, true), 3u);
    // The order is ascending by ID. Runtime IDs count down, so the later object has the smaller ID
    // and comes first: runtime, derived, then 40.
    EXPECT_EQ(ids, (std::vector<SInt32>{runtime->GetInstanceID(), derived->GetInstanceID(), 40}));
    std::vector<Object*> objects;
    FindObjectsOfType(kTestThingClassID, &objects, true);
    EXPECT_EQ(objects, (std::vector<Object*>{runtime, derived, stored}));
    dynamic_array<Object*> array;
    EXPECT_EQ(FindObjectsOfTypeSorted(kTestDerivedThingClassID, &array, true), 1u);
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0], derived);

    LockObjectMutex();
    // No object stands behind this entry, so no DeleteObject call below would remove it; it is
    // erased by hand, under the mutex like any map change.
    GetInstanceIDMap()->Erase(-5000);
    UnlockObjectMutex();
    DeleteObject(stored);
    DeleteObject(derived);
    DeleteObject(runtime);
}

}  // namespace InstanceIDTestsFile
