// The imposter's pictures on the OpenGL ES devices: the prototypes' billboard materials (the built-in tree
// shaders) drawn by the hidden imposter camera into their strips of the render texture, read back.
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/GLESSceneTestSupport.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Terrain/TreeImposter.h"
#include "Runtime/Terrain/TestSupport/TreeTestSupport.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ImposterPixel = std::array<uint8_t, 4>;

class TreeImposterGLESTest : public GLESSceneTest, public ::testing::WithParamInterface<int> {
protected:
    TreeImposterGLESTest() : GLESSceneTest(GetParam()) {}
    void SetUp() override
    {
        if (!StartScene({Module::Terrain},
                        {.registerClasses = &RegisterQualitySettingsClassLifecycle, .windowSize = 0}))
            return;
        m_Mapper = InstallManager<ScriptMapper>(ManagerContext::kScriptMapper);
        m_Quality = InstallManager<QualitySettings>(ManagerContext::kQualitySettings, [](QualitySettings& quality) {
            quality.GetQualitySettings().resize(1);
            quality.SetCurrentIndex(0);
        });
        for (const char* file : {"Nature-TreeSoftOcclusionRendertex.shader", "Nature-TreeSoftOcclusion.shader"}) {
            std::string source;
            ASSERT_TRUE(ReadTextFile(source, (std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + file).c_str())) << file;
            m_TreeShader = MakeMappedShader(source);
            ASSERT_TRUE(m_TreeShader->IsSupported()) << file;
        }
        m_White = static_cast<Texture2D*>(
            CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
        m_White->Reset();
        ASSERT_TRUE(m_White->InitTexture(2, 2, kTexFormatRGBA32, 0));
        std::memset(m_White->GetTexData()->GetData(), 255, 16);
        m_White->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Assets.push_back(m_White);
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        for (Vexil::GameObject* gameObject : m_Objects)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
            DeleteObject(*it);
        GLESSceneTest::TearDown();
    }

    // A shader of that source, parsed and listed in the script mapper under its name.
    Shader* MakeMappedShader(const std::string& source)
    {
        return TerrainTest::MakeMappedShader(*m_Mapper, m_Assets, source);
    }
    // A material of the tree shader (the built-in one unless another is given) in that colour over the white
    // texture.
    Vexil::Material* MakeBark(const ColorRGBAf& colour, Shader* shader = nullptr)
    {
        Vexil::Material* material = Vexil::Material::CreateWithShader(shader != nullptr ? shader : m_TreeShader, 0);
        m_Assets.push_back(material);
        material->SetColor(FastPropertyName::FromString("_Color"), colour);
        material->SetTexture(FastPropertyName::FromString("_MainTex"), m_White);
        return material;
    }
    // A flat mesh in the z = 0 plane: one sub-mesh of triangles per list (three corners (x, y) each), its normals
    // facing the imposter camera, or up for the sub-meshes listed as lit from above.
    Mesh* MakeFlatMesh(const std::vector<std::vector<Vector2f>>& subMeshes, const std::vector<bool>& up)
    {
        std::vector<Vector3f> positions, normals;
        for (size_t s = 0; s < subMeshes.size(); ++s) {
            for (const Vector2f& corner : subMeshes[s]) {
                positions.push_back(Vector3f(corner.x, corner.y, 0));
                normals.push_back(up[s] ? Vector3f(0, 1, 0) : Vector3f(0, 0, -1));
            }
        }
        Mesh* mesh = ObjectTest::MakeObject<Mesh>();
        m_Assets.push_back(mesh);
        mesh->SetVertices(positions.data(), UInt32(positions.size()));
        mesh->SetNormals(normals.data(), UInt32(normals.size()));
        mesh->SetSubMeshCount(UInt32(subMeshes.size()), false);
        UInt16 first = 0;
        for (size_t s = 0; s < subMeshes.size(); ++s) {
            std::vector<UInt16> indices(subMeshes[s].size());
            for (UInt16& index : indices)
                index = first++;
            mesh->SetIndexData(indices.data(), UInt32(indices.size()), UInt32(s), kPrimitiveTriangles,
                               Mesh::kIndexData16Bit);
        }
        mesh->RecalculateBounds();
        return mesh;
    }
    // A persistent (asset) prefab of the mesh and materials.
    Vexil::GameObject& MakeTreePrefab(const char* name, Mesh* mesh, const std::vector<Vexil::Material*>& materials)
    {
        Vexil::GameObject& prefab = TerrainTest::MakePrefab(name, mesh, materials, m_Objects);
        prefab.SetIsPersistent(true);
        return prefab;
    }
    Camera& MakeViewer(float yawDegrees)
    {
        Camera& camera = RenderingTest::MakeCameraObject(m_Objects, 0, 2, ColorRGBAf(0, 0, 0, 1));
        camera.GetGameObject().GetTransformPtr()->SetLocalEulerAngles(Vector3f(0, yawDegrees, 0));
        return camera;
    }
    // The texel of the texture at (x, y), y from the bottom.
    ImposterPixel TexelOf(RenderTexture& texture, int x, int y)
    {
        EXPECT_TRUE(RenderTexture::SetActive(&texture));
        const ImposterPixel pixel = ReadPixel(x, y);
        RenderTexture::SetActive(nullptr);
        return pixel;
    }
    static void ExpectTexel(const ImposterPixel& got, const ImposterPixel& want, const char* what)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_LE(std::abs(int(got[size_t(c)]) - int(want[size_t(c)])), 1)
                << what << ": channel " << c << " got " << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
                << "," << int(got[3]);
    }

