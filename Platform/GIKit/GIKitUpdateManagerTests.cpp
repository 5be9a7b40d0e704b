/*
 * Exercises the CPU update manager and its light weighting against small hand-made systems, probe
 * sets and workspaces. The helpers turn the writers' byte buffers into live engine objects, which
 * a test hands to a manager; commands queue up there until Update or Flush runs them, and results
 * are read back as RGBM texels, probe values or copied input lighting. Objects loaded here stay
 * the test's own and are freed once the systems built on them are gone; two tests check this
 * through the live allocation count. The last test swaps in its own thread group and system type
 * to see which thread touches the outputs.
 */
#include "Platform/GIKit/GIKitUpdateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace GIKitUpdateManagerTest {

// The writer's bytes laid out as the engine's reader does: magic, version, header, then each block.
template <typename T>
T* LoadObject(gikit::ByteBuffer buffer)
{
    T* object = static_cast<T*>(gikit::Allocate(sizeof(T), T::kAlignment, T::kTypeName));
    *object = T{};
    // Steps over the magic and the version, 4 bytes each, without checking either of them.
    const uint8_t* at = buffer.data + 8;
    memcpy(object->header, at, T::kHeaderSize);
    at += T::kHeaderSize;
    // A block is an 8-byte prefix followed by its bytes. Only the second word of the prefix, the
    // length, is read; the first is stepped over. A block of length 0 has no bytes after the
    // prefix and gets no allocation.
    for (gikit::DataBlock& block : object->blocks) {
        memcpy(&block.length, at + 4, 4);
        at += 8;
        if (block.length > 0) {
            // Every non-empty block gets memory of its own, so nothing in the object points into
            // the buffer once that is freed below.
            block.data = gikit::Allocate(size_t(block.length), 16, "block");
            memcpy(block.data, at, size_t(block.length));
            at += block.length;
        }
    }
    // The buffer is taken over and freed here, which lets callers pass a writer's result straight
    // in without keeping it.
    gikit::FreeBuffer(buffer);
    return object;
}

// The id becomes the first word of the guid, so cores made with different ids can share a manager.
// The caller owns the result and gives it back with FreeObject.
gikit::RadSystemCore* MakeCore(uint32_t id, int32_t width, int32_t height, int32_t environmentResolution = 8)
{
    gikit::SystemDescription description{{{id, 0, 0, 1}}, width, height, width, height, environmentResolution, 0};
    return LoadObject<gikit::RadSystemCore>(gikit::WriteSystemCore(description));
}

std::vector<float> FlatEnvironment(float value)
{
    // Four floats a texel, the fourth set to the same value as the colour.
    std::vector<float> texels(size_t(gikit::kEnvironmentTexelCount) * 4, value);
    return texels;
}

// Threads of the test's own: each task on a std::thread, joined before Execute returns.
class PlainThreadGroup : public gikit::IThreadGroup {
public:
    explicit PlainThreadGroup(int32_t count) : m_Count(count) {}
    // The group deletes itself, so it has to be created with new and not touched after Release.
    void Release() override { delete this; }
    void StartThreads() override { ++m_Starts; }
    void StopThreads() override {}
    int32_t GetThreadCount() const override { return m_Count; }
    void Execute(gikit::WorkerTask* tasks) override
    {
        // Expects one task for each of the m_Count threads. A thread works on its own copy of the
        // task and keeps stepping its worker for as long as RunWorkerStep returns 1.
        std::vector<std::thread> threads;
        for (int32_t i = 0; i < m_Count; ++i)
            threads.emplace_back([task = tasks[i]] {
                while (gikit::RunWorkerStep(task.worker, task.threadIndex) == 1) {}
            });
        for (std::thread& thread : threads)
            thread.join();
        // Counted on the calling thread after the joins, so a plain int is enough.
        ++m_Executes;
    }

    int32_t m_Count;
    int m_Starts = 0;
    int m_Executes = 0;
};

