/*
 * Exercises the renderer component: its packed sort key, lightmap and material slots, subset
 * indices, scene membership, bounds and serialization. Most tests take a renderer from the shared
 * scene fixture, change it through its setters, then read the result back from the renderer or
 * from its scene node. Bounds and registration changes reach the scene late, so a test has to run
 * RecalculateDirtyBounds or UpdatePendingRenderers before it looks there. Hook tables and the
 * message list outlive a single step, so tests that install hooks reset them, and messages are
 * cleared before the step under test.
 */
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Renderers/RendererBounds.h"
#include "Runtime/Renderers/RendererMaterialHooks.h"
#include "Runtime/Renderers/TestSupport/PlainRendererTestSupport.h"
#include "Runtime/Renderers/TestSupport/RendererTestSupport.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/TransferFlags.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RendererTest;

namespace {

// Copies the indices into a vector so that a whole list can be compared with a literal one in a
// single expectation.
std::vector<UInt32> SubsetsOf(const Renderer& renderer)
{
    return std::vector<UInt32>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end());
}

// Compares with a tolerance because a quarter turn built from a float pi / 2 leaves small rounding
// errors in the rotated boxes. Each axis has its own expectation, so a failure names the component
// that is off.
void ExpectVector(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

// Layer and order are each shifted up by 32768 into an unsigned 16-bit half, layer on top, so
// comparing keys as plain integers sorts by layer first and then by order. Layer 1 with order -1
// gives 32769 in the high half and 32767 in the low one. The two extreme rows show that neither
// half spills into the other.
TEST(RendererSortKey, PacksLayerValueAndOrderAroundTheirMiddles)
{
    struct Case {
        int layer, order;
        uint32_t key;
    };
    const Case kCases[] = {
        {0, 0, 0x80008000u},
        {1, -1, (32769u << 16) + 32767u},
        {-32768, -32768, 0u},
        {32767, 32767, 0xFFFFFFFFu},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + std::to_string(c.order));
        EXPECT_EQ(MakeRendererSortKey(c.layer, c.order), c.key);
    }
}

TEST(BaseRendererLightmapIndex, OutOfRangeValuesMeanNotLightmappedAndAreLogged)
{
    struct Case {
        int value;
        int readBack;
        bool logged;
    };
    // 65534 is the highest usable index. 65535 and -1 both read back as -1 without a message,
    // while 65536 and -2 read back the same way but are logged.
    const Case kCases[] = {{-1, -1, false},    {0, 0, false},     {65534, 65534, false},
                           {65535, -1, false}, {65536, -1, true}, {-2, -1, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        RendererTest::PlainRenderer renderer(kRendererIntermediate, 0);
        // Slot 1 is filled first to show that a good or refused value written to slot 0 leaves its
        // neighbour alone.
        renderer.SetLightmapIndexInt(7, 1);
        LogCapture log;
        renderer.SetLightmapIndexInt(c.value, 0);
        const std::string text = log.Stop();
        EXPECT_EQ(renderer.GetLightmapIndexInt(0), c.readBack);
        EXPECT_EQ(renderer.GetLightmapIndexInt(1), 7);
        EXPECT_EQ(LogCapture::CountOccurrences(text, "Lightmap index must be less than 65535"), c.logged ? 1 : 0);
    }
}

using RendererComponent = RendererSceneTest;

TEST_F(RendererComponent, SortingOrderAndLayerChangeTheKey)
{
    TestRenderer& renderer = MakeRenderer("r");
    EXPECT_EQ(renderer.GetSortKey(), kDefaultRendererSortKey);
    renderer.SetSortingOrder(-1);
    EXPECT_EQ(renderer.GetSortKey(), 0x80007FFFu);
    // Setting the same order again must give the same key: the order replaces the low half and is
    // not added to it.
    renderer.SetSortingOrder(-1);
    EXPECT_EQ(renderer.GetSortKey(), 0x80007FFFu);
}

TEST_F(RendererComponent, SubsetIndicesFollowTheMaterialCount)
{
    TestRenderer& renderer = MakeRenderer("r");
    EXPECT_EQ(renderer.GetMaterialCount(), 1);  // reset gives one slot
    EXPECT_FALSE(renderer.IsStaticBatched());
    EXPECT_EQ(renderer.GetSubsetIndex(0), 0);

    // Setting one entry makes the renderer statically batched with the identity list around it.
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(1, 7);
    EXPECT_EQ(SubsetsOf(renderer), (std::vector<UInt32>{0, 7}));
    renderer.SetSubsetIndex(0, 5);

    // Growing keeps the entries already set and gives each new slot its own index, so {5, 7}
    // becomes {5, 7, 2, 3}. Shrinking cuts from the end.
    renderer.SetMaterialCount(4);
    EXPECT_EQ(SubsetsOf(renderer), (std::vector<UInt32>{5, 7, 2, 3}));
    EXPECT_EQ(renderer.GetSubsetIndex(1), 7);
    renderer.SetMaterialCount(1);
    EXPECT_EQ(SubsetsOf(renderer), (std::vector<UInt32>{5}));

    renderer.ClearSubsetIndices();
    EXPECT_FALSE(renderer.IsStaticBatched());
    EXPECT_EQ(renderer.GetSubsetIndex(0), 0);
}

TEST_F(RendererComponent, InstantiatedMaterialGrowsTheListToItsSlot)
{
    TestRenderer& renderer = MakeRenderer("r");
    renderer.SetMaterial(PPtr<Material>::FromInstanceID(40), 0);

    // Without a materials library there is no instance: nothing changes.
    EXPECT_TRUE(renderer.GetInstantiatedMaterial(3).IsNull());
    EXPECT_EQ(renderer.GetMaterialCount(), 1);

    SetRendererMaterialHooks({.instantiateMaterial = [](Renderer&, SInt32 material) {
        return material == 0 ? SInt32(90) : SInt32(material + 1);
    }});
    EXPECT_EQ(renderer.GetInstantiatedMaterial(3).GetInstanceID(), 90);
    EXPECT_EQ(renderer.GetMaterialCount(), 4);
    EXPECT_EQ(renderer.GetMaterial(3).GetInstanceID(), 90);
    EXPECT_EQ(renderer.GetMaterial(1).GetInstanceID(), 0);
    EXPECT_EQ(renderer.GetInstantiatedMaterial(0).GetInstanceID(), 41);
    EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), 41);
    ResetSeamTable<RendererMaterialHooks>();
}

