#pragma once
// The journey "hub-run" (JourneyHubRun.cpp) and the hub's steps that the other hub journeys share with it: a tap
// on a shown object once the last tap has had its pause, the title menu left, a station's sign tapped.
#include "Tools/PlayThrough/PlayThroughJourney.h"

#include <string>

void JourneyHubRunTurn(const PlayThroughOptions& options, PlayThroughState& state);
bool JourneyHubRunDone(const PlayThroughOptions& options, const PlayThroughState& state);
// Starts the journey over from the hub it ended in: the next turns open the helm again and play another run.
void JourneyHubRunAgain();

// A tap on the shown object of that name (PlayBot::PlanTapOnObject) when the last tap's pause is over; the next
// waits `pause` frames. False when nothing was queued.
bool HubTap(const std::string& name, PlayThroughState& state, long pause);
// Whether the last tap's pause is over.
bool HubTapReady(const PlayThroughState& state);
// The title menu's way in when it is shown ("Continue"), else a tap on the station's sign (`station` + "/Sign"),
// which walks the crew member there and opens the station's screen.
void HubOpenStation(const std::string& station, PlayThroughState& state);
