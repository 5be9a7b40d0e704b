// Particle geometry: billboard corners, uvs and normals; stretched, horizontal and vertical quads; the size
// limit; texture-sheet cells; sort keys that stay defined for any distance; and the in-place sort's orders.
#include "Runtime/Particles/ParticleGeometry.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Identity for both matrices makes simulation space and view space the same, so expected corners
// follow directly from the positions given to the particle.
Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Builds a single particle with every array set explicitly. Lifetime equals startLifetime, which
// is a normalized age of 0, and the odd colour (10, 20, 30, 40) shows up in the vertices when no
// colour array is passed.
ParticleArrays OneParticle(const Vector3f& position, float size, float rotation = 0.0f)
{
    ParticleArrays particles;
    particles.Resize(1);
    particles.position[0] = position;
    particles.velocity[0] = particles.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.rotation[0] = rotation;
    particles.size[0] = size;
    particles.color[0] = ColorRGBA32(10, 20, 30, 40);
    particles.randomSeed[0] = 0;
    particles.lifetime[0] = particles.startLifetime[0] = 1.0f;
    return particles;
}

void ExpectNear(const Vector3f& a, const Vector3f& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// Fixes the corner order the quad draw relies on: top left, top right, bottom right, bottom left,
// with v = 1 along the top edge. A size of 1 puts the corners 0.5 from the centre.
TEST(ParticleGeometry, BillboardCornersUVsAndFlatNormals)
{
    const ParticleArrays particles = OneParticle(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    ParticleQuadVertex quad[4];
    ParticleQuadSettings settings;
    // ASSERT rather than EXPECT, because the loop below reads the quad, which stays uninitialised
    // if nothing was written. Null colours and sizes make the writer take both from the particle's
    // own arrays.
    ASSERT_EQ(WriteParticleQuads(particles, 0, 1, nullptr, nullptr, nullptr, Identity(), Identity(), settings, quad),
              1u);
    const Vector3f corners[4] = {{-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        ExpectNear(quad[k].position, corners[k], "corner");
        EXPECT_EQ(quad[k].uv[0], uvs[k][0]);
        EXPECT_EQ(quad[k].uv[1], uvs[k][1]);
        // Without a sheet the tangent repeats the uv and the blend is 0, so a shader that mixes
        // two frames still ends up with the plain texture.
        EXPECT_EQ(quad[k].tangent[0], uvs[k][0]);
        EXPECT_EQ(quad[k].tangent[2], 0.0f);
        EXPECT_EQ(quad[k].color, ColorRGBA32(10, 20, 30, 40));
        ExpectNear(quad[k].normal, Vector3f(0.0f, 0.0f, 1.0f), "normal direction 1 faces the camera");
    }
    // At normal direction 0 the normal points from the centre to the corner: (-0.5, 0.5, 0)
    // divided by its length 0.7071 gives x = -0.7071 and z = 0.
    settings.normalDirection = 0.0f;
    WriteParticleQuads(particles, 0, 1, nullptr, nullptr, nullptr, Identity(), Identity(), settings, quad);
    EXPECT_NEAR(quad[0].normal.x, -0.7071f, 1e-4f) << "spread like a sphere";
    EXPECT_NEAR(quad[0].normal.z, 0.0f, 1e-4f);
    // Mesh mode has no quads, so the writer must answer 0 and the caller can tell that nothing
    // went into the buffer.
    settings.renderMode = kParticleRenderMesh;
    EXPECT_EQ(WriteParticleQuads(particles, 0, 1, nullptr, nullptr, nullptr, Identity(), Identity(), settings, quad),
              0u);
}

// Vertices 0 and 1 share one long side of a stretched quad, as do 3 and 2. With no velocity there
// is no direction to stretch along, so both pairs collapse to a point each.
TEST(ParticleGeometry, StretchedParticleAtRestIsZeroLength)
{
    const ParticleArrays particles = OneParticle(Vector3f(1.0f, 2.0f, -5.0f), 1.0f);
    ParticleQuadSettings settings;
    settings.renderMode = kParticleRenderStretch;
    ParticleQuadVertex quad[4];
    WriteParticleQuads(particles, 0, 1, nullptr, nullptr, nullptr, Identity(), Identity(), settings, quad);
    ExpectNear(quad[0].position, quad[1].position, "head and tail coincide");
    ExpectNear(quad[2].position, quad[3].position, "head and tail coincide");

    // velocityScale and cameraVelocityScale stay at 0, so the speed of 2 gives only the direction.
    // The positive x difference also says that vertex 0 is the leading end.
    ParticleArrays moving = OneParticle(Vector3f(0.0f, 0.0f, -5.0f), 1.0f);
    moving.velocity[0] = Vector3f(2.0f, 0.0f, 0.0f);
    WriteParticleQuads(moving, 0, 1, nullptr, nullptr, nullptr, Identity(), Identity(), settings, quad);
    // length scale 2 x size 1: the tail is 2 units behind along the velocity.
    EXPECT_NEAR(quad[0].position.x - quad[1].position.x, 2.0f, 1e-5f);
}

TEST(ParticleGeometry, HorizontalBillboardLiesInTheXZPlane)
{
    const ParticleArrays particles = OneParticle(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    ParticleQuadSettings settings;
    settings.renderMode = kParticleRenderHorizontalBillboard;
    ParticleQuadVertex quad[4];
    WriteParticleQuads(particles, 0, 1, nullptr, nullptr, nullptr, Identity(), Identity(), settings, quad);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(quad[k].position.y, 0.0f, 1e-6f);
    // In this mode the size is the quad's diagonal, not its side: a side of 0.7071 times the
    // square root of 2 is 1.
    EXPECT_NEAR(Magnitude(quad[0].position - quad[1].position), 0.7071f, 1e-4f);
    EXPECT_NEAR(Magnitude(quad[1].position - quad[2].position), 0.7071f, 1e-4f);

    // Reuses the particle at the origin, so a z of 0 on the four corners means the quad stands in
    // the view plane.
    settings.renderMode = kParticleRenderVerticalBillboard;
    WriteParticleQuads(particles, 0, 1, nullptr, nullptr, nullptr, Identity(), Identity(), settings, quad);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(quad[k].position.z, 0.0f, 1e-6f) << "upright, facing the camera's direction";
}

TEST(ParticleGeometry, PerspectiveSizeLimitGrowsWithDepth)
{
    // A view 2 wide at a near plane of 1, half of it at most: 1 unit per unit of depth.
    const float limit = ComputeParticleSizeLimit(false, 2.0f, 1.0f, 0.5f);
    // 2 x 0.5 / 1 = 1. The result is a factor per unit of depth, not yet a size.
    EXPECT_FLOAT_EQ(limit, 1.0f);
    // The particle asks for size 100 at z = -10, where the limit allows 1 x 10 = 10, so the width
    // measured below comes from the limit alone.
    const ParticleArrays particles = OneParticle(Vector3f(0.0f, 0.0f, -10.0f), 100.0f);
    ParticleQuadSettings settings;
    settings.sizeLimit = limit;
    ParticleQuadVertex quad[4];
    WriteParticleQuads(particles, 0, 1, nullptr, nullptr, nullptr, Identity(), Identity(), settings, quad);
    EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 10.0f, 1e-4f) << "half the view's width at depth 10";
    // An orthographic view has the same width at any depth, so the near plane of 0.3 plays no
    // part: 4 x 0.5 = 2.
    EXPECT_FLOAT_EQ(ComputeParticleSizeLimit(true, 4.0f, 0.3f, 0.5f), 2.0f);
}

// The frame value 0.6 in a sheet of 4 cells lands at 2.4: cell 2 is shown and the fraction 0.4 is
// the blend towards cell 3.
TEST(ParticleGeometry, TextureSheetCells)
{
    float uv[4][2], next[4][2], blend = 0.0f;
    ComputeSheetUVs(2, 2, 0.6f, uv, next, blend);
    EXPECT_NEAR(blend, 0.4f, 1e-5f);
    // Frame 2: column 0, row 1 (the lower half).
    const float frame2[4][2] = {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f}};
    // Rows are counted from the top while v grows upwards, so row 1 covers v from 0 to 0.5. Frame
    // 3 is its right-hand cell.
    const float frame3[4][2] = {{0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.0f}, {0.5f, 0.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(uv[k][0], frame2[k][0]);
        EXPECT_FLOAT_EQ(uv[k][1], frame2[k][1]);
        EXPECT_FLOAT_EQ(next[k][0], frame3[k][0]);
        EXPECT_FLOAT_EQ(next[k][1], frame3[k][1]);
    }
}

// Converting a float outside the int32 range, or NaN, to an integer is undefined in C++, so the
// key function has to settle these inputs before it casts.
TEST(ParticleGeometry, SortKeysStayDefinedForAnyDistance)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int32_t key;
    };
    // 0.5 x 40000 = 20000 is the ordinary case. The huge and infinite values must stop at the ends
    // of the range, keeping their sign.
    const Case cases[] = {
        {0.5f, 20000},
        {-0.5f, -20000},
        {1e30f, std::numeric_limits<int32_t>::max()},
        {-1e30f, std::numeric_limits<int32_t>::min()},
        {inf, std::numeric_limits<int32_t>::max()},
        {-inf, std::numeric_limits<int32_t>::min()},
        {nan, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParticleSortKey(c.value), c.key) << c.value;

    ParticleArrays particles;
    particles.Resize(4);
    // ParticleSortKey turns these depths into the int32 maximum, 0, the int32 minimum and 120000,
    // so ascending keys visit the particles as 2, 1, 3, 0.
    const float depths[4] = {1e30f, nan, -1e30f, 3.0f};
    for (size_t i = 0; i < 4; ++i) {
        particles.position[i] = Vector3f(float(i), 0.0f, depths[i]);
        particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.rotation[i] = particles.size[i] = 0.0f;
        particles.color[i] = ColorRGBA32(0, 0, 0, 0);
        // The seed carries the original index, which makes the permutation readable after the sort
        // has moved everything.
        particles.randomSeed[i] = uint32_t(i);
        particles.lifetime[i] = particles.startLifetime[i] = 1.0f;
    }
    SortParticles(particles, kParticleSortByDistance, Identity(), nullptr, nullptr);
    const uint32_t expected[4] = {2, 1, 3, 0};  // farthest (most negative z) first
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(particles.randomSeed[i], expected[i]) << i;
}

TEST(ParticleGeometry, AgeSortsPutYoungestOrOldestFirst)
{
    ParticleArrays particles;
    particles.Resize(3);
    std::vector<ColorRGBA32> colors(3);
    const float lifetimes[3] = {0.5f, 0.9f, 0.1f};  // ages 0.5, 0.1, 0.9
    // The seed and the red channel of the separate colour array both hold the original index, so a
    // colour left behind by the sort would no longer match its particle.
    for (size_t i = 0; i < 3; ++i) {
        particles.position[i] = particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.rotation[i] = particles.size[i] = 0.0f;
        particles.color[i] = ColorRGBA32(0, 0, 0, 0);
        colors[i] = ColorRGBA32(uint8_t(i), 0, 0, 0);
        particles.randomSeed[i] = uint32_t(i);
        particles.lifetime[i] = lifetimes[i];
        particles.startLifetime[i] = 1.0f;
    }
    // With ages 0.5, 0.1 and 0.9 the youngest-first order is 1, 0, 2, so the ends hold seeds 1 and
    // 2.
    SortParticles(particles, kParticleSortYoungestFirst, Identity(), colors.data(), nullptr);
    EXPECT_EQ(particles.randomSeed[0], 1u);
    EXPECT_EQ(particles.randomSeed[2], 2u);
    EXPECT_EQ(colors[0].r, 1) << "the colours move with their particles";
    // Sorts the arrays as the previous call left them, not the original order, and expects the
    // ends to change places.
    SortParticles(particles, kParticleSortOldestFirst, Identity(), colors.data(), nullptr);
    EXPECT_EQ(particles.randomSeed[0], 2u);
    EXPECT_EQ(particles.randomSeed[2], 1u);
}

}  // namespace

// Traces one mesh copy through the layout, rotation, scale, tint and index offset, then a second
// copy through the fallback axis and the absent tangents.
TEST(ParticleMeshGeometry, OneParticleTurnsScalesTintsAndOffsetsItsMesh)
{
    ParticleMeshSource mesh;
    mesh.positions = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    mesh.normals = {Vector3f(1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)};
    mesh.colors = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 127, 255, 255), ColorRGBA32(255, 0, 0, 0)};
    mesh.uvs[0] = {0.25f, 0.75f, 1, 0, 0, 1};
    mesh.indices = {0, 1, 2};
    // The shader asks for normals and uv 1, which no mesh has: channels up to uv 0 only.
    const ParticleMeshLayout layout = MakeParticleMeshLayout((1u << 0) | (1u << 1) | (1u << 3) | (1u << 4), &mesh, 1);
    EXPECT_TRUE(layout.normals);
    EXPECT_FALSE(layout.tangents);
    EXPECT_EQ(layout.uvChannels, 1);
    // Bit 2, the colour, is in the mask although the shader did not ask for it: the layout writes
    // it for any shader. Bit 4 is dropped because the mesh has no second uv channel.
    EXPECT_EQ(layout.ChannelMask(), (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3));
    ASSERT_EQ(layout.Stride(), 12u + 12u + 4u + 8u);

    std::vector<uint8_t> out(3 * layout.Stride());
    uint16_t indices[3];
    // A quarter turn about z, size 2, at (1, 2, 3); the axis is normalised.
    WriteParticleMesh(mesh, layout, Vector3f(1, 2, 3), Vector3f(0, 0, 5), 1.5707964f, 2.0f,
                      ColorRGBA32(255, 128, 0, 255), out.data(), indices, 40);
    struct Vertex {
        Vector3f position, normal;
        ColorRGBA32 color;
        float uv[2];
    };
    // The struct mirrors the packed layout of position, normal, colour and one uv pair. Padding
    // would shift the fields that memcpy fills, so the size is pinned to the stride.
    static_assert(sizeof(Vertex) == 36);
    Vertex v[3];
    std::memcpy(v, out.data(), sizeof v);
    // Vertex (1, 0, 0) turns to (0, 1, 0), doubles to (0, 2, 0) and moves by (1, 2, 3) to (1, 4,
    // 3). The vertex on the axis is only scaled and moved.
    const Vector3f expected[3] = {Vector3f(1, 4, 3), Vector3f(-1, 2, 3), Vector3f(1, 2, 5)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i].position.x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(v[i].position.y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(v[i].position.z, expected[i].z, 1e-5f) << i;
        EXPECT_NEAR(v[i].normal.x, 0.0f, 1e-5f) << "normals turn, unscaled";
        EXPECT_NEAR(v[i].normal.y, 1.0f, 1e-5f);
        EXPECT_EQ(indices[i], 40 + i);
    }
    // (mesh + 1) x particle >> 8 per channel.
    EXPECT_EQ(v[0].color.r, 255);
    // Adding 1 makes white neutral: (255 + 1) x 128 >> 8 = 128. For the second vertex (127 + 1) x
    // 128 >> 8 = 64.
    EXPECT_EQ(v[0].color.g, 128);
    EXPECT_EQ(v[1].color.g, 64);
    EXPECT_EQ(v[1].color.b, 0);
    EXPECT_EQ(v[2].color.a, 0);
    EXPECT_EQ(v[0].uv[0], 0.25f);
    EXPECT_EQ(v[2].uv[1], 1.0f);

    // A zero axis turns about y; tangents bring normals, and a mesh without them writes zeros.
    const ParticleMeshLayout tangents = MakeParticleMeshLayout((1u << 0) | (1u << 7), &mesh, 1);
    EXPECT_TRUE(tangents.normals);
    EXPECT_TRUE(tangents.tangents);
    EXPECT_EQ(tangents.uvChannels, 0);
    std::vector<uint8_t> turned(3 * tangents.Stride());
    WriteParticleMesh(mesh, tangents, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 3.1415927f, 1.0f,
                      ColorRGBA32(255, 255, 255, 255), turned.data(), indices, 0);
    Vector3f p0;
    std::memcpy(&p0, turned.data(), sizeof p0);
    EXPECT_NEAR(p0.x, -1.0f, 1e-5f) << "half a turn about y";
    float tangent[4];
    // With no uv channel the tangent follows position (12), normal (12) and colour (4), so it
    // starts at byte 28.
    std::memcpy(tangent, turned.data() + 12 + 12 + 4, sizeof tangent);
    EXPECT_EQ(tangent[0] + tangent[1] + tangent[2] + tangent[3], 0.0f);
}

TEST(ParticleMeshGeometry, ParticlesPickAmongTheMeshesBySeed)
{
    // One mesh, or none, gives index 0 whatever the seed is.
    EXPECT_EQ(PickParticleMesh(12345, 1), 0);
    EXPECT_EQ(PickParticleMesh(12345, 0), 0);
    int counts[3] = {0, 0, 0};
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        // The unsigned product wraps modulo 2^32, and its odd factor keeps the 3000 seeds distinct
        // while spreading them over the whole range.
        const int pick = PickParticleMesh(seed * 2654435761u, 3);
        // These two stop the test before an index outside 0 to 2 could reach counts.
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        ++counts[pick];
    }
    for (int count : counts)
        EXPECT_GT(count, 800) << "each of three meshes about a third of the time";
    // The pick depends on nothing but the seed and the count, so a particle keeps its mesh from
    // one frame to the next.
    EXPECT_EQ(PickParticleMesh(77, 3), PickParticleMesh(77, 3));
}
