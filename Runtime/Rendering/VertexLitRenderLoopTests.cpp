// The vertex-lit path's items on the recording device: which subshader and passes it draws, the order of
// opaque ties, and how many lights light one object.
#include "Runtime/Rendering/VertexLitRenderLoop.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Rendering/TestSupport/RenderLoopTestSupport.h"
#include "Runtime/Rendering/VertexLightingHooks.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for a real renderer: it draws nothing, reports one material slot and carries a name,
// so a test can tell which object an item came from.
class NamedRenderer : public BaseRenderer {
public:
    explicit NamedRenderer(std::string rendererName) : BaseRenderer(kRendererUnknown), name(std::move(rendererName))
    {
        ClearDirtyBytes();
    }
    void Render(int, const ShaderChannelAssignment&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<::Material> GetMaterial(int) const override
    {
        // A renderer without a material answers with instance ID 0 instead of reading through a
        // null pointer.
        return PPtr<::Material>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0);
    }
    void UpdateTransformInfo() override {}

    std::string name;
    Vexil::Material* material = nullptr;
};

// Builds shader source text, so that each test spells out just the light modes it needs:
// Pass("Vertex") gives Pass { Tags { "LightMode"="Vertex" } }. SubShader and ShaderOf wrap the
// result in the outer levels.
std::string Pass(const char* lightMode) { return std::string("Pass { Tags { \"LightMode\"=\"") + lightMode + "\" } }"; }

std::string SubShader(const std::string& passes) { return "SubShader { " + passes + " } "; }

std::string ShaderOf(const char* name, const std::string& subShaders)
{
    return std::string("Shader \"") + name + "\" { " + subShaders + "}";
}

// Runs renderers through the two build steps, BuildRecords and then Items, and hands back the
// items in readable form. The visible entries point at the renderers and the records point back at
// the entries, so neither container may change between building the records and decoding the
// items.
class VertexLitRenderLoopTest : public RenderLoopTest {
protected:
    void TearDown() override
    {
        // Puts back a hook that reports no lightmap texture, so the one installed for index 3 does
        // not reach the next test.
        SetVertexLightingHooks({.hasLightmapTexture = [](int) { return false; }});
        m_Renderers.clear();
        RenderLoopTest::TearDown();
    }

    Vexil::Material* MakeMaterial(const std::string& shaderSource)
    {
        return Vexil::Material::CreateWithShader(MaterialTest::MakeShader(shaderSource), 0);
    }
    // Adds one visible object. All of them share the same box and transform, so nothing about
    // their position can decide their order.
    NamedRenderer& AddRenderer(const char* name, Vexil::Material* material, uint16_t bakedLightmap = kNoLightmapIndex)
    {
        // The entry below keeps a raw pointer to the renderer. Holding it by unique_ptr keeps that
        // address valid when the vector grows.
        m_Renderers.push_back(std::make_unique<NamedRenderer>(name));
        NamedRenderer& renderer = *m_Renderers.back();
        renderer.material = material;
        // Without an explicit index the renderer keeps the lightmap state it was constructed with.
        if (bakedLightmap != kNoLightmapIndex)
            renderer.SetLightmapIndexInt(bakedLightmap, 0);
        VisibleRendererEntry entry{};
        entry.transformInfo.worldMatrix.SetIdentity();
        entry.transformInfo.worldAABB = AABB(Vector3f(0, 0, -4), Vector3f(0.5f, 0.5f, 0.5f));
        entry.transformInfo.transformType = 1;
        entry.renderer = &renderer;
        m_Visible.push_back(entry);
        return renderer;
    }
    void BuildRecords()
    {
        RecordFrame frame;
        frame.worldToCamera.SetIdentity();
        frame.cameraPosition = Vector3f(0, 0, 0);
        BuildRenderObjectRecords(frame, m_Visible, nullptr, -1, m_Opaque, m_Transparent);
    }
    // One decoded item. The defaulted comparison works member by member.
    struct Drawn {
        std::string name;
        uint32_t pass;
        uint32_t lightMode;
        bool first, multi;
        bool operator==(const Drawn&) const = default;
    };
    // Builds the items and decodes each in the order given, so the result shows both which passes
    // are drawn and their sequence.
    std::vector<Drawn> Items(dynamic_array<RenderObjectRecord>& records, bool opaque)
    {
        dynamic_array<VertexLitPassItem> items;
        BuildVertexLitItems(records, opaque, items);
        std::vector<Drawn> drawn;
        for (VertexLitPassItem item : items) {
            const RenderObjectRecord& record = records[VertexLitItemRecord(item)];
            const Tessary::ParsedShader* parsed = record.shader->GetParsedForm();
            // The mask strips the flag bits and leaves the subshader index. The same mask value
            // means that none was chosen, so this lookup relies on items coming only from records
            // that have a subshader.
            const Tessary::SubShader& sub =
                *parsed->subShaders[size_t(record.subShaderIndexAndFlags & kNoSubShaderChosen)];
            // The first-pass and multi-pass flags sit in the upper 32 bits of the 64-bit item.
            const uint32_t word = uint32_t(item >> 32);
            Drawn d;
            // The downcast holds because AddRenderer is the one place that fills m_Visible, and it
            // adds nothing but NamedRenderer objects.
            d.name = static_cast<NamedRenderer*>(record.visibleEntry->renderer)->name;
            d.pass = VertexLitItemPassIndex(item);
            d.lightMode = uint32_t(sub.passes[d.pass]->lightMode);
            d.first = (word & kVertexLitItemFirstPass) != 0;
            d.multi = (word & kVertexLitItemMultiPass) != 0;
            drawn.push_back(d);
        }
        return drawn;
    }

