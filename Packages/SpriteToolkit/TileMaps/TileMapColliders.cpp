/*
 * Turns the tiles of a map's chunks into collision geometry, as one mesh per chunk in 3D or a set
 * of edge colliders per chunk in 2D. Both builders walk layers and chunks, collect shapes in
 * chunk-local space from the sprite definitions, weld near-equal vertices and then drop geometry
 * that neighbouring tiles share. Welding has to come before that removal, because shared faces and
 * edges are recognised by equal vertex indices. The 2D path also joins the remaining edges into
 * polylines. The results live in the SpriteChunk, and each builder clears colliders of the other
 * kind that it finds there.
 */
#include "Packages/SpriteToolkit/TileMaps/TileMapBuilders.h"

#include "Packages/SpriteToolkit/ToolkitUtil.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/CoreClasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
// Largest distance per axis at which two vertices still count as the same point, in the units of
// the collider vertices.
constexpr float kColliderWeldTolerance = 0.01f;
// Eight triangles over the corners numbered in TileMapColliderBuilder3D::BuildLocalMeshForChunk,
// where bit 0 selects max z, bit 1 max x and bit 2 max y. They cover the bottom, top, right and
// left sides; the two sides facing along z stay open.
constexpr int32_t kColliderBoxIndices3D[24] = {2, 1, 0, 3, 1, 2, 4, 5, 6, 6, 5, 7, 6, 7, 3, 6, 3, 2, 1, 5, 4, 0, 1, 4};
// Start and end corner of each side, going round the box so that one edge ends where the next
// begins. MergeEdges depends on this head-to-tail order.
constexpr int32_t kColliderBoxEdges2D[8] = {0, 1, 1, 2, 2, 3, 3, 0};
constexpr int32_t kColliderBoxEdges2DReversed[8] = {0, 3, 3, 2, 2, 1, 1, 0};

// Three-way comparison with a dead zone: 1.000 against 1.008 gives 0, 1.00 against 1.02 gives -1.
int32_t ColliderCompareAxis(float a, float b)
{
    float d = a - b;
    if (std::fabs(d) > kColliderWeldTolerance)
        return d > 0.0f ? 1 : -1;
    return 0;
}

// The tolerant comparison is no strict weak ordering: a stable merge sort keeps the order consistent whatever it
// meets (std::stable_sort merges; it never relies on transitivity for memory safety).
template <class V, class Compare>
std::vector<V> ColliderWeld(const std::vector<V>& vertices, std::vector<int32_t>& indices, Compare compare)
{
    // Sorts a permutation instead of the vertices, so that the old positions stay known and the
    // index list can be rewritten afterwards.
    size_t n = vertices.size();
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::vector<int32_t> scratch(n);
    // A plain top-down merge sort: every step compares only the two heads, so any comparison results are safe.
    auto mergeSort = [&](auto&& self, size_t lo, size_t hi) -> void {
        if (hi - lo < 2)
            return;
        size_t mid = lo + (hi - lo) / 2;
        self(self, lo, mid);
        self(self, mid, hi);
        size_t a = lo, b = mid, out = lo;
        // The right head is taken only when it is strictly smaller. On a tie the left one goes
        // first, which keeps equal vertices in input order.
        while (a < mid && b < hi)
            scratch[out++] =
                compare(vertices[size_t(order[b])], vertices[size_t(order[a])]) < 0 ? order[b++] : order[a++];
        while (a < mid)
            scratch[out++] = order[a++];
        while (b < hi)
            scratch[out++] = order[b++];
        // The enclosing merge reads its two halves from order, so the merged range has to be
        // copied back before returning.
        std::copy(scratch.begin() + std::ptrdiff_t(lo), scratch.begin() + std::ptrdiff_t(hi),
                  order.begin() + std::ptrdiff_t(lo));
    };
    mergeSort(mergeSort, 0, n);
    std::vector<V> welded;
    // Maps each old vertex index to its position in the welded list.
    std::vector<int32_t> remap(n, 0);
    for (size_t k = 0; k < n; ++k) {
        const V& v = vertices[size_t(order[k])];
        // Compares with the first vertex of the current run, not with the previous vertex, so a
        // run can't creep along. With x values 0, 0.008 and 0.016 the second joins the first,
        // while the third is 0.016 away from it and starts a new vertex.
        if (welded.empty() || compare(v, welded.back()) != 0)
            welded.push_back(v);
        remap[size_t(order[k])] = int32_t(welded.size()) - 1;
    }
    // Rewrites the caller's indices in place to match the returned list; the two belong together
    // from here on. Indices outside the input range are left as they are.
    for (int32_t& index : indices)
        if (index >= 0 && size_t(index) < n)
            index = remap[size_t(index)];
    return welded;
}

