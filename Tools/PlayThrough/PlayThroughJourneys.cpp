// The journeys' table, and the journey "run": the board played (a spell tile tapped when there is one, else the
// best line shift dragged) until --moves moves were taken and the board is at rest, until the scene
// --until-scene is loaded, or, with --until-end-screen, until the run's end screen has tallied the run.
#include "Tools/PlayThrough/PlayThroughEngine.h"
#include "Tools/PlayThrough/JourneyHubRun.h"
#include "Tools/PlayThrough/JourneyReload.h"
#include "Tools/PlayThrough/JourneyStations.h"
#include "Tools/PlayThrough/PlayThroughJourney.h"

#include "Runtime/Platform/iOS/TouchScript.h"

#include <algorithm>
#include <array>

// The journeys of files of their own.
extern const PlayThroughJourney kPlayThroughFirstStart;
extern const PlayThroughJourney kPlayThroughJourneyFinale;
extern const PlayThroughJourney kPlayThroughHubReturns;
extern const PlayThroughJourney kPlayThroughJourneyTreasure;
extern const PlayThroughJourney kPlayThroughJourneyScreens;

namespace {

// Gestures in a row that leave the board as it was before the run fails (the game takes no input).
constexpr int kPlayThroughMostUntakenMoves = 3;

// The three endings exclude each other, in this order: a scene named by --until-scene hides
// --until-end-screen, and either one hides the move count. PlayThroughBoardTurn still stops
// gesturing at --moves under all three.
bool PlayThroughRunDone(const PlayThroughOptions& options, const PlayThroughState& state)
{
    // A run that starts in the named scene does not end on its first frame, and coming back to
    // that first scene does not end it either.
    if (!options.untilScene.empty())
        return state.scene == options.untilScene && state.scene != state.firstScene;
    if (options.untilEndScreen)
        return Game::PlayBot::EndScreenShown();
    // The count alone is not enough: it rises on a turn, so the touches and the board are asked
    // again before the end.
    return state.taken >= options.moves && !TouchScriptHasPendingEvents() && Game::PlayBot::BoardAtRest();
}

// The entries from other files are copied while this table is initialized at start-up, so those
// objects need constant initializers (literals and function addresses, as the treasure journey
// has). The array's size must match the entries: a larger one leaves a blank journey that an empty
// name would find.
const std::array<PlayThroughJourney, 10> kPlayThroughJourneys = {{
    {"run", &PlayThroughBoardTurn, &PlayThroughRunDone,
     "the run scene alone: the board played for --moves moves, until --until-scene or --until-end-screen",
     "--level DungeonRun --skip-lessons --seed 6 --moves 24 --max-frames 6000 --hash-every 30"},
    kPlayThroughFirstStart,
    {"hub-run", &JourneyHubRunTurn, &JourneyHubRunDone,
     "from the hub's helm a run with two objectives, its end screen, the rewards and home again",
     "--profile Debug_StartOfJail --skip-lessons --moves 30 --max-frames 12000 --hash-every 30 --object-margin 5"},
    {"reload", &JourneyReloadTurn, &JourneyReloadDone,
     "a start that only loads: the hub settled, the profile it took logged (on the saves of --root)", ""},
    {"import", &JourneyImportTurn, &JourneyImportDone,
     "the garden opened, which imports the earlier game's results and saves the profile",
     "--hand-over ImportHandOver.txt --profile Debug_MidJail --max-frames 3000"},
    {"endless", &JourneyEndlessTurn, &JourneyEndlessDone,
     "the endless station's restart tapped and confirmed: the game started over on a reset profile",
     "--profile Debug_EndGallery --max-frames 4000"},
    kPlayThroughJourneyFinale,
    kPlayThroughHubReturns,
    kPlayThroughJourneyTreasure,
    kPlayThroughJourneyScreens,
}};

}  // namespace

// An exact, case-sensitive match; the pointer leads into the static table and stays valid for the
// whole run.
const PlayThroughJourney* FindPlayThroughJourney(const std::string& name)
{
    for (const PlayThroughJourney& journey : kPlayThroughJourneys)
        if (name == journey.name)
            return &journey;
    return nullptr;
}

std::string PlayThroughJourneyList()
{
    std::string list;
    for (const PlayThroughJourney& journey : kPlayThroughJourneys) {
        std::string name = journey.name;
        // Pads the name to 13 columns, so with the two leading spaces the text starts at column
        // 15, where the arguments' line is indented too. A name of 13 letters or more still gets
        // one space.
        name.resize(std::max<size_t>(name.size() + 1, 13), ' ');
        list += "  " + name + journey.about + "\n";
        if (journey.defaults[0] != '\0')
            list += std::string(15, ' ') + "its test's arguments: " + journey.defaults + "\n";
    }
    return list;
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
    // The answer is not looked at: with touches still pending nothing would be queued, yet the
    // move would be counted and recorded.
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
    // The flag has each gesture judged once, on the first turn that finds the board at rest after
    // it. Only the letters are compared, so a gesture that leaves them equal counts as untaken.
    if (state.awaitingOutcome) {
        state.awaitingOutcome = false;
        if (board != state.boardBefore) {
            ++state.taken;
            state.untakenInARow = 0;
        } else if (++state.untakenInARow >= kPlayThroughMostUntakenMoves) {
            // Two untaken gestures and then a taken one start the count at 0 again; a third
            // untaken one ends the journey.
            state.failure =
                "the board took none of the last " + std::to_string(kPlayThroughMostUntakenMoves) + " moves";
            return;
        }
    }
    // Tested after the last outcome is counted. With --moves 5 and two untaken gestures, seven are
    // played.
    if (state.taken >= options.moves)
        return;
    Game::PlayBot::BotMove move;
    if (Game::PlayBot::PlanSpellTap(move) || Game::PlayBot::PlanBoardMove(options.dragFrames, move)) {
        state.boardBefore = board;
        state.awaitingOutcome = true;
        PlayThroughPlayMove(move, state);
        // The move is already counted here, so the first gesture reads "playing move 1".
        state.step = "playing move " + std::to_string(state.moves);
        return;
    }
    // Not a failure: no outcome is awaited, and the next turn plans again.
    state.step = "looking for a match on a board at rest";
}
