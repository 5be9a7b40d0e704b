/*
 * Checks cloth behaviour end to end: building a fabric from a particle grid, hanging and
 * simulating a cloth, limiting and colliding its particles, and moving its frame. A grid supplies
 * particles and a mesh description, the fixture turns them into a fabric and a cloth in a scene,
 * and the tests step that scene and compare particles copied out under the lock. Each test gets
 * its own foundation, physics and scene. A test releases what it made, the cloth before its
 * fabric, because teardown expects no live allocation.
 */
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Platform/PhysicsKit/TestSupport/PhysicsKitTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace physicskit;

namespace {

// A square grid of size x size particles, spacing 0.25, in the x-y plane hanging down from y = 0; the top row
// fixed when asked. Triangles two a cell.
struct ClothGrid {
    // Particles are stored row by row, so the index is row * size + column, and the tests rely on
    // that: in a 3 x 3 grid particle 8 is row 2, column 2, at (0.5, -0.5, 0). The size must be at
    // least 1, as the first particle's address is taken, and at most 256 to fit 16-bit indices.
    ClothGrid(int size, bool fixTop)
    {
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
                particles.push_back(
                    PkClothParticle{PkVec3{0.25f * column, -0.25f * row, 0}, fixTop && row == 0 ? 0.0f : 1.0f});
        for (int row = 0; row + 1 < size; ++row) {
            for (int column = 0; column + 1 < size; ++column) {
                // For size 3, the first cell has a = 0, b = 1, c = 3, d = 4, giving triangles
                // 0-3-1 and 1-3-4 that share the diagonal 1-3.
                const uint16_t a = uint16_t(row * size + column), b = uint16_t(a + 1), c = uint16_t(a + size),
                               d = uint16_t(c + 1);
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        }
        desc.points = {uint32_t(particles.size()), 16, particles.data()};
        // The inverse masses are a view into the particles themselves, hence the same 16-byte
        // stride; 0 marks a fixed particle.
        desc.invMasses = {uint32_t(particles.size()), 16, &particles[0].invWeight};
        // The count is in triangles, not indices: a 3 x 3 grid has 24 indices, so 8 triangles of
        // three 16-bit indices, 6 bytes each.
        desc.triangles = {uint32_t(triangles.size() / 3), 6, triangles.data()};
        desc.flags = e16_BIT_INDICES;
    }
    std::vector<PkClothParticle> particles;
    std::vector<uint16_t> triangles;
    // Points into the two vectors above. Changing an element shows through it, but growing a
    // vector can leave it dangling, and a copied grid would still describe the source's storage.
    PkClothMeshDesc desc;
};

class PhysicsKitCloth : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Foundation = PkCreateFoundation(PK_PHYSICS_VERSION, m_Allocator, m_Errors);
        ASSERT_NE(m_Foundation, nullptr);
        m_Physics = PkCreatePhysics(PK_PHYSICS_VERSION, *m_Foundation, PkTolerancesScale());
        PkSceneDesc desc(m_Physics->getTolerancesScale());
        desc.gravity = PkVec3{0, -9.81f, 0};
        desc.filterShader = &PkDefaultSimulationFilterShader;
        desc.cpuDispatcher = &m_Dispatcher;
        m_Scene = m_Physics->createScene(desc);
        ASSERT_NE(m_Scene, nullptr);
    }
    void TearDown() override
    {
        // Released in the reverse order of creation. The live count is read last, so it also
        // covers what the foundation itself allocated.
        m_Scene->release();
        m_Physics->release();
        m_Foundation->release();
        EXPECT_EQ(m_Allocator.live, 0) << "every cloth block goes back to the host";
    }
    // The caller must release both the cloth and the fabric. The fabric comes back through the
    // reference even when creating the cloth fails, so a null result does not mean there is no
    // fabric.
    PkCloth* MakeCloth(ClothGrid& grid, PkClothFabric*& fabric)
    {
        fabric = PkClothFabricCreate(*m_Physics, grid.desc, PkVec3{0, -1, 0}, true);
        if (fabric == nullptr)
            return nullptr;
        PkCloth* cloth = m_Physics->createCloth(PkTransform(), *fabric, grid.particles.data(), 0);
        if (cloth != nullptr)
            m_Scene->addActor(*cloth);
        return cloth;
    }
    // A failed assertion here leaves only this helper; the calling test runs on. At the default
    // step, 60 steps are one simulated second.
    void Step(int steps, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(m_Scene->simulate(dt));
            ASSERT_TRUE(m_Scene->fetchResults(true));
        }
    }
    // Copies the particles so that the lock is given back before returning; a lock still held
    // would make the next one answer null.
    static std::vector<PkClothParticle> Read(PkCloth& cloth)
    {
        PkClothParticleData* data = cloth.lockParticleData();
        std::vector<PkClothParticle> copy(data->particles, data->particles + cloth.getNbParticles());
        data->unlock();
        return copy;
    }

    CountingAllocator m_Allocator;
    RecordingErrors m_Errors;
    InlineDispatcher m_Dispatcher;
    PkFoundation* m_Foundation = nullptr;
    PkPhysics* m_Physics = nullptr;
    PkScene* m_Scene = nullptr;
};

}  // namespace

