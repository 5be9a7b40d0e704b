#pragma once
// A quad facing a camera at the origin that looks along +Z, for the lighting tests that read its pixels back.
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/ShaderAssets/Material.h"

#include <vector>

namespace LightingTest {

// Two triangles at z = 5 from -halfSize to halfSize in x and y, normals towards the camera, drawn with the
// material, on a new activated game object listed in made; the renderer is in the scene the camera culls.
inline void MakeFacingQuad(std::vector<Vexil::GameObject*>& made, float halfSize, Vexil::Material& material)
{
    Mesh* mesh = ObjectTest::MakeObject<Mesh>();
    const float h = halfSize;
    const Vector3f positions[4] = {{-h, -h, 5}, {h, -h, 5}, {h, h, 5}, {-h, h, 5}};
    const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const SInt32 indices[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
    mesh->RecalculateBounds();
    Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(made);
    auto* filter = ObjectTest::MakeObject<MeshFilter>();
    gameObject.AddComponentInternal(filter);
    auto* renderer = ObjectTest::MakeObject<MeshRenderer>();
    renderer->Reset();
    gameObject.AddComponentInternal(renderer);
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<::Material>::FromInstanceID(material.GetInstanceID()), 0);
    gameObject.Activate();
    Renderer::UpdatePendingRenderers();
}

}  // namespace LightingTest
