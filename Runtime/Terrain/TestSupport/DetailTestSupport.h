#pragma once
// Detail and tree fixtures: prefab game objects with a mesh filter and a mesh renderer, meshes of any size,
// textures, and a detail database filled by hand (prototype meshes set directly, patches of chosen counts).
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Terrain/TerrainData.h"

#include <vector>

namespace TerrainTest {

// A mesh of count vertices in a row, one triangle per three, uvs (and normals and colours when asked). Beyond
// the 65000 vertices a script may set, the channels are sized as a loaded mesh's would be, holding one triangle.
inline Mesh* MakeRowMesh(UInt32 count, bool normals, bool colors, std::vector<Object*>& made)
{
    Mesh* mesh = ObjectTest::MakeObject<Mesh>();
    made.push_back(mesh);
    if (count > 65000) {
        mesh->ResizeVertices(count, 0xF);
        const UInt16 triangle[3] = {0, 1, 2};
        mesh->SetIndexData(triangle, 3, 0, kPrimitiveTriangles, Mesh::kIndexData16Bit);
        return mesh;
    }
    std::vector<Vector3f> positions(count);
    std::vector<Vector2f> uvs(count);
    for (UInt32 i = 0; i < count; ++i) {
        positions[i] = Vector3f(float(i % 3), float(i / 3 % 2), 0.0f);
        uvs[i] = Vector2f(float(i % 2), float(i % 3) * 0.5f);
    }
    mesh->SetVertices(positions.data(), count);
    mesh->SetUv(0, uvs.data(), count);
    if (normals) {
        std::vector<Vector3f> n(count, Vector3f(1, 0, 0));
        mesh->SetNormals(n.data(), count);
    }
    if (colors) {
        std::vector<ColorRGBA32> c(count, ColorRGBA32(10, 20, 30, 40));
        mesh->SetColors32(c.data(), count);
    }
    std::vector<SInt32> triangles;
    for (UInt32 i = 0; i + 2 < count; i += 3)
        triangles.insert(triangles.end(), {SInt32(i), SInt32(i + 1), SInt32(i + 2)});
    mesh->SetIndexData(triangles.data(), UInt32(triangles.size()), 0, kPrimitiveTriangles, 0);
    return mesh;
}

// A game object with a mesh filter showing the mesh and a mesh renderer of the materials (null slots allowed).
inline Vexil::GameObject& MakePrefab(const char* name, Mesh* mesh, const std::vector<Vexil::Material*>& materials,
                                     std::vector<Vexil::GameObject*>& made)
{
    auto* gameObject = ObjectTest::MakeObject<Vexil::GameObject>();
    gameObject->SetName(name);
    made.push_back(gameObject);
    auto* filter = ObjectTest::MakeObject<MeshFilter>();
    filter->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
    gameObject->AddComponentInternal(filter);
    auto* renderer = ObjectTest::MakeObject<MeshRenderer>();
    renderer->SetMaterialCount(int(materials.size()));
    for (size_t i = 0; i < materials.size(); ++i) {
        PPtr<Material> slot;
        slot.SetInstanceID(materials[i] != nullptr ? materials[i]->GetInstanceID() : 0);
        renderer->SetMaterial(slot, int(i));
    }
    gameObject->AddComponentInternal(renderer);
    return *gameObject;
}

// The standing quad a grass texture becomes, set directly.
inline void SetQuadPrototype(DetailPrototype& prototype)
{
    prototype.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)};
    prototype.colors = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                        ColorRGBA32(160, 160, 160, 0)};
    prototype.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    prototype.triangles = {0, 1, 2, 2, 3, 0};
}

// An n x n grid of patches of res x res samples, every patch listing the layers with every count set to count.
inline void FillDetailPatches(Vexil::DetailDatabase& details, int n, int res, const std::vector<UInt8>& layers,
                              UInt8 count)
{
    details.m_PatchCount = n;
    details.m_PatchSamples = res;
    details.m_Patches.assign(size_t(n) * size_t(n), DetailPatch());
    for (DetailPatch& patch : details.m_Patches) {
        patch.layerIndices = layers;
        patch.numberOfObjects.assign(layers.size() * size_t(res) * size_t(res), count);
    }
}

}  // namespace TerrainTest
