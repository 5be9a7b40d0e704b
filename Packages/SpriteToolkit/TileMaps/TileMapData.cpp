/*
 * Holds a tile map's contents: layer and tile records, tile ids and corner colours, the latter two
 * split into chunks that get storage on first write. Reads and writes translate map coordinates
 * into a chunk and an offset, and writes mark the chunk dirty. The Optimize methods release chunks
 * that hold nothing but the default, and ClearDirtyFlag ends a round of changes once the builders
 * have seen it. A SpriteChunk also owns the engine objects built from its tiles and destroys them
 * on request. The definitions at the end describe these types to the Transil runtime.
 */
#include "Packages/SpriteToolkit/TileMaps/TileMap.h"

#include "Packages/SpriteToolkit/ToolkitUtil.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <algorithm>

using namespace VexilEngine;

// The flags occupy bits 24 to 26 and share one integer with the tile id: tile 5 flipped in x is
// stored as 0x1000005.
TRANSIL_DEFINE_ENUM(SpriteToolkit::sk2dTileFlags, "", "sk2dTileFlags", "Packages")
{
    b.Value("None", 0);
    b.Value("FlipX", 0x1000000);
    b.Value("FlipY", 0x2000000);
    b.Value("Rot90", 0x4000000);
}
// EditMode and ForceBuild are separate bits and can be combined.
TRANSIL_DEFINE_ENUM(SpriteToolkit::TileMapBuildFlags, "", "sk2dTileMap/BuildFlags", "Packages")
{
    b.Value("Default", 0);
    b.Value("EditMode", 1);
    b.Value("ForceBuild", 2);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::TileType, "", "sk2dTileMapData/TileType", "Packages")
{
    b.Value("Rectangular", 0);
    b.Value("Isometric", 1);
}
// Bit 0 chooses top over bottom, bit 1 right over left.
TRANSIL_DEFINE_ENUM(SpriteToolkit::TileSortMethod, "", "sk2dTileMapData/SortMethod", "Packages")
{
    b.Value("BottomLeft", 0);
    b.Value("TopLeft", 1);
    b.Value("BottomRight", 2);
    b.Value("TopRight", 3);
}

