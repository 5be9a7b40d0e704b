// Transform hierarchy: the recorded order of the transform messages, re-parenting and its refusals,
// sibling order, the local and deferred setters, load repair and path look-up.
#include "Runtime/Foundation/TestSupport/MathTestSupport.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

#include <cmath>
#include <limits>

namespace TransformTestsFile {

using namespace SceneTest;
using ObjectTest::LogCapture;
using Vexil::GameObject;

namespace {
// Entries hold the message, the object's name and, for "changed", the mask in decimal: "changed B
// 11" is scale 8 plus rotation 2 plus position 1.
typedef std::vector<std::string> Trace;

// The four pointers stay null until MakeTree runs, so a test that builds its own objects must not
// use them.
class TransformTest : public SceneGraphTest {
protected:
    // A { B { C } }, D: all active, every game object with a recorder.
    void MakeTree()
    {
        a = &MakeGameObject("A");
        b = &MakeGameObject("B", a);
        c = &MakeGameObject("C", b);
        d = &MakeGameObject("D");
        // Messages recorded while the tree is built are dropped, so a test's expected trace starts
        // at its own first call.
        g_Trace.clear();
    }
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    GameObject* d = nullptr;
};

}  // namespace

TEST_F(TransformTest, LocalChangeReachesTheSubtreeWithPositionAdded)
{
    MakeTree();
    // A quarter turn about z. The components are already of unit length (0.5 + 0.5), which matters
    // because this setter stores them as given.
    TransformOf(*a).SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f));
    // A only turned, so it gets 2. Turning A also moves what hangs below it, so B and C get 2 | 1
    // = 3.
    EXPECT_EQ(g_Trace, (Trace{"changed A 2", "changed B 3", "changed C 3"}));
    g_Trace.clear();
    TransformOf(*b).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    // SetLocalScale reports 8 | 2 | 1 = 11 even on B itself. C's added position bit is already in
    // that mask, and A hears nothing because changes travel downwards only.
    EXPECT_EQ(g_Trace, (Trace{"changed B 11", "changed C 11"}));

    // An equal value sends nothing and leaves the has-changed flag as it was.
    g_Trace.clear();
    // Lowered first, so that a flag raised by the changes above cannot be mistaken for an effect
    // of the equal value.
    TransformOf(*c).SetHasChanged(false);
    TransformOf(*c).SetLocalPosition(TransformOf(*c).GetLocalPosition());
    EXPECT_TRUE(g_Trace.empty());
    EXPECT_FALSE(TransformOf(*c).GetHasChanged());
}

TEST_F(TransformTest, ReparentingSendsEveryMessageInOrder)
{
    MakeTree();
    ASSERT_TRUE(TransformOf(*b).SetParent(&TransformOf(*d), kLocalPositionStays));
    // The whole subtree hears before-parent first. Then each object gets its change and its parent
    // message, depth first, and last the old father and the new one hear about their children.
    // Keeping the local values may alter the whole world pose, hence 32 + 8 + 2 + 1 = 43.
    const Trace expected = {"before-parent B", "before-parent C", "changed B 43", "parent B",
                            "changed C 43",    "parent C",        "children A",   "children D"};
    EXPECT_EQ(g_Trace, expected);
    EXPECT_EQ(TransformOf(*b).GetParent(), &TransformOf(*d));
    EXPECT_EQ(TransformOf(*a).GetChildrenCount(), 0);
    EXPECT_EQ(TransformOf(*d).GetChildrenCount(), 1);

    // Keeping the world pose changes only the parent bit; children add position.
    g_Trace.clear();
    ASSERT_TRUE(TransformOf(*b).SetParent(nullptr, kWorldPositionStays));
    // B becomes a root, so only D, the father it left, gets a children message. C's mask is 32 | 1
    // = 33.
    const Trace kept = {"before-parent B", "before-parent C", "changed B 32", "parent B",
                        "changed C 33",    "parent C",        "children D"};
    EXPECT_EQ(g_Trace, kept);
}

TEST_F(TransformTest, ReparentingWithoutMessagesStillInvalidatesTheSubtree)
{
    MakeTree();
    Matrix4x4f matrix;
    // Fills C's matrix cache. Without this query the cache check below could pass on a matrix that
    // was never computed.
    TransformOf(*c).ComputeLocalToWorld(matrix);
    TransformOf(*c).SetHasChanged(false);
    // This option alone leaves out kWorldPositionStays, so B keeps its local values and C's world
    // matrix really can change.
    ASSERT_TRUE(TransformOf(*b).SetParent(&TransformOf(*d), kDisableTransformMessage));
    EXPECT_TRUE(g_Trace.empty());
    EXPECT_FALSE(TransformOf(*c).HasValidCachedMatrix());
    EXPECT_TRUE(TransformOf(*c).GetHasChanged());
}

