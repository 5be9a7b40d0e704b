// Simple sprites: the mesh a build writes, what each setter rewrites (counted at the mesh internal calls), the
// clamped sprite id, flips, names the collection lacks, and the colliders kept in step.
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/TestSupport/MeshCallSpy.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

namespace SpriteTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;
using VexilEngine::Mesh;

namespace {

// Kept at file scope because the delegate that raises it is built from a lambda without captures.
// MakeSprite sets it back to zero, so a test reads only the changes made after its sprite was
// created.
int g_SpriteChanges = 0;

// Holds the collection as well as making the sprite, because the tests edit definitions after
// creation and then force a build or switch sprites to see the edit take effect.
class SimpleSpriteTest : public SpriteEngineTest {
protected:
    // A collection of `count` quads of 4 x 2 texels, and a sprite of it showing sprite 0.
    sk2dSprite* MakeSprite(int count = 10)
    {
        std::vector<sk2dSpriteDefinition*> definitions;
        // Sprite i starts 4 * i texels along x, so a texture coordinate tells which sprite is
        // shown: sprite 9 starts at texel 36.
        for (int i = 0; i < count; ++i)
            definitions.push_back(QuadDefinition(("s" + std::to_string(i)).c_str(), 4 * i, 0, 4, 2));
        // The collection starts with an empty list and gets an array of the wanted length
        // afterwards, so the count can vary by test.
        m_Collection = MakeCollection(MakeObject("Atlas"), {});
        m_Collection->spriteDefinitions = Transil::Array<sk2dSpriteDefinition*>::New(count);
        for (int i = 0; i < count; ++i)
            (*m_Collection->spriteDefinitions)[i] = definitions[i];
        // Creation comes before the subscription below, so a change raised while the component is
        // being set up is not counted.
        sk2dSprite* sprite = sk2dSprite::AddComponentById(MakeObject("Sprite", true), m_Collection, 0);
        g_SpriteChanges = 0;
        sprite->SpriteChanged.Add(Transil::NewDelegateFromLambda<Transil::Action<sk2dBaseSprite*>>(
            [](sk2dBaseSprite*) { ++g_SpriteChanges; }));
        return sprite;
    }
    static Mesh* MeshOf(sk2dSprite* sprite) { return sprite->mesh; }

