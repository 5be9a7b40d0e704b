/*
 * Sorts a terrain's mesh trees into draw lists for one camera. Build collects the usable instances
 * and Split divides them recursively, leaving instance numbers in the leaves only; CullTreeNodes
 * then walks down from the root by horizontal distance. The nodes hold indices into the database's
 * m_Instances, so the partition must be rebuilt whenever that list is reordered or shortened. The
 * walk also writes to the instances it measures and to the leaves it lists.
 */
#include "Runtime/Terrain/TreeCulling.h"

#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Terrain/TerrainData.h"

#include <cmath>

namespace Vexil {

namespace {

// Tree positions are fractions of the terrain's size: x = 0.5 on a terrain 1000 wide that starts
// at 200 stands at 700.
Vector3f TreeWorldPosition(const TreeInstance& tree, const Vector3f& terrainPosition, const Vector3f& terrainSize)
{
    return Vector3f(tree.position.x * terrainSize.x, tree.position.y * terrainSize.y, tree.position.z * terrainSize.z) +
           terrainPosition;
}

// How far outside [centre - extent, centre + extent] the value lies (0 inside).
float TreeOutside(float value, float center, float extent)
{
    const float below = (center - extent) - value;
    const float above = value - (center + extent);
    return below > 0 ? below : (above > 0 ? above : 0.0f);
}

}  // namespace

TreeCullNode::~TreeCullNode()
{
    if (billboardMesh != nullptr)
        DestroyObjectByInstanceID(billboardMesh->GetInstanceID());
}

std::unique_ptr<TreeCullNode> TreeCullNode::Build(const TreeDatabase& database, const Vector3f& terrainPosition,
                                                  const Vector3f& terrainSize, size_t leafSize)
{
    const std::vector<TreePrototypeRecord>& records = database.GetRecords();
    std::unique_ptr<TreeCullNode> root(new TreeCullNode());
    for (size_t i = 0; i < database.m_Instances.size(); ++i) {
        const SInt32 index = database.m_Instances[i].index;
        // Split and CullTreeNodes index the records with tree.index unchecked and rely on this
        // test.
        if (index >= 0 && size_t(index) < records.size() && records[size_t(index)].kind == 1)
            root->instances.push_back(i);
    }
    if (root->instances.empty())
        return nullptr;
    root->Split(database, terrainPosition, terrainSize, leafSize);
    return root;
}

void TreeCullNode::Split(const TreeDatabase& database, const Vector3f& terrainPosition, const Vector3f& terrainSize,
                         size_t leafSize)
{
    const std::vector<TreeInstance>& trees = database.m_Instances;
    const std::vector<TreePrototypeRecord>& records = database.GetRecords();
    MinMaxAABB box(TreeWorldPosition(trees[instances[0]], terrainPosition, terrainSize),
                   TreeWorldPosition(trees[instances[0]], terrainPosition, terrainSize));
    // Two boxes grow side by side: box takes in the scaled mesh bounds and serves culling, while
    // positions takes in only the feet and decides the split.
    MinMaxAABB positions = box;
    for (size_t i : instances) {
        const TreeInstance& tree = trees[i];
        const Vector3f p = TreeWorldPosition(tree, terrainPosition, terrainSize);
        const AABB& local = records[size_t(tree.index)].bounds;
        const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
        const Vector3f c = local.m_Center;
        const Vector3f e = local.m_Extent;
        box.Encapsulate(
            Vector3f(p.x + scale.x * (c.x - e.x), p.y + scale.y * (c.y - e.y), p.z + scale.z * (c.z - e.z)));
        box.Encapsulate(
            Vector3f(p.x + scale.x * (c.x + e.x), p.y + scale.y * (c.y + e.y), p.z + scale.z * (c.z + e.z)));
        positions.Encapsulate(p);
    }
    bounds = AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
    if (instances.size() <= leafSize)
        return;
    const Vector3f extent = (positions.m_Max - positions.m_Min) * 0.5f;
    const Vector3f center = (positions.m_Max + positions.m_Min) * 0.5f;
    // Height doesn't count: trees stacked on one spot can't be parted by an upright plane and stay
    // in one leaf, even above leafSize.
    if (std::fabs(extent.x) <= 1e-6f && std::fabs(extent.z) <= 1e-6f)
        return;
    // The plane cuts the longer horizontal side in the middle. With feet from x = 0 to 100 and z =
    // 0 to 40 the normal is (1, 0, 0) and the distance -50; a tree at x = 70 gives 20 and goes to
    // front, one at x = 50 gives 0 and goes to back.
    planeNormal = extent.x > extent.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    planeDistance = -Dot(planeNormal, center);
    std::unique_ptr<TreeCullNode> front(new TreeCullNode());
    std::unique_ptr<TreeCullNode> back(new TreeCullNode());
    for (size_t i : instances) {
        const Vector3f p = TreeWorldPosition(trees[i], terrainPosition, terrainSize);
        (Dot(planeNormal, p) + planeDistance > 0 ? front : back)->instances.push_back(i);
    }
    // Rounding could still put all trees on one side. The node then stays a leaf with its
    // instances intact, and no empty child reaches Split, which reads instances[0].
    if (front->instances.empty() || back->instances.empty())
        return;
    instances.clear();
    instances.shrink_to_fit();
    positive = std::move(front);
    negative = std::move(back);
    positive->Split(database, terrainPosition, terrainSize, leafSize);
    negative->Split(database, terrainPosition, terrainSize, leafSize);
}

// A camera exactly on the minimum counts as outside, on the maximum as inside. For a box from 0 to
// 10 in x and z, a camera at x = 15, z = 5 gives column 2 and row 1, so cell 5.
int TreeCullNode::ComputeCameraCell(const Vector3f& camera) const
{
    const Vector3f min = bounds.GetMin();
    const Vector3f max = bounds.GetMax();
    const int column = camera.x > max.x ? 2 : (camera.x > min.x ? 1 : 0);
    const int row = camera.z > max.z ? 0 : (camera.z > min.z ? 1 : 2);
    return column + 3 * row;
}

// Points from the box towards the camera's cell: cell 5 gives (1, 0, 0). The diagonals are not of
// unit length.
Vector3f TreeCellSortDirection(int cell)
{
    static const Vector3f directions[9] = {Vector3f(-1, 0, 1),  Vector3f(0, 0, 1),  Vector3f(1, 0, 1),
                                           Vector3f(-1, 0, 0),  Vector3f(0, 0, 0),  Vector3f(1, 0, 0),
                                           Vector3f(-1, 0, -1), Vector3f(0, 0, -1), Vector3f(1, 0, -1)};
    return cell >= 0 && cell < 9 ? directions[cell] : Vector3f(0, 0, 0);
}

void CullTreeNodes(TreeCullNode* node, TreeDatabase& database, const TreeCullQuery& query, TreeCullLists& lists)
{
    if (node == nullptr)
        return;
    const float dx = TreeOutside(query.camera.x, node->bounds.m_Center.x, node->bounds.m_Extent.x);
    const float dz = TreeOutside(query.camera.z, node->bounds.m_Center.z, node->bounds.m_Extent.z);
    const float boxDistance = dx * dx + dz * dz;
    if (boxDistance > query.treeDistanceSqr)
        return;
    if (node->IsLeaf()) {
        // Leaves skipped or listed as a whole leave temporaryDistance untouched, so it may stem
        // from an earlier walk.
        if (boxDistance > query.meshRangeSqr) {
            if (IntersectAABBFrustum(node->bounds, query.planes)) {
                node->cell = node->ComputeCameraCell(query.camera);
                lists.leafBillboards.push_back(node);
            }
            return;
        }
        std::vector<TreeInstance>& trees = database.m_Instances;
        const std::vector<TreePrototypeRecord>& records = database.GetRecords();
        for (size_t i : node->instances) {
            TreeInstance& tree = trees[i];
            const Vector3f p = TreeWorldPosition(tree, query.terrainPosition, query.terrainSize);
            const float x = p.x - query.camera.x;
            const float z = p.z - query.camera.z;
            const float d2 = x * x + z * z;
            tree.temporaryDistance = d2;
            if (d2 >= query.treeDistanceSqr)
                continue;
            // With a mesh range of 50 and a tree distance of 200, a tree at 120 has d2 = 14400,
            // between 2500 and 40000, and becomes a billboard if its box meets the frustum.
            // Otherwise it falls through to the mesh list, which is not filtered by the frustum
            // here.
            if (d2 >= query.meshRangeSqr) {
                const AABB& local = records[size_t(tree.index)].bounds;
                const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
                const AABB box(p + Scale(scale, local.m_Center), Scale(scale, local.m_Extent));
                if (IntersectAABBFrustum(box, query.planes)) {
                    lists.nearBillboards.push_back(i);
                    continue;
                }
            }
            lists.meshes.push_back(i);
        }
        return;
    }
    // The half away from the camera goes first, which gives leafBillboards its order: with the
    // plane at x = 50 and the camera at x = 80, side is 30 and negative is walked before positive.
    const float side = Dot(node->planeNormal, query.camera) + node->planeDistance;
    TreeCullNode* first = side > 0 ? node->negative.get() : node->positive.get();
    TreeCullNode* second = side > 0 ? node->positive.get() : node->negative.get();
    CullTreeNodes(first, database, query, lists);
    CullTreeNodes(second, database, query, lists);
}

}  // namespace Vexil
