/*
 * Builds a playable match board in code and drives it for tests. SetUp clears the statics and
 * seeds the random sources; a test then calls MakeScene, which creates the player, templates,
 * prefabs and board components and keeps them in the fixture's fields. LayOut, Letters, Settle and
 * BoardIsLegal read those fields, so they need MakeScene first. Boards go in and come out as rows
 * of letters, top row first. Drags and waits step the engine themselves through FramesAt60.
 */
#include "Game/Run/TestSupport/BoardTestSupport.h"
#include "Game/Profile/ProfilePrefabs.h"

#include "Game/Framework/GameEnums.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/RollChart.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/Fricter.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/Matching/MatchActions.h"
#include "Game/Run/Matching/MatchHandler.h"
#include "Game/Run/Matching/MatchHelper.h"

#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Random.h"
#include "Platform/Transil/String.h"

#include <set>

namespace BoardTest {

using namespace Game;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

// MakeScene makes one prefab for each kind listed here.
const SpecialType kBoardSpecialKinds[12] = {
    SpecialType::Spell_Fireball, SpecialType::Spell_FlashFreeze, SpecialType::Spell_Shock, SpecialType::Spell_Shell,
    SpecialType::Bomb_Sword,     SpecialType::Bomb_Key,          SpecialType::Bomb_Staff,  SpecialType::Bomb_Crate,
    SpecialType::Spell_Arrow,    SpecialType::Spell_Tomato,      SpecialType::Spell_Fish,  SpecialType::Spell_Chicken};

namespace {

Transil::String* BoardS(const char* text) { return Transil::String::New(text); }

// Every kind but the sword, key and staff bombs gives Crate, even one that is no bomb, so
// MakeScene calls this only for kinds in the bomb range.
TileType BoardBombType(SpecialType kind)
{
    switch (kind) {
    case SpecialType::Bomb_Sword:
        return TileType::Sword;
    case SpecialType::Bomb_Key:
        return TileType::Key;
    case SpecialType::Bomb_Staff:
        return TileType::Staff;
    default:
        return TileType::Crate;
    }
}

// These statics outlive the objects of a test: a kept pointer, a raised semaphore count or a held
// lock would leak into the next one. A new static that the board code relies on needs its line
// here.
void BoardResetStatics()
{
    TheGrid::instance = nullptr;
    TheGrid::GridDebug = false;
    TileGenerator::instance = nullptr;
    TileGenerator::_tileNumber = 0;
    MatchHandler::instance = nullptr;
    JustInTimeMatcher::instance = nullptr;
    MatchToActioner::instance = nullptr;
    Fricter::instance = nullptr;
    QuestObserver::instance = nullptr;
    InteractionController::instance = nullptr;
    PrefabManager::instance = nullptr;
    RunPrefabs::instance = nullptr;
    MainInputManager::instance = nullptr;
    ThePlayer::instance = nullptr;
    ThePlayer::IgnoreTutorials = false;
    Repository::ClearCache();
    MatchPreventionSemaphore::semaphoreCount = 0;
    Tile::GlobalAcquireLock = false;
    GridDebugChecker::ForceChecks = false;
}

}  // namespace

void BoardEngineTest::SetUp()
{
    GameEngineTest::SetUp();
    // A fatal failure in the base only returns from the base's own function, so it has to be asked
    // for here before going on.
    if (HasFatalFailure())
        return;
    BoardResetStatics();
    VexilEngine::Time::set_timeScale(1.0f);
    // A fixed seed makes the random draws repeat from run to run; a test that wants another deal
    // calls Seed again before making tiles.
    Seed(11);
}

void BoardEngineTest::TearDown()
{
    // Teardown runs in the reverse order of SetUp: the base fixture goes last.
    BoardResetStatics();
    Locator::ResetForTests();
    GameEngineTest::TearDown();
}

// Seeds both the engine's global source and the script source; with only one seeded, draws from
// the other could differ between runs.
void BoardEngineTest::Seed(uint32_t seed)
{
    GetGlobalRandom()->Seed(seed);
    Transil::SeedScriptRandomSource(seed);
}

void BoardEngineTest::MakeScene(bool portrait)
{
    // Set before the Locator is asked for the grid's position and origin further down.
    Locator::SetPortraitForTests(portrait);
    ThePlayer::IgnoreTutorials = true;
    m_Player = MakeObject("ThePlayer")->AddComponent<ThePlayer>();
    // Keeps the data if the player already has some after being added.
    if (m_Player->data == nullptr)
        m_Player->data = Transil::New<PlayerData>();
    m_Repository = MakeObject("Repository")->AddComponent<Repository>();
    m_Repository->TileTemplates = Transil::New<TileTemplateMap>();
    // LayOut fetches its templates by type, so each type a letter can name needs an entry here.
    const TileType kinds[] = {TileType::Sword, TileType::Staff, TileType::Key,     TileType::Shield,
                              TileType::Crate, TileType::Power, TileType::Thought, TileType::Special};
    for (TileType kind : kinds) {
        auto* t = Transil::New<TileTemplate>();
        t->m_TileType = kind;
        t->SpriteName = Transil::String::Concat(BoardS("Tile_"), BoardS(TileTypeText(kind)));
        m_Repository->TileTemplates->set_Item(kind, t);
    }
    m_PrefabHolder = MakeObject("Prefabs");
    // Children of an inactive parent are inactive too, so the prefabs below take no part in the
    // scene and serve as sources for copies.
    m_PrefabHolder->SetActive(false);
    m_Prefabs = MakeObject("PrefabManager")->AddComponent<PrefabManager>();
    // The three records share one object because RunPrefabs::Awake looks for the PrefabManager
    // beside itself first.
    m_ProfilePrefabs = m_Prefabs->get_gameObject()->AddComponent<ProfilePrefabs>();
    m_RunPrefabs = m_Prefabs->get_gameObject()->AddComponent<RunPrefabs>();
    GameObject* tilePrefab = MakeObject("TilePrefab");
    tilePrefab->get_transform()->set_parent(m_PrefabHolder->get_transform());
    // Set after the component was added: an Awake run at that moment finds no tile and returns
    // before it asks for special tiles that are not listed yet.
    m_RunPrefabs->TilePrefab = tilePrefab->AddComponent<Tile>();
    // Two parallel lists: the kind at an index goes with the prefab at the same index, so the two
    // Add calls at the end of the loop must stay paired.
    m_Prefabs->specialTilePrefabKeys = Transil::List<SpecialType>::New();
    m_Prefabs->specialTilePrefabValues = Transil::List<GameObject*>::New();
    for (SpecialType kind : kBoardSpecialKinds) {
        GameObject* special = MakeObject("SpecialPrefab");
        special->get_transform()->set_parent(m_PrefabHolder->get_transform());
        Tile* tile = special->AddComponent<Tile>();
        tile->TileType = TileType::Special;
        tile->SpecialType = kind;
        // Kinds numbered 2000 to 2999 are bombs and get a TileBomb; the rest get a SpellTile. Tile
        // and component point at each other, so both links are set.
        if (static_cast<int32_t>(kind) >= 2000 && static_cast<int32_t>(kind) < 3000) {
            auto* bomb = special->AddComponent<TileBomb>();
            bomb->TheTile = tile;
            bomb->OfType = BoardBombType(kind);
            tile->bomb = bomb;
        } else {
            auto* spell = special->AddComponent<SpellTile>();
            spell->TheTile = tile;
            tile->spell = spell;
        }
        m_Prefabs->specialTilePrefabKeys->Add(kind);
        m_Prefabs->specialTilePrefabValues->Add(special);
    }
    // Called by hand now that the lists are filled, since they were still unset when the component
    // was added.
    m_Prefabs->Awake();
    GameObject* board = MakeObject("Board");
    m_Grid = board->AddComponent<TheGrid>();
    m_Generator = board->AddComponent<TileGenerator>();
    m_Refiller = board->AddComponent<GridRefiller>();
    m_Matcher = board->AddComponent<MatchHelper>();
    m_JustInTime = board->AddComponent<JustInTimeMatcher>();
    m_Handler = board->AddComponent<MatchHandler>();
    m_Actioner = board->AddComponent<MatchToActioner>();
    board->AddComponent<MatchVisualiserHelper>();
    m_Fricter = board->AddComponent<Fricter>();
    m_Run = MakeObject("Run")->AddComponent<InteractionController>();
    m_Quests = MakeObject("Quests")->AddComponent<QuestObserver>();
    m_Filter = MakeObject("Filter")->AddComponent<Filter>();
    m_InputManager = MakeObject("Input")->AddComponent<MainInputManager>();
    // No scene data links these components, so their references to each other are set by hand.
    m_Grid->TileGen = m_Generator;
    m_Grid->refiller = m_Refiller;
    m_Grid->handler = m_Handler;
    m_Generator->BuildCharts();
    m_Generator->grid = m_Grid;
    m_Generator->repo = m_Repository;
    m_Generator->TutorialBuffer = BoardS("");
    // Only these two kinds are in the chart, with equal weights; a test that wants another kind
    // has to ask the generator for it by name.
    auto* specials = Transil::New<Transil::Dictionary<SpecialType, int32_t>>();
    specials->Add(SpecialType::Spell_Fireball, 10);
    specials->Add(SpecialType::Bomb_Sword, 10);
    m_Generator->specialsRollChart = GenerateRollChart(specials);
    m_Grid->get_transform()->set_position(Locator::GridLivePosition());
    m_Grid->GridOrigin = Locator::GridOrigin();
    // Upright keeps the grid's own tile size.
    if (!portrait)
        m_Grid->TileSize = 0.9f;
    // Both fields share one curve object, so a change made through one shows in the other.
    auto* fast = Transil::New<VexilEngine::AnimationCurve>();
    m_Fricter->NormalDestruction = fast;
    m_Fricter->TileBombCurve = fast;
    // One frame lets the new components start before the test uses them.
    FramesAt60(1);
}

// Begins the drag at the tile's own position, given for both points, so there is no offset at the
// start. DragTo then moves the slider and ReleaseDrag ends it.
HexlyScroller* BoardEngineTest::BeginDrag(Tile* tile)
{
    auto* slider = MakeObject("HexlyScroller")->AddComponent<HexlyScroller>();
    const Vector3 at = tile->get_transform()->get_position();
    slider->GoWith(at, tile, at);
    return slider;
}

void BoardEngineTest::DragTo(HexlyScroller* slider, Vector3 from, Vector3 to, int frames)
{
    // Counting from 1 skips the starting point and ends exactly on the target: from x 0 to x 3 in
    // 3 frames visits 1, 2 and 3. The depth stays that of the start, and zero frames move nothing.
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        slider->UpdatePosition(Vector3{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z});
        FramesAt60(1);
    }
}

