// RectTransform: layout against the parent rectangle, the setters' tolerance, the order of dimension
// messages, moves through the position, re-parenting, load repair, the field walks and the script call.
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TestSupport/BridgeTestScripts.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/TypeTree.h"

#include "Platform/Transil/Exception.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace SceneTest;
using ObjectTest::LogCapture;
using ObjectTest::ReadObject;
using ObjectTest::WriteObject;
using UI::Rectf;
using UI::RectTransform;
using Vexil::GameObject;

namespace RectLayoutTest {

// Records the layout messages its game object receives as "what name".
constexpr int kLayoutRecorderClassID = 295;
// Shared by the handlers and the tests. SetUp empties it, and tests that check it empty it again
// right before the step they measure, because building the scene also goes through setters and
// activation. Entries stand in the order of delivery, so comparing the whole vector checks the
// order and the number of messages at once.
std::vector<std::string> g_Layout;

class LayoutRecorder : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(LayoutRecorder, Vexil::Component)
public:
    LayoutRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// The text carries the receiver's name, which for this component is the name of its game object: a
// recorder on "G" yields "dimensions G". Names within one test must therefore differ, or the
// entries cannot be told apart.
void OnDimensions(Object* receiver, int, MessageData&)
{
    g_Layout.push_back(std::string("dimensions ") + receiver->GetName());
}
void OnRemoved(Object* receiver, int, MessageData&)
{
    g_Layout.push_back(std::string("removed ") + receiver->GetName());
}

// Passed to SetClassLifecycleCallbacks in SetUp. Without these registrations g_Layout would stay
// empty, and the checks that expect no messages would pass without testing anything.
void InitializeLayoutRecorder()
{
    RegisterMessageHandler(kLayoutRecorderClassID, kOnRectTransformDimensionsChange, OnDimensions, 0);
    RegisterMessageHandler(kLayoutRecorderClassID, kOnRectTransformRemoved, OnRemoved, 0);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(LayoutRecorder, kLayoutRecorderClassID, false)

}  // namespace RectLayoutTest

using namespace RectLayoutTest;

// VexilEngine.RectTransform as the UI library defines it: the static method the engine calls.
struct RectTransformScript : BridgeTest::EngineObject {
    TRANSIL_CLASS(RectTransformScript);
    static void SendReapplyDrivenProperties(BridgeTest::EngineObject* driven);

    // One wrapper pointer for each call that returned normally, in call order. Being static, it
    // outlives a test, so the script fixture clears it in both SetUp and TearDown.
    static std::vector<BridgeTest::EngineObject*> s_Calls;
    // Makes the next calls raise instead of record. SetUp of the script fixture puts it back to
    // false, since a test may end with it still set.
    static bool s_Throw;
};
std::vector<BridgeTest::EngineObject*> RectTransformScript::s_Calls;
bool RectTransformScript::s_Throw = false;

TRANSIL_DEFINE_CLASS(RectTransformScript, "VexilEngine", "RectTransform", "VexilEngine", BridgeTest::EngineObject)
{
    TRANSIL_METHOD(SendReapplyDrivenProperties);
}

// The raise comes before the recording, so a failed call leaves s_Calls as it was. The test of a
// throwing driver relies on this: its count stays at 3.
void RectTransformScript::SendReapplyDrivenProperties(BridgeTest::EngineObject* driven)
{
    if (s_Throw)
        Transil::Raise<Transil::InvalidOperationException>("driver failed");
    s_Calls.push_back(driven);
}

namespace {

class RectTransformTest : public SceneGraphTest {
protected:
    // The class lifecycles are registered before the base fixture sets up, and the recorder's
    // entry brings its message handlers along. g_Layout is cleared last, which drops whatever was
    // recorded up to then.
    void SetUp() override
    {
        RegisterRectTransformClassLifecycle();
        RegisterManagerClassLifecycles();
        SetClassLifecycleCallbacks(kLayoutRecorderClassID, &LayoutRecorder::RegisterClass, &InitializeLayoutRecorder,
                                   nullptr, nullptr);
        SceneGraphTest::SetUp();
        g_Layout.clear();
    }

