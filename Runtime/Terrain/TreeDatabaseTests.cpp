// Tree prototypes resolved from their prefabs, the check of loaded instances, the culling tree's splits and
// walk, billboard quads, the imposter's layout, view test and textures, and the mesh trees' shading values.
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Terrain/TreeBillboards.h"
#include "Runtime/Terrain/TreeCulling.h"
#include "Runtime/Terrain/TreeImposter.h"
#include "Runtime/Terrain/TreeShading.h"
#include "Runtime/Terrain/TestSupport/TreeTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using TerrainTest::TreeFixture;
using Vexil::TreeCullNode;
using Vexil::TreePrototypeRecord;

class TreeDatabaseTest : public TreeFixture {};

// The expected sizes trace back to the box. Centre height 5 plus half height 5 gives a tree height
// of 10, and the larger horizontal half extent, 2, times 1.9 gives a width of 3.8. The aspect is
// 3.8 / 10 = 0.38. The mesh has two submeshes, one for each material.
TEST_F(TreeDatabaseTest, APrefabGivesItsMeshMaterialCopiesAndTreeSize)
{
    Vexil::Material* cut = MakeTreeMaterial(0.25f, true);
    Vexil::Material* plain = MakeTreeMaterial(0, true);
    Mesh* mesh = MakeBoxMesh(Vector3f(0, 5, 0), Vector3f(2, 5, 1), 2);
    Vexil::GameObject& prefab = MakeTreePrefab("Oak", mesh, {cut, plain});
    Vexil::TerrainData& data = MakeTreeData({&prefab});
    // Taking the console here drops whatever the setup logged, so the next check covers the
    // refresh alone.
    TakeConsole();
    data.GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(TakeConsole(), "");
    const TreePrototypeRecord& record = data.GetTreeDatabase().GetRecords().at(0);
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(static_cast<Mesh*>(record.mesh), mesh);
    EXPECT_FLOAT_EQ(record.treeHeight, 10.0f);
    EXPECT_FLOAT_EQ(record.treeVisibleHeight, 10.0f);
    EXPECT_FLOAT_EQ(record.treeWidth, 3.8f);
    EXPECT_FLOAT_EQ(record.treeAspectRatio, 0.38f);
    EXPECT_EQ(record.bendFactor, 0.5f);
    ASSERT_EQ(record.materials.size(), 2u);
    // The value is 0.5 divided by the material's cutoff, so 0.25 gives 2. The material made with 0
    // gives 1, not a division by zero.
    EXPECT_FLOAT_EQ(record.halfOverCutoff[0], 2.0f);
    EXPECT_FLOAT_EQ(record.halfOverCutoff[1], 1.0f);
    EXPECT_EQ(record.colors[0], ColorRGBAf(0.5f, 0.25f, 1, 1));
    for (size_t j = 0; j < 2; ++j) {
        ASSERT_NE(record.materials[j], nullptr);
        ASSERT_NE(record.imposterMaterials[j], nullptr);
        // The record must hold materials of its own. If it held the prefab's, a change made for
        // trees would alter the prefab as well.
        EXPECT_NE(record.materials[j], j == 0 ? cut : plain);
        EXPECT_EQ(record.materials[j]->GetHideFlags(), 61u);
        EXPECT_EQ(std::string(record.imposterMaterials[j]->GetShader()->GetDeclaredName()).find("Billboard") !=
                      std::string::npos,
                  true);
        // The imposter material must carry the same value as the record, or billboards and meshes
        // would cut their leaves at different alphas.
        EXPECT_FLOAT_EQ(record.imposterMaterials[j]->GetFloat(FastPropertyName::FromString("_HalfOverCutoff")),
                        record.halfOverCutoff[j]);
    }
    // The width scale 2 acts on x and z and the height scale 3 on y, so the point (1, 1, 1) lands
    // at (1 + 2, 2 + 3, 3 + 2).
    const Matrix4x4f matrix = Vexil::TreeDatabase::GetInstanceMatrix(
        Vector3f(1, 2, 3), TreeFixture::MakeTree(Vector3f(0, 0, 0), 0, 2.0f, 3.0f));
    EXPECT_EQ(matrix.MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(3, 5, 5));  // no rotation, however turned
}

