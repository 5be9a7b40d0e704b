#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace InstantiateTestsFile {

using Vexil::Component;
using Vexil::GameObject;

namespace InstantiateTest {
// Used for the class macro, the lifecycle callbacks and the lookup by class ID in the tests, which
// all have to agree.
constexpr int kLinkClassID = 294;

// A component holding one reference into its hierarchy and one out of it, and a plain value.
class LinkComponent : public Component {
    VEXIL_DECLARE_OBJECT_CLASS(LinkComponent, Component)
public:
    LinkComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    // Records the mode so a test can tell that the copy was awoken, and how.
    void AwakeFromLoad(int awakeMode) override
    {
        Component::AwakeFromLoad(awakeMode);
        m_LastAwakeMode = awakeMode;
    }
    // Copying sees the fields named here. A new field has to be added here too, or its value will
    // not reach the copy.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Inner, "m_Inner");
        transfer.Transfer(m_Outer, "m_Outer");
    }

    SInt32 m_Value = 0;
    PPtr<Transform> m_Inner;
    PPtr<ObjectTest::TestThing> m_Outer;
    // Deliberately not transferred: a value other than -1 in a copy comes from the copy's own
    // awake, not from its source.
    int m_LastAwakeMode = -1;
};

VEXIL_IMPLEMENT_OBJECT_CLASS(LinkComponent, kLinkClassID, false)

// Stands for the rectangle transform: a Transform under class ID 224 whose data goes through the data copy.
OBJECT_TEST_PLAIN_CLASS(StandInRectTransform, Transform)

VEXIL_IMPLEMENT_OBJECT_CLASS(StandInRectTransform, kRectTransformClassID, false)
}  // namespace InstantiateTest

namespace {
using namespace InstantiateTest;

class Instantiation : public SceneTest::SceneGraphTest {
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        SetClassLifecycleCallbacks(kLinkClassID, &LinkComponent::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(kRectTransformClassID, &StandInRectTransform::RegisterClass, nullptr, nullptr,
                                   nullptr);
        SetClassLifecycleCallbacks(ObjectTest::kTestThingClassID, &ObjectTest::TestThing::RegisterClass, nullptr,
                                   nullptr, nullptr);
        // Runs after the three callbacks are set, so the registry is initialized with these
        // classes known.
        InitializeClassRegistry();
    }
    void TearDown() override
    {
        // Each kept copy goes with its whole subtree, before the base fixture takes the scene
        // down.
        for (GameObject* copy : m_Copies)
            DestroyGameObjectHierarchy(*copy);
        m_Copies.clear();
        SceneGraphTest::TearDown();
    }

    // Lists the copy for teardown and answers its game object. A component copy is resolved to the
    // game object it sits on, so the argument must be a non-null game object or attached
    // component; the tests assert non-null first. Call it once per copy, since each entry is
    // destroyed separately.
    GameObject& Keep(Object* copy)
    {
        GameObject* gameObject = dynamic_cast<GameObject*>(copy);
        if (gameObject == nullptr)
            gameObject = static_cast<Component*>(copy)->GetGameObjectPtr();
        m_Copies.push_back(gameObject);
        return *gameObject;
    }