// Sorted groups of `width` indices; equal neighbours both dropped; survivors keep their input order of entries.
std::vector<int32_t> ColliderRemoveDuplicates(const std::vector<int32_t>& indices, size_t width)
{
    // An incomplete group at the end is ignored by the integer division. The width may be at most
    // 3, the size of the key below.
    size_t groups = indices.size() / width;
    std::vector<std::array<int32_t, 3>> sorted(groups);
    for (size_t g = 0; g < groups; ++g) {
        std::array<int32_t, 3> key{0, 0, 0};
        for (size_t k = 0; k < width; ++k)
            key[k] = indices[g * width + k];
        // Sorting the key makes the comparison blind to direction: edges 5-2 and 2-5 both become
        // (2, 5, 0). Two tiles run along their common side in opposite directions, so this is what
        // lets them match.
        std::sort(key.begin(), key.begin() + std::ptrdiff_t(width));
        sorted[g] = key;
    }
    std::vector<size_t> order(groups);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sorted[a] < sorted[b]; });
    std::vector<int32_t> out;
    // Groups come out in key order, not in input order; only the indices inside a group keep their
    // sequence, and with it their winding.
    for (size_t k = 0; k < groups; ++k) {
        // Copies cancel in pairs. Two equal groups vanish, while of three the first two vanish and
        // the third is kept.
        if (k + 1 < groups && sorted[order[k]] == sorted[order[k + 1]]) {
            ++k;
            continue;
        }
        for (size_t j = 0; j < width; ++j)
            out.push_back(indices[order[k] * width + j]);
    }
    return out;
}

// One tile as handed to a visitor. x and y count cells within the chunk, and originX and originY
// give the cell's corner in chunk-local units, row shift included.
struct ColliderCell {
    int32_t raw;
    int32_t x, y;
    sk2dSpriteDefinition* def;
    bool flipH, flipV, rot90;
    float originX, originY;
};

// Visits the chunk's collider tiles: rows bottom to top, columns left to right.
template <class F>
void ColliderForEachTile(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseY, F visit)
{
    // Expects a chunk whose spriteIds hold partitionSizeX * partitionSizeY entries, since the loop
    // indexes them without a length check. Both Build methods filter out empty chunks before
    // coming here.
    sk2dTileMapData* data = tileMap->data;
    sk2dSpriteCollectionData* collection = tileMap->get_SpriteCollectionInst();
    int32_t spriteCount = collection->get_Count();
    float shift = 0.0f, unused = 0.0f;
    data->GetTileOffset(shift, unused);
    int32_t divX = tileMap->partitionSizeX, divY = tileMap->partitionSizeY;
    for (int32_t y = 0; y < divY; ++y) {
        for (int32_t x = 0; x < divX; ++x) {
            int32_t raw = (*chunk->spriteIds)[y * divX + x];
            int32_t tile = raw & TileMapBuilderUtil::tileMask;
            // The empty marker is tested on the raw value, because masking -1 would turn it into a
            // large, ordinary looking tile id. Ids beyond the collection's sprite count are
            // skipped too, so the definition lookup stays in range.
            if (raw == -1 || tile >= spriteCount)
                continue;
            // A tile with a live prefab assigned contributes no collider geometry here.
            if (tile < Transil::ArrayBase::LengthOf(data->tilePrefabs) && Alive((*data->tilePrefabs)[tile]))
                continue;
            // Parity is taken from the row in the whole map, so the stagger carries on across
            // chunk borders. With baseY 5, local row 0 is map row 5 and gets shifted. At shift 0.5
            // and tile width 2, column 3 then starts at 2 * 3.5 = 7 instead of 6.
            float s = ((baseY + y) & 1) != 0 ? shift : 0.0f;
            ColliderCell cell{raw,
                              x,
                              y,
                              (*collection->spriteDefinitions)[tile],
                              (raw & int32_t(sk2dTileFlags::FlipX)) != 0,
                              (raw & int32_t(sk2dTileFlags::FlipY)) != 0,
                              (raw & int32_t(sk2dTileFlags::Rot90)) != 0,
                              data->tileSize.x * (float(x) + s),
                              data->tileSize.y * float(y)};
            visit(cell);
        }
    }
}
}  // namespace

