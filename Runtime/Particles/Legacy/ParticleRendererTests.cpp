// The legacy particle renderer: its texture-sheet table (frames, one tile, silly tile counts), the quads it
// writes (billboards, the sheet frame by age, rotation, the size limit), the back-to-front sort against the
// exchange sort it replaces, the bounds from the emitter, and one draw through the recording device.
#include "Runtime/Particles/Legacy/ParticleRenderer.h"

#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

class LegacyRendererTest : public ParticleTest::ParticleRenderingTest {
protected:
    ParticleRenderer& MakeRenderer(EllipsoidParticleEmitter** emitterOut = nullptr)
    {
        Vexil::GameObject& gameObject = MakeGameObject("LegacyRendered");
        auto* emitter = Make<EllipsoidParticleEmitter>();
        gameObject.AddComponentInternal(emitter);
        auto* renderer = Make<ParticleRenderer>();
        renderer->Reset();
        gameObject.AddComponentInternal(renderer);
        if (emitterOut != nullptr)
            *emitterOut = emitter;
        return *renderer;
    }
    static LegacyParticle At(const Vector3f& position, float size)
    {
        LegacyParticle particle{};
        particle.position = position;
        particle.size = size;
        particle.energy = particle.startEnergy = 1.0f;
        particle.color = ColorRGBA32(255, 255, 255, 255);
        return particle;
    }
};

// The order the exchange sort of the stored form gives: swap a greater key with the next one and step back.
std::vector<int> LegacyExchangeSortOrder(std::vector<float> keys)
{
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    size_t i = 0;
    while (i + 1 < keys.size()) {
        if (keys[i] > keys[i + 1]) {
            std::swap(keys[i], keys[i + 1]);
            std::swap(order[i], order[i + 1]);
            i = i == 0 ? 1 : i - 1;
        } else {
            ++i;
        }
    }
    return order;
}

}  // namespace

TEST_F(LegacyRendererTest, SheetFramesRunLeftToRightThenDown)
{
    ParticleRenderer& renderer = MakeRenderer();
    struct Case {
        int32_t x, y;
        int32_t frames;
    } cases[] = {{4, 2, 8}, {1, 1, 0}, {0, -3, 0}, {65536, 65536, 0}, {3, 1, 3}};
    for (const Case& c : cases) {
        renderer.m_UVAnimation.xTile = c.x;
        renderer.m_UVAnimation.yTile = c.y;
        renderer.GenerateUVFrames();
        EXPECT_EQ(renderer.GetUVFrameCount(), c.frames) << c.x << " x " << c.y;
        EXPECT_EQ(renderer.GetUVFrames() == nullptr, c.frames == 0);
        EXPECT_GE(renderer.m_UVAnimation.xTile, 1);
        EXPECT_GE(renderer.m_UVAnimation.yTile, 1);
    }
    renderer.m_UVAnimation.xTile = 4;
    renderer.m_UVAnimation.yTile = 2;
    renderer.GenerateUVFrames();
    const LegacyUVFrame* frames = renderer.GetUVFrames();
    ASSERT_NE(frames, nullptr);
    EXPECT_FLOAT_EQ(frames[0].x, 0.0f);
    EXPECT_FLOAT_EQ(frames[0].y, 0.5f);
    EXPECT_FLOAT_EQ(frames[0].width, 0.25f);
    EXPECT_FLOAT_EQ(frames[0].height, 0.5f);
    EXPECT_FLOAT_EQ(frames[4].x, 0.0f);
    EXPECT_FLOAT_EQ(frames[4].y, 0.0f);
    EXPECT_FLOAT_EQ(frames[5].x, 0.25f);

    // A newborn particle shows frame 0, one at half its life frame 4.
    LegacyQuadSettings settings;
    settings.frames = frames;
    settings.frameCount = 8;
    LegacyParticle particles[2] = {At(Vector3f(0.0f, 0.0f, -5.0f), 1.0f), At(Vector3f(0.0f, 0.0f, -5.0f), 1.0f)};
    particles[1].energy = 0.5f;
    Matrix4x4f identity;
    identity.SetIdentity();
    LegacyParticleVertex vertices[8];
    WriteLegacyParticleQuads(particles, 2, identity, settings, vertices);
    EXPECT_FLOAT_EQ(vertices[3].uv[0], 0.0f);
    EXPECT_FLOAT_EQ(vertices[3].uv[1], 0.5f);
    EXPECT_FLOAT_EQ(vertices[0].uv[1], 1.0f);
    EXPECT_FLOAT_EQ(vertices[4 + 3].uv[1], 0.0f);
    EXPECT_FLOAT_EQ(vertices[4 + 1].uv[0], 0.25f);

    // Silly tile counts in the stored data: the consistency check keeps them at 1.
    renderer.m_UVAnimation.xTile = 0;
    renderer.m_UVAnimation.cycles = std::numeric_limits<float>::quiet_NaN();
    renderer.CheckConsistency();
    EXPECT_EQ(renderer.m_UVAnimation.xTile, 1);
    EXPECT_EQ(renderer.m_UVAnimation.cycles, 0.0f);
}

