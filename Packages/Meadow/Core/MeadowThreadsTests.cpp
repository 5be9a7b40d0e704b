// The Meadow on the script runtime's pool: one seeded scene gives the same records on 0, 1 and 7 workers when
// the manager waits for its jobs; without the wait no two passes of a system overlap while counts, lifetimes and
// emission change; concurrent emissions take distinct slots; and the script math the passes call (curve and
// gradient evaluation, Slerp) gives the main thread's answers on 8 workers at once. Run under the thread
// sanitizer too (Tools/RunSanitizerTests.sh).
#include "Packages/Meadow/Core/MeadowManipulators.h"
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Random.h"
#include "Platform/Transil/Threading.h"

#include <atomic>
#include <set>

using Meadow::MeadowC;
using Meadow::MeadowParticlesC;
using Meadow::SORTINGC;
using Meadow::ThreadMethod;
using Meadow::ThreadMethodLocal;
using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

class MeadowThreads : public MeadowEngineTest {
protected:
    int32_t Workers() const override { return m_Workers; }
    void Restart(int32_t workers)
    {
        TearDown();
        m_Workers = workers;
        SetUp();
    }
    // A property manipulator of `type` around the origin, wide enough for every particle of the scene.
    Meadow::ManipulatorObjectC* PropertyAround(Meadow::MANIPULATORPROPERTYTYPEC type)
    {
        auto* m = Transil::New<Meadow::ManipulatorObjectC>();
        m->type = Meadow::MANIPULATORTYPEC::Property;
        m->size = 50.0f;
        m->strength = 2.0f;
        m->transform->SetFromTransform(MakeObject("Manipulator")->get_transform());
        m->property->type = type;
        m->property->transition = Meadow::MANIPULATORPROPERTYTRANSITIONC::Linear;
        m->property->onlyPositionInRange = false;
        return m;
    }
    // Eight systems, one of each thread method (and Inherit under the manager's Automatic), with gravity,
    // damping, lifetime colours, overflow and scatter; counts and lifetimes change at frames 40 and 80. System 1
    // has a mesh-target property manipulator (a turned and scaled mesh of 16 vertices, in order), system 3 a
    // turbulence property manipulator.
    uint64_t RunScene()
    {
        Transil::SeedScriptRandomSource(7);
        MakeManager();
        const ThreadMethodLocal methods[8] = {ThreadMethodLocal::Inherit,      ThreadMethodLocal::NoThreads,
                                              ThreadMethodLocal::OnePerSystem, ThreadMethodLocal::OneForAll,
                                              ThreadMethodLocal::Inherit,      ThreadMethodLocal::Inherit,
                                              ThreadMethodLocal::OnePerSystem, ThreadMethodLocal::Inherit};
        const SORTINGC sortings[4] = {SORTINGC::Linear, SORTINGC::Scrambled, SORTINGC::Burst, SORTINGC::Reversed};
        std::vector<MeadowParticlesC*> systems;
        for (int32_t i = 0; i < 8; ++i) {
            systems.push_back(
                MakeSystem(("System " + std::to_string(i)).c_str(), 40 + 10 * i, [&](MeadowParticlesC* s) {
                    s->threadMethod = methods[i];
                    s->sorting = sortings[i % 4];
                    s->gravity = Vector3{0.0f, 9.81f, 0.0f};
                    s->damping = 0.5f;
                    s->applyInitialVelocity = true;
                    s->initialVelocityMin = Vector3{-1.0f, 2.0f, -1.0f};
                    s->initialVelocityMax = Vector3{1.0f, 4.0f, 1.0f};
                    s->overflowOffset = Vector3{0.1f, 0.0f, 0.0f};
                    s->applySourceScatter = true;
                    s->sourceScatterMax = Vector3{0.2f, 0.2f, 0.2f};
                    s->colorSource = Meadow::COLORSOURCEC::LifetimeColor;
                    s->lifetimeColor = Gradient(Color{1, 0, 0, 1}, Color{0, 0, 1, 0});
                    s->lifetimeValueMethod = Meadow::VALUEMETHOD::RandomBetweenTwoValues;
                    s->lifetimeMin = 1.0f;
                }));
        }
        auto* vertices = Transil::Array<Vector3>::New(16);
        for (int32_t v = 0; v < 16; ++v)
            (*vertices)[v] = Vector3{float(v % 4), float(v / 4), 0.5f * float(v % 3)};
        auto* mesh = Transil::New<VexilEngine::Mesh>();
        mesh->set_vertices(vertices);
        VexilEngine::GameObject* target = MakeObject("Mesh target");
        target->AddComponent<VexilEngine::MeshFilter>()->set_sharedMesh(KeepAsset(mesh));
        target->get_transform()->set_position(Vector3{1, 3, -2});
        target->get_transform()->set_rotation(VexilEngine::Quaternion::Euler(20, 40, 0));
        target->get_transform()->set_localScale(Vector3{2, 2, 1});
        Meadow::ManipulatorObjectC* meshTarget = PropertyAround(Meadow::MANIPULATORPROPERTYTYPEC::MeshTarget);
        meshTarget->property->targetSorting = Meadow::TARGETSORTINGC::Linear;
        meshTarget->property->SetMeshTarget(target);
        systems[1]->manipulators->Add(meshTarget);
        Meadow::ManipulatorObjectC* turbulence = PropertyAround(Meadow::MANIPULATORPROPERTYTYPEC::Turbulence);
        turbulence->property->strength = 3.0f;
        systems[3]->manipulators->Add(turbulence);
        for (int frame = 0; frame < 300; ++frame) {
            if (frame == 40 || frame == 80) {
                MeadowC::SetParticleCount(systems[frame == 40 ? 2 : 5], 30 + frame);
                MeadowC::SetLifetime(systems[frame == 40 ? 0 : 7], 1.0f + frame / 40.0f);
            }
            Frame();
        }
        MeadowC::WaitForJobs();
        uint64_t sum = 0;
        int32_t live = 0;
        for (MeadowParticlesC* system : systems) {
            sum = sum * 31 + Checksum(system);
            for (const auto& record : *system->particleCache)
                live += record.m_Size > 0.0f && record.m_Position.y > -1000.0f ? 1 : 0;
        }
        EXPECT_GT(live, 100) << "the scene's particles live";
        int32_t onTargets = 0;
        for (int32_t p = 0; p < systems[1]->particleCount; ++p)
            onTargets += (*systems[1]->meadowCache->changedByPropertyTarget)[p] ? 1 : 0;
        EXPECT_GT(onTargets, 0) << "the mesh target takes particles";
        EXPECT_NE(turbulence->property->turbulenceSimplex, nullptr) << "the turbulence has its noise";
        Transil::UnseedScriptRandomSource();
        return sum;
    }
    int32_t m_Workers = 4;
};