// ---- 3D ----

int32_t TileMapColliderBuilder3D::CompareWeldVertices(Vector3 a, Vector3 b)
{
    // Lexicographic order: y matters only if x is within tolerance, and z only if both are.
    if (int32_t c = ColliderCompareAxis(a.x, b.x))
        return c;
    if (int32_t c = ColliderCompareAxis(a.y, b.y))
        return c;
    return ColliderCompareAxis(a.z, b.z);
}

std::vector<Vector3> TileMapColliderBuilder3D::WeldVertices(const std::vector<Vector3>& vertices,
                                                            std::vector<int32_t>& indices)
{
    return ColliderWeld(vertices, indices, &CompareWeldVertices);
}

// Removes the face between two touching tiles, which both of them contribute after welding. It
// works on welded indices only, since separate copies of a corner would have different numbers.
std::vector<int32_t> TileMapColliderBuilder3D::RemoveDuplicateFaces(const std::vector<int32_t>& indices)
{
    return ColliderRemoveDuplicates(indices, 3);
}

// Appends to both lists without clearing them. Each tile leaves the index count a multiple of 3,
// which the trimming at the end of the mesh branch relies on. A box with fewer than two stored
// vectors adds nothing.
void TileMapColliderBuilder3D::BuildLocalMeshForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t /*baseX*/,
                                                      int32_t baseY, std::vector<Vector3>& vertices,
                                                      std::vector<int32_t>& indices)
{
    ColliderForEachTile(tileMap, chunk, baseY, [&](const ColliderCell& cell) {
        sk2dSpriteDefinition* def = cell.def;
        int32_t first = int32_t(vertices.size());
        // A single flip mirrors the shape and turns its triangles inside out, whereas two flips
        // amount to a half turn. So the index order is reversed only when exactly one flip is set.
        bool reversed = cell.flipH != cell.flipV;
        // Flags are applied in the sprite's own space first; only then is the result moved to the
        // cell. The z value gets no cell offset.
        auto put = [&](Vector3 v) {
            Vector3 p =
                TileMapBuilderUtil::ApplySpriteVertexTileFlags(tileMap, def, v, cell.flipH, cell.flipV, cell.rot90);
            vertices.push_back(Vector3{p.x + cell.originX, p.y + cell.originY, p.z});
        };
        int32_t vertexCount = Transil::ArrayBase::LengthOf(def->colliderVertices);
        if (def->colliderType == ColliderType::Box && vertexCount >= 2) {
            // For boxes the first vector is the centre and the second the half size. Centre (0.5,
            // 0.5, 0) with half size (0.5, 0.5, 0.1) spans (0, 0, -0.1) to (1, 1, 0.1).
            Vector3 c = (*def->colliderVertices)[0], e = (*def->colliderVertices)[1];
            Vector3 mn{c.x - e.x, c.y - e.y, c.z - e.z}, mx{c.x + e.x, c.y + e.y, c.z + e.z};
            // The bits of k choose the corner, for example k = 5 is min x, max y, max z. This
            // numbering and kColliderBoxIndices3D must change together.
            for (int32_t k = 0; k < 8; ++k)
                put(Vector3{(k & 2) ? mx.x : mn.x, (k & 4) ? mx.y : mn.y, (k & 1) ? mx.z : mn.z});
            // Reading the table backwards reverses every triangle's winding: the last one, 0 1 4,
            // is emitted first as 4 1 0.
            for (int32_t j = 0; j < 24; ++j)
                indices.push_back(first + kColliderBoxIndices3D[reversed ? 23 - j : j]);
        } else if (def->colliderType == ColliderType::Mesh) {
            for (int32_t k = 0; k < vertexCount; ++k)
                put((*def->colliderVertices)[k]);
            int32_t count = Transil::ArrayBase::LengthOf(def->colliderIndicesFwd);
            for (int32_t j = 0; j < count; ++j) {
                int32_t index = (*def->colliderIndicesFwd)[reversed ? count - 1 - j : j];
                if (index >= 0 && index < vertexCount)  // indices past the definition's vertices are dropped
                    indices.push_back(first + index);
            }
            // Dropped indices can leave an incomplete triangle at the end, which is cut off so
            // that the next tile starts on a triangle boundary.
            indices.resize(indices.size() - indices.size() % 3);
        }
    });
}

