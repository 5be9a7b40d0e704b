/*
 * Builds the scene side of a tile map from its stored cells. The data store step pairs layers with
 * their settings and mends arrays that do not fit, so the later steps can index chunks without
 * checking sizes. Render objects come next, then one mesh per chunk, and then the prefab instances
 * standing on tiles. Unless a build is forced, chunks that are not dirty are skipped. Scratch
 * arrays and the instance lists are static and shared by all maps, so builds must not overlap on
 * several threads.
 */
#include "Packages/SpriteToolkit/TileMaps/TileMapBuilders.h"

#include "Packages/SpriteToolkit/ToolkitUtil.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
// Copies a vector into an array of the script runtime, the form the engine calls take.
template <class T>
Transil::Array<T>* TileBuilderArray(const std::vector<T>& values)
{
    auto* array = Transil::Array<T>::New(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[int32_t(i)] = values[i];
    return array;
}

// The chunk builder's arrays, kept between chunks of equal counts (the mesh copies what it is given). Static
// data is a root of the collector.
Transil::Array<Vector3>* g_TileChunkVertices = nullptr;
Transil::Array<Vector2>* g_TileChunkUvs = nullptr;
Transil::Array<Color>* g_TileChunkColors = nullptr;
Transil::Array<Transil::Array<int32_t>*>* g_TileChunkTriangles = nullptr;

// The length must match exactly, since the mesh setters get the array without a count. Reused
// arrays still hold the previous chunk's values, so the caller has to write each slot.
template <class T>
Transil::Array<T>* TileBuilderScratch(Transil::Array<T>*& kept, int32_t length)
{
    if (kept == nullptr || kept->Length() != length)
        kept = Transil::Array<T>::New(length);
    return kept;
}

// Four parallel lists that SpawnPrefabsForChunk fills across the chunks of one build and
// SpawnPrefabs hands to the map at the end.
Transil::List<int32_t>* g_TilePrefabsX = nullptr;
Transil::List<int32_t>* g_TilePrefabsY = nullptr;
Transil::List<int32_t>* g_TilePrefabsLayer = nullptr;
Transil::List<GameObject*>* g_TilePrefabsInstance = nullptr;
}  // namespace

// ---- data store and render objects ----

bool TileMapBuilderUtil::InitDataStore(sk2dTileMap* tileMap)
{
    // Reuses stored layers by hash and makes new ones for unknown hashes. With stored layers A and
    // B and settings B and C, the result is the old B and a new C, and A with its tiles is
    // dropped. The return value compares counts only: here it is false, as both arrays have two
    // entries. It is true when no layers were stored.
    sk2dTileMapData* data = tileMap->data;
    int32_t n = data->get_NumLayers();
    auto* layers = Transil::Array<TileMapLayer*>::New(n);
    bool changed = true;
    if (tileMap->layers != nullptr) {
        for (int32_t i = 0; i < n; ++i) {
            TileMapLayerInfo* info = data->LayerInfoAt(i);
            TileMapLayer* found = nullptr;
            for (TileMapLayer* old : *tileMap->layers) {
                if (old != nullptr && old->hash == info->hash) {
                    found = old;
                    break;
                }
            }
            (*layers)[i] = found != nullptr
                               ? found
                               : Transil::New<TileMapLayer>(info->hash, tileMap->width, tileMap->height,
                                                            tileMap->partitionSizeX, tileMap->partitionSizeY);
        }
        changed = tileMap->layers->Length() != n;
    } else {
        for (int32_t i = 0; i < n; ++i)
            (*layers)[i] = Transil::New<TileMapLayer>(data->LayerInfoAt(i)->hash, tileMap->width, tileMap->height,
                                                      tileMap->partitionSizeX, tileMap->partitionSizeY);
    }
    tileMap->layers = layers;
    if (tileMap->colorChannel == nullptr)
        tileMap->colorChannel = Transil::New<ColorChannel>(tileMap->width, tileMap->height, tileMap->partitionSizeX,
                                                           tileMap->partitionSizeY);
    // Runs last because it expects the layer array and the colour channel to exist.
    RepairStoredData(tileMap);
    return changed;
}

