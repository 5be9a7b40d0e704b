#pragma once
// The space partition over a terrain's mesh trees and its per-camera walk: subtrees beyond the tree distance
// are skipped by a horizontal box distance, whole far leaves become one cached billboard mesh each, and the
// trees of near leaves are sorted into single billboards and meshes by their own distance. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <memory>
#include <vector>

class Mesh;
struct Plane;

namespace Vexil {

class TreeDatabase;

struct TreeCullNode {
    TreeCullNode() = default;
    ~TreeCullNode();
    TreeCullNode(const TreeCullNode&) = delete;
    TreeCullNode& operator=(const TreeCullNode&) = delete;

    // The root over the instances of mesh-tree prototypes, split while a node holds more than leafSize and its
    // trees do not all stand on one spot; null when there is no mesh tree.
    static std::unique_ptr<TreeCullNode> Build(const TreeDatabase& database, const Vector3f& terrainPosition,
                                               const Vector3f& terrainSize, size_t leafSize);
    bool IsLeaf() const { return positive == nullptr; }
    // The camera's cell around the leaf's box: 4 inside it in x and z, the others around it (0 beyond the
    // maximum z and the minimum x, 8 below the minimum z and beyond the maximum x).
    int ComputeCameraCell(const Vector3f& camera) const;

    std::vector<size_t> instances;
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Mesh* billboardMesh = nullptr;  // owned
    int sortedCell = -1;
    int cell = 0;
    int billboardState = 0;  // 0 not listed, 1 listed this frame, -1 listed last frame only
    Vector3f planeNormal = Vector3f(1, 0, 0);
    float planeDistance = 0.0f;
    std::unique_ptr<TreeCullNode> positive;
    std::unique_ptr<TreeCullNode> negative;

private:
    void Split(const TreeDatabase& database, const Vector3f& terrainPosition, const Vector3f& terrainSize,
               size_t leafSize);
};

// One camera's walk. Distances are squared and horizontal; the lists are appended to.
struct TreeCullQuery {
    const Plane* planes = nullptr;  // six
    Vector3f camera = Vector3f(0, 0, 0);
    float meshRangeSqr = 0.0f;
    float treeDistanceSqr = 0.0f;
    Vector3f terrainPosition = Vector3f(0, 0, 0);
    Vector3f terrainSize = Vector3f(0, 0, 0);
};
struct TreeCullLists {
    std::vector<size_t> meshes;
    std::vector<size_t> nearBillboards;
    std::vector<TreeCullNode*> leafBillboards;  // far side first; each with its camera cell set
};
// Writes each visited instance's temporary distance.
void CullTreeNodes(TreeCullNode* node, TreeDatabase& database, const TreeCullQuery& query, TreeCullLists& lists);

// The horizontal direction a leaf's quads are sorted along for the cell (zero for cell 4).
Vector3f TreeCellSortDirection(int cell);

}  // namespace Vexil
