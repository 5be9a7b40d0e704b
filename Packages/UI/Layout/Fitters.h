/*
 * Declares both fitters with the same skeleton: serialized settings, a cached transform, a tracker
 * of driven properties, and lifecycle hooks that lead to SetDirty or UpdateRect. They implement
 * the same layout interfaces, but only ContentSizeFitter has work to do in those calls.
 */
#pragma once
// The fitters: ContentSizeFitter sizes its rectangle to the minimum or preferred size its layout elements report,
// in the layout rebuild; AspectRatioFitter keeps its rectangle at a width-to-height ratio at once whenever an input
// changes (a ratio that is not a positive number leaves the rectangle alone).
#include "Packages/UI/EventSystems/UIBehaviour.h"
#include "Packages/UI/Layout/LayoutRebuilder.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"

namespace VexilEngine::UI {

// Each axis has its own mode, so the width can follow the content while the height stays free.
struct ContentSizeFitter : EventSystems::UIBehaviour {
    TRANSIL_CLASS(ContentSizeFitter);
    enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    TRANSIL_DECLARE_FIELD(FitMode, m_HorizontalFit, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(FitMode, m_VerticalFit, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    // A cache filled by get_rectTransform and not serialized; it may be null or no longer live
    // when read directly.
    TRANSIL_DECLARE_FIELD(RectTransform*, m_Rect, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(DrivenRectTransformTracker, m_Tracker,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    FitMode get_horizontalFit() { return m_HorizontalFit; }
    void set_horizontalFit(FitMode value);
    FitMode get_verticalFit() { return m_VerticalFit; }
    void set_verticalFit(FitMode value);
    RectTransform* get_rectTransform();

    void OnEnableImpl() { SetDirty(); }
    void OnDisableImpl();
    // A size change from outside leads to a new rebuild request, so the fitted size is worked out
    // again.
    void OnRectTransformDimensionsChangeImpl() { SetDirty(); }
    void SetLayoutHorizontal() { Transil::CallVirtual<&ContentSizeFitter::SetLayoutHorizontalImpl>(this); }
    void SetLayoutVertical() { Transil::CallVirtual<&ContentSizeFitter::SetLayoutVerticalImpl>(this); }
    void SetLayoutHorizontalImpl();
    // Does not clear the tracker, since the horizontal pass just before has put its own entry
    // there.
    void SetLayoutVerticalImpl() { HandleSelfFittingAlongAxis(1); }
    void SetDirty();

private:
    void HandleSelfFittingAlongAxis(int32_t axis);
};

// Depends only on the rectangle, its parent and the ratio, never on layout elements, which is why
// it need not wait for a rebuild.
struct AspectRatioFitter : EventSystems::UIBehaviour {
    TRANSIL_CLASS(AspectRatioFitter);
    enum class AspectMode : int32_t {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };
    TRANSIL_DECLARE_FIELD(AspectMode, m_AspectMode, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    // Width divided by height: 2 is twice as wide as high, 0.5 twice as high as wide.
    TRANSIL_DECLARE_FIELD(float, m_AspectRatio, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(RectTransform*, m_Rect, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(DrivenRectTransformTracker, m_Tracker,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    // Starts at a square, because a ratio of 0 would be refused by UpdateRect and a newly chosen
    // mode would appear to do nothing.
    void Ctor() { m_AspectRatio = 1.0f; }
    AspectMode get_aspectMode() { return m_AspectMode; }
    void set_aspectMode(AspectMode value);
    float get_aspectRatio() { return m_AspectRatio; }
    void set_aspectRatio(float value);
    RectTransform* get_rectTransform();

    void OnEnableImpl() { SetDirty(); }
    void OnDisableImpl();
    // Goes straight to UpdateRect, which makes the IsActive check itself.
    void OnRectTransformDimensionsChangeImpl() { UpdateRect(); }
    void SetLayoutHorizontal() { Transil::CallVirtual<&AspectRatioFitter::SetLayoutHorizontalImpl>(this); }
    void SetLayoutVertical() { Transil::CallVirtual<&AspectRatioFitter::SetLayoutVerticalImpl>(this); }
    // The layout passes are left empty because the rectangle was already sized when its inputs
    // changed.
    void SetLayoutHorizontalImpl() {}
    void SetLayoutVerticalImpl() {}
    void SetDirty();

private:
    void UpdateRect();
    float GetSizeDeltaToProduceSize(float size, int32_t axis);
    Vector2 GetParentSize();
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::ContentSizeFitter::FitMode);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::AspectRatioFitter::AspectMode);