    // An active game object with a reset RectTransform and a layout recorder, under the parent.
    GameObject& MakeRect(const char* name, GameObject* parent = nullptr, bool active = true)
    {
        // The recorder is added before the object is linked and activated, so it is in place for
        // messages from both steps. With active set to false the object stays inactive, which lets
        // a test count the effects of adding components apart from those of activation.
        GameObject& gameObject = MakeGameObjectWithTransform<RectTransform>(name);
        gameObject.AddComponentInternal(Make<LayoutRecorder>());
        if (parent != nullptr)
            RectOf(gameObject).SetParent(parent->FindTransform(), kDisableTransformMessage);
        if (active)
            gameObject.Activate();
        m_Made.push_back(&gameObject);
        return gameObject;
    }
    // The cast is unchecked: it holds only for game objects whose transform was made as a
    // RectTransform, as MakeRect does.
    static RectTransform& RectOf(GameObject& gameObject)
    {
        return static_cast<RectTransform&>(*gameObject.FindTransform());
    }
};

// The rectangle is relative to the pivot, so x is minus pivot.x times width: a width of 200 with
// pivot 0.5 gives -100. EXPECT_FLOAT_EQ allows a few units in the last place, enough for rounding
// in the layout sums.
void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

}  // namespace

TEST_F(RectTransformTest, NewTransformHasTheDefaultsAndAlwaysSendsChanges)
{
    // Made alone, with no game object or father, so the values below are those of the constructor
    // and not of Reset or MakeRect.
    RectTransform* rect = Make<RectTransform>();
    EXPECT_EQ(rect->ClassIDQuery(), 224);
    EXPECT_STREQ(rect->GetClassName(), "RectTransform");
    EXPECT_TRUE(IsDerivedFromClassID(UI::RectTransform::GetClassIDStatic(), Transform::GetClassIDStatic()));
    EXPECT_TRUE(rect->GetAnchorMin() == Vector2f(0.5f, 0.5f));
    EXPECT_TRUE(rect->GetAnchorMax() == Vector2f(0.5f, 0.5f));
    EXPECT_TRUE(rect->GetAnchoredPosition() == Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(rect->GetSizeDelta() == Vector2f(100.0f, 100.0f));
    EXPECT_TRUE(rect->GetPivot() == Vector2f(0.5f, 0.5f));
    EXPECT_TRUE(rect->GetSendChanged());
    // An empty mask means that nobody listens for the message, yet the flag must stay set.
    rect->MessageMaskChanged(0);
    EXPECT_TRUE(rect->GetSendChanged());

    // Reset puts the layout values back and leaves the cached rectangle alone.
    rect->Reset();
    ExpectRect(rect->GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);
    rect->SetSizeDelta(Vector2f(10.0f, 20.0f));
    rect->SetPivot(Vector2f(0.0f, 1.0f));
    rect->Reset();
    EXPECT_TRUE(rect->GetSizeDelta() == Vector2f(100.0f, 100.0f));
    EXPECT_TRUE(rect->GetPivot() == Vector2f(0.5f, 0.5f));
    // Still the rectangle of the values before the Reset: size 10 by 20 with pivot (0, 1) gives x
    // = -0 * 10 = 0 and y = -1 * 20 = -20. The reset values alone would give -50, -50, 100, 100.
    ExpectRect(rect->GetRect(), 0.0f, -20.0f, 10.0f, 20.0f);
    DeleteObject(rect);
}

TEST_F(RectTransformTest, LaysOutAgainstTheParentRectangle)
{
    GameObject& parent = MakeRect("P");
    RectOf(parent).SetSizeDelta(Vector2f(200.0f, 100.0f));
    // Without a RectTransform father the rectangle is its size delta around the pivot.
    ExpectRect(RectOf(parent).GetRect(), -100.0f, -50.0f, 200.0f, 100.0f);

    GameObject& child = MakeRect("C", &parent);
    RectTransform& c = RectOf(child);
    // Both anchors sit at the parent's centre, so the parent's 200 by 100 adds nothing to the
    // size: (0.5 - 0.5) * 200 + 100 = 100.
    ExpectRect(c.GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);
    EXPECT_TRUE(c.GetLocalPosition() == Vector3f(0.0f, 0.0f, 0.0f));

    struct Case {
        const char* name;
        Vector2f anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        Rectf rect;
        float localX, localY;
    };
    // Size is (anchorMax - anchorMin) * parent size + sizeDelta, and the rectangle starts at
    // -pivot * size. The local position is the point between the anchors at the pivot's fraction,
    // measured in the parent rectangle, plus anchoredPosition. In the second case x is -100 + 0 *
    // 200 + 5 = -95; in the third it is -100 + 1 * 200 - 10 = 90; in the last the width is 1 * 200
    // - 20 = 180.
    const Case kCases[] = {
        {"stretched", {0, 0}, {1, 1}, {5, 7}, {0, 0}, {0.5f, 0.5f}, {-100, -50, 200, 100}, 5, 7},
        {"stretched, pivot at the corner", {0, 0}, {1, 1}, {5, 7}, {0, 0}, {0, 0}, {0, 0, 200, 100}, -95, -43},
        {"anchored to the top right", {1, 1}, {1, 1}, {-10, -10}, {20, 40}, {1, 1}, {-20, -40, 20, 40}, 90, 40},
        {"stretched across, shrunk", {0, 0.5f}, {1, 0.5f}, {0, 0}, {-20, 30}, {0.5f, 0.5f}, {-90, -15, 180, 30}, 0, 0},
    };
    // The same child serves all cases. Each case sets all five values, so nothing is left over
    // from the one before, and the check comes after the last setter because the layouts in
    // between mix old and new values.
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        c.SetAnchorMin(k.anchorMin);
        c.SetAnchorMax(k.anchorMax);
        c.SetAnchoredPosition(k.anchoredPosition);
        c.SetSizeDelta(k.sizeDelta);
        c.SetPivot(k.pivot);
        ExpectRect(c.GetRect(), k.rect.x, k.rect.y, k.rect.width, k.rect.height);
        EXPECT_FLOAT_EQ(c.GetLocalPosition().x, k.localX);
        EXPECT_FLOAT_EQ(c.GetLocalPosition().y, k.localY);
    }
}

TEST_F(RectTransformTest, SettersIgnoreTinyChangesAndDimensionsReachTheDeepestFirst)
{
    // The tree is P with children C and F, G under C and H under F. C and G are stretched below to
    // fill their parents, so a new size of P runs down that branch.
    GameObject& parent = MakeRect("P");
    RectOf(parent).SetSizeDelta(Vector2f(200.0f, 100.0f));
    GameObject& child = MakeRect("C", &parent);
    GameObject& grandchild = MakeRect("G", &child);
    GameObject& fixed = MakeRect("F", &parent);
    MakeRect("H", &fixed);
    for (GameObject* stretched : {&child, &grandchild}) {
        RectOf(*stretched).SetAnchorMin(Vector2f(0.0f, 0.0f));
        RectOf(*stretched).SetAnchorMax(Vector2f(1.0f, 1.0f));
        RectOf(*stretched).SetSizeDelta(Vector2f(0.0f, 0.0f));
    }
    // F and H keep the default anchors: F's rectangle does not follow P's size, so H is never visited.

    g_Layout.clear();
    // The changes are 0.00005 on 200 and 0.00007 on 100, both below a millionth of the value
    // (0.0002 and 0.0001). The first is dropped, so the second is still compared with the old 200
    // by 100.
    RectOf(parent).SetSizeDelta(Vector2f(200.00005f, 100.0f));
    RectOf(parent).SetSizeDelta(Vector2f(200.0f, 99.99993f));
    EXPECT_TRUE(g_Layout.empty());
    // Compared exactly: an ignored change must leave the old value in place, not store the new one
    // silently without a message.
    EXPECT_EQ(RectOf(parent).GetSizeDelta().x, 200.0f);
    // Large values compare relatively: 1e-6 of 300000 is 0.3.
    RectOf(fixed).SetAnchoredPosition(Vector2f(300000.0f, 0.0f));
    // A float near 300000 has steps of 0.03125, so 300000.25 is a value of its own. It is the
    // tolerance that drops this change, not rounding.
    RectOf(fixed).SetAnchoredPosition(Vector2f(300000.25f, 0.0f));
    EXPECT_EQ(RectOf(fixed).GetAnchoredPosition().x, 300000.0f);
    // This move is far beyond the tolerance and is applied, yet it sends no dimension message,
    // because the anchored position shifts the rectangle without resizing it.
    RectOf(fixed).SetAnchoredPosition(Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(g_Layout.empty());  // moving changes no rectangle

    RectOf(parent).SetSizeDelta(Vector2f(300.0f, 100.0f));
    // The width of P goes from 200 to 300, and C and G follow it. F keeps (0.5 - 0.5) * 300 + 100
    // = 100, so neither F nor H appears. A handler on P can count on the rectangles of C and G
    // being up to date.
    EXPECT_EQ(g_Layout, (std::vector<std::string>{"dimensions G", "dimensions C", "dimensions P"}));
    ExpectRect(RectOf(grandchild).GetRect(), -150.0f, -50.0f, 300.0f, 100.0f);
}

TEST_F(RectTransformTest, MovingThePositionMovesTheAnchoredPosition)
{
    GameObject& parent = MakeRect("P");
    RectOf(parent).SetSizeDelta(Vector2f(200.0f, 100.0f));
    GameObject& child = MakeRect("C", &parent);
    RectTransform& c = RectOf(child);
    c.SetAnchoredPosition(Vector2f(1.0f, 2.0f));

    // Only x and z differ from the current position (1, 2, 0). The step of 10 in x is carried into
    // the anchored position, from 1 to 11; with both anchors at the parent's centre the two stay
    // equal.
    c.SetLocalPosition(Vector3f(11.0f, 2.0f, 3.0f));
    EXPECT_TRUE(c.GetAnchoredPosition() == Vector2f(11.0f, 2.0f));
    EXPECT_TRUE(c.GetLocalPosition() == Vector3f(11.0f, 2.0f, 3.0f));  // z is the transform's own
    ExpectRect(c.GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);

    // A world move lands in the anchored position through the same path.
    c.SetPosition(Vector3f(-4.0f, 6.0f, 3.0f));
    // The parent is an unscaled root at the origin, so here world and local coordinates are the
    // same and the expected values can be read off directly.
    EXPECT_FLOAT_EQ(c.GetAnchoredPosition().x, -4.0f);
    EXPECT_FLOAT_EQ(c.GetAnchoredPosition().y, 6.0f);

    // A root RectTransform lays out against the empty rectangle: the position is still where it was put.
    RectTransform& p = RectOf(parent);
    p.SetLocalPosition(Vector3f(1000.0f, 500.0f, 0.0f));
    // With an empty parent rectangle the anchors contribute 0 whatever their fraction, which makes
    // the anchored position equal to the local position.
    EXPECT_TRUE(p.GetAnchoredPosition() == Vector2f(1000.0f, 500.0f));
    EXPECT_TRUE(p.GetLocalPosition() == Vector3f(1000.0f, 500.0f, 0.0f));
    EXPECT_TRUE(c.GetAnchoredPosition() == Vector2f(-4.0f, 6.0f));  // the child moved with it
}

TEST_F(RectTransformTest, ReparentingKeepsTheSizeAndTheWorldPosition)
{
    GameObject& first = MakeRect("P1");
    RectOf(first).SetSizeDelta(Vector2f(200.0f, 100.0f));
    GameObject& second = MakeRect("P2");
    RectOf(second).SetSizeDelta(Vector2f(400.0f, 300.0f));
    RectOf(second).SetLocalPosition(Vector3f(1000.0f, 500.0f, 0.0f));
    // The scale makes the new parent's units differ from world units, so simply copying the
    // child's old local position could not pass the checks below.
    RectOf(second).SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));

