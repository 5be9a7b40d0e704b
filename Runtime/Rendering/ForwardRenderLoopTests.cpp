// The render loop's records and the forward path's pass items on the recording device: which list a material
// slot lands in, the order transparent and opaque items draw in, which passes the forward path draws, and the
// batching of equal draws.
#include "Runtime/Rendering/ForwardRenderLoop.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Rendering/DrawBatcher.h"
#include "Runtime/Rendering/Internal/ListPassItems.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/Rendering/TestSupport/RenderLoopTestSupport.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

// A renderer of one material slot with a chosen sort key, group key and shadow mode; draws record its name.
class NamedRenderer : public BaseRenderer {
public:
    NamedRenderer(std::string rendererName, std::vector<std::string>& trace)
        : BaseRenderer(kRendererUnknown), name(std::move(rendererName)), m_Trace(trace)
    {
        ClearDirtyBytes();
    }
    void Render(int, const ShaderChannelAssignment&) override { m_Trace.push_back(name); }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<::Material> GetMaterial(int) const override
    {
        return PPtr<::Material>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0);
    }
    void UpdateTransformInfo() override {}
    uint16_t GetSortingGroupKey() const override { return groupKey; }
    void SetSortingLayer(int32_t layer, int32_t order) { m_SortKey = MakeRendererSortKey(layer, order); }

    std::string name;
    Vexil::Material* material = nullptr;
    uint16_t groupKey = 0;

private:
    std::vector<std::string>& m_Trace;
};

std::string Pass(const char* lightMode) { return std::string("Pass { Tags { \"LightMode\"=\"") + lightMode + "\" } }"; }

std::string ShaderWith(const char* name, const std::string& passes, const char* queue = "Geometry")
{
    return std::string("Shader \"") + name + "\" { SubShader { Tags { \"Queue\"=\"" + queue + "\" } " + passes + " } }";
}

class ForwardRenderLoopTest : public RenderLoopTest {
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        InstallIntermediateRendererMeshHooks();
        CreateIntermediateRendererPools();
    }
    void RegisterClasses() override { RegisterMeshClassLifecycles(); }
    void TearDown() override
    {
        m_IntermediateRenderers.Clear(0);
        m_Renderers.clear();
        DestroyIntermediateRendererPools();
        RenderLoopTest::TearDown();
    }

    Vexil::Material* MakeMaterial(const std::string& shaderSource, int customQueue = -1)
    {
        Vexil::Material* material = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(shaderSource), 0);
        material->SetCustomRenderQueue(customQueue);
        return material;
    }
    // A renderer whose bounds are centred at the point.
    NamedRenderer& AddRenderer(const char* name, Vexil::Material* material, const Vector3f& centre)
    {
        m_Renderers.push_back(std::make_unique<NamedRenderer>(name, m_Trace));
        NamedRenderer& renderer = *m_Renderers.back();
        renderer.material = material;
        VisibleRendererEntry entry{};
        entry.transformInfo.worldMatrix.SetIdentity();
        entry.transformInfo.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
        entry.transformInfo.transformType = 1;
        entry.renderer = &renderer;
        m_Visible.push_back(entry);
        return renderer;
    }
    static Mesh* MakeQuadMesh()
    {
        Mesh* quad = static_cast<Mesh*>(
            CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const SInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
        quad->SetVertices(corners, 4);
        quad->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, 0);
        return quad;
    }
    // A sprite (a mesh intermediate renderer of the quad) centred at the point.
    MeshIntermediateRenderer& AddSprite(Mesh* quad, Vexil::Material* material, const Vector3f& centre,
                                        uint8_t castShadows = kShadowCastingOff, bool mirrored = false)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(centre);
        MeshIntermediateRenderer* sprite =
            CreateMeshIntermediateRenderer(matrix, quad, PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0,
                                           castShadows, false, 0, &m_IntermediateRenderers);
        VisibleRendererEntry entry{};
        entry.transformInfo = sprite->GetTransformInfo();
        entry.transformInfo.transformType = mirrored ? UInt32(kTransformOddNegativeScale) : 0u;
        entry.renderer = sprite;
        m_Visible.push_back(entry);
        return *sprite;
    }
    // Records as an identity camera at the origin sees them (looking down -z), by view depth or by distance.
    void BuildRecords(bool byViewDepth)
    {
        RecordFrame frame;
        frame.worldToCamera.SetIdentity();
        frame.cameraPosition = Vector3f(0, 0, 0);
        frame.sortByViewDepth = byViewDepth;
        BuildRenderObjectRecords(frame, m_Visible, nullptr, -1, m_Opaque, m_Transparent);
    }
    static std::vector<std::string> Names(const dynamic_array<RenderObjectRecord>& records)
    {
        std::vector<std::string> names;
        for (const RenderObjectRecord& record : records)
            names.push_back(static_cast<NamedRenderer*>(record.visibleEntry->renderer)->name);
        return names;
    }
    std::vector<std::string> ItemOrder(dynamic_array<RenderObjectRecord>& records, bool opaque)
    {
        dynamic_array<ForwardPassItem> items;
        BuildForwardItems(records, opaque, items);
        std::vector<std::string> names;
        for (ForwardPassItem item : items)
            names.push_back(static_cast<NamedRenderer*>(records[ForwardItemRecord(item)].visibleEntry->renderer)->name);
        return names;
    }

    std::vector<std::string> m_Trace;
    std::vector<std::unique_ptr<NamedRenderer>> m_Renderers;
    IntermediateRendererList m_IntermediateRenderers;
    dynamic_array<VisibleRendererEntry> m_Visible;
    dynamic_array<RenderObjectRecord> m_Opaque, m_Transparent;
};

