// Sliced, tiled and clipped sprites on their own meshes: what each setter rebuilds, the sizes and bounds they
// generate, the box colliders they size and the legacy upgrade of a sliced sprite.
#include "Packages/SpriteToolkit/ShapedSprites.h"
#include "Packages/SpriteToolkit/TestSupport/MeshCallSpy.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "TestSupport/LogCapture.h"

namespace ShapedSpritesTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// Each test works on a collection of one definition, so sprite id 0 is the picture under test and
// its texel sizes can be followed by hand into the expected numbers.
class ShapedSpriteTest : public SpriteEngineTest {
protected:
    template <class T>
    T* Make(sk2dSpriteDefinition* definition)
    {
        m_Collection = MakeCollection(MakeObject("Atlas"), {definition});
        // The component comes back already built, so the tests can read its mesh without calling
        // Build.
        return sk2dBaseSprite::AddComponent<T>(MakeObject("Shaped", true), m_Collection, 0);
    }
    sk2dSpriteCollectionData* m_Collection = nullptr;
};

TEST_F(ShapedSpriteTest, ASlicedSpriteRebuildsOnlyForANewSizeAndItsBorderOnlyFormDropsTheCentre)
{
    auto* sprite = Make<sk2dSlicedSprite>(QuadDefinition("panel", 0, 0, 10, 10));
    EXPECT_EQ(sprite->mesh->get_vertexCount(), 16);
    // Three by three quads of two triangles each: 9 * 6 = 54 indices.
    EXPECT_EQ(sprite->mesh->get_triangles()->Length(), 54);
    {
        MeshCallSpy spy;
        // 50 by 50 is the size a new sprite already has, so the setter must make no mesh call.
        sprite->set_dimensions(Vector2{50, 50});
        EXPECT_EQ(MeshCallSpy::Total(), 0);
        sprite->set_dimensions(Vector2{30, 20});
        EXPECT_EQ(MeshCallSpy::Count("vertices"), 1);
        EXPECT_EQ(MeshCallSpy::Count("triangles"), 0);
        sprite->set_BorderOnly(true);
        EXPECT_EQ(MeshCallSpy::Count("triangles"), 1);
        // The counts add up while the spy lives, so a vertex count still at 1 shows that the
        // border-only switch uploaded indices alone.
        EXPECT_EQ(MeshCallSpy::Count("vertices"), 1);
    }
    // Eight quads are left without the centre: 8 * 6 = 48.
    EXPECT_EQ(sprite->mesh->get_triangles()->Length(), 48);
    sprite->set_BorderOnly(false);
    EXPECT_EQ(sprite->mesh->get_triangles()->Length(), 54);
    // Vertex 15 is the grid's last, the corner opposite the lower left anchor, so its position
    // equals the dimensions.
    EXPECT_FLOAT_EQ((*sprite->mesh->get_vertices())[15].x, 30);
    EXPECT_FLOAT_EQ((*sprite->mesh->get_vertices())[15].y, 20);
    // No collider: half depth 0.5, centre z 0; a render layer moves the mesh bounds' centre z.
    EXPECT_FLOAT_EQ(sprite->boundsExtents.z, 0.5f);
    // Assigned as a plain field, which rebuilds nothing, hence the ForceBuild before the bounds
    // are read. Layer 3 moves the centre by 3 * -0.01.
    sprite->renderLayer = 3;
    sprite->ForceBuild();
    EXPECT_FLOAT_EQ(sprite->mesh->get_bounds().get_center().z, -0.03f);
}

TEST_F(ShapedSpriteTest, ASlicedSpriteSizesItsBoxColliderToTheGeneratedArea)
{
    auto* sprite = Make<sk2dSlicedSprite>(QuadDefinition("panel", 0, 0, 10, 10));
    auto* box = sprite->get_gameObject()->AddComponent<BoxCollider>();
    // The box is handed over before the option is switched on, so the sprite sizes this one and
    // the test can watch it.
    sprite->boxCollider = box;
    sprite->set_CreateBoxCollider(true);
    sprite->set_anchor(Anchor::MiddleCenter);
    EXPECT_FLOAT_EQ(box->get_size().x, 50);
    EXPECT_FLOAT_EQ(box->get_center().x, 0);
    sprite->set_dimensions(Vector2{20, 40});
    EXPECT_FLOAT_EQ(box->get_size().y, 40);
}

