/*
 * Turns presses, drags, wheel turns and swipes into a scroll fraction, for a scrollbar with a
 * thumb and for an area whose content moves behind it. The bar reports to the area through
 * OnScroll, and the area answers with SetScrollPercentWithoutEvent, whose silence keeps the two
 * from calling each other forever. Work that runs every frame (thumb drag, button repeat, swipe)
 * is subscribed to the manager's OnInputUpdate while it lasts. Flags such as
 * isScrollThumbButtonDown record those subscriptions, so a flag and its handler must change
 * together. OnDisable has to take back what OnEnable and the presses added.
 */
#include "Packages/SpriteToolkit/UI/UIScrolling.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"

#include <cfloat>
#include <cmath>

using namespace VexilEngine;

// The numbers are written out here apart from the enum itself, so both must be changed together.
TRANSIL_DEFINE_ENUM(SpriteToolkit::ScrollAxes, "", "sk2dUIScrollAxes", "Packages")
{
    b.Value("XAxis", 0);
    b.Value("YAxis", 1);
}

namespace SpriteToolkit {

namespace {
using ReshapeAction = Transil::Action<Vector3, Vector3>;
using WheelAction = Transil::Action<float>;

// Lengths whose ratio cannot be taken: the bar is no longer than its thumb.
bool ScrollingDegenerate(float length) { return !(std::fabs(length) > 1e-6f); }
}  // namespace

// Turns the item's last touch from pixels into a world point at the item's own depth. Needs a UI
// camera for the owner, and an item that has been touched, since its stored touch is what gets
// read.
Vector3 ScrollingClickWorldPos(GameObject* owner, sk2dUIItem* item)
{
    Vector2 s = item->get_Touch().get_position();
    Camera* cam = Transil::CheckNull(sk2dUIManager::GetUICameraForControl(owner));
    float itemZ = item->get_transform()->get_position().z;
    // The third coordinate is the distance in front of the camera, which holds for a camera
    // looking along +z: an item at z = 0 and a camera at z = -10 give 10.
    Vector3 w = cam->ScreenToWorldPoint(Vector3{s.x, s.y, itemZ - cam->get_transform()->get_position().z});
    // Putting the item's exact z back keeps rounding from the camera's transform out of the
    // result.
    return Vector3{w.x, w.y, itemZ};
}

// sk2dUIScrollbar

void sk2dUIScrollbar::Ctor()
{
    buttonUpDownScrollDistance = 1.0f;
    allowScrollWheel = true;
    scrollAxes = ScrollAxes::YAxis;
    SendMessageOnScrollMethodName = Transil::String::New("");
}

// Raises the event and sends the message even when the value is unchanged. OnScroll handlers
// already read the new value but run before the thumb has moved. A handler that sets the value
// again re-enters this method, so one that mirrors values should use SetScrollPercentWithoutEvent.
void sk2dUIScrollbar::set_Value(float value)
{
    percent = Mathf::Clamp01(value);
    OnScroll.Raise(this);
    SetScrollThumbPosition();
    SendUIMessage(get_SendMessageTarget(), SendMessageOnScrollMethodName, this);
}

// Lets the scrollable area move the thumb without the change coming back to it through OnScroll.
void sk2dUIScrollbar::SetScrollPercentWithoutEvent(float value)
{
    percent = Mathf::Clamp01(value);
    SetScrollThumbPosition();
}

GameObject* sk2dUIScrollbar::get_SendMessageTarget()
{
    return Alive(barUIItem) ? barUIItem->sendMessageTarget : nullptr;
}

// The target is kept on the bar item, not here: without a live bar item the value is dropped and
// the getter returns null.
void sk2dUIScrollbar::set_SendMessageTarget(GameObject* value)
{
    if (Alive(barUIItem) && barUIItem->sendMessageTarget != value)
        barUIItem->sendMessageTarget = value;
}

void sk2dUIScrollbar::set_BarLayoutItem(sk2dUILayout* value)
{
    if (barLayoutItem == value)
        return;
    // A newly made delegate can remove one added earlier because delegates count as equal when
    // object and method match; OnDisable relies on the same rule.
    auto* handler = Transil::NewDelegate<ReshapeAction, &sk2dUIScrollbar::LayoutReshaped>(this);
    if (Alive(barLayoutItem))
        barLayoutItem->OnReshape -= handler;
    barLayoutItem = value;
    if (Alive(barLayoutItem))
        barLayoutItem->OnReshape += handler;
}

// Expects -1 or 1, or 0 for no movement. With a scroll distance of 1 a step is a tenth of the
// range, and set_Value clamps it, so 0.95 goes to 1 rather than 1.05. On the Y axis +1 raises the
// value; on the X axis it lowers it.
void sk2dUIScrollbar::ScrollDirection(int32_t dir)
{
    float step = float(dir) * 0.1f * buttonUpDownScrollDistance;
    set_Value(scrollAxes == ScrollAxes::XAxis ? percent - step : percent + step);
}

// The thumb travels the bar's length less its own. A bar of 10 with a thumb of 2 at 0.25 gives 8 *
// 0.25 = 2, placed at y = -2 because a vertical bar runs downwards from its origin. The other
// coordinates are kept.
void sk2dUIScrollbar::SetScrollThumbPosition()
{
    if (Alive(thumbTransform)) {
        float d = (scrollBarLength - thumbLength) * percent;
        Vector3 p = thumbTransform->get_localPosition();
        if (scrollAxes == ScrollAxes::XAxis)
            p.x = d;
        else if (scrollAxes == ScrollAxes::YAxis)
            p.y = -d;
        thumbTransform->set_localPosition(p);
    }
    if (Alive(highlightProgressBar))
        highlightProgressBar->set_Value(percent);
}

// Reverses SetScrollThumbPosition: for that bar of 10 and thumb of 2, a point at y = -6 gives 6 /
// 8 = 0.75. Points beyond either end are clamped in set_Value. The point is taken into the space
// of the thumb's parent, the one its local position is measured in.
void sk2dUIScrollbar::ScrollToPosition(Vector3 worldPos)
{
    Vector3 p = Transil::CheckNull(thumbTransform)->get_parent()->InverseTransformPoint(worldPos);
    float v = scrollAxes == ScrollAxes::XAxis ? p.x : (scrollAxes == ScrollAxes::YAxis ? -p.y : 0.0f);
    float length = scrollBarLength - thumbLength;
    // The helper tests for not greater than, so a NaN length is caught here as well.
    if (ScrollingDegenerate(length))
        return;  // a bar no longer than its thumb has no position to jump to: Value stays
    set_Value(v / length);
}

void sk2dUIScrollbar::Awake()
{
    // A button without a hover item leaves the field null, and the drag code checks for that
    // before use.
    if (Alive(upButton))
        hoverUpButton = upButton->GetComponent<sk2dUIHoverItem>();
    if (Alive(downButton))
        hoverDownButton = downButton->GetComponent<sk2dUIHoverItem>();
}

// Each subscription has its match in OnDisable. Changing one of these items while the bar is
// enabled would leave the handlers on the old item, except for the layout item, whose setter moves
// its handler over.
void sk2dUIScrollbar::OnEnable()
{
    if (Alive(barUIItem)) {
        barUIItem->OnDown += UIHandler<&sk2dUIScrollbar::ScrollTrackButtonDown>(this);
        barUIItem->OnHoverOver += UIHandler<&sk2dUIScrollbar::ScrollTrackButtonHoverOver>(this);
        barUIItem->OnHoverOut += UIHandler<&sk2dUIScrollbar::ScrollTrackButtonHoverOut>(this);
    }
    if (Alive(thumbBtn)) {
        thumbBtn->OnDown += UIHandler<&sk2dUIScrollbar::ScrollThumbButtonDown>(this);
        // The drag ends on OnRelease, not OnUp: OnUp already fires when the pointer slides off the
        // thumb with the button held, which would drop the thumb in mid-drag.
        thumbBtn->OnRelease += UIHandler<&sk2dUIScrollbar::ScrollThumbButtonRelease>(this);
    }
    if (Alive(upButton)) {
        upButton->OnDown += UIHandler<&sk2dUIScrollbar::ScrollUpButtonDown>(this);
        // OnUp is right for the step buttons, as it stops the repeat as soon as the pointer leaves
        // the button.
        upButton->OnUp += UIHandler<&sk2dUIScrollbar::ScrollUpButtonUp>(this);
    }
    if (Alive(downButton)) {
        downButton->OnDown += UIHandler<&sk2dUIScrollbar::ScrollDownButtonDown>(this);
        downButton->OnUp += UIHandler<&sk2dUIScrollbar::ScrollDownButtonUp>(this);
    }
    if (Alive(barLayoutItem))
        barLayoutItem->OnReshape += Transil::NewDelegate<ReshapeAction, &sk2dUIScrollbar::LayoutReshaped>(this);
}

void sk2dUIScrollbar::OnDisable()
{
    if (Alive(barUIItem)) {
        barUIItem->OnDown -= UIHandler<&sk2dUIScrollbar::ScrollTrackButtonDown>(this);
        barUIItem->OnHoverOver -= UIHandler<&sk2dUIScrollbar::ScrollTrackButtonHoverOver>(this);
        barUIItem->OnHoverOut -= UIHandler<&sk2dUIScrollbar::ScrollTrackButtonHoverOut>(this);
    }
    if (Alive(thumbBtn)) {
        thumbBtn->OnDown -= UIHandler<&sk2dUIScrollbar::ScrollThumbButtonDown>(this);
        thumbBtn->OnRelease -= UIHandler<&sk2dUIScrollbar::ScrollThumbButtonRelease>(this);
    }
    if (Alive(upButton)) {
        upButton->OnDown -= UIHandler<&sk2dUIScrollbar::ScrollUpButtonDown>(this);
        upButton->OnUp -= UIHandler<&sk2dUIScrollbar::ScrollUpButtonUp>(this);
    }
    if (Alive(downButton)) {
        downButton->OnDown -= UIHandler<&sk2dUIScrollbar::ScrollDownButtonDown>(this);
        downButton->OnUp -= UIHandler<&sk2dUIScrollbar::ScrollDownButtonUp>(this);
    }
    // The manager may already be gone during shutdown, and asking for it with get_Instance could
    // create another. The flags below are cleared either way, so that the next enable can
    // subscribe again.
    sk2dUIManager* manager = sk2dUIManager::get_Instance__NoCreate();
    bool hasManager = Alive(manager);
    if (isScrollThumbButtonDown) {
        if (hasManager)
            manager->OnInputUpdate -= UIHandler<&sk2dUIScrollbar::MoveScrollThumbButton>(this);
        isScrollThumbButtonDown = false;
    }
    if (isTrackHoverOver) {
        if (hasManager)
            manager->OnScrollWheelChange -=
                Transil::NewDelegate<WheelAction, &sk2dUIScrollbar::TrackHoverScrollWheelChange>(this);
        isTrackHoverOver = false;
    }
    if (scrollUpDownButtonState != 0) {
        if (hasManager)
            manager->OnInputUpdate -= UIHandler<&sk2dUIScrollbar::CheckRepeatScrollUpDownButton>(this);
        scrollUpDownButtonState = 0;
    }
    if (Alive(barLayoutItem))
        barLayoutItem->OnReshape -= Transil::NewDelegate<ReshapeAction, &sk2dUIScrollbar::LayoutReshaped>(this);
}

// Jumps straight to the pressed point instead of moving by a page.
void sk2dUIScrollbar::ScrollTrackButtonDown() { ScrollToPosition(ScrollingClickWorldPos(get_gameObject(), barUIItem)); }

// The bar listens to the wheel while the pointer is over it. The flag keeps a second hover call
// from adding the handler twice, which would double each step.
void sk2dUIScrollbar::ScrollTrackButtonHoverOver()
{
    if (!allowScrollWheel || isTrackHoverOver)
        return;
    sk2dUIManager::get_Instance()->OnScrollWheelChange +=
        Transil::NewDelegate<WheelAction, &sk2dUIScrollbar::TrackHoverScrollWheelChange>(this);
    isTrackHoverOver = true;
}

void sk2dUIScrollbar::ScrollTrackButtonHoverOut()
{
    // Tests the flag and not allowScrollWheel, so a handler added earlier comes off even if the
    // wheel was forbidden in the meantime.
    if (isTrackHoverOver)
        sk2dUIManager::get_Instance()->OnScrollWheelChange -=
            Transil::NewDelegate<WheelAction, &sk2dUIScrollbar::TrackHoverScrollWheelChange>(this);
    isTrackHoverOver = false;
}

void sk2dUIScrollbar::ScrollThumbButtonDown()
{
    if (!isScrollThumbButtonDown)
        sk2dUIManager::get_Instance()->OnInputUpdate += UIHandler<&sk2dUIScrollbar::MoveScrollThumbButton>(this);
    isScrollThumbButtonDown = true;
    Vector3 c = ScrollingClickWorldPos(get_gameObject(), thumbBtn);
    // Remembers how far from the thumb's origin it was gripped, so it does not jump to the
    // pointer: a thumb at y = 3 gripped at 2.8 keeps 0.2, which is added to the pointer's position
    // on every frame of the drag.
    moveThumbBtnOffset = Transil::CheckNull(thumbTransform)->get_position() - c;
    moveThumbBtnOffset.z = 0.0f;
    // Both step buttons are held in their hover state for the length of the drag, and the release
    // lets them go.
    if (Alive(hoverUpButton))
        hoverUpButton->set_IsOver(true);
    if (Alive(hoverDownButton))
        hoverDownButton->set_IsOver(true);
}

void sk2dUIScrollbar::MoveScrollThumbButton()
{
    ScrollToPosition(ScrollingClickWorldPos(get_gameObject(), thumbBtn) + moveThumbBtnOffset);
}

void sk2dUIScrollbar::ScrollThumbButtonRelease()
{
    if (isScrollThumbButtonDown)
        sk2dUIManager::get_Instance()->OnInputUpdate -= UIHandler<&sk2dUIScrollbar::MoveScrollThumbButton>(this);
    isScrollThumbButtonDown = false;
    if (Alive(hoverUpButton))
        hoverUpButton->set_IsOver(false);
    if (Alive(hoverDownButton))
        hoverDownButton->set_IsOver(false);
}

// The first step comes at once and repeats wait for the hold. Going from one button to the other
// without an up in between changes the direction and keeps the single subscription.
void sk2dUIScrollbar::StepButtonDown(int32_t state)
{
    // Real time is used so that holding a button also repeats while game time is stopped.
    timeOfUpDownButtonPressStart = Time::get_realtimeSinceStartup();
    repeatUpDownButtonHoldCounter = 0.0f;
    if (scrollUpDownButtonState == 0)
        sk2dUIManager::get_Instance()->OnInputUpdate +=
            UIHandler<&sk2dUIScrollbar::CheckRepeatScrollUpDownButton>(this);
    scrollUpDownButtonState = state;
    ScrollDirection(state);
}

void sk2dUIScrollbar::StepButtonUp()
{
    if (scrollUpDownButtonState != 0)
        sk2dUIManager::get_Instance()->OnInputUpdate -=
            UIHandler<&sk2dUIScrollbar::CheckRepeatScrollUpDownButton>(this);
    scrollUpDownButtonState = 0;
}

void sk2dUIScrollbar::CheckRepeatScrollUpDownButton()
{
    if (scrollUpDownButtonState == 0)
        return;
    // The first repeat once held for more than 0.55 s, then one every further 0.45 s.
    float held = Time::get_realtimeSinceStartup() - timeOfUpDownButtonPressStart;
    if (held <= INITIAL_TIME_TO_REPEAT_UP_DOWN_SCROLL_BUTTON_SCROLLING_ON_HOLD)
        return;
    // Counts the repeats owed by now. Held for 1.5 s: (1.5 - 0.55) / 0.45 is about 2.1, rounded
    // down to 2, plus the first makes 3.
    float due = 1.0f + std::floor((held - INITIAL_TIME_TO_REPEAT_UP_DOWN_SCROLL_BUTTON_SCROLLING_ON_HOLD) /
                                  TIME_TO_REPEAT_UP_DOWN_SCROLL_BUTTON_SCROLLING_ON_HOLD);
    // Loops so that a long frame catches up: if it spans two repeat times, both steps are made
    // now.
    while (repeatUpDownButtonHoldCounter < due) {
        repeatUpDownButtonHoldCounter += 1.0f;
        ScrollDirection(scrollUpDownButtonState);
    }
}

// Only the sign of the turn counts, so a delta of 3 moves as far as a delta of 1, and zero does
// nothing. Turning forward scrolls towards the start on the Y axis.
void sk2dUIScrollbar::TrackHoverScrollWheelChange(float delta)
{
    if (delta > 0.0f)
        ScrollDirection(-1);
    else if (delta < 0.0f)
        ScrollDirection(1);
}

// The arguments say how far each corner moved. A right edge moved by 1 and a left edge by -1
// lengthen a horizontal bar by 2.
void sk2dUIScrollbar::LayoutReshaped(Vector3 dMin, Vector3 dMax)
{
    scrollBarLength += scrollAxes == ScrollAxes::XAxis ? dMax.x - dMin.x : dMax.y - dMin.y;
}

// Handlers such as MoveScrollThumbButton are not listed: they are bound through member pointers
// and not looked up by name.
TRANSIL_DEFINE_CLASS(sk2dUIScrollbar, "", "sk2dUIScrollbar", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Value);
    TRANSIL_METHOD(set_Value);
    TRANSIL_METHOD(SetScrollPercentWithoutEvent);
    TRANSIL_METHOD(get_SendMessageTarget);
    TRANSIL_METHOD(set_SendMessageTarget);
    TRANSIL_METHOD(get_BarLayoutItem);
    TRANSIL_METHOD(set_BarLayoutItem);
    TRANSIL_METHOD(ScrollUpFixed);
    TRANSIL_METHOD(ScrollDownFixed);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
}

