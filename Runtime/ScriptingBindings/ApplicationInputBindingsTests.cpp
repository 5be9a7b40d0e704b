// The running game's script API over the real input and time managers, the platform's touch table, user defaults,
// display and device seams: keys and buttons with their refusals, touches, the clock and its setters, the
// short Mathf springs on the frame's delta, preferences, the application and log calls, displays, the device.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/iOS/UserDefaults.h"
#include "Platform/Transil/Array.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace VexilEngine {
namespace {

using Transil::String;

// Seconds on the virtual clock. The clock hook is a plain function pointer that cannot capture
// anything, so the time lives at namespace scope. It outlasts a single test, which is why SetUp
// puts it back to 5.0 before a TimeManager exists, and Frame moves it on from there.
double s_Now = 0.0;
double VirtualClock() { return s_Now; }

// What the keyboard's constructor handed the platform.
struct KeyboardOpened {
    // Separates "the helper never ran" from "it ran with zero arguments", which the other fields
    // alone could not tell apart. SetUp assigns a fresh record, so a call from an earlier test
    // cannot satisfy a later one.
    bool called = false;
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments{};
    // Held as UTF-8 copies, so the checks do not depend on the script strings still being alive
    // after the call.
    std::string text, placeholder;
} s_Keyboard;

// Stands in for the platform side of the keyboard constructor. SetUp registers it by name as an
// untyped pointer, so the compiler cannot check this parameter list against the caller's; a change
// to the helper's signature has to be repeated here by hand.
void RecordKeyboard(TouchScreenKeyboard*, TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
                    String* text, String* placeholder)
{
    s_Keyboard.called = true;
    s_Keyboard.arguments = *arguments;
    // A null string is written as "(null)" so that it stays distinct from an empty one. The
    // keyboard test relies on this: it expects the placeholder to be "", which a null would not
    // satisfy.
    s_Keyboard.text = text != nullptr ? String::ToUtf8(text) : "(null)";
    s_Keyboard.placeholder = placeholder != nullptr ? String::ToUtf8(placeholder) : "(null)";
}

// A fresh object system with the script runtime and the bindings, a real input manager and a time manager on a
// virtual clock, and preferences in a store of their own, per test.
class ApplicationInputBindingsTest : public ::testing::Test {
protected:
    // Builds the layers from the bottom up: internal calls, engine modules, script runtime, input,
    // time, preferences. GoogleTest still runs TearDown when this stops at a fatal failure, so
    // TearDown has to cope with members that were never filled in.
    void SetUp() override
    {
        RegisterHeadlessKeyboardInternalCalls();
        RegisterInternalCall("VexilEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                             reinterpret_cast<const void*>(&RecordKeyboard));
        m_Engine.Start({Module::Objects, Module::Scripting, Module::ScriptingBindings, Module::Player});
        // A fatal assertion inside a called function returns only from that function. Without this
        // check SetUp would go on to make managers on an engine that did not start.
        if (HasFatalFailure())
            return;
        m_Scripts = Make<TransilManager>();
        GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
        // The name goes into the list before AwakeFromLoad, so the assembly is already listed when
        // the manager wakes.
        m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
        m_Scripts->AwakeFromLoad(kDidLoadFromDisk);

        m_Input = Make<InputManager>();
        GetManagerContext().SetManager(ManagerContext::kInputManager, m_Input);
        // The time and the hook are both in place before the TimeManager is made and awakened, so
        // it cannot pick up the real clock or the time at which the previous test stopped.
        s_Now = 5.0;
        SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock});
        m_Time = Make<TimeManager>();
        m_Time->AwakeFromLoad(kDidLoadFromDisk);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);

        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal. If it fails, the assertion leaves SetUp with
        // m_PrefsRoot still empty.
        char pattern[] = "/tmp/vexil-scriptprefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_PrefsRoot = pattern;
        iOS::UserDefaults::ConfigureStandard("com.vexil.scriptprefs", m_PrefsRoot);
        s_Keyboard = KeyboardOpened{};
    }

    // The order matters. The manager context is emptied first so that no slot points at a deleted
    // manager, then the objects go while the engine modules are still running, and the engine
    // stops last.
    void TearDown() override
    {
        GetManagerContext() = ManagerContext();
        // Newest first, so an object made later is gone before the ones it may have been built on.
        // A test that swaps a manager out of its slot needs no cleanup of its own, because
        // deletion follows this list and not the context.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DeleteObject(*it);
        m_Made.clear();
        m_Engine.Stop();
        ResetPlatformLayerHooks();
        ResetPlayerHooks();
        // Points the standard defaults at another store before the temporary directory is removed,
        // so they no longer refer to a path that is about to vanish.
        iOS::UserDefaults::ConfigureStandard("com.vexil.player");
        std::error_code ignored;
        // The overload with an error code does not throw for a directory that cannot be removed,
        // so a failed cleanup does not fail the test. With an empty root, after a SetUp that
        // stopped early, there is nothing to remove.
        std::filesystem::remove_all(m_PrefsRoot, ignored);
    }

    // Makes an engine object and enters it in m_Made, which decides its lifetime: TearDown deletes
    // it, so a test must not delete it itself. Putting it in a manager slot is a separate step
    // left to the caller.
    template <class T>
    T* Make()
    {
        T* object = ObjectTest::MakeObject<T>();
        m_Made.push_back(object);
        return object;
    }

    // One frame of the clock, dt seconds after the last.
    void Frame(double dt)
    {
        // The clock moves before Update, which reads it through the hook. From the starting 5.0,
        // Frame(0.0) updates at 5.0 and a following Frame(0.05) at 5.05, so the tests use the
        // first call as the baseline for the second one's delta.
        s_Now += dt;
        m_Time->Update();
    }

    EngineTestScope m_Engine;
    TransilManager* m_Scripts = nullptr;
    InputManager* m_Input = nullptr;
    TimeManager* m_Time = nullptr;
    std::string m_PrefsRoot;
    // Engine objects in the order they were made. The leading :: is needed because plain Object
    // inside this namespace is the script-side wrapper class, not the engine's object.
    std::vector<::Object*> m_Made;
};

