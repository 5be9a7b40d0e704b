// The field walks of GameObject, Component and Transform: stored layouts and type trees, every transfer
// kind, corrupted counts, and a large hierarchy that survives a write, read and second write byte for byte.
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace SceneSerializationTestsFile {

using namespace SceneTest;
using ObjectTest::LogCapture;
using ObjectTest::ReadObject;
using ObjectTest::WriteObject;
using SerializationTest::ValueAt;
using Vexil::GameObject;

namespace {
// Names of the direct children in stored order, without descending further. Comparing the whole
// list catches an added, missing or moved field, which checks by path alone would let through.
std::vector<std::string> ChildNames(TypeTreeCursor node)
{
    std::vector<std::string> names;
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    return names;
}

class SceneSerialization : public SceneGraphTest {};
}  // namespace

TEST_F(SceneSerialization, GameObjectTypeTree)
{
    GameObject& g = MakeGameObject("Tree");
    TypeTree tree;
    GenerateTypeTreeForObject(g, tree, 0);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetTypeName(), "GameObject");
    // The version belongs to the stored format: data marked with version 3 takes a different path
    // for the active flag, as a later test here shows.
    EXPECT_EQ(tree.Root().GetNode().m_Version, 4);
    EXPECT_EQ(ChildNames(tree.Root()),
              (std::vector<std::string>{"m_Component", "m_Layer", "m_Name", "m_Tag", "m_IsActive"}));
    // Each row is path, type name, byte size and flags. A size of -1 marks content of variable
    // length. The fixed sizes add up from the leaves: a PPtr is 4 + 8 = 12 bytes, and a pair with
    // its int is 4 + 12 = 16.
    const SerializationTest::TypeTreeFieldCase cases[] = {
        {"m_Component", "vector", -1, 0x10041},
        {"m_Component.Array", "Array", -1, 0},
        {"m_Component.Array.data", "pair", 16, 0},
        {"m_Component.Array.data.first", "int", 4, 0},
        {"m_Component.Array.data.second", "PPtr<Component>", 12, 0},
        {"m_Component.Array.data.second.m_FileID", "int", 4, 1},
        {"m_Component.Array.data.second.m_PathID", "SInt64", 8, 1},
        {"m_Layer", "unsigned int", 4, 0},
        {"m_Name", "string", -1, 0},
        {"m_Name.Array.data", "char", 1, 0},
        {"m_Tag", "UInt16", 2, 0},
        {"m_IsActive", "bool", 1, 0},
    };
    SerializationTest::ExpectTypeTreeFields(tree, cases);
}

TEST_F(SceneSerialization, TransformTypeTree)
{
    GameObject& g = MakeGameObject("Tree");
    TypeTree tree;
    GenerateTypeTreeForObject(TransformOf(g), tree, 0);
    EXPECT_STREQ(tree.Root().GetTypeName(), "Transform");
    EXPECT_EQ(ChildNames(tree.Root()), (std::vector<std::string>{"m_GameObject", "m_LocalRotation", "m_LocalPosition",
                                                                 "m_LocalScale", "m_Children", "m_Father"}));
    // The component order is part of the format: w comes last, and the binary layout test reads it
    // at that place.
    EXPECT_EQ(ChildNames(tree.Root().FindByPath("m_LocalRotation")), (std::vector<std::string>{"x", "y", "z", "w"}));
    const SerializationTest::TypeTreeFieldCase cases[] = {
        {"m_GameObject", "PPtr<GameObject>", 12, 0x10041},
        {"m_LocalRotation", "Quaternionf", 16, 0x200800},
        {"m_LocalRotation.w", "float", 4, 0},
        {"m_LocalPosition", "Vector3f", 12, 0x200800},
        {"m_LocalScale", "Vector3f", 12, 0x200800},
        {"m_Children", "vector", -1, 0x10041},
        {"m_Children.Array.data", "PPtr<Transform>", 12, 0},
        {"m_Father", "PPtr<Transform>", 12, 0x10001},
    };
    SerializationTest::ExpectTypeTreeFields(tree, cases);

    // Leaving out the references leaves out the hierarchy too.
    TypeTree bare;
    // The game object, the children and the father are all references, so only the 40 bytes of
    // rotation, position and scale remain described.
    GenerateTypeTreeForObject(TransformOf(g), bare, kSkipGameObjectReference);
    EXPECT_EQ(ChildNames(bare.Root()),
              (std::vector<std::string>{"m_LocalRotation", "m_LocalPosition", "m_LocalScale"}));
}