    GameObject& child = MakeRect("C", &first);
    RectTransform& c = RectOf(child);
    c.SetAnchorMin(Vector2f(0.0f, 0.0f));
    c.SetAnchorMax(Vector2f(1.0f, 1.0f));
    c.SetSizeDelta(Vector2f(-20.0f, -10.0f));
    c.SetAnchoredPosition(Vector2f(3.0f, 4.0f));
    // Taken before the move as the reference. The anchors span the parent, so the rectangle is 200
    // - 20 = 180 wide and 100 - 10 = 90 high.
    const Vector3f world = c.GetPosition();
    ExpectRect(c.GetRect(), -90.0f, -45.0f, 180.0f, 90.0f);

    ASSERT_TRUE(c.SetParent(&RectOf(second), kWorldPositionStays));
    ExpectRect(c.GetRect(), -90.0f, -45.0f, 180.0f, 90.0f);
    // The anchors stay stretched, so the size delta has to absorb the larger parent: 180 - 400 =
    // -220 and 90 - 300 = -210. Left at (-20, -10), it would give a rectangle of 380 by 290.
    EXPECT_FLOAT_EQ(c.GetSizeDelta().x, 180.0f - 400.0f);
    EXPECT_FLOAT_EQ(c.GetSizeDelta().y, 90.0f - 300.0f);
    const Vector3f after = c.GetPosition();
    // Compared within 1e-3, because the position passes through the new parent's offset of 1000
    // and its scale of 2 and picks up rounding on the way.
    EXPECT_NEAR(after.x, world.x, 1e-3f);
    EXPECT_NEAR(after.y, world.y, 1e-3f);
    EXPECT_NEAR(after.z, world.z, 1e-3f);

