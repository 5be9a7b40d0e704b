// The particle renderer over the recording device: its defaults and limits, quad draws split at 5333 particles,
// mesh particles split at 31999 indices, renderers batched into one chunk while they fit, children without a renderer drawn and bounded by their
// parent's, and the bounds of a system that simulates in world space.
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"
#include "Runtime/Renderers/BatchGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Quad draws are counted for the whole process, so a test here measures the difference from a
// remembered count and can run in any order with the others.
class ParticleRendererTest : public ParticleTest::ParticleRenderingTest {
protected:
    ParticleSystemRenderer& AddRenderer(ParticleSystem& system)
    {
        auto* renderer = Make<ParticleSystemRenderer>();
        renderer->Reset();
        system.GetGameObject().AddComponentInternal(renderer);
        return *renderer;
    }
    // A system holding n particles on a renderer of its own.
    ParticleSystem& Filled(const char* name, int n, Vexil::GameObject* parent = nullptr, bool renderer = true)
    {
        ParticleSystem& system = MakeSystem(name, parent);
        // The capacity goes in before Emit, which fills no further than maxNumParticles: at the
        // default of 1000, a request for 6000 would be cut short.
        system.GetInitialModule().maxNumParticles = n;
        // Ten seconds of life outlast the frames these tests run, so the counts stay as emitted.
        system.GetInitialModule().startLifetime.scalar = 10.0f;
        if (renderer)
            AddRenderer(system);
        system.Emit(n);
        return system;
    }
    size_t QuadDraws() const { return ParticleSystemRenderer::GetQuadDrawCount() - m_DrawsBefore; }
    // Call it after the setup and just before the draw under test; QuadDraws then gives only what
    // came in between.
    void CountFromHere() { m_DrawsBefore = ParticleSystemRenderer::GetQuadDrawCount(); }

    size_t m_DrawsBefore = 0;
};

TEST_F(ParticleRendererTest, ResetDefaultsAndLimits)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRenderer& renderer = AddRenderer(system);
    EXPECT_EQ(renderer.GetRenderMode(), kParticleRenderBillboard);
    EXPECT_EQ(renderer.GetMaxParticleSize(), 0.5f);
    EXPECT_EQ(renderer.GetLengthScale(), 2.0f);
    EXPECT_EQ(renderer.GetNormalDirection(), 1.0f);
    EXPECT_EQ(renderer.GetRendererType(), kRendererParticleSystem);
    // The setters store a value as given. CheckConsistency brings it into range: -3 becomes 0 for
    // the size and 3 becomes 1 for the normal direction.
    renderer.SetMaxParticleSize(-3.0f);
    renderer.SetNormalDirection(3.0f);
    renderer.CheckConsistency();
    EXPECT_EQ(renderer.GetMaxParticleSize(), 0.0f);
    EXPECT_EQ(renderer.GetNormalDirection(), 1.0f);
    EXPECT_TRUE(renderer.CanRenderBatch());
    renderer.SetRenderMode(kParticleRenderMesh);
    EXPECT_FALSE(renderer.CanRenderBatch());

    // The mode was changed to Mesh before writing, so a copy that kept its billboard default would
    // show that the field was not carried over.
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(renderer);
    auto* copy = Make<ParticleSystemRenderer>();
    ObjectTest::ReadObject(*copy, bytes, false);
    EXPECT_EQ(copy->GetRenderMode(), kParticleRenderMesh);
    // The copy was put on no game object, so the test deletes it itself.
    DeleteObject(copy);
}

TEST_F(ParticleRendererTest, ResetFromContextAddsTheRenderer)
{
    ParticleSystem& system = MakeSystem();
    ASSERT_EQ(FindParticleSystemRenderer(system), nullptr);
    system.ResetFromContext();
    ParticleSystemRenderer* renderer = FindParticleSystemRenderer(system);
    ASSERT_NE(renderer, nullptr);
    // The added renderer starts with one material slot that holds no material, not with an empty
    // list.
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_TRUE(renderer->GetMaterial(0).IsNull());
}

TEST_F(ParticleRendererTest, SixThousandParticlesDrawInTwoCalls)
{
    // A draw takes at most 5333 quads, so 6000 particles go out as 5333 and 667.
    ParticleSystem& system = Filled("Big", 6000);
    ASSERT_EQ(system.GetParticleCount(), 6000u);
    CountFromHere();
    m_Device.draws.clear();
    FindParticleSystemRenderer(system)->Render(0, m_Channels);
    EXPECT_EQ(QuadDraws(), 2u);
    // The device's own record has to agree with the renderer's counter.
    ASSERT_EQ(m_Device.draws.size(), 2u);
}

