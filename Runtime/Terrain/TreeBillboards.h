#pragma once
// The quads far trees are drawn with: four vertices at the tree's foot carrying its corner offsets and its strip
// of the imposter atlas, expanded to face the camera by the billboard shader. Cached whole-leaf meshes and the
// per-frame meshes of single trees share the layout. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class Mesh;

namespace Vexil {

class TreeDatabase;

// 16-bit indices reach 65536 vertices: a billboard mesh holds at most this many quads.
constexpr size_t kTreeBillboardMaximumQuads = 16384;

struct TreeBillboardVertex {
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv0;  // strip u, vertical offset
    Vector2f uv1;  // horizontal offset, vertical extent
};
static_assert(sizeof(TreeBillboardVertex) == 32, "the billboard vertex is 32 bytes");

struct TreeBillboardSource {
    const TreeDatabase* database = nullptr;
    Vector3f terrainPosition = Vector3f(0, 0, 0);
    Vector3f terrainSize = Vector3f(0, 0, 0);
    const std::vector<Rectf>* areas = nullptr;  // the imposter strip of each prototype
};

// Four vertices per listed instance (bottom-left, bottom-right, top-left, top-right) and the union of their
// tree boxes.
void WriteTreeBillboardVertices(const TreeBillboardSource& source, const size_t* instances, size_t count,
                                TreeBillboardVertex* out, AABB& bounds);
// Six indices per quad: 4k, 4k+1, 4k+2, 4k+2, 4k+1, 4k+3, for the quads in the given order.
void WriteTreeBillboardIndices(const size_t* quads, size_t count, UInt16* out);
// The mesh resized to the instances' quads with their bounds (at most kTreeBillboardMaximumQuads), and, when
// asked, the indices in instance order.
void FillTreeBillboardMesh(Mesh& mesh, const TreeBillboardSource& source, const size_t* instances, size_t count,
                           bool withIndices);
// A new hidden billboard mesh.
Mesh* CreateTreeBillboardMesh(const char* name);

}  // namespace Vexil
