#pragma once
// Installed by the player's start-up (InitializeEngine) with the web stream registry's update.
// Web archive streams, per frame. The default: no streams, nothing to hand on. Main thread.
#include <source_location>

struct PlayerWebStreamHooks {
    void (*updateWebArchiveStreams)() = [] {};  // hands decoded data to the streams' owners
};

const PlayerWebStreamHooks& GetPlayerWebStreamHooks();
// SetPlayerWebStreamHooks({.updateWebArchiveStreams = &Update}): an omitted or null entry keeps what is installed.
void SetPlayerWebStreamHooks(const PlayerWebStreamHooks& hooks,
                             std::source_location owner = std::source_location::current());