// sk2dUIScrollableArea

void sk2dUIScrollableArea::Ctor()
{
    // Equal lengths leave nothing to scroll, so a press starts no swipe until the content is made
    // longer than the visible part.
    contentLength = 1.0f;
    visibleAreaLength = 1.0f;
    scrollAxes = ScrollAxes::YAxis;
    allowSwipeScrolling = true;
    allowScrollWheel = true;
    SendMessageOnScrollMethodName = Transil::String::New("");
}

void sk2dUIScrollableArea::set_ContentLength(float value)
{
    ContentLengthVisibleAreaLengthChange(contentLength, value, visibleAreaLength, visibleAreaLength);
}

void sk2dUIScrollableArea::set_VisibleAreaLength(float value)
{
    ContentLengthVisibleAreaLengthChange(contentLength, contentLength, visibleAreaLength, value);
}

// Keeps the content where it is when a length changes, by working out the fraction anew. Content
// 10, view 4 and value 0.5 mean an offset of 3; with content 16 the value becomes 3 / 12 = 0.25.
// Equal new lengths give 0, which avoids a division by zero. A result above 1, after the content
// has shrunk, is clamped in set_Value and pulls the content back to its end.
void sk2dUIScrollableArea::ContentLengthVisibleAreaLengthChange(float prevContentLength, float newContentLength,
                                                                float prevVisibleAreaLength, float newVisibleAreaLength)
{
    float newValue = 0.0f;
    if (newContentLength - newVisibleAreaLength != 0.0f)
        newValue =
            (prevContentLength - prevVisibleAreaLength) * get_Value() / (newContentLength - newVisibleAreaLength);
    contentLength = newContentLength;
    visibleAreaLength = newVisibleAreaLength;
    UpdateScrollbarActiveState();
    set_Value(newValue);
}

