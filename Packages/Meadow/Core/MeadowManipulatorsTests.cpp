// Manipulators: the volume tests at their edges, the forces of each type and their zero cases, the filters, the
// tracking lists and the transform snapshot; the local manipulators inside the calculation pass, on the manager's
// frames with 0 and 7 workers.
#include "Packages/Meadow/Core/MeadowManipulators.h"
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using Meadow::ManipulatorObjectC;
using Meadow::MANIPULATORSHAPEC;
using Meadow::MANIPULATORTYPEC;
using Meadow::MeadowC;
using Meadow::MeadowParticlesC;
using VexilEngine::Quaternion;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

class MeadowManipulators : public MeadowEngineTest {};

ManipulatorObjectC* Sphere(MANIPULATORTYPEC type, float size, float strength)
{
    auto* m = Transil::New<ManipulatorObjectC>();
    m->type = type;
    m->size = size;
    m->strength = strength;
    return m;
}

TEST_F(MeadowManipulators, TheSurfaceCountsAsInsideAndABoxTurnsWithItsTransform)
{
    struct Case {
        bool inverse;
        Vector3 point;
        bool inside;
    };
    ManipulatorObjectC* m = Sphere(MANIPULATORTYPEC::Attractor, 2.0f, 1.0f);
    for (const Case& c :
         {Case{false, {2, 0, 0}, true}, Case{true, {2, 0, 0}, true}, Case{false, {1, 0, 0}, true},
          Case{true, {1, 0, 0}, false}, Case{false, {0, 2.5f, 0}, false}, Case{true, {0, 2.5f, 0}, true}}) {
        m->inverseBounds = c.inverse;
        EXPECT_EQ(m->Contains(c.point, Vector3{}), c.inside) << c.inverse << " " << c.point.x << "," << c.point.y;
    }
    // A box 4 long on x, 1 on y and z, turned 90 degrees about z: its long side lies along y.
    ManipulatorObjectC* box = Sphere(MANIPULATORTYPEC::Attractor, 0.0f, 1.0f);
    box->shape = MANIPULATORSHAPEC::Box;
    box->bounds.Ctor(Vector3{}, Vector3{4, 1, 1});
    VexilEngine::GameObject* object = MakeObject("Box");
    object->get_transform()->set_rotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    box->transform->SetFromTransform(object->get_transform());
    EXPECT_TRUE(box->Contains(Vector3{0, 1.8f, 0}, Vector3{}));
    EXPECT_FALSE(box->Contains(Vector3{1.8f, 0, 0}, Vector3{}));
    box->inverseBounds = true;
    EXPECT_TRUE(box->Contains(Vector3{1.8f, 0, 0}, Vector3{}));
}

TEST_F(MeadowManipulators, ForcesBlendTowardsEachTypesTargetAndSkipTheirZeroCases)
{
    const Vector3 P{1, 0, 0}, M{0, 0, 0}, v0{0, 1, 0};
    // No distance effect: d is 10 for every particle, and the Attractor aims at (M - P) * S / 10.
    ManipulatorObjectC* attractor = Sphere(MANIPULATORTYPEC::Attractor, 5.0f, 2.0f);
    attractor->strengthDistanceEffect = 0.0f;
    EXPECT_EQ(attractor->DistanceArgument(P, M), 10.0f);
    attractor->strengthDistanceEffect = 2.0f;
    EXPECT_EQ(attractor->DistanceArgument(P, M), 0.5f);
    // No smoothing: the blend factor is infinite, clamps to 1, and the velocity jumps to the target.
    attractor->strengthSmoothing = 0.0f;
    Vector3 v = v0;
    ASSERT_TRUE(attractor->ApplyForce(v, P, M, 10.0f, 0.1f));
    EXPECT_EQ(v, (M - P) * (2.0f / 10.0f));
    struct Case {
        MANIPULATORTYPEC type;
        Vector3 target;
        float factor;
    };
    const float s = 2.0f, d = 4.0f, t = 0.5f, k = 2.0f;
    for (const Case& c : {Case{MANIPULATORTYPEC::Attractor, (M - P) * (s / d), (s / d) * t / k},
                          Case{MANIPULATORTYPEC::AttractorGravitational, (M - P) * s / d, t / k},
                          Case{MANIPULATORTYPEC::Repellent, (P - M) * (s / d), (s / d) * t / k},
                          Case{MANIPULATORTYPEC::Vortex,
                               (M - P) * s / d - Vector3::Cross(Vector3::get_up(), M - P) * s / d, s * t / d / k}}) {
        ManipulatorObjectC* m = Sphere(c.type, 5.0f, s);
        m->strengthSmoothing = k;
        m->transform->up = Vector3::get_up();
        Vector3 blended = v0;
        ASSERT_TRUE(m->ApplyForce(blended, P, M, d, t));
        EXPECT_EQ(blended, Vector3::Lerp(v0, c.target, c.factor)) << int(c.type);
    }
    // Strength 0, a property manipulator and a particle at the centre (d = 0) leave the velocity as it was.
    for (ManipulatorObjectC* m :
         {Sphere(MANIPULATORTYPEC::Attractor, 5.0f, 0.0f), Sphere(MANIPULATORTYPEC::Property, 5.0f, 1.0f)}) {
        Vector3 kept = v0;
        EXPECT_FALSE(m->ApplyForce(kept, P, M, 1.0f, t));
        EXPECT_EQ(kept, v0);
    }
    Vector3 centre = v0;
    EXPECT_FALSE(Sphere(MANIPULATORTYPEC::Vortex, 5.0f, 1.0f)->ApplyForce(centre, M, M, 0.0f, t));
    EXPECT_EQ(centre, v0);
}

