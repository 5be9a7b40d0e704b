#pragma once
// The board's fixture: the game's engine fixture with a run scene of the board's pieces (board, generator,
// refiller, matcher, handler, actioner, visualiser, friction, a recording run controller and quest bus, the
// prefab registry with a tile prefab and the twelve special-tile prefabs, a repository of tile templates), the
// tutorials done, a seeded generator, and a board laid out from letters: S sword, F staff, K key, X shield,
// C crate, P power, T thought, * a special (a fireball spell tile). Rows are given top row first.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Matching/Fricter.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/Matching/MatchActions.h"
#include "Game/Run/Matching/MatchHandler.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/RunPrefabs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game {
struct Tile;
}  // namespace Game

namespace BoardTest {

class BoardEngineTest : public GameTest::GameEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The run scene's pieces without a board yet (the board's array is made by LayOut or Init).
    void MakeScene(bool portrait = false);
    // The board of the letters; each tile at its cell, at rest.
    void LayOut(const std::vector<std::string>& rowsTopFirst);
    // The letters of the board now, top row first ('.' an empty cell, '*' a special).
    std::vector<std::string> Letters();
    Game::Tile* At(int x, int y) { return m_Grid->GetTileAt(x, y); }
    void Seed(uint32_t seed);
    void FramesAt60(int count) { Frames(count, 1.0 / 60.0); }
    // Frames until the semaphore is 0 and no cell is empty (at most limit frames); false when it did not settle.
    bool Settle(int limit = 600);
    // A drag as the input manager makes it: a slider begun on the tile at its own position, finger moves at even
    // steps one a frame, and a release that runs frames until the slider is gone (false when it outlived limit).
    Game::HexlyScroller* BeginDrag(Game::Tile* tile);
    void DragTo(Game::HexlyScroller* slider, VexilEngine::Vector3 from, VexilEngine::Vector3 to, int frames);
    bool ReleaseDrag(Game::HexlyScroller* slider, int limit = 300);
    // A curve that holds one value over [0, 1].
    static VexilEngine::AnimationCurve* FlatCurve(float value);
    static char LetterOf(Game::TileType type);
    static Game::TileType TypeOf(char letter);
    // Whether every board cell holds a tile whose cell is that one, and no tile holds two cells.
    bool BoardIsLegal(std::string* why = nullptr);

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    Game::PrefabManager* m_Prefabs = nullptr;
    // The profile's prefabs, beside the registry.
    Game::ProfilePrefabs* m_ProfilePrefabs = nullptr;
    // The run's prefabs, beside the registry.
    Game::RunPrefabs* m_RunPrefabs = nullptr;
    Game::TheGrid* m_Grid = nullptr;
    Game::TileGenerator* m_Generator = nullptr;
    Game::GridRefiller* m_Refiller = nullptr;
    Game::MatchHelper* m_Matcher = nullptr;
    Game::JustInTimeMatcher* m_JustInTime = nullptr;
    Game::MatchHandler* m_Handler = nullptr;
    Game::MatchToActioner* m_Actioner = nullptr;
    Game::Fricter* m_Fricter = nullptr;
    Game::InteractionController* m_Run = nullptr;
    Game::QuestObserver* m_Quests = nullptr;
    Game::Filter* m_Filter = nullptr;
    Game::MainInputManager* m_InputManager = nullptr;
    VexilEngine::GameObject* m_PrefabHolder = nullptr;
};

// The special kinds with a prefab, in the order of their values.
extern const Game::SpecialType kBoardSpecialKinds[12];

}  // namespace BoardTest