// The slider disappears some frames after Terminate, so this steps until the engine reports it
// destroyed. False means it was still there after the limit.
bool BoardEngineTest::ReleaseDrag(HexlyScroller* slider, int limit)
{
    slider->Terminate(nullptr);
    for (int i = 0; i < limit; ++i) {
        if (!VexilEngine::Object::op_Implicit(slider))
            return true;
        FramesAt60(1);
    }
    // Looks once more, since the last frame may have been the one that removed it.
    return !VexilEngine::Object::op_Implicit(slider);
}

// Two keys, at times 0 and 1, carry the same value: FlatCurve(0.5) has 0.5 at both ends.
VexilEngine::AnimationCurve* BoardEngineTest::FlatCurve(float value)
{
    auto* curve = Transil::New<VexilEngine::AnimationCurve>();
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(2);
    for (int32_t i = 0; i < 2; ++i) {
        VexilEngine::Keyframe key{};
        key.m_Time = static_cast<float>(i);
        key.m_Value = value;
        keys->Set(i, key);
    }
    curve->SetKeys(keys);
    return curve;
}

// Staff is F because S is taken by Sword, and Shield is X. An unlisted type gives a question mark,
// which shows up in a board comparison.
char BoardEngineTest::LetterOf(TileType type)
{
    switch (type) {
    case TileType::Sword:
        return 'S';
    case TileType::Staff:
        return 'F';
    case TileType::Key:
        return 'K';
    case TileType::Shield:
        return 'X';
    case TileType::Crate:
        return 'C';
    case TileType::Power:
        return 'P';
    case TileType::Thought:
        return 'T';
    case TileType::Special:
        return '*';
    default:
        return '?';
    }
}

