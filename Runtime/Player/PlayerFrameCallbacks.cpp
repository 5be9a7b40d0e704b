#include "Runtime/Player/PlayerFrameCallbacks.h"

namespace {
PlayerFrameCallbackTable s_FrameCallbacks;
FrameTimingStats s_FrameTimingStats;
}  // namespace

PlayerFrameCallbackTable& GetPlayerFrameCallbacks() { return s_FrameCallbacks; }

FrameTimingStats& GetFrameTimingStats() { return s_FrameTimingStats; }

void ResetFrameTimingStats() { s_FrameTimingStats = FrameTimingStats(); }