TEST_F(MeadowManipulators, FiltersTrackingListsAndTheTransformSnapshot)
{
    ManipulatorObjectC* m = Sphere(MANIPULATORTYPEC::Attractor, 1.0f, 1.0f);
    EXPECT_TRUE(m->LifetimeFilter(5.0f, 1.0f)) << "no filter";
    m->applyLifetimeFilter = true;
    m->lifetimeFilterMinimum = 0.25f;
    m->lifetimeFilterMaximum = 0.5f;
    EXPECT_TRUE(m->LifetimeFilter(0.5f, 2.0f));
    EXPECT_TRUE(m->LifetimeFilter(1.0f, 2.0f));
    EXPECT_FALSE(m->LifetimeFilter(1.2f, 2.0f));
    m->applyParticleFilter = true;
    m->particleFilterMaximum = 0.5f;
    EXPECT_TRUE(m->ParticleFilter(5, 10));
    EXPECT_FALSE(m->ParticleFilter(6, 10));

    m->AddParticle(1, 7);
    m->AddParticle(2, 7);
    EXPECT_TRUE(m->ContainsParticle(2, 7));
    EXPECT_FALSE(m->ContainsParticle(7, 2));
    EXPECT_TRUE(m->RemoveParticle(1, 7));
    EXPECT_FALSE(m->RemoveParticle(1, 7));
    EXPECT_EQ(m->TrackedCount(), 1);
    m->AddNonAffectedParticle(0, 3);
    EXPECT_TRUE(m->ContainsNonAffectedParticle(0, 3));
    EXPECT_TRUE(m->RemoveNonAffectedParticle(0, 3));
    EXPECT_FALSE(m->ContainsNonAffectedParticle(0, 3));

    // Without a transform the manipulator keeps its list; with one and tracking off, Update empties it.
    m->Update();
    EXPECT_EQ(m->TrackedCount(), 1);
    EXPECT_FALSE(m->transform->available);
    VexilEngine::GameObject* object = MakeObject("Manipulator");
    VexilEngine::Transform* transform = object->get_transform();
    transform->set_position(Vector3{1, 2, 3});
    transform->set_rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    m->transform->transform = transform;
    m->Update();
    EXPECT_EQ(m->TrackedCount(), 0);
    EXPECT_EQ(m->manipulatorId, transform->GetInstanceID());
    EXPECT_EQ(m->transform->position, (Vector3{1, 2, 3}));
    const Quaternion r = m->transform->rotation, inverse = m->transform->inverseRotation;
    EXPECT_EQ(std::vector<float>({inverse.x, inverse.y, inverse.z, inverse.w}),
              std::vector<float>({-r.x, -r.y, -r.z, r.w}));
    // The particle system's frame: a system at (1, 0, 0) sees the manipulator at (0, 2, 3).
    VexilEngine::GameObject* system = MakeObject("System");
    system->get_transform()->set_position(Vector3{1, 0, 0});
    m->transform->SetLocalPosition(system->get_transform());
    EXPECT_EQ(m->transform->localPosition, (Vector3{0, 2, 3}));

    ManipulatorObjectC* copy = m->Clone();
    EXPECT_EQ(copy->strength, m->strength);
    EXPECT_TRUE(copy->applyLifetimeFilter);
    EXPECT_EQ(copy->manipulatorId, 0) << "not copied";
    EXPECT_EQ(copy->transform->position, (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->transform->instanceID, 0) << "until its next Update";
    VexilEngine::Object::DestroyImmediate(object);
    EXPECT_FALSE(m->transform->Update());
}

// One pass over a system of four living particles at chosen positions, with one local manipulator at the origin.
class MeadowManipulatorPass : public MeadowEngineTest {
protected:
    MeadowParticlesC* Alive(ManipulatorObjectC* m, std::vector<Vector3> positions)
    {
        MakeManager();
        MeadowParticlesC* system = MakeSystem("Pass", 4, [&](MeadowParticlesC* s) {
            s->sorting = Meadow::SORTINGC::Burst;
            s->lifetime = 100.0f;
            s->manipulators->Add(m);
        });
        UntilInitialized();
        MeadowC::waitForJobs = true;
        Meadow::Store(MeadowC::globalTime, 50.0f);
        Meadow::MeadowCache* c = system->meadowCache;
        for (int32_t p = 0; p < 4; ++p) {
            (*c->birth)[p] = 49.0f;
            (*c->life)[p] = 1.0f;
            (*c->isNonBirthed)[p] = false;
            (*c->rebirth)[p] = true;
            (*c->velocity)[p] = Vector3{};
            (*c->position)[p] = positions[p];
        }
        system->t = 0.1f;
        system->localSpace = false;
        VexilEngine::GameObject* object = MakeObject("Manipulator");
        m->transform->SetFromTransform(object->get_transform());
        m->Update();
        m_System = system;
        return system;
    }
    void Pass() { MeadowParticlesC::ThreadedCalculations(m_System); }
    Vector3 Velocity(int32_t p) { return (*m_System->meadowCache->velocity)[p]; }
    // A vortex sphere where m is; with general, a protection list of another system (no particle spared) sends
    // both manipulators down the general path.
    ManipulatorObjectC* VortexBeside(ManipulatorObjectC* m)
    {
        ManipulatorObjectC* vortex = Sphere(MANIPULATORTYPEC::Vortex, 5.0f, 0.5f);
        vortex->transform = m->transform;
        vortex->Update();  // its id: a manipulator of id 0 would take every unprotected particle for protected
        return vortex;
    }
    void StartVelocities()
    {
        for (int32_t p = 0; p < 4; ++p)
            (*m_System->meadowCache->velocity)[p] = Vector3{0.3f, -0.2f, 0.1f * float(p)};
    }
    // The four velocities, then a fresh fixture for the next case.
    std::vector<Vector3> VelocitiesThenRestart()
    {
        std::vector<Vector3> result;
        for (int32_t p = 0; p < 4; ++p)
            result.push_back(Velocity(p));
        TearDown();
        SetUp();
        return result;
    }
    MeadowParticlesC* m_System = nullptr;
};

TEST_F(MeadowManipulatorPass, TheLocalManipulatorPullsOnlyTheParticlesInsideAndSparesTheProtected)
{
    // No distance effect and no smoothing: a particle inside jumps to (M - P) * S / 10.
    ManipulatorObjectC* m = Sphere(MANIPULATORTYPEC::Attractor, 5.0f, 2.0f);
    m->strengthDistanceEffect = 0.0f;
    m->strengthSmoothing = 0.0f;
    m->trackParticles = true;
    MeadowParticlesC* system = Alive(m, {{1, 0, 0}, {20, 0, 0}, {0, 3, 0}, {0, 0, 5}});
    system->ProtectParticleFromManipulator(2, m);
    Pass();
    EXPECT_EQ(Velocity(0), (Vector3{-0.2f, 0, 0}));
    EXPECT_NEAR((*system->meadowCache->position)[0].x, 1.0f - 0.02f, 1e-6f) << "moved by the new velocity";
    EXPECT_EQ(Velocity(1), Vector3::get_zero()) << "outside";
    EXPECT_EQ(Velocity(2), Vector3::get_zero()) << "protected";
    EXPECT_EQ(Velocity(3), (Vector3{0, 0, -1.0f})) << "on the surface counts as inside";
    // Tracking: the particles inside are listed and carry the manipulator's id; the protected one is not.
    EXPECT_EQ(m->TrackedCount(), 2);
    EXPECT_TRUE(m->ContainsParticle(system->particleSystemId, 0));
    EXPECT_FALSE(m->ContainsParticle(system->particleSystemId, 2));
    EXPECT_EQ((*system->meadowCache->manipulatorId)[0], m->manipulatorId);
    EXPECT_NE(m->manipulatorId, 0);
    // Leaving the volume takes the particle off the list; lifting the protection lets the manipulator act.
    (*system->meadowCache->position)[0] = Vector3{9, 0, 0};
    system->RemoveParticleProtection(2);
    Pass();
    EXPECT_FALSE(m->ContainsParticle(system->particleSystemId, 0));
    EXPECT_EQ((*system->meadowCache->manipulatorId)[0], 0);
    EXPECT_EQ(Velocity(2), (Vector3{0, -0.6f, 0}));
    EXPECT_TRUE(m->ContainsParticle(system->particleSystemId, 2));
}

TEST_F(MeadowManipulatorPass, ZeroStrengthADisabledOneAndTheCentreChangeNothing)
{
    struct Case {
        const char* name;
        float strength;
        bool enabled;
        float distanceEffect;
        bool filtered;
    };
    for (const Case& c : {Case{"strength 0", 0.0f, true, 0.0f, false}, Case{"disabled", 1.0f, false, 0.0f, false},
                          Case{"lifetime filter", 1.0f, true, 0.0f, true}, Case{"centre", 1.0f, true, 1.0f, false}}) {
        ManipulatorObjectC* m = Sphere(MANIPULATORTYPEC::Vortex, 5.0f, c.strength);
        m->enabled = c.enabled;
        m->strengthDistanceEffect = c.distanceEffect;
        m->trackParticles = c.strength == 0.0f;
        m->applyLifetimeFilter = c.filtered;
        m->lifetimeFilterMinimum = 0.5f;  // the particles are 1 s into a life of 100 s
        Alive(m, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
        (*m_System->meadowCache->velocity)[0] = Vector3{0, 1, 0};
        Pass();
        const Vector3 v = Velocity(0);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.name;
        EXPECT_EQ(v, (Vector3{0, 1, 0})) << c.name;
        EXPECT_EQ(m->TrackedCount(), 0) << c.name;
        TearDown();
        SetUp();
    }
}

// Spheres that only push velocities are applied by the pass inline; the same manipulators with a protection list
// (of another system, so no particle is spared) take the general path. Both give the same velocities to the bit,
// inside, on the surface, at the centre and outside, for every force type, inverse bounds, distance effect and
// smoothing.
TEST_F(MeadowManipulatorPass, TheInlineSpheresPushAsTheGeneralPathToTheBit)
{
    struct Case {
        MANIPULATORTYPEC type;
        bool inverse;
        float distanceEffect, smoothing;
    };
    const std::vector<Vector3> positions{{1, 0.5f, 0}, {0, 0, 5}, {0, 0, 0}, {3, 4, 0.5f}};
    auto velocities = [&](const Case& c, bool general) {
        ManipulatorObjectC* m = Sphere(c.type, 5.0f, 2.0f);
        m->inverseBounds = c.inverse;
        m->strengthDistanceEffect = c.distanceEffect;
        m->strengthSmoothing = c.smoothing;
        Alive(m, positions);
        ManipulatorObjectC* vortex = VortexBeside(m);
        m_System->manipulators->Add(vortex);
        if (general)
            vortex->AddNonAffectedParticle(m_System->particleSystemId + 99, 0);
        StartVelocities();
        Pass();
        return VelocitiesThenRestart();
    };
    for (MANIPULATORTYPEC type : {MANIPULATORTYPEC::Attractor, MANIPULATORTYPEC::AttractorGravitational,
                                  MANIPULATORTYPEC::Repellent, MANIPULATORTYPEC::Vortex}) {
        for (const Case& c : {Case{type, false, 1.0f, 1.0f}, Case{type, true, 1.0f, 1.0f},
                              Case{type, false, 0.0f, 1.0f}, Case{type, false, 1.5f, 0.0f}}) {
            const std::vector<Vector3> fast = velocities(c, false), general = velocities(c, true);
            for (int32_t p = 0; p < 4; ++p) {
                SCOPED_TRACE(testing::Message()
                             << "type " << int(c.type) << " inverse " << c.inverse << " effect " << c.distanceEffect
                             << " smoothing " << c.smoothing << " particle " << p);
                EXPECT_EQ(std::memcmp(&fast[size_t(p)], &general[size_t(p)], sizeof(Vector3)), 0)
                    << fast[size_t(p)].x << "," << fast[size_t(p)].y << "," << fast[size_t(p)].z << " vs "
                    << general[size_t(p)].x << "," << general[size_t(p)].y << "," << general[size_t(p)].z;
            }
            // The particle inside moved (the case is not vacuous) unless the bounds are inverted.
            if (!c.inverse) {
                EXPECT_FALSE(fast[0] == (Vector3{0.3f, -0.2f, 0.0f})) << int(c.type);
            }
        }
    }
}

// The global-manipulator job applies spheres that only push velocities with the pass's inline sums; with a
// protection list of another system they take the general path: the same velocities to the bit, with a particle
// spared by one manipulator and one without forces.
TEST_F(MeadowManipulatorPass, TheGlobalSpheresPushAsTheGeneralPathToTheBit)
{
    const std::vector<Vector3> positions{{1, 0.5f, 0}, {0, 0, 5}, {0.5f, 0, 1}, {3, 4, 0.5f}};
    auto velocities = [&](MANIPULATORTYPEC type, bool general) {
        ManipulatorObjectC* m = Sphere(type, 5.0f, 2.0f);
        m->strengthSmoothing = 0.5f;
        Alive(m, positions);
        m_System->manipulators->Clear();  // global here
        ManipulatorObjectC* vortex = VortexBeside(m);
        auto* list = Transil::New<Transil::List<ManipulatorObjectC*>>();
        list->Add(m);
        list->Add(vortex);
        if (general)
            vortex->AddNonAffectedParticle(m_System->particleSystemId + 99, 0);
        m_System->globalManipulatorPositions = Transil::Array<Vector3>::New(2);
        m_System->globalManipulatorAffected = Transil::Array<bool>::New(2);
        (*m_System->globalManipulatorAffected)[0] = (*m_System->globalManipulatorAffected)[1] = true;
        m_System->ProtectParticleFromManipulator(2, m);
        (*m_System->meadowCache->noForce)[3] = true;
        StartVelocities();
        Meadow::Store(MeadowC::globalDeltaTime, 0.05f);
        MeadowParticlesC::GlobalManipulatorsOfSystem(m_System, list);
        return VelocitiesThenRestart();
    };
    for (MANIPULATORTYPEC type : {MANIPULATORTYPEC::Attractor, MANIPULATORTYPEC::AttractorGravitational,
                                  MANIPULATORTYPEC::Repellent, MANIPULATORTYPEC::Vortex}) {
        const std::vector<Vector3> fast = velocities(type, false), general = velocities(type, true);
        for (int32_t p = 0; p < 4; ++p)
            EXPECT_EQ(std::memcmp(&fast[size_t(p)], &general[size_t(p)], sizeof(Vector3)), 0)
                << "type " << int(type) << " particle " << p;
        EXPECT_FALSE(fast[0] == (Vector3{0.3f, -0.2f, 0.0f})) << int(type);         // pushed
        EXPECT_TRUE(fast[3] == (Vector3{0.3f, -0.2f, 0.3f})) << "no forces on it";  // untouched
    }
}

// On the manager's own frames (the preparation takes the manipulator's snapshot): a stream born at (5, 0, 0)
// bends towards an attractor at the origin, with the same records on 0 and 7 workers.
class MeadowManipulatorFrames : public MeadowEngineTest {
protected:
    int32_t Workers() const override { return m_Workers; }
    uint64_t Run(int32_t workers)
    {
        TearDown();
        m_Workers = workers;
        SetUp();
        Transil::SeedScriptRandomSource(7);
        MakeManager();
        VexilEngine::GameObject* attractor = MakeObject("Attractor");
        ManipulatorObjectC* m = Sphere(MANIPULATORTYPEC::Attractor, 100.0f, 4.0f);
        m->transform->transform = attractor->get_transform();
        MeadowParticlesC* system = MakeSystem("Stream", 40, [&](MeadowParticlesC* s) {
            s->manipulators->Add(m);
            s->applyInitialVelocity = true;
            s->initialVelocityMin = Vector3{0.0f, 1.0f, 0.0f};
            s->initialVelocityMax = Vector3{0.0f, 2.0f, 0.0f};
        });
        system->get_transform()->set_position(Vector3{5, 0, 0});
        Frames(90);
        MeadowC::WaitForJobs();
        int32_t pulled = 0;
        for (int32_t p = 0; p < system->particleCount; ++p) {
            const float life = (*system->meadowCache->life)[p];
            if (life > 0.2f && (*system->meadowCache->velocity)[p].x < 0.0f &&
                (*system->meadowCache->position)[p].x < 5.0f)
                ++pulled;
        }
        EXPECT_GT(pulled, 10) << workers << " workers";
        const uint64_t sum = Checksum(system);
        Transil::UnseedScriptRandomSource();
        return sum;
    }
    int32_t m_Workers = 0;
};

TEST_F(MeadowManipulatorFrames, AnAttractorBendsTheStreamAlikeOnZeroAndSevenWorkers)
{
    const uint64_t none = Run(0);
    EXPECT_EQ(Run(7), none);
}

}  // namespace
}  // namespace MeadowTest

