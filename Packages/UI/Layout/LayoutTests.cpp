/*
 * Checks layout end to end on live rectangles: which element wins a size query, which root a
 * marking queues, how row, column and grid groups place children, and that repeated rebuilds leave
 * the script heap alone. The fixture makes a canvas and settles it with one frame; a test then
 * builds rectangles under it, runs Layout() and measures edges relative to the parent. Marking
 * just queues a root, so the queue has to be read between the marking and the next Layout(), which
 * empties it.
 */
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"
#include "Packages/UI/Layout/LayoutElement.h"
#include "Packages/UI/Layout/LayoutGroup.h"
#include "Packages/UI/Layout/LayoutRebuilder.h"

#include "Platform/Transil/Heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UILayoutTest {
using namespace VexilEngine;
using VexilEngine::UI::CanvasUpdateRegistry;
using VexilEngine::UI::GridLayoutGroup;
using VexilEngine::UI::HorizontalLayoutGroup;
using VexilEngine::UI::Image;
using VexilEngine::UI::LayoutElement;
using VexilEngine::UI::LayoutRebuilder;
using VexilEngine::UI::LayoutUtility;
using VexilEngine::UI::VerticalLayoutGroup;

// A canvas of the 1000 x 1000 screen with rectangles under it; Layout() runs the canvas update, which rebuilds
// every queued layout.
class LayoutTest : public UIGraphicsTest::UIGraphicsTest {
protected:
    void SetUp() override
    {
        UIGraphicsTest::SetUp();
        // A fatal failure in the base's SetUp ends that function but not this one, so it has to be
        // tested here before a canvas is built on a half-made fixture.
        if (HasFatalFailure())
            return;
        m_Canvas = MakeCanvas("Canvas");
        Frame();
    }
    static RectTransform* R(Component* c) { return Transil::Cast<RectTransform>(c->get_transform()); }
    static RectTransform* R(GameObject* go) { return Transil::Cast<RectTransform>(go->get_transform()); }
    void Layout() { Canvas::ForceUpdateCanvases(); }
    // A child of the parent with a layout element of those sizes (−1: not set).
    LayoutElement* Child(GameObject* parent, float minWidth, float preferredWidth, float flexibleWidth = -1.0f,
                         const char* name = "Child")
    {
        // The 10 x 10 start is what a child keeps when no group sizes it; the test of ignored
        // children relies on that width.
        GameObject* go = MakeRect(name, parent, 0, 0, 10, 10);
        auto* element = go->AddComponent<LayoutElement>();
        element->set_minWidth(minWidth);
        element->set_preferredWidth(preferredWidth);
        element->set_flexibleWidth(flexibleWidth);
        return element;
    }
    // Left edge and width of a child inside its parent, from the parent's left edge.
    static float LeftOf(Component* child)
    {
        RectTransform* rect = R(child);
        auto* parent = Transil::Cast<RectTransform>(rect->get_parent());
        // The local position is that of the child's pivot, measured from the parent's pivot;
        // adding xMin moves to the child's left edge, and taking off the parent's xMin measures
        // from the parent's left edge. With centred pivots, a 100-wide child at x = -50 in a
        // 300-wide parent gives -50 - 50 + 150 = 50. This holds for children without scale or
        // rotation.
        return rect->get_localPosition().x + rect->get_rect().get_xMin() - parent->get_rect().get_xMin();
    }
    // Top edge inset from the parent's top edge.
    static float TopOf(Component* child)
    {
        RectTransform* rect = R(child);
        auto* parent = Transil::Cast<RectTransform>(rect->get_parent());
        // Y grows upwards, so the child's top is subtracted from the parent's: a parent's yMax of
        // 150 and a child's top at 143 give an inset of 7.
        return parent->get_rect().get_yMax() - (rect->get_localPosition().y + rect->get_rect().get_yMax());
    }
    static float WidthOf(Component* c) { return R(c)->get_rect().get_width(); }
    static float HeightOf(Component* c) { return R(c)->get_rect().get_height(); }
    std::vector<VexilEngine::Transform*> QueuedRoots()
    {
        // Reads the queue without draining it, so a test can look before the layout runs. Queued
        // entries that are not rebuilders are skipped.
        std::vector<VexilEngine::Transform*> roots;
        auto* queue = CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue;
        for (int32_t i = 0; i < queue->Count(); ++i)
            if (auto* rebuilder = Transil::As<LayoutRebuilder>(queue->get_Item(i)))
                roots.push_back(rebuilder->get_transform());
        return roots;
    }
    Canvas* m_Canvas = nullptr;
};