TEST_F(PhysicsKitCloth, TheFabricHoldsEdgesBendsAndTethersOnlyToFixedParticles)
{
    // 3 x 3: 6 vertical and 6 horizontal edges, 4 diagonals (horizontal: not along gravity), 8 inner edges each
    // bent once across; the edges of the fixed top row take no constraint.
    ClothGrid hung(3, true);
    PkClothFabric* fabric = PkClothFabricCreate(*m_Physics, hung.desc, PkVec3{0, -1, 0}, true);
    ASSERT_NE(fabric, nullptr);
    EXPECT_EQ(fabric->getNbParticles(), 9u);
    EXPECT_EQ(fabric->getNbConstraints(PkClothFabricPhaseType::eVERTICAL), 6u);
    // Two horizontal edges in each of the two rows below the fixed one, plus one diagonal in each
    // of the four cells.
    EXPECT_EQ(fabric->getNbConstraints(PkClothFabricPhaseType::eHORIZONTAL), 4u + 4u);
    // The grid has 16 edges, of which 8 lie on the border; the other 8 are shared by two
    // triangles.
    EXPECT_EQ(fabric->getNbConstraints(PkClothFabricPhaseType::eBENDING), 8u);
    EXPECT_EQ(fabric->getNbTethers(), 6u) << "every free particle hangs from the top row";
    uint32_t anchor = 0;
    float length = 0;
    // Particle 8 hangs two rows below particle 2 in the same column, so its tether is 2 * 0.25 =
    // 0.5 long.
    ASSERT_TRUE(fabric->getTether(8, anchor, length));
    EXPECT_EQ(anchor, 2u) << "straight up, the shortest way along the edges";
    EXPECT_NEAR(length, 0.5f, 1e-5f);
    EXPECT_FALSE(fabric->getTether(0, anchor, length)) << "a fixed particle has none";
    fabric->release();

    ClothGrid loose(3, false);
    fabric = PkClothFabricCreate(*m_Physics, loose.desc, PkVec3{0, -1, 0}, true);
    ASSERT_NE(fabric, nullptr);
    EXPECT_EQ(fabric->getNbTethers(), 0u) << "no fixed particle, no tether";
    fabric->release();

    // A triangle naming a missing particle, and no triangles at all, are refused.
    loose.triangles[4] = 40;
    // The description sees the changed index without being rebuilt; 40 is out of range for nine
    // particles.
    EXPECT_EQ(PkClothFabricCreate(*m_Physics, loose.desc, PkVec3{0, -1, 0}), nullptr);
    loose.desc.triangles.count = 0;
    EXPECT_EQ(PkClothFabricCreate(*m_Physics, loose.desc, PkVec3{0, -1, 0}), nullptr);
    // One error for each refusal, and none from the valid calls before them.
    EXPECT_EQ(m_Errors.codes.size(), 2u);
}