    // Keeping the local values instead: the same anchors now span the new parent.
    GameObject& other = MakeRect("D", &first);
    RectTransform& d = RectOf(other);
    d.SetAnchorMin(Vector2f(0.0f, 0.0f));
    d.SetAnchorMax(Vector2f(1.0f, 1.0f));
    d.SetSizeDelta(Vector2f(0.0f, 0.0f));
    // Drops the messages from building D, so that the list holds only what the re-parenting sends.
    g_Layout.clear();
    ASSERT_TRUE(d.SetParent(&RectOf(second), kLocalPositionStays));
    ExpectRect(d.GetRect(), -200.0f, -150.0f, 400.0f, 300.0f);
    // Exactly one entry: the move resizes D once, and neither the old nor the new parent is told,
    // as their own rectangles stay the same.
    EXPECT_EQ(g_Layout, (std::vector<std::string>{"dimensions D"}));
    EXPECT_TRUE(d.GetLocalPosition() == Vector3f(0.0f, 0.0f, 0.0f));
}

// Leaving every father: the anchored position becomes world units. A scaled transform must land on its
// old world position, not on one off by its own scale.
TEST_F(RectTransformTest, ReparentingToTheRootKeepsTheWorldPositionOfAScaledTransform)
{
    GameObject& parent = MakeRect("P");
    RectOf(parent).SetLocalPosition(Vector3f(100.0f, 0.0f, 0.0f));
    GameObject& child = MakeRect("C", &parent);
    RectTransform& c = RectOf(child);
    c.SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    // The quaternion holds sin and cos of half the angle, 22.5 degrees. Scale and rotation turn
    // the rectangle about its pivot and leave the pivot's own world position at 100 + 3 = 103.
    c.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.38268343f, 0.92387953f));  // 45 degrees about z
    c.SetAnchoredPosition(Vector2f(3.0f, 4.0f));
    const Vector3f world = c.GetPosition();
    ASSERT_NEAR(world.x, 103.0f, 1e-4f);

    ASSERT_TRUE(c.SetParent(nullptr, kWorldPositionStays));
    const Vector3f after = c.GetPosition();
    EXPECT_NEAR(after.x, world.x, 1e-3f);
    EXPECT_NEAR(after.y, world.y, 1e-3f);
    // At the root the anchored position must equal the world position: the old 3 relative to the
    // parent becomes 103. The rectangle keeps its 100 by 100, since its anchors coincide and its
    // size never depended on the parent.
    EXPECT_NEAR(c.GetAnchoredPosition().x, 103.0f, 1e-3f);
    ExpectRect(c.GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);
}