// "Class: message" of what the call raised, "" when it raised nothing.

constexpr char kBadKey[] = "System.ArgumentException: Invalid KeyCode enum.";
constexpr char kBadButton[] = "System.ArgumentException: Invalid mouse button index.";

}  // namespace

TEST_F(ApplicationInputBindingsTest, KeyCodesAndMouseButtonsAreCheckedThenReadFromTheInputManager)
{
    // No key is false without a refusal; codes past the last one or below zero are refused.
    EXPECT_EQ(RaisedText([] { EXPECT_FALSE(Input::GetKey(KeyCode::None)); }), "");
    EXPECT_EQ(RaisedText([] { EXPECT_FALSE(Input::GetKeyDown(KeyCode::None)); }), "");
    // The accepted side of the upper edge, against 570 in the loop below as the refused side. The
    // key is not held; only the absence of an exception is checked.
    EXPECT_EQ(RaisedText([] { Input::GetKey(KeyCode::Joystick11Button19); }), "");
    for (int32_t key : {570, -1, 100000}) {
        EXPECT_EQ(RaisedText([key] { Input::GetKey(KeyCode(key)); }), kBadKey) << key;
        EXPECT_EQ(RaisedText([key] { Input::GetKeyDown(KeyCode(key)); }), kBadKey) << key;
    }
    // Buttons 0 to 6 are valid, so 7 is the first one past the end and -1 the first one below. All
    // three queries are tried because each has to make the check itself.
    for (int32_t button : {7, -1}) {
        EXPECT_EQ(RaisedText([button] { Input::GetMouseButton(button); }), kBadButton) << button;
        EXPECT_EQ(RaisedText([button] { Input::GetMouseButtonDown(button); }), kBadButton) << button;
        EXPECT_EQ(RaisedText([button] { Input::GetMouseButtonUp(button); }), kBadButton) << button;
    }

    // A key pressed this frame is held and down; after the frame it is only held; a release shows as up.
    m_Input->SetKeyState(97, true);
    // Mouse buttons share the key state table with the keyboard: button n is key 323 + n, so
    // button 0 is 323 and button 6 is 329. Setting a key code here is therefore enough for the
    // mouse queries below to see it.
    m_Input->SetKeyState(323, true);  // mouse button 0
    m_Input->SetKeyState(329, true);  // mouse button 6
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(6));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // Starting a new frame drops the "went down this frame" mark but keeps the held state, which
    // is why GetKey stays true while GetKeyDown turns false.
    m_Input->NewFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    // Released after NewFrame, so the up mark belongs to the current frame. Button 6 is still held
    // and must not report a release.
    m_Input->SetKeyState(323, false);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(6));
}

TEST_F(ApplicationInputBindingsTest, MouseTextCompositionAndAxesCrossBothWays)
{
    m_Input->SetMousePosition(Vector2f(12.5f, 40.0f));
    m_Input->SetMouseScrollDelta(Vector2f(0.0f, -3.0f));
    // Multibyte UTF-8 goes in on the engine side and has to come back byte for byte after passing
    // through a script string. A conversion that took each byte for a character would fail here,
    // while plain ASCII would not show it.
    m_Input->SetInputString("ab\xC3\xA9");
    m_Input->SetCompositionString("\xE3\x81\x8B");
    Vector3 position = Input::get_mousePosition();
    EXPECT_EQ(position.x, 12.5f);
    EXPECT_EQ(position.y, 40.0f);
    // The engine keeps a two-component mouse position and scripts receive three, so z has to be
    // filled with zero.
    EXPECT_EQ(position.z, 0.0f);
    EXPECT_EQ(Input::get_mouseScrollDelta().y, -3.0f);
    EXPECT_EQ(Utf8(Input::get_inputString()), "ab\xC3\xA9");
    EXPECT_EQ(Utf8(Input::get_compositionString()), "\xE3\x81\x8B");

    // From here the values travel the other way: set through the script API and read from the
    // engine's manager. The enum crosses as its number, so Off must arrive as 2.
    Input::set_imeCompositionMode(IMECompositionMode::Off);
    Input::set_compositionCursorPos(Vector2{7.0f, 9.0f});
    EXPECT_EQ(m_Input->GetIMECompositionMode(), 2);
    EXPECT_EQ(m_Input->GetCompositionCursorPos().x, 7.0f);
    EXPECT_EQ(m_Input->GetCompositionCursorPos().y, 9.0f);

    // The default axes answer by name; an unknown name is 0 and never a button press.
    EXPECT_EQ(Input::GetAxis(Text("Horizontal")), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw(Text("No such axis")), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown(Text("No such axis")));
    EXPECT_FALSE(Input::get_mousePresent());
    EXPECT_TRUE(Input::get_touchSupported());
}

