/*
 * Runs a list that opens under a button: rows are cloned from a template, shown and hidden by the
 * button, and a click on one selects its entry. Awake fills the list, hides the template and calls
 * UpdateList, which makes, places and numbers the rows and ends in SetSelectedItem. A click goes
 * from the row's item to the row, then by event to the menu, which closes and sets the index from
 * the row's number. Rows are kept when the list shrinks, so there can be more rows than entries,
 * and loops must pick the right count.
 */
#include "Packages/SpriteToolkit/UI/UIDropDown.h"

#include "Platform/Transil/CoreClasses.h"

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
using RowAction = Transil::Action<sk2dUIDropDownItem*>;
using HoverAction = Transil::Action<sk2dUIUpDownHoverButton*>;
}  // namespace

// sk2dUIDropDownItem

Transil::String* sk2dUIDropDownItem::get_LabelText() { return Alive(label) ? label->get_text() : nullptr; }

// Does nothing for a row without a living label; the getter returns null in that case.
void sk2dUIDropDownItem::set_LabelText(Transil::String* value)
{
    if (Alive(label))
        label->set_text(value);
}

// Hiding a row disables it, so the click handler is added on each opening and taken off on each
// closing. The two methods have to stay balanced, or one click would select more than once.
void sk2dUIDropDownItem::OnEnable()
{
    if (HasItem())
        uiItem->OnClick += UIHandler<&sk2dUIDropDownItem::ItemSelected>(this);
}

void sk2dUIDropDownItem::OnDisable()
{
    if (HasItem())
        uiItem->OnClick -= UIHandler<&sk2dUIDropDownItem::ItemSelected>(this);
}

TRANSIL_DEFINE_CLASS(sk2dUIDropDownItem, "", "sk2dUIDropDownItem", "Packages", sk2dUIBaseItemControl)
{
    TRANSIL_METHOD(get_Index);
    TRANSIL_METHOD(set_Index);
    TRANSIL_METHOD(get_LabelText);
    TRANSIL_METHOD(set_LabelText);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(ItemSelected);
}

// sk2dUIDropDownMenu

void sk2dUIDropDownMenu::Ctor()
{
    // Both lists exist before Awake, which adds to itemList without a null check.
    itemList = StringList::New();
    dropDownItems = DropDownRows::New();
    SendMessageOnSelectedItemChangeMethodName = Transil::String::New("");
}

// Clamps into the list and always reports, even if the index stays the same. With three entries, 9
// becomes 2 and -4 becomes 0. With an empty list, 5 gives -1 here, and SetSelectedItem then turns
// that into 0.
void sk2dUIDropDownMenu::set_Index(int32_t value)
{
    int32_t last = ItemCount() - 1;
    index = value > last ? last : value;
    if (index < 0 && value < 0)
        index = 0;
    SetSelectedItem();
}

// Gives an empty string and not null when the index has no entry, as with an empty list, where
// index is 0.
Transil::String* sk2dUIDropDownMenu::get_SelectedItem()
{
    if (index >= 0 && index < ItemCount())
        return itemList->get_Item(index);
    return Transil::String::New("");
}

// The menu has no target of its own: it uses the one stored on its button, so a menu without a
// button sends no message and the setter has no effect.
GameObject* sk2dUIDropDownMenu::get_SendMessageTarget()
{
    return Alive(dropDownButton) ? dropDownButton->sendMessageTarget : nullptr;
}

void sk2dUIDropDownMenu::set_SendMessageTarget(GameObject* value)
{
    if (Alive(dropDownButton) && dropDownButton->sendMessageTarget != value)
        dropDownButton->sendMessageTarget = value;
}

void sk2dUIDropDownMenu::Awake()
{
    if (startingItemList != nullptr) {
        for (int32_t i = 0; i < startingItemList->Length(); ++i)
            itemList->Add((*startingItemList)[i]);
    }
    // Taken over unchecked; SetSelectedItem, at the end of UpdateList, corrects it. Unlike
    // set_Index it falls back to the first entry: a start of 9 with three entries gives 0, not 2.
    index = startingIndex;
    // Must come before UpdateList, which clones the template: copies of an inactive object are
    // inactive too, so new rows stay hidden until the list opens.
    Transil::CheckNull(dropDownItemTemplate)->get_gameObject()->SetActive(false);
    UpdateList();
}

void sk2dUIDropDownMenu::OnEnable()
{
    // Listens to the press and not the click, so the list opens as soon as the finger goes down.
    if (Alive(dropDownButton))
        dropDownButton->OnDown += UIHandler<&sk2dUIDropDownMenu::ExpandButtonPressed>(this);
}

