/*
 * Runs a tile map component: it reads and changes cells through the layers, converts between world
 * positions and cells, and drives the build that turns cells into scene objects. Cell calls go
 * through LayerAt, whose null for a bad layer index the callers answer as an empty cell. BuildWith
 * mends the stored data, then makes render objects, meshes, colliders and prefab instances in that
 * order, and clears the dirty flags last. Awake, when the stored result is out of date, and
 * EndEditMode both reach it with a forced build. The prefab instance list carries over from one
 * build to the next, so existing objects can be found again.
 */
#include "Packages/SpriteToolkit/TileMaps/TileMap.h"

#include "Packages/SpriteToolkit/TileMaps/TileMapBuilders.h"
#include "Packages/SpriteToolkit/ToolkitUtil.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
// The remainder keeping the sign of x, as the script runtime's float modulo does.
float TileMapFmod(float x) { return std::fmod(x, 1.0f); }
}  // namespace

// The defaults cut the map into 4 by 4 chunks, since 128 / 32 = 4 each way. Layers and the colour
// channel are not made here but by the first build, so SetTile on a fresh map finds no layer and
// does nothing.
void sk2dTileMap::Ctor()
{
    editorDataGUID = Transil::String::New("");
    width = 128;
    height = 128;
    partitionSizeX = 32;
    partitionSizeY = 32;
    tilePrefabsList = Transil::List<TilemapPrefabInstance*>::New();
}

sk2dSpriteCollectionData* sk2dTileMap::get_SpriteCollectionInst()
{
    return Alive(spriteCollection) ? spriteCollection->get_inst() : nullptr;
}

// Null stands for a missing layer array, an index out of range or an empty entry alike, so callers
// need one test. The index follows the order of the layer settings, because a build rearranges the
// array to match them.
TileMapLayer* sk2dTileMap::LayerAt(int32_t layer)
{
    if (layers == nullptr || layer < 0 || layer >= layers->Length())
        return nullptr;
    return (*layers)[layer];
}

// The steps depend on each other: the data store must fit the map before chunks are walked, and
// chunk objects must exist before meshes, colliders and prefab instances are attached to them.
void sk2dTileMap::BuildWith(TileMapBuildFlags buildFlags)
{
    if (!Alive(data) || !Alive(spriteCollection))
        return;
    // The chunk arithmetic divides by the partition sizes: a map stored with one below 1 is not built.
    if (partitionSizeX < 1 || partitionSizeY < 1) {
        // The flag is not serialized, so the message can appear once again after the map is loaded
        // anew.
        if (!badPartitionLogged) {
            badPartitionLogged = true;
            Debug::LogError(
                Transil::String::New(("Tilemap " + Transil::String::ToUtf8(get_name()) + " has a chunk size of " +
                                      std::to_string(partitionSizeX) + " x " + std::to_string(partitionSizeY) +
                                      " tiles; chunks need at least one tile each way. The map is not built.")
                                         .c_str()));
        }
        return;
    }
    sk2dSpriteCollectionData* collection = get_SpriteCollectionInst();
    int32_t spriteCount = collection == nullptr ? 0 : collection->get_Count();
    // Prefabs are looked up by sprite id, so the array must have one slot per sprite. Growing from
    // 10 to 12 sprites copies the 10 entries; shrinking to 8 keeps the first 8 and drops the rest.
    if (data->tilePrefabs == nullptr || data->tilePrefabs->Length() != spriteCount) {
        auto* resized = Transil::Array<GameObject*>::New(spriteCount);
        for (int32_t i = 0; i < spriteCount && i < Transil::ArrayBase::LengthOf(data->tilePrefabs); ++i)
            (*resized)[i] = (*data->tilePrefabs)[i];
        data->tilePrefabs = resized;
    }
    TileMapBuilderUtil::InitDataStore(this);
    if (collection != nullptr)
        collection->InitMaterialIds();
    // A collection rebuilt since the last build carries another key. Its sprites may have changed
    // under chunks that are not dirty, so the whole map is redone.
    bool force = (int32_t(buildFlags) & int32_t(TileMapBuildFlags::ForceBuild)) != 0 ||
                 (collection != nullptr && collection->buildKey != spriteCollectionKey);
    // Remembers which layer objects were switched on or off, before the steps below touch them;
    // CreateRenderData puts the state back. Layers without a live object are left out and keep the
    // state their new object starts with.
    auto* activity = Transil::Dictionary<TileMapLayer*, bool>::New();
    for (TileMapLayer* layer : *layers)
        if (layer != nullptr && Alive(layer->gameObject))
            activity->set_Item(layer, layer->gameObject->get_activeSelf());
    // Must come before CreateRenderData and the spawning step: it takes reusable prefab instances
    // out of the chunks and empties the chunk objects that are about to be refilled.
    if (force)
        ClearSpawnedInstances();
    TileMapBuilderUtil::CreateRenderData(this, _inEditMode, activity);
    TileMapRenderMeshBuilder::Build(this, _inEditMode, force);
    if (!_inEditMode) {
        // The first valid sprite decides the physics engine for the whole map; without one, the 3D
        // builder runs.
        sk2dSpriteDefinition* first = collection == nullptr ? nullptr : collection->get_FirstValidDefinition();
        if (first != nullptr && first->physicsEngine == PhysicsEngine::Physics2D)
            TileMapColliderBuilder2D::Build(this, force);
        else
            TileMapColliderBuilder3D::Build(this, force);
        TileMapBuilderUtil::SpawnPrefabs(this, force);
    }
    // The mesh and prefab steps read the flags to skip unchanged chunks, so clearing them any
    // earlier would make those steps miss edits.
    for (TileMapLayer* layer : *layers)
        if (layer != nullptr)
            layer->ClearDirtyFlag();
    if (colorChannel != nullptr)
        colorChannel->ClearDirtyFlag();
    if (collection != nullptr)
        spriteCollectionKey = collection->buildKey;
}

