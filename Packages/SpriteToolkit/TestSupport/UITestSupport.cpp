/*
 * Adds simulated touches, a mouse, UI cameras and an event log to the sprite fixture. Down, Move,
 * Up and Cancel change a touch in m_Fingers and pass it on at once with the list of all fingers;
 * UIFrame then advances the touch table, drops finished fingers and runs the scripts. Delegates
 * attached by LogOn and messages to UIMessageReceiver append to g_UILog, which Joined turns into
 * one string to compare. SetUp builds on the base fixture's, and TearDown shuts input down before
 * the base removes the objects.
 */
#include "Packages/SpriteToolkit/TestSupport/UITestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace SpriteTest {

using namespace VexilEngine;
using namespace SpriteToolkit;

// A global, because the logging delegates and the message receiver have no fixture to write to.
// SetUp and TearDown both clear it.
std::vector<std::string> g_UILog;

namespace {
class UITestView : public TouchView {
public:
    // The same side as UITestScreenSide, so one view point is one screen pixel.
    Vector2f GetBoundsSize() const override { return Vector2f(1000.0f, 1000.0f); }
    bool IsMultipleTouchEnabled() const override { return true; }
};

class UITestTouch : public PlatformTouch {
public:
    TouchView* GetView() const override { return m_View; }
    ::TouchPhase GetPhase() const override { return m_Phase; }
    // Read at each call, so a touch held over several frames reports the current time and not that
    // of its last change.
    double GetTimestamp() const override { return SpriteEngineTest::s_Now; }
    SInt32 GetTapCount() const override { return 1; }
    TouchPoint GetLocationInView(const TouchView&) const override { return m_Location; }
    TouchPoint GetPreviousLocationInView(const TouchView&) const override { return m_Previous; }
    // Takes y from the bottom of the screen and stores it from the top, as the view counts: y 200
    // is stored as 800. The previous location is taken before m_Location is overwritten; a touch
    // that has just begun has none, so both are the same point.
    void Set(::TouchPhase phase, double x, double y)
    {
        m_Phase = phase;
        m_Previous = phase == ::TouchPhase::Began ? TouchPoint{x, 1000.0 - y} : m_Location;
        m_Location = {x, 1000.0 - y};
    }
    // Not owned. s_UITestView keeps the view alive, and TearDown clears the fingers before
    // releasing it.
    TouchView* m_View = nullptr;
    ::TouchPhase m_Phase = ::TouchPhase::Began;
    TouchPoint m_Location{0, 0};
    TouchPoint m_Previous{0, 0};
};

std::shared_ptr<UITestView> s_UITestView;
TouchView* UITestMainView() { return s_UITestView.get(); }
int UITestScreenSide() { return 1000; }

// The list comes out in order of finger number, since the map is sorted by key.
std::vector<PlatformTouchRef> UITestAllTouches(const std::map<int, std::shared_ptr<PlatformTouch>>& fingers)
{
    std::vector<PlatformTouchRef> all;
    for (const auto& [id, touch] : fingers)
        all.push_back(touch);
    return all;
}

}  // namespace

void UIMessageReceiver::Record(const char* method, Transil::Object* argument)
{
    g_UILog.push_back(std::string("msg:") + method + "(" + UIEngineTest_NameOf(argument) + ")");
}

// The script name is UITestMessageReceiver, which differs from the C++ name.
TRANSIL_DEFINE_CLASS(UIMessageReceiver, "", "UITestMessageReceiver", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnDown);
    TRANSIL_METHOD(OnUp);
    TRANSIL_METHOD(OnClick);
    TRANSIL_METHOD(OnRelease);
    TRANSIL_METHOD(OnChange);
    TRANSIL_METHOD(OnToggle);
    TRANSIL_METHOD(OnValue);
    TRANSIL_METHOD(Pressed);
}

// The delegate captures the pointer and not the text, so `label` must live as long as the event
// can fire. A string literal does; built names need storage such as s_Labels in LogItemEvents.
void LogOn(UIActionEvent& event, const char* label)
{
    event += Transil::NewDelegateFromLambda<UIAction>([label] { g_UILog.push_back(label); });
}