// Each unusable prefab gets its message and an empty record; the others are unaffected.
TEST_F(TreeDatabaseTest, UnusablePrefabsAreReportedAndLeaveEmptyRecords)
{
    Vexil::Material* material = MakeTreeMaterial(0, true);
    Mesh* mesh = MakeBoxMesh(Vector3f(0, 1, 0), Vector3f(1, 1, 1));
    Vexil::GameObject& good = MakeTreePrefab("Good", mesh, {material});
    // The final false makes this prefab one that is not an asset, which is the only difference
    // from the good one.
    Vexil::GameObject& scene = MakeTreePrefab("Scene", mesh, {material}, false);
    Vexil::GameObject& noMesh = MakeTreePrefab("Hollow", nullptr, {material});
    Vexil::GameObject& noMaterials = MakeTreePrefab("Bare", mesh, {});
    Vexil::GameObject& lostMaterial = MakeTreePrefab("Lost", mesh, {material, nullptr});
    Vexil::GameObject& plainShader = MakeTreePrefab("Plain", mesh, {MakeTreeMaterial(0, false)});
    Vexil::TerrainData& data =
        MakeTreeData({&good, nullptr, &scene, &noMesh, &noMaterials, &lostMaterial, &plainShader});
    // An empty reference in the second slot is the missing prefab. Its record must still take up
    // that slot, because trees refer to prototypes by index.
    data.GetTreeDatabase().m_Prototypes[1].prefab = PPtr<Vexil::GameObject>();
    TakeConsole();
    data.GetTreeDatabase().RefreshPrototypes();
    const std::string text = TakeConsole();
    for (const char* message : {"A tree couldn't be loaded because the prefab is missing.",
                                "Tree 'Scene' couldn't be selected because it is not an asset.",
                                "The tree Hollow couldn't be instanced because the prefab contains no valid mesh "
                                "renderer.",
                                "The tree Bare couldn't be instanced because it has no material.",
                                "The tree Lost couldn't be instanced because one of the materials is missing.",
                                "The tree Plain must use the Nature/Soft Occlusion shader."})
        EXPECT_EQ(LogCapture::CountOccurrences(text, message), 1) << message << "\n" << text;
    const std::vector<TreePrototypeRecord>& records = data.GetTreeDatabase().GetRecords();
    // The last prefab, with the unsuitable shader, is reported but still gets a usable record of
    // kind 1. The other five failures give kind 0.
    const int kinds[] = {1, 0, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].kind, kinds[i]) << i;
        if (kinds[i] == 0) {
            EXPECT_TRUE(records[i].materials.empty()) << i;
            // An empty record has a height of 1, not 0, so a height of 0 is left to trees that
            // really are flat.
            EXPECT_EQ(records[i].treeHeight, 1.0f) << i;
        }
    }
    // Without a billboard variant the imposter copy keeps the source's shader.
    EXPECT_EQ(records[6].imposterMaterials[0]->GetShader(), records[6].materials[0]->GetShader());
}

// Counting live materials shows that a refresh releases the copies it replaces. The second half
// gives the layout a tree of zero height, where width / height would not be finite.
TEST_F(TreeDatabaseTest, RefreshingReplacesTheMaterialCopiesAndAFlatTreeHasAFiniteLayout)
{
    Vexil::Material* material = MakeTreeMaterial(0.5f, true);
    Vexil::GameObject& tall = MakeTreePrefab("Tall", MakeBoxMesh(Vector3f(0, 4, 0), Vector3f(1, 4, 1)), {material});
    Vexil::GameObject& flat = MakeTreePrefab("Flat", MakeBoxMesh(Vector3f(0, 0, 0), Vector3f(3, 0, 3)), {material});
    Vexil::TerrainData& data = MakeTreeData({&tall, &flat});
    Vexil::TreeDatabase& trees = data.GetTreeDatabase();
    trees.RefreshPrototypes();
    // The count is taken after the first refresh, so it already includes one full set of copies.
    // Twenty more refreshes must leave it unchanged.
    const size_t live = CountMaterials();
    for (int i = 0; i < 20; ++i)
        trees.RefreshPrototypes();
    EXPECT_EQ(CountMaterials(), live);
    trees.ReleaseRecords();
    // Two prototypes with one material each own a mesh copy and an imposter copy, so releasing the
    // records removes 2 x 2 = 4 materials.
    EXPECT_EQ(CountMaterials() + 4, live);

    trees.RefreshPrototypes();
    EXPECT_EQ(trees.GetRecords()[1].treeHeight, 0.0f);
    // A height of 0 gives an aspect of 1, which makes the flat tree's strip a full square.
    EXPECT_EQ(trees.GetRecords()[1].treeAspectRatio, 1.0f);
    std::vector<Rectf> areas;
    const int width = Vexil::ComputeTreeImposterLayout(trees.GetRecords(), areas);
    // The tall tree's aspect is 1.9 / 8 = 0.2375, so its strip takes 256 x 0.2375 + 1 = 61.8. The
    // sum of 318.8 rounds to 319, which is nearer to 256 than to 512.
    EXPECT_EQ(width, 256);  // strips of 61.8 and 257 texels
    for (const Rectf& area : areas) {
        EXPECT_TRUE(std::isfinite(area.x) && std::isfinite(area.width));
        EXPECT_GT(area.width, 0.0f);
    }
}

