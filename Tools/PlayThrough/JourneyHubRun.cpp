// The journey "hub-run": a run from the hub to its rewards. From the profile the start gives (--profile, a
// prepared one), the bot leaves the title menu, taps the helm, adds two objectives in the dungeon select and
// starts the run; it plays the board for --moves moves, at most one every 75 frames, and then lets the party be
// held up until the run ends; on the end screen it takes the way on (the rewards when a quest was completed, else
// home), taps through the reward screen (an artifact's crate until it breaks) to "Return\nHome", and the journey
// ends in the hub once it has settled, the profile saved on the way.
#include "Tools/PlayThrough/JourneyHubRun.h"

#include "Runtime/Platform/iOS/TouchScript.h"

namespace {

// Frames between two taps, so that the tapped screen has answered before the bot looks again.
constexpr long kHubTapPause = 90;
// Frames from one board move to the next: the party runs on between them, so that the moves last into the stretch
// of the lane where the quest's artifact crate comes and some of them meet its contracts.
constexpr long kHubBoardMovePause = 75;
// Frames between two taps on the reward screen's crate.
constexpr long kHubCrateTapPause = 20;
// Frames in the hub after the run before the journey ends: the hub's start has run and settled.
constexpr long kHubRunSettleFrames = 120;
constexpr int kHubRunObjectives = 2;

long s_HubNextTapFrame = 0;

struct HubRunProgress {
    int objectivesAdded = 0;
    bool sawRun = false;
    long returnFrame = -1;
    long nextBoardFrame = 0;
};
HubRunProgress s_HubRun;

// The dungeon select: objectives added while its search button is shown, then the start.
void HubRunDungeonSelect(PlayThroughState& state)
{
    if (s_HubRun.objectivesAdded < kHubRunObjectives && HubTap("DungeonSelect/Search", state, kHubTapPause)) {
        ++s_HubRun.objectivesAdded;
        state.step = "adding objective " + std::to_string(s_HubRun.objectivesAdded);
        return;
    }
    // The start lets the run scene in after at least a second: no second tap meanwhile.
    if (HubTap("DungeonSelect/Start", state, 600))
        state.step = "starting the run";
}

void HubRunThroughTheRun(const PlayThroughOptions& options, PlayThroughState& state)
{
    s_HubRun.sawRun = true;
    if (Game::PlayBot::EndScreenShown()) {
        state.step = "on the end screen";
        HubTap("HomeButton", state, kHubTapPause);
        return;
    }
    if (Game::PlayBot::ObjectShown("RewardAnimationScreen(Clone)")) {
        state.step = "on the reward screen";
        if (HubTap("RewardAnimationScreen(Clone)/ReturnHome", state, kHubTapPause))
            return;
        // An artifact's crate is tapped until it breaks and the button comes.
        if (Game::PlayBot::BotMove move; HubTapReady(state) && Game::PlayBot::PlanTapOnRunExit(move)) {
            PlayThroughPlayMove(move, state);
            s_HubNextTapFrame = state.frame + kHubCrateTapPause;
        }
        return;
    }
    if (state.frame < s_HubRun.nextBoardFrame)
        return;
    const long movesBefore = state.moves;
    PlayThroughBoardTurn(options, state);
    if (state.moves != movesBefore)
        s_HubRun.nextBoardFrame = state.frame + kHubBoardMovePause;
}

}  // namespace

bool HubTapReady(const PlayThroughState& state) { return state.frame >= s_HubNextTapFrame; }

bool HubTap(const std::string& name, PlayThroughState& state, long pause)
{
    Game::PlayBot::BotMove move;
    if (!HubTapReady(state) || !Game::PlayBot::PlanTapOnObject(name, move))
        return false;
    PlayThroughPlayMove(move, state);
    s_HubNextTapFrame = state.frame + pause;
    return true;
}

void HubOpenStation(const std::string& station, PlayThroughState& state)
{
    if (HubTap("StartButton", state, 240)) {
        state.step = "leaving the title menu";
        return;
    }
    // The crew member walks there before the screen opens.
    if (HubTap(station + "/Sign", state, 300))
        state.step = "walking to the " + station;
}

void JourneyHubRunTurn(const PlayThroughOptions& options, PlayThroughState& state)
{
    if (TouchScriptHasPendingEvents())
        return;
    if (state.scene == "DungeonRun") {
        HubRunThroughTheRun(options, state);
        return;
    }
    if (state.scene != "Overworld") {
        state.step = "waiting for the hub";
        return;
    }
    if (s_HubRun.sawRun) {
        if (s_HubRun.returnFrame < 0)
            s_HubRun.returnFrame = state.frame;
        state.step = "back in the hub";
        return;
    }
    if (!HubTapReady(state))
        return;
    Game::PlayBot::BotMove probe;
    if (Game::PlayBot::PlanTapOnObject("DungeonSelect/Start", probe)) {
        HubRunDungeonSelect(state);
        return;
    }
    HubOpenStation("Helm", state);
}

bool JourneyHubRunDone(const PlayThroughOptions&, const PlayThroughState& state)
{
    return s_HubRun.returnFrame >= 0 && state.frame - s_HubRun.returnFrame >= kHubRunSettleFrames;
}

void JourneyHubRunAgain() { s_HubRun = {}; }