// Makes stored arrays agree with the map's size and chunk division, dropping what cannot be
// matched. It divides by the partition sizes, so both must be at least 1. Afterwards no chunk is
// null, and each tile or colour array is either empty or of full length, which the builders rely
// on when they index without checks.
void TileMapBuilderUtil::RepairStoredData(sk2dTileMap* tileMap)
{
    int32_t w = tileMap->width, h = tileMap->height, divX = tileMap->partitionSizeX, divY = tileMap->partitionSizeY;
    std::vector<std::string> mended;
    for (TileMapLayer* layer : *tileMap->layers) {
        bool gridFits = layer->width == w && layer->height == h && layer->divX == divX && layer->divY == divY &&
                        layer->spriteChannel != nullptr && layer->spriteChannel->chunks != nullptr;
        if (gridFits) {
            // Rounds up: 100 tiles at 32 per chunk give 131 / 32 = 4 columns, and 128 tiles give
            // 159 / 32 = 4 as well. The sum is made in 64 bits because a width near the int limit
            // would overflow.
            int32_t columns = w > 0 ? int32_t((int64_t(w) + divX - 1) / divX) : 0;
            int32_t rows = h > 0 ? int32_t((int64_t(h) + divY - 1) / divY) : 0;
            gridFits = layer->numColumns == columns && layer->numRows == rows && layer->ChunkCount() == columns * rows;
        }
        if (!gridFits) {
            mended.push_back("a layer of another grid starts empty");
            // Keeps the hash, so the emptied layer still belongs to its settings.
            layer->Init(layer->hash, w, h, divX, divY);
            continue;
        }
        for (int32_t c = 0; c < layer->ChunkCount(); ++c) {
            SpriteChunk*& chunk = (*layer->spriteChannel->chunks)[c];
            if (chunk == nullptr) {
                chunk = Transil::New<SpriteChunk>();
                mended.push_back("a missing chunk is made");
            }
            // Not reported as damage, since no tiles are lost by it.
            if (chunk->edgeColliders == nullptr)
                chunk->edgeColliders = Transil::List<EdgeCollider2D*>::New();
            int32_t length = Transil::ArrayBase::LengthOf(chunk->spriteIds);
            // A length of 0 is a valid state, a chunk without tiles. Anything else must cover the
            // full chunk, even where the chunk reaches past the map's edge.
            if (chunk->spriteIds == nullptr || (length != 0 && length != divX * divY)) {
                chunk->spriteIds = Transil::Array<int32_t>::New(0);
                mended.push_back("tiles of a chunk of another size are dropped");
            }
        }
    }
    ColorChannel* colors = tileMap->colorChannel;
    int32_t columns = w > 0 ? int32_t((int64_t(w) + divX - 1) / divX) : 0;
    int32_t rows = h > 0 ? int32_t((int64_t(h) + divY - 1) / divY) : 0;
    // A channel without chunks passes as long as its grid numbers match, because its storage is
    // made later on demand.
    bool colorGridFits = colors->divX == divX && colors->divY == divY && colors->numColumns == columns &&
                         colors->numRows == rows &&
                         (colors->get_IsEmpty() || Transil::ArrayBase::LengthOf(colors->chunks) == columns * rows);
    if (!colorGridFits) {
        mended.push_back("corner colours of another grid are dropped");
        // Init sets the channel up anew, so the background colour is carried across it.
        Color clear = colors->clearColor;
        colors->Init(w, h, divX, divY);
        colors->clearColor = clear;
    }
    // Done even when the grid fits, which gives a channel stored without a size its proper corner
    // limits.
    colors->width = w;
    colors->height = h;
    for (int32_t c = 0; c < Transil::ArrayBase::LengthOf(colors->chunks); ++c) {
        ColorChunk*& chunk = (*colors->chunks)[c];
        if (chunk == nullptr)
            chunk = Transil::New<ColorChunk>();
        int32_t length = Transil::ArrayBase::LengthOf(chunk->colors);
        if (chunk->colors == nullptr || (length != 0 && length != (divX + 1) * (divY + 1))) {
            chunk->colors = Transil::Array<Color32>::New(0);
            mended.push_back("corner colours of a chunk of another size are dropped");
        }
    }
    // Reports the first problem found, and one time per map object, so that repeated builds do not
    // flood the log.
    if (!mended.empty() && !tileMap->badDataLogged) {
        tileMap->badDataLogged = true;
        Debug::LogError(Transil::String::New(("Tilemap " + Transil::String::ToUtf8(tileMap->get_name()) +
                                              ": its stored tiles do not fit the map (" + mended.front() + ").")
                                                 .c_str()));
    }
}

// Yields start, exclusive end and step for both axes. As the end may lie below the start, loops
// must compare with != and not <. Four columns from the right run 3, 2, 1, 0 and stop at -1. A
// size of 0 makes start and end equal, so nothing is visited. An unknown method is logged and gets
// the BottomLeft order.
void TileMapBuilderUtil::GetLoopOrder(TileSortMethod sortMethod, int32_t w, int32_t h, int32_t& x0, int32_t& x1,
                                      int32_t& dx, int32_t& y0, int32_t& y1, int32_t& dy)
{
    bool rowsDown = false, columnsLeft = false;
    switch (sortMethod) {
    case TileSortMethod::BottomLeft:
        break;
    case TileSortMethod::TopLeft:
        rowsDown = true;
        break;
    case TileSortMethod::BottomRight:
        columnsLeft = true;
        break;
    case TileSortMethod::TopRight:
        rowsDown = true;
        columnsLeft = true;
        break;
    default:
        Debug::LogError(Transil::String::New("Unhandled sort method"));
        break;
    }
    x0 = columnsLeft ? w - 1 : 0;
    x1 = columnsLeft ? -1 : w;
    dx = columnsLeft ? -1 : 1;
    y0 = rowsDown ? h - 1 : 0;
    y1 = rowsDown ? -1 : h;
    dy = rowsDown ? -1 : 1;
}

