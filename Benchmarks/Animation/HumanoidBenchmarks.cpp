// The humanoid's second pass for 100 humanoids of 55 nodes, four goals and a look-at each, on the calling thread:
// retarget of the evaluated pose, preparation, full-body IK, twist distribution, the human pose onto the avatar
// skeleton and its global pose; against, for the same skeletons, a plain loop building each node's local 4x4 from
// its translation, rotation and scale and multiplying it by its parent's (only the final pose chain). The same pass
// for 1000 humanoids one job each: BM_HumanoidPass2_Jobs/1000 reports Efficiency (Benchmarks/Common/BenchmarkRatio.h)
// against the same jobs with no workers, timed just before its loop (BM_HumanoidPass2_NoWorkers/1000 shows them too).
//
// Measured (batched -O1 build, pinned to two cores, medians of 9 repetitions, runs at load 4 to 12 of other work on
// 15 cores): BM_HumanoidPass2/100 is 6.6x to 7.2x BM_PlainMatrixChain/100 (0.99 to 1.04 ms against 0.139 to 0.150
// ms), against 7.2x to 8.0x for the pass before in the same runs (9.6x to 9.8x before that, 14.3x before that); the
// best of the repetitions is 9% to 10% less time than the pass before. Runs on busy cores stray from 6.6x to 9.3x.
// The pass is bit for bit what it was: the muscles (grouped by the axes they hold still, whose tangents are
// skipped, eight fours at a time), the four limbs' chains, two-bone solves, hints, rotation goals, twists and end
// twists run four lanes at a time, the globals are composed only where read. The pass is not memory bound (100
// humanoids take as long each as 4 whose poses stay in the cache): what is left is the latency of long chains of
// dependent arithmetic, the look-at chain's turns and recompositions above all. Efficiency on four pinned cores,
// runs of 9 with every core busy: 0.42 to 0.50 at load 12 to 24 (taskset -c 7-10 and 11-14), as much as the pass
// before in the same runs (0.44 to 0.49); earlier 0.47 to 0.57 at load 56 to 62, 0.21 to 0.38 at load 24 to 52,
// the workers sharing their cores with others, and 0.64 to 0.68 when measured at load 24 to 26 on quieter cores.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Kinetra/HumanIK.h"
#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/TestSupport/KinetraHumanoid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace kinetra;

// One humanoid with its avatar (the human skeleton itself), its evaluated pose and its work poses.
struct BenchmarkHumanoid {
    KinetraTest::Humanoid humanoid;
    AvatarConstant* avatar = nullptr;
    SkeletonPose* scratch = nullptr;
    SkeletonPose* avatarPose = nullptr;
    SkeletonPose* avatarGlobal = nullptr;
    HumanPose first;
    HumanPose second;

    explicit BenchmarkHumanoid(int index) : humanoid(1.0f + 0.01f * float(index % 20), true, true)
    {
        memory::ChainedAllocator& blobs = humanoid.blobs;
        const UInt32 count = humanoid.skeleton->m_NodeCount;
        avatar = blobs.Construct<AvatarConstant>();
        avatar->m_Human = humanoid.human;
        avatar->m_AvatarSkeleton = humanoid.skeleton;
        avatar->m_AvatarSkeletonPose = humanoid.human->m_SkeletonPose.Get();
        avatar->m_HumanSkeletonIndexArray.Resize(count, blobs);
        for (UInt32 i = 0; i < count; ++i)
            avatar->m_HumanSkeletonIndexArray[i] = SInt32(i);
        scratch = CreateSkeletonPose(*humanoid.skeleton, blobs);
        avatarPose = CreateSkeletonPose(*humanoid.skeleton, blobs);
        avatarGlobal = CreateSkeletonPose(*humanoid.skeleton, blobs);
        for (int k = 0; k < 52; ++k)
            first.m_DoFArray[size_t(k)] = 0.4f * std::sin(float(k + index));
        for (int k = 0; k < 20; ++k)
            first.m_LeftHandPose.m_DoFArray[size_t(k)] = first.m_RightHandPose.m_DoFArray[size_t(k)] = 0.2f;
        first.m_RootX.t = {0, 1, 0, 0};
        const float4 goals[4] = {
            {0.1f, 0.1f, 0.2f, 0}, {-0.1f, 0.15f, -0.1f, 0}, {0.4f, 1.3f, 0.3f, 0}, {-0.35f, 1.2f, 0.35f, 0}};
        for (int g = 0; g < 4; ++g) {
            HumanGoal& goal = first.m_GoalArray[size_t(g)];
            goal.m_X.t = goals[g];
            goal.m_X.q = math::Normalize({0.1f * float(g), 0.2f, 0, 1});
        }
        first.m_LookAtPosition = {1, 1.6f, 2, 0};
    }