TEST_F(TransformTest, RefusedReparentingChangesNothing)
{
    MakeTree();
    // The current father: true, nothing sent.
    EXPECT_TRUE(TransformOf(*b).SetParent(&TransformOf(*a)));
    // Into its own subtree.
    EXPECT_FALSE(TransformOf(*a).SetParent(&TransformOf(*c)));
    // A transform counts as part of its own subtree, so it is refused as its own father too.
    EXPECT_FALSE(TransformOf(*a).SetParent(&TransformOf(*a)));
    // Covers the three calls above: neither the accepted one, which had nothing to do, nor the
    // refused ones send a message.
    EXPECT_TRUE(g_Trace.empty());
    EXPECT_EQ(TransformOf(*a).GetParent(), nullptr);
    // A game object being destroyed, silently.
    d->WillDestroyGameObject();
    EXPECT_FALSE(TransformOf(*c).SetParent(&TransformOf(*d)));
    EXPECT_EQ(TransformOf(*c).GetParent(), &TransformOf(*b));
}

namespace {
// Starts as true, so the test fails if the callback never runs.
bool s_ReparentResult = true;
// The callback receives only the recorder, so the new father is handed over here and must be set
// before the deactivation starts.
GameObject* s_ReparentTarget = nullptr;
void ReparentOnDeactivate(RecorderComponent& recorder)
{
    // Only C makes the attempt: its father B is then in the middle of its own deactivation.
    if (std::string(recorder.GetName()) == "C")
        s_ReparentResult = recorder.GetGameObject().FindTransform()->SetParent(s_ReparentTarget->FindTransform());
}
}  // namespace

TEST_F(TransformTest, ReparentingDuringTheParentsActivationIsRefused)
{
    MakeTree();
    s_ReparentTarget = d;
    g_OnDeactivate = ReparentOnDeactivate;
    LogCapture log;
    a->SetActive(false);  // C's component acts from inside the walk, while B is being deactivated
    const std::string output = log.Stop();
    // The hook is a global, so it is cleared before anything later in the run can deactivate an
    // object and call it again.
    g_OnDeactivate = nullptr;
    EXPECT_FALSE(s_ReparentResult);
    EXPECT_NE(output.find("Cannot change GameObject hierarchy while activating or deactivating the parent."),
              std::string::npos);
    EXPECT_EQ(TransformOf(*c).GetParent(), &TransformOf(*b));
}

TEST_F(TransformTest, SiblingIndexMovesAndNotifies)
{
    GameObject& root = MakeGameObject("Root");
    GameObject& first = MakeGameObject("First", &root);
    MakeGameObject("Second", &root);
    MakeGameObject("Third", &root);
    g_Trace.clear();
    TransformOf(first).SetSiblingIndex(-1, true);
    // Index -1 means last, which is 2 among three children: First, Second, Third becomes Second,
    // Third, First.
    EXPECT_EQ(&TransformOf(root).GetChild(2), &TransformOf(first));
    // Only the moved transform is told. Its father stays the same, so there is no before-parent or
    // children message.
    EXPECT_EQ(g_Trace, (Trace{"changed First 128", "parent First"}));
    g_Trace.clear();
    TransformOf(first).SetSiblingIndex(2, true);  // already there
    TransformOf(first).SetSiblingIndex(0, false);
    EXPECT_TRUE(g_Trace.empty());
    EXPECT_EQ(&TransformOf(root).GetChild(0), &TransformOf(first));
    // Moving First back to the front leaves Second and Third in their old relative order.
    EXPECT_STREQ(TransformOf(root).GetChild(1).GetName(), "Second");
}

TEST_F(TransformTest, RemoveFromParentKeepsTheFatherLink)
{
    MakeTree();
    TransformOf(*b).RemoveFromParent(true);
    EXPECT_EQ(TransformOf(*a).GetChildrenCount(), 0);
    EXPECT_EQ(TransformOf(*b).GetParent(), &TransformOf(*a));
    // The messages match those of a move to no father, 32 for B and 33 for C, although B's father
    // link still points to A.
    const Trace expected = {"before-parent B", "before-parent C", "changed B 32", "parent B",
                            "changed C 33",    "parent C",        "children A"};
    EXPECT_EQ(g_Trace, expected);
    // Ends the one-sided state in which B names a father that no longer lists it.
    TransformOf(*b).SetFatherInternal(nullptr);
}