// Creates, places or removes the objects for layers and chunks, but fills no meshes. It expects
// InitDataStore to have run, since layer i is taken to belong to settings i.
void TileMapBuilderUtil::CreateRenderData(sk2dTileMap* tileMap, bool editMode,
                                          Transil::Dictionary<TileMapLayer*, bool>* layersActive)
{
    sk2dTileMapData* data = tileMap->data;
    if (!Alive(tileMap->renderData))
        tileMap->renderData = sk2dUtil::CreateGameObject(
            Transil::String::Concat(tileMap->get_gameObject()->get_name(), Transil::String::New(" Render Data")));
    // Takes over the position alone; the map's rotation and scale are not copied here.
    tileMap->renderData->get_transform()->set_position(tileMap->get_transform()->get_position());
    float depth = 0.0f;
    for (int32_t i = 0; i < tileMap->layers->Length(); ++i) {
        TileMapLayer* layer = (*tileMap->layers)[i];
        TileMapLayerInfo* info = data->LayerInfoAt(i);
        // In the adding mode the first layer stays at 0 and its z is ignored, as each value is a
        // distance to the layer before it.
        if (data->layersFixedZ)
            depth = -info->z;
        else if (i != 0)
            depth -= info->z;
        // An object exists just for layers that have tiles: it goes away when the last chunk
        // storage is gone and comes back with the first tile.
        if (layer->get_IsEmpty() && Alive(layer->gameObject)) {
            VexilEngine::Object::DestroyImmediate(layer->gameObject);
            layer->gameObject = nullptr;
        } else if (!layer->get_IsEmpty() && !Alive(layer->gameObject)) {
            layer->gameObject = sk2dUtil::CreateGameObject(Transil::String::New(""));
            sk2dUtil::SetTransformParent(layer->gameObject->get_transform(), tileMap->renderData->get_transform());
        }
        if (Alive(layer->gameObject)) {
            bool active = false;
            // A newly made object has no entry in the dictionary, so it keeps its default state; a
            // layer hidden before the build stays hidden.
            if (!editMode && layersActive != nullptr && layersActive->TryGetValue(layer, active))
                sk2dUtil::SetActive(layer->gameObject, active);
            layer->gameObject->set_name(info->name == nullptr ? Transil::String::New("") : info->name);
            Transform* t = layer->gameObject->get_transform();
            t->set_localPosition(Vector3{0, 0, depth});
            t->set_localRotation(Quaternion::get_identity());
            t->set_localScale(Vector3{1, 1, 1});
            layer->gameObject->set_layer(info->vexilLayer);
        }
        int32_t x0, x1, dx, y0, y1, dy;
        GetLoopOrder(data->sortMethod, layer->numColumns, layer->numRows, x0, x1, dx, y0, y1, dy);
        // Pushes each chunk a little nearer than the one visited before, so that overlapping
        // sprites of neighbouring chunks keep the sort order. In a 4 by 4 grid the last chunk lies
        // at about -0.000015. It starts over for each layer.
        float chunkZ = 0.0f;
        for (int32_t y = y0; y != y1; y += dy) {
            for (int32_t x = x0; x != x1; x += dx) {
                SpriteChunk* chunk = layer->GetChunk(x, y);
                bool empty = layer->get_IsEmpty() || chunk->get_IsEmpty();
                // Edit mode keeps objects for empty chunks too; otherwise an emptied chunk gives
                // up what it had made.
                if (empty && !editMode) {
                    if (chunk->get_HasGameData())
                        chunk->DestroyGameData(tileMap);
                } else if (!Alive(chunk->gameObject)) {
                    std::string name = "Chunk " + std::to_string(y) + " " + std::to_string(x);
                    chunk->gameObject = sk2dUtil::CreateGameObject(Transil::String::New(name.c_str()));
                    sk2dUtil::SetTransformParent(chunk->gameObject->get_transform(),
                                                 layer->gameObject->get_transform());
                    MeshFilter* filter = sk2dUtil::AddComponent<MeshFilter>(chunk->gameObject);
                    sk2dUtil::AddComponent<MeshRenderer>(chunk->gameObject);
                    chunk->mesh = sk2dUtil::CreateMesh();
                    filter->set_mesh(chunk->mesh);
                }
                if (Alive(chunk->gameObject)) {
                    Transform* t = chunk->gameObject->get_transform();
                    // Relative to the layer object. With 32 by 32 chunks and tiles of 0.5 by 0.5,
                    // chunk (2, 1) is placed at (32, 16). The shift of odd rows is left to the
                    // individual tiles.
                    t->set_localPosition(Vector3{float(x * tileMap->partitionSizeX) * data->tileSize.x,
                                                 float(y * tileMap->partitionSizeY) * data->tileSize.y, chunkZ});
                    t->set_localRotation(Quaternion::get_identity());
                    t->set_localScale(Vector3{1, 1, 1});
                    chunk->gameObject->set_layer(info->vexilLayer);
                    if (editMode)
                        chunk->DestroyColliderData(tileMap);
                }
                chunkZ -= 0.000001f;
            }
        }
    }
}

// Plain grid position in local space. Unlike the map's own GetTilePosition, it adds neither the
// origin nor the shift of odd rows, and does not go to world space.
Vector3 TileMapBuilderUtil::GetTilePosition(sk2dTileMap* tileMap, int32_t x, int32_t y)
{
    return Vector3{float(x) * tileMap->data->tileSize.x, float(y) * tileMap->data->tileSize.y, 0};
}