TEST_F(ShapedSpriteTest, LegacySlicedDataCentredOnItsOriginBecomesMiddleCentreSizedByItsOldScale)
{
    sk2dSpriteDefinition* d = QuadDefinition("panel", 0, 0, 10, 10);
    (*d->untrimmedBoundsData)[0] = Vector3{0, 0, 0};
    m_Collection = MakeCollection(MakeObject("Atlas"), {d});
    auto* sprite = MakeObject("Legacy", true)->AddComponent<sk2dSlicedSprite>();
    // The flag and the old scale have to be in place before Build, which reads both for the
    // upgrade. That is why the component is added bare here instead of through Make.
    sprite->legacyMode = true;
    sprite->_scale = Vector3{3, 2, 1};
    sprite->SetSpriteInCollection(m_Collection, 0);
    sprite->Build();
    EXPECT_EQ(sprite->get_anchor(), Anchor::MiddleCenter);
    // The picture's 10 texels times the old scale: 10 * 3 = 30 across and 10 * 2 = 20 up. The
    // scale then returns to 1, so the drawn size stays the same.
    EXPECT_FLOAT_EQ(sprite->get_dimensions().x, 30);
    EXPECT_FLOAT_EQ(sprite->get_dimensions().y, 20);
    EXPECT_FLOAT_EQ(sprite->get_scale().x, 1);
    EXPECT_FALSE(sprite->legacyMode);
}

TEST_F(ShapedSpriteTest, ATiledSpriteCutsItsLastTileAndReallocatesOnlyForANewTileCount)
{
    auto* sprite = Make<sk2dTiledSprite>(QuadDefinition("brick", 0, 0, 4, 4));
    sprite->set_dimensions(Vector2{10, 4});
    // Ten texels over a tile of 4 make columns of 4, 4 and 2, so 3 tiles * 4 vertices = 12.
    EXPECT_EQ(sprite->mesh->get_vertexCount(), 12);
    EXPECT_EQ(sprite->GetCurrentVertexCount(), 16);
    EXPECT_FLOAT_EQ((*sprite->meshVertices)[11].x, 10);
    // The last tile shows 2 of its 4 texels, and the atlas is 64 texels wide.
    EXPECT_FLOAT_EQ((*sprite->meshUvs)[11].x, 2.0f / 64.0f);
    Transil::Array<Vector3>* before = sprite->meshVertices;
    // A new anchor shifts the tiles but keeps their number, so the array must be the same object,
    // refilled.
    sprite->set_anchor(Anchor::MiddleCenter);
    EXPECT_EQ(sprite->meshVertices, before);
    EXPECT_FLOAT_EQ(sprite->boundsCenter.x, 0);
    EXPECT_FLOAT_EQ(sprite->boundsCenter.y, 0);
    // 16 / 4 = 4 whole tiles, one more than before, which forces longer arrays.
    sprite->set_dimensions(Vector2{16, 4});
    EXPECT_NE(sprite->meshVertices, before);
    EXPECT_EQ(sprite->mesh->get_vertexCount(), 16);
    // No width means no tiles, and the previous mesh must not stay visible.
    sprite->set_dimensions(Vector2{0, 4});
    EXPECT_EQ(sprite->mesh->get_vertexCount(), 0);
}

TEST_F(ShapedSpriteTest, AClippedSpriteShowsThePartInsideItsClipWithMatchingCoordinates)
{
    auto* sprite = Make<sk2dClippedSprite>(QuadDefinition("bar", 16, 16, 8, 8));
    Rect clip{};
    clip.Set(0, 0, 0.5f, 1);
    sprite->set_ClipRect(clip);
    EXPECT_FLOAT_EQ(sprite->get_clipTopRight().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->get_ClipRect().get_width(), 0.5f);
    {
        MeshCallSpy spy;
        // The same corner that the rectangle has just set, so nothing may be uploaded.
        sprite->set_clipTopRight(Vector2{0.5f, 1});
        EXPECT_EQ(MeshCallSpy::Total(), 0);
    }
    sprite->set_clipBottomLeft(Vector2{0.25f, 0.25f});
    sprite->set_clipTopRight(Vector2{0.75f, 0.75f});
    Transil::Array<Vector3>* v = sprite->mesh->get_vertices();
    // The picture is 8 texels wide: 0.25 * 8 = 2 and 0.75 * 8 = 6.
    EXPECT_FLOAT_EQ((*v)[0].x, 2);
    EXPECT_FLOAT_EQ((*v)[3].x, 6);
    EXPECT_FLOAT_EQ((*v)[3].y, 6);
    Transil::Array<Vector2>* uv = sprite->mesh->get_uv();
    // The region starts at texel 16 of the atlas, so the clipped edges lie at 16 + 2 = 18 and 16 +
    // 6 = 22 of 64.
    EXPECT_FLOAT_EQ((*uv)[0].x, 18.0f / 64.0f);
    EXPECT_FLOAT_EQ((*uv)[3].y, 22.0f / 64.0f);
    EXPECT_EQ(sprite->mesh->get_triangles()->Length(), 6);
}

}  // namespace

}  // namespace ShapedSpritesTestsFile