// Notes the threads its outputs are bound and committed on.
class ThreadNotingSystem : public gikit::CpuSystem {
public:
    explicit ThreadNotingSystem(const gikit::RadSystemCore& core) : gikit::CpuSystem(core) {}
    uint8_t* BindOutput(int32_t output) override
    {
        // Both overrides append to one static vector without a lock, which relies on the calls
        // coming from one thread at a time, the very thing the last test expects.
        s_Threads.push_back(std::this_thread::get_id());
        // The base still has to supply the memory, since the caller needs a real output to write
        // to.
        return gikit::CpuSystem::BindOutput(output);
    }
    void CommitUpdatedOutputs() override { s_Threads.push_back(std::this_thread::get_id()); }
    static std::vector<std::thread::id> s_Threads;
};
// Shared by all systems of this type and kept between tests, so a test that counts the entries
// clears it first.
std::vector<std::thread::id> ThreadNotingSystem::s_Threads;

class NotingManager : public gikit::MultithreadCpuUpdateManager {
public:
    using gikit::MultithreadCpuUpdateManager::MultithreadCpuUpdateManager;

protected:
    // This hook is how AllocateSystem comes to hand out the noting type while the rest of the
    // manager stays as it is.
    gikit::CpuSystem* CreateSystem(const gikit::RadSystemCore& core) override { return new ThreadNotingSystem(core); }
};

// Cannot clash with the systems' guids, which end in 0, 0, 1.
const gikit::Guid kSky{{9, 9, 9, 9}};

TEST(GIKitUpdateManager, QueuedCommandsApplyAtTheUpdateAndTheCounterLimitsTheSolves)
{
    gikit::RadSystemCore* core = MakeCore(1, 4, 2);
    gikit::MultithreadCpuUpdateManager manager(gikit::UpdateManagerProperties{}, nullptr);
    gikit::CpuSystem* system = manager.AllocateSystem(core);
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(manager.AddSystem(system));
    // 4 x 2 texels of four bytes, so 32 bytes at 128, about half reflectance.
    const std::vector<uint8_t> grey(4 * 2 * 4, 128);
    EXPECT_TRUE(manager.SetSystemAlbedoData(system->GetGuid(), grey.data()));
    EXPECT_TRUE(manager.SetEnvironmentGuid(system->GetGuid(), kSky));

    // No environment yet: nothing is solved.
    manager.Update();
    // The fourth byte is the RGBM multiplier; 0 there makes the texel black whatever its rgb
    // holds.
    EXPECT_EQ(system->GetOwnPixels()[3], 0);

    const std::vector<float> sky = FlatEnvironment(2.0f);
    ASSERT_TRUE(manager.UpdateEnvironment(kSky, 8, sky.data()));
    EXPECT_FALSE(manager.HasEnvironment(kSky));  // queued until the update
    gikit::UpdateManagerWorkerProperties properties;
    // With both scales at 1 the expected texel follows from albedo and sky alone.
    properties.indirectOutputScale = 1.0f;
    properties.bounceScale = 1.0f;
    ASSERT_TRUE(manager.SetWorkerProperties(properties));
    // A counter of 1 lets exactly one solve through, which the next Update uses up.
    ASSERT_TRUE(manager.SetUpdateCounter(system->GetGuid(), 1));
    manager.Update();
    EXPECT_TRUE(manager.HasEnvironment(kSky));
    // 128/255 x 2 = 1.0039: RGBM m = ceil(1.0039 / 8 x 255) / 255 = 32/255, rgb = 1.0039 / (m x 8) x 255.
    const uint8_t* texel = system->GetOwnPixels();
    EXPECT_EQ(texel[3], 32);
    EXPECT_EQ(texel[0], 255);
    // Grey albedo under a grey sky has to stay grey, so the channels agree.
    EXPECT_EQ(texel[0], texel[2]);

    // The counter reached 0: a changed environment is not solved until the counter is set again.
    const std::vector<float> brighter = FlatEnvironment(4.0f);
    manager.UpdateEnvironment(kSky, 8, brighter.data());
    manager.Update();
    // The brighter sky has been applied by now, yet the multiplier is still the one from the first
    // solve.
    EXPECT_EQ(system->GetOwnPixels()[3], 32);
    // Lets the system be solved again. No counter is set after this, and the light updates further
    // down are still expected to show in the output.
    manager.MarkAllForUpdate();
    manager.Update();
    // 128/255 x 4 = 2.0078, and 2.0078 / 8 x 255 = 64, twice the earlier multiplier.
    EXPECT_EQ(system->GetOwnPixels()[3], 64);

    // A directional light adds its colour as a surface facing up takes it; a point light gives a system without
    // sample points nothing, wherever it is.
    const gikit::FalloffTable falloff{{0, 0},
                                      {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}};
    gikit::InputLight light{};
    light.type = gikit::kLightPoint;
    // The light is pure red, so anything it adds would push red above green. Equal channels after
    // the update therefore mean it added nothing.
    light.color[0] = 2.0f;
    light.range = 100.0f;
    light.falloff = &falloff;
    manager.UpdateLight(gikit::Guid{{5, 0, 0, 0}}, light);
    manager.Update();
    EXPECT_EQ(system->GetOwnPixels()[0], system->GetOwnPixels()[1]);
    gikit::InputLight sun{};
    sun.type = gikit::kLightDirectional;
    // Half a unit straight down. The length counts for a directional light, so the surface takes
    // half of the red 2.0, which is 1.0.
    sun.direction[1] = -0.5f;
    sun.color[0] = 2.0f;
    manager.UpdateLight(gikit::Guid{{6, 0, 0, 0}}, sun);
    manager.Update();
    EXPECT_GT(system->GetOwnPixels()[0], system->GetOwnPixels()[1]);
    // The point light is counted although it lights nothing here: the count is of lights held, not
    // of lights in reach.
    EXPECT_EQ(manager.GetLightCount(), 2u);
    manager.RemoveLight(gikit::Guid{{6, 0, 0, 0}});
    manager.RemoveLight(gikit::Guid{{5, 0, 0, 0}});
    // Flush applies the two queued removals, so the count can be read without another Update.
    manager.Flush();
    EXPECT_EQ(manager.GetLightCount(), 0u);

    EXPECT_TRUE(manager.RemoveSystem(system->GetGuid()));
    EXPECT_FALSE(manager.HasSystem(system->GetGuid()));
    // RemoveSystem takes the system out of the lookup; this call then frees it, before the core it
    // was built on goes.
    manager.DestroyRemovedSystems();
    gikit::FreeObject(core);
}

