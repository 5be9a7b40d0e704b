/*
 * Passes direct object pointers through a reference remap and checks both directions: what the
 * functor is shown, and what the pointer becomes. A functor with an ID table supplies the new IDs
 * and records each visit. One test lets the transfer write back, the other does not.
 */
#include "Runtime/Objects/ObjectPointerRemap.h"

#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"

#include <map>
#include <utility>
#include <vector>

namespace ObjectPointerRemapTestsFile {

using namespace ObjectTest;

namespace {
// An ID with no entry in the table is returned as it came, which leaves the pointer alone. Each
// visit is recorded with its flags before the lookup, so unmapped IDs are seen too.
class MapFunctor : public GenerateIDFunctor {
public:
    std::map<SInt32, SInt32> remap;
    std::vector<std::pair<SInt32, UInt32>> seen;
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) override
    {
        seen.push_back({oldInstanceID, metaFlags});
        auto found = remap.find(oldInstanceID);
        return found != remap.end() ? found->second : oldInstanceID;
    }
};

class ObjectPointerRemapping : public ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterTestClasses();
    }
    // The cast is unchecked, so classID must be that of T.
    template <class T>
    static T* Make(int classID)
    {
        return static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }
};
}  // namespace

TEST_F(ObjectPointerRemapping, WriteBackPointsAtTheObjectOfTheNewID)
{
    TestThing* original = Make<TestThing>(kTestThingClassID);
    TestThing* clone = Make<TestThing>(kTestThingClassID);
    MapFunctor functor;
    functor.remap[original->GetInstanceID()] = clone->GetInstanceID();

    PPtrRemapTransfer transfer(kSerializeForCopy, true);
    transfer.SetGenerateIDFunctor(&functor);
    // Flags of an enclosing field, in force before the visit. The functor must see them joined
    // with the pointer's own, 0x10000 and 0x41 giving 0x10041, and afterwards 0x10000 must stand
    // alone again.
    transfer.EnterMetaFlags(0x10000);
    TestThing* pointer = original;
    RemapObjectPointer(transfer, pointer, 0x41);
    EXPECT_EQ(pointer, clone);
    ASSERT_EQ(functor.seen.size(), 1u);
    EXPECT_EQ(functor.seen[0].first, original->GetInstanceID());
    EXPECT_EQ(functor.seen[0].second, 0x10041u);
    EXPECT_EQ(transfer.GetCurrentMetaFlags(), 0x10000u);

    // Null is visited as 0; an ID that names nothing, or an object of another class, gives null.
    TestThing* none = nullptr;
    RemapObjectPointer(transfer, none);
    EXPECT_EQ(functor.seen.back().first, 0);
    EXPECT_EQ(none, nullptr);
    // The first visit left pointer at the clone, so the clone's ID is now the key.
    functor.remap[clone->GetInstanceID()] = -424242;
    RemapObjectPointer(transfer, pointer);
    EXPECT_EQ(pointer, nullptr);
    TestDerivedThing* derived = Make<TestDerivedThing>(kTestDerivedThingClassID);
    // The class check matters here: the template casts the result to T unchecked, and a TestThing
    // must not come back as a TestDerivedThing.
    functor.remap[derived->GetInstanceID()] = original->GetInstanceID();
    TestDerivedThing* narrowed = derived;
    RemapObjectPointer(transfer, narrowed);
    EXPECT_EQ(narrowed, nullptr);  // a TestThing is not a TestDerivedThing
    DeleteObject(original);
    DeleteObject(clone);
    DeleteObject(derived);
}

TEST_F(ObjectPointerRemapping, WithoutWriteBackThePointerStays)
{
    TestThing* original = Make<TestThing>(kTestThingClassID);
    TestThing* other = Make<TestThing>(kTestThingClassID);
    MapFunctor functor;
    functor.remap[original->GetInstanceID()] = other->GetInstanceID();
    PPtrRemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&functor);
    TestThing* pointer = original;
    // The functor is still asked and offers the other ID, but the transfer drops it.
    RemapObjectPointer(transfer, pointer);
    EXPECT_EQ(pointer, original);
    EXPECT_EQ(functor.seen.size(), 1u);
    DeleteObject(original);
    DeleteObject(other);
}

}  // namespace ObjectPointerRemapTestsFile
