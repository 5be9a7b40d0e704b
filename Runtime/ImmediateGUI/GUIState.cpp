/*
 * Holds what GUI code reads and changes during a call: control IDs, keyboard focus, and the clip
 * stack that turns the mouse position into local coordinates. A call is enclosed by BeginOnGUI and
 * EndOnGUI for the clips and by BeginObject and EndObject for the object's own state. While it
 * runs, GetControlID hands out IDs that stay the same between calls and, on key presses, notes the
 * focusable controls around the focused one. NextKeyboardControl later reads those notes to move
 * the focus.
 */
#include "Runtime/ImmediateGUI/GUIState.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/ImmediateGUI/GUIStyleDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

std::unique_ptr<GUIState> s_GUIState;
// Separate from the state object, so numbering carries on when the GUI state is destroyed and
// created again.
GUIControlIDSource s_ControlIDSource;

bool RectContains(const Rectf& rect, const Vector2f& point)
{
    // The left and top edges belong to the rectangle, the right and bottom ones do not: with x 0
    // and width 10, 0 is inside and 10 is outside. An empty rectangle contains no point.
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// The point through a projective matrix; (0, 0) when the divisor vanishes.
Vector2f TransformGUIPoint(const Matrix4x4f& m, const Vector2f& p)
{
    // The point is taken to lie at z = 0, so the matrix's third column plays no part.
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}

}  // namespace

// ---- Object state and keyboard navigation ----

void ObjectGUIState::ResetForCall()
{
    // Clears only the notes of one call, with -1 for "none". The control list stays, and rewinding
    // the cursor lets the next call match the same IDs again.
    tabPhase = kSearching;
    firstFocusable = -1;
    lastFocusable = -1;
    beforeFocus = -1;
    afterFocus = -1;
    hasFocus = false;
    cursor = 0;
}

// Picks the control that Tab moves to, from the notes of the last KeyDown call, with the states in
// depth order. A neighbour in the focused object wins; otherwise the other objects are searched
// with wrapping. The result is 0 when nothing is focusable.
SInt32 NextKeyboardControl(const std::vector<ObjectGUIState*>& states, int direction)
{
    const int count = int(states.size());
    if (count == 0)
        return 0;
    int focused = -1;
    for (int i = 0; i < count; ++i) {
        if (states[size_t(i)]->hasFocus) {
            focused = i;
            break;
        }
    }
    if (direction >= 0) {
        if (focused >= 0 && states[size_t(focused)]->afterFocus != -1)
            return states[size_t(focused)]->afterFocus;
        // The search starts after the focused object and reaches that object last, so a lone
        // object wraps to its own first control.
        const int start = focused >= 0 ? focused + 1 : 0;
        for (int step = 0; step < count; ++step) {
            const ObjectGUIState* state = states[size_t((start + step) % count)];
            if (state->firstFocusable != -1)
                return state->firstFocusable;
        }
        return 0;
    }
    if (focused >= 0 && states[size_t(focused)]->beforeFocus != -1)
        return states[size_t(focused)]->beforeFocus;
    const int start = focused >= 0 ? focused - 1 : count - 1;
    for (int step = 0; step < count; ++step) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second remainder. With 3 states and the first focused, start is -1 and the index becomes
        // 2.
        const ObjectGUIState* state = states[size_t(((start - step) % count + count) % count)];
        if (state->lastFocusable != -1)
            return state->lastFocusable;
    }
    return 0;
}

// ---- Clip stack ----

void GUIClipState::BeginOnGUI(GUIEventRecord& event)
{
    // Both absolute positions are kept because ApplyTop overwrites the event's own fields with
    // local values; EndOnGUI puts them back.
    m_AbsoluteMousePosition = event.m_MousePosition;
    m_PreviousAbsoluteMousePosition = event.m_MousePosition - event.m_Delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Stack.clear();
    GUIClip base;
    // The base clip's offset of 10000 cancels its corner at -10000, so the content origin is (0,
    // 0) and unclipped GUI code sees the mouse position unchanged.
    base.physicalRect = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    base.pushedRect = base.physicalRect;
    base.originOffset = Vector2f(10000.0f, 10000.0f);
    base.scrollOffset = Vector2f(0.0f, 0.0f);
    base.renderOffset = Vector2f(0.0f, 0.0f);
    m_Stack.push_back(base);
    ApplyTop(event);
}