TEST_F(PhysicsKitCloth, AClothHungByItsTopRowSettlesAtItsLengthAndSleeps)
{
    ClothGrid grid(5, true);
    PkClothFabric* fabric = nullptr;
    PkCloth* cloth = MakeCloth(grid, fabric);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(m_Scene->getNbActors(eSELECT_CLOTH), 1u);
    EXPECT_EQ(m_Scene->getNbActors(eSELECT_RIGID_DYNAMIC | eSELECT_RIGID_STATIC), 0u);
    cloth->setSolverFrequency(240.0f);
    cloth->setDampingCoefficient(PkVec3{0.1f, 0.1f, 0.1f});
    cloth->setSleepLinearVelocity(0.05f);
    // A nudge out of the plane, so it swings before it settles.
    cloth->setExternalAcceleration(PkVec3{0, 0, 5});
    Step(10);
    cloth->setExternalAcceleration(PkVec3{0, 0, 0});
    // Ten simulated seconds without the push, enough for the swing to die down below the sleep
    // velocity.
    Step(600);
    EXPECT_TRUE(cloth->isSleeping());
    const std::vector<PkClothParticle> settled = Read(*cloth);
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(settled[column].pos.y, 0.0f) << "the top row does not move";
        // Index 20 starts the last row of the 5 x 5 grid, four spacings of 0.25 below the top,
        // hence -1.
        const PkVec3 bottom = settled[20 + column].pos;
        EXPECT_NEAR(bottom.y, -1.0f, 0.03f) << column;
        EXPECT_NEAR(bottom.z, 0.0f, 0.03f) << column;
    }
    const PkBounds3 bounds = cloth->getWorldBounds(1.0f);
    EXPECT_NEAR(bounds.maximum.y, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.minimum.y, -1.0f, 0.03f);

    // Asleep it stays; woken with a wind it moves again.
    cloth->setExternalAcceleration(PkVec3{0, 0, 5});
    // Changing the acceleration alone must not wake the cloth, so the middle particle of the
    // bottom row is compared exactly.
    Step(5);
    EXPECT_EQ(Read(*cloth)[22].pos.z, settled[22].pos.z);
    cloth->wakeUp();
    Step(5);
    EXPECT_GT(Read(*cloth)[22].pos.z, settled[22].pos.z + 1e-3f);
    cloth->release();
    EXPECT_EQ(m_Scene->getNbActors(eSELECT_CLOTH), 0u);
    fabric->release();
}