namespace {

// A view measured in points, at half the 640 x 960 pixels that the screen hooks report. That
// difference makes the scaling of touch positions visible in the test.
class FakeView : public TouchView {
public:
    Vector2f GetBoundsSize() const override { return Vector2f(320.0f, 480.0f); }
    bool IsMultipleTouchEnabled() const override { return true; }
};

// A touch whose location is the only thing the test changes. The previous location returns the
// same point, so the touch shows no movement, and the phase stays Began.
class FakeTouch : public PlatformTouch {
public:
    explicit FakeTouch(TouchView* view) : m_View(view) {}
    TouchView* GetView() const override { return m_View; }
    ::TouchPhase GetPhase() const override { return m_Phase; }
    double GetTimestamp() const override { return 1.0; }
    SInt32 GetTapCount() const override { return 1; }
    // Ignores the view it is asked about and returns the stored point as it is, so m_Location has
    // to be given in the main view's own points.
    TouchPoint GetLocationInView(const TouchView&) const override { return m_Location; }
    TouchPoint GetPreviousLocationInView(const TouchView&) const override { return m_Location; }

    // Not owned. The view has to outlive each touch that is still in use, which is why the test
    // lets go of s_MainView last.
    TouchView* m_View;
    ::TouchPhase m_Phase = ::TouchPhase::Began;
    TouchPoint m_Location{0, 0};
};

// Owns the view for the one test that uses it. It sits at namespace scope because the main view
// hook is a plain function without captures; after the reset the hook returns null.
std::shared_ptr<FakeView> s_MainView;
TouchView* MainView() { return s_MainView.get(); }
int ScreenWidth() { return 640; }
int ScreenHeight() { return 960; }

}  // namespace

TEST_F(ApplicationInputBindingsTest, TouchesAreTheTableFrameCopyAndIndicesPastTheCountAreRefused)
{
    // The screen size and the main view are installed before InitializeInput, so input starts up
    // against the fake view and the 640 x 960 screen.
    SetPlayerScreenHooks({.screenWidth = &ScreenWidth, .screenHeight = &ScreenHeight});
    s_MainView = std::make_shared<FakeView>();
    SetPlatformMainViewHooks({.getMainView = &MainView});
    InitializeInput();

    // No touches: an empty array, never null, and index 0 is already out of bounds.
    EXPECT_EQ(Input::get_touchCount(), 0);
    Transil::Array<Touch>* none = Input::get_touches();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Length(), 0);
    EXPECT_EQ(RaisedText([] { Input::GetTouch(0); }), "System.ArgumentException: Index out of bounds.");

    auto first = std::make_shared<FakeTouch>(s_MainView.get());
    auto second = std::make_shared<FakeTouch>(s_MainView.get());
    first->m_Location = {10, 20};
    second->m_Location = {160, 240};
    std::vector<PlatformTouchRef> both{first, second};
    ProcessTouchEvent(both, both);
    // The touches are read only after the frame has been advanced. Handing over the event and
    // making it visible to scripts are separate steps.
    AdvanceTouchFrame();

    ASSERT_EQ(Input::get_touchCount(), 2);
    Transil::Array<Touch>* touches = Input::get_touches();
    ASSERT_EQ(touches->Length(), 2);
    EXPECT_EQ(touches->Get(0).get_fingerId(), 0);
    EXPECT_EQ(touches->Get(1).get_fingerId(), 1);
    EXPECT_EQ(touches->Get(0).get_phase(), TouchPhase::Began);
    // Points of a 320 x 480 view on a 640 x 960 screen, origin at the bottom.
    EXPECT_EQ(touches->Get(1).get_position().x, 320.0f);
    // The scale is 2 both ways, 640 / 320 and 960 / 480. The second touch at (160, 240) gives x =
    // 160 * 2 = 320 and y = (480 - 240) * 2 = 480.
    EXPECT_EQ(touches->Get(1).get_position().y, 480.0f);
    EXPECT_EQ(Input::GetTouch(0).get_position().x, 20.0f);
    // With two touches the valid indices are 0 and 1, so 2 is the first one past the end.
    for (int32_t index : {2, -1})
        EXPECT_EQ(RaisedText([index] { Input::GetTouch(index); }), "System.ArgumentException: Index out of bounds.")
            << index;
    EXPECT_TRUE(Input::get_multiTouchEnabled());

    // Input is shut down while the view still exists; only then is the view released. The other
    // order would leave the touches with a pointer to a destroyed view during shutdown.
    ShutdownInput();
    s_MainView.reset();
}

