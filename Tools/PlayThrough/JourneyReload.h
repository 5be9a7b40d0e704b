/*
 * Declares a journey's turn, which queues no touches, and its end check.
 */
#pragma once
// The journey "reload" (JourneyReload.cpp).
#include "Tools/PlayThrough/PlayThroughJourney.h"

void JourneyReloadTurn(const PlayThroughOptions& options, PlayThroughState& state);
// Each call that returns true logs the profile again.
bool JourneyReloadDone(const PlayThroughOptions& options, const PlayThroughState& state);