TEST_F(RendererComponent, DisablingLeavesAtOnceAndEnablingJoinsAtTheNextUpdate)
{
    TestRenderer& renderer = MakeRenderer("r");
    ASSERT_TRUE(renderer.IsInScene());
    // Called directly, without a camera cull, so that the renderer counts as visible and leaving
    // the scene has something to report.
    renderer.BecameVisible();
    g_Messages.clear();

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(Scene().GetNodeCount(), 0u);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"invisible r"}));
    EXPECT_FALSE(renderer.IsVisibleInScene());

    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::UpdatePendingRenderers();
    // An assertion, since the handle indexes the node array on the next line and GetNode checks no
    // range.
    ASSERT_TRUE(renderer.IsInScene());
    EXPECT_EQ(Scene().GetNode(renderer.GetSceneHandle()).renderer, static_cast<BaseRenderer*>(&renderer));

    // Deactivating the game object removes the node too; activating it registers again.
    renderer.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_FALSE(renderer.IsInScene());
    renderer.GetGameObject().Activate();
    Renderer::UpdatePendingRenderers();
    EXPECT_TRUE(renderer.IsInScene());
}

TEST_F(RendererComponent, WorldBoundsFollowTheTransform)
{
    TestRenderer& renderer = MakeRenderer("r", Vector3f(1, 2, 3));
    renderer.m_LocalBounds = AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    // The box was written straight into the field, which tells the scene nothing, so the node has
    // to be queued by hand.
    renderer.MarkSceneNodeDirty();
    Scene().RecalculateDirtyBounds();
    const SceneHandle handle = renderer.GetSceneHandle();
    ExpectVector(Scene().GetBounds()[handle].m_Center, Vector3f(2, 2, 3));
    ExpectVector(Scene().GetBounds()[handle].m_Extent, Vector3f(1, 2, 3));

    // A quarter turn about z swaps the x and y extents; the move reaches the node through the dirty list.
    Transform& transform = TransformOf(renderer.GetGameObject());
    transform.SetLocalRotation(EulerToQuaternion(Vector3f(0, 0, float(M_PI / 2))));
    EXPECT_EQ(Scene().GetNode(handle).dirty, 1);
    Scene().RecalculateDirtyBounds();
    EXPECT_EQ(Scene().GetNode(handle).dirty, 0);
    // The local centre (1, 0, 0) turns to (0, 1, 0) and is added to the position (1, 2, 3), giving
    // (1, 3, 3).
    ExpectVector(Scene().GetBounds()[handle].m_Center, Vector3f(1, 3, 3));
    ExpectVector(Scene().GetBounds()[handle].m_Extent, Vector3f(2, 1, 3));
}

