// Groups of mesh renderers drawn at once on the recording device: which groups become one dynamic batch, and
// what the batch's vertices and indices hold.
#include "Runtime/Mesh/MeshBatching.h"

#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Renderers/BatchGroup.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr UInt32 kPosition = 1u << kShaderChannelVertex;
constexpr UInt32 kNormal = 1u << kShaderChannelNormal;
constexpr UInt32 kColor = 1u << kShaderChannelColor;
constexpr UInt32 kUV0 = 1u << kShaderChannelTexCoord0;

ShaderChannelAssignment PassReading(UInt32 mask)
{
    ShaderChannelAssignment channels;
    int attribute = 0;
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if ((mask & (1u << c)) != 0)
            channels.Bind(ShaderChannel(c), attribute++);
    }
    return channels;
}

class MeshBatchingTest : public MeshTesting::MeshSceneTest {
protected:
    // A mesh of `vertices` vertices along x (normals, colours and UVs as asked) drawn with the given indices.
    Mesh* MakeMesh(UInt32 vertices, UInt32 channels, const std::vector<SInt32>& indices, SInt32 topology)
    {
        Mesh* mesh = Make<Mesh>();
        m_Meshes.push_back(mesh);
        std::vector<Vector3f> positions(vertices), normals(vertices, Vector3f(0, 0, 1));
        std::vector<ColorRGBA32> colors(vertices, ColorRGBA32(10, 20, 30, 40));
        std::vector<Vector2f> uvs(vertices);
        for (UInt32 i = 0; i < vertices; ++i) {
            positions[i] = Vector3f(float(i), float(i % 2), 0);
            uvs[i] = Vector2f(float(i) * 0.5f, 0.25f);
        }
        mesh->SetVertices(positions.data(), vertices);
        if ((channels & kNormal) != 0)
            mesh->SetNormals(normals.data(), vertices);
        if ((channels & kColor) != 0)
            mesh->SetColors32(colors.data(), vertices);
        if ((channels & kUV0) != 0)
            mesh->SetUv(0, uvs.data(), vertices);
        mesh->SetIndexData(indices.data(), UInt32(indices.size()), 0, topology, 0);
        return mesh;
    }
    std::vector<SInt32> Fan(UInt32 vertices)
    {
        std::vector<SInt32> indices;
        for (UInt32 i = 1; i + 1 < vertices; ++i)
            indices.insert(indices.end(), {0, SInt32(i), SInt32(i + 1)});
        return indices;
    }
    MeshRenderer& MakeRenderer(Mesh* mesh)
    {
        Vexil::GameObject& gameObject = MakeGameObject("Batched", nullptr, true, false);
        MeshFilter* filter = Make<MeshFilter>();
        gameObject.AddComponentInternal(filter);
        MeshRenderer* renderer = Make<MeshRenderer>();
        gameObject.AddComponentInternal(renderer);
        filter->SetSharedMesh(mesh->GetInstanceID());
        renderer->UpdateCachedMesh();
        return *renderer;
    }
    static BatchEntry EntryAt(MeshRenderer& renderer, float x, int32_t transformType = 1)
    {
        BatchEntry entry{};
        entry.worldMatrix.SetTranslate(Vector3f(x, 0, 0));
        entry.renderer = &renderer;
        entry.subMeshIndex = 0;
        entry.transformType = transformType;
        return entry;
    }
    void Draw(const std::vector<BatchEntry>& entries, UInt32 passChannels)
    {
        m_Device.ClearRecord();
        DynamicBatchMeshes(BatchGroup{entries.data(), entries.size()}, PassReading(passChannels));
    }
};

