#pragma once
// A rig for the tree tests: the object model with textures, shader assets, meshes and mesh renderers, the
// terrain asset and the Tree component, on the shader language's recording device with a script mapper, so
// that materials of shaders made from source answer their properties. Tree prefabs are persistent game
// objects with a mesh filter and a mesh renderer.
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Terrain/TestSupport/DetailTestSupport.h"
#include "Runtime/Terrain/TestSupport/TerrainDataFixture.h"
#include "Runtime/Terrain/TestSupport/TerrainTestModule.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"

#include <optional>
#include <string>
#include <vector>

namespace TerrainTest {

// A shader of that source, parsed and listed in the script mapper under its name; listed in made.
inline Shader* MakeMappedShader(ScriptMapper& mapper, std::vector<Object*>& made, const std::string& source)
{
    Shader* shader =
        static_cast<Shader*>(CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
    made.push_back(shader);
    shader->SetScriptAndParse(source);
    mapper.AddShader(shader, shader->GetDeclaredName());
    return shader;
}

// A terrain asset of 17 x 17 samples, 1000 x 100 x 1000 units, without details, with the prototypes (each of bend
// factor 0.5); listed in made.
inline Vexil::TerrainData& MakeTreeTerrainData(const std::vector<Vexil::GameObject*>& prefabs,
                                               std::vector<Object*>& made)
{
    auto* data = ObjectTest::MakeObject<Vexil::TerrainData>();
    data->Reset();
    data->SetName("Tree Terrain");
    TerrainDataShape shape;
    shape.scale = Vector3f(1000.0f / 16.0f, 100, 1000.0f / 16.0f);
    shape.height = [](int, int) { return SInt16(0); };
    FillTerrainData(*data, shape);
    Vexil::DetailDatabase& details = data->GetDetailDatabase();
    details.m_DetailPrototypes.clear();
    details.m_Patches.clear();
    details.m_PatchCount = 0;
    details.m_PreloadTextureAtlasData.clear();
    Vexil::TreeDatabase& trees = data->GetTreeDatabase();
    trees.m_Instances.clear();
    trees.m_Prototypes.clear();
    for (Vexil::GameObject* prefab : prefabs) {
        TreePrototype prototype;
        prototype.prefab = prefab;
        prototype.bendFactor = 0.5f;
        trees.m_Prototypes.push_back(prototype);
    }
    made.push_back(data);
    return *data;
}

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Rig.emplace();
        m_Engine.Start(EngineModules());
        if (HasFatalFailure())
            return;
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectFromClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
    }
    void TearDown() override
    {
        for (Vexil::GameObject* gameObject : m_Objects)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DeleteObject(*it);
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
        DeleteObject(m_Mapper);
        m_Engine.Stop();
        m_Rig.reset();
    }
    virtual EngineTestScope::Modules EngineModules() const
    {
        return {Module::Objects,   Module::Textures, Module::TextureObjects, Module::ShaderAssets,
                Module::Renderers, Module::Meshes,   Module::MeshRenderers,  Module::Terrain};
    }

    Shader* MakeShader(const std::string& source) { return MakeMappedShader(*m_Mapper, m_Made, source); }
    // A material with a colour and, when cutoff is above 0, an alpha cut-off; its shader names a billboard
    // variant when asked.
    Vexil::Material* MakeTreeMaterial(float cutoff, bool billboard)
    {
        const std::string name = "Test/Tree" + std::to_string(m_Made.size());
        std::string source = "Shader \"" + name + "\" { Properties { _Color (\"Main\", Color) = (0.5,0.25,1,1) ";
        if (cutoff > 0)
            source += "_Cutoff (\"Cut\", Range(0,1)) = " + std::to_string(cutoff) + " ";
        source += "} SubShader { Pass { } } ";
        if (billboard) {
            MakeShader("Shader \"" + name +
                       "Billboard\" { Properties { _Color (\"Main\", Color) = (1,1,1,1) } "
                       "SubShader { Pass { } } }");
            source += "Dependency \"BillboardShader\" = \"" + name + "Billboard\" ";
        }
        source += "}";
        Vexil::Material* material = Vexil::Material::CreateWithShader(MakeShader(source), 0);
        m_Made.push_back(material);
        return material;
    }
    // A mesh whose bounds have the centre and extent (one triangle through the box's corners).
    Mesh* MakeBoxMesh(const Vector3f& center, const Vector3f& extent, int subMeshes = 1)
    {
        Mesh* mesh = ObjectTest::MakeObject<Mesh>();
        m_Made.push_back(mesh);
        const Vector3f positions[3] = {center - extent, center + extent, center + Vector3f(extent.x, -extent.y, 0)};
        mesh->SetVertices(positions, 3);
        mesh->SetSubMeshCount(UInt32(subMeshes), false);
        const UInt16 triangle[3] = {0, 1, 2};
        for (int i = 0; i < subMeshes; ++i)
            mesh->SetIndexData(triangle, 3, UInt32(i), kPrimitiveTriangles, Mesh::kIndexData16Bit);
        mesh->RecalculateBounds();
        return mesh;
    }
    // A persistent (asset) prefab of the mesh and materials.
    Vexil::GameObject& MakeTreePrefab(const char* name, Mesh* mesh, const std::vector<Vexil::Material*>& materials,
                                      bool persistent = true)
    {
        Vexil::GameObject& prefab = MakePrefab(name, mesh, materials, m_Objects);
        prefab.SetIsPersistent(persistent);
        return prefab;
    }
    // A terrain asset of 17 x 17 samples, 1000 x 100 x 1000 units, without details, with the prototypes.
    Vexil::TerrainData& MakeTreeData(const std::vector<Vexil::GameObject*>& prefabs)
    {
        return MakeTreeTerrainData(prefabs, m_Made);
    }
    static TreeInstance MakeTree(const Vector3f& position, SInt32 index, float width = 1.0f, float height = 1.0f)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = width;
        tree.heightScale = height;
        tree.color = ColorRGBA32(255, 255, 255, 255);
        tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        tree.index = index;
        return tree;
    }
    // The console since the last take (the rig captures it).
    static std::string TakeConsole()
    {
        std::string text;
        text.swap(TessaryTest::Console());
        return text;
    }
    static size_t CountMaterials()
    {
        std::vector<Object*> found;
        FindObjectsOfType(Vexil::Material::GetClassIDStatic(), &found, false);
        return found.size();
    }

    struct Rig : TessaryTest::Test {
        void TestBody() override {}
    };
    std::optional<Rig> m_Rig;
    EngineTestScope m_Engine;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Made;
    std::vector<Vexil::GameObject*> m_Objects;
};

}  // namespace TerrainTest