    ScriptMapper* m_Mapper = nullptr;
    QualitySettings* m_Quality = nullptr;
    Shader* m_TreeShader = nullptr;
    Texture2D* m_White = nullptr;
    std::vector<Object*> m_Assets;
    std::vector<Vexil::GameObject*> m_Objects;
};

constexpr ImposterPixel kImposterBackground{51, 51, 51, 0};

// Two prototypes side by side: a pine of a narrow trunk (bark, its normals level) under a crown as wide as its
// bounds (leaves, normals up), and a triangle standing on its base, each drawn in its whole colour whichever way
// it faces (the billboard shader lights the picture, so none is shaded into it). Seen
// from a viewer looking along +z each fills its own strip upright; a quarter turn of the viewer draws them again,
// into the texture without mip maps, edge-on: nothing but the background.
TEST_P(TreeImposterGLESTest, EachPrototypeIsDrawnUprightIntoItsStripAsTheViewerSeesIt)
{
    const std::vector<Vector2f> trunk = {{-0.25f, 0}, {0.25f, 0}, {-0.25f, 4}, {-0.25f, 4}, {0.25f, 0}, {0.25f, 4}};
    const std::vector<Vector2f> crown = {{-2, 4}, {2, 4}, {-2, 10}, {-2, 10}, {2, 4}, {2, 10}};
    Mesh* pine = MakeFlatMesh({trunk, crown}, {false, true});
    Mesh* spire = MakeFlatMesh({{{-2, 0}, {2, 0}, {0, 4}}}, {false});
    Vexil::GameObject& pinePrefab = MakeTreePrefab(
        "Pine", pine, {MakeBark(ColorRGBAf(1, 0.5f, 0.25f, 1)), MakeBark(ColorRGBAf(0.25f, 1, 0.5f, 1))});
    Vexil::GameObject& spirePrefab = MakeTreePrefab("Spire", spire, {MakeBark(ColorRGBAf(0.5f, 0.5f, 1, 1))});
    Vexil::TerrainData& data = TerrainTest::MakeTreeTerrainData({&pinePrefab, &spirePrefab}, m_Assets);
    Vexil::TreeDatabase& database = data.GetTreeDatabase();
    database.RefreshPrototypes();
    ASSERT_EQ(database.GetRecords().size(), 2u);
    ASSERT_FLOAT_EQ(database.GetRecords()[0].treeAspectRatio, 0.38f);

    Vexil::TreeImposter imposter(database);
    ASSERT_EQ(imposter.GetWidth(), 256);  // 256 x 0.38 + 1 + 256 x 0.95 + 1 = 342.5: nearer 256 than 512
    std::vector<Object*> cameras;
    FindObjectsOfType(Vexil::GameObject::GetClassIDStatic(), &cameras, false);
    Vexil::GameObject* hidden = nullptr;
    for (Object* object : cameras)
        if (std::string(static_cast<Vexil::GameObject*>(object)->GetName()) == "Imposter Camera")
            hidden = static_cast<Vexil::GameObject*>(object);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetHideFlags(), 61u);

    Camera& viewer = MakeViewer(0);
    EXPECT_FALSE(imposter.Update(viewer));  // the first render goes into the texture with mip maps
    ASSERT_EQ(imposter.GetRenderCount(), 1);
    RenderTexture* mipMapped = imposter.GetTexture();
    ASSERT_NE(mipMapped, nullptr);
    EXPECT_TRUE(mipMapped->GetMipMap());
    EXPECT_EQ(GetCameraManager().GetCurrentCamera(), nullptr);  // the current camera is given back

    const std::vector<Rectf>& areas = imposter.GetAreas();
    ASSERT_EQ(areas.size(), 2u);
    // Columns by their place across a strip (0 its left edge, 1 its right one); rows by height in the tree.
    auto column = [&](size_t strip, float across) {
        return int(std::floor((areas[strip].x + areas[strip].width * across) * 256.0f));
    };
    const ImposterPixel barkTexel{255, 128, 64, 255}, leaves{64, 255, 128, 255}, spireTexel{128, 128, 255, 255};
    const struct {
        const char* what;
        size_t strip;
        float across;
        int row;
        ImposterPixel texel;
    } kTexels[] = {
        {"the trunk", 0, 0.5f, 50, barkTexel},
        {"beside the trunk", 0, 0.15f, 50, kImposterBackground},
        {"beside the trunk, right", 0, 0.85f, 50, kImposterBackground},
        {"the crown", 0, 0.5f, 200, leaves},
        {"the crown's left", 0, 0.05f, 200, leaves},
        {"the crown's right", 0, 0.95f, 200, leaves},
        {"the spire's base", 1, 0.2f, 10, spireTexel},
        {"the spire's tip", 1, 0.5f, 240, spireTexel},
        {"beside the tip", 1, 0.2f, 240, kImposterBackground},
        {"the free texel before the first strip", 0, 0.0f, 200, kImposterBackground},
    };
    for (const auto& c : kTexels) {
        SCOPED_TRACE(c.what);
        const int x = c.across == 0.0f ? column(c.strip, 0) - 1 : column(c.strip, c.across);
        ExpectTexel(TexelOf(*mipMapped, x, c.row), c.texel, c.what);
    }

    // A quarter turn: the flat trees are drawn edge-on into the other texture.
    viewer.GetGameObject().GetTransformPtr()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    EXPECT_TRUE(imposter.Update(viewer));
    EXPECT_EQ(imposter.GetRenderCount(), 2);
    RenderTexture* moving = imposter.GetTexture();
    ASSERT_NE(moving, mipMapped);
    EXPECT_FALSE(moving->GetMipMap());
    for (const auto& c : kTexels) {
        SCOPED_TRACE(c.what);
        const int x = c.across == 0.0f ? column(c.strip, 0) - 1 : column(c.strip, c.across);
        ExpectTexel(TexelOf(*moving, x, c.row), kImposterBackground, c.what);
    }
}

