#pragma once
// The builders of a tile map: the render objects and one mesh per chunk (flips, quarter turns, corner colours,
// a sub-mesh per material), the colliders (coincident vertices welded, faces or edges two tiles share dropped,
// 2D edges merged into outlines) and the prefab instances standing on tiles.
#include "Packages/SpriteToolkit/TileMaps/TileMap.h"

#include <vector>

namespace SpriteToolkit {

struct TileMapBuilderUtil {
    static constexpr int32_t tileMask = 0x00FFFFFF;

    static bool InitDataStore(sk2dTileMap* tileMap);
    // Stored cell data that does not fit the map (another grid, missing chunks, chunk storage of another size)
    // is mended before a build: a layer of another grid starts empty, missing chunks are made, storage of
    // another size is dropped; logged once a map.
    static void RepairStoredData(sk2dTileMap* tileMap);
    static void CreateRenderData(sk2dTileMap* tileMap, bool editMode,
                                 Transil::Dictionary<TileMapLayer*, bool>* layersActive);
    static Vector3 GetTilePosition(sk2dTileMap* tileMap, int32_t x, int32_t y);
    static void GetLoopOrder(TileSortMethod sortMethod, int32_t w, int32_t h, int32_t& x0, int32_t& x1, int32_t& dx,
                             int32_t& y0, int32_t& y1, int32_t& dy);
    static Vector3 ApplySpriteVertexTileFlags(sk2dTileMap* tileMap, sk2dSpriteDefinition* spriteDef, Vector3 pos,
                                              bool flipH, bool flipV, bool rot90);
    static Vector2 ApplySpriteVertexTileFlags2D(sk2dTileMap* tileMap, sk2dSpriteDefinition* spriteDef, Vector2 pos,
                                                bool flipH, bool flipV, bool rot90);
    static int32_t GetTileFromRawTile(int32_t rawTile) { return rawTile == -1 ? -1 : rawTile & tileMask; }
    static bool IsRawTileFlagSet(int32_t rawTile, sk2dTileFlags flag)
    {
        return rawTile != -1 && (rawTile & int32_t(flag)) != 0;
    }
    static void SetRawTileFlag(int32_t& rawTile, sk2dTileFlags flag, bool setValue);
    static void InvertRawTileFlag(int32_t& rawTile, sk2dTileFlags flag);

    // Prefab instances.
    static void SpawnPrefabs(sk2dTileMap* tileMap, bool forceBuild);
    static void SpawnPrefabsForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseX, int32_t baseY,
                                     int32_t layer, std::vector<int32_t>& prefabCounts);
    static VexilEngine::GameObject* GetExistingTilePrefabInstance(sk2dTileMap* tileMap, int32_t tileX, int32_t tileY,
                                                                  int32_t tileLayer);
    static void HideTileMapPrefabs(sk2dTileMap* tileMap);
};

struct TileMapRenderMeshBuilder {
    static void Build(sk2dTileMap* tileMap, bool editMode, bool forceBuild);
    static void BuildForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, ColorChunk* colorChunk, bool useColor,
                              bool skipPrefabs, int32_t baseX, int32_t baseY);
};

struct TileMapColliderBuilder3D {
    static void Build(sk2dTileMap* tileMap, bool forceBuild);
    static void BuildForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseX, int32_t baseY);
    static void BuildLocalMeshForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseX, int32_t baseY,
                                       std::vector<Vector3>& vertices, std::vector<int32_t>& indices);
    static std::vector<Vector3> WeldVertices(const std::vector<Vector3>& vertices, std::vector<int32_t>& indices);
    static int32_t CompareWeldVertices(Vector3 a, Vector3 b);
    static std::vector<int32_t> RemoveDuplicateFaces(const std::vector<int32_t>& indices);
};

struct TileMapColliderBuilder2D {
    static void Build(sk2dTileMap* tileMap, bool forceBuild);
    static void BuildForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseX, int32_t baseY);
    static void BuildLocalMeshForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseX, int32_t baseY,
                                       std::vector<Vector2>& vertices, std::vector<int32_t>& indices);
    static std::vector<Vector2> WeldVertices(const std::vector<Vector2>& vertices, std::vector<int32_t>& indices);
    static int32_t CompareWeldVertices(Vector2 a, Vector2 b);
    static std::vector<int32_t> RemoveDuplicateEdges(const std::vector<int32_t>& indices);
    static std::vector<std::vector<Vector2>> MergeEdges(const std::vector<Vector2>& verts,
                                                        const std::vector<int32_t>& indices);
};

}  // namespace SpriteToolkit
