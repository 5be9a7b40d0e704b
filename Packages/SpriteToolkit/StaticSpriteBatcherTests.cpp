// The static batcher: material runs and their order, the sprite forms it bakes, collision geometry, data
// upgrades, and an entry naming a sprite past its collection.
#include "Packages/SpriteToolkit/StaticSpriteBatcher.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

namespace StaticSpriteBatcherTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// The fixture builds its data by hand: a collection of quads, entries pointing into it, and a
// batcher baked from those entries. Tests then read the results straight off the batcher's mesh,
// collider mesh and components.
class StaticBatcherTest : public SpriteEngineTest {
protected:
    // The queue is set explicitly because it decides the sort: 2000 puts an entry in the opaque
    // group at the front, while 3000 leaves it behind that group.
    Material* MakeMaterial(int32_t queue)
    {
        auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
        material->CtorShader(nullptr);
        material->set_renderQueue(queue);
        return material;
    }
    // A collection whose sprite i draws with materials[i].
    sk2dSpriteCollectionData* CollectionOver(std::vector<Material*> materials)
    {
        // The collection starts without sprites and both arrays are then replaced at equal length,
        // so sprite id i, materialId i and materials[i] stay in step.
        auto* collection = MakeCollection(MakeObject("Atlas"), {});
        collection->spriteDefinitions = Transil::Array<sk2dSpriteDefinition*>::New(int32_t(materials.size()));
        collection->materials = Transil::Array<Material*>::New(int32_t(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i) {
            // Quads are 4 units wide and start at local x 0, so an entry placed at x 20 covers x
            // 20 to 24. The vertex checks in the tests rely on this.
            sk2dSpriteDefinition* d = QuadDefinition(("s" + std::to_string(i)).c_str(), int(4 * i), 0, 4, 4);
            d->material = materials[i];
            d->materialId = int32_t(i);
            (*collection->spriteDefinitions)[int32_t(i)] = d;
            (*collection->materials)[int32_t(i)] = materials[i];
        }
        return collection;
    }
    // The collection may be null and the id -1, which is how tests make empty nodes and old-style
    // records.
    sk2dBatchedSprite* Entry(sk2dSpriteCollectionData* collection, int32_t id, Vector3 at,
                             BatchedSpriteType type = BatchedSpriteType::Sprite)
    {
        auto* entry = Transil::New<sk2dBatchedSprite>();
        entry->type = type;
        entry->spriteCollection = collection;
        entry->spriteId = id;
        entry->position = at;
        // The matrix is derived from the same position with no rotation and unit scale, so a baked
        // vertex is its local corner plus the entry's offset.
        entry->relativeMatrix = Matrix4x4::TRS(at, Quaternion::get_identity(), Vector3{1, 1, 1});
        return entry;
    }
    // The default flags value 1 is GenerateCollider; tests concerned only with the render mesh
    // pass 0.
    sk2dStaticSpriteBatcher* Bake(std::initializer_list<sk2dBatchedSprite*> entries, int32_t flags = 1)
    {
        GameObject* go = MakeObject("Batch", true);
        // Added disabled of data: the records go in before the build.
        auto* batcher = go->AddComponent<sk2dStaticSpriteBatcher>();
        // Marks the records as current data, so the upgrade path is left to the test that sets an
        // older version itself.
        batcher->version = sk2dStaticSpriteBatcher::CURRENT_VERSION;
        batcher->flags = flags;
        batcher->batchedSprites = ArrayOf<sk2dBatchedSprite*>(entries);
        batcher->Build();
        return batcher;
    }
};

// A and C share the queue 2000 material and B uses queue 3000, so A, B, C, D must become A, C, B,
// D. The first run holds two quads (12 indices), the second one quad (6), and the empty node adds
// no vertices: 3 * 4 = 12.
TEST_F(StaticBatcherTest, OpaqueEntriesComeFirstAndEachRunOfAMaterialIsOneSubMesh)
{
    Material* m1 = MakeMaterial(2000);
    Material* m2 = MakeMaterial(3000);
    sk2dSpriteCollectionData* atlas = CollectionOver({m1, m2});
    sk2dBatchedSprite* a = Entry(atlas, 0, {0, 0, 0});
    sk2dBatchedSprite* b = Entry(atlas, 1, {10, 0, 0});
    sk2dBatchedSprite* c = Entry(atlas, 0, {20, 0, 0});
    sk2dBatchedSprite* d = Entry(nullptr, -1, {0, 0, 0}, BatchedSpriteType::EmptyGameObject);
    sk2dStaticSpriteBatcher* batcher = Bake({a, b, c, d}, 0);
    ASSERT_EQ(batcher->batchedSprites->Length(), 4);
    EXPECT_EQ((*batcher->batchedSprites)[0], a);
    EXPECT_EQ((*batcher->batchedSprites)[1], c);
    EXPECT_EQ((*batcher->batchedSprites)[2], b);
    EXPECT_EQ((*batcher->batchedSprites)[3], d);
    EXPECT_EQ(batcher->mesh->get_subMeshCount(), 2);
    EXPECT_EQ(batcher->mesh->GetTriangles(0)->Length(), 12);
    EXPECT_EQ(batcher->mesh->GetTriangles(1)->Length(), 6);
    EXPECT_EQ(batcher->mesh->get_vertexCount(), 12);
    // The vertices are placed by the entries' matrices: C's lower right corner at x 24.
    EXPECT_FLOAT_EQ((*batcher->mesh->get_vertices())[5].x, 24);
    // One renderer slot per run (the materials of this fixture have no shader to read back through).
    EXPECT_EQ(batcher->GetComponent<Renderer>()->get_sharedMaterials()->Length(), 2);
}

// Neither material is in the opaque queue, so the entries keep their given order. The sequence m1,
// m2, m1 gives three runs; joining the two m1 entries would change the drawing order around the
// middle one.
TEST_F(StaticBatcherTest, SeparatedRunsOfOneMaterialAreSeparateSubMeshes)
{
    Material* m1 = MakeMaterial(3000);
    Material* m2 = MakeMaterial(3000);
    sk2dSpriteCollectionData* atlas = CollectionOver({m1, m2});
    sk2dStaticSpriteBatcher* batcher =
        Bake({Entry(atlas, 0, {0, 0, 0}), Entry(atlas, 1, {5, 0, 0}), Entry(atlas, 0, {10, 0, 0})}, 0);
    EXPECT_EQ(batcher->mesh->get_subMeshCount(), 3);
}

TEST_F(StaticBatcherTest, AnEntryPastItsCollectionIsLeftOutOnceLoggedAndTheRestBakes)
{
    Material* m1 = MakeMaterial(2000);
    sk2dSpriteCollectionData* atlas = CollectionOver({m1});
    // Capture has to begin before the bake, since the message is written during the build.
    LogCapture log;
    sk2dStaticSpriteBatcher* batcher = Bake({Entry(atlas, 0, {0, 0, 0}), Entry(atlas, 7, {5, 0, 0}),
                                             Entry(atlas, 9, {5, 0, 0}), Entry(atlas, 0, {10, 0, 0})},
                                            0);
    // Ids 7 and 9 both lie past a collection of one sprite, yet one message covers the whole
    // build.
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "is left out of the batch"), 1);
    EXPECT_EQ(batcher->mesh->get_vertexCount(), 8);
    // Indices are summed over the sub-meshes, so the check does not depend on how the two
    // remaining quads are split: 2 * 6 = 12.
    int32_t triangles = 0;
    for (int32_t s = 0; s < batcher->mesh->get_subMeshCount(); ++s)
        triangles += batcher->mesh->GetTriangles(s)->Length();
    EXPECT_EQ(triangles, 12);
}

