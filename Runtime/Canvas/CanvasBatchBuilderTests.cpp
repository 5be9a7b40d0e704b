/*
 * Checks the batch build one stage at a time on hand-made elements: depth keys first, then sorted
 * order, then runs, then the vertices and indices written for those runs. The ordering tests need
 * rectangles, keys and a vertex count, so their elements carry no vertex data. The geometry tests
 * lend each element a pointer into a local vector, and runs in turn point to elements, so these
 * locals have to outlive the calls that read them.
 */
#include "Runtime/Canvas/CanvasBatchBuilder.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace UI;
using namespace UI::CanvasBatchBuilder;
using BatchRun = UI::CanvasBatchBuilder::Run;

namespace {

// An element of one material over a rectangle in root space, without vertices.
CanvasRenderElement BatchTestElement(int32_t material, Rectf rect, int32_t index, int32_t texture = 0)
{
    CanvasRenderElement e;
    e.material = material;
    e.texture = texture;
    e.index = index;
    e.rect = rect;
    // A non-zero count and a non-zero material make the element drawable. The vertex pointer stays
    // null, so a test that goes on to WriteGeometry has to set it.
    e.vertexCount = 4;
    return e;
}

std::vector<UIVertex> BatchTestVertices(int count, ColorRGBA32 colour = ColorRGBA32(255, 255, 255, 255))
{
    std::vector<UIVertex> vertices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        vertices[size_t(i)] = DefaultUIVertex();
        // x is the vertex number and y alternates between 0 and 1, so a position tells which
        // vertex it came from. Four vertices span (0, 0, 0) to (3, 1, 0).
        vertices[size_t(i)].position = Vector3f(float(i), float(i % 2), 0.0f);
        vertices[size_t(i)].color = colour;
    }
    return vertices;
}

std::vector<int32_t> SortedMaterials(const std::vector<CanvasRenderElement>& elements)
{
    std::vector<CanvasRenderElement> sorted;
    SortElements(elements.data(), elements.size(), sorted);
    std::vector<int32_t> out;
    // A placeholder is reported as -index - 1, so index 0 gives -1 and cannot be mistaken for a
    // positive material.
    for (const CanvasRenderElement& e : sorted)
        out.push_back(e.nestedCanvas ? -e.index - 1 : e.material);
    return out;
}

TEST(CanvasBatchBuilderTest, DepthsFollowOverlapAndMaterialsGatherIntoRuns)
{
    // The numbers are x, y, width and height: left covers x 0 to 10, overlapping 5 to 15, and
    // touching starts at 10, exactly where left ends.
    const Rectf left{0, 0, 10, 10}, overlapping{5, 5, 10, 10}, touching{10, 0, 10, 10}, apart{50, 50, 10, 10};
    struct Case {
        const char* what;
        std::vector<CanvasRenderElement> elements;
        std::vector<int32_t> depths;
        std::vector<int32_t> sortedMaterials;
        size_t runs;
    };
    // Depth comes before material in the key. That is why the second case keeps 7 before 3
    // although 3 is the smaller material, while in the case of rectangles that lie apart 9, 3, 9
    // sorts to 3, 9, 9 and gives two runs.
    const Case cases[] = {
        {"overlapping, same material and texture: one depth, one run",
         {BatchTestElement(7, left, 0), BatchTestElement(7, overlapping, 1)},
         {0, 0},
         {7, 7},
         1},
        {"overlapping, other material: the later one lies deeper",
         {BatchTestElement(7, left, 0), BatchTestElement(3, overlapping, 1)},
         {0, 1},
         {7, 3},
         2},
        {"touching edges overlap", {BatchTestElement(7, left, 0), BatchTestElement(3, touching, 1)}, {0, 1}, {7, 3}, 2},
        {"apart: all depth 0, sorted by material so equal ones meet",
         {BatchTestElement(9, left, 0), BatchTestElement(3, apart, 1), BatchTestElement(9, {200, 0, 1, 1}, 2)},
         {0, 0, 0},
         {3, 9, 9},
         2},
        {"same material, other texture: deeper",
         {BatchTestElement(7, left, 0, 1), BatchTestElement(7, overlapping, 1, 2)},
         {0, 1},
         {7, 7},
         2},
    };
    for (const Case& c : cases) {
        std::vector<SortKey> keys(c.elements.size());
        AssignDepths(c.elements.data(), c.elements.size(), keys.data());
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(keys[i].depth, c.depths[i]) << c.what << ", element " << i;
        EXPECT_EQ(SortedMaterials(c.elements), c.sortedMaterials) << c.what;
        // A run holds a pointer to its first element, so the sorted vector must stay alive and
        // unchanged while the runs are in use.
        std::vector<CanvasRenderElement> sorted;
        SortElements(c.elements.data(), c.elements.size(), sorted);
        std::vector<BatchRun> runs;
        MakeRuns(sorted, runs);
        EXPECT_EQ(runs.size(), c.runs) << c.what;
    }
}