// One pass of a flat billboard shader at the tree's depth, its fragments the given colour, for both devices.
std::string SoftTreePass(const char* tags, const char* colour)
{
    const std::string vertex =
        "uniform highp mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = "
        "glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 "
        "_Color;\n";
    const std::string program = " Bind \"vertex\" Vertex Vector 0 [_Color] ";
    return std::string("Pass { ") + tags + " ZTest LEqual ZWrite On Cull Off Program \"vp\" { SubProgram \"gles \" {" +
           program + "\"!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n" + vertex +
           "void main() { gl_FragColor = " + colour + "; }\n#endif\n\" } SubProgram \"gles \" {" + program +
           "\"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n" + vertex +
           "out lowp vec4 fragColor;\nvoid main() { fragColor = " + colour + "; }\n#endif\n\" } } }";
}

// A billboard shader's pass that asks for soft vegetation is drawn into the imposter only at a quality level
// with soft vegetation on: its white over the first pass's colour shows which.
TEST_P(TreeImposterGLESTest, APassForSoftVegetationIsDrawnOnlyAtALevelWithIt)
{
    MakeMappedShader(
        "Shader \"Test/Soft Tree Rendertex\" { Properties { _Color (\"Main\", Color) = (1,1,1,1) } "
        "SubShader { " +
        SoftTreePass("", "vec4(_Color.rgb, 1.0)") +
        SoftTreePass("Tags { \"RequireOptions\" = \"SoftVegetation\" }", "vec4(1.0)") + " } }");
    Shader* tree = MakeMappedShader(
        "Shader \"Test/Soft Tree\" { Properties { _Color (\"Main\", Color) = (1,1,1,1) } "
        "SubShader { Pass { } } Dependency \"BillboardShader\" = \"Test/Soft Tree "
        "Rendertex\" }");
    Mesh* spire = MakeFlatMesh({{{-2, 0}, {2, 0}, {0, 4}}}, {false});
    Vexil::GameObject& prefab = MakeTreePrefab("Spire", spire, {MakeBark(ColorRGBAf(0, 0, 1, 1), tree)});
    Vexil::TreeDatabase& database = TerrainTest::MakeTreeTerrainData({&prefab}, m_Assets).GetTreeDatabase();
    database.RefreshPrototypes();
    ASSERT_EQ(database.GetRecords().size(), 1u);
    ASSERT_EQ(database.GetRecords()[0].imposterMaterials.size(), 1u);
    ASSERT_EQ(database.GetRecords()[0].imposterMaterials[0]->GetPassCount(), 2);
    Camera& viewer = MakeViewer(0);
    const struct {
        UInt8 softVegetation;
        ImposterPixel texel;
    } kLevels[] = {{0, ImposterPixel{0, 0, 255, 255}}, {1, ImposterPixel{255, 255, 255, 255}}};
    for (const auto& c : kLevels) {
        SCOPED_TRACE(int(c.softVegetation));
        m_Quality->GetQualitySettings()[0].softVegetation = c.softVegetation;
        Vexil::TreeImposter imposter(database);
        imposter.Update(viewer);
        ASSERT_NE(imposter.GetTexture(), nullptr);
        const Rectf& strip = imposter.GetAreas().at(0);
        ExpectTexel(TexelOf(*imposter.GetTexture(), int((strip.x + strip.width / 2) * float(imposter.GetWidth())), 20),
                    c.texel, "the spire");
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, TreeImposterGLESTest, ::testing::Values(2, 3));

}  // namespace