TEST_F(ForwardRenderLoopTest, SplitsRecordsByQueueAtTwoThousandFiveHundred)
{
    struct Case {
        const char* name;
        const char* shaderQueue;
        int customQueue;
        bool transparent;
    };
    const Case cases[] = {
        {"custom 2500", "Transparent", 2500, false},     {"custom 2501", "Geometry", 2501, true},
        {"shader 2501", "AlphaTest+51", -1, true},       {"shader 2500", "AlphaTest+50", -1, false},
        {"transparent shader", "Transparent", -1, true},
    };
    for (const Case& c : cases)
        AddRenderer(c.name, MakeMaterial(ShaderWith(c.name, Pass("Always"), c.shaderQueue), c.customQueue),
                    Vector3f(0, 0, -5));
    NamedRenderer& shadowsOnly =
        AddRenderer("shadows only", MakeMaterial(ShaderWith("S", Pass("Always"))), Vector3f(0, 0, -5));
    shadowsOnly.SetCastShadows(kShadowCastingShadowsOnly);
    BuildRecords(true);
    std::vector<std::string> opaque, transparent;
    for (const Case& c : cases)
        (c.transparent ? transparent : opaque).push_back(c.name);
    EXPECT_EQ(Names(m_Opaque), opaque);
    EXPECT_EQ(Names(m_Transparent), transparent);
}

// A run of sprites (mesh intermediate renderers) of one material: each record takes its own sprite's entry,
// depth, distance, mirroring and lightmaps, and whether it may join a run of batched draws (not with a lightmap or
// properties of its own, nor a renderer that does not batch); a shadows-only sprite makes none; a sprite of
// another material, and a renderer of another class, go to their own lists and the run goes on after them.
TEST_F(ForwardRenderLoopTest, RecordsOfARunOfSpritesTakeEachSpritesOwnValues)
{
    Mesh* quad = MakeQuadMesh();
    Vexil::Material* sprites = MakeMaterial(ShaderWith("Sprites", Pass("Always"), "Transparent"));
    Vexil::Material* other = MakeMaterial(ShaderWith("Other", Pass("Always")));
    enum Kind { kSprite, kMirrored, kShadowsOnly, kLightmapped, kOwnProperties, kOtherMaterial, kOtherClass };
    const Kind kinds[] = {kSprite,        kMirrored,      kShadowsOnly, kLightmapped, kSprite,
                          kOwnProperties, kOtherMaterial, kSprite,      kOtherClass,  kSprite};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const Vector3f centre(float(i), 0, -2.0f - float(i));
        if (kinds[i] == kOtherClass) {
            AddRenderer("named", sprites, centre);
            continue;
        }
        MeshIntermediateRenderer& sprite = AddSprite(quad, kinds[i] == kOtherMaterial ? other : sprites, centre,
                                                     kinds[i] == kShadowsOnly ? 3 : 0, kinds[i] == kMirrored);
        if (kinds[i] == kLightmapped)
            sprite.SetLightmapIndexInt(2);
        if (kinds[i] == kOwnProperties)
            sprite.GetOrCreatePropertyBlock();
    }
    BuildRecords(false);

    ASSERT_EQ(m_Opaque.size(), 1u);
    EXPECT_EQ(m_Opaque[0].visibleEntry, &m_Visible[6]);
    EXPECT_EQ(m_Opaque[0].material, other);
    const size_t expected[] = {0, 1, 3, 4, 5, 7, 8, 9};
    ASSERT_EQ(m_Transparent.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
        const size_t i = expected[k];
        SCOPED_TRACE(i);
        const RenderObjectRecord& record = m_Transparent[k];
        EXPECT_EQ(record.visibleEntry, &m_Visible[i]);
        EXPECT_EQ(record.material, sprites);
        EXPECT_EQ(record.shader, sprites->GetShader());
        EXPECT_EQ(record.viewDepth, 2.0f + float(i));
        EXPECT_EQ(record.sortDistance, -(float(i) * float(i) + (2.0f + float(i)) * (2.0f + float(i))));
        EXPECT_EQ(record.subShaderIndexAndFlags & kRecordOddNegativeScale,
                  kinds[i] == kMirrored ? kRecordOddNegativeScale : 0);
        EXPECT_EQ(record.lightmapIndices, kinds[i] == kLightmapped ? 0xFFFF0002u : 0xFFFFFFFFu);
        EXPECT_EQ(record.rendererSortKey, m_Visible[i].renderer->GetSortKey());
        EXPECT_EQ(record.queue, 3000);
        EXPECT_EQ(record.materialIndex, 0);
        EXPECT_EQ(record.subsetIndex, 0);
        const bool joins = kinds[i] == kSprite || kinds[i] == kMirrored;
        EXPECT_EQ(record.batchRunType, joins ? uint8_t(kRendererIntermediate) : kRecordNoBatchRun);
    }
}