// A falloff table whose samples are easy to tell apart: sample i is 13 - i (the nearest, 1... the farthest, 13,
// reversed), so an interpolation lands between two known values.
gikit::FalloffTable CountingFalloff()
{
    gikit::FalloffTable table{{0, 0}, {}};
    // Sample 0 belongs to the farthest distance and holds 1, sample 12 lies nearest the light and
    // holds 13. The cases below depend on this order.
    for (int i = 0; i < 13; ++i)
        table.samples[i] = float(i + 1);
    return table;
}

TEST(GIKitLightWeight, PointAndSpotLightsTakeTheFalloffOverTheirRangeAtTheSamplePoints)
{
    const gikit::FalloffTable table = CountingFalloff();
    // The distances are fractions of the range, with index 0 the farthest. Under the counting
    // table d0, d3 and d4 give 1, 4 and 5.
    const float d0 = gikit::kFalloffDistances[0];
    const float d3 = gikit::kFalloffDistances[3];
    const float d4 = gikit::kFalloffDistances[4];
    // The falloff is linear in the squared distance, so the midpoint is taken between squares:
    // halfway from 4 to 5 gives the expected 4.5. The plain mean of d3 and d4 would miss it.
    const float between = std::sqrt((d3 * d3 + d4 * d4) / 2);  // halfway in the squared distance
    // Past the farthest sample the value runs down to 0 at the range, so halfway between 1 and 0
    // is 0.5.
    const float farther = std::sqrt((d0 * d0 + 1.0f) / 2);     // halfway from the farthest sample to the range
    const float sin20 = std::sin(20.0f / 180.0f * float(M_PI));
    const float cos20 = std::cos(20.0f / 180.0f * float(M_PI));
    // spotDegrees is the full opening: 60 reaches 30 degrees to either side of the axis. The point
    // at 20 degrees is inside, the one offset by 0.6 and 0.8, at about 36.9 degrees, outside. The
    // axis case has a direction of length 2 and still gives 4, so a spot's direction need not be a
    // unit vector.
    struct Case {
        const char* name;
        int32_t type;
        float direction[3];
        float spotDegrees;
        // Four floats a point. With two points the result is their mean: 4 for the near one and 0
        // for the one out of range give 2.
        std::vector<float> points;  // x, y, z, 1
        float expected;
    };
    // Every light at (1, 2, 3), range 4 (spots pointing down, -y).
    const Case cases[] = {
        {"at a sample distance", gikit::kLightPoint, {}, 0, {1 + 4 * d3, 2, 3, 1}, 4.0f},
        {"between two samples", gikit::kLightPoint, {}, 0, {1, 2, 3 + 4 * between, 1}, 4.5f},
        {"past the farthest sample", gikit::kLightPoint, {}, 0, {1, 2 - 4 * farther, 3, 1}, 0.5f},
        {"at the light", gikit::kLightPoint, {}, 0, {1, 2, 3, 1}, 13.0f},
        {"at the range", gikit::kLightPoint, {}, 0, {5, 2, 3, 1}, 0.0f},
        {"beyond the range", gikit::kLightPoint, {}, 0, {1, 2, 30, 1}, 0.0f},
        {"the mean over the points", gikit::kLightPoint, {}, 0, {1 + 4 * d3, 2, 3, 1, 1, 2, 30, 1}, 2.0f},
        {"a spot on its axis", gikit::kLightSpot, {0, -2, 0}, 60, {1, 2 - 4 * d3, 3, 1}, 4.0f},
        {"a spot, inside its cone",
         gikit::kLightSpot,
         {0, -1, 0},
         60,
         {1 + 4 * d3 * sin20, 2 - 4 * d3 * cos20, 3, 1},
         4.0f},
        {"a spot, outside its cone",
         gikit::kLightSpot,
         {0, -1, 0},
         60,
         {1 + 4 * d3 * 0.6f, 2 - 4 * d3 * 0.8f, 3, 1},
         0.0f},
        {"a spot pointing away", gikit::kLightSpot, {0, 1, 0}, 60, {1, 2 - 4 * d3, 3, 1}, 0.0f},
        {"a spot of no direction", gikit::kLightSpot, {0, 0, 0}, 60, {1, 2 - 4 * d3, 3, 1}, 0.0f},
        {"no points", gikit::kLightPoint, {}, 0, {}, 0.0f},
    };
    for (const Case& c : cases) {
        gikit::InputLight light{};
        light.type = c.type;
        light.position[0] = 1;
        light.position[1] = 2;
        light.position[2] = 3;
        for (int i = 0; i < 3; ++i)
            light.direction[i] = c.direction[i];
        light.range = 4;
        light.spotAngle = c.spotDegrees / 180.0f * float(M_PI);
        light.falloff = &table;
        // The empty case passes a count of 0 and must come out as 0, not as a division by zero.
        const float weight = gikit::SolveLightWeight(light, c.points.data(), int32_t(c.points.size() / 4));
        // The square roots and the sine and cosine round in float, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(weight, c.expected, 1e-4f) << c.name;
    }

    // Without a table a light gives 1 within its range; a light of no range gives nothing; a directional light
    // ignores the points.
    gikit::InputLight light{};
    light.type = gikit::kLightPoint;
    light.range = 4;
    // With range 4 the point at 3.9 counts 1 and the one at 4.1 counts 0, so the mean is 0.5,
    // exact in float.
    const float points[] = {0, 0, 3.9f, 1, 0, 0, 4.1f, 1};
    EXPECT_EQ(gikit::SolveLightWeight(light, points, 2), 0.5f);
    light.range = 0;
    EXPECT_EQ(gikit::SolveLightWeight(light, points, 2), 0.0f);
    light.type = gikit::kLightDirectional;
    // For a directional light the weight is how far the direction points down, so -0.25 in y gives
    // 0.25. No points are read, which is why null with a count of 0 will do.
    light.direction[1] = -0.25f;
    EXPECT_EQ(gikit::SolveLightWeight(light, nullptr, 0), 0.25f);
}

