/*
 * Measures the children of a layout group and then places them, one axis at a time. The horizontal
 * input pass comes first: it rebuilds the list of children taking part, which the other three
 * passes reuse. Each input pass stores minimum, preferred and flexible totals, and the placement
 * passes of the stacking groups share out the space from those totals. The grid counts cells
 * instead, sizes its children in the horizontal placement and positions them in the vertical one.
 * GetStartOffset and SetChildAlongAxis serve both kinds, and changes come back through SetDirty.
 */
#include "Packages/UI/Layout/LayoutGroup.h"

#include "Packages/UI/EventSystems/ExecuteEvents.h"

#include "Runtime/ScriptingAPI/VectorMath.h"

#include <algorithm>
#include <cmath>

// SetCellsAlongAxis does arithmetic on these values: the remainder by 2 is 1 for the right corners
// and the quotient by 2 is 1 for the lower ones, so renumbering them would break the mirroring.
TRANSIL_DEFINE_ENUM(VexilEngine::UI::GridLayoutGroup::Corner, "VexilEngine.UI", "GridLayoutGroup/Corner", "Packages")
{
    b.Value("UpperLeft", 0);
    b.Value("UpperRight", 1);
    b.Value("LowerLeft", 2);
    b.Value("LowerRight", 3);
}

TRANSIL_DEFINE_ENUM(VexilEngine::UI::GridLayoutGroup::Axis, "VexilEngine.UI", "GridLayoutGroup/Axis", "Packages")
{
    b.Value("Horizontal", 0);
    b.Value("Vertical", 1);
}

TRANSIL_DEFINE_ENUM(VexilEngine::UI::GridLayoutGroup::Constraint, "VexilEngine.UI", "GridLayoutGroup/Constraint",
                    "Packages")
{
    b.Value("Flexible", 0);
    b.Value("FixedColumnCount", 1);
    b.Value("FixedRowCount", 2);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

namespace {
// Used by SetChildAlongAxis and by the grid's sizing pass, so both claim the same properties of a
// child.
constexpr int32_t kGroupDrivenChild = 16134;  // anchors, anchored position and size delta

float GroupAxisOf(Vector2 v, int32_t axis) { return axis == 0 ? v.x : v.y; }

// Whole cells that fit, at least one: a size that is not a number (a damaged cell size) gives one, a huge count is
// capped well inside an integer.
int32_t CellsThatFit(float available, float cellWithSpacing)
{
    const float cells = std::floor(available / cellWithSpacing);
    // Written as a negation so that a NaN lands here too; a plain test for less than 1 would let
    // it through to the integer conversion.
    if (!(cells >= 1.0f))
        return 1;
    // The cap also takes the infinity that a positive space divided by a zero cell gives, which
    // could not be converted to an integer.
    return cells > 1.0e6f ? 1000000 : int32_t(cells);
}
}  // namespace

// Registered as abstract: the base collects children and holds totals, but its own placement
// methods are empty. The Impl methods are registered without their suffix, and the ones marked
// Virtual are the ones subclasses replace.
TRANSIL_DEFINE_RECORD(LayoutGroup, "VexilEngine.UI", "LayoutGroup", "Packages",
                      &Transil::ParentClassOf<EventSystems::UIBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    b.Interface<ILayoutElement>();
    b.Interface<ILayoutController>();
    b.Interface<ILayoutGroup>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_padding);
    TRANSIL_METHOD(set_padding);
    TRANSIL_METHOD(get_childAlignment);
    TRANSIL_METHOD(set_childAlignment);
    TRANSIL_METHOD(get_rectTransform);
    TRANSIL_METHOD(get_rectChildren);
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnRectTransformDimensionsChangeImpl, "OnRectTransformDimensionsChange");
    TRANSIL_METHOD_AS(OnDidApplyAnimationPropertiesImpl, "OnDidApplyAnimationProperties");
    TRANSIL_METHOD_AS(CalculateLayoutInputHorizontalImpl, "CalculateLayoutInputHorizontal").Virtual();
    TRANSIL_METHOD_AS(CalculateLayoutInputVerticalImpl, "CalculateLayoutInputVertical").Virtual();
    TRANSIL_METHOD(get_minWidth).Virtual();
    TRANSIL_METHOD(get_preferredWidth).Virtual();
    TRANSIL_METHOD(get_flexibleWidth).Virtual();
    TRANSIL_METHOD(get_minHeight).Virtual();
    TRANSIL_METHOD(get_preferredHeight).Virtual();
    TRANSIL_METHOD(get_flexibleHeight).Virtual();
    TRANSIL_METHOD(get_layoutPriority).Virtual();
    TRANSIL_METHOD_AS(SetLayoutHorizontalImpl, "SetLayoutHorizontal").Virtual();
    TRANSIL_METHOD_AS(SetLayoutVerticalImpl, "SetLayoutVertical").Virtual();
    TRANSIL_METHOD(get_isRootLayoutGroup);
    TRANSIL_METHOD_AS(OnTransformChildrenChangedImpl, "OnTransformChildrenChanged").Virtual();
    TRANSIL_METHOD(SetDirty);
    TRANSIL_METHOD(GetTotalMinSize);
    TRANSIL_METHOD(GetTotalPreferredSize);
    TRANSIL_METHOD(GetTotalFlexibleSize);
    TRANSIL_METHOD(SetLayoutInputForAxis);
    TRANSIL_METHOD(GetStartOffset);
    TRANSIL_METHOD(SetChildAlongAxis);
}