// Sprites of one material at shuffled depths draw farthest first, ties in list order; a lightmapped one among
// them is ordered by the full keys, first among its equals in depth.
TEST_F(ForwardRenderLoopTest, SpritesAlikeButTheirDepthsSortByDepthAlone)
{
    Mesh* quad = MakeQuadMesh();
    Vexil::Material* sprites = MakeMaterial(ShaderWith("Sprites", Pass("Always"), "Transparent"));
    for (int lightmappedAt : {-1, 5}) {
        SCOPED_TRACE(lightmappedAt);
        m_Visible.clear();
        const float depths[] = {3, 9, 1, 9, 4, 9, 2, 6, 9, 5};
        for (int i = 0; i < 10; ++i) {
            MeshIntermediateRenderer& sprite = AddSprite(quad, sprites, Vector3f(0, 0, -depths[i]));
            if (i == lightmappedAt)
                sprite.SetLightmapIndexInt(0);
        }
        BuildRecords(true);
        dynamic_array<ForwardPassItem> items;
        BuildForwardItems(m_Transparent, false, items);
        std::vector<uint32_t> order;
        for (ForwardPassItem item : items)
            order.push_back(ForwardItemRecord(item));
        const std::vector<uint32_t> byDepth = lightmappedAt < 0 ? std::vector<uint32_t>{1, 3, 5, 8, 7, 9, 4, 0, 6, 2}
                                                                : std::vector<uint32_t>{5, 1, 3, 8, 7, 9, 4, 0, 6, 2};
        EXPECT_EQ(order, byDepth);
    }
}

TEST_F(ForwardRenderLoopTest, OnlyOrthographicCamerasSortByViewDepthByDefault)
{
    struct Case {
        int mode;
        bool orthographic;
        bool byViewDepth;
    };
    const Case cases[] = {{0, true, true}, {0, false, false}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases)
        EXPECT_EQ(SortsByViewDepth(c.mode, c.orthographic), c.byViewDepth) << c.mode << " " << c.orthographic;
}

// Transparent items: sort key (sorting layer, then order) first, then farther before nearer, then ascending
// group key. View depth and distance disagree on "wide" (near along the view axis, far to the side).
TEST_F(ForwardRenderLoopTest, OrdersTransparentItemsBySortKeyThenDepthThenGroupKey)
{
    Vexil::Material* material = MakeMaterial(ShaderWith("T", Pass("Always"), "Transparent"));
    AddRenderer("back layer near", material, Vector3f(0, 0, -2)).SetSortingLayer(-1, 0);
    AddRenderer("wide", material, Vector3f(20, 0, -5));
    AddRenderer("deep", material, Vector3f(0, 0, -6));
    AddRenderer("group 2", material, Vector3f(0, 0, -4)).groupKey = 2;
    AddRenderer("group 1", material, Vector3f(0, 0, -4)).groupKey = 1;
    AddRenderer("front order 5", material, Vector3f(0, 0, -9)).SetSortingLayer(0, 5);
    AddRenderer("top layer far", material, Vector3f(0, 0, -50)).SetSortingLayer(1, -3);

    BuildRecords(true);
    EXPECT_EQ(ItemOrder(m_Transparent, false), (std::vector<std::string>{"back layer near", "deep", "wide", "group 1",
                                                                         "group 2", "front order 5", "top layer far"}));
    BuildRecords(false);
    EXPECT_EQ(ItemOrder(m_Transparent, false), (std::vector<std::string>{"back layer near", "wide", "deep", "group 1",
                                                                         "group 2", "front order 5", "top layer far"}));
}

