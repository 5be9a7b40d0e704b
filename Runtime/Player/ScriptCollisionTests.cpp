// A contact pair seen from each side: which body and collider, the signs of velocity and normals, the order
// of the collider IDs, and the contact array's values.
#include "Runtime/Player/ScriptCollision.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/ClassRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CollisionScripts {

// Stands in for the script side's contact value.
struct ContactPoint {
    TRANSIL_CLASS(ContactPoint);
    // Two vectors of 12 bytes and two 4-byte integers add up to the 32 bytes that
    // MakeScriptCollision demands, in the field order of ScriptContactPoint.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_Point);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_Normal);
    TRANSIL_DECLARE_FIELD(int32_t, m_ThisColliderInstanceID);
    TRANSIL_DECLARE_FIELD(int32_t, m_OtherColliderInstanceID);
};
TRANSIL_DEFINE_STRUCT(ContactPoint, "CollisionScripts", "ContactPoint", "TestScripts") {}

}  // namespace CollisionScripts

namespace {

using ObjectTest::TestThing;

class ScriptCollisionTest : public PlayerScriptTest::ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since m_Scripts is used right after it.
        ScriptRuntimeTest::SetUp();
        // MakeScriptCollision looks the class up here on each call, so a test can swap it later.
        m_Scripts->GetCommonClasses().m_ContactPoint = CollisionScripts::ContactPoint::StaticClass();
        // Four separate objects, so that picking the wrong side or mixing up body and collider
        // gives a different script object.
        for (Object*& object : m_Objects)
            object = Make<TestThing>();
        m_Pair.rigidbodies[0] = m_Objects[0];
        m_Pair.rigidbodies[1] = m_Objects[1];
        m_Pair.colliders[0] = m_Objects[2];
        m_Pair.colliders[1] = m_Objects[3];
        // No component is zero, so a missing negation shows in each of them.
        m_Pair.relativeVelocity = Vector3f(1, -2, 3);
        m_Pair.contacts.push_back(PhysicsContact{Vector3f(1, 2, 3), Vector3f(0, 1, 0), {11, 12}});
        m_Pair.contacts.push_back(PhysicsContact{Vector3f(4, 5, 6), Vector3f(0, 0, -1), {13, 14}});
    }

    // Copies the element out in the same way the conversion writes it, as raw bytes at a 32-byte
    // stride.
    static ScriptContactPoint ContactAt(ScriptingArrayPtr array, SInt32 index)
    {
        ScriptContactPoint value;
        memcpy(&value, ScriptingArrayElementAddress(array, index, sizeof(value)), sizeof(value));
        return value;
    }

    Object* m_Objects[4] = {};
    PhysicsContactPair m_Pair = {};
};

TEST_F(ScriptCollisionTest, EachSideSeesItsBodyVelocityNormalsAndColliderOrder)
{
    struct Case {
        bool flipped;
        int side;
        float sign;  // of the velocity
        float normalSign;
        int thisID;  // which of the contact's two IDs comes first
    };
    // For the first contact, with IDs {11, 12}, the flipped row expects 12 then 11 and the normal
    // (0, -1, 0); the other row expects 11 then 12 and the velocity (-1, 2, -3).
    const Case kCases[] = {{true, 0, 1, -1, 1}, {false, 1, -1, 1, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.flipped);
        m_Pair.flipped = c.flipped;
        const ScriptCollision collision = MakeScriptCollision(m_Pair);
        EXPECT_EQ(collision.rigidbody, GetOrCreateScriptingObject(m_Pair.rigidbodies[c.side]));
        EXPECT_EQ(collision.collider, GetOrCreateScriptingObject(m_Pair.colliders[c.side]));
        // Without this, the comparison above would also pass if both script objects were null.
        EXPECT_NE(collision.rigidbody, nullptr);
        EXPECT_EQ(collision.relativeVelocity, m_Pair.relativeVelocity * c.sign);
        // Asserted rather than expected, because the loop below reads from the array.
        ASSERT_NE(collision.contacts, nullptr);
        ASSERT_EQ(ScriptingArrayLength(collision.contacts), 2);
        for (SInt32 i = 0; i < 2; ++i) {
            const PhysicsContact& contact = m_Pair.contacts[size_t(i)];
            const ScriptContactPoint value = ContactAt(collision.contacts, i);
            EXPECT_EQ(value.point, contact.point);
            EXPECT_EQ(value.normal, contact.normal * c.normalSign);
            EXPECT_EQ(value.thisColliderID, contact.colliderIDs[c.thisID]);
            EXPECT_EQ(value.otherColliderID, contact.colliderIDs[1 - c.thisID]);
        }
    }
}

TEST_F(ScriptCollisionTest, MissingBodiesAndContactsGiveNullsAndAnEmptyArray)
{
    // Unflipped pairs report side 1, so this is the body that the collision would carry.
    m_Pair.rigidbodies[1] = nullptr;
    m_Pair.contacts.clear();
    m_Pair.flipped = false;
    const ScriptCollision collision = MakeScriptCollision(m_Pair);
    EXPECT_EQ(collision.rigidbody, nullptr);
    ASSERT_NE(collision.contacts, nullptr);
    EXPECT_EQ(ScriptingArrayLength(collision.contacts), 0);
}

TEST_F(ScriptCollisionTest, AContactClassOfAnotherSizeIsNotWrittenInto)
{
    // A vector of three floats takes 12 bytes; copying 32-byte contacts into such elements would
    // run past the array's end.
    m_Scripts->GetCommonClasses().m_ContactPoint = VexilEngine::Vector3::StaticClass();
    LogCapture log;
    const ScriptCollision collision = MakeScriptCollision(m_Pair);
    EXPECT_NE(log.Stop().find("not the 32-byte contact value"), std::string::npos);
    EXPECT_EQ(collision.contacts, nullptr);
    // The collider is set before the size check, so refusing the contacts does not cost the rest
    // of the collision.
    EXPECT_NE(collision.collider, nullptr);
}

}  // namespace