TEST_F(ParticleRendererTest, MeshParticlesDrawTheirMeshCopiesWithinTheIndexLimit)
{
    // 24 vertices and 36 indices: 888 particles fill a draw's 31999 indices.
    std::vector<Vector3f> positions;
    // The vertices form a grid three wide and eight high at z 0.5; vertex 1 is (1, 0, 0.5), which
    // the size check below uses.
    for (int v = 0; v < 24; ++v)
        positions.emplace_back(float(v % 3), float(v / 3), 0.5f);
    std::vector<SInt32> indices;
    // The remainder keeps each index below 24: the last triangle is 22, 23, 0.
    for (int t = 0; t < 12; ++t)
        for (int corner = 0; corner < 3; ++corner)
            indices.push_back((2 * t + corner) % 24);
    auto* mesh = Make<Mesh>();
    mesh->SetVertices(positions.data(), UInt32(positions.size()));
    ASSERT_TRUE(mesh->SetIndexData(indices.data(), UInt32(indices.size()), 0, kPrimitiveTriangles, 0));
    auto* empty = Make<Mesh>();

    // 31999 / 36 leaves 888 whole copies for the first draw and 112 for the second. 888 copies
    // have 21312 vertices, far below 65535, so the index limit is what splits here.
    ParticleSystem& system = Filled("Meshes", 1000);
    ParticleSystemRenderer& renderer = *FindParticleSystemRenderer(system);
    renderer.SetRenderMode(kParticleRenderMesh);
    renderer.SetMesh(0, empty);  // no vertices: no usable mesh at all
    m_Device.draws.clear();
    const size_t meshDrawsBefore = ParticleSystemRenderer::GetMeshDrawCount();
    renderer.Render(0, m_Channels);
    EXPECT_EQ(ParticleSystemRenderer::GetMeshDrawCount(), meshDrawsBefore) << "no usable mesh draws nothing";

    renderer.SetMesh(0, mesh);
    // Particle 0 is overwritten by hand so that its copy can be worked out: no offset, no turn,
    // and a scale of 2.
    ParticleArrays& particles = system.GetMainParticles();
    particles.position[0] = Vector3f(0, 0, 0);
    particles.rotation[0] = 0.0f;
    particles.size[0] = 2.0f;
    renderer.Render(0, m_Channels);
    EXPECT_EQ(ParticleSystemRenderer::GetMeshDrawCount() - meshDrawsBefore, 2u);
    // The list was last cleared before the render with the empty mesh, so two entries also show
    // that that render sent nothing to the device.
    ASSERT_EQ(m_Device.draws.size(), 2u);
    ASSERT_EQ(m_Device.draws[0].indices.size(), 888u * 36u);
    EXPECT_EQ(m_Device.draws[1].indices.size(), 112u * 36u);
    // The second particle's copy follows the first's 24 vertices.
    EXPECT_EQ(m_Device.draws[0].indices[36], UInt16(indices[0] + 24));
    // Index 5 of the mesh is 2 * 1 + 2 = 4, so the second copy has 28 in the same place.
    EXPECT_EQ(m_Device.draws[0].indices[36 + 5], UInt16(indices[5] + 24));
    // Unturned at the origin, of size 2: the first copy is the mesh twice its size.
    ASSERT_GE(m_Device.draws[0].vertices.size(), 2 * (sizeof(Vector3f) + 4));
    Vector3f second;
    // A vertex here is a position and four more bytes, so this offset is the start of the second
    // one. The buffer holds bytes, hence the copy into a Vector3f; the expected x is 2 and z is 1.
    std::memcpy(&second, m_Device.draws[0].vertices.data() + sizeof(Vector3f) + 4, sizeof second);
    EXPECT_NEAR(second.x, 2 * positions[1].x, 1e-5f);
    EXPECT_NEAR(second.z, 2 * positions[1].z, 1e-5f);
    // The meshes go only after the last Render, since slot 0 still refers to one of them until
    // then.
    DeleteObject(mesh);
    DeleteObject(empty);
}

TEST_F(ParticleRendererTest, MeshModeGivesTheSystemAndItsRendererlessChildrenAxesOfRotation)
{
    ParticleSystem& parent = Filled("Parent", 4);
    ParticleSystem& child = Filled("Child", 4, &parent.GetGameObject(), false);
    FindParticleSystemRenderer(parent)->SetRenderMode(kParticleRenderMesh);
    ParticleSystem& other = Filled("Other", 4);
    // The child gets no Frame call of its own, yet its flag must be set once its parent has been
    // through a frame.
    Frame(parent, 0.02f);
    Frame(other, 0.02f);
    EXPECT_TRUE(parent.GetMainParticles().usesAxisOfRotation);
    EXPECT_TRUE(child.GetMainParticles().usesAxisOfRotation) << "drawn by the parent's renderer";
    EXPECT_FALSE(other.GetMainParticles().usesAxisOfRotation) << "billboards need none";
    // The particles were emitted before Mesh mode was chosen, so the axis array has to be brought
    // up to the particle count afterwards; it is read by particle index.
    ASSERT_EQ(parent.GetMainParticles().axisOfRotation.size(), parent.GetMainParticles().Count());
}