TEST_F(SceneSerialization, TransformBinaryLayoutAndTheSkipFlag)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& g = MakeGameObject("Child", &parent);
    GameObject& child = MakeGameObject("Grandchild", &g);
    Transform& t = TransformOf(g);
    t.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    t.SetLocalScale(Vector3f(4.0f, 5.0f, 6.0f));
    // Parent and grandchild are both present, so each kind of reference appears exactly once and
    // the offsets below are fixed.
    const std::vector<UInt8> bytes = WriteObject(t);
    // Game object reference 12, the ten floats 40, child count 4, one child reference 12 and the
    // father 12, which makes 80.
    ASSERT_EQ(bytes.size(), size_t(12 + 40 + 4 + 12 + 12));
    EXPECT_EQ(ValueAt<SInt32>(bytes, 0), g.GetInstanceID());
    // In memory form the instance ID stands in the 4-byte file ID and the 8-byte path ID is 0.
    EXPECT_EQ(ValueAt<SInt64>(bytes, 4), 0);
    // Offset 24 holds w of the rotation, which is 1 for the identity; x, y and z fill 12 to 23.
    // The position follows at 28 and the scale at 40.
    EXPECT_EQ(ValueAt<float>(bytes, 12 + 12), 1.0f);  // rotation x y z w, then position
    EXPECT_EQ(ValueAt<float>(bytes, 12 + 28), 4.0f);  // scale
    EXPECT_EQ(ValueAt<SInt32>(bytes, 52), 1);         // child count
    EXPECT_EQ(ValueAt<SInt32>(bytes, 56), TransformOf(child).GetInstanceID());
    EXPECT_EQ(ValueAt<SInt32>(bytes, 68), TransformOf(parent).GetInstanceID());

    EXPECT_EQ(WriteObject(t, kSkipGameObjectReference).size(), 40u);
    // The game object: count, pairs of 16 bytes, layer, name "Child" + 3 padding, tag, active flag.
    EXPECT_EQ(WriteObject(g).size(), size_t(4 + 2 * 16 + 4 + 4 + 8 + 2 + 1));
    // The skip flag drops the component list together with its count: 55 bytes become 19.
    EXPECT_EQ(WriteObject(g, kSkipGameObjectReference).size(), size_t(4 + 4 + 8 + 2 + 1));
}

TEST_F(SceneSerialization, ReadKindsResolveReferencesAndRefuseOtherClasses)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& g = MakeGameObject("Child", &parent);
    Transform& t = TransformOf(g);
    t.SetLocalRotation(Quaternionf(0.5f, 0.5f, 0.5f, 0.5f));
    // A uniform negative scale gives the copy a transform type that differs from the 0 of an
    // unscaled one. The bytes hold no type, so the read has to work it out from the scale.
    t.SetLocalScale(Vector3f(-2.0f, -2.0f, -2.0f));
    std::vector<UInt8> bytes = WriteObject(t);

    Transform* copy = Make<Transform>();
    EXPECT_EQ(ReadObject<BinaryReadTransfer>(*copy, bytes), SInt64(bytes.size()));
    EXPECT_EQ(copy->GetGameObjectPtr(), &g);
    EXPECT_EQ(copy->GetParent(), &TransformOf(parent));
    EXPECT_TRUE(copy->GetLocalRotation() == t.GetLocalRotation());
    EXPECT_EQ(copy->GetInternalTransformType(), 6);  // computed by the read

    // A reference naming an object of an unrelated class reads as null: the father here is a game object.
    std::vector<UInt8> wrong = bytes;
    const SInt32 notATransform = parent.GetInstanceID();
    // The father is the last field, 12 bytes long, and its first 4 bytes are the ID. The copy had
    // a valid father from the read before, so a null afterwards shows that the bad reference
    // replaced it.
    memcpy(&wrong[bytes.size() - 12], &notATransform, 4);
    ReadObject<BinaryReadTransfer>(*copy, wrong);
    EXPECT_EQ(copy->GetParent(), nullptr);

    // The other byte order: every scalar reversed in place.
    std::vector<UInt8> swapped = bytes;
    // The leading game object reference is an int of 4 bytes followed by an integer of 8, so each
    // part is reversed at its own width.
    for (size_t offset : {size_t(0), size_t(4)}) {
        const size_t size = offset == 0 ? 4 : 8;
        std::reverse(swapped.begin() + ptrdiff_t(offset), swapped.begin() + ptrdiff_t(offset + size));
    }
    // From 12 to 55 everything is 4 bytes wide: ten floats and the child count at 52. That count
    // is 0, so no child references follow and the father starts at 56, again as 4 + 8 bytes.
    for (size_t offset = 12; offset < 56; offset += 4)
        std::reverse(swapped.begin() + ptrdiff_t(offset), swapped.begin() + ptrdiff_t(offset + 4));
    std::reverse(swapped.begin() + 56, swapped.begin() + 60);
    std::reverse(swapped.begin() + 60, swapped.begin() + 68);
    Transform* other = Make<Transform>();
    EXPECT_EQ(ReadObject<SwappedBinaryReadTransfer>(*other, swapped, kSwapEndianess), SInt64(bytes.size()));
    EXPECT_TRUE(other->GetLocalRotation() == t.GetLocalRotation());
    EXPECT_TRUE(other->GetLocalScale() == t.GetLocalScale());
    EXPECT_EQ(other->GetParent(), &TransformOf(parent));
    EXPECT_EQ(other->GetGameObjectPtr(), &g);
    DeleteObject(copy);
    DeleteObject(other);
}