void TileMapColliderBuilder3D::BuildForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseX, int32_t baseY)
{
    std::vector<Vector3> vertices;
    std::vector<int32_t> indices;
    BuildLocalMeshForChunk(tileMap, chunk, baseX, baseY, vertices, indices);
    // Two triangles or fewer, such as a single quad, skip welding and removal.
    if (indices.size() > 6) {
        vertices = WeldVertices(vertices, indices);
        indices = RemoveDuplicateFaces(indices);
    }
    // Edge colliders are the 2D builder's output and would otherwise remain beside the new mesh.
    for (int32_t i = 0; i < chunk->edgeColliders->get_Count(); ++i)
        sk2dUtil::DestroyImmediate(chunk->edgeColliders->get_Item(i));
    chunk->edgeColliders->Clear();
    // Without any vertices the chunk gives up its remaining collider data, so no earlier mesh is
    // kept.
    if (vertices.empty()) {
        chunk->DestroyColliderData(tileMap);
        return;
    }
    // The chunk owns its collision mesh, so the previous one is destroyed before the pointer is
    // overwritten.
    sk2dUtil::DestroyImmediate(chunk->colliderMesh);
    // The engine has no mesh collider component: the chunk keeps the collision mesh itself.
    chunk->colliderMesh = Transil::New<Mesh>();
    auto* v = Transil::Array<Vector3>::New(int32_t(vertices.size()));
    for (size_t k = 0; k < vertices.size(); ++k)
        (*v)[int32_t(k)] = vertices[k];
    auto* t = Transil::Array<int32_t>::New(int32_t(indices.size()));
    for (size_t k = 0; k < indices.size(); ++k)
        (*t)[int32_t(k)] = indices[k];
    chunk->colliderMesh->set_vertices(v);
    chunk->colliderMesh->set_triangles(t);
    // Comes last because the bounds depend on the vertices set above.
    chunk->colliderMesh->RecalculateBounds();
}