// A map saved with its render objects and a matching collection key is used as it stands. A
// changed key, a collection that needs its own material instances, or lost render data costs a
// forced build at start.
void sk2dTileMap::Awake()
{
    sk2dSpriteCollectionData* collection = get_SpriteCollectionInst();
    bool upToDate =
        collection == nullptr || (collection->buildKey == spriteCollectionKey && !collection->needMaterialInstance);
    // The run-time branch: this build never runs in an editor.
    if (_inEditMode) {
        Debug::LogError(Transil::String::New(("Tilemap " + Transil::String::ToUtf8(get_name()) +
                                              " is still in edit mode. Please fix.Building overhead will be "
                                              "significant.")
                                                 .c_str()));
        EndEditMode();
    } else if (!upToDate) {
        ForceBuild();
    } else if (Alive(spriteCollection) && Alive(data) && !Alive(renderData)) {
        ForceBuild();
    }
}

void sk2dTileMap::OnDestroy()
{
    if (layers != nullptr)
        for (TileMapLayer* layer : *layers)
            if (layer != nullptr)
                layer->DestroyGameData(this);
    sk2dUtil::DestroyImmediate(renderData);
}

int32_t sk2dTileMap::GetTile(int32_t x, int32_t y, int32_t layer)
{
    TileMapLayer* l = LayerAt(layer);
    return l == nullptr ? -1 : l->GetTile(x, y);
}

sk2dTileFlags sk2dTileMap::GetTileFlags(int32_t x, int32_t y, int32_t layer)
{
    TileMapLayer* l = LayerAt(layer);
    return l == nullptr ? sk2dTileFlags::None : l->GetTileFlags(x, y);
}

void sk2dTileMap::SetTile(int32_t x, int32_t y, int32_t layer, int32_t tile)
{
    if (TileMapLayer* l = LayerAt(layer))
        l->SetTile(x, y, tile);
}

void sk2dTileMap::SetTileFlags(int32_t x, int32_t y, int32_t layer, sk2dTileFlags flags)
{
    if (TileMapLayer* l = LayerAt(layer))
        l->SetTileFlags(x, y, flags);
}

void sk2dTileMap::ClearTile(int32_t x, int32_t y, int32_t layer)
{
    if (TileMapLayer* l = LayerAt(layer))
        l->ClearTile(x, y);
}