TEST_F(SceneSerialization, StoredCountsBeyondTheDataAreRefusedBeforeResizing)
{
    GameObject& g = MakeGameObject("Counted");
    std::vector<UInt8> bytes = WriteObject(TransformOf(g));
    // Close to the largest SInt32. At 12 bytes a reference this count would stand for more than 25
    // GB, while only the 12 bytes of the father follow it.
    const SInt32 huge = 0x7FFFFFF0;
    memcpy(&bytes[52], &huge, 4);  // the child count
    Transform* copy = Make<Transform>();
    LogCapture log;
    ReadObject<BinaryReadTransfer>(*copy, bytes);
    EXPECT_NE(log.Stop().find("is corrupted"), std::string::npos);
    // After the refusal the list must be empty, not partly filled or sized to the false count.
    EXPECT_EQ(copy->GetChildrenCount(), 0);
    DeleteObject(copy);

    std::vector<UInt8> objectBytes = WriteObject(g);
    // The component list is the first field of a game object, so its count sits at offset 0.
    memcpy(&objectBytes[0], &huge, 4);  // the component count
    GameObject* read = Make<GameObject>();
    LogCapture objectLog;
    ReadObject<BinaryReadTransfer>(*read, objectBytes);
    EXPECT_NE(objectLog.Stop().find("is corrupted"), std::string::npos);
    EXPECT_EQ(read->GetComponentCount(), 0);
    DeleteObject(read);
}

TEST_F(SceneSerialization, CheckedReadOfOlderGameObjectDataOfAPrefabReadsActive)
{
    GameObject& g = MakeGameObject("Old", nullptr, false);
    std::vector<UInt8> bytes = WriteObject(g);
    TypeTree stored;
    GenerateTypeTreeForObject(g, stored, kTypeTreeForComparison);
    // Only the version in the tree is changed. The bytes stay as written, with the active flag
    // false, so a different result can come only from the handling of older data.
    stored.GetNode(stored.Root()).m_Version = 3;

    struct Case {
        bool persistent;
        bool active;
    };
    // Older data of a persistent object reads as active although false is stored; for any other
    // object the stored false is kept.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.persistent);
        GameObject* read = Make<GameObject>();
        // Must be set before the read, since the choice is made while the fields are transferred.
        read->SetIsPersistent(c.persistent);
        ObjectTest::ReadObjectChecked(*read, bytes, stored);
        EXPECT_STREQ(read->GetName(), "Old");
        EXPECT_EQ(read->GetComponentCount(), 2);
        EXPECT_EQ(read->IsActive(), c.active);
        DeleteObject(read);
    }
}