// Turns and mirrors a point about the centre of the tile, not of the sprite, so a small sprite
// moves to the matching place in its cell. The quarter turn is clockwise and comes before the
// flips; swapping them would give another result. In a tile from (0, 0) to (1, 1), the point (1,
// 0.5) turns to (0.5, 0), and FlipY then takes it to (0.5, 1).
Vector3 TileMapBuilderUtil::ApplySpriteVertexTileFlags(sk2dTileMap* tileMap, sk2dSpriteDefinition* /*spriteDef*/,
                                                       Vector3 pos, bool flipH, bool flipV, bool rot90)
{
    Vector3 size = tileMap->data->tileSize, origin = tileMap->data->tileOrigin;
    float cx = origin.x + size.x * 0.5f, cy = origin.y + size.y * 0.5f;
    float dx = pos.x - cx, dy = pos.y - cy;
    if (rot90) {
        float t = dx;
        dx = dy;
        dy = -t;
    }
    if (flipH)
        dx = -dx;
    if (flipV)
        dy = -dy;
    return Vector3{cx + dx, cy + dy, pos.z};
}

Vector2 TileMapBuilderUtil::ApplySpriteVertexTileFlags2D(sk2dTileMap* tileMap, sk2dSpriteDefinition* spriteDef,
                                                         Vector2 pos, bool flipH, bool flipV, bool rot90)
{
    Vector3 p = ApplySpriteVertexTileFlags(tileMap, spriteDef, Vector3{pos.x, pos.y, 0}, flipH, flipV, rot90);
    return Vector2{p.x, p.y};
}

// An empty cell is left alone: clearing a bit of -1 would give a value that no longer reads as
// empty.
void TileMapBuilderUtil::SetRawTileFlag(int32_t& rawTile, sk2dTileFlags flag, bool setValue)
{
    if (rawTile == -1)
        return;
    rawTile = setValue ? (rawTile | int32_t(flag)) : (rawTile & ~int32_t(flag));
}

// Applying it twice restores the value: tile 5 becomes 0x1000005 with FlipX, then 5 again.
void TileMapBuilderUtil::InvertRawTileFlag(int32_t& rawTile, sk2dTileFlags flag)
{
    if (rawTile == -1)
        return;
    rawTile = (rawTile & int32_t(flag)) != 0 ? (rawTile & ~int32_t(flag)) : (rawTile | int32_t(flag));
}

// ---- chunk meshes ----

void TileMapRenderMeshBuilder::Build(sk2dTileMap* tileMap, bool editMode, bool forceBuild)
{
    // Rebuilds the meshes of chunks whose tiles or corner colours changed, or of every chunk in
    // layers with tiles when forced.
    sk2dTileMapData* data = tileMap->data;
    for (int32_t i = 0; i < data->get_NumLayers() && i < tileMap->layers->Length(); ++i) {
        TileMapLayer* layer = (*tileMap->layers)[i];
        if (layer->get_IsEmpty())
            continue;
        TileMapLayerInfo* info = data->LayerInfoAt(i);
        bool useColor = !tileMap->colorChannel->get_IsEmpty() && info->useColor;
        for (int32_t y = 0; y < layer->numRows; ++y) {
            for (int32_t x = 0; x < layer->numColumns; ++x) {
                SpriteChunk* chunk = layer->GetChunk(x, y);
                ColorChunk* colorChunk = tileMap->colorChannel->GetChunk(x, y);
                bool colorDirty = colorChunk != nullptr && colorChunk->get_Dirty();
                if (!colorDirty && !forceBuild && !chunk->get_Dirty())
                    continue;
                // Comes before the test for emptiness, so that a chunk that lost its tiles stops
                // drawing the old ones.
                if (Alive(chunk->mesh))
                    chunk->mesh->Clear();
                if (chunk->get_IsEmpty())
                    continue;
                // Edit mode draws layers that are set to skip their mesh, so they remain visible
                // for editing. The same flag, inverted, is passed on so that tiles with a prefab
                // are drawn there and left to the prefab instance otherwise.
                if (editMode || !info->skipMeshGeneration) {
                    BuildForChunk(tileMap, chunk, colorChunk, useColor, !editMode, x * layer->divX, y * layer->divY);
                    if (data->useSortingLayers && Alive(chunk->gameObject)) {
                        if (Renderer* renderer = chunk->gameObject->GetComponent<Renderer>(); Alive(renderer)) {
                            renderer->set_sortingLayerName(info->sortingLayerName);
                            renderer->set_sortingOrder(info->sortingOrder);
                        }
                    }
                }
                if (Alive(chunk->mesh))
                    tileMap->TouchMesh(chunk->mesh);
            }
        }
    }
}

