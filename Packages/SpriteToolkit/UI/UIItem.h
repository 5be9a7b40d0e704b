/*
 * Holds the state and entry points of a touchable item, and the base class through which a control
 * follows it. A touch runs through Press, then any number of UpdateTouch and CurrentOverUIItem
 * calls, then Release; hovering has its own pair of calls and its own flag. Both kinds climb the
 * parentUIItem links, so the links must be in place before the first touch. The Raise methods are
 * the common exit, where state changes become events and messages.
 */
#pragma once
// The touchable element of the toolkit's UI (sk2dUIItem): the manager's press, touch update, exit, release and
// hover calls become the item's events and messages, passed up the chain of parent items; and the base of every
// control that follows one item (sk2dUIBaseItemControl).
#include "Packages/SpriteToolkit/UI/UIManager.h"

namespace SpriteToolkit {

using UIItemAction = Transil::Action<sk2dUIItem*>;
using UIItemEvent = Transil::Event<UIItemAction>;

struct sk2dUIItem : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIItem);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, sendMessageTarget);
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnDownMethodName);
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnUpMethodName);
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnClickMethodName);
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnReleaseMethodName);
    // Read in Awake and Start only. Changing it later links nothing; UpdateParent or
    // ManuallySetParent does that.
    TRANSIL_DECLARE_FIELD(bool, isChildOfAnotherUIItem,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // When false, a press on a child passes through this item to its parents without pressing the
    // item itself.
    TRANSIL_DECLARE_FIELD(bool, registerPressFromChildren);
    // Children check this on their parent. A parent that has it off also cuts off the ancestors
    // above it from hover.
    TRANSIL_DECLARE_FIELD(bool, isHoverEnabled);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Transform*>*, editorExtraBounds);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Transform*>*, editorIgnoreBounds);
    // Decides at release whether there is a click: Exit clears it when the touch slides off.
    TRANSIL_DECLARE_FIELD(bool, isPressed, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isHoverOver, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The last touch passed in. It is not cleared on release, so it says nothing about whether the
    // item is pressed.
    TRANSIL_DECLARE_FIELD(sk2dUITouch, touch, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Not serialized, so it is found anew after loading. The links must not form a ring, because
    // Release and the other climbs run until they meet null.
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, parentUIItem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Each occasion has a plain event and a twin with the item as argument, for a handler that
    // serves several items. The plain one is raised first.
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnDown);
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnUp);
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnClick);
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnRelease);
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnHoverOver);
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnHoverOut);
    TRANSIL_DECLARE_FIELD(UIItemEvent, OnDownUIItem);
    TRANSIL_DECLARE_FIELD(UIItemEvent, OnUpUIItem);
    TRANSIL_DECLARE_FIELD(UIItemEvent, OnClickUIItem);
    TRANSIL_DECLARE_FIELD(UIItemEvent, OnReleaseUIItem);
    TRANSIL_DECLARE_FIELD(UIItemEvent, OnHoverOverUIItem);
    TRANSIL_DECLARE_FIELD(UIItemEvent, OnHoverOutUIItem);

    void Ctor();
    bool get_IsPressed() { return isPressed; }
    sk2dUITouch get_Touch() { return touch; }
    sk2dUIItem* get_ParentUIItem() { return parentUIItem; }
    // Null marks a direct hit, which registerPressFromChildren does not filter.
    bool Press(sk2dUITouch pressTouch) { return PressFromChild(pressTouch, nullptr); }
    bool PressFromChild(sk2dUITouch pressTouch, sk2dUIItem* sentFromChild);
    void UpdateTouch(sk2dUITouch newTouch);
    void Release();
    void CurrentOverUIItem(sk2dUIItem* overUIItem);
    bool HoverOver(sk2dUIItem* prevHover);
    void HoverOut(sk2dUIItem* currHoverButton);
    void Exit();
    bool CheckIsUIItemChildOfMe(sk2dUIItem* uiItem);
    void SimulateClick();
    void UpdateParent() { parentUIItem = GetParentUIItem(); }
    // Sets the link only; the transform tree is untouched. A later UpdateParent replaces it with
    // what that tree says.
    void ManuallySetParent(sk2dUIItem* newParent) { parentUIItem = newParent; }
    void RemoveParent() { parentUIItem = nullptr; }
    void InternalSetIsChildOfAnotherUIItem(bool state) { isChildOfAnotherUIItem = state; }
    bool InternalGetIsChildOfAnotherUIItem() { return isChildOfAnotherUIItem; }
    sk2dUIItem* GetParentUIItem();
    void Awake();
    void Start();

    // The four groups of events and messages.
    void RaiseDown();
    void RaiseUp();
    void RaiseClick();
    void RaiseRelease();
    void SendItemMessage(Transil::String* methodName);
};

struct sk2dUIBaseItemControl : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIBaseItemControl);
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, uiItem);

    VexilEngine::GameObject* get_SendMessageTarget();
    void set_SendMessageTarget(VexilEngine::GameObject* value);
    // Needs a valid object, as there is no test; the next method is for references that may be
    // missing.
    static void ChangeGameObjectActiveState(VexilEngine::GameObject* go, bool isActive) { go->SetActive(isActive); }
    static void ChangeGameObjectActiveStateWithNullCheck(VexilEngine::GameObject* go, bool isActive);
    void DoSendMessage(Transil::String* methodName, Transil::Object* param);
    bool HasItem() { return Alive(uiItem); }
};

// Messages sent with a receiver required; an empty name or a missing target sends nothing.
void SendUIMessage(VexilEngine::GameObject* target, Transil::String* methodName, Transil::Object* argument);

// Delegates of a script object's method, for the UI's events.
template <auto F, class D = UIAction>
D* UIHandler(Transil::Object* target)
{
    // The method is a template argument, fixed at compile time; only the target is chosen at run
    // time. D has to match the event: the default suits the plain ones, UIItemAction those that
    // pass the item.
    return Transil::NewDelegate<D, F>(target);
}

}  // namespace SpriteToolkit