// Through the update: a system is lit by a point light where its sample points are (the input workspace's,
// (i % 4, 0, i / 4)), a system without points is not, and a light moved beyond its range, or a spot turned away,
// lights none.
TEST(GIKitUpdateManager, PointAndSpotLightsLightOnlyTheSystemsWithinTheirReach)
{
    gikit::InputWorkspace* workspace = LoadObject<gikit::InputWorkspace>(gikit::WriteInputWorkspace({{1, 0, 0, 1}}, 4));
    gikit::RadSystemCore* near = MakeCore(1, 2, 2);
    // The control: the same size as the other system, but allocated without a workspace and so
    // without sample points.
    gikit::RadSystemCore* pointless = MakeCore(2, 2, 2);
    gikit::MultithreadCpuUpdateManager manager(gikit::UpdateManagerProperties{}, nullptr);
    gikit::CpuSystem* lit = manager.AllocateSystem(near, workspace);
    gikit::CpuSystem* unlit = manager.AllocateSystem(pointless, nullptr);
    ASSERT_TRUE(lit && unlit);
    EXPECT_EQ(lit->GetSamplePoints().size(), 16u);
    // Points take four floats, so index 12 is the x of the fourth point, 3 % 4 = 3.
    EXPECT_EQ(lit->GetSamplePoints()[12], 3.0f);
    EXPECT_TRUE(unlit->GetSamplePoints().empty());
    ASSERT_TRUE(manager.AddSystem(lit) && manager.AddSystem(unlit));
    // A system without an environment is not solved at all. A black one gets it solved while
    // leaving the lights as the sole source.
    const std::vector<float> dark = FlatEnvironment(0.0f);
    ASSERT_TRUE(manager.UpdateEnvironment(kSky, 8, dark.data()));
    gikit::UpdateManagerWorkerProperties properties;
    properties.bounceScale = 1.0f;
    ASSERT_TRUE(manager.SetWorkerProperties(properties));
    for (const gikit::CpuSystem* system : {lit, unlit})
        ASSERT_TRUE(manager.SetEnvironmentGuid(system->GetGuid(), kSky));
    auto inputLighting = [&](const gikit::CpuSystem* system) {
        // Filled with -1, so a copy that did not happen cannot pass for a black result.
        float lighting[gikit::kInputLightingFloats] = {-1, -1, -1, -1};
        manager.QueueCopyInputLighting({system->GetGuid(), lighting});
        // The queued command holds a pointer to this stack array, so it has to run before the
        // lambda returns.
        manager.Flush();
        return lighting[0];
    };

    // At (0, 0, 0), range 4: the points at x = 0..3 are at 0, 0.25, 0.5 and 0.75 of the range.
    const gikit::FalloffTable table = CountingFalloff();
    gikit::InputLight light{};
    light.type = gikit::kLightPoint;
    light.color[0] = 1.0f;
    light.range = 4.0f;
    light.falloff = &table;
    manager.UpdateLight(gikit::Guid{{5, 0, 0, 0}}, light);
    manager.Update();
    const float points[] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1};
    // The same four points as the workspace's. Red 1.0 under a bounce scale of 1 makes the copied
    // lighting equal the weight itself.
    const float expected = gikit::SolveLightWeight(light, points, 4);
    EXPECT_GT(expected, 0.0f);
    EXPECT_FLOAT_EQ(inputLighting(lit), expected);
    EXPECT_EQ(inputLighting(unlit), 0.0f);
    EXPECT_GT(lit->GetOwnPixels()[3], 0);
    EXPECT_EQ(unlit->GetOwnPixels()[3], 0);

    light.position[0] = 7.5f;  // the nearest point 4.5 away
    manager.UpdateLight(gikit::Guid{{5, 0, 0, 0}}, light);
    manager.Update();
    EXPECT_EQ(inputLighting(lit), 0.0f);
    EXPECT_EQ(lit->GetOwnPixels()[3], 0);

    // A spot above the points: pointing down it lights them, pointing up none.
    light.type = gikit::kLightSpot;
    // The spot stands at (1.5, 1, 0). The outermost points, 1.5 to the side and 1 below, are about
    // 56 degrees off the axis, inside the 67.5 degrees that half of the 135-degree cone allows,
    // and about 1.8 away, well within the range of 4.
    light.position[0] = 1.5f;
    light.position[1] = 1.0f;
    light.direction[1] = -1.0f;
    light.spotAngle = float(M_PI) * 0.75f;
    manager.UpdateLight(gikit::Guid{{5, 0, 0, 0}}, light);
    manager.Update();
    EXPECT_GT(inputLighting(lit), 0.0f);
    light.direction[1] = 1.0f;
    manager.UpdateLight(gikit::Guid{{5, 0, 0, 0}}, light);
    manager.Update();
    EXPECT_EQ(inputLighting(lit), 0.0f);

    // Empties the manager before the cores and the workspace its systems were made from are freed.
    manager.Clear();
    gikit::FreeObject(near);
    gikit::FreeObject(pointless);
    gikit::FreeObject(workspace);
}