void UIEngineTest::SetUp()
{
    SpriteEngineTest::SetUp();
    if (HasFatalFailure())
        return;
    s_UITestView = std::make_shared<UITestView>();
    auto* physics = static_cast<PhysicsManager*>(
        CreateObjectFromClassID(PhysicsManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    // Recording the manager in m_Made leaves its deletion to the base TearDown.
    m_Made.push_back(physics);
    physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kPhysicsManager, physics);
    // Created only when the context has no input manager yet, so that an existing one is not
    // replaced.
    if (GetInputManagerPtr() == nullptr) {
        auto* input = static_cast<InputManager*>(
            CreateObjectFromClassID(InputManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(input);
        input->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetManagerContext().SetManager(ManagerContext::kInputManager, input);
    }
    auto* settings2D = static_cast<Physics2DSettings*>(
        CreateObjectFromClassID(Physics2DSettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(settings2D);
    settings2D->Reset();
    settings2D->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, settings2D);
    sk2dUIManager::ResetStatics();
    GetCameraManager().SetWindowRect(Rectf(0, 0, 1000, 1000));
    SetPlayerScreenHooks({.screenWidth = &UITestScreenSide, .screenHeight = &UITestScreenSide});
    SetPlatformMainViewHooks({.getMainView = &UITestMainView});
    SetPlatformGamepadHooks({.pollGamepads = [] {}});
    SetPlatformOrientationHooks({.endOrientationNotifications = [] {}});
    // Comes after the managers and hooks, so that whatever it asks of them is answered with the
    // test's screen and view.
    InitializeInput();
    g_UILog.clear();
}

void UIEngineTest::TearDown()
{
    // The touches point to the view, so they go first. The view itself is released only after the
    // base TearDown, because UITestMainView hands out its pointer until then.
    m_Fingers.clear();
    ShutdownInput();
    sk2dUIManager::ResetStatics();
    ResetPlatformLayerHooks();
    SpriteEngineTest::TearDown();
    s_UITestView.reset();
    g_UILog.clear();
}

void UIEngineTest::UIFrame(double dt)
{
    AdvanceTouchFrame();
    // A finished finger stays in the map up to this point, so the event that ended it still lists
    // it. Once erased, its number is free for a new Down. Taking the iterator from erase keeps the
    // loop valid.
    for (auto it = m_Fingers.begin(); it != m_Fingers.end();) {
        const ::TouchPhase phase = it->second->GetPhase();
        it = phase == ::TouchPhase::Ended || phase == ::TouchPhase::Canceled ? m_Fingers.erase(it) : std::next(it);
    }
    if (InputManager* input = GetInputManagerPtr())
        input->SetInputString(m_Typed);
    // Typed text lasts one frame: the next UIFrame sets an empty string unless Type is called
    // again.
    m_Typed.clear();
    Frame(dt);
    // As the player loop: the frame's key presses and releases (mouse buttons among them) last one frame.
    if (InputManager* input = GetInputManagerPtr())
        input->NewFrame();
}

void UIEngineTest::MouseAt(float x, float y) { GetInputManager().SetMousePosition(Vector2f(x, y)); }

// Mouse buttons share the key state table with the keyboard; the first mouse code is button 0.
void UIEngineTest::MouseButton(bool down) { GetInputManager().SetKeyState(kFirstMouseButtonKeyCode, down); }

// Text given to Type reaches only the first of these frames. A count of zero or less runs none.
void UIEngineTest::UIFrames(int count, double dt)
{
    for (int i = 0; i < count; ++i)
        UIFrame(dt);
}

// Makes a new touch even when the number is in use, replacing the old entry. The map is updated
// before the event is sent, so the list of all touches includes the new one.
void UIEngineTest::Down(int finger, float x, float y)
{
    auto touch = std::make_shared<UITestTouch>();
    touch->m_View = s_UITestView.get();
    touch->Set(::TouchPhase::Began, x, y);
    m_Fingers[finger] = touch;
    ProcessTouchEvent({touch}, UITestAllTouches(m_Fingers));
}

void UIEngineTest::Move(int finger, float x, float y)
{
    // The finger must be down: at() throws for a number that is not in the map.
    auto touch = std::static_pointer_cast<UITestTouch>(m_Fingers.at(finger));
    touch->Set(::TouchPhase::Moved, x, y);
    ProcessTouchEvent({touch}, UITestAllTouches(m_Fingers));
}

void UIEngineTest::Up(int finger)
{
    auto touch = std::static_pointer_cast<UITestTouch>(m_Fingers.at(finger));
    // Lifts the finger where it last was. The stored y counts from the top and Set flips it again,
    // so it is flipped back first: stored 800 is passed as 200 and stored as 800.
    touch->Set(::TouchPhase::Ended, touch->m_Location.x, 1000.0 - touch->m_Location.y);
    ProcessTouchEvent({touch}, UITestAllTouches(m_Fingers));
}

void UIEngineTest::Cancel(int finger)
{
    auto touch = std::static_pointer_cast<UITestTouch>(m_Fingers.at(finger));
    // The same round trip for y as in Up; only the phase differs.
    touch->Set(::TouchPhase::Canceled, touch->m_Location.x, 1000.0 - touch->m_Location.y);
    ProcessTouchEvent({touch}, UITestAllTouches(m_Fingers));
}

sk2dUICamera* UIEngineTest::MakeUICamera(const char* name, float depth, int32_t cullingMask, sk2dRaycastType type)
{
    GameObject* go = MakeObject(name);
    auto* camera = go->AddComponent<VexilEngine::Camera>();
    camera->set_orthographic(true);
    // Half the visible height: 10 units over 1000 pixels give 100 pixels a unit, so pixel x 700
    // lies at world x 2.
    camera->set_orthographicSize(5.0f);
    reinterpret_cast<::Camera*>(camera->GetCachedPtr())->SetDepth(depth);
    camera->set_cullingMask(cullingMask);
    go->get_transform()->set_position(Vector3{0, 0, -10});
    // The behaviour is added while the object is inactive, so that raycastType is set before
    // activation.
    go->SetActive(false);
    auto* ui = go->AddComponent<sk2dUICamera>();
    ui->raycastType = type;
    go->SetActive(true);
    return ui;
}

sk2dUIManager* UIEngineTest::MakeManager()
{
    GameObject* go = MakeObject("UIManager");
    return go->AddComponent<sk2dUIManager>();
}

sk2dUIItem* UIEngineTest::MakeItem(const char* name, float x, float y, float w, float h, float z,
                                   VexilEngine::Transform* parent)
{
    GameObject* go = MakeObject(name);
    // The parent is set before the world position, so x, y and z stay world units: under an
    // unscaled parent at x 2, an item asked for at x 3 gets local x 1.
    if (parent != nullptr)
        go->get_transform()->set_parent(parent);
    go->get_transform()->set_position(Vector3{x, y, z});
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(Vector3{w, h, 0.2f});
    auto* item = go->AddComponent<sk2dUIItem>();
    LogItemEvents(item);
    return item;
}

std::string UIEngineTest::NameOf(Transil::Object* object) { return UIEngineTest_NameOf(object); }

// The cast gives null both for a null reference and for an object of another kind; the first is
// logged as "null", the second as "?". An engine object without a name string also gives "null".
std::string UIEngineTest_NameOf(Transil::Object* object)
{
    auto* engineObject = Transil::As<VexilEngine::Object>(object);
    if (engineObject == nullptr)
        return object == nullptr ? "null" : "?";
    Transil::String* name = engineObject->get_name();
    return name != nullptr ? name->ToUtf8() : "null";
}

void UIEngineTest::LogItemEvents(sk2dUIItem* item)
{
    std::string name = NameOf(item);
    // Each string has its own allocation, so the pointers stay valid when the vector grows. The
    // list is never cleared, as an event may fire at any later time in the run.
    static std::vector<std::unique_ptr<std::string>> s_Labels;  // the lambdas keep plain pointers
    auto label = [&](const char* what) {
        s_Labels.push_back(std::make_unique<std::string>(name + "." + what));
        return s_Labels.back()->c_str();
    };
    LogOn(item->OnDown, label("OnDown"));
    LogOn(item->OnUp, label("OnUp"));
    LogOn(item->OnClick, label("OnClick"));
    LogOn(item->OnRelease, label("OnRelease"));
    LogOn(item->OnHoverOver, label("OnHoverOver"));
    LogOn(item->OnHoverOut, label("OnHoverOut"));
    const char* downItem = label("OnDownUIItem");
    item->OnDownUIItem +=
        Transil::NewDelegateFromLambda<UIItemAction>([downItem](sk2dUIItem*) { g_UILog.push_back(downItem); });
}

// Entries are separated by single spaces, as in "B.OnDown B.OnUp"; an empty log gives an empty
// string.
std::string UIEngineTest::Joined()
{
    std::string all;
    for (const std::string& entry : g_UILog)
        all += (all.empty() ? "" : " ") + entry;
    return all;
}

}  // namespace SpriteTest
