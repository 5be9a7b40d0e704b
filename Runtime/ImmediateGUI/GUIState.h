#pragma once
// The GUI state: the one native record every immediate-mode GUI call of a pass works on. The current event,
// the keyboard control, the per-behaviour control-ID lists, the clip stack that maps screen positions into
// the current group's coordinates, the drawing tints and a few flags. Main thread only.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Platform/iOS/GUIEventRecord.h"

#include <vector>

// How a control takes part in keyboard focus.
enum GUIFocusType : SInt32 {
    kGUIFocusNative = 0,
    kGUIFocusKeyboard = 1,  // values above count as keyboard-focusable too
    kGUIFocusPassive = 2,
};

struct GUIControlIDRecord {
    SInt32 hint;
    SInt32 id;
    bool focusable;
    Rectf rect{-1.0f, -1.0f, -1.0f, -1.0f};
};

// One behaviour's control IDs and its Tab-navigation bookkeeping of the current pass.
class ObjectGUIState {
public:
    enum TabPhase : SInt32 { kSearching = 1, kFoundFocus = 2, kFoundAfterFocus = 3 };

    // The pass-scoped fields back to their start; the control list stays.
    void ResetForCall();

    SInt32 tabPhase = kSearching;
    SInt32 firstFocusable = -1;
    SInt32 lastFocusable = -1;
    SInt32 beforeFocus = -1;
    SInt32 afterFocus = -1;
    bool hasFocus = false;
    std::vector<GUIControlIDRecord> controlList;
    size_t cursor = 0;
};

// The next (direction +1) or previous (-1) keyboard-focusable control over the behaviours' states in depth
// order; 0 when none is focusable.
SInt32 NextKeyboardControl(const std::vector<ObjectGUIState*>& states, int direction);

// One entry of the clip stack.
struct GUIClip {
    Rectf physicalRect;     // the visible part, on screen
    Rectf pushedRect;       // as pushed
    Vector2f originOffset;  // from the physical origin to the content origin
    Vector2f scrollOffset;  // accumulated
    Vector2f renderOffset;
};

class GUIClipState {
public:
    // Start of a behaviour call: the stack holds only the base clip, whose content origin is the screen's.
    void BeginOnGUI(GUIEventRecord& event);
    // End of a behaviour call: reports unbalanced clips (unless the event was ignored or used), drops the
    // top entry and gives the event back its screen position and delta.
    void EndOnGUI(GUIEventRecord& event);
    // After a script exception: empties the stack without messages.
    void Clear() { m_Stack.clear(); }

    void Push(GUIEventRecord& event, const Rectf& screenRect, const Vector2f& scrollOffset,
              const Vector2f& renderOffset, bool resetOffset);
    void Pop(GUIEventRecord& event);

    size_t Depth() const { return m_Stack.size(); }
    const GUIClip* Top() const { return m_Stack.empty() ? nullptr : &m_Stack.back(); }
    // The top clip's physical rectangle in its own content coordinates.
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInside() const { return m_MouseInside != 0; }
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }

    // A point of the top clip's content coordinates on screen, and back.
    Vector2f Unclip(const Vector2f& point) const;
    Vector2f Clip(const Vector2f& screenPoint) const;

private:
    void ApplyTop(GUIEventRecord& event);

    std::vector<GUIClip> m_Stack;
    Matrix4x4f m_Matrix = Matrix4x4f().SetIdentity();
    Matrix4x4f m_InverseMatrix = Matrix4x4f().SetIdentity();
    Vector2f m_AbsoluteMousePosition{0.0f, 0.0f};
    Vector2f m_PreviousAbsoluteMousePosition{0.0f, 0.0f};
    Rectf m_VisibleRect;
    SInt32 m_MouseInside = 0;
};

// Shared by every GUI state.
struct GUIControlIDSource {
    SInt32 nextID = 1;
    SInt32 hotControl = 0;
};

class GUIState {
public:
    GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // Around each behaviour's GUI call.
    void BeginObject(ObjectGUIState& state);
    void EndObject();

    // A control ID stable from pass to pass while the sequence of hints is the same; -1 on a used event.
    SInt32 GetControlID(SInt32 hint, SInt32 focusType);

    // The event's type as scripts read it: clicks and drags outside the current clip read Ignore.
    SInt64 GetFilteredEventType() const;

    GUIEventRecord& GetCurrentEvent() { return *m_CurrentEvent; }
    // Points the current event at a record of the caller (the script master event's); null restores the
    // state's own record.
    void SetCurrentEvent(GUIEventRecord* event) { m_CurrentEvent = event != nullptr ? event : &m_OwnEvent; }

    SInt32 keyboardControl = 0;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = true;
    bool changed = false;
    SInt32 depth = 1;
    ObjectGUIState* objectState = nullptr;
    GUIClipState clips;
    bool mouseUsed = false;
    GUIControlIDSource* idSource;
    SInt32 nesting = 0;  // behaviour GUI calls in progress

private:
    GUIEventRecord m_OwnEvent;
    GUIEventRecord* m_CurrentEvent = &m_OwnEvent;
};

// Null outside the GUI manager's lifetime.
GUIState* GetImmediateGUIState();
void CreateImmediateGUIState();
void DestroyImmediateGUIState();
