/*
 * Declares the stored model of a tile map and the component that owns it. The component points to
 * a settings asset and holds layers and a colour channel, both cut into the same grid of chunks.
 * Settings and cell data are separate objects: a layer finds its settings through a shared hash at
 * build time. A cell is one int that packs a sprite id with its flip and rotation bits, and -1
 * marks an empty cell. Editing sets dirty flags on chunks, and a build of the component reads and
 * then clears them.
 */
#pragma once
// Tile maps: a grid of tiles in layers, each tile a sprite of one collection, turned into scene objects per
// layer and chunk (a mesh, colliders, prefab instances standing on tiles). The cell data (`Layer` with its
// chunks, `ColorChannel` with one colour per tile corner) allocates storage per chunk on first write and keeps
// dirty flags so builds redo only what changed. Cells and corners outside the map are refused: getters answer
// as for an empty cell, setters do nothing.
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

namespace SpriteToolkit {

// The bits lie above the 24 bits of the sprite id, so both share one int: tile 5 with FlipX is
// stored as 0x1000005. The builders apply Rot90 first and the flips after it.
enum class sk2dTileFlags : int32_t { None = 0, FlipX = 0x1000000, FlipY = 0x2000000, Rot90 = 0x4000000 };
// The values are bits and can be combined. Whether a build takes the edit-mode path is decided by
// the map's _inEditMode field.
enum class TileMapBuildFlags : int32_t { Default = 0, EditMode = 1, ForceBuild = 2 };
// Isometric maps shift odd rows half a tile to the right, which position lookups have to undo.
enum class TileType : int32_t { Rectangular = 0, Isometric = 1 };
// Names the corner where a walk over tiles or chunks begins. TopLeft, for example, goes from the
// top row down and from left to right within a row.
enum class TileSortMethod : int32_t { BottomLeft = 0, TopLeft = 1, BottomRight = 2, TopRight = 3 };

struct sk2dTileMap;

// The settings of one layer (sk2dRuntime.TileMap.LayerInfo).
struct TileMapLayerInfo : Transil::Object {
    TRANSIL_CLASS(TileMapLayerInfo);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    // The key by which a build pairs stored cells with these settings, so layers can be reordered
    // without losing tiles. It must be unique within a map: two settings with one hash would be
    // given the same layer object.
    TRANSIL_DECLARE_FIELD(int32_t, hash);
    // When off, the layer's vertices are white whatever the colour channel holds.
    TRANSIL_DECLARE_FIELD(bool, useColor);
    TRANSIL_DECLARE_FIELD(bool, generateCollider);
    // With layersFixedZ the layer sits at -z. Otherwise the values add up from the second layer
    // on: z of 0.1, 0.2 and 0.3 gives depths of 0, -0.2 and -0.5.
    TRANSIL_DECLARE_FIELD(float, z);
    // Given to the layer's object and to its chunk objects at each build, which overwrites a value
    // set on them by hand.
    TRANSIL_DECLARE_FIELD(int32_t, vexilLayer);
    // Applied, with sortingOrder, to chunk renderers only if the map data has useSortingLayers
    // set.
    TRANSIL_DECLARE_FIELD(Transil::String*, sortingLayerName);
    TRANSIL_DECLARE_FIELD(int32_t, sortingOrder);
    // Outside edit mode this also stops the layer's tile prefabs from being spawned, not just its
    // mesh.
    TRANSIL_DECLARE_FIELD(bool, skipMeshGeneration);
    TRANSIL_DECLARE_FIELD(VexilEngine::PhysicMaterial*, physicMaterial);
    TRANSIL_DECLARE_FIELD(VexilEngine::PhysicsMaterial2D*, physicsMaterial2D);
    void Ctor();
};

// Extra data attached to one sprite id of the collection, not to a single cell.
struct TileMapTileInfo : Transil::Object {
    TRANSIL_CLASS(TileMapTileInfo);
    TRANSIL_DECLARE_FIELD(Transil::String*, stringVal);
    TRANSIL_DECLARE_FIELD(int32_t, intVal);
    TRANSIL_DECLARE_FIELD(float, floatVal);
    // Adds the prefab's own position to that of its cell; otherwise the instance stands exactly at
    // the cell position.
    TRANSIL_DECLARE_FIELD(bool, enablePrefabOffset);
    void Ctor();
};

// Remembers which object stands on which cell. The coordinates count over the whole map, not
// within a chunk, so an instance can be matched to its cell by later builds.
struct TilemapPrefabInstance : Transil::Object {
    TRANSIL_CLASS(TilemapPrefabInstance);
    TRANSIL_DECLARE_FIELD(int32_t, x);
    TRANSIL_DECLARE_FIELD(int32_t, y);
    TRANSIL_DECLARE_FIELD(int32_t, layer);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, instance);
};

