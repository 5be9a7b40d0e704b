/*
 * Declares layout groups that first report how much room their children need and then place them
 * in the room they get. The public layout methods of the base dispatch virtually to the Impl
 * versions, which the concrete groups supply by passing an axis, and for stacking groups a
 * direction, to shared routines. The state between the passes lives in the base: the child list,
 * the totals for each axis and the tracker of driven children. Totals must be calculated for an
 * axis before it is placed, and the horizontal input pass comes before everything else.
 */
#pragma once
// The layout groups: LayoutGroup (the children taking part, the totals it reports as a layout element, the start
// offset from padding and alignment, placing one child on one axis), the stacking groups HorizontalLayoutGroup and
// VerticalLayoutGroup (space shared out by minimum, preferred and flexible sizes) and GridLayoutGroup (cells of one
// size in columns and rows).
#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"
#include "Packages/UI/Layout/LayoutRebuilder.h"

#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextAPI.h"

namespace VexilEngine::UI {

using RectTransformList = Transil::List<RectTransform*>;

struct LayoutGroup : EventSystems::UIBehaviour {
    TRANSIL_CLASS(LayoutGroup);
    TRANSIL_DECLARE_FIELD(RectOffset*, m_Padding, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(TextAnchor, m_ChildAlignment, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // A cache that may be unset or stale; get_rectTransform checks and refills it, so read the
    // rectangle through that.
    TRANSIL_DECLARE_FIELD(RectTransform*, m_Rect, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Records which children this group drives; emptied when the children are collected and when
    // the group is disabled.
    TRANSIL_DECLARE_FIELD(DrivenRectTransformTracker, m_Tracker,
                          .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    // In the three totals x belongs to the width and y to the height. The minimum and preferred
    // totals include the padding.
    TRANSIL_DECLARE_FIELD(Vector2, m_TotalMinSize, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_TotalPreferredSize, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_TotalFlexibleSize, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Filled only by the base horizontal input pass and valid until the next one; the other passes
    // read it without checking the children again.
    TRANSIL_DECLARE_FIELD(RectTransformList*, m_RectChildren,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    RectOffset* get_padding() { return m_Padding; }
    void set_padding(RectOffset* value);
    TextAnchor get_childAlignment() { return m_ChildAlignment; }
    void set_childAlignment(TextAnchor value);
    RectTransform* get_rectTransform();
    // Returns the group's own list, not a copy, so the next horizontal input pass clears it for
    // the caller too.
    RectTransformList* get_rectChildren() { return m_RectChildren; }
    float get_minWidth() { return m_TotalMinSize.x; }
    float get_preferredWidth() { return m_TotalPreferredSize.x; }
    float get_flexibleWidth() { return m_TotalFlexibleSize.x; }
    float get_minHeight() { return m_TotalMinSize.y; }
    float get_preferredHeight() { return m_TotalPreferredSize.y; }
    float get_flexibleHeight() { return m_TotalFlexibleSize.y; }
    // Lower than the 1 of LayoutElement.
    int32_t get_layoutPriority() { return 0; }

    // Callers outside the passes use this wrapper, which reaches a subclass's version. The Impl
    // methods are not C++ virtuals, so naming LayoutGroup's one directly runs just the base part,
    // which the subclasses rely on.
    void CalculateLayoutInputHorizontal()
    {
        Transil::CallVirtual<&LayoutGroup::CalculateLayoutInputHorizontalImpl>(this);
    }
    void CalculateLayoutInputVertical() { Transil::CallVirtual<&LayoutGroup::CalculateLayoutInputVerticalImpl>(this); }
    void SetLayoutHorizontal() { Transil::CallVirtual<&LayoutGroup::SetLayoutHorizontalImpl>(this); }
    void SetLayoutVertical() { Transil::CallVirtual<&LayoutGroup::SetLayoutVerticalImpl>(this); }
    void OnTransformChildrenChanged() { Transil::CallVirtual<&LayoutGroup::OnTransformChildrenChangedImpl>(this); }
    // The base collects the children taking part; the subclasses then compute their totals.
    void CalculateLayoutInputHorizontalImpl();
    void CalculateLayoutInputVerticalImpl() {}
    void SetLayoutHorizontalImpl() {}
    void SetLayoutVerticalImpl() {}
    // A child added, removed or moved changes the list, so the whole layout is requested again.
    void OnTransformChildrenChangedImpl() { SetDirty(); }

    void OnEnableImpl();
    void OnDisableImpl();
    // Animated values are written past the setters, so this hook marks the change for them.
    void OnDidApplyAnimationPropertiesImpl() { SetDirty(); }
    void OnRectTransformDimensionsChangeImpl();

    bool get_isRootLayoutGroup();
    void SetDirty();
    float GetTotalMinSize(int32_t axis) { return axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y; }
    float GetTotalPreferredSize(int32_t axis) { return axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y; }
    float GetTotalFlexibleSize(int32_t axis) { return axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y; }
    // Axis 0 writes the x parts and any other value the y parts; the three getters above choose in
    // the same way.
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    // Measured from the left edge for x, from the top edge for y.
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    void SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size);
    // The padding of both sides together, used for totals. Where the content starts depends on the
    // left or top border alone.
    float PaddingAlong(int32_t axis)
    {
        return float(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    }

    // Shared by the setters of plain values, so that a rebuild is requested only when SetStruct
    // returns true. The padding setter compares pointers itself instead.
    template <class T>
    void SetProperty(T& currentValue, T newValue)
    {
        if (SetPropertyUtility::SetStruct(currentValue, newValue))
            SetDirty();
    }
};

// Holds the stacking logic for both directions. The isVertical argument together with the axis
// tells whether children are added up along that axis or laid side by side across it.
struct HorizontalOrVerticalLayoutGroup : LayoutGroup {
    TRANSIL_CLASS(HorizontalOrVerticalLayoutGroup);
    // Applied between neighbours only, not before the first child or after the last. It is not
    // limited to positive values here.
    TRANSIL_DECLARE_FIELD(float, m_Spacing, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // While set, each child counts as having a flexible width of at least 1, so spare width is
    // spread over all of them; the next field does the same for height.
    TRANSIL_DECLARE_FIELD(bool, m_ChildForceExpandWidth, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_ChildForceExpandHeight, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // The children's (minimum, preferred, flexible) sizes of the last calculation, for the placement of the same
    // axis that follows it in a rebuild; m_SizesAxis is -1 once used.
    TRANSIL_DECLARE_FIELD(Transil::List<Vector3>*, m_ChildSizes,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Holds 0 or 1 between an input pass and the next placement, naming the axis that m_ChildSizes
    // was measured for.
    TRANSIL_DECLARE_FIELD(int32_t, m_SizesAxis, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    float get_spacing() { return m_Spacing; }
    void set_spacing(float value) { SetProperty(m_Spacing, value); }
    bool get_childForceExpandWidth() { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool get_childForceExpandHeight() { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }
    void CalcAlongAxis(int32_t axis, bool isVertical);
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);

private:
    // Always measures, and applies the force expand setting; SizesOf calls it only when the cached
    // sizes do not fit the request.
    void ChildSizes(RectTransform* child, int32_t axis, float& min, float& preferred, float& flexible);
    void SizesOf(int32_t index, RectTransform* child, int32_t axis, bool cached, float& min, float& preferred,
                 float& flexible);
};

// Stacks along x, so isVertical is false in each pass. Only the horizontal input needs its own
// body, as it must collect the children first.
struct HorizontalLayoutGroup : HorizontalOrVerticalLayoutGroup {
    TRANSIL_CLASS(HorizontalLayoutGroup);
    void CalculateLayoutInputHorizontalImpl();
    void CalculateLayoutInputVerticalImpl() { CalcAlongAxis(1, false); }
    void SetLayoutHorizontalImpl() { SetChildrenAlongAxis(0, false); }
    void SetLayoutVerticalImpl() { SetChildrenAlongAxis(1, false); }
};

// Stacks along y, so isVertical is true in each pass and the x passes treat the children one by
// one.
struct VerticalLayoutGroup : HorizontalOrVerticalLayoutGroup {
    TRANSIL_CLASS(VerticalLayoutGroup);
    void CalculateLayoutInputHorizontalImpl();
    void CalculateLayoutInputVerticalImpl() { CalcAlongAxis(1, true); }
    void SetLayoutHorizontalImpl() { SetChildrenAlongAxis(0, true); }
    void SetLayoutVerticalImpl() { SetChildrenAlongAxis(1, true); }
};

// A fixed column or row count below 1 counts as 1.
struct GridLayoutGroup : LayoutGroup {
    TRANSIL_CLASS(GridLayoutGroup);
    // The numbers are used in calculations: odd means right, 2 or more means lower.
    enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    TRANSIL_DECLARE_FIELD(Corner, m_StartCorner, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Axis, m_StartAxis, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // The same for every child; the children's own layout sizes are not consulted.
    TRANSIL_DECLARE_FIELD(Vector2, m_CellSize, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, m_Spacing, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Constraint, m_Constraint, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // Stored as given, even when below 1; layout code reads it through ConstraintCount.
    TRANSIL_DECLARE_FIELD(int32_t, m_ConstraintCount, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());

    void Ctor();
    Corner get_startCorner() { return m_StartCorner; }
    void set_startCorner(Corner value) { SetProperty(m_StartCorner, value); }
    Axis get_startAxis() { return m_StartAxis; }
    void set_startAxis(Axis value) { SetProperty(m_StartAxis, value); }
    Vector2 get_cellSize() { return m_CellSize; }
    void set_cellSize(Vector2 value) { SetProperty(m_CellSize, value); }
    Vector2 get_spacing() { return m_Spacing; }
    void set_spacing(Vector2 value) { SetProperty(m_Spacing, value); }
    Constraint get_constraint() { return m_Constraint; }
    void set_constraint(Constraint value) { SetProperty(m_Constraint, value); }
    // Returns the stored number, which can differ from the count the layout works with: a stored
    // -3 is returned as -3 but laid out as 1.
    int32_t get_constraintCount() { return m_ConstraintCount; }
    void set_constraintCount(int32_t value) { SetProperty(m_ConstraintCount, value); }

    void CalculateLayoutInputHorizontalImpl();
    void CalculateLayoutInputVerticalImpl();
    // Sets only anchors and sizes; the vertical call that follows does the positions for both
    // axes.
    void SetLayoutHorizontalImpl() { SetCellsAlongAxis(0); }
    void SetLayoutVerticalImpl() { SetCellsAlongAxis(1); }
    void SetCellsAlongAxis(int32_t axis);

private:
    // Also keeps the divisions by this count in the input and placement passes away from zero.
    int32_t ConstraintCount() { return m_ConstraintCount < 1 ? 1 : m_ConstraintCount; }
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::GridLayoutGroup::Corner);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::GridLayoutGroup::Axis);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::GridLayoutGroup::Constraint);
