// The finale's frames against empty frames, in the same run:
// - BM_Finale: from the flight's confirmation to the end card, each frame the player's own loop as the game's other
//   frames run it (GameRunEngine.h: the engine on the game's bundle, time, fixed steps, the behaviour lists,
//   delayed calls, the modules' hooks and the end-of-frame block, without drawing) on the virtual clock of 60 frames
//   a second, over a hub built for it on the empty hop scene: the pre-flight's sequence and montage, the wind tapped
//   every 4 frames, the take-off (its save included), the flight's thirteen balloons against a collection of every
//   team, the fly-away. Its time is reported per frame of the finale (the whole run divided by its frame count, the
//   "frames" counter), against BM_EmptySceneFrame/Logic (RunSceneBenchmarks.cpp), the same loop over a scene with
//   one camera and nothing else: the ratio is the finale's time against that many empty frames. Goal: at most 8x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/GameRun/GameRunEngine.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/ContentRepositorySetup.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/VeryEnder.h"
#include "Game/Hub/Finale/CreditBaloon.h"
#include "Game/Hub/Finale/FlightRunner.h"
#include "Game/Hub/Finale/PreflightRunner.h"
#include "Game/Hub/Voyage/GoConfirmer.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/Foundation/LogAssert.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Packages/SpriteToolkit/UI/UIFeedback.h"

#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdarg>
#include <vector>