void sk2dUIScrollableArea::UpdateScrollbarActiveState()
{
    if (!Alive(scrollBar))
        return;
    // Content that exactly fits hides the bar. Hiding it runs the bar's OnDisable, which also ends
    // a drag of its thumb.
    bool show = contentLength > visibleAreaLength;
    GameObject* go = scrollBar->get_gameObject();
    // The state is compared first, so that measuring again does not switch the bar on or off
    // without need.
    if (go->get_activeSelf() != show)
        go->SetActive(show);
}

void sk2dUIScrollableArea::set_BackgroundLayoutItem(sk2dUILayout* value)
{
    if (backgroundLayoutItem == value)
        return;
    // Moves the handler from the old layout item to the new one, so that a replaced background no
    // longer changes the visible length.
    auto* handler =
        Transil::NewDelegate<Transil::Action<Vector3, Vector3>, &sk2dUIScrollableArea::LayoutReshaped>(this);
    if (Alive(backgroundLayoutItem))
        backgroundLayoutItem->OnReshape -= handler;
    backgroundLayoutItem = value;
    if (Alive(backgroundLayoutItem))
        backgroundLayoutItem->OnReshape += handler;
}

void sk2dUIScrollableArea::set_ContentLayoutContainer(sk2dUILayoutContainer* value)
{
    if (contentLayoutContainer == value)
        return;
    // Once connected, each change of the container's contents updates the content length through
    // ContentLayoutChangeCallback.
    auto* handler = UIHandler<&sk2dUIScrollableArea::ContentLayoutChangeCallback>(this);
    if (Alive(contentLayoutContainer))
        contentLayoutContainer->OnChangeContent -= handler;
    contentLayoutContainer = value;
    if (Alive(contentLayoutContainer))
        contentLayoutContainer->OnChangeContent += handler;
}

