/*
 * Deals the match board and turns its cells into world positions. Init places the board, takes one
 * match preventer and has CreateTiles fill TileArray with tiles waiting off screen; the
 * DoSpawnJuice coroutine then flies them in and returns that preventer as its last act. During the
 * flight DoNotAcquire keeps each tile's own gliding out of the way. Afterwards tiles ask
 * GetPhysicalPositionFor where they belong, and the current scroller may answer in place of the
 * cell. The layout sizes and GridOrigin must be set before any position is asked for.
 */
#include "Game/Run/Board/TheGrid.h"

#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/Matching/MatchHandler.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Game {

using Packages::HashTween;
using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(TheGrid, "", "TheGrid", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(CurrentScroller).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(handler).Flags(Transil::kFieldPublic);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(CreateTiles);
    TRANSIL_METHOD(DoSpawnJuice);
    // The tweens below name this method and RestoreToHome as text, so renaming either one means
    // changing those strings too.
    TRANSIL_METHOD(ShakeOnArrival);
    TRANSIL_METHOD(RestoreToHome);
    TRANSIL_METHOD(GetRandomSpawnPoint);
    TRANSIL_METHOD(GetPhysicalPositionForLogical);
    TRANSIL_METHOD(GetPhysicalPositionFor);
    TRANSIL_METHOD(GetRow);
    TRANSIL_METHOD(GetColumn);
    TRANSIL_METHOD(GetGridOrigin);
    TRANSIL_METHOD(HexlyScrollerReturned);
    TRANSIL_METHOD(GetTileAt);
    TRANSIL_METHOD(SetTileAt);
    TRANSIL_METHOD(GetAllBlocksOfType);
    TRANSIL_METHOD(Update);
}

// When set, tiles glide to their cells at a tenth of the usual speed (see Tile::DoAcquire).
bool TheGrid::GridDebug = false;
TheGrid* TheGrid::instance = nullptr;

namespace {

Transil::String* GridKey(const char* text) { return Transil::String::New(text); }

// Removes the tile whose cell a special takes over. It is moved far away before Destroy, so it is
// out of sight even if the object lives on until the frame ends. An empty cell passes null, which
// is ignored.
void GridDestroyReplaced(Tile* replaced)
{
    if (!Alive(replaced))
        return;
    replaced->get_transform()->set_position(Vector3{1000, 1000, 1000});
    Object::Destroy(replaced->get_gameObject());
}

bool GridKnownSpecial(SpecialType type) { return IsKnownSpecial(type); }

}  // namespace

// The board found is kept until it is no longer alive, then searched for again. The search can
// come back with nothing, so a caller that may run without a board has to test the result, as
// Tile::DoAcquire does.
TheGrid* TheGrid::Get()
{
    if (!Alive(instance))
        instance = Object::FindObjectOfType<TheGrid>();
    return instance;
}

void TheGrid::Init()
{
    ++m_Builds;
    TileGen = TileGenerator::Get();
    handler = MatchHandler::Get();
    refiller = Object::FindObjectOfType<GridRefiller>();
    // The generator and the tile prefab are required: without them no board can be dealt.
    RunPrefabs* prefabs = RunPrefabs::Get();
    if (!Alive(TileGen) || !Alive(prefabs) || !Alive(prefabs->TilePrefab)) {
        VexilEngine::Debug::LogError(
            GridKey("The board cannot be laid out without its tile generator and tile prefab"));
        return;
    }
    get_transform()->set_position(Locator::GridLivePosition());
    GridOrigin = Locator::GridOrigin();
    if (!Locator::Portrait())
        TileSize *= 0.9f;
    // Any count left standing is dropped, and the board then takes one of its own. DoSpawnJuice
    // returns it, so matching stays blocked from here until the opening flight is over.
    MatchPreventionSemaphore::semaphoreCount = 0;
    MatchPreventionSemaphore::RaiseMatchPreventer();
    CreateTiles();
    if (Alive(TopMask))
        TopMask->get_transform()->set_localPosition(Locator::TopMaskPosition());
    if (Alive(RightMask))
        RightMask->get_transform()->set_localPosition(Locator::RightMaskPosition());
    if (Alive(BottomMask))
        BottomMask->get_transform()->set_localPosition(Locator::BottomMaskPosition());
    if (Alive(LeftMask))
        LeftMask->get_transform()->set_localPosition(Locator::LeftMaskPosition());
    // Started last, because the coroutine needs the tiles from CreateTiles and the final origin
    // and tile size to work out where each one lands.
    StartCoroutine(DoSpawnJuice());
}