TEST_F(TransformTest, DeferredSettersRecordAndFlushOnce)
{
    MakeTree();
    Transform& tb = TransformOf(*b);
    const Vector3f position = tb.GetLocalPosition();
    // The figure is the squared distance, 0.000009 times 0.000009. The deferred setter tolerates
    // so small a move, whereas SetLocalPosition compares exactly.
    tb.SetLocalPositionDeferred(Vector3f(position.x + 0.000009f, position.y, position.z));  // 8.1e-11: ignored
    const Quaternionf rotation = tb.GetLocalRotation();
    tb.SetLocalRotationDeferred(-rotation);  // the same rotation
    EXPECT_EQ(tb.GetPendingChanges(), 0);
    tb.SetLocalPositionDeferred(Vector3f(1.0f, 0.0f, 0.0f));
    tb.SetLocalScaleDeferred(Vector3f(3.0f, 3.0f, 3.0f));
    // The bits of separate calls add up: 1 | 8 = 9.
    EXPECT_EQ(tb.GetPendingChanges(), kPositionChanged | kScaleChanged);
    // The scale type is updated at once and does not wait for the flush.
    EXPECT_EQ(tb.GetInternalTransformType(), kUniformScaleTransformType);
    EXPECT_TRUE(g_Trace.empty());
    // The flush starts at A, which has nothing pending and so gets no message, and walks down to
    // B.
    TransformOf(*a).SendPendingTransformChanges();
    // Two changes arrive as one message. The mask is 9 and not 11, because the deferred scale
    // setter records the scale bit alone.
    EXPECT_EQ(g_Trace, (Trace{"changed B 9", "changed C 9"}));
    EXPECT_EQ(tb.GetPendingChanges(), 0);
}

TEST_F(TransformTest, ScaleClassification)
{
    struct Case {
        Vector3f scale;
        UInt8 type;
    };
    // 1.00005 is within the tolerance for no scale. Three negative axes are an odd count, so -1,
    // -1, -1 gives 2 | 4 = 6. Two negative axes cancel the mirroring and leave 2.
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f}, 0},   {{1.00005f, 1.0f, 1.0f}, 0}, {{2.0f, 2.0f, 2.0f}, 1}, {{-1.0f, -1.0f, -1.0f}, 6},
        {{-1.0f, -1.0f, 1.0f}, 2}, {{-1.0f, 1.0f, 1.0f}, 6},    {{1.0f, 2.0f, 3.0f}, 2},
    };
    GameObject& g = MakeGameObject("Scaled", nullptr, true, false);
    // One transform goes through the cases in turn, so bits of the previous type must also be
    // cleared, as when 6 is followed by 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << " " << c.scale.y << " " << c.scale.z);
        TransformOf(g).SetLocalScale(c.scale);
        EXPECT_EQ(TransformOf(g).GetInternalTransformType(), c.type);
    }
}

TEST_F(TransformTest, EulerAnglesRoundTripInDegrees)
{
    GameObject& g = MakeGameObject("Euler", nullptr, true, false);
    TransformOf(g).SetLocalEulerAngles(Vector3f(10.0f, 20.0f, 30.0f));
    ExpectVector3Near(TransformOf(g).GetLocalEulerAngles(), Vector3f(10.0f, 20.0f, 30.0f), 1e-3f);
    // A zero quaternion has no direction to normalize; the safe setter falls back to exactly the
    // identity.
    TransformOf(g).SetLocalRotationSafe(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(TransformOf(g).GetLocalRotation() == Quaternionf::identity());
}

TEST_F(TransformTest, ConsistencyBreaksAParentCycleOnce)
{
    MakeTree();
    Transform& ta = TransformOf(*a);
    Transform& tb = TransformOf(*b);
    Transform& tc = TransformOf(*c);
    Transform& td = TransformOf(*d);
    // A -> B -> C -> A, each listing the next as its child; D hangs below C outside the cycle.
    ta.SetFatherInternal(&tc);
    // SetFatherInternal leaves child lists alone, so the list entry is added by hand. With both
    // sides agreeing, the cycle is the only fault to find.
    tc.GetChildrenInternal().push_back(&ta);
    td.SetFatherInternal(&tc);
    tc.GetChildrenInternal().push_back(&td);
    LogCapture log;
    td.CheckConsistency();  // not on the cycle: leaves it alone
    EXPECT_EQ(td.GetParent(), &tc);
    // The first member checked is the one that gets cut. B's chain B, A, C, B returns to B;
    // afterwards the chains of A and C end at B, so their checks log nothing about a cycle.
    tb.CheckConsistency();
    ta.CheckConsistency();
    tc.CheckConsistency();
    const std::string output = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(output, "Transform is its own ancestor"), 1) << output;
    // B was cut from A: B is the root of B -> C -> {A, D}.
    EXPECT_EQ(tb.GetParent(), nullptr);
    // The cut works on both sides: B also leaves A's child list.
    EXPECT_EQ(ta.GetChildrenCount(), 0);
    EXPECT_EQ(tc.GetParent(), &tb);
    EXPECT_EQ(ta.GetParent(), &tc);
    EXPECT_EQ(tc.GetChildrenCount(), 2);
}

