#pragma once
// Installed by the realtime GI's module; until then no camera draws a GI debug view.
// What a camera draws over its image once its scene is rendered (when it renders standalone or is enabled). Main
// thread.

class Camera;

struct GIDebugViewHooks {
    void (*drawGIDebugView)(Camera& camera) = [](Camera&) {};
};

const GIDebugViewHooks& GetGIDebugViewHooks();
// SetGIDebugViewHooks({.drawGIDebugView = &Draw}): an omitted or null entry keeps what is installed.
void SetGIDebugViewHooks(const GIDebugViewHooks& hooks, const char* owner = __builtin_FILE());
