#include "Runtime/Objects/GameObjectUtility.h"

#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/ClassIDTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace GameObjectUtilityTestsFile {

using Vexil::Component;
using Vexil::GameObject;

namespace {
// What the deletion paths did to the stand-ins: main-thread clean-ups in order, destructors counted.
std::vector<SInt32> g_CleanupOrder;
// Atomic because the destructors may run on the deletion thread; the clean-up list can be a plain
// vector because it is filled on the main thread only.
std::atomic<int> g_Destroyed{0};

// A component of any class ID of the engine's table, with no fields of its own.
template <int kID>
class StandIn : public Component {
public:
    StandIn(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    // The count tells that the memory was really released, not just that the component left its
    // game object.
    ~StandIn() override { g_Destroyed.fetch_add(1); }
    // The ID comes from the template argument, so a single template can stand for any class.
    int ClassIDQuery() const override { return kID; }
    // Records the instance ID and not the pointer, which would dangle once the batch is deleted.
    void MainThreadCleanup() override { g_CleanupOrder.push_back(GetInstanceID()); }
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        // Allocation and construction are separate steps so the object lives in memory of the
        // given label; a failed allocation is passed on as null and no constructor runs.
        void* memory = NewWithLabel(sizeof(StandIn), label, 0, 16, __FILE__, __LINE__);
        return memory != nullptr ? new (memory) StandIn(label, mode) : nullptr;
    }
};

// Registers the class with its base chain from the engine's table, abstract ones without a factory.
template <int kID>
void RegisterStandIn()
{
    const BuiltinClassInfo* info = FindBuiltinClassInfo(kID);
    // A fatal assertion leaves only this function, so SetUp carries on with the next class; it
    // also requires the function to return void.
    ASSERT_NE(nullptr, info);
    AddClassToRegistry(kID, info->baseClassID, info->name, sizeof(StandIn<kID>),
                       info->isAbstract ? nullptr : &StandIn<kID>::Produce, info->isAbstract);
}

// Registers the whole base chain from the top down. The recursion ends at a class that is not in
// the table or is already registered, so bases shared by several entries are registered once.
void RegisterBase(int classID)
{
    // Bases of the stand-ins that are abstract in the table.
    const BuiltinClassInfo* info = FindBuiltinClassInfo(classID);
    if (info == nullptr || GetClassRecord(classID) != nullptr)
        return;
    RegisterBase(info->baseClassID);
    // Whatever the table says, a class reached here is entered as abstract, with size 0 and no
    // factory. A class that a test must create has to go through RegisterStandIn instead.
    AddClassToRegistry(classID, info->baseClassID, info->name, 0, nullptr, true);
}

class GameObjectUtilities : public ObjectTest::ObjectSystemTest {
protected:
    // The order matters: the registry must exist before classes are added, and bases must be in it
    // before the classes that name them.
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterSceneGraphClassLifecycles();
        InitializeClassRegistry();
        // Bases first (abstract), then the concrete stand-ins.
        for (int base : {8, 53, 56, 57, 180, 181, 229, 230, 246})
            RegisterBase(base);
        RegisterStandIn<50>();   // Rigidbody2D
        RegisterStandIn<54>();   // Rigidbody
        RegisterStandIn<59>();   // HingeJoint
        RegisterStandIn<61>();   // BoxCollider2D
        RegisterStandIn<65>();   // BoxCollider
        RegisterStandIn<81>();   // AudioListener
        RegisterStandIn<82>();   // AudioSource
        RegisterStandIn<169>();  // AudioLowPassFilter
        RegisterStandIn<233>();  // HingeJoint2D
        InitializeClassRegistry();
        InitializeMessageHandlers();
        RunClassInitializeCallbacks();
        BuildMessageHandlerTable();
        CleanupComponentRuleTables();
        g_CleanupOrder.clear();
        g_Destroyed = 0;
    }
    void TearDown() override
    {
        // Each ID is looked up at its turn, so a root that a test already destroyed, or that went
        // with another root's hierarchy, is simply skipped.
        for (SInt32 id : m_Roots) {
            if (Object* object = GetInstanceIDMap()->FindObject(id))
                DestroyObjectImmediate(object);
        }
        CleanupComponentRuleTables();
        SetImmediateDestroyForbidden(false);
        ObjectSystemTest::TearDown();
    }