    std::vector<std::unique_ptr<NamedRenderer>> m_Renderers;
    dynamic_array<VisibleRendererEntry> m_Visible;
    dynamic_array<RenderObjectRecord> m_Opaque, m_Transparent;
};

TEST_F(VertexLitRenderLoopTest, FiltersPassesBySoftVegetationAndLightmaps)
{
    struct Case {
        bool soft, requiresSoft;
        int type;
        bool lightmapped, rgbm, drawn;
    };
    // Each row gives soft vegetation, whether the pass requires it, light mode, lightmapped, RGBM
    // and the expected answer. A pass that requires soft vegetation drops out when that is off.
    // "Always" ignores the lightmap state, "Vertex" needs an object without a lightmap, "VertexLM"
    // a lightmap that is not RGBM, "VertexLMRGBM" one that is, and "ForwardBase" is refused.
    const Case cases[] = {
        {false, true, Tessary::kLightModeAlways, false, false, false},
        {true, true, Tessary::kLightModeAlways, false, false, true},
        {true, false, Tessary::kLightModeAlways, true, true, true},
        {false, false, Tessary::kLightModeVertex, false, false, true},
        {false, false, Tessary::kLightModeVertex, true, false, false},
        {false, false, Tessary::kLightModeVertexLM, true, false, true},
        {false, false, Tessary::kLightModeVertexLM, false, false, false},
        {false, false, Tessary::kLightModeVertexLM, true, true, false},
        {false, false, Tessary::kLightModeVertexLMRGBM, true, true, true},
        {false, false, Tessary::kLightModeVertexLMRGBM, true, false, false},
        {false, false, Tessary::kLightModeForwardBase, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVertexLitPassEnabled(c.soft, c.requiresSoft, c.type, c.lightmapped, c.rgbm), c.drawn)
            << "type " << c.type << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm;
}

// The vertex-lit subshader is taken even when a forward one comes first; a shader without one draws nothing.
// A baked lightmap index without a lightmap texture still draws the unlightmapped passes.
TEST_F(VertexLitRenderLoopTest, ChoosesTheVertexLitSubShaderAndItsPasses)
{
    // The forward subshader gets index 0 and the vertex-lit one index 1, so taking the first
    // subshader blindly would show up below.
    const std::string forwardThenVertex =
        SubShader(Pass("ForwardBase")) + SubShader(Pass("Always") + Pass("Vertex") + Pass("VertexLM"));
    Vexil::Material* lit = MakeMaterial(ShaderOf("Lit", forwardThenVertex));
    Vexil::Material* forwardOnly = MakeMaterial(ShaderOf("ForwardOnly", SubShader(Pass("ForwardBase"))));
    AddRenderer("plain", lit);
    AddRenderer("forward only", forwardOnly);
    AddRenderer("baked index, no texture", lit, 3);
    BuildRecords();
    const std::vector<Drawn> unlit = Items(m_Opaque, true);
    // Two renderers use the lit shader and each draws "Always" and "Vertex", which makes 4.
    // "VertexLM" is filtered out because the hook reports no texture, even for the renderer with
    // index 3.
    ASSERT_EQ(unlit.size(), 4u);
    for (const Drawn& d : unlit)
        EXPECT_NE(d.name, "forward only");
    // Records are read here in the order the renderers were added: 1 is "forward only", whose
    // index bits still say that no subshader was chosen, and 0 is "plain", which got subshader 1.
    EXPECT_EQ(m_Opaque[1].subShaderIndexAndFlags & kNoSubShaderChosen, kNoSubShaderChosen);
    EXPECT_EQ(m_Opaque[0].subShaderIndexAndFlags & kNoSubShaderChosen, 1);
    for (const Drawn& d : unlit) {
        EXPECT_TRUE(d.lightMode == Tessary::kLightModeAlways || d.lightMode == Tessary::kLightModeVertex) << d.name;
        // Both objects draw two passes, so every item carries the multi-pass flag, while only the
        // "Always" pass, declared first, carries the first-pass flag.
        EXPECT_TRUE(d.multi);
        EXPECT_EQ(d.first, d.lightMode == Tessary::kLightModeAlways);
    }

    // With its lightmap texture present the baked renderer draws "ALWAYS" and "VERTEXLM".
    SetVertexLightingHooks({.hasLightmapTexture = [](int index) { return index == 3; }});
    // Both record lists are emptied so that the second build does not mix with records of the
    // first.
    m_Opaque.resize_uninitialized(0);
    m_Transparent.resize_uninitialized(0);
    BuildRecords();
    std::vector<uint32_t> bakedModes;
    for (const Drawn& d : Items(m_Opaque, true))
        if (d.name == "baked index, no texture")
            bakedModes.push_back(d.lightMode);
    // The order counts too: the passes come out as the shader declares them, with "Vertex" now
    // left out between the two.
    EXPECT_EQ(bakedModes, (std::vector<uint32_t>{Tessary::kLightModeAlways, Tessary::kLightModeVertexLM}));
}

// Opaque ties go by ascending static batch key (the forward path uses descending), transparent ones too.
TEST_F(VertexLitRenderLoopTest, OrdersTiesByAscendingStaticBatchKey)
{
    // One material and one box for all three leaves the static batch key as the only difference
    // between them.
    Vexil::Material* material = MakeMaterial(ShaderOf("O", SubShader(Pass("Vertex"))));
    AddRenderer("key 7", material);
    AddRenderer("key -2", material);
    AddRenderer("key 3", material);
    BuildRecords();
    const int32_t keys[] = {7, -2, 3};
    // The keys are written after the records are built and before the items are, since the sort
    // reads them from the records.
    for (int i = 0; i < 3; ++i)
        m_Opaque[size_t(i)].staticBatchKey = keys[i];
    std::vector<std::string> names;
    for (const Drawn& d : Items(m_Opaque, true))
        names.push_back(d.name);
    // The key compares as signed: -2 comes before 3, where an unsigned comparison would put it
    // last.
    EXPECT_EQ(names, (std::vector<std::string>{"key -2", "key 3", "key 7"}));
    names.clear();
    // The same records go through once more with the opaque flag off, which exercises the
    // transparent ordering on identical keys.
    for (const Drawn& d : Items(m_Opaque, false))
        names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"key -2", "key 3", "key 7"}));
}