    sk2dSpriteCollectionData* m_Collection = nullptr;
};

TEST_F(SimpleSpriteTest, ABuildWritesTheDefinitionScaledWithItsTextureCoordinatesAndTriangles)
{
    sk2dSprite* sprite = MakeSprite();
    // Both fields are written directly, and the one ForceBuild below has to pick them up together.
    sprite->renderLayer = 3;
    sprite->_scale = Vector3{2, -1, 1};
    sprite->ForceBuild();
    Mesh* mesh = MeshOf(sprite);
    Transil::Array<Vector3>* vertices = mesh->get_vertices();
    ASSERT_EQ(vertices->Length(), 4);
    // The corners of the 4 x 2 quad times (2, -1): the far corner (4, 2) becomes (8, -2).
    const Vector3 expected[4] = {{0, 0, 0}, {8, 0, 0}, {0, -2, 0}, {8, -2, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ((*vertices)[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ((*vertices)[i].y, expected[i].y) << i;
    }
    Transil::Array<int32_t>* triangles = mesh->get_triangles();
    ASSERT_EQ(triangles->Length(), 6);
    // Two triangles that share the edge from 0 to 3, expected in this order even though y is
    // mirrored.
    const int32_t quad[6] = {0, 3, 1, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((*triangles)[i], quad[i]);
    Transil::Array<Vector2>* uv = mesh->get_uv();
    // Vertex 3 is the far corner, at texel (4, 2) of a texture 64 texels wide and high.
    EXPECT_FLOAT_EQ((*uv)[3].x, 4.0f / 64.0f);
    EXPECT_FLOAT_EQ((*uv)[3].y, 2.0f / 64.0f);
    // The bounds: the definition's, scaled (centre mirrored in y, size positive), centre z from the layer.
    Bounds bounds = mesh->get_bounds();
    // x runs from 0 to 8 and y from -2 to 0, so the centre is (4, -1); layer 3 is expected to put
    // z at -0.03.
    EXPECT_FLOAT_EQ(bounds.get_center().x, 4);
    EXPECT_FLOAT_EQ(bounds.get_center().y, -1);
    EXPECT_FLOAT_EQ(bounds.get_center().z, -0.03f);
    EXPECT_FLOAT_EQ(bounds.get_size().y, 2);
    Bounds local = sprite->GetBounds();
    EXPECT_FLOAT_EQ(local.get_size().x, 8);
}

TEST_F(SimpleSpriteTest, AColourChangeRewritesOnlyTheColoursAndAnEqualColourNothing)
{
    sk2dSprite* sprite = MakeSprite();
    // Made after the sprite, so the totals cover the setter calls and not the first build.
    MeshCallSpy spy;
    // A new sprite is already white, so this call must not reach the mesh at all.
    sprite->set_color(Color{1, 1, 1, 1});
    EXPECT_EQ(MeshCallSpy::Total(), 0);
    sprite->set_color(Color{1, 0, 0, 1});
    EXPECT_EQ(MeshCallSpy::Count("colors32"), 1);
    EXPECT_EQ(MeshCallSpy::Total(), 1);
    // A colour is not a change of sprite, so the event stays silent.
    EXPECT_EQ(g_SpriteChanges, 0);
    Color32 c = (*MeshOf(sprite)->get_colors32())[2];
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
}

TEST_F(SimpleSpriteTest, APremultipliedCollectionWritesTheColourTimesItsAlpha)
{
    sk2dSprite* sprite = MakeSprite();
    // The flag is switched after the first build and shows at the next colour write. The colour
    // set below must therefore differ from the stored white, or nothing would be written.
    m_Collection->premultipliedAlpha = true;
    sprite->set_color(Color{1, 0.5f, 0, 0.5f});
    // (0.5, 0.25, 0, 0.5) in bytes, truncated.
    Color32 c = (*MeshOf(sprite)->get_colors32())[0];
    // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75; rounding instead of truncating would give 128
    // and 64.
    EXPECT_EQ(c.r, 127);
    EXPECT_EQ(c.g, 63);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 127);
}

TEST_F(SimpleSpriteTest, ASpriteIdPastTheCollectionClampsAfterTheEqualityTest)
{
    sk2dSprite* sprite = MakeSprite(10);
    // With ten sprites the last valid id is 9, which is what gets stored.
    sprite->set_spriteId(1000);
    EXPECT_EQ(sprite->get_spriteId(), 9);
    EXPECT_EQ(g_SpriteChanges, 1);
    // 1000 differs from the stored 9: the update runs again.
    sprite->set_spriteId(1000);
    EXPECT_EQ(g_SpriteChanges, 2);
    // This id equals the stored one, so the setter returns without raising the event.
    sprite->set_spriteId(9);
    EXPECT_EQ(g_SpriteChanges, 2);
    // Shows that the mesh follows the clamped id: sprite 9 starts at texel 4 * 9 = 36.
    EXPECT_FLOAT_EQ((*MeshOf(sprite)->get_uv())[0].x, 36.0f / 64.0f);
}

TEST_F(SimpleSpriteTest, ASwitchBetweenEqualQuadsRewritesPositionsOnlyAndToAnotherShapeEverything)
{
    sk2dSprite* sprite = MakeSprite(3);
    // The three arrays are replaced together so that they agree: six positions, six texture
    // coordinates, and twelve indices that stay below six.
    sk2dSpriteDefinition* six = QuadDefinition("six", 0, 0, 2, 2);
    six->positions = ArrayOf<Vector3>({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 3, 0}, {3, 3, 0}});
    six->uvs = ArrayOf<Vector2>({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    six->indices = ArrayOf<int32_t>({0, 3, 1, 2, 3, 0, 2, 4, 3, 3, 4, 5});
    (*m_Collection->spriteDefinitions)[2] = six;
    {
        // Sprites 0 and 1 both have four vertices and six indices, so the old triangles and
        // colours still fit. Each spy lives in its own block, which keeps the two switches apart.
        MeshCallSpy spy;
        sprite->set_spriteId(1);
        EXPECT_EQ(MeshCallSpy::Count("Clear"), 0);
        EXPECT_EQ(MeshCallSpy::Count("triangles"), 0);
        EXPECT_EQ(MeshCallSpy::Count("colors32"), 0);
        EXPECT_EQ(MeshCallSpy::Count("vertices"), 1);
        EXPECT_EQ(MeshCallSpy::Count("uv"), 1);
        EXPECT_EQ(MeshCallSpy::Count("bounds"), 1);
    }
    {
        // Going from four vertices to six leaves no old array with the right length, so the mesh
        // is cleared and triangles and colours are written again.
        MeshCallSpy spy;
        sprite->set_spriteId(2);
        EXPECT_EQ(MeshCallSpy::Count("Clear"), 1);
        EXPECT_EQ(MeshCallSpy::Count("triangles"), 1);
        EXPECT_EQ(MeshCallSpy::Count("colors32"), 1);
    }
    EXPECT_EQ(MeshOf(sprite)->get_vertexCount(), 6);
    EXPECT_EQ(MeshOf(sprite)->get_triangles()->Length(), 12);
}

TEST_F(SimpleSpriteTest, FlippingTwiceRaisesTheChangeOnceAndKeepsXNegative)
{
    sk2dSprite* sprite = MakeSprite();
    sprite->set_FlipX(true);
    // The setter takes the wanted state and does not toggle: a toggle would bring vertex 1 back to
    // x = 4 and raise a second change.
    sprite->set_FlipX(true);
    EXPECT_EQ(g_SpriteChanges, 1);
    EXPECT_TRUE(sprite->get_FlipX());
    EXPECT_FLOAT_EQ((*MeshOf(sprite)->get_vertices())[1].x, -4);
}

TEST_F(SimpleSpriteTest, ANameTheCollectionLacksIsLoggedAndLeavesTheSprite)
{
    sk2dSprite* sprite = MakeSprite();
    LogCapture log;
    EXPECT_FALSE(sprite->SetSpriteByName(Transil::String::New("nope")));
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "SetSprite - Sprite not found in collection: nope"), 1);
    EXPECT_EQ(sprite->get_spriteId(), 0);
    // Moves off sprite 0, so the lookup below can be told apart from one that returns the current
    // id.
    EXPECT_TRUE(sprite->SetSpriteByName(Transil::String::New("s3")));
    EXPECT_EQ(sprite->get_spriteId(), 3);
    // An unknown name gives 0, which is also a valid id, so this result alone does not tell a
    // caller that the name was missing.
    EXPECT_EQ(sprite->GetSpriteIdByName(Transil::String::New("nope")), 0);
}

TEST_F(SimpleSpriteTest, BoxCollidersFollowTheScaleAndAnUnusedOneIsParked)
{
    sk2dSprite* sprite = MakeSprite(2);
    (*m_Collection->spriteDefinitions)[0]->colliderType = ColliderType::Box;
    (*m_Collection->spriteDefinitions)[1]->colliderType = ColliderType::None;
    // The collider types were changed after the sprite was built, so a build is needed before the
    // box exists.
    sprite->ForceBuild();
    BoxCollider* box = sprite->GetComponent<BoxCollider>();
    ASSERT_TRUE(Alive(box));
    sprite->set_scale(Vector3{2, -1, 1});
    // The unscaled box has its centre at (2, 1) and is 4 wide; the scale (2, -1) makes that (4,
    // -1) and 8.
    EXPECT_FLOAT_EQ(box->get_center().x, 4);
    EXPECT_FLOAT_EQ(box->get_center().y, -1);
    EXPECT_FLOAT_EQ(box->get_size().x, 8);
    sprite->set_spriteId(1);
    // The box is not removed when the new sprite needs none: the same component is moved far away
    // in z and shrunk to nothing.
    EXPECT_FLOAT_EQ(box->get_center().z, -100000);
    EXPECT_FLOAT_EQ(box->get_size().x, 0);
}

TEST_F(SimpleSpriteTest, AColliderMismatchIn3DLogsTheInvalidMeshColliderMessageAndKeepsTheComponents)
{
    sk2dSprite* sprite = MakeSprite(2);
    // A custom collider in 3D (the player is always playing).
    (*m_Collection->spriteDefinitions)[0]->colliderType = ColliderType::Custom;
    LogCapture log;
    sprite->ForceBuild();
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(),
                                           "Invalid mesh collider on sprite 'Sprite', please remove and try again."),
              1);
    // The failed custom collider must not fall back to a box.
    EXPECT_FALSE(Alive(sprite->GetComponent<BoxCollider>()));
    // A mesh wanted where a box collider exists: the same message, the box kept.
    BoxCollider* box = sprite->get_gameObject()->AddComponent<BoxCollider>();
    (*m_Collection->spriteDefinitions)[0]->colliderType = ColliderType::Mesh;
    LogCapture again;
    sprite->ForceBuild();
    EXPECT_EQ(LogCapture::CountOccurrences(again.Stop(), "Invalid mesh collider on sprite 'Sprite'"), 1);
    // Compares pointers, so a box that was destroyed and added again would fail too.
    EXPECT_EQ(sprite->GetComponent<BoxCollider>(), box);
}

TEST_F(SimpleSpriteTest, TwoDimensionalBoxesAreSizedAndNoneDisablesThem)
{
    sk2dSprite* sprite = MakeSprite(2);
    // Both definitions are moved to 2D, so the switch to sprite 1 changes the collider type and
    // not the physics engine.
    for (sk2dSpriteDefinition* d : *m_Collection->spriteDefinitions)
        d->physicsEngine = PhysicsEngine::Physics2D;
    (*m_Collection->spriteDefinitions)[0]->colliderType = ColliderType::Box;
    (*m_Collection->spriteDefinitions)[1]->colliderType = ColliderType::None;
    sprite->ForceBuild();
    BoxCollider2D* box = sprite->boxCollider2D;
    ASSERT_TRUE(Alive(box));
    EXPECT_TRUE(box->get_enabled());
    sprite->set_spriteId(1);
    // Unlike the 3D box, which is parked, the 2D one stays in place and is disabled.
    EXPECT_FALSE(box->get_enabled());
}

}  // namespace

