/*
 * Provides the object classes, the fixture and the helpers that the object tests and the other
 * fixtures build on. SetUp brings up the object system with default hooks, and TearDown takes it
 * down again. The deletion helpers work from copied lists of instance IDs, because destroying one
 * object can remove others. The serialization helpers send an object through
 * VirtualRedirectTransfer with different transfer types, so one Transfer method per class serves
 * writing, reading, checked reading and the visiting of references.
 */
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TypeTree.h"

namespace ObjectTest {

std::vector<std::string> TestThing::s_Trace;

TestThing::TestThing(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

TestThing::~TestThing() { s_Trace.push_back("destructor"); }

// Together with the destructor's entry this shows the order of destruction in s_Trace. A missing
// ID map counts as not findable, so the object may outlive the map.
void TestThing::MainThreadCleanup()
{
    // Still alive and still carrying its ID, but no longer findable by it.
    const bool findable = GetInstanceIDMap() != nullptr && GetInstanceIDMap()->FindObject(GetInstanceID()) != nullptr;
    s_Trace.push_back(std::string("cleanup findable=") + (findable ? "1" : "0"));
}

template <class TransferFunction>
void TestThing::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the bytes. Writing and reading share this method,
    // so a moved or added field changes both, and bytes built by hand must follow.
    Super::Transfer(transfer);
    transfer.Transfer(m_Count, "m_Count");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Label, "m_Label");
    transfer.Transfer(m_Other, "m_Other", kStrongPPtrMetaFlag);
    transfer.Transfer(m_Values, "m_Values");
}

template <class TransferFunction>
void TestDerivedThing::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    // Pads to a multiple of 4 so that m_Big starts aligned; bytes built by hand need the same
    // padding.
    transfer.AlignTo4();
    transfer.Transfer(m_Big, "m_Big");
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TestAbstractThing, kTestAbstractThingClassID, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(TestThing, kTestThingClassID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(TestDerivedThing, kTestDerivedThingClassID, false)

void RegisterTestClassLifecycles()
{
    SetClassLifecycleCallbacks(kTestThingClassID, &TestThing::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(kTestDerivedThingClassID, &TestDerivedThing::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(kTestAbstractThingClassID, &TestAbstractThing::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterTestClasses()
{
    // The callbacks are set before the registry is initialized, so that the test classes are part
    // of it.
    RegisterTestClassLifecycles();
    InitializeClassRegistry();
}

void UnlinkTransform(Vexil::GameObject& gameObject)
{
    Transform* transform = gameObject.FindTransform();
    if (transform == nullptr)
        return;
    if (transform->GetParent() != nullptr)
        transform->GetParent()->RemoveChild(transform);
    // The children lose their parent pointer while the list still names them; clearing the list
    // first would leave them pointing at this transform.
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        transform->GetChild(i).SetFatherInternal(nullptr);
    transform->GetChildrenInternal().clear();
    transform->SetFatherInternal(nullptr);
}

void DeleteGameObjectWithComponents(Vexil::GameObject& gameObject)
{
    // Works from the last component to the first, so with three components the indexes are 2, 1
    // and 0 and no remaining entry shifts. Each pointer is taken before its entry is removed, and
    // the component is deleted only once the game object no longer lists it.
    while (gameObject.GetComponentCount() > 0) {
        Vexil::Component* component = &gameObject.GetComponentAtIndex(gameObject.GetComponentCount() - 1);
        gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
        DeleteObject(component);
    }
    DeleteObject(&gameObject);
}

std::vector<SInt32> EveryInstanceID()
{
    std::vector<SInt32> ids;
    // The callback is a plain function pointer, so the lambda captures nothing and receives the
    // vector through the void pointer. Without a map the result is empty.
    if (InstanceIDMap* map = GetInstanceIDMap())
        map->ForEachEntry(
            [](SInt32 id, Object*, void* list) { static_cast<std::vector<SInt32>*>(list)->push_back(id); }, &ids);
    return ids;
}

void DestroyEveryGameObject()
{
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;
    std::vector<SInt32> gameObjects;
    FindObjectIDsOfType(Vexil::GameObject::GetClassIDStatic(), &gameObjects, false);
    // Destroying a game object can take others in the list with it, such as its children. Each ID
    // is therefore looked up again, and those already gone are skipped.
    for (SInt32 id : gameObjects) {
        if (Object* object = map->FindObject(id))
            DestroyObjectImmediate(object, true);
    }
}

void DeleteEveryObject(const Object* keep)
{
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;
    // Walks a copy of the IDs, because deleting objects changes the map. A null keep spares no
    // live object.
    for (SInt32 id : EveryInstanceID()) {
        Object* object = map->FindObject(id);
        if (object != keep)
            DeleteObject(object);
    }
}

DelayedCallManager* CreateTestDelayedCallManager()
{
    SetClassLifecycleCallbacks(DelayedCallManager::GetClassIDStatic(), &DelayedCallManager::RegisterClass, nullptr,
                               nullptr, nullptr);
    // Builds the registry with DelayedCallManager's callback already set, which the creation by
    // class ID below depends on.
    RegisterTestClasses();
    return static_cast<DelayedCallManager*>(
        CreateObjectFromClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
}

void ObjectSystemTest::SetUp()
{
    // Hooks are process-wide, so those left by an earlier test are dropped before the object
    // system starts.
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
    InitializeObjectSystem();
    InitializeObjectEventPool();
    TestThing::s_Trace.clear();
}

void ObjectSystemTest::TearDown()
{
    // Class cleanup runs while the event pool and the object system still exist. The hooks are
    // reset last, so they stay in place until the objects are gone.
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
}

std::vector<UInt8> WriteObject(Object& object, UInt32 flags)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags, -2);
    transfer.GetCache().Attach(writer);
    object.VirtualRedirectTransfer(transfer);
    // Ends the write before the bytes are returned. A failure marks the test as failed but does
    // not stop it, so the caller still gets whatever was written.
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
    return bytes;
}

SInt64 ReadObject(Object& object, const std::vector<UInt8>& bytes, bool swapped)
{
    MemoryCacheReader reader(bytes);
    // The byte order is part of the transfer's type, so each order needs its own object and the
    // branches cannot share one.
    if (swapped) {
        SwappedBinaryReadTransfer transfer(kSwapEndianess);
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        object.VirtualRedirectTransfer(transfer);
        return transfer.GetCache().AbsolutePosition();
    }
    BinaryReadTransfer transfer(0);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    object.VirtualRedirectTransfer(transfer);
    // The position after the last field lets a test check that everything was consumed: for 20
    // stored bytes, 20 means that none were left over.
    return transfer.GetCache().AbsolutePosition();
}

void ReadObjectChecked(Object& object, const std::vector<UInt8>& bytes, const TypeTree& stored)
{
    MemoryCacheReader reader(bytes);
    // The stored type tree describes the bytes, so their layout may differ from the one the
    // object's class has now.
    CheckedReadTransfer transfer(stored.Root(), 0, SInt64(bytes.size()), 0, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    object.VirtualRedirectTransfer(transfer);
}

int CountRemapVisits(Object& object)
{
    struct Counter : GenerateIDFunctor {
        int visits = 0;
        SInt32 GenerateInstanceID(SInt32 id, UInt32) override
        {
            ++visits;
            // Returning the ID unchanged keeps the object's references as they were, so the pass
            // only counts them.
            return id;
        }
    } counter;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&counter);
    object.VirtualRedirectTransfer(transfer);
    return counter.visits;
}

}  // namespace ObjectTest
