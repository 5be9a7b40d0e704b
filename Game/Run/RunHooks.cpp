// The run's entries of the areas' hooks (Framework/AreaHooks.h), installed as the program starts.
#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/Matching/MatchHandler.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/QuestHandlers.h"
#include "Game/Run/RunPrefabs.h"
#include "Game/Run/RunQuestEvents.h"

#include "Platform/Transil/String.h"

namespace Game {

namespace {

using Transil::Ref;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

// The search covers the whole scene instead of reading input->LiveHexlyScroller, so a slider
// counts even if the input manager holds no reference to it.
bool RunHooksAnyLineSlider() { return Alive(Object::FindObjectOfType<HexlyScroller>()); }

// The order of the tests matters: a spell tile also carries a Tile component, so testing for Tile
// first would start a slide instead of firing the spell. Returns true when the touch is used up,
// and false only when the hit object has none of the three components. The hit object must not be
// null.
bool RunBoardFingerDown(MainInputManager* input, GameObject* hit)
{
    if (auto* spell = hit->GetComponent<SpellTile>(); Alive(spell)) {
        // The touch still counts as handled while a slide is alive: nothing fires, and the caller
        // gets the same answer as for a spell that went off.
        if (RunHooksAnyLineSlider())
            return true;
        spell->Go();
        MatchHandler::Get()->SingleTileDestroy(spell->GetComponent<Tile>());
        return true;
    }
    if (auto* bomb = hit->GetComponent<TileBomb>(); Alive(bomb)) {
        if (RunHooksAnyLineSlider())
            return true;
        VexilEngine::Debug::Log(String::New("Its a bomb tile, bugging in"));
        bomb->Go();
        return true;
    }
    if (auto* tile = hit->GetComponent<Tile>(); Alive(tile)) {
        auto* slider = Object::Instantiate<HexlyScroller>(Ref<RunPrefabs>(RunPrefabs::Get())->HexlyScroller);
        // The input manager gets the slider before GoWith starts it, so the reference is already
        // in place for whatever GoWith sets off.
        input->LiveHexlyScroller = slider;
        const Vector3 at = tile->get_transform()->get_position();
        // Both points are the tile's own position. The finger's position is not passed in at all,
        // so touching a tile near its edge does not shift the start of the slide.
        slider->GoWith(at, tile, at);
        return true;
    }
    return false;
}

void RunEndSlide(VexilEngine::TransilBehaviour* behaviour)
{
    // The hook carries the slider as a plain behaviour, so that the caller needs no HexlyScroller
    // type. A live HexlyScroller is expected here, as the cast is used untested.
    auto* slider = Transil::Cast<HexlyScroller>(behaviour);
    // Terminate is given a callable completion even when nobody waits for the end. The delegate
    // captures nothing, so one instance is made on first use and shared by later slides.
    if (MainInputManager::s_NoOpCompletion == nullptr)
        MainInputManager::s_NoOpCompletion = Transil::NewDelegateFromLambda<Transil::Action<>>([] {});
    slider->Terminate(MainInputManager::s_NoOpCompletion);
}

// The run scene started without the hub plays the debug dungeon, three of its quests included and complete.
Dungeon* RunSceneDungeon()
{
    DungeonToken* token = Object::FindObjectOfType<DungeonToken>();
    // A token already in the scene wins, and its dungeon is returned untouched. The debug token
    // lives on a scene object of its own, so later calls find it here and do not build a second
    // dungeon.
    if (!Object::op_Implicit(token)) {
        VexilEngine::Debug::Log(
            String::New("No dungeon token in the run scene: GennedDungeonToken plays Clockwork Ruins"));
        token = Transil::New<GameObject>(String::New("GennedDungeonToken"))->AddComponent<DungeonToken>();
        Repository* repository = Ref<Repository>(Repository::Get()).Get();
        DungeonTemplate* debugTemplate = repository->GetDungeonByName(String::New("Clockwork Ruins"));
        token->DungeonToPlay = Dungeon::CreateFromTemplate(debugTemplate);
        QuestList* found = Ref<QuestList>(repository->getQuestsForDungeon(debugTemplate->DungeonIndex)).Get();
        QuestList* quests = QuestList::New();
        for (int32_t i = 0; i < found->get_Count() && i < 4; ++i)
            quests->Add(found->get_Item(i));
        for (int32_t i = 0; i < 3; ++i) {
            token->DungeonToPlay->AddQuest(quests->get_Item(i));
            quests->get_Item(i)->SetComplete(true);
        }
    }
    return token->DungeonToPlay;
}

// The grid comes last, once the generator has been given the dungeon's template and the rooms have
// been set up for the same dungeon.
void RunDungeonInits(Dungeon* dungeon)
{
    Ref<Filter>(Filter::Get())->Init();
    Ref<RoomController>(RoomController::Get())->Init(dungeon);
    Ref<TileGenerator>(TileGenerator::Get())->Init(Ref<Dungeon>(dungeon)->Template);
    Ref<TheGrid>(TheGrid::Get())->Init();
}

// Works without a run: if there is no Filter, one is added to the screen's own object to answer
// the question, and it stays there afterwards.
int32_t RunMaxQuests(VexilEngine::Component* screen)
{
    Filter* filter = Filter::Get();
    if (!Object::op_Implicit(filter))
        filter = screen->get_gameObject()->AddComponent<Filter>();
    return filter->MaxQuests();
}

// The flag exists for its initializer, which installs the hooks during static initialization. The
// hooks look up their singletons when they are called, so no scene object has to exist yet at this
// point.
const bool s_RunHooksInstalled = [] {
    SetRunHooks({
        .extraDifficulty =
            [] {
                Filter* filter = Filter::Get();
                return filter != nullptr ? filter->ExtraDifficulty() : 0;
            },
        .runLive =
            [] {
                // Without a controller both runLive and runLost answer false, so a caller must not
                // read "not live" as "lost".
                InteractionController* run = InteractionController::Get();
                return run != nullptr && !run->dead;
            },
        .runLost =
            [] {
                InteractionController* run = InteractionController::Get();
                return run != nullptr && run->dead;
            },
        .boardFingerDown = &RunBoardFingerDown,
        .sliderAlive =
            [](VexilEngine::TransilBehaviour* slider) { return Alive(Transil::Cast<HexlyScroller>(slider)); },
        .slideTo = [](VexilEngine::TransilBehaviour* slider,
                      Vector3 at) { Transil::Cast<HexlyScroller>(slider)->UpdatePosition(at); },
        .endSlide = &RunEndSlide,
        .questHandlers = &QuestHandlersOf,
        .initFilter = [] { Ref<Filter>(Filter::Get())->Init(); },
        .runSceneDungeon = &RunSceneDungeon,
        .dungeonInits = &RunDungeonInits,
        .maxQuests = &RunMaxQuests,
        .pauseRun =
            [](bool paused) {
                // With no run in the scene the request is dropped, not remembered for a run that
                // starts later.
                if (InteractionController* run = InteractionController::Get(); Object::op_Implicit(run))
                    run->ActionPause = paused;
            },
        .matchSizes =
            [](Transil::Object* record) {
                // Null entries count as matches but add no tiles. With a ChainCount of 2 and an
                // info list holding a match of 3 tiles, a match of 4 and a null, chain is 2,
                // matches is 3, and 3 + 4 + 0 = 7 is added to tiles.
                AreaMatchSizes sizes;
                auto* data = Transil::Cast<TileMatchData>(record);
                if (data == nullptr)
                    return sizes;
                sizes.chain = data->ChainCount;
                // A record without its list still reports its chain; the other sizes keep their
                // defaults.
                if (data->info == nullptr)
                    return sizes;
                sizes.matches = data->info->Count();
                for (TileMatch* match : *data->info)
                    sizes.tiles +=
                        match != nullptr && match->matchedTiles != nullptr ? match->matchedTiles->Count() : 0;
                return sizes;
            },
    });
    return true;
}();

}  // namespace

}  // namespace Game
