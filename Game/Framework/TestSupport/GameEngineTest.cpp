/*
 * Runs the engine inside a test with a clock, screen, touches and folders of its own. SetUp
 * installs the hooks and managers, Down, Move and Up hand touch events to the touch table, and
 * Frame advances the clock and runs the update passes in a fixed order. The static s_Now is the
 * one source of time, read by both the player's clock hook and the touches. Native objects made
 * along the way are collected in m_Made and deleted by TearDown before the engine stops.
 */
#include "Game/Framework/TestSupport/GameEngineTest.h"

#include "Game/Profile/Saves/SaveGameManager.h"

#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Core/TouchGestures.h"
#include "Packages/Gestures/Core/GestureRecognizer.h"
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"
#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferCache.h"
#include "Runtime/Foundation/ApplicationFolders.h"

#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Physics2D/TestSupport/Physics2DTestModule.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <filesystem>
#include <string>

namespace GameTest {

// Static because the clock hook is a plain function pointer with no fixture to ask.
double GameEngineTest::s_Now = 0.0;

namespace {
class GameTestView : public TouchView {
public:
    // The same 1000 as GameTestScreenSide, the camera window and the flip in GameTestTouch::Set;
    // they have to change together, or touches land in the wrong place.
    Vector2f GetBoundsSize() const override { return Vector2f(1000.0f, 1000.0f); }
    bool IsMultipleTouchEnabled() const override { return true; }
};

class GameTestTouch : public PlatformTouch {
public:
    TouchView* GetView() const override { return m_View; }
    TouchPhase GetPhase() const override { return m_Phase; }
    double GetTimestamp() const override { return GameEngineTest::s_Now; }
    SInt32 GetTapCount() const override { return 1; }
    TouchPoint GetLocationInView(const TouchView&) const override { return m_Location; }
    TouchPoint GetPreviousLocationInView(const TouchView&) const override { return m_Previous; }
    void Set(TouchPhase phase, double x, double y)
    {
        m_Phase = phase;
        // Tests count y from the bottom and the view from the top, so y = 200 is stored as 800. A
        // new touch has no movement yet, so its previous place equals its first one; otherwise the
        // old location is saved here before the next line overwrites it.
        m_Previous = phase == TouchPhase::Began ? TouchPoint{x, 1000.0 - y} : m_Location;
        m_Location = {x, 1000.0 - y};
    }
    TouchView* m_View = nullptr;
    TouchPhase m_Phase = TouchPhase::Began;
    TouchPoint m_Location{0, 0};
    TouchPoint m_Previous{0, 0};
};

// Held at file level since the main view hook takes no context. Touches keep a raw pointer to it,
// so it has to outlive them.
std::shared_ptr<GameTestView> s_GameTestView;
TouchView* GameTestMainView() { return s_GameTestView.get(); }
int GameTestScreenSide() { return 1000; }

double GameTestVirtualClock() { return GameEngineTest::s_Now; }

template <class T>
T* GameTestMake(std::vector<::Object*>& made)
{
    auto* object =
        static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    // Hands the object to TearDown for deletion.
    made.push_back(object);
    return object;
}

void GameTestDelayedPass(int mask)
{
    if (DelayedCallManager* manager = GetDelayedCallManager())
        manager->Update(mask);
}
}  // namespace

namespace {
// The application's folders of the running test: a fresh temporary root, so saves never reach the user's.
std::string s_GameTestRoot;
}  // namespace

void GameEngineTest::SetUp()
{
    // A writable array, because mkdtemp replaces the X characters in place with the name of the
    // folder it made.
    char pattern[] = "/tmp/GameTestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    s_GameTestRoot = pattern;
    SetApplicationRootPath(s_GameTestRoot.c_str());
    RegisterHeadlessKeyboardInternalCalls();
    s_GameTestView = std::make_shared<GameTestView>();
    // The static still holds the last test's time, so it is reset before the clock hook can be
    // read.
    s_Now = 1.0;
    SetPlayerClockHooks({.getTimeSinceStartup = &GameTestVirtualClock});
    m_Engine.Start({Module::Objects, Module::Scripting, Module::ScriptingBindings, Module::Player, Module::Renderers,
                    Module::Meshes, Module::MeshRenderers, Module::Textures, Module::TextureObjects, Module::Rendering,
                    Module::ScreenEffects, Module::Physics2D});
    if (HasFatalFailure())
        return;
    m_Delayed = GameTestMake<DelayedCallManager>(m_Made);
    m_Scripts = GameTestMake<TransilManager>(m_Made);
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    // The names go in before AwakeFromLoad so that the load finds them. "TestScripts.dll" is there
    // for Runner, which is defined in that assembly.
    m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Scripts->GetAssemblyNames().push_back("Packages.dll");
    m_Scripts->GetAssemblyNames().push_back("Game.dll");
    m_Scripts->GetAssemblyNames().push_back("TestScripts.dll");
    m_Scripts->AwakeFromLoad(kDidLoadFromDisk);
    m_Input = GameTestMake<InputManager>(m_Made);
    GetManagerContext().SetManager(ManagerContext::kInputManager, m_Input);
    m_Tags = GameTestMake<TagManager>(m_Made);
    m_Tags->ResetToDefaults();
    GetManagerContext().SetManager(ManagerContext::kTagManager, m_Tags);
    m_Time = GameTestMake<TimeManager>(m_Made);
    m_Time->AwakeFromLoad(kDidLoadFromDisk);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    // These managers may already exist from an earlier test; they are not put in m_Made, so
    // TearDown does not delete them.
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    // The save caches are static as well and could still hold files read under the previous test's
    // root folder.
    Packages::CofferCache::fileCaches.clear();
    Packages::CofferInit::Init();
    Packages::Coffer::initialised = true;
    Game::SaveGameManager::ClearCache();
    // The screen, view, gamepad and orientation hooks are in place before InitializeInput, so
    // input starts up against the test's screen.
    SetPlayerScreenHooks({.screenWidth = &GameTestScreenSide, .screenHeight = &GameTestScreenSide});
    SetPlatformMainViewHooks({.getMainView = &GameTestMainView});
    SetPlatformGamepadHooks({.pollGamepads = [] {}});
    SetPlatformOrientationHooks({.endOrientationNotifications = [] {}});
    InitializeInput();
    // Cameras cull and send their callbacks; nothing is drawn.
    SetCameraRenderLoopForTests([](::Camera&, CameraCullResults&) {});
    GetCameraManager().SetWindowRect(Rectf(0, 0, 1000, 1000));
    Packages::TouchGestures::instance = nullptr;
    Packages::TouchGestures::set_ScreenDPI(96.0f);
    // A frame of zero length leaves the clock at 1.0 and gets the first pass through the managers
    // done, so a test's own first frame is an ordinary one.
    Frame(0.0);
}

void GameEngineTest::TearDown()
{
    m_Fingers.clear();
    ShutdownInput();
    Packages::TouchGestures::instance = nullptr;
    Packages::TouchGestures::gestureRecognizers = nullptr;
    SetCameraRenderLoopForTests(nullptr);
    // Empties the context before the managers it points to are deleted.
    GetManagerContext() = ManagerContext();
    // Newest first, so objects made during the test go before the managers of SetUp, and the
    // delayed call manager, made first, goes last.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        DeleteObject(*it);
    m_Made.clear();
    m_Engine.Stop();
    ResetPlatformLayerHooks();
    ResetPlayerHooks();
    s_GameTestView.reset();
    Game::SaveGameManager::ClearCache();
    Packages::CofferCache::fileCaches.clear();
    SetApplicationRootPath(nullptr);
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // break the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(s_GameTestRoot, ignored);
}

void GameEngineTest::Frame(double dt)
{
    // The clock moves first, so that everything below reads the new time.
    s_Now += dt;
    AdvanceTouchFrame();
    // Lifted fingers are dropped once the touch table has moved on. After Up, FingersDown
    // therefore still counts the finger until the next Frame.
    for (auto it = m_Fingers.begin(); it != m_Fingers.end();) {
        const TouchPhase phase = it->second->GetPhase();
        it = phase == TouchPhase::Ended ? m_Fingers.erase(it) : std::next(it);
    }
    GameTestDelayedPass(kDelayedCallPassFrameStart);
    m_Time->Update();
    m_Input->ProcessJoysticks();  // the axes read this frame's mouse and wheel
    // Runs as many fixed steps as the elapsed time calls for, which can be none or several in one
    // frame.
    while (m_Time->StepFixedTime()) {
        GetFixedBehaviourManager().Update();
        GameTestDelayedPass(kDelayedCallPassFixedStep);
    }
    GetBehaviourManager().Update();
    GameTestDelayedPass(kDelayedCallPassDynamicFrame);
    GetLateBehaviourManager().Update();
    // The second pass of the same kind gives calls queued by the late updates a turn within this
    // frame.
    GameTestDelayedPass(kDelayedCallPassDynamicFrame);
    GameTestDelayedPass(kDelayedCallPassEndOfFrame);
    // Has to stay last: it ends the input frame, and the updates above still need the keys and
    // wheel set before the call.
    m_Input->NewFrame();
}

void GameEngineTest::PressKey(int keyCode) { m_Input->SetKeyState(keyCode, true); }

void GameEngineTest::ReleaseKey(int keyCode) { m_Input->SetKeyState(keyCode, false); }

void GameEngineTest::Scroll(float wheel) { m_Input->SetMouseScrollDelta(Vector2f(0.0f, wheel)); }

void GameEngineTest::Frames(int count, double dt)
{
    // With the default dt, Frames(20) covers 20 * 0.05 = 1 second; a count of zero or less runs
    // nothing.
    for (int i = 0; i < count; ++i)
        Frame(dt);
}

VexilEngine::GameObject* GameEngineTest::MakeObject(const char* name)
{
    return Transil::New<VexilEngine::GameObject>(Transil::String::New(name));
}

namespace {
std::vector<PlatformTouchRef> AllGameTestTouches(const std::map<int, std::shared_ptr<PlatformTouch>>& fingers)
{
    // Sorted by finger number, as the map is. A finger that has ended but not yet been swept by
    // Frame is included.
    std::vector<PlatformTouchRef> all;
    for (const auto& [id, touch] : fingers)
        all.push_back(touch);
    return all;
}
}  // namespace

void GameEngineTest::Down(int finger, float x, float y)
{
    auto touch = std::make_shared<GameTestTouch>();
    touch->m_View = s_GameTestView.get();
    touch->Set(TouchPhase::Began, x, y);
    // Stored before the event is sent, because the touch table gets both the changed touch and the
    // full set. Reusing a finger number puts a new touch object in its place.
    m_Fingers[finger] = touch;
    ProcessTouchEvent({touch}, AllGameTestTouches(m_Fingers));
}

void GameEngineTest::Move(int finger, float x, float y)
{
    // The finger must be down: at() throws std::out_of_range for an unknown number.
    auto touch = std::static_pointer_cast<GameTestTouch>(m_Fingers.at(finger));
    touch->Set(TouchPhase::Moved, x, y);
    ProcessTouchEvent({touch}, AllGameTestTouches(m_Fingers));
}

void GameEngineTest::Up(int finger)
{
    auto touch = std::static_pointer_cast<GameTestTouch>(m_Fingers.at(finger));
    // Ends the touch where it last was. Set flips y again, so the stored value is flipped back
    // first: a stored 800 is passed as 200 and ends up as 800.
    touch->Set(TouchPhase::Ended, touch->m_Location.x, 1000.0 - touch->m_Location.y);
    ProcessTouchEvent({touch}, AllGameTestTouches(m_Fingers));
}

Packages::TouchGestures* GameEngineTest::MakeGestures()
{
    VexilEngine::GameObject* prefabObject = MakeObject("TouchProvider");
    auto* prefab = prefabObject->AddComponent<Packages::FGTouchInputProvider>();
    prefab->maxTouches = 5;
    prefabObject->SetActive(false);
    VexilEngine::GameObject* object = MakeObject("Gestures");
    // Inactive while the component is added, so that the manager wakes at SetActive(true) below
    // with its provider prefab already assigned.
    object->SetActive(false);
    auto* manager = object->AddComponent<Packages::TouchGestures>();
    manager->touchInputProviderPrefab = prefab;
    object->SetActive(true);
    return manager;
}

// The empty body registers no messages, so the engine has nothing to call on it by itself.
TRANSIL_DEFINE_CLASS(Runner, "", "GameTestRunner", "TestScripts", VexilEngine::TransilBehaviour) {}

std::string ParamOfRaise(const std::function<void()>& action)
{
    // Only script exceptions are turned into text; a C++ exception of another type passes on to
    // the caller.
    try {
        action();
    } catch (const Transil::ScriptException& e) {
        auto* exception = static_cast<Transil::Exception*>(e.Get());
        if (!exception->m_Class->IsSubclassOf(Transil::ClassOf<Transil::ArgumentOutOfRangeException>()))
            return "another exception";
        return Transil::String::ToUtf8(exception->m_ParamName);
    }
    return "nothing raised";
}

}  // namespace GameTest