// Two meshes of the same kind: one batch, or each on its own past a limit.
TEST_F(MeshBatchingTest, BatchesTwoMeshesOnlyWithinTheLimits)
{
    struct Case {
        const char* name;
        UInt32 vertices;
        UInt32 channels;  // both the meshes' and the pass's
        int32_t secondTransformType;
        bool secondHasExtraStreams;
        size_t draws;
    };
    const Case cases[] = {
        {"300 vertices x 3 channels is 900", 300, kPosition | kColor | kUV0, 1, false, 1},
        {"301 vertices", 301, kPosition | kColor | kUV0, 1, false, 2},
        {"226 vertices x 4 channels is 904", 226, kPosition | kNormal | kColor | kUV0, 1, false, 2},
        {"225 vertices x 4 channels is 900", 225, kPosition | kNormal | kColor | kUV0, 1, false, 1},
        {"the second is mirrored", 4, kPosition | kUV0, 1 | kTransformOddNegativeScale, false, 2},
        {"the second has extra vertex streams", 4, kPosition | kUV0, 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = MakeMesh(c.vertices, c.channels, Fan(c.vertices), kPrimitiveTriangles);
        MeshRenderer& first = MakeRenderer(mesh);
        MeshRenderer& second = MakeRenderer(mesh);
        if (c.secondHasExtraStreams)
            second.SetAdditionalVertexStreams(PPtr<Mesh>(MakeMesh(c.vertices, kPosition, Fan(c.vertices), 0)));
        Draw({EntryAt(first, 0), EntryAt(second, 100, c.secondTransformType)}, c.channels);
        ASSERT_EQ(m_Device.draws.size(), c.draws);
        if (c.draws == 1) {
            EXPECT_EQ(m_Device.draws[0].ranges[0].vertexCount, 2 * c.vertices);
        }
    }
}

TEST_F(MeshBatchingTest, LineStripsAreNeverBatched)
{
    Mesh* mesh = MakeMesh(4, kPosition, {0, 1, 2, 3}, kPrimitiveLineStrip);
    MeshRenderer& first = MakeRenderer(mesh);
    MeshRenderer& second = MakeRenderer(mesh);
    Draw({EntryAt(first, 0), EntryAt(second, 10)}, kPosition);
    EXPECT_EQ(m_Device.draws.size(), 2u);
}

// Strips are joined by repeating the last and first indices; an odd strip repeats its last one.
TEST_F(MeshBatchingTest, JoinsTriangleStripsWithDegenerateIndices)
{
    MeshRenderer& four = MakeRenderer(MakeMesh(4, kPosition, {0, 1, 2, 3}, kPrimitiveTriangleStrip));
    MeshRenderer& five = MakeRenderer(MakeMesh(5, kPosition, {0, 1, 2, 3, 4}, kPrimitiveTriangleStrip));
    Draw({EntryAt(four, 0), EntryAt(five, 10)}, kPosition);
    ASSERT_EQ(m_Device.draws.size(), 1u);
    const std::vector<UInt16> expected = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8};
    EXPECT_EQ(m_Device.draws[0].indices, expected);
}

// The batch holds only the channels the pass reads, packed, whatever else the meshes carry: a mesh with
// normals drawn by a pass of position and UV writes 20-byte vertices, positions moved by each entry's matrix.
TEST_F(MeshBatchingTest, WritesThePackedLayoutOfThePassChannels)
{
    Mesh* mesh = MakeMesh(3, kPosition | kNormal | kUV0, {0, 1, 2}, kPrimitiveTriangles);
    MeshRenderer& first = MakeRenderer(mesh);
    MeshRenderer& second = MakeRenderer(mesh);
    Draw({EntryAt(first, 0), EntryAt(second, 100)}, kPosition | kUV0);
    ASSERT_EQ(m_Device.draws.size(), 1u);
    const RecordedDraw& draw = m_Device.draws[0];
    ASSERT_EQ(draw.streams.size(), 1u);
    EXPECT_EQ(draw.streams[0].stride, 20u);
    const UInt32 base = draw.ranges[0].firstVertex;
    ASSERT_GE(draw.vertices.size(), size_t(base + 6) * 20);
    float vertex[5];
    std::memcpy(vertex, draw.vertices.data() + size_t(base + 4) * 20, sizeof(vertex));  // second mesh, vertex 1
    EXPECT_EQ(vertex[0], 101.0f);
    EXPECT_EQ(vertex[1], 1.0f);
    EXPECT_EQ(vertex[3], 0.5f);
    EXPECT_EQ(vertex[4], 0.25f);
}

