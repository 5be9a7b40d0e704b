/*
 * Tests the device hooks against a fake shell that logs each hook call by name and supplies the
 * contexts, display size and present callback. The fixture installs the fake's hooks and clears
 * the remembered contexts before each test, then clears the shared state again afterwards. The
 * tests drive the public functions and compare the call log, the current context and the recorded
 * values, so both the results and the order of the hook calls are pinned.
 */
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"

#include "Platform/iOS/GLESContext.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Both the script and the record of a test: the contexts and the null countdown are set up front,
// while the log, rectangle, statistics and present count are filled by the hooks.
struct ShellFake {
    std::vector<std::string> calls;
    std::shared_ptr<iOS::GLESContext> startup;
    std::shared_ptr<iOS::GLESContext> main;
    int mainAnswersBeforeContext = 0;  // how many first asks answer none
    float windowRect[4] = {};
    VexilFrameStats presented = {};
    int presents = 0;
};
// The hook lambdas capture nothing, so they reach the running test's fake through this pointer. It
// is valid only between SetUp and TearDown.
ShellFake* s_Shell = nullptr;

class DeviceHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_Shell = &m_Shell;
        m_Shell.main = iOS::GLESContext::Create(iOS::kGLESAPI3);
        // A fatal failure here ends SetUp, and the test body is then not run.
        ASSERT_NE(m_Shell.main, nullptr);
        SetPlatformDisplayHooks({
            .getMainDisplayContextGLES = []() -> iOS::GLESContext* {
                s_Shell->calls.push_back("mainContext");
                if (s_Shell->mainAnswersBeforeContext > 0) {
                    // Each null answer uses up one count. With a count of 1 the first ask gets
                    // null and the second gets the context.
                    --s_Shell->mainAnswersBeforeContext;
                    return nullptr;
                }
                return s_Shell->main.get();
            },
        });
        SetPlatformRenderingHooks({
            .callbackPresent =
                [](const VexilFrameStats* stats) {
                    s_Shell->calls.push_back("present");
                    // Copied, since the record is a local of PresentFrameGLES and is gone when
                    // that returns.
                    s_Shell->presented = *stats;
                    ++s_Shell->presents;
                },
            .getStartupEAGLContext =
                [] {
                    s_Shell->calls.push_back("startup");
                    // Null unless the test creates a start-up context.
                    return s_Shell->startup.get();
                },
            .initMainDisplayRendering =
                [](SInt32* w, SInt32* h) {
                    s_Shell->calls.push_back("initMainDisplay");
                    *w = 640;
                    *h = 480;
                },
        });
        SetPlatformCameraHooks({
            .setCameraWindowRect =
                [](const float rect[4]) {
                    s_Shell->calls.push_back("windowrect");
                    std::copy(rect, rect + 4, s_Shell->windowRect);
                },
        });
        // The remembered contexts are file-wide in the tested code and would otherwise carry over
        // from an earlier test.
        ResetDevicePlatformHooksGLES();
    }
    void TearDown() override
    {
        // Runs while the fixture still holds its contexts; m_Shell drops its references only when
        // the fixture is destroyed.
        iOS::GLESContext::SetCurrent(nullptr);
        ResetDevicePlatformHooksGLES();
        ResetPlatformLayerHooks();
        ResetPlatformGfxDeviceHooks();
        // The timing record is shared by the process, and the present test writes to it.
        ResetFrameTimingStats();
        s_Shell = nullptr;
    }
    ShellFake m_Shell;
};

TEST_F(DeviceHooksTest, DeviceStartRemembersTheStartupContextAndMakesTheMainOneCurrent)
{
    m_Shell.startup = iOS::GLESContext::Create(iOS::kGLESAPI3);
    m_Shell.mainAnswersBeforeContext = 1;
    EXPECT_TRUE(InitDeviceContextGLES(3));
    // Two "mainContext" entries come from the one null answer. The log also pins that the display
    // starts before its context is asked for, and that the window rectangle is set last.
    EXPECT_EQ(m_Shell.calls,
              (std::vector<std::string>{"startup", "initMainDisplay", "mainContext", "mainContext", "windowrect"}))
        << "a main context that is not there yet is asked for once more";
    EXPECT_EQ(iOS::GLESContext::Current(), m_Shell.main.get());
    EXPECT_EQ(GetStartupContextGLES(), m_Shell.startup.get());
    EXPECT_EQ(std::vector<float>(m_Shell.windowRect, m_Shell.windowRect + 4), (std::vector<float>{0, 0, 640, 480}));

    // Release and acquire use the remembered context without asking again.
    m_Shell.calls.clear();
    ReleaseContextGLES();
    EXPECT_EQ(iOS::GLESContext::Current(), nullptr);
    EXPECT_TRUE(AcquireContextGLES());
    EXPECT_EQ(iOS::GLESContext::Current(), m_Shell.main.get());
    EXPECT_TRUE(m_Shell.calls.empty());

    // Starts as true so that the false expected below must have been written by the query.
    bool reload = true;
    EXPECT_TRUE(QueryDeviceReloadGLES(&reload));
    EXPECT_FALSE(reload);
    EXPECT_TRUE(IsDeviceStateValidGLES());
}

TEST_F(DeviceHooksTest, WithoutAStartupContextTheStartAnswersFalseAndAcquireFetchesTheContext)
{
    EXPECT_FALSE(InitDeviceContextGLES(2));
    EXPECT_EQ(GetStartupContextGLES(), nullptr);
    // The failed start has still remembered the main context, so it must be forgotten for the
    // acquire to ask the hook.
    ResetDevicePlatformHooksGLES();
    iOS::GLESContext::SetCurrent(nullptr);
    m_Shell.calls.clear();
    EXPECT_TRUE(AcquireContextGLES());
    EXPECT_EQ(m_Shell.calls, (std::vector<std::string>{"mainContext"}));
    EXPECT_EQ(iOS::GLESContext::Current(), m_Shell.main.get());
}

TEST_F(DeviceHooksTest, APresentHandsTheFramesTimingToTheShell)
{
    FrameTimingStats& timing = GetFrameTimingStats();
    // The seven tick values differ, so a swapped pair of fields would fail the loop below.
    timing.fixedBehaviourTicks = 1;
    timing.fixedPhysicsTicks = 2;
    timing.behaviourTicks = 3;
    timing.delayedCallTicks = 4;
    timing.skinningTicks = 5;
    timing.animationTicks = 6;
    timing.renderTicks = 7;
    timing.fixedStepCount = 3;
    PresentFrameGLES();
    ASSERT_EQ(m_Shell.presents, 1);
    const VexilFrameStats& stats = m_Shell.presented;
    // Listed in the order of the values set above: ticks[4] is skinningTicks and must be 5.
    const UInt64 ticks[] = {stats.fixedBehaviourTicks, stats.fixedPhysicsTicks, stats.behaviourTicks,
                            stats.delayedCallTicks,    stats.skinningTicks,     stats.animationTicks,
                            stats.renderTicks};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ticks[i], UInt64(i + 1));
    EXPECT_EQ(stats.fixedStepCount, 3);
    EXPECT_EQ(stats.drawCalls, 0) << "the device keeps no draw statistics yet";
}

}  // namespace