TEST_F(RectTransformTest, LoadRepairKeepsTheRectTransformWithTheTransformsPosition)
{
    GameObject& g = *Make<GameObject>();
    m_Made.push_back(&g);
    RectTransform* rect = Make<RectTransform>();
    Transform* plain = Make<Transform>();
    rect->Reset();
    plain->Reset();
    plain->SetLocalPosition(Vector3f(3.0f, 4.0f, 5.0f));
    // Both transforms are attached without notification to build the broken state that a load can
    // produce, a game object holding two transforms at once.
    g.AddComponentWithoutNotification(rect);
    g.AddComponentWithoutNotification(plain);

    EXPECT_FALSE(g.EnsureUniqueTransform(false, true));  // two were found
    ASSERT_EQ(g.GetComponentCount(), 1);
    EXPECT_EQ(g.FindTransform(), rect);
    // The RectTransform survives, but the position comes from the plain one. It has to reach the
    // anchored position as well as the local position, since x and y are derived from the anchored
    // position at the next layout; z has no counterpart there.
    EXPECT_TRUE(rect->GetAnchoredPosition() == Vector2f(3.0f, 4.0f));
    EXPECT_TRUE(rect->GetLocalPosition() == Vector3f(3.0f, 4.0f, 5.0f));
}

TEST_F(RectTransformTest, RemovalIsBroadcastToTheWholeSubtree)
{
    GameObject& parent = MakeRect("P");
    MakeRect("C", &parent);
    g_Layout.clear();
    // Neither a normal deactivation nor the destruction of the whole game object counts as
    // removing the RectTransform. Only the loss of this single component is announced.
    RectOf(parent).Deactivate(kNormalDeactivate);
    RectOf(parent).Deactivate(kWillDestroyGameObjectDeactivate);
    EXPECT_TRUE(g_Layout.empty());
    RectOf(parent).Deactivate(kWillDestroySingleComponentDeactivate);
    // Here the parent comes before the child, the reverse of the dimension messages.
    EXPECT_EQ(g_Layout, (std::vector<std::string>{"removed P", "removed C"}));
}