// In portrait the cells in use are 0 to 5 by 0 to 7, inside an array of 7 by 9. Column 6 and row 8
// get no tile from CreateTiles, so code that walks the whole array must expect null there.
void TheGrid::SetUpArray()
{
    const bool portrait = Locator::Portrait();
    GridX = portrait ? 6 : 8;
    GridY = portrait ? 8 : 6;
    TileArray = Transil::Array2D<Tile*>::New(GridX + 1, GridY + 1);
}

void TheGrid::CreateTiles()
{
    SetUpArray();
    TileGenerator* gen = Transil::CheckNull(TileGen);
    for (int32_t x = 0; x < GridX; ++x)
        for (int32_t y = 0; y < GridY; ++y) {
            Tile* tile = gen->GenerateTile(false, nullptr, SpecialType::NoSpecial);
            tile->SetCell(x, y);
            (*TileArray)(x, y) = tile;
            tile->get_transform()->set_position(GetRandomSpawnPoint());
            // Without this the tile's own Update would start gliding it to its cell before its
            // wave is due.
            tile->DoNotAcquire = true;
        }
    Filter* filter = Filter::Get();
    // Opening matches stay only if a living filter allows them; with no filter they are removed.
    if (!(Alive(filter) && filter->AllowInitialMatches())) {
        MatchHelper* matcher = MatchHelper::Find();
        if (Alive(matcher)) {
            // Each round rerolls the whole board, not just the matched tiles, then looks for
            // matches again, since new kinds can form new matches. The bounds are inclusive to
            // cover the spare column and row, whose null cells are skipped.
            while (matcher->RecalculateMatches(true)->Count() > 0)
                for (int32_t x = 0; x <= GridX; ++x)
                    for (int32_t y = 0; y <= GridY; ++y)
                        if (Tile* tile = (*TileArray)(x, y); tile != nullptr)
                            gen->RerollTile(tile);
        }
    }
    // Comes after the rerolling, so a saved special is never rerolled into something else.
    PlaceSavedSpecials();
}

// Moves the profile's saved specials onto the board, each replacing an ordinary tile in a random
// cell. The list is spent by this: it is emptied after the loop, including entries that were
// skipped or found no room, and the profile is flushed.
void TheGrid::PlaceSavedSpecials()
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player) || player->data == nullptr)
        return;
    Transil::List<SpecialType>* saved = player->data->savedItems;
    if (saved != nullptr) {
        // The profile is outside input: unknown kinds are skipped, and no more are placed than kMostSavedSpecials
        // or the cells without a special, so the cell search below always finds one and a long list cannot loop.
        int32_t free = 0;
        for (int32_t x = 0; x < GridX; ++x)
            for (int32_t y = 0; y < GridY; ++y)
                if (Tile* tile = (*TileArray)(x, y); tile == nullptr || tile->SpecialType == SpecialType::NoSpecial)
                    ++free;
        int32_t placed = 0;
        for (int32_t i = 0; i < saved->Count(); ++i) {
            const SpecialType type = saved->get_Item(i);
            if (!GridKnownSpecial(type)) {
                VexilEngine::Debug::LogWarning(
                    Transil::String::Concat(GridKey("Skipping a saved special of unknown kind "),
                                            Transil::String::New(std::to_string(static_cast<int32_t>(type)).c_str())));
                continue;
            }
            // Each special placed uses up one of the free cells counted above. With 3 free cells,
            // the fourth known special stops here instead of searching a board that has no cell
            // left for it.
            if (placed >= kMostSavedSpecials || placed >= free) {
                VexilEngine::Debug::LogWarning(GridKey("No room on the board for more saved specials"));
                break;
            }
            Tile* special = TileGen->GenerateSpecialOfType(type);
            int32_t x = 0;
            int32_t y = 0;
            // Draws cells until one holds no special. With 47 of 48 cells taken this needs 48
            // draws on average, which is acceptable for a step done once per board.
            do {
                x = VexilEngine::Random::Range(0, GridX);
                y = VexilEngine::Random::Range(0, GridY);
            } while ((*TileArray)(x, y) != nullptr && (*TileArray)(x, y)->SpecialType != SpecialType::NoSpecial);
            special->SetCell(x, y);
            GridDestroyReplaced((*TileArray)(x, y));
            (*TileArray)(x, y) = special;
            special->get_transform()->set_position(GetRandomSpawnPoint());
            special->DoNotAcquire = true;
            ++placed;
        }
        saved->Clear();
    }
    player->Flush();
}