// Only the star is handled here; other letters go through the generator's tutorial mapping, which
// has to agree with LetterOf for a board to read back as it was laid out.
TileType BoardEngineTest::TypeOf(char letter)
{
    if (letter == '*')
        return TileType::Special;
    return TileGenerator::TutorialCharToTileType(static_cast<char16_t>(letter));
}

void BoardEngineTest::LayOut(const std::vector<std::string>& rowsTopFirst)
{
    m_Grid->SetUpArray();
    const int rows = static_cast<int>(rowsTopFirst.size());
    for (int r = 0; r < rows; ++r) {
        // The list starts at the top while y grows upwards: with 8 rows, r 0 becomes y 7 and r 7
        // becomes y 0. A shorter list fills the lowest rows.
        const int y = rows - 1 - r;
        for (int x = 0; x < static_cast<int>(rowsTopFirst[static_cast<size_t>(r)].size()); ++x) {
            const char letter = rowsTopFirst[static_cast<size_t>(r)][static_cast<size_t>(x)];
            if (letter == '.')
                continue;
            // A star always becomes a fireball, whatever special kind the test has in mind.
            Tile* tile = letter == '*' ? m_Generator->GenerateSpecialOfType(SpecialType::Spell_Fireball)
                                       : m_Generator->GenerateTile(false, nullptr, SpecialType::NoSpecial);
            // Type and multiplier are set over whatever the generator chose, so the letter alone
            // decides an ordinary tile.
            if (letter != '*') {
                tile->multi = MultiplierType::None;
                tile->InitTo(m_Repository->GetTileByType(TypeOf(letter)));
            }
            // A tile's place is held three times, in its own cell, in the grid's array and in its
            // position on screen, and all three must agree.
            tile->SetCell(x, y);
            (*m_Grid->TileArray)(x, y) = tile;
            tile->get_transform()->set_position(m_Grid->GetPhysicalPositionForLogical(x, y));
        }
    }
}

