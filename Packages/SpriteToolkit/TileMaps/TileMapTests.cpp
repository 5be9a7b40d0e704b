// Tile maps: cell and corner storage (and refusal of cells outside the map), world-to-tile mapping, the render
// objects and chunk meshes with flips and turns, colliders welded into outlines, and tile prefabs.
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"
#include "Packages/SpriteToolkit/TileMaps/TileMapBuilders.h"
#include "Packages/SpriteToolkit/ToolkitUtil.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <climits>
#include <string>
#include <vector>

namespace TileMapTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;
using VexilEngine::Mesh;

namespace {

// A unit tile (1 x 1) with two triangles and a box collider of the whole tile.
sk2dSpriteDefinition* TileTestSprite(const char* name, int32_t materialId = 0,
                                     ColliderType collider = ColliderType::Box)
{
    sk2dSpriteDefinition* d = QuadDefinition(name, 0, 0, 1, 1);
    d->indices = ArrayOf<int32_t>({0, 3, 1, 2, 3, 0});
    d->materialId = materialId;
    d->colliderType = collider;
    d->colliderVertices = ArrayOf<Vector3>({{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}});
    return d;
}

Material* TileTestMaterial()
{
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    material->CtorShader(nullptr);
    return material;
}

class TileMapTest : public SpriteEngineTest {
protected:
    sk2dSpriteCollectionData* MakeTiles(PhysicsEngine physics = PhysicsEngine::Physics3D)
    {
        sk2dSpriteCollectionData* tiles = MakeCollection(
            MakeObject("Tiles"), {TileTestSprite("grass"), TileTestSprite("rock", 1), TileTestSprite("coin")});
        tiles->materials = ArrayOf<Material*>({TileTestMaterial(), TileTestMaterial()});
        for (sk2dSpriteDefinition* d : *tiles->spriteDefinitions)
            d->material = (*tiles->materials)[d->materialId];
        for (sk2dSpriteDefinition* d : *tiles->spriteDefinitions)
            d->physicsEngine = physics;
        return tiles;
    }
    sk2dTileMapData* MakeData(int32_t layerCount = 1)
    {
        auto* data = Transil::Cast<sk2dTileMapData>(
            ScriptableObject::CreateInstanceOfType(Transil::TypeObjectOf<sk2dTileMapData>()));
        data->tileSize = Vector3{1, 1, 0};
        for (int32_t i = 0; i < layerCount; ++i) {
            auto* info = Transil::New<TileMapLayerInfo>();
            info->name = Transil::String::New(("Layer " + std::to_string(i)).c_str());
            info->hash = 100 + i;
            data->tileMapLayers->Add(info);
        }
        return data;
    }
    // A map over the tiles, its layers made (no build yet).
    sk2dTileMap* MakeMap(int32_t w, int32_t h, int32_t div, sk2dTileMapData* data = nullptr,
                         sk2dSpriteCollectionData* tiles = nullptr)
    {
        GameObject* go = MakeObject("Map");
        auto* map = go->AddComponent<sk2dTileMap>();
        map->width = w;
        map->height = h;
        map->partitionSizeX = div;
        map->partitionSizeY = div;
        map->data = data != nullptr ? data : MakeData();
        map->spriteCollection = tiles != nullptr ? tiles : MakeTiles();
        TileMapBuilderUtil::InitDataStore(map);
        return map;
    }
    Mesh* ChunkMesh(sk2dTileMap* map, int32_t layer = 0, int32_t cx = 0, int32_t cy = 0)
    {
        return (*map->layers)[layer]->GetChunk(cx, cy)->mesh;
    }
};

// ---- cell data ----

// The helpers the map builds with: destroying what is gone already is nothing, an object is switched only when
// its own state differs, and the undo group is only kept.
TEST_F(TileMapTest, TheToolkitHelpersToleratePassedObjectsAndKeepTheUndoGroup)
{
    GameObject* go = sk2dUtil::CreateGameObject(Transil::String::New("Helped"));
    EXPECT_EQ(Transil::String::ToUtf8(go->get_name()), "Helped");
    sk2dUtil::SetTransformParent(go->get_transform(), MakeObject("Parent")->get_transform());
    EXPECT_EQ(Transil::String::ToUtf8(go->get_transform()->get_parent()->get_gameObject()->get_name()), "Parent");
    sk2dUtil::SetActive(go, false);
    sk2dUtil::SetActive(go, false);
    EXPECT_FALSE(go->get_activeSelf());
    sk2dUtil::DestroyImmediate(go);
    EXPECT_NO_THROW(sk2dUtil::DestroyImmediate(go));
    EXPECT_NO_THROW(sk2dUtil::DestroyImmediate(nullptr));
    sk2dUtil::BeginGroup(Transil::String::New("Paint"));
    EXPECT_TRUE(sk2dUtil::get_UndoEnabled());
    EXPECT_EQ(Transil::String::ToUtf8(sk2dUtil::label), "Paint");
    sk2dUtil::EndGroup();
    EXPECT_EQ(Transil::String::ToUtf8(sk2dUtil::label), "");
    EXPECT_TRUE(sk2dUtil::get_UndoEnabled());
    sk2dUtil::ResetStatics();
}

TEST_F(TileMapTest, ChunksAllocateOnFirstWriteAndFlagsFollowTheirOperations)
{
    sk2dTileMap* map = MakeMap(128, 128, 32);
    TileMapLayer* layer = (*map->layers)[0];
    EXPECT_EQ(layer->ChunkCount(), 16);
    EXPECT_EQ(layer->get_NumActiveChunks(), 0);
    EXPECT_EQ(map->GetTile(5, 5, 0), -1);

    map->SetTile(40, 3, 0, 1);
    EXPECT_EQ(layer->get_NumActiveChunks(), 1);
    EXPECT_TRUE(layer->GetChunk(1, 0)->get_Dirty());
    EXPECT_FALSE(layer->GetChunk(0, 0)->get_Dirty());
    map->SetTileFlags(40, 3, 0, sk2dTileFlags::FlipX);
    map->SetTile(40, 3, 0, 2);
    EXPECT_EQ(map->GetTile(40, 3, 0), 2);
    EXPECT_EQ(map->GetTileFlags(40, 3, 0), sk2dTileFlags::FlipX);  // SetTile keeps the flags
    map->SetTileFlags(40, 3, 0, sk2dTileFlags::FlipY);
    EXPECT_EQ(map->GetTileFlags(40, 3, 0), sk2dTileFlags::FlipY);  // SetTileFlags replaces them
    map->SetTileFlags(0, 0, 0, sk2dTileFlags::FlipY);
    EXPECT_EQ(map->GetTile(0, 0, 0), -1);  // an empty cell stays empty
    map->ClearTile(40, 3, 0);
    EXPECT_EQ(map->GetTileFlags(40, 3, 0), sk2dTileFlags::None);

    map->ClearTile(100, 100, 0);
    EXPECT_EQ(layer->get_NumActiveChunks(), 2);  // a clear allocates
    layer->Optimize();
    EXPECT_EQ(layer->get_NumActiveChunks(), 0);
    EXPECT_EQ(map->GetTile(-1, 0, 9), -1);
    EXPECT_EQ(map->GetTileFlags(0, 0, 9), sk2dTileFlags::None);
}

TEST_F(TileMapTest, CornerColoursReachEveryChunkSharingTheCorner)
{
    sk2dTileMap* map = MakeMap(128, 128, 32);
    ColorChannel* colors = map->colorChannel;
    EXPECT_EQ(colors->GetColor(3, 3).r, 1.0f);  // clear colour before any write
    colors->SetColor(32, 32, Color{1, 0, 0, 1});
    EXPECT_EQ(colors->get_NumActiveChunks(), 4);
    for (int32_t cy = 0; cy < 2; ++cy)
        for (int32_t cx = 0; cx < 2; ++cx)
            EXPECT_TRUE(colors->GetChunk(cx, cy)->get_Dirty());
    colors->Delete();
    colors->SetColor(128, 128, Color{0, 1, 0, 1});
    EXPECT_EQ(colors->get_NumActiveChunks(), 1);
    EXPECT_FALSE(colors->GetChunk(3, 3)->get_Empty());
    EXPECT_EQ(colors->GetColor(128, 128).g, 1.0f);
    colors->Clear(Color{1, 0, 0, 1});
    EXPECT_EQ(colors->get_NumActiveChunks(), 0);
    EXPECT_EQ(colors->GetColor(7, 9).g, 0.0f);
}

TEST_F(TileMapTest, CellsAndCornersOutsideTheMapAreRefused)
{
    sk2dTileMap* map = MakeMap(100, 70, 32);
    TileMapLayer* layer = (*map->layers)[0];
    ColorChannel* colors = map->colorChannel;
    struct Cell {
        int32_t x, y;
    } cells[] = {{-1, 0}, {100, 0}, {0, 70}, {INT_MAX, 0}, {0, INT_MIN}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        map->SetTile(c.x, c.y, 0, 1);
        map->SetTileFlags(c.x, c.y, 0, sk2dTileFlags::FlipX);
        map->ClearTile(c.x, c.y, 0);
        layer->SetRawTile(c.x, c.y, 2);
        EXPECT_EQ(map->GetTile(c.x, c.y, 0), -1);
        EXPECT_EQ(map->GetTileFlags(c.x, c.y, 0), sk2dTileFlags::None);
        EXPECT_EQ(layer->GetRawTile(c.x, c.y), -1);
        EXPECT_EQ(layer->get_NumActiveChunks(), 0);
    }
    struct Corner {
        int32_t x, y;
    } corners[] = {{-1, 0}, {101, 0}, {0, 71}, {INT_MAX, 0}};
    for (const Corner& c : corners) {
        colors->SetColor(c.x, c.y, Color{1, 0, 0, 1});
        EXPECT_EQ(colors->get_NumActiveChunks(), 0);
        EXPECT_EQ(colors->GetColor(c.x, c.y).g, 1.0f);  // the clear colour
    }
    // Corners on the map's edge are inside: the last chunk holds them.
    colors->SetColor(100, 70, Color{0, 0, 1, 1});
    EXPECT_EQ(colors->GetColor(100, 70).r, 0.0f);
}

TEST_F(TileMapTest, PositionsMapToTilesOnRectangularAndIsometricGrids)
{
    sk2dTileMap* map = MakeMap(8, 8, 4);
    int32_t x = 0, y = 0;
    EXPECT_TRUE(map->GetTileAtPosition(Vector3{0, 0, 0}, x, y));
    EXPECT_FALSE(map->GetTileAtPosition(Vector3{8, 3, 0}, x, y));  // the right edge is outside
    EXPECT_TRUE(map->GetTileAtPosition(Vector3{3.5f, 2.2f, 0}, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);

    map->data->tileType = TileType::Isometric;
    map->data->tileSize = Vector3{64, 16, 0};
    // Row pair 1 (rows 2 and 3), column 3: near the top-right corner the odd row above, same column.
    EXPECT_TRUE(map->GetTileAtPosition(Vector3{3 * 64 + 62, 2 * 16 + 30, 0}, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    // Near the top-left corner: the row above, one column left.
    EXPECT_TRUE(map->GetTileAtPosition(Vector3{3 * 64 + 2, 2 * 16 + 30, 0}, x, y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    // The diamond's centre stays on the even row.
    EXPECT_TRUE(map->GetTileAtPosition(Vector3{3 * 64 + 32, 2 * 16 + 16, 0}, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
    Vector3 odd = map->GetTilePosition(1, 1);
    EXPECT_FLOAT_EQ(odd.x, 96.0f);
}

// ---- render objects and meshes ----

TEST_F(TileMapTest, LayersStepDownInZAndChunksAreNamedByRowAndColumn)
{
    sk2dTileMapData* data = MakeData(3);
    sk2dTileMap* map = MakeMap(8, 8, 4, data);
    for (int32_t l = 0; l < 3; ++l)
        map->SetTile(5, 1, l, 0);
    map->ForceBuild();
    ASSERT_TRUE(Alive(map->renderData));
    EXPECT_EQ(Transil::String::ToUtf8(map->renderData->get_name()), "Map Render Data");
    float z[3];
    for (int32_t l = 0; l < 3; ++l)
        z[l] = (*map->layers)[l]->gameObject->get_transform()->get_localPosition().z;
    EXPECT_FLOAT_EQ(z[0], 0.0f);
    EXPECT_FLOAT_EQ(z[1], -0.1f);
    EXPECT_FLOAT_EQ(z[2], -0.2f);
    GameObject* chunk = (*map->layers)[0]->GetChunk(1, 0)->gameObject;
    ASSERT_TRUE(Alive(chunk));
    EXPECT_EQ(Transil::String::ToUtf8(chunk->get_name()), "Chunk 0 1");
    EXPECT_FALSE(Alive((*map->layers)[0]->GetChunk(0, 0)->gameObject));  // empty chunks get none

    data->layersFixedZ = true;
    map->ForceBuild();
    for (int32_t l = 0; l < 3; ++l)
        EXPECT_FLOAT_EQ((*map->layers)[l]->gameObject->get_transform()->get_localPosition().z, -0.1f);
}

TEST_F(TileMapTest, FlipsReverseIndicesAndTurnsMoveVerticesAboutTheTileCentre)
{
    sk2dTileMap* map = MakeMap(4, 4, 4);
    Vector3 turned = TileMapBuilderUtil::ApplySpriteVertexTileFlags(map, nullptr, {1, 1, 0}, false, false, true);
    EXPECT_FLOAT_EQ(turned.x, 1.0f);
    EXPECT_FLOAT_EQ(turned.y, 0.0f);
    Vector3 both = TileMapBuilderUtil::ApplySpriteVertexTileFlags(map, nullptr, {1, 1, 0}, true, false, true);
    EXPECT_FLOAT_EQ(both.x, 0.0f);
    EXPECT_FLOAT_EQ(both.y, 0.0f);

    struct Case {
        sk2dTileFlags flags;
        std::vector<int32_t> indices;
    } cases[] = {
        {sk2dTileFlags::None, {0, 3, 1, 2, 3, 0}},
        {sk2dTileFlags::FlipX, {0, 3, 2, 1, 3, 0}},
        {sk2dTileFlags(int32_t(sk2dTileFlags::FlipX) | int32_t(sk2dTileFlags::FlipY)), {0, 3, 1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        map->SetTile(0, 0, 0, 0);
        map->SetTileFlags(0, 0, 0, c.flags);
        map->ForceBuild();
        auto* triangles = ChunkMesh(map)->GetTriangles(0);
        ASSERT_EQ(triangles->Length(), 6);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ((*triangles)[i], c.indices[size_t(i)]) << int32_t(c.flags) << " at " << i;
    }
}

TEST_F(TileMapTest, TwoMaterialsGiveTwoSubMeshesAndOnlyDirtyChunksRebuild)
{
    sk2dTileMap* map = MakeMap(8, 4, 4);
    map->SetTile(0, 0, 0, 0);
    map->SetTile(1, 0, 0, 1);
    map->SetTile(5, 0, 0, 0);
    map->ForceBuild();
    Mesh* left = ChunkMesh(map, 0, 0, 0);
    EXPECT_EQ(left->get_subMeshCount(), 2);
    EXPECT_EQ(left->get_vertexCount(), 8);
    Mesh* right = ChunkMesh(map, 0, 1, 0);
    EXPECT_EQ(right->get_vertexCount(), 4);

    map->SetTile(2, 0, 0, 0);                              // the left chunk only
    map->colorChannel->SetColor(7, 0, Color{1, 0, 0, 1});  // the right chunk's corner
    map->SetTile(6, 0, 0, 0);
    (*map->layers)[0]->GetChunk(1, 0)->set_Dirty(false);  // only its colour chunk is dirty
    map->Build();
    EXPECT_EQ(left->get_vertexCount(), 12);
    EXPECT_EQ(right->get_vertexCount(), 8);  // rebuilt for its colour, with the new tile
    Color32 corner = (*right->get_colors32())[5];
    EXPECT_EQ(corner.g, 0);  // the tile at 6: its lower-right corner (7, 0) is red
}

// ---- colliders ----

TEST_F(TileMapTest, AdjacentTwoDBoxesWeldIntoOneOutline)
{
    sk2dTileMap* map = MakeMap(4, 4, 4, nullptr, MakeTiles(PhysicsEngine::Physics2D));
    map->SetTile(0, 0, 0, 0);
    map->SetTile(1, 0, 0, 0);
    map->ForceBuild();
    SpriteChunk* chunk = (*map->layers)[0]->GetChunk(0, 0);
    ASSERT_EQ(chunk->edgeColliders->get_Count(), 1);
    std::vector<Vector2> vertices;
    std::vector<int32_t> indices;
    TileMapColliderBuilder2D::BuildLocalMeshForChunk(map, chunk, 0, 0, vertices, indices);
    EXPECT_EQ(indices.size(), 16u);
    vertices = TileMapColliderBuilder2D::WeldVertices(vertices, indices);
    indices = TileMapColliderBuilder2D::RemoveDuplicateEdges(indices);
    auto chains = TileMapColliderBuilder2D::MergeEdges(vertices, indices);
    ASSERT_EQ(chains.size(), 1u);
    const std::vector<Vector2>& points = chains[0];
    ASSERT_EQ(points.size(), 5u);
    EXPECT_FLOAT_EQ(points[0].x, points[4].x);
    EXPECT_FLOAT_EQ(points[0].y, points[4].y);
    float maxX = 0;
    for (Vector2 p : points)
        maxX = std::max(maxX, p.x);
    EXPECT_FLOAT_EQ(maxX, 2.0f);

    // A chunk whose only tiles have prefabs loses its colliders.
    map->data->tilePrefabs = ArrayOf<GameObject*>({MakeObject("Bush"), nullptr, nullptr});
    map->ForceBuild();
    EXPECT_EQ(chunk->edgeColliders->get_Count(), 0);
}

TEST_F(TileMapTest, ThreeDBoxesKeepTheirTrianglesAndWeldingIsTolerant)
{
    sk2dTileMap* map = MakeMap(4, 4, 4);
    map->SetTile(0, 0, 0, 0);
    map->ForceBuild();
    SpriteChunk* chunk = (*map->layers)[0]->GetChunk(0, 0);
    ASSERT_TRUE(Alive(chunk->colliderMesh));
    EXPECT_EQ(chunk->colliderMesh->get_triangles()->Length(), 24);
    EXPECT_EQ(chunk->colliderMesh->get_vertexCount(), 8);
    map->SetTile(1, 0, 0, 0);
    map->Build();
    // The shared wall's two faces cancel: 16 - 4 triangles; 12 welded corners.
    EXPECT_EQ(chunk->colliderMesh->get_triangles()->Length(), 36);
    EXPECT_EQ(chunk->colliderMesh->get_vertexCount(), 12);

    std::vector<int32_t> indices{0, 1};
    EXPECT_EQ(TileMapColliderBuilder2D::WeldVertices({{0, 0}, {0.009f, 0.009f}}, indices).size(), 1u);
    EXPECT_EQ(indices[1], 0);
    indices = {0, 1};
    EXPECT_EQ(TileMapColliderBuilder2D::WeldVertices({{0, 0}, {0.011f, 0}}, indices).size(), 2u);
    // No strict weak ordering: 0, 0.006 and 0.012 chain into one run; indices stay consistent.
    std::vector<Vector2> chain{{0.012f, 0}, {0, 0}, {0.006f, 0}, {0.012f, 0}, {0, 0}};
    indices = {0, 1, 2, 3, 4, 0};
    std::vector<Vector2> welded = TileMapColliderBuilder2D::WeldVertices(chain, indices);
    for (int32_t index : indices)
        EXPECT_LT(size_t(index), welded.size());
}

// ---- prefabs ----

TEST_F(TileMapTest, PrefabInstancesAreNumberedAndOrphansMoveUnderPrefabs)
{
    sk2dTileMap* map = MakeMap(8, 8, 4);
    GameObject* coin = MakeObject("Coin");
    map->data->tilePrefabs = ArrayOf<GameObject*>({nullptr, nullptr, coin});
    map->SetTile(1, 1, 0, 2);
    map->SetTile(3, 1, 0, 2);
    map->ForceBuild();
    ASSERT_EQ(map->GetTilePrefabsListCount(), 2);
    int32_t x, y, layer;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    map->GetTilePrefabsListItem(0, x, y, layer, first);
    map->GetTilePrefabsListItem(1, x, y, layer, second);
    EXPECT_EQ(Transil::String::ToUtf8(first->get_name()), "Coin 1");
    EXPECT_EQ(Transil::String::ToUtf8(second->get_name()), "Coin 2");
    EXPECT_FLOAT_EQ(second->get_transform()->get_localPosition().x, 3.0f);

    map->SetTile(3, 1, 0, 0);  // its tile no longer has a prefab
    map->ForceBuild();
    ASSERT_TRUE(Alive(second));
    ASSERT_TRUE(Alive(map->prefabsRoot));
    EXPECT_EQ(second->get_transform()->get_parent(), map->prefabsRoot->get_transform());
    EXPECT_EQ(map->GetTilePrefabsListCount(), 1);
}

// The list holds the instances of the chunks a build processed, and only those: a build of one dirty chunk lists its
// cells (the one it had again, a new one for the new cell) and drops the other chunk's instance from the list while
// it stays in the scene; a build with no chunk dirty lists none. The next forced build destroys every instance left
// under the chunks and makes new ones for all the cells.
TEST_F(TileMapTest, ABuildListsOnlyTheInstancesOfTheChunksItProcessed)
{
    sk2dTileMap* map = MakeMap(8, 8, 4);
    GameObject* coin = MakeObject("Coin");
    map->data->tilePrefabs = ArrayOf<GameObject*>({nullptr, nullptr, coin});
    map->SetTile(1, 1, 0, 2);  // chunk (0, 0)
    map->SetTile(5, 6, 0, 2);  // chunk (1, 1)
    map->ForceBuild();
    const auto listed = [map] {
        std::vector<std::string> items;
        for (int32_t i = 0; i < map->GetTilePrefabsListCount(); ++i) {
            int32_t x, y, layer;
            GameObject* instance = nullptr;
            map->GetTilePrefabsListItem(i, x, y, layer, instance);
            items.push_back(std::to_string(x) + "," + std::to_string(y) + " " +
                            Transil::String::ToUtf8(instance->get_name()));
        }
        return items;
    };
    const auto instanceAt = [map](int32_t cell) {
        int32_t x, y, layer;
        GameObject* instance = nullptr;
        map->GetTilePrefabsListItem(cell, x, y, layer, instance);
        return instance;
    };
    ASSERT_EQ(listed(), (std::vector<std::string>{"1,1 Coin 1", "5,6 Coin 2"}));
    GameObject* first = instanceAt(0);
    GameObject* second = instanceAt(1);

    map->SetTile(6, 6, 0, 2);  // only chunk (1, 1) is dirty
    map->Build();
    ASSERT_EQ(listed(), (std::vector<std::string>{"5,6 Coin 2", "6,6 Coin 2"}));
    EXPECT_EQ(instanceAt(0), second);  // found through the list, not made again
    GameObject* third = instanceAt(1);

    map->Build();  // nothing dirty
    EXPECT_EQ(map->GetTilePrefabsListCount(), 0);
    const auto chunk = [map](int32_t cx, int32_t cy) {
        return (*map->layers)[0]->GetChunk(cx, cy)->gameObject->get_transform();
    };
    for (GameObject* instance : {first, second, third})
        ASSERT_TRUE(Alive(instance));
    EXPECT_EQ(first->get_transform()->get_parent(), chunk(0, 0));
    EXPECT_EQ(second->get_transform()->get_parent(), chunk(1, 1));
    EXPECT_EQ(third->get_transform()->get_parent(), chunk(1, 1));

    map->ForceBuild();
    EXPECT_EQ(listed(), (std::vector<std::string>{"1,1 Coin 1", "5,6 Coin 2", "6,6 Coin 3"}));
    for (GameObject* instance : {first, second, third})
        EXPECT_FALSE(Alive(instance));
}

// An instance stands on its cell in its chunk: (x, y) of the cell within the chunk times the tile size, on an
// isometric map half a tile further along x on the map's odd rows (the row's parity in the whole map, not in the
// chunk: the chunks here are 3 cells high), and with the tile's prefab offset, plus the prefab's own position.
TEST_F(TileMapTest, InstancesStandOnTheirCellsWithTheIsometricShiftAndThePrefabOffset)
{
    // In the order listed (chunk rows, then columns): cells (1, 1), (2, 3) and (4, 4), at (1, 1), (2, 0) and (1, 1)
    // in their chunks, on rows odd, odd and even.
    const int32_t cells[3][2] = {{1, 1}, {2, 3}, {4, 4}};
    struct Case {
        const char* name;
        TileType type;
        bool offset;
        Vector3 expected[3];
    };
    // Tiles of 2 x 3; the prefab stands at (0.25, -0.5, 1).
    const Case cases[] = {
        {"rectangular", TileType::Rectangular, false, {{2, 3, 0}, {4, 0, 0}, {2, 3, 0}}},
        {"isometric", TileType::Isometric, false, {{3, 3, 0}, {5, 0, 0}, {2, 3, 0}}},
        {"rectangular, offset", TileType::Rectangular, true, {{2.25f, 2.5f, 1}, {4.25f, -0.5f, 1}, {2.25f, 2.5f, 1}}},
        {"isometric, offset", TileType::Isometric, true, {{3.25f, 2.5f, 1}, {5.25f, -0.5f, 1}, {2.25f, 2.5f, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sk2dTileMapData* data = MakeData();
        data->tileSize = Vector3{2, 3, 0};
        data->tileType = c.type;
        GameObject* coin = MakeObject("Coin");
        coin->get_transform()->set_position({0.25f, -0.5f, 1.0f});
        data->tilePrefabs = ArrayOf<GameObject*>({nullptr, nullptr, coin});
        (*data->GetOrCreateTileInfo(3))[2]->enablePrefabOffset = c.offset;
        sk2dTileMap* map = MakeMap(6, 6, 3, data);
        for (const auto& cell : cells)
            map->SetTile(cell[0], cell[1], 0, 2);
        map->ForceBuild();
        ASSERT_EQ(map->GetTilePrefabsListCount(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            int32_t x, y, layer;
            GameObject* instance = nullptr;
            map->GetTilePrefabsListItem(i, x, y, layer, instance);
            EXPECT_EQ(x, cells[i][0]);
            EXPECT_EQ(y, cells[i][1]);
            const Vector3 position = instance->get_transform()->get_localPosition();
            EXPECT_FLOAT_EQ(position.x, c.expected[i].x);
            EXPECT_FLOAT_EQ(position.y, c.expected[i].y);
            EXPECT_FLOAT_EQ(position.z, c.expected[i].z);
            EXPECT_EQ(instance->get_transform()->get_parent(),
                      (*map->layers)[0]->GetChunk(cells[i][0] / 3, cells[i][1] / 3)->gameObject->get_transform());
        }
    }
}

TEST_F(TileMapTest, AChunkSizeBelowOneRefusesTheBuildLoggedOnce)
{
    sk2dTileMap* map = MakeMap(8, 8, 4);
    map->partitionSizeX = 0;
    map->layers = nullptr;
    LogCapture log;
    map->ForceBuild();
    map->ForceBuild();
    std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "chunks need at least one tile"), 1);
    EXPECT_FALSE(Alive(map->renderData));
}

TEST_F(TileMapTest, AMapLeftInEditModeSaysSoAndBuildsAsAtRunTime)
{
    sk2dTileMap* map = MakeMap(8, 8, 4);
    map->SetTile(2, 2, 0, 0);
    map->_inEditMode = true;
    LogCapture log;
    map->Awake();
    EXPECT_NE(log.Stop().find("Tilemap Map is still in edit mode. Please fix.Building overhead will be significant."),
              std::string::npos);
    EXPECT_FALSE(map->get_AllowEdit());
    ASSERT_TRUE(Alive(ChunkMesh(map)));
    EXPECT_TRUE(Alive((*map->layers)[0]->GetChunk(0, 0)->colliderMesh));  // colliders are built outside edit mode
}

TEST_F(TileMapTest, ChunksStepInZInVisitOrderAndAnUnknownSortLogs)
{
    sk2dTileMap* map = MakeMap(8, 8, 4);
    for (int32_t y = 0; y < 8; y += 4)
        for (int32_t x = 0; x < 8; x += 4)
            map->SetTile(x, y, 0, 0);
    map->data->sortMethod = TileSortMethod::TopRight;
    map->ForceBuild();
    auto z = [&](int32_t cx, int32_t cy) {
        return (*map->layers)[0]->GetChunk(cx, cy)->gameObject->get_transform()->get_localPosition().z;
    };
    EXPECT_FLOAT_EQ(z(1, 1), 0.0f);  // top right first
    EXPECT_FLOAT_EQ(z(0, 1), -0.000001f);
    EXPECT_FLOAT_EQ(z(1, 0), -0.000002f);
    EXPECT_FLOAT_EQ(z(0, 0), -0.000003f);
    map->data->sortMethod = TileSortMethod(7);
    LogCapture log;
    map->ForceBuild();
    EXPECT_NE(log.Stop().find("Unhandled sort method"), std::string::npos);
    EXPECT_FLOAT_EQ(z(0, 0), 0.0f);  // as BottomLeft
}

TEST_F(TileMapTest, StoredTilesThatDoNotFitTheMapAreMendedLoggedOnce)
{
    sk2dTileMap* map = MakeMap(8, 8, 4, MakeData(2));
    map->SetTile(1, 1, 0, 0);
    map->SetTile(6, 6, 0, 0);
    TileMapLayer* layer = (*map->layers)[0];
    (*layer->spriteChannel->chunks)[1] = nullptr;                           // a missing chunk
    (*layer->spriteChannel->chunks)[3]->spriteIds = ArrayOf<int32_t>({0});  // storage of another size
    (*map->layers)[1]->divX = 3;                                            // another grid
    map->colorChannel->Create();
    (*map->colorChannel->chunks)[0]->colors = Transil::Array<Color32>::New(3);
    LogCapture log;
    map->ForceBuild();
    map->ForceBuild();
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "do not fit the map"), 1);
    EXPECT_EQ(map->GetTile(1, 1, 0), 0);
    EXPECT_EQ(map->GetTile(6, 6, 0), -1);
    EXPECT_EQ((*map->layers)[1]->divX, 4);
    EXPECT_EQ(map->colorChannel->GetColor(1, 1).r, 1.0f);
    ASSERT_TRUE(Alive(ChunkMesh(map)));
    EXPECT_EQ(ChunkMesh(map)->get_vertexCount(), 4);
}

}  // namespace

}  // namespace TileMapTestsFile
