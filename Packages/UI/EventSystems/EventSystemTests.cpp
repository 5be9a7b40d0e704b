/*
 * Exercises the event system through small probe components: which system is current, how a module
 * is picked and run per frame, how selection changes are announced, how raycast results are
 * ordered and how engine messages reach script overrides. The probes push short strings into the
 * shared g_UIEvents log, and the tests compare the joined log with an expected sequence, so order
 * is checked as well as content. The log keeps growing within a test until it is cleared, which is
 * done where one step has to be seen alone.
 */
#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/EventSystems/TestSupport/UITestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace UITest {
using namespace VexilEngine;
using namespace VexilEngine::EventSystems;

// A module that logs its life and asks to be activated only when told.
struct ProbeModule : BaseInputModule {
    TRANSIL_CLASS(ProbeModule);
    TRANSIL_DECLARE_FIELD(bool, wants);
    void Ctor() { CtorBase(); }
    void Note(const char* what) { g_UIEvents.push_back(std::string(what) + " " + NameOfModule()); }
    // The label follows the flag, not the object: a module logs as "wanting" while wants is true
    // and as "idle" once it is false.
    std::string NameOfModule() { return wants ? "wanting" : "idle"; }
    bool ShouldActivateModuleImpl() { return wants; }
    void ActivateModuleImpl() { Note("Activate"); }
    void DeactivateModuleImpl() { Note("Deactivate"); }
    void ProcessImpl() { Note("Process"); }
};
TRANSIL_DEFINE_CLASS(ProbeModule, "", "UITestProbeModule", "TestScripts", BaseInputModule)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    // Registered under the hook's name without Impl, so that the event system's calls to the
    // module arrive at this struct's versions.
    TRANSIL_METHOD_AS(ShouldActivateModuleImpl, "ShouldActivateModule");
    TRANSIL_METHOD_AS(ActivateModuleImpl, "ActivateModule");
    TRANSIL_METHOD_AS(DeactivateModuleImpl, "DeactivateModule");
    TRANSIL_METHOD_AS(ProcessImpl, "Process");
}

// Selects another object while its own selection is being made.
struct Reselector : UIBehaviour {
    TRANSIL_CLASS(Reselector);
    TRANSIL_DECLARE_FIELD(GameObject*, other);
    // Logs before the nested call, so the entry appears even when that selection is refused. Needs
    // a current event system, and other set beforehand.
    void OnSelect(BaseEventData*)
    {
        g_UIEvents.push_back("Reselect");
        EventSystem::s_Current->SetSelectedGameObject(other);
    }
};
TRANSIL_DEFINE_CLASS(Reselector, "", "UITestReselector", "TestScripts", UIBehaviour)
{
    // Dispatch looks for components that implement the event's interface; registering OnSelect
    // alone would not make this one a select handler.
    b.Interface<ISelectHandler>();
    TRANSIL_METHOD(OnSelect);
}

// Logs the hooks the engine's messages reach.
struct HookRecorder : UIBehaviour {
    TRANSIL_CLASS(HookRecorder);
    void OnBeforeTransformParentChangedImpl() { g_UIEvents.push_back("BeforeParent"); }
    void OnTransformParentChangedImpl() { g_UIEvents.push_back("Parent"); }
    void OnRectTransformDimensionsChangeImpl() { g_UIEvents.push_back("Dimensions"); }
    void OnCanvasGroupChangedImpl() { g_UIEvents.push_back("CanvasGroup"); }
    void OnDidApplyAnimationPropertiesImpl() { g_UIEvents.push_back("Animated"); }
};
TRANSIL_DEFINE_CLASS(HookRecorder, "", "UITestHookRecorder", "TestScripts", UIBehaviour)
{
    TRANSIL_METHOD_AS(OnBeforeTransformParentChangedImpl, "OnBeforeTransformParentChanged");
    TRANSIL_METHOD_AS(OnTransformParentChangedImpl, "OnTransformParentChanged");
    TRANSIL_METHOD_AS(OnRectTransformDimensionsChangeImpl, "OnRectTransformDimensionsChange");
    TRANSIL_METHOD_AS(OnCanvasGroupChangedImpl, "OnCanvasGroupChanged");
    TRANSIL_METHOD_AS(OnDidApplyAnimationPropertiesImpl, "OnDidApplyAnimationProperties");
}

