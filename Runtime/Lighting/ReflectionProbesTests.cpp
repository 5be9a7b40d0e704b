// The reflection probes' manager over the lighting fixture: the default data, the packed cube probes, each
// renderer's two probes and blend weight, and the realtime update queue (pending requests, the quality level's
// switch, one time-sliced step per frame).
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using LightingTest::LightingFixture;

class ReflectionProbesTest : public LightingFixture {
protected:
    void SetUp() override
    {
        RegisterQualitySettingsClassLifecycle();
        LightingFixture::SetUp();
        m_Quality = ObjectTest::MakeObject<QualitySettings>();
        m_Quality->GetQualitySettings().resize(1);
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, m_Quality);
        m_Probes = GetReflectionProbesPtr();
        ASSERT_NE(m_Probes, nullptr);
    }
    void TearDown() override
    {
        for (const std::unique_ptr<ReflectionProbe>& probe : m_Records)
            m_Probes->RemoveProbe(*probe);
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
        DeleteObject(m_Quality);
        LightingFixture::TearDown();
    }
    // A cube probe at the position with a box of that size, registered.
    ReflectionProbe& AddProbe(const Vector3f& position, float size, int importance = 1, bool boxProjection = false)
    {
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        gameObject.GetTransformPtr()->SetPosition(position);
        m_Records.push_back(std::make_unique<ReflectionProbe>());
        ReflectionProbe& probe = *m_Records.back();
        probe.transform = gameObject.GetTransformPtr();
        probe.boxSize = Vector3f(size, size, size);
        probe.importance = importance;
        probe.boxProjection = boxProjection;
        m_Probes->AddProbe(probe);
        return probe;
    }
    ReflectionProbeBlendResult Find(const AABB& bounds, int usage, const Transform* anchor = nullptr)
    {
        ReflectionProbeBlendResult result;
        InitEmptyProbeBlendData(result);
        m_Probes->FindProbesForRenderer(bounds, anchor, usage, result);
        return result;
    }
    static void ExpectSameInfo(const ReflectionProbeBlendInfo& got, const ReflectionProbeBlendInfo& want)
    {
        EXPECT_EQ(got.boxCenter, want.boxCenter);
        EXPECT_EQ(got.boxExtents, want.boxExtents);
        EXPECT_EQ(got.texture, want.texture);
        EXPECT_EQ(got.hdrDecode, want.hdrDecode);
        EXPECT_EQ(got.position, want.position);
        EXPECT_EQ(got.boxProjection, want.boxProjection);
    }
    void SetRealtimeProbes(bool on) { m_Quality->GetQualitySettings()[0].realtimeReflectionProbes = on ? 1 : 0; }

    QualitySettings* m_Quality = nullptr;
    ReflectionProbes* m_Probes = nullptr;
    std::vector<std::unique_ptr<ReflectionProbe>> m_Records;
};

// With no probe registered the arrays are empty and every usage gets the default data in both slots, weight 1:
// an unbounded box at the origin with the default cubemap's texture (the black cube's while none resolves).
TEST_F(ReflectionProbesTest, WithoutProbesEveryRendererGetsTheDefaultReflection)
{
    auto* cube = ObjectTest::MakeObject<Cubemap>();
    cube->Reset();
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, 0));
    for (SInt32 defaultCube : {SInt32(0), cube->GetInstanceID()}) {
        SCOPED_TRACE(defaultCube);
        m_Probes->SetDefaultReflection(defaultCube, 0.5f);
        EXPECT_TRUE(m_Probes->GetCubeBounds().empty());
        EXPECT_TRUE(m_Probes->GetCubeData().empty());
        const ReflectionProbeBlendResult defaults = m_Probes->GetDefaultReflectionData();
        EXPECT_EQ(defaults.probes[0].texture, defaultCube != 0 ? cube->GetTextureID() : GetBlackCubeTextureID());
        EXPECT_TRUE(std::isinf(defaults.probes[0].boxExtents.x));
        EXPECT_EQ(defaults.probes[0].boxCenter, Vector3f(0, 0, 0));
        for (int usage : {1, 2, 3}) {
            const ReflectionProbeBlendResult result = Find(AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)), usage);
            ExpectSameInfo(result.probes[0], defaults.probes[0]);
            ExpectSameInfo(result.probes[1], defaults.probes[1]);
            EXPECT_EQ(result.weight, 1.0f);
        }
    }
    DeleteObject(cube);
}