void LayoutGroup::Ctor()
{
    // The padding object and the child list are created here because later code uses both without
    // a null check.
    m_Padding = static_cast<RectOffset*>(Transil::NewObject(RectOffset::StaticClass()));
    m_Padding->Ctor();
    m_ChildAlignment = TextAnchor::UpperLeft;
    m_RectChildren = RectTransformList::New();
}

void LayoutGroup::set_padding(RectOffset* value)
{
    // Compares the pointer, not the borders: passing back the same RectOffset after editing it
    // returns here without marking the layout.
    if (value == m_Padding)
        return;
    m_Padding = value;
    SetDirty();
}

void LayoutGroup::set_childAlignment(TextAnchor value) { SetProperty(m_ChildAlignment, value); }

RectTransform* LayoutGroup::get_rectTransform()
{
    // Looked up on first use and again whenever the cached rectangle is no longer live.
    if (!IsLive(m_Rect))
        m_Rect = Transil::As<RectTransform>(get_transform());
    return m_Rect;
}

// Rebuilds m_RectChildren from scratch, in child order. A child is left out if it is not a
// RectTransform, is inactive in the hierarchy or asks to be ignored. Subclasses call this before
// computing totals, and the vertical input and both placements rely on the list it leaves.
void LayoutGroup::CalculateLayoutInputHorizontalImpl()
{
    m_RectChildren->Clear();
    RectTransform* rect = get_rectTransform();
    Transil::List<Transform*>* cachedChildren = LayoutRebuilder::CachedChildrenOf(rect);
    // The rebuilder's cached child list is preferred; when there is none, the children are read
    // from the transform itself.
    const int32_t childCount = cachedChildren != nullptr ? cachedChildren->Count() : rect->get_childCount();
    for (int32_t i = 0; i < childCount; ++i) {
        RectTransform* child =
            LayoutRebuilder::AsRect(cachedChildren != nullptr ? cachedChildren->get_Item(i) : rect->GetChild(i));
        if (child == nullptr || !child->get_gameObject()->get_activeInHierarchy())
            continue;
        ComponentList* components = LayoutRebuilder::BorrowComponents(child);
        bool ignored = false;
        for (int32_t c = 0; c < components->Count(); ++c) {
            Component* component = components->get_Item(c);
            // The kind test has to come before the cast below, since reinterpret_cast checks
            // nothing. The first ignorer found decides, and later ones on the same child are not
            // asked.
            if ((LayoutRebuilder::KindsOf(component) & LayoutRebuilder::kIgnorer) != 0) {
                ignored = reinterpret_cast<ILayoutIgnorer*>(component)->get_ignoreLayout();
                break;
            }
        }
        // The list is borrowed, so it goes back for every child, ignored or not.
        LayoutRebuilder::ReturnComponents(components);
        if (!ignored)
            m_RectChildren->Add(child);
    }
    // Gives up the claims of the previous layout, so that a child no longer in the list does not
    // stay driven; the placement passes add the current children again.
    m_Tracker.Clear();
}

