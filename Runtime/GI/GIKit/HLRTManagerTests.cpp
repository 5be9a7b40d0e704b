/*
 * Checks that the number of GI worker threads changes only the speed of the work, not its result,
 * and that starting and stopping them cannot hang. The fixture writes systems to a folder, loads
 * them as cores and drives a fresh manager over them, so two runs with different thread counts can
 * be compared byte for byte. Console output goes through a hook into one string shared by the
 * tests, which is read and written under its mutex.
 */
#include "Runtime/GI/GIKit/HLRTManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/GIKit/GITextures.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace HLRTManagerTest {

std::mutex s_ConsoleMutex;
std::string s_Console;

// A message longer than 255 characters is cut to fit the buffer. Formatting happens before the
// lock is taken, so the mutex covers only the append.
int CaptureConsole(int, const char* format, va_list arguments)
{
    char line[256];
    vsnprintf(line, sizeof(line), format, arguments);
    std::lock_guard<std::mutex> lock(s_ConsoleMutex);
    s_Console += line;
    return 0;
}

size_t CountOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(HLRTWorkerCount, FollowsTheCPUUsageBetweenOneThreadAndOnePerProcessor)
{
    struct Case {
        int32_t processors;
        int32_t usage;
        int32_t threads;
    };
    // The expected counts are processors * usage / 100, truncated and then held between 1 and the
    // processor count: 3 at 66 gives 1.98 and so 1, 3 at 67 gives 2.01 and so 2, and 8 at 250
    // gives 20 and so 8.
    const Case cases[] = {{8, 50, 4},  {4, 25, 1}, {8, 0, 1},  {8, -30, 1}, {8, 100, 8}, {8, 250, 8},
                          {16, 25, 4}, {3, 66, 1}, {3, 67, 2}, {1, 100, 1}, {28, 25, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ComputeWorkerThreadCount(c.processors, c.usage), c.threads) << c.processors << " at " << c.usage;
    // Without lightmap settings the usage is 25 percent.
    EXPECT_EQ(ComputeWorkerThreadCount(16), 4);
}

TEST(HLRTThreadGroup, StopWithoutStartAndExecuteWithoutThreadsReturnAtOnce)
{
    HLRTThreadGroup* group = new HLRTThreadGroup(3);
    group->StopThreads();
    EXPECT_EQ(group->GetRunningThreadCount(), 0u);
    gikit::WorkerTask tasks[3] = {};
    // There is nothing to compare afterwards: waiting here for workers that were not started would
    // show as a hang.
    group->Execute(tasks);
    group->Release();
}

class HLRTManagerTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // Makes the test's thread the main thread, against which off-main-thread texture use is
        // counted.
        SetMainThreadID(CurrentThreadID());
        {
            std::lock_guard<std::mutex> lock(s_ConsoleMutex);
            s_Console.clear();
        }
        SetConsoleOutputHook(&CaptureConsole);
    }
    void TearDown() override
    {
        // The cores outlive the managers built on them, since one test calls Run twice over the
        // same cores.
        for (gikit::RadSystemCore* core : m_Cores)
            gikit::FreeObject(core);
        SetConsoleOutputHook(nullptr);
        FileSystemTest::TearDown();
    }

    // A failed ASSERT leaves only this function, so the test goes on with fewer cores; its check
    // of the pixel count then fails.
    void LoadCores(uint32_t count, int32_t width, int32_t height)
    {
        std::vector<GIDataWriter::System> systems;
        for (uint32_t i = 0; i < count; ++i)
            systems.push_back(GIDataWriter::MakeSystem(100 + i, width, height));
        const std::string folder = Path("GI/threads");
        ASSERT_TRUE(GIDataWriter::WriteFolder(folder, systems, {}));
        for (const GIDataWriter::System& system : systems) {
            gikit::RadSystemCore* core = nullptr;
            ASSERT_TRUE(ReadGISystemCoreFile(core, folder, system.hash));
            m_Cores.push_back(core);
        }
    }

    // frames updates of every core's system with one light moved each frame; the pixels of every system, in
    // order.
    std::vector<uint8_t> Run(int32_t threads, int frames)
    {
        HLRTManager* manager = CreateHLRTManager(threads, nullptr);
        std::vector<gikit::CpuSystem*> systems;
        const gikit::Guid sky{{1, 2, 3, 4}};
        std::vector<float> environment(size_t(gikit::kEnvironmentTexelCount) * 4, 0.25f);
        manager->UpdateEnvironment(sky, 8, environment.data());
        for (gikit::RadSystemCore* core : m_Cores) {
            gikit::CpuSystem* system = manager->AllocateSystem(core);
            EXPECT_TRUE(manager->AddSystem(system));
            manager->SetEnvironmentGuid(system->GetGuid(), sky);
            std::vector<uint8_t> albedo(size_t(system->GetOutputWidth() * system->GetOutputHeight()) * 4);
            // The sum wraps at 256. As 7 is odd, the 192 bytes of an 8 x 6 system all differ, and
            // the GUID's first word shifts the pattern.
            for (size_t i = 0; i < albedo.size(); ++i)
                albedo[i] = uint8_t(i * 7 + system->GetGuid().words[0]);
            manager->SetSystemAlbedoData(system->GetGuid(), albedo.data());
            systems.push_back(system);
        }
        for (int frame = 0; frame < frames; ++frame) {
            gikit::InputLight light{};
            light.type = gikit::kLightDirectional;
            // The periods 8 and 7 repeat together only after 56 frames. Frame 299, the last of
            // 300, has direction y -0.375 and red 1.125.
            light.direction[1] = -0.125f * float(frame % 8);
            light.color[0] = 0.5f + float(frame % 7) * 0.125f;
            light.color[1] = 0.25f;
            manager->UpdateLight(gikit::Guid{{7, 0, 0, 0}}, light);
            manager->Update();
        }
        // Copied out before Clear, while the systems are still in the manager.
        std::vector<uint8_t> pixels;
        for (gikit::CpuSystem* system : systems)
            pixels.insert(pixels.end(), system->GetOwnPixels(),
                          system->GetOwnPixels() + size_t(system->GetOutputWidth() * system->GetOutputHeight()) * 4);
        manager->Flush();
        manager->Clear();
        manager->Release();
        return pixels;
    }

    std::vector<gikit::RadSystemCore*> m_Cores;
};

