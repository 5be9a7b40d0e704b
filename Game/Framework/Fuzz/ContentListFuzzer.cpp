// libFuzzer target of the content lists as the repository reads them (Tools/RunFuzzer.sh ContentListFuzzer builds
// and runs it). The input's first byte picks one of the twelve lists, the rest is that list's text; the other
// eleven are the game's own (Content/Game/Lists). Whatever the text, SafeInit logs its problems and raises
// nothing; when it finds none, FinalInit over a fresh profile raises nothing either and every dungeon of the
// lists can be made. Anything else stops the run. VEXIL_FUZZ_VERBOSE=1 shows the logged lines.
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/ContentRepositorySetup.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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
    VexilEngine::TextAsset* lists[12];
    for (int i = 0; i < 12; ++i) {
        state.ownTexts.push_back(GameContent::ReadListText(GameContent::kListNames[i]));
        ::TextAsset* native = nullptr;
        lists[i] = GameContent::MakeTextAsset(GameContent::kListNames[i], state.ownTexts.back(), native);
        state.assets.push_back(native);
    }
    Game::Repository* repository = GameContent::MakeRepository(lists);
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
        std::fprintf(stderr, "ContentListFuzzer: %s raised %s\n", GameContent::kListNames[list],
                     Transil::DescribeException(e.Get()).c_str());
        __builtin_trap();
    }
    state.assets[list]->SetScriptText(state.ownTexts[list]);
    return 0;
}