TEST_F(SceneSerialization, CheckedReadKeepsValuesOfFieldsTheDataLacks)
{
    GameObject& g = MakeGameObject("Values");
    Transform& t = TransformOf(g);
    t.SetLocalPosition(Vector3f(7.0f, 8.0f, 9.0f));
    const std::vector<UInt8> bytes = WriteObject(t, kSkipGameObjectReference);
    TypeTree stored;
    GenerateTypeTreeForObject(t, stored, kSkipGameObjectReference);

    Transform* read = Make<Transform>();
    read->Reset();
    // Differs from the stored scale of 1, so the check after the read can tell a value that was
    // read from one that was merely left standing.
    read->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    MemoryCacheReader reader(bytes);
    // Uses the same skip flag as the write and the tree. The cache is attached to the reader
    // before the transfer starts and covers exactly the bytes written.
    CheckedReadTransfer transfer(stored.Root(), 0, SInt64(bytes.size()), kSkipGameObjectReference, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    Object& object = *read;
    object.VirtualRedirectTransfer(transfer);
    EXPECT_TRUE(read->GetLocalPosition() == Vector3f(7.0f, 8.0f, 9.0f));
    EXPECT_TRUE(read->GetLocalScale() == Vector3f(1.0f, 1.0f, 1.0f));  // stored: the reset scale
    // Worked out again from the scale that was read, so nothing remains of the scale of 3 set
    // before.
    EXPECT_EQ(read->GetInternalTransformType(), 0);
    DeleteObject(read);
}

TEST_F(SceneSerialization, RemapVisitsEveryReferenceWithItsFlagsAndResolvesWrittenBackIDs)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& g = MakeGameObject("Child", &parent);
    GameObject& child = MakeGameObject("Grandchild", &g);
    GameObject& other = MakeGameObject("Other");
    const SInt32 from = TransformOf(parent).GetInstanceID();
    const SInt32 to = TransformOf(other).GetInstanceID();
    // Maps the parent to the other object and returns any other ID unchanged. The IDs are recorded
    // as they come in, which is why the expected list below names the old father.
    SerializationTest::RecordingIDFunctor functor([from, to](SInt32 id) { return id == from ? to : id; });
    // The second argument has the returned IDs written back into the fields; the later transfer
    // passes false and only visits.
    PPtrRemapTransfer transfer(kSerializeForCopy, true);
    transfer.SetGenerateIDFunctor(&functor);
    Object& object = TransformOf(g);
    object.VirtualRedirectTransfer(transfer);
    // In stored order: game object, child, father, with the same flags as in the type tree.
    const std::vector<std::pair<SInt32, UInt32>> expected = {
        {g.GetInstanceID(), 0x10041},
        {TransformOf(child).GetInstanceID(), 0x10041},
        {TransformOf(parent).GetInstanceID(), 0x10001},
    };
    EXPECT_EQ(functor.visits, expected);
    EXPECT_EQ(TransformOf(g).GetParent(), &TransformOf(other));
    // The write-back changed only this side of the link: the other object does not list g as its
    // child. The old father is put back so that the hierarchy agrees again before teardown.
    TransformOf(g).SetFatherInternal(&TransformOf(parent));

    SerializationTest::RecordingIDFunctor pairs;
    PPtrRemapTransfer objectTransfer(0, false);
    objectTransfer.SetGenerateIDFunctor(&pairs);
    Object& gameObject = g;
    gameObject.VirtualRedirectTransfer(objectTransfer);
    // One visit for each of the two components. The ints paired with them are plain values and are
    // not visited.
    ASSERT_EQ(pairs.visits.size(), 2u);
    EXPECT_EQ(pairs.visits[0], std::make_pair(TransformOf(g).GetInstanceID(), UInt32(0x10041)));
}

TEST_F(SceneSerialization, NamedObjectNameLayout)
{
    struct NamedThing : NamedObject {
        NamedThing() : NamedObject(kMemBaseObject, kCreateObjectDefault) {}
    };
    NamedThing thing;
    EXPECT_STREQ(thing.GetName(), "");
    thing.SetName("Cube");
    thing.SetName("Cube");
    EXPECT_STREQ(thing.GetName(), "Cube");
}

// ---- A large hierarchy, written, read and written again ----

namespace {
// What is needed to recreate an object once the original is gone: the class to make and the ID
// that references use to find it.
struct StoredObject {
    SInt32 instanceID;
    int classID;
};

// All objects share one transfer and lie back to back with no headers between them. A reader must
// therefore go through the same classes in the same order, or every later object is read from the
// wrong offset.
void WriteAll(const std::vector<Object*>& objects, std::vector<UInt8>& bytes)
{
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.GetCache().Attach(writer);
    for (Object* object : objects)
        object->VirtualRedirectTransfer(transfer);
    // The writing is completed before the bytes are used. The assertion returns from this helper
    // only, so the caller goes on and compares whatever was written.
    ASSERT_TRUE(transfer.GetCache().CompleteWriting());
}
}  // namespace

