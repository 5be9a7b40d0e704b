#include "Runtime/Objects/ClassIDTable.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ClassRegistryTestsFile {

using namespace ObjectTest;

namespace {
// Stand-ins for the engine's classes, registered from the class-ID table as each class's own register
// function would: its base first when missing, then itself. Concrete stand-ins produce plain Objects.
class StandIn : public Object {
public:
    StandIn(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
};
Object* ProduceStandIn(MemoryLabel label, ObjectCreationMode mode)
{
    return new (NewWithLabel(sizeof(StandIn), label, 0, 16)) StandIn(label, mode);
}
// Factory handed over for abstract entries: it yields no object whatever the label and mode.
Object* ProduceNothing(MemoryLabel, ObjectCreationMode) { return nullptr; }

// Works in any calling order: an ID that is not in the table, or that already has a record,
// returns at once. With 224 requested and its base 4 still missing, 4 is registered first, after
// its own missing bases, and 224 last.
void RegisterStandIn(int classID)
{
    const BuiltinClassInfo* info = FindBuiltinClassInfo(classID);
    if (info == nullptr || GetClassRecord(classID) != nullptr)
        return;
    if (info->baseClassID == -1) {
        Object::RegisterClass();
        return;
    }
    if (GetClassRecord(info->baseClassID) == nullptr)
        RegisterStandIn(info->baseClassID);
    AddClassToRegistry(classID, info->baseClassID, info->name, int(sizeof(StandIn)),
                       info->isAbstract ? ProduceNothing : ProduceStandIn, info->isAbstract);
}

// The index is a template argument, so each lambda names its class without a capture and can be
// passed as a plain function. An index from a run-time loop would have to be captured.
template <size_t... kIndex>
void SetStandInCallbacks(std::index_sequence<kIndex...>)
{
    // Every listed class but Object, GlobalGameManager and GUIElement, which come in as bases.
    ((kBuiltinClasses[kIndex].classID == 0 || kBuiltinClasses[kIndex].classID == 6 ||
              kBuiltinClasses[kIndex].classID == 133
          ? void()
          : SetClassLifecycleCallbacks(
                kBuiltinClasses[kIndex].classID, [] { RegisterStandIn(kBuiltinClasses[kIndex].classID); }, nullptr,
                nullptr, nullptr)),
     ...);
}

class ClassRegistryTest : public ObjectSystemTest {};

class EngineClassRegistry : public ObjectSystemTest {
protected:
    void SetUp() override
    {
        // The order matters: the object system comes up first, and the callbacks must be in place
        // before initialisation, which runs them to register the classes.
        ObjectSystemTest::SetUp();
        SetStandInCallbacks(std::make_index_sequence<kBuiltinClassCount>());
        InitializeClassRegistry();
    }
};
}  // namespace

TEST(ClassIDTable, IsAscendingWithEveryBaseListedAndAcyclic)
{
    std::set<std::string> names;
    for (int i = 0; i < kBuiltinClassCount; ++i) {
        const BuiltinClassInfo& info = kBuiltinClasses[i];
        SCOPED_TRACE(info.name);
        // Strictly ascending, so a duplicate ID fails here as well as a misplaced one.
        if (i > 0) {
            EXPECT_LT(kBuiltinClasses[i - 1].classID, info.classID);
        }
        EXPECT_LT(info.classID, kClassCount);
        // The second member is false when the name was already in the set, which catches two
        // classes sharing a name.
        EXPECT_TRUE(names.insert(info.name).second);
        // Compares addresses: the look-up must return the table's own entry, not an equal copy.
        EXPECT_EQ(FindBuiltinClassInfo(info.classID), &info);
        int depth = 0;
        // Climbs from the class to the root. The null check stops the test before the loop step
        // would dereference a missing base, and the depth limit allows nine steps, so a cycle
        // fails instead of looping forever.
        for (const BuiltinClassInfo* walk = &info; walk->baseClassID != -1;
             walk = FindBuiltinClassInfo(walk->baseClassID)) {
            ASSERT_NE(FindBuiltinClassInfo(walk->baseClassID), nullptr);
            ASSERT_LT(++depth, 10);
        }
    }
    EXPECT_EQ(FindBuiltinClassInfo(7), nullptr);
}

TEST_F(EngineClassRegistry, NamesIDsAndBases)
{
    EXPECT_EQ(ClassNameToID("Transform"), 4);
    // Names match by exact case; an unknown name and a null one both give -1.
    EXPECT_EQ(ClassNameToID("transform"), -1);
    EXPECT_EQ(ClassNameToID(nullptr), -1);
    EXPECT_STREQ(ClassIDToName(7), "");
    EXPECT_STREQ(ClassIDToName(224), "RectTransform");
    EXPECT_EQ(GetBaseClassID(224), 4);
    EXPECT_EQ(GetBaseClassID(0), 0);
    // An unused ID answers 0, the same as Object does for itself, so this result alone does not
    // show that a class exists.
    EXPECT_EQ(GetBaseClassID(7), 0);
    // Every class of the table is registered, the three bases included.
    for (const BuiltinClassInfo& info : kBuiltinClasses) {
        const ClassRecord* record = GetClassRecord(info.classID);
        ASSERT_NE(record, nullptr) << info.name;
        EXPECT_STREQ(record->name, info.name);
        EXPECT_EQ(record->isAbstract, info.isAbstract);
    }
}

TEST_F(EngineClassRegistry, DerivedClassesAndTheDerivedFromTable)
{
    // With true, abstract classes are left out, so 56 itself is missing from the list; with false
    // it comes first, because a class counts among its own derived classes.
    std::vector<SInt32> colliders;
    FindAllDerivedClasses(56, colliders, true);
    EXPECT_EQ(colliders, (std::vector<SInt32>{64, 65, 135, 136, 143, 146}));
    std::vector<SInt32> withAbstract;
    FindAllDerivedClasses(56, withAbstract, false);
    EXPECT_EQ(withAbstract.front(), 56);

    struct Case {
        int derived, base;
        bool expected;
    };
    // A registered class derives from itself (65 from 65), but an unused ID does not (7 from 7).
    // An unknown ID does not derive from Object either, and a base of -1 matches nothing.
    const Case cases[] = {{65, 2, true},  {65, 56, true}, {65, 65, true}, {65, 8, false},  {65, 0, true},
                          {0, 65, false}, {7, 7, false},  {224, 4, true}, {301, 0, false}, {65, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.derived << " from " << c.base);
        EXPECT_EQ(IsDerivedFromClassID(c.derived, c.base), c.expected);
    }

    EXPECT_EQ(CreateObjectFromClassID(25, 0, kMemBaseObject, kCreateObjectDefault), nullptr);  // Renderer: abstract
    Object* box = CreateObjectFromClassID(65, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(box, nullptr);
    DeleteObject(box);
}

TEST_F(ClassRegistryTest, RegisteringAClassFirstRegistersItsMissingBases)
{
    // Shows that Object has no record yet, so the chain found below comes from the single call
    // that follows.
    EXPECT_EQ(GetClassRecord(0), nullptr);
    TestDerivedThing::RegisterClass();
    const ClassRecord* derived = GetClassRecord(kTestDerivedThingClassID);
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(derived->base, nullptr);
    EXPECT_EQ(derived->base->classID, kTestThingClassID);
    ASSERT_NE(derived->base->base, nullptr);
    EXPECT_STREQ(derived->base->base->name, "Object");
    EXPECT_EQ(derived->base->base->factory, nullptr);
    EXPECT_EQ(derived->size, int(sizeof(TestDerivedThing)));

    // The first registration of an ID stays.
    AddClassToRegistry(kTestThingClassID, 0, "Other", 8, nullptr, true);
    EXPECT_STREQ(ClassIDToName(kTestThingClassID), "TestThing");
    EXPECT_EQ(ClassNameToID("Other"), -1);
}

namespace {
// The callbacks are plain functions without a context argument, so they report through this shared
// vector.
std::vector<std::string> s_Order;
void InitA() { s_Order.push_back("init 291"); }
void InitB() { s_Order.push_back("init 290"); }
void PostB() { s_Order.push_back("post 290"); }
void CleanA() { s_Order.push_back("clean 291"); }
void CleanB() { s_Order.push_back("clean 290"); }
}  // namespace

TEST_F(ClassRegistryTest, LifecycleCallbacksRunInClassIDOrder)
{
    s_Order.clear();
    // Installed with 291 before 290, so the expected order can only come from the IDs. 291 has no
    // post-initialise callback, and that phase skips it.
    SetClassLifecycleCallbacks(kTestDerivedThingClassID, &TestDerivedThing::RegisterClass, InitA, nullptr, CleanA);
    SetClassLifecycleCallbacks(kTestThingClassID, &TestThing::RegisterClass, InitB, PostB, CleanB);
    InitializeClassRegistry();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    RunClassCleanupCallbacks();
    EXPECT_EQ(s_Order, (std::vector<std::string>{"init 290", "init 291", "post 290", "clean 290", "clean 291"}));
    // The callbacks are gone after clean-up.
    RunClassInitializeCallbacks();
    // Still the five entries from before: a second initialise run adds nothing.
    EXPECT_EQ(s_Order.size(), 5u);
    EXPECT_TRUE(IsDerivedFromClassID(kTestDerivedThingClassID, kTestThingClassID));
    EXPECT_FALSE(IsDerivedFromClassID(kTestThingClassID, kTestDerivedThingClassID));
}

TEST_F(ClassRegistryTest, ASecondSetOfCallbacksForAnIDIsReportedAndReplacesTheFirst)
{
    s_Order.clear();
    SetClassLifecycleCallbacks(kTestThingClassID, nullptr, InitA, nullptr, nullptr);
    // Capture starts after the first installation, so the text searched below comes from the
    // second one.
    LogCapture capture;
    SetClassLifecycleCallbacks(kTestThingClassID, nullptr, InitB, nullptr, nullptr);
    const std::string log = capture.Stop();
    EXPECT_NE(log.find("ClassID: 290 is already registered. ClassID's have to be unique"), std::string::npos) << log;
    RunClassInitializeCallbacks();
    // InitA would have left "init 291", although it was installed for 290 here; its absence shows
    // that the callbacks are replaced, not chained.
    EXPECT_EQ(s_Order, (std::vector<std::string>{"init 290"}));
}

}  // namespace ClassRegistryTestsFile
