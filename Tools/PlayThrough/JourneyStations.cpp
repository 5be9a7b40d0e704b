// Two station journeys from the hub.
// "import": the garden opened as a player opens it; its opening imports the earlier game's results (the
// hand-over file in the earlier game's folder beside this game's) and saves them into the profile. The journey
// ends once the screen is open and the profile has been saved since.
// "endless": the endless station's restart, tapped and confirmed; the resetter fades the hub out, hops through
// the reload scene and starts the game over on a reset profile, which is saved. The journey ends once the hub is
// back and has settled.
#include "Tools/PlayThrough/JourneyStations.h"

#include "Tools/PlayThrough/JourneyHubRun.h"

#include "Runtime/Platform/iOS/TouchScript.h"

namespace {

constexpr long kStationSettleFrames = 120;

struct StationProgress {
    bool opened = false;     // the station's screen was seen
    size_t savesAtOpen = 0;  // the record's save lines when it was
    int restartTaps = 0;
    bool leftHub = false;  // the reset done: the new game's title menu up
    long backFrame = -1;   // the first frame of the hub again
};
StationProgress s_Station;

size_t StationSaveLines(const PlayThroughState& state)
{
    size_t saves = 0;
    for (const std::string& line : state.record)
        saves += line.rfind("save ", 0) == 0;
    return saves;
}

}  // namespace

void JourneyImportTurn(const PlayThroughOptions&, PlayThroughState& state)
{
    if (TouchScriptHasPendingEvents() || state.scene != "Overworld")
        return;
    if (Game::PlayBot::ObjectShown("Garden(Clone)")) {
        if (!s_Station.opened) {
            s_Station.opened = true;
            state.step = "in the garden";
        }
        return;
    }
    if (!s_Station.opened)
        HubOpenStation("Garden", state);
}

bool JourneyImportDone(const PlayThroughOptions&, const PlayThroughState& state)
{
    return s_Station.opened && StationSaveLines(state) > 0;
}

void JourneyEndlessTurn(const PlayThroughOptions&, PlayThroughState& state)
{
    if (TouchScriptHasPendingEvents())
        return;
    if (state.scene != "Overworld") {
        state.step = "resetting";
        return;
    }
    // The reset is over when the new game's title menu can be tapped again.
    Game::PlayBot::BotMove probe;
    if (s_Station.restartTaps >= 2 && !s_Station.leftHub && Game::PlayBot::PlanTapOnObject("StartButton", probe))
        s_Station.leftHub = true;
    if (s_Station.leftHub) {
        if (s_Station.backFrame < 0)
            s_Station.backFrame = state.frame;
        state.step = "back in the hub";
        return;
    }
    if (s_Station.restartTaps < 2 && HubTap("RestartButton/Tap", state, 90)) {
        ++s_Station.restartTaps;
        state.step = s_Station.restartTaps == 1 ? "restart tapped" : "restart confirmed";
        return;
    }
    if (s_Station.restartTaps == 0)
        HubOpenStation("Endless", state);
}

bool JourneyEndlessDone(const PlayThroughOptions&, const PlayThroughState& state)
{
    return s_Station.backFrame >= 0 && state.frame - s_Station.backFrame >= kStationSettleFrames;
}
