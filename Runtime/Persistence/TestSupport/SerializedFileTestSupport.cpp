/*
 * Builds a small scene, writes it as a serialized file and checks the objects read back against
 * it. Path IDs follow from a node's position, and ReadInstanceID turns each path ID into an
 * instance ID. The hook set in SetUp applies the same formula to stored references, so they land
 * on the objects ReadAll created. The fixture owns both the scene and, through m_Read, the objects
 * read; TearDown deletes them before the engine stops.
 */
#include "Runtime/Persistence/TestSupport/SerializedFileTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TypeConverter.h"

#include <algorithm>

namespace SerializedFileTest {

namespace {
SInt32 PathIDToReadInstanceID(SInt32 fileID, SInt64 pathID)
{
    // References into other files and path IDs outside 1 to 1000000 become the null ID 0. Path ID
    // 3 gives 100000 + 3 * 2 = 100006.
    if (fileID != 0 || pathID <= 0 || pathID > kMaximumReadPathID)
        return 0;
    return ReadInstanceID(pathID);
}
}  // namespace

void SerializedFileFixture::SetUp()
{
    m_Engine.Start({Module::Objects});
    if (HasFatalFailure())
        return;
    RegisterBasicTypeConverters();
    SetSerializationHooks({.fileAndPathIDToInstanceID = &PathIDToReadInstanceID});
}

void SerializedFileFixture::TearDown()
{
    // Passes m_Read itself, which DeleteRead allows for by working on a copy.
    DeleteRead(m_Read);
    for (Transform* t : m_Transforms)
        DeleteObject(t);
    for (Vexil::GameObject* g : m_GameObjects)
        DeleteObject(g);
    m_Transforms.clear();
    m_GameObjects.clear();
    ClearTypeConverters();
    m_Engine.Stop();
}

void SerializedFileFixture::MakeScene(int count)
{
    // Expects an empty scene, since parents are found by index in m_Transforms. Node 4 gets layer
    // 4, tag 4, position (4, -10, 0.125) and scale (5, 2, 3), is active because 4 is no multiple
    // of 3, and hangs under node (4 - 1) / 2 = 1.
    for (int i = 0; i < count; ++i) {
        auto* g = static_cast<Vexil::GameObject*>(
            CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        auto* t = static_cast<Transform*>(
            CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        g->SetName(("Node" + std::to_string(i)).c_str());
        g->SetLayer(UInt32(i % 32));
        g->SetTag(UInt16(i % 7));
        g->SetActiveFlagInternal(i % 3 != 0);
        t->Reset();
        g->AddComponentWithoutNotification(t);
        t->SetLocalPositionDeferred(Vector3f(float(i), -2.5f * float(i), 0.125f));
        t->SetLocalScaleDeferred(Vector3f(1.0f + float(i), 2.0f, 3.0f));
        // The parent's index is below i, so its transform has already been made.
        if (i > 0)
            t->SetFather(m_Transforms[size_t(i - 1) / 2]);
        m_GameObjects.push_back(g);
        m_Transforms.push_back(t);
    }
}

void SerializedFileFixture::AddScene(SerializedFileBuilder& builder) const
{
    for (size_t i = 0; i < m_GameObjects.size(); ++i) {
        // Node 2 is stored as path IDs 5 and 6. ExpectSceneEquals relies on this alternation of
        // game object and transform.
        builder.AddObject(*m_GameObjects[i], SInt64(2 * i + 1));
        builder.AddObject(*m_Transforms[i], SInt64(2 * i + 2));
    }
}

std::vector<UInt8> SerializedFileFixture::WriteScene(const SerializedFileWriteOptions& options) const
{
    SerializedFileBuilder builder(options);
    AddScene(builder);
    std::vector<UInt8> bytes;
    // Clearing makes a refused write come out as empty, whatever the writer left in the buffer.
    if (!builder.WriteToMemory(bytes))
        bytes.clear();
    return bytes;
}

std::vector<Object*> SerializedFileFixture::ReadAll(SerializedObjectFile& file, std::vector<bool>* throughTree)
{
    // Works in two passes: every object is created before the first one is loaded, so a reference
    // to an object later in the file finds it already there.
    std::vector<Object*> read;
    std::vector<SInt64> seen;
    for (const SerializedObjectEntry& entry : file.GetObjects()) {
        // Damaged files may repeat a path ID or use any: one object per ID the read IDs can express.
        const bool usable = entry.pathID > 0 && entry.pathID <= kMaximumReadPathID &&
                            std::find(seen.begin(), seen.end(), entry.pathID) == seen.end();
        seen.push_back(entry.pathID);
        Object* object = usable ? CreateObjectFromClassID(entry.classID, ReadInstanceID(entry.pathID), kMemBaseObject,
                                                          kCreateObjectDefault)
                                : nullptr;
        // A null keeps the result aligned with the file's entries, which the second pass indexes
        // by the same position.
        read.push_back(object);
        if (object != nullptr)
            m_Read.push_back(object);
    }
    for (size_t i = 0; i < read.size(); ++i) {
        if (read[i] == nullptr)
            continue;
        bool checked = false;
        file.LoadObjectData(file.GetObjects()[i].pathID, kSerializedLoadOnMainThread, true, *read[i], &checked);
        // Skipped entries add nothing here, so this list can be shorter than the result.
        if (throughTree != nullptr)
            throughTree->push_back(checked);
    }
    return read;
}

void SerializedFileFixture::ExpectSceneEquals(const std::vector<Object*>& read) const
{
    // The assertions return from the function at once, so the indexing and casts below run only on
    // a list of the right length with the expected classes.
    ASSERT_EQ(read.size(), m_GameObjects.size() * 2);
    for (size_t i = 0; i < m_GameObjects.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(read[2 * i], nullptr);
        ASSERT_NE(read[2 * i + 1], nullptr);
        ASSERT_EQ(read[2 * i]->GetClassID(), 1);
        ASSERT_EQ(read[2 * i + 1]->GetClassID(), 4);
        const auto& g = *static_cast<const Vexil::GameObject*>(read[2 * i]);
        const auto& t = *static_cast<const Transform*>(read[2 * i + 1]);
        const Vexil::GameObject& original = *m_GameObjects[i];
        const Transform& originalTransform = *m_Transforms[i];
        EXPECT_STREQ(g.GetName(), original.GetName());
        EXPECT_EQ(g.GetLayer(), original.GetLayer());
        EXPECT_EQ(g.GetTag(), original.GetTag());
        EXPECT_EQ(g.IsActive(), original.IsActive());
        ASSERT_EQ(g.GetComponentCount(), 1);
        // Comparing addresses proves that the references resolved to the objects read back and not
        // to the originals.
        EXPECT_EQ(&g.GetComponentAtIndex(0), &t);
        EXPECT_EQ(&t.GetGameObject(), &g);
        EXPECT_EQ(t.GetLocalPosition().x, originalTransform.GetLocalPosition().x);
        EXPECT_EQ(t.GetLocalPosition().y, originalTransform.GetLocalPosition().y);
        EXPECT_EQ(t.GetLocalScale().x, originalTransform.GetLocalScale().x);
        EXPECT_EQ(t.GetChildrenCount(), originalTransform.GetChildrenCount());
        // For node 5 the parent is node 2, whose transform is read[5].
        const Transform* expectedParent = i > 0 ? static_cast<const Transform*>(read[2 * ((i - 1) / 2) + 1]) : nullptr;
        EXPECT_EQ(t.GetParent(), expectedParent);
    }
}

void SerializedFileFixture::DeleteRead(std::vector<Object*>& read)
{
    // The copy is needed because `read` may be m_Read itself, which is cleared here and erased
    // from in the loop.
    const std::vector<Object*> doomed = read;
    read.clear();
    for (Object* object : doomed) {
        if (object == nullptr)
            continue;
        // Taking the object out of m_Read keeps TearDown from deleting it a second time.
        m_Read.erase(std::remove(m_Read.begin(), m_Read.end(), object), m_Read.end());
        DeleteObject(object);
    }
}

}  // namespace SerializedFileTest