TEST_F(LayoutTest, TheHighestPriorityWithAValueWinsAndPreferredIsNeverBelowMinimum)
{
    // The sprite gives the image a preferred size of 120 x 60. The layout element added to the
    // same rectangle is the second candidate in each query.
    VexilEngine::Texture2D* texture = MakeTexture(120, 60, Color{1, 1, 1, 1});
    auto* image = MakeGraphic<Image>("Image", m_Canvas->get_gameObject(), 0, 0, 10, 10);
    image->set_sprite(MakeSprite(texture, Rect{0, 0, 120, 60}));
    auto* element = image->get_gameObject()->AddComponent<LayoutElement>();
    RectTransform* rect = R(image);
    struct Case {
        float min, preferred;
        bool enabled;
        float wantMin, wantPreferred;
        const char* why;
    };
    // Minimum and preferred are resolved separately, then the larger is the preferred size. For
    // {50, 30} the element's 30 beats the image's 120 by priority and is then raised to the
    // minimum of 50; for {80, -1} the element sets no preferred size, so the image's 120 is
    // compared with 80 and stays.
    const Case cases[] = {
        {-1, 200, true, 0, 200, "the element's priority 1 beats the image's 120"},
        {-1, -1, true, 0, 120, "-1 falls back to the image"},
        {50, 30, true, 50, 50, "preferred never below minimum"},
        {80, -1, true, 80, 120, "the minimum from the element, the preferred from the image"},
        {300, 200, false, 0, 120, "a disabled element counts for nothing"},
    };
    for (const Case& c : cases) {
        // The cases share one element, so each sets all three inputs and nothing carries over from
        // the case before.
        element->set_minWidth(c.min);
        element->set_preferredWidth(c.preferred);
        element->set_enabled(c.enabled);
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rect), c.wantMin) << c.why;
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), c.wantPreferred) << c.why;
    }
    // The last case left the element disabled, and a disabled element could not be reported as the
    // source.
    element->set_enabled(true);
    element->set_preferredWidth(200);
    VexilEngine::UI::ILayoutElement* source = nullptr;
    LayoutUtility::GetLayoutProperty(rect, LayoutUtility::Property::PreferredWidth, 0.0f, &source);
    EXPECT_EQ(source, Transil::As<VexilEngine::UI::ILayoutElement>(element));
    EXPECT_EQ(LayoutUtility::GetMinWidth(nullptr), 0.0f);
    // The element's preferred height was never set, so the image's 60 shows through even though
    // the element wins the width.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rect), 60.0f);
    // Neither component sets a flexible width, so the query returns its default.
    EXPECT_EQ(LayoutUtility::GetFlexibleWidth(rect), 0.0f);
}

TEST_F(LayoutTest, MarkingQueuesTheOutermostEnabledGroup)
{
    GameObject* outer = MakeRect("Outer", m_Canvas->get_gameObject(), 0, 0, 400, 400);
    auto* outerGroup = outer->AddComponent<VerticalLayoutGroup>();
    GameObject* inner = MakeRect("Inner", outer, 0, 0, 400, 100);
    inner->AddComponent<HorizontalLayoutGroup>();
    LayoutElement* leaf = Child(inner, 10, 20);
    GameObject* loose = MakeRect("Loose", m_Canvas->get_gameObject(), 0, 0, 10, 10);
    // Drains whatever building the hierarchy queued, so that the roots seen later come from the
    // explicit marks.
    Layout();
    ASSERT_TRUE(QueuedRoots().empty());

    // From the leaf the climb passes Inner and ends at Outer, since the canvas above has no layout
    // group. Marking Inner reaches the same root, and the equal rebuilder is folded into the
    // first.
    LayoutRebuilder::MarkLayoutForRebuild(R(leaf));
    LayoutRebuilder::MarkLayoutForRebuild(R(inner));
    EXPECT_EQ(QueuedRoots(), std::vector<VexilEngine::Transform*>{outer->get_transform()})
        << "one rebuilder for the root";
    Layout();
    LayoutRebuilder::MarkLayoutForRebuild(R(loose));
    EXPECT_TRUE(QueuedRoots().empty()) << "no controller and no group above: nothing";

    outerGroup->set_enabled(false);
    // Empties anything that disabling the group queued by itself, leaving the leaf's mark alone in
    // the next check.
    Layout();
    LayoutRebuilder::MarkLayoutForRebuild(R(leaf));
    EXPECT_EQ(QueuedRoots(), std::vector<VexilEngine::Transform*>{inner->get_transform()})
        << "a disabled group does not chain";
    Layout();
    EXPECT_TRUE(QueuedRoots().empty());
}