// The weights of the selection: each case's probes (centre x, box size, importance), the renderer (centre x,
// extent 1) and usage, the probe expected in slot 0 (-1: the default) and in slot 1, and the weight.
TEST_F(ReflectionProbesTest, TheRendererBlendsItsTwoProbesByOverlapAndImportance)
{
    struct ProbeSpec {
        float x, size;
        int importance;
    };
    struct Case {
        const char* name;
        std::vector<ProbeSpec> probes;
        float rendererX;
        int usage;
        int slot0, slot1;
        float weight;
    };
    const Case kCases[] = {
        // Overlap 1.5 x 2 x 2 = 6 of the renderer's 8; the remainder is the default reflection's.
        {"one probe, usage 2", {{0, 4, 1}}, 1.5f, 2, 0, -1, 0.75f},
        {"one probe, usage 1", {{0, 4, 1}}, 1.5f, 1, 0, -1, 1.0f},
        {"one probe, usage 3", {{0, 4, 1}}, 1.5f, 3, 0, -1, 1.0f},
        {"no overlap", {{10, 4, 1}}, 0.0f, 2, -1, -1, 1.0f},
        // Overlaps 7 and 5: w1 / (w1 + w2).
        {"equal importance", {{-1, 4, 1}, {2, 4, 1}}, 0.25f, 1, 0, 1, 7.0f / 12.0f},
        // The smaller overlap first for its importance: w1 / V.
        {"higher importance", {{-1, 4, 1}, {2, 4, 2}}, 0.25f, 1, 1, 0, 5.0f / 8.0f},
        // Overlaps 8 and 7, the second probe's box inside the first's: 1 - w2 / V.
        {"second inside the first", {{0, 3, 1}, {0, 40, 1}}, 0.75f, 1, 1, 0, 0.125f},
        // Equal overlaps of 8, the nearer centre first, its box inside the second's: w1 / V.
        {"first inside the second", {{0, 4, 1}, {1, 40, 1}}, 0.0f, 1, 0, 1, 1.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const std::unique_ptr<ReflectionProbe>& probe : m_Records)
            m_Probes->RemoveProbe(*probe);
        m_Records.clear();
        for (const ProbeSpec& spec : c.probes)
            AddProbe(Vector3f(spec.x, 0, 0), spec.size, spec.importance);
        const ReflectionProbeBlendResult result = Find(AABB(Vector3f(c.rendererX, 0, 0), Vector3f(1, 1, 1)), c.usage);
        const ReflectionProbeBlendResult defaults = m_Probes->GetDefaultReflectionData();
        const int slots[2] = {c.slot0, c.slot1};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            if (slots[k] < 0) {
                ExpectSameInfo(result.probes[k], defaults.probes[k]);
                continue;
            }
            const ProbeSpec& spec = c.probes[size_t(slots[k])];
            EXPECT_EQ(result.probes[k].boxCenter, Vector3f(spec.x, 0, 0));
            EXPECT_EQ(result.probes[k].boxExtents, Vector3f(spec.size / 2, spec.size / 2, spec.size / 2));
            EXPECT_EQ(result.probes[k].position, Vector3f(spec.x, 0, 0));
            EXPECT_EQ(result.probes[k].texture, GetBlackCubeTextureID());
        }
        EXPECT_FLOAT_EQ(result.weight, c.weight);
    }
}

// Enough candidates for an introspective sort to partition (48), their overlaps chained within the weights'
// tolerance: each probe's weight is within it of its neighbours' but not of those two steps away, so "nearer
// first among equal weights" and "heavier first" go round in a circle (the nearest probe before the next, that
// one before the third, the third heavier than the first). The selection still ends in one order: the probes as
// they come, each the nearer of its equals, so the nearest two take the slots; a more important probe, even the
// lightest, goes before them all.
TEST_F(ReflectionProbesTest, ChainedWeightsOfManyCandidatesStillSortInOneOrder)
{
    constexpr int kChained = 48;
    for (bool withImportant : {false, true}) {
        SCOPED_TRACE(withImportant ? "with a more important probe" : "chained alone");
        for (const std::unique_ptr<ReflectionProbe>& probe : m_Records)
            m_Probes->RemoveProbe(*probe);
        m_Records.clear();
        // Probe i at x = 2i, its whole box inside the renderer: overlap 1 + 0.002 i (steps of 4e-6 squared).
        for (int i = 0; i < kChained; ++i)
            AddProbe(Vector3f(2.0f * float(i), 0, 0), std::cbrt(1.0f + 0.002f * float(i)));
        if (withImportant)
            AddProbe(Vector3f(50, 0, 0), 0.5f, 2);
        const ReflectionProbeBlendResult result = Find(AABB(Vector3f(0, 0, 0), Vector3f(100, 100, 100)), 1);
        const float first = withImportant ? 50.0f : 0.0f;
        const float second = withImportant ? 0.0f : 2.0f;
        EXPECT_EQ(result.probes[0].boxCenter, Vector3f(first, 0, 0));
        EXPECT_EQ(result.probes[1].boxCenter, Vector3f(second, 0, 0));
    }
}

