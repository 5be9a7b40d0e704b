/*
 * Brings a scene up and takes the game back to its hub. Awake in each playable scene sets timing
 * and camera, ensures a load package and calls the Coordinator, which prepares the content and
 * then either the run's dungeon or just the filter. A restart begins with Go and continues across
 * scene loads: the coroutine leaves the current scene, and OnLevelWasLoaded requests the next
 * ones. The flags live and neuter carry the restart's state between those callbacks, while
 * DoneInitialRes guards work done once per process.
 */
#include "Game/Framework/SceneStartup.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/RollChart.h"
#include "Game/Framework/ScreenLayout.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

#include <string>

using Transil::Ref;
using Transil::String;
using VexilEngine::Application;
using VexilEngine::Debug;
using VexilEngine::Object;

namespace Game {

TRANSIL_DEFINE_CLASS(LoadPackage, "", "LoadPackage", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(Initialiser, "", "Initialiser", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(Coordinator, "", "Coordinator", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Coordinate);
    TRANSIL_METHOD(DoOneTimeInits);
    TRANSIL_METHOD(DoDungeonInits);
    TRANSIL_METHOD(DoLootTest);
}

TRANSIL_DEFINE_CLASS(BackgroundLoader, "", "BackgroundLoader", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(GameResetter, "", "GameResetter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(FadeToBlack);
    TRANSIL_METHOD(OnLevelWasLoaded);
    TRANSIL_METHOD(LateUpdate);
}

bool Initialiser::DoneInitialRes = false;

namespace {

// The build index of the hop scene.
constexpr int32_t kStartupForceReloadIndex = 2;

bool StartupInScene(const char* name) { return String::Equals(Application::get_loadedLevelName(), String::New(name)); }

void StartupLoad(const char* name) { Application::LoadLevel(String::New(name)); }

void StartupLog(const std::string& text) { Debug::Log(String::New(text)); }

}  // namespace

void Initialiser::Awake()
{
    VexilEngine::Time::set_fixedDeltaTime(0.02f);
    Application::set_targetFrameRate(60);
    const bool portrait = ScreenLayout::Portrait();
    // The two calls take opposite values, so exactly one of the cameras is active whatever the
    // prefab or scene had set.
    Ref<VexilEngine::Camera>(LandscapeCamera)->get_gameObject()->SetActive(!portrait);
    Ref<VexilEngine::Camera>(PortraitCamera)->get_gameObject()->SetActive(portrait);

    StartupLog("Checking load package");
    // Awake runs again with every playable scene, while the package outlives scene loads.
    // Searching first keeps it to one instance.
    Game::LoadPackage* existing = Object::FindObjectOfType<Game::LoadPackage>();
    if (!Object::op_Implicit(existing)) {
        StartupLog("Shit, no load pacakge.. better make one");
        auto* made = Object::Instantiate(Ref<Game::LoadPackage>(m_LoadPackagePrefab).Get());
        made->get_transform()->set_parent(nullptr);
        Object::DontDestroyOnLoad(made->get_gameObject());
        // The integer range leaves out its upper end, so the suffix runs from 0 to 99999. It lets
        // the log tell one package from the next after a restart.
        made->get_gameObject()->set_name(
            String::New("LoadPackage" + std::to_string(VexilEngine::Random::Range(int32_t(0), int32_t(100000)))));
    } else {
        StartupLog("dont worry mate, got a load pacakge called" +
                   String::ToUtf8(existing->get_gameObject()->get_name()));
    }

    Ref<Coordinator>(coor)->Coordinate();

    if (!DoneInitialRes) {
        // The flag is static, so the Awake of a later scene in the same process skips this block.
        DoneInitialRes = true;
        ProfileArea().readSettings();
        ProfileArea().readSettings();
        ProfileArea().readSettings();
        (void)Application::get_isMobilePlatform();
    }
}

void Coordinator::Coordinate()
{
    DoOneTimeInits();
    if (!StartupInScene("DungeonRun")) {
        // Outside the run scene there is no dungeon to prepare; the modifiers alone are
        // recomputed.
        RunArea().initFilter();
        return;
    }
    Dungeon* dungeon = RunArea().runSceneDungeon();
    DoDungeonInits(dungeon);
    // Taken last, so that the snapshot holds the dungeon as the inits above left it, including its
    // quality.
    Ref<Dungeon>(dungeon)->Snapshot();
}

void Coordinator::DoOneTimeInits()
{
    Repository* repository = Ref<Repository>(Repository::Get()).Get();
    repository->SafeInit();
    ProfileArea().initPlayer();
    repository->FinalInit();
}

void Coordinator::DoDungeonInits(Dungeon* newDungeon) { RunArea().dungeonInits(newDungeon); }

void Coordinator::DoLootTest()
{
    // This is a chart of templates, so a draw that finds nothing raises inside Roll and no null
    // reaches the Rarity read.
    RollChart<LootTemplate*>* chart = Ref<Dungeon>(Dungeon::GetCurrentDungeon())->LootRollchart;
    constexpr int32_t kRolls = 10000;
    // The slot numbers given by the switch must stay in step with the order of the labels below.
    int32_t counts[5] = {0, 0, 0, 0, 0};
    for (int32_t i = 0; i < kRolls; ++i) {
        switch (Ref<LootTemplate>(Ref<RollChart<LootTemplate*>>(chart)->Roll())->Rarity) {
        case LootRarity::Common:
            ++counts[0];
            break;
        case LootRarity::Uncommon:
            ++counts[1];
            break;
        case LootRarity::Rare:
            ++counts[2];
            break;
        case LootRarity::Epic:
            ++counts[3];
            break;
        case LootRarity::Relic:
            ++counts[4];
            break;
        default:
            // A rarity outside the five ends the tally with an exception, so the counts that get
            // logged always add up to kRolls.
            Transil::ThrowArgumentOutOfRange("Rarity");
        }
    }
    const char* labels[5] = {"commons:   ", "uncommons: ", "rares:     ", "epics:     ", "relics:    "};
    StartupLog("FINAL RESULTS:");
    for (int i = 0; i < 5; ++i) {
        // With 10000 rolls a count of 250 gives 2.5. The conversion to float comes before the
        // division, which would otherwise cut every share below one to zero.
        const float percent = float(counts[i]) / float(kRolls) * 100.0f;
        StartupLog(std::string(labels[i]) + std::to_string(counts[i]) + " (" +
                   String::ToUtf8(Transil::NumberToString(percent)) + "%");
    }
}

void BackgroundLoader::Start()
{
    Ref<SpriteToolkit::sk2dTiledSprite>(backgroundTile)
        ->SetSpriteByName(Ref<DungeonTemplate>(Ref<Dungeon>(Dungeon::GetCurrentDungeon())->Template)->TileBackName);
}

void GameResetter::Go()
{
    // Both OnLevelWasLoaded and LateUpdate test this flag; until it is set the resetter leaves the
    // time scale alone and requests no restart.
    live = true;
    VexilEngine::Transform* t = get_transform();
    t->set_parent(nullptr);
    t->set_position(VexilEngine::Vector3{0.0f, 0.0f, -499.0f});
    // The object has to outlive the current scene, since its OnLevelWasLoaded drives the rest of
    // the restart from the scenes that follow.
    Object::DontDestroyOnLoad(get_gameObject());
    StartCoroutine(FadeToBlack());
}

Transil::Enumerator GameResetter::FadeToBlack()
{
    auto* fade = get_gameObject()->AddComponent<FadeSprite>();
    fade->fadeFrom = 0.0f;
    fade->fadeTo = 1.0f;
    fade->fadeDuration = 0.1f;
    // Slightly longer than the 0.1 s fade, so the screen is fully black before a load is
    // requested.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.11f);
    if (StartupInScene("DungeonRun")) {
        StartupLoad("ForceReloadScene");
        co_return;
    }
    // The hub lets its dungeon select's held-back load of the run scene complete. A hub without one pending
    // would stay black for ever: it hops through "ForceReloadScene" as the run does.
    if (ProfileArea().letPendingRunIn())
        co_return;
    Debug::LogWarning(String::New("GameResetter: no dungeon select load pending, restarting through ForceReloadScene"));
    StartupLoad("ForceReloadScene");
}

// The hop scene's part runs for any resetter, live or not. The part after it runs at the first
// load that a live resetter sees, and neuter then shuts it for the further loads of the same
// restart.
void GameResetter::OnLevelWasLoaded(int32_t index)
{
    // A scene without the jukebox (it lives on the load package) still goes on with the restart.
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->StopMusic();
    if (index == kStartupForceReloadIndex) {
        StartupLoad("Overworld");
        Game::LoadPackage* package = Object::FindObjectOfType<Game::LoadPackage>();
        if (Object::op_Implicit(package)) {
            StartupLog("Destroying" + String::ToUtf8(package->get_gameObject()->get_name()));
            // Destroyed at once, so the next Initialiser finds no package and makes a fresh one.
            Object::DestroyImmediate(package->get_gameObject());
        } else {
            StartupLog("No Load Package");
        }
    }
    if (!live || neuter)
        return;
    // Set ahead of the reset, which must happen once per restart: a second pass would raise the
    // ace level again. It also ends LateUpdate's hold on the time scale.
    neuter = true;
    if (DoFullReset) {
        ProfileArea().fullReset(get_gameObject(), this);
    }
    StartupLoad("ForceReloadScene");
}

void GameResetter::LateUpdate()
{
    // Covers the stretch from Go to the first level load handled, during which a pause may have
    // left the scale at 0.
    if (live && !neuter)
        VexilEngine::Time::set_timeScale(1.0f);
}

}  // namespace Game