// Three children of preferred widths 100, 50, 50 in a 300-wide row.
TEST_F(LayoutTest, AHorizontalGroupSharesItsWidthByMinimumPreferredAndFlexibleSizes)
{
    struct Case {
        float width;
        bool forceExpand;
        float spacing;
        float min;  // every child's minimum
        std::vector<float> lefts, widths;
        const char* why;
    };
    // Below the preferred total, widths are interpolated: at 130, (130 - 60) / (200 - 60) = 0.5,
    // so the children get 20 + 0.5 * 80 = 60 and 20 + 0.5 * 30 = 35. Above it, the spare width
    // either moves the block or is shared: 300 - 200 = 100 gives a left edge of 50 when centred,
    // or 33.333 more for each child. At 30 the minimums add up to 60, and the row overflows to the
    // right from 0 instead of being centred.
    const Case cases[] = {
        {300, false, 0, -1, {50, 150, 200}, {100, 50, 50}, "no flexible child: the block of 200 is centred"},
        {300, true, 0, -1, {0, 133.333f, 216.667f}, {133.333f, 83.333f, 83.333f}, "force expand shares 100 by 3"},
        {300, false, 10, -1, {40, 150, 210}, {100, 50, 50}, "spacing between children only"},
        {130, false, 0, 20, {0, 60, 95}, {60, 35, 35}, "half way from minimum to preferred"},
        {30, false, 0, 20, {0, 20, 40}, {20, 20, 20}, "never below the minimum"},
    };
    for (const Case& c : cases) {
        GameObject* row = MakeRect("Row", m_Canvas->get_gameObject(), 0, 0, c.width, 50);
        auto* group = row->AddComponent<HorizontalLayoutGroup>();
        group->set_childAlignment(VexilEngine::TextAnchor::MiddleCenter);
        // The height's force expand is left at its default, which is on: the children set no
        // preferred height and are still expected to fill the row's 50.
        group->set_childForceExpandWidth(c.forceExpand);
        group->set_spacing(c.spacing);
        LayoutElement* children[] = {Child(row, c.min, 100), Child(row, c.min, 50), Child(row, c.min, 50)};
        Layout();
        for (int i = 0; i < 3; ++i) {
            // The expected thirds are written to three decimals, hence a tolerance instead of
            // float equality.
            EXPECT_NEAR(LeftOf(children[i]), c.lefts[i], 1e-3f) << c.why << ", child " << i;
            EXPECT_NEAR(WidthOf(children[i]), c.widths[i], 1e-3f) << c.why << ", child " << i;
            EXPECT_FLOAT_EQ(HeightOf(children[i]), 50.0f) << "force expand height fills the row";
        }
        // The preferred width comes from the children, 100 + 50 + 50 and two gaps, whatever width
        // the row was given.
        EXPECT_FLOAT_EQ(group->get_preferredWidth(), 200.0f + 2 * c.spacing);
        // Removed at once, so that the row takes no part in the next case's layout.
        VexilEngine::Object::DestroyImmediate(row);
    }
}