// Entries switching between sub-meshes of one mesh and another mesh inside one batch: each writes its own
// sub-mesh's vertices, moved by its own matrix, and its own indices rebased to where they land.
TEST_F(MeshBatchingTest, EachEntryWritesItsOwnSubMeshWhenMeshesAndSubMeshesAlternate)
{
    Mesh* twoParts = MakeMesh(6, kPosition, {0, 1, 2}, kPrimitiveTriangles);
    twoParts->SetSubMeshCount(2);
    const SInt32 second[3] = {3, 5, 4};
    twoParts->SetIndexData(second, 3, 1, kPrimitiveTriangles, 0);
    MeshRenderer& split = MakeRenderer(twoParts);
    MeshRenderer& other = MakeRenderer(MakeMesh(3, kPosition, {0, 1, 2}, kPrimitiveTriangles));
    struct Placed {
        MeshRenderer* renderer;
        int subMesh;
        float x;
        float firstX;  // where the entry's first vertex lands
    };
    const Placed placed[] = {
        {&split, 1, 0, 3}, {&split, 1, 10, 13}, {&split, 0, 20, 20}, {&other, 0, 30, 30}, {&split, 1, 40, 43},
    };
    std::vector<BatchEntry> entries;
    for (const Placed& p : placed) {
        entries.push_back(EntryAt(*p.renderer, p.x));
        entries.back().subMeshIndex = p.subMesh;
    }
    Draw(entries, kPosition);
    ASSERT_EQ(m_Device.draws.size(), 1u);
    const RecordedDraw& draw = m_Device.draws[0];
    const std::vector<UInt16> expected = {0, 2, 1, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 14, 13};
    EXPECT_EQ(draw.indices, expected);
    const UInt32 base = draw.ranges[0].firstVertex;
    ASSERT_GE(draw.vertices.size(), size_t(base + 15) * 12);
    for (size_t k = 0; k < std::size(placed); ++k) {
        float x;
        std::memcpy(&x, draw.vertices.data() + (base + k * 3) * 12, sizeof(x));
        EXPECT_EQ(x, placed[k].firstX) << "entry " << k;
    }
}

// Intermediate renderers of one mesh (sprites, particles) join on their entries alone, up to the batch's vertex
// limit: a 300-vertex range fits 218 times (65,400 vertices; one more would pass 65,535), the rest goes on.
TEST_F(MeshBatchingTest, IntermediateRenderersOfOneMeshBatchUpToTheVertexLimit)
{
    Mesh* wide = MakeMesh(300, kPosition, {0, 1, 299}, kPrimitiveTriangles);
    struct Case {
        size_t entries;
        std::vector<UInt32> drawnVertices;  // per draw
    };
    const Case cases[] = {{218, {65400}}, {219, {65400, 300}}, {220, {65400, 600}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries");
        IntermediateRendererList renderers;
        std::vector<BatchEntry> entries;
        for (size_t i = 0; i < c.entries; ++i) {
            Matrix4x4f matrix;
            matrix.SetTranslate(Vector3f(float(i), 0, 0));
            BatchEntry entry{};
            entry.worldMatrix = matrix;
            entry.renderer = CreateMeshIntermediateRenderer(matrix, wide, PPtr<Material>(), 0, 0, false, 0, &renderers);
            entry.transformType = 1;
            entries.push_back(entry);
        }
        Draw(entries, kPosition);
        ASSERT_EQ(m_Device.draws.size(), c.drawnVertices.size());
        for (size_t d = 0; d < c.drawnVertices.size(); ++d)
            EXPECT_EQ(m_Device.draws[d].ranges[0].vertexCount, c.drawnVertices[d]) << "draw " << d;
    }
}

// Each intermediate renderer of a batch is transformed with its own entry's flags, whichever entry leads: under
// the same non-uniform scale (1, 1, 3), an entry marked non-uniform has its normals by the inverse transpose
// (z 1/3), the others by the matrix (z 3). One draw either way.
TEST_F(MeshBatchingTest, EachIntermediateRendererIsTransformedWithItsOwnFlags)
{
    Mesh* quad = MakeMesh(4, kPosition | kNormal, {0, 1, 2, 0, 2, 3}, kPrimitiveTriangles);
    const std::vector<int32_t> sequences[] = {{1, 1, 2, 1, 1}, {2, 2, 1, 2}, {1, 2, 2, 1, 2}};
    for (const std::vector<int32_t>& types : sequences) {
        SCOPED_TRACE(testing::Message() << "entries of transform types " << testing::PrintToString(types));
        IntermediateRendererList renderers;
        std::vector<BatchEntry> entries;
        for (size_t i = 0; i < types.size(); ++i) {
            Matrix4x4f matrix;
            matrix.SetTRS(Vector3f(float(i) * 10, 0, 0), Quaternionf::identity(), Vector3f(1, 1, 3));
            BatchEntry entry{};
            entry.worldMatrix = matrix;
            entry.renderer = CreateMeshIntermediateRenderer(matrix, quad, PPtr<Material>(), 0, 0, false, 0, &renderers);
            entry.transformType = types[i];
            entries.push_back(entry);
        }
        Draw(entries, kPosition | kNormal);
        ASSERT_EQ(m_Device.draws.size(), 1u);
        const RecordedDraw& draw = m_Device.draws[0];
        ASSERT_EQ(draw.streams[0].stride, 24u);
        const UInt32 base = draw.ranges[0].firstVertex;
        ASSERT_GE(draw.vertices.size(), (base + types.size() * 4) * 24);
        for (size_t i = 0; i < types.size(); ++i)
            for (size_t v = 0; v < 4; ++v) {
                float vertex[6];
                std::memcpy(vertex, draw.vertices.data() + (base + i * 4 + v) * 24, sizeof vertex);
                EXPECT_EQ(vertex[0], float(i) * 10 + float(v)) << "entry " << i << ", vertex " << v;
                EXPECT_NEAR(vertex[5], types[i] == 2 ? 1.0f / 3.0f : 3.0f, 1e-6f) << "entry " << i << ", vertex " << v;
            }
    }
}

}  // namespace