TEST_F(LegacyRendererTest, BillboardsRotateAndKeepToTheSizeLimit)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    LegacyQuadSettings settings;
    LegacyParticle particles[3] = {At(Vector3f(1.0f, 2.0f, -5.0f), 2.0f), At(Vector3f(0.0f, 0.0f, -5.0f), 2.0f),
                                   At(Vector3f(0.0f, 0.0f, -10.0f), 100.0f)};
    particles[1].rotation = 1.5707964f;
    settings.sizeLimit = 4.0f;  // a perspective limit of 4 at the far plane, here at 10
    settings.farClip = 10.0f;
    LegacyParticleVertex v[12];
    WriteLegacyParticleQuads(particles, 3, identity, settings, v);
    EXPECT_FLOAT_EQ(v[0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].position.y, 3.0f);
    EXPECT_FLOAT_EQ(v[2].position.x, 2.0f);
    EXPECT_FLOAT_EQ(v[2].position.y, 1.0f);
    EXPECT_FLOAT_EQ(v[0].normal.z, 1.0f);
    // A quarter turn: the first corner (s - k, s + k) h = (1, 1) x 1.
    EXPECT_NEAR(v[4].position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v[4].position.y, 1.0f, 1e-6f);
    // Size 100 at depth 10 is held to the limit there: 4 wide.
    EXPECT_FLOAT_EQ(v[9].position.x - v[8].position.x, 4.0f);
}