TEST_F(ApplicationInputBindingsTest, TheClockReadsTheTimeManagerAndItsSettersKeepTheirBounds)
{
    // The first update sets the baseline and the second produces the delta, so the check that
    // deltaTime is above zero needs both.
    Frame(0.0);
    Frame(0.05);
    // Scripts see single precision while the manager keeps some of its times as doubles, so the
    // manager's value is narrowed to float before the comparison.
    EXPECT_FLOAT_EQ(Time::get_deltaTime(), float(m_Time->GetDeltaTime()));
    EXPECT_GT(Time::get_deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::get_time(), float(m_Time->GetCurTime()));
    EXPECT_FLOAT_EQ(Time::get_timeSinceLevelLoad(), float(m_Time->GetTimeSinceLevelLoad()));
    EXPECT_FLOAT_EQ(Time::get_unscaledTime(), float(m_Time->GetUnscaledTime()));
    EXPECT_FLOAT_EQ(Time::get_unscaledDeltaTime(), float(m_Time->GetUnscaledDeltaTime()));
    EXPECT_EQ(Time::get_frameCount(), m_Time->GetFrameCount());
    EXPECT_FLOAT_EQ(Time::get_realtimeSinceStartup(), float(m_Time->GetRealtimeSinceStartup()));

    // Out of 0 to 100 the scale is logged and kept; the bounds themselves are taken.
    Time::set_timeScale(0.5f);
    {
        LogCapture capture;
        Time::set_timeScale(101.0f);
        Time::set_timeScale(-0.01f);
        // Exactly two lines: one for 101, above the range, and one for -0.01, below it. The 0.5
        // set earlier is still read back afterwards, so a refused value is dropped and not clamped
        // to the nearest bound.
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(),
                                               "Time.timeScale is out of range. Needs to be between 0 and 100."),
                  2);
    }
    EXPECT_EQ(Time::get_timeScale(), 0.5f);
    Time::set_timeScale(100.0f);
    EXPECT_EQ(Time::get_timeScale(), 100.0f);

    // The fixed step is clamped and raises the maximum delta to at least itself.
    Time::set_fixedDeltaTime(0.0f);
    // Zero is raised to the lower bound of 0.0001 instead of being refused as the scale is. Both
    // the manager and the script getter are asked, so a getter that answered with the requested
    // value would fail.
    EXPECT_FLOAT_EQ(m_Time->GetFixedDeltaTime(), 0.0001f);
    EXPECT_FLOAT_EQ(Time::get_fixedDeltaTime(), 0.0001f);
    Time::set_fixedDeltaTime(2.0f);
    EXPECT_FLOAT_EQ(m_Time->GetFixedDeltaTime(), 2.0f);
    EXPECT_FLOAT_EQ(Time::get_fixedDeltaTime(), 2.0f);
    EXPECT_GE(Time::get_maximumDeltaTime(), 2.0f);
}

