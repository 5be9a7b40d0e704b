/*
 * Implements two components that drive their own rectangle. ContentSizeFitter only asks for a
 * layout rebuild when something changes, and does its sizing when the rebuild calls
 * SetLayoutHorizontal and then SetLayoutVertical. AspectRatioFitter sizes the rectangle directly
 * from its setters, on enabling and on dimension changes, and takes no part in the layout passes.
 * Both record the properties they drive in a tracker, which is cleared before a new record and on
 * disabling.
 */
#include "Packages/UI/Layout/Fitters.h"

#include "Packages/UI/EventSystems/ExecuteEvents.h"

#include <cmath>

TRANSIL_DEFINE_ENUM(VexilEngine::UI::ContentSizeFitter::FitMode, "VexilEngine.UI", "ContentSizeFitter/FitMode",
                    "Packages")
{
    b.Value("Unconstrained", 0);
    b.Value("MinSize", 1);
    b.Value("PreferredSize", 2);
}

TRANSIL_DEFINE_ENUM(VexilEngine::UI::AspectRatioFitter::AspectMode, "VexilEngine.UI", "AspectRatioFitter/AspectMode",
                    "Packages")
{
    b.Value("None", 0);
    b.Value("WidthControlsHeight", 1);
    b.Value("HeightControlsWidth", 2);
    b.Value("FitInParent", 3);
    b.Value("EnvelopeParent", 4);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

namespace {
constexpr int32_t kFitterDrivenWidth = 4096;
constexpr int32_t kFitterDrivenHeight = 8192;
// The values are bit sets that can be combined: 16134 contains both 4096 and 8192, and its
// remaining bits cover the anchors and the anchored position.
constexpr int32_t kFitterDrivenAll = 16134;  // anchors, anchored position and size delta
}  // namespace

TRANSIL_DEFINE_CLASS(ContentSizeFitter, "VexilEngine.UI", "ContentSizeFitter", "Packages", EventSystems::UIBehaviour)
{
    b.Interface<ILayoutController>();
    b.Interface<ILayoutSelfController>();
    TRANSIL_METHOD(get_horizontalFit);
    TRANSIL_METHOD(set_horizontalFit);
    TRANSIL_METHOD(get_verticalFit);
    TRANSIL_METHOD(set_verticalFit);
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnRectTransformDimensionsChangeImpl, "OnRectTransformDimensionsChange");
    TRANSIL_METHOD_AS(SetLayoutHorizontalImpl, "SetLayoutHorizontal").Virtual();
    TRANSIL_METHOD_AS(SetLayoutVerticalImpl, "SetLayoutVertical").Virtual();
    TRANSIL_METHOD(SetDirty);
}

// A rebuild is requested only when SetStruct reports a change, so assigning the same mode again
// costs nothing.
void ContentSizeFitter::set_horizontalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_HorizontalFit, value))
        SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_VerticalFit, value))
        SetDirty();
}

// The cached transform is fetched again once it is no longer live, so callers should come here
// rather than read m_Rect.
RectTransform* ContentSizeFitter::get_rectTransform()
{
    if (!IsLive(m_Rect))
        m_Rect = Transil::As<RectTransform>(get_transform());
    return m_Rect;
}

// Releases the driven properties first, then asks for the rebuild directly. Going through SetDirty
// would make the request depend on its IsActive check.
void ContentSizeFitter::OnDisableImpl()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

// The tracker is cleared in this pass only. The vertical pass adds to what this one recorded, so
// horizontal has to run first; clearing there as well would drop the width entry.
void ContentSizeFitter::SetLayoutHorizontalImpl()
{
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

// Serves both passes, with axis 0 for width and 1 for height. An unconstrained axis returns before
// the tracker is touched, so that side stays free to edit.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
{
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (fit != FitMode::MinSize && fit != FitMode::PreferredSize)
        return;
    RectTransform* rect = get_rectTransform();
    m_Tracker.Add(this, rect,
                  static_cast<DrivenTransformProperties>(axis == 0 ? kFitterDrivenWidth : kFitterDrivenHeight));
    // The size comes from the layout elements on the rectangle: a row whose children prefer 100,
    // 50 and 50 gives 200, and three minimum widths of 20 give 60.
    const float size =
        fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    // Sizes that are not numbers or overflow (damaged elements) leave the rectangle as it is.
    if (std::isfinite(size))
        rect->SetSizeWithCurrentAnchors(static_cast<RectTransformAxis>(axis), size);
}

// An inactive fitter requests nothing; OnEnableImpl makes the request when it becomes active.
void ContentSizeFitter::SetDirty()
{
    if (IsActive())
        LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

TRANSIL_DEFINE_CLASS(AspectRatioFitter, "VexilEngine.UI", "AspectRatioFitter", "Packages", EventSystems::UIBehaviour)
{
    b.Interface<ILayoutController>();
    b.Interface<ILayoutSelfController>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_aspectMode);
    TRANSIL_METHOD(set_aspectMode);
    TRANSIL_METHOD(get_aspectRatio);
    TRANSIL_METHOD(set_aspectRatio);
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnRectTransformDimensionsChangeImpl, "OnRectTransformDimensionsChange");
    TRANSIL_METHOD_AS(SetLayoutHorizontalImpl, "SetLayoutHorizontal").Virtual();
    TRANSIL_METHOD_AS(SetLayoutVerticalImpl, "SetLayoutVertical").Virtual();
    TRANSIL_METHOD(SetDirty);
}