// Three prototypes make 0 to 2 the valid indices. The bad ones, 7 and 3, stand at the front and
// between good trees, and 3 occurs twice, so erasing has to cope with gaps and repeats.
TEST_F(TreeDatabaseTest, ValidationClampsPositionsAndErasesTreesOfMissingPrototypes)
{
    Vexil::Material* material = MakeTreeMaterial(0, true);
    Mesh* mesh = MakeBoxMesh(Vector3f(0, 1, 0), Vector3f(1, 1, 1));
    Vexil::GameObject& prefab = MakeTreePrefab("Oak", mesh, {material});
    Vexil::TerrainData& data = MakeTreeData({&prefab, &prefab, &prefab});
    std::vector<TreeInstance>& trees = data.GetTreeDatabase().m_Instances;
    trees = {MakeTree(Vector3f(0.5f, 0, 0.5f), 7), MakeTree(Vector3f(1.2f, -0.1f, 0.5f), 1),
             MakeTree(Vector3f(0, 0, 0), 3), MakeTree(Vector3f(0.25f, 0, 0.75f), 2), MakeTree(Vector3f(0, 0, 0), 3)};
    TakeConsole();
    data.GetTreeDatabase().ValidateTrees();
    const std::string text = TakeConsole();
    // There is one message for each missing prototype, not for each tree: the two trees with index
    // 3 share one, and 7 has the other.
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Tree removed: invalid prototype"), 2) << text;
    // Messages come in ascending order of prototype index, although the tree with index 7 is first
    // in the list.
    EXPECT_LT(text.find("invalid prototype 3"), text.find("invalid prototype 7")) << text;
    ASSERT_EQ(trees.size(), 2u);
    // The survivors keep their order. This one had x = 1.2 and y = -0.1, which are clamped to 1
    // and 0.
    EXPECT_EQ(trees[0].position, Vector3f(1, 0, 0.5f));
    EXPECT_EQ(trees[1].index, 2);
}

// A stored coordinate that is not a finite number (a damaged file: the terrain fuzz target's seed
// terrain-bare-tree-nan.assets) reads as 0; the others of the tree are clamped as usual.
TEST_F(TreeDatabaseTest, ValidationTakesCoordinatesThatAreNotFiniteAsZero)
{
    Vexil::Material* material = MakeTreeMaterial(0, true);
    Vexil::GameObject& prefab = MakeTreePrefab("Oak", MakeBoxMesh(Vector3f(0, 1, 0), Vector3f(1, 1, 1)), {material});
    Vexil::TerrainData& data = MakeTreeData({&prefab});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<TreeInstance>& trees = data.GetTreeDatabase().m_Instances;
    // The cases cover one bad component, all three bad, both infinities, and a NaN with its sign
    // bit set beside a finite value out of range. Each component must be judged by itself.
    trees = {MakeTree(Vector3f(0, 0.5f, nan), 0), MakeTree(Vector3f(nan, nan, nan), 0),
             MakeTree(Vector3f(infinity, -infinity, 0.25f), 0), MakeTree(Vector3f(-nan, 2, 0.5f), 0)};
    TakeConsole();
    data.GetTreeDatabase().ValidateTrees();
    // Replacing a coordinate is silent and erases no tree, unlike an invalid prototype index.
    EXPECT_EQ(TakeConsole(), "");
    ASSERT_EQ(trees.size(), 4u);
    EXPECT_EQ(trees[0].position, Vector3f(0, 0.5f, 0));
    EXPECT_EQ(trees[1].position, Vector3f(0, 0, 0));
    // Infinity becomes 0 and not the upper limit 1, so the finite check has to come before the
    // clamp.
    EXPECT_EQ(trees[2].position, Vector3f(0, 0, 0.25f));
    // The NaN in x becomes 0, while the finite 2 in y is still clamped to 1.
    EXPECT_EQ(trees[3].position, Vector3f(0, 1, 0.5f));
}

