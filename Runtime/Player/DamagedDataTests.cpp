// The player started on damaged data: it runs, or stops with its message; it never crashes, hangs or frees
// an object twice. The damaged files are made here from a good one, a few bytes changed at a time.
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PlayerStartupTest {
namespace {

double s_Clock = 0.0;

// Start, the first level, a few loops on a clock that moves 1/60 s each, and the shut-down.
void RunDamagedEngine(PlayerEngineTest& test, bool started)
{
    if (!started)
        return;
    LoadFirstLevel();
    SetPlayerClockHooks({.getTimeSinceStartup = [] { return s_Clock; }});
    for (int i = 0; i < 3; ++i) {
        s_Clock += 1.0 / 60.0;
        PlayerLoop(false, true, nullptr);
    }
    ResetPlayerHooks();
    if (const TimeManager* time = GetTimeManagerPtr()) {
        // Whatever the file said, time runs forward and stays finite.
        EXPECT_TRUE(std::isfinite(time->GetCurTime()));
        EXPECT_GE(time->GetCurTime(), 0.0);
    }
    (void)test;
}

class DamagedDataTest : public PlayerEngineTest {
protected:
    void StartRunAndStop()
    {
        const bool started = StartEngine(true);
        RunDamagedEngine(*this, started);
        StopEngine();
        EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
    }
};

MainDataContents Hierarchy()
{
    MainDataContents contents;
    contents.scene = {{"Root", -1}, {"Child", 0}, {"Grandchild", 1}, {"Second", 0}, {"Other", -1}};
    contents.levels = {"Assets/Main.scene"};
    return contents;
}

// A fixed sequence of small changes to one good file: each run reads a file a few bytes away from it.
TEST_F(DamagedDataTest, AFewChangedBytesInMainDataNeverCrashTheEngine)
{
    WriteMainData(Hierarchy());
    const std::vector<UInt8> good = ReadDataFile("mainData");
    ASSERT_GT(good.size(), 256u);
    UInt32 state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        std::vector<UInt8> bytes = good;
        for (int change = 0; change < 3; ++change)
            bytes[next() % bytes.size()] = UInt8(next());
        WriteRawDataFile("mainData", bytes);
        LogCapture capture;
        StartRunAndStop();
        capture.Stop();
        if (HasFailure())
            break;
    }
}

}  // namespace
}  // namespace PlayerStartupTest
