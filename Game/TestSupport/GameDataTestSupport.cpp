/*
 * Builds the content side of a test: text assets made from the list files, a repository over them,
 * a profile and a run. Tests usually take LoadedRepository, or call MakeRepository with a changed
 * list and run the start-up steps themselves. The cached singletons are static and outlive a test,
 * so they are dropped at both ends of it.
 */
#include "Game/TestSupport/GameDataTestSupport.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/ContentRepositorySetup.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Locator.h"

#include "Runtime/Transil/TextAsset.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransilManager.h"

#include "Platform/Transil/String.h"

namespace GameDataTest {

Transil::String* S(const char* text) { return Transil::String::New(text); }

void GameDataEngineTest::SetUp()
{
    GameEngineTest::SetUp();
    // A fatal assertion in the base leaves only the base's function, so without this check the
    // set-up would go on with no engine.
    if (HasFatalFailure())
        return;
    Game::Locator::SetPortraitForTests(false);
    ForgetGameSingletons();
}

void GameDataEngineTest::TearDown()
{
    // Dropped before the base ends the engine, so no cached pointer is left to an object that dies
    // with it.
    ForgetGameSingletons();
    GameEngineTest::TearDown();
}

void GameDataEngineTest::ForgetGameSingletons()
{
    Game::Repository::ClearCache();
    Game::Dungeon::ClearCache();
    Game::ThePlayer::instance = nullptr;
    Game::InteractionController::instance = nullptr;
}

std::string GameDataEngineTest::ListText(const std::string& name) { return GameContent::ReadListText(name); }

VexilEngine::TextAsset* GameDataEngineTest::TextAssetOf(const std::string& name, const std::string& text)
{
    ::TextAsset* native = nullptr;
    // The native asset is kept in m_Made for the tear-down; the caller gets only the script
    // object.
    VexilEngine::TextAsset* asset = GameContent::MakeTextAsset(name, text, native);
    m_Made.push_back(native);
    return asset;
}

Repository* GameDataEngineTest::MakeRepository(const std::map<std::string, std::string>& replaced)
{
    VexilEngine::TextAsset* lists[12];
    for (int i = 0; i < 12; ++i) {
        // Replacing "MobList" changes the text in slot 1 and the other eleven still come from
        // their files. A key that is no list name is ignored without an error, so a misspelt one
        // tests the real content.
        auto found = replaced.find(GameContent::kListNames[i]);
        lists[i] = TextAssetOf(GameContent::kListNames[i],
                               found != replaced.end() ? found->second : ListText(GameContent::kListNames[i]));
    }
    return GameContent::MakeRepository(lists);
}

Game::ThePlayer* GameDataEngineTest::MakePlayer()
{
    auto* holder = Transil::New<VexilEngine::GameObject>(S("ThePlayer"));
    Game::ThePlayer* player = holder->AddComponent<Game::ThePlayer>();
    // Data the component already has after being added is kept.
    if (player->data == nullptr)
        player->data = Transil::New<Game::PlayerData>();
    return player;
}

Repository* GameDataEngineTest::LoadedRepository()
{
    Repository* repository = MakeRepository();
    MakePlayer();
    repository->SafeInit();
    repository->FinalInit();
    return repository;
}

void GameDataEngineTest::StartRun()
{
    Transil::New<VexilEngine::GameObject>(S("Run"))->AddComponent<Game::InteractionController>();
}

}  // namespace GameDataTest