TEST_F(StaticBatcherTest, ASlicedBoxInATwoDimensionalBatchIsAClosedEdgeOfFivePoints)
{
    Material* m1 = MakeMaterial(2000);
    sk2dSpriteCollectionData* atlas = CollectionOver({m1});
    (*atlas->spriteDefinitions)[0]->physicsEngine = PhysicsEngine::Physics2D;
    sk2dBatchedSprite* sliced = Entry(atlas, 0, {100, 0, 0}, BatchedSpriteType::SlicedSprite);
    sliced->internalData2 = Vector2{20, 10};
    sliced->internalData0 = Vector2{0.2f, 0.2f};
    sliced->internalData1 = Vector2{0.2f, 0.2f};
    // The entry must ask for its box as well as the batcher having GenerateCollider, which Bake
    // sets by default.
    sliced->SetFlag(int32_t(BatchedSpriteFlags::Sprite_CreateBoxCollider), true);
    sk2dStaticSpriteBatcher* batcher = Bake({sliced});
    // A sliced sprite bakes a grid of 4 by 4 vertices, unlike the 4 vertices of a simple one.
    EXPECT_EQ(batcher->mesh->get_vertexCount(), 16);
    Transil::Array<EdgeCollider2D*>* edges = batcher->get_gameObject()->GetComponents<EdgeCollider2D>();
    ASSERT_EQ(edges->Length(), 1);
    EXPECT_EQ(batcher->colliderMesh, nullptr);
    // Generating off removes them.
    batcher->SetFlag(int32_t(BatcherFlags::GenerateCollider), false);
    // No rebuild is requested here; clearing the flag is enough, and the colliders are counted
    // once a frame has run.
    Frame();
    EXPECT_EQ(batcher->get_gameObject()->GetComponents<EdgeCollider2D>()->Length(), 0);
}

