/*
 * Checks the plug-in registration and the forwarding of the array delegate against the
 * process-wide notification center. Recording plug-ins write what they hear into one shared list,
 * so a single comparison covers both which calls arrive and their order. Assertions are caught in
 * a second list instead of taking their usual course. The fixture clears both lists and the
 * center's observers before each test, because all of them outlive a single test.
 */
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Calls;
std::vector<std::string> s_Assertions;

// Writes every call it hears, with its name, into the shared list; it does not listen to the life cycle itself.
class RecordingPlugin : public RenderPluginDelegate {
public:
    // The name goes in front of each recorded call and so tells two plug-ins apart in the shared
    // list.
    explicit RecordingPlugin(std::string name) : m_Name(std::move(name)) {}
    // Does not call the base method, so this plug-in never registers for the life cycle: what it
    // hears of it comes through the array delegate alone.
    void MainDisplayInited(VexilDisplaySurfaceBase*) override { Record("inited"); }
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        // The width is written down before it is doubled, so the list shows what this plug-in
        // received, not what it left behind.
        Record("before " + std::to_string(params->renderW));
        params->renderW *= 2;
    }
    void OnAfterMainDisplaySurfaceRecreate() override { Record("after"); }
    void OnFrameResolved() override
    {
        // Recorded before the callback runs, so the entry stands whatever the callback does to the
        // array.
        Record("resolved");
        if (onResolved)
            onResolved();
    }
    void DidFinishLaunching(const void*) override { Record("launched"); }
    void DidBecomeActive(const void*) override { Record("active"); }
    void WillResignActive(const void*) override { Record("resign"); }
    void DidEnterBackground(const void*) override { Record("background"); }
    void WillEnterForeground(const void*) override { Record("foreground"); }
    void WillTerminate(const void*) override { Record("terminate"); }
    std::function<void()> onResolved;

private:
    void Record(const std::string& call) { s_Calls.push_back(m_Name + " " + call); }
    std::string m_Name;
};

// Implements nothing: only the base class's surface and life-cycle registration.
class PlainPlugin : public RenderPluginDelegate {};

// Counts the life cycle it hears through the base class's registration.
class ListeningPlugin : public RenderPluginDelegate {
public:
    void DidBecomeActive(const void*) override { ++active; }
    int active = 0;
};

// Posts the six life-cycle notifications, launch first and termination last, by name alone. The
// tests look at the results directly after it, without running a run loop.
void PostLifeCycle()
{
    iOS::NotificationCenter& center = iOS::NotificationCenter::Default();
    for (const char* name :
         {iOS::kApplicationDidFinishLaunchingNotification, iOS::kApplicationDidBecomeActiveNotification,
          iOS::kApplicationWillResignActiveNotification, iOS::kApplicationDidEnterBackgroundNotification,
          iOS::kApplicationWillEnterForegroundNotification, iOS::kApplicationWillTerminateNotification})
        center.Post(name);
}

class RenderPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_Calls.clear();
        s_Assertions.clear();
        // The center is shared by the process: an observer left from elsewhere would spoil the
        // observer count and could add calls.
        iOS::NotificationCenter::Default().RemoveAllObservers();
        // The handler captures nothing and can reach only globals, which is why the texts go into
        // a file-level list.
        iOS::SetAssertionHandler([](const char* text) { s_Assertions.push_back(text); });
    }
    void TearDown() override
    {
        iOS::SetAssertionHandler(nullptr);
        iOS::NotificationCenter::Default().RemoveAllObservers();
    }
    VexilDisplaySurfaceGLES m_Surface;
};

TEST_F(RenderPluginTest, ThePluginKeepsTheSurfaceAndHearsTheLifeCycleOnceUntilItGoes)
{
    auto plugin = std::make_unique<ListeningPlugin>();
    plugin->MainDisplayInited(&m_Surface);
    // The second call is the point of the test: with two registrations the one notification posted
    // below would count 2.
    plugin->MainDisplayInited(&m_Surface);
    EXPECT_EQ(plugin->mainDisplaySurface, &m_Surface);
    PostLifeCycle();
    EXPECT_EQ(plugin->active, 1);
    // Gone, it is no longer called.
    plugin.reset();
    // Zero shows that the destructor itself removed the registration; the post after it would
    // otherwise call a destroyed object.
    EXPECT_EQ(iOS::NotificationCenter::Default().ObserverCount(), 0u);
    PostLifeCycle();
}

TEST_F(RenderPluginTest, TheArrayPassesEveryCallToEachPluginInOrderButNotTheLaunch)
{
    auto array = std::make_shared<RenderPluginArrayDelegate>();
    auto plain = std::make_shared<PlainPlugin>();
    // The plain plug-in stands between the two recorders, so the second recorder's calls also show
    // that the forward goes on past it.
    array->SetDelegateArray(
        {std::make_shared<RecordingPlugin>("first"), plain, std::make_shared<RecordingPlugin>("second")});

    array->MainDisplayInited(&m_Surface);
    EXPECT_EQ(array->mainDisplaySurface, &m_Surface);
    EXPECT_EQ(plain->mainDisplaySurface, &m_Surface) << "a plugin implementing nothing still hears the surface";
    RenderingSurfaceParams params = {0, 100, 50, 0, 0, 0};
    array->OnBeforeMainDisplaySurfaceRecreate(&params);
    // 100 is doubled to 200 by the first plug-in and to 400 by the second.
    EXPECT_EQ(params.renderW, 400) << "every plugin changes the one record";
    array->OnAfterMainDisplaySurfaceRecreate();
    array->OnFrameResolved();
    // The array delegate listens to the life cycle itself and passes it on.
    PostLifeCycle();

    // DidFinishLaunching is posted too, but has no entry here: the array delegate does not pass it
    // on, though the recorders would write "launched".
    const std::vector<std::string> expected = {
        "first inited",      "second inited",   "first before 100", "second before 200", "first after",
        "second after",      "first resolved",  "second resolved",  "first active",      "second active",
        "first resign",      "second resign",   "first background", "second background", "first foreground",
        "second foreground", "first terminate", "second terminate"};
    EXPECT_EQ(s_Calls, expected);
}

TEST_F(RenderPluginTest, AnEmptyArrayForwardsNothingAndTheArrayCannotChangeWhileForwarding)
{
    RenderPluginArrayDelegate empty;
    empty.MainDisplayInited(&m_Surface);
    empty.OnFrameResolved();
    EXPECT_EQ(empty.mainDisplaySurface, &m_Surface);
    EXPECT_TRUE(s_Calls.empty());

    RenderPluginArrayDelegate array;
    auto first = std::make_shared<RecordingPlugin>("first");
    // Tries to empty the list from inside the forward that is calling this plug-in.
    first->onResolved = [&array] { array.SetDelegateArray({}); };
    array.SetDelegateArray({first, std::make_shared<RecordingPlugin>("second")});
    array.OnFrameResolved();
    ASSERT_EQ(s_Assertions.size(), 1u);
    EXPECT_EQ(s_Assertions[0], "RenderPluginArrayDelegate: delegateArray was mutated while being enumerated");
    // Both plug-ins are still in the list, and the second one still gets its call after the
    // refused change.
    EXPECT_EQ(array.GetDelegateArray().size(), 2u);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"first resolved", "second resolved"}));
    first->onResolved = nullptr;
    // The same change is accepted now: the forward is over and its counter is back at 0.
    array.SetDelegateArray({});
    EXPECT_TRUE(array.GetDelegateArray().empty());
}

}  // namespace