TEST_F(TransformTest, ConsistencyRepairsLoadedLinksAndValues)
{
    MakeTree();
    Transform& ta = TransformOf(*a);
    Transform& tb = TransformOf(*b);
    Transform& tc = TransformOf(*c);
    // B listed twice under A; C listed under A although its father is B; a null entry.
    ta.GetChildrenInternal().push_back(&tb);
    ta.GetChildrenInternal().push_back(&tc);
    Transform* none = nullptr;
    ta.GetChildrenInternal().push_back(none);
    LogCapture log;
    // A's list is now B, B, C, null, and checking A alone must reduce it to the single B.
    ta.CheckConsistency();
    const std::string output = log.Stop();
    EXPECT_NE(output.find("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                          "links from parent"),
              std::string::npos);
    EXPECT_NE(output.find("CheckConsistency: Transform child has another parent"), std::string::npos);
    EXPECT_NE(output.find("CheckConsistency: Transform child can't be loaded"), std::string::npos);
    // An assert, because GetChild indexes the list without a range check of its own.
    ASSERT_EQ(ta.GetChildrenCount(), 1);
    EXPECT_EQ(&ta.GetChild(0), &tb);

    // A father that does not list its child gets it back; non-finite values become 0.
    tb.RemoveChild(&tc);
    tc.SetLocalPosition(
        Vector3f(std::numeric_limits<float>::quiet_NaN(), 1.0f, std::numeric_limits<float>::infinity()));
    // Repair from the child's side: RemoveChild took C off B's list but left its father link, and
    // the check adds C back. The finite y value survives.
    tc.CheckConsistency();
    EXPECT_EQ(tb.GetChildrenCount(), 1);
    EXPECT_TRUE(tc.GetLocalPosition() == Vector3f(0.0f, 1.0f, 0.0f));
}

TEST_F(TransformTest, PathLookUp)
{
    GameObject& root = MakeGameObject("A");
    GameObject& b = MakeGameObject("B", &root);
    GameObject& sibling = MakeGameObject("Sibling", &root);
    MakeGameObject("Cam");
    GameObject& deep = MakeGameObject("A", &b);
    EXPECT_EQ(FindGameObjectByPath("/A/B"), &TransformOf(b));
    EXPECT_EQ(FindGameObjectByPath("/A/B/A"), &TransformOf(deep));
    // Names must match as a whole: the object "Cam" is only a prefix of "Camera" and must not be
    // taken for it.
    EXPECT_EQ(FindGameObjectByPath("Camera/X"), nullptr);
    ASSERT_NE(FindGameObjectByPath("Cam"), nullptr);
    EXPECT_STREQ(FindGameObjectByPath("Cam")->GetName(), "Cam");
    EXPECT_EQ(TransformOf(b).FindChildByPath("../Sibling", true), &TransformOf(sibling));
    EXPECT_EQ(TransformOf(b).FindChildByPath("", true), &TransformOf(b));
    EXPECT_EQ(TransformOf(deep).GetTransformPath(nullptr), "A/B/A");
    // The given root's own name is left out of the path, while a null root gives the path from the
    // topmost ancestor, without a leading slash.
    EXPECT_EQ(TransformOf(deep).GetTransformPath(&TransformOf(root)), "B/A");
    // "A" alone finds an active object named A at any depth: the earliest linked one.
    EXPECT_NE(FindGameObjectByPath("A"), nullptr);
    // Once inactive, the sibling is skipped by an active-only search but still found by the other
    // kind.
    sibling.SetActive(false);
    EXPECT_EQ(TransformOf(root).FindChildByPath("Sibling", true), nullptr);
    EXPECT_EQ(TransformOf(root).FindChildByPath("Sibling", false), &TransformOf(sibling));
}

}  // namespace TransformTestsFile