// Writes one vertex block per drawn tile and one index list per material, then hands them to the
// chunk's mesh. It goes over the cells twice, counting first and writing after, and both passes
// must accept the same tiles or the arrays would not be filled exactly. The chunk's tile array
// must be allocated. baseY serves to tell odd rows of the map.
void TileMapRenderMeshBuilder::BuildForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, ColorChunk* colorChunk,
                                             bool useColor, bool skipPrefabs, int32_t /*baseX*/, int32_t baseY)
{
    sk2dTileMapData* data = tileMap->data;
    sk2dSpriteCollectionData* collection = tileMap->get_SpriteCollectionInst();
    int32_t materialCount = std::max(0, Transil::ArrayBase::LengthOf(collection->materialInsts));
    int32_t spriteCount = collection->get_Count();
    sk2dSpriteDefinition* firstValid = collection->get_FirstValidDefinition();
    // Decided for the whole collection by its first valid sprite, not per tile.
    bool buildNormals = firstValid != nullptr && Transil::ArrayBase::LengthOf(firstValid->normals) > 0;
    Color base = useColor && tileMap->colorChannel != nullptr ? tileMap->colorChannel->clearColor : Color{1, 1, 1, 1};
    // Sent through Color32 and back so that it takes the same rounding as the stored corner
    // colours and meets them without a visible step.
    base = Color32::op_ImplicitToColor(Color32::op_ImplicitFromColor(base));
    // Must follow the choice of the base colour: a coloured layer whose chunk has no corners then
    // still shows the channel's clear colour instead of white.
    if (colorChunk == nullptr || colorChunk->get_Empty())
        useColor = false;
    int32_t divX = tileMap->partitionSizeX, divY = tileMap->partitionSizeY;
    float shift = 0.0f, unused = 0.0f;
    data->GetTileOffset(shift, unused);
    Vector3 size = data->tileSize;
    float centreX = data->tileOrigin.x + size.x * 0.5f, centreY = data->tileOrigin.y + size.y * 0.5f;

    // Which sprite ids draw: inside the collection, within its materials, and (when asked) without a prefab.
    std::vector<sk2dSpriteDefinition*> drawable(size_t(std::max(0, spriteCount)), nullptr);
    int32_t prefabCount = Transil::ArrayBase::LengthOf(data->tilePrefabs);
    for (int32_t id = 0; id < spriteCount; ++id) {
        sk2dSpriteDefinition* def = (*collection->spriteDefinitions)[id];
        // Also protects the per-material tables below, which are indexed by materialId without
        // another check.
        if (def == nullptr || def->materialId < 0 || def->materialId >= materialCount)
            continue;
        if (skipPrefabs && id < prefabCount && Alive((*data->tilePrefabs)[id]))
            continue;
        drawable[size_t(id)] = def;
    }
    // Counting pass, then every array made once at its size.
    int32_t vertexTotal = 0;
    std::vector<int32_t> indexTotals(size_t(materialCount), 0);
    int32_t cells = divX * divY;
    for (int32_t c = 0; c < cells; ++c) {
        int32_t tile = TileMapBuilderUtil::GetTileFromRawTile((*chunk->spriteIds)[c]);
        if (tile < 0 || tile >= spriteCount || drawable[size_t(tile)] == nullptr)
            continue;
        sk2dSpriteDefinition* def = drawable[size_t(tile)];
        vertexTotal += Transil::ArrayBase::LengthOf(def->positions);
        indexTotals[size_t(def->materialId)] += Transil::ArrayBase::LengthOf(def->indices);
    }
    auto* vertices = TileBuilderScratch(g_TileChunkVertices, vertexTotal);
    auto* uvs = TileBuilderScratch(g_TileChunkUvs, vertexTotal);
    auto* colors = TileBuilderScratch(g_TileChunkColors, vertexTotal);
    // The table grows but does not shrink, and its old entries move along, so arrays kept for a
    // material remain usable when the next collection has fewer or more.
    if (g_TileChunkTriangles == nullptr || g_TileChunkTriangles->Length() < materialCount) {
        auto* grown = Transil::Array<Transil::Array<int32_t>*>::New(materialCount);
        for (int32_t m = 0; g_TileChunkTriangles != nullptr && m < g_TileChunkTriangles->Length(); ++m)
            (*grown)[m] = (*g_TileChunkTriangles)[m];
        g_TileChunkTriangles = grown;
    }
    // A null entry marks a material that no tile of this chunk uses.
    std::vector<Transil::Array<int32_t>*> triangles(size_t(materialCount), nullptr);
    std::vector<int32_t> written(size_t(materialCount), 0);
    for (int32_t m = 0; m < materialCount; ++m)
        if (indexTotals[size_t(m)] > 0)
            triangles[size_t(m)] = TileBuilderScratch((*g_TileChunkTriangles)[m], indexTotals[size_t(m)]);

    int32_t x0, x1, dx, y0, y1, dy;
    // Tiles are written in this order, so among tiles of one material a later one is drawn after
    // an earlier one.
    TileMapBuilderUtil::GetLoopOrder(data->sortMethod, divX, divY, x0, x1, dx, y0, y1, dy);
    int32_t count = 0;
    for (int32_t y = y0; y != y1; y += dy) {
        // Odd and even are judged by the map row, since chunks may have an odd height. With 5 rows
        // per chunk, local row 0 of the second chunk row is map row 5 and gets the shift.
        float s = ((y + baseY) & 1) != 0 ? shift : 0.0f;
        for (int32_t x = x0; x != x1; x += dx) {
            int32_t raw = (*chunk->spriteIds)[y * divX + x];
            int32_t tile = TileMapBuilderUtil::GetTileFromRawTile(raw);
            if (tile < 0 || tile >= spriteCount || drawable[size_t(tile)] == nullptr)
                continue;
            sk2dSpriteDefinition* def = drawable[size_t(tile)];
            bool flipH = (raw & int32_t(sk2dTileFlags::FlipX)) != 0;
            bool flipV = (raw & int32_t(sk2dTileFlags::FlipY)) != 0;
            bool rot90 = (raw & int32_t(sk2dTileFlags::Rot90)) != 0;
            float originX = size.x * (float(x) + s), originY = size.y * float(y);
            // Sprite indices count from 0 within the sprite; adding this makes them point at the
            // tile's own vertices. If a tile starts at vertex 8, its index 2 becomes 10.
            int32_t first = count;
            int32_t positionCount = Transil::ArrayBase::LengthOf(def->positions);
            int32_t uvCount = Transil::ArrayBase::LengthOf(def->uvs);
            Vector3 untrimmed = Transil::ArrayBase::LengthOf(def->untrimmedBoundsData) > 0
                                    ? (*def->untrimmedBoundsData)[0]
                                    : Vector3{0, 0, 0};
            for (int32_t j = 0; j < positionCount; ++j) {
                Vector3 pos = (*def->positions)[j];
                // The tile's flags about its centre (ApplySpriteVertexTileFlags, inline).
                float ox = pos.x - centreX, oy = pos.y - centreY;
                if (rot90) {
                    float t = ox;
                    ox = oy;
                    oy = -t;
                }
                if (flipH)
                    ox = -ox;
                if (flipV)
                    oy = -oy;
                Vector3 p{centreX + ox, centreY + oy, pos.z};
                (*vertices)[count] = Vector3{originX + p.x, originY + p.y, p.z};
                (*uvs)[count] = j < uvCount ? (*def->uvs)[j] : Vector2{0, 0};
                if (useColor) {
                    // Corner rows are one longer than tile rows. For tile (2, 1) in a chunk 32
                    // wide, k is 33 + 2 = 35, and the four corners are 35, 36, 68 and 69.
                    int32_t k = (divX + 1) * y + x;
                    Color c00 = Color32::op_ImplicitToColor((*colorChunk->colors)[k]);
                    Color c10 = Color32::op_ImplicitToColor((*colorChunk->colors)[k + 1]);
                    Color c01 = Color32::op_ImplicitToColor((*colorChunk->colors)[k + divX + 1]);
                    Color c11 = Color32::op_ImplicitToColor((*colorChunk->colors)[k + divX + 2]);
                    // Measures the vertex from the untrimmed sprite's centre and adds half a tile,
                    // giving its place in the cell. With tile width 1, centre 0.5 and p.x 1, qx is
                    // 1, the right edge. Parts of a sprite that reach past its tile are clamped to
                    // the edge colours.
                    float qx = p.x - untrimmed.x + size.x * 0.5f, qy = p.y - untrimmed.y + size.y * 0.5f;
                    float tx = std::clamp(qx / size.x, 0.0f, 1.0f), ty = std::clamp(qy / size.y, 0.0f, 1.0f);
                    (*colors)[count] = Color::Lerp(Color::Lerp(c00, c10, tx), Color::Lerp(c01, c11, tx), ty);
                } else {
                    (*colors)[count] = base;
                }
                ++count;
            }
            Transil::Array<int32_t>* list = triangles[size_t(def->materialId)];
            int32_t& at = written[size_t(def->materialId)];
            int32_t indexCount = Transil::ArrayBase::LengthOf(def->indices);
            // One mirroring reverses the winding of the triangles, which would turn them away from
            // the camera; reading the indices backwards restores it, 0, 1, 2 becoming 2, 1, 0. Two
            // flips equal a half turn and keep the winding, as Rot90 does.
            bool reversed = flipH != flipV;
            for (int32_t j = 0; j < indexCount; ++j)
                (*list)[at++] = first + (*def->indices)[reversed ? indexCount - 1 - j : j];
        }
    }
    if (!Alive(chunk->mesh))
        chunk->mesh = sk2dUtil::CreateMesh();
    Mesh* mesh = chunk->mesh;
    // Vertices are set before the triangles, because the index lists refer to them.
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_colors(colors);
    std::vector<Material*> used;
    std::vector<size_t> usedLists;
    // Unused materials get no submesh, so the materials are packed together with their lists. If
    // the chunk uses materials 0 and 2, submesh 0 draws with material 0 and submesh 1 with
    // material 2; the two vectors must stay in step.
    for (int32_t m = 0; m < materialCount; ++m) {
        if (triangles[size_t(m)] != nullptr) {
            used.push_back((*collection->materialInsts)[m]);
            usedLists.push_back(size_t(m));
        }
    }
    GameObject* owner = Alive(chunk->gameObject) ? chunk->gameObject : nullptr;
    if (!used.empty()) {
        mesh->set_subMeshCount(int32_t(used.size()));
        if (owner != nullptr)
            if (Renderer* renderer = owner->GetComponent<Renderer>(); Alive(renderer))
                renderer->set_sharedMaterials(TileBuilderArray(used));
        for (size_t k = 0; k < usedLists.size(); ++k)
            mesh->SetTriangles(triangles[usedLists[k]], int32_t(k));
    }
    // Bounds and normals depend on the finished geometry, so they are worked out after the
    // triangles are in place.
    mesh->RecalculateBounds();
    if (buildNormals)
        mesh->RecalculateNormals();
    // Links the mesh again, as it may have been made just above and the filter would still point
    // at the old one.
    if (owner != nullptr)
        if (MeshFilter* filter = owner->GetComponent<MeshFilter>(); Alive(filter))
            filter->set_sharedMesh(mesh);
}

