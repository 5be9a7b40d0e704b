/*
 * Turns presses, moves, hovers and releases of a touch into events and messages, and passes them
 * from the touched item up its chain of parents. The chain is the parentUIItem links, filled from
 * the transform tree in Awake or Start, and the loops here end only at a null parent. isPressed is
 * the state the press calls share: PressFromChild sets it, Exit and Release clear it, and a click
 * is raised only if it is still set at release. Controls built on an item send their own messages
 * through that item's target.
 */
#include "Packages/SpriteToolkit/UI/UIItem.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"

using namespace VexilEngine;

namespace SpriteToolkit {

void SendUIMessage(GameObject* target, Transil::String* methodName, Transil::Object* argument)
{
    // The null test stands beside Alive because a script reference can be null or can point to an
    // object already destroyed. Both cases end quietly.
    if (target == nullptr || !Alive(target) || Transil::String::IsNullOrEmpty(methodName))
        return;
    target->SendMessage(methodName, argument, SendMessageOptions::RequireReceiver);
}

// sk2dUIItem

void sk2dUIItem::Ctor()
{
    SendMessageOnDownMethodName = Transil::String::New("");
    SendMessageOnUpMethodName = Transil::String::New("");
    SendMessageOnClickMethodName = Transil::String::New("");
    SendMessageOnReleaseMethodName = Transil::String::New("");
    // Zero-length arrays instead of null, so code that walks them needs no null test.
    editorExtraBounds = Transil::Array<Transform*>::New(0);
    editorIgnoreBounds = Transil::Array<Transform*>::New(0);
}

void sk2dUIItem::SendItemMessage(Transil::String* methodName)
{
    // The item itself is the argument, so one receiver can serve several items and tell them
    // apart.
    if (sendMessageTarget != nullptr)
        SendUIMessage(sendMessageTarget, methodName, this);
}

void sk2dUIItem::RaiseDown()
{
    // The order is fixed for the four groups: plain event, event with the item, then message.
    // PressFromChild and Release change isPressed before they raise, so handlers already see the
    // new state.
    OnDown.Raise();
    OnDownUIItem.Raise(this);
    SendItemMessage(SendMessageOnDownMethodName);
}

void sk2dUIItem::RaiseUp()
{
    OnUp.Raise();
    OnUpUIItem.Raise(this);
    SendItemMessage(SendMessageOnUpMethodName);
}

void sk2dUIItem::RaiseClick()
{
    OnClick.Raise();
    OnClickUIItem.Raise(this);
    SendItemMessage(SendMessageOnClickMethodName);
}

void sk2dUIItem::RaiseRelease()
{
    OnRelease.Raise();
    OnReleaseUIItem.Raise(this);
    SendItemMessage(SendMessageOnReleaseMethodName);
}

// Returns false only if this item is already pressed; a second touch then changes nothing and does
// not reach the parents. True does not mean that this item became pressed, since a disabled one
// merely relays. Example: C lies in P, P in G, and only G registers presses from children.
// Pressing C marks C and G as pressed, while P just stores the touch.
bool sk2dUIItem::PressFromChild(sk2dUITouch pressTouch, sk2dUIItem* sentFromChild)
{
    if (isPressed)
        return false;
    // Stored before the event so that handlers can read it through get_Touch, and stored even by
    // an item that does not register the press.
    touch = pressTouch;
    if ((registerPressFromChildren || sentFromChild == nullptr) && get_enabled()) {
        isPressed = true;
        RaiseDown();
    }
    if (parentUIItem != nullptr)
        parentUIItem->PressFromChild(pressTouch, this);
    return true;
}

void sk2dUIItem::UpdateTouch(sk2dUITouch newTouch)
{
    touch = newTouch;
    if (parentUIItem != nullptr)
        parentUIItem->UpdateTouch(newTouch);
}

void sk2dUIItem::Release()
{
    // The next parent is read after this item's handlers have run, so a handler that calls
    // RemoveParent ends the climb here.
    for (sk2dUIItem* item = this; item != nullptr; item = item->parentUIItem) {
        // Up and Click need a press that is still held. If the touch slid off earlier, Exit has
        // already raised Up, and only Release follows.
        if (item->isPressed) {
            item->isPressed = false;
            item->RaiseUp();
            item->RaiseClick();
        }
        item->RaiseRelease();
    }
}

// Lets go of the pressed items the touch has left, from this one upwards, and stops at the first
// that is under the touch or, if pressed, contains the item under it. Example: button B and its
// sibling S lie in panel P, with B and P pressed. Moving onto S makes B exit, but P contains S and
// stays pressed. With null, the whole pressed chain exits.
void sk2dUIItem::CurrentOverUIItem(sk2dUIItem* overUIItem)
{
    for (sk2dUIItem* item = this; item != nullptr; item = item->parentUIItem) {
        if (overUIItem == item)
            return;
        if (item->isPressed) {
            if (item->CheckIsUIItemChildOfMe(overUIItem))
                return;
            item->Exit();
        }
    }
}

// Raises the event only on the change to hovered, and returns whether prevHover is this item or a
// hover-enabled ancestor reached from it, that is, whether the previous item is still hovered.
bool sk2dUIItem::HoverOver(sk2dUIItem* prevHover)
{
    if (!isHoverOver) {
        OnHoverOver.Raise();
        OnHoverOverUIItem.Raise(this);
        isHoverOver = true;
    }
    bool found = prevHover == this;
    if (parentUIItem != nullptr && parentUIItem->isHoverEnabled) {
        // Called before the results are combined, because the parents must be told even when this
        // item is the match.
        bool parentFound = parentUIItem->HoverOver(prevHover);
        return parentFound || found;
    }
    return found;
}

void sk2dUIItem::HoverOut(sk2dUIItem* currHoverButton)
{
    if (isHoverOver) {
        OnHoverOut.Raise();
        OnHoverOutUIItem.Raise(this);
        isHoverOver = false;
    }
    if (parentUIItem != nullptr && parentUIItem->isHoverEnabled) {
        // A parent keeps its hover when the newly hovered item is that parent or lies inside it;
        // the climb ends there. Null means nothing is hovered, so the parents are left too.
        if (currHoverButton == nullptr)
            parentUIItem->HoverOut(nullptr);
        else if (currHoverButton != parentUIItem && !parentUIItem->CheckIsUIItemChildOfMe(currHoverButton))
            parentUIItem->HoverOut(currHoverButton);
    }
}

// Ends a press without a click. A second call does nothing, so Up is raised once per press.
void sk2dUIItem::Exit()
{
    if (!isPressed)
        return;
    isPressed = false;
    RaiseUp();
}

bool sk2dUIItem::CheckIsUIItemChildOfMe(sk2dUIItem* uiItem)
{
    if (uiItem == nullptr)
        return false;
    // Starts at the parent, so an item is not its own child. It follows the parentUIItem links,
    // not transforms: an item nested in the scene but never linked does not count.
    for (sk2dUIItem* item = uiItem->parentUIItem; item != nullptr; item = item->parentUIItem) {
        if (item == this)
            return true;
    }
    return false;
}

void sk2dUIItem::SimulateClick()
{
    // Raises the four groups on this item alone: isPressed and the touch stay as they are, parents
    // hear nothing, and a disabled item answers as well.
    RaiseDown();
    RaiseUp();
    RaiseClick();
    RaiseRelease();
}

sk2dUIItem* sk2dUIItem::GetParentUIItem()
{
    // Objects without an item in between are skipped, so the nearest item above is found at any
    // depth; null if there is none.
    for (Transform* t = get_transform()->get_parent(); t != nullptr && Alive(t); t = t->get_parent()) {
        sk2dUIItem* found = t->GetComponent<sk2dUIItem>();
        if (Alive(found))
            return found;
    }
    return nullptr;
}

void sk2dUIItem::Awake()
{
    if (isChildOfAnotherUIItem)
        UpdateParent();
}

void sk2dUIItem::Start()
{
    if (!Alive(sk2dUIManager::get_Instance()))
        Debug::LogError(Transil::String::New(
            "Unable to find sk2dUIManager. Please create a sk2dUIManager in the scene before proceeding."));
    // A second try for an item that found no parent in Awake. The null test keeps a parent set by
    // hand in the meantime.
    if (isChildOfAnotherUIItem && parentUIItem == nullptr)
        UpdateParent();
}

TRANSIL_DEFINE_CLASS(sk2dUIItem, "", "sk2dUIItem", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_IsPressed);
    TRANSIL_METHOD(get_Touch);
    TRANSIL_METHOD(get_ParentUIItem);
    TRANSIL_METHOD(Press);
    // Registered under the same name as the method above, so scripts see two overloads of Press.
    TRANSIL_METHOD_AS(PressFromChild, "Press");
    TRANSIL_METHOD(UpdateTouch);
    TRANSIL_METHOD(Release);
    TRANSIL_METHOD(CurrentOverUIItem);
    TRANSIL_METHOD(HoverOver);
    TRANSIL_METHOD(HoverOut);
    TRANSIL_METHOD(Exit);
    TRANSIL_METHOD(CheckIsUIItemChildOfMe);
    TRANSIL_METHOD(SimulateClick);
    TRANSIL_METHOD(UpdateParent);
    TRANSIL_METHOD(ManuallySetParent);
    TRANSIL_METHOD(RemoveParent);
    TRANSIL_METHOD(InternalSetIsChildOfAnotherUIItem);
    TRANSIL_METHOD(InternalGetIsChildOfAnotherUIItem);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
}

