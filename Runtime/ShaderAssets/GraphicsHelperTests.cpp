// The shared state operations as a device sees them: the quad's texture coordinates, values resolved from
// property sheets, render-target set-up consuming the surfaces' requests.
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/ShaderAssets/GraphicsHelper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Vec = std::array<float, 4>;

// Stands in for a graphics device and keeps the last value each overridden call received, so a
// test can compare what the helper sent with what the sheets held.
class StateDevice : public RecordingGfxDevice {
public:
    struct Vertex {
        Vec position;
        Vec uv;
    };
    std::vector<Vertex> vertices;
    Vec uv{};
    Vec color{};
    GfxMaterialParams material{};
    GfxFogParams fog;
    // Starts at -1, a value none of the tests sends, so a SetBlendState call that never arrived
    // cannot pass for a resolved 0.
    float alphaRef = -1.0f;
    RenderTargetSetup setup;

    // Texture coordinates come before the vertex they belong to. They are held here until
    // ImmediateVertex copies them, and the fourth component is filled with 0.
    void ImmediateTexCoordAll(float x, float y, float z) override { uv = {x, y, z, 0}; }
    void ImmediateVertex(float x, float y, float z) override { vertices.push_back({{x, y, z, 1}, uv}); }
    // Clearing at the start of a primitive lets one device serve several quads: the vertex count
    // covers the latest quad alone.
    void ImmediateBegin(GfxPrimitiveType, const ShaderChannelAssignment*) override { vertices.clear(); }
    void ImmediateEnd() override {}
    void ImmediateColor(float, float, float, float) override {}
    void SetColor(const float rgba[4]) override { color = {rgba[0], rgba[1], rgba[2], rgba[3]}; }
    void SetMaterial(const GfxMaterialParams& m) override { material = m; }
    void EnableFog(const GfxFogParams& f) override { fog = f; }
    void SetBlendState(const DeviceBlendState*, float ref) override { alphaRef = ref; }
    void SetRenderTargets(const RenderTargetSetup& s) override { setup = s; }
};

// Builds a vector from literals only. The name indices keep their defaults, so a test turns a
// component, or the whole vector, into a sheet lookup by setting an index afterwards.
Tessary::VectorVal Literal(float x, float y, float z, float w)
{
    Tessary::VectorVal v;
    const float values[4] = {x, y, z, w};
    for (int i = 0; i < 4; ++i)
        v.val[i].val = values[i];
    return v;
}

// Holds two sheets that overlap on purpose: _Level is 0.75 in the main sheet and 0.5 in the
// fallback, while _FallbackOnly is in the fallback alone. The result therefore shows which sheet
// answered.
class GraphicsHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tessary::CreateGlobalProperties();
        m_Tint = FastPropertyName::FromString("_Tint").index;
        m_Level = FastPropertyName::FromString("_Level").index;
        m_Fallback = FastPropertyName::FromString("_FallbackOnly").index;
        m_Sheet.SetVector(FastPropertyName::FromString("_Tint"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
        m_Sheet.SetFloat(FastPropertyName::FromString("_Level"), 0.75f);
        m_FallbackSheet.SetFloat(FastPropertyName::FromString("_FallbackOnly"), 0.25f);
        m_FallbackSheet.SetFloat(FastPropertyName::FromString("_Level"), 0.5f);
    }
    void TearDown() override { Tessary::DestroyGlobalProperties(); }

    StateDevice m_Device;
    Tessary::PropertySheet m_Sheet;
    Tessary::PropertySheet m_FallbackSheet;
    int32_t m_Tint = -1, m_Level = -1, m_Fallback = -1;
};

TEST_F(GraphicsHelperTest, TheQuadRunsItsTextureCoordinatesDownWhenFlipped)
{
    // With a v extent of 0.5 the unflipped quad runs from 0 at the bottom to 0.5 at the top, and
    // the flipped one from 0.5 down to 0. Only v changes; u runs from 0 to 0.25 in both cases.
    const struct {
        bool flipV;
        float vAtBottom, vAtTop;
    } cases[] = {{false, 0.0f, 0.5f}, {true, 0.5f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flipV);
        GraphicsHelper::DrawQuad(m_Device, nullptr, c.flipV, 0.25f, 0.5f);
        // A fatal assertion, because the loop below indexes four vertices and must not run on a
        // shorter list.
        ASSERT_EQ(m_Device.vertices.size(), 4u);
        // The corners go bottom left, top left, top right, bottom right at depth 0.1. The
        // coordinates in uvs follow the same order, so index i pairs the two arrays.
        const Vec corners[4] = {{0, 0, 0.1f, 1}, {0, 1, 0.1f, 1}, {1, 1, 0.1f, 1}, {1, 0, 0.1f, 1}};
        const Vec uvs[4] = {
            {0, c.vAtBottom, 0, 0}, {0, c.vAtTop, 0, 0}, {0.25f, c.vAtTop, 0, 0}, {0.25f, c.vAtBottom, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m_Device.vertices[size_t(i)].position, corners[i]) << i;
            EXPECT_EQ(m_Device.vertices[size_t(i)].uv, uvs[i]) << i;
        }
    }
}