TEST_F(HLRTManagerTest, SevenWorkersWriteThePixelsOneWritesAndOutputsStayOnTheMainThread)
{
    LoadCores(64, 8, 6);
    // The counter runs on across tests, so the difference is what matters.
    const uint64_t offMain = GetGITextureOffMainThreadCount();
    const std::vector<uint8_t> seven = Run(7, 300);
    const std::vector<uint8_t> one = Run(1, 300);
    // Fatal on a mismatch, because seven[3] is read below.
    ASSERT_EQ(seven.size(), 64u * 8u * 6u * 4u);
    EXPECT_EQ(seven, one);
    // Two blank images would also be equal; a non-zero alpha in the first pixel rules that out.
    EXPECT_NE(seven[3], 0);
    EXPECT_EQ(GetGITextureOffMainThreadCount(), offMain);

    std::lock_guard<std::mutex> lock(s_ConsoleMutex);
    EXPECT_EQ(CountOf(s_Console, "Setting up 7 worker threads for GIKit.\n"), 1u);
    EXPECT_EQ(CountOf(s_Console, "Setting up 1 worker threads for GIKit.\n"), 1u);
    // One line per worker over both runs: 7 + 1.
    EXPECT_EQ(CountOf(s_Console, "-> priority: 1 \n"), 8u);
}

TEST_F(HLRTManagerTest, StoppingWakesIdleWorkersAndJoinsThem)
{
    HLRTThreadGroup* group = new HLRTThreadGroup(4);
    group->StartThreads();
    EXPECT_EQ(group->GetRunningThreadCount(), 4u);
    // Restarting stops the running workers first.
    group->StartThreads();
    EXPECT_EQ(group->GetRunningThreadCount(), 4u);
    // No task was handed out, so the workers are idle, and the call returning at all shows that
    // they were woken.
    group->StopThreads();
    EXPECT_EQ(group->GetRunningThreadCount(), 0u);
    group->StopThreads();
    group->Release();
}

}  // namespace HLRTManagerTest
