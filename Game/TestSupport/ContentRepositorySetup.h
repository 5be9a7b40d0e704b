#pragma once
// The content lists outside the scenes, for the tests' fixture, the benchmarks and the fuzz target: the lists'
// texts from the source folder (VEXIL_GAME_LISTS_DIR, Content/Game/Lists), engine text assets of texts, and a
// "Repository" object over twelve such assets with a layout of two doodads for each of the ten dungeons, as the
// scenes give them. Header only: each program that includes it defines VEXIL_GAME_LISTS_DIR.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Repository.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/TextAsset.h"

#include "Platform/Transil/String.h"

#include <fstream>
#include <sstream>
#include <string>

namespace GameContent {

// The twelve list names, in the order SafeInit reads them.
inline constexpr const char* kListNames[12] = {
    "TileList",   "MobList",   "LootList",     "DungeonList", "WeaponList",          "StaffList",
    "ShieldList", "SpellList", "ArtifactList", "LibraryList", "DungeonModifierList", "MobTeamList"};

// The text of Content/Game/Lists/<name>.json.
inline std::string ReadListText(const std::string& name)
{
    std::ifstream file(std::string(VEXIL_GAME_LISTS_DIR) + "/" + name + ".json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A new engine text asset holding the text (the caller deletes native when it is done with it), as its script
// object.
inline VexilEngine::TextAsset* MakeTextAsset(const std::string& name, const std::string& text, ::TextAsset*& native)
{
    native = static_cast<::TextAsset*>(
        CreateObjectFromClassID(::TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    native->SetName(name.c_str());
    native->SetScriptText(text);
    return Transil::Cast<VexilEngine::TextAsset>(static_cast<Transil::Object*>(GetOrCreateScriptingObject(native)));
}

// A "Repository" object whose list slots hold lists (in kListNames order), and a layout of two doodads for each of
// the ten dungeons.
inline Game::Repository* MakeRepository(VexilEngine::TextAsset* const (&lists)[12])
{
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
    for (int i = 0; i < 12; ++i)
        *slots[i] = lists[i];
    repository->DungeonSpecs = Game::DungeonSpecList::New();
    for (const char* name : {"Pyramid", "Thicket", "Jail", "Clockwork Ruins", "Sewers", "Hell", "Pagoda", "Vault",
                             "Mage Tower", "Gallery"}) {
        auto* spec = holder->AddComponent<Game::GauntletDungeonSpecification>();
        spec->ForDungeon = Transil::String::New(name);
        spec->dungeonDoodads = Transil::List<Game::DoodadDefinition*>::New();
        for (const char* sprite : {"Doodad_Rock", "Doodad_Torch"}) {
            auto* doodad = Transil::New<Game::DoodadDefinition>();
            doodad->spriteName = Transil::String::New(sprite);
            doodad->maxY = 1.0f;
            spec->dungeonDoodads->Add(doodad);
        }
        repository->DungeonSpecs->Add(spec);
    }
    return repository;
}

}  // namespace GameContent