// The values a frame reads most are read in place: they stay the engine's answer in every state of the clock, the
// fixed step's inside it, a manager's in the slot that does not keep the clock, zeros with no manager, and the
// main-thread gate's refusal on another thread.
TEST_F(ApplicationInputBindingsTest, TheClockReadInPlaceIsTheEnginesAnswerInEveryState)
{
    // The defaulted comparison is exact, without a float tolerance. A value-initialised Reading is
    // all zeros and serves as the expected answer for an empty manager slot.
    struct Reading {
        float time, deltaTime, unscaledDeltaTime, timeScale;
        int32_t frameCount;
        bool operator==(const Reading&) const = default;
    };
    auto read = [] {
        return Reading{Time::get_time(), Time::get_deltaTime(), Time::get_unscaledDeltaTime(), Time::get_timeScale(),
                       Time::get_frameCount()};
    };
    // Narrows the manager's values to the types the script API returns, so that both sides round
    // alike and exact equality is a fair demand.
    auto of = [](const TimeManager& time) {
        return Reading{float(time.GetCurTime()), time.GetDeltaTime(), float(time.GetUnscaledDeltaTime()),
                       time.GetTimeScale(), int32_t(time.GetFrameCount())};
    };
    // A scale other than 1 sets the scaled and unscaled deltas apart, so a getter that returned
    // one for the other would be noticed. It also marks this manager against a fresh one, whose
    // scale is 1.
    Time::set_timeScale(0.5f);
    Frame(0.0);
    Frame(0.05);
    Frame(0.05);
    const Reading dynamic = read();
    EXPECT_EQ(dynamic, of(*m_Time));
    EXPECT_EQ(dynamic.frameCount, 3);
    EXPECT_EQ(dynamic.timeScale, 0.5f);
    EXPECT_GT(dynamic.deltaTime, 0.0f);

    // Inside a fixed step the fixed record is the active one; after the last, the frame's again.
    ASSERT_TRUE(m_Time->StepFixedTime());
    EXPECT_EQ(read(), of(*m_Time));
    EXPECT_EQ(Time::get_deltaTime(), m_Time->GetFixedDeltaTime());
    EXPECT_EQ(Time::get_time(), float(m_Time->GetFixedTime()));
    // Uses up the remaining fixed steps. The call that returns false ends the loop and makes the
    // frame's record active again, so the next reading must equal the one taken before the first
    // step.
    while (m_Time->StepFixedTime()) {}
    EXPECT_EQ(read(), dynamic);

    // A manager in the slot that does not keep the clock answers for itself; an empty slot answers zeros.
    TimeManager* other = Make<TimeManager>();
    // m_Time leaves the slot but is not deleted, since m_Made still holds it, and it can be put
    // back below. The scale of 1 shows that the other manager answered, as m_Time would have given
    // 0.5.
    GetManagerContext().SetManager(ManagerContext::kTimeManager, other);
    EXPECT_EQ(read(), of(*other));
    EXPECT_EQ(read().timeScale, 1.0f);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
    // Everything is zero here, the time scale included; it does not fall back to the 1 of a new
    // manager.
    EXPECT_EQ(read(), Reading{});
    GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    EXPECT_EQ(read(), dynamic);

    // Another thread is refused as by every gated binding.
    std::string raised;
    // The thread attaches itself to the script runtime first, because the refusal arrives as a
    // script exception raised on it. The text is written through a reference and read only after
    // join, so it needs no lock.
    std::thread reader([&] {
        Transil::ThreadScope attached;
        raised = RaisedText([] { Time::get_deltaTime(); });
    });
    reader.join();
    EXPECT_EQ(raised, "VexilEngine.VexilException: Time::get_deltaTime can only be called from the main thread.");
}

TEST_F(ApplicationInputBindingsTest, TheShortSpringsRunOverTheFramesDeltaWithoutASpeedLimit)
{
    Frame(0.0);
    Frame(0.05);
    const float dt = Time::get_deltaTime();
    ASSERT_GT(dt, 0.0f);
    struct Case {
        float current, target, velocity, smoothTime;
    };
    // The cases cover a rise from rest, a long fall that starts with a velocity in the wrong
    // direction, and a value already at its target.
    const Case kCases[] = {{0, 10, 0, 1}, {5, -300, 2, 0.1f}, {3, 3, 0, 0.3f}};
    for (const Case& c : kCases) {
        // The velocity is passed by reference and updated by the call. Each form needs its own
        // copy, or the second call would start from the first one's result and the comparison
        // would mean nothing.
        float shortVelocity = c.velocity, longVelocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDamp(c.current, c.target, shortVelocity, c.smoothTime),
                  Mathf::SmoothDamp(c.current, c.target, longVelocity, c.smoothTime, INFINITY, dt));
        EXPECT_EQ(shortVelocity, longVelocity);
    }
    // The angle form goes the short way round: 350 to 10 moves up through 360.
    float velocity = 0.0f, expected = 0.0f;
    float angle = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.5f);
    EXPECT_EQ(angle, Mathf::SmoothDampAngle(350.0f, 10.0f, expected, 0.5f, INFINITY, dt));
    // The short way from 350 to 10 is +20 degrees and the long way is -340, so a result above 350
    // shows the direction taken.
    EXPECT_GT(angle, 350.0f);
}

TEST_F(ApplicationInputBindingsTest, PreferencesLiveInTheUserDefaultsAndARefusedWriteRaises)
{
    PlayerPrefs::SetString(Text("name@1"), Text("Zo\xC3\xAB"));
    PlayerPrefs::SetInt(Text("score"), 42);
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(Text("name_1"))), "Zo\xC3\xAB");  // "@" is stored as "_"
    EXPECT_TRUE(PlayerPrefs::HasKey(Text("score")));
    // A missing key and a key holding an integer give the default; the short form's default is "".
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(Text("missing"))), "");
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(Text("missing"), Text("fallback"))), "fallback");
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(Text("score"), Text("fallback"))), "fallback");

    {
        LogCapture capture;
        // The unary plus turns each lambda into a plain function pointer. Without it the two
        // lambdas have different types and the braced list could not be deduced.
        for (auto write :
             {+[] { PlayerPrefs::SetInt(Text(""), 1); }, +[] { PlayerPrefs::SetString(Text(""), Text("x")); }})
            EXPECT_EQ(RaisedText(write), "VexilEngine.PlayerPrefsException: Could not store preference value");
        EXPECT_FALSE(PlayerPrefs::TrySetInt(Text(""), 1));
        // Three refusals are logged: the two writes that raise and the TrySetInt that only returns
        // false. The Try form avoids the exception but not the log line.
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "a preference key must not be empty"), 3);
    }

    PlayerPrefs::Save();
    // The file sits under the root and the store name that SetUp configured, and the check comes
    // after Save, which is the request to write it out.
    EXPECT_TRUE(std::filesystem::exists(m_PrefsRoot + "/com.vexil.scriptprefs/preferences.json"));
    PlayerPrefs::DeleteKey(Text("score"));
    EXPECT_FALSE(PlayerPrefs::HasKey(Text("score")));
    EXPECT_TRUE(PlayerPrefs::HasKey(Text("name@1")));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey(Text("name@1")));
}

