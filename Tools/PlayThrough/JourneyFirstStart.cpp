// The journey "first-start": a fresh profile with the tutorial on, played as a new player plays it. On the boat the
// title's "Begin", lesson 7's lines skipped with taps, the helm, lesson 1 over the dungeon select and its start
// button; in the first run the row of the tile lesson 2 points at slid once it answers, lessons 3 to 5 skipped,
// the board played between them, and after lesson 5 (the run losable) the board left alone so the party falls;
// lesson 6 over the end screen, its way out (the reward screen's prize and return when a quest was met) and back
// on the boat. The journey ends once the hub takes touches again after the run.
#include "Tools/PlayThrough/PlayThroughJourney.h"

#include "Runtime/Platform/iOS/TouchScript.h"

namespace {

// Frames between two taps that skip a lesson's lines (the tap itself takes three).
constexpr long kFirstStartSkipEvery = 6;

struct FirstStartProgress {
    bool sawRun = false;
    long lastSkip = -1000;
};
FirstStartProgress s_FirstStart;

bool FirstStartPlay(bool planned, const Game::PlayBot::BotMove& move, PlayThroughState& state, const char* step)
{
    if (!planned)
        return false;
    PlayThroughPlayMove(move, state);
    state.step = step;
    return true;
}

void FirstStartTurn(const PlayThroughOptions& options, PlayThroughState& state)
{
    using namespace Game::PlayBot;
    if (TouchScriptHasPendingEvents())
        return;
    if (state.scene.empty()) {
        state.step = "waiting for the first scene";
        return;
    }
    const bool inRun = state.scene == "DungeonRun";
    s_FirstStart.sawRun = s_FirstStart.sawRun || inRun;
    BotMove move;
    // The slide lesson's tile answers: its row slid, the finger on it.
    if (const std::string target = LessonTargetTile(); !target.empty()) {
        FirstStartPlay(PlanTileRowDrag(target, options.dragFrames, move), move, state, "sliding the lesson's row");
        return;
    }
    if (LessonSpeaking()) {
        if (state.frame - s_FirstStart.lastSkip >= kFirstStartSkipEvery) {
            s_FirstStart.lastSkip = state.frame;
            PlanTapOnScreenMiddle(move);
            FirstStartPlay(true, move, state, "skipping a lesson's lines");
        }
        return;
    }
    if (LessonAlive()) {
        state.step = "waiting for the lesson";
        return;
    }
    if (!inRun) {
        if (FirstStartPlay(PlanTapOnTitleStart(move), move, state, "leaving the title"))
            return;
        if (!s_FirstStart.sawRun && FirstStartPlay(PlanTapOnDungeonStart(move), move, state, "starting the first run"))
            return;
        if (!s_FirstStart.sawRun && FirstStartPlay(PlanTapOnStation("Helm", move), move, state, "going to the helm"))
            return;
        state.step = "waiting for the boat";
        return;
    }
    if (FirstStartPlay(PlanTapOnRunExit(move), move, state, "leaving the run"))
        return;
    if (LessonDone(2) && !LessonDone(5)) {
        // The board is played for as long as it takes the first chests to come (--moves is the journey "run"'s).
        PlayThroughOptions unbounded = options;
        unbounded.moves = 1000000;
        PlayThroughBoardTurn(unbounded, state);
        return;
    }
    state.step = LessonDone(5) ? "letting the party fall" : "waiting for the first lesson of the run";
}

bool FirstStartDone(const PlayThroughOptions&, const PlayThroughState& state)
{
    return s_FirstStart.sawRun && state.scene == "Overworld" && !TouchScriptHasPendingEvents() &&
           !Game::PlayBot::LessonAlive() && Game::PlayBot::HubTakesTouches();
}

}  // namespace

extern const PlayThroughJourney kPlayThroughFirstStart;
const PlayThroughJourney kPlayThroughFirstStart = {
    "first-start", &FirstStartTurn, &FirstStartDone,
    "a fresh profile with its lessons, from the title's \"Begin\" through the first run and back on the boat",
    "--max-frames 20000 --hash-every 60"};