// The input workspace's sample points, lit by a copy of the system's input lighting: zero before the system is
// solved, then the light of its last solve; a copy for an unknown system leaves the buffer as it was.
TEST(GIKitUpdateManager, InputSamplePointsAreLitByTheSystemsLastSolve)
{
    // The baseline for the last line of the test. The manager is still alive there, so removing
    // and destroying the system, not the manager's destructor, has to give the memory back.
    const int64_t live = gikit::GetLiveAllocationCount();
    gikit::InputWorkspace* workspace = LoadObject<gikit::InputWorkspace>(gikit::WriteInputWorkspace({{1, 0, 0, 1}}, 5));
    ASSERT_EQ(gikit::GetNumberOfPointsInInputWorkspace(*workspace), 5);
    gikit::DebugPoint point{};
    // Point 4 starts the second row: 4 % 4 = 0 in x and 4 / 4 = 1 in z. Valid indices end at 4, so
    // 5 and -1 are refused.
    ASSERT_TRUE(gikit::GetInputWorkspaceDebugPoint(*workspace, 4, point));
    EXPECT_EQ(point.position[0], 0.0f);
    EXPECT_EQ(point.position[2], 1.0f);
    EXPECT_FALSE(gikit::GetInputWorkspaceDebugPoint(*workspace, 5, point));
    EXPECT_FALSE(gikit::GetInputWorkspaceDebugPoint(*workspace, -1, point));
    // Points the writer is given land where they are given.
    const float placed[] = {-1.5f, 0.5f, 0.0f, 2.0f, 3.0f, 4.0f};
    gikit::InputWorkspace* given =
        LoadObject<gikit::InputWorkspace>(gikit::WriteInputWorkspace({{2, 0, 0, 1}}, 2, placed));
    ASSERT_EQ(gikit::GetNumberOfPointsInInputWorkspace(*given), 2);
    // Three floats a point are given, so point 1 is the second triple, (2, 3, 4).
    ASSERT_TRUE(gikit::GetInputWorkspaceDebugPoint(*given, 1, point));
    EXPECT_EQ(std::vector<float>(point.position, point.position + 3), (std::vector<float>{2, 3, 4}));
    gikit::FreeObject(given);

    gikit::RadSystemCore* core = MakeCore(1, 4, 2);
    gikit::MultithreadCpuUpdateManager manager(gikit::UpdateManagerProperties{}, nullptr);
    gikit::CpuSystem* system = manager.AllocateSystem(core);
    ASSERT_TRUE(manager.AddSystem(system));
    ASSERT_TRUE(manager.SetEnvironmentGuid(system->GetGuid(), kSky));
    float lighting[gikit::kInputLightingFloats] = {-1, -1, -1, -1};
    manager.QueueCopyInputLighting({system->GetGuid(), lighting});
    manager.Flush();
    EXPECT_EQ(std::vector<float>(lighting, lighting + 4), std::vector<float>(4, 0.0f));

    const std::vector<float> sky = FlatEnvironment(2.0f);
    ASSERT_TRUE(manager.UpdateEnvironment(kSky, 8, sky.data()));
    gikit::UpdateManagerWorkerProperties properties;
    // The sky of 2.0 times the bounce scale of 0.5 gives the 1 expected in the four floats.
    properties.bounceScale = 0.5f;
    ASSERT_TRUE(manager.SetWorkerProperties(properties));
    manager.Update();
    manager.QueueCopyInputLighting({system->GetGuid(), lighting});
    float untouched[gikit::kInputLightingFloats] = {-1, -1, -1, -1};
    // Queued alongside a good copy. The Flush must carry out the first and leave this buffer at
    // its -1.
    manager.QueueCopyInputLighting({gikit::Guid{{7, 7, 7, 7}}, untouched});
    manager.Flush();
    EXPECT_EQ(std::vector<float>(lighting, lighting + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(untouched[0], -1.0f);
    gikit::LitDebugPoint lit{};
    // The position comes from the workspace, (2, 0, 0) for point 2, and the colour from the copied
    // lighting. Null lighting is refused.
    ASSERT_TRUE(gikit::GetInputWorkspaceLitDebugPoint(*workspace, lighting, 2, lit));
    EXPECT_EQ(lit.position[0], 2.0f);
    EXPECT_EQ(lit.color[1], 1.0f);
    EXPECT_FALSE(gikit::GetInputWorkspaceLitDebugPoint(*workspace, nullptr, 2, lit));

    EXPECT_TRUE(manager.RemoveSystem(system->GetGuid()));
    manager.DestroyRemovedSystems();
    gikit::FreeObject(core);
    gikit::FreeObject(workspace);
    EXPECT_EQ(gikit::GetLiveAllocationCount(), live);
}

TEST(GIKitUpdateManager, RefusesWhatItCannotUse)
{
    const int64_t live = gikit::GetLiveAllocationCount();
    gikit::RadSystemCore* core = MakeCore(1, 4, 4);
    gikit::RadSystemCore* wrongResolution = MakeCore(2, 4, 4, 7);
    {
        // The inner scope destroys the manager before the cores are freed and the allocations
        // counted.
        gikit::MultithreadCpuUpdateManager manager(gikit::UpdateManagerProperties{}, nullptr);
        EXPECT_EQ(manager.AllocateSystem(nullptr), nullptr);
        EXPECT_EQ(manager.AllocateSystem(wrongResolution), nullptr);
        gikit::CpuSystem* first = manager.AllocateSystem(core);
        // Allocating twice from one core works; it is AddSystem that refuses the second, because
        // both carry the core's guid. A refused system stays with the caller, who deletes it.
        gikit::CpuSystem* duplicate = manager.AllocateSystem(core);
        EXPECT_TRUE(manager.AddSystem(first));
        EXPECT_FALSE(manager.AddSystem(duplicate));
        delete duplicate;
        const std::vector<float> sky = FlatEnvironment(1.0f);
        // No Update runs in this test: the refusals are the return values of the calls themselves.
        EXPECT_FALSE(manager.UpdateEnvironment(kSky, 7, sky.data()));
        EXPECT_FALSE(manager.UpdateEnvironment(kSky, 8, nullptr));
        // The pointer is not null, so the unknown guid has to be the reason for the refusal.
        EXPECT_FALSE(manager.SetSystemAlbedoData(gikit::Guid{{7, 7, 7, 7}}, reinterpret_cast<const uint8_t*>("x")));
        EXPECT_FALSE(manager.SetSystemAlbedoData(first->GetGuid(), nullptr));
        EXPECT_FALSE(manager.SetUpdateCounter(gikit::Guid{{7, 7, 7, 7}}, 1));
        EXPECT_FALSE(manager.SetEnvironmentGuid(gikit::Guid{{7, 7, 7, 7}}, kSky));
        EXPECT_FALSE(manager.RemoveSystem(gikit::Guid{{7, 7, 7, 7}}));
        gikit::UpdateManagerWorkerProperties bad;
        bad.bounceScale = -1.0f;
        EXPECT_FALSE(manager.SetWorkerProperties(bad));
        // The manager's own clean-up frees its systems.
    }
    gikit::FreeObject(core);
    gikit::FreeObject(wrongResolution);
    EXPECT_EQ(gikit::GetLiveAllocationCount(), live);
}

TEST(GIKitUpdateManager, ProbeSetsTakeTheirEnvironmentsMean)
{
    gikit::RadProbeSetCore* core = LoadObject<gikit::RadProbeSetCore>(gikit::WriteProbeSetCore({{3, 0, 0, 0}}, 2, 8));
    gikit::MultithreadCpuUpdateManager manager(gikit::UpdateManagerProperties{}, nullptr);
    gikit::ProbeSet* probes = manager.AllocateProbeSet(core);
    ASSERT_NE(probes, nullptr);
    ASSERT_TRUE(manager.AddProbeSet(probes));
    gikit::ProbeSet* duplicate = manager.AllocateProbeSet(core);
    EXPECT_FALSE(manager.AddProbeSet(duplicate));
    delete duplicate;
    std::vector<float> sky = FlatEnvironment(0.0f);
    // Red is 1 on even texels and 0 on odd ones, so the mean expected below is 0.5.
    for (int32_t i = 0; i < gikit::kEnvironmentTexelCount; ++i)
        sky[size_t(i) * 4] = i % 2 == 0 ? 1.0f : 0.0f;
    manager.UpdateEnvironment(kSky, 8, sky.data());
    // The call that serves systems also finds a probe set by its guid.
    EXPECT_TRUE(manager.SetEnvironmentGuid(probes->guid, kSky));
    manager.Update();
    EXPECT_FLOAT_EQ(manager.FindProbeSet(probes->guid)->probes[4], 0.5f);
    // The environment's fourth component is 0 throughout, so this 1 is not an average of it.
    EXPECT_FLOAT_EQ(manager.FindProbeSet(probes->guid)->probes[7], 1.0f);
    EXPECT_TRUE(manager.RemoveProbeSet(probes->guid));
    manager.DestroyRemovedProbeSets();
    gikit::FreeObject(core);
}

TEST(GIKitUpdateManager, OutputsAreBoundAndCommittedOnTheUpdatesThreadWhileWorkersSolve)
{
    ThreadNotingSystem::s_Threads.clear();
    std::vector<gikit::RadSystemCore*> cores;
    PlainThreadGroup* group = new PlainThreadGroup(3);
    gikit::UpdateManagerProperties properties;
    properties.threadGroup = group;
    NotingManager* manager = new NotingManager(properties, nullptr);
    // The manager starts the group's threads as it is constructed, before any work is queued.
    EXPECT_EQ(group->m_Starts, 1);
    const std::vector<float> sky = FlatEnvironment(1.0f);
    manager->UpdateEnvironment(kSky, 8, sky.data());
    for (uint32_t i = 0; i < 5; ++i) {
        cores.push_back(MakeCore(10 + i, 16, 9));
        gikit::CpuSystem* system = manager->AllocateSystem(cores.back());
        manager->AddSystem(system);
        manager->SetEnvironmentGuid(system->GetGuid(), kSky);
    }
    manager->Update();
    // One Execute serves the whole update, not one for each of the five systems.
    EXPECT_EQ(group->m_Executes, 1);
    // Five systems with one bind and one commit each make ten entries.
    ASSERT_EQ(ThreadNotingSystem::s_Threads.size(), 10u);
    for (const std::thread::id& id : ThreadNotingSystem::s_Threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // The manager goes before the cores that its five systems still refer to.
    manager->Release();
    for (gikit::RadSystemCore* core : cores)
        gikit::FreeObject(core);
}

}  // namespace GIKitUpdateManagerTest