struct sk2dTileMapData : VexilEngine::ScriptableObject {
    TRANSIL_CLASS(sk2dTileMapData);
    TRANSIL_DECLARE_FIELD(Vector3, tileSize);
    TRANSIL_DECLARE_FIELD(Vector3, tileOrigin);
    TRANSIL_DECLARE_FIELD(TileType, tileType);
    TRANSIL_DECLARE_FIELD(TileSortMethod, sortMethod);
    TRANSIL_DECLARE_FIELD(bool, layersFixedZ);
    TRANSIL_DECLARE_FIELD(bool, useSortingLayers);
    // Indexed by sprite id. A build resizes it to the sprite count of the collection and stores
    // the result here, in the settings asset, so other maps using the same asset see the change.
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::GameObject*>*, tilePrefabs);
    TRANSIL_DECLARE_FIELD(Transil::Array<TileMapTileInfo*>*, tileInfo,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::List<TileMapLayerInfo*>*, tileMapLayers);

    static constexpr int32_t kDefaultLayerHash = 0x70D32B98;

    void Ctor();
    int32_t get_NumLayers();
    Transil::Array<TileMapLayerInfo*>* get_Layers();
    void InitLayers();
    // Builders treat a null answer as a tile without extra settings.
    TileMapTileInfo* GetTileInfoForSprite(int32_t tileId);
    Transil::Array<TileMapTileInfo*>* GetOrCreateTileInfo(int32_t numTiles);
    // The mesh and prefab builders use x as the shift of odd rows, measured in tiles, and ignore
    // y.
    void GetTileOffset(float& x, float& y);
    // The i-th layer's settings (after InitLayers when there are none).
    TileMapLayerInfo* LayerInfoAt(int32_t i);
};

struct SpriteChunk : Transil::Object {
    TRANSIL_CLASS(SpriteChunk);
    // Tells the next build that the cells changed. It is not serialized, so it does not survive
    // saving.
    TRANSIL_DECLARE_FIELD(bool, dirty, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Either empty, when the chunk has no storage, or exactly divX * divY raw tiles, row after
    // row: cell (x, y) is at y * divX + x. A build replaces an array of another length by an empty
    // one.
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, spriteIds);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, gameObject);
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, mesh);
    // The engine has no 3D mesh collider component: the chunk keeps its collision mesh, and this stays null.
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, meshCollider);
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, colliderMesh);
    // A build fills in the list if it is missing, so the collider code after that step finds one.
    TRANSIL_DECLARE_FIELD(Transil::List<VexilEngine::EdgeCollider2D*>*, edgeColliders);

    void Ctor();
    bool get_Dirty() { return dirty; }
    void set_Dirty(bool value) { dirty = value; }
    // Tests for storage, not for tiles: a chunk whose cells are all -1 but still allocated does
    // not count as empty.
    bool get_IsEmpty() { return Transil::ArrayBase::LengthOf(spriteIds) == 0; }
    bool get_HasGameData();
    void DestroyGameData(sk2dTileMap* tileMap);
    void DestroyColliderData(sk2dTileMap* tileMap);
};