void TileMapColliderBuilder3D::Build(sk2dTileMap* tileMap, bool forceBuild)
{
    for (int32_t i = 0; i < tileMap->layers->Length(); ++i) {
        TileMapLayer* layer = (*tileMap->layers)[i];
        TileMapLayerInfo* info = tileMap->data->LayerInfoAt(i);
        // Layers without chunks, without a settings record or with colliders turned off are left
        // alone.
        if (layer->get_IsEmpty() || info == nullptr || !info->generateCollider)
            continue;
        for (int32_t y = 0; y < layer->numRows; ++y) {
            for (int32_t x = 0; x < layer->numColumns; ++x) {
                SpriteChunk* chunk = layer->GetChunk(x, y);
                // Unless the build is forced, only chunks changed since their dirty flag was last
                // cleared are rebuilt.
                if ((!forceBuild && !chunk->get_Dirty()) || chunk->get_IsEmpty())
                    continue;
                // Converts chunk coordinates to the map coordinates of the chunk's first tile:
                // chunk (2, 1) with 32 x 32 tiles starts at (64, 32). Of the two, the tile walk
                // uses only the row, for the stagger.
                BuildForChunk(tileMap, chunk, x * layer->divX, y * layer->divY);
                if (Alive(chunk->meshCollider))
                    chunk->meshCollider->set_sharedMaterial(info->physicMaterial);
            }
        }
    }
}

// ---- 2D ----

int32_t TileMapColliderBuilder2D::CompareWeldVertices(Vector2 a, Vector2 b)
{
    if (int32_t c = ColliderCompareAxis(a.x, b.x))
        return c;
    return ColliderCompareAxis(a.y, b.y);
}

std::vector<Vector2> TileMapColliderBuilder2D::WeldVertices(const std::vector<Vector2>& vertices,
                                                            std::vector<int32_t>& indices)
{
    return ColliderWeld(vertices, indices, &CompareWeldVertices);
}

// For two boxes side by side this cancels the common vertical edge, so that a single outline
// around both is left.
std::vector<int32_t> TileMapColliderBuilder2D::RemoveDuplicateEdges(const std::vector<int32_t>& indices)
{
    return ColliderRemoveDuplicates(indices, 2);
}

// Joins directed edges greedily into polylines. Each chain starts at the first unused edge and
// grows at its end only, so an edge leading into its start opens a chain of its own. Every edge is
// consumed exactly once.
std::vector<std::vector<Vector2>> TileMapColliderBuilder2D::MergeEdges(const std::vector<Vector2>& verts,
                                                                       const std::vector<int32_t>& indices)
{
    std::vector<std::vector<Vector2>> result;
    size_t edges = indices.size() / 2;
    std::vector<bool> used(edges, false);
    // Unit vector between two vertices. Edges of 1e-5 or shorter give a zero vector, whose dot
    // product is 0, so they are never treated as a straight continuation.
    auto direction = [&](int32_t from, int32_t to) {
        Vector2 d{verts[size_t(to)].x - verts[size_t(from)].x, verts[size_t(to)].y - verts[size_t(from)].y};
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        return length > 1e-5f ? Vector2{d.x / length, d.y / length} : Vector2{0, 0};
    };
    for (size_t i = 0; i < edges; ++i) {
        if (used[i])
            continue;
        used[i] = true;
        std::vector<int32_t> chain{indices[2 * i], indices[2 * i + 1]};
        Vector2 dir = direction(chain[0], chain[1]);
        int32_t current = chain[1];
        bool found = true;
        while (found) {
            found = false;
            // The search can begin after i, because all earlier edges have been used by then. An
            // edge fits only if its first index is the chain's end, which is why flipped tiles
            // must emit their edges in reverse.
            for (size_t j = i + 1; j < edges; ++j) {
                if (used[j] || indices[2 * j] != current)
                    continue;
                int32_t e = indices[2 * j + 1];
                Vector2 newDir = direction(current, e);
                // A dot product above 0.999 means a bend of less than about 2.6 degrees, so the
                // middle point is dropped. Edges (0,0)-(1,0) and (1,0)-(2,0) become one segment
                // from (0,0) to (2,0).
                if (newDir.x * dir.x + newDir.y * dir.y > 0.999f)
                    chain.pop_back();
                chain.push_back(e);
                used[j] = true;
                current = e;
                dir = newDir;
                found = true;
                break;
            }
        }
        // A closed outline repeats its first vertex at the end: edges 1-0, 0-2, 2-3 and 3-1 give
        // the chain 1 0 2 3 1, which closes the polyline.
        std::vector<Vector2> points;
        for (int32_t index : chain)
            points.push_back(verts[size_t(index)]);
        result.push_back(points);
    }
    return result;
}