TEST_F(MeadowThreads, OneSeededSceneGivesTheSameRecordsOnZeroOneAndSevenWorkers)
{
    std::vector<uint64_t> sums;
    for (int32_t workers : {0, 1, 7}) {
        Restart(workers);
        sums.push_back(RunScene());
    }
    EXPECT_EQ(sums[0], sums[1]);
    EXPECT_EQ(sums[0], sums[2]);
}

// Skinned sources skinned outside their calculations, in one job for every source or in a job per source: a bone
// that moves every frame gives the same particles on either method and on 0 and 3 workers, each frame's skinning
// uses that frame's bones, and the dispatch queues one skinning job a frame, or one per skinned source (none for
// a source whose previous job is still pending, none for the system that has no skinned source).
TEST_F(MeadowThreads, SkinnedSourcesGiveTheSameParticlesFromOneJobOrAJobEach)
{
    using Meadow::ThreadMethodComponent;
    using VexilEngine::Matrix4x4;
    using VexilEngine::Quaternion;
    auto run = [this](int32_t workers, ThreadMethodComponent method) {
        Restart(workers);
        Transil::SeedScriptRandomSource(5);
        MeadowC* manager = MakeManager();
        manager->threadMethod = ThreadMethod::OnePerSystem;
        manager->skinnedMeshThreadMethod = method;
        VexilEngine::GameObject* bone = MakeObject("Bone");
        auto* bones = Transil::Array<VexilEngine::Transform*>::New(1);
        (*bones)[0] = bone->get_transform();
        // Twelve vertices along x bound to the bone, its bind pose a step down.
        auto* vertices = Transil::Array<Vector3>::New(12);
        auto* weights = Transil::Array<VexilEngine::BoneWeight>::New(12);
        for (int32_t i = 0; i < 12; ++i) {
            (*vertices)[i] = Vector3{float(i), 0.0f, 0.0f};
            (*weights)[i].set_weight0(1.0f);
        }
        auto* mesh = Transil::New<VexilEngine::Mesh>();
        mesh->set_vertices(vertices);
        mesh->set_boneWeights(weights);
        auto* poses = Transil::Array<Matrix4x4>::New(1);
        (*poses)[0] = Matrix4x4::TRS(Vector3{0, -1, 0}, Quaternion::get_identity(), Vector3{1, 1, 1});
        mesh->set_bindposes(poses);
        KeepAsset(mesh);
        std::vector<MeadowParticlesC*> skinned;
        for (int32_t i = 0; i < 3; ++i) {
            VexilEngine::GameObject* body = MakeObject(("Body " + std::to_string(i)).c_str());
            auto* skin = body->AddComponent<VexilEngine::SkinnedMeshRenderer>();
            skin->set_sharedMesh(mesh);
            skin->set_bones(bones);
            skinned.push_back(
                MakeSystem(("Skinned " + std::to_string(i)).c_str(), 24 + 8 * i, [&](MeadowParticlesC* s) {
                    s->source = Meadow::SOURCEC::SkinnedWorldObject;
                    s->skinnedWorldObject = MeadowParticlesC::NewSkinnedWorldObject(body->get_transform(), 1 + i);
                    s->sorting = SORTINGC::Scrambled;
                    s->lifetime = 0.25f;
                    s->gravity = Vector3{0.0f, 2.0f, 0.0f};
                }));
        }
        MeadowParticlesC* plain = MakeSystem("Plain", 16, [](MeadowParticlesC* s) { s->lifetime = 0.5f; });
        UntilInitialized();
        std::vector<int32_t> jobs;
        for (int32_t frame = 0; frame < 90; ++frame) {
            bone->get_transform()->set_position(Vector3{0.05f * float(frame), 3.0f, 0.0f});
            bone->get_transform()->set_rotation(Quaternion::Euler(0.0f, 0.0f, 4.0f * float(frame)));
            const int32_t before = MeadowC::QueuedJobs();
            Frame();
            MeadowC::WaitForJobs();
            jobs.push_back(MeadowC::QueuedJobs() - before);
        }
        // The last frame's skinning read the last frame's bone.
        Matrix4x4 m = bone->get_transform()->get_localToWorldMatrix() * (*poses)[0];
        for (MeadowParticlesC* s : skinned) {
            SCOPED_TRACE(s->Describe());
            EXPECT_TRUE(Meadow::Load(s->skinnedWorldObject->isDoneThread));
            EXPECT_EQ((*s->skinnedWorldObject->vertices)[7], m.MultiplyPoint3x4(Vector3{7, 0, 0}));
        }
        // Once every system calculates each frame: a calculation job per system, and the skinning jobs.
        const int32_t skinningJobs = method == ThreadMethodComponent::OneForAll ? 1 : 3;
        for (int32_t frame = 60; frame < 90; ++frame)
            EXPECT_EQ(jobs[size_t(frame)], 4 + skinningJobs) << "frame " << frame;
        // A source whose previous job is pending (its flag clear) is given no other.
        if (method == ThreadMethodComponent::OnePerSystem) {
            Meadow::Store(skinned[1]->skinnedWorldObject->isDoneThread, false);
            const int32_t before = MeadowC::QueuedJobs();
            skinned[1]->skinnedWorldObject->UpdateOnNewThread(skinned[1]);
            EXPECT_EQ(MeadowC::QueuedJobs(), before);
            Meadow::Store(skinned[1]->skinnedWorldObject->isDoneThread, true);
        }
        uint64_t sum = Checksum(plain);
        int32_t live = 0;
        for (MeadowParticlesC* s : skinned) {
            sum = sum * 31 + Checksum(s);
            for (const auto& record : *s->particleCache)
                live += record.m_Size > 0.0f && record.m_Position.y > -1000.0f ? 1 : 0;
        }
        EXPECT_GT(live, 40) << "the skinned particles live";
        Transil::UnseedScriptRandomSource();
        return sum;
    };
    const uint64_t oneForAll = run(0, ThreadMethodComponent::OneForAll);
    EXPECT_EQ(run(0, ThreadMethodComponent::OnePerSystem), oneForAll);
    EXPECT_EQ(run(3, ThreadMethodComponent::OnePerSystem), oneForAll);
    EXPECT_EQ(run(3, ThreadMethodComponent::OneForAll), oneForAll);
}