// ---- prefab instances ----

GameObject* TileMapBuilderUtil::GetExistingTilePrefabInstance(sk2dTileMap* tileMap, int32_t tileX, int32_t tileY,
                                                              int32_t tileLayer)
{
    // Searches the list from the last completed build from front to back, so its cost grows with
    // the number of instances. Null means that the cell had no entry, though an entry found may
    // also hold a dead object, which the caller has to test.
    int32_t count = tileMap->GetTilePrefabsListCount();
    for (int32_t i = 0; i < count; ++i) {
        TilemapPrefabInstance* item = tileMap->tilePrefabsList->get_Item(i);
        if (item->x == tileX && item->y == tileY && item->layer == tileLayer)
            return item->instance;
    }
    return nullptr;
}

// Collects the instances of the visited chunks and replaces the map's list once all are done.
// Until then the old list must stay in place, since GetExistingTilePrefabInstance looks up
// reusable objects in it.
void TileMapBuilderUtil::SpawnPrefabs(sk2dTileMap* tileMap, bool forceBuild)
{
    g_TilePrefabsX = Transil::List<int32_t>::New();
    g_TilePrefabsY = Transil::List<int32_t>::New();
    g_TilePrefabsLayer = Transil::List<int32_t>::New();
    g_TilePrefabsInstance = Transil::List<GameObject*>::New();
    sk2dTileMapData* data = tileMap->data;
    // Counts per sprite id over all layers of this call, used to number the names of new
    // instances.
    std::vector<int32_t> counts(size_t(Transil::ArrayBase::LengthOf(data->tilePrefabs)), 0);
    for (int32_t i = 0; i < tileMap->layers->Length(); ++i) {
        TileMapLayer* layer = (*tileMap->layers)[i];
        TileMapLayerInfo* info = data->LayerInfoAt(i);
        if (layer->get_IsEmpty() || info == nullptr || info->skipMeshGeneration)
            continue;
        for (int32_t cy = 0; cy < layer->numRows; ++cy) {
            for (int32_t cx = 0; cx < layer->numColumns; ++cx) {
                SpriteChunk* chunk = layer->GetChunk(cx, cy);
                if (chunk->get_IsEmpty() || (!forceBuild && !chunk->get_Dirty()))
                    continue;
                SpawnPrefabsForChunk(tileMap, chunk, cx * layer->divX, cy * layer->divY, i, counts);
            }
        }
    }
    tileMap->SetTilePrefabsList(g_TilePrefabsX, g_TilePrefabsY, g_TilePrefabsLayer, g_TilePrefabsInstance);
}

