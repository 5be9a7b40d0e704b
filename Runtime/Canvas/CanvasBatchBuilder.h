#pragma once
// The canvas's element records and batches, and the batch build: the elements ordered by overlap depth,
// material and texture, cut into runs (one sub-mesh each) and batches of at most 65535 vertices, each batch one
// "BatchedMesh" whose vertices are already in the root canvas's space and whose colours carry the element
// colour, its group alpha and the canvas alpha. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Text/TextTypes.h"

#include <cstdint>
#include <map>
#include <vector>

class Mesh;
class MaterialPropertyBlock;

namespace UI {

class Canvas;

inline Matrix4x4f CanvasIdentityMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Where a renderer's element lives: the owning canvas, the element's position in its element array, the slot's
// position in its slot list and the drawing depth the canvas gave it. Unattached: null and -1.
struct CanvasElementSlot {
    Canvas* owner = nullptr;
    int32_t elementIndex = -1;
    int32_t slotIndex = -1;
    int32_t absoluteDepth = -1;

    bool IsAttached() const { return owner != nullptr; }
    void Reset() { *this = CanvasElementSlot(); }
};

enum CanvasMaskKind : int32_t { kCanvasElementPlain = 0, kCanvasElementMask = 1, kCanvasElementMaskEnd = 2 };

// One drawable element of a canvas: a renderer's content or mask end, or the placeholder of a nested canvas.
struct CanvasRenderElement {
    int32_t material = 0;  // instance IDs, 0 for none
    int32_t texture = 0;
    int32_t index = 0;                           // its own index; a mask end's is its mask's, -1 when that is gone
    Matrix4x4f matrix = CanvasIdentityMatrix();  // element space to root-canvas space
    MinMaxAABB localBox;                         // of the vertex positions, element space
    Rectf rect{0.0f, 0.0f, 0.0f, 0.0f};          // the local box in root space (x-y plane)
    ColorRGBAf colour{1.0f, 1.0f, 1.0f, 1.0f};
    float groupAlpha = 1.0f;
    const UIVertex* vertices = nullptr;  // the renderer's, not owned
    int32_t vertexCount = 0;
    int32_t maskKind = kCanvasElementPlain;
    uint8_t nestedCanvas = 0;
};

// One batch: a mesh with one sub-mesh per run, and per sub-mesh its material, property block (owned; null
// without a texture) and whether it stands for a nested canvas drawn in its place.
struct CanvasBatch {
    dynamic_array<int32_t> materials{kMemDynamicArray};
    dynamic_array<MaterialPropertyBlock*> propertyBlocks{kMemDynamicArray};
    dynamic_array<uint8_t> standAlone{kMemDynamicArray};
    int32_t meshID = 0;

    Mesh* GetMesh() const;
    int GetSubMeshCount() const;
};

typedef std::map<int, CanvasBatch> CanvasBatchMap;

namespace CanvasBatchBuilder {

constexpr int32_t kMaxBatchVertices = 65535;

struct SortKey {
    int32_t depth;     // -1: not drawn
    int32_t position;  // in the element array
    int32_t index;
    int32_t material;
    int32_t texture;
};

struct Run {
    int32_t vertexCount;
    const CanvasRenderElement* first;
    int32_t elementCount;
    uint8_t batchable;  // 0 for a nested canvas's placeholder
};

// Whether the element takes part in drawing: vertices and a material, or a nested canvas.
bool IsDrawable(const CanvasRenderElement& element);
// Touching edges overlap.
bool RectsOverlap(const Rectf& a, const Rectf& b);
// One key per element: the overlap depth, the element's place and its keys. A placeholder sorts with material 0,
// texture 0 and its position as its index, so one tree gives one order on every run.
void AssignDepths(const CanvasRenderElement* elements, size_t count, SortKey* keys);
// The drawable elements in key order (depth, material, texture, index).
void SortElements(const CanvasRenderElement* elements, size_t count, std::vector<CanvasRenderElement>& sorted);
// The runs over the sorted elements.
void MakeRuns(const std::vector<CanvasRenderElement>& sorted, std::vector<Run>& runs);

// One batch's geometry before it goes into a mesh: vertices, and per run its first index, index count and box.
struct Geometry {
    std::vector<UIVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> firstIndex;
    std::vector<uint32_t> indexCount;
    std::vector<MinMaxAABB> boxes;
};
// False, with the error logged and nothing written, when the runs hold more than 65535 vertices. Every run
// gets the whole quads of its own vertices, from its own first vertex: the two to three vertices past a run's
// last whole quad are drawn by nobody.
bool WriteGeometry(const Run* runs, size_t runCount, float canvasAlpha, bool linear, Geometry& out);

// Destroys the meshes and property blocks of every batch; the entries stay, empty.
void ClearBatches(CanvasBatchMap& batches);
// The batches of the first count elements under the canvas alpha.
void RebuildBatches(CanvasBatchMap& batches, const CanvasRenderElement* elements, size_t count, float canvasAlpha);

}  // namespace CanvasBatchBuilder

}  // namespace UI
