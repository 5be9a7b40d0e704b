/*
 * Runs the engine for gesture tests on a virtual clock, a fixed square screen and touches made by
 * the test. SetUp starts the modules, managers and input, and TearDown takes them down again in a
 * set order. Down, Move and Up change a touch and hand it to the touch table at once, and the next
 * Frame closes that input before the player's own frame runs. MakeManager adds the script side
 * that turns the touches into fingers.
 */
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"

#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/PlayerScreenHooks.h"

#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace GesturesTest {

// Static because VirtualClock is installed as a plain function and has no fixture to reach; the
// touches take their timestamps from it too, so both share one time.
double GesturesEngineTest::s_Now = 0.0;
std::vector<std::string> g_Messages;

namespace {
class GesturesView : public TouchView {
public:
    // The same 1000 is the screen's side and the height used to flip y in the touches, so the
    // three must change together.
    Vector2f GetBoundsSize() const override { return Vector2f(1000.0f, 1000.0f); }
    bool IsMultipleTouchEnabled() const override { return true; }
};

class GesturesTouch : public PlatformTouch {
public:
    TouchView* GetView() const override { return m_View; }
    TouchPhase GetPhase() const override { return m_Phase; }
    // Read when asked, not stored by Set: a touch held over several frames reports the current
    // time.
    double GetTimestamp() const override { return GesturesEngineTest::s_Now; }
    SInt32 GetTapCount() const override { return 1; }
    TouchPoint GetLocationInView(const TouchView&) const override { return m_Location; }
    TouchPoint GetPreviousLocationInView(const TouchView&) const override { return m_Previous; }
    // Takes y counted from the bottom and stores it counted from the top. Down at (100, 100)
    // stores (100, 900) as both points, so a new touch has no travel; a Move to (100, 140) then
    // gives previous (100, 900) and location (100, 860). The previous point must be taken before
    // the location is overwritten.
    void Set(TouchPhase phase, double x, double y)
    {
        m_Phase = phase;
        m_Previous = phase == TouchPhase::Began ? TouchPoint{x, 1000.0 - y} : m_Location;
        m_Location = {x, 1000.0 - y};
    }
    TouchView* m_View = nullptr;
    TouchPhase m_Phase = TouchPhase::Began;
    TouchPoint m_Location{0, 0};
    TouchPoint m_Previous{0, 0};
};

// Touches point to this view without owning it, so TearDown releases it last, after the fingers
// are cleared and input is shut down.
std::shared_ptr<GesturesView> s_GesturesView;
TouchView* GesturesMainView() { return s_GesturesView.get(); }
int GesturesScreenSide() { return 1000; }

double VirtualClock() { return GesturesEngineTest::s_Now; }
}  // namespace

void GesturesEngineTest::SetUp()
{
    RegisterHeadlessKeyboardInternalCalls();
    s_GesturesView = std::make_shared<GesturesView>();
    s_Now = 1.0;
    SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock});
    EngineTestScope::Modules modules = {Module::Objects,       Module::Scripting,    Module::ScriptingBindings,
                                        Module::Player,        Module::Renderers,    Module::Meshes,
                                        Module::MeshRenderers, Module::Textures,     Module::TextureObjects,
                                        Module::Rendering,     Module::ScreenEffects};
    AddModules(modules);
    m_Engine.Start(modules);
    // A fatal failure inside Start returns only from Start, so SetUp has to stop itself before it
    // builds on a missing engine.
    if (HasFatalFailure())
        return;
    m_Delayed = MakeEngineObject<DelayedCallManager>();
    m_Scripts = MakeEngineObject<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    // The list is filled before AwakeFromLoad, with the names a derived fixture adds through
    // MoreAssemblies ahead of the test scripts.
    m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Scripts->GetAssemblyNames().push_back("Packages.dll");
    for (const std::string& name : MoreAssemblies())
        m_Scripts->GetAssemblyNames().push_back(name.c_str());
    m_Scripts->GetAssemblyNames().push_back("TestScripts.dll");
    m_Scripts->AwakeFromLoad(kDidLoadFromDisk);
    m_Time = MakeEngineObject<TimeManager>();
    m_Time->AwakeFromLoad(kDidLoadFromDisk);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    AddManagers();
    // Set before InitializeInput and the first frame, so both already find the test's screen and
    // view.
    SetPlayerScreenHooks({.screenWidth = &GesturesScreenSide, .screenHeight = &GesturesScreenSide});
    SetPlatformMainViewHooks({.getMainView = &GesturesMainView});
    SetPlatformGamepadHooks({.pollGamepads = [] {}});
    SetPlatformOrientationHooks({.endOrientationNotifications = [] {}});
    InitializeInput();
    // Statics outlive a fixture, so each test starts without a manager, at a known DPI and with no
    // messages.
    Packages::TouchGestures::instance = nullptr;
    Packages::TouchGestures::set_ScreenDPI(96.0f);
    g_Messages.clear();
    // The touch table closes its input frame before the player's frame, as the shell's input update does.
    m_Loop.beforeFrame = [this] {
        AdvanceTouchFrame();
        // A lifted finger stays in the map until the frame after its Up begins, so events sent
        // before then still list it among all touches. Once erased, its id needs a new Down.
        for (auto it = m_Fingers.begin(); it != m_Fingers.end();) {
            const TouchPhase phase = it->second->GetPhase();
            it = phase == TouchPhase::Ended ? m_Fingers.erase(it) : std::next(it);
        }
    };
    // A frame of zero length settles the start-up before the test body runs.
    Frame(0.0);
}