GameObject* sk2dUIScrollableArea::get_SendMessageTarget()
{
    return Alive(backgroundUIItem) ? backgroundUIItem->sendMessageTarget : nullptr;
}

void sk2dUIScrollableArea::set_SendMessageTarget(GameObject* value)
{
    if (Alive(backgroundUIItem) && backgroundUIItem->sendMessageTarget != value)
        backgroundUIItem->sendMessageTarget = value;
}

// Stops a held drag as well as a glide after release. It avoids get_Instance because OnDisable
// comes through here too. Removing a handler that is not there must do no harm, since callers test
// the flags and not the subscription.
void sk2dUIScrollableArea::EndBackgroundPress()
{
    if (sk2dUIManager* manager = sk2dUIManager::get_Instance__NoCreate(); Alive(manager))
        manager->OnInputUpdate -= UIHandler<&sk2dUIScrollableArea::BackgroundOverUpdate>(this);
    isBackgroundButtonDown = false;
    isSwipeScrollingInProgress = false;
}

void sk2dUIScrollableArea::TargetOnScrollCallback()
{
    SendUIMessage(get_SendMessageTarget(), SendMessageOnScrollMethodName, this);
}

// Unlike the bar's setter, it raises events for a real change alone. The bar and the content are
// refreshed in any case, because the lengths may have changed while the fraction did not. OnScroll
// handlers run before the content has moved.
void sk2dUIScrollableArea::set_Value(float value)
{
    float v = Mathf::Clamp01(value);
    if (v != percent) {
        percent = v;
        OnScroll.Raise(this);
        // A value set from outside ends a running swipe; otherwise the next frame of the swipe
        // would overwrite it.
        if (isBackgroundButtonDown || isSwipeScrollingInProgress)
            EndBackgroundPress();
        TargetOnScrollCallback();
    }
    if (Alive(scrollBar))
        scrollBar->SetScrollPercentWithoutEvent(percent);
    PositionContent();
}

