#pragma once
// The content tests' fixture: the game's engine (GameEngineTest.h: the script runtime, the player's managers and
// frame loop) with the content lists read from the source folder (Content/Game/Lists) into engine text assets,
// and the game's cached singletons forgotten before and after each test. Script objects are made through the
// scripting API, as the game makes them.
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"

#include "Game/TestSupport/GameEngineTest.h"

#include <map>
#include <string>
#include <vector>

namespace GameDataTest {

using Game::Repository;

class GameDataEngineTest : public GameTest::GameEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of Content/Game/Lists/<name>.json.
    static std::string ListText(const std::string& name);
    // A text asset holding the text, deleted at tear-down.
    VexilEngine::TextAsset* TextAssetOf(const std::string& name, const std::string& text);
    // A "Repository" object with the twelve lists (a list named in replaced takes that text instead) and a layout
    // of two doodads for each of the ten dungeons.
    Repository* MakeRepository(const std::map<std::string, std::string>& replaced = {});
    // A "ThePlayer" object with a fresh profile.
    Game::ThePlayer* MakePlayer();
    // SafeInit and FinalInit on a new repository with a fresh profile.
    Repository* LoadedRepository();
    // A live run (an InteractionController) for quests to complete in.
    void StartRun();
    // The repository's, the dungeon's, the profile's and the run controller's cached instances.
    static void ForgetGameSingletons();
};

Transil::String* S(const char* text);

}  // namespace GameDataTest