namespace {

const char* Documents() { return "/tmp/vexil-documents"; }
SInt32 Generation() { return 22; }

// Starts at -1, a rate the test does not request, so a hook that was never called cannot pass for
// one that received 30.
int s_FrameRateSeen = -1;
void FrameRateChanged(int rate) { s_FrameRateSeen = rate; }

}  // namespace

TEST_F(ApplicationInputBindingsTest, TheApplicationReportsThisPlayerAndForwardsItsRequests)
{
    EXPECT_EQ(Application::get_platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(Application::get_isMobilePlatform());
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_FALSE(Application::get_isWebPlayer());
    EXPECT_EQ(Application::get_isPlaying(), IsInPlayMode());
    EXPECT_EQ(Utf8(Application::get_loadedLevelName()), "");
    EXPECT_EQ(Utf8(Application::get_dataPath()), GetDataPath());
    SetPlatformDeviceInfoHooks({.getDeviceGeneration = &Generation, .getDocumentsDirectory = &Documents});
    EXPECT_EQ(Utf8(Application::get_persistentDataPath()), "/tmp/vexil-documents");
    EXPECT_EQ(iOSDevice::get_generation(), DeviceGeneration(22));

    EXPECT_FALSE(m_Input->IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(m_Input->IsQuitRequested());

    // Installed before the rate is set, so the change is seen twice: in the stored target and in
    // the call to the platform.
    SetPlayerPlatformHooks({.frameRateChanged = &FrameRateChanged});
    Application::set_targetFrameRate(30);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    EXPECT_EQ(s_FrameRateSeen, 30);

    // A level the build settings do not list is logged and gives no operation.
    LogCapture capture;
    // Loaded by name alone, so the index in the expected message is -1. The asynchronous form
    // returns null and LoadLevel returns nothing, yet both log the same line, which gives the
    // count of two.
    EXPECT_EQ(Application::LoadLevelAsync(Text("Nowhere")), nullptr);
    Application::LoadLevel(Text("Nowhere"));
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(),
                                           "Level 'Nowhere' (-1) couldn't be loaded because it has "
                                           "not been added to the build settings."),
              2);
}

TEST_F(ApplicationInputBindingsTest, DebugLinesTakeTheirLevelTextAndContext)
{
    // A wrapper without an engine object: the context only has to be there.
    Object* context = Transil::New<Object>();
    ConsoleCapture console;
    // One logging call with its expected outcome. A null text marks a call that must raise; kind
    // is then unused and the console has to stay empty.
    struct Case {
        std::function<void()> call;
        const char* raised;  // "" when the line is logged
        int kind;
        const char* text;
    };
    int32_t boxed = 42;
    Transil::Object* number = Transil::Box(Transil::ClassOf<int32_t>(), &boxed);
    // Null messages are not treated alike. Log with or without a context and LogError without one
    // print "Null", while LogWarning in both forms and LogError with a context raise. The last row
    // passes level 7: Debug_Internal_Log maps 0 to a log and 1 to a warning, and any other level
    // becomes an error.
    const Case kCases[] = {
        {[] { Debug::Log(nullptr); }, "", kConsoleLog, "Null"},
        {[context] { Debug::Log(nullptr, context); }, "", kConsoleLog, "Null"},
        {[number] { Debug::Log(number); }, "", kConsoleLog, "42"},
        {[] { Debug::LogError(nullptr); }, "", kConsoleError, "Null"},
        {[number, context] { Debug::LogError(number, context); }, "", kConsoleError, "42"},
        {[number] { Debug::LogWarning(number); }, "", kConsoleWarning, "42"},
        {[] { Debug::LogWarning(nullptr); }, "System.NullReferenceException", 0, nullptr},
        {[context] { Debug::LogWarning(nullptr, context); }, "System.NullReferenceException", 0, nullptr},
        {[context] { Debug::LogError(nullptr, context); }, "System.NullReferenceException", 0, nullptr},
        {[] { Debug::Internal_Log(7, Text("seven"), nullptr); }, "", kConsoleError, "seven"},
    };
    for (const Case& c : kCases) {
        console.Clear();
        std::string raised = RaisedText(c.call);
        // Keeps only the class name in front of the colon. For a call that raised nothing there is
        // no colon, find returns npos, and the empty string stays empty.
        EXPECT_EQ(raised.substr(0, raised.find(':')), c.raised);
        if (c.text == nullptr) {
            EXPECT_EQ(console.Size(), 0u) << console.Text();
            continue;
        }
        // Fatal on purpose of the next line: with no message captured, reading element 0 would be
        // out of bounds.
        ASSERT_EQ(console.Size(), 1u) << c.text;
        EXPECT_EQ(console.Messages()[0].kind, c.kind) << c.text;
        EXPECT_TRUE(console.Contains(c.text)) << console.Text();
    }
}