namespace SpriteToolkit {

namespace {
// Gives an array of length 0 instead of null, so that fresh objects can be measured and looped
// over without a null test.
template <class T>
Transil::Array<T>* TileDataEmpty()
{
    return Transil::Array<T>::New(0);
}

// Exact match in all four channels; a difference in alpha alone keeps a colour chunk from being
// released.
bool TileDataSameColor(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

// ---- records and data ----

void TileMapLayerInfo::Ctor()
{
    // Defaults for an added layer. InitLayers sets z back to 0 for the first one.
    useColor = true;
    generateCollider = true;
    z = 0.1f;
    sortingLayerName = Transil::String::New("");
}

void TileMapTileInfo::Ctor() { stringVal = Transil::String::New(""); }

// The layer list starts empty; the first call that asks for layers fills in a default one.
void sk2dTileMapData::Ctor()
{
    tilePrefabs = TileDataEmpty<GameObject*>();
    tileInfo = TileDataEmpty<TileMapTileInfo*>();
    tileMapLayers = Transil::List<TileMapLayerInfo*>::New();
}

// Never returns 0, since a missing or empty list is first given a default layer. Calling this
// getter can therefore change the data.
int32_t sk2dTileMapData::get_NumLayers()
{
    if (tileMapLayers == nullptr || tileMapLayers->get_Count() == 0)
        InitLayers();
    return tileMapLayers->get_Count();
}

Transil::Array<TileMapLayerInfo*>* sk2dTileMapData::get_Layers()
{
    if (tileMapLayers == nullptr || tileMapLayers->get_Count() == 0)
        InitLayers();
    return tileMapLayers->ToArray();
}

// Counts through get_NumLayers first, which guarantees that the list exists. The collider builders
// skip a layer when they get null for an index out of range.
TileMapLayerInfo* sk2dTileMapData::LayerInfoAt(int32_t i)
{
    int32_t count = get_NumLayers();
    return i >= 0 && i < count ? tileMapLayers->get_Item(i) : nullptr;
}

// Starts a new list, so records in an existing one are dropped. The getters call it only when
// there are none.
void sk2dTileMapData::InitLayers()
{
    tileMapLayers = Transil::List<TileMapLayerInfo*>::New();
    auto* layer = Transil::New<TileMapLayerInfo>();
    layer->name = Transil::String::New("Layer 0");
    layer->hash = kDefaultLayerHash;
    layer->z = 0.0f;
    tileMapLayers->Add(layer);
}

TileMapTileInfo* sk2dTileMapData::GetTileInfoForSprite(int32_t tileId)
{
    if (tileInfo == nullptr || tileId < 0 || tileId >= tileInfo->Length())
        return nullptr;
    return (*tileInfo)[tileId];
}

// Makes the table exactly numTiles long. Records below the new length are kept as the same
// objects, those beyond it are dropped: going from 10 to 4 keeps the first four.
Transil::Array<TileMapTileInfo*>* sk2dTileMapData::GetOrCreateTileInfo(int32_t numTiles)
{
    numTiles = std::max(0, numTiles);
    if (tileInfo == nullptr) {
        tileInfo = Transil::Array<TileMapTileInfo*>::New(numTiles);
    } else if (tileInfo->Length() == numTiles) {
        // A table of matching length is returned untouched; the loop that fills empty slots runs
        // only after creating or resizing.
        return tileInfo;
    } else {
        auto* resized = Transil::Array<TileMapTileInfo*>::New(numTiles);
        for (int32_t i = 0; i < std::min(numTiles, tileInfo->Length()); ++i)
            (*resized)[i] = (*tileInfo)[i];
        tileInfo = resized;
    }
    for (int32_t i = 0; i < numTiles; ++i)
        if ((*tileInfo)[i] == nullptr)
            (*tileInfo)[i] = Transil::New<TileMapTileInfo>();
    return tileInfo;
}

// Offset as a fraction of a tile. The collider walk applies the x part to odd rows, which gives
// isometric maps their half-tile stagger.
void sk2dTileMapData::GetTileOffset(float& x, float& y)
{
    x = tileType == TileType::Isometric ? 0.5f : 0.0f;
    y = 0.0f;
}

// ---- sprite chunks and layers ----

void SpriteChunk::Ctor()
{
    // BuildForChunk in both collider builders uses this list without a null test, so it has to
    // exist from the start.
    edgeColliders = Transil::List<EdgeCollider2D*>::New();
    spriteIds = TileDataEmpty<int32_t>();
}

// Looks at the same objects that DestroyGameData removes, so it tells whether there is anything to
// destroy.
bool SpriteChunk::get_HasGameData()
{
    return Alive(gameObject) || Alive(mesh) || Alive(meshCollider) || Alive(colliderMesh) ||
           (edgeColliders != nullptr && edgeColliders->get_Count() > 0);
}

void SpriteChunk::DestroyGameData(sk2dTileMap* tileMap)
{
    // Meshes are handed to the tile map's DestroyMesh, while the game object and the colliders are
    // destroyed directly.
    if (Alive(mesh))
        tileMap->DestroyMesh(mesh);
    sk2dUtil::DestroyImmediate(gameObject);
    gameObject = nullptr;
    mesh = nullptr;
    DestroyColliderData(tileMap);
}

// Handles both kinds of collider, so it also works after switching between 3D and 2D. Resetting
// the fields and clearing the list keeps get_HasGameData from seeing destroyed objects.
void SpriteChunk::DestroyColliderData(sk2dTileMap* tileMap)
{
    if (Alive(colliderMesh))
        tileMap->DestroyMesh(colliderMesh);
    sk2dUtil::DestroyImmediate(meshCollider);
    meshCollider = nullptr;
    colliderMesh = nullptr;
    if (edgeColliders != nullptr && edgeColliders->get_Count() > 0) {
        for (int32_t i = 0; i < edgeColliders->get_Count(); ++i)
            sk2dUtil::DestroyImmediate(edgeColliders->get_Item(i));
        edgeColliders->Clear();
    }
}

void SpriteChannel::Ctor() { chunks = TileDataEmpty<SpriteChunk*>(); }
void LayerSprites::Ctor() { spriteIds = TileDataEmpty<int32_t>(); }

void TileMapLayer::Ctor(int32_t newHash, int32_t newWidth, int32_t newHeight, int32_t newDivX, int32_t newDivY)
{
    spriteChannel = Transil::New<SpriteChannel>();
    Init(newHash, newWidth, newHeight, newDivX, newDivY);
}

// Replaces every chunk, so the layer's tiles are lost. Engine objects of the old chunks are not
// destroyed here; call DestroyGameData first if there may be some.
void TileMapLayer::Init(int32_t newHash, int32_t newWidth, int32_t newHeight, int32_t newDivX, int32_t newDivY)
{
    hash = newHash;
    width = newWidth;
    height = newHeight;
    divX = newDivX;
    divY = newDivY;
    // A chunk size below 1 (refused by the map's build) or a negative size gives a layer without chunks.
    bool usable = divX >= 1 && divY >= 1 && width > 0 && height > 0;
    // Rounds up so that a partial chunk covers the remainder: width 100 with divX 32 gives (100 +
    // 31) / 32 = 4 columns. The sum is done in 64 bits because a width near the integer limit
    // would overflow.
    numColumns = usable ? int32_t((int64_t(width) + divX - 1) / divX) : 0;
    numRows = usable ? int32_t((int64_t(height) + divY - 1) / divY) : 0;
    if (spriteChannel == nullptr)
        spriteChannel = Transil::New<SpriteChannel>();
    int64_t count = int64_t(numColumns) * numRows;
    spriteChannel->chunks = Transil::Array<SpriteChunk*>::New(int32_t(count));
    // The chunk objects exist at once, but their tile storage stays empty until a tile is written.
    for (int32_t i = 0; i < int32_t(count); ++i)
        (*spriteChannel->chunks)[i] = Transil::New<SpriteChunk>();
}

// Keeps the current sizes but starts with blank chunks, so it also wipes the layer.
void TileMapLayer::Create()
{
    // The chunks are made too: a layer with missing chunks could not be used.
    Init(hash, width, height, divX, divY);
}

SpriteChunk* TileMapLayer::GetChunk(int32_t x, int32_t y)
{
    // The last test compares with the real array, which in stored data may be shorter than rows
    // times columns. It uses 64 bits to avoid overflow in the product.
    if (x < 0 || y < 0 || x >= numColumns || y >= numRows || int64_t(y) * numColumns + x >= ChunkCount())
        return nullptr;
    return (*spriteChannel->chunks)[y * numColumns + x];
}

// Hands out the chunk's own array, not a copy. Writing to it directly leaves the dirty flag unset.
// The array has length 0 while the chunk has no tiles.
Transil::Array<int32_t>* TileMapLayer::GetChunkData(int32_t x, int32_t y)
{
    SpriteChunk* chunk = GetChunk(x, y);
    return chunk == nullptr ? nullptr : chunk->spriteIds;
}

// Splits a map position into chunk and row-major offset. With 32 x 32 chunks, (35, 2) lies in
// chunk (1, 0) at 3 + 32 * 2 = 67. The limits are the map's size, so the spare cells of a partial
// chunk can't be reached.
SpriteChunk* TileMapLayer::FindChunkAndCoordinate(int32_t x, int32_t y, int32_t& offset)
{
    offset = 0;
    if (x < 0 || y < 0 || x >= width || y >= height || divX < 1 || divY < 1)
        return nullptr;
    SpriteChunk* chunk = GetChunk(x / divX, y / divY);
    offset = (x % divX) + divX * (y % divY);
    return chunk;
}

// Returns false and leaves value alone outside the map, and also for a chunk without storage,
// whose length of 0 fails the offset test.
bool TileMapLayer::GetRawTileValue(int32_t x, int32_t y, int32_t& value)
{
    int32_t offset = 0;
    SpriteChunk* chunk = FindChunkAndCoordinate(x, y, offset);
    if (chunk == nullptr || offset >= Transil::ArrayBase::LengthOf(chunk->spriteIds))
        return false;
    value = (*chunk->spriteIds)[offset];
    return true;
}

// All tile writes end up here. Positions outside the map are ignored. Storage is created even when
// -1 is written, so clearing a blank cell allocates the chunk until an Optimize call releases it.
void TileMapLayer::SetRawTileValue(int32_t x, int32_t y, int32_t value)
{
    int32_t offset = 0;
    SpriteChunk* chunk = FindChunkAndCoordinate(x, y, offset);
    if (chunk == nullptr)
        return;
    CreateChunk(chunk);
    if (offset >= chunk->spriteIds->Length())
        return;  // stored storage of the wrong size: nothing is written past it
    (*chunk->spriteIds)[offset] = value;
    // Set on each successful write, even if the value is unchanged. Without it an unforced
    // collider build would skip the chunk.
    chunk->dirty = true;
}

// Does nothing if storage exists, so tiles already placed survive. New cells must be filled with
// -1, because 0 is a valid tile id.
void TileMapLayer::CreateChunk(SpriteChunk* chunk)
{
    if (Transil::ArrayBase::LengthOf(chunk->spriteIds) != 0)
        return;
    chunk->spriteIds = Transil::Array<int32_t>::New(divX * divY);
    for (int32_t i = 0; i < divX * divY; ++i)
        (*chunk->spriteIds)[i] = -1;
}

// Gives -1 both for an empty cell and for a position outside the layer; callers can't tell these
// apart.
int32_t TileMapLayer::GetRawTile(int32_t x, int32_t y)
{
    int32_t value = -1;
    return GetRawTileValue(x, y, value) ? value : -1;
}

int32_t TileMapLayer::GetTile(int32_t x, int32_t y)
{
    int32_t raw = GetRawTile(x, y);
    // The marker is tested before masking, which would turn -1 into a large tile id.
    return raw == -1 ? -1 : raw & tileMask;
}

sk2dTileFlags TileMapLayer::GetTileFlags(int32_t x, int32_t y)
{
    int32_t raw = GetRawTile(x, y);
    // All bits of -1 are set, so without this test an empty cell would report every flag.
    return raw == -1 ? sk2dTileFlags::None : sk2dTileFlags(raw & flagMask);
}

// Keeps the cell's flags: a cell holding 0x1000005 becomes 0x1000007 for tile 7. Passing -1
// empties the cell, since -1 combined with any flags is still -1. The id itself should carry no
// flag bits.
void TileMapLayer::SetTile(int32_t x, int32_t y, int32_t tile)
{
    SetRawTileValue(x, y, tile | int32_t(GetTileFlags(x, y)));
}

// Replaces the whole set of flags instead of adding to it. Empty cells are left alone, because
// flags without a tile would read as tile 0.
void TileMapLayer::SetTileFlags(int32_t x, int32_t y, sk2dTileFlags flags)
{
    int32_t tile = GetTile(x, y);
    if (tile != -1)
        SetRawTileValue(x, y, int32_t(flags) | tile);
}

void TileMapLayer::ClearTile(int32_t x, int32_t y) { SetRawTileValue(x, y, -1); }

// True only when the layer has no chunks at all; a layer whose cells are all blank is not empty in
// this sense.
bool TileMapLayer::get_IsEmpty() { return ChunkCount() == 0; }

// Counts chunks that are present and not empty, so chunks cleared cell by cell still count until
// they are optimized.
int32_t TileMapLayer::get_NumActiveChunks()
{
    int32_t count = 0;
    for (int32_t i = 0; i < ChunkCount(); ++i)
        if ((*spriteChannel->chunks)[i] != nullptr && !(*spriteChannel->chunks)[i]->get_IsEmpty())
            ++count;
    return count;
}

// A single tile is enough to keep the storage. Otherwise it is swapped for an empty array, and
// reads go on returning -1 as before. The chunk object and its dirty flag stay.
void TileMapLayer::OptimizeChunk(SpriteChunk* chunk)
{
    if (chunk->spriteIds == nullptr)
        return;
    for (int32_t id : *chunk->spriteIds)
        if (id != -1)
            return;
    chunk->spriteIds = TileDataEmpty<int32_t>();
}

void TileMapLayer::Optimize()
{
    for (int32_t i = 0; i < ChunkCount(); ++i)
        if ((*spriteChannel->chunks)[i] != nullptr)
            OptimizeChunk((*spriteChannel->chunks)[i]);
}

// Limited to changed chunks, so it has to run before ClearDirtyFlag; afterwards it would find
// none.
void TileMapLayer::OptimizeIncremental()
{
    for (int32_t i = 0; i < ChunkCount(); ++i)
        if ((*spriteChannel->chunks)[i] != nullptr && (*spriteChannel->chunks)[i]->dirty)
            OptimizeChunk((*spriteChannel->chunks)[i]);
}

// Belongs after the builders have run, because they use the flag to pick the chunks to rebuild.
void TileMapLayer::ClearDirtyFlag()
{
    for (int32_t i = 0; i < ChunkCount(); ++i)
        if ((*spriteChannel->chunks)[i] != nullptr)
            (*spriteChannel->chunks)[i]->dirty = false;
}

void TileMapLayer::DestroyGameData(sk2dTileMap* tilemap)
{
    for (int32_t i = 0; i < ChunkCount(); ++i) {
        SpriteChunk* chunk = (*spriteChannel->chunks)[i];
        if (chunk != nullptr && chunk->get_HasGameData()) {
            // Colliders go while their game object still exists. DestroyGameData asks for the same
            // step again and then finds nothing left to remove. Tile ids are not touched.
            chunk->DestroyColliderData(tilemap);
            chunk->DestroyGameData(tilemap);
        }
    }
}

// ---- colour channel ----

void ColorChunk::Ctor() { colors = TileDataEmpty<Color32>(); }

// Starts out opaque white with no chunks; the first SetColor creates them.
void ColorChannel::Ctor(int32_t newWidth, int32_t newHeight, int32_t newDivX, int32_t newDivY)
{
    clearColor = Color{1, 1, 1, 1};
    Init(newWidth, newHeight, newDivX, newDivY);
}

// Leaves the sizes to a later Init.
void ColorChannel::CtorDefault()
{
    clearColor = Color{1, 1, 1, 1};
    chunks = TileDataEmpty<ColorChunk*>();
}

// Sets up the grid but drops all stored colours. Unlike TileMapLayer::Init it makes no chunks, so
// a map without custom colours carries none. Negative sizes become 0, and a chunk size below 1
// yields a grid with no columns or rows.
void ColorChannel::Init(int32_t newWidth, int32_t newHeight, int32_t newDivX, int32_t newDivY)
{
    width = std::max(0, newWidth);
    height = std::max(0, newHeight);
    bool usable = newDivX >= 1 && newDivY >= 1;
    numColumns = usable ? int32_t((int64_t(width) + newDivX - 1) / newDivX) : 0;
    numRows = usable ? int32_t((int64_t(height) + newDivY - 1) / newDivY) : 0;
    chunks = TileDataEmpty<ColorChunk*>();
    divX = newDivX;
    divY = newDivY;
}

void ColorChannel::Create()
{
    int32_t count = numColumns * numRows;
    chunks = Transil::Array<ColorChunk*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*chunks)[i] = Transil::New<ColorChunk>();
}

// Afterwards GetColor returns clearColor everywhere.
void ColorChannel::Delete() { chunks = TileDataEmpty<ColorChunk*>(); }

ColorChunk* ColorChannel::GetChunk(int32_t x, int32_t y)
{
    if (Transil::ArrayBase::LengthOf(chunks) == 0 || x < 0 || y < 0 || x >= numColumns || y >= numRows ||
        y * numColumns + x >= chunks->Length())
        return nullptr;
    return (*chunks)[y * numColumns + x];
}

// Allocates the chunk's colours whatever is passed for the last parameter. Null still comes back
// for a position outside the grid.
ColorChunk* ColorChannel::GetChunkInit(int32_t x, int32_t y, bool /*init*/)
{
    ColorChunk* chunk = GetChunk(x, y);
    if (chunk != nullptr)
        InitChunk(chunk);
    return chunk;
}

void ColorChannel::InitChunk(ColorChunk* chunk)
{
    if (Transil::ArrayBase::LengthOf(chunk->colors) != 0)
        return;
    // Colours belong to tile corners, so each direction needs one more entry than tiles: a chunk
    // of 2 x 2 tiles stores 3 x 3 = 9. Corners on a border are stored in every chunk that touches
    // them.
    int32_t count = (divX + 1) * (divY + 1);
    chunk->colors = Transil::Array<Color32>::New(count);
    Color32 clear = Color32::op_ImplicitFromColor(clearColor);
    for (int32_t i = 0; i < count; ++i)
        (*chunk->colors)[i] = clear;
}

ColorChunk* ColorChannel::FindChunkAndCoordinate(int32_t x, int32_t y, int32_t& offset)
{
    offset = 0;
    if (!CornerInside(x, y) || divX < 1 || divY < 1 || numColumns < 1 || numRows < 1)
        return nullptr;
    // Clamping puts the map's far edge into the last chunk. With width 4 and divX 2, corner 4
    // would give column 2; it becomes column 1 with x offset 4 - 2 = 2, the last entry of that
    // row.
    int32_t cx = std::clamp(x / divX, 0, numColumns - 1);
    int32_t cy = std::clamp(y / divY, 0, numRows - 1);
    offset = (x - cx * divX) + (y - cy * divY) * (divX + 1);
    return GetChunk(cx, cy);
}

// Falls back to clearColor wherever nothing is stored. A corner shared by two chunks is read from
// the higher one, which works because SetColor writes all copies.
Color ColorChannel::GetColor(int32_t x, int32_t y)
{
    if (get_IsEmpty())
        return clearColor;
    int32_t offset = 0;
    ColorChunk* chunk = FindChunkAndCoordinate(x, y, offset);
    if (chunk == nullptr || chunk->get_Empty() || offset >= chunk->colors->Length())
        return clearColor;  // also storage of another size than the grid's (stored data)
    return Color32::op_ImplicitToColor((*chunk->colors)[offset]);
}

// Writes one chunk's copy of a corner, given in map coordinates, and marks that chunk dirty. The
// row stride is divX + 1, as in FindChunkAndCoordinate.
void ColorChannel::StoreCorner(int32_t cx, int32_t cy, int32_t x, int32_t y, Color32 color)
{
    ColorChunk* chunk = GetChunkInit(cx, cy, false);
    if (chunk == nullptr)
        return;
    int32_t offset = (x - cx * divX) + (y - cy * divY) * (divX + 1);
    if (offset < 0 || offset >= chunk->colors->Length())
        return;
    (*chunk->colors)[offset] = color;
    chunk->set_Dirty(true);
}

void ColorChannel::SetColor(int32_t x, int32_t y, Color color)
{
    if (!CornerInside(x, y) || divX < 1 || divY < 1 || numColumns < 1 || numRows < 1)
        return;
    // The grid is created only when a first colour arrives.
    if (get_IsEmpty())
        Create();
    Color32 c = Color32::op_ImplicitFromColor(color);
    // Subtracting 1 picks the lower chunk for a corner on a border: with divX 2, corner 2 gives (2
    // - 1) / 2 = 0. The test for x + 1 below then covers the upper one.
    int32_t cx = std::max(x - 1, 0) / divX;
    int32_t cy = std::max(y - 1, 0) / divY;
    StoreCorner(cx, cy, x, y, c);
    // True if the corner lies on an inner border with another column behind it; the map's outer
    // edges have no second copy.
    bool onX = x != 0 && x % divX == 0 && cx + 1 < numColumns;
    bool onY = y != 0 && y % divY == 0 && cy + 1 < numRows;
    if (onX)
        StoreCorner(cx + 1, cy, x, y, c);
    if (onY)
        StoreCorner(cx, cy + 1, x, y, c);
    // A corner where four chunks meet also needs the diagonal one. With 2 x 2 chunks on a 4 x 4
    // map, corner (2, 2) is stored at offsets 8, 6, 2 and 0. A missed copy would show up as a
    // colour seam.
    if (onX && onY)
        StoreCorner(cx + 1, cy + 1, x, y, c);
}

void ColorChannel::ClearChunk(ColorChunk* chunk)
{
    Color32 clear = Color32::op_ImplicitFromColor(clearColor);
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(chunk->colors); ++i)
        (*chunk->colors)[i] = clear;
}

void ColorChannel::Clear(Color color)
{
    // Must be set first, since ClearChunk and Optimize both read it. Every stored entry then
    // equals the new default, so Optimize releases all the storage.
    clearColor = color;
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(chunks); ++i)
        if ((*chunks)[i] != nullptr)
            ClearChunk((*chunks)[i]);
    Optimize();
}

