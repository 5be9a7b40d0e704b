/*
 * Turns tree instances into quads. FillTreeBillboardMesh has WriteTreeBillboardVertices lay out
 * four vertices per tree, splits them into the mesh's separate channels and, if asked, adds the
 * indices; a caller that wants another drawing order can leave those out and use
 * WriteTreeBillboardIndices with its own order of quads. All corners of a quad share the tree's
 * foot as their position, so the mesh's bounds have to come from the tree boxes and not from the
 * vertices.
 */
#include "Runtime/Terrain/TreeBillboards.h"

#include "Runtime/Foundation/Color.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>

namespace Vexil {

namespace {

constexpr UInt32 kTreeBillboardChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                          (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);

}  // namespace

void WriteTreeBillboardVertices(const TreeBillboardSource& source, const size_t* instances, size_t count,
                                TreeBillboardVertex* out, AABB& bounds)
{
    const std::vector<TreeInstance>& trees = source.database->m_Instances;
    const std::vector<TreePrototypeRecord>& records = source.database->GetRecords();
    MinMaxAABB box;
    for (size_t k = 0; k < count; ++k) {
        const TreeInstance& tree = trees[instances[k]];
        // The prototype index is not checked here: each listed instance must name an existing
        // record. The strip list may be null or shorter, which leaves a strip of zero width.
        const TreePrototypeRecord& record = records[size_t(tree.index)];
        const Vector3f p = Scale(tree.position, source.terrainSize) + source.terrainPosition;
        const float ws = tree.widthScale;
        const float hs = tree.heightScale;
        const float h = record.treeHeight;
        const float t = record.treeVisibleHeight;
        const float w = record.treeWidth;
        const float m = std::max(h, w);
        Rectf strip(0, 0, 0, 0);
        if (source.areas != nullptr && size_t(tree.index) < source.areas->size())
            strip = (*source.areas)[size_t(tree.index)];
        // The two colours multiply per channel: 128 and 128 give about 0.252, stored as 64.
        const ColorRGBA32 color = ColorRGBAf(tree.color.r / 255.0f * (tree.lightmapColor.r / 255.0f),
                                             tree.color.g / 255.0f * (tree.lightmapColor.g / 255.0f),
                                             tree.color.b / 255.0f * (tree.lightmapColor.b / 255.0f),
                                             tree.color.a / 255.0f * (tree.lightmapColor.a / 255.0f))
                                      .ToColorRGBA32();
        // The quad is hs * m tall, m being the larger of height and width, with the spare height
        // split evenly above and below. With both scales 1, h = 4, t = 4 and w = 10, m is 10, so
        // bottom is -3, top is 7 and half is 5.
        const float bottom = -hs * ((h - t) + (m - h) / 2);
        const float top = hs * (t + (m - h) / 2);
        const float half = 0.5f * w * ws;
        const float v = 0.5f * ws * m;
        TreeBillboardVertex* quad = out + 4 * k;
        quad[0] = {p, color, Vector2f(strip.x, -v), Vector2f(-half, bottom)};
        quad[1] = {p, color, Vector2f(strip.x + strip.width, -v), Vector2f(half, bottom)};
        quad[2] = {p, color, Vector2f(strip.x, v), Vector2f(-half, top)};
        quad[3] = {p, color, Vector2f(strip.x + strip.width, v), Vector2f(half, top)};
        const Vector3f center(p.x, p.y + hs * (t - h / 2), p.z);
        const Vector3f extent(w * ws / 2, h * hs / 2, w * ws / 2);
        box.Encapsulate(center - extent);
        box.Encapsulate(center + extent);
    }
    // With no instances the box has taken in no point, so a zero box is returned in its place.
    bounds = count == 0 ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
                        : AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
}

void WriteTreeBillboardIndices(const size_t* quads, size_t count, UInt16* out)
{
    for (size_t i = 0; i < count; ++i) {
        // Quad 16383 gives 65532 and its last corner 65535, the largest UInt16; a higher quad
        // number would wrap.
        const UInt16 k = UInt16(4 * quads[i]);
        UInt16* q = out + 6 * i;
        q[0] = k;
        q[1] = UInt16(k + 1);
        q[2] = UInt16(k + 2);
        q[3] = UInt16(k + 2);
        q[4] = UInt16(k + 1);
        q[5] = UInt16(k + 3);
    }
}

void FillTreeBillboardMesh(Mesh& mesh, const TreeBillboardSource& source, const size_t* instances, size_t count,
                           bool withIndices)
{
    // Instances past the limit are dropped from the end of the list, and the bounds cover just
    // those kept.
    count = std::min(count, kTreeBillboardMaximumQuads);
    std::vector<TreeBillboardVertex> vertices(4 * count);
    AABB bounds;
    WriteTreeBillboardVertices(source, instances, count, vertices.data(), bounds);
    const UInt32 n = UInt32(vertices.size());
    std::vector<Vector3f> positions(n);
    std::vector<ColorRGBA32> colors(n);
    std::vector<Vector2f> uv0(n), uv1(n);
    for (UInt32 i = 0; i < n; ++i) {
        positions[i] = vertices[i].position;
        colors[i] = vertices[i].color;
        uv0[i] = vertices[i].uv0;
        uv1[i] = vertices[i].uv1;
    }
    mesh.ResizeVertices(n, kTreeBillboardChannels);
    mesh.SetVertices(positions.data(), n);
    mesh.SetColors32(colors.data(), n);
    mesh.SetUv(0, uv0.data(), n);
    mesh.SetUv(1, uv1.data(), n);
    mesh.SetBounds(bounds);
    if (withIndices) {
        std::vector<size_t> order(count);
        for (size_t i = 0; i < count; ++i)
            order[i] = i;
        std::vector<UInt16> indices(6 * count);
        WriteTreeBillboardIndices(order.data(), count, indices.data());
        // The index data goes into submesh 0, which has to exist first.
        if (mesh.GetSubMeshCount() == 0)
            mesh.SetSubMeshCount(1, false);
        mesh.SetIndexData(indices.data(), UInt32(indices.size()), 0, kPrimitiveTriangles, Mesh::kIndexData16Bit);
        mesh.SetBounds(bounds);
    }
}

// Nothing here keeps the new mesh: its holder must destroy it, as ~TreeCullNode does with its
// billboardMesh. Returns null when the object can't be created.
Mesh* CreateTreeBillboardMesh(const char* name)
{
    Mesh* mesh =
        static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(4);
    mesh->SetHideFlags(61);
    mesh->SetName(name);
    return mesh;
}

}  // namespace Vexil