TEST_F(ParticleRendererTest, RenderersBatchWhileTheyFitOneChunk)
{
    ParticleSystem& a = Filled("A", 2000);
    ParticleSystem& b = Filled("B", 2000);
    ParticleSystem& c = Filled("C", 3000);
    ParticleSystem& d = Filled("D", 3000);
    auto entry = [](ParticleSystem& system) {
        BatchEntry e{};
        // Only the renderer is filled in; the rest of the entry stays zero.
        e.renderer = FindParticleSystemRenderer(system);
        return e;
    };
    const BatchEntry small[2] = {entry(a), entry(b)};
    CountFromHere();
    // The first entry's renderer draws for the whole group: 2000 + 2000 stays within 5333.
    FindParticleSystemRenderer(a)->RenderBatch(BatchGroup{small, 2}, m_Channels);
    EXPECT_EQ(QuadDraws(), 1u) << "4000 particles share one call";

    const BatchEntry large[2] = {entry(c), entry(d)};
    CountFromHere();
    FindParticleSystemRenderer(c)->RenderBatch(BatchGroup{large, 2}, m_Channels);
    EXPECT_EQ(QuadDraws(), 2u) << "6000 particles do not fit one chunk";
}

TEST_F(ParticleRendererTest, ChildrenWithoutARendererJoinTheParent)
{
    ParticleSystem& parent = Filled("Parent", 3);
    ParticleSystem& bare = Filled("Bare", 2, &parent.GetGameObject(), false);
    ParticleSystem& own = Filled("Own", 4, &parent.GetGameObject());
    // This system sits below a child that has its own renderer, so the descent from the parent
    // must not reach it.
    Filled("UnderOwn", 5, &own.GetGameObject(), false);
    dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
    ParticleSystemRenderer::CollectSystems(parent, systems);
    // The two are the parent itself and the bare child.
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems[1], &bare);

    m_Device.draws.clear();
    CountFromHere();
    FindParticleSystemRenderer(parent)->Render(0, m_Channels);
    // The parent's 3 particles and the bare child's 2 share one draw.
    EXPECT_EQ(QuadDraws(), 1u);

    // The child's particles move its parent renderer's bounds.
    TransformOf(bare.GetGameObject()).SetPosition(Vector3f(0.0f, 10.0f, 0.0f));
    bare.GetSettings().moveWithTransform = false;
    // Filled set the capacity to 2 and both places are taken, so without this the next Emit would
    // add nothing.
    bare.GetInitialModule().maxNumParticles = 3;
    bare.Emit(1);
    ParticleTest::ParticleSystemTest::Frame(bare, 0.01f);
    // The parent's frame comes after the child's, so that its combined box takes in the particle
    // just emitted at y = 10.
    ParticleTest::ParticleSystemTest::Frame(parent, 0.01f);
    const AABB& box = FindParticleSystemRenderer(parent)->GetLocalAABB();
    // Center plus extent is the top edge; the size margin lifts it beyond 10.
    EXPECT_GT(box.m_Center.y + box.m_Extent.y, 10.0f);
}

TEST_F(ParticleRendererTest, WorldSpaceBoundsInTheRenderersSpace)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemRenderer& renderer = AddRenderer(system);
    system.GetSettings().moveWithTransform = false;
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    // The emitter is moved before Emit, because a particle simulated in world space stays where it
    // was born.
    TransformOf(system.GetGameObject()).SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    system.Emit(1);
    // With this flag set, the box comes from the live particle and not from the procedural bounds.
    system.GetState().proceduralInvalidated = true;
    ParticleTest::ParticleSystemTest::Frame(system, 0.01f);
    // The particle sits at the emitter, x = 5 in the world: 0 in the renderer's space, plus the size margin.
    EXPECT_NEAR(renderer.GetLocalAABB().m_Center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(renderer.GetLocalAABB().m_Extent.x, 0.71f, 1e-4f);
    renderer.UpdateTransformInfo();
    // The local box goes back through the transform: center 0 plus the position 5.
    EXPECT_NEAR(renderer.GetTransformInfo().worldAABB.m_Center.x, 5.0f, 1e-4f);
}

}  // namespace