// A large system keeps its lifetime colours in a table that only the main thread checks against the gradient's
// keys: on workers, and after the keys change, its records are those of 0 workers and of the gradient itself.
TEST_F(MeadowThreads, ALargeSystemsColourTableServesItsPassesOnWorkers)
{
    auto run = [this](int32_t workers, bool tables) {
        Restart(workers);
        Meadow::SetColorTablesForTests(tables);
        Transil::SeedScriptRandomSource(3);
        MakeManager();
        MeadowParticlesC* system = MakeSystem("Large", 1200, [](MeadowParticlesC* s) {
            s->threadMethod = ThreadMethodLocal::OnePerSystem;
            s->sorting = SORTINGC::Linear;
            s->lifetime = 0.7f;
            s->particleMaskTime = 0.3f;
            s->gravity = Vector3{0.0f, 9.81f, 0.0f};  // a pass left out shows in the positions
            s->colorSource = Meadow::COLORSOURCEC::LifetimeColor;
            s->lifetimeColor = Gradient(Color{1.0f, 0.3f, 0.0f, 1.0f}, Color{0.0f, 0.6f, 1.0f, 0.2f});
        });
        for (int frame = 0; frame < 60; ++frame) {
            if (frame == 30) {
                MeadowC::WaitForJobs();
                VexilEngine::Gradient* next = Gradient(Color{0.2f, 1.0f, 0.4f, 0.5f}, Color{1.0f, 0.0f, 0.5f, 1.0f});
                system->lifetimeColor->SetKeys(next->get_colorKeys(), next->get_alphaKeys());
            }
            Frame();
        }
        MeadowC::WaitForJobs();
        const bool kept = system->lifetimeColorTable != nullptr;
        const uint64_t sum = Checksum(system);
        int32_t live = 0;
        for (const auto& record : *system->particleCache)
            live += record.m_Size > 0.0f && record.m_Position.y > -1000.0f ? 1 : 0;
        EXPECT_GT(live, 600) << "the system's particles live";
        Transil::UnseedScriptRandomSource();
        Meadow::SetColorTablesForTests(true);
        EXPECT_EQ(kept, tables) << workers;
        return sum;
    };
    const uint64_t inline0 = run(0, true);
    EXPECT_EQ(inline0, run(4, true));
    EXPECT_EQ(inline0, run(0, false));
}