// Flies the tiles in, wave by wave. Input and matching are held for the whole flight, and the
// tiles get their own gliding back only after the last wave has had time to land.
Transil::Enumerator TheGrid::DoSpawnJuice()
{
    MainInputManager* input = MainInputManager::Get();
    if (Alive(input))
        input->ForceNoInput = true;
    // The frame's wait puts the search below after the destruction of tiles that specials
    // replaced, so those are not dealt into the waves.
    co_yield nullptr;
    Transil::Array<Tile*>* found = Object::FindObjectsOfType<Tile>();
    // Shuffled by a key per tile drawn from the game's seeded generator (the run replays exactly).
    std::vector<std::pair<float, Tile*>> keyed;
    for (Tile* tile : *found)
        keyed.emplace_back(VexilEngine::Random::get_value(), tile);
    // Only the drawn keys are compared, and equal keys keep the order in which the tiles were
    // found. Comparing the pointers as well would let memory addresses decide the order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto* tiles = TileList::New();
    for (const auto& entry : keyed)
        tiles->Add(entry.second);
    const int32_t spawnGroups = VexilEngine::Random::Range(4, 6);
    float totalBunchDelay = 0.0f;
    for (int32_t i = 0; i < spawnGroups; ++i) {
        // With 48 tiles and 5 waves, 48 / 5 gives 9 per wave: the starts are 0, 9, 18, 27 and 36,
        // and the last wave takes the remaining 12.
        const int32_t first = WaveStart(i, spawnGroups, tiles->Count());
        const int32_t count = WaveSize(i, spawnGroups, tiles->Count());
        const float thisGroupDelay =
            VexilEngine::Random::Range(static_cast<float>(i + 1) * 0.305f, static_cast<float>(i + 1) * 0.325f);
        // Each delay counts from the same moment, so the last one is the longest and nothing is
        // summed. The ranges do not overlap: wave 1 leaves by 0.325 s, wave 2 no sooner than 0.61
        // s.
        totalBunchDelay = thisGroupDelay;
        if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
            jukebox->PlayDelayed(GridKey("SwishIn"), 1.0f, thisGroupDelay);
        for (int32_t k = first; k < first + count; ++k) {
            Tile* tile = tiles->get_Item(k);
            if (!Alive(tile))
                continue;
            const Vector3 target = GetPhysicalPositionFor(tile);
            // Every tile flies at 80 units a second, so one 16 units away takes 0.2 s and the
            // tiles of a wave land at slightly different times.
            const float time = Vector3::Distance(tile->get_transform()->get_position(), target) / 80.0f;
            HashTween::MoveTo(
                tile->get_gameObject(),
                HashTween::HashOf(GridKey("time"), Transil::BoxValue(time), GridKey("easeType"), GridKey("easeInSine"),
                                  GridKey("position"), Transil::BoxValue(target), GridKey("delay"),
                                  Transil::BoxValue(thisGroupDelay), GridKey("oncomplete"), GridKey("ShakeOnArrival"),
                                  GridKey("oncompletetarget"), get_gameObject()));
        }
    }
    // The extra half second covers a flight of up to 40 units by the last wave. Giving the tiles
    // their gliding back earlier would set two movements against each other.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(totalBunchDelay + 0.5f);
    for (Tile* tile : *tiles)
        if (Alive(tile))
            tile->DoNotAcquire = false;
    ThePlayer* player = ThePlayer::Get();
    // Until tutorial step 2 is done, input stays blocked when this coroutine ends.
    if (Alive(input) && Alive(player) && player->HasDoneTutorial(2))
        input->ForceNoInput = false;
    MatchPreventionSemaphore::ReturnMatchPreventer();
}