TEST_F(LayoutTest, AGroupWithoutChildrenReportsItsPaddingAndADisabledOneNothing)
{
    GameObject* column = MakeRect("Column", m_Canvas->get_gameObject(), 0, 0, 100, 300);
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->get_padding()->set_top(7);
    group->get_padding()->set_bottom(5);
    group->set_spacing(10);
    Layout();
    // 7 + 5 of padding; with no children there is no gap, so the spacing of 10 must not appear.
    EXPECT_FLOAT_EQ(group->get_minHeight(), 12.0f);
    EXPECT_FLOAT_EQ(group->get_preferredHeight(), 12.0f);

    LayoutElement* child = Child(column, 0, 40);
    child->set_preferredHeight(30);
    Layout();
    // 30 for the child and 12 of padding; a single child still has no gap.
    EXPECT_FLOAT_EQ(group->get_preferredHeight(), 42.0f);
    EXPECT_FLOAT_EQ(TopOf(child), 7.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(R(column)), 42.0f);
    group->set_enabled(false);
    // No layout runs in between: the query skips the disabled group immediately, whatever sizes it
    // last calculated.
    EXPECT_EQ(LayoutUtility::GetPreferredHeight(R(column)), 0.0f);
}

// A 250 x 1000 grid of 100 x 100 cells.
TEST_F(LayoutTest, GridCellsFollowTheConstraintAndTheStartCorner)
{
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int32_t count;
        int32_t children;
        int32_t columns, rows;  // the block of cells used
        const char* why;
    };
    // In the flexible case 250 holds two cells of 100, and five children then need three rows.
    // With fixed columns, 7 / 3 rounds up to 3 rows, while 6 / 3 - 0.001 = 1.999 rounds up to 2
    // and not 3.
    const Case cases[] = {
        {GridLayoutGroup::Constraint::Flexible, 2, 5, 2, 3, "two fit across, three rows"},
        {GridLayoutGroup::Constraint::FixedColumnCount, 3, 7, 3, 3, "7 in 3 columns: 3 rows"},
        {GridLayoutGroup::Constraint::FixedColumnCount, 3, 6, 3, 2, "6 / 3 - 0.001 rounds up to 2"},
        {GridLayoutGroup::Constraint::FixedColumnCount, 0, 3, 1, 3, "a count of 0 is one column"},
        {GridLayoutGroup::Constraint::FixedColumnCount, -3, 3, 1, 3, "a count of -3 is one column"},
        {GridLayoutGroup::Constraint::FixedRowCount, 0, 3, 3, 1, "a count of 0 is one row"},
        {GridLayoutGroup::Constraint::FixedRowCount, -3, 3, 3, 1, "a count of -3 is one row"},
    };
    for (const Case& c : cases) {
        GameObject* area = MakeRect("Grid", m_Canvas->get_gameObject(), 0, 0, 250, 1000);
        auto* grid = area->AddComponent<GridLayoutGroup>();
        grid->set_constraint(c.constraint);
        grid->set_constraintCount(c.count);
        std::vector<Image*> cells;
        for (int32_t i = 0; i < c.children; ++i)
            cells.push_back(MakeGraphic<Image>("Cell", area, 0, 0, 10, 10));
        Layout();
        // The farthest right and bottom edges of the cells measure the block in use. With three
        // fixed columns it reaches 300, past the area's 250, because a fixed count does not yield
        // to the width.
        float right = 0.0f, bottom = 0.0f;
        for (Image* cell : cells) {
            EXPECT_FLOAT_EQ(WidthOf(cell), 100.0f);
            right = std::max(right, LeftOf(cell) + 100.0f);
            bottom = std::max(bottom, TopOf(cell) + 100.0f);
        }
        EXPECT_FLOAT_EQ(right, 100.0f * float(c.columns)) << c.why;
        EXPECT_FLOAT_EQ(bottom, 100.0f * float(c.rows)) << c.why;
        EXPECT_FLOAT_EQ(grid->get_minHeight(), 100.0f * float(c.rows)) << c.why;
        VexilEngine::Object::DestroyImmediate(area);
    }

    GameObject* area = MakeRect("Grid", m_Canvas->get_gameObject(), 0, 0, 250, 1000);
    auto* grid = area->AddComponent<GridLayoutGroup>();
    // The corner mirrors the order within the 2 x 3 block, not within the whole area: the first
    // child starts at 100, not at 150, and the fifth ends up in the top row.
    grid->set_startCorner(GridLayoutGroup::Corner::LowerRight);
    std::vector<Image*> cells;
    for (int32_t i = 0; i < 5; ++i)
        cells.push_back(MakeGraphic<Image>("Cell", area, 0, 0, 10, 10));
    Layout();
    EXPECT_FLOAT_EQ(LeftOf(cells[0]), 100.0f) << "the first child in the right column";
    EXPECT_FLOAT_EQ(TopOf(cells[0]), 200.0f) << "of the bottom row of the block";
    EXPECT_FLOAT_EQ(LeftOf(cells[1]), 0.0f);
    EXPECT_FLOAT_EQ(TopOf(cells[4]), 0.0f);
    // The preferred width aims at a near-square block and ignores the 250 available, whereas the
    // minimum below is a single column.
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 300.0f) << "ceil(sqrt(5)) = 3 columns";
    EXPECT_FLOAT_EQ(grid->get_minWidth(), 100.0f);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftAlone)
{
    GameObject* row = MakeRect("Row", m_Canvas->get_gameObject(), 0, 0, 300, 50);
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    // Without expansion the children keep their preferred widths, so the positions show exactly
    // who was counted.
    group->set_childForceExpandWidth(false);
    LayoutElement* a = Child(row, -1, 100);
    LayoutElement* ignored = Child(row, -1, 100);
    ignored->set_ignoreLayout(true);
    LayoutElement* inactive = Child(row, -1, 100);
    inactive->get_gameObject()->SetActive(false);
    LayoutElement* b = Child(row, -1, 50);
    Layout();
    EXPECT_EQ(group->get_rectChildren()->Count(), 2);
    // Directly after a; counting either the ignored or the inactive child would push b to 200.
    EXPECT_FLOAT_EQ(LeftOf(b), 100.0f);
    EXPECT_FLOAT_EQ(WidthOf(a), 100.0f);
    EXPECT_FLOAT_EQ(WidthOf(ignored), 10.0f) << "its own size";
}