// Without the wait (as a shipped player runs), jobs outlive their frame: passes of one system never overlap, and
// the main thread's count, lifetime and emission changes go through cleanly.
TEST_F(MeadowThreads, PassesOfOneSystemNeverOverlapWhileSettingsChange)
{
    MeadowC* manager = MakeManager();
    manager->threadMethod = ThreadMethod::Automatic;
    std::vector<MeadowParticlesC*> systems;
    for (int32_t i = 0; i < 10; ++i)
        systems.push_back(MakeSystem("Busy", 20, [](MeadowParticlesC* s) { s->sorting = SORTINGC::Scrambled; }));
    UntilInitialized();
    MeadowC::waitForJobs = false;
    Meadow::ResetOverlappingPassesForTests();
    Transil::Random* random = Transil::Random::New(5);
    for (int frame = 0; frame < 1000; ++frame) {
        MeadowParticlesC* changed = systems[random->NextRange(0, 10)];
        switch (random->NextRange(0, 8)) {
        case 0:
            MeadowC::SetParticleCount(changed, random->NextRange(0, 40));
            break;
        case 1:
            MeadowC::SetLifetime(changed, 0.5f + float(random->NextDouble()));
            break;
        case 2:
            MeadowC::Emit(changed, random->NextRange(0, 2) == 0);
            break;
        default:
            break;
        }
        Frame();
    }
    MeadowC::WaitForJobs();
    EXPECT_LE(Meadow::MostOverlappingPassesForTests(), 1);
}