void TileMapColliderBuilder2D::BuildLocalMeshForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t /*baseX*/,
                                                      int32_t baseY, std::vector<Vector2>& vertices,
                                                      std::vector<int32_t>& indices)
{
    ColliderForEachTile(tileMap, chunk, baseY, [&](const ColliderCell& cell) {
        sk2dSpriteDefinition* def = cell.def;
        // As in 3D, one flip mirrors the outline. Reversing the edges keeps all tiles running the
        // same way round, so that MergeEdges can chain them across tile borders.
        bool reversed = cell.flipH != cell.flipV;
        auto put = [&](Vector2 v) {
            Vector2 p =
                TileMapBuilderUtil::ApplySpriteVertexTileFlags2D(tileMap, def, v, cell.flipH, cell.flipV, cell.rot90);
            vertices.push_back(Vector2{p.x + cell.originX, p.y + cell.originY});
        };
        if (def->colliderType == ColliderType::Box && Transil::ArrayBase::LengthOf(def->colliderVertices) >= 2) {
            int32_t first = int32_t(vertices.size());
            Vector3 c = (*def->colliderVertices)[0], e = (*def->colliderVertices)[1];
            Vector2 mn{c.x - e.x, c.y - e.y}, mx{c.x + e.x, c.y + e.y};
            // Corners go round the box in the order that both 2D edge tables expect; the z parts
            // of centre and half size are ignored.
            put(Vector2{mn.x, mn.y});
            put(Vector2{mx.x, mn.y});
            put(Vector2{mx.x, mx.y});
            put(Vector2{mn.x, mx.y});
            const int32_t* edges = reversed ? kColliderBoxEdges2DReversed : kColliderBoxEdges2D;
            for (int32_t j = 0; j < 8; ++j)
                indices.push_back(first + edges[j]);
        } else if (def->colliderType == ColliderType::Mesh) {
            // Open shapes: n points give n - 1 edges, and a null shape counts as having no points.
            for (int32_t s = 0; s < Transil::ArrayBase::LengthOf(def->edgeCollider2D); ++s) {
                sk2dCollider2DData* shape = (*def->edgeCollider2D)[s];
                int32_t n = shape == nullptr ? 0 : Transil::ArrayBase::LengthOf(shape->points);
                int32_t first = int32_t(vertices.size());
                for (int32_t k = 0; k < n; ++k)
                    put((*shape->points)[k]);
                if (!reversed) {
                    for (int32_t k = 0; k + 1 < n; ++k) {
                        indices.push_back(first + k);
                        indices.push_back(first + k + 1);
                    }
                } else {
                    // Walks the same edges from the far end with their ends swapped: three points
                    // give 2-1 and 1-0.
                    for (int32_t k = n - 2; k >= 0; --k) {
                        indices.push_back(first + k + 1);
                        indices.push_back(first + k);
                    }
                }
            }
            // Closed shapes: the modulo adds the edge from the last point back to the first, so
            // three points give 0-1, 1-2 and 2-0.
            for (int32_t s = 0; s < Transil::ArrayBase::LengthOf(def->polygonCollider2D); ++s) {
                sk2dCollider2DData* shape = (*def->polygonCollider2D)[s];
                int32_t n = shape == nullptr ? 0 : Transil::ArrayBase::LengthOf(shape->points);
                int32_t first = int32_t(vertices.size());
                for (int32_t k = 0; k < n; ++k)
                    put((*shape->points)[k]);
                if (!reversed) {
                    for (int32_t k = 0; k < n; ++k) {
                        indices.push_back(first + k);
                        indices.push_back(first + (k + 1) % n);
                    }
                } else {
                    // The mirrored loop, for three points 0-2, 2-1 and 1-0. With no points the
                    // body doesn't run, so there is no modulo by zero.
                    for (int32_t k = n; k >= 1; --k) {
                        indices.push_back(first + k % n);
                        indices.push_back(first + k - 1);
                    }
                }
            }
        }
    });
}