TEST(VertexLightsBlock, HoldsTheFirstLightsUpToEightOrTheDevicesCount)
{
    std::vector<PerObjectLight> list;
    for (int i = 0; i < 11; ++i)
        list.push_back({100 + i, float(i)});
    struct Case {
        int listCount, deviceLights, expected;
    };
    // The expected count is the smallest of the list's length, the device's count and 8: 11 lights
    // on a device with 16 still give 8, and 3 lights on a device with 8 give 3.
    const Case cases[] = {{11, 8, 8}, {11, 16, 8}, {11, 4, 4}, {3, 8, 3}, {0, 8, 0}};
    dynamic_array<uint8_t> blocks;
    for (const Case& c : cases) {
        // All cases share one buffer, so a block has to be read at the returned byte offset rather
        // than at the buffer's start.
        const size_t offset = ComputeVertexLightsBlock(list.data(), c.listCount, c.deviceLights, blocks);
        // A block is an int32 count followed by that many light indices. Copying just the expected
        // part keeps the read inside a short block, such as the single count of an empty list.
        int32_t stored[1 + 8];
        std::memcpy(stored, blocks.data() + offset, sizeof(int32_t) * size_t(1 + c.expected));
        EXPECT_EQ(stored[0], c.expected) << c.listCount << " lights, device " << c.deviceLights;
        for (int i = 0; i < c.expected; ++i)
            EXPECT_EQ(stored[1 + i], 100 + i);
    }
}