// Moves the bar and the content without telling anyone, and lets a running swipe go on.
void sk2dUIScrollableArea::SetScrollPercentWithoutEvent(float value)
{
    percent = Mathf::Clamp01(value);
    if (Alive(scrollBar))
        scrollBar->SetScrollPercentWithoutEvent(percent);
    PositionContent();
}

void sk2dUIScrollableArea::PositionContent()
{
    Vector3 offset = get_ContentContainerOffset();
    // A range of 6 at value 0.5 gives an offset of 3. The lower bound of 0 keeps content shorter
    // than the view at its start.
    float d = std::max(0.0f, ScrollRange() * get_Value());
    if (scrollAxes == ScrollAxes::XAxis)
        offset.x = d;
    else if (scrollAxes == ScrollAxes::YAxis)
        offset.y = d;
    set_ContentContainerOffset(offset);
}

// The offset grows as scrolling advances on either axis. Scrolling right moves the content left,
// so x is mirrored: local x = -3 is an offset of 3. Scrolling down moves the content up, so y
// keeps its sign. The setter below must mirror in the same way.
Vector3 sk2dUIScrollableArea::get_ContentContainerOffset()
{
    Vector3 p = Transil::CheckNull(contentContainer)->get_transform()->get_localPosition();
    return Vector3{-p.x, p.y, p.z};
}

void sk2dUIScrollableArea::set_ContentContainerOffset(Vector3 value)
{
    Transil::CheckNull(contentContainer)->get_transform()->set_localPosition(Vector3{-value.x, value.y, value.z});
}