// Puts an instance on each cell whose sprite has a prefab, taking over the one already recorded
// for that cell where it is still alive. baseX and baseY turn chunk cells into map cells. Without
// a chunk object there is nothing to attach to, so nothing is spawned.
void TileMapBuilderUtil::SpawnPrefabsForChunk(sk2dTileMap* tileMap, SpriteChunk* chunk, int32_t baseX, int32_t baseY,
                                              int32_t layer, std::vector<int32_t>& prefabCounts)
{
    sk2dTileMapData* data = tileMap->data;
    float shift = 0.0f, unused = 0.0f;
    data->GetTileOffset(shift, unused);
    if (!Alive(chunk->gameObject))
        return;
    int32_t divX = tileMap->partitionSizeX, divY = tileMap->partitionSizeY;
    int32_t prefabCount = Transil::ArrayBase::LengthOf(data->tilePrefabs);
    for (int32_t y = 0; y < divY; ++y) {
        for (int32_t x = 0; x < divX; ++x) {
            int32_t raw = (*chunk->spriteIds)[y * divX + x];
            // Tested before masking, because the mask would turn -1 into the large id 16777215.
            if (raw == -1)
                continue;
            int32_t tile = raw & tileMask;
            if (tile >= prefabCount || !Alive((*data->tilePrefabs)[tile]))
                continue;
            GameObject* prefab = (*data->tilePrefabs)[tile];
            // Reused instances count too, so a new object's number is its place in the walk: made
            // on the third cell with a prefab named Tree, it is called "Tree 3".
            prefabCounts[size_t(tile)] += 1;
            GameObject* instance = GetExistingTilePrefabInstance(tileMap, baseX + x, baseY + y, layer);
            bool existed = Alive(instance);
            if (!existed)
                instance = Transil::Cast<GameObject>(
                    VexilEngine::Object::Instantiate(prefab, Vector3{0, 0, 0}, Quaternion::get_identity()));
            if (!Alive(instance))
                continue;
            float s = ((baseY + y) & 1) != 0 ? shift : 0.0f;
            // Relative to the chunk, hence x and y without the base, while the row shift above
            // needs the map row to know odd from even.
            Vector3 position{data->tileSize.x * (float(x) + s), data->tileSize.y * float(y), 0};
            TileMapTileInfo* info = data->GetTileInfoForSprite(tile);
            if (info != nullptr && info->enablePrefabOffset) {
                Vector3 own = prefab->get_transform()->get_position();
                position = Vector3{position.x + own.x, position.y + own.y, position.z + own.z};
            }
            if (!existed)
                instance->set_name(Transil::String::New(
                    (Transil::String::ToUtf8(prefab->get_name()) + " " + std::to_string(prefabCounts[size_t(tile)]))
                        .c_str()));
            // The parent is set first, so that the local position is then taken in the chunk's
            // space. A reused instance returns this way from the prefabs root to its chunk.
            sk2dUtil::SetTransformParent(instance->get_transform(), chunk->gameObject->get_transform());
            instance->get_transform()->set_localPosition(position);
            // Reused instances are listed as well; left out, they could not be found by the next
            // build.
            g_TilePrefabsX->Add(baseX + x);
            g_TilePrefabsY->Add(baseY + y);
            g_TilePrefabsLayer->Add(layer);
            g_TilePrefabsInstance->Add(instance);
        }
    }
}

