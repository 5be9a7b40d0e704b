// libFuzzer target of the content lists as the repository reads them (Tools/RunFuzzer.sh ContentListFuzzer builds
// and runs it). The input's first byte picks one of the twelve lists, the rest is that list's text; the other
// eleven are the game's own (Content/Game/Lists). Whatever the text, SafeInit logs its problems and raises
// nothing; when it finds none, FinalInit over a fresh profile raises nothing either and every dungeon of the
// lists can be made. Anything else stops the run. VEXIL_FUZZ_VERBOSE=1 shows the logged lines.
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Runtime/Transil/TextAsset.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kContentFuzzLists[12] = {
    "TileList",   "MobList",   "LootList",     "DungeonList", "WeaponList",          "StaffList",
    "ShieldList", "SpellList", "ArtifactList", "LibraryList", "DungeonModifierList", "MobTeamList"};

int ContentFuzzQuietConsole(int, const char*, va_list) { return 0; }

struct ContentFuzzState {
    Game::Repository* repository = nullptr;
    std::vector<::TextAsset*> assets;
    std::vector<std::string> ownTexts;
};

ContentFuzzState& ContentFuzzStart()
{
    static ContentFuzzState state;
    if (state.repository != nullptr)
        return state;
    if (getenv("VEXIL_FUZZ_VERBOSE") == nullptr)
        SetConsoleOutputHook(&ContentFuzzQuietConsole);
    // No save folder: the profile is a fresh one in memory, and nothing is written.
    SetApplicationRootPath("/nonexistent/vexil-content-fuzz");
    StartScriptEngine();
    StartScriptAssemblies({"VexilEngine.dll", "Packages.dll", "Game.dll"});
    auto* holder = Transil::New<VexilEngine::GameObject>(Transil::String::New("Repository"));
    Game::Repository* repository = holder->AddComponent<Game::Repository>();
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
        std::ifstream file(std::string(VEXIL_GAME_LISTS_DIR) + "/" + kContentFuzzLists[i] + ".json", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        auto* asset = static_cast<::TextAsset*>(
            CreateObjectFromClassID(::TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetName(kContentFuzzLists[i]);
        asset->SetScriptText(text.str());
        state.assets.push_back(asset);
        state.ownTexts.push_back(text.str());
        *slots[i] =
            Transil::Cast<VexilEngine::TextAsset>(static_cast<Transil::Object*>(GetOrCreateScriptingObject(asset)));
    }
    // Every dungeon's layout with two doodads, as the scenes give them.
    repository->DungeonSpecs = Game::DungeonSpecList::New();
    for (const char* name : {"Pyramid", "Thicket", "Jail", "Clockwork Ruins", "Sewers", "Hell", "Pagoda", "Vault",
                             "Mage Tower", "Gallery"}) {
        auto* spec = holder->AddComponent<Game::GauntletDungeonSpecification>();
        spec->ForDungeon = Transil::String::New(name);
        spec->dungeonDoodads = Transil::List<Game::DoodadDefinition*>::New();
        for (const char* sprite : {"Doodad_Rock", "Doodad_Torch"}) {
            auto* doodad = Transil::New<Game::DoodadDefinition>();
            doodad->spriteName = Transil::String::New(sprite);
            spec->dungeonDoodads->Add(doodad);
        }
        repository->DungeonSpecs->Add(spec);
    }
    Game::ThePlayer::Init();
    state.repository = repository;
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContentFuzzState& state = ContentFuzzStart();
    if (size == 0)
        return 0;
    const size_t list = data[0] % 12;
    state.assets[list]->SetScriptText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    Game::Repository* repository = state.repository;
    repository->Initialised = false;
    try {
        if (repository->SafeInit() == 0) {
            repository->FinalInit();
            for (auto& entry : *repository->DungeonTemplates) {
                Game::Dungeon* dungeon = Game::Dungeon::CreateFromTemplate(entry.m_Value);
                VexilEngine::Object::DestroyImmediate(dungeon->get_gameObject());
            }
        }
    } catch (const Transil::ScriptException& e) {
        std::fprintf(stderr, "ContentListFuzzer: %s raised %s\n", kContentFuzzLists[list],
                     Transil::DescribeException(e.Get()).c_str());
        __builtin_trap();
    }
    state.assets[list]->SetScriptText(state.ownTexts[list]);
    return 0;
}