// Entries of one statically batched mesh draw in one call, a range per entry; an entry of another mesh starts
// its own call.
TEST_F(MeshBatchingTest, StaticBatchesDrawTheirSubMeshesAsRangesOfOneCall)
{
    Mesh* combined = Make<Mesh>();
    m_Meshes.push_back(combined);
    std::vector<Vector3f> positions(9);
    for (UInt32 i = 0; i < 9; ++i)
        positions[i] = Vector3f(float(i), float(i % 2), 0);
    combined->SetVertices(positions.data(), 9);
    combined->SetSubMeshCount(3);
    for (UInt32 s = 0; s < 3; ++s) {
        const SInt32 triangle[3] = {SInt32(3 * s), SInt32(3 * s + 1), SInt32(3 * s + 2)};
        combined->SetIndexData(triangle, 3, s, kPrimitiveTriangles, 0);
    }
    Mesh* other = MakeMesh(3, kPosition, Fan(3), kPrimitiveTriangles);
    auto staticRenderer = [&](Mesh* mesh, int subMesh) -> MeshRenderer& {
        MeshRenderer& renderer = MakeRenderer(mesh);
        renderer.SetMaterialCount(1);
        renderer.SetSubsetIndex(0, subMesh);
        return renderer;
    };
    std::vector<BatchEntry> entries;
    for (int s = 0; s < 3; ++s) {
        entries.push_back(EntryAt(staticRenderer(combined, s), 0));
        entries.back().subMeshIndex = s;
    }
    entries.push_back(EntryAt(staticRenderer(other, 0), 0));
    Draw(entries, kPosition);
    ASSERT_EQ(m_Device.draws.size(), 2u);
    ASSERT_EQ(m_Device.draws[0].ranges.size(), 3u);
    for (UInt32 s = 0; s < 3; ++s) {
        EXPECT_EQ(m_Device.draws[0].ranges[s].firstVertex, 3 * s) << s;
        EXPECT_EQ(m_Device.draws[0].ranges[s].indexCount, 3u) << s;
    }
    EXPECT_EQ(m_Device.draws[1].ranges.size(), 1u);
}