TEST_F(LegacyRendererTest, SortMatchesTheExchangeSort)
{
    Matrix4x4f view;
    view.SetIdentity();
    LegacyParticleArray particles(kMemTempAlloc);
    std::vector<float> keys;
    uint32_t random = 7;
    for (int i = 0; i < 300; ++i) {
        random = random * 1664525u + 1013904223u;
        const float z = float((random >> 16) % 20);  // many equal keys
        LegacyParticle particle = At(Vector3f(float(i), 0.0f, z), 1.0f);
        particles.push_back(particle);
        keys.push_back(z);
    }
    const std::vector<int> expected = LegacyExchangeSortOrder(keys);
    SortLegacyParticlesBackToFront(particles, view);
    ASSERT_EQ(particles.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(int(particles[i].position.x), expected[i]) << i;
}

TEST_F(LegacyRendererTest, BoundsFollowTheEmitterAndOneDrawIsMade)
{
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeRenderer(&emitter);
    renderer.UpdateTransformInfo();
    EXPECT_EQ(renderer.GetTransformInfo().worldAABB.m_Extent.x, 0.0f) << "no particles: zero bounds";

    emitter->GetParticles().push_back(At(Vector3f(1.0f, 0.0f, 0.0f), 1.0f));
    emitter->GetParticles().push_back(At(Vector3f(3.0f, 0.0f, 0.0f), 1.0f));
    emitter->GetInfo().worldSpace = true;
    emitter->GetInfo().maxParticleSize = 1.0f;
    for (const LegacyParticle& particle : emitter->GetParticles())
        emitter->GetInfo().bounds.Encapsulate(particle.position);
    renderer.UpdateTransformInfo();
    const AABB& world = renderer.GetTransformInfo().worldAABB;
    EXPECT_FLOAT_EQ(world.m_Center.x, 2.0f);
    EXPECT_NEAR(world.m_Extent.x, 1.0f + 0.70710677f, 1e-6f);
    EXPECT_NEAR(world.m_Extent.y, 0.70710677f, 1e-6f);

    m_Device.draws.clear();
    renderer.Render(0, m_Channels);
    EXPECT_EQ(m_Device.draws.size(), 1u);
    emitter->ClearParticles();
    m_Device.draws.clear();
    renderer.Render(0, m_Channels);
    EXPECT_EQ(m_Device.draws.size(), 0u);
}

TEST_F(LegacyRendererTest, StretchedQuadsAndTrailBounds)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    LegacyQuadSettings settings;
    settings.mode = kLegacyStretched;
    LegacyParticle particles[2] = {At(Vector3f(0.0f, 0.0f, -5.0f), 1.0f), At(Vector3f(0.0f, 0.0f, -5.0f), 1.0f)};
    particles[1].velocity = Vector3f(1.0f, 0.0f, 0.0f);
    LegacyParticleVertex v[8];
    WriteLegacyParticleQuads(particles, 2, identity, settings, v);
    // At rest: a quad of no length (nothing visible).
    EXPECT_FLOAT_EQ(v[0].position.x, v[1].position.x);
    EXPECT_FLOAT_EQ(v[0].position.y, v[1].position.y);
    // Moving right at 1: the head at size x length scale (2) ahead, half a size wide.
    EXPECT_FLOAT_EQ(v[5].position.x - v[4].position.x, 2.0f);
    EXPECT_FLOAT_EQ(v[4].position.y - v[7].position.y, 1.0f);

    // The trail mode's bounds reach back along each trail; the stretched mode's do not.
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeRenderer(&emitter);
    LegacyParticle moving = At(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    moving.velocity = Vector3f(2.0f, 0.0f, 0.0f);
    emitter->GetParticles().push_back(moving);
    emitter->GetInfo().worldSpace = true;
    emitter->GetInfo().bounds.Encapsulate(moving.position);
    renderer.m_StretchParticles = kLegacyStretched;
    renderer.UpdateTransformInfo();
    EXPECT_FLOAT_EQ(renderer.GetTransformInfo().worldAABB.m_Extent.x, 0.0f);
    renderer.m_StretchParticles = kLegacyStretchedTrail;
    renderer.UpdateTransformInfo();
    // len = 0 + 2 x 1 / 2 = 1: the trail ends at x = -2.
    EXPECT_FLOAT_EQ(renderer.GetTransformInfo().worldAABB.m_Center.x, -1.0f);
    EXPECT_FLOAT_EQ(renderer.GetTransformInfo().worldAABB.m_Extent.x, 1.0f);
}

namespace {

// The first stored form of the renderer: the renderer part, the scales and the size limit, then only the sheet's
// x tiles as an animated texture count.
struct ParticleRendererVersionOne {
    ParticleRenderer* renderer = nullptr;
    float cameraVelocityScale = 0.25f, lengthScale = 3.0f, velocityScale = 0.5f, maxParticleSize = 0.75f;
    int32_t stretchParticles = 1;
    int32_t animatedTextureCount = 6;
    static const char* GetTypeString() { return "ParticleRenderer"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.DeclareVersion(1);
        renderer->Renderer::Transfer(transfer);
        transfer.Transfer(cameraVelocityScale, "m_CameraVelocityScale");
        transfer.Transfer(stretchParticles, "m_StretchParticles", 0x800);
        transfer.Transfer(lengthScale, "m_LengthScale", 0x800);
        transfer.Transfer(velocityScale, "m_VelocityScale");
        transfer.Transfer(maxParticleSize, "m_MaxParticleSize");
        transfer.Transfer(animatedTextureCount, "m_AnimatedTextureCount");
    }
};

TEST_F(LegacyRendererTest, TheFirstStoredFormReadsItsAnimatedTextureCountAsTheSheetsXTiles)
{
    ParticleRenderer& source = MakeRenderer();
    ParticleRendererVersionOne old;
    old.renderer = &source;
    TypeTree tree;
    SerializationTest::GenerateTypeTree(old, "ParticleRenderer", tree);
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(old, "ParticleRenderer");

    ParticleRenderer& read = MakeRenderer();
    LogCapture log;
    ObjectTest::ReadObjectChecked(read, bytes, tree);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(read.m_UVAnimation.xTile, 6);
    EXPECT_EQ(read.m_UVAnimation.yTile, 1);  // the default, untouched
    EXPECT_EQ(read.m_StretchParticles, 1);
    EXPECT_FLOAT_EQ(read.m_LengthScale, 3.0f);
    EXPECT_FLOAT_EQ(read.m_MaxParticleSize, 0.75f);
    EXPECT_FLOAT_EQ(read.m_CameraVelocityScale, 0.25f);
}

}  // namespace