// ---- Field walks ----

namespace {
// The flags and the stored tree must match the way the bytes were written, or fields are looked up
// at wrong offsets. The cache is attached at position 0, so the returned position is the number of
// bytes consumed.
SInt64 ReadChecked(Object& object, const std::vector<UInt8>& bytes, const TypeTree& stored, UInt32 flags)
{
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(stored.Root(), 0, SInt64(bytes.size()), flags, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    object.VirtualRedirectTransfer(transfer);
    return transfer.GetCache().AbsolutePosition();
}

// All ten numbers differ, so a swap of two fields or of x and y shows up. Each is a sum of powers
// of two and has an exact float value, which allows comparison without tolerance.
void SetDistinctValues(RectTransform& rect)
{
    rect.SetAnchorMin(Vector2f(0.125f, 0.25f));
    rect.SetAnchorMax(Vector2f(0.75f, 0.875f));
    rect.SetAnchoredPosition(Vector2f(-3.5f, 12.0f));
    rect.SetSizeDelta(Vector2f(64.0f, -8.0f));
    rect.SetPivot(Vector2f(0.0f, 1.0f));
}

// Covers the five stored values only; the rectangle and the local position are not compared.
void ExpectSameLayout(const RectTransform& a, const RectTransform& b)
{
    EXPECT_TRUE(a.GetAnchorMin() == b.GetAnchorMin());
    EXPECT_TRUE(a.GetAnchorMax() == b.GetAnchorMax());
    EXPECT_TRUE(a.GetAnchoredPosition() == b.GetAnchoredPosition());
    EXPECT_TRUE(a.GetSizeDelta() == b.GetSizeDelta());
    EXPECT_TRUE(a.GetPivot() == b.GetPivot());
}
}  // namespace

TEST_F(RectTransformTest, TypeTreeNamesTheFiveVectorsAfterTheTransformPart)
{
    GameObject& g = MakeRect("R");
    TypeTree tree;
    GenerateTypeTreeForObject(RectOf(g), tree, 0);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetTypeName(), "RectTransform");
    std::vector<std::string> names;
    // Walks the direct children only, in stored order. The order matters as much as the names,
    // because the plain binary read goes by position and not by name.
    for (TypeTreeCursor child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"m_GameObject", "m_LocalRotation", "m_LocalPosition", "m_LocalScale",
                                               "m_Children", "m_Father", "m_AnchorMin", "m_AnchorMax",
                                               "m_AnchoredPosition", "m_SizeDelta", "m_Pivot"}));
    for (const char* field : {"m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition", "m_SizeDelta", "m_Pivot"}) {
        SCOPED_TRACE(field);
        TypeTreeCursor node = tree.Root().FindByPath(field);
        ASSERT_FALSE(node.IsNull());
        EXPECT_STREQ(node.GetTypeName(), "Vector2f");
        EXPECT_EQ(node.GetNode().m_ByteSize, 8);
        // Masked, so the check concerns this one bit and leaves the other flags open.
        EXPECT_EQ(node.GetNode().m_MetaFlag & 0x200000u, 0x200000u);
        const char* components[] = {"x", "y"};
        TypeTreeCursor component = node.FirstChild();
        for (const char* name : components) {
            ASSERT_FALSE(component.IsNull());
            EXPECT_STREQ(component.GetName(), name);
            EXPECT_STREQ(component.GetTypeName(), "float");
            EXPECT_EQ(component.GetNode().m_ByteSize, 4);
            component = component.NextSibling();
        }
        // After x and y the siblings must end, so a third component would fail here.
        EXPECT_TRUE(component.IsNull());
    }
}