// This simple sprite takes its box from the definition's colliderType, without the per-entry
// collider flag. The entry sits at z 5 to show that flattening reaches both the render vertices
// and the collision box.
TEST_F(StaticBatcherTest, AThreeDimensionalBoxBakesACollisionMeshAndFlatteningDropsDepth)
{
    Material* m1 = MakeMaterial(2000);
    sk2dSpriteCollectionData* atlas = CollectionOver({m1});
    (*atlas->spriteDefinitions)[0]->colliderType = ColliderType::Box;
    sk2dStaticSpriteBatcher* batcher = Bake(
        {Entry(atlas, 0, {0, 0, 5})}, int32_t(BatcherFlags::GenerateCollider) | int32_t(BatcherFlags::FlattenDepth));
    for (Vector3 v : *batcher->mesh->get_vertices())
        EXPECT_FLOAT_EQ(v.z, 0);
    ASSERT_NE(batcher->colliderMesh, nullptr);
    // A box has 8 shared corners and 6 faces of two triangles each: 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(batcher->colliderMesh->get_vertexCount(), 8);
    EXPECT_EQ(batcher->colliderMesh->get_triangles()->Length(), 36);
    // The box keeps its depth extents (half depth 0.5 about 0), not the entry's z.
    EXPECT_FLOAT_EQ((*batcher->colliderMesh->get_vertices())[0].z, -0.5f);
}

TEST_F(StaticBatcherTest, OldDataIsUpgradedToRootEntriesWithEmptyNodesAndAUnitScale)
{
    Material* m1 = MakeMaterial(2000);
    sk2dSpriteCollectionData* atlas = CollectionOver({m1});
    // The batcher is set up by hand because Bake would stamp it with the current version.
    GameObject* go = MakeObject("Old", true);
    auto* batcher = go->AddComponent<sk2dStaticSpriteBatcher>();
    // The entries have no collection of their own; the upgrade must hand down the batcher's and
    // then clear the batcher's reference.
    sk2dBatchedSprite* sprite = Entry(nullptr, 0, {3, 0, 0});
    sprite->parentId = 5;
    // Entry gives this node the type Sprite, so only its id of -1 tells the upgrade to turn it
    // into an empty node.
    sk2dBatchedSprite* node = Entry(nullptr, -1, {0, 0, 0});
    batcher->batchedSprites = ArrayOf<sk2dBatchedSprite*>({node, sprite});
    batcher->version = 1;
    batcher->_scale = Vector3{0, 0, 0};
    batcher->spriteCollection = atlas;
    batcher->Build();
    EXPECT_EQ(batcher->version, 3);
    EXPECT_FLOAT_EQ(batcher->_scale.x, 1);
    EXPECT_EQ(sprite->parentId, -1);
    EXPECT_EQ(sprite->spriteCollection, atlas);
    EXPECT_EQ(node->type, BatchedSpriteType::EmptyGameObject);
    EXPECT_EQ(batcher->spriteCollection, nullptr);
    // The node was listed first, but once it is empty it sorts behind the drawn sprite.
    EXPECT_EQ((*batcher->batchedSprites)[0], sprite);
    EXPECT_FLOAT_EQ((*batcher->mesh->get_vertices())[0].x, 3);
}

}  // namespace

}  // namespace StaticSpriteBatcherTestsFile