class TreeCullingTest : public TreeFixture {
protected:
    // A database of one 10 m tall, 2 m wide prototype and the instances.
    Vexil::TreeDatabase& MakeForest(const std::vector<TreeInstance>& instances)
    {
        // The box reaches 1 m to each side of the trunk and 10 m up. The culling tests derive
        // their distances and bounds from these numbers.
        Vexil::GameObject& prefab =
            MakeTreePrefab("Oak", MakeBoxMesh(Vector3f(0, 5, 0), Vector3f(1, 5, 1)), {MakeTreeMaterial(0, true)});
        Vexil::TerrainData& data = MakeTreeData({&prefab});
        // Instances are put in directly, without validation, so the tests must pass valid indices
        // and positions from 0 to 1.
        data.GetTreeDatabase().m_Instances = instances;
        data.GetTreeDatabase().RefreshPrototypes();
        return data.GetTreeDatabase();
    }
    // With a zero normal and distance 1, every point has a signed distance of 1 from each plane.
    // Nothing is outside the frustum, and only distances decide.
    static void WideOpenPlanes(Plane planes[6])
    {
        for (int i = 0; i < 6; ++i)
            planes[i] = Plane{Vector3f(0, 0, 0), 1.0f};
    }
    // Instance positions are fractions of this size, so an x of 0.1 means 100 m.
    const Vector3f m_Size = Vector3f(1000, 100, 1000);
};

TEST_F(TreeCullingTest, ThePartitionSplitsAlongTheWiderSideAndStopsOnOneSpot)
{
    // 501 trees are one more than a leaf may hold, but on a single spot no plane can separate
    // them. The build must stop with an oversized leaf, or it would split without end.
    std::vector<TreeInstance> together(501, MakeTree(Vector3f(0.5f, 0, 0.5f), 0));
    std::unique_ptr<TreeCullNode> root = TreeCullNode::Build(MakeForest(together), Vector3f(0, 0, 0), m_Size, 500);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->instances.size(), 501u);

    // A square of positions: equal extents split on z.
    std::vector<TreeInstance> square;
    // The remainder of i picks x and the quotient picks z, which puts trees at 0.1 and 0.9 on both
    // axes.
    for (int i = 0; i < 4; ++i)
        square.push_back(MakeTree(Vector3f(0.1f + 0.8f * float(i % 2), 0, 0.1f + 0.8f * float(i / 2)), 0));
    root = TreeCullNode::Build(MakeForest(square), Vector3f(0, 0, 0), m_Size, 1);
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_EQ(root->planeNormal, Vector3f(0, 0, 1));
    // With at most one tree in a leaf, each half may split again. A leaf counts the trees it holds
    // and a split child adds 2, so the sum is 4 whichever way the halves ended.
    EXPECT_EQ(root->positive->instances.size() + root->negative->instances.size() + (root->positive->IsLeaf() ? 0 : 2) +
                  (root->negative->IsLeaf() ? 0 : 2),
              4u);
    // The box holds the trees' own boxes: 10 m up.
    EXPECT_NEAR(root->bounds.GetMax().y, 10.0f, 1e-4f);

    // No instances give no root at all, so a caller must be ready for a null tree.
    EXPECT_EQ(TreeCullNode::Build(MakeForest({}), Vector3f(0, 0, 0), m_Size, 500), nullptr);
}

