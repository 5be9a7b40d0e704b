// The Shape module: its generator's seeding and draws, how many draws each shape takes, where the shapes place
// particles and which way they send them, its limits and the old cones' random directions on read, the emitter's
// scale, the procedural bounds box, and mesh shapes (vertex colours, zero-area triangles, triangles naming
// vertices the mesh lacks, meshes of lines).
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ParticleTest::ParticleSystemTest;

// n particles at the origin moving along +z at speed 2, opaque grey.
ParticleArrays ShapeTestParticles(size_t n)
{
    ParticleArrays particles;
    particles.Resize(n);
    for (size_t i = 0; i < n; ++i) {
        particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        // The starting speed is 2 and not 1 so that a kept speed can be told apart from a merely
        // normalized direction: later checks expect a magnitude of 2, or divide by 2 before
        // comparing directions.
        particles.velocity[i] = Vector3f(0.0f, 0.0f, 2.0f);
        particles.color[i] = ColorRGBA32(200, 200, 200, 255);
    }
    return particles;
}

// How many draws one particle of the module takes.
int ShapeTestDrawsPerParticle(ShapeModule& module)
{
    // Counts draws by replay: the module places one particle from seed 77, then a second generator
    // with the same seed is stepped until its state matches the module's. The number of steps is
    // the number of draws, so a shape that drew nothing would give 0. No match within 15 steps
    // gives -1, which no case in the table expects.
    ParticleSystemSettings settings;
    settings.randomSeed = 77;
    module.ResetSeed(settings);
    ParticleArrays particles = ShapeTestParticles(1);
    module.PlaceNewParticles(IdentityMatrix4x4(), Vector3f(1.0f, 1.0f, 1.0f), particles, 0);
    GlobalRandom reference;
    reference.Seed(77);
    for (int draws = 0; draws < 16; ++draws) {
        if (reference.x == module.GetRandom().x && reference.w == module.GetRandom().w)
            return draws;
        reference.Next();
    }
    return -1;
}

// The old form of the module's data: version 1, before the direction switch was stored.
struct ShapeTestVersionOne {
    bool enabled = true;
    int32_t type = ShapeModule::kCone;
    float radius = 1.0f, angle = 25.0f, length = 5.0f, boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f, arc = 360.0f;
    int32_t placementMode = 0;
    PPtr<Mesh> mesh;
    bool randomDirection = false;
    int32_t version = 1;
    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // A version-1 stream is written without a version declaration, and the checked read has to
        // take that absence as version 1. Declaring it for other values lets the same struct stand
        // in for version 2 data.
        if (version != 1)
            transfer.DeclareVersion(version);
        // This field and its alignment stand where the module's own Transfer calls TransferBase.
        // The fields after it repeat the module's names and order.
        transfer.Transfer(enabled, "enabled");
        transfer.AlignTo4();
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(arc, "arc");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.AlignTo4();
    }
};

// Goes through the checked read, because that is the one transfer for which ShapeModule::Transfer
// compiles its version upgrade. The type tree and the bytes must come from the same stored object,
// as its version decides what both contain.
void ShapeTestRead(ShapeTestVersionOne& stored, ShapeModule& module)
{
    TypeTree tree;
    SerializationTest::DeclareStoredTypeTree(stored, "ShapeModule", tree);
    SerializationTest::ReadChecked(module, "ShapeModule", SerializationTest::WriteToBytes(stored, "ShapeModule"), tree);
}

// Keeps the meshes made by a test and deletes them before the base fixture tears down, so a test
// must not delete one itself or use one afterwards.
class ShapeMeshTest : public ParticleSystemTest {
protected:
    Mesh* MakeMesh(const std::vector<Vector3f>& positions, const std::vector<SInt32>& indices, int topology,
                   const ColorRGBA32* colors = nullptr)
    {
        auto* mesh = Make<Mesh>();
        mesh->SetVertices(positions.data(), UInt32(positions.size()));
        // Each normal points along +z, the direction the test particles already move in, so a
        // placement along the normal leaves a velocity of (0, 0, 2).
        std::vector<Vector3f> normals(positions.size(), Vector3f(0.0f, 0.0f, 1.0f));
        mesh->SetNormals(normals.data(), UInt32(normals.size()));
        if (colors != nullptr)
            mesh->SetColors32(colors, UInt32(positions.size()));
        EXPECT_TRUE(mesh->SetIndexData(indices.data(), UInt32(indices.size()), 0, topology, 0));
        m_Meshes.push_back(mesh);
        return mesh;
    }
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        ParticleSystemTest::TearDown();
    }
    std::vector<Mesh*> m_Meshes;
};

}  // namespace