// Many transparent items, behind and in front of the camera, with few or many differing keys (one item's
// alone, or the last case's two materials of two queues, one drawing two passes): each item follows the previous one by sort key, queue,
// farther first, group key, first passes before the others, list order, then pass order.
TEST_F(ForwardRenderLoopTest, OrdersManyTransparentItemsTotally)
{
    struct Case {
        const char* name;
        bool layers;
        bool groups;
        bool queues;
        int oneGroupAt;  // -1: none; the one item of another group key
    };
    const Case cases[] = {{"depths only", false, false, false, -1},
                          {"depths, one group key in the middle", false, false, false, 150},
                          {"depths, one group key on the last", false, false, false, 299},
                          {"depths and groups", false, true, false, -1},
                          {"all keys", true, true, false, -1},
                          {"all keys, two queues, two passes", true, true, true, -1}};
    Vexil::Material* material = MakeMaterial(ShaderWith("T", Pass("Always"), "Transparent"));
    Vexil::Material* twoPasses = MakeMaterial(ShaderWith("T2", Pass("Always") + Pass("Always"), "Transparent"), 3001);
    for (const Case& c : cases) {
        m_Renderers.clear();
        m_Visible.clear();
        for (int i = 0; i < 300; ++i) {
            float depth = float((i * 37) % 11) - 5.0f + ((i % 5) == 0 ? 0.0f : float(i % 3) * 0.25f);
            if (c.queues)
                depth = float((i * 53) % 97) * 0.37f - 17.0f;
            NamedRenderer& renderer =
                AddRenderer(c.name, c.queues && i % 3 == 0 ? twoPasses : material, Vector3f(float(i % 4), 0, depth));
            if (c.layers)
                renderer.SetSortingLayer((i * 7) % 5 - 2, (i * 13) % 9 - 4);
            if (c.groups)
                renderer.groupKey = uint16_t((i * 11) % 6);
            if (i == c.oneGroupAt)
                renderer.groupKey = 4;
        }
        BuildRecords(true);
        dynamic_array<ForwardPassItem> items;
        BuildForwardItems(m_Transparent, false, items);
        ASSERT_EQ(items.size(), m_Transparent.size() + (c.queues ? 100 : 0)) << c.name;
        for (size_t i = 1; i < items.size(); ++i) {
            const uint32_t ia = ForwardItemRecord(items[i - 1]), ib = ForwardItemRecord(items[i]);
            const RenderObjectRecord& a = m_Transparent[ia];
            const RenderObjectRecord& b = m_Transparent[ib];
            const bool fa = (uint32_t(items[i - 1] >> 32) & kForwardItemFirstPass) != 0;
            const bool fb = (uint32_t(items[i] >> 32) & kForwardItemFirstPass) != 0;
            const bool ordered = a.rendererSortKey != b.rendererSortKey   ? a.rendererSortKey < b.rendererSortKey
                                 : a.queue != b.queue                     ? a.queue < b.queue
                                 : a.sortDistance != b.sortDistance       ? a.sortDistance < b.sortDistance
                                 : a.sortingGroupKey != b.sortingGroupKey ? a.sortingGroupKey < b.sortingGroupKey
                                 : fa != fb                               ? fa
                                 : ia != ib                               ? ia < ib
                                            : ForwardItemPassIndex(items[i - 1]) < ForwardItemPassIndex(items[i]);
            ASSERT_TRUE(ordered) << c.name << " at " << i;
        }
    }
}