struct SpriteChannel : Transil::Object {
    TRANSIL_CLASS(SpriteChannel);
    TRANSIL_DECLARE_FIELD(Transil::Array<SpriteChunk*>*, chunks);
    void Ctor();
};

struct LayerSprites : Transil::Object {
    TRANSIL_CLASS(LayerSprites);
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, spriteIds);
    void Ctor();
};

// One layer of cells, split into chunks of divX by divY tiles. Its size and division are copies of
// the map's; if they differ at build time, the layer starts again empty.
struct TileMapLayer : Transil::Object {
    TRANSIL_CLASS(TileMapLayer);
    TRANSIL_DECLARE_FIELD(int32_t, hash);
    TRANSIL_DECLARE_FIELD(SpriteChannel*, spriteChannel);
    TRANSIL_DECLARE_FIELD(int32_t, width);
    TRANSIL_DECLARE_FIELD(int32_t, height);
    // Rounded up so that a partial chunk covers the rest: a width of 100 with divX 32 gives 4
    // columns.
    TRANSIL_DECLARE_FIELD(int32_t, numColumns);
    TRANSIL_DECLARE_FIELD(int32_t, numRows);
    TRANSIL_DECLARE_FIELD(int32_t, divX);
    TRANSIL_DECLARE_FIELD(int32_t, divY);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, gameObject);

    // Test a raw value for -1 before applying the mask. Masking an empty cell gives 16777215,
    // which looks like a sprite id.
    static constexpr int32_t tileMask = 0x00FFFFFF;
    static constexpr int32_t flagMask = int32_t(0xFF000000u);

    void Ctor(int32_t hash, int32_t width, int32_t height, int32_t divX, int32_t divY);
    void Init(int32_t hash, int32_t width, int32_t height, int32_t divX, int32_t divY);
    void Create();
    SpriteChunk* GetChunk(int32_t x, int32_t y);
    Transil::Array<int32_t>* GetChunkData(int32_t x, int32_t y);
    // Null for a cell outside the layer (or a layer without a usable grid).
    SpriteChunk* FindChunkAndCoordinate(int32_t x, int32_t y, int32_t& offset);
    bool GetRawTileValue(int32_t x, int32_t y, int32_t& value);
    void SetRawTileValue(int32_t x, int32_t y, int32_t value);
    void CreateChunk(SpriteChunk* chunk);
    int32_t GetRawTile(int32_t x, int32_t y);
    void SetRawTile(int32_t x, int32_t y, int32_t rawTile) { SetRawTileValue(x, y, rawTile); }
    int32_t GetTile(int32_t x, int32_t y);
    sk2dTileFlags GetTileFlags(int32_t x, int32_t y);
    void SetTile(int32_t x, int32_t y, int32_t tile);
    void SetTileFlags(int32_t x, int32_t y, sk2dTileFlags flags);
    void ClearTile(int32_t x, int32_t y);
    bool get_IsEmpty();
    int32_t get_NumActiveChunks();
    void OptimizeChunk(SpriteChunk* chunk);
    void Optimize();
    void OptimizeIncremental();
    void ClearDirtyFlag();
    void DestroyGameData(sk2dTileMap* tilemap);
    // Zero when the channel or its array is missing, so loops over chunks simply do not run.
    int32_t ChunkCount() { return spriteChannel == nullptr ? 0 : Transil::ArrayBase::LengthOf(spriteChannel->chunks); }
};