// The device layer's bounds questions about a game object, answered by its first renderer through the hooks.
TEST_F(RendererComponent, TheBoundsHooksAnswerTheFirstRendererFreshAfterAMove)
{
    SetGfxRenderingHooks(
        {.rendererWorldAABB = &GetFirstRendererWorldAABB, .rendererLocalAABB = &GetFirstRendererLocalAABB});
    // The reset sits in a destructor because a failed ASSERT returns from the test early, and the
    // hooks would otherwise stay installed for later tests.
    struct Reset {
        ~Reset() { ResetSeamTable<GfxRenderingHooks>(); }
    } reset;

    // Starts with non-zero values so that the check below proves the failed query cleared the
    // extent.
    AABB box(Vector3f(7, 7, 7), Vector3f(7, 7, 7));
    Vexil::GameObject& bare = MakeGameObject("bare");
    EXPECT_FALSE(GetRendererWorldBounds(bare, box));
    ExpectVector(box.m_Extent, Vector3f(0, 0, 0));
    EXPECT_FALSE(CalculateRendererLocalBounds(bare, box));

    TestRenderer& renderer = MakeRenderer("r", Vector3f(1, 2, 3));
    renderer.m_LocalBounds = AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    renderer.SetTransformDirty();
    ASSERT_TRUE(GetRendererWorldBounds(renderer.GetGameObject(), box));
    ExpectVector(box.m_Center, Vector3f(2, 2, 3));
    ExpectVector(box.m_Extent, Vector3f(1, 2, 3));

    // Moved and turned a quarter about z: both answers come from the refreshed transform information (a stale
    // local-to-world matrix would move the local box off its place).
    Transform& transform = TransformOf(renderer.GetGameObject());
    transform.SetPosition(Vector3f(-4, 0, 0));
    transform.SetLocalRotation(EulerToQuaternion(Vector3f(0, 0, float(M_PI / 2))));
    // The local query comes first on purpose: a world query before it would already have refreshed
    // the transform information and hidden a stale matrix.
    ASSERT_TRUE(CalculateRendererLocalBounds(renderer.GetGameObject(), box));
    ExpectVector(box.m_Center, Vector3f(1, 0, 0));
    ExpectVector(box.m_Extent, Vector3f(1, 2, 3));
    ASSERT_TRUE(GetRendererWorldBounds(renderer.GetGameObject(), box));
    ExpectVector(box.m_Center, Vector3f(-4, 1, 0));
    ExpectVector(box.m_Extent, Vector3f(2, 1, 3));

    // A renderer with empty bounds counts as none.
    renderer.m_LocalBounds = AABB(Vector3f(1, 0, 0), Vector3f(0, 0, 0));
    renderer.SetTransformDirty();
    EXPECT_FALSE(GetRendererWorldBounds(renderer.GetGameObject(), box));
    EXPECT_FALSE(CalculateRendererLocalBounds(renderer.GetGameObject(), box));
}

TEST_F(RendererComponent, StaticBatchedRendererWithoutRootUsesTheIdentityTransform)
{
    TestRenderer& renderer = MakeRenderer("r", Vector3f(5, 0, 0));
    // Writing 0 to slot 0 equals the identity mapping, yet it still makes the renderer statically
    // batched. Its own position (5, 0, 0) then no longer counts, and the box is centred at x = 0
    // until a batch root is set.
    renderer.SetSubsetIndex(0, 0);
    EXPECT_NE(&renderer.GetRenderingTransform(), &TransformOf(renderer.GetGameObject()));
    renderer.SetTransformDirty();
    EXPECT_EQ(renderer.GetWorldAABB().m_Center.x, 0.0f);

    Vexil::GameObject& root = MakeGameObject("root");
    TransformOf(root).SetPosition(Vector3f(0, 9, 0));
    renderer.SetStaticBatchRoot(&TransformOf(root));
    renderer.SetTransformDirty();
    EXPECT_EQ(renderer.GetWorldAABB().m_Center.y, 9.0f);
}

TEST_F(RendererComponent, FieldsSurviveAWriteAndARead)
{
    TestRenderer& source = MakeRenderer("a");
    source.SetMaterialCount(2);
    source.SetMaterial(PPtr<Material>::FromInstanceID(0), 0);
    source.SetSubsetIndex(1, 4);
    source.SetSortingOrder(-3);
    source.SetLightmapIndexInt(12, 0);
    source.SetLightmapST(Vector4f(2, 3, 4, 5), 1);
    source.SetCastShadows(kShadowCastingOff);
    source.SetLightProbeUsage(2);
    source.SetEnabled(false);
    // The values set above differ from those of a fresh renderer, such as two materials instead of
    // one, so the checks on the copy cannot pass on defaults. Writing and reading use the same
    // flag.
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(source, kSkipGameObjectReference);

    TestRenderer& copy = MakeRenderer("b");
    ObjectTest::ReadObject<BinaryReadTransfer>(copy, bytes, kSkipGameObjectReference);
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_EQ(copy.GetMaterialCount(), 2);
    EXPECT_EQ(SubsetsOf(copy), (std::vector<UInt32>{0, 4}));
    EXPECT_EQ(copy.GetSortingOrder(), -3);
    EXPECT_EQ(copy.GetLightmapIndexInt(0), 12);
    EXPECT_EQ(copy.GetLightmapST(1).w, 5.0f);
    EXPECT_EQ(copy.GetCastShadows(), kShadowCastingOff);
    // Usage 2 is stored as "m_UseLightProbes" false and reads back as off.
    EXPECT_EQ(copy.GetLightProbeUsage(), 0);
}