namespace MeadowTest {
namespace {

using Meadow::ManipulatorPropertyC;
using Meadow::MANIPULATORPROPERTYTRANSITIONC;
using Meadow::MANIPULATORPROPERTYTYPEC;
using VexilEngine::Color;
using VexilEngine::Color32;

// Property changes on one particle of a living system, each called as the pass calls it (S = s = k = d = 1, so
// the blend factor is the delta time).
class MeadowProperties : public MeadowManipulatorPass {
protected:
    ManipulatorPropertyC* Prepare(MANIPULATORPROPERTYTYPEC type, MANIPULATORPROPERTYTRANSITIONC transition)
    {
        m_Manipulator = Sphere(MANIPULATORTYPEC::Property, 5.0f, 1.0f);
        m_Manipulator->property->type = type;
        m_Manipulator->property->transition = transition;
        Alive(m_Manipulator, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
        return m_Manipulator->property;
    }
    void Change(int32_t p, float t, bool inside = true, float d = 1.0f)
    {
        MeadowParticlesC::PropertyManipulator(m_System, m_Manipulator, m_Manipulator->property, p, t,
                                              (*m_System->meadowCache->position)[p], Vector3{}, d, false, inside);
    }
    VexilEngine::Color32 Shown(int32_t p) { return (*m_System->particleCache)[p].m_Color; }
    // A mesh of the given vertices on a new object at `position`, turned and scaled.
    VexilEngine::GameObject* MeshObject(std::vector<Vector3> vertices, Vector3 position)
    {
        auto* mesh = Transil::New<VexilEngine::Mesh>();
        auto* array = Transil::Array<Vector3>::New(int32_t(vertices.size()));
        for (size_t i = 0; i < vertices.size(); ++i)
            (*array)[int32_t(i)] = vertices[i];
        mesh->set_vertices(array);
        VexilEngine::GameObject* object = MakeObject("Mesh");
        object->AddComponent<VexilEngine::MeshFilter>()->set_sharedMesh(KeepAsset(mesh));
        object->get_transform()->set_position(position);
        object->get_transform()->set_rotation(Quaternion::Euler(0, 90, 30));
        object->get_transform()->set_localScale(Vector3{2, 1, 0.5f});
        return object;
    }
    ManipulatorObjectC* m_Manipulator = nullptr;
};

TEST_F(MeadowProperties, ColoursBlendAlikeForLerpAndLinearAndALifetimeOfZeroEvaluatesAtZero)
{
    ManipulatorPropertyC* prop = Prepare(MANIPULATORPROPERTYTYPEC::Color, MANIPULATORPROPERTYTRANSITIONC::Lerp);
    prop->color = Color{0, 1, 0, 1};
    prop->keepColorAlphas = false;
    (*m_System->particleCache)[0].m_Color = (*m_System->particleCache)[1].m_Color = Color32{255, 0, 0, 255};
    Change(0, 0.5f);
    prop->transition = MANIPULATORPROPERTYTRANSITIONC::Linear;
    Change(1, 0.5f);
    EXPECT_EQ(Shown(0).r, Shown(1).r);
    EXPECT_EQ(Shown(0).g, Shown(1).g);
    EXPECT_EQ(Shown(0).g, Color32::op_ImplicitFromColor(Color{0.5f, 0.5f, 0, 1}).g);
    EXPECT_TRUE((*m_System->meadowCache->changedByPropertyColorLerp)[0]);
    EXPECT_FALSE((*m_System->meadowCache->changedByPropertyColor)[0]) << "only in range";
    EXPECT_EQ((*m_System->meadowCache->propertyColorId)[0], m_Manipulator->manipulatorId);

    prop->type = MANIPULATORPROPERTYTYPEC::LifetimeColor;
    prop->transition = MANIPULATORPROPERTYTRANSITIONC::None;
    Change(2, 0.5f);
    EXPECT_TRUE((*m_System->meadowCache->changedByProperty)[2]) << "without a gradient: skipped, still marked";
    prop->lifetimeColor = Gradient(Color{0, 0, 1, 1}, Color{1, 1, 0, 1});
    m_System->lifetime = 0.0f;
    (*m_System->meadowCache->life)[2] = 5.0f;
    Change(2, 0.5f);
    EXPECT_EQ(Shown(2).b, 255);
    EXPECT_EQ(Shown(2).r, 0);
}

TEST_F(MeadowProperties, VelocitySizeAndDeathByTransition)
{
    using T = MANIPULATORPROPERTYTRANSITIONC;
    struct Case {
        MANIPULATORPROPERTYTYPEC type;
        T transition;
        float t;
        Vector3 velocity;
        float size;
    };
    const Vector3 v0{0, 2, 0}, w{1, 0, 0};
    for (const Case& c : {Case{MANIPULATORPROPERTYTYPEC::Velocity, T::None, 0.5f, w, 1.0f},
                          Case{MANIPULATORPROPERTYTYPEC::Velocity, T::Lerp, 0.5f, Vector3{0.5f, 1, 0}, 1.0f},
                          Case{MANIPULATORPROPERTYTYPEC::AdditiveVelocity, T::Lerp, 1.0f, v0 + w, 1.0f},
                          Case{MANIPULATORPROPERTYTYPEC::AdditiveVelocity, T::Linear, 0.0f, v0 * 2.0f, 1.0f},
                          Case{MANIPULATORPROPERTYTYPEC::AdditiveVelocity, T::None, 0.5f, v0 + w * 0.5f, 1.0f},
                          Case{MANIPULATORPROPERTYTYPEC::Size, T::None, 0.5f, v0, 3.0f},
                          Case{MANIPULATORPROPERTYTYPEC::Size, T::Lerp, 0.5f, v0, 2.0f},
                          Case{MANIPULATORPROPERTYTYPEC::Size, T::Linear, 0.5f, v0, 1.5f}}) {
        ManipulatorPropertyC* prop = Prepare(c.type, c.transition);
        prop->velocity = w;
        prop->size = 3.0f;
        (*m_System->meadowCache->velocity)[0] = v0;
        (*m_System->meadowCache->size)[0] = 1.0f;
        Change(0, c.t);
        EXPECT_EQ(Velocity(0), c.velocity) << int(c.type) << " " << int(c.transition);
        EXPECT_FLOAT_EQ((*m_System->meadowCache->size)[0], c.size) << int(c.type) << " " << int(c.transition);
        EXPECT_EQ((*m_System->meadowCache->changedByPropertySize)[0], c.type == MANIPULATORPROPERTYTYPEC::Size);
        TearDown();
        SetUp();
    }
    // Death at once ends the life; with a transition the particle ages by the factor.
    Prepare(MANIPULATORPROPERTYTYPEC::Death, T::None);
    Change(0, 0.5f);
    EXPECT_EQ((*m_System->meadowCache->life)[0], m_System->lifetime);
    m_Manipulator->property->transition = T::Lerp;
    Change(1, 0.25f);
    EXPECT_FLOAT_EQ((*m_System->meadowCache->birth)[1], 49.0f - 0.25f);
    EXPECT_TRUE((*m_System->meadowCache->changedByPropertyDeath)[1]);
}

TEST_F(MeadowProperties, TargetsAreHandedOutInTurnAndAParticleThatLeftKeepsTravelling)
{
    ManipulatorPropertyC* prop = Prepare(MANIPULATORPROPERTYTYPEC::Target, MANIPULATORPROPERTYTRANSITIONC::None);
    // Without targets nothing moves, and the particle is still marked.
    Change(0, 0.5f);
    EXPECT_EQ((*m_System->meadowCache->position)[0], (Vector3{1, 0, 0}));
    EXPECT_TRUE((*m_System->meadowCache->changedByProperty)[0]);
    for (int32_t i = 0; i < 3; ++i) {
        VexilEngine::GameObject* object = MakeObject("Target");
        object->get_transform()->set_position(Vector3{float(10 * (i + 1)), 0, 0});
        auto* target = Transil::New<Meadow::MeadowTransformC>();
        target->SetFromTransform(object->get_transform());
        prop->targets->Add(target);
    }
    // Five particles enter one after another (the fourth slot twice: it takes a target once).
    std::vector<int32_t> handed;
    for (int32_t p : {0, 1, 2, 3, 3}) {
        if (p == 3 && handed.size() == 4) {
            (*m_System->meadowCache->propertyId)[3] = 0;  // a particle reborn into the slot
        }
        Change(p, 0.5f);
        handed.push_back((*m_System->meadowCache->propertyTarget)[p]);
    }
    EXPECT_EQ(handed, (std::vector<int32_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ((*m_System->meadowCache->position)[2], (Vector3{30, 0, 0}));
    // Outside with the position not bound to the volume: on towards the target at s * S * t / k.
    prop->transition = MANIPULATORPROPERTYTRANSITIONC::Linear;
    prop->onlyPositionInRange = false;
    (*m_System->meadowCache->position)[0] = Vector3{0, 0, 0};
    Change(0, 0.5f, false);
    EXPECT_EQ((*m_System->meadowCache->position)[0], (Vector3{0.5f, 0, 0}));
    prop->onlyPositionInRange = true;
    Change(0, 0.5f, false);
    EXPECT_EQ((*m_System->meadowCache->position)[0], (Vector3{0.5f, 0, 0})) << "bound to the volume";
}

TEST_F(MeadowProperties, ANaNFactorCountsAsZeroAndAForceAtTheCentreStaysFinite)
{
    ManipulatorPropertyC* prop = Prepare(MANIPULATORPROPERTYTYPEC::Velocity, MANIPULATORPROPERTYTRANSITIONC::Lerp);
    prop->velocity = Vector3{5, 0, 0};
    m_Manipulator->strengthSmoothing = 0.0f;
    (*m_System->meadowCache->velocity)[0] = Vector3{0, 1, 0};
    Change(0, 0.0f);  // 0 / 0
    EXPECT_EQ(Velocity(0), (Vector3{0, 1, 0}));
    for (MANIPULATORPROPERTYTYPEC type :
         {MANIPULATORPROPERTYTYPEC::Attractor, MANIPULATORPROPERTYTYPEC::Vortex, MANIPULATORPROPERTYTYPEC::Repellent}) {
        prop->type = type;
        m_Manipulator->strengthSmoothing = 1.0f;
        (*m_System->meadowCache->position)[1] = Vector3{};
        Change(1, 0.5f, true, 0.0f);
        const Vector3 v = Velocity(1);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << int(type);
    }
}

// Through the pass: a size set by the property is kept by the pass's own size step, and a colour set outside
// any range stays on the record.
TEST_F(MeadowProperties, ThePassKeepsWhatAPropertyChanged)
{
    auto* m = Sphere(MANIPULATORTYPEC::Combined, 5.0f, 1.0f);
    auto* size = Transil::New<ManipulatorPropertyC>();
    size->type = MANIPULATORPROPERTYTYPEC::Size;
    size->size = 0.25f;
    auto* colour = Transil::New<ManipulatorPropertyC>();
    colour->type = MANIPULATORPROPERTYTYPEC::Color;
    colour->color = Color{0, 0, 1, 1};
    colour->onlyColorInRange = false;
    colour->keepColorAlphas = false;
    m->properties->Add(size);
    m->properties->Add(colour);
    MeadowParticlesC* system = Alive(m, {{1, 0, 0}, {9, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    Pass();
    Pass();
    EXPECT_FLOAT_EQ((*system->particleCache)[0].m_Size, 0.25f);
    EXPECT_EQ((*system->particleCache)[0].m_Color.b, 255);
    EXPECT_EQ((*system->particleCache)[0].m_Color.r, 0);
    EXPECT_NE((*system->particleCache)[1].m_Size, 0.25f) << "outside";
    ManipulatorObjectC* copy = m->Clone();
    ASSERT_EQ(copy->properties->get_Count(), 2);
    EXPECT_NE(copy->properties->get_Item(0), size);
    EXPECT_EQ(copy->properties->get_Item(0)->size, 0.25f);
}

using Meadow::TARGETSORTINGC;
using VexilEngine::Matrix4x4;

std::vector<int32_t> Listed(Transil::Array<int32_t>* list)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; list != nullptr && i < list->Length(); ++i)
        out.push_back((*list)[i]);
    return out;
}

// The vertex order of each sorting, rebuilt by the property's Update when the sorting or the vertex count changes
// (the pointer from the first entry again), and nothing while the target has no mesh.
TEST_F(MeadowProperties, TargetSortingGivesEachOrderAndIsRebuiltWhenItsInputsChange)
{
    ManipulatorPropertyC* prop = Prepare(MANIPULATORPROPERTYTYPEC::MeshTarget, MANIPULATORPROPERTYTRANSITIONC::None);
    prop->TargetSorting();
    EXPECT_EQ(prop->targetSortingList, nullptr) << "no mesh yet";
    struct Case {
        int32_t vertices;
        TARGETSORTINGC sorting;
        std::vector<int32_t> order;  // empty: a permutation
    };
    for (const Case& c : {Case{1, TARGETSORTINGC::Scrambled, {0}}, Case{1, TARGETSORTINGC::Linear, {0}},
                          Case{1, TARGETSORTINGC::Reversed, {0}}, Case{4, TARGETSORTINGC::Linear, {0, 1, 2, 3}},
                          Case{4, TARGETSORTINGC::Reversed, {3, 2, 1, 0}}, Case{6, TARGETSORTINGC::Scrambled, {}}}) {
        SCOPED_TRACE(std::to_string(c.vertices) + " vertices, sorting " + std::to_string(int(c.sorting)));
        prop->SetMeshTarget(MeshObject(std::vector<Vector3>(size_t(c.vertices)), Vector3{}));
        prop->targetSorting = c.sorting;
        prop->targetPointer = 5;
        prop->Update();
        std::vector<int32_t> order = Listed(prop->targetSortingList);
        EXPECT_EQ(prop->targetPointer, 0);
        EXPECT_EQ(prop->previousTargetSorting, c.sorting);
        if (c.order.empty()) {
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
        } else {
            EXPECT_EQ(order, c.order);
        }
    }
    // An unchanged target and sorting keep the list and the pointer.
    Transil::Array<int32_t>* list = prop->targetSortingList;
    prop->targetPointer = 2;
    prop->Update();
    EXPECT_EQ(prop->targetSortingList, list);
    EXPECT_EQ(prop->targetPointer, 2);
}

// Particles entering a mesh-target property are given the vertices in the sorting's order and brought onto them
// through the target's transform, at once or by a transition; outside the volume, a particle given a vertex keeps
// going to it only when its position is not bound to the volume.
TEST_F(MeadowProperties, AMeshTargetBringsParticlesOntoTheTransformedVertices)
{
    using T = MANIPULATORPROPERTYTRANSITIONC;
    const std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (T transition : {T::None, T::Linear, T::Lerp}) {
        SCOPED_TRACE(int(transition));
        ManipulatorPropertyC* prop = Prepare(MANIPULATORPROPERTYTYPEC::MeshTarget, transition);
        VexilEngine::GameObject* object = MeshObject(vertices, Vector3{1, 2, 0});
        prop->SetMeshTarget(object);
        prop->targetSorting = TARGETSORTINGC::Reversed;
        prop->strength = transition == T::Lerp ? 10.0f : 1000.0f;
        m_Manipulator->Update();
        Matrix4x4 m = object->get_transform()->get_localToWorldMatrix();
        for (int32_t pass = 0; pass < 3; ++pass)
            for (int32_t p = 0; p < 4; ++p)
                Change(p, 0.1f);
        for (int32_t p = 0; p < 4; ++p) {
            const Vector3 goal = m.MultiplyPoint3x4(vertices[size_t(3 - p)]);
            const Vector3 at = (*m_System->meadowCache->position)[p];
            EXPECT_NEAR(at.x, goal.x, 1e-4) << p;
            EXPECT_NEAR(at.y, goal.y, 1e-4) << p;
            EXPECT_NEAR(at.z, goal.z, 1e-4) << p;
            EXPECT_EQ((*m_System->meadowCache->propertyTarget)[p], 3 - p);
            EXPECT_TRUE((*m_System->meadowCache->changedByPropertyTarget)[p]);
        }
        if (transition == T::None) {
            EXPECT_EQ(Velocity(0), Vector3::get_zero());
        }
        // The mesh moves; a particle outside follows only when its position is not bound to the volume.
        object->get_transform()->set_position(Vector3{4, 2, 0});
        m_Manipulator->Update();
        const Vector3 before = (*m_System->meadowCache->position)[1];
        Change(1, 0.1f, false);
        if (transition == T::None) {
            EXPECT_EQ((*m_System->meadowCache->position)[1], before) << "no transition: nothing outside";
        } else {
            EXPECT_EQ((*m_System->meadowCache->position)[1], before) << "bound to the volume";
            prop->onlyPositionInRange = false;
            Change(1, 0.1f, false);
            const Vector3 goal = object->get_transform()->get_localToWorldMatrix().MultiplyPoint3x4(vertices[2]);
            EXPECT_LT(Vector3::Distance((*m_System->meadowCache->position)[1], goal), Vector3::Distance(before, goal));
        }
        TearDown();
        SetUp();
    }
}

// A skinned target gives the vertices skinned by the bones of the frame its property was updated in, already in
// world space; a turbulence property changes exactly the velocities of the particles inside its volume.
TEST_F(MeadowProperties, ASkinnedTargetFollowsItsBoneAndTurbulenceMovesOnlyTheParticlesInside)
{
    ManipulatorPropertyC* prop =
        Prepare(MANIPULATORPROPERTYTYPEC::SkinnedMeshTarget, MANIPULATORPROPERTYTRANSITIONC::None);
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    auto* vertices = Transil::Array<Vector3>::New(3);
    auto* weights = Transil::Array<VexilEngine::BoneWeight>::New(3);
    for (int32_t i = 0; i < 3; ++i) {
        (*vertices)[i] = Vector3{float(i), 1, 0};
        (*weights)[i].set_weight0(1.0f);
    }
    mesh->set_vertices(vertices);
    mesh->set_boneWeights(weights);
    auto* poses = Transil::Array<Matrix4x4>::New(1);
    (*poses)[0] = Matrix4x4::get_identity();
    mesh->set_bindposes(poses);
    VexilEngine::GameObject* body = MakeObject("Body");
    VexilEngine::GameObject* bone = MakeObject("Bone");
    auto* skin = body->AddComponent<VexilEngine::SkinnedMeshRenderer>();
    skin->set_sharedMesh(KeepAsset(mesh));
    auto* bones = Transil::Array<VexilEngine::Transform*>::New(1);
    (*bones)[0] = bone->get_transform();
    skin->set_bones(bones);
    prop->SetSkinnedMeshTarget(body);
    prop->targetSorting = TARGETSORTINGC::Linear;
    for (const Vector3 place : {Vector3{0, 3, 0}, Vector3{-2, 0, 5}}) {
        bone->get_transform()->set_position(place);
        bone->get_transform()->set_rotation(Quaternion::Euler(0, 0, place.x * 10.0f));
        m_Manipulator->Update();
        Matrix4x4 m = bone->get_transform()->get_localToWorldMatrix();
        for (int32_t p = 0; p < 3; ++p) {
            Change(p, 0.1f);
            const Vector3 goal = m.MultiplyPoint3x4((*vertices)[p]);
            EXPECT_LT(Vector3::Distance((*m_System->meadowCache->position)[p], goal), 1e-4f) << p;
        }
    }
    TearDown();
    SetUp();

    // The same particles and pass with and without a turbulence property: only the inside velocities differ.
    std::vector<Vector3> runs[2];
    for (int32_t run = 0; run < 2; ++run) {
        auto* m = Sphere(MANIPULATORTYPEC::Property, 5.0f, 1.0f);
        m->property->type = run == 0 ? MANIPULATORPROPERTYTYPEC::None : MANIPULATORPROPERTYTYPEC::Turbulence;
        m->property->strength = 4.0f;
        Alive(m, {{1, 0.5f, 0}, {9, 0, 0}, {-2, 1, 1}, {0, -7, 0}});
        StartVelocities();
        Pass();
        runs[run] = VelocitiesThenRestart();
    }
    for (int32_t p : {0, 2})
        EXPECT_NE(runs[0][size_t(p)], runs[1][size_t(p)]) << "inside: " << p;
    for (int32_t p : {1, 3})
        EXPECT_EQ(runs[0][size_t(p)], runs[1][size_t(p)]) << "outside: " << p;
}

// A copy takes the targets and the turbulence settings, a new curve of the same keys, and leaves the vertex order,
// the sorting and the noise object to be built again.
TEST_F(MeadowProperties, ACopyTakesTheMeshTargetAndTurbulenceButNotTheVertexOrder)
{
    ManipulatorPropertyC* prop = Prepare(MANIPULATORPROPERTYTYPEC::MeshTarget, MANIPULATORPROPERTYTRANSITIONC::Lerp);
    VexilEngine::GameObject* object = MeshObject({{0, 0, 0}, {1, 0, 0}}, Vector3{});
    prop->SetMeshTarget(object);
    prop->targetSorting = TARGETSORTINGC::Linear;
    prop->turbulenceType = Meadow::TURBULENCETYPE::Perlin;
    prop->turbulenceScale = 3.0f;
    prop->turbulenceTimeScale = 0.5f;
    prop->turbulenceApplyLifetimeStrength = true;
    prop->turbulenceLifetimeStrength = Transil::New<VexilEngine::AnimationCurve>();
    const float times[2] = {0, 1}, values[2] = {0.25f, 2};
    Meadow::SetFlatKeys(prop->turbulenceLifetimeStrength, times, values, 2);
    m_Manipulator->Update();
    ASSERT_NE(prop->targetSortingList, nullptr);
    ManipulatorPropertyC* copy = prop->Clone();
    ASSERT_NE(copy->meshTarget, prop->meshTarget);
    EXPECT_EQ(copy->meshTarget->gameObject, object);
    EXPECT_EQ(copy->turbulenceType, Meadow::TURBULENCETYPE::Perlin);
    EXPECT_EQ(copy->turbulenceScale, 3.0f);
    EXPECT_EQ(copy->turbulenceTimeScale, 0.5f);
    EXPECT_TRUE(copy->turbulenceApplyLifetimeStrength);
    ASSERT_NE(copy->turbulenceLifetimeStrength, nullptr);
    EXPECT_NE(copy->turbulenceLifetimeStrength, prop->turbulenceLifetimeStrength);
    EXPECT_FLOAT_EQ(copy->turbulenceLifetimeStrength->Evaluate(1.0f), 2.0f);
    EXPECT_EQ(copy->targetSortingList, nullptr);
    EXPECT_EQ(copy->targetSorting, TARGETSORTINGC::Scrambled);
    EXPECT_EQ(copy->turbulenceSimplex, nullptr);
    // The copy's target is rebuilt from its object at its first update.
    copy->Update();
    EXPECT_TRUE(copy->meshTarget->initialized);
    EXPECT_EQ(Listed(copy->targetSortingList).size(), 2u);
}

}  // namespace
}  // namespace MeadowTest