// A slowed pass: the hand-over of the next frames never meets it (the system is skipped while claimed).
TEST_F(MeadowThreads, TheHandOverWaitsForASlowPass)
{
    MeadowC* manager = MakeManager();
    manager->threadMethod = ThreadMethod::OnePerSystem;
    MeadowParticlesC* system = MakeSystem("Slow", 50);
    UntilInitialized();
    MeadowC::waitForJobs = false;
    Meadow::SetCalculationDelayForTests(2000);
    Meadow::ResetOverlappingPassesForTests();
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    Meadow::SetCalculationDelayForTests(0);
    MeadowC::WaitForJobs();
    EXPECT_LE(Meadow::MostOverlappingPassesForTests(), 1);
    EXPECT_TRUE(system->Initialized());
}

TEST_F(MeadowThreads, ConcurrentEmissionsTakeDistinctSlots)
{
    MakeManager();
    MeadowParticlesC* system = MakeSystem("Target", 4000, [](MeadowParticlesC* s) {
        s->source = Meadow::SOURCEC::Script;
        s->calculate = false;
    });
    UntilInitialized();
    MeadowC::waitForJobs = false;
    std::atomic<int32_t> done{0};
    for (int32_t worker = 0; worker < 4; ++worker) {
        auto* job = Transil::NewDelegateFromLambda<Transil::WaitCallback>([system, worker, &done](Transil::Object*) {
            for (int32_t k = 0; k < 1000; ++k)
                system->ThreadSafeEmit(Vector3{float(worker * 1000 + k), 0.0f, 0.0f}, Vector3{}, Color32{});
            done.fetch_add(1);
        });
        Transil::ThreadPool::QueueUserWorkItem(job);
    }
    Transil::ThreadPool::WaitForIdle();
    ASSERT_EQ(done.load(), 4);
    std::set<float> seen;
    for (const Vector3& target : *system->meadowCache->targetPosition)
        seen.insert(target.x);
    EXPECT_EQ(seen.size(), 4000u);
}