void GUIClipState::EndOnGUI(GUIEventRecord& event)
{
    if (m_Stack.size() != 1 && event.m_Type != kGUIEventIgnore && event.m_Type != kGUIEventUsed) {
        VEXIL_FAIL_IF(m_Stack.empty(),
                      "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
        VEXIL_ERROR("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // Removes one clip only; whatever is left over is cleared by the next BeginOnGUI.
    if (!m_Stack.empty())
        m_Stack.pop_back();
    event.m_MousePosition = m_AbsoluteMousePosition;
    event.m_Delta = m_AbsoluteMousePosition - m_PreviousAbsoluteMousePosition;
}

void GUIClipState::Push(GUIEventRecord& event, const Rectf& screenRect, const Vector2f& scrollOffset,
                        const Vector2f& renderOffset, bool resetOffset)
{
    VEXIL_FAIL_IF(m_Stack.empty(), "GUIClip pushing empty stack not allowed.");
    // Copied, because push_back may move the stack's storage and leave a reference to the old top
    // dangling.
    const GUIClip parent = m_Stack.back();
    const Rectf& p = parent.physicalRect;
    const float left = p.x + parent.originOffset.x + screenRect.x;
    const float top = p.y + parent.originOffset.y + screenRect.y;

    GUIClip clip;
    clip.pushedRect = screenRect;
    // The new clip is cut to its parent, and the inner max keeps the size from going negative.
    // With a parent from 0 to 100 and a child at 150 of width 50, the right edge becomes 150 and
    // the width 0.
    clip.physicalRect.x = std::max(left, p.x);
    clip.physicalRect.width =
        std::max(clip.physicalRect.x, std::min(left + screenRect.width, p.x + p.width)) - clip.physicalRect.x;
    clip.physicalRect.y = std::max(top, p.y);
    clip.physicalRect.height =
        std::max(clip.physicalRect.y, std::min(top + screenRect.height, p.y + p.height)) - clip.physicalRect.y;
    // Makes up for what was cut off at the left or top. A child at -20 in a parent at 0 starts
    // physically at 0 with offset -20, so its content still begins at -20.
    clip.originOffset =
        Vector2f(scrollOffset.x + (left < p.x ? left - p.x : 0.0f), scrollOffset.y + (top < p.y ? top - p.y : 0.0f));
    clip.scrollOffset = parent.scrollOffset + clip.originOffset;
    // A reset starts the render offset from this clip's own position instead of adding to the
    // parent's.
    if (resetOffset)
        clip.renderOffset = clip.originOffset + Vector2f(clip.physicalRect.x, clip.physicalRect.y) + renderOffset;
    else
        clip.renderOffset = parent.renderOffset + renderOffset;
    m_Stack.push_back(clip);
    ApplyTop(event);
}

void GUIClipState::Pop(GUIEventRecord& event)
{
    // The base clip can't be popped here; it belongs to EndOnGUI.
    VEXIL_FAIL_IF(m_Stack.size() < 2, "Invalid GUIClip stack popping");
    m_Stack.pop_back();
    ApplyTop(event);
}

void GUIClipState::ApplyTop(GUIEventRecord& event)
{
    const GUIClip& top = m_Stack.back();
    // In local coordinates: an offset of -20 means that the visible part starts at 20.
    m_VisibleRect = Rectf(-top.originOffset.x, -top.originOffset.y, top.physicalRect.width, top.physicalRect.height);
    // Computed from the absolute position each time, so Pop restores the parent's coordinates
    // exactly.
    const Vector2f absolute = TransformGUIPoint(m_InverseMatrix, m_AbsoluteMousePosition);
    m_MouseInside = RectContains(top.physicalRect, absolute) ? 1 : 0;
    const Vector2f contentOrigin = Vector2f(top.physicalRect.x, top.physicalRect.y) + top.originOffset;
    event.m_MousePosition = absolute - contentOrigin;
    // A scroll event keeps the delta it came with, since that does not follow from two mouse
    // positions.
    if (event.m_Type != kGUIEventScrollWheel) {
        const Vector2f previous = TransformGUIPoint(m_InverseMatrix, m_PreviousAbsoluteMousePosition) - contentOrigin;
        event.m_Delta = event.m_MousePosition - previous;
    }
    if (event.m_Type == kGUIEventRepaint)
        LoadGUIClipTransform(top, m_Matrix, m_VisibleRect);
}

// The inverse of Clip. Both only shift by the top clip's content origin, and neither applies the
// matrix.
Vector2f GUIClipState::Unclip(const Vector2f& point) const
{
    if (m_Stack.empty())
        return point;
    const GUIClip& top = m_Stack.back();
    return point + Vector2f(top.physicalRect.x, top.physicalRect.y) + top.originOffset;
}

Vector2f GUIClipState::Clip(const Vector2f& screenPoint) const
{
    if (m_Stack.empty())
        return screenPoint;
    const GUIClip& top = m_Stack.back();
    return screenPoint - Vector2f(top.physicalRect.x, top.physicalRect.y) - top.originOffset;
}

// ---- GUI state ----

GUIState::GUIState() : idSource(&s_ControlIDSource) {}

void GUIState::BeginObject(ObjectGUIState& state)
{
    objectState = &state;
    color = backgroundColor = contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    enabled = true;
    changed = false;
    // The default for GUI code that sets no depth. EndObject leaves the field alone, so the pass
    // can read it after the call.
    depth = 1;
    state.ResetForCall();
    ++nesting;
}

void GUIState::EndObject()
{
    objectState = nullptr;
    --nesting;
}

SInt32 GUIState::GetControlID(SInt32 hint, SInt32 focusType)
{
    // Outside an object there is no list to match against, so each request gets a new ID.
    if (objectState == nullptr)
        return idSource->nextID++;
    const GUIEventRecord& event = GetCurrentEvent();
    // Returns before the cursor or the tab notes change.
    if (event.m_Type == kGUIEventUsed)
        return -1;
    const bool focusable = focusType == kGUIFocusKeyboard || focusType > kGUIFocusPassive;
    ObjectGUIState& state = *objectState;
    SInt32 id = 0;
    // Only records from the cursor on are considered. With hints 5, 7, 5, a request for 7 takes
    // the second record, and a following request for 5 takes the third.
    for (size_t i = state.cursor; i < state.controlList.size(); ++i) {
        if (state.controlList[i].hint == hint) {
            state.cursor = i + 1;
            id = state.controlList[i].id;
            break;
        }
    }
    // Here 0 means no match. The new record goes to the end and the cursor moves behind it.
    if (id == 0) {
        id = idSource->nextID++;
        state.controlList.push_back(GUIControlIDRecord{hint, id, focusable});
        state.cursor = state.controlList.size();
    }
    // With focusable IDs 11, 12, 13 and 12 focused, the notes read first 11, before 11, after 13,
    // last 13. If 11 is focused, before stays -1.
    if (event.m_Type == kGUIEventKeyDown && focusable) {
        if (state.tabPhase == ObjectGUIState::kFoundFocus) {
            state.afterFocus = id;
            state.tabPhase = ObjectGUIState::kFoundAfterFocus;
        } else if (state.tabPhase == ObjectGUIState::kSearching) {
            if (state.firstFocusable == -1)
                state.firstFocusable = id;
            if (id == keyboardControl) {
                state.tabPhase = ObjectGUIState::kFoundFocus;
                state.hasFocus = true;
            } else {
                state.beforeFocus = id;
            }
        }
        state.lastFocusable = id;
    }
    return id;
}

SInt64 GUIState::GetFilteredEventType() const
{
    const SInt64 type = m_CurrentEvent->m_Type;
    const bool click = type == kGUIEventMouseDown || type == kGUIEventMouseUp || type == kGUIEventDragUpdated ||
                       type == kGUIEventDragPerform || type == kGUIEventContextClick;
    // Only the returned type changes; the event itself keeps its own. With an empty clip stack
    // nothing is filtered.
    if (click && clips.Depth() != 0 && !clips.IsMouseInside())
        return kGUIEventIgnore;
    return type;
}

GUIState* GetImmediateGUIState() { return s_GUIState.get(); }

void CreateImmediateGUIState()
{
    // An existing state is kept, so a repeated call does not reset it.
    if (s_GUIState == nullptr)
        s_GUIState = std::make_unique<GUIState>();
}

void DestroyImmediateGUIState() { s_GUIState.reset(); }
