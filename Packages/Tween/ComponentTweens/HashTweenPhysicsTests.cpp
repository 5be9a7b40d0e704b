// The hand-off to a rigid body: a tween of an object with one moves it through the body on the fixed steps and
// leaves the transform where it was; on fake bodies through the package-internal table of calls.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"
#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/Heap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace HashTweenPhysicsTestsFile {

using namespace Packages;
using namespace VexilEngine;
using TweenTest::TweenEngineTest;

namespace {

// Objects named "Body..." have a fake body (an unbound script object held by a GC handle); its moves are kept.
std::map<GameObject*, Rigidbody*> s_BodyOf;
std::vector<Vector3> s_Positions;
std::vector<Quaternion> s_Rotations;
std::vector<uint32_t> s_Handles;

class HashTweenPhysics : public TweenEngineTest {
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        s_BodyOf.clear();
        s_Positions.clear();
        s_Rotations.clear();
        SetTweenComponentCalls({
            .findRigidbody = [](GameObject* target) -> Rigidbody* {
                if (target->get_name()->ToUtf8().rfind("Body", 0) != 0)
                    return nullptr;
                if (s_BodyOf.count(target) == 0) {
                    Rigidbody* body = Transil::New<Rigidbody>();
                    s_Handles.push_back(Transil::GCHandleNew(body));
                    s_BodyOf[target] = body;
                }
                return s_BodyOf[target];
            },
            .movePosition = [](Rigidbody*, Vector3 position) { s_Positions.push_back(position); },
            .moveRotation = [](Rigidbody*, Quaternion rotation) { s_Rotations.push_back(rotation); },
        });
    }
    void TearDown() override
    {
        ResetTweenComponentCalls();
        TweenEngineTest::TearDown();
        for (uint32_t handle : s_Handles)
            Transil::GCHandleFree(handle);
        s_Handles.clear();
    }
};

}  // namespace

TEST_F(HashTweenPhysics, AMoveOfAnObjectWithABodyMovesTheBodyAndLeavesTheTransform)
{
    GameObject* body = MakeObject("Body");
    HashTween::MoveTo(body, Vector3{2, 0, 0}, 0.2f);
    Frames(2, 0.05);
    ASSERT_FALSE(s_Positions.empty());
    EXPECT_GT(s_Positions.back().x, 0.0f);
    EXPECT_LT(s_Positions.back().x, 2.0f);
    EXPECT_EQ(body->get_transform()->get_position(), (Vector3{0, 0, 0}));
    Frames(10, 0.05);
    EXPECT_EQ(s_Positions.back(), (Vector3{2, 0, 0}));
    EXPECT_EQ(body->get_transform()->get_position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(HashTween::Count(body), 0);

    // Without a body the transform itself moves.
    GameObject* plain = MakeObject("Plain");
    size_t moves = s_Positions.size();
    HashTween::MoveTo(plain, Vector3{2, 0, 0}, 0.2f);
    Frames(12, 0.05);
    EXPECT_EQ(plain->get_transform()->get_position(), (Vector3{2, 0, 0}));
    EXPECT_EQ(s_Positions.size(), moves);
}

TEST_F(HashTweenPhysics, ARotationOfAnObjectWithABodyTurnsTheBody)
{
    GameObject* body = MakeObject("Body");
    HashTween::RotateTo(body, Vector3{0, 90, 0}, 0.2f);
    Frames(12, 0.05);
    ASSERT_FALSE(s_Rotations.empty());
    Quaternion last = s_Rotations.back();
    Quaternion goal = Quaternion::EulerVector(Vector3{0, 90, 0});
    EXPECT_NEAR(last.y, goal.y, 1e-6f);
    EXPECT_NEAR(last.w, goal.w, 1e-6f);
    EXPECT_EQ(body->get_transform()->get_eulerAngles(), (Vector3{0, 0, 0}));
}

}  // namespace HashTweenPhysicsTestsFile