namespace {

using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Vector3;
using Engine = VexilEngine::Object;

// The finale's lines are not part of what is timed (its atlas holds one quad: the balloons' sprites are missing).
int FinaleSwallow(int, const char*, va_list) { return 0; }

// One frame of the player as a scene runs it.
void FinalePlayerFrame() { GameRunFrame(false); }

struct FinaleScene {
    std::vector<GameObject*> roots;
    GameObject* Root(const char* name)
    {
        roots.push_back(Transil::New<GameObject>(String::New(name)));
        return roots.back();
    }
    GameObject* Part(const char* name, GameObject* parent)
    {
        auto* object = Transil::New<GameObject>(String::New(name));
        object->get_transform()->set_parent(parent->get_transform());
        return object;
    }
    SdfText::SdfTextMesh* Text(const char* name, GameObject* parent)
    {
        GameObject* object = Part(name, parent);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<SdfText::SdfTextMesh>();
    }
    template <class T = SpriteToolkit::sk2dSprite>
    T* Sprite(const char* name, GameObject* parent)
    {
        GameObject* object = Part(name, parent);
        object->AddComponent<VexilEngine::MeshFilter>();
        object->AddComponent<VexilEngine::MeshRenderer>();
        T* sprite = object->AddComponent<T>();
        sprite->collection = sprite->collectionInst = atlas;
        return sprite;
    }
    Game::SimpleButton* Button(const char* name, GameObject* parent)
    {
        GameObject* object = Part(name, parent);
        auto* button = object->AddComponent<Game::SimpleButton>();
        object->AddComponent<VexilEngine::BoxCollider2D>();
        button->tappable = object->AddComponent<Game::FingerTappable>();
        button->ButtonText = Text("Label", object);
        button->ButtonSprite = Sprite("Back", object);
        return button;
    }
    void DestroyAll()
    {
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (Engine::op_Implicit(*it))
                Engine::Destroy(*it);
        roots.clear();
        FinalePlayerFrame();  // the destruction happens at the frame's end
        Game::ThePlayer::instance = nullptr;
        Game::Repository::ClearCache();
        Game::MainInputManager::instance = nullptr;
        Game::Ark::instance = nullptr;
        Game::PrefabManager::instance = nullptr;
        VexilEngine::Time::set_timeScale(1.0f);
    }
    SpriteToolkit::sk2dSpriteCollectionData* atlas = nullptr;
};

// A unit quad of the scene's atlas.
SpriteToolkit::sk2dSpriteDefinition* FinaleQuad(const char* name)
{
    auto vectors = [](std::initializer_list<Vector3> values) {
        auto* a = Transil::Array<Vector3>::New(int32_t(values.size()));
        int32_t i = 0;
        for (Vector3 v : values)
            a->Set(i++, v);
        return a;
    };
    auto* d = Transil::New<SpriteToolkit::sk2dSpriteDefinition>();
    d->name = String::New(name);
    d->positions = vectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    d->uvs = Transil::Array<VexilEngine::Vector2>::New(4);
    d->normals = Transil::Array<Vector3>::New(0);
    d->tangents = Transil::Array<VexilEngine::Vector4>::New(0);
    d->boundsData = vectors({{0.5f, 0.5f, 0}, {1, 1, 0}});
    d->untrimmedBoundsData = vectors({{0.5f, 0.5f, 0}, {1, 1, 0}});
    d->texelSize = VexilEngine::Vector2{1, 1};
    d->colliderVertices = vectors({{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}});
    return d;
}

// The hub as the finale needs it, the profile at the last dock with every team recruited, and the confirmation;
// returns the end card, inactive until the credits end.
Game::VeryEnder* BuildFinale(FinaleScene& scene, Game::GoConfirmer*& confirmer)
{
    // Made again once a scene change has unloaded them (the texts are not the scene's).
    static ::TextAsset* natives[12] = {};
    static VexilEngine::TextAsset* lists[12] = {};
    for (int i = 0; i < 12; ++i)
        if (!Engine::op_Implicit(lists[i]))
            lists[i] = GameContent::MakeTextAsset(GameContent::kListNames[i],
                                                  GameContent::ReadListText(GameContent::kListNames[i]), natives[i]);
    Game::Repository* repository = GameContent::MakeRepository(lists);
    scene.roots.push_back(repository->get_gameObject());
    repository->SafeInit();
    auto* player = scene.Root("ThePlayer")->AddComponent<Game::ThePlayer>();
    player->data = Transil::New<Game::PlayerData>();
    Game::ThePlayer::instance = player;
    repository->FinalInit();
    for (Game::MobTeamTemplate* team : *repository->GetAllMobTeams())
        for (String* name : *team->GetMobNames())
            player->data->recruitedMobs->set_Item(name, true);
    player->data->SceneTimes->set_Item(1, 3599.0f);

    GameObject* atlasHolder = scene.Root("Atlas");
    atlasHolder->SetActive(false);
    scene.atlas = atlasHolder->AddComponent<SpriteToolkit::sk2dSpriteCollectionData>();
    scene.atlas->version = SpriteToolkit::sk2dSpriteCollectionData::CURRENT_VERSION;
    scene.atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(1);
    scene.atlas->spriteDefinitions->Set(0, FinaleQuad("Card"));
    scene.atlas->spriteCollectionName = String::New("FinaleAtlas");

    scene.Root("CameraParent");
    // No input manager: without drawing there is no main camera for its seeks and zooms.
    auto* ark = scene.Root("Ark")->AddComponent<Game::Ark>();
    ark->StartPosition = Vector3{14.99f, 0.0f, 0.0f};
    auto* loader = scene.Root("Loader")->AddComponent<Game::ArkLoader>();
    loader->set_enabled(false);
    loader->OverworldLoader = scene.Root("Riverside")->AddComponent<Game::OverworldElementLoader>();

    GameObject* prefabs = scene.Root("Prefabs");
    prefabs->SetActive(false);
    GameObject* balloonObject = scene.Part("Baloon", prefabs);
    auto* balloon = balloonObject->AddComponent<Game::CreditBaloon>();
    balloon->HeaderText = scene.Text("Header", balloonObject);
    balloon->FirstLine = scene.Text("First", balloonObject);
    balloon->SecondLine = scene.Text("Second", balloonObject);
    balloon->ThirdLine = scene.Text("Third", balloonObject);
    balloon->SingleLine = scene.Text("Single", balloonObject);
    balloon->MainSprite = scene.Sprite("Main", balloonObject);
    balloon->PayloadSprite = scene.Sprite("Payload", balloonObject);

    GameObject* flightObject = scene.Part("Flight", prefabs);
    auto* flight = flightObject->AddComponent<Game::FlightRunner>();
    flight->BaloonPrefab = balloon;
    GameObject* attackerObject = scene.Part("Attacker", flightObject);
    flight->TheAttacker = attackerObject->AddComponent<Game::TeamAttacker>();
    flight->TheAttacker->MobSprites = Transil::Array<SpriteToolkit::sk2dSprite*>::New(4);
    for (int i = 0; i < 4; ++i)
        (*flight->TheAttacker->MobSprites)[i] = scene.Sprite("Mob", attackerObject);
    flight->TheAttacker->TauntText = scene.Text("Taunt", attackerObject);
    flight->TheAttacker->TextBack = scene.Sprite("TauntBack", attackerObject);
    flight->BarBack = scene.Sprite("BarBack", flightObject);
    flight->HeaderSprite = scene.Sprite("Marker", flightObject);
    flight->warningback = scene.Sprite("WarningBack", flightObject);
    flight->WarningText = scene.Text("Warning", flightObject);
    GameObject* card = scene.Part("VeryEnder", flightObject);
    card->SetActive(false);
    auto* ender = card->AddComponent<Game::VeryEnder>();
    ender->CongratsLine = scene.Text("Congrats", card);
    ender->TitleLine = scene.Text("Title", card);
    ender->EndingLine = scene.Text("Ending", card);
    ender->TovikLine = scene.Text("Tovik", card);
    ender->RewindButton = scene.Button("Rewind", card);
    flight->VeryEnder = ender;

    GameObject* preflightObject = scene.Part("Preflight", prefabs);
    auto* preflight = preflightObject->AddComponent<Game::PreflightRunner>();
    preflight->LowerBar = scene.Sprite("LowerBar", preflightObject);
    preflight->UpperBar = scene.Sprite("UpperBar", preflightObject);
    preflight->FadeToBlacker = scene.Sprite("Blacker", preflightObject);
    preflight->Harkener = scene.Part("Harkener", preflightObject);
    preflight->Harkener->SetActive(false);
    preflight->WindTapParent = scene.Part("Wind", preflightObject);
    preflight->WindTapParent->SetActive(false);
    GameObject* bar = scene.Part("Bar", preflight->WindTapParent);
    preflight->ProgressBar = bar->AddComponent<SpriteToolkit::sk2dUIProgressBar>();
    preflight->ProgressBar->BackgroundSprite = scene.Sprite("BarBack", bar);
    preflight->ProgressBar->clippedSpriteBar = scene.Sprite<SpriteToolkit::sk2dClippedSprite>("BarFill", bar);
    preflight->WindButton = scene.Button("WindButton", preflight->WindTapParent);
    preflight->PunchMesh = scene.Text("Punch", preflightObject);
    preflight->FlightRunnerPrefab = flight;

    GameObject* dialog = scene.Root("Confirm");
    confirmer = dialog->AddComponent<Game::GoConfirmer>();
    confirmer->PreflightPrefab = preflight;
    return ender;
}

// The objects the finale made at run time (the pre-flight, the flight, the balloons) are roots of their own.
void DestroyFinaleClones(FinaleScene& scene)
{
    for (auto* type : {Transil::TypeObjectOf<Game::FlightRunner>(), Transil::TypeObjectOf<Game::PreflightRunner>(),
                       Transil::TypeObjectOf<Game::CreditBaloon>()}) {
        auto* found = static_cast<Transil::Array<Engine*>*>(Engine::FindObjectsOfType(type));
        for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(found); ++i)
            if (auto* part = Transil::Cast<VexilEngine::Component>((*found)[i]); Engine::op_Implicit(part))
                Engine::Destroy(part->get_gameObject());
    }
    scene.DestroyAll();
}