TEST(ParticleShapeModule, SeedAndDraws)
{
    ShapeModule module;
    ParticleSystemSettings settings;
    settings.randomSeed = 1;
    module.ResetSeed(settings);
    // A copy, since GetRandom returns a const reference and Next advances the state; the module's
    // own generator stays where the seeding left it.
    GlobalRandom random = module.GetRandom();
    EXPECT_EQ(random.x, 1u);
    // Each state word follows from the one before it, modulo 2^32: seed 1 gives 1 * 1812433253 + 1
    // = 1812433254, and that times 1812433253 plus 1 wraps to 1900727103. The exact values are
    // pinned because a change to the seeding would move the particles of every stored seed.
    EXPECT_EQ(random.y, 1812433254u);
    EXPECT_EQ(random.z, 1900727103u);
    EXPECT_EQ(random.w, 3690981084u);
    // One xorshift step by hand: t = 1 ^ (1 << 11) = 2049, t ^ (t >> 8) = 2057, and w ^ (w >> 19)
    // ^ 2057 turns 3690981084 into 3690984874. The result becomes the new w.
    EXPECT_EQ(random.Next(), 3690984874u);
    EXPECT_EQ(random.Next(), 2346916618u);
    EXPECT_EQ(random.Next(), 2899782266u);
}

TEST(ParticleShapeModule, DrawsPerShape)
{
    struct Case {
        int32_t type;
        bool randomDirection;
        int draws;
    };
    // The counts are part of the behaviour: one draw more or less for a particle shifts the values
    // of those placed after it. In the pairs listed here, a random direction costs two draws on
    // top of the position's, as with the box going from 3 to 5.
    const Case cases[] = {
        {ShapeModule::kSphere, false, 3},     {ShapeModule::kSphereSurface, false, 2},
        {ShapeModule::kHemisphere, false, 3}, {ShapeModule::kHemisphereSurface, false, 2},
        {ShapeModule::kCone, false, 2},       {ShapeModule::kCone, true, 4},
        {ShapeModule::kBox, false, 3},        {ShapeModule::kBox, true, 5},
        {ShapeModule::kConeRim, false, 1},    {ShapeModule::kConeRim, true, 3},
        {ShapeModule::kConeVolume, false, 3}, {ShapeModule::kConeVolumeRim, false, 2},
        {ShapeModule::kDisc, false, 2},       {ShapeModule::kDiscRim, false, 1},
        {ShapeModule::kLine, false, 1},       {ShapeModule::kLine, true, 3},
    };
    for (const Case& c : cases) {
        ShapeModule module;
        module.type = c.type;
        module.randomDirection = c.randomDirection;
        EXPECT_EQ(ShapeTestDrawsPerParticle(module), c.draws) << "type " << c.type << " random " << c.randomDirection;
    }
}

TEST(ParticleShapeModule, WhereShapesPlaceAndSend)
{
    const Vector3f unit(1.0f, 1.0f, 1.0f);
    ParticleSystemSettings settings;
    settings.randomSeed = 5;

    // The default cone: on the unit disc, tilted outward by up to 25 degrees, the speed kept.
    ShapeModule cone;
    cone.ResetSeed(settings);
    ParticleArrays particles = ShapeTestParticles(200);
    cone.PlaceNewParticles(IdentityMatrix4x4(), unit, particles, 0);
    // The tilt grows with the distance from the axis, so the rim has the smallest z component, cos
    // 25 = 0.906. Halfway out, (0.211, 0, 0.906) normalized leans about 13 degrees.
    const float cosine = std::cos(25.0f * 3.1415927f / 180.0f);
    for (size_t i = 0; i < particles.Count(); ++i) {
        const Vector3f& p = particles.position[i];
        EXPECT_EQ(p.z, 0.0f);
        const float rho = std::sqrt(p.x * p.x + p.y * p.y);
        EXPECT_LE(rho, 1.0f + 1e-5f);
        EXPECT_NEAR(Magnitude(particles.velocity[i]), 2.0f, 1e-4f);
        EXPECT_GE(particles.velocity[i].z / 2.0f, cosine - 1e-4f);
        // Along the normalized (sin 25 rho cos t, sin 25 rho sin t, cos 25).
        const Vector3f expected = Normalize(Vector3f(0.42261827f * p.x, 0.42261827f * p.y, cosine));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(particles.velocity[i][axis] / 2.0f, expected[axis], 1e-4f);
    }

    // Hemispheres stay above z = 0; a 90 degree disc stays in the first quadrant.
    struct Case {
        int32_t type;
        float arc;
    };
    for (const Case& c : {Case{ShapeModule::kHemisphere, 360.0f}, Case{ShapeModule::kHemisphereSurface, 360.0f},
                          Case{ShapeModule::kDisc, 90.0f}}) {
        ShapeModule module;
        module.type = c.type;
        module.arc = c.arc;
        module.ResetSeed(settings);
        particles = ShapeTestParticles(200);
        module.PlaceNewParticles(IdentityMatrix4x4(), unit, particles, 0);
        for (size_t i = 0; i < particles.Count(); ++i) {
            if (c.type == ShapeModule::kDisc) {
                // The small negative tolerance is for the end of the arc, where the cosine of a
                // rounded 90 degrees can fall just below zero.
                EXPECT_GE(particles.position[i].x, -1e-5f);
                EXPECT_GE(particles.position[i].y, -1e-5f);
            } else {
                EXPECT_GE(particles.position[i].z, 0.0f);
                EXPECT_GE(particles.velocity[i].z, 0.0f);
            }
        }
    }

    // A scaled emitter stretches a sphere's positions but not its directions.
    ShapeModule sphere;
    sphere.type = ShapeModule::kSphereSurface;
    sphere.ResetSeed(settings);
    ParticleArrays plain = ShapeTestParticles(20);
    sphere.PlaceNewParticles(IdentityMatrix4x4(), unit, plain, 0);
    // The second run starts from the same seed and so draws the same points; any difference
    // between the two arrays then comes from the scale alone.
    sphere.ResetSeed(settings);
    ParticleArrays stretched = ShapeTestParticles(20);
    sphere.PlaceNewParticles(IdentityMatrix4x4(), Vector3f(2.0f, 1.0f, 1.0f), stretched, 0);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(stretched.position[i].x, 2.0f * plain.position[i].x);
        EXPECT_FLOAT_EQ(stretched.position[i].y, plain.position[i].y);
        EXPECT_EQ(stretched.velocity[i], plain.velocity[i]);
    }
}