TEST_F(RectTransformTest, EveryReadKindRestoresTheLayoutValues)
{
    GameObject& parent = MakeRect("P");
    GameObject& g = MakeRect("R", &parent);
    RectTransform& source = RectOf(g);
    SetDistinctValues(source);

    // The Transform part, then ten floats, x before y.
    const std::vector<UInt8> bare = WriteObject(source, kSkipGameObjectReference);
    // The first 40 bytes are rotation, position and scale (4 + 3 + 3 floats); the other 40 are the
    // five vectors.
    ASSERT_EQ(bare.size(), size_t(40 + 40));
    float floats[10];
    memcpy(floats, &bare[40], sizeof(floats));
    const float expected[10] = {0.125f, 0.25f, 0.75f, 0.875f, -3.5f, 12.0f, 64.0f, -8.0f, 0.0f, 1.0f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(floats[i], expected[i]) << i;

    // Native, with the hierarchy references.
    const std::vector<UInt8> full = WriteObject(source, 0);
    RectTransform* native = Make<RectTransform>();
    EXPECT_EQ(ReadObject<BinaryReadTransfer>(*native, full, 0), SInt64(full.size()));
    ExpectSameLayout(*native, source);
    EXPECT_EQ(native->GetParent(), &RectOf(parent));
    EXPECT_EQ(native->GetGameObjectPtr(), &g);
    EXPECT_TRUE(WriteObject(*native, 0) == full);
    // The read tied this copy to the real parent and game object, though neither lists it. Both
    // links are cut before the deletion so that it leaves those two alone.
    native->SetFatherInternal(nullptr);
    native->SetGameObjectInternal(nullptr);
    DeleteObject(native);

    // The other byte order: without references every value is a 4-byte float.
    std::vector<UInt8> swapped = bare;
    // Reversing in steps of 4 works because this form holds floats alone. With references included
    // it would tear apart the 8-byte m_PathID values.
    for (size_t offset = 0; offset < swapped.size(); offset += 4)
        std::reverse(swapped.begin() + ptrdiff_t(offset), swapped.begin() + ptrdiff_t(offset + 4));
    RectTransform* other = Make<RectTransform>();
    EXPECT_EQ(ReadObject<SwappedBinaryReadTransfer>(*other, swapped, kSwapEndianess | kSkipGameObjectReference),
              SInt64(swapped.size()));
    ExpectSameLayout(*other, source);
    EXPECT_TRUE(other->GetLocalPosition() == source.GetLocalPosition());
    DeleteObject(other);

    // Checked against the stored tree, as stored today and with the former name of the anchored position.
    TypeTree stored;
    GenerateTypeTreeForObject(source, stored, kSkipGameObjectReference);
    RectTransform* checked = Make<RectTransform>();
    EXPECT_EQ(ReadChecked(*checked, bare, stored, kSkipGameObjectReference), SInt64(bare.size()));
    ExpectSameLayout(*checked, source);

    // Only the tree is renamed; the bytes stay the same. The read must find the value under
    // m_Position and store it as the anchored position.
    stored.SetFieldName(stored.Root().FindByPath("m_AnchoredPosition"), "m_Position");
    RectTransform* renamed = Make<RectTransform>();
    ReadChecked(*renamed, bare, stored, kSkipGameObjectReference);
    ExpectSameLayout(*renamed, source);

    // A tree without the field leaves the value as constructed.
    stored.SetFieldName(stored.Root().FindByPath("m_Position"), "m_Unrelated");
    RectTransform* absent = Make<RectTransform>();
    ReadChecked(*absent, bare, stored, kSkipGameObjectReference);
    EXPECT_TRUE(absent->GetAnchoredPosition() == Vector2f(0.0f, 0.0f));
    // The size delta lies behind the unmatched field, so its correct value shows that the 8
    // unknown bytes were skipped and did not shift the rest.
    EXPECT_TRUE(absent->GetSizeDelta() == source.GetSizeDelta());
    for (RectTransform* read : {checked, renamed, absent})
        DeleteObject(read);
}

// ---- The script call ----

namespace {
class RectTransformScriptTest : public RectTransformTest {
protected:
    // The calling thread is set as the main thread before the scripting runtime starts.
    // MakeManager is left to each test, so that objects can also be made while no manager exists.
    void SetUp() override
    {
        RectTransformTest::SetUp();
        SetMainThreadID(CurrentThreadID());
        ASSERT_TRUE(ScriptingRuntimeInitialize());
        RectTransformScript::s_Calls.clear();
        RectTransformScript::s_Throw = false;
    }

    // Game objects and manager go while the scripting runtime is still up, and the runtime goes
    // before the base fixture. m_Made is emptied after the deletion so that nothing walks the dead
    // pointers later, and s_Calls so that no wrapper pointer outlasts the runtime.
    void TearDown() override
    {
        for (GameObject* gameObject : m_Made)
            DeleteGameObject(*gameObject);
        m_Made.clear();
        RectTransformScript::s_Calls.clear();
        DeleteObject(m_Manager);
        m_Manager = nullptr;
        ScriptingRuntimeShutdown();
        RectTransformTest::TearDown();
    }

    // The engine's way: made by class ID and found through its manager-context slot.
    void MakeManager(const char* engineAssembly)
    {
        m_Manager = static_cast<TransilManager*>(
            CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        // The manager is entered in its slot and given its assembly name before AwakeFromLoad
        // runs, so the awake already sees both. The name passed in decides whether the script
        // class can be found.
        GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Manager);
        m_Manager->GetAssemblyNames().push_back(engineAssembly);
        m_Manager->AwakeFromLoad(kDidLoadFromDisk);
    }

    TransilManager* m_Manager = nullptr;
};
}  // namespace

TEST_F(RectTransformScriptTest, AwakeAndDeactivationAskTheScriptLayerToReapplyDrivers)
{
    MakeRect("Before");  // no manager yet: nothing to call
    EXPECT_TRUE(RectTransformScript::s_Calls.empty());

    MakeManager("VexilEngine.dll");
    // Made inactive so that the call from the awake and the call from the activation can be
    // counted one by one.
    GameObject& g = MakeRect("R", nullptr, false);
    RectTransform& rect = RectOf(g);
    EXPECT_EQ(RectTransformScript::s_Calls.size(), 1u);  // the awake of AddComponentInternal
    g.Activate();
    ASSERT_EQ(RectTransformScript::s_Calls.size(), 2u);
    BridgeTest::EngineObject* wrapper = RectTransformScript::s_Calls[1];
    ASSERT_NE(wrapper, nullptr);
    // The wrapper must lead back to the native object by pointer and by instance ID, since the
    // script side receives nothing else.
    EXPECT_EQ(wrapper->m_CachedPtr, &rect);
    EXPECT_EQ(wrapper->m_InstanceID, rect.GetInstanceID());
    EXPECT_EQ(RectTransformScript::s_Calls[0], wrapper);  // made once, then reused
    EXPECT_EQ(rect.GetCachedScriptingObject(), static_cast<ScriptingObjectPtr>(wrapper));

    g.Deactivate(kNormalDeactivate);
    EXPECT_EQ(RectTransformScript::s_Calls.size(), 3u);

    // A throwing driver is logged with its message, and layout carries on.
    RectTransformScript::s_Throw = true;
    LogCapture capture;
    g.Activate();
    const std::string log = capture.Stop();
    EXPECT_NE(log.find("driver failed"), std::string::npos) << log;
    // The log shows that the script was reached. The count stays at 3 because the exception is
    // raised before the call is recorded.
    EXPECT_EQ(RectTransformScript::s_Calls.size(), 3u);
}

TEST_F(RectTransformScriptTest, WithoutTheEngineAssemblyNothingIsCalled)
{
    MakeManager("TestScripts.dll");
    LogCapture capture;
    MakeRect("R");
    // A missing script class is a normal state and must stay silent: no call and no message in the
    // log either.
    EXPECT_EQ(capture.Stop(), "");
    EXPECT_TRUE(RectTransformScript::s_Calls.empty());
}