void AspectRatioFitter::set_aspectMode(AspectMode value)
{
    if (SetPropertyUtility::SetStruct(m_AspectMode, value))
        SetDirty();
}

void AspectRatioFitter::set_aspectRatio(float value)
{
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value))
        SetDirty();
}

RectTransform* AspectRatioFitter::get_rectTransform()
{
    if (!IsLive(m_Rect))
        m_Rect = Transil::As<RectTransform>(get_transform());
    return m_Rect;
}

void AspectRatioFitter::OnDisableImpl()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

// Unlike its namesake in ContentSizeFitter, this resizes at once and schedules no rebuild, so the
// new size can be read right after a setter returns.
void AspectRatioFitter::SetDirty()
{
    if (IsActive())
        UpdateRect();
}

// Without a live RectTransform parent the size is zero, and the two parent modes then compute a
// size delta of 0.
Vector2 AspectRatioFitter::GetParentSize()
{
    Transform* parent = get_rectTransform()->get_parent();
    auto* parentRect = IsLive(parent) ? Transil::As<RectTransform>(parent) : nullptr;
    if (parentRect == nullptr)
        return Vector2{0.0f, 0.0f};
    return parentRect->get_rect().get_size();
}

// A side is the parent's side times the anchor span plus the size delta, and this solves for the
// delta. For a side of 200 in a parent of 400 with anchors 0 and 1 it gives 200 - 400 * 1 = -200;
// with both anchors equal the delta is the size itself.
float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int32_t axis)
{
    RectTransform* rect = get_rectTransform();
    const Vector2 parent = GetParentSize();
    const Vector2 anchorMin = rect->get_anchorMin();
    const Vector2 anchorMax = rect->get_anchorMax();
    return axis == 0 ? size - parent.x * (anchorMax.x - anchorMin.x) : size - parent.y * (anchorMax.y - anchorMin.y);
}

void AspectRatioFitter::UpdateRect()
{
    // Checked here as well as in SetDirty, because the dimension-change callback calls this method
    // directly.
    if (!IsActive())
        return;
    m_Tracker.Clear();
    // A ratio that is zero, negative or not finite has no rectangle to give: dividing by it would make the size
    // infinite or negative.
    const float ratio = m_AspectRatio;
    if (!(ratio > 0.0f) || !std::isfinite(ratio))
        return;
    RectTransform* rect = get_rectTransform();
    switch (m_AspectMode) {
    case AspectMode::WidthControlsHeight:
        m_Tracker.Add(this, rect, static_cast<DrivenTransformProperties>(kFitterDrivenHeight));
        // Only the height is written and only the width is read, so running again on the changed
        // rectangle gives the same result: 100 / 0.5 = 200 each time.
        if (const float height = rect->get_rect().get_size().x / ratio; std::isfinite(height))
            rect->SetSizeWithCurrentAnchors(RectTransformAxis::Vertical, height);
        break;
    case AspectMode::HeightControlsWidth:
        m_Tracker.Add(this, rect, static_cast<DrivenTransformProperties>(kFitterDrivenWidth));
        if (const float width = rect->get_rect().get_size().y * ratio; std::isfinite(width))
            rect->SetSizeWithCurrentAnchors(RectTransformAxis::Horizontal, width);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        m_Tracker.Add(this, rect, static_cast<DrivenTransformProperties>(kFitterDrivenAll));
        // The anchors have to be set before the delta is computed, since GetSizeDeltaToProduceSize
        // reads them back. Stretched over the parent, the side whose delta stays 0 equals the
        // parent's side.
        rect->set_anchorMin(Vector2{0.0f, 0.0f});
        rect->set_anchorMax(Vector2{1.0f, 1.0f});
        rect->set_anchoredPosition(Vector2{0.0f, 0.0f});
        const Vector2 parent = GetParentSize();
        Vector2 sizeDelta{0.0f, 0.0f};
        // Picks the side to adjust. For a 400 x 400 parent and ratio 2, 800 < 400 is false:
        // fitting takes the first branch, with height 400 / 2 = 200 and delta -200, giving 400 x
        // 200. Enveloping takes the second, with width 400 * 2 = 800 and delta 400, giving 800 x
        // 400.
        if ((parent.y * ratio < parent.x) != (m_AspectMode == AspectMode::FitInParent))
            sizeDelta.y = GetSizeDeltaToProduceSize(parent.x / ratio, 1);
        else
            sizeDelta.x = GetSizeDeltaToProduceSize(parent.y * ratio, 0);
        if (std::isfinite(sizeDelta.x) && std::isfinite(sizeDelta.y))
            rect->set_sizeDelta(sizeDelta);
        break;
    }
    case AspectMode::None:
        break;
    }
}

}  // namespace VexilEngine::UI
