// One object through memory: written, read back from a buffer of any length, copied into another object,
// and the objects it references strongly.
#include "Runtime/Persistence/ObjectSerialization.h"
#include "Runtime/Persistence/TestSupport/SerializedFileTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/TransferFlags.h"

using namespace SerializedFileTest;

namespace {
class ObjectSerialization : public SerializedFileFixture {
protected:
    Object* Make(int classID)
    {
        Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Read.push_back(object);
        return object;
    }
};
}  // namespace

TEST_F(ObjectSerialization, ReadingPastTheBufferIsReportedAndReadingLessIsNot)
{
    MakeScene(1);
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    WriteObjectToMemory(*m_GameObjects[0], buffer, kSkipGameObjectReference);
    const size_t written = buffer.size();
    ASSERT_GT(written, 8u);

    struct Case {
        const char* name;
        long delta;  // bytes added to (or cut from) the buffer
        bool logged;
    };
    const Case kCases[] = {{"exact", 0, false}, {"four more", 4, false}, {"eight fewer", -8, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        dynamic_array<UInt8> input(kMemTempAlloc);
        input.assign(buffer.begin(), buffer.end());
        input.resize_initialized(size_t(long(written) + c.delta), 0);
        auto* g = static_cast<Vexil::GameObject*>(Make(1));
        LogCapture log;
        ReadObjectFromMemory(*g, input, kSkipGameObjectReference);
        const std::string logged = log.Stop();
        EXPECT_EQ(logged.find("Error while reading serialized data.") != std::string::npos, c.logged) << logged;
        if (!c.logged) {
            EXPECT_STREQ(g->GetName(), "Node0");
            EXPECT_EQ(g->GetLayer(), m_GameObjects[0]->GetLayer());
        }
    }
}

TEST_F(ObjectSerialization, WriteReplacesTheBuffer)
{
    MakeScene(1);
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    buffer.resize_initialized(1000, 0xEE);
    LogCapture log;
    WriteObjectToMemory(*m_Transforms[0], buffer, kSkipGameObjectReference);
    EXPECT_EQ(log.Stop(), "");
    // Rotation, position and scale: 40 bytes, nothing left of the old contents.
    EXPECT_EQ(buffer.size(), 40u);
}

TEST_F(ObjectSerialization, CopySerializedStateNeedsTheSameClass)
{
    MakeScene(1);
    auto* source = static_cast<Transform*>(Make(4));
    source->Reset();
    source->SetLocalPositionDeferred(Vector3f(1, 2, 3));
    auto* destination = static_cast<Transform*>(Make(4));
    destination->Reset();
    LogCapture log;
    CopySerializedState(*source, *destination);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(destination->GetLocalPosition().y, 2.0f);

    // A game object is no transform: nothing is copied.
    LogCapture mismatch;
    const std::string nameBefore = m_GameObjects[0]->GetName();
    CopySerializedState(*source, *m_GameObjects[0]);
    EXPECT_NE(mismatch.Stop().find("Source and Destination Types do not match"), std::string::npos);
    EXPECT_EQ(m_GameObjects[0]->GetName(), nameBefore);
    EXPECT_EQ(m_GameObjects[0]->GetComponentCount(), 1);
}

TEST_F(ObjectSerialization, StrongReferencesAreFollowedDownTheHierarchyOnly)
{
    // Node 0 is the root; nodes 1 and 2 hang under it, 3 and 4 under node 1, 5 and 6 under node 2.
    MakeScene(7);
    auto ids = [&](std::initializer_list<int> nodes) {
        std::set<SInt32> expected;
        for (int node : nodes) {
            expected.insert(m_GameObjects[size_t(node)]->GetInstanceID());
            expected.insert(m_Transforms[size_t(node)]->GetInstanceID());
        }
        return expected;
    };
    std::set<SInt32> collected;
    CollectStrongReferences(*m_GameObjects[0], collected);
    EXPECT_EQ(collected, ids({0, 1, 2, 3, 4, 5, 6}));

    // The father is a weak reference: from node 1 nothing above it.
    collected.clear();
    CollectStrongReferences(*m_Transforms[1], collected);
    EXPECT_EQ(collected, ids({1, 3, 4}));

    // IDs already in the set are not walked again.
    collected = {m_Transforms[2]->GetInstanceID()};
    CollectStrongReferences(*m_GameObjects[0], collected);
    std::set<SInt32> expected = ids({0, 1, 3, 4});
    expected.insert(m_Transforms[2]->GetInstanceID());
    EXPECT_EQ(collected, expected);
}