// The position is first brought into the map's local space. A rectangular map gives fractions of a
// tile: with origin 0 and tile width 2, local x 5 gives 2.5. An isometric map gives whole cell
// numbers instead. The outputs are set even when the answer is false.
bool sk2dTileMap::GetTileFracAtPosition(Vector3 position, float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    if (!Alive(data))
        return false;
    Vector3 size = data->tileSize, origin = data->tileOrigin;
    Vector3 p = get_transform()->get_worldToLocalMatrix().MultiplyPoint(position);
    switch (data->tileType) {
    case TileType::Rectangular:
        x = (p.x - origin.x) / size.x;
        y = (p.y - origin.y) / size.y;
        break;
    case TileType::Isometric: {
        if (size.x == 0.0f)
            return false;
        // The slope of a diamond's edge, against which the corner tests below compare. A tile of 2
        // by 1 gives atan2(1, 1), which is 45 degrees.
        float angle = std::atan2(size.y, size.x * 0.5f);
        x = (p.x - origin.x) / size.x;
        y = (p.y - origin.y) / size.y;
        // Rows are handled in pairs: r numbers the pair, fy is the height within it from 0 to 1,
        // and 2 * r is the even row assumed until a corner test moves the point to an odd one.
        float h = y * 0.5f;
        float r = std::trunc(h);
        float fy = h - r;
        float fx = TileMapFmod(x);
        x = std::trunc(x);
        y = 2.0f * r;
        // In the right half, the top and bottom corners belong to the odd rows above and below.
        // With origin 0 and tiles of 2 by 1, local (1.8, 1.9) gives fx 0.9 and fy 0.95;
        // atan2(0.05, 0.8) is below 45 degrees, so the cell becomes (0, 1).
        if (fx > 0.5f) {
            float dx = (fx - 0.5f) * 2.0f;
            if (fy > 0.5f && std::atan2(1.0f - fy, dx) < angle)
                y += 1.0f;
            else if (fy < 0.5f && std::atan2(fy, dx) < angle)
                y -= 1.0f;
        } else if (fx < 0.5f) {
            // In the left half the neighbouring odd-row cell starts half a tile earlier, so the
            // column drops by one too. Local (2.2, 1.9) with the same tiles starts as (1, 0) and
            // ends as (0, 1), the cell the right-half example reached.
            if (fy > 0.5f && std::atan2(fy - 0.5f, fx * 2.0f) > angle) {
                y += 1.0f;
                x -= 1.0f;
            }
            if (fy < 0.5f && std::atan2(fy, (0.5f - fx) * 2.0f) < angle) {
                y -= 1.0f;
                x -= 1.0f;
            }
        }
        break;
    }
    default:
        x = 0.0f;
        y = 0.0f;
        return false;
    }
    // A NaN from a zero tile size fails these comparisons and so counts as outside.
    return x >= 0.0f && x < float(width) && y >= 0.0f && y < float(height);
}

// The conversion cuts toward zero, so a fraction of -0.5 becomes cell 0. Callers must go by the
// returned bool, not by the cell numbers, to learn whether the position is on the map.
bool sk2dTileMap::GetTileAtPosition(Vector3 position, int32_t& x, int32_t& y)
{
    float fx = 0.0f, fy = 0.0f;
    bool inside = GetTileFracAtPosition(position, fx, fy);
    // Far outside the map the fractions leave the int range; those positions are outside anyway.
    x = std::isfinite(fx) && std::fabs(fx) < 2.0e9f ? int32_t(fx) : -1;
    y = std::isfinite(fy) && std::fabs(fy) < 2.0e9f ? int32_t(fy) : -1;
    return inside;
}

