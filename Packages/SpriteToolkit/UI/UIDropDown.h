/*
 * Declares the two script components behind the menu and splits their state in two: what is set up
 * beforehand, such as the template, the starting entries and the layouts, and what is built at run
 * time, such as the rows, the index and the open flag. The run-time fields are not serialized, as
 * Awake derives them from the starting ones. A row reports a choice by raising an event with
 * itself as argument, and the menu reads the row's index to find the entry.
 */
#pragma once
// The drop-down menu of the toolkit's UI (sk2dUIDropDownMenu): a button shows the selected entry of a list of
// strings; pressing it opens one row per entry below it, made from a template row (sk2dUIDropDownItem);
// choosing a row selects its entry and closes the list. The rows may sit in a scrollable area shown only
// while the list is open. The labels are distance-field text meshes.
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/UI/UIScrolling.h"

namespace SpriteToolkit {

// Declared early so that the event and list aliases can name the row type before it is defined.
struct sk2dUIDropDownItem;
using DropDownItemEvent = Transil::Event<Transil::Action<sk2dUIDropDownItem*>>;
using DropDownRows = Transil::List<sk2dUIDropDownItem*>;
using StringList = Transil::List<Transil::String*>;

struct sk2dUIDropDownItem : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUIDropDownItem);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, label);
    // The step from one row to the next when the menu has no pair of layouts to measure.
    TRANSIL_DECLARE_FIELD(float, height);
    // Filled in by the menu when it clones the row; may be null, and then the row has no
    // highlight.
    TRANSIL_DECLARE_FIELD(sk2dUIUpDownHoverButton*, upDownHoverBtn);
    // Position of the row's entry in the menu's list, renewed by each UpdateList.
    TRANSIL_DECLARE_FIELD(int32_t, index, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(DropDownItemEvent, OnItemSelected);

    int32_t get_Index() { return index; }
    void set_Index(int32_t value) { index = value; }
    Transil::String* get_LabelText();
    void set_LabelText(Transil::String* value);
    void OnEnable();
    void OnDisable();
    void ItemSelected() { OnItemSelected.Raise(this); }
};

struct sk2dUIDropDownMenu : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIDropDownMenu);
    // Optional. When set, UpdateList moves the rows under this object.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, AlternateParent);
    // Optional. Active only while the list is open, and re-measured on each opening.
    TRANSIL_DECLARE_FIELD(sk2dUIScrollableArea*, scrollable);
    // Opens and closes the list, and also holds the target of the menu's message.
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, dropDownButton);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, selectedTextMesh);
    // Distance from the menu's origin down to the first row when there are no layouts: 0.5 puts it
    // at y = -0.5.
    TRANSIL_DECLARE_FIELD(float, height);
    TRANSIL_DECLARE_FIELD(sk2dUIDropDownItem*, dropDownItemTemplate);
    // Copied into itemList once, in Awake; changing it later has no effect on the menu.
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, startingItemList,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, startingIndex,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(StringList*, itemList, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnSelectedItemChangeMethodName);
    // After SetSelectedItem this is a valid entry position, or 0 if the list is empty.
    TRANSIL_DECLARE_FIELD(int32_t, index, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Holds at least one row per entry after UpdateList and never gets shorter.
    TRANSIL_DECLARE_FIELD(DropDownRows*, dropDownItems, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isExpanded, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Counts only together with templateLayoutItem; if either is missing, the two height fields
    // are used.
    TRANSIL_DECLARE_FIELD(sk2dUILayout*, menuLayoutItem,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(sk2dUILayout*, templateLayoutItem,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnSelectedItemChange);

    void Ctor();
    StringList* get_ItemList() { return itemList; }
    // Keeps the list it is given and refreshes nothing; call UpdateList afterwards so that rows,
    // index and label follow.
    void set_ItemList(StringList* value) { itemList = value; }
    int32_t get_Index() { return index; }
    void set_Index(int32_t value);
    Transil::String* get_SelectedItem();
    VexilEngine::GameObject* get_SendMessageTarget();
    void set_SendMessageTarget(VexilEngine::GameObject* value);
    sk2dUILayout* get_MenuLayoutItem() { return menuLayoutItem; }
    void set_MenuLayoutItem(sk2dUILayout* value) { menuLayoutItem = value; }
    sk2dUILayout* get_TemplateLayoutItem() { return templateLayoutItem; }
    void set_TemplateLayoutItem(sk2dUILayout* value) { templateLayoutItem = value; }
    // A null list counts as empty, so set_ItemList(nullptr) followed by UpdateList hides all rows.
    int32_t ItemCount() { return itemList != nullptr ? itemList->get_Count() : 0; }
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void SetSelectedItem();
    void UpdateList();
    void ExpandList();
    void CollapseList();
    void ExpandButtonPressed();
    void ItemSelected(sk2dUIDropDownItem* item);
    void DropDownItemHoverBtnToggle(sk2dUIUpDownHoverButton* upDownHoverButton);
    sk2dUIDropDownItem* CreateAnotherDropDownItem();
};

}  // namespace SpriteToolkit