// Walks the tree and widens one shared pair of corners, entry 0 the lowest and entry 1 the
// highest, measured in the root's space. Objects without a mesh add nothing themselves, but their
// children are still visited.
void sk2dUIScrollableArea::GetRendererBoundsInChildren(Matrix4x4 rootWorldToLocal, Transil::Array<Vector3>* minMax,
                                                       Transform* t)
{
    static const Vector3 kBoxExtents[8] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                           {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    MeshFilter* filter = t->GetComponent<MeshFilter>();
    if (Alive(filter)) {
        Mesh* mesh = filter->get_sharedMesh();
        if (mesh != nullptr && Alive(mesh)) {
            Bounds b = mesh->get_bounds();
            // Takes mesh points by way of the world into the root's space. All eight corners are
            // needed, because under a rotation any of them can become the outermost one.
            Matrix4x4 m = rootWorldToLocal * t->get_localToWorldMatrix();
            for (const Vector3& e : kBoxExtents) {
                Vector3 p = m.MultiplyPoint(b.get_center() + Vector3::Scale(b.get_extents(), e));
                (*minMax)[0] = Vector3::Min((*minMax)[0], p);
                (*minMax)[1] = Vector3::Max((*minMax)[1], p);
            }
        }
    }
    for (int32_t i = 0; i < t->get_childCount(); ++i) {
        if (t->get_gameObject()->get_activeSelf())
            GetRendererBoundsInChildren(rootWorldToLocal, minMax, t->GetChild(i));
    }
}

float sk2dUIScrollableArea::MeasureContentLength()
{
    // The start values lie beyond any real point, so the first corner found replaces both.
    const Vector3 start0{FLT_MAX, FLT_MAX, FLT_MAX};
    const Vector3 start1{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    auto* minMax = Transil::Array<Vector3>::New(2);
    (*minMax)[0] = start0;
    (*minMax)[1] = start1;
    Transform* t = Transil::CheckNull(contentContainer)->get_transform();
    GetRendererBoundsInChildren(t->get_worldToLocalMatrix(), minMax, t);
    Vector3 lo = (*minMax)[0];
    Vector3 hi = (*minMax)[1];
    // Exact comparison is sound here, as the start values stay bit for bit the same unless a mesh
    // corner replaces them.
    bool moved = (lo.x != start0.x || lo.y != start0.y || lo.z != start0.z) &&
                 (hi.x != start1.x || hi.y != start1.y || hi.z != start1.z);
    if (!moved) {
        Debug::LogError(Transil::String::New("Unable to measure content length"));
        // Nine tenths of the view is shorter than the view, so content that could not be measured
        // does not scroll.
        return visibleAreaLength * 0.9f;
    }
    // The container's origin is counted in, because offsets start there: content from y = -8 to -2
    // measures 8, not 6, or its last part could never be reached.
    lo = Vector3::Min(lo, Vector3{0, 0, 0});
    hi = Vector3::Max(hi, Vector3{0, 0, 0});
    return scrollAxes == ScrollAxes::YAxis ? hi.y - lo.y : hi.x - lo.x;
}

void sk2dUIScrollableArea::OnEnable()
{
    sk2dUIManager::get_Instance()->OnScrollWheelChange +=
        Transil::NewDelegate<WheelAction, &sk2dUIScrollableArea::BackgroundHoverOverScrollWheelChange>(this);
    if (Alive(scrollBar))
        scrollBar->OnScroll +=
            Transil::NewDelegate<Transil::Action<sk2dUIScrollbar*>, &sk2dUIScrollableArea::ScrollBarMove>(this);
    if (Alive(backgroundUIItem)) {
        Debug::Log(Transil::String::New("Plugged in bg item"));
        backgroundUIItem->OnDown += UIHandler<&sk2dUIScrollableArea::BackgroundButtonDown>(this);
        // As with the bar's thumb, OnRelease is used so that a swipe survives the finger sliding
        // off the background.
        backgroundUIItem->OnRelease += UIHandler<&sk2dUIScrollableArea::BackgroundButtonRelease>(this);
        backgroundUIItem->OnHoverOver += UIHandler<&sk2dUIScrollableArea::BackgroundButtonHoverOver>(this);
        backgroundUIItem->OnHoverOut += UIHandler<&sk2dUIScrollableArea::BackgroundButtonHoverOut>(this);
    }
    if (Alive(backgroundLayoutItem))
        backgroundLayoutItem->OnReshape +=
            Transil::NewDelegate<Transil::Action<Vector3, Vector3>, &sk2dUIScrollableArea::LayoutReshaped>(this);
    if (Alive(contentLayoutContainer))
        contentLayoutContainer->OnChangeContent += UIHandler<&sk2dUIScrollableArea::ContentLayoutChangeCallback>(this);
}

void sk2dUIScrollableArea::OnDisable()
{
    sk2dUIManager* manager = sk2dUIManager::get_Instance__NoCreate();
    bool hasManager = Alive(manager);
    auto* wheel = Transil::NewDelegate<WheelAction, &sk2dUIScrollableArea::BackgroundHoverOverScrollWheelChange>(this);
    if (hasManager)
        manager->OnScrollWheelChange -= wheel;
    if (Alive(scrollBar))
        scrollBar->OnScroll -=
            Transil::NewDelegate<Transil::Action<sk2dUIScrollbar*>, &sk2dUIScrollableArea::ScrollBarMove>(this);
    if (Alive(backgroundUIItem)) {
        backgroundUIItem->OnDown -= UIHandler<&sk2dUIScrollableArea::BackgroundButtonDown>(this);
        backgroundUIItem->OnRelease -= UIHandler<&sk2dUIScrollableArea::BackgroundButtonRelease>(this);
        backgroundUIItem->OnHoverOver -= UIHandler<&sk2dUIScrollableArea::BackgroundButtonHoverOver>(this);
        backgroundUIItem->OnHoverOut -= UIHandler<&sk2dUIScrollableArea::BackgroundButtonHoverOut>(this);
    }
    if (isBackgroundButtonOver) {
        if (hasManager)
            manager->OnScrollWheelChange -= wheel;
        isBackgroundButtonOver = false;
    }
    // The press must be ended here, or the manager would go on calling a disabled area.
    if (isBackgroundButtonDown || isSwipeScrollingInProgress)
        EndBackgroundPress();
    if (Alive(backgroundLayoutItem))
        backgroundLayoutItem->OnReshape -=
            Transil::NewDelegate<Transil::Action<Vector3, Vector3>, &sk2dUIScrollableArea::LayoutReshaped>(this);
    if (Alive(contentLayoutContainer))
        contentLayoutContainer->OnChangeContent -= UIHandler<&sk2dUIScrollableArea::ContentLayoutChangeCallback>(this);
    // Speed left over from a swipe must not start the content gliding when the area is enabled
    // again.
    swipeCurrVelocity = 0.0f;
}

void sk2dUIScrollableArea::BackgroundHoverOverScrollWheelChange(float delta)
{
    if (delta > 0.0f) {
        // Steps through the bar when there is one, so the bar's own step size applies and the new
        // value returns through ScrollBarMove. Without a bar a fixed fraction is used.
        if (Alive(scrollBar))
            scrollBar->ScrollDirection(-1);
        else
            set_Value(get_Value() - WITHOUT_SCROLLBAR_FIXED_SCROLL_WHEEL_PERCENT);
    } else if (delta < 0.0f) {
        if (Alive(scrollBar))
            scrollBar->ScrollDirection(1);
        else
            set_Value(get_Value() + WITHOUT_SCROLLBAR_FIXED_SCROLL_WHEEL_PERCENT);
    }
}

void sk2dUIScrollableArea::ScrollBarMove(sk2dUIScrollbar* bar)
{
    set_Value(bar->get_Value());
    // A changed value has already ended the swipe in set_Value; these lines see to a value that
    // stayed the same. The flag has to be cleared first, because BackgroundButtonRelease
    // unsubscribes only when no swipe is in progress.
    isSwipeScrollingInProgress = false;
    if (isBackgroundButtonDown)
        BackgroundButtonRelease();
}

// Working in the area's own space means that drag lengths and speeds compare directly with the
// content and view lengths, whatever the scale of the parents.
Vector3 sk2dUIScrollableArea::LocalClickPos()
{
    return get_transform()->InverseTransformPoint(ScrollingClickWorldPos(get_gameObject(), backgroundUIItem));
}

void sk2dUIScrollableArea::BackgroundButtonDown()
{
    if (!allowSwipeScrolling || !(contentLength > visibleAreaLength))
        return;
    // After a release the handler may still be subscribed for the glide, so it is added only when
    // neither flag is set; twice would run the swipe twice a frame.
    if (!isBackgroundButtonDown && !isSwipeScrollingInProgress)
        sk2dUIManager::get_Instance()->OnInputUpdate += UIHandler<&sk2dUIScrollableArea::BackgroundOverUpdate>(this);
    Vector3 p = LocalClickPos();
    swipeScrollingPressDownStartLocalPos = p;
    swipePrevScrollingContentPressLocalPos = p;
    swipeScrollingContentStartLocalPos = get_ContentContainerOffset();
    swipeScrollingContentDestLocalPos = swipeScrollingContentStartLocalPos;
    isBackgroundButtonDown = true;
    // Pressing stops a glide at once. The swipe flag stays set, so content caught while gliding
    // follows the finger without having to pass the threshold again.
    swipeCurrVelocity = 0.0f;
}

void sk2dUIScrollableArea::BackgroundButtonRelease()
{
    if (!allowSwipeScrolling)
        return;
    // If a swipe is under way the handler stays on, for the glide and the snap back;
    // BackgroundOverUpdate removes it when the content comes to rest.
    if (isBackgroundButtonDown && !isSwipeScrollingInProgress)
        sk2dUIManager::get_Instance()->OnInputUpdate -= UIHandler<&sk2dUIScrollableArea::BackgroundOverUpdate>(this);
    isBackgroundButtonDown = false;
}

void sk2dUIScrollableArea::BackgroundButtonHoverOver()
{
    if (allowScrollWheel && !isBackgroundButtonOver) {
        Debug::Log(Transil::String::New("Got a hover over"));
        isBackgroundButtonOver = true;
    }
}

void sk2dUIScrollableArea::UpdateSwipeScrollDestintationPosition()
{
    Vector3 c = LocalClickPos();
    // Measured from where the press began and not from the last frame, so small errors do not add
    // up. x is then turned round to match the mirrored offset.
    Vector3 move = c - swipeScrollingPressDownStartLocalPos;
    move.x = -move.x;
    float moveDiff = 0.0f;
    if (scrollAxes == ScrollAxes::XAxis) {
        moveDiff = move.x;
        swipeCurrVelocity = -(c.x - swipePrevScrollingContentPressLocalPos.x);
    } else if (scrollAxes == ScrollAxes::YAxis) {
        moveDiff = move.y;
        swipeCurrVelocity = c.y - swipePrevScrollingContentPressLocalPos.y;
    }
    // Small movements still count as a tap. Past the threshold the press becomes a swipe, and
    // presses on the background's children are cleared once, on this change.
    if (!isSwipeScrollingInProgress && std::fabs(moveDiff) > SWIPE_SCROLLING_FIRST_SCROLL_THRESHOLD) {
        isSwipeScrollingInProgress = true;
        sk2dUIManager::get_Instance()->OverrideClearAllChildrenPresses(backgroundUIItem);
    }
    if (isSwipeScrollingInProgress) {
        // The content's start plus the finger's move gives the target. The two axes that do not
        // scroll are taken from the current position, so a slanted swipe does not push the content
        // sideways.
        Vector3 dest = swipeScrollingContentStartLocalPos + move;
        Vector3 current = get_ContentContainerOffset();
        dest.z = current.z;
        if (scrollAxes == ScrollAxes::XAxis)
            dest.y = current.y;
        else
            dest.x = current.x;
        swipeScrollingContentDestLocalPos = dest;
        swipePrevScrollingContentPressLocalPos = c;
    }
}

// Runs each frame from the press until the content rests. While held, the content follows the
// finger and resists beyond the ends. After release it first snaps back if outside its range,
// otherwise glides on and slows down, and at rest the method unsubscribes itself.
void sk2dUIScrollableArea::BackgroundOverUpdate()
{
    if (isBackgroundButtonDown)
        UpdateSwipeScrollDestintationPosition();
    if (!isSwipeScrollingInProgress)
        return;
    const float range = ScrollRange();
    const bool xAxis = scrollAxes == ScrollAxes::XAxis;
    const bool yAxis = scrollAxes == ScrollAxes::YAxis;
    float d = xAxis ? swipeScrollingContentDestLocalPos.x : (yAxis ? swipeScrollingContentDestLocalPos.y : 0.0f);
    auto store = [&](float value) {
        if (xAxis)
            swipeScrollingContentDestLocalPos.x = value;
        else if (yAxis)
            swipeScrollingContentDestLocalPos.y = value;
    };
    // Guards against dividing by an empty range. The result is not clamped: pulled past the start,
    // an offset of -0.5 with a range of 6 gives about -0.08, and OnScroll handlers can read such a
    // value.
    auto fraction = [range](float value) { return range > Mathf::Epsilon ? value / range : 0.0f; };
    float newPercent = percent;
    if (isBackgroundButtonDown) {
        if (d < 0.0f) {
            // Takes back part of the pull, more the further it goes: -2 with a view of 4 becomes
            // -2 + 0.25 = -1.75. The check after it stops a strong correction from crossing the
            // edge.
            d += (d / visibleAreaLength) * -0.5f;
            if (d > 0.0f)
                d = 0.0f;
        } else if (d > range) {
            // The same at the far end: 8 with a range of 6 and a view of 4 is 2 beyond and becomes
            // 7.75.
            d += ((d - range) / visibleAreaLength) * -0.5f;
            if (d < range)
                d = range;
        }
        store(d);
        newPercent = fraction(d);
    } else {
        // Tied to the view's size so that coming to rest looks alike at any scale; a view of 4
        // gives 0.004.
        const float threshold = visibleAreaLength * 0.001f;
        const float dt = sk2dUITime::get_deltaTime();
        if (d < 0.0f || d > range) {
            float target = d < 0.0f ? 0.0f : range;
            // snapBackVelocity carries the speed from frame to frame and must not be reset while
            // the snap is running. INFINITY means no upper speed limit.
            d = Mathf::SmoothDamp(d, target, snapBackVelocity, 0.05f, INFINITY, dt);
            if (std::fabs(snapBackVelocity) < threshold) {
                snapBackVelocity = 0.0f;
                d = target;
            }
            // Any glide ends at the edge; otherwise it would push the content out again once it
            // had snapped back.
            swipeCurrVelocity = 0.0f;
        } else if (swipeCurrVelocity != 0.0f) {
            // The speed is the last move measured during the drag, scaled by frame time. A speed
            // of 0.1 in a frame of 0.02 s moves the content 0.04 and then drops by a twentieth to
            // 0.095.
            d += swipeCurrVelocity * dt * 20.0f;
            if (swipeCurrVelocity > threshold || swipeCurrVelocity < -threshold)
                swipeCurrVelocity = Mathf::Lerp(swipeCurrVelocity, 0.0f, dt * 2.5f);
            else
                swipeCurrVelocity = 0.0f;
        } else {
            isSwipeScrollingInProgress = false;
            sk2dUIManager::get_Instance()->OnInputUpdate -=
                UIHandler<&sk2dUIScrollableArea::BackgroundOverUpdate>(this);
        }
        store(d);
        newPercent = fraction(d);
    }
    if (newPercent != percent) {
        percent = newPercent;
        // Here the content moves before the event is raised, the opposite order to set_Value.
        set_ContentContainerOffset(swipeScrollingContentDestLocalPos);
        OnScroll.Raise(this);
        TargetOnScrollCallback();
    }
    if (Alive(scrollBar)) {
        Vector3 offset = get_ContentContainerOffset();
        // The bar clamps what it is given, so its thumb stops at the end while the content is
        // pulled beyond it.
        scrollBar->SetScrollPercentWithoutEvent(xAxis ? fraction(offset.x) : (yAxis ? fraction(offset.y) : percent));
    }
}

// Goes through the length setter, so the content keeps its offset and the bar is shown or hidden
// to suit the new size.
void sk2dUIScrollableArea::LayoutReshaped(Vector3 dMin, Vector3 dMax)
{
    float change = scrollAxes == ScrollAxes::XAxis ? dMax.x - dMin.x : dMax.y - dMin.y;
    set_VisibleAreaLength(visibleAreaLength + change);
}

void sk2dUIScrollableArea::ContentLayoutChangeCallback()
{
    // No null check is needed while this runs as the container's own event; calling it without a
    // container would fail.
    Vector2 inner = contentLayoutContainer->GetInnerSize();
    set_ContentLength(scrollAxes == ScrollAxes::XAxis ? inner.x : inner.y);
}

// As for the bar, press and swipe handlers are left out, being bound by member pointer.
TRANSIL_DEFINE_CLASS(sk2dUIScrollableArea, "", "sk2dUIScrollableArea", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_ContentLength);
    TRANSIL_METHOD(set_ContentLength);
    TRANSIL_METHOD(get_VisibleAreaLength);
    TRANSIL_METHOD(set_VisibleAreaLength);
    TRANSIL_METHOD(ContentLengthVisibleAreaLengthChange);
    TRANSIL_METHOD(get_BackgroundLayoutItem);
    TRANSIL_METHOD(set_BackgroundLayoutItem);
    TRANSIL_METHOD(get_ContentLayoutContainer);
    TRANSIL_METHOD(set_ContentLayoutContainer);
    TRANSIL_METHOD(get_SendMessageTarget);
    TRANSIL_METHOD(set_SendMessageTarget);
    TRANSIL_METHOD(get_Value);
    TRANSIL_METHOD(set_Value);
    TRANSIL_METHOD(SetScrollPercentWithoutEvent);
    TRANSIL_METHOD(MeasureContentLength);
    TRANSIL_METHOD(get_ContentContainerOffset);
    TRANSIL_METHOD(set_ContentContainerOffset);
    TRANSIL_METHOD(UnpressAllUIItemChildren);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
}

}  // namespace SpriteToolkit