// An anchor carrying its own cube probe gets that probe alone at weight 1 whatever the usage and overlap; an
// anchor without one moves the renderer's box to its position.
TEST_F(ReflectionProbesTest, AnAnchorTakesItsOwnProbeOrMovesTheRenderer)
{
    ReflectionProbe& near = AddProbe(Vector3f(0, 0, 0), 4);
    ReflectionProbe& own = AddProbe(Vector3f(50, 0, 0), 2);
    const AABB renderer(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const ReflectionProbeBlendResult anchored = Find(renderer, 2, own.transform);
    EXPECT_EQ(anchored.probes[0].boxCenter, Vector3f(50, 0, 0));
    ExpectSameInfo(anchored.probes[1], m_Probes->GetDefaultReflectionData().probes[1]);
    EXPECT_EQ(anchored.weight, 1.0f);

    // A plain anchor at x = 1.5: the box meets the near probe as the one-probe case does (6 of 8).
    Vexil::GameObject& anchorObject = RenderingTest::MakeTransformObject(m_Made);
    anchorObject.GetTransformPtr()->SetPosition(Vector3f(1.5f, 0, 0));
    const ReflectionProbeBlendResult moved = Find(renderer, 2, anchorObject.GetTransformPtr());
    EXPECT_EQ(moved.probes[0].boxCenter, near.GetPosition());
    EXPECT_FLOAT_EQ(moved.weight, 0.75f);
}

// Planar probes take slots of their own, in list order between the cube probes: the plane through the probe
// facing along its third axis, its first two axes scaled so that the rectangle's edge is at 1 (a scale near 0
// kept at 0.01), the texture of its mode (a realtime one not yet rendered: the black 2D texture, not the cube) and
// its decode values with its intensity. A cube probe's slot is unchanged by the planar ones around it.
TEST_F(ReflectionProbesTest, PlanarProbesPackTheirPlaneAxesAndTextureBesideTheCubes)
{
    auto* baked = ObjectTest::MakeObject<Texture2D>();
    baked->Reset();
    ASSERT_TRUE(baked->InitTexture(8, 8, kTexFormatRGBA32, 0));
    struct Case {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        SInt32 mode;
        Vector3f normal, axisX, axisY;  // expected
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        // Upright: the plane faces +z; 4 x 2 units, so the axes are a quarter and a half long.
        {Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(4, 2, 1), kReflectionProbeBaked, Vector3f(0, 0, 1),
         Vector3f(0.25f, 0, 0), Vector3f(0, 0.5f, 0)},
        // Turned 90 degrees about x: it faces down, its second axis along +z; a scale of 0.001 is taken as 0.01.
        {Vector3f(0, -1, 0), Quaternionf(h, 0, 0, h), Vector3f(2, 0.001f, 1), kReflectionProbeRealtime,
         Vector3f(0, -1, 0), Vector3f(0.5f, 0, 0), Vector3f(0, 0, 100)},
    };
    ReflectionProbe& cube = AddProbe(Vector3f(5, 0, 0), 2);
    std::vector<ReflectionProbe*> planar;
    for (const Case& c : cases) {
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        Transform* transform = gameObject.GetTransformPtr();
        transform->SetPositionAndRotation(c.position, c.rotation);
        transform->SetLocalScale(c.scale);
        m_Records.push_back(std::make_unique<ReflectionProbe>());
        ReflectionProbe& probe = *m_Records.back();
        probe.transform = transform;
        probe.type = kReflectionProbePlanar;
        probe.mode = c.mode;
        probe.bakedTexture = baked->GetInstanceID();
        probe.intensity = 2.0f;
        m_Probes->AddProbe(probe);
        planar.push_back(&probe);
    }
    AddProbe(Vector3f(-5, 0, 0), 2);
    ASSERT_EQ(m_Probes->GetCubeData().size(), 2u);
    EXPECT_EQ(m_Probes->GetCubeBounds()[size_t(cube.index)].m_Center, Vector3f(5, 0, 0));
    ASSERT_EQ(m_Probes->GetPlanarCount(), 2u);
    ASSERT_EQ(m_Probes->GetPlanarPlanes().size(), 2u);
    const auto near = [](const Vector3f& a, const Vector3f& b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        ASSERT_EQ(planar[i]->index, SInt32(i));
        const ReflectionProbePlane& plane = m_Probes->GetPlanarPlanes()[i];
        const PlanarProbeShaderData& data = m_Probes->GetPlanarData()[i];
        EXPECT_TRUE(near(plane.point, c.position));
        EXPECT_TRUE(near(plane.normal, c.normal));
        EXPECT_TRUE(near(data.axisX, c.axisX));
        EXPECT_TRUE(near(data.axisY, c.axisY));
        const Texture* shown = c.mode == kReflectionProbeBaked ? static_cast<Texture*>(baked) : GetBlackTexture();
        EXPECT_EQ(data.texture, shown->GetTextureID());
        EXPECT_EQ(data.hdrDecode, GetReflectionTextureDecodeValues(shown, 2.0f));
    }
    DeleteObject(baked);
}

// A box-projected probe smaller than the renderer grows to hold it; a renderer of no volume divides by 1e-5, so
// its weight of the overlap (itself clamped to 1e-5) is 1, not infinite.
TEST_F(ReflectionProbesTest, BoxProjectionGrowsTheBoxAndAFlatRendererKeepsAFiniteWeight)
{
    AddProbe(Vector3f(0, 0, 0), 2, 1, true);
    const ReflectionProbeBlendResult grown = Find(AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), 1);
    EXPECT_EQ(grown.probes[0].boxCenter, Vector3f(0.75f, 0, 0));
    EXPECT_EQ(grown.probes[0].boxExtents, Vector3f(1.75f, 1, 1));
    EXPECT_EQ(grown.probes[0].boxProjection, 1.0f);

    AddProbe(Vector3f(0, 0, 0), 6, 0);
    const ReflectionProbeBlendResult flat = Find(AABB(Vector3f(0.5f, 0, 0), Vector3f(0, 0, 0)), 1);
    EXPECT_EQ(flat.probes[0].boxExtents, Vector3f(1, 1, 1));  // the more important probe, not grown past itself
    EXPECT_EQ(flat.weight, 1.0f);
}