// Uses LayOut's format, with a dot for an empty cell, but returns the grid's full height and width
// even after a smaller layout.
std::vector<std::string> BoardEngineTest::Letters()
{
    std::vector<std::string> rows;
    for (int y = m_Grid->GridY - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < m_Grid->GridX; ++x) {
            Tile* tile = m_Grid->GetTileAt(x, y);
            row += tile == nullptr ? '.' : LetterOf(tile->TileType);
        }
        rows.push_back(row);
    }
    return rows;
}

bool BoardEngineTest::Settle(int limit)
{
    for (int i = 0; i < limit; ++i) {
        // The frame comes before the check, so a move made just before the call gets a chance to
        // begin.
        FramesAt60(1);
        bool full = true;
        for (int x = 0; x < m_Grid->GridX; ++x)
            for (int y = 0; y < m_Grid->GridY; ++y)
                full = full && m_Grid->GetTileAt(x, y) != nullptr;
        // Settled means three things at once: matches are allowed, no cell is empty and no match
        // is in progress. A full board alone may still be about to match.
        if (MatchPreventionSemaphore::AreMatchesAllowed() && full &&
            (m_Matcher->currentMatches == nullptr || m_Matcher->currentMatches->Count() == 0))
            return true;
    }
    return false;
}

// Checks that each cell holds a tile, that no tile sits in two cells and that each tile knows its
// own cell. It stops at the first problem and describes it in why, which may be null and stays
// untouched on a legal board. Matches still on the board are not looked for.
bool BoardEngineTest::BoardIsLegal(std::string* why)
{
    std::set<Tile*> seen;
    for (int x = 0; x < m_Grid->GridX; ++x)
        for (int y = 0; y < m_Grid->GridY; ++y) {
            Tile* tile = m_Grid->GetTileAt(x, y);
            const std::string cell = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
            if (tile == nullptr) {
                if (why)
                    *why = "empty " + cell;
                return false;
            }
            // Inserting fails when the same tile was already met in an earlier cell.
            if (!seen.insert(tile).second) {
                if (why)
                    *why = "twice " + cell;
                return false;
            }
            // A tile moved in the array without SetCell is caught here: found at (2,3) while still
            // recording (2,4), it fails on y.
            IntVector2* at = tile->get_LogicalPosition();
            if (at->x != x || at->y != y) {
                if (why)
                    *why = "cell " + cell + " holds a tile of " + Transil::String::ToUtf8(at->ToString());
                return false;
            }
        }
    return true;
}

}  // namespace BoardTest
