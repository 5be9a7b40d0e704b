#pragma once
// The classes of the shader assets library and the seams it fills, for the engine's start-up.
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

// Shader (48) and the other classes of this library: their class lifecycles, to run before
// InitializeClassRegistry.
void RegisterShaderAssetClassLifecycles();
// Fills the shader language's shader lookups, the device's reload of shaders after a lost context, the player's
// shader entries and the materials' cache releases; this library is those tables' one owner. Libraries above it
// hand in the entries of the player's and the shader language's tables that they answer (given ones are
// installed beside this library's own; see InstallRenderingShaderHooks).
void InstallShaderAssetHooks(const PlayerShaderHooks& player = {}, const TessaryShaderHooks& shaders = {});