// Many opaque items with few or many differing keys (depths alone sort by their varying bytes, all keys by whole
// keys; two materials of two shaders, one drawing two passes): each item follows the previous one in the opaque
// order.
TEST_F(ForwardRenderLoopTest, OrdersManyOpaqueItemsTotally)
{
    struct Case {
        const char* name;
        bool layers;
        bool groups;
        bool materials;
    };
    const Case cases[] = {{"depths only", false, false, false},
                          {"depths and groups", false, true, false},
                          {"depths, groups and two materials", false, true, true},
                          {"all keys", true, true, true}};
    Vexil::Material* material = MakeMaterial(ShaderWith("O", Pass("Always")));
    Vexil::Material* twoPasses = MakeMaterial(ShaderWith("O2", Pass("Always") + Pass("Always")));
    constexpr OpaqueOrderKeys kKeys{
        .firstPass = kForwardItemFirstPass, .bakedLightmapOnly = false, .staticBatchDescending = true, .shader = true};
    for (const Case& c : cases) {
        m_Renderers.clear();
        m_Visible.clear();
        for (int i = 0; i < 300; ++i) {
            const float depth = -float((i * 53) % 97) * 0.37f - 1.0f - ((i % 5) == 0 ? 0.0f : float(i % 3) * 0.25f);
            NamedRenderer& renderer =
                AddRenderer(c.name, c.materials && i % 3 == 0 ? twoPasses : material, Vector3f(float(i % 4), 0, depth));
            if (c.layers)
                renderer.SetSortingLayer((i * 7) % 5 - 2, (i * 13) % 9 - 4);
            if (c.groups)
                renderer.groupKey = uint16_t((i * 11) % 6);
        }
        BuildRecords(true);
        dynamic_array<ForwardPassItem> items;
        BuildForwardItems(m_Opaque, true, items);
        ASSERT_EQ(items.size(), m_Opaque.size() + (c.materials ? 100 : 0)) << c.name;
        const OpaqueItemOrder<kKeys> order{m_Opaque.data()};
        for (size_t i = 1; i < items.size(); ++i)
            ASSERT_TRUE(order(items[i - 1], items[i])) << c.name << " at " << i;
    }
}

// Opaque items at equal distance: the larger group key first.
TEST_F(ForwardRenderLoopTest, OrdersOpaqueEqualDistancesByDescendingGroupKey)
{
    Vexil::Material* material = MakeMaterial(ShaderWith("O", Pass("Always")));
    AddRenderer("group 1", material, Vector3f(0, 0, -4)).groupKey = 1;
    AddRenderer("group 3", material, Vector3f(0, 0, -4)).groupKey = 3;
    AddRenderer("group 2", material, Vector3f(0, 0, -4)).groupKey = 2;
    BuildRecords(true);
    EXPECT_EQ(ItemOrder(m_Opaque, true), (std::vector<std::string>{"group 3", "group 2", "group 1"}));
}

