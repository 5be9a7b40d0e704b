#pragma once
// The play-through driver's journeys: what a journey reads of the command line, what it keeps while it plays, and
// the table of journeys (--journey <name>). A journey is a turn, run before each frame's input step to queue the
// bot's next gesture, and a test of whether it is over; the driver (main.cpp) runs the frames, the caps, the
// record and the error watch for every journey alike. A new journey is a file of its own with its two functions,
// its line for --help and its test's arguments, and a line in the table (PlayThroughJourneys.cpp).
#include "Tools/PlayThrough/Bot/PlayBot.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PlayThroughOptions {
    std::string journey = "run";
    long moves = 12;
    std::string untilScene;
    int dragFrames = 8;
    long maxFrames = 20000;
    double wallSeconds = 600;
    long hashEvery = 30;
    std::string record;
    std::string root;
    bool skipLessons = false;
    bool untilEndScreen = false;
    // A profile fixture laid into the root as the game's save before the start (--fixture), and the earlier game's
    // hand-over laid beside it (--hand-over).
    std::string fixture;
    std::string handOver;
};

// The journey's state, for the record and for the caps' last-state line.
struct PlayThroughState {
    long frame = 0;
    long moves = 0;  // gestures played
    long taken = 0;  // of them, those that changed the board
    int untakenInARow = 0;
    bool awaitingOutcome = false;
    std::string boardBefore;  // the board when the last gesture was planned
    std::string step = "starting";
    std::string lastMove = "none";
    std::string scene;
    std::string firstScene;  // the scene of the journey's first frame
    // Set by a turn when the journey can not go on: the driver ends the run with it and the last state.
    std::string failure;
    std::vector<std::string> record;
    std::map<std::string, uint64_t> saves;
};

struct PlayThroughJourney {
    const char* name = "";
    // Before each frame's input step: queue the next gesture when the last is played out, or set state.failure.
    void (*turn)(const PlayThroughOptions& options, PlayThroughState& state) = nullptr;
    // Before each frame: whether the journey is over (its last frame was the one before).
    bool (*done)(const PlayThroughOptions& options, const PlayThroughState& state) = nullptr;
    // What it plays, one line for --help.
    const char* about = "";
    // The arguments its test plays it with, separated by spaces: a command line that names the journey plays with
    // them as defaults, each replaced by the same option given, so that it plays to its end.
    const char* defaults = "";
};

// The journey of the name; null when there is none.
const PlayThroughJourney* FindPlayThroughJourney(const std::string& name);
// The journeys' names, for the usage line: "run, ...".
std::string PlayThroughJourneyNames();
// The journeys for --help: a line each, its name, what it plays and its test's arguments.
std::string PlayThroughJourneyList();

// Queues a planned gesture's touches (the last must be played out: TouchScriptHasPendingEvents false), records it
// as "move <frame> <what>" and names it the last move.
void PlayThroughPlayMove(const Game::PlayBot::BotMove& move, PlayThroughState& state);
// The board's turn of the journey "run", for journeys that play a run on the way: a spell tile tapped, else the
// best line shift, once the board is at rest; counts the moves the board took, and fails the journey when it
// took none of the last three.
void PlayThroughBoardTurn(const PlayThroughOptions& options, PlayThroughState& state);
