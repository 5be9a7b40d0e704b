// The drawing helpers: the point-quad and point-triangle grids and their cache (split across meshes at the
// 16-bit index limit, rebuilt after a size change or a destroyed mesh, the replaced meshes destroyed), and the
// distortion blit's properties for an upright and an upside-down source.
#include "Packages/ImageEffects/ColorEffects.h"
#include "Packages/ImageEffects/EffectHelpers.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Textures/Texture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace EffectHelpersTestsFile {

namespace {

using namespace EffectsTest;
using CameraFx::Quads;
using CameraFx::Triangles;
using VexilEngine::Vector2;

class EffectHelpersTest : public EffectsRig {
protected:
    EffectHelpersTest() : EffectsRig(3) {}
    void TearDown() override
    {
        if (m_Ready) {
            Quads::Cleanup();
            Triangles::Cleanup();
        }
        EffectsRig::TearDown();
    }
    static size_t LiveMeshes()
    {
        std::vector<::Object*> meshes;
        FindObjectsOfType(::Mesh::GetClassIDStatic(), &meshes, false);
        return meshes.size();
    }
};

int32_t ItemsOf(VexilEngine::Mesh* mesh, int32_t verticesPerItem) { return mesh->get_vertexCount() / verticesPerItem; }

TEST_F(EffectHelpersTest, QuadGridsSplitAtTheIndexLimitAndAreCachedBySize)
{
    auto* meshes = Quads::GetMeshes(100, 100);
    ASSERT_EQ(meshes->m_Length, 1);
    EXPECT_EQ(ItemsOf(meshes->Get(0), 4), 10000);
    EXPECT_EQ(Quads::GetMeshes(100, 100), meshes);

    auto* two = Quads::GetMeshes(200, 100);
    ASSERT_EQ(two->m_Length, 2);
    EXPECT_EQ(ItemsOf(two->Get(0), 4), 10833);
    EXPECT_EQ(ItemsOf(two->Get(1), 4), 9167);
    // The second mesh starts at grid index 10833: row 54, column 33.
    const Vector2 first = two->Get(1)->get_uv2()->Get(0);
    EXPECT_FLOAT_EQ(first.x, 33.0f / 200.0f);
    EXPECT_FLOAT_EQ(first.y, 54.0f / 100.0f);
    // All four corners of a quad sit at its cell's point; the first quad's indices.
    auto* vertices = two->Get(0)->get_vertices();
    EXPECT_FLOAT_EQ(vertices->Get(0).x, -1.0f);
    EXPECT_FLOAT_EQ(vertices->Get(3).z, 1.0f);
    auto* triangles = two->Get(0)->get_triangles();
    const int32_t expected[6] = {0, 1, 2, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(triangles->Get(i), expected[i]);

    Quads::Cleanup();
    EXPECT_FALSE(Quads::HasMeshes());
    auto* rebuilt = Quads::GetMeshes(200, 100);
    EXPECT_NE(rebuilt, two);
    EXPECT_TRUE(Quads::HasMeshes());
    // A destroyed mesh of the cache: rebuilt at the same size.
    VexilEngine::Object::DestroyImmediate(rebuilt->Get(1));
    EXPECT_FALSE(Quads::HasMeshes());
    EXPECT_NE(Quads::GetMeshes(200, 100), rebuilt);
}

TEST_F(EffectHelpersTest, TriangleGridsHoldTwiceAsManyItemsAMesh)
{
    auto* meshes = Triangles::GetMeshes(200, 200);
    ASSERT_EQ(meshes->m_Length, 2);
    EXPECT_EQ(ItemsOf(meshes->Get(0), 3), 21666);
    EXPECT_EQ(ItemsOf(meshes->Get(1), 3), 40000 - 21666);
    EXPECT_EQ(Triangles::GetMeshes(200, 200), meshes);
    EXPECT_EQ(meshes->Get(0)->get_triangles()->m_Length, 21666 * 3);
    Triangles::Cleanup();
    EXPECT_FALSE(Triangles::HasMeshes());
}

TEST_F(EffectHelpersTest, RebuildingForNewSizesLeavesNoMeshBehind)
{
    Quads::GetMeshes(10, 10);
    Triangles::GetMeshes(10, 10);
    const size_t before = LiveMeshes();
    for (int i = 1; i <= 20; ++i) {
        Quads::GetMeshes(10 + i, 10);
        Triangles::GetMeshes(10 + i, 10);
    }
    EXPECT_EQ(LiveMeshes(), before);
    // An empty grid is an array of no meshes, which counts as present.
    EXPECT_EQ(Quads::GetMeshes(0, 5)->m_Length, 0);
    EXPECT_TRUE(Quads::HasMeshes());
    EXPECT_EQ(LiveMeshes(), before - 1);
}

// Texture's setter of its texel size, which a test reaches to make a source that says it is stored upside down.
struct TexelSizeAccess : ::Texture {
    using ::Texture::SetTexelSize;
};

TEST_F(EffectHelpersTest, TheDistortionBlitMirrorsItsCentreForAnUpsideDownSource)
{
    auto* vortex = AddEffect<CameraFx::VortexEffect>();
    vortex->shader = EffectShader("Vortex.shader");
    RunFrames(1);
    VexilEngine::Material* material = vortex->get_material();
    auto* source =
        static_cast<VexilEngine::RenderTexture*>(Transil::NewObject(VexilEngine::RenderTexture::StaticClass()));
    source->Ctor(64, 64, 0);
    auto* target =
        static_cast<VexilEngine::RenderTexture*>(Transil::NewObject(VexilEngine::RenderTexture::StaticClass()));
    target->Ctor(64, 64, 0);
    const int32_t centerRadius = VexilEngine::Shader::PropertyToID(Transil::String::New("_CenterRadius"));
    const int32_t angle = VexilEngine::Shader::PropertyToID(Transil::String::New("_Angle"));

    CameraFx::ImageEffects::RenderDistortion(material, source, target, 30.0f, Vector2{0.5f, 0.2f}, Vector2{0.4f, 0.3f});
    VexilEngine::Vector4 handed = material->GetVector(centerRadius);
    EXPECT_FLOAT_EQ(handed.y, 0.2f);
    EXPECT_FLOAT_EQ(material->GetFloat(angle), 30.0f * 0.017453292f);

    auto& native = *static_cast<::Texture*>(GetInstanceIDMap()->FindObject(source->GetInstanceID()));
    void (::Texture::*setTexelSize)(float, float) = &TexelSizeAccess::SetTexelSize;
    (native.*setTexelSize)(64.0f, -64.0f);
    ASSERT_LT(source->get_texelSize().y, 0.0f);
    CameraFx::ImageEffects::RenderDistortion(material, source, target, 30.0f, Vector2{0.5f, 0.2f}, Vector2{0.4f, 0.3f});
    handed = material->GetVector(centerRadius);
    EXPECT_FLOAT_EQ(handed.x, 0.5f);
    EXPECT_FLOAT_EQ(handed.y, 0.8f);
    EXPECT_FLOAT_EQ(handed.z, 0.4f);
    EXPECT_FLOAT_EQ(handed.w, 0.3f);
    EXPECT_FLOAT_EQ(material->GetFloat(angle), -30.0f * 0.017453292f);
}

}  // namespace

}  // namespace EffectHelpersTestsFile