void GesturesEngineTest::TearDown()
{
    // The scene's objects, the test's and those the code under it made, go as a scene unload takes them.
    ObjectTest::DestroyEveryGameObject();
    m_Fingers.clear();
    ShutdownInput();
    Packages::TouchGestures::instance = nullptr;
    Packages::TouchGestures::gestureRecognizers = nullptr;
    // The context is emptied before the managers it points to are deleted below, newest first.
    GetManagerContext() = ManagerContext();
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        DeleteObject(*it);
    m_Made.clear();
    // Then the assets they left (the textures, materials and meshes made by script), as the player's shutdown does.
    ObjectTest::DeleteEveryObject();
    m_Engine.Stop();
    ResetPlatformLayerHooks();
    ResetPlayerHooks();
    s_GesturesView.reset();
}

void GesturesEngineTest::Frame(double dt) { m_Loop.Frame(dt); }

void GesturesEngineTest::Frames(int count, double dt) { m_Loop.Frames(count, dt); }

VexilEngine::GameObject* GesturesEngineTest::MakeObject(const char* name)
{
    return Transil::New<VexilEngine::GameObject>(Transil::String::New(name));
}

::Object* GesturesEngineTest::MakeEngineObjectOfClass(int classID)
{
    ::Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    // TearDown deletes what is listed here, so callers must not delete the object themselves.
    m_Made.push_back(object);
    return object;
}

namespace {
// The map is sorted by id, so touches are listed in finger order whatever order they went down in.
std::vector<PlatformTouchRef> AllGesturesTouches(const std::map<int, std::shared_ptr<PlatformTouch>>& fingers)
{
    std::vector<PlatformTouchRef> all;
    for (const auto& [id, touch] : fingers)
        all.push_back(touch);
    return all;
}
}  // namespace

void GesturesEngineTest::Down(int finger, float x, float y)
{
    auto touch = std::make_shared<GesturesTouch>();
    touch->m_View = s_GesturesView.get();
    touch->Set(TouchPhase::Began, x, y);
    // Stored before the event is sent, so the list of all touches already includes the new one.
    m_Fingers[finger] = touch;
    ProcessTouchEvent({touch}, AllGesturesTouches(m_Fingers));
}

void GesturesEngineTest::Move(int finger, float x, float y)
{
    // at() throws for a finger that was never put down or whose lift a frame has already cleared.
    auto touch = std::static_pointer_cast<GesturesTouch>(m_Fingers.at(finger));
    touch->Set(TouchPhase::Moved, x, y);
    ProcessTouchEvent({touch}, AllGesturesTouches(m_Fingers));
}

void GesturesEngineTest::Up(int finger)
{
    auto touch = std::static_pointer_cast<GesturesTouch>(m_Fingers.at(finger));
    // The stored y counts from the top and Set flips it again, so it is flipped back first: 860
    // becomes 140, which Set stores as 860. The finger lifts where it was, with previous and
    // current location equal.
    touch->Set(TouchPhase::Ended, touch->m_Location.x, 1000.0 - touch->m_Location.y);
    ProcessTouchEvent({touch}, AllGesturesTouches(m_Fingers));
}

Packages::TouchGestures* GesturesEngineTest::MakeManager(int maxTouches)
{
    VexilEngine::GameObject* prefabObject = MakeObject("TouchProvider");
    auto* prefab = prefabObject->AddComponent<Packages::FGTouchInputProvider>();
    prefab->maxTouches = maxTouches;
    prefabObject->SetActive(false);
    VexilEngine::GameObject* object = MakeObject("Gestures");
    // Inactive while the component is added, so the provider prefab is already assigned when
    // activation starts the manager.
    object->SetActive(false);
    auto* manager = object->AddComponent<Packages::TouchGestures>();
    manager->touchInputProviderPrefab = prefab;
    object->SetActive(true);
    return manager;
}

}  // namespace GesturesTest