// Compares in Color32, the form in which colours are stored, so rounding in the conversion can't
// cause a mismatch. Releasing loses nothing, as GetColor answers with the same clearColor.
void ColorChannel::OptimizeChunk(ColorChunk* chunk)
{
    Color32 clear = Color32::op_ImplicitFromColor(clearColor);
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(chunk->colors); ++i)
        if (!TileDataSameColor((*chunk->colors)[i], clear))
            return;
    chunk->colors = TileDataEmpty<Color32>();
}

void ColorChannel::Optimize()
{
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(chunks); ++i)
        if ((*chunks)[i] != nullptr)
            OptimizeChunk((*chunks)[i]);
}

int32_t ColorChannel::get_NumActiveChunks()
{
    int32_t count = 0;
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(chunks); ++i)
        if ((*chunks)[i] != nullptr && !(*chunks)[i]->get_Empty())
            ++count;
    return count;
}

void ColorChannel::ClearDirtyFlag()
{
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(chunks); ++i)
        if ((*chunks)[i] != nullptr)
            (*chunks)[i]->set_Dirty(false);
}

// Shared form for the records of one namespace: it fixes namespace, base class and type flags, and
// the braces after each use supply the member list.
#define SK2D_TILE_RECORD(T, NAME)                                                                               \
    TRANSIL_DEFINE_RECORD(T, "sk2dRuntime.TileMap", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, \
                          Reference, Transil::kClassPublic | Transil::kClassSerializable)