void LayoutGroup::OnEnableImpl()
{
    UIBehaviour::OnEnableImpl();
    SetDirty();
}

void LayoutGroup::OnDisableImpl()
{
    m_Tracker.Clear();
    // Calls the rebuilder directly instead of SetDirty, so the request does not depend on IsActive
    // while the group is being disabled.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisableImpl();
}

void LayoutGroup::OnRectTransformDimensionsChangeImpl()
{
    UIBehaviour::OnRectTransformDimensionsChangeImpl();
    if (get_isRootLayoutGroup())
        SetDirty();
}

// A group under another group is sized by it: only the root marks the layout for a rebuild when its own rectangle
// changes.
bool LayoutGroup::get_isRootLayoutGroup()
{
    Transform* parent = get_transform()->get_parent();
    // With no live parent there is no group above, so this one is the root.
    if (!IsLive(parent))
        return true;
    ComponentList* components = ComponentListPool::Get();
    parent->GetComponents<Component>(components);
    bool hasGroup = false;
    // Only the direct parent is searched, and the loop stops at the first component that is a
    // layout group.
    for (int32_t i = 0; i < components->Count() && !hasGroup; ++i)
        hasGroup = Transil::As<ILayoutGroup>(components->get_Item(i)) != nullptr;
    // The pooled list is released before returning; the answer is already held in hasGroup.
    ComponentListPool::Release(components);
    return !hasGroup;
}

void LayoutGroup::SetDirty()
{
    if (IsActive())
        LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    (axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y) = totalMin;
    (axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y) = totalPreferred;
    (axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y) = totalFlexible;
}

// Gives the distance from the left or top edge to the first child. The space left over is split by
// the alignment: none before the content for 0, half for 0.5, all for 1. With a width of 200,
// padding of 10 on each side and 80 required, the surplus is 100, so a centred column starts at 10
// + 50 = 60. A negative surplus moves centred and far-aligned content back towards, or past, the
// near edge.
float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const float required = requiredSpaceWithoutPadding + PaddingAlong(axis);
    const float available = GroupAxisOf(get_rectTransform()->get_rect().get_size(), axis);
    const float surplus = available - required;
    // The nine anchors run upper left to lower right, row by row: the column places along x, the row along y.
    const int32_t anchor = static_cast<int32_t>(m_ChildAlignment);
    // Anchor 5, the right end of the middle row, gives 5 % 3 = 2, so 1.0 along x, and 5 / 3 = 1,
    // so 0.5 along y.
    const float alignment = axis == 0 ? float(anchor % 3) * 0.5f : float(anchor / 3) * 0.5f;
    return float(axis == 0 ? m_Padding->get_left() : m_Padding->get_top()) + surplus * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size)
{
    // Damaged sizes or spacings (not a number, infinite sums) leave the child where it was.
    if (!IsLive(rect) || !std::isfinite(pos) || !std::isfinite(size))
        return;
    // Claimed only after the checks above, so a child that is not placed is not registered as
    // driven by this call.
    m_Tracker.Add(this, rect, static_cast<DrivenTransformProperties>(kGroupDrivenChild));
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransformEdge::Left : RectTransformEdge::Top, pos, size);
}

TRANSIL_DEFINE_RECORD(HorizontalOrVerticalLayoutGroup, "VexilEngine.UI", "HorizontalOrVerticalLayoutGroup", "Packages",
                      &Transil::ParentClassOf<LayoutGroup>, Reference, Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_spacing);
    TRANSIL_METHOD(set_spacing);
    TRANSIL_METHOD(get_childForceExpandWidth);
    TRANSIL_METHOD(set_childForceExpandWidth);
    TRANSIL_METHOD(get_childForceExpandHeight);
    TRANSIL_METHOD(set_childForceExpandHeight);
    TRANSIL_METHOD(CalcAlongAxis);
    TRANSIL_METHOD(SetChildrenAlongAxis);
}