TEST(ParticleShapeModule, LimitsAndOldConesOnRead)
{
    // One value outside each limit: a zero radius rises to 0.01, 120 degrees falls to 90, a
    // negative arc becomes 0 and placement 7 becomes 2, the last mode.
    ShapeTestVersionOne stored;
    stored.radius = 0.0f;
    stored.angle = 120.0f;
    stored.arc = -10.0f;
    stored.placementMode = 7;
    // NaN compares false with everything, so an ordinary clamp would let it through; the length
    // has to come out as 0.
    stored.length = NAN;
    ShapeModule module;
    ShapeTestRead(stored, module);
    EXPECT_FLOAT_EQ(module.radius, 0.01f);
    EXPECT_EQ(module.angle, 90.0f);
    EXPECT_EQ(module.arc, 0.0f);
    EXPECT_EQ(module.placementMode, 2);
    EXPECT_EQ(module.length, 0.0f);
    EXPECT_TRUE(module.randomDirection) << "a version-1 cone leaves in random directions";

    ShapeTestVersionOne box;
    // The upgrade applies to cones alone: a box stored as version 1 keeps its stored false.
    box.type = ShapeModule::kBox;
    ShapeModule boxModule;
    ShapeTestRead(box, boxModule);
    EXPECT_FALSE(boxModule.randomDirection);
    ShapeTestVersionOne current;
    current.version = 2;
    ShapeModule currentModule;
    ShapeTestRead(current, currentModule);
    EXPECT_FALSE(currentModule.randomDirection) << "version 2 keeps what it stored";
}