// Moves the listed instances out of the chunks and under the prefabs root, so that
// ClearSpawnedInstances can empty the chunks without destroying them. The following SpawnPrefabs
// finds them by cell and moves them back. Entries that are not kept leave the list, but their
// objects are not destroyed here.
void TileMapBuilderUtil::HideTileMapPrefabs(sk2dTileMap* tileMap)
{
    if (!Alive(tileMap->renderData) || tileMap->layers == nullptr)
        return;
    if (!Alive(tileMap->prefabsRoot)) {
        tileMap->prefabsRoot = sk2dUtil::CreateGameObject(Transil::String::New("Prefabs"));
        Transform* t = tileMap->prefabsRoot->get_transform();
        sk2dUtil::SetTransformParent(t, tileMap->renderData->get_transform());
        t->set_localPosition(Vector3{0, 0, 0});
        t->set_localRotation(Quaternion::get_identity());
        t->set_localScale(Vector3{1, 1, 1});
    }
    int32_t n = tileMap->GetTilePrefabsListCount();
    // Runs parallel to the instance list. An entry is kept for either of two reasons: its object
    // is a child of a chunk now, or its cell still holds a tile that has a prefab.
    std::vector<bool> keep(size_t(n), false);
    for (TileMapLayer* layer : *tileMap->layers) {
        for (int32_t c = 0; c < layer->ChunkCount(); ++c) {
            SpriteChunk* chunk = (*layer->spriteChannel->chunks)[c];
            if (!Alive(chunk->gameObject))
                continue;
            Transform* t = chunk->gameObject->get_transform();
            for (int32_t k = 0; k < t->get_childCount(); ++k) {
                GameObject* child = t->GetChild(k)->get_gameObject();
                for (int32_t i = 0; i < n; ++i) {
                    if (VexilEngine::Object::CompareBaseObjects(tileMap->tilePrefabsList->get_Item(i)->instance,
                                                                child)) {
                        keep[size_t(i)] = true;
                        break;
                    }
                }
            }
        }
    }
    auto* xs = Transil::List<int32_t>::New();
    auto* ys = Transil::List<int32_t>::New();
    auto* ls = Transil::List<int32_t>::New();
    auto* instances = Transil::List<GameObject*>::New();
    if (Alive(tileMap->data)) {
        sk2dTileMapData* data = tileMap->data;
        for (int32_t i = 0; i < n; ++i) {
            TilemapPrefabInstance* item = tileMap->tilePrefabsList->get_Item(i);
            // This second reason covers instances already parked under the root by an earlier
            // call, which are no longer below a chunk. The range test drops cells cut off when the
            // map was made smaller.
            if (!keep[size_t(i)] && item->x >= 0 && item->x < tileMap->width && item->y >= 0 &&
                item->y < tileMap->height) {
                int32_t tile = tileMap->GetTile(item->x, item->y, item->layer);
                if (tile >= 0 && tile < Transil::ArrayBase::LengthOf(data->tilePrefabs) &&
                    Alive((*data->tilePrefabs)[tile]))
                    keep[size_t(i)] = true;
            }
            if (keep[size_t(i)]) {
                xs->Add(item->x);
                ys->Add(item->y);
                ls->Add(item->layer);
                instances->Add(item->instance);
                // An entry whose object has died stays in the list without being moved; spawning
                // sees that it is not alive and makes a new one.
                if (Alive(item->instance))
                    sk2dUtil::SetTransformParent(item->instance->get_transform(),
                                                 tileMap->prefabsRoot->get_transform());
            }
        }
    }
    tileMap->SetTilePrefabsList(xs, ys, ls, instances);
}

}  // namespace SpriteToolkit
