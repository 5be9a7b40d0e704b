#pragma once
// The realtime GI module: its start and stop (the engine's init and clean-up hooks, order 0), the registry of GI
// clients it keeps for its life, and the entries through which the player reaches it: frame slot 28, the
// level-loaded notification and the clean-up reset. Main thread.
#include "Runtime/Player/PlayerLightingHooks.h"

class GIKitRuntimeManager;
class GISceneManager;
class Renderer;
struct ColorRGBAf;

// Registers the module's init and clean-up hooks (once; later calls do nothing). A program calls it before the
// engine starts, and hands GetGIPlayerLightingHooks() to the lighting module's install.
void RegisterGIModule();
// The player's realtime GI entries: whether the registry exists, the reset before the scene's objects die, and
// the level-loaded notification.
PlayerLightingHooks GetGIPlayerLightingHooks();

// Start: the registry, then the runtime manager (a client of it), published as the GI kit interface. Stop: the
// same in reverse.
void InitializeGIModule();
void CleanupGIModule();

bool HasGIKitRuntimeManager();
GIKitRuntimeManager* GetGIKitRuntimeManager();

bool HasGISceneManager();
GISceneManager* GetGISceneManager();
// Makes the registry and fills its place in the frame: slot 28 and the global lists 13 and 14 (their handlers
// do nothing while there is no registry). Nothing when one exists.
void CreateGISceneManager();
void DestroyGISceneManager();

// Frame slot 28: the registry's per-frame update.
void GIRuntimeUpdate();

// The emission entry of the renderers' animation bindings ("_EmissionColor"): the renderer's animated emission
// colour to the published GI kit interface (nothing without one).
void GIEmissionColorChanged(Renderer& renderer, const ColorRGBAf& color);
