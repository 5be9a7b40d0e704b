// Layouts and masks of the touch UI: a reshape's snapped items, the re-anchored corner, the sizer's shares
// (and proportions that add up to nothing), the container's event, and the mask quad, its collider and its
// reshape by corner deltas.
#include "Packages/SpriteToolkit/TestSupport/UITestSupport.h"
#include "Packages/SpriteToolkit/UI/UILayout.h"

#include <cmath>

namespace UILayoutTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

class UILayoutTest : public UIEngineTest {
protected:
    // Compares within 1e-5 on each axis. Leaving z out still checks it, against 0.
    static void ExpectVector(Vector3 v, float x, float y, float z = 0.0f)
    {
        EXPECT_NEAR(v.x, x, 1e-5f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        EXPECT_NEAR(v.z, z, 1e-5f);
    }
    // The item gets neither a sprite nor a mask, so a reshape has no size to change and shows its
    // effect in the object's position alone. The layout must already own its item list.
    sk2dUILayoutItem* AddPlainItem(sk2dUILayout* layout, const char* name, bool left, bool right)
    {
        auto* item = Transil::New<sk2dUILayoutItem>();
        item->gameObj = MakeObject(name);
        item->snapLeft = left;
        item->snapRight = right;
        layout->layoutItems->Add(item);
        return item;
    }
    // The object is inactive while the fields are set, because Awake builds the quad at once.
    // Adding the component to an active object would build it with the default anchor and size.
    sk2dUIMask* MakeMask(const char* name, Anchor anchor, Vector2 size)
    {
        GameObject* go = MakeObject(name, true);
        go->SetActive(false);
        auto* mask = go->AddComponent<sk2dUIMask>();
        mask->anchor = anchor;
        mask->size = size;
        go->SetActive(true);
        return mask;
    }
};

// The layout starts with its default box, from (0, -1) to (1, 0). The three items differ in their
// snaps and in what they carry, so one reshape shows a full shift, a half shift and a resize.
TEST_F(UILayoutTest, AReshapeMovesSnappedItemsAndResizesMasksKeepingTheTransformAtTheTopLeft)
{
    auto* layout = MakeObject("Layout")->AddComponent<sk2dUILayout>();
    sk2dUILayoutItem* right = AddPlainItem(layout, "Right", false, true);
    sk2dUILayoutItem* both = AddPlainItem(layout, "Both", true, true);
    sk2dUIMask* mask = MakeMask("Mask", Anchor::MiddleCenter, Vector2{1, 1});
    auto* maskItem = Transil::New<sk2dUILayoutItem>();
    maskItem->gameObj = mask->get_gameObject();
    maskItem->UIMask = mask;
    maskItem->snapLeft = maskItem->snapRight = maskItem->snapTop = maskItem->snapBottom = true;
    layout->layoutItems->Add(maskItem);
    Vector3 reshapedMin{}, reshapedMax{};
    // The lambda writes to locals of this test by reference, so the layout must not be reshaped
    // after they go out of scope.
    layout->OnReshape += Transil::NewDelegateFromLambda<Transil::Action<Vector3, Vector3>>(
        [&reshapedMin, &reshapedMax](Vector3 a, Vector3 b) {
            reshapedMin = a;
            reshapedMax = b;
        });

    // The bottom edge drops by 1 and the right edge moves out by 2. The item snapped right follows
    // the whole 2, the one snapped to both sides follows the middle, (0 + 2) / 2 = 1, and the mask
    // grows from 1 x 1 to 3 x 2.
    layout->Reshape(Vector3{0, -1, 0}, Vector3{2, 0, 0}, true);
    ExpectVector(layout->bMin, 0, -2);
    ExpectVector(layout->bMax, 3, 0);
    ExpectVector(layout->get_transform()->get_position(), 0, 0);
    ExpectVector(right->gameObj->get_transform()->get_position(), 2, 0);
    ExpectVector(both->gameObj->get_transform()->get_position(), 1, 0);
    EXPECT_NEAR(mask->size.x, 3.0f, 1e-5f);
    EXPECT_NEAR(mask->size.y, 2.0f, 1e-5f);
    // The event passes on the deltas of the call, not the resulting bounds, whose maximum is (3,
    // 0).
    ExpectVector(reshapedMax, 2, 0);
    ExpectVector(reshapedMin, 0, -1);

    // A negative change of the left edge moves the transform left and keeps the box's left at 0.
    layout->Reshape(Vector3{-1.5f, 0, 0}, Vector3{0, 0, 0}, true);
    ExpectVector(layout->get_transform()->get_position(), -1.5f, 0);
    EXPECT_NEAR(layout->bMin.x, 0.0f, 1e-5f);
    // The width was 3 and the left edge moved out by 1.5, which makes 4.5. The right edge stays
    // put in the world, at -1.5 + 4.5 = 3.
    EXPECT_NEAR(layout->bMax.x, 4.5f, 1e-5f);
}

class UISizerTest : public UILayoutTest {
protected:
    // The box hangs below its transform, from -height up to 0, which matches the rule that the
    // transform sits at the top-left corner.
    sk2dUILayoutContainerSizer* MakeColumn(float height, float marginY, float spacing)
    {
        auto* sizer = MakeObject("Column")->AddComponent<sk2dUILayoutContainerSizer>();
        sizer->bMin = Vector3{0, -height, 0};
        sizer->bMax = Vector3{4, 0, 0};
        sizer->margin = Vector2{0, marginY};
        sizer->spacing = spacing;
        return sizer;
    }
    // Each call goes through AddLayout, so it lays out the column again and raises the content
    // event once. A percentage of -1 leaves the child to its proportion.
    sk2dUILayout* AddChild(sk2dUILayoutContainerSizer* sizer, const char* name, float proportion, float percentage)
    {
        auto* child = MakeObject(name)->AddComponent<sk2dUILayout>();
        auto* item = Transil::New<sk2dUILayoutItem>();
        item->sizeProportion = proportion;
        item->fillPercentage = percentage;
        sizer->AddLayout(child, item);
        return child;
    }
    static float Height(sk2dUILayout* l) { return l->bMax.y - l->bMin.y; }
};

TEST_F(UISizerTest, AColumnSplitsItsLengthByPercentageThenProportionAfterMarginsAndSpacing)
{
    sk2dUILayoutContainerSizer* column = MakeColumn(10, 1, 0.5f);
    int changes = 0, reshapes = 0;
    column->OnChangeContent += Transil::NewDelegateFromLambda<UIAction>([&changes] { ++changes; });
    column->OnReshape += Transil::NewDelegateFromLambda<Transil::Action<Vector3, Vector3>>(
        [&reshapes](Vector3, Vector3) { ++reshapes; });
    sk2dUILayout* one = AddChild(column, "One", 1, -1);
    sk2dUILayout* three = AddChild(column, "Three", 3, -1);
    sk2dUILayout* quarter = AddChild(column, "Quarter", 1, 25);
    // Heights are read after the last AddChild, since every added child changes the shares of the
    // earlier ones.
    EXPECT_NEAR(Height(one), 1.3125f, 1e-5f);
    EXPECT_NEAR(Height(three), 3.9375f, 1e-5f);
    EXPECT_NEAR(Height(quarter), 1.75f, 1e-5f);
    EXPECT_NEAR(one->get_transform()->get_position().y, -1.0f, 1e-5f);
    // The second child starts below the top margin, the first child and one gap: -2.8125.
    EXPECT_NEAR(three->get_transform()->get_position().y, -1.0f - 1.3125f - 0.5f, 1e-5f);
    // The inner size counts margins and gaps as well: 7 + 2 + 1 = 10.
    EXPECT_NEAR(column->GetInnerSize().y, 10.0f, 1e-5f);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(reshapes, 0);  // a container raises its change of content, not a reshape
}

// Both children without a percentage have proportion 0, so dividing by the sum of proportions
// would be 0 / 0, a NaN that would spread into bounds and positions. The percentage child must
// still get its half of 6.
TEST_F(UISizerTest, ProportionsThatAddUpToNothingGetNoSpaceAndNoBoundIsNaN)
{
    sk2dUILayoutContainerSizer* column = MakeColumn(6, 0, 0);
    sk2dUILayout* a = AddChild(column, "A", 0, -1);
    sk2dUILayout* b = AddChild(column, "B", 0, -1);
    sk2dUILayout* half = AddChild(column, "Half", 1, 50);
    for (sk2dUILayout* l : {a, b, half}) {
        Vector3 p = l->get_transform()->get_position();
        for (float v : {l->bMin.x, l->bMin.y, l->bMax.x, l->bMax.y, p.x, p.y})
            EXPECT_FALSE(std::isnan(v));
    }
    EXPECT_NEAR(Height(a), 0.0f, 1e-6f);
    EXPECT_NEAR(Height(b), 0.0f, 1e-6f);
    EXPECT_NEAR(Height(half), 3.0f, 1e-5f);
    EXPECT_FALSE(std::isnan(column->GetInnerSize().y));
}

TEST_F(UILayoutTest, TheDefaultMaskIsAUnitQuadAtDepthOneWithAThinColliderBehind)
{
    sk2dUIMask* mask = MakeMask("Mask", Anchor::MiddleCenter, Vector2{1, 1});
    Mesh* mesh = mask->get_ThisMeshFilter()->get_sharedMesh();
    ASSERT_NE(mesh, nullptr);
    Transil::Array<Vector3>* v = mesh->get_vertices();
    ASSERT_EQ(v->Length(), 4);
    ExpectVector((*v)[0], -0.5f, -0.5f, 1);
    ExpectVector((*v)[3], 0.5f, 0.5f, 1);
    Bounds b = mesh->get_bounds();
    // The bounds lie flat at z 0 although the vertices are at z 1, so they are not simply the
    // extent of the vertices.
    ExpectVector(b.get_min(), -0.5f, -0.5f, 0);
    ExpectVector(b.get_max(), 0.5f, 0.5f, 0);
    BoxCollider* box = mask->GetComponent<BoxCollider>();
    ASSERT_TRUE(Alive(box));
    ExpectVector(box->get_center(), 0, 0, -1);
    ExpectVector(box->get_size(), 1, 1, 0.0002f);

    mask->createBoxCollider = false;
    mask->Build();
    // A frame passes before the check, so the test does not demand that the collider is gone as
    // soon as Build returns.
    UIFrame();
    EXPECT_FALSE(Alive(mask->GetComponent<BoxCollider>()));
}

// The new size is the old one plus dMax minus dMin. In the last case a width of 2 becomes 4 with
// the left edge fixed, so the centre, and with it the transform, moves by 1; growing by 1 on both
// sides leaves it at 0.
TEST_F(UILayoutTest, AMaskReshapeKeepsItsAnchorPointInPlace)
{
    struct Case {
        Anchor anchor;
        Vector2 size;
        Vector3 dMin, dMax;
        Vector2 newSize;
        float movedX;
    };
    const Case cases[] = {
        {Anchor::UpperLeft, {4, 2}, {0, -1, 0}, {2, 0, 0}, {6, 3}, 0.0f},
        {Anchor::MiddleCenter, {2, 2}, {-1, 0, 0}, {1, 0, 0}, {4, 2}, 0.0f},
        {Anchor::MiddleCenter, {2, 2}, {0, 0, 0}, {2, 0, 0}, {4, 2}, 1.0f},
    };
    for (const Case& c : cases) {
        sk2dUIMask* mask = MakeMask("Mask", c.anchor, c.size);
        mask->ReshapeBounds(c.dMin, c.dMax);
        EXPECT_NEAR(mask->size.x, c.newSize.x, 1e-5f);
        EXPECT_NEAR(mask->size.y, c.newSize.y, 1e-5f);
        EXPECT_NEAR(mask->get_transform()->get_position().x, c.movedX, 1e-5f);
        // No case moves the anchor vertically: the first lowers only the bottom edge while its
        // anchor is on the top one.
        EXPECT_NEAR(mask->get_transform()->get_position().y, 0.0f, 1e-5f);
    }
}

}  // namespace

}  // namespace UILayoutTestsFile
