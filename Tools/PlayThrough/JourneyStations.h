#pragma once
// The journeys "import" and "endless" (JourneyStations.cpp): a hub station's screen opened and played.
#include "Tools/PlayThrough/PlayThroughJourney.h"

void JourneyImportTurn(const PlayThroughOptions& options, PlayThroughState& state);
bool JourneyImportDone(const PlayThroughOptions& options, const PlayThroughState& state);
void JourneyEndlessTurn(const PlayThroughOptions& options, PlayThroughState& state);
bool JourneyEndlessDone(const PlayThroughOptions& options, const PlayThroughState& state);
