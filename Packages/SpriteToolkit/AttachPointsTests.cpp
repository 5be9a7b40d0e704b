// Attach points: children made per name, moved with the picture and scale, shown and hidden with deactivation
// on; the collider and attach point records.
#include "Packages/SpriteToolkit/AttachPoints.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cmath>

namespace AttachPointsTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

Transil::String* AttachTestStr(const char* text) { return Transil::String::New(text); }

// Fills only name, position and angle; the remaining fields of the point keep whatever the
// constructor gave them.
AttachPoint* Point(const char* name, Vector3 position, float angle)
{
    auto* point = Transil::New<AttachPoint>();
    point->name = AttachTestStr(name);
    point->position = position;
    point->angle = angle;
    return point;
}

// Takes a plain function pointer, so only lambdas without captures fit, and whatever they work on
// must be static or global. Only a ScriptException counts as raised; an exception of another type
// passes through and fails the test.
bool Raises(void (*call)())
{
    try {
        call();
    } catch (const Transil::ScriptException&) {
        return true;
    }
    return false;
}

// The angle of a local rotation about z, in (-180, 180].
float AngleOf(Transform* t)
{
    // Euler angles are read back in the range 0 to 360, so a turn of -30 arrives as 330 and
    // becomes 330 - 360 = -30 here.
    float z = t->get_localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

class AttachPointTest : public SpriteEngineTest {
protected:
    // Sprite 0 has hand (2, 1) at 30 degrees and head (0, 3); sprite 1 has hand (3, 0) only.
    sk2dSprite* MakeSprite()
    {
        sk2dSpriteDefinition* both = QuadDefinition("both", 0, 0, 4, 4);
        both->attachPoints = ArrayOf<AttachPoint*>({Point("hand", {2, 1, 0}, 30), Point("head", {0, 3, 0}, 0)});
        sk2dSpriteDefinition* handOnly = QuadDefinition("handOnly", 4, 0, 4, 4);
        handOnly->attachPoints = ArrayOf<AttachPoint*>({Point("hand", {3, 0, 0}, 10)});
        m_Collection = MakeCollection(MakeObject("Atlas"), {both, handOnly});
        return sk2dSprite::AddComponentById(MakeObject("Sprite", true), m_Collection, 0);
    }
    // Index 0 is hand and index 1 is head as long as sprite 0 was showing when the component was
    // added, since the children are listed in the order of that sprite's points.
    Transform* Child(sk2dSpriteAttachPoint* points, int32_t i) { return points->attachPoints->get_Item(i); }

    sk2dSpriteCollectionData* m_Collection = nullptr;
};

TEST_F(AttachPointTest, AFrameWithTwoPointsMakesTwoNamedChildrenUnderTheObject)
{
    sk2dSprite* sprite = MakeSprite();
    // Adding the component is enough to create and place the children; no sprite change is needed
    // first.
    auto* points = sprite->get_gameObject()->AddComponent<sk2dSpriteAttachPoint>();
    ASSERT_EQ(points->attachPoints->get_Count(), 2);
    Transform* hand = Child(points, 0);
    Transform* head = Child(points, 1);
    EXPECT_EQ(Transil::String::ToUtf8(hand->get_gameObject()->get_name()), "hand");
    EXPECT_EQ(Transil::String::ToUtf8(head->get_gameObject()->get_name()), "head");
    EXPECT_EQ(hand->get_parent(), sprite->get_transform());
    EXPECT_EQ(head->get_parent(), sprite->get_transform());
    EXPECT_FLOAT_EQ(hand->get_localPosition().x, 2);
    EXPECT_FLOAT_EQ(hand->get_localPosition().y, 1);
    EXPECT_NEAR(AngleOf(hand), 30, 1e-3);
    EXPECT_FLOAT_EQ(head->get_localPosition().y, 3);
}

TEST_F(AttachPointTest, AFlipInXMirrorsThePositionScalesTheChildAndNegatesTheAngle)
{
    sk2dSprite* sprite = MakeSprite();
    auto* points = sprite->get_gameObject()->AddComponent<sk2dSpriteAttachPoint>();
    // set_scale raises SpriteChanged, which is what makes the component place its children again.
    // Hand goes from x = 2 to 2 * -1 = -2, while y stays 1 * 1 = 1.
    sprite->set_scale(Vector3{-1, 1, 1});
    Transform* hand = Child(points, 0);
    EXPECT_FLOAT_EQ(hand->get_localPosition().x, -2);
    EXPECT_FLOAT_EQ(hand->get_localPosition().y, 1);
    EXPECT_FLOAT_EQ(hand->get_localScale().x, -1);
    EXPECT_FLOAT_EQ(hand->get_localScale().y, 1);
    EXPECT_NEAR(AngleOf(hand), -30, 1e-3);
}

TEST_F(AttachPointTest, WithDeactivationAPointTheFrameLacksIsHiddenAndShownAgainWhenItReturns)
{
    sk2dSprite* sprite = MakeSprite();
    auto* points = sprite->get_gameObject()->AddComponent<sk2dSpriteAttachPoint>();
    points->deactivateUnusedAttachPoints = true;
    // Awake's pass ran without deactivation and left its flags set (shared scratch state only the deactivating
    // pass clears): one pass with it on clears them.
    points->HandleSpriteChanged(sprite);
    Transform* hand = Child(points, 0);
    Transform* head = Child(points, 1);
    // Sprite 1 has no head, so that child is hidden, while hand stays active and moves to its
    // position in this sprite, x = 3.
    sprite->set_spriteId(1);
    EXPECT_FALSE(head->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(hand->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(hand->get_localPosition().x, 3);
    // The scale changes while head is hidden. When sprite 0 returns, head must be placed with the
    // scale of that moment: 3 * 2 = 6.
    sprite->set_scale(Vector3{2, 2, 1});
    sprite->set_spriteId(0);
    EXPECT_TRUE(head->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(head->get_localPosition().y, 6);
    // Still two entries: the hidden head was shown again, not replaced by a new child.
    EXPECT_EQ(points->attachPoints->get_Count(), 2);
}

TEST_F(AttachPointTest, TwoChildrenOfOneNameAreBothMovedAndDisabledComponentsDoNotFollow)
{
    sk2dSprite* sprite = MakeSprite();
    auto* points = sprite->get_gameObject()->AddComponent<sk2dSpriteAttachPoint>();
    auto* second = Transil::New<GameObject>(AttachTestStr("hand"));
    second->get_transform()->set_parent(sprite->get_transform());
    // Nothing but the object's own name ties this transform to the point hand, as the list holds
    // transforms only.
    points->attachPoints->Add(second->get_transform());
    sprite->set_spriteId(1);
    EXPECT_FLOAT_EQ(Child(points, 0)->get_localPosition().x, 3);
    EXPECT_FLOAT_EQ(second->get_transform()->get_localPosition().x, 3);
    // Hand, head and the added one: head keeps its entry although sprite 1 lacks it, and no
    // further hand is made.
    EXPECT_EQ(points->attachPoints->get_Count(), 3);

    // Disabled: unsubscribed, the children stay where they are.
    points->set_enabled(false);
    sprite->set_spriteId(0);
    EXPECT_FLOAT_EQ(Child(points, 0)->get_localPosition().x, 3);
    points->set_enabled(true);
    // The sprite already went to 0 while the component was disabled, and set_spriteId ignores the
    // id it already has. Going to 1 first makes the step back to 0 a real change that the
    // component hears.
    sprite->set_spriteId(1);
    sprite->set_spriteId(0);
    EXPECT_FLOAT_EQ(Child(points, 0)->get_localPosition().x, 2);
    // A destroyed instance stays as an empty slot; the name is served by the live one.
    VexilEngine::Object::DestroyImmediate(second);
    sprite->set_spriteId(1);
    EXPECT_EQ(points->attachPoints->get_Count(), 3);
}

TEST_F(AttachPointTest, RecordsCompareAndCopyAndCollidersAnswerTheirShape)
{
    auto* island = Transil::New<sk2dSpriteColliderIsland>();
    EXPECT_TRUE(island->connected);
    island->points = ArrayOf<Vector2>({{0, 0}, {1, 0}});
    // Two points cannot close into an outline with an area, so a connected island needs more; as
    // an open line the same two points are enough.
    EXPECT_FALSE(island->IsValid());
    island->connected = false;
    EXPECT_TRUE(island->IsValid());
    auto* copy = Transil::New<sk2dSpriteColliderIsland>();
    copy->CopyFrom(island);
    // The copy must own its points array. With a shared one, the edit of the copy below would
    // change both islands and CompareTo would still find them equal.
    EXPECT_NE(copy->points, island->points);
    EXPECT_TRUE(copy->CompareTo(island));
    (*copy->points)[1] = Vector2{1, 1};
    EXPECT_FALSE(copy->CompareTo(island));

    auto* box = Transil::New<sk2dSpriteColliderDefinition>();
    // Shape 0 takes its size from the first entry of vectors and reports radius 0; shape 1,
    // further down, takes its radius from floats and reports size 0.
    box->CtorShape(0, Vector3{1, 2, 0}, 45.0f);
    EXPECT_FLOAT_EQ(box->angle, 45.0f);
    box->vectors = ArrayOf<Vector3>({{3, 4, 1}});
    EXPECT_FLOAT_EQ(box->get_Radius(), 0);
    EXPECT_FLOAT_EQ(box->get_Size().y, 4);
    auto* circle = Transil::New<sk2dSpriteColliderDefinition>();
    circle->CtorShape(1, Vector3{0, 0, 0}, 0.0f);
    circle->floats = ArrayOf<float>({2.5f});
    EXPECT_FLOAT_EQ(circle->get_Radius(), 2.5f);
    EXPECT_FLOAT_EQ(circle->get_Size().x, 0);
    // Static so that the lambda can reach it without a capture, as Raises demands.
    static sk2dSpriteColliderDefinition* s_Empty;
    s_Empty = Transil::New<sk2dSpriteColliderDefinition>();
    EXPECT_TRUE(Raises([] { s_Empty->get_Size(); }));

    AttachPoint* a = Point("hand", {1, 2, 0}, 5);
    auto* b = Transil::New<AttachPoint>();
    b->CopyFrom(a);
    EXPECT_TRUE(b->CompareTo(a));
    // A difference of only 0.0001 degrees must already count as a change.
    b->angle = 5.0001f;
    EXPECT_FALSE(b->CompareTo(a));

    auto* data = Transil::New<ColliderData>();
    data->name = AttachTestStr("body");
    data->size = Vector2{2, 3};
    auto* data2 = Transil::New<ColliderData>();
    data2->CopyFrom(data);
    EXPECT_TRUE(data2->CompareTo(data));
    data2->type = ColliderShapeType::Circle;
    EXPECT_FALSE(data2->CompareTo(data));

    auto* test = Transil::New<AttachPointTestSprite>();
    // A fresh record starts at -1, which is no valid index, so it cannot be mistaken for sprite 0.
    EXPECT_EQ(test->spriteId, -1);
    test->attachPointName = AttachTestStr("hand");
    auto* test2 = Transil::New<AttachPointTestSprite>();
    test2->CopyFrom(test);
    EXPECT_TRUE(test2->CompareTo(test));
    test2->spriteId = 3;
    EXPECT_FALSE(test2->CompareTo(test));
}

}  // namespace

}  // namespace AttachPointsTestsFile
