/*
 * Checks which entries of a trigger run for an event, and that the trigger takes events whether or
 * not an entry matches. Events go through ExecuteEvents, as they would from a real sender, and the
 * entries' listeners write labels to the shared g_UIEvents log.
 */
#include "Packages/UI/EventSystems/EventTrigger.h"
#include "Packages/UI/EventSystems/TestSupport/UITestSupport.h"

#include "Platform/Transil/Delegate.h"

#include <gtest/gtest.h>

namespace UITest {
using namespace VexilEngine;
using namespace VexilEngine::EventSystems;
namespace {

using EventTriggerTest = UIEventsTest;

// The listener keeps the label pointer, not a copy of the text, so the string must outlive the
// entry; literals do.
EventTriggerEntry* Entry(EventTriggerType id, const char* label)
{
    auto* entry = Transil::New<EventTriggerEntry>();
    entry->eventID = id;
    // Relies on the entry's constructor having created callback already.
    entry->callback->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<BaseEventData*>>(
        [label](BaseEventData*) { g_UIEvents.push_back(label); }));
    return entry;
}

TEST_F(EventTriggerTest, EveryEntryOfTheKindRunsInListOrder)
{
    MakeEventSystem();
    GameObject* go = MakeObject("Trigger");
    auto* trigger = go->AddComponent<EventTrigger>();
    // No list: nothing, and the trigger still counts as a handler of every kind.
    EXPECT_TRUE(ExecuteEvents::Execute(go, NewPointerData(), ExecuteEvents::get_pointerClickHandler()));
    trigger->delegates = EventTriggerEntryList::New();
    trigger->delegates->Add(Entry(EventTriggerType::PointerClick, "first"));
    trigger->delegates->Add(Entry(EventTriggerType::PointerEnter, "enter"));
    // An empty slot in the middle must not stop the entries after it.
    trigger->delegates->Add(nullptr);
    trigger->delegates->Add(Entry(EventTriggerType::PointerClick, "second"));
    auto* fresh = Transil::New<EventTriggerEntry>();  // a new entry reacts to clicks
    fresh->callback->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<BaseEventData*>>(
        [](BaseEventData*) { g_UIEvents.push_back("fresh"); }));
    trigger->delegates->Add(fresh);
    // Of the five slots, the enter entry and the null are passed over and the other three run.
    ExecuteEvents::Execute(go, NewPointerData(), ExecuteEvents::get_pointerClickHandler());
    EXPECT_EQ(Joined(), "first, second, fresh");
    g_UIEvents.clear();
    // The trigger receives the move, but no entry has that kind, so the log stays empty.
    ExecuteEvents::Execute(go, Transil::New<AxisEventData>(EventSystem::s_Current), ExecuteEvents::get_moveHandler());
    EXPECT_EQ(Joined(), "");
}

TEST_F(EventTriggerTest, ATriggerUnderAButtonTakesThePressesWhateverItsEntries)
{
    MakeEventSystem();
    GameObject* button = MakeObject("Button");
    button->AddComponent<Recorder>();
    GameObject* child = MakeObject("Child");
    child->get_transform()->set_parent(button->get_transform());
    auto* trigger = child->AddComponent<EventTrigger>();
    trigger->delegates = EventTriggerEntryList::New();
    trigger->delegates->Add(Entry(EventTriggerType::PointerEnter, "enter"));
    // The child wins although its single entry is for PointerEnter: the walk asks whether a live
    // handler exists, not whether it did anything.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(child, NewPointerData(), ExecuteEvents::get_pointerDownHandler()), child);
    // This search looks for a handler without calling one.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), child);
    EXPECT_EQ(Joined(), "");
}

}  // namespace
}  // namespace UITest