// The end card of the flight the take-off made (the prefab's own stays inactive).
bool EndCardShown()
{
    auto* flight = Engine::FindObjectOfType<Game::FlightRunner>();
    return Engine::op_Implicit(flight) && Engine::op_Implicit(flight->VeryEnder) &&
           flight->VeryEnder->get_gameObject()->get_activeInHierarchy();
}

void BM_Finale(benchmark::State& state)
{
    if (!BeginGameRunBenchmark(state))
        return;
    if (!GameRunLoadLevel("ForceReloadScene")) {
        state.SkipWithError("the empty scene did not load");
        LeaveGameRunEmpty();
        return;
    }
    // The game's own profile, kept: the finale makes its own.
    Game::ThePlayer* kept = Game::ThePlayer::instance;
    SetConsoleOutputHook(&FinaleSwallow);
    int64_t frames = 0;
    for (auto _ : state) {
        FinaleScene scene;
        Game::GoConfirmer* confirmer = nullptr;
        BuildFinale(scene, confirmer);
        FinalePlayerFrame();  // the scene's first frame: everything wakes
        const auto start = std::chrono::steady_clock::now();
        confirmer->ConfirmGo_OnTap(nullptr, nullptr);
        frames = 0;
        while (!EndCardShown() && frames < 60 * 400) {
            if (frames % 4 == 0)
                if (auto* preflight = Engine::FindObjectOfType<Game::PreflightRunner>();
                    Engine::op_Implicit(preflight) && preflight->WindTapParent->get_activeSelf())
                    preflight->WindButton->tappable->FireOnTap();
            FinalePlayerFrame();
            ++frames;
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed / double(frames));
        if (!EndCardShown())
            state.SkipWithError("the finale never reached the end card");
        DestroyFinaleClones(scene);
    }
    Game::ThePlayer::instance = kept;
    state.counters["frames"] = double(frames);
    LeaveGameRunEmpty();
}
BENCHMARK(BM_Finale)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2);
VEXIL_BENCHMARK_RATIO("BM_Finale/iterations:2/manual_time", "BM_EmptySceneFrame/Logic/iterations:20000", 8.0);

}  // namespace
