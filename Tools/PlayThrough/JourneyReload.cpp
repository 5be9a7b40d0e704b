// The journey "reload": a start that only loads. It ends once the hub has started and settled, and logs the
// profile the start took ("PlayThrough: profile <JSON>"), so that a test can tell it from the save it came from
// (a save killed mid-write must leave the one before it whole).
#include "Tools/PlayThrough/JourneyReload.h"

#include "Runtime/Foundation/LogAssert.h"

namespace {

// The hub's start: the profile taken, the boat built, the title menu up.
constexpr long kReloadSettleFrames = 120;

}  // namespace

void JourneyReloadTurn(const PlayThroughOptions&, PlayThroughState& state)
{
    state.step = state.scene == "Overworld" ? "settling in the hub" : "waiting for the hub";
}

bool JourneyReloadDone(const PlayThroughOptions&, const PlayThroughState& state)
{
    if (state.scene != "Overworld" || state.frame < kReloadSettleFrames)
        return false;
    ConsolePrintf("PlayThrough: profile %s\n", Game::PlayBot::ProfileJson().c_str());
    return true;
}