namespace {

// Filled by the log handlers, also from worker threads, without a lock. This holds because each
// worker is joined before the main thread logs again or reads the list.
std::vector<std::string> s_Handled;

}  // namespace

TEST_F(ApplicationInputBindingsTest, LogCallbacksRunByThreadFlagAndTheThreadedOneAlsoOffTheMainThread)
{
    s_Handled.clear();
    Application::s_LogCallbackHandler =
        Transil::NewDelegateFromLambda<ApplicationLogCallback>([](String* text, String*, LogType type) {
            s_Handled.push_back("main " + Utf8(text) + " " + std::to_string(int(type)));
        });
    Application::s_LogCallbackHandlerThreaded = Transil::NewDelegateFromLambda<ApplicationLogCallback>(
        [](String* text, String*, LogType) { s_Handled.push_back("threaded " + Utf8(text)); });

    // With the flag true the main handler runs first and the threaded one after it. With false
    // only the threaded one runs, even though "b" is sent from the main thread: the flag decides,
    // not the thread. The 2 in the expected text is the number of LogType::Warning.
    Application::CallLogCallback(Text("a"), Text(""), LogType::Warning, true);
    Application::CallLogCallback(Text("b"), Text(""), LogType::Log, false);
    std::thread worker([] {
        Transil::ThreadScope attached;
        Application::CallLogCallback(String::New("c"), String::New(""), LogType::Error, false);
    });
    worker.join();
    EXPECT_EQ(s_Handled, (std::vector<std::string>{"main a 2", "threaded a", "threaded b", "threaded c"}));

    // Without handlers nothing is called and nothing fails.
    Application::s_LogCallbackHandler = nullptr;
    Application::s_LogCallbackHandlerThreaded = nullptr;
    Application::CallLogCallback(Text("d"), Text(""), LogType::Log, true);
    EXPECT_EQ(s_Handled.size(), 4u);
}

// The engine's own log lines reach the handlers: the main-thread one only for lines of the main thread, the
// threaded one also for those of an attached worker; a thread the runtime does not know reaches neither, and a
// line a handler logs is printed without being handed back to it.
TEST_F(ApplicationInputBindingsTest, EngineLogLinesReachTheScriptHandlersOnce)
{
    s_Handled.clear();
    Application::s_LogCallbackHandler =
        Transil::NewDelegateFromLambda<ApplicationLogCallback>([](String* text, String*, LogType type) {
            s_Handled.push_back("main " + Utf8(text) + " " + std::to_string(int(type)));
            // Logs from inside the handler. If that line were handed back, the handler would call
            // itself again and again; the expected list, with a single "main" entry, shows that it
            // is not.
            VEXIL_LOG("logged by the handler");
        });
    Application::s_LogCallbackHandlerThreaded = Transil::NewDelegateFromLambda<ApplicationLogCallback>(
        [](String* text, String*, LogType) { s_Handled.push_back("threaded " + Utf8(text)); });

    VEXIL_WARNING("careful");
    std::thread attached([] {
        Transil::ThreadScope scope;
        VEXIL_ERROR("from a worker");
    });
    attached.join();
    // This thread has no ThreadScope, so it cannot run script code, and its line must appear in
    // neither handler's entries.
    std::thread unknown([] { VEXIL_LOG("from a thread the runtime does not know"); });
    unknown.join();
    EXPECT_EQ(s_Handled, (std::vector<std::string>{"main careful 2", "threaded careful", "threaded from a worker"}));

    // The handlers are static and would otherwise stay installed after this test, adding entries
    // and log lines of their own to whatever is logged next.
    Application::s_LogCallbackHandler = nullptr;
    Application::s_LogCallbackHandlerThreaded = nullptr;
}

namespace {

// The default display has a null native handle, so null gives 640 x 960 and other handles 1920 x
// 1080. The sizes show which handle the binding passed on.
void DisplaySize(void* native, SInt32* width, SInt32* height)
{
    *width = native == nullptr ? 640 : 1920;
    *height = native == nullptr ? 960 : 1080;
}

// Derives both buffers from the handle: color is the handle itself and depth the next byte. A
// handle used with it must therefore point at no fewer than two bytes, which the test's screens
// array provides.
void DisplayBuffers(void* native, void** color, void** depth)
{
    *color = native;
    *depth = static_cast<char*>(native) + 1;
}

int s_Updates = 0;

}  // namespace

