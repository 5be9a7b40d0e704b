#pragma once
// Test-only classes of the object model and a fixture that gives each test a fresh object system.
#include "TestSupport/LogCapture.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/CacheReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TypeTree;
class DelayedCallManager;
namespace Vexil {
class GameObject;
}

// A test class that adds nothing to its base: its own class ID (VEXIL_IMPLEMENT_OBJECT_CLASS), its base's fields.
#define OBJECT_TEST_PLAIN_CLASS(Name, Base)                                     \
    class Name : public Base {                                                  \
        VEXIL_DECLARE_OBJECT_CLASS(Name, Base)                                  \
    public:                                                                     \
        Name(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {} \
        template <class TransferFunction>                                       \
        void Transfer(TransferFunction& transfer)                               \
        {                                                                       \
            Super::Transfer(transfer);                                          \
        }                                                                       \
    };

namespace ObjectTest {

// Class IDs the engine's table leaves free.
constexpr int kTestThingClassID = 290;
constexpr int kTestDerivedThingClassID = 291;
constexpr int kTestAbstractThingClassID = 292;

class TestAbstractThing : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(TestAbstractThing, Object)
public:
    TestAbstractThing(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    virtual void MustOverride() = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// A concrete class with one field of each kind a walk knows.
class TestThing : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(TestThing, Object)
public:
    TestThing(MemoryLabel label, ObjectCreationMode mode);
    ~TestThing() override;
    void MainThreadCleanup() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    SInt32 m_Count = 0;
    float m_Scale = 1.0f;
    std::string m_Label;
    PPtr<TestThing> m_Other;
    std::vector<SInt32> m_Values;

    // What the deletion paths did, in order ("cleanup id=...", "destructor").
    static std::vector<std::string> s_Trace;
};

// Its base's fields first, then its own, in the same level.
class TestDerivedThing : public TestThing {
    VEXIL_DECLARE_OBJECT_CLASS(TestDerivedThing, TestThing)
public:
    TestDerivedThing(MemoryLabel label, ObjectCreationMode mode) : TestThing(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    UInt8 m_Enabled = 0;
    SInt64 m_Big = 0;
};

// Registers the test classes through lifecycle callbacks (for a fixture whose engine scope builds the registry).
void RegisterTestClassLifecycles();
// Registers the test classes through lifecycle callbacks and builds the registry.
void RegisterTestClasses();
// Registers the delayed-call manager's class with the test classes and makes the manager the running engine's
// (delete it with DeleteObject).
DelayedCallManager* CreateTestDelayedCallManager();

// Deletes a game object made by hand and its components, last first (each removed from it before it goes),
// for tests that build objects without the destruction the scene graph does.
void DeleteGameObjectWithComponents(Vexil::GameObject& gameObject);
// Takes the game object's transform out of its parent's children and its children's parents out of it, with no
// messages, so that a test can delete it alone.
void UnlinkTransform(Vexil::GameObject& gameObject);
// Deletes every object the instance map holds but `keep`, each looked up again by its ID just before it goes, so an
// object another one's deletion took along is not deleted twice. A fixture's teardown, for a clean object system.
void DeleteEveryObject(const Object* keep = nullptr);
// The instance IDs the instance map holds, in its order (none without a map).
std::vector<SInt32> EveryInstanceID();
// Destroys every live game object, each looked up again (its children went with their parent), with the
// messages a scene unload sends: a fixture's teardown of the objects a test and the code under it made, while the
// managers their scripts reach are still up.
void DestroyEveryGameObject();

// A new object of the class as the engine makes one (default label and mode), not awakened.
template <class T>
T* MakeObject()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// A fresh object system per test: registry, map, event pool, default seams; everything torn down after.
class ObjectSystemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    static T* Make()
    {
        return MakeObject<T>();
    }
};

using ::LogCapture;

// Runs one transfer kind over an object (through its virtual transfers) and a byte buffer; a read answers the
// bytes it consumed.
std::vector<UInt8> WriteObject(Object& object, UInt32 flags = 0);
SInt64 ReadObject(Object& object, const std::vector<UInt8>& bytes, bool swapped);
template <class ReadTransfer>
SInt64 ReadObject(Object& object, const std::vector<UInt8>& bytes, UInt32 flags = 0)
{
    MemoryCacheReader reader(bytes);
    ReadTransfer transfer(flags);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    object.VirtualRedirectTransfer(transfer);
    return transfer.GetCache().AbsolutePosition();
}
void ReadObjectChecked(Object& object, const std::vector<UInt8>& bytes, const TypeTree& stored);
// The references a write-back pointer remap of the object visits (each kept as it is).
int CountRemapVisits(Object& object);

}  // namespace ObjectTest