void TileMapColliderBuilder2D::BuildForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseX, int32_t baseY)
{
    std::vector<Vector2> vertices;
    std::vector<int32_t> indices;
    BuildLocalMeshForChunk(tileMap, chunk, baseX, baseY, vertices, indices);
    // One or two edges are passed on as they are, without welding or removal.
    if (indices.size() > 4) {
        vertices = WeldVertices(vertices, indices);
        indices = RemoveDuplicateEdges(indices);
    }
    std::vector<std::vector<Vector2>> chains = MergeEdges(vertices, indices);
    // A mesh collider is left over from the 3D kind and is removed before edge colliders are set
    // up.
    if (Alive(chunk->meshCollider)) {
        VexilEngine::Object::DestroyImmediate(chunk->meshCollider);
        chunk->meshCollider = nullptr;
    }
    Transil::List<EdgeCollider2D*>* list = chunk->edgeColliders;
    if (chains.empty()) {
        for (int32_t i = 0; i < list->get_Count(); ++i)
            sk2dUtil::DestroyImmediate(list->get_Item(i));
        list->Clear();
        return;
    }
    int32_t m = int32_t(chains.size());
    // Existing components are reused: the surplus is destroyed from the end, dead entries are
    // replaced and missing ones added, until there is one collider per chain.
    while (list->get_Count() > m) {
        int32_t last = list->get_Count() - 1;
        sk2dUtil::DestroyImmediate(list->get_Item(last));
        list->RemoveAt(last);
    }
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (!Alive(list->get_Item(i)))
            list->set_Item(i, sk2dUtil::AddComponent<EdgeCollider2D>(chunk->gameObject));
    while (list->get_Count() < m)
        list->Add(sk2dUtil::AddComponent<EdgeCollider2D>(chunk->gameObject));
    for (int32_t k = 0; k < m; ++k) {
        auto* points = Transil::Array<Vector2>::New(int32_t(chains[size_t(k)].size()));
        for (size_t j = 0; j < chains[size_t(k)].size(); ++j)
            (*points)[int32_t(j)] = chains[size_t(k)][j];
        list->get_Item(k)->set_points(points);
    }
}

void TileMapColliderBuilder2D::Build(sk2dTileMap* tileMap, bool forceBuild)
{
    for (int32_t i = 0; i < tileMap->layers->Length(); ++i) {
        TileMapLayer* layer = (*tileMap->layers)[i];
        TileMapLayerInfo* info = tileMap->data->LayerInfoAt(i);
        if (layer->get_IsEmpty() || info == nullptr || !info->generateCollider)
            continue;
        for (int32_t y = 0; y < layer->numRows; ++y) {
            for (int32_t x = 0; x < layer->numColumns; ++x) {
                SpriteChunk* chunk = layer->GetChunk(x, y);
                // The game object must be alive, as BuildForChunk attaches new EdgeCollider2D
                // components to it.
                if ((!forceBuild && !chunk->get_Dirty()) || chunk->get_IsEmpty() || !Alive(chunk->gameObject))
                    continue;
                BuildForChunk(tileMap, chunk, x * layer->divX, y * layer->divY);
                // Assigned after the build, because BuildForChunk may have added or replaced
                // components that don't carry the layer's material yet.
                for (int32_t k = 0; k < chunk->edgeColliders->get_Count(); ++k)
                    if (Alive(chunk->edgeColliders->get_Item(k)))
                        chunk->edgeColliders->get_Item(k)->set_sharedMaterial(info->physicsMaterial2D);
            }
        }
    }
}

}  // namespace SpriteToolkit