namespace {

// The sprite's private stored fields (collection, sprite id, colour, scale, layer) are serialized, so a copy made
// through serialization shows the same picture.
TEST_F(SimpleSpriteTest, AnInstantiatedSpriteKeepsItsStoredPrivateFields)
{
    sk2dSprite* sprite = MakeSprite();
    // The values differ from those of a new sprite (id 0, white), so a copy that fell back to its
    // defaults would fail.
    sprite->set_spriteId(4);
    sprite->set_color(Color{1, 0.5f, 0, 1});
    sprite->set_scale(Vector3{2, 3, 1});
    auto* clone = Transil::Cast<GameObject>(VexilEngine::Object::Instantiate(sprite->get_gameObject()));
    ASSERT_NE(clone, nullptr);
    sk2dSprite* copy = clone->GetComponent<sk2dSprite>();
    ASSERT_TRUE(Alive(copy));
    // The atlas lies outside the cloned object, so the copy refers to the same collection and not
    // to a clone of it.
    EXPECT_EQ(copy->get_Collection(), m_Collection);
    EXPECT_EQ(copy->get_spriteId(), 4);
    EXPECT_FLOAT_EQ(copy->get_color().g, 0.5f);
    EXPECT_FLOAT_EQ(copy->get_color().b, 0.0f);
    EXPECT_TRUE((copy->get_scale() == Vector3{2, 3, 1}));
    VexilEngine::Object::DestroyImmediate(clone);
}

}  // namespace

}  // namespace SpriteTestsFile
