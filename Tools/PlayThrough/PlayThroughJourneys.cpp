// The journeys' table, and the journey "run": the board played (a spell tile tapped when there is one, else the
// best line shift dragged) until --moves moves were taken and the board is at rest, until the scene
// --until-scene is loaded, or, with --until-end-screen, until the run's end screen has tallied the run.
#include "Game/Run/Bot/PlayBot.h"

#include "Tools/PlayThrough/PlayThroughEngine.h"
#include "Tools/PlayThrough/JourneyHubRun.h"
#include "Tools/PlayThrough/JourneyReload.h"
#include "Tools/PlayThrough/JourneyStations.h"
#include "Tools/PlayThrough/PlayThroughJourney.h"

#include "Runtime/Platform/iOS/TouchScript.h"

#include <array>

// The journeys of files of their own.
extern const PlayThroughJourney kPlayThroughFirstStart;
extern const PlayThroughJourney kPlayThroughJourneyFinale;
extern const PlayThroughJourney kPlayThroughHubReturns;
extern const PlayThroughJourney kPlayThroughJourneyTreasure;

namespace {

// Gestures in a row that leave the board as it was before the run fails (the game takes no input).
constexpr int kPlayThroughMostUntakenMoves = 3;

bool PlayThroughRunDone(const PlayThroughOptions& options, const PlayThroughState& state)
{
    if (!options.untilScene.empty())
        return state.scene == options.untilScene && state.scene != state.firstScene;
    if (options.untilEndScreen)
        return Game::PlayBot::EndScreenShown();
    return state.taken >= options.moves && !TouchScriptHasPendingEvents() && Game::PlayBot::BoardAtRest();
}

const std::array<PlayThroughJourney, 9> kPlayThroughJourneys = {{
    {"run", &PlayThroughBoardTurn, &PlayThroughRunDone},
    kPlayThroughFirstStart,
    {"hub-run", &JourneyHubRunTurn, &JourneyHubRunDone},
    {"reload", &JourneyReloadTurn, &JourneyReloadDone},
    {"import", &JourneyImportTurn, &JourneyImportDone},
    {"endless", &JourneyEndlessTurn, &JourneyEndlessDone},
    kPlayThroughJourneyFinale,
    kPlayThroughHubReturns,
    kPlayThroughJourneyTreasure,
}};

}  // namespace

const PlayThroughJourney* FindPlayThroughJourney(const std::string& name)
{
    for (const PlayThroughJourney& journey : kPlayThroughJourneys)
        if (name == journey.name)
            return &journey;
    return nullptr;
}

std::string PlayThroughJourneyNames()
{
    std::string names;
    for (const PlayThroughJourney& journey : kPlayThroughJourneys)
        names += (names.empty() ? "" : ", ") + std::string(journey.name);
    return names;
}

void PlayThroughPlayMove(const Game::PlayBot::BotMove& move, PlayThroughState& state)
{
    PlayThroughQueueMove(move);
    ++state.moves;
    state.lastMove = move.what;
    state.record.push_back("move " + std::to_string(state.frame) + " " + move.what);
}

void PlayThroughBoardTurn(const PlayThroughOptions& options, PlayThroughState& state)
{
    if (TouchScriptHasPendingEvents())
        return;
    if (state.scene.empty()) {
        state.step = "waiting for the first scene";
        return;
    }
    if (!Game::PlayBot::BoardAtRest()) {
        state.step = "waiting for the board";
        return;
    }
    // The last gesture's outcome, now that the board is at rest again.
    const std::string board = Game::PlayBot::BoardLetters();
    if (state.awaitingOutcome) {
        state.awaitingOutcome = false;
        if (board != state.boardBefore) {
            ++state.taken;
            state.untakenInARow = 0;
        } else if (++state.untakenInARow >= kPlayThroughMostUntakenMoves) {
            state.failure =
                "the board took none of the last " + std::to_string(kPlayThroughMostUntakenMoves) + " moves";
            return;
        }
    }
    if (state.taken >= options.moves)
        return;
    Game::PlayBot::BotMove move;
    if (Game::PlayBot::PlanSpellTap(move) || Game::PlayBot::PlanBoardMove(options.dragFrames, move)) {
        state.boardBefore = board;
        state.awaitingOutcome = true;
        PlayThroughPlayMove(move, state);
        state.step = "playing move " + std::to_string(state.moves);
        return;
    }
    state.step = "looking for a match on a board at rest";
}