Vector3 sk2dTileMap::GetTilePosition(int32_t x, int32_t y)
{
    Vector3 size = Alive(data) ? data->tileSize : Vector3{0, 0, 0};
    Vector3 origin = Alive(data) ? data->tileOrigin : Vector3{0, 0, 0};
    // Odd isometric rows sit half a tile to the right. With origin 0 and tiles of 2 by 1, cell (3,
    // 1) lies at local x 2 * 3.5 = 7, y 1.
    float s = Alive(data) && data->tileType == TileType::Isometric && (y & 1) != 0 ? 0.5f : 0.0f;
    Vector3 local{origin.x + size.x * (float(x) + s), origin.y + size.y * float(y), 0};
    return get_transform()->get_localToWorldMatrix().MultiplyPoint(local);
}

int32_t sk2dTileMap::GetTileIdAtPosition(Vector3 position, int32_t layer)
{
    if (LayerAt(layer) == nullptr)
        return -1;
    int32_t x = 0, y = 0;
    if (!GetTileAtPosition(position, x, y))
        return -1;
    return GetTile(x, y, layer);
}

TileMapTileInfo* sk2dTileMap::GetTileInfoForTileId(int32_t tileId)
{
    return Alive(data) ? data->GetTileInfoForSprite(tileId) : nullptr;
}

Color sk2dTileMap::GetInterpolatedColorAtPosition(Vector3 position)
{
    Vector3 p = get_transform()->get_worldToLocalMatrix().MultiplyPoint(position);
    // Without colour data the answer is white, which leaves a tint unchanged; clearColor is the
    // answer once a channel exists but has nothing for this spot.
    if (colorChannel == nullptr || colorChannel->get_IsEmpty() || !Alive(data))
        return Color{1, 1, 1, 1};
    Vector3 size = data->tileSize, origin = data->tileOrigin;
    float fx = std::trunc((p.x - origin.x) / size.x), fy = std::trunc((p.y - origin.y) / size.y);
    // Written as a negated test so that a NaN also ends here, before the conversion to int.
    if (!(fx >= 0.0f && fx < float(width) && fy >= 0.0f && fy < float(height)))
        return colorChannel->clearColor;
    int32_t x = int32_t(fx), y = int32_t(fy);
    int32_t i = 0;
    ColorChunk* chunk = colorChannel->FindChunkAndCoordinate(x, y, i);
    // A chunk stores corners, one more per row than it has tiles: 32 tiles need 33. Adding the
    // stride therefore gives the corner one row up, and the test below makes sure the farthest of
    // the four exists.
    int32_t stride = partitionSizeX + 1;
    if (chunk == nullptr || chunk->get_Empty() || i + stride + 1 >= chunk->colors->Length())
        return colorChannel->clearColor;
    Color c00 = Color32::op_ImplicitToColor((*chunk->colors)[i]);
    Color c10 = Color32::op_ImplicitToColor((*chunk->colors)[i + 1]);
    Color c01 = Color32::op_ImplicitToColor((*chunk->colors)[i + stride]);
    Color c11 = Color32::op_ImplicitToColor((*chunk->colors)[i + stride + 1]);
    // The position within the cell weighs the corners: first along x on the lower and upper edge,
    // then along y between the two results.
    float tx = (p.x - (float(x) * size.x + origin.x)) / size.x;
    float ty = (p.y - (float(y) * size.y + origin.y)) / size.y;
    return Color::Lerp(Color::Lerp(c00, c10, tx), Color::Lerp(c01, c11, tx), ty);
}

bool sk2dTileMap::UsesSpriteCollection(sk2dSpriteCollectionData* collection)
{
    if (!Alive(spriteCollection))
        return false;
    return VexilEngine::Object::CompareBaseObjects(collection, spriteCollection) ||
           VexilEngine::Object::CompareBaseObjects(collection, spriteCollection->get_inst());
}

void sk2dTileMap::DestroyMesh(Mesh* mesh) { sk2dUtil::DestroyImmediate(mesh); }

int32_t sk2dTileMap::GetTilePrefabsListCount() { return tilePrefabsList == nullptr ? 0 : tilePrefabsList->get_Count(); }

void sk2dTileMap::GetTilePrefabsListItem(int32_t index, int32_t& x, int32_t& y, int32_t& layer, GameObject*& instance)
{
    TilemapPrefabInstance* item = Transil::CheckNull(tilePrefabsList)->get_Item(index);
    x = item->x;
    y = item->y;
    layer = item->layer;
    instance = item->instance;
}

