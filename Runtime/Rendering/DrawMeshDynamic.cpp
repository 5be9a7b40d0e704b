/*
 * Reads the mesh once into scratch arrays, then builds and draws a fresh chunk of effect vertices
 * for each material pass. Every early return before the pass loop leaves the device and the
 * material untouched. Within the loop the order is fixed: get a chunk, fill it, release it, set
 * the pass, and draw with the channels that pass returned.
 */
#include "Runtime/Rendering/DrawMeshDynamic.h"

#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Rendering/EffectVertices.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <vector>

void DrawMeshDynamic(Mesh& mesh, Vexil::Material& material, const Vector2f& offset)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (device == nullptr || globals == nullptr)
        return;
    const UInt32 vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return;
    // The static arrays keep their capacity between calls, so repeated draws rarely allocate. It
    // also means two calls must not overlap.
    static std::vector<Vector3f> positions;
    static std::vector<ColorRGBA32> colors;
    static std::vector<float> uvs;
    static std::vector<UInt16> indices;
    positions.resize(vertexCount);
    colors.resize(vertexCount);
    uvs.resize(size_t(vertexCount) * 2);
    indices.clear();
    mesh.GetVertices(positions.data());
    mesh.GetColors32(colors.data());
    mesh.GetUvs(0, uvs.data(), 2);
    // Indices are appended as they are, with no rebasing, because all sub-meshes index the one
    // shared vertex array.
    for (UInt32 subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh) {
        const UInt16* data = mesh.GetSubMeshIndexData(subMesh);
        if (data != nullptr)
            indices.insert(indices.end(), data, data + mesh.GetSubMesh(subMesh).indexCount);
    }
    if (indices.empty())
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    // The vertices are written again for each pass. A refused chunk ends the whole draw, later
    // passes included, while a pass without channels is merely skipped.
    for (int pass = 0; pass < material.GetPassCount(); ++pass) {
        void* outVertices = nullptr;
        void* outIndices = nullptr;
        if (!vbo.GetChunk(sizeof(EffectVertex), vertexCount, UInt32(indices.size()), kPrimitiveTriangles, &outVertices,
                          &outIndices))
            return;
        auto* vertices = static_cast<EffectVertex*>(outVertices);
        for (UInt32 i = 0; i < vertexCount; ++i)
            vertices[i] = {positions[i].x + offset.x,
                           positions[i].y + offset.y,
                           positions[i].z,
                           colors[i],
                           uvs[2 * i],
                           uvs[2 * i + 1]};
        std::copy(indices.begin(), indices.end(), static_cast<UInt16*>(outIndices));
        vbo.ReleaseChunk(vertexCount, UInt32(indices.size()));
        if (const ShaderChannelAssignment* channels = material.SetPass(pass, *globals, 0))
            vbo.DrawChunk(*channels, GetEffectVertexDeclaration(*device, *channels));
    }
}