TEST_F(SceneSerialization, TenThousandGameObjectsRoundTripByteIdentical)
{
    constexpr int kCount = 10000;
    // The fixed seed makes the generator repeat its sequence, so a failure comes back on the next
    // run.
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    std::vector<GameObject*> gameObjects;
    gameObjects.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        GameObject* g = Make<GameObject>();
        g->SetName(("Node" + std::to_string(i)).c_str());
        g->SetLayer(UInt32(i % 32));
        g->SetTag(UInt16(i % 7));
        g->SetActiveFlagInternal(i % 5 != 0);
        Transform* t = Make<Transform>();
        t->Reset();
        g->AddComponentWithoutNotification(t);
        if (i % 3 == 0)
            g->AddComponentWithoutNotification(Make<RecorderComponent>());
        t->SetLocalPositionDeferred(Vector3f(value(random), value(random), value(random)));
        // Normalized so that the stored value is a valid rotation; four raw numbers up to 100
        // would not be.
        t->SetLocalRotationDeferred(Normalize(Quaternionf(value(random), value(random), value(random), value(random))));
        t->SetLocalScaleDeferred(Vector3f(value(random), value(random), value(random)));
        // Every node but the first few hangs under an earlier one: depths up to the dozens.
        if (i > 3)
            t->SetFather(
                gameObjects[size_t(std::uniform_int_distribution<int>(i / 2, i - 1)(random))]->FindTransform());
        // Added only after the father was picked. The pick lies between i / 2 and i - 1, so for i
        // = 10 it is one of 5 to 9; fathers are older than their children and no cycle can arise.
        // Nodes 0 to 3 stay roots.
        gameObjects.push_back(g);
    }
    std::vector<Object*> objects;
    // Each game object is followed directly by its components. This order carries over to the
    // stored list and the fresh objects, which keeps the reading in step with the writing.
    for (GameObject* g : gameObjects) {
        objects.push_back(g);
        for (int c = 0; c < g->GetComponentCount(); ++c)
            objects.push_back(&g->GetComponentAtIndex(c));
    }
    std::vector<UInt8> first;
    WriteAll(objects, first);
    // Keeps two empty or nearly empty buffers from passing the comparison at the end.
    ASSERT_GT(first.size(), size_t(kCount) * 100);

    // Replace every object by a fresh one of the same class under the same instance ID, then read.
    std::vector<StoredObject> stored;
    for (Object* object : objects)
        stored.push_back({object->GetInstanceID(), object->GetClassID()});
    // All originals go before the first replacement is made, since the new objects take over their
    // instance IDs.
    for (Object* object : objects)
        DeleteObject(object);
    // All objects exist before the first one is read. A father comes before its children in the
    // list and refers to them by ID, so reading right after each creation would find nothing under
    // those IDs.
    std::vector<Object*> fresh;
    for (const StoredObject& s : stored)
        fresh.push_back(CreateObjectFromClassID(s.classID, s.instanceID, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader reader(first);
        BinaryReadTransfer transfer(0);
        transfer.GetCache().Attach(reader, 0, SInt64(first.size()));
        for (Object* object : fresh)
            object->VirtualRedirectTransfer(transfer);
        // The end must be hit exactly: a field read too short or too long in any object would move
        // this position.
        EXPECT_EQ(transfer.GetCache().AbsolutePosition(), SInt64(first.size()));
        EXPECT_FALSE(transfer.GetCache().IsOutOfBounds());
    }
    std::vector<UInt8> second;
    WriteAll(fresh, second);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);

    // The pointers were resolved: every child names its father and every component its game object.
    size_t transforms = 0;
    for (Object* object : fresh) {
        if (object->GetClassID() == Transform::GetClassIDStatic()) {
            Transform& t = *static_cast<Transform*>(object);
            ++transforms;
            // Equal bytes prove only that the IDs survived. This checks that both ends of each
            // link point to the fresh objects.
            for (int c = 0; c < t.GetChildrenCount(); ++c)
                ASSERT_EQ(t.GetChild(c).GetParent(), &t);
            ASSERT_EQ(t.GetGameObject().GetTransformPtr(), &t);
        }
    }
    // Makes sure that the loop really met all the transforms and did not pass by finding none.
    EXPECT_EQ(transforms, size_t(kCount));
    // The fresh objects were never awoken: delete them directly.
    for (Object* object : fresh)
        DeleteObject(object);
}

}  // namespace SceneSerializationTestsFile
