/*
 * Builds the game's data layer for tests on top of GameEngineTest. List texts become native text
 * assets, the assets fill the fields of a Repository component, and LoadedRepository then runs the
 * repository's two init steps with a player present. The game's singletons and caches are statics
 * that outlive a test, so they are dropped both before and after it. The native assets join the
 * base fixture's m_Made, whose objects the base TearDown deletes.
 */
#include "Game/Framework/TestSupport/GameDataTestSupport.h"

#include "Runtime/Transil/TextAsset.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Run/RunRecords.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransilManager.h"

#include "Platform/Transil/String.h"

#include <fstream>
#include <sstream>

namespace GameDataTest {

// The order must match the slots array in MakeRepository, which pairs name and field by index.
const char* const kGameListNames[12] = {
    "TileList",   "MobList",   "LootList",     "DungeonList", "WeaponList",          "StaffList",
    "ShieldList", "SpellList", "ArtifactList", "LibraryList", "DungeonModifierList", "MobTeamList"};

Transil::String* S(const char* text) { return Transil::String::New(text); }

void GameDataEngineTest::SetUp()
{
    GameEngineTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the game classes would be touched on an engine that did not start.
    if (HasFatalFailure())
        return;
    Game::Locator::SetPortraitForTests(false);
    ForgetGameSingletons();
}

void GameDataEngineTest::TearDown()
{
    // Runs before the base TearDown, while the engine is still up.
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

std::string GameDataEngineTest::ListText(const std::string& name)
{
    // A file that cannot be opened gives an empty string, not a failure. Binary mode keeps the
    // bytes as they are on disk.
    std::ifstream file(std::string(VEXIL_GAME_LISTS_DIR) + "/" + name + ".json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

VexilEngine::TextAsset* GameDataEngineTest::TextAssetOf(const std::string& name, const std::string& text)
{
    auto* asset = static_cast<::TextAsset*>(
        CreateObjectFromClassID(::TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    // Recorded for deletion in TearDown; the caller gets the scripting wrapper and does not own
    // the native asset.
    m_Made.push_back(asset);
    asset->SetName(name.c_str());
    asset->SetScriptText(text);
    return Transil::Cast<VexilEngine::TextAsset>(static_cast<Transil::Object*>(GetOrCreateScriptingObject(asset)));
}

Repository* GameDataEngineTest::MakeRepository(const std::map<std::string, std::string>& replaced)
{
    auto* holder = Transil::New<VexilEngine::GameObject>(S("Repository"));
    Repository* repository = holder->AddComponent<Repository>();
    // Addresses of the fields, so that the loop below can assign them by index.
    VexilEngine::TextAsset** slots[12] = {&repository->TileList,
                                          &repository->MobList,
                                          &repository->LootList,
                                          &repository->DungeonList,
                                          &repository->WeaponList,
                                          &repository->StaffList,
                                          &repository->ShieldList,
                                          &repository->SpellList,
                                          &repository->ArtifactList,
                                          &repository->LibraryList,
                                          &repository->DungeonModifierList,
                                          &repository->MobTeamList};
    for (int i = 0; i < 12; ++i) {
        // Keys are list names without ".json". A key that matches no list is ignored, and the file
        // is read only when no replacement is given.
        auto found = replaced.find(kGameListNames[i]);
        *slots[i] =
            TextAssetOf(kGameListNames[i], found != replaced.end() ? found->second : ListText(kGameListNames[i]));
    }
    repository->DungeonSpecs = Game::DungeonSpecList::New();
    // Gives ten specifications on the one holder object, each with the same two doodads.
    const char* dungeons[] = {"Pyramid", "Thicket", "Jail",  "Clockwork Ruins", "Sewers",
                              "Hell",    "Pagoda",  "Vault", "Mage Tower",      "Gallery"};
    for (const char* name : dungeons) {
        auto* spec = holder->AddComponent<Game::GauntletDungeonSpecification>();
        spec->ForDungeon = S(name);
        spec->dungeonDoodads = Transil::List<Game::DoodadDefinition*>::New();
        for (const char* sprite : {"Doodad_Rock", "Doodad_Torch"}) {
            auto* doodad = Transil::New<Game::DoodadDefinition>();
            doodad->spriteName = S(sprite);
            doodad->maxY = 1.0f;
            spec->dungeonDoodads->Add(doodad);
        }
        repository->DungeonSpecs->Add(spec);
    }
    return repository;
}

Game::ThePlayer* GameDataEngineTest::MakePlayer()
{
    auto* holder = Transil::New<VexilEngine::GameObject>(S("ThePlayer"));
    Game::ThePlayer* player = holder->AddComponent<Game::ThePlayer>();
    // Keeps data that the component made for itself and fills it in only when there is none.
    if (player->data == nullptr)
        player->data = Transil::New<Game::PlayerData>();
    return player;
}

Repository* GameDataEngineTest::LoadedRepository()
{
    Repository* repository = MakeRepository();
    // Comes before the init steps, so that both run with a player in place.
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