void sk2dUIDropDownMenu::OnDisable()
{
    if (Alive(dropDownButton))
        dropDownButton->OnDown -= UIHandler<&sk2dUIDropDownMenu::ExpandButtonPressed>(this);
}

// Rows may hang under AlternateParent and outlive the menu, so the menu takes its handlers off
// them. Rows that are already gone are skipped.
void sk2dUIDropDownMenu::OnDestroy()
{
    for (int32_t i = 0; i < dropDownItems->get_Count(); ++i) {
        sk2dUIDropDownItem* row = dropDownItems->get_Item(i);
        if (!Alive(row))
            continue;
        row->OnItemSelected -= Transil::NewDelegate<RowAction, &sk2dUIDropDownMenu::ItemSelected>(this);
        if (Alive(row->upDownHoverBtn))
            row->upDownHoverBtn->OnToggleOver -=
                Transil::NewDelegate<HoverAction, &sk2dUIDropDownMenu::DropDownItemHoverBtnToggle>(this);
    }
}

void sk2dUIDropDownMenu::SetSelectedItem()
{
    // An empty list also ends up with index 0, which is why reading the entry below checks the
    // count first.
    if (index < 0 || index >= ItemCount())
        index = 0;
    Transil::String* shown = ItemCount() > 0 ? itemList->get_Item(index) : Transil::String::New("");
    if (Alive(selectedTextMesh))
        selectedTextMesh->set_text(shown);
    // Listeners run after the index and the shown text are up to date, the event first and the
    // message second. UpdateList ends here as well, so rebuilding the rows also reports a change.
    OnSelectedItemChange.Raise();
    SendUIMessage(get_SendMessageTarget(), SendMessageOnSelectedItemChangeMethodName, this);
}

// Brings the rows in line with itemList. It has to be called after the entries change, since
// nothing else creates or relabels rows.
void sk2dUIDropDownMenu::UpdateList()
{
    const int32_t entries = ItemCount();
    // Surplus rows are hidden and kept: going from five entries to two hides rows 2 to 4 and
    // leaves the row count at 5, so a later longer list can reuse them.
    for (int32_t i = entries; i < dropDownItems->get_Count(); ++i)
        dropDownItems->get_Item(i)->get_gameObject()->SetActive(false);
    while (dropDownItems->get_Count() < entries)
        dropDownItems->Add(CreateAnotherDropDownItem());
    // The layout boxes are used only if both are there: the menu's gives the top of the first row,
    // the template's gives the row height.
    const bool layouts = Alive(menuLayoutItem) && Alive(templateLayoutItem);
    for (int32_t i = 0; i < entries; ++i) {
        sk2dUIDropDownItem* row = dropDownItems->get_Item(i);
        Transform* t = row->get_transform();
        Vector3 p = t->get_localPosition();
        // With a lower menu edge of -1 and a template 0.4 high, row 2 lies at -1.8. Without
        // layouts, a menu height of 0.5 and a row height of 0.4 give -0.5, -0.9 and -1.3.
        if (layouts)
            p.y = menuLayoutItem->bMin.y - float(i) * (templateLayoutItem->bMax.y - templateLayoutItem->bMin.y);
        else
            p.y = -height - float(i) * row->height;
        t->set_localPosition(p);
        if (Alive(row->label))
            row->set_LabelText(itemList->get_Item(i));
        // The number ties the row to its entry; ItemSelected relies on it.
        row->set_Index(i);
    }
    // New rows are placed while still children of the menu, from whose origin the offsets are
    // measured, so the move to the other parent comes afterwards.
    if (AlternateParent != nullptr && Alive(AlternateParent)) {
        for (int32_t i = 0; i < dropDownItems->get_Count(); ++i)
            dropDownItems->get_Item(i)->get_transform()->set_parent(AlternateParent->get_transform());
    }
    SetSelectedItem();
}

void sk2dUIDropDownMenu::ExpandList()
{
    isExpanded = true;
    // The smaller count keeps surplus rows hidden and stays within the rows if entries were added
    // without a call to UpdateList.
    int32_t shown = std::min(ItemCount(), dropDownItems->get_Count());
    for (int32_t i = 0; i < shown; ++i)
        dropDownItems->get_Item(i)->get_gameObject()->SetActive(true);
    if (index >= 0 && index < dropDownItems->get_Count()) {
        sk2dUIDropDownItem* selected = dropDownItems->get_Item(index);
        // Switching this highlight on raises the hover event, and the menu's handler then clears
        // the highlight of the other rows.
        if (Alive(selected->upDownHoverBtn))
            selected->upDownHoverBtn->set_IsOver(true);
    }
}