SK2D_TILE_RECORD(TileMapLayerInfo, "LayerInfo") { TRANSIL_CONSTRUCTOR(Ctor); }
SK2D_TILE_RECORD(TileMapTileInfo, "TileInfo") { TRANSIL_CONSTRUCTOR(Ctor); }
// Spelled out in full because its namespace is empty, while the macro above fixes one.
TRANSIL_DEFINE_RECORD(TilemapPrefabInstance, "", "TilemapPrefabInstance", "Packages",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
}
SK2D_TILE_RECORD(SpriteChunk, "SpriteChunk")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Dirty);
    TRANSIL_METHOD(set_Dirty);
    TRANSIL_METHOD(get_IsEmpty);
    TRANSIL_METHOD(get_HasGameData);
    TRANSIL_METHOD(DestroyGameData);
    TRANSIL_METHOD(DestroyColliderData);
}
SK2D_TILE_RECORD(SpriteChannel, "SpriteChannel") { TRANSIL_CONSTRUCTOR(Ctor); }
SK2D_TILE_RECORD(LayerSprites, "LayerSprites") { TRANSIL_CONSTRUCTOR(Ctor); }
// Lists the methods by name, so renaming one has to be repeated here. Helpers such as
// FindChunkAndCoordinate, CreateChunk and OptimizeChunk are not listed.
SK2D_TILE_RECORD(TileMapLayer, "Layer")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(Create);
    TRANSIL_METHOD(GetChunk);
    TRANSIL_METHOD(GetChunkData);
    TRANSIL_METHOD(GetRawTile);
    TRANSIL_METHOD(SetRawTile);
    TRANSIL_METHOD(GetTile);
    TRANSIL_METHOD(GetTileFlags);
    TRANSIL_METHOD(SetTile);
    TRANSIL_METHOD(SetTileFlags);
    TRANSIL_METHOD(ClearTile);
    TRANSIL_METHOD(get_IsEmpty);
    TRANSIL_METHOD(get_NumActiveChunks);
    TRANSIL_METHOD(Optimize);
    TRANSIL_METHOD(OptimizeIncremental);
    TRANSIL_METHOD(ClearDirtyFlag);
    TRANSIL_METHOD(DestroyGameData);
}
SK2D_TILE_RECORD(ColorChunk, "ColorChunk")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Dirty);
    TRANSIL_METHOD(set_Dirty);
    TRANSIL_METHOD(get_Empty);
}
SK2D_TILE_RECORD(ColorChannel, "ColorChannel")
{
    // Two constructors are registered: one without sizes, and one that takes them and calls Init.
    TRANSIL_CONSTRUCTOR(CtorDefault);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(get_IsEmpty);
    TRANSIL_METHOD(Create);
    TRANSIL_METHOD(Delete);
    TRANSIL_METHOD(GetChunk);
    TRANSIL_METHOD(InitChunk);
    TRANSIL_METHOD(GetColor);
    TRANSIL_METHOD(SetColor);
    TRANSIL_METHOD(ClearChunk);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(Optimize);
    TRANSIL_METHOD(get_NumActiveChunks);
    TRANSIL_METHOD(ClearDirtyFlag);
}

// Derives from ScriptableObject, unlike the plain records above. LayerInfoAt and GetTileOffset are
// not registered and serve C++ callers such as the collider builders.
TRANSIL_DEFINE_CLASS(sk2dTileMapData, "", "sk2dTileMapData", "Packages", VexilEngine::ScriptableObject)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_NumLayers);
    TRANSIL_METHOD(get_Layers);
    TRANSIL_METHOD(InitLayers);
    TRANSIL_METHOD(GetTileInfoForSprite);
    TRANSIL_METHOD(GetOrCreateTileInfo);
}

}  // namespace SpriteToolkit