struct ColorChunk : Transil::Object {
    TRANSIL_CLASS(ColorChunk);
    TRANSIL_DECLARE_FIELD(bool, _dirty, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Either empty or (divX + 1) * (divY + 1) corners. Neighbouring chunks each hold a copy of the
    // corners on their common border, and the copies must agree or a colour seam shows between
    // them.
    TRANSIL_DECLARE_FIELD(Transil::Array<Color32>*, colors);
    void Ctor();
    bool get_Dirty() { return _dirty; }
    void set_Dirty(bool value) { _dirty = value; }
    bool get_Empty() { return Transil::ArrayBase::LengthOf(colors) == 0; }
};

struct ColorChannel : Transil::Object {
    TRANSIL_CLASS(ColorChannel);
    // Stands in where a chunk has no colours of its own. Repairing a misfitting channel carries it
    // over.
    TRANSIL_DECLARE_FIELD(Color, clearColor);
    TRANSIL_DECLARE_FIELD(Transil::Array<ColorChunk*>*, chunks);
    TRANSIL_DECLARE_FIELD(int32_t, numColumns);
    TRANSIL_DECLARE_FIELD(int32_t, numRows);
    TRANSIL_DECLARE_FIELD(int32_t, divX);
    TRANSIL_DECLARE_FIELD(int32_t, divY);
    // The map size, to refuse corners outside 0..width, 0..height.
    TRANSIL_DECLARE_FIELD(int32_t, width, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, height, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    void Ctor(int32_t width, int32_t height, int32_t divX, int32_t divY);
    void CtorDefault();
    void Init(int32_t width, int32_t height, int32_t divX, int32_t divY);
    // True until the chunk array is made. A single chunk without colours is a different case, told
    // by ColorChunk's get_Empty.
    bool get_IsEmpty() { return Transil::ArrayBase::LengthOf(chunks) == 0; }
    void Create();
    void Delete();
    ColorChunk* GetChunk(int32_t x, int32_t y);
    ColorChunk* GetChunkInit(int32_t x, int32_t y, bool init);
    void InitChunk(ColorChunk* chunk);
    ColorChunk* FindChunkAndCoordinate(int32_t x, int32_t y, int32_t& offset);
    Color GetColor(int32_t x, int32_t y);
    void SetColor(int32_t x, int32_t y, Color color);
    void ClearChunk(ColorChunk* chunk);
    void Clear(Color color);
    void OptimizeChunk(ColorChunk* chunk);
    void Optimize();
    int32_t get_NumActiveChunks();
    void ClearDirtyFlag();

private:
    // Against the map size; a channel stored without it is bounded by its chunk grid.
    bool CornerInside(int32_t x, int32_t y) const
    {
        // Computed in 64 bits, as the product of columns and chunk size could leave the int range.
        int64_t w = width > 0 || height > 0 ? width : int64_t(numColumns) * divX;
        int64_t h = width > 0 || height > 0 ? height : int64_t(numRows) * divY;
        // The upper bounds are inclusive because a map of 128 tiles has 129 corners per row, 0 to
        // 128.
        return x >= 0 && y >= 0 && x <= w && y <= h;
    }
    void StoreCorner(int32_t cx, int32_t cy, int32_t x, int32_t y, Color32 color);
};

// The component placed in the scene. Its layers, colours and instance list are serialized with it,
// while tile size, layer settings and prefabs come from the data asset.
struct sk2dTileMap : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dTileMap);
    TRANSIL_DECLARE_FIELD(Transil::String*, editorDataGUID);
    TRANSIL_DECLARE_FIELD(sk2dTileMapData*, data);
    // Root of the generated layer and chunk objects. It is a separate object that a build moves to
    // the map's position, and OnDestroy removes it.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, renderData);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, spriteCollection,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // The collection's build key as of the last completed build; a difference forces the next one.
    TRANSIL_DECLARE_FIELD(int32_t, spriteCollectionKey,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, width);
    TRANSIL_DECLARE_FIELD(int32_t, height);
    // Has to be at least 1, or the map is not built. Changing it on a map with stored tiles makes
    // the next build drop them, since the chunk arrays no longer fit.
    TRANSIL_DECLARE_FIELD(int32_t, partitionSizeX);
    TRANSIL_DECLARE_FIELD(int32_t, partitionSizeY);
    TRANSIL_DECLARE_FIELD(Transil::Array<TileMapLayer*>*, layers,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(ColorChannel*, colorChannel,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Holds reusable instances while a forced build empties the chunks, and is removed when edit
    // mode ends.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, prefabsRoot,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::List<TilemapPrefabInstance*>*, tilePrefabsList,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // While set, builds draw tiles that have prefabs as plain sprites and make neither colliders
    // nor instances.
    TRANSIL_DECLARE_FIELD(bool, _inEditMode, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::String*, serializedMeshPath);
    // The refusal of a map with a chunk size below 1 is logged once.
    TRANSIL_DECLARE_FIELD(bool, badPartitionLogged, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Stored cell data mended to fit the map is logged once.
    TRANSIL_DECLARE_FIELD(bool, badDataLogged, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    void Awake();
    void OnDestroy();

    sk2dSpriteCollectionData* get_Editor__SpriteCollection() { return spriteCollection; }
    void set_Editor__SpriteCollection(sk2dSpriteCollectionData* value) { spriteCollection = value; }
    sk2dSpriteCollectionData* get_SpriteCollectionInst();
    bool get_AllowEdit() { return _inEditMode; }
    Transil::Array<TileMapLayer*>* get_Layers() { return layers; }
    void set_Layers(Transil::Array<TileMapLayer*>* value) { layers = value; }
    ColorChannel* get_ColorChannel() { return colorChannel; }
    void set_ColorChannel(ColorChannel* value) { colorChannel = value; }
    VexilEngine::GameObject* get_PrefabsRoot() { return prefabsRoot; }
    void set_PrefabsRoot(VexilEngine::GameObject* value) { prefabsRoot = value; }
    Transil::List<TilemapPrefabInstance*>* get_TilePrefabsList() { return tilePrefabsList; }

    void Build() { BuildWith(TileMapBuildFlags::Default); }
    void ForceBuild() { BuildWith(TileMapBuildFlags::ForceBuild); }
    void BuildWith(TileMapBuildFlags buildFlags);

    int32_t GetTile(int32_t x, int32_t y, int32_t layer);
    sk2dTileFlags GetTileFlags(int32_t x, int32_t y, int32_t layer);
    void SetTile(int32_t x, int32_t y, int32_t layer, int32_t tile);
    void SetTileFlags(int32_t x, int32_t y, int32_t layer, sk2dTileFlags flags);
    void ClearTile(int32_t x, int32_t y, int32_t layer);
    // The answer tells whether the position is on the map; x and y are written in either case.
    bool GetTileFracAtPosition(Vector3 position, float& x, float& y);
    bool GetTileAtPosition(Vector3 position, int32_t& x, int32_t& y);
    Vector3 GetTilePosition(int32_t x, int32_t y);
    int32_t GetTileIdAtPosition(Vector3 position, int32_t layer);
    TileMapTileInfo* GetTileInfoForTileId(int32_t tileId);
    Color GetInterpolatedColorAtPosition(Vector3 position);
    bool UsesSpriteCollection(sk2dSpriteCollectionData* collection);
    void TouchMesh(VexilEngine::Mesh* mesh) {}
    void DestroyMesh(VexilEngine::Mesh* mesh);
    int32_t GetTilePrefabsListCount();
    void GetTilePrefabsListItem(int32_t index, int32_t& x, int32_t& y, int32_t& layer,
                                VexilEngine::GameObject*& instance);
    void SetTilePrefabsList(Transil::List<int32_t>* xs, Transil::List<int32_t>* ys, Transil::List<int32_t>* layerList,
                            Transil::List<VexilEngine::GameObject*>* instances);
    void EndEditMode();
    void ClearSpawnedInstances();
    void SetPrefabsRootActive(bool active);

private:
    TileMapLayer* LayerAt(int32_t layer);
};

}  // namespace SpriteToolkit

TRANSIL_DECLARE_ENUM(SpriteToolkit::sk2dTileFlags);
TRANSIL_DECLARE_ENUM(SpriteToolkit::TileMapBuildFlags);
TRANSIL_DECLARE_ENUM(SpriteToolkit::TileType);
TRANSIL_DECLARE_ENUM(SpriteToolkit::TileSortMethod);