    std::vector<GameObject*> m_Copies;
};

// Copies Root out of World > Root > Child > Grandchild. World and the material lie outside the
// copied set, Child and Grandchild inside it.
TEST_F(Instantiation, HierarchyRemapsInnerReferencesKeepsOuterOnesAndNamesTheRoot)
{
    ObjectTest::TestThing* material = Make<ObjectTest::TestThing>();
    GameObject& world = MakeGameObject("World");
    GameObject& root = MakeGameObject("Root", &world);
    GameObject& child = MakeGameObject("Child", &root);
    GameObject& grandchild = MakeGameObject("Grandchild", &child, true, false);
    TransformOf(child).SetLocalPosition(Vector3f(1, 2, 3));
    LinkComponent* link = Make<LinkComponent>();
    link->m_Value = 42;
    // One reference of each kind: the grandchild's transform is copied along with the root, the
    // material is not.
    link->m_Inner = &TransformOf(grandchild);
    link->m_Outer = material;
    root.AddComponentInternal(link);

    GameObject* copy = dynamic_cast<GameObject*>(InstantiateObject(root));
    ASSERT_NE(nullptr, copy);
    Keep(copy);
    EXPECT_EQ("Root(Clone)", std::string(copy->GetName()));
    EXPECT_NE(&root, copy);
    EXPECT_EQ(nullptr, TransformOf(*copy).GetParent());  // the source had a parent
    // World still counts Root alone, so the copy was not hung beside its source.
    EXPECT_EQ(1, TransformOf(world).GetChildrenCount());

    ASSERT_EQ(1, TransformOf(*copy).GetChildrenCount());
    Transform& childCopy = TransformOf(*copy).GetChild(0);
    EXPECT_NE(&TransformOf(child), &childCopy);
    EXPECT_EQ(&TransformOf(*copy), childCopy.GetParent());
    // The suffix goes to the copied root alone; descendants keep their names.
    EXPECT_EQ("Child", std::string(childCopy.GetGameObject().GetName()));
    EXPECT_EQ(Vector3f(1, 2, 3), childCopy.GetLocalPosition());
    ASSERT_EQ(1, childCopy.GetChildrenCount());
    Transform& grandchildCopy = childCopy.GetChild(0);
    EXPECT_EQ(&childCopy, grandchildCopy.GetParent());

    LinkComponent* linkCopy = static_cast<LinkComponent*>(copy->FindComponentByClassID(kLinkClassID));
    ASSERT_NE(nullptr, linkCopy);
    EXPECT_NE(link, linkCopy);
    EXPECT_EQ(copy, linkCopy->GetGameObjectPtr());
    EXPECT_EQ(42, linkCopy->m_Value);
    // The inner reference has to lead to the new grandchild, two levels below the copied root, and
    // the outer one to the very same material.
    EXPECT_EQ(&grandchildCopy, static_cast<Transform*>(linkCopy->m_Inner));
    EXPECT_EQ(material, static_cast<ObjectTest::TestThing*>(linkCopy->m_Outer));
    EXPECT_EQ(kInstantiateAwakeFromLoad, linkCopy->m_LastAwakeMode);
    // The source is untouched.
    EXPECT_EQ(&TransformOf(grandchild), static_cast<Transform*>(link->m_Inner));
    EXPECT_EQ(copy->IsActiveInHierarchy(), true);
    EXPECT_TRUE(copy->GetActiveGONode().IsInList());
    // The material sits on no game object, so destroying a hierarchy would not take it along.
    DeleteObject(material);
}

// Instantiates through a component first, then instantiates the resulting game object again.
TEST_F(Instantiation, ComponentCopyComesWithItsGameObjectAndACopyOfACopyIsNamedTwice)
{
    GameObject& root = MakeGameObject("Thing");
    MakeGameObject("Below", &root);
    LinkComponent* link = Make<LinkComponent>();
    root.AddComponentInternal(link);

    // The answer is the link's copy rather than the game object's, so Keep takes its component
    // branch here.
    Object* copy = InstantiateObject(*link);
    ASSERT_NE(nullptr, copy);
    GameObject& copyObject = Keep(copy);
    EXPECT_EQ(kLinkClassID, copy->GetClassID());
    EXPECT_NE(&root, &copyObject);
    // The link is one of the three; the other two come from the game object as MakeGameObject
    // built it.
    EXPECT_EQ(3, copyObject.GetComponentCount());
    EXPECT_EQ(1, TransformOf(copyObject).GetChildrenCount());
    EXPECT_EQ("Thing(Clone)", std::string(copyObject.GetName()));

    // The suffix is appended to whatever name the source has, even when that name already ends in
    // it.
    Object* second = InstantiateObject(copyObject);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("Thing(Clone)(Clone)", std::string(Keep(second).GetName()));
}

// The copy takes over the source's own active state but not its hide flags.
TEST_F(Instantiation, InactiveSourceGivesInactiveCopyAndHideFlagsAreCleared)
{
    GameObject& root = MakeGameObject("Sleeping", nullptr, false);
    root.SetHideFlags(Object::kHideInHierarchy);
    GameObject* copy = dynamic_cast<GameObject*>(InstantiateObject(root));
    ASSERT_NE(nullptr, copy);
    Keep(copy);
    EXPECT_FALSE(copy->IsActive());
    EXPECT_FALSE(copy->IsActiveInHierarchy());
    // An inactive copy is awoken too, yet must not enter the list of active game objects.
    EXPECT_FALSE(copy->GetActiveGONode().IsInList());
    EXPECT_EQ(0u, copy->GetHideFlags());
    // Flags are cleared on every copied object, so a component is checked as well as the root.
    EXPECT_EQ(0u, copy->GetComponentAtIndex(0).GetHideFlags());
}

TEST_F(Instantiation, LoneObjectIsCopiedWithItsDataAndReferences)
{
    ObjectTest::TestThing* other = Make<ObjectTest::TestThing>();
    ObjectTest::TestThing* thing = Make<ObjectTest::TestThing>();
    thing->m_Count = 7;
    thing->m_Label = "label";
    thing->m_Values = {1, 2, 3};
    // Copying a lone object puts just that object in the remap table, so this reference finds no
    // entry and is kept.
    thing->m_Other = other;
    thing->SetHideFlags(Object::kDontSaveInEditor);

    Object* copy = InstantiateObject(*thing);
    ASSERT_NE(nullptr, copy);
    ObjectTest::TestThing* copied = static_cast<ObjectTest::TestThing*>(copy);
    EXPECT_NE(thing, copied);
    EXPECT_EQ(7, copied->m_Count);
    EXPECT_EQ("label", copied->m_Label);
    EXPECT_EQ(thing->m_Values, copied->m_Values);
    EXPECT_EQ(other, static_cast<ObjectTest::TestThing*>(copied->m_Other));
    EXPECT_EQ(0u, copied->GetHideFlags());
    // Copies made at run time carry negative instance IDs.
    EXPECT_LT(copied->GetInstanceID(), 0);
    // None of the three has a game object, so Keep cannot hold the copy and all are deleted here.
    DeleteObject(copied);
    DeleteObject(thing);
    DeleteObject(other);
}

TEST_F(Instantiation, PlacedCopyTakesWorldPositionAndRotation)
{
    GameObject& parent = MakeGameObject("Parent");
    // The offset tells world from local placement: a copy still under this parent that took (1, 2,
    // 3) as local would end up at x = 11 instead of 1.
    TransformOf(parent).SetLocalPosition(Vector3f(10, 0, 0));
    GameObject& root = MakeGameObject("Placed", &parent);
    // A quarter turn about z: z and w are the sine and cosine of 45 degrees, both about 0.7071.
    const Quaternionf rotation(0, 0, 0.70710678f, 0.70710678f);
    GameObject* copy = dynamic_cast<GameObject*>(InstantiateObjectAt(root, Vector3f(1, 2, 3), rotation));
    ASSERT_NE(nullptr, copy);
    Keep(copy);
    const Vector3f position = TransformOf(*copy).GetPosition();
    EXPECT_NEAR(1.0f, position.x, 1e-5f);
    EXPECT_NEAR(2.0f, position.y, 1e-5f);
    EXPECT_NEAR(3.0f, position.z, 1e-5f);
    EXPECT_NEAR(rotation.z, TransformOf(*copy).GetRotation().z, 1e-5f);
}

// The rectangle transform's data copy carries the source's father; the copied root must not keep it.
TEST_F(Instantiation, CopiedRootRectTransformStartsWithoutParent)
{
    GameObject& canvas = MakeGameObject("Canvas");
    GameObject& panel = *Make<GameObject>();
    panel.SetName("Panel");
    StandInRectTransform* rect = Make<StandInRectTransform>();
    rect->Reset();
    panel.AddComponentInternal(rect);
    rect->SetParent(&TransformOf(canvas), kDisableTransformMessage);
    GameObject& label = *Make<GameObject>();
    label.SetName("Label");
    StandInRectTransform* labelRect = Make<StandInRectTransform>();
    labelRect->Reset();
    label.AddComponentInternal(labelRect);
    labelRect->SetParent(rect, kDisableTransformMessage);
    // Activated once both objects and their parent links are complete.
    panel.Activate();
    // These two did not come from MakeGameObject, so they are entered in the inherited list here,
    // child before parent.
    m_Made.push_back(&label);
    m_Made.push_back(&panel);

    GameObject* copy = dynamic_cast<GameObject*>(InstantiateObject(panel));
    ASSERT_NE(nullptr, copy);
    Keep(copy);
    Transform* rectCopy = copy->FindTransform();
    ASSERT_NE(nullptr, rectCopy);
    EXPECT_EQ(kRectTransformClassID, rectCopy->GetClassID());
    EXPECT_EQ(nullptr, rectCopy->GetParent());
    // Canvas must still count the panel alone; a copy that registered itself with the old father
    // would make it 2.
    EXPECT_EQ(1, TransformOf(canvas).GetChildrenCount());
    ASSERT_EQ(1, rectCopy->GetChildrenCount());
    EXPECT_NE(labelRect, &rectCopy->GetChild(0));
    // Only the root loses its father. The label's copy must point to the panel's copy, not to the
    // source panel.
    EXPECT_EQ(rectCopy, rectCopy->GetChild(0).GetParent());
}

// Covers the table's search and the different answers table and functor give for an unknown
// source.
TEST(TempRemapTable, FindsCopiesBySourceAfterSorting)
{
    TempRemapTable table;
    // Out of order and of mixed sign on purpose; sorted they read -100, -20, -12, 10004.
    const SInt32 sources[] = {-20, 10004, -12, -100};
    for (SInt32 source : sources)
        table.Add(source, source - 1000);
    table.Sort();
    for (SInt32 source : sources)
        EXPECT_EQ(source - 1000, table.Find(source));
    // -14 falls between -20 and -12, so the search has to narrow down to a neighbour and still
    // report a miss as 0.
    EXPECT_EQ(0, table.Find(-14));
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(-1012, functor.GenerateInstanceID(-12, 0));
    // Where the table answers 0 for a miss, the functor hands back the ID it was given, which
    // keeps outside references intact. A null reference, ID 0, stays 0 the same way.
    EXPECT_EQ(-14, functor.GenerateInstanceID(-14, 0));
    EXPECT_EQ(0, functor.GenerateInstanceID(0, 0));
}
}  // namespace

}  // namespace InstantiateTestsFile
