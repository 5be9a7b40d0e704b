/*
 * Declares two cooperating components and keeps only the shortest method bodies inline. Each holds
 * its own scroll position in percent and announces changes through its own OnScroll event, which
 * passes the component itself so that a listener can read the new value from it. The link between
 * them runs one way: the area has a pointer to its bar, while the bar has none to an area.
 * Movement of the bar can therefore reach an area only from outside the bar, and ScrollBarMove has
 * the very signature that ScrollbarEvent calls.
 */
#pragma once
// Scrolling in the toolkit's UI: the scrollbar (sk2dUIScrollbar: a thumb along a track, step buttons with
// hold-to-repeat, the wheel over the track, a highlight bar) and the scrollable area (sk2dUIScrollableArea: a
// content object moved inside a window along one axis by its scrollbar, by swiping with inertia and a springy
// bounce past the ends, and by the wheel).
#include "Packages/SpriteToolkit/UI/UIControls.h"
#include "Packages/SpriteToolkit/UI/UIFeedback.h"
#include "Packages/SpriteToolkit/UI/UILayout.h"

namespace SpriteToolkit {

// The numbers are written out because both classes keep a scrollAxes field that is not marked
// kFieldNotSerialized. Renumbering or reordering would change the meaning of values already saved.
enum class ScrollAxes : int32_t { XAxis = 0, YAxis = 1 };

}  // namespace SpriteToolkit

// Stands at global scope with the fully qualified name, which is why the namespace is closed
// before it and reopened after it.
TRANSIL_DECLARE_ENUM(SpriteToolkit::ScrollAxes);