void sk2dUIDropDownMenu::CollapseList()
{
    if (Alive(scrollable))
        scrollable->get_gameObject()->SetActive(false);
    isExpanded = false;
    // Goes over all rows, surplus ones included, and not just the entries.
    for (int32_t i = 0; i < dropDownItems->get_Count(); ++i)
        dropDownItems->get_Item(i)->get_gameObject()->SetActive(false);
}

void sk2dUIDropDownMenu::ExpandButtonPressed()
{
    if (isExpanded) {
        if (Alive(scrollable))
            scrollable->get_gameObject()->SetActive(false);
        CollapseList();
        return;
    }
    // The scroll area is shown before the rows and before its content is measured below.
    if (Alive(scrollable))
        scrollable->get_gameObject()->SetActive(true);
    ExpandList();
    if (Alive(scrollable)) {
        // The visible length is passed as both old and new value, so only the content length is
        // reported as changed.
        float visible = scrollable->get_VisibleAreaLength();
        scrollable->ContentLengthVisibleAreaLengthChange(scrollable->get_ContentLength(),
                                                         scrollable->MeasureContentLength(), visible, visible);
    }
}

void sk2dUIDropDownMenu::ItemSelected(sk2dUIDropDownItem* item)
{
    if (isExpanded) {
        if (Alive(scrollable))
            scrollable->get_gameObject()->SetActive(false);
        // Closing comes before the index is set, so listeners to the change already find the menu
        // closed. Choosing the row that is already selected still reports a change.
        CollapseList();
    }
    set_Index(item->get_Index());
}

void sk2dUIDropDownMenu::DropDownItemHoverBtnToggle(sk2dUIUpDownHoverButton* upDownHoverButton)
{
    // Only a highlight being switched on matters. Clearing the others below raises this same event
    // for them, and this return ends those nested calls.
    if (!upDownHoverButton->get_IsOver())
        return;
    for (int32_t i = 0; i < dropDownItems->get_Count(); ++i) {
        sk2dUIUpDownHoverButton* other = dropDownItems->get_Item(i)->upDownHoverBtn;
        if (other != upDownHoverButton && Alive(other))
            other->set_IsOver(false);
    }
}

sk2dUIDropDownItem* sk2dUIDropDownMenu::CreateAnotherDropDownItem()
{
    GameObject* templateObject = dropDownItemTemplate->get_gameObject();
    auto* copy = Object::Instantiate<GameObject>(templateObject);
    copy->set_name(Transil::String::New("DropDownItem"));
    Transform* t = copy->get_transform();
    Transform* source = templateObject->get_transform();
    t->set_parent(get_transform());
    // The local values are copied after the parent is set, since they are relative to it and
    // setting the parent may alter them.
    t->set_localPosition(source->get_localPosition());
    t->set_localRotation(source->get_localRotation());
    t->set_localScale(source->get_localScale());
    auto* row = copy->GetComponent<sk2dUIDropDownItem>();
    row->OnItemSelected += Transil::NewDelegate<RowAction, &sk2dUIDropDownMenu::ItemSelected>(this);
    auto* hover = copy->GetComponent<sk2dUIUpDownHoverButton>();
    row->upDownHoverBtn = hover;
    // A template without a hover button is allowed; its rows just have no highlight.
    if (Alive(hover))
        hover->OnToggleOver += Transil::NewDelegate<HoverAction, &sk2dUIDropDownMenu::DropDownItemHoverBtnToggle>(this);
    return row;
}

TRANSIL_DEFINE_CLASS(sk2dUIDropDownMenu, "", "sk2dUIDropDownMenu", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_ItemList);
    TRANSIL_METHOD(set_ItemList);
    TRANSIL_METHOD(get_Index);
    TRANSIL_METHOD(set_Index);
    TRANSIL_METHOD(get_SelectedItem);
    TRANSIL_METHOD(get_SendMessageTarget);
    TRANSIL_METHOD(set_SendMessageTarget);
    TRANSIL_METHOD(get_MenuLayoutItem);
    TRANSIL_METHOD(set_MenuLayoutItem);
    TRANSIL_METHOD(get_TemplateLayoutItem);
    TRANSIL_METHOD(set_TemplateLayoutItem);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(SetSelectedItem);
    TRANSIL_METHOD(UpdateList);
    TRANSIL_METHOD(ExpandList);
    TRANSIL_METHOD(CollapseList);
    TRANSIL_METHOD(ExpandButtonPressed);
    TRANSIL_METHOD(ItemSelected);
    TRANSIL_METHOD(DropDownItemHoverBtnToggle);
    TRANSIL_METHOD(CreateAnotherDropDownItem);
}

}  // namespace SpriteToolkit