TEST_F(PhysicsKitCloth, ConstraintsAndCollidersHoldTheParticles)
{
    // A free 3 x 3 cloth without tethers or stiffness: motion constraints keep each particle near its start,
    // one pinned; a sphere below keeps the others out of it.
    ClothGrid grid(3, false);
    PkClothFabric* fabric = nullptr;
    PkCloth* cloth = MakeCloth(grid, fabric);
    ASSERT_NE(cloth, nullptr);
    for (PkClothFabricPhaseType type :
         {PkClothFabricPhaseType::eVERTICAL, PkClothFabricPhaseType::eHORIZONTAL, PkClothFabricPhaseType::eBENDING})
        cloth->setStretchConfig(type, PkClothStretchConfig{0.0f});
    std::vector<PkClothParticleMotionConstraint> motion(9);
    for (int i = 0; i < 9; ++i)
        motion[i] = {grid.particles[i].pos, i == 4 ? 0.0f : 0.1f};
    // No count is passed, so the array must hold one entry for each particle.
    cloth->setMotionConstraints(motion.data());
    EXPECT_EQ(cloth->getNbMotionConstraints(), 9u);
    // A second of free fall would cover about 4.9 units, so each unpinned particle ends at the
    // bottom of its 0.1 range.
    Step(60);
    std::vector<PkClothParticle> now = Read(*cloth);
    for (int i = 0; i < 9; ++i) {
        const float dy = now[i].pos.y - grid.particles[i].pos.y;
        if (i == 4)
            EXPECT_EQ(dy, 0.0f);
        else
            EXPECT_NEAR(dy, -0.1f, 2e-3f) << i;
    }
    cloth->setMotionConstraints(nullptr);
    EXPECT_EQ(cloth->getNbMotionConstraints(), 0u);

    // A sphere of radius 0.3 at the centre particle's place, 0.35 below: the cloth drapes over it.
    const PkClothCollisionSphere sphere{PkVec3{0.25f, -0.6f, 0}, 0.3f};
    cloth->setCollisionSpheres(&sphere, 1);
    cloth->setStretchConfig(PkClothFabricPhaseType::eHORIZONTAL, PkClothStretchConfig{1.0f});
    cloth->setStretchConfig(PkClothFabricPhaseType::eVERTICAL, PkClothStretchConfig{1.0f});
    Step(60);
    now = Read(*cloth);
    // The middle bottom particle begins at y = -0.5, only 0.1 from the sphere's centre, so this
    // also checks that particles starting inside are pushed out.
    for (int i = 0; i < 9; ++i) {
        const float dx = now[i].pos.x - sphere.pos.x, dy = now[i].pos.y - sphere.pos.y, dz = now[i].pos.z;
        EXPECT_GE(std::sqrt(dx * dx + dy * dy + dz * dz), 0.3f - 1e-3f) << i;
    }
    // Capsules need two spheres; a bad index is refused.
    cloth->addCollisionCapsule(0, 1);
    EXPECT_EQ(cloth->getNbCollisionCapsules(), 0u);
    EXPECT_FALSE(m_Errors.codes.empty());
    const PkClothCollisionSphere two[2] = {sphere, {PkVec3{1, -0.6f, 0}, 0.2f}};
    cloth->setCollisionSpheres(two, 2);
    cloth->addCollisionCapsule(0, 1);
    EXPECT_EQ(cloth->getNbCollisionCapsules(), 1u);

    // Gravity off: a cloth at rest stays where it is.
    cloth->setCollisionSpheres(nullptr, 0);
    cloth->setActorFlag(eDISABLE_GRAVITY, true);
    // Current and previous particles are both overwritten below, so no motion from the earlier
    // steps carries over.
    PkClothParticleData* data = cloth->lockParticleData();
    EXPECT_EQ(cloth->lockParticleData(), nullptr) << "locked already";
    for (int i = 0; i < 9; ++i)
        data->particles[i] = data->previousParticles[i] = grid.particles[i];
    data->unlock();
    Step(30);
    EXPECT_NEAR(Read(*cloth)[8].pos.y, grid.particles[8].pos.y, 1e-5f);

    // Values that are not finite are refused; a frequency below 1 is 1.
    cloth->setSolverFrequency(std::nanf(""));
    EXPECT_EQ(cloth->getSolverFrequency(), 1.0f);
    cloth->setSolverFrequency(0.25f);
    EXPECT_EQ(cloth->getSolverFrequency(), 1.0f);
    cloth->setDampingCoefficient(PkVec3{0.2f, 0.2f, 0.2f});
    // One bad component rejects the whole vector, and the earlier 0.2 stays.
    cloth->setDampingCoefficient(PkVec3{std::nanf(""), 0, 0});
    EXPECT_EQ(cloth->getDampingCoefficient().x, 0.2f);
    Step(2);
    EXPECT_TRUE(std::isfinite(Read(*cloth)[8].pos.y));

    // Particles that do not fit are refused.
    grid.particles[3].invWeight = -1.0f;
    EXPECT_EQ(m_Physics->createCloth(PkTransform(), *fabric, grid.particles.data(), 0), nullptr);
    cloth->release();
    fabric->release();
}

TEST_F(PhysicsKitCloth, MovingTheTargetPoseKeepsTheParticlesInTheWorldUnderFullInertia)
{
    ClothGrid grid(3, true);
    PkClothFabric* fabric = nullptr;
    PkCloth* cloth = MakeCloth(grid, fabric);
    ASSERT_NE(cloth, nullptr);
    // Gravity, tethers and all three stretch phases are taken out, so nothing drags the free
    // particles after the moved top row.
    cloth->setActorFlag(eDISABLE_GRAVITY, true);
    cloth->setTetherConfig(PkClothTetherConfig{0.0f, 1.0f});
    cloth->setStretchConfig(PkClothFabricPhaseType::eVERTICAL, PkClothStretchConfig{0.0f});
    cloth->setStretchConfig(PkClothFabricPhaseType::eHORIZONTAL, PkClothStretchConfig{0.0f});
    cloth->setStretchConfig(PkClothFabricPhaseType::eBENDING, PkClothStretchConfig{0.0f});
    cloth->setTargetPose(PkTransform{PkQuat(), PkVec3{1, 0, 0}});
    Step(1);
    // Positions are read relative to the cloth's frame. With the frame moved to x = 1, a particle
    // still at world x = 0.5 reads -0.5, while a fixed one keeps its local 0.
    const std::vector<PkClothParticle> now = Read(*cloth);
    EXPECT_NEAR(cloth->getGlobalPose().p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(now[0].pos.x, 0.0f, 1e-6f) << "a fixed particle moves with the frame";
    EXPECT_NEAR(now[8].pos.x, 0.5f - 1.0f, 1e-5f) << "a free one stays in the world";
    cloth->release();
    fabric->release();
}