// Which passes of a subshader the forward path draws: "ALWAYS" and "FORWARDBASE", never "FORWARDADD" without
// per-pixel lights; a shader of vertex-lit passes only draws through its vertex-lit fallback.
TEST_F(ForwardRenderLoopTest, DrawsTheForwardPassesOfTheChosenSubShader)
{
    struct Case {
        const char* name;
        std::string passes;
        std::vector<uint32_t> types;  // of the items, in order
        bool multiPass;
    };
    const Case cases[] = {
        {"always only", Pass("Always"), {Tessary::kLightModeAlways}, false},
        {"two always", Pass("Always") + Pass("Always"), {0, 0}, true},
        {"base and add", Pass("ForwardBase") + Pass("ForwardAdd"), {Tessary::kLightModeForwardBase}, false},
        {"vertex-lit fallback", Pass("Vertex") + Pass("VertexLM"), {Tessary::kLightModeVertex}, false},
        {"shadow caster only", Pass("ShadowCaster"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Visible.resize_uninitialized(0);
        AddRenderer(c.name, MakeMaterial(ShaderWith(c.name, c.passes)), Vector3f(0, 0, -3));
        BuildRecords(true);
        dynamic_array<ForwardPassItem> items;
        BuildForwardItems(m_Opaque, true, items);
        std::vector<uint32_t> types;
        for (ForwardPassItem item : items) {
            types.push_back(ForwardItemPassType(item));
            EXPECT_EQ((uint32_t(item >> 32) & kForwardItemMultiPass) != 0, c.multiPass);
        }
        EXPECT_EQ(types, c.types);
        if (!items.empty()) {
            EXPECT_NE(m_Opaque[0].subShaderIndexAndFlags & kNoSubShaderChosen, kNoSubShaderChosen);
        }
    }
}

TEST_F(ForwardRenderLoopTest, FiltersPassesBySoftVegetationLightmapsAndPixelLights)
{
    struct Case {
        bool soft, requiresSoft;
        int type;
        bool lightmapped, rgbm, vertexLit, pixelLights, drawn;
    };
    const Case cases[] = {
        {false, true, Tessary::kLightModeAlways, false, false, false, false, false},
        {true, true, Tessary::kLightModeAlways, false, false, false, false, true},
        {false, false, Tessary::kLightModeVertex, true, false, true, false, false},
        {false, false, Tessary::kLightModeVertexLM, true, false, true, false, true},
        {false, false, Tessary::kLightModeVertexLM, true, true, true, false, false},
        {false, false, Tessary::kLightModeVertexLMRGBM, true, true, true, false, true},
        {false, false, Tessary::kLightModeForwardAdd, false, false, false, true, true},
        {false, false, Tessary::kLightModeForwardAdd, false, false, false, false, false},
        {false, false, Tessary::kLightModeVertex, false, false, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            IsForwardPassEnabled(c.soft, c.requiresSoft, c.type, c.lightmapped, c.rgbm, c.vertexLit, c.pixelLights),
            c.drawn)
            << "type " << c.type << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm;
}

// Under the light pre-pass and deferred paths, a renderer is lit per object only when some material of it is
// transparent or its shader lacks the path's deferred pass.
TEST_F(ForwardRenderLoopTest, DeferredPathsLeaveTransparentAndPasslessRenderersToTheForwardPasses)
{
    struct Case {
        const char* name;
        std::string passes;
        const char* queue;
        int customQueue;
        bool underPrePass, underDeferred;
    };
    const Case cases[] = {
        {"opaque with a deferred pass", Pass("Deferred"), "Geometry", -1, true, false},
        {"opaque with a pre-pass base pass", Pass("PrePassBase") + Pass("PrePassFinal"), "Geometry", -1, false, true},
        {"opaque forward only", Pass("ForwardBase"), "Geometry", -1, true, true},
        {"transparent with a deferred pass", Pass("Deferred"), "Transparent", -1, true, true},
        {"deferred pass, custom queue 2500", Pass("Deferred"), "Geometry", 2500, true, false},
        {"deferred pass, custom queue 2501", Pass("Deferred"), "Geometry", 2501, true, true},
    };
    GetGraphicsCaps().renderPath3Usable = true;  // deferred passes are kept (the fixture restores the caps)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NamedRenderer& renderer =
            AddRenderer(c.name, MakeMaterial(ShaderWith(c.name, c.passes, c.queue), c.customQueue), Vector3f(0, 0, -3));
        EXPECT_EQ(IsDrawnForwardUnderDeferredPath(renderer, 2), c.underPrePass);
        EXPECT_EQ(IsDrawnForwardUnderDeferredPath(renderer, 3), c.underDeferred);
    }
}

// Quads of one material through one pass are one draw; one quad that does not fit (301 vertices) or a
// mirrored transform splits the run.
TEST_F(ForwardRenderLoopTest, BatchesEqualDrawsIntoOneDynamicBatch)
{
    auto meshOf = [](UInt32 vertices) {
        Mesh* mesh = static_cast<Mesh*>(
            CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<Vector3f> positions(vertices);
        std::vector<SInt32> indices;
        for (UInt32 i = 0; i < vertices; ++i)
            positions[i] = Vector3f(float(i % 2), float(i / 2), 0);
        for (UInt32 i = 2; i < vertices; ++i)
            indices.insert(indices.end(), {0, SInt32(i - 1), SInt32(i)});
        mesh->SetVertices(positions.data(), vertices);
        mesh->SetIndexData(indices.data(), UInt32(indices.size()), 0, kPrimitiveTriangles, 0);
        return mesh;
    };
    Mesh* quad = meshOf(4);
    Mesh* big = meshOf(301);
    ShaderChannelAssignment pass;
    pass.Bind(kShaderChannelVertex, 0);
    struct Case {
        const char* name;
        int count;
        int bigAt;         // -1: none
        int mirroredAt;    // -1: none
        int subMeshOneAt;  // -1: none; the quad's one sub-mesh under another index (it clamps to the same)
        size_t draws;
        UInt32 firstIndices;  // of the first draw
    };
    const Case cases[] = {
        {"500 quads", 500, -1, -1, -1, 1, 3000},
        {"a 301-vertex mesh in the middle", 500, 250, -1, -1, 3, 1500},
        {"a mirrored quad in the middle", 500, -1, 250, -1, 3, 1500},
        {"sub-mesh index 1 in the middle", 500, -1, -1, 250, 1, 3000},
        {"6000 quads, past the indices of one batch", 6000, -1, -1, -1, 2, 5333 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dynamic_array<VisibleRendererEntry> entries;
        for (int i = 0; i < c.count; ++i) {
            Matrix4x4f matrix;
            matrix.SetTranslate(Vector3f(float(i), 0, 0));
            if (i == c.mirroredAt)
                matrix.Get(0, 0) = -1.0f;
            MeshIntermediateRenderer* renderer = CreateMeshIntermediateRenderer(
                matrix, i == c.bigAt ? big : quad, PPtr<::Material>(), 0, 0, false, 0, &m_IntermediateRenderers);
            VisibleRendererEntry entry{};
            entry.transformInfo = renderer->GetTransformInfo();
            entry.transformInfo.transformType = i == c.mirroredAt ? UInt32(kTransformOddNegativeScale) : 0u;
            entry.renderer = renderer;
            entries.push_back(entry);
        }
        m_Device->ClearRecord();
        {
            DrawBatcher batcher;
            for (size_t i = 0; i < entries.size(); ++i)
                batcher.Add(*entries[i].renderer, entries[i], int(i) == c.subMeshOneAt ? 1 : 0, pass);
            batcher.Flush();
        }
        ASSERT_EQ(m_Device->draws.size(), c.draws);
        EXPECT_EQ(m_Device->draws[0].ranges[0].indexCount, c.firstIndices);
        if (c.draws == 1) {
            EXPECT_EQ(m_Device->draws[0].ranges[0].vertexCount, 2000u);
        }
    }
}

// The lighting library's blocks decide the "FORWARDADD" items: a record with additional per-pixel lights emits
// both passes (and the multi-pass bit), one without emits the base alone, and a subshader without the pass is
// told so, so that its block holds none.
ActiveLight s_ForwardTestLights[2];
std::vector<uint8_t> s_ForwardTestFlags;

void AppendTestLightsBlock(const ForwardLightsParams& params, const VisibleRendererEntry& entry,
                           dynamic_array<uint8_t>& buffer)
{
    s_ForwardTestFlags.push_back(params.flags);
    const std::string& name = static_cast<NamedRenderer*>(entry.renderer)->name;
    ForwardLightsBlock block{};
    block.addLightCount = name == "lit" && (params.flags & kForwardLightsNoAddPass) == 0 ? 2 : 0;
    block.lastPixelLightFade = 0.5f;
    block.sh[0] = name == "lit" ? 0.25f : 0.0f;
    const ActiveLight* lights[2] = {&s_ForwardTestLights[0], &s_ForwardTestLights[1]};
    const size_t at = buffer.size();
    const size_t lightBytes = sizeof(lights[0]) * size_t(block.addLightCount);
    buffer.resize_uninitialized(at + sizeof(block) + lightBytes);
    std::memcpy(buffer.data() + at, &block, sizeof(block));
    std::memcpy(buffer.data() + at + sizeof(block), lights, lightBytes);
}

TEST_F(ForwardRenderLoopTest, AdditionalPixelLightsOfTheBlockEmitTheAddPass)
{
    SetForwardLightingHooks({.computeForwardLightsBlock = &AppendTestLightsBlock});
    s_ForwardTestFlags.clear();
    const std::string baseAndAdd = Pass("ForwardBase") + Pass("ForwardAdd");
    AddRenderer("lit", MakeMaterial(ShaderWith("Test/BaseAndAdd", baseAndAdd)), Vector3f(0, 0, -3));
    AddRenderer("unlit", MakeMaterial(ShaderWith("Test/BaseAndAdd2", baseAndAdd)), Vector3f(0, 0, -4));
    AddRenderer("lit", MakeMaterial(ShaderWith("Test/BaseOnly", Pass("ForwardBase"))), Vector3f(0, 0, -5));
    BuildRecords(true);
    dynamic_array<ForwardPassItem> items;
    ForwardLightsBlocks blocks;
    BuildForwardItems(m_Opaque, true, items, &blocks);
    ResetSeamTable<ForwardLightingHooks>();

    ASSERT_FALSE(blocks.IsShared());
    ASSERT_EQ(m_Opaque.size(), 3u);
    std::map<std::string, std::vector<uint32_t>> passes;  // by shader name: the item words
    for (ForwardPassItem item : items) {
        const RenderObjectRecord& record = m_Opaque[ForwardItemRecord(item)];
        passes[record.shader->GetName()].push_back(uint32_t(item >> 32));
    }
    const uint32_t base = uint32_t(Tessary::kLightModeForwardBase) << 8;
    const uint32_t add = (uint32_t(Tessary::kLightModeForwardAdd) << 8) | 1;
    EXPECT_EQ(passes["Test/BaseAndAdd"], (std::vector<uint32_t>{base | kForwardItemFirstPass | kForwardItemMultiPass,
                                                                add | kForwardItemMultiPass}));
    EXPECT_EQ(passes["Test/BaseAndAdd2"], (std::vector<uint32_t>{base | kForwardItemFirstPass}));
    EXPECT_EQ(passes["Test/BaseOnly"], (std::vector<uint32_t>{base | kForwardItemFirstPass}));
    // The subshader without the pass said so; each record has its own block.
    ASSERT_EQ(s_ForwardTestFlags.size(), 3u);
    EXPECT_EQ(std::count(s_ForwardTestFlags.begin(), s_ForwardTestFlags.end(), uint8_t(kForwardLightsNoAddPass)), 1);
    for (uint32_t r = 0; r < 3; ++r) {
        const std::string& name = static_cast<NamedRenderer*>(m_Opaque[r].visibleEntry->renderer)->name;
        const bool addPass = m_Opaque[r].shader->GetName() != std::string("Test/BaseOnly");
        EXPECT_EQ(blocks.Get(r).addLightCount, name == "lit" && addPass ? 2 : 0) << r;
    }
}

}  // namespace

namespace {

// "lit": an additional per-pixel light; "unlit": the ambient alone; "folded": no light of its own but lights folded
// into its harmonics, which differ from the ambient's.
void AppendSharingTestBlock(const ForwardLightsParams&, const VisibleRendererEntry& entry,
                            dynamic_array<uint8_t>& buffer)
{
    const std::string& name = static_cast<NamedRenderer*>(entry.renderer)->name;
    ForwardLightsBlock block{};
    block.addLightCount = name == "lit" ? 1 : 0;
    block.lastPixelLightFade = 1.0f;
    block.lastVertexLightFade = 1.0f;
    block.sh[0] = name == "folded" ? 0.3f : 0.1f;
    const ActiveLight* light = &s_ForwardTestLights[0];
    const size_t at = buffer.size();
    const size_t lightBytes = sizeof(light) * size_t(block.addLightCount);
    buffer.resize_uninitialized(at + sizeof(block) + lightBytes);
    std::memcpy(buffer.data() + at, &block, sizeof(block));
    std::memcpy(buffer.data() + at + sizeof(block), &light, lightBytes);
}

}  // namespace

// Records lit by the ambient alone share one block (all of them: the blocks are shared, as without the lighting
// library); a lit record, or one whose harmonics hold folded lights, has its own.
TEST_F(ForwardRenderLoopTest, RecordsLitByTheAmbientAloneShareOneBlock)
{
    struct Case {
        std::vector<const char*> names;
        bool shared;
        size_t distinctBlocks;
    };
    const Case cases[] = {
        {{"unlit", "unlit", "unlit"}, true, 1},
        {{"unlit", "lit", "unlit", "unlit"}, false, 2},
        {{"unlit", "folded", "unlit"}, false, 2},
        {{"lit", "unlit", "folded", "unlit", "lit"}, false, 4},
    };
    SetForwardLightingHooks({.computeForwardLightsBlock = &AppendSharingTestBlock});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        m_Visible.clear();
        m_Opaque.clear();
        m_Transparent.clear();
        m_Renderers.clear();
        Vexil::Material* material = MakeMaterial(ShaderWith("Test/Sharing", Pass("ForwardBase") + Pass("ForwardAdd")));
        float z = -3;
        for (const char* name : c.names)
            AddRenderer(name, material, Vector3f(0, 0, z--));
        BuildRecords(true);
        dynamic_array<ForwardPassItem> items;
        ForwardLightsBlocks blocks;
        BuildForwardItems(m_Opaque, true, items, &blocks);
        EXPECT_EQ(blocks.IsShared(), c.shared);
        std::set<uint32_t> offsets;
        for (uint32_t r = 0; r < m_Opaque.size(); ++r) {
            offsets.insert(blocks.IsShared() ? 0u : blocks.offsets[r]);
            const std::string& name = static_cast<NamedRenderer*>(m_Opaque[r].visibleEntry->renderer)->name;
            EXPECT_EQ(blocks.Get(r).addLightCount, name == std::string("lit") ? 1 : 0);
            EXPECT_EQ(blocks.Get(r).sh[0], name == std::string("folded") ? 0.3f : 0.1f);
        }
        EXPECT_EQ(offsets.size(), c.distinctBlocks);
        // Records of one material emit the passes their own blocks ask for, whatever the record before emitted:
        // the lit ones the base and the additive pass (both marked multi-pass), the others the base alone.
        const uint32_t base = (uint32_t(Tessary::kLightModeForwardBase) << 8) | kForwardItemFirstPass;
        const uint32_t add = (uint32_t(Tessary::kLightModeForwardAdd) << 8) | 1;
        std::map<uint32_t, std::vector<uint32_t>> words;  // by record
        for (ForwardPassItem item : items)
            words[ForwardItemRecord(item)].push_back(uint32_t(item >> 32));
        for (uint32_t r = 0; r < m_Opaque.size(); ++r) {
            const std::string& name = static_cast<NamedRenderer*>(m_Opaque[r].visibleEntry->renderer)->name;
            const std::vector<uint32_t> expected =
                name == std::string("lit")
                    ? std::vector<uint32_t>{base | kForwardItemMultiPass, add | kForwardItemMultiPass}
                    : std::vector<uint32_t>{base};
            EXPECT_EQ(words[r], expected) << r;
        }
    }
    ResetSeamTable<ForwardLightingHooks>();
}