namespace SpriteToolkit {

// Both names are needed before their definitions: the event aliases below mention pointers to
// them, and the classes in turn have fields of those alias types.
struct sk2dUIScrollbar;
struct sk2dUIScrollableArea;
using ScrollbarEvent = Transil::Event<Transil::Action<sk2dUIScrollbar*>>;
using ScrollableAreaEvent = Transil::Event<Transil::Action<sk2dUIScrollableArea*>>;

// The world point under an item's current touch, at the item's depth, through the UI camera of `owner`.
Vector3 ScrollingClickWorldPos(VexilEngine::GameObject* owner, sk2dUIItem* item);

struct sk2dUIScrollbar : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIScrollbar);
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, barUIItem);
    TRANSIL_DECLARE_FIELD(float, scrollBarLength);
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, thumbBtn);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, thumbTransform);
    TRANSIL_DECLARE_FIELD(float, thumbLength);
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, upButton);
    // Runtime state rather than a setting: the flags keep it out of saved data, so it has to be
    // obtained again whenever the component is loaded.
    TRANSIL_DECLARE_FIELD(sk2dUIHoverItem*, hoverUpButton,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, downButton);
    TRANSIL_DECLARE_FIELD(sk2dUIHoverItem*, hoverDownButton,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, buttonUpDownScrollDistance);
    TRANSIL_DECLARE_FIELD(bool, allowScrollWheel);
    TRANSIL_DECLARE_FIELD(ScrollAxes, scrollAxes);
    TRANSIL_DECLARE_FIELD(sk2dUIProgressBar*, highlightProgressBar);
    // Private yet marked SerializeField, so it is saved with the component although other code
    // reaches it through get_BarLayoutItem and set_BarLayoutItem.
    TRANSIL_DECLARE_FIELD(sk2dUILayout*, barLayoutItem,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, isScrollThumbButtonDown, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isTrackHoverOver, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Not saved, so a loaded bar does not bring back its last position by itself.
    TRANSIL_DECLARE_FIELD(float, percent, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, moveThumbBtnOffset, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // StepButtonDown receives the direction as -1 for the up button and 1 for the down button, the
    // same signs that ScrollDirection takes.
    TRANSIL_DECLARE_FIELD(int32_t, scrollUpDownButtonState,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, timeOfUpDownButtonPressStart,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, repeatUpDownButtonHoldCounter,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnScrollMethodName);
    TRANSIL_DECLARE_FIELD(ScrollbarEvent, OnScroll);

    // A separate constant of the same name and value exists in sk2dUIScrollableArea; changing one
    // leaves the other as it was.
    static constexpr float WITHOUT_SCROLLBAR_FIXED_SCROLL_WHEEL_PERCENT = 0.1f;
    // The first wait is longer than the later ones, 0.55 against 0.45, so a short press is less
    // likely to count as a hold.
    static constexpr float INITIAL_TIME_TO_REPEAT_UP_DOWN_SCROLL_BUTTON_SCROLLING_ON_HOLD = 0.55f;
    static constexpr float TIME_TO_REPEAT_UP_DOWN_SCROLL_BUTTON_SCROLLING_ON_HOLD = 0.45f;

    void Ctor();
    // Returns the stored number without clamping, unlike the getter of the scrollable area, so
    // whatever writes percent decides the range that callers see.
    float get_Value() { return percent; }
    void set_Value(float value);
    void SetScrollPercentWithoutEvent(float value);
    VexilEngine::GameObject* get_SendMessageTarget();
    void set_SendMessageTarget(VexilEngine::GameObject* value);
    sk2dUILayout* get_BarLayoutItem() { return barLayoutItem; }
    void set_BarLayoutItem(sk2dUILayout* value);
    void ScrollUpFixed() { ScrollDirection(-1); }
    void ScrollDownFixed() { ScrollDirection(1); }
    void ScrollDirection(int32_t dir);
    void SetScrollThumbPosition();
    void ScrollToPosition(Vector3 worldPos);
    void Awake();
    // Places the thumb once at startup. SetScrollThumbPosition takes no arguments, so it works
    // from the component's own fields, which must be filled in by then.
    void Start() { SetScrollThumbPosition(); }
    void OnEnable();
    void OnDisable();
    void ScrollTrackButtonDown();
    void ScrollTrackButtonHoverOver();
    void ScrollTrackButtonHoverOut();
    void ScrollThumbButtonDown();
    void ScrollThumbButtonRelease();
    void ScrollUpButtonDown() { StepButtonDown(-1); }
    // Both release handlers end in the same call, which carries no direction. StepButtonUp
    // therefore cannot tell from its arguments which of the two buttons was let go.
    void ScrollUpButtonUp() { StepButtonUp(); }
    void ScrollDownButtonDown() { StepButtonDown(1); }
    void ScrollDownButtonUp() { StepButtonUp(); }
    void StepButtonDown(int32_t state);
    void StepButtonUp();
    void MoveScrollThumbButton();
    void TrackHoverScrollWheelChange(float delta);
    void CheckRepeatScrollUpDownButton();
    void LayoutReshaped(Vector3 dMin, Vector3 dMax);
};

struct sk2dUIScrollableArea : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIScrollableArea);
    // Can be read and changed from outside only through the property methods, because a change of
    // length has consequences beyond this field; see ContentLengthVisibleAreaLengthChange.
    TRANSIL_DECLARE_FIELD(float, contentLength,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(float, visibleAreaLength,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, contentContainer);
    TRANSIL_DECLARE_FIELD(sk2dUIScrollbar*, scrollBar);
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, backgroundUIItem);
    TRANSIL_DECLARE_FIELD(ScrollAxes, scrollAxes);
    TRANSIL_DECLARE_FIELD(bool, allowSwipeScrolling);
    TRANSIL_DECLARE_FIELD(bool, allowScrollWheel);
    TRANSIL_DECLARE_FIELD(sk2dUILayout*, backgroundLayoutItem,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(sk2dUILayoutContainer*, contentLayoutContainer,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, isBackgroundButtonDown, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isBackgroundButtonOver, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Press and content positions are kept in separate fields, all in local space, so they must
    // not be mixed with world points such as the one ScrollingClickWorldPos returns.
    TRANSIL_DECLARE_FIELD(Vector3, swipeScrollingPressDownStartLocalPos,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, swipeScrollingContentStartLocalPos,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, swipeScrollingContentDestLocalPos,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isSwipeScrollingInProgress,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, swipePrevScrollingContentPressLocalPos,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, swipeCurrVelocity, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, snapBackVelocity, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnScrollMethodName);
    // May lie outside 0 to 1, which is why get_Value clamps it. Code inside the class that needs
    // the overshoot has to read this field and not the property.
    TRANSIL_DECLARE_FIELD(float, percent, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(ScrollableAreaEvent, OnScroll);

    static constexpr float SWIPE_SCROLLING_FIRST_SCROLL_THRESHOLD = 0.02f;
    static constexpr float WITHOUT_SCROLLBAR_FIXED_SCROLL_WHEEL_PERCENT = 0.1f;

    void Ctor();
    float get_ContentLength() { return contentLength; }
    void set_ContentLength(float value);
    float get_VisibleAreaLength() { return visibleAreaLength; }
    void set_VisibleAreaLength(float value);
    // Takes the old and new value of both lengths, so one routine can serve a change of either;
    // the length that did not change is simply passed with equal old and new values.
    void ContentLengthVisibleAreaLengthChange(float prevContentLength, float newContentLength,
                                              float prevVisibleAreaLength, float newVisibleAreaLength);
    sk2dUILayout* get_BackgroundLayoutItem() { return backgroundLayoutItem; }
    void set_BackgroundLayoutItem(sk2dUILayout* value);
    sk2dUILayoutContainer* get_ContentLayoutContainer() { return contentLayoutContainer; }
    void set_ContentLayoutContainer(sk2dUILayoutContainer* value);
    VexilEngine::GameObject* get_SendMessageTarget();
    void set_SendMessageTarget(VexilEngine::GameObject* value);
    // Hides any overshoot from callers: a percent of 1.2 is reported as 1 and -0.25 as 0, while
    // the field itself keeps its value.
    float get_Value() { return VexilEngine::Mathf::Clamp01(percent); }
    void set_Value(float value);
    void SetScrollPercentWithoutEvent(float value);
    float MeasureContentLength();
    Vector3 get_ContentContainerOffset();
    void set_ContentContainerOffset(Vector3 value);
    // Returns nothing, so the result comes back through the elements of minMax. The array pointer
    // is passed by value, so the caller has to supply the array and keeps using that same one
    // afterwards.
    static void GetRendererBoundsInChildren(VexilEngine::Matrix4x4 rootWorldToLocal, Transil::Array<Vector3>* minMax,
                                            VexilEngine::Transform* t);
    // Deliberately callable with no effect: the body is empty, so calling it leaves the pressed
    // state of child items untouched.
    void UnpressAllUIItemChildren() {}
    void OnEnable();
    void OnDisable();
    // Settles the scrollbar's active state once at startup, before relying on any later change of
    // length to do it.
    void Start() { UpdateScrollbarActiveState(); }
    void BackgroundHoverOverScrollWheelChange(float delta);
    void ScrollBarMove(sk2dUIScrollbar* bar);
    void BackgroundButtonDown();
    void BackgroundButtonRelease();
    void BackgroundButtonHoverOver();
    // Clears only the hover flag. isBackgroundButtonDown is left alone, so a press that began on
    // the background outlasts the pointer leaving it.
    void BackgroundButtonHoverOut() { isBackgroundButtonOver = false; }
    void BackgroundOverUpdate();
    void UpdateSwipeScrollDestintationPosition();
    void LayoutReshaped(Vector3 dMin, Vector3 dMax);
    void ContentLayoutChangeCallback();
    void TargetOnScrollCallback();
    void UpdateScrollbarActiveState();
    void PositionContent();
    void EndBackgroundPress();
    Vector3 LocalClickPos();
    // The distance by which the content exceeds the window, not clamped: content 500 in a window
    // of 200 gives 300, equal lengths give 0, and content 150 in 200 gives -50. Zero or less means
    // everything fits, so check for that before dividing by the result.
    float ScrollRange() { return contentLength - visibleAreaLength; }
};

}  // namespace SpriteToolkit
