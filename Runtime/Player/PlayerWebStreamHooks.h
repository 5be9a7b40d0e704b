#pragma once
// Installed by the player's start-up (InitializeEngine) with the web stream registry's update.
// Web archive streams, per frame. The default: no streams, nothing to hand on. Main thread.

struct PlayerWebStreamHooks {
    void (*updateWebArchiveStreams)() = [] {};  // hands decoded data to the streams' owners
};

const PlayerWebStreamHooks& GetPlayerWebStreamHooks();
// SetPlayerWebStreamHooks({.updateWebArchiveStreams = &Update}): an omitted or null entry keeps what is installed.
void SetPlayerWebStreamHooks(const PlayerWebStreamHooks& hooks, const char* owner = __builtin_FILE());