// The four lists run in parallel and the instance list sets the count, so the others need at least
// as many entries. A new list replaces the old one, which stays readable while callers are still
// collecting.
void sk2dTileMap::SetTilePrefabsList(Transil::List<int32_t>* xs, Transil::List<int32_t>* ys,
                                     Transil::List<int32_t>* layerList, Transil::List<GameObject*>* instances)
{
    int32_t count = instances->get_Count();
    tilePrefabsList = Transil::List<TilemapPrefabInstance*>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        auto* item = Transil::New<TilemapPrefabInstance>();
        item->x = xs->get_Item(i);
        item->y = ys->get_Item(i);
        item->layer = layerList->get_Item(i);
        item->instance = instances->get_Item(i);
        tilePrefabsList->Add(item);
    }
}

void sk2dTileMap::EndEditMode()
{
    // Cleared before the build, because BuildWith makes colliders and prefab instances only
    // outside edit mode. The prefabs root is destroyed after it, once the build has moved reused
    // instances back under their chunks.
    _inEditMode = false;
    SetPrefabsRootActive(true);
    ForceBuild();
    if (Alive(prefabsRoot)) {
        VexilEngine::Object::DestroyImmediate(prefabsRoot);
        prefabsRoot = nullptr;
    }
}

void sk2dTileMap::SetPrefabsRootActive(bool active)
{
    if (Alive(prefabsRoot))
        sk2dUtil::SetActive(prefabsRoot, active);
}

void sk2dTileMap::ClearSpawnedInstances()
{
    if (layers == nullptr)
        return;
    // Moves instances worth keeping under the prefabs root first; whatever is still under a chunk
    // afterwards is destroyed below.
    TileMapBuilderUtil::HideTileMapPrefabs(this);
    for (TileMapLayer* layer : *layers) {
        if (layer == nullptr)
            continue;
        for (int32_t c = 0; c < layer->ChunkCount(); ++c) {
            SpriteChunk* chunk = (*layer->spriteChannel->chunks)[c];
            if (!Alive(chunk->gameObject))
                continue;
            Transform* t = chunk->gameObject->get_transform();
            // Children are collected before the first is destroyed, since destroying one changes
            // the child list being walked.
            std::vector<Transform*> children;
            for (int32_t i = 0; i < t->get_childCount(); ++i)
                children.push_back(t->GetChild(i));
            for (Transform* child : children)
                sk2dUtil::DestroyImmediate(child->get_gameObject());
        }
    }
}

// Lists the methods registered with the script runtime. Those with reference parameters, such as
// GetTileAtPosition, are not among them and are called from C++ directly.
TRANSIL_DEFINE_CLASS(sk2dTileMap, "", "sk2dTileMap", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(get_Editor__SpriteCollection);
    TRANSIL_METHOD(set_Editor__SpriteCollection);
    TRANSIL_METHOD(get_SpriteCollectionInst);
    TRANSIL_METHOD(get_AllowEdit);
    TRANSIL_METHOD(Build);
    TRANSIL_METHOD(ForceBuild);
    TRANSIL_METHOD(BuildWith);
    TRANSIL_METHOD(GetTile);
    TRANSIL_METHOD(GetTileFlags);
    TRANSIL_METHOD(SetTile);
    TRANSIL_METHOD(SetTileFlags);
    TRANSIL_METHOD(ClearTile);
    TRANSIL_METHOD(GetTilePosition);
    TRANSIL_METHOD(GetTileIdAtPosition);
    TRANSIL_METHOD(GetTileInfoForTileId);
    TRANSIL_METHOD(GetInterpolatedColorAtPosition);
    TRANSIL_METHOD(UsesSpriteCollection);
    TRANSIL_METHOD(TouchMesh);
    TRANSIL_METHOD(DestroyMesh);
    TRANSIL_METHOD(GetTilePrefabsListCount);
    TRANSIL_METHOD(EndEditMode);
    TRANSIL_METHOD(ClearSpawnedInstances);
    TRANSIL_METHOD(SetPrefabsRootActive);
}

}  // namespace SpriteToolkit