// A request while one is pending answers the pending render's ID and queues nothing, unless flag bit 0 asks for
// another; time-sliced requests queue six one-face steps (mode 1) or one (mode 0), then convolve and finish.
TEST_F(ReflectionProbesTest, ASecondRequestWhilePendingQueuesNothingUnlessAskedAgain)
{
    ReflectionProbe& probe = AddProbe(Vector3f(0, 0, 0), 4);
    probe.mode = kReflectionProbeRealtime;
    const SInt32 id = m_Probes->RequestRender(probe, kReflectionProbeIndividualFaces, 0, 0);
    EXPECT_TRUE(probe.pendingRender);
    EXPECT_EQ(m_Probes->GetQueuedCount(), 8u);
    EXPECT_EQ(m_Probes->RequestRender(probe, kReflectionProbeIndividualFaces, 0, 0), id);
    EXPECT_EQ(m_Probes->GetQueuedCount(), 8u);
    m_Probes->RequestRender(probe, kReflectionProbeAllFacesAtOnce, 0, kReflectionProbeRenderAgain);
    EXPECT_EQ(m_Probes->GetQueuedCount(), 11u);

    // Without time slicing: one full update, queued once.
    ReflectionProbe& other = AddProbe(Vector3f(5, 0, 0), 4);
    other.mode = kReflectionProbeRealtime;
    m_Probes->RequestRender(other, kReflectionProbeNoTimeSlicing, 0, 0);
    m_Probes->RequestRender(other, kReflectionProbeNoTimeSlicing, 0, kReflectionProbeRenderAgain);
    EXPECT_EQ(m_Probes->GetQueuedCount(), 12u);
    EXPECT_TRUE(other.needsFullUpdate);
}