    // Every object made here is destroyed by TearDown. Objects made in another way must be added
    // to m_Roots, be parented below a remembered root, or be destroyed by the test.
    GameObject& Create(const char* name)
    {
        GameObject& gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_Roots.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    // Answers the class IDs in component order, so a comparison also checks the order in which
    // components were added.
    static std::vector<int> ClassesOf(const GameObject& gameObject)
    {
        std::vector<int> classes;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            classes.push_back(gameObject.GetComponentClassIDAtIndex(i));
        return classes;
    }

    std::vector<SInt32> m_Roots;
};

TEST_F(GameObjectUtilities, CreationNamesActivatesAndAddsComponents)
{
    GameObject& fromScript = CreateGameObjectFromScript(nullptr);
    m_Roots.push_back(fromScript.GetInstanceID());
    EXPECT_EQ("New Game Object", std::string(fromScript.GetName()));
    EXPECT_TRUE(fromScript.IsActive());
    EXPECT_EQ(std::vector<int>({4}), ClassesOf(fromScript));

    GameObject& hidden =
        CreateGameObject("Hidden", false, Object::kHideInHierarchy, "Transform", "VexilEngine.Rigidbody", nullptr);
    m_Roots.push_back(hidden.GetInstanceID());
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(Object::kHideInHierarchy, hidden.GetHideFlags());
    EXPECT_EQ(std::vector<int>({4, 54}), ClassesOf(hidden));
    // The component added by name carries the game object's hide flags as well.
    EXPECT_EQ(Object::kHideInHierarchy, hidden.GetComponentAtIndex(1).GetHideFlags());

    ObjectTest::LogCapture log;
    // A bad name does not stop creation: one name is no class at all, the other is a class but no
    // component. Both are logged, and the object keeps its Transform alone.
    GameObject& unknown = CreateGameObjectWithComponents("Odd", "Transform", "NoSuchClass", "GameObject", nullptr);
    m_Roots.push_back(unknown.GetInstanceID());
    const std::string text = log.Stop();
    EXPECT_NE(std::string::npos, text.find("Can't add component because class 'NoSuchClass' doesn't exist!"));
    EXPECT_NE(std::string::npos, text.find("Can't add component because 'GameObject' is not derived from Component."));
    EXPECT_EQ(std::vector<int>({4}), ClassesOf(unknown));
}

TEST_F(GameObjectUtilities, AddComponentFollowsRequiredConflictingAndMultipleRules)
{
    GameObject& gameObject = Create("Body");
    std::string error;
    // The requirement comes first, the requested component is the result.
    Component* joint = AddComponent(gameObject, 233, nullptr, &error);
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(233, joint->GetClassID());
    EXPECT_EQ(std::vector<int>({4, 50, 233}), ClassesOf(gameObject));
    // Several 2D joints may share a game object, but not two 2D bodies.
    EXPECT_NE(nullptr, AddComponent(gameObject, 233, nullptr, &error));
    // Refused because the body is already there: the first joint brought it in as its requirement.
    EXPECT_EQ(nullptr, AddComponent(gameObject, 50, nullptr, &error));
    EXPECT_EQ("Can't add component 'Rigidbody2D' to Body because such a component is already added to the game object!",
              error);

    GameObject& flat = Create("Flat");
    ASSERT_NE(nullptr, AddComponent(flat, 61, nullptr, &error));
    const size_t before = ClassesOf(flat).size();
    EXPECT_EQ(nullptr, AddComponent(flat, 54, nullptr, &error));
    EXPECT_EQ(
        "Can't add component 'Rigidbody' to Flat because it conflicts with the existing 'BoxCollider2D' derived "
        "component!",
        error);
    // The checks run before anything is created, so a refusal must leave the component count as it
    // was.
    EXPECT_EQ(before, ClassesOf(flat).size());

    GameObject& solid = Create("Solid");
    EXPECT_NE(nullptr, AddComponent(solid, 54, nullptr, &error));
    EXPECT_EQ(nullptr, AddComponent(solid, 54, nullptr, &error));
    EXPECT_NE(std::string::npos, error.find("such a component is already added"));
    EXPECT_NE(nullptr, AddComponent(solid, 65, nullptr, &error));
    EXPECT_NE(nullptr, AddComponent(solid, 65, nullptr, &error));
    EXPECT_EQ(std::vector<int>({4, 54, 65, 65}), ClassesOf(solid));
}

TEST_F(GameObjectUtilities, AddComponentRefusesAbstractRequirementsAndAbstractClasses)
{
    GameObject& gameObject = Create("Filter");
    std::string error;
    // Either an AudioListener or an AudioSource would satisfy this requirement, so nothing is
    // picked automatically and the message asks the caller to add one first.
    EXPECT_EQ(nullptr, AddComponent(gameObject, 169, nullptr, &error));
    EXPECT_EQ(
        "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game "
        "object 'Filter' first.",
        error);
    EXPECT_EQ(nullptr, AddComponent(gameObject, 56, nullptr, &error));
    EXPECT_EQ(
        "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived "
        "from 'Collider' instead.",
        error);
    EXPECT_EQ(nullptr, AddComponent(gameObject, Transform::GetClassIDStatic(), nullptr, &error));
    // None of the three refusals, the last being a second Transform, may leave a component behind.
    EXPECT_EQ(std::vector<int>({4}), ClassesOf(gameObject));
}

TEST_F(GameObjectUtilities, RemovingAComponentOthersDependOnIsRefused)
{
    GameObject& gameObject = Create("Hinge");
    std::string error;
    AddComponent(gameObject, 54, nullptr, &error);
    Component* hinge = AddComponent(gameObject, 59, nullptr, &error);
    ASSERT_NE(nullptr, hinge);
    // Index 1 is the Rigidbody: the Transform came first, and the body was added before the hinge.
    Component& body = gameObject.GetComponentAtIndex(1);
    EXPECT_FALSE(CanRemoveComponent(body, &error));
    EXPECT_EQ("Can't remove Rigidbody because HingeJoint depends on it", error);
    EXPECT_FALSE(CanRemoveComponent(gameObject.GetComponentAtIndex(0), &error));
    EXPECT_NE(std::string::npos, error.find("Can't destroy Transform component of 'Hinge'."));

    ObjectTest::LogCapture log;
    // This call has no error parameter, so the refusal is looked for in the log; the body stays
    // valid and is used again below.
    DestroyObjectImmediate(&body);
    EXPECT_NE(std::string::npos, log.Stop().find("depends on it"));
    EXPECT_EQ(std::vector<int>({4, 54, 59}), ClassesOf(gameObject));

    // With the dependent component gone first, the body becomes removable.
    DestroyObjectImmediate(hinge);
    EXPECT_EQ(std::vector<int>({4, 54}), ClassesOf(gameObject));
    EXPECT_EQ(1, g_Destroyed.load());
    EXPECT_TRUE(CanRemoveComponent(body, &error));
    // The string still held the Transform message, so this also checks that a successful check
    // clears the error text.
    EXPECT_EQ("", error);
}

TEST_F(GameObjectUtilities, HierarchyIsDestroyedChildrenFirstAndEverythingFreed)
{
    GameObject& root = Create("Root");
    GameObject& child = CreateGameObjectWithComponents("Child", "Transform", "Rigidbody", nullptr);
    child.FindTransform()->SetParent(root.FindTransform());
    std::string error;
    Component* rootBody = AddComponent(root, 54, nullptr, &error);
    Component* childBody = child.FindComponentByClassID(54);
    // The IDs are copied now because both pointers dangle after the destruction.
    const SInt32 rootBodyID = rootBody->GetInstanceID();
    const SInt32 childBodyID = childBody->GetInstanceID();
    const size_t live = GetInstanceIDMap()->Size();

    DestroyObjectImmediate(&root);
    EXPECT_EQ(std::vector<SInt32>({childBodyID, rootBodyID}), g_CleanupOrder);
    EXPECT_EQ(2, g_Destroyed.load());
    // Two game objects, each with a Transform and a Rigidbody, make six objects.
    EXPECT_EQ(live - 6, GetInstanceIDMap()->Size());
    EXPECT_EQ(nullptr, Vexil::GetActiveGameObjectLists()[1].next->owner);  // no active game object left
}

// A damaged file can leave links the hierarchy does not agree with. Whatever goes first, no live transform is
// left pointing at a freed one (the sanitizer builds catch the read that would follow).
TEST_F(GameObjectUtilities, NoTransformKeepsALinkToAFreedOne)
{
    // Makes a transform that belongs to no game object. TearDown does not know it, so the test has
    // to delete it itself.
    auto looseTransform = [] {
        auto* transform = static_cast<Transform*>(
            CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        return transform;
    };
    // Writes both sides of the link directly instead of calling SetParent, to build states such as
    // a duplicate child entry.
    auto link = [](Transform& parent, Transform& child) {
        parent.GetChildrenInternal().push_back(&child);
        child.SetFatherInternal(&parent);
    };

    // A child without a game object stays behind when its parent's hierarchy is destroyed: as a root.
    GameObject& root = Create("Root");
    Transform* orphan = looseTransform();
    link(*root.FindTransform(), *orphan);
    DestroyObjectImmediate(&root);
    // The orphan must survive the destruction of its parent's hierarchy with its parent link
    // cleared.
    EXPECT_EQ(nullptr, orphan->GetParent());
    DeleteObject(orphan);

    // A transform without a game object deleted on its own: its children become roots and can be destroyed.
    Transform* orphanParent = looseTransform();
    GameObject& child = Create("Child");
    link(*orphanParent, *child.FindTransform());
    DeleteObject(orphanParent);
    EXPECT_EQ(nullptr, child.FindTransform()->GetParent());
    DestroyObjectImmediate(&child);

    // A child's transform deleted on its own (a clean-up pass deleting objects one by one) leaves the list of
    // the parent that stays.
    GameObject& parent = Create("Parent");
    Transform* loose = looseTransform();
    link(*parent.FindTransform(), *loose);
    // The same child is listed twice on purpose: deleting it must remove both entries, so the
    // count below is 0 and not 1.
    link(*parent.FindTransform(), *loose);
    DeleteObject(loose);
    EXPECT_EQ(0, parent.FindTransform()->GetChildrenCount());
}

TEST_F(GameObjectUtilities, DestructionRefusals)
{
    GameObject& gameObject = Create("Busy");
    struct Case {
        const char* what;
        bool forbid;
        bool onComponent;
        const char* message;
    };
    const Case kCases[] = {
        {"forbidden game object", true, false, "Destroying GameObjects immediately is not permitted"},
        {"forbidden component", true, true, "Destroying components immediately is not permitted"},
        {"transform", false, true, "Can't destroy Transform component of 'Busy'."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SetImmediateDestroyForbidden(c.forbid);
        ObjectTest::LogCapture log;
        DestroyObjectImmediate(c.onComponent ? static_cast<Object*>(&gameObject.GetComponentAtIndex(0))
                                             : static_cast<Object*>(&gameObject));
        EXPECT_NE(std::string::npos, log.Stop().find(c.message));
        // Has to be cleared within the loop: the next case sets its own value, and TearDown
        // destroys the roots before it clears the flag.
        SetImmediateDestroyForbidden(false);
        EXPECT_EQ(std::vector<int>({4}), ClassesOf(gameObject));
    }
}

TEST_F(GameObjectUtilities, DescriptionsAndDisplayNames)
{
    GameObject& gameObject = Create("Hero");
    EXPECT_EQ("Hero (VexilEngine.GameObject)", GetObjectDescription(&gameObject));
    EXPECT_EQ("null", GetObjectDescription(nullptr));
    EXPECT_EQ("Transform", GetComponentDisplayName(gameObject.GetComponentAtIndex(0)));
}

TEST_F(GameObjectUtilities, RuleTablesCoverDerivedClassesAndMissingClasses)
{
    // Joint2D's requirement reaches the registered HingeJoint2D through derivation.
    EXPECT_EQ(ComponentClassSet({4, 50}), GetRequiredComponents(233));
    // The class that carries the rule gets the same entry as the class derived from it.
    EXPECT_EQ(ComponentClassSet({4, 50}), GetRequiredComponents(230));
    // Classes not registered here take part by number.
    EXPECT_EQ(ComponentClassSet({23, 33}), GetConflictingComponents(212));
    EXPECT_TRUE(AllowsMultipleComponents(65));
    EXPECT_FALSE(AllowsMultipleComponents(54));
    // IDs outside the known classes, negative or too large, give an empty set.
    EXPECT_TRUE(GetRequiredComponents(-1).empty());
    EXPECT_TRUE(GetRequiredComponents(5000).empty());
}

// Persistent objects leave the persistent manager before their batch is deleted.
std::vector<SInt32> g_Detached;
// Keeps only the detach calls made for destruction; calls with another mode are ignored.
void RecordDetach(SInt32 instanceID, int mode)
{
    if (mode == kDetachMarkDestroyed)
        g_Detached.push_back(instanceID);
}

TEST_F(GameObjectUtilities, BatchThreadFreesLargeHierarchiesAndDetachesPersistentObjects)
{
    // The hooks not named in the initializer stay at their defaults.
    SetPersistentManagerHooks({.detachObject = &RecordDetach});
    g_Detached.clear();
    InitializeBatchDelete();
    ASSERT_TRUE(IsBatchDeleteRunning());

    GameObject& root = CreateGameObjectWithComponents("Root", "Transform", nullptr);
    Transform* parent = root.FindTransform();
    // Taken after the root was made, so it already counts the root and its Transform.
    const size_t before = GetInstanceIDMap()->Size();
    // 300 children of 3 objects each: more than one batch of 256.
    for (int i = 0; i < 300; ++i) {
        GameObject& child = CreateGameObjectWithComponents("Child", "Transform", "Rigidbody", nullptr);
        child.FindTransform()->SetParent(parent);
    }
    // Only one of the 300 bodies is made persistent, so the detach list must end up with exactly
    // one ID.
    Component& persistentBody = *root.FindTransform()->GetChild(7).GetGameObject().FindComponentByClassID(54);
    persistentBody.SetIsPersistent(true);
    const SInt32 persistentID = persistentBody.GetInstanceID();

    DestroyObjectImmediate(&root);
    // The counts below may be read only after this wait, since the destructors run on the other
    // thread. There are 2 + 300 * 3 = 902 objects, which need at least four batches of 256.
    CleanupBatchDelete();  // waits for the thread to finish every batch
    EXPECT_FALSE(IsBatchDeleteRunning());
    EXPECT_EQ(300, g_Destroyed.load());
    // All 900 objects of the children are gone, and so are the root and its Transform, which were
    // part of the earlier count.
    EXPECT_EQ(before - 2, GetInstanceIDMap()->Size());
    EXPECT_EQ(std::vector<SInt32>({persistentID}), g_Detached);
}

TEST_F(GameObjectUtilities, BatchDeleteObjectsSkipsObjectsAlreadyGone)
{
    GameObject& gameObject = Create("Holder");
    std::string error;
    Component* first = AddComponent(gameObject, 65, nullptr, &error);
    Component* second = AddComponent(gameObject, 65, nullptr, &error);
    // The unknown ID sits in the middle, so the entry after it shows that the batch goes on past a
    // missing object.
    const SInt32 ids[] = {first->GetInstanceID(), -999998, second->GetInstanceID()};
    // Deleted outright: the game object must not list them any more.
    gameObject.RemoveComponentAtIndex(2);
    // The higher index goes first; removing index 1 first would have moved the second collider
    // down from index 2.
    gameObject.RemoveComponentAtIndex(1);
    BatchDeleteObjects(ids, 3);
    EXPECT_EQ(2, g_Destroyed.load());
    EXPECT_EQ(nullptr, GetInstanceIDMap()->FindObject(ids[0]));
}
}  // namespace

}  // namespace GameObjectUtilityTestsFile