TEST_F(ApplicationInputBindingsTest, DisplaysStartWithTheDefaultOneAndFollowTheEnginesList)
{
    Display* main = Display::get_main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->nativeDisplay, nullptr);
    ASSERT_EQ(Display::get_displays()->Length(), 1);
    EXPECT_EQ(Display::get_displays()->Get(0), main);

    // Without a shell every display is 0 x 0 without buffers.
    EXPECT_EQ(main->get_renderingWidth(), 0);
    EXPECT_EQ(main->get_colorBuffer().m_BufferPtr, nullptr);

    SetPlatformDisplayHooks({.getDisplaySize = &DisplaySize, .getDisplayBuffers = &DisplayBuffers});
    EXPECT_EQ(main->get_renderingWidth(), 640);
    EXPECT_EQ(main->get_systemHeight(), 960);
    Vector3 relative = Display::RelativeMouseAt(Vector3{10.7f, 20.2f, 0.0f});
    EXPECT_EQ(relative.x, 0.0f);
    EXPECT_EQ(relative.z, 0.0f);
    // Activation has an empty implementation on this platform, so the call only has to return.
    main->Activate();

    s_Updates = 0;
    auto* handler = Transil::NewDelegateFromLambda<DisplaysUpdatedDelegate>([] { ++s_Updates; });
    Display::add_onDisplaysUpdated(handler);
    // Two handles of two bytes each, leaving room for the depth address one past the start. They
    // are static because the display list keeps these pointers after the test body ends.
    static char screens[2][2];
    auto* natives = Transil::Array<void*>::New(2);
    natives->Set(0, screens[0]);
    natives->Set(1, screens[1]);
    Display::RecreateDisplayList(natives);
    // Rebuilding the list does not notify anyone by itself. The count is 1 after both calls, so
    // the notification comes from this one alone.
    Display::FireDisplaysUpdated();
    EXPECT_EQ(s_Updates, 1);
    ASSERT_EQ(Display::get_displays()->Length(), 2);
    Display* external = Display::get_displays()->Get(1);
    EXPECT_EQ(Display::get_main()->nativeDisplay, screens[0]);
    EXPECT_EQ(external->nativeDisplay, screens[1]);
    EXPECT_EQ(external->get_renderingWidth(), 1920);
    EXPECT_EQ(external->get_depthBuffer().m_BufferPtr, &screens[1][1]);

    // An empty list leaves the list empty and the main display as it was.
    Display* before = Display::get_main();
    // The list is already replaced when the first element is looked up for the main display, which
    // is why it ends up empty although the call raised. Only the first 33 characters are compared:
    // the class name, the colon and the space.
    EXPECT_EQ(RaisedText([] { Display::RecreateDisplayList(Transil::Array<void*>::New(0)); }).substr(0, 33),
              "System.IndexOutOfRangeException: ");
    EXPECT_EQ(Display::get_displays()->Length(), 0);
    EXPECT_EQ(Display::get_main(), before);

    Display::remove_onDisplaysUpdated(handler);
    Display::FireDisplaysUpdated();
    EXPECT_EQ(s_Updates, 1);
}

TEST_F(ApplicationInputBindingsTest, DeviceQueriesFormatsKeyboardsAndTextFormatting)
{
    EXPECT_EQ(SystemInfo::get_processorCount(), GetProcessorCount());
    // Valid formats are 0 to 21. The binding compares as unsigned, so -1 becomes 4294967295 and a
    // single test against 22 refuses both negative and too large values.
    for (int32_t format : {22, -1, 1000})
        EXPECT_EQ(RaisedText([format] { SystemInfo::SupportsRenderTextureFormat(format); }),
                  "System.ArgumentException: Failed SupportsRenderTextureFormat; format is not a valid "
                  "RenderTextureFormat")
            << format;
    // The last valid format. Its answer depends on the graphics capabilities and is not checked,
    // only that nothing is raised.
    EXPECT_EQ(RaisedText([] { SystemInfo::SupportsRenderTextureFormat(21); }), "");

    // The short keyboard form leaves secure and alert off and the placeholder empty.
    EXPECT_TRUE(TouchScreenKeyboard::get_isSupported());
    TouchScreenKeyboard::Open(Text("hi"), 3, true, false);
    ASSERT_TRUE(s_Keyboard.called);
    // The call's booleans arrive as unsigned numbers, so true for autocorrection is 1 and false
    // for multiline is 0.
    EXPECT_EQ(s_Keyboard.arguments.keyboardType, 3u);
    EXPECT_EQ(s_Keyboard.arguments.autocorrection, 1u);
    EXPECT_EQ(s_Keyboard.arguments.multiline, 0u);
    EXPECT_EQ(s_Keyboard.arguments.secure, 0u);
    EXPECT_EQ(s_Keyboard.arguments.alert, 0u);
    EXPECT_EQ(s_Keyboard.text, "hi");
    EXPECT_EQ(s_Keyboard.placeholder, "");

    int32_t count = 3;
    auto* arguments = Transil::Array<Transil::Object*>::New(2);
    // The argument array holds objects, so the integer has to be boxed, while a string is already
    // an object and goes in as it is.
    arguments->Set(0, Transil::Box(Transil::ClassOf<int32_t>(), &count));
    arguments->Set(1, Text("lives"));
    EXPECT_EQ(Utf8(VexilString::Format(Text("{0} {1}"), arguments)), "3 lives");
}

}  // namespace VexilEngine