// Runs once for each tile that lands, so shakes can overlap within a wave.
void TheGrid::ShakeOnArrival()
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayTileArrival();
    static const Vector3 kAmounts[4] = {{0.2f, 0, 0}, {-0.2f, 0, 0}, {0, 0.2f, 0}, {0, -0.2f, 0}};
    const Vector3 amount = kAmounts[VexilEngine::Random::Range(0, 4)];
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    if (!Alive(camera))
        return;
    HashTween::ShakePosition(camera->get_gameObject(),
                             HashTween::HashOf(GridKey("amount"), Transil::BoxValue(amount), GridKey("time"),
                                               Transil::BoxValue(0.1f), GridKey("oncomplete"), GridKey("RestoreToHome"),
                                               GridKey("oncompletetarget"), get_gameObject()));
}

// Puts the camera back to a fixed local zero rather than to where the shake began, so overlapping
// shakes cannot add up to a drift. The camera's resting place must therefore be the origin of its
// parent.
void TheGrid::RestoreToHome()
{
    if (VexilEngine::Camera* camera = VexilEngine::Camera::get_main(); Alive(camera))
        camera->get_transform()->set_localPosition(Vector3{0, 0, 0});
}

// Picks a point in the 20 by 20 square around the world origin but outside its inner 16 by 16. The
// start at (0, 0) lies inside, so the loop runs at least once; about 36% of draws pass. One
// coordinate outside is enough: (9, 3) is accepted.
Vector3 TheGrid::GetRandomSpawnPoint()
{
    float x = 0.0f;
    float y = 0.0f;
    while (x >= -8.0f && x < 8.0f && y >= -8.0f && y < 8.0f) {
        x = VexilEngine::Random::Range(-10.0f, 10.0f);
        y = VexilEngine::Random::Range(-10.0f, 10.0f);
    }
    return Vector3{x, y, Layers::Tiles};
}

// In landscape the tile size is 0.9, so cell 3 lies 2.7 units from the origin cell.
Vector3 TheGrid::GetPhysicalPositionForLogical(int32_t x, int32_t y)
{
    const Vector3 p = get_transform()->get_position();
    return Vector3{p.x + GridOrigin.x + static_cast<float>(x) * TileSize,
                   p.y + GridOrigin.y + static_cast<float>(y) * TileSize, Layers::Tiles};
}

Vector3 TheGrid::GetPhysicalPositionFor(Tile* tile)
{
    // A tile held by the scroller is drawn where the scroller puts it, though its logical cell has
    // not changed.
    if (Alive(CurrentScroller) && CurrentScroller->IncludesTile(tile))
        return CurrentScroller->GetModdedPhysicalPositionFor(tile);
    IntVector2* cell = tile->get_LogicalPosition();
    return GetPhysicalPositionForLogical(cell->x, cell->y);
}

// Empty cells go into the list as null, so an entry's index is its x. GetColumn does the same with
// y.
TileList* TheGrid::GetRow(int32_t y)
{
    auto* row = TileList::New();
    for (int32_t x = 0; x < GridX; ++x)
        row->Add((*TileArray)(x, y));
    return row;
}

TileList* TheGrid::GetColumn(int32_t x)
{
    auto* column = TileList::New();
    for (int32_t y = 0; y < GridY; ++y)
        column->Add((*TileArray)(x, y));
    return column;
}

Vector3 TheGrid::GetGridOrigin() { return get_transform()->get_position() + GridOrigin; }

// A scroller that is no longer the current one changes nothing, so a late return cannot drop its
// successor.
void TheGrid::HexlyScrollerReturned(HexlyScroller* s)
{
    if (CurrentScroller == s)
        CurrentScroller = nullptr;
}

// Empty cells are left out here. The list is a new one, so the caller may change the board while
// walking it.
TileList* TheGrid::GetAllBlocksOfType(TileType type)
{
    auto* found = TileList::New();
    for (int32_t x = 0; x < GridX; ++x)
        for (int32_t y = 0; y < GridY; ++y)
            if (Tile* tile = (*TileArray)(x, y); tile != nullptr && tile->TileType == type)
                found->Add(tile);
    return found;
}

}  // namespace Game