TEST(CanvasBatchBuilderTest, ElementsWithoutVerticesOrMaterialAreLeftOutButStillWidenTheirGroup)
{
    std::vector<CanvasRenderElement> elements;
    // The rectangles are 10 wide and start 100 apart, so none overlap and, until the changes
    // below, the whole set would lie at depth 0.
    for (int i = 0; i < 20; ++i)
        elements.push_back(BatchTestElement(5, {float(i) * 100.0f, 0, 10, 10}, i));
    // Either lack is enough to leave an element out: element 3 has vertices but no material,
    // element 4 a material but no vertices.
    elements[3].material = 0;
    elements[4].vertexCount = 0;
    // Element 19 overlaps element 2 only: the group of 0-15 is found through its union rect.
    elements[19].rect = Rectf{205, 5, 2, 2};
    // Its rect, x 205 to 207, lies inside element 2's, x 200 to 210. With the same material it
    // could share depth 0; material 6 over material 5 forces depth 1.
    elements[19].material = 6;
    std::vector<SortKey> keys(elements.size());
    AssignDepths(elements.data(), elements.size(), keys.data());
    EXPECT_EQ(keys[3].depth, -1);
    EXPECT_EQ(keys[4].depth, -1);
    EXPECT_EQ(keys[19].depth, 1);
    std::vector<CanvasRenderElement> sorted;
    SortElements(elements.data(), elements.size(), sorted);
    // Twenty elements less the two that have depth -1.
    EXPECT_EQ(sorted.size(), 18u);
}

TEST(CanvasBatchBuilderTest, NestedCanvasPlaceholdersSortByTheirPositionWhateverTheirFieldsHold)
{
    // The placeholder's material, texture and index fields hold leftovers of an earlier use of its array slot;
    // the keys never read them, so every build gives the same order: the placeholder first among depth 0 (as
    // material 0), then the rest by material.
    for (int32_t leftover : {0, -5, 12345, 0x7fffffff}) {
        // The two rectangles lie apart and the larger material comes first in the array, so the
        // expected order can only come from the material key.
        std::vector<CanvasRenderElement> elements = {BatchTestElement(7, {0, 0, 10, 10}, 0),
                                                     BatchTestElement(4, {100, 0, 10, 10}, 1)};
        CanvasRenderElement placeholder;
        // This flag alone makes the element drawable; its vertex count stays 0, and the material
        // may be 0 too, as in the first round of the loop.
        placeholder.nestedCanvas = 1;
        placeholder.rect = Rectf{200, 0, 10, 10};
        placeholder.material = leftover;
        placeholder.texture = leftover;
        placeholder.index = leftover;
        // It goes between the two others, at position 1, so finding it first after sorting shows
        // that its key decided and not its place in the array.
        elements.insert(elements.begin() + 1, placeholder);
        std::vector<CanvasRenderElement> sorted;
        SortElements(elements.data(), elements.size(), sorted);
        ASSERT_EQ(sorted.size(), 3u) << leftover;
        EXPECT_EQ(sorted[0].nestedCanvas, 1) << leftover;
        EXPECT_EQ(sorted[1].material, 4) << leftover;
        EXPECT_EQ(sorted[2].material, 7) << leftover;
        std::vector<BatchRun> runs;
        MakeRuns(sorted, runs);
        // A placeholder has a run to itself, and materials 4 and 7 differ, so nothing merges.
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0].batchable, 0);
        EXPECT_EQ(runs[0].vertexCount, 0);
    }
}