TEST(ParticleShapeModule, BoundsOfTheEmissionVolume)
{
    ShapeModule module;
    module.type = ShapeModule::kBox;
    module.boxX = 2.0f;
    module.boxY = 4.0f;
    module.boxZ = 6.0f;
    Vector3f low, high;
    module.ComputeBounds(low, high, Vector3f(1.0f, 1.0f, 1.0f), 1.0f, 3.0f);
    // Half extents are 1, 2 and 3. Along z the box covers the start as well as the flight, so the
    // low side stays at -3 instead of moving to -3 + 1, and the high side is 3 + 3 = 6.
    EXPECT_EQ(low, Vector3f(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(high, Vector3f(1.0f, 2.0f, 6.0f)) << "the box, pushed 3 along +z";
    module.type = ShapeModule::kSphere;
    module.radius = 2.0f;
    module.ComputeBounds(low, high, Vector3f(2.0f, 1.0f, 1.0f), 0.0f, 1.0f);
    // A sphere sends particles every way, so the far distance 1 is added on each side after
    // scaling: x reaches 2 * 2 + 1 = 5, y and z reach 2 + 1 = 3.
    EXPECT_EQ(low, Vector3f(-5.0f, -3.0f, -3.0f));
    EXPECT_EQ(high, Vector3f(5.0f, 3.0f, 3.0f));
}

TEST_F(ShapeMeshTest, MeshPlacementAndItsBadMeshes)
{
    const ColorRGBA32 red[3] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    Mesh* colored = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, kPrimitiveTriangles, red);
    ShapeModule module;
    module.type = ShapeModule::kMeshShape;
    module.placementMode = ShapeModule::kTriangle;
    module.SetResolvedMesh(colored);
    // SetResolvedMesh stores the pointer and nothing else, so the cache must be rebuilt after each
    // change of mesh or the module would go on sampling the previous one.
    module.BuildMeshCache();
    ASSERT_EQ(module.GetTriangleCache().size(), 1u);
    EXPECT_FLOAT_EQ(module.GetTotalArea(), 0.5f);
    ParticleArrays particles = ShapeTestParticles(10);
    module.PlaceNewParticles(IdentityMatrix4x4(), Vector3f(1.0f, 1.0f, 1.0f), particles, 0);
    for (size_t i = 0; i < 10; ++i) {
        const Vector3f& p = particles.position[i];
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.x + p.y, 1.0f + 1e-5f) << "inside the triangle";
        // Channel by channel, 200 * 255 / 255 stays 200 and 200 * 0 gives 0, while alpha is 255 on
        // both sides and does not change.
        EXPECT_EQ(particles.color[i], ColorRGBA32(200, 0, 0, 255)) << "the vertex colour multiplied in";
        EXPECT_NEAR(particles.velocity[i].z, 2.0f, 1e-5f) << "along the normal";
    }

    // Without colours a vertex placement keeps the particle's colour.
    Mesh* plain = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, kPrimitiveTriangles);
    module.placementMode = ShapeModule::kVertex;
    module.SetResolvedMesh(plain);
    module.BuildMeshCache();
    particles = ShapeTestParticles(5);
    module.PlaceNewParticles(IdentityMatrix4x4(), Vector3f(1.0f, 1.0f, 1.0f), particles, 0);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(particles.color[i], ColorRGBA32(200, 200, 200, 255));

    // Zero-area triangles only: the first cached triangle every time, on its points.
    Mesh* flat = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2, 2, 1, 0}, kPrimitiveTriangles);
    module.placementMode = ShapeModule::kEdge;
    module.SetResolvedMesh(flat);
    module.BuildMeshCache();
    // With a total area of 0 there is nothing to weight the triangle choice by. The three points
    // lie on the x axis, so y = 0 holds whichever edge is sampled.
    EXPECT_EQ(module.GetTotalArea(), 0.0f);
    particles = ShapeTestParticles(5);
    module.PlaceNewParticles(IdentityMatrix4x4(), Vector3f(1.0f, 1.0f, 1.0f), particles, 0);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(particles.position[i].y, 0.0f);

    // A mesh of lines gives nothing to start on: particles keep the emitter's origin and forward axis.
    Mesh* lines = MakeMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}, kPrimitiveLines);
    module.SetResolvedMesh(lines);
    module.BuildMeshCache();
    // Building the cache from a mesh without triangles also drops the resolved mesh, and the
    // placement below then leaves position and velocity untouched.
    EXPECT_EQ(module.GetResolvedMesh(), nullptr);
    particles = ShapeTestParticles(2);
    module.PlaceNewParticles(IdentityMatrix4x4(), Vector3f(1.0f, 1.0f, 1.0f), particles, 0);
    EXPECT_EQ(particles.position[0], Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(particles.velocity[0], Vector3f(0.0f, 0.0f, 2.0f));
}

TEST_F(ShapeMeshTest, SystemsFollowTheirMeshAndSeed)
{
    Mesh* mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, kPrimitiveTriangles);
    ParticleSystem& system = MakeSystem();
    // Set before the awake step, because AttachMesh reseeds the shape from the settings there.
    system.GetSettings().randomSeed = 9;
    ShapeModule& shape = system.GetShapeModule();
    shape.SetEnabled(true);
    shape.type = ShapeModule::kMeshShape;
    shape.mesh = mesh;
    // This awake mode returns right after the mesh is attached, so neither the transform nor the
    // playback is touched before Play is called below.
    system.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(shape.GetResolvedMesh(), mesh);
    EXPECT_EQ(shape.GetTriangleCache().size(), 1u);
    // The first state word equals the seed until something is drawn, so this check has to come
    // before Emit.
    EXPECT_EQ(shape.GetRandom().x, 9u) << "reseeded from the settings";
    EXPECT_FALSE(mesh->GetUserList().IsListEmpty()) << "among the mesh's users";
    // With no rate, the particles examined are the four that Emit adds. Emit starts them with a
    // zero time step, so they are still on the mesh when their positions are read.
    system.GetEmissionModule().rate.scalar = 0.0f;
    system.Play();
    system.Emit(4);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LE(system.GetMainParticles().position[i].x + system.GetMainParticles().position[i].y, 1.0f + 1e-5f);
}