TEST_F(GraphicsHelperTest, StateValuesComeFromLiteralsOrTheSheets)
{
    // A named vector takes all four components from the sheet, whatever the literals say.
    Tessary::VectorVal named = Literal(9, 9, 9, 9);
    named.nameIndex = m_Tint;
    GraphicsHelper::SetColor(m_Device, named, &m_Sheet, nullptr);
    EXPECT_EQ(m_Device.color, (Vec{0.1f, 0.2f, 0.3f, 0.4f}));

    // Otherwise each component on its own: a literal, the sheet, else the fallback sheet.
    Tessary::VectorVal mixed = Literal(1, 0, 0, 0);
    mixed.val[1].nameIndex = m_Level;
    mixed.val[2].nameIndex = m_Fallback;
    GraphicsHelper::SetColor(m_Device, mixed, &m_Sheet, &m_FallbackSheet);
    // Component by component: x is the literal 1, y is _Level from the main sheet (0.75, not the
    // fallback's 0.5), z is missing from the main sheet and comes from the fallback as 0.25, and w
    // is the literal 0.
    EXPECT_EQ(m_Device.color, (Vec{1.0f, 0.75f, 0.25f, 0.0f}));

    Tessary::FloatVal level;
    level.nameIndex = m_Level;
    // The main sheet is null here, so the lookup has to go on to the fallback and finds 0.5.
    GraphicsHelper::SetBlendState(m_Device, nullptr, level, nullptr, &m_FallbackSheet);
    EXPECT_EQ(m_Device.alphaRef, 0.5f);

    Tessary::FloatVal literal;
    literal.val = 0.125f;
    // Each checked argument resolves to a different result, so two swapped material parameters
    // would show up below.
    GraphicsHelper::SetMaterial(m_Device, Literal(1, 2, 3, 4), named, Literal(0, 0, 0, 1), mixed, level, &m_Sheet,
                                &m_FallbackSheet);
    EXPECT_EQ(Vec(std::to_array(m_Device.material.ambient)), (Vec{1, 2, 3, 4}));
    EXPECT_EQ(Vec(std::to_array(m_Device.material.diffuse)), (Vec{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(Vec(std::to_array(m_Device.material.emissive)), (Vec{1.0f, 0.75f, 0.25f, 0.0f}));
    EXPECT_EQ(m_Device.material.shininess, 0.75f);

    // Without a fallback sheet, level reads 0.75 from the main sheet, while start stays the
    // literal 0.125.
    GraphicsHelper::EnableFog(m_Device, 2, literal, level, level, named, &m_Sheet, nullptr);
    EXPECT_EQ(m_Device.fog.mode, 2);
    EXPECT_EQ(m_Device.fog.start, 0.125f);
    EXPECT_EQ(m_Device.fog.end, 0.75f);
    EXPECT_EQ(m_Device.fog.density, 0.75f);
    EXPECT_EQ(Vec(std::to_array(m_Device.fog.color)), (Vec{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(GraphicsHelperTest, RenderTargetsTakeTheSurfacesRequestsAndConsumeThem)
{
    // color1 gets no store action, so the expected 0 for its slot is the surface's own default.
    RenderSurfaceBase color0, color1, depth;
    color0.loadAction = 1;
    color0.storeAction = 2;
    color1.loadAction = 3;
    depth.loadAction = 4;
    depth.storeAction = 5;
    RenderSurfaceBase* colors[2] = {&color0, &color1};
    GraphicsHelper::SetRenderTargets(m_Device, 2, colors, &depth, 3, 4, 7);
    const RenderTargetSetup& s = m_Device.setup;
    EXPECT_EQ(s.colorCount, 2);
    EXPECT_EQ(s.color[0], &color0);
    EXPECT_EQ(s.color[1], &color1);
    // Two colours were passed, so the third slot must stay empty, with a load action of 0 as
    // checked below.
    EXPECT_EQ(s.color[2], nullptr);
    EXPECT_EQ(s.depth, &depth);
    EXPECT_EQ((std::array<int, 5>{s.colorLoadAction[0], s.colorStoreAction[0], s.colorLoadAction[1],
                                  s.colorStoreAction[1], s.colorLoadAction[2]}),
              (std::array<int, 5>{1, 2, 3, 0, 0}));
    EXPECT_EQ(s.depthLoadAction, 4);
    EXPECT_EQ(s.depthStoreAction, 5);
    EXPECT_EQ((std::array<int, 3>{s.mipLevel, s.cubeFace, s.flags}), (std::array<int, 3>{3, 4, 7}));
    // The requests hold for one set-up only: once handed to the device, they must read 0 on each
    // surface, so that the next set-up does not repeat them.
    for (const RenderSurfaceBase* surface : {&color0, &color1, &depth}) {
        EXPECT_EQ(surface->loadAction, 0);
        EXPECT_EQ(surface->storeAction, 0);
    }
}

}  // namespace
