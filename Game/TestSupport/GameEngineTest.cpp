/*
 * Surrounds each game test with a temporary application root, cleared singletons and the managers
 * the game needs. SetUp prepares the root and the statics before it starts the gestures fixture,
 * and the overrides add the physics module, the game's assembly and the managers to that engine.
 * TearDown ends the engine first and then puts the process-wide state back. Keys and the wheel go
 * straight into the input manager made here.
 */
#include "Game/TestSupport/GameEngineTest.h"

#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/Socialite.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Matching/MatchHandler.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferCache.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Physics2D/TestSupport/Physics2DTestModule.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <filesystem>
#include <string>

#include <stdlib.h>

namespace GameTest {

namespace {
// The application's folders of the running test: a fresh temporary root, so saves never reach the user's.
std::string s_GameTestRoot;

// The scene singletons each remember the object they found; a test's objects die with its engine, so every test
// starts with none remembered.
void ForgetGameTestSingletons()
{
    // A game singleton that caches its object needs a line here, or the next test finds a pointer
    // into an engine that is gone. The repository, dungeon and player caches are cleared by
    // GameDataEngineTest instead.
    Game::PrefabManager::instance = nullptr;
    Game::RunPrefabs::instance = nullptr;
    Game::Jukebox::instance = nullptr;
    Game::MainInputManager::instance = nullptr;
    Game::PlayerBar::instance = nullptr;
    Game::Socialite::instance = nullptr;
    Game::Shaker::instance = nullptr;
    Game::Ark::instance = nullptr;
    Game::ArkLoader::instance = nullptr;
    Game::TrialCharacter::instance = nullptr;
    Game::MatchHandler::instance = nullptr;
    Game::InteractionController::instance = nullptr;
    Game::Filter::instance = nullptr;
    Game::InfoTracker::instance = nullptr;
    Game::MatchHelper::instance = nullptr;
}
}  // namespace

void GameEngineTest::SetUp()
{
    // mkdtemp writes the unique name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/GameTestXXXXXX";
    // On failure this returns before the engine starts; fixtures built on this one check
    // HasFatalFailure after calling it.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    s_GameTestRoot = pattern;
    // Set before the base's set-up, so that whatever starts there already sees the temporary
    // folders.
    SetApplicationRootPath(s_GameTestRoot.c_str());
    ForgetGameTestSingletons();
    GesturesEngineTest::SetUp();
}

void GameEngineTest::AddModules(EngineTestScope::Modules& modules) const { modules.push_back(Module::Physics2D); }

std::vector<std::string> GameEngineTest::MoreAssemblies() const { return {"Game.dll"}; }

void GameEngineTest::AddManagers()
{
    // PressKey, ReleaseKey and Scroll use this pointer, so they work only once the managers have
    // been added.
    m_Input = MakeEngineObject<InputManager>();
    GetManagerContext().SetManager(ManagerContext::kInputManager, m_Input);
    m_Tags = MakeEngineObject<TagManager>();
    m_Tags->ResetToDefaults();
    GetManagerContext().SetManager(ManagerContext::kTagManager, m_Tags);
    // The file cache is static, so files cached by an earlier test are dropped before the save
    // library starts.
    Packages::CofferCache::fileCaches.clear();
    Packages::CofferInit::Init();
    Packages::Coffer::initialised = true;
    Game::SaveGameManager::ClearCache();
    // Cameras cull and send their callbacks; nothing is drawn.
    SetCameraRenderLoopForTests([](::Camera&, CameraCullResults&) {});
    // The same 1000 by 1000 as the fingers' screen, so touch positions and camera pixels agree.
    GetCameraManager().SetWindowRect(Rectf(0, 0, 1000, 1000));
}

void GameEngineTest::TearDown()
{
    // The engine ends while its root and camera hook are still in place; the statics are cleared
    // only after that.
    GesturesEngineTest::TearDown();
    ForgetGameTestSingletons();
    SetCameraRenderLoopForTests(nullptr);
    Game::SaveGameManager::ClearCache();
    Packages::CofferCache::fileCaches.clear();
    // The root is unset before its folder is deleted, so no later code is pointed at a folder that
    // is gone.
    SetApplicationRootPath(nullptr);
    std::error_code ignored;
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::filesystem::remove_all(s_GameTestRoot, ignored);
}

void GameEngineTest::PressKey(int keyCode) { m_Input->SetKeyState(keyCode, true); }

void GameEngineTest::ReleaseKey(int keyCode) { m_Input->SetKeyState(keyCode, false); }

void GameEngineTest::Scroll(float wheel) { m_Input->SetMouseScrollDelta(Vector2f(0.0f, wheel)); }

TRANSIL_DEFINE_CLASS(Runner, "", "GameTestRunner", "TestScripts", VexilEngine::TransilBehaviour) {}

// An action that raises the exception for parameter "index" gives "index". Only script exceptions
// are caught; a C++ exception of another kind passes through to the test.
std::string ParamOfRaise(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Transil::ScriptException& e) {
        auto* exception = static_cast<Transil::Exception*>(e.Get());
        // The class is checked before the name is read, so a test cannot pass on the parameter
        // name of a different kind of exception.
        if (!exception->m_Class->IsSubclassOf(Transil::ClassOf<Transil::ArgumentOutOfRangeException>()))
            return "another exception";
        return Transil::String::ToUtf8(exception->m_ParamName);
    }
    return "nothing raised";
}

}  // namespace GameTest