void HorizontalOrVerticalLayoutGroup::Ctor()
{
    LayoutGroup::Ctor();
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
    m_ChildSizes = Transil::List<Vector3>::New();
    // No axis has been measured yet, so the first placement cannot take sizes from the empty
    // cache.
    m_SizesAxis = -1;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int32_t axis, float& min, float& preferred,
                                                 float& flexible)
{
    LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    // Force expand raises the flexible size to at least 1, so every child shares the extra space;
    // a larger value of its own is kept. A NaN fails the comparison and becomes 1 as well.
    if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
        flexible = flexible > 1.0f ? flexible : 1.0f;
}

// Reads a child's sizes from the cache by its index in m_RectChildren, or measures them when the
// cache does not apply. The index is valid only because the caller has compared the counts.
void HorizontalOrVerticalLayoutGroup::SizesOf(int32_t index, RectTransform* child, int32_t axis, bool cached,
                                              float& min, float& preferred, float& flexible)
{
    if (!cached) {
        ChildSizes(child, axis, min, preferred, flexible);
        return;
    }
    const Vector3 sizes = m_ChildSizes->get_Item(index);
    min = sizes.x;
    preferred = sizes.y;
    flexible = sizes.z;
}

// Adds the children up along the stacking axis and takes the largest of them across it. With a
// combined padding of 20, spacing of 5 and minimums of 30 and 50, stacking gives 20 + 35 + 55 - 5
// = 105, while the cross axis gives 50 + 20 = 70. The measured sizes are kept for the placement of
// the same axis.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
{
    const float pad = PaddingAlong(axis);
    float totalMin = pad;
    float totalPreferred = pad;
    float totalFlexible = 0.0f;
    // True when the axis runs across the stacking direction: y for a horizontal group, x for a
    // vertical one.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int32_t count = m_RectChildren->Count();
    m_ChildSizes->Clear();
    for (int32_t i = 0; i < count; ++i) {
        float min, preferred, flexible;
        ChildSizes(m_RectChildren->get_Item(i), axis, min, preferred, flexible);
        m_ChildSizes->Add(Vector3{min, preferred, flexible});
        if (alongOtherAxis) {
            // Padding is added to each child before comparing, because the running total already
            // contains it. fmax passes over a NaN, so one unusable size does not spoil the total.
            totalMin = std::fmax(min + pad, totalMin);
            totalPreferred = std::fmax(preferred + pad, totalPreferred);
            totalFlexible = std::fmax(flexible, totalFlexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after every child, but the last has none. An empty group added no gap,
    // so it is excluded and keeps just its padding.
    if (!alongOtherAxis && count > 0) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // A child's minimum may exceed its preferred size. Keeping the preferred total at or above the
    // minimum one means the placement never divides by a negative range.
    totalPreferred = std::fmax(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
    // Set last, once the cached list is complete for this axis.
    m_SizesAxis = axis;
}

// Places the children along one axis from the totals CalcAlongAxis stored, so that pass must have
// run for this axis first. Across the stacking direction each child is sized and aligned on its
// own; along it they share the space and follow one another.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical)
{
    const float size = GroupAxisOf(get_rectTransform()->get_rect().get_size(), axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int32_t count = m_RectChildren->Count();
    // The sizes the input pass just measured serve once, for the same axis and children; a later pass measures anew.
    const bool cached = m_SizesAxis == axis && m_ChildSizes->Count() == count;
    // Cleared whether or not the cache matched. If both input passes ran before both placements,
    // neither placement would use the cache and each would measure again.
    m_SizesAxis = -1;
    if (alongOtherAxis) {
        const float inner = size - PaddingAlong(axis);
        for (int32_t i = 0; i < count; ++i) {
            RectTransform* child = m_RectChildren->get_Item(i);
            float min, preferred, flexible;
            SizesOf(i, child, axis, cached, min, preferred, flexible);
            // A flexible child may fill the inner space, any other stops at its preferred size.
            // With size 100 and padding of 20, inner is 80: a child with minimum 10 and preferred
            // 50 gets 50, or 80 if flexible. A minimum of 90 wins over the inner space and runs
            // into the padding.
            const float upper = flexible > 0.0f ? size : preferred;
            const float childSize = Mathf::Clamp(inner, min, upper);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, childSize), childSize);
        }
        return;
    }
    float pos = float(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
    // Alignment matters only when space is left that no flexible child takes up; otherwise the
    // children start right after the padding. The padding is subtracted because GetStartOffset
    // adds it again.
    if (GetTotalFlexibleSize(axis) == 0.0f && GetTotalPreferredSize(axis) < size)
        pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - PaddingAlong(axis));
    // Between the total minimum and preferred sizes every child grows from its minimum towards its preferred size by
    // the same share; space past the preferred total goes to the flexible children, by their flexible sizes.
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero; the share then stays 0 and each child gets its minimum.
    // With totals of 100 and 200 and a size of 150 the share is 0.5, so a child of 40 to 80 gets
    // 60. Below the minimum total the share is clamped to 0 and the children overflow the group.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp =
            Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    float itemFlexibleMultiplier = 0.0f;
    // Gives the extra length per unit of flexible size. With size 300, preferred total 200 and
    // flexible total 2, that is 50, so a child with flexible size 1 grows by 50.
    if (size > GetTotalPreferredSize(axis) && GetTotalFlexibleSize(axis) > 0.0f)
        itemFlexibleMultiplier = (size - GetTotalPreferredSize(axis)) / GetTotalFlexibleSize(axis);
    for (int32_t i = 0; i < count; ++i) {
        RectTransform* child = m_RectChildren->get_Item(i);
        float min, preferred, flexible;
        SizesOf(i, child, axis, cached, min, preferred, flexible);
        const float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        SetChildAlongAxis(child, axis, pos, childSize);
        // Each child starts where the one before it ended plus the spacing, so the order in
        // m_RectChildren is the order on screen.
        pos += childSize + m_Spacing;
    }
}

TRANSIL_DEFINE_CLASS(HorizontalLayoutGroup, "VexilEngine.UI", "HorizontalLayoutGroup", "Packages",
                     HorizontalOrVerticalLayoutGroup)
{
    TRANSIL_METHOD_AS(CalculateLayoutInputHorizontalImpl, "CalculateLayoutInputHorizontal");
    TRANSIL_METHOD_AS(CalculateLayoutInputVerticalImpl, "CalculateLayoutInputVertical");
    TRANSIL_METHOD_AS(SetLayoutHorizontalImpl, "SetLayoutHorizontal");
    TRANSIL_METHOD_AS(SetLayoutVerticalImpl, "SetLayoutVertical");
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontalImpl()
{
    // The base call must come first: it refills the child list that CalcAlongAxis walks through.
    LayoutGroup::CalculateLayoutInputHorizontalImpl();
    CalcAlongAxis(0, false);
}

TRANSIL_DEFINE_CLASS(VerticalLayoutGroup, "VexilEngine.UI", "VerticalLayoutGroup", "Packages",
                     HorizontalOrVerticalLayoutGroup)
{
    TRANSIL_METHOD_AS(CalculateLayoutInputHorizontalImpl, "CalculateLayoutInputHorizontal");
    TRANSIL_METHOD_AS(CalculateLayoutInputVerticalImpl, "CalculateLayoutInputVertical");
    TRANSIL_METHOD_AS(SetLayoutHorizontalImpl, "SetLayoutHorizontal");
    TRANSIL_METHOD_AS(SetLayoutVerticalImpl, "SetLayoutVertical");
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontalImpl()
{
    LayoutGroup::CalculateLayoutInputHorizontalImpl();
    // For a vertical group x is the cross axis, so the width comes from the widest child, not from
    // a sum.
    CalcAlongAxis(0, true);
}

TRANSIL_DEFINE_CLASS(GridLayoutGroup, "VexilEngine.UI", "GridLayoutGroup", "Packages", LayoutGroup)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_startCorner);
    TRANSIL_METHOD(set_startCorner);
    TRANSIL_METHOD(get_startAxis);
    TRANSIL_METHOD(set_startAxis);
    TRANSIL_METHOD(get_cellSize);
    TRANSIL_METHOD(set_cellSize);
    TRANSIL_METHOD(get_spacing);
    TRANSIL_METHOD(set_spacing);
    TRANSIL_METHOD(get_constraint);
    TRANSIL_METHOD(set_constraint);
    TRANSIL_METHOD(get_constraintCount);
    TRANSIL_METHOD(set_constraintCount);
    TRANSIL_METHOD_AS(CalculateLayoutInputHorizontalImpl, "CalculateLayoutInputHorizontal");
    TRANSIL_METHOD_AS(CalculateLayoutInputVerticalImpl, "CalculateLayoutInputVertical");
    TRANSIL_METHOD_AS(SetLayoutHorizontalImpl, "SetLayoutHorizontal");
    TRANSIL_METHOD_AS(SetLayoutVerticalImpl, "SetLayoutVertical");
}

void GridLayoutGroup::Ctor()
{
    LayoutGroup::Ctor();
    m_StartCorner = Corner::UpperLeft;
    m_StartAxis = Axis::Horizontal;
    m_CellSize = Vector2{100.0f, 100.0f};
    m_Constraint = Constraint::Flexible;
    // Has no effect until the constraint is changed to a fixed column or row count.
    m_ConstraintCount = 2;
}

// Turns a number of columns into a width. With a combined padding of 20, cells of 100 and spacing
// of 10, three columns need 20 + 3 * 110 - 10 = 340; the last spacing comes off because nothing
// follows the last column. The flexible size is given as -1, so the grid asks for no extra space.
void GridLayoutGroup::CalculateLayoutInputHorizontalImpl()
{
    LayoutGroup::CalculateLayoutInputHorizontalImpl();
    const float childCount = float(m_RectChildren->Count());
    int32_t minColumns;
    int32_t preferredColumns;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = ConstraintCount();
    } else if (m_Constraint == Constraint::FixedRowCount) {
        // The small subtraction keeps a quotient that rounding left just above a whole number from
        // adding a column. Seven children in two rows give 3.5, still four columns.
        minColumns = preferredColumns = int32_t(std::ceil(childCount / float(ConstraintCount()) - 0.001f));
    } else {
        minColumns = 1;
        // Without a constraint one column is enough as a minimum, while the preferred width aims
        // at a square: seven children have a root of about 2.65, so three columns.
        preferredColumns = int32_t(std::ceil(std::sqrt(childCount)));
    }
    const float pad = PaddingAlong(0);
    SetLayoutInputForAxis(pad + (m_CellSize.x + m_Spacing.x) * float(minColumns) - m_Spacing.x,
                          pad + (m_CellSize.x + m_Spacing.x) * float(preferredColumns) - m_Spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVerticalImpl()
{
    const float childCount = float(m_RectChildren->Count());
    int32_t minRows;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minRows = int32_t(std::ceil(childCount / float(ConstraintCount()) - 0.001f));
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minRows = ConstraintCount();
    } else {
        // The unconstrained row count depends on the actual width, so the group's own horizontal
        // placement has to be done before this pass.
        const float width = get_rectTransform()->get_rect().get_size().x;
        // One spacing is added because the last cell needs no gap after it. A width of 340 with
        // padding 20, cells of 100 and spacing 10 gives 330.001 / 110, so three columns; the 0.001
        // keeps an exact fit from rounding down to two.
        const int32_t cellCountX =
            CellsThatFit(width - PaddingAlong(0) + m_Spacing.x + 0.001f, m_CellSize.x + m_Spacing.x);
        minRows = int32_t(std::ceil(childCount / float(cellCountX)));
    }
    const float minSpace = PaddingAlong(1) + (m_CellSize.y + m_Spacing.y) * float(minRows) - m_Spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

// Sizes the children on the horizontal call and positions them on both axes on the vertical call,
// because a cell's place depends on both the column and the row count.
void GridLayoutGroup::SetCellsAlongAxis(int32_t axis)
{
    const int32_t childCount = m_RectChildren->Count();
    if (axis == 0) {
        for (int32_t i = 0; i < childCount; ++i) {
            RectTransform* rect = m_RectChildren->get_Item(i);
            m_Tracker.Add(this, rect, static_cast<DrivenTransformProperties>(kGroupDrivenChild));
            // With both anchors on the upper left corner the size delta is the child's full size,
            // so the cell size can be assigned directly.
            rect->set_anchorMin(Vector2{0.0f, 1.0f});
            rect->set_anchorMax(Vector2{0.0f, 1.0f});
            if (std::isfinite(m_CellSize.x) && std::isfinite(m_CellSize.y))
                rect->set_sizeDelta(m_CellSize);
        }
        return;
    }
    const Vector2 size = get_rectTransform()->get_rect().get_size();
    int32_t cellCountX;
    int32_t cellCountY;
    // A fixed count beyond the children leaves the other axis at one cell, never none (the children are
    // placed by dividing by it).
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellCountX = ConstraintCount();
        cellCountY = std::max(1, int32_t(std::ceil(float(childCount) / float(cellCountX) - 0.001f)));
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellCountY = ConstraintCount();
        cellCountX = std::max(1, int32_t(std::ceil(float(childCount) / float(cellCountY) - 0.001f)));
    } else {
        cellCountX = CellsThatFit(size.x - PaddingAlong(0) + m_Spacing.x + 0.001f, m_CellSize.x + m_Spacing.x);
        cellCountY = CellsThatFit(size.y - PaddingAlong(1) + m_Spacing.y + 0.001f, m_CellSize.y + m_Spacing.y);
    }
    // LowerRight is 3, so both values are 1 and both axes are mirrored further down.
    const int32_t cornerX = static_cast<int32_t>(m_StartCorner) % 2;
    const int32_t cornerY = static_cast<int32_t>(m_StartCorner) / 2;
    int32_t cellsPerMainAxis;
    int32_t actualCellCountX;
    int32_t actualCellCountY;
    if (m_StartAxis == Axis::Horizontal) {
        // Children wrap at the full cell count, but the block that gets aligned covers only cells
        // in use. With room for five columns and three children, the wrap stays at 5 while
        // actualCellCountX is 3, so three cells are centred instead of five.
        cellsPerMainAxis = cellCountX;
        // The inner max keeps the upper bound at 1 or more for an empty grid; std::clamp requires
        // it not to be below the lower bound.
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, childCount));
        actualCellCountY =
            std::clamp(cellCountY, 1, std::max(1, int32_t(std::ceil(float(childCount) / float(cellsPerMainAxis)))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, childCount));
        actualCellCountX =
            std::clamp(cellCountX, 1, std::max(1, int32_t(std::ceil(float(childCount) / float(cellsPerMainAxis)))));
    }
    // There is one gap fewer than cells: three cells of 100 with spacing 10 take 320. Padding is
    // left out because GetStartOffset adds it.
    const Vector2 required{float(actualCellCountX) * m_CellSize.x + float(actualCellCountX - 1) * m_Spacing.x,
                           float(actualCellCountY) * m_CellSize.y + float(actualCellCountY - 1) * m_Spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int32_t i = 0; i < childCount; ++i) {
        int32_t x;
        int32_t y;
        if (m_StartAxis == Axis::Horizontal) {
            // With three cells per row, child 5 lands in column 2 of row 1. A vertical start axis
            // swaps the two formulas, so columns are filled first.
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Counts from the opposite side of the block: with three columns, column 0 becomes 3 - 1 -
        // 0 = 2. Mirroring within the used cells, not the available ones, keeps the result lined
        // up with start.
        if (cornerX == 1)
            x = actualCellCountX - 1 - x;
        if (cornerY == 1)
            y = actualCellCountY - 1 - y;
        RectTransform* rect = m_RectChildren->get_Item(i);
        // Both axes are set here even though this is the vertical pass, as the horizontal one gave
        // the children only their anchors and size.
        SetChildAlongAxis(rect, 0, start.x + (m_CellSize.x + m_Spacing.x) * float(x), m_CellSize.x);
        SetChildAlongAxis(rect, 1, start.y + (m_CellSize.y + m_Spacing.y) * float(y), m_CellSize.y);
    }
}

}  // namespace VexilEngine::UI
