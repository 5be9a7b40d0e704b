#pragma once
// Installed by the 3D physics module at start-up; until that module is built the default runs.
// 3D physics after a level load. The default: no physics, nothing to do. Main thread.

struct PlayerPhysicsHooks {
    void (*physicsAfterLoad)(int mode) = [](int) {};
};

const PlayerPhysicsHooks& GetPlayerPhysicsHooks();
// SetPlayerPhysicsHooks({.physicsAfterLoad = &AfterLoad}): an omitted or null entry keeps what is installed.
void SetPlayerPhysicsHooks(const PlayerPhysicsHooks& hooks, const char* owner = __builtin_FILE());