// With realtime probes off the steps wait; on, one time-sliced step runs per frame: the six faces (one bit each),
// the convolution and the finish over eight frames, which ends the pending render.
TEST_F(ReflectionProbesTest, OneTimeSlicedStepRunsPerFrameOnlyWithRealtimeProbesOn)
{
    ReflectionProbe& probe = AddProbe(Vector3f(0, 0, 0), 4);
    probe.mode = kReflectionProbeRealtime;
    m_Probes->RequestRender(probe, kReflectionProbeIndividualFaces, 0, 0);
    SetRealtimeProbes(false);
    for (int frame = 0; frame < 3; ++frame)
        m_Probes->Update();
    EXPECT_TRUE(m_Probes->GetExecutedCommands().empty());
    EXPECT_EQ(m_Probes->GetQueuedCount(), 8u);

    SetRealtimeProbes(true);
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(probe.pendingRender);
        m_Probes->Update();
        ASSERT_EQ(m_Probes->GetExecutedCommands().size(), size_t(frame + 1));
        const ProbeUpdateCommand& ran = m_Probes->GetExecutedCommands().back();
        EXPECT_EQ(ran.probe, &probe);
        EXPECT_EQ(ran.type, frame < 6 ? ProbeUpdateCommand::kRenderFaces
                                      : (frame == 6 ? ProbeUpdateCommand::kConvolve : ProbeUpdateCommand::kFinish));
        EXPECT_EQ(ran.faceMask, frame < 6 ? 1 << frame : 63);
    }
    EXPECT_FALSE(probe.pendingRender);
    EXPECT_EQ(m_Probes->GetQueuedCount(), 0u);
    m_Probes->Update();
    EXPECT_EQ(m_Probes->GetExecutedCommands().size(), 8u);
}

// The realtime texture made at a probe's first finish is the manager's: it goes when the probe leaves the list
// (the probe then shows the black cube) and, for a probe still listed, with the manager.
TEST_F(ReflectionProbesTest, AProbesRealtimeTextureGoesWithItsRegistration)
{
    // The render textures alive, the temporaries the blends borrowed (the temporary pool's) destroyed first.
    auto renderTextures = [] {
        GetTemporaryRenderTexturePool().ReleaseAll();
        std::vector<Object*> found;
        FindObjectsOfType(RenderTexture::GetClassIDStatic(), &found, false);
        return found.size();
    };
    SetRealtimeProbes(true);
    ReflectionProbe& probe = AddProbe(Vector3f(0, 0, 0), 4);
    probe.mode = kReflectionProbeRealtime;
    const size_t before = renderTextures();
    m_Probes->RequestRender(probe, kReflectionProbeAllFacesAtOnce, 0, 0);
    while (probe.pendingRender && m_Probes->GetExecutedCommands().size() < 8)
        m_Probes->Update();
    ASSERT_FALSE(probe.pendingRender);
    const SInt32 realtime = probe.realtimeTexture;
    ASSERT_NE(InstanceIDToObject(realtime, kInstanceIDToObjectNoLoad), nullptr);
    EXPECT_EQ(probe.GetTexture(), InstanceIDToObject(realtime, kInstanceIDToObjectNoLoad));
    EXPECT_GT(renderTextures(), before);

    m_Probes->RemoveProbe(probe);
    EXPECT_EQ(InstanceIDToObject(realtime, kInstanceIDToObjectNoLoad), nullptr);
    EXPECT_EQ(probe.GetTexture(), GetBlackCubeTexture());
    // The pair the update borrowed stays pooled for the next probe of its kind.
    const size_t pooled = renderTextures();

    m_Probes->AddProbe(probe);
    m_Probes->RequestRender(probe, kReflectionProbeAllFacesAtOnce, 0, 0);
    for (int frame = 0; frame < 8 && probe.pendingRender; ++frame)
        m_Probes->Update();
    const SInt32 again = probe.realtimeTexture;
    ASSERT_NE(InstanceIDToObject(again, kInstanceIDToObjectNoLoad), nullptr);
    EXPECT_EQ(renderTextures(), pooled + 1);
    CleanupReflectionProbes();
    EXPECT_EQ(InstanceIDToObject(again, kInstanceIDToObjectNoLoad), nullptr);
    EXPECT_EQ(renderTextures(), before);
    InitializeReflectionProbes();
    m_Probes = GetReflectionProbesPtr();
}

}  // namespace