TEST_F(TreeCullingTest, TheWalkSortsTreesByDistanceWithTheBoundariesExact)
{
    // One leaf from x = 100 to 300 at z = 500; the camera at x = 0.
    std::vector<TreeInstance> row;
    for (float x : {100.0f, 150.0f, 200.0f, 300.0f})
        row.push_back(MakeTree(Vector3f(x / 1000.0f, 0, 0.5f), 0));
    Vexil::TreeDatabase& trees = MakeForest(row);
    std::unique_ptr<TreeCullNode> root = TreeCullNode::Build(trees, Vector3f(0, 0, 0), m_Size, 500);
    Plane planes[6];
    WideOpenPlanes(planes);
    Vexil::TreeCullQuery query;
    query.planes = planes;
    query.camera = Vector3f(0, 0, 500);
    query.terrainSize = m_Size;
    // Ranges are compared as squares, so the exact boundary values 150 and 200 involve no square
    // root.
    query.meshRangeSqr = 150.0f * 150.0f;
    query.treeDistanceSqr = 200.0f * 200.0f;
    Vexil::TreeCullLists lists;
    Vexil::CullTreeNodes(root.get(), trees, query, lists);
    // 100: a mesh; 150 (at the mesh range): a single billboard; 200 (at the tree distance): skipped.
    EXPECT_EQ(lists.meshes, (std::vector<size_t>{0}));
    // Both limits are exclusive. At 150 the tree is no longer a mesh, and at 200 it is no longer
    // drawn, so the tree at 300 is dropped as well.
    EXPECT_EQ(lists.nearBillboards, (std::vector<size_t>{1}));
    // The leaf's box begins inside the mesh range, so its trees are sorted one by one and the leaf
    // does not go out as a whole.
    EXPECT_TRUE(lists.leafBillboards.empty());
    // The squared distance is stored on the instance even when the tree is skipped.
    EXPECT_FLOAT_EQ(trees.m_Instances[2].temporaryDistance, 200.0f * 200.0f);

    // The box's edge (x = 99) at exactly the tree distance is still walked; a hair beyond is not.
    query.camera = Vector3f(root->bounds.GetMin().x - 50.0f, 0, 500);
    query.treeDistanceSqr = 50.0f * 50.0f;
    // With a mesh range of 0 the whole leaf lies beyond it, so it is listed once as a leaf and not
    // tree by tree.
    query.meshRangeSqr = 0;
    lists = Vexil::TreeCullLists();
    Vexil::CullTreeNodes(root.get(), trees, query, lists);
    EXPECT_EQ(lists.leafBillboards.size(), 1u);
    EXPECT_EQ(lists.leafBillboards[0]->cell, 3);  // beside the box toward -x
    // At 50.01 m the squared distance is about 2501, just above the limit of 2500.
    query.camera.x -= 0.01f;
    lists = Vexil::TreeCullLists();
    Vexil::CullTreeNodes(root.get(), trees, query, lists);
    EXPECT_TRUE(lists.leafBillboards.empty());

    // Out of the frustum beyond the mesh range: to the mesh list (the renderer's filter drops it).
    for (Plane& plane : planes)
        plane = Plane{Vector3f(0, 1, 0), -1000.0f};
    query.camera = Vector3f(0, 0, 500);
    query.meshRangeSqr = 150.0f * 150.0f;
    // The limit is far above the farthest tree's 300 x 300 = 90000, so no tree is dropped for
    // distance and the planes alone decide.
    query.treeDistanceSqr = 1e9f;
    lists = Vexil::TreeCullLists();
    Vexil::CullTreeNodes(root.get(), trees, query, lists);
    EXPECT_EQ(lists.meshes, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(lists.nearBillboards.empty());
}

// Cells are numbered in rows of three: x picks the column from low to high, and z picks the row
// from high to low. A camera at (1000, 0, 0) is in column 2 of row 2, which is cell 3 x 2 + 2 = 8.
TEST_F(TreeCullingTest, CameraCellsAroundALeafPickTheirSortDirections)
{
    Vexil::TreeDatabase& trees = MakeForest({MakeTree(Vector3f(0.5f, 0, 0.5f), 0)});
    std::unique_ptr<TreeCullNode> leaf = TreeCullNode::Build(trees, Vector3f(0, 0, 0), m_Size, 500);
    struct Case {
        Vector3f camera;
        int cell;
    };
    const Case cases[] = {{Vector3f(0, 0, 1000), 0}, {Vector3f(500, 0, 1000), 1}, {Vector3f(1000, 0, 1000), 2},
                          {Vector3f(0, 0, 500), 3},  {Vector3f(500, 0, 500), 4},  {Vector3f(1000, 0, 500), 5},
                          {Vector3f(0, 0, 0), 6},    {Vector3f(500, 0, 0), 7},    {Vector3f(1000, 0, 0), 8}};
    for (const Case& c : cases)
        EXPECT_EQ(leaf->ComputeCameraCell(c.camera), c.cell) << c.cell;
    // Above the leaf itself no side is nearer, so there is no direction to sort along. Cell 2,
    // toward +x and +z, gives (1, 0, 1).
    EXPECT_EQ(Vexil::TreeCellSortDirection(4), Vector3f(0, 0, 0));
    EXPECT_EQ(Vexil::TreeCellSortDirection(2), Vector3f(1, 0, 1));
}

TEST_F(TreeCullingTest, BillboardQuadsCarryTheTreeSizeAndStrip)
{
    // Wider than tall: 20 m across (W = 1.9 x 10), 4 m tall.
    Vexil::GameObject& wide =
        MakeTreePrefab("Bush", MakeBoxMesh(Vector3f(0, 2, 0), Vector3f(10, 2, 10)), {MakeTreeMaterial(0, true)});
    Vexil::TerrainData& data = MakeTreeData({&wide});
    Vexil::TreeDatabase& trees = data.GetTreeDatabase();
    // The first tree has width scale 1 and height scale 2. The second has width scale 0, to show
    // that a degenerate quad still gets valid values.
    trees.m_Instances = {MakeTree(Vector3f(0.5f, 0, 0.25f), 0, 1.0f, 2.0f), MakeTree(Vector3f(0.1f, 0, 0.1f), 0, 0.0f)};
    trees.m_Instances[0].color = ColorRGBA32(255, 128, 0, 255);
    trees.m_Instances[0].lightmapColor = ColorRGBA32(128, 255, 255, 255);
    trees.RefreshPrototypes();
    const std::vector<Rectf> areas = {Rectf(0.25f, 0, 0.5f, 1)};
    Vexil::TreeBillboardSource source{&trees, Vector3f(10, 0, 0), Vector3f(1000, 100, 1000), &areas};
    const size_t order[] = {0, 1};
    Vexil::TreeBillboardVertex quads[8];
    AABB bounds;
    Vexil::WriteTreeBillboardVertices(source, order, 2, quads, bounds);
    // The record's height and visible height are both 4, and its width is 19. m is the larger of
    // height and width, the side of the square that the imposter was drawn in.
    const float h = 4.0f, t = 4.0f, w = 19.0f, m = 19.0f;
    // The terrain's own position is added to the scaled one: 10 + 0.5 x 1000 = 510, and 0.25 x
    // 1000 = 250.
    EXPECT_EQ(quads[0].position, Vector3f(510, 0, 250));
    // The tree's colour is multiplied by its lightmap colour channel by channel: red 255 x 128 /
    // 255 = 128, green 128 x 255 / 255 = 128.
    EXPECT_EQ(quads[0].color, ColorRGBA32(128, 128, 0, 255));
    // Corners 0 and 3 are opposite ends of the quad. Across, they span the strip from 0.25 to 0.25
    // + 0.5. Vertically they use the unscaled size, -9.5 to 9.5.
    EXPECT_EQ(quads[0].uv0, Vector2f(0.25f, -0.5f * m));
    EXPECT_EQ(quads[3].uv0, Vector2f(0.75f, 0.5f * m));
    // The quad's vertical reach grows by (W - H) / 2 at both ends.
    EXPECT_FLOAT_EQ(quads[0].uv1.y, -2.0f * ((h - t) + (m - h) / 2));
    // The growth is (19 - 4) / 2 = 7.5, and the height scale 2 applies after it. The lower end is
    // -2 x 7.5 = -15 and the upper end 2 x (4 + 7.5) = 23.
    EXPECT_FLOAT_EQ(quads[2].uv1.y, 2.0f * (t + (m - h) / 2));
    EXPECT_FLOAT_EQ(quads[1].uv1.x, 0.5f * w);
    // Zero width: a zero-width quad and box.
    EXPECT_EQ(quads[4].uv1.x, 0.0f);
    EXPECT_EQ(quads[5].uv1.x, 0.0f);
    // The zero-width tree still counts as a point in the bounds, at 10 + 0.1 x 1000 = 110. The
    // upper end comes from the first tree, 510 + 9.5.
    EXPECT_FLOAT_EQ(bounds.GetMin().x, 110.0f);
    EXPECT_FLOAT_EQ(bounds.GetMax().x, 510.0f + w / 2);
    UInt16 indices[12];
    // Only the indices follow the drawing order. Quad 1 comes first and uses vertices 4 to 7, so
    // the vertices can stay put when trees are sorted again.
    const size_t quadsOrder[] = {1, 0};
    Vexil::WriteTreeBillboardIndices(quadsOrder, 2, indices);
    EXPECT_EQ(std::vector<UInt16>(indices, indices + 6), (std::vector<UInt16>{4, 5, 6, 6, 5, 7}));
}

TEST(TreeImposterLayoutTest, StripsShareTheAtlasByAspectWithATexelFree)
{
    auto records = [](std::vector<float> aspects) {
        std::vector<TreePrototypeRecord> made(aspects.size());
        for (size_t i = 0; i < aspects.size(); ++i)
            made[i].treeAspectRatio = aspects[i];
        return made;
    };
    std::vector<Rectf> areas;
    // The strips take 129, 257 and 257 texels, because an aspect of 2 is capped at 1. Their sum,
    // 643, is nearer to 512 than to 1024.
    EXPECT_EQ(Vexil::ComputeTreeImposterLayout(records({0.5f, 1.0f, 2.0f}), areas), 512);
    ASSERT_EQ(areas.size(), 3u);
    const float texel = 1.0f / 512.0f;
    EXPECT_FLOAT_EQ(areas[0].x, texel);
    // A strip's share is its width without the spare texel over the full sum, 128 / 643, less one
    // texel on either side to keep neighbours from bleeding in.
    EXPECT_FLOAT_EQ(areas[0].width, 128.0f / 643.0f - 2 * texel);
    EXPECT_FLOAT_EQ(areas[1].x, 128.0f / 643.0f + texel);
    EXPECT_FLOAT_EQ(areas[2].width, 256.0f / 643.0f - 2 * texel);
    // Seventeen square strips need 17 x 257 = 4369 texels. The nearest power of two is 4096, which
    // the maximum width cuts to 2048.
    EXPECT_EQ(Vexil::ComputeTreeImposterLayout(records(std::vector<float>(17, 1.0f)), areas), 2048);
    EXPECT_EQ(Vexil::ComputeTreeImposterLayout({}, areas), 0);
    EXPECT_TRUE(areas.empty());
}

TEST(TreeImposterLayoutTest, OnlyATurnOfATenthOfADegreeRendersAgain)
{
    const float degree = 3.14159265f / 180.0f;
    Vexil::TreeImposterState state;
    // A new imposter renders into its mip-mapped texture while that does not exist yet.
    Vexil::TreeImposterState::Step step = state.Update(0.1f, 0.2f, false);
    EXPECT_TRUE(step.render);
    EXPECT_FALSE(step.switched);
    // Turning by 0.05 degree either way from the rendered view never renders.
    for (int i = 0; i < 30; ++i) {
        // Successive views differ by 0.1 degree, but each is only 0.05 from the rendered one.
        // Comparing with the previous frame would render again here.
        const float turn = (i % 2 == 0 ? 0.05f : -0.05f) * degree;
        EXPECT_FALSE(state.Update(0.1f + turn, 0.2f - turn, true).render) << i;
    }
    // Across the full turn: 359.98 to 0.01 degrees is 0.03 degree.
    EXPECT_FALSE(Vexil::TreeViewTurned(0.1f, 359.98f * degree, 0.1f, 0.01f * degree));
    EXPECT_TRUE(Vexil::TreeViewTurned(0.1f, 359.98f * degree, 0.1f, 0.2f * degree));

    // A turn: into the plain texture; 16 still frames later the mip-mapped one is rendered once.
    Vexil::TreeImposterState moving;
    // A fresh state has no rendered view yet, so even angles of 0 count as a turn. The texture is
    // reported as existing, so the state leaves the mip-mapped one.
    step = moving.Update(0, 0, true);
    EXPECT_TRUE(step.render);
    EXPECT_TRUE(step.switched);
    EXPECT_FALSE(moving.useSecond);
    step = moving.Update(0, 1.0f * degree, true);
    EXPECT_TRUE(step.render);
    EXPECT_FALSE(step.switched);
    int renders = 0;
    for (int i = 0; i < 40; ++i) {
        step = moving.Update(0, 1.0f * degree, true);
        renders += step.render ? 1 : 0;
        if (step.render) {
            EXPECT_TRUE(step.switched);
            // Calls 0 to 15 raise the still count to 16, so the call with i = 16 is the first to
            // find it reached.
            EXPECT_EQ(i, 16);
        }
    }
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(moving.useSecond);

    float first = 0, second = 0;
    Vexil::ComputeTreeBillboardParameters(30.0f * degree, first, second);
    // 1 - cos 30 degrees is 0.134. The second value begins to rise at 40 degrees, so here it is at
    // its floor of 0.1.
    EXPECT_NEAR(first, 0.134f, 1e-3f);
    EXPECT_FLOAT_EQ(second, 0.1f);
    Vexil::ComputeTreeBillboardParameters(90.0f * degree, first, second);
    EXPECT_NEAR(first, 1.0f, 1e-5f);
    EXPECT_NEAR(second, 1.0f, 1e-5f);
}

TEST(TreeShadingTest, TheFadeAndBendFollowDistanceAndWind)
{
    // A fade length of 0 must not divide by zero: inside the range the tree is simply at full
    // size.
    EXPECT_EQ(Vexil::TreeFade(55.0f, 0.0f, 54.0f * 54.0f), 1.0f);
    EXPECT_EQ(Vexil::TreeSquashAmount(1.0f), 1.0f);
    EXPECT_EQ(Vexil::TreeFade(55.0f, 5.0f, 50.0f * 50.0f), 1.0f);
    EXPECT_NEAR(Vexil::TreeFade(55.0f, 5.0f, 54.999f * 54.999f), 0.0f, 1e-4f);
    // A fully faded tree is squashed to 0.04 and not to 0, so its matrix stays invertible.
    EXPECT_NEAR(Vexil::TreeSquashAmount(Vexil::TreeFade(55.0f, 5.0f, 54.999f * 54.999f)), 0.04f, 1e-4f);
    // The fade runs over the last 5 m before 55, so 52.5 is halfway.
    EXPECT_NEAR(Vexil::TreeFade(55.0f, 5.0f, 52.5f * 52.5f), 0.5f, 1e-5f);

    // Wind along +x leans the tree's up axis toward +x by 14 x Q x b degrees (E = 2), about (0, 0, -1).
    const float q = 0.75f, b = 0.5f;
    const Quaternionf lean = Vexil::TreeBendRotation(q, b, Vector4f(2, 0, 0, 0), 0.0f, 0.0f);
    Matrix4x4f m;
    m.SetTRS(Vector3f(0, 0, 0), lean, Vector3f(1, 1, 1));
    const Vector3f up = m.MultiplyVector3(Vector3f(0, 1, 0));
    EXPECT_GT(up.x, 0.0f);
    // The angle is measured from the vertical, hence x before y. It comes to 14 x 0.75 x 0.5 =
    // 5.25 degrees.
    EXPECT_NEAR(std::atan2(up.x, up.y) * 180.0f / 3.14159265f, 14.0f * q * b, 1e-3f);
    EXPECT_NEAR(up.z, 0.0f, 1e-6f);
    // No bend: the identity.
    const Quaternionf none = Vexil::TreeBendRotation(q, 0.0f, Vector4f(2, 0, 1, 30), 0.3f, -0.2f);
    EXPECT_NEAR(none.w, 1.0f, 1e-6f);
    // Green is 128 x 127 / 255 = 63.75, which becomes 64 of 255. The lightmap colour's zero alpha
    // makes the result's alpha zero.
    EXPECT_EQ(Vexil::TreeInstanceColor(ColorRGBA32(255, 128, 0, 255), ColorRGBA32(255, 127, 255, 0)),
              Vector4f(1.0f, 64.0f / 255.0f, 0, 0));
}

}  // namespace