    // The second pass: retarget and preparation, then the IK stage and the pose onto the avatar.
    void Pass()
    {
        PrepareHumanPose(*avatar, first, second, xform(), 1, false, *humanoid.local, *humanoid.global);
        for (int g = 0; g < 4; ++g) {
            HumanGoal& goal = second.m_GoalArray[size_t(g)];
            goal.m_X = first.m_GoalArray[size_t(g)].m_X;
            goal.m_WeightT = goal.m_WeightR = 1;
            goal.m_HintWeightT = 0.5f;
        }
        second.m_LookAtPosition = first.m_LookAtPosition;
        second.m_LookAtWeight = {0.5f, 0.3f, 0.6f, 1};
        xform left, right;
        EvaluateHumanIK(*avatar, second, *humanoid.local, *humanoid.global, *scratch, left, right, true);
        HumanSkeletonPoseToAvatarPose(*avatar, *humanoid.local, *humanoid.global, *scratch, xform(), *avatarPose);
        SkeletonPoseComputeGlobal(*humanoid.skeleton, *avatarPose, *avatarGlobal);
    }
};

std::vector<std::unique_ptr<BenchmarkHumanoid>> MakeHumanoids(int count)
{
    std::vector<std::unique_ptr<BenchmarkHumanoid>> humanoids;
    for (int i = 0; i < count; ++i)
        humanoids.push_back(std::make_unique<BenchmarkHumanoid>(i));
    return humanoids;
}

void BM_HumanoidPass2(benchmark::State& state)
{
    std::vector<std::unique_ptr<BenchmarkHumanoid>> humanoids = MakeHumanoids(int(state.range(0)));
    for (auto _ : state) {
        for (std::unique_ptr<BenchmarkHumanoid>& humanoid : humanoids)
            humanoid->Pass();
        benchmark::DoNotOptimize(humanoids.back()->avatarGlobal->m_X[54].t.x);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HumanoidPass2)->Arg(100);

void BM_PlainMatrixChain(benchmark::State& state)
{
    std::vector<std::unique_ptr<BenchmarkHumanoid>> humanoids = MakeHumanoids(int(state.range(0)));
    // The skeletons' local poses after one pass, and a matrix per node.
    for (std::unique_ptr<BenchmarkHumanoid>& humanoid : humanoids)
        humanoid->Pass();
    std::vector<std::vector<Matrix4x4f>> matrices(humanoids.size());
    for (size_t h = 0; h < humanoids.size(); ++h)
        matrices[h].resize(humanoids[h]->humanoid.skeleton->m_NodeCount);
    for (auto _ : state) {
        for (size_t h = 0; h < humanoids.size(); ++h) {
            const Skeleton& skeleton = *humanoids[h]->humanoid.skeleton;
            const SkeletonPose& pose = *humanoids[h]->avatarPose;
            std::vector<Matrix4x4f>& out = matrices[h];
            for (UInt32 i = 0; i < skeleton.m_NodeCount; ++i) {
                const xform& x = pose.m_X[i];
                Matrix4x4f local;
                local.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w),
                             Vector3f(x.s.x, x.s.y, x.s.z));
                const SInt32 parent = skeleton.m_Node[i].m_ParentId;
                if (parent < 0)
                    out[i] = local;
                else
                    MultiplyMatrices4x4(&out[size_t(parent)][0], &local[0], &out[i][0]);
            }
        }
        benchmark::DoNotOptimize(matrices.back().back()[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainMatrixChain)->Arg(100);

VEXIL_BENCHMARK_RATIO("BM_HumanoidPass2/100", "BM_PlainMatrixChain/100", 8.0);

void HumanoidPassJob(void* userData, unsigned index)
{
    (*static_cast<std::vector<std::unique_ptr<BenchmarkHumanoid>>*>(userData))[index]->Pass();
}

// One job per humanoid, waited for.
void PassHumanoidsAsJobs(std::vector<std::unique_ptr<BenchmarkHumanoid>>& humanoids)
{
    JobGroupRef ref;
    ScheduleJobForEach(ref, HumanoidPassJob, &humanoids, int32_t(humanoids.size()), nullptr, kJobFlagKick);
    WaitForJobGroup(ref);
    benchmark::ClobberMemory();
}

// The humanoids' passes as jobs with the given workers (-1: processors - 1). With workers the same jobs with 0
// workers are timed just before the loop, the serial reference of the counter Efficiency.
void RunHumanoidJobs(benchmark::State& state, int32_t workers)
{
    std::vector<std::unique_ptr<BenchmarkHumanoid>> humanoids = MakeHumanoids(int(state.range(0)));
    if (workers != 0)
        RecordBenchmarkSerialTimeOf("HumanoidPass2", 8, [&] { PassHumanoidsAsJobs(humanoids); });
    SetDefaultJobWorkerCount(workers);
    CreateJobScheduler();
    const int threads = GetJobScheduler() != nullptr ? int(GetJobScheduler()->GetWorkerCount()) + 1 : 1;
    PassHumanoidsAsJobs(humanoids);  // the workers started and the poses warm, as the serial reference is
    BenchmarkWallClock clock;
    for (auto _ : state)
        PassHumanoidsAsJobs(humanoids);
    const double seconds = clock.SecondsPerIteration(state);
    if (workers != 0)
        ReportBenchmarkEfficiency(state, "HumanoidPass2", seconds, threads);
    DestroyJobScheduler();
    SetDefaultJobWorkerCount(-1);
}

void BM_HumanoidPass2_NoWorkers(benchmark::State& state) { RunHumanoidJobs(state, 0); }
BENCHMARK(BM_HumanoidPass2_NoWorkers)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HumanoidPass2_Jobs(benchmark::State& state) { RunHumanoidJobs(state, -1); }
BENCHMARK(BM_HumanoidPass2_Jobs)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