TEST(CanvasBatchBuilderTest, EveryRunDrawsItsOwnWholeQuadsFromItsOwnFirstVertex)
{
    // Runs of 6, 2 and 4 vertices: 6 leaves two vertices past its quad, 2 holds no quad. The quads of each run
    // stay inside its own vertices: nothing is written past a run's room, nor indexes past the batch.
    struct Case {
        std::vector<int> runVertices;
        std::vector<std::vector<uint16_t>> indices;
    };
    const Case cases[] = {
        {{6, 2}, {{0, 1, 2, 2, 3, 0}, {}}},
        {{2, 6}, {{}, {2, 3, 4, 4, 5, 2}}},
        {{6, 2, 4}, {{0, 1, 2, 2, 3, 0}, {}, {8, 9, 10, 10, 11, 8}}},
        {{8}, {{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<UIVertex>> vertices;
        std::vector<CanvasRenderElement> elements;
        for (size_t j = 0; j < c.runVertices.size(); ++j) {
            // Growing the outer vector moves the inner ones, and a moved vector keeps its buffer,
            // so the data pointers taken in earlier rounds stay valid.
            vertices.push_back(BatchTestVertices(c.runVertices[j]));
            // Materials start at 1, since 0 means none.
            CanvasRenderElement e = BatchTestElement(int32_t(j + 1), {float(j) * 100.0f, 0, 10, 10}, int32_t(j));
            e.vertices = vertices.back().data();
            e.vertexCount = c.runVertices[j];
            elements.push_back(e);
        }
        // The runs are built by hand, one per element, to fix their vertex counts. They take
        // addresses inside the elements vector, so this must wait until nothing more is pushed to
        // it.
        std::vector<BatchRun> runs;
        for (const CanvasRenderElement& e : elements)
            runs.push_back(BatchRun{e.vertexCount, &e, 1, 1});
        Geometry geometry;
        ASSERT_TRUE(WriteGeometry(runs.data(), runs.size(), 1.0f, false, geometry));
        int total = 0;
        for (int n : c.runVertices)
            total += n;
        EXPECT_EQ(geometry.vertices.size(), size_t(total));
        for (size_t j = 0; j < runs.size(); ++j) {
            // A run's indices are the slice from firstIndex over indexCount entries, but their
            // values count vertices of the whole batch. In {6, 2, 4} the last run starts at vertex
            // 6 + 2 = 8, so its quad is 8 to 11.
            const std::vector<uint16_t> got(geometry.indices.begin() + geometry.firstIndex[j],
                                            geometry.indices.begin() + geometry.firstIndex[j] + geometry.indexCount[j]);
            EXPECT_EQ(got, c.indices[j]) << "run " << j << " of " << c.runVertices.size();
            // The integer division drops the incomplete quad: 6 / 4 * 6 = 6, 2 / 4 * 6 = 0 and 8 /
            // 4 * 6 = 12.
            EXPECT_EQ(geometry.indexCount[j], uint32_t(c.runVertices[j] / 4 * 6));
        }
        for (uint16_t index : geometry.indices)
            EXPECT_LT(index, total);
    }
}

TEST(CanvasBatchBuilderTest, VerticesComeInRootSpaceWithColourGroupAndCanvasAlpha)
{
    std::vector<UIVertex> vertices = BatchTestVertices(4, ColorRGBA32(255, 128, 0, 255));
    vertices[0].normal = Vector3f(0, 0, -1);
    CanvasRenderElement e = BatchTestElement(1, {0, 0, 1, 1}, 0);
    e.vertices = vertices.data();
    e.matrix.SetIdentity();
    e.matrix.Get(0, 0) = 2.0f;  // x scaled by 2
    e.matrix.Get(0, 3) = 10.0f;
    e.matrix.Get(1, 3) = 20.0f;
    e.colour = ColorRGBAf(1.0f, 0.5f, 1.0f, 1.0f);
    e.groupAlpha = 0.5f;
    const BatchRun run{4, &e, 1, 1};
    Geometry geometry;
    ASSERT_TRUE(WriteGeometry(&run, 1, 1.0f, false, geometry));
    // Vertex 1 starts at (1, 1, 0): x becomes 1 x 2 + 10 = 12 and y becomes 1 + 20 = 21.
    EXPECT_EQ(geometry.vertices[1].position, Vector3f(12.0f, 21.0f, 0.0f));
    // The first column has length 2, so z is -1 / 2. The normal is not brought back to unit
    // length, which shows under uneven scale like this one.
    EXPECT_EQ(geometry.vertices[0].normal, Vector3f(0, 0, -0.5f)) << "the 3x3 part over its first column's length";
    // Alpha is 255 x 0.5 = 127.5, rounded to 128; green is 128 x 0.5 = 64 from the element colour.
    EXPECT_EQ(geometry.vertices[0].color.a, 128);
    EXPECT_EQ(geometry.vertices[0].color.r, 255);
    EXPECT_EQ(geometry.vertices[0].color.g, 64);
    // The box is taken after the transform: x 0 to 3 becomes 10 to 16, and y 0 to 1 becomes 20 to
    // 21.
    EXPECT_EQ(geometry.boxes[0].m_Min, Vector3f(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(geometry.boxes[0].m_Max, Vector3f(16.0f, 21.0f, 0.0f));

    // The canvas alpha is quantised to 8 bits first: 0.5 x 0.5 gives 64.
    ASSERT_TRUE(WriteGeometry(&run, 1, 0.5f, false, geometry));
    // The same geometry object is written a second time, so vertex 0 has to show the later result
    // in place of the 128 from before.
    EXPECT_EQ(geometry.vertices[0].color.a, 64);
}

TEST(CanvasBatchBuilderTest, AnElementOfMoreThan65535VerticesDrawsNothingAndSaysSo)
{
    // One buffer serves both halves of the test: the first call uses 65535 of its vertices, the
    // second all 65536.
    std::vector<UIVertex> vertices = BatchTestVertices(65536);
    CanvasRenderElement e = BatchTestElement(1, {0, 0, 1, 1}, 0);
    e.vertices = vertices.data();
    e.vertexCount = 65535;
    BatchRun run{65535, &e, 1, 1};
    Geometry geometry;
    {
        // The inner scope ends this capture before the next one begins, so the messages of the two
        // calls are counted apart.
        ConsoleCapture console;
        EXPECT_TRUE(WriteGeometry(&run, 1, 1.0f, false, geometry));
        EXPECT_EQ(console.Size(), 0u);
    }
    // 65535 vertices hold 16383 whole quads, that is 65532 vertices and 98298 indices, with three
    // vertices left over.
    EXPECT_EQ(geometry.indexCount[0], uint32_t(65532 / 4 * 6));
    // The run carries its own vertex total beside the element's count, so both have to change
    // together.
    e.vertexCount = run.vertexCount = 65536;
    ConsoleCapture console;
    EXPECT_FALSE(WriteGeometry(&run, 1, 1.0f, false, geometry));
    EXPECT_EQ(console.Count("Canvas element contains more than 65535 vertices. This is not supported"), 1);
    // The earlier call filled this geometry, so finding it empty shows that a refused call leaves
    // no older vertices behind.
    EXPECT_TRUE(geometry.vertices.empty());
}

}  // namespace