namespace {

using EventSystemTest = UIEventsTest;

TEST_F(EventSystemTest, TheFirstEnabledSystemIsCurrentUntilItIsDisabled)
{
    EventSystem* first = MakeEventSystem();
    EventSystem* second = MakeEventSystem();
    EXPECT_EQ(EventSystem::get_current(), first);
    // Switching the second system off and on must not put it ahead of the first.
    second->set_enabled(false);
    second->set_enabled(true);
    EXPECT_EQ(EventSystem::get_current(), first);
    // The second system is still enabled here, yet current becomes null: disabling the first does
    // not promote the other.
    first->set_enabled(false);
    EXPECT_EQ(EventSystem::get_current(), nullptr);
}

TEST_F(EventSystemTest, AModuleIsChosenInOneFrameAndProcessesFromTheNext)
{
    GameObject* go = MakeObject("Events");
    go->AddComponent<EventSystem>();
    // Added before the other module, so it is the one picked while neither asks.
    auto* idle = go->AddComponent<ProbeModule>();
    auto* wanting = go->AddComponent<ProbeModule>();
    Frame();
    EXPECT_EQ(Joined(), "Activate idle");
    g_UIEvents.clear();
    Frame();
    EXPECT_EQ(Joined(), "Process idle");
    // The other module asks: the old one goes first, and that frame processes nothing.
    g_UIEvents.clear();
    wanting->wants = true;
    Frame();
    EXPECT_EQ(Joined(), "Deactivate idle, Activate wanting");
    g_UIEvents.clear();
    Frame();
    EXPECT_EQ(Joined(), "Process wanting");
    // It stays current when it stops asking; a disabled module leaves the list.
    g_UIEvents.clear();
    wanting->wants = false;
    idle->set_enabled(false);
    Frame();
    // This "Process idle" comes from the module held in wanting, whose label changed with its
    // flag. The count of 1 below shows that the disabled one has left.
    EXPECT_EQ(Joined(), "Process idle");
    EXPECT_EQ(EventSystem::get_current()->m_SystemInputModules->Count(), 1);
}

TEST_F(EventSystemTest, SelectionSendsDeselectAndSelectOnlyOnAChange)
{
    EventSystem* system = MakeEventSystem();
    GameObject* a = MakeObject("A");
    a->AddComponent<Recorder>();
    GameObject* b = MakeObject("B");
    b->AddComponent<Recorder>();
    system->SetSelectedGameObject(a);
    // Selecting the object that is already selected must add nothing to the log.
    system->SetSelectedGameObject(a);
    EXPECT_EQ(Joined(), "Select A");
    system->SetSelectedGameObject(b);
    system->SetSelectedGameObject(nullptr);
    // The log was not cleared, so it still opens with the first "Select A". The old object hears
    // its deselect before the new one hears its select.
    EXPECT_EQ(Joined(), "Select A, Deselect A, Select B, Deselect B");
    EXPECT_EQ(system->get_currentSelectedGameObject(), nullptr);
    EXPECT_EQ(system->get_lastSelectedGameObject(), b);

    // A select handler that selects again is refused; the outer change completes.
    g_UIEvents.clear();
    GameObject* c = MakeObject("C");
    c->AddComponent<Reselector>()->other = a;
    ConsoleCapture console;
    system->SetSelectedGameObject(c);
    // A has a Recorder, so the missing "Select A" shows that the nested selection was dropped, not
    // carried out later.
    EXPECT_EQ(Joined(), "Reselect");
    EXPECT_EQ(system->get_currentSelectedGameObject(), c);
    // The flag must be down again after the refusal, because a selection made while it is up is
    // turned away.
    EXPECT_FALSE(system->get_alreadySelecting());
    EXPECT_EQ(console.Count("Attempting to select "), 1);
    EXPECT_EQ(console.Count("while already selecting an object."), 1);
    // Pins the exact text: no space stands between the object's description and "while".
    EXPECT_EQ(console.Count("(VexilEngine.GameObject)while already"), 1);
}

TEST_F(EventSystemTest, ResultsSortByCameraDepthThenLayerOrderDepthDistanceAndIndex)
{
    VexilEngine::Camera* low = MakeCamera("Low", 0.0f);
    VexilEngine::Camera* high = MakeCamera("High", 1.0f);
    auto* lowCaster = low->get_gameObject()->AddComponent<PhysicsRaycaster>();
    auto* highCaster = high->get_gameObject()->AddComponent<PhysicsRaycaster>();
    auto result = [](BaseRaycaster* module, int layer, int order, int depth, float distance, float index) {
        RaycastResult r{};
        r.module = module;
        r.sortingLayer = layer;
        r.sortingOrder = order;
        r.depth = depth;
        r.distance = distance;
        r.index = index;
        return r;
    };
    // The deeper camera's results first, whatever the other keys.
    EXPECT_GT(EventSystem::RaycastComparer(result(lowCaster, 5, 5, 5, 1, 0), result(highCaster, 0, 0, 0, 50, 1)), 0);
    // A negative result puts the first argument earlier. The low camera's result is ahead on the
    // other keys (5 against 0, distance 1 against 50, index 0 against 1), but camera depth 1 beats
    // 0.
    EXPECT_LT(EventSystem::RaycastComparer(result(highCaster, 0, 0, 0, 50, 1), result(lowCaster, 5, 5, 5, 1, 0)), 0);
    // In each pair the first result must win on the named key while the keys after it favour the
    // second. In the layer row, 2 beats 1 although order and depth are 0 against 9 and distance is
    // 9 against 1. Layer, order and depth sort high to low, distance and index low to high.
    struct Case {
        RaycastResult first, second;
    } cases[] = {
        {result(lowCaster, 2, 0, 0, 9, 1), result(lowCaster, 1, 9, 9, 1, 0)},  // layer
        {result(lowCaster, 0, 3, 0, 9, 1), result(lowCaster, 0, 1, 9, 1, 0)},  // order
        {result(lowCaster, 0, 0, 4, 9, 1), result(lowCaster, 0, 0, 2, 1, 0)},  // depth
        {result(lowCaster, 0, 0, 0, 1, 1), result(lowCaster, 0, 0, 0, 2, 0)},  // distance
        {result(lowCaster, 0, 0, 0, 1, 0), result(lowCaster, 0, 0, 0, 1, 1)},  // index
    };
    for (const Case& c : cases) {
        EXPECT_LT(EventSystem::RaycastComparer(c.first, c.second), 0);
        EXPECT_GT(EventSystem::RaycastComparer(c.second, c.first), 0);
    }
}

TEST_F(EventSystemTest, TheEnginesHooksReachABehavioursOverrides)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* go = MakeObject("Hooked");
    // Added before the reparenting, so that both parent hooks are caught.
    go->AddComponent<HookRecorder>();
    go->get_transform()->set_parent(parent->get_transform());
    EXPECT_EQ(Joined(), "BeforeParent, Parent");
    g_UIEvents.clear();
    // The engine's own messages, as the rectangle, the canvas group and the animation send them.
    auto* native = reinterpret_cast<Vexil::GameObject*>(go->GetCachedPtr());
    // The order of this list fixes the order of the expected log.
    for (const MessageIdentifier* message :
         {&kOnRectTransformDimensionsChange, &kOnCanvasGroupChanged, &kOnDidApplyAnimationProperties}) {
        MessageData none;
        native->SendMessageToComponents(*message, none);
    }
    EXPECT_EQ(Joined(), "Dimensions, CanvasGroup, Animated");
}

}  // namespace
}  // namespace UITest