// The block's lights reach slots 0 .. n - 1 in the list's order, n within the device's slots, and the slots
// after them are switched off.
const ActiveLight* s_SlotLights[kMaxVertexLights];
// The hook's lambda captures nothing, so it reports through these statics. A count of -1 means
// that the hook has not run.
int s_SlotCount = -1;

TEST(VertexLightsBlock, SetsTheFirstSlotsAndSwitchesTheRestOff)
{
    // Records where switching off begins; -1 means that DisableLights was not called.
    struct SlotDevice : RecordingGfxDevice {
        SInt32 disabledFrom = -1;
        void DisableLights(SInt32 start) override { disabledFrom = start; }
    };
    SetVertexLightingHooks({.setVertexLights = [](GfxDevice&, const ActiveLight* const* lights, int count) {
        s_SlotCount = count;
        for (int i = 0; i < count; ++i)
            s_SlotLights[i] = lights[i];
    }});
    ActiveLights active;
    // The list below holds indices into this array in reverse, so list entry 0 refers to light 11.
    // A mix-up of list position and light index would therefore give the wrong pointers.
    active.lights.resize_initialized(12, ActiveLight{});
    std::vector<PerObjectLight> list;
    for (int i = 0; i < 12; ++i)
        list.push_back({11 - i, float(12 - i)});  // the most important light is the last record
    struct Case {
        int deviceLights, expected;
    };
    for (const Case& c : {Case{8, 8}, Case{4, 4}, Case{16, 8}}) {
        SCOPED_TRACE(c.deviceLights);
        dynamic_array<uint8_t> blocks;
        const size_t offset = ComputeVertexLightsBlock(list.data(), int(list.size()), c.deviceLights, blocks);
        SlotDevice device;
        // Reset for each case, so that a count left by the previous one cannot pass for a call.
        s_SlotCount = -1;
        SetupVertexLights(device, blocks.data() + offset, active, c.deviceLights);
        EXPECT_EQ(s_SlotCount, c.expected);
        // Bounded by both counts, so a wrong count fails the check above without comparing slots
        // this call did not fill.
        for (int i = 0; i < std::min(s_SlotCount, c.expected); ++i)
            EXPECT_EQ(s_SlotLights[i], &active.lights[size_t(11 - i)]) << i;
        EXPECT_EQ(device.disabledFrom, c.expected);
    }
    // An object without lights switches every slot off.
    dynamic_array<uint8_t> blocks;
    ComputeVertexLightsBlock(nullptr, 0, 8, blocks);
    SlotDevice device;
    // The last case left the count at 8, so reading 0 afterwards proves that the hook is called
    // even for an empty block.
    SetupVertexLights(device, blocks.data(), active, 8);
    EXPECT_EQ(s_SlotCount, 0);
    EXPECT_EQ(device.disabledFrom, 0);
    // This test has no fixture to clean up after it, so it removes its recording hook itself.
    ResetSeamTable<VertexLightingHooks>();
}

}  // namespace