// sk2dUIBaseItemControl

GameObject* sk2dUIBaseItemControl::get_SendMessageTarget()
{
    // The target belongs to the item, so controls on the same item share it. Without an item the
    // null result makes DoSendMessage send nothing.
    return Alive(uiItem) ? uiItem->sendMessageTarget : nullptr;
}

void sk2dUIBaseItemControl::set_SendMessageTarget(GameObject* value)
{
    // Without a live item there is nowhere to keep the value, and it is dropped.
    if (Alive(uiItem))
        uiItem->sendMessageTarget = value;
}

void sk2dUIBaseItemControl::ChangeGameObjectActiveStateWithNullCheck(GameObject* go, bool isActive)
{
    if (go != nullptr && Alive(go))
        go->SetActive(isActive);
}

void sk2dUIBaseItemControl::DoSendMessage(Transil::String* methodName, Transil::Object* param)
{
    SendUIMessage(get_SendMessageTarget(), methodName, param);
}

TRANSIL_DEFINE_CLASS(sk2dUIBaseItemControl, "", "sk2dUIBaseItemControl", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(get_SendMessageTarget);
    TRANSIL_METHOD(set_SendMessageTarget);
    TRANSIL_METHOD(ChangeGameObjectActiveState);
    TRANSIL_METHOD(ChangeGameObjectActiveStateWithNullCheck);
    TRANSIL_METHOD(DoSendMessage);
}

}  // namespace SpriteToolkit