// A layout rebuilt with nothing changed (a vertical group of rows, each a horizontal group of sized children, marked
// again and again) allocates nothing on the script heap: the rebuilders, the child lists and the component lists
// are pooled and kept.
TEST_F(LayoutTest, ARebuildOfUnchangedChildrenAllocatesNothing)
{
    GameObject* column = MakeRect("Column", m_Canvas->get_gameObject(), 0, 0, 300, 300);
    column->AddComponent<VerticalLayoutGroup>();
    std::vector<LayoutElement*> leaves;
    for (int r = 0; r < 3; ++r) {
        GameObject* row = MakeRect("Row", column, 0, 0, 300, 50);
        row->AddComponent<HorizontalLayoutGroup>();
        for (int c = 0; c < 3; ++c)
            leaves.push_back(Child(row, 20, 50 + 10 * c, 1));
        // Makes the row an element with its own height for the column as well as a group for its
        // leaves, so the rebuild covers nesting.
        row->AddComponent<LayoutElement>()->set_preferredHeight(60);
    }
    // The first passes may fill pools and grow lists; the measurement must start after that.
    for (int warm = 0; warm < 3; ++warm) {
        for (LayoutElement* leaf : leaves)
            LayoutRebuilder::MarkLayoutForRebuild(R(leaf));
        Layout();
    }
    // Leaf 4 is the middle child of the middle row.
    const float left = LeftOf(leaves[4]);
    // The heap counts what its free lists take, a block at a time: a few small allocations a pass show only over
    // enough passes.
    const uint64_t before = Transil::Heap::TotalBytesAllocated();
    for (int pass = 0; pass < 100; ++pass) {
        for (LayoutElement* leaf : leaves)
            LayoutRebuilder::MarkLayoutForRebuild(R(leaf));
        Layout();
    }
    // Covers the marking too: 900 marks and 100 layouts.
    EXPECT_EQ(Transil::Heap::TotalBytesAllocated() - before, 0u);
    EXPECT_FLOAT_EQ(LeftOf(leaves[4]), left) << "the rebuilds did run and placed the same";
    EXPECT_TRUE(QueuedRoots().empty());
}

}  // namespace UILayoutTest