// The script math of the passes on 8 workers at once gives what the main thread computes.
TEST_F(MeadowThreads, CurvesGradientsAndSlerpAreSafeOnEightWorkers)
{
    Restart(8);
    auto* curve = Transil::New<VexilEngine::AnimationCurve>();
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(3);
    (*keys)[0] = VexilEngine::Keyframe{0.0f, 0.0f, 0.0f, 0.0f};
    (*keys)[1] = VexilEngine::Keyframe{0.5f, 2.0f, 0.0f, 0.0f};
    (*keys)[2] = VexilEngine::Keyframe{1.0f, 1.0f, 0.0f, 0.0f};
    curve->SetKeys(keys);
    VexilEngine::Gradient* gradient = Gradient(Color{1, 0, 0, 1}, Color{0, 1, 0, 0});
    const VexilEngine::Quaternion from = VexilEngine::Quaternion::get_identity();
    const VexilEngine::Quaternion to = VexilEngine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    std::vector<float> curveAt(64), slerpAt(64);
    std::vector<Color> gradientAt(64);
    for (int32_t i = 0; i < 64; ++i) {
        const float t = float(i) / 63.0f;
        curveAt[i] = curve->Evaluate(t);
        gradientAt[i] = gradient->Evaluate(t);
        slerpAt[i] = VexilEngine::Quaternion::Slerp(from, to, t).y;
    }
    std::atomic<int32_t> wrong{0}, finished{0};
    for (int32_t worker = 0; worker < 8; ++worker) {
        auto* job = Transil::NewDelegateFromLambda<Transil::WaitCallback>(
            [curve, gradient, from, to, &curveAt, &gradientAt, &slerpAt, &wrong, &finished, worker](Transil::Object*) {
                for (int32_t round = 0; round < 200; ++round) {
                    for (int32_t j = 0; j < 64; ++j) {
                        const int32_t i = (j * 7 + worker * 13 + round) % 64;
                        const float t = float(i) / 63.0f;
                        const Color c = gradient->Evaluate(t);
                        if (curve->Evaluate(t) != curveAt[i] || c.r != gradientAt[i].r || c.a != gradientAt[i].a ||
                            VexilEngine::Quaternion::Slerp(from, to, t).y != slerpAt[i])
                            wrong.fetch_add(1);
                    }
                }
                finished.fetch_add(1);
            });
        Transil::ThreadPool::QueueUserWorkItem(job);
    }
    Transil::ThreadPool::WaitForIdle();
    EXPECT_EQ(finished.load(), 8) << "a worker raised";
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace MeadowTest

namespace MeadowTest {
namespace {

// What the turbulence and the box manipulators call on the pool's workers, on 8 at once: the Perlin noise and the
// box test give what the main thread computes. (A snapshot's copy fills new curves from keys, which the engine
// allows on the main thread only: it copies there.)
TEST_F(MeadowThreads, PerlinNoiseAndBoxTestsAreSafeOnEightWorkers)
{
    Restart(8);
    VexilEngine::Bounds box{};
    box.Ctor(VexilEngine::Vector3{}, VexilEngine::Vector3{2, 2, 2});
    std::vector<float> noiseAt(64);
    for (int32_t i = 0; i < 64; ++i)
        noiseAt[i] = VexilEngine::Mathf::PerlinNoise(float(i) * 0.37f, float(i) * 0.11f);
    std::atomic<int32_t> wrong{0}, finished{0};
    for (int32_t worker = 0; worker < 8; ++worker) {
        auto* job = Transil::NewDelegateFromLambda<Transil::WaitCallback>(
            [box, &noiseAt, &wrong, &finished, worker](Transil::Object*) {
                for (int32_t round = 0; round < 50; ++round) {
                    const int32_t i = (worker * 13 + round) % 64;
                    if (VexilEngine::Mathf::PerlinNoise(float(i) * 0.37f, float(i) * 0.11f) != noiseAt[i])
                        wrong.fetch_add(1);
                    VexilEngine::Bounds b = box;
                    if (!b.Contains(VexilEngine::Vector3{0.5f, -0.5f, 0.9f}) ||
                        b.Contains(VexilEngine::Vector3{0, 1.5f, 0}))
                        wrong.fetch_add(1);
                }
                finished.fetch_add(1);
            });
        Transil::ThreadPool::QueueUserWorkItem(job);
    }
    Transil::ThreadPool::WaitForIdle();
    EXPECT_EQ(finished.load(), 8) << "a worker raised";
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace MeadowTest
